// The electrical and plumbing sheets of a hand-made project through the
// layout window's paper run: the golden "PLOTOUT.GL" (landscape 電設１Ｆ and
// portrait 給排１Ｆ on A3), its command table and points, the same sheet in
// GP-GL, hp2xx, and the wall outlines against the bands' union and the
// openings (shapely).
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "shared/env_settings.h"
#include "structure/output/fork_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/output/tests/sheet_test_support.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>

using namespace structure;
using platform::MsgResult;

namespace {

const char* const FixtureDir = "structure/output/plot_bodies/tests/fixtures/";

QString Python(const QStringList& args) {
    return kz_sheet_test::RunCheckScript("structure/output/plot_bodies/tests/check_equipment.py", args);
}

class EquipSheetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        InstallPlotBodies();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("EQUIP");
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteProjectFiles(tp.dataPath(), ProjectCode, QString::fromLatin1(FixtureDir),
                                         {"M1", "M2", "K5", "K6"});
        KozoPlanRead();
        kz_sheet_test::WriteHpglA3Settings();
        OpenLayoutWindow(90);
        form = PlotWindow();
    }
    void TearDown() override {
        kz_sheet_test::CloseLayoutWindow();
        base::SetReporter({});
    }
    void place(int slot, int scale, int orientation, double x, double y) {
        form->Combo1[1]->setCurrentIndex(scale - 1);
        form->Combo1[0]->setCurrentIndex(orientation);
        form->Combo2->setCurrentIndex(slot - 1);
        form->Combo2_Click();
        form->Picture3_MouseDown(1, 0, x, y);
        EXPECT_EQ(SheetLayoutTable(slot, 6), 1) << slot;
    }
    testing_support::TempProgramFolder tp;
    QList<int> errors;
    ForkPlot* form = nullptr;
};

}  // namespace

TEST_F(EquipSheetFiles, ElectricalLandscapePlumbingPortraitGoldenAndReaders) {
    ASSERT_NE(form, nullptr);
    platform::ScriptedMsgBoxes boxes;
    place(13, 2, 0, 150, 250);  // 電設１Ｆ 1/100 横方向
    place(18, 2, 1, 330, 340);  // 給排１Ｆ 1/100 縦方向
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
    const QString gl = tp.file("PLOTOUT.GL");
    const QByteArray plot = testing_support::ReadAll(gl);
    const QString golden = testing_support::SourceFile(QString::fromLatin1(FixtureDir) + "equip_a3.gl");
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, plot);
    EXPECT_EQ(plot, testing_support::ReadAll(golden));
    EXPECT_TRUE(plot.contains("LB 3600 \x03"));  // a dimension figure
    EXPECT_TRUE(plot.contains("LT3,0.5;"));      // the shutter
    EXPECT_TRUE(Python({"lines", gl, "3"}).startsWith("ok")) << Python({"lines", gl, "3"}).toStdString();

    // The same sheet in GP-GL decodes to the same geometry.
    shared::plot::PlotSettings gs = PlotCommandSet;
    gs.commandSet = 1;
    KzPlotContext ctx(gs, tp.dataPath(), QStringLiteral("EQUIP"), 1820, 1);
    base::Trap trap;
    const QString gp = tp.file("GPGL.GL");
    ASSERT_TRUE(KzPlotPass(ctx, gp, trap));
    const QString same = Python({"same", gl, gp});
    EXPECT_TRUE(same.startsWith("ok")) << same.toStdString();

    kz_sheet_test::ExpectHp2xxRenders(gl, tp.file("sheet.png"));
}

TEST_F(EquipSheetFiles, WallOutlinesLieOnAndCoverTheBandsBoundary) {
    for (int orient : {1, 2}) {
        SheetLayoutTable(13, 1) = 150;
        SheetLayoutTable(13, 2) = 100;
        SheetLayoutTable(13, 3) = int16_t(orient);
        SheetLayoutTable(13, 6) = 1;
        SheetLayoutTable(13, 7) = 2;
        KzPlotContext ctx(PlotCommandSet, tp.dataPath(), QStringLiteral("EQUIP"), ModuleSize, 1);
        const QString path = tp.file(QStringLiteral("WALLS%1.GL").arg(orient));
        ctx.out.Open(path);
        KzBody b(ctx, false);
        b.RowState(13);
        const auto floor = KzBandFloor(1, ModuleSize);
        PlWallPass(b, floor);
        ctx.out.Close();
        QJsonObject spec{{"step", b.RowStep},  {"ox", b.RowOriginX}, {"oy", b.RowOriginY}, {"minx", b.RowMinX},
                         {"miny", b.RowMinY}, {"w10", b.RowWidth10}, {"orient", orient},    {"half", b.halfWall * 10}};
        QJsonArray walls, cols;
        for (const auto& w : floor.walls) walls.append(QJsonArray{w.sx, w.sy, w.ex, w.ey});
        for (const auto& c : floor.columns) cols.append(QJsonArray{c.x1, c.y1, c.x2, c.y2, c.kind});
        spec["walls"] = walls;
        spec["columns"] = cols;
        QJsonArray openings;  // the doors and windows, which cut the walls
        for (int e = 1; e < PlanElementCount(1); ++e)
            if (const int k = PlanElementTable(5, 1, e) % 100;
                k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11)
                openings.append(QJsonArray{PlanElementTable(1, 1, e), PlanElementTable(2, 1, e),
                                           PlanElementTable(3, 1, e), PlanElementTable(4, 1, e)});
        spec["openings"] = openings;
        const QString json = tp.file(QStringLiteral("walls%1.json").arg(orient));
        testing_support::WriteAll(json, QJsonDocument(spec).toJson());
        // 14 walls; the seven that hold a door or window (kinds 6 and 4 on
        // the south walls, 7 on the east, 2 and 11 on the north, 4 and 5 on
        // the north-south inner walls) are outlined as two pieces each, and
        // the waist wall and the bay-window wall cut nothing: 21 pieces.
        EXPECT_EQ(floor.walls.size(), 21u);
        EXPECT_EQ(floor.columns.size(), 2u);
        const QString out = Python({"walls", path, json});
        EXPECT_TRUE(out.startsWith("ok")) << orient << ": " << out.toStdString();
        const QString across = Python({"openings", path, json});
        EXPECT_TRUE(across.startsWith("ok 7")) << orient << ": " << across.toStdString();
    }
}

// tools/projgen/houses/oblique_corner.txt and oblique_corner_split.txt: the
// corner cut at 45 degrees with a window on the cut, the cut drawn whole
// through the window or in two pieces beside it. The floor plan under the
// equipment sheets outlines the same wall bands for both: the cut's band
// capped at the window's jambs, nothing across the window.
TEST(EquipSheetObliqueWall, DrawnThroughItsWindowAsTheSplitOne) {
    std::vector<std::array<int, 4>> lines[2];
    for (int v = 0; v < 2; ++v) {
        const QString file = v == 0 ? QStringLiteral("oblique_corner.txt") : QStringLiteral("oblique_corner_split.txt");
        const projgen::House house = projgen::ParseHouse(QString::fromUtf8(
            testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + file))));
        testing_support::TempProgramFolder tp;
        ResetStartState();
        InitTables();
        projgen::WriteHouse(house, tp.dataPath());
        StructStringTable(1) = tp.dataPath();
        ProjectCode = house.code;
        platform::ScriptedMsgBoxes boxes;
        StructFileRequest = 2;
        KozoLoad();
        ASSERT_GT(PlanElementCount(1), 8);
        const shared::wall_bands::BandFloor floor = KzBandFloor(1, int16_t(house.module));
        // The cut, the south wall and the partition each in two pieces beside
        // the window or door on it; the other walls whole.
        EXPECT_EQ(floor.walls.size(), 9u);
        shared::wall_bands::OutlineWalls(floor, static_cast<float>(96.0 / house.module * ProjectSettings(8) / 2),
                                         KzWallPolicy(), [&](const shared::wall_bands::Seg& s) {
                                             std::array<int, 4> l{s.x1, s.y1, s.x2, s.y2};
                                             if (std::make_pair(l[2], l[3]) < std::make_pair(l[0], l[1]))
                                                 l = {l[2], l[3], l[0], l[1]};
                                             lines[v].push_back(l);
                                         });
        std::sort(lines[v].begin(), lines[v].end());
    }
    EXPECT_GT(lines[0].size(), 16u);
    EXPECT_EQ(lines[0], lines[1]);
}
