#include "platform/single_instance.h"

#include "base/file_lock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A folder of this user's that nobody else may write into (a link is not
// followed to one).
bool OwnPrivateFolder(const QString& folder) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    return !folder.isEmpty() && ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Where the lock lives: the test suites' folder, the user's runtime
// folder, or a folder of the user's own made in the temporary folder.
// Empty where none of them is the user's own.
QString LockFolder() {
    if (!qEnvironmentVariableIsEmpty(LockFolderVariable)) {
        const QString folder = qEnvironmentVariable(LockFolderVariable);
        return OwnPrivateFolder(folder) ? folder : QString();
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (OwnPrivateFolder(runtime)) return runtime;
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("tlv-%1").arg(qulonglong(::getuid())));
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return OwnPrivateFolder(own) ? own : QString();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) {
    QString safe;
    for (QChar c : name) safe += (c.isLetterOrNumber() || c == u'_' || c == u'-') ? c : QChar(u'_');
    const QString folder = LockFolder();
    if (folder.isEmpty()) return;  // no place to keep it: this copy runs unguarded
    lock_ = std::make_unique<base::FileLock>(
        QDir(folder).filePath(QStringLiteral("%1-%2").arg(safe).arg(qulonglong(::getuid()))), 0);
    // Held for the whole run; a copy that ends (or is killed) lets it go.
    alreadyRunning_ = !lock_->locked() && lock_->heldByAnother();
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const { return lock_ ? lock_->lockPath() : QString(); }

}  // namespace platform
