/*
 * Connects the detail editor to the rest of the program by filling registries and hooks with small
 * lambdas, so nothing here runs until a window, menu command, click or redraw asks for it. The
 * symbol opener's callbacks share two places, the palette's labels and DetailValues, and look the
 * palette up on each call because it may not exist.
 */
#include "design/detail/install.h"

#include "base/run_error.h"
#include "design/detail/detail_display.h"
#include "design/detail/detail_editor.h"
#include "design/detail/detail_input.h"
#include "design/detail/detail_palette.h"
#include "design/detail/generator/form_hsnew.h"
#include "design/detail/generator/hs_kinds.h"
#include "design/detail/generator/plan_detail_new.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/shell/shell_hooks.h"
#include "design/symbols/form_muhs.h"
#include "design/symbols/symbol_opener.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QLabel>

namespace design {

void RegisterDetailEditor() {
    RegisterWindow(QStringLiteral("FormHSsk"), [] { return new FormHSsk; });
    RegisterWindow(QStringLiteral("FormHSnew"), [] { return new plan_detail::FormHSnew; });
    PlanDetailNew = [] { plan_detail::PlanDetailCreate(); };
    plan_detail::InstallHsKindRoutines();
    ShellHooks& h = Hooks();
    h.DetMenu = [] { DetMenu(); };
    // The shell and the drawing window call the redraw outside any trap of
    // their own: its failures are reported here.
    h.DetReDsp = [] {
        base::Trap trap;
        trap.step([] { DetReDsp(); });
    };
    SetInputProc(InputProc::DetClick, [] { DetClick(); });
    SetPromptHook(PromptProc::DetMsg, [] { DetMsg(); });

    symbols::SymbolOpener opener;
    // The palette's label wins while the palette exists; otherwise the value last kept in
    // DetailValues is returned.
    opener.result = [] {
        FormHSsk* p = DetailPalette();
        return p ? p->Label3->text() : DetailValues.symbolLabel;
    };
    // Writes the label and DetailValues together, so result gives the same text with or without a
    // palette.
    opener.setResult = [](const QString& text) {
        if (FormHSsk* p = DetailPalette()) p->Label3->setText(text);
        DetailValues.symbolLabel = text;
    };
    opener.setTurn = [](const QString& text) {
        if (FormHSsk* p = DetailPalette()) p->Label4->setText(text);
        DetailValues.turnLabel = text;
    };
    // Does nothing without a palette, and leaves option 9 alone when it is already set.
    opener.switchOn = [] {
        FormHSsk* p = DetailPalette();
        if (p && !p->Options1->value(9)) p->Options1->setValue(9, true);
    };
    // The opener is moved away here, so its callbacks must all be set before this call.
    symbols::SetSymbolOpener(symbols::DetailEditMode, std::move(opener));
}

}  // namespace design
