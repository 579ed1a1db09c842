#pragma once
// The roof modeller of the 3D view: the roof of every floor built from the
// roof plan's lines (faces traced from the lines, split into plane pieces,
// built as slabs with an edge band, ridge and hip caps, soffits), and the
// roof tables that the wall and pillar builders ask about heights under the
// roof.
//
// Units of every table: x = stored plan x / 10, y = -(stored plan y) / 10
// (canvas units, y grows up the plan), heights in millimetres above the
// ground: (module / 960) x (6150 - stored height code).
#include "base/table.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <functional>

namespace cg3d {

struct CgModel;
struct SceneModel;
struct WorkBuilders;
struct BuildProgress;

inline constexpr int MaxRoofRows = 200;     // lines, faces, 3-D lines, eaves lines per floor
inline constexpr int MaxOutlinePoints = 51;  // points of one traced roof face

// Roof lines per floor: (floor, field 1-7, line 1-200); fields x1 y1 h1 x2 y2
// h2 and the class (1 seam, 2 ridge/hip/valley, 3 wall abutment, 4 verge).
inline base::Table<int16_t, 3> RoofLineTable;
inline std::array<int16_t, 6> RoofLineCount{};
// Roof plane pieces per floor: (floor, field 1-12, face 1-200); four corners
// x y h, the fourth 0 0 0 for a triangle.
inline base::Table<int16_t, 3> RoofFaceTable;
inline std::array<int16_t, 6> RoofFaceCount{};
// The floor's roof lines of kinds 3-7, each once: (floor 1-5, field 1-7,
// entry 1-200), field 7 the kind.
inline base::Table<float, 3> RoofEdgeStore;
inline std::array<int16_t, 6> RoofEdgeStoreCount{};
// The eaves lines the soffits were built from: (floor 1-5, field 1-12, line 1-200).
inline base::Table<float, 3> EavesLineTable;
inline std::array<int16_t, 6> EavesLineCount{};

// The foundation height (mm) the roof-line query takes off: the project's,
// raised to 1 by the modeller.
inline int16_t RoofFoundationHeight = 1;

// Which table limits a build reached (the extra rows were dropped).
struct RoofLimits {
    bool lines = false, faces = false, edges = false, eaves = false, outline = false;
    bool any() const { return lines || faces || edges || eaves || outline; }
    // The message shown once after the build; empty when no limit was reached.
    QString message() const;
};
inline RoofLimits RoofLimitsReached;

// The conversions of the roof plan's stored values (16-bit, half to even;
// error 6 on overflow).
int16_t RoofPlanX(int stored);
int16_t RoofPlanY(int stored);
int16_t RoofHeight(int stored, int module);

// The four roof tables dimensioned empty for `floors` floors (1..5), and the
// 3-D line store emptied.
void ClearRoofTables(int floors);
void ClearRoofEdgeStore();

// The roof line pass: rows of RoofLineTable and entries of RoofEdgeStore for
// every 10-field roof-plan record of kind 2-7 (records 1..n).
void RoofLinePass(const CgModel& model, int floors, int n);

// Plan clean-up before the roof: type-44 elements merged into the openings
// they touch, columns inside openings deleted (every floor).
void RoofPlanCleanUp(CgModel& model);

// --- Roof queries (floor: BuildFloor) ---
double YchkLineNO(float X, float Y);
double YchkLine(float X, float Y, float& H, float XB, float YB);
double YchkMen(float X, float Y, float H);
double YchkMen2(float X, float Y, float H);
int16_t YchkLineTo(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn);
int16_t YchkLineTo2(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn);
// A gable wall standing right under its verge: a ridge (class 2) square to
// the wall, of any direction, that ends on the wall strictly between its
// ends, where a verge (class 4) runs along the wall's line. Answers as
// YchkLineTo with the point of the wall at the ridge's end as the crossing
// (the last such ridge in table order decides); YchkLineTo itself finds no
// crossing there, the ridge not passing the wall. Where no such ridge is
// found, a wall abutment (class 3) square to the wall that ends on it
// strictly between its ends answers the same way (the first in table
// order): the wall runs on from under the roof into the storey above. A
// wall along a plan axis is judged exactly; any other within half a unit of
// its line, square and along within about three degrees.
int16_t YchkRidgeEnd(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn);
// A hip or ridge (class 2) passing over the wall (x1, y1)-(x2, y2) strictly
// between its ends, of any direction, where YchkLineTo finds no crossing
// (its line runs past both ends of the wall, or slants over a wall along a
// plan axis): the roof over the wall line bends there. Answers as YchkLineTo
// with the crossing nearest the wall's start; more than two units from
// either end.
int16_t YchkHipCross(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn);
// The height of the roof over a point of such a gable wall, where neither a
// roof line nor a roof face answers (the faces hold only the points strictly
// inside them): the lowest verge (class 4) along the wall's line (along x
// or along the plan's y) through the point, ends included, less the
// foundation as YchkLine takes it off; 0 where no verge passes the point.
double YchkVergeOver(float X, float Y, bool alongX);
// The same for a point of the wall (x1, y1)-(x2, y2) of any direction: the
// verges running the way the wall runs (along a plan axis, exactly along it).
// At an end of the wall, only those that run on over the wall from it: a
// verge that only starts there, running away from the wall, is another
// roof's (0 where no verge runs on over the wall).
double YchkVergeOver(float X, float Y, float x1, float y1, float x2, float y2);
// The height of the roof's outline over the end (X, Y) of a wall that no
// roof line or roof face answers for (the faces hold only the points
// strictly inside them): the lowest height of a roof face's edge through the
// point (at a corner of the face, or along an edge of any direction, ends
// included; an edge that also holds the wall's inner point (XB, YB), running
// on over the wall, before those that only touch the end), less the
// foundation as YchkLine takes it off. 0 where no edge
// passes the point, or where the wall runs along a wall-attached line
// (class 3) from there, the line holding both the end and the wall's inner
// point (XB, YB): the roof meets a wall there that goes on up, not this
// wall's top. There an edge along the wall through both points that does
// not lie wholly on such a line (another roof's eave or verge over the
// wall, the abutting roof on its other side) still gives the height.
double YchkOutlineOver(float X, float Y, float XB, float YB);
// The lowest roof face edge that runs along a wall over its point (X, Y)
// and its inner point (XB, YB), not lying wholly on a wall-attached line
// (class 3): an eave or verge of a roof hanging over the wall's line (a hip
// over the walls whose eave lies along a wall another roof stands over),
// less the foundation as YchkLine takes it off; 0 where no such edge runs
// along the wall there.
double YchkEdgeAlong(float X, float Y, float XB, float YB);
// The same for the faces on one side of the wall only: `side` above 0 those
// whose middle lies to the left of the way from (X, Y) to (XB, YB), below 0
// those to its right, 0 either.
double YchkEdgeAlong(float X, float Y, float XB, float YB, int side);
// The roof faces those two have gone round so far (a measure of how the
// work grows with the house that a loaded machine does not change).
inline long long RoofFaceEdgeRounds = 0;
// The roof face rows the height questions of the faces (YchkMen and its
// kin) have tried so far, counted likewise.
inline long long RoofFaceRowsTried = 0;

// --- The face pipeline, without meshes ---
struct RoofPoint {
    int16_t x = 0, y = 0, z = 0;
    friend bool operator==(const RoofPoint&, const RoofPoint&) = default;
};
// A traced outline or a piece (2 = triangle, 3 = quadrilateral).
struct RoofPolygon {
    std::array<RoofPoint, MaxOutlinePoints> p{};
    int last = 0;
    bool closed = false;
};

// What the face split hands on: the ordered outline (for the band) and each
// piece (before the slab's reduction).
struct RoofFaceSink {
    std::function<void(const RoofPolygon&)> band;
    std::function<void(RoofPolygon&)> piece;  // may reduce the piece (slab step 1)
};
// Splits a closed outline into pieces; seams go to RoofLineTable of `floor`.
// Returns false when the face was dropped (more than 51 points needed).
bool RoofFaceSplit(RoofPolygon face, int floor, const RoofFaceSink& sink);
// The slab's reduction of a quadrilateral with three points on one line.
void ReducePiece(RoofPolygon& piece);
// Appends the piece to RoofFaceTable of `floor`; false when the floor's 200
// rows are taken (the piece is dropped).
bool RecordRoofPiece(const RoofPolygon& piece, int floor);
// The texture layout code 0-4 of a piece's top.
int16_t SlopeDir(const RoofPolygon& piece);
// Texture coordinates of a top vertex in scene position (X, Y, Z).
std::array<float, 2> RoofTextureUV(int16_t slopeDir, float X, float Y, float Z, int module);

// The records of one floor chained into outlines (one step of the modeller's
// per-floor loop): `records` is the working copy of the 10-field records
// (field 7 set to 0 as they are used). For each record e = 1..n the callback
// `face` gets each closed outline; `progress(e)` runs before each record.
void TraceRoofFaces(base::Table<int16_t, 2>& records, int n, int floor, int module,
                    const std::function<void(int e)>& progress, const std::function<void(const RoofPolygon&)>& face);

// --- Meshes and the whole modeller ---
// Ridge and hip caps of one floor into GroupMeshBuilder, judged by the face
// table alone; the modeller's own pass also leaves out the stretches of each
// line that a higher roof of the floor hides.
void RoofCaps(SceneModel& scene, const CgModel& model, int floor);
// Soffits of every floor into GroupMeshBuilder.
void YaneUra(SceneModel& scene, const CgModel& model);
// The roof modeller: reloads the model through `reload` (when given), cleans
// its plan, fills the tables, builds GroupMeshBuilder; RoofPieceAdded becomes
// 1 when a roof piece was added.
void Yane(SceneModel& scene, CgModel& model, const BuildProgress& progress,
          const std::function<void()>& reload = {});
// The roof call of the scene build: empties the 3-D line store, runs Yane and
// adds GroupMeshBuilder to the roof builder when a roof piece was added; then
// shows the limit message when a table limit was reached.
void RoofCall(SceneModel& scene, WorkBuilders& work, CgModel& model, const BuildProgress& progress,
              const std::function<void()>& reload = {});
// The message of the table limits the last build reached (shown once, then cleared).
void ShowRoofLimits();
// Puts the roof call into the scene build's roof slot.
void InstallRoofPass(const BuildProgress& progress, const std::function<void()>& reload = {});

}  // namespace cg3d
