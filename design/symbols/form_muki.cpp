/*
 * Runs a modal chooser over one of several symbol libraries, picked by EditMode. Loading fills the
 * list; a click on an entry copies its text into Text1, clears the four canvases and redraws them
 * from the library, each a quarter turn further on; a turn button passes the angle and the text to
 * the SymbolOpener of the mode and closes. The library is opened anew for the load and for each
 * redraw, so nothing of it is held in between. Form_Load has to run before the window is shown and
 * Form_Unload after it has closed, as ShowFormMuKi does.
 */
#include "design/symbols/form_muki.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/state.h"
#include "design/symbols/preview_draw.h"
#include "design/symbols/symbol_opener.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/file_names.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <optional>

namespace design::symbols {

namespace {

using shared::symlib::Lib;
using shared::symlib::SymbolLibrary;

// Outside these four modes a list click does nothing, a turn button closes without handing
// anything back, and Form_Unload leaves the opener alone.
bool ChooserMode(int mode) { return mode == 0 || mode == 3 || mode == 8 || mode == 9; }

void ClearBox(platform::Canvas& c, const QColor& back) {
    c.SetBackColor(platform::RGB(back.red(), back.green(), back.blue()));
    c.Cls();
}

}  // namespace

FormMuKi::FormMuKi(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("登録記号呼出"));
    // The lower row stands two pixels lower than designed, so that the upper
    // buttons keep their bottom edge above the lower previews, and the window
    // is as much taller, so that the lower buttons keep theirs.
    platform::SizeTwips(this, 4425, 2820);
    Text1 = platform::MakeTextBox(this, 0, 120, 1335, 270);
    Label1 = platform::MakeLabel(this, QString(), 1440, 120);
    List1 = platform::MakeAt<QListWidget>(this, 0, 480, 1335, 2220);
    // The index runs left to right, then down, and fixes the angle: index 2 stands at 1440, 1590,
    // carries the caption for 180 degrees and hands back 2 * 90 = 180. Positions, captions and the
    // box order of the previews must change together.
    static const int lefts[4] = {1440, 2400, 1440, 2400}, tops[4] = {360, 360, 1590, 1590};
    static const int btnTops[4] = {1200, 1200, 2430, 2430};
    static const char* const captions[4] = {"０度", "９０度", "１８０度", "２７０度"};
    for (int i = 0; i < 4; ++i) {
        Picture1[i] = platform::MakeAt<platform::CanvasView>(this, lefts[i], tops[i], 975, 855);
        Command1[i] = platform::MakeButton(this, QString::fromUtf8(captions[i]), lefts[i], btnTops[i], 975, 375);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command2 = platform::MakeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), 3480, 2160, 855, 495);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // itemClicked answers the mouse only: moving through the list with the arrow keys changes
    // neither Text1 nor the previews.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    for (int i = 0; i < 4; ++i) ClearBox(box(i), palette().color(QPalette::Window));
}

platform::Canvas& FormMuKi::box(int i) { return Picture1[i]->canvas(); }

// The empty result for an unlisted mode makes Form_Load stop before it looks the name up. In mode
// 3 the opener decides; without an opener, or without its standardLibrary callback, the standard
// library is taken.
QString FormMuKi::libraryFile() const {
    const int mode = EditMode;
    if (mode == 0) return QString::fromUtf8(names::PlanSymbolLib);
    if (mode == 3) {
        const SymbolOpener* o = SymbolOpenerOf(3);
        const bool standard = !o || !o->standardLibrary || o->standardLibrary();
        return QString::fromUtf8(standard ? names::StandardAnnotationLib : names::FlatAnnotationLib);
    }
    if (mode == 8 || mode == 9) return QString::fromUtf8(names::StandardAnnotationLib);
    return {};
}

void FormMuKi::Form_Load() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move((g.width() - width()) / 2, (g.height() - height()) / 2);
    }
    Label1->clear();
    const int mode = EditMode;
    if (mode == 3) {
        const SymbolOpener* o = SymbolOpenerOf(3);
        // The same test as in libraryFile(), so that the label names the library the list is
        // filled from.
        const bool standard = !o || !o->standardLibrary || o->standardLibrary();
        Label1->setText(standard ? QStringLiteral("標準記号") : QStringLiteral("フラット記号"));
        Label1->adjustSize();
    }
    const QString file = libraryFile();
    if (file.isEmpty()) return;
    base::Trap trap;
    std::optional<SymbolLibrary> lib;
    if (!trap.step([&] {
            lib.emplace(shared::symlib::LayoutByName(file)->lib, base::ProgramFolder());
        }))
        return;
    // With four records or fewer nothing is listed. Otherwise all 60 numbers get an item, so that
    // list row r is entry r + 1, which List1_Click relies on.
    if (!lib || lib->recordCount() <= 4) return;
    for (int n = 1; n <= 60; ++n) List1->addItem(shared::symlib::ChoiceText(n, lib->shortName(n), false));
}

void FormMuKi::List1_Click() {
    const int mode = EditMode;
    if (!ChooserMode(mode)) return;
    const int row = List1->currentRow();
    if (row < 0) return;
    Text1->setText(List1->item(row)->text());
    for (int i = 0; i < 4; ++i) ClearBox(box(i), palette().color(QPalette::Window));
    base::Trap trap;
    trap.step([&] {
        if (mode == 0) planPreviews(row + 1);
        else annotationPreviews(row + 1);
    });
}

// Draws plan entry n, counted from 1. The rows are turned in place, so each pass adds 90 degrees
// to the one before: passes 1 to 3 fill the boxes of the same number, and pass 4 completes the
// full turn and fills box 0 with the symbol as stored.
void FormMuKi::planPreviews(int n) {
    const SymbolLibrary lib(Lib::PlanSymbols, base::ProgramFolder());
    Rows rows;
    // Entry n is read only if the library holds at least n + 4 records, so entry 60 needs 64.
    // Otherwise the boxes stay as List1_Click cleared them.
    if (lib.recordCount() >= n + 4) rows = lib.elements(n);
    if (rows.empty()) return;
    FrameSize size = RebasePlanRows(rows);
    // Taken once, before any turn: a quarter turn only swaps the two sides, so the longer one
    // gives a scale that fits all four boxes.
    const int s = size.w > size.h ? size.w : size.h;
    // Half a width at 96 units to the module. A setting of an eighth of the module gives 12 and so
    // 6.1; the floor comes before the halving, so 13.4 becomes 13 and then 6.6.
    const double w = std::floor(ProjectSettings(8) * 96.0 / ModuleSize) / 2.0 + 0.1;
    const int module = ModuleSize;
    for (int q = 1; q <= 4; ++q) {
        platform::Canvas& b = box(q % 4);
        size = TurnPlanRows(rows, 90);
        b.Scale(-20, -15, s + 20, s + 15);
        const Row& f = rows[0];
        b.Box(f[0] / 10.0, f[1] / 10.0, f[2] / 10.0, f[3] / 10.0, platform::QBColor(14));
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            b.SetDrawMode(platform::draw_mode::CopyPen);
            const double X1 = r[0] / 10.0, Y1 = r[1] / 10.0, X2 = r[2] / 10.0, Y2 = r[3] / 10.0;
            const int p = r[5];
            // The code packs two things: 302 is element type 2 with hundreds digit 3, hence colour
            // 3; other hundreds digits give colour 0. Types 9, 10 and 12 to 19 ignore this and use
            // fixed colours.
            const int c = (r[4] / 100) % 10 == 3 ? 3 : 0;
            switch (r[4] % 100) {
                case 1: Hei01(b, X1, Y1, X2, Y2, w, c); break;
                case 2: Hei02(b, X1, Y1, X2, Y2, p, 0, w, c); break;
                case 3: Hei03(b, X1, Y1, X2, Y2, w, c, 6); break;
                case 4: Hei04(b, X1, Y1, X2, Y2, p, w, c, 6); break;
                case 5: Hei05(b, X1, Y1, X2, Y2, p, w, c); break;
                case 6: Hei06(b, X1, Y1, X2, Y2, w, c); break;
                case 7: Hei07(b, X1, Y1, X2, Y2, w, c); break;
                case 8: Hei08(b, X1, Y1, X2, Y2, w, c); break;
                case 9: Hei09(b, X1, Y1, w, 5); break;
                case 10: Hei10(b, X1, Y1, w, 5); break;
                case 11: Hei11(b, X1, Y1, X2, Y2, p, module, 6, c); break;
                case 12: Hei12(b, X1, Y1, p, 0, module, 3); break;
                case 13: Hei13(b, X1, Y1, p, 0, module, 3); break;
                case 14: Hei14(b, X1, Y1, p, 0, module, 3); break;
                case 15: Hei15(b, X1, Y1, p, module, 3); break;
                case 16: Hei16(b, X1, Y1, p, 0, module, 3); break;
                case 17: Hei17(b, X1, Y1, p, module, 3); break;
                case 18: Hei01(b, X1, Y1, X2, Y2, w, 6); break;
                case 19: b.Line(X1, Y1, X2, Y2, platform::QBColor(0)); break;
                default: break;
            }
        }
    }
}

// Annotation rows differ from plan rows: the second point is in columns 3 and 4 and the type in
// column 6. For arcs column 2 is the radius and columns 3 and 4 give the angles.
void FormMuKi::annotationPreviews(int n) {
    const QString file = libraryFile();
    const SymbolLibrary lib(shared::symlib::LayoutByName(file)->lib, base::ProgramFolder());
    Rows rows = lib.elements(n);
    // rows[0] is read as the frame below, so an entry without elements needs one default row.
    if (rows.empty()) rows.push_back(Row{});
    ScaleAnnotationRows(rows, ModuleSize);
    FrameSize size = RebaseAnnotationRows(rows);
    const int s = size.w > size.h ? size.w : size.h;
    const platform::Color ink = platform::RGB(7, 0, 0);
    for (int q = 1; q <= 4; ++q) {
        platform::Canvas& b = box(q % 4);
        size = QuarterTurnAnnotationRows(rows);
        b.Scale(-20, -15, s + 20, s + 15);
        const Row& f = rows[0];
        b.Box(f[0] / 10.0, f[1] / 10.0, f[3] / 10.0, f[4] / 10.0, platform::QBColor(14));
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            switch (r[6]) {
                case 1:
                case 4: b.Line(r[0] / 10.0, r[1] / 10.0, r[3] / 10.0, r[4] / 10.0, ink); break;
                case 2: b.Box(r[0] / 10.0, r[1] / 10.0, r[3] / 10.0, r[4] / 10.0, ink); break;
                case 5:
                case 6:
                    b.Arc(r[0] / 10.0, r[1] / 10.0, r[2] / 10.0, ink, shared::symlib::ArcStartAngle(r[3]),
                          shared::symlib::ArcEndAngle(r[4]));
                    break;
                default: break;
            }
        }
    }
}

void FormMuKi::Command1_Click(int index) {
    const int mode = EditMode;
    if (ChooserMode(mode)) {
        if (const SymbolOpener* o = SymbolOpenerOf(mode)) {
            // Both values are handed over before accept(), so they are in place when Form_Unload
            // asks the opener for its result.
            if (o->setTurn) o->setTurn(base::Format(index * 90, QStringLiteral("##0")));
            if (o->setResult) o->setResult(Text1->text());
        }
    }
    accept();
}

void FormMuKi::Command2_Click() { reject(); }

// Runs after cancelling too: Command2_Click leaves the opener's result as it was, so one from an
// earlier choice still switches the option on.
void FormMuKi::Form_Unload() {
    const int mode = EditMode;
    if (!ChooserMode(mode)) return;
    const SymbolOpener* o = SymbolOpenerOf(mode);
    if (o && o->result && !o->result().isEmpty() && o->switchOn) o->switchOn();
}

void ShowFormMuKi(const QString& caption) {
    FormMuKi form;
    form.Form_Load();
    form.Text1->setText(caption);
    platform::ShowModal(form);
    form.Form_Unload();
}

}  // namespace design::symbols
