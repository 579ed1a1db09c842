#pragma once
// The floor passes after the plan elements and the wall bands of "白抜": the
// annotation elements (lines in three line types, arcs and circles, triangle
// marks, rectangles, text characters traced into strokes, dimension figures
// as labels), the outline regions of the room table, the coloured lines, the
// roof lines, the wall outline pass and the reinforced-concrete columns.
// PlanPasses() holds them by default.
#include "design/output/plan/plan_plot.h"

namespace design::plan {

// Step 2 ("白抜"): collects the floor's walls and reinforced-concrete columns
// into the writer's band floor and draws every wall's outline.
void WallOutlinePass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom& g, int floor, base::Trap& trap);
// Step 4: the annotation elements in element order; sets the colour flags.
void AnnotationPass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom& g, int floor, base::Trap& trap);
// One annotation element (fields 1..5, index 0 unused).
void AnnotationElement(shared::plot::PlotFile& out, PlanPlotter& plot, const std::array<int16_t, 6>& f);
// Step 5: the outline regions (|field 5| above 100) as closed outlines.
void RoomRegionPass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom& g, int floor, base::Trap& trap);
// Step 6: the coloured lines, once per kind seen.
void ColourLinePass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom& g, int floor, base::Trap& trap);
// Step 7: the roof lines of the floor, dotted.
void RoofPass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom& g, int floor, base::Trap& trap);

// A text character (kind 9) and a dimension figure (kind 10).
void MojiStroke(shared::plot::PlotFile& out, const PlanXform& xf, const std::array<int16_t, 6>& f);
void SunpoPlot(shared::plot::PlotFile& out, const PlanXform& xf, const std::array<int16_t, 6>& f);

// The reinforced-concrete columns (kinds 16 and 17), cut where the walls of
// the writer's band floor end in them.
void RcHasPlot(PlanPlotter& plot, const PlanElem& e, const PlanGeom& g);
void RcMaruPlot(PlanPlotter& plot, const PlanElem& e, const PlanGeom& g);

}  // namespace design::plan
