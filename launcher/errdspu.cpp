#include "launcher/errdspu.h"

#include "shared/errdsp.h"

namespace launcher {

namespace {
// The shared reporter's table and box; error 9 is reported like any other
// number and the launcher has no main window to enable.
constexpr shared::ErrDspVariant kLauncherVariant{false, false};
}  // namespace

int16_t ErrDspU(int16_t errorNumber) { return shared::ErrDspWith(errorNumber, kLauncherVariant); }

base::Reporter ErrDspUReporter() { return shared::ReporterOf(kLauncherVariant); }

}  // namespace launcher
