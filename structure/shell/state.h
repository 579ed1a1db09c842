#pragma once
// Program state of the structural program: the project context, the mode
// word and the input command of the drawing window. Every subsystem of the
// program reads and writes these directly; ResetStartState() gives them the
// values the start-up sets.
#include "base/paths.h"
#include "base/table.h"

#include <QtCore/QString>
#include <cstdint>

namespace structure {

using base::ProgramFolder;

namespace detail {
template <typename T>
base::Table<T, 1> Table1(int lo, int hi) {
    base::Table<T, 1> t;
    t.ReDim(std::array<base::Bounds, 1>{base::Bounds{lo, hi}});
    return t;
}
}  // namespace detail

// (1) the data folder with a trailing separator once set; (2)..(11) the ten
// column species names; (12) a value of the column plan.
inline base::Table<QString, 1> StructStringTable = detail::Table1<QString>(1, 12);
// The open project's code; empty = no project.
inline QString ProjectCode;
// Planning module in mm.
inline int16_t ModuleSize = 1820;
// (1) foundation height, (2)..(6) eaves heights, (7) structure code,
// (8) wall thickness, (9) floor count 1..5, (10) the module, (11)..(15) spare.
inline base::Table<int16_t, 1> ProjectSettings = detail::Table1<int16_t>(1, 15);
// Floor shown and edited, 1..5.
inline int16_t CurrentFloor = 1;
// Zoom state of the drawing window: 0 whole view, 1 at rest, 2 zoomed.
inline float ZoomScale = 1.0f;
// Index 0..6 of the main window's pitch box.
inline int16_t SnapPitch = 1;

// The program mode: 99 idle, 1 foundation, 2 sill and floor framing,
// 3 columns, 4 roof framing, 5 electrical, 6 plumbing, 90 paper-output
// layout, 91 DXF/SXF layout, 0 while the quantity take-off runs.
inline int16_t StructDrawState = 99;

// The current input command of the drawing window. In the states 90 and 91
// `code` holds the layout step.
struct ToolCode {
    int16_t code = 0;       // tool code of the open kind (88 zoom, 18 list, 19 save)
    int16_t inputType = 0;  // 0 point, 1 line, 2 window, 3 three points, 4 circle, 6 polygon
    int16_t step = 0;       // points picked so far
};
inline ToolCode StructToolCode;

// Open request (in) and result (out) of the opening; save request of the saving.
inline int16_t StructFileRequest = 0;
// 1 = a window may close without asking.
inline int16_t ExitConfirmed = 0;
// 1 while the drawing window is loaded.
inline int16_t DrawWinOpen = 0;
// The loaded palette: 0 none, 1 ForkDenki, 2 ForkDodai, 3 ForkHaisui,
// 4 ForkHasir, 5 ForkHasir2, 6 ForkKiso, 7 ForkKoya.
inline int16_t StructPalette = 0;
// The text exchanged between the command processors and the entry windows.
inline QString EntryText;
// The help file of the main window.
inline QString HelpFilePath;

// Gives the project context and the state words their start values
// (ModuleSize 1820, the ProjectSettings defaults, state 99, no project).
void ResetStartState();

// The data folder, StructStringTable(1).
inline QString DataFolder() { return StructStringTable(1); }

}  // namespace structure
