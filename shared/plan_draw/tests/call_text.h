// Test helper: recorded canvas calls as short texts such as
// "Line(103,100,197,100) c0" or "Line(200,94,236,94) c0 dot", numbers with at
// most three decimals, colours as palette indexes where they are one.
#pragma once

#include <QtCore/QString>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <cmath>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace plan_draw_testing {

inline QString Num(double v) {
    double r = std::round(v * 1000) / 1000;
    if (r == 0) r = 0;  // no "-0"
    return QString::number(r, 'f', 3).remove(QRegularExpression("\\.?0+$"));
}

inline QString ColourText(platform::Color c) {
    for (int i = 0; i < 16; ++i)
        if (platform::QBColor(i) == c) return QStringLiteral("c%1").arg(i);
    return QStringLiteral("#%1").arg(c, 6, 16, QChar('0'));
}

inline QString CallText(const platform::CanvasCall& k) {
    std::vector<double> args = k.args;
    if ((k.op == "Circle" || k.op == "Arc") && !args.empty() && args.back() == 1.0) args.pop_back();
    QStringList parts;
    for (double a : args) parts << Num(a);
    QString s = k.op + "(" + parts.join(',') + ") " + ColourText(k.color);
    static const char* const styles[] = {"", " dash", " dot", " dashdot", " dashdotdot", " none"};
    if (k.drawStyle > 0 && k.drawStyle <= 5 && (k.op == "Line" || k.op == "LineTo")) s += styles[k.drawStyle];
    if (!k.text.isEmpty()) s += " '" + k.text + "'";
    return s;
}

inline QStringList CallTexts(const std::vector<platform::CanvasCall>& calls) {
    QStringList out;
    for (const auto& k : calls) out << CallText(k);
    return out;
}

}  // namespace plan_draw_testing
