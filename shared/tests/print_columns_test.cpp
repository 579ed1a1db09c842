// Printing in columns, read back from a PDF page in columns of the printer
// font's half-width character (5 points at 10 points).
#include "base/testing/test_support.h"
#include "platform/text_printer.h"
#include "shared/print_columns.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

namespace {

// Returns the page as lines in which a character's index stands for its printed column: the fixed
// pitch of 5 points makes pdftotext place one text column per half-width character.
QStringList PageText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("5"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}

}  // namespace

TEST(PrintColumns, ColumnsWrapAndRightEnds) {
    testing_support::TempProgramFolder folder;
    const QString pdf = folder.file(QStringLiteral("cols.pdf"));
    platform::TextPrinter::SetPrintToFile(pdf);
    {
        // The inner block destroys the printer before the PDF is read back.
        platform::TextPrinter printer;
        shared::PrintColumns out(printer);
        out.print(QStringLiteral("A"));
        out.printAt(20, QStringLiteral("B"));
        out.newLine();
        out.print(QStringLiteral("AAAAAAAAAA"));
        out.printAt(5, QStringLiteral("C"));  // passed: column 5 of the next line
        out.newLine();
        out.printAt(1, QStringLiteral("D"));
        out.printEndingAt(30, QStringLiteral("12.50"));
        out.printAt(34, QStringLiteral("全角"));
        out.printAt(40, QStringLiteral("E"));  // a full-width character takes two columns
        out.newLine();
        printer.endDoc();
    }
    // The print target is a static setting, so it is cleared here for whatever prints next.
    platform::TextPrinter::SetPrintToFile({});
    const QStringList lines = PageText(pdf);
    ASSERT_GE(lines.size(), 4);
    // The A was printed in column 1, so its index is the left margin. A column is then index -
    // edge + 1.
    const int edge = int(lines[0].indexOf(QLatin1Char('A')));
    EXPECT_EQ(lines[0].indexOf(QLatin1Char('B')) - edge + 1, 20);
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("AAAAAAAAAA"));
    EXPECT_EQ(lines[2].indexOf(QLatin1Char('C')) - edge + 1, 5);
    // The figure is 5 characters long, so start + 5 - edge is the column of its last digit: ending
    // at 30, it begins at 26.
    EXPECT_EQ(lines[3].indexOf(QStringLiteral("12.50")) + 5 - edge, 30);
    EXPECT_EQ(lines[3].indexOf(QStringLiteral("全")) - edge + 1, 34);
    EXPECT_EQ(lines[3].indexOf(QLatin1Char('E')) - edge + 1, 40);
}
