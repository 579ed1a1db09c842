// The plan passes of the exterior model: sides, porches, wall ends, shapes of
// columns, hanging walls, parapets and porch steps, and the foundation band.
#include "design/perspective/pers_model.h"
#include "design/perspective/tests/test_house.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/testing/plan_input_column.h"
#include "design/state.h"
#include "design/testing/open_project.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace design::pers {
namespace {

class PersWalls : public ::testing::Test {
protected:
    void SetUp() override {
        pers_test::LoadTestHouse();
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    }
    void TearDown() override { base::SetReporter({}); }
    static int Add(int floor, std::array<int, 8> v) {
        const int e = PlanElementNext(1, floor);
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, floor, e) = static_cast<int16_t>(v[k]);
        PlanElementNext(1, floor) = static_cast<int16_t>(e + 1);
        return e;
    }
    // Edges of the model with the given code, as (x1 y1 z1 x2 y2 z2).
    static std::vector<std::array<int, 6>> EdgesOf(const WorkModel& m, int code) {
        std::vector<std::array<int, 6>> out;
        for (int e = 1; e < m.edgeNext; ++e)
            if (m.edges(7, e) == code)
                out.push_back({m.edges(1, e), m.edges(2, e), m.edges(3, e), m.edges(4, e), m.edges(5, e), m.edges(6, e)});
        return out;
    }
};

TEST_F(PersWalls, SidesInnerWallDroppedOuterSidesSlantingZeroSashSnap) {
    const int inner = Add(1, {3000, 2000, 3000, 4000, 1, 0, 0, 0});
    const int slant = Add(1, {6000, 2000, 7000, 3000, 1, 0, 0, 0});
    // Sashes between two walls: 50 from the wall ends snaps onto them, 60 does not.
    Add(1, {6000, 0, 6000, 1000, 1, 0, 0, 0});
    const int sash = Add(1, {6000, 1050, 6000, 1950, 2, 10000, 1800, 1800});
    Add(1, {6000, 2000, 6000, 3000, 1, 0, 0, 0});
    Add(1, {7000, 0, 7000, 1000, 1, 0, 0, 0});
    const int far = Add(1, {7000, 1060, 7000, 1940, 2, 10000, 1800, 1800});
    Add(1, {7000, 2000, 7000, 3000, 1, 0, 0, 0});
    PlanWork w = CopyPlan();
    GaiSideChk(w);
    EXPECT_EQ(w.plan(5, 1, inner), 0);
    EXPECT_EQ(w.side(1, 1), 3);  // south wall: the rooms on its larger-y side
    EXPECT_EQ(w.side(1, 2), 4);  // east wall: the rooms on its smaller-x side
    EXPECT_EQ(w.side(1, 4), 2);
    EXPECT_EQ(w.side(1, slant), 0);
    EXPECT_EQ(w.plan(2, 1, sash), 1000);
    EXPECT_EQ(w.plan(4, 1, sash), 2000);
    EXPECT_EQ(w.plan(2, 1, far), 1060);
    EXPECT_EQ(w.plan(4, 1, far), 1940);
    // The design's own table is untouched.
    EXPECT_EQ(PlanElementTable(5, 1, inner), 1);
    EXPECT_EQ(PlanElementTable(2, 1, sash), 1050);
}

TEST_F(PersWalls, DuplicateSashesDecidedByFittingHeight) {
    const int a = Add(1, {1000, 2500, 1000, 3500, 2, 10000, -1800, 1800});
    const int b = Add(1, {1010, 2510, 1010, 3490, 2, 10000, 1800, 1800});
    const int c = Add(1, {5000, 2500, 5000, 3500, 2, 10000, 0, 1800});
    const int d = Add(1, {5000, 2500, 5000, 3500, 2, 10000, 1800, 1800});
    PlanWork w = CopyPlan();
    GaiSideChk(w);
    EXPECT_EQ(w.plan(5, 1, a), 0);  // the inner (negative) one loses
    EXPECT_EQ(w.plan(5, 1, b), 2);
    EXPECT_EQ(w.plan(5, 1, c), 0);  // a height beats none
    EXPECT_EQ(w.plan(5, 1, d), 2);
}

TEST_F(PersWalls, WallEndEdgesTolerancesAndSlopes) {
    // Four free-standing walls away from the house, each case on its own floor 1 plan.
    EmptyPlanTables();
    ShapePlanTables();
    struct Case {
        std::array<int, 4> a, b;
        int expected;  // wall-end verticals (code 101)
    };
    const Case cases[] = {
        {{0, 0, 1000, 0}, {1000, 0, 2000, 0}, 2},         // collinear: no joint edge
        {{0, 0, 1000, 0}, {1000, 0, 1000, 1000}, 4},      // an L: the corner from both walls
        {{0, 0, 1000, 0}, {1041, 0, 2000, 0}, 3},         // 41: touching at end 1 (42), not at end 2 (40)
        {{1039, 0, 2000, 0}, {0, 0, 1000, 0}, 2},         // 39: touching at both
        {{0, 0, 1000, 1000}, {1000, 1000, 2000, 2040}, 2},  // slopes 1 and 1.04
        {{0, 0, 1000, 1000}, {1000, 1000, 2000, 2060}, 4},  // slopes 1 and 1.06
    };
    for (const auto& c : cases) {
        EmptyPlanTables();
        ShapePlanTables();
        Add(1, {c.a[0], c.a[1], c.a[2], c.a[3], 1, 0, 0, 0});
        Add(1, {c.b[0], c.b[1], c.b[2], c.b[3], 1, 0, 0, 0});
        WorkModel m;
        GaiModel(m);
        EXPECT_EQ(EdgesOf(m, 101).size(), static_cast<size_t>(c.expected)) << c.a[0] << "," << c.b[0];
    }
}

TEST_F(PersWalls, ColumnsHangingWallPorchBalcony) {
    // A column away from the rooms (kind 3, 105 mm wall: corners at +-28),
    // a sized 120 mm column (+-32 and a base rectangle on floor 1), a hanging wall.
    Add(1, {7000, 3000, 7000, 3000, 3, 0, 0, 0});
    Add(1, {8000, 3000, 8000, 3000, 12, 120, 120, 0});
    Add(1, {1000, 5000, 2000, 5000, 8, 0, 0, 0});
    const int r = RoomNext(1);
    const int16_t porch[8] = {6000, 1000, 7000, 1500, 6, 6, 0, 0};
    for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, r) = porch[k];
    RoomNext(1) = static_cast<int16_t>(r + 1);
    WorkModel m;
    GaiModel(m);
    const auto corners = EdgesOf(m, 101);
    auto has = [&](int x, int y) {
        for (const auto& e : corners)
            if (e[0] == x && e[1] == y && e[3] == x && e[4] == y) return true;
        return false;
    };
    EXPECT_TRUE(has(6972, 2972));
    EXPECT_TRUE(has(7028, 3028));
    EXPECT_TRUE(has(7968, 2968));
    EXPECT_TRUE(has(8032, 3032));
    EXPECT_EQ(EdgesOf(m, 15).size(), 8u + 4u + 1u);  // tile lines, base rectangle, the hanging wall's foot
    // The porch: four step bands 6050-6150 (code 100) and its top face at 6050.
    int bands = 0;
    for (const auto& e : EdgesOf(m, 100)) bands += e[2] == 6050 && e[5] == 6050;
    EXPECT_EQ(bands, 4);
    bool top = false;
    for (int f = 1; f < m.faceNext; ++f)
        top |= m.faceVertices(f) == 4 && m.faces(3, f, 1) == 6050 && m.faces(1, f, 1) == 6000 && m.faces(1, f, 3) == 7000 && m.faces(3, f, 3) == 6050;
    EXPECT_TRUE(top);
}

TEST_F(PersWalls, RegisteredEntranceDoorJoinedWithItsPartsAndMirrored) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", tp.file("ZUDUROV.tlk")));
    for (int hand : {0, 1}) {
        pers_test::LoadTestHouse();
        // Entrance door 81 in the south wall between two type-44 parts; the
        // last part joined gives the hand digit.
        Add(1, {1500, 2000, 2000, 2000, 4, 44, 2200, 2200});
        Add(1, {2000, 2000, 2500, 2000, 4, 81, 2200, 2000});  // reaches below its floor line
        Add(1, {2500, 2000, 3000, 2000, 4, 100 * hand + 44, 2200, 2200});
        // A registered window (field 7 negative) in the east wall.
        Add(1, {5000, 2500, 5000, 3500, 2, 12, -1200, 1800});
        WorkModel m;
        GaiModel(m);
        ASSERT_TRUE(m.built);
        const auto door = EdgesOf(m, 3010);  // side code 3: the rooms lie north
        ASSERT_EQ(door.size(), 9u) << hand;  // the drawing's lines, not its outline
        int knob = 0;
        for (const auto& e : door) {
            EXPECT_GE(std::min(e[0], e[3]), 1500 + 28);
            EXPECT_LE(std::max(e[0], e[3]), 3000 - 28);
            EXPECT_EQ(e[1], 2000);
            if (e[2] == e[5] && e[3] - e[0] < 100) knob = e[0];
        }
        EXPECT_EQ(knob > 2250, hand == 0) << knob;
        EXPECT_EQ(EdgesOf(m, 4010).size(), 7u);
        // The foundation under the door keeps only the two end stubs.
        bool stub = false;
        for (const auto& e : EdgesOf(m, 100)) stub |= e[0] == 1500 && e[3] == 1528;
        EXPECT_TRUE(stub);
    }
}

// Type 44 also marks the entrance door standing on the lowered entrance
// floor: with no registered entrance fitting beside it to take it in, the
// model is that of the same door with an ordinary code (a one-leaf door, two
// leaves, a sliding door). It used to build no fitting at all.
TEST_F(PersWalls, LoweredEntranceDoorWithoutARegisteredFittingBesideItIsBuiltByItsKind) {
    const struct {
        int kind, code44, plain;
    } cases[] = {{4, 1044, 1003}, {4, 21044, 20003}, {2, 44, 3}};
    const auto all = [](const WorkModel& m) {
        std::vector<std::array<int, 7>> out;
        for (int e = 1; e < m.edgeNext; ++e)
            out.push_back({m.edges(1, e), m.edges(2, e), m.edges(3, e), m.edges(4, e), m.edges(5, e), m.edges(6, e),
                           m.edges(7, e)});
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code44);
        std::vector<std::array<int, 7>> built[2];
        size_t fitting[2] = {0, 0};
        for (int i : {0, 1}) {
            pers_test::LoadTestHouse();
            Add(1, {2000, 2000, 2500, 2000, c.kind, i == 0 ? c.code44 : c.plain, 2000, 2000});
            WorkModel m;
            GaiModel(m);
            ASSERT_TRUE(m.built);
            built[i] = all(m);
            fitting[i] = EdgesOf(m, 3010).size();
        }
        EXPECT_GT(fitting[1], 4u);
        EXPECT_EQ(fitting[0], fitting[1]);
        EXPECT_EQ(built[0], built[1]);
    }
}

// A fitting whose number the shipped library names but holds no lines for
// (interior fittings 5 and 7, entrance door 85, back door 99) is built by its
// kind, edge for edge as the same opening with an ordinary code; it used to
// leave the opening blank. An entrance door without a drawing is built over
// the side pieces it takes in, as its drawing would have been.
TEST_F(PersWalls, FittingWithoutALibraryDrawingIsBuiltByItsKind) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", tp.file("ZUDUROV.tlk")));
    const auto all = [](const WorkModel& m) {
        std::vector<std::array<int, 7>> out;
        for (int e = 1; e < m.edgeNext; ++e)
            out.push_back({m.edges(1, e), m.edges(2, e), m.edges(3, e), m.edges(4, e), m.edges(5, e), m.edges(6, e),
                           m.edges(7, e)});
        return out;
    };
    const auto build = [](const std::vector<std::array<int, 8>>& elems) {
        pers_test::LoadTestHouse();
        for (const auto& v : elems) Add(1, v);
        WorkModel m;
        GaiModel(m);
        EXPECT_TRUE(m.built);
        return m;
    };
    const struct {
        int kind, code, height, plainCode, plainHeight;
    } cases[] = {
        {4, 5, -2000, 0, 2000},         // one leaf
        {4, 20005, -2000, 20000, 2000},  // two leaves
        {5, 7, -2000, 0, 2000},         // a single sliding door
        {2, 3005, -1800, 3000, 1800},   // three panels, no storm-shutter box
        {4, 85, 2000, 3, 2000},         // an entrance door of number 85
        {2, 2099, 1800, 2003, 1800},    // a back door of number 99
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code << " height " << c.height);
        const WorkModel plain = build({{2000, 2000, 2500, 2000, c.kind, c.plainCode, c.plainHeight, 2000}});
        const WorkModel m = build({{2000, 2000, 2500, 2000, c.kind, c.code, c.height, 2000}});
        EXPECT_GT(EdgesOf(plain, 3010).size(), 4u);
        EXPECT_EQ(EdgesOf(m, 3010), EdgesOf(plain, 3010));
        EXPECT_EQ(all(m), all(plain));
    }
    // Door 85 between two type-44 parts: one door of its kind from 1500 to
    // 3000, as an ordinary door there; the parts build nothing themselves.
    const WorkModel joined = build({{1500, 2000, 2000, 2000, 4, 44, 2000, 2000},
                                    {2000, 2000, 2500, 2000, 4, 85, 2000, 2000},
                                    {2500, 2000, 3000, 2000, 4, 44, 2000, 2000}});
    const WorkModel wide = build({{1500, 2000, 3000, 2000, 4, 3, 2000, 2000}});
    EXPECT_GT(EdgesOf(wide, 3010).size(), 4u);
    EXPECT_EQ(EdgesOf(joined, 3010), EdgesOf(wide, 3010));
    // Fitting 1 is drawn: its drawing, not the door's frames.
    const WorkModel one = build({{2000, 2000, 2500, 2000, 4, 1, -2000, 2000}});
    const WorkModel door = build({{2000, 2000, 2500, 2000, 4, 1, 2000, 2000}});
    EXPECT_FALSE(EdgesOf(one, 3010).empty());
    EXPECT_NE(EdgesOf(one, 3010), EdgesOf(door, 3010));
}

TEST_F(PersWalls, MissingFittingLibraryIsNotCreatedAndDrawsNothing) {
    testing_support::TempProgramFolder tp;
    Add(1, {2000, 2000, 2500, 2000, 4, 81, 2200, 2000});
    Add(1, {5000, 2500, 5000, 3500, 2, 12, -1200, 1800});
    WorkModel m;
    GaiModel(m);
    ASSERT_TRUE(m.built);
    EXPECT_TRUE(EdgesOf(m, 3010).empty());
    EXPECT_TRUE(EdgesOf(m, 4010).empty());
    EXPECT_FALSE(QFile::exists(tp.file("ZUDUROV.tlk")));
}

TEST_F(PersWalls, FoundationJoinsContinuingSpans) {
    WorkModel m;
    m.foundation.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 5}, base::Bounds{1, FoundationCapacity}});
    m.edges.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 8}, base::Bounds{1, EdgeSlots}});
    const int16_t spans[3][5] = {{0, 0, 1000, 0, 5886}, {1030, 10, 2000, 10, 5886}, {3000, 0, 2500, 0, 5886}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 5; ++k) m.foundation(k + 1, i + 1) = spans[i][k];
    m.foundationNext = 4;
    GaiKiso(m);
    ASSERT_EQ(m.edgeNext, 1 + 4);
    EXPECT_EQ(m.edges(1, 1), 0);
    EXPECT_EQ(m.edges(4, 1), 2000);
    EXPECT_EQ(m.edges(5, 1), 10);
    EXPECT_EQ(m.edges(3, 1), 5886);
    EXPECT_EQ(m.edges(6, 2), 6150);
    EXPECT_EQ(m.edges(1, 3), 2500);  // stored left to right
    EXPECT_EQ(m.edges(7, 3), 100);
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

TEST(PersBayOutline, UShapeClosedFlushWithTheWalls) {
    std::vector<std::array<int, 2>> corners;
    ASSERT_TRUE(GaiTenOutline({{0, 300, 1000, 300}}, {{0, 0, 0, 300}, {1000, 300, 1000, 0}}, corners));
    const std::vector<std::array<int, 2>> expected = {{1000, 350}, {1000, -50}, {0, -50}, {0, 350}};
    EXPECT_EQ(corners, expected);
    // The first piece stored the other way round is turned and ordered the same.
    ASSERT_TRUE(GaiTenOutline({{1000, 300, 0, 300}}, {{0, 0, 0, 300}, {1000, 300, 1000, 0}}, corners));
    EXPECT_EQ(corners.size(), 4u);
    // One opening along y and one wall: two closing pieces to the fourth corner.
    ASSERT_TRUE(GaiTenOutline({{0, 0, 0, 1000}}, {{0, 1000, 500, 1000}}, corners));
    EXPECT_EQ(corners.size(), 4u);
    // More than 30 pieces: no board.
    std::vector<BaySeg> many(31, BaySeg{0, 0, 10, 0});
    EXPECT_FALSE(GaiTenOutline(many, {}, corners));
}

TEST_F(PersWalls, BayWindowFramesAndTopBoard) {
    for (int inner : {1800, 0}) {
        pers_test::LoadTestHouse();
        // A bay on the north wall: two bay walls (318) and a front sash (302).
        Add(1, {2000, 4000, 2000, 4300, 318, 0, 0, 0});
        Add(1, {2000, 4300, 3000, 4300, 302, 1, 1200, inner});
        Add(1, {3000, 4300, 3000, 4000, 318, 0, 0, 0});
        WorkModel m;
        GaiModel(m);
        ASSERT_TRUE(m.built);
        // Without an inner height anywhere the board takes 1818 mm.
        const int top = base::I16(5886 - ((inner ? inner : 1818) + 120) * 960.0 / 1820 - 55);
        int boardEdges = 0;
        for (int e = 1; e < m.edgeNext; ++e)
            boardEdges += m.edges(7, e) == 100 && m.edges(3, e) == top && m.edges(6, e) == top;
        EXPECT_EQ(boardEdges, 4);
        bool face = false;
        for (int f = 1; f < m.faceNext; ++f)
            if (m.faceVertices(f) == 4 && m.faces(3, f, 1) == top && m.faces(3, f, 3) == top) {
                face = true;
                for (int v = 1; v <= 4; ++v) {
                    EXPECT_TRUE(m.faces(1, f, v) == 2000 || m.faces(1, f, v) == 3000) << v;
                    EXPECT_TRUE(m.faces(2, f, v) == 4350 || m.faces(2, f, v) == 3950) << v;
                }
            }
        EXPECT_TRUE(face);
        // The sash gets its bay frame (code 100 at the head less 30) and its
        // sashes (code 10); without its heights it has no shape at all.
        int sash = 0;
        for (int e = 1; e < m.edgeNext; ++e) sash += m.edges(7, e) == 10;
        EXPECT_EQ(sash > 10, inner != 0);
    }
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// The full test house built and dumped; an independent script checks the
// model: edge order, openings in their wall planes and bands, foundation
// lines, plane faces.
TEST(PersFullHouse, ModelCheckedByAnIndependentScript) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", tp.file("ZUDUROV.tlk")));
    pers_test::LoadTestHouse("test_house_full.txt");
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    WorkModel m;
    GaiModel(m);
    base::SetReporter({});
    ASSERT_TRUE(m.built);
    EXPECT_TRUE(errors.empty());
    QFile dump(tp.file("model.txt"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    QTextStream out(&dump);
    out << "M 1820\nL 5886\n";
    for (int e = 1; e < m.edgeNext; ++e) {
        out << "E";
        for (int k = 1; k <= 7; ++k) out << ' ' << m.edges(k, e);
        out << '\n';
    }
    for (int f = 1; f < m.faceNext; ++f) {
        if (m.faceVertices(f) < 3) continue;
        out << "F";
        for (int v = 1; v <= m.faceVertices(f); ++v)
            for (int k = 1; k <= 3; ++k) out << ' ' << m.faces(k, f, v);
        out << '\n';
    }
    for (int e = 1; e < PlanElementNext(1, 1); ++e) {
        const int kind = PlanElementTable(5, 1, e) % 100;
        if (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11) {
            out << "O";
            for (int k = 1; k <= 4; ++k) out << ' ' << PlanElementTable(k, 1, e);
            for (int k = 6; k <= 8; ++k) out << ' ' << PlanElementTable(k, 1, e);
            out << '\n';
        }
    }
    for (int r = 1; r < RoomNext(1); ++r)
        if (RoomTable(5, 1, r) == 18)
            out << "B " << RoomTable(1, 1, r) << ' ' << RoomTable(2, 1, r) << ' ' << RoomTable(3, 1, r) << ' '
                << RoomTable(4, 1, r) << '\n';
    out.flush();
    dump.close();
    if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start("/usr/bin/python3",
               {testing_support::SourceFile("design/perspective/tests/check_model.py"), tp.file("model.txt")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardOutput().constData();
    const QByteArray summary = proc.readAllStandardOutput();
    EXPECT_TRUE(summary.contains("opening edges")) << summary.constData();
}


// Round columns entered through plan input beside the new-user house: plan
// input keeps the diameter alone (field 7 = 0), and the model stands each one
// as deep as it is wide. 120 mm with module 1820: half size 31.65, 32; 240 mm:
// 63.30, 63. Its four corner edges and its base rectangle on floor 1 make a
// square, not a plate along x.
TEST(PersRoundColumn, EnteredThroughPlanInputStandsAsDeepAsWide) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath());
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    struct Case {
        int tool, diameter;
        float x, y;  // canvas units
    };
    const Case cases[] = {{17, 120, 176, 495}, {19, 240, -50, 520}};
    const int halves[] = {32, 63};
    for (const Case& c : cases) {
        const int e = design::testing::EnterRoundColumn(c.tool, c.x, c.y, c.diameter);
        ASSERT_GT(e, 0) << c.tool;
        ASSERT_EQ(PlanElementTable(6, 1, e), c.diameter);
        ASSERT_EQ(PlanElementTable(7, 1, e), 0);
    }
    WorkModel m;
    GaiModel(m);
    base::SetReporter({});
    ASSERT_TRUE(m.built);
    EXPECT_TRUE(errors.empty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int x = static_cast<int>(cases[i].x * 10), y = static_cast<int>(cases[i].y * 10), h = halves[i];
        SCOPED_TRACE(cases[i].tool);
        std::vector<std::array<int, 2>> corners;
        int base = 0;
        for (int k = 1; k < m.edgeNext; ++k) {
            const int x1 = m.edges(1, k), y1 = m.edges(2, k), z1 = m.edges(3, k);
            const int x2 = m.edges(4, k), y2 = m.edges(5, k), z2 = m.edges(6, k), cls = m.edges(7, k) % 1000;
            const bool near = std::abs(x1 - x) <= h && std::abs(y1 - y) <= h && std::abs(x2 - x) <= h &&
                              std::abs(y2 - y) <= h;
            if (!near) continue;
            // (The wall-end pass gives the column's centre point its own upright.)
            const bool centre = x1 == x && y1 == y;
            if (cls == 101 && x1 == x2 && y1 == y2 && z1 != z2 && !centre) corners.push_back({x1 - x, y1 - y});
            if (cls == 15 && z1 == z2 && (x1 != x2 || y1 != y2)) ++base;
        }
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(corners, (std::vector<std::array<int, 2>>{{-h, -h}, {-h, h}, {h, -h}, {h, h}}));
        EXPECT_EQ(base, 4);
    }
}

}  // namespace
}  // namespace design::pers
