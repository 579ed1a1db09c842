#pragma once
// How far a wall rises under the roofs over it, one rule for the elevations
// and the exterior perspective (z grows downward, as in both): a wall stands
// up to its own storey's roof over it, however high that roof lies over the
// storey's top (a lean-to's high side over a top storey, a gable's triangle),
// and not up to a roof of another storey.
#include "shared/hidden_line/roof_run_up.h"

#include <optional>
#include <vector>

namespace shared::hidden_line {

// How far under its storey's top a wall's own roof may lie (an eave a little
// under the top): a roof farther down is a lower storey's, or a lower wing's
// run up against the wall.
inline constexpr double kWallRoofBelow = 960;

// The storey of a wall as the rule reads it: the z of its top and, where a
// storey stands above it, the z of that storey's top.
struct WallStorey {
    double top = 0;
    std::optional<double> nextTop;
};

// Whether a roof surface at z over a point of a wall is the wall's own
// storey's roof: no more than kWallRoofBelow under the storey's top and,
// under a storey above, lower than half way up that storey (a lean-to run up
// against it lies lower, that storey's own eaves higher). Over a top storey,
// however high.
inline bool WallsOwnRoof(double z, const WallStorey& s) {
    if (z > s.top + kWallRoofBelow) return false;
    if (s.nextTop && z <= (s.top + *s.nextTop) / 2) return false;
    return true;
}

// The roof a wall rises to at a plan point, of the surfaces over it: the one
// that caps it (CappingRoof) among its own storey's; `none` where none of
// them is its storey's.
inline double WallRoofOver(const std::vector<RoofOverPoint>& roofs, const WallStorey& s, double none) {
    std::vector<RoofOverPoint> own;
    for (const RoofOverPoint& r : roofs)
        if (WallsOwnRoof(r.z, s)) own.push_back(r);
    return CappingRoof(own, none);
}

// The same over the polygons first .. last of the scene at the plan point
// (h, d), by the outline test of RoofsOverPoint.
inline double WallRoofOver(const Scene& scene, int first, int last, double h, double d, const WallStorey& s,
                           double none) {
    int hits = 0;
    return WallRoofOver(RoofsOverPoint(scene, first, last, h, d, s.top, 0, hits), s, none);
}

}  // namespace shared::hidden_line
