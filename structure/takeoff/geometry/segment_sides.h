#pragma once
// The rooms on either side of a wall or opening of the take-off's plan: the
// two side points of a segment, the room types found at them, and the
// triangle test of a triangular room. Used by the opening trims, the stud
// counts and the room measures of the finishes count.
#include "structure/takeoff/geometry/box_grid.h"

#include <array>
#include <cstdint>
#include <vector>

namespace structure {

// The rows the finishes count tries, one for each piece, room or element
// looked at against another (a room's bordering pieces, an opening's side
// rooms, a wall's openings, an entrance door's neighbours): read by the
// tests of how its work grows.
inline long long FinishesRowsTried = 0;

struct SidePoint {
    int16_t x = 0, y = 0;
};
// The points 50 plan units either side of the segment's midpoint: side 1 is
// the smaller x of a vertical segment (|dx| < 30) and the larger y otherwise.
// Worked in single precision, rounded half to even.
std::array<SidePoint, 2> SidePoints(float x1, float y1, float x2, float y2);

// The triangle test of a triangular room V1 V2 V3 (single precision): 1 when
// p lies between V3 and the edge V1-V2 (bounds inclusive), 0 otherwise and at V3.
int16_t PointInTriangle(float px, float py, float v1x, float v1y, float v2x, float v2y, float v3x, float v3y);

// The room types on the two sides of a segment of `floor` (0 where no room
// is found). Porches (6), balconies (18), empty slots and types beyond 100
// are never a side; a later room overrides an earlier one, and the search
// ends once both sides are known. Rooms 1 to the counter - 1.
struct SegmentSideTypes {
    int16_t side1 = 0, side2 = 0;
};
SegmentSideTypes SegmentSides(int floor, float x1, float y1, float x2, float y2);

// The same for many segments of one floor: the floor's rooms read once and
// filed by their boxes, each side point looked up among the rooms whose box
// holds it. Valid while the floor's rooms stay as they were.
class FloorRoomSides {
public:
    explicit FloorRoomSides(int floor);
    SegmentSideTypes Sides(float x1, float y1, float x2, float y2) const;

    struct Room {  // a room that can be a side
        int16_t type, x1, y1, x2, y2, x3, y3;
        bool triangle;
    };

private:
    std::vector<Room> rooms_;
    BoxGrid grid_;  // the rooms' boxes
};

}  // namespace structure
