// The elevation's verge board on a verge that runs along the wall of the
// storey above for part of its length: along the wall the roof meets the
// wall and the verge takes no board, only its free part is boarded, as
// the take-off boards and flashes it.
//
// tools/projgen/houses/verges_along_upper_wall.txt: an L of floor 1 with
// floor 2 over x 0 .. 1440, y 0 .. 1920; the wing's gable (eaves at x -960
// and 2880, ridge at x 960) has its south verges along y 1920: the west one runs along floor 2's south wall from the
// west wall's outer face (x -27.7, half the 105 mm wall) to the ridge, the
// east one from the ridge to the east wall's outer face (x 1467.7). Before,
// the board ran along both verges whole.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/elevation/ritu.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "design/testing/turned_listing.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace design::testing {
namespace {

namespace el = design::elevation;


// A point of the house turned a quarter round ((x, y) to (3840 - y, x), as
// the listing is turned) taken back.
std::pair<double, double> Back(double x, double y) { return {y, 3840 - x}; }


TEST(ElevationVergeBoard, AVergeIsBoardedOnlyOffTheWallOfTheStoreyAbove) {
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        testing_support::TempProgramFolder tp;
        testing_support::WriteAll(tp.file(QStringLiteral("house.txt")), design::testing::TurnedListing(testing_support::ReadAll(testing_support::SourceFile(
                                                         QStringLiteral("tools/projgen/houses/verges_along_upper_wall.txt"))),
                                                     turns, 3840));
        projgen::GenerateProject(tp.file(QStringLiteral("house.txt")), tp.dataPath());
        OpenProject(tp.dataPath(), QStringLiteral("VERGEL"));
        int failed = 0;
        base::Trap trap([&failed](int) {
            ++failed;
            return base::TrapAnswer::Ignore;
        });
        el::StageData data;
        ASSERT_TRUE(el::StageFromDesign(data, 2, trap));
        EXPECT_EQ(failed, 0);
        // The stage's lines along y 1920 in the house's own frame (x from,
        // x to, the height codes at both ends: a smaller one lies higher).
        struct Along {
            double x1, x2;
            int z1, z2;
        };
        std::vector<Along> along;
        const auto& L = data.roof.lines;
        for (int n = 1; n < data.roof.lineNext; ++n) {
            auto [ax, ay] = std::pair<double, double>{L[n][0], L[n][1]};
            auto [bx, by] = std::pair<double, double>{L[n][3], L[n][4]};
            for (int t = 0; t < turns; ++t) std::tie(ax, ay) = Back(ax, ay), std::tie(bx, by) = Back(bx, by);
            if (std::abs(ay - 1920) > 0.5 || std::abs(by - 1920) > 0.5 || std::abs(ax - bx) < 2) continue;
            if (ax > bx) along.push_back({bx, ax, L[n][5], L[n][2]});
            else along.push_back({ax, bx, L[n][2], L[n][5]});
        }
        // The gable's height code along y 1920 (eaves at x -960 and 2880, the
        // ridge at x 960), read off the stage's own verge lines.
        int eaveZ = 0, ridgeZ = 0;
        for (const Along& a : along) {
            if (std::abs(a.x1 + 960) < 0.5 && std::abs(a.x2 - 960) < 0.5) eaveZ = a.z1, ridgeZ = a.z2;
        }
        ASSERT_NE(eaveZ, 0);
        ASSERT_LT(ridgeZ, eaveZ);
        const auto verge = [&](double x) {
            const double t = x <= 960 ? (x + 960) / 1920 : (2880 - x) / 1920;
            return eaveZ + t * (ridgeZ - eaveZ);
        };
        // The board hangs under the verge: its lines leave the verge's own
        // line (a greater code, lower). None along the stretches along the
        // wall (less the board's end pieces, 41 units); some along the free
        // part west of them.
        int boardWest = 0;
        for (const Along& a : along) {
            const bool board = std::abs(a.z1 - verge(a.x1)) > 5 || std::abs(a.z2 - verge(a.x2)) > 5;
            if (!board) continue;
            if (a.x2 <= -27.7 + 1) ++boardWest;
            const double from = std::max(a.x1, -27.7 + 41), to = std::min(a.x2, 1467.7 - 41);
            EXPECT_LT(to - from, 1) << "a board line over the wall from " << a.x1 << " to " << a.x2;
        }
        EXPECT_GE(boardWest, 2);
    }
}

}  // namespace
}  // namespace design::testing
