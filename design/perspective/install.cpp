/*
 * Connects the perspective windows and routines to the shell: the windows are registered by name
 * with a factory, the hooks and the click routine as callbacks, and the symbol chooser's answers
 * under number 10.
 */
#include "design/perspective/install.h"

#include "design/dispatch/click_disp.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_palettes.h"
#include "design/perspective/pers_run.h"
#include "design/shell/shell_hooks.h"
#include "design/symbols/symbol_opener.h"

#include <QtWidgets/QLabel>

namespace design {

void RegisterPerspective() {
    RegisterWindow(QStringLiteral("FormPSZ"), [] { return new FormPSZ; });
    RegisterWindow(QStringLiteral("FormGnew"), [] { return new FormGnew; });
    RegisterWindow(QStringLiteral("FormPsaku"), [] { return new FormPsaku; });
    ShellHooks& h = Hooks();
    h.PersStart = [] { PersStart(); };
    h.GaiPers = [] { GaiPers(); };
    h.PszResized = [] {
        // A resize can arrive while no perspective window is loaded; PszWindow then gives nullptr
        // and nothing is redrawn.
        if (FormPSZ* f = PszWindow()) f->ReDsp();
    };
    SetInputProc(InputProc::PersClick, [] { PersClick(); });
    symbols::SymbolOpener opener;
    opener.result = [] { return PersSymbolLabel(); };
    // The palette is looked up at each call instead of being captured, so a palette not open at
    // that moment is passed over.
    opener.setResult = [](const QString& text) {
        if (FormPsaku* p = PsakuPalette()) p->Label1->setText(text);
    };
    opener.switchOn = [] {
        if (FormPsaku* p = PsakuPalette()) p->SelectOption(4);
    };
    opener.standardLibrary = [] { return false; };
    symbols::SetSymbolOpener(10, opener);
}

}  // namespace design
