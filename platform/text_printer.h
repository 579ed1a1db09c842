#pragma once
// The printer for text (the take-off lists and quantity windows): a print job of lines of text in the printer font,
// with the current position, a font size that can be changed within a line,
// lines drawn in printer units, page breaks and the end of the job.
//
// The job goes to the system's default printer, or to a PDF file while an
// output file is set (SetPrintToFile: tests and trials). The job starts on the
// first output; a printer that cannot be opened raises run-time error 482.
#include <QtCore/QString>

#include <memory>

class QFont;
class QPainter;
class QPrinter;
class QWidget;

namespace platform {

class TextPrinter {
public:
    TextPrinter();
    ~TextPrinter();
    TextPrinter(const TextPrinter&) = delete;
    TextPrinter& operator=(const TextPrinter&) = delete;

    // Every job goes to this PDF file instead of the printer ("" turns it off
    // and forgets a PDF file chosen in Setup).
    static void SetPrintToFile(const QString& pdfPath);
    static QString PrintToFile();
    // The printer choice: the printer set-up dialog (through ShowModal); on OK
    // the printer, its copies and orientation serve every later job of the
    // program ("Print to File (PDF)" and its file name too, for a machine
    // without a printer). False when cancelled (nothing changes).
    static bool Setup(QWidget* parent);

    // The font ("ＭＳ ゴシック" 10 pt unless changed) and its size in points.
    void setFont(const QString& name, double points);
    double fontSize() const { return fontSize_; }
    void setFontSize(double points);

    // Text at the current position; the position moves past it.
    void print(const QString& text);
    // Ends the line: the position goes to the left edge one line lower (the
    // height of the tallest font used on the line); a full page starts the next.
    void newLine();
    // Width and height of a text in the current font, in printer units (points).
    double textWidth(const QString& text);
    double textHeight(const QString& text);
    // The printable width and height in points.
    double pageWidth();
    double pageHeight();
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    // A line in points from the printable area's top left.
    void line(double x1, double y1, double x2, double y2);
    void newPage();
    // Ends the job (and sends it); nothing was printed when nothing was output.
    void endDoc();
    bool started() const { return started_; }

private:
    void begin();
    QFont DeviceFont() const;
    double Scale() const;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString family_;
    double fontSize_ = 10;
    double x_ = 0, y_ = 0, lineHeight_ = 0;
    bool started_ = false;
};

}  // namespace platform
