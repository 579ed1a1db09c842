#pragma once
#include <QtCore/QString>

namespace base {

// A project code is 1 to 6 characters of A-Z, 0-9 and half-width katakana
// (U+FF61..U+FF9F). Every code from the command line, the project index or a
// dialog passes this check before it reaches a path.
bool IsValidProjectCode(const QString& code);
// Typed input: lower-case a-z become capitals (where a dialog does this).
QString UpperProjectCode(const QString& typed);

}  // namespace base
