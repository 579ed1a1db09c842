#pragma once
// The rooms of the finishes count: the room-finish specification read from
// ".S1", the finish selections and floor area of a room (RoomFinishSelect),
// the measures of a room against the walls and openings of its floor
// (RoomMeasure) with the whole-house trim totals, and the room stage of one
// floor that writes the "床", "天井" and "壁" rows (kind 1, ㎡).
#include "structure/storage/spec_file.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <vector>

namespace structure {

class TakeoffRowWriter;

// ---- room-finish specification ----------------------------------------------------
// The room entries of ".S1" per floor (1-5), each at its place in the floor's
// records (an empty place stays empty), the count of used entries per floor,
// and the finish defaults by room type that the room scan keeps across rooms
// and floors (KindFinishDefaults: three selections and the ceiling height).
struct RoomSpecTable {
    std::array<std::vector<RoomSpecSlot>, 6> entry;  // [floor][place - 1]
    std::array<int16_t, 6> count{};
    std::array<std::array<int16_t, 4>, 31> kindDefaults{};  // [type 1-30]
    RoomSpecSlot at(int floor, int place) const;            // zeros beyond what was read
};
// Floors 1..floors of a file of 21 records or more (record 21 tells where
// each floor's records end); an empty table otherwise. Bounded by the file.
RoomSpecTable RoomSpecRead(const SpecFile& file, int floors);

// ---- one room ------------------------------------------------------------------------
// A room of RoomTable: corners, type, third vertex, room code (10000 or more:
// a triangle of the corners and the third vertex).
struct RoomShape {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, type = 0, x3 = 0, y3 = 0, code = 0;
    bool triangle() const { return code >= 10000; }
};
RoomShape RoomOf(int floor, int room);

struct RoomSelection {
    std::array<int16_t, 3> sel{};  // floor, wall, ceiling selection
    int16_t height = 0;            // ceiling height, mm
    double area = 0;               // floor area, m², cut to hundredths
};
// The room's selections (a triangle's own entry, else the last default
// entry of its type on the floor, else what the defaults kept) and its floor
// area. Updates the defaults from the entries walked.
RoomSelection RoomFinishSelect(RoomSpecTable& table, int floor, const RoomShape& room, int moduleSize);
// The floor area alone, m² cut to hundredths by its decimal text.
double RoomFloorArea(const RoomShape& room, int moduleSize);

// The whole-house totals the room measures add to, read by the interior trims.
struct FinishTotals {
    double skirting = 0, cornice = 0, tatamiEdge = 0, floorStrip = 0;  // m
    double shibuchi = 0, closetShibuchi = 0, lintelStrip = 0;          // m
    std::array<int, 5> ceilingCorniceStock{};  // pieces of 4, 3, 2, 1 half modules (1-4)
    std::array<int, 5> closetShelfCount{};     // closets by long side 1-4 half modules
    double closetJoist = 0;                    // m, whole metres added
    double closetBoard = 0;                    // m²
};

// One member of a room group: the room, its selections and height, which of
// its three rows apply and its three areas (floor, ceiling, wall; single).
struct RoomMember {
    int room = 0;
    RoomShape shape;
    RoomSelection select;
    std::array<bool, 3> on{};
    std::array<float, 3> area{};
};
// Which of the member's rows apply, its wall area net of the openings of the
// walls that border it (both ends in the room: the closed rectangle, or the
// closed triangle), and the trim totals of its walls. Elements 1 to the
// floor's counter - 1; 32-bit sums.
void RoomMeasure(RoomMember& m, int floor, int moduleSize, FinishTotals& totals);
// The wall pieces of a floor as RoomMeasure looks at them (walls, openings,
// part walls, bay-window walls; no columns), read once for all its rooms.
struct WallPiece {
    int x1, y1, x2, y2, word, height;
};
std::vector<WallPiece> WallPieces(int floor);
void RoomMeasure(RoomMember& m, int floor, int moduleSize, FinishTotals& totals, const std::vector<WallPiece>& pieces);

// RoomKindName by type (1-30).
using RoomKindNameTable = std::array<QString, 31>;
// The name of a room row: kind name, floor label " (f階)", code label
// ("（A1）", a 0 letter or digit written "/"), part word.
QString RoomRowName(const RoomKindNameTable& names, int type, int floor, int code, const QString& part);

// The room stage of one floor: rooms grouped (plain closets, every corridor
// or stairs after a plain first one), measured, merged by selection and
// written as "床", "天井", "壁" rows (kind 1, unit 16) to `rows`.
void RoomStage(int floor, RoomSpecTable& table, const RoomKindNameTable& names, int moduleSize, FinishTotals& totals,
               TakeoffRowWriter& rows);

}  // namespace structure
