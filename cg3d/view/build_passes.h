#pragma once
// The passes of the 3-D window's build, plugged into Passes() by one
// function: the floors and walls, the hip-gable and furniture step, the CG
// panels and the 3-D DXF step, and the roof. The window calls it before
// every build, and so does anything that must build the model the window
// builds.
#include "cg3d/scene/scene_build.h"

#include <functional>

namespace cg3d {

// `reload` reads the plan, roof plan and CG parts again before the roof is
// built (the window's own model read from the project files).
void InstallBuildPasses(const BuildProgress& progress, const std::function<void()>& reload);

}  // namespace cg3d
