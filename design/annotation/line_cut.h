#pragma once
// Annotation lines against a box: the end order every stored line keeps and
// the cut of a line back to the edge of a box (KigoCut), as the deletion by
// box of room input and the cut-out of annotation input use them.
//
// Coordinates are plan coordinates (tenths of a canvas unit).
#include <array>
#include <cstdint>

namespace design {

// The end order of a stored line: towards larger x, and towards larger y when
// both ends share x.
void OrderLineEnds(float& x1, float& y1, float& x2, float& y2);

// A box with ordered corners; every test against it includes its bounds.
struct CutBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Orders two corners into a box.
CutBox MakeCutBox(int xa, int ya, int xb, int yb);

// How crossings with the box edges are taken.
struct CutPolicy {
    // Room deletion rounds each crossing (half to even) when it is found; the
    // annotation cut-out keeps crossings unrounded until they are written.
    bool roundCrossings = true;
    // The cut-out takes a crossing on an edge of constant x from its first
    // end (included) to its second end (excluded); room deletion takes both.
    bool halfOpenConstantX = false;
};

// What becomes of a line (x1, y1)-(x2, y2) cut against a box.
struct CutOutcome {
    bool changed = false;               // false: the line stays as it is
    std::array<int16_t, 4> line{};      // the new ends when changed
    bool split = false;                 // a second piece is to be appended
    std::array<int16_t, 4> remainder{}; // from the second crossing to the former second end
};

// Cuts the line against the box: one crossing removes the part inside, two
// crossings keep the part before the first and make the part after the
// second a new piece (unless the line started on the edge, or spans less
// than 15 in both directions).
CutOutcome KigoCut(const std::array<int16_t, 4>& line, const CutBox& box, const CutPolicy& policy = {});

}  // namespace design
