#pragma once
// The program's printer, over QPrinter: its name, the page and printable
// sizes, the paper and orientation codes, copies, the printer dialog, and a
// document into which pictures are drawn at rectangles in millimetres from
// the printable area's top-left corner. Tests print to a PDF file.
#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>

#include <memory>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// Paper codes as the print window names them.
inline constexpr int kPaperA3 = 8, kPaperA4 = 9, kPaperA4Small = 10, kPaperA5 = 11, kPaperB4 = 12, kPaperB5 = 13,
                     kPaperUser = 256;

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The program's printer: the system's default printer when there is one.
    static Printer& Current();

    bool Available() const;
    QString DeviceName() const;  // empty without a printer
    // Page and printable sizes in millimetres, in the current orientation.
    QSizeF PageSizeMm() const;
    QSizeF PrintableSizeMm() const;
    // 8 A3, 9 A4, 11 A5, 12 B4, 13 B5, 256 a user-defined size, 0 any other.
    int PaperSize() const;
    // 1 portrait, 2 landscape.
    int Orientation() const;
    void SetOrientation(int orientation);
    int Copies() const;
    void SetCopies(int copies);

    // The printer dialog; false when cancelled (nothing changes then).
    bool Setup(QWidget* parent);

    // The document: StartDoc opens the job, DrawPicture draws at millimetres
    // from the printable corner (0, or error 482 when no job is open or the
    // picture is empty), EndDoc sends it.
    void StartDoc();
    int DrawPicture(const QImage& picture, double leftMm, double topMm, double widthMm, double heightMm);
    void EndDoc();

    // Tests and previews: print into a PDF file on the given paper, with the
    // given unprintable border in millimetres; UseNone: no printer at all.
    void UsePdf(const QString& file, const QPageSize& page, QPageLayout::Orientation orientation,
                const QMarginsF& borderMm, const QString& deviceName = QStringLiteral("PDF"));
    void UseNone();

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString pdfName_;
};

}  // namespace platform
