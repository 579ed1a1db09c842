// The palette FormRitu: tool codes and pick styles by option, the change
// rules, the zoom tool's hand-back, the spacing box and the close question.
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"

#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace design {
namespace {

class FormRituTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is reset before the palette is built, because building it already writes the
        // tool, pick style and open palette into the shared state.
        ResetStartState();
        palette = std::make_unique<FormRitu>();
    }
    void TearDown() override {
        CloseConfirmed = 1;
        palette.reset();
    }
    std::unique_ptr<FormRitu> palette;
};

// No load call is made here: these values are in place once the constructor has run.
TEST_F(FormRituTest, LoadState) {
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 1);
    EXPECT_EQ(OpenPalette, 6);
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_TRUE(palette->Options1->value(0));
    EXPECT_EQ(palette->Text1->text(), QStringLiteral("100"));
    EXPECT_TRUE(palette->Label3->text().isEmpty());
    EXPECT_EQ(RituPalette(), palette.get());
}

TEST_F(FormRituTest, CodeAndStyleByOption) {
    struct Case {
        int option, code, style;
    };
    // The option index is not the tool code: option 9 gives 19 and option 10 gives 17. Option 0 is
    // selected at load, so it comes last and each entry is a real change. Options 1 and 0 take
    // their codes from the hatch and line groups, which still stand at their first buttons: 6 and
    // 0.
    const Case cases[] = {{2, 10, 2}, {3, 11, 2}, {4, 12, 2}, {5, 13, 0}, {6, 14, 3},
                          {7, 15, 1}, {8, 16, 0}, {9, 19, 2}, {10, 17, 2}, {1, 6, 2}, {0, 0, 1}};
    for (const Case& c : cases) {
        // Set to 1 each time, so that the 0 expected below proves a reset.
        PickState.pickStep = 1;
        palette->Options1->setValue(c.option, true);
        EXPECT_EQ(PickState.subCommand, c.code) << c.option;
        EXPECT_EQ(PickState.pickStyle, c.style) << c.option;
        EXPECT_EQ(PickState.pickStep, 0) << c.option;
    }
    // Here the index is the code itself. The styles differ: the arc's 3 makes TakePicks deliver
    // three points.
    const Case lines[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 2}, {4, 4, 4}, {5, 5, 3}, {0, 0, 1}};
    for (const Case& c : lines) {
        palette->Options2->setValue(c.option, true);
        EXPECT_EQ(PickState.subCommand, c.code) << "line " << c.option;
        EXPECT_EQ(PickState.pickStyle, c.style) << "line " << c.option;
    }
    for (int i = 3; i >= 0; --i) {  // button 0 is selected at load: start with a change
        palette->Options3->setValue(i, true);
        // Hatch button i gives code 6 + i, so 3 gives 9, and choosing one also switches the main
        // group to option 1.
        EXPECT_EQ(PickState.subCommand, 6 + i);
        EXPECT_EQ(PickState.pickStyle, 2);
        EXPECT_TRUE(palette->Options1->value(1));
    }
}

TEST_F(FormRituTest, ChangeRules) {
    // The current tool again: nothing changes, the pick step stays.
    PickState.pickStep = 1;
    // The handler is called directly because option 0 is already on.
    palette->Option1_Click(0);
    EXPECT_EQ(PickState.pickStep, 1);
    // Dotted while solid: only the code (same style), the step stays.
    palette->Options2->setValue(1, true);
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_EQ(PickState.pickStep, 1);
    // Circle while rectangle: code and style, step back to 0.
    palette->Options2->setValue(3, true);
    // Set again because the change to the rectangle altered the pick style; the 0 below then comes
    // from the circle alone.
    PickState.pickStep = 1;
    palette->Options2->setValue(4, true);
    EXPECT_EQ(PickState.subCommand, 4);
    EXPECT_EQ(PickState.pickStyle, 4);
    EXPECT_EQ(PickState.pickStep, 0);
}

TEST_F(FormRituTest, ZoomToolIsRestoredFirst) {
    PickStateSaved.subCommand = 13;
    PickStateSaved.pickStyle = 0;
    PickState.subCommand = 88;
    PickState.pickStyle = 2;
    // Option 5 stands for code 13, which the saved state holds, so both code and style must end as
    // saved and not as 88 and 2.
    palette->Option1_Click(5);  // text: the restored tool already
    EXPECT_EQ(PickState.subCommand, 13);
    EXPECT_EQ(PickState.pickStyle, 0);
}

TEST_F(FormRituTest, SpacingBox) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The box starts at 100, so 50 after "5" is a fixed replacement and not the previous value.
    // 600 also becomes 50 and is not cut to an upper limit.
    for (const Case& c : {Case{"5", "50"}, Case{"600", "50"}, Case{"", "50"}, Case{"250", "250"}}) {
        palette->Text1->setText(QString::fromLatin1(c.typed));
        palette->Text1_LostFocus();
        EXPECT_EQ(palette->Text1->text(), QString::fromLatin1(c.shown)) << c.typed;
        // The tools read the spacing from RituValues, so the corrected text has to arrive there
        // too.
        EXPECT_EQ(RituValues.spacingText, QString::fromLatin1(c.shown));
    }
}

TEST_F(FormRituTest, CloseAsksFirst) {
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(palette->Form_Unload());
    EXPECT_EQ(OpenPalette, 6);
    boxes.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(palette->Form_Unload());
    EXPECT_EQ(OpenPalette, 0);
    // Each unload attempt asks once, so No and Yes make two boxes. The count is asserted before
    // the first box is indexed.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("終了してよろしいですか？"));
}

}  // namespace
}  // namespace design
