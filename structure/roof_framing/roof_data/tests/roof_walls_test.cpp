// The wall stages of the roof data generation: interior marks, exterior wall
// lines and openings, wall support between floors, the wall area, the roof
// area and the rafter pitch.
#include "base/testing/test_support.h"
#include "shared/geometry/tests/split_square.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/roof_framing/roof_data/tests/roof_data_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace structure;
using namespace structure::roof_data;
using roof_test::AddElement;
using roof_test::AddRoom;

namespace {

class RoofDataWalls : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        run.module = 1820;
        run.settings[9] = 1;
    }
    QStringList WallLines(int f) const {
        QStringList out;
        for (int i = 1; i < run.floorWallNext[size_t(f)]; ++i) {
            QStringList w;
            for (int k = 1; k <= 5; ++k) w << QString::number(run.floorWallLines(f, k, i));
            out << w.join(' ');
        }
        return out;
    }
    void SetWall(int f, int i, int x1, int y1, int x2, int y2, int code = 1) {
        const int v[5] = {x1, y1, x2, y2, code};
        for (int k = 1; k <= 5; ++k) run.floorWallLines(f, k, i) = int16_t(v[k - 1]);
        run.floorWallNext[size_t(f)] = std::max(run.floorWallNext[size_t(f)], i + 1);
    }
    RoofDataRun run;
};

}  // namespace

TEST_F(RoofDataWalls, InteriorMarks) {
    AddRoom(1, 0, 0, 960, 480, 3);      // left of x = 960, up to y = 480 only
    AddRoom(1, 960, 0, 1920, 960, 3);   // right of x = 960
    AddRoom(1, 1920, 0, 2880, 960, 6);  // a porch
    AddRoom(1, 0, 480, 960, 960, 200);  // a stair drawing
    struct Case {
        const char* name;
        std::vector<int> element;
        int flag;
    } cases[] = {
        {"a column outside every room", {5000, 5000, 5000, 5000, 3}, 1},
        {"a kind-15 column", {5000, 5000, 5000, 5000, 15}, 1},
        {"the interior digit", {5000, 0, 6000, 0, 301}, 1},
        {"a bay-window wall with the digit, outside", {5000, 0, 6000, 0, 318}, 0},
        {"a bay-window wall with the digit, between rooms", {960, 100, 960, 300, 318}, 1},
        {"a wall between two rooms", {960, 0, 960, 400, 1}, 1},
        {"29 units off vertical: tested as vertical", {960, 0, 989, 960, 1}, 1},
        {"30 units off vertical: the slanted offsets miss the left room", {960, 0, 990, 960, 1}, 0},
        {"a wall between a room and a porch", {1920, 100, 1920, 800, 1}, 0},
        {"a wall beside a stair drawing only", {960, 600, 960, 900, 1}, 0},
        {"an empty slot", {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) AddElement(1, c.element);
    MarkInterior(run);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(run.interiorFlag(1, int(i) + 1), cases[i].flag);
    }
    // A triangular room and a point test against it.
    AllocatePlanTables();
    AddRoom(1, 0, 0, 960, 0, 3, 0, 960, 10000);
    AddRoom(1, 0, -960, 960, 0, 3);
    AddElement(1, {100, 0, 400, 0, 1});  // between the triangle and the rectangle
    MarkInterior(run);
    EXPECT_EQ(run.interiorFlag(1, 1), 1);
}

TEST_F(RoofDataWalls, OpeningAreaAndWidthClasses) {
    struct Case {
        const char* name;
        std::vector<int> element;
        int area, cls;  // opening area after it, the class counted (0 none)
    } cases[] = {
        {"191 units: class 0", {0, 0, 191, 0, 6, 0, 1000}, 0, 0},
        {"192 units: class 1", {0, 0, 192, 0, 6, 0, 1000}, 0, 1},
        {"2112 units: class 9", {0, 0, 2112, 0, 6, 0, 1000}, 4, 9},
        {"4000 units: counted as 9", {0, 0, 4000, 0, 2, 0, 1000}, 12, 9},
        {"a door of 2000 mm: area only", {0, 0, 960, 0, 4, 0, 2000}, 16, 0},
        {"1800 mm: counted", {0, 0, 960, 0, 5, 0, 1800}, 19, 4},
        {"field 9 above 80: area only", {0, 0, 960, 0, 7, 0, 1000, 0, 81}, 21, 0},
        {"no height and no field 8: nothing", {0, 0, 960, 0, 6}, 21, 0},
        {"field 8 alone counts the class", {0, 0, 960, 0, 6, 0, 0, 1}, 21, 4},
        // 1.82 m x 1.0 m: 21 + 1.82 taken as 23; class (960 + 48) \ 240 = 4.
        {"a folding door: as the other doors", {0, 0, 960, 0, 11, 0, 1000}, 23, 4},
    };
    int expectCounts[10] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllocatePlanTables();
        AddElement(1, c.element);
        ExteriorWalls(run);
        if (c.cls) ++expectCounts[c.cls];
        EXPECT_EQ(run.openingArea, c.area);
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(run.openingWidthCounts[size_t(k)], expectCounts[k]) << k;
    }
    // Three windows of 0.4 m² leave the area at 0: each addition is rounded.
    RoofDataRun r;
    r.module = 1820;
    r.settings[9] = 1;
    AllocatePlanTables();
    for (int i = 0; i < 3; ++i) AddElement(1, {0, i * 1000, 480, i * 1000, 6, 0, 440});
    ExteriorWalls(r);
    EXPECT_EQ(r.openingArea, 0);
    // Openings of a bay window (digit 3, gathered by the bay's waist wall)
    // add their area but never a class.
    RoofDataRun in;
    in.module = 1820;
    in.settings[9] = 1;
    AllocatePlanTables();
    AddElement(1, {0, -480, 0, 0, 318});
    AddElement(1, {0, 0, 2112, 0, 306, 0, 1000});
    MarkInterior(in);
    ExteriorWalls(in);
    EXPECT_EQ(in.openingArea, 4);
    EXPECT_EQ(in.openingWidthCounts[9], 0);
    std::swap(run, in);
    EXPECT_EQ(WallLines(1), QStringList{"0 -480 0 0 318"});
    std::swap(run, in);
}

// A bay sash (出窓２枚戸, kind 302) placed alone on an outer wall drawn
// through it, no bay waist wall gathering it, is the sliding window of its
// kind: the same wall lines, opening area and width class as with the sash
// stored as kind 2 (it was taken as an interior opening: area only).
TEST_F(RoofDataWalls, ABaySashAloneIsAnOpeningOfItsKind) {
    auto walls = [&](int code) {
        RoofDataRun r;
        r.module = 1820;
        r.settings[9] = 1;
        AllocatePlanTables();
        AddRoom(1, 0, 0, 3840, 2880, 3);
        for (const std::vector<int>& w : std::vector<std::vector<int>>{
                 {0, 0, 3840, 0, 1}, {3840, 0, 3840, 2880, 1}, {0, 2880, 3840, 2880, 1}, {0, 0, 0, 2880, 1}})
            AddElement(1, w);
        AddElement(1, {960, 2880, 1920, 2880, code, 2101, 1800, 1800});
        MarkInterior(r);
        ExteriorWalls(r);
        std::swap(run, r);
        QStringList out = WallLines(1);
        std::swap(run, r);
        out << QStringLiteral("area %1").arg(r.openingArea);
        for (int k = 1; k <= 9; ++k) out << QString::number(r.openingWidthCounts[size_t(k)]);
        return out.join(" | ").toStdString();
    };
    const std::string plain = walls(2);
    EXPECT_NE(plain.find("0 2880 3840 2880 1"), std::string::npos) << plain;
    EXPECT_EQ(walls(302), plain);
}

TEST_F(RoofDataWalls, ExteriorWallLinesJoinOnOneLine) {
    AddElement(1, {0, 0, 960, 0, 1});
    AddElement(1, {960, 10, 0, -10, 1});  // repeats segment 1, ends swapped
    AddElement(1, {960, 0, 1920, 0, 1});
    AddElement(1, {1920, 0, 2400, 0, 6, 0, 1000});  // a window on the same line
    AddElement(1, {2400, 0, 2400, 960, 1});          // the corner: not joined
    AddElement(1, {100, 500, 100, 500, 3});          // a column: no wall line
    AddElement(1, {0, 960, 2400, 960, 8});           // a hanging wall: no wall line
    AddElement(1, {3000, 0, 3500, 0, 18});           // a bay-window wall: its own line
    AddElement(1, {3500, 0, 4000, 0, 1});
    ExteriorWalls(run);
    EXPECT_EQ(WallLines(1), (QStringList{"0 0 2400 0 1", "2400 0 2400 960 1", "3000 0 3500 0 18", "3500 0 4000 0 1"}));
    EXPECT_EQ(run.openingWidthCounts[2], 1);
}

// Openings placed on walls drawn through them, walls entered in pieces or
// twice: every stretch of the outer wall lies in one line, once. (Joined only
// end to end, an opening on its wall stood as a line of its own, a wall that
// took in an opening sharing its end ran back to the opening's far end, and a
// wall entered twice in opposite directions shrank to nothing.)
TEST_F(RoofDataWalls, ExteriorWallLinesTakeInTheOpeningsOnTheirWalls) {
    const struct {
        const char* name;
        std::vector<std::vector<int>> elements;
        QStringList lines;
    } cases[] = {
        {"a window inside its wall", {{0, 0, 1920, 0, 1}, {480, 0, 960, 0, 6, 0, 1800}}, {"0 0 1920 0 1"}},
        {"the window entered first", {{960, 0, 480, 0, 6, 0, 1800}, {0, 0, 1920, 0, 1}}, {"1920 0 0 0 6"}},
        {"a wall in three pieces, a door at an end of the first and over the whole third",
         {{-1120, 4230, -160, 4230, 1},
          {-160, 4230, -640, 4230, 2, 0, 1800},
          {-160, 4230, 320, 4230, 1},
          {320, 4230, 800, 4230, 4, 0, 1800},
          {320, 4230, 800, 4230, 1}},
         {"-1120 4230 800 4230 1"}},
        {"a window over the joint of two pieces, reached after the line grew",
         {{0, 0, 480, 0, 1}, {720, 0, 1440, 0, 1}, {480, 0, 960, 0, 6, 0, 1800}},
         {"0 0 1440 0 1"}},
        {"a wall entered twice, the second time backwards",
         {{0, 0, 0, 960, 1}, {0, 960, 1920, 960, 1}, {1920, 960, 0, 960, 1}},
         {"0 0 0 960 1", "0 960 1920 960 1"}},
        {"apart on one line: two lines", {{0, 0, 480, 0, 1}, {960, 0, 1440, 0, 1}}, {"0 0 480 0 1", "960 0 1440 0 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AllocatePlanTables();
        for (const auto& e : c.elements) AddElement(1, e);
        ExteriorWalls(run);
        EXPECT_EQ(WallLines(1).join(" | ").toStdString(), c.lines.join(" | ").toStdString());
    }
}

TEST_F(RoofDataWalls, WallSupportBetweenFloors) {
    run.planFloorCount = 2;
    // Equal runs: both floors supported on the facing sides, nothing appended.
    SetWall(1, 1, 0, 0, 1000, 0);
    SetWall(2, 1, 0, 0, 1000, 0);
    WallSupport(run);
    EXPECT_EQ(run.wallContinues(1, 1, 2), 1);
    EXPECT_EQ(run.wallContinues(2, 1, 1), 1);
    EXPECT_EQ(run.floorWallNext[1], 2);

    // A run above inside one below: the lower run is cut in three; the
    // outer pieces rest on a room of floor 2 over their midpoint or on nothing.
    RoofDataRun r;
    r.module = 1820;
    r.planFloorCount = 2;
    run = r;
    SetWall(1, 1, 1000, 0, 0, 0);
    SetWall(2, 1, 300, 0, 700, 0);
    AddRoom(2, 0, 0, 300, 960, 3);
    WallSupport(run);
    EXPECT_EQ(WallLines(1), (QStringList{"300 0 700 0 1", "0 0 300 0 1", "700 0 1000 0 1"}));
    EXPECT_EQ(run.wallContinues(1, 1, 2), 1);
    EXPECT_EQ(run.wallContinues(1, 2, 2), 1);  // the room over (150, 0)
    EXPECT_EQ(run.wallContinues(1, 3, 2), 0);
    EXPECT_EQ(run.wallContinues(2, 1, 1), 1);

    // Runs that only meet end to end (9 apart), and a bay-window wall below.
    run = r;
    AllocatePlanTables();
    SetWall(1, 1, 0, 0, 500, 0);
    SetWall(1, 2, 2000, 0, 3000, 0, 18);
    SetWall(2, 1, 509, 0, 900, 0);
    SetWall(2, 2, 2000, 0, 3000, 0);
    WallSupport(run);
    EXPECT_EQ(run.wallContinues(1, 1, 2), 0);
    EXPECT_EQ(run.wallContinues(2, 1, 1), 0);
    EXPECT_EQ(run.wallContinues(2, 2, 1), 0);
    EXPECT_EQ(run.wallContinues(1, 2, 2), 1);  // the bay-window wall itself has the wall above it
    // With two floors the top floor gets no room test: a room below does not help.
    run = r;
    SetWall(2, 1, 100, 100, 200, 100);
    AddRoom(1, 0, 0, 960, 960, 3);
    WallSupport(run);
    EXPECT_EQ(run.wallContinues(2, 1, 1), 0);
}

TEST_F(RoofDataWalls, WallAreaUnderTheRoof) {
    run.planFloorCount = 1;
    run.levelOffset = 712;
    run.floorLevel[1] = 5174;
    run.floorLevel[2] = 3592;
    SetWall(1, 1, 0, 0, 4800, 0);
    SetWall(1, 2, 0, 0, 0, 960, 8);  // a hanging wall: length only
    run.faceNext = 0;
    FacePlanes(run);
    WallArea(run);
    // No roof over it: from B = 5886 to E = 4304 over 910 cm.
    EXPECT_NEAR(run.wallFaceArea / 10000, 910 * (1582 * 1820 / 9600.0) / 10000, 1e-9);
    EXPECT_NEAR(run.wallFaceArea / 10000, 27.3, 0.01);
    EXPECT_NEAR(run.groundWallLength, 910 + 182, 1e-9);

    // A gable: the face over the line is 5000 over end 1 and 4000 over end 2.
    RoofDataRun g;
    g.module = 1820;
    g.settings[9] = 1;
    g.planFloorCount = 1;
    g.levelOffset = 712;
    g.floorLevel[1] = 6000 - 712;
    g.floorLevel[2] = 5500 - 712;
    run = g;
    SetWall(1, 1, 0, 0, 4800, 0);
    roof_test::SetLines(run, roof_test::Quad(1, -480, -480, 5280, 480, 5100, 3900, 3900, 5100, {1, 1, 1, 1}), 2);
    FacePolygons(run);
    FacePlanes(run);
    WallArea(run);
    EXPECT_NEAR(run.wallFaceArea, 910.0 * (1000 + 2000) * 1820 / 9600.0 / 2, 1e-6);
}

TEST_F(RoofDataWalls, RoofAreaAndRafterPitch) {
    // 4 × 2 modules rising 4 in 10, vertex 2 straight up the slope from vertex 1.
    std::vector<roof_test::Line> lines = {{0, 1920, 5232, 0, 0, 6000, 1, 2},
                                          {0, 0, 6000, 3840, 0, 6000, 1, 1},
                                          {3840, 0, 6000, 3840, 1920, 5232, 1, 2},
                                          {3840, 1920, 5232, 0, 1920, 5232, 1, 3}};
    // A flat face of 1 × 1 module beside it.
    for (const auto& l : roof_test::Quad(2, 5000, 0, 5960, 960, 5000, 5000, 5010, 5010, {1, 1, 1, 1})) lines.push_back(l);
    roof_test::SetLines(run, lines, 3);
    FacePolygons(run);
    FacePlanes(run);
    run.wallFaceArea = 300000;
    run.openingArea = 5;
    RoofAreas(run);
    const double slopeArea = 7.28 * 3.64 * std::sqrt(1.16);
    EXPECT_NEAR(run.roofArea, slopeArea + 1.82 * 1.82, 1e-9);
    EXPECT_NEAR(run.netWallArea, 25, 1e-12);

    // The pitch: ".S1" record 4 bytes 96-97 choose the exposed rafter pitch from 100 on.
    QTemporaryDir dir;
    run.pitch[12] = 455;
    run.pitch[13] = 303;
    auto spec = [&](int v, int records) {
        QByteArray b(256 * records, '\0');
        if (records >= 4) b[256 * 3 + 96] = char(v);
        testing_support::WriteAll(dir.filePath("A.S1"), b);
        return base::RecordFile(dir.filePath("A.S1"));
    };
    ChooseRafterPitch(run, spec(99, 7));
    EXPECT_DOUBLE_EQ(run.rafterPitch, 455 * 960.0 / 1820);
    ChooseRafterPitch(run, spec(100, 7));
    EXPECT_DOUBLE_EQ(run.rafterPitch, 303 * 960.0 / 1820);
    ChooseRafterPitch(run, spec(100, 6));  // too short: not read
    EXPECT_DOUBLE_EQ(run.rafterPitch, 455 * 960.0 / 1820);
    run.pitch[12] = 0;
    ChooseRafterPitch(run, base::RecordFile(dir.filePath("NONE.S1")));
    EXPECT_DOUBLE_EQ(run.rafterPitch, 300 * 960.0 / 1820);
    EXPECT_FALSE(QFile::exists(dir.filePath("NONE.S1")));
}

TEST_F(RoofDataWalls, HeaderTotalsRoundHalfToEven) {
    struct Case {
        double roof, wall, ground;
        int roofTenths, wallTenths, groundCm;
    } cases[] = {
        {12.25, 0.05, 910.5, 122, 0, 910},
        {12.75, 0.15, 911.5, 128, 2, 912},
        {0, -1.24, 0, 0, -12, 0},
    };
    for (const Case& c : cases) {
        run.roofArea = c.roof;
        run.netWallArea = c.wall;
        run.groundWallLength = c.ground;
        run.openingWidthCounts[3] = 4;
        const RoofDataTotals t = Totals(run);
        EXPECT_EQ(t.roofAreaTenths, c.roofTenths) << c.roof;
        EXPECT_EQ(t.netWallAreaTenths, c.wallTenths) << c.wall;
        EXPECT_EQ(t.groundWallLengthCm, c.groundCm) << c.ground;
        EXPECT_EQ(t.moduleSize, 1820);
        EXPECT_EQ(t.openingWidthCounts[3], 4);
    }
    // A roof area past 3276.7 m² does not fit its Integer: the overflow error.
    run.roofArea = 3276.8;
    EXPECT_EQ(testing_support::ErrorOf([&] { Totals(run); }), 6);
    // Given a list, such a total (and the ground walls of a large plan,
    // 640 m) is stored as 0 and named; the others are kept.
    run.groundWallLength = 64000;
    run.netWallArea = 12.25;
    QStringList lost;
    const RoofDataTotals t = Totals(run, &lost);
    EXPECT_EQ(t.roofAreaTenths, 0);
    EXPECT_EQ(t.groundWallLengthCm, 0);
    EXPECT_EQ(t.netWallAreaTenths, 122);
    EXPECT_EQ(lost, (QStringList{QStringLiteral("屋根面積"), QStringLiteral("外周壁の長さ")}));
}

TEST_F(RoofDataWalls, SlopeFromAVertexStraightAboveTheFirst) {
    // Vertex 2 stands over vertex 1 (a zero plan length): the slope is taken
    // from vertex 3 instead of dividing by zero.
    const std::array<std::array<int, 3>, 4> v = {{{0, 0, 6000}, {0, 0, 5000}, {0, 1920, 5232}, {3840, 1920, 5232}}};
    for (int i = 0; i < 4; ++i)
        for (int f = 1; f <= 3; ++f) run.facePolygon(f, 1, i + 1) = int16_t(v[size_t(i)][size_t(f - 1)]);
    run.faceVertexCount(1) = 4;
    run.planeD[1] = 1;
    run.faceFirst = 1;
    run.faceLast = 1;
    RoofAreas(run);
    const double planArea = 7.28 * 3.64 / 2;  // the triangle (0,0), (0,1920), (3840,1920)
    EXPECT_NEAR(run.roofArea, planArea * std::sqrt(1 + 0.16), 1e-9);
}

// A square of one module split by a diagonal wall into two triangular rooms,
// in every turn and mirror of the plan, at several places, on every storey,
// with the corners of each triangle stored in every order: the wall has a
// room on both sides and is interior, the square's outline is not. With one
// of the two triangles taken away the diagonal is an outer wall again.
TEST_F(RoofDataWalls, WallBetweenTwoTriangularRoomsInEveryDirection) {
    const std::vector<split_square::Case> cases = split_square::Cases();
    ASSERT_EQ(cases.size(), 8u * 6 * 36);
    for (const split_square::Case& c : cases)
        for (int f = 1; f <= 3; ++f)
            for (int alone = 0; alone <= 2; ++alone) {
                SCOPED_TRACE(c.name + " floor " + std::to_string(f) + (alone ? " one triangle" : ""));
                AllocatePlanTables();
                for (int t = 0; t < 2; ++t)
                    if (alone != t + 1) {
                        const auto& v = c.tri[size_t(t)];
                        AddRoom(f, v[0].x, v[0].y, v[1].x, v[1].y, 3, v[2].x, v[2].y, 10001 + t);
                    }
                AddElement(f, {c.wall[0].x, c.wall[0].y, c.wall[1].x, c.wall[1].y, 1});
                for (int k = 0; k < 4; ++k) {
                    const auto& s = c.outline[size_t(k)];
                    const auto& e = c.outline[size_t((k + 1) % 4)];
                    AddElement(f, {s.x, s.y, e.x, e.y, 1});
                }
                RoofDataRun r;
                r.settings[9] = 3;
                MarkInterior(r);
                EXPECT_EQ(r.interiorFlag(f, 1), alone ? 0 : 1) << "the diagonal";
                for (int k = 2; k <= 5; ++k) EXPECT_EQ(r.interiorFlag(f, k), 0) << "outline wall " << k - 1;
            }
}
