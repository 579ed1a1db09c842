/*
 * Runs the launcher's start routine against a temporary program folder and checks its result, the
 * program starts it asks for, the windows shown and the files left behind. The fixture's hook
 * turns each start into a list entry, so a test lays out files, calls LaunchStart, then reads the
 * list and the folder. The files steer the path taken: with Muprset.isu present the design program
 * is started directly if it exists, without it the settings dialog comes first.
 */
#include "launcher/launch_start.h"

#include "base/testing/test_support.h"
#include "launcher/form_prw.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/single_instance.h"
#include "shared/file_names.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

struct Started {
    QString path;
    QStringList args;
};

// A launcher run with no splash hold, with program starts recorded.
class LaunchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        launcher::SplashHoldMs = 0;
        // The hook captures this fixture, so TearDown must clear it before the fixture goes;
        // returning true reports the start as successful.
        platform::SetStartHook([this](const QString& path, const QStringList& args) {
            started.append({path, args});
            return true;
        });
    }
    void TearDown() override {
        platform::SetStartHook({});
        launcher::SplashHoldMs = 5000;
    }
    void MakeDesignProgram() {
        const QString exe = pf.file("TlvWINSX");
        WriteAll(exe, "#!/bin/sh\n");
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    }
    // Names only, sorted so that two snapshots compare equal; hidden entries count, but changed
    // contents do not show.
    QStringList Entries() const {
        QStringList e = QDir(pf.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        e.sort();
        return e;
    }
    TempProgramFolder pf;
    QList<Started> started;
    platform::ScriptedMsgBoxes boxes;
};

}  // namespace

TEST_F(LaunchFixture, StartsTheDesignProgramAfterRepairingLibraries) {
    MakeDesignProgram();
    WriteAll(pf.file("Muprset.isu"), "\"/srv/data/\"\r\n");
    // An empty .tlk beside a filled .X is the state to repair: the symbols must end up in the .tlk
    // and the .X must go.
    WriteAll(pf.file("MUHDAT.tlk"), {});
    WriteAll(pf.file("MUHDAT.X"), "SYMBOLS");
    EXPECT_EQ(launcher::LaunchStart(), 0);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].path, pf.file("TlvWINSX"));
    EXPECT_TRUE(started[0].args.isEmpty());
    EXPECT_EQ(ReadAll(pf.file("MUHDAT.tlk")), "SYMBOLS");
    EXPECT_FALSE(QFile::exists(pf.file("MUHDAT.X")));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The splash is gone when the launcher ends.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

TEST_F(LaunchFixture, MissingDesignProgramEndsQuietly) {
    WriteAll(pf.file("Muprset.isu"), "\"/srv/data/\"\r\n");
    EXPECT_EQ(launcher::LaunchStart(), 0);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LaunchFixture, SecondStartEndsAtOnceAndTouchesNothing) {
    MakeDesignProgram();
    WriteAll(pf.file("ZUDUROV.tlk"), {});
    WriteAll(pf.file("ZUDUROV.X"), "SYMBOLS");
    const QStringList before = Entries();
    platform::SingleInstance first(QString::fromUtf8(names::LauncherProgram));
    // Held here, or by a launcher the user started: either way this start must end at once.
    platform::ScriptedDialogs dialogs;
    EXPECT_EQ(launcher::LaunchStart(), 0);
    EXPECT_TRUE(started.isEmpty());
    // With no Muprset.isu here, a start that got past the lock would have opened the settings
    // dialog.
    EXPECT_TRUE(dialogs.shownTitles().isEmpty());
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(ReadAll(pf.file("ZUDUROV.tlk")).isEmpty());
}

// A launcher the user had running used to make the launcher tests fail: the
// tests took the same lock.
TEST_F(LaunchFixture, TheUsersRunningLauncherDoesNotBlockTheTests) {
    MakeDesignProgram();
    WriteAll(pf.file("Muprset.isu"), "\"/srv/data/\"\r\n");
    const QByteArray ours = qgetenv(platform::LockFolderVariable);
    ASSERT_FALSE(ours.isEmpty());
    // The variable is unset only while the second lock is taken, so that lock lands outside the
    // tests' folder. It must be back before LaunchStart, or the launcher would meet the held lock
    // and start nothing.
    qunsetenv(platform::LockFolderVariable);
    platform::SingleInstance users(QString::fromUtf8(names::LauncherProgram));  // as the user's copy takes it
    qputenv(platform::LockFolderVariable, ours);
    EXPECT_EQ(launcher::LaunchStart(), 0);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(LaunchFixture, FirstRunOpensTheSettingsDialogInsteadOfTheDesignProgram) {
    MakeDesignProgram();
    platform::ScriptedDialogs dialogs;
    // The cast relies on the settings window being the only dialog shown; the handler must be set
    // before LaunchStart.
    dialogs.onShow([](QDialog& d) { static_cast<launcher::FormPRW&>(d).Command1_Click(); });
    EXPECT_EQ(launcher::LaunchStart(), 0);
    EXPECT_EQ(dialogs.shownTitles(), QStringList{"環境設定"});
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")).count("\r\n"), 16);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].path, pf.file("TlvWINSX"));

    // From now on the launcher starts the design program directly.
    EXPECT_FALSE(launcher::SettingsUnset());
    // Cleared so that the next count covers the second run alone; the dialog titles are kept, so a
    // size still at 1 means no new dialog.
    started.clear();
    EXPECT_EQ(launcher::LaunchStart(), 0);
    EXPECT_EQ(dialogs.shownTitles().size(), 1);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(LaunchFixture, FirstRunCancelledLeavesNoSettingsFile) {
    MakeDesignProgram();
    platform::ScriptedDialogs dialogs;
    // Cancelling must also hold back the design program, although it is there to start.
    dialogs.onShow([](QDialog& d) { static_cast<launcher::FormPRW&>(d).Command2_Click(); });
    EXPECT_EQ(launcher::LaunchStart(), 0);
    EXPECT_FALSE(QFile::exists(pf.file("Muprset.isu")));
    EXPECT_TRUE(started.isEmpty());
}
