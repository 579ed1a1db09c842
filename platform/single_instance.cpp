#include "platform/single_instance.h"

#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString& name) {
    QString safe;
    for (QChar c : name) safe += (c.isLetterOrNumber() || c == u'_' || c == u'-') ? c : QChar(u'_');
    // The test suites keep their locks in a folder of their own, so a copy the
    // user runs never blocks them and they never block it.
    const QString folder = qEnvironmentVariableIsEmpty(LockFolderVariable)
                               ? QDir::tempPath()
                               : qEnvironmentVariable(LockFolderVariable);
    const QString path = QDir(folder)
                             .filePath(QStringLiteral("%1-%2.lock").arg(safe).arg(qulonglong(getuid())));
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(0);  // held for the whole run; a dead owner's lock is still taken over
    alreadyRunning_ = !lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace platform
