#include "design/output/install.h"

#include "design/output/detail/detail_out.h"
#include "design/output/face_plot.h"
#include "design/output/form_plot.h"
#include "design/output/output_run.h"
#include "design/output/plan/plan_plot.h"
#include "design/output/site_plot.h"
#include "design/project_ui/form_prset.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"

namespace design {

void RegisterOutput() {
    ShellHooks& h = Hooks();
    h.StdOutInit = [] { StdOutInit(); };
    RegisterDetailOutput();
    RegisterWindow(QStringLiteral("FormPlot"), [] { return new FormPlot; });
    // The renderers of the face drawings, the perspectives and the site plan.
    PlotFamilyHooks& f = PlotFamilies();
    f.plans = [](shared::plot::PlotFile& out) { plan::PlotStdBody(out); };
    f.faceRead = [](const QString& path) { FaceFileRead(path); };
    f.face = [](shared::plot::PlotFile& out, int slot, int face) { FaceSlotPlot(out, face, slot); };
    f.perspective = [](shared::plot::PlotFile& out, int slot, const QString& path) { PerspPlot(out, slot, path); };
    f.site = [](shared::plot::PlotFile& out, const QString& path) { SikiPlot(out, path); };
    // Closing the settings dialog while the layout window is open reloads the
    // settings and prepares the sheet of the family anew, the section detail's
    // too: the settings button warned that the placement is dropped.
    FormPRset::SetLayoutSettingsHook([](int mode) {
        FormPlot* form = PlotWindow();
        if (!form) return;
        if (MDIHForm* main = MainForm()) main->setEnabled(true);
        form->setEnabled(true);
        form->Prset();
        const ShellHooks::Proc& prepare = mode <= 91 ? Hooks().StdOutInit : mode <= 93 ? Hooks().HsOutInit
                                                                                        : Hooks().RsOutInit;
        if (prepare) prepare();
    });
}

}  // namespace design
