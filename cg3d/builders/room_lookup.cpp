/*
 * Answers which kind of room lies at a plan point. RoomAt filters a table row and converts its
 * corners, and Holds tests the point against the rectangle or triangle they form. Within a lookup
 * scope HYchk goes through a per-floor grid kept in RoomIndexes, built at the first question and
 * reused after that; otherwise it scans the table. Both ways share the same two tests and take the
 * first room in table order.
 */
#include "cg3d/builders/room_lookup.h"

#include "base/numbers.h"
#include "shared/geometry/box_grid.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>
#include <cstdlib>

namespace cg3d {

// Upright and level directions are settled first, which keeps the division clear of zero. The
// arctangent only covers -90 to 90, so leftward vectors gain 180 and downward ones to the right
// 360: (-1, 1) gives -45 + 180 = 135, and (1, -1) gives 315.
int16_t HYchkS(float xG0, float yG0, float XG1, float YG1) {
    if (xG0 == XG1) return yG0 < YG1 ? 90 : 270;
    if (yG0 == YG1) return xG0 < XG1 ? 0 : 180;
    const float t = (YG1 - yG0) / (XG1 - xG0);
    int a = base::CInt(std::atan(double(t)) / double(3.14159f) * 180.0);
    if (xG0 > XG1) a += 180;
    else if (YG1 < yG0) a += 360;
    return static_cast<int16_t>(a);
}

namespace {

bool InsideTriangle(float x, float y, const float (&vx)[3], const float (&vy)[3]) {
    const float minX = std::min({vx[0], vx[1], vx[2]}), maxX = std::max({vx[0], vx[1], vx[2]});
    const float minY = std::min({vy[0], vy[1], vy[2]}), maxY = std::max({vy[0], vy[1], vy[2]});
    if (!(minX < x && x < maxX && minY < y && y < maxY)) return false;
    int a[3];
    for (int i = 0; i < 3; ++i) a[i] = HYchkS(x, y, vx[i], vy[i]);
    const auto sweep = [](int from, int to) { return to - from + (from > to ? 360 : 0); };
    const int d1 = sweep(a[0], a[1]), d2 = sweep(a[1], a[2]), d3 = sweep(a[2], a[0]);
    // Seen from inside, the corners turn the same way round by less than 180 each, or by more than
    // 180 each when listed the other way. Directions 90, 210, 330 sweep 120 three times; reversed,
    // 240 three times. A sweep of exactly 180, as on an edge, counts as outside.
    return (d1 < 180 && d2 < 180 && d3 < 180) || (d1 > 180 && d2 > 180 && d3 > 180);
}

}  // namespace

namespace {

// Room i of the floor when it may hold a point (its kind taken), with its
// corners; false for kinds the lookup passes over.
struct RoomCorners {
    int16_t kind;
    bool triangle;
    float vx[3], vy[3];
};
bool RoomAt(const CgModel& m, int floor, int i, RoomCorners& r) {
    const int kind = m.RoomTable(5, floor, i);
    // Kinds 1 to 99 except 6, 18 and 19 get through, which leaves 0 free to mean that no room was
    // found.
    if (kind == 0 || kind == 6 || kind == 19 || kind == 18 || std::abs(kind) >= 100 || kind <= 0) return false;
    r.kind = static_cast<int16_t>(kind);
    r.vx[0] = m.RoomTable(1, floor, i) / 10.0f, r.vx[1] = m.RoomTable(3, floor, i) / 10.0f;
    r.vx[2] = m.RoomTable(6, floor, i) / 10.0f;
    r.vy[0] = -m.RoomTable(2, floor, i) / 10.0f, r.vy[1] = -m.RoomTable(4, floor, i) / 10.0f;
    r.vy[2] = -m.RoomTable(7, floor, i) / 10.0f;
    r.triangle = m.RoomTable(8, floor, i) >= 10000;
    return true;
}

bool Holds(const RoomCorners& r, float xc1, float yc1) {
    // The two corners may be stored in any order. The comparisons are strict, so a point on the
    // line between two rooms belongs to neither.
    if (!r.triangle)
        return std::min(r.vx[0], r.vx[1]) < xc1 && xc1 < std::max(r.vx[0], r.vx[1]) &&
               std::min(r.vy[0], r.vy[1]) < yc1 && yc1 < std::max(r.vy[0], r.vy[1]);
    return InsideTriangle(xc1, yc1, r.vx, r.vy);
}

// The rooms of each floor that may hold a point, gridded by extent, made
// once in a lookup scope.
struct RoomIndex {
    uint64_t epoch = 0;
    const CgModel* model = nullptr;
    int count = 0;
    std::vector<RoomCorners> rooms;
    shared::geometry::BoxGrid grid;
    std::vector<int> near;  // the rooms at the point asked last
};
std::array<RoomIndex, MaxFloors + 1> RoomIndexes;

RoomIndex& RoomIndexOf(const CgModel& m, int floor, int n) {
    RoomIndex& x = RoomIndexes[size_t(floor)];
    // Only the scope, the model's address and the row count are compared, so rooms must not be
    // edited in place while a scope is open.
    if (x.epoch == LookupEpoch() && x.model == &m && x.count == n) return x;
    x.epoch = LookupEpoch();
    x.model = &m;
    x.count = n;
    x.rooms.clear();
    std::vector<shared::geometry::BoxGrid::Box> boxes;
    for (int i = 1; i <= n - 1; ++i) {
        RoomCorners r{};
        if (!RoomAt(m, floor, i, r)) continue;
        // A rectangle's third corner is not part of its shape and must not widen the extent.
        const int k = r.triangle ? 3 : 2;
        const float x0 = *std::min_element(r.vx, r.vx + k), x1 = *std::max_element(r.vx, r.vx + k);
        const float y0 = *std::min_element(r.vy, r.vy + k), y1 = *std::max_element(r.vy, r.vy + k);
        // The id is the position the room takes in the push below, so the two pushes must stay in
        // this order.
        boxes.push_back({x0, y0, x1, y1, int(x.rooms.size())});
        x.rooms.push_back(r);
    }
    x.grid = shared::geometry::BoxGrid::Over(boxes);
    return x;
}

}  // namespace

int16_t HYchk(const CgModel& m, float xc1, float yc1) {
    const int floor = BuildFloor;
    const int n = m.roomNext[size_t(floor)];
    if (LookupEpoch() != 0 && floor >= 1 && floor <= MaxFloors) {
        // The first room in table order that holds the point, among those
        // whose extent holds it (listed in that order).
        RoomIndex& x = RoomIndexOf(m, floor, n);
        x.grid.Holding(xc1, yc1, x.near);
        for (int id : x.near)
            if (Holds(x.rooms[size_t(id)], xc1, yc1)) return x.rooms[size_t(id)].kind;
        return 0;
    }
    for (int i = 1; i <= n - 1; ++i) {
        RoomCorners r{};
        if (RoomAt(m, floor, i, r) && Holds(r, xc1, yc1)) return r.kind;
    }
    return 0;
}

}  // namespace cg3d
