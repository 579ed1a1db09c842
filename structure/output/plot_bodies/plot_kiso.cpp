// The foundation drawing on paper: post stones, anchor bolts, lines and
// texts; the footings, boxes, vents and hatching through KzKisoHookTable().
#include "base/numbers.h"
#include "base/run_error.h"
#include "structure/output/foundation/kiso_sinks.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/storage/drawing_files.h"

#include <cmath>

namespace structure {

// Draws the foundation sheet. KzPlotKiso sets up layout row 1, runs the footings hook, walks the
// elements of table floor 0 once, and runs the hatching hook last if some element asked for it.
// Hooks live in one static table shared by the process, and an unset hook is skipped. Each stage
// runs as a trap step, and the element table is cleared once the whole pass is through.
// InstallPlotBodies fills the hooks and registers the renderers, so it has to come before
// plotting.
KzKisoHooks& KzKisoHookTable() {
    static KzKisoHooks hooks;
    return hooks;
}

namespace {

void KisoElement(KzBody& b, int i, bool& hatching) {
    const KzElements& t = b.ctx.foundation;
    const int16_t kind = t.at(0, i, 5);
    if (kind < 3) return;
    b.ElemX1 = static_cast<float>(t.at(0, i, 1) - b.RowMinX);
    b.ElemY1 = static_cast<float>(t.at(0, i, 2) - b.RowMinY);
    b.ElemX2 = static_cast<float>(t.at(0, i, 3) - b.RowMinX);
    b.ElemY2 = static_cast<float>(t.at(0, i, 4) - b.RowMinY);
    b.ElemKind = kind;
    const double x1 = b.ElemX1 / 10.0, y1 = b.ElemY1 / 10.0, x2 = b.ElemX2 / 10.0, y2 = b.ElemY2 / 10.0;
    const KzKisoHooks& hooks = KzKisoHookTable();
    switch (kind) {
    case 3:
        if (hooks.box) {
            hooks.box(b, 2, 2);
            hooks.box(b, 5, 5);
        }
        return;
    case 4:
        // A cross six drawing units wide: an element 1200 from RowMinX has x1 = 120 and gets a
        // stroke from 117 to 123.
        b.PlSegmentVar(x1 - 3, y1, x1 + 3, y1);
        return b.PlSegmentVar(x1, y1 - 3, x1, y1 + 3);
    case 5:
        b.ArcCX = static_cast<float>(x1);
        b.ArcCY = static_cast<float>(y1);
        b.ArcR = 2;
        b.ArcA1 = 0;
        b.ArcA2 = 3600;
        return b.PlArcPlace();
    case 6:
    case 7:
        if (hooks.vent) hooks.vent(b);
        return;
    case 8: case 9: case 16: case 17: case 18: return b.PlSegmentVar(x1, y1, x2, y2);
    case 10:
        b.PlLtDot();
        b.SegTenths(b.ElemX1, b.ElemY1, b.ElemX2, b.ElemY2);
        // Back to solid, or the elements after this one would be dotted too.
        return b.PlLtSolid();
    case 11:
        b.PlLtChain();
        b.SegTenths(b.ElemX1, b.ElemY1, b.ElemX2, b.ElemY2);
        return b.PlLtSolid();
    // Texts take fields 3 and 4 raw from the table, not as shifted coordinates.
    case 12: return b.PlTextNumber(t.at(0, i, 3), t.at(0, i, 4));
    case 13:
    case 14: return b.PlTextChar(t.at(0, i, 3), t.at(0, i, 4));
    case 15: hatching = true; return;
    default: return;
    }
}

}  // namespace

void KzPlotKiso(KzPlotContext& ctx) {
    KzBody b(ctx, true);
    base::Trap trap;
    // Coordinates depend on the row's offsets, so a failure here ends the plot whatever the
    // answer.
    if (!trap.step([&] { b.RowState(1); })) return;
    const KzKisoHooks& hooks = KzKisoHookTable();
    if (hooks.footings && !trap.step([&] { hooks.footings(b); }) && trap.left()) return;
    bool hatching = false;
    // next[0] is one past the last element; 1 means an empty table.
    for (int i = 1; i <= ctx.foundation.next[0] - 1; ++i) {
        if (!trap.step([&] { KisoElement(b, i, hatching); }) && trap.left()) return;
        b.SegJoin = 0;
    }
    if (hatching && hooks.hatching && !trap.step([&] { hooks.hatching(b); }) && trap.left()) return;
    // The early returns above skip this, so a plot that was left keeps its elements.
    ctx.foundation.clear();
    ctx.fileRequest = 8;
}

void InstallPlotBodies() {
    InstallKisoHooks();
    KzRenderers().kiso = [](KzPlotContext& ctx) { KzPlotKiso(ctx); };
    KzRenderers().setubi = [](KzPlotContext& ctx, int request) {
        // The floor plan under the equipment, as saved now.
        KozoPlanRead();
        KzPlotSetubi(ctx, request);
    };
}

}  // namespace structure
