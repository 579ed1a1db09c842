#include "design/drawing_window/install.h"

#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/shell/shell_hooks.h"
#include "shared/routines.h"

namespace design {

namespace {
template <typename F>
void OnWindow(F f) {
    if (FormSakuz* form = SakuzWindow()) f(*form);
}
}  // namespace

void InstallDrawingWindow() {
    RegisterWindow(QStringLiteral("FormSakuz"), [] { return new FormSakuz; });
    ShellHooks& h = Hooks();
    h.SakuzOpen = [] { SakuzOpen(); };
    h.SakuzDspInit = [] { OnWindow([](FormSakuz& f) { f.DspInit(); }); };
    h.SakuzCroff = [] { OnWindow([](FormSakuz& f) { f.Croff(); }); };
    h.SakuzBmpSaku = [] { OnWindow([](FormSakuz& f) { f.BmpSaku(); }); };
    h.SakuzResized = [] {
        OnWindow([](FormSakuz& f) {
            f.SetStripSizesTw(300, 300);
            f.ReDsp();
        });
    };
    shared::SetCroffHook([] { OnWindow([](FormSakuz& f) { f.Croff(); }); });
    // The plan redraw starts from the window's own DspInit, so it also forgets
    // the cross-hair and rubber band it paints over (they would otherwise be
    // "erased" by drawing them again on the clean plan, and stay).
    SetPlanBackground([](platform::Canvas& cv) {
        FormSakuz* form = SakuzWindow();
        if (form && &form->canvas() == &cv)
            form->DspInit();
        else
            DefaultPlanBackground(cv);
    });
}

}  // namespace design
