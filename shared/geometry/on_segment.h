#pragma once
// Plan points against plan segments of any direction: whether a point lies on
// a segment strictly between its ends, and whether two segments run the same
// way. Wall ends, opening jambs and the elements a wall is drawn through are
// judged with these in every generator, so that an oblique wall is judged as
// a square one is. Computed from the coordinates' differences without roots,
// so a segment along a plan axis gives exactly what comparing its one moving
// coordinate gives.

namespace shared::geometry {

// Whether (px, py) lies within `tol` (exclusive) of the line of the segment
// (x1, y1)-(x2, y2) and strictly between its ends along it. A segment of no
// length holds no point.
inline bool StrictlyOnSegment(double px, double py, double x1, double y1, double x2, double y2, double tol) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0) return false;
    const double along = (px - x1) * dx + (py - y1) * dy;
    if (!(along > 0 && along < len2)) return false;
    const double across = (px - x1) * dy - (py - y1) * dx;
    return across * across < tol * tol * len2;
}

// The sine of the angle two directions may differ by and still run the same
// way: about three degrees.
inline constexpr double kSameWaySine = 0.05;

// Whether the segments (ax1, ay1)-(ax2, ay2) and (bx1, by1)-(bx2, by2) run the
// same way, in either sense, within `sine` (the sine of the angle between
// them). Two segments along the same plan axis always do, two along
// different axes never; a segment of no length runs no way.
inline bool SameWay(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2,
                    double sine = kSameWaySine) {
    const double ux = ax2 - ax1, uy = ay2 - ay1, vx = bx2 - bx1, vy = by2 - by1;
    const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
    if (u2 <= 0 || v2 <= 0) return false;
    const double cross = ux * vy - uy * vx;
    return cross * cross <= sine * sine * u2 * v2;
}

// Whether (px, py) lies on the segment (x1, y1)-(x2, y2), strictly between
// its ends and within `tol` of its line, and that segment runs the same way
// as the segment (ex1, ey1)-(ex2, ey2) the point ends: an element of that
// direction runs on through the point there, as a wall drawn through its
// openings runs on past their jambs.
inline bool RunsOnThrough(double px, double py, double ex1, double ey1, double ex2, double ey2, double x1, double y1,
                          double x2, double y2, double tol) {
    return SameWay(ex1, ey1, ex2, ey2, x1, y1, x2, y2) && StrictlyOnSegment(px, py, x1, y1, x2, y2, tol);
}

}  // namespace shared::geometry
