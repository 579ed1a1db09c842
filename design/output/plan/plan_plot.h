#pragma once
// The floor plans on paper ("平面1F" .. "平面5F", slots 1..5): PlotStdBody
// walks the placed floors of OutputPlanTable, builds each element's drawing
// operations (plan_geometry) and writes them through the floor's sheet
// transform into the plot file of the run.
#include "design/output/plan/plan_geometry.h"
#include "shared/plot/plot_file.h"
#include "shared/wall_bands/wall_bands.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "base/table.h"

namespace base {
class Trap;
}

namespace design::plan {

// StdPlanXform: where floor f lands on the sheet.
struct PlanXform {
    int16_t o = 1;   // 1 upright, 2 turned a quarter turn
    int16_t s = 1;   // scale choice 1..4
    double k = 0;    // plot units per canvas unit
    int16_t xoff = 0, yoff = 0;
    int16_t x0 = 0, y0 = 0;  // the drawing's corner, PlanCoord
    int16_t W = 0;           // the drawing's width, canvas units
};
// The transform of floor `floor` from SheetLayoutTable.
PlanXform StdPlanXform(int floor, int paper, int moduleSize);

// The per-floor writer of plan operations: PlotLine, PlotLineTenth,
// PlotQuad, PlotArc and FillQuad with the floor's transform.
class PlanPlotter {
public:
    PlanPlotter(shared::plot::PlotFile& out, const PlanXform& xf) : out_(out), xf_(xf) {}
    // 1: the next line continues the pen-down path (no pen-up move before it).
    int16_t KeepPenDown = 0;
    // Set by the annotation pass when it meets a coloured line of kind 11 or 12.
    int16_t ColourLine11Seen = 0, ColourLine12Seen = 0;
    // The walls and reinforced-concrete columns the wall outline pass
    // collected ("白抜" only; empty otherwise, and the columns stay whole).
    shared::wall_bands::BandFloor Bands;
    // Bands' walls filed by their boxes, for the columns to cut only the
    // walls near them.
    shared::wall_bands::WallIndex BandWalls;
    const PlanXform& xform() const { return xf_; }
    shared::plot::PlotFile& file() { return out_; }

    void PlotLine(float x1, float y1, float x2, float y2);
    // End points in PlanCoord tenths.
    void PlotLineTenth(float x1, float y1, float x2, float y2);
    void PlotQuad(PtF c1, PtF c2, PtF c3, PtF c4);
    // A chain through the points as one pen-down path.
    void PlotChain(const std::vector<PtF>& pts);
    // An arc request: centre and radius in canvas units, angles in tenths.
    // Without `steps` (a full circle of the annotations) the angles are
    // neither normalised nor turned with the drawing.
    void PlotArc(float cx, float cy, float r, int16_t a1, int16_t a2, bool steps = true);
    void FillQuad(PtF c1, PtF c2, PtF c3, PtF c4, double dx, double dy);
    void LineType(LineKind lt);
    void Emit(const PlanOps& ops);

private:
    shared::plot::PlotFile& out_;
    PlanXform xf_;
};

// The passes of the floor pass that other drawings of the plan add (the
// wall outline of "白抜", annotations, outline regions, coloured lines, the
// roof lines). Each is called with the floor and the floor's writer; an
// empty entry draws nothing.
struct PlanPassHooks {
    using Pass = std::function<void(shared::plot::PlotFile&, PlanPlotter&, const PlanGeom&, int floor, base::Trap&)>;
    Pass wallOutline;  // step 2, WallStyle 2
    Pass annotation;   // step 4
    Pass rooms;        // step 5
    Pass colourLines;  // step 6
    Pass roof;         // step 7, when RoofOption is not 0
    // The reinforced-concrete columns (kinds 16, 17) of the element pass.
    using Element = std::function<void(PlanPlotter&, const PlanElem&, const PlanGeom&)>;
    Element rcColumn;
};
PlanPassHooks& PlanPasses();

// The plan type's parts.
inline int16_t WallStyleOf(int16_t planType) { return static_cast<int16_t>(planType % 10); }
inline int16_t RoofOptionOf(int16_t planType) { return static_cast<int16_t>(planType / 10); }

// How far floor `floor`'s openings are drawn past the drawing's box (the
// stored extents of SheetLayoutTable fields 9..12), in canvas units on each
// side of the drawing as stored (not turned): the leaf of a hinged door that
// opens outward beyond its wall reaches its width past the wall. Nothing
// (all 0) for a floor whose openings stay inside the box.
struct PlanReach {
    double left = 0, right = 0, top = 0, bottom = 0;
};
PlanReach OpeningReach(int floor, int moduleSize);

// Writes every placed floor plan (slots 1 .. floor count) into `out`: each
// element is one step of the run's trap.
void PlotStdBody(shared::plot::PlotFile& out);

}  // namespace design::plan
