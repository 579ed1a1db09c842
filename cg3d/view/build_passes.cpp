/*
 * Plugs in the house, panel and roof passes in that order, handing the reload callback to the roof
 * alone.
 */
#include "cg3d/view/build_passes.h"

#include "cg3d/builders/cg_panels.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/roof/roof_tables.h"

namespace cg3d {

void InstallBuildPasses(const BuildProgress& progress, const std::function<void()>& reload) {
    InstallHousePasses();
    InstallPanelPasses(progress);
    InstallRoofPass(progress, reload);
}

}  // namespace cg3d
