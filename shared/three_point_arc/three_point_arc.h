#pragma once
// Arcs through three picked points: start A, end B and a point M on the arc,
// all in tenths of a canvas unit (y down). The result is the arc's record:
// centre, radius, start angle in milliradians and the end angle coded as
// 1005 + milliradians cut down to a multiple of 10 (so the code ends in 5).
// Angles run counter-clockwise as seen on the screen; pi is 3.14159.
#include <optional>

namespace shared {

struct ArcRecord {
    int cx = 0, cy = 0, radius = 0;
    int start = 0;    // milliradians
    int endCode = 0;  // 1005 + end milliradians
    bool operator==(const ArcRecord&) const = default;
};

// The arc of the equipment plans. Nothing when the points give no usable
// circle: A and B or A and M closer than 1, the chord and AM more than 90
// degrees apart, M on the chord line or not between A and B along it, or
// a radius above 30000.
std::optional<ArcRecord> EquipmentArc(double x1, double y1, double x2, double y2, double xm, double ym);

// The ends of a stored arc (its chord): centre, radius, start in
// milliradians, end code; the left end first (the two Y exchanged for a
// near-vertical chord so that the upper end comes first).
struct Chord {
    int xa = 0, ya = 0, xb = 0, yb = 0;
};
Chord ArcChord(int cx, int cy, int radius, int start, int endCode);

}  // namespace shared
