#pragma once
// Furniture (什器) of the bird's-eye view and the interior perspective: boxes
// entered on the plan by two corners with a top and a bottom height, stored
// as annotation elements of kinds 13 to 16 on the current floor, deleted by
// the annotation input's window delete, and turned into picture edges and
// faces at every bird's-eye projection.
//
// The two views store alike; where they differ is in FurnitureParams.
#include "design/birdseye/tyo_proj.h"

#include "shared/symbol_lib/symbol_lib.h"

#include <QtCore/QString>

#include <vector>

namespace design::tyo {

struct FurnitureParams {
    int limit = 4500;          // counter bound of the floor's annotation table
    bool refuseAbove = false;  // false: refused at limit or above; true: above limit only
    bool beepWhenFull = false; // a refusal beeps and says so on the prompt line
    int outlineColour = -1;    // plan outline colour (QB colour), -1 the canvas's own
    bool symbolInField8 = false;  // registered furniture: its number on its first element
    bool questionBeep = true;     // registered furniture: a beep before the question
};
inline constexpr FurnitureParams BirdsEyeFurniture{4500, false, false, -1, false, true};
inline constexpr FurnitureParams InteriorFurniture{1200, true, true, 14, true, false};
// Annotation arcs of registered furniture: the floor's whole table.
inline constexpr int FurnitureArcLimit = 4500;

// The refusal text of a full floor.
inline constexpr const char* FurnitureFullText = "内容が多すぎます。";

// A height text in mm to whole cm (half to even); a text that does not begin
// with a number is 0.
int16_t FurnitureHeightCm(const QString& mmText);

struct FurnitureBox {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The box of two picked points (canvas units): tenfold, rounded, ordered.
FurnitureBox FurnitureBoxOf(float px1, float py1, float px2, float py2);

// Appends one furniture element (kind shapeKind + 12, heights h6 and h7, and
// the symbol number in field 8 when symbol > 0) on floor of the tables;
// returns its index, or 0 when the floor is full (nothing changed).
int StoreFurniture(base::Table<int16_t, 3>& symbols, base::Table<int16_t, 2>& next, int floor,
                   const FurnitureBox& b, int shapeKind, int16_t h6, int16_t h7, int symbol,
                   const FurnitureParams& p);

// Step 4 of either view: the box from PickState's first point and the
// cursor, heights from the palette; stored on CurrentFloor and drawn.
void FurnitureBoxEntry(const FurnitureParams& p);
// Step 6 of either view: the annotation input's window delete.
void FurnitureDelete(int backToStep);

// ---- Registered furniture ----

// A symbol of the standard library scaled to the module, turned and moved to
// its frame's corner: elements[0] is the frame; line-like elements (kind 1-4)
// hold x1 y1 h1 x2 y2 h2 kind, arcs centre x, y, radius, start, end word, -, kind.
struct RegisteredShape {
    int w = 0, h = 0;  // frame size in canvas units
    std::vector<shared::symlib::Element> elements;
};
// False (nothing to place) for a number outside 1-60, a library of fewer
// than two records or a symbol without elements. angle is 0, 90, 180 or 270
// (any other value counts as 0).
bool RegisteredFurnitureShape(const shared::symlib::SymbolLibrary& lib, int n, int module, int angle,
                              RegisteredShape& out);

// The rubber frame's offsets around the pointer (x(1), x(2), y(1), y(2)).
struct FrameOffsets {
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
FrameOffsets RubberFrameOffsets(int angle, int w, int h);
// The placement offset in plan units of a click at (px, py) canvas units.
void PlacementOffset(int angle, float px, float py, const FrameOffsets& o, int& dx, int& dy);

// Steps 9 (frame set-up) and 5 (placement at the click, after the question)
// of either view, from the palette's Label3 and Label5.
void RegisteredFurnitureStep(const FurnitureParams& p);

// Inserts the shape at the offset on floor: line-like elements through
// StoreFurniture (kind + 12, y ordered for kinds 2 and 4), arcs as annotation
// arcs while the floor has room. Returns the indices stored.
std::vector<int> InsertRegisteredFurniture(base::Table<int16_t, 3>& symbols, base::Table<int16_t, 2>& next,
                                           int floor, const RegisteredShape& shape, int dx, int dy,
                                           const FurnitureParams& p, int symbolNumber);

// ---- Picture ----

// Depth of a height in cm: 5000 - 4.8 h (picture) and -4.8 h (face pool).
int16_t FurnitureDepth(int cm);

// The furniture of the floor added to the picture after the model edges:
// projected edges from entry *i on (dropped beyond the edge capacity), box
// faces from *face on (dropped beyond FaceCapacity - 1), drawn on canvas when given.
void FurniturePass(TyoWork& m, const View& v, const base::Table<int16_t, 3>& symbols, int floor,
                   int symbolNext, int& i, int& face, platform::Canvas* canvas);

}  // namespace design::tyo
