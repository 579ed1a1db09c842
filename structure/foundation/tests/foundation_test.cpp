// The foundation plan's rules on FoundationTable: storing, the tools through
// KisoCmd, the tidy passes, slabs, generation and the quantity list.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/entry_dialogs.h"
#include "shared/plan_draw/tests/call_text.h"
#include "structure/common/drafting.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/foundation/kiso.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QStringList>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// Fixture that drives the real global tables: SetUp gives each test an empty foundation table, add
// plants rows directly, cmd plays a finished pick through KisoCmd, and live reads the rows back as
// text. Rows are numbered from 1, and FoundationCount is the next free row, so 1 means an empty
// drawing. Table coordinates are tenths of a canvas unit: a pick at 12 is stored as 120.
class Foundation : public ::testing::Test {
protected:
    // These are globals that outlive a test, so they are set again each time. The expected
    // dimensions and quantities rest on the module: 960 tenths stand for 1820 mm.
    void SetUp() override {
        AllocateTable(StructTable::Foundation);
        ModuleSize = 1820;
        KisoDrawSink = nullptr;
        StructToolCode = {};
    }
    // Writes the five fields as given, without the end ordering KisoAdd does, so a test can plant
    // rows stored either way round, repeated or with kind 0. The count must move on with the row,
    // or the next add would overwrite it.
    static void add(int x1, int y1, int x2, int y2, int k) {
        const int n = FoundationLast();
        const int v[5] = {x1, y1, x2, y2, k};
        for (int f = 1; f <= 5; ++f) FoundationTable(f, n) = static_cast<int16_t>(v[f - 1]);
        FoundationCount = static_cast<float>(n + 1);
    }
    static QStringList live() {
        QStringList out;
        for (int i = 1; i <= FoundationLast() - 1; ++i) {
            // A kind below 1 marks an emptied row. Skipping it lets a test compare what remains
            // without caring whether the table was compacted.
            if (FoundationTable(5, i) < 1) continue;
            QStringList v;
            for (int f = 1; f <= 5; ++f) v << QString::number(FoundationTable(f, i));
            out << v.join(' ');
        }
        return out;
    }
    // A completed pick: points in canvas units.
    static void cmd(int tool, int type, std::vector<std::array<float, 2>> pts, std::array<float, 2> cursor) {
        StructToolCode.code = static_cast<int16_t>(tool);
        StructToolCode.inputType = static_cast<int16_t>(type);
        // The pick list counts from 1, hence i + 1.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            PickPointList.x[i + 1] = pts[i][0];
            PickPointList.y[i + 1] = pts[i][1];
        }
        // The step holds only the clicks already listed; the last click is the cursor, set below.
        // Everything must be in place before KisoCmd, which takes no arguments and works from
        // these globals.
        StructToolCode.step = static_cast<int16_t>(pts.size());
        PickCursor.x = cursor[0];
        PickCursor.y = cursor[1];
        KisoCmd();
    }
};

}  // namespace

// Ends are ordered by x first and by y only when x is equal: (400, 100)-(200, 300) becomes 200 300
// 400 100, although its y then falls.
TEST_F(Foundation, AddOrdersEndPointsAndStopsAt999) {
    KisoAdd(500, 300, 100, 300, 1);
    KisoAdd(100, 900, 100, 200, 1);
    KisoAdd(400, 100, 200, 300, 1);
    EXPECT_EQ(live(), (QStringList{"100 300 500 300 1", "100 200 100 900 1", "200 300 400 100 1"}));
    // Only the count is moved, leaving one free row. The next KisoAdd fills row 999 and brings the
    // count to 1000; the one after shows the message, throws and must leave the count alone.
    FoundationCount = 999;
    platform::ScriptedMsgBoxes boxes;
    KisoAdd(1, 1, 1, 1, 3);
    EXPECT_EQ(FoundationCount, 1000.0f);
    EXPECT_THROW(KisoAdd(1, 1, 1, 1, 3), FoundationFull);
    EXPECT_EQ(FoundationCount, 1000.0f);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("データの最大容量に達しました。保存して終って下さい。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("確認"));
}

TEST_F(Foundation, PromptsAndSizeCheck) {
    EXPECT_EQ(KisoPromptText(5, 3), QStringLiteral("◎土間コンクリートを入れる領域の 4目を指示して下さい｡"));
    EXPECT_EQ(KisoPromptText(0, 1), QStringLiteral("◎入力する基礎の終点を指示して下さい｡"));
    EXPECT_EQ(KisoPromptText(10, 2), QStringLiteral("◎寸法線の引出線の位置を指示して下さい｡"));
    EXPECT_TRUE(KisoPromptText(18, 0).isEmpty());
    cmd(0, 1, {{10, 10}}, {11.9f, 11.9f});  // 19 tenths apart both ways: nothing
    EXPECT_EQ(FoundationCount, 1.0f);
    cmd(0, 1, {{12, 10}}, {10, 10});  // 20 in x: stored, ordered
    EXPECT_EQ(live(), QStringList{"100 100 120 100 1"});
    // The ends are ordered here too: (500, 500)-(100, 900) is stored from x = 100.
    cmd(7, 1, {{50, 50}}, {10, 90});  // oblique right to left
    EXPECT_EQ(live().last(), "100 900 500 500 9");
    // The dimension figure is exempt: 1 unit gives it a direction.
    platform::ScriptedDialogs dialogs;
    // The handler must be registered before the command, because the dialog opens and is answered
    // inside KisoCmd.
    dialogs.onShow([](QDialog& d) {
        auto& e = static_cast<shared::EntryDialog&>(d);
        e.Text1->setText("1820");
        e.Command1->click();
    });
    cmd(11, 1, {{10, 10}}, {11, 11});  // equal differences: vertical
    // A figure row holds its place, then 10 x direction + last digit, then the value without that
    // digit. 1820 set vertically (direction 1) gives 10 and 182.
    EXPECT_EQ(live().last(), "100 100 10 182 12");
}

TEST_F(Foundation, PointToolsAndVents) {
    add(1000, 500, 1000, 2000, 1);
    add(0, 0, 600, 800, 2);
    add(0, 3000, 2000, 3000, 1);
    struct Case {
        int vx, vy;
        std::optional<std::array<int, 4>> vent;
    } cases[] = {{1005, 1200, std::array<int, 4>{1005, 1196, 1005, 1204}},
                 {300, 400, std::array<int, 4>{252, 336, 348, 464}},
                 {500, 3009, std::array<int, 4>{496, 3009, 504, 3009}},
                 {500, 3010, std::nullopt},
                 {2009, 3000, std::array<int, 4>{2005, 3000, 2013, 3000}},
                 {2011, 3000, std::nullopt}};
    // A pick counts as on the footing up to 9 tenths to the side (3009) but not 10, and a little
    // past its end (2009 but not 2011). The vent is centred on the pick, not moved onto the
    // footing's axis: 4 each way along a level or upright footing, and (48, 64) each way along the
    // slanting one, whose run is (600, 800).
    for (const Case& c : cases) EXPECT_EQ(VentSegment(c.vx, c.vy), c.vent) << c.vx << "," << c.vy;
    // Two footings at the pick: the lower index wins.
    add(995, 1000, 995, 1500, 1);
    EXPECT_EQ(VentSegment(1000, 1200), (std::array<int, 4>{1000, 1196, 1000, 1204}));
    cmd(2, 0, {}, {50, 60});
    cmd(6, 0, {}, {70, 80});
    // 100.5 units is 1005 tenths, the first pick of the table above, so the tool must store the
    // same segment as VentSegment returned, as kind 6.
    cmd(4, 0, {}, {100.5f, 120});
    EXPECT_EQ(live().mid(4), (QStringList{"500 600 500 600 3", "700 800 700 800 4", "1005 1196 1005 1204 6"}));
}

TEST_F(Foundation, AnchorBoltReadsTheCanvas) {
    add(100, 100, 1000, 100, 1);
    add(100, 500, 1000, 500, 2);
    add(500, 80, 500, 120, 9);  // a later line across the band
    platform::Canvas cv(200, 200);
    cv.Scale(0, 0, 200, 200);
    // The rows must be drawn first and in order, since the answer comes from what is on the
    // canvas. The third row is painted over the first one's band, so (500, 100) no longer counts
    // as footing.
    for (int i = 1; i <= 3; ++i) KisoDraw(cv, i);
    EXPECT_TRUE(AnchorOnFooting(cv, 300, 110));
    EXPECT_FALSE(AnchorOnFooting(cv, 300, 130));
    EXPECT_TRUE(AnchorOnFooting(cv, 300, 490));
    EXPECT_FALSE(AnchorOnFooting(cv, 500, 100));
}

TEST_F(Foundation, DrafingKernels) {
    EXPECT_EQ(DimensionValueMm(960, 1820), 1820);
    // 160 / 960 x 1820 = 303.3, kept as whole millimetres.
    EXPECT_EQ(DimensionValueMm(160, 1820), 303);
    EXPECT_EQ(DimensionFigureFields(2, 1820), std::make_pair(20, 182));
    // Direction 1 and value 5 give 10 + 5 and 0 tens; DimensionFigureValue below puts the two
    // fields together again.
    EXPECT_EQ(DimensionFigureFields(1, 5), std::make_pair(15, 0));
    EXPECT_EQ(DimensionFigureValue(15, 0), 5);
    const auto t = TextCharacters(QStringLiteral("A B"), 100);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].x, 100);
    EXPECT_EQ(t[0].code, 65);
    // Characters advance 75 each. The space takes its step but yields no entry, so B stands at 100
    // + 2 x 75.
    EXPECT_EQ(t[1].x, 250);
    const auto j = TextCharacters(QStringLiteral("基　礎"), 0);
    ASSERT_EQ(j.size(), 2u);
    // A two-byte code page character has its top bit set and so reads as negative in 16 bits,
    // which tells it from a single-byte one.
    EXPECT_LT(j[0].code, 0);
    EXPECT_EQ(j[1].x, 150);
}

TEST_F(Foundation, DimensionLines) {
    // Vertical: third click at x = 90 units.
    cmd(10, 3, {{100, 146}, {100, 50}}, {90, 0});
    // One command stores four rows: the measured line, an extension line at each end out to the
    // third click, and the figure at the middle. The 960 tenths between the points read 1820.
    EXPECT_EQ(live(), (QStringList{"1000 500 1000 1460 16", "900 500 1000 500 16", "900 1460 1000 1460 16",
                                   "1000 980 10 182 12"}));
    AllocateTable(StructTable::Foundation);
    // Oblique: measured along x, extension lines from y1.
    cmd(10, 3, {{0, 0}, {48, 30}}, {0, 50});
    // Only the 480 tenths in x count, not the slanting length: 480 / 960 x 1820 = 910, stored as
    // 20 and 91.
    EXPECT_EQ(live(), (QStringList{"0 0 480 300 16", "0 0 0 500 16", "480 0 480 500 16", "240 0 20 91 12"}));
    AllocateTable(StructTable::Foundation);
    cmd(10, 3, {{0, 0}, {16, 0}}, {0, 20});
    // 160 tenths read 303, so the last digit goes into the direction field: 20 + 3, with 30 beside
    // it.
    EXPECT_EQ(live().last(), "80 0 23 30 12");
}

TEST_F(Foundation, TextAndDeletes) {
    platform::ScriptedDialogs dialogs;
    dialogs.onShow([](QDialog& d) {
        auto& e = static_cast<shared::EntryDialog&>(d);
        e.Text1->setText("A B");
        e.Command1->click();
    });
    cmd(12, 0, {}, {10, 20});
    EXPECT_EQ(live(), (QStringList{"100 200 0 65 13", "250 200 0 66 13"}));
    AllocateTable(StructTable::Foundation);
    add(0, 500, 1000, 500, 9);     // crossing lines
    add(500, 0, 500, 1000, 10);
    add(0, 500, 1000, 500, 8);     // slab edge through the point
    add(0, 500, 1000, 500, 15);
    platform::ScriptedMsgBoxes boxes;
    cmd(13, 0, {}, {50, 50});
    // The two plain lines through the point go. The slab's edge and hatch lie there as well but
    // are passed over, as this tool leaves slabs whole.
    EXPECT_EQ(live(), (QStringList{"0 500 1000 500 8", "0 500 1000 500 15"}));
    EXPECT_EQ(boxes.beeps(), 2);
    AllocateTable(StructTable::Foundation);
    add(100, 100, 900, 100, 9);
    add(100, 200, 1500, 200, 9);   // one end outside
    add(300, 300, 300, 300, 4);
    add(300, 300, 700, 300, 8);
    cmd(14, 2, {{0, 0}}, {100, 100});
    // Only rows with both ends inside the range go, so the line reaching x = 1500 stays; the slab
    // edge stays although it lies wholly inside.
    EXPECT_EQ(live(), (QStringList{"100 200 1500 200 9", "300 300 700 300 8"}));
}

TEST_F(Foundation, TidyPasses) {
    // Rows as planted and as they should remain. Footings of one kind on one line join across a
    // gap of up to 30: 960 to 990 joins, 960 to 991 does not. Points work by nearness whatever
    // their kind, the earlier row staying, and 30 apart is already far enough to keep both.
    struct Case {
        std::vector<std::array<int, 5>> in;
        QStringList out;
    } cases[] = {
        {{{0, 0, 960, 0, 1}, {960, 0, 1920, 0, 1}}, {"0 0 1920 0 1"}},
        {{{0, 0, 960, 0, 1}, {990, 0, 1920, 0, 1}}, {"0 0 1920 0 1"}},
        {{{0, 0, 960, 0, 1}, {991, 0, 1920, 0, 1}}, {"0 0 960 0 1", "991 0 1920 0 1"}},
        {{{0, 0, 1000, 0, 1}, {500, 0, 1500, 0, 1}}, {"0 0 1500 0 1"}},
        {{{0, 0, 1500, 0, 1}, {500, 0, 1000, 0, 1}}, {"0 0 1500 0 1"}},
        {{{80, 0, 95, 0, 1}, {100, 0, 3000, 0, 1}}, {"80 0 3000 0 1"}},
        {{{500, 0, 500, 960, 1}, {500, 960, 500, 1920, 1}}, {"500 0 500 1920 1"}},
        {{{0, 0, 960, 0, 1}, {960, 0, 1920, 0, 2}}, {"0 0 960 0 1", "960 0 1920 0 2"}},
        {{{0, 0, 960, 0, 1}, {0, 10, 960, 10, 1}}, {"0 0 960 0 1", "0 10 960 10 1"}},
        {{{100, 100, 100, 100, 4}, {120, 110, 120, 110, 3}}, {"100 100 100 100 4"}},
        {{{100, 100, 100, 100, 4}, {130, 100, 130, 100, 3}}, {"100 100 100 100 4", "130 100 130 100 3"}},
    };
    for (const Case& c : cases) {
        AllocateTable(StructTable::Foundation);
        for (const auto& e : c.in) add(e[0], e[1], e[2], e[3], e[4]);
        KisoPack();
        EXPECT_EQ(live(), c.out) << c.out.join('|').toStdString();
        // live() skips emptied rows, so the count is checked as well: the pass must also close the
        // gaps it leaves.
        EXPECT_EQ(FoundationLast(), c.out.size() + 1);
    }
    AllocateTable(StructTable::Foundation);
    add(0, 0, 960, 0, 2);
    add(0, 0, 960, 0, 1);  // equal to an earlier block footing: stays
    add(0, 0, 960, 0, 16);
    add(0, 0, 960, 0, 8);  // a slab's edge on the footing: stays with its slab
    add(0, 0, 960, 0, 1);
    KisoDedup();
    EXPECT_EQ(live(), (QStringList{"0 0 960 0 2", "0 0 960 0 1", "0 0 960 0 8"}));
    // Compaction: 1, 3, 5 of 5 live slots move to 1..3.
    AllocateTable(StructTable::Foundation);
    // Even rows get kind 0, the mark of an emptied row.
    for (int i = 1; i <= 5; ++i) add(i, i, i, i, i % 2 ? 9 : 0);
    KisoCompact();
    EXPECT_EQ(FoundationCount, 4.0f);
    EXPECT_EQ(live(), (QStringList{"1 1 1 1 9", "3 3 3 3 9", "5 5 5 5 9"}));
    // live() stops at the new count, so the vacated rows are read directly; they must be cleared,
    // not left holding old copies.
    EXPECT_EQ(FoundationTable(5, 4), 0);
    EXPECT_EQ(FoundationTable(5, 5), 0);
}

TEST_F(Foundation, SquareSlabAndItsArea) {
    platform::ScriptedMsgBoxes boxes;
    cmd(5, 6, {{0, 0}, {96, 0}, {96, 96}, {0, 96}, {0, 0}}, {0, 0});
    const QStringList all = live();
    // Four edges of kind 8, then nine hatch lines of kind 15.
    ASSERT_EQ(all.size(), 4 + 9);
    EXPECT_EQ(all.mid(0, 4), (QStringList{"0 0 960 0 8", "960 0 960 960 8", "0 960 960 960 8", "0 0 0 960 8"}));
    EXPECT_EQ(all[4], "0 608 352 960 15");
    EXPECT_TRUE(all.contains("0 0 960 960 15"));
    QList<int> qs;
    for (int i = 4; i < all.size(); ++i) {
        const QStringList v = all[i].split(' ');
        // The hatch runs at 45 degrees, so x - y is the same along a whole line and serves as its
        // position: 0 - 608 and 352 - 960 are both -608. The lines come in threes, 42 apart.
        qs << v[0].toInt() - v[1].toInt();
    }
    EXPECT_EQ(qs, (QList<int>{-608, -566, -524, -42, 0, 42, 524, 566, 608}));
    EXPECT_FLOAT_EQ(KisoSlabArea(), 1.82f * 1.82f);
    // Sums are held in tenths: 1.82 x 1.82 = 3.3124 square metres becomes 33.
    EXPECT_EQ(KisoSums()[7], 33);
    // Closed at the third click: nothing.
    AllocateTable(StructTable::Foundation);
    cmd(5, 6, {{0, 0}, {96, 0}, {0, 0}}, {0, 0});
    EXPECT_EQ(FoundationCount, 1.0f);
    // A nearly closing point is pulled aside: the outline has a gap, the area is still measured as closed.
    const auto v = SlabVertices({{0, 0}, {96, 0}, {96, 96}, {0, 96}, {4, 4}});
    // (4, 4) follows (0, 96): 4 units off in x is straightened to the previous vertex's 0, while
    // y, far from 96, stays at 40.
    EXPECT_EQ(v.back(), (std::array<int, 2>{0, 40}));
    // Closed on point 1 after a point near its x: the last edge (30, 960)-(30, 0)
    // ends beside vertex 1, and the outline, closed across the gap, is
    // 930 x 960 tenths (1.763125 x 1.82 m), not the triangle traced one way
    // from the first edge.
    AllocateTable(StructTable::Foundation);
    cmd(5, 6, {{0, 0}, {96, 0}, {96, 96}, {3, 96}, {0, 0}}, {0, 0});
    EXPECT_EQ(live().mid(0, 4), (QStringList{"0 0 960 0 8", "960 0 960 960 8", "30 960 960 960 8", "30 0 30 960 8"}));
    EXPECT_NEAR(KisoSlabArea(), 1.763125 * 1.82, 1e-5);
    EXPECT_EQ(KisoSums()[7], 32);
    // The limit lies between 4 and 5 units: a pick 4 off takes the previous vertex's x, a pick 5
    // off keeps its own.
    EXPECT_EQ(SlabVertices({{0, 0}, {4, 50}})[1], (std::array<int, 2>{0, 500}));
    EXPECT_EQ(SlabVertices({{0, 0}, {5, 50}})[1], (std::array<int, 2>{50, 500}));
    // Deleting every slab: No keeps them, Yes removes edges and hatch only.
    AllocateTable(StructTable::Foundation);
    // A footing exactly along the slab's first edge, to show that the deletion goes by kind and
    // not by place.
    add(0, 0, 960, 0, 1);
    cmd(5, 6, {{0, 0}, {96, 0}, {96, 96}, {0, 96}, {0, 0}}, {0, 0});
    boxes.answer(platform::MsgResult::No);
    cmd(15, 1, {}, {0, 0});
    // One footing, four edges and nine hatch lines.
    EXPECT_EQ(live().size(), 14);
    boxes.answer(platform::MsgResult::Yes);
    cmd(15, 1, {}, {0, 0});
    EXPECT_EQ(live(), QStringList{"0 0 960 0 1"});
}

TEST_F(Foundation, QuantityTotals) {
    // Empty drawing: seven lines of 0.
    auto lines = KisoQuantities(KisoSums());
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& l : lines) EXPECT_EQ(l.quantity, 0);
    add(0, 0, 960, 0, 1);
    // 960 tenths are 1.82 m, held as 18 tenths of a metre.
    EXPECT_EQ(KisoSums()[1], 18);
    EXPECT_DOUBLE_EQ(KisoQuantities(KisoSums())[0].quantity, 1.8);
    AllocateTable(StructTable::Foundation);
    for (int i = 0; i < 3; ++i) add(0, i * 500, 965, i * 500, 1);
    EXPECT_EQ(KisoSums()[1], 55);  // 96, 192, 288 -> 288 / 48 * 9.1 = 54.6
    AllocateTable(StructTable::Foundation);
    add(0, 0, 1000, 0, 1);
    add(500, 0, 1500, 0, 1);
    add(0, 5000, 0, 5000, 6);
    add(3000, 5000, 3000, 5000, 7);
    add(3010, 5010, 3010, 5010, 5);  // repeats the vent within 30: dropped
    // The tidy pass must come before the sums. Joined, the footings run 1500 tenths, 150 / 48 x
    // 9.1 = 28.4; counted apart, the overlap would be measured twice and give 38.
    KisoPack();
    const auto s = KisoSums();
    EXPECT_EQ(s[1], 28);
    // Kinds 6 and 7 are counted together, 10 for each place, so that counts share the tenths of
    // the lengths.
    EXPECT_EQ(s[6], 20);
    EXPECT_EQ(s[5], 0);
    const QByteArray bytes = QuantityListBytes(KisoQuantities(s));
    EXPECT_TRUE(bytes.contains("\",2.8,\""));
    EXPECT_TRUE(bytes.contains("\",2,\""));
    EXPECT_EQ(bytes.count("\r\n"), 7);
    // A stray slab edge beeps and adds nothing.
    AllocateTable(StructTable::Foundation);
    add(0, 0, 960, 0, 8);
    int beeps = 0;
    platform::ScriptedMsgBoxes boxes;
    // A single edge closes no outline, so there is no area to measure.
    EXPECT_EQ(KisoSlabArea(&beeps), 0.0f);
    EXPECT_EQ(beeps, 1);
}

// A large plan: the footing lengths pass 16 bits summed (40 x 9600) but not
// in metres (7280 tenths); a total no drawing field holds is named once and
// stored as 0.
TEST_F(Foundation, LargePlanSums) {
    for (int i = 0; i < 40; ++i) add(0, i * 100, 9600, i * 100, 1);
    EXPECT_EQ(KisoSums()[1], 7280);
    std::array<int, 11> s{};
    // 40000 and 33000 are beyond a signed 16-bit field's 32767, while 125 fits and must still be
    // stored. Both items are named in one message.
    s[1] = 40000, s[2] = 125, s[7] = 33000;
    platform::ScriptedMsgBoxes boxes;
    KisoStoreTotals(s);
    EXPECT_EQ(DrawingTotals[1], 0);
    EXPECT_EQ(DrawingTotals[2], 125);
    EXPECT_EQ(DrawingTotals[7], 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("布　基　礎")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("土間コンクリート")));
    EXPECT_FALSE(boxes.shown()[0].text.contains(QStringLiteral("ブロック")));
}

TEST_F(Foundation, WorkTxtLineForm) {
    // Whole values without a point, no trailing zeros (a value below 1 without its
    // leading zero, as the shared writer does), quantities through "###0.0".
    std::array<int, 11> s{};
    // Set in the order the lines are written: item 4 comes last in the list, after 7.
    s[1] = 18, s[2] = 125, s[3] = 30, s[5] = 5, s[6] = 0, s[7] = 33, s[4] = 400;
    const QByteArray bytes = QuantityListBytes(KisoQuantities(s));
    // Skipping empty parts also hides the piece after the final line end, so that ending is
    // checked separately below.
    const QStringList lines = base::FromSjis(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("\"布　基　礎　　　\",1.8,\"ｍ\""),
                                  QStringLiteral("\"ブロック基礎　　\",12.5,\"ｍ\""),
                                  QStringLiteral("\"独立基礎　　　　\",3,\"ケ所\""),
                                  QStringLiteral("\"アンカーボルト　\",.5,\"本\""),
                                  QStringLiteral("\"換気孔　　　　　\",0,\"ケ所\""),
                                  QStringLiteral("\"土間コンクリート\",3.3,\"㎡\""),
                                  QStringLiteral("\"束　石　　　　　\",40,\"ケ所\"")}));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Each item text is 16 bytes on the code page.
    EXPECT_EQ(base::ToSjis(QStringLiteral("土間コンクリート")).size(), 16);
}

TEST_F(Foundation, DrawerByKind) {
    auto draw = [](std::array<int, 5> e) {
        AllocateTable(StructTable::Foundation);
        add(e[0], e[1], e[2], e[3], e[4]);
        platform::Canvas cv(400, 400);
        // The origin lies mid-canvas, so symbols reaching below 0 still fall on it.
        cv.Scale(-200, -200, 200, 200);
        platform::Canvas::Recorder rec(cv);
        KisoDraw(cv, 1);
        return plan_draw_testing::CallTexts(rec.calls());
    };
    // A level or upright footing is one filled box reaching 2 units beyond its line on every side:
    // 10 to 50 becomes 8 to 52. The kind shows only in the colour, 12 or 13.
    EXPECT_EQ(draw({100, 300, 500, 300, 1}), QStringList{"BoxF(8,28,52,32) c12"});
    EXPECT_EQ(draw({100, 300, 100, 900, 2}), QStringList{"BoxF(8,28,12,92) c13"});
    const QStringList oblique = draw({0, 0, 300, 400, 1});
    ASSERT_EQ(oblique.size(), 6);
    // The edge line is moved square to the run: for a (30, 40) run the offset (1.68, -1.26) is 2.1
    // units long.
    EXPECT_EQ(oblique.first(), "Line(1.68,-1.26,31.68,38.74) c12");
    EXPECT_EQ(draw({100, 100, 100, 100, 3}), (QStringList{"Box(8,8,12,12) c0", "Box(4,4,16,16) c0"}));
    EXPECT_EQ(draw({100, 100, 100, 100, 4}), (QStringList{"Line(2,10,18,10) c9", "Line(10,2,10,18) c9"}));
    // A vent is drawn 8 units beyond each stored end, 119.6 - 8 = 111.6, and 2 to each side, so
    // its 8 tenths of stored length serve mainly to give place and direction.
    EXPECT_EQ(draw({1005, 1196, 1005, 1204, 6}), QStringList{"Box(98.5,111.6,102.5,128.4) c0"});
    EXPECT_EQ(draw({252, 336, 348, 464, 6}).size(), 4);
    EXPECT_EQ(draw({0, 0, 100, 0, 15}), QStringList{"Line(0,0,10,0) c0"});
    EXPECT_EQ(draw({0, 0, 100, 0, 9}), QStringList{"Line(0,0,10,0) c3"});
    EXPECT_TRUE(draw({0, 0, 100, 0, 14}).isEmpty());
    EXPECT_TRUE(draw({0, 0, 100, 0, 19}).isEmpty());
}

// The tidy pass with its line and point indexes gives the table trying every
// element gives: footings of both kinds level, upright and slanting on a few
// shared lines (touching, overlapping, a little apart, far apart along the
// line, stored either way round), footings without length that meet every
// line, lines one unit apart, and points repeated within and just beyond 29;
// once scattered at random and once as a block tiled over a grid.
TEST_F(Foundation, IndexedTidyPassAgreesWithEveryElement) {
    // The fixed seed gives the same rows on every run, so a failing round can be repeated.
    testing_support::CaseRandom next{11u};
    // Unlike live(), this lists emptied rows too, so both ways must agree on the whole table,
    // including its order and length.
    const auto table = [] {
        QStringList out;
        for (int i = 1; i <= FoundationLast() - 1; ++i) {
            QStringList v;
            for (int f = 1; f <= 5; ++f) v << QString::number(FoundationTable(f, i));
            out << v.join(' ');
        }
        return out;
    };
    using Rows = std::vector<std::array<int, 5>>;
    const auto randomRows = [&] {
        Rows rows;
        const int kinds[] = {1, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 15};
        for (int e = 0; e < 120; ++e) {
            const int k = kinds[next(0, int(std::size(kinds)) - 1)];
            const int line = 480 * next(0, 3) + (next(0, 4) == 0 ? next(-1, 1) : 0);
            // The 35 of play around multiples of 240 puts gaps on both sides of the limit of 30.
            // About one row in five has no length.
            const int a = 240 * next(0, 12) + next(-35, 35), L = next(0, 4) == 0 ? 0 : 30 * next(1, 40);
            std::array<int, 5> r{};
            switch (next(0, 3)) {
                case 0: r = {a, line, a + L, line, k}; break;
                case 1: r = {line, a, line, a + L, k}; break;
                case 2: r = {a, a + line, a + L, a + line + L, k}; break;
                default: r = {a, line, a + 2 * L, line + L, k}; break;
            }
            // Kinds 3 to 7 are points, stored with both ends equal.
            if (k >= 3 && k <= 7) r[2] = r[0], r[3] = r[1];
            // add keeps the order given, so about a third of the rows reach the pass with their
            // ends swapped.
            if (next(0, 2) == 0) std::swap(r[0], r[2]), std::swap(r[1], r[3]);
            rows.push_back(r);
        }
        return rows;
    };
    const auto tiledRows = [] {
        const Rows block = {{0, 0, 960, 0, 1},       {940, 0, 1920, 0, 1},   {1920, 0, 0, 0, 1},
                            {0, 0, 0, 1440, 1},      {0, 1440, 0, 2880, 2},  {0, 700, 0, 700, 1},
                            {0, 0, 480, 480, 1},     {500, 500, 960, 960, 1}, {960, 960, 1500, 1500, 1},
                            {480, 480, 480, 480, 4}, {500, 490, 500, 490, 3}, {509, 480, 509, 480, 5},
                            {1920, 10, 960, 10, 1},  {0, 2880, 1920, 2880, 2}};
        Rows rows;
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 4; ++tx)
                for (auto r : block) {
                    // The step equals the block's own size, 1920 x 2880, so footings on a block's
                    // border meet or repeat those of the next one.
                    r[0] += 1920 * tx, r[2] += 1920 * tx, r[1] += 2880 * ty, r[3] += 2880 * ty;
                    rows.push_back(r);
                }
        return rows;
    };
    int kept = 0, dropped = 0;
    for (int round = 0; round < 21; ++round) {
        const Rows rows = round == 20 ? tiledRows() : randomRows();
        QStringList out[2];
        for (int every = 0; every < 2; ++every) {
            AllocateTable(StructTable::Foundation);
            for (const auto& r : rows) add(r[0], r[1], r[2], r[3], r[4]);
            // The table is refilled with the same rows for each way; true tries every element and
            // is the reference for the indexed pass.
            KisoPack(every == 1);
            out[every] = table();
        }
        EXPECT_EQ(out[0], out[1]) << round;
        kept += int(out[1].size());
        dropped += int(rows.size()) - int(out[1].size());
    }
    // Both merging and keeping apart happened.
    EXPECT_GT(kept, 500);
    // Without these two counts, a pass that did nothing, or rows that gave it nothing to join,
    // would still compare equal.
    EXPECT_GT(dropped, 200);
}
