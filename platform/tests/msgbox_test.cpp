/*
 * Checks message boxes and modal dialogs, mostly without a user: a script object in scope answers
 * each MsgBox or ShowModal call and records what was asked. Answers and callbacks are queued
 * before the calls that use them and are taken in the order given. When none is left, a box
 * returns its default button and a dialog is rejected, so no scripted call waits. The last test
 * has no script, so a real box opens and a timer closes it.
 */
#include "platform/modal.h"
#include "platform/msgbox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace platform;

TEST(MsgBox, ButtonSetsInOrderWithJapaneseCaptions) {
    struct Case {
        MsgButtons set;
        QStringList captions;
    };
    const Case cases[] = {
        {MsgButtons::OK, {"OK"}},
        {MsgButtons::OKCancel, {"OK", "キャンセル"}},
        {MsgButtons::AbortRetryIgnore, {"中止", "再試行", "無視"}},
        {MsgButtons::YesNoCancel, {"はい", "いいえ", "キャンセル"}},
        {MsgButtons::YesNo, {"はい", "いいえ"}},
        {MsgButtons::RetryCancel, {"再試行", "キャンセル"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (MsgResult r : ButtonsOf(c.set)) got << ButtonText(r);
        // Comparing whole lists checks order and count together, so an extra, missing or swapped
        // button fails.
        EXPECT_EQ(got, c.captions);
    }
}

TEST(MsgBox, ScriptAnswersInOrderAndRecordsBoxes) {
    ScriptedMsgBoxes script;
    script.answer(MsgResult::No);
    script.answer(MsgResult::Retry);
    EXPECT_EQ(MsgBox("q1", MsgButtons::YesNo, MsgIcon::Question, 2, "T"), MsgResult::No);
    // Leaves out the default button and title, so the second record shows what MsgBox fills in.
    EXPECT_EQ(MsgBox("q2", MsgButtons::RetryCancel, MsgIcon::Exclamation), MsgResult::Retry);
    ASSERT_EQ(script.shown().size(), 2);
    const ShownBox& b = script.shown()[0];
    EXPECT_EQ(b.text, "q1");
    EXPECT_EQ(b.title, "T");
    EXPECT_EQ(b.buttons, MsgButtons::YesNo);
    EXPECT_EQ(b.icon, MsgIcon::Question);
    EXPECT_EQ(b.defaultButton, 2);
    EXPECT_FALSE(b.unanswered);
    // The default title is the application name.
    EXPECT_EQ(script.shown()[1].title, QCoreApplication::applicationName());
}

TEST(MsgBox, UnansweredBoxTakesItsDefaultButton) {
    struct Case {
        MsgButtons set;
        int defaultButton;
        MsgResult expected;
    };
    // Default buttons count from 1: for AbortRetryIgnore, 2 gives Retry and 3 gives Ignore. Zero
    // falls back to the first button just as a number past the end does.
    const Case cases[] = {
        {MsgButtons::AbortRetryIgnore, 2, MsgResult::Retry},
        {MsgButtons::AbortRetryIgnore, 3, MsgResult::Ignore},
        {MsgButtons::YesNoCancel, 1, MsgResult::Yes},
        {MsgButtons::YesNo, 2, MsgResult::No},
        {MsgButtons::OK, 2, MsgResult::OK},          // out of range: the first
        {MsgButtons::RetryCancel, 0, MsgResult::Retry},
    };
    // No answers are queued, so every row takes the default path. Each call adds a record, which
    // makes last() the current row's box.
    ScriptedMsgBoxes script;
    for (const Case& c : cases) {
        EXPECT_EQ(MsgBox("x", c.set, MsgIcon::None, c.defaultButton), c.expected);
        EXPECT_TRUE(script.shown().last().unanswered);
    }
}

TEST(MsgBox, BeepsAreCountedAndScriptsNest) {
    ScriptedMsgBoxes outer;
    Beep();
    {
        // The inner script takes over boxes and beeps until its scope ends. Its two beeps stay out
        // of the outer count, which remains 1.
        ScriptedMsgBoxes inner;
        inner.answer(MsgResult::Cancel);
        Beep();
        Beep();
        EXPECT_EQ(MsgBox("in", MsgButtons::OKCancel), MsgResult::Cancel);
        EXPECT_EQ(inner.beeps(), 2);
    }
    MsgBox("out");
    EXPECT_EQ(outer.beeps(), 1);
    ASSERT_EQ(outer.shown().size(), 1);
    EXPECT_EQ(outer.shown()[0].text, "out");
}

TEST(ShowModal, ScriptFillsDialogsInOrder) {
    ScriptedDialogs script;
    QString seen;
    script.onShow([&](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        seen = edit->text();
        edit->setText("typed");
        // The click runs the connected accept() at once, so the dialog is already accepted when
        // the callback returns.
        d.findChild<QPushButton*>()->click();
    });
    script.onShow([](QDialog& d) { d.reject(); });

    QDialog d1;
    d1.setWindowTitle("first");
    auto* edit = new QLineEdit("initial", &d1);
    auto* ok = new QPushButton("OK", &d1);
    QObject::connect(ok, &QPushButton::clicked, &d1, &QDialog::accept);
    EXPECT_EQ(ShowModal(d1), QDialog::Accepted);
    EXPECT_EQ(seen, "initial");
    EXPECT_EQ(edit->text(), "typed");
    EXPECT_FALSE(d1.isVisible());

    QDialog d2;
    d2.setWindowTitle("second");
    // A new dialog's result is already Rejected. Starting from Accepted proves that the value
    // comes from the callback's reject().
    d2.setResult(QDialog::Accepted);
    EXPECT_EQ(ShowModal(d2), QDialog::Rejected);

    // No callback left: the dialog is rejected, not left waiting.
    QDialog d3;
    d3.setWindowTitle("third");
    EXPECT_EQ(ShowModal(d3), QDialog::Rejected);
    EXPECT_FALSE(d3.isVisible());
    EXPECT_EQ(script.shownTitles(), QStringList({"first", "second", "third"}));
}

TEST(ShowModal, BoxShownFromInsideAScriptedDialog) {
    ScriptedDialogs dialogs;
    ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::Yes);
    // A YesNo box cannot return OK, so this start value shows whether the nested call ran.
    MsgResult inner = MsgResult::OK;
    dialogs.onShow([&](QDialog& d) {
        inner = MsgBox("sure?", MsgButtons::YesNo);
        // 5 is neither Rejected (0) nor Accepted (1), so the test shows that ShowModal passes on
        // any done() code.
        d.done(5);
    });
    QDialog d;
    EXPECT_EQ(ShowModal(d), 5);
    EXPECT_EQ(inner, MsgResult::Yes);
}

// A box with a short text and a long title is wide enough for the window
// manager to show the whole title.
TEST(MsgBoxShown, WideEnoughForItsTitle) {
    const QString titles[] = {QStringLiteral("外観パース新規作成"), QStringLiteral("平面詳細図新規作成"),
                              QStringLiteral("矩計詳細新規作成")};
    for (const QString& title : titles) {
        int width = 0;
        // Must be queued before MsgBox, which blocks: the timer fires inside the box's own event
        // loop.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            // Read while the box is still open, since close() ends the modal loop and lets MsgBox
            // return.
            width = box->width();
            box->close();
        });
        platform::MsgBox(QStringLiteral("作成しますか。"), platform::MsgButtons::OK, platform::MsgIcon::None, 1, title);
        EXPECT_GE(width, platform::TitleRoom(title)) << title.toStdString();
        // Keeps the width check meaningful: TitleRoom must exceed the bare text width, leaving
        // room for more than the title's letters.
        EXPECT_GT(platform::TitleRoom(title), QFontMetrics(QApplication::font()).horizontalAdvance(title));
    }
}
