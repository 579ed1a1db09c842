// Wall junctions as the outside views see them. See wall_junctions.h.
#include "shared/plan_draw/wall_junctions.h"

#include <cmath>

namespace shared {

namespace {

constexpr double kNear = 42, kOut = 80;

struct Dir {
    double x = 0, y = 0;
};

bool IsWall(const PlanFieldFn& field, int e) { return field(5, e) % 1000 == 1; }

// Whether the walls of `near` on the line through (x, y) along the unit
// direction u reach the point and cover the line beyond it both ways.
bool RunsOn(double x, double y, Dir u, const std::vector<int>& near, const PlanFieldFn& field) {
    bool before = false, after = false;
    for (const int v : near) {
        if (before && after) break;
        if (!IsWall(field, v)) continue;
        const double px = field(1, v), py = field(2, v), qx = field(3, v), qy = field(4, v);
        const double dx = qx - px, dy = qy - py, len = std::hypot(dx, dy);
        if (len < 1 || std::abs(dx * u.y - dy * u.x) / len >= 0.01) continue;
        if (std::abs((px - x) * u.y - (py - y) * u.x) >= kNear || std::abs((qx - x) * u.y - (qy - y) * u.x) >= kNear) continue;
        const double t1 = (px - x) * u.x + (py - y) * u.y, t2 = (qx - x) * u.x + (qy - y) * u.y;
        const double lo = std::min(t1, t2), hi = std::max(t1, t2);
        if (lo > kNear || hi < -kNear) continue;
        before = before || lo < -kNear;
        after = after || hi > kNear;
    }
    return before && after;
}

// The first case of EndInsideOuterWall: the element from (x, y) along e
// meets an outer wall running on through (x, y) from inside.
bool MeetsFromInside(double x, double y, Dir e, const std::vector<int>& near, const PlanFieldFn& field,
                     const std::function<bool(double, double)>& indoor) {
    for (const int w : near) {
        if (!IsWall(field, w)) continue;
        const double ax = field(1, w), ay = field(2, w), bx = field(3, w), by = field(4, w);
        Dir u{bx - ax, by - ay};
        const double ulen = std::hypot(u.x, u.y);
        if (ulen < 1) continue;
        u.x /= ulen, u.y /= ulen;
        // Not of the element's direction, and through the end.
        if (std::abs(u.x * e.y - u.y * e.x) < 0.1) continue;
        if (std::abs((x - ax) * u.y - (y - ay) * u.x) >= kNear) continue;
        if (!RunsOn(x, y, u, near, field)) continue;
        // The side of the line away from the element.
        Dir n{-u.y, u.x};
        if (n.x * e.x + n.y * e.y > 0) n.x = -n.x, n.y = -n.y;
        const double cx = x + n.x * kOut, cy = y + n.y * kOut;
        if (!indoor(cx - u.x * kOut, cy - u.y * kOut) && !indoor(cx + u.x * kOut, cy + u.y * kOut)) return true;
    }
    return false;
}

}  // namespace

bool EndInsideOuterWall(double x, double y, double tx, double ty, const std::vector<int>& near, const PlanFieldFn& field,
                        const std::function<bool(double x, double y)>& indoor) {
    const double elen = std::hypot(tx - x, ty - y);
    if (elen < 1) return false;
    const Dir e{(tx - x) / elen, (ty - y) / elen};
    if (MeetsFromInside(x, y, e, near, field, indoor)) return true;
    // A piece of an outer wall running on through the end: hidden when every
    // element of another direction ending there meets it from inside.
    if (!RunsOn(x, y, e, near, field)) return false;
    int meeting = 0;
    for (const int j : near) {
        // Walls and openings, and a bay window's waist wall.
        const int code = field(5, j), kind = code % 100;
        if (code % 1000 < 300 ? !(kind == 1 || kind == 2 || (kind >= 4 && kind <= 7) || kind == 11) : kind != 18) continue;
        const double px = field(1, j), py = field(2, j), qx = field(3, j), qy = field(4, j);
        const bool atP = std::abs(px - x) < kNear && std::abs(py - y) < kNear;
        const bool atQ = std::abs(qx - x) < kNear && std::abs(qy - y) < kNear;
        if (atP == atQ) continue;
        const double fx = atP ? qx : px, fy = atP ? qy : py, len = std::hypot(fx - x, fy - y);
        if (len < 1) continue;
        const Dir d{(fx - x) / len, (fy - y) / len};
        if (std::abs(d.x * e.y - d.y * e.x) < 0.1) continue;
        if (!MeetsFromInside(x, y, d, near, field, indoor)) return false;
        ++meeting;
    }
    return meeting > 0;
}

}  // namespace shared
