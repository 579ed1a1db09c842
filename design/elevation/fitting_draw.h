#pragma once
// The fittings of an elevation face: the fixed patterns of sliding windows,
// doors, single sliding doors, fixed windows, shutters and folding doors with
// their decorations (shutter cases, storm-shutter boxes, grilles, transoms),
// the registered shapes of the fitting library, and the entrance door widened
// over its side pieces. All lines are of kind 10; openings hide nothing.
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

namespace design::elevation {

struct FittingInput {
    int face = 1, floor = 1, kind = 2;
    int16_t f6 = 0, f7 = 0, f8 = 0;  // fields 6-8 used (the bay pass may lend 7 and 8)
    int elemRef = 0;                 // the element's index on its floor
    bool bayPass = false;
    int16_t h1 = 0, d1 = 0, h2 = 0, d2 = 0;  // ends on the face, h1 <= h2
    double levelZ = 0;                       // the floor level's z
    int module = 1820;
    // The floor's elements (fields 1..9, index 1..n): side pieces of an
    // entrance door and field 7 of the element itself.
    const std::vector<std::array<int16_t, 10>>* elements = nullptr;
    QString libFolder;  // folder of "ZUDUROV.tlk"; the program folder when empty
};

struct FitLine {
    double h1 = 0, z1 = 0, h2 = 0, z2 = 0, d1 = 0, d2 = 0;
    bool shape = false;  // a registered-shape line: depths final, not normalised
};

struct FittingOutput {
    std::vector<FitLine> lines;                   // in drawing order
    std::vector<std::array<int16_t, 4>> spans;    // ground spans (h1, d1, h2, d2)
    int16_t h1 = 0, d1 = 0, h2 = 0, d2 = 0;       // the element's ends afterwards
};

// The vertical range of an opening: top and bottom z.
struct OpeningZ {
    double top = 0, bot = 0;
};
OpeningZ OpeningHeights(int16_t f7, int16_t f8, double levelZ, int module);

// One opening of kind 2, 4, 5, 6, 7 or 11 drawn onto the face.
FittingOutput FittingDraw(const FittingInput& in);

// DoorSpanExtend: the plan span (x1, y1, x2, y2) widened over the side pieces
// (field 6 mod 100 = 44) touching its ends, one pass in index order.
std::array<int, 4> DoorSpanExtend(std::array<int, 4> span, const std::vector<std::array<int16_t, 10>>& elements,
                                  int elemRef);

}  // namespace design::elevation
