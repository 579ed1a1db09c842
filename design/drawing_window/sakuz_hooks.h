#pragma once
// The procedures of other subsystems that the plan window calls: the redraw
// procedures by mode, the step-prompt builders by mode, the roof input's
// vertex list and the annotation palette's picture size box. Each subsystem
// registers its own at start; an empty entry is not called.
#include <QtCore/QPoint>

#include <functional>
#include <vector>

namespace design {

enum class RedrawProc { PlanReDsp, MenReDsp, SikiReDsp, HaiReDsp, DetReDsp };
// PlanReDsp, MenReDsp and DetReDsp fall back to the shell's hooks of the same
// name when none is registered here.
void SetRedrawHook(RedrawProc which, std::function<void()> proc);
// Calls the procedure; false when there is none.
bool CallRedraw(RedrawProc which);

enum class PromptProc {
    HeimMsg,
    HeyaMsg,
    TateguMsg,
    KigoMsg,
    YaneMsg,
    RituMsg,
    TenkMsg,
    TyoMsg,
    NaiMsg,
    SikiMsg,
    HaiMsg,
    DetMsg,
};
// Each builder writes the prompt of the current sub-command and pick step
// into the main window's prompt line.
void SetPromptHook(PromptProc which, std::function<void()> proc);
bool CallPrompt(PromptProc which);

// The roof input's vertex work list (EditMode 4): points in tenths of a
// canvas unit, at most 100 are looked at.
using RoofVertexSource = std::function<std::vector<QPoint>()>;
void SetRoofVertexHook(RoofVertexSource source);
std::vector<QPoint> RoofVertices();

// The list index of the annotation palette's picture size box
// ("600 X 424", "1000 X 707", "1500 X 1061"); -1 without a palette.
void SetBmpSizeIndexHook(std::function<int()> source);
int BmpSizeIndex();

// Removes every hook above (tests).
void ClearSakuzHooks();

}  // namespace design
