#include "platform/single_instance.h"

#include "base/file_lock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>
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

// A folder of the user's own made (0700) under `parent`, or found there.
QString OwnFolderIn(const QString& parent, const QString& name) {
    if (parent.isEmpty()) return {};
    const QString own = QDir(parent).filePath(name);
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return OwnPrivateFolder(own) ? own : QString();
}

// Where the lock lives: the test suites' folder, the user's runtime
// folder, or a folder of the user's own made in the temporary folder, or
// (when another user, a pipe, a file or a link holds that name) one made in
// the user's home folder, which nobody else can hold. Empty where none of
// them is the user's own.
QString LockFolder() {
    if (!qEnvironmentVariableIsEmpty(LockFolderVariable)) {
        const QString folder = qEnvironmentVariable(LockFolderVariable);
        return OwnPrivateFolder(folder) ? folder : QString();
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (OwnPrivateFolder(runtime)) return runtime;
    const QString name = QStringLiteral("tlv-%1").arg(qulonglong(::getuid()));
    if (const QString own = OwnFolderIn(QDir::tempPath(), name); !own.isEmpty()) return own;
    const QString home = QDir(qEnvironmentVariable("HOME")).canonicalPath();
    if (qEnvironmentVariableIsEmpty("HOME") || !OwnPrivateFolder(home)) return {};
    return OwnFolderIn(home, QStringLiteral(".") + name);
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) {
    QString safe;
    for (QChar c : name) safe += (c.isLetterOrNumber() || c == u'_' || c == u'-') ? c : QChar(u'_');
    const QString folder = LockFolder();
    if (folder.isEmpty()) {
        // No place to keep it: this copy runs unguarded, and says so.
        std::fprintf(stderr, "%s: no folder of this user's own for the one-copy lock; a second copy is not kept from running\n",
                     qPrintable(name));
        return;
    }
    lock_ = std::make_unique<base::FileLock>(
        QDir(folder).filePath(QStringLiteral("%1-%2").arg(safe).arg(qulonglong(::getuid()))), 0);
    // Held for the whole run; a copy that ends (or is killed) lets it go.
    // Only a live holder (a running copy) keeps this copy from running; a
    // name that could not be made a lock is told, and the copy runs.
    alreadyRunning_ = !lock_->locked() && lock_->heldByAnother();
    if (!lock_->locked() && !alreadyRunning_)
        std::fprintf(stderr, "%s: the one-copy lock %s could not be taken; a second copy is not kept from running\n",
                     qPrintable(name), qPrintable(lock_->lockPath()));
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const { return lock_ ? lock_->lockPath() : QString(); }

}  // namespace platform
