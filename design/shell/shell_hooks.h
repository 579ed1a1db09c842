#pragma once
// The procedures and windows of the drawing subsystems that the main window's
// commands call. Each subsystem fills in its own entries when the program
// starts (InstallSubsystems in design/program.cpp), before the main window
// opens, so every command finds its entries.
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace design {

struct ShellHooks {
    using Proc = std::function<void()>;

    // Project files
    // Writes what DrawingKind's hundreds digit selects; true when every file was written.
    std::function<bool()> ZumenSave;
    Proc ZumenLoad;  // loads the drawing DrawingKind selects

    // Plan and its modes
    Proc PlanStart;     // opens and places the drawing window, loads the plan, floor 1
    Proc PlanReDsp;     // redraws the plan (and writes the floor read-out)
    Proc YaneWkInit;    // resets the roof input's work arrays
    Proc HeimInput;     // plan input procedure (edit commands give it a sub-command)
    Proc FloorOverDsp;  // draws the plan elements of CurrentFloor over the canvas
    Proc YaneOverDsp;   // draws the roof lines over the plan

    // Generated drawings
    Proc RituStart, MenReDsp;                  // elevation and interior elevation
    Proc PersStart, GaiPers, NaiPers;          // perspectives
    Proc TyoModel, TyoDsp;                     // bird's-eye view
    Proc SikiStart, SikiClick, HaiStart;       // site plan, layout plan
    Proc DetMenu, DetReDsp;                    // detail drawings
    Proc StdOutInit, HsOutInit, RsOutInit;     // output preparations

    // The plan window FormSakuz
    Proc SakuzOpen;     // places and shows the plan window
    Proc SakuzDspInit;  // clears the plan canvas
    Proc SakuzCroff;    // takes the cross-hair off
    Proc SakuzBmpSaku;  // writes the canvas as a picture and starts the paint program
    // Fitting an open drawing window to a new frame size: its scroll bars and
    // its ReDsp (the shell has already set the window's size).
    Proc SakuzResized;
    Proc PszResized;

    // Palette details
    Proc HeimFirstTool;                             // FormHeim.Option1(0) selected
    std::function<void(int eaves)> ShowRoofEaves;   // FormYane.Text1(0) and (3)
    // FormKicg.Text1(0)..(3) and Option2(0): the four heights minus the base.
    std::function<void(int h1, int h2, int h3, int h4)> ShowCgPanelHeights;
};

// The one set of hooks of the program.
ShellHooks& Hooks();

// Child windows by their names ("FormHeim", "FormSakuz", "FormPlot", ...).
// The factory makes the window; the shell puts it into the main window's MDI
// area, shows, hides and unloads it.
using WindowFactory = std::function<QWidget*()>;
void RegisterWindow(const QString& name, WindowFactory make);
bool HasWindow(const QString& name);
// The loaded window of that name, or nullptr.
QWidget* FindWindow(const QString& name);
// The window of that name, made (not shown) when not loaded; nullptr when no
// factory is registered.
QWidget* LoadWindow(const QString& name);
// Hides the window, then closes and deletes it (its unload runs).
void UnloadWindow(const QString& name);
// Forgets every factory and loaded window (tests).
void ClearWindows();

}  // namespace design
