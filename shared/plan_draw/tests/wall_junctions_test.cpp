// Wall ends inside the house, behind an outer wall's face, as the outside
// views judge them.
#include "shared/plan_draw/wall_junctions.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Elem = std::array<int, 5>;  // x1 y1 x2 y2 code

// A box room (0, 0)-(960, 960) and, east of it, outside; the elements given.
bool Inside(const std::vector<Elem>& elems, int e, int end, const std::array<int, 4>& room2 = {0, 0, -1, -1}) {
    std::vector<int> near;
    for (int i = 1; i <= int(elems.size()); ++i) near.push_back(i);
    const auto field = [&](int k, int i) { return elems[size_t(i - 1)][size_t(k - 1)]; };
    const auto indoor = [&](double x, double y) {
        const bool a = 0 <= x && x <= 960 && 0 <= y && y <= 960;
        const bool b = room2[0] <= x && x <= room2[2] && room2[1] <= y && y <= room2[3];
        return a || b;
    };
    const Elem& E = elems[size_t(e - 1)];
    return end == 1 ? shared::EndInsideOuterWall(E[0], E[1], E[2], E[3], near, field, indoor)
                    : shared::EndInsideOuterWall(E[2], E[3], E[0], E[1], near, field, indoor);
}

TEST(WallJunctions, EndsMeetingAnOuterWallFromInside) {
    // The room's east wall x 960 split at y 480, a partition from it west
    // to x 480 (a room north of it, nothing south: a stair well).
    const std::vector<Elem> split = {{960, 0, 960, 480, 1}, {960, 480, 960, 960, 1}, {960, 480, 480, 480, 1}};
    EXPECT_TRUE(Inside(split, 3, 1)) << "the partition's end on the outer wall";
    EXPECT_FALSE(Inside(split, 3, 2)) << "its free end";
    EXPECT_TRUE(Inside(split, 1, 2)) << "the outer wall's piece where the partition meets it";
    EXPECT_TRUE(Inside(split, 2, 1)) << "the other piece";
    EXPECT_FALSE(Inside(split, 1, 1)) << "the piece's far end";
    // The same with the wall drawn on through, and a door on the partition.
    const std::vector<Elem> through = {{960, 0, 960, 960, 1}, {960, 480, 720, 480, 4}, {720, 480, 480, 480, 1}};
    EXPECT_TRUE(Inside(through, 2, 1)) << "the door's end on the outer wall";
    // A wall standing outside against the outer wall (a garden wall going
    // east): the room lies on the far side, and the junction shows.
    const std::vector<Elem> outside = {{960, 0, 960, 480, 1}, {960, 480, 960, 960, 1}, {960, 480, 1440, 480, 1}};
    EXPECT_FALSE(Inside(outside, 3, 1));
    EXPECT_FALSE(Inside(outside, 1, 2));
    // A wing east of the room, (960, 480)-(1440, 960): its north wall meets
    // the main wall, which runs on through; the wing's corner shows.
    EXPECT_FALSE(Inside(outside, 3, 1, {960, 480, 1440, 960}));
    // A corner: the wall does not run on through the end.
    const std::vector<Elem> corner = {{960, 0, 960, 960, 1}, {960, 960, 0, 960, 1}};
    EXPECT_FALSE(Inside(corner, 1, 2));
    EXPECT_FALSE(Inside(corner, 2, 1));
    // A wall across the room's box from corner to corner, split at its
    // middle, a partition meeting it: the room lies on both sides of its
    // line, so it is no outer wall and the junction stays.
    const std::vector<Elem> oblique = {{0, 0, 480, 480, 1}, {480, 480, 960, 960, 1}, {480, 480, 480, 960, 1}};
    EXPECT_FALSE(Inside(oblique, 3, 1));
}

}  // namespace
