/*
 * Checks how doors, windows and sliding fittings turn into boxes, pockets and textured faces. Two
 * plain tests pin the lookup tables and the pocket geometry with literal numbers; the fixture
 * tests set up a scene, add plan elements and read back the meshes. WallsAndFittings puts leaves
 * in w.Fitting and walls, pocket walls included, in w.Main, while Hiki builds into
 * scene.GroupMeshBuilder. Assertions pick parts out by vertex index, with eight vertices and six
 * faces to a box, so they depend on the order in which parts are appended.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "cg3d/builders/fittings.h"
#include "cg3d/builders/wall_pass.h"
#include "cg3d/testing/scene_fixtures.h"

#include <algorithm>
#include <cmath>

using namespace cg3d;

// The third argument selects one of three neighbouring slots: 1800 and over takes the first, 900
// to 1799 the second, anything lower the third, so the first four cases run 112, 113, 113, 114. A
// combination without a leaf texture returns -1 in both fields.
TEST(FittingTables, LeafTextureSlots) {
    struct Case {
        int16_t tga1, a2, a3;
        int slot, flag;
    } cases[] = {
        {0, 1, 1800, 112, 14}, {0, 1, 1799, 113, 14}, {0, 1, 900, 113, 14}, {0, 1, 899, 114, 14},
        {0, 8, 1800, 133, 14}, {0, 9, 900, 171, 14},  {0, 9, 1800, 170, 14}, {0, 9, 100, 172, 14},
        {0, 85, 2000, 97, 13}, {1, 1, 2000, 13, 15},  {1, 80, 2000, 92, 15},  {1, 0, 2000, -1, -1},
        {1, 81, 2000, -1, -1}, {0, 50, 2000, -1, -1}, {0, 0, 2000, -1, -1},
    };
    for (const Case& c : cases) {
        const LeafSlot s = LeafTextureSlot(c.tga1, c.a2, c.a3);
        EXPECT_EQ(s.slot, c.slot) << c.tga1 << " " << c.a2 << " " << c.a3;
        EXPECT_EQ(s.useFlag, c.flag) << c.tga1 << " " << c.a2 << " " << c.a3;
    }
    // Kind 0 means no shutter. Codes 5, 9 and 10 come back in the Hiki test below, where they give
    // a pocket, nothing and a roller case.
    EXPECT_EQ(StormShutterKind(5), 1);
    EXPECT_EQ(StormShutterKind(3032), 4);
    EXPECT_EQ(StormShutterKind(9), 0);
    EXPECT_EQ(StormShutterKind(21), 0);
    EXPECT_EQ(StormShutterKind(10), 5);
}

// With two leaves a pocket is 192 / 2 = 96 long, lying either just past one end (192..288) or just
// before the other (-96..0). The side, the sign and whether the offset is one or two AT depend on
// the drawing direction as well as on S, so all four directions run through S 1 to 4.
TEST(FittingTables, PocketsOfAnOpeningOfTwoLeaves) {
    // Opening 0..192, AT 5, two leaves: extent along the opening and offset across it.
    struct Case {
        float X1, X2, Y1, Y2;
        int S;
        float from, to, offset;
    } cases[] = {
        {0, 192, 0, 0, 1, 192, 288, 5},   {0, 192, 0, 0, 2, -96, 0, 10},   {0, 192, 0, 0, 3, 192, 288, 5},
        {0, 192, 0, 0, 4, -96, 0, 10},    {192, 0, 0, 0, 1, -96, 0, -10},  {192, 0, 0, 0, 2, -96, 0, 10},
        {192, 0, 0, 0, 3, 192, 288, 5},   {192, 0, 0, 0, 4, 192, 288, -5}, {0, 0, 0, 192, 1, 192, 288, -5},
        {0, 0, 0, 192, 2, 192, 288, 10},  {0, 0, 0, 192, 3, -96, 0, 5},    {0, 0, 0, 192, 4, -96, 0, -10},
        {0, 0, 192, 0, 1, 192, 288, -10}, {0, 0, 192, 0, 2, 192, 288, 10}, {0, 0, 192, 0, 3, -96, 0, 5},
        {0, 0, 192, 0, 4, 192, 288, -5},
    };
    for (const Case& c : cases) {
        const auto b = ShutterBox(c.X1, c.X2, c.Y1, c.Y2, 5, 2, c.S);
        // Equal Y values mean the opening runs along x: elements 0 and 1 then hold the extent and
        // 2 and 3 the offset. Otherwise the pairs swap roles.
        const bool alongX = c.Y1 == c.Y2;
        const float a0 = alongX ? b[0] : b[2], a1 = alongX ? b[1] : b[3];
        const float across = alongX ? b[2] : b[0];
        const float across2 = alongX ? b[3] : b[1];
        // The box may list its ends in either order, hence min and max.
        EXPECT_FLOAT_EQ(std::min(a0, a1), c.from) << c.X1 << c.X2 << c.Y1 << c.Y2 << " S" << c.S;
        EXPECT_FLOAT_EQ(std::max(a0, a1), c.to) << c.X1 << c.X2 << c.Y1 << c.Y2 << " S" << c.S;
        EXPECT_FLOAT_EQ(across, c.offset) << c.X1 << c.X2 << c.Y1 << c.Y2 << " S" << c.S;
        // Both across values agree, so the result is a centre line without thickness.
        EXPECT_FLOAT_EQ(across2, c.offset);
    }
    // Four leaves: a quarter of the opening.
    const auto q = ShutterBox(0, 192, 0, 0, 5, 4, 1);
    // 192 / 4 = 48. The difference is signed, so this also pins q[0] as the larger end.
    EXPECT_FLOAT_EQ(q[0] - q[1], 48);
    // The roller-shutter case lies left of the direction.
    const auto r = ShutterBox(0, 192, 0, 0, 5, 2, 5);
    EXPECT_FLOAT_EQ(r[2], 10);
}

namespace {

struct FittingFixture : cg3d_testing::BuilderFixture {
    void SetUp() override {
        BuilderFixture::SetUp();
        view.resize(160, 120);
        twoStoreys();
        model.ProjectSettings[8] = 105;
        CgOptions[21] = 0;
        // Takes the view and the model, so both are filled in first. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    }
    struct Box {
        // Starts inside out so that the first vertex sets every bound; a range without vertices
        // stays that way.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    };
    // Covers vertices from `from` up to but not including `to`; a negative `to` means the end of
    // the mesh.
    static Box boxOf(const rm::MeshBuilder& mb, int from = 0, int to = -1) {
        Box b;
        if (to < 0) to = mb.GetVertexCount();
        for (int i = from; i < to; ++i) {
            const rm::Vec3 v = mb.GetVertex(i);
            b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x);
            b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
            b.z0 = std::min(b.z0, v.z), b.z1 = std::max(b.z1, v.z);
        }
        return b;
    }
};

}  // namespace

TEST_F(FittingFixture, WindowLeafBetweenSillAndHead) {
    // Millimetres to scene units: 1820 mm are 96 canvas units, and ten canvas units are one scene
    // unit. 2000 mm thus become about 10.549.
    const double k = 96.0 / 1820 / 10;
    // The last two values are the fitting's height and its head level, so the sill lies at 2000 -
    // 1100 = 900 mm, counted from the floor at 500 mm.
    const int window = addElement(1, {0, 0, 1820, 0, 6, 1, 1100, 2000});
    WallsAndFittings(scene, w, model, 1, window);
    ASSERT_EQ(w.Fitting->GetFaceCount(), 6);
    const Box b = boxOf(*w.Fitting);
    EXPECT_NEAR(b.y0, (500 + 900) * k, 1e-4);
    EXPECT_NEAR(b.y1, (500 + 2000) * k, 1e-4);
    EXPECT_NEAR(b.z1 - b.z0, 52.5 * k, 1e-4);  // half the 105 mm wall
    // Free ends: the leaf reaches as far as the opening's box does.
    EXPECT_NEAR(b.x1 - b.x0, 18.2 + 52.5 * k, 1e-3);
    EXPECT_NEAR(rm::ColorGetAlpha(w.Fitting->GetFace(0).GetColor()), 0.6f, 0.01f);
    // Exterior fittings hidden: nothing.
    CgOptions[11] = 0;
    // A fresh builder, since the leaf from the first call would otherwise still be counted.
    w.Fitting = scene.wrapper().CreateMeshBuilder();
    WallsAndFittings(scene, w, model, 1, window);
    EXPECT_EQ(w.Fitting->GetFaceCount(), 0);
    // An interior door is not built while interior fittings are hidden.
    CgOptions[11] = 1;
    CgOptions[12] = 0;
    const int door = addElement(1, {0, 960, 1820, 960, 4, 1, -2000, 2000});
    WallsAndFittings(scene, w, model, 1, door);
    EXPECT_EQ(w.Fitting->GetFaceCount(), 0);
}

TEST_F(FittingFixture, LeafIsPulledInAtWallEnds) {
    // The two walls end exactly where the door starts and stops, at 960 and 2880, so neither end
    // of the door is free as in the test above.
    addElement(1, {0, 0, 960, 0, 1});
    addElement(1, {2880, 0, 3840, 0, 1});
    const int door = addElement(1, {960, 0, 2880, 0, 4, 1, 2000, 2000});
    WallsAndFittings(scene, w, model, 1, door);
    const Box b = boxOf(*w.Fitting);
    const double T = 105 / 2.0 * 96 / 1820;  // canvas units
    // Shortened by 1.5 T at each end, then the box reaches T / 20 beyond them.
    EXPECT_NEAR(b.x1 - b.x0, (192 - 3 * T) / 10 + T / 10, 1e-3);
    EXPECT_NEAR(b.y0, 500 * 96.0 / 1820 / 10, 1e-4);
}

TEST_F(FittingFixture, SingleSlidingDoorLeafAndPocketHalves) {
    for (int16_t code : {int16_t(10005), int16_t(5), int16_t(20005)}) {
        w.Main = scene.wrapper().CreateMeshBuilder();
        w.Fitting = scene.wrapper().CreateMeshBuilder();
        // Rewinds the floor's next index so that each round stores its door at index 1, the index
        // the last call of this test passes.
        model.planNext[1] = 1;
        const int e = addElement(1, {0, 0, 1920, 0, 5, code, 2000, 2000});
        WallsAndFittings(scene, w, model, 1, e);
        const Box leaf = boxOf(*w.Fitting);
        // The middle of the opening: plan 960 is 9.6 scene units, shifted by the plan centre as
        // the vertices are. The 0.5 below leaves room for the thickness of the parts.
        const float mid = 9.6f - scene.PlanCentre.X;
        if (code == 10005) EXPECT_LT(leaf.x1, mid + 0.5f) << code;
        else EXPECT_GT(leaf.x0, mid - 0.5f) << code;
        // The pocket wall (the last two prisms after the lintel) is the
        // fitting's height over the other half.
        const Box pocket = boxOf(*w.Main, w.Main->GetVertexCount() - 16);
        if (code == 10005) EXPECT_GT(pocket.x0, mid - 0.5f) << code;
        else EXPECT_LT(pocket.x1, mid + 0.5f) << code;
        EXPECT_NEAR(pocket.y1 - pocket.y0, 2000 * 96.0 / 1820 / 10, 1e-3);
    }
    // Hidden fittings keep the pocket wall.
    CgOptions[11] = 0;
    // Only the builders are renewed; the door of the last round, code 20005, is still in the
    // model.
    w.Main = scene.wrapper().CreateMeshBuilder();
    w.Fitting = scene.wrapper().CreateMeshBuilder();
    WallsAndFittings(scene, w, model, 1, 1);
    EXPECT_GT(w.Main->GetFaceCount(), 0);
    EXPECT_EQ(w.Fitting->GetFaceCount(), 0);
}

TEST_F(FittingFixture, SlidingFittingWithPocketAndRollerCase) {
    const double k = 96.0 / 1820 / 10;
    // An exterior two-leaf sliding window with storm-shutter pocket kind 1.
    Hiki(scene, model, 0, 0, 192, 0, 0, 1800, 2500, 2, 5, 5);
    // Leaf first, then pocket: six faces each, with the pocket in vertices 8 to 15.
    ASSERT_EQ(scene.GroupMeshBuilder->GetFaceCount(), 12);
    const Box pocket = boxOf(*scene.GroupMeshBuilder, 8, 16);
    EXPECT_NEAR(pocket.x0 + scene.PlanCentre.X, 19.2f - 0.25f, 1e-3);  // 192..288 and its half thickness
    // Interior: never a pocket; a code without shutter: none.
    Hiki(scene, model, 1, 0, 192, 0, 0, 1800, 2500, 2, 5, 5);
    // Six faces after the twelve above show that each Hiki call starts a new group mesh, so counts
    // don't add up between calls.
    EXPECT_EQ(scene.GroupMeshBuilder->GetFaceCount(), 6);
    Hiki(scene, model, 0, 0, 192, 0, 0, 1800, 2500, 2, 5, 9);
    EXPECT_EQ(scene.GroupMeshBuilder->GetFaceCount(), 6);
    // The roller-shutter case is 150 mm tall, centred on the head.
    Hiki(scene, model, 0, 0, 192, 0, 0, 1800, 2500, 2, 5, 10);
    // The case follows the leaf just as a pocket does. It spans 2425 to 2575 mm here.
    const Box box = boxOf(*scene.GroupMeshBuilder, 8, 16);
    EXPECT_NEAR(box.y1 - box.y0, 150 * k, 1e-4);
    EXPECT_NEAR((box.y1 + box.y0) / 2, 2500 * k, 1e-4);
    // The leaf: from the sill hi - TH to the head.
    const Box leaf = boxOf(*scene.GroupMeshBuilder, 0, 8);
    // The sill is 2500 - 1800 = 700 mm.
    EXPECT_NEAR(leaf.y0, 700 * k, 1e-4);
    EXPECT_NEAR(leaf.y1, 2500 * k, 1e-4);
}

TEST_F(FittingFixture, LeafTextureByClassAndDirection) {
    // Flag 14 is the one LeafTextureSlot returns with slots in this range. The slots follow 112 +
    // 3 * (kind - 1) for heights of 1800 and over: 115 for kind 2, 121 for kind 4, 124 for kind 5.
    TextureTable.use[14] = 1;
    TextureTable.path[115] = texture(QStringLiteral("door.bmp"));  // kind 2 (three leaves) at 1800 and over
    TextureTable.path[121] = texture(QStringLiteral("hinged.bmp"));  // kind 4, 1800 and over
    TextureTable.path[124] = texture(QStringLiteral("double.bmp"));  // kind 5
    Hiki(scene, model, 0, 0, 192, 0, 0, 1800, 2500, 3, 5, 1);
    const rm::MeshBuilder& g = *scene.GroupMeshBuilder;
    ASSERT_TRUE(g.GetFace(0).GetTexture());
    EXPECT_TRUE(g.GetFace(0).GetTexture()->fileName().endsWith(QStringLiteral("door.bmp")));
    // A textured leaf has alpha 0.8, against 0.6 for a plain coloured one.
    EXPECT_NEAR(rm::ColorGetAlpha(g.GetFace(0).GetColor()), 0.8f, 0.01f);
    // Drawn towards +x: mirrored mapping.
    EXPECT_EQ(g.GetTextureCoordinates(0)[0], 1.0f);
    // The class routine: a hinged door, a double door, the reverse flag.
    const int hinged = addElement(1, {1820, 0, 0, 0, 4, 1, 2000, 2000});
    const int dbl = addElement(1, {0, 0, 1820, 0, 4, 20001, 2000, 2000});
    const int sliding = addElement(1, {0, 0, 1820, 0, 5, 1, 2000, 2000});
    const int hanging = addElement(1, {0, 0, 1820, 0, 8, 1, 2000, 2000});
    LeafClass lc;
    // The hinged door runs from x 1820 back to 0 and gets reverse 1; the double door runs the
    // other way and gets 0.
    ASSERT_TRUE(FittingLeafClass(model, 1, hinged, 0, 1, lc));
    EXPECT_EQ(lc.cls, 4);
    EXPECT_EQ(lc.reverse, 1);
    ASSERT_TRUE(FittingLeafClass(model, 1, dbl, 0, 20001, lc));
    EXPECT_EQ(lc.cls, 5);
    EXPECT_EQ(lc.reverse, 0);
    ASSERT_TRUE(FittingLeafClass(model, 1, sliding, 0, 1, lc));
    EXPECT_EQ(lc.cls, 8);
    // The same element has no class with code 1 but does with code 85, so the return value must be
    // checked before lc is read.
    EXPECT_FALSE(FittingLeafClass(model, 1, hanging, 0, 1, lc));
    ASSERT_TRUE(FittingLeafClass(model, 1, hanging, 0, 85, lc));
    EXPECT_EQ(lc.cls, 85);
    WallsAndFittings(scene, w, model, 1, dbl);
    ASSERT_TRUE(w.Fitting->GetFace(0).GetTexture());
    EXPECT_TRUE(w.Fitting->GetFace(0).GetTexture()->fileName().endsWith(QStringLiteral("double.bmp")));
    // No textures at all: the leaf keeps its colour, alpha 0.6.
    CgOptions[23] = 1;
    // Face 0 is inspected next, so the textured leaf of the double door must not be in the builder
    // any more.
    w.Fitting = scene.wrapper().CreateMeshBuilder();
    WallsAndFittings(scene, w, model, 1, hinged);
    EXPECT_FALSE(w.Fitting->GetFace(0).GetTexture());
    EXPECT_NEAR(rm::ColorGetAlpha(w.Fitting->GetFace(0).GetColor()), 0.6f, 0.01f);
}
