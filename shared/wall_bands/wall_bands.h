#pragma once
// Walls drawn as bands ("白抜"): every wall of a floor becomes its two long
// sides at half the wall thickness from its axis, mitred where walls meet at
// a shared end point and capped at its free ends; the lines are cut back where
// they run into a reinforced-concrete column, and the columns' own outlines
// open where walls enter them. Everything works in PlanCoord (16-bit tenths
// of a canvas unit); the caller receives plain segments and arcs and writes
// them in its own commands (plot file, DXF work file, structural sheet).
#include "shared/geometry/box_grid.h"
#include "shared/wall_bands/line_cross.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace shared::wall_bands {

// What differs between the callers.
struct Policy {
    // The DXF conversion and the structural sheets keep their working points
    // and angles in single precision; the paper plot in double.
    bool single = false;
    double pi = 3.14159;
    // The tolerance of the column clipping and cutting (one canvas unit).
    int16_t clipTolerance = 10;
    // The point a free end's cap goes through, the end point moved on by the
    // half wall: the paper plot rounds the move to whole tenths first; the
    // DXF conversion keeps it as computed.
    bool roundCapOffset = true;
    // The side of a lone junction corner K against the first cross point Q1:
    // 0 by the sign of the cross product with the wall's axis (the paper
    // plot); above 0 the DXF conversion's slope test, K on Q1's side when the
    // slope from Q1 to K differs from the wall's by less than this (K equal
    // to Q1 on its side, K straight across from Q1 not).
    double sideSlope = 0;
    // The cut points kept at one junction: the plots 2, the structural
    // sheets up to 8 (more than two then take the lone-corner fallback).
    int maxJoints = 2;
    // Pairing the start and end corners of an oblique wall: 0 the end corner
    // whose slope from the start corner is nearer the wall's; above 0 the
    // first whose slope differs from the wall's by less than this in
    // absolute value (the structural sheets, 0.015), a side with no such
    // corner left undrawn, a corner straight above or below never paired.
    double pairTolerance = 0;
    // ---- The footing policy of the foundation drawing ----
    // Junction angles kept in single precision (the points stay double).
    bool singleAngles = false;
    // The slack of the sector test's equalities against sums with pi; 0
    // compares exactly, single angles against double sums as they stand.
    double sectorSlack = 1e-6;
    // A cut point dropped when it rounds to one already kept (else when its
    // unrounded value repeats one).
    bool dedupRounded = false;
    // Walls taken at one junction, the current one included (0: all).
    int maxConnections = 0;
    // The lone-corner side test by exact slope: K on Q1's side when the
    // slope from Q1 to K equals the wall's (K straight above or below Q1:
    // no match). Overrides sideSlope.
    bool sideSlopeExact = false;
    // The wall's slope dy / dx kept in single precision for the side test
    // and the pairing.
    bool singleSlope = false;
    // Pairing by the nearer slope: an end corner straight above or below the
    // start corner has no slope and is no match (both such: no side line).
    bool pairSkipVertical = false;
    // A free end's cap handed on between the unrounded offset points.
    bool capUnrounded = false;
    // The reinforced-concrete column cuts of the structural sheets: a
    // crossing lies on a segment when it lies within the tolerance of either
    // of its ends or between them (bounds included), each long side of a
    // wall's band cuts a column edge on its own, and a gap that reaches the
    // end of an arc takes the arc away. Otherwise a crossing lies on a
    // column edge or band side only strictly between its ends, a long side
    // that meets an edge's line off the edge ends the cut of that edge, and
    // an arc whose end a gap just reaches stays.
    bool rcEndsWithin = false;
    // Rounds a working value as the caller keeps it.
    double keep(double v) const { return single ? static_cast<double>(static_cast<float>(v)) : v; }
};

struct Seg {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Seg&) const = default;
};

struct Wall {
    int16_t sx = 0, sy = 0, ex = 0, ey = 0;
    int16_t element = 0;  // the element number (0: not a wall)
};

// A reinforced-concrete column: kind 16 the rectangle (x1, y1)-(x2, y2);
// kind 17 the centre (x1, y1) and the radius in x2.
struct Column {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t kind = 16;
};

// The walls and columns of one floor, every one of them (no list limit).
struct BandFloor {
    std::vector<Wall> walls;
    std::vector<Column> columns;
};

// The column's rectangle or circle from its element: centre (x, y), half
// sizes hx, hy in canvas units.
Column ColumnOf(int16_t kind, int16_t x, int16_t y, double hx, double hy);

// The outlines of every wall of the floor. halfWall is HalfWallUnits (half
// the wall thickness in canvas units). Each finished line goes to `sink`,
// already clipped at the columns; zero-length walls are skipped. The walls
// meeting at a wall's end are looked up by that point, and the columns
// holding a line's end by place; everyPair looks at every wall and every
// column, as a check of the former.
using SegSink = std::function<void(const Seg&)>;
void OutlineWalls(const BandFloor& floor, double halfWall, const Policy& policy, const SegSink& sink,
                  bool everyPair = false);
// The same with the lines as points (whole values, but a cap of
// capUnrounded as computed).
struct PtD {
    double x = 0, y = 0;
};
using LineSink = std::function<void(const PtD&, const PtD&)>;
void OutlineWallLines(const BandFloor& floor, double halfWall, const Policy& policy, const LineSink& sink,
                      bool everyPair = false);

// The columns filed by place for ClipAtColumns: each by the box that holds
// every point inside it (a rectangle's own, a circle's square widened by 1),
// and the box of the round columns' centres.
struct ColumnIndex {
    static ColumnIndex Of(const std::vector<Column>& columns);
    shared::geometry::BoxGrid grid;
    bool anyRound = false;
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
};

// Cuts a segment back at every column (in list order); false when it is
// deleted (it lay wholly inside a column). Only an end inside a column moves,
// so with `near` (the index of `columns`) only the columns holding an end
// are tried, in list order, as trying every column would.
bool ClipAtColumns(Seg& seg, const std::vector<Column>& columns, const Policy& policy,
                   const ColumnIndex* near = nullptr);

// ---- The pieces of the outline pass, for tests and the other callers ----

// Rule F: the two points at distance h across the axis through (px, py);
// the first has the smaller x (smaller y for a level axis).
std::pair<PtD, PtD> PerpPoints(double px, double py, double x1, double y1, double x2, double y2, double h);
// The direction of (gx, gy) in [0, 2pi), pi of the policy.
double DirAngle(double gx, double gy, double pi);
// Rule S: whether theta lies in the sector between the sorted neighbours
// with angles a (A) and b (B); `wrap` when A is the last sorted entry.
bool SectorTest(double a, double b, double theta, bool wrap, double pi, double slack = 1e-6);

// ---- Reinforced-concrete columns ----

// The walls of a floor filed by their boxes for the column cuts, so that a
// column asks only the walls near it; and the walls in order of how near
// their boxes come to the edges of the 16-bit range.
struct WallIndex {
    static WallIndex Of(const std::vector<Wall>& walls);
    shared::geometry::BoxGrid grid;
    std::vector<std::pair<int, int>> byEdge;  // (distance to the edge, wall)
    // The walls (indices, ascending) that may reach a column's box
    // [x0, x1] x [y0, y1] with half wall h: those whose boxes, widened as
    // the cuts widen them, meet it, and those so widened that leave the
    // range.
    void Near(int x0, int y0, int x1, int y1, int16_t h, std::vector<int>& out) const;
};

// The walls RcRectPieces and RcCircleArcs looked at, one for each wall and
// column (read by the tests of how the work grows).
inline long long ColumnWallsTried = 0;

// The outline pieces of a rectangular column (xmin, ymin)-(xmax, ymax) left
// after cutting out every wall that ends in it; h the half wall thickness.
// Walls far from the column are passed over before their outline is worked
// out (with `near`, the index of `walls`, without being looked at);
// everyPair works out every wall's outline, as a check of the former.
std::vector<Seg> RcRectPieces(const Column& rect, const std::vector<Wall>& walls, int16_t h, const Policy& policy,
                              bool everyPair = false, const WallIndex* near = nullptr);
// The arcs (start, end radians, plan axes) of a round column left after the
// cuts; deleted arcs are (0, 0). Far walls passed over as RcRectPieces.
std::vector<std::pair<double, double>> RcCircleArcs(int16_t cx, int16_t cy, int16_t r, const std::vector<Wall>& walls,
                                                    int16_t h, const Policy& policy, bool everyPair = false,
                                                    const WallIndex* near = nullptr);

// The steps of the column cutting.
double VecAngle(double dx, double dy, double pi);
// Two points at distance d from A across AB, the smaller coordinate first.
std::pair<PtD, PtD> OffsetPts(PtD a, PtD b, double d, int16_t tol);
// The outline of a wall lengthened by h at both ends: edge 1 the first cap,
// 2 a long side, 3 the second cap, 4 the other long side.
std::array<Seg, 4> WallRect(const Wall& w, int16_t h, const Policy& policy);
// Removes [u, v] from the arc list (endsWithin: as Policy::rcEndsWithin says).
void ArcCut(std::vector<std::pair<double, double>>& arcs, double u, double v, bool endsWithin = false);

}  // namespace shared::wall_bands
