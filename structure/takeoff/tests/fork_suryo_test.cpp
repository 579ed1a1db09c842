// "数量確認": the grid from "Work.TXT", its quantity texts and its print.
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/text_printer.h"
#include "shared/print_columns.h"
#include "structure/master_data/install.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/takeoff/fork_suryo.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

using namespace structure;
using platform::MsgResult;
using testing_support::TempProgramFolder;

namespace {

// The target name is a parameter so that a test can store the list under a differently cased name.
void CopyFixture(const TempProgramFolder& folder, const QString& as) {
    QFile::copy(testing_support::SourceFile(QStringLiteral("structure/takeoff/tests/fixtures/Work.TXT")),
                folder.file(as));
}

// Rows count from 0 here, as in the table widget; a missing item reads as empty text.
QString Cell(const ForkSuryo& d, int r, int c) {
    const QTableWidgetItem* it = d.MSFlexGrid1->item(r, c);
    return it ? it->text() : QString();
}

}  // namespace

// A whole quantity gets three blanks in place of the point and two decimals, so 12 and 12.50 line
// up when right-aligned. 0.004 shows that the choice is made after rounding: it becomes 0.00 and
// prints as a whole 0. 3.125 is exact in binary, so 3.13 pins rounding a tie upward.
TEST(QuantityCheck, QuantityTextAndDrawingName) {
    const struct {
        double q;
        const char* text;
    } cases[] = {{12, "12   "}, {12.5, "12.50"}, {0, "0   "}, {0.004, "0   "}, {3.125, "3.13"}, {1234.5, "1234.50"}};
    for (const auto& c : cases) EXPECT_EQ(QuantityText(c.q), QString::fromLatin1(c.text)) << c.q;
    EXPECT_EQ(DrawingName(1), QStringLiteral("基礎"));
    EXPECT_EQ(DrawingName(4), QStringLiteral("小屋伏"));
    EXPECT_EQ(DrawingName(6), QStringLiteral("給排水設備"));
    EXPECT_EQ(DrawingName(99), QStringLiteral("拾出明細"));
    // A day and month below ten pin the order month, day, year and the leading zeros.
    EXPECT_EQ(shared::PrintDate(QDate(2026, 3, 7)), QStringLiteral("03-07-2026"));
}

TEST(QuantityCheckFiles, GridFromTheWorkFile) {
    TempProgramFolder folder;
    {
        // A missing file shows an empty grid and creates nothing.
        ForkSuryo d;
        // This window was built before any file existed. The list is read on construction, so the
        // second half of the test needs a new window after the copy.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("数量確認"));
        EXPECT_EQ(d.MSFlexGrid1->rowCount(), 0);
        EXPECT_EQ(d.MSFlexGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("種類・名 称・材 種"));
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Work.TXT"))));
    }
    CopyFixture(folder, QStringLiteral("WORK.txt"));  // matched without regard to case
    ForkSuryo d;
    ASSERT_EQ(d.MSFlexGrid1->rowCount(), 5);
    // The wide blanks that pad the name in the file must survive in the cell.
    EXPECT_EQ(Cell(d, 0, 0), QStringLiteral("布基礎　　　　"));
    EXPECT_EQ(Cell(d, 0, 1), QStringLiteral("12   "));
    EXPECT_EQ(Cell(d, 0, 2), QStringLiteral("ｍ"));
    EXPECT_EQ(Cell(d, 1, 1), QStringLiteral("12.50"));
    EXPECT_EQ(Cell(d, 2, 1), QStringLiteral("0   "));
    EXPECT_EQ(Cell(d, 4, 2), QStringLiteral("㎡"));
    EXPECT_TRUE(d.MSFlexGrid1->item(0, 1)->textAlignment() & Qt::AlignRight);
}

// Prints to a PDF, turns it back into text with pdftotext and measures the columns. The program
// pdftotext has to be on the path, or the test fails at the wait.
TEST(QuantityCheckFiles, PrintsTitleDateAndQuantitiesEndingInColumn49) {
    TempProgramFolder folder;
    CopyFixture(folder, QStringLiteral("Work.TXT"));
    const QString pdf = folder.file(QStringLiteral("out.pdf"));
    platform::TextPrinter::SetPrintToFile(pdf);
    // Chooses the drawing named in the printed title: 1 gives 基礎, expected below as 基礎図数量明細.
    StructDrawState = 1;
    {
        platform::ScriptedMsgBoxes boxes;
        // The first click is answered with No and the second with Yes, so the same window shows
        // both outcomes.
        boxes.answer(MsgResult::No);
        ForkSuryo d;
        d.Command2_Click();
        EXPECT_FALSE(QFile::exists(pdf));  // "No" prints nothing
        boxes.answer(MsgResult::Yes);
        d.Command2_Click();
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("数量明細の印刷"));
        EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("数量の明細を印刷しますか。"));
        EXPECT_EQ(boxes.beeps(), 2);
    }
    // Both globals are put back before the ASSERTs that follow, since a failing ASSERT leaves the
    // function and would pass the changed values to later tests.
    platform::TextPrinter::SetPrintToFile({});
    StructDrawState = 99;
    ASSERT_TRUE(QFile::exists(pdf));
    // The printer font is fixed-pitch with half-width characters of 5 points
    // at 10 points: read the page in columns of that width.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("5"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 7);
    // (the doubled title is spread over the columns of the normal size)
    QString title = lines[0];
    title.remove(QLatin1Char(' '));
    EXPECT_TRUE(title.startsWith(QStringLiteral("<<<基礎図数量明細>>>"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(shared::PrintDate())) << lines[0].toStdString();
    // The title starts in column 1: the left edge. Each row's quantity text
    // ends in column 49, so a whole number's digits end three columns earlier;
    // the unit starts in column 54.
    const int edge = int(lines[0].indexOf(QStringLiteral("<<<")));
    const struct {
        const char* digits;
        int lastColumn;
        const char* unit;
    } rows[] = {{"12", 46, "ｍ"}, {"12.50", 49, "ｍ"}, {"0", 46, "ケ所"}, {"31.25", 49, "本"}, {"1234.50", 49, "㎡"}};
    for (int r = 0; r < 5; ++r) {
        const QString line = lines[r + 1];
        // Takes the last number before the unit at the end of the line, so digits inside a name do
        // not match.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\s([0-9.]+)\\s+(\\S+)$")).match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1), QString::fromLatin1(rows[r].digits));
        // capturedEnd is the index just past the match, which equals the last character's column
        // counted from 1. capturedStart is the index of the first character itself and therefore
        // needs the + 1 below.
        EXPECT_EQ(m.capturedEnd(1) - edge, rows[r].lastColumn) << line.toStdString();
        EXPECT_EQ(m.captured(2), QString::fromUtf8(rows[r].unit));
        EXPECT_EQ(m.capturedStart(2) - edge + 1, 54) << line.toStdString();
        EXPECT_EQ(line.indexOf(QRegularExpression(QStringLiteral("\\S"))) - edge + 1, 4);  // three blanks
    }
}

TEST(QuantityCheckFiles, APrinterThatCannotBeOpenedIsReported) {
    TempProgramFolder folder;
    CopyFixture(folder, QStringLiteral("Work.TXT"));
    // The folder does not exist, so the PDF cannot be created and the print fails after the
    // question was answered with Yes.
    platform::TextPrinter::SetPrintToFile(folder.file(QStringLiteral("no such folder/out.pdf")));
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::Yes);
    ForkSuryo d;
    d.Command2_Click();
    platform::TextPrinter::SetPrintToFile({});
    // The question comes first, the error message second.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("印刷できません。プリンタの設定を確認して下さい。"));
}

TEST(QuantityCheckFiles, MainWindowHooksAreInstalled) {
    // The hooks are global. Emptied first, they can only hold what InstallMasterData sets; emptied
    // again at the end, they do not reach later tests.
    Hooks() = StructHooks{};
    InstallMasterData();
    EXPECT_TRUE(Hooks().ShowQuantityList);
    for (int e = 2; e <= 4; ++e) EXPECT_TRUE(Hooks().MasterDialog[e]) << e;
    TempProgramFolder folder;
    platform::ScriptedDialogs dialogs;
    // One handler for each dialog opened below, the quantity list and three master data dialogs;
    // each closes its modal window at once so that the test goes on.
    dialogs.onShow([](QDialog& d) { d.reject(); });
    dialogs.onShow([](QDialog& d) { d.reject(); });
    dialogs.onShow([](QDialog& d) { d.reject(); });
    dialogs.onShow([](QDialog& d) { d.reject(); });
    Hooks().ShowQuantityList();
    for (int e = 2; e <= 4; ++e) Hooks().MasterDialog[e]();
    // The titles follow the order of the calls, which also pins which dialog belongs to entries 2,
    // 3 and 4.
    EXPECT_EQ(dialogs.shownTitles(), (QStringList{QStringLiteral("数量確認"), QStringLiteral("基本ピッチ・基礎サイズ設定"),
                                                  QStringLiteral("材種名登録"), QStringLiteral("材種・等級・寸法設定")}));
    Hooks() = StructHooks{};
}
