#pragma once
// The walls of a floor: the walls-and-fittings pass over the plan elements
// and its wall branch (wall pieces up to the storey top or the roof line).
#include "cg3d/scene/scene_build.h"

namespace cg3d {

// The values every element branch shares (canvas units).
struct WallFrame {
    double storey = 0;  // storey height w
    double base = 0;    // base level v of the floor
    float T = 0;        // half wall thickness
    float S = 0;        // reduced half thickness T - 0.5
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t F6 = 0, F7 = 0, F8 = 0;
    // A piece that the storey above stands over: it keeps the storey top.
    bool carried = false;
};
WallFrame WallFrameOf(const CgModel& m, int floor, int index);

// Whether the roof heights found over a segment's two ends (y negated) must
// change places before they reach the panel builders, which take their first
// height at the smaller-x end of a piece along x and at the larger-z end of
// a piece along z (a slanted piece at its first end).
bool RoofHeightsChangeEnds(float x1, float y1, float x2, float y2);

// The wall-height ceiling C left by the last branch that wrote it.
inline double WallCeiling = 0;

// One plan element of `floor` (the dispatch by hundreds digit and kind).
void WallsAndFittings(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index);

// A branch of the walls-and-fittings pass for one element.
using ElementBranch = void (*)(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index, const WallFrame& f);
// The branch of an element by its hundreds digit (3: bay-window members and
// correction outer walls) and kind; null where the element builds nothing.
ElementBranch BranchOf(int hundreds, int kind);
// The bay-window branch (a bay-window waist wall, hundreds digit 3 with
// kind 18, starts its whole group); set with the house passes.
inline ElementBranch BayWindowBranch = nullptr;

// A correction outer wall (308): the strip from 140 mm below the eaves up to
// the roof, one-sided, built while walls are panels.
void CorrectionOuterWall(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f);
// The wall branch: one or two pieces, split where a roof line crosses.
void WallPieces(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f);
// What the opening preparation leaves for the fitting: the whole opening
// (y negated), its head H and fitting height F (mm, F absolute) and whether
// the fitting is interior.
struct OpeningValues {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t H = 0, F = 0;
    int16_t interior = 0;
};
// The lintel wall (from the head H up to the storey top or the roof, cut in
// two where a roof line crosses) and the sill wall (up to the fitting's
// bottom H - F) of a segment whose ends are already y negated; H and F in mm.
// A bay-window waist wall (`bayWaist`) asks for the cut with YchkLineTo,
// never exchanges the two roof heights and, with pillars shown, lays its head
// bar on the head instead of under it.
void LintelAndSillWalls(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f, int16_t H,
                        int16_t F, bool bayWaist);
// The walls above and below an opening (lintel up to the storey top or the
// roof, sill up to the fitting's bottom); the fitting follows by its kind.
OpeningValues OpeningWalls(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index, WallFrame f);
// A plain column from the ground (floor 1) or the floor up to the storey top
// or the roof; left out where a wall ends on it while walls are panels.
void PlainColumn(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f);
// A waist wall, 900 mm high from the floor (posts and a top bar when pillars are shown).
void WaistWall(SceneModel& s, WorkBuilders& w, const CgModel& m, WallFrame f);
// A hanging wall from its lower edge (1800 mm by default) up 1200 mm or to the roof.
void HangingWall(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f);

}  // namespace cg3d
