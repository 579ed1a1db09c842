/*
 * Drives the 環境設定 dialog through its own widgets and checks what it shows and what it writes to
 * Muprset.isu in a temporary program folder. A test builds the form, which reads the file or falls
 * back on defaults, changes controls or calls handlers directly, then clicks Command1 to store or
 * Command2 to leave. The file goes by position: three folders, five Combo1 choices, five Combo2
 * choices, the module and two flags, sixteen lines in all. The fixture records message boxes,
 * beeps and error numbers, so a refusal is checked by counting them.
 */
#include "base/text_file.h"
#include "design/project_ui/dir_list.h"
#include "design/project_ui/form_prset.h"
#include "design/project_ui/tests/project_ui_test_support.h"
#include "platform/process.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/option_group.h"
#include "shared/env_settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace design;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

class FormPRsetTest : public project_ui_test::ProjectUiTest {
protected:
    QString settingsFile() const { return program.file("Muprset.isu"); }
    // Writes a settings file of the given values, one quoted value a line.
    void writeSettings(const QStringList& values) {
        // Fewer than sixteen values may be given; the form then meets a file that ends early, as
        // two tests below want.
        base::TextWriter w;
        for (const QString& v : values) w.writeLine({v});
        w.commit(settingsFile());
    }
    static void choose(platform::CodeCombo* c, const QString& text) {
        // The tests rely on this running the form's list handlers as a user's choice would, since
        // they check the effects straight afterwards.
        c->setListIndex(c->findText(text));
    }
};

TEST_F(FormPRsetTest, NoFileShowsEveryDefaultAndStoresSixteenLines) {
    ASSERT_FALSE(QFile::exists(settingsFile()));
    FormPRset form;
    // Building the form is enough to create the file, but it holds no values until Command1 stores
    // them; the module test below reads it back as empty.
    EXPECT_TRUE(QFile::exists(settingsFile()));
    EXPECT_TRUE(form.Command2->isHidden());  // 取消 is hidden for a new file
    EXPECT_EQ(form.Text1->text(), program.path() + "DATA3/");
    EXPECT_EQ(form.Text2->text(), program.path() + "DXF/");
    EXPECT_EQ(form.Text3->text(), program.path() + "BMP/");
    const QStringList plotter = {"LPT1", "プリンタ", "中央", "0.1", "A3"};
    const QStringList serial = {"9600", "8", "なし", "1", "なし"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form.Combo1[i]->currentText(), plotter[i]);
        EXPECT_EQ(form.Combo2[i]->currentText(), serial[i]);
    }
    EXPECT_EQ(form.Text4->text(), "1820");
    // The last flag is stored inverted: a ticked box gives the "0" that ends the expected lines,
    // an unticked one gives "1".
    EXPECT_TRUE(form.Check1[1]->isChecked());
    EXPECT_TRUE(form.Frame3->isHidden());

    form.Command1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QStringList written = base::ReadAllValues(settingsFile());
    // The order is the file format, so a value moved here would be read back into another control.
    const QStringList expected = QStringList{program.path() + "DATA3/", program.path() + "DXF/",
                                             program.path() + "BMP/"} +
                                 plotter + serial + QStringList{"1820", "1", "0"};
    EXPECT_EQ(written, expected);
    // The last line is closed with CR LF too, so the file does not end on the quote.
    EXPECT_TRUE(ReadAll(settingsFile()).endsWith("\"0\"\r\n"));
    // Storing also leaves the data folder in entry 1 of FolderList, not only in the file.
    EXPECT_EQ(FolderList(1), program.path() + "DATA3/");
}

TEST_F(FormPRsetTest, StoredValuesAreRepairedAndKeptWhenStored) {
    // The first four values each need repair: a folder without its closing slash, a relative
    // folder, an empty one and a port that is not in the list. The other twelve are valid and must
    // survive unchanged.
    writeSettings({program.path() + "mydata", "relative\\dxf\\", "", "COM7", "GP-GL", "左下端",
                   "0.025", "A1", "19200", "7", "奇数", "1.5", "Xon/Xoff", "1990", "1", "1"});
    FormPRset form;
    EXPECT_FALSE(form.Command2->isHidden());
    EXPECT_EQ(form.Text1->text(), program.path() + "mydata/");
    EXPECT_EQ(form.Text2->text(), program.path() + "DXF/");  // not an absolute path
    // An unknown port becomes COM1, not the LPT1 that a new file gets. Together with GP-GL that
    // makes the serial frame show below.
    EXPECT_EQ(form.Combo1[0]->currentText(), "COM1");
    EXPECT_EQ(form.Combo1[3]->currentText(), "0.025");
    EXPECT_FALSE(form.Frame3->isHidden());
    EXPECT_FALSE(form.Check1[1]->isChecked());
    form.Command1->click();
    const QStringList written = base::ReadAllValues(settingsFile());
    ASSERT_EQ(written.size(), 16);
    // mid(3) skips the three folders. The repaired COM1 is what gets stored, so COM7 is gone from
    // the file.
    EXPECT_EQ(written.mid(3), (QStringList{"COM1", "GP-GL", "左下端", "0.025", "A1", "19200", "7",
                                           "奇数", "1.5", "Xon/Xoff", "1990", "1", "1"}));
}

TEST_F(FormPRsetTest, FolderListServesTheChosenOption) {
    QDir().mkpath(program.path() + "DXF/out");
    FormPRset form;  // DXF exists, BMP does not
    EXPECT_EQ(form.Options->selected(), 1);
    form.Option2->click();
    EXPECT_EQ(form.Dir1->path(), program.path() + "DXF");
    form.Dir1->setPath(program.path() + "DXF/out");
    // Moving the list alone changes no box; the mouse release copies its path, with a slash added,
    // into the box of the chosen option.
    form.Dir1_MouseUp();
    EXPECT_EQ(form.Text2->text(), program.path() + "DXF/out/");
    EXPECT_EQ(form.Text1->text(), program.path() + "DATA3/");
    form.Option3->click();  // a folder that does not exist: passed over quietly
    EXPECT_EQ(form.Dir1->path(), program.path() + "DXF/out");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    form.Dir1_MouseUp();
    // Option 3 was chosen although its folder is missing and the list stayed where it was, so the
    // release now fills Text3 with the folder of the previous option.
    EXPECT_EQ(form.Text3->text(), program.path() + "DXF/out/");
}

// A folder name with characters outside code page 932 used to be stored
// with "?" in their place, so the data folder named a folder that is not there.
TEST_F(FormPRsetTest, FolderTheFileCannotHoldIsRefusedAndTheOldValueKept) {
    const QString foreign = program.path() + QStringLiteral("자료😀");
    ASSERT_TRUE(QDir().mkpath(foreign));
    writeSettings({program.path() + "DATA3/", program.path() + "DXF/", program.path() + "BMP/"});
    // Taken before the form exists, so the later comparison would also catch a rewrite made on
    // loading.
    const QByteArray before = ReadAll(settingsFile());
    FormPRset form;
    form.Dir1->setPath(foreign);
    form.Dir1_MouseUp();
    // The first refusal comes on picking the folder, and Text1 keeps its old value.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("フォルダ名に保存できない文字が含まれています。")));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("環境設定"));
    EXPECT_EQ(form.Text1->text(), program.path() + "DATA3/");
    // Stored all the same (a value that reached the box some other way): refused, nothing written.
    form.Text3->setText(foreign + "/");
    // The second check comes on storing and covers all that is in the boxes, here Text3 filled
    // without the list. The dialog must not end as accepted.
    form.Command1->click();
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ReadAll(settingsFile()), before);
    EXPECT_TRUE(errors.isEmpty());
    // Japanese folder names are stored as they are.
    const QString japanese = program.path() + QStringLiteral("図面データ");
    ASSERT_TRUE(QDir().mkpath(japanese));
    form.Dir1->setPath(japanese);
    form.Dir1_MouseUp();
    EXPECT_EQ(form.Text1->text(), japanese + "/");
    // The unstorable folder has to leave Text3 first, or this click would be refused like the one
    // before.
    form.Text3->setText(program.path() + "BMP/");
    form.Command1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(base::ReadAllValues(settingsFile()).value(0), japanese + "/");
    // Still the two messages from above: the Japanese folder raised none.
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(FormPRsetTest, PlotterListRules) {
    FormPRset form;
    struct Step {
        int combo;
        const char* choice;
        bool serialShown;
        bool portEnabled;
        const char* origin;
    };
    // The steps run on one form and each changes a single list, so earlier choices carry over.
    // COM3 is picked in the fifth step, the printer hides the frame in the sixth, and GP-GL brings
    // it back in the seventh without the port being chosen again. The origin does not return that
    // way: it stays at 中央 after the printer has reset it.
    const Step steps[] = {
        {1, "HP-GL", false, true, "中央"},    // LPT1: no serial frame
        {0, "COM2", true, true, "中央"},
        {2, "左下端", true, true, "左下端"},
        {0, "COM4", false, true, "左下端"},
        {0, "COM3", true, true, "左下端"},
        {1, "プリンタ", false, false, "中央"},  // printer: origin centre, lists off
        {1, "GP-GL", true, true, "中央"},      // back to a plotter: COM3 shows the frame
        {0, "LPT2", false, true, "中央"},
    };
    for (const Step& s : steps) {
        choose(form.Combo1[s.combo], QString::fromUtf8(s.choice));
        const QString what = QString::fromUtf8(s.choice);
        // isHidden is asked because the form is never shown; isVisible would be false for each
        // child whatever the form had decided.
        EXPECT_EQ(!form.Frame3->isHidden(), s.serialShown) << what.toStdString();
        // Port, origin and the list that starts at 0.1 go on and off together with their labels.
        for (int i : {0, 2, 3}) {
            EXPECT_EQ(form.Combo1[i]->isEnabled(), s.portEnabled) << what.toStdString();
            EXPECT_EQ(form.Label2[i]->isEnabled(), s.portEnabled) << what.toStdString();
        }
        EXPECT_EQ(form.Combo1[2]->currentText(), QString::fromUtf8(s.origin)) << what.toStdString();
    }
}

TEST_F(FormPRsetTest, ModuleFieldRefusesValuesOutsideItsRange) {
    FormPRset form;
    const struct {
        const char* typed;
        // Both ends, 1800 and 2010, belong to the range; an empty box counts as outside it.
        bool accepted;
    } cases[] = {{"1799", false}, {"2011", false}, {"", false}, {"1800", true}, {"2010", true}};
    int beeps = 0;
    for (const auto& c : cases) {
        // An accepted value is set first, because a refusal puts back the last accepted one.
        form.Text4->setText("1820");
        EXPECT_TRUE(form.Text4_LostFocus());
        form.Text4->setText(c.typed);
        EXPECT_EQ(form.Text4_LostFocus(), c.accepted) << c.typed;
        if (!c.accepted) ++beeps;
        EXPECT_EQ(form.Text4->text(), c.accepted ? QString(c.typed) : QString("1820")) << c.typed;
    }
    EXPECT_EQ(boxes.beeps(), beeps);
    EXPECT_EQ(ModuleSize, 1820);  // the open project's module is not touched

    // 設定 never stores a module outside the range.
    form.Text4->setText("1700");
    // The last accepted value is 2010, from the final case above, so 1700 is replaced by 2010 and
    // the dialog neither closes nor writes.
    form.Command1->click();
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(base::ReadAllValues(settingsFile()).size(), 0);
    EXPECT_EQ(form.Text4->text(), "2010");
}

TEST_F(FormPRsetTest, UntickedCheckBoxWritesLineSixteenAsOne) {
    FormPRset form;
    form.Check1[1]->setChecked(false);
    form.Command1->click();
    // Index 15 is the sixteenth line; value() gives an empty string when the line is missing,
    // which fails the test without a crash.
    EXPECT_EQ(base::ReadAllValues(settingsFile()).value(15), "1");
}

// The stored file read by an outside reader: one quoted Shift_JIS value a
// line, CR LF, the Japanese choices and the flags where the readers expect them.
TEST_F(FormPRsetTest, StoredFileReadsBackInTheJapaneseCodePage) {
    FormPRset form;
    choose(form.Combo1[0], "COM2");
    choose(form.Combo1[1], "HP-GL");
    choose(form.Combo1[2], "左下端");
    choose(form.Combo2[2], "偶数");
    choose(form.Combo2[4], "ﾊｰﾄﾞｳｪｱ");
    form.Text4->setText("1910");
    form.Check1[1]->setChecked(false);
    form.Command1->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    QProcess py;
    // A separate Python process does the reading, so an encoding error shared by the program's own
    // writer and reader cannot hide.
    py.start("/usr/bin/python3", {testing_support::SourceFile("design/project_ui/tests/read_settings.py"), settingsFile()});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    // Skipping empty parts drops the piece after the last line feed. An empty value would be
    // dropped too and show up as a missing entry.
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{program.path() + "DATA3/", program.path() + "DXF/", program.path() + "BMP/", "COM2",
                                  "HP-GL", "左下端", "0.1", "A3", "9600", "8", "偶数", "1", "ﾊｰﾄﾞｳｪｱ", "1910", "1", "1"}));
}

TEST_F(FormPRsetTest, ClosingHandsTheSettingsToAnOpenLayoutWindow) {
    QList<int> calls;
    FormPRset::SetLayoutSettingsHook([&](int mode) { calls << mode; });
    writeSettings({"", "", "", "COM1"});
    const QByteArray before = ReadAll(settingsFile());
    // Only 90, 92 and 95 reach the hook; 99 and 12 stand for modes that must not. Leaving by
    // Command2 is enough to trigger it.
    for (int mode : {99, 90, 92, 95, 12}) {
        EditMode = static_cast<int16_t>(mode);
        FormPRset form;
        form.Command2->click();
    }
    // The hook holds a reference to the local list, so it has to be removed before the test ends.
    FormPRset::SetLayoutSettingsHook({});
    EXPECT_EQ(calls, (QList<int>{90, 92, 95}));
    EXPECT_EQ(ReadAll(settingsFile()), before);  // 取消 writes nothing
}

TEST_F(FormPRsetTest, ConverterStartsOnlyWhenInstalled) {
    QStringList started;
    // Returning true reports a successful start while no process is run.
    platform::SetStartHook([&](const QString& path, const QStringList&) {
        started << path;
        return true;
    });
    FormPRset form;
    // Nothing is installed yet, and the click passes without a start or a message.
    form.Command3->click();
    EXPECT_TRUE(started.isEmpty());
    WriteAll(program.file("Jwconv"), "#!/bin/sh\n");
    QFile::setPermissions(program.file("Jwconv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    form.Command3->click();
    platform::SetStartHook({});
    EXPECT_EQ(started, QStringList{program.file("Jwconv")});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FormPRsetTest, OneDialogAtATime) {
    FormPRset* a = FormPRset::ShowModeless();
    FormPRset* b = FormPRset::ShowModeless();
    EXPECT_EQ(a, b);
    EXPECT_EQ(FormPRset::Current(), a);
    a->Command2->click();
    // No event loop runs here, so the deferred deletion has to be delivered by hand before
    // Current() can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormPRset::Current(), nullptr);
}

}  // namespace
