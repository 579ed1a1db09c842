/*
 * Carries a failure from an errno value to a numbered exception and on to the reporter's decision.
 * Trap::step catches what its body throws, publishes any file and holder names in thread-local
 * strings, asks the reporter and loops or returns on the answer. The names belong to one thread,
 * but the registered reporter is shared by the whole process.
 */
#include "base/run_error.h"

#include "base/named_failure.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <cerrno>
#include <new>

namespace base {

namespace {

std::string Describe(int number, const QString& detail) {
    std::string text = "run-time error " + std::to_string(number);
    if (!detail.isEmpty()) text += ": " + detail.toStdString();
    return text;
}

// Built on first use, so registering a reporter works even during static initialisation of another
// source file.
Reporter& GlobalReporter() {
    static Reporter reporter;
    return reporter;
}

}  // namespace

// Describe reads the member detail_ because the parameter has already been moved from; this relies
// on what_ being declared last.
RunError::RunError(int number, QString detail)
    : number_(number), detail_(std::move(detail)), what_(Describe(number_, detail_)) {}

void Raise(int number, const QString& detail) { throw RunError(number, detail); }

namespace {
// Filled only while a trap's reporter runs, and empty otherwise.
thread_local QString g_namedFile;
thread_local QString g_namedHolder;
}  // namespace

void RaiseNamingFile(int number, const QString& file, const QString& holder) {
    throw FileNamingError(number, file, holder);
}

QString FileNamedByFailure() { return g_namedFile; }
QString HolderNamedByFailure() { return g_namedHolder; }

int ErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return err::FileNotFound;
    case ENOTDIR:
        return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return err::PermissionDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return err::DiskFull;
    case EIO:
        return err::DeviceIO;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return err::BadFileName;
    case ENOMEM:
        return err::OutOfMemory;
    default:
        return err::DeviceIO;
    }
}

// For ENOENT on "a\b.txt", the result is 76 if folder a is missing or is not a folder, otherwise
// 53.
int FileErrorFromErrno(int errnoValue, const QString& path) {
    const int number = ErrorFromErrno(errnoValue);
    if (number != err::FileNotFound) return number;
    if (path.isEmpty()) return err::BadFileName;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(p);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir()) return err::PathNotFound;
    return number;
}

void SetReporter(Reporter reporter) { GlobalReporter() = std::move(reporter); }

const Reporter& CurrentReporter() { return GlobalReporter(); }

// An empty reporter_ means "ask the program's reporter at the time of the failure",
// so a trap made before the program registers its reporter still reports through it.
Trap::Trap() = default;

Trap::Trap(Reporter reporter) : reporter_(std::move(reporter)) {}

bool Trap::step(const std::function<void()>& body) {
    if (left_) return false;
    lastStepFailed_ = false;
    for (;;) {
        int number = 0;
        QString named, holder;
        try {
            body();
            lastStepFailed_ = false;
            return true;
        } catch (const RunError& e) {
            number = e.number();
            if (const auto* naming = dynamic_cast<const FileNamingError*>(&e)) {
                named = naming->namedFile();
                holder = naming->holder();
            }
        } catch (const std::bad_alloc&) {
            number = err::OutOfMemory;
        }
        lastError_ = number;
        lastStepFailed_ = true;
        const Reporter reporter = reporter_ ? reporter_ : CurrentReporter();  // a copy: it may register another
        // The destructor clears the names on every way out, including a retry or a throwing
        // reporter, so they never outlive the report they belong to.
        struct Naming {
            Naming(const QString& file, const QString& holder) {
                g_namedFile = file;
                g_namedHolder = holder;
            }
            ~Naming() {
                g_namedFile.clear();
                g_namedHolder.clear();
            }
        } naming(named, holder);
        const TrapAnswer answer = reporter ? reporter(number) : TrapAnswer::Leave;
        // Retry runs the whole body again from its start, so a body must tolerate repeating what
        // it did before failing.
        if (answer == TrapAnswer::Retry) continue;
        // Returns true with lastStepFailed_ still set, which is how a caller tells an ignored
        // failure from success.
        if (answer == TrapAnswer::Ignore) return true;
        left_ = true;
        return false;
    }
}

}  // namespace base
