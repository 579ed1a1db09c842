#pragma once
// Placement, fitted view, opening view and zoom of the plan window, and the
// zoom-box arithmetic that the picture window shares.
//
// nearest(v) rounds half to even, quot(a, b) truncates toward zero, and the
// grid function g(v, origin, k) = origin + 48 * quot(nearest(v - origin + k), 48)
// snaps to the 48-unit grid anchored at the canvas's top-left corner.
#include "shared/view/zoom_box.h"

namespace design {

class FormSakuz;

// The zoom-box arithmetic lives in shared/view/zoom_box.h.
using shared::CanvasBox;
using shared::ComputeZoomBox;
using shared::FittedCanvasHeightTw;
using shared::FittedCanvasWidthTw;
using shared::GridSnap;
using shared::Multiple48;
using shared::OpeningView;
using shared::ZoomResult;
using shared::ZoomWindowKind;

// The drawing limits of the plan window by EditMode (section detail 21 has
// its own), and those of the picture window.
CanvasBox PlanFittedView(int editMode);
CanvasBox PlanZoomLimits(int editMode);
inline constexpr CanvasBox PictureLimits{-328, -129, 968, 735};

// Places and shows the plan window (loading it when needed) with the opening
// view. The caller redraws.
void SakuzOpen();
// The same on a given window; without a main window its size stays.
void SakuzOpen(FormSakuz& form);
// Opening view: the canvas twice the fitted size, centred, ZoomScale 2.
void ScaleSet(FormSakuz& form);
// Fitted view, ZoomScale 0. Does not redraw.
void ZoomFit(FormSakuz& form);
// Zoom to the box from PickState point 1 to CursorPos, redraw, StepRestore.
void ZoomWin(FormSakuz& form);

// The loaded plan window, or nullptr.
FormSakuz* SakuzWindow();

}  // namespace design
