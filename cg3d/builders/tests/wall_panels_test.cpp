#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "cg3d/builders/room_lookup.h"
#include "cg3d/builders/wall_panels.h"
#include "cg3d/testing/scene_fixtures.h"

#include <algorithm>
#include <cmath>

using namespace cg3d;

TEST(RoomLookup, DirectionsInWholeDegrees) {
    struct Case {
        float x0, y0, x1, y1;
        int16_t deg;
    } cases[] = {{0, 0, 10, -0.01f, 360}, {0, 0, 0, 0, 270}, {0, 0, -5, 0, 180}, {0, 0, 1, 1, 45},
                 {0, 0, 0, 5, 90},        {0, 0, 5, 0, 0},   {0, 0, -1, -1, 225}, {0, 0, 1, -1, 315},
                 {0, 0, -1, 1, 135}};
    for (const Case& c : cases) EXPECT_EQ(HYchkS(c.x0, c.y0, c.x1, c.y1), c.deg) << c.x1 << "," << c.y1;
}

namespace {

struct PanelFixture : cg3d_testing::BuilderFixture {
    QString texA, texB, texC, texO;
    void SetUp() override {
        BuilderFixture::SetUp();
        view.resize(160, 120);
        model.ProjectSettings[8] = 120;
        model.ProjectSettings[9] = 1;
        BuildFloor = 1;
        CgOptions[21] = 0;
        CgOptions[23] = 0;
        int shade = 40;
        for (QString* t : {&texA, &texB, &texC, &texO}) {
            *t = pf.file(QStringLiteral("t%1.bmp").arg(shade));
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(qRgb(shade, 100, 200));
            ASSERT_TRUE(img.save(*t));
            shade += 40;
        }
        TextureTable.use[16] = 1;
        TextureTable.path[137] = texA;  // 和室
        TextureTable.path[138] = texB;  // 洋室
        TextureTable.path[146] = texC;  // 廊下
        TextureTable.use[0] = 1;
        TextureTable.path[0] = texO;    // floor 1's outer wall
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    }
    void addRoom(std::array<int16_t, 8> v) { BuilderFixture::addRoom(1, v); }
    // The texture file of face `face` of the last piece, empty when coloured.
    QString finishOf(int face) const {
        const rm::TexturePtr& t = scene.WorkMeshBuilder->GetFace(face).GetTexture();
        return t ? t->fileName() : QString();
    }
};

}  // namespace

TEST_F(PanelFixture, RoomsFoundByPointRectanglesAndTriangles) {
    addRoom({0, 0, 1920, 960, 6, 0, 0, 0});       // a porch is passed over
    addRoom({0, 0, 1920, 960, 2, 0, 0, 0});
    addRoom({0, 0, 1920, 960, 3, 0, 0, 0});       // overlapping: the first wins
    addRoom({0, 960, 1000, 960, 5, 0, 1960, 10001});  // triangle (0,96) (100,96) (0,196)
    EXPECT_EQ(HYchk(model, 50, -50), 2);
    EXPECT_EQ(HYchk(model, 0, -50), 0);  // on the edge
    EXPECT_EQ(HYchk(model, 20, -120), 5);
    EXPECT_EQ(HYchk(model, 80, -180), 0);  // beyond the slanted edge
    BuildFloor = 2;
    EXPECT_EQ(HYchk(model, 50, -50), 0);
}

TEST_F(PanelFixture, SteepShortPieceIsStretched) {
    struct Case {
        float AT, h1, h2, e1, e2;
    } cases[] = {{0.25f, 20, 10, 20.5f, 9.5f}, {0.5f, 20, 10, 20, 10}, {0.25f, 20, 18.5f, 20, 18.5f}};
    for (const Case& c : cases) {
        float h1 = c.h1, h2 = c.h2;
        Sikaku3(scene, model, 0, 3, 0, 0, h1, h2, c.AT, 0, 0, 0);
        EXPECT_FLOAT_EQ(h1, c.e1);
        EXPECT_FLOAT_EQ(h2, c.e2);
    }
    // Along z the two heights change ends.
    float h1 = 5, h2 = 7;
    Sikaku3(scene, model, 0, 0, 0, 30, h1, h2, 0.3f, 0, 0, 0);
    EXPECT_FLOAT_EQ(h1, 7);
    EXPECT_FLOAT_EQ(h2, 5);
}

TEST_F(PanelFixture, WhichPanelTakesTheRoomFinish) {
    // A wall along x at plan y 960 between a 和室 above it on the plan and a
    // 洋室 below; a wall along z at plan x 960 between a 和室 (left) and a 洋室.
    addRoom({0, 0, 1920, 960, 2, 0, 0, 0});
    addRoom({0, 960, 1920, 1920, 3, 0, 0, 0});
    using Fn = void (*)(SceneModel&, const CgModel&, float, float, float, float, float&, float&, float, float, float,
                        float);
    struct Case {
        Fn fn;
        float X1, X2, Y1, Y2;
        QString* side1;
        QString* side2;
    } cases[] = {
        {Sikaku3, 2, 16, -9.6f, -9.6f, &texA, &texB},  {Sikaku7, 2, 16, -9.6f, -9.6f, &texA, &texO},
        {Sikaku7, 16, 2, -9.6f, -9.6f, &texO, &texB},  {Sikaku3, 16, 2, -9.6f, -9.6f, &texA, &texB},
        {Sikaku7, 9.6f, 9.6f, -15, -3, &texA, &texO},  {Sikaku7, 9.6f, 9.6f, -3, -15, &texO, &texB},
        {Sikaku3, 9.6f, 9.6f, -3, -15, &texA, &texB},  {Sikaku7, 4, 6, -3, -5, &texA, &texO},
        {Sikaku7, 6, 4, -5, -3, &texA, &texO},         {Sikaku7, 5, 5, -3, -3, &texA, &texA},
    };
    // Rooms for the wall along z: swap the room table to the left/right pair.
    int i = 0;
    for (const Case& c : cases) {
        if (c.X1 == c.X2 && c.Y1 != c.Y2) {
            model.roomNext[1] = 1;
            addRoom({0, 0, 960, 1920, 2, 0, 0, 0});
            addRoom({960, 0, 1920, 1920, 3, 0, 0, 0});
        }
        float h1 = 10, h2 = 10;
        c.fn(scene, model, c.X1, c.X2, c.Y1, c.Y2, h1, h2, 0.3f, 0, 0, 0);
        EXPECT_EQ(finishOf(0), *c.side1) << "case " << i;
        EXPECT_EQ(finishOf(10), *c.side2) << "case " << i;
        ++i;
    }
}

TEST_F(PanelFixture, StairsAreACorridorOnlyForTheSlopedPanel) {
    addRoom({0, 0, 1920, 960, 12, 0, 0, 0});
    float h1 = 10, h2 = 10;
    Sikaku3(scene, model, 2, 16, -9.6f, -9.6f, h1, h2, 0.3f, 0, 0, 0);
    EXPECT_EQ(finishOf(0), texC);
    EXPECT_EQ(scene.WorkMeshBuilder->GetFaceCount(), 10 + 10 + 2);  // the room runs past both ends: no end pieces
    Sikaku7(scene, model, 2, 16, -9.6f, -9.6f, h1, h2, 0.3f, 0, 0, 0);
    EXPECT_EQ(finishOf(0), QString());
    EXPECT_EQ(LastWallPanel.k1, 12);
    EXPECT_EQ(scene.WorkMeshBuilder->GetFaceCount(), 10 + 10);  // no cap
    CgOptions[23] = 1;  // no textures at all
    Sikaku3(scene, model, 2, 16, -9.6f, -9.6f, h1, h2, 0.3f, 0, 0, 0);
    for (int f = 0; f < scene.WorkMeshBuilder->GetFaceCount(); ++f) EXPECT_EQ(finishOf(f), QString());
}

TEST_F(PanelFixture, OuterWallIsNudgedAndClosedAtOpenEnds) {
    // An outer wall along plan y 0 with a room below it on the plan (on -z).
    addRoom({0, 0, 1920, 960, 3, 0, 0, 0});
    float h1 = 10, h2 = 10;
    Sikaku3(scene, model, 0, 19.2f, 0, 0, h1, h2, 0.3f, 0, 0, 0);
    EXPECT_EQ(LastWallPanel.k1, 0);
    EXPECT_EQ(LastWallPanel.k2, 3);
    EXPECT_FLOAT_EQ(LastWallPanel.SX, 0.05f);
    EXPECT_TRUE(LastWallPanel.end1);
    EXPECT_TRUE(LastWallPanel.end2);
    // Side panel 1 is 0.05 shorter at each end; the end pieces fill the gap.
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(0).x, -0.3f + 0.05f);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(1).x, 19.2f + 0.3f - 0.05f);
    EXPECT_EQ(finishOf(0), texO);
    EXPECT_EQ(finishOf(10), texB);
    EXPECT_EQ(finishOf(22), texO);  // end piece after the cap
    // A wall running on past its room gets no end piece at that end.
    model.roomNext[1] = 1;
    addRoom({0, 0, 3840, 960, 3, 0, 0, 0});
    Sikaku3(scene, model, 0, 19.2f, 0, 0, h1, h2, 0.3f, 0, 0, 0);
    EXPECT_TRUE(LastWallPanel.end1);
    EXPECT_FALSE(LastWallPanel.end2);
    // A slanted wall is neither nudged nor closed.
    Sikaku3(scene, model, 2, 6, -2, -5, h1, h2, 0.3f, 0, 0, 0);
    EXPECT_EQ(LastWallPanel.SX, 0.0f);
    EXPECT_EQ(LastWallPanel.SZ, 0.0f);
    EXPECT_FALSE(LastWallPanel.end1 || LastWallPanel.end2);
    // Free-standing: two panels and the cap.
    Sikaku3(scene, model, 50, 60, -50, -50, h1, h2, 0.3f, 0, 0, 0);
    EXPECT_EQ(scene.WorkMeshBuilder->GetFaceCount(), 10 + 10 + 2);
}

TEST_F(PanelFixture, FlatPieceSpansItsHeightAroundItsMiddle) {
    const float h = float(900 * 96.0 / 1820 / 10);
    Sikaku4(scene, model, 0, 10, 0, 0, h, 0.3f, 1, h / 2, 2);
    const rm::MeshBuilder& mb = *scene.WorkMeshBuilder;
    ASSERT_EQ(mb.GetFaceCount(), 10);  // two one-sided prisms, open where they meet
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < mb.GetVertexCount(); ++i) {
        lo = std::min(lo, mb.GetVertex(i).y);
        hi = std::max(hi, mb.GetVertex(i).y);
    }
    EXPECT_NEAR(lo, 0, 1e-5);
    EXPECT_NEAR(hi, 4.747, 1e-3);
    EXPECT_EQ(finishOf(0), texO);
    // One repeat per metre: v from the scene height, u along the wall.
    const double k = 9600.0 / 1820;
    for (int i = 0; i < 8; ++i) {
        const rm::Vec3 v = mb.GetVertex(i);
        const auto uv = mb.GetTextureCoordinates(i);
        EXPECT_NEAR(uv[1], 1 - v.y / k, 1e-5);
        const double along = (v.x + v.z) / k;
        EXPECT_NEAR(uv[0], i >= 4 ? along : 1 - along, 1e-5) << i;
    }
}

TEST_F(PanelFixture, SlantedPieceWithoutAnXSpanTakesTheAxisMapping) {
    // So short and steep that both reference corners round to one x.
    const float X1 = 1000.0f, X2 = std::nextafter(1000.0f, 2000.0f);
    float h1 = 10, h2 = 10;
    Sikaku3(scene, model, X1, X2, 0, 5, h1, h2, 0.3f, 100000, 0, 0);
    const rm::MeshBuilder& mb = *scene.WorkMeshBuilder;
    EXPECT_EQ(mb.GetVertex(8 + 7).x, mb.GetVertex(8 + 2).x);
    for (int i = 0; i < mb.GetVertexCount(); ++i) {
        const auto uv = mb.GetTextureCoordinates(i);
        EXPECT_TRUE(std::isfinite(uv[0]) && std::isfinite(uv[1])) << i;
    }
}
