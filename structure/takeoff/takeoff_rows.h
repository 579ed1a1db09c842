#pragma once
// The rows of the quantity take-off: the unit words, the row writer with its
// current ("sticky") row, the work list code + ".SS" that the counts fill and
// the final list code + ".S2" grouped by kind.
//
// A row is one line of six values: kind (0-9), name, specification, size
// (texts in double quotes, Shift_JIS), quantity (a bare number with a point)
// and unit word (a text in double quotes), CR LF at the end.
#include "base/text_file.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <vector>

namespace structure {

inline constexpr int TakeoffUnitCount = 30;
// The unit word of code 1-30 (code 23 is "式", or "一式" for the roof,
// exterior and finishes counts); empty outside 1-30.
QString TakeoffUnit(int code, bool lumpAsWhole = false);

// A single-precision value as the number its 7-digit text shows, so that
// the cut to hundredths sees 25.4 and not 25.399999.
double FromSingle(float value);

// The current row of a count run. A count sets only what differs from the row
// before; the rest keeps what the previous row left.
struct TakeoffRow {
    int kind = 0;
    QString name, spec, size;
    double quantity = 0;
    int unit = 0;
    // The two gate values of the finishes count: the item class and the
    // specification choice behind the row. A row goes out only when both are
    // non-zero; the other counts leave them at 1.
    int rowClass = 1;
    int selection = 1;
};

// The row writer of a count run: collects the lines of the rows it writes.
class TakeoffRowWriter {
public:
    explicit TakeoffRowWriter(bool lumpAsWhole = false) : lumpAsWhole_(lumpAsWhole) {}
    TakeoffRow row;
    // Writes the current row (WriteTakeoffRow): nothing, and the quantity
    // untouched, when a gate value is 0; else the quantity is cut to
    // hundredths (and keeps the cut value); none is written for 0 or less; a
    // unit code outside 1-30 becomes 1 (the full-width blank) and stays so.
    void write();
    // The lines written so far, and the count of rows.
    const base::TextWriter& lines() const { return out_; }
    int rowCount() const { return rows_; }
    // Appends the lines written so far to the work list and starts afresh.
    void appendTo(const QString& workListPath);

private:
    bool lumpAsWhole_;
    base::TextWriter out_;
    int rows_ = 0;
};

// The finishes count's name of the one row writer.
inline void WriteTakeoffRow(TakeoffRowWriter& rows) { rows.write(); }

// The work list path of the open project (data folder + code + ".SS"), and
// the final list path (".S2"); empty for a project code that fails the check.
QString WorkListPath();
QString FinalListPath();

// A new, empty work list (an old one, an aborted run's included, is gone).
void WorkListCreate(const QString& path);
// Adds lines at the end of a work list (the file is written whole, atomically).
void WorkListAppend(const QString& path, const QByteArray& lines);

// One line of a list as read back: the quantity keeps the text it was read as.
struct ListRow {
    QString kind, name, spec, size, quantity, unit;
};
// Every whole row of a list text; a last row cut short is left out, or, when
// `strict`, raises error 62 (input past the end of the file).
std::vector<ListRow> ReadListRows(const QByteArray& sjis, bool strict = false);

// The final list of a work list: its rows of kind 0, then of kind 1 .. 9,
// each kind in work-list order, the lines unchanged; rows of any other kind
// are dropped.
QByteArray FinalListBytes(const QByteArray& workList);
// Builds the final list from the project's work list, writes it whole
// (atomically, so a failure keeps the old list) and deletes the work list.
// A missing work list is error 53; one that ends inside a row, error 62.
void FinalListBuild();

}  // namespace structure
