#include "design/perspective/pers_insen.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/geometry/box_grid.h"
#include "shared/geometry/upper_storey.h"
#include "shared/geometry/post_top.h"
#include "shared/hidden_line/hidden_line.h"
#include "shared/hidden_line/roof_run_up.h"
#include "shared/hidden_line/wall_under_roof.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace design::pers {

namespace hl = shared::hidden_line;

static_assert(FaceSlots <= hl::kPerspectiveFaces, "the hidden-line scene takes every face of the model");

static_assert(FaceVertexSlots + 1 <= hl::Polygon::kVertexSlots, "a face and its closing copy fit the kernel's slots");

namespace {

using B = base::Bounds;

// How far from a storey's top a roof surface may lie and still cap its walls
// (one module in model units).
constexpr double RoofReach = 960;
// How far a sloping column top may seem to cross a roof through the model's
// whole units (about six millimetres).
constexpr double ColumnSlack = 3;

const hl::Policy& Exterior() {
    static const hl::Policy p = hl::ExteriorPolicy();
    return p;
}

int Setting(const base::Table<int16_t, 1>& s, int k) { return s.InBounds(k) ? s(k) : 0; }

// Faces 1 .. faceCount - 1 of m.facePoly / m.faceInfo into a scene.
void LoadFaces(const WorkModel& m, hl::Scene& s, int faceCount) {
    const int last = std::min(faceCount - 1, FaceSlots);
    for (int f = 1; f <= last; ++f) {
        std::vector<std::array<int16_t, 3>> verts;
        const int n = std::clamp<int>(m.faceInfo(1, f), 0, FaceVertexSlots);
        for (int v = 1; v <= n; ++v) verts.push_back({m.facePoly(1, f, v), m.facePoly(2, f, v), m.facePoly(3, f, v)});
        s.AppendPolygon(verts, 0);
        s.polys[f].count = m.faceInfo(1, f);
    }
}

// The scene's planes, extents, closing copies and counts back into the tables
// for the faces that had vertices (the others keep their old planes), and the
// sentinel plane in the empty slots up to 200.
void StoreFaces(WorkModel& m, const hl::Scene& s, int faceCount) {
    const int last = std::min(faceCount - 1, FaceSlots);
    for (int f = 1; f <= last; ++f) {
        const int n = std::clamp<int>(m.faceInfo(1, f), 0, FaceVertexSlots);
        if (n == 0) continue;
        const hl::Polygon& p = s.polys[f];
        for (int k = 1; k <= 3; ++k) m.facePoly(k, f, n + 1) = p.v[n + 1][k - 1];
        m.faceInfo(1, f) = p.count;
        const int16_t ext[6] = {p.minH, p.maxH, p.minD, p.maxD, p.minZ, p.maxZ};
        for (int k = 0; k < 6; ++k) m.faceInfo(5 + k, f) = ext[k];
        m.facePlane(1, f) = static_cast<float>(p.a);
        m.facePlane(2, f) = static_cast<float>(p.b);
        m.facePlane(3, f) = static_cast<float>(p.c);
        m.facePlane(4, f) = static_cast<float>(p.d);
    }
    for (int f = std::max(faceCount, 1); f <= 200 && f <= FaceSlots; ++f) m.facePlane(4, f) = -30000.0f;
}

// The roof faces of the lookup as a scene (planes and extents from the tables).
hl::Scene& RoofScene(const WorkModel& m, hl::Scene& s) {
    const int last = std::min(m.roofFaceNext - 1, FaceSlots);
    for (int f = 1; f <= last; ++f) {
        hl::Polygon& p = s.polys[f];
        const int n = std::clamp<int>(m.faceInfo(1, f), 0, FaceVertexSlots);
        p.count = static_cast<int16_t>(n);
        p.number = static_cast<int16_t>(f);
        for (int v = 1; v <= n + 1 && v <= hl::Polygon::kVertexSlots; ++v)
            for (int k = 0; k < 3; ++k) p.v[v][k] = m.facePoly(k + 1, f, v);
        p.minH = m.faceInfo(5, f), p.maxH = m.faceInfo(6, f);
        p.minD = m.faceInfo(7, f), p.maxD = m.faceInfo(8, f);
        p.minZ = m.faceInfo(9, f), p.maxZ = m.faceInfo(10, f);
        p.a = m.facePlane(1, f), p.b = m.facePlane(2, f), p.c = m.facePlane(3, f), p.d = m.facePlane(4, f);
    }
    s.polyNext = last + 1;
    return s;
}

}  // namespace

void GaiProjectionTables(WorkModel& m) {
    m.proj.ReDim(std::array<B, 2>{B{1, 7}, B{1, EdgeSlots}});
    m.facePoly.ReDim(std::array<B, 3>{B{1, 3}, B{1, FaceSlots}, B{1, FaceVertexSlots + 1}});
    m.faceInfo.ReDim(std::array<B, 2>{B{1, 10}, B{1, FaceSlots}});
    m.crossList.ReDim(std::array<B, 2>{B{1, 2}, B{1, 25}});
    m.facePlane.ReDim(std::array<B, 2>{B{1, 4}, B{1, FaceSlots}});
    for (int f = 1; f < m.roofFaceNext && f <= FaceSlots; ++f) {
        for (int v = 1; v <= m.faceVertices(f) && v <= FaceVertexSlots; ++v)
            for (int k = 1; k <= 3; ++k) m.facePoly(k, f, v) = m.faces(k, f, v);
        m.faceInfo(1, f) = m.faceVertices(f);
    }
    m.projected = true;
}

void GaiFaceSet(WorkModel& m, int faceCount) {
    hl::Policy pol = Exterior();
    pol.lineCapacity = 1;
    hl::Scene s(pol);
    LoadFaces(m, s, faceCount);
    for (int f = 1; f <= std::min(faceCount - 1, FaceSlots); ++f)
        if (s.polys[f].count != 0) hl::PolyPlaneSet(s, f);
    StoreFaces(m, s, faceCount);
}

namespace {

// The roof faces as a scene for the height lookups, made once for a run of
// lookups over a model whose roof faces stay as they are.
// The faces are filed by their plan extent, so that a lookup at a point
// tries only the faces whose extent holds it (the lookup's own first test:
// the answer is that of trying every face in order), and a wall line only
// the faces whose outline can cross it.
struct RoofFaces {
    hl::Policy pol;  // the scene keeps a reference to it
    hl::Scene s;
    shared::geometry::BoxGrid extents, outlines;
    explicit RoofFaces(const WorkModel& m, bool everyFace = false) : pol(MakePolicy()), s(pol), every_(everyFace) {
        RoofScene(m, s);
        std::vector<shared::geometry::BoxGrid::Box> e, o;
        for (int p = 1; p < s.polyNext && p <= s.policy.polyCapacity; ++p) {
            const hl::Polygon& q = s.polys[size_t(p)];
            e.push_back({double(q.minH), double(q.minD), double(q.maxH), double(q.maxD), p});
            const int n = std::min<int>(q.count, hl::Polygon::kVertexSlots - 1);
            if (n < 1) continue;
            double x0 = q.v[1][0], x1 = x0, y0 = q.v[1][1], y1 = y0;
            for (int k = 2; k <= n; ++k) {
                x0 = std::min<double>(x0, q.v[size_t(k)][0]), x1 = std::max<double>(x1, q.v[size_t(k)][0]);
                y0 = std::min<double>(y0, q.v[size_t(k)][1]), y1 = std::max<double>(y1, q.v[size_t(k)][1]);
            }
            o.push_back({x0, y0, x1, y1, p});
        }
        extents = shared::geometry::BoxGrid::Over(e);
        outlines = shared::geometry::BoxGrid::Over(o);
    }
    static hl::Policy MakePolicy() {
        hl::Policy p = Exterior();
        p.lineCapacity = 1;
        return p;
    }
    // The faces whose extent holds the plan point, ascending (each counted
    // as a row tried).
    const std::vector<int>& At(double h, double d) const {
        if (every_) return Every();
        extents.Holding(h, d, found_);
        ModelRowsTried += static_cast<long long>(found_.size());
        return found_;
    }
    // The faces whose outline's box meets the plan segment's, ascending.
    const std::vector<int>& Along(double x1, double y1, double x2, double y2) const {
        if (every_) return Every();
        outlines.Meeting(x1, y1, x2, y2, found_);
        ModelRowsTried += static_cast<long long>(found_.size());
        return found_;
    }
    // hl::HeightLookup over every face for the first point, tried on the
    // faces filed at it (start z, hits added to z and hits).
    void Lookup(const hl::LookupPolicy& lp, double h, double d, double vertical, double& z, int& hits) const {
        hl::LookupPolicy one = lp;
        one.verticalZ1 = vertical;
        for (const int p : At(h, d)) {
            if (p < lp.firstPoly || p > lp.lastPoly) continue;
            one.firstPoly = one.lastPoly = p;
            const hl::LookupResult r = hl::HeightLookup(s, one, h, d, 0, 0, z, 0, false);
            z = r.z1;
            hits += r.hits1;
        }
    }
    // hl::RoofsOverPoint over every face, tried on the faces filed at the point.
    std::vector<hl::RoofOverPoint> Over(double h, double d, double level, double within, int& hits) const {
        std::vector<hl::RoofOverPoint> out;
        hits = 0;
        for (const int p : At(h, d)) {
            int n = 0;
            for (const hl::RoofOverPoint& r : hl::RoofsOverPoint(s, p, p, h, d, level, within, n)) out.push_back(r);
            hits += n;
        }
        return out;
    }
    // hl::WallRoofOver over every face, as Over.
    double WallRoofOver(double h, double d, const hl::WallStorey& storey, double none) const {
        int hits = 0;
        return hl::WallRoofOver(Over(h, d, storey.top, 0, hits), storey, none);
    }

private:
    // Every face, in order (everyFace).
    const std::vector<int>& Every() const {
        found_.clear();
        for (int p = 1; p < s.polyNext && p <= s.policy.polyCapacity; ++p) found_.push_back(p);
        ModelRowsTried += static_cast<long long>(found_.size());
        return found_;
    }
    bool every_ = false;
    mutable std::vector<int> found_;
};

// within > 0: only the surfaces within that of the level compete for the
// lowest.
FaceHit FaceHitIn(const RoofFaces& roof, int mode, int x1, int y1, int x2, int y2, double vertical1, double vertical2,
                  double level = 0, double within = 0);

// The roof over a wall's top at (x, y), as FaceHitIn (mode 1) with the
// surfaces within `within` of the storey's top `level`; but a roof that
// rises only up to the point (its highest there: a lower roof run up against
// the wall, such as a lean-to along an upper storey) does not count where
// another of them lies higher: the wall goes on up past it to that one.
FaceHit WallTopHit(const RoofFaces& roof, int x, int y, double level, double within);

// below: the floor below's lines as this leaves them (none for floor 1).
void WallFloorIn(WorkModel& m, const RoofFaces& roof, std::vector<WallLine>& w, int floor,
                 const base::Table<int16_t, 1>& ps, int module, const std::vector<WallLine>& below = {});

// The wall lines of floor f as the table holds them (its empty next slot too).
std::vector<WallLine> FloorLines(const WorkModel& m, int f) {
    std::vector<WallLine> w;
    const int count = m.wallLineCount.InBounds(f) ? m.wallLineCount(f) : 1;
    for (int r = 1; r <= count && r <= WallLineSlots; ++r) {
        WallLine l;
        l.x1 = m.wallLines(1, f, r), l.y1 = m.wallLines(2, f, r);
        l.x2 = m.wallLines(3, f, r), l.y2 = m.wallLines(4, f, r);
        l.kind = m.wallLines(5, f, r);
        w.push_back(l);
    }
    return w;
}

// The lowest top (largest z) of the lines of `below` that carry the end
// (x, y) of a wall running on to (ox, oy): lines along the wall, within 30 of
// it, under that end and under more than 30 of the wall from there; `none`
// when there is none.
double FootOn(const std::vector<WallLine>& below, double x, double y, double ox, double oy, double none) {
    double foot = none;
    const double dx = ox - x, dy = oy - y, dl = std::hypot(dx, dy);
    if (dl == 0) return foot;
    for (const WallLine& u : below) {
        if (u.kind == 0) continue;
        const double ux = u.x2 - u.x1, uy = u.y2 - u.y1, len = std::hypot(ux, uy);
        if (len == 0 || std::abs(ux * dy - uy * dx) / (len * dl) > 0.001) continue;
        if (std::abs((x - u.x1) * uy - (y - u.y1) * ux) / len > 30) continue;
        // Along u, in model units: the end and the wall's other end.
        const double s1 = ((x - u.x1) * ux + (y - u.y1) * uy) / len;
        const double s2 = ((ox - u.x1) * ux + (oy - u.y1) * uy) / len;
        if (s1 < -30 || s1 > len + 30) continue;
        const double from = std::max(std::min(s1, s2), 0.0), to = std::min(std::max(s1, s2), len);
        if (to - from <= 30) continue;
        const double t = std::clamp(s1 / len, 0.0, 1.0);
        foot = std::max(foot, u.top1 + (u.top2 - u.top1) * t);
    }
    return foot;
}

// The top of the lines of `below` under the plan point (x, y) (within 30 of
// a line, its ends included), the lowest where several meet there; `none`
// when there is none.
double FootAt(const std::vector<WallLine>& below, double x, double y, double none) {
    double foot = none;
    for (const WallLine& u : below) {
        if (u.kind == 0) continue;
        const double ux = u.x2 - u.x1, uy = u.y2 - u.y1, len = std::hypot(ux, uy);
        if (len == 0 || std::abs((x - u.x1) * uy - (y - u.y1) * ux) / len > 30) continue;
        const double s = ((x - u.x1) * ux + (y - u.y1) * uy) / len;
        if (s < -30 || s > len + 30) continue;
        const double t = std::clamp(s / len, 0.0, 1.0);
        foot = std::max(foot, u.top1 + (u.top2 - u.top1) * t);
    }
    return foot;
}

}  // namespace

FaceHit GaiFaceHit(const WorkModel& m, int mode, int x1, int y1, int x2, int y2, double vertical1,
                   double vertical2) {
    const RoofFaces roof(m);
    return FaceHitIn(roof, mode, x1, y1, x2, y2, vertical1, vertical2);
}

void GaiWallFloor(WorkModel& m, std::vector<WallLine>& w, int floor, const base::Table<int16_t, 1>& ps, int module) {
    const RoofFaces roof(m);
    WallFloorIn(m, roof, w, floor, ps, module);
}

namespace {

FaceHit FaceHitIn(const RoofFaces& roof, int mode, int x1, int y1, int x2, int y2, double vertical1, double vertical2,
                  double level, double within) {
    hl::LookupPolicy lp;
    lp.referenceZ = level;
    lp.lowestWithin = within;
    lp.firstPoly = 1;
    lp.lastPoly = std::min(roof.s.polyNext - 1, roof.s.policy.polyCapacity);
    lp.lowestSurface = true;
    lp.outlineSlack = 10;
    double z1 = -1000, z2 = -1000;
    FaceHit h;
    roof.Lookup(lp, x1, y1, vertical1, z1, h.hits1);
    h.z1 = z1;
    if (mode == 2) {
        roof.Lookup(lp, x2, y2, vertical2, z2, h.hits2);
        h.z2 = z2;
    }
    return h;
}

FaceHit WallTopHit(const RoofFaces& roof, int x, int y, double level, double within) {
    FaceHit h;
    const auto roofs = roof.Over(x, y, level, within, h.hits1);
    h.z1 = hl::CappingRoof(roofs, h.z1);
    return h;
}

// Whether a wall of `below` (walls and the openings in them) runs on
// through the plan point, in one piece or in pieces meeting there: under a
// corner of the storey above, it goes on flush with one of that corner's
// walls.
bool RunsThrough(const std::vector<WallLine>& below, double x, double y) {
    std::vector<std::array<double, 4>> segs;
    for (const WallLine& u : below) {
        const int k = std::abs(u.kind) % 100;
        if (u.kind != 0 && (k == 1 || k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11))
            segs.push_back({double(u.x1), double(u.y1), double(u.x2), double(u.y2)});
    }
    return hl::LineRunsOnThrough(x, y, segs, 30);
}

// A lower roof under the plan point, below the storey's foot zb and within a
// module of it (a one-storey wing's roof run up to the upper storey): the
// foot of a wall standing there, 30 under its surface as the walls stand
// under their roofs; zb where there is none.
double RoofFoot(const RoofFaces& roof, double x, double y, double zb) {
    const FaceHit h = FaceHitIn(roof, 1, base::I16(x), base::I16(y), 0, 0, zb, 0, zb, RoofReach);
    if (h.hits1 == 0 || h.z1 <= zb || h.z1 - zb > RoofReach) return zb;
    return h.z1 + 30;
}

// The corners of a gable on the wall line l between its ends (tops z1 and
// z2): where the outline of a roof face crosses the wall's line between its
// ends and the roof over that point lies above the straight top from z1 to
// z2 by more than 30, the point 30 under the roof there, in order along the
// wall. A gable wall so reaches up under its roof instead of leaving the
// triangle over its eaves open, with whatever lies behind it seen through.
std::vector<std::array<int16_t, 3>> GableTops(const RoofFaces& roof, const WallLine& l, int z1, int z2) {
    std::vector<std::pair<double, std::array<int16_t, 3>>> found;
    const double wx = l.x2 - l.x1, wy = l.y2 - l.y1, wl = std::hypot(wx, wy);
    if (wl < 60) return {};
    // A side crossing the wall's line between its ends has its box meeting the wall's.
    const std::vector<int> near = roof.Along(l.x1, l.y1, l.x2, l.y2);
    for (const int p : near) {
        const hl::Polygon& q = roof.s.polys[size_t(p)];
        const int n = std::min<int>(q.count, hl::Polygon::kVertexSlots - 1);
        for (int k = 1; k <= n; ++k) {
            const auto& a = q.v[size_t(k)];
            const auto& b = q.v[size_t(k % n + 1)];
            const double ex = b[0] - a[0], ey = b[1] - a[1];
            const double den = wx * ey - wy * ex;
            if (std::abs(den) < 1e-9) continue;
            const double t = ((a[0] - l.x1) * ey - (a[1] - l.y1) * ex) / den;
            const double u = ((a[0] - l.x1) * wy - (a[1] - l.y1) * wx) / den;
            if (t * wl < 30 || (1 - t) * wl < 30 || u < 0 || u > 1) continue;
            const int16_t px = base::I16(l.x1 + wx * t), py = base::I16(l.y1 + wy * t);
            const FaceHit h = FaceHitIn(roof, 1, px, py, 0, 0, z1, 0);
            const double straight = z1 + (z2 - z1) * t;
            if (h.hits1 == 0 || h.z1 + 30 >= straight - 30) continue;
            found.push_back({t, {px, py, base::I16(h.z1 + 30)}});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::array<int16_t, 3>> out;
    for (const auto& [t, p] : found)
        if (out.empty() || std::abs(out.back()[0] - p[0]) + std::abs(out.back()[1] - p[1]) > 2) out.push_back(p);
    if (out.size() > FaceVertexSlots - 4) out.resize(FaceVertexSlots - 4);
    return out;
}

void WallFloorIn(WorkModel& m, const RoofFaces& roof, std::vector<WallLine>& w, int floor,
                 const base::Table<int16_t, 1>& ps, int module, const std::vector<WallLine>& below) {
    const double M = module > 0 ? module : 1820;
    const int16_t topSum = base::I16(static_cast<long long>(Setting(ps, floor + 1)) + Setting(ps, 1));
    const double zt = GroundZ - topSum / M * 960;
    // The rule of how far a wall of the storey rises under its roof: the
    // storey's top, and the storey's above where one stands.
    hl::WallStorey storey{zt, std::nullopt};
    if (floor < GaiFloorCount(ps))
        storey.nextTop = GroundZ - base::I16(static_cast<long long>(Setting(ps, floor + 2)) + Setting(ps, 1)) / M * 960;
    const double zb = floor == 1 ? GroundZ
                                 : GroundZ - base::I16(static_cast<long long>(Setting(ps, floor)) + Setting(ps, 1)) / M * 960;
    // The stretches of the walls that the storey above stands on (its walls
    // along them) are lines of their own, which keep the storey's top: a
    // roof of this storey found at them (an eave or a verge along the wall
    // under the upper storey) lies beside their top, not over it.
    std::vector<bool> carried(w.size(), false);
    if (floor < GaiFloorCount(ps)) {
        shared::geometry::UpperStorey upper;
        for (const WallLine& u : FloorLines(m, floor + 1))
            if (u.kind != 0 && (std::abs(u.kind) / 100) % 10 != 3) upper.AddWall(u.x1, u.y1, u.x2, u.y2);
        std::vector<WallLine> split;
        std::vector<bool> over;
        for (const WallLine& l : w) {
            const auto spans = l.kind == 0 || upper.empty() ? std::vector<std::pair<double, double>>{}
                                                            : upper.Over(l.x1, l.y1, l.x2, l.y2);
            if (spans.empty()) {
                split.push_back(l);
                over.push_back(false);
                continue;
            }
            const auto stretch = [&](double a, double b, bool carries) {
                if (b - a <= 1e-9) return;
                WallLine p = l;
                const auto at = [&](int16_t u, int16_t v, double t) { return base::I16(base::CInt(u + (v - u) * t)); };
                if (a > 0) p.x1 = at(l.x1, l.x2, a), p.y1 = at(l.y1, l.y2, a);
                if (b < 1) p.x2 = at(l.x1, l.x2, b), p.y2 = at(l.y1, l.y2, b);
                if (p.x1 == p.x2 && p.y1 == p.y2) return;
                split.push_back(p);
                over.push_back(carries);
            };
            shared::geometry::ForEachStretch(spans, stretch);
        }
        w = std::move(split);
        carried = std::move(over);
    }
    // Heights.
    for (size_t i = 0; i < w.size(); ++i) {
        WallLine& l = w[i];
        if (l.kind == 0) continue;
        if ((std::abs(l.kind) / 100) % 10 == 3 && std::abs(l.kind) % 100 != 18) {
            l.kind = 0;
            continue;
        }
        // Only the roofs near the storey's top: a lower roof whose outline
        // reaches the wall's end (a one-storey wing's against an upper
        // storey) would otherwise be taken as the lowest and, too far below,
        // leave the wall standing through its own roof.
        if (carried[i]) {
            l.top1 = l.top2 = base::I16(zt);
            continue;
        }
        FaceHit h = FaceHitIn(roof, 2, l.x1, l.y1, l.x2, l.y2, zt, zb, zt, RoofReach);
        auto top = [&](int hits, double r) {
            if (hits == 0 || std::abs(zt - r) > RoofReach) return base::I16(zt);
            return base::I16(r + 30);
        };
        l.top1 = top(h.hits1, h.z1);
        l.top2 = top(h.hits2, h.z2);
        // A wall (not a column's diagonal) rises to its own storey's roof
        // that caps it, however high (a lean-to's high side), not to a lower
        // roof run up against it nor to the storey above's roofs.
        const int kind = std::abs(l.kind) % 100;
        if (!(kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17))) {
            const auto wallTop = [&](int16_t x, int16_t y) {
                constexpr double none = -1e9;
                const double r = roof.WallRoofOver(x, y, storey, none);
                return r == none ? base::I16(zt) : base::I16(r + 30);
            };
            l.top1 = wallTop(l.x1, l.y1);
            l.top2 = wallTop(l.x2, l.y2);
        }
        // A column's diagonal (its corners) stands as the column's corner
        // lines do: each end under the roof over that corner (see
        // GaiWallPrep), a round column's at one height.
        const int k = std::abs(l.kind) % 100;
        if (k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17)) {
            const double cx = (l.x1 + l.x2) / 2.0, cy = (l.y1 + l.y2) / 2.0;
            // A post a wall ends on stands as the wall's line does, by the
            // roof over its centre.
            const bool wallEnd = std::any_of(w.begin(), w.end(), [&](const WallLine& u) {
                if (std::abs(u.kind) % 100 != 1 || (std::abs(u.kind) / 100) % 10 == 3) return false;
                return (std::abs(u.x1 - cx) <= 2 && std::abs(u.y1 - cy) <= 2) ||
                       (std::abs(u.x2 - cx) <= 2 && std::abs(u.y2 - cy) <= 2);
            });
            const double hx = wallEnd ? 0 : std::abs(l.x2 - l.x1) / 2.0, hy = wallEnd ? 0 : std::abs(l.y2 - l.y1) / 2.0;
            const auto probes = shared::geometry::PostProbes(cx, cy, hx, hy);
            const shared::geometry::RoofOverPoint over = [&](double x, double y) {
                const FaceHit c = FaceHitIn(roof, 1, base::I16(x), base::I16(y), 0, 0, zt, 0, zt, RoofReach);
                std::optional<double> r;
                if (c.hits1 > 0 && std::abs(zt - c.z1) <= RoofReach) r = GroundZ - (c.z1 + 30);
                return r;
            };
            std::array<double, 4> up;
            if (k == 15 || k == 17) up.fill(shared::geometry::PostTop(probes, GroundZ - zt, over));
            else up = shared::geometry::PostCornerTops(probes, GroundZ - zt, over, ColumnSlack);
            l.top1 = base::I16(GroundZ - up[size_t(shared::geometry::PostCornerAt(l.x1 - cx, l.y1 - cy))]);
            l.top2 = base::I16(GroundZ - up[size_t(shared::geometry::PostCornerAt(l.x2 - cx, l.y2 - cy))]);
        }
    }
    // Collinear pieces at one height joined.
    auto level = [](const WallLine& l) { return std::abs(l.top1 - l.top2) <= 30; };
    auto near = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 30 && std::abs(ay - by) < 30; };
    const int n = static_cast<int>(w.size());
    for (int i = 0; i < n; ++i) {
        WallLine& a = w[i];
        if (a.kind == 0 || !level(a)) continue;
        const bool vertical = a.x2 - a.x1 == 0;
        const double slope = vertical ? 0 : double(a.y2 - a.y1) / double(a.x2 - a.x1);
        for (int j = n - 1; j >= 0; --j) {
            if (j == i) continue;
            WallLine& b = w[j];
            if (b.kind == 0 || !level(b) || std::abs(a.top1 - b.top1) > 30) continue;
            if ((b.x1 == b.x2) != vertical) continue;
            int which = 0;
            if (near(a.x1, a.y1, b.x2, b.y2)) which = 1;
            else if (near(a.x1, a.y1, b.x1, b.y1)) which = 2;
            else if (near(a.x2, a.y2, b.x1, b.y1)) which = 3;
            else if (near(a.x2, a.y2, b.x2, b.y2)) which = 4;
            if (which == 0) continue;
            if (!vertical && double(b.y2 - b.y1) / double(b.x2 - b.x1) != slope) continue;
            // b's end away from the matched one.
            const bool far1 = which == 1 || which == 4;
            JoinCollinear(a.x1, a.y1, a.x2, a.y2, which <= 2, far1 ? b.x1 : b.x2, far1 ? b.y1 : b.y2, 30);
            b.kind = 0;
        }
    }
    // Faces.
    const int16_t bottom = base::I16(zb);
    for (const WallLine& l : w) {
        if (l.kind == 0) continue;
        int16_t z1 = l.top1, z2 = l.top2;
        if (z1 == 0 || z2 == 0) z1 = z2 = base::I16(zt);
        if (m.faceNext >= FaceSlots) {
            ++m.droppedFaces;
            continue;
        }
        const int f = m.faceNext;
        // An upper wall reaches down to the top of the wall it stands on
        // where a roof brought that one below the storey's foot (a lower
        // wing's roof run on under the upper storey): no gap between them.
        // Where no wall carries it, an upper wall reaches down to a lower
        // roof under its end: no gap between the storey's foot and that roof.
        auto foot = [&](double x, double y, double ox, double oy) {
            constexpr double none = -1e9;
            const double carrier = FootOn(below, x, y, ox, oy, none);
            double z = std::max(carrier, double(bottom));
            if (floor > 1 && carrier == none) z = RoofFoot(roof, x, y, bottom);
            return z - bottom > 30 ? base::I16(z) : bottom;
        };
        const int16_t b1 = foot(l.x1, l.y1, l.x2, l.y2), b2 = foot(l.x2, l.y2, l.x1, l.y1);
        std::vector<std::array<int16_t, 3>> v{{l.x1, l.y1, z1}};
        // A column's diagonal keeps the top its corners give it: no corner
        // under a roof edge crossing it.
        const int lk = std::abs(l.kind) % 100;
        if (!(lk == 3 || lk == 9 || lk == 10 || (lk >= 12 && lk <= 17)))
            for (const auto& p : GableTops(roof, l, z1, z2)) v.push_back(p);
        v.push_back({l.x2, l.y2, z2});
        v.push_back({l.x2, l.y2, b2});
        v.push_back({l.x1, l.y1, b1});
        for (size_t i = 0; i < v.size(); ++i)
            for (int k = 0; k < 3; ++k) m.faces(k + 1, f, int(i) + 1) = v[i][k];
        m.faceVertices(f) = static_cast<int16_t>(v.size());
        m.faceNext = f + 1;
    }
}

// Whether a wall-end edge of the storey above starts where edge e ends at
// the top.
// The wall-end edges (code 101) by the point they stand on; the fitting
// changes only their heights, so the index holds through it.
class WallEndEdges {
public:
    explicit WallEndEdges(const WorkModel& m) {
        for (int k = 1; k < m.edgeNext && k <= EdgeSlots; ++k)
            if (m.edges(7, k) % 1000 == 101) at_[Key(m.edges(1, k), m.edges(2, k))].push_back(k);
    }
    // The wall-end edges standing where edge e does.
    const std::vector<int>& At(const WorkModel& m, int e) const {
        static const std::vector<int> none;
        const auto it = at_.find(Key(m.edges(1, e), m.edges(2, e)));
        return it == at_.end() ? none : it->second;
    }

private:
    static uint32_t Key(int16_t x, int16_t y) { return uint32_t(uint16_t(x)) << 16 | uint16_t(y); }
    std::unordered_map<uint32_t, std::vector<int>> at_;
};

bool Continued(const WorkModel& m, const WallEndEdges& ends, int e) {
    for (const int k : ends.At(m, e))
        if (++ModelRowsTried, k != e && std::abs(m.edges(6, k) - m.edges(3, e)) <= 1 && m.edges(3, k) < m.edges(3, e))
            return true;
    return false;
}

}  // namespace

void GaiWallPrep(WorkModel& m, const base::Table<int16_t, 1>& ps, int module, bool everyFace) {
    // The wall faces go after the roof's: the roof faces' lookup stays the same.
    const RoofFaces roof(m, everyFace);
    // Each first projection starts the wall faces from the builder's count.
    if (m.builderFaceNext == 0) m.builderFaceNext = m.faceNext;
    for (int f = m.builderFaceNext; f < m.faceNext && f <= FaceSlots; ++f) m.faceVertices(f) = 0;
    m.faceNext = m.builderFaceNext;
    const int floors = GaiFloorCount(ps);
    // Each floor's wall lines with their tops, and the z of each floor's top.
    std::vector<std::vector<WallLine>> tops(floors + 1);
    std::vector<double> storeyTop(floors + 1, 0);
    const double M = module > 0 ? module : 1820;
    for (int f = 1; f <= floors; ++f) {
        std::vector<WallLine> w = FloorLines(m, f);
        WallFloorIn(m, roof, w, f, ps, module, f > 1 ? tops[f - 1] : std::vector<WallLine>{});
        tops[f] = std::move(w);
        storeyTop[f] = GroundZ - base::I16(static_cast<long long>(Setting(ps, f + 1)) + Setting(ps, 1)) / M * 960;
    }
    const WallEndEdges ends(m);
    // The wall-end edges of an upper storey reach down as its wall faces do:
    // to the top of the wall under them where a roof brought it below the
    // storey's foot, else to a lower roof under them; not where a corner line
    // of the storey below goes on from them.
    for (int e = 1; e < m.edgeNext && e <= EdgeSlots; ++e) {
        if (m.edges(7, e) % 1000 != 101) continue;
        const int bottom = m.edges(6, e);
        int f = 0;
        for (int g = 1; g < floors; ++g)
            if (std::abs(base::I16(storeyTop[g]) - bottom) <= 1) f = g + 1;
        if (f == 0) continue;
        bool carried = false;
        for (const int k : ends.At(m, e)) {
            carried = (++ModelRowsTried, k != e) && std::abs(m.edges(3, k) - bottom) <= 1 && m.edges(6, k) > bottom;
            if (carried) break;
        }
        if (carried) continue;
        const double x = m.edges(1, e), y = m.edges(2, e);
        // A lower roof run up to the corner above the storey's foot, with a
        // wall of the storey below running on through the corner under it
        // (a lean-to's high edge ending at the corner, over the wall that
        // goes on flush below it): the corner line stops on the roof.
        if (RunsThrough(tops[f - 1], x, y)) {
            int hits = 0;
            const auto roofs = roof.Over(x, y, bottom, 0, hits);
            const double up = hl::RunUpRoofBetween(roofs, m.edges(3, e), bottom, bottom);
            if (up < bottom) {
                m.edges(6, e) = base::I16(up);
                continue;
            }
        }
        double z = FootAt(tops[f - 1], x, y, bottom);
        if (z - bottom <= 30) z = RoofFoot(roof, x, y, bottom);
        if (z - bottom > 30) m.edges(6, e) = base::I16(z);
    }
    // The tops of the columns' corner lines before any edge is fitted.
    std::vector<int16_t> columnTop;
    for (const auto& c : m.columnCorners)
        columnTop.push_back(c.edge >= 1 && c.edge < m.edgeNext && c.edge <= EdgeSlots ? m.edges(3, c.edge) : 0);
    for (int e = 1; e < m.edgeNext && e <= EdgeSlots; ++e) {
        if (m.edges(7, e) % 1000 != 101) continue;
        const int z1 = m.edges(3, e);
        // A wall's corner line rises as its wall does, to its own storey's
        // roof over it (the storey whose top it starts from).
        int of = 0;
        for (int g = 1; g <= floors && of == 0; ++g)
            if (std::abs(base::I16(storeyTop[g]) - z1) <= 1) of = g;
        FaceHit h;
        if (of > 0) {
            hl::WallStorey storey{double(z1), std::nullopt};
            if (of < floors) storey.nextTop = storeyTop[of + 1];
            constexpr double none = -1e9;
            const double r = roof.WallRoofOver(m.edges(1, e), m.edges(2, e), storey, none);
            if (r == none) continue;
            h.z1 = r;
            h.hits1 = 1;
        } else {
            h = WallTopHit(roof, m.edges(1, e), m.edges(2, e), z1, RoofReach);
            if (h.hits1 == 0 || std::abs(h.z1 - z1) > RoofReach) continue;
        }
        // A corner line the storey above goes on with stays joined to it.
        if (h.z1 + 25 - z1 > 30 && Continued(m, ends, e)) continue;
        m.edges(3, e) = base::I16(h.z1 + 25);
    }
    // A column's corner lines stop under the roof over each corner (a post
    // in the middle of a sloping face meets it all round); a corner with no
    // roof over it (a post on an eave line or under an eave's corner) ends
    // under the roof over the rest of the column instead of rising through
    // it to the storey's top; the storey's top where none of them has a
    // roof. A round column stops at one height, under the lowest of them.
    const auto& cols = m.columnCorners;
    for (size_t i = 0; i < cols.size();) {
        size_t j = i;
        while (j < cols.size() && cols[j].x == cols[i].x && cols[j].y == cols[i].y) ++j;
        double hx = 0, hy = 0, storey = 0;
        bool any = false;
        for (size_t k = i; k < j; ++k) {
            const int e = cols[k].edge;
            if (e < 1 || e >= m.edgeNext || e > EdgeSlots) continue;
            // A post a wall ends on stands as the wall's line does, by the
            // roof over its centre.
            if (cols[k].wallEnd) continue;
            hx = std::max(hx, std::abs(double(m.edges(1, e)) - cols[k].x));
            hy = std::max(hy, std::abs(double(m.edges(2, e)) - cols[k].y));
        }
        for (size_t k = i; k < j; ++k) {
            const int e = cols[k].edge;
            if (e < 1 || e >= m.edgeNext || e > EdgeSlots) continue;
            storey = columnTop[k];
            any = true;
        }
        if (any) {
            const double zt = storey;
            const auto probes = shared::geometry::PostProbes(cols[i].x, cols[i].y, hx, hy);
            const shared::geometry::RoofOverPoint over = [&](double x, double y) {
                const FaceHit h = FaceHitIn(roof, 1, base::I16(x), base::I16(y), 0, 0, zt, 0, zt, RoofReach);
                std::optional<double> r;
                if (h.hits1 > 0 && std::abs(h.z1 - zt) <= RoofReach) r = GroundZ - (h.z1 + 25);
                return r;
            };
            std::array<double, 4> up;
            if (cols[i].round) up.fill(shared::geometry::PostTop(probes, GroundZ - zt, over));
            else up = shared::geometry::PostCornerTops(probes, GroundZ - zt, over, ColumnSlack);
            for (size_t k = i; k < j; ++k) {
                const int e = cols[k].edge;
                if (e < 1 || e >= m.edgeNext || e > EdgeSlots) continue;
                const int c = shared::geometry::PostCornerAt(m.edges(1, e) - cols[i].x, m.edges(2, e) - cols[i].y);
                const int16_t z = base::I16(GroundZ - up[size_t(c)]);
                // A corner line the storey above goes on with stays joined to it.
                if (z - columnTop[k] > 30 && Continued(m, ends, e)) continue;
                m.edges(3, e) = z;
            }
        }
        i = j;
    }
}

ProjectedPoint GaiFaceVertex(const PersView& v, int x, int y, int z) {
    const double zUp = GroundZ - double(z);
    const double u = x * v.c - y * v.s;
    double yr = x * v.s + y * v.c + v.ty;
    const double xr = u + v.tx;
    if (std::abs(yr - v.eyr) < 1) yr = v.eyr + 1;  // at the eye's depth: one unit in front
    const double t = (v.P - v.eyr) / (yr - v.eyr);
    ProjectedPoint p;
    p.x = base::I16((xr - v.exr) * t + v.exr + v.shiftX);
    p.depth = base::I16(yr * std::fabs(t) + v.ty);
    p.z = base::I16(static_cast<long long>(base::I16((zUp - v.ez) * t + v.ez)) + v.offset);
    return p;
}

void GaiInsen(WorkModel& m, const ViewSliders& sliders, bool hideTiles, platform::Canvas* canvas, base::Trap* trap,
              std::string* dump) {
    GaiProj(m, sliders, nullptr, true);
    if (canvas) {
        canvas->Cls();
        canvas->SetDrawMode(platform::draw_mode::CopyPen);
        canvas->SetDrawStyle(0);
    }
    const PersView v = GaiView(sliders, m.centreX, m.centreY, m.extent);
    const int faceCount = std::min(m.faceNext, FaceSlots);
    // The faces projected; a face with a vertex whose projection leaves the
    // 16-bit range takes no part, and is counted.
    m.unprojectedFaces = 0;
    for (int f = 1; f <= faceCount && f <= FaceSlots; ++f) {
        const int n = f < m.faceNext ? std::clamp<int>(m.faceVertices(f), 0, FaceVertexSlots) : 0;
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            try {
                const ProjectedPoint p = GaiFaceVertex(v, m.faces(1, f, k), m.faces(2, f, k), m.faces(3, f, k));
                m.facePoly(1, f, k) = p.x;
                m.facePoly(2, f, k) = p.depth;
                m.facePoly(3, f, k) = p.z;
            } catch (const base::RunError&) {
                ok = false;
            }
        }
        m.faceInfo(1, f) = static_cast<int16_t>(ok ? n : 0);
        if (!ok) ++m.unprojectedFaces;
    }
    hl::Scene s(Exterior());
    LoadFaces(m, s, faceCount);
    hl::PlanePass(s, 1, nullptr);
    // The projected edges; tile lines dropped on request.
    for (int e = 1; e < m.projNext && e <= m.proj.UBound(2); ++e) {
        hl::Line l{m.proj(1, e), m.proj(2, e), m.proj(3, e), m.proj(4, e), m.proj(5, e), m.proj(6, e), m.proj(7, e)};
        if (hideTiles && l.kind == 15) l.kind = 0;
        s.AppendLine(l);
    }
    if (s.lineNext < 2) s.lineNext = 1;
    hl::Policy pol = Exterior();
    // The hook draws each edge once all faces have been tried on it.
    pol.afterLine = [canvas](hl::Scene& sc, int i) {
        const hl::Line& l = sc.lines[i];
        if (canvas)
            canvas->Line(static_cast<float>(l.h1) / 10.0f, static_cast<float>(l.z1) / 10.0f + 400.0f,
                         static_cast<float>(l.h2) / 10.0f, static_cast<float>(l.z2) / 10.0f + 400.0f,
                         platform::QBColor(0));
    };
    hl::Scene pass(pol);
    pass.lines = std::move(s.lines);
    pass.lineNext = s.lineNext;
    pass.polys = std::move(s.polys);
    pass.polyNext = s.polyNext;
    if (dump) *dump += hl::SceneText(pass, true, 'E');
    if (pass.lineNext > 1) hl::HiddenLinePass(pass, trap);
    if (dump) *dump += hl::SceneText(pass, false, 'K');
    // Back into the projected edge list, which grows to hold the pieces.
    const int used = pass.lineNext - 1;
    if (used > m.proj.UBound(2)) m.proj.ReDimPreserve(used);
    for (int e = 1; e <= used; ++e) {
        const hl::Line& l = pass.lines[e];
        const int16_t f[7] = {l.h1, l.d1, l.z1, l.h2, l.d2, l.z2, l.kind};
        for (int k = 0; k < 7; ++k) m.proj(k + 1, e) = f[k];
    }
    m.projNext = used + 1;
    StoreFaces(m, pass, faceCount);
}

}  // namespace design::pers
