/*
 * Keeps one set of callbacks for the whole program, through which the plan window reaches
 * procedures it does not link to directly. Setters replace an entry, and the call functions run it
 * or report that there is none. Redraws look here first and then, for three of them, in the
 * shell's hooks.
 */
#include "design/drawing_window/sakuz_hooks.h"

#include "design/shell/shell_hooks.h"

#include <array>

namespace design {

namespace {

struct SakuzHooks {
    // The sizes must match the number of values in RedrawProc and PromptProc, which serve as
    // indexes.
    std::array<std::function<void()>, 5> redraw;
    std::array<std::function<void()>, 12> prompt;
    RoofVertexSource roofVertices;
    std::function<int()> bmpSizeIndex;
};

SakuzHooks& H() {
    static SakuzHooks hooks;
    return hooks;
}

}  // namespace

void SetRedrawHook(RedrawProc which, std::function<void()> proc) {
    H().redraw[static_cast<int>(which)] = std::move(proc);
}

bool CallRedraw(RedrawProc which) {
    // Runs a copy, so a procedure may replace its own entry while it runs.
    std::function<void()> proc = H().redraw[static_cast<int>(which)];
    if (!proc) {
        switch (which) {
            case RedrawProc::PlanReDsp: proc = Hooks().PlanReDsp; break;
            case RedrawProc::MenReDsp: proc = Hooks().MenReDsp; break;
            case RedrawProc::DetReDsp: proc = Hooks().DetReDsp; break;
            default: break;
        }
    }
    if (!proc) return false;
    proc();
    return true;
}

void SetPromptHook(PromptProc which, std::function<void()> proc) {
    H().prompt[static_cast<int>(which)] = std::move(proc);
}

bool CallPrompt(PromptProc which) {
    std::function<void()> proc = H().prompt[static_cast<int>(which)];
    if (!proc) return false;
    proc();
    return true;
}

void SetRoofVertexHook(RoofVertexSource source) { H().roofVertices = std::move(source); }

std::vector<QPoint> RoofVertices() { return H().roofVertices ? H().roofVertices() : std::vector<QPoint>{}; }

void SetBmpSizeIndexHook(std::function<int()> source) { H().bmpSizeIndex = std::move(source); }

int BmpSizeIndex() { return H().bmpSizeIndex ? H().bmpSizeIndex() : -1; }

void ClearSakuzHooks() { H() = SakuzHooks{}; }

}  // namespace design
