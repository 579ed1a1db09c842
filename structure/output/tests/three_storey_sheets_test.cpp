// The structural sheets of a three-storey house with posts on every floor:
// the column plans and roof framing plans of all three floors, generated and
// saved as the main window does and plotted with the project's floor count
// as the layout window plots them, each draw something on their sheet; the
// plot files' extents are read by an outside script.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/install.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/roof_framing/koya.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace structure;

namespace {

TEST(ThreeStoreySheets, EveryFloorsColumnAndRoofFramingSheetDraws) {
    testing_support::TempProgramFolder tp;
    QList<int> errors;
    Hooks() = StructHooks{};
    base::SetReporter([&](int n) {
        errors.append(n);
        return base::TrapAnswer::Leave;
    });
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_floor_posts.txt")),
                             tp.dataPath());
    {
        platform::ScriptedMsgBoxes boxes;
        std::unique_ptr<MDIKForm> main(KozoMain({tp.dataPath() + "FULL3P"}));
        ASSERT_TRUE(main);
        ASSERT_EQ(ProjectSettings(9), 3);
        InstallDrawingWindow();
        InstallColumnPlan();
        InstallRoofFramingPlan();
        for (int kind : {3, 4}) {
            main->StartKind(kind);
            ASSERT_EQ(StructDrawState, kind);
            if (kind == 3)
                for (int f = 1; f <= 3; ++f) EXPECT_GT(ColumnCount(f), 1) << "columns on floor " << f;
            boxes.answer(platform::MsgResult::OK);
            main->Fmenu12_Click();
        }
    }
    Hooks() = StructHooks{};
    InstallPlotBodies();
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(tp.dataPath(), "FULL3P", 1820, trap));
    const QString gl = tp.dataPath() + QStringLiteral("PLOTOUT.GL");
    for (int slot : {3, 4, 5, 8, 9, 10}) {
        SCOPED_TRACE(KzSlotName(slot).toStdString());
        ASSERT_EQ(SheetLayoutTable(slot, 8), 1) << "listed";
        kz_sheet_test::PlotSlotAlone(slot, tp.dataPath(), "FULL3P", gl, trap, std::clamp<int>(ProjectSettings(9), 1, 5));
        const QStringList v = kz_sheet_test::RunCheckScript("structure/output/tests/plot_extents.py", {gl}).split(u' ');
        ASSERT_EQ(v.size(), 5) << v.join(u' ').toStdString();
        EXPECT_GT(v[4].toInt(), 20) << "pen points drawn";
    }
    base::SetReporter({});
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
}

}  // namespace
