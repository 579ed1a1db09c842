/*
 * Hands "PLOTOUT.GL" sending to the shared plot sender, filling its options from the design
 * program's own project code, windows and test hook.
 */
#include "design/output/plot_send.h"

#include "design/output/form_plot.h"
#include "design/project_ui/form_prset.h"
#include "design/shell/mdihform.h"
#include "design/state.h"
#include "shared/plot_sender/plot_sender.h"

namespace design {

std::function<void(int)>& SendLineHook() {
    static std::function<void(int)> hook;
    return hook;
}

void SendPlotFile() {
    FormPlot* form = PlotWindow();
    shared::plot_sender::SenderOptions o;
    o.projectCode = ProjectCode;
    // Without a layout window there is no port object, so the sender gets null.
    o.port = form ? &form->MSComm1 : nullptr;
    o.parent = MainForm();
    o.afterLine = SendLineHook();
    shared::plot_sender::Prout(o);
}

void OpenPlotSettingsDialog() { FormPRset::ShowModeless(MainForm()); }

}  // namespace design
