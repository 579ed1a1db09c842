#pragma once
// Pages of a PDF and its text, by poppler's pdfinfo and pdftotext, and the
// rows a printed page holds.
#include "platform/text_printer.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace shared_test {

// The page count pdfinfo gives, -1 without one.
inline int PdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// The text of all pages, laid out as printed.
inline QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text rows a page holds less `reserved`, measured as the print measures
// them on a probe page printed to `probePdf`.
inline int PrintedRowsPerPage(const QString& probePdf, int reserved) {
    platform::TextPrinter::SetPrintToFile(probePdf);
    platform::TextPrinter probe;
    const int rows = int(probe.pageHeight() / probe.textHeight(QStringLiteral("あ"))) - reserved;
    probe.print(QStringLiteral(" "));
    probe.endDoc();
    return rows;
}

}  // namespace shared_test
