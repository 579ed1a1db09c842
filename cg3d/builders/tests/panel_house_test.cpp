#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/cg_panels.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <map>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

struct PanelHouse : cg3d_testing::SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        CgOptions[21] = 0;
        for (int o : {11, 13, 15, 17, 20, 22, 24, 25}) CgOptions[size_t(o)] = 1;
        CgOptions[23] = 0;
        CgOptions[27] = 0;
        projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/bay_house.txt")), pf.dataPath());
        QDir(pf.path()).mkpath(QStringLiteral("CG部品"));
        QDir(pf.path()).mkpath(QStringLiteral("dxf"));
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int i = 0; i < 16; ++i) img.setPixel(i, i, qRgb(40, 90, 160));
        img.save(pf.path() + QStringLiteral("/CG部品/panel.bmp"));
        img.save(pf.path() + QStringLiteral("/CG部品/gate.bmp"));
        QFile::copy(SourceFile(QStringLiteral("cg3d/exchange/tests/fixtures/model_cube.dxf")),
                    pf.path() + QStringLiteral("/dxf/model_cube.dxf"));
        CgPlanLoad(model, pf.dataPath(), QStringLiteral("BAY001"), pf.path());
    }
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    std::map<rm::Color, int> facesByColour() const {
        std::map<rm::Color, int> n;
        for (int i = 0; i < scene.CombinedBuilder->GetFaceCount(); ++i) ++n[scene.CombinedBuilder->GetFace(i).GetColor()];
        return n;
    }
};

}  // namespace

TEST_F(PanelHouse, EveryKindOfTheRestOfTheHouse) {
    ASSERT_EQ(model.cgPartCount[1], 8);
    Passes() = {};
    InstallHousePasses();
    InstallPanelPasses({});
    InstallRoofPass({});
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    const auto n = facesByColour();
    const auto colour = [](const CgColor& c) { return rm::ColorRGB(c.r, c.g, c.b); };
    // Hip-gable walls in colour 12: two slabs of the lower ridge, and two of
    // each gable of the hip-gable entered face by face (its ridge ending on
    // the gables' feet).
    EXPECT_EQ(n.count(colour(CgColorTable[12])) ? n.at(colour(CgColorTable[12])) : 0, 6 * 12);
    // Sill boards of the two bay windows (the second waist wall starts a group too).
    EXPECT_GE(n.count(rm::ColorRGB(0.8f, 0.6f, 0.0f)) ? n.at(rm::ColorRGB(0.8f, 0.6f, 0.0f)) : 0, 2);
    // Furniture in colour 5: three pieces of 12 faces, and the cube's faces without a colour of their own.
    EXPECT_EQ(n.at(colour(CgColorTable[5])), 3 * 12 + 4 * 2);
    // The cube's own colours: green and blue.
    EXPECT_EQ(n.at(rm::ColorRGB(0, 1, 0)), 2);
    // The see-through gate and slab are shown but never exported.
    EXPECT_EQ(UsedTextureList.count, 2);
    EXPECT_TRUE(scene.LoadedTextures[1] && scene.LoadedTextures[1]->decalTransparency());
    int textured = 0;
    for (int i = 0; i < scene.CombinedBuilder->GetFaceCount(); ++i)
        if (scene.CombinedBuilder->GetFace(i).GetTexture() == scene.LoadedTextures[1]) ++textured;
    EXPECT_EQ(textured, 0);
    // Without the options nothing of it is built.
    const int all = scene.CombinedBuilder->GetFaceCount();
    for (int o : {17, 20, 22, 24, 25}) CgOptions[size_t(o)] = 0;
    CgOptions[27] = 1;
    CgOptions[11] = 0;
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    EXPECT_LT(scene.CombinedBuilder->GetFaceCount(), all);
    EXPECT_EQ(facesByColour().count(colour(CgColorTable[12])), 0u);
}

TEST_F(PanelHouse, BayWindowPanesAndSashTakeTheirLeafTextures) {
    TextureTable.use[14] = 1;
    TextureTable.path[113] = texture(QStringLiteral("sash.bmp"));   // two leaves, 900-1799 mm
    TextureTable.path[128] = texture(QStringLiteral("fixed.bmp"));  // fixed window, 900-1799 mm
    Passes() = {};
    InstallHousePasses();
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    std::map<QString, int> n;
    for (int i = 0; i < scene.CombinedBuilder->GetFaceCount(); ++i)
        if (const auto t = scene.CombinedBuilder->GetFace(i).GetTexture()) ++n[QFileInfo(t->fileName()).fileName()];
    // The sash of the closed bay window; the panes of both bay windows (900
    // and 1500 mm high), the open one's twice: its second waist wall starts a
    // group of its own that reaches the same pane.
    EXPECT_EQ(n[QStringLiteral("sash.bmp")], 6);
    EXPECT_EQ(n[QStringLiteral("fixed.bmp")], 3 * 6);
}
