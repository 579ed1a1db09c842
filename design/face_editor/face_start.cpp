// The start of the elevations and interior elevations, the opening of the
// editor and the room pick's start.
#include "base/run_error.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"

namespace design {

// The one instance is built on the first call and handed out by reference, so what a caller stores
// in it is still there when RituStart tests it.
FaceGenerators& Generators() {
    static FaceGenerators g;
    return g;
}

namespace {

void SakuzOpenHook() {
    if (Hooks().SakuzOpen) Hooks().SakuzOpen();
}

// Each step runs through the trap and the first failure ends the sequence, so the pick state is
// not reset and the plan not redrawn when the palette fails to open.
void StartRoomPick(base::Trap& trap) {
    if (!trap.step([] { SakuzOpenHook(); })) return;
    if (!trap.step([] { ShowEditorPalette(QStringLiteral("FormTenk")); })) return;
    if (!trap.step([] {
            PickState.subCommand = 0;
            PickState.pickStyle = 0;
            PickState.pickStep = 0;
            CrossHairShown = 0;
            CurrentFloor = 1;
        }))
        return;
    if (!trap.step([] {
            if (Hooks().PlanReDsp) Hooks().PlanReDsp();
        }))
        return;
    trap.step([] {
        if (MDIHForm* main = MainForm()) main->SetReadout(5, FloorLabel(1, FloorAreaTable(1), false));
    });
}

}  // namespace

void RituStart() {
    base::Trap trap;
    // DrawingKind goes into ZumenLoad as 2 and is read again afterwards, so the value it holds
    // after the load picks the branch: 3 edits at once, others go to the generators.
    if (EditMode == 5) {
        if (!trap.step([] {
                DrawingKind = 2;
                ZumenLoad();
            }))
            return;
        if (DrawingKind == 3) {
            RituEdit();
            return;
        }
        const FaceGenerators& g = Generators();
        // Both generators must be set before either runs, so RituNew is not started without its
        // follow-up.
        if (!g.RituNew || !g.RituSaku) return BackToIdle();
        if (!trap.step([&] { g.RituNew(); })) return;
        // DrawingKind is read only after RituNew has run, so a change made there counts.
        if (DrawingKind == 1) trap.step([&] { g.RituSaku(); });
        return;
    }
    if (!trap.step([] {
            DrawingKind = 3;
            ZumenLoad();
        }))
        return;
    if (DrawingKind == 9) {
        RituEdit();
        return;
    }
    if (!Generators().roomPick) return BackToIdle();
    StartRoomPick(trap);
}

void RituEdit() {
    base::Trap trap;
    if (!trap.step([] { SakuzOpenHook(); })) return;
    if (!trap.step([] { ShowEditorPalette(QStringLiteral("FormRitu")); })) return;
    if (!trap.step([] {
            PickState.subCommand = 0;
            PickState.pickStyle = 1;
            PickState.pickStep = 0;
            CrossHairShown = 0;
        }))
        return;
    // The redraw follows the reset, so it runs with no tool step pending.
    if (!trap.step([] { MenReDsp(); })) return;
    trap.step([] {
        if (MDIHForm* main = MainForm())
            main->SetReadout(5, EditMode == 5 ? FaceLabel(CurrentFloor) : InteriorFaceLabel(CurrentFloor));
    });
}

}  // namespace design
