#include "design/dxfout/install.h"

#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_run.h"

namespace design {

void RegisterDxfOut() { SetOutputRun(91, [] { StdDxfRun(); }); }

}  // namespace design
