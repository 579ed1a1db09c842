#include "shared/print_columns.h"

#include "platform/text_printer.h"

#include <cmath>

namespace shared {

double PrintColumns::columnWidth() { return p_.textWidth(QStringLiteral("0")); }

int PrintColumns::column() { return int(std::floor(p_.currentX() / columnWidth() + 1e-6)) + 1; }

void PrintColumns::tab(int c) {
    if (c < 1) c = 1;
    if (column() > c) p_.newLine();
    p_.setCurrentX((c - 1) * columnWidth());
}

void PrintColumns::print(const QString& text) { p_.print(text); }

void PrintColumns::printDoubled(const QString& text) {
    const double size = p_.fontSize();
    p_.setFontSize(size * 2);
    p_.print(text);
    p_.setFontSize(size);
}

void PrintColumns::newLine() { p_.newLine(); }

QString PrintDate(const QDate& date) { return date.toString(QStringLiteral("MM-dd-yyyy")); }

}  // namespace shared
