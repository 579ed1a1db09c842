/*
 * Finds the room types beside a plan segment by placing one point on each side of its midpoint and
 * testing which rooms hold them. SegmentSides walks the room table itself, while FloorRoomSides
 * copies the eligible rooms once and uses a box grid to pick candidates for each segment. Both
 * must give the same answer, so the type filter, the containment tests and the stopping rule have
 * to change together in both.
 */
#include "structure/takeoff/geometry/segment_sides.h"

#include "base/numbers.h"
#include "structure/geometry/roof_geometry.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace structure {

std::array<SidePoint, 2> SidePoints(float x1, float y1, float x2, float y2) {
    const float mx = float(base::CInt((x1 + x2) / 2.0f)), my = float(base::CInt((y1 + y2) / 2.0f));
    std::array<SidePoint, 2> p;
    auto set = [&](SidePoint& s, float x, float y) {
        s.x = base::CInt(x);
        s.y = base::CInt(y);
    };
    // Tested first, so a segment short in both directions counts as vertical. It also keeps dx at
    // 30 or more in the sloped case, where the slope divides by it.
    if (std::abs(x1 - x2) < 30) {
        set(p[0], mx - 50, my);
        set(p[1], mx + 50, my);
    } else if (std::abs(y1 - y2) < 30) {
        set(p[0], mx, my + 50);
        set(p[1], mx, my - 50);
    } else {
        // A step of t in y and -s * t in x is perpendicular to the segment and 50 long. From (0,0)
        // to (400,300), s is 0.75 and t is 40, so the midpoint (200,150) gives (170,190) and
        // (230,110).
        const float s = (y2 - y1) / (x2 - x1);
        const float t = std::sqrt(2500.0f / (s * s + 1.0f));
        p[0].y = base::CInt(my + t);
        // Uses the y already rounded, so x matches the stored y on the perpendicular, apart from
        // its own rounding.
        p[0].x = base::CInt(mx - s * (float(p[0].y) - my));
        p[1].y = base::CInt(my - t);
        p[1].x = base::CInt(mx - s * (float(p[1].y) - my));
    }
    return p;
}

int16_t PointInTriangle(float px, float py, float v1x, float v1y, float v2x, float v2y, float v3x, float v3y) {
    return geom::PointInTriangle({px, py}, {v1x, v1y}, {v2x, v2y}, {v3x, v3y}, true) ? 1 : 0;
}

SegmentSideTypes SegmentSides(int floor, float x1, float y1, float x2, float y2) {
    SegmentSideTypes sides;
    const std::array<SidePoint, 2> p = SidePoints(x1, y1, x2, y2);
    const int rooms = RoomCount(floor) - 1;
    for (int r = 1; r <= rooms; ++r) {
        ++FinishesRowsTried;
        const int type = RoomTable(5, floor, r);
        if (type == 0 || type == 6 || type == 18 || std::abs(type) > 100) continue;
        // From here x1 to y2 are the room's corners and hide the segment's ends, which are no
        // longer needed once the side points are known.
        const int x1 = RoomTable(1, floor, r), y1 = RoomTable(2, floor, r);
        const int x2 = RoomTable(3, floor, r), y2 = RoomTable(4, floor, r);
        bool in[2];
        if (RoomTable(8, floor, r) >= 10000) {
            const int x3 = RoomTable(6, floor, r), y3 = RoomTable(7, floor, r);
            for (int k = 0; k < 2; ++k) in[k] = PointInTriangle(p[k].x, p[k].y, x1, y1, x2, y2, x3, y3) == 1;
        } else {
            // Bounds are inclusive, so a point on a shared edge is in both rooms. A rectangle with
            // x1 > x2 or y1 > y2 holds nothing.
            for (int k = 0; k < 2; ++k) in[k] = x1 <= p[k].x && p[k].x <= x2 && y1 <= p[k].y && p[k].y <= y2;
        }
        if (in[0]) sides.side1 = int16_t(type);
        if (in[1]) sides.side2 = int16_t(type);
        if (sides.side1 != 0 && sides.side2 != 0) break;
    }
    return sides;
}

namespace {

using SideRoom = FloorRoomSides::Room;

// The rooms of a floor that can be a side, in their order.
std::vector<SideRoom> SideRooms(int floor) {
    std::vector<SideRoom> rooms;
    const int count = RoomCount(floor) - 1;
    for (int r = 1; r <= count; ++r) {
        auto w = [&](int field) { return RoomTable(field, floor, r); };
        const int type = w(5);
        if (type == 0 || type == 6 || type == 18 || std::abs(type) > 100) continue;
        // The values follow the member order of Room, with the type first although it is field 5
        // of the table.
        rooms.push_back({w(5), w(1), w(2), w(3), w(4), w(6), w(7), w(8) >= 10000});
    }
    return rooms;
}

// A room's box: a side point outside it is outside the room (the triangle
// test meets the edge V1-V2 within its ends and keeps the point between that
// meeting and V3). A rectangle drawn backwards holds none.
std::vector<BoxGrid::Box> Boxes(const std::vector<SideRoom>& rooms) {
    // One box for each room, empty ones included, because the grid answers with positions that
    // Sides uses as indexes into rooms_.
    std::vector<BoxGrid::Box> boxes;
    boxes.reserve(rooms.size());
    for (const SideRoom& r : rooms)
        boxes.push_back(r.triangle ? BoxGrid::Box{std::min({r.x1, r.x2, r.x3}), std::min({r.y1, r.y2, r.y3}),
                                                  std::max({r.x1, r.x2, r.x3}), std::max({r.y1, r.y2, r.y3})}
                                   : BoxGrid::Box{r.x1, r.y1, r.x2, r.y2});
    return boxes;
}

}  // namespace

// grid_ is built from rooms_, so rooms_ must stay declared before it in the class: members are
// initialised in declaration order.
FloorRoomSides::FloorRoomSides(int floor) : rooms_(SideRooms(floor)), grid_(Boxes(rooms_)) {}

SegmentSideTypes FloorRoomSides::Sides(float x1, float y1, float x2, float y2) const {
    SegmentSideTypes sides;
    const std::array<SidePoint, 2> p = SidePoints(x1, y1, x2, y2);
    // The rooms whose boxes meet the box of both points, in their order: the
    // others hold neither and change nothing in the walk below.
    thread_local std::vector<int> near;
    // Meeting this box does not mean holding a point: for points (170,190) and (230,110), a room
    // over 170-180 by 110-120 meets it but holds neither. The exact tests below therefore still
    // decide.
    grid_.Meeting({std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                   std::max(p[0].y, p[1].y)},
                  near);
    for (int i : near) {
        ++FinishesRowsTried;
        const SideRoom& r = rooms_[size_t(i)];
        bool in[2];
        if (r.triangle) {
            for (int k = 0; k < 2; ++k)
                in[k] = PointInTriangle(p[k].x, p[k].y, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3) == 1;
        } else {
            for (int k = 0; k < 2; ++k) in[k] = r.x1 <= p[k].x && p[k].x <= r.x2 && r.y1 <= p[k].y && p[k].y <= r.y2;
        }
        // Overriding and the early stop both depend on the rooms coming in table order, which
        // Meeting keeps.
        if (in[0]) sides.side1 = r.type;
        if (in[1]) sides.side2 = r.type;
        if (sides.side1 != 0 && sides.side2 != 0) break;
    }
    return sides;
}

}  // namespace structure
