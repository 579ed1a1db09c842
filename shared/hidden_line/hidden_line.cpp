// Hidden-line removal on a face. See hidden_line.h.
#include "shared/hidden_line/hidden_line.h"

#include "base/numbers.h"
#include "base/run_error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>
#include <unordered_map>

namespace shared::hidden_line {

namespace {

constexpr double kEmptySlot = 999999;

struct P3 {
    double h = 0, d = 0, z = 0;
};

}  // namespace

Scene::Scene(const Policy& p) : policy(p), lines(p.lineCapacity + 1), polys(p.polyCapacity + 1) {}

bool Scene::AppendLine(const Line& line) {
    if (lineNext < 1 || lineNext > policy.lineCapacity) return false;
    lines[lineNext] = line;
    ++lineNext;
    return true;
}

int Scene::AppendPolygon(const std::vector<std::array<int16_t, 3>>& verts, int16_t nearest) {
    if (polyNext < 1 || polyNext > policy.polyCapacity) return 0;
    Polygon& poly = polys[polyNext];
    poly = Polygon{};
    int n = 0;
    for (const auto& v : verts) {
        if (n >= Polygon::kVertexSlots) break;
        poly.v[++n] = v;
    }
    poly.count = static_cast<int16_t>(verts.size() > 32767 ? 32767 : verts.size());
    poly.number = static_cast<int16_t>(polyNext);
    poly.nearest = nearest;
    return polyNext++;
}

void PolyPlaneSet(Scene& scene, int p) {
    Polygon& poly = scene.polys.at(p);
    int n = std::min<int>(poly.count, scene.policy.maxVerts);
    n = std::min(n, Polygon::kVertexSlots - 1);
    if (n < 0) n = 0;
    poly.v[n + 1] = poly.v[1];
    // The plane goes through the first three vertices. Seen in perspective,
    // a face's first three can lie nearly on one line on the screen and in
    // depth (a gable's slope with a vertex half-way up it): the plane through
    // them, its corners rounded to screen units, then tilts far off the
    // face's other vertices, and a line on the face is judged behind it.
    // There the three of widest spread are taken, in their order round the
    // outline.
    int i1 = 1, i2 = 2, i3 = 3;
    if (scene.policy.screenRounding && n > 3) {
        auto spread = [&poly](int a, int b, int c) {
            const double ux = poly.v[b][0] - poly.v[a][0], uy = poly.v[b][1] - poly.v[a][1], uz = poly.v[b][2] - poly.v[a][2];
            const double wx = poly.v[c][0] - poly.v[a][0], wy = poly.v[c][1] - poly.v[a][1], wz = poly.v[c][2] - poly.v[a][2];
            const double cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
            return std::array<double, 2>{std::sqrt(cx * cx + cy * cy + cz * cz),
                                         std::sqrt((ux * ux + uy * uy + uz * uz) * (wx * wx + wy * wy + wz * wz))};
        };
        const auto first = spread(1, 2, 3);
        constexpr double kThin = 0.1;  // the sine of the angle at the first vertex below which the three are a line
        // (Three on one line exactly switch the face off, as always.)
        if (first[0] > 0 && first[0] < kThin * first[1]) {
            double best = first[0];
            for (int a = 1; a <= n; ++a)
                for (int b = a + 1; b <= n; ++b)
                    for (int c = b + 1; c <= n; ++c)
                        if (const double area = spread(a, b, c)[0]; area > best) best = area, i1 = a, i2 = b, i3 = c;
        }
    }
    const double h1 = poly.v[i1][0], d1 = poly.v[i1][1], z1 = poly.v[i1][2];
    const double h2 = poly.v[i2][0], d2 = poly.v[i2][1], z2 = poly.v[i2][2];
    const double h3 = poly.v[i3][0], d3 = poly.v[i3][1], z3 = poly.v[i3][2];
    using PA = Policy::PlaneArith;
    switch (scene.policy.planeArith) {
        case PA::Exact:
            poly.d = h1 * d2 * z3 + h3 * d1 * z2 + h2 * d3 * z1 - h3 * d2 * z1 - h1 * d3 * z2 - h2 * d1 * z3;
            poly.a = d2 * z3 - d3 * z2 - d1 * z3 + d3 * z1 + d1 * z2 - d2 * z1;
            poly.b = h3 * z2 - h2 * z3 + h1 * z3 - h3 * z1 - h1 * z2 + h2 * z1;
            poly.c = h2 * d3 - h3 * d2 - h1 * d3 + h3 * d1 + h1 * d2 - h2 * d1;
            break;
        case PA::SingleEachTerm: {
            // Each product in double, the single cell read back and stored again after every term.
            auto sum = [](std::initializer_list<double> terms) {
                float cell = 0;
                for (double t : terms) cell = static_cast<float>(static_cast<double>(cell) + t);
                return static_cast<double>(cell);
            };
            poly.d = sum({h1 * d2 * z3, h3 * d1 * z2, h2 * d3 * z1, -(h3 * d2 * z1), -(h1 * d3 * z2), -(h2 * d1 * z3)});
            poly.a = sum({d2 * z3, -(d3 * z2), -(d1 * z3), d3 * z1, d1 * z2, -(d2 * z1)});
            poly.b = sum({h3 * z2, -(h2 * z3), h1 * z3, -(h3 * z1), -(h1 * z2), h2 * z1});
            poly.c = sum({h2 * d3, -(h3 * d2), -(h1 * d3), h3 * d1, h1 * d2, -(h2 * d1)});
            break;
        }
        case PA::SingleFactored: {
            const float H1 = float(h1), D1 = float(d1), Z1 = float(z1), H2 = float(h2), D2 = float(d2),
                        Z2 = float(z2), H3 = float(h3), D3 = float(d3), Z3 = float(z3);
            const float fd = (H1 * D2 - H2 * D1) * Z3 + (H3 * D1 - H1 * D3) * Z2 + (H2 * D3 - H3 * D2) * Z1;
            const float fa = (D2 - D1) * Z3 + (D1 - D3) * Z2 + (D3 - D2) * Z1;
            const float fb = (H1 - H2) * Z3 + (H3 - H1) * Z2 + (H2 - H3) * Z1;
            const float fc = (H2 - H1) * D3 + (H1 - H3) * D2 + (H3 - H2) * D1;
            poly.d = fd, poly.a = fa, poly.b = fb, poly.c = fc;
            break;
        }
        case PA::DoubleTermsSingleD: {
            const float first = static_cast<float>(h1 * d2 * z3 + h3 * d1 * z2 + h2 * d3 * z1 - h3 * d2 * z1);
            poly.d = static_cast<float>(static_cast<double>(first) - h1 * d3 * z2 - h2 * d1 * z3);
            poly.a = static_cast<float>(d2 * z3 - d3 * z2 - d1 * z3 + d3 * z1 + d1 * z2 - d2 * z1);
            poly.b = static_cast<float>(h3 * z2 - h2 * z3 + h1 * z3 - h3 * z1 - h1 * z2 + h2 * z1);
            poly.c = static_cast<float>(h2 * d3 - h3 * d2 - h1 * d3 + h3 * d1 + h1 * d2 - h2 * d1);
            break;
        }
    }
    if (scene.policy.offOnlyWithoutNormal) {
        if (poly.a == 0 && poly.b == 0 && poly.c == 0) poly.count = 0;
    } else if (std::abs(poly.d) <= 1) {
        poly.count = 0;
    }
    const double tol = scene.policy.boxTolerance;
    poly.minH = poly.maxH = poly.v[1][0];
    poly.minD = poly.maxD = poly.v[1][1];
    poly.minZ = poly.maxZ = poly.v[1][2];
    auto widen = [tol](int16_t& lo, int16_t& hi, int16_t x) {
        if (std::abs(double(hi) - x) > tol && hi < x) hi = x;
        if (std::abs(double(x) - lo) > tol && x < lo) lo = x;
    };
    for (int k = 2; k <= n; ++k) {
        widen(poly.minH, poly.maxH, poly.v[k][0]);
        widen(poly.minD, poly.maxD, poly.v[k][1]);
        widen(poly.minZ, poly.maxZ, poly.v[k][2]);
    }
}

void PlanePass(Scene& scene, int from, const std::function<void(int p)>& backFacing) {
    const int cap = scene.policy.polyCapacity;
    for (int i = std::max(from, 1); i <= scene.polyNext - 1 && i <= cap; ++i) {
        const int p = scene.polys[i].number;
        if (p < 1 || p > cap) continue;
        if (scene.polys[p].count == 0) continue;
        PolyPlaneSet(scene, p);
        const Polygon& poly = scene.polys[p];
        if (std::abs(poly.d) < 1 && poly.count == 0) {
            if (backFacing) backFacing(p);
        } else if (poly.b * poly.c <= 0) {
            if (backFacing) backFacing(p);
        }
    }
    for (int i = std::max(scene.polyNext, 1); i <= scene.policy.planeMarkerLast && i <= cap; ++i)
        scene.polys[i].d = kNoPlane;
}

namespace {

int VertCount(const Scene& scene, int p) {
    int n = std::min<int>(scene.polys[p].count, scene.policy.maxVerts);
    return std::clamp(n, 0, Polygon::kVertexSlots - 1);
}

// The outline clip of one line against one polygon and its helpers; one
// object per test holds the work lists.
class Clipper {
public:
    Clipper(Scene& scene, int lineNo, int p)
        : s_(scene), pol_(scene.policy), line_(scene.lines[lineNo]), poly_(scene.polys[p]), n_(VertCount(scene, p)),
          tol_(scene.policy.tolerance) {
        // The work lists on the stack unless the policy asks for more slots.
        if (pol_.crossSlots + 1 > kListSlots) crossBig_.resize(size_t(pol_.crossSlots) + 1), cross_ = crossBig_.data();
        if (pol_.orderSlots + 1 > kListSlots) orderBig_.resize(size_t(pol_.orderSlots) + 1), order_ = orderBig_.data();
    }

    bool pend = false;
    P3 pendStart, pendEnd;
    double eqA = 0, eqB = 0, eqC = 0;

    // The outline's edge box of the line before any cut at the plane (screen method).
    double boxHLo = 0, boxHHi = 0, boxZLo = 0, boxZHi = 0;

    void Run(TestOutcome& out);
    // After Run: the line was kept whole, as it is, for want of any crossing
    // (or of any piece), whatever its depths; or hidden, no piece left.
    bool keptWhole = false;
    bool hiddenWhole = false;
    bool Inside(double th, double tz) const;
    bool InsideScan(double u, double w, int axis, double slack, bool eitherOdd) const;

private:
    struct HZ {
        double h, z;
    };
    // A side of the outline that the inside test reads (not steep), its
    // slope worked out once.
    struct Side {
        int i;  // its first vertex
        double hA, zA, hB, zB, slope;
    };
    // The sides the inside test reads for points whose h lies in [hLo, hHi]
    // (those reaching that range within the tolerance), kept for the points
    // of one line.
    void SidesFor(double hLo, double hHi);
    int SidesOf(double hLo, double hHi, Side* out) const;
    // What the inside test reads at one h: the heights of the vertices
    // within the tolerance of it and of the rays (slots 1..rays).
    struct Crossings {
        std::array<double, 2 * Polygon::kVertexSlots> vertexZ;
        int vertices = 0;
        // The z extents of the upright sides standing at T's h (on the outline).
        std::array<std::array<double, 2>, Polygon::kVertexSlots> upright;
        int uprights = 0;
        std::array<double, 16> ray;
        int rays = 0;
    };
    void CrossingsAt(const Side* sides, int count, double th, Crossings& c) const;
    bool InsideBy(const Crossings& c, double tz) const;
    double Keep(double x) const { return pol_.singlePrecision ? double(float(x)) : x; }
    bool Near(double x) const { return std::abs(x) <= tol_; }
    double Snap(double x) const { return Near(x) ? 0 : x; }
    // Where a line whose ends lie on either side of the outline changes
    // side (`inside(h, z)`, the start's side `startIn`): t along the line,
    // found by halving 24 times, or -1 where the change lies within twice
    // the tolerance of the inside end (the line only touches the outline).
    // The search stops as soon as even the far end of the stretch left
    // lies that near, as the change it would end at would too.
    template <class In>
    double SideChange(double h1, double z1, double h2, double z2, bool startIn, const In& inside) const {
        const double len = std::hypot(h2 - h1, z2 - z1);
        double lo = 0, hi = 1;
        for (int k = 0; k < 24; ++k) {
            if ((startIn ? hi : 1 - lo) * len <= 2 * tol_) return -1;
            const double mid = (lo + hi) / 2;
            (inside(h1 + mid * (h2 - h1), z1 + mid * (z2 - z1)) == startIn ? lo : hi) = mid;
        }
        const double t = (lo + hi) / 2;
        return (startIn ? t : 1 - t) * len > 2 * tol_ ? t : -1;
    }
    void CrossAdd(double h, double z) {
        if (count_ + 1 > pol_.crossSlots) return;  // no room: dropped
        ++count_;
        cross_[count_] = {Keep(h), Keep(z)};
    }
    void Collinear(const HZ& a, const HZ& b);
    int ElevationPieces(TestOutcome& out, int& startIn, int& endIn);
    int ScreenPieces(TestOutcome& out);
    double DepthAt(double h, double z, bool end) const;

    Scene& s_;
    const Policy& pol_;
    Line& line_;
    const Polygon& poly_;
    int n_;
    double tol_;
    int count_ = 0;
    static constexpr int kListSlots = 32;
    std::array<HZ, kListSlots> crossSmall_, orderSmall_;
    std::array<Side, Polygon::kVertexSlots> sides_;
    int sideCount_ = 0;
    double sidesLo_ = 1, sidesHi_ = 0;  // the range they were picked for (none yet)
    mutable Crossings crossings_;       // at crossingsTh_ over sides_
    mutable double crossingsTh_ = std::numeric_limits<double>::quiet_NaN();
    std::vector<HZ> crossBig_, orderBig_;
    HZ* cross_ = crossSmall_.data();
    HZ* order_ = orderSmall_.data();
};

int Clipper::SidesOf(double hLo, double hHi, Side* out) const {
    int m = 0;
    for (int i = 1; i <= n_; ++i) {
        const double hA = poly_.v[i][0], zA = poly_.v[i][2];
        const double hB = poly_.v[i + 1][0], zB = poly_.v[i + 1][2];
        if (std::abs(hA - hB) <= tol_) continue;
        // A side that stays more than the tolerance (and a unit for the
        // rounding of the points) beside the range meets no point of it
        // and has no vertex near one.
        if (std::min(hA, hB) - tol_ > hHi + 1 || std::max(hA, hB) + tol_ < hLo - 1) continue;
        out[m++] = {i, hA, zA, hB, zB, (zB - zA) / (hB - hA)};
    }
    return m;
}

void Clipper::SidesFor(double hLo, double hHi) {
    sideCount_ = SidesOf(hLo, hHi, sides_.data());
    sidesLo_ = hLo, sidesHi_ = hHi;
    crossingsTh_ = std::numeric_limits<double>::quiet_NaN();
}

bool Clipper::Inside(double th, double tz) const {
    if (sidesLo_ <= th && th <= sidesHi_) {
        // The points of a vertical line share their h: its crossings are worked out once.
        if (!(crossingsTh_ == th)) {
            CrossingsAt(sides_.data(), sideCount_, th, crossings_);
            crossingsTh_ = th;
        }
        return InsideBy(crossings_, tz);
    }
    std::array<Side, Polygon::kVertexSlots> all;
    Crossings c;
    CrossingsAt(all.data(), SidesOf(th, th, all.data()), th, c);
    return InsideBy(c, tz);
}

// The test reads the sides at the point's h first: a vertex within the
// tolerance of it in h, or a ray (where a side meets the vertical through
// it), and then compares their heights with the point's. A point within the
// tolerance of such a vertex or ray is inside, as is one with an odd number
// of rays on each side. Vertices at T's h joined by upright sides are one
// run: the outline crosses the vertical there once where the sides before
// and after the run go on to either side of it, and not at all where both
// turn back to the same side (the tip of a notch in a concave outline; an
// outline of four corners or fewer is read as before, vertex by vertex).
void Clipper::CrossingsAt(const Side* sides, int count, double th, Crossings& c) const {
    std::array<int, 16> atVertex;  // the run of each ray that stands at T's h, 0 = none (slots 1..rays)
    int& rays = c.rays;
    rays = 0;
    c.vertices = 0;
    c.uprights = 0;
    const auto hOf = [&](int k) { return double(poly_.v[size_t((k - 1 + 2 * n_) % n_ + 1)][0]); };
    const auto wrap = [&](int k) { return (k - 1 + 2 * n_) % n_ + 1; };
    // The run a vertex at T's h belongs to: its first vertex, and whether
    // the outline passes across the vertical there.
    const auto runOf = [&](int v, bool& across) {
        int first = v, last = v, steps = 0;
        while (steps < n_ && Near(hOf(first - 1) - th)) first = wrap(first - 1), ++steps;
        while (steps < n_ && Near(hOf(last + 1) - th)) last = wrap(last + 1), ++steps;
        const double before = hOf(first - 1) - th, after = hOf(last + 1) - th;
        across = steps >= n_ || (before < 0) != (after < 0);
        if (first != last && c.uprights < int(c.upright.size())) {
            double lo = poly_.v[size_t(first)][2], hi = lo;
            for (int k = first; k != last;) {
                k = wrap(k + 1);
                lo = std::min(lo, double(poly_.v[size_t(k)][2])), hi = std::max(hi, double(poly_.v[size_t(k)][2]));
            }
            bool known = false;
            for (int j = 0; j < c.uprights; ++j) known = known || (c.upright[size_t(j)][0] == lo && c.upright[size_t(j)][1] == hi);
            if (!known) c.upright[size_t(c.uprights++)] = {lo, hi};
        }
        return first;
    };
    for (int k = 0; k < count; ++k) {
        const Side& e = sides[k];
        const int i = e.i;
        const double hA = e.hA, zA = e.zA, hB = e.hB, zB = e.zB;
        if (Near(hA - th)) c.vertexZ[size_t(c.vertices++)] = zA;
        if (Near(hB - th)) c.vertexZ[size_t(c.vertices++)] = zB;
        const double p = Snap(hA - th), q = Snap(hB - th);
        if (p * (hA - hB) < 0 || q * (hB - hA) < 0) continue;
        if (rays + 1 >= int(c.ray.size())) continue;
        // Two edges that meet at a vertex standing at T's h (within the
        // tolerance) are one crossing, met at that vertex: compared by their
        // heights alone, a steep pair would count twice and turn the answer.
        int vertex = p == 0 ? i : (q == 0 ? (i % n_) + 1 : 0);
        bool across = true;
        if (vertex != 0 && n_ > 4) vertex = runOf(vertex, across);
        bool shared = false;
        for (int j = 1; j <= rays && vertex != 0; ++j)
            if (atVertex[size_t(j)] == vertex) shared = true;
        if (shared) continue;
        if (!across) continue;  // a notch's tip: both its sides turn back
        ++rays;
        atVertex[size_t(rays)] = vertex;
        const double hc = std::clamp(th, std::min(hA, hB), std::max(hA, hB));
        c.ray[size_t(rays)] = Keep(e.slope * (hc - hA) + zA);
        if (rays > 1)
            for (int j = 1; j < rays; ++j)
                if (Near(c.ray[size_t(rays)] - c.ray[size_t(j)])) {
                    --rays;
                    break;
                }
    }
}

bool Clipper::InsideBy(const Crossings& c, double tz) const {
    for (int k = 0; k < c.vertices; ++k)
        if (Near(c.vertexZ[size_t(k)] - tz)) return true;
    for (int k = 0; k < c.uprights; ++k)
        if (tz >= c.upright[size_t(k)][0] - tol_ && tz <= c.upright[size_t(k)][1] + tol_) return true;
    int below = 0, above = 0;
    for (int j = 1; j <= c.rays; ++j) {
        if (Near(tz - c.ray[size_t(j)])) return true;
        if (c.ray[size_t(j)] > tz) ++below;
        else ++above;
    }
    return below % 2 == 1 && above % 2 == 1;
}

bool Clipper::InsideScan(double u, double w, int axis, double slack, bool eitherOdd) const {
    std::array<double, Polygon::kVertexSlots + 2> cross{};
    int m = 0;
    for (int i = 1; i <= n_; ++i) {
        const double ua = poly_.v[i][0], wa = poly_.v[i][axis];
        const double ub = poly_.v[i + 1][0], wb = poly_.v[i + 1][axis];
        // Only a side standing exactly upright is met by its neighbours'
        // ends alone; a nearly upright one (within the slack) still crosses
        // the verticals through its own span, which its neighbours do not
        // reach: left out, the point would lose a crossing there.
        if (ua == ub) continue;
        if (u < std::min(ua, ub) || u > std::max(ua, ub)) continue;
        if ((std::abs(ua - u) <= slack && std::abs(wa - w) <= slack) ||
            (std::abs(ub - u) <= slack && std::abs(wb - w) <= slack))
            return true;
        // On an outline of more than four corners (a concave one may be
        // among them) a side is met over its span but for its upper end in
        // u: the vertical through a vertex meets one of its two sides where
        // they go on to either side of it, both or neither at a notch's tip,
        // and an upright run between two such vertices once. Four corners or
        // fewer are read as before (crossings within the slack one).
        const bool halfOpen = n_ > 4;
        if (halfOpen && (ua > u) == (ub > u)) continue;
        const double wc = Keep((wb - wa) / (ub - ua) * (u - ua) + wa);
        if (wc < std::min(wa, wb) || wc > std::max(wa, wb)) continue;
        if (m + 1 >= int(cross.size())) continue;
        cross[++m] = wc;
        for (int j = 1; j < m && !halfOpen; ++j)
            if (std::abs(cross[j] - wc) <= slack) {
                --m;
                break;
            }
    }
    int beyond = 0, shortOf = 0;
    for (int j = 1; j <= m; ++j) {
        if (std::abs(w - cross[j]) <= slack) return true;
        if (cross[j] > w) ++beyond;
        else ++shortOf;
    }
    if (eitherOdd) return beyond % 2 == 1 || shortOf % 2 == 1;
    return beyond % 2 == 1 && shortOf % 2 == 1;
}

void Clipper::Collinear(const HZ& a, const HZ& b) {
    const bool useH = line_.h1 != line_.h2;
    const double s1 = useH ? line_.h1 : line_.z1, s2 = useH ? line_.h2 : line_.z2;
    for (const HZ& e : {a, b}) {
        const double x = useH ? e.h : e.z;
        const double q1 = Snap(s1 - x), q2 = Snap(s1 - s2), q3 = Snap(s2 - x), q4 = Snap(s2 - s1);
        if (q1 * q2 > 0 && q3 * q4 > 0) CrossAdd(e.h, e.z);
    }
}

double Clipper::DepthAt(double h, double z, bool end) const {
    const double h1 = line_.h1, d1 = line_.d1, z1 = line_.z1, h2 = line_.h2, d2 = line_.d2, z2 = line_.z2;
    if (h1 != h2) return (d2 - d1) / (h2 - h1) * (h - h1) + d1;
    if (z1 != z2) return (d2 - d1) / (z2 - z1) * (z - z1) + d1;
    return end ? d2 : d1;
}

int Clipper::ElevationPieces(TestOutcome& out, int& startIn, int& endIn) {
    const double h1 = line_.h1, d1 = line_.d1, z1 = line_.z1, h2 = line_.h2, d2 = line_.d2, z2 = line_.z2;
    SidesFor(std::min(h1, h2), std::max(h1, h2));  // every point the inside test is asked about lies on the line
    count_ = 0;
    // Crossings of the line with the outline's edges, ends excluded.
    if (!(Near(h1 - h2) && Near(z1 - z2))) {
        for (int i = 1; i <= n_; ++i) {
            const HZ A{double(poly_.v[i][0]), double(poly_.v[i][2])};
            const HZ B{double(poly_.v[i + 1][0]), double(poly_.v[i + 1][2])};
            const double a = B.z - A.z, b = A.h - B.h, c = a * A.h + b * A.z;
            const double det = eqA * b - eqB * a;
            const double nh = eqC * b - eqB * c;
            const double nz = eqA * c - eqC * a;
            if (Near(det)) {
                if (Near(nh) && Near(nz)) Collinear(A, B);
                continue;
            }
            const double H = nh / det, Z = nz / det;
            auto reject = [this](double e1, double e2, double x) {
                const double p1 = e1 - x, p2 = e1 - e2, p3 = e2 - x, p4 = e2 - e1;
                if (Near(p1) || Near(p2) || Near(p3) || Near(p4)) return true;
                return p1 * p2 < 0 || p3 * p4 < 0;
            };
            // Each end test runs on the axis along which the edge (or the
            // line) extends most, so that a steep edge or line is not judged
            // by a tolerance as large as its whole width.
            const bool edgeH = std::abs(A.h - B.h) >= std::abs(A.z - B.z);
            if (reject(edgeH ? A.h : A.z, edgeH ? B.h : B.z, edgeH ? H : Z)) continue;
            const bool lineH = std::abs(h1 - h2) >= std::abs(z1 - z2);
            if (lineH ? reject(h1, h2, H) : reject(z1, z2, Z)) continue;
            CrossAdd(H, Z);
        }
    }
    startIn = Inside(h1, z1) ? 1 : 0;
    endIn = Inside(h2, z2) ? 1 : 0;
    // One end inside, the other outside, and every crossing rejected for lying
    // near a vertex or a line end: the line would be kept whole although most
    // of it may be covered. Find the change of side along the line instead.
    if (count_ == 0 && startIn != endIn) {
        const double t = SideChange(h1, z1, h2, z2, startIn != 0, [&](double h, double z) { return Inside(h, z); });
        // A line that only reaches the outline within the tolerance stays whole.
        if (t >= 0) CrossAdd(h1 + t * (h2 - h1), z1 + t * (z2 - z1));
    }
    auto& pc = out.pieces;
    int p = 0;
    if (count_ == 0) {
        if (startIn == 0 || endIn == 0) {
            pc[1] = {h1, d1, z1, h2, d2, z2};
            p = 1;
            keptWhole = true;
        }
    } else {
        // Order the crossings by their distance from the line's start.
        const bool byH = std::abs(h1 - h2) >= std::abs(z1 - z2);
        auto dist = [&](int k) { return byH ? std::abs(cross_[k].h - h1) : std::abs(cross_[k].z - z1); };
        const int nSlots = std::min(count_, pol_.orderSlots);
        for (int k = 1; k <= nSlots; ++k) order_[k] = {kEmptySlot, kEmptySlot};
        const int admitFlag = pol_.admitByEnd ? endIn : startIn;
        const int firstFlag = pol_.admitByNearerEnd ? startIn : admitFlag;
        const int lastFlag = pol_.admitByNearerEnd ? endIn : admitFlag;
        for (int k = 1; k <= count_; ++k) {
            int r = 1, u = 0;
            for (int j = 1; j <= count_; ++j) {
                if (j == k) continue;
                if (dist(j) < dist(k)) ++r;
                if (Near(dist(j) - dist(k))) ++u;
            }
            bool take = u == 0 || (r == 1 && firstFlag != 1) || (r != 1 && r == count_ - u && lastFlag != 1);
            if (take && r <= nSlots) order_[r] = {Keep(cross_[k].h), Keep(cross_[k].z)};
        }
        int m = 0;
        for (int k = 1; k <= nSlots; ++k)
            if (order_[k].h != kEmptySlot) order_[++m] = order_[k];
        const int ordered = m;
        if ((ordered + startIn + endIn) % 2 != 0) {
            // The crossings kept do not match the sides of the two ends (one
            // was rejected near a vertex or an end): alternating them would
            // lose a visible stretch or keep a covered one. Walk the line
            // instead and cut it where the side changes.
            const double len = std::max(std::abs(h2 - h1), std::abs(z2 - z1));
            const int steps = std::clamp(int(len / 4), 1, 4000);
            auto pt = [&](double t) { return HZ{h1 + t * (h2 - h1), z1 + t * (z2 - z1)}; };
            auto covered = [&](double t) {
                const HZ q = pt(t);
                return Inside(q.h, q.z);
            };
            bool prev = startIn == 1;
            double prevT = 0;
            bool open = false;
            auto openAt = [&](double t) {
                if (p + 1 > pol_.maxPieces) return false;
                ++p;
                const HZ q = pt(t);
                pc[p].h1 = q.h;
                pc[p].z1 = q.z;
                pc[p].d1 = Keep(DepthAt(q.h, q.z, false));
                open = true;
                return true;
            };
            auto closeAt = [&](double t) {
                const HZ q = pt(t);
                pc[p].h2 = q.h;
                pc[p].z2 = q.z;
                pc[p].d2 = Keep(DepthAt(q.h, q.z, true));
                open = false;
            };
            if (!prev && !openAt(0)) prev = true;
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps;
                const bool cur = k == steps ? endIn == 1 : covered(t);
                if (cur != prev) {
                    double lo = prevT, hi = t;
                    for (int it = 0; it < 20; ++it) {
                        const double mid = (lo + hi) / 2;
                        (covered(mid) == prev ? lo : hi) = mid;
                    }
                    const double at = (lo + hi) / 2;
                    if (cur && open) closeAt(at);
                    else if (!cur && !openAt(at)) break;
                }
                prev = cur;
                prevT = t;
            }
            if (open) closeAt(1);
        } else if (!(startIn == 1 && ordered == 0)) {
            // Pieces alternate: start-1st, 2nd-3rd, ... (from the 1st when the start is covered).
            pc[1].h1 = startIn != 1 ? h1 : order_[1].h;
            pc[1].z1 = startIn != 1 ? z1 : order_[1].z;
            pc[1].d1 = Keep(DepthAt(pc[1].h1, pc[1].z1, false));
            for (int k = startIn; k <= ordered; k += 2) {
                if (p + 1 > pol_.maxPieces) break;
                ++p;
                if (k != startIn) {
                    pc[p].h1 = order_[k].h;
                    pc[p].z1 = order_[k].z;
                    pc[p].d1 = Keep(DepthAt(pc[p].h1, pc[p].z1, false));
                }
                if (k + 1 > ordered) {
                    pc[p].h2 = h2;
                    pc[p].z2 = z2;
                } else {
                    pc[p].h2 = order_[k + 1].h;
                    pc[p].z2 = order_[k + 1].z;
                }
                pc[p].d2 = Keep(DepthAt(pc[p].h2, pc[p].z2, true));
            }
        }
    }
    return p;
}

// The screen method: crossings of the line's screen image with the outline's
// sides, ordered from the line's start; every sub-segment whose midpoint lies
// outside the outline becomes a piece.
int Clipper::ScreenPieces(TestOutcome& out) {
    const double h1 = line_.h1, d1 = line_.d1, z1 = line_.z1, h2 = line_.h2, d2 = line_.d2, z2 = line_.z2;
    auto single = [](double x) { return double(float(x)); };
    auto& pc = out.pieces;
    count_ = 0;
    if (!(Near(h1 - h2) && Near(z1 - z2))) {
        const double A = eqA, B = eqB, C = eqC;
        for (int i = 1; i <= n_; ++i) {
            const double ha = poly_.v[i][0], za = poly_.v[i][2], hb = poly_.v[i + 1][0], zb = poly_.v[i + 1][2];
            const double A2 = zb - za, B2 = ha - hb, C2 = Keep(A2 * ha + B2 * za);
            const double det = Keep(A * B2 - B * A2);
            if (Near(det)) continue;
            const double xc = Keep(Keep(C * B2 - B * C2) / det);
            const double zc = Keep(Keep(A * C2 - C * A2) / det);
            auto inBox = [](double v, double lo, double hi) {
                if (std::abs(v - lo) <= 1 || std::abs(v - hi) <= 1) return true;
                return !(v < lo || v > hi);
            };
            if (!inBox(xc, boxHLo, boxHHi) || !inBox(zc, boxZLo, boxZHi)) continue;
            if ((Near(xc - h1) && Near(zc - z1)) || (Near(xc - h2) && Near(zc - z2))) continue;
            // The side's own ends are judged along the axis it extends most:
            // on a steep side a crossing a few units across from a vertex
            // may lie well along the side, and dropping it as the vertex
            // leaves the edge to its midpoint alone.
            double ua, ub, sd;
            if (!Near(ha - hb) && std::abs(ha - hb) >= std::abs(za - zb)) ua = ha - xc, ub = hb - xc, sd = ha - hb;
            else if (!Near(za - zb)) ua = za - zc, ub = zb - zc, sd = za - zb;
            else continue;
            if (Near(ua) || Near(ub) || ua * sd < 0 || ub * -sd < 0) continue;
            double e1, e2, w;
            if (!Near(h1 - h2)) e1 = h1, e2 = h2, w = xc;
            else e1 = z1, e2 = z2, w = zc;
            if ((e1 - e2) * (e1 - w) < 0 || (e2 - e1) * (e2 - w) < 0) continue;
            bool dup = false;
            for (int j = 1; j <= count_ && !dup; ++j)
                dup = Near(cross_[j].h - xc) && Near(cross_[j].z - zc);
            if (dup) continue;
            if (count_ + 1 > pol_.crossSlots) continue;  // no room: dropped
            ++count_;
            cross_[count_] = {single(xc), single(zc)};
        }
    }
    const double slack = pol_.insideSlack;
    auto covered = [&](double h, double z) { return InsideScan(h, z, 2, slack, false); };
    // An edge passing a vertex within the tolerance has its crossings with
    // both sides there dropped; where it goes in or out over the face at
    // that vertex (its points a little short of and beyond it on either side
    // of the outline), the vertex's place along it is a crossing, or the
    // stretch up to the vertex would be judged with the face beyond it.
    if (!(Near(h1 - h2) && Near(z1 - z2))) {
        const double dh = h2 - h1, dz = z2 - z1, len2 = dh * dh + dz * dz, len = std::sqrt(len2);
        const double step = (2 * tol_ + slack) / len;
        for (int i = 1; i <= n_; ++i) {
            const double hv = poly_.v[i][0], zv = poly_.v[i][2];
            const double t = ((hv - h1) * dh + (zv - z1) * dz) / len2;
            if (t * len <= tol_ || (1 - t) * len <= tol_) continue;
            const double hc = h1 + t * dh, zc = z1 + t * dz;
            if (std::hypot(hc - hv, zc - zv) > tol_) continue;
            bool dup = false;
            for (int j = 1; j <= count_ && !dup; ++j) dup = Near(cross_[j].h - hc) && Near(cross_[j].z - zc);
            if (dup || count_ + 1 > pol_.crossSlots) continue;
            const double ta = std::max(0.0, t - step), tb = std::min(1.0, t + step);
            if (covered(Keep(h1 + ta * dh), Keep(z1 + ta * dz)) == covered(Keep(h1 + tb * dh), Keep(z1 + tb * dz)))
                continue;
            ++count_;
            cross_[count_] = {single(hc), single(zc)};
        }
    }
    const bool alongH = !Near(h1 - h2);
    auto depthAt = [&](double h, double z, bool end) {
        if (alongH) return Keep((d2 - d1) / (h2 - h1) * (h - h1) + d1);
        if (z1 == z2) return end ? d2 : d1;
        return Keep((d2 - d1) / (z2 - z1) * (z - z1) + d1);
    };
    // No crossing kept, but one end covered and the other not: the edge met
    // the outline near a vertex, where its crossing was dropped. Judged by
    // its midpoint alone it would be kept whole (or lost whole), however
    // far it reaches over the face; find the change of side along it instead.
    if (count_ == 0 && !(Near(h1 - h2) && Near(z1 - z2))) {
        const bool startIn = covered(h1, z1);
        if (startIn != covered(h2, z2)) {
            const double t = SideChange(h1, z1, h2, z2, startIn, covered);
            // An end that only touches the outline within the tolerances changes nothing.
            if (t >= 0) {
                count_ = 1;
                cross_[1] = {single(h1 + t * (h2 - h1)), single(z1 + t * (z2 - z1))};
            }
        }
    }
    int p = 0;
    if (count_ == 0) {
        // No crossing: the edge lies over the face or beside it, but for
        // where it touches the outline near a vertex (its crossings there
        // dropped). A midpoint on the outline within the slack is such a
        // touch as often as not (an edge passing a face's corner): the edge
        // is over the face when two of its quarter and middle points are, so
        // that no one point (its middle on a sliver of the outline) decides.
        auto over = [&] {
            auto at = [&](double t) { return covered(Keep(h1 + t * (h2 - h1)), Keep(z1 + t * (z2 - z1))); };
            return int(at(0.25)) + int(at(0.5)) + int(at(0.75)) >= 2;
        };
        if (!over()) {
            pc[1] = {h1, d1, z1, h2, d2, z2};
            p = 1;
            keptWhole = true;
        }
        return p;
    }
    // Exchange sort by the single key; equal keys keep their order.
    auto key = [&](int k) { return alongH ? float(std::abs(cross_[k].h - h1)) : float(std::abs(cross_[k].z - z1)); };
    for (int i = 1; i <= count_ - 1; ++i)
        for (int j = i + 1; j <= count_; ++j)
            if (key(j) < key(i)) std::swap(cross_[i], cross_[j]);
    for (int k = 1; k <= count_ + 1; ++k) {
        const HZ s = k == 1 ? HZ{h1, z1} : cross_[k - 1];
        const HZ e = k == count_ + 1 ? HZ{h2, z2} : cross_[k];
        if (Near(s.h - e.h) && Near(s.z - e.z)) continue;
        if (covered(Keep((s.h + e.h) / 2), Keep((s.z + e.z) / 2))) continue;
        if (p + 1 > pol_.maxPieces) break;
        ++p;
        pc[p] = {s.h, depthAt(s.h, s.z, false), s.z, e.h, depthAt(e.h, e.z, true), e.z};
    }
    return p;
}

void Clipper::Run(TestOutcome& out) {
    auto& pc = out.pieces;
    int startIn = 0, endIn = 0;
    int p = pol_.screenSplit ? ScreenPieces(out) : ElevationPieces(out, startIn, endIn);
    // Join the front part split off at the plane.
    if (pend) {
        auto same = [this](double h, double d, double z, const P3& q) {
            return Near(h - q.h) && Near(d - q.d) && Near(z - q.z);
        };
        // The piece whose end lies nearest the front part's: a piece ending
        // within the tolerance short of it (a sliver of the outline left
        // between them) would otherwise take the front part over the
        // stretch between, and the line come back whole with that stretch
        // again beside it.
        auto gap = [](double h, double d, double z, const P3& q) { return std::abs(h - q.h) + std::abs(d - q.d) + std::abs(z - q.z); };
        int best = 0;
        bool atStart = false;
        double bestGap = 0;
        for (int j = 1; j <= p; ++j) {
            if (same(pc[j].h1, pc[j].d1, pc[j].z1, pendEnd)) {
                const double g = gap(pc[j].h1, pc[j].d1, pc[j].z1, pendEnd);
                if (best == 0 || g < bestGap) best = j, atStart = true, bestGap = g;
            }
            if (same(pc[j].h2, pc[j].d2, pc[j].z2, pendStart)) {
                const double g = gap(pc[j].h2, pc[j].d2, pc[j].z2, pendStart);
                if (best == 0 || g < bestGap) best = j, atStart = false, bestGap = g;
            }
        }
        const bool joined = best != 0;
        if (joined && atStart) pc[best].h1 = pendStart.h, pc[best].d1 = pendStart.d, pc[best].z1 = pendStart.z;
        if (joined && !atStart) pc[best].h2 = pendEnd.h, pc[best].d2 = pendEnd.d, pc[best].z2 = pendEnd.z;
        pend = false;
        if (!joined) {
            ++p;
            pc[p] = {pendStart.h, pendStart.d, pendStart.z, pendEnd.h, pendEnd.d, pendEnd.z};
        }
    }
    if (p == 0) {
        out.count = pol_.screenSplit ? 0 : ((startIn == 0 || endIn == 0) ? 1 : 0);
        keptWhole = out.count == 1;
        hiddenWhole = out.count == 0;
        return;
    }
    out.count = p;
    const Piece& last = pc[p];
    line_.h1 = base::I16(last.h1);
    line_.d1 = base::I16(last.d1);
    line_.z1 = base::I16(last.z1);
    line_.h2 = base::I16(last.h2);
    line_.d2 = base::I16(last.d2);
    line_.z2 = base::I16(last.z2);
}

}  // namespace

bool PolyInside(const Scene& scene, int p, double h, double z) {
    Clipper c(const_cast<Scene&>(scene), 1, p);
    return c.Inside(h, z);
}

bool OutlineInside(const Scene& scene, int p, double h, double w, int secondAxis, double slack, bool eitherOdd) {
    Clipper c(const_cast<Scene&>(scene), 1, p);
    return c.InsideScan(h, w, secondAxis, slack, eitherOdd);
}

namespace {

bool Degenerate(const Policy& pol, const Line& L) {
    if (pol.degenerateLine < 0) return false;
    const double g = pol.degenerateLine;
    return std::abs(double(L.h1) - L.h2) <= g && std::abs(double(L.d1) - L.d2) <= g &&
           std::abs(double(L.z1) - L.z2) <= g;
}

// Where the test of a line against a polygon goes before any clip: a
// degenerate line is hidden at once; a polygon seen edge-on is switched
// off; a line in front of the polygon's nearest depth, beside its extent or
// in front of its plane (within the tolerance) cannot be hidden by it; a
// line behind the plane is clipped whole by the outline; a line that
// crosses the plane is cut there and its part behind clipped.
enum class Path { Degenerate, EdgeOn, CannotHide, Whole, Split };

struct Route {
    Path path = Path::CannotHide;
    int split = 0;  // which end lies in front of the plane (1 the end, 2 the start)
};

Route RouteOf(const Policy& pol, const Line& L, const Polygon& poly) {
    using GA = Policy::GapArith;
    const double tol = pol.tolerance;
    if (Degenerate(pol, L)) return {Path::Degenerate};
    if (std::abs(poly.b) <= (pol.edgeOnTolerance >= 0 ? pol.edgeOnTolerance : tol)) return {Path::EdgeOn};
    if (std::abs(double(L.d1) - poly.minD) <= tol && std::abs(double(L.d2) - poly.minD) <= tol) return {};
    if (L.d1 < poly.minD && L.d2 < poly.minD) return {};
    const int16_t minH = std::min(L.h1, L.h2), maxH = std::max(L.h1, L.h2);
    const int16_t minZ = std::min(L.z1, L.z2), maxZ = std::max(L.z1, L.z2);
    if (!(poly.minH >= minH || poly.maxH >= minH)) return {};
    if (!(maxH >= poly.minH || maxH >= poly.maxH)) return {};
    if (!(poly.minZ >= minZ || poly.maxZ >= minZ)) return {};
    if (!(maxZ >= poly.minZ || maxZ >= poly.maxZ)) return {};
    // Screen method: a side of the polygon itself (both ends on two adjacent
    // vertices, at their depths) is never hidden by it. Seen at a grazing
    // angle, a vertex rounded to the screen's units can lie well off the
    // plane taken through the first three, and the side would be judged
    // behind its own face.
    if (pol.screenSplit) {
        const int n = std::clamp(std::min<int>(poly.count, pol.maxVerts), 0, Polygon::kVertexSlots - 1);
        auto at = [&](int k, int16_t h, int16_t d, int16_t z) {
            const auto& v = poly.v[(k - 1 + n) % n + 1];
            return v[0] == h && v[2] == z && std::abs(v[1] - d) <= 1;
        };
        for (int k = 1; k <= n && n >= 3; ++k)
            if (at(k, L.h1, L.d1, L.z1) && (at(k + 1, L.h2, L.d2, L.z2) || at(k - 1, L.h2, L.d2, L.z2))) return {};
    }
    // The gap of each end: the plane's depth at the end's screen place less the end's depth.
    auto gap = [&](double h, double d, double z) {
        switch (pol.gapArith) {
            case GA::Exact: break;
            case GA::QuotientsToSingle:
                return double(float(poly.d / poly.b - (h * poly.a) / poly.b - (z * poly.c) / poly.b - d));
            case GA::Single: {
                const float fp = (float(poly.d) - float(poly.a) * float(h) - float(poly.c) * float(z)) / float(poly.b);
                return double(fp - float(d));
            }
            case GA::DoubleToSingle: return double(float((poly.d - poly.a * h - poly.c * z) / poly.b - d));
        }
        return (poly.d - poly.a * h - poly.c * z) / poly.b - d;
    };
    const double gapStart = gap(L.h1, L.d1, L.z1), gapEnd = gap(L.h2, L.d2, L.z2);
    // With screenRounding, an end within the tolerance plus a screen unit's
    // depth on the plane (see Policy) counts as on it; and plus the depth by
    // which the polygon's own vertices, rounded to the screen's units, lie
    // off the plane taken through the first three of them (a roof face or a
    // gable seen in perspective at a grazing angle), so a line on the face
    // near its far corner is not judged behind it.
    double onPlane = tol;
    if (pol.screenRounding && poly.b != 0) {
        onPlane += (std::abs(poly.a) + std::abs(poly.c)) / std::abs(poly.b);
        const int n = std::clamp(std::min<int>(poly.count, pol.maxVerts), 0, Polygon::kVertexSlots - 1);
        double warp = 0;
        for (int k = 1; k <= n; ++k) {
            const auto& v = poly.v[size_t(k)];
            warp = std::max(warp, std::abs((poly.d - poly.a * v[0] - poly.c * v[2]) / poly.b - v[1]));
        }
        onPlane += warp;
    }
    if (std::abs(gapStart) <= onPlane) {
        if (std::abs(gapEnd) <= onPlane) return {};
        if (gapEnd < 0) return {Path::Whole};
        return {};
    }
    if (gapStart < -onPlane) {
        if (std::abs(gapEnd) <= onPlane || gapEnd < 0) return {Path::Whole};
        return {Path::Split, 1};
    }
    if (std::abs(gapEnd) <= onPlane || gapEnd > 0) return {};
    return {Path::Split, 2};
}

// The whole clips (no cut at the plane) that kept a line as it was for want
// of any crossing with the outline (or of any piece), or hid it, no piece
// left. Whether a clip finds a crossing or a piece reads the line's h and z
// and the outline's alone, and the line so kept is the line itself,
// whatever its depths: a line of the same h and z met by a polygon of the
// same outline (a copy of a house behind or in front of another, as in a
// row seen along its length, or the same line of a copy further back) would
// be kept as it is, or hidden, again, and the clip is passed over. (A clip
// that cuts a piece near an end, which might round back onto the line for
// one depth and not for another, is not noted.) Outlines are numbered by
// their vertex count and their vertices' h and z, from the first time a
// polygon's is asked for (its plane set, its outline closed).
class Settled {
public:
    enum class Outcome { Unknown, Kept, Hidden };
    explicit Settled(const Scene& s) : s_(s), outlineOf_(size_t(std::max(s.policy.polyCapacity, 0)) + 1, 0) {}
    Outcome Find(const Line& L, int p) {
        const auto it = seen_.find(KeyOf(L, p));
        return it == seen_.end() ? Outcome::Unknown : it->second;
    }
    void Note(const Line& L, int p, Outcome outcome) { seen_.emplace(KeyOf(L, p), outcome); }

private:
    struct Key {
        uint64_t hz;
        int outline;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t x = k.hz ^ (uint64_t(uint32_t(k.outline)) * 0x9E3779B97F4A7C15ull);
            x ^= x >> 31;
            x *= 0xBF58476D1CE4E5B9ull;
            return size_t(x ^ (x >> 29));
        }
    };
    int OutlineOf(int p) {
        int& id = outlineOf_[size_t(p)];
        if (id == 0) {
            const Polygon& poly = s_.polys[size_t(p)];
            const int n = VertCount(s_, p);
            std::u16string key(size_t(2 * n + 3), u'\0');
            key[0] = char16_t(n);
            for (int k = 1; k <= n + 1; ++k) {
                key[size_t(2 * k - 1)] = char16_t(uint16_t(poly.v[size_t(k)][0]));
                key[size_t(2 * k)] = char16_t(uint16_t(poly.v[size_t(k)][2]));
            }
            id = ids_.try_emplace(std::move(key), int(ids_.size()) + 1).first->second;
        }
        return id;
    }
    Key KeyOf(const Line& L, int p) {
        const uint64_t hz = uint64_t(uint16_t(L.h1)) | uint64_t(uint16_t(L.z1)) << 16 |
                            uint64_t(uint16_t(L.h2)) << 32 | uint64_t(uint16_t(L.z2)) << 48;
        return {hz, OutlineOf(p)};
    }

    const Scene& s_;
    std::vector<int> outlineOf_;
    std::unordered_map<std::u16string, int> ids_;
    std::unordered_map<Key, Outcome, KeyHash> seen_;
};

bool SameLine(const Line& a, const Line& b) {
    return a.h1 == b.h1 && a.d1 == b.d1 && a.z1 == b.z1 && a.h2 == b.h2 && a.d2 == b.d2 && a.z2 == b.z2 &&
           a.kind == b.kind;
}

// PolyDepthTest along a route already found; with `settled`, a whole clip
// that keeps the line as it was, or hides it, is noted.
TestOutcome DepthTest(Scene& scene, int lineNo, int p, const Route& route, Settled* settled) {
    TestOutcome out;
    Line& L = scene.lines.at(lineNo);
    const Policy& pol = scene.policy;
    using GA = Policy::GapArith;
    switch (route.path) {
        case Path::Degenerate:
            out.result = DepthResult::Clipped;
            out.count = 0;
            return out;
        case Path::EdgeOn: out.result = DepthResult::EdgeOn; return out;
        case Path::CannotHide: out.result = DepthResult::CannotHide; return out;
        case Path::Whole:
        case Path::Split: break;
    }
    const Polygon& poly = scene.polys.at(p);
    Clipper clip(scene, lineNo, p);
    clip.boxHLo = std::min(L.h1, L.h2), clip.boxHHi = std::max(L.h1, L.h2);
    clip.boxZLo = std::min(L.z1, L.z2), clip.boxZHi = std::max(L.z1, L.z2);
    auto runClip = [&] {
        clip.eqA = double(L.z2) - L.z1;
        clip.eqB = double(L.h1) - L.h2;
        clip.eqC = clip.eqA * L.h1 + clip.eqB * L.z1;
        if (pol.gapArith == GA::Single) clip.eqC = float(float(clip.eqA) * float(L.h1) + float(clip.eqB) * float(L.z1));
        out.result = DepthResult::Clipped;
        clip.Run(out);
        return out;
    };
    if (route.path == Path::Whole) {
        if (!settled) return runClip();
        const Line before = L;
        runClip();
        if (clip.keptWhole && out.count == 1 && SameLine(before, L)) settled->Note(L, p, Settled::Outcome::Kept);
        if (clip.hiddenWhole && out.count == 0 && SameLine(before, L)) settled->Note(L, p, Settled::Outcome::Hidden);
        return out;
    }
    const double Dh = double(L.h2) - L.h1, Dd = double(L.d2) - L.d1, Dz = double(L.z2) - L.z1;
    P3 cross;
    if (pol.gapArith == GA::Single) {
        const float r = float(poly.d) - float(L.h1) * float(poly.a) - float(L.d1) * float(poly.b) -
                        float(L.z1) * float(poly.c);
        const float q = float(poly.a) * float(Dh) + float(poly.b) * float(Dd) + float(poly.c) * float(Dz);
        const float u = r / q;
        cross = {float(L.h1 + float(Dh) * u), float(L.d1 + float(Dd) * u), float(L.z1 + float(Dz) * u)};
    } else {
        double num = poly.d - poly.a * L.h1 - poly.b * L.d1 - poly.c * L.z1;
        double den = poly.a * Dh + poly.b * Dd + poly.c * Dz;
        if (pol.gapArith != GA::Exact) num = float(num), den = float(den);
        const double t = num / den;
        cross = {L.h1 + t * Dh, L.d1 + t * Dd, L.z1 + t * Dz};
    }
    clip.pend = true;
    if (route.split == 1) {
        clip.pendStart = cross;
        clip.pendEnd = {double(L.h2), double(L.d2), double(L.z2)};
        L.h2 = base::I16(cross.h);
        L.d2 = base::I16(cross.d);
        L.z2 = base::I16(cross.z);
    } else {
        clip.pendStart = {double(L.h1), double(L.d1), double(L.z1)};
        clip.pendEnd = cross;
        L.h1 = base::I16(cross.h);
        L.d1 = base::I16(cross.d);
        L.z1 = base::I16(cross.z);
    }
    return runClip();
}

}  // namespace

TestOutcome PolyDepthTest(Scene& scene, int lineNo, int p) {
    const Line& L = scene.lines.at(lineNo);
    return DepthTest(scene, lineNo, p, RouteOf(scene.policy, L, scene.polys.at(p)), nullptr);
}

namespace {

constexpr qint64 kYieldMs = 15;  // least time between two lets-through of window messages

// The polygons of a pass filed by their extents, so that a line is tried
// only on the polygons whose h-z extent its own can meet and whose nearest
// depth is not behind both its ends. The h and z ranges of the filed
// polygons are each cut into strips; a polygon is marked (a bit of a set
// over the polygon numbers) in every strip its extent spans, and so is each
// polygon at or in front of each depth strip's far end. The polygons a line
// may meet are then those marked in some strip of each of its ranges (two
// unions over runs of strips, held as sparse tables) and in the depth strip
// of its farther end: a few words of bits, read in polygon order. The set
// holds every polygon the line meets; the others it holds fail the test's
// own extent or depth rejection.
// A polygon is not filed (and is tried on every line, as before) when
// trying it can do more than reject the line by extent or depth: its plane
// is still to be worked out, or it is seen edge-on (the first line switches
// it off). Polygons appended during the pass are tried on every line.
class ExtentIndex {
public:
    ExtentIndex(const Scene& s, int polyEnd) : s_(s), end_(std::max(polyEnd, 0)), words_(end_ / 64 + 1) {
        const Policy& pol = s.policy;
        const double edgeOn = pol.edgeOnTolerance >= 0 ? pol.edgeOnTolerance : pol.tolerance;
        std::vector<int> filed;
        for (int p = 1; p <= end_; ++p) {
            const Polygon& q = s.polys[p];
            if (q.count == 0) continue;
            if (q.d == kNoPlane || std::abs(q.b) <= edgeOn) {
                always_.push_back(p);
                continue;
            }
            filed.push_back(p);
        }
        mask_.assign(size_t(words_), 0);
        if (filed.empty()) return;
        h_.Build(s, filed, words_, [](const Polygon& q) { return std::pair<int, int>(q.minH, q.maxH); });
        z_.Build(s, filed, words_, [](const Polygon& q) { return std::pair<int, int>(q.minZ, q.maxZ); });
        // Depth strips: the filed polygons by nearest depth, a strip's set
        // holding every polygon up to its far end.
        std::vector<int> byDepth = filed;
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [&s](int a, int b) { return s.polys[a].minD < s.polys[b].minD; });
        const int strips = std::min<int>(kStrips, int(byDepth.size()));
        std::vector<uint64_t> upTo(size_t(words_), 0);
        size_t k = 0;
        for (int t = 0; t < strips && k < byDepth.size(); ++t) {
            const size_t last = (byDepth.size() * size_t(t + 1)) / size_t(strips);  // polygons up to here
            if (last <= k) continue;
            for (; k < last; ++k) Set(upTo, byDepth[k]);
            // The run of polygons of the strip's far depth goes in whole.
            while (k < byDepth.size() && s.polys[byDepth[k]].minD == s.polys[byDepth[k - 1]].minD) Set(upTo, byDepth[k++]);
            depthEnd_.push_back(s.polys[byDepth[k - 1]].minD);
            depthSets_.insert(depthSets_.end(), upTo.begin(), upTo.end());
        }
    }

    // Takes up a line's extent and depth: the polygons it may meet, until asked again.
    void Ask(const Line& L) {
        hLo_ = std::min(L.h1, L.h2), hHi_ = std::max(L.h1, L.h2);
        zLo_ = std::min(L.z1, L.z2), zHi_ = std::max(L.z1, L.z2);
        dFar_ = std::max(L.d1, L.d2);
        // A polygon switched off (seen edge-on by an earlier line) stays off.
        std::erase_if(always_, [this](int p) { return s_.polys[p].count == 0; });
        if (depthEnd_.empty()) {
            std::fill(mask_.begin(), mask_.end(), 0);
        } else {
            // Depth: the first strip whose far end reaches the line's far end (all when none does).
            const size_t t = size_t(std::lower_bound(depthEnd_.begin(), depthEnd_.end(), dFar_) - depthEnd_.begin());
            const uint64_t* depth = t < depthEnd_.size() ? &depthSets_[t * size_t(words_)] : nullptr;
            const auto [h, hb] = h_.Union(hLo_, hHi_);
            const auto [z, zb] = z_.Union(zLo_, zHi_);
            for (int w = 0; w < words_; ++w) {
                uint64_t m = (h[w] | hb[w]) & (z[w] | zb[w]);
                if (depth) m &= depth[w];
                mask_[size_t(w)] = m;
            }
        }
        for (int p : always_) Set(mask_, p);
    }

    // The first polygon from `from` on (up to polyEnd) that the line last
    // asked about may meet; polyEnd + 1 when none.
    int Next(int from, int polyEnd) const {
        from = std::max(from, 1);
        if (from <= end_) {
            int w = from / 64;
            uint64_t bits = mask_[size_t(w)] & (~uint64_t(0) << (from % 64));
            for (;;) {
                if (bits) {
                    const int p = w * 64 + std::countr_zero(bits);
                    return p <= polyEnd ? p : polyEnd + 1;
                }
                if (++w >= words_) break;
                bits = mask_[size_t(w)];
            }
            from = end_ + 1;
        }
        return from <= polyEnd ? from : polyEnd + 1;
    }

    // Whether a line's extent and far depth still lie within those last asked about.
    bool Within(const Line& L) const {
        return std::min(L.h1, L.h2) >= hLo_ && std::max(L.h1, L.h2) <= hHi_ && std::min(L.z1, L.z2) >= zLo_ &&
               std::max(L.z1, L.z2) <= zHi_ && std::max(L.d1, L.d2) <= dFar_;
    }

private:
    static constexpr int kStrips = 64;
    static void Set(std::vector<uint64_t>& bits, int p) { bits[size_t(p / 64)] |= uint64_t(1) << (p % 64); }

    // Strips along one axis, with the unions of every run of 2^k strips.
    class Axis {
    public:
        template <class Range>
        void Build(const Scene& s, const std::vector<int>& filed, int words, Range range) {
            int lo = 32767, hi = -32768;
            for (int p : filed) {
                const auto [a, b] = range(s.polys[p]);
                lo = std::min(lo, a), hi = std::max(hi, b);
            }
            lo_ = lo;
            width_ = std::max(1, (hi - lo) / kStrips + 1);
            strips_ = std::min(kStrips, (hi - lo) / width_ + 1);
            levels_ = 1;
            while ((1 << levels_) <= strips_) ++levels_;
            words_ = words;
            table_.assign(size_t(levels_) * size_t(strips_) * size_t(words), 0);
            for (int p : filed) {
                const auto [a, b] = range(s.polys[p]);
                for (int t = Strip(a); t <= Strip(b); ++t)
                    table_[(size_t(t)) * size_t(words) + size_t(p / 64)] |= uint64_t(1) << (p % 64);
            }
            for (int k = 1; k < levels_; ++k)
                for (int t = 0; t + (1 << k) <= strips_; ++t)
                    for (int w = 0; w < words; ++w)
                        At(k, t)[w] = At(k - 1, t)[w] | At(k - 1, t + (1 << (k - 1)))[w];
        }
        // The union over the strips of [a, b], as the sets of two runs of
        // 2^k strips that together cover them.
        std::pair<const uint64_t*, const uint64_t*> Union(int a, int b) {
            const int t0 = Strip(a), t1 = Strip(b);
            int k = 0;
            while ((2 << k) <= t1 - t0 + 1) ++k;
            return {At(k, t0), At(k, t1 - (1 << k) + 1)};
        }

    private:
        int Strip(int x) const { return x <= lo_ ? 0 : std::min((x - lo_) / width_, strips_ - 1); }
        uint64_t* At(int k, int t) { return &table_[(size_t(k) * size_t(strips_) + size_t(t)) * size_t(words_)]; }

        int lo_ = 0, width_ = 1, strips_ = 1, levels_ = 1, words_ = 1;
        std::vector<uint64_t> table_;
    };

    const Scene& s_;
    int end_;
    int words_;
    std::vector<int> always_;
    Axis h_, z_;
    std::vector<int16_t> depthEnd_;
    std::vector<uint64_t> depthSets_;  // one set of words_ per depth strip
    std::vector<uint64_t> mask_;
    int16_t hLo_ = 0, hHi_ = 0, zLo_ = 0, zHi_ = 0, dFar_ = 0;
};

}  // namespace

bool HiddenLinePass(Scene& scene, base::Trap* trap, bool everyPair) {
    const Policy& pol = scene.policy;
    ExtentIndex index(scene, everyPair ? 0 : std::min(scene.polyNext - 1, pol.polyCapacity));
    Settled settled(scene);
    // Window messages are let through once a frame's time has passed since
    // the last time: the picture still grows visibly and the window stays
    // responsive, without a repaint after every line.
    QElapsedTimer sinceYield;
    bool drawnSinceYield = false;
    if (pol.yieldAfterLine) sinceYield.start();
    int lineNo = 1, p = 0;
    bool hidden = false;
    Route route;  // of the line against polygon p, when its plane is set
    // One line against polygon p (one step of the trap).
    const std::function<void()> body = [&] {
        if (scene.polys[p].d == kNoPlane) {
            PolyPlaneSet(scene, p);
            route = RouteOf(pol, scene.lines[lineNo], scene.polys[p]);
        }
        const TestOutcome r = DepthTest(scene, lineNo, p, route, everyPair ? nullptr : &settled);
        if (r.result == DepthResult::CannotHide) return;
        if (r.result == DepthResult::EdgeOn) {
            scene.polys[p].count = 0;
            return;
        }
        if (r.count < 1) {
            scene.lines[lineNo].kind = 0;
            hidden = true;
            return;
        }
        for (int k = 1; k <= r.count - 1; ++k) {
            if (scene.lineNext > pol.lastAppendLine) break;
            const Piece& pc = r.pieces[k];
            if (std::abs(pc.h1 - pc.h2) < pol.minPiece && std::abs(pc.z1 - pc.z2) < pol.minPiece) continue;
            Line piece{base::I16(pc.h1), base::I16(pc.d1), base::I16(pc.z1),
                       base::I16(pc.h2), base::I16(pc.d2), base::I16(pc.z2), scene.lines[lineNo].kind};
            scene.AppendLine(piece);
        }
    };
    for (;;) {
        if (lineNo >= 1 && lineNo <= pol.lineCapacity && scene.lines[lineNo].kind != 0) {
            if (pol.beforeLine) pol.beforeLine(scene, lineNo);
            const int polyEnd = std::min(scene.polyNext - 1, pol.polyCapacity);
            hidden = false;
            if (!everyPair) index.Ask(scene.lines[lineNo]);
            int from = 1;  // polygons before this one have been passed
            while (!hidden) {
                // A degenerate line is hidden by the first polygon it meets,
                // whatever its extent.
                if (everyPair || Degenerate(pol, scene.lines[lineNo])) {
                    for (p = from; p <= polyEnd && scene.polys[p].count == 0; ++p) {}
                } else {
                    p = index.Next(from, polyEnd);
                }
                if (p > polyEnd) break;
                from = p + 1;
                if (scene.polys[p].count == 0) continue;
                if (scene.polys[p].d != kNoPlane) {
                    route = RouteOf(pol, scene.lines[lineNo], scene.polys[p]);
                    // A polygon that cannot hide the line is passed over
                    // without a step, and so is one whose outline settled
                    // a line of the same h and z, as it did that one.
                    if (!everyPair && route.path == Path::CannotHide) continue;
                    if (!everyPair && route.path == Path::Whole) {
                        const Settled::Outcome o = settled.Find(scene.lines[lineNo], p);
                        if (o == Settled::Outcome::Kept) continue;
                        if (o == Settled::Outcome::Hidden) {
                            scene.lines[lineNo].kind = 0;
                            hidden = true;
                            continue;
                        }
                    }
                }
                if (trap) {
                    if (!trap->step(body) && trap->left()) return false;
                } else {
                    body();
                }
                // A clip leaves the line as its last visible piece; should
                // that reach beyond the extent asked about, ask again.
                const Line& L = scene.lines[lineNo];
                if (!hidden && !everyPair && !index.Within(L)) index.Ask(L);
            }
            if (!hidden && pol.afterLine) pol.afterLine(scene, lineNo);
            if (!hidden && pol.yieldAfterLine) {
                drawnSinceYield = true;
                if (sinceYield.elapsed() >= kYieldMs) {
                    QCoreApplication::processEvents();
                    sinceYield.restart();
                    drawnSinceYield = false;
                }
            }
        }
        if (lineNo >= scene.lineNext - 1) break;
        ++lineNo;
    }
    if (drawnSinceYield) QCoreApplication::processEvents();
    return true;
}

bool PlanInside(const Scene& scene, int p, double h, double d) {
    const Polygon& poly = scene.polys.at(p);
    const int n = VertCount(scene, p);
    std::array<double, 12> cross{};
    int m = 0;
    for (int k = 1; k <= n; ++k) {
        const double ha = poly.v[k][0], da = poly.v[k][1], hb = poly.v[k + 1][0], db = poly.v[k + 1][1];
        if (std::abs(ha - hb) <= 3) continue;
        if (!(std::min(ha, hb) <= h && h <= std::max(ha, hb))) continue;
        if ((std::abs(ha - h) < 4 && std::abs(da - d) < 4) || (std::abs(hb - h) <= 3 && std::abs(db - d) <= 3))
            return true;
        const double c = (db - da) / (hb - ha) * (h - ha) + da;
        if (!(std::round(std::min(da, db)) <= c && c <= std::round(std::max(da, db)))) continue;
        if (m + 1 >= int(cross.size())) continue;
        cross[++m] = c;
        for (int j = 1; j < m; ++j)
            if (std::abs(cross[j] - c) <= 3) {
                --m;
                break;
            }
    }
    int farCount = 0, nearCount = 0;
    for (int j = 1; j <= m; ++j) {
        if (std::abs(d - cross[j]) <= 3) return true;
        if (cross[j] > d + 3) ++farCount;
        else ++nearCount;
    }
    if (farCount == 0 || nearCount == 0) return false;
    if (farCount == 1 || nearCount == 1) return true;
    return farCount % 2 == 1 || nearCount % 2 == 1;
}

LookupResult HeightLookup(const Scene& scene, const LookupPolicy& lp, double h1, double d1, double h2, double d2,
                          double start1, double start2, bool twoPoints) {
    LookupResult r{start1, start2, 0, 0};
    const int last = std::min(lp.lastPoly, scene.policy.polyCapacity);
    auto one = [&](int p, double h, double d, double& z, int& hits, double vertical) {
        const Polygon& poly = scene.polys[p];
        if (!(poly.minH <= h && h <= poly.maxH && poly.minD <= d && d <= poly.maxD)) return;
        if (lp.lowestSurface) {
            if (poly.count == 0 || !OutlineInside(scene, p, h, d, 1, lp.outlineSlack, true)) return;
            const double zz =
                poly.c == 0 ? vertical
                            : double((float(poly.d) - float(poly.a) * float(h) - float(poly.b) * float(d)) / float(poly.c));
            ++hits;
            if (lp.lowestWithin > 0 && std::abs(zz - lp.referenceZ) > lp.lowestWithin) return;
            if (z < zz) z = zz;
            return;
        }
        if (!PlanInside(scene, p, h, d)) return;
        const double zz = poly.c == 0 ? vertical : (poly.d - poly.a * h - poly.b * d) / poly.c;
        ++hits;
        if (std::abs(z - lp.referenceZ) > std::abs(zz - lp.referenceZ)) z = zz;
    };
    for (int p = std::max(lp.firstPoly, 1); p <= last; ++p) {
        one(p, h1, d1, r.z1, r.hits1, lp.verticalZ1);
        if (twoPoints) one(p, h2, d2, r.z2, r.hits2, lp.verticalZ2);
    }
    return r;
}

namespace {
Policy ScreenPolicy(double tol, int verts) {
    Policy p;
    p.tolerance = tol;
    p.edgeOnTolerance = tol;
    p.degenerateLine = 10;
    p.boxTolerance = 0;
    p.maxVerts = verts;
    // The projected edge list grows as pieces are appended (the hand-over
    // to the editor says what it cannot take).
    p.lineCapacity = 32000;
    p.lastAppendLine = 31999;
    p.polyCapacity = 400;
    p.planeMarkerLast = 200;
    p.minPiece = 0;
    p.orderSlots = 25;
    p.crossSlots = 25;
    p.maxPieces = 10;  // the front part has room as an eleventh
    p.offOnlyWithoutNormal = true;
    p.screenSplit = true;
    p.insideSlack = 3;
    return p;
}
}  // namespace

std::string SceneText(const Scene& s, bool faces, char tag) {
    std::string out;
    char buf[96];  // four planes' numbers of up to 17 characters each
    if (faces)
        for (int p = 1; p < s.polyNext && p <= s.policy.polyCapacity; ++p) {
            const Polygon& q = s.polys[p];
            if (q.count == 0) continue;
            const int n = VertCount(s, p);
            std::snprintf(buf, sizeof buf, "F %d %d", p, n);
            out += buf;
            for (int k = 1; k <= n; ++k) {
                std::snprintf(buf, sizeof buf, " %d %d %d", q.v[k][0], q.v[k][1], q.v[k][2]);
                out += buf;
            }
            std::snprintf(buf, sizeof buf, " %.9g %.9g %.9g %.9g\n", q.a, q.b, q.c, q.d);
            out += buf;
        }
    for (int i = 1; i < s.lineNext; ++i) {
        const Line& l = s.lines[i];
        if (l.kind == 0) continue;
        std::snprintf(buf, sizeof buf, "%c %d %d %d %d %d %d %d\n", tag, l.h1, l.d1, l.z1, l.h2, l.d2, l.z2, l.kind);
        out += buf;
    }
    return out;
}

Policy ExteriorPolicy() {
    Policy p = ScreenPolicy(10, 20);
    p.polyCapacity = kPerspectiveFaces;
    p.planeArith = Policy::PlaneArith::SingleEachTerm;
    p.gapArith = Policy::GapArith::QuotientsToSingle;
    p.screenRounding = true;
    p.yieldAfterLine = true;
    return p;
}

Policy BirdsEyePolicy() {
    Policy p = ScreenPolicy(10, 4);
    p.polyCapacity = kPerspectiveFaces;
    p.planeArith = Policy::PlaneArith::SingleFactored;
    p.gapArith = Policy::GapArith::Single;
    p.singlePrecision = true;
    p.screenRounding = true;
    p.yieldAfterLine = true;
    return p;
}

Policy InteriorPolicy() {
    Policy p = ScreenPolicy(20, 4);
    p.planeArith = Policy::PlaneArith::DoubleTermsSingleD;
    p.gapArith = Policy::GapArith::DoubleToSingle;
    return p;
}

}  // namespace shared::hidden_line
