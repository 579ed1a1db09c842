/*
 * Checks the STL and DXF exporters against lines worked out by hand, against outside programs and
 * against stored fixtures. A typical test builds a small mesh with Face, passes it to StlText or
 * Dxf3DText with a module length, and compares single lines or the whole text. The formats scale
 * differently: STL multiplies scene units by module / 480 and DXF by module / 96, so 96 units at
 * module 1820 give 364 and 1820. In both, scene y is written as z and scene z as y.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include "base/testing/test_support.h"
#include "cg3d/exchange/dxf_palette.h"
#include "cg3d/exchange/scene_files.h"

using namespace cg3d;
namespace rm = platform::rm3d;
using testing_support::SourceFile;
using testing_support::TempProgramFolder;

namespace {

// Splits an export at CRLF and drops the empty string after the last one, so an index is a line
// number counted from 0. A text that does not end in CRLF fails the check here.
QStringList Lines(const QByteArray& text) {
    QStringList l = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.last(), QString());
    l.removeLast();
    return l;
}

void Face(rm::MeshBuilder& mb, std::initializer_list<rm::Vec3> pts, rm::Color colour = 0xFFFFFFFFu) {
    rm::Face& f = mb.CreateFace();
    // One upward normal serves every corner, whatever the real plane of the face. The downward
    // facet expected further down shows that the STL normal comes from the corners instead.
    const int n = mb.AddNormal(0, 1, 0);
    for (const rm::Vec3& p : pts) f.AddVertexAndNormalIndexed(mb.AddVertex(p.x, p.y, p.z), n);
    f.SetColor(colour);
}

// The independent reader's output lines.
QStringList RunPython(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + args);
    // Blocks for up to 30 seconds, because the exit code and the complete output are there only
    // once the script has ended.
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(SceneStl, EmptySceneGivesTwoLines) {
    rm::MeshBuilder mb;
    EXPECT_EQ(StlText(&mb, 1820), QByteArray("solid 3dstldata\r\nendsolid\r\n"));
}

TEST(SceneStl, NumbersAndVertexLines) {
    // An STL number has a blank or a minus sign in front, a blank behind and up to 15 significant
    // digits. Negative zero prints like zero.
    EXPECT_EQ(StlNumber(364), QStringLiteral(" 364 "));
    EXPECT_EQ(StlNumber(-182), QStringLiteral("-182 "));
    EXPECT_EQ(StlNumber(-0.0), QStringLiteral(" 0 "));
    EXPECT_EQ(StlNumber(0.70710678118654746), QStringLiteral(" 0.707106781186547 "));
    // 19.2f widened to double lies slightly above 19.2, and 15 digits are enough to show it:
    // 72.8000028928121, not 72.8.
    EXPECT_EQ(StlNumber(double(19.2f) * 1820 / 480), QStringLiteral(" 72.8000028928121 "));
    EXPECT_EQ(StlNumber(1.1102230246251565e-16), QStringLiteral(" 1.11022302462516E-16 "));
    EXPECT_EQ(StlNumber(0.00001), QStringLiteral(" 0.00001 "));
    EXPECT_EQ(StlNumber(-1e15), QStringLiteral("-1E+15 "));
    EXPECT_EQ(StlNumber(123456789012345.0), QStringLiteral(" 123456789012345 "));
    // DXF numbers share the sign column but have no trailing blank, and they round to seven
    // digits: 12345678 becomes 1.234568E+07.
    EXPECT_EQ(DxfNumber(947.9167f), QStringLiteral(" 947.9167"));
    EXPECT_EQ(DxfNumber(-0.5f), QStringLiteral("-0.5"));
    EXPECT_EQ(DxfNumber(0.0000001f), QStringLiteral(" 0.0000001"));
    EXPECT_EQ(DxfNumber(1e-8f), QStringLiteral(" 1E-08"));
    EXPECT_EQ(DxfNumber(12345678.0f), QStringLiteral(" 1.234568E+07"));

    // A quadrilateral in the ground plane (y = 0), seen from above.
    for (auto [module, line] : {std::pair{1820, "vertex  364  -182   0 "}, std::pair{1800, "vertex  360  -180   0 "}}) {
        rm::MeshBuilder mb;
        Face(mb, {{0, 0, 0}, {96, 0, 0}, {96, 0, -48}, {0, 0, -48}});
        const QStringList l = Lines(StlText(&mb, module));
        ASSERT_EQ(l.size(), 2 + 2 * 7);
        EXPECT_EQ(l[1], QStringLiteral("facet normal  0   0   1 "));
        EXPECT_EQ(l[4], QString::fromLatin1(line));  // p2 is the second corner of triangle 1
        EXPECT_EQ(l[4].size(), 22);
        EXPECT_EQ(l[8], QStringLiteral("facet normal  0   0   1 "));
    }
}

TEST(SceneStl, FacetCountsAndDownwardNormal) {
    rm::MeshBuilder mb;
    Face(mb, {{0, 0, 0}, {0, 0, -96}, {96, 0, 0}});                  // triangle: one facet, downward
    Face(mb, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 10, 0}});        // three corners on a line: one facet
    Face(mb, {{0, 0, 0}, {10, 0, 0}});                               // two corners: nothing
    const QStringList l = Lines(StlText(&mb, 1820));
    // The four-cornered face gives one facet because its first three corners enclose no area. Cut
    // along the other diagonal it would give two.
    ASSERT_EQ(l.size(), 2 + 2 * 7);
    // The edges (0, 0, -96) and (96, 0, 0) have the cross product (0, -9216, 0), which is down in
    // the scene and so minus z here.
    EXPECT_EQ(l[1], QStringLiteral("facet normal  0   0  -1 "));
}

TEST(SceneDxf3D, WorkedEntityAndEmptyScene) {
    rm::MeshBuilder empty;
    EXPECT_EQ(Lines(Dxf3DText(&empty, 1820)),
              (QStringList{"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
    rm::MeshBuilder mb;
    Face(mb, {{0, 0, 0}, {96, 0, 0}, {96, 50, 0}, {0, 50, 0}}, 0xFFFF8000u);
    const QStringList l = Lines(Dxf3DText(&mb, 1820));
    // Fifteen pairs of group code and value: type, layer, colour, then x, y and z of four corners.
    // Codes 10, 20, 30 belong to the first corner and 13, 23, 33 to the fourth. A height of 50
    // gives 50 * 1820 / 96 = 947.9167.
    const QStringList entity{"  0", "3DFACE", "  8", "2",     " 62", " 30",   " 10", " 0",  " 20", " 0",
                             " 30", " 0",    " 11", " 1820", " 21", " 0",    " 31", " 0",  " 12", " 1820",
                             " 22", " 0",    " 32", " 947.9167", " 13", " 0", " 23", " 0", " 33", " 947.9167"};
    EXPECT_EQ(l.mid(4, 30), entity);
    EXPECT_EQ(l.size(), 38);
    // A scene z of -48 is a DXF y of -910.
    rm::MeshBuilder z;
    Face(z, {{0, 0, -48}, {1, 0, -48}, {1, 1, -48}}, 0xFF000000u);
    const QStringList lz = Lines(Dxf3DText(&z, 1820));
    EXPECT_EQ(lz[13], QStringLiteral("-910"));
    EXPECT_EQ(lz[9], QStringLiteral(" 8"));
}

TEST(SceneDxf3D, DuplicatesInAnyOrderOrWinding) {
    rm::MeshBuilder mb;
    Face(mb, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Face(mb, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}});   // reversed: duplicate
    Face(mb, {{1, 1, 0}, {0, 1, 0}, {0, 0, 0}});              // its corners: duplicate
    Face(mb, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1e-7f}}); // one corner differs: written
    Face(mb, {{0, 0, 0}, {1, 0, 0}});                          // not a face: neither
    std::vector<int> counts;
    int progressCalls = 0;
    const QStringList l = Lines(Dxf3DText(&mb, 960, [&](int, int) { ++progressCalls; },
                                          [&](int d) { counts.push_back(d); }));
    // Progress counts every face, the two-cornered one too, while the other callback receives the
    // running total of duplicates.
    EXPECT_EQ(progressCalls, 5);
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(l.count(QStringLiteral("3DFACE")), 2);
}

TEST(SceneDxf3D, ColourNumbers) {
    const DxfExportPaletteT p = BuildDxfExportPalette();
    struct Case {
        int r, g, b, n;
    };
    // Pure black gives 8, yet the nearly black 20, 10, 5 gives 0. The greys pin exact bounds: 137
    // gives 250 and 138 already 251.
    const Case cases[] = {{0, 0, 0, 8},         {255, 255, 255, 7},   {255, 0, 0, 1},     {255, 255, 0, 2},
                          {0, 255, 0, 3},       {0, 255, 255, 4},     {0, 0, 255, 5},     {255, 0, 255, 6},
                          {137, 137, 137, 250}, {138, 138, 138, 251}, {219, 219, 219, 254}, {220, 220, 220, 255},
                          {255, 128, 0, 30},    {160, 255, 128, 80},  {160, 255, 150, 105}, {175, 100, 50, 12},
                          {43, 20, 43, 238},    {0, 128, 0, 94},      {0, 200, 0, 57},    {20, 10, 5, 0}};
    for (const Case& c : cases) {
        const uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        EXPECT_EQ(DxfColorNumber(0xFF000000u | rgb, p), c.n) << c.r << "," << c.g << "," << c.b;
        // The top byte of the colour must not change the number.
        EXPECT_EQ(DxfColorNumber(0x20000000u | rgb, p), c.n);
    }
    EXPECT_EQ(p.LastRow(4), 56);
    EXPECT_EQ(p.LastRow(3), 43);
    EXPECT_EQ(testing_support::ErrorOf([&] { p.Number(6, 0); }), 9);
}

TEST(SceneFilesIndependentReader, EzdxfAndAdmeshReadTheExports) {
    TempProgramFolder pf;
    rm::MeshBuilder mb;
    Face(mb, {{0, 0, 0}, {96, 0, 0}, {96, 50, 0}, {0, 50, 0}}, 0xFFFF8000u);
    Face(mb, {{0, 0, -48}, {96, 0, -48}, {0, 50, -48}}, 0xFFFFFFFFu);
    Face(mb, {{0, 0, 0}, {96, 0, 0}, {96, 50, 0}}, 0xFF00FF00u);  // duplicate of the first
    const QString dxf = pf.file(QStringLiteral("a.dxf"));
    testing_support::WriteAll(dxf, Dxf3DText(&mb, 1820));
    const QStringList d = RunPython(SourceFile(QStringLiteral("cg3d/exchange/tests/read_dxf3d.py")), {dxf});
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0], QStringLiteral("2 30 0.0,0.0,0.0 1820.0,0.0,0.0 1820.0,0.0,947.9167 0.0,0.0,947.9167"));
    // A DXF face has four corners, so a triangle repeats its last one; here the reader gets back
    // the level of the third point.
    EXPECT_EQ(d[1], QStringLiteral("2 7 0.0,-910.0,0.0 1820.0,-910.0,0.0 0.0,-910.0,947.9167 0.0,-910.0,947.9167"));

    const QString stl = pf.file(QStringLiteral("a.stl"));
    testing_support::WriteAll(stl, StlText(&mb, 1820));
    QProcess a;
    a.start(QStringLiteral("admesh"), {stl});
    a.waitForFinished(30000);
    const QString out = QString::fromUtf8(a.readAllStandardOutput());
    // STL keeps the duplicate face: two facets for the quadrilateral and one for each triangle
    // make 4.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Number of facets\\s*:\\s*4\\b")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Max X\\s*=\\s*364")))) << out.toStdString();
}

TEST(SceneFilesGolden, StlAndDxfOfASmallScene) {
    rm::MeshBuilder mb;
    Face(mb, {{0, 0, 0}, {96, 0, 0}, {96, 50, 0}, {0, 50, 0}}, 0xFFFF8000u);
    Face(mb, {{0, 0, -48}, {96, 0, -48}, {0, 50, -48}}, 0xFFAF6432u);
    Face(mb, {{19.2f, 0, 0}, {0, 0, -19.2f}, {0, 33.3f, 0}}, 0xFF14050Au);
    for (auto [name, text] : {std::pair{"small.stl", StlText(&mb, 1820)}, std::pair{"small.dxf", Dxf3DText(&mb, 1820)}}) {
        const QString golden = SourceFile(QStringLiteral("cg3d/exchange/tests/fixtures/") + QString::fromLatin1(name));
        // With the variable set, the fixture is rewritten first and the comparison then reads the
        // new text, so such a run proves nothing about the output.
        if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, text);
        EXPECT_EQ(text, testing_support::ReadAll(golden)) << name;
    }
}
