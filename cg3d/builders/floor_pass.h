#pragma once
// The floors of a build: per room a floor slab at its storey's level (boxes
// for rectangles, prisms for triangles), a ceiling when ceilings are on, a
// base slab on the ground for floor 1, and the stair treads kept in the room
// table as step records.
#include "cg3d/scene/scene_build.h"

namespace cg3d {

// The colour of a room type (1-22; any other black), components 0..1.
struct RoomRgb {
    float r = 0, g = 0, b = 0;
};
RoomRgb RoomTypeColor(int type);
// The floor texture entry of a room type (152-169), 0 for a type without one.
int FloorTextureEntry(int type);

// Floor level of a storey in mm above the ground, and its stair riser in mm.
double StoreyLevelMm(const CgModel& m, int floor);
double StairRiserMm(const CgModel& m, int floor);

// One room (or stair-step record) of `floor` into work.Main.
void FloorsAndCeilings(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index);
// One stair-step record (fields 6 and 7 already rounded to canvas units).
void StairStep(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const std::array<int, 9>& f);

// Plugs the passes of this folder into Passes().
void InstallHousePasses();

}  // namespace cg3d
