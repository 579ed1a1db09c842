#include "base/file_lock.h"

#include "base/file_internal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace base {
namespace {

std::atomic<void (*)(const QByteArray&)> g_lockFileMade{nullptr};

void Made(const QByteArray& name) {
    if (auto made = g_lockFileMade.load()) made(name);
}

// The folder part of an encoded path ("." for a bare name).
QByteArray FolderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return name.left(slash);
}

// What a lock file says of its holder.
QByteArray LockFileContents() {
    return QByteArray::number(::getpid()) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

qint64 AgeMs(const struct stat& st) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<qint64>(now.tv_sec) - st.st_mtim.tv_sec) * 1000 +
           (static_cast<qint64>(now.tv_nsec) - st.st_mtim.tv_nsec) / 1000000;
}

bool SameFile(int fd, const QByteArray& name) {
    struct stat mine {}, named {};
    return ::fstat(fd, &mine) == 0 && ::lstat(name.constData(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
}

// Takes the flock of a file this process made: 0 or the errno. Someone
// judging the file may hold it for an instant, so a held one is tried again
// for a while.
int TakeFlock(int fd) {
    for (int tries = 0; tries < 2000; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errno;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return EWOULDBLOCK;
}

// Locks and writes a lock file not yet under its name: 0 or the errno.
int Prepare(int fd, const QByteArray& name) {
    Made(name);
    if (const int e = TakeFlock(fd)) return e;
    const QByteArray text = LockFileContents();
    int error = 0;
    return internal::WriteAllOf(fd, text.constData(), text.size(), error) ? 0 : error;
}

// A link the file system refuses (or the process's names of its open files
// missing): the lock file is made another way.
bool LinkRefused(int e) {
    return e == EPERM || e == ENOENT || e == EOPNOTSUPP || e == EXDEV || e == EMLINK || e == EINVAL || e == ENOSYS;
}

// Makes the lock file, held (flock) and written: its descriptor, or -1 with
// the errno (EEXIST while the name is taken). The name shows the file only
// once it is held and written.
int MakeLockFile(const QByteArray& name) {
    const QByteArray folder = FolderOf(name);
    static const bool selfLinks = ::access("/proc/self/fd", X_OK) == 0;  // what names a file made without one
    // Without a name, then linked under it.
    if (selfLinks && internal::UnnamedFilesAllowed()) {
        const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            int e = Prepare(fd, name);
            if (e == 0) {
                char self[48];
                std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
                e = internal::InjectedLinkError();
                if (e == 0 && ::linkat(AT_FDCWD, self, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) e = errno;
                if (e == 0) return fd;
            }
            ::close(fd);
            if (!LinkRefused(e)) {
                errno = e;
                return -1;
            }
        }
    }
    // Under a name of its own (one a save's clean-up knows), then linked.
    const QByteArray baseName = name.mid(name.lastIndexOf('/') + 1);
    static std::atomic<unsigned> counter{0};
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder == "/" ? QByteArray("/") : folder + '/') + '.' + baseName + ".tmp" +
               QByteArray::number(::getpid()) + '_' + QByteArray::number(counter.fetch_add(1) + 1000000u);
        fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return -1;  // the folder takes no file: the errno tells
    }
    if (fd >= 0) {
        // Also locked as a save's temporary is, so that a save's clean-up
        // leaves it while it is being made.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(fd, F_OFD_SETLK, &fl);
        int e = Prepare(fd, name);
        if (e == 0) {
            e = internal::InjectedLinkError();
            if (e == 0 && ::link(temp.constData(), name.constData()) != 0) e = errno;
        }
        ::unlink(temp.constData());
        fl.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &fl);
        if (e == 0) return fd;
        ::close(fd);
        if (!LinkRefused(e)) {
            errno = e;
            return -1;
        }
    }
    // Where nothing can be linked: made under its name and locked at once.
    // A judge may have taken the file in the moment before its lock (it was
    // empty and unlocked then): it is kept only while the name still leads
    // to it once it is held.
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    Made(name);
    int e = TakeFlock(fd);
    if (e == 0 && !SameFile(fd, name)) {
        ::close(fd);
        errno = EEXIST;  // taken: judged again
        return -1;
    }
    if (e == 0) {
        const QByteArray text = LockFileContents();
        if (!internal::WriteAllOf(fd, text.constData(), text.size(), e)) e = e ? e : EIO;
        else e = 0;
    }
    if (e != 0) {
        if (SameFile(fd, name)) ::unlink(name.constData());
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// The processes that hold a flock on the file (device, inode), as the system
// lists them; nullopt where it keeps no such list.
std::optional<std::vector<qint64>> FlockHolders(dev_t dev, ino_t ino) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return std::nullopt;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(dev), minor(dev), static_cast<unsigned long long>(ino));
    std::vector<qint64> out;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->".
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() < 6 || w[1] != "FLOCK") continue;
        if (w[5] == id) out.push_back(w[4].toLongLong());
    }
    return out;
}

enum class LockName {
    Free,      // the name is free now (or was just freed): make the lock again at once
    Held,      // a live holder's, or one that cannot be judged yet: wait
    Unusable,  // held by something that is no lock or a stale one, and cannot be removed
};

// Judges what holds a lock file's name, without waiting on anything: a
// regular file is a lock, live while its holder flocks it; one nobody flocks
// is stale (and removed) whatever its stamp or contents say, except one
// still empty and younger than a moment. Where the file system keeps no
// flock, it is live while it names a process of this machine that runs and
// is younger than the stale limit. Anything else was never made by a holder
// and is removed too, where the folder lets it.
LockName JudgeLockName(const QByteArray& name) {
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return errno == ENOENT ? LockName::Free : LockName::Unusable;
    if (!S_ISREG(st.st_mode)) {
        // Removed under a flock on the folder, looked at again under it: two
        // judges at once never remove a lock one of them made meanwhile.
        const int dirFd = ::open(FolderOf(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0 && ::flock(dirFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(dirFd);
            return LockName::Held;
        }
        LockName result = LockName::Free;
        if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            const int r = S_ISDIR(st.st_mode) ? ::rmdir(name.constData()) : ::unlink(name.constData());
            if (r != 0 && errno != ENOENT) result = LockName::Unusable;
        }
        if (dirFd >= 0) ::close(dirFd);
        return result;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP) return LockName::Free;  // gone, or replaced by a link: judged again
        // One this user cannot open: live while the system lists a flock on
        // it (or cannot tell); one nobody holds is stale, removed where the
        // folder lets it, else reported.
        const auto holders = FlockHolders(st.st_dev, st.st_ino);
        if (!holders || !holders->empty()) return LockName::Held;
        struct stat again {};
        if (::lstat(name.constData(), &again) != 0) return LockName::Free;
        if (again.st_dev != st.st_dev || again.st_ino != st.st_ino) return LockName::Free;
        return ::unlink(name.constData()) == 0 || errno == ENOENT ? LockName::Free : LockName::Unusable;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_dev != st.st_dev || held.st_ino != st.st_ino) {
        ::close(fd);
        return LockName::Free;  // replaced meanwhile: judged again
    }
    // Its holder flocks it for as long as it holds the lock; holding the
    // flock here also keeps a second judge from removing the same file.
    int flocked = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (flocked = errno) == EINTR) {
    }
    if (flocked == EWOULDBLOCK) {
        ::close(fd);
        return LockName::Held;
    }
    const qint64 ageMs = AgeMs(held);
    bool stale = false;
    if (flocked == 0) {
        // Nobody holds it. Only a maker that could not link its lock file
        // into place (or one of an earlier version) shows it before its lock,
        // and then still empty, for a moment.
        stale = held.st_size != 0 || ageMs < 0 || ageMs >= FileLock::EmptyLockLimitMs;
    } else {
        // No flock on this file system: its age and its process tell. A
        // stamp ahead of the clock counts by how far it is off.
        const qint64 off = ageMs < 0 ? -ageMs : ageMs;
        char buffer[512];
        ssize_t n = 0;
        do n = ::pread(fd, buffer, sizeof buffer, 0);
        while (n < 0 && errno == EINTR);
        const QList<QByteArray> lines = QByteArray(buffer, std::max<ssize_t>(n, 0)).split('\n');
        stale = off >= FileLock::StaleLimitMs;
        if (held.st_size == 0) {
            stale = stale || off >= FileLock::EmptyLockLimitMs;
        } else if (lines.size() >= 3) {
            bool ok = false;
            const qint64 pid = lines[0].toLongLong(&ok);
            const QByteArray host = lines[2];
            if (ok && pid > 0 && (host.isEmpty() || host == QSysInfo::machineHostName().toUtf8()))
                stale = stale || (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        }
    }
    LockName result = LockName::Held;
    if (stale) {
        // Removed only while the name still holds the file judged.
        struct stat again {};
        result = LockName::Free;
        if (::lstat(name.constData(), &again) == 0 && again.st_dev == held.st_dev && again.st_ino == held.st_ino &&
            ::unlink(name.constData()) != 0 && errno != ENOENT)
            result = LockName::Unusable;  // the folder's rights protect it: its owner's to remove
    }
    ::close(fd);
    return result;
}

// What holds the lock file, where the system can tell: the processes that
// flock it (their program and user), else what the file says of its maker.
QString HolderText(const QByteArray& name) {
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    QStringList parts;
    if (const auto holders = FlockHolders(st.st_dev, st.st_ino)) {
        for (const qint64 pid : *holders) {
            QString text = QStringLiteral("プロセス %1").arg(pid);
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            QStringList about;
            if (comm.open(QIODevice::ReadOnly)) about << QString::fromLocal8Bit(comm.readAll().trimmed());
            struct stat proc {};
            if (::stat(QByteArray("/proc/" + QByteArray::number(pid)).constData(), &proc) == 0) {
                const struct passwd* user = ::getpwuid(proc.st_uid);
                about << QStringLiteral("ユーザー ") +
                             (user ? QString::fromLocal8Bit(user->pw_name) : QString::number(proc.st_uid));
            }
            if (!about.isEmpty()) text += QStringLiteral("（") + about.join(QStringLiteral("、")) + QStringLiteral("）");
            parts << text;
        }
    }
    if (parts.isEmpty()) {
        // The maker's own words: process, program and machine.
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd >= 0) {
            char buffer[512];
            ssize_t n = 0;
            do n = ::pread(fd, buffer, sizeof buffer, 0);
            while (n < 0 && errno == EINTR);
            ::close(fd);
            const QList<QByteArray> lines = QByteArray(buffer, std::max<ssize_t>(n, 0)).split('\n');
            if (lines.size() >= 3 && !lines[0].isEmpty())
                parts << QStringLiteral("プロセス %1（%2、%3）")
                             .arg(QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1]), QString::fromUtf8(lines[2]));
        }
        const struct passwd* owner = ::getpwuid(st.st_uid);
        parts << QStringLiteral("ファイルの所有者 ") + (owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(st.st_uid));
    }
    return parts.join(QStringLiteral("、"));
}

}  // namespace

namespace testing_hooks {
void SetLockFileMade(void (*made)(const QByteArray& lockName)) { g_lockFileMade.store(made); }
}  // namespace testing_hooks

FileLock::FileLock(const QString& path, int timeoutMs) : lockPath_(path + QStringLiteral(".lck")) {
    if (lockPath_.contains(QChar(0))) return;
    const QByteArray name = QFile::encodeName(lockPath_);
    // Short, slightly random pauses between tries, so that several waiting
    // writers each get their turn within the wait (a doubling pause would let
    // a late comer in ahead of one that has waited for seconds).
    std::minstd_rand jitter(static_cast<unsigned>(::getpid()) ^
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    QElapsedTimer waited;
    waited.start();
    for (int freed = 0;;) {
        fd_ = MakeLockFile(name);
        if (fd_ >= 0) {
            locked_ = true;
            return;
        }
        if (errno != EEXIST) {  // cannot be made here at all
            makeError_ = errno;
            heldByAnother_ = false;
            return;
        }
        switch (JudgeLockName(name)) {
        case LockName::Free:
            // Made again at once; a name freed again and again by others is
            // waited on as a held one.
            if (++freed < 100) continue;
            heldByAnother_ = true;
            break;
        case LockName::Held:
            heldByAnother_ = true;
            break;
        case LockName::Unusable:
            heldByAnother_ = false;
            notAFile_ = true;
            return;
        }
        if (waited.elapsed() >= timeoutMs) {
            if (heldByAnother_) holder_ = HolderText(name);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + jitter() % 10));
    }
}

FileLockWatch::FileLockWatch(const QString& path, int timeoutMs) : lockPath_(path + QStringLiteral(".lck")) {
    if (lockPath_.contains(QChar(0))) return;
    const QByteArray name = QFile::encodeName(lockPath_);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            free_ = true;  // no lock file: nobody holds the lock
            return;
        }
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        bool held = false;
        if (fd >= 0) {
            int e = 0;
            while (::flock(fd, LOCK_SH | LOCK_NB) != 0 && (e = errno) == EINTR) {
            }
            if (e == 0) {
                fd_ = fd;
                free_ = true;
                return;
            }
            ::close(fd);
            held = e == EWOULDBLOCK;
            if (!held) {
                free_ = true;  // no flock here: nothing to judge by
                return;
            }
        } else {
            // One this user may not open: live while the system lists a flock on it.
            const auto holders = FlockHolders(st.st_dev, st.st_ino);
            held = !holders || !holders->empty();
            if (!held) {
                free_ = true;
                return;
            }
        }
        if (waited.elapsed() >= timeoutMs) {
            holder_ = HolderText(name);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FileLockWatch::~FileLockWatch() {
    if (fd_ >= 0) ::close(fd_);
}

FileLock::~FileLock() {
    if (!locked_ || fd_ < 0) return;
    // Removed only while the name still holds this lock's own file.
    const QByteArray name = QFile::encodeName(lockPath_);
    if (SameFile(fd_, name)) ::unlink(name.constData());
    ::close(fd_);
}

}  // namespace base
