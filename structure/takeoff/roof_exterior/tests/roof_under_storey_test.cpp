// The roof count of a house whose lower roof was dragged under the storey
// above: the roofing, hip and ridge rows count the roof as it stands.
#include "base/testing/test_support.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/roof_exterior/yane_syukei.h"
#include "structure/takeoff/takeoff_run.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// The project in the data folder with a roofing chosen (exterior item 5, the
// rest nothing), its roof data derived anew and its roof counted: the rows
// named, "name quantity unit" joined by " | ".
std::string RoofRows(const testing_support::TempProgramFolder& tp, const QStringList& names) {
    std::array<SpecItem, 21> item{};
    item[5].code = 1;
    QByteArray spec(512, ' ');
    for (int r = 0; r < 5; ++r)
        spec += ExteriorSpecRecord({item[size_t(4 * r + 1)], item[size_t(4 * r + 2)], item[size_t(4 * r + 3)],
                                    item[size_t(4 * r + 4)]});
    testing_support::WriteAll(tp.dataPath() + ProjectCode + ".S1", spec);
    StructDrawState = 4;
    StructFileRequest = 5;
    KozoLoad();
    roof_data::YaneDataGen();
    testing_support::WriteAll(WorkListPath(), QByteArray());
    StructFileRequest = 0;
    KozoLoad();
    YaneSyukei();
    QStringList out;
    for (const ListRow& r : ReadListRows(testing_support::ReadAll(WorkListPath()))) {
        const QString name = r.name.trimmed();
        if (names.contains(name) || (name.startsWith(QStringLiteral("棟木")) && names.contains(QStringLiteral("棟木"))))
            out << name + u' ' + r.quantity + u' ' + r.unit;
    }
    return out.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace

// The l-shaped house entered by hand (HOUSE2), its roof data derived anew:
// floor 1's hip was dragged over the whole east wing (x -1840 .. 2960, y 870
// .. 3750), and floor 2 stands on its west part (x -1840 .. 80), under a hip
// of its own; every roof rises 4 in 10.
// - 屋根面積: (2880 + 2880 + 1920) × 2880 plan units² (the floor-1 hip east of
//   floor 2, the gable wing, floor 2's hip) = 79.497 m² × √1.16 = 85.62 m²,
//   stored as 85.6 (with the hip under floor 2, 107.0).
// - 隅棟: floor 1's two east hips, 1440 × √2 units in plan (386.08 cm) rising
//   576 units (109.2 cm): 401.23 cm each; floor 2's four, 960 × √2 (257.39
//   cm) rising 384 (72.8 cm): 267.49 cm each; 1872.4 cm, 18.7 m (with floor
//   1's two west hips under floor 2, 26.7 m).
// - 棟瓦: floor 2's ridge 960 units (182 cm), floor 1's from floor 2's east
//   wall at x 80 to x 1520, 1440 units (273 cm), the gable's 2880 (546 cm):
//   10.01 m, 10.0 m (with floor 1's ridge whole, 10.9 m).
// - 壁のし瓦, 水切板金: where floor 1's hip meets floor 2's east wall (x 80),
//   on each of its faces from the eave up to the ridge, 1440 units in plan
//   (273 cm) rising 576 (109.2 cm): 294.03 cm each, 588.06 cm; and the
//   wing gable's north verge west of its ridge, (-1840, 3750)-(-400, 3750),
//   rising along floor 2's south wall (a sloping wall line), as long; and
//   the stretch of its verge east of the ridge that runs along floor 2's
//   south wall, from the ridge (x -400) to the east wall's outer face (x 80
//   + 27.7, half the 105 mm wall), 507.7 units (96.25 cm) rising 4 in 10:
//   103.66 cm; 985.75 cm, 9.8 m (before: the hip's west wall line under
//   floor 2's west wall, where no floor-1 roof is left, 546 cm, 5.4 m; then
//   the sloping wall line left out, 5.8 m; then that verge judged whole, a
//   verge, 8.8 m).
TEST(RoofUnderStoreyTakeoff, LShapedHouseCountsTheRoofAsItStands) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
    StructStringTable(1) = tp.dataPath();
    ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE2");
    EXPECT_EQ(RoofRows(tp, {QStringLiteral("屋根面積"), QStringLiteral("隅棟"), QStringLiteral("棟瓦"), QStringLiteral("壁のし瓦"),
                            QStringLiteral("水切板金")}),
              "屋根面積 85.6 ㎡ | 隅棟 18.7 ｍ | 棟瓦 10 ｍ | 壁のし瓦 9.8 ｍ | 水切板金 9.8 ｍ");
}

// A one-storey box (4 x 3 modules) under a lean-to whose high edge lies 910
// mm beyond its north wall, over the overhang, and whose eave and verges lie
// 910 mm beyond the other walls: the high edge is capped, 棟瓦 its length in
// plan, 4800 units = 9.1 m; it has no ridge beam under it, so no 棟木 is cut
// (before: 棟木 for it, and struts on it).
TEST(RoofUnderStoreyTakeoff, ALeanToHighEdgeOverTheOverhangIsCappedButHasNoRidgeBeam) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
    testing_support::WriteAll(
        tp.path() + "house.txt",
        "code LEANOV\nplace 0 0\nmodule 1820\nfloors 1\nfoundation 500\neaves 3000\n"
        "floor 1\nroom 0 0 3840 2880 5\nwall 0 0 3840 0\nwall 3840 0 3840 2880\nwall 3840 2880 0 2880\n"
        "wall 0 2880 0 0\nface 1\nroof -480 3360 2772 4320 3360 2772 1 910\nroof 4320 3360 2772 4320 -480 4228 2 910\n"
        "roof 4320 -480 4228 -480 -480 4228 3\nroof -480 -480 4228 -480 3360 2772 2 910\n");
    projgen::GenerateProject(tp.path() + "house.txt", tp.dataPath());
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("LEANOV");
    EXPECT_EQ(RoofRows(tp, {QStringLiteral("棟瓦"), QStringLiteral("棟木")}), "棟瓦 9.1 ｍ");
}

// Lean-tos against a storey that meet at its corners
// (tools/projgen/houses/lean_to_step.txt, 4 in 10 up): the south lean-to's
// level high edge (4092 mm at y 960) runs on past floor 2's corners over
// the west and east lean-tos, and the roof turns each corner on a hip from
// floor 2's corner (4092 mm) down to the eaves' corner (3000 mm). So:
// - 隅棟: the two hips, 1440 × √2 units in plan (386.08 cm) falling 109.2 cm:
//   401.23 cm each, 8.02 m, 8 m.
// - 棟瓦: the side lean-tos' high edges north of floor 2 (y 2880 + 27.7 ..
//   3360), 2 × 452 units, 1.7 m. Along floor 2's wall the south lean-to's
//   high edge meets the wall; past its corners the side slopes run on over
//   the seam (before: the edge past them, 2 × (1440 - 27.7) units, 5.4 m
//   more, and no hip).
// - 屋根面積: (5760 × 1440 + 2 × 1440 × 2400) units² × (1.82 / 960)² × √1.16
//   = 58.86 m², 58.9.
TEST(RoofUnderStoreyTakeoff, LeanTosTurningACornerOfTheStoreyAboveCountTheHipsNotTheHighEdge) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/lean_to_step.txt")),
                             tp.dataPath());
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("LEANST");
    EXPECT_EQ(RoofRows(tp, {QStringLiteral("屋根面積"), QStringLiteral("隅棟"), QStringLiteral("棟瓦")}),
              "屋根面積 58.9 ㎡ | 隅棟 8 ｍ | 棟瓦 1.7 ｍ");
}

// The l-shaped house's verge boards: the wing gable's three verges of 294.03
// cm sloped (1440 plan units rising 576), each a 3 m stick of 破風板 and of
// 昇り淀, but the north one east of the ridge runs along floor 2's south wall
// for 103.66 cm of it (flashed there): boarded for 190.37 cm, a 2 m stick
// (before: three 3 m sticks, the stretch both flashed and boarded).
TEST(RoofUnderStoreyTakeoff, LShapedHouseBoardsTheVergesFreePartsOnly) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
    StructStringTable(1) = tp.dataPath();
    ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE2");
    RoofRows(tp, {});
    QStringList boards;
    for (const ListRow& r : ReadListRows(testing_support::ReadAll(WorkListPath()))) {
        const QString name = r.name.trimmed();
        if (name.startsWith(QStringLiteral("破風板")) || name.startsWith(QStringLiteral("昇り淀")))
            boards << name.left(3) + u' ' + r.size.trimmed() + u' ' + r.quantity + u' ' + r.unit;
    }
    EXPECT_EQ(boards.join(QStringLiteral(" | ")).toStdString(),
              "破風板 24×240× 3 2 本 | 破風板 24×240× 2 1 本 | 昇り淀 24×150× 3 2 本 | 昇り淀 24×150× 2 1 本");
}
