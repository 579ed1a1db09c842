#include "sakuz_fixture.h"

namespace design::testing {
namespace {

TEST(ZoomArithmetic, CanvasSizesAreMultiplesOf48FromTheWindowWidth) {
    struct Case {
        int F, width, height;
    };
    // V = 48 * quot(nearest(F - 300), 48); H = 48 * quot(nearest((F - 300) * 0.7), 48)
    const Case cases[] = {{9900, 9600, 6720}, {10000, 9696, 6768}, {347, 0, 0}, {348, 48, 0}, {12345, 12000, 8400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.F);
        EXPECT_EQ(FittedCanvasWidthTw(c.F), c.width);
        EXPECT_EQ(FittedCanvasHeightTw(c.F), c.height);
    }
}

TEST(ZoomArithmetic, ZoomBoxFromCornersOneCellApart) {
    // (a, b)-(a + 48, b) on the grid of the fitted view gives the box from
    // (a - 96, b - 48), 288 wide and 288 / r tall, on both windows.
    const double r = 9600.0 / 6720.0;
    struct Case {
        ZoomWindowKind kind;
        double left, top;
        CanvasBox limits;
    };
    const Case cases[] = {{ZoomWindowKind::Plan, -976, -489, PlanZoomLimits(0)},
                          {ZoomWindowKind::Picture, -328, -129, PictureLimits}};
    for (const Case& c : cases) {
        const float a = static_cast<float>(c.left + 48 * 10), b = static_cast<float>(c.top + 48 * 6);
        const ZoomResult z = ComputeZoomBox(c.kind, a, b, a + 48, b, c.left, c.top, r, c.limits);
        EXPECT_FALSE(z.atLimits);
        EXPECT_DOUBLE_EQ(z.box.left, a - 96);
        EXPECT_DOUBLE_EQ(z.box.top, b - 48);
        EXPECT_DOUBLE_EQ(z.box.right, a + 192);
        EXPECT_DOUBLE_EQ(z.box.bottom, b - 48 + 288 / r);
        // Corners given the other way round give the same box.
        const ZoomResult back = ComputeZoomBox(c.kind, a + 48, b, a, b, c.left, c.top, r, c.limits);
        EXPECT_EQ(back.box, z.box);
    }
}

TEST(ZoomArithmetic, TallBoxBecomesSquareAndIsEnlarged) {
    // (-976 + 480, -489 + 288)-(same x, + 96): the square step makes it 96 x 96,
    // the snap moves x1 one cell left and x2 one cell right: 192 wide, 96 tall.
    const double r = 1.5;
    const float x = -496, y = -201;
    const ZoomResult z = ComputeZoomBox(ZoomWindowKind::Plan, x, y, x, y + 96, -976, -489, r, OpeningView);
    // x1 = -544, x2 = -352 (x + 96 + 48), y1 = -201, y2 = -105; w = 192:
    // x1 = -640, x2 = -256, y1 = -297, y2 = -297 + 384 / 1.5 = -41; the grid
    // moves the corner by g(-640) + 640 = 0 and g(-297) + 297 = 0.
    EXPECT_DOUBLE_EQ(z.box.left, -640);
    EXPECT_DOUBLE_EQ(z.box.right, -256);
    EXPECT_DOUBLE_EQ(z.box.top, -297);
    EXPECT_DOUBLE_EQ(z.box.bottom, -41);
}

TEST(ZoomArithmetic, LimitsAndShifts) {
    const double r = 9600.0 / 6720.0;
    // A box as wide as the limits shows the limits: view state 1.
    ZoomResult z = ComputeZoomBox(ZoomWindowKind::Plan, -976, -489, 1616, -489, -976, -489, r, OpeningView);
    EXPECT_TRUE(z.atLimits);
    EXPECT_EQ(z.box, OpeningView);
    // A box at the left edge is shifted right without changing its size.
    z = ComputeZoomBox(ZoomWindowKind::Plan, -976, -489, -928, -489, -976, -489, r, OpeningView);
    EXPECT_FALSE(z.atLimits);
    EXPECT_DOUBLE_EQ(z.box.left, -976);
    EXPECT_DOUBLE_EQ(z.box.top, -489);
    EXPECT_DOUBLE_EQ(z.box.right - z.box.left, 288);
    EXPECT_DOUBLE_EQ(z.box.bottom - z.box.top, 288 / r);
    // At the lower right corner it is shifted up and left.
    z = ComputeZoomBox(ZoomWindowKind::Plan, 1568, 1335, 1616, 1335, -976, -489, r, OpeningView);
    EXPECT_DOUBLE_EQ(z.box.right, 1616);
    EXPECT_DOUBLE_EQ(z.box.bottom, 1335);
    EXPECT_DOUBLE_EQ(z.box.right - z.box.left, 288);
    // The section detail: fitted to 807, zoomed only to 759.
    EXPECT_EQ(PlanFittedView(21).bottom, 807);
    z = ComputeZoomBox(ZoomWindowKind::Plan, 800, 759, 848, 759, -352, -105, r, PlanZoomLimits(21));
    EXPECT_DOUBLE_EQ(z.box.bottom, 759);
}

TEST_F(SakuzTest, OpeningFittedAndZoomedViews) {
    ScaleSet(*form);
    EXPECT_EQ(ZoomScale, 2.0f);
    EXPECT_EQ(form->CanvasWidthTw(), 19200);
    EXPECT_EQ(form->CanvasHeightTw(), 13440);
    EXPECT_EQ(form->canvas().WidthPx(), 1280);
    EXPECT_EQ(form->canvas().ScaleLeft(), -976);
    EXPECT_EQ(form->canvas().ScaleTop(), -489);
    EXPECT_TRUE(form->isEnabled());
    // The opening view is where the scroll bars' middle puts the canvas,
    // below the button strip (it stood 250 twips higher, under the strip).
    EXPECT_EQ(form->CanvasTopTw(), 250 - 13440 / 4);
    EXPECT_EQ(form->CanvasLeftTw(), -19200 / 4);
    const double top = form->CanvasTopTw(), left = form->CanvasLeftTw();
    form->VScroll1_Change();
    form->HScroll1_Change();
    EXPECT_EQ(form->CanvasTopTw(), top);
    EXPECT_EQ(form->CanvasLeftTw(), left);

    ZoomFit(*form);
    EXPECT_EQ(ZoomScale, 0.0f);
    EXPECT_EQ(form->CanvasWidthTw(), 9600);
    EXPECT_EQ(form->CanvasHeightTw(), 6720);
    EXPECT_EQ(form->CanvasTopTw(), 250);
    EXPECT_EQ(form->CanvasLeftTw(), 0);
    EXPECT_EQ(form->canvas().WidthPx(), 640);
    EXPECT_EQ(form->canvas().HeightPx(), 448);
    // The scroll bars do nothing while fitted.
    form->HScroll1_Change();
    form->VScroll1_Change();
    EXPECT_EQ(form->CanvasLeftTw(), 0);
    EXPECT_EQ(form->CanvasTopTw(), 250);

    // The zoom tool from the fitted view: the canvas doubles once.
    PickState.subCommand = 7;
    PickState.pickStyle = 1;
    PickState.pickStep = 1;
    PickState.x[1] = 100;
    form->Command2_Click();
    EXPECT_EQ(PickState.subCommand, ZoomSubCommand);
    EXPECT_EQ(PickState.pickStyle, 2);
    EXPECT_EQ(PickState.pickStep, 0);
    EXPECT_EQ(SnapPitch, 0);
    const double a = -976 + 480, b = -489 + 288;
    click(a + 10, b - 10);  // snaps to (a + 48, b)
    click(a - 30, b - 40);  // snaps to (a, b)
    EXPECT_EQ(ZoomScale, 2.0f);
    EXPECT_EQ(form->CanvasWidthTw(), 19200);
    EXPECT_EQ(form->CanvasHeightTw(), 13440);
    EXPECT_EQ(form->CanvasLeftTw(), -4800);
    // Like the opening view: where the scroll bars' middle puts it, below the
    // button strip (it stood 250 twips higher, its top under the strip).
    EXPECT_EQ(form->CanvasTopTw(), 250 - 3360);
    form->VScroll1_Change();
    form->HScroll1_Change();
    EXPECT_EQ(form->CanvasTopTw(), 250 - 3360);
    EXPECT_EQ(form->CanvasLeftTw(), -4800);
    EXPECT_DOUBLE_EQ(form->canvas().ScaleLeft(), a - 96);
    EXPECT_DOUBLE_EQ(form->canvas().ScaleTop(), b - 48);
    EXPECT_DOUBLE_EQ(form->canvas().ScaleWidth(), 288);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(SnapPitch, 1);
    EXPECT_TRUE(hands.isEmpty());  // the zoom box does not reach ClickDisp
    // Input goes on with the interrupted pick.
    EXPECT_EQ(PickState.subCommand, 7);
    EXPECT_EQ(PickState.pickStyle, 1);
    EXPECT_EQ(PickState.pickStep, 1);
    EXPECT_EQ(PickState.x[1], 100.0f);

    // A second zoom keeps the doubled canvas.
    form->Command2_Click();
    const double l = form->canvas().ScaleLeft(), t = form->canvas().ScaleTop();
    click(l + 48 * 2, t + 48);
    click(l + 48 * 3, t + 48);
    EXPECT_EQ(form->CanvasWidthTw(), 19200);
    EXPECT_DOUBLE_EQ(form->canvas().ScaleLeft(), l);  // from (a - 96) with a = l + 96

    // Panning while zoomed.
    form->HScroll1->setValue(0);
    form->VScroll1->setValue(0);
    EXPECT_EQ(form->CanvasLeftTw(), 0);
    EXPECT_EQ(form->CanvasTopTw(), 250);
    form->HScroll1->setValue(100);
    form->VScroll1->setValue(100);
    EXPECT_EQ(form->CanvasLeftTw(), -9600);
    EXPECT_EQ(form->CanvasTopTw(), 250 - 6720);

    // 全体 returns to the fitted view and redraws.
    form->Command1_Click();
    EXPECT_EQ(ZoomScale, 0.0f);
    EXPECT_EQ(form->CanvasWidthTw(), 9600);
    EXPECT_EQ(redraws, 4);  // two zooms, the redraw of the armed second zoom, 全体
    // Fitted already: nothing is redrawn, but an armed zoom tool is abandoned.
    PickState.subCommand = 4;
    form->Command2_Click();
    form->Command1_Click();
    EXPECT_EQ(redraws, 4);
    EXPECT_EQ(PickState.subCommand, 4);
}

TEST_F(SakuzTest, GridStartsAtTheTopLeftCorner) {
    ZoomFit(*form);
    platform::Canvas::Recorder rec(form->canvas());
    form->DspInit();
    std::vector<double> ys, xs;
    for (const auto& call : rec.calls()) {
        if (call.op != QStringLiteral("Line")) continue;
        EXPECT_EQ(call.color, 0xCCCCCC);
        EXPECT_EQ(call.drawStyle, platform::draw_style::Dot);
        if (call.args[1] == call.args[3])
            ys.push_back(call.args[1]);
        else
            xs.push_back(call.args[0]);
    }
    ASSERT_EQ(ys.size(), 39u);  // -489 .. 1335 every 48
    ASSERT_EQ(xs.size(), 55u);  // -976 .. 1616 every 48
    EXPECT_EQ(ys.front(), -489);
    EXPECT_EQ(ys.back(), 1335);
    EXPECT_EQ(xs.front(), -976);
    EXPECT_EQ(xs[1], -928);
    EXPECT_EQ(form->canvas().DrawStyle(), platform::draw_style::Solid);
}

TEST_F(SakuzTest, RedrawOnlyForTheVisiblePlanInPerspectiveModes) {
    Fitted();
    int men = 0;
    SetRedrawHook(RedrawProc::MenReDsp, [&] { ++men; });
    EditMode = 8;
    PlanViewShown = 0;
    form->Command3_Click();
    EXPECT_EQ(redraws, 0);
    PlanViewShown = 1;
    form->Command3_Click();
    EXPECT_EQ(redraws, 1);
    EditMode = 6;
    DrawingKind = 9;
    form->ReDsp();
    EXPECT_EQ(men, 1);
    DrawingKind = 0;
    form->ReDsp();
    EXPECT_EQ(redraws, 2);
    EditMode = 99;
    form->ReDsp();
    EXPECT_EQ(redraws + men, 3);
    PlanViewShown = 0;
}

}  // namespace
}  // namespace design::testing
