#include "design/dispatch/click_disp.h"

#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"

#include <array>

namespace design {

namespace {

std::array<std::function<void()>, InputProcCount>& Procs() {
    static std::array<std::function<void()>, InputProcCount> procs;
    return procs;
}

// The shell's hooks carry a few of the same procedures; a registered one wins.
const std::function<void()>* ShellFallback(InputProc which) {
    const ShellHooks& h = Hooks();
    switch (which) {
        case InputProc::HeimInput: return &h.HeimInput;
        case InputProc::GaiPers: return &h.GaiPers;
        case InputProc::TyoDsp: return &h.TyoDsp;
        case InputProc::NaiPers: return &h.NaiPers;
        case InputProc::SikiClick: return &h.SikiClick;
        default: return nullptr;
    }
}

void CopyPick(const PickRecord& from, PickRecord& to) {
    to.subCommand = from.subCommand;
    to.pickStyle = from.pickStyle;
    to.pickStep = from.pickStep;
    for (int i = 1; i <= 20; ++i) {
        to.x[i] = from.x[i];
        to.y[i] = from.y[i];
    }
}

}  // namespace

void SetInputProc(InputProc which, std::function<void()> proc) {
    Procs()[static_cast<int>(which)] = std::move(proc);
}

void ClearInputProcs() {
    for (auto& p : Procs()) p = nullptr;
}

std::optional<InputProc> ClickTarget(int editMode, int drawingKind) {
    switch (editMode) {
        case 0: return InputProc::HeimInput;
        case 1: return InputProc::HeyaInput;
        case 2: return InputProc::TateguSet;
        case 3: return InputProc::KigoInput;
        case 4: return InputProc::YaneInput;
        case 5: return InputProc::RituClick;
        case 6: return drawingKind == 9 ? InputProc::RituClick : InputProc::TenkNew;
        case 7: return InputProc::GaiPers;
        case 8: return InputProc::TyoDsp;
        case 9: return InputProc::NaiPers;
        case 10: return InputProc::PersClick;
        case 11: return InputProc::SikiClick;
        case 12: return InputProc::HaiClick;
        case 20:
        case 21: return InputProc::DetClick;
        default: return std::nullopt;
    }
}

void ClickDisp() {
    const auto target = ClickTarget(EditMode, DrawingKind);
    if (!target) return;
    // Copy the procedure: it may register or remove procedures itself.
    std::function<void()> proc = Procs()[static_cast<int>(*target)];
    if (!proc) {
        if (const auto* fallback = ShellFallback(*target)) proc = *fallback;
    }
    if (proc) proc();
}

void StepRestore() { CopyPick(PickStateSaved, PickState); }

void PickStateSaveForZoom() {
    CopyPick(PickState, PickStateSaved);
    PickState.subCommand = ZoomSubCommand;
    PickState.pickStyle = 2;
}

void StepRestoreIfZooming() {
    if (PickState.subCommand == ZoomSubCommand) StepRestore();
}

}  // namespace design
