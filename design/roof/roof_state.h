#pragma once
// State of roof plan input (EditMode 4): its own work arrays, the two pass
// flags of a pick and the roof line last shown by the line display.
//
// The work arrays are drawing aids; nothing of them is saved. YaneWkInit
// gives them their working shape and empties them; it runs when roof input
// starts, after every redraw of the plan in roof mode and after every reload
// of the project.
#include "base/table.h"

#include <cstdint>

namespace design {

// Roof snap points: (1, n) X and (2, n) Y in PlanCoord, n = 1..100;
// RoofUnsetPoint marks an empty slot. A ring: slot 100 is followed by slot 1.
inline base::Table<int16_t, 2> RoofSnapPointList;
// (1) next free snap-point slot, (2) number of eaves ranges, (3)..(5) spare.
inline base::Table<int16_t, 1> RoofWorkCounters;
// Eaves ranges of tool 0: (1..4, n) smaller x, smaller y, larger x, larger y.
inline base::Table<int16_t, 2> EavesRangeList;
// Working polygon of the roof-face builder: (1, k) x, (2, k) y, (3, k) rise
// and then height code, (4, k) provisional kind of the edge starting at k.
inline base::Table<float, 2> RoofOutlineWork;

inline constexpr int16_t RoofUnsetPoint = -20000;
inline constexpr int RoofSnapSlots = 100;
inline constexpr int EavesRangeCapacity = 100;
inline constexpr int RoofOutlineSlots = 100;

// Set when a pick stored a roof line / deleted a roof face; cleared at the
// start of every pick.
inline int16_t LinesAddedFlag = 0;
inline int16_t FaceDeletedFlag = 0;

// The roof line last shown by the line display (tool 7): its record and
// kind, 0 when none. The palette clears both when it loads.
inline int16_t ShownRoofLine = 0;
inline int16_t ShownRoofLineKind = 0;

// Re-dimensions and empties the work arrays: every snap slot unset, next
// slot 1, no eaves range.
void YaneWkInit();

}  // namespace design
