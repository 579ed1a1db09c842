#pragma once
// The shared geometry of the plan-detail generator: its constants, the
// direction and local frame of an element, the direction angle and the room
// class at a point. Plain functions on the generator's own copy of the plan.
#include "base/table.h"
#include "shared/plan_draw/plan_draw.h"

#include <cstdint>
#include <vector>

namespace design::plan_detail {

// The plan of the open project as the generator works on it: its own copy of
// the three plan tables (the design tables stay as loaded).
struct HsPlan {
    base::Table<int16_t, 3> elems;      // fields 1..9 x floor x element
    base::Table<int16_t, 2> elemNext;   // (1, floor)
    base::Table<int16_t, 3> symbols;    // fields 1..8 x floor x element
    base::Table<int16_t, 2> symbolNext; // (1, floor)
    base::Table<int16_t, 3> rooms;      // fields 1..8 x floor x room
    base::Table<int16_t, 1> roomNext;   // (floor)
    int floors = 1;
    int moduleSize = 1820;
    int wallThickness = 105;  // mm

    int elemCount(int floor) const;   // next-free element number (1 = none)
    int roomCount(int floor) const;
    int symbolCount(int floor) const;
    int16_t& e(int field, int floor, int i) { return elems(field, floor, i); }
    int16_t e(int field, int floor, int i) const { return elems(field, floor, i); }
};

// A copy of the design tables (PlanElementTable, SymbolElementTable,
// RoomTable, their counters, ModuleSize and ProjectSettings 8 and 9).
HsPlan CopyDesignPlan();

// Constants of a generation, single precision.
struct HsConstants {
    float pi = 3.14159f;
    float m1 = 0;   // canvas units per millimetre
    float t = 0;    // half the wall thickness, canvas units
    float m20 = 0;  // 20 mm
    // n mm in canvas units as n x 96 / ModuleSize.
    float mm(float n) const { return n * 96.0f / static_cast<float>(module); }
    int module = 1820;
};
HsConstants MakeConstants(int moduleSize, int wallThickness);

// Direction of P1->P2: c, s (y up), len in canvas units. False for a
// zero-length element (no direction; the caller skips it).
struct Direction {
    float c = 1, s = 0, len = 0;
};
bool ElemDirection(int x1, int y1, int x2, int y2, Direction& d);

// Angle of B seen from A, 0 <= angle < 2 pi, with pi = 3.14159 in single
// precision. False when A = B.
bool DirAngle(float ax, float ay, float bx, float by, float& angle);

// A point of the local frame (u along, v across to the right on the screen)
// from the origin (ox, oy), in PlanCoord rounded half to even.
struct PlanPoint {
    int16_t x = 0, y = 0;
    bool operator==(const PlanPoint&) const = default;
};
PlanPoint LocalPoint(int ox, int oy, const Direction& d, float u, float v);

// Room class of a point of a floor: 0 outside (or porch, balcony), 1 an
// ordinary room (stairs alone included), 2 Japanese-style, 3 closet-type.
// A probe on a corner of a triangular room lies in that room.
int RoomClassAt(const HsPlan& plan, int floor, int px, int py);
// The class of a room type (0 for none).
int ClassOfRoomType(int type);

// A wall as the user draws it may run on through the openings on it. The
// stretches of wall element i of a floor that lie beside the openings (kinds
// 2, 4 to 7 and 11, bay-window members apart) and waist walls (18) on it,
// each as its two points in PlanCoord, from the wall's first point towards
// its second; the whole wall when nothing lies on it, none when the openings
// cover it. An element lies on the wall when both its ends are within a
// canvas unit of the wall's line and it shares a stretch with the wall.
struct WallPiece {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const WallPiece&) const = default;
};
std::vector<WallPiece> WallPieces(const HsPlan& plan, int floor, int i);
// The openings and waist walls of a floor that cut its walls, as WallPieces
// reads them, filed once for all the floor's walls; and the pieces of wall
// element i (a wall, never one of them) cut at them.
shared::FloorOpeningFiling WallCuts(const HsPlan& plan, int floor);
std::vector<WallPiece> WallPieces(const HsPlan& plan, int floor, int i, const shared::FloorOpeningFiling& cuts);

}  // namespace design::plan_detail
