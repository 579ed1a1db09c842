#include "design/drawing_window/install.h"

#include "sakuz_fixture.h"

#include "design/plan_display/plan_display.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace design::testing {
namespace {

TEST_F(SakuzTest, OpensInTheMainWindowsMdiAreaThroughTheShellHooks) {
    InstallDrawingWindow();
    main->resize(900, 700);
    ASSERT_TRUE(Hooks().SakuzOpen);
    Hooks().SakuzOpen();
    FormSakuz* opened = SakuzWindow();
    ASSERT_NE(opened, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(opened->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(main->MdiArea()->subWindowList().contains(sub));
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(OpenCanvas, 1);
    EXPECT_EQ(ZoomScale, 2.0f);  // the opening view
    const int F = opened->WindowWidthTw();
    EXPECT_EQ(opened->CanvasWidthTw(), Multiple48((F - 300) * 2.0));
    // The shell's Croff and DspInit reach the window.
    Hooks().SakuzDspInit();
    opened->Picture3_MouseMove(0, 0, 0, 0);
    EXPECT_EQ(CrossHairShown, 1);
    Hooks().SakuzCroff();
    EXPECT_EQ(CrossHairShown, 0);
    CloseConfirmed = 1;
    UnloadWindow(QStringLiteral("FormSakuz"));
}

// A plan redraw (再表示, 下階表示, any PlanReDsp) used to keep the cross-hair
// state of the picture it cleared: the next move drew the old cross-hair
// again as its "erase", and a second red cross-hair stayed behind.
TEST_F(SakuzTest, PlanRedrawForgetsTheCrossHairItPaintedOver) {
    InstallDrawingWindow();
    main->resize(900, 700);
    Hooks().SakuzOpen();
    FormSakuz* opened = SakuzWindow();
    ASSERT_NE(opened, nullptr);
    platform::Canvas& c = opened->canvas();
    EditMode = 0;
    PlanReDsp(c);
    const QImage plain = c.image().copy();
    for (int redraw = 0; redraw < 2; ++redraw) {
        opened->Picture3_MouseMove(0, 0, 96, 96);
        EXPECT_EQ(CrossHairShown, 1);
        ASSERT_NE(c.image(), plain);
        PlanReDsp(c);  // clears the canvas under the cross-hair
        EXPECT_EQ(CrossHairShown, 0);
        EXPECT_EQ(c.image(), plain);
        opened->Picture3_MouseMove(0, 0, 192, 144);
        opened->Croff();
        // Only the plan is left: no cross-hair from before the redraw.
        EXPECT_EQ(c.image(), plain) << redraw;
    }
    CloseConfirmed = 1;
    UnloadWindow(QStringLiteral("FormSakuz"));
    SetPlanBackground({});
}

TEST_F(SakuzTest, ClosingAsksUnlessConfirmed) {
    form->show();
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(CloseConfirmed, 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("終了してよろしいですか？"));
    boxes.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(OpenCanvas, 0);
}

}  // namespace
}  // namespace design::testing
