#pragma once
// A lock file beside a shared file, held for a read-modify-write, and the
// one-copy lock of a program.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace base {

// A lock file beside a shared file, held for a read-modify-write. Waits for a
// bounded time for another holder, trying again every few milliseconds, and
// takes over a lock nobody holds. Released by the destructor.
//
// The holder holds an advisory lock (flock) on the lock file for as long as
// it holds the lock, and the file carries its process id, program and
// machine. The file is made, locked and written before it gets its name (it
// is made without a name, or under a name of its own, and then linked into
// place), so the name never shows a lock that is not held; where the file
// system cannot link, it is made under its name, locked at once, and kept
// only while the name still leads to it. A lock file whose flock can be
// taken is nobody's, whatever its time stamp or contents say (one still
// empty and younger than a moment excepted: its maker may be between making
// it and locking it), and is taken over; one that is held is a live
// holder's, whatever its age or process id says. Where the file system
// keeps no flock the holder does not go on at all.
//
// Nothing of that name is ever opened in a way that could wait: an existing
// lock file is judged through a non-blocking open, and a name held by
// anything but a regular file (a pipe, a device, a socket, a link, an empty
// folder) is no lock: it is removed and the lock made in its place. One that
// cannot be removed (a folder with files in it, a name the folder's rights
// protect) is reported at once: locked() false and notAFile() true.
class FileLock {
public:
    explicit FileLock(const QString& path, int timeoutMs = 5000);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return locked_; }
    // The lock file's name is held by something that is not a lock file (or
    // by a stale lock) and could not be replaced.
    bool notAFile() const { return notAFile_; }
    // Not locked because a live holder held the lock for the whole wait.
    bool heldByAnother() const { return heldByAnother_; }
    // The errno that kept the lock file from being made here at all (a full
    // disk, a folder that may not be written); 0 otherwise.
    int makeError() const { return makeError_; }
    // Not locked because another held it: what holds it, where the system
    // can tell (its process, program and user), else empty.
    const QString& holder() const { return holder_; }

    const QString& lockPath() const { return lockPath_; }

    // A lock whose holder keeps no flock (a file system without them) is
    // taken over once older than this.
    static constexpr int StaleLimitMs = 30000;
    // A lock file nobody holds that is still empty is left alone for this
    // long: its maker may be between making it and locking it.
    static constexpr int EmptyLockLimitMs = 500;

private:
    QString lockPath_;
    bool locked_ = false;
    bool notAFile_ = false;
    bool heldByAnother_ = false;
    int makeError_ = 0;
    QString holder_;
    int fd_ = -1;  // the lock file, open and flocked while held
};

// A lock judged without writing, for a reader of a folder it may not write
// into (a backup of a folder the user may only read): waits a bounded time
// while a live holder flocks the lock file (opened read-only, a shared
// flock tried again every few milliseconds). While the watch lasts it keeps
// its shared flock on a lock file that is there, so that a writer who comes
// to that file waits too. free() false when a holder held it for the whole
// wait; holder() then tells what holds it, where the system can tell.
class FileLockWatch {
public:
    explicit FileLockWatch(const QString& path, int timeoutMs = 5000);
    ~FileLockWatch();
    FileLockWatch(const FileLockWatch&) = delete;
    FileLockWatch& operator=(const FileLockWatch&) = delete;
    bool free() const { return free_; }
    const QString& lockPath() const { return lockPath_; }
    const QString& holder() const { return holder_; }

private:
    QString lockPath_;
    QString holder_;
    bool free_ = false;
    int fd_ = -1;
};

namespace testing_hooks {
// Called with the lock file's name each time a lock file has been made and
// is not yet locked (null: none). For a maker stalled at that point.
void SetLockFileMade(void (*made)(const QByteArray& lockName));
}  // namespace testing_hooks

}  // namespace base
