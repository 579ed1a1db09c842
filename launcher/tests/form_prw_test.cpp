/*
 * Exercises the settings dialog against a real "Muprset.isu" in a temporary program folder. A test
 * usually writes the file, constructs FormPRW, which loads it, calls the handlers directly as the
 * controls would, and then compares the file byte for byte. Message boxes are scripted and program
 * starts are caught by a hook, so nothing is displayed by a box or launched. The expected values
 * tie together three views of a setting: its line in the file, its control and what is written
 * back.
 */
#include "launcher/form_prw.h"

#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "platform/process.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using launcher::FormPRW;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// Builds the file's format: one value per line, in double quotes, encoded as Shift-JIS and ended
// by CR LF.
QByteArray Lines(const QStringList& values) {
    QByteArray out;
    for (const QString& v : values) out += base::ToSjis("\"" + v + "\"") + "\r\n";
    return out;
}

QStringList Shown(const FormPRW& f) {
    QStringList s = {f.Text1->text(), f.Text2->text(), f.Text3->text()};
    for (QComboBox* c : f.Combo1) s << c->currentText();
    for (QComboBox* c : f.Combo2) s << c->currentText();
    s << f.Text4->text();
    return s;
}

class FormPRWTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook stands in for the real start: it notes the path, insists on an empty argument
        // list and reports success.
        platform::SetStartHook([this](const QString& path, const QStringList& args) {
            started << path;
            EXPECT_TRUE(args.isEmpty());
            return true;
        });
    }
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { platform::SetStartHook({}); }
    void MakeProgram(const QString& name) {
        WriteAll(pf.file(name), "#!/bin/sh\n");
        // The execute bit is added to the permissions the file already has, to make it a startable
        // program.
        QFile::setPermissions(pf.file(name), QFile::permissions(pf.file(name)) | QFile::ExeOwner);
    }
    TempProgramFolder pf;
    platform::ScriptedMsgBoxes boxes;
    QStringList started;
};

const QStringList StoredValid = {"/srv/data/", "/srv/dxf/", "/srv/bmp/", "COM2", "HP-GL", "左下端", "0.025",
                                 "A1", "19200", "7", "偶数", "1.5", "ﾊｰﾄﾞｳｪｱ", "1905", "1", "1"};

}  // namespace

TEST_F(FormPRWTest, NoFileShowsEveryDefault) {
    FormPRW f;
    // Constructing the dialog is enough to create the file; cancelling later removes it again if
    // it is still empty.
    EXPECT_TRUE(QFile::exists(pf.file("Muprset.isu")));
    EXPECT_EQ(Shown(f), (QStringList{pf.path() + "DATA3/", pf.path() + "DXF/", pf.path() + "BMP/", "LPT1", "プリンタ",
                                     "中央", "0.1", "A3", "9600", "8", "なし", "1", "なし", "1820"}));
    EXPECT_TRUE(f.Check1[1]->isChecked());
    EXPECT_TRUE(f.Command2->isHidden());
    EXPECT_TRUE(f.Frame3->isHidden());
    // The default plotter "プリンタ" greys out port, origin and the list at index 3 with their labels;
    // the paper size at index 4 stays usable.
    for (int i : {0, 2, 3}) {
        EXPECT_FALSE(f.Combo1[i]->isEnabled());
        EXPECT_FALSE(f.Label2[i]->isEnabled());
    }
    EXPECT_TRUE(f.Combo1[4]->isEnabled());
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_EQ(f.windowTitle(), "環境設定");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FormPRWTest, StoreWritesSixteenLinesAndStartsTheDesignProgram) {
    MakeProgram("TlvWINSX");
    WriteAll(pf.file("Muprset.isu"), Lines(StoredValid));
    FormPRW f;
    EXPECT_FALSE(f.Command2->isHidden());
    // Shown covers 14 of the 16 lines; the tick box is checked on its own below.
    EXPECT_EQ(Shown(f), StoredValid.mid(0, 14));
    EXPECT_FALSE(f.Check1[1]->isChecked());
    EXPECT_FALSE(f.Frame3->isHidden());
    f.Command1_Click();
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(StoredValid));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(started, QStringList{pf.file("TlvWINSX")});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FormPRWTest, StoreWithoutDesignProgramReportsIt) {
    WriteAll(pf.file("Muprset.isu"), Lines(StoredValid));
    FormPRW f;
    f.Command1_Click();
    // The settings are stored even though the program start then fails with error 53.
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(StoredValid));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "ファイルまたはプログラムが見つかりません。\r\nエラーコード =  53");
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(FormPRWTest, StoredRepairsAndWhatIsWrittenBack) {
    struct Case {
        int line;
        QString stored, shown, written;
    };
    // Line numbers count from 1. An unlisted port starting with "COM" becomes COM1, others LPT1,
    // and case matters: "com2" ends as LPT1. An unusable folder or year falls back to its default,
    // and a folder without a final slash gets one.
    const Case cases[] = {
        {4, "COM12", "COM1", "COM1"},
        {4, "COM9", "COM1", "COM1"},
        {4, "LPT", "LPT1", "LPT1"},
        {4, "com2", "LPT1", "LPT1"},
        {1, "", pf.path() + "DATA3/", pf.path() + "DATA3/"},
        {1, "D:", pf.path() + "DATA3/", pf.path() + "DATA3/"},
        {3, "/srv/pics", "/srv/pics/", "/srv/pics/"},
        {14, "1700", "1820", "1820"},
        {16, "0.5", "0.5", "1"},  // shown as not ticked, written as "1"
        {16, "", "0", "0"},
    };
    // Each case spoils one line of a valid file; the other 15 must come back unchanged, so the
    // serial settings survive even when the port becomes LPT1.
    for (const Case& c : cases) {
        QStringList stored = StoredValid;
        stored[c.line - 1] = c.stored;
        WriteAll(pf.file("Muprset.isu"), Lines(stored));
        FormPRW f;
        if (c.line <= 14) EXPECT_EQ(Shown(f)[c.line - 1], c.shown) << c.line << c.stored.toStdString();
        else EXPECT_EQ(f.Check1[1]->isChecked(), c.shown == "0") << c.stored.toStdString();
        f.Command1_Click();
        QStringList expected = StoredValid;
        expected[c.line - 1] = c.written;
        EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(expected)) << c.line << " " << c.stored.toStdString();
    }
}

TEST_F(FormPRWTest, PlotterListRules) {
    WriteAll(pf.file("Muprset.isu"), Lines(StoredValid));
    FormPRW f;
    struct Step {
        int combo;
        QString value;
        bool frame3Shown, portEnabled;
        QString origin;
    };
    // The steps build on each other. Choosing "プリンタ" hides Frame3, disables the port and sets the
    // origin to "中央". "GP-GL" brings Frame3 back because the port is still COM1, but the origin
    // stays "中央" until it is chosen again.
    const Step steps[] = {
        {0, "COM4", true, true, "左下端"},
        {0, "LPT2", false, true, "左下端"},
        {0, "COM1", true, true, "左下端"},
        {1, "プリンタ", false, false, "中央"},
        {1, "GP-GL", true, true, "中央"},
        {2, "左下端", true, true, "左下端"},
        {1, "プリンタ", false, false, "中央"},
    };
    for (const Step& s : steps) {
        f.SetCombo1(s.combo, s.value);
        EXPECT_EQ(!f.Frame3->isHidden(), s.frame3Shown) << s.value.toStdString();
        EXPECT_EQ(f.Combo1[0]->isEnabled(), s.portEnabled) << s.value.toStdString();
        EXPECT_EQ(f.Combo1[3]->isEnabled(), s.portEnabled) << s.value.toStdString();
        EXPECT_EQ(f.Combo1[2]->currentText(), s.origin) << s.value.toStdString();
        EXPECT_TRUE(f.Combo1[4]->isEnabled());
    }
}

TEST_F(FormPRWTest, StoredPrinterKeepsItsStoredOrigin) {
    QStringList stored = StoredValid;
    stored[4] = "プリンタ";
    WriteAll(pf.file("Muprset.isu"), Lines(stored));
    FormPRW f;
    // Loading disables the origin list for a printer but does not reset its value to "中央"; only a
    // choice through SetCombo1 does that. Otherwise opening and storing would alter the file.
    EXPECT_EQ(f.Combo1[2]->currentText(), "左下端");
    EXPECT_FALSE(f.Combo1[2]->isEnabled());
    EXPECT_TRUE(f.Frame3->isHidden());
    f.Command1_Click();
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(stored));
}

TEST_F(FormPRWTest, ModuleFieldBeepsOutsideItsRange) {
    FormPRW f;
    struct Case {
        QString text;
        int beeps;
    };
    int total = 0;
    // The range includes both ends: 1800 and 2010 are silent, 2011 and an empty field beep. The
    // beep count runs on over the cases, hence the running total.
    for (const Case& c : {Case{"1700", 1}, Case{"", 1}, Case{"2011", 1}, Case{"1800", 0}, Case{"2010", 0}, Case{"1955", 0}}) {
        f.Text4->setText(c.text);
        f.Text4_LostFocus();
        total += c.beeps;
        EXPECT_EQ(boxes.beeps(), total) << c.text.toStdString();
    }
    // Only digits can be typed.
    f.Text4->clear();
    // One wrong character rejects the whole insertion: the field stays empty and does not become
    // "195".
    f.Text4->insert("19a5");
    EXPECT_EQ(f.Text4->text(), "");
    f.Text4->insert("1955");
    EXPECT_EQ(f.Text4->text(), "1955");
    EXPECT_TRUE(f.Text1->isReadOnly());
}

TEST_F(FormPRWTest, CancelDeletesOnlyAnEmptyFile) {
    {
        // The file this dialog creates is still empty, so cancelling deletes it. The block ends
        // the first dialog before the second file is written.
        FormPRW f;
        f.Command2_Click();
        EXPECT_FALSE(QFile::exists(pf.file("Muprset.isu")));
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    WriteAll(pf.file("Muprset.isu"), Lines(StoredValid));
    {
        FormPRW f;
        f.Command2_Click();
        EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(StoredValid));
    }
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(FormPRWTest, FolderChoiceThroughTheFolderList) {
    QDir(pf.path()).mkpath("DXF/out");
    // Only two lines are given, and the first names a folder that does not exist; it is still
    // shown as stored.
    WriteAll(pf.file("Muprset.isu"), Lines({pf.path() + "gone/", pf.path() + "DXF/out/"}));
    FormPRW f;
    EXPECT_EQ(f.Text1->text(), pf.path() + "gone/");
    f.Option2->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand. It opens the folder of
    // the chosen field in the list.
    f.Option2_Click();
    EXPECT_EQ(f.Dir1->path(), pf.path() + "DXF/out");
    f.Dir1->setPath(pf.path() + "DXF");
    // The release copies the list's folder to the field of the checked option and adds the final
    // slash that path() lacks.
    f.Dir1_MouseUp();
    EXPECT_EQ(f.Text2->text(), pf.path() + "DXF/");
    // A folder that does not exist is passed over without a message.
    f.Option1->setChecked(true);
    f.Option1_Click();
    EXPECT_EQ(f.Dir1->path(), pf.path() + "DXF");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The list still stands on DXF, so that folder now goes to Text1, replacing the missing one.
    f.Dir1_MouseUp();
    EXPECT_EQ(f.Text1->text(), pf.path() + "DXF/");
}

TEST_F(FormPRWTest, ConverterStartsOnlyWhenPresent) {
    FormPRW f;
    // Unlike the design program, a missing converter raises no message.
    f.Command3_Click();
    EXPECT_TRUE(started.isEmpty());
    MakeProgram("Jwconv");
    f.Command3_Click();
    EXPECT_EQ(started, QStringList{pf.file("Jwconv")});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FormPRWTest, FailedWriteKeepsTheDialogOpen) {
    MakeProgram("TlvWINSX");
    WriteAll(pf.file("Muprset.isu"), Lines(StoredValid));
    FormPRW f;
    // A folder name the file cannot hold: refused with a message, nothing written.
    f.Text3->setText(pf.path() + "a\"b/");
    boxes.answer(platform::MsgResult::OK);
    f.Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("フォルダ名に保存できない文字が含まれています。"));
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(StoredValid));
}

// A folder name with characters outside code page 932 used to be stored with
// "?" in their place.
TEST_F(FormPRWTest, FolderTheFileCannotHoldIsRefusedAndTheOldValueKept) {
    MakeProgram("TlvWINSX");
    WriteAll(pf.file("Muprset.isu"), Lines(StoredValid));
    // Neither "é" nor the Hangul letter exists in code page 932.
    const QString foreign = pf.path() + QStringLiteral("café한");
    ASSERT_TRUE(QDir().mkpath(foreign));
    FormPRW f;
    f.Option2->setChecked(true);
    f.Dir1->setPath(foreign);
    f.Dir1_MouseUp();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("フォルダ名に保存できない文字が含まれています。"));
    EXPECT_EQ(boxes.shown()[0].title, "環境設定");
    EXPECT_EQ(f.Text2->text(), "/srv/dxf/");
    // Setting the text directly goes round the check made in the folder list, so storing has to
    // refuse the name itself.
    f.Text1->setText(foreign + "/");
    f.Command1_Click();
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(StoredValid));
}
