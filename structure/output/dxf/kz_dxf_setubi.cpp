// The electrical and plumbing drawings as work records: the paper body of the
// equipment sheets run with the work file as its sink.
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/foundation/kiso_sinks.h"
#include "structure/output/plot_bodies/plot_body.h"

namespace structure {

void KzDxfSetubi(KzDxfContext& ctx, int request) {
    shared::plot::PlotSettings s;
    s.paper = static_cast<int16_t>(ctx.paper);
    // The paper run's context carries the tables and constants; its plot file is never opened.
    KzPlotContext pc(s, ctx.folder, ctx.code, ctx.module, ctx.floors);
    pc.fileRequest = static_cast<int16_t>(request);
    pc.equipment = std::move(ctx.equipment);
    ctx.equipment.clear();
    KzBody b(pc, false);
    b.dxf = &ctx.work;
    KzSetubiFloors(b, request);
    ctx.work.LineKind = 1;
}

void InstallDxfConverters() {
    KzDxfConverters().setubi = [](KzDxfContext& c, int r) { KzDxfSetubi(c, r); };
    KzDxfConverters().kiso = [](KzDxfContext& c) { KzDxfKiso(c); };
}

}  // namespace structure
