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
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace base {
class Trap;
}

namespace shared::hidden_line {

struct Line {
    int16_t h1 = 0, d1 = 0, z1 = 0, h2 = 0, d2 = 0, z2 = 0;
    int16_t kind = 0;  // 0 = deleted
};

inline constexpr double kNoPlane = -30000;  // plane constant of a slot not yet computed

struct Polygon {
    // Vertex slots 1..kVertexSlots (slot 0 unused); the slot after the last
    // used vertex receives the closing copy of vertex 1.
    static constexpr int kVertexSlots = 10;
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
    // Ordered crossings, pieces and ray heights held in single precision.
    bool singlePrecision = false;
    // Called once per line before its polygons are tested (may change the
    // kind); after a line that stayed visible (marks, preview). Lines and
    // marks appended by the hooks are tested when the pass reaches them.
    std::function<void(Scene&, int lineNo)> beforeLine;
    std::function<void(Scene&, int lineNo)> afterLine;
};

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

// The pass over every line (including appended ones) against every polygon.
// Each line-polygon test is one step of the trap when one is given; returns
// false when the trap was left.
bool HiddenLinePass(Scene& scene, base::Trap* trap = nullptr);

// Height of the polygons above plan points seen from above (h, d).
struct LookupPolicy {
    int firstPoly = 1;
    int lastPoly = 0;
    double referenceZ = 0;   // the kept z is the one nearest this level
    double verticalZ1 = 0;   // z for the first point under a vertical polygon (c = 0)
    double verticalZ2 = 0;   // for the second point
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
