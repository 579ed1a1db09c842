/*
 * Checks how paths are split, joined and resolved, how files are looked up, and how dates and
 * times are written. Texts with backslashes and with slashes are both taken as input. Relative
 * paths resolve against the program folder, which a TempProgramFolder replaces for as long as it
 * lives, so tests that touch files create one first and build their paths from it.
 */
#include "base/paths.h"
#include "base/testing/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <gtest/gtest.h>

using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// The text is trimmed and cut before its last separator of either kind; what remains keeps its own
// separators. A last separator at position 1 or 2 leaves the whole text, while "C:\" has it at
// position 3 and gives "C:".
TEST(Paths, DirPartAcceptsBothSeparators) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\TALVEN\\Work.TXT", "C:\\TALVEN"},
        {"C:\\", "C:"},
        {"C:\\DATA3\\", "C:\\DATA3"},
        {"\\abc", "\\abc"},            // only separator at position 1
        {"a\\bc", "a\\bc"},            // ... or 2: the whole text
        {"ab\\c", "ab"},
        {"  no separator  ", "no separator"},
        {" /home/u/3d/model.dxf ", "/home/u/3d"},
        {"/x", "/x"},
        {"/opt/a\\b/c", "/opt/a\\b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::DirPart(c.in), QString(c.out)) << c.in;
    EXPECT_EQ(base::FilePart("C:\\a/b\\Work.TXT"), QString("Work.TXT"));
    EXPECT_EQ(base::FilePart("Work.TXT"), QString("Work.TXT"));
}

// Separators where folder and name meet collapse to one slash. An empty folder adds none, so "a\b"
// stays relative as "a/b" instead of moving to the root.
TEST(Paths, JoiningAndSeparators) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/p/DATA3\\", "ABC.M1", "/p/DATA3/ABC.M1"},
        {"/p/DATA3//", "/ABC.M1", "/p/DATA3/ABC.M1"},
        {"/p", "sub\\x.tlk", "/p/sub/x.tlk"},
        {"", "a\\b", "a/b"},
        {"/", "x", "/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(base::JoinPath(c.folder, c.name), QString(c.joined)) << c.folder;
    EXPECT_EQ(base::WithTrailingSlash("DATA3\\"), QString("DATA3/"));
    EXPECT_EQ(base::WithTrailingSlash("/p/BMP"), QString("/p/BMP/"));
    EXPECT_EQ(base::WithTrailingSlash(""), QString());
    EXPECT_EQ(base::NormalizeSeparators("a\\b\\c"), QString("a/b/c"));
    EXPECT_TRUE(base::IsAbsolutePath("/home"));
    EXPECT_TRUE(base::IsAbsolutePath("\\TALVEN.chm"));
    EXPECT_FALSE(base::IsAbsolutePath("DATA3\\"));
    EXPECT_FALSE(base::IsAbsolutePath("C:\\DATA3\\"));  // a foreign drive is no path here
    EXPECT_FALSE(base::IsAbsolutePath(""));
}

TEST(Paths, ProgramFolderAndStoredPaths) {
    EXPECT_EQ(base::ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
    {
        // The inner block ends the replacement, so the last check of this test can see the
        // application's own folder again.
        TempProgramFolder pf;
        EXPECT_EQ(base::ProgramFolder(), pf.path());
        WriteAll(pf.path() + "TALVEN.chm", "x");
        // A leading backslash does not pin the path to the root: the file is found in the program
        // folder.
        EXPECT_EQ(base::ResolveStoredPath("\\TALVEN.chm"), pf.path() + "TALVEN.chm");
        EXPECT_EQ(base::ResolveStoredPath("DATA3\\"), pf.path() + "DATA3/");
        EXPECT_EQ(base::ResolveStoredPath("x\\y.bmp", "/base/"), QString("/base/x/y.bmp"));
        EXPECT_EQ(base::ResolveStoredPath(pf.dataPath()), pf.dataPath());  // an existing absolute path
        // A path found nowhere comes back unchanged.
        EXPECT_EQ(base::ResolveStoredPath("/no/such/file"), QString("/no/such/file"));
        EXPECT_EQ(base::ResolveStoredPath(""), QString());
    }
    EXPECT_EQ(base::ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
}

TEST(Paths, FileExistsAndLengthNeverCreate) {
    TempProgramFolder pf;
    WriteAll(pf.path() + "five", "12345");
    EXPECT_TRUE(base::FileExists(pf.path() + "five"));
    EXPECT_EQ(base::FileLength(pf.path() + "five"), 5);
    EXPECT_FALSE(base::FileExists(pf.path() + "none"));
    // A missing file and a folder both have length 0, so the length alone does not tell them from
    // an empty file.
    EXPECT_EQ(base::FileLength(pf.path() + "none"), 0);
    EXPECT_FALSE(QFile::exists(pf.path() + "none"));
    EXPECT_FALSE(base::FileExists(pf.dataPath()));  // a folder is no file
    EXPECT_EQ(base::FileLength(pf.dataPath()), 0);
}

TEST(Paths, DateAndTimeTexts) {
    const QDateTime t(QDate(2026, 12, 6), QTime(8, 9, 5));
    EXPECT_EQ(base::DateYYMMDD(t), QString("261206"));
    EXPECT_EQ(base::DateMMDDYYYY(t), QString("12-06-2026"));
    EXPECT_EQ(base::TimeHHMMSS(t), QString("08:09:05"));
    // With no time passed in there is no fixed text to expect, so just the length is checked.
    EXPECT_EQ(base::DateYYMMDD().size(), 6);
}

}  // namespace
