/*
 * Runs a modal chooser with one preview over either the fittings library or the elevation symbol
 * library. Form_Load reads the mode once and keeps it in fitting_ and entrance_; these decide
 * which entries are listed, how a list row maps back to an entry number and how the rows are read
 * and drawn, so it must run before List1_Click. The choice travels as the item's text through
 * Text1 to the opener's setResult, and after the window has closed Form_Unload decides from the
 * opener's result whether to switch its option on.
 */
#include "design/symbols/form_muta.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/state.h"
#include "design/symbols/symbol_opener.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>

#include <optional>

namespace design::symbols {

namespace {
using shared::symlib::Lib;
using shared::symlib::SymbolLibrary;

// An entry's text keeps the blanks that pad its name to eight characters
// (the text handed back); the list draws and measures it without them, so
// that a short name takes no more room than it shows.
class UnpaddedItems : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base class fills in the text from the model, so it has to run before the trimming.
        // Only the option is changed: a text ending in five blanks loses them here, while
        // item()->text() still returns them.
        QStyledItemDelegate::initStyleOption(option, index);
        qsizetype end = option->text.size();
        while (end > 0 && option->text.at(end - 1) == QLatin1Char(' ')) --end;
        option->text.truncate(end);
    }
};
}  // namespace

FormMuTa::FormMuTa(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("登録記号"));
    platform::SizeTwips(this, 4410, 2115);
    Text1 = platform::MakeTextBox(this, 0, 0, 1455, 270);
    List1 = platform::MakeAt<QListWidget>(this, 0, 360, 1455, 1680);
    // A view does not take ownership of its delegate, so List1 is also made its parent and deletes
    // it.
    List1->setItemDelegate(new UnpaddedItems(List1));
    Picture1 = platform::MakeAt<platform::CanvasView>(this, 1560, 600, 1500, 1500);
    Command1 = platform::MakeButton(this, QStringLiteral("決　　定"), 3120, 840, 1215, 495);
    Command2 = platform::MakeButton(this, QStringLiteral("キャンセル"), 3120, 1560, 1215, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    const QColor back = palette().color(QPalette::Window);
    box().SetBackColor(platform::RGB(back.red(), back.green(), back.blue()));
    box().Cls();
}

platform::Canvas& FormMuTa::box() { return Picture1->canvas(); }

void FormMuTa::Form_Load() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move((g.width() - width()) / 2, (g.height() - height()) / 2);
    }
    fitting_ = EditMode == 2;
    // Any sub-command but 1 gives the entrance list. Outside mode 2 entrance_ is false, so the
    // offset of 80 in List1_Click drops out.
    entrance_ = fitting_ && PickState.subCommand != 1;
    if (fitting_) setWindowTitle(entrance_ ? QStringLiteral("玄関戸勝手口選択") : QStringLiteral("内部建具選択"));
    base::Trap trap;
    std::optional<SymbolLibrary> lib;
    if (!trap.step([&] { lib.emplace(fitting_ ? Lib::Fittings : Lib::ElevationSymbols, base::ProgramFolder()); }))
        return;
    if (!lib) return;
    if (fitting_) {
        if (lib->recordCount() <= 10) return;
        // Entries 81 to 99 are shown renumbered from 1, so 81 reads as 1 and 99 as 19. Items are
        // added without gaps, because List1_Click finds the entry from the row alone.
        for (int n = 1; n <= 99; ++n) {
            if (!entrance_ && n <= 80) List1->addItem(shared::symlib::ChoiceText(n, lib->shortName(n)));
            if (entrance_ && n >= 81) List1->addItem(shared::symlib::ChoiceText(n - 80, lib->shortName(n)));
        }
    } else {
        if (lib->recordCount() <= 3) return;
        for (int n = 1; n <= 60; ++n) List1->addItem(shared::symlib::ChoiceText(n, lib->shortName(n)));
    }
}

void FormMuTa::List1_Click() {
    const int row = List1->currentRow();
    if (row < 0) return;
    // Row 4 is entry 5, or entry 85 in the entrance list.
    const int n = row + 1 + (entrance_ ? 80 : 0);
    Text1->setText(List1->item(row)->text());
    base::Trap trap;
    trap.step([&] {
        const SymbolLibrary lib(fitting_ ? Lib::Fittings : Lib::ElevationSymbols, base::ProgramFolder());
        Rows rows;
        if (lib.hasBlock(n)) rows = lib.elements(n);
        // rows[0] serves as the frame below, so there must be at least one row.
        if (rows.empty()) rows.push_back(Row{});
        // For elevation symbols code 0 counts as code 1, a line. This also matters for the frame
        // in row 0, which the shifting loop would skip if its code stayed 0.
        if (!fitting_)
            for (Row& r : rows)
                if (r[4] == 0) r[4] = 1;
        platform::Canvas& b = box();
        b.Cls();
        // Copied before the loop, because its first pass shifts rows[0] itself and the corner
        // would be lost for the rows after it.
        const int X1 = rows[0][0], Y1 = rows[0][1], X2 = rows[0][2], Y2 = rows[0][3];
        const int dx = base::CInt((double(X2) - X1) / 10.0), dy = base::CInt((double(Y2) - Y1) / 10.0);
        for (Row& r : rows) {
            if (!fitting_ && r[4] < 1) continue;
            r[0] = base::I16(static_cast<long long>(r[0]) - X1);
            r[1] = base::I16(static_cast<long long>(r[1]) - Y1);
            // From code 1000 up an elevation row is an arc: column 2 is its radius, column 3 its
            // start angle and the code itself its end angle. Only the centre in columns 0 and 1
            // may then be shifted.
            if (fitting_ || r[4] < 1000) {
                r[2] = base::I16(static_cast<long long>(r[2]) - X1);
                r[3] = base::I16(static_cast<long long>(r[3]) - Y1);
            }
        }
        const int s = dx > dy ? dx : dy;
        // dx and dy are divided by ten like the drawn coordinates. A frame of 600 by 900 gives s =
        // 90, so the canvas runs from -20 to 110 across and from -15 to 105 down.
        b.Scale(-20, -15, s + 20, s + 15);
        b.SetDrawMode(platform::draw_mode::CopyPen);
        const Row& f = rows[0];
        b.Box(f[0] / 10.0, f[1] / 10.0, f[2] / 10.0, f[3] / 10.0, platform::QBColor(5));
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const double x1 = r[0] / 10.0, y1 = r[1] / 10.0, x2 = r[2] / 10.0, y2 = r[3] / 10.0;
            if (fitting_) {
                b.Line(x1, y1, x2, y2, platform::QBColor(0));
                continue;
            }
            // Codes below 1, from 6 to 10 and from 13 to 999 match no branch and draw nothing.
            const int kind = r[4];
            if (kind >= 1000) {
                b.Arc(x1, y1, x2, platform::QBColor(0), shared::symlib::ArcStartAngle(r[3]),
                      shared::symlib::ArcEndAngle(kind));
            } else if (kind >= 1 && kind <= 4) {
                b.Line(x1, y1, x2, y2, platform::QBColor(0));
            } else if (kind == 5) {
                b.Box(x1, y1, x2, y2, platform::QBColor(0));
            } else if (kind == 11 || kind == 12) {
                b.Line(x1, y1, x2, y2, platform::QBColor(kind == 11 ? 11 : 14));
            }
        }
    });
}

namespace {
// Looked up from EditMode at each call, not kept from Form_Load. Both callers test for null, for a
// mode without an opener.
const SymbolOpener* Opener() { return SymbolOpenerOf(EditMode); }
}  // namespace

void FormMuTa::Command1_Click() {
    if (const SymbolOpener* o = Opener())
        if (o->setResult) o->setResult(Text1->text());
    accept();
}

void FormMuTa::Command2_Click() { reject(); }

// Also runs after cancelling; the test is on what the opener holds, not on how the window was
// closed.
void FormMuTa::Form_Unload() {
    const SymbolOpener* o = Opener();
    if (o && o->result && !o->result().isEmpty() && o->switchOn) o->switchOn();
}

void ShowFormMuTa(const QString& caption) {
    FormMuTa form;
    form.Form_Load();
    form.Text1->setText(caption);
    platform::ShowModal(form);
    form.Form_Unload();
}

}  // namespace design::symbols
