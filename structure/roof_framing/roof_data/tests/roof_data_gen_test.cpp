// YaneDataGen on a whole project: a two-storey house under a hip roof of
// known size and pitch. The written ".K7" is checked by an independent
// reader (check_k7.py): the roof area against the plan area × √(1 + pitch²),
// the ground wall length against the perimeter, and every purlin and rafter
// end against its face's plane.
#include "base/bytes.h"
#include "base/numbers.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/koya_roof_data.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/roof_framing/roof_data/tests/roof_data_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/roof_data_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/roof_exterior/yane_syukei.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

using namespace structure;
using namespace structure::roof_data;
using roof_test::AddElement;
using roof_test::AddRoom;

namespace {

// Eaves 480 units (910 mm) outside the floor-1 walls, at the floor-2 eaves level.
constexpr int EavesZ = 2720;
constexpr double Pitch = 0.4;

// check_k7.py on a written roof data file; `upper` names the rooms of the storey above.
int CheckK7(const QString& k7, const QString& m2, double planArea, double pitch, double perimeter,
            const QString& upper, QString* out) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/check_k7.py")), k7, m2,
              QString::number(planArea, 'f', 6), QString::number(pitch), QString::number(perimeter, 'f', 3), upper});
    EXPECT_TRUE(py.waitForFinished(20000));
    *out = QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError());
    return py.exitCode();
}

// The roof data of a project in `folder` made anew from its plan and roof plan.
RoofData GenerateRoofData(const QString& folder, const QString& code, QList<int>* errors) {
    StructStringTable(1) = folder;
    ProjectCode = code;
    base::SetReporter([errors](int n) {
        errors->append(n);
        return base::TrapAnswer::Leave;
    });
    KozoPlanRead();
    YaneDataGen();
    base::SetReporter({});
    return ReadRoofData(folder + code + ".K7");
}

// A house description with every plan point turned a quarter round the
// origin `turns` times ((x, y) to (-y, x)), and mirrored across x = 0 after.
// A room keeps its corners low first, as the plan stores them.
QString TurnedHouse(const QString& text, int turns, bool mirrored) {
    QStringList lines = text.split(u'\n');
    for (QString& l : lines) {
        QStringList w = l.split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        std::vector<std::pair<int, int>> points;
        if (w[0] == QStringLiteral("room") || w[0] == QStringLiteral("wall")) points = {{1, 2}, {3, 4}};
        else if (w[0] == QStringLiteral("roof")) points = {{1, 2}, {4, 5}};
        else continue;
        for (const auto& [a, b] : points) {
            int x = w[a].toInt(), y = w[b].toInt();
            for (int k = 0; k < turns; ++k) std::tie(x, y) = std::pair{-y, x};
            if (mirrored) x = -x;
            w[a] = QString::number(x), w[b] = QString::number(y);
        }
        // A room is stored by its low and its high corner, whichever way round.
        if (w[0] == QStringLiteral("room"))
            for (const int k : {1, 2})
                if (w[k].toInt() > w[k + 2].toInt()) w.swapItemsAt(k, k + 2);
        l = w.join(u' ');
    }
    return lines.join(u'\n');
}

RoofData GenerateFromText(const QString& text, const QString& code, QList<int>* errors) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    testing_support::WriteAll(tp.path() + "house.txt", text.toUtf8());
    projgen::GenerateProject(tp.path() + "house.txt", tp.dataPath());
    return GenerateRoofData(tp.dataPath(), code, errors);
}

double PlanLength(const RoofDataElement& e) { return std::hypot(e(4) - e(1), e(5) - e(2)); }


class RoofDataGenFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("HIP");
        ModuleSize = 1820;
        ProjectSettings(1) = 500;
        ProjectSettings(2) = 3000;
        ProjectSettings(3) = 6000;
        ProjectSettings(9) = 2;
        base::SetReporter([this](int n) {
            errors.append(n);
            return answer;
        });
        // Floor 1: 4800 × 3600 with a window and a door in the outer walls,
        // walls inside between the rooms, columns at the corners.
        for (const std::vector<int>& e : std::vector<std::vector<int>>{
                 {0, 0, 1200, 0, 1}, {1200, 0, 1800, 0, 6, 0, 1100}, {1800, 0, 4800, 0, 1},
                 {4800, 0, 4800, 3600, 1}, {0, 3600, 600, 3600, 1}, {600, 3600, 1800, 3600, 2, 0, 2000},
                 {1800, 3600, 4800, 3600, 1}, {0, 0, 0, 3600, 1}, {2400, 0, 2400, 3600, 1},
                 {2400, 1800, 4800, 1800, 1}, {3600, 1800, 3600, 3600, 1}, {0, 0, 0, 0, 3},
                 {4800, 3600, 4800, 3600, 3}})
            AddElement(1, e);
        AddRoom(1, 0, 0, 2400, 3600, 2);
        AddRoom(1, 2400, 0, 4800, 1800, 3);
        AddRoom(1, 3600, 1800, 4800, 3600, 9);
        AddRoom(1, 2400, 1800, 3600, 3600, 3);
        for (const std::vector<int>& e : std::vector<std::vector<int>>{
                 {0, 0, 2400, 0, 1}, {2400, 0, 2400, 3600, 1}, {0, 3600, 2400, 3600, 1}, {0, 0, 0, 3600, 1}})
            AddElement(2, e);
        AddRoom(2, 0, 0, 2400, 3600, 3);
        const int f9e = base::CInt((6150 - EavesZ) * 1820 / 960.0);
        const int f9r = base::CInt((6150 - (EavesZ - 912)) * 1820 / 960.0);
        roofLines = roof_test::HipRoof(-480, -480, 5280, 4080, EavesZ, Pitch, 1, 1 + 10 * 910, f9e, f9r);
        testing_support::WriteAll(file(".M2"), roof_test::RoofPlanFile(roofLines, 5));
    }
    void TearDown() override { base::SetReporter({}); }
    QString file(const char* ext) const { return tp.dataPath() + "HIP" + ext; }

    testing_support::TempProgramFolder tp;
    std::vector<roof_test::Line> roofLines;
    QList<int> errors;
    base::TrapAnswer answer = base::TrapAnswer::Leave;
};

}  // namespace

TEST_F(RoofDataGenFiles, HipRoofOfKnownSizeAndPitch) {
    const QByteArray roofPlan = testing_support::ReadAll(file(".M2"));
    CurrentFloor = 2;
    YaneDataGen();
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_EQ(testing_support::ReadAll(file(".M2")), roofPlan);  // the roof plan is only read
    EXPECT_FALSE(QFile::exists(file(".S1")));                    // nor is the take-off's ".S1" made
    EXPECT_FALSE(QFile::exists(tp.path() + "KSIZE.K"));

    const RoofData d = ReadRoofData(file(".K7"));
    const double planArea = (5760 / 960.0 * 1.82) * (4560 / 960.0 * 1.82);
    EXPECT_EQ(d.header.roofAreaTenths(), base::CInt(planArea * std::sqrt(1 + Pitch * Pitch) * 10));
    EXPECT_EQ(d.header.moduleSize(), 1820);
    EXPECT_EQ(d.header.groundWallLengthCm(), base::CInt(16800 * 1820 / 9600.0));
    EXPECT_EQ(d.header.openingWidthCount(2), 1);  // the window of 600: class (648 \ 240) = 2
    EXPECT_EQ(d.header.roofAreaPart(1), d.header.roofAreaTenths());
    EXPECT_EQ(d.header.wallAreaPart(1), d.header.netWallAreaTenths());
    EXPECT_GT(d.header.netWallAreaTenths(), 0);
    int count[15] = {};
    for (const RoofDataElement& e : d.elements()) ++count[e.kind()];
    // The outline: 8 eaves pieces, 4 hips and the ridge once, with its beam line.
    EXPECT_EQ(count[1], 8);
    EXPECT_EQ(count[4], 4);
    EXPECT_EQ(count[3], 1);
    EXPECT_EQ(count[12], 1);
    EXPECT_GT(count[11], 0);
    EXPECT_GT(count[13], 0);
    EXPECT_GT(count[14], 0);

    auto check = [&](const QString& k7, QString* out) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/check_k7.py")), k7,
                  file(".M2"), QString::number(planArea, 'f', 6), QString::number(Pitch),
                  QString::number(16800 * 1820 / 9600.0, 'f', 3)});
        EXPECT_TRUE(py.waitForFinished(20000));
        *out = QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError());
        return py.exitCode();
    };
    QString out;
    EXPECT_EQ(check(file(".K7"), &out), 0) << out.toStdString();
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral("OK"))) << out.toStdString();
    // The reader does see a purlin lifted off its face and a wrong roof area.
    QByteArray bad = testing_support::ReadAll(file(".K7"));
    bad[18] = char(bad[18] + 5);
    for (int at = 256; at + 18 <= bad.size(); at += 18)
        if (bad[at + 12] == 11) {
            bad[at + 4] = char(bad[at + 4] + 40);
            break;
        }
    testing_support::WriteAll(file(".bad"), bad);
    EXPECT_EQ(check(file(".bad"), &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("roof area"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("kind 11 end"))) << out.toStdString();

    // The framing from the rooms: floor 1 has the room edges of both floors
    // and the joists under the room of floor 2.
    EXPECT_GT(RoofFramingCount(1), 1 + 4 * 5);
    EXPECT_EQ(RoofFramingCount(2), 1 + 4);
    // The first framing copies the outline and the struts onto their floor.
    EXPECT_TRUE(KoyaRoofDataCopy(2));
    EXPECT_GT(RoofFramingCount(1), 1 + 4 * 5 + 13);
}

TEST_F(RoofDataGenFiles, WithoutARoofPlanTheFileStillHoldsTheWalls) {
    QFile::remove(file(".M2"));
    YaneDataGen();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(file(".M2")));
    const RoofData d = ReadRoofData(file(".K7"));
    ASSERT_EQ(d.records.size(), 1u);
    EXPECT_EQ(d.header.elementRecords(), 1);
    EXPECT_TRUE(d.elements().empty());
    EXPECT_EQ(d.header.roofAreaTenths(), 0);
    EXPECT_EQ(d.header.groundWallLengthCm(), 3185);
    EXPECT_GT(RoofFramingCount(1), 1);
}

TEST_F(RoofDataGenFiles, AFullTableIsReportedAndNothingIsWrittenPastIt) {
    // A face of 21 vertices: the subscript error; "leave" keeps the old file.
    std::vector<roof_test::Line> lines;
    for (int i = 0; i < 21; ++i) lines.push_back({(i + 1) * 100, 0, 5000, i * 100, 0, 5000, 1, 1});
    testing_support::WriteAll(file(".M2"), roof_test::RoofPlanFile(lines, 2));
    testing_support::WriteAll(file(".K7"), QByteArray(512, 'x'));
    YaneDataGen();
    EXPECT_EQ(errors, QList<int>{9});
    EXPECT_EQ(testing_support::ReadAll(file(".K7")), QByteArray(512, 'x'));
    // "Ignore" goes on with the next stage and writes the file.
    errors.clear();
    answer = base::TrapAnswer::Ignore;
    YaneDataGen();
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.first(), 9);
    EXPECT_EQ(ReadRoofData(file(".K7")).header.moduleSize(), 1820);
}

// A house written as the design program saves it (tools/projgen): a lean-to
// over floor 1 and a hip roof over floor 2, their faces numbered.
TEST_F(RoofDataGenFiles, DesignProjectWithNumberedFaces) {
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/hip_faces.txt")),
                             tp.dataPath());
    ProjectCode = QStringLiteral("HIPK7");
    KozoPlanRead();
    YaneDataGen();
    EXPECT_TRUE(errors.isEmpty());
    const RoofData d = ReadRoofData(tp.dataPath() + "HIPK7.K7");
    int count[3][15] = {};
    for (const RoofDataElement& e : d.elements()) ++count[std::clamp(e.floor(), 0, 2)][e.kind()];
    // Floor 1, the lean-to: eaves, two verges, the wall abutment; purlins and struts.
    EXPECT_EQ(count[1][1], 1);
    EXPECT_EQ(count[1][2], 2);
    EXPECT_EQ(count[1][6], 1);
    EXPECT_GT(count[1][11], 0);
    EXPECT_GT(count[1][13], 0);
    EXPECT_GT(count[1][14], 0);
    // Floor 2, the hip roof: four eaves, four hips, the ridge and its beam line.
    EXPECT_EQ(count[2][1], 4);
    EXPECT_EQ(count[2][4], 4);
    EXPECT_EQ(count[2][3], 1);
    EXPECT_EQ(count[2][12], 1);
    EXPECT_GT(count[2][11], 0);
    EXPECT_GT(count[2][14], 0);
    EXPECT_EQ(d.header.openingWidthCount(2), 1);
    EXPECT_GT(d.header.roofAreaTenths(), 0);
}

// A one-floor L of 6 x 3 and 3 x 3 modules, a hip roof over the long arm and
// a gable over the short one, with a second floor over the east half of the
// long arm under a pyramid roof (tools/projgen/houses/l_gable_wing.txt), all
// rising 4 in 10 from the walls: two of the pyramid's hips lie in plan over
// hips of the roof below, 2900 mm higher, and are its own all the same. The
// lower hip was dragged over the whole arm, under floor 2 too: it is roof
// only west of floor 2, with two of its hips; its east eave, under floor 2's
// east wall, bounds no roof left, and the north and south eaves end at
// floor 2's west wall (five eaves on floor 1: those two, the west eave and
// the gable's two). The independent reader checks the sloped area, 3 x 5460
// x 5460 mm² x √1.16 = 96.3 m² (with the lower hip whole, 128.4), that no
// line or strut of floor 1 lies inside floor 2's box, the perimeter of 24
// modules (4368 cm) and every purlin and rafter end against its face.
TEST_F(RoofDataGenFiles, UpperRoofOverTheRoofBelow) {
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/l_gable_wing.txt")),
                             tp.dataPath());
    ProjectCode = QStringLiteral("LGABL1");
    KozoPlanRead();
    YaneDataGen();
    EXPECT_TRUE(errors.isEmpty());
    const RoofData d = ReadRoofData(tp.dataPath() + "LGABL1.K7");
    int count[3][15] = {};
    for (const RoofDataElement& e : d.elements()) ++count[std::clamp(e.floor(), 0, 2)][e.kind()];
    EXPECT_EQ(count[1][4], 2);
    EXPECT_EQ(count[2][4], 4);
    EXPECT_EQ(count[1][1], 5);
    // Where the lower hip now stops, at floor 2's west wall (x 2880), it
    // meets that wall in two sloped wall lines, from each eave up to the
    // ridge: 1440 units in plan rising 576 (2730 mm rising 1092 mm).
    EXPECT_EQ(count[1][6], 2);
    for (const RoofDataElement& e : d.elements())
        if (e.floor() == 1 && e.kind() == roof_kind::WallAbutment) {
            EXPECT_EQ(e(1), 2880);
            EXPECT_EQ(e(4), 2880);
            EXPECT_EQ(std::abs(e(5) - e(2)), 1440);
            EXPECT_NEAR(std::abs(e(6) - e(3)), 576, 1);
        }
    EXPECT_EQ(count[2][1], 4);
    EXPECT_EQ(d.header.roofAreaTenths(), 963);
    EXPECT_EQ(d.header.groundWallLengthCm(), 4368);
    EXPECT_EQ(d.header.openingWidthCount(4), 3);  // three windows of one module: (960 + 48) \ 240
    QString out;
    EXPECT_EQ(CheckK7(tp.dataPath() + "LGABL1.K7", tp.dataPath() + "LGABL1.M2", 3 * 5460.0 * 5460 / 1e6, 0.4, 4368,
                      QStringLiteral("2:2880,0,5760,2880"), &out),
              0)
        << out.toStdString();
}

// The net exterior wall area (header word 10, tenths of a m²) of the L-shaped
// house of tools/projgen/houses/l_hand_windows.txt, its two windows placed on
// walls that run on through them, then with the north wall stopping at its
// window, then with both walls stopping at theirs: the same walls each time.
// No roof: every wall stands from its floor's base to its eaves level (module
// 1820, foundation 500, eaves 3000 and 5900 mm: heights 5886 - 4304 = 1582
// and 4304 - 2774 = 1530 height units). Floor 1's outline is 24 modules
// (23040 units), floor 2's 12 (11520 units), so the gross area is (23040 x
// 1582 + 11520 x 1530) x (1820 / 9600)² = 1943550.7 cm² = 194.36 m²; less
// the windows, 2 x 2.73 x 1.8 m² taken to whole m² as they are added (5, then
// 10): 184.36 m², word 1844. (Before, the north window was measured again
// over its wall and the south wall only up to its window's far end; in the
// file as written the two errors happen to cancel.)
TEST_F(RoofDataGenFiles, WallsDrawnThroughTheirWindowsMeasureAsWallsStoppingAtThem) {
    const QString house = testing_support::SourceFile(QStringLiteral("tools/projgen/houses/l_hand_windows.txt"));
    QString text = QString::fromUtf8(testing_support::ReadAll(house));
    const std::pair<const char*, const char*> stops[] = {{"", ""},
                                                         {"wall 0 0 2880 0\n", "wall 0 0 1440 0\n"},
                                                         {"wall 5760 2880 2880 2880\n", "wall 5760 2880 4320 2880\n"}};
    for (int v = 0; v < 3; ++v) {
        const auto [from, to] = stops[v];
        const QString code = QStringLiteral("LHWIN%1").arg(v + 1);
        SCOPED_TRACE(code.toStdString());
        if (*from) {
            const qsizetype at = text.indexOf(QLatin1String(from));  // floor 1's
            ASSERT_GE(at, 0) << from;
            text.replace(at, qsizetype(strlen(from)), QLatin1String(to));
        }
        text.replace(QRegularExpression("code LHWIN\\d"), "code " + code);
        const QString description = tp.dataPath() + code + ".txt";
        testing_support::WriteAll(description, text.toUtf8());
        projgen::GenerateProject(description, tp.dataPath());
        ProjectCode = code;
        KozoPlanRead();
        YaneDataGen();
        EXPECT_TRUE(errors.isEmpty());
        const QByteArray k7 = testing_support::ReadAll(tp.dataPath() + code + ".K7");
        ASSERT_GE(k7.size(), 256);
        EXPECT_EQ(base::GetI16(k7, 20), 1844);
        EXPECT_EQ(base::GetI16(k7, 24), 24 * 182);  // the perimeter in cm
    }
}

// The faces found: none without a roof plan, or with roof lines that no
// face number holds together; the hip roof's four otherwise.
TEST_F(RoofDataGenFiles, FacesFoundAreCounted) {
    YaneDataGen();
    EXPECT_EQ(RoofFacesFound, 4);
    QFile::remove(file(".M2"));
    YaneDataGen();
    EXPECT_EQ(RoofFacesFound, 0);
    std::vector<roof_test::Line> unnumbered = roofLines;
    for (roof_test::Line& l : unnumbered) l.face = 0;
    testing_support::WriteAll(file(".M2"), roof_test::RoofPlanFile(unnumbered, 1));
    YaneDataGen();
    EXPECT_EQ(RoofFacesFound, 0);
}

namespace {

// The hand-entered house's plan and roof plan copied into `dataFolder` and
// its roof data generated as the structural program does; the error numbers
// reported on the way (each answered "leave").
QList<int> GenerateHandEnteredRoofData(const QString& dataFolder) {
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house/"));
    for (const char* ext : {".M1", ".M2"})
        EXPECT_TRUE(QFile::copy(from + "HOUSE1" + ext, dataFolder + "HOUSE1" + ext)) << ext;
    StructStringTable(1) = dataFolder;
    ProjectCode = QStringLiteral("HOUSE1");
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors.append(n);
        return base::TrapAnswer::Leave;
    });
    KozoPlanRead();
    YaneDataGen();
    base::SetReporter({});
    return errors;
}

}  // namespace

// The net exterior wall area (header word 10, tenths of a m²) of the house a
// new user entered by hand, its windows and doors placed on walls drawn
// through them, measured from the floor levels (module 1820: base 5886,
// floor-1 eaves 4304, floor-2 eaves 2827) and the roof faces over the walls.
// Floor 1, the two-storey block's west, north and south walls, 7 modules
// (6720 units), stand to the floor-1 eaves, 1582 units (2.999 m); the wing's
// north, east and south walls, 6720 units, to the wing roof's eaves on them
// at 4496, 1390 units (2.635 m); floor 2's 10 modules (9600 units) stand from
// 4304 to the hip roof over them, 240 units in from its eaves at 3019 and
// falling 2 in 5: 2923, 1381 units (2.618 m). Gross (6720 x 1582 + 6720 x
// 1390 + 9600 x 1381) x (1820 / 9600)² = 1194327.2 cm² = 119.43 m²; less the
// openings as the program sums them, 14 m² (floor 2's windows have no height
// set): 105.43 m², word 1054. Each opening used to be measured again as a
// wall line over its wall, and the south wall of the block only under two
// of its openings: 127.3 m².
TEST(RoofDataWallArea, HandEnteredHouseMeasuresEveryWallOnce) {
    testing_support::TempProgramFolder tp;
    const QList<int> errors = GenerateHandEnteredRoofData(tp.dataPath());
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    const QByteArray k7 = testing_support::ReadAll(tp.dataPath() + "HOUSE1.K7");
    ASSERT_GE(k7.size(), 256);
    EXPECT_EQ(base::GetI16(k7, 20), 1054);
}

// The building's perimeter in the header (the take-off's 基礎巾木 and 犬走り
// are reckoned from it) on the house a new user entered by hand: floor 1 is
// a box of 4 x 3 modules (plan x -1120 .. 2720, y 1350 .. 4230), so its
// outline is 14 modules, 14 x 182 cm = 2548 cm (25.5 m), though its windows
// and doors were placed on walls drawn through them (summed one by one, the
// wall lines once came to 2912 cm, 29.1 m). Beside it, lines that overlap,
// repeat or continue each other along one straight line count where they lie
// once.
TEST(RoofDataPerimeter, TheOutlineCountsOnce) {
    testing_support::TempProgramFolder tp;
    const QList<int> errors = GenerateHandEnteredRoofData(tp.dataPath());
    ASSERT_EQ(ModuleSize, 1820);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    const RoofData d = ReadRoofData(tp.dataPath() + "HOUSE1.K7");
    EXPECT_EQ(d.header.groundWallLengthCm(), 14 * 182);

    // Lines in plan units: x1, y1, x2, y2, and the length they cover.
    const struct {
        std::vector<std::array<double, 4>> lines;
        double covered;
    } cases[] = {
        {{{0, 0, 960, 0}}, 960},
        {{{0, 0, 960, 0}, {960, 0, 1920, 0}}, 1920},                   // end to end
        {{{0, 0, 1920, 0}, {480, 0, 960, 0}}, 1920},                   // an opening on a wall
        {{{0, 0, 1920, 0}, {1920, 0, 0, 0}}, 1920},                    // repeated, reversed
        {{{0, 0, 1920, 0}, {1440, 10, 2400, 10}}, 2400},               // overlapping, within the tolerance
        {{{0, 0, 960, 0}, {1440, 0, 1920, 0}}, 1440},                  // a gap is not wall
        {{{0, 0, 960, 0}, {0, 100, 960, 100}}, 1920},                  // parallel, apart
        {{{0, 0, 960, 0}, {960, 0, 960, 960}, {0, 0, 960, 960}}, 1920 + std::hypot(960, 960)},
        {{{0, 0, 0, 0}, {0, 0, 960, 0}}, 960},                         // an empty entry
    };
    for (const auto& c : cases) EXPECT_NEAR(CoveredLength(c.lines), c.covered, 1e-9) << c.covered;
}

// A bay sash (出窓２枚戸, kind 302) placed alone on an outer wall drawn
// through it, no bay waist wall gathering it: the roof data written for the
// house (tools/projgen/houses/hand_gable_bay_alone.txt, and the LDK of the
// l-shaped house entered by hand) is byte for byte that of the same house
// with the sash stored as an ordinary sliding window (kind 2).
TEST(RoofDataBaySash, ABaySashAloneGivesTheDataOfASlidingWindow) {
    const struct {
        const char* source;
        const char* code;
    } houses[] = {{"tools/projgen/houses/hand_gable_bay_alone.txt", "HGBAYA"},
                  {"design/shell/tests/fixtures/l_shaped_house/", "HOUSE2"}};
    for (const auto& h : houses) {
        SCOPED_TRACE(h.code);
        testing_support::TempProgramFolder tp;
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        const QString src = testing_support::SourceFile(QString::fromLatin1(h.source));
        if (src.endsWith(QStringLiteral(".txt"))) {
            projgen::GenerateProject(src, tp.dataPath());
        } else {
            for (const char* ext : {".M1", ".M2"})
                ASSERT_TRUE(QFile::copy(src + h.code + ext, tp.dataPath() + h.code + ext)) << ext;
        }
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QString::fromLatin1(h.code);
        QList<int> errors;
        base::SetReporter([&](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        KozoPlanRead();
        int sash = 0;
        for (int i = 1; i < PlanElementCount(1); ++i)
            if (PlanElementTable(5, 1, i) == 302) sash = i;
        ASSERT_NE(sash, 0);
        const QString k7 = tp.dataPath() + h.code + ".K7";
        YaneDataGen();
        const QByteArray entered = testing_support::ReadAll(k7);
        PlanElementTable(5, 1, sash) = 2;
        YaneDataGen();
        const QByteArray plain = testing_support::ReadAll(k7);
        base::SetReporter({});
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        ASSERT_GE(entered.size(), 256);
        EXPECT_TRUE(entered == plain) << "the roof data differs from a sliding window's";
    }
}

// The three-floor house (tools/projgen/houses/three_floor.txt): a box of 6 x 4
// modules on floor 1 whose south-east corner square is split by a diagonal
// wall into two triangular rooms. That wall has a room on both sides and is
// no outer wall; the perimeter is the box's 20 modules, the folding door of
// the east wall an opening of its wall as the other doors are.
TEST_F(RoofDataGenFiles, WallBetweenTwoTriangularRoomsIsNoOuterWall) {
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor.txt")),
                             tp.dataPath());
    ProjectCode = QStringLiteral("FULL03");
    KozoPlanRead();
    int diagonal = 0;
    for (int i = 1; i < PlanElementCount(1); ++i)
        if (PlanElementTable(3, 1, i) - PlanElementTable(1, 1, i) == 960 &&
            PlanElementTable(4, 1, i) - PlanElementTable(2, 1, i) == 960)
            diagonal = i;
    ASSERT_NE(diagonal, 0);
    RoofDataRun run;
    run.settings[9] = 3;
    MarkInterior(run);
    EXPECT_EQ(run.interiorFlag(1, diagonal), 1);
    YaneDataGen();
    EXPECT_TRUE(errors.isEmpty());
    const RoofData d = ReadRoofData(tp.dataPath() + "FULL03.K7");
    EXPECT_EQ(d.header.groundWallLengthCm(), 20 * 182);
}


// The l-shaped house as entered (design/shell/tests/fixtures/l_shaped_house):
// the floor-1 hip was dragged over the whole east wing, x -1840 .. 2960, y
// 870 .. 3750, and floor 2 stands on its west part, x -1840 .. 80 (3.64 ×
// 5.46 m), under a hip of its own. By hand, every roof at 4 in 10: the
// floor-1 hip less floor 2's box, (4800 - 1920) × 2880 units, the gable wing
// 2880 × 2880 and floor 2's hip 1920 × 2880: 22 118 400 units² × (1820 /
// 960)² = 79.497 m² in plan, × √1.16 = 85.62 m² (word 856; with the part
// under floor 2 it was 107.0). Nothing of floor 1's roof data lies inside
// floor 2's box: no rafter, purlin, strut, hip or eave, nor the west wall
// line under floor 2's west wall; its hips there (two) are gone.
TEST(RoofDataUnderUpperStorey, LShapedHouseCountsNoRoofUnderFloor2) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    const QString src = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/l_shaped_house/"));
    for (const char* name : {"HOUSE2.M1", "HOUSE2.M2", "MPLNDAT.IDX"})
        ASSERT_TRUE(QFile::copy(src + name, tp.dataPath() + name)) << name;
    QList<int> errors;
    const RoofData d = GenerateRoofData(tp.dataPath(), QStringLiteral("HOUSE2"), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    EXPECT_EQ(d.header.roofAreaTenths(), 856);
    EXPECT_EQ(d.header.roofAreaPart(1), 856);
    int count[3][15] = {};
    for (const RoofDataElement& e : d.elements()) ++count[std::clamp(e.floor(), 0, 2)][e.kind()];
    EXPECT_EQ(count[1][4], 2);  // the hip's two east hips
    EXPECT_EQ(count[2][4], 4);
    // Floor 1's wall lines: where its hip meets floor 2's east wall (x 80),
    // one sloped line on each face from its eave up to the ridge (1440
    // units rising 576); none on floor 2's west wall (x -1840), where no
    // floor-1 roof is left (before: that one, none at x 80).
    QStringList walls;
    for (const RoofDataElement& e : d.elements())
        if (e.floor() == 1 && e.kind() == roof_kind::WallAbutment)
            walls << QStringLiteral("%1,%2,%3-%4,%5,%6").arg(e(1)).arg(e(2)).arg(e(3)).arg(e(4)).arg(e(5)).arg(e(6));
    EXPECT_EQ(walls.join(u' ').toStdString(), "80,870,4496-80,2310,3920 80,2310,3920-80,3750,4496");
    QString out;
    const double planArea = 22118400.0 * (1.82 / 960) * (1.82 / 960);
    EXPECT_EQ(CheckK7(tp.dataPath() + "HOUSE2.K7", tp.dataPath() + "HOUSE2.M2", planArea, 0.4,
                      d.header.groundWallLengthCm(), QStringLiteral("2:-1840,870,80,3750"), &out),
              0)
        << out.toStdString();
    // The first framing, saved and read back on its own: floor 1 has no
    // strut and no roof line inside floor 2's box.
    StructToolCode = {};
    StructToolCode.code = 99;
    KoyaCmd();
    StructToolCode.code = 19;
    KoyaCmd();
    StructToolCode = {};
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/roof_framing/tests/check_k4.py")),
              tp.dataPath() + "HOUSE2.K4"});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    int struts = 0;
    QStringList inside;
    for (const QString& line : QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList w = line.split(' ');
        if (w.size() != 8 || w[0] != QStringLiteral("1")) continue;
        const int kind = w[5].toInt();
        if (kind != 8 && (kind < 9 || kind > 11)) continue;
        const double x = kind == 8 ? w[1].toDouble() : (w[1].toDouble() + w[3].toDouble()) / 2;
        const double y = kind == 8 ? w[2].toDouble() : (w[2].toDouble() + w[4].toDouble()) / 2;
        struts += kind == 8;
        if (x > -1840 && x < 80 && y > 870 && y < 3750) inside << line;
    }
    EXPECT_GT(struts, 0);
    EXPECT_TRUE(inside.isEmpty()) << inside.join(QStringLiteral(" / ")).toStdString();
}

// A box of 6 × 4 modules under a hip dragged over its walls (4 in 10), the
// storey above on its west half (3 × 4 modules), turned and mirrored every
// way; the hip on floor 1 of a two-storey house and on floor 2 of a
// three-storey one (its floor 1 the same box without a roof). By hand the roof is the east half, 2880 × 3840 units = 5.46 × 7.28 m
// = 39.749 m² in plan, × √1.16 = 42.81 m² (word 428; the whole hip, 856).
// Floor 1 keeps the two east hips, the ridge from the storey above's wall
// to its east end, the east eave whole and the north and south eaves east
// of that wall; the west eave, under floor 2's west wall, goes.
TEST(RoofDataUnderUpperStorey, BoxUnderAHalfStoreyEveryWay) {
    struct P {
        int x, y;
    };
    const P lines[][2] = {{{0, 0}, {5760, 0}},       {{5760, 0}, {3840, 1920}},    {{3840, 1920}, {1920, 1920}},
                          {{1920, 1920}, {0, 0}},    {{5760, 0}, {5760, 3840}},    {{5760, 3840}, {3840, 1920}},
                          {{3840, 1920}, {5760, 0}}, {{5760, 3840}, {0, 3840}},    {{0, 3840}, {1920, 1920}},
                          {{1920, 1920}, {3840, 1920}}, {{3840, 1920}, {5760, 3840}}, {{0, 3840}, {0, 0}},
                          {{0, 0}, {1920, 1920}},    {{1920, 1920}, {0, 3840}}};
    const int kinds[] = {1, 4, 3, 4, 1, 4, 4, 1, 4, 3, 4, 1, 4, 4};
    const int faceOf[] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4};
    for (int storey = 1; storey <= 2; ++storey)
    for (int way = 0; way < 8; ++way) {
        SCOPED_TRACE(way);
        SCOPED_TRACE(storey);
        const int lift = (storey - 1) * 2900;  // mm
        auto height = [lift](P p) { return lift + (p.x == 1920 || p.x == 3840 ? (p.y == 1920 ? 4592 : 3136) : 3136); };
        auto turn = [way](P p) {
            P q = p;
            for (int k = 0; k < way % 4; ++k) q = {-q.y, q.x};
            if (way >= 4) q.x = -q.x;
            return q;
        };
        QString text = QStringLiteral("code UPBOX1\nplace 0 0\nmodule 1820\nfloors %1\nfoundation 500\neaves 3000 5900 8800\n")
                           .arg(storey + 1);
        auto box = [&](P a, P b) {
            const P p = turn(a), q = turn(b);
            text += QStringLiteral("room %1 %2 %3 %4 2\n").arg(p.x).arg(p.y).arg(q.x).arg(q.y);
            const P c[4] = {turn(a), turn({b.x, a.y}), turn(b), turn({a.x, b.y})};
            for (int k = 0; k < 4; ++k)
                text += QStringLiteral("wall %1 %2 %3 %4\n").arg(c[k].x).arg(c[k].y).arg(c[(k + 1) % 4].x).arg(c[(k + 1) % 4].y);
        };
        if (storey == 2) {
            text += QStringLiteral("floor 1\n");
            box({0, 0}, {5760, 3840});
        }
        text += QStringLiteral("floor %1\n").arg(storey);
        box({0, 0}, {5760, 3840});
        for (int i = 0; i < 14; ++i) {
            if (i == 0 || faceOf[i] != faceOf[i - 1]) text += QStringLiteral("face %1\n").arg(faceOf[i]);
            const P a = turn(lines[i][0]), b = turn(lines[i][1]);
            text += QStringLiteral("roof %1 %2 %3 %4 %5 %6 %7%8\n")
                        .arg(a.x).arg(a.y).arg(height(lines[i][0])).arg(b.x).arg(b.y).arg(height(lines[i][1]))
                        .arg(kinds[i]).arg(kinds[i] == 1 ? QStringLiteral(" 600") : QString());
        }
        text += QStringLiteral("floor %1\n").arg(storey + 1);
        box({0, 0}, {2880, 3840});
        testing_support::TempProgramFolder tp;
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        testing_support::WriteAll(tp.path() + "upbox.txt", text.toUtf8());
        projgen::GenerateProject(tp.path() + "upbox.txt", tp.dataPath());
        QList<int> errors;
        const RoofData d = GenerateRoofData(tp.dataPath(), QStringLiteral("UPBOX1"), &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        EXPECT_EQ(d.header.roofAreaTenths(), 428);
        int count[4][15] = {};
        double ridge = 0;
        for (const RoofDataElement& e : d.elements()) {
            ++count[std::clamp(e.floor(), 0, 3)][e.kind()];
            if (e.kind() == roof_kind::Ridge) ridge += std::hypot(e(4) - e(1), e(5) - e(2));
        }
        EXPECT_EQ(count[storey][4], 2);
        EXPECT_EQ(count[storey][1], 3);
        EXPECT_EQ(count[storey][3], 1);
        EXPECT_EQ(count[storey][12], 1);
        EXPECT_NEAR(ridge, 960, 1);
        // Where the hip stops at the storey above, its east wall (x 2880
        // before the turn): a sloped wall line on each long face from the
        // eave to the ridge, 1920 units (3640 mm) rising 1456 mm, 3920.4 mm
        // each along the slope.
        EXPECT_EQ(count[storey][6], 2);
        double slopedMm = 0;
        for (const RoofDataElement& e : d.elements())
            if (e.floor() == storey && e.kind() == roof_kind::WallAbutment)
                slopedMm += std::hypot(PlanLength(e), e(6) - e(3)) * 1820 / 960;
        EXPECT_NEAR(slopedMm, 2 * std::hypot(3640, 1456), 2);
        const P u = turn({0, 0}), w = turn({2880, 3840});
        QString out;
        EXPECT_EQ(CheckK7(tp.dataPath() + "UPBOX1.K7", tp.dataPath() + "UPBOX1.M2", 2880.0 * 3840 * std::pow(1.82 / 960, 2),
                          0.4, 19200 * 1820 / 9600.0, QStringLiteral("%1:%2,%3,%4,%5").arg(storey + 1).arg(u.x).arg(u.y).arg(w.x).arg(w.y),
                          &out),
                  0)
            << out.toStdString();
    }
}

// The two-storey box of tools/projgen/houses/porch_post.txt with its porch
// (x 2880 .. 4800, y 3840 .. 4800) under a lean-to set against the south
// wall, which floor 2 stands on, and a post under the middle of its eave
// (3840, 4800), the eave on the post's line or 240 units beyond it
// (fixtures/porch_lean_to_post.txt). The porch is no room the framing from
// the rooms frames: the post gets the beam its rafters bear on, along the
// eave through it from verge to verge (x 2880 .. 4800 at y 4800), on floor
// 1, and keeps it through the first framing's beam merge; the lean-to has
// its rafters. Mirrored across x = 2400 (the porch x 0 .. 1920), the same;
// and the same for a round post (kind 15) there, which got no beam before.
TEST(RoofDataPorchPost, APostUnderALeanToCarriesABeamAlongItsEave) {
    const QString text = QString::fromUtf8(testing_support::ReadAll(testing_support::SourceFile(
        QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/porch_lean_to_post.txt"))));
    for (const int eave : {4800, 5040})
        for (const bool mirrored : {false, true})
        for (const char* post : {" 3 0 0 0 0", " 15 105 105 0 0"}) {  // plain, and a round post of 105 mm
            SCOPED_TRACE(eave);
            SCOPED_TRACE(mirrored);
            SCOPED_TRACE(post);
            QStringList lines = QString(text)
                                    .replace(QStringLiteral(" 4800 2854"), QStringLiteral(" %1 2854").arg(eave))
                                    .replace(QStringLiteral("plan 3840 4800 0 0 3 0 0 0 0"),
                                             QStringLiteral("plan 3840 4800 0 0") + QLatin1String(post))
                                    .split(u'\n');
            if (mirrored)
                for (QString& l : lines) {
                    // x to 4800 - x at every plan point.
                    QStringList w = l.split(u' ');
                    auto flip = [&](int i) { w[i] = QString::number(4800 - w[i].toInt()); };
                    if (w[0] == QStringLiteral("wall") || w[0] == QStringLiteral("room")) flip(1), flip(3);
                    if (w[0] == QStringLiteral("roof")) flip(1), flip(4);
                    if (w[0] == QStringLiteral("plan")) {
                        flip(1);
                        if (w[5] != QStringLiteral("3") && w[5] != QStringLiteral("15")) flip(3);
                    }
                    l = w.join(u' ');
                }
            testing_support::TempProgramFolder tp;
            ResetStartState();
            InitTables();
            AllocatePlanTables();
            testing_support::WriteAll(tp.path() + "porch.txt", lines.join(u'\n').toUtf8());
            projgen::GenerateProject(tp.path() + "porch.txt", tp.dataPath());
            QList<int> errors;
            const RoofData d = GenerateRoofData(tp.dataPath(), QStringLiteral("PLEAN1"), &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.size();
            int rafters = 0;
            for (const RoofDataElement& e : d.elements())
                if (e.floor() == 1 && e.kind() == roof_kind::Rafter && std::min(e(2), e(5)) >= 3840) ++rafters;
            EXPECT_GE(rafters, 12);
            const int x1 = mirrored ? 0 : 2880, x2 = mirrored ? 1920 : 4800;
            auto beams = [&] {
                int n = 0;
                for (int i = 1; i < RoofFramingCount(1); ++i)
                    n += RoofFramingTable(1, 5, i) == 1 && RoofFramingTable(1, 1, i) == x1 &&
                         RoofFramingTable(1, 2, i) == 4800 && RoofFramingTable(1, 3, i) == x2 &&
                         RoofFramingTable(1, 4, i) == 4800;
                return n;
            };
            EXPECT_EQ(beams(), 1);
            StructToolCode = {};
            StructToolCode.code = 99;
            KoyaCmd();
            StructToolCode = {};
            EXPECT_EQ(beams(), 1);
        }
}

// A one-storey courtyard house (コの字, fixtures/courtyard_hips.txt): a
// north bar of 6 x 2 modules and two wings of 2 x 4 round a court, each
// under its own hip over its eaves outline (480 units beyond its walls),
// 4 in 10; the wings' hips overlap the bar's in the two north corners, 2880
// x 960 units each. Where two roofs lie over one point the higher is the
// roof there (the corners close in valleys): counted once, the roof is the
// three outlines together, 6720 x 2880 + 2 x 2880 x (4800 - 960) = 41 472 000
// units² = 149.06 m² in plan, x √1.16 = 160.54 m² (word 1605; the three hips
// summed whole, 181.9). The independent reader finds every purlin and rafter
// on its face and none under a higher roof, and the perimeter of 32 modules
// (5824 cm).
TEST(RoofDataOverlappingRoofs, CourtyardHipsOverlappingInTheCornersCountOnce) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    projgen::GenerateProject(testing_support::SourceFile(
                                 QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/courtyard_hips.txt")),
                             tp.dataPath());
    QList<int> errors;
    const RoofData d = GenerateRoofData(tp.dataPath(), QStringLiteral("COURT1"), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    EXPECT_EQ(d.header.roofAreaTenths(), 1605);
    // In each corner the bar's and the wing's slopes over the outer wall are
    // one plane: the bar's hip from (-480, 2400) and the wing's from (-480,
    // 1440), which meet at (0, 1920), are no hips of the roof there (east,
    // mirrored); nor is the bar's south eave under the wings.
    for (const auto& [x, y] : {std::pair{-240, 2160}, {-240, 1680}, {6000, 2160}, {6000, 1680}, {1000, 2400}}) {
        for (const RoofDataElement& e : d.elements()) {
            if (e.kind() != roof_kind::Hip && e.kind() != roof_kind::Eaves) continue;
            const double dx = e(4) - e(1), dy = e(5) - e(2), len = std::hypot(dx, dy);
            const double t = ((x - e(1)) * dx + (y - e(2)) * dy) / (len * len);
            const double off = std::abs(dx * (y - e(2)) - dy * (x - e(1))) / len;
            EXPECT_FALSE(t > 0 && t < 1 && off < 2) << "a line of kind " << e.kind() << " through (" << x << ", " << y
                                                    << "): (" << e(1) << ", " << e(2) << ")-(" << e(4) << ", " << e(5) << ")";
        }
    }
    // The corners close in valleys: the bar's south slope and the wing's
    // north hip end (eaves y 2400 and 1440) meet on y = 1920 from where the
    // outer hips meet (x 0) to x 1920, and the bar's south slope and the
    // wing's east slope (eaves x 2400) on x = y from there to the inner
    // corner (2400, 2400); east, mirrored.
    QStringList valleys;
    for (const RoofDataElement& e : d.elements())
        if (e.kind() == roof_kind::Valley)
            valleys << QStringLiteral("(%1, %2)-(%3, %4)").arg(e(1)).arg(e(2)).arg(e(4)).arg(e(5));
    valleys.sort();
    EXPECT_EQ(valleys.join(QStringLiteral(" ")).toStdString(),
              "(0, 1920)-(1920, 1920) (1920, 1920)-(2400, 2400) (3360, 2400)-(3840, 1920) (3840, 1920)-(5760, 1920)");
    QString out;
    EXPECT_EQ(CheckK7(tp.dataPath() + "COURT1.K7", tp.dataPath() + "COURT1.M2", 41472000.0 * std::pow(1.82 / 960, 2),
                      0.4, 5824, QString(), &out),
              0)
        << out.toStdString();
}

// A lean-to whose high edge, entered as a ridge, runs 2 modules along the
// wall of the storey above and 1 module on past its end
// (fixtures/lean_to_past_wall.txt), turned every way: along the wall the
// roof meets the wall, a wall line (kind 6) with no ridge beam, up to the
// wall's end and half its thickness beyond (1920 + 27.7 units); past it the
// edge is the lean-to's ridge and ridge beam, 2880 - 1947.7 = 932.3 units
// (as the 3D model caps it). Before, the whole edge, 2880 units, was a
// ridge with its beam.
TEST(RoofDataWallLines, ALeanToHighEdgeMeetsTheWallWhereTheStoreyAboveStands) {
    const QString text = QString::fromUtf8(testing_support::ReadAll(testing_support::SourceFile(
        QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/lean_to_past_wall.txt"))));
    const double half = 105 / 2.0 * 960 / 1820;
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(turns);
            SCOPED_TRACE(mirrored);
            QList<int> errors;
            const RoofData d = GenerateFromText(TurnedHouse(text, turns, mirrored), QStringLiteral("LEANPW"), &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.size();
            std::map<int, std::vector<double>> lengths;  // floor-1 lengths by kind
            for (const RoofDataElement& e : d.elements())
                if (e.floor() == 1) lengths[e.kind()].push_back(PlanLength(e));
            ASSERT_EQ(lengths[roof_kind::WallAbutment].size(), 1u);
            EXPECT_NEAR(lengths[roof_kind::WallAbutment][0], 1920 + half, 2);
            ASSERT_EQ(lengths[roof_kind::Ridge].size(), 1u);
            EXPECT_NEAR(lengths[roof_kind::Ridge][0], 960 - half, 2);
            ASSERT_EQ(lengths[roof_kind::RidgeBeam].size(), 1u);
            EXPECT_NEAR(lengths[roof_kind::RidgeBeam][0], 960 - half, 2);
        }
}

// The element records of a roof data file made anew from a house
// description, read from the file's bytes as its layout gives them
// (256-byte records of 14 elements of nine little-endian Integers, record 1
// the header), and the header's roof area in 0.1 m².
struct K7Bytes {
    std::vector<std::array<int, 9>> elements;
    int roofAreaTenths = 0;
};
K7Bytes GenerateK7Bytes(const QString& text, const QString& code, QList<int>* errors) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    testing_support::WriteAll(tp.path() + "house.txt", text.toUtf8());
    projgen::GenerateProject(tp.path() + "house.txt", tp.dataPath());
    GenerateRoofData(tp.dataPath(), code, errors);
    const QByteArray b = testing_support::ReadAll(tp.dataPath() + code + ".K7");
    const auto word = [&](qsizetype at) { return int(int16_t(uint16_t(uint8_t(b[at])) | uint16_t(uint8_t(b[at + 1])) << 8)); };
    K7Bytes out;
    if (b.size() < 256) return out;
    out.roofAreaTenths = word(9 * 2);
    for (qsizetype r = 256; r + 256 <= b.size(); r += 256)
        for (int e = 0; e < 14; ++e) {
            std::array<int, 9> v{};
            for (int f = 0; f < 9; ++f) v[size_t(f)] = word(r + (e * 9 + f) * 2);
            if (v[6] >= 1) out.elements.push_back(v);
        }
    return out;
}

// Lean-tos against a storey that meet at its corners
// (tools/projgen/houses/lean_to_step.txt): the south lean-to's level high
// edge (4092 mm at y 960) runs on past floor 2's corners at x 960 and 3840
// over the west and east lean-tos, whose verges rise under it from 3000
// mm, all three 4 in 10 up. The roof turns each corner on a hip from floor
// 2's corner down to the eaves' corner, (960, 960)-(-480, -480) and (3840,
// 960)-(5280, -480): 1440 √2 = 2036.5 units in plan, from the height
// coordinate 6150 - 4092 x 960 / 1820 = 3991.6 to 6150 - 3000 x 960 / 1820
// = 4567.6. Along y 960 past the corners no line is left (no ridge, no
// verge, no ridge beam: the side slope runs on there), and the outer sides
// x -480 and 5280 south of y 960 are eaves (level at 4567.6), not the
// south lean-to's verges; over each corner the side slope's purlins and
// rafters run on to the hip, and none of the south lean-to's stands over
// it. The roof area is the hand figure (one pitch). Read
// from the .K7's bytes, the house turned every way and mirrored. Before,
// the corners had no hip, the high edge ran on as a ridge over the
// triangle left open, and the verges stood up to 0.7 m over the side slopes.
TEST(RoofDataCorners, LeanTosMeetingAtACornerOfTheStoreyAboveTurnItOnAHip) {
    const QString text = QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/lean_to_step.txt"))));
    const double top = 6150 - 4092 * 960 / 1820.0, foot = 6150 - 3000 * 960 / 1820.0;
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << turns << " turn(s)" << (mirrored ? ", mirrored" : ""));
            // A plan point of the house as entered, as this turn has it.
            const auto at = [&](int x, int y) {
                for (int k = 0; k < turns; ++k) std::tie(x, y) = std::pair{-y, x};
                return std::pair{mirrored ? -x : x, y};
            };
            QList<int> errors;
            const K7Bytes d = GenerateK7Bytes(TurnedHouse(text, turns, mirrored), QStringLiteral("LEANST"), &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.size();
            // (5760 x 1440 + 2 x 1440 x 2400) units² x (1.82 / 960)² x √1.16 = 58.86 m².
            EXPECT_NEAR(d.roofAreaTenths, (5760.0 * 1440 + 2 * 1440.0 * 2400) * std::pow(1.82 / 960, 2) * std::sqrt(1.16) * 10, 1);
            // The rows of floor 1 along the segment (x1, y1)-(x2, y2) of the house as entered (within 2 units),
            // overlapping it by more than 4 units, by kind.
            const auto along = [&](int x1, int y1, int x2, int y2) {
                const auto a = at(x1, y1), b = at(x2, y2);
                const double ax = a.first, ay = a.second, ex = b.first - ax, ey = b.second - ay, len = std::hypot(ex, ey);
                std::map<int, std::vector<std::array<int, 9>>> out;
                for (const auto& v : d.elements) {
                    if (v[7] % 10 != 1 || v[6] == roof_kind::Strut) continue;
                    const auto off = [&](int x, int y) { return std::abs((x - ax) * ey - (y - ay) * ex) / len; };
                    if (off(v[0], v[1]) > 2 || off(v[3], v[4]) > 2) continue;
                    double s0 = ((v[0] - ax) * ex + (v[1] - ay) * ey) / len, s1 = ((v[3] - ax) * ex + (v[4] - ay) * ey) / len;
                    if (s0 > s1) std::swap(s0, s1);
                    if (std::min(s1, len) - std::max(s0, 0.0) > 4) out[v[6]].push_back(v);
                }
                return out;
            };
            for (const auto& [x1, y1, x2, y2] : {std::array{960, 960, -480, -480}, std::array{3840, 960, 5280, -480}}) {
                SCOPED_TRACE(testing::Message() << "the corner at (" << x1 << ", " << y1 << ")");
                auto rows = along(x1, y1, x2, y2);
                ASSERT_EQ(rows[roof_kind::Hip].size(), 1u);
                const auto& h = rows[roof_kind::Hip][0];
                EXPECT_NEAR(std::hypot(h[3] - h[0], h[4] - h[1]), 1440 * std::sqrt(2.0), 2);
                const auto [tx, ty] = at(x1, y1);
                const bool firstTop = h[0] == tx && h[1] == ty;
                EXPECT_NEAR(h[firstTop ? 2 : 5], top, 2);
                EXPECT_NEAR(h[firstTop ? 5 : 2], foot, 2);
                rows.erase(roof_kind::Hip);
                EXPECT_TRUE(rows.empty()) << "a row of kind " << rows.begin()->first << " on the hip";
                // The seam, from the storey's corner to the outer side (a
                // rafter of the side slope, which runs on across it, may lie there).
                auto seam = along(x1, y1, x2, y1);
                seam.erase(roof_kind::Rafter);
                EXPECT_TRUE(seam.empty()) << "a row of kind " << seam.begin()->first << " along the seam";
                // The outer side, from the seam to the eaves' corner.
                auto outer = along(x2, y1, x2, y2);
                ASSERT_EQ(outer[roof_kind::Eaves].size(), 1u);
                EXPECT_NEAR(outer[roof_kind::Eaves][0][2], foot, 2);
                EXPECT_NEAR(outer[roof_kind::Eaves][0][5], foot, 2);
                outer.erase(roof_kind::Eaves);
                EXPECT_TRUE(outer.empty()) << "a row of kind " << outer.begin()->first << " on the outer side";
            }
            // Over each corner the purlins and rafters are the side slope's,
            // on its plane (the height coordinate falling 576 units over
            // the 1440 from the outer side to floor 2's corner), its rafters
            // run on to the hip; none of the south lean-to's stands over it.
            const auto back = [&](double x, double y) {  // a point of this turn as the house was entered
                if (mirrored) x = -x;
                for (int k = 0; k < turns; ++k) std::tie(x, y) = std::pair{y, -x};
                return std::pair{x, y};
            };
            const struct Corner {
                const char* what;
                std::function<bool(double, double)> inside;  // the corner's triangle, 2 units wider
                std::function<double(double)> height;
            } corners[] = {
                {"west", [](double x, double y) { return x >= -482 && y <= 962 && x <= y + 2; },
                 [&](double x) { return foot - (x + 480) * 576 / 1440; }},
                {"east", [](double x, double y) { return x <= 5282 && y <= 962 && x + y >= 4798; },
                 [&](double x) { return foot - (5280 - x) * 576 / 1440; }},
            };
            for (const Corner& c : corners) {
                SCOPED_TRACE(c.what);
                int rafters = 0;
                for (const auto& v : d.elements) {
                    if (v[7] % 10 != 1 || (v[6] != roof_kind::Purlin && v[6] != roof_kind::Rafter)) continue;
                    const auto [x1, y1] = back(v[0], v[1]);
                    const auto [x2, y2] = back(v[3], v[4]);
                    if (!c.inside(x1, y1) || !c.inside(x2, y2)) continue;
                    rafters += v[6] == roof_kind::Rafter;
                    EXPECT_NEAR(v[2], c.height(x1), 3) << "kind " << v[6] << " at (" << x1 << ", " << y1 << ")";
                    EXPECT_NEAR(v[5], c.height(x2), 3) << "kind " << v[6] << " at (" << x2 << ", " << y2 << ")";
                }
                EXPECT_GE(rafters, 3);
            }
        }
}

// A box of 5 x 4 modules (9.1 x 7.28 m) under a gable rising 4 in 10, its
// ridge along x: entered over the walls (一括屋根入力 stores the default
// overhang, 910 mm, on eaves that lie on the walls), and entered with its
// eaves 480 units (910 mm) beyond them. Either way the wall plate lies on
// the wall, at the eaves height of the first (3136 mm: height coordinate
// 6150 - 3136 x 960 / 1820 = 4495.9), and each face has its purlins every
// half module from it, 480, 960 and 1440 units in (the next would lie 480
// from the ridge, nearer than 1200 mm): six purlins, and every strut stands
// on the plate's height. Before, over the walls the plate was taken 910 mm
// inside the rooms: four purlins, struts 192 units (364 mm) short.
TEST(RoofDataPurlins, TheWallPlateIsOnTheWallHoweverTheEavesWereEntered) {
    for (const int beyond : {0, 480}) {
        SCOPED_TRACE(beyond);
        const int x0 = -beyond, x1 = 4800 + beyond, y0 = -beyond, y1 = 3840 + beyond;
        const int ze = 3136 - beyond * 2 / 5 * 1820 / 960, zr = 3136 + 768 * 1820 / 960;
        const int verge = beyond > 0 ? 910 : 0;
        QString text = QStringLiteral("code GABWAL\nplace 0 0\nmodule 1820\nfloors 1\nfoundation 500\neaves 3000\n"
                                      "floor 1\nroom 0 0 4800 3840 5\nwall 0 0 4800 0\nwall 4800 0 4800 3840\n"
                                      "wall 4800 3840 0 3840\nwall 0 3840 0 0\n");
        for (const int y : {y0, y1}) {
            text += QStringLiteral("face %1\n").arg(y == y0 ? 1 : 2);
            text += QStringLiteral("roof %1 %2 %3 %4 %2 %3 1 910\n").arg(x0).arg(y).arg(ze).arg(x1);
            text += QStringLiteral("roof %1 %2 %3 %1 1920 %4 2 %5\n").arg(x1).arg(y).arg(ze).arg(zr).arg(verge);
            text += QStringLiteral("roof %1 1920 %2 %3 1920 %2 3\n").arg(x1).arg(zr).arg(x0);
            text += QStringLiteral("roof %1 1920 %2 %1 %3 %4 2 %5\n").arg(x0).arg(zr).arg(y).arg(ze).arg(verge);
        }
        QList<int> errors;
        const RoofData d = GenerateFromText(text, QStringLiteral("GABWAL"), &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        std::vector<int> purlinY;
        int struts = 0;
        for (const RoofDataElement& e : d.elements()) {
            if (e.kind() == roof_kind::Purlin) {
                EXPECT_EQ(e(2), e(5));
                EXPECT_NEAR(e(9), 4496, 1);
                purlinY.push_back(e(2));
            }
            if (e.kind() == roof_kind::Strut) {
                ++struts;
                // Those under the purlins (the ridge beam's carry its own field 9).
                if (e(2) != 1920) EXPECT_NEAR(e(4), 4496, 1) << e(1) << ' ' << e(2);
            }
        }
        std::sort(purlinY.begin(), purlinY.end());
        EXPECT_EQ(purlinY, (std::vector<int>{480, 960, 1440, 2400, 2880, 3360}));
        EXPECT_GT(struts, 0);
    }
}

// A one-storey box (4 x 3 modules) under a lean-to whose high edge lies 480
// units (910 mm) beyond the north wall and its eave as far beyond the south
// wall, verges 910 mm beyond the side walls: the high edge over the
// overhang has nothing under it, so no strut stands there and it is no
// ridge beam (its ridge, 4800 units, stays); every strut stands inside the
// walls or on them. Turned every way. Before, five struts stood on the
// high edge's ridge beam.
TEST(RoofDataStruts, NoStrutStandsOverTheOverhang) {
    const QString base = QStringLiteral(
        "code LEANOV\nplace 0 0\nmodule 1820\nfloors 1\nfoundation 500\neaves 3000\n"
        "floor 1\nroom 0 0 3840 2880 5\nwall 0 0 3840 0\nwall 3840 0 3840 2880\nwall 3840 2880 0 2880\n"
        "wall 0 2880 0 0\nface 1\nroof -480 3360 2772 4320 3360 2772 1 910\nroof 4320 3360 2772 4320 -480 4228 2 910\n"
        "roof 4320 -480 4228 -480 -480 4228 3\nroof -480 -480 4228 -480 3360 2772 2 910\n");
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        QList<int> errors;
        const RoofData d = GenerateFromText(TurnedHouse(base, turns, false), QStringLiteral("LEANOV"), &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        int struts = 0, beams = 0;
        double ridge = 0;
        QStringList outside;
        for (const RoofDataElement& e : d.elements()) {
            beams += e.kind() == roof_kind::RidgeBeam;
            if (e.kind() == roof_kind::Ridge) ridge += PlanLength(e);
            if (e.kind() != roof_kind::Strut) continue;
            ++struts;
            int x = e(1), y = e(2);
            for (int k = 0; k < (4 - turns) % 4; ++k) std::tie(x, y) = std::pair{-y, x};
            if (x < -5 || x > 3845 || y < -5 || y > 2885) outside << QStringLiteral("(%1, %2)").arg(e(1)).arg(e(2));
        }
        EXPECT_GT(struts, 0);
        EXPECT_TRUE(outside.isEmpty()) << outside.join(u' ').toStdString();
        EXPECT_EQ(beams, 0);
        EXPECT_NEAR(ridge, 4800, 1);
    }
}

// A hip-gable roof entered face by face over a lower wing's hip roof that
// runs in under its south side (fixtures/hip_gable_over_wing.txt): where
// they overlap the higher roof is the roof, and most of it is the six-corner
// long face, which is not convex. By hand: the main roof's 9.10 x 7.28 m in
// plan x √1.25 = 74.07 m², and the wing's 5.46 x 5.005 m outside it x √1.09
// = 28.53 m²: 102.60 m² (word 1026; the wing counted whole again under the
// long face, 109.4).
TEST(RoofDataOverlappingRoofs, ALongFaceOfAHipGableRoofCoversTheWingUnderIt) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    projgen::GenerateProject(testing_support::SourceFile(
                                 QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_wing.txt")),
                             tp.dataPath());
    QList<int> errors;
    const RoofData d = GenerateRoofData(tp.dataPath(), QStringLiteral("HGWING"), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    const double hand = 9.1 * 7.28 * std::sqrt(1.25) + 5.46 * 5.005 * std::sqrt(1.09);
    EXPECT_NEAR(d.header.roofAreaTenths(), hand * 10, 1.5);
    // The hips as the roof shows them: the main roof's four, the wing's two
    // south hips whole and its north hips from the main eave (y -480) up,
    // where 3D caps them.
    QStringList hips;
    for (const RoofDataElement& e : d.elements())
        if (e.kind() == roof_kind::Hip) {
            const bool flip = std::pair{e(1), e(2)} > std::pair{e(4), e(5)};
            hips << QStringLiteral("(%1, %2)-(%3, %4)")
                        .arg(flip ? e(4) : e(1))
                        .arg(flip ? e(5) : e(2))
                        .arg(flip ? e(1) : e(4))
                        .arg(flip ? e(2) : e(5));
        }
    hips.sort();
    EXPECT_EQ(hips.join(QStringLiteral(" ")).toStdString(),
              "(-480, -480)-(480, 480) (-480, 3360)-(480, 2400) (1440, -3120)-(2880, -1680) (2160, -480)-(2880, -1200) "
              "(2880, -1200)-(3600, -480) (2880, -1680)-(4320, -3120) (3360, 2400)-(4320, 3360) (3360, 480)-(4320, -480)");
}

// A hip-gable roof entered face by face over a wing whose hip roof of the
// same pitch rises through its six-corner long face
// (fixtures/hip_gable_over_high_wing.txt): the wing's ridge (3455 mm) lies
// higher than the main eave (3000 mm), so its two long faces cross the long
// face and meet it in two valleys from the main eave to where the wing's
// ridge goes in under it, (2400, -480)-(2880, 0) and (2880, 0)-(3360, -480).
// By hand each is 0.91 m x √2 in plan rising 0.455 m: √(1.2869² + 0.455²) =
// 1.365 m, 2.73 m of 谷 in all. The wing's ridge shows from its south hips
// to the main face (y 0).
TEST(RoofDataOverlappingRoofs, AWingRisingThroughAHipGablesLongFaceMeetsItInValleys) {
    testing_support::TempProgramFolder tp;
    const QByteArray entered = testing_support::ReadAll(testing_support::SourceFile(
        QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_high_wing.txt")));
    // The house as entered, mirrored east to west, and turned about the
    // diagonal (x and y swapped): the same lines, turned with it.
    struct Turn {
        const char* code;
        int sx, swap;  // x' = sx x; then x' and y swapped
    };
    for (const Turn& turn : {Turn{"HGHIGH", 1, 0}, Turn{"HGHIGM", -1, 0}, Turn{"HGHIGS", 1, 1}}) {
        SCOPED_TRACE(turn.code);
        const auto place = [&](int x, int y) { return turn.swap ? std::pair{y, turn.sx * x} : std::pair{turn.sx * x, y}; };
        QStringList text;
        for (const QString& l : QString::fromUtf8(entered).split(u'\n')) {
            QStringList w = l.split(u' ', Qt::SkipEmptyParts);
            if (w.value(0) == QLatin1String("code")) w[1] = QLatin1String(turn.code);
            const bool room = w.value(0) == QLatin1String("room"), wall = w.value(0) == QLatin1String("wall");
            const bool roof = w.value(0) == QLatin1String("roof");
            for (const int at : room || wall ? std::vector<int>{1, 3} : roof ? std::vector<int>{1, 4} : std::vector<int>{}) {
                const auto [x, y] = place(w[at].toInt(), w[at + 1].toInt());
                w[at] = QString::number(x), w[at + 1] = QString::number(y);
            }
            if (room) {  // a room from its low corner to its high one
                const int x1 = w[1].toInt(), y1 = w[2].toInt(), x2 = w[3].toInt(), y2 = w[4].toInt();
                w[1] = QString::number(std::min(x1, x2)), w[2] = QString::number(std::min(y1, y2));
                w[3] = QString::number(std::max(x1, x2)), w[4] = QString::number(std::max(y1, y2));
            }
            text << w.join(u' ');
        }
        const QString description = tp.dataPath() + QLatin1String(turn.code) + QStringLiteral(".txt");
        testing_support::WriteAll(description, text.join(u'\n').toUtf8());
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        projgen::GenerateProject(description, tp.dataPath());
        QList<int> errors;
        const RoofData d = GenerateRoofData(tp.dataPath(), QLatin1String(turn.code), &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        // The lines of a kind, each from its lower (x, y) end, within `slack`
        // plan units: the wing's ridge ends where the valleys end.
        const auto ends = [](std::array<int, 4> l) {
            return std::pair{l[0], l[1]} > std::pair{l[2], l[3]} ? std::array{l[2], l[3], l[0], l[1]} : l;
        };
        struct Case {
            int kind;
            std::vector<std::array<int, 4>> lines;
            int slack;
        };
        for (const Case& c : {Case{roof_kind::Valley, {{2400, -480, 2880, 0}, {2880, 0, 3360, -480}}, 0},
                              Case{roof_kind::Ridge, {{480, 1440, 3360, 1440}, {2880, -2160, 2880, 0}}, 0}}) {
            std::vector<std::array<int, 4>> want, got;
            for (const auto& l : c.lines) {
                const auto [x1, y1] = place(l[0], l[1]);
                const auto [x2, y2] = place(l[2], l[3]);
                want.push_back(ends({x1, y1, x2, y2}));
            }
            for (const RoofDataElement& e : d.elements())
                if (e.kind() == c.kind) got.push_back(ends({e(1), e(2), e(4), e(5)}));
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got.size(), want.size()) << "kind " << c.kind;
            if (got.size() != want.size()) continue;
            for (size_t i = 0; i < got.size(); ++i)
                for (size_t j = 0; j < 4; ++j)
                    EXPECT_NEAR(got[i][j], want[i][j], c.slack) << "kind " << c.kind << ", line " << i << ", field " << j;
        }
        // Along the slope, as the take-off sums 谷 (cm).
        double valleys = 0;
        for (const RoofDataElement& e : d.elements())
            if (e.kind() == roof_kind::Valley) valleys += RoofSlopedLength(e, 1820);
        EXPECT_NEAR(valleys, 2 * std::hypot(91 * std::sqrt(2.0), 45.5), 1.0);
    }
}

namespace {

// The counts of each element kind of a ".K7" as an independent reader
// decodes it ("kind count" lines, "records n" the header's record count,
// "length n" the file's records after the header).
QString K7Kinds(const QString& k7) {
    static const char* const script = R"(
import struct, sys, collections
data = open(sys.argv[1], 'rb').read()
n = struct.unpack_from('<h', data, 0)[0]
kinds = collections.Counter()
for r in range(1, len(data) // 256):
    for e in range(14):
        v = struct.unpack_from('<9h', data, r * 256 + e * 18)
        if v[6] >= 1: kinds[v[6]] += 1
print('records', n)
print('length', len(data) // 256 - 1)
for k in sorted(kinds): print(k, kinds[k])
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), k7});
    EXPECT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput());
}

// The three-floor fixture house, its roof rings numbered as faces, tiled
// n x n and loaded as 小屋伏図作成 loads it; its roof data generated.
struct TiledRoofData {
    explicit TiledRoofData(int n) {
        const projgen::House one = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
            testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor.txt")))));
        projgen::WriteHouse(projgen::TileHouse(projgen::NumberRoofRings(one), n, n), folder.dataPath());
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), folder.file(QLatin1String(name)));
        ResetStartState();
        InitTables();
        StructStringTable(1) = folder.dataPath();
        ProjectCode = one.code;
        StructDrawState = 4;
        StructFileRequest = 5;
        KozoLoad();
        base::SetReporter([this](int e) {
            errors.append(e);
            return base::TrapAnswer::Leave;
        });
        YaneDataGen();
        base::SetReporter({});
        k7 = folder.dataPath() + one.code + ".K7";
    }
    platform::ScriptedMsgBoxes boxes;
    testing_support::TempProgramFolder folder;
    QList<int> errors;
    QString k7;
};

}  // namespace

// The three-floor house tiled 4 x 4 needs more rows (2256) than the first
// work table holds (2000): the rows grow with the house and the file holds
// them all, every kind sixteen times the house's own, as an independent
// reader counts them. The one message is that of the totals past 16 bits
// (stored 0, named); no row is left out.
TEST(RoofDataLargeHouse, TheTiledHouseIsWrittenWhole) {
    const TiledRoofData one(1);
    ASSERT_TRUE(one.errors.isEmpty());
    const QStringList single = K7Kinds(one.k7).split(u'\n', Qt::SkipEmptyParts);
    const TiledRoofData tiled(4);
    EXPECT_TRUE(tiled.errors.isEmpty()) << tiled.errors.size();
    const QStringList lines = K7Kinds(tiled.k7).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].mid(8), lines[1].mid(7));  // the header's count is the file's
    std::map<int, int> mine, sixteen;
    for (const QString& l : single.mid(2)) sixteen[l.section(u' ', 0, 0).toInt()] = 16 * l.section(u' ', 1, 1).toInt();
    int total = 0;
    for (const QString& l : lines.mid(2)) total += mine[l.section(u' ', 0, 0).toInt()] = l.section(u' ', 1, 1).toInt();
    EXPECT_EQ(mine, sixteen);
    EXPECT_GT(total, RowsAtStart);
    ASSERT_EQ(tiled.boxes.shown().size(), 1);
    EXPECT_TRUE(tiled.boxes.shown()[0].text.startsWith(QStringLiteral("次の数量は屋根データに記録できる大きさを超えるため")))
        << tiled.boxes.shown()[0].text.toStdString();
    EXPECT_FALSE(tiled.boxes.shown()[0].text.contains(QStringLiteral("記録しませんでした")));
}

// Rows past what the file can hold are left out, counted by kind (a ridge's
// beam twin goes with it) and named in the message; the rows kept pack into
// the most records the header's 16-bit count holds.
TEST(RoofDataRows, RowsPastTheFileAreLeftOutCountedAndNamed) {
    RoofDataRun run;
    for (int r = 1; r <= MaxRows; ++r) ASSERT_EQ(run.appendRow({0, r % 1000, 0, 5000, r % 1000 + 10, 0, 5000, 13, 1, 0}), r);
    EXPECT_EQ(run.appendRow({0, 0, 0, 5000, 10, 0, 5000, 13, 1, 0}), 0);
    EXPECT_EQ(run.appendRow({0, 0, 0, 5000, 10, 0, 5000, 13, 1, 0}), 0);
    EXPECT_EQ(run.appendRow({0, 5, 5, 5000, 0, 0, 0, 14, 1, 0}), 0);
    EXPECT_EQ(run.appendRow({0, 0, 0, 5000, 10, 0, 5000, 9, 1, 0}), 0);
    EXPECT_EQ(run.rowLast, MaxRows);
    EXPECT_EQ(RowsLeftOutText(run),
              QStringLiteral("屋根データに記録できる線の数（%1 本）を超えたため、次の 4 本を記録しませんでした。\n"
                             "垂木 2 本、小屋束 1 本、その他の線 1 本")
                  .arg(MaxRows));
    const std::vector<RoofDataElement> rows = Rows(run);
    EXPECT_EQ(int(rows.size()), MaxRows);
    const QByteArray file = PackRoofData(rows, run.rowLast + 1, {});
    const RoofDataHeader h{RoofDataRecord::unpack(file.left(256))};
    EXPECT_EQ(h.elementRecords(), 32767);
    EXPECT_EQ(file.size(), 256 * (32767 + 1));
    EXPECT_TRUE(RowsLeftOutText(RoofDataRun{}).isEmpty());
}

// Where a roof entered over another one runs its edge straight over an
// edge of the one below, the lower roof's edge goes in under it there:
// - fixtures/eaves_over_eaves.txt: two gables of one pitch on one eave
//   line each side, the west one 200 mm over the east one from x 1920 to
//   2400. One eave along each line: the west roof's 2 x 2880 units and the
//   east roof's 2 x 1920 beyond it, 9600 units = 18.20 m of 軒樋 (before,
//   the east eaves under the west ones were kept too: 20.02 m).
// - fixtures/eave_under_lean_to.txt: a wing's two eaves running north in
//   under a lean-to's verges stop at the lean-to's eave (y 960): 2 x 1440
//   units, and the lean-to's eave whole, 2880: 5760 units = 10.92 m
//   (before, the wing's eaves ran 480 units on under the lean-to each:
//   12.74 m).
// - fixtures/eave_under_high_wing.txt: that house with the wing 1000 mm
//   higher, its roof rising through the lean-to's eave 200 mm up, 264 units
//   (200 / 1092 of 1440) in from its eaves: the lean-to's eave stays only
//   beyond the wing's roof, 2 x 264 units, the wing's eaves as before,
//   3408 units = 6.46 m (before, the lean-to's eave was lost whole in two
//   of the eight ways round).
// - fixtures/wing_eave_on_upper_wall.txt: a wing's eave along the lower
//   hip's eave, one line of the roof data, the upper storey's wall along it
//   from x 960: the hip under the storey ends there, the wing in the open
//   keeps its eave, y 1920 from x 0 to 1920; with the hip's eaves left,
//   960 + 1920 and the wing's south eave 1920, 6720 units = 12.74 m
//   (before, the line went along the storey with the hip: 10.92 m).
// The eaves rows read from the file's bytes (records of 256 bytes, 14
// elements of nine little-endian 16-bit words, the header first), any way
// round.
TEST(RoofDataOverlappingRoofs, AnEdgeUnderAHigherRoofsEdgeGoesInUnderIt) {
    struct Case {
        const char* fixture;
        const char* code;
        const char* eaves;  // the eaves rows as entered, sorted
        double gutter;      // m, by hand
    };
    const Case cases[] = {
        {"eaves_over_eaves.txt", "EAVEON",
         "(-480, -480)-(2400, -480) (-480, 2400)-(2400, 2400) (2400, -480)-(4320, -480) (2400, 2400)-(4320, 2400)",
         9600 * 1.82 / 960},
        {"eave_under_lean_to.txt", "EAVELT",
         "(-480, 960)-(-480, 2400) (-480, 960)-(2400, 960) (2400, 960)-(2400, 2400)", 5760 * 1.82 / 960},
        {"eave_under_high_wing.txt", "EAVEHW",
         "(-480, 960)-(-218, 960) (-480, 960)-(-480, 2400) (2138, 960)-(2400, 960) (2400, 960)-(2400, 2400)",
         (2 * 1440 + 2 * 262) * 1.82 / 960},
        {"wing_eave_on_upper_wall.txt", "EAVEUW", "(0, 0)-(0, 1920) (0, 0)-(960, 0) (0, 1920)-(1920, 1920) (0, 3840)-(1920, 3840)",
         (960 + 3 * 1920) * 1.82 / 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString text = QString::fromUtf8(testing_support::ReadAll(testing_support::SourceFile(
            QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/") + QString::fromLatin1(c.fixture))));
        for (int turns = 0; turns < 4; ++turns)
            for (const bool mirrored : {false, true}) {
                SCOPED_TRACE(turns);
                SCOPED_TRACE(mirrored);
                testing_support::TempProgramFolder tp;
                ResetStartState();
                InitTables();
                AllocatePlanTables();
                testing_support::WriteAll(tp.path() + "house.txt", TurnedHouse(text, turns, mirrored).toUtf8());
                projgen::GenerateProject(tp.path() + "house.txt", tp.dataPath());
                QList<int> errors;
                GenerateRoofData(tp.dataPath(), QString::fromLatin1(c.code), &errors);
                EXPECT_TRUE(errors.isEmpty()) << errors.size();
                const QByteArray k7 = testing_support::ReadAll(tp.dataPath() + QString::fromLatin1(c.code) + ".K7");
                ASSERT_GE(k7.size(), 512);
                QStringList eaves;
                double plan = 0;
                for (qsizetype r = 256; r + 256 <= k7.size(); r += 256)
                    for (int e = 0; e < 14; ++e) {
                        int v[9];
                        for (int f = 0; f < 9; ++f) {
                            const auto* b = reinterpret_cast<const unsigned char*>(k7.constData() + r + 18 * e + 2 * f);
                            v[f] = int16_t(uint16_t(b[0] | b[1] << 8));
                        }
                        if (v[6] != roof_kind::Eaves) continue;
                        plan += std::hypot(v[3] - v[0], v[4] - v[1]);
                        // Back as entered: mirrored back, turned back.
                        std::array<std::pair<int, int>, 2> ends{{{v[0], v[1]}, {v[3], v[4]}}};
                        for (auto& [x, y] : ends) {
                            if (mirrored) x = -x;
                            for (int k = 0; k < turns; ++k) std::tie(x, y) = std::pair{y, -x};
                        }
                        std::sort(ends.begin(), ends.end());
                        eaves << QStringLiteral("(%1, %2)-(%3, %4)")
                                     .arg(ends[0].first)
                                     .arg(ends[0].second)
                                     .arg(ends[1].first)
                                     .arg(ends[1].second);
                    }
                eaves.sort();
                EXPECT_EQ(eaves.join(QStringLiteral(" ")).toStdString(), c.eaves);
                // 軒樋 as the take-off sums it: the eaves in plan, in metres.
                EXPECT_NEAR(plan * 1.82 / 960, c.gutter, 0.01);
            }
    }
}

// A porch hip over the end of a lower hip (fixtures/porch_on_hip_end.txt):
// its west slope meets the hip's north face, then its east face, and its
// south slope that face again, three valleys worked by hand from the
// planes (the porch 3 in 10 from 3091 mm, the hip 4 in 10 from 3000 mm):
// 257, 720 and 257 plan units. The first runs along the edge of the
// porch's slope where it stands over the hip's north face, its ends at
// (5760, 3000) and (5965.7, 3154.3): kept in whole units, its middle lay a
// fraction of a unit inside that cover and it was left out (before: the
// two others only, 谷板金 a fifth short). Any way round, from the file's
// bytes.
TEST(RoofDataOverlappingRoofs, AValleyAlongTheEdgeOfTheRoofOverAFaceStays) {
    const QString text = QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/porch_on_hip_end.txt"))));
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(turns);
            SCOPED_TRACE(mirrored);
            QList<int> errors;
            const K7Bytes d = GenerateK7Bytes(TurnedHouse(text, turns, mirrored), QStringLiteral("PORCHV"), &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.size();
            std::vector<double> valleys;
            for (const auto& e : d.elements)
                if (e[6] == roof_kind::Valley) valleys.push_back(std::hypot(e[3] - e[0], e[4] - e[1]));
            std::sort(valleys.begin(), valleys.end());
            ASSERT_EQ(valleys.size(), 3u);
            EXPECT_NEAR(valleys[0], 257.1, 3);
            EXPECT_NEAR(valleys[1], 257.1, 3);
            EXPECT_NEAR(valleys[2], 720, 3);
        }
}

// A lean-to's high edge running on under a higher gable's ridge, and the
// gable's steeper face falling through the lean-to at a level line
// (fixtures/lean_to_under_wing_ridge.txt): the lean-to's ridge row ends
// where the gable's two faces stand over it (x 1920), the gable's ridge
// whole, 2400 + 1920 units (before, the lean-to's ran on under it, 480
// more: no one face of the gable lies over it on both sides); and the two
// slopes of one fall meet in a valley along y 960 from x 1920 to 2400, 480
// units (before, none: 4 units off the line the two planes part by less
// than a height unit, and the fold was taken for one plane). Any way
// round, from the file's bytes.
TEST(RoofDataOverlappingRoofs, AHighEdgeUnderAHigherRidgeGoesAndALevelValleyStays) {
    const QString text = QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/lean_to_under_wing_ridge.txt"))));
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(turns);
            SCOPED_TRACE(mirrored);
            QList<int> errors;
            const K7Bytes d = GenerateK7Bytes(TurnedHouse(text, turns, mirrored), QStringLiteral("LEANWR"), &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.size();
            std::map<int, std::vector<double>> lengths;
            for (const auto& e : d.elements)
                if (e[6] == roof_kind::Ridge || e[6] == roof_kind::Valley)
                    lengths[e[6]].push_back(std::hypot(e[3] - e[0], e[4] - e[1]));
            for (auto& [kind, v] : lengths) std::sort(v.begin(), v.end());
            ASSERT_EQ(lengths[roof_kind::Ridge].size(), 2u);
            EXPECT_NEAR(lengths[roof_kind::Ridge][0], 1920, 2);
            EXPECT_NEAR(lengths[roof_kind::Ridge][1], 2400, 2);
            ASSERT_EQ(lengths[roof_kind::Valley].size(), 1u);
            EXPECT_NEAR(lengths[roof_kind::Valley][0], 480, 2);
        }
}

// A floor-1 hip roof under a storey over its north-west part and a ベランダ
// along its south (fixtures/hip_under_storey_and_veranda.txt), turned and
// mirrored every way: no hip of the roof data runs under the storey or the
// ベランダ, where the roof is no roof. The south-east hip crosses from the
// one to the other through their shared corner (3840, 2880), its middle, and
// goes whole. By hand, the one hip in the open: the north-east one from the
// storey's wall at (3840, 960) to the eaves' corner, 960√2 units.
TEST(RoofDataUnderUpperStorey, AHipThroughTheCornerOfTheStoreyAndAVerandaGoesUnderBoth) {
    const QString text = QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/hip_under_storey_and_veranda.txt"))));
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << turns << " turn(s)" << (mirrored ? ", mirrored" : ""));
            // A plan point of this turn as the house was entered.
            const auto back = [&](double x, double y) {
                if (mirrored) x = -x;
                for (int k = 0; k < turns; ++k) std::tie(x, y) = std::pair{y, -x};
                return std::pair{x, y};
            };
            QList<int> errors;
            const K7Bytes d = GenerateK7Bytes(TurnedHouse(text, turns, mirrored), QStringLiteral("HIPVER"), &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.size();
            double hips = 0;
            for (const auto& v : d.elements) {
                if (v[6] != roof_kind::Hip || v[7] % 10 != 1) continue;
                hips += std::hypot(v[3] - v[0], v[4] - v[1]);
                for (int i = 1; i < 20; ++i) {
                    const double t = i / 20.0;
                    const auto [x, y] = back(v[0] + t * (v[3] - v[0]), v[1] + t * (v[4] - v[1]));
                    const bool storey = x > 2 && x < 3838 && y > 2 && y < 2878, veranda = x > 2 && x < 4798 && y > 2882 && y < 3838;
                    EXPECT_FALSE(storey || veranda) << "hip (" << v[0] << ", " << v[1] << ")-(" << v[3] << ", " << v[4]
                                                    << ") under the " << (storey ? "storey" : "ベランダ") << " at (" << x << ", " << y << ")";
                }
            }
            EXPECT_NEAR(hips, 960 * std::sqrt(2.0), 4);
        }
}
