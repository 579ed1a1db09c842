// The editing tools of annotation input: deletion by point and by box, the
// cut-out, registered symbols and CG parts, through KigoInput as the plan
// window hands picks over and through the table rules directly.
#include "design/annotation/kigo_edit.h"
#include "design/annotation/kigo_edit_tools.h"
#include "design/annotation/kigo_input.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/picks.h"
#include "platform/msgbox.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace design {
namespace {

// Fixture for driving the tools through KigoInput, as the plan window does, or calling the table
// functions directly. The tables persist between tests, so SetUp resets and reshapes them. Picks
// are in canvas units and stored coordinates are ten times larger: a pick at (50, 50) means table
// point (500, 500). One module is 960 table units long, so with ModuleSize 1820 those 960 units
// stand for 1820 mm.
class KigoEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        ShapeCgTables();
        ModuleSize = 1820;
        CurrentFloor = 1;
        EditMode = 3;
        CgPanelPalette = {};
        errors.clear();
        // Run errors are collected rather than shown, and Leave is the answer to each one. A test
        // that ends with errors.isEmpty() thus proves that no error was trapped silently along the
        // way.
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        RegisterKigoEditTools();
        // Counting redraws lets the tests tell one redraw per pick from one redraw per deleted
        // element.
        SetRedrawHook(RedrawProc::PlanReDsp, [this] { ++redraws; });
    }
    // The reporter and the redraw hook capture this fixture, so both are dropped here, before the
    // object is destroyed. EditMode is moved off 3 so that a later test doesn't inherit annotation
    // mode.
    void TearDown() override {
        base::SetReporter({});
        ClearKigoTools();
        ClearSakuzHooks();
        PickState = PickRecord{};
        EditMode = 99;
    }
    // Runs one complete tool operation: the picks are put into PickState as if all the clicks had
    // been made, the step is set to 0, and KigoInput acts on them. The step must be reset after
    // SetPicks and before the call.
    static void Pick(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
        testing::SetPicks(tool, style, points);
        PickState.pickStep = 0;
        KigoInput();
    }
    // Appends an element the way the table is laid out: SymbolElementNext is the next free index,
    // counted from 1, so the row is written first and the counter raised after. Returns the index
    // used. Fields 1-5 are written; field 5 is the kind, and a kind of 0 marks a deleted row.
    static int Add(std::array<int, 5> f, int floor = 1) {
        const int n = SymbolElementNext(1, floor);
        for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, floor, n) = static_cast<int16_t>(f[k]);
        SymbolElementNext(1, floor) = static_cast<int16_t>(n + 1);
        return n;
    }
    // Reads fields 1-5 of an element on floor 1, so e[4] is the kind that turns 0 on deletion.
    static std::array<int, 5> Elem(int i) {
        std::array<int, 5> e{};
        for (int k = 0; k < 5; ++k) e[k] = SymbolElementTable(k + 1, 1, i);
        return e;
    }
    // Appends a CG part. Unlike SymbolElementNext, CgPartCount is the index of the last part in
    // use, so the new row goes to count + 1. Only the two points and the kind in field 9 are set;
    // a kind of 0 means deleted.
    static int Part(std::array<float, 4> p, int kind, int floor = 1) {
        const int n = CgPartCount(floor) + 1;
        for (int k = 0; k < 4; ++k) CgPartTable(k + 1, floor, n) = p[k];
        CgPartTable(9, floor, n) = static_cast<float>(kind);
        CgPartCount(floor) = static_cast<int16_t>(n);
        return n;
    }
    QList<int> errors;
    int redraws = 0;
};

// ---- deletion by point -----------------------------------------------------------------------

TEST_F(KigoEditTest, PointDeletionHitsByKind) {
    struct Case {
        const char* what;
        std::array<int, 5> elem;
        int px, py;
        bool hit;
    };
    // Points here are in table units, since KigoPointHits is called directly. The cases fix the
    // tolerance per kind. On the flat oblique, y is 200 at x 400, so 210 hits and 215 misses. The
    // arc has centre (0, 0), radius 100 and runs from angle 0 to 1.570 rad, its end stored as 1005
    // + 1570; its chord joins (100, 0) and (0, -100), and the chord's midpoint (50, -50) is what
    // hits. Neither circle is hit, on its rim or at its centre.
    const Case cases[] = {
        {"horizontal at its y", {100, 200, 500, 200, 1}, 95, 200, true},
        {"horizontal past x+5", {100, 200, 500, 200, 1}, 506, 200, false},
        {"horizontal one above", {100, 200, 500, 200, 1}, 300, 201, false},
        {"vertical within 5", {300, 100, 300, 500, 2}, 305, 400, true},
        {"flat oblique near", {0, 0, 1000, 500, 1}, 400, 210, true},
        {"flat oblique far", {0, 0, 1000, 500, 1}, 400, 215, false},
        {"steep within its range", {0, 0, 10, 1000, 1}, 5, 500, true},
        {"steep beyond its end (mended)", {0, 0, 10, 1000, 1}, 5, 1500, false},
        {"circle", {500, 500, 100, 0, 7284}, 600, 500, false},
        {"dimension end circle", {500, 500, 20, 0, 7284}, 500, 500, false},
        {"arc chord", {0, 0, 100, 0, 1005 + 1570}, 50, -50, true},
        {"character corner", {1000, 2000, 0, 0x82A0, 9}, 1000, 1850, true},
        {"character far corner", {1000, 2000, 0, 0x82A0, 9}, 1150, 2000, true},
        {"character above", {1000, 2000, 0, 0x82A0, 9}, 1150, 1849, false},
        {"horizontal figure", {480, 0, 20, 182, 10}, 300, -100, true},
        {"horizontal figure left", {480, 0, 20, 182, 10}, 280, -100, false},
        {"vertical figure", {480, 0, 10, 182, 10}, 400, 150, true},
        {"point", {300, 300, 0, 0, 8}, 329, 271, true},
    };
    // The model is emptied for each case, so the table holds a single element and the hit list can
    // only have one entry or none.
    for (const Case& c : cases) {
        ResetDesignModel();
        ShapePlanTables();
        Add(c.elem);
        const std::vector<int> hits = KigoPointHits(1, c.px, c.py);
        EXPECT_EQ(hits.size() == 1, c.hit) << c.what;
    }
}

TEST_F(KigoEditTest, PointDeletionTakesEveryHitAndRedrawsOnce) {
    platform::ScriptedMsgBoxes boxes;
    Add({0, 0, 1000, 1000, 1});
    Add({0, 1000, 1000, 0, 1});
    Add({480, 520, 0, 0x82A0, 9});
    Add({2000, 0, 2000, 100, 1});
    // The element at the next-free index is never looked at.
    SymbolElementTable(5, 1, 5) = 1;
    SymbolElementTable(3, 1, 5) = 1000;
    SymbolElementTable(4, 1, 5) = 1000;
    // The pick is table point (500, 500), where the two diagonals cross. The character at (480,
    // 520) covers x 480 to 630 and y 370 to 520, so it is hit as well, while the line at x 2000 is
    // not.
    Pick(13, 0, {{50, 50}});
    EXPECT_EQ(Elem(1)[4], 0);
    EXPECT_EQ(Elem(2)[4], 0);
    EXPECT_EQ(Elem(3)[4], 0);
    EXPECT_EQ(Elem(4)[4], 1);
    EXPECT_EQ(SymbolElementTable(5, 1, 5), 1);
    // One beep per deleted element but one redraw for the whole pick. Deletion only clears the
    // kind, so the rows stay in place and the next free index is still 5.
    EXPECT_EQ(boxes.beeps(), 3);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(SymbolElementNext(1, 1), 5);
    // A miss is silent.
    Pick(13, 0, {{150, 50}});
    EXPECT_EQ(boxes.beeps(), 3);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(KigoEditTest, CgPointDeletionByBoxAndLine) {
    platform::ScriptedMsgBoxes boxes;
    const int model = Part({100, 100, 400, 300}, 7);
    const int panel = Part({1000, 0, 0, 0}, 1);  // picked from the right
    const int beam = Part({0, 500, 1000, 1000}, 6);
    // A model is hit anywhere within its box: (300, 200) lies inside (100, 100)-(400, 300).
    Pick(19, 0, {{30, 20}});
    EXPECT_EQ(CgPartTable(9, 1, model), 0);
    Pick(19, 0, {{50, 0}});
    EXPECT_EQ(CgPartTable(9, 1, panel), 0);
    // The beam is tested against its line, not its bounding box. At x 400 the line from (0, 500)
    // to (1000, 1000) has y 700, so (400, 800) misses although the bounding box contains it, and
    // (400, 700) hits.
    Pick(19, 0, {{40, 80}});
    EXPECT_EQ(CgPartTable(9, 1, beam), 6);
    Pick(19, 0, {{40, 70}});
    EXPECT_EQ(CgPartTable(9, 1, beam), 0);
    EXPECT_EQ(boxes.beeps(), 3);
    EXPECT_EQ(redraws, 3);
}

// ---- deletion by box -----------------------------------------------------------------------

TEST_F(KigoEditTest, BoxDeletionByKindFromEitherDiagonal) {
    platform::ScriptedMsgBoxes boxes;
    // Rebuilds the same ten elements for each diagonal. The picks (0, 0) and (100, 100) make the
    // box 0 to 1000 on both axes, edges included. Element 4 spans 400 to 600 and goes; element 5,
    // with radius 600, spans -100 to 1100 and stays. Element 6 reaches exactly 0 and 1000 and
    // goes, while element 7 reaches x -10 and stays.
    auto fill = [] {
        ResetDesignModel();
        ShapePlanTables();
        Add({100, 100, 500, 100, 1});      // 1 inside
        Add({100, 100, 1000, 100, 1});     // 2 ends on the edge: inside
        Add({100, 100, 1001, 100, 1});     // 3 one outside
        Add({500, 500, 100, 0, 1005});     // 4 arc: its circle's square inside
        Add({500, 500, 600, 0, 1005});     // 5 arc of a circle too big
        Add({150, 850, 0, 0x82A0, 9});     // 6 character, ±150 inside
        Add({140, 850, 0, 0x82A0, 9});     // 7 character, 10 too far left
        Add({800, 800, 20, 0, 10});        // 8 horizontal figure
        Add({800, 800, 10, 0, 10});        // 9 vertical figure: its box reaches 1000
        Add({100, 100, 1000, 1000, -3});   // 10 a negative kind is a line
    };
    fill();
    Pick(14, 2, {{0, 0}, {100, 100}});
    const std::array<int, 10> want{0, 0, 3, 0, 5, 0, 7, 0, 0, 0};
    std::array<int, 10> got{};
    // Writes the index of each surviving element and 0 for a deleted one, so a mismatch in the
    // array shows which element behaved differently.
    for (int i = 1; i <= 10; ++i) got[i - 1] = Elem(i)[4] == 0 ? 0 : i;
    EXPECT_EQ(got, want);
    EXPECT_EQ(boxes.beeps(), 7);
    EXPECT_EQ(redraws, 1);
    fill();
    // The other diagonal of the same box must give the same result, so the corners have to be put
    // in order before the comparison.
    Pick(14, 2, {{100, 0}, {0, 100}});
    for (int i = 1; i <= 10; ++i) got[i - 1] = Elem(i)[4] == 0 ? 0 : i;
    EXPECT_EQ(got, want);
    // The function of floor and box the perspective palettes call.
    ResetDesignModel();
    ShapePlanTables();
    // The element is put on floor 2 while CurrentFloor stays 1, which shows that KigoAreaDel works
    // on the floor it is given. The result is the number of elements deleted.
    Add({100, 100, 200, 200, 1}, 2);
    EXPECT_EQ(KigoAreaDel(2, MakeCutBox(0, 0, 300, 300)), 1);
    EXPECT_EQ(SymbolElementTable(5, 2, 1), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(KigoEditTest, CgBoxDeletionKeepsFilteredKinds) {
    platform::ScriptedMsgBoxes boxes;
    const int model = Part({100, 100, 400, 300}, 7);
    const int a = Part({100, 100, 900, 100}, 1);
    const int b = Part({100, 100, 900, 100}, 3);
    const int outside = Part({100, 100, 1001, 100}, 2);
    // Filter slot 3 governs kind 7: while it is off the model survives although it lies inside the
    // box, and the second pick, with the slot on, deletes it. The part ending at x 1001 is kept
    // because it leaves the box by one unit.
    CgPanelPalette.deleteFilter[3] = false;
    Pick(18, 2, {{100, 100}, {0, 0}});
    EXPECT_EQ(CgPartTable(9, 1, model), 7);
    EXPECT_EQ(CgPartTable(9, 1, a), 0);
    EXPECT_EQ(CgPartTable(9, 1, b), 0);
    EXPECT_EQ(CgPartTable(9, 1, outside), 2);
    EXPECT_EQ(boxes.beeps(), 2);
    CgPanelPalette.deleteFilter[0] = false;
    CgPanelPalette.deleteFilter[3] = true;
    Pick(18, 2, {{0, 0}, {100, 100}});
    EXPECT_EQ(CgPartTable(9, 1, model), 0);
    EXPECT_EQ(redraws, 2);
}

// ---- cut-out ------------------------------------------------------------------------------------

TEST_F(KigoEditTest, CutOutDeletesCutsAndSplits) {
    platform::ScriptedMsgBoxes boxes;
    // The box (1000, 1000)-(2000, 2000).
    Add({1200, 1200, 1800, 1200, 4});    // 1 dimension line inside: goes
    Add({500, 1500, 1500, 1500, 4});     // 2 dimension line crossing: stays whole
    Add({500, 1500, 1500, 1500, 1});     // 3 in to out: shortened
    Add({500, 1200, 2500, 1200, 2});     // 4 through: split
    Add({1000, 1300, 2500, 1300, 1});    // 5 starting on the edge: keeps the outside part
    Add({500, 500, 1500, 1500, 1});      // 6 through the corner (1000, 1000)
    Add({990, 1014, 1004, 1000, 1});     // 7 across a corner, spanning under 15: no new piece
    Add({1500, 1500, 7, 0x82A0, 9});     // 8 character inside
    Add({1200, 1200, 1800, 1800, 6});    // 9 tatami joint inside
    // Treads: one inside, one reaching outside; the stairwell inside stays.
    auto tread = [](int x1, int y1, int x2, int y2) {
        RoomRow r{static_cast<int16_t>(x1), static_cast<int16_t>(y1 + 10000), static_cast<int16_t>(x2 + 10000),
                  static_cast<int16_t>(y1 + 10000), static_cast<int16_t>(x2 + 10000), static_cast<int16_t>(y2 + 10000),
                  static_cast<int16_t>(x1 + 10000), static_cast<int16_t>(y2 + 10000)};
        return r;
    };
    // RoomNext is a next free index like SymbolElementNext, so the row is written before the
    // counter rises.
    auto addRoom = [](const RoomRow& r) {
        const int n = RoomNext(1);
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, n) = r[k];
        RoomNext(1) = static_cast<int16_t>(n + 1);
    };
    // Field 5 tells the rows apart. In the stairwell it is the plain code 12; in a tread it is a
    // corner coordinate plus 10000, here 11900. A deleted row has 0 there.
    addRoom({1100, 1100, 1900, 1900, 12, 0, 0, 0});
    addRoom(tread(1100, 1100, 1900, 1300));
    addRoom(tread(1100, 1800, 1900, 2100));
    Pick(16, 2, {{200, 200}, {100, 100}});
    EXPECT_EQ(Elem(1)[4], 0);
    EXPECT_EQ(Elem(2), (std::array<int, 5>{500, 1500, 1500, 1500, 4}));
    EXPECT_EQ(Elem(3), (std::array<int, 5>{500, 1500, 1000, 1500, 1}));
    EXPECT_EQ(Elem(4), (std::array<int, 5>{500, 1200, 1000, 1200, 2}));
    EXPECT_EQ(Elem(5), (std::array<int, 5>{2000, 1300, 2500, 1300, 1}));
    EXPECT_EQ(Elem(6), (std::array<int, 5>{500, 500, 1000, 1000, 1}));
    EXPECT_EQ(Elem(7), (std::array<int, 5>{990, 1014, 1000, 1004, 1}));
    EXPECT_EQ(Elem(8)[4], 0);
    EXPECT_EQ(Elem(9)[4], 0);
    // The split piece of 4; the piece of 6 past the corner lies inside and
    // goes when the walk reaches it.
    ASSERT_EQ(SymbolElementNext(1, 1), 12);
    EXPECT_EQ(Elem(10), (std::array<int, 5>{2000, 1200, 2500, 1200, 2}));
    EXPECT_EQ(Elem(11)[4], 0);
    EXPECT_EQ(RoomTable(5, 1, 1), 12);
    // The first tread lies wholly inside and is cleared. The second reaches y 2100, past the box
    // edge at 2000, and is kept whole rather than cut.
    EXPECT_EQ(RoomTable(5, 1, 2), 0);
    EXPECT_NE(RoomTable(5, 1, 3), 0);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(KigoEditTest, CutOutOnAFullFloorChangesNothing) {
    platform::ScriptedMsgBoxes boxes;
    Add({500, 1200, 2500, 1200, 1});
    Add({1200, 1200, 1800, 1800, 1});
    // A next free index of 4501 means that all 4500 rows are in use. Splitting element 1 would
    // need a new row, so the tool must refuse before it touches anything: element 2, which needs
    // no new row to be deleted, has to survive too.
    SymbolElementNext(1, 1) = 4501;
    Pick(16, 2, {{100, 100}, {200, 200}});
    EXPECT_EQ(Elem(1), (std::array<int, 5>{500, 1200, 2500, 1200, 1}));
    EXPECT_EQ(Elem(2)[4], 1);
    EXPECT_EQ(SymbolElementNext(1, 1), 4501);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("データの最大容量に達しました｡保存して終って下さい｡"));
    EXPECT_EQ(boxes.beeps(), 0);
    EXPECT_EQ(redraws, 0);
}

// ---- CG parts ---------------------------------------------------------------------------------

TEST_F(KigoEditTest, CgPanelPointsByKind) {
    CgPanelPaletteValues v;
    // Horizontal panel: width (0, 0)-(0, 20), end click (30, 7).
    v.kindOption = 1;
    // The width run in table units is (0, 0)-(0, 200), so the panel starts at its midpoint (0,
    // 100). The end click supplies only x 300, and y stays 100 because the panel runs square to
    // its width. The width of 200 units is 200 * 1820 / 960 = 379 mm.
    CgPicks p{0, 0, 0, 200, 0, 0, 0, 20, 30, 7, 3};
    CgPoints pts = CgPanelPoints(p, v, 1820);
    EXPECT_EQ((std::array<int, 5>{pts.x1, pts.y1, pts.x2, pts.y2, pts.width}),
              (std::array<int, 5>{0, 100, 300, 100, 379}));
    // Oblique, either width point first.
    p = {0, 0, 400, 300, 0, 0, 40, 30, -3, 4, 3};
    // The midpoint of the width is (200, 150) and its normal is (-0.6, 0.8). The end click (-30,
    // 40) lies (-230, -110) from the midpoint, which projects to 138 - 88 = 50 along the normal.
    // The end is therefore (200 - 30, 150 + 40) = (170, 190), whichever width point came first.
    pts = CgPanelPoints(p, v, 1820);
    EXPECT_EQ((std::array<int, 4>{pts.x1, pts.y1, pts.x2, pts.y2}), (std::array<int, 4>{200, 150, 170, 190}));
    p = {400, 300, 0, 0, 40, 30, 0, 0, -3, 4, 3};
    pts = CgPanelPoints(p, v, 1820);
    EXPECT_EQ((std::array<int, 4>{pts.x1, pts.y1, pts.x2, pts.y2}), (std::array<int, 4>{200, 150, 170, 190}));
    // Vertical column of 105 mm at (100, 50).
    v.kindOption = 3;
    v.columnSize = QStringLiteral("105");
    p = {1000, 500, 0, 0, 0, 0, 0, 0, 100, 50, 5};
    // 105 mm is 105 * 960 / 1820 = 55.4 table units, so half of it, rounded to 28, goes to each
    // side of x 1000.
    pts = CgPanelPoints(p, v, 1820);
    EXPECT_EQ((std::array<int, 4>{pts.x1, pts.y1, pts.x2, pts.y2}), (std::array<int, 4>{972, 500, 1028, 500}));
    // A single click of a vertical panel: the size box's run along x.
    v.kindOption = 0;
    p = {1000, 500, 1000, 500, 100, 50, 0, 0, 100, 50, 1};
    pts = CgPanelPoints(p, v, 1820);
    EXPECT_EQ((std::array<int, 4>{pts.x1, pts.y1, pts.x2, pts.y2}), (std::array<int, 4>{993, 500, 1007, 500}));
    // A 3-D DXF model: the footprint box left of and above the click, ordered.
    v.kindOption = 2;
    p = {0, 0, 0, 0, 30, 20, 0, 0, 100, 50, 5};
    // The click is table point (1000, 500) and the footprint 300 by 200, so the box runs from
    // (700, 300) to (1000, 500), smaller coordinates first.
    pts = CgPanelPoints(p, v, 1820);
    EXPECT_EQ((std::array<int, 4>{pts.x1, pts.y1, pts.x2, pts.y2}), (std::array<int, 4>{700, 300, 1000, 500}));
}

TEST_F(KigoEditTest, CgPartRowsByKind) {
    CgPanelHeights(1) = 2500, CgPanelHeights(2) = 2600, CgPanelHeights(3) = 0, CgPanelHeights(4) = 0;
    CgPanelTexture = QStringLiteral("/p/tex.bmp");
    CgPanelPaletteValues v;
    // A run of 960 units is 1820 mm at this module, which keeps the slope of the beam below easy
    // to check.
    const CgPoints pts{0, 0, 960, 0, 379};
    struct Case {
        int option;
        bool transparent;
        std::array<float, 10> f;
        QString name;
    };
    // f holds table fields 1 to 10, so f[8] is the kind. For option 0 the transparent flag turns
    // kind 1 into 3 and the last field from 25 into 1. A column keeps kind 5 with the flag set.
    // Columns and beams carry a number as text in the name where panels carry the texture path.
    // Option 5 stores the click (30, 7) as 300 and 70.
    const Case cases[] = {
        {0, false, {0, 0, 960, 0, 2500, 2600, 0, 0, 1, 25}, "/p/tex.bmp"},
        {0, true, {0, 0, 960, 0, 2500, 2600, 0, 0, 3, 1}, "/p/tex.bmp"},
        {1, false, {0, 0, 960, 0, 379, 25, 0, 0, 2, 25}, "/p/tex.bmp"},
        {5, true, {0, 0, 960, 0, 0, 0, 300, 70, 8, 1}, "/p/tex.bmp"},
        {3, true, {0, 0, 960, 0, 2500, 2500, 0, 0, 5, 90}, " 39372"},
        {4, false, {0, 0, 960, 0, 90, 90, 0, 0, 6, 90}, " 39372"},
    };
    for (const Case& c : cases) {
        v.kindOption = c.option;
        v.transparent = c.transparent;
        const CgPartRow row = CgPartRowOf(v, pts, 30, 7, 1820);
        EXPECT_EQ(row.f, c.f) << c.option;
        EXPECT_EQ(row.name, c.name) << c.option;
    }
    // Beams: level of size 120, and sloped 960 long from 0 to 1820.
    v = {};
    v.kindOption = 4;
    v.columnSize = QStringLiteral("120");
    CgPartRow row = CgPartRowOf(v, pts, 0, 0, 1820);
    EXPECT_EQ((std::array<float, 4>{row.f[4], row.f[5], row.f[6], row.f[7]}), (std::array<float, 4>{120, 120, 0, 0}));
    // The beam now rises 1820 mm over a run of 1820 mm, which is 45 degrees. Its depth measured
    // vertically is 120 / cos 45 = 169.7, cut to 169. The upper edge at the far end is 1820 + 120
    // = 1940, and the lower one 1940 - 169 = 1771.
    CgPanelHeights(4) = 1820;
    row = CgPartRowOf(v, pts, 0, 0, 1820);
    EXPECT_EQ((std::array<float, 4>{row.f[4], row.f[5], row.f[6], row.f[7]}),
              (std::array<float, 4>{169, 1940, 0, 1771}));
    // A 3-D DXF model takes its values and file.
    v.kindOption = 2;
    DxfPanelFile = QStringLiteral("/p/m.DXF");
    // The first two values share one field: 1 * 10000 + 2 * 10 = 10020. The other three are stored
    // times ten as 30, 40 and 50. The last field takes CgPanelHeights(3), here 300.
    DxfPanelParams(1) = 1, DxfPanelParams(2) = 2, DxfPanelParams(3) = 3, DxfPanelParams(4) = 4,
    DxfPanelParams(5) = 5;
    CgPanelHeights(3) = 300;
    row = CgPartRowOf(v, pts, 0, 0, 1820);
    EXPECT_EQ(row.f, (std::array<float, 10>{0, 0, 960, 0, 10020, 30, 40, 50, 7, 300}));
    EXPECT_EQ(row.name, QStringLiteral("/p/m.DXF"));
}

TEST_F(KigoEditTest, CgPartsStoreUpToPart2999) {
    platform::ScriptedMsgBoxes boxes;
    // With 2998 parts in use, one more fits as part 2999. The next pick must leave the count alone
    // and show the capacity message.
    CgPartCount(1) = 2998;
    Pick(17, 1, {{0, 0}, {100, 0}});
    EXPECT_EQ(CgPartCount(1), 2999);
    EXPECT_EQ(CgPartTable(9, 1, 2999), 1);
    EXPECT_EQ(CgPartTable(3, 1, 2999), 1000);
    EXPECT_EQ(CgPartNames(1, 2999), CgPanelTexture);
    EXPECT_TRUE(boxes.shown().isEmpty());
    Pick(17, 1, {{0, 0}, {100, 0}});
    EXPECT_EQ(CgPartCount(1), 2999);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("データの最大容量に達しました｡保存して終って下さい｡"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("確認"));
    // A single click of a panel is widened rather than refused.
    CgPartCount(1) = 0;
    Pick(17, 1, {{100, 50}, {100, 50}});
    EXPECT_EQ(CgPartCount(1), 1);
    EXPECT_EQ(CgPartTable(1, 1, 1), 993);
    EXPECT_TRUE(errors.isEmpty());
}

// ---- registered symbols ----------------------------------------------------------------------

class KigoSymbolLibrary : public KigoEditTest {
protected:
    // A library of `records` records with the given rowsIn of symbol n.
    void Write(int records, int n, const std::vector<std::array<int16_t, 7>>& rowsIn, bool standard = true) {
        QByteArray bytes(records * 256, '\0');
        // Symbol n starts at record 10 * (n - 1) + 5, counted from 1: symbol 1 at record 5, symbol
        // 2 at 15.
        const int first = 10 * (n - 1) + 5;
        for (size_t s = 0; s < rowsIn.size(); ++s) {
            // A 256-byte record holds 18 rows of 14 bytes, 252 in all, and the last 4 bytes stay
            // unused. Row 18, counted from 0, therefore opens the next record. Each row is seven
            // 16-bit values, low byte first.
            const int r = first + static_cast<int>(s) / 18, j = static_cast<int>(s) % 18;
            // Rows beyond the requested library length are dropped, which also keeps the writes
            // inside the buffer.
            if (r > records) break;
            for (int k = 0; k < 7; ++k) {
                const int at = (r - 1) * 256 + j * 14 + 2 * k;
                bytes[at] = static_cast<char>(rowsIn[s][k] & 0xFF);
                bytes[at + 1] = static_cast<char>((rowsIn[s][k] >> 8) & 0xFF);
            }
        }
        testing_support::WriteAll(folder.file(standard ? "MULPDAT.tlk" : "MULFDAT.tlk"), bytes);
    }
    testing_support::TempProgramFolder folder;
};

TEST_F(KigoSymbolLibrary, ReadsScalesAndTurns) {
    // Under two records: nothing, even for symbol 1; an absent library is not made.
    testing_support::WriteAll(folder.file("MULPDAT.tlk"), QByteArray(511, '\0'));
    // The number is read from the leading digits of the name, and the bool chooses between the two
    // library files. An empty name and number 61, past the last symbol, also give no rows.
    EXPECT_TRUE(LoadKigoSymbol("01ベッド", "0", true, 1820).rows.empty());
    EXPECT_TRUE(LoadKigoSymbol("01ベッド", "0", false, 1820).rows.empty());
    EXPECT_FALSE(QFile::exists(folder.file("MULFDAT.tlk")));
    EXPECT_TRUE(LoadKigoSymbol("", "0", true, 1820).rows.empty());
    EXPECT_TRUE(LoadKigoSymbol("61", "0", true, 1820).rows.empty());
    // Symbol 60 is records 595-604.
    Write(604, 60, {{-100, -100, 0, 100, 100, 0, 2}, {0, 0, 3, 100, 0, 4, 1}});
    // Library coordinates are scaled by 1920 / module. For 1820 that is 1.055, so 100 becomes 105.
    KigoSymbol s = LoadKigoSymbol("60", "0", true, 1820);
    ASSERT_EQ(s.rows.size(), 2u);
    // Scaled about the frame's centre (0, 0): 100 -> 105, then re-based on (-105, -105).
    EXPECT_EQ(s.rows[1], (symbols::Row{105, 105, 3, 210, 105, 4, 1}));
    // The size is in canvas units: the frame is 210 table units wide, so w is 21.
    EXPECT_EQ(s.size.w, 21);
    // A turn of 315 counts as 0.
    EXPECT_EQ(LoadKigoSymbol("60", "315", true, 1820).rows, s.rows);
    // Turn 90: (0, 0)-(30, 10) becomes (0, 0)-(10, -30), ordered and re-based;
    // an arc from 0 to 0 gets 1571 and 2575.
    Write(20, 1, {{0, 0, 0, 300, 100, 0, 2}, {0, 0, 7, 300, 100, 8, 1}, {100, 50, 20, 0, 1005, 0, 5}});
    // With a module of 1920 the scale is 1, leaving the turn alone. A point (x, y) goes to (y,
    // -x), so the frame spans y -300 to 0 and everything is moved down by 300. The arc centre
    // (100, 50) becomes (50, -100) and then (50, 200).
    s = LoadKigoSymbol("01", "90", true, 1920);
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0], (symbols::Row{0, 0, 0, 100, 300, 0, 2}));
    EXPECT_EQ(s.rows[1], (symbols::Row{0, 300, 7, 100, 0, 8, 1}));
    EXPECT_EQ(s.rows[2], (symbols::Row{50, 200, 20, 1571, 2575, 0, 5}));
    EXPECT_EQ(s.size.w, 10);
    EXPECT_EQ(s.size.h, 30);
    const FrameBox b = KigoFrameBox(s);
    EXPECT_EQ((std::array<float, 4>{b.x1, b.y1, b.x2, b.y2}), (std::array<float, 4>{10, 30, 0, 0}));
    // A symbol of its frame alone places nothing.
    Write(20, 1, {{0, 0, 0, 300, 100, 0, 2}});
    const KigoSymbol frameOnly = LoadKigoSymbol("01", "0", true, 1820);
    EXPECT_EQ(frameOnly.rows.size(), 1u);
    EXPECT_TRUE(KigoSymbolElems(frameOnly, 10, 10, 0, 10).empty());
}

TEST_F(KigoSymbolLibrary, PlacesWholeSymbolsOrNothing) {
    Write(20, 2,
          {{0, 0, 0, 400, 200, 0, 2}, {0, 0, 5, 400, 0, 6, 1}, {0, 0, 0, 400, 200, 0, 2}, {200, 100, 50, 0, 7284, 0, 6},
           {0, 0, 0, 10, 10, 0, 9}});
    // A module of 1920 again gives scale 1, so the placed coordinates can be read straight off the
    // rows.
    ModuleSize = 1920;
    const KigoSymbol s = LoadKigoSymbol("02", "0", true, ModuleSize);
    const FrameBox b = KigoFrameBox(s);
    EXPECT_EQ((std::array<float, 4>{b.x1, b.y1, b.x2, b.y2}), (std::array<float, 4>{0, 20, 40, 0}));
    // The click (100, 50) is where the frame corner (0, 20) lands, so the symbol's origin is at
    // canvas (100, 30), or table (1000, 300). The first row is the frame itself and isn't placed.
    // The line becomes kind 13 and the inner rectangle kind 14, while the circle is stored by its
    // five fields.
    const std::vector<KigoSymbolElem> e = KigoSymbolElems(s, 100, 50, b.x1, b.y1);
    ASSERT_EQ(e.size(), 3u);  // kind 9 is not placed
    EXPECT_EQ(e[0].f, (std::array<int16_t, 8>{1000, 300, 1400, 300, 13, 5, 6, 2}));
    EXPECT_TRUE(e[0].withField8);
    EXPECT_EQ(e[1].f, (std::array<int16_t, 8>{1000, 300, 1400, 500, 14, 0, 0, 0}));
    EXPECT_FALSE(e[1].withField8);
    EXPECT_EQ(e[2].f, (std::array<int16_t, 8>{1200, 400, 50, 0, 7284, 0, 0, 0}));
    EXPECT_TRUE(e[2].fiveFields);
    // Stored whole: the counter rises by 3, field 8 only on the first.
    SymbolElementTable(6, 1, 3) = 44;
    base::Trap trap;
    ASSERT_TRUE(KigoStore(trap, e));
    EXPECT_EQ(SymbolElementNext(1, 1), 4);
    EXPECT_EQ(SymbolElementTable(8, 1, 1), 2);
    EXPECT_EQ(SymbolElementTable(8, 1, 2), 0);
    // The 44 put into field 6 beforehand survives, because an element marked fiveFields writes
    // only its first five fields.
    EXPECT_EQ(SymbolElementTable(6, 1, 3), 44);
    // A floor that cannot take all of them takes none.
    platform::ScriptedMsgBoxes boxes;
    // Three elements would need rows 4499 to 4501, one past the last row 4500, so the whole symbol
    // is refused with one message and the counter does not move.
    SymbolElementNext(1, 1) = 4499;
    EXPECT_FALSE(KigoStore(trap, e));
    EXPECT_EQ(SymbolElementNext(1, 1), 4499);
    EXPECT_EQ(boxes.shown().size(), 1);
}

}  // namespace
}  // namespace design
