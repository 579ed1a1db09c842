#pragma once
// The hidden-line kernel as the interior elevation uses it: its policy and
// the one writer of a face's occluding quadrilaterals (PolyAdd).
#include "shared/hidden_line/hidden_line.h"

#include <cstdint>

namespace design::interior_elevation {

// Tolerance 13, four vertices, 1500 segment rows (pieces appended up to row
// 1499), 400 polygons, box tolerance 0, the start's flag for the first group
// of crossings, crossings, pieces and heights in single precision.
const shared::hidden_line::Policy& InteriorPolicy();

struct PolyCorner {
    int16_t x = 0, depth = 0, z = 0;
};

// Adds the quadrilateral c1..c4 (first end top, second end top, second end
// bottom, first end bottom). Dropped silently when the table is full or the
// x of corners 1 and 2 differ by less than 20. Returns the row or 0.
int PolyAdd(shared::hidden_line::Scene& scene, PolyCorner c1, PolyCorner c2, PolyCorner c3, PolyCorner c4);

}  // namespace design::interior_elevation
