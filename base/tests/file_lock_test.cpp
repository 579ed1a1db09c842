#include "base/file_lock.h"
#include "base/record_file.h"
#include "base/testing/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSysInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// A second save that comes to the lock while the first one's maker is
// stalled just after making its lock file, long enough for the file to look
// like one a killed maker left.
std::optional<base::FileLock> g_waiting;
QString g_index;
int g_stalls = 0;

void StallAndLetAnotherIn(const QByteArray& lockName) {
    if (g_stalls++ > 0) return;  // the first making only
    struct stat st {};
    if (::lstat(lockName.constData(), &st) == 0) {
        const struct timespec old[2] = {{::time(nullptr) - 5, 0}, {::time(nullptr) - 5, 0}};
        ::utimensat(AT_FDCWD, lockName.constData(), old, AT_SYMLINK_NOFOLLOW);
    }
    g_waiting.emplace(g_index, 50);
}

struct StallGuard {
    StallGuard() { base::testing_hooks::SetLockFileMade(&StallAndLetAnotherIn); }
    ~StallGuard() {
        base::testing_hooks::SetLockFileMade(nullptr);
        base::testing_hooks::SetUnnamedFiles(true);
        base::testing_hooks::SetLinkFailure(0);
        g_waiting.reset();
    }
};

// A maker stalled between making its lock file and locking it never shares
// the lock with a save that comes meanwhile: one of the two holds it, and
// the name is the holder's. Made without a name (the usual way), under a
// name of its own, and where the file system cannot link.
TEST(FileLock, MakerStalledAtItsMakingNeverSharesTheLock) {
    enum class Way { Unnamed, NamedTemporary, InPlace };
    for (const Way way : {Way::Unnamed, Way::NamedTemporary, Way::InPlace}) {
        SCOPED_TRACE(static_cast<int>(way));
        TempProgramFolder pf;
        g_index = pf.dataPath() + "MPLNDAT.IDX";
        g_stalls = 0;
        StallGuard guard;
        base::testing_hooks::SetUnnamedFiles(way == Way::Unnamed);
        if (way == Way::InPlace) base::testing_hooks::SetLinkFailure(EPERM);
        {
            base::FileLock first(g_index, 50);
            ASSERT_TRUE(g_waiting.has_value());
            EXPECT_NE(first.locked(), g_waiting->locked());  // exactly one holder
            const base::FileLock& holder = first.locked() ? first : *g_waiting;
            EXPECT_TRUE(first.locked() || first.heldByAnother());
            // The name leads to the holder's file: a third comer sees it held.
            base::testing_hooks::SetLockFileMade(nullptr);
            base::FileLock third(g_index, 20);
            EXPECT_FALSE(third.locked());
            EXPECT_TRUE(third.heldByAnother());
            EXPECT_TRUE(holder.locked());
            g_waiting.reset();
        }
        EXPECT_EQ(QDir(pf.dataPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{});  // no lock file or temporary left
    }
}

// A regular lock file nobody holds is stale whatever it says: dated ahead of
// the clock (a machine whose clock runs ahead, local time read as UTC),
// naming a live process, this one, or another machine. A held one is never
// taken, whatever its date.
TEST(FileLock, LockNobodyHoldsIsStaleWhateverItsStamp) {
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    struct Case {
        const char* what;
        QByteArray text;
        qint64 shiftSeconds;  // the stamp against the clock
    };
    const std::vector<Case> cases = {
        {"an hour ahead, a gone process", "999999999\nTlvWINSX\n" + here + "\n", 3600},
        {"a day ahead, this process", QByteArray::number(::getpid()) + "\nTlvWINSX\n" + here + "\n", 86400},
        {"ahead, the parent process", QByteArray::number(::getppid()) + "\nTlvWINSX\n" + here + "\n", 600},
        {"ahead, another machine", "1234\nTlvWINSX\nsome-other-pc\n", 3600},
        {"fresh, a live process", QByteArray::number(::getppid()) + "\nTlvWINSX\n" + here + "\n", 0},
        {"ahead and empty", {}, 3600},
        {"years ahead, unreadable text", "\x01\x02garbage", 86400LL * 3650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder pf;
        const QString index = pf.dataPath() + "MPLNDAT.IDX";
        const QByteArray lck = QFile::encodeName(index + ".lck");
        WriteAll(index + ".lck", c.text);
        const struct timespec stamp[2] = {{::time(nullptr) + c.shiftSeconds, 0}, {::time(nullptr) + c.shiftSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, lck.constData(), stamp, 0), 0);
        {
            // Held by someone: waited on, never taken.
            const int holder = ::open(lck.constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(holder, 0);
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
            base::FileLock second(index, 50);
            EXPECT_FALSE(second.locked());
            EXPECT_TRUE(second.heldByAnother());
            ::close(holder);
        }
        base::FileLock taken(index, 50);
        EXPECT_TRUE(taken.locked());
        EXPECT_NE(ReadAll(index + ".lck"), c.text);  // a lock file of its own
    }
}

// A lock file this user may not open is judged by the system's list of
// flocks: one nobody holds is stale and taken over (never counted as a live
// copy's), one that is held is waited on and its holder named. Judged in a
// child that runs as another user where the tests run as root (root opens
// anything), else by a file this user may not read.
TEST(FileLock, ALockFileThisUserMayNotOpenIsJudgedByItsFlock) {
    QTemporaryDir top;  // reachable by the other user
    ASSERT_TRUE(top.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QString folder = top.path() + "/shared/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString index = folder + "MPLNDAT.IDX";
    const QByteArray lck = QFile::encodeName(index + ".lck");
    const bool root = ::getuid() == 0;
    const uid_t other = 65534;
    if (root) ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), other, other), 0);
    const auto judgedInAChild = [&](int& holderNamed) {
        int named[2];
        EXPECT_EQ(::pipe(named), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            if (root && (::setgid(other) != 0 || ::setuid(other) != 0)) ::_exit(3);
            if (::access(lck.constData(), R_OK) == 0) ::_exit(4);  // the case needs a file it may not open
            base::FileLock lock(index, 50);
            const char c = lock.holder().contains(QStringLiteral("プロセス %1").arg(::getppid())) ? 'y' : 'n';
            (void)!::write(named[1], &c, 1);
            ::_exit(lock.locked() ? 0 : lock.heldByAnother() ? 1 : 2);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        char c = 0;
        holderNamed = ::read(named[0], &c, 1) == 1 && c == 'y';
        ::close(named[0]);
        ::close(named[1]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    WriteAll(index + ".lck", "999999999\nTlvWINSX\nsome-pc\n");
    ASSERT_EQ(::chmod(lck.constData(), 0), 0);
    int named = 0;
    {
        // Held (this process flocks it): waited on, and its holder named.
        const int holder = ::open(lck.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(judgedInAChild(named), 1);
        EXPECT_TRUE(named) << "the holder is not named";
        ::close(holder);
    }
    // Nobody holds it: stale, and taken over.
    EXPECT_EQ(judgedInAChild(named), 0) << "a stale lock counted as held";
}

}  // namespace
