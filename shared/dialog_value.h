#pragma once
// The one program-wide text through which the small modal input dialogs and
// their callers exchange the value: the caller sets the initial text, the
// dialog leaves the entered text (an empty text after 中止).
#include <QtCore/QString>

namespace shared {
inline QString DialogValue;
}  // namespace shared
