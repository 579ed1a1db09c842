#pragma once
// One pass of the foundation sheet's body (footings, hatching ...) plotted
// alone into its own file, and what the outline checker (check_kiso.py)
// needs to judge it.
#include "shared/plot/plot_file.h"
#include "structure/output/kz_plot.h"
#include "structure/output/plot_bodies/plot_body.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace kz_sheet_test {

// Plots `hook` alone, as row 1 of a sheet, into `path`. With `layout`, also
// gives the row's placing and the footing, slab and hatch elements of the
// project's foundation plan.
inline QString PlotFoundationPassAlone(const shared::plot::PlotSettings& settings, const QString& dataPath,
                                       const QString& code, int floors, const QString& path,
                                       void (*hook)(structure::KzBody&), QJsonObject* layout = nullptr) {
    using namespace structure;
    KzPlotContext ctx(settings, dataPath, code, 1820, floors);
    ctx.out.Open(path);
    ctx.foundation = KzKisoLoad(ctx.filePath(QStringLiteral(".K1")), ctx.module);
    KzBody b(ctx, true);
    b.RowState(1);
    hook(b);
    ctx.out.Close();
    if (layout) {
        QJsonArray footings, slabs, hatch;
        for (int i = 1; i < ctx.foundation.next[0]; ++i) {
            const int16_t kind = ctx.foundation.at(0, i, 5);
            const QJsonArray e{ctx.foundation.at(0, i, 1), ctx.foundation.at(0, i, 2), ctx.foundation.at(0, i, 3),
                               ctx.foundation.at(0, i, 4)};
            if (kind == 1 || kind == 2) footings.append(e);
            if (kind == 8) slabs.append(e);
            if (kind == 15) hatch.append(e);
        }
        *layout = {{"step", b.RowStep},   {"ox", b.RowOriginX}, {"oy", b.RowOriginY}, {"minx", b.RowMinX},
                   {"miny", b.RowMinY},   {"footings", footings}, {"slabs", slabs},   {"hatch", hatch}};
    }
    return path;
}

}  // namespace kz_sheet_test
