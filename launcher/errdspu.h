#pragma once
// The launcher's error reporter.
#include "base/run_error.h"

#include <cstdint>

namespace launcher {

// Beeps, shows the box titled "エラー確認" for an error number and answers
// 1 retry, 2 ignore, 0 leave. Unlike the design program's reporter, error 9
// is shown like any other number and no main window is enabled afterwards.
int16_t ErrDspU(int16_t errorNumber);

// ErrDspU as the reporter of the step trap.
base::Reporter ErrDspUReporter();

}  // namespace launcher
