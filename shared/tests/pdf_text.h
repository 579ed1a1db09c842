#pragma once
// Pages of a PDF and its text, by poppler's pdfinfo and pdftotext.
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

}  // namespace shared_test
