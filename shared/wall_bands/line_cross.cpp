/*
 * Finds where two lines, extended without end, meet by solving their equations with determinants,
 * and falls back to comparing end points when the determinant is 0.
 */
#include "shared/wall_bands/line_cross.h"

#include "base/numbers.h"

#include <cstdlib>

namespace shared::wall_bands {

void LineCross(const CrossLine& a, const CrossLine& b, int16_t t, Cross& r) {
    r.state = 0;
    const long long dya = base::I16(static_cast<long long>(a.y2) - a.y1);
    const long long dxa = base::I16(static_cast<long long>(a.x2) - a.x1);
    const long long dyb = base::I16(static_cast<long long>(b.y2) - b.y1);
    const long long dxb = base::I16(static_cast<long long>(b.x2) - b.x1);
    // Each line is dy * x - dx * y = c. The diagonals of a 10 by 10 square give det -200 and nx =
    // ny = -1000, so (5, 5).
    const long long ca = dya * a.x1 - dxa * a.y1;
    const long long cb = dyb * b.x1 - dxb * b.y1;
    const long long det = dxa * dyb - dya * dxb;
    const long long nx = dxa * cb - dxb * ca;
    const long long ny = dya * cb - dyb * ca;
    if (det != 0) {
        r.cx = static_cast<double>(nx) / static_cast<double>(det);
        r.cy = static_cast<double>(ny) / static_cast<double>(det);
        return;
    }
    // Level, upright, coinciding or zero-length lines make a numerator 0 and go on to the end
    // points; slanted parallels that lie apart stop here, whatever t is.
    if (nx != 0 && ny != 0) {
        r.state = 2;
        return;
    }
    r.state = 1;
    const auto near = [t](int16_t px, int16_t py, int16_t qx, int16_t qy) {
        return std::abs(base::I16(static_cast<long long>(px) - qx)) <= t &&
               std::abs(base::I16(static_cast<long long>(py) - qy)) <= t;
    };
    const auto take = [&r](int16_t x, int16_t y) {
        r.cx = x;
        r.cy = y;
        r.state = 0;
    };
    // The first match wins, and the point taken is a's end, not b's.
    if (near(a.x1, a.y1, b.x1, b.y1)) take(a.x1, a.y1);
    else if (near(a.x1, a.y1, b.x2, b.y2)) take(a.x1, a.y1);
    else if (near(a.x2, a.y2, b.x1, b.y1)) take(a.x2, a.y2);
    else if (near(a.x2, a.y2, b.x2, b.y2)) take(a.x2, a.y2);
}

}  // namespace shared::wall_bands
