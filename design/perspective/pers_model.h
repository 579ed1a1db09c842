#pragma once
// The 3-D work model of the exterior perspective (PersWorkModel) and its
// builder GaiModel.
//
// The work model keeps storage of its own: building it reads the design model
// in memory (roof plan, plan elements, project settings) and never changes a
// design table or counter, so the design stays as it was loaded while the
// perspective is made and after it.
//
// Model coordinates are 16-bit tenths of a canvas unit (960 per module); z is
// counted downwards from the ground line z = 6150.
#include "base/table.h"
#include "shared/geometry/soffit_region.h"
#include "shared/geometry/wall_under_verge.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace design::pers {

// The in-memory model holds a house of four copies of a large one (about
// 28 m across) whole; the hidden-line scene's face rows grow with it
// (shared::hidden_line::kPerspectiveFaces). Nothing of these is stored.
inline constexpr int ModelEdgeCapacity = 6000;  // edges the builder makes
inline constexpr int EdgeSlots = 7700;          // slots of the edge tables
inline constexpr int FaceSlots = 800;
inline constexpr int FaceVertexSlots = 20;  // a roof face keeps up to 20 vertices
inline constexpr int FoundationCapacity = 300;
inline constexpr int WallLineSlots = 400;
inline constexpr int GroundZ = 6150;

// Rows the model build and the wall fitting try against one another (a roof
// record against a possible duplicate, a wall-end edge against the edges at
// its corner, a plan element an entrance opening's join reads); counted for
// the growth checks, nothing reads it otherwise.
inline long long ModelRowsTried = 0;

struct WorkModel {
    // ---- Model side, as the builder leaves it ----
    // WorkEdgeTable (field 1..8, edge 1..EdgeSlots): x1 y1 z1 x2 y2 z2 EdgeCode, 0.
    base::Table<int16_t, 2> edges;
    // WorkFaceTable (field 1..3, face 1..FaceSlots, vertex 1..20) and the vertex
    // count of each face (WorkFaceHeader field 1).
    base::Table<int16_t, 3> faces;
    base::Table<int16_t, 1> faceVertices;
    // WallLineTable (field 1..8, floor 1..5, line 1..400): x1 y1 x2 y2 and
    // field 5 of the plan element; WallLineCount (floor): next free line.
    base::Table<int16_t, 3> wallLines;
    base::Table<int16_t, 1> wallLineCount;
    // Floor-1 spans for the foundation pass: x1 y1 x2 y2 floor level.
    base::Table<int16_t, 2> foundation;
    int foundationNext = 1;
    // The corner edges of the columns with the plan point of the column's
    // centre, whether a wall ends there and whether the column is round: the
    // corner lines of a column stop under the roof over each corner, a
    // round one's at one height, under the lowest roof over its corners and
    // centre (over its centre alone for a post a wall ends on).
    struct ColumnCorner {
        int edge;
        int16_t x, y;
        bool wallEnd = false;
        bool round = false;
    };
    std::vector<ColumnCorner> columnCorners;
    // Counters, centre and extent (the cells 1-6 of the drawing's parameters).
    int edgeNext = 1;      // next free edge
    int faceNext = 1;      // next free face
    int builderFaceNext = 0;  // the builder's face count, kept by the first projection (0 = not yet)
    int16_t centreX = 0, centreY = 0;
    int roofFaceNext = 1;  // one more than the number of roof faces
    int16_t extent = 0;
    bool built = false;
    // Edges and faces the full tables could not take (ModelEdgeCapacity,
    // FaceSlots): what the picture leaves out, for the message after the model.
    int droppedEdges = 0, droppedFaces = 0;
    // Faces the last hidden-line picture left out: a vertex projected past 16 bits.
    int unprojectedFaces = 0;
    // Edges the last projection left out: an end projected past 16 bits.
    int unprojectedEdges = 0;

    // ---- Projection side (created by the first projection) ----
    // ProjEdgeList (field 1..7, edge 1..EdgeSlots): x1 d1 z1 x2 d2 z2 EdgeCode.
    base::Table<int16_t, 2> proj;
    int projNext = 1;  // next free projected edge
    base::Table<int16_t, 3> facePoly;   // (1..3, face 1..FaceSlots, vertex 1..21)
    base::Table<int16_t, 2> faceInfo;   // (1..10, face 1..FaceSlots)
    base::Table<float, 2> facePlane;    // (1..4, face 1..FaceSlots)
    base::Table<float, 2> crossList;    // (1..2, 1..25)
    bool projected = false;

    // Empties both sides (the abandon and the hand-over release).
    void Clear();
};

// The one work model of the program.
inline WorkModel PersWork;

// The builder's appenders: one edge with its ends ordered by x, then y
// (nothing when ModelEdgeCapacity edges are stored); one face of four corners (nothing
// once the next free face has reached FaceSlots).
void GaiLine(WorkModel& m, double x1, double y1, double z1, double x2, double y2, double z2, int edgeClass,
             int sideCode = 0);
void GaiLineH(WorkModel& m, double x1, double y1, double x2, double y2, double z, int edgeClass, int sideCode = 0);
void GaiMen4(WorkModel& m, const double (&corners)[4][3]);

// Joins a collinear piece whose end meets the first end (first) or the
// second end of the straight piece (x1, y1)-(x2, y2); (fx, fy) is the
// piece's other end. A piece that continues the line (its other end lies no
// more than `slack` inside it) takes that end of the line on to (fx, fy). A
// fitting drawn on a wall that runs through it overlaps the wall from the
// shared end: the line then keeps the ends that cover both, so it is never
// cut short over the fitting.
// The ends may be of any integer type (the bird's-eye and interior models
// keep theirs as int).
template <class T>
void JoinCollinear(T& x1, T& y1, T& x2, T& y2, bool first, int fx, int fy, double slack) {
    const double ax = x2 - x1, ay = y2 - y1, len = std::hypot(ax, ay);
    const double t = len == 0 ? 0 : ((fx - x1) * ax + (fy - y1) * ay) / len;  // along the line from its first end
    const T x = static_cast<T>(fx), y = static_cast<T>(fy);
    if (first ? t <= slack : t >= len - slack) {
        if (first) x1 = x, y1 = y;
        else x2 = x, y2 = y;
    } else if (first && t > len) {
        x2 = x, y2 = y;
    } else if (!first && t < 0) {
        x1 = x, y1 = y;
    }
}

// Roof faces from the roof-outline records (a working copy: the marks the
// chaining writes never reach the design's roof plan).
void GaiYaneMen(WorkModel& m, base::Table<int16_t, 3>& outline, int outlineNext, int faceCount);
// Roof-line edges after duplicate removal, then the tile lines.
// A fascia (kind 1) or verge (kind 2) gets its trims right after its edge.
// A record is compared only with those whose first end lies near its own,
// and the trims look their neighbours up by face and x; with everyPair both
// compare every record, as a check of the former.
// `walls`, given, holds the plan's elements of each floor (1..5), on whose
// walls the faces under the verges stand (see WallUnderVerge); without it a
// face stands at its verge moved in by the stored overhang alone.
// `plan`, given, is the plan copy whose rooms and walls tell the soffits
// (see RoofSoffits); without it each eave and verge gets a soffit strip one
// stored overhang deep.
using FloorElementLines = std::array<std::vector<shared::geometry::PlanElementLine>, 6>;
struct PlanWork;
void GaiRoofLines(WorkModel& m, base::Table<int16_t, 3>& outline, int outlineNext, int module = 1820,
                  bool everyPair = false, const FloorElementLines* walls = nullptr, const PlanWork* plan = nullptr);
// The elements of every floor of the plan copy, as the trims read them.
FloorElementLines GaiFloorElementLines(const PlanWork& w);

// The soffits (軒天) of the roof as it stands, by the rule the take-off
// counts them and the 3D model boards them: each roof face's part of the
// plan outside the walls of its floor and the storeys above, less what a
// higher face of its floor covers (shared::geometry::SoffitRegion). Each
// part is a board at its face's plane the roof's thickness (40) below it,
// so that it meets the wall under it, oblique or not, and overlapping
// faces are boarded once. Made on the model's roof faces (after
// GaiYaneMen) and the plan copy's rooms and walls.
class RoofSoffits {
public:
    static constexpr int Depth = 40;      // the board under the roof's plane
    static constexpr int LineDepth = 55;  // its inner lines, as the strip's

    RoofSoffits(const WorkModel& m, const base::Table<int16_t, 3>& outline, int outlineNext, const PlanWork& plan);
    // Whether roof face `face` is boarded here: a face of the model of three
    // corners or more on a plane. Its eaves and verges then make no strip.
    bool Boards(int face) const;
    // The soffit parts of roof face `face` in plan (none when not boarded).
    std::vector<shared::geometry::PlanPolygon> Parts(int face) const;
    // The boards' height at plan point (x, y) under face `face`.
    double BoardZ(int face, double x, double y) const;
    // Appends roof face `face`'s soffit, once: its parts as faces and,
    // where a part's side lies along no side of its roof face nor along
    // another board at its height (the wall, the storey above, a higher
    // roof), a line LineDepth under the roof's plane.
    void Build(WorkModel& m, int face);
    // Appends the soffits of the faces not appended yet.
    void BuildRest(WorkModel& m);
    // The stretches [t0, t1] of outline record `rec` (a verge) along which
    // it runs along the wall of the storey above, judged against the plan
    // as every program judges a roof line along its length: no barge board
    // there. Empty for any other line, or where nothing rises along it.
    const std::vector<std::pair<double, double>>& VergeWalls(int rec) const;

private:
    std::vector<std::vector<std::pair<double, double>>> vergeWalls_;  // by record
    struct Piece {
        int face;
        shared::geometry::PlanPolygon p;
    };
    void Cut();
    std::vector<Piece> pieces_;
    std::vector<std::vector<std::array<double, 4>>> lines_;  // by face, in plan
    std::vector<bool> done_;
    struct Plane {
        bool ok = false;
        double x0 = 0, y0 = 0, z0 = 0, a = 0, b = 0, c = 0;
        double z(double x, double y) const { return z0 - (a * (x - x0) + b * (y - y0)) / c; }
    };
    shared::geometry::SoffitRegion region_;
    std::vector<int> number_;  // by face: its number in the region, -1 none
    std::vector<int> floor_;
    std::vector<Plane> plane_;
    std::vector<shared::geometry::PlanPolygon> outline_;
};

// The roof-outline records' ends (both of every record with a kind), sorted
// by face, x and record: the trims' neighbour search reads only the records
// of its face with an end near its own in x. Ends and kinds must not change
// while it is in use (the passes change only the marks).
struct OutlineEnds {
    struct End {
        int face = 0, x = 0, rec = 0;
        bool operator<(const End& o) const {
            return face != o.face ? face < o.face : x != o.x ? x < o.x : rec < o.rec;
        }
    };
    std::vector<End> ends;
    OutlineEnds(const base::Table<int16_t, 3>& outline, int outlineNext);
};

// The trims of one roof-outline record: fascia or barge board lines and face,
// soffit line and face, and under a verge the gable face. A line of no plan
// length gets none. Without an index of the ends every record is searched.
// With `soffits`, a record of a face they board makes no soffit of its own.
void GaiRoofTrim(WorkModel& m, const base::Table<int16_t, 3>& outline, int outlineNext, int rec, int module,
                 const OutlineEnds* ends = nullptr, const FloorElementLines* walls = nullptr,
                 const RoofSoffits* soffits = nullptr);
// Direction angle in radians from 0 up to 2 pi (pi held as 3.14159, single).
float GaiAngle(double dx, double dy);
void GaiKawara(WorkModel& m, const base::Table<int16_t, 3>& tileLines, int tileNext);

// Levels of one floor of the wall pass (model units, z downwards).
struct FloorLevels {
    double top = 0;          // eaves line of the floor
    int16_t floorLevel = 0;  // floor 1: the foundation top
    double wallBottom = 0;   // floor 1: the ground
};
FloorLevels GaiFloorLevels(int floor, const base::Table<int16_t, 1>& settings, int module);
// The floor count of the settings, 3 when it lies outside 1..5 (the settings
// are not changed).
int GaiFloorCount(const base::Table<int16_t, 1>& settings);

// The builder's working copy of the plan: the side pass drops and snaps
// elements and the porch pass appends some, so the design stays as loaded.
struct PlanWork {
    base::Table<int16_t, 3> plan;      // PlanElementTable (field, floor, element)
    base::Table<int16_t, 2> planNext;  // (1, floor)
    base::Table<int16_t, 3> rooms;     // RoomTable (field, floor, room)
    base::Table<int16_t, 1> roomNext;  // (floor)
    base::Table<int16_t, 2> side;      // ElemSideTable (floor 1..5, element)
    int floors = 1;
    int module = 1820;
    int lastInnerHeight = 0;  // the inner height the wall pass loaded last (mm)
    int Next(int floor) const;
    int RoomEnd(int floor) const;
    int F(int field, int floor, int e) const;  // 0 outside the table
};
PlanWork CopyPlan();

// Side classification of every element (GaiSideChk with the sash tidy).
// The rooms tried for a point are those listed near it; with everyPair every
// room of the floor, as a check of the former.
void GaiSideChk(PlanWork& w, bool everyPair = false);
// Porch and balcony outlines as elements of kinds 19 and 18, porch top faces.
void GaiPorch(WorkModel& m, PlanWork& w);

// The wall pass over every floor: plan extents, wall lines, floor-1 spans and
// the shapes of the elements. Returns the extents (min x, max x, min y, max y).
struct PlanExtents {
    int minX = 30000, maxX = -30000, minY = 30000, maxY = -30000;
};
// An element's wall ends are judged on the elements with an end near its
// own, and an entrance opening's joins on the parts and openings filed near
// its ends; with everyPair on every element of the floor, as a check.
PlanExtents GaiKabe(WorkModel& m, PlanWork& w, bool everyPair = false);
PlanExtents GaiKabe(WorkModel& m);  // on a fresh copy of the design's plan
// The foundation band: joins the floor-1 spans, two level lines per span.
// Each span is tried against the spans with an end near one of its own;
// with everyPair against every span, as a check.
void GaiKiso(WorkModel& m, bool everyPair = false);

// Bay-window boards. A piece of a bay: end 1 and end 2 in plan.
struct BaySeg {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The board outline of one chain: the corners 50 out from the openings and
// flush with the walls. False (no board) for more than 30 pieces, a corner
// beyond +-31000 or a path that cannot be closed.
bool GaiTenOutline(const std::vector<BaySeg>& openings, const std::vector<BaySeg>& walls,
                   std::vector<std::array<int, 2>>& corners);
// The boards of one floor from its bay pieces (entries are cleared as they
// are taken); innerHeight is the wall pass's current inner height (mm).
void GaiTenban(WorkModel& m, const PlanWork& w, int floor, std::vector<int>& pieces, double floorLevel,
               int& innerHeight);

// Builds the whole model from the design model in memory into PersWork (or m).
// Leaves DrawingKind 1. Runs under the program's error reporter.
void GaiModel();
void GaiModel(WorkModel& m);
// One message when the model's tables were full: how many edges and faces
// of the house the picture leaves out. Nothing when none was dropped.
// One message after the first picture: what the full model tables could not
// take and the edges the projection left out (an end past 16 bits).
void ReportModelFull(const WorkModel& m);
// One message after a later picture (hiddenLines: the hidden-line picture,
// with the faces it left out too) naming what it left out; none when
// nothing was.
void ReportUnprojected(const WorkModel& m, bool hiddenLines);

}  // namespace design::pers
