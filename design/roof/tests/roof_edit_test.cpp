// Roof plan editing: one-step roofs, the line pick, face deletion and its
// clean-up, the tidy-up after additions, the line settings and the kind change.
#include "design/roof/form_yane.h"
#include "design/roof/form_ych.h"
#include "design/roof/install.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/roof/roof_tools.h"
#include "design/roof/yane_input.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/project/plan_file.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/hex_fixture.h"
#include "design/testing/picks.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"
#include "tools/projgen/house_gen.h"
#include "design/testing/open_project.h"
#include "shared/roof_kinds/roof_kinds.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

namespace design {
namespace {

class RoofEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        EmptyPlanTables();
        ShapePlanTables();
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        YaneWkInit();
        RoofHooks() = RoofToolHooks{};
        RegisterRoofTools();
        ShownRoofLine = ShownRoofLineKind = 0;
        errors.clear();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        EditMode = 4;
        CurrentFloor = 1;
    }
    void TearDown() override {
        base::SetReporter({});
        RoofHooks() = RoofToolHooks{};
    }
    static int16_t Code(int mm) { return RoofHeightCode(mm, ModuleSize); }
    // Appends a roof line; returns its record.
    static int Line(int x1, int y1, int z1, int x2, int y2, int z2, int kind, int face, int floor = 1) {
        const int r = RoofPlanNext(1, 1, 1);
        const int v[9] = {x1, y1, z1, x2, y2, z2, kind + 100 * face, floor + 10 * 455, 3300};
        for (int k = 0; k < 9; ++k) RoofPlanData.lines(1, k + 1, r) = static_cast<int16_t>(v[k]);
        RoofPlanNext(1, 1, 1) = static_cast<int16_t>(r + 1);
        RoofPlanNext(1, 1, 3) = std::max<int16_t>(RoofPlanNext(1, 1, 3), static_cast<int16_t>(face + 1));
        return r;
    }
    static int Tile(int x1, int y1, int x2, int y2, int face, int floor = 1) {
        const int r = RoofPlanNext(1, 1, 2);
        const int v[9] = {x1, y1, 4000, x2, y2, 4000, face, floor, 3300};
        for (int k = 0; k < 9; ++k) RoofPlanData.faces(1, k + 1, r) = static_cast<int16_t>(v[k]);
        RoofPlanNext(1, 1, 2) = static_cast<int16_t>(r + 1);
        return r;
    }
    static int Kind(int r) { return RoofPlanData.lines(1, 7, r) % 100; }
    static int Face(int r) { return RoofPlanData.lines(1, 7, r) / 100; }
    // One completed pick through the input procedure; the last point is the cursor.
    static void Pick(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
        PickState.pickStep = static_cast<int16_t>(testing::SetPicks(tool, style, points));
        YaneInput();
    }

    QList<int> errors;
};

// ---- one-step roofs ------------------------------------------------------------------------------

TEST_F(RoofEditTest, OneStepFaceOutlines) {
    using Pts = std::vector<std::pair<float, float>>;
    auto outline = [](const OneStepFace& f) {
        Pts p;
        for (size_t i = 0; i < f.xs.size(); ++i) p.emplace_back(f.xs[i], f.ys[i]);
        return p;
    };
    // 40 x 20 hip: trapezoids first, then triangles; ridge (X1+10, Y1+10)-(X2-10, Y1+10).
    auto f = OneStepFaces({1000, 2000}, {1400, 2200}, 0);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(outline(f[0]), (Pts{{100, 200}, {140, 200}, {130, 210}, {110, 210}, {100, 200}}));
    EXPECT_EQ(outline(f[1]), (Pts{{110, 210}, {130, 210}, {140, 220}, {100, 220}, {110, 210}}));
    EXPECT_EQ(outline(f[2]), (Pts{{100, 200}, {110, 210}, {100, 220}, {100, 200}}));
    EXPECT_EQ(outline(f[3]), (Pts{{130, 210}, {140, 200}, {140, 220}, {130, 210}}));
    EXPECT_EQ(std::make_pair(f[0].eavesX, f[0].eavesY), std::make_pair(120.0f, 200.0f));
    EXPECT_EQ(std::make_pair(f[3].eavesX, f[3].eavesY), std::make_pair(140.0f, 210.0f));
    // 20 x 40: the ridge along y, triangles first.
    f = OneStepFaces({0, 0}, {200, 400}, 0);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(outline(f[0]), (Pts{{0, 0}, {20, 0}, {10, 10}, {0, 0}}));
    EXPECT_EQ(outline(f[2]), (Pts{{0, 0}, {10, 10}, {10, 30}, {0, 40}, {0, 0}}));
    // 30 x 30: a pyramid at the centre.
    f = OneStepFaces({0, 0}, {300, 300}, 0);
    ASSERT_EQ(f.size(), 4u);
    for (const auto& face : f) EXPECT_EQ(face.xs.size(), 4u);
    EXPECT_EQ(outline(f[0])[2], (std::pair<float, float>{15, 15}));
    EXPECT_EQ(outline(f[2])[1], (std::pair<float, float>{15, 15}));
    // 25 x 15: the halves stay exact.
    f = OneStepFaces({0, 0}, {250, 150}, 0);
    EXPECT_EQ(outline(f[0])[2], (std::pair<float, float>{17.5f, 7.5f}));
    EXPECT_EQ(outline(f[0])[3], (std::pair<float, float>{7.5f, 7.5f}));
    // Corners rounded half to even: 30.5 -> 30 (a pyramid), 31.5 -> 32 (a ridge along x).
    EXPECT_EQ(OneStepFaces({0, 0}, {305, 300}, 0)[0].xs.size(), 4u);
    f = OneStepFaces({0, 0}, {315, 300}, 0);
    EXPECT_EQ(outline(f[0]), (Pts{{0, 0}, {32, 0}, {17, 15}, {15, 15}, {0, 0}}));
    // 10 x 40 切妻横分割: the ridge along x at Ym; 切妻縦分割 along y at Xm.
    f = OneStepFaces({0, 0}, {100, 400}, 1);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(outline(f[0]), (Pts{{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}}));
    EXPECT_EQ(std::make_pair(f[1].eavesX, f[1].eavesY), std::make_pair(5.0f, 40.0f));
    f = OneStepFaces({0, 0}, {100, 400}, 2);
    EXPECT_EQ(outline(f[1]), (Pts{{5, 0}, {10, 0}, {10, 40}, {5, 40}, {5, 0}}));
    EXPECT_TRUE(OneStepFaces({0, 0}, {100, 400}, 3).empty());
}

int RedSegments(const platform::Canvas& cv) {
    int n = 0;
    for (const auto& c : cv.calls())
        if (c.op == "Line" && c.color == platform::QBColor(4)) ++n;
    return n;
}

TEST_F(RoofEditTest, OneStepHipRoofBuiltAndSettled) {
    platform::ScriptedMsgBoxes boxes;
    platform::Canvas cv(400, 400);
    cv.startRecording();
    RoofPickValues v = RoofValues(ReadRoofPalette(), 9);
    OneStepRoofInput({0, 0}, {4000, 2000}, v, &cv);
    EXPECT_EQ(RedSegments(cv), 14);
    ASSERT_EQ(RoofPlanNext(1, 1, 1), 15);
    EXPECT_GT(RoofPlanNext(1, 1, 2), 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 5);
    EXPECT_EQ(LinesAddedFlag, 1);
    YaneSeiri();
    EXPECT_EQ(LinesAddedFlag, 0);
    std::map<int, int> kinds;
    for (int r = 1; r <= 14; ++r) ++kinds[Kind(r)];
    EXPECT_EQ(kinds, (std::map<int, int>{{1, 4}, {3, 2}, {4, 8}}));
    // Each face's eaves lies on a side of the range; every face number 1..4 is used.
    for (int face = 1; face <= 4; ++face) {
        int eaves = 0;
        for (int r = 1; r <= 14; ++r)
            if (Face(r) == face && Kind(r) == 1) ++eaves;
        EXPECT_EQ(eaves, 1) << face;
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(RoofEditTest, OneStepRoofRefusedOrTooSmall) {
    platform::ScriptedMsgBoxes boxes;
    RoofPickValues v = RoofValues(ReadRoofPalette(), 9);
    platform::Canvas cv(400, 400);
    // Short side under 16 units: outlines only.
    cv.startRecording();
    OneStepRoofInput({0, 0}, {4000, 150}, v, &cv);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 1);
    EXPECT_EQ(LinesAddedFlag, 0);
    EXPECT_EQ(RedSegments(cv), 14);
    // Full at the third face (two trapezoids fit under the builder's limit,
    // the first triangle does not): nothing built, one message.
    RoofPlanNext(1, 1, 1) = 290;
    cv.clearCalls();
    OneStepRoofInput({0, 0}, {4000, 2000}, v, &cv);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 290);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 1);
    EXPECT_EQ(LinesAddedFlag, 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "データの最大容量に達しましたので、一度保存して終って下さい｡");
    EXPECT_EQ(RedSegments(cv), 11);  // the fourth face is neither drawn nor built
    // A corner snapped away from the eaves point of face 1: the face has no
    // reference edge, so the whole roof is refused with a beep and no message.
    RoofPlanNext(1, 1, 1) = 1;
    YaneTenAdd({-40, 45}, nullptr);
    const int beeps = boxes.beeps();
    OneStepRoofInput({0, 0}, {4000, 2000}, v, nullptr);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 1);
    EXPECT_GT(boxes.beeps(), beeps);
    EXPECT_EQ(boxes.shown().size(), 1);
    YaneWkInit();
    RoofPlanNext(1, 1, 1) = 290;
    // Through the input procedure: no tidy-up for a refused pick.
    int seiri = 0;
    RoofHooks().yaneSeiri = [&] { ++seiri; };
    PickState.subCommand = 9;
    Pick(9, 2, {{0, 0}, {40, 20}});
    EXPECT_EQ(seiri, 0);
    RoofPlanNext(1, 1, 1) = 1;
    Pick(9, 2, {{40, 20}, {0, 0}});
    EXPECT_EQ(seiri, 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 15);
    EXPECT_EQ(PickState.pickStep, 0);
}

// ---- the line pick ----------------------------------------------------------------------------------

TEST_F(RoofEditTest, LinePickTest) {
    struct Case {
        int x1, y1, x2, y2, x, y, t;
        bool hit;
    };
    const Case cases[] = {
        {100, 200, 300, 200, 310, 200, 10, true},  {100, 200, 300, 200, 200, 210, 10, true},
        {100, 200, 300, 200, 311, 200, 10, false}, {100, 200, 300, 200, 200, 211, 10, false},
        {100, 200, 300, 200, 200, 200, 0, true},   {100, 200, 300, 200, 100, 200, 0, true},
        {100, 200, 300, 200, 300, 200, 0, true},   {100, 200, 300, 200, 301, 200, 0, false},
        {100, 200, 300, 200, 200, 201, 0, false},  {100, 200, 300, 200, 99, 200, 0, false},
        {0, 0, 100, 50, 50, 44, 10, true},         {0, 0, 100, 50, 50, 45, 10, false},
        {0, 0, 100, 50, 50, 44, 0, true},          {0, 0, 50, 100, 44, 50, 10, true},
        {0, 0, 50, 100, 45, 50, 10, false},        {100, 200, 900, 200, 95, 205, 10, true},
        {100, 200, 900, 200, 95, 210, 10, true},   {100, 200, 900, 200, 95, 211, 10, false},
        {100, 200, 900, 200, 85, 205, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoofLinePicked(c.x1, c.y1, c.x2, c.y2, c.x, c.y, c.t), c.hit)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " at " << c.x << "," << c.y << " t " << c.t;
}

TEST_F(RoofEditTest, WhichLineIsPicked) {
    Line(100, 200, 4000, 300, 200, 4000, 1, 1, 2);  // another floor
    const int a = Line(100, 200, 4000, 300, 200, 4000, 1, 2);
    Line(100, 200, 4000, 300, 200, 4000, 3, 3);
    Tile(100, 200, 300, 200, 2);
    EXPECT_EQ(FindRoofLine({200, 200}, 1).record, a);
    EXPECT_EQ(FindRoofLine({200, 200}, 1).table, 1);
    RoofPlanData.lines(1, 7, a) = 0;
    EXPECT_EQ(FindRoofLine({200, 200}, 1).record, a + 1);
    RoofPlanData.lines(1, 7, a + 1) = 0;
    EXPECT_EQ(FindRoofLine({200, 200}, 1).table, 2);
    EXPECT_EQ(FindRoofLine({200, 200}, 2).table, 1);
    EXPECT_EQ(FindRoofLine({200, 205}, 1).table, 0);
}

// ---- face deletion and its clean-up --------------------------------------------------------------------

TEST_F(RoofEditTest, FaceDeletionAndCleanUp) {
    // Faces 1, 2 and 3, two roof lines and one tile line each, face counter 4.
    for (int face = 1; face <= 3; ++face) {
        const int y = 1000 * face;
        Line(0, y, 4000, 900, y, 4000, 1, face);
        Line(0, y + 500, 3000, 900, y + 500, 3000, 3, face);
        Tile(100, y + 100, 100, y + 400, face);
    }
    ASSERT_EQ(RoofPlanNext(1, 1, 3), 4);
    platform::Canvas cv(200, 500);
    cv.startRecording();
    FaceDeletedFlag = 0;
    const RoofLineHit hit = YaneDel({450, 2000}, 1, &cv);
    EXPECT_EQ(hit.record, 3);
    EXPECT_EQ(FaceDeletedFlag, 1);
    EXPECT_EQ(RoofPlanData.lines(1, 7, 3), 0);
    EXPECT_EQ(RoofPlanData.lines(1, 7, 4), 0);
    EXPECT_EQ(RoofPlanData.faces(1, 7, 2), 0);
    // Three lines erased in white, then the floor's remaining lines drawn again.
    std::vector<QString> ops;
    int white = 0, redrawnAfter = 0;
    for (const auto& c : cv.calls()) {
        if (c.op != "Line") continue;
        if (c.color == platform::QBColor(15)) ++white;
        else if (white == 3) ++redrawnAfter;
    }
    EXPECT_EQ(white, 3);
    EXPECT_GE(redrawnAfter, 6);
    YaneTsume();
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 5);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), 3);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 3);
    EXPECT_EQ(RoofPlanData.lines(1, 7, 3), 201);  // face 3 became 2, kinds kept
    EXPECT_EQ(RoofPlanData.lines(1, 7, 4), 203);
    EXPECT_EQ(RoofPlanData.lines(1, 2, 3), 3000);
    EXPECT_EQ(RoofPlanData.faces(1, 7, 2), 2);
    for (int f = 1; f <= 9; ++f) EXPECT_EQ(RoofPlanData.lines(1, f, 5), 0) << f;
    for (int f = 1; f <= 9; ++f) EXPECT_EQ(RoofPlanData.faces(1, f, 3), 0) << f;

    // A tile line removed alone stays marked until the next face removal.
    FaceDeletedFlag = 0;
    EXPECT_EQ(YaneDel({100, 1200}, 1, nullptr).table, 2);
    EXPECT_EQ(FaceDeletedFlag, 0);
    EXPECT_EQ(RoofPlanData.faces(1, 7, 1), 0);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), 3);
    // The highest face: the counter follows the new highest.
    YaneDel({450, 3000}, 1, nullptr);
    YaneTsume();
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 3);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), 1);  // the tile line deleted alone is gone too
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 2);
    // The only face: everything empty, all counters 1.
    YaneDel({450, 1000}, 1, nullptr);
    YaneTsume();
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 1);
    // A miss changes nothing.
    FaceDeletedFlag = 0;
    EXPECT_EQ(YaneDel({450, 1000}, 1, nullptr).table, 0);
    EXPECT_EQ(FaceDeletedFlag, 0);
}

// ---- tidy-up after additions --------------------------------------------------------------------------

// The plan under an erased face is drawn again where the white strokes
// went, not by a redraw of the whole canvas: the snap marks and the work
// list of the input so far stay.
TEST_F(RoofEditTest, FaceDeletionKeepsTheSnapMarks) {
    Line(0, 1000, 4000, 900, 1000, 4000, 1, 1);
    Tile(100, 1100, 100, 1400, 1);
    Line(0, 3000, 4000, 900, 3000, 4000, 1, 2);
    platform::Canvas cv(200, 500);
    PlanReDsp(cv);
    ASSERT_TRUE(YaneTenAdd({1500, 4500}, &cv, 10));
    const std::vector<RoofPoint> points = RoofSnapPoints();
    const QImage marked = cv.image().copy();
    ASSERT_EQ(YaneDel({450, 1000}, 1, &cv).table, 1);
    EXPECT_EQ(cv.image().copy(QRect(140, 440, 21, 21)), marked.copy(QRect(140, 440, 21, 21)));
    EXPECT_EQ(RoofSnapPoints().size(), points.size());
    EXPECT_EQ(RoofSnapPoints().front().x, 1500);
    // The face is gone from the canvas, the other one stays.
    EXPECT_EQ(cv.Point(45, 100), platform::QBColor(15));
    EXPECT_NE(cv.Point(45, 300), platform::QBColor(15));
}

TEST_F(RoofEditTest, StoreyBands) {
    ProjectSettings(1) = 500;
    ProjectSettings(2) = 3000;
    ProjectSettings(3) = 6000;
    ProjectSettings(9) = 2;
    const std::pair<int, int> cases[] = {{499, 0}, {500, 1}, {999, 1}, {3500, 1}, {3501, 2}, {6500, 2}, {6501, 0}};
    for (const auto& [h, n] : cases) EXPECT_EQ(RoofStoreyOf(h), n) << h;
}

TEST_F(RoofEditTest, PointInTriangle) {
    const RoofPoint a{0, 0}, b{100, 0}, c{50, 100};
    EXPECT_TRUE(NanameKabeChk(a, b, c, {50, 50}));
    EXPECT_TRUE(NanameKabeChk(a, b, c, {50, 0}));   // on the base
    EXPECT_TRUE(NanameKabeChk(a, b, c, {25, 50}));  // on a side
    EXPECT_FALSE(NanameKabeChk(a, b, c, {50, 100}));  // the apex itself
    EXPECT_FALSE(NanameKabeChk(a, b, c, {90, 90}));
    EXPECT_FALSE(NanameKabeChk(a, b, c, {50, -1}));
}

TEST_F(RoofEditTest, WallTestAndThePass) {
    ProjectSettings(1) = 500;
    ProjectSettings(2) = 3000;
    ProjectSettings(3) = 6000;
    ProjectSettings(9) = 2;
    // Empty plan: nothing to do, the flag cleared.
    LinesAddedFlag = 1;
    YaneSeiri();
    EXPECT_EQ(LinesAddedFlag, 0);
    // A wall of floor 2 running 78 left of the gable, beyond it from its face.
    const int16_t wall[9] = {-78, 0, -78, 1000, 1, 0, 0, 0, 0};
    for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 2, 1) = wall[k];
    PlanElementNext(1, 2) = 2;
    const int gable = Line(0, 0, Code(4000), 0, 1000, Code(5000), 2, 1);
    const int deleted = Line(0, 0, Code(4000), 0, 1000, Code(5000), 2, 1);
    RoofPlanData.lines(1, 7, deleted) = 0;
    const int away = Line(500, 0, Code(4000), 500, 1000, Code(5000), 7, 1);
    const int wallLine = Line(500, 0, Code(4000), 900, 0, Code(4000), 6, 1);
    const int low = Line(0, 2000, Code(900), 900, 2000, Code(900), 1, 2);  // floor 1's band, no wall there
    YaneSeiri();
    EXPECT_EQ(Kind(gable), 7);
    EXPECT_EQ(Face(gable), 1);
    EXPECT_EQ(RoofPlanData.lines(1, 7, deleted), 0);
    EXPECT_EQ(Kind(away), 2);
    // A level wall line with nothing beyond it is judged again: its ends
    // rise to the face, so it is an eave.
    EXPECT_EQ(Kind(wallLine), 1);
    EXPECT_EQ(Face(wallLine), 1);
    EXPECT_EQ(Kind(low), 1);
    // The wall gone: the 7 returns to 2.
    PlanElementTable(5, 2, 1) = 0;
    YaneSeiri();
    EXPECT_EQ(Kind(gable), 2);
    // A level line in floor 1's band low above the foundation finds its wall
    // (the band starts at the foundation top); a face of one line is looked
    // at on both sides.
    const int16_t wall1[9] = {0, 2078, 900, 2078, 1, 0, 0, 0, 0};
    for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 1, 1) = wall1[k];
    PlanElementNext(1, 1) = 2;
    YaneSeiri();
    EXPECT_EQ(Kind(low), 6);
    // A triangle element holding every point 78 beside a slanting gable.
    const int slant = Line(3000, 3000, Code(4000), 3400, 3300, Code(5000), 2, 3);
    const int16_t tri[9] = {2900, 3000, 2900, 3500, 1, 3600, 3500, 10000, 0};
    for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 2, 2) = tri[k];
    PlanElementNext(1, 2) = 3;
    YaneSeiri();
    EXPECT_EQ(Kind(slant), 7);
    // Holding only the points beside the line's middle is not enough.
    const int16_t small[9] = {3150, 3100, 3250, 3200, 1, 3150, 3250, 10000, 0};
    for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 2, 2) = small[k];
    YaneSeiri();
    EXPECT_EQ(Kind(slant), 2);
    EXPECT_TRUE(errors.isEmpty());
}

// A level line is a wall junction only where the storey at its height rises
// beyond it, away from the face it bounds, along the whole line.
TEST_F(RoofEditTest, WallJunctionOnlyWhereTheStoreyRisesBeyondTheLine) {
    ProjectSettings(1) = 500;
    ProjectSettings(2) = 3000;
    ProjectSettings(3) = 6000;
    ProjectSettings(9) = 2;
    struct Box {
        int floor, x1, y1, x2, y2;
    };
    struct Case {
        const char* what;
        std::vector<Box> walls, rooms;
        int start, expected;
        int roofBeyond = 0;  // the height (mm) of a face beyond the line rising from it, 0 none
    };
    // The line y 0, x 0 .. 1000 of a face lying on y 0 .. 1000; beyond is y < 0.
    const Case cases[] = {
        {"nothing", {}, {}, 1, 1},
        {"the wall under it", {{2, 0, 0, 1000, 0}}, {}, 1, 1},
        {"a wall drawn against it", {{2, 1000, 0, 0, 0}}, {}, 1, 1},
        {"a wall 40 beyond", {{2, 0, -40, 1000, -40}}, {}, 1, 6},
        {"a wall 78 beyond", {{2, -200, -78, 1200, -78}}, {}, 1, 6},
        {"a wall 90 beyond", {{2, 0, -90, 1000, -90}}, {}, 1, 1},
        {"a wall 40 inside", {{2, 0, 40, 1000, 40}}, {}, 1, 1},
        {"a room beyond", {}, {{2, 0, -1000, 1000, 0}}, 1, 6},
        {"a room beyond over a wall on the line", {{2, 0, 0, 1000, 0}}, {{2, -500, -900, 1500, 0}}, 1, 6},
        {"the room under the roof", {}, {{2, 0, 0, 1000, 1000}}, 1, 1},
        {"a room beyond half the line", {}, {{2, 0, -1000, 500, 0}}, 1, 1},
        {"a room of the storey below", {}, {{1, 0, -1000, 1000, 0}}, 1, 1},
        {"a partition meeting its middle", {{2, 500, 0, 500, 1000}}, {}, 1, 1},
        {"a wall leaving its middle", {{2, 500, 0, 500, -1000}}, {}, 1, 1},
        {"a stored 6 with nothing beyond", {{2, 500, 0, 500, 1000}}, {}, 6, 1},
        {"a stored 6 with a room beyond", {}, {{2, 0, -1000, 1000, 0}}, 6, 6},
        {"a ridge with a room beyond", {}, {{2, 0, -1000, 1000, 0}}, 3, 6},
        // Two roofs of the storey meeting along the line: roofed beyond at its level.
        {"another roof's eave beyond", {}, {{2, 0, -1000, 1000, 0}}, 1, 1, 4000},
        {"a higher roof over the room beyond", {}, {{2, 0, -1000, 1000, 0}}, 1, 6, 5500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyPlanTables();
        ShapePlanTables();
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        for (const Box& w : c.walls) {
            const int i = PlanElementNext(1, w.floor);
            const int16_t v[5] = {int16_t(w.x1), int16_t(w.y1), int16_t(w.x2), int16_t(w.y2), 1};
            for (int k = 0; k < 5; ++k) PlanElementTable(k + 1, w.floor, i) = v[k];
            PlanElementNext(1, w.floor) = int16_t(i + 1);
        }
        for (const Box& r : c.rooms) {
            const int i = RoomNext(r.floor);
            const int16_t v[8] = {int16_t(r.x1), int16_t(r.y1), int16_t(r.x2), int16_t(r.y2), 3, 0, 0, 11};
            for (int k = 0; k < 8; ++k) RoomTable(k + 1, r.floor, i) = v[k];
            RoomNext(r.floor) = int16_t(i + 1);
        }
        const int eave = Code(4000), top = Code(4500);
        const int line = Line(0, 0, eave, 1000, 0, eave, c.start, 1, 2);
        Line(1000, 0, eave, 1000, 1000, top, 2, 1, 2);
        Line(1000, 1000, top, 0, 1000, top, 3, 1, 2);
        Line(0, 1000, top, 0, 0, eave, 2, 1, 2);
        if (c.roofBeyond) {
            const int low = Code(c.roofBeyond), high = Code(c.roofBeyond + 500);
            Line(0, 0, low, 1000, 0, low, 1, 2, 2);
            Line(1000, 0, low, 1000, -1000, high, 2, 2, 2);
            Line(1000, -1000, high, 0, -1000, high, 3, 2, 2);
            Line(0, -1000, high, 0, 0, low, 2, 2, 2);
        }
        YaneSeiri();
        EXPECT_EQ(Kind(line), c.expected);
        EXPECT_EQ(Face(line), 1);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(RoofEditTest, RidgeRule) {
    const int top = Code(5000), low = Code(4000), higher = Code(6000);
    struct Case {
        int kind1, z1, kind2, z2;  // neighbours at end 1 and end 2 (kind 0: none)
        int expected;
    };
    const Case cases[] = {
        {4, low, 4, low, 3},        // both ends go down
        {4, higher, 4, higher, 1},  // both rise
        {2, low, 0, 0, 1},          // the only descending neighbour is a gable
        {2, low, 2, low, 3},        // descending gables at both ends
        {4, low, 2, higher, 3},     // end 1 goes down to a hip
        {0, 0, 4, low, 3},
        {0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        RoofPlanNext(1, 1, 1) = 1;
        const int ridge = Line(1000, 500, top, 2000, 500, top, 3, 1);
        if (c.kind1) Line(500, 0, c.z1, 1000, 500, top, c.kind1, 1);
        if (c.kind2) Line(2000, 500, top, 2500, 0, c.z2, c.kind2, 1);
        Line(1000, 500, low, 1000, 0, low, 1, 2);  // another face never counts
        YaneKindJudge(ridge, 3);
        EXPECT_EQ(Kind(ridge), c.expected) << c.kind1 << " " << c.kind2;
        EXPECT_EQ(Face(ridge), 1);
    }
}

TEST_F(RoofEditTest, EndsMeetWithinNine) {
    const int z = Code(4000);
    const int me = Line(0, 0, z, 1000, 0, z, 3, 1);
    const int n9 = Line(1009, 0, z, 1500, 500, z + 9, 4, 1);
    EndNeighbours nb = YaneEndFind({0, 0, z, 1000, 0, z}, 1, me);
    EXPECT_EQ(nb.kind2, 4);
    EXPECT_EQ(nb.far2, z + 9);
    RoofPlanData.lines(1, 1, n9) = 1010;
    nb = YaneEndFind({0, 0, z, 1000, 0, z}, 1, me);
    EXPECT_EQ(nb.kind2, 0);
    // The highest record meeting an end decides; its touching end is told.
    Line(-500, 5, z + 30, 9, -9, z - 9, 1, 1);
    const int last = Line(-500, -500, z + 40, 0, 0, z, 5, 1);
    nb = YaneEndFind({0, 0, z, 1000, 0, z}, 1, me);
    EXPECT_EQ(nb.record1, last);
    EXPECT_EQ(nb.touch1, 2);
    EXPECT_EQ(nb.far1, z + 40);
    EXPECT_EQ(nb.kind1, 5);
}

TEST_F(RoofEditTest, HipAndValleyRule) {
    const int eaves = Code(4000), top = Code(5000);
    struct Case {
        int lx1, ly1, lx2, ly2, lkind;  // the line at the lower end (0,0); none when lkind 0
        int kind, expected;
    };
    const Case cases[] = {
        {0, 0, 1000, 0, 1, 5, 4},    // 45 degrees at an eaves
        {-1000, 0, 0, 0, 1, 4, 5},   // 135 degrees at an eaves
        {-1000, 0, 0, 0, 4, 5, 4},   // 135 degrees at a hip
        {-1000, 0, 0, 0, 2, 5, 4},   // 135 degrees at a gable
        {0, 0, 0, 0, 0, 5, 5},       // nothing at the lower end
    };
    for (const Case& c : cases) {
        RoofPlanNext(1, 1, 1) = 1;
        // Stored with its upper end first, so the rule swaps its copy.
        const int hip = Line(400, 400, top, 0, 0, eaves, c.kind, 1);
        if (c.lkind) Line(c.lx1, c.ly1, eaves, c.lx2, c.ly2, eaves, c.lkind, 1);
        YaneKindJudge(hip, c.kind);
        EXPECT_EQ(Kind(hip), c.expected) << c.lx1 << " " << c.lkind;
    }
}

// ---- line settings and kind change ------------------------------------------------------------------------

TEST_F(RoofEditTest, LineSettingsOnThePalette) {
    platform::ScriptedMsgBoxes boxes;
    ProjectSettings(1) = 500;
    FormYane palette;
    const int fascia = Line(100, 200, Code(3300), 900, 200, Code(3300), 1, 1);
    const int hip = Line(1000, 1000, Code(3300), 1480, 1480, Code(3800), 4, 1);
    Tile(2000, 100, 2000, 900, 1);
    const int dot = Line(3000, 3000, Code(3300), 3000, 3000, Code(3800), 2, 1);
    // A click beside the fascia: its settings, 種類変更 enabled.
    YaneNaiyoDsp({95, 205});
    EXPECT_EQ(ShownRoofLine, fascia);
    EXPECT_EQ(ShownRoofLineKind, 1);
    EXPECT_TRUE(palette.Command1->isEnabled());
    EXPECT_EQ(palette.Label3[0]->text(), "鼻隠し");
    const int h = RoofHeightFromCode(Code(3300), ModuleSize) - 500;
    EXPECT_EQ(palette.Label3[1]->text(), QString::number(h));
    EXPECT_EQ(palette.Label3[2]->text(), QString::number(h));
    EXPECT_EQ(palette.Label3[3]->text(), "0.0");
    EXPECT_EQ(palette.Label3[4]->text(), "2800");
    EXPECT_EQ(palette.Label3[5]->text(), "455");
    // A miss changes nothing.
    YaneNaiyoDsp({85, 205});
    EXPECT_EQ(ShownRoofLine, fascia);
    // The hip's slope along its length.
    YaneNaiyoDsp({1240, 1240});
    EXPECT_EQ(ShownRoofLine, hip);
    const RoofLineSettings s = RoofLineSettingsOf({1, hip});
    const double run = std::sqrt(2.0) * 480 / 480 * 1000 * (1820 / 2000.0);
    EXPECT_NEAR(s.slope, std::abs(s.h1 - s.h2) / run, 1e-9);
    EXPECT_EQ(palette.Label3[0]->text(), "隅棟");
    // A tile line: "瓦線", an empty width, no kind change.
    YaneNaiyoDsp({2000, 500});
    EXPECT_EQ(palette.Label3[0]->text(), "瓦線");
    EXPECT_EQ(palette.Label3[5]->text(), "");
    EXPECT_EQ(palette.Label3[4]->text(), "3300");
    EXPECT_EQ(ShownRoofLine, 0);
    EXPECT_FALSE(palette.Command1->isEnabled());
    // A line of no length shows a slope of 0.0.
    YaneNaiyoDsp({3000, 3000});
    EXPECT_EQ(ShownRoofLine, dot);
    EXPECT_EQ(palette.Label3[3]->text(), "0.0");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(RoofEditTest, KindChoices) {
    const std::vector<int> expected[8] = {{}, {1, 2}, {4, 5, 6}, {0, 2}, {3, 5, 6}, {3, 4, 6}, {0, 1}, {3, 4, 5}};
    const int selected[8] = {0, 1, 4, 0, 3, 3, 0, 3};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(KindChoiceFor(k).options, expected[k]) << k;
        EXPECT_EQ(KindChoiceFor(k).selected, selected[k]) << k;
        for (int o : KindChoiceFor(k).options) EXPECT_NE(KindOfOption(o), k);
    }
}

TEST_F(RoofEditTest, KindChangeDialog) {
    platform::ScriptedMsgBoxes boxes;
    FormYane palette;
    const int wall = Line(100, 200, Code(3300), 900, 200, Code(3300), 6, 7);
    YaneNaiyoDsp({500, 200});
    ASSERT_EQ(ShownRoofLine, wall);
    platform::ScriptedDialogs dialogs;
    // 中  止 changes nothing.
    dialogs.onShow([](QDialog& d) {
        auto& f = static_cast<FormYch&>(d);
        EXPECT_EQ(f.windowTitle(), "屋根線変更");
        EXPECT_EQ(f.Label2->text(), "壁付");
        EXPECT_TRUE(f.Option1[0]->isEnabled());
        EXPECT_TRUE(f.Option1[1]->isEnabled());
        for (int o : {2, 3, 4, 5, 6}) EXPECT_FALSE(f.Option1[o]->isEnabled()) << o;
        EXPECT_TRUE(f.Option1[0]->isChecked());
        f.Option1[1]->setChecked(true);
        f.Command2->click();
    });
    palette.Command1->click();
    EXPECT_EQ(RoofPlanData.lines(1, 7, wall), 706);
    EXPECT_EQ(ShownRoofLineKind, 6);
    // 変  更 with 鼻隠し: the kind changes, the face number stays.
    dialogs.onShow([](QDialog& d) { static_cast<FormYch&>(d).Command1->click(); });
    palette.Command1->click();
    EXPECT_EQ(RoofPlanData.lines(1, 7, wall), 701);
    EXPECT_EQ(ShownRoofLineKind, 1);
    EXPECT_EQ(palette.Label3[0]->text(), "鼻隠し");
    EXPECT_EQ(dialogs.shownTitles().size(), 2);
    // The tidy-up pass changes the kind but not the line: still changeable.
    YaneSeiri();
    EXPECT_TRUE(ShownRoofLineValid());
}

TEST_F(RoofEditTest, KindChangeDisabledAfterRecordsMove) {
    platform::ScriptedMsgBoxes boxes;
    FormYane palette;
    Line(100, 1000, Code(3300), 900, 1000, Code(3300), 1, 1);
    const int second = Line(100, 200, Code(3300), 900, 200, Code(3300), 6, 2);
    // Through the input procedure: tool 7 on the second face, tool 8 on the first.
    Pick(7, 0, {{50, 20}});
    ASSERT_EQ(ShownRoofLine, second);
    ASSERT_TRUE(palette.Command1->isEnabled());
    Pick(8, 0, {{50, 100}});
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 2);
    EXPECT_EQ(ShownRoofLine, 0);
    EXPECT_FALSE(palette.Command1->isEnabled());
    platform::ScriptedDialogs dialogs;
    palette.Command1_Click();
    EXPECT_TRUE(dialogs.shownTitles().isEmpty());
    EXPECT_EQ(RoofPlanData.lines(1, 7, 1), 106);
    // Records that changed under a shown line (a reload) refuse the change too.
    Pick(7, 0, {{50, 20}});
    ASSERT_EQ(ShownRoofLine, 1);
    RoofPlanData.lines(1, 1, 1) = 150;
    palette.Command1_Click();
    EXPECT_TRUE(dialogs.shownTitles().isEmpty());
    EXPECT_FALSE(palette.Command1->isEnabled());
    // The reset after a reload or a redraw: a line still in its record stays
    // shown, one whose record changed is forgotten at once.
    RegisterRoofInput();
    Pick(7, 0, {{50, 20}});
    ASSERT_TRUE(palette.Command1->isEnabled());
    Hooks().YaneWkInit();
    EXPECT_EQ(ShownRoofLine, 1);
    EXPECT_TRUE(palette.Command1->isEnabled());
    RoofPlanData.lines(1, 2, 1) = 250;
    Hooks().YaneWkInit();
    EXPECT_EQ(ShownRoofLine, 0);
    EXPECT_FALSE(palette.Command1->isEnabled());
    ClearInputProcs();
    ClearSakuzHooks();
    ClearWindows();
    Hooks() = ShellHooks{};
    EXPECT_TRUE(errors.isEmpty());
}

// ---- a one-step hip roof over the small house, saved --------------------------------------------------

TEST_F(RoofEditTest, OneStepHipRoofOverTheSmallHouseSaved) {
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    testing::WriteSmallHouse(data);
    FolderList(1) = data;
    ProjectCode = QStringLiteral("PLN1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(PlanElementNext(1, 1), 10);
    EditMode = 4;
    YaneWkInit();
    platform::ScriptedMsgBoxes boxes;
    // 寄せ棟 over the eaves range of the house (half a module of overhang).
    Pick(9, 2, {{-48, -48}, {240, 192}});
    ASSERT_EQ(RoofPlanNext(1, 1, 1), 15);
    EXPECT_EQ(LinesAddedFlag, 0);  // the tidy-up ran
    DrawingKind = 100;
    ZumenSave();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start("/usr/bin/python3",
               {testing_support::SourceFile("design/roof/tests/decode_roof_plan.py"), data + "PLN1.M2"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    const QByteArray got = proc.readAllStandardOutput();
    QFile golden(testing_support::SourceFile("design/roof/tests/fixtures/one_step_hip.M2.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected;
    for (const QByteArray& line : golden.readAll().split('\n'))
        if (!line.startsWith('#') && !line.startsWith('T') && !line.isEmpty()) expected += line + '\n';
    QByteArray gotLines;
    for (const QByteArray& line : got.split('\n'))
        if (!line.startsWith('T') && !line.isEmpty()) gotLines += line.trimmed() + '\n';
    EXPECT_EQ(gotLines.toStdString(), expected.toStdString());
    // Faces 1-4: eaves 1 on each, the ridge 3 on the two long faces, hips 4.
    std::map<int, std::map<int, int>> kinds;  // face -> kind -> count
    for (const QByteArray& line : got.split('\n')) {
        if (!line.startsWith("L ")) continue;
        const int f7 = line.split(' ')[7].toInt();
        ++kinds[f7 / 100][f7 % 100];
    }
    EXPECT_EQ(kinds[1], (std::map<int, int>{{1, 1}, {3, 1}, {4, 2}}));
    EXPECT_EQ(kinds[2], (std::map<int, int>{{1, 1}, {3, 1}, {4, 2}}));
    EXPECT_EQ(kinds[3], (std::map<int, int>{{1, 1}, {4, 2}}));
    EXPECT_EQ(kinds[4], (std::map<int, int>{{1, 1}, {4, 2}}));
}


// ---- one-step hip roofs over the hand-entered house, against its own roofs ---------------------------

QStringList RoofLinesOf(const QString& file) {
    QProcess proc;
    proc.start("/usr/bin/python3", {testing_support::SourceFile("design/roof/tests/decode_roof_plan.py"), file});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0) return {QStringLiteral("decode failed")};
    QStringList lines;
    for (const QByteArray& l : proc.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty()) lines << QString::fromUtf8(l.trimmed());
    return lines;
}

// The house's two hip roofs were entered by hand, the one-floor wing on floor
// 1, then the two-floor block on floor 2; the same ranges through the
// one-step tool write the same roof lines (face numbers, kinds, heights, the
// palette's eaves width of 910 mm though the ranges lie 455 mm outside the
// walls) and the same tile lines.
TEST_F(RoofEditTest, OneStepHipRoofsOverTheNewUserHouse) {
    if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    ASSERT_TRUE(testing_support::CopyNewUserHouse(data));
    const QStringList handEntered = RoofLinesOf(data + "HOUSE1.M2");
    ASSERT_GT(handEntered.size(), 20);
    FolderList(1) = data;
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(ModuleSize, 1820);
    EditMode = 4;
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    RoofPlanNext(1, 1, 3) = 1;
    YaneWkInit();
    platform::ScriptedMsgBoxes boxes;
    CurrentFloor = 1;
    Pick(9, 2, {{80, 135}, {272, 423}});
    CurrentFloor = 2;
    Pick(9, 2, {{-136, 111}, {104, 447}});
    DrawingKind = 100;
    ZumenSave();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(RoofLinesOf(data + "HOUSE1.M2").join('\n').toStdString(), handEntered.join('\n').toStdString());
}


// tools/projgen/houses/box_porch.txt (plan corner at 0, 0; walls x 0 .. 4800,
// y 0 .. 3840): a gable split along x over floor 2 with half a module of
// overhang, then a hip over the porch in front of the entrance (x 2880 ..
// 4800, y 3840 .. 4800), its north eave on the south wall. Worked by hand:
// module 1820, eaves width 910 mm, pitch 4 sun; the eaves at the height code
// of the storey's eaves height plus the foundation, lowered by 910 x 0.4 mm
// (192 codes); the rise 0.4 of the run in plan. Records as unordered segments.
// The porch's north face rises from the house's south wall: floor 1's room
// beyond that line rises over it, so the tidy-up makes it a wall junction
// (壁付) along its whole length.
TEST_F(RoofEditTest, OneStepGableAndPorchHipOverTheBoxHouse) {
    if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    projgen::GenerateProject(testing_support::SourceFile("tools/projgen/houses/box_porch.txt"), data);
    FolderList(1) = data;
    ProjectCode = QStringLiteral("BOXPO1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(ModuleSize, 1820);
    EditMode = 4;
    YaneWkInit();
    platform::ScriptedMsgBoxes boxes;
    CurrentFloor = 2;
    RoofPaletteValues p = ReadRoofPalette();
    p.oneStepKind = 1;
    OneStepRoofInput({-480, -480}, {5280, 4320}, RoofValues(p, 9), nullptr);
    YaneSeiri();
    CurrentFloor = 1;
    Pick(9, 2, {{288, 384}, {480, 480}});
    DrawingKind = 100;
    ZumenSave();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    const int e2 = RoofHeightCode(5900 + 500, 1820) + 192, r2 = e2 - 960;  // gable: run 2400
    const int e1 = RoofHeightCode(3000 + 500, 1820) + 192, r1 = e1 - 192;  // porch: run 480
    ASSERT_EQ(e1, 4496);
    struct Rec {
        int x1, y1, z1, x2, y2, z2, face, kind;
    };
    const Rec want[] = {
        {-480, -480, e2, 5280, -480, e2, 1, 1}, {5280, -480, e2, 5280, 1920, r2, 1, 2},
        {-480, 1920, r2, 5280, 1920, r2, 1, 3}, {-480, -480, e2, -480, 1920, r2, 1, 2},
        {-480, 1920, r2, 5280, 1920, r2, 2, 3}, {5280, 1920, r2, 5280, 4320, e2, 2, 2},
        {-480, 4320, e2, 5280, 4320, e2, 2, 1}, {-480, 1920, r2, -480, 4320, e2, 2, 2},
        {2880, 3840, e1, 4800, 3840, e1, 3, 6}, {4320, 4320, r1, 4800, 3840, e1, 3, 4},
        {3360, 4320, r1, 4320, 4320, r1, 3, 3}, {2880, 3840, e1, 3360, 4320, r1, 3, 4},
        {3360, 4320, r1, 4320, 4320, r1, 4, 3}, {4320, 4320, r1, 4800, 4800, e1, 4, 4},
        {2880, 4800, e1, 4800, 4800, e1, 4, 1}, {2880, 4800, e1, 3360, 4320, r1, 4, 4},
        {2880, 3840, e1, 3360, 4320, r1, 5, 4}, {2880, 4800, e1, 3360, 4320, r1, 5, 4},
        {2880, 3840, e1, 2880, 4800, e1, 5, 1}, {4320, 4320, r1, 4800, 3840, e1, 6, 4},
        {4800, 3840, e1, 4800, 4800, e1, 6, 1}, {4320, 4320, r1, 4800, 4800, e1, 6, 4},
    };
    auto key = [](int x1, int y1, int z1, int x2, int y2, int z2, int floor, int mm, int face, int kind) {
        if (std::make_pair(x1, y1) > std::make_pair(x2, y2)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(z1, z2);
        }
        return QStringLiteral("%1 %2 %3 %4 %5 %6 floor %7 eaves %8 face %9 kind %10")
            .arg(x1).arg(y1).arg(z1).arg(x2).arg(y2).arg(z2).arg(floor).arg(mm).arg(face).arg(kind);
    };
    QStringList expected;
    for (const Rec& r : want) {
        const bool porch = r.face >= 3;
        expected << key(r.x1, r.y1, r.z1, r.x2, r.y2, r.z2, porch ? 1 : 2, porch ? 3500 : 6400, r.face, r.kind);
    }
    QStringList got;
    int next = 0;
    for (const QString& l : RoofLinesOf(data + "BOXPO1.M2")) {
        const QStringList w = l.split(' ');
        if (w[0] == "next") next = w[1].toInt();
        if (w[0] != "L") continue;
        auto v = [&](int k) { return w[k].toInt(); };
        EXPECT_EQ(v(8) / 10, 910) << l.toStdString();
        got << key(v(1), v(2), v(3), v(4), v(5), v(6), v(8) % 10, v(9), v(7) / 100, v(7) % 100);
    }
    EXPECT_EQ(next, 7);
    expected.sort();
    got.sort();
    EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString());
}

}  // namespace
}  // namespace design

// ---- eaves against the walls of the plan ---------------------------------------------------------------

namespace design {
namespace {

// A project of the test folder loaded for roof input.
void LoadForRoofs(const QString& data, const QString& code) {
    FolderList(1) = data;
    ProjectCode = code;
    DrawingKind = 0;
    ZumenLoad();
    EditMode = 4;
    YaneWkInit();
}

// A roof line as "x1 y1 x2 y2" with its ends in ascending order.
QString LineKey(int x1, int y1, int x2, int y2) {
    if (std::make_pair(x1, y1) > std::make_pair(x2, y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return QStringLiteral("%1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
}

// The kinds of the live roof lines of a face at that place ("x1 y1 x2 y2" -> kinds).
std::map<QString, std::vector<int>> KindsByPlace() {
    std::map<QString, std::vector<int>> out;
    const auto& l = RoofPlanData.lines;
    for (int r = 1; r < RoofPlanNext(1, 1, 1); ++r) {
        if (l(1, 7, r) == 0) continue;
        out[LineKey(l(1, 1, r), l(1, 2, r), l(1, 4, r), l(1, 5, r))].push_back(l(1, 7, r) % 100);
    }
    return out;
}

struct OneStep {
    int floor, form, x1, y1, x2, y2;
};

// One-step roofs entered as the palette enters them, the tidy-up after each.
void EnterOneStepRoofs(std::initializer_list<OneStep> roofs) {
    platform::ScriptedMsgBoxes boxes;
    for (const OneStep& r : roofs) {
        CurrentFloor = r.floor;
        LinesAddedFlag = 0;
        RoofPaletteValues p = ReadRoofPalette();
        p.oneStepKind = r.form;
        OneStepRoofInput({r.x1, r.y1}, {r.x2, r.y2}, RoofValues(p, 9), nullptr);
        ASSERT_EQ(LinesAddedFlag, 1);
        YaneSeiri();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

using Places = std::map<QString, std::vector<int>>;

std::string Show(const Places& places) {
    std::string out;
    for (const auto& [place, kinds] : places) {
        out += place.toStdString() + ":";
        for (int k : kinds) out += " " + std::to_string(k);
        out += "\n";
    }
    return out;
}

// An eave over the outer walls of a storey stays an eave though a wall of the
// storey meets it in its middle: the wall under it stands on the line, the
// rooms and the partition lie on the roof's side, and beyond it is open air.
// A roof line with the storey rising beyond it is a wall junction.
TEST_F(RoofEditTest, EavesOverTheWallsAreEavesWherePartitionsMeetThem) {
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    projgen::GenerateProject(testing_support::SourceFile("tools/projgen/houses/split_box.txt"), data);
    projgen::GenerateProject(testing_support::SourceFile("tools/projgen/houses/box_porch.txt"), data);
    struct Case {
        const char* house;
        std::vector<OneStep> roofs;
        Places want;  // the kinds of the lines at these places
    };
    const Case cases[] = {
        // 切妻横分割 over the outer walls: the partition x 960 meets both eaves
        // at their middle.
        {"SPLIT1", {{1, 1, 0, 0, 1920, 1920}}, {{"0 0 1920 0", {1}}, {"0 1920 1920 1920", {1}}}},
        // The same gable over the eaves range, half a module out.
        {"SPLIT1", {{1, 1, -480, -480, 2400, 2400}}, {{"-480 -480 2400 -480", {1}}, {"-480 2400 2400 2400", {1}}}},
        // The box house's gable over floor 2's walls (floor 2's wall x 2400
        // meets both eaves) and the hip over the porch, whose north eave
        // lies on the south wall with floor 1's rooms rising beyond it.
        {"BOXPO1",
         {{2, 1, 0, 0, 4800, 3840}, {1, 0, 2880, 3840, 4800, 4800}},
         {{"0 0 4800 0", {1}},
          {"0 3840 4800 3840", {1}},
          {"2880 3840 4800 3840", {6}},
          {"2880 4800 4800 4800", {1}},
          {"2880 3840 2880 4800", {1}},
          {"4800 3840 4800 4800", {1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.house);
        LoadForRoofs(data, QString::fromLatin1(c.house));
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        RoofPlanNext(1, 1, 3) = 1;
        ASSERT_GT(PlanElementNext(1, 1), 5);
        for (const OneStep& r : c.roofs) EnterOneStepRoofs({r});
        const Places got = KindsByPlace();
        for (const auto& [place, kinds] : c.want) {
            ASSERT_TRUE(got.count(place)) << place.toStdString();
            EXPECT_EQ(got.at(place), kinds) << place.toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// The L-shaped house as stored by the tidy-up of its time: the west eave of
// the floor-1 hip and both side eaves of the floor-2 hip were made wall
// junctions by partitions meeting them at their middle. Opened, its kinds
// are judged as a pick judges them: the floor-2 hip's side eaves come out
// eaves; the floor-1 hip's west eave, under floor 2's west wall along its
// whole length, stays a wall line (the roof meets the wall that carries
// floor 2); the gable's north verge under floor 2's south wall (floor 2's
// room beyond it along its whole length) becomes a rising wall line, and the
// other half of that verge, past floor 2's corner for most of its length,
// stays a verge. The next pick changes nothing.
TEST_F(RoofEditTest, StoredWallLinesOfTheLShapedHouseJudgedAgain) {
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    ASSERT_TRUE(testing_support::CopyLShapedHouse(data));
    LoadForRoofs(data, QStringLiteral("HOUSE2"));
    ASSERT_EQ(RoofPlanNext(1, 1, 1), 37);
    const auto judged = KindsByPlace();
    // The kinds as the file holds them.
    YaneRead(data + "HOUSE2.M2");
    const auto stored = KindsByPlace();
    const Places old = {{"-1840 870 -1840 3750", {6, 6}},  // floor-2 hip west, floor-1 hip west
                        {"80 870 80 3750", {6}},
                        {"-1840 3750 -400 3750", {2}},
                        {"-400 3750 1040 3750", {2}}};
    for (const auto& [place, kinds] : old) EXPECT_EQ(stored.at(place), kinds) << place.toStdString();
    Places want = stored;
    want["-1840 870 -1840 3750"] = {1, 6};
    want["80 870 80 3750"] = {1};
    want["-1840 3750 -400 3750"] = {7};
    EXPECT_EQ(Show(judged), Show(want));
    // A pick judges the same.
    LoadForRoofs(data, QStringLiteral("HOUSE2"));
    YaneSeiri();
    EXPECT_EQ(Show(KindsByPlace()), Show(want));
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// A lean-to made with 軒基準 against a higher wall: the four corners of the
// annex's eaves outline, then its eave. Its high edge runs along floor 2's
// east wall, floor 2's room beyond it, and on past the wall by the overhang
// (910 mm, 480 units) at both ends: a wall line, not a ridge, so no ridge cap
// is drawn on it and the take-off counts flashing there, not ridge tiles. Its
// eave stays an eave, its ends verges.
TEST_F(RoofEditTest, LeanToByItsEaveAgainstAHigherWallMeetsTheWall) {
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    projgen::GenerateProject(testing_support::SourceFile("design/roof/tests/fixtures/lean_to_house.txt"), data);
    LoadForRoofs(data, QStringLiteral("LEANT1"));
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    RoofPlanNext(1, 1, 3) = 1;
    CurrentFloor = 1;
    platform::ScriptedMsgBoxes boxes;
    Pick(3, 6, {{480, -48}, {624, -48}, {624, 432}, {480, 432}, {480, -48}});
    ASSERT_EQ(PickState.pickStyle, 7);
    CursorPos.x = 624;
    CursorPos.y = 192;
    YaneInput();
    EXPECT_TRUE(boxes.shown().isEmpty());
    const Places got = KindsByPlace();
    const Places want = {{"4800 -480 4800 4320", {6}},
                         {"6240 -480 6240 4320", {1}},
                         {"4800 -480 6240 -480", {2}},
                         {"4800 4320 6240 4320", {2}}};
    EXPECT_EQ(Show(got), Show(want));
    EXPECT_TRUE(errors.isEmpty());
}

// The tidy-up's pass, its faces, rooms and elements filed once, judges the
// roof lines of tiled houses as trying every record, room and element in
// every test does: as stored, and with every level line made an eave and
// every sloped one a verge, so that each is judged against the walls.
TEST(RoofKindLookups, SameAsTryingEveryRecordOnTiledHouses) {
    struct Row {
        const char* file;
        int side;
    };
    int walls = 0;
    for (const Row& row : {Row{"full_house.txt", 4}, Row{"dense_house.txt", 4}, Row{"two_floor_roofs.txt", 3}}) {
        SCOPED_TRACE(row.file);
        QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(row.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const projgen::House house = projgen::TileHouse(
            projgen::NumberRoofRings(projgen::ParseHouse(QString::fromUtf8(f.readAll()))), row.side, row.side);
        testing_support::TempProgramFolder pf;
        projgen::WriteHouse(house, pf.dataPath());
        design::testing::OpenProject(pf.dataPath(), house.code);
        const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
            ModuleSize, [](int k) { return ProjectSettings.InBounds(k) ? int(ProjectSettings(k)) : 0; },
            PlanElementTable, [](int fl) { return int(PlanElementNext(1, fl)); }, RoomTable,
            [](int fl) { return int(RoomNext(fl)); });
        const std::vector<shared::RoofLineFields> stored = shared::RoofLinesOf(
            RoofPlanNext(1, 1, 1) - 1, [](int fld, int r) { return RoofPlanData.lines(1, fld, r); });
        ASSERT_GT(stored.size(), 40u);
        std::vector<shared::RoofLineFields> plain(stored);
        for (auto& v : plain)
            if (v[6] > 0) v[6] = int16_t(100 * (v[6] / 100) + (v[2] == v[5] ? 1 : 2));
        for (const std::vector<shared::RoofLineFields>* start : {&stored, static_cast<const std::vector<shared::RoofLineFields>*>(&plain)}) {
            std::vector<shared::RoofLineFields> filed = *start, all = *start;
            shared::JudgeRoofLineKinds(filed, plan);
            shared::JudgeRoofLineKindsOverAll(all, plan);
            ASSERT_EQ(filed.size(), all.size());
            for (size_t i = 0; i < all.size(); ++i) {
                EXPECT_EQ(filed[i][6], all[i][6]) << "record " << i + 1;
                walls += all[i][6] > 0 && (all[i][6] % 100 == 6 || all[i][6] % 100 == 7);
            }
        }
    }
    EXPECT_GT(walls, 0) << "some line runs along a wall";
}

// 屋根削除 on the new-user house's floor-1 roof: what the canvas shows right
// after the pick (and the clean-up after it) is what a 再表示 would draw.
TEST_F(RoofEditTest, AFaceDeletedShowsAsARedrawWouldAtOnce) {
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    ASSERT_TRUE(testing_support::CopyNewUserHouse(data));
    FolderList(1) = data;
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 0;
    ZumenLoad();
    EditMode = 4;
    CurrentFloor = 1;
    platform::Canvas cv(900, 700);
    cv.SetScaleLeft(-200);
    cv.SetScaleTop(50);
    cv.SetScaleWidth(600);
    cv.SetScaleHeight(500);
    PlanReDsp(cv);
    int hitLine = 0;
    for (int i = 1; i < RoofPlanNext(1, 1, 1); ++i)
        if (RoofPlanData.lines(1, 7, i) != 0 && RoofPlanData.lines(1, 8, i) % 10 == 1) { hitLine = i; break; }
    ASSERT_GT(hitLine, 0);
    const auto& l = RoofPlanData.lines;
    const float x = (l(1, 1, hitLine) + l(1, 4, hitLine)) / 20.0f, y = (l(1, 2, hitLine) + l(1, 5, hitLine)) / 20.0f;
    platform::ScriptedMsgBoxes boxes;
    YaneDel({int16_t(x * 10), int16_t(y * 10)}, 1, &cv);
    YaneTsume();
    const QImage shown = cv.image().copy();
    const QImage fresh = PlanDrawnAfresh(cv);
    int diff = 0;
    for (int yy = 0; yy < shown.height(); ++yy)
        for (int xx = 0; xx < shown.width(); ++xx)
            if (shown.pixel(xx, yy) != fresh.pixel(xx, yy)) ++diff;
    EXPECT_EQ(diff, 0);
}

}  // namespace
}  // namespace design
