#pragma once
// Printing in columns: positions counted from 1 in character widths of the
// printer font (the width of a half-width "0"; a full-width character takes
// two), a move to a column the line has already passed continuing at that
// column on the next line. Used by the quantity lists and the take-off result.
#include <QtCore/QDate>
#include <QtCore/QString>

#include <functional>
#include <vector>

namespace platform {
class TextPrinter;
}

namespace shared {

class PrintColumns {
public:
    explicit PrintColumns(platform::TextPrinter& printer) : p_(printer) {}

    // The width of one column in printer units (the current font).
    double columnWidth();
    // The column the position is at (1 at the left edge).
    int column();
    // Moves to column c (Tab).
    void tab(int c);
    void print(const QString& text);
    void printAt(int c, const QString& text) {
        tab(c);
        print(text);
    }
    // The text so that its last character stands in column `lastColumn`
    // (its start at lastColumn + 1 − its number of characters).
    void printEndingAt(int lastColumn, const QString& text) { printAt(lastColumn + 1 - int(text.size()), text); }
    // A title in the doubled font size; the size goes back afterwards.
    void printDoubled(const QString& text);
    void newLine();

private:
    platform::TextPrinter& p_;
};

// A list printed in pages of Int(page height / line height) − 9 rows, each
// page with its head and its rows ruled in a frame. Asks `question` first
// (Yes prints); a machine without a printer is told so in a message titled
// `caption`.
struct RuledList {
    QString question;
    QString caption;
    bool questionIcon = false;  // the question shown with its icon
    int rows = 0;
    // The frame: its width and its vertical lines, in widths of "あ".
    double frameWidth = 0;
    std::vector<double> columns;
    // The head of page `page` (five lines, the frame starts under it), and
    // row `row` (1-based) on its line.
    std::function<void(PrintColumns& out, int page)> head;
    std::function<void(PrintColumns& out, int row)> row;
};
void PrintRuledList(const RuledList& list);

// The date of printed lists, mm-dd-yyyy.
QString PrintDate(const QDate& date = QDate::currentDate());

}  // namespace shared
