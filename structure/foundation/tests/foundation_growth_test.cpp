// The foundation's generation on a large house, counted, not timed: the
// two-storey fixture house of tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4
// (its ground floor tiled 4 x 4 stays under the foundation table's 999),
// loaded as the structural program loads it, generated as 基礎伏図's
// 自動作成 generates it (as BM_FoundationGenGrowth runs it).
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

namespace structure {
namespace {

// The footings, post stones and points filed by place: the elements read
// grow as the house (4.2 and 4.3 per 4 times); going over the whole table
// for each (the check that the count can fail) grows as the house squared
// (15.3 and 15.7).
TEST(LargeHouseGrowth, FoundationGenerationWorkGrowsAsTheHouse) {
    platform::ScriptedMsgBoxes boxes;
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/two_storey.txt")))));
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        long long read[3] = {};
        int made[3] = {};
        for (int i = 0; i < 3; ++i) {
            testing_support::TempProgramFolder tp;
            const projgen::House tiled = projgen::TileHouse(one, 1 << i, 1 << i);
            projgen::WriteHouse(tiled, tp.dataPath());
            ResetStartState();
            InitTables();
            StructStringTable(1) = tp.dataPath();
            ProjectCode = tiled.code;
            StructFileRequest = 2;
            KozoLoad();
            AllocateTable(StructTable::Foundation);
            KisoDrawSink = nullptr;
            const long long before = FoundationRowsRead;
            ASSERT_NO_THROW(KisoGen(everyPair));
            read[i] = std::max<long long>(FoundationRowsRead - before, 1);
            made[i] = FoundationLast() - 1;
        }
        EXPECT_GE(made[0], 20);
        EXPECT_LT(made[2], FoundationFullCount - 1) << "the largest house fits the table";
        const double first = double(read[1]) / double(read[0]), second = double(read[2]) / double(read[1]);
        if (!everyPair) {
            EXPECT_LE(first, 5.0) << read[0] << " " << read[1];
            EXPECT_LE(second, 5.0) << read[1] << " " << read[2];
        } else {
            EXPECT_GT(second, 8.0);
        }
    }
}

}  // namespace
}  // namespace structure
