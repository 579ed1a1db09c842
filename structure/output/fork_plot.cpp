/*
 * Runs the window where saved structural drawings are laid out on a sheet, then either plotted on
 * paper (StructDrawState 90) or converted (91). OpenLayoutWindow sets the state, builds or reuses
 * the form, has it reset itself, and ends in KzOutInit, which scans the project's drawings and
 * draws the sheet. From then on the layout step in StructToolCode.code steers the work: the combos
 * and radio buttons set it, and mouse and button events are routed by it. Placements live in the
 * global SheetLayoutTable and the hanging frame in PickPointList and PickCursor, so the free
 * functions and the form work on the same state. The moving frame has to be erased before any of
 * the values it was drawn from change.
 */
#include "structure/output/fork_plot.h"

#include "base/paths.h"
#include "base/report_watch.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/path_label.h"
#include "shared/env_settings.h"
#include "shared/file_names.h"
#include "shared/plot/layout_questions.h"
#include "shared/plot/layout_settings.h"
#include "shared/plot/sheet_preview.h"
#include "shared/plot_sender/plot_sender.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/shell/fork_prset.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace structure {

namespace {

// The one open layout window, or null. The constructor sets it, and both closeEvent and the
// destructor clear it.
ForkPlot* g_window = nullptr;

// Sets both the Window and the Button role, since widget kinds differ in which one they paint
// with. Without autoFillBackground a child widget would not fill itself with the palette colour.
void Colour(QWidget* w, int r, int g, int b) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    p.setColor(QPalette::Button, QColor(r, g, b));
    w->setPalette(p);
}

// The widget to show, maximise or close: the MDI subwindow that wraps the form, or the form itself
// when it was opened without a main window.
QWidget* Frame(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

// The layout step, held in a shared global: 0 nothing chosen, 1 a frame is being placed, 2 a click
// removes a placement, 3 the run was asked for. It returns a reference, so callers assign through
// it.
int16_t& LayoutStep() { return StructToolCode.code; }

}  // namespace

ForkPlot* PlotWindow() { return g_window; }

// Shows the prompt that fits the layout step. Steps other than 1 and 2 clear the line, so a text
// set by someone else is lost at the next call.
void HaichiMsg() {
    MDIKForm* main = MainForm();
    if (!main) return;
    main->SetPrompt(LayoutStep() == 1   ? QStringLiteral("図面を配置して下さい。")
                    : LayoutStep() == 2 ? QStringLiteral("配置を削除する図面を指示して下さい。")
                                        : QString());
}

ForkPlot::ForkPlot(QWidget* parent) : QWidget(parent) {
    g_window = this;
    setObjectName(QStringLiteral("ForkPlot"));
    setWindowTitle(QStringLiteral("作図"));

    Picture2 = new QWidget(this);
    auto radio = [this](int index, const char* text, int top) {
        auto* b = new QRadioButton(QString::fromUtf8(text), Picture2);
        platform::PlaceTwips(b, 0, top, 1395, 285);
        Colour(b, 222, 222, 222);
        Option1.add(index, b);
    };
    radio(0, "図面配置", 0);
    Combo2 = new QComboBox(Picture2);
    // One blank row for each slot, so that row i stands for slot i + 1. The texts are later
    // replaced in place and the rows never move.
    for (int i = 1; i <= KzSlots; ++i) Combo2->addItem(QString());
    // Adding the first item to an empty combo selects it, so the selection is taken away again;
    // with -1 Combo2_Click sees slot 0 and arms nothing.
    Combo2->setCurrentIndex(-1);
    platform::PlaceTwips(Combo2, 120, 280, 1100, 300);

    Frame1 = new QGroupBox(QStringLiteral("図面設定"), Picture2);
    platform::PlaceTwips(Frame1, 70, 620, 1200, 980);
    Combo1[1] = new QComboBox(Frame1);
    // The order of the entries matters: index + 1 is the scale number stored in the layout table,
    // so 1/50 is 1 and 1/200 is 4. The direction combo below works the same way, with 1 and 2.
    Combo1[1]->addItems({QStringLiteral("1/50"), QStringLiteral("1/100"), QStringLiteral("1/150"), QStringLiteral("1/200")});
    platform::PlaceTwips(Combo1[1], 120, 240, 960, 300);
    Combo1[0] = new QComboBox(Frame1);
    Combo1[0]->addItems({QStringLiteral("横方向"), QStringLiteral("縦方向")});
    platform::PlaceTwips(Combo1[0], 120, 600, 960, 300);

    radio(1, "配置解除", 1680);
    Command1 = new QPushButton(QStringLiteral("作図開始"), Picture2);
    platform::PlaceTwips(Command1, 120, 2040, 1095, 375);
    Command2 = new QPushButton(QStringLiteral("作図終了"), Picture2);
    platform::PlaceTwips(Command2, 120, 2640, 1095, 375);

    Frame2 = new QGroupBox(QStringLiteral("出力設定"), Picture2);
    // As wide as the panel allows before the sheet: the longest plotter
    // step ("0.025mmｽﾃｯﾌﾟ") fits its box inside the frame's border.
    platform::PlaceTwips(Frame2, 0, 3240, 1545, 1920);
    for (int i = 0; i < 5; ++i) {
        // The first shows the DXF folder, which may be longer than the
        // frame: its end stays readable.
        Label1[i] = i == 0 ? new platform::PathLabel(Frame2) : new QLabel(Frame2);
        Label1[i]->setFrameShape(QFrame::Box);
        // Their boxes a few pixels clear of the frame's lines on both sides.
        platform::PlaceTwips(Label1[i], 75, 240 * (i + 1), 1410, 240);
    }
    Command3 = new QPushButton(QStringLiteral("設定変更"), Frame2);
    platform::PlaceTwips(Command3, 120, 1480, 1080, 330);

    Picture3 = new platform::CanvasView(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setCursor(Qt::CrossCursor);

    connect(&Option1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so Form_Load
    // can preset the combos without starting a placement.
    for (int i = 0; i < 2; ++i) connect(Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Picture3, &platform::CanvasView::mouseDown, this,
            [this](int b, int s, double x, double y) { Picture3_MouseDown(b, s, x, y); });
    connect(Picture3, &platform::CanvasView::mouseMove, this,
            [this](int b, int s, double x, double y) { Picture3_MouseMove(b, s, x, y); });
    connect(&MSComm1, &platform::SerialPort::OnComm, this, [this](int e) { MSComm1_OnComm(e); });
}

ForkPlot::~ForkPlot() {
    // The object is deleted some time after it closes, and a new window may have registered itself
    // by then; its pointer must not be wiped.
    if (g_window == this) g_window = nullptr;
}

bool ForkPlot::paperMode() const { return StructDrawState == 90; }

platform::Canvas& ForkPlot::canvas() { return Picture3->canvas(); }

// Text i goes to the row of slot i + 1. Surplus texts are ignored, and rows without a text keep
// the one they had.
void ForkPlot::SetChooserTexts(const QStringList& texts) {
    for (int i = 0; i < KzSlots && i < texts.size(); ++i) Combo2->setItemText(i, texts[i]);
}

void ForkPlot::MSComm1_OnComm(int event) { shared::plot_sender::CommEvent(event); }

// Brings the window to its start state for the current StructDrawState, which must therefore be
// set before the call. It also runs for a window that is already open, so whatever an earlier use
// may have changed is set again here.
void ForkPlot::Form_Load() {
    base::Trap trap;
    closeConfirmed = false;
    // A drawing ended before (saved or abandoned) left the program's close
    // confirmed: this window's placements are new work, so closing the
    // program asks again.
    ExitConfirmed = 0;
    trap.step([] {
        if (MDIKForm* main = MainForm()) main->ZMset0();
    });
    Colour(Picture2, 222, 222, 222);
    Colour(Frame1, 206, 255, 206);
    Colour(Frame2, 206, 206, 255);
    if (paperMode()) {
        Combo1[0]->show();
        Combo1[0]->setCurrentIndex(0);
        Command1->setText(QStringLiteral("作図開始"));
        Command2->setText(QStringLiteral("作図終了"));
    } else {
        // The direction is not offered for the conversion. The hidden combo may still hold an
        // earlier choice, which is why the code that needs a direction takes 1 in this mode
        // instead of reading it.
        Combo1[0]->hide();
        Command1->setText(QStringLiteral("変換開始"));
        Command2->setText(QStringLiteral("変換終了"));
    }
    Combo1[1]->setCurrentIndex(1);
    for (int i = 0; i < KzSlots; ++i) Combo2->setItemText(i, QString());
    if (!trap.left()) Prset();
    sizeSheet();
    CrossHairShown = 0;
    PickPointList.x[1] = 0;
    PickPointList.y[1] = 0;
    LayoutStep() = 0;
    StructToolCode.inputType = 0;
    StructToolCode.step = 0;
}

// Fits the sheet into the main window at 420 : 295, the same ratio as the canvas scale set at the
// end (130 to 550 across, 60 to 355 down), so a unit is equally long both ways. A main window of
// 12000 x 9000 twips gives a width of 9600 and a height of 6742. At a height of 7000 the limit of
// 5300 applies, and the width shrinks to 7545.
void ForkPlot::sizeSheet() {
    int mainW = 12000, mainH = 9000;
    if (MDIKForm* main = MainForm()) mainW = platform::Tw(main->width()), mainH = platform::Tw(main->height());
    int w = std::max(420, mainW - 2400);
    int h = w * 295 / 420;
    if (h > mainH - 1700) {
        h = std::max(295, mainH - 1700);
        w = h * 420 / 295;
    }
    platform::PlaceTwips(Picture3, 1560, 120, w, h);
    platform::PlaceTwips(Picture2, 0, 0, 1545, std::max(h + 120, 5400));
    // The form only grows here, so a maximised window keeps its size.
    resize(std::max(width(), Picture3->geometry().right() + 1), std::max(height(), Picture2->height()));
    canvas().Scale(130, 60, 550, 355);
}

// Takes the plot settings and the five labels from the environment file. If the file cannot be
// read, the method leaves before changing either. The three labels hidden at the end are shown for
// paper alone.
void ForkPlot::Prset() {
    base::Trap trap;
    shared::EnvSettings env;
    if (!trap.step([&] { env = shared::ReadEnvSettings(); })) return;
    trap.step([&] {
        const shared::plot::LayoutSettings r = shared::plot::PrsetFrom(env, paperMode(), PlotCommandSet,
                                                                            shared::EnvPresets::Structural);
        PlotCommandSet = r.set;
        for (int i = 0; i < 5; ++i) Label1[i]->setText(r.labels[i]);
        Label1[1]->setVisible(paperMode());
        Label1[2]->setVisible(paperMode());
        Label1[4]->setVisible(paperMode());
    });
}

// Describes the pointer frame from the shared globals as they are at this moment. Erasing
// therefore needs the same position and offsets the frame was drawn with. The last flag is true
// while a drawing's frame hangs on the pointer, which Combo2_Click marks with input type 5.
shared::plot::SheetCursor ForkPlot::cursor() {
    // While placing, PickPointList holds the frame's offsets from the pointer.
    return {CrossHairShown, PickCursor.x, PickCursor.y,
            {PickPointList.x[1], PickPointList.x[2], PickPointList.y[1], PickPointList.y[2],
             StructToolCode.inputType == 5}};
}

void ForkPlot::Croff() { cursor().erase(canvas()); }

// Starts placing the chosen drawing, and starts it afresh when the scale, the direction or the
// radio button changes. The old frame is erased first, because the offsets it was drawn with are
// overwritten further down.
void ForkPlot::Combo2_Click() {
    if (CrossHairShown == 1) Croff();
    const auto none = [] {
        LayoutStep() = 0;
        StructToolCode.inputType = 0;
        StructToolCode.step = 0;
    };
    const int r = Combo2->currentIndex() + 1;
    // A blank row is a slot without a drawing, so nothing may be armed for it.
    if (r < 1 || Combo2->currentText().isEmpty()) return none();
    const int o = paperMode() ? Combo1[0]->currentIndex() + 1 : 1;
    const int s = Combo1[1]->currentIndex() + 1;
    KzFrame f;
    try {
        SheetLayoutTable(r, 3) = static_cast<int16_t>(o);
        SheetLayoutTable(r, 7) = static_cast<int16_t>(s);
        f = KzFrameOf(r, PlotCommandSet.paper, o, s);
    } catch (const base::RunError&) {
        return none();  // a frame past 16 bits cannot be placed
    }
    // The frame reaches f.w across and f.h down from the pointer. The height in y[1] is also what
    // KzLayoutClick passes to KzPlaceSlot, so it has to stay untouched until the click.
    PickPointList.x[1] = 0;
    PickPointList.y[1] = f.h;
    PickPointList.x[2] = f.w;
    PickPointList.y[2] = 0;
    LayoutStep() = 1;
    StructToolCode.inputType = 5;
    StructToolCode.step = 0;
    Option1.setValue(0, true);
}

// A new scale or direction changes the size of the hanging frame, so the placement is begun again.
// While 図面配置 is off there is no such frame and nothing happens.
void ForkPlot::Combo1_Click(int) {
    if (!Option1.value(0)) return;
    if (CrossHairShown == 1) Croff();
    Combo2_Click();
}

// Index 1 switches to removal, where the frame disappears and clicks pick placements. Index 0 goes
// back to placing whatever drawing the combo shows, or to step 0 if it shows none.
void ForkPlot::Option1_Click(int index) {
    if (index == 1) {
        Croff();
        LayoutStep() = 2;
        StructToolCode.inputType = 0;
        StructToolCode.step = 0;
        return;
    }
    if (CrossHairShown == 1) Croff();
    Combo2_Click();
}

void ForkPlot::Picture3_MouseMove(int, int, double x, double y) {
    if (platform::IsBusy()) return;
    if (platform::CurrentPointer() != platform::Pointer::Default) platform::SetPointer(platform::Pointer::Default);
    HaichiMsg();
    if (LayoutStep() != 1) return;
    cursor().follow(canvas(), float(x), float(y));
}

// Erases before PickCursor is replaced, since the frame was drawn at the old position. On paper
// the click goes through KzPlotRun, which hands steps 1 and 2 to KzLayoutClick; the conversion
// uses its hook, or KzLayoutClick directly when none is set.
void ForkPlot::Picture3_MouseDown(int, int, double x, double y) {
    if (platform::IsBusy() || LayoutStep() <= 0) return;
    Croff();
    PickCursor = {float(x), float(y)};
    if (StructDrawState == 90) KzPlotRun();
    else if (StructDrawState == 91) KzDxfRunHook() ? KzDxfRunHook()() : KzLayoutClick();
}

// Step 3 has to be set before the run is called, because KzPlotRun would otherwise treat the call
// as a click on the sheet or return.
void ForkPlot::Command1_Click() {
    Croff();
    LayoutStep() = 3;
    if (StructDrawState == 90) return KzPlotRun();
    if (StructDrawState == 91 && KzDxfRunHook()) KzDxfRunHook()();
}

void ForkPlot::Command2_Click() {
    Croff();
    if (!shared::plot::ConfirmLayoutEnd(paperMode(), QStringLiteral("ＤＸＦ"))) return;
    // The user has just agreed to end, so closeEvent must not ask a second time.
    closeConfirmed = true;
    Frame(this)->close();
    StructDrawState = 99;
    if (MDIKForm* main = MainForm()) main->ShowButtonPanel(true);
}

// Refusing the question leaves the window and its placements untouched. Once agreed, the
// placements are dropped and the shared state goes back to idle, with 99 as the state for no
// layout in progress.
void ForkPlot::closeEvent(QCloseEvent* event) {
    if (!closeConfirmed) {
        if (!ConfirmClose()) {
            event->ignore();
            return;
        }
        closeConfirmed = true;
    }
    SheetLayoutTable.clear();
    if (MDIKForm* main = MainForm()) {
        main->ZMset1();
        // No drawing is named any more once the sheet is gone.
        main->Label2[5]->clear();
    }
    StructDrawState = 99;
    LayoutStep() = 0;
    StructToolCode.inputType = 0;
    // Cleared now rather than left to the destructor, which runs later: an OpenLayoutWindow in
    // between must build a new form and not reuse this one.
    if (g_window == this) g_window = nullptr;
    event->accept();
    // The close may have started at the form or at its frame, and neither should outlive the
    // other. A close event that comes back this way finds closeConfirmed set and asks nothing.
    if (QWidget* f = Frame(this); f != this) f->close();
    deleteLater();
}

void ForkPlot::Command3_Click() {
    Croff();
    if (!shared::plot::ConfirmLayoutReset()) return;
    ShowForkPRset(MainForm());
}

// Hands the plotter file over to the shared sender. The port belongs to this form, and its events
// return to the sender through MSComm1_OnComm.
void ForkPlot::Prout() {
    shared::plot_sender::SenderOptions o;
    o.programName = QStringLiteral("ＴＡＬＶＥＮ 構造");
    o.projectCode = ProjectCode;
    o.presets = shared::EnvPresets::Structural;
    o.port = &MSComm1;
    o.parent = MainForm();
    shared::plot_sender::Prout(o);
}

// ---- The sheet -----------------------------------------------------------------------

void KzSheetDsp() {
    ForkPlot* form = PlotWindow();
    if (!form) return;
    base::Trap trap;
    trap.step([&] {
        // Collects the frames before drawing, so an error while working one out leaves the sheet
        // as it was. A slot counts when it has a drawing (column 8) and is placed (column 6);
        // columns 1 and 2 give its position.
        std::vector<shared::plot::SheetFrame> frames;
        for (int r = 1; r <= KzSlots; ++r) {
            if (SheetLayoutTable(r, 8) != 1 || SheetLayoutTable(r, 6) != 1) continue;
            const KzFrame f = KzPlacedFrame(r, PlotCommandSet.paper);
            frames.push_back({double(SheetLayoutTable(r, 1)), double(SheetLayoutTable(r, 2)), f.w, f.h, KzSlotName(r)});
        }
        shared::plot::DrawSheetPreview(form->canvas(), frames);
    });
    if (!trap.left()) form->SetChooserTexts(KzChooserTexts());
}

// Each stage needs the one before it: a failed load stops the scan, and a failed scan leaves the
// sheet undrawn.
void KzOutInit() {
    base::Trap trap;
    if (!trap.step([] {
            StructFileRequest = 0;
            KozoLoad();
        }))
        return;
    if (!KzScanDrawings(DataFolder(), ProjectCode, ModuleSize, trap)) return;
    KzSheetDsp();
}

void OpenLayoutWindow(int state) {
    // Stored first, because Form_Load chooses its texts and controls by this state.
    StructDrawState = static_cast<int16_t>(state);
    ForkPlot* form = g_window;
    MDIKForm* main = MainForm();
    if (!form) {
        form = new ForkPlot;
        if (main) {
            QMdiSubWindow* sub = main->MdiArea()->addSubWindow(form, Qt::FramelessWindowHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    form->Form_Load();
    if (main) {
        Frame(form)->show();
        Frame(form)->showMaximized();
    }
    form->show();
    // Lets the window appear before the drawings are read, which could otherwise hold up its first
    // painting.
    QCoreApplication::processEvents();
    KzOutInit();
}

// The conversion's entry point, empty until someone assigns a function through the returned
// reference. Callers test it before calling, as an empty std::function would throw.
std::function<void()>& KzDxfRunHook() {
    static std::function<void()> hook;
    return hook;
}

// ---- The run ----------------------------------------------------------------------------

void KzLayoutClick() {
    ForkPlot* form = PlotWindow();
    if (!form) return;
    const int o = StructDrawState == 90 ? form->Combo1[0]->currentIndex() + 1 : 1;
    const int s = form->Combo1[1]->currentIndex() + 1;
    const int slot = form->Combo2->currentIndex() + 1;
    base::Trap trap;
    if (LayoutStep() == 1) {
        if (slot < 1) return;
        bool covers = false;
        // The slot is first put where the user clicked and then moved into the plot area if
        // needed, so the second call depends on the first. On an error the step stays 1 and the
        // user can click again.
        if (!trap.step([&] {
                KzPlaceSlot(slot, PickCursor.x, PickCursor.y, PickPointList.y[1], o, s);
                covers = KzKeepInPlotArea(slot, PlotCommandSet.paper, ModuleSize, StructDrawState == 91).covers;
            }))
            return;
        form->Croff();
        LayoutStep() = 0;
        StructToolCode.inputType = 0;
        // With the radio button off, a later change of scale or direction no longer starts a
        // placement; choosing a drawing or the button does.
        form->Option1.setValue(0, false);
        KzSheetDsp();
        platform::Beep();
        // Moved in over another frame for want of room: said.
        if (covers)
            platform::MsgBox(shared::plot::FrameCoversText(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                             shared::plot::FrameCoversTitle());
    } else if (LayoutStep() == 2) {
        // Frames may overlap, so one click can remove several placements, with a beep for each.
        // The step stays 2, and further clicks go on removing.
        QList<int> removed;
        if (!trap.step([&] { removed = KzRemoveAt(PickCursor.x, PickCursor.y, PlotCommandSet.paper); })) return;
        for (int i = 0; i < removed.size(); ++i) platform::Beep();
        KzSheetDsp();
    }
}

// Serves both the sheet click and the start button: steps 1 and 2 are layout clicks, and step 3
// plots the whole sheet. Any answer but Yes leaves before a window is disabled or the prompt is
// changed.
void KzPlotRun() {
    ForkPlot* form = PlotWindow();
    if (!form) return;
    if (LayoutStep() == 1 || LayoutStep() == 2) return KzLayoutClick();
    if (LayoutStep() != 3) return;
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("◎用紙への作図準備はＯＫですか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, 1, QStringLiteral("作図開始確認")) != platform::MsgResult::Yes)
        return;
    MDIKForm* main = MainForm();
    // After an error the prompt line gets back what it showed before the run.
    const QString promptBefore = main ? main->Prompt() : QString();
    // Set up before the pass and the sending, so that an error reported in either decides which
    // prompt comes back at the end.
    base::ReportWatch errors;
    if (main) main->SetPrompt(QStringLiteral("※※※ 　 作　　図　　中　　※※※"));
    PromptCache.clear();
    // Both windows are disabled so that no click can change the layout or start a second run while
    // this one is working. The code below must reach the lines that enable them again, so it has
    // no early return.
    if (main) main->setEnabled(false);
    form->setEnabled(false);
    const platform::Pointer pointer = platform::CurrentPointer();
    platform::SetPointer(platform::Pointer::Hourglass);
    // The project setting is held between 1 and 5: a 0 is passed on as 1, and an 8 as 5.
    KzPlotContext ctx(PlotCommandSet, DataFolder(), ProjectCode, ModuleSize,
                      std::clamp<int>(ProjectSettings(9), 1, 5));
    base::Trap trap;
    const bool written = KzPlotPass(ctx, base::ProgramFolder() + QString::fromLatin1(names::PlotterCommandFile), trap);
    // Only a written file is sent; a run left after an error still gives
    // both windows and the pointer back.
    if (written) form->Prout();
    // The plot is out: the prompt line shows the layout's prompt again (none
    // while the start step stays); after an error what it showed before.
    if (errors.reported() && main) main->SetPrompt(promptBefore);
    else HaichiMsg();
    platform::SetPointer(pointer);
    if (main) main->setEnabled(true);
    form->setEnabled(true);
    // What the drawings held past their tables: one message for the run.
    if (const QString left = KzLeftOutText(ctx.leftOut); !left.isEmpty())
        platform::MsgBox(left, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
}

}  // namespace structure
