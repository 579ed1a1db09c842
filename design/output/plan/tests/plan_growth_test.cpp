// The floor plans on paper on a large house, their wall work counted, not
// timed: the full house drawn at half size (tools/projgen/houses/
// dense_house.txt, whose 4 x 4 tiling stays inside the plot's 16 bits)
// tiled 1 x 1, 2 x 2 and 4 x 4, opened as 図面入力 opens it and plotted
// as BM_PlanPlotGrowth plots it, in the "白抜" wall style (the wall outline
// pass, the element pass and the reinforced-concrete columns' cuts).
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "platform/canvas.h"
#include "shared/plan_draw/plan_draw.h"
#include "shared/wall_bands/wall_bands.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace design::testing {
namespace {

projgen::House FixtureHouse(const char* file) {
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return projgen::ParseHouse(QString::fromUtf8(f.readAll()));
}

// Opens the house and lays out every floor on one sheet at 1/500, the walls
// prepared for the output as the paper run prepares them.
void OpenForThePlot(const testing_support::TempProgramFolder& pf, const projgen::House& house) {
    projgen::WriteHouse(house, pf.dataPath());
    OpenProject(pf.dataPath(), house.code);
    SheetLayoutTable.clear();
    const int16_t row[13] = {0, 140, 65, 1, 0, 0, 1, 10, 1, 0, 12000, 0, 12000};
    for (int f = 1; f <= 3; ++f)
        for (int k = 1; k <= 12; ++k) SheetLayoutTable(f, k) = row[k];
    PlotCommandSet = {3, 2, 2, 1};
    PlanType = 2;  // 白抜
    StdWallPrep();
}

// The walls of floor f of a plan table (the output's, as the plot reads
// them, or the stored plan, as the display reads it).
std::vector<shared::PlanSeg> WallsOf(const base::Table<int16_t, 3>& table, int f) {
    std::vector<shared::PlanSeg> walls;
    for (int e = 1; e < PlanElementNext(1, f); ++e)
        if (table(5, f, e) % 100 == 1) walls.push_back({table(1, f, e), table(2, f, e), table(3, f, e), table(4, f, e)});
    return walls;
}

// The floor plans' plot: each wall (in the outline pass and again in the
// element pass) tries the openings filed near it, and each
// reinforced-concrete column the walls filed near it, so the pairs tried
// grow as the house (4.0 and 4.0 per 4 times; 16.0 and 16.0 while every wall
// tried every opening of its floor and every column every wall). Trying
// every opening for every wall (the check that the count can fail) grows as
// the plan squared.
TEST(LargeHouseGrowth, PlanPlotWallWorkGrowsAsTheHouse) {
    const projgen::House one = FixtureHouse("dense_house.txt");
    ASSERT_GT(one.floors, 1);
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        long long tried[3] = {};
        qint64 bytes[3] = {};
        for (int i = 0; i < 3; ++i) {
            testing_support::TempProgramFolder pf;
            OpenForThePlot(pf, projgen::TileHouse(one, 1 << i, 1 << i));
            const long long before = shared::WallOpeningPairsTried + shared::wall_bands::ColumnWallsTried;
            if (everyPair) {
                const double band = 10 * plan::HalfWallUnits(ModuleSize, ProjectSettings(8));
                for (int f = 1; f <= 3; ++f) {
                    const std::vector<shared::PlanSeg> openings =
                        shared::FloorOpenings(OutputPlanTable, f, PlanElementNext(1, f) - 1);
                    for (const shared::PlanSeg& w : WallsOf(OutputPlanTable, f)) shared::WallPieces(w, openings, band);
                }
            } else {
                std::vector<int> errors;
                base::SetReporter([&](int e) {
                    errors.push_back(e);
                    return base::TrapAnswer::Ignore;
                });
                QTemporaryDir dir;
                const QString plot = dir.filePath(QStringLiteral("PLOTOUT.GL"));
                {
                    shared::plot::PlotFile f(PlotCommandSet);
                    f.Open(plot);
                    plan::PlotStdBody(f);
                    f.Close();
                }
                base::SetReporter({});
                EXPECT_EQ(errors, std::vector<int>{});
                bytes[i] = QFileInfo(plot).size();
            }
            tried[i] = std::max<long long>(shared::WallOpeningPairsTried + shared::wall_bands::ColumnWallsTried - before, 1);
        }
        const double first = double(tried[1]) / double(tried[0]), second = double(tried[2]) / double(tried[1]);
        if (!everyPair) {
            EXPECT_GT(tried[0], 40);
            EXPECT_GT(bytes[2], 8 * bytes[0]);  // the large house is drawn whole
            EXPECT_LE(first, 5.0) << tried[0] << " " << tried[1];
            EXPECT_LE(second, 5.0) << tried[1] << " " << tried[2];
        } else {
            EXPECT_GT(second, 8.0) << tried[1] << " " << tried[2];
        }
    }
}

// Every wall of the output's floors cut at the openings filed once gives
// the pieces that cutting it at every opening of its floor gives (so does
// every wall of the stored plan, as the display cuts it): the
// fixture houses tiled 4 x 4 and random houses tiled 2 x 2, at the plot's
// band and at the display's, the detail's and the bay windows' bands.
TEST(LargeHouseIndexes, PlanWallPiecesOfFiledOpeningsEqualThePlainScan) {
    long long walls = 0, cut = 0;
    std::vector<projgen::House> houses = {projgen::TileHouse(FixtureHouse("dense_house.txt"), 4, 4),
                                          projgen::TileHouse(FixtureHouse("three_floor.txt"), 2, 2)};
    for (const uint32_t seed : {3u, 85u, 140u})
        houses.push_back(projgen::TileHouse(projgen::ParseHouse(projgen::MakeRandomHouse(seed).description), 2, 2));
    for (const projgen::House& house : houses) {
        testing_support::TempProgramFolder pf;
        OpenForThePlot(pf, house);
        for (int f = 1; f <= 3; ++f)
            for (const base::Table<int16_t, 3>* table : {&OutputPlanTable, &PlanElementTable}) {
            const std::vector<shared::PlanSeg> openings = shared::FloorOpenings(*table, f, PlanElementNext(1, f) - 1);
            const shared::FloorOpeningFiling filed(openings);
            for (const shared::PlanSeg& w : WallsOf(*table, f))
                for (const double band :
                     {10 * plan::HalfWallUnits(ModuleSize, ProjectSettings(8)), 40.0, std::nextafter(10.0, 11.0)}) {
                    const std::vector<shared::PlanSeg> plain = shared::WallPieces(w, openings, band);
                    ASSERT_EQ(shared::WallPieces(w, filed, band), plain)
                        << house.code.toStdString() << " floor " << f << " wall " << w.x1 << "," << w.y1 << " "
                        << w.x2 << "," << w.y2 << " band " << band;
                    ++walls;
                    cut += !(plain.size() == 1 && plain[0] == w);
                }
        }
    }
    EXPECT_GT(walls, 3000);
    EXPECT_GT(cut, 150);
}

// The plan on the screen (平面図 in 図面入力, and its fitting and roof views
// and the floor below shown under the current one) on the same houses: each
// wall is drawn between the openings filed once for its floor, so the pairs
// tried grow as the house (4.0 per 4 times); while each wall tried every
// opening of its floor they grew as the plan squared (16.0).
TEST(LargeHouseGrowth, PlanDisplayWallCutsGrowAsTheHouse) {
    const projgen::House one = FixtureHouse("dense_house.txt");
    struct View {
        const char* name;
        void (*draw)(platform::Canvas&);
    };
    for (const View view : {View{"plan", PlanDspStd}, View{"fittings", PlanDspTategu}, View{"roofs", PlanDspYane},
                            View{"floor below", FloorOverDsp}}) {
        SCOPED_TRACE(view.name);
        long long tried[3] = {};
        for (int i = 0; i < 3; ++i) {
            testing_support::TempProgramFolder pf;
            const projgen::House house = projgen::TileHouse(one, 1 << i, 1 << i);
            projgen::WriteHouse(house, pf.dataPath());
            OpenProject(pf.dataPath(), house.code);
            CurrentFloor = 2;  // floor 1 lies under it
            platform::Canvas cv(400, 400);
            cv.Scale(0, 0, 4000, 4000);
            const long long before = shared::WallOpeningPairsTried;
            view.draw(cv);
            tried[i] = std::max<long long>(shared::WallOpeningPairsTried - before, 1);
        }
        EXPECT_GT(tried[0], 2);
        EXPECT_LE(double(tried[1]) / double(tried[0]), 5.0) << tried[0] << " " << tried[1];
        EXPECT_LE(double(tried[2]) / double(tried[1]), 5.0) << tried[1] << " " << tried[2];
    }
}

}  // namespace
}  // namespace design::testing
