#pragma once
// The run-wide steps of the interior-elevation generator that work on the
// generated faces as a whole: the faces live in a structure of the
// generator's own (FaceSet) until they are complete, and only then go into
// FaceDrawingTable.
#include <array>
#include <cstdint>
#include <vector>

#include "design/elevation/elevation_work.h"
#include "design/interior_elevation/face_emit.h"

namespace design::interior_elevation {

// The interior face frame: face n of a room is seen as the elevation's
// face 3, 4, 1, 2 (the room's side nearest to the viewer is its wall), so the
// turn is the elevation's. Columns become points; ends come back x1 <= x2.
elevation::FaceSeg FaceTurn(int face, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Whether FaceTurn's coordinates fit 16 bits (worked out wide).
bool TurnFits(int face, int kind, int x1, int y1, int x2, int y2);


// The four faces and the highest point (smallest z) each one reached.
struct FaceSet {
    std::array<std::vector<FaceElem>, 4> faces;
    std::array<int, 4> topZ{-2970, -2970, -2970, -2970};
    // Elements (and faces whose own wall) left out because their face
    // coordinates leave 16 bits.
    int outOfRange = 0;
};

// The drawing's top line: a face whose elements reach above it is moved down.
inline constexpr int kTopLine = -2970;

// Shift of the vertical fit for the highest point topZ: 0 at or below the top
// line, else (-2970 - topZ) + 480 (-3000 gives 510).
int VerticalFitShift(int topZ);

// Moves every element of kind above 0 of all four faces down by the shift
// that the highest point of all four faces asks for. Returns the shift.
int ApplyVerticalFit(FaceSet& set);

// Stores the four faces into FaceDrawingTable (faces 1..4 x values 1..5 x
// elements 1..1500) and FaceNext, dropping what does not fit.
void StoreFaces(const FaceSet& set);

}  // namespace design::interior_elevation
