// The elevation as a user makes it: a one-floor box of 2 x 3 modules with two
// rooms, a partition and a hip roof made by the roof input, saved; then
// "立面図作成" builds the four faces, the editor opens and the drawing is
// saved and decoded by an independent reader. An oracle from geometry alone
// checks the hidden lines of every face; the walls, the floor level, the
// eaves, the ridge, the ground band and a window are checked against values
// worked out by hand besides the kept goldens.
#include "design/elevation/ritu.h"

#include "base/testing/test_support.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"
#include "design/face_editor/tests/decode_faces.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/roof/roof_geometry.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "shared/hidden_line/tests/visibility_oracle.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"
#include "design/testing/open_project.h"
#include "design/testing/tiled_house.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace design::testing {
namespace {

namespace el = design::elevation;
namespace hl = shared::hidden_line;

class ElevationRun : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("EL1")));
    }
    void TearDown() override {
        el::Stage() = el::StageData{};
        ShellTest::TearDown();
    }

    // Roof faces of pitch 0.5 with eaves at 3500 mm over floor 1, built and
    // committed: each a closed outline and the reference point on its eaves.
    struct RoofFace {
        std::vector<std::array<float, 2>> outline;
        std::array<float, 2> ref;
    };
    static void BuildRoof(const std::vector<RoofFace>& faces) {
        RoofScratch s = TakeRoofScratch();
        for (const RoofFace& f : faces) {
            RoofFaceInput in;
            for (const auto& p : f.outline) {
                in.xs.push_back(p[0]);
                in.ys.push_back(p[1]);
            }
            in.refX = f.ref[0];
            in.refY = f.ref[1];
            in.level = RoofHeightCode(3500, 1820);
            in.mode = 0;
            in.pitch = 0.5f;
            in.eavesWidthMm = 0;
            in.eavesHeightMm = 3500;
            in.floor = 1;
            ASSERT_EQ(YaneMenSaku(s, in).outcome, RoofBuildOutcome::Built);
        }
        CommitRoofScratch(s);
    }

    // The box, its rooms and its hip roof, written by the project writer.
    void WriteBox(bool withRoof = true) {
        EmptyPlanTables();
        ShapePlanTables();
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        RoofPlanNext(1, 1, 3) = 1;
        ProjectSettings(1) = 500;
        ProjectSettings(2) = 3000;
        ProjectSettings(9) = 1;
        ProjectSettings(10) = 1820;
        ModuleSize = 1820;
        const int16_t walls[][5] = {{1000, 1000, 2920, 1000, 1}, {2920, 1000, 2920, 3880, 1},
                                    {1000, 3880, 2920, 3880, 1}, {1000, 1000, 1000, 3880, 1},
                                    {1000, 2440, 2920, 2440, 1}};  // the partition
        for (const auto& w : walls) {
            const int e = PlanElementNext(1, 1);
            for (int k = 0; k < 5; ++k) PlanElementTable(k + 1, 1, e) = w[k];
            PlanElementNext(1, 1) = static_cast<int16_t>(e + 1);
        }
        const int16_t rooms[][8] = {{1000, 1000, 2920, 2440, 1, 0, 0, 1}, {1000, 2440, 2920, 3880, 2, 0, 0, 2}};
        for (const auto& r : rooms) {
            const int n = RoomNext(1);
            for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, n) = r[k];
            RoomNext(1) = static_cast<int16_t>(n + 1);
        }
        if (withRoof) {
            ASSERT_NO_FATAL_FAILURE(BuildRoof({
                {{{100, 100}, {292, 100}, {196, 196}, {100, 100}}, {196, 100}},
                {{{100, 388}, {196, 292}, {292, 388}, {100, 388}}, {196, 388}},
                {{{100, 100}, {196, 196}, {196, 292}, {100, 388}, {100, 100}}, {100, 244}},
                {{{292, 100}, {292, 388}, {196, 292}, {196, 196}, {292, 100}}, {292, 244}},
            }));
        }
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        // Unsaved changes never reach the elevation: the plan is read again.
        EmptyPlanTables();
        PlanElementTable(5, 1, 1) = 1;
        PlanElementNext(1, 1) = 2;
    }

    // The box under a gable roof: on the front a plain entrance door (shape 81)
    // widened over its side piece, a sliding window with a shutter case and
    // a porch before the door; a bay window on the right side.
    void WriteHouse() {
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", folder.file("ZUDUROV.tlk")));
        EmptyPlanTables();
        ShapePlanTables();
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        RoofPlanNext(1, 1, 3) = 1;
        ProjectSettings(1) = 500;
        ProjectSettings(2) = 3000;
        ProjectSettings(9) = 1;
        ProjectSettings(10) = 1820;
        ModuleSize = 1820;
        const int16_t elems[][8] = {
            {1000, 1000, 2920, 1000, 1, 0, 0, 0},      {1000, 1000, 1000, 3880, 1, 0, 0, 0},
            {1000, 3880, 1240, 3880, 1, 0, 0, 0},      {1240, 3880, 1720, 3880, 4, 81, 2000, 2000},
            {1720, 3880, 1960, 3880, 2, 44, 2000, 2000}, {1960, 3880, 2200, 3880, 1, 0, 0, 0},
            {2200, 3880, 2920, 3880, 2, 1028, 1100, 2000},
            {2920, 1000, 2920, 1480, 1, 0, 0, 0},      {2920, 1480, 3160, 1480, 301, 0, 0, 0},
            {3160, 1480, 3160, 2200, 302, 0, 1100, 2000}, {3160, 2200, 2920, 2200, 301, 0, 0, 0},
            {2920, 2200, 2920, 3880, 1, 0, 0, 0},      {1000, 2440, 2920, 2440, 1, 0, 0, 0}};
        for (const auto& w : elems) {
            const int e = PlanElementNext(1, 1);
            for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, e) = w[k];
            PlanElementNext(1, 1) = static_cast<int16_t>(e + 1);
        }
        const int16_t rooms[][8] = {{1000, 1000, 2920, 2440, 1, 0, 0, 1},
                                    {1000, 2440, 2920, 3880, 2, 0, 0, 2},
                                    {1240, 3880, 1960, 4360, 6, 0, 0, 3}};  // the porch
        for (const auto& r : rooms) {
            const int n = RoomNext(1);
            for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, n) = r[k];
            RoomNext(1) = static_cast<int16_t>(n + 1);
        }
        ASSERT_NO_FATAL_FAILURE(BuildRoof({
            {{{100, 100}, {292, 100}, {292, 244}, {100, 244}, {100, 100}}, {196, 100}},
            {{{100, 244}, {292, 244}, {292, 388}, {100, 388}, {100, 244}}, {196, 388}},
        }));
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        EmptyPlanTables();
        PlanElementTable(5, 1, 1) = 1;
        PlanElementNext(1, 1) = 2;
    }

    QStringList Decoded(const QString& path) {
        return design::testing::DecodedFaces(path);
    }
};

TEST_F(ElevationRun, BoxMadeSavedEditedAndDecoded) {
    WriteBox();
    boxes.answer(platform::MsgResult::Yes);  // ridge tiles
    boxes.answer(platform::MsgResult::Yes);  // go on to editing
    main->Fmenu3_Click();
    ASSERT_GE(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("屋根の棟にのし瓦をのせますか？"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("修正作業へ移りますか？"));
    EXPECT_FALSE(FindWindow(QStringLiteral("FormRnew")));
    EXPECT_TRUE(RituPalette());
    EXPECT_EQ(DrawingKind, 1);
    EXPECT_EQ(DrawingParams(1, 2), 1820);
    // The plan tables are left empty.
    EXPECT_EQ(PlanElementNext(1, 1), 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 1);
    for (int f = 1; f <= 4; ++f) EXPECT_GT(FaceNext(f), 8) << f;
    // Saved with "保存して作図終了" and decoded.
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu12_Click();
    const QStringList got = Decoded(folder.dataPath() + QStringLiteral("EL1.M3"));
    QFile golden(testing_support::SourceFile("design/elevation/tests/fixtures/box_elevation.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QStringList want;
    for (const QString& line : QString::fromUtf8(golden.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#')) want << line.trimmed();
    EXPECT_EQ(got, want) << got.join(u'\n').toStdString();
}

// The box's four elevations against lines worked out by hand from the face
// turnings, the heights of the floor and the hip roof, and the emission
// rules (level line of the floor, corner set-backs, ground band, centring).
// Foundation 500, eaves 3000 above it, module 1820: the floor level lies at
// z = 6150 - 500 / 1820 x 960 = 5886.26 (5886), the wall tops and the eaves
// at 6150 - 3500 / 1820 x 960 = 4303.85 (4304). The hip roof of pitch 0.5
// rises 480 over the half width of 960: its ridge lies at z = 3824 and runs
// over y 1960-2920. A symmetric house is centred on its own middle.
TEST_F(ElevationRun, BoxElevationsHoldTheLinesWorkedByHand) {
    WriteBox();
    boxes.answer(platform::MsgResult::Yes);  // ridge tiles
    boxes.answer(platform::MsgResult::Yes);  // go on to editing
    main->Fmenu3_Click();
    ASSERT_TRUE(RituPalette());
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu12_Click();
    const QStringList decoded = Decoded(folder.dataPath() + QStringLiteral("EL1.M3"));
    std::map<int, std::vector<std::array<int, 5>>> faces;
    int face = 0;
    for (const QString& line : decoded) {
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.size() == 3 && w[0] == QStringLiteral("face")) face = w[1].toInt();
        if (w.size() == 5 && face > 0)
            faces[face].push_back({w[0].toInt(), w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toInt()});
    }
    ASSERT_EQ(faces.size(), 4u);
    // The plan's extent across each face: h = x, y, 11200 - x, 7500 - y.
    const int x1 = 1000, x2 = 2920, y1 = 1000, y2 = 3880;
    const std::array<std::pair<int, int>, 5> across = {{{0, 0}, {x1, x2}, {y1, y2}, {11200 - x2, 11200 - x1},
                                                        {7500 - y2, 7500 - y1}}};
    const int floorZ = 5886, topZ = 4304, ridgeZ = 3824, ground = 6150;
    for (int f = 1; f <= 4; ++f) {
        SCOPED_TRACE(f);
        const auto& els = faces[f];
        const auto has = [&](int a, int b, int c, int d) {
            for (const auto& e : els)
                if (e[4] == 1 && ((e[0] == a && e[1] == b && e[2] == c && e[3] == d) ||
                                  (e[0] == c && e[1] == d && e[2] == a && e[3] == b)))
                    return true;
            return false;
        };
        const auto [a, b] = across[size_t(f)];
        const int shift = 5600 - (a + b) / 2, L = a + shift, R = b + shift;
        EXPECT_TRUE(has(L, topZ, L, floorZ)) << "left wall end";
        EXPECT_TRUE(has(R, topZ, R, floorZ)) << "right wall end";
        EXPECT_TRUE(has(L, floorZ, R, floorZ)) << "floor level";
        EXPECT_TRUE(has(L + 25, floorZ, L + 25, ground)) << "left set-back";
        EXPECT_TRUE(has(R - 25, floorZ, R - 25, ground)) << "right set-back";
        EXPECT_TRUE(has(L, topZ, R, topZ)) << "eaves";
        // The ridge: end-on at the middle on faces 1 and 3, along y 1960-2920 on 2 and 4.
        if (f % 2 == 0) {
            const int r1 = f == 2 ? 1960 : 7500 - 2920, r2 = f == 2 ? 2920 : 7500 - 1960;
            EXPECT_TRUE(has(r1 + shift, ridgeZ, r2 + shift, ridgeZ)) << "ridge";
        } else {
            bool apex = false;
            for (const auto& e : els) apex |= (e[0] == 5600 && e[1] == ridgeZ) || (e[2] == 5600 && e[3] == ridgeZ);
            EXPECT_TRUE(apex) << "ridge end";
        }
        // The ground band: seven level lines 10 apart from the ground line
        // down, reaching past the walls, centred on 5600.
        int band = 0;
        for (const auto& e : els) {
            if (e[1] != e[3] || e[1] < ground) continue;
            ++band;
            EXPECT_EQ((e[1] - ground) % 10, 0);
            EXPECT_LE(e[1], ground + 60);
            EXPECT_LE(e[0], L - 100);
            EXPECT_GE(e[2], R + 100);
            EXPECT_EQ(e[0] + e[2], 2 * 5600);
        }
        EXPECT_EQ(band, 7);
        // Nothing lies below the ground band or outside it sideways.
        for (const auto& e : els) {
            EXPECT_LE(std::max(e[1], e[3]), ground + 60);
        }
    }
    CloseConfirmed = 1;
}

TEST_F(ElevationRun, RoofMissingEndsWithTheMessage) {
    WriteBox(false);
    main->Fmenu3_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("必要な図面がまだ入っていませんので終ります。"));
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_FALSE(FindWindow(QStringLiteral("FormRnew")));
}

TEST_F(ElevationRun, DeclinedEditingLeavesTheFacesAndIdle) {
    WriteBox();
    boxes.answer(platform::MsgResult::No);
    boxes.answer(platform::MsgResult::No);
    main->Fmenu3_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_EQ(DrawingKind, 0);
    EXPECT_FALSE(RituPalette());
    EXPECT_GT(FaceNext(1), 8);
}

// The vertical alignment of the four faces goes by the highest point of all
// four: when it lies above -2970 every face moves down by the same amount, so
// that that point lies at -2490, whichever face reaches it (face 4 alone
// would leave a house whose highest point only face 2 sees standing above
// the others' frame). The stage data: one plain roof line
// along y (x 1000, y 1000..2000) at z -3500, seen end-on (and left out) on
// faces 1 and 3, and an upright screen polygon at x 500 or 1500 that hides
// the line from face 2 (viewer at the smallest x) or from face 4 (at the
// largest x).
TEST_F(ElevationRun, FacesAlignedByTheHighestPointOfAllFour) {
    struct Case {
        int16_t screenX;
        int face;       // the face that sees the line
        int16_t lineZ;  // where it is left
    } cases[] = {{500, 4, -2490}, {1500, 2, -2490}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenX);
        el::StageData data;
        data.ready = true;
        data.plan.floors = 1;
        data.plan.module = 1820;
        data.plan.foundation = 500;
        data.plan.eaves = {0, 3000, 0, 0, 0, 0};
        for (auto& e : data.plan.elements) e.assign(1, {});
        for (auto& r : data.plan.rooms) r.assign(1, {});
        data.roof.lines[1] = {1000, 1000, -3500, 1000, 2000, -3500, 1};
        data.roof.lineNext = 2;
        data.roof.markedLineStart = 2;
        data.roof.verts[1][1] = {c.screenX, 0, -5000};
        data.roof.verts[1][2] = {c.screenX, 3000, -5000};
        data.roof.verts[1][3] = {c.screenX, 3000, 6150};
        data.roof.verts[1][4] = {c.screenX, 0, 6150};
        data.roof.count[1] = 4;
        data.roof.number[1] = 1;
        data.roof.polyNext = 2;
        data.roof.roofFaceNext = 2;
        el::Stage() = data;
        ProjectSettings(10) = 1820;
        boxes.answer(platform::MsgResult::No);  // 修正作業へ移りますか？
        el::RituSaku();
        ASSERT_EQ(EditMode, 99);
        for (int f = 1; f <= 4; ++f) {
            SCOPED_TRACE(f);
            int lines = 0;
            for (int i = 1; i < FaceNext(f); ++i) {
                if (FaceDrawingTable(f, 2, i) >= 0) continue;  // the ground band
                ++lines;
                EXPECT_EQ(FaceDrawingTable(f, 2, i), c.lineZ);
                EXPECT_EQ(FaceDrawingTable(f, 4, i), c.lineZ);
                EXPECT_EQ(FaceDrawingTable(f, 3, i) - FaceDrawingTable(f, 1, i), 1000);
            }
            EXPECT_EQ(lines, f == c.face ? 1 : 0);
            // The ground band moves with the line, or stays.
            if (f == c.face) EXPECT_EQ(FaceDrawingTable(f, 2, FaceNext(f) - 7), 6150 + (c.lineZ + 3500));
        }
    }
}

// Every face of the stage data checked against the geometric oracle.
void OracleFaces() {
    const el::StageData& data = el::Stage();
    for (int face = 1; face <= 4; ++face) {
        SCOPED_TRACE(face);
        hl::Policy pol = el::ElevationPolicy();
        pol.beforeLine = [](hl::Scene& s, int i) {
            if (s.lines[i].kind > 108) s.lines[i].kind = 102;
        };
        hl::Scene scene(pol);
        el::FaceContext ctx;
        ctx.face = face;
        ctx.stagePolyEnd = data.roof.polyNext;
        ctx.markPolyMax = data.roof.roofFaceMark;
        ctx.markLineStart = data.roof.markedLineStart;
        ctx.roofPolyTo = data.roof.roofFaceNext;
        ctx.lineDrop = el::LoadFace(face, data.roof, scene);
        ctx.lineLoaded = scene.lineNext;
        el::FacePlanePass(scene, ctx, 1);
        el::FaceWallScan(scene, ctx, data.plan);
        el::FacePlanePass(scene, ctx, std::max(ctx.stagePolyEnd - 1, 1));
        std::vector<hl::Line> work(scene.lines.begin() + 1, scene.lines.begin() + scene.lineNext);
        hl::testing::Oracle o;
        for (int p = 1; p < scene.polyNext; ++p)
            if (scene.polys[p].count > 0) o.polys.push_back(scene.polys[p]);
        ASSERT_GE(o.polys.size(), 5u);  // roof faces turned to the viewer, walls, ground
        ASSERT_TRUE(hl::HiddenLinePass(scene));
        const auto [checked, visible] = hl::testing::CheckPass(o, work, scene);
        EXPECT_GT(checked, 1000);
        EXPECT_GT(visible, 1000);
    }
}

TEST_F(ElevationRun, EveryFacePassesTheOracle) {
    WriteBox();
    boxes.answer(platform::MsgResult::Yes);
    DrawingKind = 2;
    el::RituNew();
    ASSERT_TRUE(el::Stage().ready);
    OracleFaces();
    CloseConfirmed = 1;
}

// The gable house with its fittings, bay window and porch, made with ridge
// tiles, saved and decoded; every face passes the oracle.
TEST_F(ElevationRun, HouseWithFittingsSavedAndDecoded) {
    WriteHouse();
    boxes.answer(platform::MsgResult::Yes);  // ridge tiles
    DrawingKind = 2;
    el::RituNew();
    ASSERT_TRUE(el::Stage().ready);
    OracleFaces();
    el::Stage() = el::StageData{};
    boxes.answer(platform::MsgResult::Yes);  // ridge tiles
    boxes.answer(platform::MsgResult::Yes);  // go on to editing
    main->Fmenu3_Click();
    ASSERT_TRUE(RituPalette());
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu12_Click();
    const QStringList got = Decoded(folder.dataPath() + QStringLiteral("EL1.M3"));
    QFile golden(testing_support::SourceFile("design/elevation/tests/fixtures/house_elevation.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QStringList want;
    for (const QString& line : QString::fromUtf8(golden.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#')) want << line.trimmed();
    EXPECT_EQ(got, want) << got.join(u'\n').toStdString();

    // Face 1 (the front, y = 3880) worked by hand: the walls' ends at x 1000
    // and 2920 from the wall top (z 4304) to the floor level (z 5886); the
    // sliding window x 2200-2920 has its frame 20 inside the opening, its
    // head at 5886.26 - round((2000 + 120) / 1820 x 960 = 1118.24) = 4768 and
    // its sill round(1100 / 1820 x 960 = 580.22) = 580 lower, at 5348.
    std::vector<std::array<int, 5>> front;
    int face = 0;
    for (const QString& line : got) {
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.size() == 3 && w[0] == QStringLiteral("face")) face = w[1].toInt();
        if (w.size() == 5 && face == 1)
            front.push_back({w[0].toInt(), w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toInt()});
    }
    const auto has = [&](int a, int b, int c, int d, int kind) {
        for (const auto& e : front)
            if (e[4] == kind && ((e[0] == a && e[1] == b && e[2] == c && e[3] == d) ||
                                 (e[0] == c && e[1] == d && e[2] == a && e[3] == b)))
                return true;
        return false;
    };
    int left = 30000;
    for (const auto& e : front)
        if (e[0] == e[2] && std::min(e[1], e[3]) == 4304 && std::max(e[1], e[3]) == 5886) left = std::min(left, e[0]);
    ASSERT_LT(left, 30000) << "no wall end on the front";
    const int shift = left - 1000;
    EXPECT_TRUE(has(2920 + shift, 4304, 2920 + shift, 5886, 1)) << "right wall end";
    EXPECT_TRUE(has(2220 + shift, 4768, 2900 + shift, 4768, 10)) << "window head";
    EXPECT_TRUE(has(2900 + shift, 4768, 2900 + shift, 5348, 10)) << "window right side";
    EXPECT_TRUE(has(2220 + shift, 5348, 2900 + shift, 5348, 10)) << "window sill";
    EXPECT_TRUE(has(2220 + shift, 4768, 2220 + shift, 5348, 10)) << "window left side";
    CloseConfirmed = 1;
}

// The faces' hidden-line pass on generated houses whose roofs reach the
// elevations: the full and the dense house tiled 2 x 2 and the hip-roofed
// house in a row of four along x and along y, whose faces that look along
// the row see every copy's roof behind the one in front. The pass (its
// polygons filed by extent and depth, the clips that leave a line as it was
// passed over for the same line and outline) must keep, append, mark and
// hand over the lines that trying every line on every polygon does, to the
// slot.
TEST(ElevationFacePass, SameAsEveryPairOnRoofedHouses) {
    struct Row {
        const char* file;
        int across, down;
    };
    const Row rows[] = {{"full_house.txt", 2, 2}, {"dense_house.txt", 2, 2}, {"hip_faces.txt", 4, 1}, {"hip_faces.txt", 1, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.file << " " << row.across << " x " << row.down);
        QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(row.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const projgen::House house =
            projgen::TileHouse(projgen::NumberRoofRings(projgen::ParseHouse(QString::fromUtf8(f.readAll()))), row.across,
                               row.down);
        testing_support::TempProgramFolder pf;
        projgen::WriteHouse(house, pf.dataPath());
        design::testing::OpenProject(pf.dataPath(), house.code);
        // The first stage as the generator runs it (ridge tiles drawn).
        const int floors = ProjectSettings(9) == 0 ? 3 : ProjectSettings(9);
        int failed = 0;
        base::Trap trap([&failed](int) {
            ++failed;
            return base::TrapAnswer::Ignore;
        });
        el::StageData data;
        el::StageFromDesign(data, floors, trap);
        ASSERT_EQ(failed, 0);
        ASSERT_GT(data.roof.lineNext - 1, 100) << "the roof reaches the faces";
        int kept = 0;
        for (int face = 1; face <= 4; ++face) {
            SCOPED_TRACE(::testing::Message() << "face " << face);
            std::string text[2], shown[2];
            int lineNext[2] = {};
            for (const bool everyPair : {false, true}) {
                std::string& seen = shown[everyPair];
                const hl::Policy pol = el::FacePassPolicy([&seen](const hl::Line& l) {
                    seen += std::to_string(l.h1) + ' ' + std::to_string(l.d1) + ' ' + std::to_string(l.z1) + ' ' +
                            std::to_string(l.h2) + ' ' + std::to_string(l.d2) + ' ' + std::to_string(l.z2) + ' ' +
                            std::to_string(l.kind) + '\n';
                });
                hl::Scene scene(pol);
                ASSERT_TRUE(el::FaceSceneBeforePass(data, face, scene, &trap));
                ASSERT_LT(scene.lineNext, pol.lastAppendLine) << "under the table's end";
                ASSERT_TRUE(hl::HiddenLinePass(scene, &trap, everyPair));
                text[everyPair] = hl::SceneText(scene, true, 'K');
                lineNext[everyPair] = scene.lineNext;
            }
            EXPECT_EQ(failed, 0);
            EXPECT_EQ(lineNext[0], lineNext[1]);
            EXPECT_TRUE(shown[0] == shown[1]);
            EXPECT_TRUE(text[0] == text[1]);
            kept += int(std::count(shown[0].begin(), shown[0].end(), '\n'));
        }
        EXPECT_GT(kept, 400);
    }
}

// Random house 85 tiled 4 x 4 reaches x 30 800, y 22 500, inside the plan's
// range: face 2's depth (x + 4500) of the elements at its east end no longer
// fits 16 bits. They are left out and counted for one message, not reported
// element by element.
TEST(ElevationFacePass, ElementsPastTheFaceRangeAreCountedNotReported) {
    testing_support::TempProgramFolder pf;
    design::testing::OpenTiledRandomHouse(pf.dataPath(), 85, 4);
    int maxX = 0;
    for (int e = 1; e < PlanElementNext(1, 1); ++e)
        maxX = std::max({maxX, int(PlanElementTable(1, 1, e)), int(PlanElementTable(3, 1, e))});
    ASSERT_GT(maxX, 32767 - 4500);
    std::vector<int> errors;
    base::Trap trap([&errors](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Ignore;
    });
    el::StageData data;
    ASSERT_TRUE(el::StageFromDesign(data, ProjectSettings(9) == 0 ? 3 : ProjectSettings(9), trap));
    const el::BuiltFaces built = el::BuildFaces(data, &trap);
    EXPECT_EQ(errors, std::vector<int>{});
    EXPECT_GT(built.outOfRange, 0);
    EXPECT_GT(built.faces[2].next, 100) << "the rest of face 2 drawn";
}

}  // namespace
}  // namespace design::testing
