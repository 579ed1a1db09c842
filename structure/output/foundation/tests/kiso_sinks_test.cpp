// The two sinks of the footing kernel: the foundation step of the DXF/SXF
// conversion (work records) and the foundation plot body's hooks on paper.
#include "base/testing/test_support.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/foundation/kiso_sinks.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

using namespace structure;
using shared::dxf::WorkRecord;

namespace {

constexpr int A3W = 19500, A3H = 13600;

class KisoDxf : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLayoutTable.clear();
        SheetLayoutTable(1, 1) = 140;  // the drawing origin at sheet (0, 0) on A3
        SheetLayoutTable(1, 2) = 350;
        SheetLayoutTable(1, 3) = 1;
        SheetLayoutTable(1, 6) = 1;
        SheetLayoutTable(1, 7) = 2;
    }
    void TearDown() override { SheetLayoutTable.clear(); }
    std::vector<WorkRecord> Run(const std::vector<std::array<int16_t, 5>>& els, int scale = 2) {
        SheetLayoutTable(1, 7) = int16_t(scale);
        ctx = std::make_unique<KzDxfContext>(3, 2000, 1, QString(), QStringLiteral("T"));
        int i = 1;
        for (const auto& e : els) ctx->foundation.put(0, i++) = {0, e[0], e[1], e[2], e[3], e[4], 0, 0};
        ctx->foundation.next[0] = int16_t(i);
        StructFileRequest = 0;
        KzDxfKiso(*ctx);
        return shared::dxf::ReadWork(ctx->work.bytes(), false);
    }
    // Drawing units (tenths of a canvas unit) of a record value.
    double Ux(double v) const { return std::round((v + A3W) / 10 / ctx->rowStep * 10 * 1000) / 1000; }
    double Uy(double v) const { return std::round(-(v + A3H) / 10 / ctx->rowStep * 10 * 1000) / 1000; }
    std::unique_ptr<KzDxfContext> ctx;
};

}  // namespace

TEST_F(KisoDxf, EmptyDrawingWritesNothingAndReleasesTheTable) {
    EXPECT_TRUE(Run({}).empty());
    EXPECT_EQ(StructFileRequest, 8);
    EXPECT_EQ(ctx->foundation.next[0], 1);
}

TEST_F(KisoDxf, StraightFootingGivesEightLineRecords) {
    const auto r = Run({{{0, 0, 1000, 0, 1}}});
    ASSERT_EQ(r.size(), 8u);
    const double want[8][4] = {{-30, -30, -30, 30},   {1030, -30, 1030, 30},   {-30, -30, 1030, -30},
                               {-30, 30, 1030, 30},   {-100, -100, -100, 100}, {1100, -100, 1100, 100},
                               {-100, -100, 1100, -100}, {-100, 100, 1100, 100}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r[i].kind, 1);
        EXPECT_EQ(Ux(r[i].v[0]), want[i][0]) << i;
        EXPECT_EQ(Uy(r[i].v[1]), want[i][1]) << i;
        EXPECT_EQ(Ux(r[i].v[2]), want[i][2]) << i;
        EXPECT_EQ(Uy(r[i].v[3]), want[i][3]) << i;
    }
}

TEST_F(KisoDxf, SmallElementsTextsAndLineKinds) {
    // Independent footing squares of 4 and 10 canvas units.
    auto r = Run({{{500, 500, 500, 500, 3}}});
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(Ux(r[0].v[0]), 480);
    EXPECT_EQ(Ux(r[0].v[2]), 520);
    EXPECT_EQ(Ux(r[4].v[0]), 450);
    // Post stone: a plus 6 wide and high.
    r = Run({{{500, 500, 500, 500, 4}}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Ux(r[0].v[2]) - Ux(r[0].v[0]), 60);
    // Anchor bolt: an arc record of radius 20 S from 0 to 360.
    r = Run({{{500, 500, 500, 500, 5}}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, 5);
    EXPECT_NEAR(r[0].v[2], 20 * ctx->rowStep, 1e-9);
    EXPECT_EQ(r[0].v[3], 0);
    EXPECT_EQ(r[0].v[4], 360);
    // A vent of equal points: 4 x 8 rectangle and its diagonals, six records.
    r = Run({{{500, 500, 500, 500, 6}}});
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(Ux(r[0].v[2]) - Ux(r[0].v[0]), 40);
    EXPECT_EQ(Uy(r[1].v[3]) - Uy(r[1].v[1]), 80);
    // A vent along a vertical footing: 4 wide, its length + 8 high.
    r = Run({{{500, 500, 500, 700, 7}}});
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(Uy(r[1].v[3]) - Uy(r[1].v[1]), 280);
    // An oblique vent: six lines, not lengthened.
    r = Run({{{0, 0, 300, 300, 6}}});
    ASSERT_EQ(r.size(), 6u);
    // Lines: kind 10 dotted, the next solid again; equal points nothing.
    r = Run({{{0, 0, 100, 0, 10}}, {{0, 0, 100, 0, 9}}, {{5, 5, 5, 5, 9}}, {{0, 0, 0, 100, 11}}});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, 2);
    EXPECT_EQ(r[1].kind, 1);
    EXPECT_EQ(r[2].kind, 3);
    // A vertical figure " 910", 21 tenths down at 1/100, 14 at 1/200.
    for (const auto& [scale, half] : {std::pair{2, 21}, std::pair{4, 14}}) {
        r = Run({{{1000, 1000, 10, 91, 12}}}, scale);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].kind, 6);
        EXPECT_EQ(r[0].text.trimmed(), QStringLiteral("910"));
        EXPECT_EQ(r[0].v[2], 90);
        EXPECT_NEAR(r[0].v[3], 275 / (scale == 4 ? 1.5 : 1.0), 1e-9);
        const double py = ctx->Y(100);
        EXPECT_NEAR(r[0].v[1], 10 * (py - half) - A3H, 1e-6) << scale;
        EXPECT_TRUE(ctx->work.text().contains(QStringLiteral("\" 910\"")) || ctx->work.text().contains(QStringLiteral(", 910")));
    }
    // A character at place 2: 33 canvas units right, 1 up the element's y.
    r = Run({{{1000, 1000, 2, 0x41, 13}}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, 7);
    EXPECT_NEAR(r[0].v[0], 10 * ctx->X(133) - A3W, 1e-6);
    EXPECT_NEAR(r[0].v[1], 10 * ctx->Y(99) - A3H, 1e-6);
    EXPECT_EQ(r[0].text, QStringLiteral("A"));
}

TEST_F(KisoDxf, UprightPlacementIsWrittenAsFlat) {
    const std::vector<std::array<int16_t, 5>> els = {
        {0, 0, 1000, 0, 1}, {1000, 0, 1000, 800, 2}, {500, 500, 500, 500, 5}, {300, 300, 10, 91, 12}};
    Run(els);
    const QString flat = ctx->work.text();
    SheetLayoutTable(1, 3) = 2;
    Run(els);
    EXPECT_EQ(ctx->work.text(), flat);
    EXPECT_FALSE(flat.isEmpty());
}

TEST_F(KisoDxf, FiguresAndCharacterPlacesPast16Bits) {
    // 9999 x 10 + 9: the figure holds in 32 bits; a character at place 3000
    // lies 48 001 canvas units right.
    auto r = Run({{{0, 0, 9, 9999, 12}}, {{0, 0, 3000, 0x41, 13}}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text.trimmed(), QStringLiteral("99999"));
    EXPECT_NEAR(r[1].v[0], 10 * ctx->X(48001) - A3W, 1e-3);
}

TEST_F(KisoDxf, SlabLinesCutAndOriginsWhole) {
    auto r = Run({{{0, 0, 1000, 0, 1}}, {{500, -500, 500, 500, 15}}});
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(Uy(r[8].v[1]), -500);
    EXPECT_EQ(Uy(r[8].v[3]), -30);
    EXPECT_EQ(Uy(r[9].v[1]), 30);
    // A placement off the whole tenth: the origin is rounded.
    SheetLayoutTable(1, 1) = 141;
    auto ctx2 = std::make_unique<KzDxfContext>(2, 2000, 1, QString(), QStringLiteral("T"));
    ctx2->foundation.next[0] = 1;
    KzDxfKiso(*ctx2);
    EXPECT_EQ(ctx2->originX, std::nearbyint((141 - 136) / 0.707 * 10));
}

// ---- Paper ------------------------------------------------------------------------------------

namespace {

class KisoPaperFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLayoutTable.clear();
        SheetLayoutTable(1, 1) = 140;  // origin at plotter (0, 0)
        SheetLayoutTable(1, 2) = 350;
        SheetLayoutTable(1, 3) = 1;
        SheetLayoutTable(1, 6) = 1;
        SheetLayoutTable(1, 7) = 1;  // module 1920 at 1/50: 4 plotter units a drawing unit
        SheetLayoutTable(1, 10) = 1000;
        InstallKisoHooks();
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        KzKisoHookTable() = {};
    }
    // The pen-down segments of the body on `els`, in drawing units (y up).
    std::vector<std::array<double, 4>> Plot(const std::vector<std::array<int16_t, 5>>& els) {
        shared::plot::PlotSettings s;
        s.paper = 3;
        s.commandSet = 2;
        KzPlotContext c(s, tp.dataPath(), QStringLiteral("T"), 1920, 1);
        const QString path = tp.file(QStringLiteral("PLOTOUT.GL"));
        c.out.Open(path);
        int i = 1;
        for (const auto& e : els) c.foundation.put(0, i++) = {0, e[0], e[1], e[2], e[3], e[4], 0, 0};
        c.foundation.next[0] = int16_t(i);
        KzPlotKiso(c);
        c.out.Close();
        std::vector<std::array<double, 4>> out;
        const QRegularExpression pd(QStringLiteral("^PD *(-?[\\d.]+) *, *(-?[\\d.]+) *, *(-?[\\d.]+) *, *(-?[\\d.]+) *;"));
        for (const QByteArray& l : testing_support::ReadAll(path).split('\n')) {
            const auto m = pd.match(QString::fromLatin1(l.trimmed()));
            if (m.hasMatch())
                out.push_back({m.captured(1).toDouble() / 4, -m.captured(2).toDouble() / 4,
                               m.captured(3).toDouble() / 4, -m.captured(4).toDouble() / 4});
        }
        return out;
    }
    testing_support::TempProgramFolder tp;
};

using Seg4 = std::array<double, 4>;

}  // namespace

TEST_F(KisoPaperFiles, FootingsBoxesVentsAndHatchOnPaper) {
    // One straight footing: caps and sides at 3 and 10 drawing units.
    auto s = Plot({{{0, 0, 1000, 0, 1}}});
    EXPECT_EQ(s, (std::vector<Seg4>{{-3, -3, -3, 3},
                                    {103, -3, 103, 3},
                                    {-3, -3, 103, -3},
                                    {-3, 3, 103, 3},
                                    {-10, -10, -10, 10},
                                    {110, -10, 110, 10},
                                    {-10, -10, 110, -10},
                                    {-10, 10, 110, 10}}));
    // Independent footing: squares of 4 and 10.
    s = Plot({{{500, 500, 500, 500, 3}}});
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0], (Seg4{48, 48, 52, 48}));
    EXPECT_EQ(s[6], (Seg4{55, 55, 45, 55}));
    // A vent on a vertical footing: 4 wide, its length + 8 high, and the
    // diagonals of the 4 x 8 box about its first point.
    s = Plot({{{500, 500, 500, 700, 7}}});
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], (Seg4{48, 46, 52, 46}));
    EXPECT_EQ(s[1], (Seg4{52, 46, 52, 74}));
    EXPECT_EQ(s[4], (Seg4{48, 46, 52, 54}));
    EXPECT_EQ(s[5], (Seg4{48, 54, 52, 46}));
    // An oblique vent: its four sides and two diagonals, not lengthened.
    s = Plot({{{0, 0, 300, 300, 6}}});
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], (Seg4{-1.5, 1.5, 1.5, -1.5}));  // A (-14, 14) to B (14, -14), tenths
    // A hatch line across a footing: the stretch in the band goes.
    s = Plot({{{0, 0, 1000, 0, 1}}, {{500, -500, 500, 500, 15}}});
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[8], (Seg4{50, -50, 50, -3}));
    EXPECT_EQ(s[9], (Seg4{50, 3, 50, 50}));
}
