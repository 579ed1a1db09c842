#pragma once
// Click input of the detail drawings (plan detail EditMode 20, section detail
// EditMode 21): the append steps with each drawing's own capacity, the line,
// rectangle, circle and three-point arc tools on the current sheet
// (CurrentFloor) of FaceDrawingTable. Coordinates are tenths of a canvas
// unit, y down.
#include "shared/three_point_arc/three_point_arc.h"

#include <optional>

namespace design {

inline constexpr int PlanDetailCapacity = 5000;
inline constexpr int SectionDetailCapacity = 15000;
inline constexpr const char* DetailFullMessage = "データの最大容量に達しました。";
inline constexpr const char* DetailFullTitle = "詳細図作成";

// Thrown by the append step after the capacity message: the click ends.
struct DetailFull {};

// Shapes and empties FaceDrawingTable and FaceNext for a detail drawing:
// sheets 1-5 of 5000 (plan detail) or one sheet of 15000 (section detail).
void ShapeDetailTable(bool section);
// Elements the current drawing holds per sheet (its table's own bound).
int DetailCapacity();

struct DetElem {
    int e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0;
};

// Start of every click: DrawingParams (1,1) below 1 -> 10, (1,2) below 1600
// -> 1820; ModuleSize := (1,2).
void DetStart();
// Room for `count` more elements on the current sheet; otherwise beeps,
// shows the capacity message and throws DetailFull (nothing stored).
void DetEnsureRoom(int count);
// Appends the element to the current sheet and draws it on the drawing
// window when one is open (DetailFull when full).
void DetAddOne(const DetElem& e);
// The same after putting the left end first (the upper one when x is equal).
void DetAddLine(DetElem e);

// Tools 3-5: a kind 1/2/3 line from P1 to P2.
void DetLineTool(int code, int x1, int y1, int x2, int y2);
// Tool 6: four kind 1 lines, all or none.
void DetRectangleTool(int x1, int y1, int x2, int y2);
// Tool 7: a full circle (kind 7284) of centre P1, radius in canvas units.
void DetCircleTool(int x1, int y1, double radius);
// The detail editor's arc through P1, P3 to P2 (tenths); nothing when the
// points give no arc.
std::optional<shared::ArcElement> DetArc(int x1, int y1, int x2, int y2, int x3, int y3);
// Tool 8: the arc stored, or a beep when there is none. True when stored.
bool DetArcTool(int x1, int y1, int x2, int y2, int x3, int y3);

}  // namespace design

namespace design {
// The click handler of the detail editor (EditMode 20, 21): one completed
// pick of PickState and CursorPos, by the tool in the sub-command (0-19, 50),
// inside a trap; a full sheet ends the click with what it stored before.
void DetClick();
}  // namespace design
