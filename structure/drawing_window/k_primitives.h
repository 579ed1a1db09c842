#pragma once
// The structural program's own canvas primitives: circles, arcs and discs
// with the radius in canvas units, the arc or circle of an element record,
// stroke-digit numbers, and the background's rounded line, box and round
// column symbols. Coordinates are tenths of a canvas unit unless a primitive
// says otherwise; colours are indexes of the 16-colour palette. The line and
// box primitives are shared/sk_primitives.h's SkLine .. SkBoxF.
#include <cstdint>

namespace platform {
class Canvas;
}

namespace structure {

// Circle outline about (x/10, y/10) with radius r in canvas units.
void CirDspK(platform::Canvas& cv, double x, double y, double r, int c);
// The same circle filled solid in its colour; leaves the fill transparent and black.
void CirFillK(platform::Canvas& cv, double x, double y, double r, int c);
// Arc about (x/10, y/10), radius r in units, angles in radians.
void ArcDspK(platform::Canvas& cv, double x, double y, double r, float a1, float a2, int c);
// The arc or circle of an element record: centre in tenths (rounded to whole
// units), radius in tenths, start in milliradians, end = kind - 1005
// milliradians; start 0 with an end beyond 6.27 is a full circle.
void ArcElmK(platform::Canvas& cv, int x, int y, int r, int start, int kind, int c);
// A solid line between the points rounded to whole units.
void LineX10K(platform::Canvas& cv, int x1, int y1, int x2, int y2, int c);
// A rectangle outline, corners kept in tenths.
void BoxElmK(platform::Canvas& cv, int x1, int y1, int x2, int y2, int c);
// Round column: circles of radius 48 * diameter / module and 0.9 of it about
// (x, y) in whole units.
void CirDblK(platform::Canvas& cv, double x, double y, int diameterMm, int moduleMm, int c);
// Round RC column: one disc of radius 48 * diameter / module.
void CirSymK(platform::Canvas& cv, double x, double y, int diameterMm, int moduleMm, int c);
// A number of up to six digits (value * 10 + code mod 10) in stroke digits
// centred on (x, y); orientation code \ 10 (1 vertical). x and y come back
// in whole units.
void NumDspK(platform::Canvas& cv, int16_t& x, int16_t& y, int code, int value);

}  // namespace structure
