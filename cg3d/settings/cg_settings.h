#pragma once
// The 3D program's build settings and textures: the 29 build options, the
// 15 build colours, the texture table with its use flags, and the three text
// files that keep them: the 44-line settings file ("Mucgkan.cgs" and a
// project's ".CGD"), the 191-line texture file ("Mucgtset.isu" and a
// project's ".CGT") and the folder file "Mucgset.isu".
//
// Paths in memory use '/' and are absolute; a project's texture file keeps
// the paths under the program folder as "\" + the rest, so a project follows
// the program when it moves.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>

namespace cg3d {

inline constexpr int CgOptionCount = 29;
inline constexpr int CgColorCount = 15;
inline constexpr int TexturePathCount = 173;
inline constexpr int TextureFlagCount = 18;

struct CgColor {
    float r = 0, g = 0, b = 0;
    friend bool operator==(const CgColor&, const CgColor&) = default;
};
using CgOptionsTable = std::array<int16_t, CgOptionCount>;
using CgColorsTable = std::array<CgColor, CgColorCount>;

struct TextureTableT {
    std::array<QString, TexturePathCount> path;
    std::array<int16_t, TextureFlagCount> use{};
};

// The built-in options and colours (also what "初期値" puts back).
CgOptionsTable DefaultCgOptions();
CgColorsTable DefaultCgColors();

// 1 when the file can be opened for reading, else 0 (a folder, an empty path,
// a missing file). Never raises, never creates.
int16_t FilExist(const QString& path);

// What every reader of the settings and texture files below does first: a
// missing file is created empty (zero length), in a folder that exists; a
// file that cannot be created is read as missing, without a word (the file's
// writer reports what stops it). An existing file is left as it is.
void CreateEmptyWhenMissing(const QString& path);

// ---- The 44-line settings file ----------------------------------------------
// Lines: options 0-19, colours 0-11 (r,g,b), options 20-26, colour 12,
// options 27-28, colours 13 and 14.
QByteArray CgSettingsFileBytes(const CgOptionsTable& options, const CgColorsTable& colors);
// Writes the file (atomically). Raises RunError on failure.
void WriteCgSettingsFile(const QString& path, const CgOptionsTable& options, const CgColorsTable& colors);
// Reads the file over the tables: every value the file supplies replaces the
// one in the table, the others are kept. A missing file is created empty and
// supplies nothing. A value that is not a number raises 13, an option outside
// 16 bits or a colour beyond a single 6, a file cut inside one of colours 0-11 62; the values before the
// fault are already stored.
void ReadCgSettingsFile(const QString& path, CgOptionsTable& options, CgColorsTable& colors);

// ---- The 191-line texture file ----------------------------------------------
// The prefix test of the project form: `path` begins with `programFolder`
// when its first characters equal it with a-z taken as A-Z (only those) and
// '\' and '/' taken alike.
bool UnderProgramFolder(const QString& path, const QString& programFolder);
// The project form of a path: "\" + the rest (with '\' separators) for a
// path under the program folder, else the path as it stands.
QString ProjectTexturePath(const QString& path, const QString& programFolder);
// Back from the project form: a path beginning with '\' is put under the
// program folder; others are kept.
QString ResolveProjectTexturePath(const QString& stored, const QString& programFolder);

QByteArray TextureSetFileBytes(const TextureTableT& table, const QString& programFolderForProjectForm = {});
// Writes the file; with a program folder given, in the project form.
void WriteTextureSetFile(const QString& path, const TextureTableT& table,
                         const QString& programFolderForProjectForm = {});
// The project's settings files (its options file and its texture set, in
// the project form; an empty path is left out) as one batch, under the index
// lock of the data folder they lie in: a restore or a delete of the project,
// which hold that lock, never lands between their writing and undoes it.
// Raises RunError; nothing is replaced unless both were written.
void WriteProjectCgSettings(const QString& optionsPath, const QString& texturesPath, const CgOptionsTable& options,
                            const CgColorsTable& colors, const TextureTableT& table, const QString& programFolder);
// Reads the file over the table (missing: created empty, supplies nothing). A flag that
// is not a number raises 13, outside 16 bits 6. With a program folder given
// (a project's file), paths beginning with '\' are put under it.
void ReadTextureSetFile(const QString& path, TextureTableT& table, const QString& programFolderForProjectForm = {});

// True when `file` is a texture the user chose on this machine: a path of
// the program folder's own texture file "Mucgtset.isu" (which only the
// texture dialog's 設定登録 writes) names it, compared as files (links and
// ".." resolved). Such a picture is used wherever it lies; names that come
// with a project (its ".CGT", its CG parts) are no such choice. Reads the
// file without creating it; a file that cannot be read names nothing.
bool ChosenTextureFile(const QString& file, const QString& programFolder);

// The 173 default paths: program folder + "CG部品" + the entry's own path;
// an entry whose file is missing becomes program folder + "CG部品/". The
// use flags are not touched.
void TxDefault(TextureTableT& table, const QString& programFolder);
// The relative default path of entry 0..172 ("\外壁\壁01-3.bmp" ...).
QString DefaultTextureEntry(int index);

// Read of the default texture file at start-up: an empty or missing file
// (then created empty) gives TxDefault and all flags 1; afterwards every flag 0-12 whose path is
// empty becomes 0.
void LoadStartupTextures(const QString& path, TextureTableT& table, const QString& programFolder);
// Reads at the opening of a project: the default file (empty or missing: all
// flags 1), then, when `projectPath` is not empty, the project's file; the
// paths of either file that begin with '\' are put under the program folder.
void LoadProjectTextures(const QString& defaultPath, const QString& projectPath, TextureTableT& table,
                         const QString& programFolder);

// ---- The folder file "Mucgset.isu" ------------------------------------------
struct CgFolders {
    QString data;   // plan data folder, with a trailing separator
    QString scene;  // folder of saved scene pictures, with a trailing separator
};
// Reads the two folders (missing values are empty). Never creates the file.
QStringList ReadFolderValues(const QString& path, int maxValues = 2);
// Start-up: reads the file, repairs an empty folder (program folder + "DATA3/"
// or "BMP/") or one without its trailing separator, and writes the file back
// only when something was repaired or it was missing or empty. Returns the
// folders; `rewritten` tells whether the file was written.
CgFolders LoadFolderSettings(const QString& path, const QString& programFolder, bool* rewritten = nullptr);
void WriteFolderSettings(const QString& path, const CgFolders& folders);

// ---- Colour boxes of the settings dialog --------------------------------------
// Table to box: each component x 255 to the nearest whole number, halves to
// even; red + 256 green + 65536 blue.
int ColorToBox(const CgColor& c);
// Box to table: components / 255 as singles.
CgColor ColorFromBox(int box);

}  // namespace cg3d
