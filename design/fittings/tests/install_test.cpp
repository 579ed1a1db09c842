// Fitting setting put into the program: "建具設定" opens the fitting palette
// over the plan, clicks of EditMode 2 reach TateguSet, and the openings of
// the plan-input fixture "small_house" set by clicks are saved and read back
// by an independent decoder.
#include "design/fittings/install.h"

#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/zoom.h"
#include "design/fittings/form_tategu.h"
#include "design/fittings/tategu_set.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/symbols/form_muta.h"
#include "design/testing/hex_fixture.h"
#include "platform/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"
#include "shared/file_names.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design::testing {
namespace {

using platform::MsgResult;

// A left press and release in the middle of a widget, as the mouse gives them.
void Press(QWidget* w) {
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

class FittingInstall : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        WriteSmallHouse(folder.dataPath());
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("PLN1")));
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        SetFittingChooser({});
        ShellTest::TearDown();
    }
    // A click on the plan window at (x, y) canvas units.
    static void ClickAt(double x, double y) {
        FormSakuz* plan = SakuzWindow();
        ASSERT_TRUE(plan);
        plan->Picture3_MouseMove(0, 0, x, y);
        plan->Picture3_MouseDown(1, 0, x, y);
    }
};

TEST_F(FittingInstall, SmallHouseOpeningsSetByClicksAndSaved) {
    main->Fmenu22_Click();
    ASSERT_EQ(EditMode, 2);
    FormTategu* palette = TateguPalette();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(FindWindow("FormTategu")->isVisible());
    EXPECT_EQ(OpenPalette, 3);
    EXPECT_TRUE(main->Fmenu22->isChecked());
    ASSERT_EQ(PlanElementNext(1, 1), 10);  // the fixture's nine elements
    PromptCache.clear();
    EXPECT_TRUE(CallPrompt(PromptProc::TateguMsg));
    EXPECT_EQ(main->Prompt(), "◎外部建具に設定する建具を指示して下さい｡");
    SnapPitch = 6;  // free: the pointer lands where it is put

    // A 和室 over the whole house puts the rooms on the inner side of the sliding door.
    RoomTable(1, 1, 1) = 0;
    RoomTable(2, 1, 1) = 0;
    RoomTable(3, 1, 1) = 1920;
    RoomTable(4, 1, 1) = 1440;
    RoomTable(5, 1, 1) = 1;
    RoomNext(1) = 2;

    // External fitting: 網戸 and 左雨戸, fitting height 2000 mm (the inner height follows).
    Press(palette->Check1[0]);
    Press(palette->Check1[3]);
    EXPECT_FALSE(palette->Check1[4]->isEnabled());
    palette->Text2[0]->setText("2000");
    palette->Text2_LostFocus(0);
    EXPECT_EQ(palette->Text2[1]->text(), "2000");
    boxes.answer(MsgResult::OK);
    ClickAt(96, 0);  // the sliding door
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "◎設定内容に設定します。");

    // Internal fitting "05" chosen through 内部建具選択.
    dialogs.onShow([](QDialog& d) {
        auto& chooser = static_cast<symbols::FormMuTa&>(d);
        chooser.Text1->setText(QStringLiteral("05襖"));
        chooser.Command1->click();
    });
    Press(palette->Option1[1]);
    EXPECT_EQ(dialogs.shownTitles(), QStringList{"内部建具選択"});
    EXPECT_EQ(palette->Label5[0]->text(), "05襖");
    EXPECT_EQ(PickState.subCommand, 1);
    boxes.answer(MsgResult::OK);
    ClickAt(192, 72);  // the door
    EXPECT_TRUE(boxes.shown().last().text.startsWith("選択した建具を設定しますか。\r\n現在の設定 "));

    // Entrance side panel on the fixed window, inner height 1900.
    palette->Text2[1]->setText("1900");
    palette->Text2_LostFocus(1);
    Press(palette->Option1[3]);
    EXPECT_EQ(PickState.subCommand, 3);
    boxes.answer(MsgResult::OK);
    ClickAt(72, 144);
    EXPECT_EQ(boxes.shown().last().text, "◎玄関袖に設定します。");

    // The openings stand in their new state colours, as a whole redraw shows them.
    platform::Canvas& cv = SakuzWindow()->canvas();
    const QImage afterClicks = cv.image().copy();
    Hooks().PlanReDsp();
    EXPECT_EQ(cv.image(), afterClicks);
    EXPECT_TRUE(errors.isEmpty());

    DrawingKind = 100;
    ZumenSave();
    const QString py = QStandardPaths::findExecutable("python3");
    if (py.isEmpty()) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start(py, {testing_support::SourceFile("design/project/tests/decode_plan.py"), "--fittings",
                    folder.dataPath() + "PLN1.M1", "1"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    QStringList got;
    for (const QByteArray& l : proc.readAllStandardOutput().trimmed().split('\n')) got << QString::fromUtf8(l).trimmed();
    const QStringList expected{
        "opening 5 kind 2 f6 3119 f7 2000 f8 2000",   // 3 panels, room side 1, "10030" = 19
        "opening 6 kind 4 f6 1005 f7 -2000 f8 -2000", // internal fitting 5
        "opening 7 kind 6 f6 44 f7 2000 f8 1900",     // entrance side panel
    };
    EXPECT_EQ(got, expected);
}

// The focus passing through a size box that was not edited leaves its row
// as it is: 1100 typed as the fitting's mm and Tab (to the inner height's
// 尺, then on) keeps the inner height 1800 mm (it became 1788 from the
// rounded 5.9 尺); 2000 typed as the inner height's mm and Return (to the
// fitting's 尺, then away) keeps the fitting's 1100 (it became 1091).
TEST_F(FittingInstall, SizeBoxesPassedThroughKeepTheirRow) {
    main->Fmenu22_Click();
    FormTategu* palette = TateguPalette();
    ASSERT_TRUE(palette);
    FindWindow("FormTategu")->activateWindow();
    QApplication::setActiveWindow(main.get());
    palette->Text2[0]->setFocus();
    palette->Text2[0]->setText("1100");
    palette->Text1[1]->setFocus();  // Tab
    palette->Text2[1]->setFocus();  // Tab
    palette->Option1[0]->setFocus();
    EXPECT_EQ(palette->Text2[0]->text(), "1100");
    EXPECT_EQ(palette->Text1[0]->text(), "3.6");
    EXPECT_EQ(palette->Text2[1]->text(), "1800");
    EXPECT_EQ(palette->Text1[1]->text(), "5.9");
    palette->Text2[1]->setFocus();
    palette->Text2[1]->setText("2000");
    palette->Text1[0]->setFocus();  // Return
    palette->Option1[0]->setFocus();  // a click on the plan
    EXPECT_EQ(palette->Text2[1]->text(), "2000");
    EXPECT_EQ(palette->Text1[1]->text(), "6.6");
    EXPECT_EQ(palette->Text2[0]->text(), "1100");
    EXPECT_EQ(palette->Text1[0]->text(), "3.6");
    EXPECT_EQ(TateguValues.mm[0], "1100");
    EXPECT_EQ(TateguValues.mm[1], "2000");
    // A 尺 typed is still read: 7 尺 gives 2121 mm.
    palette->Text1[0]->setFocus();
    palette->Text1[0]->setText("7");
    palette->Option1[0]->setFocus();
    EXPECT_EQ(palette->Text2[0]->text(), "2121");
    EXPECT_EQ(palette->Text2[1]->text(), "2121");
}

// A click on the plan that finds no opening beeps once and writes nothing;
// a click on an opening asks as before.
TEST_F(FittingInstall, APickThatFindsNoOpeningBeeps) {
    main->Fmenu22_Click();
    ASSERT_TRUE(TateguPalette());
    SnapPitch = 6;
    std::vector<std::array<int16_t, 3>> before;
    for (int e = 1; e < PlanElementNext(1, 1); ++e)
        before.push_back({PlanElementTable(6, 1, e), PlanElementTable(7, 1, e), PlanElementTable(8, 1, e)});
    const int beeps = boxes.beeps();
    ClickAt(500, 500);  // far from every element
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    for (int e = 1; e < PlanElementNext(1, 1); ++e)
        EXPECT_EQ((std::array<int16_t, 3>{PlanElementTable(6, 1, e), PlanElementTable(7, 1, e), PlanElementTable(8, 1, e)}),
                  before[size_t(e - 1)]);
    boxes.answer(MsgResult::OK);
    ClickAt(96, 0);  // the sliding door
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(FittingInstall, PaletteBoxesAndExclusions) {
    main->Fmenu22_Click();
    FormTategu* palette = TateguPalette();
    ASSERT_TRUE(palette);
    QWidget* window = FindWindow("FormTategu");
    window->activateWindow();
    QApplication::setActiveWindow(main.get());

    // 17 尺 is out of range: 5.9 and 1788 mm, a beep and the focus back.
    palette->Text1[0]->setFocus();
    palette->Text1[0]->setText("17");
    const int beeps = boxes.beeps();
    palette->Text2[0]->setFocus();
    EXPECT_EQ(palette->Text1[0]->text(), "5.9");
    EXPECT_EQ(palette->Text2[0]->text(), "1788");
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(QApplication::focusWidget(), palette->Text1[0]);
    EXPECT_EQ(main->Prompt(), "寸法(1.0～16.5尺)を入れて下さい。");

    // 2500 mm raises the inner height; lowering the fitting height keeps it.
    palette->Text2[0]->setText("2500");
    palette->Text2_LostFocus(0);
    EXPECT_EQ(palette->Text1[0]->text(), "8.3");
    EXPECT_EQ(palette->Text2[1]->text(), "2500");
    EXPECT_EQ(palette->Text1[1]->text(), "8.3");
    palette->Text2[0]->setText("1000");
    palette->Text2_LostFocus(0);
    EXPECT_EQ(palette->Text2[1]->text(), "2500");
    EXPECT_EQ(TateguValues.mm[0], "1000");
    EXPECT_EQ(TateguValues.mm[1], "2500");
    // 尺 box: the inner height follows a larger value, the mm box is 303 mm to the 尺.
    palette->Text1[0]->setText("9");
    palette->Text1_LostFocus(0);
    EXPECT_EQ(palette->Text2[0]->text(), "2727");
    EXPECT_EQ(palette->Text1[1]->text(), "9.0");

    // 面格子 disables the handrail and the rain shutters, and gives them back.
    Press(palette->Check1[1]);
    for (int k = 2; k <= 6; ++k) EXPECT_FALSE(palette->Check1[k]->isEnabled()) << k;
    EXPECT_TRUE(palette->Check1[0]->isEnabled());
    Press(palette->Check1[1]);
    for (int k = 2; k <= 6; ++k) EXPECT_TRUE(palette->Check1[k]->isEnabled()) << k;
    // A rain shutter disables the grille and the other shutters, not the handrail.
    Press(palette->Check1[5]);
    EXPECT_EQ(TateguValues.checks[5], 1);
    for (int k : {1, 3, 4, 6}) EXPECT_FALSE(palette->Check1[k]->isEnabled()) << k;
    EXPECT_TRUE(palette->Check1[2]->isEnabled());

    // A choice made through a label switches its category option on, so the
    // palette and the next click agree: 外部建具 on, the 内部建具 label, 決定.
    Press(palette->Option1[0]);
    ASSERT_TRUE(palette->Option1[0]->isChecked());
    dialogs.onShow([](QDialog& d) {
        auto& chooser = static_cast<symbols::FormMuTa&>(d);
        chooser.Text1->setText(QStringLiteral("02引違い戸"));
        chooser.Command1->click();
    });
    palette->Label5_Click(0);
    EXPECT_EQ(palette->Label5[0]->text(), "02引違い戸");
    EXPECT_TRUE(palette->Option1[1]->isChecked());
    EXPECT_FALSE(palette->Option1[0]->isChecked());
    EXPECT_EQ(PickState.subCommand, 1);
    // 外部建具 is a change again, and takes the palette back to external fittings.
    Press(palette->Option1[0]);
    EXPECT_TRUE(palette->Option1[0]->isChecked());
    EXPECT_EQ(PickState.subCommand, 0);
    // Cancel with an earlier choice in the label switches its option on again.
    dialogs.onShow([](QDialog& d) { static_cast<symbols::FormMuTa&>(d).Command2->click(); });
    palette->Label5_Click(0);
    EXPECT_EQ(palette->Label5[0]->text(), "02引違い戸");
    EXPECT_TRUE(palette->Option1[1]->isChecked());
    EXPECT_EQ(PickState.subCommand, 1);
    Press(palette->Option1[0]);

    // Label5(1) during a zoom: the pick is restored first, then sub-command 2;
    // cancelled with an empty label, the option stays on 外部建具.
    PickStateSaved = PickRecord{};
    PickStateSaved.x[3] = 42;
    PickState.subCommand = 88;
    dialogs.onShow([](QDialog& d) { static_cast<symbols::FormMuTa&>(d).Command2->click(); });
    palette->Label5_Click(1);
    EXPECT_EQ(PickState.subCommand, 2);
    EXPECT_FLOAT_EQ(PickState.x[3], 42);
    EXPECT_TRUE(palette->Option1[0]->isChecked());
    EXPECT_EQ(dialogs.shownTitles().last(), "玄関戸勝手口選択");
    EXPECT_TRUE(palette->Label5[1]->text().isEmpty());

    // "設定リスト" opens the fitting list modally, as a window of its own.
    QString shownParentKind;
    dialogs.onShow([&](QDialog& d) {
        shownParentKind = d.parentWidget() && d.parentWidget()->inherits("QMdiSubWindow") ? "mdi" : "own";
        d.accept();
    });
    palette->Command1->click();
    EXPECT_EQ(dialogs.shownTitles().last(), "建具設定リスト");
    EXPECT_EQ(shownParentKind, "own");
    EXPECT_EQ(FindWindow(QStringLiteral("FormHirosu")), nullptr);
}

}  // namespace
}  // namespace design::testing
