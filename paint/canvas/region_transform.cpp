// Shear, rotation, flip, mirror and resize of the selection's piece. The
// piece is lifted into the transform buffer Lead3 with the region's shape as
// its mask, transformed together with the mask, and laid back on the work
// surface in a new region of the transformed shape.
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/region_rules.h"
#include "paint/state.h"
#include "platform/imaging/transform.h"

namespace paint {

using platform::imaging::Bitmap;
using platform::imaging::Combine288;

namespace {
constexpr QRgb White = 0xFFFFFFFFu;
}  // namespace

void MqpSaku::transformRegion(const std::function<void(Bitmap&)>& transform, bool resize) {
    if (Lead1.isNull() || !Lead1.hasRgn()) return;
    FloatShown = false;
    const QRect box = Lead1.rgnBounds();
    // The piece. With the region tool it is the current layer under the
    // region, unless a transform, a paste, a part or a text already put a
    // piece on the work surface: later transforms act on that piece, so two
    // quarter turns make a half turn.
    if (PaintTool == 1 && !FloatOnWork) Combine288(Lead1, box, LeadS[size_t(PaintLayer)], box.topLeft());
    Lead3.free();
    Lead3.create(box.width(), box.height(), Lead1.bits());
    Combine288(Lead3, QRect(QPoint(0, 0), box.size()), Lead1, box.topLeft());
    std::vector<std::uint8_t> shape(size_t(box.width()) * size_t(box.height()), 0);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            shape[size_t(y) * size_t(box.width()) + size_t(x)] = Lead1.region().contains(box.left() + x, box.top() + y);
    Lead3.setRgnMask(shape);
    try {
        transform(Lead3);
    } catch (...) {
        // Nothing has left the work surface yet: the piece stays as it was.
        Lead3.free();
        throw;
    }
    // The piece leaves the work surface: what lay under it comes back.
    if (!Lead2.isNull()) RestoreBackground();
    else Lead1.fillRgn(White);
    RgnFrameType = 0;

    QPointF at = CentredTopLeft(box, Lead3.size());
    if (resize) {
        at = QPointF(box.topLeft());
        if (PlaceState == 2) at = DisplayTwipsToBitmap(QPointF(PlaceFrameX[0], PlaceFrameY[0]));
    }
    const QPoint laid = LaidAt(at);
    // The new region: the piece's shape at its new place.
    std::vector<std::uint8_t> mask(size_t(Lead1.width()) * size_t(Lead1.height()), 0);
    for (int y = 0; y < Lead3.height(); ++y) {
        const int ty = laid.y() + y;
        if (ty < 0 || ty >= Lead1.height()) continue;
        for (int x = 0; x < Lead3.width(); ++x) {
            const int tx = laid.x() + x;
            if (tx >= 0 && tx < Lead1.width() && Lead3.region().contains(x, y))
                mask[size_t(ty) * size_t(Lead1.width()) + size_t(tx)] = 1;
        }
    }
    Lead1.setRgnMask(mask);
    Lead2.free();
    if (Lead1.hasRgn()) {
        SaveBackground();
        Combine288(Lead1, QRect(laid, Lead3.size()), Lead3, QPoint(0, 0));
        RgnFrameType = 2;
        FloatOnWork = true;
    } else {
        // Turned or moved wholly off the picture: nothing is left marked.
        FloatOnWork = false;
    }
    Lead3.free();
    if (!resize) DspRst();
}

void MqpSaku::ShearRegion(std::int16_t angle, bool bHorizontal) {
    transformRegion([&](Bitmap& b) { platform::imaging::ShearBitmap(b, angle, bHorizontal); }, false);
}

void MqpSaku::RotateRegion(std::int32_t angle, bool bResizeRegion) {
    transformRegion([&](Bitmap& b) { platform::imaging::RotateBitmap(b, angle, bResizeRegion); }, false);
}

void MqpSaku::FlipRegion() {
    transformRegion([](Bitmap& b) { platform::imaging::FlipBitmap(b); }, false);
}

void MqpSaku::ReverseRegion() {
    transformRegion([](Bitmap& b) { platform::imaging::ReverseBitmap(b); }, false);
}

void MqpSaku::ResizeRegion(std::int16_t nNewWidth, std::int16_t nNewHeight, std::int16_t nResizeFlag) {
    transformRegion(
        [&](Bitmap& b) { platform::imaging::ResizeBitmap(b, nNewWidth, nNewHeight, nResizeFlag == 1 ? 1 : 0); }, true);
}

}  // namespace paint

namespace paint {

void MqpSaku::ResizePicture(int width, int height, int flag) {
    // Every bitmap is made at its new size first; only when all succeeded do
    // they replace the old ones. The undo copies go with the layers, so 元へ戻す
    // never brings back a layer of another size.
    std::array<Bitmap, 3> layers, undo;
    for (size_t i = 0; i < 3; ++i) {
        layers[i] = LeadS[i];
        if (!layers[i].isNull()) platform::imaging::ResizeBitmap(layers[i], width, height, flag);
        undo[i] = LeadB[i];
        if (!undo[i].isNull()) platform::imaging::ResizeBitmap(undo[i], width, height, flag);
    }
    Bitmap work;
    if (!Lead1.isNull()) work.create(width, height, Lead1.bits());
    for (size_t i = 0; i < 3; ++i) {
        LeadS[i] = std::move(layers[i]);
        LeadB[i] = std::move(undo[i]);
    }
    // The work surface starts white with no region: a selection does not
    // survive a change of the picture's size.
    FloatShown = false;
    Float.free();
    FloatDrag = false;
    FloatOnWork = false;
    Lead2.free();
    Lead3.free();
    RgnFrameType = 0;
    MarkingMode = 0;
    Lead1 = std::move(work);
}

}  // namespace paint
