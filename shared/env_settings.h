#pragma once
// The environment settings of the installation: "Muprset.isu" in the program
// folder, shared by the design, structural and setup programs.
//
// Sixteen lines, one quoted Shift_JIS value each (CR LF):
//   1 data folder, 2 DXF/SXF folder, 3 BMP folder (each ending in the separator),
//   4 output port, 5 command set, 6 plot origin, 7 step size, 8 paper,
//   9 transfer rate, 10 data bits, 11 parity, 12 stop bits, 13 flow control,
//   14 module of new projects (mm), 15 reserved flag ("1"), 16 window placement
//   ("0" keep the main window's place and size, "1" do not).
//
// Reading takes at most 16 values and stops at the end of the file; a value
// the file lacks is empty, and each reader keeps its own presets for those.
// A settings dialog passes what it loaded through RepairEnvSettings before it
// shows it; the repair never writes the file by itself.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <cstdint>

namespace shared {

// Line numbers of the settings (1-based, as in the file).
namespace env {
inline constexpr int DataFolder = 1;
inline constexpr int DxfFolder = 2;
inline constexpr int BmpFolder = 3;
inline constexpr int Port = 4;
inline constexpr int CommandSet = 5;
inline constexpr int Origin = 6;
inline constexpr int Step = 7;
inline constexpr int Paper = 8;
inline constexpr int BaudRate = 9;
inline constexpr int DataBits = 10;
inline constexpr int Parity = 11;
inline constexpr int StopBits = 12;
inline constexpr int FlowControl = 13;
inline constexpr int Module = 14;
inline constexpr int Reserved = 15;
inline constexpr int WindowPlace = 16;
inline constexpr int LineCount = 16;
}  // namespace env

struct EnvSettings {
    std::array<QString, env::LineCount> lines;  // lines[0] holds line 1

    // 1-based access by line number; a number outside 1..16 raises error 9.
    QString& operator[](int line);
    const QString& operator[](int line) const;
    bool operator==(const EnvSettings&) const = default;
};

// ProgramFolder() + "Muprset.isu".
QString EnvSettingsPath();

// Opens the file for random access and closes it again: a missing file is
// created empty. Returns its length in bytes. RunError when it cannot be
// created (70 permission, 76 missing folder, ...).
qint64 TouchEnvSettings();

// Reads the file (creating it empty first when it is missing): up to 16
// values in line order, stopping at the end; missing values are empty.
EnvSettings ReadEnvSettings();

// Writes all 16 lines anew (the design program and the setup launcher).
// RunError on failure; the old file is then left whole. A value holding a
// double quote or a line end, or a character outside code page 932, cannot
// be stored: error 52, nothing written.
void WriteEnvSettings(const EnvSettings& settings);
// Writes lines 1 to 14 only (the structural program's settings dialog);
// lines 15 and 16 then read as empty.
void WriteEnvSettingsLines1To14(const EnvSettings& settings);

// True when the value can be stored in the file and read back as it is (no
// double quote, no line end, every character in code page 932).
bool EnvValueStorable(const QString& value);
// The settings dialogs' check of a chosen folder: when it cannot be stored,
// says so in a message box ("環境設定") and returns false; the dialog then
// keeps the value it had.
bool AcceptEnvFolder(const QString& folder);

// The items of the choice lines 4 to 13, in their list order ("COM1".."COM4",
// "LPT1".."LPT4"; "HP-GL", "GP-GL", "プリンタ"; "左下端", "中央"; "0.1",
// "0.025"; "A1".."A4"; "2400".."19200"; "8", "7"; "なし", "奇数", "偶数";
// "1", "1.5", "2"; "なし", "Xon/Xoff", "ﾊｰﾄﾞｳｪｱ"). Empty for other lines.
const QStringList& EnvChoices(int line);

// The value a settings dialog shows for a missing or invalid value of a line
// (folders: under the program folder, ending in '/').
QString EnvDefault(int line);

// The repairs a settings dialog applies to the values it loads:
// - folders (1-3): separators normalised; empty or not an absolute path ->
//   the default folder; then the trailing separator appended when missing;
// - port (4): padded with blanks and cut to 4 characters; not starting with
//   "COM" or "LPT" -> "LPT1"; else a fourth character outside "1".."4" -> "1";
// - choice lines (5-13): a text that is not exactly one of the items -> default;
// - module (14): empty or numeric value outside 1800..2010 -> "1820";
// - flags (15, 16): empty or numeric value outside 0..1 -> "0".
QString RepairFolder(const QString& stored, int line);
QString RepairPort(const QString& stored);
QString RepairEnvValue(int line, const QString& stored);
EnvSettings RepairEnvSettings(const EnvSettings& loaded);

// Whose presets a reader takes for the plotter lines (4 to 13) that the file
// lacks or holds unknown: the installation's (EnvDefault: the design program
// and the setup launcher) or the structural program's own ("COM1", "HP-GL",
// "左下端", "0.1", "A1", "2400", "8", "なし", "1", "なし"), which its
// settings dialog, its layout window and its sender share.
enum class EnvPresets { Installation, Structural };
// The preset of line 4 to 14 (the module "1820" for both); other lines give
// EnvDefault.
QString EnvPreset(int line, EnvPresets presets);

// The settings as the output readers take them (the layout windows, the plot
// sender): each line that is empty or missing -- a file created empty on a
// first run, a file of fewer lines -- takes the reader's preset: with the
// installation's presets lines 3 to 13 (EnvDefault), with the structural
// program's the plotter lines 4 to 13 (its folder lines stay as they are).
// Values present stay as they are; each reader keeps its own treatment of
// those.
EnvSettings WithEnvDefaults(const EnvSettings& loaded, EnvPresets presets = EnvPresets::Installation);

// True when a module text is not empty and its numeric value lies in 1800..2010.
bool ValidModule(const QString& text);

// The module a new project starts with: line 14 when its numeric value lies
// in 1800..2010 (and it is not empty), else 1820.
int NewProjectModule(const EnvSettings& settings);
// True when line 16 asks to keep the main window's place and size: its
// numeric value rounded to an integer is 0 (an empty or non-numeric text
// counts as 0).
bool KeepWindowPlace(const EnvSettings& settings);
// Line 16 as the design program keeps it: its numeric value rounded half to
// even; a value outside the 16-bit range ("40000", "1e9") reads as 0, like
// any other text that is not a small number.
int16_t WindowPlaceFlag(const EnvSettings& settings);

}  // namespace shared
