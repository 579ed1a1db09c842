#pragma once
// What of a wall of one storey the storey above stands over: its rooms
// (their floor) and its walls along the same line. A wall there carries the
// storey above up to its floor, whatever roof of its own storey passes
// beside it; only elsewhere is a wall cut down to the roof over it. The 3D
// model, the elevations and the exterior perspective ask the same question
// of their own copies of the plan, in plan units.
#include "shared/geometry/plan_boolean.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace shared::geometry {

class UpperStorey {
public:
    // How near (plan units) a wall of the storey above must run along the
    // wall, and how far a room's outline reaches.
    static constexpr double Tolerance = 5;
    // Stretches shorter than this (plan units) are not reported.
    static constexpr double ShortestSpan = 20;

    // Whether a room of this type has a floor the walls under it carry:
    // not a porch (6), a bay window's room (19), an empty row or a record
    // that is not a room (beyond 100).
    static bool CarriedRoom(int type) {
        const int t = std::abs(type);
        return t != 0 && t <= 100 && t != 6 && t != 19;
    }
    // Whether a room of this type is a stair (階段): its stairwell rises into
    // the storey above, which often has no room over it (a stair hall
    // walled round); the storey above stands there all the same, so a roof
    // of the stair's floor stops over it as over the rooms above.
    static bool StairRoom(int type) { return std::abs(type) == 12; }
    // Whether a room of this type is a bay window's room (出窓): it carries
    // no wall under it, but its box stands out over the roof below, which
    // stops under it as under a room.
    static bool BayRoom(int type) { return std::abs(type) == 19; }
    // Whether a plan element (field 5) is a wall line of the storey: walls,
    // openings, hanging and waist walls, not a bay window's members (which
    // stand out beyond the wall).
    static bool WallElement(int code) {
        if (code <= 0 || (code / 100) % 10 == 3) return false;
        const int k = code % 100;
        return k == 1 || k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 8 || k == 11 || k == 18;
    }

    // A room of the storey above as stored (fields 1 to 8 of its row): the
    // box (x1, y1)-(x2, y2), or, with field 8 from 10000 on, the triangle
    // with its third corner at (x3, y3). A bay window's room counts for the
    // roof below only (Uncovered, UncoveredArea, UnderRooms), not for its
    // walls; rooms of other types are passed over.
    void AddRoom(int x1, int y1, int x2, int y2, int type, int x3, int y3, int flag) {
        if (!CarriedRoom(type) && !BayRoom(type)) return;
        Area a;
        if (flag >= 10000) {
            a.p = {{{double(x1), double(y1)}, {double(x2), double(y2)}, {double(x3), double(y3)}}};
            a.n = 3;
        } else {
            const double lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
            a.p = {{{lx, ly}, {hx, ly}, {hx, hy}, {lx, hy}}};
            a.n = 4;
        }
        (BayRoom(type) ? bays_ : areas_).push_back(a);
    }
    // A plan element of the storey above (its ends and field 5); other
    // elements than wall lines are passed over.
    void AddElement(int x1, int y1, int x2, int y2, int code) {
        if (WallElement(code)) AddWall(x1, y1, x2, y2);
    }
    // A wall line of the storey above, as it is.
    void AddWall(double x1, double y1, double x2, double y2) {
        if (x1 != x2 || y1 != y2) walls_.push_back({x1, y1, x2, y2});
    }
    bool empty() const { return areas_.empty() && walls_.empty() && bays_.empty(); }

    // The stretches of the wall (ax, ay)-(bx, by) that the storey above
    // stands over, as spans of its parameter (0 at a, 1 at b), in order and
    // joined where they meet.
    std::vector<std::pair<double, double>> Over(double ax, double ay, double bx, double by) const {
        std::vector<std::pair<double, double>> spans;
        const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
        if (len == 0) return spans;
        const double slack = Tolerance / len;
        for (const Area& a : areas_) {
            // Within the tolerance of the outline across the wall, but the
            // stretch along it as far as the outline reaches.
            double t0 = 0, t1 = 1;
            if (!Clip(a, ax, ay, dx, dy, t0, t1)) continue;
            if (t0 > 0) t0 += slack;
            if (t1 < 1) t1 -= slack;
            if (t0 < t1) spans.push_back({t0, t1});
        }
        for (const auto& w : walls_) {
            const double ex = w[2] - w[0], ey = w[3] - w[1], el = std::hypot(ex, ey);
            if (std::abs(ex * dy - ey * dx) > 1e-3 * el * len) continue;                    // not along it
            if (std::abs((w[0] - ax) * dy - (w[1] - ay) * dx) > Tolerance * len) continue;  // not on its line
            double s0 = ((w[0] - ax) * dx + (w[1] - ay) * dy) / (len * len);
            double s1 = ((w[2] - ax) * dx + (w[3] - ay) * dy) / (len * len);
            if (s0 > s1) std::swap(s0, s1);
            s0 = std::max(0.0, s0), s1 = std::min(1.0, s1);
            if (s0 < s1) spans.push_back({s0, s1});
        }
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<double, double>> out;
        for (const auto& s : spans) {
            if (!out.empty() && s.first <= out.back().second + 1e-9) out.back().second = std::max(out.back().second, s.second);
            else out.push_back(s);
        }
        std::erase_if(out, [&](const auto& s) { return (s.second - s.first) * len < ShortestSpan; });
        for (auto& s : out) {
            // Ends within the tolerance of the wall's ends reach them.
            if (s.first <= slack) s.first = 0;
            if (s.second >= 1 - slack) s.second = 1;
        }
        std::erase_if(out, [](const auto& s) { return s.first >= s.second; });
        return out;
    }

    // Whether the storey above stands over the plan point: a room holds it,
    // its outline included, or a wall runs through it, its ends included.
    bool Holds(double x, double y) const {
        for (const Area& a : areas_) {
            double t0 = 0, t1 = 1;
            if (Clip(a, x, y, 0, 0, t0, t1)) return true;
        }
        for (const auto& w : walls_) {
            const double ex = w[2] - w[0], ey = w[3] - w[1], el = std::hypot(ex, ey);
            const double px = x - w[0], py = y - w[1];
            if (std::abs(ex * py - ey * px) > Tolerance * el) continue;
            const double s = (ex * px + ey * py) / el;
            if (s >= -Tolerance && s <= el + Tolerance) return true;
        }
        return false;
    }

    // The parts of a plan polygon (a roof face seen from above, convex or
    // not) that the storey above does not stand over: the polygon less
    // every carried room, box or triangle, its outline exactly. A lower roof
    // stops where the floor above it begins. The parts are convex and keep
    // the polygon's winding (ConvexPartsOutside); slivers under a square
    // unit are dropped.
    std::vector<PlanPolygon> Uncovered(const PlanPolygon& face) const {
        return ConvexPartsOutside(face, Outlines(), MinArea);
    }
    double UncoveredArea(const PlanPolygon& face) const {
        if (std::abs(SignedArea(face)) < MinArea) return 0;
        return AreaOutside(face, Outlines());
    }
    // Whether a carried room of the storey above holds the plan point
    // strictly inside (its outline not).
    bool UnderRooms(double x, double y) const {
        for (const std::vector<Area>* list : {&areas_, &bays_})
            for (const Area& a : *list) {
                const double sign = AreaSign(a);
                if (sign == 0) continue;
                bool inside = true;
                for (int i = 0; i < a.n && inside; ++i) inside = Side(a, i, sign, x, y) < -1e-9;
                if (inside) return true;
            }
        return false;
    }

    // Whether the storey above stands over the whole wall.
    bool OverAll(double ax, double ay, double bx, double by) const {
        const auto s = Over(ax, ay, bx, by);
        return s.size() == 1 && s[0].first == 0 && s[0].second == 1;
    }

private:
    struct Area {
        std::array<std::array<double, 2>, 4> p{};
        int n = 0;
    };
    // The part [t0, t1] of the segment a + t d inside the convex area grown
    // by the tolerance; false when none.
    static bool Clip(const Area& a, double ax, double ay, double dx, double dy, double& t0, double& t1) {
        double area2 = 0;
        for (int i = 0; i < a.n; ++i) {
            const auto& p = a.p[size_t(i)];
            const auto& q = a.p[size_t((i + 1) % a.n)];
            area2 += p[0] * q[1] - q[0] * p[1];
        }
        if (area2 == 0) return false;
        const double sign = area2 > 0 ? 1 : -1;
        for (int i = 0; i < a.n; ++i) {
            const auto& p = a.p[size_t(i)];
            const auto& q = a.p[size_t((i + 1) % a.n)];
            // Inside: the outward normal's product below its grown limit.
            const double nx = sign * (q[1] - p[1]), ny = -sign * (q[0] - p[0]), nl = std::hypot(nx, ny);
            if (nl == 0) continue;
            const double limit = nx * p[0] + ny * p[1] + Tolerance * nl;
            const double at0 = nx * ax + ny * ay - limit, rate = nx * dx + ny * dy;
            if (rate == 0) {
                if (at0 > 0) return false;
                continue;
            }
            const double t = -at0 / rate;
            if (rate > 0) t1 = std::min(t1, t);
            else t0 = std::max(t0, t);
            if (t0 > t1) return false;
        }
        return true;
    }

    static constexpr double MinArea = 1;

    static double AreaSign(const Area& a) {
        double area2 = 0;
        for (int i = 0; i < a.n; ++i) {
            const auto& p = a.p[size_t(i)];
            const auto& q = a.p[size_t((i + 1) % a.n)];
            area2 += p[0] * q[1] - q[0] * p[1];
        }
        return area2 > 0 ? 1 : area2 < 0 ? -1 : 0;
    }
    // How far (scaled) the point lies outside edge i of the area: positive
    // outside, negative inside.
    static double Side(const Area& a, int i, double sign, double x, double y) {
        const auto& p = a.p[size_t(i)];
        const auto& q = a.p[size_t((i + 1) % a.n)];
        const double nx = sign * (q[1] - p[1]), ny = -sign * (q[0] - p[0]);
        return nx * (x - p[0]) + ny * (y - p[1]);
    }
    // The outlines of the carried rooms and the bay windows' rooms.
    std::vector<PlanPolygon> Outlines() const {
        std::vector<PlanPolygon> out;
        for (const std::vector<Area>* list : {&areas_, &bays_})
            for (const Area& a : *list) out.push_back(PlanPolygon(a.p.begin(), a.p.begin() + a.n));
        return out;
    }

    std::vector<Area> areas_;
    std::vector<Area> bays_;  // bay windows' rooms: over the roof below, not over its walls
    std::vector<std::array<double, 4>> walls_;
};

// A room row of the plan as stored: fields 1 to 8 (the box or triangle
// corners, the type, the third corner, the triangle flag). Stair treads
// follow their stair's room as rows of their own (type beyond 100).
using RoomFields = std::array<int, 8>;

// The stair rooms (階段, type 12) of one floor, its rows in stored order,
// whose stairwell rises into the storey above and so stand for that storey
// where it has no room of its own (a stair hall walled round): a stair goes
// up there when its treads are not stored as going down (a stair stores
// its room on both floors it joins, 下り on the upper one) and the storey
// above stands over it, a carried room of `roomsAbove` over its middle or
// the wall lines `wallsAbove` (plan ends x1, y1, x2, y2) closing it in all
// round. A stair under nothing of the storey above (the top floor, a
// stair's arriving end under a lower roof) rises into nothing. One rule for
// the 3D roof, the roof data, its framing and the take-off.
std::vector<RoomFields> StairsRisingIntoStoreyAbove(const std::vector<RoomFields>& floorRows,
                                                    const std::vector<RoomFields>& roomsAbove,
                                                    const std::vector<std::array<double, 4>>& wallsAbove);
// Whether the wall lines close the plan point in all round (no way out past
// their ends or between them wider than UpperStorey::Tolerance).
bool WalledRound(const std::vector<std::array<double, 4>>& walls, double x, double y);

// Walks a wall from 0 to 1 in its stretches, calling f(a, b, carried) for
// each in order: the stretches the storey above stands over (`spans`, from
// UpperStorey::Over, ascending) carried, the ones between them not.
template <class F>
void ForEachStretch(const std::vector<std::pair<double, double>>& spans, F&& f) {
    double from = 0;
    for (const auto& [a, b] : spans) {
        f(from, a, false);
        f(a, b, true);
        from = b;
    }
    f(from, 1.0, false);
}

}  // namespace shared::geometry
