#include "design/output/install.h"

#include "design/output/form_plot.h"
#include "design/output/output_run.h"
#include "design/project_ui/form_prset.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"

namespace design {

void RegisterOutput() {
    ShellHooks& h = Hooks();
    h.StdOutInit = [] { StdOutInit(); };
    RegisterWindow(QStringLiteral("FormPlot"), [] { return new FormPlot; });
    // Closing the settings dialog while the layout window is open reloads the
    // settings and prepares the sheet of the family anew.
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
