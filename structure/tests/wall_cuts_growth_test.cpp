// The structural program's walls cut at the doors and windows placed on
// them, on a large house, counted, not timed: the full house drawn at half
// size (tools/projgen/houses/dense_house.txt) tiled 1 x 1, 2 x 2 and 4 x 4
// (its ground floor tiled 4 x 4 stays under the foundation table's 999),
// loaded as the structural program loads it.
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/plan_draw/plan_draw.h"
#include "structure/drawing_window/plan_background.h"
#include "structure/foundation/kiso_table.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace structure {
namespace {

// Each wall of the plan background, of the equipment sheets' wall bands and
// of the foundation's footings asks the openings of its floor filed once,
// so the pairs tried grow as the house (4.0 per 4 times); while each wall
// tried every opening of its floor (the plain scan, the check that the
// count can fail, here over the design's walls and openings) they grew as
// the plan squared (16.0).
TEST(LargeHouseGrowth, StructuralWallCutsGrowAsTheHouse) {
    platform::ScriptedMsgBoxes boxes;
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/dense_house.txt")))));
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"plan background",
         [] {
             platform::Canvas cv(400, 400);
             cv.Scale(0, 0, 4000, 4000);
             CurrentFloor = 1;
             PlanDspStdK(cv);
         }},
        {"equipment sheet bands", [] { EXPECT_GT(KzBandFloor(1, ModuleSize).walls.size(), 10u); }},
        {"foundation",
         [] {
             AllocateTable(StructTable::Foundation);
             KisoDrawSink = nullptr;
             KisoGen();
             EXPECT_GE(FoundationLast() - 1, 20);
         }},
        {"every pair",
         [] {
             const std::vector<shared::PlanSeg> openings = PlanFloorOpenings(1);
             for (int e = 1; e < PlanElementCount(1); ++e)
                 if (PlanElementTable(5, 1, e) % 100 == 1)
                     shared::WallPieces({PlanElementTable(1, 1, e), PlanElementTable(2, 1, e), PlanElementTable(3, 1, e),
                                         PlanElementTable(4, 1, e)},
                                        openings, 26);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        long long tried[3] = {};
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
            const long long before = shared::WallOpeningPairsTried;
            ASSERT_NO_THROW(step.run());
            tried[i] = std::max<long long>(shared::WallOpeningPairsTried - before, 1);
        }
        const double first = double(tried[1]) / double(tried[0]), second = double(tried[2]) / double(tried[1]);
        if (std::string(step.name) != "every pair") {
            EXPECT_GT(tried[0], 2);
            EXPECT_LE(first, 5.0) << tried[0] << " " << tried[1];
            EXPECT_LE(second, 5.0) << tried[1] << " " << tried[2];
        } else {
            EXPECT_GT(second, 8.0) << tried[1] << " " << tried[2];
        }
    }
}

}  // namespace
}  // namespace structure
