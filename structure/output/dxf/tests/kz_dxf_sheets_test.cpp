// The structural drawings as work records: the row transform, the sill,
// column and roof framing conversions, labels and characters, and the pass
// over the placed drawings (floors past the project's count skipped, drawing
// files read and never changed).
#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/kz_sheet.h"
#include "structure/storage/records.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <cmath>

using namespace structure;
using shared::dxf::WorkRecord;

namespace {

constexpr int A3W = 19500, A3H = 13600;

// A context on A3 whose row `row` puts the drawing origin at sheet (0, 0).
std::unique_ptr<KzDxfContext> Context(int row, int scale = 2, int16_t module = 2000) {
    auto c = std::make_unique<KzDxfContext>(3, module, 2, QString(), QStringLiteral("T"));
    SheetLayoutTable(row, 1) = 140;
    SheetLayoutTable(row, 2) = 350;
    SheetLayoutTable(row, 3) = 1;
    SheetLayoutTable(row, 7) = int16_t(scale);
    c->DxRowSetup(row);
    return c;
}

std::vector<WorkRecord> Records(const KzDxfContext& ctx) { return shared::dxf::ReadWork(ctx.work.bytes(), false); }

int Count(const std::vector<WorkRecord>& r, int kind) {
    return int(std::count_if(r.begin(), r.end(), [&](const WorkRecord& w) { return w.kind == kind; }));
}

// Drawing units of a record x or y (from the sheet origin at (0, 0)).
double Ux(const KzDxfContext& c, double v) { return (v + A3W) / 10 / c.rowStep; }
double Uy(const KzDxfContext& c, double v) { return -(v + A3H) / 10 / c.rowStep; }

class KzDxfSheets : public ::testing::Test {
protected:
    void SetUp() override { SheetLayoutTable.clear(); }
    void TearDown() override { SheetLayoutTable.clear(); }
};

}  // namespace

TEST_F(KzDxfSheets, RowTransformByPaperAndScale) {
    // A4 at 1/200: the step module x 4.16667 / 8000, the factor 1.4144, margins 6.
    KzDxfContext a4(4, 1820, 2, QString(), QStringLiteral("T"));
    SheetLayoutTable(5, 1) = 150;
    SheetLayoutTable(5, 2) = 200;
    SheetLayoutTable(5, 7) = 4;
    SheetLayoutTable(5, 9) = 33;
    SheetLayoutTable(5, 11) = -7;
    a4.DxRowSetup(5);
    EXPECT_DOUBLE_EQ(a4.rowStep, 1820 / 2000.0 * 4.16667 * (2.0 / 4) / 2);
    EXPECT_DOUBLE_EQ(a4.paperFactor, 1.4144);
    EXPECT_DOUBLE_EQ(a4.originX, (150 - 136) / 1.4144 * 10);  // unrounded
    EXPECT_DOUBLE_EQ(a4.originY, (355 - 6 - 200) / 1.4144 * 10);
    EXPECT_EQ(a4.rowMinX, 33);
    EXPECT_EQ(a4.rowMinY, -7);
    EXPECT_DOUBLE_EQ(a4.textDiv(), 1.5);
    // A3: margins 10 and 5, factor 1.
    auto a3 = Context(2);
    EXPECT_DOUBLE_EQ(a3->originX, 0);
    EXPECT_DOUBLE_EQ(a3->originY, 0);
    EXPECT_DOUBLE_EQ(a3->X(10), 10 * a3->rowStep);
    EXPECT_DOUBLE_EQ(a3->Y(10), -10 * a3->rowStep);
}

TEST_F(KzDxfSheets, SillEndMarksByTheirDigits) {
    const struct {
        int16_t marks;
        int lines;
    } cases[] = {{110, 6}, {100, 5}, {10, 5}, {1110, 6}, {0, 4}, {1, 4}};
    for (const auto& c : cases) {
        auto ctx = Context(2);
        ctx->sill.put(0, 1) = {0, 0, 0, 1000, 0, 1, c.marks, 0};
        ctx->sill.next[0] = 2;
        DxSillSheet(*ctx);
        const auto r = Records(*ctx);
        EXPECT_EQ(Count(r, 1), c.lines) << c.marks;
        if (c.marks == 110) {
            // A horizontal sill: outline 3 units beyond either end and side, vertical marks 20 units long.
            EXPECT_NEAR(Ux(*ctx, r[0].v[0]), -3, 1e-9);
            EXPECT_NEAR(Uy(*ctx, r[0].v[1]), -3, 1e-9);
            EXPECT_NEAR(Ux(*ctx, r[0].v[2]), 103, 1e-9);
            EXPECT_NEAR(Ux(*ctx, r[4].v[0]), 0, 1e-9);
            EXPECT_NEAR(Uy(*ctx, r[4].v[3]) - Uy(*ctx, r[4].v[1]), 20, 1e-9);
            EXPECT_NEAR(Ux(*ctx, r[5].v[0]), 100, 1e-9);
        }
    }
    // A vertical sill gets horizontal marks; a sill under 10 tenths both ways gives nothing.
    auto v = Context(2);
    v->sill.put(0, 1) = {0, 0, 0, 0, 1000, 1, 100, 0};
    v->sill.put(0, 2) = {0, 0, 0, 9, 9, 1, 110, 0};
    v->sill.next[0] = 3;
    DxSillSheet(*v);
    const auto r = Records(*v);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_NEAR(Ux(*v, r[4].v[2]) - Ux(*v, r[4].v[0]), 20, 1e-9);
    EXPECT_NEAR(r[4].v[1], r[4].v[3], 1e-9);
}

TEST_F(KzDxfSheets, SillLineKindsLabelsAndCharacters) {
    auto ctx = Context(2);
    const int16_t q = base::SjisCode(QStringLiteral("\""));
    const int16_t comma = base::SjisCode(QStringLiteral(","));
    const KzElements::Element els[] = {
        {0, 0, 0, 100, 0, 2, 0, 0},  {0, 0, 0, 100, 0, 4, 0, 0},  {0, 0, 0, 100, 0, 9, 0, 0},
        {0, 0, 0, 0, 0, 9, 0, 0},    // equal ends: no record
        {0, 50, 50, 11, 15, 12, 0, 0},  // figure 15 x 10 + 1, vertical
        {0, 50, 50, 0, q, 13, 0, 0}, {0, 50, 50, 1, comma, 14, 0, 0}, {0, 0, 0, 100, 0, 15, 0, 0},
    };
    int i = 1;
    for (const auto& e : els) ctx->sill.put(0, i++) = e;
    ctx->sill.next[0] = int16_t(i);
    DxSillSheet(*ctx);
    const auto r = Records(*ctx);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].kind, 3);
    EXPECT_EQ(r[1].kind, 2);
    EXPECT_EQ(r[2].kind, 1);
    EXPECT_EQ(r[3].kind, 6);
    EXPECT_EQ(r[3].text, QStringLiteral("151"));
    EXPECT_EQ(r[3].v[2], 90);
    EXPECT_EQ(r[3].v[3], 275);
    EXPECT_EQ(r[4].kind, 7);
    EXPECT_EQ(r[4].text, QStringLiteral("＂"));
    EXPECT_EQ(r[5].text, QStringLiteral(","));
    // The second character stands 16 units after the first.
    EXPECT_NEAR(Ux(*ctx, r[5].v[0]) - Ux(*ctx, r[4].v[0]), 16, 1e-9);
}

TEST_F(KzDxfSheets, LabelsHalfWidthsAndTextHeights) {
    const struct {
        int scale;
        long long number;
        int direction;
        QString text;
        int half;
        double height;
    } cases[] = {
        {2, 5, 0, QStringLiteral(" 5"), 7, 275},     {4, 5, 0, QStringLiteral(" 5"), 5, 275 / 1.5},
        {2, 150, 1, QStringLiteral(" 150"), 21, 275}, {4, -40, 0, QStringLiteral("-40"), 9, 275 / 1.5},
        {2, 123456, 0, QStringLiteral(" 123456"), 42, 275},
    };
    for (const auto& c : cases) {
        auto ctx = Context(2, c.scale);
        ctx->DxNumberLabel(10, 10, c.direction, c.number);
        const auto r = Records(*ctx);
        ASSERT_EQ(r.size(), 1u);
        // The work file carries the blank; its reader starts a text at the first non-blank.
        EXPECT_TRUE(ctx->work.text().endsWith(u',' + c.text + QStringLiteral("\r\n"))) << c.number;
        EXPECT_EQ(r[0].text, c.text.trimmed());
        EXPECT_NEAR(r[0].v[3], c.height, 1e-9);
        const double x = (r[0].v[0] + A3W) / 10, y = (r[0].v[1] + A3H) / 10;
        if (c.direction == 1) {
            EXPECT_NEAR(x, ctx->X(10) - 5, 1e-9) << c.number;
            EXPECT_NEAR(y, ctx->Y(10) - c.half, 1e-9) << c.number;
        } else {
            EXPECT_NEAR(x, ctx->X(10) - c.half, 1e-9) << c.number;
            EXPECT_NEAR(y, ctx->Y(10) + 5, 1e-9) << c.number;
        }
    }
}

TEST_F(KzDxfSheets, ColumnsOnTheirSheetAndUnderOthers) {
    const struct {
        int16_t kind;
        int lines, circles, chars;
        QString mark;
        double boxW, boxH;  // the last box, in drawing units
    } sheet[] = {
        {209, 8, 0, 1, QStringLiteral("T"), 10, 10}, {113, 4, 1, 1, QStringLiteral("0"), 10, 10},
        {13, 0, 0, 1, QStringLiteral("柱"), 0, 0},   {7, 4, 0, 0, QString(), 10, 4},
        {8, 4, 0, 0, QString(), 4, 10},              {3, 4, 0, 1, QStringLiteral("1"), 10, 10},
        {11, 4, 0, 1, QStringLiteral("S"), 10, 10},  {50, 4, 0, 1, QStringLiteral("0"), 10, 10},
    };
    for (const auto& c : sheet) {
        auto ctx = Context(3);
        ctx->columns.put(1, 1) = {0, 1000, 1000, c.kind, 0, base::SjisCode(QStringLiteral("柱")), 0, 0};
        ctx->columns.next[1] = 2;
        ctx->currentFloor = 1;
        DxColumnSheet(*ctx);
        const auto r = Records(*ctx);
        EXPECT_EQ(Count(r, 1), c.lines) << c.kind;
        EXPECT_EQ(Count(r, 4), c.circles) << c.kind;
        EXPECT_EQ(Count(r, 7), c.chars) << c.kind;
        if (c.chars) EXPECT_EQ(r.back().text, c.mark) << c.kind;
        if (c.kind == 209 || c.kind == 3) EXPECT_EQ(r.back().v[2], 185);  // marks 185 high at every scale
        if (c.kind == 113) EXPECT_NEAR(r[0].v[2], 10 * ctx->rowStep * 10, 1e-9);
        if (c.lines) {
            const WorkRecord& first = r[r.size() - 4 - c.chars];
            const WorkRecord& second = r[r.size() - 3 - c.chars];
            EXPECT_NEAR(Ux(*ctx, first.v[2]) - Ux(*ctx, first.v[0]), c.boxW, 1e-9) << c.kind;
            EXPECT_NEAR(Uy(*ctx, second.v[3]) - Uy(*ctx, second.v[1]), c.boxH, 1e-9) << c.kind;
        }
    }
    const struct {
        int16_t kind;
        int circles;
        double w, h;
    } under[] = {{7, 0, 6, 4}, {8, 0, 4, 6}, {209, 0, 6, 6}, {113, 1, 6, 6}, {107, 1, 6, 6}};
    for (const auto& c : under) {
        auto ctx = Context(8);
        ctx->columns.put(1, 1) = {0, 1000, 1000, c.kind, 0, 0, 0, 0};
        ctx->columns.put(1, 2) = {0, 1000, 1000, 13, 0, 0, 0, 0};  // a character: nothing under a sheet
        ctx->columns.next[1] = 3;
        ctx->currentFloor = 1;
        DxFloorColumns(*ctx);
        const auto r = Records(*ctx);
        EXPECT_EQ(Count(r, 1), 4) << c.kind;
        EXPECT_EQ(Count(r, 4), c.circles) << c.kind;
        EXPECT_EQ(Count(r, 7), 0) << c.kind;
        EXPECT_NEAR(Ux(*ctx, r[c.circles].v[2]) - Ux(*ctx, r[c.circles].v[0]), c.w, 1e-9) << c.kind;
        EXPECT_NEAR(Uy(*ctx, r[c.circles + 1].v[3]) - Uy(*ctx, r[c.circles + 1].v[1]), c.h, 1e-9) << c.kind;
    }
}

TEST_F(KzDxfSheets, RoofMembersLabelsAndTriangles) {
    // Depth labels of a double member line: an entry of the list, a depth, none.
    const struct {
        int16_t depth;
        QString text;
    } labels[] = {{3, QStringLiteral(" 150")}, {240, QStringLiteral(" 240")}, {10, QStringLiteral(" 360")},
                  {0, QString()}, {-1, QString()}};
    for (const auto& c : labels) {
        auto ctx = Context(8);
        ctx->roof.put(1, 1) = {0, 0, 0, 1000, 0, 1, c.depth, 0};
        ctx->roof.next[1] = 2;
        ctx->currentFloor = 1;
        EXPECT_NO_THROW(DxRoofSheet(*ctx));
        const auto r = Records(*ctx);
        EXPECT_EQ(Count(r, 1), 2) << c.depth;
        EXPECT_EQ(Count(r, 6), c.text.isEmpty() ? 0 : 1) << c.depth;
        if (!c.text.isEmpty()) EXPECT_TRUE(ctx->work.text().endsWith(u',' + c.text + QStringLiteral("\r\n")));
    }
    // The triangle of kind 2 stands at the end point when value 7 \ 10000 = 1.
    const struct {
        int16_t v7;
        double apexX;
    } tri[] = {{10000, 70}, {12345, 70}, {9999, 30}, {20000, 30}, {0, 30}};
    for (const auto& c : tri) {
        auto ctx = Context(8);
        ctx->roof.put(1, 1) = {0, 0, 0, 1000, 0, 2, 0, c.v7};
        ctx->roof.next[1] = 2;
        ctx->currentFloor = 1;
        DxRoofSheet(*ctx);
        const auto r = Records(*ctx);
        ASSERT_EQ(r.size(), 3u) << c.v7;
        EXPECT_NEAR(Ux(*ctx, r[1].v[2]), c.apexX, 1e-9) << c.v7;
        EXPECT_NEAR(Uy(*ctx, r[1].v[3]), 15, 1e-9) << c.v7;
        EXPECT_NEAR(r[1].v[2], r[2].v[2], 1e-9);
    }
    // Kind 6: the member, three offset segments and the label 11 units below it;
    // kind 8 a circle of 6 units; a full floor's count slot is not read.
    auto ctx = Context(8);
    ctx->roof.put(1, 1) = {0, 0, 0, 1000, 0, 6, 2, 0};
    ctx->roof.put(1, 2) = {0, 500, 500, 0, 0, 8, 0, 0};
    ctx->roof.put(1, 3) = {0, 0, 0, 1000, 0, 9, 0, 0};  // past the count: not converted
    ctx->roof.next[1] = 3;
    ctx->currentFloor = 1;
    DxRoofSheet(*ctx);
    const auto r = Records(*ctx);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_NEAR(Ux(*ctx, r[1].v[2]), 15, 1e-9);
    EXPECT_NEAR(Uy(*ctx, r[1].v[3]), 5, 1e-9);
    EXPECT_EQ(r[4].text, QStringLiteral("120"));
    EXPECT_NEAR(Uy(*ctx, (r[4].v[1] + A3H) / 1.0 - A3H) + 5 / ctx->rowStep, 11, 1e-9);
    EXPECT_EQ(r[5].kind, 4);
    EXPECT_NEAR(r[5].v[2], 6 * ctx->rowStep * 10, 1e-9);
}
