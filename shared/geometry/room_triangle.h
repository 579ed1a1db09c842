#pragma once
// The point test of a triangular room, shared by the programs that tell the
// rooms beside a wall from the room table: the ray from the third corner C
// through the point X must meet the edge A-B, and X must not lie beyond that
// meeting point I (bounds inclusive; X at C is outside, as is a ray parallel
// to A-B). Each caller keeps its own precision, T = double or float.
//
// I is a rounded result that lies on A-B only up to the rounding: against an
// edge along a plan axis, I's fixed coordinate comes out a little off the
// edge's, and an exact comparison would turn a point well inside away (a wall
// between two triangular rooms judged an outer wall). The bounds are
// therefore widened by a few hundred units of the rounding at the size of the
// coordinates: far below a plan unit in double, a fraction of one in float.

#include <algorithm>
#include <cmath>
#include <limits>

namespace shared::geometry {

template <typename T>
bool InRoomTriangle(T px, T py, T ax, T ay, T bx, T by, T cx, T cy) {
    if (cx == px && cy == py) return false;
    const T a1 = by - ay, b1 = ax - bx, c1 = a1 * ax + b1 * ay;
    const T a2 = cy - py, b2 = px - cx, c2 = a2 * px + b2 * py;
    const T det = a1 * b2 - b1 * a2;
    if (det == 0) return false;
    const T ix = (b2 * c1 - b1 * c2) / det, iy = (a1 * c2 - a2 * c1) / det;
    const T scale = std::max({T(1), std::abs(px), std::abs(py), std::abs(ax), std::abs(ay), std::abs(bx),
                              std::abs(by), std::abs(cx), std::abs(cy)});
    const T tol = T(512) * std::numeric_limits<T>::epsilon() * scale;
    const auto between = [tol](T v, T a, T b) { return v >= std::min(a, b) - tol && v <= std::max(a, b) + tol; };
    return between(px, cx, ix) && between(py, cy, iy) && between(ix, ax, bx) && between(iy, ay, by);
}

}  // namespace shared::geometry
