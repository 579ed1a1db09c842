/*
 * Draws a small hatch sample by stepping one line pattern across a bordered white square.
 */
#include "shared/ui/palette_samples.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>

namespace shared {

QPixmap HatchSample(int kind, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size - 1, size - 1);
    // The floor of 3 also keeps the step from being 0 for sizes below 5, which would never end the
    // loop.
    const int step = std::max(3, size / 5);
    // Slanted lines need k up to twice the size to fill both halves; the pixmap clips what falls
    // outside.
    for (int k = step; k < 2 * size; k += step) {
        switch (kind) {
            case 0: if (k < size) p.drawLine(0, k, size - 1, k); break;
            case 1: if (k < size) p.drawLine(k, 0, k, size - 1); break;
            case 2: p.drawLine(k - size, 0, k, size); break;   // falling to the right
            default: p.drawLine(k - size, size, k, 0); break;  // rising to the right
        }
    }
    return pm;
}

}  // namespace shared
