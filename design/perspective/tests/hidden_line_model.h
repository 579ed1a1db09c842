#pragma once
// The exterior perspective's model of the project in the design tables, made
// ready for hidden lines as 隠線消去 makes it: built, its projection tables
// and roof faces set up, the wall faces and wall-end edges prepared.
#include "design/perspective/pers_insen.h"
#include "design/perspective/pers_model.h"
#include "design/state.h"

namespace design::pers {

// False when the model was not built (nothing else is then done).
inline bool PrepareForHiddenLines(WorkModel& m) {
    GaiModel(m);
    if (!m.built) return false;
    GaiProjectionTables(m);
    GaiFaceSet(m, m.roofFaceNext);
    GaiWallPrep(m, ProjectSettings, ModuleSize);
    return true;
}

}  // namespace design::pers
