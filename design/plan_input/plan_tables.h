#pragma once
// The table work of plan input (EditMode 0) on the design tables, without any
// window: converting picks to plan coordinates, the point order of segment
// elements, the store step with its capacity limit and duplicate test, the
// hand and side digits of doors, the inner shoji, deletion by point and by
// box, the two mirrors, the floor area of an outline and the floor copy.
//
// Plan coordinates are tenths of a canvas unit (96 units = one module).
#include <cstdint>
#include <functional>
#include <vector>

namespace design {

// Plan input stores into slots 1..3000 of a floor; the room and annotation
// inputs append while their counters are at most 1000 and 4500.
inline constexpr int PlanStoreLimit = 3000;
inline constexpr int RoomStoreLimit = 1000;
inline constexpr int SymbolStoreLimit = 4500;

// The box shown when a floor's table is full, and its title.
inline constexpr const char* PlanFullMessage = "データの容量に達しました｡保存して終って下さい｡";
inline constexpr const char* PlanFullTitle = "平面図入力エラー";

// Two points of an element, plan coordinates.
struct PlanSeg {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const PlanSeg&) const = default;
};

// A canvas value (single precision) x 10, rounded half to even.
int16_t ToPlanCoord(float canvasValue);

// The point order of segment elements: P1 the end of smaller x, or of smaller
// y when both ends share x.
void ApplyPointOrder(PlanSeg& p);
// Whether the input frame orders the two picks of this tool and pick style.
bool OrdersPoints(int tool, int pickStyle);
// Tools that store the projection digit 3 (bay-window entries, corrected outer wall).
bool IsProjectingTool(int tool);

// ---- the store step -----------------------------------------------------------

enum class StoreOutcome { Stored, Duplicate, Full };
struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Full;
    int index = 0;  // the new element's index when stored, else 0
};
// Stores an element on `floor` unless the floor is full or a live element of
// the same kind (projection digit ignored) has the same four coordinates.
// A stored element sets the plan-changed flag. Nothing else is touched.
StoreResult StorePlanElement(int floor, const PlanSeg& p, int kind, int f6, int f7, bool projecting);
// True when the next element of the floor cannot be stored.
bool PlanFloorFull(int floor);

// ---- doors --------------------------------------------------------------------

// Orders P1-P2 and returns the end digit: 0 when the first pick stayed P1.
int OpenEndDigit(PlanSeg& p);
// Side digit of the third pick (cx, cy) against the ordered opening P1-P2.
int OpenSideDigit(const PlanSeg& p, int cx, int cy);

// ---- inner shoji -----------------------------------------------------------------

// The first sliding door of the floor (x1 not 0) under the click, 0 for none.
int FindSlidingDoorAt(int floor, int px, int py);
// The door moved 40 to the chosen side: towards -x (vertical door) or +y for
// `yes`, the other way otherwise.
PlanSeg ShojiShift(const PlanSeg& door, bool yes);

// ---- deletion -----------------------------------------------------------------------

// Every live element of the floor hit by the point (px, py), or lying in the
// box, in ascending order. For each hit, `erase` (when set) runs with the
// element still whole, then its field 5 becomes 0. Returns the hit indexes.
std::vector<int> DeleteAtPoint(int floor, int px, int py, const std::function<void(int)>& erase = {});
std::vector<int> DeleteInBox(int floor, int xa, int ya, int xb, int yb,
                             const std::function<void(int)>& erase = {});
// Kinds positioned by point 1 alone (the columns).
bool IsPointKind(int kind);

// ---- mirrors ---------------------------------------------------------------------------

// The annotation elements, rooms and plan elements of `floor`, mirrored about
// y = 3750 (up-down) or x = 5600 (left-right).
void MirrorFloorUpDown(int floor);
void MirrorFloorLeftRight(int floor);
// The sliding-door variant code maps (16 entries each).
int HikiCodeMap(int code, bool ends);  // -1 when the code is not in the list

// ---- floor area ------------------------------------------------------------------------

// Area in square metres of the closed outline of picked points 1..n (canvas
// units; point n equals point 1), by the module in mm.
double OutlineArea(const std::vector<float>& xs, const std::vector<float>& ys, int moduleSize);

// ---- floor copy ------------------------------------------------------------------------

// Appends the live annotation elements, rooms and plan elements of `source`
// to `target` and gives it the source's floor area. Refuses (false, nothing
// changed) when any of the target's tables could not take the copy.
bool CopyFloor(int source, int target);

}  // namespace design
