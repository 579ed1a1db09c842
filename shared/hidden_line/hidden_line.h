#pragma once
// Hidden-line removal on a face: polygons with their planes and extents, the
// test of a line against one polygon (depth, plane split, outline clip into
// pieces), the pass over all lines, and the height of the polygons above a
// point seen from above.
//
// Coordinates are face coordinates: h across the face (to the viewer's
// right), d depth (larger is farther), z vertical (larger is lower), all
// 16-bit in the work tables. The callers (elevations, interior elevations,
// perspectives) differ only in what Policy carries.
//
// The perspectives work in screen coordinates: h across the screen, d the
// (pseudo-)depth, z down the screen. Their faces are cut by the screen method
// (Policy::screenSplit): an edge is cut at every crossing of its screen image
// with the face's outline and each sub-segment whose midpoint lies outside the
// outline stays visible.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace base {
class Trap;
}

namespace shared::hidden_line {

struct Line {
    int16_t h1 = 0, d1 = 0, z1 = 0, h2 = 0, d2 = 0, z2 = 0;
    int16_t kind = 0;  // 0 = deleted
};

// Face rows of the exterior perspective's and the bird's-eye's scenes: as
// many as their models keep.
inline constexpr int kPerspectiveFaces = 800;

inline constexpr double kNoPlane = -30000;  // plane constant of a slot not yet computed

struct Polygon {
    // Vertex slots 1..kVertexSlots (slot 0 unused); the slot after the last
    // used vertex receives the closing copy of vertex 1.
    static constexpr int kVertexSlots = 21;
    std::array<std::array<int16_t, 3>, kVertexSlots + 1> v{};  // (h, d, z)
    int16_t count = 0;    // vertex count, 0 = ignored
    int16_t number = 0;   // polygon number (its own index)
    int16_t nearest = 0;  // nearest depth
    double a = 0, b = 0, c = 0, d = 0;  // a*h + b*d + c*z = d
    int16_t minH = 0, maxH = 0, minD = 0, maxD = 0, minZ = 0, maxZ = 0;
};

struct Scene;

struct Policy {
    double tolerance = 13;     // near-equality of the depth test, the clip and the inside test
    double boxTolerance = 0;   // a vertex widens an extent only beyond it by more than this
    int maxVerts = 9;          // vertices of a polygon that count (9 here, 4 interior)
    int lineCapacity = 2500;   // slots of the line table
    int lastAppendLine = 2499; // pieces are appended while the next free line is at most this
    int polyCapacity = 400;
    int planeMarkerLast = 200; // PlanePass marks free plane slots up to here
    double minPiece = 5;       // shorter pieces (in both h and z) are not appended
    int orderSlots = 25;       // ordered crossings
    int crossSlots = 25;       // crossings of a line with one outline
    int maxPieces = 9;         // pieces made from crossings (one more slot for the front piece)
    // Which end's inside flag admits a group of coinciding crossings at the
    // start or the end of the order: the line's end (true) or its start.
    bool admitByEnd = true;
    // Each group by the end it lies at instead: the group nearest the start
    // by the start's flag, the group nearest the end by the end's.
    bool admitByNearerEnd = false;
    // Ordered crossings, pieces and ray heights held in single precision.
    bool singlePrecision = false;
    // Called once per line before its polygons are tested (may change the
    // kind); after a line that stayed visible (marks, preview). Lines and
    // marks appended by the hooks are tested when the pass reaches them.
    std::function<void(Scene&, int lineNo)> beforeLine;
    std::function<void(Scene&, int lineNo)> afterLine;

    // ---- The differences of the perspectives (the elevations keep these defaults) ----
    // How the plane a*h + b*d + c*z = d of a polygon is worked out from its
    // first three vertices.
    enum class PlaneArith {
        Exact,               // double throughout
        SingleEachTerm,      // d, a, b, c term by term, the single sum stored after each term
        SingleFactored,      // single precision, in factored form
        DoubleTermsSingleD,  // double terms; d through a single store after its fourth term
    };
    PlaneArith planeArith = PlaneArith::Exact;
    // A polygon is switched off only when its normal (a, b, c) is zero; by
    // default when |d| <= 1 (which also drops a plane through the origin).
    bool offOnlyWithoutNormal = false;
    // |b| at most this: the polygon is seen edge-on (the tolerance when negative).
    double edgeOnTolerance = -1;
    // A line within this in every coordinate is hidden by the first polygon
    // it meets (no such rule when negative).
    double degenerateLine = -1;
    // The depth gaps of the line's ends to the plane and the cut at the plane.
    enum class GapArith {
        Exact,               // (d - a h - c z) / b in double; cut in double
        QuotientsToSingle,   // d/b - (h a)/b - (z c)/b in double, the gap stored single; cut terms single
        Single,              // every operation in single precision, the cut too
        DoubleToSingle,      // (d - a h - c z) / b in double, the gap stored single; cut terms single
    };
    GapArith gapArith = GapArith::Exact;
    // The screen method of cutting (see above) in place of the alternation
    // of crossings and the walk along the line.
    bool screenSplit = false;
    // The ends of a line and the polygon's corners are held to whole screen
    // units, so a point on the plane lies off it by up to a unit across the
    // screen; on a polygon seen at a grazing angle (b small beside a and c)
    // that is many units of depth: (|a| + |c|) / |b| for a unit each way.
    // When set, an end within the tolerance plus that depth of the plane
    // counts as on it, so a line on its own face (a tile line, a roof edge)
    // is never judged behind that face.
    bool screenRounding = false;
    // Screen method: slack of the point-in-outline test (within it of a
    // vertex or of a crossing counts as inside; both crossing counts odd).
    double insideSlack = 3;
    // Let pending window messages through after a line that stayed visible
    // (after afterLine has drawn it) once a frame's time (15 ms) has passed
    // since the last time, and at the end, so the drawing grows visibly.
    bool yieldAfterLine = false;
};

// The scene as text for a dump: with faces, one line "F p n h d z ... a b c d"
// per polygon that takes part; then one line "<tag> h1 d1 z1 h2 d2 z2 kind" per
// live line.
std::string SceneText(const Scene& scene, bool faces, char tag);

// The policies of the three perspectives.
Policy ExteriorPolicy();  // 10 units, faces of up to 20 vertices, single plane terms
Policy BirdsEyePolicy();  // 10 units, four vertices, single precision throughout
Policy InteriorPolicy();  // 20 units, four vertices, double terms

// The work data of one face.
struct Scene {
    explicit Scene(const Policy& policy);
    const Policy& policy;
    std::vector<Line> lines;     // 1..lineCapacity
    int lineNext = 1;
    std::vector<Polygon> polys;  // 1..polyCapacity
    int polyNext = 1;

    // Appends when there is room (index at most lineCapacity); false when dropped.
    bool AppendLine(const Line& line);
    // Appends a polygon at polyNext when polyNext <= polyCapacity; vertices
    // past the slots are dropped. Returns the index or 0.
    int AppendPolygon(const std::vector<std::array<int16_t, 3>>& verts, int16_t nearest);
};

// Closes polygon p, computes its plane (exact in double) and extents. The
// vertex count is capped at policy.maxVerts. |D| <= 1 disables the polygon.
void PolyPlaneSet(Scene& scene, int p);

// Planes and extents of polygons from..polyNext-1; backFacing(p) is called for
// a disabled polygon with |D| < 1 and for a plane whose b*c <= 0 (seen from
// behind, edge-on or vertical). Marks slots polyNext..planeMarkerLast as not computed.
void PlanePass(Scene& scene, int from, const std::function<void(int p)>& backFacing);

// Inside test of a face point against polygon p's outline in the h-z plane
// (on the outline within the tolerance counts as inside).
bool PolyInside(const Scene& scene, int p, double h, double z);

// The scan-line test of a point against the outline of polygon p: the sides
// are met by the line through the point along the second coordinate
// (secondAxis 2 = z for the screen, 1 = d for the plan). Within slack of a
// vertex or of a crossing is inside; otherwise the point is inside when both
// counts of crossings beyond and short of it are odd (eitherOdd: when either is).
bool OutlineInside(const Scene& scene, int p, double h, double w, int secondAxis, double slack, bool eitherOdd);

enum class DepthResult { Clipped = 0, EdgeOn = 1, CannotHide = 2 };

struct Piece {
    double h1, d1, z1, h2, d2, z2;
};

struct TestOutcome {
    DepthResult result = DepthResult::CannotHide;
    int count = 0;  // visible pieces after a clip (0 = hidden); the last replaced the line
    std::array<Piece, 12> pieces{};  // 1..count
};

// Tests line lineNo against polygon p: extents and depth first, the part in
// front of the plane split off and joined again after the outline clip.
TestOutcome PolyDepthTest(Scene& scene, int lineNo, int p);

// The pass over every line (including appended ones) against the polygons in
// order. The polygons are filed by extent and nearest depth first, so a line
// is tried only on those whose extent its own can meet and whose nearest
// depth is not behind both its ends (and on any whose plane is still to be
// worked out, seen edge-on, or appended during the pass): the outcome is that
// of trying every polygon. The hooks may change and append lines and append
// polygons, but must leave the polygons already there alone.
// A line whose h and z are those of a line that a polygon of the same
// outline (vertex count, h and z of each vertex) clipped whole (not cut at
// its plane) and kept as it was, finding no crossing, or hid, leaving no
// piece, is not clipped again but kept or hidden: those findings read only
// those (copies of a house behind one another in a face, the same line of
// each copy).
// Each line-polygon test is one step of the trap when one is given (the
// tests that end at the extents or the depths, and the clips passed over,
// need none); returns false when the trap was left. everyPair tries every
// line on every polygon in order, each test a step and each clip worked
// out, as a check of the former.
bool HiddenLinePass(Scene& scene, base::Trap* trap = nullptr, bool everyPair = false);

// Height of the polygons above plan points seen from above (h, d).
struct LookupPolicy {
    int firstPoly = 1;
    int lastPoly = 0;
    double referenceZ = 0;   // the kept z is the one nearest this level
    double verticalZ1 = 0;   // z for the first point under a vertical polygon (c = 0)
    double verticalZ2 = 0;   // for the second point
    // The lowest surface over the point (the largest z, from the caller's
    // start value) instead of the one nearest referenceZ, by the scan-line
    // outline test with this slack and its either-side-odd rule; the height
    // worked out in single precision.
    bool lowestSurface = false;
    double outlineSlack = 10;
    // With lowestSurface and above 0: only the surfaces within this of
    // referenceZ compete for the lowest (the others still count as hits), so
    // that a roof far below the level asked about cannot stand for the roof
    // at that level.
    double lowestWithin = 0;
};

struct LookupResult {
    double z1 = 0, z2 = 0;
    int hits1 = 0, hits2 = 0;
};

// Point-in-polygon in the h-d plane (within 3 of the outline counts as inside).
bool PlanInside(const Scene& scene, int p, double h, double d);

// start1/start2 are the caller's start values; twoPoints false looks up the first only.
LookupResult HeightLookup(const Scene& scene, const LookupPolicy& lp, double h1, double d1, double h2, double d2,
                          double start1, double start2, bool twoPoints);

}  // namespace shared::hidden_line
