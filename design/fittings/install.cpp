#include "design/fittings/install.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/fittings/form_tategu.h"
#include "design/fittings/tategu_set.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "design/symbols/symbol_opener.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

namespace design {

void RegisterFittingInput() {
    RegisterWindow(QStringLiteral("FormTategu"), [] { return new FormTategu; });
    SetInputProc(InputProc::TateguSet, [] { TateguSet(); });
    SetPromptHook(PromptProc::TateguMsg, [] { TateguMsg(); });
    SetFittingChooser([](int index) {
        if (FormTategu* p = TateguPalette()) p->Label5_Click(index);
    });
    // The chooser writes the internal fitting's label for sub-command 1 and
    // the entrance door's otherwise; on closing with a choice it switches the
    // matching category option on (内部建具 or 玄関戸・勝手口), which runs the
    // palette's own option handler when the option was not on already.
    symbols::SymbolOpener opener;
    opener.result = [] {
        FormTategu* p = TateguPalette();
        return p ? p->Label5[PickState.subCommand == 1 ? 0 : 1]->text() : QString();
    };
    opener.setResult = [](const QString& text) {
        if (FormTategu* p = TateguPalette()) {
            p->Label5[PickState.subCommand == 1 ? 0 : 1]->setText(text);
            TateguValues.labels[PickState.subCommand == 1 ? 0 : 1] = text;
        }
    };
    opener.switchOn = [] {
        if (FormTategu* p = TateguPalette()) p->Options1->setValue(PickState.subCommand == 1 ? 1 : 2, true);
    };
    symbols::SetSymbolOpener(2, std::move(opener));
}

}  // namespace design
