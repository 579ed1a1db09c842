#pragma once
// The geometry and store rules of roof plan input: height codes, the eaves
// overhang, the roof snap points, the eaves ranges with their guides, the
// eaves and sketch lines, and the roof-face builder with its roof lines and
// tile lines. The roof input procedure (yane_input.cpp) collects the picks
// and calls these; every drawing goes to the canvas given (none: not drawn).
#include "base/table.h"

#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
}

namespace design {

struct RoofPoint {
    int x = 0;
    int y = 0;
    bool operator==(const RoofPoint&) const = default;
};

// ---- numbers -----------------------------------------------------------------------

// (615 - h * 96 / module) * 10, unrounded, and rounded half to even to 16 bits.
double RoofHeightCodeValue(double mm, int module);
int16_t RoofHeightCode(double mm, int module);
// The height in mm above ground of a code: module / 960 * (6150 - code), rounded.
int RoofHeightFromCode(int code, int module);
// The eaves overhang in PlanCoord: w = width / round(module / 2) * 480 in
// single precision, then floor(w / 40 + 0.5) * 40.
float EavesOffset(int widthMm, int module);

// ---- snap points and construction aids ---------------------------------------------

// Registers one roof snap point (a duplicate of a lower slot is not
// registered again) and marks a new one on the canvas in `colour`. True when
// the point was new.
bool YaneTenAdd(RoofPoint p, platform::Canvas* cv, int colour = 13);
// Both ends of a segment, marked in colour 10.
void YaneTenAdd2(RoofPoint a, RoofPoint b, platform::Canvas* cv);
// The registered snap points, slot 1 first (unset slots included).
std::vector<RoofPoint> RoofSnapPoints();

// Tool 0: the eaves range around the ordered box p1-p2 (p1 top-left) with
// the overhang e, its guides and snap points, and the crossing guides.
void EavesRange(RoofPoint p1, RoofPoint p2, float e, platform::Canvas* cv);
// The crossing guides of the newest eaves range against every earlier one.
void NokiKosaDsp(platform::Canvas* cv);
// Tool 1: the two eaves lines beside the ordered line p1-p2.
void EavesLines(RoofPoint p1, RoofPoint p2, float e, platform::Canvas* cv);
// Tool 2: the sketch line p1-p2.
void SketchLine(RoofPoint p1, RoofPoint p2, platform::Canvas* cv);

// ---- roof faces ---------------------------------------------------------------------

// A copy of the roof tables that one pick builds on; committed as a whole.
struct RoofScratch {
    base::Table<int16_t, 3> lines;  // RoofPlanData.lines, 500 records
    base::Table<int16_t, 3> tiles;  // RoofPlanData.faces, 1500 records
    int next[4] = {0, 1, 1, 1};     // RoofPlanNext(1, 1, 1..3)
};
// The roof tables of the project, in their working shapes.
RoofScratch TakeRoofScratch();
void CommitRoofScratch(RoofScratch& s);

struct RoofFaceInput {
    std::vector<float> xs, ys;  // picked outline points 1..n, canvas units
    float refX = 0, refY = 0;   // the reference pick, canvas units
    float level = 0;            // height code of the reference line
    int mode = 0;               // 0 eaves, 1 ridge, 2 flat roof
    float pitch = 0;            // rise per unit run
    int eavesWidthMm = 0;
    int eavesHeightMm = 0;
    int tileDirection = 0;  // 0 square to the reference edge, 1 parallel
    int floor = 1;
};

enum class RoofBuildOutcome {
    Built,        // the face is in the scratch tables
    TooFew,       // fewer than three corners
    NotClosed,    // the outline does not close on its first corner
    NoReference,  // no edge under the reference pick
    Full,         // a table or the face numbers would overflow
};

struct RoofBuildResult {
    RoofBuildOutcome outcome = RoofBuildOutcome::TooFew;
    int linesFrom = 0, linesTo = 0;  // stored roof-line records [from, to)
    int tilesFrom = 0, tilesTo = 0;  // stored tile-line records [from, to)
};

// The face measures of the last build (for tests).
struct RoofFaceMeasures {
    int depthAbs = 0, depthPos = 0, depthNeg = 0;
    float footReachE = 0, footReachS = 0;
    float faceSide = 0;
    RoofPoint refStart, refEnd;
    int m = 0;  // slots of the cleaned outline
};
const RoofFaceMeasures& LastRoofFace();

// Builds one roof face on the scratch tables (Built), or leaves them as they
// were (any other outcome). Beeps as the builder does; draws nothing.
RoofBuildResult YaneMenSaku(RoofScratch& s, const RoofFaceInput& in);

// The roof-line capacity (records), the builder's limit on roof lines, the
// face-number limit and the tile-line limit.
inline constexpr int RoofLineRecords = 500;
inline constexpr int RoofBuilderLineLimit = 300;
inline constexpr int RoofFaceNumberLimit = 100;
inline constexpr int RoofTileLineLimit = 1499;

}  // namespace design
