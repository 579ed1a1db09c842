#pragma once
// Furniture (什器) of the bird's-eye view and the interior perspective: boxes
// entered on the plan by two corners with a top and a bottom height, stored
// as annotation elements of kinds 13 to 16 on the current floor, deleted by
// the annotation input's window delete, and turned into picture edges and
// faces at every bird's-eye projection.
//
// The two views store alike; where they differ is in FurnitureParams.
#include "design/birdseye/tyo_proj.h"

#include <QtCore/QString>

namespace design::tyo {

struct FurnitureParams {
    int limit = 4500;          // counter bound of the floor's annotation table
    bool refuseAbove = false;  // false: refused at limit or above; true: above limit only
    bool beepWhenFull = false; // a refusal beeps and says so on the prompt line
    int outlineColour = -1;    // plan outline colour (QB colour), -1 the canvas's own
};
inline constexpr FurnitureParams BirdsEyeFurniture{4500, false, false, -1};
inline constexpr FurnitureParams InteriorFurniture{1200, true, true, 14};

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

// ---- Picture ----

// Depth of a height in cm: 5000 - 4.8 h (picture) and -4.8 h (face pool).
int16_t FurnitureDepth(int cm);

// The furniture of the floor added to the picture after the model edges:
// projected edges from entry *i on (dropped beyond the edge capacity), box
// faces from *face on (dropped beyond 399), drawn on canvas when given.
void FurniturePass(TyoWork& m, const View& v, const base::Table<int16_t, 3>& symbols, int floor,
                   int symbolNext, int& i, int& face, platform::Canvas* canvas);

}  // namespace design::tyo
