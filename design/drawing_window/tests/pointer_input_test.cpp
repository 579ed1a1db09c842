/*
 * Drives the plan window's mouse handlers and checks what comes out of them. A move snaps the
 * pointer into CursorPos, draws the cross-hair, writes the read-outs and, where needed, builds the
 * prompt; a press adds a point to PickState and, once the pick style has enough points, hands over
 * to the input procedure of the current EditMode. The window tests watch that hand-over through
 * the fixture's hands list or through procedures of their own. Most state is global, so the tests
 * set SnapPitch, EditMode and PickState themselves, and the loops reset what the previous case
 * left.
 */
#include "sakuz_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>

namespace design::testing {
namespace {

// The offset from the origin is first rounded to a whole unit, then carried up to the next
// multiple of the pitch. With pitch 48, -975.6 is 0.4 from -976, rounds to 0 and stays on the
// corner; -975.4 rounds to 1 and goes a whole step on to -928. Halves round up: -969.5 is 6.5 off,
// becomes 7 and lands on 8, which is -968. The point at -1030, left of the corner, comes back to
// it, and pitch 0 leaves the value untouched.
TEST(Snapping, EveryPitchCountsFromTheTopLeftCorner) {
    struct Case {
        double v, origin;
        int pitch;
        double expected;
    };
    const Case cases[] = {
        {-966, -976, 48, -928},    {-975.6, -976, 48, -976},  {-975.4, -976, 48, -928},
        {-928, -976, 48, -928},    {-1030, -976, 48, -976},   {-960, -976, 24, -952},
        {-970, -976, 12, -964},    {-970, -976, 8, -968},     {-970, -976, 4, -968},
        {-970.5, -976, 2, -970},   {-969.5, -976, 2, -968},   {-400, -489, 48, -393},
        {123.456, -976, 0, 123.456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v << " pitch " << c.pitch);
        EXPECT_DOUBLE_EQ(FormSakuz::Snap(c.v, c.origin, c.pitch), c.expected);
    }
}

// Indexes 6 and 7 give pitch 0, which is free movement. The zoom tool overrides the box with 48
// whatever the index, so its corners lie on the coarse grid.
TEST(Snapping, PitchByBoxIndexAndZoomTool) {
    const int expected[] = {48, 24, 12, 8, 4, 2, 0, 0};
    for (int index = 0; index < 8; ++index) {
        SnapPitch = static_cast<int16_t>(index);
        PickState.subCommand = 0;
        EXPECT_EQ(FormSakuz::CurrentPitch(), expected[index]) << index;
        PickState.subCommand = ZoomSubCommand;
        EXPECT_EQ(FormSakuz::CurrentPitch(), 48) << index;
    }
    // A negative index does not mean free movement: it gives the pitch 2.
    SnapPitch = -1;
    PickState.subCommand = 0;
    EXPECT_EQ(FormSakuz::CurrentPitch(), 2);
    // Plain TEST has no fixture to tidy up, so the globals are put back here.
    SnapPitch = 1;
    PickState = PickRecord{};
}

// SetUp leaves SnapPitch at 0, so the pitch is 48 until it is set to 6. The y value -300 is 189
// below the top edge -489; the next multiple is 192, which gives -297.
TEST_F(SakuzTest, MouseMoveSnapsTheCursor) {
    Fitted();
    move(-975.6, -300);
    EXPECT_EQ(CursorPos.x, -976.0f);
    EXPECT_EQ(CursorPos.y, -297.0f);
    move(-975.4, -489);
    EXPECT_EQ(CursorPos.x, -928.0f);
    EXPECT_EQ(CursorPos.y, -489.0f);
    SnapPitch = 6;  // ﾌﾘｰ
    move(12.25, 7.5);
    EXPECT_EQ(CursorPos.x, 12.25f);
    EXPECT_EQ(CursorPos.y, 7.5f);
    EXPECT_EQ(CrossHairShown, 1);
}

TEST_F(SakuzTest, RealMouseEventsReachTheHandlers) {
    Fitted();
    form->show();
    platform::CanvasView* view = form->Picture3;
    // Pixel (322, 224) of the 640 x 448 canvas is canvas point (328.1, 423).
    const QPointF at(322, 224);
    QMouseEvent moveEvent(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &moveEvent);
    EXPECT_EQ(CursorPos.x, 368.0f);  // the next 48 step from -976
    // The point is 912 units below the top, exactly 19 steps of 48, so y does not move.
    EXPECT_EQ(CursorPos.y, 423.0f);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    // Pick style 0 needs one point, so this single press is handed over at once.
    ASSERT_EQ(hands.size(), 1);
    EXPECT_EQ(hands[0].cursor.x, 368.0f);
}

// 96 canvas units are one module, so a length in millimetres is units * module / 96. At step 0 the
// first two read-outs are the signed cursor position. At step 1 they are the unsigned distances
// from point 1, and the third is the diagonal: 96 by 40 gives 104 units, and 104 * 1820 / 96 =
// 1971.7, shown as 1972. In the last case the truncated 70 gives 1327, where 70.7 would give 1340.
TEST_F(SakuzTest, ReadoutsInMillimetres) {
    Fitted();
    SnapPitch = 6;
    struct Case {
        int module;
        int step;
        double x1, y1, x, y;
        const char *rx, *ry, *rt;
    };
    const Case cases[] = {
        {1820, 0, 0, 0, 96, -48, "1820", "-910", "0"},
        {1910, 0, 0, 0, 96, -48, "1910", "-955", "0"},
        {1820, 1, 0, 0, 96, 40, "1820", "758", "1972"},
        {1910, 1, 0, 0, 96, 40, "1910", "796", "2069"},
        {1820, 1, 100, 100, 50, 50, "948", "948", "1327"},  // 70.7 units truncated to 70
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.module << " step " << c.step << " " << c.x << "," << c.y);
        ModuleSize = static_cast<int16_t>(c.module);
        PickState.pickStyle = 0;
        PickState.pickStep = static_cast<int16_t>(c.step);
        PickState.x[1] = static_cast<float>(c.x1);
        PickState.y[1] = static_cast<float>(c.y1);
        move(c.x, c.y);
        EXPECT_EQ(main->Readout(2), QString::fromUtf8(c.rx));
        EXPECT_EQ(main->Readout(3), QString::fromUtf8(c.ry));
        EXPECT_EQ(main->Readout(4), QString::fromUtf8(c.rt));
    }
}

// Styles 0, 5 and 7 hand over at every press, even on a repeated point in style 5. Styles 1 to 4
// wait for their two or three points. Styles 1, 3 and 6 refuse a point equal to the one before it
// with a beep and keep the step. Style 6 ends when its first point is clicked again, and style 8
// hands over nothing.
TEST_F(SakuzTest, EachPickStyleHandsItsPointsToClickDisp) {
    SnapPitch = 6;
    struct Click {
        double x, y;
    };
    struct Case {
        int style;
        std::vector<Click> clicks;
        int hands;      // calls of the input procedure
        int stepSeen;   // pick step the input procedure finds at the last call
        int beeps;
    };
    const Case cases[] = {
        {0, {{10, 20}, {30, 40}}, 2, 0, 0},
        {1, {{10, 20}, {10, 20}, {50, 20}}, 1, 0, 1},
        {2, {{10, 20}, {60, 80}}, 1, 0, 0},
        {3, {{10, 20}, {10, 20}, {60, 20}, {60, 20}, {30, 70}}, 1, 0, 2},
        {4, {{10, 20}, {40, 20}}, 1, 0, 0},
        {5, {{10, 20}, {10, 20}, {30, 30}}, 3, 0, 0},
        {6, {{10, 20}, {60, 20}, {60, 20}, {60, 70}, {10, 20}}, 1, 4, 1},
        {7, {{10, 20}, {60, 20}}, 2, 0, 0},
        {8, {{10, 20}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style);
        Fitted();
        hands.clear();
        PickState = PickRecord{};
        PickState.pickStyle = static_cast<int16_t>(c.style);
        PickState.x[1] = 3;  // the footprint's extents for style 5
        PickState.y[1] = 3;
        PickState.x[2] = 4;
        PickState.y[2] = 4;
        // The message box script counts beeps over the whole test, so each case compares with the
        // count at its start.
        const int beeps = boxes.beeps();
        for (const Click& k : c.clicks) click(k.x, k.y);
        EXPECT_EQ(hands.size(), c.hands);
        EXPECT_EQ(boxes.beeps() - beeps, c.beeps);
        // Style 8 leaves the list empty, and back() must not be called on an empty list.
        if (hands.isEmpty()) continue;
        const Hand& h = hands.back();
        EXPECT_EQ(h.step, c.stepSeen);
        EXPECT_EQ(h.cursor.x, static_cast<float>(c.clicks.back().x));
        EXPECT_EQ(h.cursor.y, static_cast<float>(c.clicks.back().y));
        if (c.style >= 1 && c.style <= 4) {
            EXPECT_EQ(h.pick.x[1], 10.0f);
            EXPECT_EQ(h.pick.y[1], 20.0f);
            EXPECT_EQ(PickState.pickStep, 0);
        }
        if (c.style == 3) {
            EXPECT_EQ(h.pick.x[2], 60.0f);
            EXPECT_EQ(h.pick.y[2], 20.0f);
        }
        if (c.style == 4) {
            EXPECT_EQ(h.pick.x[2], 30.0f);  // radius kept in X(2)
        }
        // The closing click is stored too, as point 4 equal to point 1, which is why the step seen
        // is 4 after five clicks with one refused.
        if (c.style == 6) {
            const float xs[] = {10, 60, 60, 10}, ys[] = {20, 20, 70, 20};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(h.pick.x[i + 1], xs[i]);
                EXPECT_EQ(h.pick.y[i + 1], ys[i]);
            }
        }
    }
}

// A refused point costs only itself: the points before it stay, so one good click afterwards
// completes the pick.
TEST_F(SakuzTest, RefusedPointsInRoomAndAnnotationModes) {
    SnapPitch = 6;
    Fitted();
    // Room mode: a box sharing an x with its first corner beeps.
    EditMode = 1;
    int heya = 0;
    SetInputProc(InputProc::HeyaInput, [&] { ++heya; });
    PickState.pickStyle = 2;
    PickState.subCommand = 3;
    click(10, 20);
    click(10, 80);
    EXPECT_EQ(heya, 0);
    EXPECT_EQ(PickState.pickStep, 1);
    click(40, 80);
    EXPECT_EQ(heya, 1);
    // A degenerate triangle beeps.
    PickState.pickStyle = 3;
    click(0, 0);
    click(10, 0);
    // The three points lie on one line; the next click at (20, 5) takes the place of this third
    // one.
    click(20, 0);
    EXPECT_EQ(heya, 1);
    click(20, 5);
    EXPECT_EQ(heya, 2);
    // Annotation sub-command 17 takes a zero-size box.
    EditMode = 3;
    int kigo = 0;
    SetInputProc(InputProc::KigoInput, [&] { ++kigo; });
    PickState.pickStyle = 2;
    PickState.subCommand = 17;
    click(10, 20);
    click(10, 20);
    EXPECT_EQ(kigo, 1);
}

TEST_F(SakuzTest, RubberBandsLeaveTheCanvasAsItWas) {
    SnapPitch = 6;
    struct Case {
        int style;
        int button;  // of the last press: 1 completes the pick, 2 abandons it
    };
    const Case cases[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1},
                          {4, 2}, {5, 1}, {6, 1}, {6, 2}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " button " << c.button);
        Fitted();
        PickState = PickRecord{};
        PickState.pickStyle = static_cast<int16_t>(c.style);
        PickState.x[1] = 30;
        PickState.y[1] = 20;
        PickState.x[2] = 50;  // a stale radius for style 4
        PickState.y[2] = 10;
        // Taken before the first move, so it holds the grid without a cross-hair. Whatever bands
        // are drawn later, the canvas must come back to it pixel for pixel.
        const QImage before = image();
        move(0, 0);
        EXPECT_NE(image(), before);  // the cross-hair shows
        click(100, 100);
        move(150, 120);
        click(200, 130);
        move(220, 300);
        move(180, 320);
        if (c.style == 6) {
            click(180, 320);
            move(90, 250);
        }
        if (c.button == 1 && c.style == 6) {
            click(100, 100);  // closes the polygon
        } else {
            move(250, 350);
            form->Picture3_MouseDown(c.button, 0, 250, 350);
        }
        // With the cross-hair taken off, a difference from the first picture can only be a band
        // left behind.
        form->Croff();
        EXPECT_EQ(image(), before);
        EXPECT_EQ(CrossHairShown, 0);
        // Later drawing relies on the plain copy mode; left in another mode, it would mix with
        // what is on the canvas.
        EXPECT_EQ(form->canvas().DrawMode(), platform::draw_mode::CopyPen);
    }
}

TEST_F(SakuzTest, PromptIsRebuiltOnlyWhileTheCacheIsEmpty) {
    Fitted();
    int built = 0;
    SetPromptHook(PromptProc::HeimMsg, [&] {
        ++built;
        main->SetPrompt(QStringLiteral("◎始点を指示して下さい。"));
    });
    move(0, 0);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(PromptCache, QStringLiteral("◎始点を指示して下さい。"));
    move(10, 0);
    EXPECT_EQ(built, 1);
    form->Picture3_MouseDown(2, 0, 10, 0);  // any press empties the cache
    EXPECT_TRUE(PromptCache.isEmpty());
    move(20, 0);
    EXPECT_EQ(built, 2);
    // The zoom tool writes its own prompt and keeps the cache empty.
    form->Command2_Click();
    move(30, 0);
    EXPECT_EQ(main->Prompt(), QStringLiteral("◎拡大表示領域の始点を指示して下さい。"));
    form->Picture3_MouseDown(1, 0, 30, 0);
    move(130, 100);
    EXPECT_EQ(main->Prompt(), QStringLiteral("◎拡大表示領域の終点を指示して下さい。"));
    EXPECT_TRUE(PromptCache.isEmpty());
    // The zoom moves found the cache empty and still did not call the hook.
    EXPECT_EQ(built, 2);
}

// The site plan builds its prompt on every move (its palette can change the
// tool with no press on the canvas); the other drawings keep the cached text
// until a press empties the cache.
TEST_F(SakuzTest, SitePlanRebuildsItsPromptOnEveryMove) {
    Fitted();
    struct Case {
        int mode;
        PromptProc proc;
        int buildsOverThreeMoves;
    };
    const Case cases[] = {
        {0, PromptProc::HeimMsg, 1},
        {11, PromptProc::SikiMsg, 3},
        {12, PromptProc::HaiMsg, 1},
    };
    for (const Case& c : cases) {
        EditMode = c.mode;
        // Without this the text cached by the case before would suppress the first build.
        PromptCache.clear();
        int built = 0;
        SetPromptHook(c.proc, [&] {
            ++built;
            main->SetPrompt(QStringLiteral("◎手順 %1").arg(built));
        });
        move(0, 0);
        move(10, 0);
        move(20, 0);
        EXPECT_EQ(built, c.buildsOverThreeMoves) << "EditMode " << c.mode;
        EXPECT_EQ(main->Prompt(), QStringLiteral("◎手順 %1").arg(built)) << "EditMode " << c.mode;
        // The hook refers to built, which ends with this pass of the loop.
        SetPromptHook(c.proc, {});
    }
}

TEST_F(SakuzTest, InputIsIgnoredWhileBusy) {
    SnapPitch = 6;
    Fitted();
    move(0, 0);
    const QImage before = image();
    // The hourglass blocks moves and presses alike: CursorPos stays at 0, nothing is handed over
    // and the picture is unchanged.
    platform::SetPointer(platform::Pointer::Hourglass);
    move(480, 480);
    form->Picture3_MouseDown(1, 0, 480, 480);
    EXPECT_EQ(CursorPos.x, 0.0f);
    EXPECT_TRUE(hands.isEmpty());
    EXPECT_EQ(image(), before);
    // The arrow with hourglass goes back to the default on the next move.
    platform::SetPointer(platform::Pointer::ArrowHourglass);
    move(48, 48);
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
    EXPECT_EQ(CursorPos.x, 48.0f);
}

TEST_F(SakuzTest, PolylineHoldsAtMostTwentyPoints) {
    SnapPitch = 6;
    Fitted();
    PickState.pickStyle = 6;
    // The zigzag keeps neighbouring points different and never returns to (0, 0), so no click is
    // refused as a repeat or closes the polygon.
    for (int i = 0; i < 20; ++i) click(10.0 * i, 5.0 * (i % 2));
    EXPECT_EQ(PickState.pickStep, 20);
    const int beeps = boxes.beeps();
    click(500, 500);
    EXPECT_EQ(PickState.pickStep, 20);
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_TRUE(hands.isEmpty());
    // A right click takes the drawing off and keeps the points.
    form->Picture3_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(PickState.pickStep, 20);
}

// The hook gives vertices in tenths of a canvas unit, so 1000 is 100. The reach of 8 units is
// measured on each axis apart: (108, 108) is caught although it is about 11.3 away in a straight
// line.
TEST_F(SakuzTest, RoofVerticesCatchThePolylinePoint) {
    SnapPitch = 6;
    Fitted();
    EditMode = 4;
    SetRoofVertexHook([] { return std::vector<QPoint>{{1000, 1000}, {2000, 2000}}; });
    PickState.pickStyle = 6;
    click(108, 108);  // 8 units right and below the vertex (100, 100)
    EXPECT_EQ(PickState.x[1], 100.0f);
    EXPECT_EQ(PickState.y[1], 100.0f);
    click(208.1, 200);  // 8.1 units away: taken as it is
    EXPECT_EQ(PickState.x[2], 208.1f);
}

}  // namespace
}  // namespace design::testing
