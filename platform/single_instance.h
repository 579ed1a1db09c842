#pragma once
// One running copy per program and user: a lock held for the object's lifetime.
#include <QtCore/QString>
#include <memory>

class QLockFile;

namespace platform {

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
