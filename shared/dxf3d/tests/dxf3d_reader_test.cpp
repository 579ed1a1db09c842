// The 3-D DXF reader: line source, numbers, face scan, colours and face walk.
#include "shared/dxf3d/dxf3d_reader.h"

#include "base/testing/test_support.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace shared::dxf3d {
namespace {

using testing_support::SourceFile;

class Dxf3dReader : public ::testing::Test {
protected:
    QString write(const QByteArray& text, const QString& name = QStringLiteral("m.dxf")) {
        const QString path = dir_.filePath(name);
        testing_support::WriteAll(path, text);
        return path;
    }
    // A file from lines joined by CR LF.
    QString lines(const QList<QByteArray>& ls, bool lf = false) {
        QByteArray t;
        for (const QByteArray& l : ls) t += l + (lf ? "\n" : "\r\n");
        return write(t);
    }
    QTemporaryDir dir_;
};

QList<QByteArray> FaceLines(double x0, double y0, double z0, double x1, double y1, double z1) {
    return {"0",  "3DFACE", "8",  "0",  "10", QByteArray::number(x0), "20", QByteArray::number(y0),
            "30", QByteArray::number(z0), "11", QByteArray::number(x1), "21", QByteArray::number(y0),
            "31", QByteArray::number(z0), "12", QByteArray::number(x1), "22", QByteArray::number(y1),
            "32", QByteArray::number(z1), "13", QByteArray::number(x0), "23", QByteArray::number(y1),
            "33", QByteArray::number(z1)};
}

TEST(Dxf3dReaderNumbers, LineNumberTable) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {" 10", 10},     {"LINE", 0},      {"3DFACE", 3},   {"-12.345", -12.345}, {"1 2", 12},
        {"\t 3 0", 30},  {"+.5", 0.5},     {"1.5.3", 1.5},  {"2e3", 2000},        {"2E-1", 0.2},
        {"2e", 2},       {"2D3", 2},       {"", 0},         {"-", 0},             {"  62", 62},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LineNumber(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(LineNumber("1e999")));
}

TEST_F(Dxf3dReader, LinesEndAtCrOrCrLfAndXxAtTheEnd) {
    LineSource src;
    ASSERT_TRUE(src.open(write("first\r\na\rb\nc\r\n\r\nlast")));
    EXPECT_FALSE(src.lfMode());
    EXPECT_EQ(src.next(), "first");
    EXPECT_EQ(src.next(), "a");
    EXPECT_EQ(src.next(), "b\nc");  // a lone line feed does not end a line
    EXPECT_EQ(src.next(), "");
    EXPECT_EQ(src.next(), "last");
    EXPECT_EQ(src.next(), "XX");
    EXPECT_EQ(src.next(), "XX");
    EXPECT_FALSE(src.open(dir_.filePath("missing.dxf")));
}

TEST_F(Dxf3dReader, LongFirstLineSwitchesToLineFeedMode) {
    // 257 characters before the first carriage return: line-feed mode, and the
    // text after the last line feed is never delivered.
    LineSource src;
    ASSERT_TRUE(src.open(write(QByteArray(256, 'q') + "\n" + "x\ny\ntail")));
    EXPECT_TRUE(src.lfMode());
    EXPECT_EQ(src.next(), QByteArray(256, 'q'));
    EXPECT_EQ(src.next(), "x");
    EXPECT_EQ(src.next(), "y");
    EXPECT_EQ(src.next(), "XX");
    ASSERT_TRUE(src.rewind());
    EXPECT_EQ(src.next(), QByteArray(256, 'q'));
    // Exactly 256 characters: not line-feed mode.
    ASSERT_TRUE(src.open(write(QByteArray(255, 'q') + "\n" + "\r\nz\r\n")));
    EXPECT_FALSE(src.lfMode());
    EXPECT_EQ(src.next(), QByteArray(255, 'q') + "\n");
    EXPECT_EQ(src.next(), "z");
}

TEST_F(Dxf3dReader, CubeCountAndExtentsInBothLineModes) {
    for (const char* name : {"cube.dxf", "cube_lf.dxf"}) {
        const ScanResult r = ScanFaces(SourceFile(QStringLiteral("shared/dxf3d/tests/fixtures/") + name));
        ASSERT_EQ(r.outcome, ScanResult::Outcome::Faces) << name;
        EXPECT_EQ(r.lfMode, QByteArray(name) == "cube_lf.dxf");
        EXPECT_EQ(r.faceCount, 6);
        EXPECT_FLOAT_EQ(r.x.min, -250);
        EXPECT_FLOAT_EQ(r.x.max, 750);
        EXPECT_FLOAT_EQ(r.y.min, 100);
        EXPECT_FLOAT_EQ(r.y.max, 700);
        EXPECT_FLOAT_EQ(r.h.min, 0);
        EXPECT_FLOAT_EQ(r.h.max, 400);
        EXPECT_FLOAT_EQ(r.sizeX(), 1000);
        EXPECT_FLOAT_EQ(r.sizeY(), 600);
        EXPECT_FLOAT_EQ(r.sizeH(), 400);
    }
}

TEST_F(Dxf3dReader, CubeAgreesWithEzdxf) {
    const QString file = SourceFile(QStringLiteral("shared/dxf3d/tests/fixtures/cube.dxf"));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, ezdxf\n"
                             "fs = ezdxf.readfile(sys.argv[1]).modelspace().query('3DFACE')\n"
                             "v = [p for e in fs for p in e.wcs_vertices()]\n"
                             "print(len(fs), *[f(p[i] for p in v) for i in range(3) for f in (min, max)])\n"),
              file});
    ASSERT_TRUE(py.waitForFinished(30000));
    if (py.exitCode() != 0) FAIL() << "python3-ezdxf is missing (scripts/setup.sh installs it): " << py.readAllStandardError().constData();
    const QList<QByteArray> v = py.readAllStandardOutput().simplified().split(' ');
    ASSERT_EQ(v.size(), 7);
    const ScanResult r = ScanFaces(file);
    EXPECT_EQ(r.faceCount, v[0].toInt());
    const float ours[] = {r.x.min, r.x.max, r.y.min, r.y.max, r.h.min, r.h.max};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(ours[i], v[i + 1].toFloat()) << i;
}

TEST_F(Dxf3dReader, FilesWithoutAFaceLine) {
    for (const char* word : {"3dface", "3DFACE ", " 3DFACE", "LINE"}) {
        const ScanResult r = ScanFaces(lines({"0", "SECTION", "0", word, "10", "5", "20", "6", "30", "7"}));
        EXPECT_EQ(r.outcome, ScanResult::Outcome::NoFace) << word;
        EXPECT_EQ(r.faceCount, 0);
    }
    // "XX" ends the text as the end of the file does.
    QList<QByteArray> ls{"0"};
    ls += FaceLines(0, 0, 0, 10, 10, 10);
    ls += QList<QByteArray>{"XX"};
    ls += FaceLines(100, 100, 100, 200, 200, 200);
    const ScanResult r = ScanFaces(lines(ls));
    EXPECT_EQ(r.faceCount, 1);
    EXPECT_FLOAT_EQ(r.x.max, 10);
    EXPECT_EQ(ScanFaces(dir_.filePath("none.dxf")).outcome, ScanResult::Outcome::Failed);
}

TEST_F(Dxf3dReader, EveryGroupAfterTheFirstFaceCounts) {
    QList<QByteArray> ls{"0"};
    ls += FaceLines(0, 0, 0, 10, 10, 10);
    ls += QList<QByteArray>{"0", "LINE", "8", "0", "10", "-40", "20", "0", "30", "0", "11", "50", "21", "0", "31", "0"};
    const ScanResult r = ScanFaces(lines(ls));
    EXPECT_EQ(r.faceCount, 2);
    EXPECT_FLOAT_EQ(r.x.min, -40);
    EXPECT_FLOAT_EQ(r.x.max, 50);
    // A layer named "10" shifts the pairs of its face: kept as the 3-D
    // program reads the same files the same way.
    // After "3DFACE" one line ("8") is passed over, the name "10" is taken as
    // a code, the real code "10" as its X value and "-5" as an unknown code.
    QList<QByteArray> shifted{"0", "0", "3DFACE", "8", "10", "10", "-5", "20", "2"};
    const ScanResult s = ScanFaces(lines(shifted));
    EXPECT_EQ(s.faceCount, 1);
    EXPECT_FLOAT_EQ(s.x.min, 10);
    EXPECT_FLOAT_EQ(s.x.max, 10);
    EXPECT_FALSE(s.y.any);
}

TEST_F(Dxf3dReader, ExtentsStartAtTheFirstValue) {
    // A model beyond the old ±9999 start keeps its own range.
    QList<QByteArray> ls{"0"};
    ls += FaceLines(10000, 10000, 10000, 12000, 12000, 12000);
    const ScanResult far = ScanFaces(lines(ls));
    EXPECT_FLOAT_EQ(far.x.min, 10000);
    EXPECT_FLOAT_EQ(far.x.max, 12000);
    EXPECT_FLOAT_EQ(far.sizeX(), 2000);
    // Rounded down to hundredths: -12.345 → -12.35; the size 312.35.
    ls = {"0"};
    ls += FaceLines(-12.345, 0, 0, 300, 1, 1);
    const ScanResult r = ScanFaces(lines(ls));
    EXPECT_FLOAT_EQ(FloorHundredth(r.x.min), -12.35f);
    EXPECT_FLOAT_EQ(FloorHundredth(r.x.max), 300);
    EXPECT_FLOAT_EQ(r.sizeX(), 312.35f);
}

TEST_F(Dxf3dReader, ValuesMissingOrNotFiniteAreNotTaken) {
    // A code line at the end of the text adds no 0 to its range.
    const ScanResult end = ScanFaces(lines({"0", "3DFACE", "8", "10", "5", "20", "7", "30"}));
    EXPECT_EQ(end.faceCount, 1);
    EXPECT_FALSE(end.h.any);
    EXPECT_FLOAT_EQ(end.x.min, 5);
    const ScanResult inf = ScanFaces(lines({"0", "3DFACE", "8", "10", "1e999", "11", "4", "21", "1e40"}));
    EXPECT_EQ(inf.faceCount, 1);
    EXPECT_FLOAT_EQ(inf.x.min, 4);
    EXPECT_FLOAT_EQ(inf.x.max, 4);
    EXPECT_FALSE(inf.y.any);  // 1e40 is beyond a single
}

TEST_F(Dxf3dReader, ManyFacesCountPast16Bits) {
    QByteArray t = "0\r\n3DFACE\r\n8\r\n";
    const QByteArray face = "10\r\n1\r\n";
    t.reserve(t.size() + face.size() * 40000);
    for (int i = 0; i < 40000; ++i) t += face;
    const ScanResult r = ScanFaces(write(t));
    EXPECT_EQ(r.outcome, ScanResult::Outcome::Faces);
    EXPECT_EQ(r.faceCount, 40000);
}

TEST_F(Dxf3dReader, StopRequestAnsweredYesOrNo) {
    QList<QByteArray> ls{"0"};
    for (int i = 0; i < 5; ++i) ls += FaceLines(i, 0, 0, i + 1, 1, 1);
    const QString path = lines(ls);
    int polls = 0;
    // No: reading goes on with nothing lost.
    const ScanResult no = ScanFaces(path, [&] { ++polls; return true; });
    EXPECT_EQ(no.faceCount, 5);
    EXPECT_GT(polls, 50);
    // Yes after a while: the partial count is kept.
    polls = 0;
    const ScanResult yes = ScanFaces(path, [&] { return ++polls < 40; });
    EXPECT_EQ(yes.outcome, ScanResult::Outcome::Stopped);
    EXPECT_GT(yes.faceCount, 0);
    EXPECT_LT(yes.faceCount, 5);
}

TEST(Dxf3dReaderColors, DialogColoursAfterTheGreyRule) {
    struct Case {
        double n;
        Rgb rgb;
    };
    const Case cases[] = {
        {1, {255, 0, 0}},       {7, {128, 128, 128}},   {8, {0, 0, 0}},       {250, {0, 0, 0}},
        {251, {0, 0, 0}},       {237, {128, 128, 128}}, {252, {128, 128, 128}}, {255, {128, 128, 128}},
        {0, {0, 0, 0}},         {9, {0, 0, 0}},         {256, {0, 0, 0}},     {-3, {0, 0, 0}},
        {10, {255, 0, 0}},      {11, {255, 213, 234}},  {150, {0, 128, 255}}, {1.5, {0, 0, 0}},
        {10.5, {255, 0, 0}},    {11.5, {175, 0, 0}},    {248, {0, 0, 0}},     {230, {255, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(GreyRule(DxfSetColor(c.n)), c.rgb) << c.n;
}

TEST(Dxf3dReaderColors, ColoursOutOfIntRangeFallToGrey) {
    // Values no int holds, and the non-finite ones, are grey before any
    // conversion; values just inside each band still select their colour.
    const double inf = std::numeric_limits<double>::infinity();
    const Rgb grey{128, 128, 128};
    for (double n : {1e15, -1e15, 1e300, -1e300, 2147483648.0, -2147483649.0, inf, -inf,
                     std::numeric_limits<double>::quiet_NaN(), 8.5, 0.999, 255.5001, 9.99})
        EXPECT_EQ(DxfSetColor(n), grey) << n;
    EXPECT_EQ(DxfSetColor(8), (Rgb{0, 0, 0}));
    EXPECT_EQ(DxfSetColor(254.6), (Rgb{233, 233, 233}));
    EXPECT_EQ(DxfSetColor(255.4), (Rgb{128, 128, 128}));
}

TEST_F(Dxf3dReader, HugeFaceColourReadsToTheEnd) {
    // 0 / 3DFACE / 62 / 1e15 / 0 / EOF: the colour group of a face holds a
    // number far past any colour; scan and walk end normally without a face.
    const QString file = SourceFile(QStringLiteral("shared/dxf3d/tests/fixtures/huge_colour.dxf"));
    const ScanResult s = ScanFaces(file);
    EXPECT_EQ(s.outcome, ScanResult::Outcome::NoFace);
    int faces = 0;
    const WalkResult w = WalkFaces(file, [&](const Face&) { ++faces; });
    EXPECT_EQ(w.outcome, WalkResult::Outcome::Done);
    EXPECT_EQ(faces, 0);
    // The same colour on a whole face, and on a layer: the face is grey.
    for (const QByteArray& colour : {QByteArray("1e15"), QByteArray("-1e300"), QByteArray("nan")}) {
        QList<QByteArray> ls{"0", "3DFACE", "62", colour};
        ls += FaceLines(0, 0, 0, 10, 10, 0).mid(4);
        std::vector<Face> got;
        WalkFaces(lines(ls), [&](const Face& f) { got.push_back(f); });
        ASSERT_EQ(got.size(), 1u) << colour.constData();
        EXPECT_EQ(got[0].color, (Rgb{128, 128, 128})) << colour.constData();
    }
}

TEST(Dxf3dReaderColors, ImportColourTable) {
    EXPECT_EQ(DxfColorRgb(8), (Rgb{0, 0, 0}));
    EXPECT_EQ(DxfColorRgb(9), (Rgb{128, 128, 128}));
    EXPECT_EQ(DxfColorRgb(-1), (Rgb{128, 128, 128}));
    EXPECT_EQ(DxfColorRgb(256), (Rgb{128, 128, 128}));
    EXPECT_EQ(DxfColorRgb(48), (Rgb{32, 31, 0}));
    EXPECT_EQ(DxfColorRgb(85), (Rgb{128, 255, 169}));
    EXPECT_EQ(DxfColorRgb(164), (Rgb{0, 64, 255}));
    EXPECT_EQ(DxfColorRgb(208), (Rgb{31, 0, 32}));
    EXPECT_EQ(DxfColorRgb(237), (Rgb{192, 192, 192}));
    EXPECT_EQ(DxfColorRgb(249), (Rgb{29, 14, 29}));
    EXPECT_EQ(DxfColorRgb(255), (Rgb{233, 233, 233}));
    for (int n = 10; n <= 255; ++n)
        for (int v : DxfColorRgb(static_cast<int16_t>(n))) ASSERT_TRUE(v >= 0 && v <= 255) << n;
}

TEST_F(Dxf3dReader, WalkColoursFacesByGroupOrLayer) {
    std::vector<Face> faces;
    const WalkResult r =
        WalkFaces(SourceFile(QStringLiteral("shared/dxf3d/tests/fixtures/cube.dxf")), [&](const Face& f) { faces.push_back(f); });
    ASSERT_EQ(r.outcome, WalkResult::Outcome::Done);
    EXPECT_EQ(r.faceCount, 6);
    EXPECT_EQ(r.layers, 2);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_EQ(faces[0].color, (Rgb{0, 0, 255}));  // layer TOP, 62 5
    // Its own 62 (3). The colour then carries over: the "3DFACE" of later
    // faces stands in a value position, so no face start resets it.
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(faces[i].color, (Rgb{0, 255, 0})) << i;
    EXPECT_DOUBLE_EQ(faces[3].x[0], 750);
    EXPECT_DOUBLE_EQ(faces[3].z[3], 400);
}

TEST_F(Dxf3dReader, WalkLayerColoursAndTriangles) {
    QList<QByteArray> ls{"0", "TABLE", "0", "LAYER", "2", "RED", "62", "1", "0", "LAYER", "2", "BLUE", "70", "0",
                         "62", "5", "0", "ENDTAB", "0", "3DFACE", "8", "BLUE", "10", "0", "20", "0", "30", "0", "33",
                         "0", "0", "3DFACE", "8", "RED", "10", "0", "20", "0", "30", "0", "11", "10", "21", "0", "31",
                         "0", "12", "10", "22", "10", "32", "0", "13", "10", "23", "10", "33", "0"};
    std::vector<Face> faces;
    const WalkResult r = WalkFaces(lines(ls), [&](const Face& f) { faces.push_back(f); });
    EXPECT_EQ(r.layers, 1);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].color, (Rgb{230, 192, 128}));  // BLUE had a 70 between
    EXPECT_EQ(faces[1].color, (Rgb{255, 0, 0}));
    std::array<Edge, 4> e{};
    ASSERT_EQ(PlanEdges(faces[1], e), 3);  // triangle: 1-2, 2-3, 3-1
    EXPECT_EQ(e[2].a, 2);
    EXPECT_EQ(e[2].b, 0);
    Face quad;
    quad.x = {0, 1, 1, 0};
    quad.y = {0, 0, 1, 1};
    EXPECT_EQ(PlanEdges(quad, e), 4);
    Face dot;
    EXPECT_EQ(PlanEdges(dot, e), 0);
}

TEST_F(Dxf3dReader, DamagedInputsEndCleanly) {
    // Binary noise, a lone code, an empty file: no crash, a plain outcome.
    QByteArray noise;
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919) & 0xFF);
    for (const QByteArray& t : {noise, QByteArray("3DFACE"), QByteArray(), QByteArray("\r\n3DFACE\r\n\r\n10")}) {
        const ScanResult r = ScanFaces(write(t));
        EXPECT_NE(r.outcome, ScanResult::Outcome::Failed);
        int faces = 0;
        WalkFaces(write(t), [&](const Face&) { ++faces; });
        EXPECT_GE(faces, 0);
    }
}

}  // namespace
}  // namespace shared::dxf3d
