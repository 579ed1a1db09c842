// Bay windows of the plan detail: chains grown from waist walls, their ends,
// stubs and mitres, and the fittings of their openings.
#include "design/detail/generator/hs_bay.h"

#include "base/numbers.h"
#include "design/detail/generator/tests/hs_plan_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace design::plan_detail::testing {
namespace {

struct Line {
    int floor, x1, y1, x2, y2, kind;
    bool operator==(const Line&) const = default;
};

using Elems = std::vector<std::array<int16_t, 8>>;
std::array<int16_t, 8> E(int x1, int y1, int x2, int y2, int kind, int f6 = 0) {
    return {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2),
            static_cast<int16_t>(kind), static_cast<int16_t>(f6), 0, 0};
}

struct Bay : ::testing::Test {
    std::vector<Line> lines;
    HsStoreFn store = [this](int f, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int kind) {
        lines.push_back({f, x1, y1, x2, y2, kind});
    };
    BayUnits u = MakeBayUnits(1820, 105);
    float D = 96.0f / 1820.0f;
    size_t count(int kind) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.kind == kind; }));
    }
    // A bay on the wall line y = 0: waist wall, side wall, sliding window
    // with field 6 `f6`, side wall, waist wall.
    static Elems UBay(int f6 = 5) {
        return {E(0, 0, -480, 0, 318), E(0, 0, 0, -480, 301), E(0, -480, 1920, -480, 302, f6),
                E(1920, -480, 1920, 0, 301), E(1920, 0, 2400, 0, 318)};
    }
};

// The entries that the chains grown from the waist walls collect: the
// members of a drawn bay, never a sash alone on a wall or on side walls with
// no waist wall, nor what a waist wall with no member touches.
TEST_F(Bay, ChainMembersAreTheEntriesOfDrawnBays) {
    Elems e = UBay();
    e.push_back(E(4000, 0, 4960, 0, 302, 2101));     // a sash alone
    e.push_back(E(6000, 0, 6000, -480, 301));        // side wall, no waist wall
    e.push_back(E(6000, -480, 6960, -480, 302));     // and its sash
    e.push_back(E(8000, 0, 8960, 0, 318));           // a waist wall alone
    e.push_back(E(9000, 0, 9960, 0, 306));           // a pane beside it, not touching
    const std::vector<bool> want{true, true, true, true, true, false, false, false, false, false};
    EXPECT_EQ(BayChainMembers(e), want);
    EXPECT_EQ(e[2][4], 302);  // the floor's entries are left as they were
}

// A bay fitting no chain collects loses its bay-window mark in the
// generator's copy of the plan; the members of a bay, bay walls and columns
// keep it.
TEST_F(Bay, LoneBayFittingsLoseTheirMark) {
    PlanBuilder b(2);
    const std::vector<std::pair<int, std::array<int16_t, 8>>> put{
        {1, E(0, 0, -480, 0, 318)}, {1, E(0, 0, 0, -480, 301)}, {1, E(0, -480, 1920, -480, 302, 5)},
        {1, E(1920, -480, 1920, 0, 301)}, {1, E(1920, 0, 2400, 0, 318)},
        {1, E(4000, 0, 4960, 0, 302, 2101)}, {1, E(5000, 0, 5480, 0, 304, 10000)}, {1, E(5000, 500, 5000, 980, 311)},
        {1, E(6000, 0, 6000, -480, 301)}, {1, E(6000, 0, 0, 0, 303)}, {1, E(7000, 0, 7960, 0, 2, 2002)},
        {2, E(0, 0, 960, 0, 306)}};
    for (const auto& [f, v] : put) b.elem(f, v[0], v[1], v[2], v[3], v[4], v[5]);
    HsPlan& plan = b.p;
    SettleLoneBayFittings(plan);
    std::vector<int> codes;
    for (int f = 1; f <= 2; ++f)
        for (int i = 1; i < plan.elemCount(f); ++i) codes.push_back(plan.e(5, f, i));
    EXPECT_EQ(codes, (std::vector<int>{318, 301, 302, 301, 318, 2, 4, 11, 301, 303, 2, 6}));
}

TEST_F(Bay, AWaistWallAloneDrawsNothing) {
    Elems e{E(0, 0, 960, 0, 318), E(1, 0, 1, -480, 301)};  // the wall misses the end by one unit
    BayFloor(e, 1, u, store);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(e[0][4], 0);
    EXPECT_EQ(e[1][4], 301);
}

TEST_F(Bay, TwoWaistWallsMakeOneChainWithStubs) {
    Elems e = UBay(1);
    BayChain c = GrowBayChain(e, 0);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ((std::array<int, 5>{c[0].kind, c[1].kind, c[2].kind, c[3].kind, c[4].kind}),
              (std::array<int, 5>{318, 301, 302, 301, 318}));
    EXPECT_EQ((std::array<int, 4>{c[0].x1, c[0].y1, c[0].x2, c[0].y2}), (std::array<int, 4>{-480, 0, 0, 0}));
    for (const auto& x : e) EXPECT_EQ(x[4], 0);
    DrawBayChain(c, 1, u, store);
    for (size_t i : {size_t{0}, size_t{4}}) {
        EXPECT_EQ(c[i].kind, 301);
        EXPECT_NEAR(std::hypot(c[i].x2 - c[i].x1, c[i].y2 - c[i].y1), 10 * 35 * D, 1.5) << i;
    }
    // Markers 4, mitres at the two front corners 4, bands 10, cross lines 2,
    // the window: sashes 18, meeting line 1.
    EXPECT_EQ(lines.size(), 4u + 4u + 10u + 2u + 19u);
    // The end markers come first: 45 and 37 mm past the last entry's start.
    EXPECT_EQ(lines[0].kind, 1);
    EXPECT_NEAR(std::abs(lines[0].y1 - lines[1].y1) + std::abs(lines[0].x1 - lines[1].x1), 10 * 8 * D, 1.5);
}

TEST_F(Bay, TwoWaistWallsAcrossTheOpeningCloseTheBay) {
    // The waist walls along the main wall with the outside on their left,
    // as the generator hands them over; sides, a sliding window and a fixed
    // window out in front.
    Elems e{E(960, 0, 1920, 0, 318),        E(1920, 0, 2880, 0, 318),       E(960, 0, 960, -480, 301),
            E(960, -480, 2400, -480, 302, 5), E(2400, -480, 2880, -480, 306), E(2880, -480, 2880, 0, 301)};
    BayChain c = GrowBayChain(e, 0);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[5].kind, 318);
    DrawBayChain(c, 1, u, store);
    // The stubs stand at the two joints, pulled 70 mm inwards and shifted
    // hw - 35 mm towards the bay.
    const int in = base::CInt(10 * 70 * D), out = base::CInt(10 * 17.5f * D);
    EXPECT_NEAR(c[0].x1, 960 + in, 1);
    EXPECT_NEAR(c[5].x1, 2880 - in, 1);
    EXPECT_NEAR(c[0].y1, -out - base::CInt(10 * 35 * D), 1);  // 35 mm out into the bay
    for (const Line& l : lines)
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            EXPECT_TRUE(x > 900 - 500 && x < 2950 + 500) << x;  // the shutter box reaches half a module past
            EXPECT_TRUE(y > -700 && y < 60) << y;
        }
    EXPECT_EQ(count(2), 2u);
}

TEST_F(Bay, AReflexCornerCutsBothEntriesBack) {
    // A notch in the front: down, then right, turns the band by 3 pi / 2.
    Elems e{E(960, 0, 1920, 0, 318),         E(960, 0, 960, -480, 301),       E(960, -480, 1440, -480, 306),
            E(1440, -480, 1440, -240, 301),  E(1440, -240, 1920, -240, 306),  E(1920, -240, 1920, 0, 301)};
    BayChain c = GrowBayChain(e, 0);
    ASSERT_EQ(c.size(), 7u);
    DrawBayChain(c, 1, u, store);
    // t = 70 tan(pi / 4) = 70 mm back along each entry from the common corner.
    EXPECT_EQ(c[3].x2, c[4].x1 - base::CInt(10 * 70 * D));
    EXPECT_EQ(c[4].y1, c[3].y2 + base::CInt(10 * 70 * D));
    const auto has = [&](int x1, int y1, int x2, int y2) {
        return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
            return l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2;
        });
    };
    EXPECT_TRUE(has(c[3].x2, c[4].y1, c[3].x2, c[3].y2));  // from the corner to the new end
    EXPECT_TRUE(has(c[3].x2, c[4].y1, c[4].x1, c[4].y1));  // from the corner to the new start
}

TEST_F(Bay, WallsDrawTheBandOthersAlsoCrossLines) {
    Elems walls{E(0, 0, -480, 0, 318), E(0, 0, 0, -480, 301), E(0, -480, 1920, -480, 301),
                E(1920, -480, 1920, 0, 301), E(1920, 0, 2400, 0, 318)};
    BayFloor(walls, 1, u, store);
    EXPECT_EQ(lines.size(), 4u + 4u + 10u);
    lines.clear();
    Elems fixed = walls;
    fixed = {E(0, 0, -480, 0, 318), E(0, 0, 0, -480, 301), E(0, -480, 1920, -480, 306), E(1920, -480, 1920, 0, 301),
             E(1920, 0, 2400, 0, 318)};
    BayFloor(fixed, 1, u, store);
    EXPECT_EQ(lines.size(), 4u + 4u + 10u + 2u + 9u);
}

TEST_F(Bay, SlidingWindowsDrawTheirShutterBoxWhateverCameBefore) {
    // A door examined before the window leaves a negative hand behind it.
    Elems e{E(0, 0, -480, 0, 318), E(0, 0, 0, -480, 304, 1000), E(0, -480, 1920, -480, 302, 5),
            E(1920, -480, 1920, 0, 301), E(1920, 0, 2400, 0, 318)};
    BayFloor(e, 1, u, store);
    EXPECT_EQ(count(2), 2u);  // the shutter box's two dotted lines
}

TEST_F(Bay, FoldsAndNearFoldsStayBounded) {
    for (int back : {0, 1, 3}) {
        lines.clear();
        Elems e{E(0, 0, -480, 0, 318), E(0, 0, 0, -480, 301), E(0, -480, back, 0, 301), E(back, 0, 480, 0, 318),
                E(5, 5, 5, 5, 301)};
        ASSERT_NO_THROW(BayFloor(e, 1, u, store)) << back;
        ASSERT_FALSE(lines.empty());
        for (const Line& l : lines)
            for (int v : {l.x1, l.y1, l.x2, l.y2}) EXPECT_LT(std::abs(v), 1200) << back;
    }
}

TEST_F(Bay, AZeroLengthEntryDrawsNothing) {
    Elems with = UBay(1);
    with.insert(with.begin() + 2, E(0, -480, 0, -480, 301));
    Elems without = UBay(1);
    BayFloor(with, 1, u, store);
    const auto a = lines;
    lines.clear();
    BayFloor(without, 1, u, store);
    // Only the mitre beside it is lost.
    EXPECT_EQ(a.size() + 2, lines.size());
}

TEST_F(Bay, FloorsAboveTheCountAreNotDetailed) {
    HsBayTable t;
    t[0] = UBay(1);
    t[1] = UBay(1);
    HsBayDetailAll(t, 1, 1820, 105, store);
    ASSERT_FALSE(lines.empty());
    for (const Line& l : lines) EXPECT_EQ(l.floor, 1);
    EXPECT_EQ(t[1][0][4], 318);
}

// ---- Fittings -------------------------------------------------------------------------------

struct BayFit : Bay {
    // A frame along x from the origin, L mm long (or pointing left).
    void fit(int kind, int f6, int hand, float Lmm = 1600, bool left = false) {
        const float L = 10 * Lmm * D;
        BayFitting(left ? L : 0, 0, left ? 0 : L, 0, kind, f6, hand, 1, u, store);
    }
};

TEST_F(BayFit, SlidingWindowPanelsAndAccessories) {
    fit(2, 1, 1);
    EXPECT_EQ(lines.size(), 19u);
    lines.clear();
    fit(2, 3001, 1);
    EXPECT_EQ(lines.size(), 27u + 2u);
    lines.clear();
    fit(2, 4001, 1);
    EXPECT_EQ(lines.size(), 36u + 3u);
    // Grille: squares 45 mm + 3.6 units outside the frame.
    lines.clear();
    fit(2, 4, 1);
    ASSERT_GT(lines.size(), 19u);
    EXPECT_EQ((lines.size() - 19) % 4, 0u);
    EXPECT_EQ(lines[19].y1, base::CInt(-10 * (45 * D + 3.6f)));
    EXPECT_EQ(lines[19].x1, base::CInt(-16.0f));
    EXPECT_EQ(lines[23].x1, lines[19].x1 + 50);
    // Shutter box beyond the end (5) and the start (6): half a module past the frame.
    const float L = 10 * 1600 * D;
    lines.clear();
    fit(2, 5, 1);
    ASSERT_EQ(lines.size(), 19u + 18u);
    int maxX = 0;
    for (size_t i = 19; i < lines.size(); ++i) maxX = std::max({maxX, lines[i].x1, lines[i].x2});
    EXPECT_EQ(maxX, base::CInt(L + 480));
    lines.clear();
    fit(2, 6, 1);
    int minX = 0;
    for (size_t i = 19; i < lines.size(); ++i) minX = std::min({minX, lines[i].x1, lines[i].x2});
    EXPECT_EQ(minX, -480);
}

TEST_F(BayFit, HingedDoorsLeavesAndArcs) {
    fit(4, 20000, 1);
    size_t arcs = 0;
    for (const Line& l : lines) arcs += l.kind >= 1005;
    EXPECT_EQ(arcs, 2u);
    EXPECT_EQ(lines.size(), 4u + 1u + 2u + 2u);
    lines.clear();
    fit(4, 0, 1, 1600, true);  // pointing left
    const Line& arc = lines.back();
    EXPECT_EQ(arc.y2, 3142);
    EXPECT_EQ(arc.kind, 1005 + 4710);
    EXPECT_EQ(arc.x2, base::CInt(10 * 1600 * D));
}

TEST_F(BayFit, SingleSlidingVariantsFixedWindowAndFold) {
    fit(5, 0, 1);
    EXPECT_EQ(lines.size(), 29u);
    lines.clear();
    fit(5, 0, -1);
    EXPECT_EQ(lines.size(), 24u);
    // The second variant's sash is centred on b = 0.
    EXPECT_EQ(lines[4].y1, base::CInt(-10 * 10 * D));
    lines.clear();
    fit(6, 0, 1);
    EXPECT_EQ(lines.size(), 9u);
    lines.clear();
    fit(11, 10000, 1);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[18].x1, base::CInt(10 * 800 * D));
    lines.clear();
    fit(11, 0, 1);
    EXPECT_EQ(lines[18].x1, 0);
}

}  // namespace
}  // namespace design::plan_detail::testing
