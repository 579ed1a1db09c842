#pragma once
// One running copy per program and user: a lock held for the object's lifetime.
#include <QtCore/QString>
#include <memory>

namespace base {
class FileLock;
}

namespace platform {

// The lock is the index lock's kind of lock file (base::FileLock), kept in
// one place per user and machine whatever the environment a copy is started
// with (a desktop's or a bare shell's): the folder ".tlv-<uid>" in the
// user's home folder as the system's user database gives it (not $HOME),
// made 0700. A name there that is no such folder is mended where it is only
// a name (a link, a pipe, a socket, a device, an empty file; a folder of the
// user's own that others may write is made private again); one that cannot
// be mended (another user's folder, a file with contents, a home folder that
// is not the user's own) is named in a box, and so is a lock that cannot be
// taken for any reason but another copy that runs: that copy then runs
// unguarded. The folder this environment variable names is used instead
// (the test suites set one of their own; programs they start inherit it).
inline constexpr char LockFolderVariable[] = "TLV_INSTANCE_LOCK_DIR";

class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // True only while another copy that runs holds the lock. A lock that
    // cannot be taken for any other reason lets this copy run, and it says
    // so in a box (and on its error output).
    bool alreadyRunning() const { return alreadyRunning_; }
    // The lock file (empty where no folder of the user's own was found).
    QString lockPath() const;
    // Why this copy runs without the lock, as its box told it (else empty).
    const QString& problem() const { return problem_; }

private:
    std::unique_ptr<base::FileLock> lock_;
    bool alreadyRunning_ = false;
    QString problem_;
};

namespace testing_hooks {
// The home folder the one-copy lock is kept in, in place of the user
// database's (empty: the user database's again).
void SetLockHome(const QString& home);
}  // namespace testing_hooks

}  // namespace platform
