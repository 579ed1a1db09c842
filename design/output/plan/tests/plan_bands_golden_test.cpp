// An outlined ("白抜") floor on paper, end to end: L, T and cross junctions at
// shared wall ends and a square and a round reinforced-concrete column at
// wall ends, plotted in HP-GL at 1/50 on A3, against the reviewed golden file
// and its hp2xx rendering; a Python oracle (shapely) checks that every
// plotted line lies on the boundary of the union of the wall bands and the
// columns, and that the whole boundary is drawn.
#include "base/testing/test_support.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/wall_bands/wall_bands.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace design::plan {
namespace {

using testing_support::ReadAll;
using testing_support::TempProgramFolder;

const std::vector<std::array<int, 8>>& Floor() {
    static const std::vector<std::array<int, 8>> f = {
        {0, 0, 2000, 0, 1, 0, 0, 0},           // L at (0, 0)
        {2000, 0, 4000, 0, 1, 0, 0, 0},        // T at (2000, 0)
        {0, 0, 0, 2000, 1, 0, 0, 0},
        {2000, 0, 2000, 2000, 1, 0, 0, 0},
        {0, 2000, 2000, 2000, 1, 0, 0, 0},     // L at (0, 2000)
        {2000, 2000, 4000, 2000, 1, 0, 0, 0},  // cross at (2000, 2000)
        {2000, 2000, 2000, 3000, 1, 0, 0, 0},
        {2000, 2000, 1000, 2800, 1, 0, 0, 0},  // and an oblique fifth arm
        {4000, 0, 0, 0, 16, 300, 300, 0},      // square column at a wall end
        {4000, 2000, 0, 0, 17, 300, 0, 0},     // round column at a wall end
    };
    return f;
}

TEST(PlanBandsOnPaper, OutlinesMatchTheUnionOfBandsAndColumns) {
    TempProgramFolder tmp;
    ResetDesignModel();
    SheetLayoutTable.clear();
    ProjectSettings(7) = 1;
    ProjectSettings(8) = 105;
    ProjectSettings(9) = 1;
    ModuleSize = 1820;
    PlanType = 2;
    const auto& fl = Floor();
    for (size_t i = 0; i < fl.size(); ++i)
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, int(i) + 1) = int16_t(fl[i][k]);
    PlanElementNext(1, 1) = int16_t(fl.size() + 1);
    StdWallPrep();
    const int16_t row[13] = {0, 160, 100, 1, 0, 0, 1, 1, 1, -200, 4200, -200, 3200};
    for (int f = 1; f <= 12; ++f) SheetLayoutTable(1, f) = row[f];
    const shared::plot::PlotSettings hp{3, 2, 2, 1};
    PlotCommandSet = hp;
    const QString gl = tmp.file(QStringLiteral("PLOTOUT.GL"));
    {
        shared::plot::PlotFile f(hp);
        f.Open(gl);
        f.Header();
        PlotStdBody(f);
        f.GlPlotEnd();
        f.Close();
    }
    const QByteArray got = ReadAll(gl);
    const QString golden = testing_support::SourceFile(QStringLiteral("design/output/plan/tests/fixtures/plan_bands_a3.gl"));
    const QString render = testing_support::SourceFile(QStringLiteral("design/output/plan/tests/fixtures/plan_bands_a3.png"));
    const bool update = qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN");
    if (update) testing_support::WriteAll(golden, got);
    EXPECT_EQ(got, ReadAll(golden));

    // The floor for the oracle, in PlanCoord with the sheet transform.
    const PlanXform xf = StdPlanXform(1, 3, 1820);
    const double hwu = HalfWallUnits(1820, 105);
    QString text = QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(xf.k, 0, 'g', 17)
                       .arg(xf.xoff)
                       .arg(xf.yoff)
                       .arg(xf.x0)
                       .arg(xf.y0)
                       .arg(hwu * 10, 0, 'g', 17);
    for (const auto& e : fl) {
        if (e[4] == 1) text += QStringLiteral("W %1 %2 %3 %4\n").arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3]);
        const double hx = e[5] / 1820.0 * 48;
        if (e[4] == 16) {
            const auto c = shared::wall_bands::ColumnOf(16, int16_t(e[0]), int16_t(e[1]), hx, hx);
            text += QStringLiteral("R %1 %2 %3 %4\n").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2);
        }
        if (e[4] == 17) text += QStringLiteral("C %1 %2 %3\n").arg(e[0]).arg(e[1]).arg(hx * 10, 0, 'g', 17);
    }
    const QString floorFile = tmp.file(QStringLiteral("floor.txt"));
    testing_support::WriteAll(floorFile, text.toLatin1());

    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/output/plan/tests/band_oracle.py")), gl, floorFile,
              QStringLiteral("1"), QStringLiteral("1.6")});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString report = QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError());
    EXPECT_EQ(py.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("uncovered 0"))) << report.toStdString();

    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) << "hp2xx is missing (scripts/setup.sh installs it)";
    {
        const QString png = tmp.file(QStringLiteral("sheet.png"));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/hp2xx"), {"-q", "-m", "png", "-t", "-d", "100", "-f", png, gl});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0);
        if (update) testing_support::WriteAll(render, ReadAll(png));
        EXPECT_EQ(ReadAll(png), ReadAll(render));
    }
    SheetLayoutTable.clear();
    PlotCommandSet = {};
    ResetDesignModel();
}

}  // namespace
}  // namespace design::plan
