#pragma once
// One running copy per program and user: a lock held for the object's lifetime.
#include <QtCore/QString>
#include <memory>

class QLockFile;

namespace platform {

// The lock lives in the system's temporary folder, or in the folder this
// environment variable names (the test suites set one of their own; programs
// they start inherit it).
inline constexpr char LockFolderVariable[] = "TLV_INSTANCE_LOCK_DIR";

class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    bool alreadyRunning() const { return alreadyRunning_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool alreadyRunning_ = false;
};

}  // namespace platform
