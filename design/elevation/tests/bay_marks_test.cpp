#include "design/elevation/elevation_work.h"

#include <gtest/gtest.h>

namespace {

using namespace design::elevation;
using E10 = std::array<int16_t, 10>;

PlanCopy Floor(const std::vector<E10>& elems) {
    PlanCopy p;
    p.floors = 1;
    p.module = 1820;
    p.foundation = 500;
    p.eaves = {0, 3000, 0, 0, 0, 0};
    p.elements[1].assign(1, {});
    for (const auto& e : elems) p.elements[1].push_back(e);
    p.rooms[1].assign(1, {});
    return p;
}

bool Drawn(const PlanCopy& p, int16_t h1, int16_t h2) {
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    FaceContext ctx;
    FaceWallScan(s, ctx, p);
    for (int i = 1; i < s.lineNext; ++i) {
        const hl::Line& L = s.lines[i];
        if (L.kind == 10 && L.h1 == h1 && L.h2 == h2 && L.z1 == L.z2) return true;
    }
    return false;
}

TEST(ElevationBay, HeightsBorrowedAlongTheChain) {
    // C: a bay sash with heights; B and A: bay wall parts without, A at B's
    // second point, B at C's second point (kind 1, hundreds digit 3).
    const E10 C{0, 1000, 1000, 1500, 1000, 302, 0, 1100, 2000, 0};
    const E10 B{0, 1500, 1000, 2000, 1000, 301, 0, 0, 0, 0};
    const E10 A{0, 2000, 1000, 2500, 1000, 301, 0, 0, 0, 0};
    EXPECT_TRUE(Drawn(Floor({A, B, C}), 2000, 2500));
    EXPECT_FALSE(Drawn(Floor({A, C, B}), 2000, 2500));
    EXPECT_FALSE(Drawn(Floor({B, A, C}), 2000, 2500));
    // The sash is drawn with its own heights: the box and its panes.
    EXPECT_TRUE(Drawn(Floor({C}), 1000, 1500));
    EXPECT_TRUE(Drawn(Floor({C}), 1020, 1480));
    // A part touching nothing with heights is not drawn.
    EXPECT_FALSE(Drawn(Floor({A}), 2000, 2500));
    // Touching only the bay's waist wall (kind 18) with heights.
    const E10 W{0, 1500, 1000, 2000, 1000, 318, 0, 900, 2000, 0};
    EXPECT_TRUE(Drawn(Floor({A, W}), 2000, 2500));
}

TEST(ElevationMarks, RidgeEndAndHipEndMarks) {
    hl::Policy pol = ElevationPolicy();
    hl::Scene s(pol);
    s.AppendLine({1000, 500, 4000, 1010, 900, 4000, 2});  // runs in depth: the end mark
    s.AppendLine({1000, 500, 4000, 2000, 500, 4000, 2});  // across: two drops
    s.AppendLine({1000, 500, 4000, 1000, 500, 5000, 3});  // vertical hip end
    s.AppendLine({1000, 500, 4000, 1000, 900, 4000, 3});  // a point on the face
    const int first = s.lineNext;
    for (int i = 1; i < first; ++i) LineMarks(s, i);
    ASSERT_EQ(s.lineNext - first, 3 + 2 + 2);
    auto L = [&](int k) {
        const hl::Line& l = s.lines[first + k];
        return std::array<int16_t, 7>{l.h1, l.d1, l.z1, l.h2, l.d2, l.z2, l.kind};
    };
    EXPECT_EQ(L(0), (std::array<int16_t, 7>{960, 500, 4115, 980, 500, 4000, 1}));
    EXPECT_EQ(L(1), (std::array<int16_t, 7>{980, 500, 4000, 1020, 500, 4000, 1}));
    EXPECT_EQ(L(2), (std::array<int16_t, 7>{1040, 500, 4115, 1020, 500, 4000, 1}));
    EXPECT_EQ(L(3), (std::array<int16_t, 7>{1000, 500, 4000, 1000, 500, 4100, 1}));
    EXPECT_EQ(L(4), (std::array<int16_t, 7>{2000, 500, 4000, 2000, 500, 4100, 1}));
    EXPECT_EQ(L(5), (std::array<int16_t, 7>{1000, 500, 4115, 1000, 500, 4000, 1}));
    EXPECT_EQ(L(6), (std::array<int16_t, 7>{1000, 500, 5115, 1000, 500, 5000, 1}));
}

}  // namespace
