#pragma once
// The site plan's procedures: its entry, prompt and redraw, the click handler
// of its palette and canvas, and the tools it dispatches to (boundary input,
// division lines, vertex angles, the shape solver, north marks, moving and
// turning). The tools read and write the site tables (site_state.h); they ask
// for numbers through the number dialog and draw on the plan window when it
// is open.
#include <QtCore/QString>

namespace design {

// Entry of the site plan: loads the project's plan and its site file, shows
// the area and redraws.
void SikiStart();
// The step prompt of the current site tool into the main window's prompt line.
void SikiMsg();
// The prompt text itself ("" for the tools that act at once).
QString SikiPromptText(int subCommand, int pickStep);
// Redraws the site plan on the plan window.
void SikiReDsp();
// The click handler: dispatches on PickState's sub-command.
void SikiClick();

// The tools (run by SikiClick inside its trap).
void SikiBoundary();
bool SikiSideCross(int m, int x, int y);
void SikiSideLen();
int SikiFixCount();
// Solves the shape; false (with the refusal message, nothing stored) when
// the measured lengths form no triangle somewhere.
bool SikiSolve();
void SikiDivLine();
void SikiVertex();
void SikiNorth();
void SikiMove();
void SikiRotate();
void SikiAreaInput();

// Writes the shown area into the palette's area box.
void SikiShowArea();

// Messages of the site tools.
inline constexpr const char* SiteNoBoundaryText = "※先に境界線を設定して下さい｡";
inline constexpr const char* SiteCannotEnterText = "※この位置には入力できません｡";
inline constexpr const char* SiteCapacityText = "※これ以上は入力できません｡";

}  // namespace design
