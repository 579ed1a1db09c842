/*
 * Hands the shell, the window registry, the click dispatcher and the prompt hook small lambdas
 * that call into plan input; no input runs until one of them is invoked.
 */
#include "design/plan_input/install.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/plan_input/form_heim.h"
#include "design/plan_input/heim_input.h"
#include "design/shell/shell_hooks.h"
#include "platform/ui/option_group.h"

namespace design {

void RegisterPlanInput() {
    ShellHooks& h = Hooks();
    h.PlanStart = [] { PlanStart(); };
    h.HeimInput = [] { HeimInput(); };
    h.HeimFirstTool = [] {
        // With no palette there is nothing to select, so the hook does nothing.
        if (FormHeim* palette = HeimPalette()) palette->Options->setValue(0, true);
    };
    RegisterWindow(QStringLiteral("FormHeim"), [] { return new FormHeim; });
    SetInputProc(InputProc::HeimInput, [] { HeimInput(); });
    SetPromptHook(PromptProc::HeimMsg, [] { HeimMsg(); });
}

}  // namespace design
