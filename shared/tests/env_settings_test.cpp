/*
 * Checks how the sixteen settings lines of Muprset.isu are read, repaired and written. Each test
 * that touches the file works in its own TempProgramFolder, which serves as the program folder.
 * ReadEnvSettings returns the stored text as it is, RepairEnvSettings swaps unusable values for
 * defaults in a copy, and the writers put values back; so the tests chain read, repair and write
 * and compare both values and raw bytes. Failures are expected as base::RunError with a number.
 */
#include "shared/env_settings.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace shared;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// Builds the file as the program should store it: Shift-JIS, each value in quotes, CR LF after
// each line. It serves both as input and, in the round trip, as the expected bytes.
QByteArray Lines(const QStringList& values) {
    QByteArray out;
    for (const QString& v : values) out += base::ToSjis(QStringLiteral("\"") + v + QStringLiteral("\"")) + "\r\n";
    return out;
}

}  // namespace

TEST(EnvSettings, MissingFileIsCreatedEmptyAndRepairsToEveryDefault) {
    TempProgramFolder pf;
    const QString path = pf.file("Muprset.isu");
    ASSERT_FALSE(QFile::exists(path));
    const EnvSettings read = ReadEnvSettings();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadAll(path).size(), 0);
    for (const QString& v : read.lines) EXPECT_TRUE(v.isEmpty());

    const EnvSettings shown = RepairEnvSettings(read);
    const QStringList expected = {pf.path() + "DATA3/", pf.path() + "DXF/", pf.path() + "BMP/", "LPT1",
                                  "プリンタ", "中央", "0.1", "A3", "9600", "8", "なし", "1", "なし", "1820", "0", "0"};
    for (int line = 1; line <= env::LineCount; ++line) EXPECT_EQ(shown[line], expected[line - 1]) << line;
    // Repairing never touches the file by itself.
    EXPECT_EQ(ReadAll(path).size(), 0);
}

TEST(EnvSettings, WritesSixteenQuotedShiftJisLinesWithCrLf) {
    TempProgramFolder pf;
    EnvSettings s = RepairEnvSettings(EnvSettings{});
    s[env::Reserved] = "1";
    WriteEnvSettings(s);
    const QByteArray bytes = ReadAll(pf.file("Muprset.isu"));
    EXPECT_EQ(bytes.count("\r\n"), 16);
    EXPECT_EQ(bytes.count('\n'), 16);
    // "プリンタ" and "中央" in code page 932, quoted, each on a line of its own.
    EXPECT_TRUE(bytes.contains(testing_support::Hex("0d0a 22 8376 838a 8393 835e 22 0d0a 22 9286 899b 22 0d0a")));
    EXPECT_TRUE(bytes.endsWith("\"1820\"\r\n\"1\"\r\n\"0\"\r\n"));
    EXPECT_EQ(ReadEnvSettings(), s);
}

TEST(EnvSettings, ReadsAtMostSixteenValuesAndShortFilesLeaveTheRestEmpty) {
    TempProgramFolder pf;
    QStringList many;
    // Two values more than the file has lines; 17 and 18 must be ignored without an error.
    for (int i = 1; i <= 18; ++i) many << QString::number(i);
    WriteAll(pf.file("Muprset.isu"), Lines(many));
    const EnvSettings all = ReadEnvSettings();
    EXPECT_EQ(all[16], "16");

    // Line feeds alone are accepted too.
    WriteAll(pf.file("Muprset.isu"), "\"/a/\"\n\"/b/\"\n\"COM2\"\n");
    const EnvSettings few = ReadEnvSettings();
    EXPECT_EQ(few[1], "/a/");
    EXPECT_EQ(few[2], "/b/");
    EXPECT_EQ(few[3], "COM2");
    for (int line = 4; line <= 16; ++line) EXPECT_TRUE(few[line].isEmpty()) << line;
}

TEST(EnvSettings, StructuralWriterLeavesLinesFifteenAndSixteenEmpty) {
    TempProgramFolder pf;
    EnvSettings s = RepairEnvSettings(EnvSettings{});
    // Both values are set to something other than the default, so the empty lines read back show
    // that the writer dropped them.
    s[env::Reserved] = "1";
    s[env::WindowPlace] = "1";
    WriteEnvSettingsLines1To14(s);
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")).count("\r\n"), 14);
    const EnvSettings back = ReadEnvSettings();
    EXPECT_TRUE(back[15].isEmpty());
    EXPECT_TRUE(back[16].isEmpty());
    EXPECT_EQ(RepairEnvSettings(back)[16], "0");
    EXPECT_TRUE(KeepWindowPlace(back));
}

TEST(EnvSettings, RepairOfSingleValues) {
    TempProgramFolder pf;
    struct Case {
        int line;
        QString stored, shown;
    };
    // An unlisted port falls back by its prefix: COM9 gives COM1, LPT alone gives LPT1, and so
    // does anything else, "com2" included since case matters. Listed values are compared as text,
    // not as numbers, so ".025" is not 0.025 and becomes 0.1. Width counts as well: the command
    // set takes only the full-width spelling, flow control the half-width one. The module must lie
    // in 1800 to 2010, both ends included.
    const Case cases[] = {
        {env::Port, "COM12", "COM1"},   {env::Port, "COM9", "COM1"},   {env::Port, "COM7", "COM1"},
        {env::Port, "COM10", "COM1"},   {env::Port, "COM", "COM1"},    {env::Port, "LPT", "LPT1"},
        {env::Port, "LPT3", "LPT3"},    {env::Port, "COM4", "COM4"},   {env::Port, "com2", "LPT1"},
        {env::Port, "XYZ1", "LPT1"},    {env::Port, "", "LPT1"},       {env::Port, "ＣＯＭ1", "LPT1"},
        {env::CommandSet, "HP-GL", "HP-GL"}, {env::CommandSet, "hp-gl", "プリンタ"},
        {env::CommandSet, "ﾌﾟﾘﾝﾀ", "プリンタ"}, {env::Origin, "左下端", "左下端"}, {env::Origin, "", "中央"},
        {env::Step, "0.025", "0.025"},  {env::Step, ".025", "0.1"},    {env::Step, "0.05", "0.1"},
        {env::Paper, "A1", "A1"},       {env::Paper, "A0", "A3"},      {env::BaudRate, "19200", "19200"},
        {env::BaudRate, "1200", "9600"}, {env::DataBits, "7", "7"},    {env::DataBits, "6", "8"},
        {env::Parity, "偶数", "偶数"},   {env::Parity, "none", "なし"}, {env::StopBits, "1.5", "1.5"},
        {env::StopBits, "3", "1"},      {env::FlowControl, "ﾊｰﾄﾞｳｪｱ", "ﾊｰﾄﾞｳｪｱ"},
        {env::FlowControl, "ハードウェア", "なし"}, {env::FlowControl, "Xon/Xoff", "Xon/Xoff"},
        {env::Module, "1800", "1800"},  {env::Module, "2010", "2010"}, {env::Module, "1799", "1820"},
        {env::Module, "2011", "1820"},  {env::Module, "", "1820"},     {env::Module, "abc", "1820"},
        {env::Reserved, "1", "1"},      {env::Reserved, "", "0"},      {env::Reserved, "2", "0"},
        {env::WindowPlace, "0.5", "0.5"}, {env::WindowPlace, "1", "1"}, {env::WindowPlace, "-1", "0"},
        {env::WindowPlace, "x", "x"},  // its numeric value is 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairEnvValue(c.line, c.stored), c.shown) << c.line << " " << c.stored.toStdString();
}

TEST(EnvSettings, FolderRepair) {
    TempProgramFolder pf;
    QDir(pf.path()).mkpath("MINE");
    struct Case {
        int line;
        QString stored, shown;
    };
    const Case cases[] = {
        {env::DataFolder, "", pf.path() + "DATA3/"},
        {env::DxfFolder, "DXF\\", pf.path() + "DXF/"},          // relative: not a usable folder
        {env::BmpFolder, "C:\\BMP\\", pf.path() + "BMP/"},      // a drive letter means nothing here
        {env::DataFolder, "/srv/plans", "/srv/plans/"},         // the separator is appended
        {env::DataFolder, "/srv/plans/", "/srv/plans/"},
        {env::DxfFolder, "\\srv\\out\\", "/srv/out/"},          // stored backslashes are accepted
        {env::BmpFolder, "\\MINE\\", pf.path() + "MINE/"},      // relative to the program folder
        // A network share means nothing here either, in any spelling.
        {env::DataFolder, "\\\\server\\share\\", pf.path() + "DATA3/"},
        {env::DxfFolder, "\\\\server\\share", pf.path() + "DXF/"},
        {env::BmpFolder, "//server/share/", pf.path() + "BMP/"},
        {env::DataFolder, "\\/server/share/", pf.path() + "DATA3/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairEnvValue(c.line, c.stored), c.shown) << c.stored.toStdString();
}

TEST(EnvSettings, RoundTripKeepsEveryValidValue) {
    TempProgramFolder pf;
    // No value here is a default, so one wrongly replaced by the repair would show.
    const QStringList stored = {"/srv/data/", "/srv/dxf/", "/srv/bmp/", "COM3", "HP-GL", "左下端", "0.025",
                                "A1", "19200", "7", "偶数", "1.5", "ﾊｰﾄﾞｳｪｱ", "1905", "1", "0.5"};
    WriteAll(pf.file("Muprset.isu"), Lines(stored));
    const EnvSettings read = ReadEnvSettings();
    const EnvSettings shown = RepairEnvSettings(read);
    EXPECT_EQ(shown, read);
    WriteEnvSettings(shown);
    // Comparing bytes also covers quotes, line ends and the code page, which comparing settings
    // would miss.
    EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), Lines(stored));
}

TEST(EnvSettings, ModuleOfNewProjectsAndWindowPlace) {
    TempProgramFolder pf;
    struct Case {
        QString module;
        int expected;
    };
    // The stored text goes in without repair, so the function must itself turn an empty,
    // non-numeric or out-of-range module into 1820.
    for (const Case& c : {Case{"1900", 1900}, Case{"", 1820}, Case{"1799", 1820}, Case{"2010", 2010}, Case{"x", 1820}}) {
        EnvSettings s;
        s[env::Module] = c.module;
        EXPECT_EQ(NewProjectModule(s), c.expected) << c.module.toStdString();
    }
    struct Place {
        QString value;
        bool keep;
    };
    for (const Place& p : {Place{"0", true}, Place{"", true}, Place{"1", false}, Place{"0.4", true}, Place{"2", false}}) {
        EnvSettings s;
        s[env::WindowPlace] = p.value;
        EXPECT_EQ(KeepWindowPlace(s), p.keep) << p.value.toStdString();
    }
    // The design program's flag: no small number reads as 0.
    struct Flag {
        QString value;
        int flag;
    };
    // Halves go to the even number, 0.5 to 0 and 1.5 to 2. The result has to fit 16 bits: -32768
    // is still taken, while 40000 and the larger values give 0.
    for (const Flag& f : {Flag{"1", 1}, Flag{"0.5", 0}, Flag{"1.5", 2}, Flag{"-32768", -32768}, Flag{"40000", 0},
                          Flag{"99999", 0}, Flag{"1e300", 0}, Flag{"", 0}}) {
        EnvSettings s;
        s[env::WindowPlace] = f.value;
        EXPECT_EQ(WindowPlaceFlag(s), f.flag) << f.value.toStdString();
    }
}

TEST(EnvSettings, LineNumbersOutsideTheFileRaiseNine) {
    EnvSettings s;
    try {
        s[17] = "x";
        FAIL();
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_TRUE(EnvChoices(14).isEmpty());
    EXPECT_EQ(EnvChoices(env::Step), (QStringList{"0.1", "0.025"}));
}

TEST(EnvSettings, MissingProgramFolderCannotBeCreated) {
    TempProgramFolder pf;
    // The folder is named but not made, so reading cannot create the missing file as it otherwise
    // does, and error 76 comes out.
    base::SetProgramFolderOverride(pf.path() + "gone/");
    try {
        ReadEnvSettings();
        FAIL();
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), 76);
    }
}

TEST(EnvSettings, ValuesThatWouldShiftTheLinesAreNotWritten) {
    TempProgramFolder pf;
    // An existing file is put there first, to show that a refused write leaves it whole: the
    // values must be checked before the file is emptied.
    WriteAll(pf.file("Muprset.isu"), "\"/old/\"\r\n");
    // Also characters outside code page 932, which would be stored as "?".
    for (const QString& bad : {QString("/a\"b/"), QString("/a\nb/"), QString("/a\rb/"), QStringLiteral("/café/"),
                               QStringLiteral("/자료/"), QStringLiteral("/x😀/")}) {
        EnvSettings s = RepairEnvSettings(EnvSettings{});
        // A quote would end the value early and a line break would push later values down a line,
        // so the whole write is refused with error 52.
        s[env::BmpFolder] = bad;
        try {
            WriteEnvSettings(s);
            FAIL();
        } catch (const base::RunError& e) {
            EXPECT_EQ(e.number(), 52);
        }
        EXPECT_EQ(ReadAll(pf.file("Muprset.isu")), "\"/old/\"\r\n");
    }
}
