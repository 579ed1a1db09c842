#include "shared/project/project_index.h"

#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "shared/errdsp.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

QStringList Listed(const QString& dataFolder) {
    QStringList codes;
    for (const shared::ProjectIndexEntry& e : shared::ReadProjectIndex(dataFolder).entries) codes << e.codeText();
    return codes;
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Two projects in a data folder, each listed with four files.
const QStringList kFiles = {".M1", ".M2", ".CGK", ".S1"};

void MakeProjects(const QString& d) {
    for (const QString code : {"AB", "CD"}) {
        shared::IndexUpdateData data;
        shared::UpdateProjectIndex(d, code, data);
        for (const QString& ext : kFiles) WriteAll(d + code + ext, (code + ext).toLatin1());
    }
}

int g_killAtSync = 0;

// Deletes AB in a child process that ends at the delete's folder sync number
// `sync`; false when the delete ended before it.
bool DeleteKilledAtSync(const QString& d, int sync) {
    const pid_t child = ::fork();
    if (child == 0) {
        g_killAtSync = sync;
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            if (--g_killAtSync == 0) ::_exit(0);
        });
        try {
            shared::DeleteProjectFiles(d, QStringLiteral("AB"));
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a look into the folder finds after a cut delete: the project listed
// with all its files as they were, or neither; the other project untouched.
void ExpectListedAndWholeOrGone(const QString& d) {
    const QStringList listed = Listed(d);
    EXPECT_TRUE(listed.contains("CD"));
    const bool kept = listed.contains("AB");
    for (const QString& ext : kFiles) {
        EXPECT_EQ(QFile::exists(d + "AB" + ext), kept) << ext.toStdString() << (kept ? " lost" : " left unlisted");
        if (kept) EXPECT_EQ(ReadAll(d + "AB" + ext), ("AB" + ext).toLatin1());
        EXPECT_EQ(ReadAll(d + "CD" + ext), ("CD" + ext).toLatin1());
    }
    for (const QString& name : FolderEntries(d))
        EXPECT_TRUE(name == "MPLNDAT.IDX" || name == "MPLNDAT.IDX.lck" || name.startsWith("CD."))
            << name.toStdString() << " left";
}

// A project delete cut at each point where its changes reach the disk, and
// between its index update and its removals, leaves the project listed and
// whole, or gone, once the folder is looked into again.
TEST(ProjectDelete, CutAtAnyMomentLeavesTheProjectListedAndWholeOrGone) {
    int sync = 1;
    for (; sync < 20; ++sync) {
        SCOPED_TRACE(sync);
        TempProgramFolder pf;
        const QString d = pf.dataPath();
        MakeProjects(d);
        if (!DeleteKilledAtSync(d, sync)) break;
        ExpectListedAndWholeOrGone(d);
        EXPECT_FALSE(Listed(d).contains("AB"));  // each cut came after the delete was decided
    }
    EXPECT_GE(sync, 2);
    {
        SCOPED_TRACE("killed after its index update, before its removals");
        TempProgramFolder pf;
        const QString d = pf.dataPath();
        MakeProjects(d);
        const QByteArray before = ReadAll(d + "MPLNDAT.IDX");
        ASSERT_TRUE(DeleteKilledAtSync(d, 1));
        // The index's rename, as the batch makes it first.
        const QStringList temps = FolderEntries(d).filter(".MPLNDAT.IDX.tmp");
        ASSERT_EQ(temps.size(), 1);
        ASSERT_EQ(::rename(QFile::encodeName(d + temps[0]).constData(), QFile::encodeName(d + "MPLNDAT.IDX").constData()),
                  0);
        ASSERT_NE(ReadAll(d + "MPLNDAT.IDX"), before);
        ExpectListedAndWholeOrGone(d);
        EXPECT_FALSE(Listed(d).contains("AB"));
    }
    {
        SCOPED_TRACE("whole");
        TempProgramFolder pf;
        const QString d = pf.dataPath();
        MakeProjects(d);
        WriteAll(d + "AB.SS", "not a project file");
        ASSERT_TRUE(shared::DeleteProjectFiles(d, QStringLiteral("AB")));
        EXPECT_EQ(Listed(d), QStringList{"CD"});
        EXPECT_EQ(FolderEntries(d), (QStringList{"AB.SS", "CD.CGK", "CD.M1", "CD.M2", "CD.S1", "MPLNDAT.IDX"}));
    }
}

// Every change of the index takes its lock without waiting on whatever holds
// the lock file's name: a pipe, a link to a device, a dangling link or a
// folder. Each runs in a child with a time limit, so a hang fails the case.
TEST(ProjectIndexLock, ChangesGoOnWhateverHoldsTheLockFilesName) {
    const std::vector<std::pair<const char*, std::function<bool(const QByteArray&)>>> names = {
        {"pipe", [](const QByteArray& l) { return ::mkfifo(l.constData(), 0644) == 0; }},
        {"link to /dev/zero", [](const QByteArray& l) { return ::symlink("/dev/zero", l.constData()) == 0; }},
        {"dangling link", [](const QByteArray& l) { return ::symlink("gone", l.constData()) == 0; }},
        {"folder", [](const QByteArray& l) { return ::mkdir(l.constData(), 0755) == 0; }},
    };
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> changes = {
        {"update",
         [](const QString& d) {
             shared::IndexUpdateData data;
             data.flagPosition = 3;
             shared::UpdateProjectIndex(d, "AB", data);
             EXPECT_TRUE(shared::ReadProjectIndex(d).entries[0].flag(3));
         }},
        {"clear flags",
         [](const QString& d) {
             EXPECT_TRUE(shared::ClearIndexFlags(d, "AB", 1, 23));
             EXPECT_FALSE(shared::ReadProjectIndex(d).entries[0].flag(1));
         }},
        {"free", [](const QString& d) { EXPECT_TRUE(shared::IdxDel(d, "AB")); }},
        {"delete",
         [](const QString& d) {
             EXPECT_TRUE(shared::DeleteProjectFiles(d, "AB"));
             EXPECT_FALSE(QFile::exists(d + "AB.M1"));
             EXPECT_EQ(Listed(d), QStringList{"CD"});
         }},
        {"listing with a save left",
         [](const QString& d) {
             WriteAll(d + ".tlvsave.2147483000_0", "not a list");
             EXPECT_EQ(Listed(d), (QStringList{"AB", "CD"}));
         }},
    };
    for (const auto& name : names)
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(name.first) + ", " + change.first);
            TempProgramFolder pf;
            const QString d = pf.dataPath();
            MakeProjects(d);
            ASSERT_TRUE(name.second(QFile::encodeName(d + "MPLNDAT.IDX.lck")));
            const auto& run = change.second;
            const int result = testing_support::RunGuarded([&] { run(d); }, 5000);
            EXPECT_EQ(result, 0) << (result < 0 ? "hung" : "failed");
        }
}

// A lock file nobody holds, dated ahead of the clock (written by a machine
// whose clock runs ahead), never blocks the index: every change goes on.
// A lock that is held, or whose name cannot be freed, is reported with the
// lock file named, so the user can see what to remove.
TEST(ProjectIndexLock, FutureDatedLockGoesAndAHeldOneIsNamed) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    MakeProjects(d);
    const QString lck = d + "MPLNDAT.IDX.lck";
    const auto dateAhead = [&] {
        WriteAll(lck, "4242\nTlvWINSX\nother-pc\n");
        const struct timespec ahead[2] = {{::time(nullptr) + 7200, 0}, {::time(nullptr) + 7200, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lck).constData(), ahead, 0), 0);
    };
    dateAhead();
    EXPECT_EQ(testing_support::ErrorOf([&] { shared::UpdateProjectIndex(d, "EF", {}); }), 0);
    dateAhead();
    EXPECT_EQ(testing_support::ErrorOf([&] { EXPECT_TRUE(shared::ClearIndexFlags(d, "AB", 1, 23)); }), 0);
    dateAhead();
    EXPECT_EQ(testing_support::ErrorOf([&] { EXPECT_TRUE(shared::DeleteProjectFiles(d, "CD")); }), 0);
    EXPECT_EQ(Listed(d), (QStringList{"AB", "EF"}));
    EXPECT_FALSE(QFile::exists(lck));

    const auto reported = [&] {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::Cancel);
        base::Trap trap(shared::ErrDspReporter());
        EXPECT_FALSE(trap.step([&] { shared::UpdateProjectIndex(d, "GH", {}); }));
        EXPECT_EQ(trap.lastError(), base::err::PermissionDenied);
        return boxes.shown().isEmpty() ? QString() : boxes.shown().first().text;
    };
    const QString named = QStringLiteral("ファイル: ") + QDir::toNativeSeparators(lck);
    {
        base::FileLock holder(d + "MPLNDAT.IDX");  // another save holds it: this process, named
        ASSERT_TRUE(holder.locked());
        EXPECT_TRUE(reported().startsWith(QStringLiteral("書き込みできません｡\r\n") + named +
                                          QStringLiteral("\r\nロックしているもの: プロセス %1（").arg(::getpid())));
    }
    ASSERT_TRUE(QDir(d).mkpath("MPLNDAT.IDX.lck/kept"));  // a name that cannot be freed
    EXPECT_EQ(reported(), QStringLiteral("書き込みできません｡\r\n") + named);
    EXPECT_TRUE(QFileInfo(lck + "/kept").isDir());
    EXPECT_EQ(Listed(d), (QStringList{"AB", "EF"}));
}

// A stale index lock that another process keeps alive with a flock (a user
// who may only read the folder can): every change fails with 70, and its
// message names that process, its program and its user.
TEST(ProjectIndexLock, AFlockOnAStaleLockIsNamedWithItsHolder) {
    TempProgramFolder pf;
    const QString d = pf.dataPath();
    MakeProjects(d);
    const QString lck = d + "MPLNDAT.IDX.lck";
    WriteAll(lck, "999999999\nTlvWINSX\nsome-pc\n");
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(lck).constData(), O_RDONLY | O_CLOEXEC);
        const char c = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        char x;
        (void)!::read(done[0], &x, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::Cancel);
    base::Trap trap(shared::ErrDspReporter());
    EXPECT_FALSE(trap.step([&] { shared::UpdateProjectIndex(d, "GH", {}); }));
    EXPECT_EQ(trap.lastError(), base::err::PermissionDenied);
    (void)!::write(done[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("ロックしているもの: プロセス %1（").arg(child)))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("ユーザー ")));
}

}  // namespace

namespace {

// An index cut inside a record (a copy or a disk that stopped short): each
// whole entry of the cut record is listed, and a save, a delete or a flag
// change keeps every listed project listed and writes the index whole.
TEST(ProjectIndexCut, TheWholeEntriesOfACutRecordStayListedThroughEveryChange) {
    const QStringList codes = {"AB", "CD", "EF", "GH", "IJ", "KL", "MN"};  // six in record 1, one in record 2
    struct Cut {
        int bytes;
        int listed;  // the first entries listed
    } cuts[] = {
        {200, 4},        // four whole entries, the fifth cut short
        {168, 4},        // ends at an entry's end
        {41, 0},         // not one whole entry
        {256 + 20, 6},   // record 2's entry cut short
        {256 + 42, 7},   // record 2's entry whole, the record cut
        {256 + 255, 7},  // only its reserved bytes cut
    };
    using Change = std::function<void(const QString&)>;
    struct Step {
        const char* what;
        Change change;
        std::function<QStringList(QStringList)> listedAfter;
    } steps[] = {
        {"listed as it is", [](const QString&) {}, [](QStringList l) { return l; }},
        {"a structural save of a new project",
         [](const QString& d) {
             shared::IndexUpdateData data;
             data.flagPosition = 11;
             data.keepProjectValues = true;
             shared::SaveProjectFiles(d, "ZZ", &data, [&](base::FileBatch& b) { b.stage(d + "ZZ.K1", "k1"); });
         },
         [](QStringList l) { return l << "ZZ"; }},
        {"a save of a listed project",
         [](const QString& d) {
             shared::IndexUpdateData data;
             shared::SaveProjectFiles(d, "AB", &data, [&](base::FileBatch& b) { b.stage(d + "AB.M1", "m1"); });
         },
         [](QStringList l) {
             if (!l.contains("AB")) l << "AB";
             return l;
         }},
        {"a flag cleared", [](const QString& d) { shared::ClearIndexFlags(d, "CD", 1, 23); },
         [](QStringList l) { return l; }},
        {"a project deleted", [](const QString& d) { shared::DeleteProjectFiles(d, "CD"); },
         [](QStringList l) {
             l.removeAll("CD");
             return l;
         }},
    };
    for (const Cut& cut : cuts)
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << cut.bytes << " bytes, " << step.what);
            TempProgramFolder folder;
            const QString d = folder.dataPath();
            for (const QString& code : codes) {
                shared::IndexUpdateData data;
                shared::UpdateProjectIndex(d, code, data);
            }
            const QString index = shared::ProjectIndexPath(d);
            ASSERT_EQ(ReadAll(index).size(), 2 * 256);
            WriteAll(index, ReadAll(index).left(cut.bytes));
            const QStringList before = codes.mid(0, cut.listed);
            ASSERT_EQ(Listed(d), before);
            ASSERT_NO_THROW(step.change(d));
            QStringList after = step.listedAfter(before);
            QStringList listed = Listed(d);
            std::sort(after.begin(), after.end());
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, after);
            // Written whole by every change that found its entry or added one.
            if (QByteArray(step.what) != "listed as it is" && (before.contains("CD") || QByteArray(step.what).contains("save")))
                EXPECT_EQ(ReadAll(index).size() % 256, 0);
        }
}

}  // namespace

namespace {

// A plan file's first two records: the header with module, structure and
// floor count, and one record of elements.
QByteArray PlanBytes(int16_t module, int16_t structure, int16_t floors) {
    QByteArray plan(512, '\0');
    auto put = [&](int word, int16_t v) {
        plan[2 * word] = char(v & 0xFF);
        plan[2 * word + 1] = char((v >> 8) & 0xFF);
    };
    put(45, module);
    put(60, structure);
    put(63, floors);
    return plan;
}

QByteArray PackedEntries(const QString& d) {
    QByteArray out;
    for (const shared::ProjectIndexEntry& e : shared::ReadProjectIndex(d).entries) out += e.pack();
    return out;
}

// Names in a data folder that are no project: a plan file too short to hold
// a plan, a code that is no code, an extension in the wrong case, a link, a
// folder, a pipe, drawings without a plan.
void MakeStrays(const QString& d, const QString& elsewhere) {
    WriteAll(d + "S1.M1", "x");
    WriteAll(d + "S2.M1", QByteArray(256, '\0'));
    WriteAll(d + "ab.M1", PlanBytes(1820, 1, 2));
    WriteAll(d + "TOOLONG.M1", PlanBytes(1820, 1, 2));
    WriteAll(d + "A-B.M1", PlanBytes(1820, 1, 2));
    WriteAll(d + ".HID.M1", PlanBytes(1820, 1, 2));
    WriteAll(d + "S3.m1", PlanBytes(1820, 1, 2));
    WriteAll(elsewhere + "S4.M1", PlanBytes(1820, 1, 2));
    QFile::link(elsewhere + "S4.M1", d + "S4.M1");
    QDir(d).mkdir("S5.M1");
    ::mkfifo(QFile::encodeName(d + "S6.M1").constData(), 0600);
    WriteAll(d + "S7.M2", PlanBytes(1820, 1, 2));
    WriteAll(d + "S7.K1", "k1");
}

// A project whose plan lies in the folder but that the index does not list
// (its index cut short or gone) is listed after the index's own entries, as
// the folder tells it, and a save writes it into the index; names in the
// folder that are no project never are.
TEST(ProjectIndexFolder, ProjectsTheIndexDoesNotListAreListedFromTheFolder) {
    struct Case {
        const char* what;
        int indexBytes;  // -1: no index file
    } cases[] = {{"no index", -1}, {"an empty index", 0}, {"an index cut inside its first entry", 41},
                 {"an index cut after two entries", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder folder, other;
        const QString d = folder.dataPath();
        for (const QString code : {"AB", "CD", "EF"}) {
            shared::IndexUpdateData data;
            shared::UpdateProjectIndex(d, code, data);
        }
        const QString index = shared::ProjectIndexPath(d);
        const QByteArray whole = ReadAll(index);
        WriteAll(d + "AB.M1", PlanBytes(1820, 1, 2));
        WriteAll(d + "CD.M1", PlanBytes(1910, 3, 1));
        WriteAll(d + "CD.M2", "roof");
        WriteAll(d + "CD.K1", "foundation");
        WriteAll(d + "CD.M0", "other");
        WriteAll(d + "EF.M1", PlanBytes(1820, 2, 9));  // a floor count outside 1..5 reads as 3
        MakeStrays(d, other.dataPath());
        if (c.indexBytes < 0)
            QFile::remove(index);
        else
            WriteAll(index, whole.left(c.indexBytes));
        const QStringList inIndex = c.indexBytes >= 100 ? QStringList{"AB", "CD"} : QStringList{};
        const QStringList names = FolderEntries(d);

        const auto listing = shared::ReadProjectIndex(d);
        QStringList listed;
        for (const auto& e : listing.entries) listed << e.codeText();
        EXPECT_EQ(listed, (QStringList{"AB", "CD", "EF"}));
        EXPECT_EQ(FolderEntries(d), names) << "a look into the folder wrote in it";
        if (c.indexBytes >= 0) EXPECT_EQ(ReadAll(index), whole.left(c.indexBytes));
        for (const auto& e : listing.entries) {
            if (inIndex.contains(e.codeText())) continue;
            SCOPED_TRACE(e.codeText().toStdString());
            const QString code = e.codeText();
            EXPECT_EQ(e.module, code == "CD" ? 1910 : 1820);
            EXPECT_EQ(e.structureCode, code == "CD" ? 3 : code == "EF" ? 2 : 1);
            EXPECT_EQ(e.floorCount, code == "CD" ? 1 : code == "EF" ? 3 : 2);
            EXPECT_EQ(e.scaleCode, 1);
            EXPECT_EQ(e.savedDate, QFileInfo(d + code + ".M1").lastModified().toString("yyMMdd").toLatin1());
            QList<int> flags;
            for (int p = 1; p <= shared::ProjectIndexEntry::FlagCount; ++p)
                if (e.flag(p)) flags << p;
            EXPECT_EQ(flags, code == "CD" ? (QList<int>{1, 2, 12, 20}) : QList<int>{1});
        }
        const shared::IndexPage page = shared::IdxList(d, 0);
        EXPECT_EQ(page.countText, "3");
        EXPECT_EQ(page.rows[2].code, "EF    ");

        // A structural save of one of them writes all three into the index.
        shared::IndexUpdateData data;
        data.flagPosition = 12;
        data.keepProjectValues = true;
        shared::SaveProjectFiles(d, "EF", &data, [&](base::FileBatch& b) { b.stage(d + "EF.K1", "k1"); });
        const QByteArray after = ReadAll(index);
        EXPECT_EQ(after.size(), 256);
        QStringList written;
        for (int e = 0; e < 6; ++e)
            if (after[42 * e] == '1') written << QString::fromLatin1(after.mid(42 * e + 1, 6)).trimmed();
        EXPECT_EQ(written, (QStringList{"AB", "CD", "EF"}));
        EXPECT_EQ(after[42 * 2 + 7], char(3));   // EF keeps the floor count its plan gave
        EXPECT_EQ(after[42 * 2 + 19 + 11], '1');  // and is marked with its new drawing
        EXPECT_EQ(Listed(d), (QStringList{"AB", "CD", "EF"}));
    }
}

// An index that lists every project of its folder is listed and saved over
// as if no plan lay beside it: the plans change nothing, strays neither.
TEST(ProjectIndexFolder, AnIndexListingEveryProjectIsListedAndSavedAsAlways) {
    TempProgramFolder withPlans, without, other;
    for (const QString& d : {withPlans.dataPath(), without.dataPath()})
        for (const QString code : {"AB", "CD", "EF", "GH", "IJ", "KL", "MN"}) {
            shared::IndexUpdateData data;
            data.floorCount = 1;
            shared::UpdateProjectIndex(d, code, data);
        }
    const QString d = withPlans.dataPath();
    for (const QString code : {"AB", "CD", "EF", "GH", "IJ", "KL", "MN"}) WriteAll(d + code + ".M1", PlanBytes(1910, 3, 2));
    MakeStrays(d, other.dataPath());
    shared::IdxDel(d, "CD");  // a free slot in the first record
    shared::IdxDel(without.dataPath(), "CD");
    WriteAll(d + "CD.M1", "");  // its plan emptied: no project
    EXPECT_EQ(PackedEntries(d), PackedEntries(without.dataPath()));
    for (const QString& f : {d, without.dataPath()}) {
        shared::IndexUpdateData data;
        data.flagPosition = 12;
        data.keepProjectValues = true;
        shared::SaveProjectFiles(f, "ZZ", &data, [&](base::FileBatch& b) { b.stage(f + "ZZ.K1", "k1"); });
    }
    EXPECT_EQ(ReadAll(shared::ProjectIndexPath(d)), ReadAll(shared::ProjectIndexPath(without.dataPath())));
    EXPECT_EQ(Listed(d), (QStringList{"AB", "EF", "GH", "IJ", "KL", "MN", "ZZ"}));  // compacted by the save
}

}  // namespace
