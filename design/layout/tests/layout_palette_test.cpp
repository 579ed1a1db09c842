// The layout plan from the main window: "配置図作成" opens the palette and the
// plan generated from the saved site plan, the palette chooses the tools and
// writes their prompts, and the plan is saved as ".M9" and read back.
#include "design/layout/form_haich.h"
#include "design/layout/layout_plan.h"
#include "design/program.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/shell/commands.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/hex_fixture.h"
#include "base/sjis.h"
#include "design/testing/sakuz_click.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/entry_dialogs.h"
#include <QtWidgets/QPushButton>
#include "platform/ui/option_group.h"
#include "shared/file_names.h"
#include "shared/tests/hex_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace design {
namespace {

using platform::MsgResult;

QByteArray Fixture(const QString& path) { return testing::HexFixture(path); }

// Checks the prompt text of a tool at a pick step. Only the middle part differs from case to case,
// so the table holds that part and the loop adds the fixed head and tail. Tool 77 does not exist
// and gets the line's prompts.
TEST(LayoutPrompts, EveryToolAndStep) {
    struct Case {
        int s, step;
        const char* part;
    };
    const Case cases[] = {
        {0, 0, "線の始点"}, {2, 1, "線の終点"}, {3, 0, "表示領域の対角の始点"}, {9, 1, "表示領域の対角の終点"},
        {4, 0, "円の中心点"}, {4, 1, "円の外周点"}, {5, 0, "円弧の始点"}, {5, 1, "円弧の終点"},
        {5, 2, "円弧の中間点"}, {10, 0, "文字を表示させる左側の下端"}, {11, 0, "寸法線の始点"},
        {11, 1, "寸法線の終点"}, {11, 2, "引出線を延ばす位置"}, {12, 0, "寸法を表示する位置の中心の下端"},
        {12, 1, "寸法を表示する方向"}, {13, 0, "削除する線"}, {14, 1, "削除する領域の対角の終点"},
        {15, 0, "切り取る領域の対角の始点"}, {77, 1, "線の終点"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HaiPromptText(c.s, c.step),
                  QStringLiteral("◎") + QString::fromUtf8(c.part) + QStringLiteral("を指示して下さい｡"))
            << c.s << " " << c.step;
}

// The cases give boxes in canvas order, with y growing downwards, and compare the whole list, so
// the order of the lines counts as well as their places. A spacing of 0 must give an empty list
// rather than an endless run.
TEST(LayoutHatching, PatternsKeepAClearBandAtTheFarSide) {
    using L = LayoutElement;
    struct Case {
        int tool, x1, y1, x2, y2, sp;
        std::vector<L> lines;
    };
    // The box is 1000 high at spacing 100, and the last line lies at 800. A line at 900 would
    // leave exactly one spacing, yet it is left out, so the clear band here is 200. In the
    // vertical case the width is 350: 200 is the last line, as 300 would leave only 50.
    const std::vector<L> horizontal = [] {
        std::vector<L> v;
        for (int16_t y = 100; y <= 800; y += 100) v.push_back({0, y, 500, y, 1});
        return v;
    }();
    const Case cases[] = {
        {6, 0, 0, 500, 1000, 100, horizontal},
        {7, 0, 0, 350, 50, 100, {{100, 0, 100, 50, 1}, {200, 0, 200, 50, 1}}},
        {8, 0, 0, 300, 300, 100,
         {{100, 0, 0, 100, 1}, {200, 0, 0, 200, 1}, {300, 0, 0, 300, 1}, {300, 100, 100, 300, 1},
          {300, 200, 200, 300, 1}}},
        {9, 0, 0, 300, 300, 100,
         {{100, 300, 0, 200, 1}, {200, 300, 0, 100, 1}, {300, 300, 0, 0, 1}, {300, 200, 100, 0, 1},
          {300, 100, 200, 0, 1}}},
        {6, 0, 0, 500, 1000, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutHatchLines(c.tool, c.x1, c.y1, c.x2, c.y2, c.sp), c.lines) << c.tool << " " << c.sp;
}

// The cases sit on the edge of the box and one unit beyond it, since an element that touches the
// edge counts as inside. A circle of radius 500 about (1500, 1500) spans 1000 to 2000 and is in;
// radius 501 is out. A character at (1850, 1150) reaches right to 2000 and up to 1000. The number
// 915 is stored as 15 or 25 with 91, and its centre must lie 200 from the side.
TEST(LayoutDelete, BoxRulesByKind) {
    struct Case {
        LayoutElement e;
        bool inside;
    };
    // The box (1000, 1000)-(2000, 2000).
    const Case cases[] = {
        {{1000, 1000, 2000, 2000, 1}, true},    // both ends on the edges
        {{1000, 1000, 2001, 2000, 1}, false},   // one end outside
        {{1500, 1500, 500, 0, 7284}, true},     // the circle's whole square
        {{1500, 1500, 501, 0, 7284}, false},
        {{1850, 1150, 0, 65, 11}, true},        // a character 150 wide and high
        {{1851, 1150, 0, 65, 11}, false},
        {{1160, 1200, 15, 91, 12}, true},       // a vertical dimension number
        {{1200, 1160, 25, 91, 12}, true},       // a horizontal one
        {{1199, 1160, 25, 91, 12}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutInBox(c.e, 1000, 1000, 2000, 2000), c.inside) << c.e[0] << " " << c.e[4];
}

// A module is 960 units long, so a length of 960 at module 1820 reads 1820. The stored number is
// split: 12345 with orientation 2 gives 2 × 10 + 5 = 25 and 1234, while 5 gives 25 and 0. Zero and
// an empty text give no element.
TEST(LayoutDimension, DefaultAndStoredNumber) {
    EXPECT_EQ(LayoutDimDefault(960, 1820), "1820");
    struct Case {
        const char* text;
        int orientation;
        std::optional<LayoutElement> e;
    };
    const Case cases[] = {
        {"1820", 1, LayoutElement{5, 6, 10, 182, 12}},
        {"5", 2, LayoutElement{5, 6, 25, 0, 12}},
        {"12345", 2, LayoutElement{5, 6, 25, 1234, 12}},
        {"0", 1, std::nullopt},
        {"", 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LayoutDimNumber(QString::fromUtf8(c.text), 5, 6, c.orientation), c.e) << c.text;
}

// Runs the real main window on a temporary program folder that holds a small house and a stored
// site plan. Dialogs and message boxes are answered by script, and run errors are collected in a
// list instead of being shown, so a test can drive the menus and clicks without a user.
class LayoutPlanFiles : public ::testing::Test {
protected:
    // The tables and state are global, so they are reset before the window is built. The project
    // folder, code and module must stand before Open, because opening the layout looks for the
    // site file under them.
    void SetUp() override {
        ResetStartState();
        EmptyPlanTables();
        // Leave lets the program go on after a run error; the number is kept so that a test can
        // require an empty list at its end.
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        main = std::make_unique<MDIHForm>();
        main->resize(1000, 760);
        InstallSubsystems();
        const QString data = tp.dataPath();
        testing::WriteSmallHouse(data);
        testing_support::WriteAll(data + "PLN1.M8", Fixture("design/site/tests/fixtures/quadrilateral.M8.hex"));
        FolderList(1) = data;
        ProjectCode = QStringLiteral("PLN1");
        ModuleSize = 1820;
        // 99 is the mode with no drawing open; the closing commands bring it back.
        EditMode = 99;
    }
    // The child windows go before the main window, and the hooks are cleared after both. What the
    // globals hold here would otherwise carry over into the next test of the same process.
    void TearDown() override {
        CloseConfirmed = 1;
        UnloadWindow(QStringLiteral("FormHaich"));
        UnloadWindow(QStringLiteral("FormSakuz"));
        main.reset();
        ClearInputProcs();
        ClearSakuzHooks();
        ClearWindows();
        Hooks() = ShellHooks{};
        // The reporter captured this fixture, so it has to be taken out before the fixture is
        // destroyed.
        base::SetReporter({});
        EditMode = 99;
        CloseConfirmed = 0;
        PickState = PickRecord{};
    }
    // Opens the layout as a user does, from the menu. A generated layout asks nothing, but when a
    // ".M9" file is already there, the answer to its question must be queued first. A failed
    // ASSERT leaves just this helper, not the calling test.
    void Open() {
        main->Fmenu9_Click();
        ASSERT_EQ(EditMode, 12);
        ASSERT_NE(HaichPalette(), nullptr);
        ASSERT_NE(SakuzWindow(), nullptr);
    }

    // The position is in canvas pixels, not plan units, so the tests compare stored coordinates
    // with each other rather than with the clicked values.
    void ClickAt(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }

    // Declared first and so destroyed last, after the window and the scripts that work on its
    // files.
    testing_support::TempProgramFolder tp;
    std::unique_ptr<MDIHForm> main;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMsgBoxes boxes;
    QList<int> errors;
};

TEST_F(LayoutPlanFiles, OpenedFromTheMenuGeneratedSavedAndReopened) {
    Open();
    // The quadrilateral's four sides and its north arrow.
    const int count = FaceNext(1) - 1;
    // At least the boundary must be there; the exact number is kept in count and compared after
    // the file has been read back.
    EXPECT_GE(count, 4);
    EXPECT_EQ(FaceDrawingTable(1, 5, 1), 1);
    // The palette starts on the solid line: tool 0 with pick style 1.
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 1);

    // The answer is queued before the command, because the question comes up inside the call.
    boxes.answer(MsgResult::Yes);
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(errors.isEmpty());
    const QString m9 = tp.dataPath() + "PLN1.M9";
    ASSERT_TRUE(QFile::exists(m9));
    EXPECT_GT(QFile(m9).size(), 0);

    // Reopened: the stored layout comes back (asked to keep it: No).
    ResetDesignModel();
    // No declines a new layout, so the stored one is kept. The model was emptied just before,
    // which means an equal count can only come from the file.
    boxes.answer(MsgResult::No);
    Open();
    EXPECT_EQ(FaceNext(1) - 1, count);
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
}

// The new-user house with its site plan drawn at module 1910 (the project's
// module is 1820): the layout generated from the site plan takes its module,
// and the main window's module read-out shows it from the start, before any
// click on the canvas.
TEST_F(LayoutPlanFiles, TheGeneratedLayoutShowsTheSitePlansModule) {
    const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house"));
    for (const char* name : {"HOUSE1.M1", "HOUSE1.M2", "HOUSE1.M8", "MPLNDAT.IDX"}) {
        // QFile::copy does not overwrite, so a file that is already there must be removed first.
        QFile::remove(tp.dataPath() + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(from + u'/' + QLatin1String(name), tp.dataPath() + QLatin1String(name)));
    }
    QFile m8(tp.dataPath() + "HOUSE1.M8");
    // The copy takes over the permissions of its source, which may be read-only; opening it for
    // writing needs the owner's write right.
    m8.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(m8.open(QIODevice::ReadWrite));
    QByteArray bytes = m8.readAll();
    ASSERT_EQ(bytes.size(), 1024);
    ASSERT_EQ(uint8_t(bytes[30]) | uint8_t(bytes[31]) << 8, 1820);  // header word 15: the module
    // The low byte comes first: 1910 is 0x0776, so byte 30 becomes 0x76 and byte 31 becomes 0x07.
    bytes[30] = char(1910 & 0xff), bytes[31] = char(1910 >> 8);
    // Reading left the position at the end of the file; without the seek the changed bytes would
    // be appended behind the old ones.
    m8.seek(0);
    m8.write(bytes);
    m8.close();
    ProjectCode = QStringLiteral("HOUSE1");
    ModuleSize = 1820;
    main->RefreshProjectReadouts();
    // The read-out is pinned at 1820 first, so that 1910 after Open proves the opening itself
    // changed it.
    ASSERT_EQ(main->Readout(1), QStringLiteral("1820"));
    Open();
    EXPECT_GE(FaceNext(1), 5);  // the site's boundary at least
    EXPECT_EQ(ModuleSize, 1910);
    EXPECT_EQ(main->Readout(1), QStringLiteral("1910"));
    EXPECT_TRUE(errors.isEmpty());
}

// Walks through the three linked option groups. Options1 chooses the main tool, and its first two
// buttons stand for a group of their own: Options2 gives tools 0 to 5 and Options3 the hatching
// patterns from 6 on. Choosing in a subgroup must bring its button in Options1 back.
TEST_F(LayoutPlanFiles, PaletteChoosesToolsAndChecksTheSpacing) {
    Open();
    FormHaich* p = HaichPalette();
    // Dimension number (style 1) then back to the decorative line: the kind of Frame2.
    p->Options1->setValue(4, true);
    EXPECT_EQ(PickState.subCommand, 12);
    EXPECT_EQ(main->Prompt(), HaiPromptText(12, 0));
    p->Options2->setValue(2, true);
    EXPECT_TRUE(p->Options1->value(0));
    EXPECT_EQ(PickState.subCommand, 2);
    EXPECT_EQ(PickState.pickStyle, 1);
    // The circle clears the rubber radius.
    PickState.x[2] = 400;
    p->Options2->setValue(4, true);
    EXPECT_EQ(PickState.subCommand, 4);
    EXPECT_EQ(PickState.pickStyle, 4);
    EXPECT_EQ(PickState.x[2], 0);
    // The tool already active keeps the pick in progress.
    PickState.pickStep = 1;
    // Button 0 is already chosen, so the click must not restart the pick: step 1 means the first
    // point has been given.
    p->Option1_Click(0);
    EXPECT_EQ(PickState.pickStep, 1);
    // Hatching patterns, then the other tools.
    p->Options3->setValue(1, true);
    EXPECT_TRUE(p->Options1->value(1));
    EXPECT_EQ(PickState.subCommand, 7);
    EXPECT_EQ(PickState.pickStyle, 2);
    // Pairs of tool and pick style by button of Options1. The first two rows only fill the index,
    // as those buttons lead to the subgroups tested above; the loop starts at 2.
    const int expect[8][2] = {{0, 0}, {0, 0}, {10, 0}, {11, 3}, {12, 1}, {13, 0}, {14, 2}, {15, 2}};
    for (int i = 2; i < 8; ++i) {
        p->Options1->setValue(i, true);
        EXPECT_EQ(PickState.subCommand, expect[i][0]) << i;
        EXPECT_EQ(PickState.pickStyle, expect[i][1]) << i;
        EXPECT_EQ(PickState.pickStep, 0) << i;
    }

    // The spacing: letters never enter, out-of-range values become 50.
    EXPECT_EQ(p->Text1->text(), "100");
    p->Text1->setText(QString());
    // insert() validates the outcome as typing does, while setText() does not. That is why the
    // out-of-range cases below can be put in with setText() and are corrected only when the field
    // loses the focus.
    p->Text1->insert(QStringLiteral("a"));
    EXPECT_EQ(p->Text1->text(), "");
    struct Case {
        const char* typed;
        const char* shown;
        bool beeps;
    };
    // Both limits are valid: 50 and 500 stay without a beep. Too small, too large and empty alike
    // become 50 with one beep.
    for (const Case& c : {Case{"5", "50", true}, Case{"600", "50", true}, Case{"", "50", true},
                          Case{"50", "50", false}, Case{"500", "500", false}}) {
        const int beeps = boxes.beeps();
        p->Text1->setText(QString::fromUtf8(c.typed));
        p->Text1_LostFocus();
        EXPECT_EQ(p->Text1->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(boxes.beeps() - beeps, c.beeps ? 1 : 0) << c.typed;
    }
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

TEST_F(LayoutPlanFiles, ALineDrawnRightToLeftIsStoredLeftToRightAndDeletedAtAPoint) {
    Open();
    SnapPitch = 6;
    // A marker value: the click may change the floor while it works and must put it back.
    CurrentFloor = 2;
    const int before = FaceNext(1) - 1;
    HaichPalette()->Options2->setValue(1, true);  // dotted
    // The first click is to the right of the second, so storing has to swap the ends. Both have
    // the same y, and the line must stay level.
    ClickAt(600, 500);
    ClickAt(300, 500);
    ASSERT_EQ(FaceNext(1) - 1, before + 1);
    const int e = before + 1;
    EXPECT_LT(FaceDrawingTable(1, 1, e), FaceDrawingTable(1, 3, e));
    EXPECT_EQ(FaceDrawingTable(1, 2, e), FaceDrawingTable(1, 4, e));
    EXPECT_EQ(FaceDrawingTable(1, 5, e), 2);
    EXPECT_EQ(CurrentFloor, 2);  // the click gives the floor back
    EXPECT_EQ(main->Prompt(), HaiPromptText(1, 0));

    HaichPalette()->Options1->setValue(5, true);
    EXPECT_EQ(PickState.subCommand, 13);
    ClickAt(450, 500);
    // A deleted element keeps its slot with kind 0 and FaceNext does not go down. The next lines
    // therefore land at before + 2 and before + 3, not in the freed place.
    EXPECT_EQ(FaceDrawingTable(1, 5, e), 0);

    // A box delete takes the line wholly inside and leaves the one crossing.
    HaichPalette()->Options1->setValue(0, true);
    // The dotted kind chosen earlier still holds for these two lines. The upper one runs from 300
    // to 400, the lower one from 300 to 700.
    ClickAt(300, 600);
    ClickAt(400, 600);
    ClickAt(300, 650);
    ClickAt(700, 650);
    ASSERT_EQ(FaceNext(1) - 1, before + 3);
    HaichPalette()->Options1->setValue(6, true);
    EXPECT_EQ(PickState.subCommand, 14);
    const int beeps = boxes.beeps();
    // The box is dragged from its lower right to its upper left corner and covers x from 250 to
    // 500: the first line fits, the second leaves it at 500.
    ClickAt(500, 700);
    ClickAt(250, 550);
    EXPECT_EQ(FaceDrawingTable(1, 5, before + 2), 0);
    EXPECT_EQ(FaceDrawingTable(1, 5, before + 3), 2);
    // The two clicks of the box give one beep together.
    EXPECT_EQ(boxes.beeps() - beeps, 1);
    EXPECT_TRUE(errors.isEmpty());
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

TEST_F(LayoutPlanFiles, AFullLayoutRefusesTheLineWithItsMessage) {
    Open();
    SnapPitch = 6;
    // Fakes a full layout without storing 1499 elements: the next free index is 1500, one past the
    // last that may be used.
    FaceNext(1) = LayoutCapacity + 1;
    ClickAt(300, 300);
    ClickAt(500, 300);
    EXPECT_EQ(FaceNext(1), LayoutCapacity + 1);
    // Exactly one box also shows that opening the layout asked nothing.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(LayoutFullText));
    // Drops the faked count, so that nothing later walks through slots that were not filled.
    FaceNext(1) = 1;
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

// Stores elements directly and compares the whole table after one cut, so that slots, order and
// coordinates are checked together. Lines are trimmed at the sides of the box; circles, characters
// and rectangles are deleted when wholly inside and otherwise stay whole.
TEST_F(LayoutPlanFiles, CutOutTrimsSplitsAndDeletesInTheBox) {
    Open();
    FaceNext(1) = 1;
    using L = LayoutElement;
    const std::vector<L> before = {
        {100, 1000, 3000, 1000, 1},   // 1 crosses the box: cut in two
        {1200, 900, 1800, 900, 2},    // 2 inside: deleted
        {1500, 1200, 1500, 2500, 1},  // 3 starts inside: its first end moves to the side
        {1000, 800, 3000, 800, 3},    // 4 starts on the side: its first end moves across
        {100, 3000, 900, 3000, 1},    // 5 apart: unchanged
        {1500, 1000, 100, 0, 7284},   // 6 a circle inside: deleted
        {1500, 1000, 900, 0, 7284},   // 7 a circle over the sides: stays
        {1100, 1400, 0, 65, 11},      // 8 a character inside: deleted
        {400, 400, 2500, 2500, 6},    // 9 a rectangle over the box: stays
    };
    for (const L& e : before) ASSERT_TRUE(LayoutStore(e));
    HaichPalette()->Options1->setValue(7, true);
    ASSERT_EQ(PickState.subCommand, 15);
    ASSERT_EQ(PickState.pickStyle, 2);
    auto element = [](int i) {
        return L{FaceDrawingTable(1, 1, i), FaceDrawingTable(1, 2, i), FaceDrawingTable(1, 3, i),
                 FaceDrawingTable(1, 4, i), FaceDrawingTable(1, 5, i)};
    };
    // The box (1000, 500)-(2000, 1500), dragged from its lower right corner.
    const int beeps = boxes.beeps();
    // Pick and cursor positions are a tenth of plan units: (200, 150) stands for (2000, 1500) and
    // (100, 50) for (1000, 500). HaiClick is called directly, with one corner in PickState and the
    // other in CursorPos, so no pixel rounding blurs the expected numbers.
    PickState.x[1] = 200, PickState.y[1] = 150;
    CursorPos.x = 100, CursorPos.y = 50;
    HaiClick();
    EXPECT_EQ(boxes.beeps(), beeps);
    EXPECT_TRUE(errors.isEmpty());
    const std::vector<L> after = {
        {100, 1000, 1000, 1000, 1}, {1200, 900, 1800, 900, 0},   {1500, 1500, 1500, 2500, 1},
        {2000, 800, 3000, 800, 3},  {100, 3000, 900, 3000, 1},   {1500, 1000, 100, 0, 0},
        {1500, 1000, 900, 0, 7284}, {1100, 1400, 0, 65, 0},      {400, 400, 2500, 2500, 6},
        {2000, 1000, 3000, 1000, 1},  // the outer piece of line 1
    };
    ASSERT_EQ(FaceNext(1) - 1, static_cast<int>(after.size()));
    for (int i = 1; i <= static_cast<int>(after.size()); ++i) EXPECT_EQ(element(i), after[i - 1]) << i;

    // A slanting line across the box, and a full layout: the piece is refused
    // with the layout's message and the line stays whole.
    FaceNext(1) = 1;
    // The line has y = x. It enters at the corner (1000, 1000) and leaves through the lower side
    // at y = 1500, hence at x = 1500, before it could reach the right side at 2000.
    ASSERT_TRUE(LayoutStore({0, 0, 3000, 3000, 1}));
    // The corners set above still stand, so this cuts with the same box.
    HaiClick();
    ASSERT_EQ(FaceNext(1) - 1, 2);
    EXPECT_EQ(element(1), (L{0, 0, 1000, 1000, 1}));
    EXPECT_EQ(element(2), (L{1500, 1500, 3000, 3000, 1}));
    FaceNext(1) = 1;
    ASSERT_TRUE(LayoutStore({0, 1000, 3000, 1000, 1}));
    // The cut needs a free slot for its second piece. With none left, the first piece must not be
    // shortened either, or part of the line would be lost.
    FaceNext(1) = LayoutCapacity + 1;
    const int shown = static_cast<int>(boxes.shown().size());
    HaiClick();
    EXPECT_EQ(FaceNext(1), LayoutCapacity + 1);
    EXPECT_EQ(element(1), (L{0, 1000, 3000, 1000, 1}));
    ASSERT_EQ(static_cast<int>(boxes.shown().size()), shown + 1);
    EXPECT_EQ(boxes.shown().back().text, QString::fromUtf8(LayoutFullText));
    FaceNext(1) = 1;
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

TEST_F(LayoutPlanFiles, SiteWithTheHouseGivesTheStoredLayoutFile) {
    // The site with the imported house: boundary, north mark, outer walls, a
    // round column and roof lines.
    const QString m8 = tp.dataPath() + "PLN1.M8";
    // Replaces the site plan written by SetUp, and must come before Open, which generates from it.
    testing_support::WriteAll(m8, Fixture("design/layout/tests/fixtures/site_with_house.M8.hex"));
    Open();
    boxes.answer(MsgResult::Yes);
    main->Fmenu12_Click();
    EXPECT_TRUE(errors.isEmpty());
    const QString m9 = tp.dataPath() + "PLN1.M9";
    ASSERT_TRUE(QFile::exists(m9));
    const QByteArray written = testing_support::ReadAll(m9);
    // Compared as hex text, so that a mismatch prints as legible bytes.
    EXPECT_EQ(written.toHex(' '), Fixture("design/layout/tests/fixtures/site_with_house.M9.hex").toHex(' '));

    // An independent reader of both files: the boundary lines join the site's
    // vertices and the circle has the column's radius.
    ASSERT_TRUE(QFile::exists("/usr/bin/python3")) << "python3 is missing (scripts/setup.sh installs it)";
    {
        // The script decodes the files without this program's own code, so an error shared by its
        // reader and writer would still show.
        QProcess proc;
        proc.start("/usr/bin/python3",
                   {testing_support::SourceFile("design/layout/tests/decode_layout.py"), m8, m9});
        ASSERT_TRUE(proc.waitForFinished(30000));
        EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
        const QStringList lines = QString::fromUtf8(proc.readAllStandardOutput()).trimmed().split('\n');
        EXPECT_EQ(lines, (QStringList{"sides 4 of 4", "circles 40 of 40", "dotted 2 of 2", "solid 4 of 4"}));
    }
}

// The house a new user entered, its site plan as generated and edited once:
// 配置図作成 draws the layout from it (4 boundary sides, the 16 plan lines of
// floor 1 solid, the 28 roof lines dotted: 18 lines, as the ten that two
// faces share are drawn once) with the site's module, and 保存して作図終了
// stores the 38 lines in face 1: two records after the header, the module
// 1820 in header word 7.
TEST_F(LayoutPlanFiles, TheNewUserHousesLayoutDrawnAndStored) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE1");
    // Set apart from the site plan's 1820 on purpose: the read-out below can show 1820 only if the
    // module was taken from the file.
    ModuleSize = 1910;
    Open();
    EXPECT_EQ(main->Readout(1), QStringLiteral("1820"));
    // 4 sides, 16 plan lines and 18 roof lines make 38 elements, and the next free index is 39.
    ASSERT_EQ(FaceNext(1), 39);
    boxes.answer(MsgResult::Yes);
    main->Fmenu12_Click();
    EXPECT_TRUE(errors.isEmpty());
    const QString m8 = tp.dataPath() + "HOUSE1.M8", m9 = tp.dataPath() + "HOUSE1.M9";
    const QByteArray written = testing_support::ReadAll(m9);
    // A header and two records of 256 bytes; the check also guards the word reads below against
    // running past the end.
    ASSERT_GE(written.size(), 3 * 256);
    // Reads 16-bit word w, low byte first, as a signed number.
    const auto word = [&](int w) { return int(int16_t(uint8_t(written[2 * w]) | (uint8_t(written[2 * w + 1]) << 8))); };
    EXPECT_EQ(word(0), 1);
    EXPECT_EQ(word(1), 3);  // face 1 ends at record 3
    EXPECT_EQ(word(7), 1820);
    ASSERT_TRUE(QFile::exists("/usr/bin/python3")) << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start("/usr/bin/python3", {testing_support::SourceFile("design/layout/tests/decode_layout.py"), m8, m9});
    ASSERT_TRUE(proc.waitForFinished(30000));
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    const QStringList lines = QString::fromUtf8(proc.readAllStandardOutput()).trimmed().split('\n');
    // This site has no round column, so both radius lists are empty. The dotted count follows the
    // site's 28 roof lines, although only 18 are stored.
    EXPECT_EQ(lines, (QStringList{"sides 4 of 4", "circles  of ", "dotted 28 of 28", "solid 16 of 16"}));
}

TEST_F(LayoutPlanFiles, TextIsStoredCharacterByCharacterSkippingBlanks) {
    Open();
    SnapPitch = 6;
    HaichPalette()->Options1->setValue(2, true);
    ASSERT_EQ(PickState.subCommand, 10);
    // Plays the user at the text entry: fills in the text and presses the accepting button. It
    // must be set before the click, since the dialog runs inside it.
    dialogs.onShow([](QDialog& d) {
        auto& e = dynamic_cast<shared::EntryDialog&>(d);
        e.Text1->setText(QStringLiteral("A B図"));
        e.Command1->click();
    });
    const int e = FaceNext(1);
    ClickAt(300, 300);
    // Four characters were entered, but the blank takes no element.
    ASSERT_EQ(FaceNext(1), e + 3);
    // From A to B across the blank is 75, the same as from B to 図 with no blank between, so a
    // skipped blank takes no extra room.
    EXPECT_EQ(FaceDrawingTable(1, 1, e + 1) - FaceDrawingTable(1, 1, e), 75);
    EXPECT_EQ(FaceDrawingTable(1, 1, e + 2) - FaceDrawingTable(1, 1, e + 1), 75);
    // The fourth value holds the character code: plain ASCII for A and B, the Shift-JIS code for
    // 図.
    EXPECT_EQ(FaceDrawingTable(1, 4, e), 'A');
    EXPECT_EQ(FaceDrawingTable(1, 4, e + 1), 'B');
    EXPECT_EQ(FaceDrawingTable(1, 4, e + 2), base::SjisCode(QStringLiteral("図")));
    for (int k = e; k < e + 3; ++k) {
        EXPECT_EQ(FaceDrawingTable(1, 5, k), 11);
        EXPECT_EQ(FaceDrawingTable(1, 2, k), FaceDrawingTable(1, 2, e));
    }
    // Cancelled: nothing.
    dialogs.onShow([](QDialog& d) { dynamic_cast<shared::EntryDialog&>(d).Command2->click(); });
    ClickAt(300, 400);
    EXPECT_EQ(FaceNext(1), e + 3);
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

TEST_F(LayoutPlanFiles, HatchingStoresItsLinesAndRefusesASpacingBelowOneUnit) {
    Open();
    SnapPitch = 6;
    FormHaich* p = HaichPalette();
    p->Options3->setValue(0, true);
    ASSERT_EQ(PickState.subCommand, 6);
    const int e = FaceNext(1);
    // Set without the focus leaving the field, so the 0 is not corrected to 50 and reaches the
    // hatching itself, which refuses it with a beep.
    p->Text1->setText(QStringLiteral("0"));
    int beeps = boxes.beeps();
    ClickAt(300, 300);
    ClickAt(500, 500);
    EXPECT_EQ(FaceNext(1), e);
    EXPECT_EQ(boxes.beeps() - beeps, 1);
    p->Text1->setText(QStringLiteral("100"));
    ClickAt(300, 300);
    ClickAt(500, 500);
    // At least two lines are needed, as the spacing is measured between the first two.
    ASSERT_GT(FaceNext(1), e + 1);
    for (int k = e; k < FaceNext(1); ++k) {
        EXPECT_EQ(FaceDrawingTable(1, 2, k), FaceDrawingTable(1, 4, k));
        EXPECT_EQ(FaceDrawingTable(1, 5, k), 1);
    }
    // Spacing 100 mm at module 1820: 53 units.
    EXPECT_EQ(FaceDrawingTable(1, 2, e + 1) - FaceDrawingTable(1, 2, e), 53);
    EXPECT_TRUE(errors.isEmpty());
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

TEST_F(LayoutPlanFiles, AVerticalDimensionLineWithItsDotsExtensionsAndNumber) {
    Open();
    SnapPitch = 6;
    HaichPalette()->Options1->setValue(3, true);
    ASSERT_EQ(PickState.subCommand, 11);
    // Keeps the text the dialog offered, before it is accepted unchanged.
    QString shown;
    dialogs.onShow([&shown](QDialog& d) {
        auto& e = dynamic_cast<shared::EntryDialog&>(d);
        shown = e.Text1->text();
        e.Command1->click();
    });
    const int e = FaceNext(1);
    // The first two clicks give the ends of the measured length, from bottom to top; the third
    // says how far to the right the dimension line is drawn out.
    ClickAt(300, 500);
    ClickAt(300, 300);
    ClickAt(350, 400);
    // Six elements in a fixed order: two end dots, the dimension line, two extension lines and the
    // number.
    ASSERT_EQ(FaceNext(1), e + 6);
    const int length = FaceDrawingTable(1, 4, e + 2) - FaceDrawingTable(1, 2, e + 2);
    EXPECT_GT(length, 0);  // stored top to bottom
    EXPECT_EQ(shown, LayoutDimDefault(length, ModuleSize));
    for (int k : {e, e + 1}) {
        EXPECT_EQ(FaceDrawingTable(1, 3, k), 20);
        EXPECT_EQ(FaceDrawingTable(1, 5, k), 7284);
    }
    for (int k : {e + 2, e + 3, e + 4}) EXPECT_EQ(FaceDrawingTable(1, 5, k), 1);
    EXPECT_EQ(FaceDrawingTable(1, 5, e + 5), 12);
    EXPECT_EQ(FaceDrawingTable(1, 3, e + 5) / 10, 1);
    // Puts the number together again from its two parts: for 1820, 182 × 10 + 0.
    EXPECT_EQ(FaceDrawingTable(1, 4, e + 5) * 10 + FaceDrawingTable(1, 3, e + 5) % 10,
              LayoutDimDefault(length, ModuleSize).toInt());
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

TEST_F(LayoutPlanFiles, RectanglesFromEitherCornerAlikeAndACircleOfTheRubberRadius) {
    Open();
    SnapPitch = 6;
    FormHaich* p = HaichPalette();
    p->Options2->setValue(3, true);
    // Draws one rectangle by two opposite corners and returns the elements it added, so that two
    // drags can be compared as lists.
    auto rectangle = [&](double ax, double ay, double bx, double by) {
        const int first = FaceNext(1);
        ClickAt(ax, ay);
        ClickAt(bx, by);
        std::vector<std::array<int, 5>> got;
        for (int e = first; e < FaceNext(1); ++e)
            got.push_back({FaceDrawingTable(1, 1, e), FaceDrawingTable(1, 2, e), FaceDrawingTable(1, 3, e),
                           FaceDrawingTable(1, 4, e), FaceDrawingTable(1, 5, e)});
        return got;
    };
    const auto a = rectangle(300, 300, 500, 450);
    const auto b = rectangle(500, 450, 300, 300);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a, b);
    // Top, right, bottom, left; solid.
    EXPECT_EQ(a[0][1], a[0][3]);
    EXPECT_EQ(a[1][0], a[1][2]);
    EXPECT_EQ(a[2][1], a[2][3]);
    EXPECT_EQ(a[3][0], a[3][2]);
    EXPECT_LT(a[0][1], a[2][1]);
    EXPECT_LT(a[3][0], a[1][0]);
    for (const auto& e : a) EXPECT_EQ(e[4], 1);
    const int width = a[0][2] - a[0][0];

    p->Options2->setValue(4, true);
    const int e = FaceNext(1);
    ClickAt(400, 400);
    // The second point is 200 pixels across and 30 down. The radius must equal the width of the
    // rectangle above, which was also 200 across: the 30 down do not lengthen it.
    ClickAt(600, 430);
    ASSERT_EQ(FaceNext(1), e + 1);
    EXPECT_EQ(FaceDrawingTable(1, 3, e), width);
    EXPECT_EQ(FaceDrawingTable(1, 4, e), 0);
    EXPECT_EQ(FaceDrawingTable(1, 5, e), 7284);
    // The rubber radius is cleared once the circle is stored, so the next one starts afresh.
    EXPECT_EQ(PickState.x[2], 0);

    // An arc: a middle point on the chord beeps and stores nothing; one off
    // it stores an arc element.
    p->Options2->setValue(5, true);
    ASSERT_EQ(PickState.pickStyle, 3);
    // The first three clicks lie at y = 600 and define no arc. The pick must then start over,
    // because the next three clicks are taken as a new start, end and middle.
    const int beeps = boxes.beeps();
    ClickAt(300, 600);
    ClickAt(500, 600);
    ClickAt(400, 600);
    EXPECT_EQ(FaceNext(1), e + 1);
    EXPECT_EQ(boxes.beeps() - beeps, 1);
    ClickAt(300, 600);
    ClickAt(500, 600);
    ClickAt(400, 560);
    ASSERT_EQ(FaceNext(1), e + 2);
    EXPECT_EQ(FaceDrawingTable(1, 5, e + 1) % 10, 5);
    EXPECT_GT(FaceDrawingTable(1, 5, e + 1), 1000);
    EXPECT_TRUE(errors.isEmpty());
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
}

}  // namespace
}  // namespace design
