/*
 * Checks the vertices, faces, colours and texture coordinates of solids built from plan parts,
 * symbol elements and roof ridges. The shape functions (Sikaku5, Sikaku6, Sankaku2) leave one
 * solid in scene.WorkMeshBuilder, where its corners are read in local coordinates; the passes
 * (CgPanelPass, Kigo, HipGableAndFurniture) work from the model, the global tables and CgOptions
 * and fill the builders of w or of the scene. A case that builds from the model therefore sets
 * options and parts first, then calls setUp, then zeroes PlanCentre where it compares absolute
 * positions. Expected values use one scale: millimetres times 96 / 1820 give canvas units, and ten
 * canvas units make one scene unit.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "base/run_error.h"
#include "cg3d/builders/cg_panels.h"
#include "cg3d/builders/furniture.h"
#include "cg3d/testing/scene_fixtures.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace cg3d;

namespace {

struct CgPanelFixture : cg3d_testing::BuilderFixture {
    void SetUp() override {
        BuilderFixture::SetUp();
        // Answering Ignore lets a pass carry on after a run error it reports, so the case can look
        // at what was still built.
        base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
        twoStoreys();
        CgOptions[21] = 0;
    }
    void TearDown() override {
        // The reporter outlives a single case, and a case may have installed one that refers to
        // its own local variables, which are gone by now.
        base::SetReporter({});
        BuilderFixture::TearDown();
    }
    // Kept apart from SetUp so that a case can fill in options and parts before the scene is made
    // from them. A failing ASSERT_TRUE returns from this helper alone, not from the case that
    // called it.
    void setUp() { ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {})); }
    // Lowest and highest vertex of the whole builder. A builder without vertices gives lo = 1e9
    // above hi = -1e9, which no height comparison here accepts.
    static std::pair<float, float> yRange(const rm::MeshBuilder& mb) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < mb.GetVertexCount(); ++i) {
            lo = std::min(lo, mb.GetVertex(i).y);
            hi = std::max(hi, mb.GetVertex(i).y);
        }
        return {lo, hi};
    }
};

}  // namespace

TEST_F(CgPanelFixture, Sikaku5SlopeAdjustmentAndEndExchanges) {
    setUp();
    // The tops differ by 10 over a length of 96, so the slope adjustment applies: 6 * 1 / 96 =
    // 0.0625 is added at the higher end and taken off at the lower one, giving 30.0625 and
    // 19.9375. The last argument is half the thickness, hence z from 1 to -1.
    Sikaku5(scene, 0, 96, 0, 0, 30, 20, 0, 0, 1);
    const rm::MeshBuilder& mb = *scene.WorkMeshBuilder;
    ASSERT_EQ(mb.GetVertexCount(), 8);
    EXPECT_EQ(mb.GetFaceCount(), 12);
    EXPECT_FLOAT_EQ(mb.GetVertex(0).x, 0);
    EXPECT_FLOAT_EQ(mb.GetVertex(0).y, 30.0625f);
    EXPECT_FLOAT_EQ(mb.GetVertex(1).x, 96);
    EXPECT_FLOAT_EQ(mb.GetVertex(1).y, 19.9375f);
    EXPECT_FLOAT_EQ(mb.GetVertex(0).z, 1);
    EXPECT_FLOAT_EQ(mb.GetVertex(2).z, -1);
    // A difference of exactly 2, or r = 0.1: no adjustment.
    Sikaku5(scene, 0, 96, 0, 0, 22, 20, 0, 0, 1);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(0).y, 22);
    Sikaku5(scene, 0, 10, 0, 0, 30, 20, 0, 0, 1);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(0).y, 30);
    // Reversed along x: h1 stays at end 1 (96, 0); bottom h3 too.
    Sikaku5(scene, 96, 0, 0, 0, 31, 30, 0, 10, 1);
    // Looks a corner up by its exact local x, since the vertex order depends on the drawing
    // direction. Vertices 0-3 are the top and 4-7 the bottom. It reads scene.WorkMeshBuilder at
    // each call and so sees the latest box; -1 means no corner has that x.
    const auto heightAt = [&](float x, bool top) {
        for (int i = top ? 0 : 4; i < (top ? 4 : 8); ++i)
            if (scene.WorkMeshBuilder->GetVertex(i).x == x) return scene.WorkMeshBuilder->GetVertex(i).y;
        return -1.0f;
    };
    // Local origin (X1, Y2) = (96, 0): end (96, 0) at local x 0.
    EXPECT_FLOAT_EQ(heightAt(0, false), 0);
    EXPECT_FLOAT_EQ(heightAt(-96, false), 10);
    // With equal tops (30 and 30) the bottom heights change ends on this right-to-left panel: 10
    // now lies at end 1 and 0 at the far end, whereas tops of 31 and 30 kept them in place.
    Sikaku5(scene, 96, 0, 0, 0, 30, 30, 0, 10, 1);
    EXPECT_FLOAT_EQ(heightAt(0, false), 10);
    EXPECT_FLOAT_EQ(heightAt(-96, false), 0);
    // A point: a square post of side 2 AT.
    Sikaku5(scene, 5, 5, 5, 5, 10, 10, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(0).x, -0.5f);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(2).x, 0.5f);
}

TEST_F(CgPanelFixture, Sikaku6WidthAndSlab) {
    setUp();
    // The slab rests on its bottom height 24 and rises by the last argument, 0.5, which is the
    // full thickness here and not half of it as in Sikaku5. The width 9.6 is split evenly about
    // the axis, and the 99 leaves no trace in the height range.
    Sikaku6(scene, 0, 50, 0, 0, 9.6f, 99, 24, 24, 0.5f);
    const auto [lo, hi] = yRange(*scene.WorkMeshBuilder);
    EXPECT_FLOAT_EQ(lo, 24);
    EXPECT_FLOAT_EQ(hi, 24.5f);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(0).z, 4.8f);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(2).z, -4.8f);
    // h3 lies at (X1, Y1) whichever end has the smaller coordinate.
    Sikaku6(scene, 50, 0, 0, 0, 9.6f, 0, 10, 20, 0.5f);
    // Vertex 4 sits at the smaller x even though the panel is drawn from 50 to 0. With the local
    // origin at x = 50, that is end 2 at -50 with height 20, while end 1 stays at 0 with height
    // 10.
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(4).x, -50);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(4).y, 20);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(5).x, 0);
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(5).y, 10);
    // Oblique: flush and full width at both ends.
    Sikaku6(scene, 0, 30, 0, 40, 10, 0, 0, 0, 1);
    // Vertices 0 and 3 are the two corners at end 1. Their distance is the full width 10, and
    // their midpoint is the end itself: (0, 0) seen from the local origin (0, 40) is z = -40.
    const rm::Vec3 c0 = scene.WorkMeshBuilder->GetVertex(0), c3 = scene.WorkMeshBuilder->GetVertex(3);
    EXPECT_NEAR(std::hypot(c0.x - c3.x, c0.z - c3.z), 10, 1e-4);
    EXPECT_NEAR((c0.x + c3.x) / 2, 0, 1e-5);
    EXPECT_NEAR((c0.z + c3.z) / 2, -40, 1e-5);
}

TEST_F(CgPanelFixture, KindFilterInItsOrder) {
    struct Case {
        int o20, o23, o24, o25;
        std::array<bool, 9> built;  // kinds 0-8
    };
    // Option 20 governs kinds 1, 2 and 8, option 25 kinds 3 and 4, option 24 kinds 5 and 6; kinds
    // 0 and 7 are built in no row. The fourth row, the one with option 23 set, loses kind 8
    // although option 20 is on.
    const std::vector<Case> cases{
        {1, 0, 1, 1, {false, true, true, true, true, true, true, false, true}},
        {0, 0, 0, 1, {false, false, false, true, true, false, false, false, false}},
        {1, 0, 0, 0, {false, true, true, false, false, false, false, false, true}},
        {1, 1, 0, 1, {false, true, true, true, true, false, false, false, false}},
        {0, 0, 1, 0, {false, false, false, false, false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        CgOptions[20] = int16_t(c.o20);
        CgOptions[23] = int16_t(c.o23);
        CgOptions[24] = int16_t(c.o24);
        CgOptions[25] = int16_t(c.o25);
        for (int k = 0; k <= 8; ++k) EXPECT_EQ(CgPanelBuilt(float(k)), c.built[size_t(k)]) << c.o20 << c.o25 << k;
    }
    EXPECT_FALSE(CgPanelBuilt(9));
    EXPECT_FALSE(CgPanelBuilt(-1));
}

TEST_F(CgPanelFixture, ColumnColours) {
    const auto eq = [](CgColor c, float r, float g, float b) {
        EXPECT_FLOAT_EQ(c.r, r);
        EXPECT_FLOAT_EQ(c.g, g);
        EXPECT_FLOAT_EQ(c.b, b);
    };
    // The number holds red in its lowest byte, then green, then blue: 39372 = 153 * 256 + 204, so
    // red is 204 / 255 = 0.8, green 153 / 255 = 0.6 and blue 0. Empty text falls back to the same
    // colour.
    eq(ColumnColor(QStringLiteral("39372")), 0.8f, 0.6f, 0.0f);
    eq(ColumnColor(QStringLiteral("16777215")), 1, 1, 1);
    eq(ColumnColor({}), 0.8f, 0.6f, 0.0f);
    eq(ColumnColor(QStringLiteral("255")), 1, 0, 0);
    // Text that is no number is a type mismatch; a number beyond the 32-bit
    // range that the colour is taken apart in overflows.
    for (const auto& [text, number] : {std::pair{"abc", 13}, {"3000000000", 6}, {"-2147483649", 6}}) {
        // Two things can fail here: returning normally, caught by ADD_FAILURE, and throwing a run
        // error with another number. The two numeric texts lie beyond 2147483647 and -2147483648.
        try {
            ColumnColor(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const base::RunError& e) {
            EXPECT_EQ(e.number(), number) << text;
        }
    }
    // The largest number accepted still gives white, because only the lower three bytes, all 255,
    // make up the colour.
    eq(ColumnColor(QStringLiteral("2147483647")), 1, 1, 1);
}

TEST_F(CgPanelFixture, SeeThroughRepeatsAndProgress) {
    CgOptions[20] = 1;
    CgOptions[25] = 1;
    CgOptions[23] = 0;
    // Vertical see-through 120 mm, 50 mm; horizontal see-through 51 mm; a DXF part.
    addPart(1, {0, 0, 1820, 0, 2000, 2000, 0, 0, 3, 120});
    // A see-through part is repeated in slabs each 50 mm thinner while some thickness remains. 120
    // gives 120, 70 and 20; 50 gives a single slab, since the next would be 0.
    addPart(1, {0, 1000, 1820, 1000, 2000, 2000, 0, 0, 3, 50});
    // For the horizontal kind the repeats are counted from the sixth value, 51, which gives 51 and
    // 1, so two slabs; the last value, 25, would give only one.
    addPart(1, {0, 2000, 1820, 2000, 910, 51, 1000, 1000, 4, 25});
    addPart(1, {0, 3000, 1820, 3000, 10, 0, 0, 0, 7, 0});
    setUp();
    std::vector<float> bar;
    BuildProgress progress;
    QString caption;
    progress.caption = [&](const QString& c) { caption = c; };
    progress.bar = [&](float, float mx, float v) {
        bar.push_back(v);
        // The maximum is one more than the four parts, so the bar is full only at the closing
        // call.
        EXPECT_EQ(mx, 5.0f);
    };
    CgPanelPass(scene, w, model, 1, progress);
    EXPECT_EQ(caption, QStringLiteral("1階CGパネル整理中"));
    // The bar is set to 1 at the start, to each part's index in turn, and to 5 at the end. The
    // kind 7 part adds no faces but still moves the bar.
    EXPECT_EQ(bar, (std::vector<float>{1, 1, 2, 3, 4, 5}));
    // 3 + 1 + 2 slabs of 12 faces each.
    EXPECT_EQ(w.SeeThroughPanel->GetFaceCount(), 6 * 12);
    EXPECT_EQ(w.Fitting->GetFaceCount(), 0);
    // Thicknesses of the first part's slabs: 120, 70, 20 mm.
    const rm::MeshBuilder& st = *w.SeeThroughPanel;
    std::vector<float> widths;
    for (int slab = 0; slab < 3; ++slab) {
        float lo = 1e9f, hi = -1e9f;
        // Each slab owns eight consecutive vertices, the first part's three slabs coming first.
        // The panel runs along x, so its thickness is the extent in z, turned back into
        // millimetres below.
        for (int v = slab * 8; v < slab * 8 + 8; ++v) {
            lo = std::min(lo, st.GetVertex(v).z);
            hi = std::max(hi, st.GetVertex(v).z);
        }
        widths.push_back((hi - lo) * 1820.0f / 96.0f * 10.0f);
    }
    EXPECT_NEAR(widths[0], 120, 0.01);
    EXPECT_NEAR(widths[1], 70, 0.01);
    EXPECT_NEAR(widths[2], 20, 0.01);
    EXPECT_EQ(BuildIndex, 5);
}

TEST_F(CgPanelFixture, PanelGeometryColoursAndTriangle) {
    CgOptions[20] = 1;
    CgOptions[23] = 0;
    CgOptions[24] = 1;
    // Vertical panel with equal edge heights at end 1 (900/900): 40 mm there.
    addPart(1, {0, 0, 1820, 0, 900, 2000, 900, 0, 1, 0});
    // A post coloured by its text; a triangle at 1200 mm.
    addPart(1, {0, 1000, 0, 1000, 2400, 2400, 0, 0, 5, 120}, QStringLiteral("39372"));
    // For kind 8 the seventh and eighth values are the third corner (2000, 500) and not bottom
    // heights as on a vertical panel.
    addPart(1, {1000, 2000, 3000, 2000, 1200, 1200, 2000, 500, 8, 25});
    setUp();
    // With the centre at zero, positions are simply plan coordinates divided by 100, with y
    // negated into z.
    scene.PlanCentre = {};
    CgPanelPart(scene, w, model, 1, 1);
    const rm::MeshBuilder& f = *w.Fitting;
    // The loader raises a thickness of 0 to 25; here 0 stays (no loader): flat.
    float top = 0;
    // Picks a top corner at end 1. If none lies exactly at x = 0, top stays 0 and the comparison
    // fails. Zero thickness also makes the slope adjustment 6 T / L zero, so the 40 mm edge shows
    // unchanged: 900 + 40 = 940.
    for (int i = 0; i < 8; ++i)
        if (f.GetVertex(i).x == 0 && i < 4) top = f.GetVertex(i).y;
    EXPECT_NEAR(top, 940 * 96.0 / 1820 / 10, 1e-4);
    const CgColor c3 = CgColorTable[3];
    EXPECT_EQ(f.GetFace(0).GetColor(), rm::ColorRGB(c3.r, c3.g, c3.b));
    CgPanelPart(scene, w, model, 1, 2);
    // The first panel's box took faces 0-11, so face 12 is the first one of the post.
    EXPECT_EQ(w.Fitting->GetFace(12).GetColor(), rm::ColorRGB(0.8f, 0.6f, 0.0f));
    CgPanelPart(scene, w, model, 1, 3);
    // The triangle is a prism of six vertices appended last: three on top, then the matching three
    // below.
    const int base = w.Fitting->GetVertexCount() - 6;
    const rm::Vec3 a = w.Fitting->GetVertex(base + 0), b = w.Fitting->GetVertex(base + 1),
                   c = w.Fitting->GetVertex(base + 2);
    EXPECT_FLOAT_EQ(a.x, 10);
    EXPECT_FLOAT_EQ(a.z, -20);
    EXPECT_FLOAT_EQ(b.x, 30);
    EXPECT_FLOAT_EQ(b.z, -20);
    EXPECT_FLOAT_EQ(c.x, 20);
    EXPECT_FLOAT_EQ(c.z, -5);
    EXPECT_NEAR(w.Fitting->GetVertex(base + 3).y, 1200 * 96.0 / 1820 / 10, 1e-4);  // underside
}

TEST_F(CgPanelFixture, PicturesTilesDecalsAndUnloadable) {
    CgOptions[20] = 1;
    CgOptions[25] = 1;
    CgOptions[23] = 0;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(3, 3, qRgb(200, 0, 0));
    const QString pic = pf.path() + QStringLiteral("/pic.bmp");
    ASSERT_TRUE(img.save(pic));
    // A vertical panel 2.5 m along x; a see-through one with the same picture;
    // a panel whose picture is missing.
    addPart(1, {0, 0, 2500 * 960 / 1820.0f, 0, 2000, 2000, 0, 0, 1, 100}, pic);
    addPart(1, {0, 1000, 1820, 1000, 2000, 2000, 0, 0, 3, 40}, pic);
    addPart(1, {0, 2000, 1820, 2000, 2000, 2000, 0, 0, 1, 40}, pf.path() + QStringLiteral("/none.bmp"));
    setUp();
    scene.PlanCentre = {};
    int reported = 0;
    // Replaces the fixture's reporter to count the reports. It refers to the local counter, so it
    // must not be called after this case; TearDown clears it.
    base::SetReporter([&](int) {
        ++reported;
        return base::TrapAnswer::Ignore;
    });
    CgPanelPass(scene, w, model, 1, {});
    EXPECT_EQ(reported, 1);
    // Two boxes of 12 faces: the panel with the missing picture is still built.
    ASSERT_EQ(w.Fitting->GetFaceCount(), 24);
    ASSERT_EQ(UsedTextureList.count, 2);  // loaded once for both panels
    // Upright fit on an axis panel: u = X + Z at vertices 7 and 2, mirrored behind.
    const auto uv = [&](int v) { return w.Fitting->GetTextureCoordinates(v); };
    const double upm = scene.UnitsPerMetre;
    const rm::Vec3 v2 = w.Fitting->GetVertex(2);
    // The upright fit repeats the picture once per metre. The panel is 2500 mm long, about 13.187
    // scene units, and a metre is about 5.275, hence 2.5 repeats between vertices 7 and 2.
    EXPECT_NEAR(uv(2)[0], v2.x / upm + v2.z / upm, 1e-5);
    EXPECT_NEAR(uv(2)[0] - uv(7)[0], 2.5, 1e-3);  // the picture 2.5 times across
    EXPECT_NEAR(uv(6)[0], uv(2)[0], 1e-6);
    EXPECT_NEAR(uv(1)[0], 1 - (w.Fitting->GetVertex(1).x + w.Fitting->GetVertex(1).z) / upm, 1e-5);
    // v is 1 at height 0 and falls by one for each metre up, so rows of tiles start from height 0
    // and not from the panel's top edge.
    EXPECT_NEAR(uv(7)[1], 1 - w.Fitting->GetVertex(7).y / upm, 1e-5);
    // The unloadable picture leaves its panel in colour 3.
    const CgColor c3 = CgColorTable[3];
    EXPECT_EQ(w.Fitting->GetFace(12).GetColor(), rm::ColorRGB(c3.r, c3.g, c3.b));
    // See-through: the picture once per face (order A) and white made transparent.
    const rm::MeshBuilder& st = *w.SeeThroughPanel;
    ASSERT_EQ(st.GetFaceCount(), 12);
    // Here the picture is stretched from corner to corner instead of repeating by the metre.
    // Vertices 7 and 4, at the same end on opposite faces, share (0, 1), so order A does not
    // mirror the back as the upright fit does.
    EXPECT_EQ(st.GetTextureCoordinates(7), (std::array<float, 2>{0, 1}));
    EXPECT_EQ(st.GetTextureCoordinates(2), (std::array<float, 2>{1, 0}));
    EXPECT_EQ(st.GetTextureCoordinates(4), (std::array<float, 2>{0, 1}));
    ASSERT_TRUE(scene.LoadedTextures[0]);
    EXPECT_TRUE(scene.LoadedTextures[0]->decalTransparency());
}

// The arguments after the kind are x1, y1, x2, y2. Kind and drawing direction together select the
// fit, so the same line drawn the other way can take a different one.
TEST(PanelFits, OrdersByKindAndDirection) {
    EXPECT_EQ(PanelFitOf(1, 0, 0, 1, 1), PanelFit::Upright);
    EXPECT_EQ(PanelFitOf(2, 0, 0, 0, 5), PanelFit::LevelDepthUp);
    // Both ends are (0, 5): a panel without length counts as not increasing and takes the Down
    // order.
    EXPECT_EQ(PanelFitOf(2, 0, 5, 0, 5), PanelFit::LevelDepthDown);
    EXPECT_EQ(PanelFitOf(2, 0, 0, 5, 0), PanelFit::LevelXUp);
    EXPECT_EQ(PanelFitOf(2, 5, 0, 0, 0), PanelFit::LevelXDown);
    EXPECT_EQ(PanelFitOf(2, 0, 0, 5, 5), PanelFit::LevelSlanted);
    EXPECT_EQ(PanelFitOf(8, 0, 0, 5, 5), PanelFit::Triangle);
    EXPECT_EQ(PanelFitOf(3, 0, 5, 0, 0), PanelFit::PictureB);
    EXPECT_EQ(PanelFitOf(3, 5, 0, 0, 0), PanelFit::PictureB);
    EXPECT_EQ(PanelFitOf(3, 0, 0, 0, 5), PanelFit::PictureA);
    // A slanted vertical see-through panel shares order A with the increasing ones, while the
    // horizontal kind 4 has order E for slants.
    EXPECT_EQ(PanelFitOf(3, 0, 0, 5, 5), PanelFit::PictureA);
    EXPECT_EQ(PanelFitOf(4, 0, 0, 0, 5), PanelFit::PictureC);
    EXPECT_EQ(PanelFitOf(4, 0, 0, 5, 0), PanelFit::PictureC);
    EXPECT_EQ(PanelFitOf(4, 0, 5, 0, 0), PanelFit::PictureD);
    EXPECT_EQ(PanelFitOf(4, 5, 0, 0, 0), PanelFit::PictureD);
    EXPECT_EQ(PanelFitOf(4, 0, 0, 5, 5), PanelFit::PictureE);
}

TEST_F(CgPanelFixture, FurnitureBoxesBoardsAndBars) {
    // Elements are stored from index 1, and symbolNext is the next free index, so the five
    // additions below leave it at 6.
    model.symbolNext[1] = 1;
    const auto add = [&](std::array<int16_t, 7> v) {
        const int i = model.symbolNext[1]++;
        for (int k = 1; k <= 7; ++k) model.SymbolElementTable(k, 1, i) = v[size_t(k - 1)];
    };
    add({0, 0, 910, 910, 14, 0, 70});       // box 0 .. 700 mm above the floor
    add({0, 0, 910, 0, 16, 50, 50});        // board of equal heights
    add({910, 0, 0, 910, 13, 0, 100});      // sloping bar drawn right to left
    add({0, 0, 910, 910, 1, 10, 10});       // a plain line: ignored
    add({0, 0, 910, 910, 14, 0, 0});        // no heights: ignored
    setUp();
    scene.PlanCentre = {};
    std::vector<QString> counts;
    QString caption;
    BuildProgress progress;
    progress.caption = [&](const QString& c) { caption = c; };
    progress.count = [&](const QString& c) { counts.push_back(c); };
    Kigo(scene, model, 1, progress);
    EXPECT_EQ(caption, QStringLiteral("1階の什器整理中"));
    // The count covers elements that build nothing as well: five are counted, but only three
    // solids of eight vertices come out.
    EXPECT_EQ(counts.back(), QStringLiteral("5/5"));
    const rm::MeshBuilder& g = *scene.GroupMeshBuilder;
    ASSERT_EQ(g.GetVertexCount(), 24);
    // Floor 1 lies 500 mm up, and the element heights are in centimetres: the bottom is 500 * 96 /
    // 18200 = 2.637 and the top (500 + 700) * 96 / 18200 = 6.330.
    EXPECT_NEAR(g.GetVertex(4).y, 2.637, 1e-3);
    EXPECT_NEAR(g.GetVertex(0).y, 6.330, 1e-3);
    // Equal heights would leave the board flat, so it gets a thickness of 0.1 scene units, which
    // is one canvas unit.
    EXPECT_NEAR(g.GetVertex(12).y - g.GetVertex(8).y, 0.1, 1e-5);
    const CgColor c5 = CgColorTable[5];
    EXPECT_EQ(g.GetFace(0).GetColor(), rm::ColorRGB(c5.r, c5.g, c5.b));
    // The bar drawn the other way gives the same solid.
    std::vector<rm::Vec3> first;
    // The bar is the third solid, vertices 16-23. Its corners are copied before the element is
    // changed and built again.
    for (int i = 16; i < 24; ++i) first.push_back(g.GetVertex(i));
    // Both the ends and the two heights are exchanged, so each height stays at its own end and the
    // bar in space is the same.
    model.SymbolElementTable(1, 1, 3) = 0;
    model.SymbolElementTable(2, 1, 3) = 910;
    model.SymbolElementTable(3, 1, 3) = 910;
    model.SymbolElementTable(4, 1, 3) = 0;
    model.SymbolElementTable(6, 1, 3) = 100;
    model.SymbolElementTable(7, 1, 3) = 0;
    Kigo(scene, model, 1, {});
    for (int i = 16; i < 24; ++i) {
        EXPECT_FLOAT_EQ(scene.GroupMeshBuilder->GetVertex(i).x, first[size_t(i - 16)].x);
        EXPECT_FLOAT_EQ(scene.GroupMeshBuilder->GetVertex(i).y, first[size_t(i - 16)].y);
        EXPECT_FLOAT_EQ(scene.GroupMeshBuilder->GetVertex(i).z, first[size_t(i - 16)].z);
    }
}

TEST_F(CgPanelFixture, HipGableWallsOfTheWorkedExample) {
    // Lower ridge along x at 6000 mm, higher ridge along z at 7000 mm.
    const auto ridge = [](int i, std::array<float, 6> v) {
        // Fields 1-6 are the two ends as x, z and height in millimetres; both ridges carry 3 in
        // field 7.
        for (int f = 1; f <= 6; ++f) RoofEdgeStore(1, f, i) = v[size_t(f - 1)];
        RoofEdgeStore(1, 7, i) = 3;
    };
    ridge(1, {100, 50, 6000, 300, 50, 6000});
    ridge(2, {200, 120, 7000, 200, -20, 7000});
    RoofEdgeStoreCount[1] = 2;
    // One roof face over everything, high enough.
    RoofFaceCount[1] = 1;
    const std::array<int16_t, 12> face{10, -100, 8000, 400, -100, 8000, 400, 200, 8000, 10, 200, 8000};
    for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, 1) = face[size_t(f - 1)];
    const HipGableCrossing c = FindHipGableCrossing(1, 1);
    ASSERT_TRUE(c.found);
    EXPECT_FLOAT_EQ(c.px, 200);
    EXPECT_FLOAT_EQ(c.pz, 50);
    // Asked for ridge 2, the search finds nothing, because a crossing belongs to the lower of the
    // two ridges.
    EXPECT_FALSE(FindHipGableCrossing(1, 2).found);
    CgOptions[0] = 1;
    CgOptions[13] = 1;
    CgOptions[15] = 1;
    CgOptions[27] = 0;
    CgOptions[17] = 0;
    setUp();
    scene.PlanCentre = {};
    HipGableAndFurniture(scene, w, model, 1, {});
    // Two boxes of eight vertices, one on each side of the crossing.
    ASSERT_EQ(w.Main->GetVertexCount(), 16);
    const double k = 96.0 / 1820 / 10;
    const auto [lo, hi] = yRange(*w.Main);
    // The foot lies 60 mm below the lower ridge: 6000 - 60 = 5940.
    EXPECT_NEAR(lo, 5940 * k, 1e-3);
    // 1060 mm over the foot at the crossing, raised by the slope opening 6 T / L.
    const double T = 120.0 / 2 * 96 / 1820 / 10;
    // The crossing at x = 200 is 100 canvas units from either end of the lower ridge, so each box
    // is L = 10 scene units long. T is half of 120 mm, about 0.316, and the top rises by 6 * 0.316
    // / 10, about 0.19.
    EXPECT_NEAR(hi, 7000 * k + 6 * T / 10, 1e-3);
    const CgColor c12 = CgColorTable[12];
    EXPECT_EQ(w.Main->GetFace(0).GetColor(), rm::ColorRGB(c12.r, c12.g, c12.b));
    // The higher ridge stored the other way round: no wall.
    ridge(2, {200, -20, 7000, 200, 120, 7000});
    EXPECT_FALSE(FindHipGableCrossing(1, 1).found);
    // Equal heights: no wall.
    ridge(2, {200, 120, 6000, 200, -20, 6000});
    EXPECT_FALSE(FindHipGableCrossing(1, 1).found);
    // Switched off: nothing.
    ridge(2, {200, 120, 7000, 200, -20, 7000});
    CgOptions[27] = 1;
    WorkBuilders w2;
    // A fresh Main builder makes the zero count below speak for this call alone.
    w2.Main = scene.wrapper().CreateMeshBuilder();
    HipGableAndFurniture(scene, w2, model, 1, {});
    EXPECT_EQ(w2.Main->GetVertexCount(), 0);
}

TEST_F(CgPanelFixture, ObliqueBoxesFlushInEveryQuadrant) {
    setUp();
    // All four directions have length 50 (30, 40, 50), so only the signs of the direction change.
    const std::array<std::array<float, 2>, 4> ends{{{30, 40}, {-30, 40}, {-30, -40}, {30, -40}}};
    for (const auto& e : ends) {
        Sikaku5(scene, 0, e[0], 0, e[1], 10, 10, 0, 0, 1);
        const rm::MeshBuilder& mb = *scene.WorkMeshBuilder;
        // Local origin (X1, Y2) = (0, e.z): end 1 at (0, -e.z), end 2 at (e.x, 0).
        const rm::Vec3 c0 = mb.GetVertex(0), c1 = mb.GetVertex(1), c2 = mb.GetVertex(2), c3 = mb.GetVertex(3);
        EXPECT_NEAR((c0.x + c3.x) / 2, 0, 1e-4);
        EXPECT_NEAR((c0.z + c3.z) / 2, -e[1], 1e-4);
        EXPECT_NEAR((c1.x + c2.x) / 2, e[0], 1e-4);
        EXPECT_NEAR((c1.z + c2.z) / 2, 0, 1e-4);
        // Square ends keep the thickness at 2, twice the half thickness 1, whatever the slant. The
        // midpoints above show that each end stops exactly on its point.
        EXPECT_NEAR(std::hypot(c0.x - c3.x, c0.z - c3.z), 2, 1e-4);
        EXPECT_NEAR(std::hypot(c1.x - c2.x, c1.z - c2.z), 2, 1e-4);
    }
}

TEST_F(CgPanelFixture, SlantedUprightFitMirrorsWithTheDrawingDirection) {
    setUp();
    const auto tex = std::make_shared<rm::Texture>(QImage(4, 4, QImage::Format_RGB32));
    // Builds a slanted panel and returns the u of its eight vertices. The box has its local origin
    // at (x1, z2) and must be moved there before the fit, because u is computed from vertex
    // positions. The ends passed to the fit carry y with the opposite sign of z. The panel stays
    // in WorkMeshBuilder for the caller.
    const auto fit = [&](float x1, float z1, float x2, float z2) {
        Sikaku5(scene, x1, x2, z1, z2, 10, 10, 0, 0, 0.5f);
        scene.WorkMeshBuilder->Translate(x1, 0, z2);
        ApplyPanelFit(*scene.WorkMeshBuilder, tex, PanelFit::Upright, x1 * 10, -z1 * 10, x2 * 10, -z2 * 10, 5.0);
        std::array<float, 8> u{};
        for (int i = 0; i < 8; ++i) u[size_t(i)] = scene.WorkMeshBuilder->GetTextureCoordinates(i)[0];
        return u;
    };
    const auto ltr = fit(0, 0, 30, 40), rtl = fit(30, 40, 0, 0);
    // Pairs share their u; the front of one is the mirror (1 - u) of the other's.
    EXPECT_FLOAT_EQ(ltr[3], ltr[7]);
    EXPECT_FLOAT_EQ(ltr[6], ltr[2]);
    EXPECT_FLOAT_EQ(ltr[0], ltr[4]);
    // Length over x extent: it turns a distance in x into a distance along the panel, so 30 * K =
    // 50 units, or 10 metres at 5 units per metre.
    const double K = 50.0 / 30.0;
    EXPECT_NEAR(std::fabs(ltr[2] - ltr[7]), 30 * K / 5.0, 1e-4);  // the length, in metres
    EXPECT_NEAR(std::fabs(rtl[2] - rtl[7]), 30 * K / 5.0, 1e-4);
    // Drawn right to left, the face of vertices 7 and 2 takes 1 - u; the other face the opposite.
    const rm::Vec3 r7 = scene.WorkMeshBuilder->GetVertex(7), r4 = scene.WorkMeshBuilder->GetVertex(4);
    EXPECT_NEAR(rtl[7], 1 - r7.x * K / 5.0, 1e-4);
    EXPECT_NEAR(rtl[4], r4.x * K / 5.0, 1e-4);
    // WorkMeshBuilder still holds the right-to-left panel, so the first one is built again before
    // its vertices are read.
    fit(0, 0, 30, 40);
    const rm::Vec3 l7 = scene.WorkMeshBuilder->GetVertex(7), l4 = scene.WorkMeshBuilder->GetVertex(4);
    EXPECT_NEAR(ltr[7], l7.x * K / 5.0, 1e-4);
    EXPECT_NEAR(ltr[4], 1 - l4.x * K / 5.0, 1e-4);
}

TEST_F(CgPanelFixture, LevelAndTriangleFits) {
    setUp();
    const auto tex = std::make_shared<rm::Texture>(QImage(4, 4, QImage::Format_RGB32));
    const double upm = 5.0;
    // Level panel along x, increasing: u = 1 - Z; v = 1 - (X + Y) on top, shared within pairs.
    Sikaku6(scene, 0, 20, 0, 0, 4, 0, 10, 10, 1);
    ApplyPanelFit(*scene.WorkMeshBuilder, tex, PanelFit::LevelXUp, 0, 0, 200, 0, upm);
    const rm::MeshBuilder& mb = *scene.WorkMeshBuilder;
    EXPECT_EQ(mb.GetFace(0).GetTexture(), tex);
    const rm::Vec3 v0 = mb.GetVertex(0), v3 = mb.GetVertex(3);
    // The width 4 puts vertex 0 at z = 2, so u = 1 - 2 / 5 = 0.6: u follows the depth, and v the
    // run of the panel.
    EXPECT_NEAR(mb.GetTextureCoordinates(0)[0], 1 - v0.z / upm, 1e-6);
    EXPECT_NEAR(mb.GetTextureCoordinates(3)[0], 1 - v3.z / upm, 1e-6);
    EXPECT_NEAR(mb.GetTextureCoordinates(0)[1], 1 - (v0.x / upm + v0.y / upm), 1e-6);
    EXPECT_FLOAT_EQ(mb.GetTextureCoordinates(3)[1], mb.GetTextureCoordinates(0)[1]);
    const rm::Vec3 v4 = mb.GetVertex(4);
    // On the underside the height is subtracted from x instead of added, so top and bottom
    // vertices at the same x differ in v by the sum of their heights in metres.
    EXPECT_NEAR(mb.GetTextureCoordinates(4)[1], 1 - (v4.x / upm - v4.y / upm), 1e-6);
    // Triangle: u = 1 - Z, v = (x + y) / units per metre, from the vertices alone.
    Sankaku2(scene, 0, 10, 5, 0, 0, 8, 2, 2);
    ApplyPanelFit(*scene.WorkMeshBuilder, tex, PanelFit::Triangle, 0, 0, 10, 0, upm);
    // One formula serves both the upper and the lower three vertices, so v changes through the
    // thickness as well.
    for (int i = 0; i < 6; ++i) {
        const rm::Vec3 p = scene.WorkMeshBuilder->GetVertex(i);
        EXPECT_NEAR(scene.WorkMeshBuilder->GetTextureCoordinates(i)[0], 1 - p.z / upm, 1e-6);
        EXPECT_NEAR(scene.WorkMeshBuilder->GetTextureCoordinates(i)[1], (p.x + p.y) / upm, 1e-6);
    }
}
