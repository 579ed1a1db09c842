// Openings placed on a wall drawn through them: the wall is built as if it
// stopped at each opening, so the model has a hole with the fitting in it
// wherever the plan has an opening.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/builders/segments.h"
#include "cg3d/builders/wall_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/testing/scene_fixtures.h"
#include "shared/fitting_code.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

bool IsOpeningKind(int code) {
    const int kind = code % 100;
    return code != 0 && (code / 100) % 10 != 3 &&
           (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11);
}

// A house built with the default 3-D settings, the main and fitting
// builders kept.
struct HouseModel : cg3d_testing::SceneFixture {
    rm::MeshBuilderPtr main, fitting;

    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    void Build(const QString& code) {
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgPlanLoad(model, pf.dataPath(), code, pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            main = w.Main, fitting = w.Fitting;
            walls(s, w, m, floor, index);
        };
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
        ASSERT_TRUE(main && fitting);
    }
    // Every opening of the plan is a hole: a short line straight through the
    // wall at the middle of the opening (halfway along it, halfway between
    // its sill and its head) meets no face of the walls, and meets the
    // fitting built in the hole. Returns the number of openings.
    int ExpectEveryOpeningIsAHole() {
        const auto& ps = model.ProjectSettings;
        const auto& t = model.PlanElementTable;
        const double across = 3 * double(SceneHeight(double(ps[8]) / 2, model.ModuleSize));  // three half walls
        int openings = 0;
        for (int floor = 1; floor <= model.floors(); ++floor) {
            const double floorMm = floor <= 1 ? double(ps[1]) : double(ps[1]) + double(ps[size_t(floor)]);
            for (int e = 1; e < model.planNext[size_t(floor)]; ++e) {
                if (!IsOpeningKind(t(5, floor, e))) continue;
                ++openings;
                SCOPED_TRACE(testing::Message() << "floor " << floor << " element " << e);
                // Head and height as the opening's branch takes them (never
                // set: the default window every view draws, 1787 under 1818).
                int head = std::abs(int(t(8, floor, e))), height = std::abs(int(t(7, floor, e)));
                const bool unset = t(7, floor, e) == 0;
                if (unset) head = shared::fitting::kUnsetInteriorHeadMm, height = shared::fitting::kUnsetHeightMm;
                const double mid = floorMm + (std::max(head - height, 0) + head) / 2.0;
                const double x1 = t(1, floor, e), y1 = t(2, floor, e), x2 = t(3, floor, e), y2 = t(4, floor, e);
                const double len = std::hypot(x2 - x1, y2 - y1);
                const float cx = float((x1 + x2) / 200 - scene.PlanCentre.X);
                const float cz = float(-(y1 + y2) / 200 - scene.PlanCentre.Z);
                // Across the wall in the scene: plan (dy, -dx), the scene's z against the plan's y.
                const float nx = float((y2 - y1) / len * across), nz = float((x2 - x1) / len * across);
                const float cy = SceneHeight(mid, model.ModuleSize);
                const rm::Vec3 a{cx - nx, cy, cz - nz}, b{cx + nx, cy, cz + nz};
                EXPECT_FALSE(cg3d_testing::SegmentHitsFace(*main, a, b)) << "a wall face stands in the opening";
                EXPECT_TRUE(cg3d_testing::SegmentHitsFace(*fitting, a, b)) << "no fitting in the opening";
                if (!unset) continue;
                // The default window's sill wall 31 mm high under it, and its
                // head at 1818 mm: open just below it, wall just above.
                const auto wallAt = [&](double mm) {
                    const float y = SceneHeight(mm, model.ModuleSize);
                    return cg3d_testing::SegmentHitsFace(*main, {cx - nx, y, cz - nz}, {cx + nx, y, cz + nz});
                };
                EXPECT_TRUE(wallAt(floorMm + (head - height) / 2.0)) << "no sill wall under the default window";
                EXPECT_FALSE(wallAt(floorMm + head - 5)) << "the default window's head is lower than 1818";
                EXPECT_TRUE(wallAt(floorMm + head + 30)) << "no wall over the default window";
            }
        }
        return openings;
    }
};

}  // namespace

// The hand-entered house (design/shell/tests/fixtures/new_user_house): every
// opening was placed on a wall drawn through it.
TEST_F(HouseModel, EveryOpeningOfTheHandEnteredHouseIsAHoleWithItsFitting) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(pf.dataPath()));
    Build(QStringLiteral("HOUSE1"));
    // 8 openings on floor 1 (sliding windows, an entrance door over the whole
    // of a wall element, an interior door, an unset opening), 3 unset
    // windows on floor 2.
    EXPECT_EQ(ExpectEveryOpeningIsAHole(), 11);
}

// The L-shaped house (tools/projgen/houses/l_gable_wing.txt): three windows
// on walls drawn through them, one of them on floor 2.
TEST_F(HouseModel, EveryOpeningOfTheLShapedHouseIsAHoleWithItsFitting) {
    projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/l_gable_wing.txt")), pf.dataPath());
    Build(QStringLiteral("LGABL1"));
    EXPECT_EQ(ExpectEveryOpeningIsAHole(), 3);
}

// tools/projgen/houses/oblique_corner.txt: a corner cut at 45 degrees by a
// wall drawn whole through the window on it, a window on the south wall and
// a door in the partition, each on a wall drawn through it.
TEST_F(HouseModel, EveryOpeningOfTheObliqueCornerHouseIsAHoleWithItsFitting) {
    projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/oblique_corner.txt")), pf.dataPath());
    Build(QStringLiteral("OBLQ01"));
    EXPECT_EQ(ExpectEveryOpeningIsAHole(), 3);
}

namespace {

struct ThroughWall : cg3d_testing::BuilderFixture {
    void SetUp() override {
        BuilderFixture::SetUp();
        twoStoreys();
        CgOptions[23] = 1;
        InstallHousePasses();  // the bay-window branch
    }
    void TearDown() override {
        Passes() = {};
        BuilderFixture::TearDown();
    }
    // The corners of every face of a builder, rounded to 1e-4 scene units and
    // sorted, face by face, then the faces sorted.
    static std::vector<std::vector<std::array<long, 3>>> Faces(const rm::MeshBuilder& mb) {
        std::vector<std::vector<std::array<long, 3>>> out;
        for (int f = 0; f < mb.GetFaceCount(); ++f) {
            const rm::Face& face = mb.GetFace(f);
            std::vector<std::array<long, 3>> c;
            for (int k = 0; k < face.GetVertexCount(); ++k) {
                const rm::Vec3 v = mb.GetVertex(face.GetVertexIndex(k));
                c.push_back({std::lround(v.x * 1e4), std::lround(v.y * 1e4), std::lround(v.z * 1e4)});
            }
            std::sort(c.begin(), c.end());
            out.push_back(c);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The walls and fittings of floor 1 of the plan `elements` (words 1 to 8).
    std::pair<std::vector<std::vector<std::array<long, 3>>>, std::vector<std::vector<std::array<long, 3>>>> Build(
        const std::vector<std::array<int16_t, 8>>& elements, bool lookups) {
        model.planNext[1] = 1;
        for (const auto& e : elements) addElement(1, e);
        EXPECT_TRUE(SceneSetUp(scene, w, &view, model, {}));
        std::optional<LookupScope> scope;
        if (lookups) scope.emplace();
        for (int i = 1; i < model.planNext[1]; ++i) WallsAndFittings(scene, w, model, 1, i);
        return {Faces(*w.Main), Faces(*w.Fitting)};
    }
};

}  // namespace

// A wall drawn through openings builds what the same wall drawn to stop at
// each opening builds, to the last corner: the wall stretches beside the
// openings, the walls over and under them and their fittings (pulled in at
// their ends as at wall ends), with the lookup indexes and without.
TEST_F(ThroughWall, BuildsAsTheWallThatStopsAtItsOpenings) {
    using E = std::array<int16_t, 8>;
    const E window{960, 0, 1920, 0, 2, 2002, 1100, 2000};
    const E door{0, 960, 0, 1920, 4, 1, -1800, -1800};
    const E slantWindow{960, 960, 1920, 1920, 6, 1, 900, 1800};
    struct Case {
        const char* what;
        std::vector<E> through, stopped;
    } cases[] = {
        {"window in a wall along x", {{0, 0, 3840, 0, 1}, window}, {{0, 0, 960, 0, 1}, window, {1920, 0, 3840, 0, 1}}},
        {"interior door in a wall along y, drawn the other way",
         {{0, 2880, 0, 0, 1}, door},
         {{0, 2880, 0, 1920, 1}, door, {0, 960, 0, 0, 1}}},
        {"fixed window in a slanted wall", {{0, 0, 2880, 2880, 1}, slantWindow},
         {{0, 0, 960, 960, 1}, slantWindow, {1920, 1920, 2880, 2880, 1}}},
        {"two windows side by side, the second running past the wall's end",
         {{0, 0, 2880, 0, 1}, window, {1920, 0, 3360, 0, 2, 2002, 1100, 2000}},
         {{0, 0, 960, 0, 1}, window, {1920, 0, 3360, 0, 2, 2002, 1100, 2000}}},
        {"a bay window's waist wall in a wall along x",
         {{0, 0, 3840, 0, 1}, {960, 0, 1920, 0, 318}, {1920, 0, 1920, -240, 301}, {1920, -240, 960, -240, 302, 2000},
          {960, 0, 960, -240, 301}},
         {{0, 0, 960, 0, 1}, {960, 0, 1920, 0, 318}, {1920, 0, 1920, -240, 301}, {1920, -240, 960, -240, 302, 2000},
          {960, 0, 960, -240, 301}, {1920, 0, 3840, 0, 1}}},
        {"an opening over the whole of a wall between two others",
         {{0, 0, 960, 0, 1}, {960, 0, 1920, 0, 1}, window, {1920, 0, 2880, 0, 1}},
         {{0, 0, 960, 0, 1}, window, {1920, 0, 2880, 0, 1}}},
    };
    for (const Case& c : cases) {
        for (bool lookups : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (lookups ? ", with lookups" : ""));
            model.reset();
            SetUp();
            const auto through = Build(c.through, lookups);
            model.reset();
            SetUp();
            const auto stopped = Build(c.stopped, lookups);
            EXPECT_EQ(through.first, stopped.first) << "walls";
            EXPECT_EQ(through.second, stopped.second) << "fittings";
        }
    }
}

// Which openings lie on a wall: both ends within a canvas unit of its line
// and a stretch in common; the stretches come from the wall's first end.
TEST(CgWallOpenings, OpeningsOnTheWallsLine) {
    CgModel m;
    m.planNext[1] = 1;
    const auto add = [&](std::array<int16_t, 8> v) {
        const int i = m.planNext[1]++;
        for (int k = 1; k <= 8; ++k) m.PlanElementTable(k, 1, i) = v[size_t(k - 1)];
        return i;
    };
    const int wall = add({3840, 0, 0, 0, 1});
    add({960, 0, 1920, 0, 2});      // on it
    add({2880, 10, 3360, 10, 4});   // a canvas unit off its line: on it
    add({2400, 11, 2600, 11, 6});   // farther: not
    add({1920, 0, 1920, 960, 2});   // square to it
    add({3840, 0, 4800, 0, 2});     // past its end, touching
    add({960, 0, 1920, 0, 301});    // not an opening
    add({960, 0, 1920, 0, 302});    // a bay-window member
    const std::vector<WallGap> gaps = WallOpenings(m, 1, wall);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_DOUBLE_EQ(gaps[0].x1, 3360);
    EXPECT_DOUBLE_EQ(gaps[0].x2, 2880);
    EXPECT_DOUBLE_EQ(gaps[0].y1, 0);
    EXPECT_DOUBLE_EQ(gaps[1].x1, 1920);
    EXPECT_DOUBLE_EQ(gaps[1].x2, 960);
    // Where the wall now stops: the ends of the openings inside it (canvas
    // units, y negated); not the end it shares with the wall's own end.
    EXPECT_TRUE(WallCutAt(m, 1, 96, 0));
    EXPECT_TRUE(WallCutAt(m, 1, 192, 0));
    EXPECT_TRUE(WallCutAt(m, 1, 288, -1));
    EXPECT_FALSE(WallCutAt(m, 1, 384, 0));
    EXPECT_FALSE(WallCutAt(m, 1, 240, -1.1f));
    EXPECT_TRUE(WallOpenings(m, 1, wall + 1).empty());
}
