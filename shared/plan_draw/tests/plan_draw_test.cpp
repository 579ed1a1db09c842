// Plan element drawers through the canvas recorder: module 1820 and 105 mm
// walls (a = 2.6), points in canvas units.
#include <gtest/gtest.h>

#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/plan_draw/plan_draw.h"
#include "shared/plan_draw/tests/call_text.h"

#include <algorithm>
#include <cmath>
#include <random>

using plan_draw_testing::CallTexts;

namespace {

// One row of a table test: the stored fields of an element, the profile it is drawn under and the
// canvas calls that must come out, in that order.
struct Case {
    // Streamed into the failure message, since one loop checks the whole table and the source line
    // alone would not tell which row failed.
    const char* name;
    // Points are tenths of a canvas unit here, so 1000 is unit 100 in the expected texts.
    std::array<int16_t, 10> f;  // fields 1..9 (index 0 unused)
    shared::PlanDrawProfile profile;
    // Texts in the form CallText gives them. The comparison takes in order and number, so an
    // extra, missing or reordered call fails the row.
    QStringList expected;
};

// The defaults of the profile: axis walls as outlines, fitting marks drawn, not structural.
shared::PlanDrawProfile Design() { return {}; }
// Differs from Design() in fillAxisWalls alone, which turns the Box of an axis wall into a BoxF
// with the same corners.
shared::PlanDrawProfile Annotation() {
    shared::PlanDrawProfile p;
    p.fillAxisWalls = true;
    return p;
}
// Turns off only the fitting mark, the Circle that comes first among the calls of a sliding door.
shared::PlanDrawProfile Bitmap() {
    shared::PlanDrawProfile p;
    p.fittingMark = false;
    return p;
}
// Leaves fittingMark at true, so the missing circle of a level sliding door in the tables comes
// from the structural rule and not from the mark being switched off.
shared::PlanDrawProfile Structural() {
    shared::PlanDrawProfile p;
    p.structural = true;
    return p;
}

// Draws one element through PlanElementDraw, the entry that picks the drawer by kind, and returns
// the recorded calls as texts. With out given, the caller also gets the points as the drawer left
// them, which a two-leaf door changes.
QStringList Draw(const std::array<int16_t, 10>& f, const shared::PlanDrawProfile& profile,
                 shared::ElemPoints* out = nullptr) {
    platform::Canvas cv(400, 400);
    // One canvas unit is one pixel. Scaling comes before the recorder is set up, so the recorded
    // list can hold only what the drawers call.
    cv.Scale(0, 0, 400, 400);
    platform::Canvas::Recorder rec(cv);
    shared::ElemPoints pts;
    // The half thickness is 2.6 in every row, so the expected corners can be worked out by hand:
    // 100 - 2.6 = 97.4 gives 97, and 200 + 2.6 = 202.6 gives 203.
    shared::PlanElementDraw(cv, f, shared::HalfWallThickness(1820, 105), 1820, profile, pts);
    if (out) *out = pts;
    return CallTexts(rec.calls());
}

// Builds the stored fields with index 0 unused and fields 8 and 9 left at 0. The arguments are
// narrowed to 16 bits without a check, so test values have to stay within -32768..32767. For steel
// and concrete columns f6 and f7 are millimetres; for doors f6 holds packed digits.
std::array<int16_t, 10> F(int x1, int y1, int x2, int y2, int kind, int f6 = 0, int f7 = 0) {
    return {0, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(kind), int16_t(f6), int16_t(f7), 0, 0};
}

}  // namespace

TEST(PlanDraw, HalfWallThickness) {
    // 96 / 1820 x 105 = 5.538, cut to 5, then 5 / 2 + 0.1 = 2.6. The halving keeps its fraction; a
    // whole-number division would give 2.1.
    EXPECT_DOUBLE_EQ(shared::HalfWallThickness(1820, 105), 2.6);
    EXPECT_DOUBLE_EQ(shared::HalfWallThickness(1820, 120), 3.1);  // Int(6.329) / 2 + 0.1
    EXPECT_THROW(shared::HalfWallThickness(0, 105), base::RunError);
}

// Covers the kinds drawn as walls and columns, with the hundreds digit of field 5 that recolours
// them (301 is kind 1 in colour 3) and the kinds that draw nothing.
TEST(PlanDraw, WallsAndColumnsByKind) {
    // A wall box takes a from P1 and adds it to P2, so a wall stored backwards runs from 200 - 2.6
    // to 100 + 2.6 and comes out shorter. Slanting walls keep their fractions: 2.6 x 0.7071 =
    // 1.838. The column turned by 30 degrees has corners 2.6 x (0.866 + 0.5) = 3.55 and 2.6 x
    // (0.866 - 0.5) = 0.95 from its centre, hence (104, 99) and (101, 104). A steel width of 150
    // mm is 150 x 96 / 1820 / 2 = 3.96 units to each side.
    const std::vector<Case> cases = {
        {"axis wall", F(1000, 1000, 2000, 1000, 1), Design(), {"Box(97,97,203,103) c0"}},
        {"axis wall filled in annotation mode", F(1000, 1000, 2000, 1000, 1), Annotation(),
         {"BoxF(97,97,203,103) c0"}},
        {"slanting wall", F(1000, 1000, 2000, 2000, 1), Design(),
         {"Line(101.838,98.162,201.838,198.162) c0", "LineTo(201.838,198.162,198.162,201.838) c0",
          "LineTo(198.162,201.838,98.162,101.838) c0", "LineTo(98.162,101.838,101.838,98.162) c0"}},
        {"zero-length wall", F(1000, 1000, 1000, 1000, 1), Design(), {"Box(97,97,103,103) c0"}},
        {"wall stored backwards shrinks", F(2000, 1000, 1000, 1000, 1), Design(), {"Box(197,97,103,103) c0"}},
        {"projecting wall", F(1000, 1000, 2000, 1000, 301), Design(), {"Box(97,97,203,103) c3"}},
        {"digit 2 changes nothing", F(1000, 1000, 2000, 1000, 201), Design(), {"Box(97,97,203,103) c0"}},
        {"waist wall", F(1000, 1000, 2000, 1000, 18), Design(), {"Box(97,97,203,103) c6"}},
        {"kind 19", F(1000, 1000, 2000, 1000, 19), Design(), {}},
        {"deleted", F(1000, 1000, 2000, 1000, 0), Design(), {}},
        {"negative kind", F(1000, 1000, 2000, 1000, -1), Design(), {}},
        {"half-even points", F(1005, 1000, 1015, 1000, 1), Design(), {"Box(97,97,105,103) c0"}},
        {"column", F(1000, 1000, 0, 0, 3), Design(), {"BoxF(97,97,103,103) c6"}},
        {"turned column 30 degrees", F(1000, 1000, 8660, 5000, 3), Design(),
         {"Line(96,101,99,96) c6", "Line(101,104,104,99) c6", "LineTo(104,99,96,101) c0",
          "Line(96,101,101,104) c6", "LineTo(101,104,99,104) c0", "Line(99,96,104,99) c6"}},
        {"half column vertical", F(1000, 1000, 1000, 1000, 9), Design(), {"BoxF(99,97,101,103) c5"}},
        {"half column horizontal", F(1000, 1000, 1000, 1000, 10), Design(), {"BoxF(97,99,103,101) c5"}},
        {"H column web along y", F(1000, 1000, 0, 0, 12, 150, 100), Design(),
         {"BoxF(96,97,104,98) c3", "BoxF(96,103,104,102) c3", "BoxF(100,97,100,103) c3"}},
        {"H column web along x", F(1000, 1000, 0, 0, 13, 150, 100), Design(),
         {"BoxF(96,97,96,103) c3", "BoxF(104,97,104,103) c3", "BoxF(96,100,104,100) c3"}},
        {"hollow square column", F(1000, 1000, 0, 0, 14, 150, 100), Design(),
         {"Box(96,97,104,103) c3", "Box(96,98,104,102) c3"}},
        {"round pipe", F(1000, 1000, 0, 0, 15, 300), Design(),
         {"Circle(100,100,7.912) c3", "Circle(100,100,7.121) c3"}},
        {"concrete column with hatching", F(1000, 1000, 0, 0, 16, 300, 300), Design(),
         {"BoxF(92,92,108,108) c3", "Line(99,92,92,99) c7", "Line(102,92,92,102) c7", "Line(105,92,92,105) c7",
          "Line(108,95,95,108) c7", "Line(108,98,98,108) c7", "Line(108,101,101,108) c7",
          "Line(108,107,107,108) c7"}},
        {"round concrete column", F(1000, 1000, 0, 0, 17, 300), Design(), {"Circle(100,100,7.912) c3"}},
        {"structural: axis wall not rounded", F(1000, 1000, 2000, 1000, 1), Structural(),
         {"Box(97.4,97.4,202.6,102.6) c0"}},
        {"structural: column black, steel grey", F(1000, 1000, 0, 0, 3), Structural(), {"BoxF(97,97,103,103) c0"}},
        {"structural: steel grey", F(1000, 1000, 0, 0, 14, 150, 100), Structural(),
         {"Box(96,97,104,103) c8", "Box(96,98,104,102) c8"}},
    };
    // EXPECT and not ASSERT, so one failing row does not hide those after it.
    for (const auto& c : cases) EXPECT_EQ(Draw(c.f, c.profile), c.expected) << c.name;
}

// Covers the openings with the digits packed in f6. For a sliding door the thousands are the panel
// count and the last digit places the pocket. For hinged, single sliding and folding doors the
// ten-thousands choose the end (2 means two leaves on a hinged door) and the thousands the side.
TEST(PlanDraw, OpeningsByKindHandAndSide) {
    // Marks and pockets follow v, so storing a door backwards flips them: the circle moves from y
    // = 116 to y = 84. With six panels the dividers stand 17 apart (100 / 6 = 16.67, rounded), so
    // they end at 185 and the last panel is 15 wide. The hinged door's arc has the radius 97.4 -
    // 5.2 = 92.2, which is 100 - 3 x 2.6; each leaf of the double door has 50 - 3 x 2.6 = 42.2.
    const std::vector<Case> cases = {
        {"sliding door two panels", F(1000, 1000, 2000, 1000, 2, 2000, -1), Design(),
         {"Circle(150,116,4) c0", "Line(150,92,150,108) c0", "Line(103,100,197,100) c0"}},
        {"panel count 0 means two", F(1000, 1000, 2000, 1000, 2, 0, -1), Design(),
         {"Circle(150,116,4) c0", "Line(150,92,150,108) c0", "Line(103,100,197,100) c0"}},
        {"six panels", F(1000, 1000, 2000, 1000, 2, 6000, -1), Design(),
         {"Circle(150,116,4) c0", "Line(117,92,117,108) c0", "Line(134,92,134,108) c0", "Line(151,92,151,108) c0",
          "Line(168,92,168,108) c0", "Line(185,92,185,108) c0", "Line(103,100,197,100) c0"}},
        {"no mark in a bitmap", F(1000, 1000, 2000, 1000, 2, 2000, -1), Bitmap(),
         {"Line(150,92,150,108) c0", "Line(103,100,197,100) c0"}},
        {"pocket position 1", F(1000, 1000, 2000, 1000, 2, 2005, 0), Design(),
         {"Circle(150,116,4) c0", "Line(150,92,150,108) c0", "Line(103,100,197,100) c0", "Line(200,88,244,88) c0",
          "Line(244,88,244,96) c0", "Line(200,94,236,94) c0 dot"}},
        {"pocket position 2", F(1000, 1000, 2000, 1000, 2, 2006, 0), Design(),
         {"Circle(150,116,4) c0", "Line(150,92,150,108) c0", "Line(103,100,197,100) c0", "Line(100,88,56,88) c0",
          "Line(56,88,56,96) c0", "Line(100,94,64,94) c0 dot"}},
        {"pocket needs f7 >= 0", F(1000, 1000, 2000, 1000, 2, 2005, -1), Design(),
         {"Circle(150,116,4) c0", "Line(150,92,150,108) c0", "Line(103,100,197,100) c0"}},
        {"backwards door, position 4", F(2000, 1000, 1000, 1000, 2, 2008, 0), Design(),
         {"Circle(150,84,4) c0", "Line(150,108,150,92) c0", "Line(197,100,103,100) c0", "Line(200,112,244,112) c0",
          "Line(244,112,244,104) c0", "Line(200,106,236,106) c0 dot"}},
        {"slanting door, position 1", F(1000, 1000, 2000, 2000, 2, 2005, 0), Design(),
         {"Circle(142,158,4) c0", "Line(156,144,144,156) c0", "Line(102,102,198,198) c0",
          "Line(231,231,239,223) c0", "Line(208,192,239,223) c0", "Line(204,196,235,227) c0 dot"}},
        {"structural: axis door has no mark", F(1000, 1000, 2000, 1000, 2, 2000, -1), Structural(),
         {"Line(150,92,150,108) c0", "Line(103,100,197,100) c0"}},
        {"hinged door at P1, side 0", F(1000, 1000, 2000, 1000, 4, 0), Design(),
         {"Line(100,100,200,100) c6 dot", "Line(105,5,105,97) c0", "Line(106.2,5.2,106.2,97.4) c0",
          "Arc(106,97,92.2,0,1.571) c0"}},
        {"hinged door, side 1", F(1000, 1000, 2000, 1000, 4, 1000), Design(),
         {"Line(100,100,200,100) c6 dot", "Line(105,195,105,103) c0", "Line(106.2,194.8,106.2,102.6) c0",
          "Arc(106,103,92.2,4.712,6.283) c0"}},
        {"hinged door at P2", F(1000, 1000, 2000, 1000, 4, 10000), Design(),
         {"Line(100,100,200,100) c6 dot", "Line(195,5,195,97) c0", "Line(193.8,5.2,193.8,97.4) c0",
          "Arc(194,97,92.2,1.571,3.142) c0"}},
        {"double door", F(1000, 1000, 2000, 1000, 4, 20000), Design(),
         {"Line(100,100,200,100) c6 dot", "Line(105,55,105,97) c0", "Line(106.2,55.2,106.2,97.4) c0",
          "Arc(106,97,42.2,0,1.571) c0", "Line(195,55,195,97) c0", "Line(193.8,55.2,193.8,97.4) c0",
          "Arc(194,97,42.2,1.571,3.142) c0"}},
        {"single sliding door", F(1000, 1000, 2000, 1000, 5, 0), Design(),
         {"Line(103,101,150,101) c0", "Line(103,102,150,102) c0", "Line(103,102,150,102) c0",
          "Line(147,99,195,99) c0", "Line(171,89,171,113) c0"}},
        {"single sliding door at P2, side 1", F(1000, 1000, 2000, 1000, 5, 11000), Design(),
         {"Line(147,99,195,99) c0", "Line(147,98,195,98) c0", "Line(147,98,195,98) c0",
          "Line(103,101,150,101) c0", "Line(126,91,126,115) c0"}},
        {"fixed window", F(1000, 1000, 2000, 1000, 6), Design(), {"Line(103,100,197,100) c0"}},
        {"projecting fixed window", F(1000, 1000, 2000, 1000, 306), Design(), {"Line(103,100,197,100) c3"}},
        {"shutter", F(1000, 1000, 2000, 1000, 7), Design(), {"Line(103,100,197,100) c0 dashdotdot"}},
        {"hanging wall", F(1000, 1000, 2000, 1000, 8), Design(),
         {"Line(103,97,197,97) c0 dot", "Line(103,103,197,103) c0 dot"}},
        {"folding door", F(1000, 1000, 2000, 1000, 11, 0), Design(),
         {"Line(100,100,200,100) c6 dot", "Line(102,100,126,75) c0", "Line(126,75,152,100) c0"}},
        {"folding door at P2, side 1", F(1000, 1000, 2000, 1000, 11, 11000), Design(),
         {"Line(100,100,200,100) c6 dot", "Line(148,100,174,125) c0", "Line(174,125,198,100) c0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Draw(c.f, c.profile), c.expected) << c.name;
}

// Whoever reads pts after a two-leaf door gets (150, 100) as the first point and not the stored
// end. The second draw, with a single leaf, shows that the point stays put otherwise.
TEST(PlanDraw, DoubleDoorMovesFirstPointToMidpoint) {
    shared::ElemPoints pts;
    Draw(F(1000, 1000, 2000, 1000, 4, 20000), Design(), &pts);
    EXPECT_EQ(pts.x1, 150);
    EXPECT_EQ(pts.y1, 100);
    Draw(F(1000, 1000, 2000, 1000, 4, 0), Design(), &pts);
    EXPECT_EQ(pts.x1, 100);
}

// Openings stored 1 to 4 tenths long round to one point; they used to raise
// error 11 in every redraw of a plan that held one.
TEST(PlanDraw, OpeningsTooShortToDrawAreAPoint) {
    // Each kind with the one call expected of it. Kinds 7 and 8 give a plain solid point here,
    // although their longer forms are drawn dashed or dotted.
    struct Kind {
        int kind;
        QString point;
    } kinds[] = {{4, "Line(100,100,100,100) c6 dot"}, {5, "Line(100,100,100,100) c0"},
                 {6, "Line(100,100,100,100) c0"},     {7, "Line(100,100,100,100) c0"},
                 {8, "Line(100,100,100,100) c0"},     {11, "Line(100,100,100,100) c6 dot"}};
    // Runs each kind through lengths that round to nothing, along both axes. For -4 tenths the end
    // is 99.6, which also rounds to 100.
    for (const Kind& k : kinds) {
        for (int tenths : {0, 1, 4, -4}) {
            for (bool vertical : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << k.kind << ", " << tenths << " tenths");
                const auto f = vertical ? F(1000, 1000, 1000, 1000 + tenths, k.kind)
                                        : F(1000, 1000, 1000 + tenths, 1000, k.kind);
                // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block
                // of its own.
                QStringList calls;
                ASSERT_NO_THROW(calls = Draw(f, Design()));
                EXPECT_EQ(calls, QStringList{k.point});
                // Under the structural profile only the absence of an error is checked, not what
                // is drawn.
                ASSERT_NO_THROW(Draw(f, Structural()));
            }
        }
    }
    // Half a unit is a unit once rounded (half to even away from 100: 100.5 -> 100, 101.5 -> 102).
    EXPECT_EQ(Draw(F(1000, 1000, 1005, 1000, 6), Design()), QStringList{"Line(100,100,100,100) c0"});
    // 101.5 rounds to 102, so this window has a length again and must not collapse to the point.
    EXPECT_NE(Draw(F(1000, 1000, 1015, 1000, 6), Design()), QStringList{"Line(100,100,100,100) c0"});
    // A sliding door of no length is drawn as one along the y axis.
    EXPECT_NO_THROW(Draw(F(1000, 1000, 1000, 1000, 2), Design()));
}

// The same failing column under both profiles: skipped without a word by default, reported to the
// caller when structural is set.
TEST(PlanDraw, ColumnFailureIsSilentInTheDesignProgram) {
    // A turned column far outside the 16-bit range cannot be rounded.
    platform::Canvas cv(10, 10);
    // With cosine and sine both 1, a corner lies up to 3000 x (1 + 1) = 6000 from the centre, and
    // 32000 + 6000 = 38000 is beyond 32767.
    EXPECT_NO_THROW(shared::HasiraDsp(cv, 32000, 32000, 1000, 1000, 3000, 0, 6));
    EXPECT_THROW(shared::HasiraDsp(cv, 32000, 32000, 1000, 1000, 3000, 0, 6, Structural()), base::RunError);
}

// Reads pixels because the recorded text of a circle does not say whether it is filled, so the
// table of columns cannot tell this column from an outline.
TEST(PlanDraw, RoundConcreteColumnIsFilledOnTheSurface) {
    platform::Canvas cv(200, 200);
    cv.Scale(0, 0, 200, 200);
    // The second pixel check reads the background, so the surface has to be cleared first.
    cv.Cls();
    shared::RCMaruDsp(cv, 100, 100, 300, 1820, 3);
    // The radius is 300 x 96 / 1820 / 2 = 7.9 units: the centre is inside the disc, and (120, 100)
    // is well outside it.
    EXPECT_EQ(cv.Point(100, 100), platform::QBColor(3));
    EXPECT_EQ(cv.Point(120, 100), platform::QBColor(15));
    // The fill style must be transparent after the call, or circles drawn next on the same canvas
    // would be filled too.
    EXPECT_EQ(cv.FillStyle(), platform::fill_style::Transparent);
}

// A wall drawn through from corner to corner keeps only the pieces between
// the openings that sit in it (PlanCoord, half wall 26).
TEST(PlanDraw, WallPiecesBetweenOpenings) {
    using shared::PlanSeg;
    // Hides the Case of the file's namespace inside this test; here a row is a wall, its openings
    // and the pieces left.
    struct Case {
        const char* name;
        PlanSeg wall;
        std::vector<PlanSeg> openings;
        std::vector<PlanSeg> pieces;
    };
    const PlanSeg wall{0, 0, 3840, 0};
    // The band of 26 is the half thickness of 2.6 units in tenths: ends 20 off the line cut the
    // wall, ends 40 off do not. On the slanting wall, (1501, 2001) projects to 1501 x 0.6 + 2001 x
    // 0.8 = 2501.4 along it, which is the point (1500.84, 2001.12) and rounds back to (1501,
    // 2001).
    const std::vector<Case> cases = {
        {"no opening", wall, {}, {wall}},
        {"a door in the middle", wall, {{960, 0, 1920, 0}},
         {{0, 0, 960, 0}, {1920, 0, 3840, 0}}},
        {"an opening entered right to left", wall, {{1920, 0, 960, 0}},
         {{0, 0, 960, 0}, {1920, 0, 3840, 0}}},
        {"two openings, one at the wall's end", wall, {{2880, 0, 3840, 0}, {960, 0, 1920, 0}},
         {{0, 0, 960, 0}, {1920, 0, 2880, 0}}},
        {"overlapping openings cut once", wall, {{960, 0, 1920, 0}, {1440, 0, 2400, 0}},
         {{0, 0, 960, 0}, {2400, 0, 3840, 0}}},
        {"an opening running past the wall's end", {0, 0, 1760, 0}, {{1280, 0, 2240, 0}},
         {{0, 0, 1280, 0}}},
        {"a wall stored right to left keeps its direction", {3840, 0, 0, 0}, {{960, 0, 1920, 0}},
         {{3840, 0, 1920, 0}, {960, 0, 0, 0}}},
        {"within the wall's band", wall, {{960, 20, 1920, -20}},
         {{0, 0, 960, 0}, {1920, 0, 3840, 0}}},
        {"an inner shoji beside the wall", wall, {{960, 40, 1920, 40}}, {wall}},
        {"an opening across the wall", wall, {{960, -500, 960, 500}}, {wall}},
        {"an opening on the wall's line beyond it", wall, {{4000, 0, 4800, 0}}, {wall}},
        {"an opening of no length", wall, {{960, 0, 960, 0}}, {wall}},
        {"an opening covering the whole wall", {960, 0, 1920, 0}, {{960, 0, 1920, 0}}, {}},
        {"a vertical wall", {0, 0, 0, 2880}, {{0, 960, 0, 1920}}, {{0, 0, 0, 960}, {0, 1920, 0, 2880}}},
        {"a slanting wall, cut ends rounded", {0, 0, 3000, 4000}, {{600, 800, 1501, 2001}},
         {{0, 0, 600, 800}, {1501, 2001, 3000, 4000}}},
    };
    // Comparing the vectors checks the order and direction of the pieces as well as their ends.
    for (const Case& c : cases) EXPECT_EQ(shared::WallPieces(c.wall, c.openings, 26), c.pieces) << c.name;
}

// The floor's openings filed once give every wall the pieces the whole list
// gives it: random floors of level, upright and slanting walls, each with
// openings on it, beside it within and just past its band, across it and
// far from it, at bands of a few widths; the filed walls try fewer openings.
TEST(PlanDraw, WallPiecesOfFiledOpeningsEqualThePlainScan) {
    using shared::PlanSeg;
    // A fixed seed, so a failure comes back with the same floors on the next run.
    std::mt19937 rng(139);
    // Both bounds are included.
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    long long walls = 0, cut = 0, filedTried = 0, plainTried = 0;
    for (int floor = 0; floor < 200; ++floor) {
        // The third band is the smallest double above 10: an opening exactly 10 off a level wall
        // sits in it by the last bit only, which a box widened too tightly would lose. With 0.5, a
        // level or upright wall is cut only by openings exactly on its line, as coordinates are
        // whole.
        const double band = std::array<double, 4>{26, 40, std::nextafter(10.0, 11.0), 0.5}[size_t(floor % 4)];
        std::vector<PlanSeg> wallList, openings;
        const int n = pick(1, 40);
        for (int i = 0; i < n; ++i) {
            const int x = pick(-30000, 30000), y = pick(-30000, 30000), len = pick(0, 3000);
            // 0 is a level wall, 1 an upright one, 2 a slanting one; len may be 0, which gives
            // walls of no length.
            const int shape = pick(0, 2);
            const int dx = shape == 1 ? 0 : (shape == 2 ? pick(-len, len) : len);
            const int dy = shape == 0 ? 0 : (shape == 2 ? pick(-len, len) : len);
            // The limit of 32000 leaves room for openings that overrun the wall: by up to 0.2 x
            // 3000 = 600 along it and 2 x 40 = 80 across it, so 32680 still fits 16 bits.
            const PlanSeg w{int16_t(x), int16_t(y), int16_t(std::clamp(x + dx, -32000, 32000)),
                            int16_t(std::clamp(y + dy, -32000, 32000))};
            wallList.push_back(w);
            for (int k = pick(0, 4); k > 0; --k) {
                // A stretch of the wall (running past its ends now and then),
                // moved across it by up to twice the band.
                const double a = pick(-200, 1200) / 1000.0, b = pick(-200, 1200) / 1000.0;
                const double L = std::hypot(double(w.x2 - w.x1), double(w.y2 - w.y1));
                // Divided by L because at() multiplies it by the wall's full, unscaled normal; the
                // shift then comes to at most twice the band. A wall of no length has no normal,
                // so the shift is 0.
                const double off = L > 0 ? pick(-2000, 2000) / 1000.0 * band / L : 0;
                // The point at fraction t of the wall, moved sideways by off and rounded to whole
                // units.
                const auto at = [&](double t, int16_t& ox, int16_t& oy) {
                    ox = int16_t(std::lround(w.x1 + t * (w.x2 - w.x1) - off * (w.y2 - w.y1)));
                    oy = int16_t(std::lround(w.y1 + t * (w.y2 - w.y1) + off * (w.x2 - w.x1)));
                };
                PlanSeg o;
                at(a, o.x1, o.y1);
                at(b, o.x2, o.y2);
                // About one opening in ten keeps its first end but runs off in a random direction,
                // which gives openings across the wall.
                if (pick(0, 9) == 0) o = {o.x1, o.y1, int16_t(o.x1 + pick(-400, 400)), int16_t(o.y1 + pick(-400, 400))};
                openings.push_back(o);
            }
        }
        // Mixes the openings of different walls, so that the filing cannot lean on neighbours in
        // the list being neighbours on the plan.
        std::shuffle(openings.begin(), openings.end(), rng);
        // Takes its own copy of the list; openings stays usable for the plain scan.
        const shared::FloorOpeningFiling filed(openings);
        for (const PlanSeg& w : wallList) {
            // The counter is shared by the whole program and is not reset here, so the work of a
            // call is the difference around it.
            long long before = shared::WallOpeningPairsTried;
            // Passing the vector itself picks the overload that takes the whole list; the filed
            // one below has to give equal pieces.
            const std::vector<PlanSeg> plain = shared::WallPieces(w, openings, band);
            plainTried += shared::WallOpeningPairsTried - before;
            before = shared::WallOpeningPairsTried;
            const std::vector<PlanSeg> got = shared::WallPieces(w, filed, band);
            filedTried += shared::WallOpeningPairsTried - before;
            ASSERT_EQ(got, plain) << "floor " << floor << " wall " << w.x1 << "," << w.y1 << " " << w.x2 << ","
                                  << w.y2 << " band " << band;
            ++walls;
            // Counts a wall as cut unless it came back as one piece equal to itself.
            cut += !(plain.size() == 1 && plain[0] == w);
        }
    }
    // This check and the next keep the comparison from passing on too few walls, or on walls that
    // no opening touches.
    EXPECT_GT(walls, 3000);
    EXPECT_GT(cut, walls / 3);  // most walls have openings in them
    // Filing must save at least four fifths of the pairs tried, summed over all floors; on a
    // single small floor it may save little.
    EXPECT_LT(filedTried * 5, plainTried);
}
