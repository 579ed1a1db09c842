#pragma once
// The interior work model and its builder: the room around the eye found by
// flood-filling the plan, its walls, corners, columns, hanging walls, wall
// faces, stair treads and batten ceiling, turned into the eye frame.
// The model lives in storage of its own; the design tables are only read.
#include "design/birdseye/tyo_model.h"
#include "design/interior/nai_geom.h"
#include "design/perspective/opening_shape.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {
class Canvas;
}

namespace design::interior {

inline constexpr int kEdgeCapacity = 1500;
// The last four slots belong to the near-plane frame, which every build records.
inline constexpr int kFrameSlots = 4;
// Model z of a furniture height in units of 10 mm: 480 units a metre, the
// floor at 6150.
int16_t FurnitureZ(int v);
inline constexpr int kFaceCapacity = 400;

using Edge = std::array<int16_t, 7>;  // x1 y1 z1 x2 y2 z2 live
struct Face {
    int16_t v[4][3] = {};  // x, y, z of four corners
};

struct NaiWork {
    std::vector<Edge> edges;  // slot k at index k - 1
    std::vector<Face> faces;
    int edgeNext = 1, faceNext = 1;
    // Edges left out because their turn about the eye leaves 16 bits (far
    // from an eye near the edge of a large plan).
    int droppedEdges = 0, droppedFaces = 0;
    // Work of the last room search: canvas pixels cleared and plan lines
    // drawn, over every canvas it took.
    long long searchPixels = 0;
    long long searchElements = 0;
    // Plan elements the entrance joins of the builds tried against the ends
    // they join (the filing, one read of each element a build, as the room
    // search draws each, not counted); for the growth checks, nothing reads
    // it otherwise. Reset leaves it.
    long long joinRows = 0;
    int16_t view[17] = {};         // InteriorView cells 1..16
    // The near frame in the eye frame, as the build handed it over: the
    // turned near points (x, y twice) and the ceiling and floor z. The
    // projection cuts everything to what the frame shows; unset (framed
    // false) before a build.
    int16_t frame[6] = {};
    bool framed = false;
    std::vector<Edge> screen;      // projected edges
    // Heights the bay-window pass took from a touching bay-window element:
    // they stand for fields 7 and 8 while the view is open.
    std::vector<tyo::CompletedHeights> completed;
    void Reset() {
        edges.clear(), faces.clear(), screen.clear(), completed.clear();
        edgeNext = faceNext = 1;
        droppedEdges = droppedFaces = 0;
        searchPixels = searchElements = 0;
        for (auto& c : view) c = 0;
        for (auto& c : frame) c = 0;
        framed = false;
    }
};

struct RoomWall {
    int elem = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // clipped to the view
    // A wall drawn on through a bay window's opening is listed as the pieces
    // beside the opening, each with its plan ends here; the others stand
    // whole, with the element's own ends.
    bool piece = false;
    int16_t px1 = 0, py1 = 0, px2 = 0, py2 = 0;
};
struct RoomFound {
    std::vector<RoomWall> walls;  // at most 99
    std::vector<int> symbols;     // at most 500
    std::vector<int> quads;       // at most 100
    // The eye stands on a drawn wall or opening line: nothing is filled
    // around it and no room is listed.
    bool eyeOnWall = false;
    // The eye stands in no room of the floor: in a court, closed or open to
    // the outside, or outside the house. No room is listed; a floor without
    // rooms entered does not tell, and is searched.
    bool eyeOutsideRooms = false;
};

// A box of the plan in canvas units.
struct SearchBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SearchBox&) const = default;
};
// The offscreen canvas of the room search is the perspective frame's scale
// at one pixel per canvas unit. The whole floor's box: the picture's frame,
// enlarged to hold every element of the floor with 20 units round it.
SearchBox FloorSearchBox(const tyo::FloorInput& in);
// The box of half-width `half` round the eye, within the floor's box: the
// search starts from the eye's room and doubles it while the fill runs to
// its edge.
SearchBox SearchWindow(const SearchBox& floor, int16_t ex, int16_t ey, int half);
void PrepareSearchCanvas(platform::Canvas& c, const SearchBox& b);
void PrepareSearchCanvas(platform::Canvas& c, const tyo::FloorInput& in);  // the whole floor
// The plan drawn on the canvas as it stands and the fill round the eye.
struct SearchFill {
    bool onLine = false;       // the eye on a drawn line: nothing filled
    bool seeded = false;       // the eye on the canvas
    bool reachedEdge = false;  // the fill ran to the canvas's edge
    int elements = 0;          // plan lines drawn on the canvas
};
SearchFill FillAroundEye(const tyo::FloorInput& in, platform::Canvas& c, int16_t ex, int16_t ey);
// The room's elements from a canvas drawn and filled by FillAroundEye; a
// fill that reached the edge of the whole floor's canvas is outside the house.
RoomFound RoomTests(NaiClipper& v, const tyo::FloorInput& in, const platform::Canvas& c, const SearchFill& fill);
// Draws the plan, fills around the eye and lists the room's elements.
RoomFound RoomSearch(NaiClipper& v, const tyo::FloorInput& in, platform::Canvas& c);
// The pieces of plain wall n left beside the bay-window walls (kind 18) that
// lie on its line: a wall drawn through a bay window's opening stops at it,
// as if it had been entered in pieces. Empty when no bay window sits on the
// wall (the wall stands whole) or when one covers it end to end.
std::vector<std::array<int16_t, 4>> WallPiecesBesideBays(const tyo::FloorInput& in, int n, bool& cut);

// Room heights: WallStep and CeilingZ of the floor.
int16_t NaiWallStep(const tyo::FloorInput& in);
int16_t NaiCeilingZ(const tyo::FloorInput& in);

// Wall segments joined where one continues another (rows x1 y1 x2 y2 live).
struct Seg {
    int16_t x1, y1, x2, y2;
    bool live;
};
void MergeRoomSegments(std::vector<Seg>& rows);

// Batten lines of a "和室" ceiling over the stored rectangle (pairs 20 apart,
// the first position shifted by the wall step); none for a span under two
// divisions. Each line is x1 y1 x2 y2.
std::vector<std::array<int16_t, 4>> BattenLines(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                                int16_t wallStep);
// Height of a stair tread from its record fields 1..8: 6150 - level x 96 x
// the sign of field 2, the level carried by the signs of fields 3..8.
int16_t TreadZ(const int16_t (&f)[9]);

// NormalStep: a step of length wallStep square to the element (dx, dy).
void NormalStep(int dx, int dy, int16_t wallStep, int16_t& nx, int16_t& ny);

// The builder: one build for the eye and direction in m.view (cells 1-5, 7).
// A canvas, when given, receives the preview of each recorded edge.
class NaiBuilder {
public:
    NaiBuilder(NaiWork& m, const tyo::FloorInput& in, platform::Canvas* preview);
    // Runs the whole build; false when no room wall was found (the counts
    // are then 1 and the projected list empty), room.eyeOnWall telling an
    // eye on a wall line.
    bool Build(platform::Canvas& searchCanvas);

    // Parts, open for tests.
    void Setup();  // wedge, heights, empty model
    void AddEdge(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2);
    void AddFace(const int16_t (&v)[4][3]);
    void ModelElement(int elem, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // The floor-to-ceiling lines at the ends of a wall or opening that no
    // room element continues straight (at its ends, or, for an opening on a
    // wall drawn through it, along the wall between its ends).
    void WallEndEdges(int elem, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // OpeningHeights: head and foot z of a fitting from fields 7 and 8 (mm).
    static void OpeningHeights(int f7, int f8, int module, int16_t& headZ, int16_t& footZ);
    // BayWindowPass: the bay-window elements set aside by the room pass, a
    // missing pair of heights taken from a touching bay-window element.
    void BayWindowPass();
    void StairTread(int r);
    void Battens(int r);
    void RoomFeatures();
    // NaiFurniture: the room's plan lines and furniture, then the near-plane frame.
    void Furniture();
    void NearFrame();
    // A piece of furniture between the eye and the near frame that the
    // frame's floor or ceiling line would cut away whole (a low box close
    // to the eye) brings the frame in to its nearest point, the frame's
    // proportions kept, so that it is cut at the frame and not dropped.
    void FrameToNearFurniture();
    void HandOver();

    NaiClipper v;
    RoomFound room;
    int16_t wallStep = 0, ceilingZ = 0, floorZ = 6150;
    std::vector<std::array<int16_t, 4>> plainWalls;
    std::vector<int> bayElements;  // BayElementList, at most 99
    int16_t sx = 0, sy = 0;  // step vector of the current element
    double pic = 0;          // preview picture plane

private:
    int16_t F(int field, int elem) const;
    void Dispatch(int elem, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void BayOutline(int elem, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void BayWall(int elem, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t head, int16_t foot);
    bool bayPass_ = false;  // BayPassFlag
    std::vector<bool> isolatedBay_;  // bay sashes read as their kind
    void ColumnBody(int16_t x, int16_t y, int16_t hx, int16_t hy);
    void Opening(int elem, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    bool SidePiece(int elem) const;
    // The joins of entrance openings over the floor's type-44 parts ask the
    // parts and openings filed near their ends (with in.everyPair they go
    // over every element of the floor, as a check: the model is the same).
    bool JoinPartOf(int k, pers::JoinPart& part) const;
    const pers::JoinFiling& Joins() const;
    mutable std::unique_ptr<pers::JoinFiling> joins_;
    // The fitting library: the one handed in, else the program folder's, read once.
    const shared::symlib::SymbolLibrary& Fittings() const;
    mutable std::shared_ptr<const shared::symlib::SymbolLibrary> ownFittings_;
    // Turns, orders, stores and previews one edge already clipped.
    void StoreEdge(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2);
    // Where the plan side (x1, y1)-(x2, y2) of a column or a piece of
    // furniture crosses the near plane inside the view, the upright line of
    // the cut from zA to zB: a body the near plane cuts keeps its outline.
    void NearCut(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t zA, int16_t zB);
    void FurnitureBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t zA, int16_t zB);
    NaiWork& m_;
    const tyo::FloorInput& in_;
    platform::Canvas* preview_;
};

// Projection of the model (NaiDraw) into m.screen; with a canvas, cleared and
// drawn. Ends at the eye's depth are skipped.
void NaiDraw(NaiWork& m, int zoom, int16_t eyeHeight, platform::Canvas* canvas);
// The picture's cut for the work's view: the picture's sides, the near depth
// given and, once built, the room's near frame.
NaiPictureClip NaiWorkClip(const NaiWork& m, double pic, int16_t eyeHeight, double nearDepth = 0);

}  // namespace design::interior
