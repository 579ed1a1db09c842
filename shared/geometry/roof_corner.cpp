/*
 * Finds where a roof piece's edge stands open over a neighbour and cuts off the triangle that the
 * neighbour's plane takes over. CornerTurns drives it: CornerNeighbours picks the neighbours that
 * qualify, SplitAtCorner cuts a box round the piece along the line where the two planes meet, and
 * the cut side is then intersected with the piece's real outline. The quantity behind these steps
 * is the piece's height less the neighbour's at a plan point, positive where the piece lies above.
 */
#include "shared/geometry/roof_corner.h"

#include <algorithm>
#include <cmath>

namespace shared::geometry {

RoofPlane RoofPlane::Through(const std::array<double, 3>& p, const std::array<double, 3>& q,
                             const std::array<double, 3>& r) {
    const double ux = q[0] - p[0], uy = q[1] - p[1], uz = q[2] - p[2];
    const double vx = r[0] - p[0], vy = r[1] - p[1], vz = r[2] - p[2];
    // The normal is the cross product of the two sides from p, and nz is twice the triangle's
    // signed plan area, so it vanishes when the points line up in plan. For (0, 0, 0), (10, 0, 0)
    // and (0, 10, 5) the normal is (0, -50, 100), which gives a = 0, b = 0.5 and c = 0.
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (std::abs(nz) < 1e-12) return {0, 0, p[2]};
    RoofPlane out;
    out.a = -nx / nz, out.b = -ny / nz;
    out.c = p[2] - out.a * p[0] - out.b * p[1];
    return out;
}

namespace {

struct Extent {
    double lx = 0, ly = 0, hx = 0, hy = 0;
    explicit Extent(const PlanPolygon& p) {
        if (p.empty()) return;
        lx = hx = p[0][0], ly = hy = p[0][1];
        for (const auto& c : p)
            lx = std::min(lx, c[0]), hx = std::max(hx, c[0]), ly = std::min(ly, c[1]), hy = std::max(hy, c[1]);
    }
};

}  // namespace

std::vector<int> CornerNeighbours(const PlanPolygon& plan, const RoofPlane& own,
                                  const std::vector<RoofPieceOutline>& pieces, int self,
                                  const CornerTolerances& tol) {
    std::vector<int> out;
    if (plan.size() < 3) return out;
    const Extent e(plan);
    for (size_t j = 0; j < pieces.size(); ++j) {
        const RoofPieceOutline& b = pieces[j];
        if (int(j) == self || b.plan.size() < 3) continue;
        const Extent f(b.plan);
        // The comparisons are strict so that boxes which only touch stay in, as those of two
        // pieces sharing an edge do.
        if (f.hx < e.lx || f.lx > e.hx || f.hy < e.ly || f.ly > e.hy) continue;
        const auto d = [&](double x, double y) { return own(x, y) - b.plane(x, y); };
        bool seam = false;
        std::array<double, 2> openEnd{};  // the seam's end where the step is
        for (size_t i = 0; i < plan.size() && !seam; ++i) {
            const auto& p = plan[i];
            const auto& q = plan[(i + 1) % plan.size()];
            const double ex = q[0] - p[0], ey = q[1] - p[1], len = std::hypot(ex, ey);
            if (len < tol.shortest) continue;
            for (size_t k = 0; k < b.plan.size() && !seam; ++k) {
                const auto& c = b.plan[k];
                const auto& g = b.plan[(k + 1) % b.plan.size()];
                const auto off = [&](const std::array<double, 2>& v) {
                    return ((v[0] - p[0]) * ey - (v[1] - p[1]) * ex) / len;
                };
                // Both ends of the neighbour's edge must lie near the endless line through p and
                // q; whether the two edges overlap along that line is settled next.
                if (std::abs(off(c)) > tol.onSeam || std::abs(off(g)) > tol.onSeam) continue;
                const double tc = ((c[0] - p[0]) * ex + (c[1] - p[1]) * ey) / (len * len);
                const double tg = ((g[0] - p[0]) * ex + (g[1] - p[1]) * ey) / (len * len);
                // Clipping to 0..1 leaves the stretch both edges share. On an edge 100 long, a
                // neighbour's edge running from 20 to 150 gives t0 = 0.2 and t1 = 1, a stretch of
                // 80.
                const double t0 = std::max(0.0, std::min(tc, tg)), t1 = std::min(1.0, std::max(tc, tg));
                if ((t1 - t0) * len < tol.shortest) continue;
                const double d0 = d(p[0] + t0 * ex, p[1] + t0 * ey), d1 = d(p[0] + t1 * ex, p[1] + t1 * ey);
                const double level = own(p[0] + t0 * ex, p[1] + t0 * ey) - own(p[0] + t1 * ex, p[1] + t1 * ey);
                seam = std::abs(level) < tol.closed &&
                       ((std::abs(d0) < tol.closed && d1 > tol.step) || (std::abs(d1) < tol.closed && d0 > tol.step));
                // This has meaning only when seam came out true. Both loops then stop, so openEnd
                // keeps the open end of the first seam found.
                const double to = d1 > tol.step ? t1 : t0;
                openEnd = {p[0] + to * ex, p[1] + to * ey};
            }
        }
        if (!seam) continue;
        bool under = false;
        // A score, not a count: a raised corner at the open end adds 1 and one elsewhere adds 2. A
        // total of exactly 1 therefore means a single raised corner, standing at the open end.
        int over = 0;
        for (const auto& c : plan) {
            under = under || d(c[0], c[1]) < -tol.step;
            if (d(c[0], c[1]) > tol.closed)
                over += std::hypot(c[0] - openEnd[0], c[1] - openEnd[1]) < tol.onSeam * 2 ? 1 : 2;
        }
        if (under && over == 1) out.push_back(int(j));
    }
    return out;
}

CornerSplit SplitAtCorner(const PlanPolygon& q, const RoofPlane& own, const RoofPlane& lower) {
    CornerSplit out;
    const auto d = [&](const std::array<double, 2>& v) { return own(v[0], v[1]) - lower(v[0], v[1]); };
    for (size_t k = 0; k < q.size(); ++k) {
        const auto& u = q[k];
        const auto& v = q[(k + 1) % q.size()];
        const double du = d(u), dv = d(v);
        (du > 0 ? out.turned : out.rest).push_back(u);
        // A corner exactly on the line goes to rest, and an edge from it to the higher side still
        // yields a crossing there, so both outlines receive the point. Nearly equal differences
        // are passed over to keep the division below sound.
        if ((du > 0) != (dv > 0) && std::abs(du - dv) > 1e-9) {
            // The difference changes linearly along the edge: with du = 30 and dv = -10, t is
            // 0.75, three quarters of the way from u to v.
            const double t = du / (du - dv);
            const std::array<double, 2> x{u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1])};
            out.turned.push_back(x);
            out.rest.push_back(x);
            out.hip.push_back(x);
        }
    }
    const auto same = [](const std::array<double, 2>& u, const std::array<double, 2>& v) {
        return std::abs(u[0] - v[0]) < 1e-6 && std::abs(u[1] - v[1]) < 1e-6;
    };
    for (PlanPolygon* c : {&out.turned, &out.rest}) {
        // Crossings that fall on a corner leave repeated points. std::unique removes only adjacent
        // ones, so the pair formed by the last and first points is handled separately before
        // slivers are emptied.
        c->erase(std::unique(c->begin(), c->end(), same), c->end());
        while (c->size() > 1 && same(c->front(), c->back())) c->pop_back();
        if (c->size() < 3 || std::abs(SignedArea(*c)) <= 1e-9) c->clear();
    }
    if (out.hip.size() != 2 || same(out.hip[0], out.hip[1])) out.hip.clear();
    return out;
}

std::vector<CornerTurn> CornerTurns(const std::vector<RoofPieceOutline>& pieces, const CornerTolerances& tol) {
    std::vector<CornerTurn> out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const RoofPieceOutline& p = pieces[i];
        for (const int j : CornerNeighbours(p.plan, p.plane, pieces, int(i), tol)) {
            const RoofPlane& lower = pieces[size_t(j)].plane;
            // The piece (convex or not) on the lower side of the meeting line:
            // a box round it cut there, the piece's parts inside it.
            const Extent e(p.plan);
            // The box is convex, so the line cuts it into at most two simple sides even where the
            // piece's outline is concave. The margin of 1 keeps the box's own sides off the piece.
            const PlanPolygon box{{e.lx - 1, e.ly - 1}, {e.hx + 1, e.ly - 1}, {e.hx + 1, e.hy + 1}, {e.lx - 1, e.hy + 1}};
            const CornerSplit side = SplitAtCorner(box, p.plane, lower);
            if (side.turned.empty()) continue;
            CornerTurn t;
            t.piece = int(i), t.lower = j;
            const std::vector<PlanPolygon> parts = ConvexPartsInside(p.plan, side.turned, 0.5);
            if (parts.size() != 1) continue;  // one triangle (or a corner of more) cut off
            t.turned = parts[0];
            // The hip: the meeting line's stretch along the part.
            const auto d = [&](const std::array<double, 2>& v) { return p.plane(v[0], v[1]) - lower(v[0], v[1]); };
            std::vector<std::array<double, 2>> on;
            for (const auto& c : t.turned)
                if (std::abs(d(c)) < tol.closed) on.push_back(c);
            // A hip needs two ends, so a part that touches the meeting line at one corner or not
            // at all is passed over.
            if (on.size() < 2) continue;
            // The direction of the cut across the box orders the points along the line. If the
            // line missed the box, the x axis stands in.
            const double ux = side.hip.size() == 2 ? side.hip[1][0] - side.hip[0][0] : 1;
            const double uy = side.hip.size() == 2 ? side.hip[1][1] - side.hip[0][1] : 0;
            const auto along = [&](const std::array<double, 2>& v) { return v[0] * ux + v[1] * uy; };
            const auto [lo, hi] = std::minmax_element(on.begin(), on.end(), [&](const auto& u, const auto& v) {
                return along(u) < along(v);
            });
            if (std::hypot((*hi)[0] - (*lo)[0], (*hi)[1] - (*lo)[1]) < tol.shortest) continue;
            // Heights come from the lower plane. The points were accepted within tol.closed, so
            // the piece's own plane may differ there by up to that much.
            t.hip = {{{(*lo)[0], (*lo)[1], lower((*lo)[0], (*lo)[1])}, {(*hi)[0], (*hi)[1], lower((*hi)[0], (*hi)[1])}}};
            out.push_back(std::move(t));
        }
    }
    return out;
}

}  // namespace shared::geometry
