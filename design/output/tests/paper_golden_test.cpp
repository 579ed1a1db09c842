// An elevation on paper, end to end: the face drawing file written by the
// project saver, the plot run with the real renderers, the reviewed plot file,
// hp2xx's rendering of it against the same face drawn on a canvas, and the
// GP-GL run of the same sheet decoded by a small Python parser.
#include "base/numbers.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/output/face_plot.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/tests/hp2xx_image.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/state.h"
#include "platform/canvas.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace design {
namespace {

using design::testing::Dark;
using design::testing::DarkBounds;
using design::testing::Hp2xxImage;
using design::testing::CompareInk;
using design::testing::InkMatch;
using design::testing::InkNear;

using testing_support::ReadAll;
using testing_support::TempProgramFolder;

struct Elem {
    int w1, w2, w3, w4, w5;
};

int16_t Code(const char* ch) { return base::SjisCode(QString::fromUtf8(ch)); }

// The face, in tenths of a canvas unit.
std::vector<Elem> Elevation() {
    return {
        {0, 3500, 6000, 3500, 1},              // ground line
        {0, 0, 0, 3500, 1},                    // left edge
        {500, 1000, 2500, 3000, 6},            // a window (rectangle)
        {3000, 1500, 4500, 2300, 7},           // tiles: h 80, 20 courses
        {4000, 700, 400, 0, 1004},             // a full circle
        {5200, 700, 400, 0, 1005 + 1571},      // a quarter arc
        {600, 600, 0, Code("立"), 11},         // text "立面"
        {600, 600, 1, Code("面"), 11},
        {3000, 3300, 3, 182, 12},              // dimension 1823
    };
}

class ElevationOnPaper : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        FolderList(1) = tmp.dataPath();
        ProjectCode = QStringLiteral("ABC");
        TextCellSize = 15;
        ShapeFaceTable(4, 1500);
        ShapeFaceNext(4);
        const auto elems = Elevation();
        for (size_t i = 0; i < elems.size(); ++i) {
            const Elem& e = elems[i];
            const int16_t v[5] = {int16_t(e.w1), int16_t(e.w2), int16_t(e.w3), int16_t(e.w4), int16_t(e.w5)};
            for (int j = 0; j < 5; ++j) FaceDrawingTable(1, j + 1, int(i) + 1) = v[j];
        }
        FaceNext(1) = int16_t(elems.size() + 1);
        DrawingExtents ext{};
        MenExtent(4, ext);
        std::array<int16_t, 11> ends{};
        MenWrite(tmp.dataPath() + "ABC.M3", 4, ext, ends);
        extent = ext[1];
        ResetDesignModel();
        FolderList(1) = tmp.dataPath();
        SheetLayoutTable.clear();
        const int16_t row[13] = {0, 150, 100, 1, 0, 0, 1, 2, 1, extent.minX, extent.maxX, extent.minY, extent.maxY};
        for (int f = 1; f <= 12; ++f) SheetLayoutTable(6, f) = row[f];
        // A plan slot, whose test renderer draws the border of the plot area.
        SheetLayoutTable(1, 6) = 1;
        SheetLayoutTable(1, 8) = 1;
        PlotFamilyHooks& h = PlotFamilies();
        h = {};
        h.plans = [](shared::plot::PlotFile& f) {
            const auto a = shared::plot::PlotAreaOf(PlotCommandSet.paper);
            f.GlPenMove(0, a.height);
            f.GlPenLine(0, a.height, a.width, a.height);
            f.GlPenLine(a.width, a.height, a.width, 0);
            f.GlPenLine(a.width, 0, 0, 0);
            f.GlPenLine(0, 0, 0, a.height);
        };
        h.faceRead = [](const QString& path) { FaceFileRead(path); };
        h.face = [](shared::plot::PlotFile& f, int slot, int face) { FaceSlotPlot(f, face, slot); };
    }
    void TearDown() override {
        PlotFamilies() = {};
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        ResetDesignModel();
    }
    QByteArray run(const shared::plot::PlotSettings& s) {
        PlotCommandSet = s;
        EXPECT_TRUE(PlotRunBody());
        return ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL")));
    }

    TempProgramFolder tmp;
    DrawingExtent extent;
};

// Plot units of a face point (tenths of a canvas unit), by the sheet's
// geometry: A3 margins (10, 5), 1/100 with the module 1820.
struct Sheet {
    double k = 1820.0 / 2000 * 4.16667 / 2 * 2 / 2;
    double X0 = (150 - 140) * 10, Y0 = (355 - 5 - 100) * 10;
    double ox = 0, oy = 0;
    double x(double v) const { return X0 + (v - ox) / 10 * k; }
    double y(double v) const { return Y0 - (v - oy) / 10 * k; }
};

TEST_F(ElevationOnPaper, GoldenFileHp2xxAndCanvasAgree) {
    const QByteArray hp = run({3, 2, 2, 1});
    const QString golden = testing_support::SourceFile(QStringLiteral("design/output/tests/fixtures/elevation_a3.gl"));
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, hp);
    EXPECT_EQ(hp, ReadAll(golden));

    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    const QString gl = tmp.file(QStringLiteral("PLOTOUT.GL")), png = tmp.file(QStringLiteral("sheet.png"));
    const QImage img = Hp2xxImage(gl, png);
    ASSERT_FALSE(img.isNull());
    // The border of the plot area gives the scale of the rendering.
    int left, right, top, bottom;
    DarkBounds(img, left, right, top, bottom);
    const auto area = shared::plot::PlotAreaOf(3);
    const double sx = double(right - left) / area.width, sy = double(bottom - top) / area.height;

    // The same face on a canvas of that size, in plot units, y up.
    platform::Canvas c(img.width(), img.height());
    c.Scale(-left / sx, bottom / sy, (img.width() - left) / sx, (bottom - img.height()) / sy);
    c.Cls();
    Sheet s;
    s.ox = extent.minX;
    s.oy = extent.minY;
    const platform::Color ink = platform::QBColor(0);
    c.Box(0, area.height, area.width, 0, ink);
    c.Line(s.x(0), s.y(3500), s.x(6000), s.y(3500), ink);
    c.Line(s.x(0), s.y(0), s.x(0), s.y(3500), ink);
    c.Box(s.x(500), s.y(1000), s.x(2500), s.y(3000), ink);
    // Tiles: 20 courses of 4 units, joints every 8 units, staggered by 4.
    for (int i = 1; i < 20; ++i) c.Line(s.x(3000), s.y(1500 + 40 * i), s.x(4500), s.y(1500 + 40 * i), ink);
    for (int i = 0; i < 20; ++i)
        for (int jx = 3000 + (i % 2 ? 40 : 80); jx < 4500; jx += 80)
            c.Line(s.x(jx), s.y(1500 + 40 * i), s.x(jx), s.y(1500 + 40 * (i + 1)), ink);
    c.Circle(s.x(4000), s.y(700), 40 * s.k, ink);
    c.Arc(s.x(5200), s.y(700), 40 * s.k, ink, 0, M_PI / 2);
    const QImage& drawn = c.image();

    // Texts are traced or in the plotter's font: left out of the comparison.
    const auto masked = [&](int px, int py) {
        const double x = (px - left) / sx, y = (bottom - py) / sy;
        const bool text = x > s.x(550) && x < s.x(1000) + 40 && y > s.y(600) - 20 && y < s.y(600) + 60;
        const bool dim = x > s.x(3000) - 90 && x < s.x(3000) + 90 && y > s.y(3300) - 20 && y < s.y(3300) + 50;
        return text || dim;
    };
    const InkMatch match = CompareInk(img, drawn, masked);
    EXPECT_GT(match.plotted, 2000);
    EXPECT_EQ(match.missing, 0);
    EXPECT_EQ(match.extra, 0);
    // The traced characters were plotted inside their mask.
    int inText = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) inText += masked(x, y) && Dark(img, x, y);
    EXPECT_GT(inText, 50);
}

TEST_F(ElevationOnPaper, GpglRunIsTheHpglRunTimesTheStep) {
    run({3, 2, 2, 1});
    const QString hp = tmp.file(QStringLiteral("hp.gl")), gp = tmp.file(QStringLiteral("gp.gl"));
    QFile::rename(tmp.file(QStringLiteral("PLOTOUT.GL")), hp);
    const QByteArray gpBytes = run({3, 1, 2, 4});
    EXPECT_TRUE(gpBytes.startsWith("J1\x03\r\n"));
    QFile::rename(tmp.file(QStringLiteral("PLOTOUT.GL")), gp);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {testing_support::SourceFile(QStringLiteral("design/output/tests/gpgl_decode.py")), hp, gp, "4"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("OK"))) << out.toStdString();
}

TEST_F(ElevationOnPaper, LeavingAtAnOverflowEndsTheRunWithOneReport) {
    // At the right edge of A1 at 1/50, GP-GL with the step 4 runs past 16 bits.
    SheetLayoutTable(6, 1) = 550;
    SheetLayoutTable(6, 7) = 1;
    int reports = 0;
    base::SetReporter([&](int n) {
        EXPECT_EQ(n, 6);
        ++reports;
        return base::TrapAnswer::Leave;
    });
    PlotCommandSet = {1, 1, 2, 4};
    EXPECT_FALSE(PlotRunBody());
    base::SetReporter({});
    EXPECT_EQ(reports, 1);
    // The next run closes the file left open and writes it whole.
    SheetLayoutTable(6, 1) = 150;
    SheetLayoutTable(6, 7) = 2;
    const QByteArray gp = run({3, 1, 2, 4});
    EXPECT_TRUE(gp.endsWith("H\r\n"));
}

}  // namespace
}  // namespace design
