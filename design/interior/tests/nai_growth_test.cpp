// The interior view's search fill on a large house, its bay-window cuts
// counted, not timed: the house with three bay windows
// (tools/projgen/houses/bay_house.txt) tiled 1 x 1, 2 x 2 and 4 x 4,
// opened as 図面入力 opens it, one view's search fill from the middle of
// the first room.
#include "design/interior/nai_model.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "platform/canvas.h"
#include "shared/plan_draw/plan_draw.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace design::interior {
namespace {

tyo::FloorInput Input(int floor = 1) {
    tyo::FloorInput in;
    in.plan = &PlanElementTable;
    in.planNext = PlanElementNext(1, floor);
    in.rooms = &RoomTable;
    in.roomNext = RoomNext(floor);
    in.symbols = &SymbolElementTable;
    in.symbolNext = SymbolElementNext(1, floor);
    in.floor = floor;
    in.settings = &ProjectSettings;
    in.module = 1820;
    return in;
}

// Each wall of the floor is cut at the bay windows filed near it, so one
// view's cuts try as many pairs as the floor has walls and bays near them
// (4.0 per 4 times); while each wall tried every bay window of the floor
// they grew as the plan squared (16.0 and 16.0), as the plain scan (the
// check that the count can fail) does.
TEST(LargeHouseGrowth, InteriorViewBayCutsGrowAsTheHouse) {
    QFile file(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/bay_house.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(file.readAll()));
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        long long tried[3] = {};
        for (int i = 0; i < 3; ++i) {
            testing_support::TempProgramFolder pf;
            const projgen::House house = projgen::TileHouse(one, 1 << i, 1 << i);
            projgen::WriteHouse(house, pf.dataPath());
            design::testing::OpenProject(pf.dataPath(), house.code);
            const tyo::FloorInput in = Input();
            const long long before = shared::WallOpeningPairsTried;
            if (everyPair) {
                std::vector<shared::PlanSeg> bays, walls;
                for (int n = 1; n < in.planNext; ++n) {
                    const int k = PlanElementTable(5, 1, n);
                    const shared::PlanSeg s{PlanElementTable(1, 1, n), PlanElementTable(2, 1, n),
                                            PlanElementTable(3, 1, n), PlanElementTable(4, 1, n)};
                    if (k > 0 && k % 100 == 18) bays.push_back(s);
                    if (k % 1000 == 1) walls.push_back(s);
                }
                for (const shared::PlanSeg& w : walls) shared::WallPieces(w, bays, 40);
            } else {
                platform::Canvas c;
                PrepareSearchCanvas(c, in);
                const int16_t ex = int16_t((RoomTable(1, 1, 1) + RoomTable(3, 1, 1)) / 2);
                const int16_t ey = int16_t((RoomTable(2, 1, 1) + RoomTable(4, 1, 1)) / 2);
                const SearchFill fill = FillAroundEye(in, c, ex, ey);
                EXPECT_TRUE(fill.seeded);
                EXPECT_GT(fill.elements, 10 << (2 * i));
            }
            tried[i] = std::max<long long>(shared::WallOpeningPairsTried - before, 1);
        }
        const double first = double(tried[1]) / double(tried[0]), second = double(tried[2]) / double(tried[1]);
        if (!everyPair) {
            EXPECT_GT(tried[0], 2);
            EXPECT_LE(first, 5.0) << tried[0] << " " << tried[1];
            EXPECT_LE(second, 5.0) << tried[1] << " " << tried[2];
        } else {
            EXPECT_GT(second, 8.0) << tried[1] << " " << tried[2];
        }
    }
}

}  // namespace
}  // namespace design::interior
