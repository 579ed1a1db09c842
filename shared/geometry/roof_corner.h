#pragma once
// Where two roofs of one floor meet at a corner of the storey above, the
// one's level high edge running on over the other's verge (two lean-tos
// entered against the storey's two walls, the south one's high edge running
// on past the storey's corner over the west one): between that edge and the
// verge rising under it a triangle would stand open. The roof as built turns
// the corner on a hip there: over the part of the higher piece where the
// other's plane runs lower (the triangle between the seam and the line where
// the planes meet) the other's slope is the roof, and the planes' meeting
// line is a hip from the storey's corner down to the eaves' corner. The 3D
// model, the roof data (and so the take-off) ask it of their own pieces:
// one rule, in the caller's plan units and heights (higher is larger).
#include "shared/geometry/plan_boolean.h"

#include <array>
#include <vector>

namespace shared::geometry {

// A roof piece's plane: its height over a plan point.
struct RoofPlane {
    double a = 0, b = 0, c = 0;  // height = a x + b y + c
    double operator()(double x, double y) const { return a * x + b * y + c; }
    // The plane through three points (x, y, height); a flat one when they
    // stand on one plan line.
    static RoofPlane Through(const std::array<double, 3>& p, const std::array<double, 3>& q,
                             const std::array<double, 3>& r);
};

// A piece of the roof as traced: its outline in plan and its plane.
struct RoofPieceOutline {
    PlanPolygon plan;
    RoofPlane plane;
};

// How near things count as one, in the caller's units.
struct CornerTolerances {
    double onSeam = 0.5;   // plan: an edge of the neighbour along the piece's edge
    double shortest = 2;   // plan: a shared stretch shorter than this is no seam
    double closed = 5;     // height: the step closed at the seam's one end, the edge level
    double step = 50;      // height: the step open at its other end
};

// The pieces (indices into `pieces`, `self` passed over; -1 for none) on
// whose planes the piece of outline `plan` and plane `own` turns a corner:
// they share a stretch of an edge of the piece along which the piece's
// edge runs level and stands over the other's, closed at one end and by
// more than `step` at the other; the other's plane runs under the piece's
// somewhere inside it, and only the seam's open end of the piece's corners
// stands over it (the planes meet across the piece, cutting off the
// triangle at that end). A piece the other's plane runs under all over (a
// wing's gable against the main roof's eave) keeps its own roof, and so
// does one whose edge rises along the seam (a hip-and-gable's verge over
// its hip face: the gable wall closes that triangle).
std::vector<int> CornerNeighbours(const PlanPolygon& plan, const RoofPlane& own,
                                  const std::vector<RoofPieceOutline>& pieces, int self,
                                  const CornerTolerances& tol = {});

// A convex part of a piece cut along the line where `own` and `lower` meet:
// the side where `lower` runs under `own` (the part the corner's hip hands
// over to the lower plane), the rest, and the meeting line's stretch across
// the part (empty when the line misses it). Corners on the line come once.
struct CornerSplit {
    PlanPolygon turned, rest;
    std::vector<std::array<double, 2>> hip;  // 0 or 2 plan points
};
CornerSplit SplitAtCorner(const PlanPolygon& part, const RoofPlane& own, const RoofPlane& lower);

// One turned corner of a floor's roof: the piece that hands the triangle
// over, the neighbour whose plane roofs it, the triangle (the piece's
// outline on the lower side of the planes' meeting line), and the hip,
// its ends in plan and on the planes' height.
struct CornerTurn {
    int piece = -1, lower = -1;
    PlanPolygon turned;
    std::array<std::array<double, 3>, 2> hip{};
};
// Every turned corner among the pieces of one floor.
std::vector<CornerTurn> CornerTurns(const std::vector<RoofPieceOutline>& pieces, const CornerTolerances& tol = {});

}  // namespace shared::geometry
