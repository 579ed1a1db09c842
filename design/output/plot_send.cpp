#include "design/output/plot_send.h"

#include "design/project_ui/form_prset.h"
#include "design/shell/mdihform.h"

namespace design {

void SendPlotFile() {}

void OpenPlotSettingsDialog() { FormPRset::ShowModeless(MainForm()); }

}  // namespace design
