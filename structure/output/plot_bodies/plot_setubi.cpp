// The electrical and plumbing drawings on paper: per placed floor the floor
// plan (outlined walls, fittings and columns, annotation lines, stairs) and
// then the equipment elements.
#include "base/numbers.h"
#include "base/run_error.h"
#include "shared/plan_draw/plan_draw.h"
#include "structure/drawing_window/plan_background.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace structure {

namespace wb = shared::wall_bands;

namespace {

// Draws the electrical sheet (request 9) or the plumbing sheet (other requests), floor by floor.
// KzSetubiFloors visits the floors whose layout row is placed, and KzSetubiDraw puts down walls,
// plan elements, annotations, stairs and then equipment. The drawers share one KzBody: they store
// an element's shifted coordinates in its Elem fields, and the symbol routines read them there, so
// the row state must be set before drawing. Element coordinates are tenths of the drawing unit.
// KzSetubiExtent sends the same drawing through a body with an extent attached, to measure it.
int16_t Plan(int field, int floor, int e) { return PlanElementTable(field, floor, e); }

// Counts are one past the last element, so the 1 given for a floor outside the table means no
// elements.
int Count(const base::Table<int16_t, 1>& counts, int floor) {
    return counts.InBounds(floor) ? counts(floor) : 1;
}

}  // namespace

// ---- The floor plan -----------------------------------------------------------------------

wb::BandFloor KzBandFloor(int floor, int16_t module) {
    wb::BandFloor f;
    const int n = Count(PlanElementCount, floor) - 1;
    // A wall drawn through from corner to corner is outlined only between
    // the doors and windows placed on it, as on the plan background.
    const shared::FloorOpeningFiling openings = PlanFloorOpenings(floor);  // filed once for the walls
    // Ten times the half thickness, because the wall pieces are cut in element units.
    const double band = module > 0 ? 10 * shared::HalfWallThickness(module, ProjectSettings(8)) : 0;
    for (int e = 1; e <= n; ++e) {
        // The hundreds are dropped: 201 counts as kind 1, a wall.
        const int kind = Plan(5, floor, e) % 100;
        if (kind == 1) {
            const shared::PlanSeg wall{Plan(1, floor, e), Plan(2, floor, e), Plan(3, floor, e), Plan(4, floor, e)};
            // One wall can give several pieces, all carrying the same element number e, so the
            // size of f.walls is not the number of wall elements.
            for (const shared::PlanSeg& p : shared::WallPieces(wall, openings, band))
                f.walls.push_back({p.x1, p.y1, p.x2, p.y2, static_cast<int16_t>(e)});
        } else if (kind == 16 || kind == 17) {
            // One module is 48 drawing units. The division must be in double: 455 on a module of
            // 910 gives 24, where integer division would give 0.
            const double w = Plan(6, floor, e) / static_cast<double>(module) * 48;
            const double d = Plan(7, floor, e) / static_cast<double>(module) * 48;
            f.columns.push_back(wb::ColumnOf(static_cast<int16_t>(kind), Plan(1, floor, e), Plan(2, floor, e), w, d));
        }
    }
    return f;
}

void PlWallPass(KzBody& b, const wb::BandFloor& floor) {
    wb::OutlineWalls(floor, b.halfWall, KzWallPolicy(), [&](const wb::Seg& s) {
        // An all-zero segment stands for nothing to draw. The test has to come before the shift,
        // since afterwards the zeros have become -RowMinX and -RowMinY.
        if (s.x1 == 0 && s.y1 == 0 && s.x2 == 0 && s.y2 == 0) return;
        b.SegTenths(static_cast<float>(s.x1 - b.RowMinX), static_cast<float>(s.y1 - b.RowMinY),
                    static_cast<float>(s.x2 - b.RowMinX), static_cast<float>(s.y2 - b.RowMinY));
    });
}

namespace {

// The outline is worked out against the wall bands and comes back as separate pieces. If near is
// given, it must index the same walls.walls that is passed along with it.
void RcColumnSquare(KzBody& b, int e, const wb::BandFloor& walls, const wb::WallIndex* near) {
    const int f = b.floor;
    const double w = Plan(6, f, e) / static_cast<double>(b.module) * 48;
    const double d = Plan(7, f, e) / static_cast<double>(b.module) * 48;
    const wb::Column c = wb::ColumnOf(16, Plan(1, f, e), Plan(2, f, e), w, d);
    // Half the wall thickness in whole element units, to match the coordinates: 3.2 becomes 32.
    const int16_t h = base::CInt(b.halfWall * 10);
    for (const wb::Seg& s : wb::RcRectPieces(c, walls.walls, h, KzWallPolicy(), false, near)) {
        if (s.x1 == 0 && s.y1 == 0 && s.x2 == 0 && s.y2 == 0) continue;
        b.SegTenths(static_cast<float>(s.x1 - b.RowMinX), static_cast<float>(s.y1 - b.RowMinY),
                    static_cast<float>(s.x2 - b.RowMinX), static_cast<float>(s.y2 - b.RowMinY));
    }
}

void RcColumnRound(KzBody& b, int e, const wb::BandFloor& walls, const wb::WallIndex* near) {
    const int f = b.floor;
    const double a = Plan(6, f, e) / static_cast<double>(b.module) * 48;
    const int16_t cx = Plan(1, f, e), cy = Plan(2, f, e);
    const int16_t h = base::CInt(b.halfWall * 10);
    const auto arcs = wb::RcCircleArcs(cx, cy, base::CInt(10 * a), walls.walls, h, KzWallPolicy(), false, near);
    for (const auto& [a1, a2] : arcs) {
        // Arcs come in radians and go out in tenths of a degree. The angle is mirrored because y
        // runs the other way on the plotter, and mirroring swaps start and end: 0 to pi/2 becomes
        // 2700 to 3600.
        const int16_t A1 = base::CInt(180 / b.pi * (2 * b.pi - a2) * 10);
        const int16_t A2 = base::CInt(180 / b.pi * (2 * b.pi - a1) * 10);
        // Drops arcs too short to survive rounding. A full circle from 0 to 2 pi stays, as it
        // gives 0 and 3600.
        if (A1 == A2) continue;
        b.ArcA1 = A1;
        b.ArcA2 = A2;
        b.ArcCX = static_cast<float>((cx - b.RowMinX) / 10.0);
        b.ArcCY = static_cast<float>((cy - b.RowMinY) / 10.0);
        // The radius stays in drawing units here, while RcCircleArcs above was given ten times as
        // much.
        b.ArcR = static_cast<float>(a);
        b.PlArcTenths();
    }
}

}  // namespace

void PlPlanElement(KzBody& b, int e, const wb::BandFloor& walls, const wb::WallIndex* near) {
    const int f = b.floor;
    if (Plan(5, f, e) == 0) return;
    // The door, window and steel column routines receive only the body, so all of these fields
    // must be filled before the switch.
    b.ElemX1 = static_cast<float>(Plan(1, f, e) - b.RowMinX);
    b.ElemY1 = static_cast<float>(Plan(2, f, e) - b.RowMinY);
    b.ElemX2 = static_cast<float>(Plan(3, f, e) - b.RowMinX);
    b.ElemY2 = static_cast<float>(Plan(4, f, e) - b.RowMinY);
    b.ElemKind = static_cast<int16_t>(Plan(5, f, e) % 100);
    b.Field6 = Plan(6, f, e);
    b.Field7 = Plan(7, f, e);
    b.Field8 = Plan(8, f, e);
    switch (b.ElemKind) {
    case 2: return PlSlidingDoor(b);
    case 4: return PlHingedDoor(b);
    case 5: return PlSingleSlidingDoor(b);
    case 6: return PlFixedWindow(b);
    case 7: return PlShutter(b);
    case 8: return PlWaistWall(b);
    case 9:
    case 10: return PlHalfColumn(b);
    case 11: return PlFoldingDoor(b);
    case 12: return PlHColumn(b);
    case 13: return PlHColumnTurned(b);
    case 14: return PlHollowColumn(b);
    case 15: return PlRoundColumn(b);
    // Kinds 16 and 17 also need the walls, because their outline depends on the wall bands around
    // them.
    case 16: return RcColumnSquare(b, e, walls, near);
    case 17: return RcColumnRound(b, e, walls, near);
    case 18: return PlBayWall(b);
    default: return;  // 1 walls (the wall pass), 3 plain columns, others
    }
}

void PlAnnotation(KzBody& b, int e) {
    const int f = b.floor;
    const int16_t kind = SymbolElementTable(5, f, e);
    if (kind == 0) return;
    b.ElemX1 = static_cast<float>(SymbolElementTable(1, f, e) - b.RowMinX);
    b.ElemY1 = static_cast<float>(SymbolElementTable(2, f, e) - b.RowMinY);
    b.ElemX2 = static_cast<float>(SymbolElementTable(3, f, e) - b.RowMinX);
    b.ElemY2 = static_cast<float>(SymbolElementTable(4, f, e) - b.RowMinY);
    // From 1000 up the kind itself describes an arc, and fields 3 and 4 are its raw parameters,
    // not an end point.
    if (kind >= 1000) {
        if (kind == 7284 && SymbolElementTable(3, f, e) == 20) return;
        return b.PlArcElem(SymbolElementTable(3, f, e), SymbolElementTable(4, f, e), kind);
    }
    switch (kind) {
    case 1: case 4: case 5: case 6: case 7: case 11: case 12: case 13: case 16: return b.PlElemLine();
    case 2: return b.PlDotLine();
    case 3: return b.PlChainLine();
    case 14:
        // Fields 1 to 4 hold two opposite corners; the other two corners are combined from them.
        return b.QuadTenths(b.ElemX1, b.ElemY1, b.ElemX2, b.ElemY1, b.ElemX2, b.ElemY2, b.ElemX1, b.ElemY2);
    default: return;
    }
}

void PlStairOutline(KzBody& b, int e) {
    const int f = b.floor;
    // A field this small carries no 10000 offset, so v(5) would come out at -9900 or lower; such
    // rooms have no outline.
    if (std::abs(static_cast<int>(RoomTable(5, f, e))) <= 100) return;
    // Corner fields are stored with 10000 added and with either sign: 13640 and -13640 both give
    // 3640. Field 1 is the exception and is read plainly.
    const auto v = [&](int field) { return static_cast<float>(std::abs(static_cast<int>(RoomTable(field, f, e))) - 10000); };
    // Slot 0 is filler, so that the corners count from 1 to 4.
    const float x[5] = {0, static_cast<float>(RoomTable(1, f, e) - b.RowMinX), v(3) - b.RowMinX, v(5) - b.RowMinX,
                        v(7) - b.RowMinX};
    const float y[5] = {0, v(2) - b.RowMinY, v(4) - b.RowMinY, v(6) - b.RowMinY, v(8) - b.RowMinY};
    b.SegJoin = 0;
    b.QuadTenths(x[1], y[1], x[2], y[2], x[3], y[3], x[4], y[4]);
}

// ---- The equipment ---------------------------------------------------------------------------

namespace {

// A pen placed at an element's first point. Offsets are in drawing units from X, Y, and circle
// overwrites the arc fields of the shared body.
struct Sym {
    KzBody& b;
    float X, Y;
    void seg(float x1, float y1, float x2, float y2) { b.Seg(X + x1, Y + y1, X + x2, Y + y2); }
    void circle(float r) {
        b.ArcCX = X;
        b.ArcCY = Y;
        b.ArcR = r;
        b.ArcA1 = 0;
        b.ArcA2 = 3600;
        b.PlArcPlace();
    }
    // w and h are half sizes: box(7, 2) is 14 wide and 4 high.
    void box(int16_t w, int16_t h) {
        seg(-w, -h, w, -h);
        seg(w, -h, w, h);
        seg(w, h, -w, h);
        seg(-w, h, -w, -h);
    }
    // A polyline of separate strokes (each a pen-up and a pen-down).
    void poly(std::initializer_list<std::pair<float, float>> pts) {
        const std::pair<float, float>* prev = nullptr;
        for (const auto& p : pts) {
            if (prev) seg(prev->first, prev->second, p.first, p.second);
            prev = &p;
        }
    }
};

// Values other than 1, 3 and 4 count as side 2, which the default branches of the callers draw.
int Side(int16_t mountSide) { return mountSide == 1 || mountSide == 3 || mountSide == 4 ? mountSide : 2; }

void Outlet(Sym& s, int16_t side) {
    s.circle(6);
    switch (Side(side)) {
    case 4: s.seg(2, -5, 2, 5), s.seg(-4, -2, 2, -2), s.seg(-4, 2, 2, 2); break;
    case 3: s.seg(-5, -2, 5, -2), s.seg(-2, -1, -2, 4), s.seg(2, -1, 2, 4); break;
    case 1: s.seg(-5, 2, 5, 2), s.seg(-2, -4, -2, 2), s.seg(2, -4, 2, 2); break;
    default: s.seg(-2, -5, -2, 5), s.seg(-2, -2, 4, -2), s.seg(-2, 2, 4, 2); break;
    }
}

void WallLight(Sym& s, int16_t side) {
    s.circle(6);
    // Two opposite corners of the bar beside the circle; side 2 gives x from -7 to -2 and y from
    // -7 to 7.
    float ax, ay, cx, cy;
    switch (Side(side)) {
    case 4: ax = 7, ay = -7, cx = 2, cy = 7; break;
    case 3: ax = -7, ay = -7, cx = 7, cy = -2; break;
    case 1: ax = -7, ay = 7, cx = 7, cy = 2; break;
    default: ax = -7, ay = -7, cx = -2, cy = 7; break;
    }
    s.seg(ax, ay, ax, cy);
    s.seg(ax, cy, cx, cy);
    s.seg(cx, cy, cx, ay);
    s.seg(cx, ay, ax, ay);
}

void WaterOutlet(Sym& s) {
    s.circle(3);
    s.seg(-5, -5, -2, -2);
    s.seg(-5, 5, -2, 2);
    s.seg(5, -5, 2, -2);
    s.seg(5, 5, 2, 2);
}

void DrainOutlet(Sym& s) {
    s.circle(5);
    s.seg(-4, 2, 2, -4);
    s.seg(-2, 4, 4, -2);
}

// The two points bounding a pipe's gap (element units); false below 240.
struct Gap {
    // Set even for a short pipe. Callers must test it before using the points, which stay 0 below
    // 240.
    float L = 0;
    float sx = 0, sy = 0, ex = 0, ey = 0;
};
Gap PipeGapSplit(const KzBody& b, float gapStart, float gapLength) {
    Gap g;
    const float dx = b.ElemX2 - b.ElemX1, dy = b.ElemY2 - b.ElemY1;
    g.L = std::sqrt(dx * dx + dy * dy);
    if (g.L < 240) return g;
    // The gap starts gapStart before the middle. For a length of 400, 70 and 140 give a gap from
    // 130 to 270, centred, while 70 and 70 give 130 to 200, ending at the middle. From 240 up, a
    // is at least 50, so both remaining pieces have some length.
    const float a = g.L / 2 - gapStart, c = a + gapLength;
    g.sx = b.ElemX1 + base::CInt(a * dx / g.L);
    g.sy = b.ElemY1 + base::CInt(a * dy / g.L);
    g.ex = b.ElemX1 + base::CInt(c * dx / g.L);
    g.ey = b.ElemY1 + base::CInt(c * dy / g.L);
    return g;
}

void GappedPieces(KzBody& b, const Gap& g) {
    // Read before the first stroke, so that the second piece does not depend on what that stroke
    // leaves in the body.
    const float x2 = b.ElemX2, y2 = b.ElemY2;
    b.SegTenths(b.ElemX1, b.ElemY1, g.sx, g.sy);
    b.SegTenths(g.ex, g.ey, x2, y2);
}

// The pipe with a gap in its middle and a cross stroke through the gap, 70 element units to either
// side. Short pipes are plain lines.
void HotWaterPipe(KzBody& b) {
    const Gap g = PipeGapSplit(b, 70, 140);
    if (g.L < 240) return b.PlElemLine();
    const float x1 = b.ElemX1, y1 = b.ElemY1, x2 = b.ElemX2, y2 = b.ElemY2;
    GappedPieces(b, g);
    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    // A level pipe gets its upright stroke here, because the general case below divides by dy.
    if (y1 == y2) {
        return b.SegTenths(base::CInt(mx), base::CInt(my - 70), base::CInt(mx), base::CInt(my + 70));
    }
    const double dx = x2 - x1, dy = y2 - y1;
    // h is the x part of the 70 unit half stroke at right angles to the pipe. For dx = 300 and dy
    // = 400 it is 56; the slope -dx/dy then gives 42 in y, and 56 and 42 make 70 again.
    const int h = base::CInt(std::sqrt(dy * dy * 70.0 * 70.0 / (dx * dx + dy * dy)));
    const int X1 = base::CInt(mx - h), X2 = base::CInt(mx + h);
    const int Y1 = base::CInt(my + (X1 - mx) * (-dx / dy)), Y2 = base::CInt(my + (X2 - mx) * (-dx / dy));
    b.SegTenths(X1, Y1, X2, Y2);
}

// The pipe with a half circle in its gap, centred on the gap's start. The radius of 7 drawing
// units equals the gap of 70 element units.
void SewagePipe(KzBody& b) {
    const Gap g = PipeGapSplit(b, 70, 70);
    if (g.L < 240) return b.PlElemLine();
    const double dx = b.ElemX2 - b.ElemX1, dy = b.ElemY2 - b.ElemY1;
    GappedPieces(b, g);
    const double theta = 2 * b.pi - DirAngle(dx, dy);
    const int A = base::CInt(theta * 180 / b.pi);
    // Ninety degrees to each side of the pipe's direction, in tenths: A = 30 gives -600 and 1200.
    // The angles are not brought back into 0 to 3600.
    int a1 = (A - 90) * 10, a2 = (A + 90) * 10;
    // On a turned sheet the half circle must turn as well, so -600 and 1200 become 300 and 2100.
    // The other PlArcPlace calls here draw full circles, where a turn makes no difference.
    if (b.RowOrient == 2) a1 += 900, a2 += 900;
    b.ArcA1 = base::I16(static_cast<long long>(a1));
    b.ArcA2 = base::I16(static_cast<long long>(a2));
    b.ArcCX = g.sx / 10;
    b.ArcCY = g.sy / 10;
    b.ArcR = 7;
    b.PlArcPlace();
}

// f3 and f4 are raw table fields whose use depends on the kind: f4 is the side for kinds 1 and 4,
// and both describe the text for 15 to 17. The line kinds read the body's Elem fields instead.
void Electric(KzBody& b, Sym& s, int kind, int16_t f3, int16_t f4) {
    switch (kind) {
    case 1: return Outlet(s, f4);
    case 2:
        s.circle(6);
        return s.poly({{2, -2}, {1, -3}, {-1, -3}, {-2, -2}, {-2, -1}, {-1, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {-1, 3},
                       {-2, 2}});
    case 3:
    case 5: s.circle(4); return s.box(7, 2);
    case 4: return WallLight(s, f4);
    // Circles of 2, 1.5 and 1 inside each other fill the centre with pen strokes.
    case 6: s.circle(6), s.circle(2), s.circle(1.5f), s.circle(1); return;
    case 7: s.circle(2), s.circle(1.5f), s.circle(1); return s.box(4, 4);
    case 8:
        s.circle(6);
        s.poly({{-2, -3}, {1, -3}, {2, -2}, {2, -1}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {-2, 3}});
        s.seg(-2, 3, -2, -3);
        return s.seg(-2, 0, 1, 0);
    case 9: s.seg(-5, 3, 5, -3); return s.box(5, 3);
    case 10: return WaterOutlet(s);
    case 11: return DrainOutlet(s);
    case 12: case 18: case 19: case 20: return b.PlElemLine();
    case 13: return b.PlDotLine();
    case 14: return b.PlChainLine();
    case 15: case 16: return b.PlTextChar(f3, f4);
    case 17: return b.PlTextNumber(f3, f4);
    default: return;
    }
}

// The numbering differs from Electric, so the sheet must be known before a kind can be read: a
// water outlet is 1 here and 10 there.
void Plumbing(KzBody& b, Sym& s, int kind, int16_t f3, int16_t f4) {
    switch (kind) {
    case 1: return WaterOutlet(s);
    case 2: return DrainOutlet(s);
    case 3: s.seg(-2, -2, -2, 2), s.seg(2, -2, 2, 2); return s.box(4, 4);
    case 4: s.circle(4); return s.box(5, 5);
    case 6: case 14: return b.PlChainLine();
    case 7: return HotWaterPipe(b);
    case 8: {
        const float x1 = b.ElemX1 / 10, y1 = b.ElemY1 / 10, x2 = b.ElemX2 / 10, y2 = b.ElemY2 / 10;
        b.Seg(x1 - 0.2f, y1 - 0.2f, x2 - 0.2f, y2 - 0.2f);
        return b.Seg(x1 + 0.2f, y1 + 0.2f, x2 + 0.2f, y2 + 0.2f);
    }
    case 9: return SewagePipe(b);
    case 12: case 18: case 19: case 20: return b.PlElemLine();
    case 13: return b.PlDotLine();
    case 15: case 16: return b.PlTextChar(f3, f4);
    case 17: return b.PlTextNumber(f3, f4);
    default: return;
    }
}

}  // namespace

void PlEquipment(KzBody& b, int e, bool electrical) {
    const KzElements& t = b.ctx.equipment;
    const int f = b.floor;
    const int kind = t.at(f, e, 5);
    if (kind == 0) return;
    b.ElemX1 = static_cast<float>(t.at(f, e, 1) - b.RowMinX);
    b.ElemY1 = static_cast<float>(t.at(f, e, 2) - b.RowMinY);
    b.ElemX2 = static_cast<float>(t.at(f, e, 3) - b.RowMinX);
    b.ElemY2 = static_cast<float>(t.at(f, e, 4) - b.RowMinY);
    // Must come before the symbol tables, which know no kind this high. Unlike plan elements, the
    // kind is not reduced by hundreds.
    if (kind >= 1000) return b.PlArcElem(t.at(f, e, 3), t.at(f, e, 4), static_cast<int16_t>(kind));
    Sym s{b, b.ElemX1 / 10, b.ElemY1 / 10};
    if (electrical) Electric(b, s, kind, t.at(f, e, 3), t.at(f, e, 4));
    else Plumbing(b, s, kind, t.at(f, e, 3), t.at(f, e, 4));
}

// ---- The body --------------------------------------------------------------------------------

void KzSetubiRow(KzBody& b, int row, int request, base::Trap& trap) {
    // If the row cannot be set up, nothing of this floor is drawn; whether the next floor follows
    // is for the caller to read from the trap.
    if (!trap.step([&] { b.RowState(row); })) return;
    KzSetubiDraw(b, request, trap);
}

// Expects the floor, module and row offsets to be set in the body. A failed step ends the drawing
// only when the trap was left; otherwise the next step goes on.
void KzSetubiDraw(KzBody& b, int request, base::Trap& trap) {
    const int f = b.floor;
    wb::BandFloor walls;
    // When this fails without being left, walls stays empty and the rest of the floor is still
    // drawn.
    if (!trap.step([&] { walls = KzBandFloor(f, b.module); })) {
        if (trap.left()) return;
    }
    if (!trap.step([&] { PlWallPass(b, walls); }) && trap.left()) return;
    // Built once for all columns, and only after walls has its final content.
    const wb::WallIndex near = wb::WallIndex::Of(walls.walls);
    // Draws elements 1 to count - 1, each in its own trap step, so one failing element costs only
    // itself. SegJoin is cleared in between so that no joining state passes to the next element.
    // The result is false only when the trap was left.
    const auto each = [&](int count, const std::function<void(int)>& draw) {
        for (int e = 1; e <= count - 1; ++e) {
            if (!trap.step([&] { draw(e); }) && trap.left()) return false;
            b.SegJoin = 0;
        }
        return true;
    };
    if (!each(Count(PlanElementCount, f), [&](int e) { PlPlanElement(b, e, walls, &near); })) return;
    if (!each(Count(SymbolElementCount, f), [&](int e) { PlAnnotation(b, e); })) return;
    if (!each(Count(RoomCount, f), [&](int e) { PlStairOutline(b, e); })) return;
    // The equipment table is read for floors 0 to 5; other floors count as empty.
    const int n = f >= 0 && f <= 5 ? b.ctx.equipment.next[f] : 1;
    each(n, [&](int e) { PlEquipment(b, e, request == 9); });
}

// Gives the smallest and largest x, then the smallest and largest y, in element units. It runs the
// same drawing code as the sheet, so the measure follows what is plotted. Nothing is returned when
// nothing was drawn.
std::optional<std::array<int, 4>> KzSetubiExtent(int floor, int request, const KzElements& equipment,
                                                 int16_t module) {
    KzPlotContext ctx(shared::plot::PlotSettings{}, QString(), QString(), module, MaxFloors);
    ctx.equipment = equipment;
    KzBody b(ctx, false);
    KzExtent extent;
    b.extent = &extent;
    // Plotter units equal to element units (the body's drawing unit is ten of
    // them), unturned, from the origin; y runs the other way on the plotter.
    b.RowOrient = 1;
    b.RowStep = 10;
    b.RowOriginX = b.RowOriginY = 0;
    b.RowMinX = b.RowMinY = 0;
    b.floor = floor;
    base::Trap trap;
    KzSetubiDraw(b, request, trap);
    if (!extent.any) return std::nullopt;
    // The clamp keeps the value within int before the cast.
    const auto whole = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    // Rounded outward, with y turned back: plotter y from -5000.4 to -200.6 gives 200 and 5001.
    return std::array<int, 4>{whole(std::floor(extent.minX)), whole(std::ceil(extent.maxX)),
                              whole(std::floor(-extent.maxY)), whole(std::ceil(-extent.minY))};
}

void KzPlotSetubi(KzPlotContext& ctx, int request) {
    KzBody b(ctx, false);
    KzSetubiFloors(b, request);
}

void KzSetubiFloors(KzBody& b, int request) {
    KzPlotContext& ctx = b.ctx;
    base::Trap trap;
    // Floor 1 is layout row 13 on the electrical sheet and 18 on the plumbing sheet.
    const int rowBase = request == 9 ? 12 : 17;
    const int floors = ProjectSettings(9);
    // CurrentFloor is shared state; it is not restored afterwards and stays at the last floor
    // visited.
    CurrentFloor = 1;
    for (;;) {
        const int row = CurrentFloor + rowBase;
        if (SheetLayoutTable(row, 6) == 1) {
            b.floor = CurrentFloor;
            KzSetubiRow(b, row, request, trap);
            if (trap.left()) return;  // the drawing stays loaded
        }
        // Tested after drawing, so floor 1 is looked at even if the project gives 0 floors. The
        // limit of 5 keeps the rows apart: an electrical floor 6 would be row 18, the first
        // plumbing row.
        if (CurrentFloor >= floors || CurrentFloor >= 5) break;
        ++CurrentFloor;
    }
    ctx.equipment.clear();
}

}  // namespace structure
