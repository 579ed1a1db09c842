// The occluding quadrilaterals of an interior face.
#include "design/interior_elevation/face_polys.h"

#include <gtest/gtest.h>

namespace design::interior_elevation {
namespace {

namespace hl = shared::hidden_line;

// The corners run along the bottom and back along the top, so the four go round the wall without
// crossing.
int AddWall(hl::Scene& s, int16_t x1, int16_t d1, int16_t x2, int16_t d2) {
    return PolyAdd(s, {x1, d1, 100}, {x2, d2, 100}, {x2, d2, 4230}, {x1, d1, 4230});
}

TEST(TenkPolyAdd, FullTableAndNarrowPolygonsAreDropped) {
    hl::Scene s(InteriorPolicy());
    EXPECT_EQ(AddWall(s, 0, 10, 19, 10), 0);  // narrower than 20
    EXPECT_EQ(AddWall(s, 19, 10, 0, 10), 0);
    // A width of exactly 20 is still accepted. The result is the polygon's number, counted from 1,
    // which leaves 0 to mean dropped.
    for (int i = 1; i <= 400; ++i) ASSERT_EQ(AddWall(s, 0, 10, 20, 10), i);
    EXPECT_EQ(AddWall(s, 0, 10, 500, 10), 0);  // the 401st
    // The dropped 401st must not advance the next free row.
    EXPECT_EQ(s.polyNext, 401);
    EXPECT_EQ(s.polys[400].number, 400);
    EXPECT_EQ(s.polys[400].count, 4);
}

TEST(TenkPolyAdd, NearestDepthAndCornerOrder) {
    hl::Scene s(InteriorPolicy());
    const int p = PolyAdd(s, {100, 900, 10}, {600, 700, 20}, {600, 700, 4230}, {100, 900, 4230});
    ASSERT_EQ(p, 1);
    EXPECT_EQ(s.polys[p].nearest, 700);
    // Corners are stored from index 1 in the order passed, so v[2] is the second argument.
    EXPECT_EQ(s.polys[p].v[2], (std::array<int16_t, 3>{600, 700, 20}));
    EXPECT_EQ(s.polys[p].v[4], (std::array<int16_t, 3>{100, 900, 4230}));
    // Only 9 high yet accepted: the limit of 20 concerns the extent along x, here 100.
    EXPECT_EQ(PolyAdd(s, {0, 500, 0}, {100, 500, 0}, {100, 500, 9}, {0, 500, 9}), 2);
    EXPECT_EQ(s.polys[2].nearest, 500);
}

}  // namespace
}  // namespace design::interior_elevation
