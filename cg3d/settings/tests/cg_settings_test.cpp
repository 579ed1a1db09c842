/*
 * Pins down the on-disk form of the 3D settings (option and colour files, texture set files, the
 * folder file) and the conversions between table values and stored text. The two helpers below
 * read and write the lines themselves, so a mistake made alike by a settings writer and its reader
 * still shows. The readers work in place on the caller's tables: a value the file does not hold
 * keeps what the table had before, so the starting contents of a table matter in these tests. Bad
 * input is raised as a numbered error, which ErrorOf turns into a value, 0 meaning none.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>

#include <cmath>

#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "cg3d/settings/cg_settings.h"

using namespace cg3d;
using testing_support::ErrorOf;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// Splitting after the closing CR LF leaves one empty piece at the end, which is dropped so that
// the list size is the number of lines; an empty file gives an empty list. Only one piece is
// dropped, so an extra blank line at the end of a file would still be counted.
QStringList Lines(const QString& path) {
    QString text = base::FromSjis(ReadAll(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Ends the last line with CR LF too, so Lines gives back the same list.
void WriteLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) bytes += base::ToSjis(l) + "\r\n";
    WriteAll(path, bytes);
}

}  // namespace

TEST(CgSettingsFiles, WrittenFileHas44LinesInTheFixedOrder) {
    TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("Mucgkan.cgs"));
    WriteCgSettingsFile(path, DefaultCgOptions(), DefaultCgColors());
    const QStringList lines = Lines(path);
    ASSERT_EQ(lines.size(), 44);
    // The first twenty lines after 初期値.
    const QStringList first20 = lines.mid(0, 20);
    EXPECT_EQ(first20.join(QLatin1Char(' ')), QStringLiteral("1 1 1 1 1 1 1 1 1 1 0 1 1 1 0 1 6 0 1 8"));
    // Colours start at index 20, straight after the first twenty options, so colour 7 is at 20 + 7
    // = 27.
    EXPECT_EQ(lines[27], QStringLiteral("1,1,1"));  // colour 7, the white background
    EXPECT_FALSE(lines[20].contains(QLatin1Char(' ')));
}

TEST(CgSettingsFiles, RoundTripKeepsOptionsAndBoxColours) {
    TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("A.CGD"));
    CgOptionsTable o = DefaultCgOptions();
    o[16] = 3;
    o[28] = 1;
    CgColorsTable c = DefaultCgColors();
    // Box colours have 256 steps per component, so the defaults are first moved onto those steps.
    // The comparison below is made on box values too, which leaves room for small rounding in the
    // decimal text.
    for (int i = 0; i < CgColorCount; ++i) c[i] = ColorFromBox(ColorToBox(c[i]));
    // Red is the low byte: 0x56 = 86 red, 0x34 = 52 green, 0x12 = 18 blue. Three different values
    // make exchanged components visible.
    c[13] = ColorFromBox(0x123456);
    WriteCgSettingsFile(path, o, c);
    CgOptionsTable o2{};
    CgColorsTable c2{};
    ReadCgSettingsFile(path, o2, c2);
    EXPECT_EQ(o2, o);
    for (int i = 0; i < CgColorCount; ++i) EXPECT_EQ(ColorToBox(c2[i]), ColorToBox(c[i])) << i;
}

TEST(CgSettingsFiles, ShortAndMissingFilesKeepEarlierValues) {
    TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("Mucgkan.cgs"));
    // Missing: nothing changes and the file is created empty; in a folder
    // that does not exist nothing is created and nothing is said.
    CgOptionsTable o = DefaultCgOptions();
    CgColorsTable c = DefaultCgColors();
    ReadCgSettingsFile(path, o, c);
    EXPECT_EQ(o, DefaultCgOptions());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    const QString nowhere = pf.file(QStringLiteral("none/AB12.CGD"));
    ReadCgSettingsFile(nowhere, o, c);
    EXPECT_EQ(o, DefaultCgOptions());
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(QDir(pf.file(QStringLiteral("none"))).exists());

    // Only the first 32 lines (options 0-19, colours 0-11), all zeros.
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QStringLiteral("0");
    for (int i = 0; i < 12; ++i) lines << QStringLiteral("0,0,0");
    WriteLines(path, lines);
    ReadCgSettingsFile(path, o, c);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(o[i], 0);
    // Options 20 and up stand after the first twelve colours, so a file of 32 lines never reaches
    // them.
    for (int i = 20; i < 29; ++i) EXPECT_EQ(o[i], DefaultCgOptions()[i]) << i;
    EXPECT_EQ(c[11], (CgColor{0, 0, 0}));
    EXPECT_EQ(c[12], DefaultCgColors()[12]);

    // Cut after the red of colour 12: only that red changes.
    for (int i = 0; i < 7; ++i) lines << QStringLiteral("0");
    // This is index 39: 20 options, 12 colours and 7 single values come before it. The file ends
    // after one of three components and the read stops quietly, whereas a cut inside colour 0
    // raises 62.
    lines << QStringLiteral(".5");
    WriteLines(path, lines);
    c = DefaultCgColors();
    ReadCgSettingsFile(path, o, c);
    EXPECT_FLOAT_EQ(c[12].r, 0.5f);
    EXPECT_FLOAT_EQ(c[12].g, DefaultCgColors()[12].g);
    EXPECT_EQ(c[13], DefaultCgColors()[13]);
}

TEST(CgSettingsFiles, BadValuesRaiseAfterStoringTheValuesBefore) {
    TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("Mucgkan.cgs"));
    CgOptionsTable o{};
    CgColorsTable c{};
    // Values go straight into the caller's table, so a failed read leaves it partly filled: the 1
    // is stored before "abc" raises 13.
    WriteLines(path, {QStringLiteral("1"), QStringLiteral("abc")});
    EXPECT_EQ(ErrorOf([&] { ReadCgSettingsFile(path, o, c); }), 13);
    EXPECT_EQ(o[0], 1);
    // 40000 is above 32767, the top of a signed 16-bit integer, and must raise 6 rather than wrap
    // to a negative option.
    WriteLines(path, {QStringLiteral("40000")});
    EXPECT_EQ(ErrorOf([&] { ReadCgSettingsFile(path, o, c); }), 6);
    // Cut inside colour 0.
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QStringLiteral("1");
    lines << QStringLiteral("1,1");
    WriteLines(path, lines);
    EXPECT_EQ(ErrorOf([&] { ReadCgSettingsFile(path, o, c); }), 62);
    // Exponent and missing leading zero are read.
    lines.last() = QStringLiteral(".25,1E-01,2.5e-1");
    // With colour 0 complete the file may end right after it: a cut between two colours is no
    // error, only one inside this colour is.
    WriteLines(path, lines);
    ReadCgSettingsFile(path, o, c);
    EXPECT_FLOAT_EQ(c[0].r, 0.25f);
    EXPECT_FLOAT_EQ(c[0].g, 0.1f);
    EXPECT_FLOAT_EQ(c[0].b, 0.25f);
}

TEST(CgSettingsColours, BoxConversion) {
    EXPECT_EQ(ColorToBox({0.5f, 0, 0}), 128);  // 127.5 to the even 128
    // 0.9f lies slightly below 0.9, so the exact product with 255 is just under 229.5 and gives
    // 229. Rounded to float first, the product would become 229.5 and then 230, so the precision
    // of the multiplication matters here.
    EXPECT_EQ(ColorToBox({0.9f, 0, 0}), 229);
    EXPECT_EQ(ColorToBox({0.369f, 0.369f, 0.369f}), 94 + 256 * 94 + 65536 * 94);
    EXPECT_EQ(ColorToBox({0, 0, 1}), 255 * 65536);
    const CgColor c = ColorFromBox(94 + 256 * 153 + 65536 * 0);
    EXPECT_FLOAT_EQ(c.r, 94.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 153.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
}

TEST(CgTextureFiles, ProjectFormOfPaths) {
    const QString pf = QStringLiteral("/opt/APP/");
    struct Case {
        const char* path;
        const char* stored;
    } cases[] = {
        {"/opt/APP/CG部品/外壁/壁01-3.bmp", "\\CG部品\\外壁\\壁01-3.bmp"},
        {"/OPT/app/x.bmp", "\\x.bmp"},            // a-z ignore case
        {"/opt/ＡPP/x.bmp", "/opt/ＡPP/x.bmp"},     // full-width letters must match
        {"/opt/AP", "/opt/AP"},                   // shorter than the folder
        {"/else/x.bmp", "/else/x.bmp"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectTexturePath(QString::fromUtf8(c.path), pf), QString::fromUtf8(c.stored)) << c.path;
    }
    // The leading backslash marks a path as relative to the program folder. Resolving replaces it
    // with the folder given and turns the other backslashes into slashes; a path without the mark
    // comes back as it is.
    EXPECT_EQ(ResolveProjectTexturePath(QStringLiteral("\\CG部品\\a.bmp"), QStringLiteral("/new/place/")),
              QStringLiteral("/new/place/CG部品/a.bmp"));
    EXPECT_EQ(ResolveProjectTexturePath(QStringLiteral("/x/a.bmp"), pf), QStringLiteral("/x/a.bmp"));
}

TEST(CgTextureFiles, WrittenFileHas191LinesAndReadsBack) {
    TempProgramFolder pf;
    TextureTableT t;
    for (int i = 0; i < TexturePathCount; ++i) t.path[i] = pf.path() + QStringLiteral("CG部品/p%1.bmp").arg(i);
    t.path[3].clear();
    // Neighbouring flags differ, so a flag written or read one place off is noticed.
    for (int i = 0; i < TextureFlagCount; ++i) t.use[i] = int16_t(i % 2);
    const QString path = pf.file(QStringLiteral("A.CGT"));
    WriteTextureSetFile(path, t, pf.path());
    const QStringList lines = Lines(path);
    // 173 paths and 18 flags, one to a line, make 191.
    ASSERT_EQ(lines.size(), 191);
    EXPECT_EQ(lines[0], QStringLiteral("0"));
    EXPECT_EQ(lines[1], QStringLiteral("\"\\CG部品\\p0.bmp\""));
    EXPECT_EQ(lines[7], QStringLiteral("\"\""));  // path 3, empty
    // Flags 0-12 each stand just before their own path, which puts path i at index 2i + 1 (path 3
    // at 7). Thirteen such pairs fill indexes 0-25, so flag 13 comes at 26; the later flags stand
    // between runs of paths.
    EXPECT_EQ(lines[26], QStringLiteral("1"));    // flag 13
    EXPECT_EQ(lines[152], QStringLiteral("0"));   // flag 16
    EXPECT_EQ(lines[169], QStringLiteral("1"));   // flag 17
    EXPECT_EQ(lines[190], QStringLiteral("\"\\CG部品\\p172.bmp\""));

    // Read in a moved program folder: the project's paths follow it.
    TextureTableT back;
    const QString moved = QStringLiteral("/moved/");
    const QString defaults = pf.file(QStringLiteral("Mucgtset.isu"));
    // The default file is written from a blank table, so the paths found in back can only come
    // from the project file.
    WriteTextureSetFile(defaults, TextureTableT{});
    LoadProjectTextures(defaults, path, back, moved);
    EXPECT_EQ(back.use, t.use);
    EXPECT_EQ(back.path[170], QStringLiteral("/moved/CG部品/p170.bmp"));
    EXPECT_EQ(back.path[172], QStringLiteral("/moved/CG部品/p172.bmp"));
    // An empty path stays empty instead of turning into the bare program folder.
    EXPECT_TRUE(back.path[3].isEmpty());
}

TEST(CgTextureFiles, StartupAndProjectReadsOfTheDefaultFile) {
    TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("Mucgtset.isu"));
    QDir().mkpath(pf.path() + QStringLiteral("CG部品/GL・FL"));
    // This is the file that default entry 5 names. It is the only texture present, so path 5
    // resolves to a file while path 0 falls back to its folder.
    WriteAll(pf.path() + QStringLiteral("CG部品/GL・FL/D614.bmp"), "BM");

    // Missing or empty at start-up: the defaults and all flags 1.
    TextureTableT t;
    LoadStartupTextures(path, t, pf.path());
    EXPECT_TRUE(QFileInfo(path).isFile());  // created empty
    EXPECT_EQ(QFileInfo(path).size(), 0);
    for (int16_t f : t.use) EXPECT_EQ(f, 1);
    EXPECT_EQ(t.path[5], pf.path() + QStringLiteral("CG部品/GL・FL/D614.bmp"));
    EXPECT_EQ(t.path[0], pf.path() + QStringLiteral("CG部品/"));  // missing file: the folder

    // A file whose path 5 is empty: flag 5 becomes 0 at start-up, stays 1 at project opening.
    QStringList lines;
    for (int i = 0; i <= 12; ++i) lines << QStringLiteral("1") << (i == 5 ? QStringLiteral("\"\"") : QStringLiteral("\"x\""));
    WriteLines(path, lines);
    TextureTableT s;
    LoadStartupTextures(path, s, pf.path());
    EXPECT_EQ(s.use[5], 0);
    EXPECT_EQ(s.use[4], 1);
    // A file with some content is not topped up with ones: flags 13 and up keep the 0 of the fresh
    // table, unlike the empty file above, which gave 1 throughout.
    EXPECT_EQ(s.use[13], 0);  // not in the file
    TextureTableT p;
    // An empty project path means that only the default file is read.
    LoadProjectTextures(path, QString(), p, pf.path());
    EXPECT_EQ(p.use[5], 1);

    // A flag that is not a number.
    WriteLines(path, {QStringLiteral("x")});
    EXPECT_EQ(ErrorOf([&] { ReadTextureSetFile(path, p); }), 13);
}

TEST(CgTextureFiles, DefaultEntries) {
    EXPECT_EQ(DefaultTextureEntry(0), QStringLiteral("\\外壁\\壁01-3.bmp"));
    // The letter after 07 is the full-width t, U+FF54, written as an escape because it is easily
    // taken for the ASCII one, which would name another file.
    EXPECT_EQ(DefaultTextureEntry(19), QStringLiteral("\\内部建具\\07\uFF54両開1.bmp"));
    EXPECT_EQ(DefaultTextureEntry(89), QStringLiteral("\\内部建具\\77ガレジ4.bmp"));
    // Two entries may share one file, so an entry number cannot be found back from its path.
    EXPECT_EQ(DefaultTextureEntry(90), DefaultTextureEntry(63));
    EXPECT_EQ(DefaultTextureEntry(111), QStringLiteral("\\玄関\\格子3.bmp"));
    EXPECT_EQ(DefaultTextureEntry(133), QStringLiteral("\\外部建具\\ドア窓.bmp"));
    EXPECT_EQ(DefaultTextureEntry(151), QStringLiteral("\\木目\\2902.bmp"));
    EXPECT_EQ(DefaultTextureEntry(169), QStringLiteral("\\GL・FL\\FL0003.bmp"));
    EXPECT_EQ(DefaultTextureEntry(172), QStringLiteral("\\外部建具\\シャッター3.bmp"));
}

TEST(CgFolderFiles, RepairAndRewriteOnlyWhenNeeded) {
    TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("Mucgset.isu"));
    bool rewritten = false;
    CgFolders f = LoadFolderSettings(path, pf.path(), &rewritten);
    EXPECT_TRUE(rewritten);
    EXPECT_EQ(f.data, pf.path() + QStringLiteral("DATA3/"));
    EXPECT_EQ(f.scene, pf.path() + QStringLiteral("BMP/"));
    EXPECT_EQ(Lines(path), QStringList({QLatin1Char('"') + f.data + QLatin1Char('"'),
                                        QLatin1Char('"') + f.scene + QLatin1Char('"')}));

    // Only the first folder lacks its closing slash; that alone is enough for the file to be
    // mended and written again.
    WriteLines(path, {QStringLiteral("\"/plans\""), QStringLiteral("\"/pics/\"")});
    f = LoadFolderSettings(path, pf.path(), &rewritten);
    EXPECT_TRUE(rewritten);
    EXPECT_EQ(f.data, QStringLiteral("/plans/"));
    EXPECT_EQ(Lines(path)[0], QStringLiteral("\"/plans/\""));

    const QByteArray before = ReadAll(path);
    // The flag is still true from the load before, so the check below also shows that a load
    // clears it. A mended file must pass the next load byte for byte unchanged.
    f = LoadFolderSettings(path, pf.path(), &rewritten);
    EXPECT_FALSE(rewritten);
    EXPECT_EQ(ReadAll(path), before);
}

TEST(CgSettingsFiles, FilExist) {
    TempProgramFolder pf;
    WriteAll(pf.file(QStringLiteral("a.bmp")), "x");
    EXPECT_EQ(FilExist(pf.file(QStringLiteral("a.bmp"))), 1);
    EXPECT_EQ(FilExist(pf.file(QStringLiteral("b.bmp"))), 0);
    // A folder counts as no file. This matters for texture paths that fell back to their folder:
    // they must test as missing.
    EXPECT_EQ(FilExist(pf.path()), 0);
    EXPECT_EQ(FilExist(QString()), 0);
}

// The largest float is about 3.4028E38, so 3.4E38 just fits while 1E40 and -1E39 do not. Each
// component is tried in a different place, and text that is no number still raises 13, not 6.
TEST(CgSettingsFiles, ARealBeyondASingleIsAnOverflow) {
    TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("A.CGD"));
    struct Case {
        const char* colour0;
        int error;
    } cases[] = {{"1E40,0,0", 6}, {"0,-1E39,0", 6}, {"0,0,3.4E38", 0}, {"1,0,x", 13}};
    for (const Case& k : cases) {
        QStringList lines(20, QStringLiteral("1"));
        lines << QString::fromLatin1(k.colour0);
        WriteLines(path, lines);
        CgOptionsTable o{};
        CgColorsTable c{};
        EXPECT_EQ(ErrorOf([&] { ReadCgSettingsFile(path, o, c); }), k.error) << k.colour0;
        // Checked after a failed read as well: the value that overflowed must not have reached the
        // table as an infinity.
        EXPECT_TRUE(std::isfinite(c[0].r) && std::isfinite(c[0].g) && std::isfinite(c[0].b)) << k.colour0;
    }
}

TEST(CgTextureFiles, ABackslashPathOfTheDefaultFileLiesUnderTheProgramFolderOnOpening) {
    TempProgramFolder pf;
    const QString defaults = pf.file(QStringLiteral("Mucgtset.isu"));
    const QString project = pf.dataPath() + QStringLiteral("AB12.CGT");
    WriteLines(defaults, {QStringLiteral("1"), QStringLiteral("\"\\CG部品\\外壁\\a.bmp\""), QStringLiteral("1"),
                          QStringLiteral("\"/else/b.bmp\"")});
    // One pass has a project file that does not exist yet, the other has no project at all. In
    // both the entries of the default file must survive, already resolved against the program
    // folder.
    for (const QString& projectPath : {project, QString()}) {
        TextureTableT t;
        LoadProjectTextures(defaults, projectPath, t, pf.path());  // the project file: created empty
        EXPECT_EQ(t.path[0], pf.path() + QStringLiteral("CG部品/外壁/a.bmp"));
        EXPECT_EQ(t.path[1], QStringLiteral("/else/b.bmp"));
    }
}
