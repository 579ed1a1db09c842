#pragma once
// The roof data generation (YaneDataGen): the project's roof data file
// (".K7") derived from the design's roof plan (".M2"), the plan's walls and
// rooms, the pitch master data ("KSIZE.K") and the take-off choices of the
// project (".S1"), and the first framing of a new roof framing plan from the rooms.
//
// One run owns every work table (RoofDataRun); each stage is a function of
// its own on that run, called in a fixed order by YaneDataGen. The work
// tables have fixed capacities (500 roof lines, 260 faces of 20 vertices
// with the closing copy, 400 wall lines a floor, 200 wall-work lines, 500
// face edges, 10 eaves edges, 10 cuts, 50 crossings): passing one raises the
// subscript error before anything is written. The rows of the file grow with
// the house, up to what the file's record count can hold (MaxRows); a row
// past that is left out, counted by its kind, and the run says so when it
// has written the file.
//
// Plan positions are PlanCoord (960 to a module); heights the downward height
// coordinate (6150 the ground line, h mm higher is 6150 − h × 960 / module).
#include "base/record_file.h"
#include "base/table.h"
#include "shared/geometry/upper_storey.h"
#include "structure/geometry/roof_geometry.h"
#include "structure/storage/roof_data_file.h"

#include <QtCore/QString>
#include <QtCore/qcontainerfwd.h>

#include <array>
#include <cstdint>
#include <utility>
#include <memory>
#include <vector>

namespace structure::roof_data {

inline constexpr int MaxRoofLines = 500, MaxFaces = 260, MaxFaceVertices = 20, MaxWallLines = 400,
                     MaxWallWork = 200, MaxFaceEdges = 500, MaxEaves = 10, MaxCuts = 10;
// The rows the work table holds when a run starts (it grows as they are
// appended), and the most the roof data file can take: its header counts
// the element records of 14 rows in 16 bits, one record kept for the
// packing's closing empty one.
inline constexpr int RowsAtStart = 2000, MaxRows = (32767 - 1) * 14;

// The roof faces with an outline that the last YaneDataGen found in the
// roof plan (-1 before the first run). 0 means the framing plan was built
// from the rooms alone.
inline int RoofFacesFound = -1;
// The faces 1 .. FaceNext - 1 of a run that have an outline (three or more vertices).
struct RoofDataRun;
int FacesWithOutline(const RoofDataRun& run);

struct RoofDataRun {
    RoofDataRun();

    // ---- inputs
    int module = 1820;
    std::array<int, 16> settings{};      // ProjectSettings 1..15 (9: floors)
    std::array<int16_t, 14> pitch{};     // "KSIZE.K" slots 1..13
    int floors() const { return settings[9]; }

    // ---- the roof plan
    base::Table<int16_t, 2> roofLines;  // (field 0..9, slot 0..500)
    int roofLineNext = 1;                // present lines + 1
    std::vector<bool> roofHandSet;       // (slot - 1) the user set its kind by hand: not judged again
    int faceNext = 0;                    // next free face number
    int planFloorCount = 0;
    int levelOffset = 0;
    std::array<int16_t, 11> floorLevel{};  // 1..PlanFloorCount + 1

    // ---- faces
    base::Table<int16_t, 3> facePolygon;  // (field 1..6, face 1..260, vertex 1..20)
    base::Table<int16_t, 1> faceVertexCount;  // (face 1..260)
    std::array<double, 261> planeA{}, planeB{}, planeC{}, planeD{};
    std::array<int16_t, 261> faceMinX{}, faceMaxX{}, faceMinY{}, faceMaxY{};
    int faceFirst = 1, faceLast = 0;

    // ---- the storey above each floor (1..5): the carried rooms of floor
    // f + 1, over which the roof of floor f neither lies nor is framed
    std::array<shared::geometry::UpperStorey, 6> upper;
    // Of each face (1..260), where another roof of its floor entered over it
    // lies higher: the roof there is that one (convex pieces, as rooms).
    std::vector<shared::geometry::UpperStorey> higher;
    // The corners of those pieces, as they are (the rooms' outlines reach a
    // little beyond them): where a line along a piece's outline ends under it.
    std::vector<std::vector<std::array<double, 2>>> higherCorners;
    // The face each row was made for (0: none), and the face rows are made
    // for now.
    std::vector<int> rowFace;
    int currentFace = 0;

    // ---- walls
    base::Table<int16_t, 2> interiorFlag;    // (floor 1..5, element 1..3010)
    base::Table<int16_t, 3> floorWallLines;  // (floor 1..5, field 1..5, line 1..400)
    std::array<int, 6> floorWallNext{};      // (floor 1..5)
    base::Table<int16_t, 3> wallContinues;   // (floor 1..5, line 1..400, side 1..2)
    int16_t openingArea = 0;                 // m², rounded after each addition
    std::array<int16_t, 51> openingWidthCounts{};
    double hangingWallLength = 0;  // cm; never added to
    double wallFaceArea = 0;       // cm²
    double groundWallLength = 0;   // cm

    // ---- totals
    double roofArea = 0;     // m²
    double netWallArea = 0;  // m²
    double rafterPitch = 0;  // PlanCoord

    // ---- rows of the roof data file
    base::Table<int16_t, 2> rows;  // (field 1..9, row 1..RowsAtStart, grown as rows come, up to MaxRows)
    int rowLast = 0;               // last row in use (the strut stage leaves one past)
    // The rows left out past MaxRows, by kind (field 7, 0..14; 0 any other).
    std::array<int, 15> rowsLeftOut{};

    // Helpers over the tables.
    int vertexX(int k, int v) const { return facePolygon(1, k, v); }
    int vertexY(int k, int v) const { return facePolygon(2, k, v); }
    int vertexZ(int k, int v) const { return facePolygon(3, k, v); }
    // The face's height coordinate over a plan point (its plane's C must not be 0).
    double heightOn(int k, double x, double y) const;
    // Vertices 1..n of face k in plan.
    std::vector<geom::PointD> outline(int k) const;
    // The floor of face k: the floor digit of its first edge that names one (1..5), else 1.
    int faceFloor(int k) const;
    // The storey above floor f as it stands over a roof of floor f whose
    // lowest point has the height coordinate `lowest`: empty for a floor
    // out of 1..5, and for a roof that lies at or above the top (eaves
    // level) of the storey above, which it covers rather than stands under.
    const shared::geometry::UpperStorey& above(int f, double lowest) const;
    // Appends a row, growing the table as needed; returns its index, or 0
    // past MaxRows, where the row is left out and counted in rowsLeftOut.
    int appendRow(const std::array<int, 10>& v);
    // Clears the rows and appends `kept` again, each with its face.
    void replaceRows(const std::vector<std::array<int, 10>>& kept, const std::vector<int>& faces);
};

// ---- stages, in their order ------------------------------------------------------------
// "KSIZE.K" record 1: the low words of the 13 four-byte slots (0 when empty).
void ReadPitchSizes(RoofDataRun& run, const base::RecordFile& ksize);
// The roof plan: roof lines into slots by their element position, FaceNext
// from header word 5 (at least 1). A plan of fewer than two records reads
// as no roof and is left alone.
void ReadRoofPlan(RoofDataRun& run, const base::RecordFile& roofPlan);
// The roof lines' kinds judged against the plan tables, as the design
// program's tidy-up judges them, so that a roof plan saved by an older
// tidy-up is framed as a pick would have stored it.
void JudgeRoofKinds(RoofDataRun& run);
// The stretches of the ridge line (x1, y1)-(x2, y2) of a roof-plan ridge
// that run along a wall (a lean-to's high edge set against a higher storey),
// as the roof-plan judging gives them for every program: parts [s0, s1] of
// the line from (x1, y1), in order. Empty when no ridge record holds the
// line, or where nothing rises along it.
std::vector<std::pair<double, double>> RidgeWallStretches(const RoofDataRun& run, double x1, double y1, double x2,
                                                           double y2);
// The same for the ridges of one pass over the faces: the roof plan's lines
// and the plan read and filed once, at the first ridge asked. The roof lines
// and the plan tables must stay as they are while it is asked.
class RidgeWallStretchFiling {
public:
    explicit RidgeWallStretchFiling(const RoofDataRun& run);
    ~RidgeWallStretchFiling();
    RidgeWallStretchFiling(const RidgeWallStretchFiling&) = delete;
    RidgeWallStretchFiling& operator=(const RidgeWallStretchFiling&) = delete;
    std::vector<std::pair<double, double>> operator()(double x1, double y1, double x2, double y2);
    // The plan rows (elements and rooms of every floor) filed for the
    // ridges so far, over the program's run: the growth checks read it.
    static inline long long PlanRowsFiled = 0;

private:
    struct Filed;
    const RoofDataRun& run_;
    int last_ = 0;
    std::unique_ptr<Filed> filed_;
};
// PlanFloorCount, LevelOffset and FloorLevel from the plan tables and settings.
void FloorLevels(RoofDataRun& run);
// Roof-face polygons: each face's lines joined end to end from its first line.
void FacePolygons(RoofDataRun& run);
// Interior plan elements (columns, the interior mark, walls with rooms on both sides).
void MarkInterior(RoofDataRun& run);
// Exterior wall lines per floor, the opening area and the width classes. The
// outer wall and opening segments on one straight line that meet or overlap
// make one line, so every stretch of outer wall lies in one line once.
void ExteriorWalls(RoofDataRun& run);
// Wall support between floors (WallContinues), runs cut where matched in part.
void WallSupport(RoofDataRun& run);
// Face planes, closing vertices and extents; faces range FaceFirst..FaceLast.
void FacePlanes(RoofDataRun& run);
// Exterior wall area under the roof faces and the ground-floor wall length.
void WallArea(RoofDataRun& run);
// The length that the lines (x1, y1, x2, y2) cover together: lines on one
// straight line (their ends within the joining tolerance of it) count where
// they overlap once. In the lines' units.
double CoveredLength(const std::vector<std::array<double, 4>>& lines);
// The carried rooms of each floor's storey above, from the plan's room
// table, and what its walls close in between them.
void UpperStoreys(RoofDataRun& run);
// Whether the storey above stands over the plan point: a room holds it, or it
// lies where rooms meet.
bool Covered(const shared::geometry::UpperStorey& up, double x, double y);
// Of each face, the parts of the other faces of its floor that lie over it
// and higher (a roof entered over another one): `higher`.
void HigherFaces(RoofDataRun& run);
// The valleys where roofs of a floor entered over each other meet (kind 5
// rows after the outline): where the two planes meet and the two are the
// roof on either side.
void OverlapValleys(RoofDataRun& run);
// Net wall area and roof area (of each face the part the storey above does
// not stand over, nor another roof of its floor higher).
void RoofAreas(RoofDataRun& run);
// The rows 1..rowLast of kinds 1 to 13 less what lies under the storey above
// their floor, or under another roof of the floor higher than their face: a
// line crossing its rooms keeps the pieces outside them (its heights taken
// along it), one inside them goes; the rows keep their order. A line along a
// room's outline stays; an eave, verge or wall line along the outline of a
// higher roof over its face goes where its face lies under that roof.
void LeaveOutUnderUpperStorey(RoofDataRun& run);
// The wall lines (kind 6 rows, level or sloped, at the face's heights)
// where a face of a lower roof, as it stands after LeaveOutUnderUpperStorey,
// meets a wall of the storey above inside its outline: the roof stops
// there, and nothing of the plan draws that line. And where such a face goes
// in under a higher roof of its floor standing clear over it, the face's
// edge as it stands: an eave (kind 1) where it is level and the face rises
// from it, a verge (kind 2) where it slopes, unless a line of that kind
// already runs there.
void WallJunctions(RoofDataRun& run);
// Where two roofs of a floor meet at a corner of the storey above, the one's
// level high edge running on over the other's verge, the roof turns the
// corner on a hip (shared::geometry::CornerTurns): the hip's row (kind 4),
// no line left along the seam, the lower slope's edge along the outer
// side, and the roof area with the corner on the lower slope's pitch.
void TurnedCorners(RoofDataRun& run);
// Purlin lines (kind 11 rows from row 1).
void PurlinPass(RoofDataRun& run);
// The rafter pitch from "KSIZE.K" and the project's take-off choices (".S1").
void ChooseRafterPitch(RoofDataRun& run, const base::RecordFile& spec);
// Rafter lines (kind 13 rows).
void RafterPass(RoofDataRun& run);
// Roof outline edges (kinds 1-7) and ridge beam lines (kind 12).
void FaceLines(RoofDataRun& run);
// The ridge beams (kind 12 rows) with nothing of their floor under them
// anywhere along their length (a lean-to's high edge over the overhang
// beyond a wall) left out: no beam there, the ridge (kind 3) stays.
void RidgeBeamsOverTheWalls(RoofDataRun& run);
// Roof struts (kind 14 rows); rowLast ends one past the last strut.
void StrutPass(RoofDataRun& run);
// The header totals of the roof data file. A total its 16-bit field cannot
// hold raises error 6, or, given `lost`, is stored as 0 and its name added.
RoofDataTotals Totals(const RoofDataRun& run, QStringList* lost = nullptr);
// The rows 1..rowLast as file elements.
std::vector<RoofDataElement> Rows(const RoofDataRun& run);
// What the run left out of the file (rowsLeftOut), named by kind with their
// counts, as the run tells the user; empty when nothing was.
QString RowsLeftOutText(const RoofDataRun& run);
// The first framing of every floor from the rooms (RoofFramingTable re-created).
void FramingFromRooms(const RoofDataRun& run);

// ---- the eaves of a face (shared by the purlin and rafter passes) -----------------------
struct EavesEdge {
    int vertex = 0;    // start vertex of the edge
    int overhang = 0;  // mm
};
std::vector<EavesEdge> EavesEdges(const RoofDataRun& run, int face);

// ---- the whole generation ----------------------------------------------------------------
// Runs every stage on the current project (its files and the loaded plan
// tables) under the step trap; the roof data file is rewritten whole and
// RoofFramingTable holds the members from the rooms. CurrentFloor ends at 1.
void YaneDataGen();
// The inputs of a run from the program's state (module, settings, files).
RoofDataRun RunFromProject();

}  // namespace structure::roof_data
