#include "design/project_ui/dir_list.h"
#include "design/project_ui/form_data.h"

#include "base/named_failure.h"
#include "design/project_ui/tests/project_ui_test_support.h"

#include "base/record_file.h"
#include "base/run_error.h"
#include "shared/project/project_index.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <chrono>
#include <sys/wait.h>
#include <unistd.h>
#include <future>
#include <thread>
#include <QtCore/QSet>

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

// A restore into a data folder whose index was cut short or lost: the
// projects made there after the backup, which neither index lists now, are
// written into the index the restore leaves (read here byte by byte), beside
// the backup's own.
TEST_F(FormDataTest, ARestoreListsTheProjectsOfTheFolderThatNeitherIndexLists) {
    QFile::remove(data + "MPLNDAT.IDX.lck");
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    const auto rawCodes = [](const QByteArray& index) {
        QStringList codes;
        for (qsizetype r = 0; r + 256 <= index.size(); r += 256)
            for (int e = 0; e < 6; ++e)
                if (index[r + 42 * e] == '1') codes << QString::fromLatin1(index.mid(r + 42 * e + 1, 6)).trimmed();
        codes.sort();
        return codes;
    };
    for (const int cut : {-1, 0, 41, 100}) {
        SCOPED_TRACE(cut);
        for (const QString code : {"NEW1", "NEW2"})
            projgen::WriteHouse(projgen::ParseHouse("code " + code + "\nfloors 2\nfloor 1\nwall 0 0 4800 0\n"), data);
        const QString index = shared::ProjectIndexPath(data);
        ASSERT_EQ(rawCodes(ReadAll(index)), (QStringList{"HOUSE1", "NEW1", "NEW2"}));
        if (cut < 0)
            QFile::remove(index);
        else
            WriteAll(index, ReadAll(index).left(cut));
        {
            FormData form;
            form.Option1[1]->click();
            boxes.answer(MsgResult::Yes);
            form.Command2->click();
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
        EXPECT_EQ(rawCodes(ReadAll(index)), (QStringList{"HOUSE1", "NEW1", "NEW2"}));
        EXPECT_EQ(ReadAll(index).size() % 256, 0);
        EXPECT_TRUE(errors.isEmpty());
    }
}

// A restore keeps every project of the data folder listed: one made after
// the backup (which the backup neither holds nor lists) keeps its entry and
// its files, and so does one whose files the backup holds without listing
// it; the backup's projects come back with the backup's entries.
TEST_F(FormDataTest, ARestoreKeepsTheProjectsTheBackupDoesNotListListed) {
    QFile::remove(data + "MPLNDAT.IDX.lck");
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    for (const QString code : {"NEW1", "NEW2", "XY12"}) {
        shared::IndexUpdateData d;
        d.floorCount = 2;
        shared::UpdateProjectIndex(data, code, d);
    }
    WriteAll(data + "NEW1.M1", "made after the backup");
    WriteAll(data + "NEW2.M1", "made after the backup");
    WriteAll(data + "NEW2.M2", "made after the backup");
    shared::IdxDel(data, "HOUSE1");
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    QStringList listed;
    for (const auto& e : shared::ReadProjectIndex(data).entries) listed << e.codeText();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"HOUSE1", "NEW1", "NEW2", "XY12"}));
    EXPECT_EQ(ReadAll(data + "NEW1.M1"), QByteArray("made after the backup"));
    EXPECT_EQ(ReadAll(data + "XY12.K1"), files["XY12.K1"]);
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

int g_killAtSyncOfCopy = 0;

// A copy of `from` into `to` in a child process that ends at the copy's
// folder sync number `sync`: 0 when it was ended there, 1 when the copy
// ended before it, 2 when it failed.
int CopyKilledAtSync(const QString& from, const QString& to, int sync) {
    const pid_t child = ::fork();
    if (child == 0) {
        g_killAtSyncOfCopy = sync;
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            if (--g_killAtSyncOfCopy == 0) ::_exit(0);
        });
        base::Trap trap([](int) { return base::TrapAnswer::Leave; });
        bool copied = false;
        try {
            copied = CopyDataFolder(from, to, trap);
        } catch (...) {
        }
        ::_exit(copied ? 1 : 2);
    }
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Two projects in both folders (the target's old, the source's new, each
// version listed with its own floor count), a third only in the source, and
// a file of no project.
void MakeVersions(const QString& folder, const QByteArray& version, int floors, const QStringList& codes) {
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& code : codes) {
        shared::IndexUpdateData d;
        d.floorCount = floors;
        shared::UpdateProjectIndex(folder, code, d);
        for (const char* ext : {".M1", ".M2", ".CGK"}) WriteAll(folder + code + ext, version + code.toLatin1() + ext);
    }
    WriteAll(folder + "notes.txt", version + "notes");
}

// What the next look into the target finds: each project listed with all its
// files of one version and that version's entry, or (one the target did not
// have) neither listed nor any file of it there.
void ExpectEveryProjectWholeOldOrNew(const QString& to) {
    QMap<QString, int> floorsListed;
    for (const shared::ProjectIndexEntry& e : shared::ReadProjectIndex(to).entries) floorsListed[e.codeText()] = e.floorCount;
    for (const QString code : {"AB", "CD", "EF"}) {
        SCOPED_TRACE(code.toStdString());
        QSet<QByteArray> versions;
        for (const char* ext : {".M1", ".M2", ".CGK"}) {
            const QByteArray bytes = QFile::exists(to + code + ext) ? ReadAll(to + code + ext) : QByteArray("none ");
            versions.insert(bytes.left(bytes.indexOf(' ') + 1));
        }
        ASSERT_EQ(versions.size(), 1) << "a project mixed of two versions";
        const QByteArray version = *versions.begin();
        if (version == "none ") {
            EXPECT_EQ(code, "EF");
            EXPECT_FALSE(floorsListed.contains(code)) << "listed without its files";
        } else {
            ASSERT_TRUE(floorsListed.contains(code)) << "files left unlisted";
            EXPECT_EQ(floorsListed[code], version == "old " ? 1 : 2) << "an entry of the other version";
        }
    }
}

// A backup or a restore ended at each point where its changes reach the
// disk leaves every project of the target whole, as it was or as the source
// has it, and listed as that version lists it.
TEST_F(FormDataTest, ACopyCutAtAnyMomentLeavesEveryProjectWholeOldOrNew) {
    const QString from = program.path() + "from/", to = program.path() + "to/";
    int sync = 1, result = 0;
    for (; sync < 80; ++sync) {
        SCOPED_TRACE(sync);
        QDir(from).removeRecursively();
        QDir(to).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(MakeVersions(to, "old ", 1, {"AB", "CD"}));
        ASSERT_NO_FATAL_FAILURE(MakeVersions(from, "new ", 2, {"AB", "CD", "EF"}));
        result = CopyKilledAtSync(from, to, sync);
        ASSERT_TRUE(result == 0 || result == 1) << result;
        ASSERT_NO_FATAL_FAILURE(ExpectEveryProjectWholeOldOrNew(to));
        if (result == 1) break;
    }
    EXPECT_EQ(result, 1);
    EXPECT_GE(sync, 6);
    // Copied whole: every file as the source has it, the index too.
    for (const QString& name : QDir(from).entryList(QDir::Files)) EXPECT_EQ(ReadAll(to + name), ReadAll(from + name)) << name.toStdString();

    // Ended among a project's renames: its list of renames in place and its
    // first file renamed, the others and the index entry not yet.
    SCOPED_TRACE("ended among the first project's renames");
    QDir(from).removeRecursively();
    QDir(to).removeRecursively();
    ASSERT_NO_FATAL_FAILURE(MakeVersions(to, "old ", 1, {"AB", "CD"}));
    ASSERT_NO_FATAL_FAILURE(MakeVersions(from, "new ", 2, {"AB", "CD", "EF"}));
    ASSERT_EQ(CopyKilledAtSync(from, to, 1), 0);
    const QStringList first = QDir(to).entryList({".AB.CGK.tmp*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(::rename(QFile::encodeName(to + first[0]).constData(), QFile::encodeName(to + "AB.CGK").constData()), 0);
    ASSERT_EQ(ReadAll(to + "AB.M1"), QByteArray("old AB.M1"));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryProjectWholeOldOrNew(to));
    EXPECT_EQ(ReadAll(to + "AB.M1"), QByteArray("new AB.M1"));
}

// A plan save of a project into the data folder while a restore copies that
// project (held just before its second file) waits for the restore, then
// saves: the project ends whole, as the save wrote it, and both succeed.
TEST_F(FormDataTest, APlanSaveDuringARestoreWaitsAndLeavesTheProjectWhole) {
    QFile::remove(data + "MPLNDAT.IDX.lck");
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    std::thread saver;
    std::promise<bool> saved;
    std::future<bool> savedDone = saved.get_future();
    bool savedInTheStall = false;
    testing_hooks::SetBeforeCopy([&](const QString& name) {
        if (name != "HOUSE1.M2" || saver.joinable()) return;
        saver = std::thread([&] {
            try {
                // The plan save's unit: plan, roof plan and the index entry.
                base::FileLock lock(shared::ProjectIndexPath(data));
                base::FileBatch batch;
                batch.stage(data + "HOUSE1.M1", "saved M1");
                batch.stage(data + "HOUSE1.M2", "saved M2");
                shared::IndexUpdateData d;
                shared::StageProjectIndexUpdate(data, "HOUSE1", d, lock, batch);
                batch.commit();
                saved.set_value(true);
            } catch (...) {
                saved.set_value(false);
            }
        });
        // The restore stands still here until the save is done, or for long
        // enough that a save able to go on would have done so.
        savedInTheStall = savedDone.wait_for(std::chrono::milliseconds(1500)) == std::future_status::ready;
    });
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    testing_hooks::SetBeforeCopy(nullptr);
    ASSERT_TRUE(saver.joinable());
    saver.join();
    EXPECT_TRUE(savedDone.get());
    EXPECT_FALSE(savedInTheStall) << "the save went on while the restore held the project";
    const QByteArray m1 = ReadAll(data + "HOUSE1.M1"), m2 = ReadAll(data + "HOUSE1.M2");
    EXPECT_TRUE((m1 == "saved M1" && m2 == "saved M2") || (m1 == files["HOUSE1.M1"] && m2 == files["HOUSE1.M2"]))
        << "a project mixed of the save and the backup";
    EXPECT_EQ(m1, QByteArray("saved M1"));
    QStringList listed;
    for (const auto& e : shared::ReadProjectIndex(data).entries) listed << e.codeText();
    EXPECT_TRUE(listed.contains("HOUSE1"));
    EXPECT_TRUE(errors.isEmpty());
}

// With the data folder's index lock held elsewhere past the wait, a restore
// copies nothing: it stops with the error, which names the lock file.
TEST_F(FormDataTest, ARestoreWithTheDataFoldersLockHeldElsewhereCopiesNothing) {
    QFile::remove(data + "MPLNDAT.IDX.lck");
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) WriteAll(data + it.key(), "changed since");
    std::promise<void> held, release;
    std::thread holder([&] {
        base::FileLock lock(shared::ProjectIndexPath(data));
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    QString named;
    base::SetReporter([&](int n) {
        errors.append(n);
        named = base::FileNamedByFailure();
        return base::TrapAnswer::Leave;
    });
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), 0);
    }
    release.set_value();
    holder.join();
    EXPECT_EQ(errors, QList<int>{base::err::PathFileAccess});
    EXPECT_EQ(named, data + "MPLNDAT.IDX.lck") << "the error names the lock file";
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(ReadAll(data + it.key()), QByteArray("changed since")) << it.key().toStdString();
}

// A restore onto a disk too full even for the lock file stops with the full
// disk's error, and copies nothing.
TEST_F(FormDataTest, ARestoreOntoAFullDiskIsToldAsAFullDisk) {
    QFile::remove(data + "MPLNDAT.IDX.lck");
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    WriteAll(data + "HOUSE1.M1", "changed since");
    base::testing_hooks::SetWriteFailure(ENOSPC);
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), 0);
    }
    base::testing_hooks::SetWriteFailure(0);
    EXPECT_EQ(errors, QList<int>{base::err::DiskFull});
    EXPECT_EQ(ReadAll(data + "HOUSE1.M1"), QByteArray("changed since"));
}

// A backup from a data folder this user may only read judges the folder's
// lock without writing: while another user's save holds it past the wait,
// nothing is copied and the lock file is named; with nobody holding it the
// folder is copied. Run in a child as another user where the tests run as
// root, else with the folder made read-only.
TEST_F(FormDataTest, ABackupFromAFolderThisUserMayOnlyReadWaitsForItsLock) {
    QTemporaryDir top;  // reachable by the other user
    ASSERT_TRUE(top.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QString from = top.path() + "/from/", to = top.path() + "/to/";
    ASSERT_NO_FATAL_FAILURE(MakeVersions(from, "new ", 2, {"AB", "CD"}));
    ASSERT_TRUE(QDir().mkpath(to));
    const bool root = ::getuid() == 0;
    const uid_t other = 65534;
    if (root) ASSERT_EQ(::chown(QFile::encodeName(to).constData(), other, other), 0);
    else ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0555), 0);
    // 0 copied, 1 refused with 75 and nothing copied, else another outcome.
    const auto backupInAChild = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            if (root && (::setgid(other) != 0 || ::setuid(other) != 0)) ::_exit(3);
            if (QFileInfo(from).isWritable()) ::_exit(4);
            int error = 0;
            base::Trap trap([&](int n) {
                error = n;
                return base::TrapAnswer::Leave;
            });
            const bool copied = CopyDataFolder(from, to, trap);
            if (copied) ::_exit(0);
            ::_exit(error == base::err::PathFileAccess && QDir(to).entryList(QDir::Files).isEmpty() ? 1 : 2);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        base::FileLock saving(shared::ProjectIndexPath(from));  // the other user's save
        ASSERT_TRUE(saving.locked());
        EXPECT_EQ(backupInAChild(), 1) << "copied while a save held the folder";
    }
    EXPECT_EQ(backupInAChild(), 0);
    EXPECT_EQ(ReadAll(to + "AB.M1"), QByteArray("new AB.M1"));
    if (!root) ::chmod(QFile::encodeName(from).constData(), 0755);
}

// A folder under a folder's lock name stops the copy with a message naming
// that folder and the name, for the backup folder in a restore and the data
// folder in a backup; nothing is copied.
TEST_F(FormDataTest, ALockNameTakenByAFolderIsNamedWithItsFolder) {
    QFile::remove(data + "MPLNDAT.IDX.lck");
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        QDir(backup()).removeRecursively();
        QDir().mkpath(backup());
        for (auto it = files.cbegin(); it != files.cend(); ++it) WriteAll(backup() + it.key(), "in the backup");
        const QString source = restore ? backup() : data;
        const QString target = restore ? data : backup();
        const QByteArray before = ReadAll(target + "HOUSE1.M1");
        ASSERT_TRUE(QDir().mkpath(source + "MPLNDAT.IDX.lck/inside"));
        WriteAll(source + "MPLNDAT.IDX.lck/inside/file", "kept");
        FormData form;
        if (restore) form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), 0);
        ASSERT_GE(boxes.shown().size(), 2);
        const QString text = boxes.shown().last().text;
        EXPECT_TRUE(text.startsWith(restore ? QStringLiteral("バックアップ保存場所") : QStringLiteral("図面データ保存場所")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(source)) << text.toStdString();
        EXPECT_TRUE(text.contains(source + "MPLNDAT.IDX.lck")) << text.toStdString();
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("書き込み不可"));
        EXPECT_EQ(ReadAll(target + "HOUSE1.M1"), before);
        EXPECT_EQ(ReadAll(source + "MPLNDAT.IDX.lck/inside/file"), QByteArray("kept"));
        QDir(source + "MPLNDAT.IDX.lck").removeRecursively();
    }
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
    WriteAll(data + "AA1.M1", "a project before it");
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
    // Projects before it in name order were copied, those after it were
    // not, and its own project is left as it was: none of its files is new.
    EXPECT_EQ(ReadAll(backup() + "AA1.M1"), QByteArray("a project before it"));
    EXPECT_FALSE(QFile::exists(backup() + "HOUSE1.CGK"));
    EXPECT_FALSE(QFile::exists(backup() + "HOUSE1.M2"));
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

namespace {

// A copy carries a project whole: the target's files of it that the source
// does not have (its structural drawings deleted since the older copy, or
// made after the backup) go with the copy, and a
// copy ended at any point where its changes reach the disk leaves the
// project all old or all new once the target is looked into again. A
// project the copy does not carry keeps every file.
TEST_F(FormDataTest, ACopyReplacesEachProjectItCarriesAsAWhole) {
    const QString from = program.path() + "whole-from/", to = program.path() + "whole-to/";
    const QStringList oldFiles = {".M1", ".M2", ".K1", ".K2", ".K5", ".S1"};
    const QStringList newFiles = {".M1", ".M2", ".CGK"};
    const auto make = [](const QString& folder, const QByteArray& version, const QString& code, const QStringList& exts) {
        ASSERT_TRUE(QDir().mkpath(folder));
        shared::IndexUpdateData d;
        shared::UpdateProjectIndex(folder, code, d);
        for (const QString& ext : exts) WriteAll(folder + code + ext, version + (code + ext).toLatin1());
    };
    int sync = 1, result = 0;
    for (; sync < 60; ++sync) {
        SCOPED_TRACE(sync);
        QDir(from).removeRecursively();
        QDir(to).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(make(to, "old ", "AB", oldFiles));
        ASSERT_NO_FATAL_FAILURE(make(to, "old ", "CD", {".M1", ".K1"}));
        ASSERT_NO_FATAL_FAILURE(make(from, "new ", "AB", newFiles));
        result = CopyKilledAtSync(from, to, sync);
        ASSERT_TRUE(result == 0 || result == 1) << result;
        shared::ReadProjectIndex(to);  // the next look into the folder
        const bool isNew = ReadAll(to + "AB.M1") == "new AB.M1";
        for (const QString& ext : oldFiles + newFiles) {
            const QString name = "AB" + ext;
            const bool there = (isNew ? newFiles : oldFiles).contains(ext);
            EXPECT_EQ(QFile::exists(to + name), there) << name.toStdString() << (isNew ? " (new)" : " (old)");
            if (there) EXPECT_EQ(ReadAll(to + name), (isNew ? "new " : "old ") + name.toLatin1());
        }
        for (const QString name : {"CD.M1", "CD.K1"}) EXPECT_EQ(ReadAll(to + name), "old " + name.toLatin1());
        QStringList listed;
        for (const auto& e : shared::ReadProjectIndex(to).entries) listed << e.codeText();
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (QStringList{"AB", "CD"}));
        if (result == 1) {
            EXPECT_TRUE(isNew);
            break;
        }
    }
    EXPECT_EQ(result, 1);
    EXPECT_GE(sync, 3);
}

}  // namespace

namespace {

// A copy out of a folder this user may only read, run in a child as another
// user (or, where the tests do not run as root, with the folder made
// read-only). The owner's saves into that folder are made here, in the
// parent, each time the child asks (just before it reads a file), while
// the child waits.
class ReadOnlySourceCopy {
public:
    ReadOnlySourceCopy(const QString& from, const QString& to) : from_(from), to_(to) {}

    // Runs the copy in the child; `stallAt` says, for each file read, whether
    // the child asks for a save first. `save` runs in the parent for each ask.
    // The child's exit: 0 copied, 10 + the problem's kind (1 a project that
    // kept changing, 2 saves left half-way) with nothing of it written, 3
    // another failure; -1 when it did not end by itself.
    int run(std::function<bool(const QString& name, int read)> stallAt, std::function<void()> save) {
        int ask[2], done[2];
        if (::pipe(ask) != 0 || ::pipe(done) != 0) return -1;
        const bool root = ::getuid() == 0;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ask[0]);
            ::close(done[1]);
            if (root && (::setgid(kOther) != 0 || ::setuid(kOther) != 0)) ::_exit(4);
            if (QFileInfo(from_).isWritable()) ::_exit(5);
            QHash<QString, int> reads;
            testing_hooks::SetBeforeCopy([&](const QString& name) {
                if (!stallAt(name, ++reads[name])) return;
                char c = 1;
                if (::write(ask[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(6);
            });
            int error = 0;
            base::Trap trap([&](int n) {
                error = n;
                return base::TrapAnswer::Leave;
            });
            CopyLockProblem problem;
            const bool copied = CopyDataFolder(from_, to_, trap, nullptr, &problem);
            if (copied) ::_exit(0);
            if (error == base::err::PathFileAccess && !problem.project.isEmpty() && !problem.leftSaves) ::_exit(11);
            if (error == base::err::PathFileAccess && problem.project.isEmpty() && problem.leftSaves) ::_exit(12);
            ::_exit(3);
        }
        ::close(ask[1]);
        ::close(done[0]);
        char c = 0;
        while (::read(ask[0], &c, 1) == 1) {
            if (!root) ::chmod(QFile::encodeName(from_).constData(), 0755);
            save();
            if (!root) ::chmod(QFile::encodeName(from_).constData(), 0555);
            ::write(done[1], &c, 1);
        }
        ::close(ask[0]);
        ::close(done[1]);
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    static constexpr uid_t kOther = 65534;

private:
    QString from_, to_;
};

// The two folders of such a copy: the source the owner's, with AB and CD
// saved through the saves' own batch, the target the other user's.
struct ReadOnlyFolders {
    QTemporaryDir top;
    QString from, to;
    bool root = ::getuid() == 0;
    ReadOnlyFolders() {
        ::chmod(QFile::encodeName(top.path()).constData(), 0755);
        from = top.path() + "/from/";
        to = top.path() + "/to/";
        QDir().mkpath(from);
        QDir().mkpath(to);
        for (const QString code : {"AB", "CD"}) Save(code, "v0 ");
        if (root) ::chown(QFile::encodeName(to).constData(), ReadOnlySourceCopy::kOther, ReadOnlySourceCopy::kOther);
        else ::chmod(QFile::encodeName(from).constData(), 0555);
    }
    ~ReadOnlyFolders() { ::chmod(QFile::encodeName(from).constData(), 0755); }
    // The owner's save of a project: plan, roof plan, 3D model and its entry.
    void Save(const QString& code, const QByteArray& version) const {
        shared::IndexUpdateData d;
        shared::SaveProjectFiles(from, code, &d, [&](base::FileBatch& batch) {
            for (const char* ext : {".M1", ".M2", ".CGK"}) batch.stage(from + code + ext, version + code.toLatin1() + ext);
        });
    }
    // The version of a project's files in the target ("none " for none), or
    // "mixed" when its files are of two.
    QByteArray VersionIn(const QString& folder, const QString& code) const {
        QSet<QByteArray> versions;
        for (const char* ext : {".M1", ".M2", ".CGK"}) {
            const QByteArray bytes = QFile::exists(folder + code + ext) ? ReadAll(folder + code + ext) : QByteArray("none ");
            versions.insert(bytes.left(bytes.indexOf(' ') + 1));
        }
        return versions.size() == 1 ? *versions.begin() : QByteArray("mixed");
    }
};

// The owner saves a project while it is read: once (the copy reads it again
// and carries the version the save wrote, whole), or before every read (the
// copy stops with a message naming the project, nothing of it written).
TEST_F(FormDataTest, ACopyOutOfAFolderThisUserMayOnlyReadCarriesEachProjectWhole) {
    struct Case {
        const char* what;
        int saves;  // saves of AB, each just before the copy reads AB.M2 (0: before every such read)
        int exit;
        QByteArray versionOfAB;
    } cases[] = {
        {"one save while AB is read", 1, 0, "v1 "},
        {"two saves while AB is read", 2, 0, "v2 "},
        {"a save before every read of AB", 0, 11, "none "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOnlyFolders f;
        ASSERT_TRUE(f.top.isValid());
        int saved = 0;
        ReadOnlySourceCopy copy(f.from, f.to);
        const int exit = copy.run([&](const QString& name, int read) { return name == "AB.M2" && (c.saves == 0 || read <= c.saves); },
                                  [&] { f.Save("AB", "v" + QByteArray::number(++saved) + " "); });
        EXPECT_EQ(exit, c.exit);
        EXPECT_EQ(f.VersionIn(f.to, "AB"), c.versionOfAB);
        if (c.exit == 0) {
            EXPECT_EQ(f.VersionIn(f.to, "CD"), QByteArray("v0 "));
            QStringList listed;
            for (const auto& e : shared::ReadProjectIndex(f.to).entries) listed << e.codeText();
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, (QStringList{"AB", "CD"}));
        }
    }
}

// The owner's save of AB ended at each point where its changes reach the
// disk, then a copy by a user who may only read the folder: the copy never
// carries AB mixed of two versions; while the save's list of renames is
// there it stops before anything is written, with its message.
TEST_F(FormDataTest, ACopyOutOfAFolderThisUserMayOnlyReadWithASaveLeftHalfWay) {
    int sync = 1;
    bool ended = false;
    int refused = 0;
    for (; sync < 30 && !ended; ++sync) {
        SCOPED_TRACE(sync);
        ReadOnlyFolders f;
        ASSERT_TRUE(f.top.isValid());
        if (!f.root) ::chmod(QFile::encodeName(f.from).constData(), 0755);
        ended = !testing_support::EndedAtFolderSync(sync, [&] { f.Save("AB", "v1 "); });
        if (!f.root) ::chmod(QFile::encodeName(f.from).constData(), 0555);
        const bool left = base::HasInterruptedSaves(f.from);
        ReadOnlySourceCopy copy(f.from, f.to);
        const int exit = copy.run([](const QString&, int) { return false; }, [] {});
        const QByteArray version = f.VersionIn(f.to, "AB");
        EXPECT_NE(version, QByteArray("mixed"));
        if (left) {
            ++refused;
            EXPECT_EQ(exit, 12);
            EXPECT_TRUE(QDir(f.to).entryList(QDir::Files).isEmpty()) << "written before the copy stopped";
        } else {
            EXPECT_EQ(exit, 0);
            EXPECT_TRUE(version == "v0 " || version == "v1 ") << version.constData();
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_GE(refused, 1);
}

}  // namespace
