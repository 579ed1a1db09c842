/*
 * Runs the three entry dialogs without a user. DialogValue, a global, carries the text both ways:
 * a test sets it, calls an input routine, and reads the result back from it. The routine opens its
 * dialog modally, and the callback given to ScriptedDialogs::onShow plays the user, typing through
 * Key and Type and then pressing a button so that the call can return. What the callback notes is
 * checked after that.
 */
#include "platform/modal.h"
#include "platform/twips.h"
#include "shared/dialog_value.h"
#include "shared/entry_dialogs.h"
#include "shared/routines.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using shared::DialogValue;

namespace {
// sendEvent delivers the key straight to the widget and returns once it has been handled, so the
// effect can be read on the next line; window focus plays no part.
void Key(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
void Type(QWidget* w, const QString& text) {
    // Qt's codes for Latin letters are those of the capitals, so "a" is sent as Key_A with the
    // text "a". A character beyond ASCII is sent without a key code of its own and is known by its
    // text alone.
    for (QChar c : text) Key(w, c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown), QString(c));
}

// What a dialog showed when it was opened.
struct Step {
    QString shown;
    QString title;
    QSize size;
    int maxLength = 0;
};

}  // namespace

TEST(EntryDialogs, LayoutOfTheThreeDialogs) {
    // Set before the forms are built, as each must take it into Text1 without being shown.
    DialogValue = "x";
    shared::FormMojin m;
    shared::FormSojin s;
    shared::FormSuin n;
    struct Case {
        shared::EntryDialog* d;
        QString title, ok, cancel;
        int w, h, maxLength;
    };
    const Case cases[] = {
        {&m, "文字入力", "Ｏ　　Ｋ", "中　　止", 2745, 1425, 32767},
        {&s, "寸法入力", "Ｏ　Ｋ", "中　止", 2415, 915, 5},  // wide enough for its title
        {&n, "寸法入力", "Ｏ　Ｋ", "中　止", 4650, 1020, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.d->windowTitle(), c.title);
        EXPECT_EQ(c.d->size(), QSize(platform::Px(c.w), platform::Px(c.h)));
        EXPECT_EQ(c.d->Command1->text(), c.ok);
        EXPECT_EQ(c.d->Command2->text(), c.cancel);
        EXPECT_EQ(c.d->Text1->maxLength(), c.maxLength);
        EXPECT_EQ(c.d->Text1->text(), "x");
        EXPECT_FALSE(c.d->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(c.d->windowFlags() & Qt::WindowMinMaxButtonsHint);
    }
    EXPECT_EQ(m.Label1->text(), "文字を入力して下さい。");
    EXPECT_EQ(m.Text1->geometry(), QRect(8, 32, 169, 25));
    EXPECT_EQ(s.Label1->text(), "寸法");
    EXPECT_EQ(s.Label2->text(), "mm");
    EXPECT_EQ(n.Text1->pos(), QPoint(88, 40));
    EXPECT_EQ(n.Command1->pos(), QPoint(248, 8));
}

TEST(EntryDialogs, MojiInput) {
    struct Case {
        QString initial, typed;
        bool ok;
        QString result;
    };
    const Case cases[] = {
        {"初期値", "", true, "初期値"},
        {"abc", "窓 W-1.5", true, "窓 W-1.5"},  // every key is taken
        {"abc", "xyz", false, ""},               // 中止 leaves "", not "0"
    };
    for (const Case& c : cases) {
        platform::ScriptedDialogs script;
        Step seen;
        DialogValue = c.initial;
        script.onShow([&](QDialog& d) {
            auto& e = dynamic_cast<shared::EntryDialog&>(d);
            seen.shown = e.Text1->text();
            if (!c.typed.isEmpty()) {
                // Selecting all makes the first typed character replace the initial text; without
                // it, "窓 W-1.5" would be added to "abc".
                e.Text1->selectAll();
                Type(e.Text1, c.typed);
            }
            (c.ok ? e.Command1 : e.Command2)->click();
        });
        shared::MojiInput();
        EXPECT_EQ(seen.shown, c.initial);
        EXPECT_EQ(DialogValue, c.result) << c.typed.toStdString();
        EXPECT_EQ(script.shownTitles(), QStringList({"文字入力"}));
    }
}

TEST(EntryDialogs, SunpoInputTakesDigitsOnly) {
    struct Case {
        QString initial, shown, typed;
        bool ok;
        QString result;
    };
    const Case cases[] = {
        {"  910", "910", "", true, "910"},
        {"  910", "910", "", false, "0"},       // 中止 gives "0"
        {"910", "910", "12-3.4a5", true, "12345"},
        {"", "", "1234567", true, "12345"},     // at most 5 characters
        {" 1 2", "12", "\b\b", true, "0"},      // emptied box gives "0"
    };
    for (const Case& c : cases) {
        platform::ScriptedDialogs script;
        Step seen;
        DialogValue = c.initial;
        script.onShow([&](QDialog& d) {
            auto& e = dynamic_cast<shared::EntryDialog&>(d);
            seen.shown = e.Text1->text();
            // The cursor goes to the end with nothing selected, so two backspaces turn "12" into
            // "" one character at a time.
            e.Text1->end(false);
            for (QChar ch : c.typed)
                ch == u'\b' ? Key(e.Text1, Qt::Key_Backspace, "\b") : Type(e.Text1, QString(ch));
            (c.ok ? e.Command1 : e.Command2)->click();
        });
        // The cases that type digits start from an empty box: with "910" already in it, the limit
        // of five characters would leave room for two digits only. Their shown column is therefore
        // not used.
        if (c.typed.startsWith(u'1')) DialogValue.clear();
        shared::SunpoInput();
        EXPECT_EQ(seen.shown, c.typed.startsWith(u'1') ? QString() : c.shown);
        EXPECT_EQ(DialogValue, c.result) << c.typed.toStdString();
    }
}

TEST(EntryDialogs, SuchiInputSetsLabelsAndTakesSignedDecimals) {
    int croffs = 0;
    shared::SetCroffHook([&] { ++croffs; });
    struct Case {
        QString initial, typed;
        bool ok;
        QString result;
    };
    const Case cases[] = {
        {"", "-12.5", true, "-12.5"},
        {"", "", true, "0"},               // empty box on OK gives "0"
        {" 4 5", "", true, "45"},
        {"", "1a2b3c4.5678", true, "1234.5"},  // letters dropped, 6 characters at most
        {"77", "9", false, "0"},
    };
    for (const Case& c : cases) {
        platform::ScriptedDialogs script;
        QStringList labels;
        DialogValue = c.initial;
        script.onShow([&](QDialog& d) {
            auto& e = dynamic_cast<shared::FormSuin&>(d);
            labels = {e.Label1->text(), e.Label2->text(), e.Label3->text()};
            e.Text1->end(false);
            Type(e.Text1, c.typed);
            (c.ok ? e.Command1 : e.Command2)->click();
        });
        EXPECT_EQ(shared::SuchiInput("面積入力", "面積", "㎡", "面積を入力して下さい。"), c.ok);  // Ｏ　Ｋ pressed
        EXPECT_EQ(DialogValue, c.result) << c.typed.toStdString();
        EXPECT_EQ(script.shownTitles(), QStringList({"面積入力"}));
        EXPECT_EQ(labels, QStringList({"面積", "㎡", "面積を入力して下さい。"}));
    }
    // One call of the hook for each of the five cases, whichever button ended the dialog.
    EXPECT_EQ(croffs, 5);
    // The hook holds a reference to the local croffs, so it must be removed before the test
    // returns.
    shared::SetCroffHook({});
}

TEST(EntryDialogs, EnterMovesToOkAndEscDoesNotClose) {
    platform::ScriptedDialogs script;
    bool visibleAfterEnter = false, visibleAfterEsc = false;
    QWidget* focusAfterEnter = nullptr;
    QWidget* ok = nullptr;
    DialogValue = "5";
    script.onShow([&](QDialog& d) {
        auto& e = dynamic_cast<shared::EntryDialog&>(d);
        QApplication::setActiveWindow(&d);
        e.Text1->setFocus();
        Key(e.Text1, Qt::Key_Return, "\r");
        visibleAfterEnter = d.isVisible();
        focusAfterEnter = d.focusWidget();
        ok = e.Command1;
        // A plain QDialog is rejected by Esc; here the dialog must stay open.
        Key(&d, Qt::Key_Escape, "\x1b");
        visibleAfterEsc = d.isVisible();
        d.close();  // the window's close does nothing either
        // The dialog must be ended by a button, or the modal call below would not return.
        if (d.isVisible()) e.Command1->click();
    });
    shared::SunpoInput();
    EXPECT_TRUE(visibleAfterEnter);
    EXPECT_TRUE(visibleAfterEsc);
    // Cancelling would have left "0", so the kept "5" shows that neither Esc nor the close request
    // acted as 中止.
    EXPECT_EQ(DialogValue, "5");
    EXPECT_EQ(focusAfterEnter, ok);
}
