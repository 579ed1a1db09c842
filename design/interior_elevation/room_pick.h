#pragma once
// The table work of the interior-elevation room pick (TenkNew), on copies of
// the current floor's rooms and elements: the room under the click, the
// reduction of the floor's elements to those that bound it (side tests,
// occlusion, packing) and the columns added at wall ends. Nothing here
// touches the design tables; the caller hands copies in and gets the
// reduced set back for the generator.
//
// Coordinates are plan coordinates (tenths of a canvas unit, 16-bit).
#include "shared/geometry/box_grid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace design::interior_elevation {

// One room row, fields 1..8 at [0]..[7].
using TenkRoomRow = std::array<int16_t, 8>;
// One plan element row, fields 1..9 at [0]..[8].
using TenkElemRow = std::array<int16_t, 9>;

// Half wall thickness of the drawing: wall mm / module x 480, half to even.
int16_t HalfWall(int wallMm, int moduleMm);
// Height of the ceiling line: ((423 - 2400 / module x 96) x 10 + 20), half to even.
int16_t CeilingZ(int moduleMm);

struct RoomBox {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};
// Box of a room row; a triangle's third vertex widens it (that of a row
// below code 1000 only where it is positive).
RoomBox RoomBoxOf(const TenkRoomRow& r);

// Click point in canvas units -> plan point, half to even.
std::array<int16_t, 2> PickPoint(double x, double y);

// Room search: the first row (0-based index into rooms) whose type is 1..22
// and not 6, 12, 18 or 19 and whose box holds p, boundary included; a
// triangle (code 1000 or more) only when p lies inside it or on its edges.
std::optional<int> FindRoom(const std::vector<TenkRoomRow>& rooms, int16_t px, int16_t py);

// Culls a copy of the floor's elements to those that bound the room with box
// b, packs them and appends the wall-end columns (kind 3). A vertical or
// horizontal element running past the side is cut back to the side; only one
// lying wholly beyond it is deleted. Hanging (8) and waist walls (18) never
// hide other elements.
std::vector<TenkElemRow> RoomPlanSet(std::vector<TenkElemRow> elems, const RoomBox& b);

// A floor's elements filed once by their extent (as read), for the sets of
// all its rooms: each room's hidden test asks only the elements along its
// line of sight, walking out from the room's side and stopping at the first
// that stands in front, and the bay windows' waist walls are listed apart.
class RoomPlanFiling {
public:
    explicit RoomPlanFiling(std::vector<TenkElemRow> elems);
    const std::vector<TenkElemRow>& elems() const { return elems_; }
    const shared::geometry::BoxGrid& extents() const { return extents_; }
    // The length of ray asked at a time: a few cells.
    double step() const { return step_; }
    // The rows that are a bay window's waist wall, ascending.
    const std::vector<int>& bays() const { return bays_; }
    // Their extents widened by the 45 units a wall along one may stand off.
    const shared::geometry::BoxGrid& bayExtents() const { return bayExtents_; }
    // The rows no side test touches: slanting ones, and those of kind 0
    // that keep their fields; ascending.
    const std::vector<int>& untouched() const { return untouched_; }
    // The extent of the filed rows: x0, y0, x1, y1.
    const std::array<double, 4>& extent() const { return extent_; }

private:
    std::vector<TenkElemRow> elems_;
    shared::geometry::BoxGrid extents_, bayExtents_;
    double step_ = 1;
    std::vector<int> bays_, untouched_;
    std::array<double, 4> extent_{};
};

// RoomPlanSet over a filed floor: the same set as RoomPlanSet on a copy of
// the filed rows, working out only the rows across the room's box, the
// slanting ones and those the hidden tests ask. With `plain`, every row is
// put through every side and every element tried at every hidden test (as a
// check of the filed lookups).
std::vector<TenkElemRow> RoomPlanSet(const RoomPlanFiling& filed, const RoomBox& b, bool plain = false);

// The element rows the hidden tests of RoomPlanSet have tried (filed or
// plain), and the rows it has put through a side test, counted over the
// program's run: the growth checks read them.
extern long long RoomPlanRowsTried;
extern long long RoomPlanRowsVisited;

}  // namespace design::interior_elevation

namespace design::interior_elevation {

// What a click on the plan picks: the room row and the reduced element set,
// both copies of the current floor's tables.
struct RoomPickResult {
    TenkRoomRow room{};
    std::vector<TenkElemRow> elems;
};

// Room pick of a click at canvas point (x, y) on floor `floor`, read from
// RoomTable and PlanElementTable (rows 1..next-free - 1, row 1 always
// examined for rooms) without changing them. Empty when no room is there.
std::optional<RoomPickResult> PickRoom(int floor, double x, double y);

// A floor's rooms and elements read once, for picking many rooms of it
// while the tables stay as they are.
struct RoomPickFloor {
    std::vector<TenkRoomRow> rooms;
    RoomPlanFiling filing;
};
RoomPickFloor ReadRoomPickFloor(int floor);
// PickRoom on a floor read by ReadRoomPickFloor: the same result.
std::optional<RoomPickResult> PickRoom(const RoomPickFloor& floor, double x, double y);

}  // namespace design::interior_elevation
