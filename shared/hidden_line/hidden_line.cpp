// Hidden-line removal on a face. See hidden_line.h.
#include "shared/hidden_line/hidden_line.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "shared/geometry/box_grid.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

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
    const double h1 = poly.v[1][0], d1 = poly.v[1][1], z1 = poly.v[1][2];
    const double h2 = poly.v[2][0], d2 = poly.v[2][1], z2 = poly.v[2][2];
    const double h3 = poly.v[3][0], d3 = poly.v[3][1], z3 = poly.v[3][2];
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
          tol_(scene.policy.tolerance), cross_(scene.policy.crossSlots + 1), order_(scene.policy.orderSlots + 1) {}

    bool pend = false;
    P3 pendStart, pendEnd;
    double eqA = 0, eqB = 0, eqC = 0;

    // The outline's edge box of the line before any cut at the plane (screen method).
    double boxHLo = 0, boxHHi = 0, boxZLo = 0, boxZHi = 0;

    void Run(TestOutcome& out);
    bool Inside(double th, double tz) const;
    bool InsideScan(double u, double w, int axis, double slack, bool eitherOdd) const;

private:
    struct HZ {
        double h = 0, z = 0;
    };
    double Keep(double x) const { return pol_.singlePrecision ? double(float(x)) : x; }
    bool Near(double x) const { return std::abs(x) <= tol_; }
    double Snap(double x) const { return Near(x) ? 0 : x; }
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
    std::vector<HZ> cross_;
    std::vector<HZ> order_;
};

bool Clipper::Inside(double th, double tz) const {
    std::array<double, 16> ray{};
    std::array<int, 16> atVertex{};  // the vertex of each ray that stands at T's h, 0 = none
    int rays = 0;
    for (int i = 1; i <= n_; ++i) {
        const double hA = poly_.v[i][0], zA = poly_.v[i][2];
        const double hB = poly_.v[i + 1][0], zB = poly_.v[i + 1][2];
        if (std::abs(hA - hB) <= tol_) continue;
        if ((Near(hA - th) && Near(zA - tz)) || (Near(hB - th) && Near(zB - tz))) return true;
        const double p = Snap(hA - th), q = Snap(hB - th);
        if (p * (hA - hB) < 0 || q * (hB - hA) < 0) continue;
        if (rays + 1 >= int(ray.size())) continue;
        // Two edges that meet at a vertex standing at T's h (within the
        // tolerance) are one crossing, met at that vertex: compared by their
        // heights alone, a steep pair would count twice and turn the answer.
        const int vertex = p == 0 ? i : (q == 0 ? (i % n_) + 1 : 0);
        bool shared = false;
        for (int j = 1; j <= rays && vertex != 0; ++j)
            if (atVertex[j] == vertex) shared = true;
        if (shared) continue;
        ++rays;
        atVertex[rays] = vertex;
        const double hc = std::clamp(th, std::min(hA, hB), std::max(hA, hB));
        ray[rays] = Keep((zB - zA) / (hB - hA) * (hc - hA) + zA);
        if (rays > 1)
            for (int j = 1; j < rays; ++j)
                if (Near(ray[rays] - ray[j])) {
                    --rays;
                    break;
                }
    }
    int below = 0, above = 0;
    for (int j = 1; j <= rays; ++j) {
        if (Near(tz - ray[j])) return true;
        if (ray[j] > tz) ++below;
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
        if (std::abs(ua - ub) <= slack) continue;
        if (u < std::min(ua, ub) || u > std::max(ua, ub)) continue;
        if ((std::abs(ua - u) <= slack && std::abs(wa - w) <= slack) ||
            (std::abs(ub - u) <= slack && std::abs(wb - w) <= slack))
            return true;
        const double wc = Keep((wb - wa) / (ub - ua) * (u - ua) + wa);
        if (wc < std::min(wa, wb) || wc > std::max(wa, wb)) continue;
        if (m + 1 >= int(cross.size())) continue;
        cross[++m] = wc;
        for (int j = 1; j < m; ++j)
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
        double lo = 0, hi = 1;
        for (int k = 0; k < 24; ++k) {
            const double mid = (lo + hi) / 2;
            if ((Inside(h1 + mid * (h2 - h1), z1 + mid * (z2 - z1)) ? 1 : 0) == startIn) lo = mid;
            else hi = mid;
        }
        const double t = (lo + hi) / 2;
        const double fromInside = (startIn ? t : 1 - t) * std::hypot(h2 - h1, z2 - z1);
        // A line that only reaches the outline within the tolerance stays whole.
        if (fromInside > 2 * tol_) CrossAdd(h1 + t * (h2 - h1), z1 + t * (z2 - z1));
    }
    auto& pc = out.pieces;
    int p = 0;
    if (count_ == 0) {
        if (startIn == 0 || endIn == 0) {
            pc[1] = {h1, d1, z1, h2, d2, z2};
            p = 1;
        }
    } else {
        // Order the crossings by their distance from the line's start.
        const bool byH = std::abs(h1 - h2) >= std::abs(z1 - z2);
        auto dist = [&](int k) { return byH ? std::abs(cross_[k].h - h1) : std::abs(cross_[k].z - z1); };
        const int nSlots = std::min(count_, pol_.orderSlots);
        for (int k = 1; k <= nSlots; ++k) order_[k] = {kEmptySlot, kEmptySlot};
        const int admitFlag = pol_.admitByEnd ? endIn : startIn;
        for (int k = 1; k <= count_; ++k) {
            int r = 1, u = 0;
            for (int j = 1; j <= count_; ++j) {
                if (j == k) continue;
                if (dist(j) < dist(k)) ++r;
                if (Near(dist(j) - dist(k))) ++u;
            }
            bool take = u == 0 || ((r == 1 || r == count_ - u) && admitFlag != 1);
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
            double lo = 0, hi = 1;
            for (int k = 0; k < 24; ++k) {
                const double mid = (lo + hi) / 2;
                (covered(h1 + mid * (h2 - h1), z1 + mid * (z2 - z1)) == startIn ? lo : hi) = mid;
            }
            const double t = (lo + hi) / 2;
            // An end that only touches the outline within the tolerances changes nothing.
            if ((startIn ? t : 1 - t) * std::hypot(h2 - h1, z2 - z1) > 2 * tol_) {
                count_ = 1;
                cross_[1] = {single(h1 + t * (h2 - h1)), single(z1 + t * (z2 - z1))};
            }
        }
    }
    int p = 0;
    if (count_ == 0) {
        if (!covered(Keep((h1 + h2) / 2), Keep((z1 + z2) / 2))) {
            pc[1] = {h1, d1, z1, h2, d2, z2};
            p = 1;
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
        bool joined = false;
        for (int j = 1; j <= p; ++j) {
            if (same(pc[j].h1, pc[j].d1, pc[j].z1, pendEnd)) {
                pc[j].h1 = pendStart.h, pc[j].d1 = pendStart.d, pc[j].z1 = pendStart.z;
                joined = true;
                break;
            }
            if (same(pc[j].h2, pc[j].d2, pc[j].z2, pendStart)) {
                pc[j].h2 = pendEnd.h, pc[j].d2 = pendEnd.d, pc[j].z2 = pendEnd.z;
                joined = true;
                break;
            }
        }
        pend = false;
        if (!joined) {
            ++p;
            pc[p] = {pendStart.h, pendStart.d, pendStart.z, pendEnd.h, pendEnd.d, pendEnd.z};
        }
    }
    if (p == 0) {
        out.count = pol_.screenSplit ? 0 : ((startIn == 0 || endIn == 0) ? 1 : 0);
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

TestOutcome PolyDepthTest(Scene& scene, int lineNo, int p) {
    TestOutcome out;
    Line& L = scene.lines.at(lineNo);
    const Polygon& poly = scene.polys.at(p);
    const Policy& pol = scene.policy;
    const double tol = pol.tolerance;
    using GA = Policy::GapArith;
    if (pol.degenerateLine >= 0) {
        const double g = pol.degenerateLine;
        if (std::abs(double(L.h1) - L.h2) <= g && std::abs(double(L.d1) - L.d2) <= g &&
            std::abs(double(L.z1) - L.z2) <= g) {
            out.result = DepthResult::Clipped;
            out.count = 0;
            return out;
        }
    }
    out.result = DepthResult::CannotHide;
    if (std::abs(poly.b) <= (pol.edgeOnTolerance >= 0 ? pol.edgeOnTolerance : tol)) {
        out.result = DepthResult::EdgeOn;
        return out;
    }
    if (std::abs(double(L.d1) - poly.minD) <= tol && std::abs(double(L.d2) - poly.minD) <= tol) return out;
    if (L.d1 < poly.minD && L.d2 < poly.minD) return out;
    const int16_t minH = std::min(L.h1, L.h2), maxH = std::max(L.h1, L.h2);
    const int16_t minZ = std::min(L.z1, L.z2), maxZ = std::max(L.z1, L.z2);
    if (!(poly.minH >= minH || poly.maxH >= minH)) return out;
    if (!(maxH >= poly.minH || maxH >= poly.maxH)) return out;
    if (!(poly.minZ >= minZ || poly.maxZ >= minZ)) return out;
    if (!(maxZ >= poly.minZ || maxZ >= poly.maxZ)) return out;
    // Screen method: a side of the polygon itself (both ends on two adjacent
    // vertices, at their depths) is never hidden by it. Seen at a grazing
    // angle, a vertex rounded to the screen's units can lie well off the
    // plane taken through the first three, and the side would be judged
    // behind its own face.
    if (pol.screenSplit) {
        const int n = VertCount(scene, p);
        auto at = [&](int k, int16_t h, int16_t d, int16_t z) {
            const auto& v = poly.v[(k - 1 + n) % n + 1];
            return v[0] == h && v[2] == z && std::abs(v[1] - d) <= 1;
        };
        for (int k = 1; k <= n && n >= 3; ++k)
            if ((at(k, L.h1, L.d1, L.z1) && (at(k + 1, L.h2, L.d2, L.z2) || at(k - 1, L.h2, L.d2, L.z2))))
                return out;
    }

    Clipper clip(scene, lineNo, p);
    clip.boxHLo = minH, clip.boxHHi = maxH, clip.boxZLo = minZ, clip.boxZHi = maxZ;
    auto runClip = [&] {
        clip.eqA = double(L.z2) - L.z1;
        clip.eqB = double(L.h1) - L.h2;
        clip.eqC = clip.eqA * L.h1 + clip.eqB * L.z1;
        if (pol.gapArith == GA::Single) clip.eqC = float(float(clip.eqA) * float(L.h1) + float(clip.eqB) * float(L.z1));
        out.result = DepthResult::Clipped;
        clip.Run(out);
        return out;
    };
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
    int split = 0;
    if (std::abs(gapStart) <= tol) {
        if (std::abs(gapEnd) <= tol) return out;
        if (gapEnd < 0) return runClip();
        return out;
    } else if (gapStart < -tol) {
        if (std::abs(gapEnd) <= tol || gapEnd < 0) return runClip();
        split = 1;
    } else {
        if (std::abs(gapEnd) <= tol || gapEnd > 0) return out;
        split = 2;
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
    if (split == 1) {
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

namespace {

constexpr qint64 kYieldMs = 15;  // least time between two lets-through of window messages

// The polygons of a pass grouped by their h-z extents on a uniform grid, so
// that a line is tried only on the polygons whose extent its own can meet.
// A polygon is left out of the grid (and tried on every line, as before)
// when trying it can do more than reject the line by extent: its plane is
// still to be worked out, or it is seen edge-on (the first line switches it
// off). Polygons appended during the pass are tried on every line.
class ExtentGrid {
public:
    ExtentGrid(const Scene& s, int polyEnd) : s_(s), end_(polyEnd) {
        const Policy& pol = s.policy;
        const double edgeOn = pol.edgeOnTolerance >= 0 ? pol.edgeOnTolerance : pol.tolerance;
        std::vector<shared::geometry::BoxGrid::Box> boxed;
        for (int p = 1; p <= polyEnd; ++p) {
            const Polygon& q = s.polys[p];
            if (q.count == 0) continue;
            if (q.d == kNoPlane || std::abs(q.b) <= edgeOn) {
                always_.push_back(p);
                continue;
            }
            boxed.push_back({double(q.minH), double(q.minZ), double(q.maxH), double(q.maxZ), p});
        }
        grid_ = shared::geometry::BoxGrid::Over(boxed);
    }

    // The polygons after `after` (up to the pass's end) that a line whose
    // extent lies within [hLo, hHi] x [zLo, zHi] may meet, in order.
    void Query(int hLo, int hHi, int zLo, int zHi, int after, int polyEnd, std::vector<int>& out) {
        qhLo_ = hLo, qhHi_ = hHi, qzLo_ = zLo, qzHi_ = zHi;
        grid_.Meeting(hLo, zLo, hHi, zHi, near_);
        out.clear();
        for (int p : near_) {
            const Polygon& q = s_.polys[p];
            if (p > after && !(q.maxH < hLo || hHi < q.minH || q.maxZ < zLo || zHi < q.minZ)) out.push_back(p);
        }
        for (int p : always_)
            if (p > after) out.push_back(p);
        for (int p = std::max(after + 1, end_ + 1); p <= polyEnd; ++p) out.push_back(p);
        std::sort(out.begin(), out.end());
    }
    // Whether a line's extent still lies within the one last asked about.
    bool Within(int hLo, int hHi, int zLo, int zHi) const {
        return hLo >= qhLo_ && hHi <= qhHi_ && zLo >= qzLo_ && zHi <= qzHi_;
    }

private:
    const Scene& s_;
    int end_;
    std::vector<int> always_, near_;
    shared::geometry::BoxGrid grid_;
    int qhLo_ = 0, qhHi_ = 0, qzLo_ = 0, qzHi_ = 0;
};

}  // namespace

bool HiddenLinePass(Scene& scene, base::Trap* trap) {
    const Policy& pol = scene.policy;
    ExtentGrid grid(scene, std::min(scene.polyNext - 1, pol.polyCapacity));
    std::vector<int> candidates;
    // A line within degenerateLine in every coordinate is hidden by the first
    // polygon it meets, whatever its extent.
    auto degenerate = [&pol](const Line& L) {
        if (pol.degenerateLine < 0) return false;
        const double g = pol.degenerateLine;
        return std::abs(double(L.h1) - L.h2) <= g && std::abs(double(L.d1) - L.d2) <= g &&
               std::abs(double(L.z1) - L.z2) <= g;
    };
    auto ask = [&](const Line& L, int after, int polyEnd) {
        grid.Query(std::min(L.h1, L.h2), std::max(L.h1, L.h2), std::min(L.z1, L.z2), std::max(L.z1, L.z2), after,
                   polyEnd, candidates);
    };
    // Window messages are let through once a frame's time has passed since
    // the last time: the picture still grows visibly and the window stays
    // responsive, without a repaint after every line.
    QElapsedTimer sinceYield;
    bool drawnSinceYield = false;
    if (pol.yieldAfterLine) sinceYield.start();
    int lineNo = 1;
    for (;;) {
        if (lineNo >= 1 && lineNo <= pol.lineCapacity && scene.lines[lineNo].kind != 0) {
            if (pol.beforeLine) pol.beforeLine(scene, lineNo);
            const int polyEnd = std::min(scene.polyNext - 1, pol.polyCapacity);
            bool hidden = false;
            ask(scene.lines[lineNo], 0, polyEnd);
            size_t next = 0;
            int from = 1;  // polygons before this one have been passed
            while (!hidden) {
                int p;
                if (degenerate(scene.lines[lineNo])) {
                    for (p = from; p <= polyEnd && scene.polys[p].count == 0; ++p) {}
                } else {
                    while (next < candidates.size() && candidates[next] < from) ++next;
                    p = next < candidates.size() ? candidates[next] : polyEnd + 1;
                }
                if (p > polyEnd) break;
                from = p + 1;
                if (scene.polys[p].count == 0) continue;
                auto body = [&] {
                    if (scene.polys[p].d == kNoPlane) PolyPlaneSet(scene, p);
                    const TestOutcome r = PolyDepthTest(scene, lineNo, p);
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
                if (trap) {
                    if (!trap->step(body) && trap->left()) return false;
                } else {
                    body();
                }
                // A clip leaves the line as its last visible piece; should
                // that reach beyond the extent asked about, ask again.
                const Line& L = scene.lines[lineNo];
                if (!hidden &&
                    !grid.Within(std::min(L.h1, L.h2), std::max(L.h1, L.h2), std::min(L.z1, L.z2),
                                 std::max(L.z1, L.z2))) {
                    ask(L, p, polyEnd);
                    next = 0;
                }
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
    char buf[64];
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
    p.planeArith = Policy::PlaneArith::SingleEachTerm;
    p.gapArith = Policy::GapArith::QuotientsToSingle;
    p.yieldAfterLine = true;
    return p;
}

Policy BirdsEyePolicy() {
    Policy p = ScreenPolicy(10, 4);
    p.planeArith = Policy::PlaneArith::SingleFactored;
    p.gapArith = Policy::GapArith::Single;
    p.singlePrecision = true;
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
