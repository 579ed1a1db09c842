#pragma once
// The analysis of one interior face (FaceScan) and the run over the four
// faces: the room's elements turned into the face frame, the face's wall
// lines with their tops, columns, hanging and waist walls, bay windows,
// openings with their fittings as 3-D segments, and the occluding
// quadrilaterals; then the hidden-line pass (FaceHide) and the output step
// (FaceEmit). Everything works on the generator's own structures: the
// reduced plan of the room pick comes in as a copy.
#include "design/interior_elevation/face_emit.h"
#include "design/interior_elevation/face_run.h"
#include "design/interior_elevation/room_pick.h"
#include "shared/hidden_line/hidden_line.h"

#include <QtCore/QString>

#include <functional>

namespace base {
class Trap;
}

namespace design::interior_elevation {

// What the generator develops: the picked room and the elements that bound
// it (rows 1..n of the reduced set at [0]..[n-1]), with the run's values.
struct TenkPlan {
    TenkRoomRow room{};
    std::vector<TenkElemRow> elems;
    int module = 1820;
    int halfWall = 28;
    QString libFolder;  // folder of "ZUDUROV.tlk"; the program folder when empty
};

// Segment kinds of the analysis: lines of openings and fittings (shown as
// kind 10), column edges and strips, hanging and waist walls.
inline constexpr int kSegOpening = 10;
inline constexpr int kSegColumn = 101;
inline constexpr int kSegWall = 102;

// The segment emitters of a face: one row of the scene's line table per
// segment (x1, depth1, z1, x2, depth2, z2, kind), the ends ordered (smaller
// x first, on equal x smaller z first); on an oblique wall line the depths
// come from the line; shorter than 10 in both x and z, or with 1499 rows
// in use, nothing is stored.
struct SegmentEmitter {
    shared::hidden_line::Scene& scene;
    int kind = 10;
    // The wall line of the element under work (face frame, x1 <= x2).
    int wallX1 = 0, wallY1 = 0, wallX2 = 0, wallY2 = 0;

    void Store(int x1, int d1, int z1, int x2, int d2, int z2);  // length and capacity tests, the row
    void Seg(int x1, int z1, int x2, int z2, int d1, int d2);    // ordered, depths, stored
    void Box(int x1, int z1, int x2, int z2);                    // top, right, bottom, left
    int DepthAt(int x, int given) const;
};

// The room side that is the wall of `face` in the face frame (h1 <= h2): the
// side through the room's corner of that face, or for a triangular room the
// line from its leftmost to its rightmost vertex.
elevation::FaceSeg RoomSide(int face, const TenkRoomRow& room);

// The face's segments and polygons into scene (a fresh scene of
// InteriorPolicy). Each element is one step of the trap when one is given;
// false when the trap was left.
// An element whose face coordinates leave 16 bits is left out and counted in
// *outOfRange (when given).
bool FaceScan(int face, const TenkPlan& plan, shared::hidden_line::Scene& scene, base::Trap* trap = nullptr,
              int* outOfRange = nullptr);

// FaceHide: the polygons prepared in row order, then every segment cut
// against them; pieces cut off a segment are tested against every polygon
// when the pass reaches them.
bool FaceHide(shared::hidden_line::Scene& scene, base::Trap* trap = nullptr);

// The scene's segment rows as FaceEmit reads them.
std::vector<FaceSegment> SceneSegments(const shared::hidden_line::Scene& scene);

// The four faces of the room (FaceScan, FaceHide and FaceEmit per face);
// preview(face, x1, y1, x2, y2) gets each mirrored element of a face.
// `left` is set when the trap was left.
FaceSet BuildRoomFaces(const TenkPlan& plan, base::Trap* trap = nullptr,
                       const std::function<void(int, float, float, float, float)>& preview = {},
                       bool* left = nullptr);

}  // namespace design::interior_elevation
