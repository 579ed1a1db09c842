// Annotation input through its input procedure and its palette: picks as the
// plan window hands them over, the text and dimension dialogs scripted.
#include "design/annotation/form_kigo.h"
#include "design/annotation/kigo_input.h"
#include "design/annotation/kigo_rules.h"

#include "base/run_error.h"
#include "base/sjis.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/picks.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "shared/entry_dialogs.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <array>

namespace design {
namespace {

// Fixture that sets the globals KigoInput works from (module 1820, floor 1, EditMode 3) and
// gathers reported run-error numbers in errors, so a test can check that a command ended with or
// without an overflow. Helpers read the symbol table on floor 1, which has to match CurrentFloor.
class KigoInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        ModuleSize = 1820;
        CurrentFloor = 1;
        EditMode = 3;
        KigoValues = {};
        errors.clear();
        // The reporter notes the number and answers Leave, so a run error ends up in the list
        // instead of in a message. It captures the fixture, which is why TearDown replaces it
        // before the fixture is destroyed.
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        // Tools registered by a test may capture that test's locals by reference, so they are
        // dropped before another test can reach them.
        ClearKigoTools();
        EditMode = 99;
    }

    // One completed pick of `tool`: points in canvas units, the last one is the cursor.
    static void Pick(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
        testing::SetPicks(tool, style, points);
        // A pick is played as complete: the points are already in place and the step is back at 0
        // when the input procedure runs.
        PickState.pickStep = 0;
        KigoInput();
    }
    static MarkElem Elem(int i) {
        MarkElem e{};
        // The table is indexed by field, floor and element, with fields and elements counted from
        // 1; the MarkElem copy counts its fields from 0.
        for (int k = 0; k < 5; ++k) e[k] = SymbolElementTable(k + 1, 1, i);
        return e;
    }
    // SymbolElementNext holds the next free index, so the number of stored elements is one less: 1
    // means an empty floor.
    static int Elems() { return SymbolElementNext(1, 1) - 1; }

    QList<int> errors;
};

TEST_F(KigoInputTest, FrameChecksAndWholeCommandsAgainstAFullFloor) {
    // Picks under two canvas units apart both ways do nothing; two is enough.
    Pick(0, 1, {{10, 10}, {11.9f, 11.9f}});
    EXPECT_EQ(Elems(), 0);
    // Here x differs by exactly 2 while y differs by 0.5, which shows that one direction reaching
    // the limit is enough.
    Pick(0, 1, {{12, 10}, {10, 10.5f}});
    ASSERT_EQ(Elems(), 1);
    // Canvas units are stored times ten and the ends run from left to right, so (12, 10)-(10,
    // 10.5) becomes 100,105 to 120,100.
    EXPECT_EQ(Elem(1), (MarkElem{100, 105, 120, 100, 1}));
    // A tool without a command sets DrawingKind and nothing else.
    DrawingKind = 0;
    Pick(20, 1, {{0, 0}, {50, 50}});
    EXPECT_EQ(DrawingKind, 2);
    EXPECT_EQ(Elems(), 1);

    platform::ScriptedMsgBoxes boxes;
    // Moves the next free index to the last usable slot, so that the first line still fits and the
    // second one meets a full floor.
    SymbolElementNext(1, 1) = 4500;
    Pick(1, 1, {{0, 0}, {50, 0}});
    EXPECT_EQ(SymbolElementNext(1, 1), 4501);
    EXPECT_EQ(Elem(4500), (MarkElem{0, 0, 500, 0, 2}));
    EXPECT_TRUE(boxes.shown().isEmpty());
    Pick(2, 1, {{0, 0}, {50, 0}});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("データの最大容量に達しました｡保存して終って下さい｡"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(boxes.shown()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(SymbolElementNext(1, 1), 4501);
    // A rectangle that would fill the floor half-way is refused whole.
    SymbolElementNext(1, 1) = 4499;
    // A rectangle needs four slots. From 4499 it would reach 4502, past 4500, so the message comes
    // and nothing is written; field 5 of slot 4499 is still 0.
    Pick(3, 2, {{0, 0}, {50, 40}});
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(SymbolElementNext(1, 1), 4499);
    EXPECT_EQ(Elem(4499)[4], 0);
    // From 4497 the four sides take 4497 to 4500, an exact fit, and the next free index becomes
    // 4501.
    SymbolElementNext(1, 1) = 4497;
    Pick(3, 2, {{0, 0}, {50, 40}});
    EXPECT_EQ(SymbolElementNext(1, 1), 4501);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(KigoInputTest, LinesCirclesArcsAndHatching) {
    platform::ScriptedMsgBoxes boxes;
    Pick(3, 2, {{10, 8}, {2, 1}});
    ASSERT_EQ(Elems(), 4);
    // The corners were picked from the lower right to the upper left, yet the sides come out as
    // for the ordered box 20,10 to 100,80.
    EXPECT_EQ(Elem(1), (MarkElem{20, 10, 100, 10, 1}));
    EXPECT_EQ(Elem(4), (MarkElem{100, 10, 100, 80, 1}));
    // The circle's radius is the one the rubber band left in point 2.
    PickState.x[2] = 7;
    Pick(4, 4, {{30, 40}});
    EXPECT_EQ(Elem(5), (MarkElem{300, 400, 70, 0, 7284}));
    // The command clears the rubber-band radius after use, so the next circle does not start from
    // the old one.
    EXPECT_EQ(PickState.x[2], 0.0f);
    // An arc over the top of a level chord; the middle point on the chord beeps.
    Pick(5, 3, {{100, 0}, {0, 0}, {50, -20}});
    // The centre x of 500 is midway between the chord ends 0 and 1000. The start angle is in
    // thousandths of a radian: the right end seen from the centre (500, 519) lies at
    // atan(519/500), about 0.804.
    EXPECT_EQ(Elem(6), (MarkElem{500, 519, 720, 804, 3335}));
    // Three points on one line have no circle through them, so the command beeps and stores
    // nothing.
    Pick(5, 3, {{0, 0}, {100, 0}, {50, 0}});
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(Elems(), 6);
    // Hatching at the palette's spacing, picked from the lower right.
    KigoValues.pitchText = QStringLiteral("100");
    Pick(6, 2, {{30, 30}, {0, 0}});
    // A spacing of 100 mm at module 1820 is 100 * 960 / 1820, rounded to 53, which gives lines at
    // 53, 106, 159 and 212. The next multiple, 265, is less than one step from the edge at 300 and
    // is left out.
    ASSERT_EQ(Elems(), 6 + 4);
    EXPECT_EQ(Elem(7), (MarkElem{0, 53, 300, 53, 1}));
    EXPECT_EQ(Elem(10), (MarkElem{0, 212, 300, 212, 1}));
    Pick(8, 2, {{0, 0}, {30, 10}});
    // The oblique step is 75, since a 45 degree line must move about 1.41 times as far along the
    // axis to keep the same distance of 53 between lines.
    EXPECT_EQ(Elem(11), (MarkElem{0, 75, 75, 0, 1}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(KigoInputTest, TextsAndDimensionsThroughTheirDialogs) {
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // Scripts the answer to a dialog: the text is filled in first, then OK or Cancel is clicked.
    // Text and flag are captured by value because the handler runs later, inside Pick. The cast to
    // a reference throws if some other kind of dialog appears.
    auto answer = [&](const QString& text, bool ok) {
        dialogs.onShow([text, ok](QDialog& d) {
            auto& e = dynamic_cast<shared::EntryDialog&>(d);
            e.Text1->setText(text);
            (ok ? e.Command1 : e.Command2)->click();
        });
    };
    answer(QStringLiteral("ＡＢ Ｃ"), true);
    Pick(10, 0, {{100, 200}});
    ASSERT_EQ(Elems(), 3);
    // The blank is not stored but still moves the pen by 150, so the third element stands at 1000
    // + 3 * 150 = 1450.
    EXPECT_EQ(Elem(3), (MarkElem{1450, 2000, 0, base::SjisCode(QStringLiteral("Ｃ")), 9}));
    // Cancelled, or holding a character without a code: nothing is stored.
    answer(QStringLiteral("窓"), false);
    Pick(10, 0, {{100, 200}});
    answer(QStringLiteral("窓€"), true);
    Pick(10, 0, {{100, 200}});
    EXPECT_EQ(Elems(), 3);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("使用できない文字が含まれています｡"));

    // A dimension line, measured by the module.
    Pick(11, 3, {{96, 0}, {0, 0}, {40, 30}});
    // One dimension gives six elements: a circle at each end, the dimension line, two leader lines
    // to the third pick at y 300, and the figure.
    ASSERT_EQ(Elems(), 3 + 6);
    EXPECT_EQ(Elem(4), (MarkElem{0, 0, 20, 0, 7284}));
    EXPECT_EQ(Elem(8), (MarkElem{960, 0, 960, 300, 4}));
    // The length 960 is one module, 1820 mm. The figure is split: field 4 holds 182, and the last
    // digit 0 is added to the direction 2 times ten, giving 20 in field 3.
    EXPECT_EQ(Elem(9), (MarkElem{480, 0, 20, 182, 10}));
    // A typed figure: 5 laid horizontally; cancelled gives 0 and stores nothing.
    answer(QStringLiteral("5"), true);
    Pick(12, 1, {{10, 10}, {30, 15}});
    // The second pick lies 20 across and 5 down, so the direction is 2, and the single digit 5
    // gives 25 in field 3 and 0 in field 4.
    EXPECT_EQ(Elem(10), (MarkElem{100, 100, 25, 0, 10}));
    answer(QStringLiteral("77"), false);
    Pick(12, 1, {{10, 10}, {10, 30}});
    EXPECT_EQ(Elems(), 10);
    // Tool 11 adds no title, because its figure is measured and not typed.
    EXPECT_EQ(dialogs.shownTitles(),
              (QStringList{"文字入力", "文字入力", "文字入力", "寸法入力", "寸法入力"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(KigoInputTest, OverflowIsReportedAndEditingToolsPlugIn) {
    // 4000 canvas units times ten is 40000, above the 16-bit maximum of 32767, so run error 6 is
    // reported before anything is stored.
    Pick(0, 1, {{0, 0}, {4000, 0}});
    EXPECT_EQ(errors, QList<int>{6});
    EXPECT_EQ(Elems(), 0);
    // A registered editing tool gets the ordered box and the clicked point.
    KigoPicks seen;
    int calls = 0;
    SetKigoTool(14, [&](base::Trap&, const KigoPicks& p) {
        seen = p;
        ++calls;
    });
    Pick(14, 2, {{30, 40}, {10, 5}});
    EXPECT_EQ(calls, 1);
    const std::array<int, 6> got{seen.x1, seen.y1, seen.x2, seen.y2, seen.cx, seen.cy};
    // The box is sorted in both directions, while cx and cy keep the last pick as it was made:
    // (10, 5) becomes 100, 50.
    const std::array<int, 6> want{100, 50, 300, 400, 100, 50};
    EXPECT_EQ(got, want);
    Pick(13, 0, {{1, 1}});  // none registered: nothing
    EXPECT_EQ(calls, 1);

    // A registered symbol's elements keep fields 6-8; the others leave them alone.
    SymbolElementTable(8, 1, 2) = 77;
    KigoSymbolElem first = KigoAdd7Elem(0, 0, 100, 0, 13, 4, 5);
    first.f[7] = 12;
    first.withField8 = true;
    base::Trap trap;
    // The second element runs from 9,9 back to 1,1, so its ends are swapped and its end values
    // with them: 6 and 7 are stored as 7 and 6.
    EXPECT_TRUE(KigoStore(trap, std::vector<KigoSymbolElem>{first, KigoAdd7Elem(9, 9, 1, 1, 14, 6, 7)}));
    EXPECT_EQ(Elems(), 2);
    EXPECT_EQ(SymbolElementTable(8, 1, 1), 12);
    EXPECT_EQ(SymbolElementTable(6, 1, 2), 7);
    EXPECT_EQ(SymbolElementTable(7, 1, 2), 6);
    EXPECT_EQ(SymbolElementTable(8, 1, 2), 77);
}

// ---- the palette ------------------------------------------------------------------------

class KigoPaletteTest : public KigoInputTest {
protected:
    void SetUp() override {
        KigoInputTest::SetUp();
        // The hook goes in before the palette is built, so redraws would also count one raised by
        // the constructor.
        SetRedrawHook(RedrawProc::PlanReDsp, [this] { ++redraws; });
        palette = std::make_unique<FormKigo>();
    }
    void TearDown() override {
        // The palette is destroyed first, while the hooks and pick records it works with are still
        // in place; the base fixture is taken down last, in the reverse order of SetUp.
        palette.reset();
        ClearSakuzHooks();
        PickState = PickRecord{};
        PickStateSaved = PickRecord{};
        KigoInputTest::TearDown();
    }
    // Sends key presses straight to the widget, so they pass its event filters like real typing.
    // sendEvent returns after the event is handled, which is why the event can live on the stack.
    static void Type(QWidget* w, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    std::unique_ptr<FormKigo> palette;
    int redraws = 0;
};

TEST_F(KigoPaletteTest, StartsWithSolidLinesAndKeepsTheDisplaySwitches) {
    EXPECT_EQ(KigoPalette(), palette.get());
    EXPECT_EQ(OpenPalette, 4);
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 1);
    EXPECT_TRUE(palette->Option1[0]->isChecked());
    EXPECT_TRUE(palette->Option2[0]->isChecked());
    EXPECT_TRUE(palette->Option3[0]->isChecked());
    EXPECT_TRUE(palette->Option4[0]->isChecked());
    EXPECT_EQ(palette->Combo1->currentText(), "1000 X 707");
    EXPECT_EQ(palette->Text1->text(), "100");
    EXPECT_FALSE(palette->Command1->isEnabled());  // no CG panel palette yet
    EXPECT_TRUE(PlanSwitches.gridInBitmap);
    EXPECT_TRUE(PlanSwitches.roomColoursInBitmap);
    EXPECT_FALSE(PlanSwitches.show3dDxf);
    // Changing the room colours raises no redraw; the count of 1 below comes from Check3 alone.
    palette->Check2->setChecked(false);
    EXPECT_FALSE(PlanSwitches.roomColoursInBitmap);
    palette->Check3->click();
    EXPECT_TRUE(PlanSwitches.show3dDxf);
    EXPECT_EQ(redraws, 1);
}

TEST_F(KigoPaletteTest, ChoicesSetTheToolAndPickStyle) {
    struct Case {
        std::function<void(FormKigo&)> choose;
        int tool, style;
    };
    // The cases run in order on one palette, and the last two depend on what the earlier ones left
    // selected in the line and hatching groups.
    const Case cases[] = {
        {[](FormKigo& p) { p.Options2->setValue(4, true); }, 4, 4},
        {[](FormKigo& p) { p.Options2->setValue(5, true); }, 5, 3},
        {[](FormKigo& p) { p.Options2->setValue(3, true); }, 3, 2},
        {[](FormKigo& p) { p.Options3->setValue(2, true); }, 8, 2},
        {[](FormKigo& p) { p.Options1->setValue(2, true); }, 10, 0},
        {[](FormKigo& p) { p.Options1->setValue(3, true); }, 11, 3},
        {[](FormKigo& p) { p.Options1->setValue(4, true); }, 12, 1},
        {[](FormKigo& p) { p.Options1->setValue(5, true); }, 13, 0},
        {[](FormKigo& p) { p.Options1->setValue(6, true); }, 14, 2},
        {[](FormKigo& p) { p.Options1->setValue(7, true); }, 16, 2},
        {[](FormKigo& p) { p.Options1->setValue(9, true); }, 60, 2},
        // Back to the decorative lines: the rectangle button is still selected.
        {[](FormKigo& p) { p.Options1->setValue(0, true); }, 3, 2},
        {[](FormKigo& p) { p.Options1->setValue(1, true); }, 8, 2},
    };
    for (const Case& c : cases) {
        // A half-done pick is set up each time, so the check below proves that changing the
        // command starts the pick again.
        PickState.pickStep = 1;
        c.choose(*palette);
        EXPECT_EQ(PickState.subCommand, c.tool);
        EXPECT_EQ(PickState.pickStyle, c.style);
        EXPECT_EQ(PickState.pickStep, 0) << c.tool;
    }
    EXPECT_TRUE(palette->Option1[1]->isChecked());
    // Choosing the current command keeps a half-done pick.
    PickState.pickStep = 1;
    // The last case left hatching tool 8 active and this group shows the same tool, so the step
    // stays at 1.
    palette->Option1_Click(1);
    EXPECT_EQ(PickState.pickStep, 1);
    // A pending zoom is restored first.
    PickStateSaved = PickState;
    PickStateSaved.subCommand = 10;
    PickStateSaved.pickStyle = 0;
    PickState.subCommand = 88;
    PickState.pickStyle = 2;
    // The saved record already holds tool 10, the one chosen here. Since it is restored before the
    // comparison, the choice counts as unchanged and the saved step 1 survives; compared with 88
    // it would have been reset.
    palette->Option1_Click(2);
    EXPECT_EQ(PickState.subCommand, 10);
    EXPECT_EQ(PickState.pickStyle, 0);
    EXPECT_EQ(PickState.pickStep, 1);
}

TEST_F(KigoPaletteTest, SpacingBox) {
    platform::ScriptedMsgBoxes boxes;
    palette->Text1->setText(QString());
    // The letters are refused one by one as they are typed, which leaves 7.
    Type(palette->Text1, QStringLiteral("a7x"));
    EXPECT_EQ(palette->Text1->text(), "7");
    // Leaving the box checks the range: 7 is too small and becomes 50 with a beep, both in the box
    // and in KigoValues. Further down, 250 is accepted and 501 is not.
    palette->Text1_LostFocus();
    EXPECT_EQ(palette->Text1->text(), "50");
    EXPECT_EQ(KigoValues.pitchText, "50");
    EXPECT_EQ(boxes.beeps(), 1);
    palette->Text1->setText(QStringLiteral("250"));
    palette->Text1_LostFocus();
    EXPECT_EQ(palette->Text1->text(), "250");
    palette->Text1->setText(QStringLiteral("501"));
    palette->Text1_LostFocus();
    EXPECT_EQ(palette->Text1->text(), "50");
    EXPECT_EQ(boxes.beeps(), 2);
}

// Closed with the main window, the palette asks first; No keeps it open.
TEST_F(KigoPaletteTest, ClosingAsksUnlessConfirmed) {
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(palette->close());
    EXPECT_EQ(KigoPalette(), palette.get());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ＴＡＬＶＥＮ の終了"));
    // The second button, No, is the default, so pressing Enter by mistake keeps the palette open.
    EXPECT_EQ(boxes.shown()[0].defaultButton, 2);
    boxes.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(palette->close());
    EXPECT_EQ(OpenPalette, 0);
    // The lookup gives null once the palette is closed, although the fixture's pointer still owns
    // the object.
    EXPECT_EQ(KigoPalette(), nullptr);
    EXPECT_FALSE(PlanSwitches.show3dDxf);
}

}  // namespace
}  // namespace design
