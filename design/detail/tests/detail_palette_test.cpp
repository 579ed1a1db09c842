// The palette FormHSsk: tool codes and pick styles by control, the one choice
// rule, the zoom pick handed back first, the spacing box, the prompts, and
// the section palette without symbols.
#include "design/detail/detail_palette.h"

#include "design/dispatch/click_disp.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace design {
namespace {

class FormHSskTest : public ::testing::Test {
protected:
    // EditMode has to be set before the palette is built, since the constructor decides by it
    // whether the symbol tool is shown: 20 shows it, 21 hides it.
    void open(int mode) {
        ResetStartState();
        EditMode = static_cast<int16_t>(mode);
        palette = std::make_unique<FormHSsk>();
    }
    void TearDown() override {
        // Building the palette sets CloseConfirmed to 0, so it is raised again before the palette
        // is destroyed.
        CloseConfirmed = 1;
        palette.reset();
        EditMode = 99;
    }
    std::unique_ptr<FormHSsk> palette;
};

TEST_F(FormHSskTest, LoadState) {
    open(20);
    EXPECT_EQ(OpenPalette, 13);
    EXPECT_EQ(CloseConfirmed, 0);
    EXPECT_TRUE(palette->Options1->value(0));
    EXPECT_EQ(palette->Combo1->currentText(), QStringLiteral("□"));
    EXPECT_EQ(palette->Text1->text(), QStringLiteral("100"));
    EXPECT_TRUE(palette->Check1->isChecked());
    EXPECT_EQ(palette->Label4->text(), QStringLiteral("0"));
    EXPECT_FALSE(palette->Option1[9]->isHidden());
    EXPECT_EQ(DetailPalette(), palette.get());
}

// The replace-copy box starts ticked in the plan palette. Here it is hidden, and the value behind
// it must end up off as well.
TEST_F(FormHSskTest, SectionPaletteHasNoSymbolTool) {
    open(21);
    for (QWidget* w : std::initializer_list<QWidget*>{palette->Option1[9], palette->Label3, palette->Label4,
                                                      palette->Label5, palette->Check1})
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(DetailValues.replaceCopy);
}

TEST_F(FormHSskTest, CodeAndStyleByControl) {
    open(20);
    struct Case {
        int option, code, style;
    };
    // Options 3 to 8 give their number plus 10. Options 1, 2 and 0 take their code from the line,
    // hatching and draft choices, which still stand at their first entries. Option 0 comes last
    // because it is already chosen on loading, so each step is a real change.
    const Case cases[] = {{3, 13, 0}, {4, 14, 3}, {5, 15, 1}, {6, 16, 0}, {7, 17, 2},
                          {8, 18, 2}, {1, 3, 1},  {2, 9, 2},  {0, 0, 2}};
    for (const Case& c : cases) {
        // Stands for a pick with one point taken; choosing another tool must drop it.
        PickState.pickStep = 1;
        palette->Options1->setValue(c.option, true);
        EXPECT_EQ(PickState.subCommand, c.code) << c.option;
        EXPECT_EQ(PickState.pickStyle, c.style) << c.option;
        EXPECT_EQ(PickState.pickStep, 0) << c.option;
    }
    // The code is the choice plus 3. Lines share style 1, while the rectangle, circle and arc have
    // styles 2, 4 and 3. A choice here also moves the main group to option 1.
    const Case lines[] = {{1, 4, 1}, {2, 5, 1}, {3, 6, 2}, {4, 7, 4}, {5, 8, 3}, {0, 3, 1}};
    for (const Case& c : lines) {
        // Style 4 uses x[2] as the radius, so the circle tool must clear this leftover 5.
        PickState.x[2] = 5;
        palette->Options2->setValue(c.option, true);
        EXPECT_EQ(PickState.subCommand, c.code) << "line " << c.option;
        EXPECT_EQ(PickState.pickStyle, c.style) << "line " << c.option;
        EXPECT_TRUE(palette->Options1->value(1));
        if (c.code == 7) EXPECT_EQ(PickState.x[2], 0.0f);
    }
    // Counts down because entry 0 is already chosen at the start; the codes run 12, 11, 10, 9.
    for (int i = 3; i >= 0; --i) {
        palette->Options3->setValue(i, true);
        EXPECT_EQ(PickState.subCommand, 9 + i);
        EXPECT_EQ(PickState.pickStyle, 2);
        EXPECT_TRUE(palette->Options1->value(2));
    }
    // Draft rectangle, line and circle have codes 0, 1 and 2 but share the pick styles of their
    // stored counterparts: 2, 1 and 4.
    const Case drafts[] = {{1, 1, 1}, {2, 2, 4}, {0, 0, 2}};
    for (const Case& c : drafts) {
        palette->Combo1->setListIndex(c.option);
        EXPECT_EQ(PickState.subCommand, c.code);
        EXPECT_EQ(PickState.pickStyle, c.style);
        EXPECT_TRUE(palette->Options1->value(0));
    }
    // The area cut clears picked point 2 when it is chosen.
    PickState.x[2] = PickState.y[2] = 7;
    palette->Options1->setValue(8, true);
    EXPECT_EQ(PickState.x[2], 0.0f);
    EXPECT_EQ(PickState.y[2], 0.0f);
}

TEST_F(FormHSskTest, SameToolKeepsThePickAndAZoomIsHandedBackFirst) {
    open(20);
    palette->Options1->setValue(3, true);
    PickState.pickStep = 1;
    // Calls the handler directly, because option 3 is already chosen. The tool stays the same, so
    // the point already taken is kept.
    palette->Option1_Click(3);
    EXPECT_EQ(PickState.pickStep, 1);
    // Draft line to solid line: same pick style, a new tool.
    palette->Combo1->setListIndex(1);
    palette->Options1->setValue(1, true);
    EXPECT_EQ(PickState.subCommand, 3);
    // A pending zoom pick: the saved pick comes back before the choice.
    PickState.pickStep = 1;
    // Puts the current pick aside, tool 3 at step 1, and sets the zoom's own code in its place.
    PickStateSaveForZoom();
    EXPECT_EQ(PickState.subCommand, ZoomSubCommand);
    // The saved pick is restored before the tools are compared. Tool 3 then meets tool 3 and step
    // 1 survives; compared with the zoom code it would look like a new tool and the pick would
    // start again.
    palette->Option1_Click(1);
    EXPECT_EQ(PickState.subCommand, 3);
    EXPECT_EQ(PickState.pickStyle, 1);
    EXPECT_EQ(PickState.pickStep, 1);
}

TEST_F(FormHSskTest, SpacingBox) {
    open(20);
    platform::ScriptedMsgBoxes boxes;
    struct Case {
        const char* typed;
        const char* shown;
        int beeps;
    };
    // Beeps add up over the cases. 5, 600 and an empty box each beep and become 50, not the 100
    // shown on loading; the limits 10 and 500 themselves are accepted.
    const Case cases[] = {{"5", "50", 1}, {"600", "50", 2}, {"", "50", 3}, {"10", "10", 3}, {"500", "500", 3}};
    for (const Case& c : cases) {
        palette->Text1->setText(QString::fromLatin1(c.typed));
        palette->Text1_LostFocus();
        EXPECT_EQ(palette->Text1->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(boxes.beeps(), c.beeps) << c.typed;
    }
    // The accepted text is also handed to DetailValues, where the hatching tool reads its spacing.
    EXPECT_EQ(DetailValues.spacingText, QStringLiteral("500"));
}

// The second argument is the number of points already taken, so step 0 asks for the first point
// and step 2 for the third. Code 50 gives an empty prompt.
TEST(DetailPrompt, ByToolAndStep) {
    EXPECT_EQ(DetPrompt(0, 0), QStringLiteral("◎表示領域の対角の始点を指示して下さい。"));
    EXPECT_EQ(DetPrompt(8, 2), QStringLiteral("◎円弧の中間点を指示して下さい。"));
    EXPECT_EQ(DetPrompt(14, 2), QStringLiteral("◎寸法線の引出線を延ばす位置を指示して下さい。"));
    EXPECT_EQ(DetPrompt(15, 1), QStringLiteral("◎寸法の表示方向を指示して下さい。"));
    EXPECT_EQ(DetPrompt(13, 1), QStringLiteral("◎文字を表示させる左側の下端を指示して下さい。"));
    EXPECT_EQ(DetPrompt(16, 0), QStringLiteral("◎削除する線を指示して下さい。"));
    EXPECT_EQ(DetPrompt(18, 1), QStringLiteral("◎切取り領域の対角の終点を指示して下さい。"));
    EXPECT_EQ(DetPrompt(19, 0), QStringLiteral("◎登録記号の表示領域の 1点目を指示して下さい。"));
    EXPECT_EQ(DetPrompt(50, 0), QString());
}

}  // namespace
}  // namespace design
