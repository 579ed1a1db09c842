#include "base/testing/test_support.h"

#include "base/paths.h"
#include "base/run_error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <stdexcept>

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
        QFile note(QCoreApplication::applicationDirPath() + "/source_dir.txt");
        if (note.open(QIODevice::ReadOnly)) dir = QString::fromUtf8(note.readAll()).trimmed();
    }
    if (dir.isEmpty()) throw std::runtime_error("source folder unknown (TLV_SOURCE_DIR)");
    return dir.endsWith('/') ? dir : dir + '/';
}

QString SourceFile(const QString& relative) { return SourceDir() + relative; }

QString BuildProgramFolder() {
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath() + '/';
}

}  // namespace testing_support
