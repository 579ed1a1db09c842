#pragma once
// Fitting a registered fitting shape ("ZUDUROV.tlk") into an opening of an
// elevation: the shape's frame (its first used entry) is centred on the
// opening, stretched to the opening's width and height independently, and the
// horizontal offsets are split along an oblique wall into face and depth.
// The elevation and the interior elevations call it.
#include "shared/symbol_lib/symbol_lib.h"

#include <vector>

namespace shared::tategu {

// Where the shape goes, in face units (h across, d depth, z down).
struct ShapeFrame {
    double h1 = 0, d1 = 0, h2 = 0, d2 = 0;  // the opening's ends on the face
    double width = 0;                        // the width the frame is fitted to
    double topZ = 0, botZ = 0;               // the opening's z range
    double spanH = 1, spanD = 0, len = 1;    // the element's slant
};

struct ShapeLine {
    float h1 = 0, d1 = 0, z1 = 0, h2 = 0, d2 = 0, z2 = 0;
};

// The used entries (w1..w4) of fitting n: records 5(n-1)+12 .. +16, entries
// whose w4 > 0. A library under 5 whole records, or a record past its end,
// reads as empty; a missing library is never created.
std::vector<symlib::Element> ShapeEntries(const symlib::SymbolLibrary& lib, int n);

// Whether the library holds fitting shapes at all (5 whole records or more).
// Where it does, a fitting it gives no line for (a name registered without a
// drawing, a number past the last drawn one, no number) is drawn by its kind,
// as a fitting that asks for no library shape, so that its opening never
// stands blank; a library without shapes draws nothing.
bool HoldsShapes(const symlib::SymbolLibrary& lib);

// The shape's lines fitted into the frame, in entry order (the frame itself is
// not drawn; an entry ending above the frame's top is skipped). Each line runs
// from its smaller h; on equal h from its smaller z. A frame of zero width or
// height gives no lines.
std::vector<ShapeLine> FitShape(const std::vector<symlib::Element>& entries, const ShapeFrame& f);

}  // namespace shared::tategu
