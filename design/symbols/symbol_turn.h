#pragma once
// The geometry of registered symbols, without any window: re-basing a symbol
// on its frame, turning plan and annotation element lists, and what a placed
// plan symbol becomes (footprint, insertion origin, stored rows, capacity).
//
// A plan row holds the six values of a "MUHDAT.tlk" element: x1, y1, x2, y2,
// kind word, parameter (PlanCoord, tenths of a canvas unit). Row 0 is the
// frame. An annotation row holds the seven values of a "MULPDAT.tlk" element.
#include "shared/symbol_lib/symbol_lib.h"

#include <vector>

namespace design::symbols {

using Row = shared::symlib::Element;
using Rows = std::vector<Row>;

// The columns, which stand on their first point alone: kinds 3, 9 and 10,
// whose values 3 and 4 are column data, and kinds 12 to 17 (steel, round and
// concrete columns), whose second point is (0, 0) as plan input stores it.
// Their second point is neither turned, re-based nor ordered, and a placed
// one stores none.
bool IsColumnKind(int kindWord);
// Flips the end and side digits of a door parameter (kinds 4, 5 and 11).
int FlipHand(int parameter);

// Frame size in whole canvas units, (x2 - x1) / 10 rounded half to even.
struct FrameSize {
    int w = 0, h = 0;
};

// Subtracts the frame's first point from every row's first point, and from
// its second point for the frame and every row that is not a column.
FrameSize RebasePlanRows(Rows& rows);
// Turns the rows by r degrees counter-clockwise as seen on a y-down canvas:
// (x, y) -> (x c + y s, y c - x s) with c and s the rounded cosine and sine;
// then the point order of each turned row (sliding doors keep theirs; a
// reversed door gets its hand flipped), the frame's y order, and the re-base
// on the frame. r = 0 changes nothing. 16-bit arithmetic (error 6 on overflow).
FrameSize TurnPlanRows(Rows& rows, int degrees);

// Annotation symbols: the scaling into the plan by the module, the re-base,
// and one quarter turn (arcs: centre turned, angles turned unless the end
// code ends in 4).
void ScaleAnnotationRows(Rows& rows, int moduleSize);
FrameSize RebaseAnnotationRows(Rows& rows);
FrameSize QuarterTurnAnnotationRows(Rows& rows);
// The same turn by 90, 180 or 270 degrees at once (sine and cosine rounded;
// arc angles by TurnArc of the whole turn).
FrameSize TurnAnnotationRows(Rows& rows, int degrees);

// ---- placement of a plan symbol ------------------------------------------------

// The footprint extents X(1), Y(1), X(2), Y(2) of the pick box for a turn.
struct Footprint {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Footprint SymbolFootprint(FrameSize size, int degrees);
// The insertion origin (PlanCoord) of a click at (x, y) canvas units.
struct Origin {
    int x = 0, y = 0;
};
Origin InsertionOrigin(float x, float y, const Footprint& fp, int degrees);
// The turn of a rotation caption: its value rounded, 0 outside 0..270.
int RotationOf(const QString& caption);

// One element to store: a plan element (fields 1..7 and 9) or an annotation line.
struct PlacedElement {
    bool annotation = false;
    int16_t f[9] = {};  // fields 1..9 (annotation lines use 1..5)
    bool hasField9 = false;
};
// The elements rows 2..m become at origin o, in store order: a plan element,
// its two end columns in a wooden house (structure code 1), annotation lines.
std::vector<PlacedElement> PlacedElements(const Rows& rows, Origin o, int symbolNumber, bool wooden);

}  // namespace design::symbols
