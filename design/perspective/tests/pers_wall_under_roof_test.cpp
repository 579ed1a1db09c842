// The walls under a lean-to's high side, in the exterior perspective and the
// elevations, from one rule of how far a wall rises under its roof
// (shared/hidden_line/wall_under_roof.h): tools/projgen/houses/
// lean_to_top_storey.txt, a one-storey box of four modules by nine (storey
// top 3500 mm) under one lean-to from its south eave, 3400 mm, to its north
// high edge, 6700 mm. Every wall stands up to the roof over it: the west
// and east walls slope from the eave to the high edge, the north wall stands
// 3.2 m over the storey's top. They used to stop at the storey's top wherever
// the roof lay more than a module's height over it (the corner lines of the
// side elevations ending 3.2 m under the roof, the north wall open up to the
// roof in the perspective, the east verge seen through it).
#include "design/perspective/pers_insen.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/elevation/elevation_work.h"
#include "design/elevation/ritu.h"
#include "design/perspective/tests/hidden_line_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace design::pers {
namespace {

namespace el = design::elevation;
namespace hl = shared::hidden_line;

constexpr int kModule = 1820;

// The roof's height in mm over the ground at plan y (the house at place 0 0).
double RoofMm(double y) { return 6700 - 3300 * y / 8640; }

struct LeanToTopStorey : ::testing::Test {
    void SetUp() override {
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/lean_to_top_storey.txt")),
                                 tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("LEANHS"));
    }
    testing_support::TempProgramFolder tp;
};

// Whether (h, z) lies inside polygon p's outline in the h-z plane.
bool InsideHz(const hl::Polygon& p, double h, double z) {
    bool in = false;
    const int n = p.count;
    for (int i = 1; i <= n; ++i) {
        const auto& a = p.v[size_t(i)];
        const auto& b = p.v[size_t(i % n + 1)];
        if ((a[2] > z) != (b[2] > z) && h < a[0] + (z - a[2]) * (b[0] - a[0]) / (b[2] - a[2])) in = !in;
    }
    return in;
}

// The exterior model's wall faces: each top corner 30 under the roof over
// it; and the corner lines of the north corners up to 25 under the roof.
TEST_F(LeanToTopStorey, PerspectiveWallsRiseToTheRoofOverThem) {
    WorkModel m;
    ASSERT_TRUE(PrepareForHiddenLines(m));
    int walls = 0;
    for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
        if (m.faceVertices(f) < 4) continue;
        // A wall face: its first corner and its last two at its ends, the
        // last two at the storey's foot (the ground).
        const int n = m.faceVertices(f);
        if (m.faces(3, f, n) != GroundZ) continue;
        ++walls;
        for (const int k : {1, n - 2}) {
            const int y = m.faces(2, f, k);
            SCOPED_TRACE(::testing::Message() << "wall face " << f << " corner " << k << " at plan (" << m.faces(1, f, k)
                                              << "," << y << ")");
            EXPECT_NEAR(m.faces(3, f, k), el::HeightZ(RoofMm(y), kModule) + 30, 3);
        }
    }
    EXPECT_EQ(walls, 4);
    int corners = 0;
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) % 1000 != 101 || m.edges(2, e) != 0) continue;
        ++corners;
        EXPECT_NEAR(std::min(m.edges(3, e), m.edges(6, e)), el::HeightZ(6700, kModule) + 25, 3)
            << "the corner line at plan x " << m.edges(1, e);
    }
    EXPECT_GE(corners, 2);  // a line for each wall meeting there
}

// The side elevations (faces 2 and 4): the corner line at the wall's north
// end runs from the foundation's top up to the high edge, the one at its south end up
// to the eave; the wall's plane hides what lies behind it up to the roof by
// its north end.
TEST_F(LeanToTopStorey, ElevationSideWallsRiseToTheRoofOverThem) {
    int failed = 0;
    base::Trap trap([&failed](int) {
        ++failed;
        return base::TrapAnswer::Ignore;
    });
    el::StageData data;
    ASSERT_TRUE(el::StageFromDesign(data, 1, trap));
    const el::BuiltFaces built = el::BuildFaces(data, &trap);
    EXPECT_EQ(failed, 0);
    const double foot = el::HeightZ(500, kModule), high = el::HeightZ(6700, kModule), eave = el::HeightZ(3400, kModule);
    for (const int f : {2, 4}) {
        SCOPED_TRACE(::testing::Message() << "face " << f);
        const el::FaceOutput& face = built.faces[size_t(f)];
        std::vector<std::pair<int, int>> corners;  // top, h
        for (int i = 1; i < face.next; ++i) {
            const auto& e = face.elements[size_t(i)];
            if (e[4] != 1 || e[0] != e[2] || std::max(e[1], e[3]) < foot - 1 || std::min(e[1], e[3]) > foot - 100) continue;
            corners.push_back({std::min(e[1], e[3]), e[0]});
        }
        std::sort(corners.begin(), corners.end());
        ASSERT_EQ(corners.size(), 2u);
        EXPECT_NEAR(corners[0].first, high, 40) << "the north corner's top";
        EXPECT_NEAR(corners[1].first, eave, 60) << "the south corner's top";
        EXPECT_EQ(std::abs(corners[1].second - corners[0].second), 8640);
        // The wall's plane by its north end, from just over the storey's top
        // to just under the roof.
        const hl::Policy policy = el::FacePassPolicy();
        hl::Scene scene(policy);
        ASSERT_TRUE(el::FaceSceneBeforePass(data, f, scene, &trap));
        // The scene's h before the face's centring.
        const int north = corners[0].second - face.shift, in = corners[1].second > corners[0].second ? 1 : -1;
        int open = 0;
        for (const double back : {200.0, 600.0, 1200.0}) {
            const double h = north + in * back;
            const double roof = el::HeightZ(RoofMm(back), kModule);
            for (double z = el::HeightZ(3600, kModule); z >= roof + 60; z -= 40) {
                bool hidden = false;
                for (int p = 1; p < scene.polyNext && !hidden; ++p) {
                    const hl::Polygon& q = scene.polys[size_t(p)];
                    bool upright = q.count >= 3;
                    for (int k = 1; k <= q.count && upright; ++k) upright = q.v[size_t(k)][1] == q.v[1][1];
                    hidden = upright && InsideHz(q, h, z);
                }
                if (!hidden) ++open;
            }
        }
        EXPECT_EQ(open, 0) << "the wall's plane is open under the roof by its north end";
    }
}

}  // namespace
}  // namespace design::pers
