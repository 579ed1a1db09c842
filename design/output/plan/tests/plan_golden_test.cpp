// A floor plan on paper, end to end: a one-floor house with every element
// kind the plot draws, the pre-passed copy of its plan, the plot in "標準" at
// 1/50 on A3 against the reviewed golden file, hp2xx's rendering of it
// against the plan display of the same floor, and the GP-GL run of the same
// sheet decoded by the Python parser.
#include "base/testing/test_support.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/output/tests/hp2xx_image.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/plan_draw/plan_draw.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace design::plan {
namespace {

using design::testing::Dark;
using design::testing::DarkBounds;
using design::testing::Hp2xxImage;

using testing_support::ReadAll;
using testing_support::TempProgramFolder;

// The house: PlanCoord (a module is 960), fields 1..8.
const std::vector<std::array<int, 8>>& House() {
    static const std::vector<std::array<int, 8>> h = {
        {960, 480, 6720, 480, 1, 0, 0, 0},        // walls
        {960, 3360, 6720, 3360, 1, 0, 0, 0},
        {960, 480, 960, 3360, 1, 0, 0, 0},
        {6720, 480, 6720, 3360, 1, 0, 0, 0},
        {3840, 480, 3840, 3360, 1, 0, 0, 0},      // the 和室's wall
        {1440, 480, 3360, 480, 2, 2005, 1, 1},    // sliding door with a shutter box
        {3840, 960, 3840, 1920, 4, 0, 0, 0},      // hinged door
        {4320, 3360, 6240, 3360, 4, 20000, 0, 0}, // double door
        {960, 1440, 960, 2400, 11, 1000, 0, 0},   // folding door
        {1440, 3360, 2880, 3360, 5, 0, 0, 0},     // single sliding door
        {6720, 960, 6720, 1920, 6, 0, 0, 0},      // window
        {4320, 480, 5280, 480, 7, 0, 0, 0},       // shutter
        {3840, 2400, 3840, 3120, 8, 0, 0, 0},     // hanging wall
        {960, 480, 0, 10000, 3, 0, 0, 0},         // columns
        {6720, 3360, 0, 0, 3, 0, 0, 0},
        {3840, 480, 0, 0, 9, 0, 0, 0},
        {3840, 3360, 0, 0, 10, 0, 0, 0},
        {5040, 1440, 0, 0, 12, 300, 300, 0},
        {5760, 1440, 0, 0, 13, 300, 300, 0},
        {4800, 2400, 0, 0, 14, 300, 200, 0},
        {5760, 2640, 0, 0, 15, 300, 0, 0},
        {7200, 960, 7200, 1920, 18, 0, 0, 0},     // bay-window wall
    };
    return h;
}

// Every test starts from the same house in the global design tables. SetUp fills them, run plots
// them to a file in tmp, and TearDown restores the globals, which would otherwise leak into other
// tests in the same program.
class PlanOnPaper : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        SheetLayoutTable.clear();
        ProjectSettings(7) = 1;
        // This 105 and the module of 1820 below set the wall thickness. The golden test repeats
        // both as literals when it draws the display, so they have to change together.
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 1;
        ModuleSize = 1820;
        PlanType = 1;
        const auto& h = House();
        // The tables count fields, floors and elements from 1, while the house array counts from
        // 0, hence the + 1 on both indexes.
        for (size_t i = 0; i < h.size(); ++i)
            for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, int(i) + 1) = int16_t(h[i][k]);
        // Holds the number of the first free element, not the count: the 22 elements give 23, and
        // readers loop while e is below it.
        PlanElementNext(1, 1) = int16_t(h.size() + 1);
        // The two rooms meet at x = 3840. Field 5 is 2 for the left one, a 和室, and 1 for the right
        // one, so the wall between them has its deeper finish line on the left only.
        const int16_t rooms[2][8] = {{960, 480, 3840, 3360, 2, 0, 0, 1}, {3840, 480, 6720, 3360, 1, 0, 0, 2}};
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, r + 1) = rooms[r][k];
        RoomNext(1) = 3;
        // Comes after the elements and rooms are in place, because the plot reads the prepared
        // copy of the plan, not the tables filled above.
        StdWallPrep();
        // Entry 0 is a filler so that the index equals the field number; the loop copies 1 to 12.
        const int16_t row[13] = {0, 200, 150, 1, 0, 0, 1, 1, 1, 0, 7680, 0, 3840};
        for (int f = 1; f <= 12; ++f) SheetLayoutTable(1, f) = row[f];
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        // The tests run with wall styles 1 and 3, so the style is put back to 2 here.
        PlanType = 2;
        ResetDesignModel();
    }
    // The sheet: the border of the plot area, then the floor plans.
    QByteArray run(const shared::plot::PlotSettings& s, const QString& name = QStringLiteral("PLOTOUT.GL")) {
        PlotCommandSet = s;
        shared::plot::PlotFile f(s);
        f.Open(tmp.file(name));
        f.Header();
        // The border runs once round the whole plot area and ends where it began. The golden test
        // finds its outermost dark pixels and takes them as the edges of the area, so its pixel
        // scale depends on these four lines.
        const auto a = shared::plot::PlotAreaOf(s.paper);
        f.GlPenMove(0, a.height);
        f.GlPenLine(0, a.height, a.width, a.height);
        f.GlPenLine(a.width, a.height, a.width, 0);
        f.GlPenLine(a.width, 0, 0, 0);
        f.GlPenLine(0, 0, 0, a.height);
        PlotStdBody(f);
        f.GlPlotEnd();
        f.Close();
        return ReadAll(tmp.file(name));
    }
    TempProgramFolder tmp;
};

// Any colour but pure white counts as ink, with alpha masked off. Points outside the image count
// as blank, so Near may probe past the edge.
bool Inked(const QImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && (img.pixel(x, y) & 0xffffff) != 0xffffff;
}
// Searches a square, not a disc: r = 2 tries up to 25 pixels and r = 4 up to 81, stopping at the
// first hit.
template <class F>
bool Near(int x, int y, int r, F ink) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (ink(x + dx, y + dy)) return true;
    return false;
}

TEST_F(PlanOnPaper, GoldenFileHp2xxAndPlanDisplayAgree) {
    const QByteArray hp = run({3, 2, 2, 1});
    const QString golden = testing_support::SourceFile(QStringLiteral("design/output/plan/tests/fixtures/plan_a3.gl"));
    // With the variable set the golden file is rewritten first, so the comparison below then
    // passes on whatever was just plotted. The new file has to be looked at by eye.
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, hp);
    EXPECT_EQ(hp, ReadAll(golden));

    // A missing hp2xx fails the test instead of skipping it, and FAIL leaves the test at once.
    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    const QString gl = tmp.file(QStringLiteral("PLOTOUT.GL")), png = tmp.file(QStringLiteral("sheet.png"));
    const QImage img = Hp2xxImage(gl, png);
    ASSERT_FALSE(img.isNull());
    int left, right, top, bottom;
    DarkBounds(img, left, right, top, bottom);
    const auto area = shared::plot::PlotAreaOf(3);
    const double sx = double(right - left) / area.width, sy = double(bottom - top) / area.height;

    // The plan display of the floor on a canvas of that size, in canvas units.
    const PlanXform xf = StdPlanXform(1, 3, 1820);
    platform::Canvas c(img.width(), img.height());
    // Gives the canvas the same pixel grid as the hp2xx image, by solving the toPx mapping below
    // for pixel 0 and for the full width and height. Paper y grows upwards and image rows
    // downwards, so y is measured back from bottom.
    c.Scale((-left / sx - xf.xoff) / xf.k, (xf.yoff - bottom / sy) / xf.k,
            ((img.width() - left) / sx - xf.xoff) / xf.k, (xf.yoff - (bottom - img.height()) / sy) / xf.k);
    c.Cls();
    const double a = shared::HalfWallThickness(1820, 105);
    shared::PlanDrawProfile profile;
    profile.fillAxisWalls = true;
    // The display draws a wall between the openings that sit in it.
    std::vector<shared::PlanSeg> openings;
    for (const auto& e : House())
        if (shared::IsOpeningKind(e[4])) openings.push_back({int16_t(e[0]), int16_t(e[1]), int16_t(e[2]), int16_t(e[3])});
    // The segments are in PlanCoord and a is in canvas units, ten times coarser, hence 10 * a.
    const auto pieces = [&](const std::array<int, 8>& e) {
        return shared::WallPieces({int16_t(e[0]), int16_t(e[1]), int16_t(e[2]), int16_t(e[3])}, openings, 10 * a);
    };
    for (const auto& e : House()) {
        std::array<int16_t, 10> f{};
        for (int k = 0; k < 8; ++k) f[k + 1] = int16_t(e[k]);
        shared::ElemPoints pts;
        // Everything but a wall is drawn whole. A wall is drawn once per piece, with only its end
        // points replaced in f.
        if (e[4] != 1) {
            shared::PlanElementDraw(c, f, a, 1820, profile, pts);
            continue;
        }
        for (const shared::PlanSeg& p : pieces(e)) {
            f[1] = p.x1, f[2] = p.y1, f[3] = p.x2, f[4] = p.y2;
            shared::PlanElementDraw(c, f, a, 1820, profile, pts);
        }
    }
    const QImage& drawn = c.image();
    const auto toPx = [&](double cx, double cy) {
        return std::pair{int(std::lround(left + (xf.xoff + cx * xf.k) * sx)),
                         int(std::lround(bottom - (xf.yoff - cy * xf.k) * sy))};
    };
    const auto [bx0, by0] = toPx(0, 0);
    // The window of 780 by 400 canvas units holds the whole plan, whose largest coordinates are
    // 7200 / 10 = 720 and 3360 / 10 = 336.
    const auto [bx1, by1] = toPx(780, 400);
    // The openings are drawn by the display in its own manner (leaves, swings,
    // tracks and shutter boxes elsewhere): the comparison leaves their reach out.
    std::vector<std::array<double, 4>> masks;  // canvas units
    for (const auto& e : House()) {
        const int kind = e[4];
        if (kind != 2 && kind != 4 && kind != 5 && kind != 6 && kind != 7 && kind != 8 && kind != 11) continue;
        const double x1 = std::min(e[0], e[2]) / 10.0, x2 = std::max(e[0], e[2]) / 10.0;
        const double y1 = std::min(e[1], e[3]) / 10.0, y2 = std::max(e[1], e[3]) / 10.0;
        const double len = std::max(x2 - x1, y2 - y1);
        // The reach across the wall covers the swing: 96 + 6 = 102 for the hinged door, 192 / 2 +
        // 6 = 102 for the double door with its two half-width leaves, and 96 / 4 + 10 = 34 for the
        // folding door.
        const double reach = kind == 4 ? (e[5] >= 20000 ? len / 2 : len) + 6 : kind == 11 ? len / 4 + 10 : 12;
        // The 50 units along the wall take in the shutter box, whose bar runs 44 past the door's
        // end. An opening must lie parallel to an axis, as all in the house do, since the other
        // branch treats it as vertical.
        if (y1 == y2) masks.push_back({x1 - 50, y1 - reach, x2 + 50, y1 + reach});
        else masks.push_back({x1 - reach, y1 - 50, x1 + reach, y2 + 50});
    }
    const auto masked = [&](int px, int py) {
        const double cx = ((px - left) / sx - xf.xoff) / xf.k, cy = (xf.yoff - (bottom - py) / sy) / xf.k;
        for (const auto& m : masks)
            if (cx >= m[0] && cx <= m[2] && cy >= m[1] && cy <= m[3]) return true;
        return false;
    };
    int plotted = 0, missing = 0;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            // The check runs one way, from plotted ink to drawn ink; the wall samples further down
            // cover the other direction.
            if (!Dark(img, x, y) || masked(x, y)) continue;
            ++plotted;
            if (!Near(x, y, 2, [&](int u, int v) { return Inked(drawn, u, v); })) ++missing;
        }
    // Guards against an empty plot or masks that hide everything, either of which would leave
    // missing at 0.
    EXPECT_GT(plotted, 2000);
    EXPECT_EQ(missing, 0) << missing << " of " << plotted;
    // Every wall piece of the display is met by plotted ink along its length.
    for (const auto& e : House()) {
        if (e[4] != 1) continue;
        // Nine samples at tenths of the piece, leaving out its ends. They lie on the wall's axis
        // while its long lines run to either side, so the search radius is 4 pixels here, not 2.
        for (const shared::PlanSeg& p : pieces(e))
            for (int i = 1; i < 10; ++i) {
                const double cx = (p.x1 + (p.x2 - p.x1) * i / 10.0) / 10, cy = (p.y1 + (p.y2 - p.y1) * i / 10.0) / 10;
                const auto [px, py] = toPx(cx, cy);
                EXPECT_TRUE(Near(px, py, 4, [&](int u, int v) { return Dark(img, u, v); })) << cx << "," << cy;
            }
    }
}

TEST_F(PlanOnPaper, GpglRunIsTheHpglRunTimesTheStep) {
    // Style 1 draws walls as lines and style 3 as fills, so both ways go through the decoder.
    for (int16_t style : {1, 3}) {
        PlanType = style;
        run({3, 2, 2, 1}, QStringLiteral("hp.gl"));
        // The last setting, 4, is the step between the two runs and must equal the "4" handed to
        // the script below.
        const QByteArray gpBytes = run({3, 1, 2, 4}, QStringLiteral("gp.gl"));
        EXPECT_TRUE(gpBytes.contains(style == 3 ? "%23,1," : "W "));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {testing_support::SourceFile(QStringLiteral("design/output/tests/gpgl_decode.py")),
                 tmp.file(QStringLiteral("hp.gl")), tmp.file(QStringLiteral("gp.gl")), "4", "plan"});
        // Also false when python3 could not be started, so a missing interpreter fails here.
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.startsWith(QStringLiteral("OK"))) << out.toStdString();
    }
}

}  // namespace
}  // namespace design::plan
