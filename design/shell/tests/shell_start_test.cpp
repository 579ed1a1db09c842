// Start-up, the menu states, the window placement file and closing.
#include "base/testing/test_support.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/shell/window_place.h"
#include "design/state.h"
#include "platform/single_instance.h"
#include "platform/twips.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>

#include <functional>

namespace design::testing {
namespace {

using testing_support::ReadAll;
using testing_support::WriteAll;

TEST_F(ShellTest, FirstStartLeavesTheProgramIdleWithDrawingEntriesOff) {
    // Dirty state from an earlier run of the process must not survive start-up.
    EditMode = 3;
    ProjectSettings(1) = 77;
    ProjectCode = QStringLiteral("OLD");
    Start();
    ASSERT_TRUE(main);
    EXPECT_TRUE(errors.isEmpty());

    // The settings file and the placement file exist afterwards, empty.
    EXPECT_TRUE(QFile::exists(folder.file("Muprset.isu")));
    EXPECT_TRUE(ReadAll(folder.file("Muprset.isu")).isEmpty());
    EXPECT_TRUE(QFile::exists(folder.file("TLMA.siz")));
    EXPECT_TRUE(ReadAll(folder.file("TLMA.siz")).isEmpty());

    const int expected[15] = {500, 3000, 6000, 9000, 12000, 15000, 1, 105, 3, 1820, 0, 0, 0, 0, 0};
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(ProjectSettings(k), expected[k - 1]) << k;
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_EQ(EditMode, 99);
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_EQ(ZoomScale, 1.0f);
    EXPECT_EQ(SnapPitch, 1);
    EXPECT_EQ(main->Combo1->currentText(), QStringLiteral("1/2"));
    EXPECT_TRUE(ProjectCode.isEmpty());
    EXPECT_TRUE(FolderList(1).isEmpty());
    EXPECT_EQ(WindowPlaceOff, 0);
    for (int floor = 1; floor <= 5; ++floor) {
        EXPECT_EQ(PlanElementNext(1, floor), 1);
        EXPECT_EQ(SymbolElementNext(1, floor), 1);
        EXPECT_EQ(RoomNext(floor), 1);
    }

    EXPECT_EQ(main->windowTitle(), QStringLiteral("ＴＡＬＶＥＮ  3.91"));
    EXPECT_EQ(main->Label5->text(), QStringLiteral("※最初にファイル名を設定して下さい。"));
    EXPECT_TRUE(main->StartPanelShown());

    const QList<QAction*> off = {main->Fmenu2,  main->Fmenu3,  main->Fmenu4,  main->Fmenu5,  main->Fmenu6,
                                 main->Fmenu7,  main->Fmenu8,  main->Fmenu9,  main->Fmenu11, main->Fmenu12,
                                 main->Fmenu13, main->Fmenu15, main->Fmenu16, main->Emenu1,  main->Emenu2,
                                 main->Emenu3,  main->Emenu4,  main->Vmenu2,  main->Vmenu3,  main->Vmenu4,
                                 main->Vmenu5,  main->Vmenu6,  main->Vmenu7,  main->Vmenu8,  main->Pmenu1,
                                 main->Pmenu2};
    for (QAction* a : off) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    const QList<QAction*> on = {main->Fmenu1,  main->Fmenu14, main->Smenu1, main->Smenu2, main->Smenu3,
                                main->Smenu4,  main->Hmenu1,  main->Hmenu2, main->Hmenu3};
    for (QAction* a : on) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(main->Fmenu17->isVisible());
    // No structural program in the folder: its entry is hidden, its button stays.
    EXPECT_FALSE(main->Fmenu16->isVisible());
    EXPECT_TRUE(main->Command1[0]->isEnabled());
    for (int i = 1; i <= 23; ++i) EXPECT_FALSE(main->Command1[i]->isEnabled()) << i;
    EXPECT_EQ(main->Command1[16]->text(), QStringLiteral("構造図作成"));
}

TEST_F(ShellTest, DataFolderAndPlacementFlagComeFromTheSettingsFile) {
    const QString data = folder.path() + "DATA3";
    struct Case {
        QString line1, line16;
        QString folder;
        int placeOff;
    } cases[] = {
        {data, "0", data + "/", 0},
        {data + "/", "1", data + "/", 1},
        {data + "\\", "", data + "/", 0},
        {"", "1", "", 1},
    };
    for (const Case& c : cases) {
        WriteEnv(Env(c.line1, c.line16));
        Start();
        ASSERT_TRUE(main);
        EXPECT_EQ(FolderList(1), c.folder) << c.line1.toStdString();
        EXPECT_EQ(WindowPlaceOff, c.placeOff) << c.line16.toStdString();
        main.reset();
    }
    // A structural program in the folder shows its entry (still disabled).
    WriteAll(folder.file("TLVWSXKZ"), "#!/bin/sh\n");
    QFile::setPermissions(folder.file("TLVWSXKZ"), QFile::permissions(folder.file("TLVWSXKZ")) | QFileDevice::ExeOwner);
    Start();
    EXPECT_TRUE(main->Fmenu16->isVisible());
    EXPECT_FALSE(main->Fmenu16->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

// A line 16 that is no small number used to raise error 6 and end start-up
// before the main window existed, so 環境設定 could not be reached.
TEST_F(ShellTest, PlacementFlagThatIsNoSmallNumberCountsAsZero) {
    struct Case {
        QString line16;
        int placeOff;
    } cases[] = {{"40000", 0}, {"99999", 0}, {"-40000", 0}, {"1e30", 0}, {"abc", 0}, {"2", 2}, {"32767", 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line16.toStdString());
        WriteEnv(Env(folder.dataPath(), c.line16));
        Start();
        ASSERT_TRUE(main);
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(WindowPlaceOff, c.placeOff);
        // The idle main window: the project entry and the settings on, drawing off.
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->Fmenu1->isEnabled());
        EXPECT_TRUE(main->Smenu1->isEnabled());
        EXPECT_FALSE(main->Fmenu12->isEnabled());
        EXPECT_TRUE(main->StartPanelShown());
        main.reset();
    }
}

// Run alone, the design program used to leave a missing data folder missing,
// and the project chooser then fell back to the program folder.
TEST_F(ShellTest, MissingDataFolderIsMadeAgainAtStart) {
    const QString data = folder.path() + "GONE";
    ASSERT_FALSE(QFileInfo::exists(data));
    WriteEnv(Env(data, "0"));
    Start();
    ASSERT_TRUE(main);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(FolderList(1), data + "/");
    main.reset();

    // A folder that cannot be made (a file in the way, a missing parent such
    // as a disk not mounted) is reported, and the program still starts.
    WriteAll(folder.file("FILE"), "x");
    for (const QString& bad : {folder.path() + "FILE/DATA", folder.path() + "NOTMOUNTED/DATA"}) {
        errors.clear();
        WriteEnv(Env(bad, "0"));
        Start();
        ASSERT_TRUE(main);
        EXPECT_EQ(errors, QList<int>{76});
        EXPECT_TRUE(main->Fmenu1->isEnabled());
        EXPECT_FALSE(main->Fmenu12->isEnabled());
        main.reset();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "NOTMOUNTED"));
}

// A settings file that cannot be read as one is reported, or read for what
// it holds, and the program still comes up idle with its project and
// settings entries on: a folder in its place cannot be opened (70, at the
// read for the placement flag and again for the data folder; both keep their
// presets), bytes that are no text give a data folder that cannot be made
// (76), and a quote never closed ends at its line's end.
TEST_F(ShellTest, DamagedSettingsFileStillStartsTheProgram) {
    const QString env = folder.file("Muprset.isu");
    struct Case {
        const char* name;
        std::function<void()> make;
        QList<int> errors;
        QString dataFolder;  // "*": whatever the bytes name
    } cases[] = {
        {"folder", [&] { QDir().mkpath(env); }, {70, 70}, ""},
        {"binary", [&] { WriteAll(env, QByteArray("\x00\xff\x81\x22\x0d\x00\xfe\x0a\x00", 9).repeated(40)); },
         {76}, "*"},
        {"open quote", [&] { WriteAll(env, "\"" + folder.dataPath().toUtf8() + "\r\n\"0\r\n"); }, {},
         folder.dataPath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(env).removeRecursively();
        QFile::remove(env);
        c.make();
        errors.clear();
        Start();
        ASSERT_TRUE(main);
        EXPECT_EQ(errors, c.errors);
        if (c.dataFolder != "*") EXPECT_EQ(FolderList(1), c.dataFolder);
        EXPECT_EQ(WindowPlaceOff, 0);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(EditMode, 99);
        EXPECT_TRUE(main->Fmenu1->isEnabled());
        EXPECT_TRUE(main->Smenu1->isEnabled());
        EXPECT_FALSE(main->Fmenu12->isEnabled());
        main.reset();
    }
    QDir(env).removeRecursively();
}

TEST_F(ShellTest, DrawingStateThenIdleState) {
    Start();
    main->SetPrompt(QStringLiteral("◎始点を指示して下さい。"));
    PromptCache = QStringLiteral("x");
    main->Fmenu12->setEnabled(true);
    main->Emenu2->setEnabled(true);
    main->Vmenu8->setEnabled(true);
    main->ZMset0();
    for (QAction* a : {main->Fmenu1, main->Fmenu2, main->Fmenu3, main->Fmenu9, main->Fmenu14, main->Pmenu1,
                       main->Pmenu2, main->Fmenu11})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // The palette's own entries are left as they were.
    EXPECT_TRUE(main->Fmenu12->isEnabled());
    EXPECT_TRUE(main->Emenu2->isEnabled());
    EXPECT_TRUE(main->Msg->text().isEmpty());
    EXPECT_TRUE(PromptCache.isEmpty());

    main->SetPrompt(QStringLiteral("x"));
    main->ZMset1();
    for (QAction* a : {main->Fmenu1, main->Fmenu2, main->Fmenu3, main->Fmenu9, main->Fmenu14, main->Pmenu1,
                       main->Pmenu2, main->Fmenu11})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (QAction* a : {main->Fmenu12, main->Fmenu13, main->Emenu1, main->Emenu2, main->Emenu3, main->Emenu4,
                       main->Vmenu2, main->Vmenu3, main->Vmenu4, main->Vmenu5, main->Vmenu6, main->Vmenu7,
                       main->Vmenu8})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(main->Msg->text().isEmpty());
}

// A palette that closes the way every palette does.
class AskingPalette : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override {
        if (ConfirmClose())
            e->accept();
        else
            e->ignore();
    }
};

TEST_F(ShellTest, CloseQuestionAnsweredNoLeavesEverythingOpen) {
    Start();
    QPointer<QMdiSubWindow> sub = main->AddChild(new AskingPalette);
    sub->show();
    CloseConfirmed = 0;

    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(main->close());
    ASSERT_EQ(boxes.shown().size(), 1);  // asked once, by the palette
    const platform::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("終了してよろしいですか？"));
    EXPECT_EQ(box.title, QStringLiteral("ＴＡＬＶＥＮ の終了"));
    EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(box.icon, platform::MsgIcon::Question);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_TRUE(sub);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(CloseConfirmed, 0);
    EXPECT_TRUE(ReadAll(folder.file("TLMA.siz")).isEmpty());

    // Yes at the palette closes everything without a second question.
    boxes.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(ReadAll(folder.file("TLMA.siz")).count("\r\n"), 5);
}

TEST_F(ShellTest, CloseBoxWithoutChildrenAsksTheFrame) {
    Start();
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(main->isVisible());
    // The exit command asks nothing.
    main->Fmenu14_Click();
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ShellTest, PlacementFileCases) {
    using platform::Px;
    struct Case {
        const char* name;
        QByteArray file;  // null: no file
        QString placeOff;
        Qt::WindowState state;
        bool applied;  // stored position and size applied
    } cases[] = {
        {"normal with sizes", "0\r\n150\r\n300\r\n6000\r\n9000\r\n", "0", Qt::WindowNoState, true},
        {"blanks around numbers", " 0 \r\n 150\r\n300 \r\n6000\r\n 9000\r\n", "0", Qt::WindowNoState, true},
        {"stored maximized", "2\r\n150\r\n300\r\n6000\r\n9000\r\n", "0", Qt::WindowMaximized, false},
        {"height 0", "0\r\n150\r\n300\r\n0\r\n9000\r\n", "0", Qt::WindowNoState, false},
        {"state out of range", "7\r\n150\r\n300\r\n6000\r\n9000\r\n", "0", Qt::WindowNoState, true},
        {"only two values", "0\r\n150\r\n", "0", Qt::WindowNoState, false},
        {"placement off", "0\r\n150\r\n300\r\n6000\r\n9000\r\n", "1", Qt::WindowMaximized, false},
        {"missing file", QByteArray(), "0", Qt::WindowNoState, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file("TLMA.siz"));
        if (!c.file.isNull()) WriteAll(folder.file("TLMA.siz"), c.file);
        WriteEnv(Env(folder.dataPath(), c.placeOff));
        Start();
        ASSERT_TRUE(main);
        EXPECT_EQ(bool(main->windowState() & Qt::WindowMaximized), c.state == Qt::WindowMaximized);
        if (c.applied) {
            EXPECT_EQ(main->size(), QSize(Px(9000), Px(6000)));
            EXPECT_EQ(main->pos(), QPoint(Px(300), Px(150)));
        } else if (c.state == Qt::WindowNoState) {
            EXPECT_NE(main->size(), QSize(Px(9000), Px(6000)));
        }
        EXPECT_TRUE(QFile::exists(folder.file("TLMA.siz")));
        main.reset();
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ShellTest, BadPlacementValueIsReportedAndStartUpGoesOn) {
    struct Case {
        QByteArray file;
        int error;
    } cases[] = {{"0\r\nabc\r\n", 13}, {"0\r\n150\r\n300\r\n99999\r\n9000\r\n", 6}};
    for (const Case& c : cases) {
        errors.clear();
        WriteAll(folder.file("TLMA.siz"), c.file);
        Start();
        ASSERT_TRUE(main);
        EXPECT_EQ(errors, QList<int>{c.error});
        EXPECT_EQ(EditMode, 99);
        EXPECT_EQ(main->Label5->text(), QStringLiteral("※最初にファイル名を設定して下さい。"));
        EXPECT_FALSE(main->Fmenu2->isEnabled());
        EXPECT_EQ(ReadAll(folder.file("TLMA.siz")), c.file);  // never rewritten by the reader
        main.reset();
    }
}

TEST_F(ShellTest, ExitWritesThePlacementOnlyWhenKept) {
    using platform::Px;
    WriteAll(folder.file("TLMA.siz"), "0\r\n150\r\n300\r\n6000\r\n9000\r\n");
    Start();
    main->resize(Px(9600), Px(6300));
    main->Fmenu14_Click();
    EXPECT_EQ(ReadAll(folder.file("TLMA.siz")), QByteArray("0\r\n150\r\n300\r\n6300\r\n9600\r\n"));
    EXPECT_EQ(CloseConfirmed, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    main.reset();

    // Read back as written.
    WindowPlace place;
    ReadWindowPlaceFile(place);
    EXPECT_EQ(place.state, 0);
    EXPECT_EQ(place.height, 6300);
    EXPECT_EQ(place.width, 9600);

    WriteEnv(Env(folder.dataPath(), "1"));
    const QByteArray before = "0\r\n15\r\n30\r\n4500\r\n6000\r\n";
    WriteAll(folder.file("TLMA.siz"), before);
    Start();
    main->Fmenu14_Click();
    EXPECT_EQ(ReadAll(folder.file("TLMA.siz")), before);
}

TEST_F(ShellTest, ChildWindowsKeepAMinimumFrameSizeAndMinimizingIsUndone) {
    using platform::Px;
    WriteAll(folder.file("TLMA.siz"), "0\r\n150\r\n300\r\n6000\r\n9000\r\n");
    Start();
    QCoreApplication::processEvents();
    OpenPalette = 1;
    main->resize(Px(3000), Px(3000));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(main->FrameWidthTw(), 6000 - platform::TwipsPerPixel);
    EXPECT_GE(main->FrameHeightTw(), 5000 - platform::TwipsPerPixel);

    OpenPalette = 0;  // no child window: the frame may be made smaller
    main->resize(Px(3000), Px(3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(main->size(), QSize(Px(3000), Px(3000)));

    main->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(main->windowState() & Qt::WindowMinimized);
}

TEST_F(ShellTest, SecondCopyEndsAtOnce) {
    const QString exe = testing_support::BuildProgramFolder() + "TlvWINSX";
    if (!QFile::exists(exe)) GTEST_SKIP() << "TlvWINSX not built";
    // This process holds the program's lock (or a copy started by the user
    // already does): the started copy must end by itself.
    platform::SingleInstance running(QString::fromUtf8(InstanceName));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(exe, {});
    ASSERT_TRUE(second.waitForStarted());
    const bool ended = second.waitForFinished(60000);
    if (!ended) second.kill();
    EXPECT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

}  // namespace
}  // namespace design::testing
