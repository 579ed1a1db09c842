#include <gtest/gtest.h>

#include "cg3d/builders/bay_window.h"
#include "cg3d/testing/scene_fixtures.h"

#include <algorithm>
#include <tuple>
#include <vector>

using namespace cg3d;

namespace {

struct BayWindowFixture : cg3d_testing::BuilderFixture {
    void SetUp() override {
        BuilderFixture::SetUp();
        twoStoreys();
        CgOptions[21] = 0;
        CgOptions[11] = 1;
        CgOptions[13] = 1;
    }
    // How many faces of `mb` carry the texture file `name`.
    static int facesWith(const rm::MeshBuilder& mb, const QString& name) {
        int n = 0;
        for (int i = 0; i < mb.GetFaceCount(); ++i)
            if (mb.GetFace(i).GetTexture() && mb.GetFace(i).GetTexture()->fileName().endsWith(name)) ++n;
        return n;
    }
    struct Span {
        float lo = 1e9f, hi = -1e9f;
    };
    static Span heights(const rm::MeshBuilder& mb, int from, int to) {
        Span s;
        for (int i = from; i < to; ++i) s.lo = std::min(s.lo, mb.GetVertex(i).y), s.hi = std::max(s.hi, mb.GetVertex(i).y);
        return s;
    }
    int add(std::array<int16_t, 8> v, int floor = 1) { return addElement(floor, v); }
    // A closed bay window in front of the main wall y = 0: waist wall on the
    // main wall, then walls and sashes around (0,0)-(0,-910)-(1820,-910)-(1820,0).
    int closed(int16_t f7 = 0, int16_t f8 = 0) {
        const int start = add({1820, 0, 0, 0, 318});
        add({0, 0, 0, -910, 301, 0, f7, f8});
        add({0, -910, 1820, -910, 306, 0, 0, 0});
        add({1820, -910, 1820, 0, 302, 2012, 0, 0});
        return start;
    }
};

}  // namespace

TEST_F(BayWindowFixture, ClosedChainHeightsAndSweeps) {
    const int start = closed(1500, 2000);
    add({1820, 0, 1820, 0, 1});  // not bay-window
    add({1820, 0, 0, 0, 306});   // a sash lying on the starting waist wall: not a member
    const BayWindowGroup g = CollectBayWindow(model, 1, start);
    EXPECT_EQ(g.m, 3);
    EXPECT_EQ(g.F, 1500);
    EXPECT_EQ(g.H, 2000);
    EXPECT_EQ(g.outline[4], g.outline[0]);
    EXPECT_FLOAT_EQ(g.outline[2][1], 91.0f);  // y negated
    EXPECT_FALSE(g.farWaist);
    EXPECT_EQ(g.sweeps, 2);  // the sweep after the closure adds nothing
    model.PlanElementTable(7, 1, 2) = 0;
    model.PlanElementTable(8, 1, 2) = 0;
    const BayWindowGroup d = CollectBayWindow(model, 1, start);
    EXPECT_EQ(d.F, 900);
    EXPECT_EQ(d.H, 1800);
}

TEST_F(BayWindowFixture, OpenChainInDescendingOrderAndSecondWaistWall) {
    // Members stored against the chain order: one member per sweep.
    add({1820, -910, 1820, 0, 318});  // index 1: the far waist wall
    add({0, -910, 1820, -910, 306});  // index 2
    add({0, 0, 0, -910, 301});        // index 3
    const int start = add({1820, 0, 0, 0, 318});
    // Chain: start (1820,0)-(0,0); from (0,0): index 3, then 2, then 1 back to (1820,0).
    const BayWindowGroup g = CollectBayWindow(model, 1, start);
    EXPECT_EQ(g.m, 3);
    EXPECT_EQ(g.members[1], 3);
    EXPECT_EQ(g.members[3], 1);
    EXPECT_EQ(g.sweeps, 3);
    EXPECT_TRUE(g.farWaist);
    EXPECT_FLOAT_EQ(g.ty1, 91.0f);
    // An open chain: the part beyond the start's first end is not collected.
    CgModel open = model;
    open.PlanElementTable(5, 1, 1) = 1;  // the far waist wall is no longer a bay-window element
    const BayWindowGroup o = CollectBayWindow(open, 1, start);
    EXPECT_EQ(o.m, 2);
    EXPECT_EQ(o.sweeps, 3);
}

TEST_F(BayWindowFixture, ElevenMembersStopAtTen) {
    const int start = add({0, 0, 100, 0, 318});
    // A zig-zag chain of twelve walls from (100, 0) on.
    for (int i = 0; i < 12; ++i)
        add({int16_t(100 + 100 * i), 0, int16_t(200 + 100 * i), 0, 301});
    const BayWindowGroup g = CollectBayWindow(model, 1, start);
    EXPECT_EQ(g.m, 10);
    EXPECT_TRUE(g.cut);
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    BayWindow(scene, w, model, 1, start);  // builds the ten without a fault
    EXPECT_GT(w.Fitting->GetFaceCount(), 0);
}

TEST_F(BayWindowFixture, BoardsAndStripsAtTheWorkedHeights) {
    const int start = closed();
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    const BayWindowGroup g = CollectBayWindow(model, 1, start);
    const int before = w.Main->GetVertexCount();
    BayWindowBoards(scene, w, model, 1, g);
    const rm::MeshBuilder& mm = *w.Main;
    // Head board: 4 + 4 vertices (the closure not repeated) around 12.13.
    ASSERT_EQ(mm.GetVertexCount() - before, 16);
    EXPECT_NEAR((mm.GetVertex(before).y + mm.GetVertex(before + 4).y) / 2, 12.13, 0.005);
    EXPECT_NEAR(mm.GetVertex(before + 8).y, 7.38, 0.005);
    EXPECT_NEAR(mm.GetVertex(before + 12).y, 7.58, 0.005);
    EXPECT_EQ(mm.GetFace(mm.GetFaceCount() - 1).GetColor(), rm::ColorRGB(0.8f, 0.6f, 0.0f));
    // Strips: three segments and the closing pair, at the head and at the sill.
    EXPECT_EQ(w.Fitting->GetFaceCount(), 2 * 4 * 6);
    // With one member only, no strips and no boards.
    BayWindowGroup one = g;
    one.m = 1;
    WorkBuilders w2;
    w2.Main = scene.wrapper().CreateMeshBuilder();
    w2.Fitting = scene.wrapper().CreateMeshBuilder();
    BayWindowBoards(scene, w2, model, 1, one);
    EXPECT_EQ(w2.Main->GetFaceCount() + w2.Fitting->GetFaceCount(), 0);
    // Exterior fittings off: nothing either.
    CgOptions[11] = 0;
    BayWindowBoards(scene, w2, model, 1, g);
    EXPECT_EQ(w2.Main->GetFaceCount() + w2.Fitting->GetFaceCount(), 0);
}

TEST_F(BayWindowFixture, MembersPanesPanelsAndWaistWalls) {
    const int start = closed();
    add({0, 0, 0, -910, 305});  // a single sliding door: a gap
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    scene.PlanCentre = {};
    CgOptions[16] = 5;
    const BayWindowGroup g = CollectBayWindow(model, 1, start);
    BayWindowMembers(scene, w, model, 1, g);
    // Wall panel, pane, sash into the fittings; the waist wall's lintel and sill into main.
    EXPECT_EQ(w.Fitting->GetFaceCount(), 3 * 6);
    EXPECT_GT(w.Main->GetFaceCount(), 0);
    float hi = -1e9f;
    for (int i = 0; i < w.Main->GetVertexCount(); ++i) hi = std::max(hi, w.Main->GetVertex(i).y);
    // The textured lintel wall up to the storey top, under its cap.
    EXPECT_NEAR(hi, 3500 * 96.0 / 1820 / 10 + 0.02, 1e-3);
    // The pane carries the glass alpha.
    float r = 0, gr = 0, b = 0, a = 0;
    scene.wrapper().GetRGBA(w.Fitting->GetFace(6).GetColor(), r, gr, b, a);
    EXPECT_NEAR(a, 0.5f, 0.01f);
    // Pillars shown: no solid panel, panes and sashes stay.
    CgOptions[13] = 0;
    WorkBuilders w2;
    w2.Main = scene.wrapper().CreateMeshBuilder();
    w2.Fitting = scene.wrapper().CreateMeshBuilder();
    BayWindowMembers(scene, w2, model, 1, g);
    EXPECT_EQ(w2.Fitting->GetFaceCount(), 2 * 6);
}

TEST_F(BayWindowFixture, MembersTakeTheLeafTexturesAndTheTexturedWalls) {
    TextureTable.use[0] = 1;
    TextureTable.path[0] = texture(QStringLiteral("outer.bmp"));  // floor 1's outer walls
    TextureTable.use[14] = 1;
    TextureTable.path[113] = texture(QStringLiteral("sash.bmp"));   // two leaves, 900-1799 mm
    TextureTable.path[128] = texture(QStringLiteral("fixed.bmp"));  // fixed window, 900-1799 mm
    const int start = closed();
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    BayWindowMembers(scene, w, model, 1, CollectBayWindow(model, 1, start));
    EXPECT_EQ(facesWith(*w.Fitting, QStringLiteral("fixed.bmp")), 6);
    EXPECT_EQ(facesWith(*w.Fitting, QStringLiteral("sash.bmp")), 6);
    // The lintel and sill walls of the waist wall are finished as outer walls.
    EXPECT_GT(facesWith(*w.Main, QStringLiteral("outer.bmp")), 0);
    // A sash whose code asks for a storm-shutter pocket gets it.
    CgOptions[18] = 1;
    model.PlanElementTable(6, 1, start + 3) = 2005;
    w.Fitting = scene.wrapper().CreateMeshBuilder();
    BayWindowMembers(scene, w, model, 1, CollectBayWindow(model, 1, start));
    EXPECT_EQ(w.Fitting->GetFaceCount(), 3 * 6 + 6);
    // No textures at all: the panes keep the glass colour.
    CgOptions[23] = 1;
    w.Fitting = scene.wrapper().CreateMeshBuilder();
    w.Main = scene.wrapper().CreateMeshBuilder();
    BayWindowMembers(scene, w, model, 1, CollectBayWindow(model, 1, start));
    EXPECT_EQ(facesWith(*w.Fitting, QStringLiteral(".bmp")) + facesWith(*w.Main, QStringLiteral(".bmp")), 0);
}

TEST_F(BayWindowFixture, SashOnTheSecondFloorHasItsHeadAboveTheGround) {
    // Floor 2 over a 500 mm foundation and floor 1's eaves at 3000 mm: the
    // sash of a bay window with its head at 1800 mm reaches 5300 mm.
    BuildFloor = 2;
    const int start = add({1820, 0, 0, 0, 318}, 2);
    add({0, 0, 0, -910, 301}, 2);
    add({0, -910, 1820, -910, 302, 2012, 900, 1800}, 2);
    add({1820, -910, 1820, 0, 301}, 2);
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    CgOptions[13] = 0;  // pillars shown: the sash alone among the fittings
    BayWindowMembers(scene, w, model, 2, CollectBayWindow(model, 2, start));
    ASSERT_EQ(w.Fitting->GetFaceCount(), 6);
    const double k = 96.0 / 1820 / 10;
    const Span sash = heights(*w.Fitting, 0, w.Fitting->GetVertexCount());
    EXPECT_NEAR(sash.hi, 5300 * k, 1e-4);
    EXPECT_NEAR(sash.lo, 4400 * k, 1e-4);
}

TEST_F(BayWindowFixture, HeadBarLiesOnTheHeadOfABayWindow) {
    CgOptions[13] = 0;
    const double k = 96.0 / 1820 / 10;
    const double R = 120 / 2.0 * 96 / 1820 - 0.5;  // canvas units
    const int start = closed();
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    BayWindowMembers(scene, w, model, 1, CollectBayWindow(model, 1, start));
    // Three bars of eight vertices: the lintel's top, the head, the sill.
    ASSERT_EQ(w.Main->GetVertexCount(), 3 * 8);
    EXPECT_NEAR(heights(*w.Main, 0, 8).hi, 3500 * k, 1e-4);
    const Span head = heights(*w.Main, 8, 16);
    EXPECT_NEAR(head.lo, 2300 * k, 1e-4);
    EXPECT_NEAR(head.hi, 2300 * k + 2 * R / 10, 1e-4);
    EXPECT_NEAR(heights(*w.Main, 16, 24).hi, 1400 * k, 1e-4);
    // The head bar of a plain window lies under its head.
    w.Main = scene.wrapper().CreateMeshBuilder();
    const int window = add({0, 2000, 1820, 2000, 6, 1, 900, 1800});
    WallsAndFittings(scene, w, model, 1, window);
    ASSERT_EQ(w.Main->GetVertexCount(), 3 * 8);
    EXPECT_NEAR(heights(*w.Main, 8, 16).hi, 2300 * k, 1e-4);
}

TEST(BayWindowOutline, CutByTheFarWaistWall) {
    BayWindowGroup g;
    g.sx1 = 0, g.sy1 = 0, g.sx2 = 0, g.sy2 = 100;  // start along y
    g.tx1 = -50, g.ty1 = 0, g.tx2 = -50, g.ty2 = 100;
    g.farWaist = true;
    g.outline[0] = {0, 0};
    g.outline[1] = {0, 100};
    g.outline[2] = {50, 100};
    g.outline[3] = {-50, 50};
    g.outline[4] = {50, 0};
    EXPECT_EQ(BayOutlineCut(g, 3), 3);
    EXPECT_EQ(g.outline[2], (std::array<float, 2>{50, 100}));
    EXPECT_EQ(g.outline[3], (std::array<float, 2>{50, 0}));
    EXPECT_EQ(g.outline[4], g.outline[0]);
    // Far wall on the other side: the points with x <= 0 remain.
    BayWindowGroup h = g;
    h.outline = g.outline;
    h.outline[2] = {50, 100};
    h.outline[3] = {-50, 50};
    h.outline[4] = {50, 0};
    h.tx1 = 50;
    EXPECT_EQ(BayOutlineCut(h, 3), 2);
    EXPECT_EQ(h.outline[2], (std::array<float, 2>{-50, 50}));
}

// A bay fitting stands alone when the group of no bay-window waist wall of
// its floor collects it: placed on a wall with no waist wall, on side walls
// with no waist wall, or past the ten members a group holds. Fittings of a
// group, bay walls and columns, and ordinary elements are never alone.
TEST_F(BayWindowFixture, LoneBayFittingsAreThoseNoWaistWallCollects) {
    const int start = closed();
    const int sideWall = start + 1, frontPane = start + 2, sideSash = start + 3;
    const int wallAlone = add({4000, 0, 4000, 1820, 1});
    const int sashAlone = add({4000, 455, 4000, 1365, 302, 2101, 1800, 1800});
    const int doorAlone = add({0, 3000, 910, 3000, 304});
    // Side walls and a front sash with no waist wall.
    const int openWall = add({6000, 0, 6000, -455, 301});
    const int openSash = add({6000, -455, 7820, -455, 302});
    const int column = add({7000, 2000, 0, 0, 303});
    const int plain = add({0, 5000, 910, 5000, 2, 2002});
    const int otherFloor = add({1820, -910, 1820, 0, 302}, 2);  // the closed group is on floor 1
    for (const auto& [e, floor, lone] : std::vector<std::tuple<int, int, bool>>{
             {start, 1, false}, {sideWall, 1, false}, {frontPane, 1, false}, {sideSash, 1, false},
             {wallAlone, 1, false}, {sashAlone, 1, true}, {doorAlone, 1, true}, {openWall, 1, false},
             {openSash, 1, true}, {column, 1, false}, {plain, 1, false}, {otherFloor, 2, true}}) {
        EXPECT_EQ(LoneBayFitting(model, floor, e), lone) << "element " << e << " of floor " << floor;
        const LookupScope scope;  // the same answers from the floor's index
        EXPECT_EQ(LoneBayFitting(model, floor, e), lone) << "element " << e << " of floor " << floor << ", indexed";
    }
    // A chain of twelve sashes from one waist wall: the group holds ten, the
    // last two stand alone.
    const int longStart = add({10000, 0, 10000, -100, 318});
    std::vector<int> chain;
    for (int i = 0; i < 12; ++i) chain.push_back(add({int16_t(10000 + 100 * i), -100, int16_t(10100 + 100 * i), -100, 302}));
    ASSERT_TRUE(CollectBayWindow(model, 1, longStart).cut);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(LoneBayFitting(model, 1, chain[size_t(i)]), i >= 10) << "sash " << i;
}
