// The layout windows' questions: texts, titles, buttons and the answers taken.
#include "platform/msgbox.h"
#include "shared/plot/layout_questions.h"

#include <gtest/gtest.h>

using platform::MsgButtons;
using platform::MsgResult;

// The paper rows still pass a conversion name, so they also check that it stays out of the paper
// wording; the other two rows use different names to show that text and title are built from the
// argument.
TEST(LayoutQuestions, EndOfThePaperAndOfTheConversionRuns) {
    struct Case {
        bool paper;
        const char* conversion;
        MsgResult answer;
        const char* text;
        const char* title;
        bool ends;
    } cases[] = {
        {true, "ＤＸＦ", MsgResult::Yes, "作図を終了してよろしいですか？", "用紙に印刷", true},
        {true, "ＤＸＦ", MsgResult::No, "作図を終了してよろしいですか？", "用紙に印刷", false},
        {false, "ＤＸＦ", MsgResult::Yes, "ＤＸＦ変換を終了してよろしいですか？", "ＤＸＦファイル変換", true},
        {false, "DXF･SXF", MsgResult::No, "DXF･SXF変換を終了してよろしいですか？", "DXF･SXFファイル変換", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each row, so the counts of one box and one beep below hold per question,
        // not summed over the table.
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(c.answer);
        EXPECT_EQ(shared::plot::ConfirmLayoutEnd(c.paper, QString::fromUtf8(c.conversion)), c.ends);
        // ASSERT rather than EXPECT: with no box recorded, shown()[0] would index an empty list. A
        // failure leaves the whole test, skipping the remaining rows.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(boxes.shown()[0].defaultButton, 1);
        EXPECT_EQ(boxes.beeps(), 1);
    }
}

TEST(LayoutQuestions, SettingsChangeGoesOnOnlyWithOk) {
    for (MsgResult answer : {MsgResult::OK, MsgResult::Cancel}) {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(answer);
        // The expected value follows the scripted answer: OK must give true, Cancel false.
        EXPECT_EQ(shared::plot::ConfirmLayoutReset(), answer == MsgResult::OK);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("配置した内容は無効になります。"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("設定変更確認"));
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OKCancel);
        EXPECT_EQ(boxes.beeps(), 1);
    }
}
