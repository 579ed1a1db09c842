#pragma once
// Segment helpers of the walls pass (canvas units, y already negated).
namespace cg3d {

struct CgModel;

// Pulls each end of the segment in by `distance` where it meets an end of a
// wall of `floor`; a free end, or one on a wall's middle, keeps its place.
void LineShrink(const CgModel& m, int floor, float& x1, float& y1, float& x2, float& y2, float distance);
// The two points 6 canvas units inside the ends (6 in x and 6 in y on a slant).
void Hpxy(float x1, float y1, float x2, float y2, float& xb1, float& yb1, float& xb2, float& yb2);

}  // namespace cg3d
