#pragma once
// The wood rows of the take-off: one row with a section and a length, written
// by the sill, column, roof framing and brace counts and by the roof and trim
// rows, all through the one size text below.
#include "structure/takeoff/takeoff_rows.h"

#include <QtCore/QString>

namespace structure {

// A section dimension standing right-aligned in three characters (45 gives
// " 45", 105 gives "105"); a longer number is written whole (1050, -100).
QString TimberDimension(int mm);
// The size text of a wood row: a, "×", b, "×" and the length text, each
// dimension as TimberDimension gives it.
QString TimberSize(int a, int b, const QString& length);

// One wood row: name = word + species, specification = grade, size =
// TimberSize(a, b, length); kind, quantity and unit are the current row's,
// set by the caller. The row writer drops a quantity of 0 or less. The
// specification is empty afterwards, whether a row was written or not.
void TimberRow(TakeoffRowWriter& rows, const QString& word, const QString& species, const QString& grade, int a,
               int b, const QString& length);

}  // namespace structure
