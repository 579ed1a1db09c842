#pragma once
// The colour numbers of the 3-D DXF export: the export palette and the
// search that numbers a face colour.
#include <cstdint>

namespace cg3d {

// Columns 0-5 by the order of the components (0 red >= green >= blue,
// 1 red >= blue >= green, 2 green >= red >= blue, 3 green >= blue >= red,
// 4 blue >= red >= green, 5 blue >= green >= red), rows 0-56; unfilled rows
// hold 0. Reads outside the ranges raise error 9.
struct DxfExportPaletteT {
    int16_t number[6][57];
    int16_t component[6][4][57];  // component 1 red, 2 green, 3 blue
    int16_t lastRow[6];

    int16_t Number(int column, int row) const;
    int16_t Component(int column, int comp, int row) const;
    int16_t LastRow(int column) const;
};

DxfExportPaletteT BuildDxfExportPalette();

// The DXF colour number (1-255) of a face colour (alpha, red, green, blue from
// the top byte down; alpha plays no part), or 0 when the face gets no colour.
int16_t DxfColorNumber(uint32_t color, const DxfExportPaletteT& palette);

}  // namespace cg3d
