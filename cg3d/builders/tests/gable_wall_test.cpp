// A gable wall standing right under its verge (a roof entered over the wall
// box, as the one-step roof is) rises to the roof: the triangle under the
// gable is closed.
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>
#include <cmath>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

// tools/projgen/houses/l_gable_wing.txt with the default 3-D settings (the
// roof as the walls' upper limit, hip-gable walls built).
struct GableWing : cg3d_testing::SceneFixture {
    rm::MeshBuilderPtr main;
    void SetUp() override {
        SceneFixture::SetUp();
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        ASSERT_EQ(CgOptions[15], 1);
        ASSERT_EQ(CgOptions[27], 0);
        projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/l_gable_wing.txt")), pf.dataPath());
        CgPlanLoad(model, pf.dataPath(), QStringLiteral("LGABL1"), pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            main = w.Main;
            walls(s, w, m, floor, index);
        };
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
        ASSERT_TRUE(main);
    }
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // Whether a wall face stands at plan (x, y) at `mm` over the ground: a
    // short line across the wall (along the plan's y) there meets one.
    bool WallAt(double x, double y, double mm) const {
        const float sx = float(x / 100 - scene.PlanCentre.X), sz = float(-y / 100 - scene.PlanCentre.Z);
        const float h = SceneHeight(mm, model.ModuleSize);
        return cg3d_testing::SegmentHitsFace(*main, {sx, h, sz - 1.5f}, {sx, h, sz + 1.5f});
    }
};

}  // namespace

// The south gable end of the wing along y (plan y 5760, x 0 .. 2880): its
// verge rises from 3136 mm at the corners to the ridge, 4228 mm at x 1440.
// The wall is closed up to 60 mm under the verge all along (it used to stop
// flat at the storey top, 3500 mm, leaving the triangle over it open), and
// nothing of it stands 60 mm over the verge.
TEST_F(GableWing, GableWallClosesUpToTheVerge) {
    for (const double x : {240.0, 720.0, 1200.0, 1380.0, 1500.0, 1680.0, 2160.0, 2640.0}) {
        const double verge = 3136 + 1092 * (1 - std::fabs(x - 1440) / 1440);
        SCOPED_TRACE(testing::Message() << "x " << x << ", verge " << verge << " mm");
        EXPECT_TRUE(WallAt(x, 5760, 1000));
        EXPECT_TRUE(WallAt(x, 5760, verge - 60));
        EXPECT_FALSE(WallAt(x, 5760, verge + 60));
    }
}
