/*
 * Draws the foundation elements through two outputs: plot calls on a KzBody and work records on a
 * KzDxfContext. The kernel works out footing outlines and hatch lines and hands each to a sink,
 * which shifts it by the row's extents; boxes, vents and other symbols are drawn here directly.
 * The plot passes are separate functions reached through the hook table, while KzDxfKiso runs
 * outlines, elements and hatching in one go. Element coordinates are ten to the drawing unit,
 * hence the divisions by 10.
 */
#include "structure/output/foundation/kiso_sinks.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"

#include <cmath>

namespace structure {

// ---- Paper ----------------------------------------------------------------------------------

namespace {

// One outline or hatch line in element units: nothing for equal points or
// four zeros, else from the extents origin through PlSegmentTenths.
kiso::LineSink PaperSink(KzBody& b) {
    return [&b](const kiso::Pt& a, const kiso::Pt& c) {
        if (a.x == c.x && a.y == c.y) return;
        if (a.x == 0 && a.y == 0 && c.x == 0 && c.y == 0) return;
        // Kernel lines arrive one by one, so each starts unjoined, whatever the previous drawing
        // left in SegJoin.
        b.SegJoin = 0;
        b.SegTenths(static_cast<float>(a.x - b.RowMinX), static_cast<float>(a.y - b.RowMinY),
                    static_cast<float>(c.x - b.RowMinX), static_cast<float>(c.y - b.RowMinY));
    };
}

// The hatch is cut around footings already split at crossings. The outline pass splits only its
// own local copy, so the hatch pass has to repeat the split.
kiso::Elems SplitCopy(const KzElements& t) {
    kiso::Elems e = kiso::ElemsOf(t);
    kiso::SplitFootingsAtCrossings(e);
    return e;
}

}  // namespace

void PlKisoFootings(KzBody& b) {
    kiso::Elems e = kiso::ElemsOf(b.ctx.foundation);
    kiso::DrawFootingOutlines(e, kiso::PaperPolicy(), PaperSink(b));
}

void PlKisoHatch(KzBody& b) { kiso::DrawSlabHatch(SplitCopy(b.ctx.foundation), kiso::PaperPolicy(), PaperSink(b)); }

void PlKisoBox(KzBody& b, double w, double h) {
    const double x1 = b.ElemX1 / 10.0, y1 = b.ElemY1 / 10.0, x2 = b.ElemX2 / 10.0, y2 = b.ElemY2 / 10.0;
    b.SegJoin = 0;
    b.PlSegmentVar(x1 - w, y1 - h, x2 + w, y1 - h);
    // The three remaining sides continue from the first, each starting where the last ended;
    // SegJoin goes back to 0 so that later segments stand alone.
    b.SegJoin = 1;
    b.PlSegmentVar(x2 + w, y1 - h, x2 + w, y2 + h);
    b.PlSegmentVar(x2 + w, y2 + h, x1 - w, y2 + h);
    b.PlSegmentVar(x1 - w, y2 + h, x1 - w, y1 - h);
    b.SegJoin = 0;
}

void PlKisoVent(KzBody& b) {
    const double x1 = b.ElemX1 / 10.0, y1 = b.ElemY1 / 10.0;
    double w = 0, h = 0;
    // Upright vents get margins 2 and 4, level ones 4 and 2, so the larger margin runs along the
    // vent. Equal end points take this first branch, which keeps the root below from dividing by
    // zero.
    if (b.ElemX1 == b.ElemX2) {
        w = 2, h = 4;
    } else if (b.ElemY1 == b.ElemY2) {
        w = 4, h = 2;
    } else {
        // Oblique, in element units, rounded step by step.
        const double X1 = b.ElemX1, Y1 = b.ElemY1, X2 = b.ElemX2, Y2 = b.ElemY2;
        const double dx = X2 - X1, dy = Y2 - Y1;
        // The x part of a 20-unit offset square to the vent. For dx = 300, dy = 400 it is 16, and
        // k = -0.75 gives y = -12, again 20 in length.
        const int16_t d = base::CInt(std::sqrt(400 * dy * dy / (dx * dx + dy * dy)));
        const double k = -dx / dy;
        const auto corner = [&](double ox, double oy, int sign) {
            const int16_t x = base::CInt(ox + sign * d);
            // y follows from the already rounded x, so changing the order of rounding can move a
            // corner by a unit.
            return std::array<float, 2>{static_cast<float>(x), static_cast<float>(base::CInt(k * (x - ox) + oy))};
        };
        const auto A = corner(X1, Y1, -1), B = corner(X1, Y1, +1), C = corner(X2, Y2, -1), E = corner(X2, Y2, +1);
        b.SegJoin = 0;
        // The corners go round as A, B, E, C; the two segments after it are the diagonals.
        b.QuadTenths(A[0], A[1], B[0], B[1], E[0], E[1], C[0], C[1]);
        b.SegTenths(A[0], A[1], E[0], E[1]);
        b.SegTenths(B[0], B[1], C[0], C[1]);
        return;
    }
    PlKisoBox(b, w, h);
    // The cross sits on the vent's first end only, not across the whole box.
    b.PlSegmentVar(x1 - w, y1 - h, x1 + w, y1 + h);
    b.PlSegmentVar(x1 - w, y1 + h, x1 + w, y1 - h);
}

void InstallKisoHooks() {
    KzKisoHooks& h = KzKisoHookTable();
    h.footings = PlKisoFootings;
    h.box = PlKisoBox;
    h.vent = PlKisoVent;
    h.hatching = PlKisoHatch;
}

// ---- DXF/SXF work records ------------------------------------------------------------------

namespace {

// The rectangle of kinds 3, 6 and 7 (canvas units), enlarged by a along x
// and b along y.
void DxRect(KzDxfContext& ctx, double c1x, double c1y, double c2x, double c2y, double a, double b) {
    ctx.DxSegment(c1x - a, c1y - b, c2x + a, c1y - b);
    ctx.DxSegment(c2x + a, c1y - b, c2x + a, c2y + b);
    ctx.DxSegment(c2x + a, c2y + b, c1x - a, c2y + b);
    ctx.DxSegment(c1x - a, c2y + b, c1x - a, c1y - b);
}

// Same geometry as PlKisoVent, but the ends come in already shifted by the extents and the outline
// is written as four separate segments.
void DxVent(KzDxfContext& ctx, double x1, double y1, double x2, double y2) {
    const double c1x = x1 / 10, c1y = y1 / 10;
    double a = 0, b = 0;
    if (x1 == x2) {
        a = 2, b = 4;
    } else if (y1 == y2) {
        a = 4, b = 2;
    } else {
        const double dx = x2 - x1, dy = y2 - y1;
        const int16_t w = base::CInt(std::sqrt(20.0 * 20.0 * dy * dy / (dy * dy + dx * dx)));
        const double m = -dx / dy;
        const auto corner = [&](double ox, double oy, int sign) {
            const int16_t x = base::CInt(ox + sign * w);
            return kiso::Pt{double(x), double(base::CInt(m * (x - ox) + oy))};
        };
        const kiso::Pt p1 = corner(x1, y1, -1), q1 = corner(x1, y1, +1), p2 = corner(x2, y2, -1),
                       q2 = corner(x2, y2, +1);
        const auto line = [&](const kiso::Pt& u, const kiso::Pt& v) { ctx.DxSegment(u.x / 10, u.y / 10, v.x / 10, v.y / 10); };
        line(p1, q1);
        line(q1, q2);
        line(q2, p2);
        line(p2, p1);
        line(p1, q2);
        line(q1, p2);
        return;
    }
    DxRect(ctx, c1x, c1y, x2 / 10, y2 / 10, a, b);
    ctx.DxSegment(c1x - a, c1y - b, c1x + a, c1y + b);
    ctx.DxSegment(c1x - a, c1y + b, c1x + a, c1y - b);
}

void DxKisoElement(KzDxfContext& ctx, const kiso::Elem& g, bool& hatching) {
    // Footings are left to the outline pass, including the pieces its split appended to the list.
    if (g.kind < 3) return;
    const float x1 = static_cast<float>(g.x1 - ctx.rowMinX), y1 = static_cast<float>(g.y1 - ctx.rowMinY);
    const float x2 = static_cast<float>(g.x2 - ctx.rowMinX), y2 = static_cast<float>(g.y2 - ctx.rowMinY);
    const double c1x = x1 / 10.0, c1y = y1 / 10.0, c2x = x2 / 10.0, c2y = y2 / 10.0;
    switch (g.kind) {
    case 3:
        DxRect(ctx, c1x, c1y, c2x, c2y, 2, 2);
        return DxRect(ctx, c1x, c1y, c2x, c2y, 5, 5);
    case 4:
        ctx.DxSegment(c1x - 3, c1y, c1x + 3, c1y);
        return ctx.DxSegment(c1x, c1y - 3, c1x, c1y + 3);
    case 5: return ctx.work.arc(ctx.X(c1x), ctx.Y(c1y), 2 * ctx.rowStep, 0, 3600);
    case 6:
    case 7: return DxVent(ctx, x1, y1, x2, y2);
    case 8: case 9: case 16: case 17: case 18: return ctx.DxSegment(c1x, c1y, c2x, c2y);
    case 10:
        // The line kind stays set in ctx.work; the caller's loop puts it back to 1 after the
        // element.
        ctx.work.LineKind = 2;
        return ctx.DxSegment(c1x, c1y, c2x, c2y);
    case 11:
        ctx.work.LineKind = 3;
        return ctx.DxSegment(c1x, c1y, c2x, c2y);
    case 12: {
        // Held in 32 bits: figures up to 99,999 are stored.
        const int16_t f3 = g.x2, f4 = g.y2;
        const long long value = static_cast<long long>(f4) * 10 + f3 % 10;
        return ctx.DxNumberLabel(base::CInt(c1x), base::CInt(c1y), f3 / 10, value);
    }
    case 13:
    // The position is passed in element units, not divided by 10 as for the other kinds.
    case 14: return ctx.DxCharAt(x1, y1, g.x2, g.y2);
    // Only notes that hatch lines exist; they are drawn together after the loop.
    case 15: hatching = true; return;
    default: return;
    }
}

}  // namespace

void KzDxfKiso(KzDxfContext& ctx) {
    ctx.DxRowSetup(1);
    // The sheet offsets are whole tenths of a millimetre.
    ctx.originX = base::CInt(ctx.originX);
    ctx.originY = base::CInt(ctx.originY);
    kiso::Elems elems = kiso::ElemsOf(ctx.foundation);
    const kiso::LineSink sink = [&ctx](const kiso::Pt& a, const kiso::Pt& c) {
        // Rounding comes before the shift: 1234.4 with rowMinX 200 becomes 1234, then 1034, and is
        // drawn at 103.4. Unlike on paper, equal points are passed on unless all four are zero.
        const int16_t x1 = base::CInt(a.x), y1 = base::CInt(a.y), x2 = base::CInt(c.x), y2 = base::CInt(c.y);
        if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) return;
        const float u1 = static_cast<float>(x1 - ctx.rowMinX), v1 = static_cast<float>(y1 - ctx.rowMinY);
        const float u2 = static_cast<float>(x2 - ctx.rowMinX), v2 = static_cast<float>(y2 - ctx.rowMinY);
        ctx.DxSegment(u1 / 10.0, v1 / 10.0, u2 / 10.0, v2 / 10.0);
    };
    base::Trap trap;
    const kiso::Policy policy = kiso::DxfPolicy();
    // This also splits the footings in elems, which the hatch pass below relies on. An early
    // return here or below leaves ctx.foundation filled and StructFileRequest unchanged.
    if (!trap.step([&] { kiso::DrawFootingOutlines(elems, policy, sink); }) && trap.left()) return;
    bool hatching = false;
    for (const kiso::Elem& g : elems) {
        // Counted before the attempt, so footings and elements that fail count too.
        ++KzDxfRowsTried;
        if (!trap.step([&] { DxKisoElement(ctx, g, hatching); }) && trap.left()) return;
        ctx.work.LineKind = 1;
    }
    if (hatching && !trap.step([&] { kiso::DrawSlabHatch(elems, policy, sink); }) && trap.left()) return;
    ctx.foundation.clear();
    StructFileRequest = 8;
}

}  // namespace structure
