/*
 * Turns the build options, colours, texture paths and folders of the 3D program into text files
 * and back, and supplies their built-in values. The files carry no keys: a value is known by its
 * position alone, so the order in a writer and in its reader must change together. The settings
 * and texture readers lay values over a table the caller has already filled, so a short file
 * leaves the remaining entries as they were. Texture paths under the program folder can be stored
 * relative to it and are made absolute again on reading.
 */
#include "cg3d/settings/cg_settings.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/text_file.h"
#include "shared/file_names.h"
#include "shared/project/project_index.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cmath>
#include <limits>

namespace cg3d {

CgOptionsTable DefaultCgOptions() {
    CgOptionsTable o{};
    for (int i = 0; i <= 13; ++i) o[i] = 1;
    // Has to follow the loop above, which has just set slot 10 to 1 along with its neighbours.
    o[10] = 0;
    o[14] = 0;
    o[15] = 1;
    o[16] = 6;
    o[17] = 0;
    o[18] = 1;
    o[19] = 8;
    o[20] = o[21] = o[22] = 1;
    o[23] = 0;
    o[24] = o[25] = o[26] = 1;
    o[27] = o[28] = 0;
    return o;
}

CgColorsTable DefaultCgColors() {
    // The first element spells out its type so that the braces after it are taken as further
    // elements. With bare braces throughout, the first pair would be read as the array's inner
    // storage and the rest would not compile. The position in the list is the colour index used by
    // the settings file.
    return {CgColor{0.369f, 0.369f, 0.369f}, {0.39f, 0.39f, 0.39f}, {0.9f, 0.6f, 0.0f},
            {0.98f, 0.96f, 0.78f},           {0.8f, 0.6f, 0.0f},    {0.9f, 0.72f, 0.5f},
            {0.8f, 0.6f, 0.0f},              {1.0f, 1.0f, 1.0f},    {0.39f, 0.39f, 0.39f},
            {0.9f, 0.7f, 0.4f},              {0.875f, 0.878f, 0.773f}, {0.945f, 0.945f, 0.878f},
            {0.96f, 0.96f, 0.96f},           {0.39f, 0.39f, 0.39f}, {0.9f, 0.6f, 0.0f}};
}

void CreateEmptyWhenMissing(const QString& path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    // A link that leads nowhere is not followed to make its target.
    if (info.exists() || info.isSymLink() || !QFileInfo(info.absolutePath()).isDir()) return;
    QFile file(path);
    // NewOnly makes the open fail if the file has appeared since the test above. WriteOnly by
    // itself would cut such a file to zero length and lose its contents.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) file.close();
}

int16_t FilExist(const QString& path) {
    // Only a regular file counts, and a pipe of that name never holds it up.
    QFile f;
    if (!base::OpenRegularFile(f, path)) return 0;
    f.close();
    return 1;
}

namespace {

// A value read as a number: blanks trimmed; empty reads as 0; anything that
// is not a number is a type mismatch (13).
double NumberValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    // Parsing follows the C locale whatever the system's language, so "0.5" is a number and "0,5"
    // raises 13.
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) base::Raise(13, t);
    return v;
}

// A value such as 40000 is a valid number but too large for 16 bits, so it passes NumberValue and
// raises 6 in I16.
int16_t IntValue(const QString& text) { return base::I16(NumberValue(text)); }
// A real that does not fit a single is an overflow (6), not an infinite colour.
float RealValue(const QString& text) {
    const double v = NumberValue(text);
    // The range is tested while the value is still a double: 1e39 is finite there, but it lies
    // above the largest single, about 3.4e38, and raises 6 before the cast.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) base::Raise(6, text.trimmed());
    return static_cast<float>(v);
}

void WriteColor(base::TextWriter& w, const CgColor& c) { w.writeLine({c.r, c.g, c.b}); }

}  // namespace

// ---- Settings file ----------------------------------------------------------

QByteArray CgSettingsFileBytes(const CgOptionsTable& o, const CgColorsTable& c) {
    base::TextWriter w;
    for (int i = 0; i <= 19; ++i) w.writeLine({int(o[i])});
    for (int i = 0; i <= 11; ++i) WriteColor(w, c[i]);
    for (int i = 20; i <= 26; ++i) w.writeLine({int(o[i])});
    WriteColor(w, c[12]);
    w.writeLine({int(o[27])});
    w.writeLine({int(o[28])});
    WriteColor(w, c[13]);
    WriteColor(w, c[14]);
    return w.bytes();
}

void WriteCgSettingsFile(const QString& path, const CgOptionsTable& options, const CgColorsTable& colors) {
    // The whole content is built in memory before the write begins, so a failure while building it
    // leaves the old file alone.
    base::WriteFileAtomic(path, CgSettingsFileBytes(options, colors));
}

void ReadCgSettingsFile(const QString& path, CgOptionsTable& o, CgColorsTable& c) {
    CreateEmptyWhenMissing(path);
    base::TextReader r(path);
    // Reached when the file could not be created either, for example because its folder does not
    // exist. The tables then keep what the caller put in them.
    if (!r.exists()) return;
    for (int i = 0; i <= 19; ++i) {
        // An end between two options is a normal finish. This is also how a file just created
        // empty leaves both tables unchanged.
        if (r.atEnd()) return;
        o[i] = IntValue(r.inputText());
    }
    for (int i = 0; i <= 11; ++i) {
        if (r.atEnd()) return;
        // The three values of a colour are read at once: a cut inside is an error.
        const float red = RealValue(r.inputText());
        const float green = RealValue(r.inputText());
        const float blue = RealValue(r.inputText());
        // Stored only once all three components have been read, so a fault in green or blue leaves
        // the previous colour whole.
        c[i] = {red, green, blue};
    }
    // From here on the end is tested inside the helpers instead of returning; once the file has
    // run out, the remaining calls do nothing.
    const auto option = [&](int i) {
        if (!r.atEnd()) o[i] = IntValue(r.inputText());
    };
    // Unlike colours 0-11, a cut inside one of these raises nothing. If the file ends after the
    // red of colour 12, the new red stands beside the green and blue already in the table.
    const auto color = [&](int i) {
        if (!r.atEnd()) c[i].r = RealValue(r.inputText());
        if (!r.atEnd()) c[i].g = RealValue(r.inputText());
        if (!r.atEnd()) c[i].b = RealValue(r.inputText());
    };
    for (int i = 20; i <= 26; ++i) option(i);
    color(12);
    option(27);
    option(28);
    color(13);
    color(14);
}

// ---- Texture file -------------------------------------------------------------

namespace {

// Folds one character for comparison, never for storage. Both sides pass through it, so "c:\app"
// and "C:/APP" both become "C:/APP"; letters outside a-z, full-width ones included, must match
// exactly.
QChar UpperAscii(QChar ch) {
    if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) return QChar(ch.unicode() - 32);
    if (ch == QLatin1Char('\\')) return QLatin1Char('/');
    return ch;
}

}  // namespace

bool UnderProgramFolder(const QString& path, const QString& programFolder) {
    // An empty folder would otherwise be a prefix of every path, and the length test keeps path[i]
    // in range in the loop below.
    if (programFolder.isEmpty() || path.size() < programFolder.size()) return false;
    for (qsizetype i = 0; i < programFolder.size(); ++i)
        if (UpperAscii(path[i]) != UpperAscii(programFolder[i])) return false;
    return true;
}

// With the folder "C:/App/", the path "C:/App/tex/a.bmp" leaves the rest "tex/a.bmp" and is stored
// as "\tex\a.bmp". ResolveProjectTexturePath uses the leading '\' as the mark of this form.
QString ProjectTexturePath(const QString& path, const QString& programFolder) {
    if (!UnderProgramFolder(path, programFolder)) return path;
    QString rest = path.mid(programFolder.size());
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("\\") + rest;
}

QString ResolveProjectTexturePath(const QString& stored, const QString& programFolder) {
    if (stored.isEmpty() || stored[0] != QLatin1Char('\\')) return stored;
    QString folder = programFolder;
    // The stored text brings its own leading separator, so one at the end of the folder is
    // dropped: "C:/App/" and "\tex\a.bmp" give "C:/App/tex/a.bmp".
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    return folder + base::NormalizeSeparators(stored);
}

QByteArray TextureSetFileBytes(const TextureTableT& t, const QString& programFolder) {
    base::TextWriter w;
    const auto flag = [&](int i) { w.writeLine({int(t.use[i])}); };
    const auto path = [&](int i) {
        w.writeLine({programFolder.isEmpty() ? t.path[i] : ProjectTexturePath(t.path[i], programFolder)});
    };
    // Flags 0-12 each stand directly before the path of the same number, whereas the later flags
    // come ahead of whole blocks of paths. That gives 26 + 3 + 123 + 1 + 16 + 1 + 21 = 191 lines,
    // and ReadTextureSetFile repeats the same steps.
    for (int i = 0; i <= 12; ++i) {
        flag(i);
        path(i);
    }
    flag(13);
    flag(14);
    flag(15);
    for (int i = 13; i <= 135; ++i) path(i);
    flag(16);
    for (int i = 136; i <= 151; ++i) path(i);
    flag(17);
    for (int i = 152; i <= 172; ++i) path(i);
    return w.bytes();
}

void WriteTextureSetFile(const QString& path, const TextureTableT& table, const QString& programFolder) {
    base::WriteFileAtomic(path, TextureSetFileBytes(table, programFolder));
}

void WriteProjectCgSettings(const QString& optionsPath, const QString& texturesPath, const CgOptionsTable& options,
                            const CgColorsTable& colors, const TextureTableT& table, const QString& programFolder) {
    // When both paths are given, the options path alone decides the folder passed on, so the
    // texture file must lie in that same folder to be covered by its lock.
    const QString& any = optionsPath.isEmpty() ? texturesPath : optionsPath;
    if (any.isEmpty()) return;
    shared::SaveProjectFiles(QFileInfo(any).absolutePath(), QString(), nullptr, [&](base::FileBatch& batch) {
        if (!optionsPath.isEmpty()) batch.stage(optionsPath, CgSettingsFileBytes(options, colors));
        if (!texturesPath.isEmpty()) batch.stage(texturesPath, TextureSetFileBytes(table, programFolder));
    });
}

void ReadTextureSetFile(const QString& path, TextureTableT& t, const QString& programFolder) {
    CreateEmptyWhenMissing(path);
    base::TextReader r(path);
    if (!r.exists()) return;
    // Each value only while the file has more; the first missing one ends it.
    bool more = true;
    const auto flag = [&](int i) {
        if (more && r.atEnd()) more = false;
        if (more) t.use[i] = IntValue(r.inputText());
    };
    const auto entry = [&](int i) {
        if (more && r.atEnd()) more = false;
        if (!more) return;
        const QString stored = r.inputText();
        // Without a program folder a stored "\tex\a.bmp" only has its separators changed and is
        // not tied to any folder, so a caller reading the project form has to pass one.
        t.path[i] = programFolder.isEmpty() ? base::NormalizeSeparators(stored)
                                            : base::NormalizeSeparators(ResolveProjectTexturePath(stored, programFolder));
    };
    for (int i = 0; i <= 12; ++i) {
        flag(i);
        entry(i);
    }
    flag(13);
    flag(14);
    flag(15);
    for (int i = 13; i <= 135; ++i) entry(i);
    flag(16);
    for (int i = 136; i <= 151; ++i) entry(i);
    flag(17);
    for (int i = 152; i <= 172; ++i) entry(i);
}

bool ChosenTextureFile(const QString& file, const QString& programFolder) {
    // The canonical path is empty for a file that does not exist, so a missing file is turned away
    // here and target is never empty in the comparison below.
    const QString target = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty() || programFolder.isEmpty()) return false;
    const QString own = base::WithTrailingSlash(programFolder) + QString::fromUtf8(names::CgDefaultTexturesFile);
    // Tested before the read because ReadTextureSetFile would create the missing file, and a mere
    // question must not do that.
    if (!QFileInfo(own).isFile()) return false;
    // Starts with empty paths rather than the defaults, so only paths that the file itself
    // supplies can match.
    TextureTableT chosen;
    try {
        ReadTextureSetFile(own, chosen, programFolder);
    } catch (const base::RunError&) {
        // A damaged file: the paths read before the fault still count.
    }
    for (const QString& p : chosen.path)
        if (!p.isEmpty() && QFileInfo(p).canonicalFilePath() == target) return true;
    return false;
}

QString DefaultTextureEntry(int index) {
    // Each table is indexed by the entry number less the first number of its range. These 77 names
    // serve entries 13-89, so the length of a table and the bounds in the chain below must change
    // together.
    static const char* const kInterior[] = {
        "01フラッシュ右", "02フラッシュ左", "03クラシックD1", "04クラシックD2", "05クラシックD3",
        "06クラシックD4", "07ｔ両開1",     "08両開2",        "09親子DL",       "10親子DR",
        "11引違い1",      "12引違い2",      "13引違い3",      "14トイレドア1",  "15トイレドア2",
        "16トイレドア3",  "17障子2",        "18障子2R",       "19障子2S",       "20障子3",
        "21障子3R",       "22障子3S",       "23障子4",        "24障子4R",       "25雪見2",
        "26雪見2R",       "27雪見3",        "28雪見3R",       "29雪見4",        "30雪見4R",
        "31襖1",          "32襖2",          "33襖4",          "34襖1天",        "35襖2天",
        "36襖4天",        "37襖4欄間",      "38襖仏間",       "39襖仏間地",     "40襖2中",
        "41襖4中",        "42書院2",        "43書院4",        "44フラッシュ2",  "45フラッシュ4",
        "46クローゼット2", "47クローゼット4", "48クロゼット4C", "49パネルドア4", "50パネルドア2",
        "51FIX",          "52GRV1",         "53GRV2",         "54OP窓",         "55RV1",
        "56RV2",          "57RV3",          "58引違格1",      "59引違格2",      "60引違格3",
        "61引違特殊",     "62格子1",        "63格子2",        "64格子3",        "65縦滑出1",
        "66縦滑出2",      "67縦滑出3",      "68上下窓",       "69上下格1",      "70上下格2",
        "71内倒窓",       "72両滑出",       "73両滑出格",     "74ガレジ1",      "75ガレジ2",
        "76ガレジ3",      "77ガレジ4"};
    static const char* const kEntrance[] = {"ガレジ1", "ガレジ2", "ガレジ3", "ガレジ4", "G-05", "G-06", "G-07",
                                            "GR-2",    "GR-1",    "DR-1",    "DR-2",    "DR-3", "G-13", "G-14",
                                            "GH-4",    "GH-41",   "G-17",    "G-18",    "格子3"};
    // Each name serves three entries in a row: entry 118 gives (118 - 112) / 3 = 2, the third
    // name. Eight names thus cover 112-135.
    static const char* const kExterior[] = {"外部2LC", "外部3LC", "外部4LC", "ドア窓",
                                            "外部両開2", "FIX.1", "外部折戸", "ドア窓"};
    // The repeated names are needed, since position stands for the entry number; removing a
    // duplicate would shift every later entry and leave the last index past the end.
    static const char* const kInnerWall[] = {"内壁\\28052", "内壁\\28052", "内壁\\1205", "内壁\\1002",
                                             "内壁\\1005",  "内壁\\28052", "内壁\\1104", "タイル\\T46",
                                             "タイル\\T18", "内壁\\28052", "内壁\\1005", "内壁\\2803",
                                             "内壁\\1005",  "内壁\\1805",  "内壁\\2107", "木目\\2902"};
    static const char* const kFloor[] = {"木目\\K0104",   "GL・FL\\タタミ1", "GL・FL\\GL041", "GL・FL\\GL041",
                                         "GL・FL\\GL071", "木目\\G12041",    "木目\\G12031",  "タイル\\T461",
                                         "タイル\\T181",  "木目\\4001",      "木目\\K0102",   "木目\\4003",
                                         "GL・FL\\FL0008", "木目\\G11031",   "GL・FL\\FL0103", "GL・FL\\FL0007",
                                         "GL・FL\\FL0107", "GL・FL\\FL0003"};
    QString rel;
    if (index == 0) rel = QStringLiteral("外壁\\壁01-3");
    else if (index >= 1 && index <= 4) rel = QStringLiteral("外壁\\壁吹付04");
    else if (index == 5) rel = QStringLiteral("GL・FL\\D614");
    else if (index == 6) rel = QStringLiteral("GL・FL\\D6001");
    else if (index >= 7 && index <= 11) rel = QStringLiteral("屋根\\best192");
    else if (index == 12) rel = QStringLiteral("GL・FL\\GL031");
    else if (index >= 13 && index <= 89) rel = QStringLiteral("内部建具\\") + QString::fromUtf8(kInterior[index - 13]);
    else if (index >= 90 && index <= 92) rel = QStringLiteral("内部建具\\51FIX");
    else if (index >= 93 && index <= 111) rel = QStringLiteral("玄関\\") + QString::fromUtf8(kEntrance[index - 93]);
    else if (index >= 112 && index <= 135)
        rel = QStringLiteral("外部建具\\") + QString::fromUtf8(kExterior[(index - 112) / 3]);
    else if (index >= 136 && index <= 151) rel = QString::fromUtf8(kInnerWall[index - 136]);
    else if (index >= 152 && index <= 169) rel = QString::fromUtf8(kFloor[index - 152]);
    else if (index >= 170 && index <= 172) rel = QStringLiteral("外部建具\\シャッター3");
    else return {};
    // The leading '\' matches the project form and also serves as the separator when TxDefault
    // joins the entry to its folder.
    return QStringLiteral("\\") + rel + QStringLiteral(".bmp");
}

void TxDefault(TextureTableT& t, const QString& programFolder) {
    const QString base = base::WithTrailingSlash(programFolder) + QString::fromUtf8(names::CgTextureFolder);
    for (int i = 0; i < TexturePathCount; ++i) {
        t.path[i] = base + base::NormalizeSeparators(DefaultTextureEntry(i));
        // The fallback is a folder, not an empty string, so the test for empty paths in
        // LoadStartupTextures does not switch off the flag of such an entry.
        if (FilExist(t.path[i]) == 0) t.path[i] = base + QLatin1Char('/');
    }
}

void LoadStartupTextures(const QString& path, TextureTableT& t, const QString& programFolder) {
    CreateEmptyWhenMissing(path);
    // Only a zero length brings in the defaults. A file with some content but fewer than 191
    // values is read over the table as it stands, and its missing entries are not filled from
    // TxDefault.
    if (base::FileLength(path) == 0) {
        TxDefault(t, programFolder);
        t.use.fill(1);
    } else {
        ReadTextureSetFile(path, t);
    }
    // Stops at 12 because those flags are paired one to one with paths; flags 13-17 stand before
    // blocks of paths in the file.
    for (int i = 0; i <= 12; ++i)
        if (t.path[i].isEmpty()) t.use[i] = 0;
}

void LoadProjectTextures(const QString& defaultPath, const QString& projectPath, TextureTableT& t,
                         const QString& programFolder) {
    CreateEmptyWhenMissing(defaultPath);
    // Only the flags are set here. The paths keep what the table already held, so the default
    // paths must come from an earlier step such as LoadStartupTextures.
    if (base::FileLength(defaultPath) == 0) t.use.fill(1);
    // After the opening's reads every path beginning with '\' lies under the
    // program folder, a default file's as well as a project file's.
    ReadTextureSetFile(defaultPath, t, programFolder);
    if (projectPath.isEmpty()) return;
    // Read last so that the project's values win; where its file is short, the values from the
    // default file remain.
    ReadTextureSetFile(projectPath, t, programFolder);
}

// ---- Folder file ------------------------------------------------------------

QStringList ReadFolderValues(const QString& path, int maxValues) {
    base::TextReader r(path);
    QStringList values;
    QString v;
    while (values.size() < maxValues && r.tryInputText(v)) values << v;
    return values;
}

void WriteFolderSettings(const QString& path, const CgFolders& f) {
    base::TextWriter w;
    w.writeLine({f.data});
    w.writeLine({f.scene});
    w.commit(path);
}

CgFolders LoadFolderSettings(const QString& path, const QString& programFolder, bool* rewritten) {
    const QString pf = base::WithTrailingSlash(programFolder);
    const bool empty = base::FileLength(path) == 0;
    const QStringList v = empty ? QStringList() : ReadFolderValues(path, 2);
    bool repaired = empty;
    // Besides returning the usable folder, this notes in repaired that the file needs rewriting,
    // so both calls must come before that flag is tested. "D:/plans" becomes "D:/plans/", while
    // "D:\plans\" counts as complete and is kept.
    const auto repair = [&](const QString& stored, const char* fallback) {
        if (stored.isEmpty()) {
            repaired = true;
            return pf + QString::fromUtf8(fallback) + QLatin1Char('/');
        }
        if (!stored.endsWith(QLatin1Char('/')) && !stored.endsWith(QLatin1Char('\\'))) {
            repaired = true;
            return stored + QLatin1Char('/');
        }
        return stored;
    };
    CgFolders f;
    // value() gives an empty string for a position the list does not have, so a file with one line
    // or none takes the same repair route as a blank value.
    f.data = repair(v.value(0), names::DefaultDataFolder);
    f.scene = repair(v.value(1), names::DefaultBmpFolder);
    if (repaired) WriteFolderSettings(path, f);
    if (rewritten) *rewritten = repaired;
    return f;
}

// ---- Colour boxes ---------------------------------------------------------------

int ColorToBox(const CgColor& c) {
    // The product is formed in double on purpose. The single nearest 0.9 lies slightly below it
    // and gives 229.499994, hence 229; multiplied as singles it would round to 229.5 and then to
    // 230.
    const auto comp = [](float v) { return int(base::CInt(double(v) * 255.0)); };
    // Components are expected in 0 to 1, as a larger one would carry into the next colour. The
    // colour 0.8, 0.6, 0 gives 204 + 256 * 153 = 39372.
    return comp(c.r) + 256 * comp(c.g) + 65536 * comp(c.b);
}

CgColor ColorFromBox(int box) {
    // Each remainder removes the colours above and each division the ones below: 39372 gives red
    // 204, then 39372 / 256 = 153 for green, and blue 0. The box must not be negative, since %
    // would then give negative components.
    const int red = box % 256;
    const int green = (box % 65536) / 256;
    const int blue = (box % 16777216) / 65536;
    // The way back is exact only to a 255th: 0.9 goes into the box as 229 and returns as about
    // 0.898.
    return {float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f};
}

}  // namespace cg3d
