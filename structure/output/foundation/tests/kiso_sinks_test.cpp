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
