/*
 * Keeps one process-wide record of the annotation tables and later compares the live tables with
 * it, slot by slot, to count furniture entered or deleted since. The counts become a note, shown
 * in a message box unless it is empty. Record before counting and drop only afterwards: without a
 * record both counts are zero.
 */
#include "design/birdseye/kept_furniture.h"

#include "design/project/design_model.h"
#include "platform/msgbox.h"

namespace design::tyo {

namespace {

struct FoundAnnotations {
    base::Table<int16_t, 3> symbols;
    base::Table<int16_t, 2> next;
    bool held = false;
};
FoundAnnotations& Found() {
    static FoundAnnotations f;
    return f;
}

bool IsFurniture(int kind) { return kind >= 13 && kind <= 16; }

}  // namespace

void RecordFoundFurniture() { Found() = FoundAnnotations{SymbolElementTable, SymbolElementNext, true}; }

void DropFoundFurniture() { Found() = FoundAnnotations{}; }

FurnitureChange FurnitureChangedInView() {
    const FoundAnnotations& f = Found();
    FurnitureChange c;
    if (!f.held) return c;
    for (int fl = 1; fl <= 5; ++fl) {
        if (!SymbolElementNext.InBounds(1, fl)) continue;
        // Next is the first free slot: recorded at 5 and now 8, slots 5 to 7 were added since.
        const int start = f.next.InBounds(1, fl) ? f.next(1, fl) : 1;
        for (int n = 1; n < SymbolElementNext(1, fl) && SymbolElementTable.InBounds(5, fl, n); ++n) {
            const int kind = SymbolElementTable(5, fl, n);
            // Slots from start on get 0, so furniture both entered and deleted since the record
            // counts as neither.
            const int was = n < start && f.symbols.InBounds(5, fl, n) ? f.symbols(5, fl, n) : 0;
            if (n >= start && IsFurniture(kind)) ++c.entered;
            else if (kind == 0 && IsFurniture(was)) ++c.deleted;
        }
    }
    return c;
}

QString KeptFurnitureText(const FurnitureChange& c) {
    if (c.entered == 0 && c.deleted == 0) return QString();
    QString text = QStringLiteral("作図を中止しても、");
    if (c.entered > 0) text += QStringLiteral("入力した什器 %1 個は平面図に残ります").arg(c.entered);
    // Parts the two clauses only when both are present; the return closes the last one.
    if (c.entered > 0 && c.deleted > 0) text += QStringLiteral("。");
    if (c.deleted > 0) text += QStringLiteral("削除した什器 %1 個は平面図から除かれたままです").arg(c.deleted);
    return text + QStringLiteral("。標準図面出力・標準図面変換の平面図にも表れます。");
}

void TellKeptFurniture(const FurnitureChange& c, const QString& caption) {
    const QString text = KeptFurnitureText(c);
    if (!text.isEmpty()) platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Information, 1, caption);
}

}  // namespace design::tyo
