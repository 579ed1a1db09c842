// The layout window of 標準図面出力 opened from the main window on the house a
// new user entered: after a drawing was saved or abandoned, closing the
// program while the window is open asks before it ends; and 設定変更 →
// 環境設定 → 設定 keeps the project's data folder, so the drawings stay in
// the chooser.
#include "base/testing/test_support.h"
#include "design/output/form_plot.h"
#include "design/output/output_state.h"
#include "design/project_ui/form_prset.h"
#include "design/shell/mdihform.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/ui/code_combo.h"
#include "shared/env_settings.h"
#include "shared/ui/dir_list.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace design {
namespace {

using platform::MsgResult;

class LayoutFromTheMainWindow : public testing::ShellTest {
protected:
    void SetUp() override {
        // The settings of a first run: line 1 empty, the plotter on A3.
        WriteEnv(Env(QString(), "0"));
        ASSERT_TRUE(QDir().mkpath(data()));
        ASSERT_TRUE(testing_support::CopyNewUserHouse(data()));
        InstallSubsystems();
        Start();
        ASSERT_TRUE(main);
        // The project chosen in a folder of its own, not the program
        // folder's "DATA3/" that the settings propose.
        FolderList(1) = data();
        ProjectCode = QStringLiteral("HOUSE1");
        main->SetProjectEntriesEnabled(true);
    }
    void TearDown() override {
        if (FormPlot* w = PlotWindow()) {
            w->closeConfirmed = true;
            UnloadWindow(QStringLiteral("FormPlot"));
        }
        CloseConfirmed = 1;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
        CloseConfirmed = 0;
        EditMode = 99;
    }
    QString data() const { return folder.path() + "PROJECTS/"; }
    // Opens 標準図面出力 from the main window.
    FormPlot* openLayout() {
        main->Pmenu11_Click();
        return PlotWindow();
    }
    // Ends the layout window with its own 作図終了.
    void endLayout() {
        FormPlot* w = PlotWindow();
        ASSERT_NE(w, nullptr);
        boxes.answer(MsgResult::Yes);  // 作図を終了してよろしいですか？
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(PlotWindow(), nullptr);
        ASSERT_EQ(EditMode, 99);
    }
    // The chooser's texts.
    static QStringList chooser(FormPlot* w) {
        QStringList l;
        for (int i = 0; i < w->Combo2->count(); ++i) l << w->Combo2->itemText(i);
        return l;
    }
};

// Every way a drawing or the layout ends before the layout window opens
// again: closing the program then asks "終了してよろしいですか？" once; No
// keeps the window with its placement, Yes ends the program.
TEST_F(LayoutFromTheMainWindow, ClosingTheProgramAsksAfterEveryEndBefore) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const auto plan = [this](bool save) {
        main->Fmenu21_Click();  // 平面図作成
        ASSERT_EQ(EditMode, 0);
        boxes.answer(MsgResult::Yes);  // このまま保存する / 保存せず終了してよろしいですか？
        if (save) main->Fmenu12_Click();
        else main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
        ASSERT_EQ(CloseConfirmed, 1);
    };
    const Case cases[] = {
        {"平面図 保存して作図終了", [&] { plan(true); }},
        {"平面図 作図を中止する", [&] { plan(false); }},
        {"標準図面出力 作図終了", [&] {
             ASSERT_NE(openLayout(), nullptr);
             endLayout();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.end());
        FormPlot* w = openLayout();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(CloseConfirmed, 0);
        ASSERT_FALSE(w->Combo2->itemText(0).isEmpty());  // the plan of floor 1
        w->Combo2->setCurrentIndex(0);
        w->Combo2_Click();
        ASSERT_EQ(LayoutStep, 1);
        w->Picture3_MouseMove(0, 0, 200, 250);
        w->Picture3_MouseDown(1, 0, 200, 250);
        ASSERT_EQ(SheetLayoutTable(1, 6), 1);
        const int before = int(boxes.shown().size());
        boxes.answer(MsgResult::No);
        EXPECT_FALSE(main->close());
        ASSERT_EQ(int(boxes.shown().size()), before + 1);
        EXPECT_EQ(boxes.shown().last().text, QStringLiteral("終了してよろしいですか？"));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("ＴＡＬＶＥＮ の終了"));
        EXPECT_EQ(PlotWindow(), w);
        EXPECT_EQ(EditMode, 90);
        EXPECT_EQ(SheetLayoutTable(1, 6), 1);  // the placement stays
        ASSERT_NO_FATAL_FAILURE(endLayout());
    }
    // Yes at the window's question ends the program without a second one.
    ASSERT_NO_FATAL_FAILURE(plan(false));
    ASSERT_NE(openLayout(), nullptr);
    const int before = int(boxes.shown().size());
    boxes.answer(MsgResult::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(int(boxes.shown().size()), before + 1);
    EXPECT_EQ(EditMode, 99);
}

// 設定変更 → 環境設定 on a project outside the stored data folder (a first
// run's settings, line 1 empty): the box shows the project's folder, and 設定,
// pressed for the paper, keeps it: the drawings are offered again. A folder
// the user picks is taken.
TEST_F(LayoutFromTheMainWindow, SettingsChangeKeepsTheProjectsDataFolder) {
    FormPlot* w = openLayout();
    ASSERT_NE(w, nullptr);
    const QStringList drawings = chooser(w);
    ASSERT_FALSE(drawings.value(0).isEmpty());
    const auto openSettings = [&]() -> FormPRset* {
        boxes.answer(MsgResult::OK);  // 配置した内容は無効になります。
        w->Command3_Click();
        return FormPRset::Current();
    };
    QPointer<FormPRset> dialog = openSettings();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Text1->text(), data());
    dialog->Combo1[4]->setListIndex(3);  // A4
    dialog->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FolderList(1), data());
    EXPECT_EQ(shared::ReadEnvSettings()[shared::env::DataFolder], data());
    EXPECT_EQ(w->Label1[3]->text(), QStringLiteral("用紙  A4"));
    EXPECT_EQ(chooser(w), drawings);

    // Another folder picked in the folder list becomes the data folder.
    const QString other = folder.path() + "OTHER/";
    ASSERT_TRUE(QDir().mkpath(other));
    dialog = openSettings();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Text1->text(), data());
    dialog->Dir1->setPath(other);
    dialog->Dir1_MouseUp();
    dialog->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QDir(FolderList(1)).canonicalPath(), QDir(other).canonicalPath());
    EXPECT_TRUE(w->Combo2->itemText(0).isEmpty());  // nothing saved there
}

}  // namespace
}  // namespace design
