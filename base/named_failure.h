#pragma once
// A failure whose message names a file to the user: a lock file that is held
// or that cannot be replaced, so that the user can see what to remove.
#include "base/run_error.h"

namespace base {

class FileNamingError : public RunError {
public:
    FileNamingError(int number, const QString& file, const QString& holder = {})
        : RunError(number, file), file_(file), holder_(holder) {}
    const QString& namedFile() const noexcept { return file_; }
    const QString& holder() const noexcept { return holder_; }

private:
    QString file_;
    QString holder_;
};

// Raises the number with the file named in its message, and (for a lock
// file held by another) what holds it, where the system can tell.
[[noreturn]] void RaiseNamingFile(int number, const QString& file, const QString& holder = {});
// While a trap reports a failure raised so, the file it names (else empty)
// and what holds it (else empty).
QString FileNamedByFailure();
QString HolderNamedByFailure();

}  // namespace base
