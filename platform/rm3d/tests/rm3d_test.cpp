#include <gtest/gtest.h>

#include <cmath>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include "base/run_error.h"
#include "platform/rm3d/rm3d.h"

using namespace platform::rm3d;

namespace {

// A scene with a camera at the origin looking along +z, white ambient light
// (so faces show their own colour) and a black background.
struct Stage {
    Root root;
    FramePtr scene = root.CreateFrame(nullptr);
    FramePtr camera = root.CreateFrame(scene);
    FramePtr model = root.CreateFrame(scene);
    DevicePtr device;
    ViewportPtr viewport;
    LightPtr ambient = root.CreateLightRGB(LightType::Ambient, 1, 1, 1);

    Stage(int w, int h) {
        device = root.CreateDevice(w, h);
        viewport = root.CreateViewport(device, camera, 0, 0, w, h);
        scene->AddLight(ambient);
    }
    void render() {
        viewport->Clear(3);
        viewport->Render(*scene);
    }
    QRgb at(int x, int y) const { return device->image().pixel(x, y) & 0xFFFFFF; }
    bool lit(int x, int y) const { return at(x, y) != 0; }
    MeshBuilderPtr add() {
        auto mb = root.CreateMeshBuilder();
        model->AddVisual(mb);
        return mb;
    }
};

// A quad with corners clockwise as given.
void Quad(MeshBuilder& mb, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const int i = mb.AddVertex(a.x, a.y, a.z);
    mb.AddVertex(b.x, b.y, b.z);
    mb.AddVertex(c.x, c.y, c.z);
    mb.AddVertex(d.x, d.y, d.z);
    const int n = mb.AddNormal(0, 0, 0);
    Face& f = mb.CreateFace();
    for (int k = 0; k < 4; ++k) f.AddVertexAndNormalIndexed(i + k, n);
}

// A quad facing the camera (-z) at depth z, from (x0, y0) to (x1, y1).
void FrontQuad(MeshBuilder& mb, float x0, float y0, float x1, float y1, float z) {
    Quad(mb, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {x0, y0, z});
}

// An axis box with half-extents r around c, faces outward (clockwise seen from outside).
void Box(MeshBuilder& mb, Vec3 c, float r) {
    const Vec3 v[8] = {{r, r, -r}, {r, -r, -r}, {-r, -r, -r}, {-r, r, -r},
                       {r, r, r},  {r, -r, r},  {-r, -r, r},  {-r, r, r}};
    for (const Vec3& p : v) mb.AddVertex(p.x + c.x, p.y + c.y, p.z + c.z);
    const int faces[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4}, {4, 5, 1, 0}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    for (const auto& f : faces) {
        const int n = mb.AddNormal(0, 0, 0);
        Face& face = mb.CreateFace();
        for (int k : f) face.AddVertexAndNormalIndexed(k, n);
    }
    mb.GenerateNormals(0, 0);
}

}  // namespace

TEST(Rm3dColor, PackingAndUnpacking) {
    EXPECT_EQ(ColorRGB(1, 0, 0), 0xFFFF0000u);
    const Color c = ColorRGBA(0, 0, 1, 0.5f);
    EXPECT_EQ(c & 0xFFFFFFu, 0x0000FFu);
    EXPECT_TRUE((c >> 24) == 127 || (c >> 24) == 128);
    EXPECT_NEAR(ColorGetRed(0xFF800000u), 0.5f, 0.01f);
    EXPECT_EQ(ColorRGBA(2, -1, 0.5f, 1), 0xFFFF0080u);
}

// The corners of a cube land where the projection formula puts them, for a
// wide and a tall view (s = max(w, h) / 2).
TEST(Rm3dRender, CubeCornersFollowTheProjection) {
    for (auto [w, h] : {std::pair{200, 120}, std::pair{90, 160}}) {
        Stage st(w, h);
        st.viewport->SetField(0.6f);
        auto mb = st.add();
        Box(*mb, {0.3f, -0.2f, 10}, 1);
        st.render();
        const float s = float(std::max(w, h)) / 2;
        for (float cx : {-0.7f, 1.3f}) {
            for (float cy : {-1.2f, 0.8f}) {
                const float z = 9;  // the front face
                const float px = w / 2.0f + cx * s / (z * 0.6f), py = h / 2.0f - cy * s / (z * 0.6f);
                const int inX = cx < 0.3f ? int(std::ceil(px)) + 1 : int(std::floor(px)) - 1;
                const int outX = cx < 0.3f ? int(std::floor(px)) - 1 : int(std::ceil(px)) + 1;
                const int inY = cy > -0.2f ? int(std::ceil(py)) + 1 : int(std::floor(py)) - 1;
                const int outY = cy > -0.2f ? int(std::floor(py)) - 1 : int(std::ceil(py)) + 1;
                EXPECT_TRUE(st.lit(inX, inY)) << w << "x" << h << " corner " << cx << "," << cy;
                EXPECT_FALSE(st.lit(outX, inY)) << w << "x" << h << " corner " << cx << "," << cy;
                EXPECT_FALSE(st.lit(inX, outY)) << w << "x" << h << " corner " << cx << "," << cy;
            }
        }
        EXPECT_EQ(st.at(w / 2, h / 2), 0xFFFFFFu);
    }
}

TEST(Rm3dRender, FrontAndBackPlanesClip) {
    Stage st(200, 100);
    st.viewport->SetFront(4);
    st.viewport->SetBack(20);
    auto mb = st.add();
    // A wall in the plane x = 1, facing the camera (-x), reaching from z = 0.2 to 200.
    Quad(*mb, {1, 0.2f, 200}, {1, 0.2f, 0.2f}, {1, -0.2f, 0.2f}, {1, -0.2f, 200});
    // Whole quads before the front plane and behind the back plane.
    FrontQuad(*mb, -1, -1, -0.5f, 1, 2);
    FrontQuad(*mb, -1, -1, -0.5f, 1, 50);
    st.render();
    // Cut at z = 4: px = 100 + 100 / (4 * 0.5) = 150; at z = 20: 110.
    EXPECT_TRUE(st.lit(149, 50));
    EXPECT_TRUE(st.lit(111, 50));
    EXPECT_FALSE(st.lit(151, 50));
    EXPECT_FALSE(st.lit(108, 50));
    EXPECT_FALSE(st.lit(60, 50));  // the two quads outside the planes
}

TEST(Rm3dRender, OneSidedFacesAndTwoSidedPairs) {
    Stage st(100, 100);
    auto mb = st.add();
    // Seen from behind: counter-clockwise from the camera.
    Quad(*mb, {-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5});
    st.render();
    EXPECT_FALSE(st.lit(50, 50));
    // The reverse face makes the pair visible.
    const int n = mb->AddNormal(0, 0, 0);
    Face& back = mb->CreateFace();
    for (int k : {3, 2, 1, 0}) back.AddVertexAndNormalIndexed(k, n);
    mb->GenerateNormals();
    st.render();
    EXPECT_TRUE(st.lit(50, 50));
}

TEST(Rm3dRender, DecalColourShowsTheBackground) {
    Stage st(100, 100);
    st.scene->SetSceneBackgroundRGB(0, 0, 1);
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
    auto tex = st.root.CreateTexture(img);
    tex->setDecalTransparentColor(ColorRGB(1, 1, 1));
    tex->setDecalTransparency(true);
    auto mb = st.add();
    FrontQuad(*mb, -1, -1, 1, 1, 2);
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) mb->SetTextureCoordinates(k, uv[k][0], uv[k][1]);
    mb->SetTexture(tex);
    st.render();
    EXPECT_EQ(st.at(20, 50), 0x0000FFu);  // white texels: background
    EXPECT_EQ(st.at(80, 50), 0xFF0000u);  // red texels drawn
    // Without decal transparency the white texels are drawn.
    tex->setDecalTransparency(false);
    st.render();
    EXPECT_EQ(st.at(20, 50), 0xFFFFFFu);
}

TEST(Rm3dRender, TranslucentFacesBlendOnceAndRespectDepth) {
    Stage st(100, 100);
    auto back = st.add();
    FrontQuad(*back, -2, -2, 2, 2, 10);  // pixels 30..70
    back->SetColorRGB(0, 0, 1);
    auto glass = st.add();
    FrontQuad(*glass, -0.5f, -0.5f, 0.5f, 0.5f, 5);  // pixels 40..60
    glass->SetColor(ColorRGBA(1, 0, 0, 0.5f));
    auto hidden = st.add();  // translucent, but behind the blue quad
    FrontQuad(*hidden, -10, -10, 10, 10, 20);
    hidden->SetColor(ColorRGBA(0, 1, 0, 0.5f));
    st.render();
    const QRgb mixed = st.at(50, 50);
    EXPECT_NEAR(qRed(mixed), 128, 2);
    EXPECT_NEAR(qBlue(mixed), 127, 2);
    EXPECT_EQ(qGreen(mixed), 0);
    // Every pixel of the glass is blended exactly once (the diagonal too).
    for (int i = 41; i < 60; ++i) EXPECT_EQ(st.at(i, i), mixed) << i;
    EXPECT_EQ(st.at(30, 50), 0x0000FFu);       // blue quad, nothing blended over it
    EXPECT_NEAR(qGreen(st.at(2, 50)), 128, 2);  // the far glass over the background
}

// Texture coordinates are interpolated in perspective: on a floor receding
// from the camera, the texture's middle lies where the floor's middle projects.
TEST(Rm3dRender, TexturesArePerspectiveCorrect) {
    Stage st(200, 200);
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    auto mb = st.add();
    // A wall in the plane x = -1 running from z = 2 to z = 10, seen from the right.
    Quad(*mb, {-1, 1, 2}, {-1, 1, 10}, {-1, -1, 10}, {-1, -1, 2});
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) mb->SetTextureCoordinates(k, uv[k][0], uv[k][1]);
    mb->SetTexture(st.root.CreateTexture(img));
    st.render();
    // The middle, z = 6, projects to px = 100 - 100 / (6 * 0.5) = 66.7; the
    // screen middle of the wall's ends (z = 2: 0, z = 10: 80) would be 40.
    int firstGreen = -1;
    for (int x = 0; x < 100; ++x)
        if (qGreen(st.at(x, 100)) > qRed(st.at(x, 100))) {
            firstGreen = x;
            break;
        }
    EXPECT_NEAR(firstGreen, 66, 2);
}

TEST(Rm3dRender, AmbientAndDirectionalLighting) {
    Stage st(50, 50);
    st.ambient->setColorRGB(0.4f, 0.4f, 0.4f);
    auto lightFrame = st.root.CreateFrame(st.scene);
    lightFrame->AddLight(st.root.CreateLightRGB(LightType::Directional, 1, 1, 1));
    // Shines along +z turned by 60 degrees: Lambert 0.5 on a face looking at -z.
    lightFrame->SetOrientation(nullptr, 0, float(std::sin(M_PI / 3)), 0.5f, 0, 1, 0);
    auto mb = st.add();
    FrontQuad(*mb, -1, -1, 1, 1, 3);
    mb->GenerateNormals();
    st.render();
    EXPECT_NEAR(qRed(st.at(25, 25)), 230, 2);  // (0.4 + 0.5) * 255
}

TEST(Rm3dNormals, CreaseLimitKeepsBoxesSharpAndCylindersSmooth) {
    MeshBuilder box;
    Box(box, {0, 0, 0}, 1);
    for (const auto& f : box.faces()) {
        const Vec3 first = box.GetNormal(f->corners()[0].normal);
        for (const auto& c : f->corners()) EXPECT_EQ(box.GetNormal(c.normal), first);
    }
    EXPECT_FLOAT_EQ(box.GetNormal(box.GetFace(0).corners()[0].normal).z, -1);  // outward

    MeshBuilder cyl;  // 24 sides, one quad each
    for (int i = 0; i < 24; ++i) {
        const double t = i * 2 * M_PI / 24;
        cyl.AddVertex(float(std::cos(t)), 1, float(std::sin(t)));
        cyl.AddVertex(float(std::cos(t)), -1, float(std::sin(t)));
    }
    const int n = cyl.AddNormal(0, 0, 0);
    for (int i = 0; i < 24; ++i) {
        const int j = (i + 1) % 24;
        Face& f = cyl.CreateFace();
        for (int k : {2 * i + 1, 2 * i, 2 * j, 2 * j + 1}) f.AddVertexAndNormalIndexed(k, n);
    }
    cyl.GenerateNormals();
    const auto& c0 = cyl.GetFace(0).corners()[1];  // vertex 0 at angle 0
    const Vec3 nn = cyl.GetNormal(c0.normal);
    EXPECT_NEAR(nn.x, 1, 1e-4);
    EXPECT_NEAR(nn.z, 0, 1e-4);

    // With the crease flag and angle 0 only coplanar faces average.
    cyl.GenerateNormals(0, kNormalsUseCreaseAngle);
    EXPECT_GT(std::fabs(cyl.GetNormal(cyl.GetFace(0).corners()[1].normal).z), 0.1f);
}

TEST(Rm3dNormals, TwoSidedPairsNeverAverage) {
    MeshBuilder mb;
    Quad(mb, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0});
    const int n = mb.AddNormal(0, 0, 0);
    Face& back = mb.CreateFace();
    for (int k : {3, 2, 1, 0}) back.AddVertexAndNormalIndexed(k, n);
    mb.GenerateNormals();
    EXPECT_FLOAT_EQ(mb.GetNormal(mb.GetFace(0).corners()[0].normal).z, -1);
    EXPECT_FLOAT_EQ(mb.GetNormal(mb.GetFace(1).corners()[0].normal).z, 1);
}

TEST(Rm3dMeshBuilder, OperationsKeepNumberingAndFaceSettings) {
    Root root;
    auto a = root.CreateMeshBuilder();
    FrontQuad(*a, 0, 0, 1, 1, 0);
    a->SetColor(ColorRGBA(1, 0, 0, 0.5f));
    a->SetTextureCoordinates(2, 0.25f, 0.75f);
    auto b = root.CreateMeshBuilder();
    Box(*b, {0, 0, 0}, 1);
    b->AddMeshBuilder(*a);
    EXPECT_EQ(b->GetVertexCount(), 12);
    EXPECT_EQ(b->GetFaceCount(), 7);
    EXPECT_EQ(b->GetFace(6).GetColor(), ColorRGBA(1, 0, 0, 0.5f));
    EXPECT_EQ(b->GetFace(6).corners()[0].vertex, 8);
    EXPECT_EQ(b->GetTextureCoordinates(10)[1], 0.75f);
    EXPECT_EQ(a->GetVertexCount(), 4);  // source unchanged
    auto c = b->Clone();
    c->Translate(1, 2, 3);
    EXPECT_EQ(c->GetVertex(0), (Vec3{2, 3, 2}));
    EXPECT_EQ(b->GetVertex(0), (Vec3{1, 1, -1}));
    c->Empty();
    EXPECT_EQ(c->GetVertexCount() + c->GetFaceCount() + c->GetNormalCount(), 0);
    EXPECT_THROW(b->GetVertex(12), base::RunError);
    EXPECT_THROW(b->CreateFace().AddVertexAndNormalIndexed(99, 0), base::RunError);
}

TEST(Rm3dMeshBuilder, WrapsSetTextureCoordinates) {
    Root root;
    MeshBuilder mb;
    mb.AddVertex(2, 3, 0);
    mb.AddVertex(0, 1, 5);
    root.CreateWrap(WrapType::Flat, nullptr, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0.5f, 0, 2, 1)->Apply(mb);
    EXPECT_FLOAT_EQ(mb.GetTextureCoordinates(0)[0], 3.5f);  // 2 * x - 0.5
    EXPECT_FLOAT_EQ(mb.GetTextureCoordinates(0)[1], -3);
    root.CreateWrap(WrapType::Cylinder, nullptr, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1)->Apply(mb);
    EXPECT_FLOAT_EQ(mb.GetTextureCoordinates(1)[0], 0);     // straight ahead: angle 0
    EXPECT_FLOAT_EQ(mb.GetTextureCoordinates(0)[0], 0.25f);  // to the right: a quarter turn
    EXPECT_THROW(root.CreateWrap(WrapType::Flat, nullptr, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1), base::RunError);
}

TEST(Rm3dFrame, PlacementTransformsAndTicks) {
    Root root;
    auto scene = root.CreateFrame(nullptr);
    auto f = root.CreateFrame(scene);
    f->SetPosition(nullptr, 1, 2, 3);
    f->SetOrientation(nullptr, 1, 0, 0, 0, 1, 0);  // looks along +x
    const Vec3 p = f->Transform({0, 0, 1});
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    const Vec3 back = f->InverseTransform(p);
    EXPECT_NEAR(back.z, 1, 1e-5);
    auto child = root.CreateFrame(f);
    child->SetPosition(scene.get(), 0, 0, 0);
    EXPECT_NEAR(child->Transform({0, 0, 0}).x, 0, 1e-5);

    f->SetVelocity(scene.get(), 0, 0, 1);
    f->SetRotation(scene.get(), 0, 1, 0, float(M_PI / 2));
    root.Tick(1);
    root.Tick(1);
    EXPECT_NEAR(f->GetPosition(nullptr).z, 5, 1e-5);
    const auto [dir, up] = f->GetOrientation(scene.get());
    EXPECT_NEAR(dir.x, -1, 1e-5);  // turned by 180 degrees
    EXPECT_NEAR(up.y, 1, 1e-5);

    // Rotate-by-frame: a builder's geometry comes back turned.
    auto outer = root.CreateFrame(nullptr);
    auto inner = root.CreateFrame(outer);
    MeshBuilder src;
    src.AddVertex(1, 0, 0);
    inner->AddVisual(src.Clone());
    inner->AddRotation(Combine::Replace, 0, 0, 1, float(M_PI / 2));
    MeshBuilder out;
    out.AddFrame(*outer);
    ASSERT_EQ(out.GetVertexCount(), 1);
    EXPECT_NEAR(std::fabs(out.GetVertex(0).y), 1, 1e-5);
}

TEST(Rm3dFiles, TexturesLoadAlongTheSearchPathAndFailClearly) {
    Root root;
    EXPECT_THROW(
        {
            try {
                root.LoadTexture(QStringLiteral("no-such-texture.bmp"));
            } catch (const base::RunError& e) {
                EXPECT_EQ(e.number(), 53);
                throw;
            }
        },
        base::RunError);
    const QString dir = QDir::tempPath() + QStringLiteral("/rm3d_tex_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir + QStringLiteral("/wood.bmp")));
    QFile junk(dir + QStringLiteral("/junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("BM not really");
    junk.close();
    root.AddSearchPath(dir);
    EXPECT_EQ(root.GetSearchPath(), dir);
    auto t = root.LoadTexture(QStringLiteral("\\wood.bmp"));
    EXPECT_EQ(t->width(), 3);
    EXPECT_THROW(root.LoadTexture(QStringLiteral("junk.bmp")), base::RunError);
    QDir(dir).removeRecursively();
}
