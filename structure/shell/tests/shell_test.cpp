// Start-up, the main window's commands and menu states, the chooser and the
// settings dialog of the structural program.
#include "base/bytes.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/single_instance.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/controls.h"
#include "shared/env_settings.h"
#include "shared/errdsp.h"
#include "shared/project/project_index.h"
#include "shared/ui/dir_list.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/view_menu.h"
#include "structure/output/fork_plot.h"
#include "structure/program.h"
#include "structure/shell/fork_prset.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/fork_file.h"
#include "structure/storage/kozo_index.h"
#include "structure/storage/tables.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QPointer>
#include <QtCore/QProcessEnvironment>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace structure;
using platform::MsgResult;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Shared set-up for the window tests. Each test gets its own temporary program folder, an empty
// hook table and an error reporter that only records numbers. The window is built by start(), so a
// test can prepare files and globals first.
class StructShell : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook table is one global for the whole process, so each test begins with an empty
        // one and fills in just the entries it watches.
        Hooks() = StructHooks{};
        // Reported error numbers are collected instead of being shown, so a test can check that a
        // run stayed free of them. The callback holds a pointer to this fixture and has to be
        // removed before the fixture is destroyed.
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        QDir().mkpath(folder.dataPath());
    }
    void TearDown() override {
        // The window goes first, while the reporter can still record an error from its
        // destruction. The hooks are emptied next because the test lambdas refer to locals of the
        // test body, which would be dangling in the next test.
        main.reset();
        Hooks() = StructHooks{};
        base::SetReporter({});
    }
    // On a second call in the same test, KozoMain builds the new window before reset deletes the
    // old one, so for a moment both exist.
    void start(const QStringList& args = {}) { main.reset(KozoMain(args)); }
    // The argument form the program takes: the data folder followed directly by the project code,
    // here ABC.
    QString project() const { return folder.dataPath() + "ABC"; }
    // Adds an index entry as a save does.
    void index(const QString& code, int flag, int module = 1820) {
        // Repeated calls with one code add to the same entry. The flag position counts from 1, so
        // positions 1 and 20 give a 23-character flag string with '1' as its first and twentieth
        // characters.
        shared::IndexUpdateData d;
        d.flagPosition = flag;
        d.floorCount = 2;
        d.module = module;
        shared::UpdateProjectIndex(folder.dataPath(), code, d);
    }
    // True only if all nine entries that need a project are enabled. They are switched as a group,
    // and one disabled entry is enough to give false.
    bool startEntriesOn() const {
        for (QAction* a : {main->Fmenu3, main->Fmenu4, main->Fmenu5, main->Fmenu6, main->Fmenu7, main->Fmenu8,
                           main->Fmenu21, main->Pmenu1, main->Pmenu2})
            if (!a->isEnabled()) return false;
        return true;
    }

    // Declared ahead of the window so that it is destroyed after it, because members are destroyed
    // in reverse order.
    testing_support::TempProgramFolder folder;
    std::unique_ptr<MDIKForm> main;
    QList<int> errors;
};

// The name is what follows the last separator, with a trailing blank dropped. A path ending in a
// separator gives an empty name. A lone leading backslash is no separator: "\ABC" comes back whole
// and later fails the code check.
TEST(StructPathFname, FileNamePartOfTheCommandLine) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {{"C:\\DATA3\\ABC", "ABC"}, {"C:\\ABC", "ABC"}, {"ABC", "ABC"},       {"\\ABC", "\\ABC"},
                 {"C:\\DATA3\\", ""},       {"/tmp/d/ABC ", "ABC"}, {"C:\\A B\\XY", "XY"}};
    for (const Case& c : cases) EXPECT_EQ(PathFname(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST_F(StructShell, StartWithoutProjectOffersOnlyChooserSettingsHelpAndExit) {
    // Stale values are planted so that the checks below prove start() itself clears the project
    // code and puts the state back to 99, the idle state.
    ProjectCode = QStringLiteral("OLD");
    StructDrawState = 3;
    start();
    ASSERT_TRUE(main);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(ProjectCode.isEmpty());
    EXPECT_EQ(ModuleSize, 1820);
    // ProjectSettings counts from 1 while this array counts from 0, hence the k - 1 below. Entry
    // 10 is 1820, the same value ModuleSize has after a start.
    const int expected[11] = {500, 3000, 6000, 9000, 12000, 15000, 1, 105, 3, 1820, 0};
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(ProjectSettings(k), expected[k - 1]) << k;
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ＴＡＬＶＥＮ 構造   Ver 3.91"));
    EXPECT_EQ(main->Combo1->currentText(), QStringLiteral("1/2"));
    EXPECT_TRUE(QFile::exists(folder.file("Muprset.isu")));
    EXPECT_TRUE(QFile::exists(folder.file("TLKZ.siz")));
    for (QAction* a : {main->Fmenu3, main->Fmenu8, main->Fmenu12, main->Fmenu13, main->Fmenu21, main->Emenu1,
                       main->Emenu4, main->VmenuN[1], main->VmenuN[8], main->Pmenu1, main->Pmenu2})
        EXPECT_FALSE(a->isEnabled());
    for (QAction* a : {main->Fmenu1, main->Fmenu14, main->Smenu1, main->Hmenu1, main->Hmenu2})
        EXPECT_TRUE(a->isEnabled());
}

TEST_F(StructShell, StartWithProjectTakesFolderAndCode) {
    // The file names a different folder before the start, so the test shows that the folder on the
    // command line wins over the stored one.
    WriteAll(folder.file("Muprset.isu"), "\"/elsewhere/\"\r\n");
    start({project()});
    EXPECT_EQ(ProjectCode, QStringLiteral("ABC"));
    EXPECT_EQ(DataFolder(), folder.dataPath());
    EXPECT_EQ(main->Label2[0]->text(), QStringLiteral("ABC"));
    EXPECT_TRUE(startEntriesOn());
    // A project alone does not enable save-and-end; that entry stays off while no drawing is open.
    EXPECT_FALSE(main->Fmenu12->isEnabled());
}

TEST_F(StructShell, ACodeFailingTheCheckIsRefused) {
    WriteAll(folder.file("Muprset.isu"), "\"/data/\"\r\n");
    // Three ways to fail: a name that keeps its backslash, a path with nothing after its last
    // slash, and a name containing a dot. Each time the folder part is dropped as well, and the
    // data folder comes from the settings file.
    for (const QString& tail : {QStringLiteral("\\ABC"), folder.dataPath(), QStringLiteral("/x/../AB.C")}) {
        start({tail});
        EXPECT_TRUE(ProjectCode.isEmpty()) << tail.toStdString();
        EXPECT_EQ(DataFolder(), QStringLiteral("/data/"));
        EXPECT_TRUE(main->Label2[0]->text().isEmpty());
        EXPECT_FALSE(main->Fmenu3->isEnabled());
    }
}

TEST_F(StructShell, DispatchRunsOnlyTheOpenKindsProcessor) {
    QList<int> ran;
    // Hooks are indexed directly by drawing kind, 1 to 6, so a recorded number tells which kind's
    // processor ran.
    for (int k = 1; k <= 6; ++k) Hooks().Cmd[k] = [&ran, k] { ran << k; };
    // None of these states is a drawing kind: 99 is idle, and 7 lies just past the last kind.
    // Dispatch has to ignore them even though all six processors are set.
    for (int state : {99, 0, 90, 91, 7}) {
        StructDrawState = static_cast<int16_t>(state);
        KozoDispatch();
    }
    EXPECT_TRUE(ran.isEmpty());
    StructDrawState = 5;
    KozoDispatch();
    EXPECT_EQ(ran, QList<int>{5});
}

TEST_F(StructShell, StartCommandsNeedAProjectAndTheIdleState) {
    start();
    QList<int> started;
    for (int k = 1; k <= 6; ++k) Hooks().Start[k] = [&started, k] { started << k; };
    main->Command1_Click(1);  // no project: nothing happens
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(main->ButtonPanelShown());
    // Setting the global code is enough to pass the guard; the same button click now starts the
    // kind, and the kind's number becomes the drawing state.
    ProjectCode = QStringLiteral("ABC");
    main->Command1_Click(3);
    EXPECT_EQ(started, QList<int>{3});
    EXPECT_EQ(StructDrawState, 3);
    EXPECT_EQ(main->Label2[5]->text(), QStringLiteral(" 1階 柱伏図"));
    EXPECT_FALSE(main->ButtonPanelShown());
    // State 3 is not idle, so the request for kind 1 is dropped and the list of started kinds
    // stays as it was.
    main->StartKind(1);  // a drawing is open
    EXPECT_EQ(started, QList<int>{3});
}

// The program connects every subsystem before its window opens, so each menu
// entry and panel button reaches its own command. The wiring is global, so it
// is checked in a child process that leaves the other tests' set-up alone.
TEST_F(StructShell, TheProgramConnectsEverySubsystem) {
    // The child has to exit with 0 and print an empty list. A gap gives exit code 1, and the
    // printed names appear in the failure text. Leaving through _Exit skips destructors and exit
    // handlers, so the child never runs this fixture's TearDown.
    EXPECT_EXIT(
        {
            InstallSubsystems();
            const StructHooks& h = Hooks();
            QStringList missing;
            auto need = [&](bool set, const QString& name) {
                // Gaps are gathered instead of stopping at the first, so one run names every
                // unconnected hook.
                if (!set) missing << name;
            };
            for (int kind = 1; kind <= 6; ++kind) {
                need(bool(h.Start[size_t(kind)]), QStringLiteral("Start %1").arg(kind));
                need(bool(h.Cmd[size_t(kind)]), QStringLiteral("Cmd %1").arg(kind));
            }
            for (int entry = 2; entry <= 4; ++entry)
                need(bool(h.MasterDialog[size_t(entry)]), QStringLiteral("MasterDialog %1").arg(entry));
            need(h.TakeoffConfirm && h.SiyoSeiri && h.KozoSyukei && h.YaneSyukei && h.SonotaSyukei,
                 QStringLiteral("take-off"));
            need(bool(h.ShowQuantityList), QStringLiteral("ShowQuantityList"));
            need(bool(h.BmpSaku), QStringLiteral("BmpSaku"));
            need(bool(h.ViewCommand), QStringLiteral("ViewCommand"));
            need(bool(h.OutputStart), QStringLiteral("OutputStart"));
            need(bool(KzDxfRunHook()), QStringLiteral("KzDxfRunHook"));
            need(bool(SpeciesPageHook), QStringLiteral("SpeciesPageHook"));
            need(bool(FoundationOverlayHook), QStringLiteral("FoundationOverlayHook"));
            need(bool(RoofOverlayHook), QStringLiteral("RoofOverlayHook"));
            std::fprintf(stderr, "missing: %s\n", qPrintable(missing.join(u',')));
            std::_Exit(missing.isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "missing: \n");
}

TEST_F(StructShell, SaveAndEndAsksWithTheKindsTitleAndSavesColumnsDirectly) {
    start({project()});
    ProjectSettings(9) = 2;
    bool closed = false;
    // Only kind 3 gets a closing hook, since it is the one kind this test carries through to the
    // end of the drawing.
    Hooks().CloseDrawing[3] = [&] { closed = true; };
    struct Case {
        int state;
        const char* title;
    } cases[] = {{5, "電気設備図保存確認"}, {6, "給排水設備図保存確認"}};
    // Kinds 5 and 6 ask first, each with its own title. The answer is Cancel, so the drawing has
    // to stay open with its state unchanged.
    for (const Case& c : cases) {
        StructDrawState = static_cast<int16_t>(c.state);
        // A new script for each case, so the count of shown boxes starts at zero and the text
        // checked belongs to this kind.
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(MsgResult::Cancel);
        main->Fmenu12_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存場所   ") + folder.dataPath() +
                                             QStringLiteral("\r\nファイル名 ABC\r\n   保存して作図を終了します。"));
        EXPECT_EQ(StructDrawState, c.state);
    }
    // The column table is set up before kind 3 is saved; the result is checked below as a .K3 file
    // of 3 * 256 = 768 bytes.
    InitTables();
    AllocateTable(StructTable::Column);
    StructDrawState = 3;
    // Cleared here, and the button panel hidden on the next line, so that the 1 and the visible
    // panel found afterwards can come only from this save.
    ExitConfirmed = 0;
    main->ShowButtonPanel(false);
    platform::ScriptedMsgBoxes boxes;
    // An OK is ready in case a box appears. The test does not check whether one was shown for kind
    // 3, only that the save and the close went through.
    boxes.answer(MsgResult::OK);
    main->Fmenu12_Click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_EQ(ExitConfirmed, 1);
    EXPECT_TRUE(main->ButtonPanelShown());
    EXPECT_EQ(ReadAll(folder.dataPath() + "ABC.K3").size(), 3 * 256);
}

TEST_F(StructShell, AbortWritesNothing) {
    start({project()});
    StructDrawState = 4;
    // A command in progress is simulated, so that the 0 found after the abort shows the tool code
    // was reset along with the state.
    StructToolCode.code = 7;
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("小屋伏図作成"));
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_EQ(StructToolCode.code, 0);
    // An abort has to leave the data folder without a single file, so neither a drawing nor an
    // index may have been written.
    EXPECT_TRUE(QDir(folder.dataPath()).entryList(QDir::Files).isEmpty());
}

TEST_F(StructShell, MenuSetsOfPalettesAndTheirClosing) {
    start({project()});
    // ZMset0 turns off even the entries that work without a project, such as Fmenu1 and Fmenu14.
    // ZMset1 is its counterpart and brings back the set for an idle program with a project.
    main->ZMset0();
    for (QAction* a : {main->Fmenu1, main->Fmenu3, main->Fmenu21, main->Fmenu14, main->Pmenu1, main->Pmenu2})
        EXPECT_FALSE(a->isEnabled());
    // Switched on by hand, because both would otherwise be off already and the checks after ZMset1
    // would prove nothing.
    main->Fmenu12->setEnabled(true);
    main->VmenuN[3]->setEnabled(true);
    main->ZMset1();
    EXPECT_TRUE(startEntriesOn());
    EXPECT_TRUE(main->Fmenu1->isEnabled());
    EXPECT_FALSE(main->Fmenu12->isEnabled());
    EXPECT_FALSE(main->VmenuN[3]->isEnabled());
}

TEST_F(StructShell, TakeoffRefusedOrCancelledReturnsToIdle) {
    start({project()});
    int counted = 0;
    // One counter serves all four counting steps, so the total tells how many of them ran: 0 after
    // a refusal or cancel, 4 after a full run.
    Hooks().SiyoSeiri = Hooks().KozoSyukei = Hooks().YaneSyukei = Hooks().SonotaSyukei = [&] { ++counted; };
    Hooks().TakeoffConfirm = [] { return false; };  // no roof framing data
    main->Command1_Click(7);
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(main->ButtonPanelShown());
    // A cancel arrives differently from a refusal: the hook returns true but leaves the state at
    // 0. The caller therefore has to look at the state as well as the result before it counts
    // anything.
    Hooks().TakeoffConfirm = [] {
        StructDrawState = 0;  // 中止
        return true;
    };
    main->Fmenu21_Click();
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_EQ(counted, 0);
    QStringList steps;
    // True together with a state other than 0 lets the count go ahead. All four steps run, but
    // only three progress texts are shown, and the state ends at 99 again.
    Hooks().TakeoffConfirm = [] {
        StructDrawState = 1;
        return true;
    };
    Hooks().ProgressText = [&](const QString& t) { steps << t; };
    main->Fmenu21_Click();
    EXPECT_EQ(counted, 4);
    EXPECT_EQ(steps, QStringList({"構造図集計中", "屋根材集計中", "その他集計中"}));
    EXPECT_EQ(StructDrawState, 99);
}

TEST_F(StructShell, QuantityCheckKeepsTheInputCommand) {
    start({project()});
    int shown = 0;
    int16_t seen = 0;
    // Records the tool code the kind's processor sees while the check is running, which differs
    // from the code before and after it.
    Hooks().Cmd[2] = [&] { seen = StructToolCode.code; };
    Hooks().ShowQuantityList = [&] { ++shown; };
    StructDrawState = 2;
    // An input command is under way with code 5 at step 1. The check puts 18 in its place for the
    // processor call, then restores code and step so the user can carry on with the input.
    StructToolCode = {5, 1, 1};
    main->Emenu1_Click();
    EXPECT_EQ(seen, 18);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(StructToolCode.code, 5);
    EXPECT_EQ(StructToolCode.step, 1);
}

TEST_F(StructShell, PlacementFileIsReadAndWrittenOnExit) {
    // Written before start(), which reads it while building the window. The numbers have blanks
    // around them, and the first line, 0, means the window does not open maximized.
    WriteAll(folder.file("TLKZ.siz"), " 0 \r\n 30 \r\n 45 \r\n 6000 \r\n 9000 \r\n");
    start();
    EXPECT_FALSE(main->windowState() & Qt::WindowMaximized);
    main->Fmenu14_Click();
    EXPECT_TRUE(main->Ended());
    // Each line ends in CR LF, so splitting leaves an empty piece after the last one; skipping
    // empty parts makes the count the true number of lines.
    const QStringList lines = QString::fromLatin1(ReadAll(folder.file("TLKZ.siz"))).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("0"));
}

TEST_F(StructShell, ClosingAsksOnceUntilConfirmed) {
    start();
    {
        // The block ends the first script before the second is created below, so each count covers
        // one attempt to close.
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(MsgResult::No);
        // Relies on ExitConfirmed being 0 after start(). A No makes the window ignore the close
        // event, so close() returns false and the window goes on.
        EXPECT_FALSE(main->close());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ＴＡＬＶＥＮ 構造 の終了"));
        EXPECT_FALSE(main->Ended());
    }
    ExitConfirmed = 1;  // after a save or an abort
    // No answer is prepared, because a confirmed exit must not ask again.
    platform::ScriptedMsgBoxes boxes;
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(main->Ended());
}

TEST(StructStart, SecondCopyEndsAtOnce) {
    const QString exe = testing_support::BuildProgramFolder() + "TLVWSXKZ";
    // The test needs the built program beside it; without it there is nothing to start, so it is
    // skipped and not failed.
    if (!QFile::exists(exe)) GTEST_SKIP() << "TLVWSXKZ not built";
    // This process holds the program's lock, as a running copy would: the
    // started copy ends by itself and acts on nothing of its command line.
    platform::SingleInstance running(QString::fromLatin1(InstanceName));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the started copy run on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(exe, {QStringLiteral("/nowhere/OTHER")});
    ASSERT_TRUE(second.waitForStarted());
    // Waits up to a minute. A copy that carries on running is killed, so the test fails instead of
    // leaving a process behind.
    const bool ended = second.waitForFinished(60000);
    if (!ended) second.kill();
    EXPECT_TRUE(ended);
    // The exit code means something only after a normal exit, so a crash or the kill above is told
    // apart first.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

// ---- The chooser ----

TEST(StructChooserRows, CellsFollowTheStructuralRules) {
    shared::ProjectIndexEntry e;
    e.inUse = '1';
    // The code is cut at its first blank, so this shows as "AB". The floor count of 6 set on the
    // next line shows as "0".
    e.code = QByteArray("AB CD ");
    e.floorCount = 6;
    e.structureCode = 7;
    e.module = 1910;
    // The year has two digits, and the century changes between 50 and 51: "50" gives 2050, "51"
    // gives 1951 and "00" gives 2000.
    e.savedDate = "500101";
    // Flag positions and star columns are not numbered alike. Position 20 lights column 9, and
    // further down 14 lights column 4 and 19 lights column 8.
    e.setFlag(20, true);
    KozoRowCells c = KozoRowText(e, 3);
    EXPECT_EQ(c.number, "3");
    EXPECT_EQ(c.code, "AB");
    EXPECT_EQ(c.floors, "0");
    EXPECT_EQ(c.structure, QStringLiteral("木造"));
    EXPECT_EQ(c.module, "1910mm");
    EXPECT_EQ(c.date, "2050/01/01");
    for (int f = 0; f < 9; ++f) EXPECT_TRUE(c.flags[f].isEmpty()) << f;
    EXPECT_EQ(c.flags[9], QStringLiteral("★"));
    e.savedDate = "510203";
    // All 23 flags are cleared first, so the star from position 20 has to vanish from column 9.
    e.drawingFlags = QByteArray(23, '0');
    e.setFlag(14, true);
    e.setFlag(19, true);
    e.structureCode = 3;
    c = KozoRowText(e, 1);
    EXPECT_EQ(c.date, "1951/02/03");
    EXPECT_EQ(c.structure, QStringLiteral("鉄骨"));
    EXPECT_EQ(c.flags[4], QStringLiteral("★"));
    EXPECT_EQ(c.flags[8], QStringLiteral("★"));
    EXPECT_TRUE(c.flags[9].isEmpty());
    e.savedDate = "000101";
    EXPECT_EQ(KozoRowText(e, 1).date, "2000/01/01");
}

TEST_F(StructShell, ChooserPagesSelectsAndEnablesTheProjectMenus) {
    start();
    // The chooser lists the projects of this folder, so it is set before the chooser is built.
    StructStringTable(1) = folder.dataPath();
    // Thirteen projects, P00 to P12, one more than the twelve rows of a page. Each has its own
    // module, 1800 + i, so P12 with 1812 shows that the value came from the selected entry.
    for (int i = 0; i < 13; ++i) index(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), 1, 1800 + i);
    ForkFile chooser(main.get());
    // The file menu is off while the chooser is open and comes back once a project has been taken.
    EXPECT_FALSE(main->Fmenu->menuAction()->isEnabled());
    EXPECT_EQ(chooser.Label18->text(), "13");
    EXPECT_EQ(chooser.Label2[11]->text(), "P11");
    chooser.Command2_Click();
    EXPECT_EQ(chooser.Label2[0]->text(), "P12");
    EXPECT_TRUE(chooser.Label2[1]->text().isEmpty());
    {
        platform::ScriptedMsgBoxes boxes;
        // The second page holds only P12 in row 0, so row 1 is empty and selecting it must change
        // nothing.
        chooser.Label2_Click(1);
        chooser.Command1_Click();  // an empty row only warns
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存されている位置を選んで下さい。"));
    }
    chooser.Label2_Click(0);
    chooser.Command1_Click();
    EXPECT_EQ(ProjectCode, "P12");
    EXPECT_EQ(ModuleSize, 1812);
    EXPECT_EQ(main->Label2[1]->text(), "1812");
    EXPECT_TRUE(main->Fmenu->menuAction()->isEnabled());
    EXPECT_TRUE(startEntriesOn());
}

TEST_F(StructShell, BulkDeletionRemovesOnlyStructuralFilesAndFlags) {
    start();
    StructStringTable(1) = folder.dataPath();
    // Four flags on a single entry. Deletion has to clear 14 and 18, which belong to the
    // structural drawings, and leave 1 and 20.
    index("ABC", 1);
    index("ABC", 20);
    index("ABC", 14);
    index("ABC", 18);
    // Files that must survive: other extensions of the same project, and ABCD.K1, whose project
    // code merely begins with ABC.
    const QStringList kept = {"ABC.M1", "ABC.K7", "ABC.S2", "ABC.SS", "ABCD.K1"};
    for (const QString& n : kept + QStringList{"ABC.K1", "ABC.K3", "ABC.K6", "ABC.S1"})
        WriteAll(folder.dataPath() + n, QByteArray(512, '\1'));
    ForkFile chooser(main.get());
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::OK);
    chooser.Command6_Click();
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("ABCの構造図全てを削除します。"));
    // entryList sorts by name by default, so the expected list is alphabetical and not in the
    // order of the kept list above.
    QStringList left = QDir(folder.dataPath()).entryList(QDir::Files);
    left.removeAll("MPLNDAT.IDX");
    EXPECT_EQ(left, QStringList({"ABC.K7", "ABC.M1", "ABC.S2", "ABC.SS", "ABCD.K1"}));
    const auto listing = shared::ReadProjectIndex(folder.dataPath());
    ASSERT_EQ(listing.entries.size(), 1);
    EXPECT_EQ(listing.entries[0].drawingFlags, QByteArray("10000000000000000001000"));
    // The open chooser has to show the new flags without being reopened: the star for flag 1 stays
    // in row 0, the one for flag 14 is gone.
    EXPECT_EQ(chooser.Flags[0][0]->text(), QStringLiteral("★"));
    EXPECT_TRUE(chooser.Flags[4][0]->text().isEmpty());
    EXPECT_TRUE(ProjectCode.isEmpty());  // put back
}

// ---- The settings dialog ----

TEST(StructEnvValues, DialogsOwnDefaultsAndChecks) {
    // Must stay alive for the whole test, since the expected default folders are built from its
    // path.
    testing_support::TempProgramFolder folder;
    namespace env = shared::env;
    // A folder has to begin with a single slash and gets a closing one if it lacks it. Other
    // values are kept only if they are on offer. LPT9 falls back to LPT1, not COM1, so the kind of
    // port survives. The module is accepted from 1800 to 2010 inclusive; 1799 and 2011 give 1820.
    struct Case {
        int line;
        const char* stored;
        QString shown;
    } cases[] = {
        {env::DataFolder, "", folder.path() + "SAMPLE/"},
        {env::DataFolder, "DATA", folder.path() + "SAMPLE/"},
        {env::DataFolder, "/data", "/data/"},
        // A shared-folder path is no folder of this system.
        {env::DataFolder, "\\\\server\\share\\", folder.path() + "SAMPLE/"},
        {env::BmpFolder, "//server/share/", folder.path() + "BMP/"},
        {env::DxfFolder, "", folder.path() + "DXF/"},
        {env::BmpFolder, "", folder.path() + "BMP/"},
        // A line the file lacks shows this program's own preset, as an unknown one does.
        {env::Port, "", "COM1"},
        {env::Port, "XYZ1", "COM1"},
        {env::Port, "LPT9", "LPT1"},
        {env::Port, "COM3", "COM3"},
        {env::CommandSet, "", "HP-GL"},
        {env::CommandSet, "x", "HP-GL"},
        {env::Origin, "x", QStringLiteral("左下端")},
        {env::Step, "0.25", "0.1"},
        {env::Step, "0.025", "0.025"},
        {env::Paper, "", "A1"},
        {env::Paper, "B4", "A1"},
        {env::Origin, "", QStringLiteral("左下端")},
        {env::Step, "", "0.1"},
        {env::BaudRate, "", "2400"},
        {env::BaudRate, "38400", "2400"},
        {env::DataBits, "", "8"},
        {env::Parity, "", QStringLiteral("なし")},
        {env::StopBits, "1.5", "1.5"},
        {env::FlowControl, "", QStringLiteral("なし")},
        {env::Module, "2011", "1820"},
        {env::Module, "1799", "1820"},
        {env::Module, "", "1820"},
        {env::Module, "1800", "1800"},
        {env::Module, "2010", "2010"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StructEnvValue(c.line, QString::fromUtf8(c.stored)), c.shown) << c.line << " " << c.stored;
}

TEST_F(StructShell, SettingsDialogSavesLinesOneToFourteenAndKeepsTheRest) {
    start();
    QByteArray file;
    for (int i = 1; i <= 16; ++i) file += i == 7 ? "\"0.025\"\r\n" : i == 15 ? "\"1\"\r\n" : i == 16 ? "\"1\"\r\n" : "\"\"\r\n";
    WriteAll(folder.file("Muprset.isu"), file);
    // Constructing the dialog already disables the main window; leaving it through 設定 enables it
    // again.
    ForkPRset dialog(main.get());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(dialog.Text1->text(), folder.path() + "SAMPLE/");
    EXPECT_EQ(dialog.Combo1[3]->currentText(), "0.025");
    // Empty lines show this program's own presets.
    EXPECT_EQ(dialog.Combo2[0]->currentText(), "2400");
    EXPECT_EQ(dialog.Combo1[0]->currentText(), "COM1");
    EXPECT_EQ(dialog.Combo1[1]->currentText(), "HP-GL");
    EXPECT_EQ(dialog.Combo1[4]->currentText(), "A1");
    dialog.Command1_Click();
    EXPECT_TRUE(main->isEnabled());
    const shared::EnvSettings s = shared::ReadEnvSettings();
    EXPECT_EQ(s[shared::env::DataFolder], folder.path() + "SAMPLE/");
    EXPECT_EQ(s[shared::env::Port], "COM1");
    EXPECT_EQ(s[shared::env::BaudRate], "2400");
    EXPECT_EQ(s[shared::env::Step], "0.025");
    EXPECT_EQ(s[shared::env::Module], "1820");
    // The dialog has no box for the last two lines, so they have to come through the save
    // unchanged.
    EXPECT_EQ(s[shared::env::Reserved], "1");
    EXPECT_EQ(s[shared::env::WindowPlace], "1");
    // The saved folder takes effect in the running program at once, not only at the next start.
    EXPECT_EQ(DataFolder(), folder.path() + "SAMPLE/");
}

// The module's unit and range stand beside its box, on its line, as in the
// design program's 環境設定, whole and clear of the frame around them.
TEST_F(StructShell, SettingsDialogShowsTheModulesUnitBesideItsBox) {
    start();
    ForkPRset dialog(main.get());
    QLabel* unit = nullptr;
    // The label is searched for by its text, so a change in its wording makes this test fail at
    // the check below.
    for (QLabel* l : dialog.Frame2->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("mm (1800～2010mm)")) unit = l;
    ASSERT_TRUE(unit);
    const QRect box = dialog.Text4->geometry(), label = unit->geometry();
    EXPECT_EQ(label.top(), box.top());
    // QRect::right() is the last column inside the box: a box at 100 with width 50 ends at 149, so
    // the label may start at 150 at the earliest.
    EXPECT_GT(label.left(), box.right());
    EXPECT_GE(label.width(), unit->fontMetrics().horizontalAdvance(unit->text()));
    const QRect inside = dialog.Frame2->contentsRect();
    EXPECT_LE(label.right(), inside.right() - 4) << "the label touches the frame";
    dialog.Command2->click();
}

// An empty settings file (a first run): every box shows this program's own
// preset, and 設定 stores them.
TEST_F(StructShell, SettingsDialogOnAnEmptyFileShowsItsOwnPresets) {
    start();
    // Emptied after start(), so that nothing start() does with the file can come between this and
    // the dialog reading it.
    WriteAll(folder.file("Muprset.isu"), QByteArray());
    ForkPRset dialog(main.get());
    EXPECT_TRUE(dialog.Command2->isHidden());
    // Listed in the order of the settings lines from Port to Module, not in the order of the
    // controls, because the loop at the end uses the line number to find the preset.
    const QStringList shown = {dialog.Combo1[0]->currentText(), dialog.Combo1[1]->currentText(),
                               dialog.Combo1[2]->currentText(), dialog.Combo1[3]->currentText(),
                               dialog.Combo1[4]->currentText(), dialog.Combo2[0]->currentText(),
                               dialog.Combo2[1]->currentText(), dialog.Combo2[2]->currentText(),
                               dialog.Combo2[3]->currentText(), dialog.Combo2[4]->currentText(),
                               dialog.Text4->text()};
    const QStringList presets = {"COM1", "HP-GL", QStringLiteral("左下端"), "0.1", "A1", "2400", "8",
                                 QStringLiteral("なし"), "1", QStringLiteral("なし"), "1820"};
    EXPECT_EQ(shown, presets);
    dialog.Command1_Click();
    const shared::EnvSettings s = shared::ReadEnvSettings();
    // The eleven lines follow one another, so line - Port is the place in the list. Step, for
    // example, is Port + 3 and finds "0.1".
    for (int line = shared::env::Port; line <= shared::env::Module; ++line)
        EXPECT_EQ(s[line], presets[line - shared::env::Port]) << line;
}

// Started on a project in a folder of its own with a fresh settings file:
// the data folder box and the folder list show the project's folder (the
// folder in use, not the program's own default); a folder chosen through 参照
// shows in the box of the selected option at once.
TEST_F(StructShell, SettingsDialogFolderListStartsAtTheProjectAndReferenceFillsTheBox) {
    const QString projects = folder.path() + "PROJECTS/";
    // Creates PROJECTS and KEEP in one call; both have to exist because they are chosen as folders
    // later.
    ASSERT_TRUE(QDir().mkpath(projects + "KEEP"));
    start({projects + "ABC"});
    WriteAll(folder.file("Muprset.isu"), QByteArray());
    ForkPRset dialog(main.get());
    EXPECT_EQ(dialog.Text1->text(), projects);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and because one side may lack the closing slash.
    EXPECT_EQ(QFileInfo(dialog.Dir1->path()).canonicalFilePath(), QFileInfo(projects).canonicalFilePath());
    // A click in the folder list takes the project's folder.
    dialog.Dir1_MouseUp();
    EXPECT_EQ(QFileInfo(dialog.Text1->text()).canonicalFilePath(), QFileInfo(projects).canonicalFilePath());
    EXPECT_TRUE(dialog.Text1->text().endsWith(u'/'));
    // 参照 -> a folder -> 選択, for the data folder and for the BMP folder.
    for (int option : {1, 3}) {
        SCOPED_TRACE(option);
        dialog.Options->setValue(option, true);
        const QString chosen = option == 1 ? projects + "KEEP" : folder.path() + "PROJECTS";
        // The script has to be in place before the click, since the folder dialog is answered by
        // it while open; accept() then closes it. The cast relies on a QFileDialog being what is
        // shown.
        platform::ScriptedDialogs script;
        script.onShow([&](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(chosen);
            d.accept();
        });
        dialog.Drive1->click();
        QLineEdit* box = option == 1 ? dialog.Text1 : dialog.Text3;
        EXPECT_EQ(QFileInfo(box->text()).canonicalFilePath(), QFileInfo(chosen).canonicalFilePath());
        EXPECT_TRUE(box->text().endsWith(u'/'));
        EXPECT_EQ(QFileInfo(dialog.Dir1->path()).canonicalFilePath(), QFileInfo(chosen).canonicalFilePath());
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StructShell, SettingsFromTheMenuCanBeUsedWhileTheMainWindowWaits) {
    start();
    // With a stored line in the file 取消 is offered; an entirely empty file would hide it.
    WriteAll(folder.file("Muprset.isu"), "\"/data/\"\r\n");
    main->show();
    main->Smenu1->trigger();
    // A QPointer becomes null when the dialog is deleted, so it can still be tested after the
    // dialog has closed itself.
    QPointer<ForkPRset> dialog = main->findChild<ForkPRset*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(main->isEnabled());
    const QList<QWidget*> controls = {dialog.data(),     dialog->Command1,  dialog->Command2,
                                      dialog->Text4,     dialog->Drive1,    dialog->Dir1,
                                      dialog->Option2,   dialog->Combo1[1], dialog->Combo2[0]};
    // Disabling a widget in Qt disables its children too, and the dialog is a child of the
    // disabled main window. Each control is therefore checked, not just the dialog.
    for (QWidget* w : controls) EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    // Esc leaves it as 取消 does, and the main window takes input again.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.data(), &esc);
    // No event loop runs here, so a pending deletion of the closed dialog is carried out by hand.
    // Otherwise findChild could return the old dialog after the second opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // Opened again, 取消 is a button that can be pressed.
    main->Smenu1->trigger();
    dialog = main->findChild<ForkPRset*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->Command2->isVisible());
    dialog->Command2->click();
    EXPECT_TRUE(main->isEnabled());
}

// Help without a page or without a browser used to do nothing at all.
TEST_F(StructShell, HelpSaysWhatCouldNotBeOpened) {
    start();
    platform::ScriptedMsgBoxes boxes;
    // A start that reports false stands for a missing browser. The first click fails earlier,
    // because the page does not exist yet, and so gives a different message from the second.
    platform::SetStartHook([](const QString&, const QStringList&) { return false; });  // no browser
    main->Hmenu1->trigger();  // and no page
    QDir().mkpath(folder.path() + "help");
    WriteAll(folder.path() + "help/TALVEN-KZ.html", "<html></html>");
    main->Hmenu1->trigger();
    QStringList opened;
    platform::SetStartHook([&](const QString& path, const QStringList&) {
        opened << path;
        return true;
    });
    main->Hmenu1->trigger();  // a browser: no message
    // The hook is global and refers to a local list, so it is removed before the checks that may
    // leave the test early.
    platform::SetStartHook({});
    // Three clicks but two messages: no page, then a page without a browser. The third click opens
    // the page silently.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("ヘルプファイルが見つかりません。")));
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("ヘルプを表示できません。")));
    EXPECT_TRUE(boxes.shown()[1].text.endsWith("help/TALVEN-KZ.html"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("ヘルプ"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("help/TALVEN-KZ.html"));
}

TEST_F(StructShell, SettingsDialogClosingRefreshesTheLayoutWindow) {
    start();
    QStringList calls;
    Hooks().LayoutPrset = [&] { calls << "Prset"; };
    Hooks().KzOutInit = [&] { calls << "KzOutInit"; };
    // In state 91 the layout window is the one in use, so closing the settings has to pass the new
    // values on to it.
    StructDrawState = 91;
    {
        ForkPRset dialog(main.get());
        EXPECT_TRUE(dialog.Command2->isHidden());  // an empty file: only 設定 leaves
        // Even leaving without saving triggers the refresh, and in a fixed order: LayoutPrset
        // first, KzOutInit after it.
        dialog.done(QDialog::Rejected);
    }
    EXPECT_EQ(calls, QStringList({"Prset", "KzOutInit"}));
    // The state is a global that the fixture does not reset, so it is put back to idle for the
    // tests that follow.
    StructDrawState = 99;
}

}  // namespace
