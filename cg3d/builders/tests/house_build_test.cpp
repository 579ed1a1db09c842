/*
 * Builds a generated two-storey house twice, with the pass table empty and then with the house
 * passes, and compares the combined mesh's face counts and greatest height.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

struct HouseBuild : cg3d_testing::SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        CgOptions[21] = 0;
        CgOptions[23] = 1;
    }
    void TearDown() override {
        // The pass table outlives the fixture, so it is emptied to keep these hooks out of later
        // tests.
        Passes() = {};
        SceneFixture::TearDown();
    }
};

}  // namespace

TEST_F(HouseBuild, SampleHouseGetsFloorsAndWallsUnderItsRoof) {
    projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/two_storey.txt")), pf.dataPath());
    CgPlanLoad(model, pf.dataPath(), QStringLiteral("TEST01"), pf.path());
    ASSERT_GT(model.roomNext[1], 1);
    Passes() = {};  // no roof: only what this folder builds
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    const int roofOnly = scene.CombinedBuilder->GetFaceCount();
    InstallHousePasses();
    CgOptions[15] = 0;
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    EXPECT_GT(scene.CombinedBuilder->GetFaceCount(), roofOnly);
    // With the eaves as upper limit nothing of floor 2 rises above its storey top.
    const auto& ps = model.ProjectSettings;
    // Foundation plus the top storey's height above it, in mm: with two floors, ps[1] + ps[3].
    const float top = SceneHeight(double(ps[1]) + double(ps[model.floors() + 1]), model.ModuleSize);
    // Starts below any real height, so a mesh without vertices fails the check above zero.
    float hi = -1e9f;
    for (int i = 0; i < scene.CombinedBuilder->GetVertexCount(); ++i)
        hi = std::max(hi, scene.CombinedBuilder->GetVertex(i).y);
    EXPECT_GT(hi, 0.0f);
    // The slack is in scene units: 0.5 is about 95 mm at module 1820.
    EXPECT_LE(hi, top + 0.5f);
}
