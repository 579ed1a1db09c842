#pragma once
// The canvas-click dispatcher and the pick-state helpers of the zoom tool.
//
// A drawing window completes a pick (PickState, CursorPos) and calls
// ClickDisp(), which hands it to the input procedure of the current EditMode.
// Each input subsystem registers its procedure once at start with
// SetInputProc(); a procedure that is not registered (and has no entry in the
// shell's hooks) is simply not called.
#include <cstdint>
#include <functional>
#include <optional>

namespace design {

// The input procedures that ClickDisp calls, by EditMode:
//   0 HeimInput, 1 HeyaInput, 2 TateguSet, 3 KigoInput, 4 YaneInput,
//   5 RituClick, 6 RituClick (DrawingKind 9) or TenkNew (otherwise),
//   7 GaiPers, 8 TyoDsp, 9 NaiPers, 10 PersClick, 11 SikiClick, 12 HaiClick,
//   20 and 21 DetClick; every other mode nothing.
enum class InputProc {
    HeimInput,
    HeyaInput,
    TateguSet,
    KigoInput,
    YaneInput,
    RituClick,
    TenkNew,
    GaiPers,
    TyoDsp,
    NaiPers,
    PersClick,
    SikiClick,
    HaiClick,
    DetClick,
};
inline constexpr int InputProcCount = 14;

// Registers (or, with an empty function, removes) an input procedure.
void SetInputProc(InputProc which, std::function<void()> proc);
// Removes every registered input procedure (tests).
void ClearInputProcs();

// The procedure that a click in this mode goes to; none for idle, output and
// unknown modes.
std::optional<InputProc> ClickTarget(int editMode, int drawingKind);

// Calls the input procedure of the current EditMode and returns when it
// returns. No trap of its own: each input procedure reports its own failures.
void ClickDisp();

// Copies PickStateSaved back into PickState: sub-command, pick style, pick
// step and the points 1..20 (entry 0 of the lists is left as it is).
void StepRestore();

// What a zoom button does before the zoom tool starts: saves sub-command,
// pick style, pick step and points 1..20 of PickState into PickStateSaved,
// then sets sub-command 88 (zoom tool) and pick style 2 (box).
void PickStateSaveForZoom();

// Sub-command of the zoom tool.
inline constexpr int16_t ZoomSubCommand = 88;

// The zoom tool is waiting for its box: restores the interrupted pick. The
// palettes' tool choosers and the drawing windows' buttons call this first.
void StepRestoreIfZooming();

}  // namespace design
