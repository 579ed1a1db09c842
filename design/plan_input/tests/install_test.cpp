// Plan input put into the program: the dispatcher, the shell's hooks and the palette window.
#include "design/plan_input/install.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/install.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_input/form_heim.h"
#include "design/shell/mdihform.h"
#include "platform/twips.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QRadioButton>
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

// The palette used to sit in a framed MDI window whose title bar and border
// took room from its 1590 twips, clipping its texts, and could be dragged
// over the plan window.
TEST(PlanInputInstall, PaletteIsABorderlessWindowBesideThePlanWindow) {
    ResetStartState();
    EmptyPlanTables();
    ShapePlanTables();
    platform::ScriptedMsgBoxes boxes;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    RegisterPlanInput();
    InstallDrawingWindow();
    Hooks().PlanReDsp = [] {};
    ProjectCode = QStringLiteral("AB12");
    main.SetProjectEntriesEnabled(true);
    main.Fmenu21_Click();
    ASSERT_EQ(EditMode, 0);
    FormHeim* palette = HeimPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    auto* sub = qobject_cast<QMdiSubWindow*>(palette->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    // Its designed width, at the left edge; the plan window starts where it ends.
    EXPECT_EQ(sub->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(palette->width(), platform::Px(1590));
    EXPECT_EQ(sub->width(), palette->width());
    FormSakuz* plan = SakuzWindow();
    ASSERT_NE(plan, nullptr);
    QWidget* planFrame = plan->parentWidget();
    EXPECT_GE(planFrame->geometry().left(), sub->geometry().right());
    // Every caption fits its control.
    for (QRadioButton* o : palette->Option1) EXPECT_LE(o->sizeHint().width(), o->width()) << o->text().toStdString();
    for (QComboBox* c : {palette->Combo1, palette->Combo2, palette->Combo3, palette->Combo4, palette->Combo5}) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        EXPECT_LE(c->fontMetrics().horizontalAdvance(c->currentText()), field.width()) << c->currentText().toStdString();
        for (int i = 0; i < c->count(); ++i)
            EXPECT_LE(c->view()->fontMetrics().horizontalAdvance(c->itemText(i)), c->view()->minimumWidth())
                << c->itemText(i).toStdString();
    }
    // Closed through the main window's command (作図中止).
    boxes.answer(platform::MsgResult::Yes);
    main.Fmenu13_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HeimPalette(), nullptr);
    EXPECT_EQ(FindWindow(QStringLiteral("FormHeim")), nullptr);
    EXPECT_EQ(EditMode, 99);
    ClearInputProcs();
    ClearSakuzHooks();
    ClearWindows();
    Hooks() = ShellHooks{};
}

}  // namespace
}  // namespace design
