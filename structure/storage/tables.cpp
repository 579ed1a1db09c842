/*
 * Sizes the shared element tables and puts their counters back to 1, the index of the first free
 * element. CutTable and AllocateTable both go through Shape, which sets table and counter together
 * so that a counter never points past contents that are gone. InitTables gives the starting state;
 * a table must then be allocated before elements beyond the token size are stored.
 */
#include "structure/storage/tables.h"

namespace structure {

namespace {

using B = base::Bounds;

// Floors are indexed from 1, so the bounds are set before the loop writes c(1) to c(5).
void Counters1(base::Table<int16_t, 1>& c) {
    c.ReDim(std::array<B, 1>{B{1, MaxFloors}});
    for (int f = 1; f <= MaxFloors; ++f) c(f) = 1;
}

void ShapeSingle(base::Table<int16_t, 2>& t, int values, int elements) {
    t.ReDim(std::array<B, 2>{B{1, values}, B{1, elements}});
}

void ShapeFloors(base::Table<int16_t, 3>& t, int values, int elements) {
    t.ReDim(std::array<B, 3>{B{1, MaxFloors}, B{1, values}, B{1, elements}});
}

void ShapePlan(int plan, int symbols, int rooms) {
    PlanElementTable.ReDim(std::array<B, 3>{B{1, 9}, B{1, MaxFloors}, B{1, plan}});
    SymbolElementTable.ReDim(std::array<B, 3>{B{1, 8}, B{1, MaxFloors}, B{1, symbols}});
    RoomTable.ReDim(std::array<B, 3>{B{1, 8}, B{1, MaxFloors}, B{1, rooms}});
    Counters1(PlanElementCount);
    Counters1(SymbolElementCount);
    Counters1(RoomCount);
}

// `full` changes only the element bound: the column table holds 5 × 5 × 700 values at full size
// and 5 × 5 × 10 when cut.
void Shape(StructTable t, bool full) {
    switch (t) {
    case StructTable::Foundation:
        ShapeSingle(FoundationTable, 5, full ? FoundationCapacity : CutSize);
        FoundationCount = 1.0f;
        break;
    case StructTable::SillFraming:
        ShapeSingle(SillFramingTable, 6, full ? SillFramingCapacity : CutSize);
        SillFramingCount = 1;
        break;
    case StructTable::Column:
        ShapeFloors(ColumnTable, 5, full ? ColumnCapacity : CutSize);
        Counters1(ColumnCount);
        break;
    case StructTable::RoofFraming:
        ShapeFloors(RoofFramingTable, 7, full ? RoofFramingCapacity : CutSize);
        Counters1(RoofFramingCount);
        break;
    case StructTable::Equipment:
        ShapeFloors(EquipmentTable, 5, full ? EquipmentCapacity : CutSize);
        Counters1(EquipmentCount);
        break;
    }
}

}  // namespace

// The element tables keep their size and values here; only the counters say they are empty. The
// floor areas are cleared by giving their table its bounds again.
void ResetCounters() {
    FoundationCount = 1.0f;
    SillFramingCount = 1;
    Counters1(ColumnCount);
    Counters1(RoofFramingCount);
    Counters1(EquipmentCount);
    Counters1(PlanElementCount);
    Counters1(SymbolElementCount);
    Counters1(RoomCount);
    FloorAreaTable.ReDim(std::array<B, 1>{B{1, MaxFloors}});
}

void CutTable(StructTable t) { Shape(t, false); }
void AllocateTable(StructTable t) { Shape(t, true); }

void AllocatePlanTables() { ShapePlan(PlanElementCapacity, SymbolElementCapacity, RoomCapacity); }

void InitTables() {
    for (StructTable t : {StructTable::Foundation, StructTable::SillFraming, StructTable::Column,
                          StructTable::RoofFraming, StructTable::Equipment})
        CutTable(t);
    // Smaller than the full sizes of AllocatePlanTables, so that call must come before a plan
    // needs, say, element 3001.
    ShapePlan(3000, 4000, 1000);
    ResetCounters();
    DrawingTotals.fill(0);
}

}  // namespace structure
