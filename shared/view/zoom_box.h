#pragma once
// The zoom-box arithmetic of the drawing windows of the design and the
// structural program: the fitted canvas size, the 48-unit grid snap and the
// box that a zoom window shows for two picked corners.
//
// nearest(v) rounds half to even, quot(a, b) truncates toward zero, and the
// grid function g(v, origin, k) = origin + 48 * quot(nearest(v - origin + k), 48)
// snaps to the 48-unit grid anchored at the canvas's scale origin.
namespace shared {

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

// The whole drawing area of the plan and structural windows.
inline constexpr CanvasBox OpeningView{-976, -489, 1616, 1335};

// The view a picture export draws on a canvas of newWidth x newHeight twips:
// what the window showed of the canvas (placed at oldLeft, oldTop, oldWidth x
// oldHeight twips, scale from (SL, ST) over SW x SH), its corner snapped to
// the grid of OpeningView and its size in proportion to the new canvas.
CanvasBox PictureExportView(double oldLeft, double oldTop, double oldWidth, double oldHeight, double SL, double ST,
                            double SW, double SH, double newWidth, double newHeight);

// Plan: the design program's plan window (a narrow box is made square first);
// Picture: its picture window (the right edge snaps like the left);
// Structural: the structural drawing window (no squaring; a box taller than
// wide widens one cell to the left and is snapped outward in Y).
enum class ZoomWindowKind { Plan, Picture, Structural };
struct ZoomResult {
    CanvasBox box;
    bool atLimits = false;  // the box reached the limits: view state 1
};
// The box that a zoom shows for the corners p and c picked on a canvas whose
// coordinate system starts at (left, top), canvas width / height = ratio.
ZoomResult ComputeZoomBox(ZoomWindowKind kind, float px, float py, float cx, float cy, double left,
                          double top, double ratio, const CanvasBox& limits);

}  // namespace shared
