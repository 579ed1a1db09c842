#pragma once
// Where the walls of a floor's plan meet, as the outside views (elevations,
// exterior perspective) see them.
#include "shared/plan_draw/bay_groups.h"

#include <functional>
#include <vector>

namespace shared {

// Whether the end (x, y) of an element running from it towards (tx, ty)
// lies inside the house, behind the face of an outer wall, so that no
// wall-end line stands there in an outside view:
// - the element meets the outer wall from inside: a wall line (kind 1, of
//   another direction) runs on through the end, one wall passing it or two
//   meeting there from either side (within 42 plan units), and on the side
//   of that line away from the element no indoor room lies near the end on
//   either hand (`indoor` is asked at two points 80 out from the line, 80
//   along it each way): a partition beside a stair well, a door on it;
// - or the element is a piece of such an outer wall, whose line runs on
//   through the end, and every wall, opening or bay waist wall of another
//   direction that ends there meets it from inside as above.
// The elements `near` (every one that may pass or meet the end) are read
// through `field`; those of code 0 are skipped.
bool EndInsideOuterWall(double x, double y, double tx, double ty, const std::vector<int>& near, const PlanFieldFn& field,
                        const std::function<bool(double x, double y)>& indoor);

}  // namespace shared
