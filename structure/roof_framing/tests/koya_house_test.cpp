// The roof framing plan opened on houses entered as a user enters them: the
// house a new user entered by hand (project "HOUSE1": walls drawn through
// their openings, plain columns, hip roofs over a two-floor block and a
// one-floor wing) and tools/projgen's L-shaped house with hip and gable
// roofs. The rafter rows of the roof data file, the wall support between
// floors and a beam sized on the generated framing are worked by hand.
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "platform/ui/code_combo.h"
#include "shared/plan_draw/tests/call_text.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace structure;

namespace {

using Row = std::array<int, 9>;

// The element rows of a roof data file, decoded from its bytes: records from
// the second on, 14 elements of nine little-endian 16-bit words each.
std::vector<Row> K7Rows(const QString& path) {
    const QByteArray b = testing_support::ReadAll(path);
    std::vector<Row> rows;
    for (int r = 256; r + 256 <= b.size(); r += 256)
        for (int e = 0; e < 14; ++e) {
            Row v{};
            for (int k = 0; k < 9; ++k) {
                const int at = r + 18 * e + 2 * k;
                v[size_t(k)] = int16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
            }
            if (v[6] > 0) rows.push_back(v);
        }
    return rows;
}

class RoofFramingOnHouse : public kz_plan_test::SamplePlanTest {
protected:
    void openHandEntered() {
        ASSERT_NO_FATAL_FAILURE(StartOnHandEnteredHouse(InstallRoofFramingPlan));
        main->StartKind(4);
        ASSERT_EQ(StructDrawState, 4);
    }
};

}  // namespace

// The wing's north face (eaves (2720, 1350)-(800, 1350) at 3136 mm, height
// coordinate 4496, hips up to (1760, 2310) at 4112): without "KSIZE.K" the
// pitch is 300 mm, 300 × 960 / 1820 = 158.24 units. Rafters stand at right
// angles to the eaves from its west end x = 800 every 158.24 units; the one
// at 800 touches the face only at its corner, the 13th (2857) lies beyond
// 2720 + 10. Each runs from the eaves to a hip (y = 1350 + (x − 800) west of
// the ridge's end at 1760, 2310 − (x − 1760) east of it), its heights on the
// face's plane z = 4496 − 0.4 (y − 1350).
TEST_F(RoofFramingOnHouse, RaftersOfTheWingsFaceStandAtThePitchFromTheEaves) {
    ASSERT_NO_FATAL_FAILURE(openHandEntered());
    std::vector<Row> rafters;
    for (const Row& v : K7Rows(tp.dataPath() + "HOUSE1.K7"))
        if (v[6] == 13 && v[7] % 10 == 1 && v[1] == 1350 && v[0] > 800 && v[0] < 2720) rafters.push_back(v);
    const std::vector<Row> expected = {
        {958, 1350, 4496, 958, 1508, 4433, 13, 1, 0},    {1116, 1350, 4496, 1116, 1666, 4370, 13, 1, 0},
        {1275, 1350, 4496, 1275, 1825, 4306, 13, 1, 0},  {1433, 1350, 4496, 1433, 1983, 4243, 13, 1, 0},
        {1591, 1350, 4496, 1591, 2141, 4180, 13, 1, 0},  {1749, 1350, 4496, 1749, 2299, 4116, 13, 1, 0},
        {1908, 1350, 4496, 1908, 2162, 4171, 13, 1, 0},  {2066, 1350, 4496, 2066, 2004, 4234, 13, 1, 0},
        {2224, 1350, 4496, 2224, 1846, 4298, 13, 1, 0},  {2382, 1350, 4496, 2382, 1688, 4361, 13, 1, 0},
        {2541, 1350, 4496, 2541, 1529, 4424, 13, 1, 0},  {2699, 1350, 4496, 2699, 1371, 4488, 13, 1, 0}};
    EXPECT_EQ(rafters, expected);
    EXPECT_TRUE(errors.isEmpty());
}

// The wall support on the L-shaped house (floor 1: walls around x 0 .. 5760,
// y 0 .. 2880 and x 0 .. 2880, y 2880 .. 5760, the north wall in two pieces
// that join into one run 0 .. 5760, a window drawn over it; floor 2: the box
// x 2880 .. 5760, y 0 .. 2880 with a window on its east wall). The north run
// of floor 1 is covered at its east end by the north wall of floor 2: it is
// cut to that piece, supported above, and its west part 0 .. 2880 follows as
// a new run, unsupported. The east wall of the gable wing has no wall above,
// and its midpoint (2880, 4320) lies outside floor 2's room. Floor 2's east
// wall, its window taken in, lies wholly on floor 1's east wall.
TEST_F(RoofFramingOnHouse, WallSupportOfTheLShapedHouseWorkedByHand) {
    Hooks() = StructHooks{};
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/l_gable_wing.txt")),
                             tp.dataPath());
    main.reset(KozoMain({tp.dataPath() + "LGABL1"}));
    ASSERT_TRUE(main);
    KozoPlanRead();
    using namespace roof_data;
    RoofDataRun run = RunFromProject();
    ReadRoofPlan(run, base::RecordFile(tp.dataPath() + "LGABL1.M2"));
    FloorLevels(run);
    MarkInterior(run);
    ExteriorWalls(run);
    WallSupport(run);
    ASSERT_EQ(run.planFloorCount, 2);
    // floor, ends, kind code, supported from below, carrying the floor above.
    const struct {
        int floor, x1, y1, x2, y2, code, below, above;
    } cases[] = {
        {1, 2880, 0, 5760, 0, 1, 0, 1},      // the north run, cut to the piece under floor 2
        {1, 0, 0, 2880, 0, 1, 0, 0},         // its west part, appended
        {1, 5760, 0, 5760, 2880, 1, 0, 1},   // the east wall under floor 2's
        {1, 2880, 2880, 2880, 5760, 1, 0, 0},
        // The windows lie on walls drawn through them: each is taken into
        // its wall's line and is no run of its own.
        {2, 5760, 0, 5760, 2880, 1, 1, 0},   // floor 2's east wall over floor 1's
        {2, 2880, 0, 5760, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        int found = 0;
        for (int r = 1; r < run.floorWallNext[size_t(c.floor)]; ++r) {
            auto v = [&](int k) { return int(run.floorWallLines(c.floor, k, r)); };
            if (v(1) != c.x1 || v(2) != c.y1 || v(3) != c.x2 || v(4) != c.y2) continue;
            ++found;
            EXPECT_EQ(v(5), c.code) << c.floor << ' ' << c.x1 << ' ' << c.y1;
            EXPECT_EQ(run.wallContinues(c.floor, r, 1), c.below) << c.floor << ' ' << c.x1 << ' ' << c.y1;
            EXPECT_EQ(run.wallContinues(c.floor, r, 2), c.above) << c.floor << ' ' << c.x1 << ' ' << c.y1;
        }
        EXPECT_EQ(found, 1) << c.floor << ' ' << c.x1 << ' ' << c.y1 << ' ' << c.x2 << ' ' << c.y2;
    }
    EXPECT_EQ(run.floorWallNext[1], 8);  // six runs and the appended piece
    EXPECT_TRUE(errors.isEmpty());
}

// "桁寸法" with "150" along the line x = 800 of the hand-entered house, from
// the south wall up to the north wall (clicked bottom to top): the rooms gave
// that line as the 和室's edge, the 洋室's and the stair's, once more under the
// floor-2 rooms (y 1350 .. 2790 and 2790 .. 4230): five beams without a
// height, each lying within the stretch, all go; the wall-abutment line of
// the roof data on the same line is no beam and stays. The saved file, read
// on its own, holds one beam there, (800, 1350)-(800, 4230) with code 3.
TEST_F(RoofFramingOnHouse, ABeamSizedOverTheRoomsEdgesReplacesThemAll) {
    ASSERT_NO_FATAL_FAILURE(openHandEntered());
    auto onLine = [](int f) {
        int beams = 0;
        for (int i = 1; i < RoofFramingCount(f); ++i)
            if (RoofFramingTable(f, 5, i) == 1 && RoofFramingTable(f, 1, i) == 800 && RoofFramingTable(f, 3, i) == 800)
                ++beams;
        return beams;
    };
    ASSERT_EQ(onLine(1), 5);
    const int before = RoofFramingCount(1);
    option(7);  // 桁寸法
    PaletteWindow()->Combo1->setCurrentIndex(2);
    click(80, 423);
    click(80, 135);
    EXPECT_EQ(RoofFramingCount(1), before + 1);
    EXPECT_EQ(onLine(1), 1);
    const int n = RoofFramingCount(1) - 1;
    EXPECT_EQ((std::array<int, 7>{RoofFramingTable(1, 1, n), RoofFramingTable(1, 2, n), RoofFramingTable(1, 3, n),
                                  RoofFramingTable(1, 4, n), RoofFramingTable(1, 5, n), RoofFramingTable(1, 6, n),
                                  RoofFramingTable(1, 7, n)}),
              (std::array<int, 7>{800, 1350, 800, 4230, 1, 3, 0}));

    boxes.answer(platform::MsgResult::OK);  // 保存して作図を終了します。
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/roof_framing/tests/check_k4.py")),
              tp.dataPath() + "HOUSE1.K4"});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList atX800;
    for (const QString& line : QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList w = line.split(' ');
        if (w.size() == 8 && w[0] == "1" && w[1] == "800" && w[3] == "800") atX800 << line;
    }
    EXPECT_EQ(atX800.join(" / ").toStdString(), "1 800 1350 800 4230 9 0 0 / 1 800 1350 800 4230 1 3 0");
    EXPECT_TRUE(errors.isEmpty());
}

// Sizing the middle (1280 .. 2240) of the north beam of the wing's room once
// it carries "210" (code 5) over 800 .. 2720: the sized beam keeps 800 ..
// 1280, its part past the stretch, 2240 .. 2720 with code 5, is stored as a
// new member and drawn at once (a light-blue band, colour 9, with its label),
// then the stretch itself with "150".
TEST_F(RoofFramingOnHouse, APieceSplitOffBySizingIsDrawnAsItIsStored) {
    ASSERT_NO_FATAL_FAILURE(openHandEntered());
    option(7);  // 桁寸法
    PaletteWindow()->Combo1->setCurrentIndex(4);
    click(80, 135);
    click(272, 135);
    PaletteWindow()->Combo1->setCurrentIndex(2);
    platform::Canvas::Recorder rec(SakuzWindow()->canvas());
    click(128, 135);
    click(224, 135);
    QStringList bands;
    for (const QString& call : plan_draw_testing::CallTexts(rec.calls()))
        if (call.startsWith("Box(")) bands << call;
    EXPECT_EQ(bands.join(" / ").toStdString(), "Box(224,133,272,137) c9 / Box(128,133,224,137) c9");
    QStringList beams;
    for (int i = 1; i < RoofFramingCount(1); ++i)
        if (RoofFramingTable(1, 5, i) == 1 && RoofFramingTable(1, 2, i) == 1350 && RoofFramingTable(1, 4, i) == 1350)
            beams << QStringLiteral("%1-%2 %3")
                         .arg(RoofFramingTable(1, 1, i))
                         .arg(RoofFramingTable(1, 3, i))
                         .arg(RoofFramingTable(1, 6, i));
    EXPECT_EQ(beams.join(" / ").toStdString(), "-1120-800 0 / -1120-800 0 / 800-1280 5 / 2240-2720 5 / 1280-2240 3");
    EXPECT_TRUE(errors.isEmpty());
}
