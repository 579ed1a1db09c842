// Room allocation put into the program: "部屋割付設定" of the main window opens
// the room palette over the plan, and clicks of EditMode 1 reach HeyaInput.
#include "design/rooms/install.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/rooms/form_dansu.h"
#include "platform/canvas.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/rooms/form_heya.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace design::testing {
namespace {

class RoomInputInstall : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("RM1")));
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        ShellTest::TearDown();
    }
};

TEST_F(RoomInputInstall, MenuOpensThePaletteAndClicksStoreRooms) {
    main->Fmenu20_Click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(EditMode, 1);
    ASSERT_TRUE(HeyaPalette());
    EXPECT_TRUE(FindWindow("FormHeya")->isVisible());
    EXPECT_EQ(OpenPalette, 2);
    EXPECT_TRUE(main->Fmenu20->isChecked());
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 2);
    // A 和室 of one module through the click dispatcher.
    PickState.x[1] = 96;
    PickState.y[1] = 96;
    CursorPos = {192, 192};
    ClickDisp();
    EXPECT_EQ(RoomNext(1), 2);
    EXPECT_EQ(RoomTable(5, 1, 1), 2);
    EXPECT_EQ(SymbolElementNext(1, 1), 4);  // one joint and the two characters
    // A straight stair: the stairwell is outlined while the step count is asked for.
    ASSERT_TRUE(SakuzWindow());
    platform::Canvas& cv = SakuzWindow()->canvas();
    const platform::Color background = cv.Point(100, 250);
    platform::Color during = background;
    dialogs.onShow([&](QDialog& d) {
        during = cv.Point(100, 250);
        auto& f = static_cast<FormDansu&>(d);
        f.Text1->setText("4");
        f.Command1->click();
    });
    PickState.subCommand = 20;
    PickState.pickStyle = 3;
    PickState.x[1] = 100;
    PickState.y[1] = 200;
    PickState.x[2] = 100;
    PickState.y[2] = 300;
    CursorPos = {160, 290};
    ClickDisp();
    EXPECT_NE(during, background);
    EXPECT_EQ(RoomNext(1), 2 + 1 + 4);
    // The step prompt through the plan window's hook.
    PromptCache.clear();
    EXPECT_TRUE(CallPrompt(PromptProc::HeyaMsg));
}

}  // namespace
}  // namespace design::testing
