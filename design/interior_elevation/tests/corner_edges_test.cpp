// Corner edges drawn once per position.
#include "design/interior_elevation/corner_edges.h"

#include <gtest/gtest.h>

namespace design::interior_elevation {
namespace {

TEST(TenkCornerEdges, OncePerPositionFromTheNearestDepth) {
    CornerList a;
    EXPECT_TRUE(a.Take(3000, 5000));
    EXPECT_FALSE(a.Take(3000, 5200));  // farther: hidden behind the first
    EXPECT_FALSE(a.Take(3000, 5000));
    EXPECT_TRUE(a.Take(3001, 5000));   // no tolerance on x
    CornerList b;
    EXPECT_TRUE(b.Take(3000, 5200));
    EXPECT_TRUE(b.Take(3000, 5000));   // nearer: drawn and registered too
    EXPECT_EQ(b.count(), 2);
}

TEST(TenkCornerEdges, FullListStillDraws) {
    CornerList c;
    for (int i = 0; i < 120; ++i) EXPECT_TRUE(c.Take(static_cast<int16_t>(i * 10), 100));
    EXPECT_EQ(c.count(), CornerList::kRows);
    EXPECT_TRUE(c.Take(1190, 200));  // not registered, so drawn again
}

}  // namespace
}  // namespace design::interior_elevation
