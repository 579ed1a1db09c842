/*
 * Lets the user choose a registered symbol and one of four turns in a modal dialog, then hands
 * both to the opener registered for DetailEditMode. ShowFormMuHs drives the sequence: fill the
 * list, preset the text, run the dialog, then do the closing step. A click in the list reads the
 * symbol from the library and draws it in four previews; the button below a preview passes on the
 * text and that turn. Cancelling passes nothing, but the closing step runs either way.
 */
#include "design/symbols/form_muhs.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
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

#include <optional>

namespace design::symbols {

namespace {
using shared::symlib::Lib;
using shared::symlib::SymbolLibrary;
}  // namespace

// Index i ties a preview to its button and its turn of i * 90 degrees, so the arrays must keep the
// same order. Each preview takes the window colour as background before it is cleared.
FormMuHs::FormMuHs(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("登録記号"));
    platform::SizeTwips(this, 4680, 3870);
    Text1 = platform::MakeTextBox(this, 0, 0, 1455, 270);
    List1 = platform::MakeAt<QListWidget>(this, 0, 360, 1455, 2940);
    static const int lefts[4] = {1560, 3120, 1560, 3120}, tops[4] = {0, 0, 1920, 1920};
    static const int btnTops[4] = {1480, 1480, 3420, 3420};
    static const char* const captions[4] = {"0　度", "90　度", "180　度", "270　度"};
    const QColor back = palette().color(QPalette::Window);
    for (int i = 0; i < 4; ++i) {
        Picture1[i] = platform::MakeAt<platform::CanvasView>(this, lefts[i], tops[i], 1500, 1500);
        Command1[i] = platform::MakeButton(this, QString::fromUtf8(captions[i]), lefts[i], btnTops[i], 1500, 440);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        box(i).SetBackColor(platform::RGB(back.red(), back.green(), back.blue()));
        box(i).Cls();
    }
    Command2 = platform::MakeButton(this, QStringLiteral("キャンセル"), 20, 3420, 1500, 440);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
}

platform::Canvas& FormMuHs::box(int i) { return Picture1[i]->canvas(); }

void FormMuHs::Form_Load() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move((g.width() - width()) / 2, (g.height() - height()) / 2);
    }
    setWindowTitle(QStringLiteral("平面詳細記号選択"));
    base::Trap trap;
    std::optional<SymbolLibrary> lib;
    // If the library cannot be opened, the dialog still appears, with an empty list. A library of
    // ten records or fewer gives an empty list too.
    if (!trap.step([&] { lib.emplace(Lib::DetailSymbols, base::ProgramFolder()); })) return;
    if (!lib || lib->recordCount() <= 10) return;
    // Numbers 1 to 99 are added without gaps, because List1_Click takes the row plus 1 as the
    // symbol number.
    for (int n = 1; n <= 99; ++n) List1->addItem(shared::symlib::ChoiceText(n, lib->shortName(n)));
}

void FormMuHs::List1_Click() {
    const int row = List1->currentRow();
    if (row < 0) return;
    const int n = row + 1;
    Text1->setText(List1->item(row)->text());
    base::Trap trap;
    // Reading and drawing share one trap step, so an error ends the preview but not the dialog.
    // The text is already set by then, and the boxes are cleared only after the block has been
    // read.
    trap.step([&] {
        const SymbolLibrary lib(Lib::DetailSymbols, base::ProgramFolder());
        Rows rows;
        if (lib.hasBlock(n)) rows = lib.elements(n);
        while (rows.size() < 2) rows.push_back(Row{});
        for (int i = 0; i < 4; ++i) box(i).Cls();
        // Copied first, because the loop below changes row 0 itself.
        const int X1 = rows[0][0], Y1 = rows[0][1];
        const int dx = base::CInt((double(rows[0][2]) - X1) / 10.0);
        const int dy = base::CInt((double(rows[0][3]) - Y1) / 10.0);
        for (Row& r : rows) {
            if (r[4] <= 0) continue;
            r[0] = base::I16(static_cast<long long>(r[0]) - X1);
            r[1] = base::I16(static_cast<long long>(r[1]) - Y1);
            // Below 1000 fields 2 and 3 are a second point and move with the origin. From 1000 up
            // they are a radius and a start angle code, which must stay as they are.
            if (r[4] < 1000) {
                r[2] = base::I16(static_cast<long long>(r[2]) - X1);
                r[3] = base::I16(static_cast<long long>(r[3]) - Y1);
            }
        }
        // The longer side sets the window, so the symbol fits a square box undistorted with a
        // margin of 2. An empty block gives s = 0 and still a window from -2 to 2.
        const double s = dx > dy ? dx : dy;
        const double scales[4][4] = {
            {-2, -2, s + 2, s + 2}, {-2, s + 2, s + 2, -2}, {s + 2, s + 2, -2, -2}, {s + 2, -2, -2, s + 2}};
        for (int i = 0; i < 4; ++i) {
            platform::Canvas& b = box(i);
            b.Scale(scales[i][0], scales[i][1], scales[i][2], scales[i][3]);
            b.SetDrawMode(platform::draw_mode::CopyPen);
            // The quarter turns come from the axes: turns 90 and 270 exchange x and y, and the
            // scale rows run y, both or x backwards.
            const bool swap = i == 1 || i == 3;
            auto X = [&](int x, int y) { return (swap ? y : x) / 10.0; };
            auto Y = [&](int x, int y) { return (swap ? x : y) / 10.0; };
            const Row& f = rows[0];
            b.Box(X(f[0], f[1]), Y(f[0], f[1]), X(f[2], f[3]), Y(f[2], f[3]), platform::QBColor(5));
            b.Circle(X(rows[1][0], rows[1][1]), Y(rows[1][0], rows[1][1]), 1, platform::QBColor(12));
            for (size_t k = 2; k < rows.size(); ++k) {
                const Row& r = rows[k];
                const double cx = X(r[0], r[1]), cy = Y(r[0], r[1]);
                if (r[4] < 1000) {
                    b.Line(cx, cy, X(r[2], r[3]), Y(r[2], r[3]), platform::QBColor(0));
                } else if (r[3] == 0) {
                    b.Circle(cx, cy, r[2] / 10.0, platform::QBColor(0));
                } else {
                    int start = r[3], code = r[4];
                    // Exchanging axes moves an arc's centre but not its angle codes, so these are
                    // turned separately; the first box needs no turn.
                    if (i > 0) {
                        const auto t = shared::symlib::TurnArc(start, code, i * 90);
                        start = t.start;
                        code = t.endCode;
                    }
                    b.Arc(cx, cy, r[2] / 10.0, platform::QBColor(0), shared::symlib::ArcStartAngle(start),
                          shared::symlib::ArcEndAngle(code));
                }
            }
        }
    });
}

// Passes on whatever Text1 holds, which can be the preset caption if no row was clicked. Index 3
// gives the turn "270". Without an opener the dialog just closes.
void FormMuHs::Command1_Click(int index) {
    if (const SymbolOpener* o = SymbolOpenerOf(DetailEditMode)) {
        if (o->setResult) o->setResult(Text1->text());
        if (o->setTurn) o->setTurn(base::Format(index * 90, QStringLiteral("##0")));
    }
    accept();
}

void FormMuHs::Command2_Click() { reject(); }

// Depends on the opener's result and not on how the dialog closed, so after a cancel an earlier
// non-empty result still triggers switchOn.
void FormMuHs::Form_Unload() {
    const SymbolOpener* o = SymbolOpenerOf(DetailEditMode);
    if (o && o->result && !o->result().isEmpty() && o->switchOn) o->switchOn();
}

// The form is a local object, so the closing step has to run here, after ShowModal returns and
// before the form is destroyed.
void ShowFormMuHs(const QString& caption) {
    FormMuHs form;
    form.Form_Load();
    form.Text1->setText(caption);
    platform::ShowModal(form);
    form.Form_Unload();
}

}  // namespace design::symbols
