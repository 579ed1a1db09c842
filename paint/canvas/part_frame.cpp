/*
 * Turns a mouse drag on a placement frame into a new frame and finally into a pixel size. The
 * functions keep no state: the grip number found at the press selects the case in each later drag
 * step, which edits the caller's frame in place. The outlines and the pixel size are then read
 * from that frame.
 */
#include "paint/canvas/part_frame.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

bool Near(float px, float py, float x, float y) {
    return px - 100 < x && x < px + 100 && py - 100 < y && y < py + 100;
}

int WholeAtLeastOne(double v) {
    if (!std::isfinite(v)) return 1;
    const double r = std::nearbyint(std::clamp(v, -1e9, 1e9));  // half to even
    return std::max(1, int(r));
}

}  // namespace

int PartGripAt(const PartFrame& f, float x, float y, int* pointer) {
    const float l = f.left, t = f.top, r = f.left + f.width, b = f.top + f.height;
    const float mx = (l + r) / 2, my = (t + b) / 2;
    struct Point {
        float x, y;
        int pointer;
    };
    const Point points[8] = {{l, t, 8}, {r, b, 8}, {r, t, 6}, {l, b, 6},
                             {mx, t, 7}, {mx, b, 7}, {l, my, 9}, {r, my, 9}};
    int grip = 10, shape = 2;
    // Zones overlap on small frames, so order decides: at the centre of a 150 x 150 frame every
    // point is near, and grip 1 wins.
    for (int i = 0; i < 8; ++i)
        if (Near(points[i].x, points[i].y, x, y)) {
            grip = i + 1;
            shape = points[i].pointer;
            break;
        }
    if (grip == 10 && l + 100 < x && x < r - 100 && t + 100 < y && y < b - 100) {
        grip = 9;
        shape = 5;
    }
    if (pointer) *pointer = shape;
    return grip;
}

bool PartDragStep(PartFrame& f, int grip, float dx, float dy) {
    const float r = f.width != 0 ? f.height / f.width : 0.0f;
    const float oldH = f.height;
    switch (grip) {
        case 1:
        case 4:
            // Both tests run before any write, so a refused step leaves the frame whole. The
            // negated form also refuses NaN.
            if (!(f.width - dx > 0 && f.height - r * dx > 0)) return false;
            f.left += dx;
            f.width -= dx;
            f.height = r * f.width;
            // Moving the top by the height lost keeps the bottom edge still: 400 x 200 with dx 100
            // becomes 300 x 150 and the top drops 50. Grip 4 keeps its top instead.
            if (grip == 1) f.top += oldH - f.height;
            return true;
        case 2:
        case 3:
            if (!(f.width + dx > 0 && f.height + r * dx > 0)) return false;
            f.width += dx;
            f.height = r * f.width;
            if (grip == 3) f.top += oldH - f.height;
            return true;
        case 5:
            if (!(f.height - dy > 0)) return false;
            f.top += dy;
            f.height -= dy;
            return true;
        case 6:
            if (!(f.height + dy > 0)) return false;
            f.height += dy;
            return true;
        case 7:
            if (!(f.width - dx > 0)) return false;
            f.left += dx;
            f.width -= dx;
            return true;
        case 8:
            if (!(f.width + dx > 0)) return false;
            f.width += dx;
            return true;
        default:
            return false;
    }
}

// The order differs from the grip numbers: element 2 is bottom-left, while grip 2 is bottom-right.
std::array<QRectF, 9> PartFrameOutlines(const PartFrame& f) {
    const float l = f.left, t = f.top, w = f.width, h = f.height;
    return {QRectF(l + 10, t + 10, w - 10, h - 10),
            QRectF(l, t, 100, 100),
            QRectF(l, t + h - 100, 100, 100),
            QRectF(l + w - 100, t, 100, 100),
            QRectF(l + w - 100, t + h - 100, 100, 100),
            QRectF(l + w / 2 - 50, t, 100, 100),
            QRectF(l + w / 2 - 50, t + h - 100, 100, 100),
            QRectF(l, t + h / 2 - 50, 100, 100),
            QRectF(l + w - 100, t + h / 2 - 50, 100, 100)};
}

QSize PartPixelSize(const PartFrame& f, double zx, double zy, double t) {
    // A width of 1500 twips at zoom 2 and 15 twips per pixel gives 50. A zoom or scale not above
    // zero gives 1 instead of dividing.
    const double w = (zx > 0 && t > 0) ? f.width / zx / t : 1.0;
    const double h = (zy > 0 && t > 0) ? f.height / zy / t : 1.0;
    return QSize(WholeAtLeastOne(w), WholeAtLeastOne(h));
}

}  // namespace paint
