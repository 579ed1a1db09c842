/*
 * Turns positions and sizes into views that sit on a 48-unit grid, with no state kept between
 * calls. The snaps round through Nearest and then divide as integers, so they truncate toward
 * zero. ComputeZoomBox orders the corners, snaps them, enlarges the box to the canvas ratio, moves
 * it onto the grid and last brings it within the limits.
 */
#include "shared/view/zoom_box.h"

#include <cmath>
#include <utility>

namespace shared {

namespace {
long long Nearest(double v) { return static_cast<long long>(std::nearbyint(v)); }
}  // namespace

int Multiple48(double twips) { return static_cast<int>(48 * (Nearest(twips) / 48)); }

int FittedCanvasWidthTw(int windowWidthTw) { return Multiple48(windowWidthTw - 300); }

int FittedCanvasHeightTw(int windowWidthTw) { return Multiple48((windowWidthTw - 300) * 0.7); }

CanvasBox PictureExportView(double oldLeft, double oldTop, double oldWidth, double oldHeight, double SL, double ST,
                            double SW, double SH, double newWidth, double newHeight) {
    const double sw = SW * newWidth / oldWidth, sh = SH * newHeight / oldHeight;
    // A negative oldLeft means the left part of the canvas is out of sight, so that part is added
    // in scale units: oldLeft -100, oldWidth 1000, SW 2592 and SL -976 give -716.8, which snaps to
    // -736.
    double x0 = oldLeft < 0 ? SL + std::fabs(oldLeft * SW / oldWidth) : SL;
    x0 = 48.0 * static_cast<double>(Nearest(x0 + 976) / 48) - 976;
    double y0 = oldTop < 0 ? ST + std::fabs(oldTop * SH / oldHeight) : ST;
    y0 = 48.0 * static_cast<double>(Nearest(y0 + 489) / 48) - 489;
    return {x0, y0, x0 + sw, y0 + sh};
}

// k sets the rounding: an offset of 100 from origin goes to 48 with -49, to 96 with -2 and to 144
// with 47. An offset of 96 stays with 47 but goes on to 144 with 49.
double GridSnap(double v, double origin, double k) {
    return origin + 48.0 * static_cast<double>(Nearest(v - origin + k) / 48);
}

ZoomResult ComputeZoomBox(ZoomWindowKind kind, float px, float py, float cx, float cy, double left,
                          double top, double ratio, const CanvasBox& limits) {
    // Upper-left corner first.
    if (px > cx) std::swap(px, cx);
    if (py > cy) std::swap(py, cy);
    double x1, y1, x2, y2;
    if (kind == ZoomWindowKind::Structural) {
        const float dx = cx - px, dy = cy - py;
        if (dx < dy) {
            x1 = GridSnap(px, left, -49);
            y1 = GridSnap(py, top, -2);
            x2 = GridSnap(cx, left, 47);
            y2 = GridSnap(cy, top, 49);
        } else {
            x1 = GridSnap(px, left, -2);
            y1 = GridSnap(py, top, 47);
            x2 = GridSnap(cx, left, 49);
            y2 = GridSnap(cy, top, 47);
        }
    } else {
        // Narrower than tall: square.
        if (cx - px < cy - py) cx = px + (cy - py);
        x1 = GridSnap(px, left, -2);
        y1 = GridSnap(py, top, 47);
        x2 = GridSnap(cx, left, kind == ZoomWindowKind::Plan ? 49 : -2);
        y2 = GridSnap(cy, top, 47);
    }
    // Enlarge, keeping the canvas proportions.
    if (y2 - y1 > x2 - x1) {
        if (kind != ZoomWindowKind::Structural && y2 - y1 < 48) y2 += 48;
        const double h = y2 - y1;
        y1 -= h / 2;
        y2 += h / 2;
        x1 -= h / 2;
        x2 = x1 + (y2 - y1) * ratio;
    } else {
        // At least three cells wide, then doubled: 144 becomes 288, and a ratio of 1.5 makes the
        // height 192.
        if (x2 - x1 < 144) x2 = x1 + 144;
        const double w = x2 - x1;
        x1 -= w / 2;
        x2 += w / 2;
        y1 -= w / 2;
        y2 = y1 + (x2 - x1) / ratio;
    }
    // Top-left corner up to the grid.
    const double dx = GridSnap(x1, left, 47) - x1;
    x1 += dx;
    x2 += dx;
    const double dy = GridSnap(y1, top, 47) - y1;
    y1 += dy;
    y2 += dy;
    ZoomResult r;
    const double L = limits.left, T = limits.top, R = limits.right, B = limits.bottom;
    // Past this test the box is smaller than the limits both ways, so a shift that brings one edge
    // in cannot push the opposite one out.
    if (x2 - x1 >= R - L || y2 - y1 >= B - T) {
        r.box = limits;
        r.atLimits = true;
        return r;
    }
    if (x1 < L) {
        x2 += L - x1;
        x1 = L;
    } else if (x2 > R) {
        x1 -= x2 - R;
        x2 = R;
    }
    if (y1 < T) {
        y2 += T - y1;
        y1 = T;
    } else if (y2 > B) {
        y1 -= y2 - B;
        y2 = B;
    }
    r.box = {x1, y1, x2, y2};
    return r;
}

}  // namespace shared
