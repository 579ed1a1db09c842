// The elevation of the two-storey house with a one-storey wing entered by
// hand (project HOUSE4, design/shell/tests/fixtures/wing_house), built from
// its plan and roof plan as stored.
#include "base/testing/test_support.h"
#include "base/run_error.h"
#include "design/elevation/ritu.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "design/testing/open_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace design::testing {
namespace {

design::elevation::BuiltFaces WingHouseFaces() {
    namespace el = design::elevation;
    testing_support::TempProgramFolder tp;
    EXPECT_TRUE(testing_support::CopyWingHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath(), QStringLiteral("HOUSE4"));
    int failed = 0;
    base::Trap trap([&failed](int) {
        ++failed;
        return base::TrapAnswer::Ignore;
    });
    el::StageData data;
    EXPECT_TRUE(el::StageFromDesign(data, ProjectSettings(9) == 0 ? 3 : ProjectSettings(9), trap));
    el::BuiltFaces built = el::BuildFaces(data, &trap);
    EXPECT_EQ(failed, 0);
    return built;
}

// The wing's east wall (plan x 3200, y 3270..5190) was split by the plan
// save at the ends of the bay window built on it (its waist wall y
// 3750..4710), so that one piece lies exactly along the waist wall, under
// the wing gable's verge. On the east face (4) the wing's south corner
// stands at h L (its set-back 25 inside, from the floor level z 5886 to the
// ground), its north corner against the main block at L + 1920; the bay
// spans L + 480 .. L + 1440 and starts 700 mm above the floor: the floor
// level line runs on whole under it, from corner to corner of the wing.
TEST(ElevationWingHouse, FloorLevelLineRunsOnUnderTheBayOnTheWingsSplitWall) {
    const design::elevation::FaceOutput& face = WingHouseFaces().faces[4];
    int L = 30000;
    std::vector<std::array<int, 2>> level;
    for (int i = 1; i < face.next; ++i) {
        const auto& e = face.elements[i];
        if (e[4] != 1) continue;
        if (e[0] == e[2] && std::min(e[1], e[3]) == 5886 && std::max(e[1], e[3]) == 6150) L = std::min(L, e[0] - 25);
        if (e[1] == 5886 && e[3] == 5886) level.push_back({std::min(e[0], e[2]), std::max(e[0], e[2])});
    }
    ASSERT_LT(L, 30000);
    std::sort(level.begin(), level.end());
    int reach = L;
    for (const auto& [a, b] : level)
        if (a <= reach + 1) reach = std::max(reach, b);
    EXPECT_GE(reach, L + 1920) << "the floor level line stops at " << reach - L;
}

}  // namespace
}  // namespace design::testing
