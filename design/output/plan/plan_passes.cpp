/*
 * Sends the plan content that is not built from element operations to the plotter: annotations,
 * room regions, coloured lines, roof lines, wall outlines and reinforced-concrete columns. The
 * passes read the records of floor f, take the drawing's corner off the coordinates and run their
 * work in RenderStep with a shared trap. Order matters in two places. The annotation pass raises
 * the flags that the colour line pass tests, and the wall outline pass fills the plotter's bands,
 * which the column routines need to cut their outlines against the walls.
 */
#include "design/output/plan/plan_passes.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/output/face_plot.h"
#include "design/output/output_state.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/roof_kinds/roof_corner_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace design::plan {

namespace {

using Fields = std::array<int16_t, 6>;

// Widened first, because -32768 has no positive 16-bit counterpart.
int16_t Abs16(int16_t v) { return base::I16(std::llabs(static_cast<long long>(v))); }
int16_t Sub16(int a, int b) { return base::I16(static_cast<long long>(a) - b); }

// The table holds the next free index, so a floor with none holds 1 and the count is 0.
int SymbolCount(int f) { return SymbolElementNext(1, f) - 1; }

Fields SymbolFields(int f, int e) {
    Fields v{};
    // Slot 0 stays zero, so an index here equals the field number.
    for (int k = 1; k <= 5; ++k) v[k] = SymbolElementTable(k, f, e);
    return v;
}

// The face drawings' slot transform that matches the floor's: the text and
// dimension writers are shared with them.
SlotTransform SlotOf(const PlanXform& xf) {
    SlotTransform t;
    t.o = xf.o;
    t.s = xf.s;
    t.k = xf.k;
    t.X0 = xf.xoff;
    t.Y0 = xf.yoff;
    t.ox = xf.x0;
    t.oy = xf.y0;
    t.W = xf.W;
    StandardTextStyle(t);
    return t;
}

void LineTenth(PlanPlotter& plot, const PlanXform& xf, int x1, int y1, int x2, int y2) {
    plot.PlotLineTenth(static_cast<float>(x1 - xf.x0), static_cast<float>(y1 - xf.y0), static_cast<float>(x2 - xf.x0),
                       static_cast<float>(y2 - xf.y0));
}

// A closed path through PlanCoord points (relative to the corner), tenths.
void ClosedTenth(PlanPlotter& plot, const std::array<PtF, 4>& c) {
    for (int i = 0; i < 4; ++i) {
        const PtF a = c[i], b = c[(i + 1) % 4];
        plot.PlotLineTenth(a.x, a.y, b.x, b.y);
        // The flag is raised after the first three sides and dropped after the fourth, so the
        // outline is one pen path and does not run on into the next figure.
        plot.KeepPenDown = i < 3 ? 1 : 0;
    }
}

}  // namespace

// ---- Annotations --------------------------------------------------------------------

void MojiStroke(shared::plot::PlotFile& out, const PlanXform& xf, const Fields& f) {
    // The result is dropped; the call is kept for the range it imposes, which a field 3 of 2048
    // already passes with 32768.
    base::I16(16LL * f[3]);  // the character offset is a 16-bit product
    FaceCharPlot(out, SlotOf(xf), {f[1], f[2], f[3], f[4], 9});
}

void SunpoPlot(shared::plot::PlotFile& out, const PlanXform& xf, const Fields& f) {
    FaceDimPlot(out, SlotOf(xf), {f[1], f[2], f[3], f[4], 10});
}

void AnnotationElement(shared::plot::PlotFile& out, PlanPlotter& plot, const Fields& f) {
    const PlanXform& xf = plot.xform();
    const int v = f[5];
    if (v == 0) return;
    plot.KeepPenDown = 0;
    // Codes from 1000 up are circles and arcs, with centre in fields 1 and 2 and radius in field
    // 3. A last digit of 4 is tested first and means a full circle, whatever field 4 holds.
    if (v >= 1000) {
        const float cx = (f[1] - xf.x0) / 10.f, cy = (f[2] - xf.y0) / 10.f, r = f[3] / 10.f;
        if (v % 10 == 4) return plot.PlotArc(cx, cy, r, 0, 3600, false);
        // Angles are stored in thousandths of a radian and become tenths of a degree: 1571 gives
        // 900. The end angle is packed into the code itself above 1005, so code 4145 means 3140,
        // or 1799 tenths.
        const int16_t a1 = base::CInt(180 / Pi * f[4] / 100);
        const int16_t a2 = base::CInt(180 / Pi * (v - 1005) / 100);
        return plot.PlotArc(cx, cy, r, a1, a2);
    }
    const float x1 = static_cast<float>(f[1] - xf.x0), y1 = static_cast<float>(f[2] - xf.y0);
    const float x2 = static_cast<float>(f[3] - xf.x0), y2 = static_cast<float>(f[4] - xf.y0);
    switch (v) {
    case 1: case 4: case 5: case 6: case 7: case 13: case 16:
        return plot.PlotLineTenth(x1, y1, x2, y2);
    case 2:
        out.GlLtDot();
        plot.PlotLineTenth(x1, y1, x2, y2);
        return out.GlLtSolid();
    case 3:
        out.GlLtChain5();
        plot.PlotLineTenth(x1, y1, x2, y2);
        return out.GlLtSolid();
    case 8: {
        const float X = x1 / 10, Y = y1 / 10;
        std::vector<PtF> p;
        // Field 4 turns the triangle: 2 points right, 3 down, 4 left, and other values up.
        switch (f[4]) {
        case 2: p = {{X - 4, Y - 4}, {X + 4, Y}, {X - 4, Y + 4}}; break;
        case 3: p = {{X - 4, Y - 4}, {X + 4, Y - 4}, {X, Y + 4}}; break;
        case 4: p = {{X - 4, Y}, {X + 4, Y - 4}, {X + 4, Y + 4}}; break;
        default: p = {{X - 4, Y + 4}, {X, Y - 4}, {X + 4, Y + 4}}; break;
        }
        p.push_back(p.front());
        return plot.PlotChain(p);
    }
    case 9: return MojiStroke(out, xf, f);
    case 10: return SunpoPlot(out, xf, f);
    // Codes 11 and 12 draw nothing here; they only leave word for ColourLinePass, which fetches
    // the lines again.
    case 11: plot.ColourLine11Seen = 1; return;
    case 12: plot.ColourLine12Seen = 1; return;
    case 14: return ClosedTenth(plot, {PtF{x1, y1}, PtF{x2, y1}, PtF{x2, y2}, PtF{x1, y2}});
    default: return;
    }
}

void AnnotationPass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom&, int f, base::Trap& trap) {
    int n = 0;
    // Counting is a step of its own, and n starts at 0, so a count that fails leaves the loop with
    // nothing to do.
    RenderStep(trap, [&] { n = SymbolCount(f); });
    for (int e = 1; e <= n; ++e) RenderStep(trap, [&] { AnnotationElement(out, plot, SymbolFields(f, e)); });
    plot.KeepPenDown = 0;
}

void RoomRegionPass(shared::plot::PlotFile&, PlanPlotter& plot, const PlanGeom&, int f, base::Trap& trap) {
    const PlanXform& xf = plot.xform();
    int n = 0;
    RenderStep(trap, [&] { n = RoomNext(f) - 1; });
    for (int e = 1; e <= n; ++e)
        RenderStep(trap, [&] {
            plot.KeepPenDown = 0;
            int16_t r[9];
            for (int k = 1; k <= 8; ++k) r[k] = RoomTable(k, f, e);
            // Field 5 decides what the record is: beyond 100 in size it is an offset x coordinate,
            // and the record is a four-cornered region. Smaller values are passed over.
            if (Abs16(r[5]) <= 100) return;
            // Apart from the first x, coordinates are stored with 10000 added and possibly a minus
            // sign. A stored -11200 stands for 1200, which with a corner at 1000 lands at 200.
            const auto x = [&](int16_t v, bool offset) {
                return static_cast<float>(Sub16(offset ? Abs16(v) - 10000 : v, xf.x0));
            };
            const auto y = [&](int16_t v) { return static_cast<float>(Sub16(Abs16(v) - 10000, xf.y0)); };
            ClosedTenth(plot, {PtF{x(r[1], false), y(r[2])}, PtF{x(r[3], true), y(r[4])}, PtF{x(r[5], true), y(r[6])},
                               PtF{x(r[7], true), y(r[8])}});
        });
    plot.KeepPenDown = 0;
}

void ColourLinePass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom&, int f, base::Trap& trap) {
    const PlanXform& xf = plot.xform();
    // Selects the pen, then goes through the floor's symbols afresh for codes 11 and 12. With
    // neither flag raised, no pen is selected at all, so the annotations must have been plotted
    // before.
    const auto pass = [&] {
        RenderStep(trap, [&] { out.GlPenSel(); });
        int n = 0;
        RenderStep(trap, [&] { n = SymbolCount(f); });
        for (int e = 1; e <= n; ++e)
            RenderStep(trap, [&] {
                const Fields v = SymbolFields(f, e);
                if (v[5] != 11 && v[5] != 12) return;
                plot.KeepPenDown = 0;
                LineTenth(plot, xf, v[1], v[2], v[3], v[4]);
            });
    };
    if (plot.ColourLine11Seen == 1) pass();
    if (plot.ColourLine12Seen == 1) pass();
}

void RoofPass(shared::plot::PlotFile& out, PlanPlotter& plot, const PlanGeom&, int f, base::Trap& trap) {
    const PlanXform& xf = plot.xform();
    // The roof as it stands: where two lean-tos turn a corner of the storey
    // above on a hip, the lines turned there as the screen shows them.
    std::vector<shared::RoofLineFields> lines;
    RenderStep(trap, [&] {
        // The bounds are checked before reading, so a roof table that is not set up counts as
        // having no lines.
        const int n = RoofPlanNext.InBounds(1, 1, 1) ? RoofPlanNext(1, 1, 1) - 1 : 0;
        // Checks field 10 of the last line once, ahead of the reading; lines that do not fit the
        // table raise error 9.
        if (n > 0 && !RoofPlanData.lines.InBounds(1, 10, n)) throw base::RunError(9);
        if (n <= 0) return;
        const auto& L = RoofPlanData.lines;
        // The second argument is the number of spare rows behind the n used ones, held at zero or
        // more.
        lines = shared::RoofLinesAsTheyStand(n, std::size_t(std::max(0, L.UBound(3) - n)),
                                             [&L](int k, int e) { return L(1, k, e); });
    });
    for (const shared::RoofLineFields& v : lines)
        RenderStep(trap, [&] {
            // Index 6 at zero marks a line to leave out, and the last digit of index 7 is its
            // floor. The end points are at 0, 1 and 3, 4.
            if (v[6] == 0 || v[7] % 10 != f) return;
            out.GlLtDot();
            plot.KeepPenDown = 0;
            LineTenth(plot, xf, v[0], v[1], v[3], v[4]);
            out.GlLtSolid();
        });
}

// ---- The wall bands ------------------------------------------------------------------

void WallOutlinePass(shared::plot::PlotFile&, PlanPlotter& plot, const PlanGeom& g, int f, base::Trap& trap) {
    namespace wb = shared::wall_bands;
    // Emptied first, so a failure below cannot leave an earlier floor's walls for the column
    // routines to use.
    plot.Bands = {};
    plot.BandWalls = {};
    bool ready = false;
    RenderStep(trap, [&] {
        // Collected in a local and handed over once the whole floor has been read, so the plotter
        // never holds half a floor.
        wb::BandFloor b;
        const int n = PlanElementNext(1, f) - 1;
        for (int e = 1; e <= n; ++e) {
            const int kind = OutputPlanTable(5, f, e) % 100;
            if (kind == 1) {
                // A wall is outlined piece by piece between the openings that sit in it.
                PlanElem el;
                // Raw fields are enough here: WallPiecesOf and HasiraSize do not read the relative
                // end points, which stay zero.
                for (int k = 1; k <= 9; ++k) el.f[k] = OutputPlanTable(k, f, e);
                for (const shared::PlanSeg& p : WallPiecesOf(el, g))
                    b.walls.push_back({p.x1, p.y1, p.x2, p.y2, static_cast<int16_t>(e)});
            } else if (kind == 16 || kind == 17) {
                PlanElem el;
                for (int k = 1; k <= 9; ++k) el.f[k] = OutputPlanTable(k, f, e);
                const ColumnSize z = HasiraSize(el, g.moduleSize);
                b.columns.push_back(wb::ColumnOf(static_cast<int16_t>(kind), el.f[1], el.f[2], z.hx, z.hy));
            }
        }
        plot.Bands = std::move(b);
        // Built from the stored walls, since b has given its contents away by now.
        plot.BandWalls = wb::WallIndex::Of(plot.Bands.walls);
        ready = true;
    });
    // Tells a floor that failed to load from one that simply has no walls.
    if (!ready) return;
    const PlanXform& xf = plot.xform();
    RenderStep(trap, [&] {
        wb::OutlineWalls(plot.Bands, g.t, wb::Policy{}, [&](const wb::Seg& s) {
            plot.KeepPenDown = 0;
            LineTenth(plot, xf, s.x1, s.y1, s.x2, s.y2);
        });
    });
}

void RcHasPlot(PlanPlotter& plot, const PlanElem& e, const PlanGeom& g) {
    namespace wb = shared::wall_bands;
    const ColumnSize z = HasiraSize(e, g.moduleSize);
    // Half the wall thickness in PlanCoord, rounded: t = 3.16 gives 32. The bands must already
    // hold this floor's walls, because the pieces drawn are found against them.
    const int16_t h = base::CInt(10 * g.t);
    const wb::Column c = wb::ColumnOf(16, e.f[1], e.f[2], z.hx, z.hy);
    const PlanXform& xf = plot.xform();
    for (const wb::Seg& s : wb::RcRectPieces(c, plot.Bands.walls, h, wb::Policy{}, false, &plot.BandWalls)) {
        plot.KeepPenDown = 0;
        LineTenth(plot, xf, s.x1, s.y1, s.x2, s.y2);
    }
}

void RcMaruPlot(PlanPlotter& plot, const PlanElem& e, const PlanGeom& g) {
    namespace wb = shared::wall_bands;
    const ColumnSize z = HasiraSize(e, g.moduleSize);
    const int16_t h = base::CInt(10 * g.t);
    const int16_t R = base::CInt(10 * z.hx);
    const PlanXform& xf = plot.xform();
    const wb::Policy p;
    const float cx = (e.f[1] - xf.x0) / 10.f, cy = (e.f[2] - xf.y0) / 10.f;
    for (const auto& [s, en] : wb::RcCircleArcs(e.f[1], e.f[2], R, plot.Bands.walls, h, p, false, &plot.BandWalls)) {
        // Angles are mirrored for the plotter, which counts counter-clockwise on paper. Mirroring
        // reverses the sense, so the old end becomes the start: 0 to a quarter turn comes out as
        // 2700 to 3600.
        const int16_t a1 = base::CInt((2 * p.pi - en) * (180 / p.pi) * 10);
        const int16_t a2 = base::CInt((2 * p.pi - s) * (180 / p.pi) * 10);
        // A sliver whose two ends round to the same tenth is dropped; a full circle gives 0 and
        // 3600 and still passes.
        if (a1 == a2) continue;
        plot.PlotArc(cx, cy, static_cast<float>(z.hx), a1, a2);
    }
}

}  // namespace design::plan
