#pragma once
// A new plan detail from the floor plan, in three steps: HsNewInit opens the
// creation window "平面詳細図" and loads the plan, HsGen asks
// "記号取り込みしますか？" and writes the detail of every floor to the work
// files, HsLoad reads them into the plan detail and opens the editor on
// floor 1. A step that is left removes the work files and the creation
// window and goes back to idle.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace design::plan_detail {

inline constexpr int BayElementCapacity = 3010;  // element records a floor

// The elements "DMH.DMD" handed over, by floor (index 0 = floor 1): fields 1 to 8.
using HsBayTable = std::array<std::vector<std::array<int16_t, 8>>, 5>;
// Appends one line or arc of a floor to "DMH.HXS" (drawn on the preview first).
using HsStoreFn = std::function<void(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int kind)>;
// The bay-window detailing of the assembly: every line through `store`.
inline std::function<void(HsBayTable& bays, int floors, const HsStoreFn& store)> HsBayDetail;

bool HsNewInit();
// The generation into the work files; false when it was left.
bool HsGen();
// The assembly: the plan detail in FaceDrawingTable, work files deleted,
// creation window closed, DetOpen. False when it was left.
bool HsLoad();
// The three in order (the body of PlanDetailNew).
void PlanDetailCreate();
// Removes the work files and the creation window (after a step was left).
void PlanDetailAbandon();

}  // namespace design::plan_detail
