#include "base/record_file.h"

#include "base/bytes.h"
#include "base/file_internal.h"
#include "base/run_error.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {
namespace {

constexpr int kBadRecordNumber = 63;

std::atomic<int> g_injectedWriteErrno{0};
std::atomic<void (*)(const QByteArray&)> g_folderSyncObserver{nullptr};
std::atomic<bool (*)(qint64)> g_processRuns{nullptr};
std::atomic<int> g_injectedRenameErrno{0};
std::atomic<bool> g_unnamedFilesWork{true};  // files made without a name first (OpenUnnamed)
std::atomic<int> g_renamesBeforeFailure{0};
std::atomic<int> g_injectedLinkErrno{0};

// The error a test has a batch's next rename fail with (0: none).
int InjectedRenameError() {
    if (g_injectedRenameErrno.load() == 0) return 0;
    if (g_renamesBeforeFailure.fetch_sub(1) > 1) return 0;
    return g_injectedRenameErrno.exchange(0);
}

// A file name the operating system can take: not empty, no NUL.
QByteArray EncodedName(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0))) Raise(err::BadFileName, path);
    return QFile::encodeName(path);
}

[[noreturn]] void RaiseErrno(int e, const QString& path) {
    if (e == EISDIR) Raise(err::PermissionDenied, path);
    Raise(FileErrorFromErrno(e, path), path);
}

// The folder part of an encoded path ("." for a bare name).
QByteArray FolderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return name.left(slash);
}

bool WriteAll(int fd, const char* data, qsizetype size, int& error) {
    qsizetype done = 0;
    while (done < size) {
        if (const int injected = g_injectedWriteErrno.load(); injected != 0 && done >= size / 2) {
            error = injected;
            return false;
        }
        qsizetype chunk = size - done;
        if (const int injected = g_injectedWriteErrno.load(); injected != 0 && done < size / 2)
            chunk = size / 2 - done;
        if (chunk > (1 << 30)) chunk = 1 << 30;
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        done += n;
    }
    if (g_injectedWriteErrno.load() != 0) {
        error = g_injectedWriteErrno.load();
        return false;
    }
    return true;
}

}  // namespace

namespace internal {
bool WriteAllOf(int fd, const char* data, qsizetype size, int& error) { return WriteAll(fd, data, size, error); }
bool UnnamedFilesAllowed() { return g_unnamedFilesWork.load(); }
int InjectedLinkError() { return g_injectedLinkErrno.load(); }
}  // namespace internal

namespace testing_hooks {
void SetWriteFailure(int errnoValue) { g_injectedWriteErrno.store(errnoValue); }
void SetFolderSyncObserver(void (*observer)(const QByteArray& folder)) { g_folderSyncObserver.store(observer); }
void SetProcessRuns(bool (*runs)(qint64 pid)) { g_processRuns.store(runs); }
void SetUnnamedFiles(bool on) { g_unnamedFilesWork.store(on); }
void SetLinkFailure(int errnoValue) { g_injectedLinkErrno.store(errnoValue); }
void SetRenameFailure(int errnoValue, int nth) {
    g_renamesBeforeFailure.store(std::max(nth, 1));
    g_injectedRenameErrno.store(errnoValue);
}
}  // namespace testing_hooks

// ---- Whole-file reading and atomic writing --------------------------------

namespace {

constexpr int kNotAFile = -1;  // the error of a name that is neither missing nor a regular file

// Opens a regular file for reading. Not blocking, so that a pipe of that
// name cannot hold the program up: only a regular file is opened. -1 with
// the errno, EISDIR for a folder or kNotAFile for anything else.
int OpenRegularFd(const QByteArray& name, struct stat* st, int* error) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *error = errno == ENXIO ? kNotAFile : errno;  // a socket or a device without a driver
        return -1;
    }
    if (::fstat(fd, st) != 0) {
        *error = errno;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        *error = S_ISDIR(st->st_mode) ? EISDIR : kNotAFile;
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool OpenRegularFile(QFile& file, const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    struct stat st {};
    int error = 0;
    const int fd = OpenRegularFd(QFile::encodeName(path), &st, &error);
    if (fd < 0) return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace {
QByteArray ReadFilePrefix(const QString& path, qsizetype limit, bool* exists);
}  // namespace

QByteArray ReadFileBytes(const QString& path, bool* exists) { return ReadFilePrefix(path, -1, exists); }

namespace {

// The first `limit` bytes of a file (all of it for a negative limit).
QByteArray ReadFilePrefix(const QString& path, qsizetype limit, bool* exists) {
    if (exists) *exists = false;
    const QByteArray name = EncodedName(path);
    struct stat st {};
    int error = 0;
    const int fd = OpenRegularFd(name, &st, &error);
    if (fd < 0) {
        if (error == ENOENT || error == ENOTDIR) return {};
        if (error == kNotAFile) Raise(err::PathFileAccess, path);
        RaiseErrno(error, path);
    }
    QByteArray data;
    if (st.st_size > 0) data.reserve(limit >= 0 ? std::min<qsizetype>(limit, st.st_size) : st.st_size);
    char buffer[65536];
    while (limit < 0 || data.size() < limit) {
        // Read straight into the array when its size is known.
        if (data.capacity() > data.size()) {
            const qsizetype old = data.size();
            data.resize(limit >= 0 ? std::min(data.capacity(), limit) : data.capacity());
            if (data.size() == old) break;
            const ssize_t n = ::read(fd, data.data() + old, static_cast<size_t>(data.size() - old));
            if (n < 0) {
                data.resize(old);
                if (errno == EINTR) continue;
                const int e = errno;
                ::close(fd);
                RaiseErrno(e, path);
            }
            data.resize(old + n);
            if (n == 0) break;
            continue;
        }
        const size_t want = limit >= 0 ? std::min<size_t>(sizeof buffer, static_cast<size_t>(limit - data.size()))
                                       : sizeof buffer;
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            RaiseErrno(e, path);
        }
        if (n == 0) break;
        data.append(buffer, n);
    }
    ::close(fd);
    if (exists) *exists = true;
    return data;
}

}  // namespace

namespace {

// Where a write of `path` lands, checked before anything is written.
struct WriteTarget {
    QByteArray target;  // the file that is replaced (a link's file inside the folder)
    bool hadFile = false;
    mode_t mode = 0;
};

// The real form of a folder ("" when it cannot be resolved).
QByteArray RealFolder(const QByteArray& folder) {
    QByteArray out;
    if (char* real = ::realpath(folder.constData(), nullptr)) {
        out = real;
        std::free(real);
    }
    return out;
}

WriteTarget ResolveTarget(const QString& path) {
    WriteTarget t;
    t.target = EncodedName(path);
    if (t.target.endsWith('/')) Raise(err::BadFileName, path);

    struct stat old {};
    if (::lstat(t.target.constData(), &old) == 0) {
        if (S_ISLNK(old.st_mode)) {
            // A link is followed only to a file inside the folder the link is in:
            // a save never writes through it to anywhere else.
            char* real = ::realpath(t.target.constData(), nullptr);
            if (real) {
                const QByteArray resolved(real);
                std::free(real);
                const QByteArray folder = RealFolder(FolderOf(t.target));
                if (folder.isEmpty() || !resolved.startsWith(folder + (folder.endsWith('/') ? "" : "/")))
                    Raise(err::PermissionDenied, path);
                t.target = resolved;
            }
            // A dangling link is replaced by the new file, never followed.
        }
        if (::stat(t.target.constData(), &old) == 0) {
            if (S_ISDIR(old.st_mode)) Raise(err::PermissionDenied, path);
            t.hadFile = true;
            t.mode = old.st_mode;
            // A file made read-only is not replaced behind the user's back.
            if (S_ISREG(old.st_mode) &&
                ((old.st_mode & S_IWUSR) == 0 || (::access(t.target.constData(), W_OK) != 0 && errno == EACCES)))
                Raise(err::PathFileAccess, path);
        }
    }

    const QByteArray folder = FolderOf(t.target);
    struct stat folderStat {};
    if (::stat(folder.constData(), &folderStat) != 0) {
        const int e = errno;
        Raise(e == ENOENT || e == ENOTDIR ? err::PathNotFound : ErrorFromErrno(e), path);
    }
    if (!S_ISDIR(folderStat.st_mode)) Raise(err::PathNotFound, path);
    return t;
}

QByteArray TempPrefix(const QByteArray& target) {
    const QByteArray baseName = target.mid(target.lastIndexOf('/') + 1);
    return target.left(target.lastIndexOf('/') + 1) + '.' + baseName + ".tmp";
}

int LockWhole(int fd, short type);

// The temporaries and lists of renames of a save appear in their folder
// already locked and written: each is made without a name, locked, written,
// and only then linked under its name, so that nobody judging the folder
// sees one of a live writer unlocked (whatever process that writer runs as).
// Where the file system cannot make a file without a name, or the process's
// own links are not there to name it, it is made under its name and locked
// at once.

// A new file of the folder without a name, open for writing and locked; -1
// where none can be made.
int OpenUnnamed(const QByteArray& folder) {
    static const bool selfLinks = ::access("/proc/self/fd", X_OK) == 0;  // what names such a file
    if (!selfLinks || !g_unnamedFilesWork.load()) return -1;
    // 0666 so the umask applies as for a newly created file.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) LockWhole(fd, F_WRLCK);
    return fd;
}

// Gives a file made by OpenUnnamed its name: 0, EEXIST for a name in use,
// or another errno (the file keeps no name).
int LinkUnnamed(int fd, const QByteArray& name) {
    if (const int injected = g_injectedLinkErrno.load()) return injected;
    char self[48];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Makes a new file under the first free name that `next` gives, locked at
// once; raises for the save of `path` when none can be made. Someone
// judging the new file may hold a lock on it for an instant: tried again a
// few times (a file system without locks leaves it unlocked, to be judged
// by its process).
template <typename Next>
int CreateNamed(const QString& path, Next next, QByteArray* name) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *name = next();
        fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int e = errno;
            Raise(e == ENOENT || e == ENOTDIR ? err::PathNotFound : ErrorFromErrno(e), path);
        }
    }
    if (fd < 0) Raise(err::DeviceIO, path);
    for (int tries = 0; tries < 50 && LockWhole(fd, F_WRLCK) == EAGAIN; ++tries)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return fd;
}

// Names an unnamed file by the first free name that `next` gives: 0 or the
// errno of the failure.
template <typename Next>
int NameUnnamed(int fd, Next next, QByteArray* name) {
    int e = EEXIST;
    for (int attempt = 0; attempt < 100 && e == EEXIST; ++attempt) e = LinkUnnamed(fd, *name = next());
    return e;
}

// Writes the bytes to a new temporary file beside the target; returns its
// name, and in `held` the file still open and locked (-1 where it cannot be
// kept so): the lock tells others that its writer runs, until the batch has
// renamed or removed it.
QByteArray WriteTemp(const QString& path, const WriteTarget& t, const QByteArray& bytes, int* held) {
    *held = -1;
    static std::atomic<unsigned> counter{0};
    const QByteArray prefix = TempPrefix(t.target);
    const auto next = [&] {
        return prefix + QByteArray::number(::getpid()) + '_' + QByteArray::number(counter.fetch_add(1));
    };
    QByteArray temp;
    int fd = OpenUnnamed(FolderOf(t.target));
    bool named = fd < 0;
    if (named) fd = CreateNamed(path, next, &temp);

    int error = 0;
    const auto fill = [&](int f) {
        const bool written = WriteAll(f, bytes.constData(), bytes.size(), error);
        if (written && t.hadFile) ::fchmod(f, t.mode & 07777);  // keep the old file's mode where possible
        return written;
    };
    bool ok = fill(fd);
    if (ok && !named) {
        if (NameUnnamed(fd, next, &temp) != 0) {
            // The file system would not name it: made again under its name.
            ::close(fd);
            fd = CreateNamed(path, next, &temp);
            ok = fill(fd);
        }
        named = true;
    }
    // A second handle keeps the file and its lock; closing the first still
    // reports a write that a network file system failed. The file kept open
    // is synced when the batch commits (SyncTemp), its writing to the disk
    // begun now, so that the files of a batch go to the disk side by side;
    // one that cannot be kept is synced here.
    const int keep = ok ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (ok && keep >= 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (ok && keep < 0 && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        if (named) ::unlink(temp.constData());
        if (keep >= 0) ::close(keep);
        RaiseErrno(error, path);
    }
    *held = keep;
    return temp;
}

// Makes a staged temporary's bytes durable (0, or the errno of the failure).
int SyncTemp(int fd) {
    if (fd < 0 || ::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS) return 0;
    return errno;
}

// Makes the names in a folder durable: a rename or removal in it is on the
// disk once this returns 0; else the errno of the failed sync. A folder that
// cannot be opened for it (one without read permission) is left as it is.
int SyncFolder(int dirFd, const QByteArray& folder) {
    int error = 0;
    // Only a failure of the disk itself counts: file systems that cannot sync
    // a folder say so in several ways.
    if (::fsync(dirFd) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT)) error = errno;
    if (auto* observer = g_folderSyncObserver.load()) observer(folder);
    return error;
}

int SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int error = SyncFolder(fd, folder);
    ::close(fd);
    return error;
}

// The temporaries a save writes are named ".<target>.tmp<pid>_<n>". Gives the
// target's name and the writer's process, or false for any other name.
bool ParseTempName(const QByteArray& name, QByteArray* target, qint64* pid) {
    if (!name.startsWith('.')) return false;
    const qsizetype mark = name.lastIndexOf(".tmp");
    if (mark < 2) return false;
    const QByteArray rest = name.mid(mark + 4);
    const qsizetype cut = rest.indexOf('_');
    if (cut <= 0 || cut == rest.size() - 1) return false;
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (i != cut && (rest[i] < '0' || rest[i] > '9')) return false;
    bool pidOk = false, numOk = false;
    const qint64 p = rest.left(cut).toLongLong(&pidOk);
    rest.mid(cut + 1).toULongLong(&numOk);
    if (!pidOk || !numOk || p <= 0) return false;
    if (target) *target = name.mid(1, mark - 1);
    if (pid) *pid = p;
    return true;
}

// The list of renames of a batch of several files, kept in each folder the
// batch writes while the renames run: a save killed among them is finished by
// the next one that looks into the folder. Named ".tlvsave.<pid>_<n>" (with
// ".part" while it is being written). Its writer holds a lock on it for the
// batch's whole life, so that a list is known to be a killed one by its lock,
// not by a process id that may be in use again. Its text is the line
// kJournalHeader, then a line a file:
//   <temporary> TAB <target> TAB <temporary's identity> TAB <target's identity>
// or, for a file the batch removes, <target> TAB <target's identity>;
// the names the folder's real path and the file's name, with backslash, tab
// and line break written as "\\", "\t" and "\n"; an identity (device, inode,
// size, modification time) is that of the file as the batch left it before
// its renames, "-" for a target that did not exist. The list is finished only
// while each of its files is as the batch left it (the temporary not yet
// renamed and the target the old file, or the target the renamed temporary).
// Once anything has changed, a later save has replaced the files: the list is
// stale and goes with its temporaries, unfinished.
constexpr char kJournalPrefix[] = ".tlvsave.";
constexpr char kJournalHeader[] = "tlvsave 2\n";

bool ProcessGone(qint64 pid) {
    if (auto* runs = g_processRuns.load(); runs && pid > 0 && pid != ::getpid()) return !runs(pid);
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The writer of a journal from its name, or 0 when the name is not one.
qint64 JournalPid(const QByteArray& name, bool* part) {
    if (!name.startsWith(kJournalPrefix)) return 0;
    QByteArray rest = name.mid(static_cast<qsizetype>(sizeof kJournalPrefix) - 1);
    *part = rest.endsWith(".part");
    if (*part) rest.chop(5);
    const qsizetype cut = rest.indexOf('_');
    if (cut <= 0 || cut == rest.size() - 1) return 0;
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (i != cut && (rest[i] < '0' || rest[i] > '9')) return 0;
    bool ok = false;
    const qint64 pid = rest.left(cut).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

QByteArray EscapedName(const QByteArray& name) {
    QByteArray out;
    out.reserve(name.size());
    for (const char c : name) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

bool UnescapedName(const QByteArray& text, QByteArray* name) {
    name->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            *name += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        if (text[i] == '\\') *name += '\\';
        else if (text[i] == 't') *name += '\t';
        else if (text[i] == 'n') *name += '\n';
        else return false;
    }
    return true;
}

// What a file is: the same name holds another file once it is replaced.
struct Identity {
    bool present = false;
    quint64 dev = 0, ino = 0;
    qint64 size = 0, sec = 0, nsec = 0;
};

Identity IdentityOf(const struct stat& st) {
    return {true, static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec), static_cast<qint64>(st.st_mtim.tv_nsec)};
}

// The identity of a folder's entry, not following a link (absent when there
// is none; false when it cannot be told).
bool EntryIdentity(int dirFd, const QByteArray& name, Identity* id) {
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        *id = IdentityOf(st);
        return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
    }
    *id = {};
    return errno == ENOENT;
}

QByteArray IdentityText(const Identity& id) {
    if (!id.present) return "-";
    return QByteArray::number(id.dev) + ' ' + QByteArray::number(id.ino) + ' ' + QByteArray::number(id.size) + ' ' +
           QByteArray::number(id.sec) + ' ' + QByteArray::number(id.nsec);
}

bool ParseIdentity(const QByteArray& text, Identity* id) {
    *id = {};
    if (text == "-") return true;
    const QList<QByteArray> f = text.split(' ');
    if (f.size() != 5) return false;
    bool ok[5] = {};
    id->dev = f[0].toULongLong(&ok[0]);
    id->ino = f[1].toULongLong(&ok[1]);
    id->size = f[2].toLongLong(&ok[2]);
    id->sec = f[3].toLongLong(&ok[3]);
    id->nsec = f[4].toLongLong(&ok[4]);
    id->present = true;
    return std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; });
}

bool SameFile(const Identity& a, const Identity& b) {
    if (a.present != b.present) return false;
    return !a.present ||
           (a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.sec == b.sec && a.nsec == b.nsec);
}

// What a journal line may name: a file of the journal's own folder, spelt as
// the folder's real path and a plain file name (not through a link to the
// folder, "/proc/self/cwd" or "/proc/self/fd/<n>"); its name within.
bool NameInFolder(const QByteArray& full, const QByteArray& realFolder, QByteArray* base) {
    const QByteArray prefix = realFolder.endsWith('/') ? realFolder : realFolder + '/';
    if (realFolder.isEmpty() || !full.startsWith(prefix)) return false;
    *base = full.mid(prefix.size());
    return !base->isEmpty() && !base->contains('/') && *base != "." && *base != "..";
}

struct JournalLine {
    QByteArray temp, target;  // as written (whole names); temp empty for a removal
    Identity tempId, targetId;
};

// The lines of a journal's text; false for one this program did not write
// in this form (an older form without identities among them).
bool ParseJournal(const QByteArray& text, std::vector<JournalLine>* lines) {
    if (!text.startsWith(kJournalHeader) || !text.endsWith('\n')) return false;  // written whole, so never cut short
    QByteArray body = text.mid(static_cast<qsizetype>(sizeof kJournalHeader) - 1);
    body.chop(1);
    if (body.isEmpty()) return false;
    for (const QByteArray& line : body.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        JournalLine l;
        if (f.size() == 2) {  // a removal of a file that was there
            if (!UnescapedName(f[0], &l.target) || l.target.isEmpty() || !ParseIdentity(f[1], &l.targetId) ||
                !l.targetId.present)
                return false;
            lines->push_back(l);
            continue;
        }
        if (f.size() != 4 || !UnescapedName(f[0], &l.temp) || !UnescapedName(f[1], &l.target) ||
            !ParseIdentity(f[2], &l.tempId) || !ParseIdentity(f[3], &l.targetId) || !l.tempId.present)
            return false;
        lines->push_back(l);
    }
    return true;
}

// A lock on the whole of an open file, held by the open file itself (not by
// the process, so that a second open in the same process sees it too).
int LockWhole(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

// Opens a journal of the folder whose writer is gone, locked against other
// finishers; -1 while its writer runs (or for anything but a file). A
// journal's writer runs while it holds its lock; where the file system
// keeps no locks, while its process runs.
int OpenGoneJournal(int dirFd, const QByteArray& name, qint64 pid) {
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::openat(dirFd, name.constData(), O_RDWR | flags);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::openat(dirFd, name.constData(), O_RDONLY | flags);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int e = LockWhole(fd, writable ? F_WRLCK : F_RDLCK);
    if (e == EAGAIN || e == EACCES || (e != 0 && !ProcessGone(pid))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// An unlocked temporary younger than this may be in the instant between its
// making and its lock.
constexpr qint64 kTempLockMomentMs = 2000;

// Whether a temporary of a save in the folder was left by a writer that is
// gone (false for a name that is no longer there). Its writer holds a lock on
// it from its making until it is renamed or removed, so a locked one is a
// live writer's whatever process it runs as, and an unlocked one is a killed
// writer's once its process is gone or it is older than a moment. Where the
// file system keeps no locks (or the name is not a file), its process tells.
bool TempWriterGone(int dirFd, const QByteArray& name, qint64 pid) {
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::openat(dirFd, name.constData(), O_WRONLY | flags);
    const bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY))
        fd = ::openat(dirFd, name.constData(), O_RDONLY | flags);
    if (fd < 0) return errno != ENOENT && ProcessGone(pid);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ProcessGone(pid);
    }
    const int e = LockWhole(fd, writable ? F_WRLCK : F_RDLCK);
    bool gone = false;
    if (e == EAGAIN || e == EACCES) {
        gone = false;
    } else if (e != 0) {
        gone = ProcessGone(pid);
    } else {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 ageMs = (static_cast<qint64>(now.tv_sec) - st.st_mtim.tv_sec) * 1000 +
                             (static_cast<qint64>(now.tv_nsec) - st.st_mtim.tv_nsec) / 1000000;
        gone = ProcessGone(pid) || ageMs >= kTempLockMomentMs;
    }
    ::close(fd);
    return gone;
}

QByteArray ReadJournal(int fd) {
    QByteArray list;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || list.size() + n > (1 << 20)) {
            if (n != 0) list.clear();
            break;
        }
        list.append(buffer, n);
    }
    return list;
}

// What to do with a journal whose writer is gone.
enum class JournalFate {
    Finish,  // every file as the batch left it: the renames it lists are made
    Stale,   // its files changed since, or its names are not this folder's: it goes with its temporaries
    Foreign  // not a journal of this form: it goes, with the temporaries of its process
};

// The renames a journal asks for (Finish), or the temporaries of its own
// batch that are still in the folder (Stale). Each line must name a
// temporary of the journal's process for its own file, both in the folder
// itself; a temporary still there is the batch's own file, and its target
// the file the batch found; a temporary renamed has left its own file as
// the target.
JournalFate JudgeJournal(int dirFd, const QByteArray& realFolder, const QByteArray& text, qint64 pid,
                         std::vector<std::pair<QByteArray, QByteArray>>* renames, std::vector<QByteArray>* temps,
                         std::vector<QByteArray>* removals) {
    std::vector<JournalLine> lines;
    if (!ParseJournal(text, &lines)) return JournalFate::Foreign;
    JournalFate fate = JournalFate::Finish;
    for (const JournalLine& l : lines) {
        QByteArray temp, target, tempTarget;
        if (l.temp.isEmpty()) {
            // A removal: of the file the batch found, while it is still that
            // file (once gone, it is done).
            bool part = false;
            Identity now;
            if (!NameInFolder(l.target, realFolder, &target) || JournalPid(target, &part) != 0 ||
                ParseTempName(target, nullptr, nullptr) || !EntryIdentity(dirFd, target, &now) ||
                (now.present && !SameFile(now, l.targetId)))
                fate = JournalFate::Stale;
            else if (now.present)
                removals->push_back(target);
            continue;
        }
        qint64 tempPid = 0;
        bool part = false;
        const bool named = NameInFolder(l.temp, realFolder, &temp) && NameInFolder(l.target, realFolder, &target) &&
                           ParseTempName(temp, &tempTarget, &tempPid) && tempTarget == target && tempPid == pid &&
                           JournalPid(target, &part) == 0 && !ParseTempName(target, nullptr, nullptr);
        if (!named) {
            // A folder moved or a list not of this folder: its own temporaries
            // are known by their name in this folder and their identity.
            fate = JournalFate::Stale;
            temp = l.temp.mid(l.temp.lastIndexOf('/') + 1);
            if (!ParseTempName(temp, nullptr, &tempPid) || tempPid != pid) continue;
        }
        Identity now, targetNow;
        if (!EntryIdentity(dirFd, temp, &now)) {
            fate = JournalFate::Stale;
            continue;
        }
        if (now.present) {
            if (!SameFile(now, l.tempId)) {
                fate = JournalFate::Stale;  // not the batch's file
                continue;
            }
            temps->push_back(temp);
            if (named && (!EntryIdentity(dirFd, target, &targetNow) || !SameFile(targetNow, l.targetId)))
                fate = JournalFate::Stale;
            if (named) renames->emplace_back(temp, target);
        } else if (named && (!EntryIdentity(dirFd, target, &targetNow) || !SameFile(targetNow, l.tempId))) {
            fate = JournalFate::Stale;  // renamed, and replaced since
        }
    }
    return fate;
}

// The folder's real path, when it is the folder open as dirFd ("" otherwise).
QByteArray RealFolderOf(const QByteArray& folder, int dirFd) {
    const QByteArray real = RealFolder(folder);
    struct stat a {}, b {};
    if (real.isEmpty() || ::stat(real.constData(), &a) != 0 || ::fstat(dirFd, &b) != 0 || a.st_dev != b.st_dev ||
        a.st_ino != b.st_ino)
        return {};
    return real;
}

QList<QByteArray> FolderNames(const QByteArray& folder);

// Finishes the journals of gone writers among `names` (the folder's
// entries): makes the renames each lists while its files are as its batch
// left them, and removes it, or removes a stale one with its temporaries.
// A journal of a writer that runs is left alone, and so is a name of a
// journal that is not a file.
void FinishJournals(const QByteArray& folder, const QList<QByteArray>& names) {
    int dirFd = -1;
    QByteArray realFolder;
    for (const QByteArray& name : names) {
        bool part = false;
        const qint64 pid = JournalPid(name, &part);
        if (pid == 0) continue;
        if (dirFd < 0) {
            dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd < 0) break;
            realFolder = RealFolderOf(folder, dirFd);
            if (realFolder.isEmpty()) break;  // cannot tell the folder's own names
        }
        const int fd = OpenGoneJournal(dirFd, name, pid);
        if (fd < 0) continue;
        const auto removeTempsOfProcess = [&] {
            for (const QByteArray& n : FolderNames(folder)) {
                qint64 tempPid = 0;
                if (ParseTempName(n, nullptr, &tempPid) && tempPid == pid && TempWriterGone(dirFd, n, pid))
                    ::unlinkat(dirFd, n.constData(), 0);
            }
        };
        if (part) {
            // Never finished; a list still being written holds its lock, but
            // is locked only once made, so its process decides too.
            if (ProcessGone(pid)) ::unlinkat(dirFd, name.constData(), 0);
        } else {
            std::vector<std::pair<QByteArray, QByteArray>> renames;
            std::vector<QByteArray> temps, removals;
            switch (JudgeJournal(dirFd, realFolder, ReadJournal(fd), pid, &renames, &temps, &removals)) {
            case JournalFate::Finish: {
                // A rename that fails leaves the list for a later look to finish.
                bool all = true;
                for (const auto& [temp, target] : renames)
                    all = ::renameat(dirFd, temp.constData(), dirFd, target.constData()) == 0 && all;
                for (const QByteArray& target : removals)
                    all = (::unlinkat(dirFd, target.constData(), 0) == 0 || errno == ENOENT) && all;
                SyncFolder(dirFd, folder);
                if (all) ::unlinkat(dirFd, name.constData(), 0);
                break;
            }
            case JournalFate::Stale:
                for (const QByteArray& temp : temps) ::unlinkat(dirFd, temp.constData(), 0);
                ::unlinkat(dirFd, name.constData(), 0);
                break;
            case JournalFate::Foreign:
                // A list of an older form (without identities) or of another
                // program is never run; it goes once its process is gone.
                if (!ProcessGone(pid)) break;
                removeTempsOfProcess();
                ::unlinkat(dirFd, name.constData(), 0);
                break;
            }
            SyncFolder(dirFd, folder);
        }
        ::close(fd);
    }
    if (dirFd >= 0) ::close(dirFd);
}

QList<QByteArray> FolderNames(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) names.append(QByteArray(e->d_name));
    ::closedir(dir);
    return names;
}

void FinishJournals(const QByteArray& folder) {
    QList<QByteArray> names = FolderNames(folder);
    names.removeIf([](const QByteArray& n) { return !n.startsWith(kJournalPrefix); });
    FinishJournals(folder, names);
}

// Finishes the folder's journals of killed batches, then removes the
// temporary files killed writes left behind: those of a process that is
// gone, of `target` only or (target empty) of any file of the folder.
// Temporaries of a live writer stay.
// The temporaries that the folder's lists of renames name: a list that is
// there owns them, whether its writer runs, another program is finishing it
// at this moment or a rename of it failed. They go only with their list
// (finished or found stale), never on their own.
std::vector<QByteArray> TempsOfLists(int dirFd) {
    std::vector<QByteArray> temps;
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (!dir) return temps;
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(kJournalPrefix)) continue;
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        std::vector<JournalLine> lines;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ParseJournal(ReadJournal(fd), &lines))
            for (const JournalLine& l : lines)
                if (!l.temp.isEmpty()) temps.push_back(l.temp.mid(l.temp.lastIndexOf('/') + 1));
        ::close(fd);
    }
    ::closedir(dir);
    return temps;
}

void RemoveLeftTemps(const QByteArray& folder, const QByteArray& target) {
    const QList<QByteArray> names = FolderNames(folder);
    FinishJournals(folder, names);  // temporaries a killed batch still has to rename stay theirs
    int dirFd = -1;
    std::vector<QByteArray> listed;  // named by a list still there (read once the lists are judged)
    for (const QByteArray& name : names) {
        QByteArray of;
        qint64 pid = 0;
        if (!ParseTempName(name, &of, &pid)) continue;
        if (!target.isEmpty() && of != target) continue;
        if (pid == ::getpid()) continue;  // ours: removed or renamed by their own batch
        if (dirFd < 0) {
            dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd < 0) break;
            listed = TempsOfLists(dirFd);
        }
        if (std::find(listed.begin(), listed.end(), name) != listed.end()) continue;
        if (TempWriterGone(dirFd, name, pid)) ::unlinkat(dirFd, name.constData(), 0);
    }
    if (dirFd >= 0) ::close(dirFd);
}

}  // namespace

void FinishInterruptedSaves(const QString& folder) {
    if (folder.isEmpty()) return;
    QByteArray name = EncodedName(folder);
    while (name.size() > 1 && name.endsWith('/')) name.chop(1);
    FinishJournals(name);
}

bool HasInterruptedSaves(const QString& folder) {
    if (folder.isEmpty() || folder.contains(QChar(0))) return false;
    QByteArray name = QFile::encodeName(folder);
    while (name.size() > 1 && name.endsWith('/')) name.chop(1);
    for (const QByteArray& n : FolderNames(name))
        if (n.startsWith(kJournalPrefix)) return true;
    return false;
}

bool SaveUnderWayFor(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = FolderOf(target);
    const QByteArray real = RealFolder(folder);
    if (real.isEmpty()) return false;
    const QByteArray named = real + (real.endsWith('/') ? "" : "/") + target.mid(target.lastIndexOf('/') + 1);
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    bool underWay = false;
    for (const QByteArray& name : FolderNames(folder)) {
        bool part = false;
        if (underWay || JournalPid(name, &part) == 0 || part) continue;
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
        std::vector<JournalLine> lines;
        if (held && ParseJournal(ReadJournal(fd), &lines))
            for (const JournalLine& l : lines) underWay = underWay || l.target == named;
        ::close(fd);
    }
    ::close(dirFd);
    return underWay;
}

QString SaveTargetOf(const QString& path) {
    QByteArray target = EncodedName(path);
    struct stat st {};
    if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(target.constData(), nullptr);
    if (!real) return path;  // dangling
    const QByteArray resolved(real);
    std::free(real);
    const QByteArray folder = RealFolder(FolderOf(target));
    if (folder.isEmpty() || !resolved.startsWith(folder + (folder.endsWith('/') ? "" : "/")))
        Raise(err::PermissionDenied, path);
    return QFile::decodeName(resolved);
}

void RemoveLeftSaveTemps(const QString& path) {
    if (path.isEmpty()) return;
    const QByteArray target = EncodedName(path);
    RemoveLeftTemps(FolderOf(target), target.mid(target.lastIndexOf('/') + 1));
}

void WriteFileAtomic(const QString& path, const QByteArray& bytes) {
    FileBatch batch;
    batch.stage(path, bytes);
    batch.commit();
}

// ---- FileBatch ----------------------------------------------------------------

FileBatch::~FileBatch() {
    if (renamed_ && !journals_.empty()) {
        // Left among its renames: its lists and the temporaries they still
        // name stay, unlocked now, for the next look into the folder to finish.
        for (const Entry& e : entries_)
            if (e.fd >= 0) ::close(e.fd);
        for (const int fd : journalFds_) ::close(fd);
        return;
    }
    for (const Entry& e : entries_) {
        if (!e.temp.isEmpty()) ::unlink(e.temp.constData());
        if (e.fd >= 0) ::close(e.fd);
    }
    dropJournals();
}

void FileBatch::dropJournals() {
    for (const QByteArray& j : journals_) ::unlink(j.constData());
    for (const int fd : journalFds_) ::close(fd);
    journals_.clear();
    journalFds_.clear();
}

void FileBatch::stage(const QString& path, const QByteArray& bytes) {
    if (renamed_) Raise(err::DeviceIO, path);  // its renames have begun: only commit() goes on
    const WriteTarget t = ResolveTarget(path);
    FinishJournals(FolderOf(t.target));
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->target == t.target) {  // staged again (a retried step): the new bytes count
            if (!it->temp.isEmpty()) ::unlink(it->temp.constData());
            if (it->fd >= 0) ::close(it->fd);
            entries_.erase(it);
            break;
        }
    Entry e{path, t.target, {}, -1};
    e.temp = WriteTemp(path, t, bytes, &e.fd);
    entries_.push_back(e);
}

void FileBatch::remove(const QString& path) {
    if (renamed_) Raise(err::DeviceIO, path);
    const QByteArray target = EncodedName(path);
    struct stat st {};
    if (::lstat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    FinishJournals(FolderOf(target));
    for (const Entry& e : entries_)
        if (e.target == target) return;
    entries_.push_back(Entry{path, target, {}, -1});
}

void FileBatch::commit() {
    if (entries_.empty()) return;
    if (!renamed_) {
        dropJournals();  // of a commit that failed before its first rename
        folders_.clear();
        for (const Entry& e : entries_)
            if (const QByteArray f = FolderOf(e.target); std::find(folders_.begin(), folders_.end(), f) == folders_.end())
                folders_.push_back(f);
    }
    if (!renamed_)
        for (const Entry& e : entries_)
            if (const int error = SyncTemp(e.fd)) RaiseErrno(error, e.path);
    // Several files: the list of renames is put into each folder written
    // before the renames begin (itself written whole, then renamed into place,
    // and the folder synced), so that a kill among them is finished by the
    // next save or load there. Each list stays open and locked until it is
    // removed: the lock tells that this batch still runs.
    if (entries_.size() > 1 && journals_.empty()) {
        static std::atomic<unsigned> counter{0};
        const QByteArray id = QByteArray::number(::getpid()) + '_' + QByteArray::number(counter.fetch_add(1));
        for (const QByteArray& folder : folders_) {
            const QByteArray journal = folder + '/' + kJournalPrefix + id;
            const Entry* first = nullptr;
            for (const Entry& e : entries_)
                if (!first && FolderOf(e.target) == folder) first = &e;
            const QByteArray real = RealFolder(folder);
            if (real.isEmpty()) {
                const int e = errno;
                dropJournals();
                RaiseErrno(e == 0 ? ENOENT : e, first->path);
            }
            const QByteArray prefix = real.endsWith('/') ? real : real + '/';
            // Each file as the batch leaves it before its renames: the
            // temporary, and the target it replaces (or its absence).
            QByteArray list = kJournalHeader;
            for (const Entry& e : entries_) {
                if (FolderOf(e.target) != folder) continue;
                struct stat st {};
                if (e.temp.isEmpty()) {
                    if (::lstat(e.target.constData(), &st) == 0)
                        list += EscapedName(prefix + e.target.mid(e.target.lastIndexOf('/') + 1)) + '\t' +
                                IdentityText(IdentityOf(st)) + '\n';
                    continue;
                }
                if (::lstat(e.temp.constData(), &st) != 0) {
                    const int error = errno;
                    dropJournals();
                    RaiseErrno(error, e.path);
                }
                const Identity tempId = IdentityOf(st);
                Identity targetId;
                if (::lstat(e.target.constData(), &st) == 0) targetId = IdentityOf(st);
                const QByteArray tempName = e.temp.mid(e.temp.lastIndexOf('/') + 1);
                const QByteArray targetName = e.target.mid(e.target.lastIndexOf('/') + 1);
                list += EscapedName(prefix + tempName) + '\t' + EscapedName(prefix + targetName) + '\t' +
                        IdentityText(tempId) + '\t' + IdentityText(targetId) + '\n';
            }
            // Made without a name and linked once written whole; else (or
            // where the link is refused) written as "<list>.part" and
            // renamed. Either way it is locked while written (where the file
            // system keeps no locks, the process id tells).
            const QByteArray part = journal + ".part";
            QByteArray name = journal;
            // Writes the list into fd and names it: 0 or the errno.
            const auto writeList = [&](int fd, bool unnamed) {
                int error = 0;
                if (!WriteAll(fd, list.constData(), list.size(), error)) return error;
                if (::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
                if (!unnamed) return ::rename(part.constData(), journal.constData()) == 0 ? 0 : errno;
                unsigned n = 0;
                return NameUnnamed(fd,
                                   [&] {
                                       return n++ == 0 ? journal
                                                       : folder + '/' + kJournalPrefix + QByteArray::number(::getpid()) +
                                                             '_' + QByteArray::number(counter.fetch_add(1));
                                   },
                                   &name);
            };
            int error = ENOENT;
            if (const int fd = OpenUnnamed(folder); fd >= 0) {
                journalFds_.push_back(fd);
                error = writeList(fd, true);
                if (error != 0) {
                    ::close(fd);
                    journalFds_.pop_back();
                }
            }
            if (error != 0) {
                name = journal;
                const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                error = fd < 0 ? errno : 0;
                if (fd >= 0) {
                    for (int tries = 0; tries < 50 && LockWhole(fd, F_WRLCK) == EAGAIN; ++tries)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    journalFds_.push_back(fd);
                    error = writeList(fd, false);
                    if (error != 0) ::unlink(part.constData());
                }
            }
            if (error != 0) {
                dropJournals();
                RaiseErrno(error, first->path);
            }
            journals_.push_back(name);
        }
        for (const QByteArray& folder : folders_) SyncFolder(folder);
    }
    const QString firstPath = entries_.front().path;
    while (!entries_.empty()) {
        const Entry& e = entries_.front();
        int error = 0;
        if (e.temp.isEmpty()) {
            if (::unlink(e.target.constData()) != 0 && errno != ENOENT) error = errno;
        } else {
            error = InjectedRenameError();
            if (error == 0 && ::rename(e.temp.constData(), e.target.constData()) != 0) error = errno;
        }
        if (error != 0) {
            // Before the first rename every old file stands: the lists go, and
            // the temporaries wait for a retry or the destructor. After it the
            // lists stay, so that the batch is finished, never left half made.
            if (!renamed_) dropJournals();
            RaiseErrno(error, e.path);
        }
        renamed_ = true;
        if (e.fd >= 0) ::close(e.fd);
        entries_.erase(entries_.begin());
    }
    // The renames are durable only once their folders are synced; so is the
    // removal of the lists, which must not come back after a power loss.
    int error = 0;
    for (const QByteArray& folder : folders_)
        if (const int e = SyncFolder(folder)) error = e;
    if (!journals_.empty()) {
        dropJournals();
        for (const QByteArray& folder : folders_) SyncFolder(folder);
    }
    renamed_ = false;
    for (const QByteArray& folder : folders_) RemoveLeftTemps(folder, {});
    if (error != 0) RaiseErrno(error, firstPath);
}

// ---- RecordFile -------------------------------------------------------------

RecordFile::RecordFile(const QString& path, int recordSize)
    : path_(path), recordSize_(recordSize > 0 ? recordSize : RecordSize) {
    image_ = ReadFileBytes(path, &existed_);
}

RecordFile RecordFile::Head(const QString& path, int records, int recordSize) {
    RecordFile f;
    f.path_ = path;
    f.recordSize_ = recordSize > 0 ? recordSize : RecordSize;
    f.image_ = ReadFilePrefix(path, static_cast<qsizetype>(std::max(records, 0)) * f.recordSize_, &f.existed_);
    return f;
}

int RecordFile::recordCount() const {
    return static_cast<int>((image_.size() + recordSize_ - 1) / recordSize_);
}

QByteArray RecordFile::record(int n) const {
    if (n < 1) Raise(kBadRecordNumber);
    const qsizetype start = static_cast<qsizetype>(n - 1) * recordSize_;
    QByteArray r(recordSize_, '\0');
    if (start < image_.size()) {
        const qsizetype len = std::min<qsizetype>(recordSize_, image_.size() - start);
        std::memcpy(r.data(), image_.constData() + start, static_cast<size_t>(len));
    }
    return r;
}

void RecordFile::setRecord(int n, const QByteArray& r) {
    if (n < 1) Raise(kBadRecordNumber);
    const qsizetype start = static_cast<qsizetype>(n - 1) * recordSize_;
    const qsizetype end = start + recordSize_;
    if (image_.size() < end) {
        const qsizetype old = image_.size();
        image_.resize(end);
        std::memset(image_.data() + old, 0, static_cast<size_t>(end - old));
    }
    char* dst = image_.data() + start;
    const qsizetype len = std::min<qsizetype>(recordSize_, r.size());
    std::memcpy(dst, r.constData(), static_cast<size_t>(len));
    if (len < recordSize_) std::memset(dst + len, 0, static_cast<size_t>(recordSize_ - len));
}

int16_t RecordFile::word(int n, int index) const {
    if (n < 1) Raise(kBadRecordNumber);
    if (index < 0 || index * 2 + 2 > recordSize_) Raise(err::Subscript);
    const qsizetype offset = static_cast<qsizetype>(n - 1) * recordSize_ + index * 2;
    if (offset + 2 > image_.size()) return 0;
    const auto lo = static_cast<uint8_t>(image_[offset]);
    const auto hi = static_cast<uint8_t>(image_[offset + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

void RecordFile::setWord(int n, int index, int16_t v) {
    if (n < 1) Raise(kBadRecordNumber);
    if (index < 0 || index * 2 + 2 > recordSize_) Raise(err::Subscript);
    const qsizetype end = static_cast<qsizetype>(n) * recordSize_;
    if (image_.size() < end) {
        const qsizetype old = image_.size();
        image_.resize(end);
        std::memset(image_.data() + old, 0, static_cast<size_t>(end - old));
    }
    PutI16(image_, static_cast<int>((n - 1) * recordSize_ + index * 2), v);
}

void RecordFile::truncateAfter(int n) {
    const qsizetype keep = static_cast<qsizetype>(std::max(n, 0)) * recordSize_;
    if (image_.size() > keep) image_.truncate(keep);
}

void RecordFile::commit() {
    WriteFileAtomic(path_, image_);
    existed_ = true;
}

void RecordFile::commit(FileBatch& batch) { batch.stage(path_, image_); }

}  // namespace base
