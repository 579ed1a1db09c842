#pragma once
// The procedures of the drawing kinds, the output and the quantity take-off
// that the structural main window calls. Each later subsystem fills its own
// entries at start; a command whose entries are still empty stays in its menu
// and tells the user that the function is not available yet.
#include <QtCore/QString>

#include <array>
#include <functional>

namespace structure {

struct StructHooks {
    using Proc = std::function<void()>;

    // By drawing kind 1..6 (foundation, sill, columns, roof framing,
    // electrical, plumbing): the start procedure (opens the drawing window and
    // the palette, opens and draws the drawing), the command processor
    // (KozoDispatch), and the closing of the kind's palette and drawing window.
    std::array<Proc, 7> Start;
    std::array<Proc, 7> Cmd;
    std::array<Proc, 7> CloseDrawing;
    // By drawing kind 1..6: the redraw of the current floor (KisoReDsp ..
    // HaisuiReDsp) and the step prompt (KisoPrompt .. HaisuiPrompt).
    std::array<Proc, 7> ReDraw;
    std::array<Proc, 7> Prompt;

    // The main window's frame changed while a palette or the drawing window
    // is loaded: the palette takes the frame's height less 1590 twips, the
    // drawing window the rest, then fits its scroll bars and redraws.
    Proc FitChildWindows;

    // The drawing window: cross-hair off, picture hand-over, view menu 1..8.
    Proc Croff;
    Proc BmpSaku;
    std::function<void(int entry)> ViewCommand;

    // Output: opens the layout window for state 90 (paper) or 91 (DXF/SXF)
    // and fills it (KzOutInit).
    std::function<void(int state)> OutputStart;
    // The settings dialog's closing in the states 90 and 91: the layout
    // window's Prset and KzOutInit.
    Proc LayoutPrset;
    Proc KzOutInit;

    // The quantity take-off chain. TakeoffConfirm shows the confirmation
    // modally and returns false when it refused (no roof framing data).
    std::function<bool()> TakeoffConfirm;
    Proc ProgressShow;                                // "数量自動集計", modeless
    std::function<void(const QString&)> ProgressText;  // its step text
    Proc ProgressClose;
    Proc SiyoSeiri, KozoSyukei, YaneSyukei, SonotaSyukei;
    Proc ShowTakeoffResult;  // "集計数量", modal
    Proc ShowQuantityList;   // "数量確認", modal

    // Master-data dialogs of the settings menu (entries 2, 3, 4).
    std::array<Proc, 5> MasterDialog;
};

// The one set of hooks of the program.
StructHooks& Hooks();

}  // namespace structure
