// Printing to a PDF file: the file name a link to a file in another folder is
// refused (70) before anything is written, as by every save of the suite.
#include "platform/text_printer.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

using testing_support::ErrorOf;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

TEST(TextPrinterFile, NoPdfWritesThroughALinkOutOfItsFolder) {
    TempProgramFolder here, elsewhere;
    const QString victim = elsewhere.file(QStringLiteral("victim.pdf"));
    WriteAll(victim, "keep me");
    const QString link = here.file(QStringLiteral("list.pdf"));
    ASSERT_TRUE(QFile::link(victim, link));
    platform::TextPrinter::SetPrintToFile(link);
    {
        platform::TextPrinter printer;
        EXPECT_EQ(ErrorOf([&] { printer.print(QStringLiteral("A")); }), 70);
    }
    EXPECT_EQ(ReadAll(victim), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A link to a file in its own folder: that file is written.
    const QString mine = here.file(QStringLiteral("mine.pdf"));
    WriteAll(mine, "old");
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(mine, link));
    {
        platform::TextPrinter printer;
        printer.print(QStringLiteral("A"));
        printer.endDoc();
    }
    platform::TextPrinter::SetPrintToFile({});
    EXPECT_TRUE(ReadAll(mine).startsWith("%PDF"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
