#pragma once
// The table work of room allocation (EditMode 1), without any window: room
// types of the palette entries, the marks of closets, voids, board floors and
// verandas, tatami joints, name labels, the overlap test, room numbering with
// the triangle test, the stairs (flight rectangle, straight and winding
// treads, tread coding) and the deletion by box.
//
// Every command is planned in full first (RoomCommand) and then stored as a
// whole, or refused as a whole when the floor's tables could not take it.
// Coordinates are plan coordinates: tenths of a canvas unit, 16-bit.
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace design {

inline constexpr const char* RoomFullMessage = "データの最大容量に達しましたのて一度保存して終って下さい｡";
inline constexpr const char* RoomOverlapMessage = "設定領域が重なっていますのでやり直して下さい｡";
inline constexpr const char* RoomMessageTitle = "室名設定";
// pi as the room and stairs geometry takes it.
inline constexpr double RoomPi = 3.14159;

// Room type stored by a room tool 0..19 (palette list index); 0 for other tools.
int RoomTypeOfTool(int tool);

// Half wall thickness in plan coordinates: wall mm / 2 x (96 / module) x 10.
double RoomHalfWallPlan(int wallMm, int moduleMm);
// The stairs' pull-in from the walls: 10 x (Int(96 / module x wall) / 2 + 0.1) + 10.
double StairsInsetOf(int wallMm, int moduleMm);

// One room row, fields 1..8 at [0]..[7].
using RoomRow = std::array<int16_t, 8>;
// One annotation element as room input writes it: fields 1..5 at [0]..[4].
using MarkElem = std::array<int16_t, 5>;

// A line before it is stored (single precision, as the stores take it).
struct MarkLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int kind = 1;
};
// KigoLineSet's element: ends ordered, then each rounded half to even.
MarkElem LineElement(MarkLine l);

// ---- marks of the room tools ------------------------------------------------------

struct PlanBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
};
// The box shrunk by hw on every side, each corner rounded half to even.
PlanBox InnerBox(const PlanBox& b, double hw);
// Diagonals of the inner box: closets kind 1, voids kind 2.
std::vector<MarkLine> CrossLines(const PlanBox& b, double hw, int kind);
// Floor-board lines of "板の間" along the longer side, every 80.
std::vector<MarkLine> BoardLines(const PlanBox& b);
// Inner outline of a veranda.
std::vector<MarkLine> VerandaLines(const PlanBox& b, double hw);
// Tatami joints of a Japanese room (kind 6); none for a size not in the patterns.
std::vector<MarkLine> TatamiLines(const PlanBox& b, double hw);
// The size class of an inner length in half modules (remainders 1-2 exact).
int HalfModules(int length);

// The name label of a stored box: 0, 2 or 4 character elements (kind 9).
std::vector<MarkElem> LabelElements(const PlanBox& b, int roomType, bool labelOn);

// ---- store rules ---------------------------------------------------------------------

// Whether a new box overlaps a stored box room of the floor (triangles,
// deleted rows and treads never block; touching edges do not overlap).
bool BoxOverlapsRoom(int floor, const PlanBox& b);

// What one command stores: room rows, then annotation elements, in order.
struct RoomCommand {
    std::vector<RoomRow> rows;
    std::vector<MarkElem> elems;
};
// Whether the floor's tables can take the whole command (rows up to 1000,
// annotation elements up to 4500).
bool CommandFits(int floor, const RoomCommand& c);
// Appends the command's rows and elements; `drawRow` and `drawElem` (when
// set) are called with each new index after it is stored.
void StoreCommand(int floor, const RoomCommand& c, const std::function<void(int)>& drawRow = {},
                  const std::function<void(int)>& drawElem = {});

// ---- room numbering ---------------------------------------------------------------------

// Field 8's number for the "室番" list index (0 "なし", 1 "Ａ１" .. 72 "Ｈ９").
int RoomNumberOfEntry(int listIndex);
// 1 when (x, y) lies in the triangle (fields 1-2, 3-4, 6-7 of `row`), else 0.
// The edges belong to the triangle, the third vertex alone does not.
// `roundCrossing` rounds the crossing on the first edge before the segment test.
int SankakuChk(const RoomRow& row, double x, double y, bool roundCrossing = true);
// The rooms in use of the floor that contain (x, y) (boxes with their border,
// triangles by SankakuChk; treads never), in ascending order.
std::vector<int> RoomsAtPoint(int floor, int x, int y);
// Gives each of those rooms the number, keeping its triangle mark.
std::vector<int> SitubanSet(int floor, int x, int y, int listIndex);

// ---- stairs ----------------------------------------------------------------------------

struct PlanPt {
    int x = 0, y = 0;
    bool operator==(const PlanPt&) const = default;
};
struct Flight {
    PlanPt a, b, c, d;  // corners in order around the rectangle
    int w = 0;          // longer side, rounded
};
// The flight rectangle of three stairs picks: A and D on the line of the
// first two (A the one nearer the foot of the third, P2 on a tie).
Flight FlightRect(PlanPt p1, PlanPt p2, PlanPt p3);
// Direction angle of a vector, 0 to below 2 pi (pi = 3.14159).
double VecAngle(int dx, int dy);

// One tread: vertices V1..V4 in order around it.
struct Tread {
    std::array<double, 4> x{}, y{};
};
// The treads of a straight flight. Variant 1 asks `chooseCount` (with the
// proposed count) for the number of steps; variant 7 makes one tread.
std::vector<Tread> StraightFlight(const Flight& f, double inset, int variant,
                                  const std::function<int(int proposed)>& chooseCount = {});
// Whether a winder ray's end (cx, cy) snaps to the pulled-in far corner (tx, ty).
bool SnapsToFarCorner(double cx, double cy, double tx, double ty);
// The treads of a winder square, variants 3..6 (tools 21..24).
std::vector<Tread> WinderTreads(const Flight& f, double inset, int variant);
// The row of tread j (from 1) of stairs with first step number s.
// Raises error 6 when a coordinate cannot be coded (above 22767).
RoomRow TreadRow(const Tread& t, int s, int j);
// The step number a tread row codes (0..63) and whether it descends.
int TreadStep(const RoomRow& row);

// The rows of a whole stairs pick (stairwell rows then treads); empty when
// the picks end the command. `beep` is set when the flight is too short.
struct StairsPlan {
    std::vector<RoomRow> rows;
    bool beep = false;
};
// `beforeTreads` (when set) sees the stairwell rows before the treads are
// made (and the step count is asked for).
StairsPlan PlanStairs(PlanPt p1, PlanPt p2, PlanPt p3, int kind, int firstStep, double inset,
                      const std::function<int(int proposed)>& chooseCount = {},
                      const std::function<void(const std::vector<RoomRow>&)>& beforeTreads = {});

// ---- deletion by box -----------------------------------------------------------------

// What the deletion of a box changes on the floor: annotation elements
// deleted or cut, split remainders appended, room rows and treads deleted.
struct DeletionPlan {
    std::vector<std::pair<int, MarkElem>> changed;  // elements in use: index, new fields 1-5
    std::vector<MarkElem> appended;                 // split remainders, in order
    std::vector<int> deletedRooms;                  // room rows and treads
};
// How the box is cleared: room deletion (the default) keeps dimension lines
// and figures and deletes rooms and treads inside; the annotation cut-out
// deletes dimension lines and figures inside the box too, deletes only
// treads of the room table, and takes crossings as the cut-out does.
struct BoxClearPolicy {
    bool cutOut = false;
};
DeletionPlan PlanHeyaDel(int floor, int xa, int ya, int xb, int yb, const BoxClearPolicy& policy = {});
// Whether the floor's annotation table can take the appended remainders.
bool DeletionFits(int floor, const DeletionPlan& p);
void ApplyDeletion(int floor, const DeletionPlan& p);

}  // namespace design
