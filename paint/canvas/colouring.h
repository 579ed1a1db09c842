#pragma once
// The colouring settings of 着色実行 and the picture they give.
#include <QtGui/QImage>

namespace paint {

struct ColouringSettings {
    int fillKind = 0;     // FillKind: 0 plain, 2 plain translucent, 3/4 pattern, 5/6 gradation
    int style = 1002;     // GradationStyle
    QRgb colour1 = 0xFF000000u;  // fill colour 1 (Picture3(3))
    QRgb colour2 = 0xFFFFFFFFu;  // fill colour 2 (Picture3(4))
    QImage pattern;       // the pattern picture, loaded; null when none is chosen
};

// The opaque picture of a colouring over an area: the tiled pattern (the
// plain fill colour 1 when there is no pattern picture), the gradation from
// colour 1 to colour 2, or plain fill colour 1.
QImage ColouringPicture(QSize size, int fillKind, int style, QRgb colour1, QRgb colour2, const QImage& tile);
// True for the "半透明" kinds 2, 4 and 6.
bool TranslucentKind(int fillKind);

}  // namespace paint
