#pragma once
// The plan-detail generator: turns the floor plan of every floor into detail
// lines (wall faces, finishes, posts and studs, opening ends, room marks,
// wall and column finish lines) and writes them to the work files. It works
// on its own copy of the plan (HsPlan); the design tables stay as loaded.
#include "design/detail/generator/hs_geometry.h"
#include "design/detail/generator/hs_work.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace base {
class Trap;
}

namespace design::plan_detail {

// What the element pass hands to the drawing routine of a kind (after the
// end treatment): the possibly moved points, fields 5 to 8, the direction of
// the moved element, the hand sign of doors, the room classes on each side,
// the join states, the end codes (0 nothing, 1 post, 2 extension) and the
// post flags A (first table point) and B (second table point).
struct HsHandOver {
    int index = 0;  // element number in the floor's table
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::array<int16_t, 4> fields{};  // fields 5 to 8
    Direction dir;
    bool hasDirection = false;  // columns are handed over without one
    int hand = 1;
    int leftClass = 0, rightClass = 0;
    int join1 = 0, join2 = 0;
    int end1 = 0, end2 = 0;
    int postA = 0, postB = 0;
    float e = 0;  // extra extension, canvas units
    int kind() const { return fields[0] % 100; }
};

// A face the wall-face pass finishes: the face lies on the left of
// (x1, y1)->(x2, y2) as seen on the screen; kind 1 towards an ordinary room,
// 2 towards the outside.
struct WallFace {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int kind = 0;
};

class HsGenerator;
// The drawing routine of a plan element kind (2 to 18). Openings and columns
// are drawn by the routines registered here; an empty entry draws nothing.
using HsKindRoutine = std::function<void(HsGenerator&, const HsHandOver&)>;
inline std::array<HsKindRoutine, 19> HsKindRoutines;

// A line drawn on the preview of a floor: kind 1, 2, 3 (lines), 6 (box) or
// 1000 and more (arc: centre, radius, start angle).
using HsPreview = std::function<void(int floor, int kind, int16_t, int16_t, int16_t, int16_t)>;

class HsGenerator {
public:
    HsGenerator(HsPlan plan, HsWorkFiles& out);

    HsPreview preview;      // may be empty
    bool takeOver = false;  // the answer Yes to "記号取り込みしますか？"

    // The whole generation: the annotation take-over, then every floor. Each
    // element of each pass is a step of the trap; false when it was left.
    bool run(base::Trap& trap);
    void takeOverAnnotation(base::Trap& trap);
    bool floorPasses(int floor, base::Trap& trap);

    // ---- Shared entries for the drawing routines ----------------------------
    const HsConstants& k() const { return k_; }
    HsPlan& plan() { return plan_; }
    const HsPlan& plan() const { return plan_; }
    int floor() const { return floor_; }
    std::vector<WallFace>& WallFaceList() { return faces_; }
    int roomClassAt(int px, int py) const { return RoomClassAt(plan_, floor_, px, py); }
    // The drawing entries: the preview of the floor, then the work file.
    void drawLine(int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void drawLine(int kind, PlanPoint a, PlanPoint b) { drawLine(kind, a.x, a.y, b.x, b.y); }
    void drawArc(int16_t x, int16_t y, int16_t r, int16_t a, int kind);
    // General local line: (u1, v1)-(u2, v2) relative to the origin.
    void LocalLine(int ox, int oy, const Direction& d, float u1, float v1, float u2, float v2, int kind = 1);
    // The two-origins entry: local (u1, v1) from P1 to local (u2, v2) from P2.
    void twoOrigins(int x1, int y1, int x2, int y2, const Direction& d, float u1, float v1, float u2, float v2,
                    int kind = 1);
    // Both face lines at +w then -w, inset i at both ends.
    void FacePair(int x1, int y1, int x2, int y2, const Direction& d, float i, float w);

    // ---- Passes of one floor (public for the tests) ---------------------------
    void wallOne(int i);
    void elementOne(int i);
    void roomOne(int r);
    void finishOne(const WallFace& face);
    void columnOne(int i);
    void passThroughOne(int i);
    // EndJoins of element i with the ends P1, P2: the two join states.
    std::array<int, 2> EndJoins(int i, int x1, int y1, int x2, int y2) const;
    bool WallAtAngle(int qx, int qy, float theta) const;
    void setFloor(int floor) { floor_ = floor; }

private:
    // One stretch of wall i (the whole wall, or one beside its openings);
    // `classes` writes the room classes into the wall's fields 6 and 7.
    void wallPiece(int i, int x1, int y1, int x2, int y2, bool classes);
    void tatami(int x1, int y1, int x2, int y2);
    void cross(int x1, int y1, int x2, int y2, float d);
    int endCode(int join, int left, int right, bool first, int x1, int y1, int x2, int y2) const;
    PlanPoint moved(int x, int y, const Direction& d, float along) const;

    HsPlan plan_;
    HsWorkFiles& out_;
    HsConstants k_;
    int floor_ = 1;
    // The openings and waist walls of floor cutsFloor_, filed for its walls.
    std::optional<shared::FloorOpeningFiling> cuts_;
    int cutsFloor_ = 0;
    HsFile file_ = HsFile::Hxs;
    std::vector<WallFace> faces_;  // WallFaceList of the floor
};

}  // namespace design::plan_detail
