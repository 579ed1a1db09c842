#include "launcher/program.h"

#include "base/run_error.h"
#include "launcher/errdspu.h"
#include "launcher/launch_start.h"

#include <QtWidgets/QApplication>

namespace launcher {

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TlvSXLog"));
    base::SetReporter(ErrDspUReporter());
    return LaunchStart();
}

}  // namespace launcher
