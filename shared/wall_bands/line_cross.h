#pragma once
// The wall-band kernel: the geometry that turns walls into bands and trims
// them against each other and against reinforced-concrete columns. Plots,
// the DXF/SXF conversions and the structural sheets draw from it; each caller
// keeps its own output commands.
//
// LineCross is the crossing of two lines given by integer end points, with an
// end-point tolerance for lines that run side by side.
#include <cstdint>

namespace shared::wall_bands {

struct CrossLine {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The result of LineCross. (cx, cy) keep their previous values when no point
// is found, so a caller can carry one result across calls.
struct Cross {
    double cx = 0, cy = 0;
    // 0 a point was found; 1 parallel, one numerator 0, no end points within
    // the tolerance; 2 parallel otherwise.
    int16_t state = 0;
};

// Crossing of lines a and b; parallel lines that share an end point (within
// t in x and in y) cross there. The differences of each line are 16-bit
// (error 6 beyond); the rest runs in wider arithmetic.
void LineCross(const CrossLine& a, const CrossLine& b, int16_t t, Cross& r);

}  // namespace shared::wall_bands
