// Openings on an interior face: head and sill, sliding panels.
#include "design/interior_elevation/openings.h"

#include <gtest/gtest.h>

namespace design::interior_elevation {
namespace {

TEST(TenkOpenings, HeadAndSill) {
    const OpeningZ z = OpenBoxZ(1800, 2000, 1820);
    EXPECT_EQ(z.headZ, 3175);  // 4230 - rounded(1054.95)
    EXPECT_EQ(z.sillZ, 4124);  // + rounded(949.45)
    const OpeningZ n = OpenBoxZ(-1800, -2000, 1820);  // signs are ignored
    EXPECT_EQ(n.headZ, 3175);
    EXPECT_EQ(n.sillZ, 4124);
}

TEST(TenkOpenings, SlidePanelCountsAndMiddle) {
    struct Case {
        int field6;
        size_t segments;
    } cases[] = {{0, 16}, {2000, 16}, {3000, 20}, {4000, 27}, {5000, 16}, {13000, 20}};
    for (const auto& c : cases) EXPECT_EQ(SlidePanel(0, 100, 2301, 1000, c.field6).size(), c.segments) << c.field6;
    const auto two = SlidePanel(0, 100, 2301, 1000, 0);
    EXPECT_EQ(two[0], (PanelSeg{0, 100, 2301, 100}));        // the box's top first
    EXPECT_EQ(two[3], (PanelSeg{0, 100, 0, 1000}));          // its left side, smaller z first
    EXPECT_EQ(two[7], (PanelSeg{1150, 100, 1150, 1000}));    // c = 1150.5 -> 1150
    EXPECT_EQ(two[8], (PanelSeg{1170, 120, 1170, 965}));
    EXPECT_EQ(two[10], (PanelSeg{1170, 120, 2281, 120}));    // ends ordered
}

TEST(TenkOpenings, SlidingDoorRowOverTheHeadAt2182) {
    const OpeningZ z{3000, 4200};
    struct Case {
        int field7;
        size_t segments;
    } cases[] = {{2181, 4 + 16}, {2182, 4 + 32}, {-2182, 4 + 32}, {2183, 4 + 16}};
    for (const auto& c : cases) EXPECT_EQ(SlidingDoor(1000, 2800, z, 28, 0, c.field7).size(), c.segments) << c.field7;
    const auto d = SlidingDoor(1000, 2800, z, 28, 0, 2182);
    EXPECT_EQ(d[4], (PanelSeg{1028, 3020, 2772, 3020}));   // upper row's top
    EXPECT_EQ(d[20], (PanelSeg{1028, 3220, 2772, 3220}));  // lower row's top
}

}  // namespace
}  // namespace design::interior_elevation
