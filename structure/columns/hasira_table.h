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

// The defaults from the project's ".S1" file (record 8 byte 76, the
// column's material; record 10 byte 36, the size) or else from "ZAISET.K"
// (its member "柱", record 2 byte 168); `previous` is the class of the
// previous call. Neither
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
// Pairs the generation has tried (a column or an opening against a room's
// edge, a column against an opening's ends); counted for the growth checks,
// nothing reads it otherwise.
inline long long ColumnPairsTried = 0;
// Builds the columns of floors 1..floor count from PlanElementTable and
// grades them by RoomTable (faces to 和室, 広縁, 床間, 仏間) and openings. A
// column or an opening asks the room edges and openings filed near it;
// everyPair asks every one instead, as a check of the former.
void HasiraGen(const ColumnDefaults& d, bool everyPair = false);

// The column list of all floors, rows as "Work.TXT" holds them; `species`
// holds the names of classes 1..10 (index 0 unused).
std::vector<QuantityLine> HasiraList(const std::array<QString, 11>& species);

// ---- input on floor f (points in PlanCoord) --------------------------------
// The floor a through column on floor f pairs with (1 → 2, 2 → 1, 3-5 → 2).
int PartnerFloor(int f);
struct PlaceResult {
    bool noPartner = false;  // a through column found no column to pair with: beep only
    int stored = 0;          // the index of a new record (0 none)
};
// Column tools 0-12: places a column or changes the one at (X, Y).
PlaceResult HasiraPlace(int f, int tool, int X, int Y, const ColumnDefaults& d);
// Tool 13: one record per character that is not a blank; returns the stored
// indexes (characters past the floor's limit are dropped).
std::vector<int> HasiraText(int f, const QString& text, int X, int Y);
// Tool 14: deletes every column within 20 and every character whose cell
// holds the point (clearing the through mark of a deleted through column's
// partner); returns the number of beeps.
int HasiraDeletePoint(int f, int X, int Y);
// Tool 15 (corners ordered): columns inside the window, characters whose
// cell x..x + 150 lies inside it and whose cell height overlaps it.
int HasiraDeleteWindow(int f, int X1, int Y1, int X2, int Y2);
// Species-page tools 21-36 on the column at (X, Y); returns its index, or 0
// when there is none or its grade is 9 or more.
int HasiraSetClass(int f, int tool, int X, int Y);

}  // namespace structure
