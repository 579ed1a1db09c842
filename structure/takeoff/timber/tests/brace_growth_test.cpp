// The brace scan's work on a large house, counted, not timed: the
// three-floor fixture house of tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4,
// loaded as the take-off loads it, a brace mark on the middle of every wall
// and one beside it (as BM_BraceScanGrowth puts them).
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

namespace structure {
namespace {

// Loads the house tiled n x n and marks its walls; returns its floors.
int LoadMarked(const testing_support::TempProgramFolder& tp, int n) {
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor.txt")))));
    const projgen::House tiled = projgen::TileHouse(one, n, n);
    projgen::WriteHouse(tiled, tp.dataPath());
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = tiled.code;
    StructFileRequest = 2;
    KozoLoad();
    for (int f = 1; f <= tiled.floors; ++f) {
        int s = 1;
        for (int e = 1; e < PlanElementCount(f) && s + 2 < 4000; ++e) {
            if (PlanElementTable(5, f, e) % 100 != 1) continue;
            const int x1 = PlanElementTable(1, f, e), y1 = PlanElementTable(2, f, e);
            const int x2 = PlanElementTable(3, f, e), y2 = PlanElementTable(4, f, e);
            const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
            const bool alongY = x1 == x2;
            const int on[8] = {0, 0, 273, 0, 8, mx, my, 999};
            const int beside[8] = {mx + (alongY ? 100 : 0), my + (alongY ? 0 : 100), 0, alongY ? 2 : 1, 8, 0, 0, 0};
            for (int k = 0; k < 8; ++k) SymbolElementTable(k + 1, f, s) = int16_t(on[k]);
            for (int k = 0; k < 8; ++k) SymbolElementTable(k + 1, f, s + 1) = int16_t(beside[k]);
            s += 2;
        }
        SymbolElementCount(f) = int16_t(s);
    }
    return tiled.floors;
}

// 数量自動集計's brace count: each mark tries the walls filed near it, so
// the walls tried grow as the house (4.0 and 4.0 per 4 times); finding each
// mark's wall by trying every wall of its floor (the check that the count
// can fail) grows as the house squared (18.0 and 16.5).
TEST(LargeHouseGrowth, TakeoffBraceScanWorkGrowsAsTheHouse) {
    platform::ScriptedMsgBoxes boxes;
    for (const bool everyWall : {false, true}) {
        SCOPED_TRACE(everyWall);
        long long tried[3] = {};
        int onWalls[3] = {};
        for (int i = 0; i < 3; ++i) {
            testing_support::TempProgramFolder tp;
            const int floors = LoadMarked(tp, 1 << i);
            const long long before = BraceWallsTried;
            if (everyWall) {
                for (int f = 1; f <= floors; ++f)
                    for (int s = 1; s < SymbolElementCount(f); ++s)
                        if (SymbolElementTable(8, f, s) == 999)
                            onWalls[i] += BraceWallAt(f, SymbolElementTable(6, f, s), SymbolElementTable(7, f, s)) > 0;
            } else {
                const BraceTally t = BraceScan(floors);
                for (const auto& row : t.wall)
                    for (const int c : row) onWalls[i] += c;
            }
            tried[i] = std::max<long long>(BraceWallsTried - before, 1);
        }
        EXPECT_GT(onWalls[0], 20);
        const double first = double(tried[1]) / double(tried[0]), second = double(tried[2]) / double(tried[1]);
        if (!everyWall) {
            EXPECT_LE(first, 5.0) << tried[0] << " " << tried[1];
            EXPECT_LE(second, 5.0) << tried[1] << " " << tried[2];
        } else {
            EXPECT_GT(second, 8.0);
        }
    }
}

}  // namespace
}  // namespace structure
