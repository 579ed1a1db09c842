/*
 * Runs the bird's-eye view from set-up to its two exits. TyoNew loads the plan, records the design
 * tables, opens the plan window, palette and picture window, and has the model built into
 * BirdsEye. From then on TyoDsp reads PickState.subCommand and runs that step; the projecting
 * steps go through Project, which locks the windows while the model is projected and drawn.
 * Hand-over and abandon both release BirdsEye and end in TyoClose, which puts the recorded tables
 * back, so the record must be taken after the load and before anything in the view changes a
 * table.
 */
#include "design/birdseye/tyo_run.h"

#include "design/birdseye/furniture.h"
#include "design/birdseye/kept_furniture.h"
#include "design/symbols/symbol_opener.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/birdseye/form_tnew.h"
#include "design/birdseye/tyo_hidden.h"
#include "design/birdseye/tyo_model.h"
#include "design/birdseye/tyo_proj.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_run.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

namespace design {

namespace {

using tyo::BirdsEye;

// An empty hook is skipped, so a caller need not test whether one was registered.
void Call(const ShellHooks::Proc& p) {
    if (p) p();
}

// Inside the MDI area the sub-window around the widget is what has to be shown or hidden;
// elsewhere the widget stands for itself. w must not be null here, which ShowChild checks first.
QWidget* Frame(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

void ShowChild(QWidget* w, bool show) {
    if (!w) return;
    if (show) {
        Frame(w)->show();
        w->show();
    } else {
        Frame(w)->hide();
    }
}

QWidget* PlanWindow() { return FindWindow(QStringLiteral("FormSakuz")); }

// The plan, room and setting tables as the view found them: the view hands
// them back as they were on either way out, so nothing it computes reaches a
// later save. The annotation table is the one exception: the furniture
// entered or deleted in the view stays in it and is kept for the next plan
// save (HoldViewAnnotations).
struct PlanRecord {
    base::Table<int16_t, 3> plan, rooms;
    base::Table<int16_t, 2> planNext;
    base::Table<int16_t, 1> roomNext, settings;
    // False while there is nothing to give back; it makes a repeated RestorePlan harmless to the
    // live tables.
    bool held = false;
};
PlanRecord& Recorded() {
    static PlanRecord r;
    return r;
}

// Overwrites whatever was recorded before, so calling it again while the view is open would make
// the view's changed tables the ones handed back.
void RecordPlan() {
    PlanRecord& r = Recorded();
    r.plan = PlanElementTable;
    r.planNext = PlanElementNext;
    r.rooms = RoomTable;
    r.roomNext = RoomNext;
    r.settings = ProjectSettings;
    r.held = true;
    tyo::RecordFoundFurniture();
}

// Moves the recorded tables back and resets the record, so a second call returns at once instead
// of putting emptied tables into the design model. The annotation table is held as the view left
// it rather than restored.
void RestorePlan() {
    PlanRecord& r = Recorded();
    if (!r.held) return;
    PlanElementTable = std::move(r.plan);
    PlanElementNext = std::move(r.planNext);
    HoldViewAnnotations();
    RoomTable = std::move(r.rooms);
    RoomNext = std::move(r.roomNext);
    ProjectSettings = std::move(r.settings);
    r = PlanRecord{};
    tyo::DropFoundFurniture();
}

void ShowPalette() {
    QWidget* w = LoadWindow(QStringLiteral("FormTnew"));
    if (!w) return;
    // Qt hides a window when its flags are changed. The flags are therefore touched only when the
    // frame is still there, and the palette is shown afterwards.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        if (!(sub->windowFlags() & Qt::FramelessWindowHint))
            sub->setWindowFlags(sub->windowFlags() | Qt::FramelessWindowHint);
    if (MDIHForm* main = MainForm())
        main->PlaceChildTwips(w, 0, 0, platform::Tw(w->width()), main->PaletteHeightTw(w));
    ShowChild(w, true);
}

// The view of the palette's sliders (their first values without one).
tyo::View CurrentView() {
    // With these values ZoomStep gives 30 and EyeDepth gives 2514 - 3750 = -1236, so p = (-1236 +
    // 6236 x 30 / 50) / 10 = 250.56 and the picture plane lies at depth 2505.6.
    int zoom = 50, height = 75;
    if (FormTnew* t = TnewPalette()) {
        zoom = t->Slider1[0]->value();
        height = t->Slider1[1]->value();
    }
    return tyo::MakeView(zoom, height, BirdsEye.eyeX, BirdsEye.eyeY);
}

// One projection between lock and unlock; the unlock runs on every way out.
void Project(base::Trap& trap, const tyo::View& view, bool hidden = false) {
    // A shown plan window is switched away first, so that the picture window is in front when the
    // drawing starts.
    if (PlanViewShown == 1) TyoView();
    if (FormTnew* t = TnewPalette()) t->ClearOptions();
    TyoLock();
    platform::SetPointer(platform::Pointer::Hourglass);
    // Declared after TyoLock so that its destructor undoes the lock even when a step throws or is
    // left; without it the windows could stay disabled.
    struct Unlock {
        ~Unlock() { TyoUnlock(); }
    } unlock;
    FormPSZ* psz = PszWindow();
    platform::Canvas* canvas = psz ? &psz->canvas() : nullptr;
    // For a hidden-line picture this pass gets no canvas: it only fills the projected edges, which
    // HiddenLinePass then works on and draws.
    trap.step([&] { tyo::ProjectionPass(BirdsEye, view, hidden ? nullptr : canvas); });
    // Step 2: only what the eye sees is drawn again.
    if (hidden && !trap.left()) trap.step([&] { tyo::HiddenLinePass(BirdsEye, view, canvas); });
    if (psz) psz->crossShown = 0;
}

// Step 7: hand-over to the perspective editor.
void HandOver(base::Trap& trap) {
    if (platform::MsgBox(QStringLiteral("修正作業へ移りますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, 1,
                         QStringLiteral("鳥瞰図新規作成")) != platform::MsgResult::Yes)
        return;
    // The lines are taken from BirdsEye before it is released. When the step fails, the view stays
    // open with its model, and neither the mode nor the tables change.
    if (!trap.step([] { tyo::TyoToEdit(BirdsEye); })) return;
    BirdsEye.Release();
    TyoClose();
    EditMode = 10;
    PickState.subCommand = 0;
    PersEdit();
}

// Step 8: abandon.
void Abandon() {
    // Must be asked before TyoClose, whose RestorePlan drops the furniture record. The message
    // itself waits until the view is gone.
    const tyo::FurnitureChange kept = tyo::FurnitureChangedInView();
    BirdsEye.Release();
    DrawingLineList.ReDim(std::array<base::Bounds, 2>{base::Bounds{0, 5}, base::Bounds{0, 2}});
    DrawingLineNext = 1;
    TyoClose();
    DrawingKind = 0;
    // The furniture entered or deleted in the view stays in the plan: say so.
    tyo::TellKeptFurniture(kept, QStringLiteral("鳥瞰図新規作成"));
}

}  // namespace

void TyoRecordPlan() { RecordPlan(); }
void TyoShowPalette() { ShowPalette(); }

// The pick step matters only for step 4 and the default steps: 0 names the start point, any other
// value the end point. Step 4 with pick step 1 gives "◎什器の対角の終点を指示して下さい｡".
QString TyoMsgText(int step, int pickStep) {
    const QString point = pickStep == 0 ? QStringLiteral("始点") : QStringLiteral("終点");
    QString part;
    switch (step) {
        case 3: part = QStringLiteral("鳥瞰図を見る位置"); break;
        case 4: part = QStringLiteral("什器の対角の") + point; break;
        case 6: part = QStringLiteral("削除する什器"); break;
        default: part = point; break;
    }
    return QStringLiteral("◎") + part + QStringLiteral("を指示して下さい｡");
}

void TyoMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(TyoMsgText(PickState.subCommand, PickState.pickStep));
}

// A toggle: 0 means the picture window is in front and brings up the plan, redrawn; any other
// value brings the picture back without redrawing it.
void TyoView() {
    if (PlanViewShown == 0) {
        ShowChild(PszWindow(), false);
        ShowChild(PlanWindow(), true);
        Call(Hooks().PlanReDsp);
        PlanViewShown = 1;
    } else {
        ShowChild(PlanWindow(), false);
        ShowChild(PszWindow(), true);
        PlanViewShown = 0;
    }
}

void TyoLock() {
    if (MDIHForm* main = MainForm()) main->setEnabled(false);
    if (FormTnew* t = TnewPalette()) t->setEnabled(false);
    if (FormPSZ* p = PszWindow()) p->setEnabled(false);
}

// Also resets the pointer, which Project sets to the hourglass after locking, and beeps to mark
// the end of the work.
void TyoUnlock() {
    platform::SetPointer(platform::Pointer::Default);
    if (MDIHForm* main = MainForm()) main->setEnabled(true);
    if (FormTnew* t = TnewPalette()) t->setEnabled(true);
    if (FormPSZ* p = PszWindow()) p->setEnabled(true);
    platform::Beep();
}

// The common end of both exits. The tables are restored last, once the windows working on them
// have been unloaded.
void TyoClose() {
    ShowChild(PlanWindow(), false);
    ShowChild(PszWindow(), false);
    ShowChild(TnewPalette(), false);
    CloseConfirmed = 1;
    UnloadWindow(QStringLiteral("FormSakuz"));
    UnloadWindow(QStringLiteral("FormPSZ"));
    UnloadWindow(QStringLiteral("FormTnew"));
    // The palette's unload returns the main window to idle even where the
    // window system has not run its close yet; the view's floor read-out
    // goes with the view.
    if (MDIHForm* main = MainForm()) {
        main->ZMset1();
        main->SetReadout(5, QString());
    }
    OpenPalette = 0;
    RestorePlan();
}

void TyoNew() {
    base::Trap trap;
    trap.step([] {
        DrawingKind = 0;
        Call(Hooks().ZumenLoad);
    });
    // Leaving the load ends the set-up before anything is recorded or opened, so there is nothing
    // to undo.
    if (trap.left()) return;
    RecordPlan();
    // A missing or non-positive setting 10 keeps the module size already in force, since lengths
    // are divided by it.
    ModuleSize = ProjectSettings.InBounds(10) && ProjectSettings(10) > 0 ? ProjectSettings(10) : ModuleSize;
    trap.step([] {
        ZoomScale = 0;
        if (Hooks().SakuzOpen)
            Hooks().SakuzOpen();
        else
            SakuzOpen();
    });
    trap.step([] { ShowPalette(); });
    trap.step([] {
        Call(Hooks().PlanReDsp);
        ShowChild(PlanWindow(), false);
    });
    trap.step([] {
        PszOpen();
        PlanViewShown = 0;
    });
    if (trap.left()) return;
    tyo::TyoModel();
}

void TyoDsp() {
    base::Trap trap;
    const int step = PickState.subCommand;
    switch (step) {
        case 0:
            // Step 0 always puts the eye back to 3200, 3200 and starts a fresh picture array; step
            // 1 keeps both.
            if (!trap.step([] {
                    tyo::CreatePicture(BirdsEye);
                    BirdsEye.eyeX = 3200;
                    BirdsEye.eyeY = 3200;
                }))
                return;
            Project(trap, CurrentView());
            break;
        case 1: Project(trap, CurrentView()); break;
        case 2:
            // Hidden lines are worked out only once a first projection has created the picture
            // array.
            if (BirdsEye.projected) Project(trap, CurrentView(), true);
            break;
        case 3:
            if (!trap.step([] {
                    // The cursor is in canvas units and the eye in plan units, ten to one: a click
                    // at 250.5 puts the eye at 2505.
                    BirdsEye.eyeX = base::CInt(CursorPos.x * 10.0);
                    BirdsEye.eyeY = base::CInt(CursorPos.y * 10.0);
                }))
                return;
            if (FormTnew* t = TnewPalette()) t->Option1[0]->setChecked(false);
            // The step word goes back to 0, but the projection is called directly: running step 0
            // itself would replace the picked eye with the default one.
            PickState.subCommand = 0;
            Project(trap, CurrentView());
            break;
        case 4: trap.step([] { tyo::FurnitureBoxEntry(tyo::BirdsEyeFurniture); }); break;
        case 5:
        case 9: trap.step([] { tyo::RegisteredFurnitureStep(tyo::BirdsEyeFurniture); }); break;
        case 6: trap.step([] { tyo::FurnitureDelete(6); }); break;
        case 7: HandOver(trap); break;
        case 8: Abandon(); break;
        default: break;
    }
}

void RegisterBirdsEye() {
    RegisterWindow(QStringLiteral("FormTnew"), [] { return new FormTnew; });
    ShellHooks& h = Hooks();
    h.TyoModel = [] { tyo::TyoModel(); };
    h.TyoDsp = [] { TyoDsp(); };
    SetInputProc(InputProc::TyoDsp, [] { TyoDsp(); });
    SetPromptHook(PromptProc::TyoMsg, [] { TyoMsg(); });
    // The registered-symbol chooser of both views writes into the palette.
    symbols::SymbolOpener opener;
    // Each function looks the palette up when called instead of keeping a pointer, because
    // TyoClose unloads the palette. Without one, the result is empty text and the setters do
    // nothing.
    opener.result = [] { return TnewPalette() ? TnewPalette()->Label3->text() : QString(); };
    opener.setResult = [](const QString& text) {
        if (FormTnew* t = TnewPalette()) t->Label3->setText(text);
    };
    opener.setTurn = [](const QString& text) {
        if (FormTnew* t = TnewPalette()) t->Label5->setText(text);
    };
    opener.switchOn = [] {
        if (FormTnew* t = TnewPalette()) {
            // In Qt setChecked does not emit clicked, so the click routine is called by hand.
            t->Option1[2]->setChecked(true);
            t->Option1_Click(2);
        }
    };
    symbols::SetSymbolOpener(8, opener);
    symbols::SetSymbolOpener(9, opener);
}

}  // namespace design
