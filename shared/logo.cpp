/*
 * Paints a logo of the asked pixel size: a diagonal blue gradient over the whole pixmap, then
 * white italic text centred on it.
 */
#include "shared/logo.h"

#include "platform/fonts.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace shared {

QPixmap MakeLogo(int widthPx, int heightPx) {
    QPixmap pm(widthPx, heightPx);
    QPainter p(&pm);
    QLinearGradient g(0, 0, widthPx, heightPx);
    g.setColorAt(0, QColor(0, 64, 128));
    g.setColorAt(1, QColor(0, 128, 192));
    p.fillRect(pm.rect(), g);
    QFont f = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 20, true);
    f.setItalic(true);
    // Half the height, never under 8 pixels: a height of 10 takes 8.
    f.setPixelSize(std::max(8, heightPx * 5 / 10));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("ＴＡＬＶＥＮ"));
    p.end();
    return pm;
}

}  // namespace shared
