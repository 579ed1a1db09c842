#pragma once
// Segment helpers of the walls pass (canvas units, y already negated).
#include <vector>

namespace cg3d {

struct CgModel;

// True when a wall of `floor` (plan element kind 1; with `notLattice`, not a
// lattice wall, code hundreds 3) has an end at (x, y) (canvas units, y
// negated). Answered from an index of wall ends inside a lookup scope.
bool WallEndAt(const CgModel& m, int floor, float x, float y, bool notLattice);

// A plan may hold an opening (kinds 2, 4-7 and 11, bay-window members apart)
// or a bay window's waist wall (318, where the bay window meets the wall) on
// a wall element drawn through it. Such a wall is built as if it stopped at
// the opening: it leaves the opening's stretch open, and the opening's ends
// count as wall ends.

// A stretch of a wall left open by the openings on it: its two ends in plan
// units, on the wall's line, in the wall's direction, and the elements that
// open it.
struct WallGap {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<int> openings;
};
// The stretches of wall element `index` of `floor` that openings lie on,
// from its end 1 to its end 2, overlapping ones joined; none where no
// opening lies on it. An opening lies on the wall when both its ends are
// within a canvas unit of the wall's line and it shares a stretch with it.
// Answered from an index of the floor made once inside a lookup scope.
std::vector<WallGap> WallOpenings(const CgModel& m, int floor, int index);
// True when (x, y) (canvas units, y negated) is an end of an opening lying
// inside a wall of `floor`: where that wall now stops.
bool WallCutAt(const CgModel& m, int floor, float x, float y);

// Pulls each end of the segment in by `distance` where it meets an end of a
// wall of `floor`, or where an opening on a wall drawn through it cuts that
// wall; a free end, or one on a wall's middle, keeps its place.
void LineShrink(const CgModel& m, int floor, float& x1, float& y1, float& x2, float& y2, float distance);
// The two points 6 canvas units inside the ends (6 in x and 6 in y on a slant).
void Hpxy(float x1, float y1, float x2, float y2, float& xb1, float& yb1, float& xb2, float& yb2);

}  // namespace cg3d
