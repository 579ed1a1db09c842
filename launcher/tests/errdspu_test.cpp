/*
 * Checks the error box of ErrDspU: which text, buttons and icon an error number gets, and which
 * answer code the pressed button turns into. ScriptedMsgBoxes takes the place of real boxes: a
 * test sets the button to press, calls ErrDspU and then reads back what was shown. The last test
 * feeds such answers into a base::Trap, where they decide whether a step runs again or is left.
 */
#include "launcher/errdspu.h"

#include "platform/busy.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

TEST(ErrDspU, BoxesAndAnswers) {
    struct Case {
        int number;
        MsgResult press;
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
        int defaultButton;
        int answer;
    };
    // The answer follows the button: OK, Abort and Cancel give 0, Retry gives 1 and Ignore 2. Only
    // the OK boxes print the code, with a blank in the place of a minus sign, so 53 has two blanks
    // after "=" and -3 has one.
    const Case cases[] = {
        {53, MsgResult::OK, "ファイルまたはプログラムが見つかりません。\r\nエラーコード =  53", MsgButtons::OK, MsgIcon::Stop, 1, 0},
        {9, MsgResult::OK, "表の範囲外の要素を参照しました。\r\nエラーコード =  9", MsgButtons::OK, MsgIcon::Stop, 1, 0},
        {1234, MsgResult::OK, "予期しないエラーが発生しました。\r\nエラーコード =  1234", MsgButtons::OK, MsgIcon::Stop, 1, 0},
        {-3, MsgResult::OK, "予期しないエラーが発生しました。\r\nエラーコード = -3", MsgButtons::OK, MsgIcon::Stop, 1, 0},
        {11, MsgResult::OK, "データに間違いがあります。データの内容を確認して下さい。\r\nエラーコード =  11", MsgButtons::OK, MsgIcon::Stop, 1, 0},
        {735, MsgResult::OK, "メモリまたはテンポラリ領域が不足しています｡\r\nエラーコード =  735", MsgButtons::OK, MsgIcon::Stop, 1, 0},
        {57, MsgResult::Ignore, "デバイス I/O エラーです。\r\n", MsgButtons::AbortRetryIgnore, MsgIcon::Exclamation, 2, 2},
        {31036, MsgResult::Retry, "ファイルへの書き込み中にエラーが発生しました｡\r\n", MsgButtons::AbortRetryIgnore, MsgIcon::Exclamation, 2, 1},
        {31037, MsgResult::Abort, "ファイルの読み込み中にエラーが発生しました｡\r\n", MsgButtons::AbortRetryIgnore, MsgIcon::Exclamation, 2, 0},
        {70, MsgResult::Retry, "書き込みできません｡\r\n", MsgButtons::RetryCancel, MsgIcon::Exclamation, 1, 1},
        {71, MsgResult::Cancel, "ディスク・デバイスが準備されていません｡\r\n", MsgButtons::RetryCancel, MsgIcon::Exclamation, 1, 0},
        {61, MsgResult::Cancel, "ディスクの空き容量が不足しています｡\r\n", MsgButtons::RetryCancel, MsgIcon::Exclamation, 1, 0},
    };
    for (const Case& c : cases) {
        // A new script for each case starts the counts at zero, so one box and one beep are exact.
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(c.press);
        EXPECT_EQ(launcher::ErrDspU(int16_t(c.number)), c.answer) << c.number;
        ASSERT_EQ(boxes.shown().size(), 1);
        const platform::ShownBox& b = boxes.shown().first();
        EXPECT_EQ(b.text, c.text) << c.number;
        EXPECT_EQ(b.title, "エラー確認");
        EXPECT_EQ(b.buttons, c.buttons) << c.number;
        EXPECT_EQ(b.icon, c.icon) << c.number;
        EXPECT_EQ(b.defaultButton, c.defaultButton) << c.number;
        EXPECT_EQ(boxes.beeps(), 1);
    }
}

TEST(ErrDspU, HourglassBecomesArrowWithHourglass) {
    platform::ScriptedMsgBoxes boxes;
    platform::SetPointer(platform::Pointer::Hourglass);
    launcher::ErrDspU(53);
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::ArrowHourglass);
    platform::SetPointer(platform::Pointer::Default);
    launcher::ErrDspU(53);
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
}

TEST(ErrDspU, DrivesTheStepTrap) {
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::Retry);
    base::Trap trap(launcher::ErrDspUReporter());
    int runs = 0;
    EXPECT_TRUE(trap.step([&] {
        // The first run fails with 70, Retry answers 1 and the trap repeats the step; the second
        // run succeeds, so step returns true.
        if (++runs == 1) base::Raise(70);
    }));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(trap.step([] { base::Raise(9); }));  // the OK box: leave
    EXPECT_EQ(boxes.shown().size(), 2);
}
