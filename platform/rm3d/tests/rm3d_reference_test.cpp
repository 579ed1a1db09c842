// The renderer against Mesa's software rasterizer on the same triangles.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rm3d/rm3d.h"
#include "platform/rm3d/testing/house_scene.h"
#ifdef TLV_HAVE_OSMESA
#include "platform/rm3d/testing/osmesa_reference.h"
#endif

using namespace platform::rm3d;
namespace rt = platform::rm3d::testing;

#ifdef TLV_HAVE_OSMESA
namespace {

// Mean absolute difference per channel (0..255) over the pixels both cover.
double MeanColourDifference(const QImage& a, const QImage& b, QRgb bg) {
    double sum = 0;
    // Counts channels, not pixels: a pixel that is off by 3, 6 and 0 adds 9 to the sum and 3 here,
    // which gives a mean of 3.
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The top byte is masked off because QImage::pixel() returns an opaque alpha for
            // RGB32, while the callers pass a background without alpha. Pixels that only one
            // picture covers are left to CoverageAgreement.
            if ((p & 0xFFFFFF) == (bg & 0xFFFFFF) || (q & 0xFFFFFF) == (bg & 0xFFFFFF)) continue;
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            n += 3;
        }
    return n ? sum / double(n) : 0;
}

}  // namespace

TEST(Rm3dReference, LitTexturedSolidsCoverTheSamePixels) {
    Root root;
    auto scene = root.CreateFrame(nullptr);
    auto camera = root.CreateFrame(scene);
    auto device = root.CreateDevice(160, 120);
    auto vp = root.CreateViewport(device, camera, 0, 0, 160, 120);
    scene->AddLight(root.CreateLightRGB(LightType::Ambient, 0.3f, 0.3f, 0.3f));
    auto sun = root.CreateFrame(scene);
    sun->AddLight(root.CreateLightRGB(LightType::Directional, 1, 1, 1));
    // The light shines along its frame's +z axis, so this aims it right, down and away from the
    // camera.
    sun->SetOrientation(nullptr, 0.3f, -0.5f, 1, 0, 1, 0);
    QImage checker(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) checker.setPixel(x, y, (x + y) % 2 ? qRgb(250, 250, 250) : qRgb(40, 120, 200));
    auto tex = root.CreateTexture(checker);
    for (int k = 0; k < 5; ++k) {
        auto f = root.CreateFrame(scene);
        auto mb = root.CreateMeshBuilder();
        const float r = 1;
        const Vec3 v[8] = {{r, r, -r}, {r, -r, -r}, {-r, -r, -r}, {-r, r, -r},
                           {r, r, r},  {r, -r, r},  {-r, -r, r},  {-r, r, r}};
        for (const Vec3& p : v) mb->AddVertex(p.x, p.y, p.z);
        const int faces[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4}, {4, 5, 1, 0}, {0, 3, 7, 4}, {1, 5, 6, 2}};
        for (const auto& fc : faces) {
            // A corner needs a normal index, so each face gets a zero normal as a placeholder
            // until GenerateNormals() below works out the real ones.
            const int n = mb->AddNormal(0, 0, 0);
            Face& face = mb->CreateFace();
            for (int i : fc) face.AddVertexAndNormalIndexed(i, n);
        }
        // Coordinates up to 2 go past the edge of the picture, so the repeating of textures is
        // compared too.
        for (int i = 0; i < 8; ++i) mb->SetTextureCoordinates(i, (i % 4 == 0 || i % 4 == 1) ? 2.0f : 0.0f, i % 2 ? 2.0f : 0.0f);
        mb->GenerateNormals();
        mb->SetColorRGB(1, 0.9f, 0.8f);
        // Cubes 0, 2 and 4 are textured, cube 3 has a material and cube 1 has neither, so each
        // shading path is seen on its own.
        if (k % 2 == 0) mb->SetTexture(tex);
        if (k == 3) mb->SetMaterial(root.CreateMaterial(20));
        f->AddVisual(mb);
        // Cube 0 is cut by the left edge: with the default field of 0.5 its centre projects to 80
        // - 4 * 80 / (7 * 0.5), about -11, yet its right side is still in view.
        f->SetPosition(nullptr, -4.0f + 2.0f * k, 0.5f * (k % 3) - 0.5f, 7.0f + k);
        // Combine::Before turns the cube about its own centre; applied after the position, the
        // rotation would swing it around the scene's origin.
        f->AddRotation(Combine::Before, 1, 1, 0.3f, 0.4f + 0.5f * k);
    }
    vp->Clear(3);
    vp->Render(*scene);
    rt::OsMesaReference mesa(160, 120);
    ASSERT_TRUE(mesa.ok());
    const QImage ref = mesa.render(*vp, *scene);
    const QRgb bg = 0;
    // One percent of 160 x 120 pixels lets 192 of them differ, which leaves room for other
    // rounding along the edges.
    EXPECT_GE(rt::CoverageAgreement(device->image(), ref, bg), 0.99);
    EXPECT_LT(MeanColourDifference(device->image(), ref, bg), 12.0);
    const QByteArray out = qgetenv("TLV_RM3D_PNG");
    // The checks above are EXPECTs, so the pictures are also written when the comparison fails.
    // The folder must exist, as QImage::save() does not create it.
    if (!out.isEmpty()) {
        device->image().save(QString::fromLocal8Bit(out) + QStringLiteral("/solids_rm3d.png"));
        ref.save(QString::fromLocal8Bit(out) + QStringLiteral("/solids_mesa.png"));
    }
}

TEST(Rm3dReference, HouseSceneAgreesWithMesa) {
    auto house = rt::MakeHouseScene(320, 240);
    house->render();
    rt::OsMesaReference mesa(320, 240);
    ASSERT_TRUE(mesa.ok());
    const QImage ref = mesa.render(*house->viewport, *house->scene);
    const QRgb bg = house->scene->GetSceneBackground() & 0xFFFFFF;
    // Both corners must show the plain background first: if one renderer cleared to another
    // colour, its empty pixels would count as covered below.
    EXPECT_EQ(house->device->image().pixel(0, 0) & 0xFFFFFF, bg);
    EXPECT_EQ(ref.pixel(0, 0) & 0xFFFFFF, bg);
    EXPECT_GE(rt::CoverageAgreement(house->device->image(), ref, bg), 0.99);
    EXPECT_LT(MeanColourDifference(house->device->image(), ref, bg), 16.0);
    // Set TLV_RM3D_PNG to a folder to look at both pictures.
    const QByteArray out = qgetenv("TLV_RM3D_PNG");
    if (!out.isEmpty()) {
        house->device->image().save(QString::fromLocal8Bit(out) + QStringLiteral("/house_rm3d.png"));
        ref.save(QString::fromLocal8Bit(out) + QStringLiteral("/house_mesa.png"));
    }
}
#endif

// Stands outside the TLV_HAVE_OSMESA block, so it also runs in builds without Mesa.
TEST(Rm3dReference, HouseSceneSize) {
    auto house = rt::MakeHouseScene(64, 48);
    EXPECT_GT(house->triangles, 18000);
    EXPECT_LT(house->triangles, 24000);
}
