/*
 * Turns a section and a length into the size text of one take-off row and sends it through the
 * caller's writer, whose current row it fills in place.
 */
#include "structure/takeoff/timber/timber_row.h"

#include "base/numbers.h"

namespace structure {

QString TimberDimension(int mm) {
    QString t = base::Str(mm);
    // A leading blank would use up one of the three places counted below.
    if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    while (t.size() < 3) t.prepend(QLatin1Char(' '));
    return t;
}

QString TimberSize(int a, int b, const QString& length) {
    return TimberDimension(a) + QStringLiteral("×") + TimberDimension(b) + QStringLiteral("×") + length;
}

void TimberRow(TakeoffRowWriter& rows, const QString& word, const QString& species, const QString& grade, int a,
               int b, const QString& length) {
    TakeoffRow& row = rows.row;
    row.name = word + species;
    row.spec = grade;
    row.size = TimberSize(a, b, length);
    rows.write();
    row.spec.clear();
}

}  // namespace structure
