// The exterior perspective as a user makes it: the menu entry, the first
// projection, a slider, the hand-over, the editor's tools, the picture, the
// save and the reopening of the stored drawing.
#include "design/perspective/form_psz.h"
#include "design/perspective/install.h"
#include "design/perspective/pers_edit.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_palettes.h"
#include "design/perspective/pers_run.h"
#include "design/perspective/tests/test_house.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

namespace design {
namespace {

class PersRun : public ::testing::Test {
protected:
    void SetUp() override {
        ClearWindows();
        Hooks() = ShellHooks{};
        ClearInputProcs();
        base::SetReporter([this](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override {
        ClearInputProcs();
        ClearWindows();
        Hooks() = ShellHooks{};
        base::SetReporter({});
        pers::PersWork.Clear();
    }
    // The test house written by the project writers into the data folder.
    void WriteHouse(testing_support::TempProgramFolder& tp) {
        pers_test::LoadTestHouse();
        FolderList(1) = tp.dataPath();
        ProjectCode = QStringLiteral("PERS1");
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        ResetStartState();
        EmptyPlanTables();
        FolderList(1) = tp.dataPath();
        ProjectCode = QStringLiteral("PERS1");
    }
    void Install() {
        Hooks().ZumenSave = [] { return ZumenSave(); };
        Hooks().ZumenLoad = [] { ZumenLoad(); };
        RegisterPerspective();
    }
    // A click on the perspective canvas at (x, y) canvas units.
    static void Click(double x, double y, int button = 1) {
        FormPSZ* f = PszWindow();
        f->Picture1_MouseMove(0, 0, x, y);
        f->Picture1_MouseDown(button, 0, x, y);
    }
    std::vector<int> errors;
};

int Blacks(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

TEST_F(PersRun, TestHouseMadeTurnedHandedOverEditedSavedAndReopened) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZEDARER.tlk", tp.file("ZEDARER.tlk")));
    WriteHouse(tp);
    platform::ScriptedMsgBoxes boxes;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    Install();
    main.SetProjectEntriesEnabled(true);

    // 外観パース作成: the first projection at 45/50/50/50.
    main.Fmenu5_Click();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(EditMode, 7);
    ASSERT_NE(PszWindow(), nullptr);
    ASSERT_NE(GnewPalette(), nullptr);
    EXPECT_TRUE(pers::PersWork.built);
    EXPECT_EQ(DrawingKind, 1);
    const int firstEdges = pers::PersWork.projNext - 1;
    EXPECT_GT(firstEdges, 5);
    EXPECT_GT(Blacks(PszWindow()->canvas().image()), 100);
    // The design stays loaded.
    EXPECT_EQ(PlanElementNext(1, 1), 5);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 15);

    // A slider released: the view from another side.
    FormGnew* g = GnewPalette();
    const QImage before = PszWindow()->canvas().image();
    g->Slider1[0]->setValue(200);
    g->Slider1_MouseUp(0);
    EXPECT_NE(PszWindow()->canvas().image(), before);
    g->Slider1[0]->setValue(45);
    g->Slider1_MouseUp(0);
    EXPECT_EQ(pers::PersWork.projNext - 1, firstEdges);

    // 隠線消去 is not there yet.
    g->Command1_Click(0);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("この機能はまだ使用できません。"));

    // 修正作業へ: answered No, nothing changes; Yes hands over.
    boxes.answer(platform::MsgResult::No);
    g->Command1_Click(1);
    EXPECT_EQ(EditMode, 7);
    boxes.answer(platform::MsgResult::Yes);
    g->Command1_Click(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(EditMode, 10);
    EXPECT_EQ(DrawingKind, 4);
    EXPECT_EQ(GnewPalette(), nullptr);
    ASSERT_NE(PsakuPalette(), nullptr);
    ASSERT_NE(PszWindow(), nullptr);
    const int handed = DrawingLineNext - 1;
    EXPECT_GT(handed, 5);
    EXPECT_LE(handed, firstEdges);
    EXPECT_GT(Blacks(PszWindow()->canvas().image()), 100);

    // 面切り取り over the middle of the drawing.
    FormPsaku* p = PsakuPalette();
    main.SetSnapPitchBox(6);  // ﾌﾘｰ
    p->SelectOption(3);
    EXPECT_EQ(PickState.pickStyle, 2);
    Click(280, 380);
    Click(360, 460);
    EXPECT_TRUE(errors.empty());
    int cut = 0;
    for (int i = 1; i < DrawingLineNext; ++i) cut += DrawingLineList(5, i) == 0;
    EXPECT_GT(cut + (DrawingLineNext - 1 - handed), 0);

    // 登録記号入力: the tree at (100, 500).
    p->Label1->setText(QStringLiteral("04立木"));
    p->SelectOption(4);
    EXPECT_EQ(PickState.subCommand, pers::ToolSymbol);
    EXPECT_EQ(PickState.x[2], 40.0f);
    EXPECT_EQ(PickState.y[1], 70.0f);
    const int beforeTree = DrawingLineNext;
    boxes.answer(platform::MsgResult::Yes);
    Click(100, 500);
    EXPECT_EQ(DrawingLineNext, beforeTree + 11);
    EXPECT_EQ(DrawingLineList(1, beforeTree), 1200);  // frame corner + (200, 0)
    EXPECT_EQ(DrawingLineList(2, beforeTree), 4300);  // (500 - 70) x 10

    // ペイント: the picture in the data folder at 1000 x 707.
    boxes.answer(platform::MsgResult::Yes);
    p->Command1_Click();
    const QImage picture(tp.dataPath() + "PERS1_GP.bmp");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1000, 707));
    EXPECT_GT(Blacks(picture), 100);

    // 保存して作図終了.
    const int saved = DrawingLineNext;
    boxes.answer(platform::MsgResult::Yes);
    main.Fmenu12_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(EditMode, 99);
    ASSERT_TRUE(QFile::exists(tp.dataPath() + "PERS1.M5"));
    EXPECT_EQ(PszWindow(), nullptr);

    // Reopened: "新規作成しますか？" answered No opens the editor on it.
    boxes.answer(platform::MsgResult::No);
    main.Fmenu5_Click();
    EXPECT_EQ(EditMode, 10);
    EXPECT_EQ(DrawingKind, 4);
    int live = 0;
    for (int i = 1; i < DrawingLineNext; ++i) live += DrawingLineList(5, i) != 0;
    int liveSaved = 0;
    (void)saved;
    EXPECT_GT(live, 10);
    (void)liveSaved;
    EXPECT_NE(PsakuPalette(), nullptr);
    boxes.answer(platform::MsgResult::Yes);
    main.Fmenu13_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// The test house at 45/50/50/50 handed over and saved as ".M5", read back by
// an independent decoder and compared with the reviewed listing.
TEST_F(PersRun, TestHouseHandedOverAndSavedMatchesReviewedListing) {
    testing_support::TempProgramFolder tp;
    WriteHouse(tp);
    DrawingKind = 0;
    ZumenLoad();
    pers::WorkModel m;
    pers::GaiModel(m);
    ASSERT_TRUE(m.built);
    pers::GaiProj(m, pers::ViewSliders{45, 50, 50, 50}, nullptr);
    pers::GaiToEdit(m);
    DrawingKind = 408;
    ASSERT_TRUE(ZumenSave());
    EXPECT_TRUE(errors.empty());

    if (!QFile::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
    QProcess proc;
    proc.start("/usr/bin/python3", {testing_support::SourceFile("design/perspective/tests/decode_lines.py"),
                                    tp.dataPath() + "PERS1.M5"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    const QByteArray got = proc.readAllStandardOutput();
    QFile golden(testing_support::SourceFile("design/perspective/tests/fixtures/test_house_45.M5.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected;
    for (const QByteArray& line : golden.readAll().split('\n'))
        if (!line.startsWith('#') && !line.isEmpty()) expected += line + '\n';
    EXPECT_EQ(got.toStdString(), expected.toStdString());
}

}  // namespace
}  // namespace design
