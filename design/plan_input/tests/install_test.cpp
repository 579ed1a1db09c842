// Plan input put into the program: the dispatcher, the shell's hooks and the palette window.
#include "design/plan_input/install.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

namespace design {
namespace {

TEST(PlanInputInstall, ClicksOfEditModeZeroReachThePlanInput) {
    ResetStartState();
    EmptyPlanTables();
    ShapePlanTables();
    platform::ScriptedMsgBoxes boxes;
    RegisterPlanInput();
    EXPECT_TRUE(HasWindow(QStringLiteral("FormHeim")));
    EXPECT_TRUE(Hooks().PlanStart && Hooks().HeimInput && Hooks().HeimFirstTool);
    EditMode = 0;
    CurrentFloor = 1;
    PickState.subCommand = 3;
    PickState.pickStyle = 1;
    PickState.x[1] = 0;
    PickState.y[1] = 0;
    CursorPos = {48, 0};
    ClickDisp();
    EXPECT_EQ(PlanElementNext(1, 1), 2);
    EXPECT_EQ(PlanElementTable(3, 1, 1), 480);
    // The edit menu's sub-command through the shell hook.
    PickState.subCommand = 43;
    Hooks().HeimInput();
    EXPECT_EQ(PlanElementTable(2, 1, 1), 7500);
    ClearInputProcs();
    ClearSakuzHooks();
    ClearWindows();
    Hooks() = ShellHooks{};
}

}  // namespace
}  // namespace design
