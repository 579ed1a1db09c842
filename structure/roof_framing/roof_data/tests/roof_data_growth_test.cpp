// The roof data's work on a large house, counted, not timed: the three-floor
// fixture house of tools/projgen (its roof rings numbered as faces) tiled
// 1 x 1 and 2 x 2, loaded as 小屋伏図作成 loads it.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/roof_data_file.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace structure::roof_data {
namespace {

// The rows of the roof data the generation wrote for the house tiled n x n.
size_t GenerateTiled(const testing_support::TempProgramFolder& tp, int n) {
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor.txt")))));
    projgen::WriteHouse(projgen::TileHouse(projgen::NumberRoofRings(one), n, n), tp.dataPath());
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name)));
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = one.code;
    StructDrawState = 4;
    StructFileRequest = 5;
    KozoLoad();
    YaneDataGen();
    return ReadRoofData(StructFilePath(QStringLiteral(".K7"))).elements().size();
}

// The lean-to and ridge lines' stretches along the storey above ask the
// plan filed once for the whole pass over the faces: the plan rows filed
// grow as the house (4 per 4 times), where filing the plan again for each
// ridge grows them as the house times its ridges (16).
TEST(LargeHouseGrowth, RoofDataRidgeStretchesFileThePlanOncePerPass) {
    platform::ScriptedMsgBoxes boxes;
    long long filed[2] = {};
    size_t rows[2] = {};
    for (int i = 0; i < 2; ++i) {
        testing_support::TempProgramFolder tp;
        const long long before = RidgeWallStretchFiling::PlanRowsFiled;
        rows[i] = GenerateTiled(tp, 1 << i);
        filed[i] = RidgeWallStretchFiling::PlanRowsFiled - before;
    }
    EXPECT_GT(rows[0], 100u);
    EXPECT_EQ(rows[1], 4 * rows[0]) << "the tiled house frames each copy alike";
    ASSERT_GT(filed[0], 0) << "the house's ridges ask for their stretches";
    EXPECT_LE(double(filed[1]) / double(filed[0]), 5.0) << filed[0] << " " << filed[1];
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
}  // namespace structure::roof_data
