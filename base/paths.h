#pragma once
// Paths, the program folder, and date and time texts.
//
// The folder separator is '/'. Stored paths may contain '\': readers accept
// both. A stored path beginning with a separator that is meant relative to
// the program folder keeps that meaning (see ResolveStoredPath).
#include <QtCore/QString>

class QDateTime;

namespace base {

// The folder of the running executable, with a trailing '/'.
QString ProgramFolder();
// Tests give each case its own program folder; an empty text removes the override.
void SetProgramFolderOverride(const QString& folder);

// Turns every '\' into '/'.
QString NormalizeSeparators(const QString& path);
// A folder text with exactly one trailing '/' (an empty text stays empty).
QString WithTrailingSlash(const QString& folder);
// Joins folder and name with one '/'.
QString JoinPath(const QString& folder, const QString& name);
// The absolute-path test that takes the place of the drive-letter test.
bool IsAbsolutePath(const QString& path);
// A stored path: separators normalised; a path starting with a separator that
// does not exist as an absolute path but does under the program folder is
// taken relative to the program folder; a relative path is taken under `base`
// (the program folder when empty).
QString ResolveStoredPath(const QString& stored, const QString& base = {});
// True when the path, with its links and ".." resolved, lies inside the
// folder (false for an empty folder).
bool IsInsideFolder(const QString& path, const QString& folder);

// The folder part of a path without its last separator ('\' or '/'), trimmed;
// the whole text when the last separator is at position 1 or 2 or there is none.
QString DirPart(const QString& path);
// The file name part after the last separator.
QString FilePart(const QString& path);

bool FileExists(const QString& path);
qint64 FileLength(const QString& path);  // 0 for a missing file; never creates one

// Date and time texts of the current moment (or of the given one).
QString DateYYMMDD();                 // "261216"
QString DateYYMMDD(const QDateTime& t);
QString DateMMDDYYYY();               // "12-16-2026" (the classic Date$)
QString DateMMDDYYYY(const QDateTime& t);
QString TimeHHMMSS();                 // "20:19:56" (the classic Time$)
QString TimeHHMMSS(const QDateTime& t);

}  // namespace base
