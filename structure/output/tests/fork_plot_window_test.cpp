// The structural layout window opened from the main window on the sample
// project: after a drawing was saved or abandoned, closing the program while
// the window is open asks before it ends; and 設定変更 → 環境設定 → 設定 keeps
// the project's data folder, so the drawings stay in the chooser.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "platform/ui/code_combo.h"
#include "shared/env_settings.h"
#include "shared/ui/dir_list.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/output/fork_plot.h"
#include "structure/output/install.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/fork_prset.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>

using namespace structure;
using platform::MsgResult;

namespace {

class LayoutFromTheMainWindow : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        // The settings of a first run: line 1 empty, the plotter on A3.
        kz_sheet_test::WriteHpglA3Settings();
        StartOnSample(
            [] {
                InstallFoundationPlan();
                InstallEquipmentPlans();
                InstallOutput();
            },
            {"M1", "M2", "K2", "K3", "K4"});
    }
    void TearDown() override {
        kz_sheet_test::CloseLayoutWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SamplePlanTest::TearDown();
    }
    // Opens 構造図面出力 from the main window.
    ForkPlot* openLayout() {
        main->Pmenu11_Click();
        return PlotWindow();
    }
    // Ends the layout window with its own 作図終了.
    void endLayout() {
        ForkPlot* w = PlotWindow();
        ASSERT_NE(w, nullptr);
        boxes.answer(MsgResult::Yes);  // 作図を終了してよろしいですか？
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(PlotWindow(), nullptr);
        ASSERT_EQ(StructDrawState, 99);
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
    const auto drawing = [this](int kind, bool save) {
        main->StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        if (save) {
            boxes.answer(MsgResult::OK);  // 保存して作図を終了します。
            main->Fmenu12_Click();
        } else {
            boxes.answer(MsgResult::Yes);  // 作図内容を保存せず終了してよろしいですか？
            main->Fmenu13_Click();
        }
        ASSERT_EQ(StructDrawState, 99);
        ASSERT_EQ(ExitConfirmed, 1);
    };
    const Case cases[] = {
        {"基礎図 保存して作図終了", [&] { drawing(1, true); }},
        {"電気設備図 作図を中止する", [&] { drawing(5, false); }},
        {"基礎図 作図を中止する", [&] { drawing(1, false); }},
        {"電気設備図 保存して作図終了", [&] { drawing(5, true); }},
        {"構造図面出力 作図終了", [&] {
             ASSERT_NE(openLayout(), nullptr);
             endLayout();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.end());
        ForkPlot* w = openLayout();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(ExitConfirmed, 0);
        w->Combo2->setCurrentIndex(1);  // 土台伏図
        w->Combo2_Click();
        w->Picture3_MouseDown(1, 0, 200, 200);
        ASSERT_EQ(SheetLayoutTable(2, 6), 1);
        const int before = int(boxes.shown().size());
        boxes.answer(MsgResult::No);
        EXPECT_FALSE(main->close());
        ASSERT_EQ(int(boxes.shown().size()), before + 1);
        EXPECT_EQ(boxes.shown().last().text, QStringLiteral("終了してよろしいですか？"));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("ＴＡＬＶＥＮ 構造 の終了"));
        EXPECT_FALSE(main->Ended());
        EXPECT_EQ(PlotWindow(), w);
        EXPECT_EQ(SheetLayoutTable(2, 6), 1);  // the placement stays
        ASSERT_NO_FATAL_FAILURE(endLayout());
    }
    // Yes at the window's question ends the program without a second one.
    ASSERT_NO_FATAL_FAILURE(drawing(1, false));
    ASSERT_NE(openLayout(), nullptr);
    const int before = int(boxes.shown().size());
    boxes.answer(MsgResult::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(int(boxes.shown().size()), before + 1);
    EXPECT_TRUE(main->Ended());
    EXPECT_TRUE(errors.isEmpty());
}

// 設定変更 → 環境設定 on a project outside the stored data folder (a first
// run's settings, line 1 empty): the box shows the project's folder, and 設定,
// pressed for the paper, keeps it: the drawings are offered again. A folder
// the user picks is taken.
TEST_F(LayoutFromTheMainWindow, SettingsChangeKeepsTheProjectsDataFolder) {
    const QString data = tp.dataPath();
    ASSERT_EQ(DataFolder(), data);
    ForkPlot* w = openLayout();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Combo2->itemText(1), QStringLiteral("土台伏図"));
    const auto openSettings = [&]() -> ForkPRset* {
        boxes.answer(MsgResult::OK);  // 配置した内容は無効になります。
        w->Command3_Click();
        return main->findChild<ForkPRset*>();
    };
    QPointer<ForkPRset> dialog = openSettings();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Text1->text(), data);
    dialog->Combo1[4]->setListIndex(3);  // A4
    dialog->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DataFolder(), data);
    EXPECT_EQ(shared::ReadEnvSettings()[shared::env::DataFolder], data);
    EXPECT_EQ(w->Label1[3]->text(), QStringLiteral("用紙  A4"));
    EXPECT_EQ(w->Combo2->itemText(1), QStringLiteral("土台伏図"));
    EXPECT_EQ(w->Combo2->itemText(2), QStringLiteral("柱伏１Ｆ"));

    // Another folder picked in the folder list becomes the data folder.
    const QString other = tp.path() + "OTHER/";
    ASSERT_TRUE(QDir().mkpath(other));
    dialog = openSettings();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Text1->text(), data);
    dialog->Dir1->setPath(other);
    dialog->Dir1_MouseUp();
    dialog->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QDir(DataFolder()).canonicalPath(), QDir(other).canonicalPath());
    EXPECT_EQ(w->Combo2->itemText(1), QString());  // nothing saved there
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
