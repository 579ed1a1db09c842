/*
 * Turns walls given as centre lines into lines along their faces and caps at free ends, and cuts
 * the overlap out of both these lines and the columns' own outlines. The outline pass finds two
 * points at each wall end, joins them along the wall and clips the results at the columns, bar
 * caps sent unrounded. The column pass widens each wall to a rectangle whose long sides cut a
 * column's edges or circle. Each cut works on the result of the one before, so table order
 * matters; the indexes only narrow what is tried and must be built from the same tables.
 */
#include "shared/wall_bands/wall_bands.h"

#include "base/numbers.h"
#include "base/run_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace shared::wall_bands {

namespace {

// Whole 16-bit coordinates let wall ends be matched by plain equality and packed in pairs into one
// lookup key.
struct PtI {
    int16_t x = 0, y = 0;
};

// Each coordinate is rounded on its own, and a value outside the 16-bit range stops the run here.
PtI Round(const PtD& p) { return {base::CInt(p.x), base::CInt(p.y)}; }

double Dist(double ax, double ay, double bx, double by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); }

// A root that a near-tangent line would take of a slightly negative number.
double Root(double v) { return std::sqrt(std::max(0.0, v)); }

}  // namespace

// Two layouts share one record. Kind 17 is a circle: centre in x1, y1 and radius in x2, while hy
// is not used and y2 is not set. Other kinds hold two opposite corners. The half sizes are scaled
// by ten: x = 500 and hx = 15 give x1 = 350 and x2 = 650.
Column ColumnOf(int16_t kind, int16_t x, int16_t y, double hx, double hy) {
    Column c;
    c.kind = kind;
    if (kind == 17) {
        c.x1 = x;
        c.y1 = y;
        c.x2 = base::CInt(10 * hx);
        return c;
    }
    c.x1 = base::CInt(x - 10 * hx);
    c.y1 = base::CInt(y - 10 * hy);
    c.x2 = base::CInt(x + 10 * hx);
    c.y2 = base::CInt(y + 10 * hy);
    return c;
}

// ---- The outline pass -----------------------------------------------------------------

std::pair<PtD, PtD> PerpPoints(double px, double py, double x1, double y1, double x2, double y2, double h) {
    // Gives the two points at distance h on either side of (px, py), square to the line. For a
    // direction of (3, 4) and h = 5, ox is 4, so the points are (px - 4, py + 3) and (px + 4, py -
    // 3). With h positive the first point has the smaller x, or the smaller y on a level line.
    const double ddx = x2 - x1, ddy = y2 - y1;
    // On an upright or level line one coordinate comes from the line itself, so a point slightly
    // off the axis is put back on it. The level case also keeps ddy = 0 out of the divisions
    // below.
    if (ddx == 0) return {{x1 - h, py}, {x1 + h, py}};
    if (ddy == 0) return {{px, y1 - h}, {px, y1 + h}};
    const double ox = std::sqrt(h * h * ddy * ddy / (ddx * ddx + ddy * ddy));
    PtD p1{px - ox, 0}, p2{px + ox, 0};
    p1.y = py + (p1.x - px) * (-ddx / ddy);
    p2.y = py + (p2.x - px) * (-ddx / ddy);
    return {p1, p2};
}

// The angle runs from 0 to a full turn, so walls round a point can be sorted by it. (1, -1) gives
// 7/4 pi and (-1, -1) gives 5/4 pi; a zero vector gives 3/2 pi.
double DirAngle(double gx, double gy, double pi) {
    if (gx == 0) return gy > 0 ? pi / 2 : 3 * pi / 2;
    if (gx > 0) return std::atan(gy / gx) + (gy < 0 ? 2 * pi : 0);
    return pi + std::atan(gy / gx);
}

// Tells whether a crossing seen at angle theta is the true corner between neighbouring walls at
// angles a and b. With wrap the sector between them runs through angle 0, a being the largest
// angle and b the smallest.
bool SectorTest(double a, double b, double theta, bool wrap, double pi, double slack) {
    // Angles kept in single precision stand up to 1.2e-7 off their double
    // values (the angle of a wall running toward -x is a hair above pi), so
    // sums are compared with a slack far below what 16-bit geometry can
    // produce (a slope of 1/65535 turns by 1.5e-5); the footings compare
    // exactly (slack 0).
    const auto same = [&](double u, double v) { return u == v || std::fabs(u - v) < slack; };
    const auto shifted = [&](double lo, double hi) {
        lo += pi;
        // The two bounds treat a full turn differently: the lower becomes 0 and the upper stays at
        // 2 pi, so a range that ends exactly there does not collapse.
        if (lo >= 2 * pi - slack) lo -= 2 * pi;
        hi += pi;
        if (hi > 2 * pi + slack) hi -= 2 * pi;
        if (hi < lo) std::swap(lo, hi);
        return lo <= theta && theta <= hi;
    };
    if (!wrap) {
        // Two walls in one straight line have parallel faces and so no corner between them.
        if (same(b, a + pi)) return false;
        if (b <= a + pi) return a <= theta && theta <= b;
        // A sector wider than half a turn has its corner in the narrower range opposite the walls.
        // With a = 0 and b = 3/2 pi the bounds become pi and 1/2 pi, are swapped, and theta must
        // lie from 1/2 pi to pi.
        return shifted(a, b);
    }
    // After the swap a is the smaller angle, so the sector through 0 is what lies above b or below
    // a.
    std::swap(a, b);
    if (same(b, a + pi)) return false;
    if (b >= a + pi) return theta > b || theta < a;
    return shifted(a, b);
}

namespace {

// One wall at a junction, with its ends in table order. The angle stays 0 until Solve measures it
// from the junction point.
struct JEntry {
    PtI s, e;
    double angle = 0;
};

// Run takes one wall at a time: OneWall asks End for two points at either end, End gets them from
// Junction and Solve or from a plain cap, and Draw clips what is written. The floor, policy and
// sink are held by reference and must outlive the object.
class Outliner {
public:
    Outliner(const BandFloor& f, double halfWall, const Policy& p, const LineSink& sink, bool everyPair)
        : f_(f), p_(p), sink_(sink), hwu_(halfWall), everyPair_(everyPair) {
        // T_ is the full wall thickness and h_ half of it, each rounded on its own: halfWall = 12
        // gives 240 and 120.
        T_ = base::CInt(halfWall * 20);
        h_ = base::CInt(halfWall * 10);
        if (everyPair_) return;
        columns_ = ColumnIndex::Of(f_.columns);
        // The walls by the point they start at and by the one they end at,
        // each list in table order.
        for (size_t j = 0; j < f_.walls.size(); ++j) {
            const Wall& w = f_.walls[j];
            starts_[Key(w.sx, w.sy)].push_back(j);
            ends_[Key(w.ex, w.ey)].push_back(j);
        }
    }

    void Run() {
        for (size_t i = 0; i < f_.walls.size(); ++i) OneWall(i);
    }

private:
    const BandFloor& f_;
    const Policy& p_;
    const LineSink& sink_;
    double hwu_;
    int16_t T_ = 0, h_ = 0;
    // everyPair looks for a junction's walls over the whole table, as a
    // check of the lists by point.
    bool everyPair_;
    std::unordered_map<std::uint32_t, std::vector<size_t>> starts_, ends_;
    // The columns by place (not with everyPair).
    ColumnIndex columns_;
    // Both halves pass through an unsigned 16-bit type, so a negative y does not spread its sign
    // bits over x: (1, -1) gives 0x0001FFFF.
    static std::uint32_t Key(int16_t x, int16_t y) { return std::uint32_t(std::uint16_t(x)) << 16 | std::uint16_t(y); }

    // Rule D: clip and write.
    void Draw(PtI a, PtI b) {
        Seg s{a.x, a.y, b.x, b.y};
        if (!ClipAtColumns(s, f_.columns, p_, everyPair_ ? nullptr : &columns_)) return;
        // Clipping can pull both ends onto one point, so the length is tested after it.
        if (s.x1 == s.x2 && s.y1 == s.y2) return;
        sink_(PtD{double(s.x1), double(s.y1)}, PtD{double(s.x2), double(s.y2)});
    }

    std::pair<PtD, PtD> Perp(double px, double py, PtI a, PtI b) const {
        auto [p1, p2] = PerpPoints(px, py, a.x, a.y, b.x, b.y, h_);
        p1 = {p_.keep(p1.x), p_.keep(p1.y)};
        p2 = {p_.keep(p2.x), p_.keep(p2.y)};
        return {p1, p2};
    }

    double Angle(double gx, double gy) const {
        const double a = DirAngle(gx, gy, p_.pi);
        return p_.singleAngles ? static_cast<double>(static_cast<float>(a)) : p_.keep(a);
    }
    // The wall's slope as the side test and the pairing keep it.
    double Slope(double dy, double dx) const {
        return p_.singleSlope ? static_cast<double>(static_cast<float>(dy / dx)) : dy / dx;
    }

    // The junction list at P: the current wall first, then every other wall
    // that starts at P, then every one that ends there.
    std::vector<JEntry> Junction(size_t i, PtI P) const {
        std::vector<JEntry> list;
        const Wall& w = f_.walls[i];
        list.push_back({{w.sx, w.sy}, {w.ex, w.ey}, 0});
        // The limit counts the current wall too: a limit of 4 leaves room for three others,
        // starting walls first. Zero or less means no limit.
        const auto room = [&] { return p_.maxConnections <= 0 || static_cast<int>(list.size()) < p_.maxConnections; };
        const auto add = [&](size_t j) {
            list.push_back({{f_.walls[j].sx, f_.walls[j].sy}, {f_.walls[j].ex, f_.walls[j].ey}, 0});
        };
        if (everyPair_) {
            for (size_t j = 0; j < f_.walls.size(); ++j)
                if (j != i && f_.walls[j].sx == P.x && f_.walls[j].sy == P.y && room()) add(j);
            for (size_t j = 0; j < f_.walls.size(); ++j)
                if (j != i && f_.walls[j].ex == P.x && f_.walls[j].ey == P.y && room()) add(j);
            return list;
        }
        // The two lists are read in the same order as the two loops above, so a limit cuts off the
        // same walls on both paths. A wall without length at P stands in both lists and is added
        // twice.
        for (const auto* at : {&starts_, &ends_}) {
            const auto it = at->find(Key(P.x, P.y));
            if (it == at->end()) continue;
            for (size_t j : it->second)
                if (j != i && room()) add(j);
        }
        return list;
    }

    // The joint points at P of the current wall (entry 0 of the list).
    std::vector<PtI> Solve(std::vector<JEntry> list, PtI P) {
        // Sorts the walls round P by angle, then crosses the face lines of the current wall with
        // those of its neighbour on each side and keeps the crossings that lie in the right
        // sector.
        const int k = static_cast<int>(list.size());
        for (JEntry& j : list) {
            // The angle is that of the wall's far end as seen from P, whichever way the wall is
            // stored.
            const PtI F = (j.s.x != P.x || j.s.y != P.y) ? j.s : j.e;
            j.angle = Angle(double(F.x) - P.x, double(F.y) - P.y);
        }
        int q = 0;
        // q follows the current wall through the swaps. Equal angles are swapped as well, so
        // another sorting method could order overlapping walls differently and change the
        // neighbours.
        for (int a = 0; a < k - 1; ++a)
            for (int b = a + 1; b < k; ++b)
                if (list[a].angle >= list[b].angle) {
                    std::swap(list[a], list[b]);
                    if (q == a) q = b;
                    else if (q == b) q = a;
                }
        // A copy of the first wall at the end lets A + 1 name the next neighbour even when A is
        // the last one.
        list.push_back(list[0]);
        // This must come before the calls to Perp below, and the value stays for the walls that
        // follow. It can differ from the constructor's only when T_ is odd, because half of it
        // then has to be rounded.
        h_ = base::CInt(T_ / 2.0);
        std::vector<PtI> joints;
        std::vector<PtD> raw;
        // Both end points are taken on the same side of the stored direction, so the line through
        // them is one face of the wall. They are rounded before crossing, which fixes the slope of
        // that face.
        const auto lines = [&](const JEntry& w, int side) {
            const auto [s1, s2] = Perp(w.s.x, w.s.y, w.s, w.e);
            const auto [e1, e2] = Perp(w.e.x, w.e.y, w.s, w.e);
            const PtI a = Round(side == 1 ? s1 : s2), b = Round(side == 1 ? e1 : e2);
            return CrossLine{a.x, a.y, b.x, b.y};
        };
        for (int sideNo = 1; sideNo <= 2; ++sideNo) {
            // The first round takes the sector from the current wall to the next one, the second
            // that from the previous wall to the current one. With two walls and q = 0 these are
            // the pairs 0, 1 and 1, 2, entry 2 being the copy of entry 0.
            int A = sideNo == 1 ? q : (q - 1 < 0 ? k - 1 : q - 1);
            const int B = A + 1;
            const bool wrap = A == k - 1;
            for (int a = 1; a <= 2; ++a)
                for (int b = 1; b <= 2; ++b) {
                    Cross c;
                    LineCross(lines(list[A], a), lines(list[B], b), 0, c);
                    if (c.state != 0) continue;
                    // Each pair of walls has up to four face crossings; the direction from P picks
                    // out the one that belongs to this sector.
                    const double th = Angle(c.cx - P.x, c.cy - P.y);
                    if (!SectorTest(list[A].angle, list[B].angle, th, wrap, p_.pi, p_.sectorSlack)) continue;
                    const PtD pt{p_.keep(c.cx), p_.keep(c.cy)};
                    bool seen = false;
                    if (p_.dedupRounded) {
                        const PtI r = Round(pt);
                        for (const PtI& j : joints) seen = seen || (j.x == r.x && j.y == r.y);
                    } else {
                        for (const PtD& r : raw) seen = seen || (r.x == pt.x && r.y == pt.y);
                    }
                    // Both lists grow together, and once maxJoints is reached later crossings are
                    // passed over, so the order of these loops decides which ones stay.
                    if (seen || static_cast<int>(joints.size()) >= p_.maxJoints) continue;
                    raw.push_back(pt);
                    joints.push_back(Round(pt));
                }
        }
        return joints;
    }

    // One end of wall i: its two cap points.
    std::array<PtI, 2> End(size_t i, PtI P, PtI o, int sign) {
        const Wall& w = f_.walls[i];
        const PtI a{w.sx, w.sy}, b{w.ex, w.ey};
        const std::vector<JEntry> list = Junction(i, P);
        if (list.size() == 1) {
            // A free end is moved outward by half the thickness: sign is -1 at the start and +1 at
            // the end. For a wall from (0, 0) to (300, 400) with hwu_ = 1, o is (6, 8) and the
            // caps are centred on (-6, -8) and (306, 408).
            double px = double(P.x) + sign * o.x, py = double(P.y) + sign * o.y;
            if (!p_.roundCapOffset) {
                const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, L = std::sqrt(dx * dx + dy * dy);
                px = P.x + sign * dx / L * (10 * hwu_);
                py = P.y + sign * dy / L * (10 * hwu_);
            }
            const auto [p1, p2] = Perp(px, py, a, b);
            const PtI c1 = Round(p1), c2 = Round(p2);
            // Draw works on whole coordinates, so an unrounded cap goes straight to the sink,
            // which is done only when there are no columns to clip at. The points returned for the
            // long sides are rounded either way.
            if (p_.capUnrounded && f_.columns.empty()) {
                if (p1.x != p2.x || p1.y != p2.y) sink_(p1, p2);
            } else {
                Draw(c1, c2);
            }
            return {c1, c2};
        }
        const std::vector<PtI> joints = Solve(list, P);
        // With two joints both faces are settled. With none the wall ends square at P, without the
        // outward shift of a free end.
        if (joints.size() == 2) return {joints[0], joints[1]};
        const auto [p1, p2] = Perp(P.x, P.y, a, b);
        if (joints.empty()) return {Round(p1), Round(p2)};
        // Only the first joint is used here, and the other face gets its square point. What
        // remains is to find out which of p1 and p2 stands on the joint's side, so that the
        // opposite one is returned.
        const PtI J = joints[0];
        bool onFirst;
        if (a.x == b.x) {
            onFirst = J.x == p1.x;
        } else if (p_.sideSlopeExact) {
            // No slope straight above or below: no match.
            onFirst = J.x != p1.x && (J.y - p1.y) / (J.x - p1.x) == Slope(double(b.y) - a.y, double(b.x) - a.x);
        } else if (p_.sideSlope > 0) {
            const double m = (double(b.y) - a.y) / (double(b.x) - a.x);
            if (J.x == p1.x && J.y == p1.y) onFirst = true;
            else if (J.x == p1.x) onFirst = false;
            else onFirst = std::fabs(m - (J.y - p1.y) / (J.x - p1.x)) < p_.sideSlope;
        } else {
            // The side of the axis J lies on, by the cross product with the
            // axis (a slope test would divide by zero when J stands straight
            // above or below p1).
            const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
            // For a wall along +x with P = (0, 0), p1 = (0, -10), J = (10, -10) and dx = 100, both
            // products are -1000, so J is on p1's side and p2 is returned.
            const double cj = dx * (J.y - P.y) - dy * (J.x - P.x);
            const double c1 = dx * (p1.y - P.y) - dy * (p1.x - P.x);
            onFirst = (cj > 0) == (c1 > 0);
        }
        return {J, Round(onFirst ? p2 : p1)};
    }

    void OneWall(size_t i) {
        const Wall& w = f_.walls[i];
        const double dx = double(w.ex) - w.sx, dy = double(w.ey) - w.sy;
        const double L = std::sqrt(dx * dx + dy * dy);
        if (L == 0) return;  // a wall without length has no sides
        const PtI o{base::CInt(dx * 10 * hwu_ / L), base::CInt(dy * 10 * hwu_ / L)};
        // The start is worked out before the end: caps are written in that order, and a junction
        // at the start may change the h_ used at the end.
        const std::array<PtI, 2> sc = End(i, {w.sx, w.sy}, o, -1);
        const std::array<PtI, 2> ec = End(i, {w.ex, w.ey}, o, +1);
        const double s = dx != 0 ? (p_.pairTolerance > 0 ? p_.keep(dy / dx) : Slope(dy, dx)) : 0;
        for (const PtI& cs : sc) {
            // On an upright or level wall a face keeps one coordinate, so its two points are
            // paired by equality. If none agrees, no line is drawn for that face.
            if (dx == 0 || dy == 0) {
                for (const PtI& ce : ec)
                    if (dx == 0 ? ce.x == cs.x : ce.y == cs.y) {
                        Draw(cs, ce);
                        break;
                    }
                continue;
            }
            // The first end point whose slope is near enough in size wins, the sign being left
            // out. A start point without a match draws nothing.
            if (p_.pairTolerance > 0) {
                for (const PtI& ce : ec) {
                    if (ce.x == cs.x) continue;  // no slope: no match
                    const double q = (double(ce.y) - cs.y) / (double(ce.x) - cs.x);
                    if (std::fabs(std::fabs(s) - std::fabs(q)) < p_.pairTolerance) {
                        Draw(cs, ce);
                        break;
                    }
                }
                continue;
            }
            // When one end point stands straight above or below the start point, the other is
            // taken without comparing slopes; when both do, nothing is drawn.
            if (p_.pairSkipVertical && (ec[0].x == cs.x || ec[1].x == cs.x)) {
                if (ec[0].x != cs.x) Draw(cs, ec[0]);
                else if (ec[1].x != cs.x) Draw(cs, ec[1]);
                continue;
            }
            // The end point whose slope is closer to the wall's is on the same face; a tie goes to
            // the second. With the wall of (300, 400) and start point (-14, -2), end point (298,
            // 414) gives 1.333 and (314, 402) gives 1.232, so the first is taken.
            const double d1 = std::fabs(s - (double(ec[0].y) - cs.y) / (double(ec[0].x) - cs.x));
            const double d2 = std::fabs(s - (double(ec[1].y) - cs.y) / (double(ec[1].x) - cs.x));
            Draw(cs, d1 < d2 ? ec[0] : ec[1]);
        }
    }
};

}  // namespace

void OutlineWallLines(const BandFloor& floor, double halfWall, const Policy& policy, const LineSink& sink,
                      bool everyPair) {
    Outliner(floor, halfWall, policy, sink, everyPair).Run();
}

void OutlineWalls(const BandFloor& floor, double halfWall, const Policy& policy, const SegSink& sink, bool everyPair) {
    // Clipped lines are whole already, so the rounding matters only for caps that were sent
    // unrounded.
    const LineSink lines = [&](const PtD& a, const PtD& b) {
        sink(Seg{base::CInt(a.x), base::CInt(a.y), base::CInt(b.x), base::CInt(b.y)});
    };
    Outliner(floor, halfWall, policy, lines, everyPair).Run();
}

// ---- Clipping at the columns ---------------------------------------------------------

namespace {

// A point of the segment's line lies on the segment: within t of either end
// or between them, along x when the ends lie more than t apart in x, else
// along y.
bool WithinEnds(double px, double py, const Seg& s, int16_t t) {
    const bool onX = std::abs(int(s.x2) - s.x1) > t;
    const double v = onX ? px : py, a = onX ? s.x1 : s.y1, b = onX ? s.x2 : s.y2;
    if (std::fabs(a - v) <= t || std::fabs(b - v) <= t) return true;
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// Returns false when the whole segment lies in the column and must go. With just one end inside,
// that end is moved to the border; with neither inside, the segment stays whole even if it passes
// through.
bool ClipRect(Seg& g, const Column& c, int16_t t, bool endsWithin) {
    int16_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const auto in = [&](int16_t x, int16_t y) { return x1 <= x && x <= x2 && y1 <= y && y <= y2; };
    bool is = in(g.x1, g.y1), ie = in(g.x2, g.y2);
    if (!is && !ie) return true;
    if (is && ie) return false;
    const CrossLine edges[4] = {{x1, y1, x1, y2}, {x1, y2, x2, y2}, {x2, y2, x2, y1}, {x2, y1, x1, y1}};
    for (const CrossLine& e : edges) {
        if (!is && !ie) break;
        Cross r;
        LineCross({g.x1, g.y1, g.x2, g.y2}, e, t, r);
        if (r.state != 0) continue;
        if (endsWithin && !(WithinEnds(r.cx, r.cy, g, t) && WithinEnds(r.cx, r.cy, {e.x1, e.y1, e.x2, e.y2}, t)))
            continue;
        // Ranges are checked along the coordinate in which the line really extends, since the
        // other one hardly changes.
        const bool segY = std::abs(int(g.x2) - g.x1) <= t;
        const double sv = segY ? r.cy : r.cx;
        const double s1 = segY ? g.y1 : g.x1, s2 = segY ? g.y2 : g.x2;
        const bool edgeY = std::abs(int(e.x2) - e.x1) <= t;
        const double ev = edgeY ? r.cy : r.cx;
        const double e1 = edgeY ? e.y1 : e.x1, e2 = edgeY ? e.y2 : e.x2;
        if (!endsWithin && (sv < std::min(s1, s2) || sv > std::max(s1, s2))) continue;
        // In this mode a crossing exactly at an edge's end does not count, while one at the
        // segment's own end does.
        if (!endsWithin && !(ev > std::min(e1, e2) && ev < std::max(e1, e2))) continue;
        // A crossing within t of the inner end is that end itself touching the border, so a later
        // edge is looked for. In a column from 0 to 100, the segment (50, 50) to (200, 50) skips
        // the left edge, which is out of its range, and starts at (100, 50) after the right one.
        if (is && (std::fabs(r.cx - g.x1) > t || std::fabs(r.cy - g.y1) > t)) {
            g.x1 = base::CInt(r.cx), g.y1 = base::CInt(r.cy);
            is = false;
        } else if (ie && (std::fabs(r.cx - g.x2) > t || std::fabs(r.cy - g.y2) > t)) {
            g.x2 = base::CInt(r.cx), g.y2 = base::CInt(r.cy);
            ie = false;
        }
    }
    return true;
}

// Rule C: where the segment's line meets the circle.
std::pair<PtD, PtD> CirclePoints(const Seg& g, double cx, double cy, double r, int16_t t) {
    const double dx = double(g.x2) - g.x1, dy = double(g.y2) - g.y1;
    // The two special cases keep dx and then m away from zero in the divisions below. A line that
    // misses the circle still gets two equal points, so callers have to test the points
    // themselves.
    if (std::fabs(dx) <= t) {
        const double q = Root(r * r - (g.x1 - cx) * (g.x1 - cx));
        return {{double(g.x1), cy - q}, {double(g.x1), cy + q}};
    }
    if (std::fabs(dy) <= t) {
        const double q = Root(r * r - (g.y1 - cy) * (g.y1 - cy));
        return {{cx - q, double(g.y1)}, {cx + q, double(g.y1)}};
    }
    // u is where the line meets the height of the centre, which leaves a quadratic in x with B as
    // half its linear term. For the line y = x and a circle of radius 50 about (0, 0), A = 2, B =
    // 0 and C = -2500, so x is -35.4 and 35.4.
    const double m = dy / dx, u = g.x1 - (g.y1 - cy) / m;
    const double A = 1 + m * m, B = u * m * m + cx, C = cx * cx + u * u * m * m - r * r;
    const double q = Root(B * B - A * C);
    const double xa = (B - q) / A, xb = (B + q) / A;
    return {{xa, g.y1 + (xa - g.x1) * m}, {xb, g.y1 + (xb - g.x1) * m}};
}

// Follows the same rule as ClipRect, but the centre is in x1, y1 and the radius in x2. If neither
// meeting point lies on the segment, it is kept unchanged.
bool ClipRound(Seg& g, const Column& c, int16_t t, bool endsWithin) {
    const double r = c.x2;
    // The distance is rounded before comparing, so with a radius of 50 a point 50.4 away still
    // counts as inside.
    const auto in = [&](int16_t x, int16_t y) { return base::CInt(Dist(x, y, c.x1, c.y1)) <= r; };
    const bool is = in(g.x1, g.y1), ie = in(g.x2, g.y2);
    if (!is && !ie) return true;
    if (is && ie) return false;
    const auto [a, b] = CirclePoints(g, c.x1, c.y1, r, t);
    const bool onY = std::abs(int(g.x2) - g.x1) <= t;
    const auto within = [&](const PtD& p) {
        if (endsWithin) return WithinEnds(p.x, p.y, g, t);
        const double v = onY ? p.y : p.x, s1 = onY ? g.y1 : g.x1, s2 = onY ? g.y2 : g.x2;
        return v > std::min(s1, s2) && v < std::max(s1, s2);
    };
    PtD hit;
    if (within(a)) hit = a;
    else if (within(b)) hit = b;
    else return true;
    if (is) g.x1 = base::CInt(hit.x), g.y1 = base::CInt(hit.y);
    else g.x2 = base::CInt(hit.x), g.y2 = base::CInt(hit.y);
    return true;
}

}  // namespace

// Each box carries its column's place in the table, from which ClipAtColumns restores table order.
// The range of the round centres is kept beside the grid for its distance check.
ColumnIndex ColumnIndex::Of(const std::vector<Column>& columns) {
    ColumnIndex index;
    std::vector<shared::geometry::BoxGrid::Box> boxes;
    for (size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        if (c.kind != 17) {
            boxes.push_back({double(std::min(c.x1, c.x2)), double(std::min(c.y1, c.y2)), double(std::max(c.x1, c.x2)),
                             double(std::max(c.y1, c.y2)), int(k)});
            continue;
        }
        // A point inside is less than r + 1/2 from the centre (the distance
        // rounded is at most r); none is inside a negative radius.
        const double r = double(c.x2) + 1;
        boxes.push_back({c.x1 - r, c.y1 - r, c.x1 + r, c.y1 + r, int(k)});
        // The first round column sets the range, so the starting values never enter the minimum
        // and maximum; anyRound must therefore be set only after this line.
        if (!index.anyRound) index.cx0 = index.cx1 = c.x1, index.cy0 = index.cy1 = c.y1;
        index.cx0 = std::min(index.cx0, double(c.x1)), index.cx1 = std::max(index.cx1, double(c.x1));
        index.cy0 = std::min(index.cy0, double(c.y1)), index.cy1 = std::max(index.cy1, double(c.y1));
        index.anyRound = true;
    }
    index.grid = shared::geometry::BoxGrid::Over(boxes);
    return index;
}

// Returns false, with seg reset, once a column swallows the segment. Columns are tried in table
// order on the segment as shortened so far; without an index this is just the last loop.
bool ClipAtColumns(Seg& seg, const std::vector<Column>& columns, const Policy& policy, const ColumnIndex* near) {
    if (columns.empty()) return true;
    const auto clip = [&](const Column& c) {
        const bool kept = c.kind == 17 ? ClipRound(seg, c, policy.clipTolerance, policy.rcEndsWithin)
                                       : ClipRect(seg, c, policy.clipTolerance, policy.rcEndsWithin);
        if (!kept) seg = {};
        return kept;
    };
    size_t from = 0;
    // A round column measures its distance to each end as a 16-bit whole
    // number, which stops the run when it is 32768 or more: where an end
    // may lie that far from a centre, every column is tried as before.
    const auto farFromACentre = [&](int16_t x, int16_t y) {
        // The distance is taken to the farthest corner of the box round all centres, so it is
        // never too small, though it may send a harmless segment down the slow path.
        const double dx = std::max(std::fabs(x - near->cx0), std::fabs(x - near->cx1));
        const double dy = std::max(std::fabs(y - near->cy0), std::fabs(y - near->cy1));
        return near->anyRound && dx * dx + dy * dy > 32767.0 * 32767.0;
    };
    std::vector<int> ids, more;
    while (near && !farFromACentre(seg.x1, seg.y1) && !farFromACentre(seg.x2, seg.y2)) {
        // A column holding neither end leaves the segment as it is.
        near->grid.Holding(seg.x1, seg.y1, ids);
        near->grid.Holding(seg.x2, seg.y2, more);
        ids.insert(ids.end(), more.begin(), more.end());
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        bool moved = false;
        for (int id : ids) {
            // A moved end may lie in other columns, so the grid is asked again, but columns up to
            // the last one tried have had their turn. This keeps the order of a full scan, and the
            // rising start index ends the loop.
            if (size_t(id) < from) continue;
            const Seg was = seg;
            if (!clip(columns[size_t(id)])) return false;
            from = size_t(id) + 1;
            moved = seg.x1 != was.x1 || seg.y1 != was.y1 || seg.x2 != was.x2 || seg.y2 != was.y2;
            if (moved) break;
        }
        if (!moved) return true;
    }
    // Also reached from the loop above when an end is too far from a centre; it then carries on at
    // the first column not yet dealt with.
    for (size_t k = from; k < columns.size(); ++k)
        if (!clip(columns[k])) return false;
    return true;
}

// ---- Reinforced-concrete columns -----------------------------------------------------

double VecAngle(double dx, double dy, double pi) {
    if (dx == 0) return dy > 0 ? pi / 2 : 3 * pi / 2;
    double a = std::atan(dy / dx);
    if (dx < 0) a += pi;
    if (dx > 0 && dy < 0) a += 2 * pi;
    return a;
}

// Works at point a of the line from a to b, treating a line as upright or level when it is within
// tol of being so.
std::pair<PtD, PtD> OffsetPts(PtD a, PtD b, double d, int16_t tol) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dx) <= tol) return {{a.x - d, a.y}, {a.x + d, a.y}};
    if (std::fabs(dy) <= tol) return {{a.x, a.y - d}, {a.x, a.y + d}};
    const double q = std::sqrt(dy * dy * d * d / (dx * dx + dy * dy));
    const double xa = a.x - q, xb = a.x + q;
    return {{xa, (-dx / dy) * (xa - a.x) + a.y}, {xb, (-dx / dy) * (xb - a.x) + a.y}};
}

// Lengthens the wall by h at both ends and widens it by h to both sides. Callers rely on the
// order: edges 1 and 3 are the long sides, 0 and 2 the short ones. A wall from (0, 0) to (100, 0)
// with h = 10 gives edge 1 from (-10, 10) to (110, 10).
std::array<Seg, 4> WallRect(const Wall& w, int16_t h, const Policy& p) {
    const double th = VecAngle(double(w.ex) - w.sx, double(w.ey) - w.sy, p.pi);
    const PtD a{double(base::CInt(h * std::cos(th + p.pi) + w.sx)), double(base::CInt(h * std::sin(th + p.pi) + w.sy))};
    const PtD b{double(base::CInt(h * std::cos(th) + w.ex)), double(base::CInt(h * std::sin(th) + w.ey))};
    const auto keep = [&](PtD q) { return PtD{p.keep(q.x), p.keep(q.y)}; };
    auto [P1, P2] = OffsetPts(a, b, h, p.clipTolerance);
    auto [Q1, Q2] = OffsetPts(b, a, h, p.clipTolerance);
    P1 = keep(P1), P2 = keep(P2), Q1 = keep(Q1), Q2 = keep(Q2);
    // OffsetPts orders its points by coordinate, not round the rectangle. Q1 has to be the one
    // facing P2, or the long sides would run crosswise.
    if (Dist(Q2.x, Q2.y, P2.x, P2.y) < Dist(Q1.x, Q1.y, P2.x, P2.y)) std::swap(Q1, Q2);
    const auto seg = [](PtD u, PtD v) {
        return Seg{base::CInt(u.x), base::CInt(u.y), base::CInt(v.x), base::CInt(v.y)};
    };
    return {seg(P1, P2), seg(P2, Q1), seg(Q1, Q2), seg(Q2, P1)};
}

namespace {

// Strictly inside E's range, by E's own coordinate choice.
bool OnEdge(const PtD& I, const Seg& e, int16_t t) {
    const bool onX = std::abs(int(e.x2) - e.x1) > t;
    const double v = onX ? I.x : I.y, a = onX ? e.x1 : e.y1, b = onX ? e.x2 : e.y2;
    return v > std::min(a, b) && v < std::max(a, b);
}

// Unlike OnEdge this includes the bounds, so a cut exactly at the end of a piece counts.
bool OnPiece(const PtD& I, const Seg& s, int16_t t) {
    const bool onX = std::abs(int(s.x2) - s.x1) > t;
    const double v = onX ? I.x : I.y, a = onX ? s.x1 : s.y1, b = onX ? s.x2 : s.y2;
    return !(v < std::min(a, b) || v > std::max(a, b));
}

double D2(PtI a, int16_t x, int16_t y) { return Dist(a.x, a.y, x, y); }

// Whether WallRect(w, h) surely has no corner in [x0, x1] x [y0, y1] and
// surely works out without leaving the 16-bit range. Every corner lies
// within 2|h| and the roundings of the wall's own box, so a wall whose box,
// widened by that much, misses the range can be passed over.
bool RectMisses(const Wall& w, int16_t h, int x0, int y0, int x1, int y1) {
    // With h = 10 a corner lies 10 along and 10 across from the wall's end, about 14.1 away; the
    // margin of 24 leaves room for roundings.
    const int m = 2 * std::abs(int(h)) + 4;
    const int wx0 = std::min(w.sx, w.ex) - m, wx1 = std::max(w.sx, w.ex) + m;
    const int wy0 = std::min(w.sy, w.ey) - m, wy1 = std::max(w.sy, w.ey) + m;
    // Near the 16-bit limits the wall is never passed over, so WallRect still runs and stops where
    // a full scan would.
    if (wx0 < -32767 || wy0 < -32767 || wx1 > 32766 || wy1 > 32766) return false;
    return wx1 < x0 || x1 < wx0 || wy1 < y0 || y1 < wy0;
}

}  // namespace

WallIndex WallIndex::Of(const std::vector<Wall>& walls) {
    WallIndex index;
    std::vector<shared::geometry::BoxGrid::Box> boxes;
    for (size_t k = 0; k < walls.size(); ++k) {
        const Wall& w = walls[k];
        if (w.element == 0) continue;
        const int x0 = std::min(w.sx, w.ex), x1 = std::max(w.sx, w.ex), y0 = std::min(w.sy, w.ey), y1 = std::max(w.sy, w.ey);
        boxes.push_back({double(x0), double(y0), double(x1), double(y1), int(k)});
        // Stores how far the wall's box is from the nearest 16-bit limit. Near compares this with
        // its margin, which is the same test as the range check in RectMisses.
        index.byEdge.push_back({std::min({x0 + 32767, y0 + 32767, 32766 - x1, 32766 - y1}), int(k)});
    }
    index.grid = shared::geometry::BoxGrid::Over(boxes);
    std::sort(index.byEdge.begin(), index.byEdge.end());
    return index;
}

void WallIndex::Near(int x0, int y0, int x1, int y1, int16_t h, std::vector<int>& out) const {
    // RectMisses widens a wall's box by m: the same as widening the column's.
    const int m = 2 * std::abs(int(h)) + 4;
    grid.Meeting(x0 - m, y0 - m, x1 + m, y1 + m, out);
    const size_t before = out.size();
    // Walls close to the limits are added wherever they lie, as RectMisses would not pass them
    // over. The list is sorted by distance, so the loop ends at the first wall far enough away.
    for (size_t k = 0; k < byEdge.size() && byEdge[k].first < m; ++k) out.push_back(byEdge[k].second);
    if (out.size() == before) return;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::vector<Seg> RcRectPieces(const Column& c, const std::vector<Wall>& walls, int16_t h, const Policy& p,
                              bool everyPair, const WallIndex* near) {
    // Starts from the column's four edges and lets each wall in turn cut the pieces left by the
    // walls before it.
    const int16_t xmin = std::min(c.x1, c.x2), xmax = std::max(c.x1, c.x2);
    const int16_t ymin = std::min(c.y1, c.y2), ymax = std::max(c.y1, c.y2);
    std::vector<Seg> pieces = {{xmin, ymin, xmin, ymax}, {xmin, ymax, xmax, ymax}, {xmax, ymax, xmax, ymin},
                               {xmax, ymin, xmin, ymin}};
    const int16_t t = p.clipTolerance;
    const auto in = [&](int16_t x, int16_t y) { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; };
    std::vector<int> close;
    if (near && !everyPair) near->Near(xmin, ymin, xmax, ymax, h, close);
    const bool byPlace = near && !everyPair;
    for (size_t i = 0, count = byPlace ? close.size() : walls.size(); i < count; ++i) {
        const Wall& w = walls[byPlace ? size_t(close[i]) : i];
        ++ColumnWallsTried;
        if (w.element == 0) continue;
        if (!everyPair && RectMisses(w, h, xmin, ymin, xmax, ymax)) continue;
        const std::array<Seg, 4> r = WallRect(w, h, p);
        // Pieces added while this wall is handled are not tested against it again.
        const size_t n = pieces.size();
        for (size_t k = 0; k < n; ++k) {
            Seg& pc = pieces[k];
            std::vector<PtI> hits;
            // SideCut: the long sides (edges 2 and 4) that reach into the column.
            bool stop = false;
            PtI hit1{}, hit2{};
            bool has1 = false, has2 = false;
            for (int ei : {1, 3}) {
                if (stop) break;
                const Seg& e = r[ei];
                // A long side cuts only if one of its ends lies in the column; a wall that runs
                // right through leaves the outline whole.
                if (!in(e.x1, e.y1) && !in(e.x2, e.y2)) continue;
                Cross x;
                LineCross({pc.x1, pc.y1, pc.x2, pc.y2}, {e.x1, e.y1, e.x2, e.y2}, t, x);
                if (x.state != 0) continue;
                const PtD I{x.cx, x.cy};
                const bool on = p.rcEndsWithin ? WithinEnds(I.x, I.y, pc, t) && WithinEnds(I.x, I.y, e, t)
                                               : OnPiece(I, pc, t) && OnEdge(I, e, t);
                if (on) {
                    (ei == 1 ? hit1 : hit2) = Round(I);
                    (ei == 1 ? has1 : has2) = true;
                } else if (ei == 1 && !p.rcEndsWithin) {
                    // In this mode, when the first long side meets the line of the piece outside
                    // the allowed ranges, the second is not tried on this piece.
                    stop = true;
                }
            }
            const PtI S{pc.x1, pc.y1}, F{pc.x2, pc.y2};
            if (has1 && has2) {
                // The hits are ordered from S, and the stretch between them is removed: on a piece
                // from 0 to 100 with hits at 60 and 40, 0 to 40 and 60 to 100 remain. A hit at S
                // leaves a first part without length in the list.
                if (D2(hit2, S.x, S.y) < D2(hit1, S.x, S.y)) std::swap(hit1, hit2);
                const Seg tail{hit2.x, hit2.y, F.x, F.y};
                pc = {S.x, S.y, hit1.x, hit1.y};
                pieces.push_back(tail);  // pc may move: it is not used after this
            } else if (has1 || has2) {
                const PtI H = has1 ? hit1 : hit2;
                // With one hit the longer part is kept: a hit at 70 on a piece from 0 to 100
                // leaves 0 to 70.
                if (D2(H, F.x, F.y) < D2(H, S.x, S.y)) pc = {S.x, S.y, H.x, H.y};
                else pc = {H.x, H.y, F.x, F.y};
            }
        }
    }
    return pieces;
}

// Takes the span from u to v, with u below v, out of every arc. Cutting 1 to 2 from a full circle
// leaves 0 to 1 and 2 to 2 pi. An arc that is used up becomes {0, 0} and stays in the list, so
// readers must skip such entries.
void ArcCut(std::vector<std::pair<double, double>>& arcs, double u, double v, bool endsWithin) {
    if (u == v) return;
    const size_t n = arcs.size();
    for (size_t k = 0; k < n; ++k) {
        // The bounds are copied, so they remain valid when push_back moves the list.
        auto [s, e] = arcs[k];
        if (s == 0 && e == 0) continue;
        if (endsWithin) {
            // Bounds included; an arc left empty draws nothing and is dropped.
            const bool uIn = s <= u && u <= e, vIn = s <= v && v <= e;
            if (uIn && vIn) {
                arcs[k] = {s, u};
                if (v < e) arcs.push_back({v, e});
            } else if (uIn) {
                arcs[k] = {s, u};
            } else if (vIn) {
                arcs[k] = {v, e};
            } else if (u <= s && e <= v) {
                arcs[k] = {0, 0};
            }
            if (arcs[k].first == arcs[k].second) arcs[k] = {0, 0};
            continue;
        }
        const bool uIn = s < u && u < e, vIn = s < v && v < e;
        if (uIn && vIn) {
            arcs[k] = {s, u};
            arcs.push_back({v, e});
        } else if (uIn) {
            arcs[k] = {s, u};
        } else if (vIn) {
            arcs[k] = {v, e};
        } else if (u == s) {
            // Neither bound is strictly inside here, so a span that begins with the arc also
            // reaches its end and covers it.
            arcs[k] = {0, 0};
        } else if (u < s && v <= e) {
            // stays
        } else if (s <= u && e < v) {
            // stays
        } else {
            arcs[k] = {0, 0};
        }
    }
}

// Starts from the full circle and lets each wall take out the part between its two long sides. The
// result may hold {0, 0} entries left by ArcCut.
std::vector<std::pair<double, double>> RcCircleArcs(int16_t cx, int16_t cy, int16_t r, const std::vector<Wall>& walls,
                                                    int16_t h, const Policy& p, bool everyPair, const WallIndex* near) {
    std::vector<std::pair<double, double>> arcs = {{0, 2 * p.pi}};
    const int16_t t = p.clipTolerance;
    const double R = r;
    // A corner within the radius lies in the circle's box.
    const int ra = std::abs(int(r)) + 1;
    std::vector<int> close;
    if (near && !everyPair) near->Near(cx - ra, cy - ra, cx + ra, cy + ra, h, close);
    const bool byPlace = near && !everyPair;
    for (size_t i = 0, count = byPlace ? close.size() : walls.size(); i < count; ++i) {
        const Wall& w = walls[byPlace ? size_t(close[i]) : i];
        ++ColumnWallsTried;
        if (w.element == 0) continue;
        if (!everyPair && RectMisses(w, h, cx - ra, cy - ra, cx + ra, cy + ra)) continue;
        const std::array<Seg, 4> rect = WallRect(w, h, p);
        // CircleCut: where each long side meets the circle within its range.
        const auto hitOf = [&](const Seg& e, PtI& hit) {
            // At least one end of the side must be in the circle, so a side passing right through
            // gives no hit.
            if (R < Dist(cx, cy, e.x1, e.y1) && R < Dist(cx, cy, e.x2, e.y2)) return false;
            const auto [a, b] = CirclePoints(e, cx, cy, R, t);
            const auto on = [&](const PtD& q) { return p.rcEndsWithin ? WithinEnds(q.x, q.y, e, t) : OnEdge(q, e, t); };
            if (on(a)) hit = Round(a);
            else if (on(b)) hit = Round(b);
            else return false;
            return true;
        };
        PtI h1, h2;
        // Both long sides must meet the circle; a wall with only one hit cuts nothing.
        if (!hitOf(rect[1], h1) || !hitOf(rect[3], h2)) continue;
        double a1 = p.keep(VecAngle(double(h1.x) - cx, double(h1.y) - cy, p.pi));
        double a2 = p.keep(VecAngle(double(h2.x) - cx, double(h2.y) - cy, p.pi));
        if (a2 < a1) std::swap(a1, a2);
        // The wall covers the part of the circle on its own side: the
        // interval between the hits that holds the direction of the wall's
        // far end, or else the one through angle 0.
        const double fs = Dist(w.sx, w.sy, cx, cy), fe = Dist(w.ex, w.ey, cx, cy);
        const double fx = fs >= fe ? w.sx : w.ex, fy = fs >= fe ? w.sy : w.ey;
        const double dir = VecAngle(fx - cx, fy - cy, p.pi);
        if (a1 <= dir && dir <= a2) {
            ArcCut(arcs, a1, a2, p.rcEndsWithin);
        } else {
            // The covered part runs through angle 0 and is cut as two spans. For hits at 0.2 and
            // 6.08 and a wall leaving along +x, dir is 0, and the arc from 0.2 to 6.08 remains.
            ArcCut(arcs, 0, a1, p.rcEndsWithin);
            ArcCut(arcs, a2, 2 * p.pi, p.rcEndsWithin);
        }
    }
    return arcs;
}

}  // namespace shared::wall_bands
