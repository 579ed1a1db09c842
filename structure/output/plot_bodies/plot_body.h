#pragma once
// The plot bodies of the foundation, electrical and plumbing drawings: the
// registers, the row placement, the sheet transform, the drawing blocks and
// the output primitives they share, on the structural plot run
// (KzPlotContext, "PLOTOUT.GL"). KzPlotSetubi and KzPlotKiso are installed
// into KzRenderers() by InstallPlotBodies().
#include "structure/common/struct_pi.h"
#include "shared/dxf/dxf_work.h"
#include "shared/wall_bands/wall_bands.h"
#include "structure/output/kz_plot.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace structure {

// What a body would draw, gathered instead of drawn: the least and greatest
// plotter X and Y of its pen strokes and arcs (the whole arc, not only its
// ends); a text counts by its place.
struct KzExtent {
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    void add(double x, double y);
    // An arc as the plotter draws it: centre, radius, from a1 to a2 (tenths of
    // a degree, counter-clockwise when a2 > a1).
    void arc(double cx, double cy, double r, int a1, int a2);
};

// One plot body at work: its constants, row state and registers.
struct KzBody {
    KzBody(KzPlotContext& c, bool foundation);

    KzPlotContext& ctx;
    const bool kiso;  // the foundation body's own rounding and primitives
    // The DXF twin's sink: when set, the body writes work records of
    // "DXF.DUM" instead of plotter commands, in double precision, never
    // turned for portrait rows, arcs as arc records (a full-circle arc
    // element as a circle record) and texts as text records 275 / k high.
    shared::dxf::WorkWriter* dxf = nullptr;
    // The line kind of the DXF twin's next lines (1 solid, 2 dotted, 3
    // chain): it holds, as a line type holds on paper, until the next line
    // type; the work writer takes it for each line.
    int16_t DxLineKind = 1;
    bool ArcIsCircle = false;  // the arc in the registers is an element circle (kind ending in 4)
    // The extent sink: when set, the body writes nothing and gathers the
    // extent of what it would plot.
    KzExtent* extent = nullptr;

    // Body constants.
    double pi = StructPi;
    double paperFactor = 1;
    double halfWall = 0;  // HalfWall (single in the equipment body)
    int glyphCell = 15;
    int16_t module = 1820;

    // Row placement state.
    int16_t RowOrient = 1, RowScale = 2;
    double RowStep = 0;  // single in the equipment body, double in the foundation body
    double RowOriginX = 0, RowOriginY = 0;
    int16_t RowMinX = 0, RowMinY = 0, RowWidth10 = 0;
    int floor = 1;

    // Element registers (element units from RowMinX, RowMinY).
    float ElemX1 = 0, ElemY1 = 0, ElemX2 = 0, ElemY2 = 0;
    int16_t ElemKind = 0, Field6 = 0, Field7 = 0, Field8 = 0;
    // Segment registers (drawing units) and the join flag.
    float SegX1 = 0, SegY1 = 0, SegX2 = 0, SegY2 = 0;
    int16_t SegJoin = 0;
    // Arc registers.
    float ArcCX = 0, ArcCY = 0, ArcR = 0;
    int16_t ArcA1 = 0, ArcA2 = 0;
    // Output registers (plotter units).
    int16_t OutX1 = 0, OutY1 = 0, OutX2 = 0, OutY2 = 0, OutA1 = 0, OutA2 = 0;
    // Text registers.
    int16_t TextX = 0, TextY = 0;
    double TextSizeDiv = 1;
    std::variant<long long, QString> LabelValue = 0LL;
    // Glyph cell.
    double GlyphX0 = 0, GlyphY0 = 0, GlyphW = 3, GlyphH = 3, GlyphHF = 1;
    int GlyphVertical = 1;

    // ---- Row placement ----
    void RowState(int row);
    // The sheet transform of a drawing point to plotter units.
    std::array<int16_t, 2> Xform(float x, float y) const;
    // The size divisor k of the row's texts (1.5 at 1/200).
    double SizeDiv() const;

    // ---- Output primitives ----
    void PlPenUp();
    void PlPenDown();
    void PlArc();
    void PlLtSolid();
    void PlLtDot();
    void PlLtChain();
    void PlLtDash();
    void PlDirReset();
    void PlDir90();
    void PlDir180();
    void PlTextSize();
    void PlLabel();
    void PlTextMove();
    // One traced run between raster cells (column, row), counted from 1.
    void PlGlyphStroke(int c1, int r1, int c2, int r2);

    // ---- Drawing blocks ----
    void PlSegment();
    void PlSegmentVar(double x1, double y1, double x2, double y2);
    void PlSegmentTenths();
    void PlElemLine();
    void PlDotLine();
    void PlChainLine();
    void PlArcElem(int16_t radiusField, int16_t startField, int16_t arcKind);
    void PlArcTenths();
    void PlArcPlace();
    // A segment in drawing units through the segment registers.
    void Seg(float x1, float y1, float x2, float y2);
    // A segment in element units through PlSegmentTenths.
    void SegTenths(float x1, float y1, float x2, float y2);
    // The closed outline 1-2-3-4-1 in element units: the first side as
    // SegJoin stands, the other three joined, SegJoin 0 after.
    void QuadTenths(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

    // ---- Texts ----
    // One text character: index c, code-page-932 code.
    void PlTextChar(int16_t c, int16_t code);
    // A dimension figure: field 3 = direction x 10 + last digit, field 4 the rest.
    void PlTextNumber(int16_t field3, int16_t field4);
};

// ---- Plane geometry shared with the DXF twin ----
struct KzPt {
    double x = 0, y = 0;
};
// The two points at `dist` across the segment through the base point; the
// first has the smaller x (smaller y for a level segment). |dx| <= joinTol
// counts as vertical, |dy| <= joinTol as level. Single precision.
std::pair<KzPt, KzPt> OffsetPoints(double x1, double y1, double x2, double y2, double bx, double by, double dist,
                                   int joinTol);
// The direction of (dx, dy) in [0, 2 pi), pi StructPi; (0, 0) gives 3 pi / 2.
double DirAngle(double dx, double dy);
// The wall-band policy of the structural sheets.
shared::wall_bands::Policy KzWallPolicy();

// ---- The equipment body ----
// Everything of one floor plan under the equipment (walls, fittings and
// columns, annotation lines, stairs) and then the electrical or plumbing
// elements; `request` 9 electrical, anything else plumbing.
void KzPlotSetubi(KzPlotContext& ctx, int request);
// The floor loop of the equipment body on `b` (paper or DXF sink).
void KzSetubiFloors(KzBody& b, int request);
void KzSetubiRow(KzBody& b, int row, int request, base::Trap& trap);
// The drawing of one floor (b.floor) in the row state the body holds.
void KzSetubiDraw(KzBody& b, int request, base::Trap& trap);
// The extent, in element units, of what the equipment body plots of `floor`:
// the floor plan of the plan tables under it and the equipment elements of
// `equipment` (request 9 electrical, else plumbing). Least X, greatest X,
// least Y, greatest Y, made whole outwards; nothing when it plots nothing.
std::optional<std::array<int, 4>> KzSetubiExtent(int floor, int request, const KzElements& equipment, int16_t module);
// The wall pass of the row's floor: outlined walls cut at the RC columns.
void PlWallPass(KzBody& b, const shared::wall_bands::BandFloor& floor);
shared::wall_bands::BandFloor KzBandFloor(int floor, int16_t module);
// One plan element (PlanElementTable of b.floor, element e) by its kind;
// an RC column asks `near` (the index of walls.walls), when given, for the
// walls near it.
void PlPlanElement(KzBody& b, int e, const shared::wall_bands::BandFloor& walls,
                   const shared::wall_bands::WallIndex* near = nullptr);
void PlAnnotation(KzBody& b, int e);
void PlStairOutline(KzBody& b, int e);
// One equipment element of b.floor by the sheet's kind map.
void PlEquipment(KzBody& b, int e, bool electrical);

// The shapes of the plan fittings and columns (element registers set).
void PlSlidingDoor(KzBody& b);
void PlHingedDoor(KzBody& b);
void PlSingleSlidingDoor(KzBody& b);
void PlFixedWindow(KzBody& b);
void PlShutter(KzBody& b);
void PlWaistWall(KzBody& b);
void PlFoldingDoor(KzBody& b);
void PlBayWall(KzBody& b);
void PlHalfColumn(KzBody& b);
void PlHColumn(KzBody& b);
void PlHColumnTurned(KzBody& b);
void PlHollowColumn(KzBody& b);
void PlRoundColumn(KzBody& b);

// ---- The foundation body ----
// The footing pass, the independent-footing boxes, the vents and the
// hatching of the earth-floor slabs belong to the foundation drawing's own
// work; until they are filled the body plots every other element.
struct KzKisoHooks {
    std::function<void(KzBody&)> footings;                   // before the element pass
    std::function<void(KzBody&, double hw, double hh)> box;  // kind 3, twice: 2 x 2, then 5 x 5
    std::function<void(KzBody&)> vent;                       // kinds 6, 7
    std::function<void(KzBody&)> hatching;                   // once, when a kind-15 element exists
};
KzKisoHooks& KzKisoHookTable();
void KzPlotKiso(KzPlotContext& ctx);

// Fills KzRenderers() with the two bodies.
void InstallPlotBodies();

}  // namespace structure
