// Deleting on the plan window: what the erased strokes crossed shows again.
// A deletion paints what it removed in white (and a window stored in a wall
// wipes the wall where it goes); the rooms, the walls and the grid under
// those strokes are drawn again at once, so the canvas shows what 再表示
// would show, not white stripes across what remains.
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/install.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/plan_display/plan_display.h"
#include "design/plan_input/install.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/roof/install.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/roof/roof_tools.h"
#include "design/roof/yane_input.h"
#include "design/shell/commands.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "tools/projgen/house_gen.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace design {
namespace {

// A box of 5 x 4 modules with a cross wall at x 2880, a partition from the
// west wall to it and a sliding window in the south wall, written at the
// origin ("place 0 0") so that the points below are the stored ones (ten to
// a canvas unit). Rooms: 和室 (2) in the north half, 洋室 (3) in the south.
constexpr const char* kHouse = R"(code DELRD1
place 0 0
module 1820
floors 1
foundation 500
eaves 3000
floor 1
room 0 0 4800 1920 2
room 0 1920 4800 3840 3
wall 0 0 4800 0
wall 4800 0 4800 3840
wall 4800 3840 0 3840
wall 0 3840 0 0
wall 0 1920 2880 1920
wall 2880 0 2880 3840
plan 960 3840 2400 3840 2 4001 1800 2000 0
)";

const platform::Color kWashitsu = platform::RGB(204, 255, 153);  // 和室
const platform::Color kYoshitsu = platform::RGB(255, 204, 51);   // 洋室
const platform::Color kWhite = platform::QBColor(15);

struct Case {
    const char* name;  // what the tool does
    int editMode;
    int tool, style;
    std::vector<std::array<double, 2>> clicks;  // canvas units
    std::array<double, 4> band;                 // a wall band that stays, under the strokes
    bool roof = false;                          // a hip roof entered first
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ErasedStrokes : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ResetStartState();
        ClearWindows();
        InstallDrawingWindow();
        RegisterPlanInput();
        RegisterRoofInput();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        const QString data = folder.dataPath();
        projgen::WriteHouse(projgen::ParseHouse(QString::fromUtf8(kHouse)), data);
        FolderList(1) = data;
        ProjectCode = QStringLiteral("DELRD1");
        DrawingKind = 0;
        ZumenLoad();
        ASSERT_EQ(ModuleSize, 1820);
        CurrentFloor = 1;
        form = qobject_cast<FormSakuz*>(LoadWindow(QStringLiteral("FormSakuz")));
        ASSERT_NE(form, nullptr);
        form->resize(platform::Px(9900), platform::Px(7500));
        form->SetStripSizesTw(300, 300);
        ZoomFit(*form);
        SnapPitch = 6;  // the clicks stay where they are
    }
    void TearDown() override {
        base::SetReporter({});
        CloseConfirmed = 1;
        UnloadWindow(QStringLiteral("FormSakuz"));
        ClearWindows();
        ClearInputProcs();
        ClearSakuzHooks();
        SetPlanBackground({});
        RoofHooks() = RoofToolHooks{};
        Hooks() = ShellHooks{};
        EditMode = 99;
        SnapPitch = 1;
        PickState = PickRecord{};
    }

    // What a redraw of the plan (再表示) shows, drawn on a canvas of its own.
    QImage Redrawn() {
        const platform::Canvas& shown = form->canvas();
        platform::Canvas cv(shown.WidthPx(), shown.HeightPx());
        cv.SetScaleLeft(shown.ScaleLeft());
        cv.SetScaleTop(shown.ScaleTop());
        cv.SetScaleWidth(shown.ScaleWidth());
        cv.SetScaleHeight(shown.ScaleHeight());
        const PickRecord kept = PickState;
        PlanReDsp(cv);
        PickState = kept;
        return cv.image().copy();
    }

    void Click(double x, double y) {
        form->Picture3_MouseMove(0, 0, x, y);
        form->Picture3_MouseDown(1, 0, x, y);
    }

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    FormSakuz* form = nullptr;
    QList<int> errors;
};

TEST_P(ErasedStrokes, WhatLayUnderShowsAgain) {
    const Case& c = GetParam();
    EditMode = static_cast<int16_t>(c.editMode);
    if (c.roof) {
        // A hip roof with half a module of eaves all round, as the palette enters it.
        YaneWkInit();
        RoofPaletteValues p = ReadRoofPalette();
        p.oneStepKind = 0;
        OneStepRoofInput({-480, -480}, {5280, 4320}, RoofValues(p, 9), nullptr);
        YaneSeiri();
        ASSERT_GT(RoofPlanNext(1, 1, 1), 8);
    }
    platform::Canvas& cv = form->canvas();
    PlanReDsp(cv);
    const QImage before = cv.image().copy();
    ASSERT_EQ(before, Redrawn());

    PickState.subCommand = static_cast<int16_t>(c.tool);
    PickState.pickStyle = static_cast<int16_t>(c.style);
    PickState.pickStep = 0;
    for (const auto& p : c.clicks) Click(p[0], p[1]);
    const QImage after = cv.image().copy();
    const QImage full = Redrawn();
    ASSERT_NE(before, full) << "the tool changed nothing";

    // The white strokes crossed the room fills; under them the fills show
    // again, and nowhere is the canvas white where the redraw is not.
    int fillsUnder = 0, whiteOver = 0, differ = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const platform::Color was = platform::FromQRgb(before.pixel(x, y));
            const platform::Color is = platform::FromQRgb(after.pixel(x, y));
            const platform::Color want = platform::FromQRgb(full.pixel(x, y));
            if (was != want && (want == kWashitsu || want == kYoshitsu)) ++fillsUnder;
            if (is == kWhite && want != kWhite && ++whiteOver <= 3)
                ADD_FAILURE() << "white at " << x << "," << y << " over " << std::hex << want << std::dec;
            if (is != want) ++differ;
        }
    EXPECT_GT(fillsUnder, 0) << "the strokes crossed no room fill";
    EXPECT_EQ(whiteOver, 0);
    // The wall band that stays where the strokes crossed it shows its lines.
    int bandLines = 0;
    for (int y = cv.PixelY(c.band[1]); y <= cv.PixelY(c.band[3]); ++y)
        for (int x = cv.PixelX(c.band[0]); x <= cv.PixelX(c.band[2]); ++x) {
            const platform::Color want = platform::FromQRgb(full.pixel(x, y));
            if (want == kWhite || want == kWashitsu || want == kYoshitsu || want == 0xCCCCCC) continue;
            ++bandLines;
            EXPECT_EQ(platform::FromQRgb(after.pixel(x, y)), want) << x << "," << y;
        }
    EXPECT_GT(bandLines, 0) << "no wall band under the strokes";
    EXPECT_EQ(differ, 0) << "pixels unlike the redraw";
    EXPECT_TRUE(errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    PlanAndRoof, ErasedStrokes,
    ::testing::Values(
        // The partition: its ends lie on the west wall and on the cross wall, which stay.
        Case{"PartitionByRange", 0, 41, 2, {{-5, 186}, {290, 198}}, {-4, 189, 4, 195}},
        // The sliding window: the south wall it sat in stays.
        Case{"WindowByRange", 0, 41, 2, {{90, 378}, {245, 390}}, {94, 381, 242, 387}},
        // The partition by one click on it.
        Case{"PartitionAtPoint", 0, 40, 0, {{144, 192}}, {284, 189, 292, 195}},
        // The north face of the hip roof, picked on its eave: its hips and
        // its tile lines crossed the rooms and the walls.
        Case{"RoofFace", 4, 8, 0, {{240, -48}}, {60, -4, 220, 4}, true},
        // A window stored in the south wall: the wall is wiped where it goes.
        Case{"WindowStored", 0, 32, 1, {{300, 384}, {432, 384}}, {296, 381, 436, 387}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace design
