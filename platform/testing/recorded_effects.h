#pragma once
// Test support: while alive, program starts and reported run-time errors are
// recorded instead of happening (every error answers "ignore").
#include "base/run_error.h"
#include "platform/process.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>

namespace platform::testing {

class RecordedEffects {
public:
    RecordedEffects() {
        platform::SetStartHook([this](const QString& path, const QStringList& args) {
            started.append({path, args});
            return true;
        });
        base::SetReporter([this](int number) {
            errors.append(number);
            return base::TrapAnswer::Ignore;
        });
    }
    ~RecordedEffects() {
        platform::SetStartHook({});
        base::SetReporter({});
    }
    RecordedEffects(const RecordedEffects&) = delete;
    RecordedEffects& operator=(const RecordedEffects&) = delete;

    QList<QPair<QString, QStringList>> started;  // path and arguments of each start
    QList<int> errors;                           // error numbers in the order reported
};

}  // namespace platform::testing
