#include "base/testing/test_support.h"

#include "base/paths.h"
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
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

TempProgramFolder::TempProgramFolder() : dir_(std::make_unique<QTemporaryDir>()) {
    if (!dir_->isValid()) throw std::runtime_error("no temporary folder");
    QDir(dir_->path()).mkpath("DATA3");
    base::SetProgramFolderOverride(path());
}

TempProgramFolder::~TempProgramFolder() { base::SetProgramFolderOverride(QString()); }

QString TempProgramFolder::path() const { return dir_->path() + '/'; }
QString TempProgramFolder::dataPath() const { return path() + "DATA3/"; }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write fixture");
    f.write(bytes);
}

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
    if (names.isEmpty()) return false;
    for (const QString& name : names) {
        QFile::remove(dataFolder + name);
        if (!QFile::copy(from + u'/' + name, dataFolder + name)) return false;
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

QString BuildProgramFolder() {
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath() + '/';
}

int RunGuarded(const std::function<void()>& f, int timeoutMs) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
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
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testing_support
