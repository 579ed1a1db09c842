/*
 * Computes the elements of the layout plan and keeps them on face 1 of FaceDrawingTable. An
 * element is five 16-bit values, the last being its kind, which decides how the other four are
 * read. HaiLoad reads the site plan file, LayoutFromSite turns its entries into elements, and
 * LayoutStore appends them at FaceNext(1). The hatch, dimension and box helpers leave the table
 * alone and return their results to the caller.
 */
#include "design/layout/layout_plan.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace design {

namespace {

constexpr double Pi = 3.14159;
constexpr double ArrowRadius = 450;

struct Pt {
    double x, y;
};

// The crossing of the line A-B with the circle of radius 450 about M: the
// root away from A (A lies on the circle).
Pt CircleCross(Pt a, Pt b, Pt m) {
    const double R = ArrowRadius;
    const double dX = b.x - a.x, dY = b.y - a.y;
    Pt first, second;
    if (dX == 0) {
        // Clamped at zero, since rounding could push the value slightly negative and make sqrt
        // return NaN.
        const double root = std::sqrt(std::max(0.0, R * R - (m.x - a.x) * (m.x - a.x)));
        first = {a.x, m.y - root};
        second = {a.x, m.y + root};
    } else {
        const double mm = dY / dX;
        // t is the x at which the line reaches the height of M, so y - m.y = mm * (x - t). Put
        // into the circle's equation this gives qa * x^2 - 2 * qb * x + qc = 0, solved below with
        // the half coefficient qb.
        const double t = a.x - (a.y - m.y) / mm;
        const double qa = 1 + mm * mm, qb = m.x + mm * mm * t, qc = mm * mm * t * t + m.x * m.x - R * R;
        const double root = std::sqrt(std::max(0.0, qb * qb - qa * qc));
        first.x = (qb - root) / qa;
        second.x = (qb + root) / qa;
        first.y = a.y + mm * (first.x - a.x);
        second.y = a.y + mm * (second.x - a.x);
    }
    // One root is A itself. The arrow's chords run 15 degrees off the diameter and are about 869
    // long, so the other root differs from A by well over 225 in x or y.
    if (std::abs(first.x - a.x) > 225 || std::abs(first.y - a.y) > 225) return first;
    return second;
}

LayoutElement Line(long long x1, long long y1, long long x2, long long y2, int kind) {
    return {base::I16(x1), base::I16(y1), base::I16(x2), base::I16(y2), static_cast<int16_t>(kind)};
}

}  // namespace

// Draws the shaft and a head at (x2, y2). Rays 15 degrees to both sides of the shaft are cut by
// the circle about its midpoint, and the half and quarter points of those chords carry the cross
// lines. For (1000, 1900) to (1000, 1000) the quarter points lie near (944, 1210) and (1056,
// 1210). The shaft must be 900 long for its end to lie on the circle of radius 450.
std::array<LayoutElement, 4> LayoutNorthArrow(int x1, int y1, int x2, int y2) {
    const int dx = x1 - x2, dy = y1 - y2;
    double a;
    // A nearly upright shaft counts as vertical, which also keeps dx = 0 out of the division
    // below.
    if (std::abs(dx) <= 10) {
        a = dy > 0 ? Pi / 2 : 3 * Pi / 2;
    } else {
        a = std::atan(double(dy) / dx);
        if (dx < 0) a += Pi;
        if (dx > 0 && dy < 0) a += 2 * Pi;
    }
    double ak[2] = {a + 15 * Pi / 180, a - 15 * Pi / 180};
    for (double& v : ak) {
        if (v > 2 * Pi) v -= 2 * Pi;
        if (v < 0) v += 2 * Pi;
    }
    const Pt m{(x1 + x2) / 2.0, (y1 + y2) / 2.0};
    const Pt p2{double(x2), double(y2)};
    long long A[2][2];
    for (int k = 0; k < 2; ++k) {
        // Just the direction matters here; the point is put far out so that the slope is precise.
        const Pt f{x2 + 45000 * std::cos(ak[k]), y2 + 45000 * std::sin(ak[k])};
        const Pt c = CircleCross(p2, f, m);
        A[k][0] = base::CInt(c.x);
        A[k][1] = base::CInt(c.y);
    }
    long long H[2][2], Q[2][2];
    for (int k = 0; k < 2; ++k) {
        const double hx = (A[k][0] + x2) / 2.0, hy = (A[k][1] + y2) / 2.0;
        H[k][0] = base::CInt(hx);
        H[k][1] = base::CInt(hy);
        Q[k][0] = base::CInt((x2 + hx) / 2);
        Q[k][1] = base::CInt((y2 + hy) / 2);
    }
    return {Line(x1, y1, x2, y2, 1), Line(H[0][0], H[0][1], H[1][0], H[1][1], 1), Line(x2, y2, Q[0][0], Q[0][1], 1),
            Line(Q[0][0], Q[0][1], Q[1][0], Q[1][1], 1)};
}

std::vector<LayoutElement> LayoutFromSite(const SitePlanData& site) {
    // Every entry of every record in file order; the walk ends at the first
    // empty entry.
    std::vector<const std::array<int16_t, 5>*> cells;
    for (const auto& rec : site.records)
        for (const auto& e : rec.entry) cells.push_back(&e);
    std::vector<LayoutElement> out;
    // Gives 0 past the end as well as for an empty entry, so looking ahead to i + 1 needs no
    // separate check.
    const auto kindOf = [&](size_t i) { return i < cells.size() && (*cells[i])[4] >= 1 ? int((*cells[i])[4]) : 0; };
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& v = *cells[i];
        const int kind = kindOf(i);
        if (kind == 0) break;
        switch (kind) {
        case 1: {
            // Kind 1 entries are corner points joined in sequence, and the last one goes back to
            // the first entry of the file: P0, P1, P2 give P0-P1, P1-P2 and P2-P0. This relies on
            // the corners standing at the start.
            const auto& w = kindOf(i + 1) == 1 ? *cells[i + 1] : *cells[0];
            out.push_back(Line(v[0], v[1], w[0], w[1], 1));
            break;
        }
        case 2:
            for (const auto& e : LayoutNorthArrow(v[0], v[1], v[2], v[3])) out.push_back(e);
            break;
        case 5: out.push_back(Line(v[0], v[1], v[2], v[3], 1)); break;
        case 7: {
            // A roof line two faces share comes once for each of them: kept
            // once, or the two dashed copies (one each way) would show solid.
            const LayoutElement l = Line(v[0], v[1], v[2], v[3], 2);
            // LayoutStore has not yet put the ends in order, so both directions are compared.
            const bool again = std::any_of(out.begin(), out.end(), [&](const LayoutElement& o) {
                if (o[4] != 2) return false;
                return (o[0] == l[0] && o[1] == l[1] && o[2] == l[2] && o[3] == l[3]) ||
                       (o[0] == l[2] && o[1] == l[3] && o[2] == l[0] && o[3] == l[1]);
            });
            if (!again) out.push_back(l);
            break;
        }
        case 6: out.push_back({v[0], v[1], v[2], 0, 7284}); break;
        default: break;
        }
    }
    return out;
}

std::vector<LayoutElement> LayoutHatchLines(int tool, int x1, int y1, int x2, int y2, int sp) {
    std::vector<LayoutElement> out;
    // A spacing of 0 would keep d at 0 and repeat the same line up to the loop limit.
    if (sp < 1) return out;
    auto add = [&](int ax, int ay, int bx, int by) {
        out.push_back({base::I16(ax), base::I16(ay), base::I16(bx), base::I16(by), 1});
    };
    const int h = std::abs(y2 - y1);
    for (int k = 1; k <= 32767; ++k) {
        const int d = sp * k;
        if (tool == 6) {
            // Lines stop more than one spacing short of the far edge: from 0 to 200 with a spacing
            // of 50 they fall at 50 and 100.
            if (!(y1 + d < y2 - sp)) break;
            add(x1, y1 + d, x2, y1 + d);
        } else if (tool == 7) {
            if (!(x1 + d < x2 - sp)) break;
            add(x1 + d, y1, x1 + d, y2);
        } else if (tool == 8) {
            const int a = x1 + d;
            int ux = a, uy = y1, lx = a - h, ly = y2;
            // The line falls at 45 degrees from (a, y1) and is cut at the left edge first, because
            // the right cut uses the corrected lower end. In a box from (0, 0) to (300, 200) with
            // spacing 100, k = 1 gives (100, 0) to (0, 100), k = 4 gives (300, 100) to (200, 200),
            // and k = 5 ends the loop. The corners must come in ordered.
            if (lx < x1) { lx = x1; ly = y1 + (a - x1); }
            if (ux > x2) { uy = ly - (x2 - lx); ux = x2; }
            if (lx >= x2) break;
            add(ux, uy, lx, ly);
        } else if (tool == 9) {
            const int a = x1 + d;
            int lx = a, ly = y2, ux = a - h, uy = y2 - h;
            if (ux < x1) { ux = x1; uy = y2 - (a - x1); }
            if (lx > x2) { ly = uy + (x2 - ux); lx = x2; }
            if (ux >= x2) break;
            add(lx, ly, ux, uy);
        } else {
            break;
        }
    }
    return out;
}

bool LayoutInBox(const LayoutElement& e, int X1, int Y1, int X2, int Y2) {
    const int x1 = e[0], y1 = e[1], x2 = e[2], y2 = e[3], k = e[4];
    // The third value is a radius here, so the full circle must fit: centre 500 and radius 100
    // need 400 to 600.
    if (k >= 1000) return x1 - x2 >= X1 && x1 + x2 <= X2 && y1 - x2 >= Y1 && y1 + x2 <= Y2;
    if (k == 11) return x1 >= X1 && x1 + 150 <= X2 && y1 - 150 >= Y1 && y1 <= Y2;
    // Undoes the packing of LayoutDimNumber: the tens of the third value are the orientation,
    // which decides the way the number's extent is turned.
    if (k == 12 && (x2 >= 10 ? x2 / 10 : 0) == 1) return x1 - 160 >= X1 && x1 <= X2 && y1 - 200 >= Y1 && y1 + 200 <= Y2;
    if (k == 12) return x1 - 200 >= X1 && x1 + 200 <= X2 && y1 - 160 >= Y1 && y1 <= Y2;
    auto in = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    return in(x1, X1, X2) && in(x2, X1, X2) && in(y1, Y1, Y2) && in(y2, Y1, Y2);
}

std::optional<LayoutElement> LayoutDimNumber(const QString& text, int x, int y, int orientation) {
    if (text.isEmpty()) return std::nullopt;
    const double v = base::Int(base::Val(text));
    if (v <= 0) return std::nullopt;
    // The number is cut to five digits and split, because 99999 does not fit a 16-bit value.
    // "1825" with orientation 2 is stored as 25 in the third value and 182 in the fourth.
    const QString s = (QStringLiteral("00000") + base::Str(v)).right(5);
    const int high = base::CInt(base::Val(s.left(4)));
    const int digit = base::CInt(base::Val(s.right(1)));
    return LayoutElement{base::I16(x), base::I16(y), base::I16(orientation * 10 + digit), base::I16(high), 12};
}

QString LayoutDimDefault(int length, int moduleMm) {
    // 960 units are one module: 960 / 48 * 910 / 10 gives 1820 for a module of 1820.
    const double v = base::Int((static_cast<double>(length) / 48) * (static_cast<double>(moduleMm) / 2) / 10);
    return base::Str(v).trimmed();
}

bool LayoutStore(LayoutElement e) {
    // Kinds 1 to 3 are lines with two end points. In other kinds the third and fourth values can
    // be a radius or a code, and swapping would destroy them.
    if (e[4] >= 1 && e[4] <= 3) {
        if (e[0] > e[2]) {
            std::swap(e[0], e[2]);
            std::swap(e[1], e[3]);
        } else if (e[0] == e[2] && e[1] > e[3]) {
            std::swap(e[1], e[3]);
        }
    }
    const int n = FaceNext(1);
    // Checked before the first write, so a refusal leaves the table and FaceNext(1) unchanged.
    if (n > LayoutCapacity || !FaceDrawingTable.InBounds(1, 5, n)) return false;
    for (int v = 0; v < 5; ++v) FaceDrawingTable(1, v + 1, n) = e[v];
    FaceNext(1) = static_cast<int16_t>(n + 1);
    return true;
}

void HaiLoad() {
    base::Trap trap;
    SitePlanData site;
    trap.step([&] {
        site = ReadSitePlanFile(FolderList(1) + ProjectCode + QString::fromLatin1(names::ExtSitePlan));
    });
    // A module outside 1800 to 2010 is ignored and ModuleSize keeps its value.
    if (site.exists && site.params[15] >= 1800 && site.params[15] <= 2010) {
        ModuleSize = site.params[15];
        // The main window's module read-out shows the module the layout now has.
        if (MDIHForm* main = MainForm()) main->SetReadout(1, QString::number(ModuleSize));
    }
    bool fullShown = false;
    trap.step([&] {
        for (const auto& e : LayoutFromSite(site)) {
            // The message comes once, however many further elements are refused.
            if (!LayoutStore(e) && !fullShown) {
                fullShown = true;
                platform::MsgBox(QString::fromUtf8(LayoutFullText));
            }
        }
    });
    DrawingKind = 0;
    // HaiClick takes ModuleSize back from here at every click, so the two must agree.
    DrawingParams(1, 2) = ModuleSize;
}

}  // namespace design
