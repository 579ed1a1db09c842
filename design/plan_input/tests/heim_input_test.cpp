// Plan input through its input procedure, its palette and the floor chooser,
// and a plan entered by picks that survives a save and a reload.
#include "design/plan_input/form_heim.h"
#include "design/plan_input/form_kai.h"
#include "design/plan_input/heim_input.h"
#include "design/plan_input/install.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/shell/shell_hooks.h"
#include "platform/canvas.h"
#include "platform/twips.h"
#include "design/project/records.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/hex_fixture.h"
#include "design/testing/picks.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/option_group.h"
#include "shared/dialog_value.h"
#include "shared/file_names.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace design {
namespace {

using platform::MsgResult;

// The bytes of a hex fixture: 16 bytes a line, '#' starts a comment to the line end.
QByteArray Fixture(const char* name) {
    return testing::HexFixture(QStringLiteral("design/plan_input/tests/fixtures/") + QLatin1String(name));
}

// Sizes equal and the first differing byte named, rather than two dumps.
void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    const qsizetype n = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "first difference at byte " << i << " (record " << i / 256 + 1 << ", word "
                          << (i % 256) / 2 << "): " << int(uint8_t(actual[i])) << " instead of "
                          << int(uint8_t(expected[i]));
            return;
        }
    }
}

// The six date digits (YYMMDD) of the first index entry.
constexpr int IndexDateOffset = 13;

class HeimInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        EmptyPlanTables();
        ShapePlanTables();
        errors.clear();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        CurrentFloor = 1;
    }
    void TearDown() override { base::SetReporter({}); }

    // One completed pick of `tool`: points in canvas units, the last one is the cursor.
    void Pick(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
        PickState.pickStep = static_cast<int16_t>(testing::SetPicks(tool, style, points));
        HeimInput();
    }
    static std::array<int, 7> Get(int floor, int i) {
        std::array<int, 7> f{};
        for (int k = 0; k < 7; ++k) f[k] = PlanElementTable(k + 1, floor, i);
        return f;
    }
    static int Count(int floor = 1) { return PlanElementNext(1, floor) - 1; }

    QList<int> errors;
};

TEST_F(HeimInputTest, WallsWithColumns) {
    platform::ScriptedMsgBoxes boxes;
    Pick(4, 1, {{0, 0}, {96, 0}});
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Get(1, 1), (std::array<int, 7>{0, 0, 960, 0, 1, 0, 0}));
    EXPECT_EQ(Get(1, 2), (std::array<int, 7>{0, 0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(Get(1, 3), (std::array<int, 7>{960, 0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(PickState.pickStep, 0);
    EXPECT_EQ(DrawingParams(1, 15), 1);
    // The next wall on: its far column only, silently.
    Pick(4, 1, {{96, 0}, {192, 0}});
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Get(1, 5)[0], 1920);
    EXPECT_EQ(boxes.beeps(), 0);
    // The same wall again, reversed: a beep, nothing stored (its columns quietly dropped).
    Pick(4, 1, {{192, 0}, {96, 0}});
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(boxes.beeps(), 1);
    // "柱＋壁" right to left: the wall ordered, the column where the first click was.
    Pick(5, 1, {{96, 96}, {0, 96}});
    EXPECT_EQ(Get(1, 6), (std::array<int, 7>{0, 960, 960, 960, 1, 0, 0}));
    EXPECT_EQ(Get(1, 7), (std::array<int, 7>{960, 960, 0, 0, 3, 0, 0}));
    // Corrected outer wall keeps the pick order, bay-window wall does not.
    Pick(9, 1, {{96, 200}, {0, 200}});
    EXPECT_EQ(Get(1, 8), (std::array<int, 7>{960, 2000, 0, 2000, 308, 0, 0}));
    Pick(8, 1, {{96, 300}, {0, 300}});
    EXPECT_EQ(Get(1, 9), (std::array<int, 7>{0, 3000, 960, 3000, 301, 0, 0}));
}

TEST_F(HeimInputTest, ColumnsTakeThePaletteSizes) {
    platform::ScriptedMsgBoxes boxes;
    FormHeim palette;
    palette.Text1[1]->setText("150");  // "横"
    palette.Text1[0]->setText("100");  // "縦"
    Pick(14, 5, {{48, 48}});
    EXPECT_EQ(Get(1, 1), (std::array<int, 7>{480, 480, 0, 0, 12, 150, 100}));
    Pick(17, 5, {{96, 48}});
    EXPECT_EQ(Get(1, 2), (std::array<int, 7>{960, 480, 0, 0, 15, 100, 0}));
    Pick(12, 5, {{10, 20}});
    EXPECT_EQ(Get(1, 3), (std::array<int, 7>{100, 200, 100, 200, 9, 0, 0}));
    Pick(20, 0, {{30, 30}});
    EXPECT_EQ(Get(1, 4), (std::array<int, 7>{300, 300, 0, 0, 303, 0, 0}));
    // A size outside 10..999 ends the run silently, pick step kept.
    palette.Text1[1]->setText("5");
    PickState.subCommand = 16;
    PickState.pickStyle = 5;
    CursorPos = {200, 200};
    PickState.pickStep = 1;
    HeimInput();
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(PickState.pickStep, 1);
    EXPECT_EQ(boxes.beeps(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(HeimInputTest, DoorsWithHandAndSide) {
    platform::ScriptedMsgBoxes boxes;
    struct Case { int tool; std::array<float, 2> a, b, c; std::array<int, 7> stored; };
    const Case cases[] = {
        {30, {96, 48}, {0, 48}, {48, 28}, {0, 480, 960, 480, 4, 10000, 0}},
        {30, {96, 148}, {0, 148}, {48, 168}, {0, 1480, 960, 1480, 4, 11000, 0}},
        {29, {48, 200}, {48, 296}, {38, 248}, {480, 2000, 480, 2960, 11, 1000, 0}},
        {31, {96, 400}, {0, 400}, {48, 380}, {0, 4000, 960, 4000, 4, 20000, 0}},
        {37, {0, 500}, {96, 500}, {48, 520}, {0, 5000, 960, 5000, 304, 21000, 0}},
        {34, {0, 600}, {96, 600}, {48, 600}, {0, 6000, 960, 6000, 305, 1000, 0}},
    };
    int i = 0;
    for (const auto& c : cases) {
        Pick(c.tool, 3, {c.a, c.b, c.c});
        EXPECT_EQ(Get(1, ++i), c.stored) << "tool " << c.tool;
    }
    // Fixed window and shutter: two picks, ordered.
    Pick(32, 1, {{96, 700}, {0, 700}});
    EXPECT_EQ(Get(1, ++i), (std::array<int, 7>{0, 7000, 960, 7000, 6, 0, 0}));
    Pick(33, 1, {{0, 800}, {96, 800}});
    EXPECT_EQ(Get(1, ++i), (std::array<int, 7>{0, 8000, 960, 8000, 7, 0, 0}));
    // A second door over the first with another side is a duplicate.
    Pick(30, 3, {{0, 48}, {96, 48}, {48, 68}});
    EXPECT_EQ(Count(), i);
    EXPECT_EQ(boxes.beeps(), 1);
}

TEST_F(HeimInputTest, SlidingDoorAndInnerShoji) {
    platform::ScriptedMsgBoxes boxes;
    Pick(21, 1, {{96, 0}, {192, 0}});
    Pick(26, 1, {{192, 96}, {96, 96}});  // right to left keeps its order
    EXPECT_EQ(Get(1, 1), (std::array<int, 7>{960, 0, 1920, 0, 2, 2000, 0}));
    EXPECT_EQ(Get(1, 2), (std::array<int, 7>{1920, 960, 960, 960, 302, 3000, 0}));

    boxes.answer(MsgResult::Yes);
    Pick(24, 0, {{144, 0}});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "取付け方向");
    EXPECT_EQ(boxes.shown()[0].text, "◎取付け方向は下側ですか？");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(PlanElementTable(6, 1, 1), 12000);
    EXPECT_EQ(Get(1, 3), (std::array<int, 7>{960, 40, 1920, 40, 2, 22000, 0}));
    boxes.answer(MsgResult::No);
    Pick(24, 0, {{144, 96}});
    EXPECT_EQ(PlanElementTable(6, 1, 2), 23000);
    EXPECT_EQ(Get(1, 4), (std::array<int, 7>{1920, 920, 960, 920, 2, 13000, 0}));
    // Beside the door: nothing, no sound.
    const int beeps = boxes.beeps();
    Pick(24, 0, {{144, 0.1f}});
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(boxes.beeps(), beeps);
}

TEST_F(HeimInputTest, FullFloorRefusesWithTheMessage) {
    platform::ScriptedMsgBoxes boxes;
    PlanElementNext(1, 1) = 3000;
    Pick(4, 1, {{0, 0}, {96, 0}});  // the wall fits, its columns do not
    EXPECT_EQ(PlanElementNext(1, 1), 3001);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "データの容量に達しました｡保存して終って下さい｡");
    EXPECT_EQ(boxes.shown()[0].title, "平面図入力エラー");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MsgIcon::Stop);
    EXPECT_EQ(PickState.pickStep, 2);  // the run ended at once

    // The inner shoji is refused before the door gets its pair digit.
    PlanElementNext(1, 1) = 2999;
    PlanElementTable(1, 1, 2999) = 960;
    PlanElementTable(3, 1, 2999) = 1920;
    PlanElementTable(5, 1, 2999) = 2;
    PlanElementTable(6, 1, 2999) = 2000;
    PlanElementNext(1, 1) = 3001;
    boxes.answer(MsgResult::Yes);
    Pick(24, 0, {{144, 0}});
    EXPECT_EQ(PlanElementTable(6, 1, 2999), 2000);
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].title, "平面図入力エラー");
}

TEST_F(HeimInputTest, DeleteAreaAndMirrorThroughTheInputProcedure) {
    platform::ScriptedMsgBoxes boxes;
    Pick(4, 1, {{0, 0}, {96, 0}});
    Pick(3, 1, {{0, 0}, {0, 96}});
    Pick(40, 0, {{0, 0}});  // both walls and the column at the corner
    EXPECT_EQ(boxes.beeps(), 3);
    EXPECT_EQ(PlanElementTable(5, 1, 3), 3);  // far column stays
    Pick(41, 2, {{100, 10}, {90, -10}});
    EXPECT_EQ(PlanElementTable(5, 1, 3), 0);
    EXPECT_EQ(PlanElementNext(1, 1), 5);

    FloorAreaTable(1) = 1.0f;
    Pick(42, 6, {{0, 0}, {96, 0}, {96, 48}, {0, 48}, {0, 0}});
    EXPECT_NEAR(FloorAreaTable(1), 2.6562f, 1e-5);
    EXPECT_EQ(PickState.pickStep, 0);

    PlanElementTable(5, 1, 4) = 1;  // bring the far wall back and mirror it
    PlanElementTable(1, 1, 4) = 0;
    PlanElementTable(2, 1, 4) = 0;
    PlanElementTable(3, 1, 4) = 0;
    PlanElementTable(4, 1, 4) = 960;
    Pick(43, 1, {});
    EXPECT_EQ(Get(1, 4), (std::array<int, 7>{0, 6540, 0, 7500, 1, 0, 0}));
}

// Deleting a turned column used to hand the stored turn (ten times the
// drawn one) to the eraser, which wiped a region ten times too large.
TEST_F(HeimInputTest, DeletedTurnedColumnErasesOnlyItsOwnPixels) {
    platform::ScriptedMsgBoxes boxes;
    RegisterWindow(QStringLiteral("FormSakuz"), [] { return new FormSakuz; });
    auto* form = qobject_cast<FormSakuz*>(LoadWindow(QStringLiteral("FormSakuz")));
    ASSERT_NE(form, nullptr);
    form->resize(platform::Px(9900), platform::Px(7500));
    form->SetStripSizesTw(300, 300);
    ZoomFit(*form);
    form->DspInit();
    platform::Canvas& cv = form->canvas();
    auto put = [](std::array<int, 7> f) {
        const int i = PlanElementNext(1, 1);
        for (int k = 1; k <= 7; ++k) PlanElementTable(k, 1, i) = int16_t(f[k - 1]);
        PlanElementNext(1, 1) = int16_t(i + 1);
        return i;
    };
    // Walls on all four sides of the column, 12 units off its centre.
    for (auto f : std::initializer_list<std::array<int, 7>>{{0, 360, 960, 360, 1, 0, 0},
                                                            {0, 600, 960, 600, 1, 0, 0},
                                                            {360, 0, 360, 960, 1, 0, 0},
                                                            {600, 0, 600, 960, 1, 0, 0}})
        HeiElmDsp(cv, put(f));
    const QImage walls = cv.image().copy();
    HeiElmDsp(cv, put({480, 480, 7070, 7070, 3, 0, 0}));  // turned by 45 degrees
    const QImage drawn = cv.image().copy();
    ASSERT_NE(drawn, walls);

    Pick(40, 0, {{48, 48}});
    EXPECT_EQ(PlanElementTable(5, 1, 5), 0);
    EXPECT_EQ(boxes.beeps(), 1);
    const QImage erased = cv.image().copy();
    int columnPixels = 0, outside = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const bool column = drawn.pixel(x, y) != walls.pixel(x, y);
            if (column) {
                ++columnPixels;
                EXPECT_EQ(erased.pixel(x, y), QColor(Qt::white).rgb()) << x << "," << y;
            } else if (erased.pixel(x, y) != drawn.pixel(x, y)) {
                ++outside;
            }
        }
    EXPECT_GT(columnPixels, 0);
    EXPECT_EQ(outside, 0);
    CloseConfirmed = 1;
    UnloadWindow(QStringLiteral("FormSakuz"));
    ClearWindows();
}

// A wall drawn from corner to corner is drawn only between the windows
// placed on it. Storing a window on it, or deleting one from it, leaves the
// window on the screen as a full redraw of the plan draws it: the wall's
// faces stop at the window at once, and run through again once it is gone;
// the column beside the window and the neighbouring window keep their looks.
TEST_F(HeimInputTest, WallRedrawnAtTheWindowsStoredOnItAndDeleted) {
    platform::ScriptedMsgBoxes boxes;
    RegisterWindow(QStringLiteral("FormSakuz"), [] { return new FormSakuz; });
    auto* form = qobject_cast<FormSakuz*>(LoadWindow(QStringLiteral("FormSakuz")));
    ASSERT_NE(form, nullptr);
    form->resize(platform::Px(9900), platform::Px(7500));
    form->SetStripSizesTw(300, 300);
    ZoomFit(*form);
    form->DspInit();
    platform::Canvas& cv = form->canvas();
    cv.Cls();
    // What a full redraw of the floor shows.
    const auto redrawn = [&] {
        const QImage shown = cv.image().copy();
        cv.Cls();
        PlanDspStd(cv);
        const QImage full = cv.image().copy();  // and the canvas left as the redraw has it
        int differ = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (shown.pixel(x, y) != full.pixel(x, y) && ++differ <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " shown " << std::hex << shown.pixel(x, y)
                                  << " redrawn " << full.pixel(x, y) << std::dec;
        return differ;
    };
    Pick(3, 1, {{0, 96}, {384, 96}});   // the wall
    Pick(11, 0, {{96, 96}});            // a column at the window's end
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(redrawn(), 0);
    Pick(32, 1, {{96, 96}, {192, 96}});   // a fixed window on the wall
    ASSERT_EQ(Get(1, 3), (std::array<int, 7>{960, 960, 1920, 960, 6, 0, 0}));
    EXPECT_EQ(redrawn(), 0) << "window stored";
    Pick(32, 1, {{192, 96}, {288, 96}});  // and one beside it
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(redrawn(), 0) << "second window stored";
    Pick(41, 2, {{90, 80}, {200, 110}});  // the first window and the column deleted
    ASSERT_EQ(PlanElementTable(5, 1, 3), 0);
    ASSERT_EQ(PlanElementTable(5, 1, 4), 6);
    EXPECT_EQ(redrawn(), 0) << "window deleted";
    EXPECT_TRUE(errors.isEmpty());
    CloseConfirmed = 1;
    UnloadWindow(QStringLiteral("FormSakuz"));
    ClearWindows();
}

TEST(HeimPrompt, ByToolAndStep) {
    struct Case { int tool, step; const char* text; };
    const Case cases[] = {
        {4, 1, "壁の終点を指示してください。"},
        {30, 0, "ドアの丁番の取付け側を指示してください。"},
        {31, 0, "両開ドアの始点を指示してください。"},
        {35, 2, "折り戸の前側の方向を指示してください。"},
        {24, 0, "内障子を付ける引違戸を指示してください。"},
        {15, 3, "柱の入力位置を指示してください。"},
        {33, 1, "シャッターの終点を指示してください。"},
        {2, 5, "円の半径の位置を指示してください。"},
        {41, 0, ""}, {42, 0, ""}, {50, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HeimPrompt(c.tool, c.step), QString::fromUtf8(c.text)) << c.tool;
}

class FloorCopyTest : public HeimInputTest {};

TEST_F(FloorCopyTest, ChooserOffersOtherFloorsAndCopies) {
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    ProjectSettings(9) = 3;
    CurrentFloor = 2;
    Pick(3, 1, {{0, 0}, {96, 0}});
    FloorAreaTable(2) = 4.5f;
    QList<bool> enabled;
    dialogs.onShow([&](QDialog& d) {
        auto& kai = static_cast<FormKai&>(d);
        for (auto* b : kai.Command1) enabled << b->isEnabled();
        kai.Command1[2]->click();
    });
    Pick(45, 1, {});
    EXPECT_EQ(dialogs.shownTitles(), QStringList{"複写する階選択"});
    EXPECT_EQ(enabled, (QList<bool>{true, false, true, false, false}));
    EXPECT_EQ(CurrentFloor, 3);
    EXPECT_EQ(PlanElementNext(1, 3), 2);
    EXPECT_EQ(Get(3, 1), Get(2, 1));
    EXPECT_FLOAT_EQ(FloorAreaTable(3), 4.5f);

    // 中止: nothing changes.
    dialogs.onShow([](QDialog& d) { static_cast<FormKai&>(d).Command2->click(); });
    Pick(45, 1, {});
    EXPECT_EQ(CurrentFloor, 3);
    EXPECT_EQ(PlanElementNext(1, 2), 2);
    // A reply out of range beeps and asks again.
    dialogs.onShow([](QDialog& d) {
        shared::DialogValue = "3";
        d.accept();
    });
    dialogs.onShow([](QDialog& d) { static_cast<FormKai&>(d).Command1[0]->click(); });
    const int beeps = boxes.beeps();
    Pick(45, 1, {});
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(CurrentFloor, 1);
    // A full target refuses the copy with the capacity message.
    PlanElementNext(1, 2) = 3001;
    CurrentFloor = 3;
    dialogs.onShow([](QDialog& d) { static_cast<FormKai&>(d).Command1[1]->click(); });
    Pick(45, 1, {});
    EXPECT_EQ(CurrentFloor, 3);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().last().title, "平面図入力エラー");
}

TEST_F(HeimInputTest, PaletteChoosesToolsAndStyles) {
    platform::ScriptedMsgBoxes boxes;
    FormHeim palette;
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 2);
    EXPECT_EQ(palette.Combo2->currentText(), "柱+壁+柱");
    struct Case { QComboBox* combo; int index; int tool, style; };
    const Case cases[] = {
        {palette.Combo4, 3, 24, 0}, {palette.Combo4, 5, 26, 1}, {palette.Combo5, 4, 32, 1},
        {palette.Combo5, 5, 33, 1}, {palette.Combo5, 2, 30, 3}, {palette.Combo5, 10, 38, 1},
        {palette.Combo2, 6, 9, 1},  {palette.Combo3, 0, 11, 0}, {palette.Combo3, 9, 20, 0},
        {palette.Combo1, 2, 2, 4},
    };
    for (const auto& c : cases) {
        c.combo->setCurrentIndex(c.index);
        emit c.combo->activated(c.index);
        EXPECT_EQ(PickState.subCommand, c.tool);
        EXPECT_EQ(PickState.pickStyle, c.style) << c.tool;
    }
    // Column footprints.
    palette.Text1[0]->setText("300");
    palette.Combo3->setCurrentIndex(6);  // "○型柱"
    emit palette.Combo3->activated(6);
    EXPECT_EQ(palette.Label4[0]->text(), "直径");
    EXPECT_FALSE(palette.Text1[1]->isEnabled());
    EXPECT_NEAR(PickState.x[1], 7.912, 1e-3);
    EXPECT_NEAR(PickState.y[2], 7.912, 1e-3);
    ProjectSettings(8) = 400;
    palette.Combo3->setCurrentIndex(1);  // "半柱縦"
    emit palette.Combo3->activated(1);
    EXPECT_FLOAT_EQ(PickState.x[1], 1.0f);
    EXPECT_NEAR(PickState.y[1], 10.549, 1e-3);
    // Size boxes refill a value outside 10..999.
    palette.Text1[0]->setText("5");
    palette.Text1_LostFocus(0);
    EXPECT_EQ(palette.Text1[0]->text(), "100");
    palette.Text1[1]->setText("999");
    palette.Text1_LostFocus(1);
    EXPECT_EQ(palette.Text1[1]->text(), "999");
    // Delete and area options; the area question only when there is an area.
    palette.Options->setValue(6, true);
    EXPECT_EQ(PickState.subCommand, 40);
    palette.Options->setValue(8, true);
    EXPECT_EQ(PickState.subCommand, 42);
    EXPECT_EQ(PickState.pickStyle, 6);
    EXPECT_TRUE(boxes.shown().isEmpty());
    palette.Options->setValue(7, true);
    FloorAreaTable(1) = 2.0f;
    boxes.answer(MsgResult::Yes);
    palette.Options->setValue(8, true);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "現在の面積を初期化しますか？");
    EXPECT_EQ(boxes.shown()[0].title, "面積算出");
    EXPECT_FLOAT_EQ(FloorAreaTable(1), 0.0f);
}

// A plan entered by picks, saved and read back.
TEST_F(HeimInputTest, EnteredPlanSurvivesSaveAndLoad) {
    testing_support::TempProgramFolder tp;
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("PLN1");
    platform::ScriptedMsgBoxes boxes;
    {
        // The walls through the palette and clicks on the plan window, as
        // the program has them: its input procedure behind the window.
        RegisterPlanInput();
        EditMode = 0;  // as the plan start leaves it
        MDIHForm main;
        FormSakuz plan;
        plan.resize(platform::Px(9900), platform::Px(7500));
        plan.SetStripSizesTw(300, 300);
        ZoomFit(plan);
        plan.DspInit();
        SnapPitch = 6;  // free: the pointer lands where it is put
        FormHeim palette;
        palette.Combo2->setCurrentIndex(0);  // "壁のみ"
        emit palette.Combo2->activated(0);
        EXPECT_EQ(PickState.subCommand, 3);
        EXPECT_EQ(PickState.pickStyle, 1);
        const auto click = [&](double x, double y) {
            plan.Picture3_MouseMove(0, 0, x, y);
            plan.Picture3_MouseDown(1, 0, x, y);
        };
        const std::array<float, 2> corners[] = {{0, 0}, {192, 0}, {192, 144}, {0, 144}, {0, 0}};
        for (int w = 0; w < 4; ++w) {
            if (PickState.pickStep == 0) click(corners[w][0], corners[w][1]);
            click(corners[w + 1][0], corners[w + 1][1]);
            ASSERT_EQ(Count(), w + 1) << "wall " << w + 1;
        }
        plan.Picture3_MouseDown(2, 0, 0, 0);  // the right button ends the walls
        ClearInputProcs();
        ClearSakuzHooks();
        ClearWindows();
        Hooks() = ShellHooks{};
    }
    PickState = PickRecord{};
    SnapPitch = 1;
    Pick(22, 1, {{48, 0}, {144, 0}});
    Pick(30, 3, {{192, 48}, {192, 96}, {180, 72}});
    Pick(32, 1, {{48, 144}, {96, 144}});
    Pick(11, 0, {{0, 0}});
    Pick(11, 0, {{192, 144}});
    ASSERT_EQ(Count(), 9);
    std::vector<std::array<int, 7>> before;
    for (int i = 1; i <= 9; ++i) before.push_back(Get(1, i));

    const QByteArray dayBefore = base::DateYYMMDD().toLatin1();
    DrawingKind = 100;
    ZumenSave();
    const QByteArray dayAfter = base::DateYYMMDD().toLatin1();
    EXPECT_TRUE(errors.isEmpty());
    ResetStartState();
    EmptyPlanTables();
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("PLN1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(PlanElementNext(1, 1), 10);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(Get(1, i), before[i - 1]) << i;
    EXPECT_TRUE(errors.isEmpty());

    // The saved bytes against the reviewed fixtures; the index apart from its date.
    const QString plan = tp.dataPath() + "PLN1.M1", roof = tp.dataPath() + "PLN1.M2";
    const QString index = tp.dataPath() + names::ProjectIndexFile;
    ExpectSameBytes(testing_support::ReadAll(plan), Fixture("small_house.M1.hex"));
    ExpectSameBytes(testing_support::ReadAll(roof), Fixture("small_house.M2.hex"));
    const QByteArray savedIndex = testing_support::ReadAll(index);
    ASSERT_EQ(savedIndex.size(), RecordBytes);
    const QByteArray date = savedIndex.mid(IndexDateOffset, 6);
    EXPECT_TRUE(date == dayBefore || date == dayAfter) << date.constData();
    QByteArray expectedIndex = Fixture("small_house.IDX.hex");
    ASSERT_EQ(expectedIndex.size(), RecordBytes);
    expectedIndex.replace(IndexDateOffset, 6, date);
    ExpectSameBytes(savedIndex, expectedIndex);

    // The reloaded plan saved again, into an empty data folder, gives the same bytes.
    const QString again = tp.path() + "AGAIN/";
    ASSERT_TRUE(QDir().mkpath(again));
    FolderList(1) = again;
    DrawingKind = 100;
    ZumenSave();
    EXPECT_TRUE(errors.isEmpty());
    ExpectSameBytes(testing_support::ReadAll(again + "PLN1.M1"), testing_support::ReadAll(plan));
    // One word differs: the picture scale, stored as 0 after a fresh start, is
    // read back raised to 0.5 and so saved as 5.
    EXPECT_FLOAT_EQ(PszZoomScale, 0.5f);
    QByteArray roofAgain = testing_support::ReadAll(roof);
    ASSERT_EQ(roofAgain.size(), 3 * RecordBytes);
    roofAgain[6] = 5;
    ExpectSameBytes(testing_support::ReadAll(again + "PLN1.M2"), roofAgain);
    const QByteArray index2 = testing_support::ReadAll(again + names::ProjectIndexFile);
    ASSERT_EQ(index2.size(), RecordBytes);
    expectedIndex.replace(IndexDateOffset, 6, index2.mid(IndexDateOffset, 6));
    ExpectSameBytes(index2, expectedIndex);
}

}  // namespace
}  // namespace design
