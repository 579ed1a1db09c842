#include "platform/single_instance.h"

#include "base/file_lock.h"
#include "platform/msgbox.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSysInfo>

#include <cerrno>
#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString g_lockHome;  // set by the tests only

// A folder of this user's that nobody else may write into (a link is not
// followed to one).
bool OwnPrivateFolder(const QString& folder) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    return !folder.isEmpty() && ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The user's home folder as the user database gives it, whatever the
// environment says.
QString UserHome() {
    if (!g_lockHome.isEmpty()) return g_lockHome;
    const struct passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
}

// The lock's folder in the user's home folder, made or mended; empty with
// `problem` set where it cannot be.
QString HomeLockFolder(QString* problem) {
    const QString home = UserHome();
    struct stat st {};
    if (home.isEmpty() || ::stat(QFile::encodeName(home).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *problem = QStringLiteral("ホームフォルダ %1 がありません。").arg(home.isEmpty() ? QStringLiteral("（なし）") : home);
        return {};
    }
    // Others who may write into the home folder could put anything there.
    if (st.st_uid != ::getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *problem = QStringLiteral("ホームフォルダ %1 が他のユーザーも書き込めるフォルダです。").arg(home);
        return {};
    }
    const QString folder = QDir(home).filePath(QStringLiteral(".tlv-%1").arg(qulonglong(::getuid())));
    const QByteArray name = QFile::encodeName(folder);
    for (int tries = 0; tries < 3; ++tries) {
        if (::lstat(name.constData(), &st) != 0) {
            if (errno != ENOENT) break;
            if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) break;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (st.st_uid != ::getuid()) {
                *problem = QStringLiteral("%1 が他のユーザーのフォルダです。").arg(folder);
                return {};
            }
            // The user's own folder that others may write: made private again.
            if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0) break;
            return OwnPrivateFolder(folder) ? folder : QString();
        }
        // Only a name (a link, a pipe, a socket, a device, an empty file):
        // it goes, and the folder is made in its place. A file with
        // contents is left for the user to look at.
        if (S_ISREG(st.st_mode) && st.st_size > 0) {
            *problem = QStringLiteral("%1 がフォルダではなくファイルです。").arg(folder);
            return {};
        }
        if (::unlink(name.constData()) != 0 && errno != ENOENT) break;
    }
    *problem = QStringLiteral("%1 を作れません。").arg(folder);
    return {};
}

// Where the lock lives: the test suites' folder, else the lock's folder in
// the user's home folder.
QString LockFolder(QString* problem) {
    if (!qEnvironmentVariableIsEmpty(LockFolderVariable)) {
        const QString folder = qEnvironmentVariable(LockFolderVariable);
        if (OwnPrivateFolder(folder)) return folder;
        *problem = QStringLiteral("%1 がこのユーザー専用のフォルダではありません。").arg(folder);
        return {};
    }
    return HomeLockFolder(problem);
}

// Tells the user that this copy runs without the lock, and why.
void Tell(const QString& program, const QString& problem) {
    std::fprintf(stderr, "%s: the one-copy lock could not be taken (%s); a second copy is not kept from running\n",
                 qPrintable(program), qPrintable(problem));
    MsgBox(problem + QStringLiteral("\n同時に起動されたプログラムを一つに限るためのロックが使えません。"
                                    "このまま起動しますが、二つ目を起動しないで下さい。"),
           MsgButtons::OK, MsgIcon::Exclamation, 1, QStringLiteral("確認"));
}

}  // namespace

namespace testing_hooks {
void SetLockHome(const QString& home) { g_lockHome = home; }
}  // namespace testing_hooks

SingleInstance::SingleInstance(const QString& name) {
    QString safe;
    for (QChar c : name) safe += (c.isLetterOrNumber() || c == u'_' || c == u'-') ? c : QChar(u'_');
    const QString folder = LockFolder(&problem_);
    if (folder.isEmpty()) {
        Tell(name, problem_);
        return;
    }
    // One lock per machine too: a home folder shared by several machines
    // keeps a copy on one from stopping a copy on another.
    QString host;
    for (QChar c : QSysInfo::machineHostName()) host += (c.isLetterOrNumber() || c == u'-') ? c : QChar(u'_');
    lock_ = std::make_unique<base::FileLock>(
        QDir(folder).filePath(QStringLiteral("%1-%2-%3").arg(safe).arg(qulonglong(::getuid())).arg(host)), 0);
    // Held for the whole run; a copy that ends (or is killed) lets it go.
    // Only a live holder (a running copy) keeps this copy from running.
    alreadyRunning_ = !lock_->locked() && lock_->heldByAnother();
    if (!lock_->locked() && !alreadyRunning_) {
        problem_ = QStringLiteral("ロックファイル %1 を作れません。").arg(lock_->lockPath());
        Tell(name, problem_);
    }
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const { return lock_ ? lock_->lockPath() : QString(); }

}  // namespace platform
