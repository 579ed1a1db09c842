// The drawing, view, output, tool and help commands of the main window.
#include "base/numbers.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/form_version.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_settings.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/twips.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>

#include "design/project_ui/form_prset.h"
#include "design/project_ui/form_data.h"

namespace design {

namespace {

// Runs the menu commands that open drawings, step through floors and faces, overlay floors, start
// output and launch tools. The drawing work sits behind optional procedures in Hooks(), which
// mostly take no arguments, so the commands pass their wishes through shared words: EditMode holds
// the open drawing (0-4 the plan modes, 99 none), CurrentFloor the floor or face,
// PickState.subCommand the tool. That is why a command first tests the mode and the hooks it
// needs, then sets these words, and calls the hook last. The array below is indexed by plan mode.
const char* const PlanPalettes[5] = {"FormHeim", "FormHeya", "FormTategu", "FormKigo", "FormYane"};

// For hooks a command can do without; the hooks it depends on are tested before any state changes.
void Call(const ShellHooks::Proc& p) {
    if (p) p();
}

// Loads a palette at the top left of the MDI area with the frame's height and
// shows it: a borderless child window of its designed width, beside the plan
// window (no title bar or frame takes room from its controls; the main
// window's commands close it).
QWidget* ShowPalette(MDIHForm* main, const QString& name, bool show = true) {
    QWidget* w = LoadWindow(name);
    if (!w) return nullptr;
    QWidget* frame = w;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        frame = sub;
        // Qt hides a widget when its window flags change, so this runs before the show below, and
        // not at all when the flag is already set.
        if (!(sub->windowFlags() & Qt::FramelessWindowHint))
            sub->setWindowFlags(sub->windowFlags() | Qt::FramelessWindowHint);
    }
    // The lower bound of 15 twips keeps the width above zero, even for a window that reports none.
    main->PlaceChildTwips(w, 0, 0, std::max(15, platform::Tw(w->width())), main->PaletteHeightTw(w));
    if (show) {
        frame->show();
        w->show();
    } else {
        // A palette loaded with show = false is already placed and sized, so it can be shown later
        // without another load.
        frame->hide();
    }
    return w;
}

}  // namespace

QString FloorLabel(int floor, float area, bool planDetail) {
    // The blank after 階 stays even when the area is left out: floor 2 of a plan detail gives " 2階
    // ".
    QString s = QStringLiteral(" ") + QString::number(floor) + QStringLiteral("階 ");
    if (!planDetail) s += base::Format(area, QStringLiteral("###0.00")) + QStringLiteral("㎡");
    return s;
}

QString FaceLabel(int face) { return QStringLiteral(" ") + QString::number(face) + QStringLiteral("面"); }

// Counts on from the letter A, so faces 1 to 4 read B to E; face 0 would give A.
QString InteriorFaceLabel(int face) { return QString(QChar(u'A' + face)) + QStringLiteral("面"); }

// Settings 2 and up are heights measured from setting 1, not storey heights, so the base of one
// floor is the top of the floor below. With settings 50, 300, 600, floor 1 gets top 350 and base
// 50, floor 2 gets top 650 and base 350.
void SetCgPanelHeights(int floor) {
    const int top = ProjectSettings(1) + ProjectSettings(floor + 1);
    const int baseHeight = floor == 1 ? ProjectSettings(1) : ProjectSettings(1) + ProjectSettings(floor);
    CgPanelHeights(1) = base::I16(static_cast<long long>(top));
    CgPanelHeights(2) = base::I16(static_cast<long long>(top));
    CgPanelHeights(3) = base::I16(static_cast<long long>(baseHeight));
    CgPanelHeights(4) = base::I16(static_cast<long long>(baseHeight));
    // The table keeps absolute heights, while the display gets them relative to the floor's base:
    // 300, 300, 0, 0 for floor 2 in a project with settings 50, 300, 600.
    if (Hooks().ShowCgPanelHeights)
        Hooks().ShowCgPanelHeights(CgPanelHeights(1) - baseHeight, CgPanelHeights(2) - baseHeight,
                                   CgPanelHeights(3) - baseHeight, CgPanelHeights(4) - baseHeight);
}

// ---- Plan modes ----------------------------------------------------------------------

void MDIHForm::planModeCommand(int target) {
    // 1-2. Not during another drawing; nothing when already there.
    if (EditMode >= 5 && EditMode <= 98) {
        platform::Beep();
        return;
    }
    if (EditMode == target) return;
    // The target must be 0 to 4, as in the five click handlers below; nothing here checks the
    // index.
    const QString palette = QString::fromUtf8(PlanPalettes[target]);
    // The annotation palette opens alone while the CG panel palette is not
    // in the program (its "CG記号" stays disabled then).
    if (!HasWindow(palette) || !Hooks().PlanReDsp || (EditMode == 99 && !Hooks().PlanStart) ||
        (target == 4 && !Hooks().YaneWkInit))
        return;
    // 3-4. Close the palette of the old mode, or start the plan.
    ShowStartPanel(false);
    // Set before the old palette is unloaded.
    CloseConfirmed = 1;
    // Between plan modes the plan stays open and just its palette changes; coming from the start
    // panel, PlanStart opens it. Mode 3 owns a second window, FormKicg, which has to go with its
    // palette.
    if (EditMode >= 0 && EditMode <= 4) {
        UnloadWindow(QString::fromUtf8(PlanPalettes[EditMode]));
        if (EditMode == 3) UnloadWindow(QStringLiteral("FormKicg"));
    } else {
        Hooks().PlanStart();
    }
    // 5-7. The new mode and its palette.
    EditMode = static_cast<int16_t>(target);
    // Mode 4 needs its work data set up before the redraw at the end; IntermediateSave keeps the
    // same order.
    if (target == 4) Hooks().YaneWkInit();
    Fmenu17->setVisible(true);
    ShowPalette(this, palette);
    if (target == 0) Call(Hooks().HeimFirstTool);
    // The second window of mode 3 is loaded hidden, ready for the tool that needs it.
    if (target == 3 && HasWindow(QStringLiteral("FormKicg"))) ShowPalette(this, QStringLiteral("FormKicg"), false);
    // 8. Redraw (also the floor read-out).
    Hooks().PlanReDsp();
}

// Menu order and mode order differ: the first entry opens mode 1 and the second mode 0.
void MDIHForm::Fmenu20_Click() { planModeCommand(1); }
void MDIHForm::Fmenu21_Click() { planModeCommand(0); }
void MDIHForm::Fmenu22_Click() { planModeCommand(2); }
void MDIHForm::Fmenu23_Click() { planModeCommand(3); }
void MDIHForm::Fmenu24_Click() { planModeCommand(4); }

// ---- Generated drawings ------------------------------------------------------------

void MDIHForm::Fmenu3_Click() {
    // Starts from the start panel alone, since an open drawing would lose its mode and floor
    // words.
    if (EditMode != 99) return;
    if (!Hooks().RituStart) return;
    ShowStartPanel(false);
    // In modes 5 and 6 this word holds the face, 1 to 4, not a floor.
    CurrentFloor = 1;
    SetReadout(5, FaceLabel(CurrentFloor));
    EditMode = 5;
    Hooks().RituStart();
}

void MDIHForm::Fmenu4_Click() {
    if (EditMode != 99) return;
    if (!Hooks().RituStart) return;
    ShowStartPanel(false);
    CurrentFloor = 1;
    SetReadout(5, InteriorFaceLabel(CurrentFloor));
    // Modes 5 and 6 share the RituStart hook, which takes no argument, so EditMode must be set
    // before the call to tell them apart.
    EditMode = 6;
    Hooks().RituStart();
}

namespace {
void Perspective(MDIHForm* main, int mode) {
    if (EditMode != 99) return;
    if (!Hooks().PersStart) return;
    main->ShowStartPanel(false);
    // Modes 7, 8 and 9 go through one start hook, which finds the wanted view in EditMode.
    EditMode = static_cast<int16_t>(mode);
    Hooks().PersStart();
}

void SiteOrLayout(MDIHForm* main, int mode, const QString& palette, const ShellHooks::Proc& start) {
    // All four conditions are tested together up front, so a missing piece leaves the start panel
    // and EditMode untouched.
    if (!HasWindow(palette) || !start || !Hooks().SakuzOpen || !Hooks().SakuzDspInit) return;
    main->ShowStartPanel(false);
    main->SetReadout(5, QString());
    EditMode = static_cast<int16_t>(mode);
    ShowPalette(main, palette);
    // The zoom is reset before the drawing window opens and its display is set up; the drawing's
    // own start comes last, once both exist.
    ZoomScale = 1.0f;
    Hooks().SakuzOpen();
    Hooks().SakuzDspInit();
    start();
}

void Detail(MDIHForm* main, int mode) {
    if (EditMode != 99) return;
    if (!Hooks().DetMenu) return;
    main->ShowStartPanel(false);
    EditMode = static_cast<int16_t>(mode);
    Hooks().DetMenu();
}
}  // namespace

void MDIHForm::Fmenu5_Click() { Perspective(this, 7); }
void MDIHForm::Fmenu6_Click() { Perspective(this, 8); }
void MDIHForm::Fmenu7_Click() { Perspective(this, 9); }
void MDIHForm::Fmenu8_Click() { SiteOrLayout(this, 11, QStringLiteral("FormSikic"), Hooks().SikiStart); }
void MDIHForm::Fmenu9_Click() { SiteOrLayout(this, 12, QStringLiteral("FormHaich"), Hooks().HaiStart); }
void MDIHForm::Fmenu111_Click() { Detail(this, 20); }
void MDIHForm::Fmenu112_Click() { Detail(this, 21); }

// ---- Output ------------------------------------------------------------------------

void MDIHForm::outputCommand(int mode) {
    // The modes go in pairs: 90 and 91 use StdOutInit, 92 and 93 HsOutInit, 94 and 95 RsOutInit.
    const ShellHooks::Proc& prepare = mode <= 91 ? Hooks().StdOutInit : mode <= 93 ? Hooks().HsOutInit
                                                                                    : Hooks().RsOutInit;
    if (!HasWindow(QStringLiteral("FormPlot")) || !prepare) return;
    ShowStartPanel(false);
    EditMode = static_cast<int16_t>(mode);
    QWidget* plot = LoadWindow(QStringLiteral("FormPlot"));
    QWidget* frame = plot;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(plot->parentWidget())) frame = sub;
    frame->showMaximized();
    // Lets the pending resize and paint events run, so that the preparation finds the window at
    // its maximized size.
    QCoreApplication::processEvents();
    prepare();
}

// The first digit of the entry picks the even or odd mode of a pair, the second digit the pair:
// Pmenu22 gives 93.
void MDIHForm::Pmenu11_Click() { outputCommand(90); }
void MDIHForm::Pmenu21_Click() { outputCommand(91); }
void MDIHForm::Pmenu12_Click() { outputCommand(92); }
void MDIHForm::Pmenu22_Click() { outputCommand(93); }
void MDIHForm::Pmenu13_Click() { outputCommand(94); }
void MDIHForm::Pmenu23_Click() { outputCommand(95); }

// ---- Edit --------------------------------------------------------------------------

void MDIHForm::editCommand(int subCommand) {
    if (!Hooks().HeimInput || !Hooks().PlanReDsp) return;
    // HeimInput reads its command from PickState, so the user's current tool is lent out for the
    // call and put back after the redraw.
    const int16_t saved = PickState.subCommand;
    PickState.subCommand = static_cast<int16_t>(subCommand);
    Hooks().HeimInput();
    Hooks().PlanReDsp();
    PickState.subCommand = saved;
    platform::Beep();
}

void MDIHForm::Emenu1_Click() { editCommand(45); }
void MDIHForm::Emenu2_Click() { editCommand(44); }
void MDIHForm::Emenu3_Click() { editCommand(43); }

void MDIHForm::Emenu4_Click() {
    if (!Hooks().SakuzBmpSaku) return;
    Call(Hooks().SakuzCroff);
    const int16_t saved = PickState.subCommand;
    PickState.pickStep = 0;
    // In mode 3, tool 60 is swapped for tool 1 while the picture is rebuilt, and the user's tool
    // returns afterwards. In other modes the word stays as the hook leaves it.
    if (EditMode == 3 && PickState.subCommand == 60) PickState.subCommand = 1;
    Hooks().SakuzBmpSaku();
    if (EditMode == 3) PickState.subCommand = saved;
}

// ---- View --------------------------------------------------------------------------

void MDIHForm::floorStep(int delta) {
    // Setting 9 is the number of floors. With two floors, a step up from floor 2 and a step down
    // from floor 1 both do nothing.
    const int floors = ProjectSettings(9);
    if (delta > 0 ? CurrentFloor >= floors : CurrentFloor < 2) return;
    const int mode = EditMode;
    const bool planMode = mode >= 0 && mode <= 4;
    // Mode 6 steps floors unless DrawingKind is 9; its face stepping is done by faceStep, which
    // uses the same word.
    const bool roomPick = mode == 6 && DrawingKind != 9;
    if (!(planMode || roomPick || mode == 8 || mode == 9 || mode == 20)) return;
    const auto& h = Hooks();
    // Each mode's hooks are tested before CurrentFloor moves, so the read-out and the picture
    // cannot end up on different floors.
    if (mode == 20 ? !h.DetReDsp : (!h.PlanReDsp || (mode == 8 && (!h.TyoModel || !h.TyoDsp))))
        return;
    CurrentFloor = static_cast<int16_t>(CurrentFloor + delta);
    if (mode == 20) {
        SetReadout(5, FloorLabel(CurrentFloor, 0.0f, true));
        h.DetReDsp();
        return;
    }
    SetReadout(5, FloorLabel(CurrentFloor, FloorAreaTable(CurrentFloor), false));
    h.PlanReDsp();
    if (mode == 4 && h.ShowRoofEaves) h.ShowRoofEaves(ProjectSettings(CurrentFloor + 1));
    // Tools 17 to 19 work with the CG panel heights, which depend on the floor and must follow it.
    if (mode == 3 && PickState.subCommand >= 17 && PickState.subCommand <= 19) SetCgPanelHeights(CurrentFloor);
    if (mode == 8) {
        // The model is rebuilt for the new floor before it is drawn. The tool is cleared in
        // between because TyoDsp acts on it: the cancel command passes 8 there to abandon the
        // drawing.
        h.TyoModel();
        PickState.subCommand = 0;
        h.TyoDsp();
    }
    if (mode == 9) PickState.subCommand = 0;
}

void MDIHForm::Vmenu2_Click() { floorStep(+1); }
void MDIHForm::Vmenu3_Click() { floorStep(-1); }

void MDIHForm::faceStep(int delta) {
    if (EditMode != 5 && EditMode != 6) return;
    // Keeps the face within 1 to 4: a step up from 4 or down from 1 is ignored.
    if (delta > 0 ? CurrentFloor > 3 : CurrentFloor < 2) return;
    if (!Hooks().MenReDsp) return;
    CurrentFloor = static_cast<int16_t>(CurrentFloor + delta);
    SetReadout(5, EditMode == 5 ? FaceLabel(CurrentFloor) : InteriorFaceLabel(CurrentFloor));
    Hooks().MenReDsp();
}

void MDIHForm::Vmenu4_Click() { faceStep(+1); }
void MDIHForm::Vmenu5_Click() { faceStep(-1); }

void MDIHForm::floorOverlay(int delta) {
    if (!((EditMode >= 0 && EditMode <= 4) || EditMode == 8)) return;
    const int other = CurrentFloor + delta;
    if (other < 1 || other > ProjectSettings(9)) return;
    if (!Hooks().FloorOverDsp) return;
    // The hook draws whatever floor CurrentFloor names, so the neighbour is lent to it for one
    // call. The read-out is not touched, as the user stays on the same floor.
    const int16_t floor = CurrentFloor;
    CurrentFloor = static_cast<int16_t>(other);
    Hooks().FloorOverDsp();
    CurrentFloor = floor;
}

void MDIHForm::Vmenu6_Click() { floorOverlay(+1); }
void MDIHForm::Vmenu7_Click() { floorOverlay(-1); }

void MDIHForm::Vmenu8_Click() {
    if (EditMode < 0 || EditMode > 3) return;
    if (!Hooks().YaneOverDsp) return;
    Hooks().YaneOverDsp();
}

// ---- Tools -------------------------------------------------------------------------

void MDIHForm::Smenu1_Click() {
    // One settings window: choosing the entry again brings the open one forward.
    static QPointer<FormPRset> open;
    if (!open) {
        open = new FormPRset(this);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setModal(false);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void MDIHForm::Smenu2_Click() {
    // The symbol-registration program lies outside the suite: started when present.
    const QString program = platform::SuiteProgram(QStringLiteral("TLVWksx.EXE"));
    if (!program.isEmpty()) platform::StartProgram(program);
}

void MDIHForm::Smenu3_Click() {
    // Tried in this order; the first program that is found and starts ends the command. When none
    // does, nothing happens.
    for (const char* name : {"TLVPAINT.EXE", "TLVPatL.EXE", "TLVPatV.EXE"}) {
        const QString program = platform::SuiteProgram(QString::fromUtf8(name));
        if (!program.isEmpty() && platform::StartProgram(program)) return;
    }
}

void MDIHForm::Smenu4_Click() {
    FormData dialog(this);
    platform::ShowModal(dialog);
}

// ---- Help --------------------------------------------------------------------------

void MDIHForm::Hmenu1_Click() { platform::ShowHelpOrSay(QString::fromUtf8(HelpFile)); }

void MDIHForm::Hmenu2_Click() {
    frmAbout dialog(this);
    platform::ShowModal(dialog);
}

void MDIHForm::Hmenu3_Click() {
    // Without a browser the message shows the address, so that the user can still copy it by hand.
    if (platform::OpenUrl(QString::fromUtf8(HomePageUrl))) return;
    platform::MsgBox(QStringLiteral("ホームページを表示できません。\nページを開くブラウザが見つかりません。\n\n") +
                         QString::fromUtf8(HomePageUrl),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("ヘルプ"));
}

}  // namespace design
