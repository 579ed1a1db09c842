/*
 * Keeps the generator's working copy of the plan and the plain geometry its passes rest on.
 * CopyDesignPlan takes the tables over and bounds their counters, and the lookups then loop up to
 * those counters. Points are tenths of a canvas unit with y down the screen, while directions and
 * angles count y upwards, so the sign of y turns over in ElemDirection, DirAngle and LocalPoint.
 * RoomClassAt scans the rooms of a floor for the class at a point. Both forms of WallPieces gather
 * the elements that cut a wall and leave the cutting itself to the shared plan drawing.
 */
#include "design/detail/generator/hs_geometry.h"

#include "base/numbers.h"

#include <utility>
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/plan_draw/plan_draw.h"

#include <algorithm>
#include <cmath>

namespace design::plan_detail {

// Gives the next free number, so loops run from 1 while below it; a floor outside the table gives
// 1 and such a loop does nothing.
int HsPlan::elemCount(int floor) const {
    return elemNext.InBounds(1, floor) ? elemNext(1, floor) : 1;
}
int HsPlan::roomCount(int floor) const { return roomNext.InBounds(floor) ? roomNext(floor) : 1; }
int HsPlan::symbolCount(int floor) const {
    return symbolNext.InBounds(1, floor) ? symbolNext(1, floor) : 1;
}

HsPlan CopyDesignPlan() {
    HsPlan p;
    p.elems = PlanElementTable;
    p.elemNext = PlanElementNext;
    p.symbols = SymbolElementTable;
    p.symbolNext = SymbolElementNext;
    p.rooms = RoomTable;
    p.roomNext = RoomNext;
    p.floors = ProjectSettings(9);
    if (p.floors < 1) p.floors = 1;
    if (p.floors > MaxFloors) p.floors = MaxFloors;
    // Lengths are later divided by the module, so zero or a negative setting falls back to 1820.
    p.moduleSize = ModuleSize > 0 ? ModuleSize : 1820;
    p.wallThickness = ProjectSettings(8);
    // Counters are checked against the tables they count (a counter past the
    // table's end would only raise error 9 on the first access).
    for (int f = 1; f <= MaxFloors; ++f) {
        // Holds a counter between 1 (no entry) and one past the last slot: with 500 slots a
        // counter of 900 becomes 501, and a loop that stops below it ends at slot 500.
        auto clamp = [](int16_t& next, int hi) {
            if (next < 1) next = 1;
            if (next > hi + 1) next = static_cast<int16_t>(hi + 1);
        };
        if (p.elemNext.InBounds(1, f)) clamp(p.elemNext(1, f), p.elems.UBound(3));
        if (p.symbolNext.InBounds(1, f)) clamp(p.symbolNext(1, f), p.symbols.UBound(3));
        if (p.roomNext.InBounds(f)) clamp(p.roomNext(f), p.rooms.UBound(3));
    }
    return p;
}

HsConstants MakeConstants(int moduleSize, int wallThickness) {
    HsConstants k;
    k.module = moduleSize > 0 ? moduleSize : 1820;
    const float m = static_cast<float>(k.module);
    k.m1 = 96.0f / m;
    // A module is 96 units wide, so 48 instead of 96 gives half the thickness: 105 mm at module
    // 1820 is 105 x 48 / 1820 = 2.77.
    k.t = static_cast<float>(wallThickness) * 48.0f / m;
    k.m20 = 1920.0f / m;
    return k;
}

bool ElemDirection(int x1, int y1, int x2, int y2, Direction& d) {
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
    const float l = std::sqrt(dy * dy + dx * dx);
    // d is left as it was on this path, so the caller has to check the result before using the
    // direction.
    if (l == 0.0f) return false;
    d.c = dx / l;
    d.s = static_cast<float>(y1 - y2) / l;
    d.len = l / 10.0f;
    return true;
}

bool DirAngle(float ax, float ay, float bx, float by, float& angle) {
    const float pi = 3.14159f;
    const float dyy = ay - by, dxx = bx - ax;
    const float d = std::sqrt(dyy * dyy + dxx * dxx);
    if (d == 0.0f) return false;
    const float cs = dxx / d, sn = dyy / d;
    float a;
    if (sn == 0.0f) {
        a = cs > 0.0f ? 0.0f : pi;
    } else if (cs == 0.0f) {
        a = sn > 0.0f ? pi / 2.0f : pi * 3.0f / 2.0f;
    } else {
        // atan covers only the right half circle, so the quadrant is put back from the signs. From
        // (0, 0) to (-1, 1), down and left on the screen, cs and sn are both negative, atan gives
        // pi / 4 and the result is 5 pi / 4.
        a = static_cast<float>(std::atan(static_cast<double>(sn / cs)));
        if (cs < 0.0f) a = a + pi;
        else if (sn < 0.0f) a = a + 2.0f * pi;
    }
    // Adding 2 pi to a tiny negative angle can round up to 2 pi itself; this keeps the result
    // below it.
    if (a >= 2.0f * pi) a = a - 2.0f * pi;
    angle = a;
    return true;
}

PlanPoint LocalPoint(int ox, int oy, const Direction& d, float u, float v) {
    // For an element running right (c = 1, s = 0) v goes straight down the screen: u = 5, v = 2
    // from (100, 100) is (150, 120).
    const float X = u * d.c + v * d.s;
    const float Y = v * d.c - u * d.s;
    return {base::CInt(static_cast<float>(ox) + 10.0f * X), base::CInt(static_cast<float>(oy) + 10.0f * Y)};
}

// Types 6 and 18 fall under the default here; RoomClassAt drops them before it asks, so a point
// that only they cover comes out as class 0.
int ClassOfRoomType(int type) {
    switch (type) {
        case 0: return 0;
        case 1:
        case 16: return 3;
        case 2:
        case 7:
        case 11:
        case 14: return 2;
        default: return 1;
    }
}

namespace {

struct Unit {
    float c = 0, s = 0;
    bool valid = false;
};
Unit UnitTo(int vx, int vy, int px, int py) {
    const float dx = static_cast<float>(px - vx), dy = static_cast<float>(py - vy);
    const float d = std::sqrt(dy * dy + dx * dx);
    if (d == 0.0f) return {};
    return {dx / d, -dy / d, true};
}

// The corner test of a triangle at V: false when P lies outside the angle.
// A probe on the corner itself lies in the room.
bool CornerHolds(int vx, int vy, int w1x, int w1y, int w2x, int w2y, int px, int py, bool& onCorner) {
    const Unit p = UnitTo(vx, vy, px, py);
    if (!p.valid) {
        onCorner = true;
        return true;
    }
    const Unit a = UnitTo(vx, vy, w1x, w1y), b = UnitTo(vx, vy, w2x, w2y);
    if (!a.valid || !b.valid) return false;  // a degenerate triangle holds nothing
    // P passes when its cosine and its sine each lie between those of the two arms, an arm's own
    // value included.
    if (p.c < a.c && p.c < b.c) return false;
    if (p.c > a.c && p.c > b.c) return false;
    if (p.s < a.s && p.s < b.s) return false;
    if (p.s > a.s && p.s > b.s) return false;
    return true;
}

bool TriangleHolds(const HsPlan& plan, int floor, int r, int px, int py) {
    const int ax = plan.rooms(1, floor, r), ay = plan.rooms(2, floor, r);
    const int bx = plan.rooms(3, floor, r), by = plan.rooms(4, floor, r);
    const int cx = plan.rooms(6, floor, r), cy = plan.rooms(7, floor, r);
    if (px < ax && px < bx && px < cx) return false;
    if (px > ax && px > bx && px > cx) return false;
    if (py < ay && py < by && py < cy) return false;
    if (py > ay && py > by && py > cy) return false;
    bool onCorner = false;
    if (!CornerHolds(ax, ay, bx, by, cx, cy, px, py, onCorner)) return false;
    if (onCorner) return true;
    if (!CornerHolds(bx, by, ax, ay, cx, cy, px, py, onCorner)) return false;
    if (onCorner) return true;
    if (!CornerHolds(cx, cy, ax, ay, bx, by, px, py, onCorner)) return false;
    return true;
}

}  // namespace

int RoomClassAt(const HsPlan& plan, int floor, int px, int py) {
    int result = 0;
    const int n = plan.roomCount(floor);
    for (int r = 1; r < n; ++r) {
        const int type = plan.rooms(5, floor, r);
        if (type < 1 || type > 22 || type == 6 || type == 18) continue;
        bool hit;
        // Field 8 from 10000 up marks a triangle with its third corner in fields 6 and 7;
        // otherwise fields 1 to 4 are two opposite corners in either order. Edges count as inside,
        // so a point on an edge shared by two rooms can hit both.
        if (plan.rooms(8, floor, r) < 10000) {
            int xl = plan.rooms(1, floor, r), xh = plan.rooms(3, floor, r);
            int yl = plan.rooms(2, floor, r), yh = plan.rooms(4, floor, r);
            if (xl > xh) std::swap(xl, xh);
            if (yl > yh) std::swap(yl, yh);
            hit = xl <= px && px <= xh && yl <= py && py <= yh;
        } else {
            hit = TriangleHolds(plan, floor, r, px, py);
        }
        if (!hit) continue;
        result = type;
        // The first hit in table order wins, except that type 12 is kept only until another room
        // is found: with a type 2 room later in the table over the same point the class is 2, with
        // nothing else there it is 1.
        if (type != 12) break;
    }
    return ClassOfRoomType(result);
}

namespace {

// The elements of a floor that cut its walls, element i left out.
std::vector<shared::PlanSeg> CutsBut(const HsPlan& plan, int floor, int i) {
    // The detail cuts a wall at its openings (not at the fittings of a bay
    // window, which stand on its waist walls: a bay sash placed alone has
    // lost its mark with the generator's copy) and at the waist walls on it.
    std::vector<shared::PlanSeg> openings;
    for (int j = 1; j < plan.elemCount(floor); ++j) {
        const int f5 = plan.e(5, floor, j), k = f5 % 100;
        // The hundreds mark of 3 takes out an opening but not a waist wall: 304 is passed over,
        // 318 still cuts.
        const bool opening = (k == 2 || (k >= 4 && k <= 7) || k == 11) && f5 / 100 != 3;
        if (j == i || !(opening || k == 18)) continue;
        openings.push_back({plan.e(1, floor, j), plan.e(2, floor, j), plan.e(3, floor, j), plan.e(4, floor, j)});
    }
    return openings;
}

// A template so that a plain list of segments and the filing of a whole floor go through the same
// cut.
template <class Cuts>
std::vector<WallPiece> PiecesCutAt(const HsPlan& plan, int floor, int i, const Cuts& cuts) {
    const shared::PlanSeg wall{plan.e(1, floor, i), plan.e(2, floor, i), plan.e(3, floor, i), plan.e(4, floor, i)};
    // Those whose ends lie within 10 tenths of the wall's line, 10 included.
    std::vector<WallPiece> pieces;
    for (const shared::PlanSeg& p : shared::WallPieces(wall, cuts, std::nextafter(10.0, 11.0)))
        pieces.push_back({p.x1, p.y1, p.x2, p.y2});
    return pieces;
}

}  // namespace

std::vector<WallPiece> WallPieces(const HsPlan& plan, int floor, int i) {
    return PiecesCutAt(plan, floor, i, CutsBut(plan, floor, i));
}

// Elements are numbered from 1, so 0 leaves none out. The segments are read from the plan now;
// openings changed later need a new filing.
shared::FloorOpeningFiling WallCuts(const HsPlan& plan, int floor) { return CutsBut(plan, floor, 0); }

std::vector<WallPiece> WallPieces(const HsPlan& plan, int floor, int i, const shared::FloorOpeningFiling& cuts) {
    return PiecesCutAt(plan, floor, i, cuts);
}

}  // namespace design::plan_detail
