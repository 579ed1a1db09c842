#pragma once
// Plan-view tests of the roof data generation: lines that meet, segments
// that cross, a point inside a roof face's outline, a point inside a
// triangular room, and the overlap of two segments on one line. Everything
// works on plan coordinates (960 to a module) in double precision, with the
// tolerances the callers' stages use.
#include "structure/common/struct_pi.h"
#include <vector>

namespace structure::geom {

struct PointD {
    double x = 0;
    double y = 0;
};

// ---- LineMeetTest -----------------------------------------------------------------
// The directed segment S against T through their carrying lines. Mode 3 gives
// the coefficients only; any other mode the full test: result 2 when the
// lines cross at S's start (within 15), 1 when they cross at S's end or on
// its forward extension and within T's extent, 0 otherwise (parallel, outside
// T, inside S or behind its start).
struct LineMeet {
    double tolerance = 15;
    double det = 0, numX = 0, numY = 0;
    double x = 0, y = 0;  // the crossing, set past the parallel check
    int result = 0;
};
LineMeet LineMeetTest(PointD s1, PointD s2, PointD t1, PointD t2, int mode);

// ---- SegmentCross -----------------------------------------------------------------
// A→B against C→D, mode 1 or 2. Codes: 0 no usable crossing, 1 on both
// segments, 2 the lines coincide, 3 (mode 1) on C→D but outside A→B's
// x-range, 4 (mode 1) the same by the y-range, 5 (mode 1) on C→D within 15 of B.
struct Crossing {
    int code = 0;
    double x = 0, y = 0;
};
Crossing SegmentCross(PointD a, PointD b, PointD c, PointD d, int mode);

// ---- PointInFace ------------------------------------------------------------------
// Whether p lies on or inside the outline of vertices 1..n (`outline[0]` is
// vertex 1; no closing copy): within 15 of a vertex, or an odd count of
// distinct crossings of the ray from p away from vertex 1 with the edges 2..n-1.
// The crossings are told apart with the duplicate tolerance (0 or 10). More
// than 50 crossings raise the subscript error.
bool PointInFace(PointD p, const std::vector<PointD>& outline, int duplicateTolerance);

// ---- rooms ------------------------------------------------------------------------
// The triangle test of a point against a triangular room with corners a, b
// and c: the ray from c through p meets the edge a-b and p does not lie
// beyond it (bounds inclusive, widened by the rounding of the crossing point:
// shared::geometry::InRoomTriangle); p at c is outside. `single` works in
// single precision throughout (the take-off's room sides), else in double.
bool PointInTriangle(PointD p, PointD a, PointD b, PointD c, bool single = false);

// ---- overlaps of segments on one line ---------------------------------------------
// Two runs of exterior wall (A the current one, B a run of the neighbouring
// floor), exactly on one line: 0 no overlap, 1 A lies wholly on B, 2 B covers
// one end part of A (r1 the rest), 3 B lies inside A (r1 and r2 the rests).
// A's ends come back ordered along the comparison axis and, for 2 and 3,
// shortened to the covered piece.
struct RunOverlapResult {
    int result = 0;
    PointD a1, a2;
    PointD r1a, r1b, r2a, r2b;
};
RunOverlapResult RunOverlap(PointD a1, PointD a2, PointD b1, PointD b2);

// A roof outline edge P (the candidate) against an earlier one Q: verdict
// 0 covered (drop P), 1 P stays (perhaps trimmed), 2 Q lies inside P (P
// keeps the part before Q, the rest from Q's far end runs `rest1`-`rest2`),
// 3 unrelated. Only plan points change; the caller recomputes heights.
struct EdgeOverlapResult {
    int verdict = 3;
    PointD p1, p2;
    PointD rest1, rest2;
};
EdgeOverlapResult SegmentOverlap(PointD p1, PointD p2, PointD q1, PointD q2);

// ---- angles -----------------------------------------------------------------------
inline constexpr double RoofPi = StructPi;
// The angle of the plan vector (dx, dy) in [0, 2π) with π = StructPi.
double FallAngle(int dx, int dy);

}  // namespace structure::geom
