// The room-area schedule: line names, the floor and ceiling rules of room
// groups, the wall stage with its probes and openings, and ".S4".
#include "design/schedules/room_area.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/fitting_code.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace design::schedules {
namespace {

class RoomAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShapePlanTables();
        for (int f = 1; f <= MaxFloors; ++f) {
            PlanElementNext(1, f) = 1;
            RoomNext(f) = 1;
        }
        ProjectSettings(9) = 3;
        ModuleSize = 1820;
        FolderList(1) = folder.dataPath();
        ProjectCode = QStringLiteral("ABC");
    }
    void Room(int f, int x1, int y1, int x2, int y2, int type, int code, int x3 = 0, int y3 = 0) {
        const int r = RoomNext(f);
        const int v[8] = {x1, y1, x2, y2, type, x3, y3, code};
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, f, r) = int16_t(v[k]);
        RoomNext(f) = int16_t(r + 1);
    }
    void Element(int f, int x1, int y1, int x2, int y2, int f5, int f7 = 0) {
        const int e = PlanElementNext(1, f);
        const int v[8] = {x1, y1, x2, y2, f5, 0, f7, 0};
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, e) = int16_t(v[k]);
        PlanElementNext(1, f) = int16_t(e + 1);
    }
    // The lines as "name floor area" texts.
    QStringList Lines() {
        QStringList out;
        for (const RoomAreaLine& l : RoomAreaLines())
            out << QStringLiteral("%1 %2 %3 %4").arg(l.kind).arg(l.name).arg(l.floor).arg(base_area(l.area));
        return out;
    }
    static QString base_area(double a) { return QString::number(a, 'f', 2); }

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
};

TEST_F(RoomAreaTest, LineNames) {
    EXPECT_EQ(RoomLineName(3, 11, QStringLiteral("床")), QStringLiteral("洋室（A1）床"));
    EXPECT_EQ(RoomLineName(13, 0, QStringLiteral("床")), QStringLiteral("廊下床"));
    EXPECT_EQ(RoomLineName(1, 7, QStringLiteral("壁")), QStringLiteral("押入（/7）壁"));
    EXPECT_EQ(RoomLineName(1, 30, QStringLiteral("壁")), QStringLiteral("押入（C/）壁"));
    EXPECT_EQ(RoomLineName(21, 0, QStringLiteral("天井")), QStringLiteral("その他天井"));
}

TEST_F(RoomAreaTest, EmptyPlanWritesAnEmptyScheduleAndNoWorkFile) {
    RoomAreaSet();
    EXPECT_TRUE(QFile::exists(folder.dataPath() + "ABC.S4"));
    EXPECT_EQ(testing_support::ReadAll(folder.dataPath() + "ABC.S4"), QByteArray());
    EXPECT_FALSE(QFile::exists(folder.dataPath() + "ABC.SS"));
}

TEST_F(RoomAreaTest, PorchesMakeOneLineOnFloorOne) {
    // 3.27 and 2.51 m² are cut to 3.2 and 2.5.
    ModuleSize = 1000;  // one step = 1/960 m
    Room(1, 0, 0, 960 * 3, 1046, 6, 0);   // 3 x 1.0896 = 3.2688 -> 3.2
    Room(2, 0, 0, 960 * 2, 1205, 6, 0);   // 2 x 1.2552 = 2.51 -> 2.5
    const auto lines = RoomAreaLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, QStringLiteral("ポーチ土間"));
    EXPECT_EQ(lines[0].floor, 1);
    EXPECT_NEAR(lines[0].area, 5.7, 1e-9);
    std::vector<RoomAreaLine> cut;
    AreaLineWrite(cut, {1, "x", 1, 7.999, true});
    AreaLineWrite(cut, {1, "y", 1, 0.009, true});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_FLOAT_EQ(float(cut[0].area), 7.99f);
    EXPECT_EQ(ScheduleFile(cut), QByteArray("1,\"x\",1,\"\",7.99,\"\x87\x75\"\r\n"));
}

// Areas are cut to 0.01 as the decimal numbers they stand for: 39.312 - 6.552
// held as a single is 32.7599983, still 32.76; 0.57 as a double is 0.5699999...
TEST_F(RoomAreaTest, AreasCutDownAsTheirDecimals) {
    struct Case {
        double area;
        bool single;
        const char* written;  // "" for no line
    } cases[] = {{39.312 - 6.552, true, "32.76"}, {0.57, false, "0.57"}, {7.999, true, "7.99"},
                 {4.13, true, "4.13"},            {0.009, true, ""},     {1.6562, false, "1.65"},
                 {-0.5, true, ""},                {24.024, true, "24.02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        std::vector<RoomAreaLine> lines;
        AreaLineWrite(lines, {3, "x", 1, c.area, c.single});
        const QByteArray text = ScheduleFile(lines);
        EXPECT_EQ(text, *c.written ? "3,\"x\",1,\"\"," + QByteArray(c.written) + ",\"\x87\x75\"\r\n" : QByteArray());
    }
    EXPECT_DOUBLE_EQ(CutDown(0.3 * 3, 1, false), 0.9);  // 0.8999999999999999
    EXPECT_DOUBLE_EQ(CutDown(3.2688, 1, false), 3.2);
}

TEST_F(RoomAreaTest, FloorAndCeilingRules) {
    Room(1, 0, 0, 1920, 960, 2, 11);                  // 和室 A1: 6.62
    Room(1, 0, 0, 960, 0, 1, 10000, 0, 960);          // triangle closet 1.65
    Room(1, 2000, 0, 2960, 1440, 1, 0);               // closet 1.82 x 2.73 = 4.9686 -> 4.96
    Room(1, 3000, 0, 3960, 960, 1, 11);               // closet A1
    Room(1, 4000, 0, 4960, 960, 1, 12);               // closet A2
    Room(1, 5000, 0, 5960, 960, 15, 0);               // void, floor 1: nothing
    Room(1, 6000, 0, 6960, 960, 12, 0);               // stair, floor 1: floor only
    Room(1, 7000, 0, 7960, 960, 19, 0);               // bay: no line, a beep
    Room(2, 0, 0, 960, 960, 15, 0);                   // void, floor 2: ceiling
    Room(2, 1000, 0, 1960, 960, 12, 0);               // stair, floor 2: ceiling
    Room(3, 1000, 0, 1960, 960, 12, 0);               // stair, floor 3: both
    Room(3, 0, 0, 960, 960, 13, 0);                   // corridors join
    Room(3, 2000, 0, 2960, 960, 13, 5);
    Room(3, 3000, 0, 3960, 960, 30, 0);               // type 30: a name of code and word only
    Room(3, 3000, 0, 3960, 960, 40, 0);               // type 40: no line
    const QStringList l = Lines();
    // Groups in the order HeyaSort gives the rooms.
    const QStringList expected = {
        "1 押入床 1 6.61", "2 押入天井 1 6.61",  // the triangle 1.65 and 4.96 in one line
        "1 押入（A1）床 1 3.31", "2 押入（A1）天井 1 3.31",
        "1 押入（A2）床 1 3.31", "2 押入（A2）天井 1 3.31",
        "1 和室（A1）床 1 6.62", "2 和室（A1）天井 1 6.62",
        "1 階段室床 1 3.31",
        "2 吹抜天井 2 3.31", "2 階段室天井 2 3.31",
        "1 階段室床 3 3.31", "2 階段室天井 3 3.31",
        "1 廊下床 3 6.62", "2 廊下天井 3 6.62",
        "1 床 3 3.31", "2 天井 3 3.31",
    };
    EXPECT_EQ(l, expected);
    EXPECT_EQ(boxes.beeps(), 1);  // the bay window only; rectangles are matched by their corners
}

TEST_F(RoomAreaTest, TriangleAreasAndFloorCountFallback) {
    ProjectSettings(9) = 6;
    Room(1, 0, 0, 960, 0, 2, 10011, 0, 960);
    Room(3, 0, 0, 960, 960, 2, 10011, 960, 0);
    const QStringList l = Lines();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], QStringLiteral("1 和室（A1）床 1 1.65"));
    EXPECT_EQ(l[2], QStringLiteral("1 和室（A1）床 3 1.65"));
    ProjectSettings(9) = 0;
    EXPECT_EQ(Lines().size(), 4);
}

TEST_F(RoomAreaTest, ProbesAndTriangleTest) {
    const ProbePoints up = WallProbes(0, 0, 20, 960);
    EXPECT_EQ((std::array{up.x1, up.y1, up.x2, up.y2}), (std::array{-40, 480, 60, 480}));
    const ProbePoints slope = WallProbes(0, 0, 960, 960);
    EXPECT_EQ((std::array{slope.x1, slope.y1, slope.x2, slope.y2}), (std::array{445, 515, 515, 445}));
    // Triangle (0,0), (960,0), C = (0,960).
    EXPECT_EQ(TrianglePointTest(0, 0, 960, 0, 0, 960, 100, 100), 1);
    EXPECT_EQ(TrianglePointTest(0, 0, 960, 0, 0, 960, 900, 900), 0);
    EXPECT_EQ(TrianglePointTest(0, 0, 960, 0, 0, 960, 0, 960), 0);  // the third corner
    EXPECT_EQ(TrianglePointTest(0, 0, 960, 0, 0, 960, 480, 0), 1);  // on AB
}

TEST_F(RoomAreaTest, WallAreas) {
    Room(1, 0, 0, 960, 960, 3, 0);
    auto walls = [&] {
        Element(1, 0, 0, 960, 0, 1);
        Element(1, 960, 0, 960, 960, 1);
        Element(1, 960, 960, 0, 960, 1);
        Element(1, 0, 960, 0, 0, 1);
    };
    walls();
    EXPECT_NEAR(MemberWallArea(1, 1, 2.4, 1820), 17.472, 1e-9);
    // A sliding door never set, 0.91 m wide, on the wall that runs through
    // it: the default window 1.787 m high, 17.472 less 0.91 x 1.787 =
    // 15.84583, its width counted once.
    Element(1, 0, 0, 480, 0, 2);
    EXPECT_NEAR(MemberWallArea(1, 1, 2.4, 1820), 17.472 - 0.91 * 1.787, 1e-9);
    Element(1, 480, 480, 1400, 480, 1);  // past the corner: not counted
    Element(1, 500, 500, 500, 600, 3);   // a column: never counted
    EXPECT_NEAR(MemberWallArea(1, 1, 2.4, 1820), 17.472 - 0.91 * 1.787, 1e-9);
    // The same door, and a waist wall (2.4 - 0.6 = 1.8 m open) in its place,
    // on the wall that runs through it, where the wall stops at it, and where
    // the wall leaves a gap of 240 steps beside it.
    for (int f5 : {2, 8})
        for (int wallFrom : {0, 480, 720}) {
            SCOPED_TRACE(testing::Message() << f5 << " " << wallFrom);
            PlanElementNext(1, 1) = 1;
            walls();
            PlanElementTable(1, 1, 1) = int16_t(wallFrom);
            Element(1, 0, 0, 480, 0, f5);
            const double gap = wallFrom == 720 ? 240 / 480.0 * 0.91 * 2.4 : 0;
            EXPECT_NEAR(MemberWallArea(1, 1, 2.4, 1820), 17.472 - 0.91 * (f5 == 8 ? 1.8 : 1.787) - gap, 1e-9);
        }

    struct Case {
        int f5, f7;
        double opening;  // m² per 0.91 m of length
    } cases[] = {{5, 0, 1.787}, {5, -2000, 2.0}, {5, 1, 0.001}, {18, 0, 1.4}, {318, 0, 0}, {305, 0, -1}, {8, 0, 1.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f5);
        for (int e = 1; e <= 10; ++e) PlanElementTable(5, 1, e) = 0;  // the scan visits the counter's slot too
        PlanElementNext(1, 1) = 1;
        Element(1, 0, 480, 480, 480, c.f5, c.f7);
        const double a = MemberWallArea(1, 1, 2.4, 1820);
        if (c.opening < 0) EXPECT_NEAR(a, 0, 1e-9);  // a bay window's fitting adds nothing
        else EXPECT_NEAR(a, 0.91 * 2.4 - 0.91 * c.opening, 1e-9);
    }
    // Corners out of order count nothing.
    RoomTable(1, 1, 1) = 960;
    RoomTable(3, 1, 1) = 0;
    EXPECT_EQ(MemberWallArea(1, 1, 2.4, 1820), 0);
}

TEST_F(RoomAreaTest, WallLengthsPastSixtyTwoMetresDoNotOverflow) {
    Room(1, 0, 0, 30000, 30000, 3, 0);
    Element(1, 0, 0, 30000, 0, 1);
    Element(1, 0, 30000, 30000, 30000, 1);
    EXPECT_NEAR(MemberWallArea(1, 1, 2.4, 1820), 60000 / 480.0 * 0.91 * 2.4, 1e-6);
}

TEST_F(RoomAreaTest, TriangleWallsAlongTheSidesDoNotCount) {
    Room(1, 0, 0, 960, 0, 2, 10000, 0, 960);
    Element(1, 0, 0, 960, 0, 1);       // side AB
    Element(1, 100, 100, 100, 300, 1); // partition inside: 200 steps
    EXPECT_NEAR(MemberWallArea(1, 1, 2.4, 1820), 200 / 480.0 * 0.91 * 2.4, 1e-9);
}

}  // namespace
}  // namespace design::schedules

namespace design::schedules {
namespace {

// An opening whose heights were never set (field 7 is 0) is taken off the
// walls as the window every drawing of the house shows it: 1.787 m high,
// as if set so, whatever its kind, a single sliding door too (1.8 m, and
// 0.9 m for that door, before). Each 0.91 m long in a 2.4 m room.
TEST_F(RoomAreaTest, AnOpeningNeverSetIsTakenOffAsTheDefaultWindow) {
    Room(1, 0, 0, 960, 960, 3, 0);
    for (const int f5 : {2, 4, 5, 6, 7, 11, 105}) {
        SCOPED_TRACE(f5);
        double area[2] = {};
        for (const int f7 : {0, shared::fitting::kUnsetHeightMm}) {
            for (int e = 1; e <= 10; ++e) PlanElementTable(5, 1, e) = 0;
            PlanElementNext(1, 1) = 1;
            Element(1, 0, 480, 480, 480, f5, f7);
            area[f7 != 0] = MemberWallArea(1, 1, 2.4, 1820);
        }
        EXPECT_NEAR(area[0], 0.91 * 2.4 - 0.91 * 1.787, 1e-9);
        EXPECT_NEAR(area[0], area[1], 1e-9);
    }
}

}  // namespace
}  // namespace design::schedules
