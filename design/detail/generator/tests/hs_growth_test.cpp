// The plan detail of a large house, its wall work counted, not timed: the
// full house drawn at half size (tools/projgen/houses/dense_house.txt)
// tiled 1 x 1, 2 x 2 and 4 x 4, opened as 図面入力 opens it and generated
// from a copy of its plan as BM_PlanDetailGrowth generates it.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/detail/generator/hs_gen.h"
#include "design/detail/generator/hs_geometry.h"
#include "design/detail/generator/hs_kinds.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "shared/plan_draw/plan_draw.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace design::testing {
namespace {

// Each wall of the detail is cut at the openings and waist walls filed
// near it, so the pairs tried grow as the house (4.0 and 4.0 per 4 times);
// while each wall listed and tried every opening of its floor they grew as
// the plan squared (16.0 and 16.0), as the plain scan (the check that the
// count can fail) does.
TEST(LargeHouseGrowth, PlanDetailWallWorkGrowsAsTheHouse) {
    namespace pd = design::plan_detail;
    QFile file(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/dense_house.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(file.readAll()));
    pd::InstallHsKindRoutines();
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        long long tried[3] = {};
        int lines[3] = {};
        for (int i = 0; i < 3; ++i) {
            testing_support::TempProgramFolder pf;
            const projgen::House house = projgen::TileHouse(one, 1 << i, 1 << i);
            projgen::WriteHouse(house, pf.dataPath());
            OpenProject(pf.dataPath(), house.code);
            const pd::HsPlan plan = pd::CopyDesignPlan();
            const long long before = shared::WallOpeningPairsTried;
            if (everyPair) {
                for (int f = 1; f <= plan.floors; ++f)
                    for (int e = 1; e < plan.elemCount(f); ++e)
                        if (plan.e(5, f, e) % 100 == 1) pd::WallPieces(plan, f, e);
            } else {
                pd::HsWorkFiles out;
                pd::HsGenerator g(plan, out);
                std::vector<int> errors;
                base::Trap trap([&](int e) {
                    errors.push_back(e);
                    return base::TrapAnswer::Ignore;
                });
                g.run(trap);
                EXPECT_EQ(errors, std::vector<int>{});
                for (int f = 1; f <= plan.floors; ++f) lines[i] += out.count(f) - 1;
            }
            tried[i] = std::max<long long>(shared::WallOpeningPairsTried - before, 1);
        }
        const double first = double(tried[1]) / double(tried[0]), second = double(tried[2]) / double(tried[1]);
        if (!everyPair) {
            EXPECT_GT(tried[0], 20);
            EXPECT_GT(lines[2], 8 * lines[0]);
            EXPECT_LE(first, 5.0) << tried[0] << " " << tried[1];
            EXPECT_LE(second, 5.0) << tried[1] << " " << tried[2];
        } else {
            EXPECT_GT(second, 8.0) << tried[1] << " " << tried[2];
        }
    }
}

// The detail's walls cut at the cuts filed once are those cut at every
// opening and waist wall of the floor: fixture houses tiled 3 x 3 and
// random houses tiled 2 x 2.
TEST(LargeHouseIndexes, PlanDetailWallPiecesFiledEqualThePlainScan) {
    namespace pd = design::plan_detail;
    long long walls = 0, cut = 0;
    std::vector<projgen::House> houses;
    for (const char* name : {"dense_house.txt", "three_floor.txt", "bay_house.txt"}) {
        QFile file(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        houses.push_back(projgen::TileHouse(projgen::ParseHouse(QString::fromUtf8(file.readAll())), 3, 3));
    }
    for (const uint32_t seed : {3u, 85u, 140u, 7u})
        houses.push_back(projgen::TileHouse(projgen::ParseHouse(projgen::MakeRandomHouse(seed).description), 2, 2));
    for (const projgen::House& house : houses) {
        const std::string name = house.code.toStdString();
        testing_support::TempProgramFolder pf;
        projgen::WriteHouse(house, pf.dataPath());
        OpenProject(pf.dataPath(), house.code);
        const pd::HsPlan plan = pd::CopyDesignPlan();
        for (int f = 1; f <= plan.floors; ++f) {
            const shared::FloorOpeningFiling cuts = pd::WallCuts(plan, f);
            for (int e = 1; e < plan.elemCount(f); ++e) {
                if (plan.e(5, f, e) % 100 != 1) continue;
                const std::vector<pd::WallPiece> plain = pd::WallPieces(plan, f, e);
                ASSERT_EQ(pd::WallPieces(plan, f, e, cuts), plain) << name << " floor " << f << " element " << e;
                ++walls;
                cut += plain.size() != 1;
            }
        }
    }
    EXPECT_GT(walls, 800);
    EXPECT_GT(cut, 40);
}

}  // namespace
}  // namespace design::testing
