// The elevation as a user makes it: a one-floor box of 2 x 3 modules with two
// rooms, a partition and a hip roof made by the roof input, saved; then
// "立面図作成" builds the four faces, the editor opens and the drawing is
// saved and decoded by an independent reader. An oracle from geometry alone
// checks the hidden lines of every face.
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

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cmath>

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
    CloseConfirmed = 1;
}

}  // namespace
}  // namespace design::testing
