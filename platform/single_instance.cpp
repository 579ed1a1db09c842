#include "platform/single_instance.h"

#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString& name) {
    QString safe;
    for (QChar c : name) safe += (c.isLetterOrNumber() || c == u'_' || c == u'-') ? c : QChar(u'_');
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("%1-%2.lock").arg(safe).arg(qulonglong(getuid())));
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(0);  // held for the whole run; a dead owner's lock is still taken over
    alreadyRunning_ = !lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace platform
