#pragma once
// Drafting rules the structural drawings share, each with the tolerances of
// its caller: the value of a dimension figure and its two stored fields, a
// text split into one element per character, the point and window hit tests
// of a segment, and the collinear test of two footings or sills.
#include <QtCore/QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace structure {

// The figure (whole millimetres) of a dimension line `lengthTenths` long:
// the largest whole number not above length / 48 * (module / 2) / 10.
long long DimensionValueMm(int lengthTenths, int moduleSize);
// Fields 3 and 4 of a figure element: direction * 10 + value mod 10, and
// value div 10 (direction 1 along y, 2 along x).
std::pair<int, int> DimensionFigureFields(int direction, long long value);
// A figure's value and direction read back from fields 3 and 4.
long long DimensionFigureValue(int field3, int field4);

// One entry per character of a text that is not a blank (half- or
// full-width): its x and its code page 932 code. Each stored character moves
// x on by round(300 / w) tenths, w = 1 for a code above 255 and 2 otherwise
// (double-byte codes are negative, so every character steps 150). With
// `wideDoubleByte` a character whose code lies outside 0-255 steps 300.
struct TextCharacter {
    int x;
    int code;
};
std::vector<TextCharacter> TextCharacters(const QString& text, int x, bool wideDoubleByte = false);

// A point hit test on a stored segment (x1 <= x2; y1 <= y2 when vertical):
// within `endTolerance` of its x range, then for an oblique segment within
// `lineTolerance` of the line measured along the steeper axis, for an
// axis-parallel or point element within `endTolerance` of its y range.
bool SegmentPointHit(int x1, int y1, int x2, int y2, int px, int py, int endTolerance, int lineTolerance);
// Whether the whole segment lies inside the window (corners ordered).
bool SegmentInsideWindow(int x1, int y1, int x2, int y2, int bx1, int by1, int bx2, int by2);

// Collinear test of a kept segment (working end points in single precision)
// and another one: every difference of two products is formed wider and
// rounded to single precision. True when the determinant and both offsets
// are within `tolerance`.
bool CollinearPair(float X1, float Y1, float X2, float Y2, int x1, int y1, int x2, int y2, float tolerance);

}  // namespace structure
