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
#include <QtWidgets/QScrollBar>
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
    void WriteHouse(testing_support::TempProgramFolder& tp, const char* listing = "test_house.txt") {
        pers_test::LoadTestHouse(listing);
        pers_test::SaveTestHouse(tp.dataPath(), QStringLiteral("PERS1"));
    }
    // Closes the editor's palette and the perspective window without a question.
    static void CloseEditor() {
        CloseConfirmed = 1;
        UnloadWindow(QStringLiteral("FormPsaku"));
        UnloadWindow(QStringLiteral("FormPSZ"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

using pers_test::Blacks;

// The full test house made as a user would, seen from two sides.
TEST_F(PersRun, FullHouseMadeAndTurned) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", tp.file("ZUDUROV.tlk")));
    WriteHouse(tp, "test_house_full.txt");
    platform::ScriptedMsgBoxes boxes;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    Install();
    main.SetProjectEntriesEnabled(true);
    main.Fmenu5_Click();
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(PszWindow(), nullptr);
    EXPECT_GT(pers::PersWork.edgeNext, 300);
    const int front = Blacks(PszWindow()->canvas().image());
    FormGnew* g = GnewPalette();
    g->Slider1[0]->setValue(225);
    g->Slider1_MouseUp(0);
    const int back = Blacks(PszWindow()->canvas().image());
    EXPECT_TRUE(errors.empty());
    EXPECT_GT(front, 1000);
    EXPECT_GT(back, 1000);
    main.close();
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

    // A redraw takes the cross-hair with it: the next move leaves no trace of it.
    FormPSZ* w = PszWindow();
    w->Picture1_MouseMove(0, 0, 0, 0);  // snapped to (8, 15)
    g->Slider1_MouseUp(0);
    w->Picture1_MouseMove(0, 0, 100, 100);
    EXPECT_EQ(w->canvas().Point(-300, 15), platform::QBColor(15));
    EXPECT_EQ(w->canvas().Point(8, -100), platform::QBColor(15));

    // "再表示": the first projection again, the step word kept.
    PickState.subCommand = 1;
    w->Command3_Click();
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_EQ(pers::PersWork.projNext - 1, firstEdges);
    EXPECT_TRUE(w->isEnabled());

    // 隠線消去: the tile-line question, then only the visible pieces stay live.
    boxes.answer(platform::MsgResult::Yes);
    g->Command1_Click(0);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("瓦線を表示しますか？"));
    EXPECT_EQ(boxes.shown().back().title, QStringLiteral("隠線消去"));
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(w->isEnabled());
    int visible = 0;
    for (int i = 1; i < pers::PersWork.projNext; ++i) visible += pers::PersWork.proj(7, i) != 0;
    EXPECT_GT(visible, 5);
    EXPECT_GT(Blacks(PszWindow()->canvas().image()), 100);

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
    EXPECT_LE(handed, visible);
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
    EXPECT_TRUE(main.StartPanelShown());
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
    EXPECT_TRUE(main.StartPanelShown());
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

    if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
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

namespace design {
namespace {

TEST(PersPicture, NamesByCodeAndKind) {
    struct Case {
        const char* code;
        int kind;
        const char* name;
    };
    const Case cases[] = {{"ABC", 4, "ABC___GP.bmp"},     {"ABCDEF", 5, "ABCDEFTP.bmp"},
                          {"ABCDEFG", 6, "ABCDEFNP.bmp"}, {"A1", 1008, "A1____RP.bmp"},
                          {"", 4, "______GP.bmp"}};
    for (const Case& c : cases) EXPECT_EQ(PersPictureName(QString::fromUtf8(c.code), c.kind), QString::fromUtf8(c.name));
}

TEST(PersSnap, PitchFromTheScaleEdge) {
    // "1/1": steps of 48 from the left edge -328 (up to the next step).
    EXPECT_EQ(FormPSZ::SnapPsz(0, -328, 48), 8);
    EXPECT_EQ(FormPSZ::SnapPsz(-328, -328, 48), -328);
    // The dividend x - L + 47 rounds half to even before the division.
    EXPECT_EQ(FormPSZ::SnapPsz(-327.6, -328, 48), -328);  // 47.4 -> 47
    EXPECT_EQ(FormPSZ::SnapPsz(-327.4, -328, 48), -280);  // 47.6 -> 48
    EXPECT_EQ(FormPSZ::SnapPsz(-327.5, -328, 48), -280);  // 47.5 -> 48
    EXPECT_EQ(FormPSZ::SnapPsz(100.25, -129, 24), 111);
    // "ﾌﾘｰ": exactly where the mouse is.
    EXPECT_EQ(FormPSZ::SnapPsz(123.456, -328, 0), 123.456);
}

TEST_F(PersRun, SetUpRefusalsKeepTheWindowsAndAbandonCloses) {
    testing_support::TempProgramFolder tp;
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no roof plan", [] { RoofPlanNext(1, 1, 1) = 1; }},
        {"a roof outline of three records", [] { RoofPlanNext(1, 1, 1) = 4; }},
        {"floor 1 empty, floor 2 with walls",
         [] {
             ProjectSettings(9) = 2;
             for (int e = 1; e <= 4; ++e)
                 for (int k = 1; k <= 9; ++k) PlanElementTable(k, 2, e) = PlanElementTable(k, 1, e);
             PlanElementNext(1, 2) = 5;
             PlanElementNext(1, 1) = 1;
         }},
    };
    for (const Case& c : cases) {
        pers_test::LoadTestHouse();
        c.spoil();
        {
            SCOPED_TRACE(c.what);
            ASSERT_NO_FATAL_FAILURE(pers_test::SaveTestHouse(tp.dataPath(), QStringLiteral("PERS1")));
        }
        platform::ScriptedMsgBoxes boxes;
        MDIHForm main;
        main.resize(1000, 760);
        main.show();
        Install();
        main.SetProjectEntriesEnabled(true);
        main.Fmenu5_Click();
        ASSERT_EQ(boxes.shown().size(), 1) << c.what;
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("必要な図面がまだ入っていません、終ります｡"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("外観パース新規作成"));
        EXPECT_EQ(DrawingKind, 0);
        EXPECT_EQ(EditMode, 7);
        EXPECT_FALSE(pers::PersWork.built);
        EXPECT_NE(PszWindow(), nullptr);
        EXPECT_NE(GnewPalette(), nullptr);
        EXPECT_EQ(main.Readout(1), QStringLiteral("1820"));
        // 作図を中止する: the abandon step closes both windows.
        boxes.answer(platform::MsgResult::Yes);
        main.Fmenu13_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(EditMode, 99);
        EXPECT_TRUE(main.StartPanelShown());
        EXPECT_EQ(PszWindow(), nullptr);
        EXPECT_EQ(GnewPalette(), nullptr);
        EXPECT_EQ(DrawingKind, 0);
        EXPECT_EQ(DrawingLineNext, 1);
        EXPECT_TRUE(errors.empty()) << c.what;
        QFile::remove(tp.dataPath() + "PERS1.M1");
        QFile::remove(tp.dataPath() + "PERS1.M2");
        ClearWindows();
    }
}

TEST_F(PersRun, EditorClicksZeroLengthEntryZoomAndFullList) {
    ResetStartState();
    platform::ScriptedMsgBoxes boxes;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    Install();
    ShapeLineList(LineListCapacity);
    const int16_t lines[3][5] = {{1000, 1000, 1000, 1000, 1}, {0, 2000, 4000, 2000, 1}, {500, 500, 900, 30000, 1}};
    for (const auto& l : lines) {
        for (int k = 0; k < 5; ++k) DrawingLineList(k + 1, DrawingLineNext) = l[k];
        ++DrawingLineNext;
    }
    DrawingKind = 4;
    EditMode = 10;
    PersEdit();
    ASSERT_NE(PsakuPalette(), nullptr);
    main.SetSnapPitchBox(6);
    // Point delete on the zero-length entry: deleted, no error box.
    PsakuPalette()->SelectOption(1);
    EXPECT_EQ(main.Prompt(), QStringLiteral("◎削除する線を指示して下さい｡"));
    Click(100.5, 100.5);
    EXPECT_EQ(DrawingLineList(5, 1), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(errors.empty());
    // A line drawn right to left is stored left to right.
    PsakuPalette()->SelectOption(0);
    Click(300, 100);
    Click(200, 150);
    EXPECT_EQ(DrawingLineList(1, 4), 2000);
    EXPECT_EQ(DrawingLineList(2, 4), 1500);
    EXPECT_EQ(DrawingLineList(3, 4), 3000);
    // A second click on the first point only beeps.
    const int beeps = boxes.beeps();
    Click(50, 50);
    Click(50, 50);
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(PickState.pickStep, 1);
    Click(50, 50, 2);  // the right button abandons the pick
    EXPECT_EQ(PickState.pickStep, 0);
    // The zoom box, then "全  体".
    FormPSZ* f = PszWindow();
    f->Command1_Click();
    EXPECT_EQ(PszZoomScale, 0.0f);
    f->Command2_Click();
    EXPECT_EQ(PickState.subCommand, 88);
    Click(100, 100);
    Click(300, 250);
    EXPECT_GT(PszZoomScale, 0.0f);
    EXPECT_EQ(PickState.subCommand, 0);  // the line tool again
    EXPECT_GT(f->canvas().ScaleLeft(), -328);
    // The scroll bars move the zoomed canvas.
    const QPoint at = f->Picture1->pos();
    f->HScroll1->setValue(80);
    f->VScroll1->setValue(10);
    EXPECT_LT(f->Picture1->pos().x(), at.x());
    EXPECT_GT(f->Picture1->pos().y(), at.y());
    f->Command1_Click();
    EXPECT_EQ(PszZoomScale, 0.0f);
    EXPECT_EQ(f->canvas().ScaleLeft(), -328);
    // A full list: the click adds nothing and says so on the prompt line.
    DrawingLineNext = 5000;
    Click(10, 10);
    Click(20, 20);
    EXPECT_EQ(DrawingLineNext, 5000);
    EXPECT_EQ(main.Prompt(), pers::ListFullText());
    CloseEditor();
}

}  // namespace
}  // namespace design

#include "design/symbols/form_muta.h"
#include "platform/modal.h"

#include <QtWidgets/QLineEdit>

namespace design {
namespace {

TEST_F(PersRun, ChooserAnswersIntoTheEditorPalette) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZEDARER.tlk", tp.file("ZEDARER.tlk")));
    ResetStartState();
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    Install();
    ShapeLineList(LineListCapacity);
    DrawingKind = 4;
    PersEdit();
    FormPsaku* p = PsakuPalette();
    ASSERT_NE(p, nullptr);
    // Cancelled: nothing chosen, the tool stays.
    dialogs.onShow([](QDialog& d) { d.reject(); });
    p->SelectOption(4);
    EXPECT_EQ(PickState.subCommand, pers::ToolLine);
    // Chosen: the label takes the entry and the placing tool starts with the
    // symbol's footprint.
    dialogs.onShow([](QDialog& d) {
        auto& chooser = static_cast<symbols::FormMuTa&>(d);
        chooser.Text1->setText(QStringLiteral("05人物"));
        chooser.Command1_Click();
    });
    p->SelectOption(4);
    EXPECT_EQ(p->Label1->text(), QStringLiteral("05人物"));
    EXPECT_EQ(PickState.subCommand, pers::ToolSymbol);
    EXPECT_EQ(PickState.pickStyle, 5);
    EXPECT_EQ(PickState.x[2], 10.0f);
    EXPECT_EQ(PickState.y[1], 35.0f);
    EXPECT_EQ(main.Prompt(), QStringLiteral("◎選択した記号を入れる位置を指示して下さい｡"));
    // Placed, answered No: nothing; Yes: the nine lines of the person.
    main.SetSnapPitchBox(6);
    boxes.answer(platform::MsgResult::No);
    Click(100, 300);
    EXPECT_EQ(DrawingLineNext, 1);
    boxes.answer(platform::MsgResult::Yes);
    Click(100, 300);
    EXPECT_EQ(DrawingLineNext, 10);
    EXPECT_TRUE(errors.empty());
    CloseEditor();
}

}  // namespace
}  // namespace design

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

namespace design {
namespace {

TEST(PersPalettes, SizeItemsFitTheirList) {
    ResetStartState();
    ClearWindows();
    FormPsaku p;
    QComboBox* c = p.Combo1;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    for (int i = 0; i < c->count(); ++i)
        EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), field.width()) << c->itemText(i).toStdString();
    FormGnew g;
    for (QGroupBox* f : g.Frame1)
        for (QLabel* l : f->findChildren<QLabel*>()) EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
    CloseConfirmed = 1;
}

}  // namespace
}  // namespace design

#include "shared/env_settings.h"

#include <QtCore/QDir>

namespace design {
namespace {

TEST_F(PersRun, PictureInABmpFolderWithABlankAndAnExistingOneKept) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    const QString folder = tp.path() + "BMP dir/";
    ASSERT_TRUE(QDir().mkpath(folder));
    shared::EnvSettings env;
    env[shared::env::DataFolder] = tp.dataPath();
    env[shared::env::BmpFolder] = folder;
    shared::WriteEnvSettings(env);
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("ABC");
    platform::ScriptedMsgBoxes boxes;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    Install();
    ShapeLineList(LineListCapacity);
    const int16_t l[5] = {0, 0, 3000, 3000, 1};
    for (int k = 0; k < 5; ++k) DrawingLineList(k + 1, 1) = l[k];
    DrawingLineNext = 2;
    DrawingKind = 5;
    PersEdit();
    FormPsaku* p = PsakuPalette();
    ASSERT_NE(p, nullptr);
    p->Combo1->setCurrentIndex(0);
    boxes.answer(platform::MsgResult::Yes);
    p->Command1_Click();
    const QString path = folder + "ABC___TP.bmp";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ＢＭＰファイル作成"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(path));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(600, 424));
    // Pressed again: the existing picture is kept when the user says No.
    const QByteArray before = testing_support::ReadAll(path);
    DrawingLineList(5, 1) = 0;
    boxes.answer(platform::MsgResult::Yes);
    boxes.answer(platform::MsgResult::No);
    p->Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].title, QStringLiteral("作成確認"));
    EXPECT_EQ(testing_support::ReadAll(path), before);
    EXPECT_TRUE(errors.empty());
    CloseEditor();
}

}  // namespace
}  // namespace design

#include "design/perspective/pers_insen.h"
#include "design/perspective/pers_proj.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QTextStream>

namespace design {
namespace {

// Copies the new-user house (a project entered by clicks, with its exterior
// perspective generated and edited once) into the data folder, writable.
void CopyNewUserHouse(testing_support::TempProgramFolder& tp) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    ResetStartState();
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("HOUSE1");
}

// Runs an outside checker script on `file`; its standard output, or a failure.
::testing::AssertionResult RunChecker(const char* script, const QString& file, QByteArray* out = nullptr) {
    if (!QFile::exists("/usr/bin/python3"))
        return ::testing::AssertionFailure() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start("/usr/bin/python3", {testing_support::SourceFile(script), file});
    if (!proc.waitForFinished(60000)) return ::testing::AssertionFailure() << script << " did not finish";
    const QByteArray got = proc.readAllStandardOutput();
    if (out) *out = got;
    if (proc.exitCode() != 0)
        return ::testing::AssertionFailure() << got.constData() << proc.readAllStandardError().constData();
    return ::testing::AssertionSuccess();
}

// The first projection and the hand-over of the house loaded in the tables,
// at each view, against the projection worked by hand by an outside script
// (eye on the circle, turn, picture plane, vertical offset, back sides, tile
// check, the hand-over's length test, shift and orientation).
void CheckFirstProjections(testing_support::TempProgramFolder& tp, std::initializer_list<pers::ViewSliders> views) {
    ModuleSize = ProjectSettings(10);
    pers::WorkModel m;
    pers::GaiModel(m);
    ASSERT_TRUE(m.built);
    pers::GaiProjectionTables(m);
    pers::GaiFaceSet(m, m.roofFaceNext);
    pers::GaiWallPrep(m, ProjectSettings, ModuleSize);
    for (const pers::ViewSliders& sl : views) {
        pers::GaiProj(m, sl, nullptr);
        pers::GaiToEdit(m);
        QFile f(tp.file("projection.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream t(&f);
        t << "V " << sl.angle << ' ' << sl.zoom << ' ' << sl.height << ' ' << sl.distance << ' ' << m.centreX << ' '
          << m.centreY << ' ' << m.extent << '\n';
        for (int i = 1; i < m.edgeNext; ++i) {
            t << 'E';
            for (int k = 1; k <= 7; ++k) t << ' ' << m.edges(k, i);
            t << '\n';
        }
        for (int i = 1; i < m.projNext; ++i) {
            t << 'P';
            for (int k = 1; k <= 7; ++k) t << ' ' << m.proj(k, i);
            t << '\n';
        }
        for (int i = 1; i < DrawingLineNext; ++i) {
            t << 'L';
            for (int k = 1; k <= 5; ++k) t << ' ' << DrawingLineList(k, i);
            t << '\n';
        }
        t.flush();
        f.close();
        QByteArray counts;
        EXPECT_TRUE(RunChecker("design/perspective/tests/check_projection.py", f.fileName(), &counts))
            << sl.angle << '/' << sl.zoom << '/' << sl.height << '/' << sl.distance;
        EXPECT_GT(counts.split(' ').value(0).trimmed().toInt(), 20) << sl.angle;
    }
}

const std::initializer_list<pers::ViewSliders> kViews = {
    {45, 50, 50, 50}, {200, 20, 80, 10}, {300, 90, 5, 100}, {90, 1, 1, 1}, {270, 100, 100, 100}};

// The new-user house: centre and extent from its walls (x -1120 .. 2720,
// y 1350 .. 4230), the view at 45/50/50/50 and one corner worked by hand,
// then every edge at five views by the outside script.
TEST_F(PersRun, NewUserHouseProjectedAndHandedOverAsWorkedByHand) {
    testing_support::TempProgramFolder tp;
    CopyNewUserHouse(tp);
    DrawingKind = 0;
    ZumenLoad();
    ModuleSize = ProjectSettings(10);
    pers::WorkModel m;
    pers::GaiModel(m);
    ASSERT_TRUE(m.built);
    EXPECT_EQ(m.centreX, 800);
    EXPECT_EQ(m.centreY, 2790);
    EXPECT_EQ(m.extent, 3840);
    // R = 20000 at (45 + 90) degrees: the eye at (-13342.1, 16932.2); turned,
    // it stands at (800, 2790 - 20000); P = -17210 + (-20000 x 60 x 12.83 x
    // 480 / 3840 / 100) = -36455; t0 = -19245 / 20000 = -0.96225 and the
    // offset 1000 - (-4000 x t0 + 5000) = -7849.
    const pers::PersView v = pers::GaiView({45, 50, 50, 50}, m.centreX, m.centreY, m.extent);
    EXPECT_NEAR(v.ex, -13342.107, 0.01);
    EXPECT_NEAR(v.ey, 16932.164, 0.01);
    EXPECT_NEAR(v.exr, 800, 0.1);
    EXPECT_NEAR(v.eyr, -17210, 0.01);
    EXPECT_NEAR(v.P, -36455, 0.01);
    EXPECT_EQ(v.offset, -7849);
    // The south-west corner on the ground, (-1120, 4230, 6150): turned to
    // (1139, 414), t = -19245 / 17624 = -1.09198: x 430, depth 4649, z
    // 5000 - 5000 x t - 7849 = 2611, drawn by the editor at y 6611.
    const auto p = pers::ProjectPoint(v, -1120, 4230, 6150);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (pers::ProjectedPoint{430, 4649, 2611}));
    CheckFirstProjections(tp, kViews);
    EXPECT_TRUE(errors.empty());
}

// Generated houses entered as a user enters them (walls drawn through their
// openings, one-step roofs dragged over the walls), at five views.
TEST_F(PersRun, HandEnteredHousesProjectedAndHandedOverAsWorkedByHand) {
    for (const auto& [house, code] : {std::pair{"hand_gable_bay.txt", "HGBAY1"}, std::pair{"full_house.txt", "FULL01"}}) {
        SCOPED_TRACE(house);
        testing_support::TempProgramFolder tp;
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + house),
                                 tp.dataPath());
        ResetStartState();
        FolderList(1) = tp.dataPath();
        ProjectCode = QString::fromUtf8(code);
        DrawingKind = 0;
        ZumenLoad();
        CheckFirstProjections(tp, kViews);
    }
    EXPECT_TRUE(errors.empty());
}

// The new-user house's stored exterior perspective opened for editing (the
// loader's question answered No), saved unchanged: the same file byte for
// byte. Then its one hand-drawn line (4880, 5670)-(8240, 5670) deleted by a
// point click on it, and the drawing moved by (10, -20) canvas units: the
// saved file, read by an independent decoder, holds the other 197 lines moved
// by (100, -200) tenths and the extent of those lines in its header.
TEST_F(PersRun, NewUserHouseStoredPerspectiveEditedAndSaved) {
    testing_support::TempProgramFolder tp;
    CopyNewUserHouse(tp);
    const QString stored = tp.dataPath() + "HOUSE1.M5";
    const QByteArray original = testing_support::ReadAll(stored);
    QByteArray before;
    ASSERT_TRUE(RunChecker("design/perspective/tests/decode_lines.py", stored, &before));
    platform::ScriptedMsgBoxes boxes;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    Install();
    main.SetProjectEntriesEnabled(true);
    boxes.answer(platform::MsgResult::No);
    main.Fmenu5_Click();
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(EditMode, 10);
    EXPECT_EQ(DrawingKind, 4);
    EXPECT_EQ(DrawingLineNext, 199);
    boxes.answer(platform::MsgResult::Yes);
    main.Fmenu12_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testing_support::ReadAll(stored), original);

    boxes.answer(platform::MsgResult::No);
    main.Fmenu5_Click();
    ASSERT_EQ(EditMode, 10);
    FormPsaku* p = PsakuPalette();
    ASSERT_NE(p, nullptr);
    main.SetSnapPitchBox(6);  // ﾌﾘｰ
    p->SelectOption(1);
    Click(650, 567);
    EXPECT_EQ(DrawingLineList(5, 198), 0);
    p->SelectOption(5);
    Click(300, 400);
    Click(310, 380);
    boxes.answer(platform::MsgResult::Yes);
    main.Fmenu12_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(errors.empty());

    QByteArray after;
    ASSERT_TRUE(RunChecker("design/perspective/tests/decode_lines.py", stored, &after));
    QList<QByteArray> want;
    int minX = 30000, maxX = -30000, minY = 30000, maxY = -30000;
    for (const QByteArray& line : before.split('\n').mid(1)) {
        const QList<QByteArray> v = line.split(' ');
        if (v.size() != 5 || v[0] == "4880") continue;
        const int x1 = v[0].toInt() + 100, y1 = v[1].toInt() - 200, x2 = v[2].toInt() + 100, y2 = v[3].toInt() - 200;
        minX = std::min({minX, x1, x2}), maxX = std::max({maxX, x1, x2});
        minY = std::min({minY, y1, y2}), maxY = std::max({maxY, y1, y2});
        want.append(QByteArray::number(x1) + ' ' + QByteArray::number(y1) + ' ' + QByteArray::number(x2) + ' ' +
                    QByteArray::number(y2) + " 1");
    }
    ASSERT_EQ(want.size(), 197);
    // Hand values: the lines reach from x -1858 to 3048 and y 2511 to 6611.
    EXPECT_EQ(minX, -1758);
    EXPECT_EQ(maxX, 3148);
    EXPECT_EQ(minY, 2311);
    EXPECT_EQ(maxY, 6411);
    const QList<QByteArray> got = after.split('\n');
    EXPECT_EQ(got.value(0), QByteArray("blocks 8 extent -1758 3148 2311 6411"));
    QList<QByteArray> gotLines = got.mid(1);
    gotLines.removeAll(QByteArray());
    EXPECT_EQ(gotLines, want);
}


// The face cut on the new-user house's stored perspective, the box (100, 350)
// to (250, 500) picked from its lower right corner: the saved drawing against
// the cut worked by hand on the stored lines by an outside script.
TEST_F(PersRun, NewUserHouseStoredPerspectiveFaceCut) {
    testing_support::TempProgramFolder tp;
    CopyNewUserHouse(tp);
    const QString stored = tp.dataPath() + "HOUSE1.M5";
    ASSERT_TRUE(QFile::copy(stored, tp.file("before.M5")));
    QByteArray before;
    ASSERT_TRUE(RunChecker("design/perspective/tests/decode_lines.py", stored, &before));
    {
        QFile f(tp.file("before.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    platform::ScriptedMsgBoxes boxes;
    MDIHForm main;
    main.resize(1000, 760);
    main.show();
    Install();
    main.SetProjectEntriesEnabled(true);
    boxes.answer(platform::MsgResult::No);
    main.Fmenu5_Click();
    ASSERT_EQ(EditMode, 10);
    FormPsaku* p = PsakuPalette();
    ASSERT_NE(p, nullptr);
    main.SetSnapPitchBox(6);  // ﾌﾘｰ
    p->SelectOption(3);
    Click(250, 500);
    Click(100, 350);
    boxes.answer(platform::MsgResult::Yes);
    main.Fmenu12_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(errors.empty());
    QByteArray after;
    ASSERT_TRUE(RunChecker("design/perspective/tests/decode_lines.py", stored, &after));
    EXPECT_NE(after, before);
    {
        QFile f(tp.file("after.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(after);
    }
    if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start("/usr/bin/python3", {testing_support::SourceFile("design/perspective/tests/check_face_cut.py"),
                                    tp.file("before.txt"), tp.file("after.txt"), "1000", "3500", "2500", "5000"});
    ASSERT_TRUE(proc.waitForFinished(60000));
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardOutput().constData()
                                  << proc.readAllStandardError().constData();
}

}  // namespace
}  // namespace design
