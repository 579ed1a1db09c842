#pragma once
// Placement, fitted view, opening view and zoom of the plan window, and the
// zoom-box arithmetic that the picture window shares.
//
// nearest(v) rounds half to even, quot(a, b) truncates toward zero, and the
// grid function g(v, origin, k) = origin + 48 * quot(nearest(v - origin + k), 48)
// snaps to the 48-unit grid anchored at the canvas's top-left corner.
namespace design {

class FormSakuz;

struct CanvasBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CanvasBox&) const = default;
};

// 48 * quot(nearest(twips), 48).
int Multiple48(double twips);
// Canvas size of the fitted view from the window width F (twips): width
// from F - 300, height from 0.7 of it.
int FittedCanvasWidthTw(int windowWidthTw);
int FittedCanvasHeightTw(int windowWidthTw);
double GridSnap(double v, double origin, double k);

// The drawing limits of the plan window by EditMode (section detail 21 has
// its own), and those of the picture window.
CanvasBox PlanFittedView(int editMode);
CanvasBox PlanZoomLimits(int editMode);
inline constexpr CanvasBox OpeningView{-976, -489, 1616, 1335};
inline constexpr CanvasBox PictureLimits{-328, -129, 968, 735};

enum class ZoomWindowKind { Plan, Picture };
struct ZoomResult {
    CanvasBox box;
    bool atLimits = false;  // the box reached the limits: view state 1
};
// The box that a zoom shows for the corners p and c picked on a canvas whose
// coordinate system starts at (left, top), canvas width / height = ratio.
ZoomResult ComputeZoomBox(ZoomWindowKind kind, float px, float py, float cx, float cy, double left,
                          double top, double ratio, const CanvasBox& limits);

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
