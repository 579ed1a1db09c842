// The drawing readers on a plain surface: the DXF table of cases, the JW-CAD
// fixtures written by fixtures/make_fixtures.py, and damaged files.
#include "base/testing/test_support.h"
#include "paint/import/import_rules.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace paint {
namespace {

constexpr double P = 3.14159;
double Rad(int deg) { return deg / 180.0 * P; }

// A surface of the work size, the initial scale of the import window, and
// the count and stop flag a test can read and set.
struct TestTarget : ImportTarget {
    explicit TestTarget(int w = 1000, int h = 707) : canvas(w, h) {
        canvas.SetBackColor(0xFFFFFF);
        canvas.Cls();
        canvas.Scale(0, 0, 56.69275, 56.69225);
    }
    platform::Canvas& Surface() override { return canvas; }
    void ShowPath(const QString& p) override { path = p; }
    void ShowCount(std::int32_t n) override { counts.push_back(n); }
    bool CancelRequested() override { return stopAfter > 0 && int(counts.size()) >= stopAfter; }

    // The drawing calls, without the end points of lines.
    std::vector<platform::CanvasCall> drawn() const {
        std::vector<platform::CanvasCall> out;
        for (const auto& c : canvas.calls())
            if (c.op != QStringLiteral("PSet")) out.push_back(c);
        return out;
    }
    platform::Canvas canvas;
    QString path;
    std::vector<std::int32_t> counts;
    int stopAfter = 0;
};

QString Fixture(const char* name) {
    return testing_support::SourceFile(QStringLiteral("paint/import/tests/fixtures/") + QString::fromUtf8(name));
}

void ExpectCall(const platform::CanvasCall& c, const char* op, std::vector<double> args) {
    EXPECT_EQ(c.op, QString::fromUtf8(op));
    ASSERT_EQ(c.args.size(), args.size()) << op;
    for (size_t i = 0; i < args.size(); ++i) EXPECT_NEAR(c.args[i], args[i], 1e-4) << op << " arg " << i;
    EXPECT_EQ(c.color & 0xFFFFFF, 0);
}

struct Read {
    ReadOutcome outcome;
    std::vector<platform::CanvasCall> calls;
    TestTarget* target;
};

// ---- Rules ------------------------------------------------------------------------

TEST(ImportRules, WorkSizeAndOffsets) {
    struct Case {
        QSize layer, work;
        QPoint offset;
    };
    for (const Case& c : {Case{{1000, 700}, {1000, 707}, {0, 4}},   // 3.5 -> 4
                          Case{{800, 800}, {1131, 800}, {166, 0}},  // 165.5 -> 166
                          Case{{1414, 1000}, {1414, 1000}, {0, 0}},
                          Case{{1, 1}, {1, 1}, {0, 0}}}) {
        const QSize work = ImportWorkSize(c.layer);
        EXPECT_EQ(work, c.work) << c.layer.width() << "x" << c.layer.height();
        EXPECT_EQ(ImportSourceOffset(work, c.layer), c.offset);
    }
}

TEST(ImportRules, AngleRuleIsWholeDegreesInOneTurn) {
    struct Case {
        double in;
        int out;
    };
    for (const Case& c : {Case{0, 0}, Case{45.5, 46}, Case{44.5, 44}, Case{10.5, 10}, Case{11.5, 12},
                          Case{370, 10}, Case{360, 0}, Case{450, 90}, Case{-90, 270}, Case{-30, 330},
                          Case{-400, 320}, Case{-360, 0}, Case{-0.4, 0}, Case{719.6, 0}}) {
        int out = -1;
        ASSERT_TRUE(WholeDegrees(c.in, out)) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    int out = 0;
    EXPECT_FALSE(WholeDegrees(std::nan(""), out));
    EXPECT_FALSE(WholeDegrees(HUGE_VAL, out));
    EXPECT_FALSE(WholeDegrees(1e300, out));
    EXPECT_DOUBLE_EQ(AngleRadians(90), 90 / 180.0 * 3.14159);
    EXPECT_EQ(AngleRadians(0), 0.0);
}

TEST(ImportRules, PaperTableAndDispatch) {
    struct Case {
        double code;
        bool present;
        float w, h;
    };
    for (const Case& c : {Case{0, true, 1189, 841}, Case{1, true, 841, 594}, Case{2, true, 594, 420},
                          Case{3, true, 420, 297}, Case{4, true, 297, 210}, Case{5, true, 297, 210},
                          Case{-1, true, 297, 210}, Case{1.5, true, 297, 210}, Case{0, false, 297, 210}}) {
        const JwPaper p = JwPaperSize(c.code, c.present);
        EXPECT_EQ(p.width, c.w) << c.code;
        EXPECT_EQ(p.height, c.h) << c.code;
    }
    EXPECT_TRUE(IsJwcFile(QStringLiteral("/a/b.jwc")));
    EXPECT_TRUE(IsJwcFile(QStringLiteral("/a/b.JWC")));
    EXPECT_TRUE(IsJwcFile(QStringLiteral("/a/b.Jwc")));  // any capitalisation
    EXPECT_FALSE(IsJwcFile(QStringLiteral("/a/b.jww")));
    EXPECT_FALSE(IsJwcFile(QStringLiteral("/a/jwc")));
}

// ---- DXF ----------------------------------------------------------------------------

class DxfReader : public ::testing::Test {
protected:
    // Groups given as "code", "value", ... joined by `eol`.
    ReadOutcome read(const std::vector<const char*>& lines, const char* eol = "\r\n") {
        QByteArray text;
        for (const char* l : lines) text += QByteArray(l) + eol;
        return readBytes(text);
    }
    ReadOutcome readBytes(const QByteArray& bytes) {
        const QString file = folder.file(QStringLiteral("t.dxf"));
        testing_support::WriteAll(file, bytes);
        platform::Canvas::Recorder rec(target.canvas);
        return ReadDxf(file, target);
    }
    static std::vector<const char*> Header(const char* x0 = "0", const char* y0 = "0", const char* x1 = "420",
                                           const char* y1 = "297") {
        return {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$EXTMIN", "10", x0, "20", y0,
                "30", "0", "9", "$EXTMAX", "10", x1, "20", y1, "30", "0", "0", "ENDSEC"};
    }
    static std::vector<const char*> With(std::vector<const char*> a, const std::vector<const char*>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    testing_support::TempProgramFolder folder;
    TestTarget target;
};

TEST_F(DxfReader, ExtentsMapToTheEdgesAndLinesPaintBothEnds) {
    const auto doc = With(Header(), {"0", "SECTION", "2", "TABLES", "0", "LINE", "10", "5", "0", "ENDSEC",
                                     "0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "0", "20", "0", "11", "10",
                                     "21", "0", "0", "LINE", "10", "420", "20", "297", "11", "0", "21", "297",
                                     "0", "ENDSEC", "0", "EOF"});
    ASSERT_EQ(read(doc), ReadOutcome::Completed);
    const platform::Canvas& c = target.canvas;
    EXPECT_EQ(c.ScaleLeft(), 0);
    EXPECT_EQ(c.ScaleTop(), 297);
    EXPECT_EQ(c.ScaleWidth(), 420);
    EXPECT_EQ(c.ScaleHeight(), -297);
    EXPECT_EQ(c.PixelX(420), 1000);
    EXPECT_EQ(c.PixelY(0), 707);
    // x 0 is the left edge, y 297 the top edge: the diagonal's end is the top-left pixel.
    EXPECT_EQ(c.PointPx(0, 0), 0);
    EXPECT_EQ(c.PointPx(500, 0), 0);  // the top edge line
    EXPECT_EQ(c.PointPx(500, 10), 0xFFFFFF);
    EXPECT_EQ(target.counts, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(target.path, folder.file(QStringLiteral("t.dxf")));
    const auto calls = target.drawn();
    ASSERT_EQ(calls.size(), 2u);
    ExpectCall(calls[0], "Line", {0, 0, 10, 0});
}

TEST_F(DxfReader, LineEndsAreBothPainted) {
    const auto doc = With(Header("0", "0", "100", "70.7"),
                          {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "10", "20", "10", "11", "50", "21",
                           "10", "0", "ENDSEC", "0", "EOF"});
    ASSERT_EQ(read(doc), ReadOutcome::Completed);
    const platform::Canvas& c = target.canvas;
    EXPECT_EQ(c.Point(10, 10), 0);
    EXPECT_EQ(c.Point(50, 10), 0);
    EXPECT_EQ(c.PointPx(c.PixelX(50) + 1, c.PixelY(10)), 0xFFFFFF);
    EXPECT_EQ(c.PointPx(c.PixelX(10) - 1, c.PixelY(10)), 0xFFFFFF);
    // A pixel check on each end: the recorder saw the end point set.
    const auto& all = target.canvas.calls();
    ASSERT_EQ(all.size(), 2u);
    ExpectCall(all[1], "PSet", {50, 10});
}

TEST_F(DxfReader, ArcAnglesFollowTheAngleRule) {
    struct Case {
        const char* a1;
        const char* a2;
        int from, to;  // -1: the whole circle
    };
    for (const Case& k : {Case{"0", "90", 0, 90}, Case{"45.5", "90", 46, 90}, Case{"44.5", "90", 44, 90},
                          Case{"0", "370", 0, 10}, Case{"-90", "0", 270, 0}, Case{"30", "30", -1, -1},
                          Case{"30", "390", -1, -1}}) {
        const auto doc = With(Header(), {"0", "SECTION", "2", "ENTITIES", "0", "ARC", "10", "100", "20", "50", "40",
                                         "25", "50", k.a1, "51", k.a2, "0", "ENDSEC", "0", "EOF"});
        ASSERT_EQ(read(doc), ReadOutcome::Completed) << k.a1;
        const auto calls = target.drawn();
        ASSERT_EQ(calls.size(), 1u) << k.a1;
        if (k.from < 0)
            ExpectCall(calls[0], "Circle", {100, 50, 25, 1});
        else
            ExpectCall(calls[0], "Arc", {100, 50, 25, Rad(k.from), Rad(k.to), 1});
    }
    // A missing 50 or 51 reads 0; both missing draw the whole circle.
    ASSERT_EQ(read(With(Header(), {"0", "SECTION", "2", "ENTITIES", "0", "ARC", "10", "1", "20", "2", "40", "3",
                                   "51", "90", "0", "ARC", "10", "1", "20", "2", "40", "3", "0", "ENDSEC"})),
              ReadOutcome::Completed);
    const auto calls = target.drawn();
    ASSERT_EQ(calls.size(), 2u);
    ExpectCall(calls[0], "Arc", {1, 2, 3, 0, Rad(90), 1});
    ExpectCall(calls[1], "Circle", {1, 2, 3, 1});
}

TEST_F(DxfReader, QuarterArcRunsUpwardsWithoutARadius) {
    const auto doc = With(Header("0", "0", "100", "70.7"),
                          {"0", "SECTION", "2", "ENTITIES", "0", "ARC", "10", "50", "20", "35", "40", "20", "50",
                           "-90", "51", "0", "0", "ENDSEC", "0", "EOF"});
    ASSERT_EQ(read(doc), ReadOutcome::Completed);
    const platform::Canvas& c = target.canvas;
    EXPECT_EQ(c.Point(50, 15), 0);        // the quarter below the centre (270 .. 360)
    EXPECT_EQ(c.Point(50, 55), 0xFFFFFF);  // not the top
    EXPECT_EQ(c.Point(30, 35), 0xFFFFFF);  // not the left
    EXPECT_EQ(c.Point(60, 35), 0xFFFFFF);  // no radius
    EXPECT_EQ(c.Point(50, 25), 0xFFFFFF);
}

TEST_F(DxfReader, SectionsEntitiesAndCodes) {
    // No HEADER: the initial scale; CLASSES and OBJECTS passed over; BLOCKS
    // contents and other entities draw nothing; codes as numbers, values exact.
    const std::vector<const char*> doc = {
        "0", "SECTION", "2", "CLASSES", "0", "CLASS", "1", "LINE", "0", "ENDSEC",
        "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "0", "LINE", "10", "1", "0", "ENDBLK", "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES",
        "0", "INSERT", "10", "1", "0", "POLYLINE", "0", "VERTEX", "10", "1", "0", "SEQEND",
        "0", "LWPOLYLINE", "10", "1", "0", "TEXT", "10", "1", "0", "POINT", "0", "SOLID", "10", "1",
        "0", "line", "10", "1", "0", "LINE ", "10", "1",
        "  0", "LINE", " 10", "1", "10.0", "2", "20", "3", "11", "4", "21", "5", "40", "9",
        "0", "CIRCLE", "10", "20", "20", "30", "40", "5", "11", "99",
        "0", "ENDSEC", "0", "SECTION", "2", "OBJECTS", "0", "DICTIONARY", "0", "ENDSEC", "0", "EOF"};
    ASSERT_EQ(read(doc), ReadOutcome::Completed);
    // No header: the scale fits the line and the circle (x 2 .. 25, y 3 .. 35).
    const platform::Canvas& c = target.canvas;
    EXPECT_LT(c.ScaleLeft(), 2);
    EXPECT_GT(c.ScaleLeft() + c.ScaleWidth(), 25);
    EXPECT_GT(c.ScaleTop(), 35);
    EXPECT_LT(c.ScaleTop() + c.ScaleHeight(), 3);
    const auto calls = target.drawn();
    ASSERT_EQ(calls.size(), 2u);
    ExpectCall(calls[0], "Line", {2, 3, 4, 5});  // 10.0 is code 10; the last value counts
    ExpectCall(calls[1], "Circle", {20, 30, 5, 1});
}

TEST_F(DxfReader, LineEndsOfEveryKind) {
    const auto doc = With(Header(), {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1", "20", "2", "11",
                                     "3", "21", "4", "0", "ENDSEC", "0", "EOF"});
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        ASSERT_EQ(read(doc, eol), ReadOutcome::Completed);
        const auto calls = target.drawn();
        ASSERT_EQ(calls.size(), 1u) << int(eol[0]);
        ExpectCall(calls[0], "Line", {1, 2, 3, 4});
    }
}

TEST_F(DxfReader, FailuresKeepWhatWasDrawn) {
    // No $EXTMIN / $EXTMAX: the line's own extents set the scale.
    EXPECT_EQ(read({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC", "0", "SECTION",
                    "2", "ENTITIES", "0", "LINE", "10", "1", "0", "ENDSEC", "0", "EOF"}),
              ReadOutcome::Completed);
    EXPECT_EQ(target.drawn().size(), 1u);
    // No ENDSEC: every entity but the last.
    EXPECT_EQ(read(With(Header(), {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1", "0", "LINE", "10",
                                   "2", "0", "LINE", "10", "3"})),
              ReadOutcome::Failed);
    EXPECT_EQ(target.drawn().size(), 2u);
    // A value beyond the float range, a file that is not there.
    // Nothing readable before the fault: nothing to draw.
    EXPECT_EQ(read(With(Header(), {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1e39", "0", "ENDSEC"})),
              ReadOutcome::Nothing);
    EXPECT_TRUE(target.drawn().empty());
    EXPECT_EQ(read(Header("0", "0", "1e39", "1")), ReadOutcome::Nothing);
    EXPECT_EQ(ReadDxf(folder.file(QStringLiteral("missing.dxf")), target), ReadOutcome::Failed);
}

TEST_F(DxfReader, StopsAfterTheElementWhenAsked) {
    target.stopAfter = 2;
    const auto doc = With(Header(), {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "0", "CIRCLE", "40", "1",
                                     "0", "LINE", "0", "ENDSEC", "0", "EOF"});
    EXPECT_EQ(read(doc), ReadOutcome::Cancelled);
    EXPECT_EQ(target.drawn().size(), 2u);
}

TEST_F(DxfReader, LongLinesAreCutNotKept) {
    QByteArray big = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n5." + QByteArray(1 << 20, '0') +
                     "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
    EXPECT_EQ(readBytes(big), ReadOutcome::Completed);
    EXPECT_EQ(target.drawn().size(), 1u);
}

// The drawing written by ezdxf (fixtures/make_fixtures.py).
TEST_F(DxfReader, EzdxfDrawing) {
    platform::Canvas::Recorder rec(target.canvas);
    ASSERT_EQ(ReadDxf(Fixture("frame.dxf"), target), ReadOutcome::Completed);
    const auto calls = target.drawn();
    ASSERT_EQ(calls.size(), 6u);
    ExpectCall(calls[0], "Line", {10, 10, 410, 10});
    ExpectCall(calls[4], "Circle", {210, 148.5, 100, 1});
    ExpectCall(calls[5], "Arc", {210, 148.5, 50, 0, Rad(90), 1});
    EXPECT_EQ(target.canvas.ScaleWidth(), 420);
}

// A house outline written by ezdxf (fixtures/make_fixtures.py): the rectangle
// 4000 x 3000, its diagonal, a circle of radius 1000 about (2000, 1500) and
// quarter arcs of radius 500 in two corners. With the header's extents left
// at +-1e20 the drawing's own extents set the scale; with extents the
// rectangle's shape is kept. Either way x and y take one scale, so the
// circle touches the rectangle's middle lines where a ruler says it does.
TEST_F(DxfReader, EzdxfHouseWithAndWithoutHeaderExtents) {
    for (const char* name : {"house_noext.dxf", "house_ext.dxf"}) {
        SCOPED_TRACE(name);
        TestTarget t;
        platform::Canvas::Recorder rec(t.canvas);
        ASSERT_EQ(ReadDxf(Fixture(name), t), ReadOutcome::Completed);
        const auto calls = t.drawn();
        ASSERT_EQ(calls.size(), 8u);
        ExpectCall(calls[5], "Circle", {2000, 1500, 1000, 1});
        const platform::Canvas& c = t.canvas;
        // One scale: a unit is as many pixels across as down.
        EXPECT_NEAR(c.ScaleWidth() / 1000.0, -c.ScaleHeight() / 707.0, 1e-9);
        // The whole rectangle is on the surface, filling its height or width.
        EXPECT_LE(c.ScaleLeft(), 0);
        EXPECT_GE(c.ScaleLeft() + c.ScaleWidth(), 4000);
        EXPECT_GE(c.ScaleTop(), 3000);
        EXPECT_LE(c.ScaleTop() + c.ScaleHeight(), 0);
        const double unitsPerPixel = c.ScaleWidth() / 1000.0;
        EXPECT_LE(unitsPerPixel, 3400.0 / 707.0 * 1.0001);  // not shrunk to a dot
        // Black within a pixel of each point where the circle meets its
        // centre's lines, and of the top corners; the centre of the circle's
        // upper half white. (Header extents put y 0 on the edge just past the
        // last row, so the bottom corners are looked at without them.)
        auto blackNear = [&](double x, double y) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (c.PointPx(c.PixelX(x) + dx, c.PixelY(y) + dy) == 0) return true;
            return false;
        };
        for (auto [x, y] : {std::pair{3000.0, 1500.0}, {1000.0, 1500.0}, {2000.0, 2500.0}, {2000.0, 500.0},
                            {4000.0, 3000.0}, {0.0, 3000.0}})
            EXPECT_TRUE(blackNear(x, y)) << x << "," << y;
        if (QString::fromUtf8(name) == QStringLiteral("house_noext.dxf"))
            for (auto [x, y] : {std::pair{0.0, 0.0}, {4000.0, 0.0}}) EXPECT_TRUE(blackNear(x, y)) << x << "," << y;
        EXPECT_EQ(c.Point(1500, 2200), 0xFFFFFF);
        // The circle's rightmost pixel is as far from its centre as its topmost.
        const int cx = c.PixelX(2000), cy = c.PixelY(1500);
        EXPECT_NEAR(c.PixelX(3000) - cx, cy - c.PixelY(2500), 1);
    }
    // Only a text: nothing to draw, the surface untouched.
    TestTarget t;
    platform::Canvas::Recorder rec(t.canvas);
    EXPECT_EQ(ReadDxf(Fixture("nothing.dxf"), t), ReadOutcome::Nothing);
    EXPECT_TRUE(t.drawn().empty());
    EXPECT_TRUE(t.counts.empty());
}

// A drawing placed past its sheet: the header gives the A3 sheet's extents
// (+-19500, +-13600) while lines reach y 18494 above it and x -21000 left of
// it, as a converter that trusted its sheet wrote them. Every line read is
// on the surface, their far ends painted, and so is the sheet's width.
// Before, the surface was the header's and the lines past it were cut off.
TEST_F(DxfReader, LinesPastTheHeadersExtentsAreKept) {
    const auto doc = With(Header("-19500", "-13600", "19500", "13600"),
                          {"0", "SECTION", "2", "ENTITIES",
                           "0", "LINE", "10", "0", "20", "0", "11", "0", "21", "18494",
                           "0", "LINE", "10", "-21000", "20", "-5000", "11", "0", "21", "-5000",
                           "0", "LINE", "10", "-19500", "20", "-13000", "11", "19500", "21", "-13000",
                           "0", "ENDSEC", "0", "EOF"});
    ASSERT_EQ(read(doc), ReadOutcome::Completed);
    const platform::Canvas& c = target.canvas;
    EXPECT_GE(c.ScaleTop(), 18494);
    EXPECT_LE(c.ScaleLeft(), -21000);
    EXPECT_GE(c.ScaleLeft() + c.ScaleWidth(), 19500);
    EXPECT_LE(c.ScaleTop() + c.ScaleHeight(), -13600);
    EXPECT_NEAR(c.ScaleWidth() / 1000.0, -c.ScaleHeight() / 707.0, 1e-9);  // one scale
    const auto onSurface = [&](double x, double y) {
        const int px = c.PixelX(x), py = c.PixelY(y);
        return px >= 0 && px < 1000 && py >= 0 && py < 707 && c.PointPx(px, py) == 0;
    };
    EXPECT_TRUE(onSurface(0, 18494));
    EXPECT_TRUE(onSurface(-21000, -5000));
    EXPECT_TRUE(onSurface(19500, -13000));
    EXPECT_EQ(target.drawn().size(), 3u);
}

// ---- JW-CAD DOS ---------------------------------------------------------------------

class JwcReader : public ::testing::Test {
protected:
    ReadOutcome read(const QByteArray& bytes) {
        const QString file = folder.file(QStringLiteral("t.jwc"));
        testing_support::WriteAll(file, bytes);
        platform::Canvas::Recorder rec(target.canvas);
        return ReadJwc(file, target);
    }
    static QByteArray WithHeader(QByteArray bytes, const QByteArray& header) {
        QByteArray h = header.leftJustified(200, '\0');
        bytes.replace(200, 200, h);
        return bytes;
    }
    testing_support::TempProgramFolder folder;
    TestTarget target;
};

TEST_F(JwcReader, HeaderCountsLayersAndRecords) {
    for (const char* name : {"basic.jwc", "variant.jwc"}) {
        const QByteArray bytes = testing_support::ReadAll(Fixture(name));
        ASSERT_EQ(read(bytes), ReadOutcome::Completed) << name;
        EXPECT_EQ(target.canvas.ScaleTop(), 210);
        EXPECT_EQ(target.canvas.ScaleWidth(), 297);
        EXPECT_EQ(target.canvas.ScaleHeight(), -210);
        const auto calls = target.drawn();
        ASSERT_EQ(calls.size(), 3u) << name;
        ExpectCall(calls[0], "Line", {0, 0, 297, 210});
        ExpectCall(calls[1], "Line", {0, 210, 297, 0});  // layer 7 is hidden
        ExpectCall(calls[2], "Circle", {148.5, 105, 50, 1});
    }
    EXPECT_EQ(target.counts, (std::vector<std::int32_t>{1, 2, 3, 1, 2, 3}));
}

TEST_F(JwcReader, CirclesEllipsesAndArcs) {
    ASSERT_EQ(read(testing_support::ReadAll(Fixture("circles.jwc"))), ReadOutcome::Completed);
    EXPECT_EQ(target.canvas.ScaleWidth(), 420);
    EXPECT_EQ(target.canvas.ScaleTop(), 297);
    const auto calls = target.drawn();
    ASSERT_EQ(calls.size(), 4u);
    ExpectCall(calls[0], "Circle", {210, 148.5, 60, 1 / 1.5});
    ExpectCall(calls[1], "Arc", {210, 148.5, 40, Rad(30), Rad(120), 1});
    ExpectCall(calls[2], "Arc", {210, 148.5, 30, Rad(46), Rad(90), 1});
    ExpectCall(calls[3], "Arc", {210, 148.5, 20, Rad(270), 0, 1});
}

TEST_F(JwcReader, DrawingWidthAndRefusedCounts) {
    const QByteArray wide = testing_support::ReadAll(Fixture("wide.jwc"));
    ASSERT_EQ(read(wide), ReadOutcome::Completed);
    EXPECT_EQ(target.canvas.ScaleWidth(), 42000);
    EXPECT_EQ(target.canvas.ScaleTop(), 29700);
    EXPECT_EQ(target.drawn().size(), 1u);
    // Field 31 = 0: the scale is refused, nothing drawn.
    EXPECT_EQ(read(WithHeader(wide, "1,0,,,,,,,,,,3,,,,,,,,,,,,,,,,,,,0")), ReadOutcome::Failed);
    EXPECT_TRUE(target.drawn().empty());
    // Field 1 = 40000 does not fit 16 bits.
    EXPECT_EQ(read(WithHeader(wide, "40000,0")), ReadOutcome::Failed);
    EXPECT_TRUE(target.drawn().empty());
    // Blanks and control bytes are left out of a field; 1.5 lines round to 2.
    QByteArray two = WithHeader(testing_support::ReadAll(Fixture("basic.jwc")), " 1.5 ,\t0");
    EXPECT_EQ(read(two), ReadOutcome::Completed);
    EXPECT_EQ(target.drawn().size(), 1u);  // the second record is on the hidden layer
    // A count larger than the file: the records inside are drawn, then a failure.
    EXPECT_EQ(read(WithHeader(testing_support::ReadAll(Fixture("basic.jwc")), "30,0")), ReadOutcome::Failed);
    EXPECT_EQ(target.drawn().size(), 3u);  // two lines; the circle read as a line
}

TEST_F(JwcReader, FlatnessOfMinusOneWholeIsAFailure) {
    QByteArray b = testing_support::ReadAll(Fixture("basic.jwc"));
    const int circle = 2389 + 3 * 22;
    qToLittleEndian<qint16>(-10000, b.data() + circle + 12);
    EXPECT_EQ(read(b), ReadOutcome::Failed);
    EXPECT_EQ(target.drawn().size(), 2u);
    qToLittleEndian<qint16>(20000, b.data() + circle + 12);
    EXPECT_EQ(read(b), ReadOutcome::Completed);
    ExpectCall(target.drawn()[2], "Circle", {148.5, 105, 50, 0.5});
}

TEST_F(JwcReader, StopsAfterTheNextRecord) {
    target.stopAfter = 1;
    EXPECT_EQ(read(testing_support::ReadAll(Fixture("basic.jwc"))), ReadOutcome::Cancelled);
    EXPECT_EQ(target.drawn().size(), 1u);
}

// ---- JW-CAD for Windows ---------------------------------------------------------------

class JwwReader : public JwcReader {
protected:
    ReadOutcome read(const QByteArray& bytes) {
        const QString file = folder.file(QStringLiteral("t.jww"));
        testing_support::WriteAll(file, bytes);
        platform::Canvas::Recorder rec(target.canvas);
        return ReadJww(file, target);
    }
};

TEST_F(JwwReader, LinesArcsAndHiddenLayers) {
    ASSERT_EQ(read(testing_support::ReadAll(Fixture("lines.jww"))), ReadOutcome::Completed);
    const platform::Canvas& c = target.canvas;
    EXPECT_EQ(c.ScaleLeft(), -594.5);
    EXPECT_EQ(c.ScaleTop(), 420.5);
    EXPECT_EQ(c.ScaleWidth(), 1189);
    EXPECT_EQ(c.PixelX(0), 500);
    const auto calls = target.drawn();
    ASSERT_EQ(calls.size(), 6u);
    ExpectCall(calls[0], "Line", {-594.5, 420.5, 594.5, -420.5});
    ExpectCall(calls[1], "Line", {0, 0, 100, 0});  // the record on the hidden layer is passed over
    ExpectCall(calls[2], "Circle", {0, 0, 100, 1});  // whole, tilt ignored
    ExpectCall(calls[3], "Arc", {0, 0, 200, Rad(330), Rad(60), 1 / 1.5});
    ExpectCall(calls[4], "Arc", {0, 0, 300, Rad(25), Rad(115), 0.5});
    ExpectCall(calls[5], "Arc", {0, 0, 50, 0, Rad(90), 1});  // clockwise, drawn from its end
    EXPECT_EQ(target.counts.back(), 6);
}

TEST_F(JwwReader, DegreesFromRadiansRoundHalfToEven) {
    QByteArray b = testing_support::ReadAll(Fixture("lines.jww"));
    const int third = b.indexOf("CDataEnko") + 9 + 2 * 77;
    struct Case {
        double start;
        int from, to;
    };
    for (const Case& k : {Case{10.5, 10, 100}, Case{11.5, 12, 102}, Case{-400, 320, 50}}) {
        qToLittleEndian<double>(k.start / 180 * P, b.data() + third + 39);
        qToLittleEndian<double>(0.0, b.data() + third + 55);  // no tilt
        ASSERT_EQ(read(b), ReadOutcome::Completed);
        const auto calls = target.drawn();
        ASSERT_EQ(calls.size(), 6u);
        ExpectCall(calls[4], "Arc", {0, 0, 300, Rad(k.from), Rad(k.to), 0.5});
    }
}

TEST_F(JwwReader, MemoShiftsPaperAndLayersNotTheScan) {
    QByteArray b = testing_support::ReadAll(Fixture("memo.jww"));
    ASSERT_EQ(read(b), ReadOutcome::Completed);
    EXPECT_EQ(target.canvas.ScaleWidth(), 297);
    EXPECT_EQ(target.canvas.ScaleTop(), 105);
    ASSERT_EQ(target.drawn().size(), 1u);
    for (qint16 code : {qint16(5), qint16(-1)}) {
        qToLittleEndian<qint16>(code, b.data() + 13 + 5);
        ASSERT_EQ(read(b), ReadOutcome::Completed);
        EXPECT_EQ(target.canvas.ScaleWidth(), 297);
        EXPECT_EQ(target.canvas.ScaleHeight(), -210);
    }
    // The layer's state byte, moved by the memo, hides the line.
    b[49 + 5] = 0;
    ASSERT_EQ(read(b), ReadOutcome::Completed);
    EXPECT_TRUE(target.drawn().empty());
    EXPECT_TRUE(target.counts.size() == 3u);
}

TEST_F(JwwReader, ShortAndForeignFiles) {
    EXPECT_EQ(read(QByteArray(40, '\0')), ReadOutcome::Failed);
    EXPECT_TRUE(target.drawn().empty());
    EXPECT_EQ(read(QByteArray()), ReadOutcome::Failed);
    // A layer index outside 0 .. 255 is a failure.
    QByteArray b = testing_support::ReadAll(Fixture("memo.jww"));
    const int at = b.indexOf("CDataSen") + 8;
    qToLittleEndian<qint16>(16, b.data() + at + 11);
    EXPECT_EQ(read(b), ReadOutcome::Failed);
}

TEST_F(JwwReader, StopsAfterTheNextRecord) {
    target.stopAfter = 1;
    EXPECT_EQ(read(testing_support::ReadAll(Fixture("lines.jww"))), ReadOutcome::Cancelled);
    EXPECT_EQ(target.drawn().size(), 1u);
}

// ---- Damaged files --------------------------------------------------------------------

// Every fixture cut at every length and with every byte changed: each read
// ends (completed or failed) and draws only on its surface.
TEST(ImportDamagedFiles, TruncatedAndFlippedFixtures) {
    testing_support::TempProgramFolder folder;
    struct Kind {
        const char* fixture;
        ReadOutcome (*reader)(const QString&, ImportTarget&);
    };
    for (const Kind& k : {Kind{"basic.jwc", ReadJwc}, Kind{"circles.jwc", ReadJwc}, Kind{"variant.jwc", ReadJwc},
                          Kind{"lines.jww", ReadJww}, Kind{"memo.jww", ReadJww}, Kind{"frame.dxf", ReadDxf}}) {
        const QByteArray whole = testing_support::ReadAll(Fixture(k.fixture));
        ASSERT_FALSE(whole.isEmpty()) << k.fixture;
        const QString file = folder.file(QStringLiteral("damaged"));
        auto check = [&](const QByteArray& bytes, const char* what, int at) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            TestTarget target(64, 45);
            const ReadOutcome r = k.reader(file, target);
            EXPECT_NE(r, ReadOutcome::Cancelled) << k.fixture << " " << what << " " << at;
            EXPECT_LE(target.counts.size(), 10u) << k.fixture << " " << what << " " << at;
        };
        // Every byte of the records and the start of the file; a sample of the
        // zero-filled middle of the header.
        auto wanted = [&](int i) { return i < 64 || i >= whole.size() - 420 || i % 41 == 0; };
        for (int n = 0; n < whole.size(); ++n)
            if (wanted(n)) check(whole.left(n), "cut", n);
        for (int i = 0; i < whole.size(); ++i)
            for (char v : {'\xff', '\0'}) {
                if (!wanted(i)) continue;
                QByteArray b = whole;
                if (b[i] == v) continue;
                b[i] = v;
                check(b, "flip", i);
            }
    }
}

// Hand-made damage: lying counts, values out of range, huge figures.
TEST(ImportDamagedFiles, LyingValues) {
    testing_support::TempProgramFolder folder;
    const QString file = folder.file(QStringLiteral("lying"));
    auto run = [&](ReadOutcome (*reader)(const QString&, ImportTarget&), const QByteArray& bytes) {
        testing_support::WriteAll(file, bytes);
        TestTarget target(200, 141);
        return reader(file, target);
    };
    const QByteArray dxfHead = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    EXPECT_EQ(run(ReadDxf, dxfHead + "0\r\nCIRCLE\r\n40\r\n1e30\r\n0\r\nENDSEC\r\n"), ReadOutcome::Completed);
    EXPECT_EQ(run(ReadDxf, dxfHead + "0\r\nARC\r\n40\r\n1\r\n50\r\n1e30\r\n0\r\nENDSEC\r\n"), ReadOutcome::Failed);
    // Nothing drawable before the fault, or nothing at all: nothing to draw.
    EXPECT_EQ(run(ReadDxf, dxfHead + "0\r\nLINE\r\n10\r\n1e999\r\n0\r\nENDSEC\r\n"), ReadOutcome::Nothing);
    EXPECT_EQ(run(ReadDxf, dxfHead + "0\r\nLINE\r\n10\r\n"), ReadOutcome::Nothing);
    EXPECT_EQ(run(ReadDxf, "0\r\nSECTION\r\n"), ReadOutcome::Nothing);
    EXPECT_EQ(run(ReadDxf, QByteArray(3000, '\r')), ReadOutcome::Nothing);
    // JW-CAD DOS: a count in exponent form beyond 16 bits; a NaN coordinate.
    QByteArray jwc = testing_support::ReadAll(Fixture("basic.jwc"));
    QByteArray h = QByteArray("1e30,1").leftJustified(200, '\0');
    EXPECT_EQ(run(ReadJwc, QByteArray(jwc).replace(200, 200, h)), ReadOutcome::Failed);
    QByteArray nan = jwc;
    qToLittleEndian<quint32>(0x7fc00000u, nan.data() + 2389);
    EXPECT_EQ(run(ReadJwc, nan), ReadOutcome::Failed);
    // A huge circle costs no more than the surface.
    QByteArray huge = jwc;
    qToLittleEndian<float>(3e38f, huge.data() + 2389 + 66 + 8);
    EXPECT_EQ(run(ReadJwc, huge), ReadOutcome::Completed);
    // JW-CAD for Windows: a chain of many records on a hidden layer stops at
    // 32767 records; an infinite radius is a failure.
    QByteArray jww = testing_support::ReadAll(Fixture("memo.jww"));
    jww[49 + 5] = 0;
    QByteArray chain = jww + QByteArray(49 * 40000, '\0');
    EXPECT_EQ(run(ReadJww, chain), ReadOutcome::Failed);
    QByteArray arcs = testing_support::ReadAll(Fixture("lines.jww"));
    const int at = arcs.indexOf("CDataEnko") + 9;
    qToLittleEndian<double>(HUGE_VAL, arcs.data() + at + 31);
    EXPECT_EQ(run(ReadJww, arcs), ReadOutcome::Failed);
    qToLittleEndian<double>(1e30, arcs.data() + at + 31);
    EXPECT_EQ(run(ReadJww, arcs), ReadOutcome::Completed);
}

}  // namespace
}  // namespace paint
