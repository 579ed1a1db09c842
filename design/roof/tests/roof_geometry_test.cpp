// The geometry and store rules of roof plan input: numbers, snap points,
// eaves ranges with their guides, the roof-face builder and the tile lines.
#include "design/roof/roof_geometry.h"

#include "design/project/design_model.h"
#include "design/roof/roof_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace design {
namespace {

using Pts = std::vector<RoofPoint>;

// Dotted lines of one colour drawn on the recorded canvas, in tenths.
std::vector<std::array<int, 4>> DottedLines(const std::vector<platform::CanvasCall>& calls, int colour) {
    std::vector<std::array<int, 4>> out;
    for (const auto& c : calls) {
        if (c.op != "Line" || c.drawStyle != platform::draw_style::Dot || c.color != platform::QBColor(colour)) continue;
        out.push_back({int(std::lround(c.args[0] * 10)), int(std::lround(c.args[1] * 10)),
                       int(std::lround(c.args[2] * 10)), int(std::lround(c.args[3] * 10))});
    }
    return out;
}

Pts Snaps(int count) {
    Pts all = RoofSnapPoints();
    all.resize(count);
    return all;
}

TEST(RoofNumbers, HeightCodeAndEavesOffset) {
    EXPECT_EQ(RoofHeightCode(3500, 1820), 4304);
    EXPECT_EQ(RoofHeightFromCode(4304, 1820), 3500);
    EXPECT_NEAR(RoofHeightCodeValue(3500, 1820), 4303.846, 0.001);
    struct Case {
        int width, module;
        float offset;
    };
    for (const Case& c : {Case{600, 1820, 320}, Case{0, 1820, 0}, Case{1, 1820, 0}, Case{910, 1820, 480},
                          Case{2000, 1820, 1040}, Case{600, 2000, 280}})
        EXPECT_EQ(EavesOffset(c.width, c.module), c.offset) << c.width << " " << c.module;
}

class RoofWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        YaneWkInit();
        canvas.Scale(-500, -500, 500, 500);
    }
    platform::ScriptedMsgBoxes boxes;
    platform::Canvas canvas{200, 200};
};

TEST_F(RoofWorkTest, SnapPointsAreARingWithoutDuplicates) {
    platform::Canvas::Recorder rec(canvas);
    EXPECT_TRUE(YaneTenAdd({10, 20}, &canvas));
    EXPECT_FALSE(YaneTenAdd({10, 20}, &canvas));
    EXPECT_EQ(RoofWorkCounters(1), 2);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].op, "Circle");
    EXPECT_EQ(rec.calls()[0].drawWidth, 2);
    EXPECT_EQ(rec.calls()[0].color, platform::QBColor(13));
    EXPECT_EQ(canvas.DrawWidth(), 1);
    for (int i = 2; i <= 100; ++i) YaneTenAdd({i, 0}, nullptr);
    EXPECT_EQ(RoofWorkCounters(1), 1);
    YaneTenAdd({5000, 5000}, nullptr);  // the 101st point overwrites slot 1
    EXPECT_EQ(RoofSnapPoints()[0], (RoofPoint{5000, 5000}));
    EXPECT_EQ(RoofWorkCounters(1), 2);
}

TEST_F(RoofWorkTest, EavesRangeRecordSnapPointsAndGuides) {
    platform::Canvas::Recorder rec(canvas);
    EavesRange({1000, 1000}, {3000, 2000}, 320, &canvas);
    ASSERT_EQ(RoofWorkCounters(2), 1);
    EXPECT_EQ((std::array<int, 4>{EavesRangeList(1, 1), EavesRangeList(2, 1), EavesRangeList(3, 1), EavesRangeList(4, 1)}),
              (std::array<int, 4>{680, 680, 3320, 2320}));
    EXPECT_EQ(Snaps(12), (Pts{{680, 680},
                              {3320, 680},
                              {680, 2320},
                              {3320, 2320},
                              {680, 1500},
                              {3320, 1500},
                              {2000, 680},
                              {2000, 2320},
                              {2000, 2000},
                              {2000, 1000},
                              {1500, 1500},
                              {2500, 1500}}));
    EXPECT_EQ(RoofWorkCounters(1), 13);
    const auto guides = DottedLines(rec.calls(), 6);
    ASSERT_EQ(guides.size(), 6u);  // two centre lines, four corner guides
    EXPECT_EQ(guides[2], (std::array<int, 4>{680, 680, 2320, 2320}));
    EXPECT_EQ(guides[3], (std::array<int, 4>{680, 2320, 2320, 680}));
    EXPECT_EQ(guides[4], (std::array<int, 4>{3320, 680, 1680, 2320}));
    EXPECT_EQ(guides[5], (std::array<int, 4>{3320, 2320, 1680, 680}));
}

TEST_F(RoofWorkTest, EavesRangeShapes) {
    // An even square: the four points of the centre lines fall on the centre, registered once.
    EavesRange({0, 0}, {960, 960}, 0, nullptr);
    int centre = 0;
    const Pts registered = Snaps(RoofWorkCounters(1) - 1);
    for (const RoofPoint& p : registered) centre += p == RoofPoint{480, 480};
    EXPECT_EQ(centre, 1);
    // Odd extents round half to even: mx 2, hw 2.
    YaneWkInit();
    EavesRange({0, 0}, {5, 100}, 0, nullptr);
    const Pts s = RoofSnapPoints();
    EXPECT_EQ(s[6], (RoofPoint{2, 0}));
    EXPECT_EQ(s[8], (RoofPoint{2, 2}));
    EXPECT_EQ(s[9], (RoofPoint{2, 98}));
    // The 101st range is drawn and snaps, but is not stored.
    YaneWkInit();
    for (int i = 0; i < 101; ++i) EavesRange({i * 10, 0}, {i * 10 + 5000, 100}, 0, nullptr);
    EXPECT_EQ(RoofWorkCounters(2), 100);
    EXPECT_EQ(EavesRangeList(1, 100), 990);
}

TEST_F(RoofWorkTest, CrossingGuides) {
    struct Case {
        std::array<int, 4> earlier, added;
        std::vector<std::array<int, 4>> guides;
    };
    const Case cases[] = {
        {{0, 0, 1000, 600},
         {400, 400, 800, 1200},
         {{400, 600, 600, 400},
          {400, 600, 700, 300},
          {400, 600, 600, 800},
          {400, 600, 500, 500},
          {800, 600, 600, 400},
          {800, 600, 500, 300},
          {800, 600, 600, 800},
          {800, 600, 500, 300}}},
        // Edges on one line never cross: one crossing only, at (800, 600).
        {{0, 0, 1000, 600}, {0, 400, 800, 1200}, {}},
        // Wholly inside: no crossing.
        {{0, 0, 1000, 600}, {100, 100, 200, 200}, {}},
    };
    for (const Case& c : cases) {
        YaneWkInit();
        RoofWorkCounters(2) = 2;
        for (int k = 0; k < 4; ++k) {
            EavesRangeList(k + 1, 1) = static_cast<int16_t>(c.earlier[k]);
            EavesRangeList(k + 1, 2) = static_cast<int16_t>(c.added[k]);
        }
        platform::Canvas::Recorder rec(canvas);
        NokiKosaDsp(&canvas);
        const auto guides = DottedLines(rec.calls(), 12);
        if (c.added[0] == 0) {
            ASSERT_FALSE(guides.empty());
            for (const auto& g : guides) EXPECT_EQ((std::array<int, 2>{g[0], g[1]}), (std::array<int, 2>{800, 600}));
        } else {
            EXPECT_EQ(guides, c.guides);
        }
    }
}

TEST_F(RoofWorkTest, EavesLinesBesideALine) {
    EavesLines({0, 0}, {960, 0}, 320, nullptr);
    EXPECT_EQ(Snaps(4), (Pts{{-320, -320}, {1280, -320}, {-320, 320}, {1280, 320}}));
    YaneWkInit();
    EavesLines({0, 0}, {0, 960}, 0, nullptr);
    EXPECT_EQ(Snaps(2), (Pts{{0, 0}, {0, 960}}));
    EXPECT_EQ(RoofWorkCounters(1), 3);
    YaneWkInit();
    SketchLine({10, 20}, {30, 40}, nullptr);
    EXPECT_EQ(Snaps(2), (Pts{{10, 20}, {30, 40}}));
}

// ---- the builder ----------------------------------------------------------------------

struct Line {
    int x1, y1, z1, x2, y2, z2, f7, f8, f9;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Line& l) {
    return o << "(" << l.x1 << "," << l.y1 << "," << l.z1 << ")-(" << l.x2 << "," << l.y2 << "," << l.z2
             << ") " << l.f7 << " " << l.f8 << " " << l.f9;
}

class RoofBuilderTest : public RoofWorkTest {
protected:
    void SetUp() override {
        RoofWorkTest::SetUp();
        scratch = TakeRoofScratch();
    }
    RoofBuildResult Build(std::vector<std::array<float, 2>> pts, std::array<float, 2> ref, int mode = 0,
                          float pitch = 0.4f, int tiles = 0) {
        RoofFaceInput in;
        for (const auto& p : pts) {
            in.xs.push_back(p[0]);
            in.ys.push_back(p[1]);
        }
        in.refX = ref[0];
        in.refY = ref[1];
        in.level = level;
        in.mode = mode;
        in.pitch = pitch;
        in.eavesWidthMm = width;
        in.eavesHeightMm = 3500;
        in.tileDirection = tiles;
        in.floor = floor;
        return YaneMenSaku(scratch, in);
    }
    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (int i = 1; i < scratch.next[1]; ++i) {
            const auto& t = scratch.lines;
            out.push_back({t(1, 1, i), t(1, 2, i), t(1, 3, i), t(1, 4, i), t(1, 5, i), t(1, 6, i), t(1, 7, i),
                           t(1, 8, i), t(1, 9, i)});
        }
        return out;
    }
    std::vector<std::array<int, 7>> Tiles() const {
        std::vector<std::array<int, 7>> out;
        for (int i = 1; i < scratch.next[2]; ++i) {
            const auto& t = scratch.tiles;
            out.push_back({t(1, 1, i), t(1, 2, i), t(1, 3, i), t(1, 4, i), t(1, 5, i), t(1, 6, i), t(1, 7, i)});
        }
        return out;
    }
    std::vector<int> Kinds() const {
        std::vector<int> k;
        for (const Line& l : Lines()) k.push_back(l.f7 % 100);
        return k;
    }
    RoofScratch scratch;
    float level = 4000;
    int width = 600;
    int floor = 1;
};

using Outline = std::vector<std::array<float, 2>>;
const Outline Square{{0, 0}, {96, 0}, {96, 48}, {0, 48}, {0, 0}};

TEST_F(RoofBuilderTest, SquareWithTheEavesOnTop) {
    const RoofBuildResult r = Build(Square, {48, 0});
    ASSERT_EQ(r.outcome, RoofBuildOutcome::Built);
    const int ridge = 4000 - 192;  // round(level - 480 x 0.4)
    EXPECT_EQ(Lines(), (std::vector<Line>{{0, 0, 4000, 960, 0, 4000, 101, 6001, 3500},
                                          {960, 0, 4000, 960, 480, ridge, 102, 6001, 3500},
                                          {0, 480, ridge, 960, 480, ridge, 103, 6001, 3500},
                                          {0, 0, 4000, 0, 480, ridge, 102, 6001, 3500}}));
    EXPECT_EQ(LastRoofFace().faceSide, -1.0f);
    EXPECT_EQ(LastRoofFace().depthAbs, 480);
    EXPECT_EQ(scratch.next[3], 2);
    EXPECT_EQ(r.linesFrom, 1);
    EXPECT_EQ(r.linesTo, 5);
    EXPECT_EQ(boxes.beeps(), 3);  // start, size, reference edge
}

TEST_F(RoofBuilderTest, EdgeKindsByOutline) {
    struct Case {
        const char* name;
        Outline outline;
        std::array<float, 2> ref;
        int mode;
        float pitch;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"trapezoid: hips", {{0, 0}, {96, 0}, {72, 24}, {24, 24}, {0, 0}}, {48, 0}, 0, 0.4f, {1, 4, 3, 4}},
        {"L-shape: a valley", {{0, 0}, {96, 0}, {120, 24}, {120, 48}, {0, 48}, {0, 0}}, {48, 0}, 0, 0.4f, {1, 5, 2, 3, 2}},
        {"ridge reference", Square, {48, 0}, 1, 0.4f, {3, 2, 1, 2}},
        {"ridge reference, trapezoid", {{0, 0}, {96, 0}, {72, 24}, {24, 24}, {0, 0}}, {48, 0}, 1, 0.4f, {3, 5, 1, 5}},
        {"pitch 0: all ridges", Square, {48, 0}, 0, 0.0f, {1, 3, 3, 3}},
        {"reference on a side", Square, {96, 24}, 0, 0.4f, {2, 1, 2, 3}},
        {"a point within 80 dropped", {{0, 0}, {96, 0}, {96, 48}, {93, 45}, {0, 48}, {0, 0}}, {48, 0}, 0, 0.4f, {1, 2, 3, 2}},
        {"within 50 straightened", {{0, 0}, {96, 0}, {100, 48}, {0, 52}, {0, 0}}, {48, 0}, 0, 0.4f, {1, 2, 3, 2}},
        {"three points closing on the fourth", {{0, 0}, {96, 0}, {48, 48}, {0, 0}}, {48, 0}, 0, 0.4f, {1, 4, 4}},
    };
    for (const Case& c : cases) {
        SetUp();
        const RoofBuildResult r = Build(c.outline, c.ref, c.mode, c.pitch);
        ASSERT_EQ(r.outcome, RoofBuildOutcome::Built) << c.name;
        EXPECT_EQ(Kinds(), c.kinds) << c.name;
    }
    // The straightened square is the square.
    SetUp();
    Build({{0, 0}, {96, 0}, {100, 48}, {0, 52}, {0, 0}}, {48, 0});
    EXPECT_EQ(Lines()[1].x2, 960);
    EXPECT_EQ(Lines()[2].y1, 480);
    // Ridge reference: heights fall away from the ridge level.
    SetUp();
    Build(Square, {48, 0}, 1);
    EXPECT_EQ(Lines()[2].z1, 4000 + 192);
    // Pitch 0: every height is the reference level.
    SetUp();
    Build(Square, {48, 0}, 0, 0.0f);
    for (const Line& l : Lines()) EXPECT_TRUE(l.z1 == 4000 && l.z2 == 4000) << l;
}

TEST_F(RoofBuilderTest, RefusedOutlinesStoreNothing) {
    struct Case {
        const char* name;
        Outline outline;
        std::array<float, 2> ref;
        int mode;
        RoofBuildOutcome outcome;
    };
    const Case cases[] = {
        {"closing on the third point", {{0, 0}, {96, 0}, {0, 0}}, {48, 0}, 0, RoofBuildOutcome::TooFew},
        {"reference pick 25 off", Square, {48, 2.5f}, 0, RoofBuildOutcome::NoReference},
        // The last corner within 80 of the first: the closing click is dropped.
        {"never closes", {{0, 0}, {96, 0}, {96, 48}, {6, 6}, {0, 0}}, {48, 0}, 0, RoofBuildOutcome::NotClosed},
        {"flat roof that never closes", {{0, 0}, {96, 0}, {96, 48}, {6, 6}, {0, 0}}, {0, 0}, 2,
         RoofBuildOutcome::NotClosed},
    };
    for (const Case& c : cases) {
        SetUp();
        const RoofBuildResult r = Build(c.outline, c.ref, c.mode);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(scratch.next[1], 1) << c.name;
        EXPECT_EQ(scratch.next[2], 1) << c.name;
        EXPECT_EQ(scratch.next[3], 1) << c.name;
    }
}

TEST_F(RoofBuilderTest, CapacityLeavesTheTablesAsTheyWere) {
    scratch.next[1] = 297;  // 297 + 4 edges > 300
    EXPECT_EQ(Build(Square, {48, 0}).outcome, RoofBuildOutcome::Full);
    EXPECT_EQ(scratch.next[1], 297);
    EXPECT_EQ(scratch.lines(1, 7, 297), 0);
    // Tile lines running out in the middle of a face: its roof lines are not kept either.
    SetUp();
    scratch.next[2] = 1495;
    EXPECT_EQ(Build(Square, {48, 0}).outcome, RoofBuildOutcome::Full);
    EXPECT_EQ(scratch.next[1], 1);
    EXPECT_EQ(scratch.next[2], 1495);
    EXPECT_EQ(scratch.next[3], 1);
    EXPECT_EQ(scratch.tiles(1, 7, 1495), 0);
    // Up to 1499 the face fits.
    SetUp();
    scratch.next[2] = 1491;
    EXPECT_EQ(Build(Square, {48, 0}).outcome, RoofBuildOutcome::Built);
    EXPECT_EQ(scratch.next[2], 1500);
    // The 101st face number.
    SetUp();
    scratch.next[3] = 101;
    EXPECT_EQ(Build(Square, {48, 0}).outcome, RoofBuildOutcome::Full);
}

TEST_F(RoofBuilderTest, FloorAndEavesWidthField) {
    floor = 2;
    width = 1;
    Build(Square, {48, 0});
    EXPECT_EQ(Lines()[0].f8, 12);
    SetUp();
    floor = 2;
    width = 600;
    Build(Square, {48, 0});
    EXPECT_EQ(Lines()[0].f8, 6002);
}

TEST_F(RoofBuilderTest, FlatRoofHasEavesLinesOnly) {
    const RoofBuildResult r = Build(Square, {0, 0}, 2);
    ASSERT_EQ(r.outcome, RoofBuildOutcome::Built);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1, 1, 1}));
    for (const Line& l : Lines()) EXPECT_TRUE(l.z1 == 4000 && l.z2 == 4000);
    EXPECT_EQ(scratch.next[2], 1);
    EXPECT_EQ(scratch.next[3], 2);
}

TEST_F(RoofBuilderTest, SnapsToTheFirstFiftySnapPoints) {
    YaneTenAdd({962, 3}, nullptr);
    for (int i = 2; i <= 50; ++i) YaneTenAdd({-9000, i}, nullptr);
    YaneTenAdd({4, 478}, nullptr);  // slot 51: not consulted
    Build(Square, {48, 0});
    // Snapped to (962, 3), then straightened to the first corner's y.
    EXPECT_EQ(Lines()[0], (Line{0, 0, 4000, 962, 0, 4000, 101, 6001, 3500}));
    EXPECT_EQ(Lines()[1].x2, 962);
    EXPECT_EQ(Lines()[3].y2, 480);
}

// ---- tile lines -------------------------------------------------------------------------

TEST_F(RoofBuilderTest, TileLinesSquareToTheEaves) {
    Build(Square, {48, 0}, 0, 0.4f, 0);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(tiles[i], (std::array<int, 7>{120 * i, 0, 4000, 120 * i, 480, 3808, 1})) << i;
}

TEST_F(RoofBuilderTest, TileLinesAlongTheEaves) {
    Build(Square, {48, 0}, 0, 0.4f, 1);
    auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const int y = 120 * (i + 1);
        EXPECT_EQ(tiles[i], (std::array<int, 7>{0, y, 4000 - y * 2 / 5, 960, y, 4000 - y * 2 / 5, 1})) << i;
    }
    // The face mirrored above the eaves: offsets 0, -120, -240, -360.
    SetUp();
    Build({{0, 0}, {96, 0}, {96, -48}, {0, -48}, {0, 0}}, {48, 0}, 0, 0.4f, 1);
    EXPECT_EQ(LastRoofFace().faceSide, 1.0f);
    tiles = Tiles();
    ASSERT_EQ(tiles.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tiles[i][1], -120 * i) << i;
}

// Eaves on a vertical edge and on a slanting one. Every corner's height is
// the eaves level less its distance from the eaves line times the pitch, so
// tile lines along the eaves keep one height and those across it climb.
TEST_F(RoofBuilderTest, TileLinesOfVerticalAndSlantingEaves) {
    using Tile = std::array<int, 7>;
    auto rise = [](int d) { return 4000 - d * 2 / 5; };
    // Eaves on the right side: lines across it are the rows y = 0 ... 480, the
    // outer two on the verges; lines along it stand at x = 840 ... 120, none
    // on the eaves (the face lies on its negative side).
    Build(Square, {96, 24}, 0, 0.4f, 0);
    std::vector<Tile> want;
    for (int y = 0; y <= 480; y += 120) want.push_back({0, y, rise(960), 960, y, 4000, 1});
    EXPECT_EQ(Tiles(), want);
    SetUp();
    Build(Square, {96, 24}, 0, 0.4f, 1);
    want.clear();
    for (int x = 840; x >= 120; x -= 120) want.push_back({x, 0, rise(960 - x), x, 480, rise(960 - x), 1});
    EXPECT_EQ(Tiles(), want);
    // Eaves on the left side, run upwards: the face lies on the positive side,
    // so the first line lies on the eaves itself.
    SetUp();
    Build(Square, {0, 24}, 0, 0.4f, 1);
    EXPECT_EQ(LastRoofFace().faceSide, 1.0f);
    want.clear();
    for (int x = 0; x <= 840; x += 120) want.push_back({x, 0, rise(x), x, 480, rise(x), 1});
    EXPECT_EQ(Tiles(), want);

    // A right triangle with its eaves on the slope (0, 0)-(960, 480): the far
    // corner (0, 480) stands 429 from the eaves line; both other edges leave
    // the eaves over the face and are hips.
    SetUp();
    const Outline triangle{{0, 0}, {96, 48}, {0, 48}, {0, 0}};
    Build(triangle, {48, 24}, 0, 0.4f, 1);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 4, 4}));
    EXPECT_EQ(Lines()[1], (Line{0, 480, 3828, 960, 480, 4000, 104, 6001, 3500}));
    // Along the eaves: offsets 120 and 240 (429 - 120 is the last room), each
    // at one height.
    EXPECT_EQ(Tiles(), (std::vector<Tile>{{0, 134, rise(120), 692, 480, rise(120), 1},
                                          {0, 268, rise(240), 423, 480, rise(240), 1}}));
    // Across the eaves: the line through the first corner only touches the face
    // there and is not stored; eight lines climb from the eaves to the far sides.
    SetUp();
    Build(triangle, {48, 24}, 0, 0.4f, 0);
    const auto across = Tiles();
    ASSERT_EQ(across.size(), 8u);
    EXPECT_EQ(across[0], (Tile{0, 267, 3904, 107, 54, 4000, 1}));
    for (const Tile& t : across) EXPECT_EQ(t[5], 4000) << t[3] << "," << t[4];
}

TEST_F(RoofBuilderTest, TileLineClipping) {
    // A notch whose tip the line y = 240 only touches: three crossings, the tip dropped.
    Build({{0, 0}, {96, 0}, {96, 48}, {48, 48}, {24, 24}, {0, 48}, {0, 0}}, {48, 0}, 0, 0.4f, 1);
    bool found = false;
    for (const auto& t : Tiles())
        if (t[1] == 240) {
            EXPECT_EQ((std::array<int, 3>{t[0], t[3], t[4]}), (std::array<int, 3>{0, 960, 240}));
            found = true;
        }
    EXPECT_TRUE(found);
    // A U-shape crossed four times: two pieces.
    SetUp();
    Build({{0, 0}, {96, 0}, {96, 96}, {72, 96}, {72, 24}, {24, 24}, {24, 96}, {0, 96}, {0, 0}}, {48, 0}, 0, 0.4f, 1);
    std::vector<std::array<int, 2>> pieces;
    for (const auto& t : Tiles())
        if (t[1] == 480) pieces.push_back({t[0], t[3]});
    EXPECT_EQ(pieces, (std::vector<std::array<int, 2>>{{0, 240}, {720, 960}}));
    // A piece under 30 is skipped: the line x = 0 meets the face only from y 0 to 20.
    SetUp();
    Build({{0, 0}, {96, 0}, {96, 48}, {0, 2}, {0, 0}}, {48, 0}, 0, 0.4f, 0);
    const auto tiles = Tiles();
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles.front()[0], 120);
}

}  // namespace
}  // namespace design
