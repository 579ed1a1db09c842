// The boxes of every structural drawing on the layout sheet against what the
// paper run plots there, on three houses: the house a new user entered by
// hand and two houses of tools/projgen (a two-storey house under a hip roof
// of numbered faces, an L-shaped house under a hip roof with a valley). Each
// drawing is made as the user makes it (opened from the main window, which
// generates it from the plan and the roof plan, and saved with 保存して作図終了);
// then each slot with data is placed alone at 1/100 and plotted, and the
// plot's extent is read from "PLOTOUT.GL" by an independent reader that
// follows the pen through strokes, arcs and labels. The roof framing boxes
// used to reach to the plan's origin from the unused second point of every
// strut (25 mm and 21 mm taller than the plot on the hand-entered house).
#include "base/testing/test_support.h"
#include "structure/tests/house_support.h"
#include "platform/msgbox.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/install.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/roof_framing/koya.h"
#include "structure/sill/dodai.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace structure;

namespace {

struct House {
    const char* name;
    const char* source;  // a projgen description, or the hand-entered house's folder
    const char* code;
    int withData;        // the slots with data
};

void WriteHouse(const House& house, const QString& dataPath) {
    structure::testing::WriteTestHouse(QString::fromUtf8(house.source), dataPath);
}

}  // namespace

TEST(DrawingBoxes, EveryKindsBoxIsWhatItsPlotDraws) {
    const House houses[] = {
        // Foundation, sill, and per floor columns, roof framing, electrical,
        // plumbing (the generated houses have no columns in their plans).
        {"hand-entered", "design/shell/tests/fixtures/new_user_house", "HOUSE1", 2 + 4 * 2},
        {"two storeys, hip roof", "tools/projgen/houses/hip_faces.txt", "HIPK7", 2 + 3 * 2},
        {"L-shaped, valley", "tools/projgen/houses/l_valley.txt", "LSHAP1", 2 + 3},
    };
    const bool show = qEnvironmentVariableIsSet("TLV_SHOW");
    for (const House& house : houses) {
        SCOPED_TRACE(house.name);
        testing_support::TempProgramFolder tp;
        WriteHouse(house, tp.dataPath());
        Hooks() = StructHooks{};
        QList<int> errors;
        base::SetReporter([&](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        platform::ScriptedMsgBoxes boxes;
        std::unique_ptr<MDIKForm> main(KozoMain({tp.dataPath() + QString::fromUtf8(house.code)}));
        ASSERT_TRUE(main);
        structure::testing::InstallStructuralPlans();
        // Every drawing generated on opening and saved as it stands.
        ASSERT_NO_FATAL_FAILURE(structure::testing::SaveEveryDrawingAsGenerated(*main, boxes));
        main.reset();
        Hooks() = StructHooks{};
        InstallPlotBodies();
        base::Trap trap;
        ASSERT_TRUE(KzScanDrawings(tp.dataPath(), QString::fromUtf8(house.code), 1820, trap));
        int checked = 0;
        for (int slot = 1; slot <= KzSlots; ++slot) {
            if (SheetLayoutTable(slot, 8) != 1) continue;
            SCOPED_TRACE(KzSlotName(slot).toStdString());
            const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
            const auto [x0, y0, x1, y1] =
                kz_sheet_test::PlotSlotAlone(slot, tp.dataPath(), QString::fromUtf8(house.code), gl, trap);
            const QString out = kz_sheet_test::RunCheckScript("structure/output/tests/plot_extents.py", {gl});
            const QStringList v = out.split(' ');
            ASSERT_EQ(v.size(), 5) << out.toStdString();
            const double minX = v[0].toDouble(), maxX = v[1].toDouble(), minY = v[2].toDouble(), maxY = v[3].toDouble();
            if (show)
                std::printf("%-22s %-8s plot x %7.1f..%7.1f y %7.1f..%7.1f  box x %5d..%5d y %5d..%5d  "
                            "dx %+6.1f %+6.1f dy %+6.1f %+6.1f mm\n",
                            house.name, qPrintable(KzSlotName(slot)), minX, maxX, minY, maxY, x0, x1, y1, y0,
                            (x0 - minX) / 10, (x1 - maxX) / 10, (y1 - minY) / 10, (y0 - maxY) / 10);
            ++checked;
            // The box is kept in whole millimetres, on the drawing's points:
            // a footing's or sill's band, a column's square and a strut's
            // circle stand up to 2 mm out of it at 1/100.
            const double mm = 25;
            EXPECT_NEAR(minX, x0, mm) << "plot x " << minX << ".." << maxX << " box " << x0 << ".." << x1;
            EXPECT_NEAR(maxX, x1, mm) << "plot x " << minX << ".." << maxX << " box " << x0 << ".." << x1;
            EXPECT_NEAR(minY, y1, mm) << "plot y " << minY << ".." << maxY << " box " << y1 << ".." << y0;
            EXPECT_NEAR(maxY, y0, mm) << "plot y " << minY << ".." << maxY << " box " << y1 << ".." << y0;
        }
        EXPECT_EQ(checked, house.withData);
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        base::SetReporter({});
        // The drawings' tables go with the house.
        ResetStartState();
        InitTables();
    }
}
