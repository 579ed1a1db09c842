#include "base/record_file.h"

#include "base/bytes.h"
#include "base/run_error.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QLockFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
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

namespace testing_hooks {
void SetWriteFailure(int errnoValue) { g_injectedWriteErrno.store(errnoValue); }
void SetFolderSyncObserver(void (*observer)(const QByteArray& folder)) { g_folderSyncObserver.store(observer); }
}  // namespace testing_hooks

// ---- Whole-file reading and atomic writing --------------------------------

QByteArray ReadFileBytes(const QString& path, bool* exists) {
    if (exists) *exists = false;
    const QByteArray name = EncodedName(path);
    // Not blocking, so that a pipe of that name cannot hold the program up:
    // only a regular file is read.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return {};
        if (e == ENXIO) Raise(err::PathFileAccess, path);  // a socket or a device without a driver
        RaiseErrno(e, path);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        RaiseErrno(e, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) RaiseErrno(EISDIR, path);
        Raise(err::PathFileAccess, path);
    }
    QByteArray data;
    if (st.st_size > 0) data.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    for (;;) {
        // Read straight into the array when its size is known.
        if (data.capacity() > data.size()) {
            const qsizetype old = data.size();
            data.resize(data.capacity());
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
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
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

// Writes the bytes to a new temporary file beside the target; returns its name.
QByteArray WriteTemp(const QString& path, const WriteTarget& t, const QByteArray& bytes) {
    static std::atomic<unsigned> counter{0};
    const QByteArray prefix = TempPrefix(t.target);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + QByteArray::number(::getpid()) + '_' + QByteArray::number(counter.fetch_add(1));
        // 0666 so the umask applies as for a newly created file.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int e = errno;
            Raise(e == ENOENT || e == ENOTDIR ? err::PathNotFound : ErrorFromErrno(e), path);
        }
    }
    if (fd < 0) Raise(err::DeviceIO, path);

    int error = 0;
    bool ok = WriteAll(fd, bytes.constData(), bytes.size(), error);
    if (ok && t.hadFile) ::fchmod(fd, t.mode & 07777);  // keep the old file's mode where possible
    if (ok && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.constData());
        RaiseErrno(error, path);
    }
    return temp;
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
// ".part" while it is being written); lines "<temporary>\t<target>".
constexpr char kJournalPrefix[] = ".tlvsave.";

bool ProcessGone(qint64 pid) {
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

QByteArray AbsoluteName(const QByteArray& name) {
    if (name.startsWith('/')) return name;
    return QFile::encodeName(QFileInfo(QFile::decodeName(name)).absoluteFilePath());
}

// What a journal line may name: a file of the journal's own folder (the same
// folder by device and inode, however the name spells it); its name within.
bool NameInFolder(const QByteArray& full, const struct stat& folder, QByteArray* base) {
    if (!full.startsWith('/') || full.endsWith('/')) return false;
    *base = full.mid(full.lastIndexOf('/') + 1);
    if (*base == "." || *base == "..") return false;
    struct stat st {};
    if (::stat(FolderOf(full).constData(), &st) != 0) return false;
    return st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
}

// The renames a journal asks for, when it is one a batch of this program
// could have written for this folder: every temporary and target in the
// folder itself, each temporary named as that process's temporary of its
// target, neither a link nor anything but a file. Empty otherwise.
std::vector<std::pair<QByteArray, QByteArray>> JournalRenames(int dirFd, const struct stat& folder,
                                                              const QByteArray& journal, qint64 pid) {
    std::vector<std::pair<QByteArray, QByteArray>> renames;
    struct stat st {};
    if (::fstatat(dirFd, journal.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > (1 << 20))
        return {};
    const int fd = ::openat(dirFd, journal.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {};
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
    ::close(fd);
    if (!list.endsWith('\n')) return {};  // written whole, so never cut short
    list.chop(1);
    for (const QByteArray& line : list.split('\n')) {
        const QList<QByteArray> names = line.split('\t');
        if (names.size() != 2) return {};
        QByteArray temp, target, tempTarget;
        qint64 tempPid = 0;
        if (!NameInFolder(names[0], folder, &temp) || !NameInFolder(names[1], folder, &target)) return {};
        if (!ParseTempName(temp, &tempTarget, &tempPid) || tempTarget != target || tempPid != pid) return {};
        bool part = false;
        if (JournalPid(target, &part) != 0 || ParseTempName(target, nullptr, nullptr)) return {};
        if (::fstatat(dirFd, temp.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return {};
            continue;  // renamed before the kill
        }
        if (!S_ISREG(st.st_mode)) return {};
        if (::fstatat(dirFd, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? !S_ISREG(st.st_mode)
                                                                                 : errno != ENOENT)
            return {};
        renames.emplace_back(temp, target);
    }
    if (renames.empty()) renames.emplace_back();  // a journal with nothing left to do
    return renames;
}

// Finishes the journals of gone processes among `names` (the folder's
// entries): makes the renames each lists, then removes it. A journal this
// program could not have written for the folder is left alone.
void FinishJournals(const QByteArray& folder, const QList<QByteArray>& names) {
    int dirFd = -1;
    struct stat folderStat {};
    for (const QByteArray& name : names) {
        bool part = false;
        const qint64 pid = JournalPid(name, &part);
        if (pid == 0 || !ProcessGone(pid)) continue;
        if (dirFd < 0) {
            dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd < 0 || ::fstat(dirFd, &folderStat) != 0) break;
        }
        if (!part) {
            const auto renames = JournalRenames(dirFd, folderStat, name, pid);
            if (renames.empty()) continue;
            for (const auto& [temp, target] : renames)
                if (!temp.isEmpty()) ::renameat(dirFd, temp.constData(), dirFd, target.constData());
            SyncFolder(dirFd, folder);
        }
        ::unlinkat(dirFd, name.constData(), 0);
        SyncFolder(dirFd, folder);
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
void RemoveLeftTemps(const QByteArray& folder, const QByteArray& target) {
    const QList<QByteArray> names = FolderNames(folder);
    FinishJournals(folder, names);  // temporaries a killed batch still has to rename stay theirs
    for (const QByteArray& name : names) {
        QByteArray of;
        qint64 pid = 0;
        if (!ParseTempName(name, &of, &pid)) continue;
        if (!target.isEmpty() && of != target) continue;
        if (!ProcessGone(pid)) continue;  // still writing, or ours (removed by their own writer)
        ::unlink((folder + '/' + name).constData());
    }
}

}  // namespace

void FinishInterruptedSaves(const QString& folder) {
    if (folder.isEmpty()) return;
    QByteArray name = EncodedName(folder);
    while (name.size() > 1 && name.endsWith('/')) name.chop(1);
    FinishJournals(name);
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
    for (const Entry& e : entries_) ::unlink(e.temp.constData());
}

void FileBatch::stage(const QString& path, const QByteArray& bytes) {
    const WriteTarget t = ResolveTarget(path);
    FinishJournals(FolderOf(t.target));
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->target == t.target) {  // staged again (a retried step): the new bytes count
            ::unlink(it->temp.constData());
            entries_.erase(it);
            break;
        }
    entries_.push_back(Entry{path, t.target, WriteTemp(path, t, bytes)});
}

void FileBatch::commit() {
    if (entries_.empty()) return;
    std::vector<QByteArray> folders;  // each folder written, in the order first met
    for (const Entry& e : entries_)
        if (const QByteArray f = FolderOf(e.target); std::find(folders.begin(), folders.end(), f) == folders.end())
            folders.push_back(f);
    // Several files: the list of renames is put into each folder written
    // before the renames begin (itself written whole, then renamed into place,
    // and the folder synced), so that a kill among them is finished by the
    // next save or load there.
    std::vector<QByteArray> journals;
    const auto dropJournals = [&] {
        for (const QByteArray& j : journals) ::unlink(j.constData());
    };
    if (entries_.size() > 1) {
        static std::atomic<unsigned> counter{0};
        const QByteArray id = QByteArray::number(::getpid()) + '_' + QByteArray::number(counter.fetch_add(1));
        for (const QByteArray& folder : folders) {
            const QByteArray journal = folder + '/' + kJournalPrefix + id;
            QByteArray list;
            const Entry* first = nullptr;
            for (const Entry& e : entries_) {
                if (FolderOf(e.target) != folder) continue;
                if (!first) first = &e;
                list += AbsoluteName(e.temp) + '\t' + AbsoluteName(e.target) + '\n';
            }
            const QByteArray part = journal + ".part";
            const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            int error = 0;
            bool ok = fd >= 0 && WriteAll(fd, list.constData(), list.size(), error);
            if (fd < 0) error = errno;
            if (ok && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) {
                error = errno;
                ok = false;
            }
            if (fd >= 0 && ::close(fd) != 0 && ok) {
                error = errno;
                ok = false;
            }
            if (ok && ::rename(part.constData(), journal.constData()) != 0) {
                error = errno;
                ok = false;
            }
            if (!ok) {
                ::unlink(part.constData());
                dropJournals();
                RaiseErrno(error, first->path);
            }
            journals.push_back(journal);
        }
        for (const QByteArray& folder : folders) SyncFolder(folder);
    }
    const QString firstPath = entries_.front().path;
    while (!entries_.empty()) {
        const Entry& e = entries_.front();
        if (::rename(e.temp.constData(), e.target.constData()) != 0) {
            const int error = errno;
            dropJournals();
            RaiseErrno(error, e.path);
        }
        entries_.erase(entries_.begin());
    }
    // The renames are durable only once their folders are synced; so is the
    // removal of the lists, which must not come back after a power loss.
    int error = 0;
    for (const QByteArray& folder : folders)
        if (const int e = SyncFolder(folder)) error = e;
    if (!journals.empty()) {
        dropJournals();
        for (const QByteArray& folder : folders) SyncFolder(folder);
    }
    for (const QByteArray& folder : folders) RemoveLeftTemps(folder, {});
    if (error != 0) RaiseErrno(error, firstPath);
}

// ---- RecordFile -------------------------------------------------------------

RecordFile::RecordFile(const QString& path, int recordSize)
    : path_(path), recordSize_(recordSize > 0 ? recordSize : RecordSize) {
    image_ = ReadFileBytes(path, &existed_);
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

// ---- FileLock ---------------------------------------------------------------

FileLock::FileLock(const QString& path, int timeoutMs) : lockPath_(path + QStringLiteral(".lck")) {
    lock_ = std::make_unique<QLockFile>(lockPath_);
    lock_->setStaleLockTime(StaleLimitMs);
    // Short, slightly random pauses between tries, so that several waiting
    // writers each get their turn within the wait (a doubling pause would let
    // a late comer in ahead of one that has waited for seconds).
    std::minstd_rand jitter(static_cast<unsigned>(::getpid()) ^
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    QElapsedTimer waited;
    waited.start();
    const QByteArray name = QFile::encodeName(lockPath_);
    for (;;) {
        // QLockFile takes over a stale lock by itself: one whose holder is
        // gone or that is older than the limit.
        if (lock_->tryLock(0)) {
            locked_ = true;
            return;
        }
        if (lock_->error() != QLockFile::LockFailedError) return;  // cannot be made here at all
        // A lock file left empty: its maker was killed between making it and
        // writing its owner into it. After a moment it cannot be a live one.
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && st.st_size == 0 &&
            QDateTime::currentMSecsSinceEpoch() -
                    (static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000) >=
                EmptyLockLimitMs)
            lock_->removeStaleLockFile();
        if (waited.elapsed() >= timeoutMs) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + jitter() % 10));
    }
}

FileLock::~FileLock() {
    if (locked_ && lock_) lock_->unlock();
}

}  // namespace base
