/*
 * Finds which annotation elements and CG parts a click or a box hits, and builds the rows that a
 * placed symbol or CG part is stored as. The hit functions return row numbers and leave the tables
 * unchanged; a row whose kind is 0 is skipped. A symbol goes from LoadKigoSymbol to KigoFrameBox,
 * whose first point must come back unchanged into KigoSymbolElems. A CG part goes through
 * CgPanelPoints for its ends and picked width, then through CgPartRowOf for its heights, kind and
 * name. Both count one module as 96 canvas units or 960 plan units.
 */
#include "design/annotation/kigo_edit.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/arc_code.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace design {

namespace {

int S16(long long v) { return base::I16(v); }

bool InBox(double x, double y, const CutBox& b) { return b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2; }

}  // namespace

// ---- the CG panel palette's values ---------------------------------------------------

int CgKindOfOption(int option) {
    // The stored kinds do not follow the option order: option 3 gives kind 5, for example. Kinds 3
    // and 4 are absent because CgPartRowOf makes them from 1 and 2 for transparent panels. An
    // index outside 0-5 falls back to kind 1.
    static const int kinds[6] = {1, 2, 7, 5, 6, 8};
    return option >= 0 && option < 6 ? kinds[option] : 1;
}

// A transparent panel shares the switch of its opaque kind (3 with 1, 4 with 2), and kinds 5 and 6
// share the last switch.
bool CgFilterAdmits(const std::array<bool, 5>& filter, int kind) {
    switch (kind) {
        case 1: case 3: return filter[0];
        case 2: case 4: return filter[1];
        case 8: return filter[2];
        case 7: return filter[3];
        case 5: case 6: return filter[4];
        default: return true;
    }
}

// ---- deletion by point and by box ---------------------------------------------------------

bool PointHitsLine(double x1, double y1, double x2, double y2, int px, int py, bool single) {
    // The ends must come with x1 <= x2, and those of a vertical line with y1 <= y2, or a click on
    // the line can be missed.
    if (!(x1 <= px + 5 && x2 >= px - 5)) return false;
    if (x1 == x2 || y1 == y2) return y1 <= py && py <= y2;
    if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
        // Dividing by the larger difference keeps the slope between -1 and 1. For (0, 0)-(100, 50)
        // clicked at px = 40 the slope is 0.5 and yl is 20, so a py between 5 and 35, both
        // excluded, is a hit.
        double slope = (y2 - y1) / std::abs(x2 - x1);
        if (single) slope = static_cast<float>(slope);
        const double yl = y1 + slope * std::abs(px - x1);
        return yl - 15 < py && py < yl + 15;
    }
    // A steep line: only within its y range (give or take 5).
    if (py < std::min(y1, y2) - 5 || py > std::max(y1, y2) + 5) return false;
    // The same test with x and y exchanged: the tolerance of 15 now lies along x, and the y
    // difference is the larger one and so not zero.
    double slope = (x2 - x1) / std::abs(y2 - y1);
    if (single) slope = static_cast<float>(slope);
    const double xl = x1 + slope * std::abs(py - y1);
    return xl - 15 < px && px < xl + 15;
}

std::vector<int> KigoPointHits(int floor, int px, int py) {
    std::vector<int> hits;
    // The bound is exclusive here, while the loops over CG parts include CgPartCount itself.
    for (int i = 1; i < SymbolElementNext(1, floor); ++i) {
        auto F = [&](int k) { return static_cast<int>(SymbolElementTable(k, floor, i)); };
        const int k = F(5);
        const int a = F(1), b = F(2), c = F(3), d = F(4);
        bool hit = false;
        if (k == 0) continue;
        if (k >= 1000) {
            if (!shared::IsArcKind(k)) continue;
            // An arc is tested by the straight line between its end points, not by its curve, and
            // without the margin of 5 along x that PointHitsLine allows.
            const shared::ArcEndPoints e = shared::ArcEndsOfElement(a, b, c, d, k);
            if (!(e.x1 <= px && px <= e.x2)) continue;
            if (e.x1 == e.x2 || e.y1 == e.y2) {
                hit = e.y1 <= py && py <= e.y2;
            } else {
                const double yl = e.y1 + double(e.y2 - e.y1) / std::abs(e.x2 - e.x1) * std::abs(px - e.x1);
                hit = yl - 15 < py && py < yl + 15;
            }
        } else if (k == 8) {
            hit = std::abs(a - px) < 30 && std::abs(b - py) < 30;
        } else if (k == 9) {
            hit = a <= px && px <= a + 150 && b - 150 <= py && py <= b;
        } else if (k == 10) {
            // A third field of 10 to 19 gives an area reaching 160 towards smaller x and 200 to
            // both sides in y; other values give the same area turned towards smaller y.
            if (c / 10 == 1) hit = a - 160 <= px && px <= a && b - 200 < py && py < b + 200;
            else hit = a - 200 < px && px < a + 200 && b - 160 <= py && py <= b;
        } else {
            hit = PointHitsLine(a, b, c, d, px, py);
        }
        if (hit) hits.push_back(i);
    }
    return hits;
}

std::vector<int> CgPointHits(int floor, int px, int py) {
    std::vector<int> hits;
    for (int i = 1; i <= CgPartCount(floor); ++i) {
        auto F = [&](int k) { return CgPartTable(k, floor, i); };
        const float kind = F(9);
        if (kind == 0) continue;
        // These are local copies, so OrderLineEnds can swap them without changing the stored pick
        // order.
        float x1 = F(1), y1 = F(2), x2 = F(3), y2 = F(4);
        bool hit;
        if (kind == 7) {
            // Kind 7 is hit anywhere in its rectangle, which needs ends sorted on both axes;
            // CgPanelPoints sorts them for this kind under pick style 5.
            hit = x1 <= px && px <= x2 && y1 <= py && py <= y2;
        } else {
            // Panels keep the order they were picked in; the test wants a line's.
            OrderLineEnds(x1, y1, x2, y2);
            hit = PointHitsLine(x1, y1, x2, y2, px, py, true);
        }
        if (hit) hits.push_back(i);
    }
    return hits;
}

std::vector<int> KigoAreaHits(int floor, const CutBox& box) {
    std::vector<int> hits;
    for (int i = 1; i < SymbolElementNext(1, floor); ++i) {
        auto F = [&](int k) { return static_cast<int>(SymbolElementTable(k, floor, i)); };
        const int k = F(5);
        const int a = F(1), b = F(2), c = F(3), d = F(4);
        if (k == 0) continue;
        bool del;
        if (k >= 1000) {
            // The whole square of c around (a, b) must fit, not just the arc's end points: with a
            // = 500 and c = 200 the box has to reach from x 300 to 700.
            del = S16(a - c) >= box.x1 && S16(a + c) <= box.x2 && S16(b - c) >= box.y1 && S16(b + c) <= box.y2;
        } else if (k == 9) {
            del = S16(a - 150LL) >= box.x1 && S16(a + 150LL) <= box.x2 && S16(b - 150LL) >= box.y1 &&
                  S16(b + 150LL) <= box.y2;
        } else if (k == 10 && c / 10 == 1) {
            del = S16(a - 160LL) >= box.x1 && a <= box.x2 && S16(b - 200LL) >= box.y1 && S16(b + 200LL) <= box.y2;
        } else if (k == 10) {
            del = S16(a - 200LL) >= box.x1 && S16(a + 200LL) <= box.x2 && S16(b - 160LL) >= box.y1 && b <= box.y2;
        } else {
            del = InBox(a, b, box) && InBox(c, d, box);
        }
        if (del) hits.push_back(i);
    }
    return hits;
}

std::vector<int> CgAreaHits(int floor, const CutBox& box, const std::array<bool, 5>& filter) {
    std::vector<int> hits;
    for (int i = 1; i <= CgPartCount(floor); ++i) {
        auto F = [&](int k) { return CgPartTable(k, floor, i); };
        const float kind = F(9);
        if (kind == 0) continue;
        const int k = base::CInt(kind);
        if (!CgFilterAdmits(filter, k)) continue;
        const int x1 = base::CInt(F(1)), y1 = base::CInt(F(2)), x2 = base::CInt(F(3)), y2 = base::CInt(F(4));
        // Both ends must lie inside, so a part that only crosses the box stays. The range test
        // also keeps out the unknown kinds that CgFilterAdmits lets through.
        if (kind > 0 && kind < 9 && InBox(x1, y1, box) && InBox(x2, y2, box)) hits.push_back(i);
    }
    return hits;
}

DeletionPlan PlanKigoAreaCut(int floor, const CutBox& box) {
    BoxClearPolicy policy;
    policy.cutOut = true;
    return PlanHeyaDel(floor, box.x1, box.y1, box.x2, box.y2, policy);
}

// ---- registered annotation symbols ----------------------------------------------------------

KigoSymbol LoadKigoSymbol(const QString& choice, const QString& turnCaption, bool standard, int moduleSize,
                          const QString& folder) {
    using shared::symlib::Lib;
    KigoSymbol s;
    s.number = shared::symlib::ChoiceNumber(choice);
    // This and the next early returns leave rows empty, and that is what callers must test; number
    // may already be set, so it is no sign of success.
    if (s.number < 1 || s.number > 60) return s;
    const shared::symlib::SymbolLibrary lib(standard ? Lib::StandardAnnotation : Lib::FlatAnnotation, folder);
    if (lib.recordCount() <= 1) return s;
    s.rows = lib.elements(s.number);
    if (s.rows.empty()) return s;
    // The order matters: the rows are scaled, then re-based, and only then turned. The size comes
    // from the re-based frame and is replaced when a turn follows.
    symbols::ScaleAnnotationRows(s.rows, moduleSize);
    s.size = symbols::RebaseAnnotationRows(s.rows);
    s.turn = symbols::RotationOf(turnCaption);
    if (s.turn > 0) s.size = symbols::TurnAnnotationRows(s.rows, s.turn);
    return s;
}

FrameBox KigoFrameBox(const KigoSymbol& s) {
    const float w = static_cast<float>(s.size.w), h = static_cast<float>(s.size.h);
    // Point 1 is the frame corner that will fall on the click. With w = 40 and h = 20, turn 0
    // gives (0, 20)-(40, 0) and turn 180 gives (40, 0)-(0, 20); 270 ends in the default case.
    switch (s.turn) {
        case 0: return {0, h, w, 0};
        case 90: return {w, h, 0, 0};
        case 180: return {w, 0, 0, h};
        default: return {0, 0, w, h};
    }
}

std::vector<KigoSymbolElem> KigoSymbolElems(const KigoSymbol& s, float X, float Y, float px, float py) {
    double ox = X, oy = Y;
    // Takes point 1 off the click to find where the frame's (0, 0) lands, so the cases must match
    // the corners in KigoFrameBox. With turn 0, py = 20 and a click at (300, 200), the origin is
    // (300, 180), which makes dx 3000 and dy 1800.
    switch (s.turn) {
        case 0: oy = Y - py; break;
        case 90: ox = X - px; oy = Y - py; break;
        case 180: ox = X - px; break;
        default: break;
    }
    const int dx = S16(static_cast<long long>(base::CInt(ox)) * 10);
    const int dy = S16(static_cast<long long>(base::CInt(oy)) * 10);
    std::vector<KigoSymbolElem> out;
    // Row 0 is the frame, which only served to size the symbol and is not stored.
    for (size_t i = 1; i < s.rows.size(); ++i) {
        const symbols::Row& r = s.rows[i];
        const int kind = r[6];
        KigoSymbolElem e;
        if (kind == 5 || kind == 6) {
            // Only r[0] and r[1] are a position for these kinds; r[2] to r[4] are copied without
            // the shift.
            e.f = {base::I16(static_cast<long long>(r[0]) + dx), base::I16(static_cast<long long>(r[1]) + dy), r[2],
                   r[3], r[4], 0, 0, 0};
            e.fiveFields = true;
        } else if (kind >= 1 && kind <= 4) {
            // These kinds have two ends, in r[0], r[1] and r[3], r[4], and both must be shifted.
            // Library kinds 1-4 become kinds 13-16.
            e = KigoAdd7Elem(S16(static_cast<long long>(r[0]) + dx), S16(static_cast<long long>(r[1]) + dy),
                             S16(static_cast<long long>(r[3]) + dx), S16(static_cast<long long>(r[4]) + dy),
                             kind + 12, r[2], r[5]);
        } else {
            continue;  // a kind no store knows
        }
        // Only the first element kept carries the symbol number. Testing out, not i, matters
        // because row 1 may have been skipped as unknown.
        if (out.empty()) {
            e.f[7] = static_cast<int16_t>(s.number);
            e.withField8 = true;
        }
        out.push_back(e);
    }
    return out;
}

// ---- CG parts ------------------------------------------------------------------------------------

namespace {

double SizeOf(const QString& text) { return base::Val(text); }

}  // namespace

CgPoints CgPanelPoints(const CgPicks& p, const CgPanelPaletteValues& v, int moduleSize) {
    // The mm sizes below are divided by moduleSize, so zero has to stop here.
    if (moduleSize == 0) throw base::RunError(11);
    CgPoints out{p.x1, p.y1, p.x2, p.y2, 0};
    if (p.x1 == p.x2 && p.y1 == p.y2) {
        // One click: a run of the size box's length along x.
        const double hw = SizeOf(v.panelSize) * 96 / moduleSize * 5;
        out.x1 = base::CInt(p.x1 - hw);
        out.x2 = base::CInt(p.x2 + hw);
    }
    auto T = [](double u) { return base::CInt(u * 10); };
    if (p.style == 3) {
        // The triangle keeps the two picked points as they are; its third corner is the click,
        // which CgPartRowOf puts into fields 7 and 8.
        if (v.kindOption == 5) {
            out.x1 = T(p.px1), out.y1 = T(p.py1), out.x2 = T(p.px2), out.y2 = T(p.py2);
        } else {
            // Other kinds start at the middle of the picked edge and run at right angles to it, as
            // far as the click lies from the edge's line.
            const int mx = base::CInt((p.px1 + p.px2) / 2.0 * 10), my = base::CInt((p.py1 + p.py2) / 2.0 * 10);
            out.x1 = mx, out.y1 = my;
            if (p.px1 == p.px2) {
                out.x2 = T(p.X), out.y2 = my;
            } else if (p.py1 == p.py2) {
                out.x2 = mx, out.y2 = T(p.Y);
            } else {
                const double ax = T(p.px1), ay = T(p.py1), bx = T(p.px2), by = T(p.py2);
                const double cx = T(p.X), cy = T(p.Y);
                const double dx = bx - ax, dy = by - ay;
                // u places the foot of the perpendicular from the click on the edge. For an edge
                // (0, 0)-(100, 100) and a click at (200, 0), u is 1 and the foot is (100, 100);
                // the middle (50, 50) moved by (100, -100) ends at (150, -50).
                const double u = ((cx - ax) * dx + (cy - ay) * dy) / (dx * dx + dy * dy);
                const int fx = base::CInt(ax + u * dx), fy = base::CInt(ay + u * dy);
                out.x2 = base::I16(static_cast<long long>(mx) + static_cast<int>(cx) - fx);
                out.y2 = base::I16(static_cast<long long>(my) + static_cast<int>(cy) - fy);
            }
        }
        const double dx = double(p.px1) - p.px2, dy = double(p.py1) - p.py2;
        // The edge length in mm: 48 canvas units with a module of 910 give 455. CgPartRowOf reads
        // it for horizontal panels only.
        out.width = base::CInt(std::sqrt(dx * dx + dy * dy) / 96 * moduleSize);
    } else if (p.style == 5) {
        if (v.kindOption == 3) {
            const double hw = SizeOf(v.columnSize) * 96 / moduleSize * 5;
            const int cx = T(p.X), cy = T(p.Y);
            out.x2 = base::CInt(cx + hw), out.y2 = cy;
            out.x1 = base::CInt(cx - hw), out.y1 = cy;
        } else {
            out.x1 = T(p.X), out.y1 = T(p.Y);
            // Point 1 acts here as an offset taken from the click, not as a position. The ends are
            // then sorted separately in x and y.
            out.x2 = T(double(p.X) - p.px1), out.y2 = T(double(p.Y) - p.py1);
            if (out.x1 > out.x2) std::swap(out.x1, out.x2);
            if (out.y1 > out.y2) std::swap(out.y1, out.y2);
        }
    }
    return out;
}

CgPartRow CgPartRowOf(const CgPanelPaletteValues& v, const CgPoints& pts, float X, float Y, int moduleSize) {
    CgPartRow row;
    const int H1 = CgPanelHeights(1), H2 = CgPanelHeights(2), L1 = CgPanelHeights(3), L2 = CgPanelHeights(4);
    float f5 = H1, f6 = H2, f7 = L1, f8 = L2;
    const double sizeBox = SizeOf(v.transparent ? v.clearSize : v.panelSize);
    const double column = SizeOf(v.columnSize);
    int kind = CgKindOfOption(v.kindOption);
    switch (kind) {
        case 2:
            f5 = static_cast<float>(pts.width);
            f6 = static_cast<float>(sizeBox);
            break;
        case 8:
            f5 = L1, f6 = L2;
            f7 = static_cast<float>(X * 10.0), f8 = static_cast<float>(Y * 10.0);
            break;
        case 5:
            f5 = f6 = H1;
            f7 = f8 = L1;
            break;
        case 6: {
            const int s = base::CInt(column);
            if (L1 == L2) {
                f7 = L1, f8 = L2;
                f5 = S16(static_cast<long long>(L1) + s), f6 = S16(static_cast<long long>(L2) + s);
            } else {
                // A sloped beam needs its thickness s measured plumb, which is s * slope length /
                // run. With L1 = 2000, L2 = 2300, a run of 400 and s = 80, the slope length is 500
                // and t is 100, so fields 5 to 8 become 2100, 2380, 2000 and 2280.
                const double dv = std::abs(L2 - L1);
                const double ex = double(pts.x2) - pts.x1, ey = double(pts.y2) - pts.y1;
                // The run in mm: a module of ModuleSize mm is 960 plan units.
                const double hl = std::sqrt(ex * ex + ey * ey) / 960 * moduleSize;
                if (hl == 0) throw base::RunError(11);
                const double sl = std::sqrt(dv * dv + hl * hl);
                const int t = static_cast<int>(std::floor(sl * s / hl));
                f7 = L1;
                f6 = S16(static_cast<long long>(L2) + s);
                f5 = S16(static_cast<long long>(L1) + t);
                f8 = S16(static_cast<long long>(L2) + s - t);
            }
            break;
        }
        case 7:
            // Two values are packed into one field: 2 and 90 give 20900. They stay separable only
            // while the second is from 0 to below 1000.
            f5 = DxfPanelParams(1) * 10000 + DxfPanelParams(2) * 10;
            f6 = DxfPanelParams(3) * 10;
            f7 = DxfPanelParams(4) * 10;
            f8 = DxfPanelParams(5) * 10;
            break;
        default: break;
    }
    // The shift has to follow the switch, so that a transparent horizontal panel still takes its
    // width and size from case 2 before it becomes kind 4.
    if (v.transparent && kind < 5) kind += 2;
    row.f = {static_cast<float>(pts.x1), static_cast<float>(pts.y1), static_cast<float>(pts.x2),
             static_cast<float>(pts.y2), f5, f6, f7, f8, static_cast<float>(kind), 0};
    // Field 10 and the name depend on the kind: a base height and model file for 7, the column
    // size and colour number for 5 and 6, the panel size and texture for the rest.
    if (kind == 7) {
        row.f[9] = static_cast<float>(L1);
        row.name = DxfPanelFile;
    } else if (kind == 5 || kind == 6) {
        row.f[9] = static_cast<float>(column);
        row.name = base::Str(v.colour);
    } else {
        row.f[9] = static_cast<float>(sizeBox);
        row.name = CgPanelTexture;
    }
    return row;
}

}  // namespace design
