#include "paint/program.h"

#include "paint/shell/mdipform.h"
#include "paint/shell/paint_start.h"
#include "paint/state.h"
#include "platform/single_instance.h"
#include "shared/file_names.h"

#include "platform/application.h"

namespace paint {

int RunProgram(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ProgramTitle));
    // A second copy ends at once; the path it was given is not acted on.
    platform::SingleInstance instance(QString::fromUtf8(names::PaintProgram));
    if (instance.alreadyRunning()) return 0;
    std::unique_ptr<MDIPForm> main = PaintStart(QCoreApplication::arguments());
    QApplication::setQuitOnLastWindowClosed(false);
    if (main->unloaded()) return 0;
    return app.exec();
}

}  // namespace paint
