// Partitions meeting the outer walls, in the exterior perspective and the
// elevations: the L-shaped house entered by hand (design/shell/tests/
// fixtures/l_shaped_house, project HOUSE2) has on floor 2 (x -1840 .. 80,
// y 870 .. 3750) a partition along y 2310 from the west wall to the east
// wall, with a door at its west end; the outer walls are split there, and
// south of the partition lies the stair well, where no room was drawn. The
// partition and its door stand inside the house behind the outer walls: no
// wall-end line stands where they meet them, from floor 2's top down to its
// floor. The house's own corners keep theirs.
#include "design/perspective/pers_insen.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/elevation/ritu.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "design/testing/open_project.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace design::pers {
namespace {

void LoadLShapedHouse(const testing_support::TempProgramFolder& tp) {
    ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath(), QStringLiteral("HOUSE2"));
}

TEST(PersPartitionSeam, NoWallEndLineWhereAPartitionMeetsTheOuterWallsFromInside) {
    testing_support::TempProgramFolder tp;
    ASSERT_NO_FATAL_FAILURE(LoadLShapedHouse(tp));
    WorkModel m;
    GaiModel(m);
    ASSERT_TRUE(m.built);
    int upper = 0;
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) % 1000 != 101 || m.edges(1, e) != m.edges(4, e) || m.edges(2, e) != m.edges(5, e)) continue;
        // Floor 2's storey: from its top (2938) down to floor 1's top.
        if (std::min(m.edges(3, e), m.edges(6, e)) > 3200) continue;
        ++upper;
        const int x = m.edges(1, e), y = m.edges(2, e);
        EXPECT_FALSE((x == -1840 || x == 80) && y == 2310) << "a wall-end line at (" << x << ", " << y << ")";
    }
    // The four corners of floor 2's block.
    EXPECT_GE(upper, 4);
}

// The elevation of the west face (2) and of the east face (4): floor 2's
// wall from y 870 to 3750 (h 0 .. 2880 from its north end on face 4, from
// its south end on face 2) has its corner lines alone over its storey,
// none at the partition's y 2310.
TEST(ElevationPartitionSeam, NoWallEndLineWhereAPartitionMeetsTheOuterWallsFromInside) {
    namespace el = design::elevation;
    testing_support::TempProgramFolder tp;
    ASSERT_NO_FATAL_FAILURE(LoadLShapedHouse(tp));
    int failed = 0;
    base::Trap trap([&failed](int) {
        ++failed;
        return base::TrapAnswer::Ignore;
    });
    el::StageData data;
    ASSERT_TRUE(el::StageFromDesign(data, 2, trap));
    const el::BuiltFaces built = el::BuildFaces(data, &trap);
    EXPECT_EQ(failed, 0);
    for (const int f : {2, 4}) {
        SCOPED_TRACE(f);
        // Floor 2's storey lines: upright lines from its top (2774 or above,
        // under its roof) down to floor 1's top (4304) or its roofs.
        std::vector<int> hs;
        const el::FaceOutput& face = built.faces[f];
        for (int i = 1; i < face.next; ++i) {
            const auto& e = face.elements[i];
            if (e[4] != 1 || e[0] != e[2]) continue;
            const int top = std::min(e[1], e[3]), bottom = std::max(e[1], e[3]);
            if (top < 3000 && bottom > 3900 && bottom < 4700) hs.push_back(e[0]);
        }
        std::sort(hs.begin(), hs.end());
        hs.erase(std::unique(hs.begin(), hs.end()), hs.end());
        ASSERT_EQ(hs.size(), 2u) << "floor 2's corners alone";
        EXPECT_EQ(hs[1] - hs[0], 2880);
    }
}

}  // namespace
}  // namespace design::pers
