#include "cg3d/builders/segments.h"

#include "cg3d/builders/bay_window.h"

#include "cg3d/shell/plan_load.h"

#include "cg3d/scene/scene_build.h"
#include "shared/geometry/box_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

namespace {

// An element that opens a wall drawn through it: an opening, the waist wall
// of a bay window, whose group builds what stands above and below it, or a
// bay-window fitting that no group collects, built as an opening of its kind.
bool OpensWall(const CgModel& m, int floor, int index) {
    const int code = m.PlanElementTable(5, floor, index), kind = code % 100;
    if (code == 318) return true;
    if (code == 0 || !(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11)) return false;
    return (code / 100) % 10 != 3 || LoneBayFitting(m, floor, index);
}

// How far (plan units) an opening's end may lie off a wall's line and still
// lie on it: a canvas unit.
constexpr double OnLineTolerance = 10;

// The openings lying on the walls of one floor: per wall element its open
// stretches (as parts 0..1 of the wall from end 1), and the opening ends
// where a wall now stops (canvas units, y negated, as keys).
struct WallOpeningIndex {
    uint64_t epoch = 0;
    const CgModel* model = nullptr;
    int count = 0;
    struct Open {
        double lo, hi;
        std::vector<int> openings;
    };
    std::unordered_map<int, std::vector<Open>> stretches;
    std::unordered_set<uint64_t> cuts;
};
std::array<WallOpeningIndex, MaxFloors + 1> WallOpeningIndexes;

void MakeWallOpeningIndex(WallOpeningIndex& x, const CgModel& m, int floor, int n) {
    x.stretches.clear();
    x.cuts.clear();
    const auto& t = m.PlanElementTable;
    std::vector<shared::geometry::BoxGrid::Box> boxes;
    for (int e = 1; e <= n - 1; ++e) {
        const int code = t(5, floor, e);
        if (code % 100 != 1 || (code / 100) % 10 == 3) continue;
        const double x1 = t(1, floor, e), y1 = t(2, floor, e), x2 = t(3, floor, e), y2 = t(4, floor, e);
        boxes.push_back({std::min(x1, x2) - OnLineTolerance, std::min(y1, y2) - OnLineTolerance,
                         std::max(x1, x2) + OnLineTolerance, std::max(y1, y2) + OnLineTolerance, e});
    }
    if (boxes.empty()) return;
    const shared::geometry::BoxGrid walls = shared::geometry::BoxGrid::Over(boxes);
    // A stretch with the opening ends that bound it.
    struct Stretch {
        double lo, hi;
        uint64_t loEnd, hiEnd;
        std::vector<int> openings;
        bool operator<(const Stretch& o) const { return lo < o.lo || (lo == o.lo && hi < o.hi); }
    };
    std::unordered_map<int, std::vector<Stretch>> found;
    std::vector<int> near;
    for (int o = 1; o <= n - 1; ++o) {
        if (!OpensWall(m, floor, o)) continue;
        const double px = t(1, floor, o), py = t(2, floor, o), qx = t(3, floor, o), qy = t(4, floor, o);
        if (px == qx && py == qy) continue;
        const uint64_t pEnd = PointKey(float(px) / 10.0f, -(float(py) / 10.0f));
        const uint64_t qEnd = PointKey(float(qx) / 10.0f, -(float(qy) / 10.0f));
        walls.Meeting(px, py, qx, qy, near);
        for (const int e : near) {
            const double ax = t(1, floor, e), ay = t(2, floor, e), bx = t(3, floor, e), by = t(4, floor, e);
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            if (len2 == 0) continue;
            const double len = std::sqrt(len2);
            // Both ends of the opening on the wall's line.
            if (std::fabs(dx * (py - ay) - dy * (px - ax)) / len > OnLineTolerance ||
                std::fabs(dx * (qy - ay) - dy * (qx - ax)) / len > OnLineTolerance)
                continue;
            const double tp = ((px - ax) * dx + (py - ay) * dy) / len2, tq = ((qx - ax) * dx + (qy - ay) * dy) / len2;
            const bool pFirst = tp <= tq;
            const double lo = std::max(0.0, std::min(tp, tq)), hi = std::min(1.0, std::max(tp, tq));
            if ((hi - lo) * len < 1) continue;  // they share no stretch
            found[e].push_back({lo, hi, pFirst ? pEnd : qEnd, pFirst ? qEnd : pEnd, {o}});
        }
    }
    for (auto& [e, list] : found) {
        std::sort(list.begin(), list.end());
        std::vector<Stretch> joined;
        for (const Stretch& s : list) {
            if (!joined.empty() && s.lo <= joined.back().hi) {
                if (s.hi > joined.back().hi) joined.back().hi = s.hi, joined.back().hiEnd = s.hiEnd;
                joined.back().openings.push_back(s.openings.front());
            } else {
                joined.push_back(s);
            }
        }
        // Where a joined stretch ends inside the wall, the wall now stops: at
        // the end of the opening that bounds it there.
        const double ax = t(1, floor, e), ay = t(2, floor, e), bx = t(3, floor, e), by = t(4, floor, e);
        const double margin = 0.5 / std::hypot(bx - ax, by - ay);
        auto& out = x.stretches[e];
        for (const Stretch& s : joined) {
            out.push_back({s.lo, s.hi, s.openings});
            if (s.lo > margin) x.cuts.insert(s.loEnd);
            if (s.hi < 1 - margin) x.cuts.insert(s.hiEnd);
        }
    }
}

// The floor's index: made once in a lookup scope, made afresh outside one.
const WallOpeningIndex& WallOpeningIndexOf(const CgModel& m, int floor, WallOpeningIndex& scratch) {
    const int n = m.planNext[size_t(floor)];
    if (LookupEpoch() != 0) {
        WallOpeningIndex& x = WallOpeningIndexes[size_t(floor)];
        if (x.epoch != LookupEpoch() || x.model != &m || x.count != n) {
            x.epoch = LookupEpoch();
            x.model = &m;
            x.count = n;
            MakeWallOpeningIndex(x, m, floor, n);
        }
        return x;
    }
    MakeWallOpeningIndex(scratch, m, floor, n);
    return scratch;
}

}  // namespace

std::vector<WallGap> WallOpenings(const CgModel& m, int floor, int index) {
    std::vector<WallGap> out;
    if (floor < 1 || floor > MaxFloors) return out;
    WallOpeningIndex scratch;
    const WallOpeningIndex& x = WallOpeningIndexOf(m, floor, scratch);
    const auto it = x.stretches.find(index);
    if (it == x.stretches.end()) return out;
    const auto& t = m.PlanElementTable;
    const double ax = t(1, floor, index), ay = t(2, floor, index), bx = t(3, floor, index), by = t(4, floor, index);
    // A point of the wall's line: along a plan axis the wall's own coordinate
    // across it stays exact.
    const auto at = [&](double u, double& px, double& py) {
        px = ax == bx ? ax : ax + u * (bx - ax);
        py = ay == by ? ay : ay + u * (by - ay);
    };
    for (const auto& s : it->second) {
        WallGap g;
        at(s.lo, g.x1, g.y1);
        at(s.hi, g.x2, g.y2);
        g.openings = s.openings;
        out.push_back(g);
    }
    return out;
}

bool WallCutAt(const CgModel& m, int floor, float x, float y) {
    if (floor < 1 || floor > MaxFloors || std::isnan(x) || std::isnan(y)) return false;
    WallOpeningIndex scratch;
    return WallOpeningIndexOf(m, floor, scratch).cuts.count(PointKey(x, y)) > 0;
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
    const bool j1 = WallEndAt(m, floor, k1x, k1y, false) || WallCutAt(m, floor, k1x, k1y);
    const bool j2 = WallEndAt(m, floor, k2x, k2y, false) || WallCutAt(m, floor, k2x, k2y);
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
