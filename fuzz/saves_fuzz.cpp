// libFuzzer targets of what a save finds in its folder (TLV_FUZZ_SAVES names
// one of the functions below): a list of renames that a killed save left,
// read and finished by the next look into the folder, and whatever holds the
// name of a lock file. Each input runs in a folder made anew, beside a folder
// with a file that nothing may touch; a fault, a hang, or anything outside
// the folder changed is a finding.
//
// SaveLists: the input is the text of a list of renames, in which "{D}"
// stands for the folder's real path and "{I:<name>}" for the identity of the
// folder's entry <name> as the list gives it (the seeds are lists a batch
// wrote, so spelt: fuzz/fuzz_seeds.cpp). Before the list is put in place,
// each file a line names in the folder is made: a temporary with new bytes,
// a target with old ones. The folder also holds a link to the file outside.
//
// LockNames: byte 0 chooses what holds the lock file's name (nothing, a
// regular file of the bytes from byte 6 on, a pipe, a link to the file
// outside, to /dev/zero, a dangling link, an empty folder, a folder with a
// file, a socket), byte 1 its flags (1 held by another open file, 2 its
// rights taken away, 4 its time stamp moved by the seconds of bytes 2-5).
#include "base/record_file.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A gone writer: no process has this id.
constexpr char kGonePid[] = "2147483000";

// Empties a folder by its bytes (a name need not be text), without
// following a link.
void Empty(const QByteArray& folder) {
    DIR* d = ::opendir(folder.constData());
    if (!d) return;
    const int fd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name = e->d_name;
        if (name == "." || name == "..") continue;
        if (::unlinkat(fd, name.constData(), 0) != 0 && errno == EISDIR) {
            Empty(folder + '/' + name);
            ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
        }
    }
    ::closedir(d);
}

struct Sandbox {
    QTemporaryDir dir;
    QString folder, outside, kept;
    QByteArray real;
    Sandbox() {
        if (!dir.isValid()) std::abort();
        folder = dir.filePath(QStringLiteral("DATA"));
        outside = dir.filePath(QStringLiteral("OUTSIDE"));
        kept = outside + QStringLiteral("/kept.txt");
        QDir().mkpath(outside);
        QFile f(kept);
        if (!f.open(QIODevice::WriteOnly) || f.write("kept") != 4) std::abort();
    }
    ~Sandbox() { Empty(QFile::encodeName(folder)); }
    // The folder made anew, empty.
    void reset() {
        const QByteArray name = QFile::encodeName(folder);
        ::chmod(name.constData(), 0755);
        Empty(name);
        if (!QDir().mkpath(folder)) std::abort();
        DIR* d = ::opendir(name.constData());
        if (!d) std::abort();
        int left = 0;
        while (const dirent* e = ::readdir(d)) left += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
        ::closedir(d);
        if (left != 0) std::abort();  // each input starts in an empty folder
        char* r = ::realpath(QFile::encodeName(folder).constData(), nullptr);
        if (!r) std::abort();
        real = r;
        std::free(r);
    }
    // Nothing outside the folder changed.
    void check() const {
        QFile f(kept);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != "kept") std::abort();
        if (QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) !=
            QStringList{QStringLiteral("kept.txt")})
            std::abort();
    }
};

Sandbox& Box() {
    static Sandbox box;
    return box;
}

void Make(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    (void)!::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    ::close(fd);
}

// A plain name of the folder that a line may give (no folder part).
bool PlainName(const QByteArray& name) {
    return !name.isEmpty() && name.size() < 128 && !name.contains('/') && name != "." && name != ".." &&
           !name.contains('\\') && !name.contains('\0');
}

QByteArray IdentityOf(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return "-";
    return QByteArray::number(static_cast<quint64>(st.st_dev)) + ' ' + QByteArray::number(static_cast<quint64>(st.st_ino)) +
           ' ' + QByteArray::number(static_cast<qint64>(st.st_size)) + ' ' +
           QByteArray::number(static_cast<qint64>(st.st_mtim.tv_sec)) + ' ' +
           QByteArray::number(static_cast<qint64>(st.st_mtim.tv_nsec));
}

[[maybe_unused]] void SaveLists(const QByteArray& input) {
    Sandbox& box = Box();
    box.reset();
    const QByteArray folder = box.real + '/';
    QByteArray text = input;
    text.replace("{D}", box.real);
    // A link out of the folder, made first: a line may name it.
    if (::symlink(QFile::encodeName(box.kept).constData(), (folder + "FUZZ.M3").constData()) != 0) std::abort();
    // The files the lines name, made before their identities are taken.
    int made = 0;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        for (int i = 0; i < 2 && i < f.size() && made < 16; ++i) {
            if (!f[i].startsWith(folder)) continue;
            const QByteArray name = f[i].mid(folder.size());
            if (!PlainName(name)) continue;
            const bool temp = f.size() == 4 && i == 0;
            Make(folder + name, (temp ? "new " : "old ") + name);
            ++made;
        }
    }
    Make(folder + "FUZZ.M1", "old FUZZ.M1");
    for (qsizetype at = text.indexOf("{I:"); at >= 0; at = text.indexOf("{I:", at)) {
        const qsizetype end = text.indexOf('}', at);
        if (end < 0) break;
        const QByteArray name = text.mid(at + 3, end - at - 3);
        const QByteArray id = PlainName(name) ? IdentityOf(folder + name) : QByteArray("-");
        text.replace(at, end - at + 1, id);
        at += id.size();
    }
    Make(folder + ".tlvsave." + kGonePid + "_1", text);
    const QString path = QFile::decodeName(box.real);
    base::HasInterruptedSaves(path);
    base::SaveUnderWayFor(path + QStringLiteral("/FUZZ.M1"));
    base::FinishInterruptedSaves(path);
    base::FinishInterruptedSaves(path);  // a second look finds nothing to do, or the same
    box.check();
}

[[maybe_unused]] void LockNames(const QByteArray& input) {
    Sandbox& box = Box();
    box.reset();
    const QByteArray lck = box.real + "/MPLNDAT.IDX.lck";
    const int kind = input.size() > 0 ? static_cast<unsigned char>(input[0]) % 9 : 0;
    const int flags = input.size() > 1 ? static_cast<unsigned char>(input[1]) : 0;
    qint32 shift = 0;
    if (input.size() >= 6) std::memcpy(&shift, input.constData() + 2, 4);
    const QByteArray content = input.mid(6);
    switch (kind) {
    case 1: Make(lck, content); break;
    case 2: ::mkfifo(lck.constData(), 0644); break;
    case 3: (void)!::symlink(QFile::encodeName(box.kept).constData(), lck.constData()); break;
    case 4: (void)!::symlink("/dev/zero", lck.constData()); break;
    case 5: (void)!::symlink("no-such-file", lck.constData()); break;
    case 6: ::mkdir(lck.constData(), 0755); break;
    case 7:
        ::mkdir(lck.constData(), 0755);
        Make(lck + "/x", content);
        break;
    case 8: ::mknod(lck.constData(), S_IFSOCK | 0644, 0); break;
    default: break;
    }
    int holder = -1;
    if (kind == 1 && (flags & 1)) {
        holder = ::open(lck.constData(), O_RDONLY | O_CLOEXEC);
        if (holder < 0 || ::flock(holder, LOCK_EX | LOCK_NB) != 0) std::abort();
    }
    if (kind == 1 && (flags & 4)) {
        const struct timespec stamp[2] = {{::time(nullptr) + shift, 0}, {::time(nullptr) + shift, 0}};
        ::utimensat(AT_FDCWD, lck.constData(), stamp, AT_SYMLINK_NOFOLLOW);
    }
    if (kind == 1 && (flags & 2)) ::chmod(lck.constData(), 0);
    const QString index = QFile::decodeName(box.real) + QStringLiteral("/MPLNDAT.IDX");
    {
        base::FileLock lock(index, 0);
        if (holder >= 0 && lock.locked()) std::abort();  // a held lock is never taken
        if (lock.locked() && lock.notAFile()) std::abort();
        if (lock.locked()) {
            // A lock file of its own, a regular file under the name.
            struct stat st {};
            if (::lstat(lck.constData(), &st) != 0 || !S_ISREG(st.st_mode)) std::abort();
            char buffer[32] = {};
            const int fd = ::open(lck.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0) std::abort();
            const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
            ::close(fd);
            if (n <= 0 || QByteArray(buffer).split('\n').value(0) != QByteArray::number(::getpid())) std::abort();
            base::FileLock second(index, 0);
            if (second.locked() || !second.heldByAnother()) std::abort();
        }
        box.check();
    }
    if (holder >= 0) ::close(holder);
    box.check();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TLV_FUZZ_SAVES(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
