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
#include "shared/geometry/plan_boolean.h"
#include "shared/geometry/roof_corner.h"
#include "shared/geometry/soffit_region.h"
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
// whose floor the walls under them carry up to, and its bay windows'
// rooms. No part of the roof is built there (face, skins, band, caps,
// soffits): the lower roof stops at the walls of the storey above. The tables keep every piece whole; the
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
    // Whether the point lies inside a room or within `reach` of its outline.
    bool NearRoom(double x, double y, double reach) const {
        for (const auto& r : rooms) {
            double area2 = 0;
            for (size_t i = 0; i < r.size(); ++i) area2 += r[i][0] * r[(i + 1) % r.size()][1] - r[(i + 1) % r.size()][0] * r[i][1];
            if (area2 == 0) continue;
            const double sg = area2 > 0 ? 1 : -1;
            bool inside = true;
            double nearest = 1e18;
            for (size_t i = 0; i < r.size(); ++i) {
                const auto& p = r[i];
                const auto& q = r[(i + 1) % r.size()];
                const double ex = q[0] - p[0], ey = q[1] - p[1], l2 = ex * ex + ey * ey;
                if (l2 == 0) continue;
                inside = inside && sg * (ex * (y - p[1]) - ey * (x - p[0])) >= 0;
                const double t = std::clamp(((x - p[0]) * ex + (y - p[1]) * ey) / l2, 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(x - p[0] - t * ex, y - p[1] - t * ey));
            }
            if (inside || nearest <= reach) return true;
        }
        return false;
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
    const auto& t = m.PlanElementTable;
    // The rooms of the storey above, and the stairs of this floor whose
    // stairwell rises into it (a stair hall walled round has no room).
    const auto rowsOf = [&](int g) {
        std::vector<shared::geometry::RoomFields> out;
        for (int i = 1; i < m.roomNext[size_t(g)]; ++i)
            out.push_back({r(1, g, i), r(2, g, i), r(3, g, i), r(4, g, i), r(5, g, i), r(6, g, i), r(7, g, i), r(8, g, i)});
        return out;
    };
    std::vector<shared::geometry::RoomFields> rows = rowsOf(above);
    std::vector<std::array<double, 4>> wallsAbove;
    for (int e = 1; e < m.planNext[size_t(above)]; ++e)
        if (shared::geometry::UpperStorey::WallElement(t(5, above, e)))
            wallsAbove.push_back({double(t(1, above, e)), double(t(2, above, e)), double(t(3, above, e)), double(t(4, above, e))});
    for (const auto& s : shared::geometry::StairsRisingIntoStoreyAbove(rowsOf(floor), rows, wallsAbove)) rows.push_back(s);
    for (const auto& row : rows) {
        const int x1 = row[0], y1 = row[1], x2 = row[2], y2 = row[3];
        const int type = row[4], x3 = row[5], y3 = row[6], flag = row[7];
        if (!shared::geometry::UpperStorey::CarriedRoom(type) && !shared::geometry::UpperStorey::BayRoom(type)) continue;
        o.up.AddRoom(x1, y1, x2, y2, type, x3, y3, flag);
        const auto c = [](double x, double y) { return std::array<double, 2>{x / 10, -y / 10}; };
        if (flag >= 10000) {
            o.rooms.push_back({c(x1, y1), c(x2, y2), c(x3, y3)});
        } else {
            const double lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
            o.rooms.push_back({c(lx, ly), c(hx, ly), c(hx, hy), c(lx, hy)});
        }
    }
    for (int e = 1; e < m.planNext[size_t(above)]; ++e)
        o.up.AddElement(t(1, above, e), t(2, above, e), t(3, above, e), t(4, above, e), t(5, above, e));
    return o;
}

// The roof lines of floor F whose kind the user set by hand to a ridge
// (種類変更, the record's hand-set mark): they are built as the stored kind
// says, whatever faces lie beside them, capped and with no edge band along
// them (a lean-to's eave made a ridge is no eave). Plan ends as the roof
// tables hold them (x1, y1, x2, y2).
std::vector<std::array<int, 4>> HandSetRidges(const CgModel& m, int F) {
    std::vector<std::array<int, 4>> out;
    const int last = std::min<int>(m.roofCounters[0] - 1, int(m.roofHandSet.size()));
    for (int r = 1; r <= last; ++r) {
        const int f7 = m.RoofOutline(7, r);
        if (!m.roofHandSet[size_t(r - 1)] || f7 <= 0 || f7 % 10 != 3 || m.RoofOutline(8, r) % 10 != F) continue;
        out.push_back({RoofPlanX(m.RoofOutline(1, r)), RoofPlanY(m.RoofOutline(2, r)), RoofPlanX(m.RoofOutline(4, r)),
                       RoofPlanY(m.RoofOutline(5, r))});
    }
    return out;
}

// Whether the segment a-b lies along one of the lines (both ends on it,
// within a unit).
bool AlongOneOf(const std::vector<std::array<int, 4>>& lines, double ax, double ay, double bx, double by) {
    for (const auto& l : lines) {
        const double dx = l[2] - l[0], dy = l[3] - l[1], len = std::hypot(dx, dy);
        if (len == 0) continue;
        const auto on = [&](double x, double y) {
            const double t = ((x - l[0]) * dx + (y - l[1]) * dy) / (len * len);
            return std::abs((x - l[0]) * dy - (y - l[1]) * dx) / len <= 1 && t >= -1 / len && t <= 1 + 1 / len;
        };
        if (on(ax, ay) && on(bx, by)) return true;
    }
    return false;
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
    PiecePlane() = default;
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
    // The same plane as the corner rule takes it.
    shared::geometry::RoofPlane Plane() const {
        if (std::abs(nz) < 1e-9) return {0, 0, z0};
        return {-nx / nz, -ny / nz, z0 + (nx * x0 + ny * y0) / nz};
    }
};

// Whether the point lies inside the outline (by the crossing count).
bool InPlan(const PlanPolygon& q, double x, double y) {
    bool odd = false;
    for (size_t i = 0; i < q.size(); ++i) {
        const auto& a = q[i];
        const auto& b = q[(i + 1) % q.size()];
        if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) odd = !odd;
    }
    return odd;
}

// The part of the box lx..hx, ly..hy (a unit wider each way) where `lower`
// runs under `own`: the box cut by the line where the two planes meet.
PlanPolygon WhereLower(const PiecePlane& own, const PiecePlane& lower, double lx, double ly, double hx, double hy) {
    const PlanPolygon box{{lx - 1, ly - 1}, {hx + 1, ly - 1}, {hx + 1, hy + 1}, {lx - 1, hy + 1}};
    return shared::geometry::SplitAtCorner(box, own.Plane(), lower.Plane()).turned;
}

// The roof as it stands where roofs of one floor overlap (a wing's gable
// entered over the main hip by their eaves, the hips of a courtyard plan's
// parts): the upper envelope of the pieces, as the roof data counts it.
// What of another piece lies higher than a piece's plane is not built on
// that piece, nor recorded in the tables the wall-top, post-top and cap
// queries read; on one plane the earlier piece is the roof. Canvas units.
struct RoofEnvelope {
    struct Piece {
        PlanPolygon plan;
        std::vector<double> z;  // the corners' heights (mm)
        PiecePlane plane;
        double lx = 0, ly = 0, hx = 0, hy = 0;
    };
    std::vector<Piece> pieces;
    std::vector<shared::geometry::RoofPieceOutline> outlines;  // the pieces as the corner rule takes them
    // The parts of pieces roofed by a lower neighbour's plane (Lowered), as
    // built: the roof lines over them are not the roof there.
    std::vector<std::pair<PlanPolygon, PiecePlane>> turned;
    std::vector<std::array<double, 6>> hips;  // the corners' hips so built (canvas units, mm)
    // Each piece's overhang bands: the strips between its eaves or verge and
    // the wall standing along them within the overhang. Outside its own
    // block, over them, a piece hides no lower roof: the lower roof runs on
    // under the overhang to the wall, with air between the two.
    std::vector<std::vector<PlanPolygon>> bands;

    void Add(const RoofPolygon& r) {
        Piece p;
        p.plane = PiecePlane(r);
        for (int i = 0; i <= r.last; ++i) {
            const RoofPoint& q = r.p[size_t(i)];
            p.plan.push_back({double(q.x), double(q.y)});
            p.z.push_back(q.z);
        }
        p.lx = p.hx = p.plan[0][0], p.ly = p.hy = p.plan[0][1];
        for (const auto& c : p.plan)
            p.lx = std::min(p.lx, c[0]), p.hx = std::max(p.hx, c[0]), p.ly = std::min(p.ly, c[1]), p.hy = std::max(p.hy, c[1]);
        outlines.push_back({p.plan, p.plane.Plane()});
        pieces.push_back(std::move(p));
    }
    // Finds the pieces' overhang bands against `walls` (SoffitWalls): along
    // each outer edge of a piece (no other piece beside it, not a level top
    // edge: an eave or a verge), the strip out to the nearest wall parallel
    // to it inside the piece, no farther in than MaxOverhang, over the
    // stretch that wall stands along (its corners as deep as it stands, as
    // the soffits turn them: SoffitCutOf).
    void FindBands(const std::vector<std::array<double, 4>>& walls) {
        constexpr double MaxOverhang = 96;  // canvas units: two modules
        constexpr double Tolerance = 1.5;
        bands.assign(pieces.size(), {});
        // Another piece joining the edge: along it, on its outer side, at
        // its height there (a face's pieces, the face beyond a hip).
        const auto beside = [&](size_t self, const std::array<double, 2>& p, const std::array<double, 2>& q,
                                std::array<double, 2> out) {
            const std::array<double, 2> mid{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2};
            const double z = pieces[self].plane(mid[0], mid[1]);
            for (size_t j = 0; j < pieces.size(); ++j) {
                if (j == self) continue;
                const PlanPolygon& o = pieces[j].plan;
                if (std::abs(pieces[j].plane(mid[0], mid[1]) - z) > 5) continue;
                std::array<double, 2> c{0, 0};
                for (const auto& v : o) c[0] += v[0] / double(o.size()), c[1] += v[1] / double(o.size());
                if (out[0] * (c[0] - mid[0]) + out[1] * (c[1] - mid[1]) <= 0) continue;
                for (size_t k = 0; k < o.size(); ++k) {
                    const auto& a = o[k];
                    const auto& b = o[(k + 1) % o.size()];
                    const double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
                    if (len < 1) continue;
                    const double t = ((mid[0] - a[0]) * dx + (mid[1] - a[1]) * dy) / len;
                    const double off = std::abs((mid[0] - a[0]) * dy - (mid[1] - a[1]) * dx) / len;
                    const double across = std::abs((q[0] - p[0]) * dy - (q[1] - p[1]) * dx) / len;  // not parallel
                    if (off < Tolerance && across < Tolerance && t > -Tolerance && t < len + Tolerance) return true;
                }
            }
            return false;
        };
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& b = pieces[i];
            const size_t n = b.plan.size();
            if (n < 3) continue;
            const double top = *std::max_element(b.z.begin(), b.z.end());
            std::array<double, 2> inner{0, 0};
            for (const auto& c : b.plan) inner[0] += c[0] / double(n), inner[1] += c[1] / double(n);
            for (size_t k = 0; k < n; ++k) {
                const size_t l = (k + 1) % n;
                const auto& p = b.plan[k];
                const auto& q = b.plan[l];
                if (std::abs(b.z[k] - b.z[l]) < 1 && b.z[k] > top - 1) continue;  // a ridge or high edge
                const double dx = q[0] - p[0], dy = q[1] - p[1], len = std::hypot(dx, dy);
                if (len < 1) continue;
                const double ux = dx / len, uy = dy / len;
                double nx = -uy, ny = ux;
                if (nx * (inner[0] - p[0]) + ny * (inner[1] - p[1]) < 0) nx = -nx, ny = -ny;
                if (beside(i, p, q, {-nx, -ny})) continue;
                // The walls along the edge inside it: distance in, stretch along.
                struct Along {
                    double a, from, to;
                };
                std::vector<Along> along;
                for (const auto& w : walls) {
                    const double d1 = nx * (w[0] - p[0]) + ny * (w[1] - p[1]), d2 = nx * (w[2] - p[0]) + ny * (w[3] - p[1]);
                    if (std::abs(d1 - d2) > Tolerance) continue;
                    const double a = (d1 + d2) / 2;
                    if (a <= Tolerance || a > MaxOverhang + Tolerance) continue;
                    const double t1 = ux * (w[0] - p[0]) + uy * (w[1] - p[1]), t2 = ux * (w[2] - p[0]) + uy * (w[3] - p[1]);
                    // Standing along the edge itself, a tenth of it at least.
                    if (std::min(len, std::max(t1, t2)) - std::max(0.0, std::min(t1, t2)) < len / 10) continue;
                    const double from = std::max(0.0, std::min(t1, t2) - a), to = std::min(len, std::max(t1, t2) + a);
                    along.push_back({a, from, to});
                }
                for (const Along& w : along) {
                    // A wall farther in than another along the same stretch
                    // stands inside the block.
                    bool nearer = false;
                    for (const Along& v : along)
                        nearer = nearer || (v.a < w.a - Tolerance && v.from < w.to - Tolerance && v.to > w.from + Tolerance);
                    if (nearer) continue;
                    const auto at = [&](double t, double d) {
                        return std::array<double, 2>{p[0] + ux * t + nx * d, p[1] + uy * t + ny * d};
                    };
                    bands[i].push_back({at(w.from, -1), at(w.to, -1), at(w.to, w.a), at(w.from, w.a)});
                }
            }
        }
    }
    // Whether the plane of the piece `b` runs lower than `own` (the plane
    // of the piece `self`) anywhere over the two pieces' common part, or
    // less than a slab's thickness over it in the middle of a part: the two
    // roofs meet there, with no air between them throughout.
    bool Cross(const PiecePlane& own, int self, const Piece& b) const {
        constexpr double Touch = 5, Slab = 150;  // mm
        if (self < 0 || size_t(self) >= pieces.size()) return true;
        for (const auto& q : shared::geometry::ConvexPartsInside(b.plan, pieces[size_t(self)].plan, 0.5)) {
            double cx = 0, cy = 0;
            for (const auto& v : q) {
                if (b.plane(v[0], v[1]) - own(v[0], v[1]) < -Touch) return true;
                cx += v[0] / double(q.size()), cy += v[1] / double(q.size());
            }
            if (b.plane(cx, cy) - own(cx, cy) < Slab) return true;
        }
        return false;
    }
    // The parts of the other pieces that lie higher than `own` (the plane of
    // the piece `self`, or of a whole face with -1, which no piece of the
    // same plane cuts) over the extent lx..hx, ly..hy. Each part is convex.
    // With `inBlock`, a higher piece's overhang bands are not counted where
    // there is air between the two (Cross): the lower piece runs on under
    // them to the wall.
    std::vector<PlanPolygon> Above(const PiecePlane& own, int self, double lx, double ly, double hx, double hy,
                                   bool inBlock = false) const {
        std::vector<PlanPolygon> out;
        constexpr double Level = 1;  // mm: nearer than this, one plane
        for (size_t j = 0; j < pieces.size(); ++j) {
            const Piece& b = pieces[j];
            if (int(j) == self || b.plan.size() < 3) continue;
            if (b.hx <= lx || b.lx >= hx || b.hy <= ly || b.ly >= hy) continue;
            std::vector<double> up;
            bool level = true;
            for (size_t k = 0; k < b.plan.size(); ++k) {
                up.push_back(b.z[k] - own(b.plan[k][0], b.plan[k][1]));
                level = level && std::abs(up.back()) < Level;
            }
            if (level && (self < 0 || int(j) > self)) continue;
            PlanPolygon part;
            for (size_t k = 0; k < b.plan.size(); ++k) {
                const size_t l = (k + 1) % b.plan.size();
                if (level || up[k] >= 0) part.push_back(b.plan[k]);
                if (!level && ((up[k] > 0 && up[l] < 0) || (up[k] < 0 && up[l] > 0))) {
                    const double t = up[k] / (up[k] - up[l]);
                    part.push_back({b.plan[k][0] + t * (b.plan[l][0] - b.plan[k][0]),
                                    b.plan[k][1] + t * (b.plan[l][1] - b.plan[k][1])});
                }
            }
            // Higher by no more than the level margin anywhere: no part.
            double most = 0;
            for (const double u : up) most = std::max(most, u);
            if (!level && most < Level) continue;
            if (part.size() < 3 || std::abs(shared::geometry::SignedArea(part)) <= 1e-3) continue;
            // On one plane the two are one roof, overhang or not; and where
            // the two planes cross over the piece (a valley between them),
            // the roofs meet there, the lower one cut at the higher.
            if (inBlock && !level && j < bands.size() && !bands[j].empty() && !Cross(own, self, b)) {
                for (auto& q : shared::geometry::ConvexPartsOutside(part, bands[j], 0.5)) out.push_back(std::move(q));
                continue;
            }
            out.push_back(std::move(part));
        }
        return out;
    }
    // The planes of the other pieces on which the piece `self` of plane
    // `own` and outline `plan` turns a corner of the storey above on a hip
    // (shared::geometry::CornerNeighbours: two lean-tos meeting there, the
    // one's level high edge running on over the other's verge): over the
    // part of this piece where such a plane runs lower, that plane is the
    // roof, so no triangle is left open between the two.
    std::vector<PiecePlane> Lowered(const PiecePlane& own, const PlanPolygon& plan, int self) const {
        std::vector<PiecePlane> out;
        for (const int j : shared::geometry::CornerNeighbours(plan, own.Plane(), outlines, self))
            out.push_back(pieces[size_t(j)].plane);
        return out;
    }
    // Narrows t0..t1 to the part of the segment a + t (dx, dy) inside the
    // convex outline q moved in by `inset` canvas units (out where negative),
    // its moved outline counted inside when `closed`; false when no part is.
    static bool ClipToConvex(const PlanPolygon& q, const std::array<double, 3>& a, double dx, double dy, double inset,
                             bool closed, double& t0, double& t1) {
        const double sg = shared::geometry::SignedArea(q) > 0 ? 1 : -1;
        for (size_t i = 0; i < q.size(); ++i) {
            const auto& p = q[i];
            const auto& r = q[(i + 1) % q.size()];
            // Outward normal.
            const double nx = sg * (r[1] - p[1]), ny = -sg * (r[0] - p[0]), nl = std::hypot(nx, ny);
            if (nl == 0) continue;
            const double at0 = (nx * (a[0] - p[0]) + ny * (a[1] - p[1])) / nl + inset, rate = (nx * dx + ny * dy) / nl;
            if (std::abs(rate) < 1e-12) {
                if (closed ? at0 > 0 : at0 >= 0) return false;
                continue;
            }
            const double t = -at0 / rate;
            if (rate > 0) t1 = std::min(t1, t);
            else t0 = std::max(t0, t);
            if (t0 >= t1) return false;
        }
        return true;
    }
    // The stretches of the roof line a-b (canvas units, mm) over the turned
    // parts (edges on a part's outline included) that stand above the plane
    // roofing them: the high edge and verge the corner's hip took away.
    std::vector<std::pair<double, double>> Turned(const std::array<double, 3>& a, const std::array<double, 3>& b) const {
        constexpr double Level = 5;  // mm
        std::vector<std::pair<double, double>> out;
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        for (const auto& [q, plane] : turned) {
            double t0 = 0, t1 = 1;
            if (!ClipToConvex(q, a, dx, dy, -0.5, true, t0, t1)) continue;
            const auto up = [&](double t) { return (a[2] + t * (b[2] - a[2])) - plane(a[0] + t * dx, a[1] + t * dy) - Level; };
            const double u0 = up(t0), u1 = up(t1);
            if (u0 <= 0 && u1 <= 0) continue;
            double h0 = t0, h1 = t1;
            if (u0 <= 0) h0 = t0 + (t1 - t0) * u0 / (u0 - u1);
            else if (u1 <= 0) h1 = t0 + (t1 - t0) * u0 / (u0 - u1);
            if (h1 - h0 > 1e-9) out.push_back({h0, h1});
        }
        return out;
    }
    // The stretches (parts of 0..1) of the roof line a-b (canvas units, mm)
    // that lie under a piece higher than the line, in order and joined.
    // With `capped` (the line's cap asked about), also where it runs along
    // the outline of pieces higher than it on both its sides (under the
    // ridge of a higher roof), and where a piece's plane passes through the
    // line inside its outline: a lower roof's ridge run on under a higher
    // roof whose face there lies in the plane of the ridge's other face (the
    // two one plane there) is no line of the roof as it stands.
    std::vector<std::pair<double, double>> Hidden(const std::array<double, 3>& a, const std::array<double, 3>& b,
                                                  bool capped = false) const {
        constexpr double Level = 5;  // mm
        const double dx = b[0] - a[0], dy = b[1] - a[1], length = std::hypot(dx, dy);
        // No other piece's plane higher than the piece's own at (x, y): the
        // piece is the roof there.
        const auto topAt = [&](const Piece& q, double x, double y) {
            for (const Piece& r : pieces)
                if (&r != &q && r.plan.size() >= 3 && InPlan(r.plan, x, y) && r.plane(x, y) > q.plane(x, y) + 1) return false;
            return true;
        };
        // The stretches of the line moved `side` units across it strictly
        // inside a piece (by a hundredth of a unit) whose plane lies over
        // the line by more than `level` mm, `least` long at least (parts).
        const auto under = [&](double side, double level, double least) {
            std::vector<std::pair<double, double>> in;
            const std::array<double, 3> s{a[0] - dy / length * side, a[1] + dx / length * side, a[2]};
            for (const Piece& q : pieces) {
                if (q.plan.size() < 3) continue;
                if (std::max(s[0], s[0] + dx) <= q.lx || std::min(s[0], s[0] + dx) >= q.hx ||
                    std::max(s[1], s[1] + dy) <= q.ly || std::min(s[1], s[1] + dy) >= q.hy)
                    continue;
                double t0 = 0, t1 = 1;
                if (!ClipToConvex(q.plan, s, dx, dy, 0.01, false, t0, t1)) continue;
                const auto up = [&](double t) {
                    return q.plane(s[0] + t * dx, s[1] + t * dy) - (a[2] + t * (b[2] - a[2])) - level;
                };
                const double u0 = up(t0), u1 = up(t1);
                if (u0 <= 0 && u1 <= 0) continue;
                double h0 = t0, h1 = t1;
                if (u0 <= 0) h0 = t0 + (t1 - t0) * u0 / (u0 - u1);
                else if (u1 <= 0) h1 = t0 + (t1 - t0) * u0 / (u0 - u1);
                if (h1 - h0 <= least) continue;
                // A plane through the line is the roof over it only where
                // it is the roof on both sides of it.
                if (level < 0) {
                    const double t = (h0 + h1) / 2, x = a[0] + t * dx, y = a[1] + t * dy;
                    const double nx = -dy / length * 2, ny = dx / length * 2;  // two units across
                    if (!topAt(q, x + nx, y + ny) || !topAt(q, x - nx, y - ny)) continue;
                }
                in.push_back({h0, h1});
            }
            std::sort(in.begin(), in.end());
            std::vector<std::pair<double, double>> out;
            for (const auto& h : in) {
                if (!out.empty() && h.first <= out.back().second + 1e-9) out.back().second = std::max(out.back().second, h.second);
                else out.push_back(h);
            }
            return out;
        };
        if (length <= 0) return {};
        std::vector<std::pair<double, double>> in = under(0, Level, 1e-9);
        if (capped) {
            // Half a unit at least: not a piece the line only touches.
            const double least = 0.5 / length;
            const auto left = under(0.05, Level, least), right = under(-0.05, Level, least);
            for (const auto& [l0, l1] : left)
                for (const auto& [r0, r1] : right)
                    if (std::min(l1, r1) - std::max(l0, r0) > least) in.push_back({std::max(l0, r0), std::min(l1, r1)});
            for (const auto& h : under(0, -Level, least)) in.push_back(h);
        }
        std::sort(in.begin(), in.end());
        std::vector<std::pair<double, double>> out;
        for (const auto& h : in) {
            if (!out.empty() && h.first <= out.back().second + 1e-9) out.back().second = std::max(out.back().second, h.second);
            else out.push_back(h);
        }
        return out;
    }
};

// The floor's roof lines as the roof stands: the stretches of each under a
// higher piece of the floor are taken out of RoofLineTable (a line left
// wholly under one goes), so the wall-top queries that read the lines see
// the roof the faces show.
void TrimHiddenLines(int floor, const RoofEnvelope& envelope) {
    const int count = RoofLineCount.at(size_t(floor));
    if (count < 1 || envelope.pieces.size() < 2) return;
    std::vector<std::array<int16_t, 7>> rows;
    bool changed = false;
    for (int i = 1; i <= count; ++i) {
        std::array<int16_t, 7> r{};
        for (int f = 1; f <= 7; ++f) r[size_t(f - 1)] = RoofLineTable(floor, f, i);
        const std::array<double, 3> a{double(r[0]), double(r[1]), double(r[2])}, b{double(r[3]), double(r[4]), double(r[5])};
        auto hidden = envelope.Hidden(a, b);
        if (!envelope.turned.empty()) {
            for (const auto& h : envelope.Turned(a, b)) hidden.push_back(h);
            std::sort(hidden.begin(), hidden.end());
            std::vector<std::pair<double, double>> joined;
            for (const auto& h : hidden) {
                if (!joined.empty() && h.first <= joined.back().second + 1e-9)
                    joined.back().second = std::max(joined.back().second, h.second);
                else joined.push_back(h);
            }
            hidden = std::move(joined);
        }
        if (hidden.empty()) {
            rows.push_back(r);
            continue;
        }
        changed = true;
        const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
        double from = 0;
        const auto keep = [&](double t0, double t1) {
            if ((t1 - t0) * len < 1) return;  // less than a unit left
            std::array<int16_t, 7> q = r;
            for (int k = 0; k < 3; ++k) {
                q[size_t(k)] = base::CInt(a[size_t(k)] + t0 * (b[size_t(k)] - a[size_t(k)]));
                q[size_t(k + 3)] = base::CInt(a[size_t(k)] + t1 * (b[size_t(k)] - a[size_t(k)]));
            }
            rows.push_back(q);
        };
        for (const auto& [h0, h1] : hidden) {
            keep(from, h0);
            from = h1;
        }
        keep(from, 1);
    }
    // A corner's hip is a line of the roof as it stands (a wall under it is
    // cut there), of the ridges' and hips' class.
    for (const auto& h : envelope.hips) {
        std::array<int16_t, 7> q{};
        for (int k = 0; k < 6; ++k) q[size_t(k)] = base::CInt(h[size_t(k)]);
        q[6] = 2;
        rows.push_back(q);
        changed = true;
    }
    if (!changed) return;
    const int n = std::min<int>(int(rows.size()), MaxRoofRows);
    if (int(rows.size()) > MaxRoofRows) RoofLimitsReached.lines = true;
    for (int i = 1; i <= n; ++i)
        for (int f = 1; f <= 7; ++f) RoofLineTable(floor, f, i) = rows[size_t(i - 1)][size_t(f - 1)];
    for (int i = n + 1; i <= count; ++i)
        for (int f = 1; f <= 7; ++f) RoofLineTable(floor, f, i) = 0;
    RoofLineCount[size_t(floor)] = static_cast<int16_t>(n);
}

void Colour(rm::MeshBuilder& mb, int entry) {
    const CgColor c = CgColorTable[size_t(entry)];
    mb.SetColorRGB(c.r, c.g, c.b);
}

// The outline band of a face: upper ring 0.8 above, lower ring at the heights.
// Under the storey above, only the stretches of the outline outside its rooms.
void RoofEdgeBand(SceneModel& s, const Place& at, const RoofPolygon& f, int floor, const StoreyOver& over,
                  const std::vector<std::array<int, 4>>& handRidges, const RoofEnvelope& envelope) {
    const int m = f.last;
    if (m < 2 || CgOptions[size_t(floor - 1)] == 0) return;
    // Not under a higher roof of the floor either.
    std::vector<PlanPolygon> hidden = over.rooms;
    struct Turned {
        PlanPolygon part;
        PiecePlane lower;
        PlanPolygon lowerPlan;
    };
    std::vector<Turned> turned;
    PlanPolygon plan;  // the face's outline
    {
        double lx = f.p[0].x, hx = lx, ly = f.p[0].y, hy = ly;
        for (int i = 1; i <= m; ++i)
            lx = std::min<double>(lx, f.p[size_t(i)].x), hx = std::max<double>(hx, f.p[size_t(i)].x),
            ly = std::min<double>(ly, f.p[size_t(i)].y), hy = std::max<double>(hy, f.p[size_t(i)].y);
        for (auto& a : envelope.Above(PiecePlane(f), -1, lx, ly, hx, hy)) hidden.push_back(std::move(a));
        // Nor where the roof turns a corner on a lower neighbour's slope:
        // there the band runs on the neighbour's plane (below).
        for (int i = 0; i <= m; ++i) plan.push_back({double(f.p[size_t(i)].x), double(f.p[size_t(i)].y)});
        const PiecePlane own(f);
        for (const int j : shared::geometry::CornerNeighbours(plan, own.Plane(), envelope.outlines, -1)) {
            const RoofEnvelope::Piece& lower = envelope.pieces[size_t(j)];
            PlanPolygon part = WhereLower(own, lower.plane, lx, ly, hx, hy);
            if (part.empty()) continue;
            turned.push_back({part, lower.plane, lower.plan});
            hidden.push_back(std::move(part));
        }
    }
    // The open stretches of each edge; the ring as it is when none is cut.
    // None along a line set by hand to a ridge.
    std::vector<std::vector<std::pair<double, double>>> open(size_t(m + 1), {{0.0, 1.0}});
    bool whole = true;
    for (int i = 0; i <= m && (!hidden.empty() || !handRidges.empty()); ++i) {
        const RoofPoint& a = f.p[size_t(i)];
        const RoofPoint& b = f.p[size_t(i + 1 > m ? 0 : i + 1)];
        if (AlongOneOf(handRidges, a.x, a.y, b.x, b.y)) open[size_t(i)].clear();
        else if (!hidden.empty()) open[size_t(i)] = StoreyOver::OpenOf(hidden, a.x, a.y, b.x, b.y);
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
            // Over a turned corner the edge's stretch on the outer side (not
            // the seam, along which the neighbour's slope runs on) is the
            // neighbour's edge: its band at that plane's heights.
            const double sg = shared::geometry::SignedArea(plan) > 0 ? 1 : -1;
            const double ex = double(b.x) - a.x, ey = double(b.y) - a.y, el = std::hypot(ex, ey);
            for (const Turned& c : turned) {
                if (el == 0) break;
                for (const auto& [t0, t1] : StoreyOver::Complement(StoreyOver::OpenOf({c.part}, a.x, a.y, b.x, b.y))) {
                    if ((t1 - t0) * el < 1) continue;
                    const double tm = (t0 + t1) / 2, mx = a.x + tm * ex, my = a.y + tm * ey;
                    const double ox = sg * ey / el, oy = -sg * ex / el;  // outward
                    if (InPlan(c.lowerPlan, mx + ox, my + oy)) continue;
                    for (const double t : {t0, t1}) {
                        const double x = a.x + t * ex, y = a.y + t * ey, z = c.lower(x, y);
                        mb.AddVertex(at.X(x), at.Y(z, 0.8), at.Z(y));
                        mb.AddVertex(at.X(x), at.Y(z), at.Z(y));
                    }
                    dx.AddFace(mb, {v, v + 1, v + 3, v + 2});
                    v += 4;
                }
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

void RoofPieceSlab(SceneModel& s, const Place& at, RoofPolygon& r, int floor, const StoreyOver& over,
                   RoofEnvelope& envelope, int self) {
    ReducePiece(r);
    PlanPolygon plan;
    for (int i = 0; i <= r.last; ++i) plan.push_back({double(r.p[size_t(i)].x), double(r.p[size_t(i)].y)});
    const PiecePlane plane(r);
    // The piece where no higher roof of the floor lies over it: recorded
    // and built in convex parts, the rest left to the roof over it.
    std::vector<PlanPolygon> open{plan};
    {
        double lx = plan[0][0], hx = lx, ly = plan[0][1], hy = ly;
        for (const auto& c : plan)
            lx = std::min(lx, c[0]), hx = std::max(hx, c[0]), ly = std::min(ly, c[1]), hy = std::max(hy, c[1]);
        const auto above = envelope.Above(plane, self, lx, ly, hx, hy, true);
        if (!above.empty()) open = shared::geometry::ConvexPartsOutside(plan, above, 0.5);
    }
    // Each open part's plane: the piece's own, or a lower neighbour's where
    // the roof turns a corner on a hip over it.
    std::vector<PiecePlane> planes(open.size(), plane);
    for (const PiecePlane& lower : envelope.Lowered(plane, plan, self)) {
        std::vector<PlanPolygon> parts;
        std::vector<PiecePlane> partPlanes;
        for (size_t o = 0; o < open.size(); ++o) {
            const PiecePlane& own = planes[o];
            const shared::geometry::CornerSplit split = shared::geometry::SplitAtCorner(open[o], own.Plane(), lower.Plane());
            if (split.hip.size() == 2 &&
                std::hypot(split.hip[0][0] - split.hip[1][0], split.hip[0][1] - split.hip[1][1]) >= 1)
            {
                // An end on a corner of the piece (the eaves' corner) takes
                // that corner's height, so it meets the lines ending there.
                const auto height = [&](const std::array<double, 2>& e) {
                    for (int i = 0; i <= r.last; ++i)
                        if (std::abs(r.p[size_t(i)].x - e[0]) < 0.01 && std::abs(r.p[size_t(i)].y - e[1]) < 0.01)
                            return double(r.p[size_t(i)].z);
                    return lower(e[0], e[1]);
                };
                envelope.hips.push_back({split.hip[0][0], split.hip[0][1], height(split.hip[0]), split.hip[1][0],
                                         split.hip[1][1], height(split.hip[1])});
            }
            const PlanPolygon side[2] = {split.turned, split.rest};  // [0] where the neighbour runs lower
            for (int k = 0; k < 2; ++k)
                if (side[k].size() >= 3 && std::abs(shared::geometry::SignedArea(side[k])) > 0.5) {
                    parts.push_back(side[k]);
                    partPlanes.push_back(k == 0 ? lower : own);
                    if (k == 0) envelope.turned.push_back({side[k], lower});
                }
        }
        open = std::move(parts);
        planes = std::move(partPlanes);
    }
    const bool cut = !(open.size() == 1 && open[0] == plan);
    if (!cut) {
        if (!RecordRoofPiece(r, floor)) return;
    } else {
        // The tables take triangles of the parts, heights from the plane.
        for (size_t o = 0; o < open.size(); ++o) {
            const PlanPolygon& part = open[o];
            for (size_t k = 1; k + 1 < part.size(); ++k) {
                RoofPolygon t;
                t.last = 2;
                for (const size_t i : {size_t(0), k, k + 1})
                    t.p[i == 0 ? 0 : i == k ? 1 : 2] = {base::CInt(part[i][0]), base::CInt(part[i][1]),
                                                         base::CInt(planes[o](part[i][0], part[i][1]))};
                if (!RecordRoofPiece(t, floor)) return;
            }
        }
    }
    if (CgOptions[size_t(floor - 1)] == 0) return;
    if (cut) {
        // Each open part as its own piece: less the storey above, in fans.
        for (size_t o = 0; o < open.size(); ++o) {
            const PlanPolygon& part = open[o];
            const PiecePlane& plane = planes[o];
            bool whole = true;
            for (const auto& q : over.Uncovered(part, whole)) {
                const size_t n = q.size();
                for (size_t k = 1; k + 1 < n; k += 2) {
                    std::vector<std::array<double, 3>> pts;
                    for (const size_t i : {size_t(0), k, k + 1, k + 2}) {
                        if (i >= n) break;
                        pts.push_back({q[i][0], q[i][1], plane(q[i][0], q[i][1])});
                    }
                    if (pts.size() >= 3) RoofSlab(s, at, r, pts, floor);
                }
            }
        }
        return;
    }
    // Built where the storey above does not stand, heights from the piece's plane.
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

namespace {

// The caps of floor F's ridges and hips; with the envelope of the floor's
// pieces, only along the stretches of each line that no higher piece hides.
void CapsOf(SceneModel& s, const CgModel& m, int F, const RoofEnvelope* envelope) {
    if (CgOptions[size_t(F - 1)] != 1 || CgOptions[26] != 1 || RoofEdgeStoreCount.at(size_t(F)) < 1) return;
    // The floor's roof faces and lines are made: the caps only read them (and
    // the plan), so the faces a cap's ends ask about are looked up filed.
    const LookupScope lookups;
    const Place at{s, m.ModuleSize};
    const StoreyOver over = StoreyOverOf(m, F);
    const int count = RoofEdgeStoreCount[size_t(F)];
    // The roof-plan records, then the hips the roof turned its corners on
    // (lines of the roof as it stands that no record holds).
    // A hip built piece by piece (a face split into parts) comes in
    // stretches end to end: joined into one line.
    std::vector<std::array<double, 6>> joined = envelope ? envelope->hips : std::vector<std::array<double, 6>>{};
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < joined.size() && !merged; ++a)
            for (size_t b = a + 1; b < joined.size() && !merged; ++b) {
                const auto& p = joined[a];
                const auto& q = joined[b];
                for (const int pe : {0, 3})
                    for (const int qe : {0, 3}) {
                        if (merged || std::hypot(p[size_t(pe)] - q[size_t(qe)], p[size_t(pe + 1)] - q[size_t(qe + 1)]) > 0.5) continue;
                        const double ux = p[3] - p[0], uy = p[4] - p[1], vx = q[3] - q[0], vy = q[4] - q[1];
                        if (std::abs(ux * vy - uy * vx) > 1e-3 * std::hypot(ux, uy) * std::hypot(vx, vy)) continue;
                        const int po = 3 - pe, qo = 3 - qe;  // the far ends
                        joined[a] = {p[size_t(po)], p[size_t(po + 1)], p[size_t(po + 2)], q[size_t(qo)], q[size_t(qo + 1)], q[size_t(qo + 2)]};
                        joined.erase(joined.begin() + std::ptrdiff_t(b));
                        merged = true;
                    }
            }
    }
    const int hips = int(joined.size());
    const auto field = [&](int f, int i) {
        if (i > count) return f == 7 ? int16_t(4) : base::CInt(joined[size_t(i - count - 1)][size_t(f - 1)]);
        return base::CInt(double(RoofEdgeStore(F, f, i)));
    };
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
    const std::vector<std::array<int, 4>> handRidges = HandSetRidges(m, F);
    // The plan filed once for every ridge of the floor.
    const shared::RoofStretchFiling stretches(lines, plan);
    for (int i = 1; i <= count + hips; ++i) {
        BuildIndex = static_cast<int16_t>(std::min(i, count));
        const int16_t kind = field(7, i);
        if (kind != 3 && kind != 4) continue;
        const int16_t ex1 = field(1, i), ey1 = field(2, i), ez1 = field(3, i);
        const int16_t ex2 = field(4, i), ey2 = field(5, i), ez2 = field(6, i);
        // A ridge the user set by hand is capped as its kind says, whatever
        // the faces beside it.
        const bool byHand = kind == 3 && AlongOneOf(handRidges, ex1, ey1, ex2, ey2);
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
        // Nor where a higher roof of the floor lies over it: a hip or ridge
        // that runs in under another roof is capped up to where it goes
        // under, and that end meets the roof there.
        // Nor where the roof turned a corner on a hip over it (a lean-to's
        // high edge running on over its neighbour): the hip's cap takes
        // over there, its end meeting the line's.
        std::vector<std::pair<double, double>> underRoof, cut;
        if (envelope) {
            const std::array<double, 3> a{double(ex1), double(ey1), double(ez1)}, b{double(ex2), double(ey2), double(ez2)};
            // A roof-plan line lying in a face of another roof (inside its
            // outline) runs in under that face there; a corner's hip is the
            // line where its two planes meet, over the piece it turns.
            underRoof = envelope->Hidden(a, b, i <= count);
            cut = underRoof;
            if (i <= count && !envelope->turned.empty()) {
                for (const auto& h : envelope->Turned(a, b)) cut.push_back(h);
                std::sort(cut.begin(), cut.end());
            }
            std::vector<std::pair<double, double>> open;
            for (const auto& [a0, a1] : parts) {
                double from = a0;
                for (const auto& [h0, h1] : cut) {
                    if (h1 <= from || h0 >= a1) continue;
                    if (h0 > from) open.push_back({from, h0});
                    from = std::max(from, h1);
                }
                if (from < a1) open.push_back({from, a1});
            }
            parts = std::move(open);
        }
        const auto atRoof = [&](double t) {
            for (const auto& [h0, h1] : underRoof)
                if (std::abs(t - h0) < 1e-9 || std::abs(t - h1) < 1e-9) return true;
            return false;
        };
        const double elen = std::hypot(double(ex2) - ex1, double(ey2) - ey1);
        // A corner's hip starts at the storey's corner: its cap starts where
        // it, a cap's width either side, clears the storey's walls there.
        if (i > count && elen > 0 && !over.up.empty()) {
            const double reach = m.ProjectSettings[8] * 96.0 / m.ModuleSize / 2 + 0.5;  // half a wall, canvas units
            const double half = 5, nx = -(double(ey2) - ey1) / elen * half, ny = (double(ex2) - ex1) / elen * half;
            const bool firstHigh = ez1 >= ez2;
            double clear = 1;  // none clear: no cap
            for (double s = 0; s < elen; s += 0.25) {
                const double t = firstHigh ? s / elen : 1 - s / elen;
                const double x = ex1 + t * (double(ex2) - ex1), y = ey1 + t * (double(ey2) - ey1);
                if (!over.NearRoom(x, y, reach) && !over.NearRoom(x + nx, y + ny, reach) && !over.NearRoom(x - nx, y - ny, reach)) {
                    clear = s / elen;
                    break;
                }
            }
            for (auto& [a0, a1] : parts) {
                if (firstHigh) a0 = std::max(a0, clear);
                else a1 = std::min(a1, 1 - clear);
            }
            std::erase_if(parts, [](const auto& p) { return p.second <= p.first; });
        }
        const size_t wholeParts = parts.size();
        for (size_t part = 0; part < parts.size(); ++part) {
            const auto [t0, t1] = parts[part];
            if (elen > 0 && (t1 - t0) * elen < 2) continue;  // nothing left to cap
            const auto along = [&](double t, int16_t a, int16_t b) { return base::CInt(a + t * (double(b) - a)); };
            int16_t x1 = along(t0, ex1, ex2), y1 = along(t0, ey1, ey2), z1 = along(t0, ez1, ez2);
            int16_t x2 = along(t1, ex1, ex2), y2 = along(t1, ey1, ey2), z2 = along(t1, ez1, ez2);
            const bool atWall1 = t0 > 0, atWall2 = t1 < 1;
            if (kind == 3) {
                const double mx = base::I16(x1 + x2) / 2.0, my = base::I16(y1 + y2) / 2.0;
                const float q1x = float((x1 + mx) / 2.0), q1y = float((y1 + my) / 2.0);
                const float q2x = float((x2 + mx) / 2.0), q2y = float((y2 + my) / 2.0);
                if (!byHand && (YchkMen(q1x, q1y, float(z1)) != 0 || YchkMen(q2x, q2y, float(z1)) != 0)) continue;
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
            // A corner's hip (past the roof-plan lines) has no twin record
            // at its foot, but its foot is the eaves' corner: joined there
            // as an ordinary hip's foot is.
            const bool cornerHip = i > count;
            const bool joined1 = atWall1 || z1 > z2 || cornerHip || sharedEnd(x1, y1, z1);
            const bool joined2 = atWall2 || z2 > z1 || cornerHip || sharedEnd(x2, y2, z2);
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
            // Cover test at the bar's four lower corners; an end that runs in
            // under a higher roof is tested a little short of it, where that
            // roof no longer lies over the line.
            const bool under1 = atRoof(t0), under2 = atRoof(t1);
            double ans[4];
            for (int k = 0; k < 4; ++k) {
                const bool first = k % 2 == 0, shifted = first ? under1 : under2;
                double px = bar[size_t(k)].x, py = bar[size_t(k)].y, pz = first ? z1 : z2;
                const double len = std::hypot(double(x2) - x1, double(y2) - y1);
                if (shifted && len > 0) {
                    const double in = std::min(12.0, len / 4) / len * (first ? 1 : -1);
                    px += in * (double(x2) - x1), py += in * (double(y2) - y1), pz += in * (double(z2) - z1);
                }
                ans[k] = YchkMen(float(px), float(py), float(pz));
            }
            if (kind == 4 && !(ans[0] == 0 && ans[1] == 0 && ans[2] == 0 && ans[3] == 0)) {
                // A roof beside the hip lies over the cap at an end (the
                // roof its foot meets, or one a little higher than the hip
                // that it runs along for a stretch): the hip is capped from
                // where both corners stand in the open, a canvas unit at a
                // time inwards, and that end meets the roof. Covered to the
                // other end, it takes no cap.
                if (part >= wholeParts || elen <= 0) continue;
                const auto open = [&](double t) {
                    const int16_t x = along(t, ex1, ex2), y = along(t, ey1, ey2), z = along(t, ez1, ez2);
                    return YchkMen(float(x + a * sv.x), float(y + a * sv.y), float(z)) == 0 &&
                           YchkMen(float(x - a * sv.x), float(y - a * sv.y), float(z)) == 0;
                };
                // Open for three units on: a seam between the faces of the
                // roof beside it is no way out from under that roof.
                const double step = 1 / elen;
                const auto openOn = [&](double t, double dir) {
                    return open(t) && open(t + dir * step) && open(t + 2 * dir * step);
                };
                double n0 = t0, n1 = t1;
                bool found = true;
                if (ans[0] != 0 || ans[2] != 0) {
                    for (n0 = t0 + step; n0 < t1 - 2 * step && !openOn(n0, 1); n0 += step) {}
                    found = openOn(n0, 1);
                }
                if (found && (ans[1] != 0 || ans[3] != 0)) {
                    for (n1 = t1 - step; n1 > n0 + 2 * step && !openOn(n1, -1); n1 -= step) {}
                    found = openOn(n1, -1);
                }
                if (found && (n1 - n0) * elen >= 2) parts.push_back({n0, n1});
                continue;
            }
            if (kind == 3 && !byHand && !((ans[0] == 0 || ans[1] == 0) && (ans[2] == 0 || ans[3] == 0))) continue;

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

}  // namespace

void RoofCaps(SceneModel& s, const CgModel& m, int F) { CapsOf(s, m, F, nullptr); }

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
    if (!cut.behind.empty()) {
        std::vector<std::vector<P2>> next;
        for (const auto& q : parts)
            for (auto& r : shared::geometry::ConvexPartsOutside(q, cut.behind, 1e-4)) next.push_back(std::move(r));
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

// Triangles of a simple plan polygon (either winding), ear by ear.
std::vector<std::array<std::array<double, 2>, 3>> Triangles(PlanPolygon q) {
    std::vector<std::array<std::array<double, 2>, 3>> out;
    const double sign = shared::geometry::SignedArea(q) >= 0 ? 1 : -1;
    const auto cross = [](const auto& a, const auto& b, const auto& c) {
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    };
    while (q.size() > 3) {
        const size_t n = q.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            const auto &a = q[(i + n - 1) % n], &b = q[i], &c = q[(i + 1) % n];
            if (sign * cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                const auto& p = q[j];
                empty = !(sign * cross(a, b, p) > 0 && sign * cross(b, c, p) > 0 && sign * cross(c, a, p) > 0);
            }
            if (empty) ear = i;
        }
        if (ear == n) ear = 0;  // nothing convex left: a degenerate rest
        out.push_back({q[(ear + n - 1) % n], q[ear], q[(ear + 1) % n]});
        q.erase(q.begin() + std::ptrdiff_t(ear));
    }
    if (q.size() == 3) out.push_back({q[0], q[1], q[2]});
    return out;
}

// An upright side of a soffit board, from the board at `z` up to the roof
// (`hu` at u, `hv` at v), plan units and mm.
struct SoffitSide {
    std::array<double, 2> u, v;
    double z, hu, hv;
};

// A traced roof face in plan units (its corners once each) with their
// heights in mm; the face's eaves height (its lowest corner) is returned.
double SoffitFacePlan(const RoofPolygon& face, PlanPolygon& plan, std::vector<double>& heights) {
    double z = face.p[0].z;
    for (int i = 0; i <= face.last; ++i) {
        const RoofPoint& p = face.p[size_t(i)];
        const std::array<double, 2> q{double(p.x) * 10, -double(p.y) * 10};
        if (plan.empty() || plan.back() != q) plan.push_back(q), heights.push_back(double(p.z));
        z = std::min(z, double(p.z));
    }
    while (plan.size() > 1 && plan.front() == plan.back()) plan.pop_back(), heights.pop_back();
    return z;
}

// The soffit under one traced roof face (canvas units, heights in mm): the
// parts of the face in plan that nothing stands over and no higher face of
// the floor covers, as the take-off counts them (face `number` of the
// region), boarded level at the face's eaves height (its lowest corner).
// Each edge of the parts that does not meet the roof already is handed on
// in `sides`, to be closed up to the roof (a wall, a verge, the storey
// above).
template <class Vertex>
void SoffitFaceBuild(SceneModel& s, const Vertex& vertex, const RoofPolygon& face, int number,
                     const shared::geometry::SoffitRegion& region, std::vector<SoffitSide>& sides) {
    PlanPolygon plan;
    std::vector<double> heights;
    const double z = SoffitFacePlan(face, plan, heights);
    if (plan.size() < 3) return;
    const std::vector<PlanPolygon> parts = region.FaceParts(number);
    if (parts.empty()) return;
    const PiecePlane roof(face);
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& board = *s.WorkMeshBuilder;
    int n = 0;
    for (const PlanPolygon& q : parts)
        for (const auto& t : Triangles(q)) {
            for (const auto& p : t) vertex(board, p[0] / 10, -p[1] / 10, z);
            dx.AddFace2(board, {n, n + 1, n + 2});
            n += 3;
        }
    if (n == 0) return;
    board.GenerateNormals(0, 0);
    Colour(board, 14);
    s.GroupMeshBuilder->AddMeshBuilder(board, 0);
    for (const PlanPolygon& q : parts)
        for (size_t i = 0; i < q.size(); ++i) {
            const auto& u = q[i];
            const auto& v = q[(i + 1) % q.size()];
            const double hu = std::max(z, roof(u[0] / 10, -u[1] / 10)), hv = std::max(z, roof(v[0] / 10, -v[1] / 10));
            if (hu - z >= 1 || hv - z >= 1) sides.push_back({u, v, z, hu, hv});
        }
}

// The sides of a floor's soffit boards, closed up to the roof: where two
// boards at one height meet along a side (two parts of a face, two faces at
// a hip or ridge over the overhang) it lies inside the soffit and is left
// open; the rest rises to the roof.
template <class Vertex>
void SoffitSidesBuild(SceneModel& s, const Vertex& vertex, const std::vector<SoffitSide>& sides) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& side = *s.WorkMeshBuilder;
    int n = 0;
    for (size_t k = 0; k < sides.size(); ++k) {
        const SoffitSide& c = sides[k];
        const double dx0 = c.v[0] - c.u[0], dy0 = c.v[1] - c.u[1], len = std::hypot(dx0, dy0);
        if (len < 1e-6) continue;
        // The stretches of it another board's side at its height runs along.
        std::vector<std::pair<double, double>> shared;
        for (size_t j = 0; j < sides.size(); ++j) {
            const SoffitSide& o = sides[j];
            if (j == k || std::abs(o.z - c.z) >= 1) continue;
            const auto off = [&](const std::array<double, 2>& p) {
                return std::abs(dx0 * (p[1] - c.u[1]) - dy0 * (p[0] - c.u[0])) / len;
            };
            if (off(o.u) > 0.5 || off(o.v) > 0.5) continue;
            const auto t = [&](const std::array<double, 2>& p) {
                return (dx0 * (p[0] - c.u[0]) + dy0 * (p[1] - c.u[1])) / (len * len);
            };
            const double t0 = std::max(0.0, std::min(t(o.u), t(o.v))), t1 = std::min(1.0, std::max(t(o.u), t(o.v)));
            if (t1 > t0) shared.push_back({t0, t1});
        }
        std::sort(shared.begin(), shared.end());
        std::vector<std::pair<double, double>> open;
        double from = 0;
        for (const auto& [t0, t1] : shared) {
            if ((t0 - from) * len > 0.5) open.push_back({from, t0});
            from = std::max(from, t1);
        }
        if ((1 - from) * len > 0.5) open.push_back({from, 1});
        for (const auto& [t0, t1] : open) {
            const auto at = [&](double t) {
                return std::array<double, 3>{c.u[0] + t * dx0, c.u[1] + t * dy0, c.hu + t * (c.hv - c.hu)};
            };
            const auto p = at(t0), q = at(t1);
            IndexArray f;
            vertex(side, p[0] / 10, -p[1] / 10, c.z);
            f.items.push_back(n++);
            if (p[2] - c.z >= 1) {
                vertex(side, p[0] / 10, -p[1] / 10, p[2]);
                f.items.push_back(n++);
            }
            if (q[2] - c.z >= 1) {
                vertex(side, q[0] / 10, -q[1] / 10, q[2]);
                f.items.push_back(n++);
            }
            vertex(side, q[0] / 10, -q[1] / 10, c.z);
            f.items.push_back(n++);
            if (f.items.size() >= 3) dx.AddFace2(side, f);
        }
    }
    if (n > 0) {
        side.GenerateNormals(0, 0);
        Colour(side, 13);
        s.GroupMeshBuilder->AddMeshBuilder(side, 0);
    }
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
    // The faces each floor's lines close, traced on a copy of the records:
    // their soffit is what the take-off counts (the face in plan less what
    // stands over it). An eaves line on no closed face keeps a strip one
    // eaves depth deep.
    shared::geometry::SoffitRegion region;
    for (int F = 1; F <= floors; ++F)
        for (int i = 1; i < m.roomNext[size_t(F)]; ++i) {
            const auto& r = m.RoomTable;
            region.AddRoom(F, r(1, F, i), r(2, F, i), r(3, F, i), r(4, F, i), r(5, F, i), r(6, F, i), r(7, F, i),
                           r(8, F, i));
        }
    for (int F = 1; F <= floors; ++F)
        for (int e = 1; e < m.planNext[size_t(F)]; ++e) {
            const auto& t = m.PlanElementTable;
            if (shared::geometry::UpperStorey::WallElement(t(5, F, e)))
                region.AddWall(F, t(1, F, e), t(2, F, e), t(3, F, e), t(4, F, e));
        }
    std::array<std::vector<RoofPolygon>, MaxFloors + 1> faces;
    {
        base::Table<int16_t, 2> records = m.RoofOutline;
        for (int F = 1; F <= floors; ++F)
            TraceRoofFaces(records, n, F, module, {}, [&](const RoofPolygon& f) { faces[size_t(F)].push_back(f); });
    }
    const auto onFace = [&](int F, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        const auto near = [](const RoofPoint& p, int16_t x, int16_t y) {
            return std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1;
        };
        for (const RoofPolygon& f : faces[size_t(F)])
            for (int i = 0; i <= f.last; ++i) {
                const RoofPoint& a = f.p[size_t(i)];
                const RoofPoint& b = f.p[size_t(i == f.last ? 0 : i + 1)];
                if ((near(a, x1, y1) && near(b, x2, y2)) || (near(a, x2, y2) && near(b, x1, y1))) return true;
            }
        return false;
    };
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
            if (onFace(F, x1, y1, x2, y2)) continue;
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
    const auto vertex = [&](rm::MeshBuilder& mb, double x, double y, double h) {
        mb.AddVertex(at.X(x), float(h * 96.0 / module / 10.0), at.Z(y));
    };
    // Where faces of a floor overlap, each is boarded as the roof stands.
    std::array<std::vector<int>, MaxFloors + 1> numbers;
    for (int F = 1; F <= floors; ++F)
        for (const RoofPolygon& f : faces[size_t(F)]) {
            PlanPolygon plan;
            std::vector<double> heights;
            SoffitFacePlan(f, plan, heights);
            numbers[size_t(F)].push_back(region.AddFace(F, plan, heights));
        }
    for (int F = 1; F <= floors; ++F) {
        std::vector<SoffitSide> sides;
        for (size_t i = 0; i < faces[size_t(F)].size(); ++i)
            SoffitFaceBuild(s, vertex, faces[size_t(F)][i], numbers[size_t(F)][i], region, sides);
        SoffitSidesBuild(s, vertex, sides);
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
        const std::vector<std::array<int, 4>> handRidges = HandSetRidges(m, F);
        // The floor's faces and pieces in the order traced, then built in
        // that order against the envelope of all its pieces.
        std::vector<std::pair<bool, RoofPolygon>> traced;  // true: a face's outline (its band)
        RoofEnvelope envelope;
        const RoofFaceSink sink{[&](const RoofPolygon& f) { traced.push_back({true, f}); },
                                [&](RoofPolygon& piece) {
                                    ReducePiece(piece);
                                    traced.push_back({false, piece});
                                    envelope.Add(piece);
                                }};
        TraceRoofFaces(records, n, F, m.ModuleSize, step,
                       [&](const RoofPolygon& face) { RoofFaceSplit(face, F, sink); });
        envelope.FindBands(SoffitWalls(m, F));
        int self = 0;
        for (auto& [band, poly] : traced) {
            if (band) RoofEdgeBand(s, at, poly, F, over, handRidges, envelope);
            else RoofPieceSlab(s, at, poly, F, over, envelope, self++);
        }
        TrimHiddenLines(F, envelope);
        CapsOf(s, m, F, &envelope);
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
