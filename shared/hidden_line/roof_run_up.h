#pragma once
// Roofs run up against a wall: a roof surface whose highest point lies at a
// plan point rises from one side up to it and stops there (a lean-to along
// the wall of the storey above, its high edge ending at that storey's
// corner). It does not cap a wall that goes on up past it, and where the wall
// under its end goes on flush with the wall above, a corner of the wall above
// stands on it.
#include "shared/hidden_line/hidden_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace shared::hidden_line {

struct RoofOverPoint {
    double z = 0;       // the surface's height over the point (larger lower)
    bool runUp = false; // its highest point lies there, and it is not flat
};

// The surfaces of polygons first .. last over the plan point (h, d) by the
// outline test of the lowest-surface lookup (slack 10), those within
// `within` of `level` (all when within is 0); hits counts every surface over
// the point, those beyond the reach too.
inline std::vector<RoofOverPoint> RoofsOverPoint(const Scene& s, int first, int last, double h, double d, double level,
                                                 double within, int& hits) {
    std::vector<RoofOverPoint> out;
    hits = 0;
    for (int p = std::max(first, 1); p <= last && p < s.polyNext; ++p) {
        LookupPolicy lp;
        lp.referenceZ = level;
        lp.lowestWithin = within;
        lp.firstPoly = lp.lastPoly = p;
        lp.lowestSurface = true;
        lp.outlineSlack = 10;
        const LookupResult r = HeightLookup(s, lp, h, d, 0, 0, -30000, -30000, false);
        if (r.hits1 == 0) continue;
        hits += r.hits1;
        if (r.z1 == -30000) continue;  // beyond the reach
        const Polygon& q = s.polys[size_t(p)];
        double highest = r.z1, lowest = r.z1;
        const int n = std::min<int>(q.count, Polygon::kVertexSlots - 1);
        for (int k = 1; k <= n; ++k) {
            highest = std::min<double>(highest, q.v[size_t(k)][2]);
            lowest = std::max<double>(lowest, q.v[size_t(k)][2]);
        }
        // A flat roof is as high everywhere: it runs up to no point.
        out.push_back({r.z1, q.c != 0 && r.z1 - highest <= 5 && lowest - highest > 30});
    }
    return out;
}

// The lowest of the surfaces (largest z) left when those run up to the point
// are taken out where another of them lies higher by more than 30: the roof
// that caps a wall's top there. `none` when there is no surface.
inline double CappingRoof(const std::vector<RoofOverPoint>& roofs, double none) {
    if (roofs.empty()) return none;
    double top = roofs.front().z;
    for (const RoofOverPoint& r : roofs) top = std::min(top, r.z);
    double z = top;
    for (const RoofOverPoint& r : roofs)
        if (!r.runUp || r.z - top <= 30) z = std::max(z, r.z);
    return z;
}

// The highest (smallest z) of the surfaces run up to the point that lie
// below `above` and above `below`, each by more than 30; `none` when there
// is none.
inline double RunUpRoofBetween(const std::vector<RoofOverPoint>& roofs, double above, double below, double none) {
    double z = none;
    for (const RoofOverPoint& r : roofs)
        if (r.runUp && r.z > above + 30 && r.z < below - 30 && (z == none || r.z < z)) z = r.z;
    return z;
}

// Whether the plan segments (x1, y1, x2, y2) run on through the point on
// both sides, by more than `tol` each way: one segment through it, or
// pieces of one straight line meeting at it (a wall split where another
// meets it), each within `tol` of the point. The wall under a corner of the
// storey above so goes on past the corner, flush with one of its walls.
inline bool LineRunsOnThrough(double px, double py, const std::vector<std::array<double, 4>>& segs, double tol) {
    for (const auto& u : segs) {
        const double ux = u[2] - u[0], uy = u[3] - u[1], ul = std::hypot(ux, uy);
        if (ul == 0) continue;
        double lo = 0, hi = 0;
        for (const auto& v : segs) {
            const double vx = v[2] - v[0], vy = v[3] - v[1], vl = std::hypot(vx, vy);
            if (vl == 0 || std::abs(ux * vy - uy * vx) / (ul * vl) > 0.01) continue;
            if (std::abs((px - v[0]) * vy - (py - v[1]) * vx) / vl > tol) continue;
            const double a = ((v[0] - px) * ux + (v[1] - py) * uy) / ul, b = ((v[2] - px) * ux + (v[3] - py) * uy) / ul;
            if (std::min(a, b) > tol || std::max(a, b) < -tol) continue;  // not at the point
            lo = std::min(lo, std::min(a, b));
            hi = std::max(hi, std::max(a, b));
        }
        if (lo < -tol && hi > tol) return true;
    }
    return false;
}

}  // namespace shared::hidden_line
