// The structural sheet and plot run: the scan, frames, placing and removing,
// the header, the primitives and the sill, column and roof framing bodies.
#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/storage/records.h"
#include "structure/output/tests/sheet_test_support.h"

#include <QtCore/QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace structure;

namespace {

using kz_sheet_test::Lines;

// A drawing file of header words and data records.
template <int E, int V>
void WriteDrawing(const QString& path, const std::vector<std::pair<int, int16_t>>& headerWords,
                  const std::vector<StructRecord<E, V>>& data) {
    StructRecord<E, V> h;
    QByteArray bytes = h.pack();
    for (auto [w, v] : headerWords) {
        bytes[2 * w] = char(uint16_t(v) & 0xFF);
        bytes[2 * w + 1] = char(uint16_t(v) >> 8);
    }
    for (const auto& r : data) bytes += r.pack();
    testing_support::WriteAll(path, bytes);
}

class KzPlotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLayoutTable.clear();
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override { base::SetReporter({}); }
    // A context on A3 whose row `row` puts the extent minimum at plotter (0, 0).
    std::unique_ptr<KzPlotContext> Context(int row, int orientation = 1, int scale = 2, int commandSet = 2) {
        shared::plot::PlotSettings s;
        s.paper = 3;
        s.commandSet = int16_t(commandSet);
        auto c = std::make_unique<KzPlotContext>(s, tp.dataPath(), QStringLiteral("T"), 2000, 2);
        KzPlotContext& ctx = *c;
        SheetLayoutTable(row, 1) = 140;
        SheetLayoutTable(row, 2) = 350;
        SheetLayoutTable(row, 3) = int16_t(orientation);
        SheetLayoutTable(row, 7) = int16_t(scale);
        SheetLayoutTable(row, 10) = 1000;
        ctx.currentRow = row;
        ctx.out.Open(tp.file(QStringLiteral("PLOTOUT.GL")));
        ctx.KzSlotXform();
        return c;
    }
    QStringList Written(KzPlotContext& ctx) {
        ctx.out.Close();
        return Lines(tp.file(QStringLiteral("PLOTOUT.GL")));
    }
    testing_support::TempProgramFolder tp;
    QList<int> errors;
};

}  // namespace

TEST(KzSheet, SlotNamesExtensionsAndPaperFactor) {
    EXPECT_EQ(KzSlotName(1), QStringLiteral("基礎図"));
    EXPECT_EQ(KzSlotName(2), QStringLiteral("土台伏図"));
    EXPECT_EQ(KzSlotName(3), QStringLiteral("柱伏１Ｆ"));
    EXPECT_EQ(KzSlotName(12), QStringLiteral("小屋５Ｆ"));
    EXPECT_EQ(KzSlotName(22), QStringLiteral("給排５Ｆ"));
    EXPECT_EQ(KzSlotName(23), QString());
    EXPECT_EQ(KzSlotExtension(7), QStringLiteral(".K3"));
    EXPECT_EQ(KzSlotExtension(8), QStringLiteral(".K4"));
    EXPECT_EQ(KzSlotExtension(18), QStringLiteral(".K6"));
    EXPECT_DOUBLE_EQ(KzPaperFactor(4), 1.4144);
    EXPECT_DOUBLE_EQ(KzPaperFactor(9), 1.4144);
}

TEST(KzSheet, FramesByScaleOrientationAndPaper) {
    SheetLayoutTable.clear();
    SheetLayoutTable(3, 4) = 100;
    SheetLayoutTable(3, 5) = 60;
    struct Case { int paper, o, s, w, h; };
    for (const Case c : {Case{3, 1, 1, 200, 120}, Case{3, 1, 3, 67, 40}, Case{3, 2, 1, 120, 200},
                         Case{3, 1, 2, 100, 60}, Case{3, 1, 4, 50, 30}, Case{4, 1, 2, 141, 85}}) {
        const KzFrame f = KzFrameOf(3, c.paper, c.o, c.s);
        EXPECT_EQ(f.w, c.w) << c.paper << c.o << c.s;
        EXPECT_EQ(f.h, c.h) << c.paper << c.o << c.s;
    }
    SheetLayoutTable(3, 4) = 73;
    SheetLayoutTable(3, 5) = 75;
    const KzFrame f = KzFrameOf(3, 3, 1, 4);
    EXPECT_EQ(f.w, 36);
    EXPECT_EQ(f.h, 38);
}

TEST_F(KzPlotFiles, ScanTakesExtentsAndSizesAndLeavesShortFiles) {
    const QString d = tp.dataPath();
    // .K3 with extents for floors 1 and 2 (floor f at words 5f+5..5f+8).
    WriteDrawing<25, 5>(d + "T.K3", {{10, 0}, {11, 4800}, {12, 0}, {13, 3600}, {15, 0}, {16, 2400}, {17, 0}, {18, 2400}},
                        {FoundationRecord{}});
    // .K1: x 0..4800 (words 5..8) takes the module factor like every other row.
    WriteDrawing<25, 5>(d + "T.K1", {{5, 0}, {6, 4800}, {7, 0}, {8, 72}}, {FoundationRecord{}});
    // .K2 holding only its header: absent, and left on disk.
    WriteDrawing<20, 6>(d + "T.K2", {{6, 0}, {7, 4800}, {8, 0}, {9, 4800}}, {});
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(d, QStringLiteral("T"), 1820, trap));
    EXPECT_EQ(SheetLayoutTable(3, 4), 91);
    EXPECT_EQ(SheetLayoutTable(3, 5), 68);
    EXPECT_EQ(SheetLayoutTable(3, 8), 1);
    EXPECT_EQ(SheetLayoutTable(4, 8), 1);
    EXPECT_EQ(SheetLayoutTable(5, 8), 0);
    EXPECT_EQ(SheetLayoutTable(1, 4), 91);
    EXPECT_EQ(SheetLayoutTable(1, 5), 1);  // 72 / 48 x 0.91 = 1.365
    EXPECT_EQ(SheetLayoutTable(1, 8), 1);
    EXPECT_EQ(SheetLayoutTable(2, 8), 0);
    EXPECT_TRUE(QFile::exists(d + "T.K2"));
    EXPECT_FALSE(QFile::exists(d + "T.K4"));  // nothing created
    for (int r = 1; r <= KzSlots; ++r) {
        EXPECT_EQ(SheetLayoutTable(r, 1), 150);
        EXPECT_EQ(SheetLayoutTable(r, 2), 80);
        EXPECT_EQ(SheetLayoutTable(r, 7), 2);
        EXPECT_EQ(SheetLayoutTable(r, 6), 0);
    }
    const QStringList texts = KzChooserTexts();
    EXPECT_EQ(texts[2], QStringLiteral("柱伏１Ｆ"));
    EXPECT_EQ(texts[1], QString());
    // Foundation extent 24 gives no data.
    WriteDrawing<25, 5>(d + "T.K1", {{5, 0}, {6, 24}, {7, 0}, {8, 24}}, {FoundationRecord{}});
    ASSERT_TRUE(KzScanDrawings(d, QStringLiteral("T"), 1820, trap));
    EXPECT_EQ(SheetLayoutTable(1, 8), 0);
}

TEST_F(KzPlotFiles, PlacingRoundsAndRemovingTakesEdgesAndOverlaps) {
    for (int r : {3, 4}) {
        SheetLayoutTable(r, 4) = 100;
        SheetLayoutTable(r, 5) = 60;
        SheetLayoutTable(r, 8) = 1;
    }
    KzPlaceSlot(3, 200.6f, 150.5f, 40, 1, 2);
    EXPECT_EQ(SheetLayoutTable(3, 1), 201);
    EXPECT_EQ(SheetLayoutTable(3, 2), 110);
    EXPECT_EQ(SheetLayoutTable(3, 6), 1);
    KzPlaceSlot(4, 320, 340, 100, 2, 2);  // 縦: 60 wide, 100 high from (320, 240)
    EXPECT_EQ(KzChooserTexts()[2], QString());
    EXPECT_TRUE(KzRemoveAt(100, 100, 3).isEmpty());
    EXPECT_EQ(KzRemoveAt(301, 170, 3), QList<int>({3}));  // the right edge of slot 3
    KzPlaceSlot(3, 300, 300, 60, 1, 2);                    // (300, 240)..(400, 300)
    EXPECT_EQ(KzRemoveAt(350, 260, 3), QList<int>({3, 4}));
    EXPECT_EQ(KzChooserTexts()[3], QStringLiteral("柱伏２Ｆ"));
}

TEST_F(KzPlotFiles, HeaderAndEndWithNothingPlaced) {
    struct Case { int paper, origin, commandSet; QStringList lines; };
    const QString etx = QStringLiteral("^");
    const Case cases[] = {
        {4, 2, 2, {"DF;", "IP0,0,10720,7500;", "SC0,2680,0,1870;", "PA;", "SP1;", "DI;", "PU0,0;SP0;PG;"}},
        {4, 1, 2, {"DF;", "IP-5360,-3750,5360,3750;", "SC0,2680,0,1870;", "PA;", "SP1;", "DI;", "PU0,0;SP0;PG;"}},
        {3, 2, 2, {"DF;", "IP0,0,15840,10720;", "SC0,3960,0,2680;", "PA;", "SP1;", "DI;", "PU0,0;SP0;PG;"}},
        {1, 1, 2, {"DF;", "IP-16240,-11320,16240,11320;", "SC0,8120,0,5660;", "PA;", "SP1;", "DI;", "PU0,0;SP0;PG;"}},
        {3, 2, 1, {"J1^", "A", "H"}},
    };
    for (const Case& c : cases) {
        shared::plot::PlotSettings s;
        s.paper = int16_t(c.paper);
        s.origin = int16_t(c.origin);
        s.commandSet = int16_t(c.commandSet);
        KzPlotContext ctx(s, tp.dataPath(), QStringLiteral("T"), 1820, 2);
        base::Trap trap;
        ASSERT_TRUE(KzPlotPass(ctx, tp.file("PLOTOUT.GL"), trap));
        EXPECT_EQ(Lines(tp.file("PLOTOUT.GL")), c.lines) << c.paper << c.origin << c.commandSet;
    }
}

TEST_F(KzPlotFiles, SlotTransformAndCommandForms) {
    auto ctxp = Context(3); KzPlotContext& ctx = *ctxp;
    EXPECT_DOUBLE_EQ(ctx.F, 2000 / 2000.0 * 4.16667 * 1 / 2);
    EXPECT_EQ(ctx.X0, 0);
    EXPECT_EQ(ctx.Y0, 0);
    EXPECT_EQ(ctx.W, 100);
    // 縦: (x, y) becomes (y, W - x): the upper-right corner lands on the origin.
    ctx.orientation = 2;
    EXPECT_EQ(ctx.point(100, 0), (std::array<int16_t, 2>{0, 0}));
    EXPECT_EQ(ctx.point(0, 10), (std::array<int16_t, 2>{base::CInt(ctx.F * 10), base::CInt(-ctx.F * 100)}));
    ctx.orientation = 1;
    ctx.out.GlPenMove(1234, 567);
    ctx.out.GlPenMove(-12, 40);
    ctx.KzCharSizeL();
    ctx.KzPlotSizeLabel(0, 0, 15, 10);  // 105, upwards
    const QStringList l = Written(ctx);
    EXPECT_EQ(l[0], QStringLiteral("PU 1234 , 567 ;"));
    EXPECT_EQ(l[1], QStringLiteral("PU-12 , 40 ;"));
    EXPECT_EQ(l[2], QStringLiteral("SI .16 , .16 ;"));
    EXPECT_EQ(l[3], QStringLiteral("ES0;"));
    EXPECT_TRUE(l.contains(QStringLiteral("LB 105 ^")));
    EXPECT_TRUE(l.contains(QStringLiteral("DI0,1;")));
    EXPECT_EQ(l.last(), QStringLiteral("DI;"));
    // GP-GL and 1/200.
    auto gpp = Context(3, 1, 4, 1); KzPlotContext& gp = *gpp;
    gp.out.GlPenLine(10, -5, 20, 30);
    gp.KzCharSizeL();
    gp.KzCharSizeS();
    const QStringList g = Written(gp);
    EXPECT_EQ(g[0], QStringLiteral("D 10 ,-5 , 20 , 30 ^"));
    EXPECT_EQ(g[1], QStringLiteral("S 15.3333333333333 "));
    EXPECT_EQ(g[3], QStringLiteral("S 13.3333333333333 "));
    auto hpp = Context(3, 1, 4); KzPlotContext& hp = *hpp;
    hp.KzCharSizeL();
    EXPECT_EQ(Written(hp)[0], QStringLiteral("SI .106666666666667 , .106666666666667 ;"));
}

TEST(KzSillRules, OffsetCornersOfHorizontalAndVerticalSills) {
    // (0, 0)-(100, 0): u 1, v 0.
    KzOffsetPoints ab = KzOffsetSeg(1, 0, 0, 0, 100, 0, -3, -3, 3, -3);
    KzOffsetPoints cd = KzOffsetSeg(1, 0, 0, 0, 100, 0, -3, 3, 3, 3);
    EXPECT_EQ((std::array<double, 8>{ab.q1x, ab.q1y, ab.q2x, ab.q2y, cd.q2x, cd.q2y, cd.q1x, cd.q1y}),
              (std::array<double, 8>{-3, -3, 13, -3, 13, 3, -3, 3}));
    // (0, 0)-(0, 100): u 0, v -1.
    ab = KzOffsetSeg(0, -1, 0, 0, 0, 100, -3, -3, 3, -3);
    cd = KzOffsetSeg(0, -1, 0, 0, 0, 100, -3, 3, 3, 3);
    EXPECT_EQ((std::array<double, 8>{ab.q1x, ab.q1y, ab.q2x, ab.q2y, cd.q2x, cd.q2y, cd.q1x, cd.q1y}),
              (std::array<double, 8>{3, -3, 3, 13, -3, 13, -3, -3}));
}

TEST_F(KzPlotFiles, SillTicksAndLineTypes) {
    struct Case { int field6, ticks; };
    for (const Case c : {Case{110, 2}, Case{100, 1}, Case{10, 1}, Case{1010, 1}, Case{0, 0}, Case{1, 0}, Case{2, 0}}) {
        auto ctxp = Context(2); KzPlotContext& ctx = *ctxp;
        KzSillOutline(ctx, 0, 0, 1000, 0, c.field6);
        const QStringList l = Written(ctx);
        EXPECT_EQ(l.filter(QStringLiteral("PU")).size(), 1 + c.ticks) << c.field6;
        EXPECT_EQ(l.filter(QStringLiteral("PD")).size(), 4 + c.ticks) << c.field6;
    }
    auto tinyp = Context(2); KzPlotContext& tiny = *tinyp;
    KzSillOutline(tiny, 0, 0, 9, 9, 110);
    EXPECT_TRUE(Written(tiny).isEmpty());
    // A sleeper, a western joist, a plain line and a joist ledger from a .K2.
    SillFramingRecord r;
    r.element[0] = {0, 0, 960, 0, 2, 0};
    r.element[1] = {0, 96, 960, 96, 4, 0};
    r.element[2] = {0, 192, 960, 192, 9, 0};
    r.element[3] = {0, 288, 960, 288, 6, 0};
    WriteDrawing<20, 6>(tp.dataPath() + "T.K2", {{0, 1}, {3, 1820}}, {r});
    auto ctxp = Context(2); KzPlotContext& ctx = *ctxp;
    KzSillBody(ctx);
    const QStringList l = Written(ctx);
    EXPECT_EQ(l.size(), 4 + 4 + 2);
    EXPECT_EQ(l[0], QStringLiteral("LT4,0.8;"));
    EXPECT_EQ(l[3], QStringLiteral("LT;"));
    EXPECT_EQ(l[4], QStringLiteral("LT2,0.2;"));
    EXPECT_EQ(l[8], QStringLiteral("PU 0 ,-40 ;"));
}

TEST_F(KzPlotFiles, ColumnSymbols) {
    // A plain column: square (one pen-up, four sides), mark "0".
    auto ctxp = Context(3); KzPlotContext& ctx = *ctxp;
    KzColMark(ctx, 100, 100, 1, 0, 0);
    QStringList l = Written(ctx);
    EXPECT_EQ(l.filter(QStringLiteral("PU")).size(), 2);
    EXPECT_EQ(l.filter(QStringLiteral("PD")).size(), 4);
    EXPECT_TRUE(l.contains(QStringLiteral("SI .15 , .15 ;")));
    EXPECT_TRUE(l.contains(QStringLiteral("LB0^")));
    // A through column: a circle of radius 10 F about the point, then the square.
    auto tp = Context(3); KzPlotContext& t = *tp;
    KzColMark(t, 100, 100, 106, 0, 0);
    l = Written(t);
    const int c = base::CInt(t.F * 10), r = base::CInt(float(t.F) * 10);
    EXPECT_EQ(l[0], QStringLiteral("PU %1 ,-%1 ;").arg(c));
    EXPECT_EQ(l[2], QStringLiteral("PD;AA %1 ,-%1 , 360 ;").arg(c));
    EXPECT_EQ(l[1], QStringLiteral("PU %1 ,-%2 ;").arg(c + r).arg(c));
    EXPECT_TRUE(l.contains(QStringLiteral("LB4^")));
    // A four-metre column: the large square before the normal one.
    auto fp = Context(3); KzPlotContext& f = *fp;
    KzColMark(f, 100, 100, 209, 0, 0);
    l = Written(f);
    EXPECT_EQ(l[0], QStringLiteral("PU %1 ,-%2 ;").arg(base::CInt(f.F * 2)).arg(base::CInt(f.F * 2)));
    EXPECT_EQ(l.filter(QStringLiteral("PD")).size(), 8);
    EXPECT_TRUE(l.contains(QStringLiteral("LBT^")));
    // A half column: its rectangle only.
    auto hp = Context(3); KzPlotContext& h = *hp;
    KzColMark(h, 100, 100, 7, 0, 0);
    l = Written(h);
    EXPECT_EQ(l.size(), 5);
}

TEST_F(KzPlotFiles, RoofMembers) {
    RoofFramingRecord r;
    r.element[0] = {0, 100, 400, 100, 1, 3, 0};       // 桁, depth 150
    r.element[1] = {0, 0, 0, 1000, 2, 0, 10000};      // 梁丸太 from the second end
    r.element[2] = {0, 200, 400, 200, 6, 0, 0};       // 受梁, 40 units
    r.element[3] = {500, 500, 0, 0, 8, 0, 0};          // 小屋束
    r.element[4] = {0, 300, 5, 300, 1, 3, 0};          // 桁 under one unit: nothing
    WriteDrawing<18, 7>(tp.dataPath() + "T.K4", {{0, 2}, {8, 1820}}, {r});
    auto ctxp = Context(8); KzPlotContext& ctx = *ctxp;
    int16_t module = 0;
    ctx.roof = KzRoofLoad(tp.dataPath() + "T.K4", 1, module);
    EXPECT_EQ(module, 1820);
    EXPECT_EQ(ctx.roof.next[1], 6);
    KzRoofFloor(ctx, 1);
    const QStringList l = Written(ctx);
    const auto X = [&](double x) { return int(base::CInt(ctx.F * x)); };
    const auto Y = [&](double y) { return -int(base::CInt(ctx.F * y)); };
    using shared::plot::LineText;
    // 桁: side A 3 units above the axis, first end to second end.
    EXPECT_EQ(l[0], QStringLiteral("PU 0 ,%1 ;").arg(-base::CInt(ctx.F * 7)));
    EXPECT_EQ(l[1], LineText({"PD", 0, ",", Y(7), ",", X(40), ",", Y(7), ";"}));
    // Its label 150, centred 2 units above the axis.
    EXPECT_TRUE(l.contains(QStringLiteral("LB 150 ^")));
    // 梁丸太 from its lower end: apex 15 left of and 30 above the second end.
    EXPECT_TRUE(l.contains(LineText({"PD", 0, ",", Y(100), ",", X(-15), ",", Y(70), ";"})));
    EXPECT_TRUE(l.contains(LineText({"PD", 0, ",", 0, ",", X(-15), ",", Y(70), ";"})));
    // 受梁: Q1 = first end + (15, 5), Q2 = second end + (-15, 5).
    EXPECT_TRUE(l.contains(LineText({"PD", X(15), ",", Y(25), ",", X(25), ",", Y(25), ";"})));
    // 小屋束: a full circle of radius 6 F at the first end.
    const int cx = base::CInt(float(ctx.F) * 50), r6 = base::CInt(6 * float(ctx.F));
    EXPECT_TRUE(l.contains(QStringLiteral("PD;AA %1 ,-%1 , 360 ;").arg(cx)));
    EXPECT_TRUE(l.contains(QStringLiteral("PU %1 ,-%2 ;").arg(cx + r6).arg(cx)));
}

// A file holding more records than its table takes, written as {first
// record with one element, empty records, a last record with two elements
// past the table}: each reader holds what fits, leaves the rest out and
// counts it, with no error; the header's count never refuses the file.
template <int E, int V>
std::vector<StructRecord<E, V>> PastTheTable(int records, int present, int16_t mark) {
    std::vector<StructRecord<E, V>> data(static_cast<std::size_t>(records));
    data.front().element[0][std::size_t(present - 1)] = mark;
    data.front().element[0][0] = 11;
    for (int e : {0, 1}) data.back().element[std::size_t(e)][std::size_t(present - 1)] = mark;
    return data;
}

TEST_F(KzPlotFiles, ReadersHoldWhatFitsAndCountWhatLiesPastTheTable) {
    struct Case {
        const char* ext;
        int records;  // data records: the last one lies past the table
        std::function<void(const QString&, int)> write;
        std::function<KzElements(const QString&)> read;
        int floor;  // the floor the elements land on (0: a single-floor file)
        int present;  // the value that marks an element present
    };
    int16_t module = 1820;
    const Case cases[] = {
        {".K1", 81, [](const QString& p, int n) { WriteDrawing<25, 5>(p, {{0, int16_t(n)}}, PastTheTable<25, 5>(n, 5, 2)); },
         [&](const QString& p) { return KzKisoLoad(p, module); }, 0, 5},
        {".K2", 51, [](const QString& p, int n) { WriteDrawing<20, 6>(p, {{0, int16_t(n)}}, PastTheTable<20, 6>(n, 5, 17)); },
         [&](const QString& p) { return KzSillLoad(p, module); }, 0, 5},
        {".K3", 121,
         [](const QString& p, int n) { WriteDrawing<25, 5>(p, {{0, int16_t(n + 1)}}, PastTheTable<25, 5>(n, 3, 1)); },
         [&](const QString& p) { return KzColLoad(p, 1, module); }, 1, 3},
        {".K4", 168,
         [](const QString& p, int n) { WriteDrawing<18, 7>(p, {{0, int16_t(n + 1)}}, PastTheTable<18, 7>(n, 5, 9)); },
         [&](const QString& p) { return KzRoofLoad(p, 1, module); }, 1, 5},
        {".K5", 41,
         [](const QString& p, int n) { WriteDrawing<25, 5>(p, {{0, int16_t(n + 1)}}, PastTheTable<25, 5>(n, 5, 3)); },
         [](const QString& p) { return KzSetubiLoad(p, 1); }, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString path = tp.dataPath() + QStringLiteral("T") + QLatin1String(c.ext);
        c.write(path, c.records);
        KzElements t;
        ASSERT_NO_THROW(t = c.read(path));
        EXPECT_EQ(t.next[std::size_t(c.floor)], 2);
        EXPECT_EQ(t.at(c.floor, 1, 1), 11);
        EXPECT_GT(t.at(c.floor, 1, c.present), 0);
        EXPECT_EQ(t.leftOut, 2);
    }
    // One message for the run, naming each drawing's count once.
    KzLeftOut left;
    KzElements sill, columns;
    sill.leftOut = 3;
    columns.leftOut = 2;
    left.note(2, sill);
    left.note(3, columns);
    left.note(3, columns);
    EXPECT_EQ(KzLeftOutText(left),
              QStringLiteral("図面の要素が作図できる数を超えたため、次の 5 個を省略しました。\n土台伏図 3 個、柱伏図 2 個"));
    EXPECT_EQ(KzLeftOutText(KzLeftOut{}), QString());
    EXPECT_TRUE(errors.isEmpty());
    // A short file is absent and stays.
    WriteDrawing<25, 5>(tp.dataPath() + "T.K5", {{0, 2}}, {});
    EXPECT_EQ(KzSetubiLoad(tp.dataPath() + "T.K5", 2).next[1], 1);
    EXPECT_TRUE(QFile::exists(tp.dataPath() + "T.K5"));
    // A floor with last record 0 reads nothing and the walk moves on by one.
    FoundationRecord a, b;
    a.element[0] = {1, 2, 0, 0, 1};
    b.element[0] = {3, 4, 0, 0, 2};
    WriteDrawing<25, 5>(tp.dataPath() + "T.K6", {{0, 0}, {1, 3}}, {a, b});
    const KzElements e = KzSetubiLoad(tp.dataPath() + "T.K6", 2);
    EXPECT_EQ(e.next[1], 1);
    EXPECT_EQ(e.next[2], 2);
    EXPECT_EQ(e.at(2, 1, 1), 3);
}

TEST_F(KzPlotFiles, CharactersAsStrokesTurnWithTheSlot) {
    // 口 at position 0 of a text at (0, 200) tenths: horizontal and vertical
    // strokes inside a 3 mm cell whose lower-left corner is the anchor.
    const int16_t code = base::SjisCode(QStringLiteral("口"));
    auto hp = Context(2);
    KzPlotContext& h = *hp;
    h.KzPlotMoji(0, 200, 0, code);
    const QStringList l = Written(h);
    ASSERT_GT(l.size(), 4);
    EXPECT_EQ(l.last(), QStringLiteral("DI;"));
    const auto anchor = h.point(1, 19);
    int strokes = 0;
    for (const QString& line : l) {
        if (!line.startsWith(QStringLiteral("PD"))) continue;
        ++strokes;
        const QStringList v = line.mid(2).chopped(1).split(u',');
        for (int i = 0; i < 4; i += 2) {
            const int x = v[i].trimmed().toInt(), y = v[i + 1].trimmed().toInt();
            EXPECT_GE(x, anchor[0]);
            EXPECT_LE(x, anchor[0] + 30);
            EXPECT_GE(y, anchor[1]);
            EXPECT_LE(y, anchor[1] + 30);
        }
    }
    EXPECT_GE(strokes, 4);
    // 縦: the same character turned a quarter turn, the cell to the left of the anchor.
    auto vp = Context(2, 2);
    KzPlotContext& v = *vp;
    v.KzPlotMoji(0, 200, 0, code);
    const auto turned = v.point(1, 19);
    const QStringList t = Written(v);
    EXPECT_EQ(t.filter(QStringLiteral("PD")).size(), strokes);
    for (const QString& line : t.filter(QStringLiteral("PD"))) {
        const QStringList p = line.mid(2).chopped(1).split(u',');
        EXPECT_LE(p[0].trimmed().toInt(), turned[0]);
        EXPECT_GE(p[0].trimmed().toInt(), turned[0] - 30);
    }
    // At 1/200 the cell is 2 mm.
    auto sp = Context(2, 1, 4);
    KzPlotContext& s = *sp;
    s.KzPlotMoji(0, 200, 0, code);
    const auto a2 = s.point(1, 19);
    for (const QString& line : Written(s).filter(QStringLiteral("PD"))) {
        const QStringList p = line.mid(2).chopped(1).split(u',');
        EXPECT_LE(p[2].trimmed().toInt(), a2[0] + 20);
    }
}

TEST_F(KzPlotFiles, GpglSleeperLineTypes) {
    SillFramingRecord r;
    r.element[0] = {0, 0, 960, 0, 2, 0};
    r.element[1] = {0, 96, 960, 96, 4, 0};
    WriteDrawing<20, 6>(tp.dataPath() + "T.K2", {{0, 1}}, {r});
    auto cp = Context(2, 1, 2, 1);
    KzSillBody(*cp);
    const QStringList l = Written(*cp);
    EXPECT_EQ(l, QStringList({"L6", "M 0 , 0 ^", "D 0 , 0 , 200 , 0 ^", "B100", "L0", "B20", "L3", "M 0 ,-20 ^",
                              "D 0 ,-20 , 200 ,-20 ^", "B100", "L0"}));
}

TEST_F(KzPlotFiles, ARunLeftAfterAnErrorClosesTheFile) {
    // The column sheet's row holds a scale code outside the table: error 9
    // in the column body's slot transform.
    WriteDrawing<25, 5>(tp.dataPath() + "T.K3", {{0, 2}}, {FoundationRecord{}});
    SheetLayoutTable(3, 6) = 1;
    SheetLayoutTable(3, 3) = 1;
    SheetLayoutTable(3, 7) = 9;
    shared::plot::PlotSettings s;
    s.paper = 3;
    KzPlotContext ctx(s, tp.dataPath(), QStringLiteral("T"), 1820, 1);
    base::Trap trap;
    EXPECT_FALSE(KzPlotPass(ctx, tp.file("PLOTOUT.GL"), trap));
    EXPECT_EQ(errors, QList<int>({base::err::Subscript}));
    EXPECT_FALSE(ctx.out.IsOpen());
    EXPECT_EQ(Lines(tp.file("PLOTOUT.GL")).size(), 5);  // the header only
}
