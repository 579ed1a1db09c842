// The boxes of the layout sheet against what the paper run plots: every kind
// of drawing of the sample project, saved again by the program so that its
// header holds the extents the program writes now, is placed alone at 1/100
// and plotted; every point of the plot file lies in the drawing's box, and
// the plot fills the box (a box half the plotted size, or twice it, fails).
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace structure;

TEST(SheetBoxes, EveryKindsBoxHoldsAndIsFilledByItsPlot) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    InstallPlotBodies();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("SAMPLE");
    ModuleSize = 1820;
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    kz_sheet_test::WriteProjectFiles(tp.dataPath(), ProjectCode, QStringLiteral("structure/tests/fixtures/"),
                                     {"M1", "M2", "K1", "K2", "K3", "K4", "K5", "K6", "IDX"});
    testing_support::WriteAll(tp.dataPath() + "MPLNDAT.IDX", testing_support::ReadAll(tp.dataPath() + "SAMPLE.IDX"));
    // Each drawing opened and saved again (open code, save kind).
    {
        platform::ScriptedMsgBoxes boxes;
        for (auto [open, save] : {std::pair{2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 6}, {8, 7}}) {
            boxes.answer(platform::MsgResult::No);  // not a new drawing: the stored one
            StructFileRequest = static_cast<int16_t>(open);
            KozoLoad();
            StructFileRequest = static_cast<int16_t>(save * 100);
            ASSERT_TRUE(KozoSave()) << save;
        }
    }
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(tp.dataPath(), ProjectCode, 1820, trap));
    const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d*)?"));
    // Slots: foundation, sill, columns 1F, roof framing 1F, electrical 1F, plumbing 1F.
    for (int slot : {1, 2, 3, 8, 13, 18}) {
        SCOPED_TRACE(KzSlotName(slot).toStdString());
        ASSERT_EQ(SheetLayoutTable(slot, 8), 1);
        const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
        const auto [x0, y0, x1, y1] = kz_sheet_test::PlotSlotAlone(slot, tp.dataPath(), ProjectCode, gl, trap);
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN, points = 0;
        for (const QString& line : kz_sheet_test::Lines(gl)) {
            if (!line.startsWith(QStringLiteral("PU")) && !line.startsWith(QStringLiteral("PD"))) continue;
            if (line.startsWith(QStringLiteral("PU0,0;"))) continue;  // the pen parked at the end
            QList<int> v;
            for (auto m = number.globalMatch(line.section(';', 0, 0)); m.hasNext();) v << qRound(m.next().captured().toDouble());
            for (int i = 0; i + 1 < v.size(); i += 2) {
                minX = std::min(minX, v[i]), maxX = std::max(maxX, v[i]);
                minY = std::min(minY, v[i + 1]), maxY = std::max(maxY, v[i + 1]);
                ++points;
            }
        }
        ASSERT_GT(points, 10);
        // Wall halves, footing widths and dimension figures may stand a few mm out.
        const int margin = 80;
        EXPECT_GE(minX, x0 - margin) << "plot x " << minX << ".." << maxX << " box " << x0 << ".." << x1;
        EXPECT_LE(maxX, x1 + margin) << "plot x " << minX << ".." << maxX << " box " << x0 << ".." << x1;
        EXPECT_GE(minY, y1 - margin) << "plot y " << minY << ".." << maxY << " box " << y1 << ".." << y0;
        EXPECT_LE(maxY, y0 + margin) << "plot y " << minY << ".." << maxY << " box " << y1 << ".." << y0;
        EXPECT_GE(maxX - minX, 0.8 * (x1 - x0)) << "plot x " << minX << ".." << maxX << " box " << x0 << ".." << x1;
        EXPECT_GE(maxY - minY, 0.8 * (y0 - y1)) << "plot y " << minY << ".." << maxY << " box " << y1 << ".." << y0;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    base::SetReporter({});
}
