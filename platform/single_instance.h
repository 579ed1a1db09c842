#pragma once
// One running copy per program and user: a lock held for the object's lifetime.
#include <QtCore/QString>
#include <memory>

namespace base {
class FileLock;
}

namespace platform {

// The lock is the index lock's kind of lock file (base::FileLock), kept in a
// folder only the user may write: the user's runtime folder, else a folder
// of the user's own in the system's temporary folder, else (that name held
// by another user or by something that is no folder) one in the user's home
// folder, or the folder this
// environment variable names (the test suites set one of their own; programs
// they start inherit it). Nothing another user can put in a shared folder
// keeps a program from starting.
inline constexpr char LockFolderVariable[] = "TLV_INSTANCE_LOCK_DIR";

class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // True only while another copy that runs holds the lock. A lock that
    // cannot be taken for any other reason (no folder of the user's own, a
    // name held by something that is no lock) lets this copy run, and it
    // says so on its error output.
    bool alreadyRunning() const { return alreadyRunning_; }
    // The lock file (empty where no folder of the user's own was found).
    QString lockPath() const;

private:
    std::unique_ptr<base::FileLock> lock_;
    bool alreadyRunning_ = false;
};

}  // namespace platform
