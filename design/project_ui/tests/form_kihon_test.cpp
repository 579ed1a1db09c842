/*
 * Exercises the basic settings dialog: how it repairs stored values on opening, checks each field
 * on leaving, and takes or refuses a project code. The numeric fields write straight to ModuleSize
 * and ProjectSettings when they are left, whereas the code is stored only when Command1 accepts
 * it. Cancelling therefore keeps numbers already entered but not the code. The tests call the
 * LostFocus handlers directly after setText, because setting text moves no focus. Those globals
 * outlive a form, so a loop that needs the starting values resets them first.
 */
#include "design/project/project_index.h"
#include "design/project_ui/dir_list.h"
#include "design/project_ui/form_kihon.h"
#include "design/project_ui/tests/project_ui_test_support.h"
#include "platform/ui/code_combo.h"

#include <QtCore/QDir>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace design;

namespace {

// Types each character into the box as key presses.
void Type(QWidget* box, const QString& text) {
    for (QChar c : text) {
        // Qt's key codes for ASCII letters equal the upper-case character, so "a" is sent as key A
        // while the event text keeps the lower case. Other characters have no such code and are
        // carried by the text alone.
        int key = c.toUpper().unicode();
        if (c.unicode() >= 0x80) key = Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so an event on the stack is enough and the keys
        // arrive in order.
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &release);
    }
}

// Gives each test a valid data folder before a form is built, since the dialog shows FolderList(1)
// on opening.
class FormKihonTest : public project_ui_test::ProjectUiTest {
protected:
    void SetUp() override {
        ProjectUiTest::SetUp();
        FolderList(1) = program.dataPath();
    }
    // Settings 2 to 6 hold the eaves heights of floors one to five, so entry i of the list belongs
    // to field Text5[i].
    static QList<int> eaves() {
        QList<int> out;
        for (int k = 2; k <= 6; ++k) out << ProjectSettings(k);
        return out;
    }
};

// Stores unusable values and expects the constructor alone to replace them, in the globals as well
// as in the boxes. Setting 8 belongs to Text3, 9 to Combo1, 1 to Text4 and 7 to Combo2. Eaves of
// zero become steps of 3000.
TEST_F(FormKihonTest, OpeningRepairsStoredValues) {
    ModuleSize = 2050;
    ProjectSettings(8) = 20;
    ProjectSettings(9) = 7;
    ProjectSettings(1) = -6000;
    ProjectSettings(7) = 0;
    for (int k = 2; k <= 6; ++k) ProjectSettings(k) = 0;
    FormKihon form;
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_EQ(form.Text2->text(), "1820");
    EXPECT_EQ(form.Text3->text(), "105");
    EXPECT_EQ(form.Combo1->currentText(), "3");
    EXPECT_EQ(form.Text4->text(), "500");
    EXPECT_EQ(form.Combo2->currentText(), QStringLiteral("木造"));
    EXPECT_EQ(eaves(), (QList<int>{3000, 6000, 9000, 12000, 15000}));
    EXPECT_EQ(form.Text6->text(), QDir::cleanPath(program.dataPath()));
}

TEST_F(FormKihonTest, EavesRaisedToTheFloorBelowAndRowsAboveTheFloorCountDisabled) {
    // Each height is raised to at least the one below it: 2000 becomes 3000, and the zeros above
    // follow. Floors beyond the count of two are repaired as well, although their fields are
    // disabled.
    const int stored[] = {3000, 2000, 0, 0, 0};
    for (int k = 2; k <= 6; ++k) ProjectSettings(k) = static_cast<int16_t>(stored[k - 2]);
    ProjectSettings(9) = 2;
    FormKihon form;
    EXPECT_EQ(eaves(), (QList<int>{3000, 3000, 3000, 3000, 3000}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form.Text5[i]->isEnabled(), i < 2) << i;
        EXPECT_EQ(form.Label2[i]->isEnabled(), i < 2) << i;
        // Label2 holds two groups of five, so each floor has a label at i and another at i + 5.
        EXPECT_EQ(form.Label2[i + 5]->isEnabled(), i < 2) << i;
    }
    // Index 3 means four floors, and the fields follow once the box is left.
    form.Combo1->setCurrentIndex(3);
    form.Combo1_LostFocus();
    EXPECT_EQ(ProjectSettings(9), 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(form.Text5[i]->isEnabled(), i < 4) << i;
}

TEST_F(FormKihonTest, CodeFieldTypingAndLeaving) {
    FormKihon form;
    // The dot and the backslash are dropped as they are typed and letters turn to capitals,
    // leaving ABC1. The next call types on after that text, where the hyphen is dropped and the
    // half-width kana is kept.
    Type(form.Text1, "ab.\\c1");
    EXPECT_EQ(form.Text1->text(), "ABC1");
    Type(form.Text1, QString::fromUtf8("-xｱ"));
    EXPECT_EQ(form.Text1->text(), QString::fromUtf8("ABC1Xｱ"));
    // Text set as a whole bypasses the key filter, so leaving the field rebuilds it: capitals, no
    // hyphen, at most six characters. A slash survives this step and is refused only when the code
    // is decided.
    const struct {
        const char* text;
        const char* rebuilt;
    } cases[] = {{"ab-z9", "ABZ9"}, {"abcdefgh", "ABCDEF"}, {"ｱｲ12", "ｱｲ12"}, {"a/b", "A/B"}};
    for (const auto& c : cases) {
        form.Text1->setText(QString::fromUtf8(c.text));
        form.Text1_LostFocus();
        EXPECT_EQ(form.Text1->text(), QString::fromUtf8(c.rebuilt)) << c.text;
    }
}

TEST_F(FormKihonTest, NumericFieldsStoreInRangeAndRefuseTheRest) {
    FormKihon form;
    struct Case {
        QLineEdit* box;
        const char* typed;
        bool accepted;
        int16_t* stored;
        int expected;
    };
    // Refused entries come before the accepted one for each box, so they can be compared with the
    // starting value: 2011 leaves the module at 1820, then 1910 replaces it. The pointers go to
    // the live globals, so each check reads the value as it is after that entry.
    const Case cases[] = {
        {form.Text2, "2011", false, &ModuleSize, 1820},
        {form.Text2, "", false, &ModuleSize, 1820},
        {form.Text2, "1910", true, &ModuleSize, 1910},
        {form.Text3, "49", false, &ProjectSettings(8), 105},
        {form.Text3, "400", true, &ProjectSettings(8), 400},
        {form.Text4, "5001", false, &ProjectSettings(1), 500},
        {form.Text4, "5000", true, &ProjectSettings(1), 5000},
    };
    int beeps = 0;
    for (const Case& c : cases) {
        const QString before = c.box->text();
        c.box->setText(c.typed);
        bool ok = false;
        if (c.box == form.Text2) ok = form.Text2_LostFocus();
        if (c.box == form.Text3) ok = form.Text3_LostFocus();
        if (c.box == form.Text4) ok = form.Text4_LostFocus();
        EXPECT_EQ(ok, c.accepted) << c.typed;
        EXPECT_EQ(*c.stored, c.expected) << c.typed;
        // A refused entry is replaced by the text the box had before, so the display and the
        // stored value stay in step.
        EXPECT_EQ(c.box->text(), c.accepted ? QString(c.typed) : before) << c.typed;
        if (!c.accepted) ++beeps;
    }
    // One beep for each refusal, four in this table.
    EXPECT_EQ(boxes.beeps(), beeps);
}

// An accepted height lifts lower ones above it and leaves higher ones alone. With 10000 on the
// second floor the third rises from 9000 to 10000, but 12000 and 15000 stay; 20000 lifts
// everything above. A height equal to the floor below is allowed, as 9000 on the fourth floor
// shows.
TEST_F(FormKihonTest, EavesEntriesRaiseTheFloorsAbove) {
    const struct {
        int floor;  // 0-based field
        const char* typed;
        bool accepted;
        QList<int> after;
    } cases[] = {
        {1, "10000", true, {3000, 10000, 10000, 12000, 15000}},
        {1, "20000", true, {3000, 20000, 20000, 20000, 20000}},
        {0, "400", false, {3000, 6000, 9000, 12000, 15000}},  // below the foundation (500)
        {0, "", false, {3000, 6000, 9000, 12000, 15000}},
        {4, "40000", false, {3000, 6000, 9000, 12000, 15000}},  // beyond 16 bits
        {3, "9000", true, {3000, 6000, 9000, 9000, 15000}},
    };
    for (const auto& c : cases) {
        // An accepted case changes the stored heights, so each case starts again from 3000, 6000,
        // 9000, 12000 and 15000.
        design::ResetStartState();
        FolderList(1) = program.dataPath();
        FormKihon form;
        form.Text5[c.floor]->setText(c.typed);
        EXPECT_EQ(form.Text5_LostFocus(c.floor), c.accepted) << c.typed;
        EXPECT_EQ(eaves(), c.after) << c.typed;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(form.Text5[i]->text(), QString::number(c.after[i])) << c.typed;
    }
}

TEST_F(FormKihonTest, DecideRefusesMissingOrInvalidCodes) {
    // A null message marks codes with unusable characters, for which only the leading mark of the
    // text is checked. Six spaces count as no code at all.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {{"", "ファイル名を6文字以内で入れて下さい。"},
                 {"      ", "ファイル名を6文字以内で入れて下さい。"},
                 {"A/B", nullptr},
                 {"A B", nullptr},
                 {"漢字", nullptr}};
    for (const auto& c : cases) {
        FormKihon form;
        form.Text1->setText(QString::fromUtf8(c.code));
        form.Command1_Click();
        EXPECT_EQ(form.result(), 0) << c.code;
        ASSERT_FALSE(boxes.shown().isEmpty());
        // Messages pile up over the loop, so the last one belongs to the current code.
        const QString shown = boxes.shown().last().text;
        if (c.message) EXPECT_EQ(shown, QString::fromUtf8(c.message));
        else EXPECT_TRUE(shown.startsWith(QStringLiteral("※"))) << c.code;
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("基本設定"));
        EXPECT_TRUE(ProjectCode.isEmpty());
    }
}

TEST_F(FormKihonTest, DecideTakesCodeFolderAndStructure) {
    QDir().mkpath(program.path() + "other");
    // Starts on another floor so that the return to floor 1 on acceptance can be seen.
    CurrentFloor = 3;
    FormKihon form;
    form.Text1->setText("ab12");
    // The structure is stored counting from one, so index 2 becomes 3 in setting 7.
    form.Combo2->setCurrentIndex(2);
    form.Drive1_Change(program.path() + "other");
    EXPECT_EQ(form.Text6->text(), program.path() + "other/");
    form.Command1_Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ProjectCode, "AB12");
    EXPECT_EQ(FolderList(1), program.path() + "other/");
    EXPECT_EQ(ProjectSettings(7), 3);
    EXPECT_EQ(CurrentFloor, 1);
}

// 新規作成 with the code of a stored project used to open that project's
// plan, which the next save then overwrote.
TEST_F(FormKihonTest, NewProjectWithTheCodeOfAStoredOneIsRefused) {
    const QString data = program.dataPath();
    UpdateProjectIndex(data, QStringLiteral("OLD1"), IndexUpdateData{});  // listed in the index
    testing_support::WriteAll(data + "PLAN2.M1", QByteArray(256, '\0'));   // only its files there
    // A code is taken if the index lists it or if only its files exist. The lower-case "old1"
    // shows that the comparison is made after the code is turned to capitals.
    for (const char* taken : {"old1", "PLAN2"}) {
        SCOPED_TRACE(taken);
        ProjectCode.clear();
        FormKihon form;
        form.Text1->setText(QString::fromLatin1(taken));
        form.Command1_Click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("既に使われています"))) << taken;
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("基本設定"));
        EXPECT_TRUE(ProjectCode.isEmpty());
    }
    // A new code chosen for the open project at the save question: refused as well.
    ProjectCode = QStringLiteral("MINE");
    {
        FormKihon form;
        form.Text1->setText("OLD1");
        form.Command1_Click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(ProjectCode, "MINE");
    }
    // Remembers the messages so far; the accepted codes below must add none.
    const int shown = int(boxes.shown().size());
    // The open project keeps its own code; a free code is taken.
    UpdateProjectIndex(data, QStringLiteral("MINE"), IndexUpdateData{});
    // The order matters: MINE is now in the index and passes only while it is the open project.
    // Once FREE is accepted it becomes the open one.
    for (const char* ok : {"MINE", "FREE"}) {
        FormKihon form;
        form.Text1->setText(QString::fromLatin1(ok));
        form.Command1_Click();
        EXPECT_EQ(form.result(), QDialog::Accepted) << ok;
        EXPECT_EQ(ProjectCode, QString::fromLatin1(ok));
    }
    EXPECT_EQ(boxes.shown().size(), shown);
    // Nothing stored was touched.
    EXPECT_EQ(testing_support::ReadAll(data + "PLAN2.M1"), QByteArray(256, '\0'));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormKihonTest, CancelLeavesCodeAndFolderButKeepsFieldValues) {
    FormKihon form;
    form.Text1->setText("NEW");
    form.Text3->setText("150");
    // Leaving the field stores 150 at once, which is why it survives the cancel, while NEW was
    // never decided and is dropped.
    form.Text3_LostFocus();
    form.Command2->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(ProjectCode.isEmpty());
    EXPECT_EQ(FolderList(1), program.dataPath());
    EXPECT_EQ(ProjectSettings(8), 150);
}

}  // namespace
