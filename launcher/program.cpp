/*
 * Sets up the application object and the error reporter, then runs the start-up, whose result
 * becomes the exit code.
 */
#include "launcher/program.h"

#include "base/run_error.h"
#include "launcher/errdspu.h"
#include "launcher/launch_start.h"

#include "platform/application.h"

namespace launcher {

int RunProgram(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TlvSXLog"));
    base::SetReporter(ErrDspUReporter());
    return LaunchStart();
}

}  // namespace launcher
