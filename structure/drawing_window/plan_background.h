#pragma once
// The design's floor plan as the background of the structural drawings: the
// outline records of the room table, every plan element in black and grey,
// and the grey annotation lines, boxes and circles.
#include "shared/plan_draw/plan_draw.h"

#include <vector>

namespace platform {
class Canvas;
}

namespace structure {

// Draws the background of CurrentFloor (PlanDspStd with the structural
// drawers). The element cursor (the step counter of StructToolCode) walks
// the tables and is left at 0.
void PlanDspStdK(platform::Canvas& cv);

// The three drawers, for the element at the step counter of CurrentFloor.
void PlanBgLineK(platform::Canvas& cv);
// PlanBgElmK cuts a wall at the floor's openings: those given (filed once
// for the floor), or, without them, the floor's read afresh.
void PlanBgElmK(platform::Canvas& cv, const shared::FloorOpeningFiling* openings = nullptr);
void PlanBgArcK(platform::Canvas& cv);

// The doors and windows of floor f, each as its two ends. A wall drawn
// through from corner to corner is drawn only between those placed on it,
// here and on the equipment sheets alike.
std::vector<shared::PlanSeg> PlanFloorOpenings(int f);

}  // namespace structure
