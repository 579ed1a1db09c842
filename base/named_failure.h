#pragma once
// A failure whose message names a file to the user: a lock file that is held
// or that cannot be replaced, so that the user can see what to remove.
#include "base/run_error.h"

namespace base {

class FileNamingError : public RunError {
public:
    FileNamingError(int number, const QString& file) : RunError(number, file), file_(file) {}
    const QString& namedFile() const noexcept { return file_; }

private:
    QString file_;
};

// Raises the number with the file named in its message.
[[noreturn]] void RaiseNamingFile(int number, const QString& file);
// While a trap reports a failure raised so, the file it names (else empty).
QString FileNamedByFailure();

}  // namespace base
