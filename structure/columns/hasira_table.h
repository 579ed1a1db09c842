#pragma once
// The column plan's table rules: the default species and size classes of the
// master data, generation from the design's floor plan with grading by the
// faces a column shows to Japanese-style rooms, and the column list.
// Plain functions over ColumnTable / ColumnCount (the floor's next free
// record) and the plan tables, so that tests call them directly.
#include "structure/common/quantity_list.h"

#include <QtCore/QString>
#include <array>
#include <vector>

namespace base {
class RecordFile;
}

namespace structure {

namespace master {
class MemberMaterialTable;
class MaterialNameTable;
}  // namespace master

// A floor holds at most this many column records (deleted ones included).
inline constexpr int ColumnFloorLimit = 699;

struct ColumnDefaults {
    int species = 1;  // 1..10
    int size = 1;     // 1..5
};

// The defaults from the project's specification file (record 8 byte 76, the
// column's material; record 10 byte 36, the size) or else from "ZAISET.K"
// (record 1 byte 84); `previous` is the class of the previous call. Neither
// file is created or deleted here.
ColumnDefaults HasiraDefaults(const base::RecordFile& spec, const master::MemberMaterialTable& members,
                              int previous);
// The entry step of every command: reads the ".S1" file of the project and
// "ZAISET.K", keeps the class in StructStringTable(12) (" 3") and returns the
// defaults.
ColumnDefaults HasiraEntryStep();
// The ten species names (10 bytes each) into StructStringTable(2..11) when
// "ZAI01.K" holds its species list; otherwise the names stay.
void HasiraSpeciesNames(const master::MaterialNameTable& names);

// Point P on the edge A-B within 20 tenths.
bool PointOnEdge(double px, double py, double ax, double ay, double bx, double by);
// Builds the columns of floors 1..floor count from PlanElementTable and
// grades them by RoomTable (faces to 和室, 広縁, 床間, 仏間) and openings.
void HasiraGen(const ColumnDefaults& d);

// The column list of all floors, rows as "Work.TXT" holds them; `species`
// holds the names of classes 1..10 (index 0 unused).
std::vector<QuantityLine> HasiraList(const std::array<QString, 11>& species);

}  // namespace structure
