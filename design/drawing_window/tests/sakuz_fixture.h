/*
 * Puts the globals behind the plan window into a known state before each test and gives them
 * resting values afterwards. Presses in EditMode 0 end in a recording input procedure that fills
 * hands, and plan redraws are replaced by a counter that draws just the grid. Tests usually call
 * Fitted first, then move and click, which call the form's handlers directly in canvas units.
 */
#pragma once
// A plan window on its own, with a main window for the prompt and read-outs,
// message boxes and program starts scripted, in a temporary program folder.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/testing/recorded_effects.h"
#include "platform/twips.h"

#include <QtWidgets/QScrollBar>

#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace design::testing {

class SakuzTest : public ::testing::Test, protected platform::testing::RecordedEffects {
protected:
    // Window width 9900 twips: fitted canvas 9600 x 6720 twips (640 x 448 pixels).
    static constexpr int WindowWidthTw = 9900;
    static constexpr int WindowHeightTw = 7500;

    void SetUp() override {
        // An hourglass left over from elsewhere would make the window ignore all input.
        platform::SetPointer(platform::Pointer::Default);
        main = std::make_unique<MDIHForm>();
        form = std::make_unique<FormSakuz>();
        form->resize(platform::Px(WindowWidthTw), platform::Px(WindowHeightTw));
        form->SetStripSizesTw(300, 300);
        EditMode = 0;
        DrawingKind = 0;
        // Index 0 is the pitch 48; tests that need exact points set 6 first.
        SnapPitch = 0;
        ModuleSize = 1820;
        PickState = PickRecord{};
        PickStateSaved = PickRecord{};
        CursorPos = CursorPoint{};
        PromptCache.clear();
        // Copy mode is set before the grid is drawn, so the grid does not depend on the mode the
        // pointer drawing left.
        SetRedrawHook(RedrawProc::PlanReDsp, [this] {
            ++redraws;
            form->canvas().SetDrawMode(platform::draw_mode::CopyPen);
            form->DspInit();
        });
        // Copies everything at the moment of the call, since the next press changes these globals.
        // Only HeimInput is caught; tests in other modes set their own procedure.
        SetInputProc(InputProc::HeimInput, [this] {
            Hand h;
            h.step = PickState.pickStep;
            h.pick = PickState;
            h.cursor = CursorPos;
            hands.append(h);
        });
    }

    void TearDown() override {
        // The form goes before the main window that it writes its prompt and read-outs to.
        form.reset();
        main.reset();
        ClearInputProcs();
        ClearSakuzHooks();
        ClearWindows();
        Hooks() = ShellHooks{};
        platform::SetPointer(platform::Pointer::Default);
        // These resting values differ from SetUp, where EditMode and SnapPitch are 0.
        EditMode = 99;
        ZoomScale = 1.0f;
        SnapPitch = 1;
        OpenCanvas = 0;
        CloseConfirmed = 0;
        CrossHairShown = 0;
        PickState = PickRecord{};
    }

    // The fitted view with the grid drawn.
    void Fitted() {
        // The fit sets the scale first, because the grid is drawn from the corner of the current
        // view.
        ZoomFit(*form);
        form->DspInit();
    }
    void move(double x, double y) { form->Picture3_MouseMove(0, 0, x, y); }
    void click(double x, double y, int button = 1) {
        // As with a real mouse, the pointer is already at the point when the button goes down.
        move(x, y);
        form->Picture3_MouseDown(button, 0, x, y);
    }
    // A deep copy, so later drawing cannot alter a picture kept for comparison.
    QImage image() { return form->canvas().image().copy(); }

    struct Hand {
        int step = 0;
        PickRecord pick;
        CursorPoint cursor;
    };

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    QList<Hand> hands;
    int redraws = 0;
    std::unique_ptr<MDIHForm> main;
    std::unique_ptr<FormSakuz> form;
};

}  // namespace design::testing
