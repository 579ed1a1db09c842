#pragma once
// The work data of the elevation generator and the plain functions of its
// phases: face turning, the roof faces and roof lines of the first stage, the
// exterior element filter, the emission of a face, and the wall phase of a
// face (walls, columns, wall ends, wall tops, ground spans).
//
// The generator copies the stored plan into these structures and never
// reshapes or writes the design tables while it works.
#include "shared/hidden_line/hidden_line.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace base {
class Trap;
}

namespace design::elevation {

namespace hl = shared::hidden_line;

inline constexpr int kPoolPolygons = 400;   // vertex slots of the polygon pool
inline constexpr int kPoolCounters = 200;   // polygons that have a count slot
inline constexpr int kPolyVertexSlots = 10;
inline constexpr int kLineTable = 1500;     // the 7-field line table
inline constexpr int kFaceElements = 1500;
inline constexpr int kFaceLines = 2500;
inline constexpr int kFacePolygons = 400;

// ---- Face turning ----

struct FacePoint {
    float h = 0, d = 0;
};
// A plan point turned to face 1..4 in single precision (any other face: unchanged).
FacePoint TurnPoint(int face, float x, float y);

struct FaceSeg {
    int16_t h1 = 0, d1 = 0, h2 = 0, d2 = 0;
};
// The same turn worked out wide: never past its range.
struct FaceSegWide {
    int h1 = 0, d1 = 0, h2 = 0, d2 = 0;
};
FaceSegWide PlanSegTurnWide(int face, int kind, int x1, int y1, int x2, int y2);
// The 16-bit turn of a plan element: columns become their first point, the
// ends come back with h1 <= h2. Error 6 when a value leaves 16 bits.
FaceSeg PlanSegTurn(int face, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
bool IsColumnKind(int kind);

// z of a height in millimetres: 6150 - mm / module * 960.
double HeightZ(double mm, int module);

// ---- First stage work data ----

using Pt3 = std::array<int16_t, 3>;

struct RoofWork {
    // Polygon pool: vertex slots 1..10 of polygons 1..400; counts of 1..200.
    std::vector<std::array<Pt3, kPolyVertexSlots + 1>> verts = std::vector<std::array<Pt3, kPolyVertexSlots + 1>>(kPoolPolygons + 1);
    std::vector<int16_t> number = std::vector<int16_t>(kPoolCounters + 1);
    std::vector<int16_t> count = std::vector<int16_t>(kPoolCounters + 1);
    // 7-field line table 1..1500: x1 y1 z1 x2 y2 z2 code.
    std::vector<std::array<int16_t, 7>> lines = std::vector<std::array<int16_t, 7>>(kLineTable + 1);
    int lineNext = 1;
    int polyNext = 1;        // one past the last polygon used
    int roofFaceMark = 0;    // highest polygon number whose lines carry it
    int markedLineStart = 1; // first line copied from the roof-face table
    int roofFaceNext = 1;
};

// The loaded roof plan as the first stage reads it.
struct RoofPlanCopy {
    std::vector<std::array<int16_t, 11>> lines;  // 1..n-1: fields 1..10
    std::vector<std::array<int16_t, 10>> faces;  // 1..n-1: fields 1..9
    int lineNext = 1, faceNext = 1, faceNumberNext = 1;
};

// Roof faces chained end to end into polygons (numbered as the faces) and
// the roof lines rebuilt as the 7-field table, each eave, verge, ridge and
// hip with its details (nosiFlag 0: ridge tiles; roofLevelMany 1: the
// smaller sizes without end pieces).
// The lines of a face are listed once, a line's copies looked up near its
// first point and a verge's neighbours among its face's lines; everyPair goes
// over the whole table for every step of every chain, every line and every
// verge end instead, as a check of the former.
void RoofFaceChain(RoofPlanCopy& roof, RoofWork& work, std::vector<int16_t>& lineFace,
                   std::vector<int16_t>& lineKind, bool everyPair = false);
// `ridgeWalls`, given, holds for each line (by its number) the stretches
// [t0, t1] along which a ridge runs along a wall (a lean-to's high edge set
// against the storey above, as the roof-plan judging gives them): the
// ridge's cap is laid only off them, where the roof meets no wall.
// `plan`, given, holds the walls a verge's face under it stands on (see
// HafuDetail).
using RidgeWallStretchList = std::vector<std::vector<std::pair<double, double>>>;
struct PlanCopy;
void RoofLineMerge(RoofPlanCopy& roof, RoofWork& work, const std::vector<int16_t>& lineFace,
                   const std::vector<int16_t>& lineKind = {}, int nosiFlag = 1, int roofLevelMany = 0,
                   int module = 1820, bool everyPair = false, const RidgeWallStretchList* ridgeWalls = nullptr,
                   const PlanCopy* plan = nullptr);


// The plan of one run: elements (fields 1..9) and rooms (fields 1..8) of
// floors 1..5, index 1..n (slot 0 unused), and the settings used.
struct PlanCopy {
    std::array<std::vector<std::array<int16_t, 10>>, 6> elements;
    std::array<std::vector<std::array<int16_t, 9>>, 6> rooms;
    int floors = 3;
    int16_t module = 1820;
    int16_t foundation = 0;
    std::array<int16_t, 6> eaves{};  // 1..5, mm above the foundation top
};

// Drops interior walls, openings and columns (field 5 = 0) of one floor. The
// rooms tried for the two points of a probe (and the two probes of a column)
// are those filed near them, looked up once; everyPair tries every room, as a
// check of the former.
void ExteriorFilter(PlanCopy& plan, int floor, bool everyPair = false);

// Whether the plan point (x, y) lies in an indoor room of the floor (not a
// porch or balcony), boundary included.
bool InIndoorRoom(const PlanCopy& plan, int floor, double x, double y);
// Appends the outline edges of porches (kind 19) and verandas (18) of one
// floor as elements, while the floor's next free index is at most 1500 /
// floors; bay-window rooms are taken out (type 0).
void PorchOutlines(PlanCopy& plan, int floor);
// Point in triangle T1 T2 T3 (T3 itself is outside).
bool InTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float ax, float ay);

// ---- Second stage ----

struct FaceOutput {
    std::vector<std::array<int16_t, 5>> elements = std::vector<std::array<int16_t, 5>>(kFaceElements + 1);
    int next = 1;  // next free element
    int shift = 0;  // the centring added to every turned x (TurnPoint's h)
    // Lines the full table could not take, and elements the centring would
    // move past 16 bits (left out, kind 0).
    int tableFull = 0, outOfRange = 0;
};

hl::Policy ElevationPolicy();

// The marks of a ridge-end line (kind 2) or a hip-end line (kind 3) that
// stayed visible: short lines of kind 1 appended to the face.
void LineMarks(hl::Scene& scene, int lineNo);

// Loads the first stage's lines and polygons turned to the face; returns 1 +
// the number of lines left out. A line or polygon whose turned coordinates
// leave 16 bits is left out and counted in *outOfRange (when given).
int LoadFace(int face, const RoofWork& work, hl::Scene& scene, int* outOfRange = nullptr);

// Emits the surviving lines with the set-back lines, the ground band and the
// centring; lowers faceTopZ. kind100Z carries over between faces.
void EmitFace(const hl::Scene& scene, FaceOutput& out, int16_t& faceTopZ, int16_t& kind100Z,
              std::vector<std::array<int16_t, 4>>* bandDrawn = nullptr);

struct FaceContext {
    int face = 1;
    int stagePolyEnd = 1;
    int markPolyMax = 0;
    int markLineStart = 1;
    int roofPolyTo = 0;  // the last of the roof's own faces; its details follow them
    int lineLoaded = 1;
    int lineDrop = 1;
};

// Plane pass of polygons from..polyNext-1 with the clearing of the marked
// lines of the polygons not facing the viewer.
void FacePlanePass(hl::Scene& scene, const FaceContext& ctx, int from);

// Vertical edges drawn once per position (the elevation's wall-end lines and
// the interior faces' corner edges): an edge at the same x seen from the
// same or a farther depth is not drawn again. Take registers a position
// while there is room (99 rows); a full list still draws, without registering.
class EdgeOnceList {
public:
    static constexpr int kRows = 99;
    bool Take(int16_t x, int16_t depth) {
        for (const auto& r : rows_)
            if (r[0] == x && depth >= r[1]) return false;
        if (static_cast<int>(rows_.size()) < kRows) rows_.push_back({x, depth});
        return true;
    }
    int count() const { return static_cast<int>(rows_.size()); }
    void clear() { rows_.clear(); }

private:
    std::vector<std::array<int16_t, 2>> rows_;
};

// Wall tops and their join, shared with the interior elevations. Rows whose
// element (elemCode gives its field 5) is a bay-window element other than a
// waist wall are dropped (elem := 0); the others get the top of each end from
// the lookup (none found, or one more than 960 from topZ: topZ; else the z
// found + 30); then level rows at one depth that continue one another
// (ends and tops within 30) are joined into the earlier row.
struct WallTopRow {
    int16_t h1 = 0, d1 = 0, h2 = 0, d2 = 0, elem = 0, top1 = 0, top2 = 0;
    // A stretch of a wall that the storey above stands over: no roof of its
    // own storey lies over its top.
    bool carried = false;
};
// With `own`, a z found is taken where own(z) holds instead of within 960 of topZ.
void WallTopsMerge(std::vector<WallTopRow>& walls, double topZ, const std::function<int(int16_t elem)>& elemCode,
                   const std::function<hl::LookupResult(const WallTopRow&)>& lookup,
                   const std::function<bool(double z)>& own = {});

// The wall phase of a face over all floors of the plan.
// Each element is one step of the trap when one is given. The rooms tried
// for hiding an element are those filed near its span and the elements tried
// for meeting its ends those filed near them; everyPair tries every room and
// every element instead, as a check of the former. Returns the number of
// elements left out because their face coordinates leave 16 bits.
// The work of the wall phases run so far: the rooms tried for hiding an
// element and the elements tried for meeting its ends (a measure of how the
// scan grows with the plan that a loaded machine does not change).
inline long long WallScanPairsTried = 0;
int FaceWallScan(hl::Scene& scene, const FaceContext& ctx, const PlanCopy& plan, base::Trap* trap = nullptr,
                  bool everyPair = false);

}  // namespace design::elevation
