#pragma once
// The floor plans of the standard-drawing DXF/SXF run ("平面1F" .. "平面5F"):
// StdDxfBody walks the placed floors of the pre-passed plan copy
// (OutputPlanTable, never the design tables), builds each element's drawing
// operations with the paper plan's geometry (plan_geometry) and writes them as
// work-file records through the floor's sheet frame.
#include "design/output/plan/plan_geometry.h"
#include "shared/dxf/dxf_work.h"
#include "shared/wall_bands/wall_bands.h"

namespace design::plan {

// Where floor f lands on the sheet and what its elements read: the scale f
// (sheet tenths of a millimetre per canvas unit), the frame origin (x0, y0),
// the extent origin (xmin, ymin), the text factor and the half wall h.
struct DxfFloorFrame {
    double f = 0;
    int16_t x0 = 0, y0 = 0;
    int16_t xmin = 0, ymin = 0;
    double TextFactor = 1;
    double h = 0;
    int16_t scaleChoice = 2;
    // Canvas point relative to the extent origin -> sheet tenths.
    double X(double x) const { return x * f + x0; }
    double Y(double y) const { return y0 - y * f; }
};
// The frame of slot `floor` of SheetLayoutTable (RunError 11 for scale 0).
DxfFloorFrame DxfFloorFrameOf(int floor, int paper, int moduleSize, int wallMm);

// The DXF policy of the wall-band kernel: the cap move kept unrounded, the
// slope side test of 0.015.
shared::wall_bands::Policy DxfBandPolicy();

// The per-floor writer of plan operations into the work file.
class PlanDxfWriter {
public:
    PlanDxfWriter(shared::dxf::WorkWriter& out, const DxfFloorFrame& fr) : out_(out), fr_(fr) {}
    // The pending line kind (1 solid, 2 dotted, 3 dash-dot, 8 second layer;
    // 0 counts as 1); every line resets it to 1.
    int16_t LineKind = 1;
    // A segment in canvas units (relative to the extent origin); a
    // zero-length line is written too.
    void EmitLine(double xa, double ya, double xb, double yb);
    // A segment in PlanCoord tenths relative to the extent origin.
    void EmitLineTenths(double xa, double ya, double xb, double yb) { EmitLine(xa / 10, ya / 10, xb / 10, yb / 10); }
    // Centre and radius in canvas units, angles in tenths of a degree; 0 to
    // 3600 is a circle ("9," when `symbol`, else "4,").
    void PrintArc(double cx, double cy, double r, int a1, int a2, bool symbol = false);
    // A filled quadrilateral A, B, C, D: the four edges and eleven fill lines
    // parallel to A-D (the outermost on the long edges), 15 lines in all.
    void FillQuad(PtF a, PtF b, PtF c, PtF d);
    void Emit(const PlanOps& ops);
    // One annotation element (fields 1..5 of SymbolElementTable, index 0 unused).
    void Annotation(const std::array<int16_t, 6>& f);
    const DxfFloorFrame& frame() const { return fr_; }

private:
    void PrintLine(double X1, double Y1, double X2, double Y2);
    shared::dxf::WorkWriter& out_;
    DxfFloorFrame fr_;
    int16_t pendingKind_ = 1;
};

// The rows the plans' conversion has tried: each element, annotation, room
// and roof line once, each opening a wall was cut against and each wall a
// reinforced-concrete column was clipped against. Counted for the growth
// checks, nothing reads it otherwise.
inline long long PlanDxfRowsTried = 0;

// The plans of every placed floor (slots 1 .. floor count) with the wall
// style (1 標準, 2 白抜, 3 塗潰) and the roof flag (1: roof lines drawn).
// A wall is cut against the openings filed near it and a reinforced-concrete
// column against the walls filed near it; everyPair tries every opening of
// the floor and every wall, as a check of the former.
void StdDxfBody(shared::dxf::WorkWriter& out, int wallStyle, int roofFlag, bool everyPair = false);

}  // namespace design::plan
