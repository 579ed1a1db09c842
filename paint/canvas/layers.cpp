/*
 * Flattens the canvas's layers pixel by pixel, treating pure white as see-through, and does the
 * arithmetic for scroll bars and zoom. ComposeScreen builds a fresh image for the display and
 * leaves its inputs as they are, while ComposeLayers produces a bitmap and frees the regions of
 * the layers it is given. The fitting functions keep no state and work on numbers alone.
 */
#include "paint/canvas/layers.h"

#include "base/numbers.h"

#include <algorithm>

namespace paint {

using platform::imaging::Bitmap;

namespace {
constexpr QRgb White = 0xFFFFFFFFu;
// Alpha is forced on first, so only the three colour bytes decide.
inline bool IsWhite(QRgb c) { return (c | 0xFF000000u) == White; }
}  // namespace

QImage ComposeScreen(const std::array<const Bitmap*, 3>& layers, const std::array<bool, 3>& visible,
                     const Bitmap* work, QRgb back) {
    const Bitmap* bg = layers[0];
    if (!bg || bg->isNull()) return {};
    const int w = bg->width(), h = bg->height();
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull()) return {};
    // Top to bottom: work surface, foreground, building; each only where it
    // lies inside the picture (all layers have one size, but be safe).
    std::array<const QImage*, 3> upper{};
    // The array is filled without gaps, topmost first, so the pixel loop can stop at the first
    // non-white hit.
    int n = 0;
    if (work && !work->isNull() && work->size() == bg->size()) upper[n++] = &work->image();
    for (int i = 2; i >= 1; --i)
        if (visible[size_t(i)] && layers[size_t(i)] && !layers[size_t(i)]->isNull() &&
            layers[size_t(i)]->size() == bg->size())
            upper[n++] = &layers[size_t(i)]->image();
    const bool showBack = visible[0];
    for (int y = 0; y < h; ++y) {
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(bg->image().constScanLine(y));
        std::array<const QRgb*, 3> rows{};
        for (int k = 0; k < n; ++k) rows[size_t(k)] = reinterpret_cast<const QRgb*>(upper[size_t(k)]->constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = showBack ? (b[x] | 0xFF000000u) : (back | 0xFF000000u);
            for (int k = 0; k < n; ++k) {
                const QRgb p = rows[size_t(k)][x];
                if (!IsWhite(p)) {
                    c = p | 0xFF000000u;
                    break;
                }
            }
            o[x] = c;
        }
    }
    return out;
}

void ComposeLayers(Bitmap& composite, std::array<Bitmap, 3>& layers) {
    Bitmap result = layers[0];  // the background picture, its size and depth
    result.freeRgn();
    // Each upper layer carries over everything but its white.
    for (int i = 1; i <= 2; ++i) {
        Bitmap& layer = layers[size_t(i)];
        if (layer.isNull()) continue;
        layer.freeRgn();
        platform::imaging::CombineOmitting(result, layer, White);
    }
    composite = std::move(result);
}

ScrollFit FitScrollBar(int displayExtent, int clientExtent, int dst) {
    ScrollFit f;
    const int minimum = 0;
    f.maximum = displayExtent - clientExtent + 20;
    // A 100-pixel picture in a 300-pixel client gives 100 - 300 + 20 = -180, which is mirrored to
    // 180, so the clamp below has a valid range.
    if (f.maximum < minimum) f.maximum = 2 * minimum - f.maximum;
    f.largeChange = base::CLng(double(clientExtent - 20));
    f.smallChange = base::CLng(double(clientExtent - 20) / 10.0);
    f.value = std::clamp(-dst, minimum, f.maximum);
    return f;
}

double FitZoom(const QSize& picture, const QSize& box) {
    if (picture.isEmpty() || box.isEmpty()) return 0;
    // The tighter direction decides: 400 x 300 into 200 x 200 gives 0.5 and 0.67, so 50 percent.
    return std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height()) * 100.0;
}

}  // namespace paint
