#pragma once
// Polygon booleans in plan: what of a polygon (a roof face, a soffit, a
// part of either) lies outside a set of others (the rooms of the storey
// above, the parts behind a wall, the faces of a higher roof). One home for
// every program that cuts a plan polygon by others; the work is done by a
// polygon-clipping library in plan_boolean.cpp, kept out of this header.
#include <array>
#include <vector>

namespace shared::geometry {

// A polygon in plan units, its corners in order.
using PlanPolygon = std::vector<std::array<double, 2>>;

// The signed area (positive counter-clockwise with y up), plan units².
inline double SignedArea(const PlanPolygon& p) {
    double a2 = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a2 += u[0] * v[1] - v[0] * u[1];
    }
    return a2 / 2;
}

// The parts of `subject` outside every polygon of `cuts` (either winding,
// convex or not), as convex polygons without holes that meet edge to edge
// and together cover exactly what is left: a part whose outline came out
// concave or with a hole is split into convex pieces. Each part keeps the
// subject's winding and has no corner given twice nor a corner on a
// straight run; parts smaller than `minArea` (plan units²) are dropped. A
// subject no cut reaches comes back as it is.
std::vector<PlanPolygon> ConvexPartsOutside(const PlanPolygon& subject, const std::vector<PlanPolygon>& cuts,
                                            double minArea = 1);

// The parts of `subject` inside `within` (either winding, convex or not),
// as ConvexPartsOutside gives them: convex, without holes, meeting edge to
// edge, each with the subject's winding; parts under `minArea` dropped.
std::vector<PlanPolygon> ConvexPartsInside(const PlanPolygon& subject, const PlanPolygon& within,
                                           double minArea = 1);

// The area of `subject` outside every polygon of `cuts` (plan units²).
double AreaOutside(const PlanPolygon& subject, const std::vector<PlanPolygon>& cuts);

}  // namespace shared::geometry
