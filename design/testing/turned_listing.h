#pragma once
// A projgen house listing turned `turns` quarters round about a box `size`
// units deep ((x, y) to (size - y, x) each time), each room's corners kept
// in order (lower corner first), so the same house can be tried facing
// every way.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace design::testing {

inline QByteArray TurnedListing(const QByteArray& text, int turns, int size) {
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (int t = 0; t < turns; ++t)
        for (QString& l : lines) {
            QStringList w = l.split(u' ', Qt::SkipEmptyParts);
            if (w.isEmpty()) continue;
            std::vector<std::pair<int, int>> points;
            if (w[0] == QStringLiteral("room") || w[0] == QStringLiteral("wall")) points = {{1, 2}, {3, 4}};
            else if (w[0] == QStringLiteral("roof")) points = {{1, 2}, {4, 5}};
            else if (w[0] == QStringLiteral("plan")) points = {{1, 2}};
            for (const auto& [a, b] : points) {
                const int x = w[a].toInt(), y = w[b].toInt();
                w[a] = QString::number(size - y);
                w[b] = QString::number(x);
            }
            if (w[0] == QStringLiteral("room")) {
                const int x1 = w[1].toInt(), y1 = w[2].toInt(), x2 = w[3].toInt(), y2 = w[4].toInt();
                w[1] = QString::number(std::min(x1, x2)), w[3] = QString::number(std::max(x1, x2));
                w[2] = QString::number(std::min(y1, y2)), w[4] = QString::number(std::max(y1, y2));
            }
            l = w.join(u' ');
        }
    return lines.join(u'\n').toUtf8();
}

}  // namespace design::testing
