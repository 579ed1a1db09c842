/*
 * Works out plan-view relations between lines, outlines and segments on plain coordinates, with no
 * state kept between calls. The line and overlap tests write a line as a*x - b*y = c, with (b, a)
 * its direction, and read the determinant of two such lines as a measure of how far they are from
 * parallel. SegmentCross feeds PointInFace, which depends on its mode 1 codes; the other tests
 * stand on their own. A test that stops early returns its result struct with the remaining fields
 * at their defaults.
 */
#include "structure/geometry/roof_geometry.h"

#include "base/run_error.h"
#include "shared/geometry/room_triangle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace structure::geom {

namespace {

bool Near(PointD a, PointD b, double tol) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; }
bool Between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }
// Round half to even, as a conversion to a 16-bit word does.
double R(double v) { return std::nearbyint(v); }

}  // namespace

// Solves the two line equations by Cramer's rule. S (0, 0)-(100, 0) against T (200, -50)-(200, 50)
// gives det 10000 and numX 2000000, so x = 200: past S's end and within T, result 1.
LineMeet LineMeetTest(PointD s1, PointD s2, PointD t1, PointD t2, int mode) {
    LineMeet m;
    const double a1 = s2.y - s1.y, b1 = s2.x - s1.x, c1 = a1 * s1.x - b1 * s1.y;
    const double a2 = t2.y - t1.y, b2 = t2.x - t1.x, c2 = a2 * t1.x - b2 * t1.y;
    m.det = b1 * a2 - a1 * b2;
    m.numX = b1 * c2 - b2 * c1;
    m.numY = a1 * c2 - a2 * c1;
    if (mode == 3) return m;
    if (std::abs(m.det) <= 15) return m;
    m.result = 1;
    m.x = m.numX / m.det;
    m.y = m.numY / m.det;
    const double tol = m.tolerance;
    // This comes before the check of T's extent, so result 2 does not tell whether T itself
    // reaches the crossing.
    if (std::abs(s1.x - m.x) <= tol && std::abs(s1.y - m.y) <= tol) {
        m.result = 2;
        return m;
    }
    // A nearly upright T has almost no x-range to compare against, so its y-range decides instead.
    const bool inT = std::abs(t1.x - t2.x) <= tol ? Between(m.y, t1.y, t2.y) : Between(m.x, t1.x, t2.x);
    if (!inT) {
        m.result = 0;
        return m;
    }
    if (std::abs(s2.x - m.x) <= tol && std::abs(s2.y - m.y) <= tol) return m;
    bool beyond;
    if (std::abs(s1.x - s2.x) <= tol)
        beyond = s1.y >= s2.y ? m.y < s2.y : m.y > s2.y;
    else
        beyond = s1.x >= s2.x ? m.x < s2.x : m.x > s2.x;
    if (!beyond) m.result = 0;
    return m;
}

// In mode 1 the codes 3 and 4 also tell the caller which axis separates the crossing from A→B. The
// other mode accepts only crossings on both segments and refuses those within 15 of A or B, while
// the ends of C→D still count.
Crossing SegmentCross(PointD a, PointD b, PointD c, PointD d, int mode) {
    Crossing r;
    const double dx1 = b.x - a.x, dy1 = b.y - a.y, c1 = dy1 * a.x - dx1 * a.y;
    const double dx2 = d.x - c.x, dy2 = d.y - c.y, c2 = dy2 * c.x - dx2 * c.y;
    const double det = dx1 * dy2 - dy1 * dx2;
    const double nx = dx1 * c2 - dx2 * c1, ny = dy1 * c2 - dy2 * c1;
    if (std::abs(det) <= 15) {
        r.code = std::abs(nx) <= 15 && std::abs(ny) <= 15 ? 2 : 0;
        return r;
    }
    r.code = 1;
    r.x = nx / det;
    r.y = ny / det;
    const PointD x{r.x, r.y};
    auto onSegment = [&](PointD p, PointD q) {
        return std::abs(p.x - q.x) > 15 ? Between(r.x, p.x, q.x) : Between(r.y, p.y, q.y);
    };
    if (mode == 1) {
        if (std::abs(a.x - b.x) > 15) {
            if (!Between(r.x, a.x, b.x)) r.code = 3;
        } else if (!Between(r.y, a.y, b.y)) {
            r.code = 4;
        }
        // Missing C→D overrides a 3 or 4 set above, and closeness to B then overrides what is
        // left, so the order of these checks matters.
        if (!onSegment(c, d)) {
            r.code = 0;
            return r;
        }
        if (Near(x, b, 15)) r.code = 5;
        return r;
    }
    if (Near(x, a, 15) || Near(x, b, 15) || !onSegment(a, b) || !onSegment(c, d)) r.code = 0;
    return r;
}

// Runs the line from vertex 1 through p. The two edges that touch vertex 1 are left out because
// the line meets them there anyway. With one or two vertices the loop never runs, and only
// closeness to vertex 1 gives true.
bool PointInFace(PointD p, const std::vector<PointD>& outline, int duplicateTolerance) {
    const int n = int(outline.size());
    if (n < 1) return false;
    auto v = [&](int i) { return outline[size_t(i - 1)]; };
    const PointD a = v(1);
    int code = 0;
    std::vector<PointD> crossings;
    if (Near(a, p, 15)) code = 5;
    for (int i = 2; code != 5 && i <= n - 1; ++i) {
        const PointD c = v(i), d = v(i + 1);
        if (Near(c, p, 15) || Near(d, p, 15)) {
            code = 5;
            break;
        }
        const Crossing x = SegmentCross(a, p, c, d, 1);
        if (x.code == 5) {
            code = 5;
            break;
        }
        // Code 1 is a crossing between vertex 1 and p, which says nothing about the far side of p,
        // so only 3 and 4 go on.
        if (x.code != 3 && x.code != 4) continue;
        const double yr = R(x.y);
        // A negative product means the crossing lies behind vertex 1, on the opposite side from p.
        if (x.code == 3 && (x.x - a.x) * (p.x - a.x) < 0) continue;
        if (x.code == 4 && (yr - a.y) * (p.y - a.y) < 0) continue;
        bool duplicate = false;
        // A ray through a shared vertex meets two edges at one point. In the square (0, 0), (100,
        // 0), (100, 100), (0, 100) with p (50, 50), both tested edges give (100, 100); counting it
        // twice would make the count even and put p outside.
        for (const PointD& k : crossings)
            if (std::abs(x.x - k.x) <= duplicateTolerance && std::abs(yr - k.y) <= duplicateTolerance) {
                duplicate = true;
                break;
            }
        if (duplicate) continue;
        if (crossings.size() >= 50) base::Raise(9);
        crossings.push_back({R(x.x), yr});
    }
    return code == 5 || crossings.size() % 2 == 1;
}

namespace {

// The triangle test in the precision T (double for the roof, single for the
// take-off's room sides).
template <typename T>
bool PointInTriangleIn(PointD pd, PointD ad, PointD bd, PointD cd) {
    // The coordinates are narrowed to T before the test, so in single precision the inputs are
    // rounded too.
    return shared::geometry::InRoomTriangle<T>(T(pd.x), T(pd.y), T(ad.x), T(ad.y), T(bd.x), T(bd.y), T(cd.x),
                                               T(cd.y));
}

}  // namespace

bool PointInTriangle(PointD p, PointD a, PointD b, PointD c, bool single) {
    return single ? PointInTriangleIn<float>(p, a, b, c) : PointInTriangleIn<double>(p, a, b, c);
}

RunOverlapResult RunOverlap(PointD a1, PointD a2, PointD b1, PointD b2) {
    RunOverlapResult r;
    r.a1 = a1;
    r.a2 = a2;
    const double dxA = a2.x - a1.x, dyA = a2.y - a1.y, dxB = b2.x - b1.x, dyB = b2.y - b1.y;
    const double cA = dyA * a1.x - dxA * a1.y, cB = dyB * b1.x - dxB * b1.y;
    const double det = dxA * dyB - dyA * dxB, e1 = dxA * cB - dxB * cA, e2 = dyA * cB - dyB * cA;
    // With whole coordinates these products are whole numbers, so 0.03 admits exact zero only.
    if (std::abs(det) > 0.03 || std::abs(e1) > 0.03 || std::abs(e2) > 0.03) return r;
    const bool alongX = std::abs(a1.x - a2.x) > 9;
    auto ax = [&](PointD q) { return alongX ? q.x : q.y; };
    if (ax(a2) < ax(a1)) std::swap(a1, a2);
    if (ax(b2) < ax(b1)) std::swap(b1, b2);
    r.a1 = a1;
    r.a2 = a2;
    const double A1 = ax(a1), A2 = ax(a2), B1 = ax(b1), B2 = ax(b2);
    auto meet = [](double u, double v) { return std::abs(u - v) <= 9; };
    enum { None, One, StartCovered, EndCovered, Inside } c;
    // Ends within 9 are matched before the strict comparisons, so a sliver of overlap counts as
    // mere touching: A 0..960 against B 955..2000 gives None.
    if (meet(A1, B1)) c = A1 < B2 && B2 < A2 ? StartCovered : One;
    else if (meet(A1, B2)) c = None;
    else if (meet(A2, B1)) c = None;
    else if (meet(A2, B2)) c = A1 < B1 && B1 < A2 ? EndCovered : One;
    else if (B2 < A1) c = None;
    else if (B1 < A1 && A1 < B2 && B2 < A2) c = StartCovered;
    else if (B1 < A1 && A2 < B2) c = One;
    else if (A1 < B1 && B2 < A2) c = Inside;
    else if (A1 < B1 && B1 < A2 && A2 < B2) c = EndCovered;
    else c = None;
    switch (c) {
    case None: r.result = 0; break;
    case One: r.result = 1; break;
    case StartCovered:
        r.result = 2;
        r.r1a = b2, r.r1b = a2;
        r.a2 = b2;
        break;
    case EndCovered:
        r.result = 2;
        r.r1a = a1, r.r1b = b1;
        r.a1 = b1;
        break;
    // A 0..960 with B 240..720 returns the rests 0..240 and 720..960, and A itself becomes
    // 240..720.
    case Inside:
        r.result = 3;
        r.r1a = a1, r.r1b = b1;
        r.r2a = b2, r.r2b = a2;
        r.a1 = b1, r.a2 = b2;
        break;
    }
    return r;
}

// Unlike RunOverlap, P keeps its uncovered part: P 0..960 against Q 0..480 comes back as 480..960.
// Past the early returns P's ends are in ascending order, so its direction may be reversed.
EdgeOverlapResult SegmentOverlap(PointD p1, PointD p2, PointD q1, PointD q2) {
    EdgeOverlapResult r;
    r.p1 = p1;
    r.p2 = p2;
    const double dxP = p2.x - p1.x, dyP = p2.y - p1.y, dxQ = q2.x - q1.x, dyQ = q2.y - q1.y;
    const double cP = dyP * p1.x - dxP * p1.y, cQ = dyQ * q1.x - dxQ * q1.y;
    const double det = dxP * dyQ - dyP * dxQ, X = dxP * cQ - dxQ * cP, Y = dyP * cQ - dyQ * cP;
    // The determinant is the product of both lengths and the sine of the angle between them, so
    // the limit is stricter for long edges: about 0.6 degrees for two of 960.
    if (std::abs(det) > 10000) return r;
    auto close = [](PointD a, PointD b) { return std::abs(a.x - b.x) < 20 && std::abs(a.y - b.y) < 20; };
    const bool endsMeet = close(p1, q1) || close(p1, q2) || close(p2, q1) || close(p2, q2);
    // Edges with ends under 20 apart in x and y may be slightly out of line; others must lie
    // exactly on one line.
    if (!endsMeet && (std::abs(X) > 0.03 || std::abs(Y) > 0.03)) return r;
    const bool alongX = std::abs(p1.x - p2.x) > 9;
    auto ax = [&](PointD q) { return R(alongX ? q.x : q.y); };
    double a1 = ax(p1), a2 = ax(p2), b1 = ax(q1), b2 = ax(q2);
    if (a2 < a1) std::swap(a1, a2), std::swap(p1, p2);
    if (b2 < b1) std::swap(b1, b2), std::swap(q1, q2);
    auto eq = [](double u, double v) { return std::abs(u - v) <= 9; };
    if (eq(a1, b1)) {
        r.verdict = a1 < b2 && b2 < a2 ? 1 : 0;
        if (r.verdict == 1) p1 = q2;
    } else if (eq(a1, b2) || eq(a2, b1)) {
        r.verdict = 1;
    } else if (eq(a2, b2)) {
        r.verdict = a1 < b1 && b1 < a2 ? 1 : 0;
        if (r.verdict == 1) p2 = q1;
    } else if (b2 < a1) {
        r.verdict = 1;
    } else if (b1 < a1 && a1 < b2 && b2 < a2) {
        r.verdict = 1;
        p1 = q2;
    } else if (b1 < a1 && a2 < b2) {
        r.verdict = 0;
    } else if (a1 < b1 && b2 < a2) {
        r.verdict = 2;
        r.rest1 = {R(q2.x), R(q2.y)};
        // The far rest has to be taken before p2 is moved to Q's start. P 0..960 with Q 240..720
        // leaves P 0..240 and the rest 720..960.
        r.rest2 = {R(p2.x), R(p2.y)};
        p2 = q1;
    } else if (a1 < b1 && b1 < a2 && a2 < b2) {
        r.verdict = 1;
        p2 = q1;
    } else {
        r.verdict = a2 < b1 ? 1 : 0;
    }
    r.p1 = p1;
    r.p2 = p2;
    return r;
}

// atan covers only the right half-plane, so a negative dx adds half a turn: (-1, -1) gives π/4 + π
// = 5π/4. A zero vector gives 3π/2.
double FallAngle(int dx, int dy) {
    if (dx == 0) return dy > 0 ? RoofPi / 2 : 3 * RoofPi / 2;
    double a = std::atan(double(dy) / double(dx));
    if (dx < 0) a += RoofPi;
    if (dx > 0 && dy < 0) a += 2 * RoofPi;
    return a;
}

}  // namespace structure::geom
