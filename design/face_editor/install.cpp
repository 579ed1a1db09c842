/*
 * Hands the program's registries callables to run later: window factories, shell hooks, the click
 * procedure, prompts and the symbol openers. The editor itself does nothing at registration. The
 * opener lambdas ask RituPalette() at each call instead of keeping a pointer, so they still work
 * after the palette is closed or opened again.
 */
#include "design/face_editor/install.h"

#include "base/run_error.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"
#include "design/shell/shell_hooks.h"
#include "design/symbols/symbol_opener.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

namespace design {

void RegisterFaceEditor() {
    RegisterWindow(QStringLiteral("FormRitu"), [] { return new FormRitu; });
    RegisterWindow(QStringLiteral("FormTenk"), [] { return new FormTenk; });
    RegisterWindow(QStringLiteral("FormRnew"), [] { return new FormRnew; });
    ShellHooks& h = Hooks();
    h.RituStart = [] { RituStart(); };
    // The shell and the drawing window call the redraw outside any trap of
    // their own: its failures are reported here.
    h.MenReDsp = [] {
        base::Trap trap;
        trap.step([] { MenReDsp(); });
    };
    SetInputProc(InputProc::RituClick, [] { RituClick(); });
    SetPromptHook(PromptProc::RituMsg, [] { RituMsg(); });
    SetPromptHook(PromptProc::TenkMsg, [] { TenkMsg(); });
    for (int mode : {5, 6}) {
        symbols::SymbolOpener opener;
        opener.result = [] {
            FormRitu* p = RituPalette();
            return p ? p->Label3->text() : QString();
        };
        // The text goes to RituValues even without a palette, because SymbolName() falls back to
        // it when no label can be read.
        opener.setResult = [](const QString& text) {
            if (FormRitu* p = RituPalette()) p->Label3->setText(text);
            RituValues.symbolName = text;
        };
        // Option 11 is set just when it is off, so an active symbol tool is not selected again.
        opener.switchOn = [] {
            FormRitu* p = RituPalette();
            if (p && !p->Options1->value(11)) p->Options1->setValue(11, true);
        };
        symbols::SetSymbolOpener(mode, std::move(opener));
    }
}

}  // namespace design
