/*
 * Gives tests a temporary program folder, whole-file access, copies of fixture houses, a patch for
 * one roof record, and calls run in a forked child. Fixtures are found through SourceDir, and the
 * roof patch goes through ReadAll and WriteAll. The two fork helpers report back by the child's
 * exit status alone, so whatever f changes in memory is lost to the parent.
 */
#include "base/testing/test_support.h"

#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

TempProgramFolder::TempProgramFolder() : dir_(std::make_unique<QTemporaryDir>()) {
    if (!dir_->isValid()) throw std::runtime_error("no temporary folder");
    QDir(dir_->path()).mkpath("DATA3");
    base::SetProgramFolderOverride(path());
}

// Sets an empty override, not the one in force before, so the lifetimes of two such objects must
// not overlap.
TempProgramFolder::~TempProgramFolder() { base::SetProgramFolderOverride(QString()); }

QString TempProgramFolder::path() const { return dir_->path() + '/'; }
QString TempProgramFolder::dataPath() const { return path() + "DATA3/"; }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a test cannot tell it from an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write fixture");
    f.write(bytes);
}

// Only RunError is caught; any other exception passes on to the caller.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::RunError& e) {
        return e.number();
    }
    return 0;
}

QByteArray Hex(const char* text) {
    QByteArray clean;
    for (const char* p = text; *p; ++p)
        if (!QChar(*p).isSpace()) clean.append(*p);
    return QByteArray::fromHex(clean);
}

QString SourceDir() {
    QString dir = qEnvironmentVariable("TLV_SOURCE_DIR");
    if (dir.isEmpty()) {
        // The program's own folder, also before (or without) an application object.
        const QString self = QCoreApplication::instance()
                                 ? QCoreApplication::applicationDirPath()
                                 : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        // Read only when the environment gives no folder; the trim removes a line end that would
        // spoil the path.
        QFile note(self + "/source_dir.txt");
        if (note.open(QIODevice::ReadOnly)) dir = QString::fromUtf8(note.readAll()).trimmed();
    }
    if (dir.isEmpty()) throw std::runtime_error("source folder unknown (TLV_SOURCE_DIR)");
    return dir.endsWith('/') ? dir : dir + '/';
}

QString SourceFile(const QString& relative) { return SourceDir() + relative; }

namespace {

bool CopyHandEnteredHouse(const QString& fixture, const QString& dataFolder) {
    const QString from = SourceFile(fixture);
    const QStringList names = QDir(from).entryList(QDir::Files);
    // A missing fixture folder also lists no files, so it fails here instead of passing as an
    // empty copy.
    if (names.isEmpty()) return false;
    for (const QString& name : names) {
        // QFile::copy does not overwrite, so the old file goes first. The folder and name are
        // simply joined, so dataFolder must end in '/'.
        QFile::remove(dataFolder + name);
        if (!QFile::copy(from + u'/' + name, dataFolder + name)) return false;
        // The copy takes over the fixture's permissions, which may be read-only.
        QFile(dataFolder + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

}  // namespace

bool CopyNewUserHouse(const QString& dataFolder) {
    return CopyHandEnteredHouse(QStringLiteral("design/shell/tests/fixtures/new_user_house"), dataFolder);
}

bool CopyLShapedHouse(const QString& dataFolder) {
    return CopyHandEnteredHouse(QStringLiteral("design/shell/tests/fixtures/l_shaped_house"), dataFolder);
}

bool CopyWingHouse(const QString& dataFolder) {
    return CopyHandEnteredHouse(QStringLiteral("design/shell/tests/fixtures/wing_house"), dataFolder);
}

int SetRoofRecordKind(const QString& path, int floor, const std::array<int16_t, 6>& ends, int kind) {
    QByteArray bytes = ReadAll(path);
    QByteArray key;
    for (const int16_t v : ends) key.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    // Records of 256 bytes hold 14 elements of 9 words; record 1 is the header.
    std::vector<int> found;
    // The search moves on by one byte, as a chance match at a wrong offset may overlap a real one.
    for (int at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 1)) {
        // Keeps matches past the header that start an 18-byte element. Offset 292 is 36 into its
        // record, so element 2; the last 4 bytes of a record (14 * 18 = 252) belong to none.
        if (at < 256 || (at % 256) % 18 != 0 || (at % 256) / 18 >= 14 || at + 16 > bytes.size()) continue;
        const int floorWord = int16_t(uint8_t(bytes[at + 14]) | (uint8_t(bytes[at + 15]) << 8));
        // Only the last decimal digit of the eighth word is compared, so 12 matches floor 2.
        if (floorWord % 10 == floor) found.push_back(at);
    }
    if (found.size() != 1) return int(found.size());
    // The kind is the seventh word, right behind the 12 bytes of the key, stored low byte first.
    bytes[found[0] + 12] = char(kind & 0xFF);
    bytes[found[0] + 13] = char((kind >> 8) & 0xFF);
    WriteAll(path, bytes);
    return 1;
}

QString BuildProgramFolder() {
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath() + '/';
}

int RunGuarded(const std::function<void()>& f, int timeoutMs) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The child leaves by _exit, so the exit handlers and static destructors inherited from
        // the test program do not run a second time. A failure recorded before the fork is
        // inherited too and gives 1.
        try {
            f();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // A child ended by a signal did not exit normally, so it counts as 1.
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
        // The killed child is waited for as well, so that no zombie stays behind.
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

namespace {
// Set after the fork, so only the child's copy counts down.
int g_syncsLeft = 0;
}  // namespace

bool EndedAtFolderSync(int sync, const std::function<void()>& f) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        g_syncsLeft = sync;
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            // Status 0 is kept for this exit; when f returns or throws, the child ends with 1. A
            // sync of 0 or less never counts down to zero, so the result is then false.
            if (--g_syncsLeft == 0) ::_exit(0);
        });
        try {
            f();
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    // This wait has no time limit, so f must end by itself if the sync is not reached.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
