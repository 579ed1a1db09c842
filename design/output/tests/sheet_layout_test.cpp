// The sheet of the standard drawings: slots from the drawing file headers,
// frames on the preview, placing and removing, settings and the wall pre-pass.
#include "design/output/sheet_layout.h"

#include "base/testing/test_support.h"
#include "design/output/output_run.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace design {
namespace {

using testing_support::TempProgramFolder;

// Builds a drawing file image of 256-byte records. Words are 16 bits, low byte first and numbered
// from 1, so word n sits at bytes 2n-2 and 2n-1: word 73 lands at 144 and 145. Words left out stay
// 0, and n must fit within the records asked for.
QByteArray Header(std::initializer_list<std::pair<int, int16_t>> words, int records = 2) {
    QByteArray b(256 * records, '\0');
    for (auto [n, v] : words) {
        b[2 * n - 2] = char(v & 0xFF);
        b[2 * n - 1] = char((v >> 8) & 0xFF);
    }
    return b;
}

// ASSERT_TRUE in a helper ends just the helper, so a failed fill is recorded and the calling test
// still goes on to its own checks.
void PrepareTable(const QString& folder) {
    base::Trap trap([](int) { return base::TrapAnswer::Leave; });
    ASSERT_TRUE(FillSheetTable(folder, QStringLiteral("ABC"), 1820, trap));
}

TEST(SheetFiles, SlotsFromHeadersAndAbsentFilesLeftAlone) {
    TempProgramFolder tmp;
    const QString d = tmp.dataPath();
    // Floors 1 and 2 only; floor 1 is five modules wide (4800 at 1820 -> 91 mm).
    testing_support::WriteAll(d + "ABC.M1", Header({{73, 0}, {74, 4800}, {75, 0}, {76, 2400}, {82, 10}, {83, 490}, {84, 0}, {85, 96}}));
    PrepareTable(d);
    // 4800 / 48 x 0.91 = 91, with 0.91 coming from the module of 1820.
    EXPECT_EQ(SheetLayoutTable(1, 4), 91);
    EXPECT_EQ(SheetLayoutTable(1, 5), 46);  // 2400 / 48 x 0.91 = 45.5 -> 46 (half to even)
    EXPECT_EQ(SheetLayoutTable(1, 8), 1);
    EXPECT_EQ(SheetLayoutTable(2, 8), 1);
    EXPECT_EQ(SheetLayoutTable(2, 9), 10);
    for (int s = 3; s <= 18; ++s) EXPECT_EQ(SheetLayoutTable(s, 8), 0) << s;
    // These columns hold their start values in all 18 slots, whether or not a drawing file was
    // found: position (150, 80), direction 1, scale 2 and not placed.
    for (int s = 1; s <= 18; ++s) {
        EXPECT_EQ(SheetLayoutTable(s, 1), 150);
        EXPECT_EQ(SheetLayoutTable(s, 2), 80);
        EXPECT_EQ(SheetLayoutTable(s, 3), 1);
        EXPECT_EQ(SheetLayoutTable(s, 7), 2);
        EXPECT_EQ(SheetLayoutTable(s, 6), 0);
    }
    // No other drawing file was created.
    EXPECT_EQ(QDir(d).entryList(QDir::Files), QStringList{QStringLiteral("ABC.M1")});
    // The chooser keeps one text per slot, blank for slots without a drawing. The default-made
    // strings here compare equal to empty ones.
    QStringList expected(18);
    expected[0] = QStringLiteral("平面1F");
    expected[1] = QStringLiteral("平面2F");
    EXPECT_EQ(ChooserTexts(), expected);
}

TEST(SheetFiles, ShortFilesDegenerateExtentsAndTheSitePlan) {
    TempProgramFolder tmp;
    const QString d = tmp.dataPath();
    testing_support::WriteAll(d + "ABC.M5", Header({{6, 0}, {7, 480}, {8, 0}, {9, 480}}, 1));   // header only
    // One record and 100 bytes more: longer than a header, yet short of a second full record, so
    // it counts as no drawing.
    testing_support::WriteAll(d + "ABC.M6", Header({{6, 0}, {7, 480}, {8, 0}, {9, 480}}, 1).append(100, '\0'));
    // Equal x words make the width 0, and such a slot is refused although the file has its full
    // length and a good height.
    testing_support::WriteAll(d + "ABC.M7", Header({{6, 100}, {7, 100}, {8, 0}, {9, 480}}));   // equal x
    testing_support::WriteAll(d + "ABC.M8", Header({{12, 0}, {13, 4800}, {14, 0}, {15, 4800}}));
    testing_support::WriteAll(d + "ABC.M3", Header({{16, 0}, {17, 960}, {18, 0}, {19, 480}}));
    PrepareTable(d);
    EXPECT_EQ(SheetLayoutTable(14, 8), 0);
    EXPECT_EQ(testing_support::ReadAll(d + "ABC.M5").size(), 256);  // kept as it was
    EXPECT_EQ(SheetLayoutTable(15, 8), 0);                          // 1.4 records
    EXPECT_TRUE(QFile::exists(d + "ABC.M6"));
    EXPECT_EQ(SheetLayoutTable(16, 8), 0);
    EXPECT_EQ(SheetLayoutTable(16, 4), 0);
    // The site plan's height is stored 720 larger than the 4800 of the header. 5520 / 48 = 115
    // then gives column 5, and neither size takes the 0.91 of the floor plans.
    EXPECT_EQ(SheetLayoutTable(17, 12), 5520);
    EXPECT_EQ(SheetLayoutTable(17, 4), 100);
    EXPECT_EQ(SheetLayoutTable(17, 5), 115);
    // Slots 6 and 7 both read ABC.M3 but different words of it, so one face can be absent while
    // the next is present.
    EXPECT_EQ(SheetLayoutTable(6, 8), 0);   // face 1 has no extents
    EXPECT_EQ(SheetLayoutTable(7, 4), 18);  // face 2: 960 / 48 x 0.91 = 18.2
    EXPECT_EQ(SheetLayoutTable(7, 5), 9);
}

TEST(SheetFiles, OverflowingExtentIsReported) {
    TempProgramFolder tmp;
    // 30000 - (-30000) = 60000 does not fit in 16 bits, which raises error 6.
    testing_support::WriteAll(tmp.dataPath() + "ABC.M5", Header({{6, -30000}, {7, 30000}, {8, 0}, {9, 480}}));
    QList<int> reported;
    base::Trap trap([&](int e) {
        reported << e;
        return base::TrapAnswer::Ignore;
    });
    // With Ignore as the answer the fill carries on and still returns true; the slot that
    // overflowed just stays without a drawing.
    EXPECT_TRUE(FillSheetTable(tmp.dataPath(), QStringLiteral("ABC"), 1820, trap));
    EXPECT_EQ(reported, QList<int>{6});
    EXPECT_EQ(SheetLayoutTable(14, 8), 0);
}

TEST(SheetLayout, FramesOnThePreview) {
    SheetLayoutTable.clear();
    SheetLayoutTable(1, 4) = 200;
    SheetLayoutTable(1, 5) = 150;
    // Paper code 4 enlarges the preview by about 1.414: 200 becomes 282.8 and 150 becomes 212.1,
    // both rounded to the nearest whole number. Direction 2 below exchanges the two results.
    const FrameSize a4 = MenuFrame(1, 4, 1, 2);
    EXPECT_EQ(a4.w, 283);
    EXPECT_EQ(a4.h, 212);
    const FrameSize turned = MenuFrame(1, 4, 2, 2);
    EXPECT_EQ(turned.w, 212);
    EXPECT_EQ(turned.h, 283);
    SheetLayoutTable(1, 4) = 100;
    SheetLayoutTable(1, 7) = 4;
    SheetLayoutTable(1, 3) = 1;
    EXPECT_EQ(PreviewFrame(1, 1).w, 25);  // 2 / 4 x 100 x 0.4994 = 24.97
    // A scale of 1 doubles the size before the paper factor, so 20000 passes 32767 and the call
    // must raise error 6 instead of wrapping round.
    SheetLayoutTable(1, 4) = 20000;
    SheetLayoutTable(1, 7) = 1;
    EXPECT_EQ(testing_support::ErrorOf([] { MenuFrame(1, 4, 1, 1); }), 6);
}

TEST(SheetLayout, PlacingAndRemoving) {
    SheetLayoutTable.clear();
    for (int s : {1, 2, 3}) {
        SheetLayoutTable(s, 8) = 1;
        SheetLayoutTable(s, 4) = 50;
        SheetLayoutTable(s, 5) = 50;
    }
    // The y handed in is the lower edge and the fourth argument the height, so the stored top is
    // 300 - 50 = 250. The last two arguments are direction and scale.
    PlaceSlot(1, 200, 300, 50, 1, 2);
    EXPECT_EQ(SheetLayoutTable(1, 1), 200);
    EXPECT_EQ(SheetLayoutTable(1, 2), 250);
    EXPECT_EQ(SheetLayoutTable(1, 6), 1);
    PlaceSlot(2, 220, 320, 50, 2, 2);  // overlaps slot 1
    EXPECT_EQ(SheetLayoutTable(2, 3), 2);
    PlaceSlot(3, 400, 150, 50, 1, 2);
    EXPECT_EQ(RemoveAt(100, 100, 3), 0);
    // Slot 1 covers x 200 to 250 and y 250 to 300, slot 2 x 220 to 270 and y 270 to 320. The point
    // (230, 280) lies in both, and one call removes both.
    EXPECT_EQ(RemoveAt(230, 280, 3), 2);  // both overlapping frames
    EXPECT_EQ(SheetLayoutTable(1, 6), 0);
    EXPECT_EQ(SheetLayoutTable(2, 6), 0);
    EXPECT_EQ(RemoveAt(450, 120, 3), 1);  // exactly on the right edge (400 + 50)
}

TEST(SheetLayout, PlotPointOfAFrameCorner) {
    // x = 140 is the left edge of this paper on the preview. Plot y runs upward while preview y
    // runs downward, so a point near the top gets a large value.
    const PlotPoint a3 = SheetToPlot(140, 60, 3);
    EXPECT_EQ(a3.x, 0);
    EXPECT_EQ(a3.y, 2900);
    const PlotPoint a1 = SheetToPlot(186, 300, 1);
    EXPECT_EQ(a1.x, 1001);  // (186 - 136) / 0.4994 x 10 = 1001.2
    EXPECT_EQ(a1.y, 981);   // (355 - 6 - 300) / 0.4994 x 10 = 981.18
}

TEST(SheetLayout, SettingsOfTheLayoutWindow) {
    shared::EnvSettings env;
    // Each call changes one line in a fresh copy of the blank settings, so no case sees the value
    // of another. The plot settings passed in hold paper 3, command set 2, origin 1 and step
    // factor 1.
    const auto with = [&](int line, const QString& v) {
        shared::EnvSettings e = env;
        e[line] = v;
        return PrsetFrom(e, 90, shared::plot::PlotSettings{3, 2, 1, 1});
    };
    // The factor is the number of steps in 0.1 mm: 0.1 / 0.025 = 4. Text that is not accepted
    // falls back to 1, as the loop below checks.
    EXPECT_EQ(with(7, "0.025").set.stepFactor, 4);
    EXPECT_EQ(with(7, "0.025").labels[4], QStringLiteral("0.025mmｽﾃｯﾌﾟ"));
    for (const char* bad : {"0.25", ""}) {
        EXPECT_EQ(with(7, bad).set.stepFactor, 1);
        EXPECT_EQ(with(7, bad).labels[4], QStringLiteral("0.1mmｽﾃｯﾌﾟ"));
    }
    EXPECT_EQ(with(5, QStringLiteral("プリンタ")).set.commandSet, 2);
    // For GP-GL the origin label is blank and the origin passed in stays, whereas an unknown
    // origin text with the other command set turns it into 2.
    const PrsetResult gp = with(5, "GP-GL");
    EXPECT_EQ(gp.set.commandSet, 1);
    EXPECT_EQ(gp.labels[1], QString());
    EXPECT_EQ(gp.set.origin, 1);  // kept
    EXPECT_EQ(with(6, QStringLiteral("中央")).labels[1], QStringLiteral("原点 中央"));
    EXPECT_EQ(with(6, "x").set.origin, 2);
    EXPECT_EQ(with(4, "COM9").labels[2], QStringLiteral("ﾎﾟｰﾄ COM1"));
    EXPECT_EQ(OutputPort("LPT"), QStringLiteral("LPT1"));
    EXPECT_EQ(OutputPort("XYZ"), QStringLiteral("COM1"));
    EXPECT_EQ(OutputPort("LPT3"), QStringLiteral("LPT3"));
    // The result is 1 although paper 3 was passed in, so the old paper is not kept for this name.
    EXPECT_EQ(with(8, "A5").set.paper, 1);
    EXPECT_EQ(with(8, "A3").labels[3], QStringLiteral("用紙  A3"));
    shared::EnvSettings dxf;
    dxf[2] = QStringLiteral("/data/dxf/");
    EXPECT_EQ(PrsetFrom(dxf, 91, {}).labels[0], QStringLiteral("/data/dxf/"));
}

// ---- Wall pre-pass --------------------------------------------------------------

struct PlanFixture {
    // Indexed by field, floor and element: fields 1 to 4 are the start and end point, field 5 the
    // kind.
    base::Table<int16_t, 3> t;
    // The next unused element number of each floor. Numbers start at 1, so the last element in use
    // is next - 1.
    base::Table<int16_t, 2> next;
    PlanFixture() {
        // Room for elements up to number 20 on a floor; a test that adds more must call ReDim
        // first.
        t.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 9}, base::Bounds{1, 5}, base::Bounds{0, 20}});
        next.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 1}, base::Bounds{1, 5}});
        for (int f = 1; f <= 5; ++f) next(1, f) = 1;
    }
    int add(int floor, int kind, int x1, int y1, int x2, int y2) {
        const int j = next(1, floor)++;
        t(1, floor, j) = int16_t(x1), t(2, floor, j) = int16_t(y1), t(3, floor, j) = int16_t(x2), t(4, floor, j) = int16_t(y2);
        t(5, floor, j) = int16_t(kind);
        return j;
    }
    std::array<int, 4> at(int floor, int j) const {
        return {t(1, floor, j), t(2, floor, j), t(3, floor, j), t(4, floor, j)};
    }
};

TEST(WallPrep, FreeOpeningEndsAreLengthened) {
    EXPECT_EQ(HalfWallPush(1820, 105), 25);
    EXPECT_EQ(HalfWallPush(2010, 105), 25);
    EXPECT_EQ(HalfWallPush(1820, 50), 10);
    PlanFixture p;
    p.add(1, 101, 0, 0, 480, 0);       // walls (kind 1 with a hundreds digit)
    p.add(1, 1, 960, 0, 1440, 0);
    const int door = p.add(1, 4, 480, 0, 960, 0);         // between two wall ends
    const int window = p.add(1, 6, 1500, 0, 1440, 0);     // end joined, start free (start is the larger x)
    const int slanted = p.add(1, 2, 0, 0, 300, 400);      // start joined, end free
    const int midWall = p.add(1, 11, 200, 0, 200, 300);   // meets the middle of a wall only
    const int vertical = p.add(1, 7, 2000, 500, 2000, 100);
    const int deleted = p.add(1, 0, 5, 5, 50, 5);
    p.add(1, 3, 200, 300, 0, 0);  // column at (200, 300): joins the end of midWall
    p.add(2, 6, 0, 0, 96, 0);
    p.add(4, 6, 0, 0, 96, 0);
    StdWallPrep(p.t, p.next, 3, 25);
    EXPECT_EQ(p.at(1, door), (std::array<int, 4>{480, 0, 960, 0}));
    EXPECT_EQ(p.at(1, window), (std::array<int, 4>{1525, 0, 1440, 0}));
    // The push runs along the element: (300, 400) has length 500, so 25 units add 25 x 3/5 = 15 to
    // x and 25 x 4/5 = 20 to y.
    EXPECT_EQ(p.at(1, slanted), (std::array<int, 4>{0, 0, 315, 420}));
    // The start touches a wall away from its ends, which does not count as joined, so it moves by
    // 25 to y = -25. The end is held by the column.
    EXPECT_EQ(p.at(1, midWall), (std::array<int, 4>{200, -25, 200, 300}));
    EXPECT_EQ(p.at(1, vertical), (std::array<int, 4>{2000, 525, 2000, 75}));
    EXPECT_EQ(p.at(1, deleted), (std::array<int, 4>{5, 5, 50, 5}));
    EXPECT_EQ(p.at(2, 1), (std::array<int, 4>{-25, 0, 121, 0}));
    EXPECT_EQ(p.at(4, 1), (std::array<int, 4>{0, 0, 96, 0}));  // past the floor count
}

// The wall ends looked up in their table give what going over every element
// gives: ends on a coarse grid (so that openings meet wall ends, other
// openings' ends and the middles of walls), negative coordinates, kinds with
// hundreds digits, negative kinds and deleted elements, several floors.
TEST(WallPrep, LookedUpWallEndsAgreeWithEveryElement) {
    testing_support::CaseRandom next{96u};
    // Kinds are compared by their last two digits, so 101, 304 and 206 stand for 1, 4 and 6.
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 101, 304, -1, -99, 12, 206};
    int moved = 0, kept = 0;
    for (int round = 0; round < 30; ++round) {
        PlanFixture p;
        p.t.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 9}, base::Bounds{1, 5}, base::Bounds{0, 200}});
        for (int f = 1; f <= 5; ++f) p.next(1, f) = 1;
        // Floor 5 stays empty, so a floor count of 5 also takes the pass over a floor without
        // elements.
        for (int f = 1; f <= 4; ++f)
            for (int i = 0; i < 150; ++i) {
                // Coordinates are multiples of 480 from -1440 to 1440, which makes meeting ends
                // common. About one in ten is shifted by up to 5 to give near misses.
                const auto at = [&] { return 480 * next(-3, 3) + (next(0, 9) == 0 ? next(-5, 5) : 0); };
                p.add(f, kinds[next(0, int(std::size(kinds)) - 1)], at(), at(), at(), at());
            }
        // Both runs change their tables in place, so each needs its own copy, and `loaded` keeps
        // the input to tell moved elements from kept ones.
        PlanFixture q = p;
        const PlanFixture loaded = p;
        const int floors = next(1, 5);
        StdWallPrep(p.t, p.next, floors, 25);
        StdWallPrep(q.t, q.next, floors, 25, true);
        for (int f = 1; f <= 5; ++f)
            for (int j = 1; j < p.next(1, f); ++j) {
                ASSERT_EQ(p.at(f, j), q.at(f, j)) << "round " << round << " floor " << f << " element " << j;
                // Only opening kinds enter the counts. Negative kinds keep a negative remainder
                // (-99 % 100 is -99) and so match none of them.
                const int k = loaded.t(5, f, j) % 100;
                if (k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11)
                    (p.at(f, j) != loaded.at(f, j) ? moved : kept) += 1;
            }
    }
    // Both joined and free ends occur, so the two ways had something to differ on.
    EXPECT_GT(moved, 100);
    EXPECT_GT(kept, 10);
}

TEST(WallPrep, TheDesignTablesStayAsLoaded) {
    // The tables are shared by the whole program, so they are reset before use to keep other
    // tests' data out.
    ResetStartState();
    ShapePlanTables();
    ProjectSettings(9) = 1;
    PlanElementTable(1, 1, 1) = 0, PlanElementTable(3, 1, 1) = 96, PlanElementTable(5, 1, 1) = 6;
    PlanElementNext(1, 1) = 2;
    StdWallPrep();
    EXPECT_EQ(PlanElementTable(1, 1, 1), 0);
    EXPECT_EQ(PlanElementTable(3, 1, 1), 96);
    // Both ends are free: 0 - 25 = -25 and 96 + 25 = 121, written to the output table while the
    // design table keeps 0 and 96.
    EXPECT_EQ(OutputPlanTable(1, 1, 1), -25);
    EXPECT_EQ(OutputPlanTable(3, 1, 1), 121);
}

}  // namespace
}  // namespace design
