#pragma once
// GoogleTest printers for Qt's strings: a failing comparison shows a QString
// as its text (UTF-8, in quotes) and a QStringList as a list of such texts,
// not as the bytes of its 2-byte characters. Every test program is compiled
// with this header among its precompiled ones, so no test has to include it.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toUtf8().toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : " ");
        PrintTo(list[i], os);
    }
    *os << (list.isEmpty() ? "}" : " }");
}
