#pragma once
// "Work.TXT" of the program folder: the quantity lines of the drawing kinds,
// one per item: the quoted item, the quantity as a bare number and the
// quoted unit, Shift_JIS, CR LF. Each writer replaces the file.
#include <QtCore/QString>

#include <vector>

namespace structure {

struct QuantityLine {
    QString item;
    double quantity = 0;
    QString unit;
};

// The lines as the file holds them (a whole quantity is written without a
// fraction: 12 for 12.0, 1.8 for 1.8).
QByteArray QuantityListBytes(const std::vector<QuantityLine>& lines);
// Writes the program folder's "Work.TXT" (a RunError when it fails; the old
// file is then kept).
void WriteQuantityList(const std::vector<QuantityLine>& lines);
// Its path.
QString QuantityListPath();

}  // namespace structure
