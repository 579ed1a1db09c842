#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "base/bytes.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/settings/form3ddef.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/fork_prset.h"
#include "cg3d/shell/form_file.h"
#include "cg3d/shell/mdihform.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3d.h"
#include "cg3d/view/form3dmenu.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/ui/controls.h"
#include "shared/errdsp.h"
#include "shared/project/project_index.h"
#include "shared/ui/dir_list.h"

using namespace cg3d;
using platform::MsgResult;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// A one-floor plan with one room and one wall; two floors when asked.
void WriteHouse(const QString& dataFolder, const QString& code, int floors = 1, bool roomsOnFloor2 = true) {
    QByteArray b(256 * 8, 0);
    const auto w = [&](int rec, int idx, int16_t v) { base::PutI16(b, (rec - 1) * 256 + 2 * idx, v); };
    // Blocks: plan elements floor 1 at record 2; floor 2 (if any) record 3; rooms follow.
    int rec = 2;
    w(1, 0, int16_t(rec));  // table 1 floor 1
    w(rec, 0, 0);
    w(rec, 1, 0);
    w(rec, 2, 960);
    w(rec, 3, 0);
    w(rec, 4, 1);
    ++rec;
    if (floors == 2) w(1, 1, 0), ++rec;
    // Table 2 blocks empty.
    rec += floors;
    // Rooms.
    w(1, 18, int16_t(rec));
    w(rec, 0, 0);
    w(rec, 1, 0);
    w(rec, 2, 960);
    w(rec, 3, 960);
    w(rec, 4, 5);
    if (floors == 2) {
        ++rec;
        w(1, 19, int16_t(rec));
        if (roomsOnFloor2) {
            w(rec, 0, 0);
            w(rec, 1, 0);
            w(rec, 2, 480);
            w(rec, 3, 480);
            w(rec, 4, 5);
        }
    }
    w(1, 45, 1820);
    w(1, 54, 500);
    w(1, 55, 3000);
    w(1, 56, 6000);
    w(1, 63, int16_t(floors));
    b.truncate(rec * 256);
    QDir().mkpath(dataFolder);
    WriteAll(dataFolder + code + QStringLiteral(".M1"), b);
}

struct ShellFixture : ::testing::Test {
    TempProgramFolder pf;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<MDIHForm> main;
    void SetUp() override { base::SetReporter(shared::ErrDsp3DReporter()); }
    void TearDown() override {
        ExitConfirmed = 1;
        main.reset();
        ResetProgramState();
        base::SetReporter({});
    }
    // Starts the program; the settings dialog (when shown) ends with 開始.
    void start(const QString& tail, bool build = true) {
        if (!tail.isEmpty())
            dialogs.onShow([build](QDialog& d) {
                auto& def = dynamic_cast<Form3Ddef&>(d);
                if (build) def.Command1_Click();
                else def.Command2_Click();
            });
        main.reset(CgMain(tail));
    }
};

}  // namespace

TEST(CgCommandTail, ProjectFromTheTail) {
    struct Case {
        const char* tail;
        bool valid;
        const char* folder;
        const char* code;
    } cases[] = {
        {"/home/u/DATA3/AB12", true, "/home/u/DATA3/", "AB12"},
        {"D:\\DATA3\\AB12", true, "D:/DATA3/", "AB12"},
        {"AB12", true, "AB12/", "AB12"},
        {"/home/u/DATA3/", false, "", ""},   // ends in a separator: no code
        {"/home/u/ab12", false, "", ""},     // fails the code check
        {"/x/../AB12;rm", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        const LaunchProject p = ParseCommandTail(QString::fromUtf8(c.tail));
        EXPECT_EQ(p.valid, c.valid) << c.tail;
        if (!c.valid) continue;
        EXPECT_EQ(p.dataFolder, QString::fromUtf8(c.folder)) << c.tail;
        EXPECT_EQ(p.code, QString::fromUtf8(c.code)) << c.tail;
    }
}

TEST(CgShellServices, ViewPlacementHeightsAndMessages) {
    EXPECT_EQ(Form3dRect(12000, 9000), QRect(1590, 0, 10220, 7410));
    const int16_t eaves[6] = {0, 3000, 6000, 0, 0, 0};
    const int16_t both[6] = {0, 2, 2, 1, 1, 1};
    EXPECT_EQ(HeightsText(500, 2, eaves, both), QStringLiteral("基礎 500mm    1階桁高 3000mm    2階桁高 6000mm"));
    const int16_t first[6] = {0, 2, 1, 1, 1, 1};
    EXPECT_EQ(HeightsText(500, 2, eaves, first), QStringLiteral("基礎 500mm    1階桁高 3000mm"));
    EXPECT_TRUE(MDIHForm::DecodeError(20020).isEmpty());
    EXPECT_TRUE(MDIHForm::DecodeError(30000).isEmpty());
    EXPECT_FALSE(MDIHForm::DecodeError(20030).isEmpty());
    EXPECT_EQ(MDIHForm::DecodeError(20030), MDIHForm::DecodeError(20062));
    EXPECT_EQ(MainCaption(), QStringLiteral("ＶＩＳＫＡTL　　 Ver 3.91"));

    platform::ScriptedMsgBoxes boxes;
    shared::ErrDsp3D(76);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("指定されたフォルダが存在しないか、不正です。")));
    shared::ErrDsp(76);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("指定されたパスが存在しないか、不正です。")));
}

// The help entries without a browser: the help command says in one message
// what could not be opened (it used to do nothing). The runtime-page entry
// asks for its page and looks at no result: no message, with or without the
// page. The outside X-file viewer, when it is missing, is passed over without
// a word.
TEST_F(ShellFixture, HelpEntriesSayWhatCouldNotBeOpened) {
    start(QString());
    QStringList started;
    platform::SetStartHook([&](const QString& path, const QStringList&) {
        started << path;
        return false;  // no browser, no viewer
    });
    main->Hmenu4->trigger();  // no page at all
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(started.empty());
    QDir().mkpath(pf.path() + QStringLiteral("help"));
    WriteAll(pf.file(QStringLiteral("help/VISKA-TL.html")), "<html></html>");
    main->Hmenu4->trigger();  // the page there, no browser to show it
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("help/VISKA-TL.html")));
    main->Hmenu1->trigger();
    main->Tmenu3->trigger();
    platform::SetStartHook({});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("ヘルプを表示できません。")));
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("help/VISKA-TL.html")));
    EXPECT_EQ(started.size(), 2);  // the two pages; no viewer program lies there
}

TEST_F(ShellFixture, StartWithoutProject) {
    start(QString());
    EXPECT_EQ(CgState, 99);
    EXPECT_FALSE(main->Fmenu3->isEnabled());
    for (QAction* a : {main->Fmenu4, main->Fmenu5, main->Fmenu6, main->Fmenu9, main->Fmenu8, main->Fmenu7})
        EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(main->Fmenu1->isEnabled());
    EXPECT_FALSE(main->Label5->isVisible());
    // The folder file is created with its two default lines, the settings and
    // texture defaults empty.
    EXPECT_EQ(base::FromSjis(ReadAll(pf.file(QStringLiteral("Mucgset.isu")))),
              QStringLiteral("\"%1DATA3/\"\r\n\"%1BMP/\"\r\n").arg(pf.path()));
    for (const char* name : {"Mucgkan.cgs", "Mucgtset.isu"}) {
        EXPECT_TRUE(QFileInfo(pf.file(QString::fromLatin1(name))).isFile()) << name;
        EXPECT_EQ(QFileInfo(pf.file(QString::fromLatin1(name))).size(), 0) << name;
    }
    EXPECT_EQ(FolderList[1], pf.dataPath());
    // The exit asks once.
    boxes.answer(MsgResult::No);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(ExitConfirmed, 0);
    boxes.answer(MsgResult::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("TLCG.siz"))));
}

TEST_F(ShellFixture, CommandLineProjectBuildsAndMoves) {
    WriteHouse(pf.dataPath(), QStringLiteral("AB12"));
    start(pf.dataPath() + QStringLiteral("AB12"));
    EXPECT_EQ(ProjectCode, QStringLiteral("AB12"));
    EXPECT_EQ(CgState, 7);
    EXPECT_EQ(main->Label2[0]->text(), QStringLiteral("AB12"));
    // Run state of the menus.
    EXPECT_FALSE(main->Fmenu1->isEnabled());
    EXPECT_FALSE(main->Fmenu3->isEnabled());
    EXPECT_FALSE(main->Fmenu14->isEnabled());
    EXPECT_FALSE(main->Smenu->isEnabled());
    EXPECT_TRUE(main->Fmenu7->isVisible());
    EXPECT_EQ(main->Label5->text(), QStringLiteral("基礎 500mm    1階桁高 3000mm"));
    // The project's settings files were written by 開始.
    EXPECT_EQ(base::FromSjis(ReadAll(pf.dataPath() + QStringLiteral("AB12.CGD"))).count(QStringLiteral("\r\n")), 44);
    EXPECT_EQ(base::FromSjis(ReadAll(pf.dataPath() + QStringLiteral("AB12.CGT"))).count(QStringLiteral("\r\n")), 191);
    Form3d* view = main->view();
    Form3dmenu* panel = main->panel();
    ASSERT_TRUE(view && panel);
    ASSERT_TRUE(view->scene.BuildingFrame);
    EXPECT_TRUE(panel->Frame1->isVisibleTo(panel));
    EXPECT_EQ(panel->Combo1->currentText(), QStringLiteral("5"));

    // 前進 twice: the second press, made inside the motion loop, stops it.
    qint64 clock = 0;
    int waits = 0;
    int stateInside = -1;
    std::function<void()> inside;
    view->scene.dx->setMotionClock({[&] { return clock; },
                                    [&](qint64 deadline) {
                                        clock = deadline;
                                        if (++waits == 3 && inside) inside();
                                    }});
    const rm::Vec3 before = view->scene.BuildingFrame->GetPosition(view->scene.dx->Scene().get());
    inside = [&] {
        stateInside = MotionState;
        panel->Direction_Click(10);
    };
    panel->Direction_Click(10);
    EXPECT_EQ(stateInside, 9);
    EXPECT_EQ(MotionState, 0);
    const rm::Vec3 after = view->scene.BuildingFrame->GetPosition(view->scene.dx->Scene().get());
    EXPECT_LT(after.z, before.z);  // the building came toward the viewer

    // ／ while ↑ runs stops the motion (both are value 1).
    waits = 0;
    inside = [&] {
        stateInside = MotionState;
        panel->Direction_Click(12);
    };
    panel->Direction_Click(4);
    EXPECT_EQ(stateInside, 1);
    EXPECT_EQ(MotionState, 0);

    // A rebuild with the view kept shows the building where it was.
    view->DSXYZ();
    const auto kept = ViewState3D;
    dialogs.onShow([](QDialog& d) { dynamic_cast<Form3Ddef&>(d).Command1_Click(); });
    panel->Command1_Click();
    EXPECT_EQ(CgState, 7);
    const rm::Vec3 p = view->scene.BuildingFrame->GetPosition(view->scene.dx->Scene().get());
    EXPECT_EQ(p, (rm::Vec3{kept[0][0], kept[0][1], kept[0][2]}));

    // 閉じる of a command-line run ends the program without a question.
    const int shown = boxes.shown().size();
    main->Fmenu7_Click();
    EXPECT_EQ(CgState, 99);
    EXPECT_TRUE(main->Ended());
    EXPECT_EQ(boxes.shown().size(), shown);
}

TEST_F(ShellFixture, RunFromTheMenuAndClose) {
    WriteHouse(pf.dataPath(), QStringLiteral("AB12"), 2, false);
    start(QString());
    ProjectCode = QStringLiteral("AB12");
    main->Fmenu3->setEnabled(true);
    // The dialog: floors 3-5 hidden, floor 2 (no rooms) disabled; 初期値 then 中止.
    dialogs.onShow([this](QDialog& d) {
        auto& def = dynamic_cast<Form3Ddef&>(d);
        EXPECT_TRUE(def.Check1[1]->isVisibleTo(&def));
        EXPECT_FALSE(def.Check1[1]->isEnabled());
        EXPECT_FALSE(def.Check1[2]->isVisibleTo(&def));
        EXPECT_FALSE(def.Check[6]->isVisibleTo(&def));  // no kept view
        EXPECT_EQ(Prompt(), QStringLiteral("ＣＧを作成する設定を指定して下さい。"));
        CgOptions[10] = 1;
        boxes.answer(MsgResult::Yes);
        def.Command5_Click();
        EXPECT_EQ(CgOptions[10], 0);
        def.Command2_Click();
    });
    main->Fmenu3_Click();
    EXPECT_EQ(CgState, 7);
    // The opening created the project's settings and textures empty; 中止 wrote nothing into them.
    for (const char* ext : {".CGD", ".CGT"}) {
        EXPECT_TRUE(QFileInfo(pf.dataPath() + QStringLiteral("AB12") + QString::fromLatin1(ext)).isFile()) << ext;
        EXPECT_EQ(QFileInfo(pf.dataPath() + QStringLiteral("AB12") + QString::fromLatin1(ext)).size(), 0) << ext;
    }
    ASSERT_TRUE(main->view());
    EXPECT_FALSE(main->view()->scene.BuildingFrame);  // nothing built
    EXPECT_FALSE(main->panel()->Frame1->isVisibleTo(main->panel()));
    EXPECT_EQ(main->Label5->text(), QStringLiteral("基礎 500mm    1階桁高 3000mm"));

    main->Fmenu7_Click();
    EXPECT_EQ(CgState, 99);
    EXPECT_FALSE(main->view());
    EXPECT_TRUE(main->Fmenu1->isEnabled());
    EXPECT_TRUE(main->Fmenu3->isEnabled());
    EXPECT_FALSE(main->Fmenu7->isVisible());
    EXPECT_FALSE(main->Ended());
    // After 閉じる the exit question is not asked again.
    const int shown = boxes.shown().size();
    EXPECT_TRUE(main->close());
    EXPECT_EQ(boxes.shown().size(), shown);
}

TEST_F(ShellFixture, NoProjectReadsAndWritesNoBareFiles) {
    start(QString());
    main->Fmenu3->setEnabled(true);
    dialogs.onShow([](QDialog& d) { dynamic_cast<Form3Ddef&>(d).Command1_Click(); });
    main->Fmenu3_Click();
    EXPECT_EQ(CgState, 7);
    EXPECT_FALSE(QFile::exists(pf.dataPath() + QStringLiteral(".CGD")));
    EXPECT_FALSE(QFile::exists(pf.dataPath() + QStringLiteral(".CGT")));
    EXPECT_FALSE(QFile::exists(pf.dataPath() + QStringLiteral("MPLNDAT.IDX")));
}

TEST_F(ShellFixture, MissingDataFolderIsReported) {
    start(QString());
    FolderList[1] = pf.path() + QStringLiteral("gone/");
    ProjectCode = QStringLiteral("AB12");
    main->Fmenu3->setEnabled(true);
    dialogs.onShow([](QDialog& d) { dynamic_cast<Form3Ddef&>(d).Command2_Click(); });
    main->Fmenu3_Click();
    bool reported = false;
    for (const auto& b : boxes.shown())
        reported = reported || b.text.startsWith(QStringLiteral("指定されたフォルダが存在しないか、不正です。"));
    EXPECT_TRUE(reported);
    EXPECT_FALSE(QDir(pf.path() + QStringLiteral("gone")).exists());
}

TEST_F(ShellFixture, ChooserPagesAndSelects) {
    start(QString());
    for (int i = 1; i <= 14; ++i)
        shared::UpdateProjectIndex(pf.dataPath(), QStringLiteral("P%1").arg(i), {1, 2, 1, 1820});
    FormFile dlg(main.get());
    EXPECT_EQ(dlg.Label18->text(), QStringLiteral("14"));
    EXPECT_EQ(dlg.Label7[0]->text(), QStringLiteral("★"));
    EXPECT_TRUE(dlg.Label8[0]->text().isEmpty());
    dlg.Command3_Click();  // first page: beep
    EXPECT_EQ(boxes.beeps(), 1);
    dlg.Command2_Click();
    EXPECT_EQ(ChooserPageStart, 12);
    EXPECT_EQ(dlg.Label20[0]->text(), QStringLiteral("13"));
    EXPECT_TRUE(dlg.Label2[2]->text().isEmpty());
    dlg.Command2_Click();  // last page: beep
    EXPECT_EQ(boxes.beeps(), 2);
    // An empty row: the message, the dialog stays.
    dlg.Label2_Click(5);
    dlg.Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存されている位置を選んで下さい。"));
    dlg.Label2_Click(1);
    dlg.Command1_Click();
    EXPECT_EQ(ProjectCode, dlg.Label2[1]->text().trimmed());
    EXPECT_EQ(Model().ModuleSize, 1820);
    EXPECT_EQ(main->Label2[0]->text(), ProjectCode);
    EXPECT_TRUE(main->Fmenu3->isEnabled());
}

// The house a new user entered, listed as the design program stored its
// index: one entry, two floors, module 1820, saved 26/12/17 with the plan,
// the roof plan and further drawings.
TEST_F(ShellFixture, ChooserListsTheEnteredHouseAndKeepsTheFolderUntilChosen) {
    start(QString());
    ASSERT_TRUE(testing_support::CopyNewUserHouse(pf.dataPath()));
    const QString dataBefore = FolderList[1];
    ChooserRow = 3;
    ChooserPageStart = 12;
    {
        FormFile dlg(main.get());
        EXPECT_EQ(ChooserPageStart, 0);  // opening shows the first page
        EXPECT_EQ(dlg.Label18->text(), QStringLiteral("1"));
        const QStringList row0 = {dlg.Label20[0]->text(), dlg.Label2[0]->text().trimmed(), dlg.Label3[0]->text(),
                                  dlg.Label5[0]->text(),  dlg.Label6[0]->text(),
                                  dlg.Label7[0]->text(),  dlg.Label8[0]->text(),  dlg.Label9[0]->text()};
        EXPECT_EQ(row0, (QStringList{"1", "HOUSE1", "2", "1820mm", "2026/12/17", "★", "★", "★"}));
        EXPECT_TRUE(dlg.Label2[1]->text().isEmpty());
        EXPECT_EQ(dlg.Label6[1]->text(), QStringLiteral("/  /"));
        // Browsing to a folder without an index lists nothing; 中止 keeps the data folder.
        const QString empty = pf.path() + QStringLiteral("EMPTY/");
        QDir().mkpath(empty);
        dlg.Text1->setText(empty);
        EXPECT_TRUE(dlg.Label18->text().isEmpty());
        EXPECT_TRUE(dlg.Label2[0]->text().isEmpty());
        EXPECT_EQ(FolderList[1], dataBefore);
        dlg.Label2_Click(0);
        dlg.Command1_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ファイル選択"));
        dlg.Command5_Click();
        EXPECT_EQ(FolderList[1], dataBefore);
        EXPECT_TRUE(ProjectCode.isEmpty());
        EXPECT_TRUE(main->Fmenu3->isEnabled());
    }
    // A damaged index (cut inside its first record) lists the whole entries
    // it still holds and is left as it was.
    const QString damaged = pf.path() + QStringLiteral("DAMAGED/");
    QDir().mkpath(damaged);
    const QByteArray index = ReadAll(pf.dataPath() + QStringLiteral("MPLNDAT.IDX"));
    WriteAll(damaged + QStringLiteral("MPLNDAT.IDX"), index.left(100));
    {
        FormFile dlg(main.get());
        dlg.Text1->setText(damaged);
        EXPECT_EQ(dlg.Label2[0]->text().trimmed(), QStringLiteral("HOUSE1"));
        EXPECT_TRUE(dlg.Label2[1]->text().isEmpty());
        EXPECT_EQ(ReadAll(damaged + QStringLiteral("MPLNDAT.IDX")), index.left(100));
        // Back to the house: 選択 takes it.
        dlg.Text1->setText(pf.dataPath());
        dlg.Label2_Click(0);
        dlg.Command1_Click();
    }
    EXPECT_EQ(FolderList[1], pf.dataPath());
    EXPECT_EQ(ProjectCode, QStringLiteral("HOUSE1"));
    EXPECT_EQ(Model().ModuleSize, 1820);
    EXPECT_EQ(main->Label2[0]->text(), QStringLiteral("HOUSE1"));
    EXPECT_EQ(ChooserRow, 0);
    // A project past the cut (its plan and roof plan in the folder, its entry
    // lost) is listed after the index's own, marked from its files, and taken
    // by 選択; the index is left as it was.
    const QString cut = pf.path() + QStringLiteral("CUT/");
    QDir().mkpath(cut);
    WriteAll(cut + QStringLiteral("MPLNDAT.IDX"), index.left(100));
    for (const QString ext : {".M1", ".M2"})
        WriteAll(cut + QStringLiteral("NEW1") + ext, ReadAll(pf.dataPath() + QStringLiteral("HOUSE1") + ext));
    WriteAll(cut + QStringLiteral("NOTES.M1"), "not a plan");
    {
        FormFile dlg(main.get());
        dlg.Text1->setText(cut);
        EXPECT_EQ(dlg.Label18->text(), QStringLiteral("2"));
        EXPECT_EQ(dlg.Label2[0]->text().trimmed(), QStringLiteral("HOUSE1"));
        const QStringList row1 = {dlg.Label20[1]->text(), dlg.Label2[1]->text().trimmed(), dlg.Label3[1]->text(),
                                  dlg.Label5[1]->text(),  dlg.Label7[1]->text(),           dlg.Label8[1]->text(),
                                  dlg.Label9[1]->text()};
        // The floor count is the plan header's: the design program's save keeps 3 there for a house of 2.
        EXPECT_EQ(row1, (QStringList{"2", "NEW1", "3", "1820mm", "★", "★", ""}));
        EXPECT_TRUE(dlg.Label2[2]->text().isEmpty());
        EXPECT_EQ(ReadAll(cut + QStringLiteral("MPLNDAT.IDX")), index.left(100));
        dlg.Label2_Click(1);
        dlg.Command1_Click();
    }
    EXPECT_EQ(FolderList[1], cut);
    EXPECT_EQ(ProjectCode, QStringLiteral("NEW1"));
    EXPECT_EQ(ReadAll(cut + QStringLiteral("MPLNDAT.IDX")), index.left(100));
}

TEST_F(ShellFixture, FolderSettingsDialog) {
    start(QString());
    // Start-up wrote the file; make it empty as on a first start.
    WriteAll(pf.file(QStringLiteral("Mucgset.isu")), QByteArray());
    {
        ForkPRset dlg(main.get());
        EXPECT_FALSE(dlg.Command2->isVisibleTo(&dlg));  // a first-time user must save
        EXPECT_EQ(dlg.Text1->text(), pf.path());
        EXPECT_EQ(dlg.Text2->text(), pf.path());
    }
    WriteAll(pf.file(QStringLiteral("Mucgset.isu")),
             base::ToSjis(QStringLiteral("\"%1DATA3\"\r\n\"relative/BMP\"\r\n").arg(pf.path())));
    ForkPRset dlg(main.get());
    EXPECT_TRUE(dlg.Command2->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.Text1->text(), pf.dataPath());  // trailing separator added
    EXPECT_EQ(dlg.Text2->text(), pf.path());      // not absolute: the program folder
    // A click in the folder list with シーン保存場所 selected changes only the second box.
    dlg.Option2->setChecked(true);
    QDir().mkpath(pf.path() + QStringLiteral("BMP"));
    dlg.Dir1->setPath(pf.path() + QStringLiteral("BMP"));
    dlg.Dir1_MouseUp();
    EXPECT_EQ(dlg.Text1->text(), pf.dataPath());
    EXPECT_EQ(dlg.Text2->text(), pf.path() + QStringLiteral("BMP/"));
    dlg.Command1_Click();
    EXPECT_EQ(FolderList[2], pf.path() + QStringLiteral("BMP/"));
    EXPECT_EQ(base::FromSjis(ReadAll(pf.file(QStringLiteral("Mucgset.isu")))),
              QStringLiteral("\"%1\"\r\n\"%2\"\r\n").arg(pf.dataPath(), pf.path() + QStringLiteral("BMP/")));
}

// A project chosen in a folder other than the stored one: 環境設定 shows the
// project's folder, and 設定, pressed for the scene folder, keeps it.
TEST_F(ShellFixture, FolderSettingsKeepTheChosenProjectsFolder) {
    start(QString());
    const QString projects = pf.path() + QStringLiteral("PROJECTS/");
    ASSERT_TRUE(QDir().mkpath(projects));
    ASSERT_TRUE(testing_support::CopyNewUserHouse(projects));
    {
        FormFile dlg(main.get());
        dlg.Text1->setText(projects);
        dlg.Label2_Click(0);
        dlg.Command1_Click();
    }
    ASSERT_EQ(ProjectCode, QStringLiteral("HOUSE1"));
    ASSERT_EQ(FolderList[1], projects);
    ASSERT_NE(LoadFolderSettings(pf.file(QStringLiteral("Mucgset.isu")), pf.path()).data, projects);
    ForkPRset dlg(main.get());
    EXPECT_EQ(dlg.Text1->text(), projects);
    QDir().mkpath(pf.path() + QStringLiteral("SCENES"));
    dlg.Option2->setChecked(true);
    dlg.Dir1->setPath(pf.path() + QStringLiteral("SCENES"));
    dlg.Dir1_MouseUp();
    dlg.Command1_Click();
    EXPECT_EQ(FolderList[1], projects);
    EXPECT_EQ(FolderList[2], pf.path() + QStringLiteral("SCENES/"));
    EXPECT_EQ(LoadFolderSettings(pf.file(QStringLiteral("Mucgset.isu")), pf.path()).data, projects);
}

TEST_F(ShellFixture, PlacementFile) {
    // Missing: the design place, and the file is created empty.
    {
        MDIHForm f;
        f.MDIForm_Load();
        EXPECT_FALSE(f.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("TLCG.siz"))));
        ExitConfirmed = 1;
    }
    WriteAll(pf.file(QStringLiteral("TLCG.siz")), "2\r\n10\r\n10\r\n3000\r\n4000\r\n");
    MDIHForm f;
    f.MDIForm_Load();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(f.windowTitle(), MainCaption());
    f.close();
    const QStringList lines = base::FromSjis(ReadAll(pf.file(QStringLiteral("TLCG.siz")))).split(QStringLiteral("\r\n"));
    EXPECT_GE(lines.size(), 5);
}

TEST_F(ShellFixture, ProjectColoursAndFailedWrites) {
    WriteHouse(pf.dataPath(), QStringLiteral("AB12"));
    // The project's file sets colour 13 (line 43): the whole file is read.
    CgOptionsTable o = DefaultCgOptions();
    CgColorsTable c = DefaultCgColors();
    c[13] = {0, 0, 1};
    WriteCgSettingsFile(pf.dataPath() + QStringLiteral("AB12.CGD"), o, c);
    start(QString());
    ProjectCode = QStringLiteral("AB12");
    main->Fmenu3->setEnabled(true);
    dialogs.onShow([this](QDialog& d) {
        EXPECT_EQ(CgColorTable[13], (CgColor{0, 0, 1}));
        // The project's files cannot be written: reported, not taken as saved.
        FolderList[1] = pf.path() + QStringLiteral("gone/");
        dynamic_cast<Form3Ddef&>(d).Command1_Click();
    });
    main->Fmenu3_Click();
    int reported = 0;
    for (const auto& b : boxes.shown())
        if (b.title == QStringLiteral("エラー確認")) ++reported;
    EXPECT_GE(reported, 1);
    EXPECT_EQ(CgState, 7);
}

TEST_F(ShellFixture, ClosingTheFrameDuringARunAsksOnce) {
    WriteHouse(pf.dataPath(), QStringLiteral("AB12"));
    start(QString());
    ProjectCode = QStringLiteral("AB12");
    main->Fmenu3->setEnabled(true);
    dialogs.onShow([](QDialog& d) { dynamic_cast<Form3Ddef&>(d).Command1_Click(); });
    main->Fmenu3_Click();
    ASSERT_TRUE(main->panel());
    boxes.answer(MsgResult::No);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->panel());
    EXPECT_EQ(ExitConfirmed, 0);
    boxes.answer(MsgResult::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(main->Ended());
}
