#include "design/symbols/install.h"

#include "design/plan_input/form_heim.h"
#include "design/plan_input/heim_input.h"
#include "design/symbols/form_muki.h"
#include "design/symbols/symbol_input.h"
#include "design/symbols/symbol_opener.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

namespace design::symbols {

void RegisterSymbolLibrary() {
    SetHeimSymbolChooser([](FormHeim& palette) { ShowFormMuKi(palette.Label6->text()); });
    SetRegisteredSymbolInput([] { RegisteredSymbolInput(); });
    SymbolOpener plan;
    plan.result = [] {
        FormHeim* p = HeimPalette();
        return p ? p->Label6->text() : QString();
    };
    plan.setResult = [](const QString& text) {
        if (FormHeim* p = HeimPalette()) p->Label6->setText(text);
    };
    plan.setTurn = [](const QString& text) {
        if (FormHeim* p = HeimPalette()) p->Label7->setText(text);
    };
    // Whatever was handed back, the footprint is prepared again, so the box
    // shown at the cursor always matches the symbol and turn that land.
    plan.switchOn = [] {
        FormHeim* p = HeimPalette();
        if (!p) return;
        if (p->Options->value(5)) p->Option1_Click(5);
        else p->Options->setValue(5, true);
    };
    SetSymbolOpener(0, std::move(plan));
}

}  // namespace design::symbols
