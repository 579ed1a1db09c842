#pragma once
// The text and dimension entries of the structural command processors:
// EntryText goes in (the callers empty it first) and comes back as the
// text of the box after OK, empty after 中止.
#include <QtCore/QString>

namespace structure {

// "文字入力": free text.
void MojinInK();
// "寸法入力": at most 5 digits; the fifth digit moves the focus to OK.
void SojinInK();
// The same with its own caption, and "中　止" hidden when `noCancel`.
void SojinInK(const QString& caption, bool noCancel);

}  // namespace structure
