/*
 * Loads, repairs, completes and saves the sixteen-line settings file in the program folder.
 * ReadEnvSettings fills an EnvSettings; from there the values pass either through
 * RepairEnvSettings, which replaces invalid ones, or through WithEnvDefaults, which fills only
 * empty ones. Both write functions share one routine that checks the values before it commits the
 * file. The line numbers in env tie everything together: they index the settings, the choice table
 * and the structural presets.
 */
#include "shared/env_settings.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/text_file.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cerrno>

namespace shared {

namespace {

void CheckLine(int line) {
    if (line < 1 || line > env::LineCount) base::Raise(base::err::Subscript);
}

// The choice lists of lines 4..13, and their defaults.
struct ChoiceLine {
    QStringList items;
    // Is itself one of the items, so a repaired value passes the next repair unchanged.
    QString fallback;
};

const std::array<ChoiceLine, 10>& ChoiceLines() {
    static const std::array<ChoiceLine, 10> lines = {{
        {{"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"}, "LPT1"},
        {{"HP-GL", "GP-GL", QStringLiteral("プリンタ")}, QStringLiteral("プリンタ")},
        {{QStringLiteral("左下端"), QStringLiteral("中央")}, QStringLiteral("中央")},
        {{"0.1", "0.025"}, "0.1"},
        {{"A1", "A2", "A3", "A4"}, "A3"},
        {{"2400", "4800", "9600", "19200"}, "9600"},
        {{"8", "7"}, "8"},
        {{QStringLiteral("なし"), QStringLiteral("奇数"), QStringLiteral("偶数")}, QStringLiteral("なし")},
        {{"1", "1.5", "2"}, "1"},
        {{QStringLiteral("なし"), "Xon/Xoff", QStringLiteral("ﾊｰﾄﾞｳｪｱ")}, QStringLiteral("なし")},
    }};
    return lines;
}

// Both bounds count as inside. Empty text is refused first, since its numeric value 0 would pass a
// range that starts at 0.
bool InRange(const QString& text, double low, double high) {
    if (text.isEmpty()) return false;
    const double v = base::Val(text);
    return v >= low && v <= high;
}

// The commit comes after the loop, so a value refused on any line raises the error before the file
// is replaced.
void Write(const EnvSettings& settings, int lineCount) {
    base::TextWriter writer;
    for (int line = 1; line <= lineCount; ++line) {
        // A quote or a line end inside a value would shift every later line
        // when the file is read back: such a value cannot be stored.
        // A character outside code page 932 would be stored as "?".
        const QString& v = settings[line];
        if (!EnvValueStorable(v)) base::Raise(base::err::BadFileName, v);
        writer.writeLine({v});
    }
    writer.commit(EnvSettingsPath());
}

}  // namespace

bool EnvValueStorable(const QString& value) {
    if (value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n')) return false;
    return base::FitsSjis(value);
}

// Applies the same test as Write, so a folder accepted here cannot raise the error there when the
// settings are saved.
bool AcceptEnvFolder(const QString& folder) {
    if (EnvValueStorable(folder)) return true;
    platform::MsgBox(QStringLiteral("フォルダ名に保存できない文字が含まれています。\n"
                                    "別のフォルダを指定して下さい。\n\n") +
                         folder,
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("環境設定"));
    return false;
}

QString& EnvSettings::operator[](int line) {
    CheckLine(line);
    return lines[size_t(line - 1)];
}

const QString& EnvSettings::operator[](int line) const {
    CheckLine(line);
    return lines[size_t(line - 1)];
}

QString EnvSettingsPath() { return base::JoinPath(base::ProgramFolder(), names::EnvSettingsFile); }

// An existing file is only measured, not opened.
qint64 TouchEnvSettings() {
    const QString path = EnvSettingsPath();
    QFile file(path);
    if (!file.exists()) {
        // Opening for random access creates the file; opening never truncates.
        errno = 0;
        // errno was cleared just before, so a nonzero value here belongs to this open; if none was
        // set, the failure is reported as a permission error.
        if (!file.open(QIODevice::ReadWrite)) {
            const int e = errno != 0 ? errno : EACCES;
            base::Raise(base::FileErrorFromErrno(e, path), path);
        }
        file.close();
    }
    return QFileInfo(path).size();
}

EnvSettings ReadEnvSettings() {
    TouchEnvSettings();
    EnvSettings settings;
    base::TextReader reader(EnvSettingsPath());
    for (int line = 1; line <= env::LineCount; ++line) {
        QString value;
        if (!reader.tryInputText(value)) break;
        settings[line] = value;
    }
    return settings;
}

void WriteEnvSettings(const EnvSettings& settings) { Write(settings, env::LineCount); }

void WriteEnvSettingsLines1To14(const EnvSettings& settings) { Write(settings, env::Module); }

const QStringList& EnvChoices(int line) {
    // The result is a reference, so the empty list must outlive the call as well.
    static const QStringList none;
    if (line < env::Port || line > env::FlowControl) return none;
    return ChoiceLines()[size_t(line - env::Port)].items;
}

QString EnvDefault(int line) {
    CheckLine(line);
    switch (line) {
    case env::DataFolder: return base::ProgramFolder() + names::DefaultDataFolder + '/';
    case env::DxfFolder: return base::ProgramFolder() + names::DefaultDxfFolder + '/';
    case env::BmpFolder: return base::ProgramFolder() + names::DefaultBmpFolder + '/';
    case env::Module: return QStringLiteral("1820");
    case env::Reserved:
    case env::WindowPlace: return QStringLiteral("0");
    default: return ChoiceLines()[size_t(line - env::Port)].fallback;
    }
}

// Separators are normalised before any test, so a share written with backslashes is also
// recognised by its leading "//". The line number matters only for choosing the default folder.
QString RepairFolder(const QString& stored, int line) {
    const QString normal = base::NormalizeSeparators(stored);
    if (normal.isEmpty() || !base::IsAbsolutePath(normal)) return EnvDefault(line);
    // A network share ("\\server\share\") names no folder of this system:
    // the default folder, as for a drive letter.
    if (normal.startsWith(QLatin1String("//"))) return EnvDefault(line);
    // A stored "\FOLDER\" meant under the program folder keeps that meaning.
    return base::WithTrailingSlash(base::ResolveStoredPath(normal));
}

QString RepairPort(const QString& stored) {
    // Padding guarantees a fourth character for the test below: "COM" becomes "COM " and then
    // "COM1". "LPT2:" is cut to "LPT2", "COM7" turns into "COM1", and "com1" fails the
    // case-sensitive prefix test and gives "LPT1".
    QString port = (stored + QStringLiteral("    ")).left(4);
    const QString head = port.left(3);
    if (head != QLatin1String("COM") && head != QLatin1String("LPT")) return QStringLiteral("LPT1");
    const QChar fourth = port.at(3);
    if (fourth < QLatin1Char('1') || fourth > QLatin1Char('4')) port[3] = QLatin1Char('1');
    return port;
}

QString RepairEnvValue(int line, const QString& stored) {
    CheckLine(line);
    switch (line) {
    case env::DataFolder:
    case env::DxfFolder:
    case env::BmpFolder: return RepairFolder(stored, line);
    case env::Port: return RepairPort(stored);
    case env::Module: return ValidModule(stored) ? stored : EnvDefault(line);
    case env::Reserved:
    case env::WindowPlace: return InRange(stored, 0, 1) ? stored : EnvDefault(line);
    // Choice lines need an exact match: "A4" stays, while " A4" with a leading blank falls back to
    // "A3".
    default: return EnvChoices(line).contains(stored) ? stored : EnvDefault(line);
    }
}

EnvSettings RepairEnvSettings(const EnvSettings& loaded) {
    EnvSettings repaired;
    for (int line = 1; line <= env::LineCount; ++line) repaired[line] = RepairEnvValue(line, loaded[line]);
    return repaired;
}

QString EnvPreset(int line, EnvPresets presets) {
    CheckLine(line);
    if (presets == EnvPresets::Installation || line < env::Port || line > env::Module) return EnvDefault(line);
    static const char* const structural[11] = {"COM1", "HP-GL", "左下端", "0.1", "A1", "2400",
                                               "8",    "なし",  "1",      "なし", "1820"};
    return QString::fromUtf8(structural[line - env::Port]);
}

EnvSettings WithEnvDefaults(const EnvSettings& loaded, EnvPresets presets) {
    EnvSettings s = loaded;
    const int first = presets == EnvPresets::Installation ? env::BmpFolder : env::Port;
    for (int line = first; line <= env::FlowControl; ++line)
        if (s[line].isEmpty()) s[line] = EnvPreset(line, presets);
    return s;
}

bool ValidModule(const QString& text) { return InRange(text, 1800, 2010); }

// The range test comes before the conversion, so CInt sees only values from 1800 to 2010.
int NewProjectModule(const EnvSettings& settings) {
    const QString& text = settings[env::Module];
    return ValidModule(text) ? int(base::CInt(base::Val(text))) : 1820;
}

// Rounding goes half to even, so "0.5" still counts as 0 and keeps the place, while "1.5" becomes
// 2 and does not.
bool KeepWindowPlace(const EnvSettings& settings) {
    return base::Round(base::Val(settings[env::WindowPlace])) == 0.0;
}

int16_t WindowPlaceFlag(const EnvSettings& settings) {
    const double rounded = base::Round(base::Val(settings[env::WindowPlace]));
    // Written as a negated range so that a NaN, which fails both comparisons, also gives 0. CInt
    // below then gets only values that fit 16 bits.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return 0;
    return base::CInt(rounded);
}

}  // namespace shared
