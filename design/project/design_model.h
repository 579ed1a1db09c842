#pragma once
// The design model in memory: the plan of every floor, the roof plan, the CG
// parts, the open face drawing and the open line drawing, each with its
// next-free counter, and the small parameter table.
//
// Counters hold the next free element index (1 = empty table). An element
// inside the counted range may still be deleted: each table has its own live
// test below. The tables are indexed (field, floor, element) for the plan,
// (face, value, element) for face drawings and (value, element) for lines.
#include "base/table.h"

#include <QtCore/QString>
#include <cstdint>

namespace design {

inline constexpr int MaxFloors = 5;
inline constexpr int PlanElementCapacity = 3010;
inline constexpr int SymbolElementCapacity = 4510;
inline constexpr int RoomCapacity = 1010;
inline constexpr int RoofLineCapacity = 500;
inline constexpr int RoofFaceCapacity = 1500;
inline constexpr int CgPartCapacity = 3000;
inline constexpr int LineListCapacity = 5000;

// Plan elements: fields 1..9 x floor 1..5 x element 0..3010.
inline base::Table<int16_t, 3> PlanElementTable;
inline base::Table<int16_t, 2> PlanElementNext;  // (1, floor)
// Annotation elements: fields 1..8 x floor 1..5 x element 0..4510.
inline base::Table<int16_t, 3> SymbolElementTable;
inline base::Table<int16_t, 2> SymbolElementNext;  // (1, floor)
// Rooms: fields 1..8 x floor 1..5 x room 0..1010.
inline base::Table<int16_t, 3> RoomTable;
inline base::Table<int16_t, 1> RoomNext;  // (floor)
// Floor area of floors 1..5, square metres.
inline base::Table<float, 1> FloorAreaTable;

// The roof plan: roof-line table (1..1, field 1..10, element 1..500) and
// roof-face table (1..1, field 1..9, element 1..1500).
struct RoofPlanTables {
    base::Table<int16_t, 3> lines;
    base::Table<int16_t, 3> faces;
};
inline RoofPlanTables RoofPlanData;
// Field 10 of a roof line: 1 when the user set its kind by hand (種類変更),
// so that no tidy-up or reading judges it again; kept in the roof plan file
// as the record's hand-set mark (0 for a line the builder stored).
inline constexpr int RoofLineHandSetField = 10;
// (1,1,1) roof lines, (1,1,2) roof faces, (1,1,3) third counter of the roof input.
inline base::Table<int16_t, 3> RoofPlanNext;

// CG parts: values (field 1..10 x floor 1..5 x part 0..3000) and file names
// (floor 1..5 x part 0..3000, full paths in memory).
inline base::Table<float, 3> CgPartTable;
inline base::Table<QString, 2> CgPartNames;
inline base::Table<int16_t, 1> CgPartCount;  // (floor): parts 1..count in use

// The open face drawing (face, value 1..5, element) and its counters (face).
inline base::Table<int16_t, 3> FaceDrawingTable;
inline base::Table<int16_t, 1> FaceNext;
// The open line drawing (value 1..5, line 1..5000): x1, y1, x2, y2, colour.
inline base::Table<int16_t, 2> DrawingLineList;
inline int16_t DrawingLineNext = 1;
// (1,1), (1,2): face-drawing header parameters; (1,15): wall-edit flag.
inline base::Table<int16_t, 2> DrawingParams;

// ---- Live-element tests (by the field that marks a deleted element) ----

// Kind = field 5 modulo 100, the remainder taking the sign of field 5.
inline int PlanKind(int field5) { return field5 % 100; }
inline bool IsLivePlanElement(int field5) { return PlanKind(field5) > 0; }
inline bool IsLiveSymbolElement(int field5) { return field5 > 0; }
inline bool IsLiveRoom(int field5) { return field5 != 0; }
inline bool IsLiveRoofElement(int field7) { return field7 > 0; }
inline bool IsLiveCgPart(float field9) { return field9 > 0; }
inline bool IsLiveFaceElement(int value5) { return value5 > 0; }
inline bool IsLiveLine(int value5) { return value5 > 0; }

// ---- Shapes ----

// Start-up shapes and contents (counters 1, CgPartCount 0).
void ResetDesignModel();
// The working shapes of the three plan tables (elements 0..capacity), zeroed.
void ShapePlanTables();
// Roof tables with `lines` and `faces` elements, zeroed; counters 1 and 2 = 1.
void ShapeRoofTables(int lines, int faces);
// FaceDrawingTable faces 1..faces x values 1..5 x elements 1..elements, zeroed.
void ShapeFaceTable(int faces, int elements);
// FaceNext faces 1..faces, all 1.
void ShapeFaceNext(int faces);
// DrawingLineList values 1..5 x lines 1..lines, zeroed; DrawingLineNext = 1.
void ShapeLineList(int lines);
// The released face table of a saved drawing: 0..4 x 0..5 x 0..2, zeroed.
void ReleaseFaceTable();
// CG part tables in their working shape, empty; CgPartCount 0.
void ShapeCgTables();
// Sets the plan counters of every floor to 1 (the plan is empty afterwards).
void EmptyPlanCounters();

}  // namespace design
