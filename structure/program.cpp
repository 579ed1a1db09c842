/*
 * Brings the structural program up and runs it until its event loop ends. RunProgram creates the
 * application object, gives way to a copy already running, sets the error reporter and the
 * callbacks, and installs the subsystems before KozoMain receives the command line, so their hooks
 * are filled by the time the main window is built.
 */
#include "structure/program.h"

#include "base/run_error.h"
#include "platform/single_instance.h"
#include "shared/errdsp.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/install.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/master_data/install.h"
#include "structure/output/install.h"
#include "structure/shell/kozo_main.h"
#include "structure/roof_framing/koya.h"
#include "structure/sill/dodai.h"
#include "structure/shell/mdikform.h"
#include "structure/storage/drawing_files.h"
#include "structure/takeoff/takeoff_windows.h"

#include "platform/application.h"
#include <QtWidgets/QLabel>

#include <memory>

namespace structure {

void InstallSubsystems() {
    InstallDrawingWindow();
    InstallEquipmentPlans();
    InstallFoundationPlan();
    InstallColumnPlan();
    InstallTakeoff();
    InstallSillPlan();
    InstallRoofFramingPlan();
    InstallMasterData();
    InstallOutput();
}

int RunProgram(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ＴＡＬＶＥＮ 構造"));
    // A second copy ends at once; the running one keeps its project.
    platform::SingleInstance instance(QString::fromLatin1(InstanceName));
    if (instance.alreadyRunning()) return 0;
    base::SetReporter(shared::ErrDspKReporter());
    // This callback and the next look the main window up when they are called, because none has
    // been built at this point.
    shared::SetMainWindowEnabler([] {
        if (MDIKForm* main = MainForm()) main->setEnabled(true);
    });
    ShowModuleHook = [](int16_t module) {
        if (MDIKForm* main = MainForm()) main->Label2[1]->setText(QString::number(module));
    };
    InstallSubsystems();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<MDIKForm> main(KozoMain(arguments));
    if (!main) return 0;
    // With this off, closing the last window does not end exec; the loop runs until the
    // application is told to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}

}  // namespace structure
