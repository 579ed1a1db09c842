/*
 * Holds one QPrinter and, while a job is open, a QPainter drawing on it; a non-null painter_ is
 * what marks an open job. Sizes, paper and orientation are read from the printer's page layout at
 * each call, so a changed orientation shows at once. Without a printer the queries give neutral
 * values, while StartDoc raises 482. UsePdf and UseNone replace the printer and close an open job
 * first.
 */
#include "platform/printer.h"

#include "base/run_error.h"
#include "platform/modal.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace platform {

Printer::Printer() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

Printer::~Printer() {
    // The painter must stop before its device goes away; painter_ is declared after printer_, so
    // it is also destroyed first.
    if (painter_) painter_->end();
}

Printer& Printer::Current() {
    static Printer printer;
    return printer;
}

bool Printer::Available() const { return printer_ != nullptr; }

QString Printer::DeviceName() const {
    if (!printer_) return {};
    return pdfName_.isEmpty() ? printer_->printerName() : pdfName_;
}

QSizeF Printer::PageSizeMm() const {
    if (!printer_) return {};
    return printer_->pageLayout().fullRect(QPageLayout::Millimeter).size();
}

QSizeF Printer::PrintableSizeMm() const {
    if (!printer_) return {};
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).size();
}

int Printer::PaperSize() const {
    if (!printer_) return 0;
    switch (printer_->pageLayout().pageSize().id()) {
    case QPageSize::A3: return kPaperA3;
    case QPageSize::A4: return kPaperA4;
    case QPageSize::A5: return kPaperA5;
    case QPageSize::JisB4: return kPaperB4;
    case QPageSize::JisB5: return kPaperB5;
    case QPageSize::Custom: return kPaperUser;
    default: return 0;
    }
}

int Printer::Orientation() const {
    if (!printer_) return 1;
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void Printer::SetOrientation(int orientation) {
    if (printer_) printer_->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int Printer::Copies() const { return printer_ ? printer_->copyCount() : 1; }

void Printer::SetCopies(int copies) {
    // A count below 1 is raised to 1, so 0 and -3 both print one copy.
    if (printer_) printer_->setCopyCount(copies < 1 ? 1 : copies);
}

bool Printer::Setup(QWidget* parent) {
    if (!printer_) return false;
    QPrintDialog dialog(printer_.get(), parent);
    return ShowModal(dialog) == QDialog::Accepted;
}

void Printer::StartDoc() {
    if (!printer_) base::Raise(482);
    // A second StartDoc joins the job already open instead of starting another.
    if (painter_) return;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        // Dropped before raising, otherwise DrawPicture would take the failed start for an open
        // job.
        painter_.reset();
        base::Raise(482);
    }
}

int Printer::DrawPicture(const QImage& picture, double leftMm, double topMm, double widthMm, double heightMm) {
    if (!painter_ || picture.isNull()) return 482;
    // Device units per millimetre; the painter's origin is the printable corner.
    const double perMm = printer_->resolution() / 25.4;
    // At 600 dots per inch perMm is about 23.62, so a width of 100 mm becomes about 2362 units.
    // The picture is stretched to fill the rectangle, whatever its own proportions.
    painter_->drawImage(QRectF(leftMm * perMm, topMm * perMm, widthMm * perMm, heightMm * perMm), picture);
    return 0;
}

void Printer::EndDoc() {
    if (!painter_) return;
    painter_->end();
    painter_.reset();
}

void Printer::UsePdf(const QString& file, const QPageSize& page, QPageLayout::Orientation orientation,
                     const QMarginsF& borderMm, const QString& deviceName) {
    // Must come first: the next line destroys the old QPrinter, which an open painter would still
    // be using.
    EndDoc();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(file);
    printer_->setFullPage(false);
    printer_->setPageLayout(QPageLayout(page, orientation, borderMm, QPageLayout::Millimeter));
    pdfName_ = deviceName;
}

void Printer::UseNone() {
    EndDoc();
    printer_.reset();
    pdfName_.clear();
}

}  // namespace platform
