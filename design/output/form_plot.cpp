/*
 * Runs the window in which drawings are laid out on the sheet and the plot or conversion is
 * started. LayoutStep steers it: 0 idle, 1 placing, 2 removing, 3 starting the output. The
 * choosers lead to MENUX, which stores turn and scale for the chosen slot and sizes the frame that
 * follows the mouse; a click then leaves its point in CursorPos and calls the output run. EditMode
 * decides between paper and conversion and which scales are offered. The cross-hair must be erased
 * before the frame or point changes, because it is rebuilt from them.
 */
#include "design/output/form_plot.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/plot_send.h"
#include "design/output/sheet_layout.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/path_label.h"
#include "shared/env_settings.h"
#include "shared/errdsp.h"
#include "shared/plot/layout_questions.h"
#include "shared/plot/sheet_preview.h"
#include "shared/plot_sender/plot_sender.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// Qt child widgets do not paint a background of their own unless auto-fill is on, so the palette
// colour alone would not show.
void Colour(QWidget* w, int r, int g, int b) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    w->setPalette(p);
}

// The modes come in pairs that share a scale list: 90, 92 and 94 plot on paper, while 91, 93 and
// 95 convert to a file.
bool PaperMode() { return EditMode == 90 || EditMode == 92 || EditMode == 94; }

}  // namespace

// Null unless the window found under that name really is a FormPlot.
FormPlot* PlotWindow() { return qobject_cast<FormPlot*>(FindWindow(QStringLiteral("FormPlot"))); }

// Steps other than placing and removing set an empty prompt, which clears the one shown before.
void HaichiMsg() {
    MDIHForm* main = MainForm();
    if (!main) return;
    main->SetPrompt(LayoutStep == 1   ? QStringLiteral("図面を配置して下さい。")
                    : LayoutStep == 2 ? QStringLiteral("配置を削除する図面を指示して下さい。")
                                      : QString());
}

// Controls are built first and connected next, and Form_Load comes last because it fills and reads
// them.
FormPlot::FormPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormPlot"));
    setWindowTitle(QStringLiteral("作図"));
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);

    Picture2 = new QWidget(this);
    auto radio = [this](int index, const char* text, int top) {
        auto* b = new QRadioButton(QString::fromUtf8(text), Picture2);
        platform::PlaceTwips(b, 60, top, 1275, 285);
        Colour(b, 222, 222, 222);
        Option1.add(index, b);
    };
    radio(0, "図面配置", 120);
    radio(1, "配置解除", 420);
    Combo2 = new QComboBox(Picture2);
    for (int i = 1; i <= SheetSlots; ++i) Combo2->addItem(QString::number(i));
    // Qt makes the first item added to an empty box current; -1 takes that back, so no slot counts
    // as chosen until the user picks one.
    Combo2->setCurrentIndex(-1);
    platform::PlaceTwips(Combo2, 60, 780, 1275, 300);

    Frame1 = new QGroupBox(QStringLiteral("図面設定"), Picture2);
    platform::PlaceTwips(Frame1, 60, 1200, 1275, 1080);
    Combo1[1] = new QComboBox(Frame1);
    platform::PlaceTwips(Combo1[1], 60, 300, 1155, 300);
    Combo1[0] = new QComboBox(Frame1);
    // The order matters: MENUX stores index + 1 as the slot's turn, so the first entry is 1,
    // upright, and the second 2, a quarter turn.
    Combo1[0]->addItems({QStringLiteral("横方向"), QStringLiteral("縦方向")});
    platform::PlaceTwips(Combo1[0], 60, 660, 1155, 300);

    Command1 = new QPushButton(QStringLiteral("作図開始"), Picture2);
    platform::PlaceTwips(Command1, 60, 2400, 1275, 450);

    Frame3 = new QGroupBox(QStringLiteral("平面図タイプ"), Picture2);
    platform::PlaceTwips(Frame3, 60, 2970, 1275, 1080);
    auto* wallLabel = new QLabel(QStringLiteral("壁"), Frame3);
    platform::PlaceTwips(wallLabel, 45, 330, 300, 240);
    Combo3[0] = new QComboBox(Frame3);
    Combo3[0]->addItems({QStringLiteral("標準"), QStringLiteral("白抜"), QStringLiteral("塗潰")});
    platform::PlaceTwips(Combo3[0], 450, 300, 765, 300);
    auto* roofLabel = new QLabel(QStringLiteral("屋根"), Frame3);
    platform::PlaceTwips(roofLabel, 45, 690, 360, 240);
    Combo3[1] = new QComboBox(Frame3);
    Combo3[1]->addItems({QStringLiteral("なし"), QStringLiteral("付き")});
    platform::PlaceTwips(Combo3[1], 450, 660, 765, 300);

    Command2 = new QPushButton(QStringLiteral("作図終了"), Picture2);
    platform::PlaceTwips(Command2, 60, 4170, 1275, 450);

    Frame2 = new QGroupBox(QStringLiteral("出力設定"), Picture2);
    // As wide as the panel allows: the step read-out fits inside its frame.
    platform::PlaceTwips(Frame2, 0, 4740, 1410, 2100);
    for (int i = 0; i < 5; ++i) {
        // The first shows the DXF folder, which may be longer than the
        // frame: its end stays readable.
        Label1[i] = i == 0 ? new platform::PathLabel(Frame2) : new QLabel(Frame2);
        // Clear of the frame's lines on both sides.
        platform::PlaceTwips(Label1[i], 45, 270 + 300 * i, 1290, 270);
    }
    Command3 = new QPushButton(QStringLiteral("設定変更"), Frame2);
    platform::PlaceTwips(Command3, 60, 1740, 1155, 300);

    Colour(Picture2, 222, 222, 222);
    Colour(Frame1, 206, 255, 206);
    Colour(Frame3, 206, 255, 206);
    Colour(Frame2, 206, 206, 255);

    Picture3 = new platform::CanvasView(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setCursor(Qt::CrossCursor);

    connect(&Option1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    // `activated` comes only from a choice by the user, so filling the boxes or setting an index
    // in code does not run MENUX.
    for (int i = 0; i < 2; ++i)
        connect(Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Picture3, &platform::CanvasView::mouseDown, this,
            [this](int b, int s, double x, double y) { Picture3_MouseDown(b, s, x, y); });
    connect(Picture3, &platform::CanvasView::mouseMove, this,
            [this](int b, int s, double x, double y) { Picture3_MouseMove(b, s, x, y); });

    connect(&MSComm1, &platform::SerialPort::OnComm, this, [this](int e) { MSComm1_OnComm(e); });

    Form_Load();
}

FormPlot::~FormPlot() = default;

void FormPlot::MSComm1_OnComm(int event) { shared::plot_sender::CommEvent(event); }

platform::Canvas& FormPlot::canvas() { return Picture3->canvas(); }

// Texts are replaced in place, which keeps the current choice. A short list leaves the remaining
// slots as they were, and a surplus is ignored. A slot with an empty text cannot be placed, since
// MENUX turns it down.
void FormPlot::SetChooserTexts(const QStringList& texts) {
    for (int i = 0; i < SheetSlots && i < texts.size(); ++i) Combo2->setItemText(i, texts[i]);
}

void FormPlot::Form_Load() {
    base::Trap trap;
    closeConfirmed = false;
    // A drawing ended before (saved, abandoned, left for another mode) left
    // the program's close confirmed: this window's placements are new work,
    // so closing the program asks again.
    CloseConfirmed = 0;
    trap.step([] {
        if (MDIHForm* main = MainForm()) main->ZMset0();
    });
    // A conversion has no turn to choose: the box is hidden, MENUX uses upright, and the two
    // buttons speak of converting.
    if (PaperMode()) {
        Combo1[0]->setCurrentIndex(0);
    } else {
        Combo1[0]->hide();
        Command1->setText(QStringLiteral("変換開始"));
        Command2->setText(QStringLiteral("変換終了"));
    }
    Combo1[1]->clear();
    if (EditMode == 92 || EditMode == 93) {
        // The order must match the denominators listed in MENUX, which finds the scale by index
        // alone.
        Combo1[1]->addItems({"1/30", "1/50", "1/75", "1/100", "1/150"});
        Combo1[1]->setCurrentIndex(1);
    } else if (EditMode == 94 || EditMode == 95) {
        Combo1[1]->addItems({"1/20", "1/30", "1/40", "1/50", "1/100"});
        Combo1[1]->setCurrentIndex(1);
    } else {
        Combo1[1]->addItems({"1/50", "1/100", "1/150", "1/200"});
        Combo1[1]->setCurrentIndex(1);
        Combo3[0]->setCurrentIndex(0);
        Combo3[1]->setCurrentIndex(0);
    }
    if (EditMode >= 92 && EditMode <= 95) {
        Combo3[0]->setEnabled(false);
        Combo3[1]->setEnabled(false);
        // Blank texts keep the slots from being chosen until SetChooserTexts names them.
        for (int i = 0; i < SheetSlots; ++i) Combo2->setItemText(i, QString());
    }
    // When the user left at the error in the step above, the settings are not read either.
    if (!trap.left()) Prset();
    sizePreview();
    CrossHairShown = 0;
    LayoutFrame = {};
    LayoutStep = 0;
}

// Fits the preview beside the panel at the sheet's 420 by 295 proportion. Width leads; if the
// height then exceeds the room, height leads and the width is worked back. A 12000 by 9000 main
// window gives 9600 by 6742.
void FormPlot::sizePreview() {
    int mainW = 12000, mainH = 9000;
    if (MDIHForm* main = MainForm()) mainW = main->FrameWidthTw(), mainH = main->FrameHeightTw();
    int w = std::max(420, mainW - 2400);
    int h = w * 295 / 420;
    if (h > mainH - 1700) {
        h = std::max(295, mainH - 1700);
        w = h * 420 / 295;
    }
    // The panel a pixel wider than 1395 twips: the longest plotter step
    // keeps a clear pixel from its frame's lines on both sides.
    platform::PlaceTwips(Picture3, 1410, 0, w, h);
    // The panel's lowest frame ends at 4740 + 2100 = 6840 twips, so 6900 keeps it whole when the
    // preview is low.
    platform::PlaceTwips(Picture2, 0, 0, 1410, std::max(h, 6900));
    // The window only grows here; a larger size already set is kept.
    resize(std::max(width(), Picture3->geometry().right() + 1), std::max(height(), Picture2->height()));
    // This scale spans 420 by 295 units, the same proportion as the view, so the sheet is not
    // distorted.
    canvas().Scale(130, 60, 550, 355);
    SheetDsp();
}

void FormPlot::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

// Settings and labels change only after the environment has been read; a failed read leaves both
// as they were.
void FormPlot::Prset() {
    base::Trap trap;
    shared::EnvSettings env;
    if (!trap.step([&] { env = shared::ReadEnvSettings(); })) return;
    trap.step([&] {
        const PrsetResult r = PrsetFrom(env, EditMode, PlotCommandSet);
        PlotCommandSet = r.set;
        for (int i = 0; i < 5; ++i) Label1[i]->setText(r.labels[i]);
        const bool paper = PaperMode();
        // These three read-outs apply to plotting on paper and are hidden for a conversion.
        Label1[1]->setVisible(paper);
        Label1[2]->setVisible(paper);
        Label1[4]->setVisible(paper);
    });
}

// Prepares the placing of the chosen drawing. Each way out through `none` sets step 0 and an empty
// frame, so the mouse has nothing to move and a click does nothing.
void FormPlot::MENUX() {
    const auto none = [] {
        LayoutStep = 0;
        LayoutFrame = {};
    };
    // No choice has index -1 and so gives slot 0, which the next line turns away.
    const int slot = Combo2->currentIndex() + 1;
    if (slot < 1 || Combo2->currentText().isEmpty()) return none();
    // Before a preparation (or for a drawing that is absent) there is no frame.
    if (SheetLayoutTable(slot, 8) != 1) return none();
    const int o = PaperMode() ? Combo1[0]->currentIndex() + 1 : 1;
    const int c = Combo1[1]->currentIndex() + 1;
    // Stored before the frame is worked out, so the choice stays in the table even when the frame
    // proves too large to show.
    SheetLayoutTable(slot, 3) = static_cast<int16_t>(o);
    SheetLayoutTable(slot, 7) = static_cast<int16_t>(c);
    int denominator = 50 * c;
    // The clamp keeps the lookup inside the list when the box has no choice: c = 0 reads the first
    // entry.
    if (EditMode == 92 || EditMode == 93) denominator = std::array{30, 50, 75, 100, 150}[std::clamp(c, 1, 5) - 1];
    if (EditMode == 94 || EditMode == 95) denominator = std::array{20, 30, 40, 50, 100}[std::clamp(c, 1, 5) - 1];
    FrameSize f;
    try {
        if (EditMode == 90 || EditMode == 91) {
            f = MenuFrame(slot, PlotCommandSet.paper, o, c);
        } else {
            const double factor = PaperFactor(PlotCommandSet.paper);
            // Columns 4 and 5 hold the drawing's size as it is at 1/100: a denominator of 50
            // doubles it and 150 leaves two thirds.
            f = {base::CInt(factor * SheetLayoutTable(slot, 4) * 100 / denominator),
                 base::CInt(factor * SheetLayoutTable(slot, 5) * 100 / denominator)};
            // A quarter turn exchanges width and height.
            if (o == 2) std::swap(f.w, f.h);
        }
    } catch (const base::RunError&) {
        return none();  // a frame past 16 bits cannot be shown
    }
    LayoutFrame = {0, float(f.w), float(f.h), 0, true};
    LayoutStep = 1;
    // Choosing a drawing while removing goes back to placing. The option must agree with the step,
    // since Combo1_Click does nothing unless it is set.
    Option1.setValue(0, true);
}

// Built anew for each use from the shared state, so it takes the point and frame as they stand at
// that moment.
shared::plot::SheetCursor FormPlot::cursor() {
    return {CrossHairShown, CursorPos.x, CursorPos.y,
            {LayoutFrame.left, LayoutFrame.right, LayoutFrame.up, LayoutFrame.down, LayoutFrame.follows}};
}

void FormPlot::Croff() { cursor().erase(canvas()); }

// While drawings are being removed, a new turn or scale has nothing to act on and is passed over.
void FormPlot::Combo1_Click(int) {
    if (!Option1.value(0)) return;
    if (CrossHairShown == 1) Croff();
    MENUX();
}

// Unlike the turn and scale, this acts in any step, so picking a drawing also ends removing.
void FormPlot::Combo2_Click() {
    if (CrossHairShown == 1) Croff();
    MENUX();
}

void FormPlot::Option1_Click(int index) {
    if (index == 1) {
        Croff();
        LayoutStep = 2;
        // Removing needs only the clicked point, so no frame follows the mouse.
        LayoutFrame = {};
        return;
    }
    if (CrossHairShown == 1) Croff();
    MENUX();
}

void FormPlot::Command1_Click() {
    Croff();
    // Set before the call, which takes no argument to say what is wanted.
    LayoutStep = 3;
    CallOutputRun();
}

void FormPlot::Picture3_MouseMove(int, int, double x, double y) {
    // While a run is busy, the pointer, prompt and cross-hair are left alone.
    if (platform::IsBusy()) return;
    if (platform::CurrentPointer() != platform::Pointer::Default) platform::SetPointer(platform::Pointer::Default);
    HaichiMsg();
    // Removing gets its prompt above but no moving frame.
    if (LayoutStep != 1) return;
    cursor().follow(canvas(), float(x), float(y));
}

void FormPlot::Picture3_MouseDown(int, int, double x, double y) {
    if (platform::IsBusy() || LayoutStep <= 0) return;
    // Erase at the drawn point, then keep the click as the run's point.
    Croff();
    CursorPos = {float(x), float(y)};
    CallOutputRun();
}

void FormPlot::Command2_Click() {
    Croff();
    if (!shared::plot::ConfirmLayoutEnd(PaperMode(), QStringLiteral("DXF･SXF"))) return;
    // Set before the window is unloaded, so closeEvent does not ask a second question after this
    // one.
    closeConfirmed = true;
    UnloadWindow(QStringLiteral("FormPlot"));
    BackToIdle();
}

void FormPlot::closeEvent(QCloseEvent* event) {
    // Closed by other means (the end of the program): the one question of
    // every window, asked once across them.
    if (!closeConfirmed) {
        if (!ConfirmClose()) {
            // Refusing keeps the window open with EditMode and the main window's state unchanged.
            event->ignore();
            return;
        }
        closeConfirmed = true;
    }
    // Counterpart of the ZMset0 call made when the window was loaded.
    if (MDIHForm* main = MainForm()) main->ZMset1();
    EditMode = 99;
    event->accept();
}

// Changing the settings resets the layout, so the dialog opens only after the user agrees.
void FormPlot::Command3_Click() {
    Croff();
    if (!shared::plot::ConfirmLayoutReset()) return;
    OpenPlotSettingsDialog();
}

void FormPlot::Prout() { SendPlotFile(); }

}  // namespace design
