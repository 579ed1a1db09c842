#include "cg3d/builders/segments.h"

#include "cg3d/shell/plan_load.h"

#include "cg3d/scene/scene_build.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace cg3d {

namespace {

bool IsWall(int code, bool notLattice) { return code % 100 == 1 && !(notLattice && code / 100 == 3); }

// A plan point as a key: equal points (0 and -0 alike) give equal keys.
uint64_t PointKey(float x, float y) {
    x = x == 0 ? 0.0f : x;
    y = y == 0 ? 0.0f : y;
    uint32_t a = 0, b = 0;
    std::memcpy(&a, &x, 4);
    std::memcpy(&b, &y, 4);
    return uint64_t(a) << 32 | b;
}

// The wall ends of each floor, made once in a lookup scope: [0] of every
// wall, [1] of the walls that are not lattice walls.
struct WallEnds {
    uint64_t epoch = 0;
    const CgModel* model = nullptr;
    int count = 0;
    std::array<std::unordered_set<uint64_t>, 2> ends;
};
std::array<WallEnds, MaxFloors + 1> WallEndIndexes;

}  // namespace

bool WallEndAt(const CgModel& m, int floor, float x, float y, bool notLattice) {
    const int n = m.planNext[size_t(floor)];
    const auto end = [&](int e, int which) {
        const int k = which == 0 ? 1 : 3;
        return std::array<float, 2>{m.PlanElementTable(k, floor, e) / 10.0f, -m.PlanElementTable(k + 1, floor, e) / 10.0f};
    };
    if (LookupEpoch() != 0 && floor >= 1 && floor <= MaxFloors) {
        WallEnds& w = WallEndIndexes[size_t(floor)];
        if (w.epoch != LookupEpoch() || w.model != &m || w.count != n) {
            w.epoch = LookupEpoch();
            w.model = &m;
            w.count = n;
            for (auto& set : w.ends) set.clear();
            for (int e = 1; e <= n - 1; ++e)
                for (int kind = 0; kind < 2; ++kind) {
                    if (!IsWall(m.PlanElementTable(5, floor, e), kind == 1)) continue;
                    for (int which = 0; which < 2; ++which) {
                        const auto p = end(e, which);
                        if (!std::isnan(p[0]) && !std::isnan(p[1])) w.ends[size_t(kind)].insert(PointKey(p[0], p[1]));
                    }
                }
        }
        return !std::isnan(x) && !std::isnan(y) && w.ends[notLattice ? 1 : 0].count(PointKey(x, y)) > 0;
    }
    for (int e = 1; e <= n - 1; ++e) {
        if (!IsWall(m.PlanElementTable(5, floor, e), notLattice)) continue;
        const auto a = end(e, 0), b = end(e, 1);
        if ((x == a[0] && y == a[1]) || (x == b[0] && y == b[1])) return true;
    }
    return false;
}

void LineShrink(const CgModel& m, int floor, float& x1, float& y1, float& x2, float& y2, float distance) {
    if (x1 == x2 && y1 == y2) return;
    const float k1x = x1, k1y = y1, k2x = x2, k2y = y2;
    const auto toward = [](float& a, float& b, float d) {
        if (a < b) {
            a += d;
            b -= d;
        } else {
            a -= d;
            b += d;
        }
    };
    if (x1 == x2) {
        toward(y1, y2, distance);
    } else if (y1 == y2) {
        toward(x1, x2, distance);
    } else {
        const float dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
        const float L = std::sqrt(dx * dx + dy * dy);
        toward(x1, x2, distance * dx / L);
        toward(y1, y2, distance * dy / L);
    }
    const bool j1 = WallEndAt(m, floor, k1x, k1y, false), j2 = WallEndAt(m, floor, k2x, k2y, false);
    if (!j1) {
        x1 = k1x;
        y1 = k1y;
    }
    if (!j2) {
        x2 = k2x;
        y2 = k2y;
    }
}

void Hpxy(float x1, float y1, float x2, float y2, float& xb1, float& yb1, float& xb2, float& yb2) {
    const auto inward = [](float a, float b, float& ab, float& bb) {
        if (a >= b) {
            ab = a - 6;
            bb = b + 6;
        } else {
            ab = a + 6;
            bb = b - 6;
        }
    };
    if (x1 == x2) {
        xb1 = xb2 = x1;
        inward(y1, y2, yb1, yb2);
    } else if (y1 == y2) {
        yb1 = yb2 = y1;
        inward(x1, x2, xb1, xb2);
    } else {
        inward(x1, x2, xb1, xb2);
        inward(y1, y2, yb1, yb2);
    }
}

}  // namespace cg3d
