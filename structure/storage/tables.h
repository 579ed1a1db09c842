#pragma once
// The element tables of the structural program: one per drawing kind, with
// counters that hold the next free element index (1 = empty), and the design's
// floor plan of the same project as background.
//
// An element is present when its test value is above 0: value 5 of a
// foundation, sill, roof framing or equipment element, value 3 of a column.
// Only the open kind's table (with its background) and the plan tables are
// held at full size; the others are cut to a token size by every opening.
#include "base/table.h"

#include <array>
#include <cstdint>

namespace structure {

inline constexpr int MaxFloors = 5;
inline constexpr int FoundationCapacity = 2000;
inline constexpr int SillFramingCapacity = 1000;
inline constexpr int ColumnCapacity = 700;
inline constexpr int RoofFramingCapacity = 3000;
inline constexpr int EquipmentCapacity = 700;
inline constexpr int PlanElementCapacity = 3010;
inline constexpr int SymbolElementCapacity = 4510;
inline constexpr int RoomCapacity = 1010;
// Elements of a cut table.
inline constexpr int CutSize = 10;

// Foundation plan (value 1..5, element); the counter is a float holding a whole number.
inline base::Table<int16_t, 2> FoundationTable;
inline float FoundationCount = 1.0f;
// Sill and floor framing plan (value 1..6, element).
inline base::Table<int16_t, 2> SillFramingTable;
inline int16_t SillFramingCount = 1;
// Column plan (floor 1..5, value 1..5, column).
inline base::Table<int16_t, 3> ColumnTable;
inline base::Table<int16_t, 1> ColumnCount;  // (floor)
// Roof framing plan (floor, value 1..7, member).
inline base::Table<int16_t, 3> RoofFramingTable;
inline base::Table<int16_t, 1> RoofFramingCount;  // (floor)
// Electrical or plumbing plan, whichever was opened last (floor, value 1..5, element).
inline base::Table<int16_t, 3> EquipmentTable;
inline base::Table<int16_t, 1> EquipmentCount;  // (floor)

// The design's floor plan (field, floor, element) with per-floor counters.
inline base::Table<int16_t, 3> PlanElementTable;
inline base::Table<int16_t, 1> PlanElementCount;
inline base::Table<int16_t, 3> SymbolElementTable;
inline base::Table<int16_t, 1> SymbolElementCount;
inline base::Table<int16_t, 3> RoomTable;
inline base::Table<int16_t, 1> RoomCount;
// Floor area of floors 1..5 in square metres.
inline base::Table<float, 1> FloorAreaTable;

// One header value per drawing kind (1-10), divided by 10: entry 1 from the
// ".K1" header word 2, as the take-off and the drawing loader read it.
inline std::array<float, 11> KindHeaderValue{};

// Values a command processor hands to the save for the drawing file's header (1..30).
inline std::array<int16_t, 31> DrawingTotals{};

// The tables a kind keeps at full size.
enum class StructTable { Foundation, SillFraming, Column, RoofFraming, Equipment };

// Every table at token size, every counter 1, the plan tables at their start
// size (3000, 4000, 1000 elements), floor areas 0.
void InitTables();
// Every structural counter 1 and the floor areas 0.
void ResetCounters();
// The table at token size, contents gone, its counters 1.
void CutTable(StructTable t);
// The table at full size, all values 0, its counters 1.
void AllocateTable(StructTable t);
// The plan tables at full size (3010, 4510, 1010), empty, counters 1.
void AllocatePlanTables();

}  // namespace structure
