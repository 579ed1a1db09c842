#pragma once
// Run-time errors with the classic error numbers, and the step trap.
//
// A failure anywhere is a base::RunError. A procedure that traps errors runs
// its body as steps under a base::Trap; a failure inside a step (or inside an
// untrapped callee) goes to the program's reporter, which answers retry,
// ignore or leave. A failure outside every trap passes on as the exception.
#include <QtCore/QString>
#include <exception>
#include <functional>
#include <string>

namespace base {

// Classic run-time error numbers used across the suite.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int Subscript = 9;      // index outside a table
inline constexpr int DivisionByZero = 11;
inline constexpr int OutOfStringSpace = 14;
inline constexpr int OutOfStack = 28;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIO = 57;
inline constexpr int DiskFull = 61;
inline constexpr int PastEndOfFile = 62;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int PathFileAccess = 75;  // a file that may not be replaced or is no file
inline constexpr int PathNotFound = 76;
inline constexpr int TempFileFailed = 322;
inline constexpr int TempSaveFailed = 735;
inline constexpr int OutOfMemory2 = 31001;
inline constexpr int SaveFailed = 31036;
inline constexpr int LoadFailed = 31037;
}  // namespace err

class RunError : public std::exception {
public:
    explicit RunError(int number, QString detail = {});
    int number() const noexcept { return number_; }
    const QString& detail() const noexcept { return detail_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString detail_;
    std::string what_;
};

[[noreturn]] void Raise(int number, const QString& detail = {});

// Maps an errno value of a failed file operation onto the classic numbers:
// ENOENT 53, ENOTDIR 76, EACCES/EPERM/EROFS 70, ENOSPC/EDQUOT 61, EIO 57,
// ENAMETOOLONG/EINVAL/EILSEQ 52, ENOMEM 7; anything else 57.
int ErrorFromErrno(int errnoValue);
// Like ErrorFromErrno, but a missing file whose folder does not exist is 76
// (either separator accepted), and a missing file with an empty name is 52.
int FileErrorFromErrno(int errnoValue, const QString& path);

// The reporter's answer (the 16-bit answers of the error reporter).
enum class TrapAnswer { Leave = 0, Retry = 1, Ignore = 2 };

using Reporter = std::function<TrapAnswer(int errorNumber)>;

// Each program registers its reporter once at start (the design program's is
// ErrDsp). Without one, every failure answers Leave.
void SetReporter(Reporter reporter);
const Reporter& CurrentReporter();

// The step trap. step() runs the body; on a RunError it asks the reporter:
// Retry runs the body again, Ignore returns true (go on with the next step),
// Leave returns false and marks the trap left; once left, every later step()
// is skipped and returns false. std::bad_alloc is reported as error 7; other
// exceptions are not trapped and pass through.
class Trap {
public:
    Trap();                                // reports through the program's reporter (as registered at the time of the failure)
    explicit Trap(Reporter reporter);      // reports through the given one
    bool step(const std::function<void()>& body);
    bool left() const { return left_; }
    int lastError() const { return lastError_; }  // 0 when no step failed
    // True when the latest step ended in a failure, also one answered with
    // ignore: a write step so skipped must not count as written.
    bool lastStepFailed() const { return lastStepFailed_; }

private:
    Reporter reporter_;
    bool left_ = false;
    int lastError_ = 0;
    bool lastStepFailed_ = false;
};

}  // namespace base
