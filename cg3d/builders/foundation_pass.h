#pragma once
// The foundation under the walls and openings of floor 1.
#include "cg3d/scene/scene_build.h"

namespace cg3d {

// One plan element of floor 1 into work.Main.
void Foundation(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index);

}  // namespace cg3d
