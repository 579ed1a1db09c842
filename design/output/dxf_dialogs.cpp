/*
 * Puts the program's two DXF questions to the shared dialogs, parented to the current main window.
 */
#include "design/output/dxf_dialogs.h"

#include "design/shell/mdihform.h"

namespace design {

int16_t AskDxfFormat() { return shared::dxf::AskDxfFormat(MainForm()); }

QString AskDxfSavePath(const QString& proposed) { return shared::dxf::AskDxfSavePath(proposed, MainForm()); }

}  // namespace design
