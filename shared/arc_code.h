#pragma once
// Arc codes of annotation elements: a circle or arc is stored with its centre
// in fields 1-2, its radius in field 3, the start angle in milliradians in
// field 4 and 1005 + the end angle in milliradians as its kind (field 5); a
// full circle has the kind 7284. This file gives the end points of such an
// arc as the deletion and cut-out commands of the editors use them.

namespace shared {

// Two end points, ordered by x and by y when the x are equal.
struct ArcEndPoints {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const ArcEndPoints&) const = default;
};

// Whether a kind of 1000 or more is an arc (last digit 5) rather than a full circle.
bool IsArcKind(int kind);

// The end points of the arc of centre (cx, cy) and radius r from angle a1 to
// a2 (radians, counter-clockwise on a y-down plan): each offset is rounded
// half to even, so the points are (cx + r cos a, cy - r sin a) but for the
// rounding. pi is taken as 3.14159.
ArcEndPoints ArcEnds(double cx, double cy, double r, double a1, double a2);

// The same from the stored fields: radius field 3, start field 4 / 1000,
// end (kind - 1005) / 1000.
ArcEndPoints ArcEndsOfElement(int f1, int f2, int f3, int f4, int kind);

}  // namespace shared
