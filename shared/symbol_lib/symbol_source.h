#pragma once
// The readable source form of a symbol library and its conversion into the
// library's records (used by the build-time converter tlkconv).
//
// A source is UTF-8 text. Blank lines and lines starting with '#' are skipped.
// `symbol n "name"` starts symbol n; every following line of whole numbers is
// one element of it (as many numbers as the library has values per element),
// the frame first. A symbol may have a name and no element.
//
// The converter refuses what no reader could read back: a symbol number out
// of range or given twice, a name that does not fit its field in code page
// 932 or has no code page 932 form, a value outside 16 bits, a wrong count of
// values, more elements than a symbol holds, an element whose used marker is
// not positive (it would read as an empty slot), and kinds no reader knows.
#include "shared/symbol_lib/symbol_lib.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace shared::symlib {

struct ConvertResult {
    QByteArray bytes;  // the whole library, every block present
    QString error;     // empty when converted; else "line N: what is wrong"
    bool ok() const { return error.isEmpty(); }
};

ConvertResult ConvertSource(Lib lib, const QString& text);

}  // namespace shared::symlib
