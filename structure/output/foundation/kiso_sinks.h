#pragma once
// The two sinks of the footing kernel: the foundation plot body on paper
// (KzPlotKiso's hooks: footing pass, independent-footing boxes, vents,
// hatching) and the foundation step of the structural DXF/SXF conversion
// (KzDxfKiso, work records of "DXF.DUM").
#include "structure/output/foundation/kiso_kernel.h"

namespace structure {

struct KzBody;
class KzDxfContext;

// ---- Paper ----
// The footing pass: outlines of the body's table (its own split copy).
void PlKisoFootings(KzBody& b);
// The rectangle with half sizes w, h (drawing units) around the element.
void PlKisoBox(KzBody& b, double w, double h);
// A vent (kinds 6, 7) from the element registers.
void PlKisoVent(KzBody& b);
// The kind-15 lines cut around the footings.
void PlKisoHatch(KzBody& b);
// Fills KzKisoHookTable() with the four above.
void InstallKisoHooks();

// ---- DXF/SXF work records ----
// The foundation drawing of SheetLayoutTable row 1 from ctx.foundation into
// ctx.work: outlines, element symbols, slab lines; the table goes back empty.
void KzDxfKiso(KzDxfContext& ctx);

}  // namespace structure
