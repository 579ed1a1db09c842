// The kind routines of the plan detail on handed-over openings and columns:
// sliding doors and windows with their accessories, columns, hinged doors,
// fixed windows, shutters, hanging walls, folding and single sliding doors,
// the other column kinds and the waist wall.
#include "design/detail/generator/hs_kinds.h"

#include "base/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace design::plan_detail::testing {
namespace {

// One call to the sink, held as plain ints. For an arc the last two members are no point: x2 holds
// the radius and y2 the start angle in thousandths of a radian.
struct Rec {
    int kind, x1, y1, x2, y2;
    bool operator==(const Rec&) const = default;
    // Gives Rec the strict order that std::multiset needs; the mirror test of the single sliding
    // doors compares its lines as such sets.
    bool operator<(const Rec& o) const {
        return std::tie(kind, x1, y1, x2, y2) < std::tie(o.kind, o.x1, o.y1, o.x2, o.y2);
    }
};

// Stands in for the drawing output and keeps the calls in order, so a test can address a line by
// its index as well as count them. Nothing clears recs between two routine calls; a test that
// draws twice clears it itself.
class Recorder : public HsSink {
public:
    std::vector<Rec> recs;  // lines and boxes; arcs with kind >= 1005 as (kind, x, y, r, a)
    void line(int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) override {
        recs.push_back({kind, x1, y1, x2, y2});
    }
    void arc(int16_t x, int16_t y, int16_t r, int16_t a, int kind) override { recs.push_back({kind, x, y, r, a}); }
    size_t count(int kind) const {
        return static_cast<size_t>(std::count_if(recs.begin(), recs.end(), [&](const Rec& r) { return r.kind == kind; }));
    }
    size_t arcs() const {
        // Kinds from 1005 up are arcs: the kind less 1005 is the end angle in thousandths of a
        // radian, so 7285 ends at 6.280, a full circle from 0.
        return static_cast<size_t>(std::count_if(recs.begin(), recs.end(), [](const Rec& r) { return r.kind >= 1005; }));
    }
};

// Millimetres to one module, which is 96 plan units or 960 tenths. An opening 1920 tenths long is
// therefore two modules, 3640 mm.
constexpr int Module = 1820;

// Base of all the test groups below. GoogleTest builds a new one for each test, so recs and faces
// start empty, and cx may point at the members beside it.
struct Fixture : ::testing::Test {
    Recorder rec;
    std::vector<WallFace> faces;
    HsKindContext cx;
    float t = 0;
    void SetUp() override { context(105); }
    // Rebuilds the constants for another wall thickness. t is a copy of cx.k.t, so setting cx.k
    // directly would leave the expected values on the old wall. Earlier records stay.
    void context(int wall) {
        cx.k = MakeConstants(Module, wall);
        cx.sink = &rec;
        cx.faces = &faces;
        // Half the wall thickness in plan units: 105 mm gives 105 * 48 / 1820 = 2.769, so a wall
        // face lies 27.69 tenths from the axis.
        t = cx.k.t;
    }
    // Millimetres to plan units, not tenths: mm(30) is 30 * 96 / 1820 = 1.58. Hence the factor 10
    // wherever a coordinate is expected.
    float mm(float n) const { return cx.k.mm(n); }
    // An opening from (x1, y1) to (x2, y2) with fields 5 to 8, classes and joints.
    static HsHandOver Opening(int x1, int y1, int x2, int y2, int f5, int f6 = 0, int f7 = 0, int f8 = 0, int left = 1,
                              int right = 1, int j1 = 1, int j2 = 1) {
        HsHandOver h;
        h.x1 = static_cast<int16_t>(x1), h.y1 = static_cast<int16_t>(y1);
        h.x2 = static_cast<int16_t>(x2), h.y2 = static_cast<int16_t>(y2);
        // Fields 5 to 8 in that order. They are 16-bit, so a digit code such as 20000 fits but one
        // above 32767 would not.
        h.fields = {static_cast<int16_t>(f5), static_cast<int16_t>(f6), static_cast<int16_t>(f7),
                    static_cast<int16_t>(f8)};
        // False when both ends are the same point, which has no direction.
        h.hasDirection = ElemDirection(x1, y1, x2, y2, h.dir);
        // The room classes as RoomClassAt gives them: 0 no room, 1 an ordinary room, 2 a 和室, 3 a
        // 押入.
        h.leftClass = left, h.rightClass = right;
        h.join1 = j1, h.join2 = j2;
        // The ends get the same values as the joints, so no test here covers a hand-over in which
        // the two differ.
        h.end1 = j1, h.end2 = j2;
        return h;
    }
    // A column has no second end: f3 and f4 travel in x2 and y2 and carry its turn.
    static HsHandOver Column(int x, int y, int f3, int f4, int f5, int f6 = 0, int f7 = 0) {
        HsHandOver h = Opening(x, y, f3, f4, f5, f6, f7);
        // Opening may have worked out a direction from the column point to (f3, f4), which means
        // nothing for a column, so it is withdrawn.
        h.hasDirection = false;
        return h;
    }
    // Expected coordinates become whole tenths here. Where a routine rounds an intermediate point
    // first, the test must round at the same step or it can miss by one.
    static int R(float v) { return base::CInt(v); }
};

// ---- Sliding doors and windows --------------------------------------------------------------

using Sliding = Fixture;

TEST_F(Sliding, InteriorBetweenJapaneseRoomsHasNoBlocksAndKeepsItsEnds) {
    SlidingDetail(cx, Opening(0, 0, 1920, 0, 2, 0, 0, 0, 2, 2));
    ASSERT_EQ(rec.recs.size(), 2u + 8u + 1u);  // faces, two panels, one meeting line
    // With no blocks the end points stay, and the faces are only shortened by half a wall: x runs
    // from 28 to 1892, at y 28 and -28.
    EXPECT_EQ(rec.recs[0], (Rec{1, R(10 * t), R(10 * t), R(1920 - 10 * t), R(10 * t)}));
    EXPECT_EQ(rec.recs[1], (Rec{1, R(10 * t), R(-10 * t), R(1920 - 10 * t), R(-10 * t)}));
}

TEST_F(Sliding, AnEndMeetingAnotherOpeningGetsNoBlockAndStays) {
    SlidingDetail(cx, Opening(0, 0, 1920, 0, 2, 0, 0, 0, 1, 1, 0, 1));
    ASSERT_EQ(rec.recs.size(), 4u + 2u + 8u + 1u);
    // The block at end 2 only, across -(t + 50) .. t + 50.
    EXPECT_EQ(rec.recs[0], (Rec{1, R(1920 - 10 * (t + mm(30))), R(-10 * (t + mm(50))), R(1920 - 10 * t),
                                R(-10 * (t + mm(50)))}));
    // The face keeps end 1 and loses 30 mm at end 2.
    const int end2 = R(1920 - 10 * mm(30));
    // Shortened from the already rounded end: 1920 - 15.8 gives 1904, less 27.69 gives 1876, the x
    // at which the block of end 2 begins.
    EXPECT_EQ(rec.recs[4], (Rec{1, R(10 * t), R(10 * t), R(end2 - 10 * t), R(10 * t)}));
}

// The panel digit is the thousands digit of field 6. Digits 0, 1, 5 and 9 give the same line count
// as 2, so a digit without a layout of its own falls back to two panels.
TEST_F(Sliding, PanelDigitsDrawTwoThreeOrFourPanels) {
    struct Case {
        int digit;
        size_t lines;
    };
    for (const Case c : {Case{0, 11}, Case{1, 11}, Case{2, 11}, Case{3, 16}, Case{4, 17}, Case{5, 11}, Case{9, 11}}) {
        rec.recs.clear();
        SlidingDetail(cx, Opening(0, 0, 1920, 0, 2, c.digit * 1000, 0, 0, 2, 2));
        EXPECT_EQ(rec.recs.size(), c.lines) << "digit " << c.digit;
    }
}

TEST_F(Sliding, MeetingLinesAre600Millimetres) {
    for (int wall : {60, 105, 150}) {
        context(wall);
        rec.recs.clear();
        SlidingDetail(cx, Opening(0, 0, 2400, 0, 2, 0, 0, 0, 2, 2));
        // The interior drawing puts its meeting line last; a line added after it would break this
        // lookup.
        const Rec& m = rec.recs.back();
        EXPECT_EQ(m.x1, m.x2);
        EXPECT_NEAR(m.y2 - m.y1, 10 * 600 * 96.0 / Module, 1.0) << wall;
    }
}

TEST_F(Sliding, ExteriorWithJapaneseRoomBehindSitsFurtherOut) {
    SlidingDetail(cx, Opening(0, 0, 1920, 0, 2, 1, 1800, 2000, 1, 2));
    // Inner face line, sash frame, two sashes, one meeting line; no blocks, no head line.
    ASSERT_EQ(rec.recs.size(), 1u + 4u + 18u + 1u);
    // The inner face is at positive y, to the right of the drawing direction on the screen; the
    // sash frame goes to the negative, left side.
    EXPECT_EQ(rec.recs[0], (Rec{1, R(10 * t), R(10 * t), R(1920 - 10 * t), R(10 * t)}));
    // The frame's outer edge: axis 40 mm outside the face, 20 mm longer at each end.
    const int x0 = R(-10 * mm(20)), axis = R(-10 * (t + mm(40)));
    // In numbers: x0 is -11 and the axis -49, so the frame starts near x 11.4 and y -70.1. The
    // tolerance covers one more rounding.
    EXPECT_NEAR(rec.recs[1].x1, x0 + 10 * (t - mm(10)), 1);
    EXPECT_NEAR(rec.recs[1].y1, axis - 10 * mm(40), 1);
}

TEST_F(Sliding, ExteriorHeadLineOnlyBelowTheInnerHeight) {
    struct Case {
        int f7, f8;
        size_t lines;
    };
    // Only field 7 below field 8 adds the single line: 1800 under 2000 gives 32 lines; equal
    // heights, or a negative field 8, give 31. The 8 are two blocks of four lines.
    for (const Case c : {Case{1800, 2000, 8 + 1 + 4 + 18 + 1}, Case{2000, 2000, 8 + 4 + 18 + 1},
                         Case{2000, -1800, 8 + 4 + 18 + 1}}) {
        rec.recs.clear();
        SlidingDetail(cx, Opening(0, 0, 1920, 0, 2, 1, c.f7, c.f8, 0, 1));
        EXPECT_EQ(rec.recs.size(), c.lines) << c.f7 << " " << c.f8;
    }
}

// ---- Accessories ----------------------------------------------------------------------------

using Accessories = Fixture;

TEST_F(Accessories, IndexesChooseTheirFigure) {
    // Runs past both ends of the listed indexes, so 0 and the gaps between the groups are checked
    // to give no figure.
    for (int i = 0; i <= 45; ++i) {
        AccFigure want = AccFigure::None;
        if (i == 4 || i == 16 || i == 36) want = AccFigure::Grille;
        // In each listed pair the odd index puts the box beyond end 2 and the next even one beyond
        // end 1, as 5 and 6 do.
        for (int e : {5, 7, 17, 19, 23, 25, 29, 31})
            if (i == e) want = AccFigure::ShutterBeyondEnd2;
        for (int e : {6, 8, 18, 20, 24, 26, 30, 32})
            if (i == e) want = AccFigure::ShutterBeyondEnd1;
        EXPECT_EQ(AccessoryFigure(i), want) << i;
    }
}

// Heights and room classes are those of a window that does get a figure, so the index alone keeps
// these empty.
TEST_F(Accessories, OtherIndexesDrawNothing) {
    for (int index : {1, 2, 9, 10, 14, 40}) {
        rec.recs.clear();
        WindowAccessories(cx, Opening(0, 0, 1920, 0, 2, index, 1800, 2000));
        EXPECT_TRUE(rec.recs.empty()) << index;
    }
}

TEST_F(Accessories, GrilleBarsEveryFiveUnits) {
    // 2004 carries a panel digit as well: the thousands are dropped and index 4 picks the grille.
    const HsHandOver h = Opening(0, 0, 1920, 0, 2, 2004, 1800, 2000);
    WindowAccessories(cx, h);
    const float g = t + mm(45) + 3.6f;
    // Both ends are rounded before the length is taken, because the number of bars depends on it:
    // 1892 - 12 is 1880 tenths, or 188 units.
    const int e2 = R(10 * (192 - t)), e1 = R(10 * (t - 1.6f));
    const float lg = static_cast<float>(e2 - e1) / 10.0f;
    // Bars stand 5 units apart from the first one on: floor(187 / 5) + 1 = 38 bars of four lines,
    // 152 records in all.
    const int bars = static_cast<int>(std::floor((lg - 1) / 5)) + 1;
    ASSERT_EQ(rec.recs.size(), static_cast<size_t>(4 * bars));
    EXPECT_EQ(rec.recs[0], (Rec{1, e1, R(-10 * g), e1, R(-10 * g - 16)}));
    // The second bar begins at record 4, as each bar is four lines; 5 units are 50 tenths.
    EXPECT_EQ(rec.recs[4].x1, e1 + 50);
}

TEST_F(Accessories, ShutterBoxesMirrorAndMoveOutForAJapaneseRoom) {
    const HsHandOver a = Opening(0, 0, 1920, 0, 2, 5, 1800, 2000);
    const HsHandOver b = Opening(0, 0, 1920, 0, 2, 6, 1800, 2000);
    WindowAccessories(cx, a);
    const auto end2 = rec.recs;
    rec.recs.clear();
    WindowAccessories(cx, b);
    const auto end1 = rec.recs;
    ASSERT_EQ(end2.size(), 18u);
    ASSERT_EQ(end1.size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        // Records 10 and 11 are of kind 2, the dotted line; they keep their place in the order in
        // both variants.
        EXPECT_EQ(end1[i].kind, (i == 10 || i == 11) ? 2 : 1);
        EXPECT_EQ(end1[i].kind, end2[i].kind);
        // Mirrored about the middle of the opening at x 960, a point and its image add up to 1920;
        // rounding each on its own may cost one tenth.
        EXPECT_NEAR(end1[i].x1 + end2[i].x1, 1920, 1) << i;
        EXPECT_NEAR(end1[i].x2 + end2[i].x2, 1920, 1) << i;
        EXPECT_EQ(end1[i].y1, end2[i].y1);
    }
    // Beyond end 1 the box reaches half a module past the clear opening.
    EXPECT_EQ(end1[7].x1, R(10 * (t - 48)));
    rec.recs.clear();
    HsHandOver j = b;
    // Only the class on the right changes, so the shift of 30 mm, about 16 tenths further to the
    // negative side, comes from the 和室 alone.
    j.rightClass = 2;
    WindowAccessories(cx, j);
    EXPECT_NEAR(rec.recs[0].y1 - end1[0].y1, -10 * mm(30), 1);
}

TEST_F(Accessories, AnExteriorWindowEndsWithItsShutterBox) {
    SlidingDetail(cx, Opening(0, 0, 1920, 0, 2, 5, 1800, 2000, 0, 1));
    // SlidingDetail draws the accessory itself: 32 lines for the window, then the 18 of the
    // shutter box. Calling WindowAccessories after it would draw the box twice.
    EXPECT_EQ(rec.recs.size(), 8u + 1u + 4u + 18u + 1u + 18u);
    EXPECT_EQ(rec.count(2), 2u);
}

// ---- Columns --------------------------------------------------------------------------------

using Columns = Fixture;

TEST_F(Columns, AnUnturnedColumnIsOneRectangleAndTwoLines) {
    // Fields 3 and 4 both 0 mean that no turn is given, which takes the short form with a kind 6
    // rectangle instead of four sides.
    ColumnDetail(cx, Column(1000, 500, 0, 0, 3));
    const int d = R(10 * t);
    ASSERT_EQ(rec.recs.size(), 3u);
    EXPECT_EQ(rec.recs[0], (Rec{6, 1000 - d, 500 - d, 1000 + d, 500 + d}));
    EXPECT_EQ(rec.recs[1], (Rec{1, 1000 - d, 500 - d, 1000 + d, 500 + d}));
    EXPECT_EQ(rec.recs[2], (Rec{1, 1000 - d, 500 + d, 1000 + d, 500 - d}));
}

TEST_F(Columns, TurnedColumnsDrawSixLinesOnTheSameCorners) {
    // 0 and 10000 is the turn of zero degrees, 10000 and 0 the quarter turn. Unlike 0 and 0, both
    // go through the turned form of four sides and two diagonals.
    ColumnDetail(cx, Column(1000, 500, 0, 10000, 3));
    const auto zero = rec.recs;
    rec.recs.clear();
    ColumnDetail(cx, Column(1000, 500, 10000, 0, 3));
    const auto quarter = rec.recs;
    ASSERT_EQ(zero.size(), 6u);
    ASSERT_EQ(quarter.size(), 6u);
    const auto corners = [](const std::vector<Rec>& v) {
        std::set<std::pair<int, int>> s;
        for (const Rec& r : v) s.insert({r.x1, r.y1}), s.insert({r.x2, r.y2});
        return s;
    };
    EXPECT_EQ(corners(zero), corners(quarter));
    EXPECT_EQ(corners(zero).size(), 4u);
    // A square turned by a quarter covers the same corners but starts from another one, so the
    // records must differ; equal records would mean the turn was ignored.
    EXPECT_NE(zero, quarter);
}

TEST_F(Columns, AThinWallMakesASmallSquare) {
    context(50);
    EXPECT_NEAR(t, 1.319f, 0.0005f);
    ColumnDetail(cx, Column(0, 0, 0, 0, 3));
    // 50 mm gives t = 50 * 48 / 1820 = 1.319, and 13.19 tenths round to 13 on each side.
    EXPECT_EQ(rec.recs[0], (Rec{6, -13, -13, 13, 13}));
}

TEST_F(Columns, HalfHollowRoundAndHSections) {
    HalfColumnDetail(cx, Column(0, 0, 0, 0, 9));
    // Kinds 9 and 10 differ only in the axis that is narrowed: 10 tenths either side of the point
    // across it, half a wall along the other.
    EXPECT_EQ(rec.recs[0], (Rec{6, -10, R(-10 * t), 10, R(10 * t)}));
    rec.recs.clear();
    HalfColumnDetail(cx, Column(0, 0, 0, 0, 10));
    EXPECT_EQ(rec.recs[0], (Rec{6, R(-10 * t), -10, R(10 * t), 10}));
    rec.recs.clear();
    BoxColumnDetail(cx, Column(0, 0, 0, 0, 14, 200, 100));
    const float a = 200 * 48.0f / Module, b = 100 * 48.0f / Module;
    ASSERT_EQ(rec.recs.size(), 2u);
    // The second rectangle is the inner one at nine tenths of the size: 200 by 100 mm gives half
    // sides of 52.7 and 26.4 tenths, drawn inside at 47 and 24.
    EXPECT_EQ(rec.recs[1], (Rec{6, R(-10 * 0.9f * a), R(-10 * 0.9f * b), R(10 * 0.9f * a), R(10 * 0.9f * b)}));
    rec.recs.clear();
    RoundColumnDetail(cx, Column(300, 200, 0, 0, 15, 200));
    // Two full circles from angle 0, of radius 53 and 47 tenths.
    EXPECT_EQ(rec.recs, (std::vector<Rec>{{7285, 300, 200, R(10 * a), 0}, {7285, 300, 200, R(10 * (a - 0.1f * a)), 0}}));
    // Kind 13 with width and depth apart is symmetric about the column point.
    for (int kind : {12, 13}) {
        rec.recs.clear();
        HColumnDetail(cx, Column(0, 0, 0, 0, kind, 300, 150));
        ASSERT_EQ(rec.recs.size(), 12u);
        std::multiset<std::pair<int, int>> pts, mirrored;
        for (const Rec& r : rec.recs) {
            pts.insert({r.x1, r.y1});
            mirrored.insert({-r.x1, r.y1});
        }
        // Only start points are compared, as multisets so that a doubled corner counts. The loop
        // below ties each start to the end before it, so the twelve lines form one chain.
        EXPECT_EQ(pts, mirrored) << kind;
        for (size_t i = 1; i < rec.recs.size(); ++i)
            EXPECT_EQ((std::pair{rec.recs[i].x1, rec.recs[i].y1}), (std::pair{rec.recs[i - 1].x2, rec.recs[i - 1].y2}));
    }
    // A column without size is still written.
    rec.recs.clear();
    HColumnDetail(cx, Column(0, 0, 0, 0, 12, 0, 0));
    EXPECT_EQ(rec.recs.size(), 12u);
}

TEST_F(Columns, ConcreteHatchingStaysInItsBox) {
    // Wide, deep and zero-width boxes: hatching lines must be cut at whichever side they meet
    // first. With width 0 the box is still written but no hatching is demanded.
    for (auto [w, d] : {std::pair{300, 300}, std::pair{600, 200}, std::pair{200, 700}, std::pair{0, 300}}) {
        rec.recs.clear();
        RcColumnDetail(cx, Column(1000, 1000, 0, 0, 16, w, d));
        ASSERT_GE(rec.recs.size(), 1u);
        // The outline comes first and serves as the limit for all later records; one tenth is
        // allowed for rounding.
        const Rec box = rec.recs[0];
        EXPECT_EQ(box.kind, 6);
        for (size_t i = 1; i < rec.recs.size(); ++i) {
            const Rec& r = rec.recs[i];
            for (int x : {r.x1, r.x2}) EXPECT_TRUE(x >= box.x1 - 1 && x <= box.x2 + 1) << w << " " << d;
            for (int y : {r.y1, r.y2}) EXPECT_TRUE(y >= box.y1 - 1 && y <= box.y2 + 1) << w << " " << d;
        }
        if (w > 0) EXPECT_GT(rec.recs.size(), 3u);
    }
}

// ---- Hinged doors ---------------------------------------------------------------------------

using Hinged = Fixture;

TEST_F(Hinged, QuarterArcsOfStraightDoors) {
    HsArcRecord up = QuarterArc(DoorAngle(0, 1));
    // Start 1568 and end 4135 - 1005 = 3130 thousandths, about a quarter turn from pi / 2 to pi.
    EXPECT_EQ(up.a, 1568);
    EXPECT_EQ(up.kind, 4135);
    HsArcRecord down = QuarterArc(DoorAngle(0, -1));
    EXPECT_EQ(down.a, 4716);
    // 1005 means an end angle of 0: the quarter runs from 4.716, about 3 pi / 2, up to the full
    // turn.
    EXPECT_EQ(down.kind, 1005);
}

TEST_F(Hinged, ArcsAreCentredOnTheHingeWhateverTheDirection) {
    for (int dir : {1, -1}) {
        for (int f6 : {0, 20000}) {
            rec.recs.clear();
            // Direction -1 enters the same opening from its other end, so hinge, opening side and
            // start angle must all follow.
            const int x1 = dir > 0 ? 0 : 1920, x2 = 1920 - x1;
            HingedDetail(cx, Opening(x1, 0, x2, 0, 4, f6, 0, 0, 2, 2));
            std::vector<Rec> arcs;
            for (const Rec& r : rec.recs)
                if (r.kind >= 1005) arcs.push_back(r);
            // Field 6 of 20000 makes a double door, with two arcs of half the clear width: 932
            // tenths instead of 1865.
            ASSERT_EQ(arcs.size(), f6 ? 2u : 1u);
            const float W = 192 - 2 * t;
            EXPECT_NEAR(arcs[0].x1, x1 + dir * 10 * t, 1);
            EXPECT_NEAR(arcs[0].y1, -10 * dir * mm(40), 1);  // on the opening side
            EXPECT_EQ(arcs[0].x2, R(10 * (f6 ? W / 2 : W)));
            // The first quarter starts along the door towards the other end.
            const int start = dir > 0 ? 0 : 3142;
            // y2 is the start angle of the arc: 0 points right and 3142, pi in thousandths, points
            // left.
            EXPECT_EQ(arcs[0].y2, start);
        }
    }
}

TEST_F(Hinged, ClosetOnTheRightGetsOffsetThenHalfBlocks) {
    HingedDetail(cx, Opening(0, 0, 1920, 0, 4, 0, 0, 0, 1, 3));
    ASSERT_GE(rec.recs.size(), 16u);
    EXPECT_EQ(rec.recs[0], (Rec{1, R(10 * t), R(-10 * (t + mm(50))), R(10 * (t + mm(30))), R(-10 * (t + mm(50)))}));
    const int p1 = R(10 * mm(30));
    // The second set of blocks begins where the first ended: the end moves in by 16, and 16 +
    // 27.69 gives 44, the right edge of record 0. It starts at y 0, on the axis.
    EXPECT_EQ(rec.recs[8], (Rec{1, R(p1 + 10 * t), 0, R(p1 + 10 * (t + mm(30))), 0}));
    EXPECT_EQ(rec.arcs(), 1u);
}

TEST_F(Hinged, ExteriorWithJointsZeroMovesItsAxisOnly) {
    HingedDetail(cx, Opening(0, 0, 1920, 0, 4, 0, 2000, 2000, 0, 1, 0, 0));
    // Joints of 0 suppress the blocks, so the door frame itself is record 0.
    ASSERT_EQ(rec.recs.size(), 4u + 1u + 1u + 1u);
    const int x1 = R(10 * mm(25)), y = R(-10 * t);
    EXPECT_NEAR(rec.recs[0].x1, x1 + 10 * t, 1);
    EXPECT_NEAR(rec.recs[0].y1, y - 10 * mm(40), 1);
    // Both ends move inwards by 25 mm, about 13 tenths, and the frame begins half a wall further
    // in.
    EXPECT_NEAR(rec.recs[0].x2, 1920 - 10 * mm(25) - 10 * t, 1);
}

TEST_F(Hinged, CentreMarkReachesFurtherOnTheOpeningSide) {
    HingedDetail(cx, Opening(0, 0, 1920, 0, 4, 0, 0, 0, 2, 2, 0, 0));
    const Rec& m = rec.recs[4];
    EXPECT_EQ(m.x1, 960);
    // From -196.5 to 120, the mark is 316.5 tenths long. The half walls cancel out, so it measures
    // 320 + 280 = 600 mm for any wall.
    EXPECT_NEAR(m.y1, -10 * (t + mm(320)), 1);
    EXPECT_NEAR(m.y2, 10 * (mm(280) - t), 1);
}

// ---- Fixed windows, shutters, hanging walls, folding doors ------------------------------------

using Openings = Fixture;

TEST_F(Openings, FixedWindowWithoutHeightBetweenRoomsIsTheFrameOnly) {
    FixWindowDetail(cx, Opening(0, 0, 1920, 0, 6, 0, 0, 0, 2, 3));
    EXPECT_EQ(rec.recs.size(), 10u);
    rec.recs.clear();
    FixWindowDetail(cx, Opening(0, 0, 1920, 0, 6, 0, 0, 0, 1, 0));
    EXPECT_EQ(rec.recs.size(), 10u + 16u);
    rec.recs.clear();
    FixWindowDetail(cx, Opening(0, 0, 1920, 0, 6, 0, 0, 0, 1, 0, 0, 1));
    // Each joined end adds eight lines, so a joint of 0 at end 1 takes away half of the sixteen.
    EXPECT_EQ(rec.recs.size(), 10u + 8u);
}

TEST_F(Openings, FixedWindowEnteredEitherWayIsDrawnAlike) {
    FixWindowDetail(cx, Opening(0, 0, 1920, 0, 6, 1, 900, 1800, 1, 0, 1, 0));
    auto a = rec.recs;
    rec.recs.clear();
    // Entering the opening from the other end swaps left with right and end 1 with end 2, so
    // classes and joints are exchanged along with the points.
    FixWindowDetail(cx, Opening(1920, 0, 0, 0, 6, 1, 900, 1800, 0, 1, 0, 1));
    auto b = rec.recs;
    EXPECT_EQ(a.size(), 4u + 1u + 10u);
    // Compares the order of the records as well: the routine must settle on one direction before
    // it draws.
    EXPECT_EQ(a, b);
}

TEST_F(Openings, ShutterAndHangingWall) {
    ShutterDetail(cx, Opening(0, 0, 1920, 0, 7));
    EXPECT_EQ(rec.recs.size(), 4u);
    EXPECT_EQ(rec.count(2), 2u);
    rec.recs.clear();
    HangingWallDetail(cx, Opening(0, 0, 1920, 0, 8));
    // A hanging wall is just its two faces in kind 2, each shortened by half a wall at both ends.
    EXPECT_EQ(rec.recs, (std::vector<Rec>{{2, R(10 * t), R(-10 * t), R(1920 - 10 * t), R(-10 * t)},
                                          {2, R(10 * t), R(10 * t), R(1920 - 10 * t), R(10 * t)}}));
}

TEST_F(Openings, FoldingDoorBetweenJapaneseRoomsAndItsMark) {
    FoldingDoorDetail(cx, Opening(0, 0, 1920, 0, 11, 0, 0, 0, 2, 2));
    ASSERT_EQ(rec.recs.size(), 18u + 2u);
    EXPECT_EQ(rec.recs[0].x1, R(10 * t));  // ends kept
    EXPECT_EQ(rec.recs[18].x1, R(10 * t));
    EXPECT_EQ(rec.recs[18].y1, R(-10 * mm(30)));  // side -1 for thousands digit 0
    rec.recs.clear();
    FoldingDoorDetail(cx, Opening(0, 0, 1920, 0, 11, 11000, 0, 0, 2, 2));
    // Records 18 and 19 are the mark, after the 18 lines of the door. 11000 moves it from the end
    // to the middle and to the other side of the axis.
    EXPECT_EQ(rec.recs[18].x1, 960);
    EXPECT_EQ(rec.recs[18].y1, R(10 * mm(30)));
    rec.recs.clear();
    FoldingDoorDetail(cx, Opening(0, 0, 1920, 0, 11, 0, 0, 0, 1, 1));
    // Ordinary rooms on both sides put eight block lines in front, so here the mark no longer
    // begins at record 18.
    EXPECT_EQ(rec.recs.size(), 8u + 18u + 2u);
}

// ---- Single sliding doors -------------------------------------------------------------------

using SingleSliding = Fixture;

TEST_F(SingleSliding, PatternsByClassesAndHand) {
    // Line counts of the six patterns.
    const std::map<char, size_t> lines{{'A', 22}, {'B', 32}, {'C', 33}, {'D', 27}, {'E', 37}, {'F', 28}};
    struct Case {
        int left, right, f7, hand;
        char pattern;
    };
    // The order of the classes counts: 3 and 2 give B, but 2 and 3 give A. A class 0 on either
    // side gives D, and a height in field 7 leads to E or F by the hand.
    for (const Case c : {Case{3, 2, 0, 1, 'B'}, Case{2, 3, 0, 1, 'A'}, Case{1, 1, 0, 1, 'C'}, Case{0, 2, 0, 1, 'D'},
                         Case{2, 0, 0, 1, 'D'}, Case{3, 3, 0, 1, 'A'}, Case{3, 1, 0, 1, 'C'}, Case{2, 2, 1800, 1, 'E'},
                         Case{2, 2, 1800, -1, 'F'}}) {
        rec.recs.clear();
        HsHandOver h = Opening(0, 0, 1920, 0, 5, 0, c.f7, 0, c.left, c.right);
        h.hand = c.hand;
        SingleSlidingDetail(cx, h);
        EXPECT_EQ(rec.recs.size(), lines.at(c.pattern)) << c.left << c.right << c.f7;
        // The cut mark, 600 mm long on the centre line.
        const Rec& cut = rec.recs.back();
        EXPECT_EQ(cut.x1, cut.x2);
        // Ends at opposite y add up to 0, which puts the mark evenly about the axis; rounding may
        // cost one tenth.
        EXPECT_NEAR(cut.y1 + cut.y2, 0, 1);
        EXPECT_NEAR(cut.y2 - cut.y1, 10 * mm(600), 1);
    }
}

// E and F are left out because there the hand picks a different figure, of 37 or 28 lines, not a
// reflection.
TEST_F(SingleSliding, TheOtherHandMirrorsPatternsAToD) {
    for (auto [l, r] : {std::pair{2, 3}, std::pair{3, 2}, std::pair{1, 1}, std::pair{0, 2}}) {
        HsHandOver h = Opening(0, 0, 1920, 0, 5, 0, 0, 0, l, r);
        rec.recs.clear();
        SingleSlidingDetail(cx, h);
        const auto plus = rec.recs;
        h.hand = -1;
        rec.recs.clear();
        SingleSlidingDetail(cx, h);
        // The same lines reflected about the centre line (box edges come in another order).
        const auto norm = [](const std::vector<Rec>& v, int sign) {
            std::multiset<Rec> out;
            for (Rec r : v) {
                r.y1 *= sign, r.y2 *= sign;
                // Reflection can reverse a line, so the smaller end goes first after the sign is
                // applied. This suits lines only: in an arc record x2 and y2 are no point.
                if (std::tie(r.x1, r.y1) > std::tie(r.x2, r.y2)) std::swap(r.x1, r.x2), std::swap(r.y1, r.y2);
                out.insert(r);
            }
            return out;
        };
        // Exact equality, without a tolerance, holds only if coordinates round alike on both sides
        // of the axis.
        EXPECT_EQ(norm(plus, 1), norm(rec.recs, -1)) << l << r;
    }
}

// ---- Waist walls ----------------------------------------------------------------------------

using Waist = Fixture;

TEST_F(Waist, FacesTowardsOrdinaryRoomsAreRecorded) {
    struct Case {
        int left, right;
        size_t faces;
    };
    // One face is recorded for each side of class 1; class 2, class 3 and no room give none. The
    // four drawn lines do not depend on the classes.
    for (const Case c : {Case{1, 1, 2}, Case{2, 2, 0}, Case{3, 0, 0}, Case{0, 1, 1}}) {
        faces.clear();
        rec.recs.clear();
        WaistWallDetail(cx, Opening(0, 0, 0, 1920, 18, 0, 0, 0, c.left, c.right));
        EXPECT_EQ(faces.size(), c.faces);
        EXPECT_EQ(rec.recs.size(), 4u);
    }
    faces.clear();
    WaistWallDetail(cx, Opening(0, 0, 0, 1920, 18, 0, 0, 0, 1, 1));
    EXPECT_EQ((std::array<int, 5>{faces[0].x1, faces[0].y1, faces[0].x2, faces[0].y2, faces[0].kind}),
              (std::array<int, 5>{0, 0, 0, 1920, 1}));
    // The second face runs back along the same axis, so that each face has its room on the same
    // hand. Neither is moved out by half a wall.
    EXPECT_EQ((std::array<int, 5>{faces[1].x1, faces[1].y1, faces[1].x2, faces[1].y2, faces[1].kind}),
              (std::array<int, 5>{0, 1920, 0, 0, 1}));
}

}  // namespace
}  // namespace design::plan_detail::testing
