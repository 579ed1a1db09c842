/*
 * Checks how 3-D DXF model files get into the scene: colour numbers, the placement worked out from
 * a part row, the reader itself, the floor step that imports placed parts, and a cube sent through
 * build and export. The first two tests call plain functions; the others share a fixture that sets
 * up a scene and a folder for files written on the spot. Most reader tests go the same way: a
 * fixture file or a text written to disk is read into a fresh mesh builder, then the returned
 * counts and the builder's faces are compared. The last test joins import and export, and needs
 * python3 with ezdxf on the machine.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/cg_panels.h"
#include "cg3d/exchange/dxf_model.h"
#include "cg3d/exchange/dxf_palette.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/testing/scene_fixtures.h"
#include "shared/dxf3d/dxf3d_reader.h"

#include <cmath>
#include <set>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

QString Fixture(const char* name) {
    return SourceFile(QStringLiteral("cg3d/exchange/tests/fixtures/") + QLatin1String(name));
}

// The base SetUp runs first, and the option and roof tables are put in a known state before
// SceneSetUp. A failed ASSERT here keeps the test body from running on a half-made scene.
struct DxfModelFiles : cg3d_testing::BuilderFixture {
    void SetUp() override {
        BuilderFixture::SetUp();
        model.ProjectSettings[8] = 120;
        model.ProjectSettings[9] = 1;
        CgOptions[21] = 0;
        ClearRoofTables(1);
        ClearRoofEdgeStore();
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    }
    int addPart(std::array<float, 10> f, const QString& name) { return BuilderFixture::addPart(1, f, name); }
    // Returns the path of the written file. The QFile is closed when it goes out of scope, so the
    // text is on disk before the caller hands the path to the reader. A second write under one
    // name replaces the first.
    QString write(const char* name, const QByteArray& text) {
        const QString p = pf.path() + u'/' + QLatin1String(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return p;
    }
    // No rotation and a scale of 1: S equals k, 960 / 1820 = 0.5275, the same factor that a code
    // of 10 gives for module 1820 in the placement test.
    DxfPlacement plain() {
        DxfPlacement p;
        p.k = 960.0 / 1820;
        p.S = p.k;
        p.rotation = 0;
        return p;
    }
};

// Colours are compared with EXPECT_EQ, so each quotient has to round to the very float the reader
// stored; hence the division in double and only then the narrowing.
rm::Color Rgb255(int r, int g, int b) { return rm::ColorRGB(float(r / 255.0), float(g / 255.0), float(b / 255.0)); }

// n faces of one triangle each, CR LF.
QByteArray ManyFaces(int n) {
    QByteArray t = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    // Only the x of the first corner changes with i, and the fourth corner repeats the third. Face
    // 1 starts at (1, 0, 0), which is also its second corner; it has no area, yet the reader is
    // expected to count it like the rest.
    for (int i = 0; i < n; ++i)
        t += "0\r\n3DFACE\r\n8\r\nL\r\n10\r\n" + QByteArray::number(i) +
             "\r\n20\r\n0\r\n30\r\n0\r\n11\r\n1\r\n21\r\n0\r\n31\r\n0\r\n12\r\n1\r\n22\r\n1\r\n32\r\n0\r\n"
             "13\r\n1\r\n23\r\n1\r\n33\r\n0\r\n";
    return t + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

}  // namespace

TEST(DxfImportColors, TableAndFixedColours) {
    using shared::dxf3d::DxfColorRgb;
    using shared::dxf3d::Rgb;
    EXPECT_EQ(DxfColorRgb(10), (Rgb{255, 0, 0}));
    EXPECT_EQ(DxfColorRgb(249), (Rgb{29, 14, 29}));
    EXPECT_EQ(DxfColorRgb(250), (Rgb{80, 80, 80}));
    EXPECT_EQ(DxfColorRgb(255), (Rgb{233, 233, 233}));
    // 9, 0, 256 and -7 all give the same mid grey. The sign is not dropped: -7 does not become the
    // white of 7.
    EXPECT_EQ(DxfColorRgb(9), (Rgb{128, 128, 128}));
    EXPECT_EQ(DxfColorRgb(8), (Rgb{0, 0, 0}));
    EXPECT_EQ(DxfColorRgb(7), (Rgb{255, 255, 255}));
    EXPECT_EQ(DxfColorRgb(0), (Rgb{128, 128, 128}));
    EXPECT_EQ(DxfColorRgb(256), (Rgb{128, 128, 128}));
    EXPECT_EQ(DxfColorRgb(-7), (Rgb{128, 128, 128}));
    EXPECT_EQ(DxfColorRgb(164), (Rgb{0, 64, 255}));
    EXPECT_EQ(DxfColorRgb(244), (Rgb{64, 32, 64}));
}

TEST(DxfModelPlacement, RotationCodesAndScale) {
    CgModel m;
    m.ModuleSize = 1820;
    // The fifth value packs two things: ten-thousands for the rotation, the rest for ten times the
    // scale. 10010 is rotation 1 at scale 1, and 25 is rotation 0 at scale 2.5.
    const auto part = [&](float f5) {
        m.CgPartTable(1, 1, 1) = 1000;
        m.CgPartTable(2, 1, 1) = 2000;
        m.CgPartTable(3, 1, 1) = 3000;
        m.CgPartTable(4, 1, 1) = 4000;
        m.CgPartTable(5, 1, 1) = f5;
        return DxfPlacementOf(m, 1, 1);
    };
    const DxfPlacement p1 = part(10010);
    EXPECT_EQ(p1.rotation, 1);
    EXPECT_DOUBLE_EQ(p1.S, 960.0 / 1820);
    // Rotation 1: the reference point (0, 0, 0) lands on (second x, second y) at height 0.
    const auto c = PlaceDxfCorner(p1, 0, 0, 0, {});
    // Plan lengths are divided by 100 and plan y is negated on the scene's z axis: second point
    // (3000, 4000) becomes x = 30, z = -40.
    EXPECT_FLOAT_EQ(c[0], 30);
    EXPECT_FLOAT_EQ(c[1], 0);
    EXPECT_FLOAT_EQ(c[2], -40);
    // A leading 4 stays at rotation 3; it does not wrap round to 0.
    EXPECT_EQ(part(40010).rotation, 3);
    EXPECT_EQ(part(20010).rotation, 2);
    EXPECT_EQ(part(10).rotation, 0);
    EXPECT_DOUBLE_EQ(part(25).S, 2.5 * 960.0 / 1820);  // 25 rounds to 25: scale 2.5
    // The four codes put the model's x axis along +x, -y, -x, +y of the plan.
    const std::array<std::array<float, 2>, 4> dir{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    for (int r = 0; r < 4; ++r) {
        const DxfPlacement p = part(float(r * 10000 + 10));
        const auto a = PlaceDxfCorner(p, 0, 0, 0, {}), b = PlaceDxfCorner(p, 1000 * p.S, 0, 0, {});
        // PlaceDxfCorner takes coordinates already multiplied by S, so 1000 model units span 1000
        // x 0.52747 / 100 = 5.2747 in the scene, and dividing by that leaves a unit direction. The
        // second component is scene z, where plan -y shows as +1.
        EXPECT_NEAR((b[0] - a[0]) / 5.2747f, dir[size_t(r)][0], 1e-3) << r;
        EXPECT_NEAR((b[2] - a[2]) / 5.2747f, dir[size_t(r)][1], 1e-3) << r;
    }
}

TEST_F(DxfModelFiles, LfFileLayersColoursAndCorners) {
    auto result = scene.wrapper().CreateMeshBuilder();
    const DxfReadStats st = DxfModelRead(scene, Fixture("model_lf.dxf"), plain(), *result);
    EXPECT_EQ(st.layers, 1);
    ASSERT_EQ(st.faces, 3);  // the face without group 33 gives none
    // Each DXF face read gives two mesh faces, so DXF face i starts at mesh face 2i. That is why
    // the checks below look at 0, 2 and 4.
    ASSERT_EQ(result->GetFaceCount(), 6);
    // Fourth corner repeating the third: three vertices; one differing in z only: four.
    EXPECT_EQ(result->GetFace(0).GetVertexCount(), 3);
    EXPECT_EQ(result->GetFace(2).GetVertexCount(), 4);
    EXPECT_EQ(result->GetFace(0).GetColor(), Rgb255(0, 255, 0));
    EXPECT_EQ(result->GetFace(2).GetColor(), Rgb255(128, 128, 128));  // 62 = 256 after the layer
    const CgColor c5 = CgColorTable[5];
    EXPECT_EQ(result->GetFace(4).GetColor(), rm::ColorRGB(c5.r, c5.g, c5.b));
    // The same text with CR LF reads the same.
    QFile lf(Fixture("model_lf.dxf"));
    ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
    QByteArray crlf = lf.readAll();
    // Right only while the fixture holds bare LF line ends; a CR already present would be doubled.
    crlf.replace("\n", "\r\n");
    auto again = scene.wrapper().CreateMeshBuilder();
    EXPECT_EQ(DxfModelRead(scene, write("crlf.dxf", crlf), plain(), *again).faces, 3);
    // The vertex counts must agree before the loop, which uses one index for both builders.
    ASSERT_EQ(again->GetVertexCount(), result->GetVertexCount());
    for (int i = 0; i < again->GetVertexCount(); ++i) EXPECT_EQ(again->GetVertex(i), result->GetVertex(i));
    // A short LF-only file is one single line: no faces.
    EXPECT_EQ(DxfModelRead(scene, write("short.dxf", "0\n3DFACE\n10\n0\n33\n0\n"), plain(), *again).faces, 0);
}

TEST_F(DxfModelFiles, EzdxfCubeLayerFlagsBeforeColour) {
    auto result = scene.wrapper().CreateMeshBuilder();
    const DxfReadStats st = DxfModelRead(scene, Fixture("model_cube.dxf"), plain(), *result);
    EXPECT_EQ(st.layers, 0);  // group 70 comes between name and colour
    ASSERT_EQ(st.faces, 6);
    const CgColor c5 = CgColorTable[5];
    EXPECT_EQ(result->GetFace(0).GetColor(), rm::ColorRGB(c5.r, c5.g, c5.b));
    EXPECT_EQ(result->GetFace(2).GetColor(), Rgb255(0, 255, 0));
    // Mesh face 6 belongs to the fourth DXF face; its colour is the one number 164 has in the
    // table test.
    EXPECT_EQ(result->GetFace(6).GetColor(), Rgb255(0, 64, 255));
}

TEST_F(DxfModelFiles, MissingEmptyEndMarkerAndManyLayers) {
    auto result = scene.wrapper().CreateMeshBuilder();
    const QString missing = pf.path() + QStringLiteral("/missing.dxf");
    EXPECT_EQ(DxfModelRead(scene, missing, plain(), *result).faces, 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
    const QString empty = write("empty.dxf", {});
    EXPECT_EQ(DxfModelRead(scene, empty, plain(), *result).faces, 0);
    EXPECT_TRUE(QFileInfo::exists(empty));  // a user's file is left alone
    // "XX" before the first face: nothing more is read.
    EXPECT_EQ(DxfModelRead(scene, write("xx.dxf", "0\r\nXX\r\n" + ManyFaces(2)), plain(), *result).faces, 0);
    // 300 layers: 256 recorded; a colour too large for 16 bits keeps 0 and still counts.
    QByteArray t = "0\r\n";
    // 99999 does not fit 16 bits, so L0 keeps number 0 and its face turns grey. L299 is the 300th
    // layer, past the 256 recorded, so its face falls back to CgColorTable[5] as if it named no
    // layer.
    for (int i = 0; i < 300; ++i)
        t += "0\r\nLAYER\r\n2\r\nL" + QByteArray::number(i) + "\r\n62\r\n" + (i == 0 ? "99999" : "5") + "\r\n";
    // A layer, group 10 and group 33 are enough for a face to count; the other corner groups may
    // be absent.
    t += "0\r\n3DFACE\r\n8\r\nL0\r\n10\r\n1\r\n33\r\n0\r\n0\r\n3DFACE\r\n8\r\nL299\r\n10\r\n1\r\n33\r\n0\r\n";
    auto layered = scene.wrapper().CreateMeshBuilder();
    const DxfReadStats st = DxfModelRead(scene, write("layers.dxf", t), plain(), *layered);
    EXPECT_EQ(st.layers, 256);
    ASSERT_EQ(st.faces, 2);
    EXPECT_EQ(layered->GetFace(0).GetColor(), Rgb255(128, 128, 128));  // colour number 0
    const CgColor c5 = CgColorTable[5];
    EXPECT_EQ(layered->GetFace(2).GetColor(), rm::ColorRGB(c5.r, c5.g, c5.b));  // layer 300 not recorded
    // Group 62 = 0, before a recorded layer: grey.
    const QByteArray zero = "0\r\n0\r\nLAYER\r\n2\r\nG\r\n62\r\n3\r\n0\r\n3DFACE\r\n62\r\n0\r\n8\r\nG\r\n"
                            "10\r\n1\r\n33\r\n0\r\n0\r\n3DFACE\r\n8\r\nG\r\n10\r\n1\r\n33\r\n0\r\n";
    auto zeroed = scene.wrapper().CreateMeshBuilder();
    ASSERT_EQ(DxfModelRead(scene, write("zero.dxf", zero), plain(), *zeroed).faces, 2);
    // The face's own 0 wins over layer G although the layer name follows it. The second face has
    // no group 62 and takes the layer's 3, green.
    EXPECT_EQ(zeroed->GetFace(0).GetColor(), Rgb255(128, 128, 128));
    EXPECT_EQ(zeroed->GetFace(2).GetColor(), Rgb255(0, 255, 0));
}

TEST_F(DxfModelFiles, MergesEvery500FacesOnceEach) {
    auto result = scene.wrapper().CreateMeshBuilder();
    const DxfReadStats st = DxfModelRead(scene, write("many.dxf", ManyFaces(1001)), plain(), *result);
    EXPECT_EQ(st.faces, 1001);
    // 1001 faces make batches of 500, 500 and 1, so the remainder needs a merge of its own. A
    // batch merged twice would push the face count above 2 x 1001 = 2002.
    EXPECT_EQ(st.merges, 3);
    EXPECT_EQ(result->GetFaceCount(), 2002);
}

TEST_F(DxfModelFiles, FloorStepProgressAndOption) {
    addPart({0, 0, 910, 910, 10010, 0, 0, 0, 7, 0}, Fixture("model_cube.dxf"));
    addPart({0, 0, 910, 910, 10010, 0, 0, 0, 7, 0}, pf.path() + QStringLiteral("/gone.dxf"));
    // This part has no file name and a 1 where the others have 7; it adds no faces to the count
    // below.
    addPart({0, 0, 910, 0, 900, 900, 0, 0, 1, 25}, {});
    QStringList captions;
    std::vector<float> bar;
    BuildProgress progress;
    progress.caption = [&](const QString& c) { captions << c; };
    progress.bar = [&](float, float mx, float v) {
        EXPECT_EQ(mx, 4.0f);
        bar.push_back(v);
    };
    // The caption and bar lists are not cleared between the two calls, so the values checked at
    // the end cover both.
    CgOptions[22] = 0;
    DxfPanelStep(scene, w, model, 1, progress);
    EXPECT_EQ(w.Fitting->GetFaceCount(), 0);
    CgOptions[22] = 1;
    DxfPanelStep(scene, w, model, 1, progress);
    // The cube's six faces, two mesh faces each. The part whose file is missing adds none, but
    // still gets its caption, and the step goes on.
    EXPECT_EQ(w.Fitting->GetFaceCount(), 12);
    // value() gives an empty string past the end of the list, so a missing caption fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(captions.value(0), QStringLiteral("1階3DDXF確認中"));
    EXPECT_EQ(captions.value(1), QStringLiteral("1階 model_cube.dxf 取込中"));
    EXPECT_EQ(captions.value(2), QStringLiteral("1階 gone.dxf 取込中"));
    EXPECT_EQ(bar, (std::vector<float>{1, 1, 2, 3, 4}));
    EXPECT_FALSE(QFileInfo::exists(pf.path() + QStringLiteral("/gone.dxf")));
}

// The ezdxf cube placed with rotation code 1 and scale 1, built, exported
// as 3-D DXF and read back by ezdxf.
TEST_F(DxfModelFiles, GoldenCubeThroughTheExportReadByEzdxf) {
    addPart({1000, 2000, 3000, 4000, 10010, 0, 0, 0, 7, 0}, Fixture("model_cube.dxf"));
    CgOptions[22] = 1;
    CgOptions[20] = 1;
    // Passes() is shared program state: emptied before the panel passes go in, so that the build
    // runs just those, and emptied again after it.
    Passes() = {};
    InstallPanelPasses({});
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    Passes() = {};
    // The export reads the combined builder, which CGbild fills, so the build has to come first.
    // The module must match the 1820 used for the expected corners below.
    const QString out = write("export.dxf", Dxf3DText(scene.CombinedBuilder.get(), 1820));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {SourceFile(QStringLiteral("cg3d/exchange/tests/read_dxf3d.py")), out});
    // Also false when the interpreter cannot be started; the limit is 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    // Every corner in centimetres: plan x = 3000 - y S, plan y = 4000 - x S,
    // DXF x = plan x / 100 x 1820 / 96, DXF y = -plan y / 100 x 1820 / 96, DXF z = z S / 100 x 1820 / 96.
    const double S = 960.0 / 1820, cm = 1820.0 / 96 / 100;
    // Corners are kept as whole hundredths, which absorbs the rounding to single precision and to
    // 7 digits. A set folds together the corners that neighbouring faces share, leaving eight, and
    // makes the comparison catch extra corners as well as absent ones.
    std::set<std::array<long, 3>> expected;
    for (double x : {0.0, 1000.0})
        for (double y : {0.0, 600.0})
            for (double z : {0.0, 400.0})
                expected.insert({std::lround((3000 - y * S) * cm * 100), std::lround(-(4000 - x * S) * cm * 100),
                                 std::lround(z * S * cm * 100)});
    std::set<std::array<long, 3>> got;
    std::set<int> colours;
    for (const QString& l : lines) {
        // Each line holds a first word not used here, the colour number, then the corners as x,y,z
        // separated by blanks.
        const QStringList parts = l.split(u' ');
        colours.insert(parts[1].toInt());
        for (int i = 2; i < parts.size(); ++i) {
            const QStringList c = parts[i].split(u',');
            got.insert({std::lround(c[0].toDouble() * 100), std::lround(c[1].toDouble() * 100),
                        std::lround(c[2].toDouble() * 100)});
        }
    }
    EXPECT_EQ(got, expected);
    const DxfExportPaletteT palette = BuildDxfExportPalette();
    const CgColor c5 = CgColorTable[5];
    // The wanted numbers come from the exporter's own palette lookup, applied to the three colours
    // the import gives this cube; an extra colour in the file would fail too.
    const std::set<int> want{DxfColorNumber(rm::ColorRGB(c5.r, c5.g, c5.b), palette),
                             DxfColorNumber(Rgb255(0, 255, 0), palette), DxfColorNumber(Rgb255(0, 64, 255), palette)};
    EXPECT_EQ(colours, want);
}
