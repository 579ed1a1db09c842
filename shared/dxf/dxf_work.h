#pragma once
// The work file of the DXF/SXF conversions ("DXF.DUM"): one sheet primitive a
// line, in hundredths of a millimetre of paper from the centre of the frame.
// The conversions append records through WorkWriter; the DXF and SXF writers
// read them back through ReadWork, which drops repeated records.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace shared::dxf {

// One record: the kind, up to five values, and the text of kinds 6 and 7.
//  1 solid, 2 dotted, 3 dash-dot, 8 second-layer line: x1, y1, x2, y2
//  4 circle, 9 second-layer circle: x, y, radius
//  5 arc: x, y, radius, start, end (degrees, counter-clockwise)
//  6 upright text: x, y, angle, height, text
//  7 character text: x, y, height, text
struct WorkRecord {
    int kind = 0;
    std::array<double, 5> v{};
    QString text;
    bool operator==(const WorkRecord&) const = default;
};

// The half sheet width and height of a paper 1..4 (A1..A4; any other is A4).
struct SheetSize {
    int W = 13600, H = 9520;
};
SheetSize PaperSheet(int paper);

class WorkWriter {
public:
    explicit WorkWriter(SheetSize sheet) : sheet_(sheet) {}

    // The kind the next line record carries (1 solid, 2 dotted, 3 dash-dot,
    // 8 second layer; 0 counts as 1). Every line resets it to 1.
    int16_t LineKind = 1;

    // Writers in sheet tenths of a millimetre (x right, y up from the frame's
    // lower-left origin); each writes 10 x value - W (or H).
    // A line of equal ends is not written.
    void line(double x1, double y1, double x2, double y2);
    void circle(double x, double y, double r);
    // Angles in tenths of a degree.
    void arc(double x, double y, double r, double a1, double a2);
    void uprightText(double x, double y, double angle, double height, const QString& text);
    void charText(double x, double y, double height, const QString& text);
    // A record in work-file units as it stands (the plan conversion's own writer).
    void record(const WorkRecord& r);

    const QString& text() const { return text_; }
    QByteArray bytes() const;  // Shift_JIS
    // Writes the work file atomically (RunError on failure).
    void commit(const QString& path) const;
    SheetSize sheet() const { return sheet_; }

private:
    void number(double v);
    void textItem(const QString& t);
    SheetSize sheet_;
    QString text_;
};

// Reads a work file's bytes: every record in order, a record cut short at the
// end dropped and, with `dropRepeats`, a record equal to the one passed on
// before it (kind, values and text) dropped. Fields end at a comma or a line
// end; a text in double quotes runs to the closing quote.
std::vector<WorkRecord> ReadWork(const QByteArray& bytes, bool dropRepeats = true);
// The same from the file; a missing file reads as empty.
std::vector<WorkRecord> ReadWorkFile(const QString& path, bool dropRepeats = true);
// The same records handed on one at a time, as they are read.
void ForEachWorkRecord(const QByteArray& bytes, bool dropRepeats, const std::function<void(const WorkRecord&)>& each);

}  // namespace shared::dxf
