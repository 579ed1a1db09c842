#pragma once
// The footing kernel of the foundation drawing: the slab polygons from the
// earth-floor slab edges, the footings split where they meet, the two
// outline passes (the wall-band junction solver under the footing policy,
// half widths 30 and 100 element units, the outer one hidden under the
// slabs), the clipping of a line by polygons and the slab hatching cut
// around the footings. Everything works in element units (tenths of a
// canvas unit) in the drawing's own coordinates; the finished lines go to a
// sink, which the paper plot and the DXF work file each supply with their
// own rounding.
#include "shared/geometry/box_grid.h"
#include "shared/wall_bands/wall_bands.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace structure {

struct KzElements;

namespace kiso {

// One foundation element: two points and the kind (FoundationElemKind).
struct Elem {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, kind = 0;
};
// Element i (from 1) at index i - 1.
using Elems = std::vector<Elem>;

using Pt = shared::wall_bands::PtD;
using Polygon = std::vector<Pt>;
// A finished line in element units, as computed (the sink rounds).
using LineSink = std::function<void(const Pt& a, const Pt& b)>;

// What differs between the two sinks.
struct Policy {
    // The DXF conversion keeps the footing's slope in single precision; the
    // paper plot in double.
    bool singleSlope = false;
    // The paper plot hands a free end's cap on between the unrounded offset
    // points; the DXF conversion rounds them first.
    bool capUnrounded = true;
    // The x/y prefilter of the clipping: the paper plot uses it for the
    // hatching, the DXF conversion for the outer footing outline.
    bool prefilterOutline = false;
    bool prefilterHatch = true;
    // The footing bands' offset points in single precision (paper).
    bool singleBands = true;
};
Policy PaperPolicy();
Policy DxfPolicy();

// The elements 1 .. next - 1 of floor 0 of a loaded ".K1" table.
Elems ElemsOf(const KzElements& table);

bool IsFooting(int16_t kind);

// The slab polygons chained from the kind-8 edges (each edge taken once; an
// open chain is closed from its last vertex back to the first).
std::vector<Polygon> BuildSlabPolygons(const Elems& elems);

// Splits footings where they cross or where one stops within 10 of
// another's line; pieces appended at the end. Splitting stops before the
// element numbers would pass 16 bits. Each footing tries only the footings
// it can split (filed by place); everyPair tries every pair, as a check of
// the former.
void SplitFootingsAtCrossings(Elems& elems, bool everyPair = false);

// The footings in table order as walls (zero-length ones left out).
std::vector<shared::wall_bands::Wall> FootingList(const Elems& elems);

// The wall-band policy of the footings.
shared::wall_bands::Policy FootingBandPolicy(const Policy& policy);

// Slab polygons, the split, the footing list and the two outline passes:
// half width 30 whole, then 100 clipped by the slab polygons. `elems` is
// the kernel's own copy and keeps the split pieces. everyPair splits and
// joins the footings trying every pair, as a check.
void DrawFootingOutlines(Elems& elems, const Policy& policy, const LineSink& sink, bool everyPair = false);

// What remains of a-b outside every polygon (polygons of fewer than three
// vertices take no part).
void ClipLineByPolygons(const Pt& a, const Pt& b, const std::vector<Polygon>& polygons, bool prefilter,
                        const LineSink& sink, const shared::geometry::BoxGrid* near = nullptr);
// The polygons' boxes (widened by 2) filed for ClipLineByPolygons: with one,
// each piece of the line tries only the polygons whose boxes lie along its
// own stretch of the line, as far as it is no shorter than 15 either way.
shared::geometry::BoxGrid PolygonGrid(const std::vector<Polygon>& polygons);

struct Piece {
    Pt a, b;
};
// The pieces of s-e outside one polygon, in order along the line; none when
// the line is shorter than 15 in both x and y or lies wholly inside.
std::vector<Piece> CutByPolygon(const Pt& s, const Pt& e, const Polygon& poly);

// The crossing of u1-u2 with the edge w1-w2 (tolerance 9): in segment mode
// within both; in ray mode (u1 the polygon's first vertex, u2 the midpoint)
// beyond u2 on its side and within the edge.
bool SegmentCross(const Pt& u1, const Pt& u2, const Pt& w1, const Pt& w2, bool ray, Pt& p);

// The offset points across l1-l2 at the base b, h away; |dx| <= tol counts
// as vertical, |dy| <= tol as level. The first has the smaller x (y);
// `single` keeps the oblique results in single precision (paper).
std::pair<Pt, Pt> OffsetAt(const Pt& l1, const Pt& l2, const Pt& b, double h, int tol, bool single = false);

// The footing bands: 30 either side of each footing and 30 beyond its ends.
std::vector<Polygon> FootingBands(const Elems& elems, const Policy& policy);

// Every kind-15 line clipped by the footing bands, the bands along each
// piece of a line looked up in a plan grid; everyPair tries every band, as
// a check of the former.
void DrawSlabHatch(const Elems& elems, const Policy& policy, const LineSink& sink, bool everyPair = false);

}  // namespace kiso
}  // namespace structure
