/*
 * Turns the stored elements of each placed floor into plotter commands. PlotStdBody reads the
 * options shared by all floors, then FloorPass works out one floor's transform, gathers its
 * geometry and runs the passes in a fixed order on a single PlanPlotter. That plotter carries
 * state from pass to pass: the pen-down flag, the wall bands and the coloured-line flags.
 * ElementOps builds drawing operations in canvas units with y downwards, and Emit sends them
 * through the transform to the plot file. OpeningReach runs the same operations without plotting,
 * to measure how far they leave the drawing's box.
 */
#include "design/output/plan/plan_plot.h"

#include "design/output/plan/plan_passes.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/output/face_plot.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <algorithm>
#include <cmath>

namespace design::plan {

using shared::plot::EtxText;
using shared::plot::Zone;

PlanXform StdPlanXform(int f, int paper, int moduleSize) {
    PlanXform x;
    const double pf = PaperFactor(paper);
    x.o = SheetLayoutTable(f, 3);
    x.s = SheetLayoutTable(f, 7);
    // A scale choice of 0 would make the division below yield an infinite factor, so it ends the
    // step with an error instead.
    if (x.s == 0) throw base::RunError(11);
    // The factor halves when the scale choice doubles: with a module of 1820, choice 1 gives about
    // 3.79 plot units per canvas unit and choice 2 about 1.90.
    x.k = moduleSize / 2000.0 * 4.16667 * (2.0 / x.s) / 2;
    const int a = paper == 3 ? 10 : 6, b = paper == 3 ? 5 : 6;
    x.xoff = base::CInt((SheetLayoutTable(f, 1) - (a + 130)) / pf * 10);
    // Subtracting from 355 flips the axis: a larger stored position lies lower on the sheet and so
    // gets a smaller plot y.
    x.yoff = base::CInt((355 - b - SheetLayoutTable(f, 2)) / pf * 10);
    x.x0 = SheetLayoutTable(f, 9);
    x.y0 = SheetLayoutTable(f, 11);
    // The stored extents are in tenths of a canvas unit: -200 to 4200 gives a width of 440. The
    // writers need it only for turned drawings.
    x.W = base::CInt((double(SheetLayoutTable(f, 10)) - x.x0) / 10);
    return x;
}

// ---- Writers ----------------------------------------------------------------------

void PlanPlotter::PlotLine(float x1, float y1, float x2, float y2) {
    // A quarter turn maps (x, y) to (y, W - x). With W = 440 the top right corner (440, 0) goes to
    // (0, 0) and the top left corner (0, 0) to (0, 440). PlotArc and FillQuad must map points the
    // same way, or arcs and fills part from their lines.
    if (xf_.o == 2) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        y1 = xf_.W - y1;
        y2 = xf_.W - y2;
    }
    const double X1 = x1 * xf_.k + xf_.xoff, Y1 = xf_.yoff - y1 * xf_.k;
    const double X2 = x2 * xf_.k + xf_.xoff, Y2 = xf_.yoff - y2 * xf_.k;
    // With the flag at 1 the pen is taken to stand at the first point already, so the caller must
    // pass the end of the previous line as the start of this one.
    if (KeepPenDown != 1) out_.GlPenMove(base::CInt(X1), base::CInt(Y1));
    const int16_t sx1 = base::CInt(X1), sy1 = base::CInt(Y1), sx2 = base::CInt(X2), sy2 = base::CInt(Y2);
    out_.GlPenLine(sx1, sy1, sx2, sy2);
}

void PlanPlotter::PlotLineTenth(float x1, float y1, float x2, float y2) {
    PlotLine(x1 / 10.f, y1 / 10.f, x2 / 10.f, y2 / 10.f);
}

void PlanPlotter::PlotChain(const std::vector<PtF>& p) {
    // A single point or an empty list draws nothing and leaves KeepPenDown as it was.
    if (p.size() < 2) return;
    PlotLine(p[0].x, p[0].y, p[1].x, p[1].y);
    // Set only after the first segment, which still needs its own pen-up move. It must go back to
    // 0 afterwards, or the next separate line would be joined to this chain.
    KeepPenDown = 1;
    for (size_t i = 2; i < p.size(); ++i) PlotLine(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
    KeepPenDown = 0;
}

void PlanPlotter::PlotQuad(PtF c1, PtF c2, PtF c3, PtF c4) { PlotChain({c1, c2, c3, c4, c1}); }

void PlanPlotter::PlotArc(float cx, float cy, float r, int16_t a1, int16_t a2, bool steps) {
    // Makes the sweep run forwards: 2700 to 0 becomes 2700 to 3600, a quarter circle. In a turned
    // drawing both ends then gain 900, which leaves the sweep unchanged.
    if (steps && a2 < a1) a2 = base::I16(a2 + 3600LL);
    if (xf_.o == 2) {
        if (steps) {
            a1 = base::I16(a1 + 900LL);
            a2 = base::I16(a2 + 900LL);
        }
        const float t = cx;
        cx = cy;
        cy = xf_.W - t;
    }
    const float px = static_cast<float>(cx * xf_.k + xf_.xoff);
    const float py = static_cast<float>(xf_.yoff - cy * xf_.k);
    const float rr = static_cast<float>(r * xf_.k);
    const int16_t ix = base::CInt(px), iy = base::CInt(py);
    KeepPenDown = 0;
    if (out_.settings().hpgl()) {
        const int16_t R = base::CInt(rr);
        // HP-GL takes a start point on the circle and a signed sweep in whole degrees, so 2700 to
        // 3600 is sent as 90. The start is found with plus sine because plot y grows upwards.
        int w = a2 - a1;
        const double th = (a1 / 10.0) * Pi / 180;
        if (w != 0) w = base::CInt(w / 10.0);
        const double sx = std::floor(R * std::cos(th) + ix), sy = std::floor(R * std::sin(th) + iy);
        out_.Line({"PU", sx, ",", sy, ";"});
        out_.Line({"PD;AA", int(ix), ",", int(iy), ",", w, ";"});
        return;
    }
    const int m = out_.settings().stepFactor;
    out_.GlPenMove(ix, iy);
    const auto f = [](double v) { return static_cast<float>(v); };
    // This form takes the centre, the radius twice and both angles in tenths of a degree. The
    // lengths are scaled by the step factor from the unrounded values, so fractions of a plot unit
    // survive.
    out_.Line({"W", f(px * m), Zone{}, f(py * m), Zone{}, f(rr * m), Zone{}, f(rr * m), Zone{}, int(a1), Zone{},
               int(a2), EtxText});
}

void PlanPlotter::FillQuad(PtF c1, PtF c2, PtF c3, PtF c4, double dx, double dy) {
    double th;
    // atan alone covers just half the circle and cannot take dx = 0, so the cases bring th into 0
    // up to 2 Pi. A zero vector falls into the 3 Pi / 2 case.
    if (dx == 0) {
        th = dy > 0 ? Pi / 2 : 3 * Pi / 2;
    } else {
        th = std::atan(dy / dx);
        if (dx < 0) th += Pi;
        if (dx > 0 && dy < 0) th += 2 * Pi;
    }
    // th was measured with y downwards, so it is reversed for the upward axis and given in tenths:
    // dx = dy = 1 gives 45 degrees and A = 3150. Only the non-HP-GL command uses A; the HP-GL
    // hatch below is fixed at 45 degrees.
    int16_t A = base::CInt(180 / Pi * (2 * Pi - th) * 10);
    if (xf_.o == 2) A = base::I16(A - 900LL);
    const auto map = [&](PtF c) {
        float x = c.x, y = c.y;
        if (xf_.o == 2) {
            std::swap(x, y);
            y = xf_.W - y;
        }
        const float xk = static_cast<float>(x * xf_.k), yk = static_cast<float>(y * xf_.k);
        return PtF{xk + xf_.xoff, xf_.yoff - yk};
    };
    const PtF s1 = map(c1), s2 = map(c2), s3 = map(c3), s4 = map(c4);
    // Has to come before PM0, since HP-GL takes the pen position at that moment as the polygon's
    // first vertex.
    out_.GlPenMove(base::CInt(s1.x), base::CInt(s1.y));
    if (out_.settings().hpgl()) {
        const auto fl = [](float v) { return std::floor(v); };
        out_.Text(QStringLiteral("PM0;"));
        out_.Line({"PD", fl(s1.x), ",", fl(s1.y), ",", fl(s2.x), ",", fl(s2.y), ",", fl(s3.x), ",", fl(s3.y), ",",
                   fl(s4.x), ",", fl(s4.y), ",", fl(s1.x), ",", fl(s1.y), ";"});
        // PM2 closes the polygon buffer; FP and EP act on the buffered polygon, so they can only
        // follow it.
        out_.Text(QStringLiteral("PU;PM2;"));
        out_.Text(QStringLiteral("FT3,1,45;FP;EP;") + EtxText);
        return;
    }
    const float m = static_cast<float>(out_.settings().stepFactor);
    out_.Line({"%23,1,", int(A), ",", s1.x * m, ",", s1.y * m, ",", s2.x * m, ",", s2.y * m, ",", s3.x * m, ",",
               s3.y * m, ",", s4.x * m, ",", s4.y * m, EtxText});
}

void PlanPlotter::LineType(LineKind lt) {
    switch (lt) {
    case LineKind::Solid: return out_.GlLtSolid();
    case LineKind::Dot: return out_.GlLtDot();
    case LineKind::Dash: return out_.GlLtDash();
    case LineKind::Dot25: return out_.GlLtDot25();
    }
}

// A line type operation holds for the operations after it, so the list must be written in order.
void PlanPlotter::Emit(const PlanOps& ops) {
    for (const PlanOp& op : ops) {
        switch (op.kind) {
        case OpKind::Line:
            KeepPenDown = 0;
            // The points of an operation are in canvas units even when tenth is set; they are
            // multiplied by 10 here because PlotLineTenth divides by 10 again.
            if (op.tenth)
                PlotLineTenth(op.pts[0].x * 10.f, op.pts[0].y * 10.f, op.pts[1].x * 10.f, op.pts[1].y * 10.f);
            else
                PlotLine(op.pts[0].x, op.pts[0].y, op.pts[1].x, op.pts[1].y);
            break;
        case OpKind::Chain: PlotChain(op.pts); break;
        case OpKind::Arc: PlotArc(op.pts[0].x, op.pts[0].y, op.r, op.a1, op.a2); break;
        case OpKind::Fill: FillQuad(op.pts[0], op.pts[1], op.pts[2], op.pts[3], op.dx, op.dy); break;
        case OpKind::LineType: LineType(op.lt); break;
        }
    }
}

// ---- The body ---------------------------------------------------------------------

PlanPassHooks& PlanPasses() {
    // Built on the first call and shared from then on. Callers get a reference they can change, so
    // a replaced or emptied entry affects each floor plotted later.
    static PlanPassHooks hooks = [] {
        PlanPassHooks h;
        h.wallOutline = WallOutlinePass;
        h.annotation = AnnotationPass;
        h.rooms = RoomRegionPass;
        h.colourLines = ColourLinePass;
        h.roof = RoofPass;
        h.rcColumn = [](PlanPlotter& p, const PlanElem& e, const PlanGeom& g) {
            // FloorPass calls this for kinds 16 and 17 alone, so the other branch means 17.
            if (e.kind() == 16) RcHasPlot(p, e, g);
            else RcMaruPlot(p, e, g);
        };
        return h;
    }();
    return hooks;
}

namespace {

std::vector<RoomRec> FloorRooms(int f) {
    std::vector<RoomRec> rooms;
    // The counter holds the next free row, so the filled rows are 1 to n - 1 and a counter of 1
    // gives an empty list. Index 0 of each record stays 0.
    const int n = RoomNext(f);
    for (int r = 1; r <= n - 1; ++r) {
        RoomRec rec{};
        for (int k = 1; k <= 8; ++k) rec[k] = RoomTable(k, f, r);
        rooms.push_back(rec);
    }
    return rooms;
}

}  // namespace

namespace {

void FloorPass(shared::plot::PlotFile& out, int f, int16_t wallStyle, int16_t roofOption, double halfWall,
               base::Trap& trap) {
    // Each body is a step of its own, so an error in one element or list does not stop the rest of
    // the floor.
    const auto step = [&](const std::function<void()>& body) { RenderStep(trap, body); };
    PlanXform xf;
    bool ready = false;
    step([&] {
        xf = StdPlanXform(f, PlotCommandSet.paper, ModuleSize);
        ready = true;
    });
    if (!ready) return;  // the floor's place could not be worked out: nothing of it is drawn
    PlanPlotter plot(out, xf);
    PlanGeom g;
    g.t = halfWall;
    g.wallStyle = wallStyle;
    g.scaleChoice = xf.s;
    g.moduleSize = ModuleSize;
    step([&] { g.rooms = FloorRooms(f); });
    step([&] { g.openings = shared::FloorOpenings(OutputPlanTable, f, PlanElementNext(1, f) - 1); });
    const PlanPassHooks& hooks = PlanPasses();
    const auto pass = [&](const PlanPassHooks::Pass& p) {
        if (p) p(out, plot, g, f, trap);
    };
    // Must run before the element loop: it fills the plotter's band floor, which the column hook
    // reads to cut the columns where walls end in them.
    if (wallStyle == 2) pass(hooks.wallOutline);
    int n = 0;  // a counter that cannot be read leaves the element pass empty
    step([&] { n = PlanElementNext(1, f); });
    for (int e = 1; e <= n - 1; ++e) {
        step([&] {
            // Field 5 equal to 0 marks a row without an element; the return leaves only this step,
            // and the loop goes on.
            if (OutputPlanTable(5, f, e) == 0) return;
            PlanElem el;
            for (int k = 1; k <= 9; ++k) el.f[k] = OutputPlanTable(k, f, e);
            el.x1 = static_cast<float>(el.f[1] - xf.x0);
            el.y1 = static_cast<float>(el.f[2] - xf.y0);
            el.x2 = static_cast<float>(el.f[3] - xf.x0);
            el.y2 = static_cast<float>(el.f[4] - xf.y0);
            PlanOps ops;
            // The whole list is built before anything is written, so an element that fails here
            // leaves no partial drawing.
            ElementOps(el, g, ops);
            // A step that broke off inside a chain could have left the flag at 1, which would tie
            // this element to the last pen position.
            plot.KeepPenDown = 0;
            plot.Emit(ops);
            if ((el.kind() == 16 || el.kind() == 17) && hooks.rcColumn) hooks.rcColumn(plot, el, g);
        });
    }
    // Has to precede the coloured lines, because this pass sets the flags that tell which kinds
    // were seen.
    pass(hooks.annotation);
    pass(hooks.rooms);
    pass(hooks.colourLines);
    if (roofOption != 0) pass(hooks.roof);
    step([&] { out.GlPenSel(); });
}

}  // namespace

PlanReach OpeningReach(int f, int moduleSize) {
    PlanReach reach;
    const int16_t x0 = SheetLayoutTable(f, 9), y0 = SheetLayoutTable(f, 11);
    const double width = (double(SheetLayoutTable(f, 10)) - x0) / 10, height = (double(SheetLayoutTable(f, 12)) - y0) / 10;
    // Each side starts at 0 and can only grow, so points inside the box change nothing. For a box
    // 440 wide, a point at x = 450 raises right to 10.
    const auto take = [&](double x, double y) {
        reach.left = std::max(reach.left, -x);
        reach.right = std::max(reach.right, x - width);
        reach.top = std::max(reach.top, -y);
        reach.bottom = std::max(reach.bottom, y - height);
    };
    PlanGeom g;
    try {
        g.t = HalfWallUnits(moduleSize, ProjectSettings(8));
        g.wallStyle = WallStyleOf(PlanType);
        g.scaleChoice = SheetLayoutTable(f, 7);
        g.moduleSize = moduleSize;
        g.rooms = FloorRooms(f);
        g.openings = shared::FloorOpenings(OutputPlanTable, f, PlanElementNext(1, f) - 1);
    } catch (const base::RunError&) {
        return reach;
    }
    const int n = PlanElementNext(1, f);
    for (int e = 1; e <= n - 1; ++e) {
        const int kind = OutputPlanTable(5, f, e) % 100;
        // Other kinds are left out so that they cannot widen the reach, even where they are drawn
        // past the box.
        if (!(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11)) continue;
        PlanElem el;
        for (int k = 1; k <= 9; ++k) el.f[k] = OutputPlanTable(k, f, e);
        el.x1 = static_cast<float>(el.f[1] - x0);
        el.y1 = static_cast<float>(el.f[2] - y0);
        el.x2 = static_cast<float>(el.f[3] - x0);
        el.y2 = static_cast<float>(el.f[4] - y0);
        PlanOps ops;
        try {
            ElementOps(el, g, ops);
        } catch (const base::RunError&) {
            continue;  // the plot skips such an element too
        }
        for (const PlanOp& op : ops) {
            if (op.kind == OpKind::LineType) continue;
            if (op.kind != OpKind::Arc) {
                for (const PtF& p : op.pts) take(p.x, p.y);
                continue;
            }
            // Counter-clockwise on paper, y down here; every degree of the sweep.
            const int a1 = op.a1;
            int a2 = op.a2;
            // Same rule as in PlotArc, but in int, so adding 3600 cannot overflow 16 bits.
            if (a2 < a1) a2 += 3600;
            // The step is clipped to a2, so the end of the arc is measured exactly: 0 to 905
            // visits 0, 10, up to 900 and then 905. Equal angles measure one point.
            for (int a = a1;; a = std::min(a + 10, a2)) {
                const double th = a / 10.0 * Pi / 180;
                take(op.pts[0].x + op.r * std::cos(th), op.pts[0].y - op.r * std::sin(th));
                if (a >= a2) break;
            }
        }
    }
    return reach;
}

void PlotStdBody(shared::plot::PlotFile& out) {
    base::Trap trap;
    int16_t wallStyle = 1, roofOption = 0;
    double halfWall = 0;
    bool ready = false;
    RenderStep(trap, [&] {
        // The units digit is the wall style and the rest the roof option: plan type 12 gives style
        // 2 with option 1, plan type 2 gives style 2 without roof lines.
        wallStyle = WallStyleOf(PlanType);
        roofOption = RoofOptionOf(PlanType);
        halfWall = HalfWallUnits(ModuleSize, ProjectSettings(8));
        ready = true;
    });
    // Without these values no floor can be drawn properly, so the starting values above never
    // reach FloorPass.
    if (!ready) return;
    // The stored floor count is capped at MaxFloors; a count of 0 draws nothing. Floors whose
    // field 6 is not 1 are passed over.
    const int floors = std::min<int>(ProjectSettings(9), MaxFloors);
    for (int f = 1; f <= floors; ++f)
        if (SheetLayoutTable(f, 6) == 1) FloorPass(out, f, wallStyle, roofOption, halfWall, trap);
}

}  // namespace design::plan
