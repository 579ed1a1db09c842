#include "design/project_ui/dir_list.h"
#include "design/project_ui/form_data.h"
#include "design/project_ui/tests/project_ui_test_support.h"

#include "base/record_file.h"
#include "base/run_error.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <chrono>
#include <sys/wait.h>
#include <unistd.h>
#include <future>
#include <thread>

using namespace design;
using platform::MsgResult;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

class FormDataTest : public project_ui_test::ProjectUiTest {
protected:
    void SetUp() override {
        ProjectUiTest::SetUp();
        FolderList(1) = program.dataPath();
        data = program.dataPath();
        // The new-user house as it was entered, a second project, and what
        // else the user keeps in the folder: all of it is copied.
        const QString house = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house"));
        for (const QString& name : QDir(house).entryList(QDir::Files)) files[name] = ReadAll(house + u'/' + name);
        const std::pair<QString, QByteArray> own[] = {
            {"XY12.M2", QByteArray("\x00\x01\xff", 3)}, {"XY12.K1", "k1"}, {"HOUSE1TG.csv", "tg"},
            {"notes.txt", "the user's notes"}, {QStringLiteral("見積 2026.xlsx"), QByteArray(3000, 'x')},
            {"README", ""}};
        for (const auto& [name, bytes] : own) files[name] = bytes;
        for (auto it = files.cbegin(); it != files.cend(); ++it) WriteAll(data + it.key(), it.value());
        // Not copied: a hidden file, a subfolder, a link (here one that leads
        // out of the folder) and the lock file of a save of the index.
        WriteAll(data + ".hidden.M1", "hidden");
        QDir(data).mkpath("sub");
        WriteAll(data + "sub/CD.M1", "in a subfolder");
        WriteAll(program.path() + "outside.txt", "outside the data folder");
        QFile::link(program.path() + "outside.txt", data + "link.M1");
        WriteAll(data + "MPLNDAT.IDX.lck", "");
    }
    QString backup() const { return program.path() + "Backup/"; }

    QString data;
    QMap<QString, QByteArray> files;
};

TEST_F(FormDataTest, EveryRegularFileOfTheFolderIsListed) {
    QStringList expected = files.keys();
    expected.sort();
    EXPECT_EQ(BackupFiles(data), expected);
    EXPECT_THROW(BackupFiles(program.path() + "none/"), base::RunError);
}

TEST_F(FormDataTest, FirstOpeningCreatesTheBackupFolderAndShowsBothFolders) {
    FormData form;
    EXPECT_TRUE(QDir(backup()).exists());
    EXPECT_EQ(form.backupFolder(), backup());
    EXPECT_EQ(form.Label3->text(), data);
    EXPECT_EQ(form.Command2->text(), QStringLiteral("開　　始"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("↓"));
    form.Option1[1]->click();
    EXPECT_EQ(form.Command2->text(), QStringLiteral("復元を開始"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("↑"));
    form.Option1[0]->click();
    EXPECT_EQ(form.Command2->text(), QStringLiteral("保存の開始"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("↓"));
}

TEST_F(FormDataTest, BackupThenRestoreGivesIdenticalFiles) {
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("図面データをバックアップ保存場所に保存しますか？"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("保存・復元　開始確認"));
        EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(boxes.beeps(), 1);
    }
    QStringList copied = QDir(backup()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected = files.keys();
    expected.sort();
    EXPECT_EQ(copied, expected);  // every file, but no hidden file, no subfolder, no link, no lock
    EXPECT_FALSE(QFileInfo(backup() + "link.M1").exists());
    EXPECT_FALSE(QDir(backup() + "sub").exists());

    // Spoil the data folder, then restore; a file the backup lacks stays, a
    // file the user added to the backup comes over too.
    WriteAll(data + "HOUSE1.M1", "changed");
    WriteAll(data + "notes.txt", "changed");
    QFile::remove(data + "XY12.K1");
    WriteAll(data + "ZZ.M1", "only in the data folder");
    WriteAll(backup() + "plan.pdf", "added to the backup");
    files["plan.pdf"] = "added to the backup";
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.shown().last().text, QStringLiteral("バックアップ保存場所から図面データを復元しますか？"));
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(ReadAll(data + it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(ReadAll(data + "ZZ.M1"), QByteArray("only in the data folder"));
    EXPECT_EQ(ReadAll(program.path() + "outside.txt"), QByteArray("outside the data folder"));
    EXPECT_TRUE(errors.isEmpty());
}

int g_dieAtSync = 0;

// A save of three files of `folder` killed among its renames: its list of
// renames in place and its first file renamed, the other two not yet.
void SaveKilledAmongItsRenames(const QString& folder, const QStringList& names, const QByteArray& tag) {
    const pid_t child = ::fork();
    if (child == 0) {
        g_dieAtSync = 1;
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            if (--g_dieAtSync == 0) ::_exit(0);
        });
        try {
            base::FileBatch batch;
            for (const QString& n : names) batch.stage(folder + n, tag + n.toLatin1());
            batch.commit();
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList first = QDir(folder).entryList({"." + names[0] + ".tmp*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(::rename(QFile::encodeName(folder + first[0]).constData(), QFile::encodeName(folder + names[0]).constData()), 0);
}

// A save of the source folder left half-way is finished before the copying,
// for a backup and for a restore: the copy holds the project whole (all its
// files of that save), never its first file new and the others old.
TEST_F(FormDataTest, SaveLeftHalfWayIsFinishedBeforeTheFolderIsCopied) {
    const QStringList saved = {"HOUSE1.M1", "HOUSE1.M2", "HOUSE1.CGK"};
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        QDir().mkpath(backup());
        const QString source = restore ? backup() : data;
        const QString target = restore ? data : backup();
        for (auto it = files.cbegin(); it != files.cend(); ++it) WriteAll(source + it.key(), it.value());
        const QByteArray tag = restore ? "restored " : "backed up ";
        ASSERT_NO_FATAL_FAILURE(SaveKilledAmongItsRenames(source, saved, tag));
        ASSERT_EQ(ReadAll(source + "HOUSE1.M2"), files["HOUSE1.M2"]);  // left half-way
        FormData form;
        if (restore) form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        for (const QString& n : saved) {
            EXPECT_EQ(ReadAll(target + n), tag + n.toLatin1()) << n.toStdString();
            EXPECT_EQ(ReadAll(source + n), tag + n.toLatin1()) << n.toStdString();
        }
        EXPECT_TRUE(QDir(source).entryList({".tlvsave.*", ".*.tmp*"}, QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(target).entryList({".tlvsave.*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A link in the backup folder under a file's name is not written through to
// a file outside that folder: the copying stops with its message.
TEST_F(FormDataTest, ALinkOutOfTheBackupFolderIsNotWrittenThrough) {
    QDir().mkpath(backup());
    WriteAll(program.path() + "elsewhere.txt", "not the backup's");
    ASSERT_TRUE(QFile::link(program.path() + "elsewhere.txt", backup() + "notes.txt"));
    FormData form;
    boxes.answer(MsgResult::Yes);
    form.Command2->click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("保存先を確認してください。"));
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(ReadAll(program.path() + "elsewhere.txt"), QByteArray("not the backup's"));
    EXPECT_TRUE(errors.isEmpty());
}

// The restore copies the project index under its lock: it waits for a save
// that holds it and then copies.
TEST_F(FormDataTest, RestoreTakesTheIndexLock) {
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
    }
    WriteAll(data + "MPLNDAT.IDX", "written by a save");
    std::promise<void> held;
    std::thread saver([&] {
        base::FileLock lock(data + "MPLNDAT.IDX");
        held.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    held.get_future().wait();
    QElapsedTimer t;
    t.start();
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const qint64 waited = t.elapsed();
    saver.join();
    EXPECT_GE(waited, 300);
    EXPECT_EQ(ReadAll(data + "MPLNDAT.IDX"), files["MPLNDAT.IDX"]);
    EXPECT_FALSE(QFile::exists(data + "MPLNDAT.IDX.lck"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormDataTest, AnsweringNoCopiesNothingAndStays) {
    FormData form;
    boxes.answer(MsgResult::No);
    form.Command2->click();
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(QDir(backup()).entryList(QDir::Files).isEmpty());
}

TEST_F(FormDataTest, RestoreOntoTheDataFolderItselfIsRefused) {
    FormData form;
    form.Drive1_Change(data);
    EXPECT_EQ(form.backupFolder(), data);
    form.Option1[1]->click();
    form.Command2->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("※")));
    EXPECT_EQ(form.result(), 0);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(ReadAll(data + it.key()), it.value());
}

TEST_F(FormDataTest, ReadOnlyTargetStopsTheCopyingWithItsMessage) {
    QDir().mkpath(backup());
    WriteAll(backup() + "HOUSE1.M1", "old backup");
    QFile::setPermissions(backup() + "HOUSE1.M1", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    FormData form;
    boxes.answer(MsgResult::Yes);
    form.Command2->click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("保存先を確認してください。"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("書き込み不可"));
    EXPECT_EQ(form.result(), 0);  // the dialog stays open
    EXPECT_EQ(ReadAll(backup() + "HOUSE1.M1"), QByteArray("old backup"));
    // Files before it in name order were copied, those after it were not.
    EXPECT_TRUE(QFile::exists(backup() + "HOUSE1.CGK"));
    EXPECT_FALSE(QFile::exists(backup() + "XY12.K1"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormDataTest, EmptySourceClosesWithoutCopying) {
    QDir().mkpath(backup());
    FormData form;
    form.Option1[1]->click();
    boxes.answer(MsgResult::Yes);
    form.Command2->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ReadAll(data + "HOUSE1.M1"), files.value("HOUSE1.M1"));
}

TEST_F(FormDataTest, CancelClosesWithoutCopying) {
    FormData form;
    form.Command3->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(QDir(backup()).entryList(QDir::Files).isEmpty());
}

}  // namespace
