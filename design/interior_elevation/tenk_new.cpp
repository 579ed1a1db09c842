/*
 * Turns a click on the floor plan into a new interior elevation and then hands over to editing or
 * back to idle. TenkNew redraws the plan, picks the room from copies of the floor's tables, swaps
 * the open windows for the preview and passes the plan to TenkSaku, which builds, fits and stores
 * the faces. The steps share global state: ModuleSize is brought up to date before the plan is
 * made, and DrawingKind ends as 9 for editing or 0 otherwise. Steps run inside a trap, and a trap
 * that has been left ends the run early.
 */
#include "design/interior_elevation/tenk_new.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/dispatch/click_disp.h"
#include "design/elevation/ritu.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

#include <QtWidgets/QMdiSubWindow>

namespace design::interior_elevation {

namespace {

FormRnew* PreviewWindow() { return qobject_cast<FormRnew*>(FindWindow(QStringLiteral("FormRnew"))); }

void Unload(const char* name) {
    const QString n = QString::fromLatin1(name);
    if (QWidget* w = FindWindow(n)) {
        w->hide();
        UnloadWindow(n);
    }
}

void ShowPreview() {
    QWidget* w = LoadWindow(QStringLiteral("FormRnew"));
    if (!w) return;
    // The preview window is the elevation's; here it says what is being
    // made, in its own caption and so in the main window's title.
    w->setWindowTitle(QStringLiteral("展開図新規作成"));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
    else w->show();
}

// Has a side effect: the global ModuleSize is updated first, because both the plan's module and
// its half wall thickness are taken from it.
TenkPlan PlanOf(const RoomPickResult& picked) {
    // The module of the project's settings (a setting of 0 keeps the current one).
    if (ProjectSettings(10) > 0) ModuleSize = ProjectSettings(10);
    TenkPlan plan;
    plan.room = picked.room;
    plan.elems = picked.elems;
    plan.module = ModuleSize;
    plan.halfWall = HalfWall(ProjectSettings(8), ModuleSize);
    return plan;
}

}  // namespace

void TenkSaku(const TenkPlan& plan, const std::function<void(int, float, float, float, float)>& preview) {
    base::Trap trap;
    if (MDIHForm* main = MainForm()) main->SetReadout(1, QString::number(plan.module));
    ShapeFaceTable(4, kFaceElements);
    ShapeFaceNext(4);
    bool left = false;
    FaceSet set = BuildRoomFaces(plan, &trap, preview, &left);
    if (set.outOfRange > 0)
        platform::MsgBox(QStringLiteral("展開図の座標が扱える範囲を超えるため、描けない部材があります（各面の合計 %1 個）。\n"
                                        "平面図を原点の近くへ移して作成し直してください。")
                             .arg(set.outOfRange),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("展開図新規作成"));
    if (left) {
        StoreFaces(set);
        return;
    }
    // The fit works on the whole set, so it runs only after a complete build; a build that was
    // left is stored unfitted above.
    trap.step([&] { ApplyVerticalFit(set); });
    // Left in the fit: the four faces stay, as far as the fit has moved them.
    StoreFaces(set);
    if (trap.left()) return;
    elevation::EmptyPlanModel();
    for (int k = 1; k <= 10; ++k) DrawingParams(1, k) = 0;
    // Must follow the loop, which would otherwise clear entry 2 again.
    DrawingParams(1, 2) = static_cast<int16_t>(plan.module);
    DrawingKind = 9;
}

void TenkNew() {
    platform::Beep();
    platform::SetPointer(platform::Pointer::Hourglass);
    // Puts the normal pointer back on every early return below.
    struct Restore {
        bool on = true;
        ~Restore() {
            if (on) platform::SetPointer(platform::Pointer::Default);
        }
    } restore;
    base::Trap trap;
    if (!trap.step([] {
            if (Hooks().PlanReDsp) Hooks().PlanReDsp();
        }) &&
        trap.left())
        return;
    std::optional<RoomPickResult> picked;
    // If the step fails without the trap being left, picked is still empty and the next test ends
    // the run.
    if (!trap.step([&] { picked = PickRoom(CurrentFloor, CursorPos.x, CursorPos.y); }) && trap.left()) return;
    if (!picked) return;  // no room there: the pick stays for the next click
    const TenkPlan plan = PlanOf(*picked);
    trap.step([] {
        CloseConfirmed = 1;
        Unload("FormSakuz");
        CloseConfirmed = 1;
        Unload("FormTenk");
        ShowPreview();
        if (MDIHForm* main = MainForm()) main->SetReadout(5, QString());
    });
    if (trap.left()) return;
    FormRnew* form = PreviewWindow();
    auto preview = [form](int face, float x1, float y1, float x2, float y2) {
        if (!form) return;
        // Faces count from 1 and Picture1 from 0, so face 1 draws on Picture1[0].
        form->Picture1[face - 1]->canvas().Line(x1, y1, x2, y2, 0);
        form->Picture1[face - 1]->update();
    };
    TenkSaku(plan, preview);
    // The pointer is reset before the question is shown, so the guard is switched off to keep it
    // from resetting the pointer again on return, after the editor or idle state has taken over.
    restore.on = false;
    platform::SetPointer(platform::Pointer::Default);
    const bool edit = platform::MsgBox(QStringLiteral("修正作業へ移りますか？"), platform::MsgButtons::YesNo,
                                       platform::MsgIcon::None, 1,
                                       QStringLiteral("展開図新規作成")) == platform::MsgResult::Yes;
    CloseConfirmed = 1;
    Unload("FormRnew");
    if (edit) {
        // Set here as well because TenkSaku returns before setting it when its trap is left.
        DrawingKind = 9;
        RituEdit();
    } else {
        DrawingKind = 0;
        BackToIdle();
    }
}

void RegisterInteriorElevation() {
    Generators().roomPick = true;
    SetInputProc(InputProc::TenkNew, [] { TenkNew(); });
}

}  // namespace design::interior_elevation
