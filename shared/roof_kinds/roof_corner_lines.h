#pragma once
// The roof plan's records as the roof stands where two roofs of a floor
// meet at a corner of the storey above, the one's level high edge running
// on over the other's verge (shared::geometry::CornerTurns): the roof turns
// the corner on a hip there, so the records of the programs that draw the
// roof from them (the elevations, the exterior perspective) are turned the
// same way on their working copies: the higher face ends at the hip, the
// lower face runs on over the corner to it, no line is left along the seam
// and the outer side is the lower face's edge (an eave where level on it).
#include "shared/geometry/roof_corner.h"
#include "shared/roof_kinds/roof_kinds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace shared {

// A corner turned on the records: the floor, the numbers of the face that
// hands the triangle over and of the face whose slope roofs it, the
// triangle in plan and the lower face's plane (height turned round: the
// height code is its negative).
struct TurnedRoofCorner {
    int floor = 0, high = 0, low = 0;
    shared::geometry::PlanPolygon triangle;
    shared::geometry::RoofPlane lowerPlane;
};

// Turns the corners in `lines` (the records in order, deleted ones of kind
// 0; heights as stored height codes, downward): records along the corner's
// seam are cut or deleted, the higher face's outer side becomes the lower
// face's, and each face gets its hip (kind 4), in slots freed on the way or
// appended, no more than `room` appended in all. A face whose records do not
// close into one outline is left as it is. Whether anything changed; the
// corners turned are added to `turned` when given.
bool TurnRoofLineCorners(std::vector<RoofLineFields>& lines, std::size_t room,
                         std::vector<TurnedRoofCorner>* turned = nullptr);

// The records 1..last of a program's roof-line table (read with
// at(field, record)) as the roof stands: turned at the corners as above, no
// more than `room` appended; the corners turned are added to `turned` when
// given. The working copy of the views and outputs that draw the roof
// plan's lines in plan (the roof plan view, the roof over the floor plan on
// screen, on paper and in DXF).
std::vector<RoofLineFields> RoofLinesAsTheyStand(int last, std::size_t room,
                                                 const std::function<int16_t(int, int)>& at,
                                                 std::vector<TurnedRoofCorner>* turned = nullptr);

// The roof plan's tile lines (the face table's records: two ends as x, y
// and height code, the face's number, its floor, ...; deleted ones of face
// 0) as the turned corners stand: the higher face's lines cut off where
// they cross the corner's triangle (they would stand over the lower slope
// there), the lower face's run on over the triangle at their own spacing
// and direction, on its plane, no more than `room` appended. Whether
// anything changed.
bool TurnRoofTileCorners(std::vector<RoofLineFields>& tiles, const std::vector<TurnedRoofCorner>& turned,
                         std::size_t room);

}  // namespace shared
