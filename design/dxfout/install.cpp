/*
 * Binds the DXF run to output slot 91 and plugs the floor-plan body into that run's plan hook.
 */
#include "design/dxfout/install.h"

#include "design/dxfout/plan/plan_dxf.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_run.h"

namespace design {

void RegisterDxfOut() {
    SetOutputRun(91, [] { StdDxfRun(); });
    StdDxfPlans = [](shared::dxf::WorkWriter& out, int wallStyle, int roofFlag) {
        plan::StdDxfBody(out, wallStyle, roofFlag);
    };
}

}  // namespace design
