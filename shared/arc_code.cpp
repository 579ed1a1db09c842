/*
 * Finds where an arc starts and ends in whole coordinates: each angle is folded into the first
 * quadrant, and the signs are put back after rounding.
 */
#include "shared/arc_code.h"

#include "base/numbers.h"

#include <cmath>
#include <utility>

namespace shared {

namespace {

constexpr double kHalfPi = 3.14159 / 2.0;

// Offset of one end from the centre, by quadrant, as the editors compute it.
void EndOffset(double r, double angle, int& dx, int& dy) {
    int q = 1;
    // Angle 2.0 with r = 100: one step leaves 0.4292 and q = 2, mirrored to 1.1416, so dx = -42
    // and dy = -91.
    while (angle > kHalfPi) {
        angle -= kHalfPi;
        ++q;
    }
    if (q == 2 || q == 4) angle = kHalfPi - angle;
    dx = base::CInt(r * std::cos(angle));
    dy = base::CInt(r * std::sin(angle));
    if (q == 2 || q == 3) dx = -dx;
    if (q == 1 || q == 2) dy = -dy;
}

}  // namespace

bool IsArcKind(int kind) { return kind >= 1000 && kind % 10 == 5; }

ArcEndPoints ArcEnds(double cx, double cy, double r, double a1, double a2) {
    int dx = 0, dy = 0;
    EndOffset(r, a1, dx, dy);
    ArcEndPoints p;
    p.x1 = base::CInt(cx + dx);
    p.y1 = base::CInt(cy + dy);
    EndOffset(r, a2, dx, dy);
    p.x2 = base::CInt(cx + dx);
    p.y2 = base::CInt(cy + dy);
    // After the swap point 1 may belong to a2.
    if (p.x1 > p.x2 || (p.x1 == p.x2 && p.y1 > p.y2)) {
        std::swap(p.x1, p.x2);
        std::swap(p.y1, p.y2);
    }
    return p;
}

ArcEndPoints ArcEndsOfElement(int f1, int f2, int f3, int f4, int kind) {
    return ArcEnds(f1, f2, f3, f4 / 1000.0, (kind - 1005) / 1000.0);
}

}  // namespace shared
