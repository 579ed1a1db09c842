// The fitting rows of the finishes count: one row of kind 3 (interior) or 4
// (exterior) per fitting that has a fitting number, named by where it is,
// what it is, its registered name and its accessories, sized W × H in mm.
#include "base/numbers.h"
#include "base/sjis.h"
#include "shared/fitting_code.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/finishes_run.h"

#include <cmath>
#include <cstdlib>

namespace structure {

std::array<QString, 100> FittingNameTable() {
    std::array<QString, 100> names{};
    const shared::symlib::SymbolLibrary lib(shared::symlib::Lib::Fittings);
    if (lib.recordCount() <= 10) return names;
    for (int n = 1; n <= 99; ++n) {
        // The first 8 bytes, cut by whole characters: a double-byte character
        // whose second byte lies beyond them gives a blank.
        QByteArray bytes = lib.nameBytes(n).left(8);
        for (int i = 0; i < bytes.size(); ++i) {
            const auto b = uchar(bytes[i]);
            if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
                if (i + 1 >= bytes.size()) bytes.chop(1);
                ++i;
            }
        }
        QString name = base::FromSjis(bytes);
        if (name.size() < 8) name += QString(8 - name.size(), QLatin1Char(' '));
        names[std::size_t(n)] = name;
    }
    return names;
}

QString FittingAccCode(int n) {
    if (n < 1 || n > 44) return QStringLiteral("00000");
    const QString code = shared::fitting::AccCodeOf(n);
    if (!code.isEmpty()) return code;
    // The numbers the fitting setting never stores are accepted all the same.
    switch (n) {
    case 40: return QStringLiteral("00005");
    case 41: return QStringLiteral("00006");
    case 42: return QStringLiteral("00007");
    default: return QStringLiteral("00000");  // 14
    }
}

QString AccessoryWords(const QString& code) {
    QString w;
    if (code.size() < 5) return w;
    if (code[4] == u'9') w += QStringLiteral("(玄関袖)");
    if (code[0] == u'1') w += QStringLiteral(" 網戸付");
    if (code[1] == u'1') w += QStringLiteral(" 面格子付");
    if (code[2] == u'1') w += QStringLiteral(" 手摺付");
    const int v = code[3].digitValue();
    if (v >= 1 && v <= 4) w += QStringLiteral(" 雨戸付");
    else if (v == 5) w += QStringLiteral(" 連結雨戸付");
    else if (v == 6) w += QStringLiteral(" ｼｬｯﾀｰ雨戸付");
    return w;
}

int16_t FittingWidth(double sixths, int moduleSize) { return base::CInt(sixths * 0.303 * (moduleSize / 2.0)); }

namespace {

QString LastChar(const QString& t) { return t.right(1); }

// The word of a fitting kind (its code mod 100), `leaves` the sash's leaf
// count; empty for a kind that gives no row.
QString FittingKindWord(int kind, const QString& leaves) {
    switch (kind) {
    case 2: return QStringLiteral("引違") + leaves + QStringLiteral("枚");
    case 4: return QStringLiteral("ドア");
    case 5: return QStringLiteral("片引戸");
    case 6: return QStringLiteral("フィックス");
    case 7: return QStringLiteral("シャッター");
    case 11: return QStringLiteral("折戸");
    default: return {};
    }
}

}  // namespace

void FittingTakeoff(FinishesRun& run) {
    const std::array<QString, 100> names = FittingNameTable();
    TakeoffRow& row = run.rows.row;
    row.kind = 3;
    row.unit = 21;
    for (int f = 1; f <= run.floors; ++f) {
        CurrentFloor = int16_t(f);
        const int count = PlanElementCount(f) - 1;
        for (int e = 1; e <= count; ++e) {
            auto field = [&](int k) { return int(PlanElementTable(k, f, e)); };
            const int n = field(6) % 100;
            if (n < 1 || field(5) < 1) continue;
            const bool exterior = field(7) > 0 && field(8) >= 0;
            const QString prefix = (exterior ? QStringLiteral("外部建具") : QStringLiteral("内部建具")) +
                                   LastChar(base::Str(f)) + QStringLiteral("F:");
            const int h = std::abs(field(7));
            const QString leaves = LastChar(base::Str(field(6) / 1000));
            const double dx = field(3) - field(1), dy = field(4) - field(2);
            const double span = std::sqrt(dx * dx + dy * dy) / 160;
            const int kind = field(5) % 100;
            row.spec.clear();
            row.quantity = 1;
            row.selection = 1;
            if (!exterior) {
                const QString word = FittingKindWord(kind, leaves);
                if (word.isEmpty()) continue;
                const int w = FittingWidth(span, ModuleSize);
                row.kind = 3;
                row.name = prefix + word;
                if (n <= 80) row.name += QLatin1Char('(') + names[std::size_t(n)] + QLatin1Char(')');
                row.size = base::Str(w) + QStringLiteral("×") + base::Str(h);
                WriteTakeoffRow(run.rows);
                continue;
            }
            if (h <= 0 || span <= 0) continue;
            const int w = FittingWidth(span, ModuleSize);
            const QString wh = base::Str(w) + QStringLiteral("×") + base::Str(h);
            row.kind = 4;
            if (n >= 81) {
                row.name = prefix + QStringLiteral("玄関･勝手(") + names[std::size_t(n)] + QLatin1Char(')');
                row.size = wh;
                WriteTakeoffRow(run.rows);
                continue;
            }
            const QString code = FittingAccCode(n);
            const QString base = prefix + (field(5) / 100 == 3 ? QStringLiteral("出窓") : QString());
            const QString word = FittingKindWord(kind, leaves);
            if (word.isEmpty()) continue;
            row.name = base + word + AccessoryWords(code);
            if (kind == 2 && code[2] == u'1') {
                // A handrail row for the sash, by its width alone.
                row.size = base::Str(w);
                WriteTakeoffRow(run.rows);
                row.quantity = 1;
            }
            row.size = wh;
            WriteTakeoffRow(run.rows);
        }
    }
    row.kind = 5;
}

}  // namespace structure
