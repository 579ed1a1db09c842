/*
 * Checks the input and dialog helpers of the platform layer by driving real Qt widgets and
 * comparing the resulting text, signals, focus and cursor. Keyboard tests send events straight to
 * the widget through Key and Type, so the outcome is ready when the call returns. Where a message
 * box or a folder dialog would wait for a person, ScriptedMsgBoxes and ScriptedDialogs are created
 * first and take over. Signals are collected in local lists or counters captured by reference, and
 * the tests compare both how many arrived and in which order where it matters. The widgets need a
 * QApplication to exist before the tests run.
 */
#include "platform/busy.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/controls.h"
#include "platform/ui/focus_validator.h"
#include "platform/ui/folder_chooser.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QCursor>
#include <QtCore/QFileInfo>
#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// Key presses as the window system delivers them.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // sendEvent delivers synchronously and does not take ownership, so both events can live on the
    // stack.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Qt's key codes for ASCII letters equal the upper-case character, so 'a' is sent as Key_A
        // (65) while the text still carries "a". Characters from 128 up have no such match and are
        // recognised by their text alone.
        const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        Key(w, key, Qt::NoModifier, QString(c));
    }
}
}  // namespace

TEST(Twips, ConversionAndPlacement) {
    // Pairs of twips and expected pixels around the rounding point: 7 / 15 is 0.47 and gives 0, 8
    // / 15 is 0.53 and gives 1.
    const int cases[][2] = {{0, 0}, {15, 1}, {7, 0}, {8, 1}, {2745, 183}, {1425, 95}, {-15, -1}};
    for (auto& c : cases) EXPECT_EQ(Px(c[0]), c[1]) << c[0];
    EXPECT_EQ(Tw(183), 2745);
    QWidget parent;
    QWidget* w = MakeAt<QWidget>(&parent, 120, 480, 2535, 375);
    // Each value is divided by 15: 120 gives 8, 480 gives 32, 2535 gives 169 and 375 gives 25.
    EXPECT_EQ(w->geometry(), QRect(8, 32, 169, 25));
    QLineEdit* t = MakeTextBox(&parent, 0, 0, 800, 360, 5);
    EXPECT_EQ(t->maxLength(), 5);
}

TEST(ControlArray, IndexesNeedNotBeContiguous) {
    QWidget parent;
    ControlArray<QLabel> labels;
    labels.set(1, new QLabel(&parent));
    labels.set(5, new QLabel(&parent));
    EXPECT_EQ(labels.count(), 2);
    EXPECT_EQ(labels.lbound(), 1);
    EXPECT_EQ(labels.ubound(), 5);
    // Reading a gap must not create an entry; the lookup returns nullptr and leaves the array as
    // it was.
    EXPECT_EQ(labels[3], nullptr);
    EXPECT_EQ(labels.indexOf(labels[5]), 5);
    // The parent is a valid object but was never put in the array, so the search runs to its end
    // and gives -1.
    EXPECT_EQ(labels.indexOf(&parent), -1);
}

TEST(OptionGroup, ClickOnlyOnChangeAndCanBeAllClear) {
    QWidget w;
    OptionGroup group;
    for (int i = 0; i < 3; ++i) group.add(i, new QRadioButton(&w));
    QList<int> clicks;
    QObject::connect(&group, &OptionGroup::Click, [&](int i) { clicks << i; });
    // -1 stands for "no option set", which is also the state before the first choice.
    EXPECT_EQ(group.selected(), -1);

    group.setValue(1, true);
    group.setValue(1, true);   // already set: no Click
    group.setValue(2, true);
    EXPECT_EQ(clicks, QList<int>({1, 2}));
    // Setting option 2 has to clear option 1 without a Click for the cleared one; the list above
    // holds only 1 and 2.
    EXPECT_FALSE(group.value(1));
    group.setValue(2, false);  // clearing raises nothing, leaves all clear
    EXPECT_EQ(group.selected(), -1);
    group.setValue(2, true);   // set again after clearing: a change
    EXPECT_EQ(clicks, QList<int>({1, 2, 2}));

    // A person's clicks: the set option stays set and raises nothing.
    clicks.clear();
    group.button(2)->click();
    EXPECT_TRUE(group.value(2));
    group.button(0)->click();
    EXPECT_EQ(group.selected(), 0);
    EXPECT_FALSE(group.value(2));
    EXPECT_EQ(clicks, QList<int>({0}));
    group.clearAll();
    EXPECT_EQ(group.selected(), -1);
    // Still the single click on option 0: clearAll raised nothing.
    EXPECT_EQ(clicks.size(), 1);
}

TEST(CodeCombo, IndexSetByCodeRaisesClick) {
    CodeCombo combo;
    combo.addItems({"A1", "A2", "A3"});
    int clicks = 0;
    QObject::connect(&combo, &CodeCombo::Click, [&] { ++clicks; });
    combo.setListIndex(2);
    EXPECT_EQ(combo.listIndex(), 2);
    combo.setListIndex(2);
    // Two calls with the same index give two Clicks, because setListIndex emits without comparing
    // old and new.
    EXPECT_EQ(clicks, 2);
    combo.setListIndex(7);  // outside the list: no choice
    EXPECT_EQ(combo.listIndex(), -1);
    // Filling the list or changing the index quietly raises nothing.
    combo.addItem("A4");
    combo.setCurrentIndex(1);
    // The third Click comes from setListIndex(7), which raises it even though the choice was
    // cleared. addItem and setCurrentIndex do not emit activated, the signal that CodeCombo turns
    // into Click.
    EXPECT_EQ(clicks, 3);
}

TEST(KeyFilter, DropsRefusedCharactersAndPassesControlKeys) {
    struct Case {
        QString allowed;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {"0123456789", "12a-.3", "123"},
        {"0123456789-.", "-12.5x", "-12.5"},
        {"0123456789", "１２", ""},  // full-width digits are other characters
    };
    for (const Case& c : cases) {
        QLineEdit edit;
        KeyFilter::AllowOnly(&edit, c.allowed);
        Type(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.typed.toStdString();
    }
    QLineEdit edit;
    KeyFilter::AllowOnly(&edit, "0123456789");
    Type(&edit, "123");
    // From "123" with the cursor at the end: Backspace leaves "12", Left puts the cursor between 1
    // and 2, and Delete removes the 2. All three keys must get past a filter that allows digits
    // only.
    Key(&edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
    Key(&edit, Qt::Key_Left);
    Key(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "1");
    Key(&edit, Qt::Key_A, Qt::ControlModifier, "\x01");  // select all passes
    Type(&edit, "9");
    // The 9 replaces the selected "1". Had the filter swallowed Ctrl+A, the text would now be
    // "19".
    EXPECT_EQ(edit.text(), "9");
}

TEST(KeyFilter, HandlerCanReplaceACharacter) {
    QLineEdit edit;
    QList<int> seen;
    // The handler gets the character code and returns the one to enter instead: 'a' is 97 and
    // becomes 65, 'A'.
    new KeyFilter(&edit, [&](int k) {
        seen << k;
        return (k >= 'a' && k <= 'z') ? k - 32 : k;
    });
    Type(&edit, "ab1");
    Key(&edit, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(edit.text(), "AB1");
    // The codes are recorded before replacement, hence lower case, and Return reaches the handler
    // as 13.
    EXPECT_EQ(seen, QList<int>({'a', 'b', '1', 13}));
}

TEST(FocusValidator, RefusedValueBeepsRestoresAndKeepsFocus) {
    ScriptedMsgBoxes boxes;
    QWidget w;
    auto* box = new QLineEdit("500", &w);
    auto* other = new QLineEdit(&w);
    int committed = 500;
    // The validator both judges and commits: committed changes only on the path that returns true,
    // so a refused text leaves no trace in it.
    new FocusValidator(box, [&](const QString& t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok || v < 0 || v > 5000) return false;
        committed = v;
        return true;
    });
    w.show();
    // A widget has keyboard focus only while its window is active, so the window is activated
    // before setFocus.
    QApplication::setActiveWindow(&w);
    box->setFocus();
    QApplication::processEvents();
    // The steps below are about losing focus and would mean nothing if the box never had it, so
    // the test stops here on failure.
    ASSERT_TRUE(box->hasFocus());

    // 9000 is above the limit of 5000. The refusal is expected to beep once, put back "500" and
    // pull the focus back from the other box.
    box->setText("9000");
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(box->text(), "500");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(committed, 500);

    box->setText("1200");
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Still one beep: an accepted value makes no sound and lets the focus go.
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(committed, 1200);
    EXPECT_TRUE(other->hasFocus());

    // The old value is the last one accepted.
    box->setFocus(Qt::TabFocusReason);
    box->setText("abc");
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // "abc" fails in toInt. The text goes back to 1200, accepted in between, and not to the 500
    // the box was created with.
    EXPECT_EQ(box->text(), "1200");
    EXPECT_EQ(boxes.beeps(), 2);
}

TEST(BusyPointer, HourglassBlocksInputAndIsRestored) {
    EXPECT_EQ(CurrentPointer(), Pointer::Default);
    EXPECT_FALSE(IsBusy());
    {
        BusyPointer busy;
        EXPECT_TRUE(IsBusy());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The pointer is changed inside the scope of busy to show that the arrow with hourglass
        // does not count as busy, and that leaving the scope still brings back the default.
        SetPointer(Pointer::ArrowHourglass);
        EXPECT_FALSE(IsBusy());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    EXPECT_EQ(CurrentPointer(), Pointer::Default);
    // A null override cursor shows that no entry was left on Qt's cursor stack.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ReentryGuard, SecondEntryIsRefused) {
    bool running = false;
    int inner = 0;
    // A std::function captured by reference lets the lambda call itself by name.
    std::function<void(int)> handler = [&](int depth) {
        ReentryGuard g(running);
        if (!g) return;
        ++inner;
        if (depth < 3) handler(depth + 1);
    };
    handler(0);
    // The nested call finds the flag set and returns at once. Without the guard the depths 0 to 3
    // would each count and inner would be 4.
    EXPECT_EQ(inner, 1);
    // The refused guard must not clear the flag; only the one that set it does so, which lets the
    // next call in.
    EXPECT_FALSE(running);
    handler(0);
    EXPECT_EQ(inner, 2);
}

TEST(ChooseFolder, ScriptedChoiceAndCancel) {
    QTemporaryDir dir;
    ScriptedDialogs script;
    // The steps answer the dialogs in order: this one serves the first ChooseFolder call, the
    // rejecting one the second.
    script.onShow([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        fd.selectFile(dir.path());
        d.accept();  // the file dialog's own accept checks the choice
    });
    script.onShow([](QDialog& d) { d.reject(); });
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(ChooseFolder(nullptr, "フォルダの選択", QDir::tempPath())).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(ChooseFolder(nullptr, "フォルダの選択", dir.path()), QString());
    EXPECT_EQ(script.shownTitles().value(0), "フォルダの選択");
}

TEST(ProgressPace, ShowsTheFirstAndLastStepAndOtherwiseOncePerInterval) {
    platform::ProgressPace slow(60000);
    EXPECT_TRUE(slow.Due(1, 5000));
    // The interval has to outlast this loop for the steps to stay silent. ASSERT stops at the
    // first wrong step instead of reporting thousands.
    for (int i = 2; i < 5000; ++i) ASSERT_FALSE(slow.Due(i, 5000)) << i;
    EXPECT_TRUE(slow.Due(5000, 5000)) << "the last count is always shown";
    // With an interval of 0 each step is due.
    platform::ProgressPace every(0);
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(every.Due(i, 10)) << i;
}
