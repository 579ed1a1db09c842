#pragma once
// The bird's-eye model of one floor (TyoModel) and its picture arrays.
//
// The model keeps storage of its own: building it reads the plan, room and
// annotation tables of the floor in memory and never changes a design table
// or setting.
//
// x and y are plan units (tenths of a canvas unit, 960 per module). The
// vertical is a depth growing downwards: the floor of the storey lies at 6150
// while the model is built ("build frame"), at 0 in the stored model and at
// 5000 in the picture before projection.
#include "base/table.h"

namespace base {
class Trap;
}
namespace shared::symlib {
class SymbolLibrary;
}

#include <cstdint>
#include <array>
#include <vector>

namespace design::tyo {

// The lists hold a floor of four copies of a large house whole; the
// hidden-line scene's face rows grow with them
// (shared::hidden_line::kPerspectiveFaces). Nothing of these is stored.
inline constexpr int EdgeCapacity = 5600;  // rows of the edge lists
inline constexpr int FaceCapacity = 800;   // rows of the face pool
inline constexpr int FloorZ = 6150;

struct Pt {
    int x = 0, y = 0;
    bool operator==(const Pt&) const = default;
};

// Heights a build completed for a marked element from a touching one: they
// stand for its fields 7 and 8 while the view is open; the design table keeps
// what was entered.
struct CompletedHeights {
    int element = 0, field7 = 0, field8 = 0;
};

struct TyoWork {
    // ModelEdgeList (field 1..7, edge 1..EdgeCapacity): xA zA yA xB zB yB kind.
    base::Table<int16_t, 2> edges;
    // ModelFacePool (face 1..FaceCapacity, coordinate 1..4, vertex 1..4): x z y.
    base::Table<int16_t, 3> faces;
    base::Table<int16_t, 1> faceVertices;  // FaceVertexCounts (face 1..FaceCapacity)
    int edgeNext = 1;  // NextModelEdge as the build left it
    int faceNext = 1;  // NextModelFace as the build left it
    int pictureFaceNext = 1;  // after the furniture faces of the last projection
    // Edges and faces of the build the full lists could not take
    // (EdgeCapacity, FaceCapacity): what the picture leaves out.
    int droppedEdges = 0, droppedFaces = 0;

    // Picture: ProjectedEdgeList (field 1..7, edge 1..EdgeCapacity), created by the
    // first projection; lineNext is NextLineIndex.
    base::Table<int16_t, 2> proj;
    int lineNext = 1;
    bool projected = false;
    // The eye point in plan units.
    int16_t eyeX = 3200, eyeY = 3200;
    // Heights completed by the marked-element pass of the last build.
    std::vector<CompletedHeights> completed;
    // The floor's openings over the stairs that go down from it (plan
    // rectangles x1 y1 x2 y2, each the extent of one flight's treads below
    // the floor): what lies under the floor is seen through them only.
    std::vector<std::array<int, 4>> wells;
    // The model edges of those treads: index ranges, first to one past the last.
    std::vector<std::array<int, 2>> wellEdges;

    // Empty model arrays of the working bounds.
    void ResetModel();
    // Shrinks everything (leaving the view).
    void Release();
};

inline TyoWork BirdsEye;

// ---- The building blocks ----

// One edge; z in the build frame. Ends ordered by x, then y; nothing once
// EdgeCapacity - 1 edges are stored.
void AddModelEdge(TyoWork& m, int xA, int yA, int zA, int xB, int yB, int zB);
inline void AddVerticalEdge(TyoWork& m, int x, int y, int zA, int zB) { AddModelEdge(m, x, y, zA, x, y, zB); }
inline void AddLevelEdge(TyoWork& m, int xA, int yA, int xB, int yB, int z) { AddModelEdge(m, xA, yA, z, xB, yB, z); }

struct FaceVertex {
    double x = 0, y = 0;
    int z = 0;
};
// One four-vertex face (the x and y of the first two rounded half to even);
// nothing once the next free face has reached FaceCapacity.
void AddModelFace(TyoWork& m, const FaceVertex (&v)[4]);

// The two points a half-width w to either side of the line S-E at P: A the
// one with the smaller x (smaller y on a line parallel to the x axis).
struct PointPair {
    Pt a, b;
};
PointPair OffsetPointPair(Pt s, Pt e, Pt p, double w);

// ---- Wall joints ----

// Angle of a vector, 0 up to 2π from the positive x axis towards positive y.
double DirectionAngle(double a, double b);
// The crossing of the lines P1-P2 and Q1-Q2; false when they are parallel and
// share no end point (no crossing).
bool SideLineCrossing(Pt p1, Pt p2, Pt q1, Pt q2, double& x, double& y);

// One end of a wall where others meet: rows[0] is the wall being outlined.
struct JointResult {
    int cornerCount = 0;
    Pt corners[10];
};
struct Wall {
    Pt s, e;
};
// Corners of the outline at the joint j of the walls (at most ten, the wall
// being outlined first), with the wall width (the half-width is width / 2).
JointResult JointCorners(Pt j, const Wall* rows, int n, int wallWidth);

// ---- Model measures ----

// Wall top of the floor in the build frame.
int16_t WallTopZ(int floor, const base::Table<int16_t, 1>& settings, int module);
// The wall thickness in plan units, truncated, divided by 1.5.
double WallOffsetOf(int thicknessMm, int module);

// ---- The build ----

// The inputs of a build: the floor's tables as the design model holds them.
struct FloorInput {
    const base::Table<int16_t, 3>* plan = nullptr;    // (field, floor, element)
    int planNext = 1;
    const base::Table<int16_t, 3>* rooms = nullptr;   // (field, floor, room)
    int roomNext = 1;
    int roomNextFloor1 = 1;
    const base::Table<int16_t, 3>* symbols = nullptr; // (field, floor, element)
    int symbolNext = 1;
    int floor = 1;
    const base::Table<int16_t, 1>* settings = nullptr;
    int module = 1820;
    // The fitting-shape library; the program folder's "ZUDUROV.tlk" when none.
    const shared::symlib::SymbolLibrary* fittings = nullptr;
    // The build looks wall ends, corners and plan elements near a point up in
    // indexes; with everyPair it scans every wall, corner and element instead,
    // as a check (the model is the same).
    bool everyPair = false;
};

// The inputs of CurrentFloor from the design model's tables.
FloorInput CurrentFloorInput();

// Plan element fields and wall segment pairs the builds have read and tried
// (every element the passes visit, the join tests of the wall segments);
// counted for the growth checks, nothing reads it otherwise.
inline long long ModelRowsTried = 0;

// Builds the model of the floor into m. False when the floor lacks the data
// a model needs (the counts are then empty). With a trap, a run-time error is
// reported for the wall, element, wall face, tread or line in hand: ignored,
// the build goes on with the next one; retried, that one is built again from
// its start (what it stored before the error stays); left, the build ends
// (trap->left()).
bool BuildModel(TyoWork& m, const FloorInput& in, base::Trap* trap = nullptr);
// One message when the build's lists were full: how many edges and faces
// the picture leaves out. Nothing when none was dropped.
void ReportModelFull(const TyoWork& m);

// The parts of the build, for tests: the stair treads and the floor lines.
void StairTreadPass(TyoWork& m, const FloorInput& in, base::Trap* trap = nullptr);
void FloorLinePass(TyoWork& m, const FloorInput& in, base::Trap* trap = nullptr);

// TyoModel: builds the model of CurrentFloor from the design model into
// BirdsEye; a refused build says so and leaves DrawingKind 0, else 3.
void TyoModel();

}  // namespace design::tyo
