/*
 * Edits the per-floor tables of plan elements, annotation symbols and rooms in place. A floor's
 * counter names the next free slot, and field 5 says what a record is, with 0 marking it unused. A
 * new plan element passes the capacity and duplicate tests before it goes into the slot at the
 * counter; deletion only clears field 5, so the indexes of other elements stay valid. The mirrors
 * rewrite coordinates, codes and angles where they stand, while the floor copy appends the used
 * records of one floor to another and so closes gaps.
 */
#include "design/plan_input/plan_tables.h"

#include "base/numbers.h"
#include "design/project/design_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace design {

namespace {

// Five decimals are enough for whole milliradians: 1000, 2000 and 3000 times this value round to
// 3142, 6283 and 9425.
constexpr double Pi = 3.14159;

// These accessors return references, so the same call reads a field or assigns it. The field
// number comes first, then the floor, then the record index.
int16_t& PE(int field, int floor, int i) { return PlanElementTable(field, floor, i); }
int16_t& SE(int field, int floor, int i) { return SymbolElementTable(field, floor, i); }
int16_t& RM(int field, int floor, int i) { return RoomTable(field, floor, i); }

// Both limits count as inside and may come in either order, which matters for elements stored
// right to left.
bool Between(int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// The largest element index of a 3-dimensional table that can be addressed.
int LastIndex(const base::Table<int16_t, 3>& t) { return t.empty() ? 0 : t.UBound(3); }

void SwapFields(base::Table<int16_t, 3>& t, int a, int b, int floor, int i) {
    std::swap(t(a, floor, i), t(b, floor, i));
}

// Reflection of one field about the constant c.
void Reflect(int16_t& field, int c) { field = base::I16(static_cast<long long>(c) - field); }

// Records 1 .. counter (the counter's own record included), as far as the table reaches.
int VisitEnd(const base::Table<int16_t, 3>& t, int counter) { return std::min(counter, LastIndex(t)); }

// The three lists run in parallel: code 5 stands at position 0, so it becomes 8 when the ends
// change places and 6 when the sides do. Each map is its own inverse (8 goes back to 5, 6 back to
// 5), so a new code must be entered in pairs or a second mirror will not restore it.
constexpr int HikiCodeList[16] = {5, 6, 7, 8, 17, 18, 19, 20, 23, 24, 25, 26, 29, 30, 31, 32};
constexpr int HikiCodeEnds[16] = {8, 7, 6, 5, 20, 19, 18, 17, 26, 25, 24, 23, 32, 31, 30, 29};
constexpr int HikiCodeSides[16] = {6, 5, 8, 7, 18, 17, 20, 19, 24, 23, 26, 25, 30, 29, 32, 31};

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

int16_t ToPlanCoord(float canvasValue) {
    // The product is rounded to single precision before it is widened. That drops the tail of
    // values such as 0.05f, whose product is exactly 0.5 here but slightly more in double, which
    // would round up to 1 instead of to 0.
    const float scaled = canvasValue * 10.0f;
    return base::CInt(static_cast<double>(scaled));
}

void ApplyPointOrder(PlanSeg& p) {
    // Axis-parallel segments swap just the coordinate that differs. A slanted one must swap both,
    // or its slope would flip: (960,0)-(0,480) becomes (0,480)-(960,0). Coinciding points stay as
    // they are.
    if (p.y1 == p.y2 && p.x1 > p.x2) {
        std::swap(p.x1, p.x2);
    } else if (p.x1 == p.x2 && p.y1 > p.y2) {
        std::swap(p.y1, p.y2);
    } else if (p.x1 != p.x2 && p.y1 != p.y2 && p.x1 > p.x2) {
        std::swap(p.x1, p.x2);
        std::swap(p.y1, p.y2);
    }
}

bool OrdersPoints(int tool, int pickStyle) {
    // Tool 9 is missing from the list although it is a projecting tool, so its pick order survives
    // into the table.
    if (pickStyle < 1 || pickStyle > 3) return false;
    switch (tool) {
        case 0: case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 11:
        case 31: case 32: case 33: case 37: case 38: case 41:
            return true;
        default:
            return false;
    }
}

bool IsProjectingTool(int tool) {
    switch (tool) {
        case 8: case 9: case 10: case 20: case 25: case 26: case 27:
        case 34: case 35: case 36: case 37: case 38:
            return true;
        default:
            return false;
    }
}

// ---- the store step -------------------------------------------------------------

bool PlanFloorFull(int floor) {
    const int n = PlanElementNext(1, floor);
    // A counter of 3000 still leaves one slot, 3001 leaves none. An unallocated table has last
    // index 0, so its floors count as full, and so does a floor whose counter was never set to 1.
    return n > PlanStoreLimit || n > LastIndex(PlanElementTable) || n < 1;
}

// Expects the kind without its projection digit and the points already in their final order.
// Capacity is tested first, so on a full floor even a repeated element is reported as Full.
StoreResult StorePlanElement(int floor, const PlanSeg& p, int kind, int f6, int f7, bool projecting) {
    if (PlanFloorFull(floor)) return {StoreOutcome::Full, 0};
    const int n = PlanElementNext(1, floor);
    // The projection digit sits in the hundreds: kind 1 of a projecting tool is stored as 301, and
    // % 100 gives the kind back.
    const int word = projecting ? kind + 300 : kind;
    for (int i = 1; i <= n - 1; ++i) {
        // Points are compared in stored order, so the same segment with its ends exchanged is not
        // a duplicate. Fields 6 and 7 are not compared: a door on the same opening with another
        // hand or side is refused. Deleted records have kind 0 and do not match.
        if (PE(5, floor, i) % 100 == kind && PE(1, floor, i) == p.x1 && PE(2, floor, i) == p.y1 &&
            PE(3, floor, i) == p.x2 && PE(4, floor, i) == p.y2)
            return {StoreOutcome::Duplicate, 0};
    }
    PE(1, floor, n) = p.x1;
    PE(2, floor, n) = p.y1;
    PE(3, floor, n) = p.x2;
    PE(4, floor, n) = p.y2;
    PE(5, floor, n) = base::I16(static_cast<long long>(word));
    PE(6, floor, n) = base::I16(static_cast<long long>(f6));
    PE(7, floor, n) = base::I16(static_cast<long long>(f7));
    PlanElementNext(1, floor) = base::I16(static_cast<long long>(n) + 1);
    if (DrawingParams.InBounds(1, 15)) DrawingParams(1, 15) = 1;
    return {StoreOutcome::Stored, n};
}

// ---- doors -------------------------------------------------------------------------

int OpenEndDigit(PlanSeg& p) {
    // The first pick must still be in P1 on entry, because the digit comes from comparing P1
    // before and after ordering. Picks (960,480) then (0,480) are exchanged and give 1.
    const int16_t hx = p.x1, hy = p.y1;
    ApplyPointOrder(p);
    return (p.x1 == hx && p.y1 == hy) ? 0 : 1;
}

int OpenSideDigit(const PlanSeg& p, int cx, int cy) {
    // A pick exactly on the line gives 1 in each of the cases. A vertical opening gives 0 for a
    // pick at larger x, the others for a pick at smaller y.
    if (p.x1 == p.x2) return p.x1 < cx ? 0 : 1;
    if (p.y1 == p.y2) return cy < p.y1 ? 0 : 1;
    const double dx = double(p.x2) - p.x1;
    const double dy = double(p.y2) - p.y1;
    // (fx, fy) is the foot of the perpendicular from the pick onto the line; dx is not 0 here
    // because vertical openings have returned above. For (0,0)-(100,100) and the pick (100,0) the
    // foot is (50,50), and 0 < 50 gives 0.
    const double fx = (cx * dx * dx + p.x1 * dy * dy + dx * dy * (cy - double(p.y1))) / (dx * dx + dy * dy);
    const double fy = p.y1 + (fx - p.x1) * dy / dx;
    return cy < fy ? 0 : 1;
}

// ---- inner shoji -----------------------------------------------------------------------

int FindSlidingDoorAt(int floor, int px, int py) {
    // The counter may stand one past the last slot, so the bound is cut to keep i inside the
    // table.
    const int n = std::min<int>(PlanElementNext(1, floor), LastIndex(PlanElementTable) + 1);
    for (int i = 1; i <= n - 1; ++i) {
        if (PE(1, floor, i) == 0 || PE(5, floor, i) % 100 != 2) continue;
        const int f1 = PE(1, floor, i), f2 = PE(2, floor, i), f3 = PE(3, floor, i), f4 = PE(4, floor, i);
        if (!Between(px, f1, f3)) continue;
        // On a horizontal or vertical door the click must match the line exactly; one unit beside
        // it is a miss.
        if (f1 == f3 || f2 == f4) {
            if (Between(py, f2, f4)) return i;
            continue;
        }
        // Height of the slanted door at px, interpolated from point 1. For (0,0)-(960,480) and px
        // = 480 it is 240, and the open interval of 1 either way then accepts just py = 240.
        const double yl = f2 + std::abs(px - f1) * double(f4 - f2) / std::abs(f3 - f1);
        if (yl - 1 < py && py < yl + 1) return i;
    }
    return 0;
}

PlanSeg ShojiShift(const PlanSeg& door, bool yes) {
    PlanSeg p = door;
    const int d = yes ? -1 : 1;
    if (p.x1 == p.x2) {
        p.x1 = base::I16(static_cast<long long>(p.x1) + 40 * d);
        p.x2 = base::I16(static_cast<long long>(p.x2) + 40 * d);
    } else if (p.y1 == p.y2) {
        p.y1 = base::I16(static_cast<long long>(p.y1) - 40 * d);
        p.y2 = base::I16(static_cast<long long>(p.y2) - 40 * d);
    } else {
        const double m = (double(p.y2) - p.y1) / (double(p.x2) - p.x1);
        // The shift (-m x s, s) is at right angles to the door and 40 long. With slope 0.75 the
        // root is 1.25 and s is 32, so `yes` moves both ends by (-24, 32).
        const double s = (yes ? 40.0 : -40.0) / std::sqrt(1 + m * m);
        p.x1 = base::CInt(p.x1 - m * s);
        p.x2 = base::CInt(p.x2 - m * s);
        p.y1 = base::CInt(p.y1 + s);
        p.y2 = base::CInt(p.y2 + s);
    }
    return p;
}

// ---- deletion ---------------------------------------------------------------------------

bool IsPointKind(int kind) {
    // For these kinds fields 3 and 4 are not a second end (a turned column keeps its turn there),
    // so hit tests and mirrors must look at fields 1 and 2 alone.
    switch (kind) {
        case 3: case 9: case 10: case 12: case 13: case 14: case 15: case 16: case 17:
            return true;
        default:
            return false;
    }
}

namespace {

// Shared loop of both deletions. The counter is not lowered, so a deleted slot is not filled again
// by the store step, and later elements keep their indexes.
std::vector<int> DeleteWhere(int floor, const std::function<bool(int)>& hit, const std::function<void(int)>& erase) {
    std::vector<int> hits;
    const int n = std::min<int>(PlanElementNext(1, floor), LastIndex(PlanElementTable) + 1);
    for (int e = 1; e <= n - 1; ++e) {
        if (PE(5, floor, e) == 0) continue;
        if (!hit(e)) continue;
        if (erase) erase(e);
        PE(5, floor, e) = 0;
        hits.push_back(e);
    }
    return hits;
}

}  // namespace

std::vector<int> DeleteAtPoint(int floor, int px, int py, const std::function<void(int)>& erase) {
    return DeleteWhere(
        floor,
        [&](int e) {
            const int f1 = PE(1, floor, e), f2 = PE(2, floor, e), f3 = PE(3, floor, e), f4 = PE(4, floor, e);
            // A column is hit just by its exact centre, whereas segments have a tolerance in y.
            if (IsPointKind(PE(5, floor, e) % 100)) return f1 == px && f2 == py;
            if (!Between(px, f1, f3)) return false;
            if (f1 == f3) return Between(py, f2, f4);
            // Vertical segments have returned above, so the divisor is not 0. The tolerance is
            // wider than in FindSlidingDoorAt: a wall (0,0)-(960,480) clicked at px = 480 has yl =
            // 240 and is hit for py from 221 to 259.
            const double yl = f2 + double(f4 - f2) / std::abs(f3 - f1) * std::abs(px - f1);
            return yl - 20 < py && py < yl + 20;
        },
        erase);
}

std::vector<int> DeleteInBox(int floor, int xa, int ya, int xb, int yb, const std::function<void(int)>& erase) {
    const int xmin = std::min(xa, xb), xmax = std::max(xa, xb);
    const int ymin = std::min(ya, yb), ymax = std::max(ya, yb);
    auto inBox = [&](int x, int y) { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; };
    return DeleteWhere(
        floor,
        [&](int e) {
            const int f1 = PE(1, floor, e), f2 = PE(2, floor, e), f3 = PE(3, floor, e), f4 = PE(4, floor, e);
            if (IsPointKind(PE(5, floor, e) % 100)) return inBox(f1, f2);
            // Both ends must lie in the box, its border included; a segment that merely crosses it
            // stays.
            return inBox(f1, f2) && inBox(f3, f4);
        },
        erase);
}

// ---- mirrors ---------------------------------------------------------------------------------

int HikiCodeMap(int code, bool ends) {
    for (int n = 0; n < 16; ++n)
        if (HikiCodeList[n] == code) return ends ? HikiCodeEnds[n] : HikiCodeSides[n];
    return -1;
}

namespace {

// The new code of a sliding door (kind 2) whose field 6 is f6.
int16_t MirrorSlidingCode(int f6, bool ends) {
    // The last two digits of field 6 hold the variant code, the hundreds a side digit, and what is
    // above is carried over. With 2105, exchanged ends give 2108 and exchanged sides give 2006.
    // Code 0 and codes outside the list leave the field unchanged.
    const int code = f6 % 100;
    if (code == 0) return static_cast<int16_t>(f6);
    int h = (f6 % 1000) / 100;
    if (!ends) h = 1 - h;
    const int mapped = HikiCodeMap(code, ends);
    if (mapped < 0) return static_cast<int16_t>(f6);
    return base::I16(static_cast<long long>(f6 / 1000) * 1000 + h * 100 + mapped);
}

// Arc angles in milliradians: round(m x 1000 x pi - a).
int16_t TurnAngle(double m, int a) { return base::CInt(m * 1000.0 * Pi - a); }

// Field 5 decides what the other fields mean, so each group is reflected its own way. Kind 8 also
// turns its direction in field 4: 1 and 3 change places up-down, 2 and 4 left-right.
void MirrorSymbols(int floor, bool upDown) {
    auto& t = SymbolElementTable;
    const int end = VisitEnd(t, SymbolElementNext(1, floor));
    for (int i = 1; i <= end; ++i) {
        const int k = SE(5, floor, i);
        if (k == 0) continue;
        if (upDown) {
            if (k == 8) {
                if (SE(4, floor, i) == 1) SE(4, floor, i) = 3;
                else if (SE(4, floor, i) == 3) SE(4, floor, i) = 1;
                Reflect(SE(2, floor, i), 7500);
            } else if (k == 9) {
                // The fixed offset of 16 still lets a second mirror restore the value: 1000
                // becomes 6516, and 7500 - 6516 + 16 is 1000 again.
                SE(2, floor, i) = base::I16(7500LL - SE(2, floor, i) + 16);
            } else if (k == 10) {
                if (SE(3, floor, i) / 10 == 2) SE(2, floor, i) = base::I16(7500LL - SE(2, floor, i) - 16);
                else Reflect(SE(2, floor, i), 7500);
            } else if (k >= 1000) {
                Reflect(SE(2, floor, i), 7500);
                if (k % 10 == 5) {
                    const int s = k - 1005, e = SE(4, floor, i);
                    // An arc keeps its start angle plus 1005 in field 5 and its end angle in field
                    // 4. Mirroring reverses the sense of rotation, so the turned angles must also
                    // change places. Start 0 and end 1571 turn into 6283 and 4712, and after the
                    // swap the arc runs from 4712 to 6283.
                    SE(5, floor, i) = TurnAngle(2, s);
                    SE(4, floor, i) = TurnAngle(2, e);
                    SwapFields(t, 4, 5, floor, i);
                    // The start is cut to tens before 1005 is added, because the final digit 5 is
                    // what marks the record as an arc: 4712 is stored as 4710 + 1005 = 5715.
                    SE(5, floor, i) = base::I16(static_cast<long long>(SE(5, floor, i) / 10) * 10 + 1005);
                }
            } else {
                Reflect(SE(2, floor, i), 7500);
                Reflect(SE(4, floor, i), 7500);
                // Vertical lines keep the smaller y in point 1. Fields 6 and 7 belong to the two
                // ends and must be exchanged along with them.
                if (SE(1, floor, i) == SE(3, floor, i) && SE(2, floor, i) > SE(4, floor, i)) {
                    SwapFields(t, 2, 4, floor, i);
                    SwapFields(t, 6, 7, floor, i);
                }
            }
        } else {
            if (k == 8) {
                if (SE(4, floor, i) == 2) SE(4, floor, i) = 4;
                else if (SE(4, floor, i) == 4) SE(4, floor, i) = 2;
                Reflect(SE(1, floor, i), 11200);
            } else if (k == 9) {
                SE(1, floor, i) = base::I16(11200LL - SE(1, floor, i) - 16);
            } else if (k == 10) {
                if (SE(3, floor, i) / 10 == 1) SE(1, floor, i) = base::I16(11200LL - SE(1, floor, i) - 16);
                else Reflect(SE(1, floor, i), 11200);
            } else if (k >= 1000) {
                Reflect(SE(1, floor, i), 11200);
                if (k % 10 == 5) {
                    const int s = k - 1005, e = SE(4, floor, i);
                    // Angles up to half a turn are taken from pi, larger ones from 3 pi, which
                    // keeps the result within one turn. The limit 4147 is 3142 with the 1005
                    // added. Start 0 becomes 3142, an end of 4712 becomes 4713.
                    SE(5, floor, i) = TurnAngle(k <= 4147 ? 1 : 3, s);
                    SE(4, floor, i) = TurnAngle(e <= 3142 ? 1 : 3, e);
                    SwapFields(t, 4, 5, floor, i);
                    SE(5, floor, i) = base::I16(static_cast<long long>(SE(5, floor, i) / 10) * 10 + 1005);
                }
            } else {
                Reflect(SE(1, floor, i), 11200);
                Reflect(SE(3, floor, i), 11200);
                // Restores the smaller x in point 1; here the whole points are exchanged, since
                // the line may be slanted.
                if (SE(1, floor, i) > SE(3, floor, i)) {
                    SwapFields(t, 1, 3, floor, i);
                    SwapFields(t, 2, 4, floor, i);
                    SwapFields(t, 6, 7, floor, i);
                }
            }
        }
    }
}

void MirrorRooms(int floor, bool upDown) {
    auto& t = RoomTable;
    const int end = VisitEnd(t, RoomNext(floor));
    for (int i = 1; i <= end; ++i) {
        const int f5 = RM(5, floor, i);
        if (f5 == 0) continue;
        // Field 5 is a small room code in ordinary records but an offset coordinate in stairs
        // records, so its size tells them apart.
        if (std::abs(f5) <= 100) {
            const bool triangle = RM(8, floor, i) >= 10000;
            if (upDown) {
                Reflect(RM(2, floor, i), 7500);
                Reflect(RM(4, floor, i), 7500);
                // A record with a third point in fields 6 and 7 must not swap: exchanging one
                // coordinate between two of its points would change its shape. A rectangle needs
                // the swap to keep its smaller corner first; y 960 to 1920 becomes 5580 to 6540.
                if (triangle) Reflect(RM(7, floor, i), 7500);
                else SwapFields(t, 2, 4, floor, i);
            } else {
                Reflect(RM(1, floor, i), 11200);
                Reflect(RM(3, floor, i), 11200);
                if (triangle) Reflect(RM(6, floor, i), 11200);
                else SwapFields(t, 1, 3, floor, i);
            }
        } else if (upDown) {
            for (int f : {2, 4, 6, 8}) {
                const int v = RM(f, floor, i);
                // Stairs keep y as 10000 + y with a sign that must survive. For -11000 the y is
                // 1000, mirrored 6500, stored as -16500. An empty field stays 0 because its sign
                // is 0.
                RM(f, floor, i) = base::I16(static_cast<long long>(Sign(v)) * (7500 - (std::abs(v) - 10000) + 10000));
            }
        } else {
            Reflect(RM(1, floor, i), 11200);
            for (int f : {3, 5, 7}) {
                const int v = RM(f, floor, i);
                // The same offset form for x: 31200 is 11200 + 2 x 10000, so 12000 (x = 2000)
                // becomes 19200 (x = 9200). Field 1 carries no offset and is reflected plainly
                // above.
                RM(f, floor, i) = base::I16(static_cast<long long>(Sign(v)) * (31200 - std::abs(v)));
            }
        }
    }
}

void MirrorPlan(int floor, bool upDown) {
    auto& t = PlanElementTable;
    const int end = VisitEnd(t, PlanElementNext(1, floor));
    for (int i = 1; i <= end; ++i) {
        const int f5 = PE(5, floor, i);
        if (f5 == 0) continue;
        const int k = f5 % 100;
        if (IsPointKind(k)) {
            if (upDown) Reflect(PE(2, floor, i), 7500);
            else Reflect(PE(1, floor, i), 11200);
            continue;
        }
        if (upDown) {
            Reflect(PE(2, floor, i), 7500);
            Reflect(PE(4, floor, i), 7500);
            // Reflection turns a vertical segment's y order round, and the swap turns it back:
            // (0,0)-(0,960) becomes (0,6540)-(0,7500). Other segments are ordered by x, which this
            // mirror leaves alone.
            if (PE(1, floor, i) == PE(3, floor, i)) SwapFields(t, 2, 4, floor, i);
        } else {
            Reflect(PE(1, floor, i), 11200);
            Reflect(PE(3, floor, i), 11200);
            if (PE(1, floor, i) > PE(3, floor, i)) {
                SwapFields(t, 1, 3, floor, i);
                SwapFields(t, 2, 4, floor, i);
            }
        }
        const int f6 = PE(6, floor, i);
        const bool alongY = PE(1, floor, i) == PE(3, floor, i);
        if (k == 2) {
            // A mirror that runs the length of the door exchanges its ends; otherwise it exchanges
            // the sides, and MirrorSlidingCode then flips the hundreds digit too.
            const bool ends = upDown ? alongY : PE(2, floor, i) == PE(4, floor, i);
            PE(6, floor, i) = MirrorSlidingCode(f6, ends);
        } else if (k == 4 || k == 5 || k == 11) {
            long long next = f6;
            if (upDown) {
                if (alongY) {
                    const int d = (f6 / 10000) % 10;
                    // Doors pack the end digit in the ten-thousands and the side digit in the
                    // thousands. A vertical door mirrored up-down changes its end: 1000 becomes
                    // 11000. An end digit of 2, as double doors store it, has no hinge end to
                    // exchange and stays.
                    if (d == 0 || d == 1) next = (1LL - d) * 10000 + f6 % 10000;
                } else {
                    // Across the other direction the side changes instead, and the end digit is
                    // kept: 11000 becomes 10000.
                    const int d = (f6 / 1000) % 10 == 1 ? 0 : 1;
                    next = (static_cast<long long>(f6 / 10000) * 10 + d) * 1000 + f6 % 1000;
                }
            } else {
                if (alongY) {
                    const int d = (f6 / 1000) % 10;
                    // Left-right the roles are reversed: a vertical door changes its side (21000
                    // becomes 20000), the others change their end.
                    next = static_cast<long long>(f6 / 10000) * 10000 + (1LL - d) * 1000 + f6 % 1000;
                } else {
                    const int d = f6 / 10000;
                    if (d <= 1) next = (1LL - d) * 10000 + f6 % 10000;
                }
            }
            PE(6, floor, i) = base::I16(next);
        }
    }
}

}  // namespace

void MirrorFloorUpDown(int floor) {
    // The three passes touch separate tables and leave slots and counters alone, so their order
    // does not matter.
    MirrorSymbols(floor, true);
    MirrorRooms(floor, true);
    MirrorPlan(floor, true);
}

void MirrorFloorLeftRight(int floor) {
    MirrorSymbols(floor, false);
    MirrorRooms(floor, false);
    MirrorPlan(floor, false);
}

// ---- floor area ------------------------------------------------------------------------

double OutlineArea(const std::vector<float>& xs, const std::vector<float>& ys, int moduleSize) {
    const int n = static_cast<int>(std::min(xs.size(), ys.size()));  // points 1..n
    // A single point encloses nothing. Two points, or a line out and back, also come to 0 through
    // the sum below.
    if (n < 2) return 0.0;
    std::vector<int> vx(n + 1, 0), vy(n + 1, 0);
    for (int i = 1; i <= n - 1; ++i) {
        vx[i] = ToPlanCoord(xs[i - 1]);
        vy[i] = ToPlanCoord(ys[i - 1]);
    }
    // Converts to metres: 960 plan units are one module, so with a module of 1000 the factor is
    // 0.5 and 960 / 480 x 0.5 gives 1 m.
    const double f = moduleSize / 2000.0;
    std::vector<double> u(n + 1, 0.0), v(n + 1, 0.0);  // u(n), v(n) stay 0: vertex 1 again
    for (int k = 2; k <= n - 1; ++k) {
        u[k] = f * ((vx[k] - vx[1]) / 480.0);
        v[k] = f * (-(vy[k] - vy[1]) / 480.0);
    }
    double s = 0.0;
    // Sums the trapezoids between each edge and the v axis; the sign depends on the direction of
    // picking, hence the absolute value. A 960 by 480 rectangle with module 1000 gives 0.5.
    for (int i = 1; i <= n - 1; ++i) s += (u[i] + u[i + 1]) * (v[i + 1] - v[i]) / 2;
    return std::fabs(s);
}

// ---- floor copy ------------------------------------------------------------------------

namespace {

// What one table needs for copying: the last slot that may be filled, the test on field 5 that
// marks a record as used, and the fields in the order they are written.
struct CopyPlan {
    base::Table<int16_t, 3>* table;
    int fields;
    int limit;
    std::function<bool(int)> live;
    std::vector<int> fieldOrder;
};

// Must select exactly the records CopyRecords takes, since the capacity test relies on this count.
int CountTaken(const CopyPlan& c, int source, int sourceNext) {
    int count = 0;
    const int end = VisitEnd(*c.table, sourceNext);
    for (int i = 1; i <= end; ++i)
        if (c.live((*c.table)(5, source, i))) ++count;
    return count;
}

// Writes without a bounds test, so the fit must be established first. Unused records are skipped,
// the copies lie without gaps, and the result is the target's new counter.
int CopyRecords(const CopyPlan& c, int source, int sourceNext, int target, int targetNext) {
    int n = targetNext;
    const int end = VisitEnd(*c.table, sourceNext);
    for (int i = 1; i <= end; ++i) {
        if (!c.live((*c.table)(5, source, i))) continue;
        for (int f : c.fieldOrder) (*c.table)(f, target, n) = (*c.table)(f, source, i);
        ++n;
    }
    return n;
}

}  // namespace

bool CopyFloor(int source, int target) {
    // Copying a floor onto itself would double its records.
    if (source == target) return false;
    const CopyPlan symbols{&SymbolElementTable, 8, SymbolStoreLimit, [](int f5) { return f5 > 0; },
                           {1, 2, 3, 4, 6, 7, 8, 5}};
    // Stairs records keep a coordinate in field 5 that may be negative: every
    // record in use is taken, as the room display and the mirrors see them.
    const CopyPlan rooms{&RoomTable, 8, RoomStoreLimit, [](int f5) { return f5 != 0; }, {1, 2, 3, 4, 5, 6, 7, 8}};
    const CopyPlan plan{&PlanElementTable, 9, PlanStoreLimit, [](int f5) { return f5 > 0; },
                        {1, 2, 3, 4, 5, 6, 7, 8, 9}};

    const int symSrc = SymbolElementNext(1, source), symDst = SymbolElementNext(1, target);
    const int roomSrc = RoomNext(source), roomDst = RoomNext(target);
    const int planSrc = PlanElementNext(1, source), planDst = PlanElementNext(1, target);

    auto fits = [&](const CopyPlan& c, int srcNext, int dstNext) {
        // With the target counter at 5 and three used records, the last slot written is 7. A
        // counter of 3001 with one plan element gives 3001 and is refused.
        const int last = dstNext + CountTaken(c, source, srcNext) - 1;  // last record written
        return dstNext >= 1 && last <= c.limit && last <= LastIndex(*c.table);
    };
    // All three tables are tested before the first write; testing them one by one while copying
    // could leave the target with symbols but no plan.
    if (!fits(symbols, symSrc, symDst) || !fits(rooms, roomSrc, roomDst) || !fits(plan, planSrc, planDst))
        return false;

    SymbolElementNext(1, target) = base::I16(static_cast<long long>(CopyRecords(symbols, source, symSrc, target, symDst)));
    RoomNext(target) = base::I16(static_cast<long long>(CopyRecords(rooms, source, roomSrc, target, roomDst)));
    PlanElementNext(1, target) = base::I16(static_cast<long long>(CopyRecords(plan, source, planSrc, target, planDst)));
    FloorAreaTable(target) = FloorAreaTable(source);
    return true;
}

}  // namespace design
