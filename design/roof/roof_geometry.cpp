/*
 * Builds roof geometry in plan units, ten to a canvas unit. The drawing tools lay down guide lines
 * and register their ends as snap points in shared work arrays, which are set up on first use.
 * YaneMenSaku then turns a clicked outline into roof and tile lines: it snaps the corners, finds
 * the reference edge, measures the others from it, and derives kinds, heights and tile lines in
 * that order. The caller takes a scratch copy of the plan first and commits it afterwards; a build
 * that fails leaves that scratch unchanged.
 */
#include "design/roof/roof_geometry.h"

#include "base/numbers.h"
#include "design/project/design_model.h"
#include "design/roof/roof_state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/sk_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace design {

namespace {

int R(double v) { return base::CInt(v); }
int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

void Shape2(base::Table<int16_t, 2>& t, int rows, int cols) {
    t.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, rows}, base::Bounds{1, cols}});
}

}  // namespace

// ---- numbers ---------------------------------------------------------------------------

double RoofHeightCodeValue(double mm, int module) { return (615.0 - mm * 96.0 / module) * 10.0; }

int16_t RoofHeightCode(double mm, int module) { return base::I16(RoofHeightCodeValue(mm, module)); }

// The inverse of the height code, which falls as the height rises: 0 mm is 6150, and with a module
// of 960 a height of 2000 mm is 4150.
int RoofHeightFromCode(int code, int module) { return R(module / 960.0 * (6150 - code)); }

// Half a module is 480 plan units, and the result is rounded to a multiple of 40. A width of 600
// with module 1000 gives 576, that is 14.4 steps, and comes out as 560.
float EavesOffset(int widthMm, int module) {
    const int h = R(module / 2.0);
    const float w = static_cast<float>(widthMm) / static_cast<float>(h) * 480.0f;
    return static_cast<float>(std::floor(w / 40.0f + 0.5f) * 40.0f);
}

// ---- work arrays -------------------------------------------------------------------------

void YaneWkInit() {
    Shape2(RoofSnapPointList, 2, RoofSnapSlots);
    for (int n = 1; n <= RoofSnapSlots; ++n) RoofSnapPointList(1, n) = RoofSnapPointList(2, n) = RoofUnsetPoint;
    RoofWorkCounters.ReDim(std::array<base::Bounds, 1>{base::Bounds{1, 5}});
    // Counter 1 is the next snap slot to write, so it starts at 1; counter 2 is the number of
    // eaves ranges stored, so it starts at 0.
    RoofWorkCounters(1) = 1;
    RoofWorkCounters(2) = 0;
    Shape2(EavesRangeList, 4, EavesRangeCapacity);
    RoofOutlineWork.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 4}, base::Bounds{1, RoofOutlineSlots}});
}

namespace {
// Lets the tools run before any explicit set-up. One missing array resets them all, snap points
// and ranges included.
void EnsureWork() {
    if (RoofSnapPointList.size() == 0 || RoofWorkCounters.size() == 0 || EavesRangeList.size() == 0 ||
        RoofOutlineWork.size() == 0)
        YaneWkInit();
}
}  // namespace

// ---- snap points ---------------------------------------------------------------------------

bool YaneTenAdd(RoofPoint p, platform::Canvas* cv, int colour) {
    EnsureWork();
    int k = RoofWorkCounters(1);
    // A counter outside the slots starts again at 1 instead of indexing past the list.
    if (k < 1 || k > RoofSnapSlots) k = 1;
    RoofSnapPointList(1, k) = base::I16(static_cast<long long>(p.x));
    RoofSnapPointList(2, k) = base::I16(static_cast<long long>(p.y));
    RoofWorkCounters(1) = static_cast<int16_t>(k + 1);
    // The point is already in slot k when the slots below it are searched. If it is found there,
    // the counter goes back to k, so the next point overwrites the duplicate; the caller gets
    // false and no circle is drawn.
    for (int s = 1; s < k; ++s) {
        if (RoofSnapPointList(1, s) == p.x && RoofSnapPointList(2, s) == p.y) {
            RoofWorkCounters(1) = static_cast<int16_t>(k);
            return false;
        }
    }
    // The list is a ring: after the last slot the next point replaces the one in slot 1.
    if (RoofWorkCounters(1) > RoofSnapSlots) RoofWorkCounters(1) = 1;
    if (cv) {
        cv->SetDrawMode(platform::draw_mode::CopyPen);
        cv->SetDrawWidth(2);
        cv->Circle(p.x / 10.0, p.y / 10.0, 3, platform::QBColor(colour));
        cv->SetDrawWidth(1);
    }
    return true;
}

void YaneTenAdd2(RoofPoint a, RoofPoint b, platform::Canvas* cv) {
    YaneTenAdd(a, cv, 10);
    YaneTenAdd(b, cv, 10);
}

std::vector<RoofPoint> RoofSnapPoints() {
    std::vector<RoofPoint> out;
    // Before the work arrays exist the result is empty; afterwards it has one entry per slot,
    // unset ones included.
    if (RoofSnapPointList.size() == 0) return out;
    for (int n = 1; n <= RoofSnapPointList.UBound(2); ++n)
        out.push_back({RoofSnapPointList(1, n), RoofSnapPointList(2, n)});
    return out;
}

// ---- tool 0: eaves ranges -------------------------------------------------------------------

namespace {
void Dot(platform::Canvas* cv, double x1, double y1, double x2, double y2, int c) {
    if (cv) {
        cv->SetDrawMode(platform::draw_mode::CopyPen);
        shared::SkDot(*cv, x1, y1, x2, y2, c);
    }
}
}  // namespace

void EavesRange(RoofPoint p1, RoofPoint p2, float e, platform::Canvas* cv) {
    EnsureWork();
    const int x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    // The box grows by e on all four sides. For (1000, 1000)-(5000, 3000) and e = 480 it becomes
    // (520, 520)-(5480, 3480); the corners are expected in rising order.
    const int a = R(x1 - e), b = R(y1 - e), c = R(x2 + e), d = R(y2 + e);
    if (cv) {
        cv->SetDrawMode(platform::draw_mode::CopyPen);
        shared::SkBox(*cv, a, b, c, d, 6);
    }
    // A full list keeps what it has: the range is drawn and registers its
    // points, but is neither stored nor crossed with the others.
    const bool stored = RoofWorkCounters(2) < EavesRangeCapacity;
    if (stored) {
        const int n = RoofWorkCounters(2) + 1;
        RoofWorkCounters(2) = static_cast<int16_t>(n);
        EavesRangeList(1, n) = base::I16(static_cast<long long>(a));
        EavesRangeList(2, n) = base::I16(static_cast<long long>(b));
        EavesRangeList(3, n) = base::I16(static_cast<long long>(c));
        EavesRangeList(4, n) = base::I16(static_cast<long long>(d));
    }
    YaneTenAdd2({a, b}, {c, b}, cv);
    YaneTenAdd2({a, d}, {c, d}, cv);
    const int my = R((y1 + y2) / 2.0);
    Dot(cv, a, my, c, my, 6);
    YaneTenAdd2({a, my}, {c, my}, cv);
    const int mx = R((x1 + x2) / 2.0);
    Dot(cv, mx, b, mx, d, 6);
    YaneTenAdd2({mx, b}, {mx, d}, cv);
    const int w = x2 - x1, h = y2 - y1;
    const int hw = R(w / 2.0), hh = R(h / 2.0);
    // Carries the diagonals at 45 degrees across the full depth of the widened box. In the example
    // s = 2000 + 480, so the first runs from (520, 520) to (3480, 3480).
    const int s = w > h ? R(h + e) : R(w + e);
    Dot(cv, a, b, x1 + s, y1 + s, 6);
    Dot(cv, a, d, x1 + s, y2 - s, 6);
    Dot(cv, c, b, x2 - s, y1 + s, 6);
    Dot(cv, c, d, x2 - s, y2 - s, 6);
    // These are the points where the diagonals meet. In the example hh = 1000 puts the second pair
    // at (2000, 2000) and (4000, 2000), the ends of a ridge, and hw = 2000 puts the first at
    // (3000, 3000) and (3000, 1000).
    YaneTenAdd2({mx, y1 + hw}, {mx, y2 - hw}, cv);
    YaneTenAdd2({x1 + hh, my}, {x2 - hh, my}, cv);
    // NokiKosaDsp takes the last stored range as the new one, so it must not run for a range that
    // was not stored.
    if (stored && RoofWorkCounters(2) > 1) NokiKosaDsp(cv);
}

namespace {

struct Range {
    int x1, y1, x2, y2;
    double cx() const { return (x1 + x2) / 2.0; }
    double cy() const { return (y1 + y2) / 2.0; }
    bool contains(RoofPoint q) const { return q.x >= x1 && q.x <= x2 && q.y >= y1 && q.y <= y2; }
};

// Puts the corners in rising order, which the strict comparisons in NokiKosaDsp and the
// containment test depend on.
Range RangeRecord(int n) {
    Range r{EavesRangeList(1, n), EavesRangeList(2, n), EavesRangeList(3, n), EavesRangeList(4, n)};
    if (r.x1 > r.x2) std::swap(r.x1, r.x2);
    if (r.y1 > r.y2) std::swap(r.y1, r.y2);
    return r;
}

// A guide is kept only if its far end lies in at least one of the two ranges, borders included.
void KosaTenAdd(RoofPoint p, RoofPoint q, const Range& n, const Range& r, platform::Canvas* cv) {
    if (!(r.contains(q) || n.contains(q))) return;
    YaneTenAdd(q, cv);
    Dot(cv, p.x, p.y, q.x, q.y, 12);
}

// The guides of one crossing P of a vertical edge of V and a horizontal edge of H.
void CrossingGuides(RoofPoint p, const Range& v, const Range& h, const Range& n, const Range& r,
                    platform::Canvas* cv) {
    // The signs point from P into the ranges: sx is 1 on the left edge of V, and sy is 1 on the
    // edge of H with the smaller y.
    const int sx = p.x == v.x1 ? 1 : -1;
    const int sy = p.y == h.y1 ? 1 : -1;
    YaneTenAdd(p, cv);
    auto yOk = [&](int y) { return sy == 1 ? y <= h.y2 : y >= h.y1; };
    auto xOk = [&](int x) { return sx == 1 ? x <= v.x2 : x >= v.x1; };
    // The guides leave P at 45 degrees and stop on a centre line. With V from x = 0 to 400, H from
    // y = 100 to 300 and P at (0, 100), q1 is (200, 300) on V's axis and q2 is (100, 200) on H's.
    const RoofPoint q1{R(v.cx()), R(p.y + sy * (v.x2 - v.x1) / 2.0)};
    if (yOk(q1.y)) KosaTenAdd(p, q1, n, r, cv);
    const RoofPoint q2{R(p.x + sx * (h.y2 - h.y1) / 2.0), R(h.cy())};
    if (xOk(q2.x)) KosaTenAdd(p, q2, n, r, cv);
    // When P already lies on this centre line, the guide would have no length.
    if (v.cy() != p.y) {
        const RoofPoint q3{R(p.x + sx * std::fabs(v.cy() - p.y)), R(v.cy())};
        if (xOk(q3.x)) KosaTenAdd(p, q3, n, r, cv);
    }
    if (h.cx() != p.x) {
        const RoofPoint q4{R(h.cx()), R(p.y + sy * std::fabs(h.cx() - p.x))};
        if (yOk(q4.y)) KosaTenAdd(p, q4, n, r, cv);
    }
}

}  // namespace

// Compares the newest range with the earlier ones only, as those were crossed with each other when
// they were added. For (0, 0)-(1000, 600) and a new (400, 300)-(700, 900), the new vertical edges
// cross y = 600 at x = 400 and x = 700.
void NokiKosaDsp(platform::Canvas* cv) {
    EnsureWork();
    const int count = RoofWorkCounters(2);
    if (count < 2) return;
    const Range n = RangeRecord(count);
    for (int i = 1; i < count; ++i) {
        const Range r = RangeRecord(i);
        // N's vertical edges against R's horizontal edges.
        for (int nx : {n.x1, n.x2}) {
            // The comparisons are strict, so ranges that merely share an edge line or touch at a
            // corner give no crossing.
            if (!(r.x1 < nx && nx < r.x2)) continue;
            for (int ry : {r.y1, r.y2})
                if (n.y1 < ry && ry < n.y2) CrossingGuides({nx, ry}, n, r, n, r, cv);
        }
        // N's horizontal edges against R's vertical edges.
        for (int ny : {n.y1, n.y2}) {
            if (!(r.y1 < ny && ny < r.y2)) continue;
            for (int rx : {r.x1, r.x2})
                if (n.x1 < rx && rx < n.x2) CrossingGuides({rx, ny}, r, n, n, r, cv);
        }
    }
}

// ---- tools 1 and 2 ---------------------------------------------------------------------------

void EavesLines(RoofPoint p1, RoofPoint p2, float e, platform::Canvas* cv) {
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    // a and c lengthen the line at its ends, b and d shift it sideways to the two parallels.
    double a, b, c, d;
    if (x1 == x2) {
        a = 0, b = e, c = e, d = 0;
    } else if (y1 == y2) {
        a = e, b = 0, c = 0, d = e;
    } else {
        // Both vectors have length e, along the slope and across it. For (0, 0)-(400, 300) and e =
        // 50, a = 40, c = 30, b = -30 and d = 40, so the first parallel runs from (-10, -70) to
        // (470, 290). p1 must be the left end, or the line is shortened instead. The root loses
        // the sign of e, which Sgn gives back to d.
        const double m = (y2 - y1) / (x2 - x1);
        d = std::sqrt(double(e) * e / (1 + m * m)) * Sgn(e);
        b = -m * d;
        a = std::sqrt(double(e) * e / (1 + m * m));
        c = m * a;
    }
    const RoofPoint l1a{R(x1 - a - b), R(y1 - c - d)}, l1b{R(x2 + a - b), R(y2 + c - d)};
    const RoofPoint l2a{R(x1 - a + b), R(y1 - c + d)}, l2b{R(x2 + a + b), R(y2 + c + d)};
    Dot(cv, l1a.x, l1a.y, l1b.x, l1b.y, 6);
    YaneTenAdd2(l1a, l1b, cv);
    Dot(cv, l2a.x, l2a.y, l2b.x, l2b.y, 6);
    YaneTenAdd2(l2a, l2b, cv);
}

void SketchLine(RoofPoint p1, RoofPoint p2, platform::Canvas* cv) {
    Dot(cv, p1.x, p1.y, p2.x, p2.y, 12);
    YaneTenAdd(p1, cv);
    YaneTenAdd(p2, cv);
}

// ---- roof faces -------------------------------------------------------------------------------

RoofScratch TakeRoofScratch() {
    RoofScratch s;
    auto shape = [](base::Table<int16_t, 3>& t, const base::Table<int16_t, 3>& from, int fields, int records) {
        t.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 1}, base::Bounds{1, fields}, base::Bounds{1, records}});
        // A plan table that is not dimensioned as expected is not copied, and the face starts from
        // an empty table.
        if (from.size() == 0 || from.LBound(1) > 1 || from.UBound(1) < 1 || from.LBound(2) > 1) return;
        const int fHi = std::min(fields, from.UBound(2));
        const int rHi = std::min(records, from.UBound(3));
        for (int r = std::max(1, from.LBound(3)); r <= rHi; ++r)
            for (int f = 1; f <= fHi; ++f) t(1, f, r) = from(1, f, r);
    };
    shape(s.lines, RoofPlanData.lines, 10, RoofLineRecords);
    shape(s.tiles, RoofPlanData.faces, 9, RoofFaceCapacity);
    // Record and face numbers start at 1, so a missing or lower counter is raised to it.
    for (int k = 1; k <= 3; ++k)
        s.next[k] = RoofPlanNext.InBounds(1, 1, k) ? std::max<int>(RoofPlanNext(1, 1, k), 1) : 1;
    return s;
}

// The tables are moved, not copied, so the scratch holds no usable plan afterwards; take a new one
// for the next face.
void CommitRoofScratch(RoofScratch& s) {
    RoofPlanData.lines = std::move(s.lines);
    RoofPlanData.faces = std::move(s.tiles);
    if (!RoofPlanNext.InBounds(1, 1, 3))
        RoofPlanNext.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 1}, base::Bounds{1, 1}, base::Bounds{1, 3}});
    for (int k = 1; k <= 3; ++k) RoofPlanNext(1, 1, k) = static_cast<int16_t>(s.next[k]);
}

namespace {

// Replaced by every call of YaneMenSaku, failed ones included.
RoofFaceMeasures g_last;

struct Full {};  // a table or the face numbers would overflow

// Serves a single build. It holds references to the scratch and the input, so both must outlive
// it, and it reports a lack of room by throwing Full from wherever it is noticed.
struct Builder {
    RoofScratch& s;
    const RoofFaceInput& in;
    RoofFaceMeasures f;
    int m = 0;
    int u = 0, v = 0;  // RefEnd - RefStart

    // Rows 1 and 2 are the corner's x and y. Row 3 holds first the rise against the reference line
    // and later the height, and row 4 the kind of the edge starting at that corner. The array is
    // shared, so the next build overwrites it.
    float& W(int row, int slot) { return RoofOutlineWork(row, slot); }
    RoofPoint Slot(int k) { return {R(W(1, k)), R(W(2, k))}; }

    // The signed distance d of P from the reference line, its foot F and the rise.
    void KijunKyori(double px, double py, int& d, RoofPoint& foot, float& rise) const {
        // Drops a perpendicular from P to the endless line through the reference edge, so refStart
        // and refEnd must be set before. For a reference (0, 0)-(400, 300) and P at (0, 500), the
        // foot is (240, 180) and the distance 400. Lines along an axis are handled apart, as vv /
        // uu would divide by zero on a vertical one.
        const int sx = f.refStart.x, sy = f.refStart.y, ex = f.refEnd.x, ey = f.refEnd.y;
        if (sx == ex) {
            d = R(std::fabs(px - sx));
            foot = {sx, R(py)};
        } else if (sy == ey) {
            d = R(std::fabs(py - sy));
            foot = {R(px), sy};
        } else {
            const float uu = static_cast<float>(u), vv = static_cast<float>(v);
            const float fx = (vv * vv * sx + uu * uu * static_cast<float>(px) + (static_cast<float>(py) - sy) * uu * vv) /
                             (uu * uu + vv * vv);
            const float fy = (vv / uu) * (fx - sx) + sy;
            foot = {R(fx), R(fy)};
            d = R(std::sqrt((double(fx) - px) * (double(fx) - px) + (double(fy) - py) * (double(fy) - py)));
        }
        // The sign tells the side and does not depend on the drawing direction: right of a
        // vertical reference is positive, and on others the side of smaller y. In the example the
        // foot's y, 180, is below 500, so d becomes -400.
        if (sx == ex) {
            if (foot.x > px) d = -d;
        } else if (foot.y < py) {
            d = -d;
        }
        rise = static_cast<float>(d) * in.pitch;
    }

    // 5 (valley) or 4 (hip) for the edge A-B leaving the reference line at O towards Q.
    int HipOrValley(RoofPoint a, RoofPoint b, RoofPoint o, RoofPoint q) const {
        // Probes one step from O along the edge. An edge spanning 480 by 720 gives 3 + 1 steps, so
        // the probe lies a quarter of the way towards Q.
        const int steps = std::max(std::abs(b.x - a.x) / 240, std::abs(b.y - a.y) / 240) + 1;
        const float tx = o.x + static_cast<float>(q.x - o.x) / steps;
        const float ty = o.y + static_cast<float>(q.y - o.y) / steps;
        const int sx = f.refStart.x, sy = f.refStart.y, ex = f.refEnd.x, ey = f.refEnd.y;
        auto between = [](double t, int p, int r) { return t >= std::min(p, r) && t <= std::max(p, r); };
        // If the probe's foot falls within the reference edge, the edge leans in over it and is a
        // hip; if it falls beyond an end, the face widens there and the edge is a valley.
        if (sy == ey) return between(tx, sx, ex) ? 4 : 5;
        if (sx == ex) return between(ty, sy, ey) ? 4 : 5;
        const double uu = u, vv = v;
        const double gx = (vv * vv * sx + uu * uu * tx + (ty - sy) * uu * vv) / (uu * uu + vv * vv);
        const double gy = (vv / uu) * (gx - sx) + sy;
        if (!between(gx, sx, ex)) return 5;
        const double c = double(ey - sy) / std::abs(ex - sx);
        const double h = std::fabs(gx - sx) * c + sy;
        return (h - 30 < gy && gy < h + 30) ? 4 : 5;
    }

    void SenAdd(RoofPoint a, RoofPoint b, int za, int zb, int kind) {
        // Edges shorter than 3 in both directions are not stored, so a face may have fewer lines
        // than its outline has edges.
        if (std::abs(b.x - a.x) < 3 && std::abs(b.y - a.y) < 3) return;
        // Stored lines run from smaller to larger x, or y when upright, as RoofLinePicked expects.
        // The heights must be exchanged along with the ends.
        if (a.x > b.x) {
            std::swap(a, b);
            std::swap(za, zb);
        } else if (a.x == b.x && a.y > b.y) {
            std::swap(a.y, b.y);
            std::swap(za, zb);
        }
        const int i = s.next[1];
        if (i > RoofLineRecords) throw Full{};
        // Packs two values into one field: kind 4 of face 3 is 304, and floor 2 with width 455 is
        // 4552.
        const long long values[9] = {a.x, a.y, za, b.x, b.y, zb, kind + 100LL * s.next[3],
                                     in.floor + 10LL * in.eavesWidthMm, in.eavesHeightMm};
        for (int k = 0; k < 9; ++k) s.lines(1, k + 1, i) = base::I16(values[k]);
        if (s.lines.InBounds(1, RoofLineHandSetField, i)) s.lines(1, RoofLineHandSetField, i) = 0;  // a kind of the builder's
        s.next[1] = i + 1;
    }

    // ---- tile lines ----
    struct Hit {
        int x, y, z;
        bool twice;
        int key;
    };

    // Cuts the endless line through p1 and p2 with the outline and stores the pieces inside. The
    // two points only give its position and direction; they do not limit the pieces.
    void SenKiri(RoofPoint p1, RoofPoint p2) {
        const double dx = p2.x - p1.x, dy = p2.y - p1.y;
        const double cS = dy * p1.x - dx * p1.y;
        std::array<Hit, 10> hits{};
        int c = 0;
        for (int i = 1; i <= m - 1; ++i) {
            const double ax = W(1, i), ay = W(2, i), za = W(3, i);
            const double bx = W(1, i + 1), by = W(2, i + 1), zb = W(3, i + 1);
            const double fx = bx - ax, fy = by - ay;
            // D is zero for an edge parallel to the line, which has no single crossing to solve
            // for.
            const double D = fx * dy - fy * dx;
            if (std::trunc(D) == 0) continue;
            const double cE = fy * ax - fx * ay;
            const double X = (fx * cS - dx * cE) / D, Y = (fy * cS - dy * cE) / D;
            if (ax != bx) {
                if (!((ax - X) * (ax - bx) >= 0 && (bx - X) * (bx - ax) >= 0)) continue;
            } else if (!((ay - Y) * (ay - by) >= 0 && (by - Y) * (by - ay) >= 0)) {
                continue;
            }
            const int rx = R(X), ry = R(Y);
            // The edge test includes both ends, so a line through a corner meets two neighbouring
            // edges at the same point. It is stored once and marked.
            if (c >= 1 && hits[c].x == rx && hits[c].y == ry) {
                hits[c].twice = true;
                continue;
            }
            // Interpolates the height along the edge, by y when the edge is upright and by x
            // otherwise, to avoid dividing by zero.
            const double z = ax == bx ? (Y - ay) / (by - ay) * (zb - za) + za : (X - ax) / (bx - ax) * (zb - za) + za;
            // hits is used from index 1, so its ten places hold nine crossings; further ones are
            // dropped.
            if (c < 9) {
                ++c;
                hits[c] = {rx, ry, R(z), false, 0};
            }
        }
        if (c < 2) return;
        if (c % 2 == 1) {
            // A corner the line only touches counts as no crossing.
            for (int j = 1; j <= c; ++j) {
                if (!hits[j].twice) continue;
                for (int q = j; q < c; ++q) hits[q] = hits[q + 1];
                --c;
            }
        }
        if (c >= 4) {
            if (in.tileDirection == 1) std::swap(hits[1], hits[c]);
            // On a concave outline the crossings come in edge order, not in order along the line.
            // They are sorted by distance from the first, so keys 900, 300, 600 become 300, 600,
            // 900; with two or three crossings no sort is made.
            for (int j = 2; j <= c; ++j)
                hits[j].key = R(std::sqrt(double(hits[j].x - hits[1].x) * (hits[j].x - hits[1].x) +
                                          double(hits[j].y - hits[1].y) * (hits[j].y - hits[1].y)));
            for (int p = 2; p <= c - 1; ++p)
                for (int q = p + 1; q <= c; ++q)
                    if (hits[p].key > hits[q].key) std::swap(hits[p], hits[q]);
        }
        // The line enters the face at an odd crossing and leaves it at the next. What lies between
        // two pairs is outside the face and gets no tile line.
        for (int j = 1; j <= c - 1; j += 2) {
            Hit a = hits[j], b = hits[j + 1];
            if (std::abs(b.x - a.x) < 30 && std::abs(b.y - a.y) < 30) continue;
            if (a.x > b.x) {
                std::swap(a, b);
            } else if (a.x == b.x && a.y > b.y) {
                std::swap(a.y, b.y);
                std::swap(a.z, b.z);
            }
            const int i = s.next[2];
            if (i > RoofTileLineLimit) throw Full{};
            // Field 7 takes the face number without a kind, so deletion and renumbering compare it
            // directly.
            const long long values[9] = {a.x, a.y, a.z, b.x, b.y, b.z, s.next[3], in.floor, in.eavesHeightMm};
            for (int k = 0; k < 9; ++k) s.tiles(1, k + 1, i) = base::I16(values[k]);
            s.next[2] = i + 1;
        }
    }

    void KawaraSenSaku() {
        int sx = f.refStart.x, sy = f.refStart.y, ex = f.refEnd.x, ey = f.refEnd.y;
        float reachE = f.footReachE, reachS = f.footReachS;
        // The reference edge's length in plan units. Subtracting it from reachE leaves how far the
        // face extends beyond the start of the edge.
        const int L = R(std::sqrt(double(ex - sx) * (ex - sx) + double(ey - sy) * (ey - sy)));
        if (in.tileDirection != 1) {
            if (sx > ex) {
                std::swap(sx, ex);
                std::swap(sy, ey);
                // The reaches belong to the ends, so they change places with them.
                std::swap(reachE, reachS);
            } else if (sx == ex && sy > ey) {
                std::swap(sy, ey);
                std::swap(reachE, reachS);
            }
            // These lines stand across the reference edge, 120 apart along it. With L = 2000,
            // reachE = 2300 and reachS = 2600, they go from -300 up to 2600 at most, so parts of
            // the face beyond either end are covered too.
            float a = reachE - L;
            if (a < 0) a = 0;
            float b = reachS;
            if (b < L) b = static_cast<float>(L);
            a = -a;
            const double h = f.depthAbs;
            const int from = R(a), to = R(b);
            if (sx == ex) {
                for (int t = from; t <= to; t += 120) SenKiri({R(sx - h), R(sy + t)}, {R(sx + h), R(sy + t)});
            } else {
                const float k = static_cast<float>(ey - sy) / static_cast<float>(ex - sx);
                for (int t = from; t <= to; t += 120) {
                    // (wx, w) is the reference direction turned by a right angle, with length h,
                    // the greatest depth of the face.
                    const float w = std::sqrt(static_cast<float>(h * h) / (k * k + 1));
                    const float wx = -1 * k * w;
                    // Squaring t loses its sign, so Sgn restores it for lines before the start.
                    // With k = 0.75, t = 500 moves 400 in x and 300 in y.
                    const float cx = sx + std::sqrt(static_cast<float>(t) * t / (k * k + 1)) * Sgn(t);
                    const float cy = k * (cx - sx) + sy;
                    SenKiri({R(cx - wx), R(cy - w)}, {R(cx + wx), R(cy + w)});
                }
            }
            return;
        }
        // From here the lines run along the reference edge, and a and b are the amounts by which
        // the face reaches past its start and end.
        float a = reachE - L, b = reachS - L;
        if (a < 0) a = 0;
        if (b < 0) b = 0;
        a = -a;
        if (sx == ex) {
            a = std::fabs(a);
            b = std::fabs(b);
            auto tate = [&](float o) { SenKiri({R(sx + o), R(sy - a)}, {R(sx + o), R(ey + b)}); };
            // Stops 120 short of the farthest corner: a depth of 500 gives offsets 0, 120, 240 and
            // 360. The loop for the other side begins at -120, as 0 is already done.
            for (float o = 0; o <= f.depthPos - 120; o += 120) tate(o);
            for (float o = -120; o >= f.depthNeg + 120; o -= 120) tate(o);
            return;
        }
        const float k = static_cast<float>(ey - sy) / static_cast<float>(ex - sx);
        auto heiko = [&](float o) {
            const float w = std::sqrt(o * o / (k * k + 1)) * Sgn(o);
            const float wx = -1 * k * w;
            const double spx = std::sqrt(double(a) * a / (double(k) * k + 1)) * Sgn(a) + sx;
            const double spy = k * (spx - sx) + sy;
            const double epx = ex + std::sqrt(double(b) * b / (double(k) * k + 1));
            const double epy = k * (epx - ex) + ey;
            SenKiri({R(spx + wx), R(spy + w)}, {R(epx + wx), R(epy + w)});
        };
        // heiko counts offsets towards larger y, while KijunKyori counts that side as negative,
        // hence the reversed signs of both depths.
        for (float o = 0; o >= 120 - f.depthPos; o -= 120) heiko(o);
        for (float o = 120; o <= -f.depthNeg - 120; o += 120) heiko(o);
    }

    RoofBuildOutcome Build() {
        platform::Beep();
        // 1. The outline, snapped, thinned, straightened and closed.
        const int n = static_cast<int>(std::min(in.xs.size(), in.ys.size()));
        bool closed = false;
        for (int i = 1; i <= n; ++i) {
            float px = 10 * in.xs[i - 1], py = 10 * in.ys[i - 1];
            // Only the first 50 slots are tried. The first one within 50 units in both directions
            // is taken, even if a nearer one follows.
            for (int sl = 1; sl <= 50 && sl <= RoofSnapPointList.UBound(2); ++sl) {
                const int qx = RoofSnapPointList(1, sl), qy = RoofSnapPointList(2, sl);
                if (qx == RoofUnsetPoint && qy == RoofUnsetPoint) continue;
                if (std::fabs(qx - px) < 50 && std::fabs(qy - py) < 50) {
                    px = static_cast<float>(qx);
                    py = static_cast<float>(qy);
                    break;
                }
            }
            int x = R(px), y = R(py);
            if (i == 1) {
                m = 1;
                W(1, 1) = x;
                W(2, 1) = y;
                continue;
            }
            const RoofPoint q = Slot(m);
            // A click this close to the last corner, such as the second of a double click, adds no
            // corner.
            if (std::abs(q.x - x) < 80 && std::abs(q.y - y) < 80) {
                platform::Beep();
                continue;
            }
            // Straightens nearly upright or level edges: after (1000, 1000) a click at (1030,
            // 3000) becomes (1000, 3000).
            if (std::abs(q.x - x) < 50) x = q.x;
            if (std::abs(q.y - y) < 50) y = q.y;
            // A full outline ends the reading unclosed, so it is turned down below.
            if (m >= RoofOutlineSlots) break;
            ++m;
            const RoofPoint first = Slot(1);
            // Closing uses the first corner's exact values, so that first and last slot agree, and
            // ignores points after it. The closing slot counts in m: a triangle has m = 4 and
            // edges 1 to m - 1.
            if (std::abs(x - first.x) < 50 && std::abs(y - first.y) < 50) {
                W(1, m) = W(1, 1);
                W(2, m) = W(2, 1);
                closed = true;
                break;
            }
            W(1, m) = x;
            W(2, m) = y;
        }
        f.m = m;
        // 2. Three corners at least, and a closed outline. An outline whose
        // closing click was dropped (its last corner lies within 80 of the
        // first) encloses no face: its heights and tile lines would be those
        // of a shape the designer did not draw, so nothing is stored and the
        // next click starts the outline afresh.
        if (m < 4) return RoofBuildOutcome::TooFew;
        if (!closed) {
            platform::Beep();
            return RoofBuildOutcome::NotClosed;
        }
        platform::Beep();
        // 3. A flat roof: every edge an eaves line at the eaves height.
        if (in.mode == 2) {
            // The level is used as a height code as it stands. There is no slope, so no reference
            // edge and no tile lines are needed, and the only check for room is the one in SenAdd.
            const int z = R(in.level);
            for (int k = 1; k <= m - 1; ++k) {
                W(4, k) = 1.0f;
                SenAdd(Slot(k), Slot(k + 1), z, z, 1);
            }
            s.next[3] += 1;
            return RoofBuildOutcome::Built;
        }
        // 4. The reference edge under the reference pick.
        const RoofPoint rp{R(10 * in.refX), R(10 * in.refY)};
        int r = 0;
        // Takes the first edge within 20 of the pick. The ends are put in order for this test
        // only; the reference edge itself keeps its drawing direction.
        for (int k = 1; k <= m - 1 && r == 0; ++k) {
            RoofPoint a = Slot(k), b = Slot(k + 1);
            if (a.x > b.x || (a.x == b.x && a.y > b.y)) std::swap(a, b);
            const int x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
            if (!(x1 <= rp.x + 20 && x2 >= rp.x - 20)) continue;
            bool hit;
            if (y1 == y2 || x1 == x2) {
                hit = y1 <= rp.y + 20 && y2 >= rp.y - 20;
            } else if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
                const double t = double(x2 - x1) / std::abs(y2 - y1);
                hit = std::fabs(std::abs(rp.y - y1) * t + x1 - rp.x) < 20;
            } else {
                const double t = double(y2 - y1) / std::abs(x2 - x1);
                hit = std::fabs(std::abs(rp.x - x1) * t + y1 - rp.y) < 20;
            }
            if (hit) r = k;
        }
        if (r == 0) return RoofBuildOutcome::NoReference;
        platform::Beep();
        // 5-6. Classifying the edges, from the reference edge round.
        for (int j = 0; j < m - 1; ++j) {
            // Walks once round, starting at the reference edge: with four edges and r = 3 the
            // order is 3, 4, 1, 2. The start matters because KijunKyori measures against ends that
            // are set in the first pass.
            const int k = (r - 1 + j) % (m - 1) + 1;
            const RoofPoint A = Slot(k), B = Slot(k + 1);
            if (k == r) {
                f.refStart = A;
                f.refEnd = B;
                u = B.x - A.x;
                v = B.y - A.y;
                W(3, k) = 0;
                W(3, k + 1) = 0;
                W(4, k) = 1.0f;
                continue;
            }
            int ds, de;
            RoofPoint foot;
            float rise;
            KijunKyori(A.x, A.y, ds, foot, rise);
            W(3, k) = rise;
            const int a = R(rise);
            // Feet of edge starts are measured from the reference end here, and feet of edge ends
            // from the reference start below. KawaraSenSaku needs both to cover a face wider than
            // its reference edge.
            f.footReachE = std::max(f.footReachE, static_cast<float>(std::hypot(double(foot.x - f.refEnd.x),
                                                                                double(foot.y - f.refEnd.y))));
            KijunKyori(B.x, B.y, de, foot, rise);
            W(3, k + 1) = rise;
            const int b = R(rise);
            f.footReachS = std::max(f.footReachS, static_cast<float>(std::hypot(double(foot.x - f.refStart.x),
                                                                                double(foot.y - f.refStart.y))));
            // The second end is looked at only if the first sets no new extreme. Nothing is
            // missed, as it is the first end of the following edge, and the last one is the
            // reference start at distance 0.
            if (std::abs(ds) > f.depthAbs) f.depthAbs = std::abs(ds);
            else if (std::abs(de) > f.depthAbs) f.depthAbs = std::abs(de);
            if (ds > f.depthPos) f.depthPos = ds;
            else if (de > f.depthPos) f.depthPos = de;
            if (ds < f.depthNeg) f.depthNeg = ds;
            else if (de < f.depthNeg) f.depthNeg = de;
            const double L = std::hypot(double(B.x - A.x), double(B.y - A.y));
            int kind;
            // Ends of equal rise mean an edge parallel to the reference. If the distances differ
            // by the edge's own length, within 20, the edge runs square to it: 0 to 1000 with
            // length 1010 is kind 2, whereas length 1414 goes on to HipOrValley. With a pitch of 0
            // all edges but the reference become kind 3.
            if (a == b) kind = 3;
            else if (std::fabs(std::abs(ds - de) - L) < 20) kind = 2;
            else if (de == 0) kind = HipOrValley(A, B, B, A);
            else if (ds == 0) kind = HipOrValley(A, B, A, B);
            else kind = 4;
            W(4, k) = static_cast<float>(kind);
        }
        // 7. The side of the face, and room for it.
        f.faceSide = f.depthPos > std::abs(f.depthNeg) ? 1.0f : -1.0f;
        // Checked for all m - 1 edges before the first is stored. Tile lines are not counted here;
        // SenKiri checks for them as it goes.
        if (s.next[1] + (m - 1) > RoofBuilderLineLimit || s.next[3] > RoofFaceNumberLimit) throw Full{};
        // 8. Heights, and the roof lines.
        float zB = 0;
        for (int k = 1; k <= m - 1; ++k) {
            float zA;
            if (in.mode == 0) {
                // faceSide makes rises on the face's side positive, and a lower code is a greater
                // height, so the face climbs from the reference. With level 4150 and a rise of
                // -400 on the negative side, the code is 4150 - 400 = 3750.
                zA = in.level - f.faceSide * W(3, k);
                zB = in.level - f.faceSide * W(3, k + 1);
            } else {
                zA = in.level + f.faceSide * W(3, k);
                zB = in.level + f.faceSide * W(3, k + 1);
            }
            // Only the start is overwritten; slot k + 1 must still hold the rise when the next
            // edge reads it.
            W(3, k) = zA;
            int kind = R(W(4, k));
            if (in.mode == 1) {
                // Here the face falls away from the reference, so the roles turn over: 1 and 3
                // change places, as do 4 and 5, while 2 stays.
                static const int map[6] = {0, 3, 2, 1, 5, 4};
                if (kind >= 1 && kind <= 5) kind = map[kind];
                W(4, k) = static_cast<float>(kind);
            }
            SenAdd(Slot(k), Slot(k + 1), R(zA), R(zB), kind);
        }
        // The loop leaves the closing slot with its rise. The tile lines interpolate along the
        // last edge and need a height there.
        W(3, m) = zB;
        // 9. Tile lines, and the next face number.
        KawaraSenSaku();
        // Moved on only now, because the roof and tile lines of this face were stamped with the
        // current number.
        s.next[3] += 1;
        return RoofBuildOutcome::Built;
    }
};

}  // namespace

const RoofFaceMeasures& LastRoofFace() { return g_last; }

RoofBuildResult YaneMenSaku(RoofScratch& s, const RoofFaceInput& in) {
    EnsureWork();
    RoofScratch work;
    // The build works on a copy, so a failure at any step leaves the caller's scratch as it was.
    work.lines = s.lines;
    work.tiles = s.tiles;
    std::copy(std::begin(s.next), std::end(s.next), std::begin(work.next));
    Builder b{work, in, {}};
    RoofBuildResult result;
    // A face that runs out of room is dropped whole: the roof lines stored
    // before the overflow would otherwise keep a face number that the next
    // face built takes again.
    try {
        result.outcome = b.Build();
    } catch (const Full&) {
        result.outcome = RoofBuildOutcome::Full;
    }
    g_last = b.f;
    if (result.outcome != RoofBuildOutcome::Built) return result;
    // The ranges are half open: counters 5 before and 9 after mean records 5 to 8. They must be
    // read before s takes over the new counters.
    result.linesFrom = s.next[1];
    result.linesTo = work.next[1];
    result.tilesFrom = s.next[2];
    result.tilesTo = work.next[2];
    s = std::move(work);
    return result;
}

}  // namespace design
