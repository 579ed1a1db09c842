#pragma once
// What of a wall of one storey the storey above stands over: its rooms
// (their floor) and its walls along the same line. A wall there carries the
// storey above up to its floor, whatever roof of its own storey passes
// beside it; only elsewhere is a wall cut down to the roof over it. The 3D
// model, the elevations and the exterior perspective ask the same question
// of their own copies of the plan, in plan units.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace shared::geometry {

using PlanPolygon = std::vector<std::array<double, 2>>;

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
    // with its third corner at (x3, y3). Rooms of other types are passed over.
    void AddRoom(int x1, int y1, int x2, int y2, int type, int x3, int y3, int flag) {
        if (!CarriedRoom(type)) return;
        Area a;
        if (flag >= 10000) {
            a.p = {{{double(x1), double(y1)}, {double(x2), double(y2)}, {double(x3), double(y3)}}};
            a.n = 3;
        } else {
            const double lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
            a.p = {{{lx, ly}, {hx, ly}, {hx, hy}, {lx, hy}}};
            a.n = 4;
        }
        areas_.push_back(a);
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
    bool empty() const { return areas_.empty() && walls_.empty(); }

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

    // Whether the storey above stands over the whole wall.
    bool OverAll(double ax, double ay, double bx, double by) const {
        const auto s = Over(ax, ay, bx, by);
        return s.size() == 1 && s[0].first == 0 && s[0].second == 1;
    }


    // --- stand-in until the shared rule lands (taken out at the merge) ---
    using PlanPolygon = std::vector<std::array<double, 2>>;
    std::vector<PlanPolygon> Uncovered(const PlanPolygon& face) const {
        std::vector<PlanPolygon> parts{face};
        for (const Area& a : areas_) {
            double area2 = 0;
            for (int i = 0; i < a.n; ++i) {
                const auto& p = a.p[size_t(i)];
                const auto& q = a.p[size_t((i + 1) % a.n)];
                area2 += p[0] * q[1] - q[0] * p[1];
            }
            if (area2 == 0) continue;
            const double sg = area2 > 0 ? 1 : -1;
            std::vector<PlanPolygon> next;
            for (PlanPolygon rest : parts) {
                for (int i = 0; i < a.n && rest.size() >= 3; ++i) {
                    const auto& p = a.p[size_t(i)];
                    const auto& q = a.p[size_t((i + 1) % a.n)];
                    const double nx = sg * (q[1] - p[1]), ny = -sg * (q[0] - p[0]), c = nx * p[0] + ny * p[1];
                    PlanPolygon out = Cut(rest, -nx, -ny, -c), in = Cut(rest, nx, ny, c);
                    if (out.size() >= 3) next.push_back(out);
                    rest = in;
                }
            }
            parts = next;
        }
        std::erase_if(parts, [](const PlanPolygon& p) { return std::abs(SignedArea(p)) < 1; });
        return parts;
    }
    double UncoveredArea(const PlanPolygon& face) const {
        double s = 0;
        for (const auto& p : Uncovered(face)) s += std::abs(SignedArea(p));
        return s;
    }
    bool UnderRooms(double x, double y) const {
        for (const Area& a : areas_) {
            double area2 = 0;
            for (int i = 0; i < a.n; ++i) {
                const auto& p = a.p[size_t(i)];
                const auto& q = a.p[size_t((i + 1) % a.n)];
                area2 += p[0] * q[1] - q[0] * p[1];
            }
            if (area2 == 0) continue;
            bool in = true;
            for (int i = 0; i < a.n && in; ++i) {
                const auto& p = a.p[size_t(i)];
                const auto& q = a.p[size_t((i + 1) % a.n)];
                const double c = (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
                in = area2 > 0 ? c > 0 : c < 0;
            }
            if (in) return true;
        }
        return false;
    }
    static double SignedArea(const PlanPolygon& p) {
        double s = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto& a = p[i];
            const auto& b = p[(i + 1) % p.size()];
            s += a[0] * b[1] - b[0] * a[1];
        }
        return s / 2;
    }
    // keeps n.p <= c
    static PlanPolygon Cut(const PlanPolygon& poly, double nx, double ny, double c) {
        PlanPolygon out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % poly.size()];
            const double da = nx * a[0] + ny * a[1] - c, db = nx * b[0] + ny * b[1] - c;
            if (da <= 0) out.push_back(a);
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                const double t = da / (da - db);
                out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        return out;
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

    std::vector<Area> areas_;
    std::vector<std::array<double, 4>> walls_;
};

inline double SignedArea(const PlanPolygon& p) { return UpperStorey::SignedArea(p); }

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
