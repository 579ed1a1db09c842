/*
 * Connects annotation input to the shell, the click dispatcher, the step prompt and the symbol
 * chooser through callbacks that are set once at start. The callbacks that need the palette ask
 * KigoPalette() each time they run, so none of them holds a pointer that could outlive a closed
 * window.
 */
#include "design/annotation/install.h"

#include "design/annotation/form_kigo.h"
#include "design/annotation/kigo_edit_tools.h"
#include "design/annotation/kigo_input.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/shell/shell_hooks.h"
#include "design/symbols/symbol_opener.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace design {

void RegisterAnnotationInput() {
    RegisterWindow(QStringLiteral("FormKigo"), [] { return new FormKigo; });
    SetInputProc(InputProc::KigoInput, [] { KigoInput(); });
    RegisterKigoEditTools();
    SetPromptHook(PromptProc::KigoMsg, [] { KigoMsg(); });
    // Gives -1 while the palette is closed; Qt also gives -1 when the combo box has no current
    // entry, so the two cases look alike to the caller.
    SetBmpSizeIndexHook([] {
        FormKigo* p = KigoPalette();
        return p ? p->Combo1->currentIndex() : -1;
    });
    symbols::SymbolOpener opener;
    opener.result = [] {
        FormKigo* p = KigoPalette();
        return p ? p->Label3->text() : QString();
    };
    opener.setResult = [](const QString& text) {
        if (FormKigo* p = KigoPalette()) p->Label3->setText(text);
    };
    opener.setTurn = [](const QString& text) {
        if (FormKigo* p = KigoPalette()) p->Label4->setText(text);
    };
    opener.switchOn = [] {
        FormKigo* p = KigoPalette();
        if (!p) return;
        // A new choice gets its frame box whether or not the option was on.
        if (!p->Options1->value(8)) p->Options1->setValue(8, true);
        else p->PrepareRegisteredSymbol();
    };
    // With no palette open, the standard library counts as chosen.
    opener.standardLibrary = [] {
        FormKigo* p = KigoPalette();
        return !p || p->Option4[0]->isChecked();
    };
    symbols::SetSymbolOpener(3, std::move(opener));
}

}  // namespace design
