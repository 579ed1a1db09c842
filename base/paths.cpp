/*
 * Normalises, joins and tests path texts, asks the file system about files, and formats dates.
 * Texts with either separator are turned to '/' before they reach QFileInfo, while DirPart and
 * FilePart cut the text as it stands. ResolveStoredPath falls back on ProgramFolder, whose
 * override is the only shared state and is guarded by a mutex.
 */
#include "base/paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <mutex>

namespace base {
namespace {

std::mutex g_folderMutex;
QString g_folderOverride;

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Strips only the blank U+0020, where QString::trimmed would also take tabs and line breaks.
QString TrimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    return s.mid(a, b - a);
}

qsizetype LastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSeparator(path[i])) return i;
    return -1;
}

}  // namespace

QString ProgramFolder() {
    {
        // The lock covers just the test and copy of the override; the Qt queries below run without
        // it.
        std::lock_guard lock(g_folderMutex);
        if (!g_folderOverride.isEmpty()) return g_folderOverride;
    }
    QString dir;
    // applicationDirPath needs an application object; before one exists, the process's own link
    // names the executable.
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return WithTrailingSlash(dir);
}

void SetProgramFolderOverride(const QString& folder) {
    std::lock_guard lock(g_folderMutex);
    g_folderOverride = WithTrailingSlash(folder);
}

QString NormalizeSeparators(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString WithTrailingSlash(const QString& folder) {
    if (folder.isEmpty()) return {};
    // The loop stops at one character, so the root "/" survives: "a//" becomes "a" and then "a/",
    // while "//" becomes "/".
    QString f = NormalizeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/')) f.chop(1);
    if (!f.endsWith(u'/')) f.append(u'/');
    return f;
}

QString JoinPath(const QString& folder, const QString& name) {
    QString n = NormalizeSeparators(name);
    if (folder.isEmpty()) return n;
    // Leading separators of the name are dropped, so "/opt/app" and "/data/x" give
    // "/opt/app/data/x"; with an empty folder they stay.
    qsizetype lead = 0;
    while (lead < n.size() && n[lead] == u'/') ++lead;
    return WithTrailingSlash(folder) + n.mid(lead);
}

bool IsAbsolutePath(const QString& path) { return !path.isEmpty() && IsSeparator(path[0]); }

QString ResolveStoredPath(const QString& stored, const QString& base) {
    if (stored.isEmpty()) return {};
    const QString p = NormalizeSeparators(stored);
    if (p.startsWith(u'/')) {
        // An existing absolute path wins over one under the program folder; when neither exists,
        // the absolute text is returned.
        if (QFileInfo::exists(p)) return p;
        const QString under = JoinPath(ProgramFolder(), p);
        if (QFileInfo::exists(under)) return under;
        return p;
    }
    return JoinPath(base.isEmpty() ? ProgramFolder() : base, p);
}

bool IsInsideFolder(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const auto real = [](const QString& p) {
        const QFileInfo info(NormalizeSeparators(p));
        const QString canonical = info.canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute text
        // is compared instead.
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    QString root = real(folder);
    // Without the closing '/', "/a/bc" would count as inside "/a/b". The folder itself does not
    // count as inside.
    if (!root.endsWith(u'/')) root += u'/';
    return real(path).startsWith(root);
}

QString DirPart(const QString& path) {
    const qsizetype last = LastSeparator(path);
    // Position counted from 1: a separator at position 1 or 2 keeps the whole text.
    if (last + 1 > 2) return TrimBlanks(path.left(last));
    return TrimBlanks(path);
}

// With no separator the index is -1, so mid(0) gives the whole text.
QString FilePart(const QString& path) { return path.mid(LastSeparator(path) + 1); }

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(NormalizeSeparators(path)).isFile();
}

qint64 FileLength(const QString& path) {
    if (path.isEmpty()) return 0;
    const QFileInfo info(NormalizeSeparators(path));
    return info.isFile() ? info.size() : 0;
}

QString DateYYMMDD() { return DateYYMMDD(QDateTime::currentDateTime()); }
QString DateYYMMDD(const QDateTime& t) { return t.toString(QStringLiteral("yyMMdd")); }
QString DateMMDDYYYY() { return DateMMDDYYYY(QDateTime::currentDateTime()); }
QString DateMMDDYYYY(const QDateTime& t) { return t.toString(QStringLiteral("MM-dd-yyyy")); }
QString TimeHHMMSS() { return TimeHHMMSS(QDateTime::currentDateTime()); }
QString TimeHHMMSS(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace base
