// The colouring of the selection (着色実行): the current layer inside the
// region filled with a plain colour, a tiled pattern or a gradation, opaque
// or translucent, optionally behind the layer's drawing.
#include "paint/canvas/colouring.h"

#include "paint/canvas/mqpsaku.h"
#include "paint/state.h"
#include "platform/imaging/fill.h"

namespace paint {

using platform::imaging::Bitmap;
using platform::imaging::Combine288;
namespace img = platform::imaging;

QImage ColouringPicture(QSize size, int fillKind, int style, QRgb colour1, QRgb colour2, const QImage& tile) {
    switch (fillKind) {
    case 3:
    case 4:
        if (tile.isNull()) break;  // no pattern picture: the plain fill colour
        return img::PatternFill(size, tile);
    case 5:
    case 6: return img::GradientFill(size, colour1, colour2, style);
    default: break;
    }
    QImage plain(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    plain.fill(colour1 | 0xFF000000u);
    return plain;
}

bool TranslucentKind(int fillKind) { return fillKind == 2 || fillKind == 4 || fillKind == 6; }

void MqpSaku::ShapDsp(const ColouringSettings& settings) {
    colouring_ = settings;
    PapDsp();
}

void MqpSaku::PapDsp() {
    if (Lead1.isNull() || !Lead1.hasRgn()) return;
    Bitmap& layer = LeadS[size_t(PaintLayer)];
    if (layer.isNull()) return;
    const ColouringSettings& s = colouring_;
    // The pattern picture was loaded by the caller before anything changed.
    DatBack();
    // Coloured in the fit mode, the view comes back in the normal mode at the zoom it had before.
    const double zoom = View.sizeMode == 3 ? View.normalZoom : View.zoom;
    const int left = View.dstLeft, top = View.dstTop;
    View.sizeMode = 0;

    const QRect box = Lead1.rgnBounds();
    const Bitmap before = layer;
    QImage picture = ColouringPicture(box.size(), s.fillKind, s.style, s.colour1, s.colour2, s.pattern);
    if (TranslucentKind(s.fillKind)) {
        // Half over the layer's own pixels.
        for (int y = 0; y < box.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < box.width(); ++x) row[x] = img::Translucent(row[x], layer.pixel(box.left() + x, box.top() + y));
        }
    }
    Bitmap piece;
    piece.setImage(picture, layer.bits());
    std::vector<std::uint8_t> shape(size_t(box.width()) * size_t(box.height()), 0);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            shape[size_t(y) * size_t(box.width()) + size_t(x)] = Lead1.region().contains(box.left() + x, box.top() + y);
    piece.setRgnMask(shape);
    // Only the region's pixels of the layer change.
    const bool layerHadRgn = layer.hasRgn();
    const std::vector<std::uint8_t> kept = layerHadRgn ? layer.rgnMask() : std::vector<std::uint8_t>{};
    layer.freeRgn();
    Combine288(layer, box, piece, QPoint(0, 0));
    if (ColorBehind == 1) {
        // The drawing as it was comes back on top of the colouring.
        Bitmap drawing = before;
        drawing.setRgnColor(0xFFFFFFFFu, platform::imaging::rgn::Complement);
        if (drawing.hasRgn()) Combine288(layer, drawing.rgnBounds(), drawing, drawing.rgnBounds().topLeft());
        ColorBehind = 0;
    }
    if (layerHadRgn) layer.setRgnMask(kept);
    // The view back in normal size at the zoom and place it had.
    View.zoom = zoom;
    View.dstLeft = left;
    View.dstTop = top;
    DspRst();
}

}  // namespace paint
