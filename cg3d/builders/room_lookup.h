#pragma once
// Which kind of room of the storey being built lies at a plan point: the
// question the textured wall builders ask for each face of a wall.
#include <cstdint>

namespace cg3d {

struct CgModel;

// The direction from (xG0, yG0) to (XG1, YG1) in whole degrees 0..360,
// counter-clockwise from +x with y up (a vector just below +x gives 360, a
// zero vector 270).
int16_t HYchkS(float xG0, float yG0, float XG1, float YG1);

// The room type of the first room of storey BuildFloor that strictly holds
// the point (canvas units, plan y reversed), 0 for none. Porches, verandas,
// bay windows and stair marks are passed over.
int16_t HYchk(const CgModel& m, float xc1, float yc1);

}  // namespace cg3d
