// The boxes of the electrical and plumbing drawings on the layout sheet hold
// exactly what the paper run plots there: the floor plan under the equipment
// with its door swings, bay windows and columns, on two houses (the full
// house of tools/projgen and the house a new user entered by hand). The
// plot's extent is read from "PLOTOUT.GL" by an independent reader that
// follows the pen through strokes, arcs and labels. The boxes used to leave
// out the swings and bays (72 mm against 92 mm plotted) and to reach to the
// plan's origin from a column's unused second point.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace structure;

namespace {

struct House {
    const char* name;
    const char* code;
};

// Copies the hand-entered house's design files into the data folder.
void CopyFolder(const QString& from, const QString& to) {
    for (const QString& f : QDir(from).entryList(QDir::Files)) ASSERT_TRUE(QFile::copy(from + f, to + f)) << f.toStdString();
}

}  // namespace

TEST(EquipmentBoxes, HoldExactlyWhatThePlotDraws) {
    const House houses[] = {{"full", "FULL01"}, {"new user", "HOUSE1"}};
    for (const House& house : houses) {
        SCOPED_TRACE(house.name);
        testing_support::TempProgramFolder tp;
        ResetStartState();
        InitTables();
        InstallPlotBodies();
        if (QString::fromUtf8(house.code) == QLatin1String("FULL01"))
            projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")),
                                     tp.dataPath());
        else
            CopyFolder(testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house/")),
                       tp.dataPath());
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QString::fromUtf8(house.code);
        ModuleSize = 1820;
        ProjectSettings(9) = 2;
        QList<int> errors;
        base::SetReporter([&](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        // The electrical and plumbing drawings, new and empty over the plan, saved.
        {
            platform::ScriptedMsgBoxes boxes;
            for (auto [open, save] : {std::pair{7, 6}, {8, 7}}) {
                boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
                StructFileRequest = static_cast<int16_t>(open);
                KozoLoad();
                StructFileRequest = static_cast<int16_t>(save * 100);
                ASSERT_TRUE(KozoSave()) << save;
            }
        }
        base::Trap trap;
        ASSERT_TRUE(KzScanDrawings(tp.dataPath(), ProjectCode, 1820, trap));
        // Slots: electrical 1F and 2F, plumbing 1F and 2F.
        for (int slot : {13, 14, 18, 19}) {
            SCOPED_TRACE(KzSlotName(slot).toStdString());
            ASSERT_EQ(SheetLayoutTable(slot, 8), 1);
            const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
            const auto [x0, y0, x1, y1] = kz_sheet_test::PlotSlotAlone(slot, tp.dataPath(), ProjectCode, gl, trap);
            const QString out = kz_sheet_test::RunCheckScript("structure/output/tests/plot_extents.py", {gl});
            const QStringList v = out.split(' ');
            ASSERT_EQ(v.size(), 5) << out.toStdString();
            const double minX = v[0].toDouble(), maxX = v[1].toDouble(), minY = v[2].toDouble(), maxY = v[3].toDouble();
            ASSERT_GT(v[4].toInt(), 10);
            // The box is kept in whole millimetres: each edge within one of the plot's.
            const double mm = 10.5;
            EXPECT_NEAR(minX, x0, mm) << "plot x " << minX << ".." << maxX << " box " << x0 << ".." << x1;
            EXPECT_NEAR(maxX, x1, mm) << "plot x " << minX << ".." << maxX << " box " << x0 << ".." << x1;
            EXPECT_NEAR(minY, y1, mm) << "plot y " << minY << ".." << maxY << " box " << y1 << ".." << y0;
            EXPECT_NEAR(maxY, y0, mm) << "plot y " << minY << ".." << maxY << " box " << y1 << ".." << y0;
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        base::SetReporter({});
    }
}
