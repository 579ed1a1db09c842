#pragma once
// Segment helpers of the walls pass (canvas units, y already negated).
namespace cg3d {

struct CgModel;

// True when a wall of `floor` (plan element kind 1; with `notLattice`, not a
// lattice wall, code hundreds 3) has an end at (x, y) (canvas units, y
// negated). Answered from an index of wall ends inside a lookup scope.
bool WallEndAt(const CgModel& m, int floor, float x, float y, bool notLattice);

// Pulls each end of the segment in by `distance` where it meets an end of a
// wall of `floor`; a free end, or one on a wall's middle, keeps its place.
void LineShrink(const CgModel& m, int floor, float& x1, float& y1, float& x2, float& y2, float distance);
// The two points 6 canvas units inside the ends (6 in x and 6 in y on a slant).
void Hpxy(float x1, float y1, float x2, float y2, float& xb1, float& yb1, float& xb2, float& yb2);

}  // namespace cg3d
