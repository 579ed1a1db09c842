// The structural drawing window: snapping, the zoom box, the pitch box,
// the canvas primitives, the floor-plan background, picking and zooming on
// the real window.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/option_group.h"
#include "base/paths.h"
#include "structure/drawing_window/view_menu.h"
#include "shared/plan_draw/tests/call_text.h"
#include "shared/view/zoom_box.h"
#include "platform/modal.h"
#include "shared/entry_dialogs.h"
#include "structure/drawing_window/entry.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/shell/mdikform.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/plan_background.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/storage/drawing_files.h"
#include "shared/plan_draw/plan_draw.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

using namespace structure;
using plan_draw_testing::CallTexts;

namespace {

QStringList Record(const std::function<void(platform::Canvas&)>& draw) {
    platform::Canvas cv(400, 400);
    cv.Scale(-200, -200, 200, 200);
    platform::Canvas::Recorder rec(cv);
    draw(cv);
    return CallTexts(rec.calls());
}

}  // namespace

TEST(StructPicking, SnapPitchAndCoordinate) {
    struct Case {
        int pitchIndex, tool;
        float x;
        float expected;
    } cases[] = {
        {1, 0, -976 + 30, -976 + 48}, {6, 0, -976 + 30, -976 + 30}, {1, 88, -976 + 30, -976 + 48},
        {5, 88, -976 + 30, -976 + 48}, {5, 0, -976 + 30, -976 + 30}, {0, 0, -976 + 1, -976 + 48},
        {2, 0, -976 + 12, -976 + 12},  {3, 0, -976 + 13, -976 + 16}, {-1, 0, -976 + 3, -976 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitchIndex);
        EXPECT_FLOAT_EQ(SnapCoord(c.x, -976, SnapPitchUnits(c.pitchIndex, c.tool)), c.expected);
    }
    EXPECT_EQ(SnapPitchUnits(4, 0), 4);
}

// The pitch is counted from the view's left and top edges: in the opening
// view (-976, -489) and in a view zoomed onto the grid, every wall end of a
// plan entered by hand in the design program (which snaps the same way:
// x at -976 + 48k, y at -489 + 48k, here those of the hand-entered house)
// and every half-module point between them snaps onto itself at every pitch
// whose lattice holds it, and a pick a little before it snaps onto it. A
// point on the plan origin's lattice is no such point at 1/1.
TEST(StructPicking, HandEnteredPointsAreOnTheViewLattice) {
    const float xs[] = {-112, -64, -16, 32, 80, 176, 272, 8, 56};  // the last two half-module points
    const float ys[] = {135, 183, 231, 279, 423, 159};
    const double lefts[] = {-976, -832}, tops[] = {-489, -345};
    for (int pitchIndex = 0; pitchIndex <= 5; ++pitchIndex) {
        const int p = SnapPitchUnits(pitchIndex, 0);
        SCOPED_TRACE(p);
        for (int view = 0; view < 2; ++view) {
            const auto check = [&](float v, double edge) {
                if (std::fmod(v - edge, double(p)) != 0) return;  // not on this pitch's lattice
                EXPECT_FLOAT_EQ(SnapCoord(v, edge, p), v) << v << " edge " << edge;
                EXPECT_FLOAT_EQ(SnapCoord(v - 0.4f, edge, p), v) << v << " edge " << edge;
            };
            for (float x : xs) check(x, lefts[view]);
            for (float y : ys) check(y, tops[view]);
        }
    }
    // The wall ends lie on the 1/1 lattice of the opening view.
    for (float x : {-112.f, -64.f, -16.f, 32.f, 80.f, 176.f, 272.f}) EXPECT_EQ(std::fmod(x + 976, 48.0), 0) << x;
    for (float y : {135.f, 183.f, 231.f, 279.f, 423.f}) EXPECT_EQ(std::fmod(y + 489, 48.0), 0) << y;
    EXPECT_FLOAT_EQ(SnapCoord(0, -976, 48), 32);
    EXPECT_FLOAT_EQ(SnapCoord(0, -489, 48), 39);
}

TEST(StructPicking, Readouts) {
    PointList pts;
    pts.x[1] = 0;
    pts.y[1] = 0;
    Readouts r = PickReadouts({-48, 96}, pts, 0, 1820);
    EXPECT_EQ(r.x, "-910");
    EXPECT_EQ(r.y, "1820");
    EXPECT_EQ(r.t, "0");
    r = PickReadouts({30, 40}, pts, 1, 1920);
    EXPECT_EQ(r.x, "600");
    EXPECT_EQ(r.t, "1000");
}

TEST(StructZoomBox, WorkedExampleAndLimits) {
    using shared::ComputeZoomBox;
    using shared::ZoomWindowKind;
    const shared::CanvasBox area = shared::OpeningView;
    shared::ZoomResult z = ComputeZoomBox(ZoomWindowKind::Structural, -496, -249, -16, -9, -976, -489, 1.5, area);
    EXPECT_FALSE(z.atLimits);
    EXPECT_EQ(z.box, (shared::CanvasBox{-832, -489, 320, 279}));
    // Corners in the other order give the same box.
    EXPECT_EQ(ComputeZoomBox(ZoomWindowKind::Structural, -16, -9, -496, -249, -976, -489, 1.5, area).box, z.box);
    // The whole drawing area: view state 1.
    z = ComputeZoomBox(ZoomWindowKind::Structural, -976, -489, 1616, 1335, -976, -489, 1.5, area);
    EXPECT_TRUE(z.atLimits);
    EXPECT_EQ(z.box, area);
    // A narrow box is widened to 144 units before the doubling.
    z = ComputeZoomBox(ZoomWindowKind::Structural, 0 - 976 + 480, -489 + 480, -976 + 528, -489 + 480, -976, -489,
                       1.5, area);
    EXPECT_DOUBLE_EQ(z.box.right - z.box.left, 288);
    // Sticking out on the left and on the right: shifted, size kept.
    z = ComputeZoomBox(ZoomWindowKind::Structural, -976, -489 + 480, -928, -489 + 528, -976, -489, 1.5, area);
    EXPECT_EQ(z.box.left, -976);
    z = ComputeZoomBox(ZoomWindowKind::Structural, 1568, 1287, 1616, 1335, -976, -489, 1.5, area);
    EXPECT_EQ(z.box.right, 1616);
    EXPECT_EQ(z.box.bottom, 1335);
    // Taller than wide: two cells on the left, one above and one below.
    z = ComputeZoomBox(ZoomWindowKind::Structural, -976 + 480, -489 + 480, -976 + 528, -489 + 624, -976, -489,
                       1.5, area);
    EXPECT_FALSE(z.atLimits);
}

TEST(StructPalettes, PitchBoxAndOptionTools) {
    EXPECT_FALSE(PitchBoxText(""));
    EXPECT_FALSE(PitchBoxText("0"));
    EXPECT_FALSE(PitchBoxText("29"));
    EXPECT_FALSE(PitchBoxText("1000"));
    EXPECT_EQ(*PitchBoxText("30"), "30");
    EXPECT_EQ(*PitchBoxText("999"), "999");
    EXPECT_EQ(*PitchBoxText("0300"), "300");
    // Sub-choices.
    EXPECT_EQ(OptionTool(PaletteKind::Kiso, 7, 2, 0, 0).tool, 9);
    EXPECT_EQ(OptionTool(PaletteKind::Dodai, 6, 1, 0, 0).tool, 7);
    const ToolChoice circle = OptionTool(PaletteKind::Denki, 8, 0, 3, 0);
    EXPECT_EQ(circle.tool, 11);
    EXPECT_EQ(circle.inputType, 4);
    const ToolChoice arc = OptionTool(PaletteKind::Haisui, 5, 0, 4, 0);
    EXPECT_EQ(arc.tool, 12);
    EXPECT_EQ(arc.inputType, 3);
    EXPECT_EQ(OptionTool(PaletteKind::Haisui, 0, 0, 0, 3).tool, 3);
    EXPECT_EQ(OptionTool(PaletteKind::Denki, 13, 0, 0, 0).tool, 17);
    EXPECT_EQ(OptionTool(PaletteKind::Koya, 13, 0, 0, 0).tool, 15);
}

TEST(StructPrimitives, ArcsCirclesNumbersAndLines) {
    EXPECT_EQ(Record([](platform::Canvas& cv) { ArcElmK(cv, 100, 200, 50, 0, 7290, 3); }),
              QStringList{"Circle(10,20,5) c3"});
    EXPECT_EQ(Record([](platform::Canvas& cv) { ArcElmK(cv, 100, 200, 50, 0, 7270, 3); }),
              QStringList{"Arc(10,20,5,0,6.265) c3"});
    EXPECT_EQ(Record([](platform::Canvas& cv) { ArcElmK(cv, 100, 200, 50, 100, 7290, 3); }),
              QStringList{"Arc(10,20,5,0.1,6.285) c3"});
    EXPECT_EQ(Record([](platform::Canvas& cv) { CirDblK(cv, 10, 20, 120, 1820, 8); }),
              (QStringList{"Circle(10,20,3.165) c8", "Circle(10,20,2.848) c8"}));
    EXPECT_EQ(Record([](platform::Canvas& cv) { LineX10K(cv, 125, 0, 134, 0, 8); }), QStringList{"Line(12,0,13,0) c8"});
    EXPECT_EQ(Record([](platform::Canvas& cv) { BoxElmK(cv, 125, 0, 134, 0, 8); }),
              QStringList{"Box(12.5,0,13.4,0) c8"});
    EXPECT_EQ(Record([](platform::Canvas& cv) { CirDspK(cv, 0, 0, 4, 0); }), QStringList{"Circle(0,0,4) c0"});
    // 45 / 3: 453 horizontally, digits at x - 10, x - 4, x + 4, 10 above.
    int16_t x = 1005, y = 500;
    platform::Canvas cv(400, 400);
    cv.Scale(-200, -200, 200, 200);
    NumDspK(cv, x, y, 3, 45);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // 182 / 10: 1820 vertically (four digits drawn).
    const QStringList vertical = Record([](platform::Canvas& c) {
        int16_t vx = 0, vy = 0;
        NumDspK(c, vx, vy, 10, 182);
    });
    EXPECT_FALSE(vertical.isEmpty());
}

class StructBackground : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        ProjectSettings(8) = 105;
        ModuleSize = 1820;
        CurrentFloor = 1;
    }
    QStringList Draw() {
        return Record([](platform::Canvas& cv) { PlanDspStdK(cv); });
    }
    void Plan(int i, std::array<int, 8> f) {
        for (int k = 1; k <= 7; ++k) PlanElementTable(k, 1, i) = static_cast<int16_t>(f[k - 1]);
        PlanElementCount(1) = static_cast<int16_t>(i + 1);
    }
};

TEST_F(StructBackground, RoomsWallsAndAnnotations) {
    EXPECT_TRUE(Draw().isEmpty());
    // A room record of kind 3 draws nothing; one of 12000 its quadrilateral.
    const std::array<int, 9> room = {0, 100, 10000 + 200, 10000 + 300, 10000 + 400, 12000, 10000 + 600, 10000 + 700, 10080};
    for (int k = 1; k <= 8; ++k) RoomTable(k, 1, 1) = static_cast<int16_t>(room[k]);
    RoomTable(5, 1, 2) = 3;
    RoomCount(1) = 3;
    QStringList calls = Draw();
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0], "Line(10,20,30,40) c0");
    RoomCount(1) = 1;
    // Walls: 301 grey, 1 black, the horizontal one as an unrounded box.
    Plan(1, {1000, 500, 2000, 500, 1, 0, 0});
    Plan(2, {1000, 700, 2000, 700, 301, 0, 0});
    calls = Draw();
    EXPECT_EQ(calls, (QStringList{"Box(97.4,47.4,202.6,52.6) c0", "Box(97.4,67.4,202.6,72.6) c8"}));
    EXPECT_EQ(StructToolCode.step, 0);
    PlanElementCount(1) = 1;
    // Annotation circles: radius 20 not drawn, 21 drawn; kind 1 not drawn, 15 grey.
    auto sym = [](int i, std::array<int, 5> f) {
        for (int k = 1; k <= 5; ++k) SymbolElementTable(k, 1, i) = static_cast<int16_t>(f[k - 1]);
        SymbolElementCount(1) = static_cast<int16_t>(i + 1);
    };
    sym(1, {100, 100, 20, 0, 7290});
    sym(2, {100, 100, 21, 0, 7290});
    sym(3, {0, 0, 100, 0, 1});
    sym(4, {0, 0, 100, 0, 15});
    EXPECT_EQ(Draw(), (QStringList{"Circle(10,10,2.1) c8", "Line(0,0,10,0) c8"}));
}

// The walls of the hand-entered house were drawn from corner to corner and
// its doors and windows placed on them; the background draws each wall only
// between them. A figure line lying in a wall's band and reaching past both
// ends of an opening would be the wall drawn through the opening.
class StructBackgroundOnHouse : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override { StartOnHandEnteredHouse([] {}); }
};

TEST_F(StructBackgroundOnHouse, NoWallRunsThroughAnOpening) {
    KozoPlanRead();
    const double a = shared::HalfWallThickness(ModuleSize, ProjectSettings(8));
    static const QRegularExpression figure(QStringLiteral(R"(^(Line|LineTo|Box)\(([-\d.,]+)\))"));
    int openings = 0;
    for (int f = 1; f <= 2; ++f) {
        CurrentFloor = static_cast<int16_t>(f);
        // The figure lines of the floor's background, a box by its four sides.
        std::vector<std::array<double, 4>> lines;
        double cx = 0, cy = 0;  // the pen
        for (const QString& call : Record([](platform::Canvas& cv) { PlanDspStdK(cv); })) {
            const QRegularExpressionMatch m = figure.match(call);
            if (!m.hasMatch()) continue;
            std::vector<double> v;
            for (const QString& n : m.captured(2).split(u',')) v.push_back(n.toDouble());
            if (m.captured(1) == QStringLiteral("LineTo") && v.size() == 2) {
                lines.push_back({cx, cy, v[0], v[1]});
                cx = v[0], cy = v[1];
            } else if (m.captured(1) == QStringLiteral("Line") && v.size() == 4) {
                lines.push_back({v[0], v[1], v[2], v[3]});
                cx = v[2], cy = v[3];
            } else if (v.size() == 4) {
                const double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
                lines.push_back({x1, y1, x2, y1}), lines.push_back({x2, y1, x2, y2});
                lines.push_back({x2, y2, x1, y2}), lines.push_back({x1, y2, x1, y1});
            }
        }
        for (int e = 1; e < PlanElementCount(f); ++e) {
            if (!shared::IsOpeningKind(PlanElementTable(5, f, e) % 100)) continue;
            ++openings;
            const double ax = PlanElementTable(1, f, e) / 10.0, ay = PlanElementTable(2, f, e) / 10.0;
            const double bx = PlanElementTable(3, f, e) / 10.0, by = PlanElementTable(4, f, e) / 10.0;
            const double L = std::hypot(bx - ax, by - ay);
            ASSERT_GT(L, 0);
            const double ux = (bx - ax) / L, uy = (by - ay) / L;
            int near = 0;
            for (const auto& [x1, y1, x2, y2] : lines) {
                const auto off = [&](double x, double y) { return std::fabs(-(x - ax) * uy + (y - ay) * ux); };
                if (off(x1, y1) > a * 1.05 || off(x2, y2) > a * 1.05) continue;
                const double s1 = (x1 - ax) * ux + (y1 - ay) * uy, s2 = (x2 - ax) * ux + (y2 - ay) * uy;
                if (std::max(s1, s2) < 0 || std::min(s1, s2) > L) continue;
                ++near;
                EXPECT_FALSE(std::min(s1, s2) < -a / 2 && std::max(s1, s2) > L + a / 2)
                    << "floor " << f << " opening " << e << " crossed by " << x1 << "," << y1 << " - " << x2 << "," << y2;
            }
            EXPECT_GT(near, 0) << "floor " << f << " opening " << e;  // its own figure is there
        }
    }
    // The sliding window (with its inner shoji), the hinged door and the
    // entrance door of floor 1, the three windows of floor 2: eleven records.
    EXPECT_EQ(openings, 11);
    EXPECT_TRUE(errors.isEmpty());
}

// ---- The window ----

class StructWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        Hooks() = StructHooks{};
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
        Hooks().Cmd[5] = [this] {
            ++dispatched;
            last = StructToolCode;
        };
        StructDrawState = 5;
        form = SakuzOpen();
        form->resize(800, 600);
        form->ScaleSet();
        form->DspInit();
    }
    void TearDown() override {
        SakuzClose();
        Hooks() = StructHooks{};
        base::SetReporter({});
    }
    void click(double x, double y, int button = 1) {
        form->Picture3_MouseMove(0, 0, x, y);
        form->Picture3_MouseDown(button, 0, x, y);
    }
    ForkSakuz* form = nullptr;
    int dispatched = 0;
    ToolCode last;
    platform::ScriptedMsgBoxes boxes;
};

TEST_F(StructWindow, OpeningViewAndPicking) {
    EXPECT_EQ(ZoomScale, 2.0f);
    EXPECT_EQ(form->canvas().ScaleLeft(), -976);
    // A line: the second click on the first point beeps and waits.
    StructToolCode = {1, 1, 0};
    click(0, 0);
    EXPECT_EQ(StructToolCode.step, 1);
    click(0, 0);
    EXPECT_EQ(dispatched, 0);
    click(48, 0);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(StructToolCode.step, 0);
    // The right button drops a started input.
    click(0, 0);
    click(0, 0, 2);
    EXPECT_EQ(StructToolCode.step, 0);
    // A polygon closes on point 1 with three points; a 21st point is refused.
    StructToolCode = {5, 6, 0};
    click(0, 0);
    click(48, 0);
    click(0, 0);
    EXPECT_EQ(dispatched, 2);
    EXPECT_EQ(last.step, 3);
    StructToolCode = {5, 6, 0};
    for (int i = 0; i < 21; ++i) click(24.0 * i, 24.0 * (i % 2) + 48);
    EXPECT_EQ(StructToolCode.step, 20);
    EXPECT_EQ(dispatched, 2);
    click(0, 0, 2);
    EXPECT_EQ(StructToolCode.step, 0);
    // The cross-hair leaves the canvas as it was.
    const QImage before = form->canvas().image();
    form->Picture3_MouseMove(0, 0, 100, 100);
    form->Croff();
    EXPECT_EQ(form->canvas().image(), before);
}

// The canvas of a scrolling view stands where the scroll bars' middle puts
// it, below the 250-twip button strip: the strip hides no more of the top
// than of the bottom, and the first scroll does not move the view by the
// strip's height. It stood 250 twips higher, its top under the strip.
TEST_F(StructWindow, OpeningAndZoomedViewsStandBelowTheButtonStrip) {
    const auto scrolled = [&] {
        const double top = form->CanvasTopTw(), left = form->CanvasLeftTw();
        form->VScroll1_Change();
        form->HScroll1_Change();
        EXPECT_NEAR(form->CanvasTopTw(), top, 1e-9);
        EXPECT_NEAR(form->CanvasLeftTw(), left, 1e-9);
    };
    // A window 800 pixels (12000 twips) wide opens on a canvas of
    // 2 x 11700 -> 23376 by 0.7 x 2 x 11700 -> 16368 twips (48-twip steps),
    // a quarter of each out to the left and above the scroll area.
    EXPECT_EQ(form->CanvasWidthTw(), 23376);
    EXPECT_EQ(form->CanvasHeightTw(), 16368);
    EXPECT_EQ(form->CanvasLeftTw(), -23376 / 4);
    EXPECT_EQ(form->CanvasTopTw(), 250 - 16368 / 4);
    scrolled();
    // A zoom window from the opening view keeps the canvas and its place.
    form->Command2_Click();
    click(-496, -249);
    click(-16, -9);
    ASSERT_EQ(ZoomScale, 2.0f);
    EXPECT_EQ(form->CanvasHeightTw(), 16368);
    EXPECT_EQ(form->CanvasTopTw(), 250 - 16368 / 4);
    scrolled();
    // From the whole view (11664 by 8160, at the window's corner under the
    // strip as specified) the zoom doubles the canvas: 23328 by 16320.
    form->Command1_Click();
    ASSERT_EQ(ZoomScale, 0.0f);
    EXPECT_EQ(form->CanvasHeightTw(), 8160);
    EXPECT_EQ(form->CanvasTopTw(), 0);
    form->Command2_Click();
    click(-496, -249);
    click(-16, -9);
    ASSERT_EQ(ZoomScale, 2.0f);
    EXPECT_EQ(form->CanvasWidthTw(), 23328);
    EXPECT_EQ(form->CanvasHeightTw(), 16320);
    // (The bars' step of 16320 / 200 = 81.6 twips is not a whole number.)
    EXPECT_NEAR(form->CanvasLeftTw(), -23328 / 4, 1e-9);
    EXPECT_NEAR(form->CanvasTopTw(), 250 - 16320 / 4, 1e-9);
    scrolled();
}

TEST_F(StructWindow, ZoomWindowGivesTheInputBack) {
    StructToolCode = {1, 1, 0};
    click(0, 0);
    const float first = PickPointList.x[1];
    EXPECT_EQ(first, 8);  // on the 24-unit pitch from the scale's left edge
    form->Command2_Click();
    EXPECT_EQ(StructToolCode.code, 88);
    EXPECT_EQ(StructToolCode.inputType, 2);
    click(-496, -249);
    click(-16, -9);
    EXPECT_EQ(StructToolCode.code, 1);
    EXPECT_EQ(StructToolCode.step, 1);
    EXPECT_EQ(PickPointList.x[1], first);
    EXPECT_EQ(ZoomScale, 2.0f);
    EXPECT_GT(form->canvas().ScaleLeft(), -976);
    // The whole view.
    form->Command1_Click();
    EXPECT_EQ(ZoomScale, 0.0f);
    EXPECT_EQ(form->canvas().ScaleLeft(), -976);
    EXPECT_EQ(form->canvas().ScaleWidth(), 2592);
}

TEST_F(StructWindow, LeavingTheZoomFromTheErrorDialogRestoresTheInput) {
    Hooks().ReDraw[5] = [] { base::Raise(base::err::Overflow); };
    StructToolCode = {3, 1, 0};
    click(0, 0);
    form->Command2_Click();  // the redraw fails and the user leaves
    click(-496, -249);
    click(-16, -9);
    EXPECT_EQ(StructToolCode.code, 3);
    EXPECT_EQ(StructToolCode.step, 1);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_NE(platform::CurrentPointer(), platform::Pointer::Hourglass);
}

TEST_F(StructWindow, ViewMenuOverlaysAndFloorMoves) {
    ProjectSettings(9) = 2;
    AllocateTable(StructTable::Column);
    // Columns of floor 2: d = 1, 7, 13 and 250.
    const int cols[4][3] = {{1234, 567, 1}, {0, 0, 7}, {100, 100, 13}, {2000, 2000, 250}};
    for (int i = 0; i < 4; ++i)
        for (int v = 0; v < 3; ++v) ColumnTable(2, v + 1, i + 1) = static_cast<int16_t>(cols[i][v]);
    ColumnCount(2) = 5;
    CurrentFloor = 1;
    {
        platform::Canvas::Recorder rec(form->canvas());
        HasiraDspUp(form->canvas());
        // The column plan: ±12 crosses for d = 1 and 250, nothing for 7 and 13.
        const QStringList calls = CallTexts(rec.calls());
        ASSERT_EQ(calls.size(), 4);
        EXPECT_EQ(calls[0], "Line(111.4,44.7,135.4,68.7) c0");
        rec.clear();
        StructDrawState = 4;
        HasiraDspUp(form->canvas());
        // The roof framing plan: d = 13 a cross alone, 250 a box and its cross, the unit rounded.
        const QStringList roof = CallTexts(rec.calls());
        ASSERT_EQ(roof.size(), 2 + 2 + 3);
        EXPECT_EQ(roof[0], "Line(118,52,128,62) c0");
        EXPECT_EQ(roof[4], "Box(190,188,210,210) c0");
        StructDrawState = 5;
        rec.clear();
        HasiraDspDn(form->canvas());  // floor 1: nothing below
        EXPECT_TRUE(rec.calls().empty());
    }
    // Plan columns of this floor: 3, 103, 7, 108 drawn; 303 and 1 not.
    const int kinds[6] = {3, 103, 7, 108, 303, 1};
    for (int i = 0; i < 6; ++i) {
        PlanElementTable(1, 1, i + 1) = static_cast<int16_t>(100 * i);
        PlanElementTable(5, 1, i + 1) = static_cast<int16_t>(kinds[i]);
    }
    PlanElementCount(1) = 7;
    {
        platform::Canvas::Recorder rec(form->canvas());
        HasiraDsp0(form->canvas());
        EXPECT_EQ(rec.calls().size(), 4u);
    }
    // Floor moves redraw the open kind and stop at the ends.
    int redraws = 0;
    Hooks().ReDraw[5] = [&] { ++redraws; };
    ViewCommand(8);
    EXPECT_EQ(CurrentFloor, 1);
    ViewCommand(7);
    EXPECT_EQ(CurrentFloor, 2);
    ViewCommand(7);
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_EQ(redraws, 1);
}

TEST_F(StructWindow, BitmapHandOver) {
    testing_support::TempProgramFolder tp;
    StructStringTable(1) = tp.dataPath();
    QStringList started;
    platform::SetStartHook([&](const QString& path, const QStringList& args) {
        started << QFileInfo(path).fileName() + " " + args.join(' ');
        return true;
    });
    boxes.answer(platform::MsgResult::Yes);
    const double left = form->canvas().ScaleLeft(), width = form->CanvasWidthTw();
    form->BmpSaku();
    // The view comes back; the file was written and handed to the desktop's image handler.
    EXPECT_EQ(form->canvas().ScaleLeft(), left);
    EXPECT_EQ(form->CanvasWidthTw(), width);
    const QString file = tp.dataPath() + QStringLiteral("無題.bmp");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QImage(file).isNull());
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].startsWith(QStringLiteral("無題.bmp")));
    // With the older raster editor in the program folder it takes the picture.
    testing_support::WriteAll(base::ProgramFolder() + "/TLVPatL", "#!/bin/sh\n");
    QFile::setPermissions(base::ProgramFolder() + "/TLVPatL", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    boxes.answer(platform::MsgResult::Yes);
    form->BmpSaku();
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(started[1].startsWith(QStringLiteral("TLVPatL ")));
    // No: nothing is written again.
    boxes.answer(platform::MsgResult::No);
    form->BmpSaku();
    EXPECT_EQ(started.size(), 2);
    platform::SetStartHook({});
}

TEST_F(StructWindow, PaletteLoadOptionsAndUnload) {
    StructToolCode = {99, 1, 0};
    ForkPalette* p = PaletteOpen(PaletteKind::Haisui);
    EXPECT_EQ(StructPalette, 3);
    EXPECT_EQ(StructToolCode.code, 0);
    EXPECT_EQ(StructToolCode.inputType, 0);
    EXPECT_EQ(p->Text1, nullptr);
    // A pipe started stays when its option is chosen again.
    p->Option1->setValue(1, true);
    EXPECT_EQ(StructToolCode.code, 4);
    EXPECT_EQ(StructToolCode.inputType, 1);
    click(0, 0);
    p->Option1_Click(1);
    EXPECT_EQ(StructToolCode.step, 1);
    // Another option drops it.
    p->Option1->setValue(2, true);
    EXPECT_EQ(StructToolCode.code, 5);
    EXPECT_EQ(StructToolCode.step, 0);
    // The circle style clears the rubber circle's radius.
    PickPointList.x[2] = 7;
    p->Option2->setValue(3, true);
    EXPECT_EQ(StructToolCode.code, 11);
    EXPECT_EQ(PickPointList.x[2], 0);
    // After "拡  大" an option resumes the interrupted input.
    click(0, 0);
    form->Command2_Click();
    p->Option1_Click(5);
    EXPECT_EQ(StructToolCode.code, 11);
    EXPECT_EQ(StructToolCode.step, 1);
    // Closing asks while nothing confirmed it; No keeps the palette.
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(p->close());
    EXPECT_EQ(StructPalette, 3);
    boxes.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(p->close());
    EXPECT_EQ(StructPalette, 0);
    EXPECT_EQ(ExitConfirmed, 1);
    PaletteClose();
    // The sill palette's pitch box.
    p = PaletteOpen(PaletteKind::Dodai);
    ASSERT_NE(p->Text1, nullptr);
    EXPECT_EQ(p->Text1->text(), "300");
    EXPECT_EQ(StructToolCode.inputType, 1);
    p->Combo2->setListIndex(2);
    EXPECT_EQ(StructToolCode.code, 8);
    PaletteClose();
}

// The text and dimension entries: the window takes input while the main
// window waits, and hands back exactly what OK found in the box.
TEST(StructEntry, TextAndDimensionEntries) {
    testing_support::TempProgramFolder tp;
    MDIKForm main;
    struct Case {
        bool dimension;
        const char* typed;
        bool ok;
        const char* result;
    } cases[] = {{false, " 壁 A ", true, " 壁 A "}, {false, "柱", false, ""}, {false, "", true, ""},
                 {true, "910", true, "910"},       {true, "12345", true, "12345"}, {true, "45", false, ""}};
    for (const Case& c : cases) {
        platform::ScriptedDialogs dialogs;
        bool mainEnabled = true, entryEnabled = false;
        QWidget *focused = nullptr, *okButton = nullptr;
        dialogs.onShow([&](QDialog& d) {
            mainEnabled = main.isEnabled();
            entryEnabled = d.isEnabled();
            auto& e = dynamic_cast<shared::EntryDialog&>(d);
            e.Text1->setText(QString::fromUtf8(c.typed));
            focused = d.focusWidget();
            okButton = e.Command1;
            (c.ok ? e.Command1 : e.Command2)->click();
        });
        EntryText.clear();
        c.dimension ? SojinInK() : MojinInK();
        EXPECT_EQ(EntryText, QString::fromUtf8(c.result)) << c.typed;
        EXPECT_FALSE(mainEnabled) << c.typed;
        EXPECT_TRUE(entryEnabled) << c.typed;
        EXPECT_TRUE(main.isEnabled()) << c.typed;
        if (c.dimension && QString::fromUtf8(c.typed).size() == 5) {
            EXPECT_EQ(focused, okButton) << c.typed;
        }
    }
}
