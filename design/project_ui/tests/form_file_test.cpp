/*
 * Drives the project chooser dialog without user input and checks its labels, its result code and
 * the global state it leaves behind. Projects reach the index through UpdateProjectIndex or a real
 * ZumenSave, then a FormFile built on FolderList(1) lists them twelve to a page. Clicking a code
 * label selects a row, and the command buttons page, open, delete, cancel or start a new project
 * from there. ProjectCode, ModuleSize, DrawingKind and FolderList are shared with the dialogs, so
 * a test has to set them before it constructs a form. Message boxes, beeps and error numbers are
 * recorded by the base fixture and compared afterwards.
 */
#include "design/project/design_model.h"
#include "design/project/project_index.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/project_ui/dir_list.h"
#include "design/project_ui/form_file.h"
#include "design/project_ui/form_kihon.h"
#include "design/project_ui/tests/project_ui_test_support.h"
#include "platform/modal.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/controls.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <sys/stat.h>

using namespace design;
using platform::MsgResult;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Points the chooser at the test's own data folder and offers helpers that add index entries and
// read the grid back as string lists.
class FormFileTest : public project_ui_test::ProjectUiTest {
protected:
    // The base set-up runs first because program belongs to it. FolderList(1) must be set before
    // any FormFile is built, since the form takes its opening folder from there.
    void SetUp() override {
        ProjectUiTest::SetUp();
        data = program.dataPath();
        FolderList(1) = data;
    }
    // Adds a project to the index as the saver does.
    void save(const QString& code, int module = 1820, int flag = 1) {
        // The floor count is fixed at two, which is the "2" the listing test reads from Label3.
        IndexUpdateData d;
        d.flagPosition = flag;
        d.floorCount = 2;
        d.module = module;
        UpdateProjectIndex(data, code, d);
    }
    // Returns one column from top to bottom with blank rows included, so a position in the list
    // equals the row number in the grid.
    static QStringList column(const std::array<QLabel*, FormFile::Rows>& cells) {
        QStringList out;
        for (QLabel* l : cells) out << l->text();
        return out;
    }
    // Label2 needs its own loop: its elements have a Click method that QLabel lacks, so the array
    // is of another type than column() accepts.
    static QStringList codes(const FormFile& f) {
        QStringList out;
        for (auto* l : f.Label2) out << l->text();
        return out;
    }

    // Ends with a separator, so file names are appended to it directly.
    QString data;
};

TEST_F(FormFileTest, ProjectCreatedWithBasicSettingsIsListedAndChosen) {
    {
        // The settings dialog lives in its own scope and is gone before the chooser opens.
        FormKihon kihon;
        kihon.Text1->setText("ab");
        kihon.Text2->setText("1910");
        // setText moves no focus, so the handler that checks and stores the module is called by
        // hand.
        kihon.Text2_LostFocus();
        kihon.Command1_Click();
        ASSERT_EQ(ProjectCode, "AB");
    }
    save(ProjectCode, ModuleSize);  // the first save of the plan
    // Clears the values the settings dialog left in the globals, so the code and module checked at
    // the end must come from choosing the listed project. The folder is set again afterwards
    // because the chooser opens on it.
    design::ResetStartState();
    FolderList(1) = data;

    FormFile form;
    EXPECT_EQ(form.Text1->text(), data);
    EXPECT_EQ(form.Label18->text(), "1");
    EXPECT_EQ(form.Label20[0]->text(), "1");
    // Codes are shown padded to six characters, so "AB" carries four spaces here, while
    // ProjectCode holds it without them.
    EXPECT_EQ(form.Label2[0]->text(), "AB    ");
    EXPECT_EQ(form.Label3[0]->text(), "2");
    EXPECT_EQ(form.Label4[0]->text(), QStringLiteral("木造"));
    EXPECT_EQ(form.Label5[0]->text(), "1910mm");
    EXPECT_EQ(form.Label7[0]->text(), QStringLiteral("★"));
    EXPECT_EQ(form.Label8[0]->text(), QString());
    EXPECT_EQ(form.Label2[1]->text(), QString());

    form.Label2[0]->Click();
    form.Command1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ProjectCode, "AB");
    EXPECT_EQ(ModuleSize, 1910);
    EXPECT_EQ(FolderList(1), data);
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_EQ(DrawingKind, 0);
}

// A two-storey project opened from the list (its plan keeps the count
// raised to 3) and saved under a new code, by its plan or first by a
// drawing, is listed with its own two floors, as is the old code.
TEST_F(FormFileTest, AProjectOpenedAndSavedUnderANewCodeIsListedWithItsOwnFloorCount) {
    // Reads the index from disk on each call, so it sees what the last save wrote. A code that is
    // not listed gives -1, which cannot be mistaken for a floor count.
    const auto listedFloors = [&](const QString& code) {
        for (const auto& e : ReadProjectIndex(data).entries)
            if (e.codeText() == code) return int(e.floorCount);
        return -1;
    };
    // kind is the DrawingKind used for the save under the new code. Each case has its own pair of
    // codes, so entries left by the first pass cannot satisfy the second.
    struct Case {
        const char* what;
        int kind;
        const char* code;
        const char* renamed;
    };
    for (const Case& c : {Case{"plan save", 100, "TWOA", "NEWA"}, Case{"exterior perspective", 408, "TWOB", "NEWB"}}) {
        SCOPED_TRACE(c.what);
        design::ResetStartState();
        FolderList(1) = data;
        {
            FormKihon kihon;
            kihon.Text1->setText(c.code);
            // The floor box counts from one, so index 1 means two floors; leaving the box stores
            // the value.
            kihon.Combo1->setCurrentIndex(1);
            kihon.Combo1_LostFocus();
            kihon.Command1_Click();
            ASSERT_EQ(ProjectCode, c.code);
        }
        ShapePlanTables();
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        ASSERT_EQ(listedFloors(c.code), 2);

        design::ResetStartState();
        FolderList(1) = data;
        {
            FormFile form;
            // The labels hold padded codes, so the search text is padded too: "TWOA" becomes
            // "TWOA" and two spaces. A miss gives -1 and the assertion below stops before it is
            // used as an index.
            const int row = int(codes(form).indexOf(QString::fromLatin1(c.code).leftJustified(6)));
            ASSERT_GE(row, 0);
            form.Label2[size_t(row)]->Click();
            form.Command1->click();
            ASSERT_EQ(ProjectCode, c.code);
        }
        DrawingKind = 0;
        ZumenLoad();
        // Memory now says 3 while the index says 2. The checks at the end of the pass fail if a
        // save copies this raised count into the index.
        EXPECT_EQ(ProjectSettings(9), 3);  // as the plan keeps it
        {
            // Only the code is changed here; the floor box is left alone.
            FormKihon kihon;
            kihon.Text1->setText(c.renamed);
            kihon.Command1_Click();
            ASSERT_EQ(ProjectCode, c.renamed);
        }
        // No plan has been saved under the new code in this case, so the drawing's save is what
        // adds the code to the index. One line entry is filled in for that drawing first.
        if (c.kind == 408) {
            ShapeLineList(LineListCapacity);
            DrawingLineList(5, 1) = 1;
            DrawingLineNext = 2;
        }
        DrawingKind = static_cast<int16_t>(c.kind);
        ASSERT_TRUE(ZumenSave());
        EXPECT_EQ(listedFloors(c.renamed), 2);
        EXPECT_EQ(listedFloors(c.code), 2);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Row 0 is selected on opening. After a click on row 4 the code cell there is green and Label17
// cyan, while row 0 must be white, so the highlight does not stay on the old row.
TEST_F(FormFileTest, RowSelectionColoursTheCodeAndCells) {
    FormFile form;
    EXPECT_EQ(form.selectedRow(), 0);
    form.Label2[4]->Click();
    EXPECT_EQ(form.selectedRow(), 4);
    const QColor white(255, 255, 255);
    EXPECT_EQ(form.Label2[4]->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(form.Label17[4]->palette().color(QPalette::Window), QColor(0, 255, 255));
    EXPECT_EQ(form.Label2[0]->palette().color(QPalette::Window), white);
    EXPECT_EQ(form.Label3[0]->palette().color(QPalette::Window), white);
    EXPECT_EQ(form.Label20[4]->palette().color(QPalette::Window), QColor(206, 255, 206));
}

// Twenty-five projects make pages of 12, 12 and 1, starting at 0, 12 and 24. Stepping past either
// end beeps and leaves the page where it is, without a message box.
TEST_F(FormFileTest, PagesOfTwelve) {
    // The number is filled with zeros to two digits, P01 to P25, so sorting by code and order of
    // saving agree.
    for (int i = 1; i <= 25; ++i) save(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
    FormFile form;
    EXPECT_EQ(form.Label18->text(), "25");
    EXPECT_EQ(form.Label20[11]->text(), "12");
    form.Command3->click();  // 前ページ on the first page
    EXPECT_EQ(boxes.beeps(), 1);
    form.Command2->click();
    EXPECT_EQ(form.pageStart(), 12);
    EXPECT_EQ(form.Label20[0]->text(), "13");
    EXPECT_EQ(form.Label2[0]->text(), "P13   ");
    form.Command2->click();
    EXPECT_EQ(form.pageStart(), 24);
    // The last page holds project 25 alone; the eleven rows below it must be cleared of the
    // previous page's numbers.
    EXPECT_EQ(column(form.Label20), (QStringList{"25", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(form.Label6[1]->text(), QString());
    form.Command2->click();  // 次ページ on the last page
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(form.pageStart(), 24);
    form.Command3->click();
    form.Command3->click();
    EXPECT_EQ(form.pageStart(), 0);
    EXPECT_EQ(form.Label2[0]->text(), "P01   ");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Five projects fill rows 0 to 4, so row 7 can be selected but holds nothing to open.
TEST_F(FormFileTest, ChoosingAnEmptyRowIsRefused) {
    for (const char* c : {"A1", "A2", "A3", "A4", "A5"}) save(c);
    FormFile form;
    form.Label2[7]->Click();
    form.Command1->click();
    // A QDialog's result starts at 0, which is also the value of QDialog::Rejected, so this shows
    // that the choice was not accepted.
    EXPECT_EQ(form.result(), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存されている位置を選んで下さい。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ファイル選択"));
    EXPECT_EQ(boxes.shown()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_TRUE(ProjectCode.isEmpty());
}

// Setting the text is enough to refresh the list. Text without a final separator blanks it, so a
// half-typed path is neither read nor reported as an error.
TEST_F(FormFileTest, FolderTextListsOnlyWithItsSeparatorAndCreatesNothing) {
    save("AB");
    QDir().mkpath(program.path() + "empty");
    FormFile form;
    EXPECT_EQ(form.Label18->text(), "1");
    form.Text1->setText(QDir::cleanPath(data));  // no final separator
    EXPECT_EQ(form.Label18->text(), QString());
    EXPECT_EQ(codes(form).join(QString()), QString());
    form.Text1->setText(data);
    EXPECT_EQ(form.Label2[0]->text(), "AB    ");

    form.Text1->setText(program.path() + "empty/");  // a folder without an index
    EXPECT_EQ(form.Label18->text(), QString());
    // With no index the Label6 cells show bare slashes, unlike the empty cells after the last
    // entry of a folder that has one.
    EXPECT_EQ(column(form.Label6), QStringList(FormFile::Rows, QStringLiteral("/  /")));
    // Looking into a folder must not leave an index file behind.
    EXPECT_FALSE(QFile::exists(program.path() + "empty/MPLNDAT.IDX"));
    EXPECT_TRUE(errors.isEmpty());

    form.Text1->setText(program.path() + "missing/");  // reported as a path not found
    EXPECT_EQ(errors, QList<int>{76});
    EXPECT_EQ(codes(form).join(QString()), QString());
}

// A pipe named as the project index is refused at once with an error, never
// waited on: the list stays empty and the chooser answers.
TEST_F(FormFileTest, PipeNamedAsTheIndexIsReportedNotWaitedOn) {
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so an
    // ordinary open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(data + "MPLNDAT.IDX").constData(), 0644), 0);
    FormFile form;
    // The index may be read more than once while the form opens, so the number of errors is left
    // open and each one is checked.
    ASSERT_FALSE(errors.isEmpty());
    for (int e : errors) EXPECT_EQ(e, 75);
    EXPECT_EQ(codes(form).join(QString()), QString());
}

TEST_F(FormFileTest, FolderChoiceFillsTheFolderText) {
    QDir().mkpath(program.path() + "other/sub");
    FormFile form;
    EXPECT_TRUE(form.Dir1->isHidden());
    form.Drive1_Change(program.path() + "other");
    EXPECT_EQ(form.Text1->text(), program.path() + "other/");
    // The folder was chosen whole by 参照: the list stays up, off the grid.
    EXPECT_TRUE(form.Dir1->isHidden());
    // A click on the folder text toggles the folder list: this one shows it, and taking a folder
    // with Dir1_MouseUp hides it again. The last two clicks check the toggle alone.
    form.Text1_Click();
    form.Dir1->setPath(program.path() + "other/sub");
    form.Dir1_MouseUp();
    EXPECT_EQ(form.Text1->text(), program.path() + "other/sub/");
    EXPECT_TRUE(form.Dir1->isHidden());
    form.Text1_Click();
    EXPECT_FALSE(form.Dir1->isHidden());
    form.Text1_Click();
    EXPECT_TRUE(form.Dir1->isHidden());
}

// The folder is never created, so the chooser must replace it with the program folder, both in
// FolderList(1) and in its own text, without raising an error.
TEST_F(FormFileTest, MissingDataFolderFallsBackToTheProgramFolder) {
    FolderList(1) = program.path() + "gone/";
    FormFile form;
    EXPECT_EQ(FolderList(1), program.path());
    EXPECT_EQ(form.Text1->text(), program.path());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormFileTest, BatchDeleteRemovesTheProjectFilesOnly) {
    save("AB");
    save("CD");
    // Files to be removed carry exactly the selected code and a project extension. The kept ones
    // each differ in one way: another extension, a longer name starting with AB, or another
    // project's code.
    const QStringList gone = {"AB.M1", "AB.M2", "AB.CGK", "AB.K1", "AB.S1", "AB.CGT"};
    const QStringList kept = {"AB.SS", "ABTG.csv", "CD.M1", "ABC.M1"};
    for (const QString& f : gone + kept) WriteAll(data + f, "x");
    // The open project differs from the one deleted, so the check at the end can tell whether the
    // deletion changed ProjectCode.
    ProjectCode = "CD";
    FormFile form;
    form.Label2[0]->Click();
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    boxes.answer(MsgResult::OK);
    form.Command6->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("AB    の全てを削除します。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ファイル一括削除"));
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::OKCancel);
    for (const QString& f : gone) EXPECT_FALSE(QFile::exists(data + f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_TRUE(QFile::exists(data + f)) << f.toStdString();
    EXPECT_EQ(form.Label18->text(), "1");
    EXPECT_EQ(form.Label2[0]->text(), "CD    ");
    EXPECT_EQ(ProjectCode, "CD");  // the current project is put back
    EXPECT_EQ(FolderList(1), data);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormFileTest, BatchDeleteCancelledDeletesNothing) {
    save("AB");
    WriteAll(data + "AB.M1", "x");
    const QByteArray index = ReadAll(data + "MPLNDAT.IDX");
    FormFile form;
    boxes.answer(MsgResult::Cancel);
    // No row was clicked, so this acts on row 0, the project AB. The index is compared byte for
    // byte to show that it was not rewritten.
    form.Command6->click();
    EXPECT_TRUE(QFile::exists(data + "AB.M1"));
    EXPECT_EQ(ReadAll(data + "MPLNDAT.IDX"), index);
}

TEST_F(FormFileTest, CancelNeedsAProject) {
    {
        FormFile form;
        form.Command5->click();
        EXPECT_EQ(form.result(), 0);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("ﾌｧｲﾙを指定するか新規作成を選んで下さい。"));
    }
    ProjectCode = "AB";
    FormFile form;
    form.Command5->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The count covers both forms, so it stays at one when the second closes without a message.
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(FormFileTest, NewProjectTakesTheModuleOfTheSettingsAndOpensBasicSettings) {
    const struct {
        const char* line14;
        int module;
    } cases[] = {{"2050", 1820}, {"", 1820}, {"1900", 1900}};
    for (const auto& c : cases) {
        QByteArray settings;
        for (int i = 1; i <= 13; ++i) settings += "\"\"\r\n";
        settings += QByteArray("\"") + c.line14 + "\"\r\n";
        WriteAll(program.file("Muprset.isu"), settings);
        ProjectCode = "OLD";
        // No case yields 1850, so finding it again after the cancel proves that the old module was
        // restored.
        ModuleSize = 1850;
        platform::ScriptedDialogs dialogs;
        // codeWhileOpen starts as "-", so an empty string later shows that the callback ran and
        // saw the code cleared.
        QString shownFolder, shownModule, codeWhileOpen = "-";
        // Runs while the settings dialog is up and rejects it so that the click can return. The
        // casts rely on that dialog being a FormKihon, which the title check below supports.
        dialogs.onShow([&](QDialog& d) {
            shownFolder = static_cast<FormKihon&>(d).Text6->text();
            shownModule = static_cast<FormKihon&>(d).Text2->text();
            codeWhileOpen = ProjectCode;
            d.reject();
        });
        FormFile form;
        form.Command4->click();
        EXPECT_EQ(shownModule, QString::number(c.module)) << c.line14;
        EXPECT_TRUE(codeWhileOpen.isEmpty());
        EXPECT_EQ(dialogs.shownTitles(), QStringList{QStringLiteral("基本設定")});
        EXPECT_EQ(shownFolder, QDir::cleanPath(data));
        // Cancelled: the project open before is open again, with its module.
        EXPECT_EQ(ProjectCode, "OLD");
        EXPECT_EQ(ModuleSize, 1850);
    }
}

}  // namespace
