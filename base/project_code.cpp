/*
 * Checks project codes character by character and capitalises typed letters; UpperProjectCode does
 * not validate, so its result still needs IsValidProjectCode.
 */
#include "base/project_code.h"

namespace base {

bool IsValidProjectCode(const QString& code) {
    if (code.isEmpty() || code.size() > 6) return false;
    for (QChar ch : code) {
        const char16_t c = ch.unicode();
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || (c >= 0xFF61 && c <= 0xFF9F);
        if (!ok) return false;
    }
    return true;
}

QString UpperProjectCode(const QString& typed) {
    QString out = typed;
    // QString::toUpper would also change letters outside a-z.
    for (QChar& ch : out)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - u'a' + u'A');
    return out;
}

}  // namespace base
