/*
 * Turns the floor-1 elements and the roof lines into outline rows in SiteBuildingLines.
 * SikiBuildIn drives it: SikiInnerCut probes both sides of each element for rooms and marks the
 * inner ones, then SikiBuildLines passes the others through SikiElemLines to an OutlineBuild,
 * which counts rows and tracks extents. The row count must be in SiteStatus(15) before the redraw,
 * and the extents give the centre stored last.
 */
#include "design/site/site_building.h"

#include "base/numbers.h"
#include "design/project/design_model.h"
#include "design/site/site_state.h"
#include "design/site/site_tools.h"
#include "design/state.h"
#include "shared/roof_kinds/roof_corner_lines.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace design {

namespace {

constexpr double ProbeDistance = 50;
// Ends that differ by less than this in x or y make a line count as vertical or horizontal. This
// also keeps a zero x difference out of the slope division.
constexpr int AxisTolerance = 30;

// These kinds are probed around their first coordinate pair alone.
bool IsPointKind(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }

bool RoomQualifies(int type) { return type != 0 && type != 6 && type != 18 && std::abs(type) <= 100; }

// The last used element index, held within the table. Without a counter for the floor it is 0, so
// loops from 1 do not run.
int ElementEnd(int floor) {
    if (!PlanElementNext.InBounds(1, floor)) return 0;
    const int last = PlanElementNext(1, floor) - 1;
    return std::min(last, PlanElementCapacity);
}

}  // namespace

// Q is the cut of line C-P with line A-B. P is inside when it lies between Q and C, and Q between
// A and B. With A (0,0), B (10,0), C (5,10) and P (5,5), det is 50 and Q is (5,0), so the result
// is 1. P (5,-5) gives the same Q but lies beyond it, so the result is 0.
int TriInside(SitePoint p, SitePoint a, SitePoint b, SitePoint c) {
    // At C the line C-P has no direction.
    if (p.x == c.x && p.y == c.y) return 0;
    const double a1 = b.y - a.y, b1 = a.x - b.x, c1 = a.x * b.y - b.x * a.y;
    const double a2 = c.y - p.y, b2 = p.x - c.x, c2 = p.x * c.y - c.x * p.y;
    const double det = a1 * b2 - a2 * b1;
    // The line C-P runs parallel to A-B, or the triangle has no usable base, so there is no cut.
    if (det == 0) return 0;
    const double qx = (c1 * b2 - c2 * b1) / det, qy = (c2 * a1 - c1 * a2) / det;
    if (p.x < std::min(qx, c.x) || p.x > std::max(qx, c.x)) return 0;
    if (p.y < std::min(qy, c.y) || p.y > std::max(qy, c.y)) return 0;
    if (qx < std::min(a.x, b.x) || qx > std::max(a.x, b.x)) return 0;
    if (qy < std::min(a.y, b.y) || qy > std::max(a.y, b.y)) return 0;
    return 1;
}

SiteRoomHits SikiRoomHit(SitePoint p1, SitePoint p2) {
    SiteRoomHits h;
    if (!RoomNext.InBounds(1)) return h;
    const int last = std::min<int>(RoomNext(1) - 1, RoomCapacity);
    const auto& R = RoomTable;
    for (int r = 1; r <= last; ++r) {
        if (!RoomQualifies(R(5, 1, r))) continue;
        // Below 10000, field 8 means a rectangle with its low corner in fields 1, 2 and its high
        // corner in 3, 4, edges included. Otherwise the room is a triangle with its third corner
        // in fields 6, 7.
        if (R(8, 1, r) < 10000) {
            const auto inside = [&](SitePoint p) {
                return R(1, 1, r) <= p.x && p.x <= R(3, 1, r) && R(2, 1, r) <= p.y && p.y <= R(4, 1, r);
            };
            if (inside(p1)) h.hit1 = 1;
            if (inside(p2)) h.hit2 = 1;
        } else {
            const SitePoint a{double(R(1, 1, r)), double(R(2, 1, r))};
            const SitePoint b{double(R(3, 1, r)), double(R(4, 1, r))};
            const SitePoint c{double(R(6, 1, r)), double(R(7, 1, r))};
            if (TriInside(p1, a, b, c) == 1) h.hit1 = 1;
            if (TriInside(p2, a, b, c) == 1) h.hit2 = 1;
        }
        // The two points may be hit by different rooms, so the flags add up over the loop until
        // both are set.
        if (h.hit1 == 1 && h.hit2 == 1) break;
    }
    return h;
}

std::vector<char> SikiInnerCut() {
    const int last = ElementEnd(1);
    // Entry 0 is unused and keeps element numbers equal to indexes. The vector has it even when
    // there are no elements.
    std::vector<char> interior(static_cast<size_t>(std::max(last, 0)) + 1, 0);
    const auto& E = PlanElementTable;
    const double d = ProbeDistance;
    for (int i = 1; i <= last; ++i) {
        const int f5 = E(5, 1, i);
        if (f5 <= 0) continue;
        const int kind = f5 % 100;
        const int x1 = E(1, 1, i), y1 = E(2, 1, i), x2 = E(3, 1, i), y2 = E(4, 1, i);
        bool inner = false;
        if (IsPointKind(kind)) {
            // A column is probed left and right first, then above and below. One hit among the
            // four points is enough.
            SiteRoomHits h = SikiRoomHit({x1 - d, double(y1)}, {x1 + d, double(y1)});
            inner = h.hit1 == 1 || h.hit2 == 1;
            if (!inner) {
                h = SikiRoomHit({double(x1), y1 + d}, {double(x1), y1 - d});
                inner = h.hit1 == 1 || h.hit2 == 1;
            }
        } else {
            const float xm = (x1 + x2) / 2.0f, ym = (y1 + y2) / 2.0f;
            SitePoint p1, p2;
            if (std::abs(x1 - x2) < AxisTolerance) {
                p1 = {xm - d, ym};
                p2 = {xm + d, ym};
            } else if (std::abs(y1 - y2) < AxisTolerance) {
                p1 = {xm, ym + d};
                p2 = {xm, ym - d};
            } else {
                const double m = double(y2 - y1) / double(x2 - x1);
                // The probes lie on the normal through the midpoint, ProbeDistance away on either
                // side. For slope m = 1, s is sqrt(2500 / 2), about 35.36, so the first probe is
                // offset by (-35.36, +35.36) and the second by the opposite.
                const double s = std::sqrt(d * d / (m * m + 1));
                p1 = {xm - m * s, ym + s};
                p2 = {xm + m * s, ym - s};
            }
            const SiteRoomHits h = SikiRoomHit(p1, p2);
            // A line needs a room on both sides. An outer wall has one on a single side and so
            // stays in the outline.
            inner = h.hit1 == 1 && h.hit2 == 1;
        }
        if (inner) interior[static_cast<size_t>(i)] = 1;
    }
    return interior;
}

namespace {

// The outline being built: rows, extents and the once-only full message.
struct OutlineBuild {
    int rows = 0;
    bool extentsSet = false;
    int16_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool fullShown = false;

    // When the table is full the row is dropped and false returned, with the message shown the
    // first time only.
    bool store(int x1, int y1, int x2, int y2, int style) {
        if (rows >= SiteBuildingCapacity) {
            if (!fullShown) {
                fullShown = true;
                platform::MsgBox(QString::fromUtf8(SiteBuildingFullText));
            }
            return false;
        }
        ++rows;
        auto& B = Site.SiteBuildingLines;
        B(1, rows) = base::I16(x1);
        B(2, rows) = base::I16(y1);
        B(3, rows) = base::I16(x2);
        B(4, rows) = base::I16(y2);
        B(5, rows) = static_cast<int16_t>(style);
        B(6, rows) = 0;
        return true;
    }

    void widen(int x, int y) {
        // The first point seeds both ends of each range. The else-if tests below rely on this, as
        // a later point can pass only one end.
        if (!extentsSet) {
            extentsSet = true;
            xmin = xmax = base::I16(x);
            ymin = ymax = base::I16(y);
        }
        if (x < xmin)
            xmin = base::I16(x);
        else if (x > xmax)
            xmax = base::I16(x);
        if (y < ymin)
            ymin = base::I16(y);
        else if (y > ymax)
            ymax = base::I16(y);
    }

    // SikiLineAdd: a line (or a circle, style 2) from a plan element.
    void add(int x1, int y1, int x2, int y2, int style) {
        store(x1, y1, x2, y2, style);
        widen(x1, y1);
        // In a circle row x2 is the radius, not a coordinate, so only the centre widens the
        // extents.
        if (style != 2) widen(x2, y2);
    }

    // hx and hy are half sizes around the centre, so unequal values give a rectangle.
    void square(int x, int y, int hx, int hy) {
        const int16_t l = base::I16(x - hx), r = base::I16(x + hx), t = base::I16(y - hy), b = base::I16(y + hy);
        add(l, t, r, t, 1);
        add(r, t, r, b, 1);
        add(l, b, r, b, 1);
        add(l, t, l, b, 1);
    }
};

// A module of ModuleSize mm is 960 plan units, so the factor 480 gives half the size. With
// ModuleSize 960, 120 mm becomes 60.
int ColumnHalf(int mm) { return base::CInt(mm * 480.0 / ModuleSize); }

// SikiElemLines: the lines of one floor-1 element.
void SikiElemLines(OutlineBuild& out, int i, int hw) {
    const auto& E = PlanElementTable;
    const int kind = E(5, 1, i) % 100;
    const int x1 = E(1, 1, i), y1 = E(2, 1, i), x2 = E(3, 1, i), y2 = E(4, 1, i);
    // Kind 3 takes its half size from the caller, kinds 12, 13, 14 and 16 from their own fields 6
    // and 7. Kinds 15 and 17 become circles with the radius from field 6.
    switch (kind) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 11: case 18: out.add(x1, y1, x2, y2, 1); break;
    case 3: out.square(x1, y1, hw, hw); break;
    case 12: case 13: case 14: case 16: out.square(x1, y1, ColumnHalf(E(6, 1, i)), ColumnHalf(E(7, 1, i))); break;
    case 15: case 17: out.add(x1, y1, ColumnHalf(E(6, 1, i)), 0, 2); break;
    default: break;
    }
}

// SikiBuildLines: the outline rows from floor 1 and the roof lines.
void SikiBuildLines(OutlineBuild& out, const std::vector<char>& interior) {
    const double thick = ProjectSettings.InBounds(8) ? ProjectSettings(8) : 0;
    const int hw = base::CInt(std::floor(96.0 / ModuleSize * thick * 10) / 2);
    const auto& E = PlanElementTable;
    const int last = ElementEnd(1);
    for (int i = 1; i <= last; ++i) {
        const int f5 = E(5, 1, i);
        if (f5 <= 0 || interior[static_cast<size_t>(i)]) continue;
        const int kind = f5 % 100;
        if (kind == 8) continue;
        // The hundreds digit 3 drops an element unless its kind is 18: 304 is left out, 318 is
        // kept.
        if ((f5 / 100) % 10 == 3 && kind != 18) continue;
        SikiElemLines(out, i, hw);
    }
    const auto& L = RoofPlanData.lines;
    const int floors = ProjectSettings.InBounds(9) ? ProjectSettings(9) : 1;
    int roofLast = RoofPlanNext.InBounds(1, 1, 1) ? RoofPlanNext(1, 1, 1) - 1 : 0;
    // A counter that runs past the table gives no roof lines instead of a read beyond its end.
    if (roofLast > 0 && !L.InBounds(1, 10, roofLast)) roofLast = 0;
    // The roof as it stands: where two lean-tos turn a corner of the storey
    // above on a hip, the lines turned there as the roof plan shows them.
    std::vector<shared::RoofLineFields> roofs;
    if (roofLast > 0)
        roofs = shared::RoofLinesAsTheyStand(roofLast, std::size_t(std::max(0, L.UBound(3) - roofLast)),
                                             [&L](int k, int e) { return L(1, k, e); });
    // Roof rows are grouped by floor, the last digit of v[7]. They go through store and not add,
    // so that they take no part in the extents and the centre.
    for (int f = 1; f <= floors; ++f)
        for (const shared::RoofLineFields& v : roofs)
            if (v[6] != 0 && v[7] % 10 == f) out.store(v[0], v[1], v[3], v[4], 3);
    Site.SiteStatus(15) = static_cast<int16_t>(out.rows);
}

}  // namespace

void SikiBuildIn() {
    Site.SiteBuildingLines.ReDim(7, SiteBuildingCapacity);
    const std::vector<char> interior = SikiInnerCut();
    OutlineBuild out;
    SikiBuildLines(out, interior);
    SikiReDsp();
    if (out.extentsSet) {
        // The division in float keeps a half: extents -100 and 201 give 50.5.
        Site.SiteValues(6) = base::I16(out.xmin + out.xmax) / 2.0f;
        Site.SiteValues(7) = base::I16(out.ymin + out.ymax) / 2.0f;
    } else {
        Site.SiteValues(6) = 0;
        Site.SiteValues(7) = 0;
    }
}

}  // namespace design
