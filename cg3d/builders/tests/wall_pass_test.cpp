#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "cg3d/builders/floor_pass.h"
#include "cg3d/builders/foundation_pass.h"
#include "cg3d/builders/wall_pass.h"
#include "cg3d/testing/scene_fixtures.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace cg3d;

namespace {

struct WallFixture : cg3d_testing::BuilderFixture {
    void SetUp() override {
        BuilderFixture::SetUp();
        twoStoreys();
    }
};

}  // namespace

TEST_F(WallFixture, FrameValuesOfUpperFloor) {
    const int e = addElement(2, {0, 0, 3640, 0, 1});
    const WallFrame f = WallFrameOf(model, 2, e);
    EXPECT_NEAR(f.storey, 158.24, 0.005);
    EXPECT_NEAR(f.base, 184.62, 0.005);
    EXPECT_NEAR(f.T, 3.165, 0.001);
    EXPECT_FLOAT_EQ(f.x2, 364.0f);
}

TEST_F(WallFixture, WallWithoutRoofStandsTheStoreyHigh) {
    CgOptions[13] = 1;
    CgOptions[15] = 0;
    const int wall = addElement(1, {0, 0, 3640, 0, 1});
    const int door = addElement(1, {3640, 0, 5460, 0, 2});
    const int bay = addElement(1, {0, 0, 0, 3640, 301});
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    (void)door;
    WallsAndFittings(scene, w, model, 1, bay);
    EXPECT_EQ(w.Main->GetVertexCount(), 0);
    WallsAndFittings(scene, w, model, 1, wall);
    ASSERT_GT(w.Main->GetVertexCount(), 0);
    float lo = 1e9f, hi = -1e9f, xmin = 1e9f, xmax = -1e9f;
    for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
        const rm::Vec3 v = w.Main->GetVertex(i);
        lo = std::min(lo, v.y);
        hi = std::max(hi, v.y);
        xmin = std::min(xmin, v.x + scene.PlanCentre.X);
        xmax = std::max(xmax, v.x + scene.PlanCentre.X);
    }
    EXPECT_NEAR(lo, 2.637, 1e-3);
    EXPECT_NEAR(hi, 2.637 + 15.824 + 0.02, 1e-3);  // the cap lies 0.02 over the top
    EXPECT_NEAR(xmin, -0.3165, 1e-3);
    EXPECT_NEAR(xmax, 36.4 + 0.3165, 1e-3);
    EXPECT_NEAR(WallCeiling, 158.24, 0.005);
}

TEST_F(WallFixture, WindowGetsSillAndLintel) {
    CgOptions[13] = 1;
    CgOptions[15] = 0;
    const int window = addElement(1, {0, 0, 1820, 0, 6, 1, 1100, 2000});
    const int plain = addElement(1, {0, 0, 1820, 0, 2, 0, 0, 0});
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    // The distinct heights of the pieces built for one element.
    const auto levels = [&](int index) {
        w.Main = scene.wrapper().CreateMeshBuilder();
        WallsAndFittings(scene, w, model, 1, index);
        std::vector<float> out;
        for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
            const float y = w.Main->GetVertex(i).y;
            if (std::none_of(out.begin(), out.end(), [&](float o) { return std::fabs(o - y) < 1e-4f; }))
                out.push_back(y);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const double k = 96.0 / 1820 / 10;
    // Sill from the floor to 900 mm, lintel from 2000 mm to the storey top and its cap.
    auto s = levels(window);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_NEAR(s[0], 500 * k, 1e-3);
    EXPECT_NEAR(s[1], (500 + 900) * k, 1e-3);
    EXPECT_NEAR(s[2], (500 + 2000) * k, 1e-3);
    EXPECT_NEAR(s[3], (500 + 3000) * k, 1e-3);
    EXPECT_NEAR(s[4], (500 + 3000) * k + 0.02, 1e-3);
    // No heights ever given: the default window every view draws, 1787 mm
    // high under a head of 1818 mm, so a sill of 31 mm and a lintel from
    // 1818 mm.
    s = levels(plain);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_NEAR(s[0], 500 * k, 1e-3);
    EXPECT_NEAR(s[1], (500 + 1818 - 1787) * k, 1e-3);
    EXPECT_NEAR(s[2], (500 + 1818) * k, 1e-3);
}

TEST_F(WallFixture, ColumnAtAWallEndIsLeftOutWhileWallsArePanels) {
    CgOptions[13] = 1;
    CgOptions[14] = 0;
    CgOptions[15] = 0;
    addElement(1, {0, 0, 3640, 0, 1, 0, 0, 0});
    const int atEnd = addElement(1, {3640, 0, 0, 0, 3, 0, 0, 0});
    const int free = addElement(1, {1820, 0, 0, 0, 3, 0, 0, 0});
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    WallsAndFittings(scene, w, model, 1, atEnd);
    EXPECT_EQ(w.Main->GetVertexCount(), 0);
    WallsAndFittings(scene, w, model, 1, free);
    ASSERT_GT(w.Main->GetVertexCount(), 0);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
        lo = std::min(lo, w.Main->GetVertex(i).y);
        hi = std::max(hi, w.Main->GetVertex(i).y);
    }
    EXPECT_NEAR(lo, 0.0, 1e-3);  // floor 1: from the ground
    EXPECT_NEAR(hi, 3500 * 96.0 / 1820 / 10, 1e-3);
    // Pillars shown: the column at the wall end is built too.
    CgOptions[13] = 0;
    w.Main = scene.wrapper().CreateMeshBuilder();
    WallsAndFittings(scene, w, model, 1, atEnd);
    EXPECT_GT(w.Main->GetVertexCount(), 0);
}

TEST_F(WallFixture, WaistWallIs900mmOnEveryFloor) {
    CgOptions[13] = 1;
    const int waist = addElement(2, {0, 0, 1820, 0, 18, 0, 0, 0});
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    WallsAndFittings(scene, w, model, 2, waist);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
        lo = std::min(lo, w.Main->GetVertex(i).y);
        hi = std::max(hi, w.Main->GetVertex(i).y);
    }
    EXPECT_NEAR(hi - lo, 4.747, 1e-3);
    EXPECT_NEAR(lo, 18.462, 1e-3);
    CgOptions[13] = 0;
    w.Main = scene.wrapper().CreateMeshBuilder();
    WallsAndFittings(scene, w, model, 2, waist);
    EXPECT_EQ(w.Main->GetVertexCount() % 3, 0);  // two posts and a bar
    float top = -1e9f;
    for (int i = 0; i < w.Main->GetVertexCount(); ++i) top = std::max(top, w.Main->GetVertex(i).y);
    EXPECT_NEAR(top, 18.462 + 4.747, 1e-3);
}

TEST_F(WallFixture, HangingWallBelowTheStoreyTop) {
    CgOptions[13] = 1;
    const int hanging = addElement(1, {0, 0, 1820, 0, 8, 0, 0, 0});
    const double k = 96.0 / 1820 / 10;
    struct Case {
        int16_t foundation;
        double bottom, top;  // mm above the ground
    } cases[] = {{500, 500 + 1800, 500 + 3000}, {600, 600 + 1700, 600 + 2900}};
    for (const Case& c : cases) {
        model.ProjectSettings[1] = c.foundation;
        w = {};
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
        WallsAndFittings(scene, w, model, 1, hanging);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
            lo = std::min(lo, w.Main->GetVertex(i).y);
            hi = std::max(hi, w.Main->GetVertex(i).y);
        }
        EXPECT_NEAR(lo, c.bottom * k, 1e-3) << c.foundation;
        EXPECT_NEAR(hi, c.top * k + 0.02, 1e-3) << c.foundation;  // with the cap
    }
}

// The lower edge of a hanging wall under a roof lower than 1800 mm is the
// roof height at the lower end taken as whole millimetres, rounded as any
// height stored in a 16-bit value: a face rising 3 mm over 50 canvas units
// stands 1600.6 mm over the foundation top at the wall's left end, and the
// edge lies at 1601 mm, not at 1600.
TEST_F(WallFixture, HangingWallLowerEdgeUnderALowRoofIsRounded) {
    RoofFoundationHeight = 500;
    RoofFaceCount[1] = 2;
    const int16_t a = 1600 + 500, b = 2400 + 500;
    const int16_t f1[12] = {10, 10, a, 10, 110, a, 60, 110, int16_t(a + 3), 60, 10, int16_t(a + 3)};
    const int16_t f2[12] = {60, 10, b, 60, 110, b, 110, 110, b, 110, 10, b};
    for (int f = 1; f <= 12; ++f) {
        RoofFaceTable(1, f, 1) = f1[f - 1];
        RoofFaceTable(1, f, 2) = f2[f - 1];
    }
    CgOptions[13] = 1;
    CgOptions[15] = 1;
    const double k = 96.0 / 1820 / 10;
    const int hanging = addElement(1, {200, -500, 1000, -500, 8, 0, 0, 0});
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    WallsAndFittings(scene, w, model, 1, hanging);
    EXPECT_NEAR(w.Main->GetVertex(4).y, (500 + 1601) * k, 1e-4);
    RoofFoundationHeight = 1;
}

TEST_F(WallFixture, FoundationUnderWallsAndLoweredOpenings) {
    CgOptions[13] = 1;
    model.ProjectSettings[1] = 400;
    const int wall = addElement(1, {0, 0, 1820, 0, 1, 0, 0, 0});
    // An exterior entrance door (type 44): head 2000 - 350, 2000 high: 350 below the floor.
    const int door = addElement(1, {1820, 0, 2730, 0, 4, 44, 2000, 2000});
    const int column = addElement(1, {0, 0, 0, 0, 3, 0, 0, 0});
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    EXPECT_EQ(scene.EntranceDrop, 350);
    const double k = 96.0 / 1820 / 10;
    const auto top = [&](int index) {
        w.Main = scene.wrapper().CreateMeshBuilder();
        Foundation(scene, w, model, 1, index);
        float hi = -1e9f;
        for (int i = 0; i < w.Main->GetVertexCount(); ++i) hi = std::max(hi, w.Main->GetVertex(i).y);
        return w.Main->GetVertexCount() ? hi : -1.0f;
    };
    EXPECT_NEAR(top(wall), 400 * k, 1e-3);
    EXPECT_NEAR(top(door), 50 * k, 1e-3);
    EXPECT_EQ(top(column), -1.0f);
}

TEST_F(WallFixture, InstalledPassesRunInTheBuild) {
    InstallHousePasses();
    EXPECT_TRUE(bool(Passes().floorsAndCeilings));
    EXPECT_TRUE(bool(Passes().wallsAndFittings));
    Passes() = {};
}

TEST_F(WallFixture, DispatchByHundredsDigitAndKind) {
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18}) EXPECT_NE(BranchOf(0, kind), nullptr) << kind;
    for (int kind : {0, 12, 13, 19, 44, 99}) EXPECT_EQ(BranchOf(0, kind), nullptr) << kind;
    EXPECT_NE(BranchOf(3, 8), nullptr);  // correction outer wall
    for (int kind : {1, 2, 4, 5, 6, 7, 11}) EXPECT_EQ(BranchOf(3, kind), nullptr) << kind;
    EXPECT_EQ(BranchOf(3, 18), BayWindowBranch);
}

TEST_F(WallFixture, CorrectionOuterWallFromBelowTheEavesToTheRoof) {
    // A flat roof face 4000 mm up: 3500 mm above the 500 mm foundation.
    RoofFoundationHeight = 500;
    RoofFaceCount[1] = 1;
    const int16_t face[12] = {10, 10, 4000, 10, 110, 4000, 110, 110, 4000, 110, 10, 4000};
    for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, 1) = face[f - 1];
    const int under = addElement(1, {300, -500, 900, -500, 308, 0, 0, 0});
    const int open = addElement(1, {3000, -500, 3600, -500, 308, 0, 0, 0});
    CgOptions[13] = 1;
    CgOptions[15] = 1;
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    const double k = 96.0 / 1820;
    const auto span = [&](int index) {
        w.Main = scene.wrapper().CreateMeshBuilder();
        WallsAndFittings(scene, w, model, 1, index);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
            lo = std::min(lo, w.Main->GetVertex(i).y);
            hi = std::max(hi, w.Main->GetVertex(i).y);
        }
        return std::pair{lo, hi};
    };
    auto s = span(under);
    EXPECT_EQ(w.Main->GetFaceCount(), 20);  // two panels, open where they meet, no cap
    EXPECT_NEAR(s.first, (500 + 2860) * k / 10, 1e-3);
    EXPECT_NEAR(s.second, (500 + 3500) * k / 10, 1e-3);  // 640 mm up to the roof
    // No roof over its ends: the full 2860 mm.
    s = span(open);
    EXPECT_NEAR(s.second - s.first, 2860 * k / 10, 1e-3);
    // The eaves as the limit: about 151 mm under the roof, none without it.
    CgOptions[15] = 0;
    s = span(under);
    EXPECT_NEAR(s.second - s.first, 2860 * k * k / 10, 1e-3);
    EXPECT_NEAR(WallCeiling, 7.96, 0.01);
    s = span(open);
    EXPECT_NEAR(s.second - s.first, 2860 * k / 10, 1e-3);
    // Pillar display: nothing, but the ceiling is set.
    CgOptions[13] = 0;
    WallCeiling = 0;
    span(under);
    EXPECT_EQ(w.Main->GetFaceCount(), 0);
    EXPECT_NEAR(WallCeiling, 7.96, 0.01);
    RoofFoundationHeight = 1;
}

TEST_F(WallFixture, FoundationTextureRunsAlongTheWallInMetreTiles) {
    CgOptions[13] = 1;
    CgOptions[23] = 0;
    const QString tex = pf.file(QStringLiteral("kiso.bmp"));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(qRgb(90, 90, 90));
    ASSERT_TRUE(img.save(tex));
    TextureTable.use[6] = 1;
    TextureTable.path[6] = tex;
    const int a = addElement(1, {0, 0, 1820, 0, 1, 0, 0, 0});
    const int b = addElement(1, {1820, 0, 3640, 0, 1, 0, 0, 0});
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    Foundation(scene, w, model, 1, a);
    Foundation(scene, w, model, 1, b);
    const rm::MeshBuilder& mb = *w.Main;
    ASSERT_EQ(mb.GetVertexCount(), 16);
    ASSERT_TRUE(mb.GetFace(0).GetTexture());
    const double U = 9600.0 / 1820;
    for (int i = 0; i < 16; ++i) {
        const rm::Vec3 v = mb.GetVertex(i);
        const auto uv = mb.GetTextureCoordinates(i);
        EXPECT_NEAR(uv[1], 1 - v.y / U, 1e-5) << i;
        const double along = (v.x + v.z) / U;
        EXPECT_NEAR(uv[0], (i % 8) >= 4 ? along : 1 - along, 1e-5) << i;
    }
    // A missing file: grey; textures off: the pass's grey as well.
    TextureTable.path[6] = pf.file(QStringLiteral("gone.bmp"));
    w.Main = scene.wrapper().CreateMeshBuilder();
    Foundation(scene, w, model, 1, a);
    EXPECT_FALSE(w.Main->GetFace(0).GetTexture());
    EXPECT_EQ(w.Main->GetFace(0).GetColor(), rm::ColorRGB(0.7f, 0.7f, 0.7f));
    TextureTable.path[6] = tex;
    CgOptions[23] = 1;
    w.Main = scene.wrapper().CreateMeshBuilder();
    Foundation(scene, w, model, 1, a);
    EXPECT_FALSE(w.Main->GetFace(0).GetTexture());
    EXPECT_EQ(w.Main->GetFace(0).GetColor(), rm::ColorRGB(0.7f, 0.7f, 0.7f));
}

TEST_F(WallFixture, WallTopsSlopeWithTheRoofWhicheverWayTheyWereDrawn) {
    // A roof face rising towards the top of the plan: 3000 mm at canvas
    // y 10, 4000 mm at y 110 (500 mm and more above the foundation top).
    RoofFoundationHeight = 500;
    RoofFaceCount[1] = 1;
    const int16_t face[12] = {10, 10, 3000, 10, 110, 4000, 110, 110, 4000, 110, 10, 3000};
    for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, 1) = face[f - 1];
    CgOptions[13] = 1;
    CgOptions[15] = 1;
    // Walls along the plan's y and x axes, drawn both ways; a hanging wall too.
    struct Case {
        std::array<int16_t, 8> e;
        bool alongZ;
    } cases[] = {{{500, -200, 500, -1000, 1}, true},  {{500, -1000, 500, -200, 1}, true},
                 {{200, -500, 1000, -500, 1}, false}, {{1000, -500, 200, -500, 1}, false},
                 {{500, -200, 500, -1000, 8}, true},  {{500, -1000, 500, -200, 8}, true}};
    for (const Case& c : cases) {
        model.planNext[1] = 1;
        const int e = addElement(1, c.e);
        w = {};
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
        WallsAndFittings(scene, w, model, 1, e);
        // The top over the end that lies higher up the plan is the higher one.
        float topFar = -1e9f, topNear = -1e9f, zmax = -1e9f, zmin = 1e9f;
        for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
            zmax = std::max(zmax, w.Main->GetVertex(i).z);
            zmin = std::min(zmin, w.Main->GetVertex(i).z);
        }
        for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
            const rm::Vec3 v = w.Main->GetVertex(i);
            if (v.z == zmax) topFar = std::max(topFar, v.y);
            if (v.z == zmin) topNear = std::max(topNear, v.y);
        }
        if (c.alongZ) EXPECT_GT(topFar, topNear + 1) << c.e[1] << " " << c.e[3] << " kind " << c.e[4];
        else EXPECT_NEAR(topFar, topNear, 1e-4) << c.e[0] << " " << c.e[2];
    }
    EXPECT_FALSE(RoofHeightsChangeEnds(0, 0, 10, 5));  // slanted: its first end first
    EXPECT_TRUE(RoofHeightsChangeEnds(10, 0, 0, 0));
    EXPECT_TRUE(RoofHeightsChangeEnds(0, 0, 0, 10));
    RoofFoundationHeight = 1;
}

TEST_F(WallFixture, HangingWallAndUpperWallUnderTheRoof) {
    // Two flat roof faces over the two halves of the plan, at `left` and
    // `right` mm above the foundation top.
    RoofFoundationHeight = 500;
    const auto roofs = [&](int floor, int16_t left, int16_t right) {
        RoofFaceCount[size_t(floor)] = 2;
        const int16_t a = int16_t(left + 500), b = int16_t(right + 500);
        const int16_t f1[12] = {10, 10, a, 10, 110, a, 60, 110, a, 60, 10, a};
        const int16_t f2[12] = {60, 10, b, 60, 110, b, 110, 110, b, 110, 10, b};
        for (int f = 1; f <= 12; ++f) {
            RoofFaceTable(floor, f, 1) = f1[f - 1];
            RoofFaceTable(floor, f, 2) = f2[f - 1];
        }
    };
    CgOptions[13] = 1;
    CgOptions[15] = 1;
    const double k = 96.0 / 1820 / 10;
    const int hanging = addElement(1, {200, -500, 1000, -500, 8, 0, 0, 0});
    struct Case {
        int16_t left, right;
        double lower;  // mm above the floor
    } cases[] = {{2500, 2700, 1800}, {1600, 2400, 1600}};
    for (const Case& c : cases) {
        roofs(1, c.left, c.right);
        w = {};
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
        WallsAndFittings(scene, w, model, 1, hanging);
        // Side panel 1: vertex 0 over the left end, 1 over the right, 4 below 0.
        const float base = w.Main->GetVertex(4).y;
        double left = c.left - c.lower, right = c.right - c.lower;  // mm above the lower edge
        if ((right - left) * k > 2) {  // a steep short piece is stretched a little
            const double st = 6 * (60 * 96.0 / 1820 / 10) / 8.0;
            left = left - st / k;
            right = right + st / k;
        }
        EXPECT_NEAR(base, (500 + c.lower) * k, 1e-3) << c.left;
        EXPECT_NEAR(w.Main->GetVertex(0).y, base + left * k, 1e-3) << c.left;
        EXPECT_NEAR(w.Main->GetVertex(1).y, base + right * k, 1e-3) << c.left;
    }
    // A wall on floor 2 under a roof 4000 mm above the foundation top.
    BuildFloor = 2;
    roofs(2, 4000, 4000);
    const int upper = addElement(2, {200, -500, 1000, -500, 1, 0, 0, 0});
    w = {};
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    WallsAndFittings(scene, w, model, 2, upper);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < w.Main->GetVertexCount(); ++i) {
        lo = std::min(lo, w.Main->GetVertex(i).y);
        hi = std::max(hi, w.Main->GetVertex(i).y);
    }
    EXPECT_NEAR(lo, 3500 * k, 1e-3);
    EXPECT_NEAR(hi, (3500 + 1000) * k + 0.02, 1e-3);
    RoofFoundationHeight = 1;
}

// A wall along the plan's y (canvas x 50, y 40 to 80) under a roof face
// that covers it from both sides (4000 mm), and a lower face beside it on
// one side (3200 mm) whose edge runs along the whole wall: an eave of a
// roof of its own over the room on that side, or another roof set against
// the wall from outside. The wall stops under the lower edge only where the
// side across the wall from that roof holds no room of the floor; where a
// room lies there, it rises to the roof over it. A room on the lower roof's
// side alone, or no room at all: under the edge (2700 mm over the
// foundation top). It used to stop under the lower edge whichever side the
// rooms lay.
TEST_F(WallFixture, AWallStopsUnderAnotherRoofsEdgeOnlyWithNoRoomAcrossIt) {
    RoofFoundationHeight = 500;
    CgOptions[13] = 1;
    CgOptions[15] = 1;
    struct Case {
        const char* what;
        bool roomWest, roomEast;
        bool lowerEast;  // the lower face lies east of the wall (else west)
        double top;      // mm over the foundation top
    };
    const Case cases[] = {
        {"a room west, the lower roof east (set against it)", true, false, true, 3500},
        {"a room east, the lower roof west", false, true, false, 3500},
        {"a room east under the lower roof east", false, true, true, 2700},
        {"a room west under the lower roof west", true, false, false, 2700},
        {"no room", false, false, true, 2700},
        {"rooms on both sides", true, true, true, 3500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.planNext[1] = 1;
        model.roomNext[1] = 1;
        ClearRoofTables(2);
        RoofFaceCount[1] = 2;
        const int16_t over[12] = {2, 2, 4000, 2, 120, 4000, 100, 120, 4000, 100, 2, 4000};
        const int16_t east[12] = {50, 30, 3200, 50, 90, 3200, 90, 90, 3200, 90, 30, 3200};
        const int16_t west[12] = {10, 30, 3200, 10, 90, 3200, 50, 90, 3200, 50, 30, 3200};
        for (int f = 1; f <= 12; ++f) {
            RoofFaceTable(1, f, 1) = over[f - 1];
            RoofFaceTable(1, f, 2) = (c.lowerEast ? east : west)[f - 1];
        }
        // Rooms in plan units (canvas y is the plan's y negated, ten to a unit).
        if (c.roomWest) addRoom(1, {0, -800, 500, -400, 3, 0, 0, 11});
        if (c.roomEast) addRoom(1, {500, -800, 1000, -400, 3, 0, 0, 12});
        const int e = addElement(1, {500, -400, 500, -800, 1});
        w = {};
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
        WallsAndFittings(scene, w, model, 1, e);
        float top = -1e9f;
        for (int i = 0; i < w.Main->GetVertexCount(); ++i) top = std::max(top, w.Main->GetVertex(i).y);
        EXPECT_NEAR(top, SceneHeight(500 + c.top, model.ModuleSize), 0.05f);
    }
    RoofFoundationHeight = 1;
}
