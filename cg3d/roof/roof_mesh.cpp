// The roof modeller's meshes: the edge band, the slab of a piece with its
// finish, the ridge and hip caps, the soffits; the modeller's frame and the
// roof call of the scene build.
#include "base/numbers.h"
#include "base/run_error.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "platform/msgbox.h"
#include "shared/geometry/upper_storey.h"
#include "shared/roof_kinds/roof_kinds.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace cg3d {

namespace {

struct Place {
    const SceneModel& s;
    int module;
    float X(double x) const { return float(x / 10.0 - double(s.PlanCentre.X)); }
    float Z(double y) const { return float(y / 10.0 - double(s.PlanCentre.Z)); }
    float Y(double mm, double lift = 0) const { return float(96.0 / double(module) * mm / 10.0 + lift); }
};

// ---------------------------------------------------------------- the storey above

using shared::geometry::PlanPolygon;

// What of a floor's roof the storey above stands over: its carried rooms,
// whose floor the walls under them carry up to. No part of the roof is
// built there (face, skins, band, caps, soffits): the lower roof stops at
// the walls of the storey above. The tables keep every piece whole; the
// walls and pillars under the storey above do not ask them. Outlines in
// canvas units (plan y negated), as the roof pieces are.
struct StoreyOver {
    shared::geometry::UpperStorey up;
    std::vector<PlanPolygon> rooms;  // canvas units

    bool empty() const { return rooms.empty(); }
    // The parts of a plane piece (canvas x, y) that no room covers; `whole`
    // when no room reaches into it.
    std::vector<PlanPolygon> Uncovered(const PlanPolygon& piece, bool& whole) const {
        PlanPolygon plan;
        for (const auto& p : piece) plan.push_back({p[0] * 10, -p[1] * 10});
        whole = true;
        if (empty()) return {piece};
        const double area = std::abs(shared::geometry::SignedArea(plan));
        if (area < 1) return {piece};  // a sliver piece is left as it is
        std::vector<PlanPolygon> parts = up.Uncovered(plan);
        double kept = 0;
        for (const PlanPolygon& q : parts) kept += std::abs(shared::geometry::SignedArea(q));
        if (area - kept < 0.5) return {piece};
        whole = false;
        std::vector<PlanPolygon> out;
        for (const PlanPolygon& q : parts) {
            PlanPolygon c;
            for (const auto& p : q) c.push_back({p[0] / 10, -p[1] / 10});
            out.push_back(std::move(c));
        }
        return out;
    }
    // The stretches (parts of 0..1) of the segment a-b that lie inside no
    // room (a room's outline is outside it), in order.
    std::vector<std::pair<double, double>> Open(double ax, double ay, double bx, double by) const {
        return OpenOf(rooms, ax, ay, bx, by);
    }
    // The same outside every one of the convex outlines `areas`.
    static std::vector<std::pair<double, double>> OpenOf(const std::vector<PlanPolygon>& areas, double ax, double ay,
                                                         double bx, double by) {
        std::vector<std::pair<double, double>> in;
        for (const auto& r : areas) {
            double area2 = 0;
            for (size_t i = 0; i < r.size(); ++i) {
                const auto& p = r[i];
                const auto& q = r[(i + 1) % r.size()];
                area2 += p[0] * q[1] - q[0] * p[1];
            }
            if (area2 == 0) continue;
            const double sg = area2 > 0 ? 1 : -1;
            double t0 = 0, t1 = 1;
            bool hit = true;
            for (size_t i = 0; i < r.size() && hit; ++i) {
                const auto& p = r[i];
                const auto& q = r[(i + 1) % r.size()];
                // Outward normal; inside where its product is below the edge's.
                const double nx = sg * (q[1] - p[1]), ny = -sg * (q[0] - p[0]);
                const double at0 = nx * (ax - p[0]) + ny * (ay - p[1]), rate = nx * (bx - ax) + ny * (by - ay);
                const double eps = 1e-7 * std::hypot(nx, ny);
                if (std::abs(rate) < 1e-12) {
                    if (at0 > -eps) hit = false;
                    continue;
                }
                const double t = -at0 / rate;
                if (rate > 0) t1 = std::min(t1, t);
                else t0 = std::max(t0, t);
                if (t0 >= t1) hit = false;
            }
            if (hit && t1 - t0 > 1e-9) in.push_back({t0, t1});
        }
        return Complement(std::move(in));
    }
    // The stretches (parts of 0..1) of the line a-b that the storey above
    // does not stand over: a cap is laid there only, not along a wall of it
    // nor inside its rooms. The cap is as wide as `half` either side of the
    // line: its sides are judged too, so that it stops short of a room it
    // crosses.
    std::vector<std::pair<double, double>> Capped(double ax, double ay, double bx, double by, double half) const {
        std::vector<std::pair<double, double>> over = up.Over(ax * 10, -ay * 10, bx * 10, -by * 10);
        const double len = std::hypot(bx - ax, by - ay);
        if (len > 0) {
            const double sx = -(by - ay) / len * half, sy = (bx - ax) / len * half;
            for (const double k : {1.0, -1.0})
                for (const auto& o : Complement(OpenOf(rooms, ax + k * sx, ay + k * sy, bx + k * sx, by + k * sy)))
                    over.push_back(o);
        }
        return Complement(std::move(over));
    }
    // The parts of 0..1 outside the given stretches.
    static std::vector<std::pair<double, double>> Complement(std::vector<std::pair<double, double>> in) {
        std::sort(in.begin(), in.end());
        std::vector<std::pair<double, double>> out;
        double from = 0;
        for (const auto& [a, b] : in) {
            if (a > from + 1e-9) out.push_back({from, a});
            from = std::max(from, b);
        }
        if (from < 1 - 1e-9) out.push_back({from, 1.0});
        return out;
    }
};

// The storey above `floor` (empty on the top floor).
StoreyOver StoreyOverOf(const CgModel& m, int floor) {
    StoreyOver o;
    const int above = floor + 1;
    if (floor < 1 || above > m.floors() || above > MaxFloors) return o;
    const auto& r = m.RoomTable;
    // The rooms of the storey above, and the stairs of this floor: their
    // stairwell rises into the storey above, which often has no room over
    // it (a stair hall walled round).
    std::vector<std::pair<int, int>> rows;
    for (int i = 1; i < m.roomNext[size_t(above)]; ++i) rows.push_back({above, i});
    for (int i = 1; i < m.roomNext[size_t(floor)]; ++i)
        if (shared::geometry::UpperStorey::StairRoom(r(5, floor, i))) rows.push_back({floor, i});
    for (const auto& [g, i] : rows) {
        const int x1 = r(1, g, i), y1 = r(2, g, i), x2 = r(3, g, i), y2 = r(4, g, i);
        const int type = r(5, g, i), x3 = r(6, g, i), y3 = r(7, g, i), flag = r(8, g, i);
        if (!shared::geometry::UpperStorey::CarriedRoom(type)) continue;
        o.up.AddRoom(x1, y1, x2, y2, type, x3, y3, flag);
        const auto c = [](double x, double y) { return std::array<double, 2>{x / 10, -y / 10}; };
        if (flag >= 10000) {
            o.rooms.push_back({c(x1, y1), c(x2, y2), c(x3, y3)});
        } else {
            const double lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
            o.rooms.push_back({c(lx, ly), c(hx, ly), c(hx, hy), c(lx, hy)});
        }
    }
    const auto& t = m.PlanElementTable;
    for (int e = 1; e < m.planNext[size_t(above)]; ++e)
        o.up.AddElement(t(1, above, e), t(2, above, e), t(3, above, e), t(4, above, e), t(5, above, e));
    return o;
}

// The convex polygon less the convex area: the convex pieces of what lies
// beyond each of the area's edges in turn (a corner given twice is passed over).
std::vector<PlanPolygon> ConvexLess(const PlanPolygon& poly, const PlanPolygon& area) {
    double area2 = 0;
    for (size_t i = 0; i < area.size(); ++i)
        area2 += area[i][0] * area[(i + 1) % area.size()][1] - area[(i + 1) % area.size()][0] * area[i][1];
    if (area2 == 0) return {poly};
    const double sg = area2 > 0 ? 1 : -1;
    // Keeps n.p <= c.
    const auto cut = [](const PlanPolygon& q, double nx, double ny, double c) {
        PlanPolygon out;
        for (size_t i = 0; i < q.size(); ++i) {
            const auto& a = q[i];
            const auto& b = q[(i + 1) % q.size()];
            const double da = nx * a[0] + ny * a[1] - c, db = nx * b[0] + ny * b[1] - c;
            if (da <= 0) out.push_back(a);
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                const double t = da / (da - db);
                out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        return out;
    };
    std::vector<PlanPolygon> out;
    PlanPolygon rest = poly;
    for (size_t i = 0; i < area.size() && rest.size() >= 3; ++i) {
        const auto& p = area[i];
        const auto& q = area[(i + 1) % area.size()];
        const double nx = sg * (q[1] - p[1]), ny = -sg * (q[0] - p[0]), c = nx * p[0] + ny * p[1];
        if (std::hypot(nx, ny) < 1e-9) continue;  // a corner given twice
        auto outside = cut(rest, -nx, -ny, -c);
        if (outside.size() >= 3 && std::abs(shared::geometry::SignedArea(outside)) > 1e-4)
            out.push_back(std::move(outside));
        rest = cut(rest, nx, ny, c);
    }
    return out;
}

// What of a soffit is built: not under the storey above, and not deeper
// than a wall along its eaves line stands from it (a wall of the roof's
// floor or of a floor above, both its ends at one distance from the line,
// nearer than the eaves depth): the wall closes the eaves there, and beyond
// the wall lies the room. Such a wall keeps the corners of the line as deep
// as it stands beyond its own ends, as the eaves turn the corner. Canvas units.
struct SoffitCut {
    std::vector<PlanPolygon> behind;  // the parts behind the walls
};

// The walls of the floors from `floor` up, as the soffits meet them: walls
// and the openings in them (canvas units).
std::vector<std::array<double, 4>> SoffitWalls(const CgModel& m, int floor) {
    std::vector<std::array<double, 4>> out;
    const auto& t = m.PlanElementTable;
    for (int f = floor; f <= std::min<int>(m.floors(), MaxFloors); ++f)
        for (int e = 1; e < m.planNext[size_t(f)]; ++e) {
            const int code = t(5, f, e), kind = code % 100;
            if (code < 1 || (code / 100) % 10 == 3) continue;
            if (kind != 1 && kind != 2 && (kind < 4 || kind > 7) && kind != 11) continue;
            out.push_back({t(1, f, e) / 10.0, -t(2, f, e) / 10.0, t(3, f, e) / 10.0, -t(4, f, e) / 10.0});
        }
    return out;
}

// The areas behind the walls along the eaves line s-e whose soffit reaches
// `depth` inward, towards the side of `inner`.
SoffitCut SoffitCutOf(const std::vector<std::array<double, 4>>& walls, std::array<double, 2> s,
                      std::array<double, 2> e, double depth, std::array<double, 2> inner) {
    SoffitCut cut;
    const double dx = e[0] - s[0], dy = e[1] - s[1], len = std::hypot(dx, dy);
    if (len == 0 || depth <= 0) return cut;
    const double ux = dx / len, uy = dy / len;
    double nx = -uy, ny = ux;  // inward
    if (nx * (inner[0] - s[0]) + ny * (inner[1] - s[1]) < 0) nx = -nx, ny = -ny;
    constexpr double Tolerance = 1.5;  // a wall along the line: its ends this near one distance
    for (const auto& w : walls) {
        const double d1 = nx * (w[0] - s[0]) + ny * (w[1] - s[1]), d2 = nx * (w[2] - s[0]) + ny * (w[3] - s[1]);
        if (std::abs(d1 - d2) > Tolerance) continue;
        const double apart = (d1 + d2) / 2;
        if (apart < -Tolerance) continue;  // outside the eaves
        const double a = apart <= Tolerance ? 0 : apart;
        if (a >= depth) continue;
        const double t1 = ux * (w[0] - s[0]) + uy * (w[1] - s[1]), t2 = ux * (w[2] - s[0]) + uy * (w[3] - s[1]);
        const double from = std::min(t1, t2) - a, to = std::max(t1, t2) + a;
        if (to <= 0 || from >= len) continue;
        const double far = depth + 100;
        const auto at = [&](double t, double d) {
            return std::array<double, 2>{s[0] + ux * t + nx * d, s[1] + uy * t + ny * d};
        };
        cut.behind.push_back({at(from, a), at(to, a), at(to, far), at(from, far)});
    }
    return cut;
}

// The height (mm) of the plane through a piece's points at (x, y).
struct PiecePlane {
    double x0 = 0, y0 = 0, z0 = 0, nx = 0, ny = 0, nz = 0;
    explicit PiecePlane(const RoofPolygon& r) {
        const int n = r.last + 1;
        for (int i = 0; i < n; ++i) {
            const RoofPoint& a = r.p[size_t(i)];
            const RoofPoint& b = r.p[size_t((i + 1) % n)];
            nx += (double(a.y) - b.y) * (double(a.z) + b.z);
            ny += (double(a.z) - b.z) * (double(a.x) + b.x);
            nz += (double(a.x) - b.x) * (double(a.y) + b.y);
            x0 += a.x, y0 += a.y, z0 += a.z;
        }
        x0 /= n, y0 /= n, z0 /= n;
    }
    double operator()(double x, double y) const {
        if (std::abs(nz) < 1e-9) return z0;
        return z0 - (nx * (x - x0) + ny * (y - y0)) / nz;
    }
};

void Colour(rm::MeshBuilder& mb, int entry) {
    const CgColor c = CgColorTable[size_t(entry)];
    mb.SetColorRGB(c.r, c.g, c.b);
}

// The outline band of a face: upper ring 0.8 above, lower ring at the heights.
// Under the storey above, only the stretches of the outline outside its rooms.
void RoofEdgeBand(SceneModel& s, const Place& at, const RoofPolygon& f, int floor, const StoreyOver& over) {
    const int m = f.last;
    if (m < 2 || CgOptions[size_t(floor - 1)] == 0) return;
    // The open stretches of each edge; the ring as it is when none is cut.
    std::vector<std::vector<std::pair<double, double>>> open(size_t(m + 1));
    bool whole = true;
    for (int i = 0; i <= m && !over.empty(); ++i) {
        const RoofPoint& a = f.p[size_t(i)];
        const RoofPoint& b = f.p[size_t(i + 1 > m ? 0 : i + 1)];
        open[size_t(i)] = over.Open(a.x, a.y, b.x, b.y);
        const auto& o = open[size_t(i)];
        if (!(o.size() == 1 && o[0].first == 0 && o[0].second == 1)) whole = false;
    }
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    if (whole) {
        for (int i = 0; i <= m; ++i) {
            const RoofPoint& p = f.p[size_t(i)];
            mb.AddVertex(at.X(p.x), at.Y(p.z, 0.8), at.Z(p.y));
        }
        for (int i = 0; i <= m; ++i) {
            const RoofPoint& p = f.p[size_t(i)];
            mb.AddVertex(at.X(p.x), at.Y(p.z), at.Z(p.y));
        }
        for (int i = 0; i <= m; ++i) {
            const int c = i + 1 > m ? 0 : i + 1;
            const int b = i + m + 2 > 2 * m + 1 ? m + 1 : i + m + 2;
            dx.AddFace(mb, {i, m + 1 + i, b, c});
        }
    } else {
        int v = 0;
        for (int i = 0; i <= m; ++i) {
            const RoofPoint& a = f.p[size_t(i)];
            const RoofPoint& b = f.p[size_t(i + 1 > m ? 0 : i + 1)];
            for (const auto& [t0, t1] : open[size_t(i)]) {
                for (const double t : {t0, t1}) {
                    const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y), z = a.z + t * (b.z - a.z);
                    mb.AddVertex(at.X(x), at.Y(z, 0.8), at.Z(y));
                    mb.AddVertex(at.X(x), at.Y(z), at.Z(y));
                }
                dx.AddFace(mb, {v, v + 1, v + 3, v + 2});
                v += 4;
            }
        }
        if (v == 0) return;
    }
    mb.GenerateNormals(0, 0);
    Colour(mb, 1);
    s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
}

// The top's colour or texture; `top` is the number of its vertices (the
// piece's, or those of a part of it).
void RoofPieceFinish(SceneModel& s, rm::MeshBuilder& mb, const RoofPolygon& r, int floor, int module, int top) {
    const int entry = floor + 6;
    const QString& path = TextureTable.path[size_t(entry)];
    int slot = -1;
    if (TextureTable.use[size_t(entry)] != 0 && !path.isEmpty() && FilExist(path) == 1 && CgOptions[23] != 1)
        slot = txchk(s, path);
    // Past the texture slots the top keeps its colour.
    if (slot < 0 || !s.LoadedTextures[size_t(slot)]) {
        const CgColor c = CgColorTable[0];
        mb.GetFace(0).SetColorRGB(c.r, c.g, c.b);
        mb.GetFace(1).SetColorRGB(c.r, c.g, c.b);
        return;
    }
    const int16_t dir = SlopeDir(r);
    mb.SetTexture(s.LoadedTextures[size_t(slot)]);
    for (int i = 0; i < top; ++i) {
        const rm::Vec3 v = mb.GetVertex(i);
        const auto uv = RoofTextureUV(dir, v.x, v.y, v.z, module);
        mb.SetTextureCoordinates(i, uv[0], uv[1]);
    }
}

// One slab: its top 0.8 above the heights, its underside at them, both
// two-sided; `pts` in canvas units and mm, in the piece's order.
void RoofSlab(SceneModel& s, const Place& at, const RoofPolygon& r, const std::vector<std::array<double, 3>>& pts,
              int floor) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    const int n = int(pts.size());
    for (const auto& p : pts) mb.AddVertex(at.X(p[0]), at.Y(p[2], 0.8), at.Z(p[1]));
    for (const auto& p : pts) mb.AddVertex(at.X(p[0]), at.Y(p[2]), at.Z(p[1]));
    IndexArray top, under;
    for (int i = 0; i < n; ++i) top.items.push_back(i);
    for (int i = 2 * n - 1; i >= n; --i) under.items.push_back(i);
    dx.AddFace2(mb, top);
    dx.AddFace2(mb, under);
    mb.GenerateNormals(0, 0);
    RoofPieceFinish(s, mb, r, floor, at.module, n);
    const CgColor c2 = CgColorTable[2];
    mb.GetFace(2).SetColorRGB(c2.r, c2.g, c2.b);
    mb.GetFace(3).SetColorRGB(c2.r, c2.g, c2.b);
    s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
    RoofPieceAdded = 1;
}

void RoofPieceSlab(SceneModel& s, const Place& at, RoofPolygon& r, int floor, const StoreyOver& over) {
    ReducePiece(r);
    if (!RecordRoofPiece(r, floor)) return;
    if (CgOptions[size_t(floor - 1)] == 0) return;
    // Built where the storey above does not stand, heights from the piece's plane.
    PlanPolygon plan;
    for (int i = 0; i <= r.last; ++i) plan.push_back({double(r.p[size_t(i)].x), double(r.p[size_t(i)].y)});
    bool whole = true;
    const auto parts = over.Uncovered(plan, whole);
    if (whole) {
        std::vector<std::array<double, 3>> pts;
        for (int i = 0; i <= r.last; ++i) {
            const RoofPoint& q = r.p[size_t(i)];
            pts.push_back({double(q.x), double(q.y), double(q.z)});
        }
        RoofSlab(s, at, r, pts, floor);
        return;
    }
    // A part of more than four corners in fans of four (the parts are
    // convex): every face of the model is a triangle or a quadrilateral.
    const PiecePlane plane(r);
    for (const auto& part : parts) {
        const size_t n = part.size();
        for (size_t k = 1; k + 1 < n; k += 2) {
            std::vector<std::array<double, 3>> pts;
            for (const size_t i : {size_t(0), k, k + 1, k + 2}) {
                if (i >= n) break;
                pts.push_back({part[i][0], part[i][1], plane(part[i][0], part[i][1])});
            }
            if (pts.size() >= 3) RoofSlab(s, at, r, pts, floor);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- caps

namespace {

// The parts of the ridge from (x1, y1) to (x2, y2) (canvas units) of floor
// F that run along a wall (a lean-to's high edge entered as a ridge, set
// against the storey above and running on past its wall's end): the
// stretches of the floor's kind-3 roof-line records over those ends, as the
// shared judging gives them, as parts of the ridge from its first end.
std::vector<std::pair<double, double>> RidgeAlongWalls(const std::vector<shared::RoofLineFields>& lines,
                                                       const shared::RoofStretchFiling& stretches, int F, int x1,
                                                       int y1, int x2, int y2) {
    std::vector<std::pair<double, double>> out;
    for (int r = 1; r <= int(lines.size()); ++r) {
        const shared::RoofLineFields& v = lines[size_t(r - 1)];
        if (v[6] <= 0 || v[6] % 10 != 3 || v[7] % 10 != F) continue;
        const int ax = RoofPlanX(v[0]), ay = RoofPlanY(v[1]), bx = RoofPlanX(v[3]), by = RoofPlanY(v[4]);
        const bool same = ax == x1 && ay == y1 && bx == x2 && by == y2;
        const bool back = ax == x2 && ay == y2 && bx == x1 && by == y1;
        if (!same && !back) continue;
        for (auto [t0, t1] : stretches(r)) {
            if (back) std::tie(t0, t1) = std::pair{1 - t1, 1 - t0};
            out.push_back({t0, t1});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void RoofCaps(SceneModel& s, const CgModel& m, int F) {
    if (CgOptions[size_t(F - 1)] != 1 || CgOptions[26] != 1 || RoofEdgeStoreCount.at(size_t(F)) < 1) return;
    // The floor's roof faces and lines are made: the caps only read them (and
    // the plan), so the faces a cap's ends ask about are looked up filed.
    const LookupScope lookups;
    const Place at{s, m.ModuleSize};
    const StoreyOver over = StoreyOverOf(m, F);
    const int count = RoofEdgeStoreCount[size_t(F)];
    const auto field = [&](int f, int i) { return base::CInt(double(RoofEdgeStore(F, f, i))); };
    // The roof-line records and the plan the ridges are judged against.
    const int lastRecord = std::max(0, m.roofCounters[0] - 1);
    const std::vector<shared::RoofLineFields> lines =
        shared::RoofLinesOf(lastRecord, [&m](int f, int r) { return m.RoofOutline(f, r); });
    const auto next = [](const std::array<int16_t, 6>& c) {
        return [&c](int f) { return f >= 1 && f < int(c.size()) ? int(c[size_t(f)]) : 1; };
    };
    const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
        m.ModuleSize, [&m](int k) { return int(m.ProjectSettings[size_t(k)]); }, m.PlanElementTable,
        next(m.planNext), m.RoomTable, next(m.roomNext));
    // The plan filed once for every ridge of the floor.
    const shared::RoofStretchFiling stretches(lines, plan);
    for (int i = 1; i <= count; ++i) {
        BuildIndex = static_cast<int16_t>(i);
        const int16_t kind = field(7, i);
        if (kind != 3 && kind != 4) continue;
        const int16_t ex1 = field(1, i), ey1 = field(2, i), ez1 = field(3, i);
        const int16_t ex2 = field(4, i), ey2 = field(5, i), ez2 = field(6, i);
        // A ridge is capped only off the stretches where it runs along a
        // wall; its ends there meet the wall and take no end block.
        std::vector<std::pair<double, double>> parts{{0.0, 1.0}};
        if (kind == 3 && ez1 == ez2) {
            const auto walls = RidgeAlongWalls(lines, stretches, F, ex1, ey1, ex2, ey2);
            if (!walls.empty()) {
                parts.clear();
                double from = 0;
                for (const auto& [t0, t1] : walls) {
                    if (t0 > from) parts.push_back({from, t0});
                    from = std::max(from, t1);
                }
                if (from < 1) parts.push_back({from, 1.0});
            }
        }
        // Nor where the storey above stands over it (its rooms, their
        // outline, its walls along the line): the ends cut there meet the
        // wall too.
        if (!over.up.empty()) {
            const auto open = over.Capped(ex1, ey1, ex2, ey2, 5);
            std::vector<std::pair<double, double>> both;
            for (const auto& [a0, a1] : parts)
                for (const auto& [b0, b1] : open)
                    if (std::max(a0, b0) < std::min(a1, b1)) both.push_back({std::max(a0, b0), std::min(a1, b1)});
            parts = std::move(both);
        }
        const double elen = std::hypot(double(ex2) - ex1, double(ey2) - ey1);
        for (const auto& [t0, t1] : parts) {
            if (elen > 0 && (t1 - t0) * elen < 2) continue;  // nothing left to cap
            const auto along = [&](double t, int16_t a, int16_t b) { return base::CInt(a + t * (double(b) - a)); };
            int16_t x1 = along(t0, ex1, ex2), y1 = along(t0, ey1, ey2), z1 = along(t0, ez1, ez2);
            int16_t x2 = along(t1, ex1, ex2), y2 = along(t1, ey1, ey2), z2 = along(t1, ez1, ez2);
            const bool atWall1 = t0 > 0, atWall2 = t1 < 1;
            if (kind == 3) {
                const double mx = base::I16(x1 + x2) / 2.0, my = base::I16(y1 + y2) / 2.0;
                const float q1x = float((x1 + mx) / 2.0), q1y = float((y1 + my) / 2.0);
                const float q2x = float((x2 + mx) / 2.0), q2y = float((y2 + my) / 2.0);
                if (YchkMen(q1x, q1y, float(z1)) != 0 || YchkMen(q2x, q2y, float(z1)) != 0) continue;
            }
            const auto sharedEnd = [&](int16_t x, int16_t y, int16_t z) {
                for (int j = 1; j <= count; ++j) {
                    if (j == i) continue;
                    if ((RoofEdgeStore(F, 1, j) == x && RoofEdgeStore(F, 2, j) == y && RoofEdgeStore(F, 3, j) == z) ||
                        (RoofEdgeStore(F, 4, j) == x && RoofEdgeStore(F, 5, j) == y && RoofEdgeStore(F, 6, j) == z))
                        return true;
                }
                return false;
            };
            const bool joined1 = atWall1 || z1 > z2 || sharedEnd(x1, y1, z1);
            const bool joined2 = atWall2 || z2 > z1 || sharedEnd(x2, y2, z2);
            int16_t H1 = z1, H2 = z2;
            // Trims a free end (a, b, za) 10 units into the line towards (c, d, zc).
            const auto trim = [](int16_t& a, int16_t& b, int16_t& za, int16_t& H, int16_t c, int16_t d, int16_t zc) {
                if (za == zc) {
                    H = za;
                } else {
                    double L;
                    if (a == c) L = std::abs(d - b);
                    else if (b == d) L = std::abs(c - a);
                    else L = std::sqrt(double(c - a) * (c - a) + double(d - b) * (d - b));
                    // A sloping line whose ends share one plan point has no length.
                    if (L == 0) base::Raise(base::err::DivisionByZero);
                    H = base::CInt(zc - double(base::I16(zc - za)) * (1.0 - 9.0 / L));
                    za = base::CInt(zc - double(base::I16(zc - za)) * (1.0 - 10.0 / L));
                }
                if (a == c) {
                    b = base::I16(b < d ? b + 10 : b - 10);
                } else if (b == d) {
                    a = base::I16(a < c ? a + 10 : a - 10);
                } else {
                    a = base::I16(a < c ? a + 7 : a - 7);
                    b = base::I16(b < d ? b + 7 : b - 7);
                }
            };
            if (!joined1) trim(x1, y1, z1, H1, x2, y2, z2);
            if (!joined2) trim(x2, y2, z2, H2, x1, y1, z1);

            // Layout: side vector s, outward vectors of the end blocks.
            struct V2 {
                int x, y;
            };
            bool diagonal = false;
            V2 sv{}, u1{}, u2{}, s1{}, s2{};
            if (x1 == x2) {
                const int o1 = y1 < y2 ? -1 : 1;
                sv = s1 = s2 = {-1, 0};
                u1 = {0, o1};
                u2 = {0, -o1};
            } else if (y1 == y2) {
                const int o1 = x1 < x2 ? -1 : 1;
                sv = s1 = s2 = {0, 1};
                u1 = {o1, 0};
                u2 = {-o1, 0};
            } else {
                diagonal = true;
                if (x1 < x2 && y1 < y2) sv = {-1, 1}, s1 = {-1, 1}, u1 = {-1, -1}, s2 = {1, -1}, u2 = {1, 1};
                else if (x1 < x2) sv = {1, 1}, s1 = {1, 1}, u1 = {-1, 1}, s2 = {-1, -1}, u2 = {1, -1};
                else if (y1 < y2) sv = {-1, -1}, s1 = {-1, -1}, u1 = {1, -1}, s2 = {1, 1}, u2 = {-1, 1};
                else sv = {-1, 1}, s1 = {1, -1}, u1 = {1, 1}, s2 = {-1, 1}, u2 = {-1, -1};
            }
            struct CapV {
                double x, y, z, lift;
            };
            const double a = diagonal ? 3 : 5, b = diagonal ? 1 : 2;
            std::array<CapV, 8> bar{};
            const auto barV = [&](int k, double ex, double ey, double z, double f, double lift) {
                bar[size_t(k)] = {ex + f * sv.x, ey + f * sv.y, z, lift};
            };
            barV(0, x1, y1, z1, a, 0.7);
            barV(1, x2, y2, z2, a, 0.7);
            barV(2, x1, y1, z1, -a, 0.7);
            barV(3, x2, y2, z2, -a, 0.7);
            barV(4, x1, y1, z1, b, 1.2);
            barV(5, x2, y2, z2, b, 1.2);
            barV(6, x1, y1, z1, -b, 1.2);
            barV(7, x2, y2, z2, -b, 1.2);
            const auto block = [&](double ex, double ey, V2 s2v, V2 u, double H, double z) {
                std::array<CapV, 8> v{};
                const double big = diagonal ? 3 : 6, small = diagonal ? 1.5 : 3;
                const double uo = diagonal ? 1 : 1, ui = diagonal ? -1 : 0;  // outer and inner offsets along u
                const double uo2 = diagonal ? 0.5 : 1, ui2 = diagonal ? -0.5 : 0;
                const double sf[8] = {big, big, -big, -big, small, small, -small, -small};
                const double uf[8] = {uo, ui, uo, ui, uo2, ui2, uo2, ui2};
                for (int k = 0; k < 8; ++k)
                    v[size_t(k)] = {ex + sf[k] * s2v.x + uf[k] * u.x, ey + sf[k] * s2v.y + uf[k] * u.y,
                                    k % 2 == 0 ? H : z, k < 4 ? 0.7 : 1.3};
                return v;
            };
            // Cover test at the bar's four lower corners.
            double ans[4];
            for (int k = 0; k < 4; ++k)
                ans[k] = YchkMen(float(bar[size_t(k)].x), float(bar[size_t(k)].y), float(k % 2 == 0 ? z1 : z2));
            if (kind == 4 && !(ans[0] == 0 && ans[1] == 0 && ans[2] == 0 && ans[3] == 0)) continue;
            if (kind == 3 && !((ans[0] == 0 || ans[1] == 0) && (ans[2] == 0 || ans[3] == 0))) continue;

            const auto build = [&](const std::array<CapV, 8>& v, bool isBar) {
                Dx7D3drmSupport& dx = s.wrapper();
                s.WorkMeshBuilder = dx.CreateMeshBuilder();
                rm::MeshBuilder& mb = *s.WorkMeshBuilder;
                for (const CapV& c : v) mb.AddVertex(at.X(c.x), at.Y(c.z, c.lift), at.Z(c.y));
                dx.AddFace2(mb, {0, 1, 5, 4});
                dx.AddFace2(mb, {2, 6, 7, 3});
                dx.AddFace2(mb, {4, 5, 7, 6});
                dx.AddFace2(mb, {0, 4, 6, 2});
                if (isBar) dx.AddFace2(mb, {1, 3, 7, 5});
                else dx.AddFace2(mb, {7, 5, 1, 3});
                mb.GenerateNormals(0, 0);
                Colour(mb, 0);
                s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
            };
            build(bar, true);
            if (!joined1) build(block(x1, y1, s1, u1, H1, z1), false);
            if (!joined2) build(block(x2, y2, s2, u2, H2, z2), false);
        }
    }
}

namespace {

// The soffit of one eaves line (v0-v1 the line at the eaves height, v2 and
// v3 the inner points at it, v4 and v5 the roof's underside over them) as
// far as the storey above and the walls along the line leave it; false
// when nothing takes it back (it is built whole as before).
template <class Vertex>
bool SoffitCutBuild(SceneModel& s, const Vertex& vertex, const std::vector<std::array<double, 4>>& walls,
                    const StoreyOver& over, std::array<int16_t, 3> v0, std::array<int16_t, 3> v1,
                    std::array<int16_t, 3> ve, std::array<int16_t, 3> vs, int depth) {
    using P2 = std::array<double, 2>;
    const P2 a{double(v0[0]), double(v0[1])}, b{double(v1[0]), double(v1[1])};
    const P2 e{double(ve[0]), double(ve[1])}, st{double(vs[0]), double(vs[1])};
    const double z = v0[2];
    const SoffitCut cut = SoffitCutOf(walls, a, b, double(depth), {(e[0] + st[0]) / 2, (e[1] + st[1]) / 2});
    // The soffit's outline less the rooms above and the parts behind the walls.
    bool whole = true;
    std::vector<std::vector<P2>> parts = over.Uncovered({a, b, e, st}, whole);
    for (const auto& area : cut.behind) {
        std::vector<std::vector<P2>> next;
        for (const auto& q : parts)
            for (auto& r : ConvexLess(q, area)) next.push_back(std::move(r));
        parts = std::move(next);
    }
    // The upright faces over their plan lines: the inner face (st to e), the
    // start triangle (a to st) and the end triangle (b to e).
    std::vector<PlanPolygon> areas = over.rooms;
    areas.insert(areas.end(), cut.behind.begin(), cut.behind.end());
    struct Upright {
        P2 p, q;
        double bottom, topP, topQ;
        std::vector<std::pair<double, double>> open;
    };
    std::array<Upright, 3> up{{{st, e, z, double(vs[2]), double(ve[2]), {}},
                               {a, st, z, z, double(vs[2]), {}},
                               {b, e, z, z, double(ve[2]), {}}}};
    bool cutAny = false;
    for (Upright& u : up) {
        u.open = StoreyOver::OpenOf(areas, u.p[0], u.p[1], u.q[0], u.q[1]);
        if (!(u.open.size() == 1 && u.open[0].first == 0 && u.open[0].second == 1)) cutAny = true;
    }
    double kept = 0;
    for (const auto& q : parts) kept += std::abs(shared::geometry::SignedArea(q));
    const double full = std::abs(shared::geometry::SignedArea(PlanPolygon{a, b, e, st}));
    if (whole && full - kept < 1e-3 && !cutAny) return false;
    Dx7D3drmSupport& dx = s.wrapper();
    // Every face a triangle or a quadrilateral: convex parts in fans of four.
    for (const auto& q : parts) {
        for (size_t k = 1; k + 1 < q.size(); k += 2) {
            s.WorkMeshBuilder = dx.CreateMeshBuilder();
            rm::MeshBuilder& mb = *s.WorkMeshBuilder;
            IndexArray face;
            for (const size_t i : {size_t(0), k, k + 1, k + 2}) {
                if (i >= q.size()) break;
                vertex(mb, q[i][0], q[i][1], z);
                face.items.push_back(int(face.items.size()));
            }
            dx.AddFace2(mb, face);
            mb.GenerateNormals(0, 0);
            Colour(mb, 14);
            s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
        }
    }
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& side = *s.WorkMeshBuilder;
    int n = 0;
    for (const Upright& u : up)
        for (const auto& [t0, t1] : u.open) {
            const auto px = [&](double t) { return u.p[0] + t * (u.q[0] - u.p[0]); };
            const auto py = [&](double t) { return u.p[1] + t * (u.q[1] - u.p[1]); };
            const auto top = [&](double t) { return u.topP + t * (u.topQ - u.topP); };
            IndexArray face;
            vertex(side, px(t0), py(t0), u.bottom);
            face.items.push_back(n++);
            if (top(t0) != u.bottom) {
                vertex(side, px(t0), py(t0), top(t0));
                face.items.push_back(n++);
            }
            if (top(t1) != u.bottom) {
                vertex(side, px(t1), py(t1), top(t1));
                face.items.push_back(n++);
            }
            vertex(side, px(t1), py(t1), u.bottom);
            face.items.push_back(n++);
            if (face.items.size() >= 3) dx.AddFace2(side, face);
        }
    if (n > 0) {
        side.GenerateNormals(0, 0);
        Colour(side, 13);
        s.GroupMeshBuilder->AddMeshBuilder(side, 0);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- soffits

void YaneUra(SceneModel& s, const CgModel& m) {
    if (EavesLineTable.size() == 0)
        EavesLineTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, MaxFloors}, {1, 12}, {1, MaxRoofRows}});
    const int floors = std::clamp<int>(m.floors(), 1, MaxFloors);
    const int n = m.roofCounters[0] - 1;
    const int module = m.ModuleSize;
    const Place at{s, module};
    // Whether each end met a sloping line (a found point may lie on x = 0 or y = 0).
    std::array<std::array<std::array<bool, 2>, MaxRoofRows + 1>, MaxFloors + 1> found{};
    for (int F = 1; F <= floors; ++F) {
        BuildFloor = static_cast<int16_t>(F);
        EavesLineCount[size_t(F)] = 0;
        for (int e = 1; e <= n; ++e) {
            BuildIndex = static_cast<int16_t>(e);
            if (m.RoofOutline(7, e) == 0 || m.RoofOutline(8, e) % 10 != F || m.RoofOutline(7, e) % 10 != 1) continue;
            if (EavesLineCount[size_t(F)] >= MaxRoofRows) {
                RoofLimitsReached.eaves = true;
                continue;
            }
            const int k = ++EavesLineCount[size_t(F)];
            const float v[6] = {float(m.RoofOutline(1, e) / 10.0), float(-m.RoofOutline(2, e) / 10.0),
                                float(m.RoofOutline(4, e) / 10.0), float(-m.RoofOutline(5, e) / 10.0),
                                float((6150.0 - m.RoofOutline(3, e)) * module / 960.0),
                                float(m.RoofOutline(8, e) / 10)};
            for (int f = 1; f <= 6; ++f) EavesLineTable(F, f, k) = v[f - 1];
            for (int f = 7; f <= 12; ++f) EavesLineTable(F, f, k) = 0;
            found[size_t(F)][size_t(k)] = {false, false};
        }
    }
    const auto rounded = [](float v) { return base::CInt(double(v)); };
    for (int F = 1; F <= floors; ++F) {
        for (int k = 1; k <= EavesLineCount[size_t(F)]; ++k) {
            const RoofPoint S{rounded(EavesLineTable(F, 1, k)), rounded(EavesLineTable(F, 2, k)),
                              rounded(EavesLineTable(F, 5, k))};
            const RoofPoint E{rounded(EavesLineTable(F, 3, k)), rounded(EavesLineTable(F, 4, k)), S.z};
            for (int e = 1; e <= n; ++e) {
                const int kind = m.RoofOutline(7, e) % 10;
                if (m.RoofOutline(7, e) == 0 || m.RoofOutline(8, e) % 10 != F) continue;
                if (kind != 2 && kind != 4 && kind != 5 && kind != 7) continue;
                const RoofPoint A{RoofPlanX(m.RoofOutline(1, e)), RoofPlanY(m.RoofOutline(2, e)),
                                  RoofHeight(m.RoofOutline(3, e), module)};
                const RoofPoint B{RoofPlanX(m.RoofOutline(4, e)), RoofPlanY(m.RoofOutline(5, e)),
                                  RoofHeight(m.RoofOutline(6, e), module)};
                const auto put = [&](int side, const RoofPoint& p) {
                    EavesLineTable(F, side == 0 ? 7 : 9, k) = p.x;
                    EavesLineTable(F, side == 0 ? 8 : 10, k) = p.y;
                    EavesLineTable(F, side == 0 ? 11 : 12, k) = p.z;
                    found[size_t(F)][size_t(k)][size_t(side)] = true;
                };
                if (S == A) put(0, B);
                else if (S == B) put(0, A);
                else if (E == A) put(1, B);
                else if (E == B) put(1, A);
            }
        }
    }
    Dx7D3drmSupport& dx = s.wrapper();
    std::array<StoreyOver, MaxFloors + 1> over;
    std::array<std::vector<std::array<double, 4>>, MaxFloors + 1> walls;
    for (int F = 1; F <= floors; ++F) {
        over[size_t(F)] = StoreyOverOf(m, F);
        walls[size_t(F)] = SoffitWalls(m, F);
    }
    for (int F = 1; F <= floors; ++F) {
        BuildFloor = static_cast<int16_t>(F);
        for (int k = 1; k <= EavesLineCount[size_t(F)]; ++k) {
            BuildIndex = static_cast<int16_t>(k);
            const int16_t x1 = rounded(EavesLineTable(F, 1, k)), y1 = rounded(EavesLineTable(F, 2, k));
            const int16_t x2 = rounded(EavesLineTable(F, 3, k)), y2 = rounded(EavesLineTable(F, 4, k));
            const int16_t z = rounded(EavesLineTable(F, 5, k));
            int16_t xs = rounded(EavesLineTable(F, 7, k)), ys = rounded(EavesLineTable(F, 8, k));
            int16_t xe = rounded(EavesLineTable(F, 9, k)), ye = rounded(EavesLineTable(F, 10, k));
            int16_t zs = rounded(EavesLineTable(F, 11, k)), ze = rounded(EavesLineTable(F, 12, k));
            // An end that met no sloping line keeps the eaves end itself.
            if (!found[size_t(F)][size_t(k)][0]) xs = x1, ys = y1, zs = z;
            if (!found[size_t(F)][size_t(k)][1]) xe = x2, ye = y2, ze = z;
            if (zs < z) {
                zs = base::I16(2 * z - zs);
                xs = base::I16(2 * x1 - xs);
                ys = base::I16(2 * y1 - ys);
            }
            if (ze < z) {
                ze = base::I16(2 * z - ze);
                xe = base::I16(2 * x2 - xe);
                ye = base::I16(2 * y2 - ye);
            }
            const int d = base::CInt(96.0 / module * double(EavesLineTable(F, 6, k)));
            const auto clamp = [&](int16_t c, int16_t& v) {
                if (c < v) {
                    if (c + d < v) v = base::I16(c + d);
                } else if (c - d > v) {
                    v = base::I16(c - d);
                }
            };
            const auto pull = [&](int16_t cx, int16_t cy, int16_t& px, int16_t& py, int16_t& pz) {
                const int16_t ox = px, oy = py;
                clamp(cx, px);
                clamp(cy, py);
                if (px == ox && py == oy) return;
                const double Lc = std::hypot(double(px - cx), double(py - cy));
                const double Lo = std::hypot(double(ox - cx), double(oy - cy));
                pz = base::CInt(z + double(pz - z) * Lc / Lo);
            };
            pull(x1, y1, xs, ys, zs);
            pull(x2, y2, xe, ye, ze);
            EavesLineTable(F, 7, k) = xs;
            EavesLineTable(F, 8, k) = ys;
            EavesLineTable(F, 9, k) = xe;
            EavesLineTable(F, 10, k) = ye;
            EavesLineTable(F, 11, k) = zs;
            EavesLineTable(F, 12, k) = ze;
            const auto vertex = [&](rm::MeshBuilder& mb, double x, double y, double h) {
                mb.AddVertex(at.X(x), float(h * 96.0 / module / 10.0), at.Z(y));
            };
            if (SoffitCutBuild(s, vertex, walls[size_t(F)], over[size_t(F)], {x1, y1, z}, {x2, y2, z},
                               {xe, ye, ze}, {xs, ys, zs}, d))
                continue;
            s.WorkMeshBuilder = dx.CreateMeshBuilder();
            rm::MeshBuilder& soffit = *s.WorkMeshBuilder;
            vertex(soffit, x1, y1, z);
            vertex(soffit, x2, y2, z);
            vertex(soffit, xe, ye, z);
            vertex(soffit, xs, ys, z);
            dx.AddFace2(soffit, {0, 1, 2, 3});
            soffit.GenerateNormals(0, 0);
            Colour(soffit, 14);
            s.GroupMeshBuilder->AddMeshBuilder(soffit, 0);
            s.WorkMeshBuilder = dx.CreateMeshBuilder();
            rm::MeshBuilder& side = *s.WorkMeshBuilder;
            vertex(side, x1, y1, z);
            vertex(side, x2, y2, z);
            vertex(side, xe, ye, z);
            vertex(side, xs, ys, z);
            vertex(side, xe, ye, ze);
            vertex(side, xs, ys, zs);
            dx.AddFace2(side, {3, 5, 4, 2});
            dx.AddFace2(side, {0, 5, 3});
            dx.AddFace2(side, {1, 4, 2});
            side.GenerateNormals(0, 0);
            Colour(side, 13);
            s.GroupMeshBuilder->AddMeshBuilder(side, 0);
        }
    }
}

// ---------------------------------------------------------------- frame

void Yane(SceneModel& s, CgModel& m, const BuildProgress& progress, const std::function<void()>& reload) {
    // The plan, roof plan and CG parts are read again: the roof and the
    // passes after it work on a fresh copy.
    if (reload) {
        const int16_t mode = PlanLoadMode;
        PlanLoadMode = 2;
        reload();
        PlanLoadMode = mode;
    }
    if (m.ProjectSettings[1] < 1) m.ProjectSettings[1] = 1;
    RoofFoundationHeight = m.ProjectSettings[1];
    Dx7D3drmSupport& dx = s.wrapper();
    s.GroupMeshBuilder = dx.CreateMeshBuilder();
    if (CgOptions[28] == 1) YaneUra(s, m);
    RoofPlanCleanUp(m);
    const int n = m.roofCounters[0] - 1;
    if (n < 2) return;
    const int floors = std::clamp<int>(m.floors(), 1, MaxFloors);
    ClearRoofTables(floors);
    RoofLinePass(m, floors, n);
    RoofPieceAdded = 0;
    RoofFaceCount.fill(0);
    // The tracing marks the records it uses in its own copy.
    base::Table<int16_t, 2> records = m.RoofOutline;
    const Place at{s, m.ModuleSize};
    for (int F = 1; F <= floors; ++F) {
        BuildFloor = static_cast<int16_t>(F);
        if (progress.caption) progress.caption(QString::number(F) + QStringLiteral("階の屋根整理中"));
        if (progress.bar) progress.bar(1, float(n), 1);
        QCoreApplication::processEvents();
        const auto step = [&](int e) {
            if (progress.count) progress.count(QString::number(e) + QLatin1Char('/') + QString::number(n));
            if (progress.bar) progress.bar(1, float(n), float(e));
            QCoreApplication::processEvents();
        };
        const StoreyOver over = StoreyOverOf(m, F);
        const RoofFaceSink sink{[&](const RoofPolygon& f) { RoofEdgeBand(s, at, f, F, over); },
                                [&](RoofPolygon& piece) { RoofPieceSlab(s, at, piece, F, over); }};
        TraceRoofFaces(records, n, F, m.ModuleSize, step,
                       [&](const RoofPolygon& face) { RoofFaceSplit(face, F, sink); });
        RoofCaps(s, m, F);
    }
}

void RoofCall(SceneModel& s, WorkBuilders& w, CgModel& m, const BuildProgress& progress,
              const std::function<void()>& reload) {
    ClearRoofEdgeStore();
    ClearRoofTables(m.floors());
    RoofPieceAdded = 0;
    Yane(s, m, progress, reload);
    if (RoofPieceAdded == 1 && w.Roof && s.GroupMeshBuilder) w.Roof->AddMeshBuilder(*s.GroupMeshBuilder, 0);
}

void InstallRoofPass(const BuildProgress& progress, const std::function<void()>& reload) {
    RoofLimitsReached = {};
    Passes().roof = [progress, reload](SceneModel& s, WorkBuilders& w, CgModel& m, int) {
        RoofCall(s, w, m, progress, reload);
    };
}

void ShowRoofLimits() {
    if (!RoofLimitsReached.any()) return;
    platform::MsgBox(RoofLimitsReached.message(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    RoofLimitsReached = {};
}

}  // namespace cg3d
