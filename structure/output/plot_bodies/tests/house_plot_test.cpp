// The paper run on the house a new user entered by hand: its foundation
// drawing and the electrical and plumbing drawings of its floors, each saved
// through the structural storage and plotted alone on an A3 sheet at 1/100.
// hp2xx reads every plot; the symbols are found at their hand-worked places.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/foundation/kiso_table.h"
#include "structure/output/foundation/kiso_sinks.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/output/foundation/tests/foundation_pass_alone.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace structure;

namespace {

using El = std::array<int16_t, 5>;

// Opens the drawing `open` as new, fills it with `els` per floor and saves it.
void SaveNew(int open, int save, const std::vector<std::pair<int, El>>& els) {
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
    StructFileRequest = int16_t(open);
    KozoLoad();
    for (const auto& [floor, el] : els) {
        if (open == 2) {
            const int e = int(FoundationCount);
            for (int v = 0; v < 5; ++v) FoundationTable(v + 1, e) = el[v];
            FoundationCount = float(e + 1);
        } else {
            const int e = EquipmentCount(floor);
            for (int v = 0; v < 5; ++v) EquipmentTable(floor, v + 1, e) = el[v];
            EquipmentCount(floor) = int16_t(e + 1);
        }
    }
    StructFileRequest = int16_t(save * 100);
    ASSERT_TRUE(KozoSave()) << save;
}

}  // namespace

TEST(HousePlot, FoundationElectricalAndPlumbingOfTheHandEnteredHouse) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    InstallPlotBodies();
    const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house/"));
    for (const QString& f : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + f, tp.dataPath() + f)) << f.toStdString();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("HOUSE1");
    ModuleSize = 1820;
    ProjectSettings(9) = 2;
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    // Foundation: a footing square of 960 (one module each way is 960 tenths)
    // with a post stone, an anchor bolt, an independent footing and a vent.
    SaveNew(2, 2,
            {{1, {0, 0, 1920, 0, 1}},
             {1, {1920, 0, 1920, 1920, 1}},
             {1, {0, 1920, 1920, 1920, 2}},
             {1, {0, 0, 0, 1920, 1}},
             {1, {960, 960, 960, 960, 4}},
             {1, {480, 0, 480, 0, 5}},
             {1, {960, 480, 960, 480, 3}},
             {1, {1920, 956, 1920, 964, 6}}});
    // Electrical on floors 1 and 2: outlet, switch, ceiling light, wall light, board.
    std::vector<std::pair<int, El>> elec, plumb;
    for (int f : {1, 2}) {
        elec.push_back({f, {480, 480, 0, 2, 1}});
        elec.push_back({f, {960, 480, 0, 0, 2}});
        elec.push_back({f, {960, 960, 0, 0, 3}});
        elec.push_back({f, {480, 960, 0, 4, 4}});
        elec.push_back({f, {200, 200, 400, 260, 9}});
        elec.push_back({f, {480, 1440, 0, 182, 17}});            // the figure 1820, level
        elec.push_back({f, {960, 1440, 0, int16_t(-32096), 16}});  // あ (0x82A0)
        plumb.push_back({f, {480, 480, 0, 0, 1}});
        plumb.push_back({f, {960, 480, 0, 0, 2}});
        plumb.push_back({f, {480, 480, 1440, 480, 6}});
        plumb.push_back({f, {960, 480, 960, 1440, 8}});
    }
    SaveNew(7, 6, elec);
    SaveNew(8, 7, plumb);
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(tp.dataPath(), ProjectCode, 1820, trap));
    // Hand-worked: at 1/100 with module 1820 a drawing unit (a tenth of the
    // element unit) is 1820 / 96 / 100 mm = 1.8958 sheet units of 0.1 mm; the
    // foundation's origin (0, 0) lands at (100, 3100), y running down the sheet.
    const QStringList foundation = {
        // footing faces 3 units either side of the centre line, mitred corners
        "PD 106 , 3094 , 458 , 3094 ;", "PD 94 , 3106 , 470 , 3106 ;",
        // footing bases at 10 units
        "PD 119 , 3081 , 445 , 3081 ;", "PD 81 , 3119 , 483 , 3119 ;",
        // post stone at (96, 96): arms of 3 units
        "PD 276 , 2918 , 288 , 2918 ;", "PD 282 , 2924 , 282 , 2912 ;",
        // anchor bolt at (48, 0): radius 2 units
        "PU 195 , 3100 ;", "PD;AA 191 , 3100 , 360 ;",
        // independent footing at (96, 48): squares 2 and 5 units out
        "PD 278 , 3013 , 286 , 3013 ;", "PD 273 , 3018 , 291 , 3018 ;",
        // vent on the vertical footing at x 192, y 95.6-96.4: 2 by 4 units out,
        // diagonals of the box about its first point
        "PD 460 , 2926 , 468 , 2926 ;", "PD 468 , 2926 , 468 , 2910 ;", "PD 460 , 2926 , 468 , 2911 ;",
        "PD 460 , 2911 , 468 , 2926 ;"};
    struct Sheet {
        int slot;
        QStringList lines;
    } sheets[] = {
        {1, foundation},
        // outlet (side 2), switch, ceiling light, wall light (side 4), board; both floors alike
        {13, {"PU 425 , 3041 ;", "PD 410 , 3051 , 410 , 3032 ;", "PD 410 , 3045 , 421 , 3045 ;",
              "PD 509 , 3045 , 507 , 3047 ;", "PD 491 , 2954 , 518 , 2954 ;", "PD 427 , 2964 , 427 , 2937 ;",
              "PD 351 , 3089 , 370 , 3100 ;", "PD 370 , 3100 , 370 , 3089 ;",
              // the figure at (48, 144): size, anchor half of 4 characters of
              // 30 back (X 415 - 60) and 5 up, the label, the reset
              "SI .16 , .16 ;", "ES0;", "PU 355 , 2864 ;", "LB 1820 ^"}},
        {14, {}},
        // tap, drain, supply pipe (chain), drain pipe (two lines 0.2 units either side)
        {18, {"PU 420 , 3091 ;", "PD 404 , 3100 , 410 , 3094 ;", "PU 514 , 3091 ;", "PD 497 , 3087 , 509 , 3098 ;",
              "LT4,0.8;", "PD 414 , 3091 , 596 , 3091 ;", "PD 504 , 3091 , 504 , 2909 ;",
              "PD 505 , 3090 , 505 , 2908 ;"}},
        {19, {}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.slot);
        ASSERT_EQ(SheetLayoutTable(sheet.slot, 8), 1);
        const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
        kz_sheet_test::PlotSlotAlone(sheet.slot, tp.dataPath(), ProjectCode, gl, trap);
        kz_sheet_test::ExpectHp2xxRenders(gl, tp.file(QStringLiteral("slot%1.png").arg(sheet.slot)));
        const QStringList l = kz_sheet_test::Lines(gl);
        for (const QString& want : sheet.lines) EXPECT_TRUE(l.contains(want)) << want.toStdString();
        if (sheet.slot == 13) {
            // あ at (96, 144): strokes in its 3 by 3 cell from (97, 143), that
            // is x 507-537, y 2861-2891 on the sheet.
            const QRegularExpression pd(QStringLiteral("^PD (\\d+) , (\\d+) , (\\d+) , (\\d+) ;$"));
            // Its strokes follow the figure's label and end with a direction reset.
            int strokes = 0;
            for (qsizetype i = l.indexOf(QStringLiteral("LB 1820 ^")) + 2; i < l.size() && l[i] != "DI;"; ++i) {
                const auto m = pd.match(l[i]);
                if (!m.hasMatch()) continue;
                const int x1 = m.captured(1).toInt(), y1 = m.captured(2).toInt();
                const int x2 = m.captured(3).toInt(), y2 = m.captured(4).toInt();
                EXPECT_GE(std::min(x1, x2), 507) << l[i].toStdString();
                EXPECT_LE(std::max(x1, x2), 537) << l[i].toStdString();
                EXPECT_GE(std::min(y1, y2), 2861) << l[i].toStdString();
                EXPECT_LE(std::max(y1, y2), 2891) << l[i].toStdString();
                ++strokes;
            }
            EXPECT_GT(strokes, 10);

            // The floor plan's walls under it as bands of the 105 mm wall
            // (28 tenths either side of the centre line), worked by hand at
            // the north-west corner of floor 1. The west block's north wall
            // (-1120, 1350)-(800, 1350) meets the west wall in an L and runs
            // on at (800, 1350) into the wing's wall, with a wall going south
            // there; the window (-640, 1350)-(320, 1350) sits in it, so it is
            // outlined as two pieces whose ends at the window are free ends,
            // capped 28 tenths on into the window (at x -612 and 292). The
            // first piece's outer side runs from the corner (-1148, 1322) to
            // its cap, its inner side from (-1092, 1378); the second's outer
            // side from its cap flush to (800, 1322), its inner side to the
            // T's wall face at (772, 1378). The west wall (-1120, 1350)-
            // (-1120, 2790) holds the window (-1120, 2310)-(-1120, 1830): its
            // first piece runs from the same corner points to the cap at y
            // 1858, its second from the cap at y 2282 to the T at (-1120,
            // 2790), outer flush to (-1148, 2790), inner to (-1092, 2762).
            // Caps are drawn from the outer side to the inner. A point (x, y)
            // of the plan lies at 100 + r((x - minX) / 10 x F), 3100 - r((y -
            // minY) / 10 x F) with F = 1820 / 2000 x 4.16667 / 2.
            const double F = 1820 / 2000.0 * 4.16667 / 2;
            const int minX = SheetLayoutTable(13, 9), minY = SheetLayoutTable(13, 11);
            const auto stroke = [&](int xa, int ya, int xb, int yb) {
                const auto X = [&](int x) { return 100 + int(std::nearbyint((x - minX) / 10.0 * F)); };
                const auto Y = [&](int y) { return 3100 - int(std::nearbyint((y - minY) / 10.0 * F)); };
                return QStringLiteral("PD %1 , %2 , %3 , %4 ;").arg(X(xa)).arg(Y(ya)).arg(X(xb)).arg(Y(yb));
            };
            for (const QString& want :
                 {// the north wall's pieces: sides and caps
                  stroke(-1092, 1378, -612, 1378), stroke(-1148, 1322, -612, 1322), stroke(-612, 1322, -612, 1378),
                  stroke(292, 1322, 292, 1378), stroke(292, 1322, 800, 1322), stroke(292, 1378, 772, 1378),
                  // the west wall's pieces
                  stroke(-1148, 1322, -1148, 1858), stroke(-1092, 1378, -1092, 1858),
                  stroke(-1148, 1858, -1092, 1858), stroke(-1148, 2282, -1092, 2282),
                  stroke(-1148, 2282, -1148, 2790), stroke(-1092, 2282, -1092, 2762)})
                EXPECT_TRUE(l.contains(want)) << want.toStdString();
            // No wall outline runs across a door or window: the walls drawn
            // through from corner to corner stop at the openings placed on
            // them. The sheet's wall pass alone, read as HP-GL strokes.
            {
                KzPlotContext ctx(PlotCommandSet, tp.dataPath(), ProjectCode, ModuleSize, 1);
                const QString walls = tp.file(QStringLiteral("WALLS.GL"));
                ctx.out.Open(walls);
                KzBody b(ctx, false);
                b.RowState(13);
                PlWallPass(b, KzBandFloor(1, ModuleSize));
                ctx.out.Close();
                QJsonArray openings;
                for (int e = 1; e < PlanElementCount(1); ++e)
                    if (const int k = PlanElementTable(5, 1, e) % 100; k == 2 || k == 4 || k == 5 || k == 6 ||
                                                                        k == 7 || k == 11)
                        openings.append(QJsonArray{PlanElementTable(1, 1, e), PlanElementTable(2, 1, e),
                                                   PlanElementTable(3, 1, e), PlanElementTable(4, 1, e)});
                EXPECT_EQ(openings.size(), 8);  // six windows, the hinged door and the entrance door
                const QJsonObject spec{{"step", b.RowStep},   {"ox", b.RowOriginX},     {"oy", b.RowOriginY},
                                       {"minx", b.RowMinX},   {"miny", b.RowMinY},      {"w10", b.RowWidth10},
                                       {"orient", 1},         {"half", b.halfWall * 10}, {"openings", openings}};
                const QString json = tp.file(QStringLiteral("openings.json"));
                testing_support::WriteAll(json, QJsonDocument(spec).toJson());
                const QString out = kz_sheet_test::RunCheckScript(
                    "structure/output/plot_bodies/tests/check_equipment.py", {"openings", walls, json});
                EXPECT_TRUE(out.startsWith("ok 8")) << out.toStdString();
            }
            // The two single hinged doors swing a quarter circle about the
            // leaf's inner corner, 1.2 h + 1 along the door from its first
            // point and h across (h = 2.769 units, 27.69 tenths): the door
            // (800, 3270)-(800, 3750) (side digit 0) about (827.69, 3313.23),
            // the entrance door (320, 4230)-(800, 4230) (side digit 1) about
            // (363.23, 4257.69).
            const auto arc = [&](double x, double y) {
                return QStringLiteral("PD;AA %1 , %2 , 90 ;")
                    .arg(100 + int(std::nearbyint((x - minX) / 10 * F)))
                    .arg(3100 - int(std::nearbyint((y - minY) / 10 * F)));
            };
            for (const QString& want : {arc(827.69, 3313.23), arc(363.23, 4257.69)})
                EXPECT_TRUE(l.contains(want)) << want.toStdString();
        }
        // The anchor bolt; every symbol circle of the floor: 4 electrical, 2 plumbing.
        const int circles = int(l.filter(QStringLiteral("PD;AA")).size());
        const int least = sheet.slot == 1 ? 1 : sheet.slot < 18 ? 4 : 2;
        EXPECT_GE(circles, least);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    base::SetReporter({});
}

// The full house of the project generator, entered as a user enters it
// (walls drawn through their openings, plain columns as the plan stores
// them): its foundation generated from the plan and saved, then plotted. An
// independent reader checks that every footing line lies on the boundary of
// the footing bands at 30 or 100 element units and covers it (bases hidden
// under the slabs), and that no hatch piece lies in a band; hp2xx reads the
// sheet.
TEST(HousePlot, GeneratedHouseFoundationOutlinesAndHatch) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    InstallPlotBodies();
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")),
                             tp.dataPath());
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("FULL01");
    ModuleSize = 1820;
    ProjectSettings(9) = 2;
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
        StructFileRequest = 2;
        KozoLoad();
        AllocateTable(StructTable::Foundation);
        KisoDrawSink = nullptr;
        KisoGen();
        StructFileRequest = 200;
        ASSERT_TRUE(KozoSave());
    }
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(tp.dataPath(), ProjectCode, 1820, trap));
    ASSERT_EQ(SheetLayoutTable(1, 8), 1);
    const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
    kz_sheet_test::PlotSlotAlone(1, tp.dataPath(), ProjectCode, gl, trap);
    kz_sheet_test::ExpectHp2xxRenders(gl, tp.file(QStringLiteral("kiso.png")));
    // The footing pass and the hatching each alone, as placed above.
    shared::plot::PlotSettings settings;
    settings.paper = 3;
    settings.commandSet = 2;
    const auto alone = [&](const QString& name, void (*hook)(KzBody&), QJsonObject& spec) {
        return kz_sheet_test::PlotFoundationPassAlone(settings, tp.dataPath(), ProjectCode, 2, tp.file(name), hook,
                                                      &spec);
    };
    QJsonObject spec;
    const QString foot = alone(QStringLiteral("FOOT.GL"), [](KzBody& b) { PlKisoFootings(b); }, spec);
    ASSERT_GT(spec["footings"].toArray().size(), 10);
    const QString json = tp.file(QStringLiteral("kiso.json"));
    testing_support::WriteAll(json, QJsonDocument(spec).toJson());
    const QString check = QStringLiteral("structure/output/foundation/tests/check_kiso.py");
    const QString o = kz_sheet_test::RunCheckScript(check.toLatin1().constData(), {QStringLiteral("outlines"), foot, json});
    EXPECT_TRUE(o.startsWith(QLatin1String("ok"))) << o.toStdString();
    // The bay's oblique footing meets the outer wall's at 45 degrees: the
    // outer face and base lines of both run on to their crossings.
    EXPECT_TRUE(o.endsWith(QLatin1String(" 4 mitres, 0 overshoots"))) << o.toStdString();
    if (!spec["hatch"].toArray().isEmpty()) {
        const QString hatch = alone(QStringLiteral("HATCH.GL"), [](KzBody& b) { PlKisoHatch(b); }, spec);
        const QString h = kz_sheet_test::RunCheckScript(check.toLatin1().constData(), {QStringLiteral("hatch"), hatch, json});
        EXPECT_TRUE(h.startsWith(QLatin1String("ok"))) << h.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    base::SetReporter({});
}
