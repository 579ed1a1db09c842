/*
 * Fills the hooks through which the program reaches its plot and DXF output; LayoutPrset and
 * KzOutInit act only while PlotWindow returns a window, so calls without one do nothing.
 */
#include "structure/output/install.h"

#include "structure/output/dxf/kz_dxf_run.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/fork_plot.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/hooks.h"

namespace structure {

void InstallOutput() {
    InstallPlotBodies();
    Hooks().OutputStart = [](int state) { OpenLayoutWindow(state); };
    Hooks().LayoutPrset = [] {
        if (ForkPlot* form = PlotWindow()) form->Prset();
    };
    KzDxfRunHook() = [] { KzDxfRun(); };
    InstallDxfConverters();
    Hooks().KzOutInit = [] {
        if (PlotWindow()) KzOutInit();
    };
}

}  // namespace structure
