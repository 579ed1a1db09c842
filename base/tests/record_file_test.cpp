#include "base/bytes.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSysInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/wait.h>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

using testing_support::ErrorOf;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {


QByteArray Pattern(int size, int seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return b;
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

using Files = std::vector<std::pair<QString, QByteArray>>;

void SaveBatch(const Files& files) {
    base::FileBatch batch;
    for (const auto& [path, bytes] : files) batch.stage(path, bytes);
    batch.commit();
}

// Runs a batch of (file, contents) in a child process that ends at the
// batch's folder sync number `sync`: the first comes once its list of
// renames is in place (a save killed before its renames), the second once
// its renames are made (killed before it removed the list). The child's
// process id, or -1.
int g_dieAtSync = 1;
pid_t KilledAtSync(const Files& files, int sync = 1) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        g_dieAtSync = sync;
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            if (--g_dieAtSync == 0) ::_exit(0);
        });
        try {
            SaveBatch(files);
        } catch (...) {
        }
        ::_exit(1);  // not killed where meant
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return child;
}

void KilledOnceItsListIsInPlace(const Files& files) { ASSERT_GT(KilledAtSync(files), 0); }

TEST(RecordFile, MissingFileReadsEmptyAndIsNotCreated) {
    TempProgramFolder pf;
    const QString path = pf.dataPath() + "ABC.M1";
    base::RecordFile f(path);
    EXPECT_FALSE(f.existed());
    EXPECT_EQ(f.recordCount(), 0);
    EXPECT_EQ(f.record(3), QByteArray(256, '\0'));
    EXPECT_EQ(f.word(1, 127), 0);
    EXPECT_FALSE(QFile::exists(path));
    // A missing folder also reads as empty.
    EXPECT_FALSE(base::RecordFile(pf.path() + "nofolder/ABC.M1").existed());
    EXPECT_FALSE(QFile::exists(pf.path() + "nofolder"));
}

TEST(RecordFile, EditsKeepUntouchedBytesAndNeverShorten) {
    TempProgramFolder pf;
    const QString path = pf.dataPath() + "ABC.M3";
    const QByteArray old = Pattern(256 * 3 + 100, 5);  // three records and a partial one
    WriteAll(path, old);

    base::RecordFile f(path);
    ASSERT_TRUE(f.existed());
    EXPECT_EQ(f.recordCount(), 4);
    EXPECT_EQ(f.record(2), old.mid(256, 256));
    EXPECT_EQ(f.record(4), old.mid(768, 100) + QByteArray(156, '\0'));
    EXPECT_EQ(f.word(1, 1), static_cast<int16_t>(static_cast<uint8_t>(old[2]) | (static_cast<uint8_t>(old[3]) << 8)));

    f.setWord(1, 0, -2);
    f.setRecord(2, QByteArray("short"));
    f.commit();

    QByteArray expected = old;
    expected[0] = static_cast<char>(0xFE);
    expected[1] = static_cast<char>(0xFF);
    expected.replace(256, 256, QByteArray("short") + QByteArray(251, '\0'));
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(FolderEntries(pf.dataPath()), QStringList{"ABC.M3"});  // no temporary left

    // Writing past the end fills the gap with zeros; the header completed afterwards
    // keeps the words the writer does not set.
    base::RecordFile g(path);
    g.setRecord(6, QByteArray(300, 'x'));
    g.setWord(1, 5, 0x1234);
    g.commit();
    const QByteArray now = ReadAll(path);
    ASSERT_EQ(now.size(), 256 * 6);
    EXPECT_EQ(now.mid(768, 100), old.mid(768, 100));
    EXPECT_EQ(now.mid(868, 256 * 5 - 868), QByteArray(256 * 5 - 868, '\0'));
    EXPECT_EQ(now.mid(256 * 5), QByteArray(256, 'x'));
    EXPECT_EQ(base::GetI16(now, 10), 0x1234);
    EXPECT_EQ(now.mid(2, 8), expected.mid(2, 8));
}

TEST(RecordFile, TruncateOnlyWhenAsked) {
    TempProgramFolder pf;
    const QString path = pf.dataPath() + "ABC.M5";
    WriteAll(path, Pattern(256 * 4, 1));
    base::RecordFile f(path);
    f.truncateAfter(2);
    EXPECT_EQ(f.record(3), QByteArray(256, '\0'));
    f.commit();
    EXPECT_EQ(ReadAll(path), Pattern(256 * 4, 1).left(512));
}

TEST(RecordFile, NewFileIsCreatedOnCommitOnly) {
    TempProgramFolder pf;
    const QString path = pf.dataPath() + "NEW.M1";
    base::RecordFile f(path);
    f.setWord(2, 3, 7);
    EXPECT_FALSE(QFile::exists(path));
    f.commit();
    EXPECT_TRUE(f.existed());
    const QByteArray b = ReadAll(path);
    ASSERT_EQ(b.size(), 512);
    EXPECT_EQ(base::GetI16(b, 256 + 6), 7);
}

TEST(RecordFile, BadRecordAndWordIndexesRaise) {
    base::RecordFile f;
    EXPECT_EQ(ErrorOf([&] { f.record(0); }), 63);
    EXPECT_EQ(ErrorOf([&] { f.setRecord(-1, {}); }), 63);
    EXPECT_EQ(ErrorOf([&] { f.word(1, 128); }), base::err::Subscript);
    EXPECT_EQ(ErrorOf([&] { f.setWord(1, -1, 0); }), base::err::Subscript);
}

TEST(RecordFile, CommitKeepsTheFileMode) {
    TempProgramFolder pf;
    const QString path = pf.dataPath() + "MODE.M1";
    WriteAll(path, Pattern(256, 2));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    base::RecordFile f(path);
    f.setWord(1, 0, 1);
    f.commit();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(RecordFile, CommitThroughALinkKeepsTheLink) {
    TempProgramFolder pf;
    const QString real = pf.dataPath() + "REAL.M1";
    const QString link = pf.dataPath() + "LINK.M1";
    WriteAll(real, Pattern(256, 3));
    ASSERT_TRUE(QFile::link(real, link));
    base::WriteFileAtomic(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(real), QByteArray("new"));
}

// A failed commit raises the classic number and leaves the old file byte for byte.
TEST(RecordFile, FailedCommitLeavesTheOldFileWhole) {
    TempProgramFolder pf;
    const QString path = pf.dataPath() + "KEEP.M1";
    const QByteArray old = Pattern(256 * 2, 9);
    WriteAll(path, old);

    struct Case {
        int injectedErrno;
        int expected;
    } cases[] = {{ENOSPC, base::err::DiskFull}, {EIO, base::err::DeviceIO}, {EACCES, base::err::PermissionDenied}};
    for (const auto& c : cases) {
        base::RecordFile f(path);
        f.setRecord(1, QByteArray(256, 'z'));
        f.setRecord(40, QByteArray(256, 'z'));
        base::testing_hooks::SetWriteFailure(c.injectedErrno);
        const int e = ErrorOf([&] { f.commit(); });
        base::testing_hooks::SetWriteFailure(0);
        EXPECT_EQ(e, c.expected);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(FolderEntries(pf.dataPath()), QStringList{"KEEP.M1"});
    }
}

TEST(RecordFile, UnusableTargetsRaise) {
    TempProgramFolder pf;
    WriteAll(pf.path() + "plain", "x");
    QDir(pf.path()).mkdir("adir");
    struct Case {
        QString path;
        int expected;
    } cases[] = {
        {pf.path() + "missing/A.M1", base::err::PathNotFound},
        {pf.path() + "plain/A.M1", base::err::PathNotFound},  // the folder is a file
        {pf.path() + "adir", base::err::PermissionDenied},    // the target is a folder
        {QString(), base::err::BadFileName},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { base::WriteFileAtomic(c.path, "abc"); }), c.expected) << c.path.toStdString();
    EXPECT_EQ(ReadAll(pf.path() + "plain"), QByteArray("x"));
    EXPECT_EQ(ErrorOf([&] { base::ReadFileBytes(pf.path() + "adir"); }), base::err::PermissionDenied);
}

TEST(RecordFile, ReadOnlyFolderRefusesTheCommit) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempProgramFolder pf;
    const QString path = pf.dataPath() + "RO.M1";
    WriteAll(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(pf.dataPath()).constData(), 0555), 0);
    const int e = ErrorOf([&] { base::WriteFileAtomic(path, "new"); });
    ::chmod(QFile::encodeName(pf.dataPath()).constData(), 0755);
    EXPECT_EQ(e, base::err::PermissionDenied);
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
}

TEST(RecordFile, ReadFileBytesReportsExistence) {
    TempProgramFolder pf;
    bool exists = true;
    EXPECT_TRUE(base::ReadFileBytes(pf.path() + "none", &exists).isEmpty());
    EXPECT_FALSE(exists);
    WriteAll(pf.path() + "empty", {});
    EXPECT_TRUE(base::ReadFileBytes(pf.path() + "empty", &exists).isEmpty());
    EXPECT_TRUE(exists);
    const QByteArray big = Pattern(200000, 4);
    WriteAll(pf.path() + "big", big);
    EXPECT_EQ(base::ReadFileBytes(pf.path() + "big"), big);
}

// Several files written as one unit: a failure while staging any of them
// leaves every old file whole and no temporary behind.
TEST(RecordFiles, BatchReplacesAllOrNothing) {
    TempProgramFolder pf;
    const QString a = pf.dataPath() + "AB.M1", b = pf.dataPath() + "AB.M2";
    WriteAll(a, "old a");
    WriteAll(b, "old b");
    {
        base::FileBatch batch;
        batch.stage(a, "new a");
        base::testing_hooks::SetWriteFailure(ENOSPC);
        const int e = ErrorOf([&] { batch.stage(b, Pattern(5000, 1)); });
        base::testing_hooks::SetWriteFailure(0);
        EXPECT_EQ(e, base::err::DiskFull);
        EXPECT_EQ(ReadAll(a), QByteArray("old a"));
    }  // abandoned: its temporaries go
    EXPECT_EQ(FolderEntries(pf.dataPath()), (QStringList{"AB.M1", "AB.M2"}));
    base::FileBatch batch;
    batch.stage(a, "first");
    batch.stage(a, "new a");  // staged again: the last bytes count
    batch.stage(b, "new b");
    EXPECT_EQ(ReadAll(b), QByteArray("old b"));
    batch.commit();
    EXPECT_EQ(ReadAll(a), QByteArray("new a"));
    EXPECT_EQ(ReadAll(b), QByteArray("new b"));
    EXPECT_EQ(FolderEntries(pf.dataPath()), (QStringList{"AB.M1", "AB.M2"}));
}

// A batch killed among its renames is finished by the next look into the
// folder: the renames it had left are made, its list removed. A list of the
// older form, which tells nothing of the files it found, is never run: it
// goes with its process's temporaries.
TEST(RecordFiles, BatchKilledAmongItsRenamesIsFinished) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    WriteAll(d + "AB.M1", "old 1");
    WriteAll(d + "AB.M2", "old 2");
    const pid_t killed = KilledAtSync({{d + "AB.M1", "new 1"}, {d + "AB.M2", "new 2"}});
    ASSERT_GT(killed, 0);
    // The first rename, as the batch made it before the kill.
    const QStringList temps = FolderEntries(d).filter(".AB.M1.tmp");
    ASSERT_EQ(temps.size(), 1);
    ASSERT_EQ(::rename(QFile::encodeName(d + temps[0]).constData(), QFile::encodeName(d + "AB.M1").constData()), 0);
    base::FinishInterruptedSaves(d);
    EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("new 1"));
    EXPECT_EQ(ReadAll(d + "AB.M2"), QByteArray("new 2"));
    EXPECT_EQ(FolderEntries(d), (QStringList{"AB.M1", "AB.M2"}));

    WriteAll(d + ".AB.M2.tmp2147483000_1", "older 2");
    const QByteArray abs = QFile::encodeName(QFileInfo(d).absoluteFilePath());
    WriteAll(d + ".tlvsave.2147483000_0",
             abs + "/.AB.M1.tmp2147483000_0\t" + abs + "/AB.M1\n" + abs + "/.AB.M2.tmp2147483000_1\t" + abs + "/AB.M2\n");
    WriteAll(d + ".tlvsave.2147483000_1.part", "half a list");
    base::FinishInterruptedSaves(d);
    EXPECT_EQ(ReadAll(d + "AB.M2"), QByteArray("new 2"));
    EXPECT_EQ(FolderEntries(d), (QStringList{"AB.M1", "AB.M2"}));
}

// A batch killed among its renames, while another program is finishing it
// (it holds the list's lock): the temporaries the list still names are the
// list's, and neither a save of another file of the folder nor an opener
// clearing a file's temporaries takes them. Once the finisher lets go, the
// next look finishes the batch whole.
TEST(RecordFiles, TemporariesOfAListBeingFinishedStayWithIt) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    WriteAll(d + "AB.M1", "old 1");
    WriteAll(d + "AB.M2", "old 2");
    WriteAll(d + "AB.CGK", "old 3");
    ASSERT_GT(KilledAtSync({{d + "AB.M1", "new 1"}, {d + "AB.M2", "new 2"}, {d + "AB.CGK", "new 3"}}), 0);
    const QStringList temps = FolderEntries(d).filter(".tmp");
    ASSERT_EQ(temps.size(), 3);
    const QStringList first = FolderEntries(d).filter(".AB.M1.tmp");
    ASSERT_EQ(first.size(), 1);  // the first rename, as the batch made it before the kill
    ASSERT_EQ(::rename(QFile::encodeName(d + first[0]).constData(), QFile::encodeName(d + "AB.M1").constData()), 0);
    const QStringList lists = FolderEntries(d).filter(".tlvsave.");
    ASSERT_EQ(lists.size(), 1);
    // The finisher holds the list as a finishing program does.
    const int finisher = ::open(QFile::encodeName(d + lists[0]).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(finisher, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(finisher, F_OFD_SETLK, &fl), 0);

    base::WriteFileAtomic(d + "OTHER.M1", "another project");
    base::RemoveLeftSaveTemps(d + "AB.M2");
    base::RemoveLeftSaveTemps(d + "AB.CGK");
    QStringList waiting = temps;
    waiting.removeOne(first[0]);
    for (const QString& t : waiting) EXPECT_TRUE(QFile::exists(d + t)) << t.toStdString();
    EXPECT_TRUE(QFile::exists(d + lists[0]));

    ::close(finisher);
    base::FinishInterruptedSaves(d);
    EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("new 1"));
    EXPECT_EQ(ReadAll(d + "AB.M2"), QByteArray("new 2"));
    EXPECT_EQ(ReadAll(d + "AB.CGK"), QByteArray("new 3"));
    EXPECT_EQ(FolderEntries(d), (QStringList{"AB.CGK", "AB.M1", "AB.M2", "OTHER.M1"}));
}

// Temporaries of a killed writer go with the next save into the folder,
// whatever file of it they were for; those of a live writer and names of
// another form stay. An opener clearing one file's temporaries leaves the
// others.
TEST(RecordFiles, NextWriteRemovesTemporariesOfAGoneWriter) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    WriteAll(d + "AB.M1", "old");
    const QStringList left{
        ".AB.M1.tmp2147483000_3",  // no such process
        ".AB.M1.tmp1_0",           // init is alive
        ".EXPORT.DXF.tmp2147483000_4",  // an export killed midway, never saved again
        ".AB.M2.tmp2147483001_0",
        ".notes.tmp",              // the user's own files of like names
        ".notes.tmp2147483000",
        ".notes.tmpx_1",
        "AB.M2.tmp2147483000_4",
        ".AB.M2.tmp2147483000_4x",
    };
    const QStringList others{".AB.M1.tmp1_0", ".AB.M2.tmp2147483000_4x", ".notes.tmp", ".notes.tmp2147483000",
                             ".notes.tmpx_1", "AB.M2.tmp2147483000_4"};
    for (const QString& n : left) WriteAll(d + n, "x");
    base::RemoveLeftSaveTemps(d + "AB.M1");
    QStringList opened = left;
    opened.removeOne(".AB.M1.tmp2147483000_3");
    opened.append("AB.M1");
    opened.sort();
    EXPECT_EQ(FolderEntries(d), opened);

    base::WriteFileAtomic(d + "AB.M1", "new");
    QStringList saved = others;
    saved.append("AB.M1");
    saved.sort();
    EXPECT_EQ(FolderEntries(d), saved);
}

// The folder of a save is synced after its rename, and after a batch's list
// of renames is removed, so that a save reported done survives a power loss.
struct SyncSeen {
    QByteArray folder;
    QByteArray target;  // the file's bytes when the folder was synced
    bool journal;       // a list of renames still in the folder then
};
std::vector<SyncSeen> g_syncs;
QString g_syncedFile;

void RecordSync(const QByteArray& folder) {
    bool journal = false;
    for (const QString& n : FolderEntries(QFile::decodeName(folder))) journal = journal || n.startsWith(".tlvsave.");
    g_syncs.push_back({QFileInfo(QFile::decodeName(folder)).canonicalFilePath().toLocal8Bit(),
                       ReadAll(g_syncedFile), journal});
}

TEST(RecordFiles, TheFolderIsSyncedAfterTheRenames) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    const QByteArray folder = QFileInfo(d).canonicalFilePath().toLocal8Bit();
    g_syncedFile = d + "AB.M1";
    WriteAll(g_syncedFile, "old");
    base::testing_hooks::SetFolderSyncObserver(RecordSync);

    g_syncs.clear();
    base::WriteFileAtomic(d + "AB.M1", "one");
    ASSERT_EQ(g_syncs.size(), 1u);  // one file: one sync of its folder, after the rename
    EXPECT_EQ(g_syncs[0].folder, folder);
    EXPECT_EQ(g_syncs[0].target, QByteArray("one"));

    g_syncs.clear();
    {
        base::FileBatch batch;
        batch.stage(d + "AB.M1", "two");
        batch.stage(d + "AB.M2", "two");
        batch.commit();
    }
    base::testing_hooks::SetFolderSyncObserver(nullptr);
    ASSERT_FALSE(g_syncs.empty());
    for (const SyncSeen& s : g_syncs) EXPECT_EQ(s.folder, folder);
    // The list is on the disk before the first rename...
    EXPECT_TRUE(g_syncs.front().journal);
    EXPECT_EQ(g_syncs.front().target, QByteArray("one"));
    // ...the renames are synced while it is still there, and its removal last.
    const auto renamed = std::find_if(g_syncs.begin(), g_syncs.end(), [](const SyncSeen& s) { return s.target == "two"; });
    ASSERT_NE(renamed, g_syncs.end());
    EXPECT_TRUE(renamed->journal);
    EXPECT_FALSE(g_syncs.back().journal);
    EXPECT_EQ(g_syncs.back().target, QByteArray("two"));
    EXPECT_EQ(FolderEntries(d), (QStringList{"AB.M1", "AB.M2"}));
}

// A list of renames found in a folder received from elsewhere moves nothing
// unless it is one this program could have written for that folder: each
// line a temporary of the list's own process, for its own file, both in the
// list's folder and neither a link. Any other is removed, unrun, by the save
// and by the project's opening once its process is gone, and no file
// anywhere moves; a list that is a link is left as it is.
TEST(RecordFiles, ForeignListOfRenamesMovesNothing) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    const QString home = pf.path() + "home/";
    QDir().mkpath(home);
    const QByteArray abs = QFile::encodeName(QFileInfo(d).absoluteFilePath()) + '/';
    const QByteArray habs = QFile::encodeName(QFileInfo(home).absoluteFilePath()) + '/';
    const QByteArray gone = "2147483000";

    struct Case {
        const char* what;
        QByteArray lines;  // the list's text
        std::vector<std::pair<QString, QByteArray>> files;  // made before (name under pf, bytes)
        QString link, linkTo;  // a link made before, when named
    } cases[] = {
        {"names out of the folder",
         abs + "payload.txt\t" + habs + ".bashrc\n" + habs + "precious.txt\t" + abs + "got.txt\n",
         {{"DATA3/payload.txt", "evil"}}, {}, {}},
        {"a temporary of the right form, its target outside",
         abs + ".bashrc.tmp" + gone + "_0\t" + habs + ".bashrc\n", {{"DATA3/.bashrc.tmp" + gone + "_0", "evil"}}, {}, {}},
        {"a temporary outside, its target inside",
         habs + ".AB.M1.tmp" + gone + "_0\t" + abs + "AB.M1\n", {{"home/.AB.M1.tmp" + gone + "_0", "evil"}}, {}, {}},
        {"a name out through ..",
         abs + "../home/.AB.M1.tmp" + gone + "_0\t" + abs + "AB.M1\n", {{"home/.AB.M1.tmp" + gone + "_0", "evil"}}, {}, {}},
        {"not a temporary", abs + "payload.txt\t" + abs + "AB.M1\n", {{"DATA3/payload.txt", "evil"}}, {}, {}},
        {"the temporary of another file",
         abs + ".AB.M2.tmp" + gone + "_0\t" + abs + "AB.M1\n", {{"DATA3/.AB.M2.tmp" + gone + "_0", "evil"}}, {}, {}},
        {"the temporary of another process",
         abs + ".AB.M1.tmp2147483001_0\t" + abs + "AB.M1\n", {{"DATA3/.AB.M1.tmp2147483001_0", "evil"}}, {}, {}},
        {"a temporary that is a link",
         abs + ".AB.M1.tmp" + gone + "_0\t" + abs + "AB.M1\n", {}, "DATA3/.AB.M1.tmp" + gone + "_0", "home/precious.txt"},
        {"a target that is a link",
         abs + ".AB.M3.tmp" + gone + "_0\t" + abs + "AB.M3\n", {{"DATA3/.AB.M3.tmp" + gone + "_0", "evil"}}, "DATA3/AB.M3",
         "home/precious.txt"},
        {"a good line beside a bad one",
         abs + ".AB.M1.tmp" + gone + "_0\t" + abs + "AB.M1\n" + abs + "payload.txt\t" + habs + ".bashrc\n",
         {{"DATA3/.AB.M1.tmp" + gone + "_0", "evil"}, {"DATA3/payload.txt", "evil"}}, {}, {}},
        {"a list cut short", abs + ".AB.M1.tmp" + gone + "_0\t" + abs + "AB.M1", {{"DATA3/.AB.M1.tmp" + gone + "_0", "evil"}},
         {}, {}},
    };
    const auto check = [&](const char* what, const char* by) {
        SCOPED_TRACE(std::string(what) + " / " + by);
        EXPECT_EQ(ReadAll(home + ".bashrc"), QByteArray("rc"));
        EXPECT_EQ(ReadAll(home + "precious.txt"), QByteArray("mine"));
        EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("kept"));
        EXPECT_FALSE(QFileInfo::exists(d + "got.txt"));
        EXPECT_FALSE(QFileInfo::exists(d + ".tlvsave." + gone + "_0"));  // its process gone: removed, never run
    };
    for (const Case& c : cases) {
        for (const char* by : {"open", "save"}) {
            QDir(d).removeRecursively();
            QDir(home).removeRecursively();
            QDir().mkpath(d);
            QDir().mkpath(home);
            WriteAll(home + ".bashrc", "rc");
            WriteAll(home + "precious.txt", "mine");
            WriteAll(d + "AB.M1", "kept");
            for (const auto& [name, bytes] : c.files) WriteAll(pf.path() + name, bytes);
            if (!c.link.isEmpty()) {
                ASSERT_TRUE(QFile::link(pf.path() + c.linkTo, pf.path() + c.link));
            }
            WriteAll(d + ".tlvsave." + gone + "_0", c.lines);
            if (std::string(by) == "open")
                base::FinishInterruptedSaves(d);
            else
                base::WriteFileAtomic(d + "AB.M5", "a roof save");
            check(c.what, by);
        }
    }
    // A list that is itself a link, to one that would be honoured.
    QDir(d).removeRecursively();
    QDir().mkpath(d);
    WriteAll(d + "AB.M1", "kept");
    WriteAll(d + ".AB.M1.tmp" + gone + "_0", "evil");
    WriteAll(home + "list", abs + ".AB.M1.tmp" + gone + "_0\t" + abs + "AB.M1\n");
    ASSERT_TRUE(QFile::link(home + "list", d + ".tlvsave." + gone + "_0"));
    base::FinishInterruptedSaves(d);
    EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(d + ".tlvsave." + gone + "_0").isSymLink());
}


// A batch left running in a child process, stopped once its list of renames
// is in place; ended by kill().
class LiveWriter {
public:
    explicit LiveWriter(const Files& files) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            g_signalFd = fds[1];
            base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
                const char c = 'x';
                if (::write(g_signalFd, &c, 1) == 1)
                    for (;;) ::pause();
            });
            try {
                SaveBatch(files);
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(fds[1]);
        char c = 0;
        stopped_ = pid_ > 0 && ::read(fds[0], &c, 1) == 1;
        ::close(fds[0]);
    }
    ~LiveWriter() { kill(); }
    bool stopped() const { return stopped_; }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static inline int g_signalFd = -1;
    pid_t pid_ = -1;
    bool stopped_ = false;
};

// A real batch killed once its list is on the disk, before any rename, is
// finished by the next opening of the project or save into the folder, also
// when the killed save reached the folder through a link.
TEST(RecordFiles, RealBatchKilledBeforeItsRenamesIsFinished) {
    for (const char* by : {"open", "save", "through a link"}) {
        SCOPED_TRACE(by);
        TempProgramFolder pf;
        const QString d = pf.dataPath();
        WriteAll(d + "AB.M1", "old 1");
        WriteAll(d + "AB.M2", "old 2");
        QString writeIn = d;
        if (std::string(by) == "through a link") {
            ASSERT_TRUE(QFile::link(QFileInfo(d).absoluteFilePath(), pf.path() + "elsewhere"));
            writeIn = pf.path() + "elsewhere/";
        }
        ASSERT_NO_FATAL_FAILURE(KilledOnceItsListIsInPlace({{writeIn + "AB.M1", "new 1"},
                                                            {writeIn + "AB.M2", "new 2"},
                                                            {writeIn + "AB.CGK", "new 3"}}));
        EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("old 1"));
        ASSERT_EQ(FolderEntries(d).filter(".tlvsave.").size(), 1);
        if (std::string(by) == "save")
            base::WriteFileAtomic(d + "AB.M5", "roof");
        else
            base::FinishInterruptedSaves(d);
        EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("new 1"));
        EXPECT_EQ(ReadAll(d + "AB.M2"), QByteArray("new 2"));
        EXPECT_EQ(ReadAll(d + "AB.CGK"), QByteArray("new 3"));
        QStringList expected{"AB.CGK", "AB.M1", "AB.M2"};
        if (std::string(by) == "save") expected.append("AB.M5");
        EXPECT_EQ(FolderEntries(d), expected);
    }
}

// A batch over two folders keeps its list of renames in each: killed before
// its renames, each folder's part is finished by a look into that folder.
TEST(RecordFiles, BatchOverTwoFoldersIsFinishedInEach) {
    TempProgramFolder pf;
    const QString a = pf.dataPath(), b = pf.path() + "OTHER/";
    ASSERT_TRUE(QDir().mkpath(b));
    WriteAll(a + "AB.M1", "old a");
    WriteAll(b + "AB.M1", "old b");
    ASSERT_NO_FATAL_FAILURE(KilledOnceItsListIsInPlace({{a + "AB.M1", "new a"}, {b + "AB.M1", "new b"}}));
    ASSERT_EQ(FolderEntries(a).filter(".tlvsave.").size(), 1);
    ASSERT_EQ(FolderEntries(b).filter(".tlvsave.").size(), 1);
    base::FinishInterruptedSaves(a);
    EXPECT_EQ(ReadAll(a + "AB.M1"), QByteArray("new a"));
    EXPECT_EQ(ReadAll(b + "AB.M1"), QByteArray("old b"));  // not this folder's to do
    base::FinishInterruptedSaves(b);
    EXPECT_EQ(ReadAll(b + "AB.M1"), QByteArray("new b"));
    EXPECT_EQ(FolderEntries(a), QStringList{"AB.M1"});
    EXPECT_EQ(FolderEntries(b), QStringList{"AB.M1"});
}

// The three files of a project as one save, and what they hold.
Files ProjectSave(const QString& d, const QByteArray& what) {
    return {{d + "AB.M1", what + " 1"}, {d + "AB.M2", what + " 2"}, {d + "AB.CGK", what + " 3"}};
}
void ExpectProject(const QString& d, const QByteArray& what) {
    EXPECT_EQ(ReadAll(d + "AB.M1"), what + " 1");
    EXPECT_EQ(ReadAll(d + "AB.M2"), what + " 2");
    EXPECT_EQ(ReadAll(d + "AB.CGK"), what + " 3");
}

// The process id that another program has been given again, while it runs.
qint64 g_reusedPid = 0;
bool g_reusedPidRuns = false;
bool ReusedPidRuns(qint64 pid) { return pid == g_reusedPid && g_reusedPidRuns; }

// A save killed once its list of renames is in place, whose process id an
// unrelated program gets before the next opening: the opening finishes the
// killed save, and nothing of it comes back over the user's later save once
// that program ends.
TEST(RecordFiles, JournalOfAReusedProcessIdNeverRunsOverALaterSave) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    SaveBatch(ProjectSave(d, "A"));
    g_reusedPid = KilledAtSync(ProjectSave(d, "B"));
    ASSERT_GT(g_reusedPid, 0);
    g_reusedPidRuns = true;
    base::testing_hooks::SetProcessRuns(ReusedPidRuns);
    base::FinishInterruptedSaves(d);
    ExpectProject(d, "B");  // the killed save is still the user's last one
    SaveBatch(ProjectSave(d, "C"));
    g_reusedPidRuns = false;
    base::FinishInterruptedSaves(d);
    base::testing_hooks::SetProcessRuns(nullptr);
    ExpectProject(d, "C");
    base::WriteFileAtomic(d + "AB.M5", "roof");
    EXPECT_EQ(FolderEntries(d), (QStringList{"AB.CGK", "AB.M1", "AB.M2", "AB.M5"}));
}

// A save that finds the list of a live save of the same files in the folder:
// once that writer is killed, its list never runs over the later save, and
// it goes with its temporaries.
TEST(RecordFiles, ListOfALiveSaveNeverRunsOverALaterSaveOnceItsWriterIsKilled) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    SaveBatch(ProjectSave(d, "A"));
    LiveWriter writer(ProjectSave(d, "B"));
    ASSERT_TRUE(writer.stopped());
    base::FinishInterruptedSaves(d);  // a live save's list is its own
    ExpectProject(d, "A");
    SaveBatch(ProjectSave(d, "C"));
    ExpectProject(d, "C");
    writer.kill();
    base::FinishInterruptedSaves(d);
    ExpectProject(d, "C");
    EXPECT_EQ(FolderEntries(d).filter(".tlvsave."), QStringList{});
    base::WriteFileAtomic(d + "AB.M5", "roof");
    EXPECT_EQ(FolderEntries(d), (QStringList{"AB.CGK", "AB.M1", "AB.M2", "AB.M5"}));
}

// A rename that fails among a batch's renames never leaves the files mixed.
// Failing on the first, every old file stands and nothing is left behind;
// failing on a later one, the batch is finished by a retry, by the next look
// into the folder once it is abandoned, or by the next save there.
TEST(RecordFiles, RenameFailingAmongTheRenamesLeavesTheBatchToFinish) {
    struct Case {
        const char* what;
        int failing;  // which rename fails
        const char* then;
        QByteArray expected;
    } cases[] = {
        {"first, abandoned", 1, "abandon", "A"},
        {"first, retried", 1, "retry", "B"},
        {"second, retried", 2, "retry", "B"},
        {"third, abandoned and opened", 3, "open", "B"},
        {"second, abandoned and saved into", 2, "save", "B"},
    };
    for (const Case& c : cases) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? "" : ", made under their names"));
            base::testing_hooks::SetUnnamedFiles(unnamed);
            TempProgramFolder pf;
            const QString d = pf.dataPath();
            SaveBatch(ProjectSave(d, "A"));
            {
                base::FileBatch batch;
                for (const auto& [path, bytes] : ProjectSave(d, "B")) batch.stage(path, bytes);
                base::testing_hooks::SetRenameFailure(EIO, c.failing);
                EXPECT_EQ(ErrorOf([&] { batch.commit(); }), base::err::DeviceIO);
                base::testing_hooks::SetRenameFailure(0);
                if (std::string(c.then) == "retry") batch.commit();
            }
            if (std::string(c.then) == "open") base::FinishInterruptedSaves(d);
            QStringList expected{"AB.CGK", "AB.M1", "AB.M2"};
            if (std::string(c.then) == "save") {
                base::WriteFileAtomic(d + "AB.M5", "roof");
                expected.append("AB.M5");
            }
            ExpectProject(d, c.expected);
            EXPECT_EQ(FolderEntries(d), expected);
        }
    }
    base::testing_hooks::SetUnnamedFiles(true);
}

// A writer whose process this one cannot see (another process id
// namespace sharing the folder; here a live child said to be gone): its
// temporaries are known to be live by their lock, so a save of another file
// into the folder leaves them, and the batch is whole once it is finished.
// An unlocked temporary is a killed writer's once its process is gone or it
// is older than a moment, whatever process now has its number.
TEST(RecordFiles, TemporariesOfALiveWriterAreJudgedByTheirLock) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "made without a name" : "made under their name");
        base::testing_hooks::SetUnnamedFiles(unnamed);
        TempProgramFolder pf;
        const QString d = pf.dataPath();
        SaveBatch(ProjectSave(d, "A"));
        LiveWriter writer(ProjectSave(d, "B"));
        ASSERT_TRUE(writer.stopped());
        const QStringList temps = FolderEntries(d).filter(".tmp");
        ASSERT_EQ(temps.size(), 3);
        base::testing_hooks::SetProcessRuns([](qint64) { return false; });
        base::WriteFileAtomic(d + "AB.M5", "roof");
        base::RemoveLeftSaveTemps(d + "AB.M1");
        base::testing_hooks::SetProcessRuns(nullptr);
        for (const QString& t : temps) EXPECT_TRUE(QFileInfo::exists(d + t)) << t.toStdString();
        writer.kill();
        base::FinishInterruptedSaves(d);
        ExpectProject(d, "B");

        // Unlocked: a killed writer's, though process 1 runs, once it is old.
        WriteAll(d + ".AB.M1.tmp1_7", "left");
        WriteAll(d + ".AB.M2.tmp1_8", "left a moment ago");
        const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(d + ".AB.M1.tmp1_7").constData(), times, 0), 0);
        base::WriteFileAtomic(d + "AB.M5", "roof 2");
        EXPECT_EQ(FolderEntries(d), (QStringList{".AB.M2.tmp1_8", "AB.CGK", "AB.M1", "AB.M2", "AB.M5"}));
    }
    base::testing_hooks::SetUnnamedFiles(true);
}

// A killed save is finished however its folder's path is spelt, a tab and a
// line break in it included; killed after its renames, its list goes.
TEST(RecordFiles, KilledSaveIsFinishedInAFolderOfAnyName) {
    struct Case {
        const char* folder;
        int sync;
    } cases[] = {{"DATA3/", 1}, {"DA\tTA\n3/", 1}, {"da ta\\\t3/", 1}, {"DATA3/", 2}, {"DA\tTA\n3/", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(c.sync));
        TempProgramFolder pf;
        const QString d = pf.path() + QString::fromUtf8(c.folder);
        ASSERT_TRUE(QDir().mkpath(d));
        SaveBatch(ProjectSave(d, "A"));
        ASSERT_GT(KilledAtSync(ProjectSave(d, "B"), c.sync), 0);
        ASSERT_EQ(FolderEntries(d).filter(".tlvsave.").size(), 1);
        base::FinishInterruptedSaves(d);
        ExpectProject(d, "B");
        EXPECT_EQ(FolderEntries(d), (QStringList{"AB.CGK", "AB.M1", "AB.M2"}));
    }
}

// A folder moved after a kill: its list names the old place, which is not
// followed; the list goes with its temporaries once its writer is gone, and
// the files stay as they were.
TEST(RecordFiles, ListOfAMovedFolderGoesWithItsTemporaries) {
    TempProgramFolder pf;
    const QString d = pf.dataPath(), moved = pf.path() + "MOVED/";
    SaveBatch(ProjectSave(d, "A"));
    ASSERT_GT(KilledAtSync(ProjectSave(d, "B")), 0);
    ASSERT_TRUE(QDir().rename(d, moved));
    base::FinishInterruptedSaves(moved);
    ExpectProject(moved, "A");
    EXPECT_EQ(FolderEntries(moved), (QStringList{"AB.CGK", "AB.M1", "AB.M2"}));
}

// Lines that reach the folder through the process's own links ("/proc/self/
// fd/<n>", "/proc/self/cwd") are not the folder's names: nothing moves,
// whether the list is a foreign one or one of a killed save respelt so.
TEST(RecordFiles, ListThroughProcessLinksMovesNothing) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    const QByteArray gone = "2147483000";
    char old[PATH_MAX];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(QFile::encodeName(d).constData()), 0);
    std::vector<QByteArray> folders{"/proc/self/cwd", "/proc/thread-self/cwd"};
    for (int n = 0; n < 64; ++n) folders.push_back("/proc/self/fd/" + QByteArray::number(n));
    WriteAll(d + "AB.M1", "kept");
    for (const QByteArray& f : folders) {
        WriteAll(d + ".AB.M1.tmp" + gone + "_0", "evil");
        WriteAll(d + ".tlvsave." + gone + "_0", f + "/.AB.M1.tmp" + gone + "_0\t" + f + "/AB.M1\n");
        base::FinishInterruptedSaves(d);
        ASSERT_EQ(ReadAll(d + "AB.M1"), QByteArray("kept")) << f.constData();
    }
    // A killed save's own list, its folder respelt.
    SaveBatch(ProjectSave(d, "A"));
    const QByteArray real = QFileInfo(d).canonicalFilePath().toUtf8();
    for (const QByteArray& f : folders) {
        QDir(d).removeRecursively();
        QDir().mkpath(d);
        ASSERT_EQ(::chdir(QFile::encodeName(d).constData()), 0);
        SaveBatch(ProjectSave(d, "A"));
        ASSERT_GT(KilledAtSync(ProjectSave(d, "B")), 0);
        const QStringList lists = FolderEntries(d).filter(".tlvsave.");
        ASSERT_EQ(lists.size(), 1);
        QByteArray text = ReadAll(d + lists[0]);
        ASSERT_TRUE(text.contains(real + "/AB.M1"));
        text.replace(real + "/", f + "/");
        WriteAll(d + lists[0], text);
        base::FinishInterruptedSaves(d);
        ExpectProject(d, "A");
        if (HasFailure()) {
            ADD_FAILURE() << f.constData();
            break;
        }
    }
    ASSERT_EQ(::chdir(old), 0);
}

// The arguments of `unshare` that give a private process id namespace, as
// an ordinary user where the system allows it.
QStringList UnshareArgs() {
    QStringList args{QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc")};
    if (::geteuid() != 0) args << QStringLiteral("--user") << QStringLiteral("--map-root-user");
    return args;
}

// Starts this test program again as the first process of a private process
// id namespace, running only `test`, with `folder` in the variable `var`.
void StartInNamespace(QProcess& run, const char* var, const QString& folder, const char* test) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(var), folder);
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("unshare"), UnshareArgs() << QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()
                                                       << QStringLiteral("--gtest_filter=") + QString::fromLatin1(test));
}

// The killed writer's process id handed out again for real, in a private
// process id namespace: the test program is started again as its first
// process (where the system allows it) and runs the sequence there.
void ReusedPidSequence(const QString& d) {
    SaveBatch(ProjectSave(d, "A"));
    const pid_t killed = KilledAtSync(ProjectSave(d, "B"));
    ASSERT_GT(killed, 0);
    {
        QFile last(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
        ASSERT_TRUE(last.open(QIODevice::WriteOnly));
        last.write(QByteArray::number(killed - 1));
    }
    const pid_t other = ::fork();
    if (other == 0) {
        for (;;) ::pause();
    }
    ASSERT_EQ(other, killed) << "the process id was not handed out again";
    base::FinishInterruptedSaves(d);
    ExpectProject(d, "B");
    SaveBatch(ProjectSave(d, "C"));
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    base::FinishInterruptedSaves(d);
    ExpectProject(d, "C");
}

TEST(RecordFiles, JournalOfAReusedProcessIdInAProcessNamespace) {
    if (const QByteArray inner = qgetenv("TLV_PID_NAMESPACE_FOLDER"); !inner.isEmpty()) {
        ReusedPidSequence(QFile::decodeName(inner));
        return;
    }
    {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), UnshareArgs() << QStringLiteral("sh") << QStringLiteral("-c")
                                                             << QStringLiteral("echo 100 >/proc/sys/kernel/ns_last_pid"));
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "no private process id namespace to hand out a process id again here (unshare: "
                         << probe.readAllStandardError().trimmed().toStdString()
                         << "); JournalOfAReusedProcessIdNeverRunsOverALaterSave covers the sequence";
    }
    TempProgramFolder pf;
    QProcess run;
    StartInNamespace(run, "TLV_PID_NAMESPACE_FOLDER", pf.dataPath(),
                     "RecordFiles.JournalOfAReusedProcessIdInAProcessNamespace");
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    ExpectProject(pf.dataPath(), "C");
}

// A writer in another process id namespace saves its project again and
// again while this one saves another file of the same folder and takes
// every process id for gone: none of that writer's saves loses a
// temporary or list of renames to this one. The test program is started
// again as that writer (where the system allows it).
TEST(RecordFiles, SavesOfAWriterInAnotherProcessNamespaceAreLeftAlone) {
    if (const QByteArray inner = qgetenv("TLV_NAMESPACE_WRITER_FOLDER"); !inner.isEmpty()) {
        const QString d = QFile::decodeName(inner);
        int failed = 0;
        for (int round = 0; round < 100; ++round) {
            try {
                SaveBatch(ProjectSave(d, round % 2 ? "B" : "A"));
            } catch (const base::RunError&) {
                ++failed;
            }
        }
        EXPECT_EQ(failed, 0);
        return;
    }
    {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), UnshareArgs() << QStringLiteral("true"));
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "no private process id namespace here (unshare: "
                         << probe.readAllStandardError().trimmed().toStdString()
                         << "); TemporariesOfALiveWriterAreJudgedByTheirLock covers the judging";
    }
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    QProcess run;
    StartInNamespace(run, "TLV_NAMESPACE_WRITER_FOLDER", d,
                     "RecordFiles.SavesOfAWriterInAnotherProcessNamespaceAreLeftAlone");
    ASSERT_TRUE(run.waitForStarted(10000));
    base::testing_hooks::SetProcessRuns([](qint64) { return false; });
    int saves = 0;
    while (!run.waitForFinished(0)) {
        base::WriteFileAtomic(d + "AB.M5", Pattern(4096, saves++));
        base::RemoveLeftSaveTemps(d + "AB.M1");
    }
    base::testing_hooks::SetProcessRuns(nullptr);
    const QString out = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    EXPECT_GT(saves, 20);
    ExpectProject(d, "B");
}

// Files are what they claim: a pipe or device is refused at once, never read
// without end; a link is not followed out of its folder; a file made
// read-only is not replaced.
TEST(RecordFiles, OnlyRegularFilesAreReadAndReplaced) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    const QString fifo = d + "MPLNDAT.IDX";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    EXPECT_EQ(ErrorOf([&] { base::RecordFile f(fifo); }), base::err::PathFileAccess);
    EXPECT_EQ(ErrorOf([&] { base::ReadFileBytes(QStringLiteral("/dev/zero")); }), base::err::PathFileAccess);
    EXPECT_EQ(ErrorOf([&] { base::ReadFileBytes(QStringLiteral("/dev/null")); }), base::err::PathFileAccess);

    const QString outside = pf.path() + "outside.txt";
    WriteAll(outside, "keep");
    ASSERT_TRUE(QFile::link(outside, d + "AB.M1"));
    EXPECT_EQ(ErrorOf([&] { base::WriteFileAtomic(d + "AB.M1", "evil"); }), base::err::PermissionDenied);
    EXPECT_EQ(ReadAll(outside), QByteArray("keep"));
    ASSERT_TRUE(QFile::link("../outside.txt", d + "AB.M2"));  // relative, out through ".."
    EXPECT_EQ(ErrorOf([&] { base::WriteFileAtomic(d + "AB.M2", "evil"); }), base::err::PermissionDenied);
    EXPECT_EQ(ReadAll(outside), QByteArray("keep"));

    const QString ro = d + "AB.M3";
    WriteAll(ro, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(ro).constData(), 0444), 0);
    EXPECT_EQ(ErrorOf([&] { base::WriteFileAtomic(ro, "new"); }), base::err::PathFileAccess);
    EXPECT_EQ(ReadAll(ro), QByteArray("old"));
    EXPECT_EQ(FolderEntries(d), (QStringList{"AB.M1", "AB.M2", "AB.M3"}));  // no temporary left
}

TEST(FileLock, HeldLockBlocksAStaleOneIsTakenOver) {
    TempProgramFolder pf;
    const QString index = pf.dataPath() + "MPLNDAT.IDX";
    {
        base::FileLock first(index);
        ASSERT_TRUE(first.locked());
        EXPECT_TRUE(QFile::exists(index + ".lck"));
        base::FileLock second(index, 50);
        EXPECT_FALSE(second.locked());
    }
    EXPECT_FALSE(QFile::exists(index + ".lck"));

    // A lock left by a process that is gone.
    WriteAll(index + ".lck", "999999999\nTlvWINSX\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    base::FileLock again(index, 50);
    EXPECT_TRUE(again.locked());
}

// A lock file left empty by a writer killed while making it is taken over once
// it is older than a moment; a fresh empty one is still respected.
TEST(FileLock, EmptyLockLeftByAKilledMakerIsTakenOver) {
    TempProgramFolder pf;
    const QString index = pf.dataPath() + "MPLNDAT.IDX";
    WriteAll(index + ".lck", {});
    {
        base::FileLock fresh(index, 50);
        EXPECT_FALSE(fresh.locked());
    }
    const struct timespec old[2] = {{::time(nullptr) - 5, 0}, {::time(nullptr) - 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(index + ".lck").constData(), old, 0), 0);
    base::FileLock taken(index, 200);
    EXPECT_TRUE(taken.locked());
}

// Where a file made without a name cannot be given one (the link refused),
// the save makes its files under their names instead: a single file, a
// batch with its list of renames, and a batch killed once its list is in
// place, finished by the next look.
TEST(RecordFiles, RefusedLinkFallsBackToNamedTemporaries) {
    for (const int refused : {EPERM, ENOENT, EOPNOTSUPP}) {
        SCOPED_TRACE(refused);
        TempProgramFolder pf;
        const QString d = pf.dataPath();
        WriteAll(d + "AB.M1", "old 1");
        base::testing_hooks::SetLinkFailure(refused);
        EXPECT_EQ(ErrorOf([&] { base::WriteFileAtomic(d + "AB.M1", "one"); }), 0);
        EXPECT_EQ(ErrorOf([&] { SaveBatch({{d + "AB.M1", "new 1"}, {d + "AB.M2", "new 2"}}); }), 0);
        EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("new 1"));
        EXPECT_EQ(ReadAll(d + "AB.M2"), QByteArray("new 2"));
        EXPECT_EQ(FolderEntries(d), (QStringList{"AB.M1", "AB.M2"}));
        ASSERT_GT(KilledAtSync({{d + "AB.M1", "killed 1"}, {d + "AB.M2", "killed 2"}}), 0);
        base::testing_hooks::SetLinkFailure(0);
        base::FinishInterruptedSaves(d);
        EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("killed 1"));
        EXPECT_EQ(ReadAll(d + "AB.M2"), QByteArray("killed 2"));
        EXPECT_EQ(FolderEntries(d), (QStringList{"AB.M1", "AB.M2"}));
    }
}

// Whatever holds a lock file's name, taking the lock never waits on it: a
// name held by anything but a lock file (a pipe, a device behind a link, a
// dangling link, an empty folder, a socket) is no lock, and is replaced; one
// that cannot be replaced (a folder with files in it) is reported at once.
// Each try runs in a child with a time limit, so a hang fails the case.
TEST(FileLock, NameHeldByAnythingButALockFileNeverHoldsTheLockUp) {
    struct Case {
        const char* what;
        std::function<bool(const QByteArray& lck, const QString& outside)> make;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"pipe", [](const QByteArray& l, const QString&) { return ::mkfifo(l.constData(), 0644) == 0; }, true},
        {"link to a pipe",
         [](const QByteArray& l, const QString& outside) {
             const QByteArray fifo = QFile::encodeName(outside + "fifo");
             return ::mkfifo(fifo.constData(), 0644) == 0 && ::symlink(fifo.constData(), l.constData()) == 0;
         },
         true},
        {"link to /dev/zero", [](const QByteArray& l, const QString&) { return ::symlink("/dev/zero", l.constData()) == 0; },
         true},
        {"link to /dev/tty", [](const QByteArray& l, const QString&) { return ::symlink("/dev/tty", l.constData()) == 0; },
         true},
        {"dangling link",
         [](const QByteArray& l, const QString&) { return ::symlink("no-such-file", l.constData()) == 0; }, true},
        {"link to a file outside",
         [](const QByteArray& l, const QString& outside) {
             WriteAll(outside + "kept.txt", "kept");
             return ::symlink(QFile::encodeName(outside + "kept.txt").constData(), l.constData()) == 0;
         },
         true},
        {"empty folder", [](const QByteArray& l, const QString&) { return ::mkdir(l.constData(), 0755) == 0; }, true},
        {"socket",
         [](const QByteArray& l, const QString&) { return ::mknod(l.constData(), S_IFSOCK | 0644, 0) == 0; }, true},
        {"folder with a file in it",
         [](const QByteArray& l, const QString&) {
             return ::mkdir(l.constData(), 0755) == 0 && QFile(QFile::decodeName(l) + "/x").open(QIODevice::WriteOnly);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder pf;
        const QString index = pf.dataPath() + "MPLNDAT.IDX";
        const QByteArray lck = QFile::encodeName(index + ".lck");
        ASSERT_TRUE(c.make(lck, pf.path()));
        // A wait far longer than the child's time limit: a lock that waits
        // out its time instead of reporting fails the case as a hang does.
        const int result = testing_support::RunGuarded(
            [&] {
                base::FileLock lock(index, 60000);
                EXPECT_EQ(lock.locked(), c.replaced);
                EXPECT_EQ(lock.notAFile(), !c.replaced);
                struct stat st {};
                if (c.replaced) {
                    ASSERT_EQ(::lstat(lck.constData(), &st), 0);
                    EXPECT_TRUE(S_ISREG(st.st_mode));  // a lock file of its own
                    base::FileLock second(index, 20);
                    EXPECT_FALSE(second.locked());
                }
            },
            5000);
        EXPECT_EQ(result, 0) << (result < 0 ? "hung" : "failed");
        struct stat st {};
        if (c.replaced) {
            EXPECT_NE(::lstat(lck.constData(), &st), 0);  // released
        } else {
            ASSERT_EQ(::lstat(lck.constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));  // left as it was
            EXPECT_TRUE(QFile::exists(index + ".lck/x"));
        }
        if (QFile::exists(pf.path() + "kept.txt")) EXPECT_EQ(ReadAll(pf.path() + "kept.txt"), QByteArray("kept"));
    }
}

// A lock file whose holder holds it is respected whatever it says: an old
// one, or one naming a process that is gone (a holder in another process
// namespace looks so); once its holder lets go it is taken over.
TEST(FileLock, LockHeldByItsHolderIsNeverTakenOver) {
    TempProgramFolder pf;
    const QString index = pf.dataPath() + "MPLNDAT.IDX";
    const QByteArray lck = QFile::encodeName(index + ".lck");
    WriteAll(index + ".lck", "999999999\nTlvWINSX\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const struct timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lck.constData(), old, 0), 0);
    const int holder = ::open(lck.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    {
        base::FileLock second(index, 50);
        EXPECT_FALSE(second.locked());
        EXPECT_FALSE(second.notAFile());
    }
    ::close(holder);
    base::FileLock taken(index, 50);
    EXPECT_TRUE(taken.locked());
}

}  // namespace
