/*
 * Hands the site plan's functions to the shell and the dispatcher as small lambdas, which run only
 * when called. SikiClick is registered twice, as shell hook and as input procedure.
 */
#include "design/site/install.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/shell/shell_hooks.h"
#include "design/site/form_sikic.h"
#include "design/site/site_tools.h"

namespace design {

void RegisterSitePlan() {
    ShellHooks& h = Hooks();
    h.SikiStart = [] { SikiStart(); };
    h.SikiClick = [] { SikiClick(); };
    RegisterWindow(QStringLiteral("FormSikic"), [] { return new FormSikic; });
    SetInputProc(InputProc::SikiClick, [] { SikiClick(); });
    SetRedrawHook(RedrawProc::SikiReDsp, [] { SikiReDsp(); });
    SetPromptHook(PromptProc::SikiMsg, [] { SikiMsg(); });
}

}  // namespace design
