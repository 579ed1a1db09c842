/*
 * Brings the desktop program up and wires its subsystems together. RunProgram creates the
 * application object, gives way if another copy is already running, sets up error reporting and
 * calls InstallSubsystems; only then does SysStart produce the main window and the event loop
 * begin. InstallSubsystems fills the shared hook table with the save, load and redraw procedures
 * and calls the registration of each subsystem, so start-up already finds the hooks set.
 */
#include "design/program.h"

#include "base/run_error.h"
#include "design/annotation/install.h"
#include "design/elevation/ritu.h"
#include "design/cgpanels/install.h"
#include "design/detail/install.h"
#include "design/face_editor/install.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/install.h"
#include "design/drawing_window/zoom.h"
#include "design/fittings/install.h"
#include "design/schedules/install.h"
#include "design/plan_display/plan_display.h"
#include "design/output/install.h"
#include "design/perspective/install.h"
#include "design/birdseye/tyo_run.h"
#include "design/interior/nai_run.h"
#include "design/interior_elevation/tenk_new.h"
#include "design/dxfout/install.h"
#include "design/plan_input/install.h"
#include "design/rooms/install.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/roof/install.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/sys_start.h"
#include "design/symbols/install.h"
#include "design/layout/form_haich.h"
#include "design/site/install.h"
#include "platform/single_instance.h"
#include "shared/errdsp.h"

#include "platform/application.h"

#include <memory>

namespace design {

void InstallSubsystems() {
    ShellHooks& h = Hooks();
    h.ZumenSave = [] { return ZumenSave(); };
    h.ZumenLoad = [] { ZumenLoad(); };
    InstallDrawingWindow();
    // The plan redraws draw on the plan window's canvas when it is open.
    auto onPlanCanvas = [](void (*draw)(platform::Canvas&)) {
        // The window is looked up at every call, not at installation, so a hook set before the
        // plan window exists still works later; with no window it draws nothing. The procedure
        // pointer is captured by value because the parameter is gone once this lambda returns.
        return [draw] {
            if (FormSakuz* form = SakuzWindow()) draw(form->canvas());
        };
    };
    h.PlanReDsp = onPlanCanvas(&PlanReDsp);
    h.FloorOverDsp = onPlanCanvas(&FloorOverDsp);
    h.YaneOverDsp = onPlanCanvas(&YaneOverDsp);
    RegisterRoomInput();
    RegisterFittingInput();
    RegisterSchedules();
    RegisterPlanInput();
    RegisterRoofInput();
    RegisterAnnotationInput();
    RegisterCgPanels();
    RegisterFaceEditor();
    RegisterDetailEditor();
    elevation::RegisterElevation();
    interior_elevation::RegisterInteriorElevation();
    symbols::RegisterSymbolLibrary();
    RegisterOutput();
    RegisterDxfOut();
    RegisterSitePlan();
    RegisterLayoutPlan();
    RegisterPerspective();
    RegisterBirdsEye();
    RegisterInterior();
}

int RunProgram(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ＴＡＬＶＥＮ"));
    // A second copy ends at once; the running one is not told.
    platform::SingleInstance instance(QString::fromUtf8(InstanceName));
    if (instance.alreadyRunning()) return 0;
    base::SetReporter(shared::ErrDspReporter());
    // MainForm() is asked at each call because SysStart has not run yet at this point; a null
    // result skips the call.
    shared::SetMainWindowEnabler([] {
        if (MDIHForm* main = MainForm()) main->setEnabled(true);
    });
    InstallSubsystems();
    // Declared after the application object, so on return it is destroyed first, as Qt requires of
    // widgets.
    std::unique_ptr<MDIHForm> main(SysStart());
    if (!main) return 0;
    // Closing the last window no longer ends exec(), so leaving the loop takes an explicit quit.
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}

}  // namespace design
