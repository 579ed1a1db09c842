/*
 * Prints text and lines through a QPainter on a QPrinter, keeping positions in points and
 * converting them to device pixels only when drawing. Output and measuring calls go through begin,
 * which opens the job on first use; endDoc or the destructor closes it, and the object can then
 * start another. The target is shared by the whole program: Setup and SetPrintToFile store it, and
 * begin reads it once per job. Within a job, print moves right along the line, newLine moves down,
 * and both break the page when the height runs out.
 */
#include "platform/text_printer.h"

#include "base/record_file.h"
#include "base/run_error.h"
#include "platform/fonts.h"
#include "platform/modal.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPageLayout>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include <algorithm>

namespace platform {

namespace {
QString& OutputFile() {
    static QString path;
    return path;
}
// The printer chosen in Setup ("" = the system's default printer).
struct ChosenPrinter {
    QString name;
    int copies = 1;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString pdfFile;  // "Print to File (PDF)" was chosen: the file
};
ChosenPrinter& Chosen() {
    static ChosenPrinter c;
    return c;
}
// An empty name is not passed on, because QPrinter would switch to PDF output. A valid name
// selects native output, so callers that want a PDF set that format after this call.
void ApplyChosen(QPrinter& p) {
    if (!Chosen().name.isEmpty()) p.setPrinterName(Chosen().name);
    p.setCopyCount(Chosen().copies);
    p.setPageOrientation(Chosen().orientation);
}
}  // namespace

bool TextPrinter::Setup(QWidget* parent) {
    // The dialog works on a temporary printer, filled with the earlier choice; Chosen is written
    // only after OK.
    QPrinter p(QPrinter::HighResolution);
    ApplyChosen(p);
    if (!Chosen().pdfFile.isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(Chosen().pdfFile);
    }
    QPrintDialog dialog(&p, parent);
    if (ShowModal(dialog) != QDialog::Accepted) return false;
    Chosen().name = p.printerName();
    Chosen().copies = std::max(1, p.copyCount());
    Chosen().orientation = p.pageLayout().orientation();
    // A machine without a printer offers printing to a PDF file.
    Chosen().pdfFile = p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
    return true;
}

// Takes effect when the next job begins; a job already open keeps its target.
void TextPrinter::SetPrintToFile(const QString& pdfPath) {
    OutputFile() = pdfPath;
    if (pdfPath.isEmpty()) Chosen().pdfFile.clear();
}
QString TextPrinter::PrintToFile() { return OutputFile(); }

TextPrinter::TextPrinter() : family_(QStringLiteral("ＭＳ ゴシック")) {}

TextPrinter::~TextPrinter() {
    if (started_) endDoc();
}

void TextPrinter::begin() {
    if (started_) return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    // The output file wins over a PDF chosen in Setup, which wins over a printer. In this first
    // case only the orientation is taken from Setup, not the printer name or copies.
    if (!OutputFile().isEmpty()) {
        printer_->setPageOrientation(Chosen().orientation);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        // A link out of the file's folder is refused (70), as by every save.
        printer_->setOutputFileName(base::SaveTargetOf(OutputFile()));
    } else if (!Chosen().pdfFile.isEmpty()) {
        ApplyChosen(*printer_);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(base::SaveTargetOf(Chosen().pdfFile));
    } else {
        ApplyChosen(*printer_);
    }
    painter_ = std::make_unique<QPainter>();
    if (!printer_->isValid() || !painter_->begin(printer_.get())) {
        // Both objects are dropped before the error is raised, so started_ stays false and a later
        // call tries to open the job afresh.
        painter_.reset();
        printer_.reset();
        throw base::RunError(482);
    }
    // The font can be set before a job exists, but its pixel size depends on the printer's
    // resolution, so it is applied only now.
    painter_->setFont(DeviceFont());
    started_ = true;
    x_ = y_ = lineHeight_ = 0;
}

void TextPrinter::setFont(const QString& name, double points) {
    family_ = name;
    fontSize_ = points;
    if (painter_) painter_->setFont(DeviceFont());
}

void TextPrinter::setFontSize(double points) { setFont(family_, points); }

// The font in device pixels of the printer (positions are kept in points and
// turned into device pixels when drawn).
QFont TextPrinter::DeviceFont() const {
    QFont f = MakeFont(family_, fontSize_);
    // At 600 dpi Scale is 8.33, so 10 points become 83 pixels. The lower bound of 1 is there
    // because Qt refuses a pixel size of 0.
    f.setPixelSize(std::max(1, int(fontSize_ * Scale() + 0.5)));
    return f;
}

double TextPrinter::Scale() const { return printer_ ? printer_->resolution() / 72.0 : 1.0; }

void TextPrinter::print(const QString& text) {
    begin();
    const QFontMetricsF fm(painter_->font(), printer_.get());
    const double scale = Scale();
    const double h = fm.height() / scale;
    // The check for y_ > 0 lets text taller than the page print at its top instead of leaving
    // blank pages behind. A break here also returns x_ to the left edge.
    if (y_ + h > pageHeight() && y_ > 0) newPage();
    lineHeight_ = std::max(lineHeight_, h);
    // drawText wants the baseline: the bottom of the text, y_ + h, less the descent. The descent
    // is already in device pixels and is therefore not scaled.
    painter_->drawText(QPointF(x_ * scale, (y_ + h) * scale - fm.descent()), text);
    x_ += fm.horizontalAdvance(text) / scale;
}

void TextPrinter::newLine() {
    begin();
    // Nothing was printed on this line, so an empty line takes the height of the current font.
    if (lineHeight_ == 0) lineHeight_ = textHeight(QStringLiteral("あ"));
    y_ += lineHeight_;
    x_ = 0;
    lineHeight_ = 0;
    // Breaks ahead of the next line: on a page 800 points high with a 13 point line, y_ at 787
    // still fits and 788 starts a new page.
    if (y_ + textHeight(QStringLiteral("あ")) > pageHeight()) newPage();
}

double TextPrinter::textWidth(const QString& text) {
    begin();
    const QFontMetricsF fm(painter_->font(), printer_.get());
    return fm.horizontalAdvance(text) / Scale();
}

// The height is that of the font, the same for any text, so the argument is not used.
double TextPrinter::textHeight(const QString&) {
    begin();
    const QFontMetricsF fm(painter_->font(), printer_.get());
    return fm.height() / Scale();
}

// The size is known only from an opened printer, so asking for it starts the job.
double TextPrinter::pageWidth() {
    begin();
    return printer_->pageLayout().paintRect(QPageLayout::Point).width();
}

double TextPrinter::pageHeight() {
    begin();
    return printer_->pageLayout().paintRect(QPageLayout::Point).height();
}

void TextPrinter::line(double x1, double y1, double x2, double y2) {
    begin();
    const double k = Scale();
    painter_->drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
}

void TextPrinter::newPage() {
    begin();
    printer_->newPage();
    x_ = y_ = lineHeight_ = 0;
}

void TextPrinter::endDoc() {
    if (!started_) return;
    // The painter has to finish before its printer is destroyed; ending it completes the output.
    painter_->end();
    painter_.reset();
    printer_.reset();
    started_ = false;
}

}  // namespace platform
