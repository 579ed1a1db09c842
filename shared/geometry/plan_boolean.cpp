// Plan polygon booleans on Boost.Geometry (header-only; only this file
// includes it, so the rest of the build does not pay for its headers).
#include "shared/geometry/plan_boolean.h"

// GCC 12 sees the library's box envelope as maybe uninitialized (it is not).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>

namespace shared::geometry {

namespace {

namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;
using Poly = bg::model::polygon<Pt>;
using Multi = bg::model::multi_polygon<Poly>;
using Box = bg::model::box<Pt>;
using Ring = Poly::ring_type;

Poly ToPoly(const PlanPolygon& p) {
    Poly q;
    for (const auto& c : p) bg::append(q.outer(), Pt(c[0], c[1]));
    bg::correct(q);
    return q;
}

// The ring's corners once each, in order, without the closing corner, a
// corner given twice or a corner on a straight run.
PlanPolygon Clean(const Ring& r) {
    PlanPolygon p;
    for (const Pt& c : r) {
        const std::array<double, 2> q{c.x(), c.y()};
        if (!p.empty() && std::hypot(q[0] - p.back()[0], q[1] - p.back()[1]) < 1e-9) continue;
        p.push_back(q);
    }
    while (p.size() > 1 && std::hypot(p.front()[0] - p.back()[0], p.front()[1] - p.back()[1]) < 1e-9) p.pop_back();
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const auto& a = p[(i + p.size() - 1) % p.size()];
            const auto& b = p[i];
            const auto& c = p[(i + 1) % p.size()];
            const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - b[0], vy = c[1] - b[1];
            const double cross = ux * vy - uy * vx;
            if (std::abs(cross) <= 1e-9 * std::hypot(ux, uy) * std::hypot(vx, vy) + 1e-12) {
                p.erase(p.begin() + std::ptrdiff_t(i));
                changed = true;
                break;
            }
        }
    }
    if (p.size() < 3) p.clear();
    return p;
}

bool Convex(const PlanPolygon& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

// The union of the cuts that reach into `subject` with an area.
bool CutsIn(const Poly& subject, const std::vector<PlanPolygon>& cuts, Multi& out) {
    bool any = false;
    for (const PlanPolygon& c : cuts) {
        if (c.size() < 3 || std::abs(SignedArea(c)) <= 0) continue;
        const Poly q = ToPoly(c);
        if (!bg::intersects(subject, q)) continue;
        Multi joined;
        bg::union_(out, q, joined);
        out = std::move(joined);
        any = true;
    }
    return any;
}

// The polygons of `left` as convex parts without holes, each with the
// winding of `whole`'s sign, parts under `minArea` dropped.
std::vector<PlanPolygon> ConvexPartsOf(const Multi& left, double whole, double minArea) {
    std::vector<PlanPolygon> out;
    const auto keep = [&](PlanPolygon p) {
        if (p.size() < 3 || std::abs(SignedArea(p)) < minArea) return;
        if ((SignedArea(p) > 0) != (whole > 0)) std::reverse(p.begin(), p.end());
        out.push_back(std::move(p));
    };
    for (const Poly& part : left) {
        PlanPolygon outer = Clean(part.outer());
        if (outer.empty()) continue;
        if (part.inners().empty() && Convex(outer)) {
            keep(std::move(outer));
            continue;
        }
        // Concave, or round a hole: cut into strips across x at every
        // corner; within a strip no corner lies inside, so each piece of it
        // is a trapezoid.
        std::vector<double> xs;
        double lo = part.outer().front().y(), hi = lo;
        const auto take = [&](const Ring& r) {
            for (const Pt& c : r) xs.push_back(c.x()), lo = std::min(lo, c.y()), hi = std::max(hi, c.y());
        };
        take(part.outer());
        for (const Ring& r : part.inners()) take(r);
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return b - a < 1e-9; }), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            Multi pieces;
            try {
                bg::intersection(part, Box(Pt(xs[i], lo - 1), Pt(xs[i + 1], hi + 1)), pieces);
            } catch (const bg::exception&) {
                continue;
            }
            for (const Poly& q : pieces) keep(Clean(q.outer()));
        }
    }
    return out;
}

}  // namespace

std::vector<PlanPolygon> ConvexPartsOutside(const PlanPolygon& subject, const std::vector<PlanPolygon>& cuts,
                                            double minArea) {
    const double whole = SignedArea(subject);
    if (subject.size() < 3 || std::abs(whole) < minArea) return {};
    const Poly s = ToPoly(subject);
    Multi cut, left;
    try {
        if (!CutsIn(s, cuts, cut)) return {subject};
        bg::difference(s, cut, left);
    } catch (const bg::exception&) {
        return {subject};  // an outline the library cannot cut (it crosses itself) is left whole
    }
    // Cuts that only touch it (a neighbour along a shared edge) leave it whole.
    if (std::abs(bg::area(left) - std::abs(whole)) < std::max(1e-9 * std::abs(whole), minArea / 2) && left.size() == 1 &&
        left[0].inners().empty())
        return {subject};
    return ConvexPartsOf(left, whole, minArea);
}

std::vector<PlanPolygon> ConvexPartsInside(const PlanPolygon& subject, const PlanPolygon& within, double minArea) {
    const double whole = SignedArea(subject);
    if (subject.size() < 3 || within.size() < 3 || std::abs(whole) < minArea || std::abs(SignedArea(within)) <= 0)
        return {};
    Multi left;
    try {
        bg::intersection(ToPoly(subject), ToPoly(within), left);
    } catch (const bg::exception&) {
        return {};  // an outline the library cannot cut (it crosses itself): nothing is known inside
    }
    return ConvexPartsOf(left, whole, minArea);
}

double AreaOutside(const PlanPolygon& subject, const std::vector<PlanPolygon>& cuts) {
    if (subject.size() < 3) return 0;
    const Poly s = ToPoly(subject);
    Multi cut, left;
    try {
        if (!CutsIn(s, cuts, cut)) return std::abs(SignedArea(subject));
        bg::difference(s, cut, left);
    } catch (const bg::exception&) {
        return std::abs(SignedArea(subject));
    }
    return std::abs(bg::area(left));
}

}  // namespace shared::geometry

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
