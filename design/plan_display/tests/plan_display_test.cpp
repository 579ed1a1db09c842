// The plan display through the canvas recorder and a few pixel checks.
// Module 1820 and 105 mm walls: a = 2.6, R = 3. Points in canvas units.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "base/paths.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/face_draw/face_draw.h"
#include "shared/plan_draw/plan_draw.h"
#include "shared/plan_draw/tests/call_text.h"
#include "shared/view/zoom_box.h"

using plan_draw_testing::CallTexts;
using namespace design;

namespace {

// The plan tables, switches and settings are globals, so SetUp rebuilds them before each test.
// Tests fill the tables through the small append helpers, run a drawing function inside Record and
// compare the calls as text. Some call SetUp again in a loop to get an empty floor for the next
// case.
class PlanDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        ShapeRoofTables(10, 10);
        ShapeCgTables();
        ModuleSize = 1820;
        ProjectSettings(8) = 105;
        // Field 9 is the number of floors. With three, floor 1 has floors above it, which the roof
        // view needs for its footprint.
        ProjectSettings(9) = 3;
        CurrentFloor = 1;
        // The edit mode picks the view: 0 plan input, 1 room input, 2 fittings, 3 annotation, 4
        // roof.
        EditMode = 0;
        PlanSwitches = {};
        ZoomScale = 0;
        // One canvas unit is one pixel from the origin, so a stored 1000 is drawn at 100 and can
        // also be looked up as pixel 100.
        cv.Scale(0, 0, 800, 800);
        cv.Cls();
    }
    // Tests install lambdas here that hold references to their own local variables. Both must be
    // cleared before another test runs, or a later redraw or run-time error would call into
    // variables that are gone.
    void TearDown() override {
        Hooks().YaneWkInit = nullptr;
        base::SetReporter({});
    }

    // Appends a record at the next free index and then moves the counter on. Table fields count
    // from 1 and the array from 0, hence k - 1. The first room after SetUp is therefore record 1.
    static void Room(int floor, std::array<int, 8> f) {
        const int i = RoomNext(floor);
        for (int k = 1; k <= 8; ++k) RoomTable(k, floor, i) = int16_t(f[k - 1]);
        RoomNext(floor) = int16_t(i + 1);
    }
    // Fills fields 1 to 7: two points in tenths of a unit, the kind in field 5, and two further
    // values whose use depends on the kind.
    static void Elem(int floor, std::array<int, 7> f) {
        const int i = PlanElementNext(1, floor);
        for (int k = 1; k <= 7; ++k) PlanElementTable(k, floor, i) = int16_t(f[k - 1]);
        PlanElementNext(1, floor) = int16_t(i + 1);
    }
    // Character codes above 0x7FFF, such as 0x8250, do not fit a signed 16-bit field and are
    // stored as negative numbers. The character cases below rely on the drawing code still
    // recognising them.
    static void Symbol(int floor, std::array<int, 5> f) {
        const int i = SymbolElementNext(1, floor);
        for (int k = 1; k <= 5; ++k) SymbolElementTable(k, floor, i) = int16_t(f[k - 1]);
        SymbolElementNext(1, floor) = int16_t(i + 1);
    }
    // Lines and faces of the roof plan have separate counters, told apart by the last index of
    // RoofPlanNext: 1 for lines, 2 for faces.
    static void RoofLine(std::array<int, 8> f) {
        const int i = RoofPlanNext(1, 1, 1);
        for (int k = 1; k <= 8; ++k) RoofPlanData.lines(1, k, i) = int16_t(f[k - 1]);
        RoofPlanNext(1, 1, 1) = int16_t(i + 1);
    }
    static void RoofFace(std::array<int, 8> f) {
        const int i = RoofPlanNext(1, 1, 2);
        for (int k = 1; k <= 8; ++k) RoofPlanData.faces(1, k, i) = int16_t(f[k - 1]);
        RoofPlanNext(1, 1, 2) = int16_t(i + 1);
    }
    // Unlike the other tables this one keeps a count, not the next free index, so the new part
    // goes to count + 1 and the count becomes that same index.
    static void Part(int floor, std::array<float, 10> f, const QString& name = {}) {
        const int i = CgPartCount(floor) + 1;
        for (int k = 1; k <= 10; ++k) CgPartTable(k, floor, i) = f[k - 1];
        CgPartNames(floor, i) = name;
        CgPartCount(floor) = int16_t(i);
    }
    // The recorder exists just for the length of this call, so drawing done outside it does not
    // show up in the list. In the texts c8 is a palette colour, and other colours are written in
    // hexadecimal with blue first: RGB(204, 255, 153) appears as #99ffcc.
    template <typename Fn>
    QStringList Record(Fn fn) {
        platform::Canvas::Recorder rec(cv);
        fn();
        return CallTexts(rec.calls());
    }

    platform::Canvas cv{800, 800};
};

// The expected list of a case that must draw nothing.
const QStringList kNone;

}  // namespace

// Goes through the branches of HeyaDsp: rectangle, triangle and stair step, in the edit modes that
// treat them differently, with and without colours. Whole call lists are compared, so the order
// matters as well, such as the wall band before the colour that covers its middle.
TEST_F(PlanDisplay, RoomsByShapeAndMode) {
    struct Case {
        const char* name;
        // Here sub is the selected subcommand. 61 is the bitmap export, the one case in which the
        // colours switch is looked at.
        int mode, sub;
        bool colours;
        std::array<int, 8> room;
        QStringList expected;
    };
    // A square from 100 to 196 units of type 2 with code 11. Fields 6 and 7 are zero because a
    // rectangle needs just two points.
    const std::array<int, 8> washitsu{1000, 1000, 1960, 1960, 2, 0, 0, 11};
    // With R = 3 the plan input case gives 100 - 3 = 97 and 196 + 3 = 199 outside, 103 and 193
    // inside. Reversed corners keep the same signs, so the first box becomes 193 to 103. The
    // triangle's flood starts at (100 + 196 + 100) / 3 = 132. In the case on P1's x the mean of
    // 100, 148 and 52 is 100, equal to the first point, so no flood follows the outline.
    const std::vector<Case> cases = {
        {"room input", 1, 0, false, washitsu, {"BoxF(100,100,196,196) #99ffcc", "Box(100,100,196,196) c8"}},
        {"plan input", 0, 0, false, washitsu, {"BoxF(97,97,199,199) c7", "BoxF(103,103,193,193) #99ffcc"}},
        {"annotation", 3, 0, false, washitsu, {"BoxF(100,100,196,196) #99ffcc", "Box(100,100,196,196) #99ffcc"}},
        {"corners reversed", 0, 0, false, {1960, 1960, 1000, 1000, 2, 0, 0, 11},
         {"BoxF(193,193,103,103) c7", "BoxF(199,199,97,97) #99ffcc"}},
        {"bitmap without colours", 0, 61, false, washitsu, kNone},
        {"bitmap with colours", 1, 61, true, washitsu, {"BoxF(100,100,196,196) #99ffcc", "Box(100,100,196,196) c8"}},
        {"unknown type is black", 1, 0, false, {1000, 1000, 1960, 1960, 23, 0, 0, 0},
         {"BoxF(100,100,196,196) c0", "Box(100,100,196,196) c8"}},
        {"no room", 1, 0, false, {1000, 1000, 1960, 1960, 0, 0, 0, 0}, kNone},
        {"triangle", 0, 0, false, {1000, 1000, 1960, 1000, 3, 1000, 1960, 10011},
         {"Line(100,100,196,100) c8", "LineTo(196,100,100,196) c8", "LineTo(100,196,100,100) c8",
          "FloodFill(132,132,8421504) #33ccff"}},
        {"triangle in annotation", 3, 0, false, {1000, 1000, 1960, 1000, 3, 1000, 1960, 10011},
         {"Line(100,100,196,100) c8", "LineTo(196,100,100,196) c8", "LineTo(100,196,100,100) c8",
          "FloodFill(132,132,8421504) #33ccff", "Line(100,100,196,100) #33ccff", "LineTo(196,100,100,196) #33ccff",
          "LineTo(100,196,100,100) #33ccff"}},
        {"triangle centroid on P1's x", 0, 0, false, {1000, 1000, 1480, 1960, 3, 520, 1960, 10011},
         {"Line(100,100,148,196) c8", "LineTo(148,196,52,196) c8", "LineTo(52,196,100,100) c8"}},
        {"triangle without colours", 0, 61, false, {1000, 1000, 1960, 1000, 3, 1000, 1960, 10011},
         {"Line(100,100,196,100) c8", "LineTo(196,100,100,196) c8", "LineTo(100,196,100,100) c8"}},
        {"stair step", 0, 61, false, {1000, 11000, 12000, 11000, 12000, 12000, 11000, 12000},
         {"Line(100,100,200,100) c0", "LineTo(200,100,200,200) c0", "LineTo(200,200,100,200) c0",
          "LineTo(100,200,100,100) c0"}},
        {"stair step by magnitude", 0, 0, false, {1000, -11000, -12000, 11000, -12000, 12000, -11000, 12000},
         {"Line(100,100,200,100) c0", "LineTo(200,100,200,200) c0", "LineTo(200,200,100,200) c0",
          "LineTo(100,200,100,100) c0"}},
    };
    for (const auto& c : cases) {
        // Empties the room table so that the case's room becomes record 1. The mode and switches
        // have to be set after this, because SetUp puts them back to their start values.
        SetUp();
        EditMode = int16_t(c.mode);
        PickState.subCommand = int16_t(c.sub);
        PlanSwitches.roomColoursInBitmap = c.colours;
        Room(1, c.room);
        EXPECT_EQ(Record([&] { HeyaDsp(cv, 1); }), c.expected) << c.name;
        // Room 0 stands for no room and draws nothing, whatever mode and switches the case has
        // set.
        EXPECT_EQ(Record([&] { HeyaDsp(cv, 0); }), kNone) << c.name;
    }
}

// Call texts cannot show where a flood fill ends, so this test looks at the pixels themselves,
// just inside and just outside the outlines.
TEST_F(PlanDisplay, RoomFillsStayInsideTheirOutlines) {
    const platform::Color white = platform::QBColor(15);
    EditMode = 1;
    Room(1, {1000, 1000, 1960, 1960, 2, 0, 0, 11});
    // The corners are (300, 100), (396, 100) and (300, 196), so on the slanted side x + y = 496.
    Room(1, {3000, 1000, 3960, 1000, 3, 3000, 1960, 10021});
    HeyaDsp(cv, 1);
    HeyaDsp(cv, 2);
    EXPECT_EQ(cv.Point(150, 150), platform::RGB(204, 255, 153));
    // The border pixel is grey because room input draws the box after the fill.
    EXPECT_EQ(cv.Point(100, 150), platform::QBColor(8));
    EXPECT_EQ(cv.Point(99, 150), white);
    // The box ends at 196, so 197 is the first column outside it.
    EXPECT_EQ(cv.Point(197, 150), white);
    // Triangle: inside near each edge filled, just outside the hypotenuse untouched.
    const platform::Color yoshitsu = platform::RGB(255, 204, 51);
    EXPECT_EQ(cv.Point(310, 110), yoshitsu);
    // 340 + 140 = 480 lies inside the slanted side at 496, while the next check, 350 + 150 = 500,
    // lies just beyond it. A flood leaking through the diagonal would colour that second pixel.
    EXPECT_EQ(cv.Point(340, 140), yoshitsu);
    EXPECT_EQ(cv.Point(350, 150), white);
    EXPECT_EQ(cv.Point(390, 190), white);
    EXPECT_EQ(cv.Point(299, 150), white);
    EXPECT_EQ(cv.Point(350, 99), white);
}

// Checks the text helpers without a canvas. A missing letter or digit becomes a slash, but when
// both are missing the text is empty, with or without the triangle's 10000.
TEST_F(PlanDisplay, RoomCodesAndNames) {
    struct Case {
        int f8;
        const char* text;
    } cases[] = {{11, "A1"}, {20, "B/"}, {3, "/3"}, {0, ""}, {10021, "B1"}, {10000, ""}};
    for (const auto& c : cases) EXPECT_EQ(RoomCodeText(c.f8), QString::fromUtf8(c.text)) << c.f8;
    EXPECT_EQ(RoomTypeName(2), QStringLiteral("和室"));
    EXPECT_EQ(RoomTypeName(22), QStringLiteral("その他"));
    // 23 is one past the last type and must give an empty name, which is what makes HeyaMeiDsp
    // leave out the label.
    EXPECT_EQ(RoomTypeName(23), QString());
}

TEST_F(PlanDisplay, RoomAndFittingLabels) {
    // The midpoint of 100 and 145 is 122.5, and the number is printed 4.5 to the left and 5 above
    // it, at (118, 95).
    Elem(1, {1000, 1000, 1450, 1000, 2, 2000, 0});
    // Kind 1 is a wall and takes no number, so the opening after it is number 2 and not 3.
    Elem(1, {1000, 3000, 2000, 3000, 1, 0, 0});
    Elem(1, {1000, 2000, 2000, 2000, 4, 0, 0});
    // The first two rooms differ just in the code. The one with a code starts 9 units further
    // left, at 121 instead of 130.
    Room(1, {1000, 1000, 1960, 1960, 2, 0, 0, 11});
    Room(1, {1000, 1000, 1960, 1960, 2, 0, 0, 0});
    // The triangle's label is centred on its centroid, 132: 132 - 18 - 9 = 105, and 132 - 4.5 =
    // 127.5 in height.
    Room(1, {1000, 1000, 1960, 1000, 3, 1000, 1960, 10021});
    Room(1, {1000, 11000, 12000, 11000, 12000, 12000, 11000, 12000});  // a stair step gets no label
    // Takes the place of the real boxes and counts beeps, so that the single beep after the room
    // labels can be checked.
    platform::ScriptedMsgBoxes boxes;
    EXPECT_EQ(Record([&] { HeyaMeiDsp(cv); }),
              (QStringList{"Print(118,95) c9 '1'", "Print(145.5,195) c9 '2'", "Print(121,143.5) c12 '和室A1'",
                           "Print(130,143.5) c12 '和室'", "Print(105,127.5) c12 '洋室B1'"}));
    EXPECT_EQ(boxes.beeps(), 1);
    // Printing changes the text colour and font size, and these two checks make sure that both are
    // put back.
    EXPECT_EQ(cv.ForeColor(), 0);
    EXPECT_EQ(cv.FontSize(), 9);

    // Setting the counter back is enough to empty the table; the old records stay behind it but
    // are not reached.
    RoomNext(1) = 1;  // no rooms: numbers only, no beep
    EXPECT_EQ(Record([&] { HeyaMeiDsp(cv); }), (QStringList{"Print(118,95) c9 '1'", "Print(145.5,195) c9 '2'"}));
    EXPECT_EQ(boxes.beeps(), 1);
}

// One element per case, drawn alone, shows which kinds are drawn, in which colour and line style,
// and which are left out. The CG palette hides dimension lines and circles of one particular
// radius, so some cases appear twice with the palette on and off.
TEST_F(PlanDisplay, AnnotationElementsByKind) {
    struct Case {
        const char* name;
        std::array<int, 5> f;
        // Value for the CG palette switch.
        int cg;
        QStringList expected;
    };
    // For arcs the third field is the radius in tenths, 200 for 20 units, and the fourth is the
    // start angle in thousandths, 100 for 0.1. Kind 7285 ends at 6.28 and 7275 at 6.27. Only the
    // range from 0 to 6.28 becomes a circle call. A character in the fitted view is a box 14 high
    // above its point, 13 wide for a two-byte code and 6 for a one-byte code; a third field of 2
    // moves it 30 to the right.
    const std::vector<Case> cases = {
        {"solid", {1000, 1000, 2000, 1000, 1}, 0, {"Line(100,100,200,100) c3"}},
        {"solid 16", {1000, 1000, 2000, 1000, 16}, 0, {"Line(100,100,200,100) c3"}},
        {"dotted", {1000, 1000, 2000, 1000, 2}, 0, {"Line(100,100,200,100) c3 dot"}},
        {"dash-dot", {1000, 1000, 2000, 1000, 3}, 0, {"Line(100,100,200,100) c3 dashdot"}},
        {"dimension line", {1000, 1000, 2000, 1000, 4}, 0, {"Line(100,100,200,100) c0"}},
        {"dimension line in CG palette", {1000, 1000, 2000, 1000, 4}, 1, kNone},
        {"green", {1000, 1000, 2000, 1000, 11}, 0, {"Line(100,100,200,100) c2"}},
        {"dark yellow", {1000, 1000, 2000, 1000, 12}, 0, {"Line(100,100,200,100) c6"}},
        {"rectangle", {1000, 1000, 2000, 1500, 14}, 0, {"Box(100,100,200,150) c3"}},
        {"kind 8", {1000, 1000, 2000, 1000, 8}, 0, kNone},
        {"kind 15", {1000, 1000, 2000, 1000, 15}, 0, kNone},
        {"kind 999", {1000, 1000, 2000, 1000, 999}, 0, kNone},
        {"deleted", {1000, 1000, 2000, 1000, 0}, 0, kNone},
        {"negative", {1000, 1000, 2000, 1000, -3}, 0, kNone},
        {"full circle", {1000, 1000, 200, 0, 7285}, 0, {"Circle(100,100,20) c3"}},
        {"arc to 6.27", {1000, 1000, 200, 0, 7275}, 0, {"Arc(100,100,20,0,6.27) c3"}},
        {"arc from 0.1", {1000, 1000, 200, 100, 7285}, 0, {"Arc(100,100,20,0.1,6.28) c3"}},
        {"radius 20 in CG palette", {1000, 1000, 20, 0, 7285}, 1, kNone},
        {"other radius in CG palette", {1000, 1000, 200, 0, 7285}, 1, {"Circle(100,100,20) c3"}},
        {"character cell in the fitted view", {1000, 1000, 0, 0x8250, 9}, 0, {"Box(100,86,113,100) c5"}},
        {"second character", {1000, 1000, 2, 65, 9}, 0, {"Box(130,86,136,100) c5"}},
    };
    for (const auto& c : cases) {
        // Each case's element must be record 1, the one drawn below, and the palette switch has to
        // be set after the reset.
        SetUp();
        PlanSwitches.cgPaletteActive = int16_t(c.cg);
        Symbol(1, c.f);
        EXPECT_EQ(Record([&] { KigoElmDsp(cv, 1); }), c.expected) << c.name;
    }
    // Dimension figures: stroke digits, left out in the CG palette but brought
    // back by SunpoDsp together with the dimension lines.
    SetUp();
    // Three elements for one comparison: a figure, a dimension line and an ordinary solid line.
    // The first two belong to the dimensions, the third does not.
    Symbol(1, {1000, 1000, 15, 91, 10});
    Symbol(1, {1000, 1000, 2000, 1000, 4});
    Symbol(1, {1000, 1000, 2000, 1000, 1});
    // The digits are made of many strokes, so this checks just that something is drawn and leaves
    // the exact strokes open.
    EXPECT_FALSE(Record([&] { KigoElmDsp(cv, 1); }).isEmpty());
    PlanSwitches.cgPaletteActive = 1;
    EXPECT_EQ(Record([&] { KigoElmDsp(cv, 1); }), kNone);
    const QStringList sunpo = Record([&] { SunpoDsp(cv); });
    // Black is the dimension line and c3 the solid line. SunpoDsp must draw the first even with
    // the palette on and must not repeat the second.
    EXPECT_TRUE(sunpo.contains("Line(100,100,200,100) c0"));
    EXPECT_FALSE(sunpo.contains("Line(100,100,200,100) c3"));
    // More than one call means that the figure's strokes came along with the line.
    EXPECT_GT(sunpo.size(), 1);
}

// Roof lines keep their tenths, so 1005 is drawn at 100.5. The kind counts by its last two digits:
// 103 is drawn like 3, and 100 draws nothing, as 0 does.
TEST_F(PlanDisplay, RoofLinesByKind) {
    struct Case {
        const char* name;
        // These go into fields 7 and 8 of the roof line. A floor field of 11 is accepted for floor
        // 1 just as 1 is.
        int kind, floorField;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"fascia", 1, 1, {"Line(100.5,200,199.5,200) c13"}},
        {"verge", 2, 1, {"Line(100.5,200,199.5,200) c12"}},
        {"ridge", 3, 1, {"Line(100.5,200,199.5,200) c13"}},
        {"hip", 4, 1, {"Line(100.5,200,199.5,200) c12"}},
        {"valley", 5, 1, {"Line(100.5,200,199.5,200) c14 dot"}},
        {"wall edge", 6, 1, {"Line(100.5,200,199.5,200) c13 dot"}},
        {"rising wall edge", 7, 1, {"Line(100.5,200,199.5,200) c12"}},
        {"kind 103", 103, 1, {"Line(100.5,200,199.5,200) c13"}},
        {"kind 0", 0, 1, kNone},
        {"kind 8", 8, 1, kNone},
        {"kind 100", 100, 1, kNone},
        {"floor 11 is floor 1", 3, 11, {"Line(100.5,200,199.5,200) c13"}},
        {"other floor", 3, 2, kNone},
    };
    for (const auto& c : cases) {
        SetUp();
        // Fields 1, 2 and 4, 5 are the two end points; the third and sixth values do not show in
        // the plan.
        RoofLine({1005, 2000, 0, 1995, 2000, 0, c.kind, c.floorField});
        EXPECT_EQ(Record([&] { YaneLineDsp(cv, 1); }), c.expected) << c.name;
    }
    SetUp();
    EXPECT_EQ(Record([&] { YaneLineDsp(cv, 1); }), kNone);  // counter 1: no lines
    RoofLine({1005, 2000, 0, 1995, 2000, 0, 5, 1});
    RoofLine({1005, 2000, 0, 1995, 2000, 0, 3, 1});
    // Kind 9 has no line, so the overlay below has two calls for three records.
    RoofLine({1005, 2000, 0, 1995, 2000, 0, 9, 1});
    // A pick under way, to show that the roof overlay ends it. FloorOverDsp, tested further down,
    // leaves the step as it is.
    PickState.pickStep = 3;
    EXPECT_EQ(Record([&] { YaneOverDsp(cv); }),
              (QStringList{"Line(100.5,200,199.5,200) c9 dot", "Line(100.5,200,199.5,200) c9"}));
    EXPECT_EQ(PickState.pickStep, 0);
}

// In the fitting view the value in field 7 of an opening decides the colours of its line and of
// its number. The values 5, -1 and 1 give three different pairs.
TEST_F(PlanDisplay, FittingViewColoursAndNumbers) {
    EditMode = 2;
    Elem(1, {1000, 1000, 2000, 1000, 6, 0, 5});
    Elem(1, {1000, 2000, 2000, 2000, 6, 0, -1});
    Elem(1, {1000, 3000, 2000, 3000, 6, 0, 1});
    // The wall comes out as a box in dark blue, c1, widened by 3 on each side, and has no number
    // of its own.
    Elem(1, {1000, 4000, 2000, 4000, 1, 0, 0});
    Symbol(1, {1000, 5000, 2000, 5000, 1});
    // Kinds 6 and 7 leave no call here, so the list ends with the solid line of kind 1.
    Symbol(1, {1000, 5000, 2000, 5000, 6});
    Symbol(1, {1000, 5000, 2000, 5000, 7});
    EXPECT_EQ(Record([&] { PlanDspTategu(cv); }),
              (QStringList{"Line(103,100,197,100) c12", "Print(145.5,95) c9 '1'", "Line(103,200,197,200) c9",
                           "Print(145.5,195) c12 '2'", "Line(103,300,197,300) c0", "Print(145.5,295) c12 '3'",
                           "Box(97,397,203,403) c1", "Line(100,500,200,500) c3"}));
}

// The expected list also fixes the order: the footprint of the floor above, then this floor's
// walls, then roof faces, then roof lines. Later calls cover earlier ones, so changing the order
// changes the picture.
TEST_F(PlanDisplay, RoofViewFootprintFacesAndLines) {
    EditMode = 4;
    // The room lies on floor 2 although floor 1 is shown, because the footprint is taken from the
    // floor above.
    Room(2, {1000, 1000, 1960, 1960, 2, 0, 0, 0});
    Elem(1, {1000, 1000, 2000, 1000, 1, 0, 0});
    RoofFace({1000, 1000, 0, 2000, 1000, 0, 1, 1});
    // A face with floor field 11 is not drawn on floor 1, while the line below with the same 11
    // is. Faces and lines treat this field differently.
    RoofFace({1000, 1000, 0, 2000, 1000, 0, 1, 11});
    RoofLine({1000, 1000, 0, 2000, 2000, 0, 3, 11});
    EXPECT_EQ(Record([&] { PlanDspYane(cv); }),
              (QStringList{"BoxF(100,100,196,196) c8", "BoxF(103,103,193,193) c1", "Box(97,97,203,103) c1",
                           "Line(100,100,200,100) c0", "Line(100,100,200,200) c13"}));
    // The top floor shows no footprint.
    ProjectSettings(9) = 1;
    EXPECT_FALSE(Record([&] { PlanDspYane(cv); }).contains("BoxF(103,103,193,193) c1"));
}

// The overlay marks walls and point elements in light blue, c9, and skips the opening of kind 4.
// The wall gets two boxes, one with the rounded half thickness 3 and one with the exact 2.6.
TEST_F(PlanDisplay, FloorOverlay) {
    Elem(1, {1000, 1000, 2000, 1000, 1, 0, 0});
    Elem(1, {1000, 2000, 2000, 2000, 4, 0, 0});
    Elem(1, {3000, 3000, 0, 0, 3, 0, 0});
    // For the slanted wall the half thickness is split over both axes: 2.6 / 1.4142 = 1.838, hence
    // corners such as 101.838 and 98.162. Its outline also appears twice.
    Elem(1, {1000, 1000, 2000, 2000, 18, 0, 0});
    PickState.pickStep = 4;
    EXPECT_EQ(Record([&] { FloorOverDsp(cv); }),
              (QStringList{"Box(97,97,203,103) c9", "Box(97.4,97.4,202.6,102.6) c9", "BoxF(297,297,303,303) c9",
                           "Line(101.838,98.162,201.838,198.162) c9", "LineTo(201.838,198.162,198.162,201.838) c9",
                           "LineTo(198.162,201.838,98.162,101.838) c9", "LineTo(98.162,101.838,101.838,98.162) c9",
                           "Line(101.838,98.162,201.838,198.162) c9", "LineTo(201.838,198.162,198.162,201.838) c9",
                           "LineTo(198.162,201.838,98.162,101.838) c9", "LineTo(98.162,101.838,101.838,98.162) c9"}));
    // The overlay is drawn in the middle of an input, so the step reached must survive it.
    EXPECT_EQ(PickState.pickStep, 4);
}

TEST_F(PlanDisplay, RedrawBackgroundLabelAndModes) {
    // A floor without an area still gets a label, with two decimals like the others.
    FloorAreaTable(1) = 0;
    FloorAreaTable(2) = 54.65f;
    EXPECT_EQ(PlanFloorLabel(), QStringLiteral(" 1階 0.00㎡"));
    CurrentFloor = 2;
    EXPECT_EQ(PlanFloorLabel(), QStringLiteral(" 2階 54.65㎡"));
    CurrentFloor = 1;

    // The grid is left out only in a bitmap export with the grid switched off.
    auto first = [&] { return Record([&] { PlanReDsp(cv); }); };
    PickState.subCommand = 61;
    QStringList calls = first();
    // With an empty floor and no grid, clearing the canvas is the one call left.
    EXPECT_EQ(calls, QStringList{"Cls() c15"});
    PlanSwitches.gridInBitmap = true;
    calls = first();
    EXPECT_GT(calls.size(), 2);
    // Call 0 is the clearing of the canvas, so call 1 is the first grid line.
    EXPECT_TRUE(calls[1].endsWith("#cccccc dot"));
    // Outside the export the grid must appear although its bitmap switch is off again.
    PickState.subCommand = 0;
    PlanSwitches.gridInBitmap = false;
    calls = first();
    EXPECT_TRUE(calls[1].endsWith("#cccccc dot"));
    EXPECT_EQ(cv.DrawMode(), platform::draw_mode::CopyPen);

    // Room mode: labels with the room-number tool, annotations otherwise.
    EditMode = 1;
    Room(1, {1000, 1000, 1960, 1960, 2, 0, 0, 11});
    Symbol(1, {1000, 1000, 2000, 1000, 1});
    // 27 is the room-number tool. With it the labels take the place of the annotations.
    PickState.subCommand = 27;
    // Drawing the labels beeps, so the scripted boxes have to be in place before the first redraw
    // with labels.
    platform::ScriptedMsgBoxes boxes;
    calls = Record([&] { PlanDspHeya(cv); });
    EXPECT_TRUE(calls.contains("Print(121,143.5) c12 '和室A1'"));
    EXPECT_FALSE(calls.contains("Line(100,100,200,100) c3"));
    // With 88 selected instead, the same view shows the annotation line and no labels.
    PickState.subCommand = 88;
    calls = Record([&] { PlanDspHeya(cv); });
    EXPECT_FALSE(calls.contains("Print(121,143.5) c12 '和室A1'"));
    EXPECT_TRUE(calls.contains("Line(100,100,200,100) c3"));
    // The option brings the labels back although the room-number tool is not selected.
    PlanSwitches.roomCodeOption = true;
    EXPECT_TRUE(Record([&] { PlanDspHeya(cv); }).contains("Print(121,143.5) c12 '和室A1'"));

    // Roof mode resets the roof input's pick after the view.
    int resets = 0;
    // This replacement counts its calls and leaves the pick step alone, so the 0 checked below has
    // to come from the redraw itself.
    Hooks().YaneWkInit = [&] { ++resets; };
    EditMode = 4;
    PickState.pickStep = 3;
    PlanReDsp(cv);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(PickState.pickStep, 0);
}

// Parts of the CG palette are drawn after the annotations so that they lie on top, and in the
// order of their index so that a later part covers an earlier one.
TEST_F(PlanDisplay, AnnotationModeDrawsCgPartsLastInIndexOrder) {
    EditMode = 3;
    PlanSwitches.cgPaletteActive = 1;
    Symbol(1, {1000, 1000, 2000, 1000, 1});
    // Three panels of kind 1 at heights 100, 200 and 300. The height in each call tells which part
    // it belongs to.
    for (int k = 1; k <= 3; ++k) Part(1, {0, float(1000 * k), 1000, float(1000 * k), 0, 0, 0, 0, 1, 0});
    const QStringList calls = Record([&] { PlanDspKigo(cv); });
    // One annotation line and six lines per panel make 19 calls, so the panels start at calls 1, 7
    // and 13. ASSERT stops here on a wrong count, because the indices below would reach past the
    // list.
    ASSERT_EQ(calls.size(), 1 + 3 * 6);
    EXPECT_EQ(calls[0], "Line(100,100,200,100) c3");
    EXPECT_EQ(calls[1], "Line(0,100,100,100) c13");
    EXPECT_EQ(calls[7], "Line(0,200,100,200) c13");
    EXPECT_EQ(calls[13], "Line(0,300,100,300) c13");
    // The annotation palette shows only 3-D DXF models, and only when asked to.
    PlanSwitches.cgPaletteActive = 0;
    EXPECT_EQ(Record([&] { CGPartDsp(cv, 1); }), kNone);
}

// Ends of parts are rounded to whole units while the middle line may keep a half, as in 2.5. An
// upright panel is a box with two diagonals; a flat one is a box with its middle line in c11.
TEST_F(PlanDisplay, CgPartOutlines) {
    PlanSwitches.cgPaletteActive = 1;
    Part(1, {0, 0, 1000, 0, 0, 0, 0, 0, 1, 105});     // upright panel 105 mm: h = 2.869
    // The panel runs along y, so its width of 105 shows in x: 100 - 3 = 97 and 100 + 3 = 103.
    Part(1, {1000, 0, 1000, 1000, 105, 0, 0, 0, 2, 0});  // flat panel along y
    // The base runs from 0 to 5 and the tip is at (0, 10). The last line joins the middle of the
    // base, 2.5, to the tip.
    Part(1, {0, 0, 50, 0, 0, 0, 0, 100, 8, 0});       // flat triangle
    // 25 and 35 tenths are 2.5 and 3.5 units, which become 2 and 4.
    Part(1, {25, 35, 1000, 0, 0, 0, 0, 0, 5, 0});     // width 0, points rounded half to even
    EXPECT_EQ(Record([&] { CGPartDsp(cv, 1); }),
              (QStringList{"Line(0,-3,100,-3) c13", "Line(100,-3,100,3) c13", "Line(100,3,0,3) c13",
                           "Line(0,3,0,-3) c13", "Line(0,-3,100,3) c13", "Line(100,-3,0,3) c13"}));
    EXPECT_EQ(Record([&] { CGPartDsp(cv, 2); }),
              (QStringList{"Line(97,0,97,100) c12", "Line(97,100,103,100) c12", "Line(103,100,103,0) c12",
                           "Line(103,0,97,0) c12", "Line(100,0,100,100) c11"}));
    EXPECT_EQ(Record([&] { CGPartDsp(cv, 3); }),
              (QStringList{"Line(0,0,5,0) c12", "Line(5,0,0,10) c12", "Line(0,0,0,10) c12", "Line(2.5,0,0,10) c11"}));
    const QStringList zero = Record([&] { CGPartDsp(cv, 4); });
    ASSERT_EQ(zero.size(), 6);
    EXPECT_EQ(zero[0], "Line(2,4,100,0) c11");
    // The change dialog's highlight: everything light green, three pixels wide.
    EXPECT_EQ(Record([&] { CGPartDsp2(cv, 3); }),
              (QStringList{"Line(0,0,5,0) c10", "Line(5,0,0,10) c10", "Line(0,0,0,10) c10", "Line(2.5,0,0,10) c10"}));
    // The highlight draws with a wide pen, and the width must be back at 1 for whatever is drawn
    // next.
    EXPECT_EQ(cv.DrawWidth(), 1);
}

// A model whose picture cannot be found is shown as its frame with the letters DXF in it. The
// letters follow the size and the turn of the frame.
TEST_F(PlanDisplay, MissingModelPictureIsLettered) {
    PlanSwitches.cgPaletteActive = 1;
    Part(1, {0, 0, 1000, 1000, 0, 0, 0, 0, 7, 0}, "/nowhere/model.DXF");
    Part(1, {0, 0, 1000, 300, 0, 0, 0, 0, 7, 0}, "/nowhere/model.dxf");
    // The 10000 in field 5 asks for a quarter turn of the picture. The same field is 0 for an
    // upright one.
    Part(1, {0, 0, 1000, 1000, 10000, 0, 0, 0, 7, 0}, "/nowhere/model.dxf");
    Part(1, {0, 0, 1000, 1000, 0, 0, 0, 0, 7, 0}, "/nowhere/model.Dxf");
    const QStringList upright = Record([&] { CGPartDsp(cv, 1); });
    // The frame comes first, then eleven strokes in the order D, X, F.
    ASSERT_EQ(upright.size(), 12);
    EXPECT_EQ(upright[0], "Box(0,0,100,100) c1");
    EXPECT_EQ(upright[1], "Line(10,30,10,70) c1");   // D
    EXPECT_EQ(upright[7], "Line(40,30,60,70) c1");   // X
    EXPECT_EQ(upright[11], "Line(70,30,70,70) c1");  // F
    const QStringList flat = Record([&] { CGPartDsp(cv, 2); });
    // In the frame 30 high the letters are 24 tall, from 3 to 27, against 40 in the square frame.
    EXPECT_EQ(flat[1], "Line(6,3,6,27) c1");
    const QStringList turned = Record([&] { CGPartDsp(cv, 3); });
    EXPECT_EQ(turned[1], "Line(30,90,70,90) c1");  // the D at the bottom
    EXPECT_EQ(turned[9], "Line(30,30,30,10) c1");  // the F at the top
    // The extension is recognised in capitals or in small letters. The mixed spelling of the
    // fourth part draws nothing, not even the frame.
    EXPECT_EQ(Record([&] { CGPartDsp(cv, 4); }), kNone);
    // Outside the CG palette a missing picture leaves no mark.
    PlanSwitches.cgPaletteActive = 0;
    PlanSwitches.show3dDxf = true;
    EditMode = 3;
    EXPECT_EQ(Record([&] { CGPartDsp(cv, 1); }), kNone);
}

// The picture is found by the model's name with the extension of a bitmap, m.dxf leading to m.bmp.
// Its white pixels must let the plan underneath show through.
TEST_F(PlanDisplay, ModelPictureLaidOverThePlanWithWhiteTransparent) {
    QTemporaryDir dir;
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(Qt::white);
    // The left half becomes red and the right half stays white, so that position and turn can be
    // read from the colours.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) pic.setPixel(x, y, 0xFFFF0000);
    ASSERT_TRUE(pic.save(dir.filePath("m.bmp"), "BMP"));
    FolderList(1) = dir.path() + "/";  // pictures come from the data folder
    const platform::Color red = platform::RGB(255, 0, 0), black = platform::QBColor(0);
    PlanSwitches.show3dDxf = true;
    EditMode = 3;
    // The 20 by 10 picture is stretched over 40 by 20 units, so red covers x from 100 to 120 and
    // white the rest up to 140.
    Part(1, {1000, 1000, 1400, 1200, 0, 0, 0, 0, 7, 0}, dir.filePath("m.dxf"));
    Part(1, {2000, 1000, 2400, 1200, 10000, 0, 0, 0, 7, 0}, dir.filePath("m.dxf"));
    // Drawn before the parts and running past both ends of the first one, so the line can be
    // tested beside, under and through the picture.
    cv.Line(90, 115, 250, 115, black);
    CGPartDsp(cv, 1);
    EXPECT_EQ(cv.Point(110, 105), red);
    EXPECT_EQ(cv.Point(110, 115), red);     // covered by the picture
    EXPECT_EQ(cv.Point(130, 115), black);   // visible through its white
    EXPECT_EQ(cv.Point(130, 105), platform::QBColor(15));
    EXPECT_EQ(cv.Point(95, 115), black);
    // A quarter turn counter-clockwise puts the red half at the bottom.
    CGPartDsp(cv, 2);
    EXPECT_EQ(cv.Point(205, 118), red);
    EXPECT_EQ(cv.Point(205, 105), platform::QBColor(15));
    // The red must not reach x = 215: the turned picture is narrower than the upright one.
    EXPECT_EQ(cv.Point(215, 118), platform::QBColor(15));
}

// A part path stored in ".CGK" reaches pictures of the program folder and the
// data folder only: one that leads out of them ("\..\..", an absolute path, a
// link) is drawn as a missing picture.
TEST_F(PlanDisplay, ModelPicturesOutsideTheSuiteFoldersAreNotRead) {
    testing_support::TempProgramFolder tp;
    QTemporaryDir outside;
    QImage pic(20, 10, QImage::Format_RGB32);
    // A picture that is red all over, so that one red pixel at (110, 105) is enough to tell that
    // it was drawn.
    pic.fill(0xFFFF0000);
    ASSERT_TRUE(pic.save(outside.filePath("m.bmp"), "BMP"));
    // The link itself lies in the data folder but its target does not, so comparing the path text
    // alone would let it through.
    ASSERT_TRUE(QFile::link(outside.filePath("m.bmp"), tp.dataPath() + "link.bmp"));
    FolderList(1) = tp.dataPath();
    const platform::Color red = platform::RGB(255, 0, 0);
    PlanSwitches.show3dDxf = true;
    EditMode = 3;
    // As the reader keeps a stored "\..\..\...\m.dxf": under the program folder.
    const QString up = ProgramFolder() + QStringLiteral("../").repeated(12) + outside.path().mid(1) + "/m.dxf";
    // One name per way out: steps up from the program folder, an absolute path, and the link.
    const QString names[] = {up, outside.filePath("m.dxf"), tp.dataPath() + "link.dxf"};
    for (const QString& name : names) {
        // Empties the part table so that the new part is again number 1; clearing the canvas below
        // keeps one name's result from showing in the next.
        ShapeCgTables();
        Part(1, {1000, 1000, 1400, 1200, 0, 0, 0, 0, 7, 0}, name);
        cv.Cls();
        CGPartDsp(cv, 1);
        EXPECT_NE(cv.Point(110, 105), red) << name.toStdString();
    }
    // The same picture inside the data folder is drawn.
    ASSERT_TRUE(QFile::copy(outside.filePath("m.bmp"), tp.dataPath() + "in.bmp"));
    ShapeCgTables();
    Part(1, {1000, 1000, 1400, 1200, 0, 0, 0, 0, 7, 0}, tp.dataPath() + "in.dxf");
    cv.Cls();
    CGPartDsp(cv, 1);
    // The counterpart to the loop above: without a picture that does appear, those checks would
    // also pass if no picture were drawn at all.
    EXPECT_EQ(cv.Point(110, 105), red);
}

namespace {

// Everything the plan files hold, one row per counter or element, in memory
// order: floors 1 and 2 of the plan, annotations, rooms and CG parts, the
// roof plan, the floor areas and the project settings.
QStringList StoredTables() {
    // Rows are plain text with a name in front, so a comparison that fails shows which table,
    // floor and record differ.
    QStringList rows;
    auto row = [&](const QString& name, const QList<int>& v) {
        QStringList t;
        for (int x : v) t << QString::number(x);
        rows << name + ": " + t.join(',');
    };
    // Collects fields 1 to n of one record, for the tables that are indexed by field, floor and
    // record.
    auto fields = [](const auto& table, int n, int floor, int i) {
        QList<int> v;
        for (int k = 1; k <= n; ++k) v << table(k, floor, i);
        return v;
    };
    for (int f = 1; f <= 2; ++f) {
        const QString fl = QStringLiteral("floor %1 ").arg(f);
        row(fl + "plan next", {PlanElementNext(1, f)});
        for (int i = 1; i < PlanElementNext(1, f); ++i)
            row(fl + QStringLiteral("plan %1").arg(i), fields(PlanElementTable, 9, f, i));
        row(fl + "symbol next", {SymbolElementNext(1, f)});
        for (int i = 1; i < SymbolElementNext(1, f); ++i)
            row(fl + QStringLiteral("symbol %1").arg(i), fields(SymbolElementTable, 8, f, i));
        row(fl + "room next", {RoomNext(f)});
        for (int i = 1; i < RoomNext(f); ++i) row(fl + QStringLiteral("room %1").arg(i), fields(RoomTable, 8, f, i));
        // Nine significant digits are enough to tell any two float values apart, so equal text
        // means an equal stored area. The CG part fields below use the same precision.
        rows << fl + QStringLiteral("area: %1").arg(double(FloorAreaTable(f)), 0, 'g', 9);
        row(fl + "cg count", {CgPartCount(f)});
        // The loop includes the last index because this table stores a count; the loops above stop
        // before their counter, which is the next free index.
        for (int i = 1; i <= CgPartCount(f); ++i) {
            QStringList t;
            for (int k = 1; k <= 10; ++k) t << QString::number(double(CgPartTable(k, f, i)), 'g', 9);
            rows << fl + QStringLiteral("cg %1: ").arg(i) + t.join(',') + " '" + CgPartNames(f, i) + "'";
        }
    }
    // The roof lines and faces have the same layout, so one loop handles both, with t also
    // choosing the counter.
    for (int t = 1; t <= 2; ++t) {
        const auto& table = t == 1 ? RoofPlanData.lines : RoofPlanData.faces;
        const QString name = t == 1 ? QStringLiteral("roof line") : QStringLiteral("roof face");
        row(name + " next", {RoofPlanNext(1, 1, t)});
        for (int i = 1; i < RoofPlanNext(1, 1, t); ++i) {
            QList<int> v;
            for (int k = 1; k <= 9; ++k) v << table(1, k, i);
            row(name + QStringLiteral(" %1").arg(i), v);
        }
    }
    QList<int> settings{ModuleSize};
    for (int k = 1; k <= 11; ++k) settings << ProjectSettings(k);
    row("module and settings", settings);
    return rows;
}

}  // namespace

// A two-floor project with one element of each kind on each floor, saved to
// the plan files, read back and redrawn in every plan mode.
TEST_F(PlanDisplay, TwoFloorProjectRedrawsInEveryPlanMode) {
    testing_support::TempProgramFolder tp;
    QList<int> errors;
    // An error is reported as a failure at once and also kept in the list, so the checks between
    // the steps can tell in which step it came up.
    base::SetReporter([&errors](int n) {
        errors << n;
        ADD_FAILURE() << "run-time error " << n;
        return base::TrapAnswer::Leave;
    });
    platform::ScriptedMsgBoxes boxes;
    // Saving and loading use this folder and the project code, so both are set again after the
    // reset further down.
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("PD2");
    // Floor 2 gets the same figures 100 units lower. Data stored or drawn on the wrong floor
    // therefore differs in its coordinates.
    for (int floor = 1; floor <= 2; ++floor) {
        const int y = 1000 * floor;
        Room(floor, {1000, y, 1960, y + 960, 2, 0, 0, 11});
        Room(floor, {3000, y, 3960, y, 3, 3000, y + 960, 10021});
        // A stair step stores its coordinates plus 10000, except the first: the corners are x 100
        // and 200, with 50 units between the two y values.
        Room(floor, {1000, 10000 + y, 12000, 10000 + y, 12000, 10000 + y + 500, 11000, 10000 + y + 500});
        for (int kind = 1; kind <= 18; ++kind) {
            const int x = 200 * kind;
            // Kinds with a single point have zeros for the second one.
            const bool point = kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17);
            const int f6 = kind == 2 ? 3005 : (kind == 4 ? 20000 : (kind >= 12 ? 150 : 0));
            Elem(floor, {x, y + 5000, point ? 0 : x + 900, point ? 0 : y + 5000, kind, f6, kind >= 12 ? 100 : 0});
        }
        for (int kind : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 7285})
            Symbol(floor, {1000, y + 2000, kind == 9 ? 0 : (kind == 10 ? 15 : 2000), kind == 9 ? 0x8250 : y + 2000, kind});
        Part(floor, {0, 0, 1000, 0, 0, 0, 0, 0, 1, 105});
    }
    RoofLine({1000, 1000, 0, 2000, 1000, 0, 1, 1});
    RoofFace({1000, 1000, 0, 2000, 1000, 0, 1, 1});
    ProjectSettings(9) = 2;
    DrawingKind = 100;
    ZumenSave();
    ASSERT_EQ(errors, QList<int>{});
    const QStringList written = StoredTables();
    // 18 elements, 15 annotations and 3 rooms put the counters one higher, at 19, 16 and 4.
    // Without these checks two empty projects would also compare as equal.
    ASSERT_TRUE(written.contains("floor 2 plan next: 19"));
    ASSERT_TRUE(written.contains("floor 2 symbol next: 16"));
    ASSERT_TRUE(written.contains("floor 2 room next: 4"));

    // Wipes the tables so that whatever is compared below must have come from the files. The two
    // assertions after it confirm that the plan and the CG parts are empty.
    ResetStartState();
    ZoomScale = 0;  // the fitted view: not part of the project
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("PD2");
    ASSERT_EQ(PlanElementNext(1, 1), 1);
    ASSERT_EQ(CgPartCount(1), 0);
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(errors, QList<int>{});
    const QStringList loaded = StoredTables();
    // The loop below indexes both lists by the length of the first, so their lengths have to
    // agree.
    ASSERT_EQ(loaded.size(), written.size());
    for (int i = 0; i < written.size(); ++i) EXPECT_EQ(loaded[i].toStdString(), written[i].toStdString()) << i;

    QStringList figures;  // every call of every redraw, under a heading per floor and mode
    for (int floor = 1; floor <= 2; ++floor) {
        for (int mode = 0; mode <= 4; ++mode) {
            CurrentFloor = int16_t(floor);
            EditMode = int16_t(mode);
            // A step other than 0, so that the check after the redraw shows that each mode puts it
            // back.
            PickState.pickStep = 2;
            QStringList calls;
            ASSERT_NO_THROW(calls = Record([&] { PlanReDsp(cv); })) << floor << " " << mode;
            EXPECT_GT(calls.size(), 60) << floor << " " << mode;
            // The heading separates the redraws in the fixture and lets a difference be reported
            // by floor and mode.
            figures << QStringLiteral("# floor %1, edit mode %2").arg(floor).arg(mode);
            figures += calls;
            EXPECT_EQ(PickState.pickStep, 0);
            EXPECT_EQ(cv.DrawMode(), platform::draw_mode::CopyPen);
            EXPECT_EQ(cv.DrawStyle(), platform::draw_style::Solid);
            // Walls are black in the standard views and dark blue in the fitting and roof views.
            // The wall (200, y)-(1100, y) is drawn up to the sliding door that
            // begins at 400 on its line.
            const QString wall = QString(mode == 3 ? "BoxF" : "Box") + QStringLiteral("(17,%1,43,%2) ").arg(100 * floor + 497).arg(100 * floor + 503);
            // The wall starts at 20 and the door at 40. Half a thickness of 3 is added outward at
            // the start and into the opening at the end, giving 17 and 43. On floor 1 the wall
            // lies at y = 600, hence 597 and 603.
            EXPECT_TRUE(calls.contains(wall + QString(mode == 2 || mode == 4 ? "c1" : "c0"))) << floor << " " << mode;
        }
    }
    EXPECT_EQ(errors, QList<int>{});
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The exact figures of each floor and mode, as reviewed in the fixture.
    const QString fixture = testing_support::SourceFile("design/plan_display/tests/fixtures/two_floor_redraw.txt");
    // With this variable set the fixture is rewritten before it is read, so the comparison below
    // then runs against the new figures and cannot differ.
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(fixture, (figures.join(u'\n') + u'\n').toUtf8());
    const QStringList expected =
        QString::fromUtf8(testing_support::ReadAll(fixture)).split(u'\n', Qt::SkipEmptyParts);
    // Compares the part both lists have; a missing or surplus tail is caught by the size check at
    // the end.
    const qsizetype n = std::min(figures.size(), expected.size());
    QString heading;
    for (qsizetype i = 0; i < n; ++i) {
        // Remembers the last heading passed, so the failure names the floor and mode.
        if (expected[i].startsWith(u'#')) heading = expected[i];
        if (figures[i] != expected[i]) {
            ADD_FAILURE() << "first difference at line " << i + 1 << " (" << heading.toStdString() << "): "
                          << figures[i].toStdString() << " instead of " << expected[i].toStdString();
            // One added or missing call shifts the rest of the list, so differences after the
            // first would say little.
            break;
        }
    }
    EXPECT_EQ(figures.size(), expected.size());
}

// A plan holding openings 1 to 4 tenths long (a file from elsewhere, or an
// old edit) used to raise error 11 in every redraw of every plan mode.
TEST_F(PlanDisplay, VeryShortOpeningsRedrawWithoutErrors) {
    QList<int> errors;
    // Here errors are collected and ignored so that the redraw runs on; the list is checked after
    // all modes.
    base::SetReporter([&errors](int n) {
        errors << n;
        return base::TrapAnswer::Ignore;
    });
    // Openings 3 tenths long, each kind on a line of its own: kind 6 lies at y = 1600, which is
    // 160 units.
    for (int kind : {2, 4, 5, 6, 7, 8, 11}) Elem(1, {1000, 1000 + 100 * kind, 1003, 1000 + 100 * kind, kind, 0, 0});
    // The same along y with 4 tenths, so the other direction is covered too.
    Elem(1, {3000, 1000, 3000, 1004, 6, 0, 0});
    for (int mode = 0; mode <= 4; ++mode) {
        EditMode = int16_t(mode);
        QStringList calls;
        ASSERT_NO_THROW(calls = Record([&] { PlanReDsp(cv); })) << mode;
        EXPECT_FALSE(calls.isEmpty());
    }
    // The overlay is not part of the modes redrawn above, so it is called separately.
    ASSERT_NO_THROW(FloorOverDsp(cv));
    EXPECT_EQ(errors, QList<int>{});
    EditMode = 0;
    // The fixed window of 3 tenths is one pixel at its first end.
    EXPECT_TRUE(Record([&] { PlanReDsp(cv); }).contains("Line(100,160,100,160) c0"));
}

// The room names, texts and titles of the plan and of the elevations, at
// the view each opens with on a 1024 x 768 and an 800 x 600 screen: every
// character is printed at the size of the opening zoom (10 points), its ink
// as large as that size gives on this screen, however small its cell.
TEST_F(PlanDisplay, CharactersAtTheOpeningViewKeepTheZoomsSize) {
    // The black ink around a point, and that of a character printed on its
    // own in 10-point "ＭＳ ゴシック".
    const auto inkAround = [](const QImage& img, QPoint at) {
        // The smallest rectangle around the pure black pixels up to 14 pixels from the point, cut
        // off at the edges of the image. It stays empty if there is no ink.
        QRect ink;
        for (int py = std::max(0, at.y() - 14); py <= std::min(img.height() - 1, at.y() + 14); ++py)
            for (int px = std::max(0, at.x() - 14); px <= std::min(img.width() - 1, at.x() + 14); ++px)
                if (img.pixel(px, py) == qRgb(0, 0, 0)) ink |= QRect(px, py, 1, 1);
        return ink;
    };
    const auto inkAtTenPoints = [&](const QString& ch) {
        QImage img(60, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QFont f(QStringLiteral("IPAGothic"));
        // 10 / 72 * 96 = 13.3, rounded to 13 pixels.
        f.setPixelSize(13);  // 10 points at 96 pixels to the inch
        // Smoothed edges would be grey, and inkAround counts pure black alone.
        f.setStyleStrategy(QFont::NoAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(20, 40), ch);
        p.end();
        // Just the size is returned, since the character stands at a different place in the two
        // images.
        return inkAround(img, QPoint(30, 30)).size();
    };
    struct Char {
        int code;
        const char* text;
    };
    // The codes are the Shift_JIS values of the texts beside them; the last is a one-byte
    // character with a narrower cell.
    const Char chars[] = {{0x9861, "和"}, {0x8EBA, "室"}, {0x976D, "洋"}, {0x91A4, "側"},
                          {0x93EC, "南"}, {0x96CA, "面"}, {0x907D, "図"}, {0x54, "T"}};
    // The drawing window of a main window filling each screen; its canvas
    // opens twice the fitted size over the whole drawing area.
    for (const int screenWidth : {1024, 800}) {
        const int F = screenWidth * 15 - 1780;
        const int wPx = int(std::lround(shared::Multiple48((F - 300) * 2.0) / 15.0));
        const int hPx = int(std::lround(shared::Multiple48((F - 300) * 2.0 * 0.7) / 15.0));
        for (const bool elevation : {false, true}) {
            SetUp();
            // Has to follow SetUp, which sets the scale to 0, the fitted view in which characters
            // are drawn as boxes.
            ZoomScale = 2.0f;
            platform::Canvas page(wPx, hPx);
            const shared::CanvasBox& v = shared::OpeningView;
            page.Scale(v.left, v.top, v.right, v.bottom);
            page.SetBackColor(platform::RGB(255, 255, 255));
            page.Cls();
            page.SetForeColor(platform::RGB(0, 0, 0));
            // One character per text, 60 units apart.
            for (size_t i = 0; i < std::size(chars); ++i) {
                // Table coordinates are in tenths, so 600 is the spacing of 60 units.
                const int x = 1000 + 600 * int(i), y = 3000;
                if (elevation) {
                    const shared::FaceElem e{int16_t(x), int16_t(y), 0, int16_t(chars[i].code), 11};
                    shared::ElmDsp(page, e, ZoomScale);
                } else {
                    Symbol(1, {x, y, 0, chars[i].code, 9});
                    // SetUp has emptied the annotations of this round, so character i is record i
                    // + 1.
                    KigoElmDsp(page, int(i) + 1);
                }
            }
            const QImage img = page.image();
            for (size_t i = 0; i < std::size(chars); ++i) {
                const double x = 100 + 60 * int(i), y = 300;
                // The cell is 13 or 6 units wide and 14 high above its point. Half of each, 6.5 or
                // 3 and 7, leads to its middle, where the search for ink begins.
                const QPoint cellMiddle(int(page.ToPxX(x + (chars[i].code < 256 ? 3 : 6.5))), int(page.ToPxY(y - 7)));
                EXPECT_EQ(inkAround(img, cellMiddle).size(), inkAtTenPoints(QString::fromUtf8(chars[i].text)))
                    << (elevation ? "elevation" : "plan") << " at " << screenWidth << " px: " << chars[i].text
                    << ", cell " << page.ToPxX(13) - page.ToPxX(0) << " px wide";
            }
        }
    }
}

// A dimension figure whose line runs along a wall (105 mm at module 1820,
// a = 2.6 units either side) keeps its foot two clear pixels above the
// wall's band at every zoom, upright and turned: under the band the foot of
// "9100" is lost and it reads "g100".
TEST_F(PlanDisplay, DimensionFiguresStandClearOfTheWallBand) {
    // Rounding to pixels falls differently at each zoom, so the gap is checked from about half a
    // pixel to two pixels per unit.
    for (const double pxPerUnit : {0.52, 0.68, 1.0, 2.0})
        for (const int d : {0, 10}) {
            SetUp();
            cv.Scale(0, 0, 800 / pxPerUnit, 800 / pxPerUnit);
            Elem(1, {2000, 2000, 4000, 2000, 1, 0, 0});
            // In field 3 the value 0 gives an upright figure and 10 a turned one.
            Symbol(1, {3000, 2000, d, 910, 10});
            platform::Canvas::Recorder rec(cv);
            KigoElmDsp(cv, 1);
            const bool upwards = d == 10;
            // Starts far below any pixel position so that the first stroke replaces it.
            int foot = -(1 << 20);
            for (const auto& call : rec.calls())
                for (size_t i = 0; i + 1 < call.args.size(); i += 2)
                    foot = std::max(foot, upwards ? cv.PixelX(call.args[i]) : cv.PixelY(call.args[i + 1]));
            // The exact half thickness of 2.6 is used here and not the rounded 3 of the room band.
            const double a = PlanHalfWall();
            const int bandEdge = upwards ? cv.PixelX(300 - a) : cv.PixelY(200 - a);
            // Positions 3 apart have two free pixels between them.
            EXPECT_GE(bandEdge - foot, 3) << pxPerUnit << " px per unit, d " << d;
        }
}

// The new-user house as entered: its walls run through the sliding doors,
// the hinged door and the windows placed on them. In every plan mode no wall
// outline crosses an opening; the walls stop at the opening's ends and reach
// half a thickness into it, where the opening's own lines begin.
TEST_F(PlanDisplay, WallsOfTheNewUserHouseStopAtTheirOpenings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.path() + QStringLiteral("/");
    ASSERT_TRUE(testing_support::CopyNewUserHouse(data));
    FolderList(1) = data;
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 0;
    ZumenLoad();
    // Matches boxes in black or dark blue, c0 and c1, the colours of walls in these views, and
    // captures the four coordinates.
    static const QRegularExpression box(QStringLiteral(R"(^BoxF?\((-?[\d.]+),(-?[\d.]+),(-?[\d.]+),(-?[\d.]+)\) c[01]$)"));
    for (int floor = 1; floor <= 2; ++floor) {
        int openings = 0;
        for (int mode : {0, 2, 3}) {
            CurrentFloor = int16_t(floor);
            EditMode = int16_t(mode);
            const QStringList calls = Record([&] { PlanReDsp(cv); });
            int walls = 0;
            for (const QString& c : calls) walls += box.match(c).hasMatch();
            // If the pattern matched nothing, the crossing check below would pass without testing
            // a wall.
            EXPECT_GT(walls, 4) << floor << " " << mode;
            for (int i = 1; i < PlanElementNext(1, floor); ++i) {
                if (!shared::IsOpeningKind(PlanElementTable(5, floor, i) % 100)) continue;
                // Counted in one mode alone, so that an opening is not counted three times.
                if (mode == 0) ++openings;
                // The middle of the opening, in canvas units.
                const double x1 = PlanElementTable(1, floor, i) / 10.0, y1 = PlanElementTable(2, floor, i) / 10.0;
                const double x2 = PlanElementTable(3, floor, i) / 10.0, y2 = PlanElementTable(4, floor, i) / 10.0;
                const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
                for (const QString& c : calls) {
                    const QRegularExpressionMatch m = box.match(c);
                    if (!m.hasMatch()) continue;
                    // The corners of a box may come in either order, so they are sorted before the
                    // comparison.
                    const double bx1 = std::min(m.captured(1).toDouble(), m.captured(3).toDouble());
                    const double bx2 = std::max(m.captured(1).toDouble(), m.captured(3).toDouble());
                    const double by1 = std::min(m.captured(2).toDouble(), m.captured(4).toDouble());
                    const double by2 = std::max(m.captured(2).toDouble(), m.captured(4).toDouble());
                    // A wall may reach half a thickness into an opening but not as far as its
                    // middle, so the middle point is tested against the inside of each wall box.
                    EXPECT_FALSE(bx1 < mx && mx < bx2 && by1 < my && my < by2)
                        << "floor " << floor << " mode " << mode << ": " << c.toStdString() << " crosses opening " << i;
                }
            }
        }
        // Makes sure that the house as loaded has openings to test on both floors.
        EXPECT_GE(openings, 3) << floor;
    }
    // The sliding window of floor 1 at (-640, 1350)-(320, 1350) in the wall
    // (-1120, 1350)-(800, 1350): the wall is the two boxes either side of it.
    CurrentFloor = 1;
    EditMode = 0;
    const QStringList calls = Record([&] { PlanReDsp(cv); });
    // With half a thickness of 3 the left box runs from -112 - 3 = -115 to -64 + 3 = -61, and the
    // right one from 32 - 3 = 29 to 80 + 3 = 83. In y both cover 135 - 3 to 135 + 3.
    EXPECT_TRUE(calls.contains(QStringLiteral("Box(-115,132,-61,138) c0")));
    EXPECT_TRUE(calls.contains(QStringLiteral("Box(29,132,83,138) c0")));
}
