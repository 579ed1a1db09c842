#pragma once
// The floor plan as the paper and drawing conversions draw it: each element of
// the plan becomes a short list of drawing operations (lines, closed chains,
// arcs, filled quadrilaterals, line-type changes) in plan canvas units
// relative to the drawing's corner, y down. The plotter writer (plan_plot)
// turns them into commands; the DXF conversion of the floor plans reads the
// same lists. Nothing here writes or keeps state.
#include <array>
#include <cstdint>
#include <vector>

#include "shared/plan_draw/plan_draw.h"

namespace design::plan {

inline constexpr double Pi = 3.14159;  // the constant of the plot runs

struct PtF {
    float x = 0, y = 0;
};

// The element frame: D in PlanCoord, c and s the direction (s is the rise on
// paper), L the length in canvas units.
struct Frame {
    double D = 0, c = 0, s = 0, L = 0;
};
// A base point of frame points, PlanCoord units: the rounded end point of an
// element, or (in the drawing conversion) a midpoint as it falls.
struct Base {
    double x = 0, y = 0;
};

enum class OpKind { Line, Chain, Arc, Fill, LineType };
enum class LineKind { Solid, Dot, Dash, Dot25 };

// One drawing operation.
//  Line: pts[0]-pts[1] (one pen-up move, one stroke), `tenth` when written
//        through the PlanCoord-tenths path (the travel line of a single
//        sliding door).
//  Chain: one pen-down path through pts (a closed outline repeats its first point).
//  Arc: centre pts[0], radius r, from a1 to a2 tenths of a degree, counter-
//       clockwise on paper (a2 < a1 runs through 0).
//  Fill: the quadrilateral pts[0..3] hatched along the direction (dx, dy).
//  LineType: the line type `lt` from here on.
struct PlanOp {
    OpKind kind = OpKind::Line;
    std::vector<PtF> pts;
    float r = 0;
    int16_t a1 = 0, a2 = 0;
    double dx = 0, dy = 0;
    LineKind lt = LineKind::Solid;
    bool tenth = false;
};
using PlanOps = std::vector<PlanOp>;

// One room of the floor: fields 1..8 (index 0 unused).
using RoomRec = std::array<int16_t, 9>;

// What every element of a floor reads besides itself.
struct PlanGeom {
    double t = 0;              // HalfWallUnits: half the wall thickness, canvas units
    int16_t wallStyle = 1;     // 1 標準, 2 白抜, 3 塗潰
    int16_t scaleChoice = 1;   // 1..4 for 1/50 .. 1/200
    int moduleSize = 1820;
    std::vector<RoomRec> rooms;  // the floor's rooms in use (for the 和室 side)
    // The floor's openings (absolute PlanCoord), filed once for all its
    // walls: a wall is drawn only between the openings that sit in it.
    shared::FloorOpeningFiling openings;
    // The figures of the DXF/SXF conversion rather than the paper's: studs at
    // every scale, the shutter as one dotted line, the second leaf of a
    // double door from the unrounded midpoint, the box of a sloping sliding
    // door from its unrounded end point.
    bool dxf = false;
};

// One plan element: end points relative to the drawing's corner (PlanCoord,
// single floats) and the raw fields 1..9 (index 0 unused).
struct PlanElem {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::array<int16_t, 10> f{};
    int16_t kind() const { return static_cast<int16_t>(f[5] % 100); }
};

// HalfWallUnits: 48 / module x wall thickness.
double HalfWallUnits(int moduleSize, int wallMm);

// ---- The opening frame ----
// Error 11 for an element whose end points coincide.
Frame OpenFrame(const PlanElem& e);
Base BaseOf(float x, float y);  // rounded half to even
// The plan point of frame point (a, b) on base bp, canvas units.
PtF FramePts(const Frame& fr, Base bp, double a, double b);
void FrameLine(PlanOps& ops, const Frame& fr, Base bs, double a1, double b1, Base be, double a2, double b2);
// The two wall-face lines of an opening, t inside each end.
void OpenFaceLines(PlanOps& ops, const Frame& fr, const PlanElem& e, double t);

// ---- Operation builders ----
void AddLine(PlanOps& ops, PtF p, PtF q, bool tenth = false);
void AddQuad(PlanOps& ops, PtF c1, PtF c2, PtF c3, PtF c4);
void AddArc(PlanOps& ops, PtF centre, float r, int16_t a1, int16_t a2);
void AddFill(PlanOps& ops, PtF c1, PtF c2, PtF c3, PtF c4, double dx, double dy);
void AddLineType(PlanOps& ops, LineKind lt);

// ---- The walls ----
// The 和室 flags of the two probe points beside a wall's midpoint (raw
// PlanCoord fields 1..4); fa for the probe on the side of larger y (of
// smaller x for a vertical wall), fb for the other.
struct WashitsuFlags {
    bool fa = false, fb = false;
};
WashitsuFlags WashitsuSide(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::vector<RoomRec>& rooms);
// Whether p lies in triangular room r: the ray from its corner C through p
// meets the side AB at or beyond p.
bool RoomTriHit(const RoomRec& r, int16_t px, int16_t py);
void WallPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
// The pieces of wall e (absolute PlanCoord) between the openings of g that
// sit in it; every wall outline and wall drawing of a floor is made of them.
std::vector<shared::PlanSeg> WallPiecesOf(const PlanElem& e, const PlanGeom& g);
void BayWallPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);

// ---- Openings ----
void HikiPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
// The storm-shutter box position 1..4 of field 6, 0 for none.
int TobukuroPos(int16_t field6);
void TobukuroPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void DoorPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
// One hinged leaf of length L from base bp (v 0 hinged at the start, 1 at the end).
void DoorLeaf(PlanOps& ops, const Frame& fr, Base bp, double L, int v, int sideDigit, double t);
void OridoPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void KatabikiPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void FixPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void ShutterPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void TarekabePlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);

// ---- Columns ----
struct ColumnSize {
    double hx = 0, hy = 0, fx = 0, fy = 0;
};
ColumnSize HasiraSize(const PlanElem& e, int moduleSize);
void HasiraPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void HanHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void HHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void KakuHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);
void MaruHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops);

// The operations of one element by its kind; kinds drawn by a later pass
// (reinforced-concrete columns) and unknown kinds give none.
void ElementOps(const PlanElem& e, const PlanGeom& g, PlanOps& ops);

}  // namespace design::plan
