#include "cg3d/program.h"

#include "base/run_error.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/mdihform.h"
#include "platform/single_instance.h"
#include "shared/errdsp.h"

#include "platform/application.h"

#include <memory>

namespace cg3d {

int RunProgram(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ＶＩＳＫＡTL"));
    // A second copy ends at once; the running one keeps its project.
    platform::SingleInstance instance(QString::fromLatin1(InstanceName));
    if (instance.alreadyRunning()) return 0;
    base::SetReporter(shared::ErrDsp3DReporter());
    shared::SetMainWindowEnabler([] {
        if (MDIHForm* main = MainForm()) main->setEnabled(true);
    });
    // The whole command tail is one text: blanks belong to it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<MDIHForm> main(CgMain(arguments.join(QLatin1Char(' '))));
    if (!main || main->Ended()) return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}

}  // namespace cg3d
