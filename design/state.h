#pragma once
// Global state of the design program: program and project context, editing
// state, window and prompt state, CG panel state and the shared work tables.
//
// Every subsystem reads and writes these directly. The design tables and their
// counters (PlanElementTable, RoomTable, FaceDrawingTable ...) live in
// design/project/design_model.h. ResetStartState() gives everything here and
// there its start value; start-up calls it, then reads the environment
// settings into FolderList(1) and WindowPlaceOff.
#include "base/paths.h"
#include "base/table.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>

namespace design {

// The program folder (with a trailing '/'): base of every program-side file.
using base::ProgramFolder;

namespace detail {
template <typename T>
base::Table<T, 1> Table1(int lo, int hi) {
    base::Table<T, 1> t;
    t.ReDim(std::array<base::Bounds, 1>{base::Bounds{lo, hi}});
    return t;
}
inline base::Table<int16_t, 1> StartProjectSettings() {
    auto t = Table1<int16_t>(1, 15);
    t(1) = 500;
    for (int k = 2; k <= 6; ++k) t(k) = static_cast<int16_t>((k - 1) * 3000);
    t(7) = 1;
    t(8) = 105;
    t(9) = 3;
    t(10) = 1820;
    return t;
}
}  // namespace detail

// ---- Program and project context ------------------------------------------

// (1) is the data folder of the projects, ending in a separator when not
// empty; (2)..(10) are not used by the main window.
inline base::Table<QString, 1> FolderList = detail::Table1<QString>(1, 10);
// Code of the open project, 1 to 6 characters; empty = no project chosen.
inline QString ProjectCode;
// (1) foundation height mm; (2)..(6) eaves height of floors 1..5 above the
// foundation top; (7) structure code 1..6; (8) wall thickness mm; (9) number
// of floors 1..5; (10) copy of ModuleSize; (11)..(15) spare.
inline base::Table<int16_t, 1> ProjectSettings = detail::StartProjectSettings();
// Planning module in mm.
inline int16_t ModuleSize = 1820;
// The open project's own floor count (1..5), as its index entry lists it or
// as chosen in the basic settings; 0 when not known. The plan file keeps a
// count raised to 3, so after a load ProjectSettings(9) may not be it; an
// index entry a save adds takes this one.
inline int16_t ProjectFloorCount = 0;
// 0 = the main window's placement is restored at start and saved at exit.
inline int16_t WindowPlaceOff = 0;

// ---- Editing state ---------------------------------------------------------

// What the program is doing: 0 plan input, 1 rooms, 2 fittings, 3 symbols,
// 4 roof, 5 elevation, 6 interior elevation, 7-9 perspectives being made,
// 10 perspective editing, 11 site plan, 12 layout plan, 20 plan detail,
// 21 section detail, 90-95 output, 99 idle.
inline int16_t EditMode = 99;
// Selector of the loader (drawing to open / what is in memory) and of the
// saver (hundreds digit = what to write).
inline int16_t DrawingKind = 0;
// Floor 1..ProjectSettings(9) in the plan modes; face 1..4 in modes 5 and 6.
inline int16_t CurrentFloor = 1;
// View state of the plan window: 0 fitted, 2 zoomed, 1 whole drawing limits.
inline float ZoomScale = 1.0f;
// View state of the picture window, same values; the roof-plan file keeps it.
inline float PszZoomScale = 0.0f;
// List index of the snap-pitch box.
inline int16_t SnapPitch = 1;

// The pick in progress on a drawing canvas.
struct PickRecord {
    int16_t subCommand = 0;  // tool or step code of the mode; 88 = zoom tool
    int16_t pickStyle = 0;   // 0..7: how the canvas collects one pick
    int16_t pickStep = 0;    // points picked so far
    std::array<float, 21> x{};  // entries 1..20 used
    std::array<float, 21> y{};
};
inline PickRecord PickState;

// Last step prompt written to the prompt line; empty = rebuild on next move.
inline QString PromptCache;
// 1 = windows are being closed by a command, no question on close.
inline int16_t CloseConfirmed = 0;
// Which palette window is open.
inline int16_t OpenPalette = 0;
// Which drawing window is open: 0 none, 1 FormSakuz, 2 FormPSZ.
inline int16_t OpenCanvas = 0;

// ---- CG panel state ----------------------------------------------------------

// Default textures of an opaque and of a transparent panel, and the texture
// of the next panel (set from the program folder by ResetStartState).
inline QString CgWallTexture;
inline QString CgClearTexture;
inline QString CgPanelTexture;
// The four heights of the panel being entered, mm from the ground.
inline base::Table<int16_t, 1> CgPanelHeights = detail::Table1<int16_t>(1, 4);
// The 3-D DXF model last confirmed for placing, and its values: (1) turn
// code 0-3, (2) scale, (3)-(5) model minimum X, Y, H, (6)-(7) footprint
// offsets X and Y in canvas units.
inline QString DxfPanelFile;
inline base::Table<float, 1> DxfPanelParams = detail::Table1<float>(1, 7);

// ---- Shared work tables (re-dimensioned by the drawings that borrow them) ----

inline base::Table<int16_t, 1> WorkIntA = detail::Table1<int16_t>(1, 10);
inline base::Table<int16_t, 1> WorkIntB;
inline base::Table<int16_t, 1> WorkIntC;
inline base::Table<float, 1> WorkSngA;
inline base::Table<float, 1> WorkSngB;

// Relative paths of the two default CG panel textures under the program folder.
inline constexpr const char* CgWallTextureName = "CG部品/外壁/壁08-1.bmp";
inline constexpr const char* CgClearTextureName = "CG部品/透明用/門扉.bmp";

// Puts every variable above and every design table and counter back to its
// start value and start shape (FolderList all empty, WindowPlaceOff 0).
void ResetStartState();

}  // namespace design
