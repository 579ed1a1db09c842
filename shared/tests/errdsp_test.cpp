/*
 * Checks the error reporters ErrDsp and ErrDspK against scripted message boxes, so that no real
 * box opens. One table of expected boxes serves both, and error 9, where the two differ, is tested
 * on its own for each. The fixture counts runs of the main-window enabler and puts the pointer
 * back around each test, because both are set through free functions and outlive a test. Button
 * answers are queued before the call that uses them. The last tests pass the same answers through
 * base::Trap, where they decide whether a failed step is repeated, skipped or ends the procedure.
 */
#include "base/named_failure.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "shared/errdsp.h"

#include <gtest/gtest.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {
const QString kNl = QStringLiteral("\r\n");
// Ends in one blank. A number of zero or more brings a blank of its own where the minus sign would
// stand, so 6 is shown after two blanks and -3 after one.
const QString kCode = QStringLiteral("エラーコード = ");
const QString kOther = QStringLiteral("予期しないエラーが発生しました。");

// What one error number must show. Numbers here fit 16 bits, because the tests narrow them to
// int16_t before the call.
struct Row {
    int number;
    QString text;
    MsgButtons buttons;
    // Counted from 1 in the order of the button set: 2 is Retry in AbortRetryIgnore, 1 is Retry in
    // RetryCancel and OK in a box with OK alone.
    int defaultButton;
    MsgIcon icon;
};

// The expected boxes follow one pattern: a box with OK alone has the Stop icon and a second line
// with the error number, while a box that offers a choice has the Exclamation icon and ends right
// after the line break, without the number.
QList<Row> Rows() {
    const QString data = QStringLiteral("データに間違いがあります。データの内容を確認して下さい。");
    const QString memory = QStringLiteral("メモリまたはテンポラリ領域が不足しています｡");
    const QString ready = QStringLiteral("ディスク・デバイスが準備されていません｡");
    return {
        {6, data + kNl + kCode + " 6", MsgButtons::OK, 1, MsgIcon::Stop},
        {11, data + kNl + kCode + " 11", MsgButtons::OK, 1, MsgIcon::Stop},
        {7, memory + kNl + kCode + " 7", MsgButtons::OK, 1, MsgIcon::Stop},
        {14, memory + kNl + kCode + " 14", MsgButtons::OK, 1, MsgIcon::Stop},
        {28, memory + kNl + kCode + " 28", MsgButtons::OK, 1, MsgIcon::Stop},
        {322, memory + kNl + kCode + " 322", MsgButtons::OK, 1, MsgIcon::Stop},
        {735, memory + kNl + kCode + " 735", MsgButtons::OK, 1, MsgIcon::Stop},
        {31001, memory + kNl + kCode + " 31001", MsgButtons::OK, 1, MsgIcon::Stop},
        {52, QStringLiteral("ファイル名に誤りがあります。確認して下さい。") + kNl + kCode + " 52", MsgButtons::OK, 1, MsgIcon::Stop},
        {53, QStringLiteral("ファイルまたはプログラムが見つかりません。") + kNl + kCode + " 53", MsgButtons::OK, 1, MsgIcon::Stop},
        {57, QStringLiteral("デバイス I/O エラーです。") + kNl, MsgButtons::AbortRetryIgnore, 2, MsgIcon::Exclamation},
        {61, QStringLiteral("ディスクの空き容量が不足しています｡") + kNl, MsgButtons::RetryCancel, 1, MsgIcon::Exclamation},
        {62, QStringLiteral("ファイルにこれ以上データがありません｡") + kNl + kCode + " 62", MsgButtons::OK, 1, MsgIcon::Stop},
        {68, ready + kNl, MsgButtons::RetryCancel, 1, MsgIcon::Exclamation},
        {71, ready + kNl, MsgButtons::RetryCancel, 1, MsgIcon::Exclamation},
        {70, QStringLiteral("書き込みできません｡") + kNl, MsgButtons::RetryCancel, 1, MsgIcon::Exclamation},
        {76, QStringLiteral("指定されたパスが存在しないか、不正です。") + kNl + kCode + " 76", MsgButtons::OK, 1, MsgIcon::Stop},
        {31036, QStringLiteral("ファイルへの書き込み中にエラーが発生しました｡") + kNl, MsgButtons::AbortRetryIgnore, 2, MsgIcon::Exclamation},
        {31037, QStringLiteral("ファイルの読み込み中にエラーが発生しました｡") + kNl, MsgButtons::AbortRetryIgnore, 2, MsgIcon::Exclamation},
        // The numbers the serial port raises (an invalid settings text, a
        // missing port) have their own text.
        {380, QStringLiteral("設定値が不正です。環境設定の内容を確認して下さい。") + kNl + kCode + " 380", MsgButtons::OK, 1, MsgIcon::Stop},
        {8002, QStringLiteral("出力ポートが見つかりません。環境設定の出力ポートを確認して下さい。") + kNl + kCode + " 8002", MsgButtons::OK, 1, MsgIcon::Stop},
        {5, QStringLiteral("処理の呼び出しまたは引数が不正です。") + kNl + kCode + " 5", MsgButtons::OK, 1, MsgIcon::Stop},
        // Numbers nothing raises today: a line of text all the same.
        {0, kOther + kNl + kCode + " 0", MsgButtons::OK, 1, MsgIcon::Stop},
        {-3, kOther + kNl + kCode + "-3", MsgButtons::OK, 1, MsgIcon::Stop},
        {32767, kOther + kNl + kCode + " 32767", MsgButtons::OK, 1, MsgIcon::Stop},
    };
}

class ErrDspTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this fixture's address, so TearDown must replace it before the fixture
        // is destroyed; a later call would otherwise write to a dead object.
        shared::SetMainWindowEnabler([this] { ++enabled; });
        platform::SetPointer(platform::Pointer::Default);
    }
    void TearDown() override {
        shared::SetMainWindowEnabler({});
        platform::SetPointer(platform::Pointer::Default);
    }
    int enabled = 0;
};
}  // namespace

TEST_F(ErrDspTest, EveryRowOfTheMessageTable) {
    for (const Row& row : Rows()) {
        // A new script for each row keeps the box list and the beep count to this one call, which
        // is why index 0 and exactly one beep can be expected below.
        platform::ScriptedMsgBoxes boxes;
        const int16_t answer = shared::ErrDsp(int16_t(row.number));
        // Has to stop the test on failure, since the next line takes element 0 of the list.
        ASSERT_EQ(boxes.shown().size(), 1) << row.number;
        const platform::ShownBox& box = boxes.shown()[0];
        EXPECT_EQ(box.text, row.text) << row.number;
        EXPECT_EQ(box.title, QStringLiteral("エラー確認"));
        EXPECT_EQ(box.buttons, row.buttons) << row.number;
        EXPECT_EQ(box.defaultButton, row.defaultButton) << row.number;
        EXPECT_EQ(box.icon, row.icon) << row.number;
        EXPECT_EQ(boxes.beeps(), 1);
        // Unanswered, the box takes its default: Retry (1) or OK (0).
        EXPECT_EQ(answer, row.defaultButton == 2 || row.buttons == MsgButtons::RetryCancel ? 1 : 0)
            << row.number;
    }
}

TEST_F(ErrDspTest, ButtonsMapToAnswers) {
    struct Case {
        int number;
        MsgResult pressed;
        int16_t answer;
    };
    // Abort, Cancel and OK share the answer 0, Retry gives 1 and Ignore gives 2, whichever number
    // raised the box.
    const Case cases[] = {
        {57, MsgResult::Abort, 0}, {57, MsgResult::Retry, 1}, {57, MsgResult::Ignore, 2},
        {61, MsgResult::Cancel, 0}, {61, MsgResult::Retry, 1},
        {70, MsgResult::Cancel, 0}, {31037, MsgResult::Ignore, 2},
        {7, MsgResult::OK, 0},
    };
    for (const Case& c : cases) {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(c.pressed);
        EXPECT_EQ(shared::ErrDsp(int16_t(c.number)), c.answer) << c.number;
    }
}

TEST_F(ErrDspTest, Error9IsSilentButStillRestoresPointerAndWindow) {
    platform::ScriptedMsgBoxes boxes;
    platform::SetPointer(platform::Pointer::Hourglass);
    // 2 is the answer Ignore gives, so a caller carries on as if the user had chosen to skip the
    // failure.
    EXPECT_EQ(shared::ErrDsp(9), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.beeps(), 0);
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::ArrowHourglass);
    EXPECT_EQ(enabled, 1);
}

TEST_F(ErrDspTest, OnlyTheHourglassIsChanged) {
    const platform::Pointer cases[][2] = {
        {platform::Pointer::Hourglass, platform::Pointer::ArrowHourglass},
        {platform::Pointer::ArrowHourglass, platform::Pointer::ArrowHourglass},
        {platform::Pointer::Default, platform::Pointer::Default},
    };
    for (auto& c : cases) {
        platform::ScriptedMsgBoxes boxes;
        platform::SetPointer(c[0]);
        // Error 53 has OK alone, so the unanswered box closes with its default and the loop needs
        // no queued answer.
        shared::ErrDsp(53);
        EXPECT_EQ(platform::CurrentPointer(), c[1]);
    }
    // One run for each of the three calls: the window is enabled even where the pointer stays as
    // it was.
    EXPECT_EQ(enabled, 3);
}

TEST_F(ErrDspTest, ReporterDrivesTheStepTrap) {
    platform::ScriptedMsgBoxes boxes;
    // Retry twice, then ignore: the box comes back as often as the user retries.
    boxes.answer(MsgResult::Retry);
    boxes.answer(MsgResult::Retry);
    boxes.answer(MsgResult::Ignore);
    base::Trap trap(shared::ErrDspReporter());
    int runs = 0;
    bool after = false;
    // A skipped failure still counts as a step that lets the procedure go on, hence true. The body
    // runs three times: the first try and one for each of the two retries.
    EXPECT_TRUE(trap.step([&] {
        ++runs;
        base::Raise(base::err::DeviceIO);
    }));
    trap.step([&] { after = true; });
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(after);
    EXPECT_EQ(boxes.shown().size(), 3);

    // Abort leaves the procedure; a later step does not run.
    boxes.answer(MsgResult::Abort);
    // A separate trap, because Abort ends the trap it is given to: its later steps are passed
    // over.
    base::Trap trap2(shared::ErrDspReporter());
    bool later = false;
    EXPECT_FALSE(trap2.step([] { base::Raise(base::err::LoadFailed); }));
    trap2.step([&] { later = true; });
    EXPECT_FALSE(later);

    // Error 9 is skipped silently; a number beyond 16 bits keeps its value.
    const int before = int(boxes.shown().size());
    base::Trap trap3(shared::ErrDspReporter());
    EXPECT_TRUE(trap3.step([] { base::Raise(base::err::Subscript); }));
    EXPECT_EQ(boxes.shown().size(), before);
    // 70000 does not fit 16 bits and would wrap to 4464, so the text checked below shows that the
    // reporter does not narrow the number it displays.
    trap3.step([] { base::Raise(70000); });
    EXPECT_TRUE(boxes.shown().last().text.endsWith(QStringLiteral("エラーコード =  70000")));
}

// The structural program's reporter: the same table; error 9 is shown.
TEST_F(ErrDspTest, StructuralReporterUsesTheSameTableAndShowsError9) {
    for (const Row& row : Rows()) {
        platform::ScriptedMsgBoxes boxes;
        shared::ErrDspK(int16_t(row.number));
        ASSERT_EQ(boxes.shown().size(), 1) << row.number;
        EXPECT_EQ(boxes.shown()[0].text, row.text) << row.number;
        EXPECT_EQ(boxes.shown()[0].buttons, row.buttons) << row.number;
    }
    struct Case {
        int number;
        MsgResult pressed;
        int16_t answer;
    } cases[] = {{53, MsgResult::OK, 0}, {61, MsgResult::Retry, 1}, {61, MsgResult::Cancel, 0},
                 {57, MsgResult::Ignore, 2}, {31037, MsgResult::Abort, 0}, {31037, MsgResult::Retry, 1}};
    for (const Case& c : cases) {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(c.pressed);
        EXPECT_EQ(shared::ErrDspK(int16_t(c.number)), c.answer) << c.number;
    }
    platform::ScriptedMsgBoxes boxes;
    platform::SetPointer(platform::Pointer::Hourglass);
    // The loops above also call the reporter in this same test, so the enabler is measured from
    // here and not from zero.
    const int before = enabled;
    // Unlike ErrDsp, which answers 2 without a box, this one shows error 9 with OK alone and
    // answers 0, the same as Abort.
    EXPECT_EQ(shared::ErrDspK(9), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("表の範囲外の要素を参照しました。") + kNl + kCode + " 9");
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Stop);
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::ArrowHourglass);
    EXPECT_EQ(enabled, before + 1);
}

// A failure raised with a file to name (a lock file that is held or cannot be
// replaced) shows the file under the row's text, in both reporters; the
// next failure without one shows the row alone.
TEST_F(ErrDspTest, FailureNamingAFileShowsTheFile) {
    platform::ScriptedMsgBoxes boxes;
    // Cancel must be queued: an unanswered box for PermissionDenied would take its default, Retry,
    // and the step, which fails each time, would repeat without end.
    for (int i = 0; i < 4; ++i) boxes.answer(MsgResult::Cancel);
    base::Trap trap(shared::ErrDspReporter());
    trap.step([] { base::RaiseNamingFile(base::err::PermissionDenied, "/data/DATA3/MPLNDAT.IDX.lck"); });
    // Each failure gets its own trap, since the Cancel before it has ended the previous one and a
    // further step there would not run.
    base::Trap trap2(shared::ErrDspReporter());
    trap2.step([] { base::RaiseNamingFile(base::err::PathNotFound, "/data/DATA3/MPLNDAT.IDX.lck"); });
    base::Trap trap3(shared::ErrDspReporter());
    // The path handed to plain Raise is not shown to the user; only RaiseNamingFile puts a file
    // into the box, as the third text below confirms.
    trap3.step([] { base::Raise(base::err::PermissionDenied, "/data/DATA3/MPLNDAT.IDX.lck"); });
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("書き込みできません｡") + kNl + QStringLiteral("ファイル: /data/DATA3/MPLNDAT.IDX.lck"));
    // With an error number in the row, the file comes on a third line after it. The row of the
    // first box already ends in a line break, so there the file follows directly.
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("指定されたパスが存在しないか、不正です。") + kNl + kCode + " 76" + kNl +
                                         QStringLiteral("ファイル: /data/DATA3/MPLNDAT.IDX.lck"));
    EXPECT_EQ(boxes.shown()[2].text, QStringLiteral("書き込みできません｡") + kNl);
    // The plain failure leaves no name behind that a later box could pick up.
    EXPECT_TRUE(base::FileNamedByFailure().isEmpty());
}
