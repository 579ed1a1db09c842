#pragma once
// The foundation under the walls and openings of floor 1.
#include "cg3d/scene/scene_build.h"

namespace cg3d {

// Dresses the box in scene.WorkMeshBuilder (placed) with the foundation
// texture in one-metre tiles when the settings ask for it and it exists.
void FoundationTexture(SceneModel& s);

// One plan element of floor 1 into work.Main.
void Foundation(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index);

}  // namespace cg3d
