// The mouse branches of ハッチング (hatch frame), 部品呼出 (part) and
// 文字入力 (text). The hatching frame's rules and pattern live in
// hatch_pattern.cpp, the text's picture in text_piece.cpp; the part tool is
// still to come: a press there does nothing and the pointer is the cross-hair.
#include "paint/canvas/hatch_pattern.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/text_dialog.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "platform/ui/option_group.h"
#include "base/numbers.h"

#include <cmath>

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace paint {

namespace {

HatchFrame PlacedFrame() {
    HatchFrame f;
    for (size_t k = 0; k < 4; ++k) f[k] = QPointF(PlaceFrameX[k], PlaceFrameY[k]);
    return f;
}

void StoreFrame(const HatchFrame& f) {
    for (size_t k = 0; k < 4; ++k) {
        PlaceFrameX[k] = float(f[k].x());
        PlaceFrameY[k] = float(f[k].y());
    }
}

ToolPalette* Palette() {
    MDIPForm* main = MainForm();
    return main ? main->Palette : nullptr;
}

// The two count boxes, read at every call ("10" without a palette).
std::pair<double, double> Counts() {
    ToolPalette* p = Palette();
    if (!p) return {10, 10};
    return {HatchCount(p->Text1[0]->text()), HatchCount(p->Text1[1]->text())};
}

}  // namespace

void MqpSaku::HachInt() {
    if (Lead1.hasRgn() && Lead1.width() > 0 && Lead1.height() > 0) {
        const QRect r = Lead1.rgnBounds();
        const double tw = platform::TwipsPerPixel;
        const double sx = double(View.dstWidth) / Lead1.width(), sy = double(View.dstHeight) / Lead1.height();
        const double x0 = View.dstLeft * tw + r.left() * sx * tw, y0 = View.dstTop * tw + r.top() * sy * tw;
        const double x1 = x0 + r.width() * sx * tw, y1 = y0 + r.height() * sy * tw;
        StoreFrame({QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)});
    } else {
        StoreFrame(DefaultHatchFrame());
    }
    PlaceGrip = 0;
    PlaceState = 1;
    HachDsp();
}

void MqpSaku::HachDsp() {
    const HatchFrame f = PlacedFrame();
    const int w = ZoomStep(View.zoom);
    for (size_t k = 0; k < 4; ++k) InvertFigure(FigureLine, f[k], f[(k + 1) % 4], w);
    for (const QPointF& c : f) InvertFigure(FigureRect, c - QPointF(30, 30), c + QPointF(31, 31), w);
    const auto [h, v] = Counts();
    for (const HatchLine& l : HatchLines(HatchKind, f, h, v))
        InvertFigure(FigureLine, QPointF(l.x1, l.y1), QPointF(l.x2, l.y2), w);
}

void MqpSaku::HachIn() {
    if (Lead1.isNull()) return;
    HatchFrame pixels = PlacedFrame();
    for (QPointF& c : pixels) c = DisplayTwipsToBitmap(c);
    // The frame's region, within the region already there.
    {
        QImage quad(Lead1.width(), Lead1.height(), QImage::Format_RGB32);
        quad.fill(Qt::black);
        QPainter p(&quad);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::white);
        p.setBrush(Qt::white);
        QPolygonF poly;
        for (const QPointF& c : pixels) poly << c;
        p.drawPolygon(poly, Qt::OddEvenFill);
        p.end();
        std::vector<std::uint8_t> mask(size_t(quad.width()) * size_t(quad.height()));
        for (int y = 0; y < quad.height(); ++y)
            for (int x = 0; x < quad.width(); ++x)
                mask[size_t(y) * size_t(quad.width()) + size_t(x)] = qRed(quad.pixel(x, y)) != 0;
        if (Lead1.hasRgn()) {
            const std::vector<std::uint8_t> old = Lead1.rgnMask();
            for (size_t i = 0; i < mask.size(); ++i) mask[i] = mask[i] && old[i];
        }
        Lead1.setRgnMask(mask);
    }
    ToolPalette* pal = Palette();
    const QRgb colour = pal ? pal->Colour(1) : StartLineColour;
    const bool outline = pal && pal->Check3->isChecked();
    const auto [h, v] = Counts();
    const int w = BitmapPenWidth(ZoomStep(View.zoom), View.zoom);
    DrawHatch(Lead1, pixels, HatchKind, h, v, colour, w, outline);
    // The hatching now lies on the work surface under the region.
    FloatOnWork = Lead1.hasRgn();
    PlaceState = 0;
    PolygonSize = 0;
}

void MqpSaku::HatchDown(float x, float y) {
    if (PlaceState != 1) return;
    int pointer = 2;
    PlaceGrip = std::int16_t(HatchGripAt(PlacedFrame(), x, y, &pointer));
    setCursorShape(pointer);
    if (PlaceGrip == 5) {
        BandX0 = x;
        BandY0 = y;
    }
}

void MqpSaku::HatchMove(int, float x, float y) {
    if (PlaceState != 1 || PlaceGrip < 1 || PlaceGrip > 5) return;
    HachDsp();
    HatchFrame f = PlacedFrame();
    HatchDrag(f, PlaceGrip, x, y, BandX0, BandY0);
    StoreFrame(f);
    HachDsp();
}

void MqpSaku::HatchPointer(float x, float y) {
    if (PlaceState != 1) return;
    int pointer = 2;
    HatchGripAt(PlacedFrame(), x, y, &pointer);
    setCursorShape(pointer);
}

void MqpSaku::PartDown(float, float) {}
void MqpSaku::PartMove(int, float, float) {}
void MqpSaku::PartUp(int, float, float) {}
void MqpSaku::PartPointer(float, float) {}

void MqpSaku::TextIn() {
    MDIPForm* main = MainForm();
    auto backToRegionTool = [&] {
        if (main && main->Option1Group) main->Option1Group->setValue(0, true);
        PaintTool = 1;
    };
    MqpTextDlg dialog(LastText, LastTextSettings, this);
    if (platform::ShowModal(dialog) != QDialog::Accepted) {
        backToRegionTool();
        return;
    }
    LastText = dialog.text();
    LastTextSettings = dialog.settings();
    const TextPiece piece = DrawTextPiece(LastText, LastTextSettings, View.dstWidth - 50, View.dstHeight - 50);
    if (piece.glyphs.isEmpty() || Lead1.isNull()) {
        // Nothing to place (an empty text, or one only in white).
        backToRegionTool();
        return;
    }
    if (Lead1.hasRgn()) CancelRegion();
    // The picture point at the view's top-left corner.
    const double zx = Lead1.width() > 0 && View.dstWidth > 0 ? double(View.dstWidth) / Lead1.width() : 1.0;
    const double zy = Lead1.height() > 0 && View.dstHeight > 0 ? double(View.dstHeight) / Lead1.height() : 1.0;
    const QPoint at(base::CLng(-View.dstLeft / zx), base::CLng(-View.dstTop / zy));
    const QRect box(at, piece.glyphs.size());
    Lead1.setRgnRect(box);
    const QRect inside = box & QRect(0, 0, Lead1.width(), Lead1.height());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb c = piece.image.pixel(piece.glyphs.left() + x - at.x(), piece.glyphs.top() + y - at.y());
            if ((c & 0xFFFFFF) != 0xFFFFFF) Lead1.setPixel(x, y, c | 0xFF000000u);
        }
    MarkingMode = 0;
    RgnFrameType = 2;
    FloatShown = false;
    FloatOnWork = Lead1.hasRgn();
    DspRst();
}

void MqpSaku::TextDown(int shift, float x, float y) {
    if ((shift & 3) != 0 || !Lead1.hasRgn()) return;
    const QPointF b = DisplayTwipsToBitmap(QPointF(x, y));
    const QPoint p(int(std::floor(b.x())), int(std::floor(b.y())));
    if (Lead1.rgnBounds().contains(p) && Lead1.region().contains(p.x(), p.y())) LiftRegion(x, y);
}

void MqpSaku::TextPointer(int shift, float x, float y) {
    if ((shift & 3) == 0 && Lead1.hasRgn()) {
        const QPointF b = DisplayTwipsToBitmap(QPointF(x, y));
        const QPoint p(int(std::floor(b.x())), int(std::floor(b.y())));
        if (Lead1.rgnBounds().contains(p) && Lead1.region().contains(p.x(), p.y())) {
            setCursorShape(5);
            return;
        }
    }
    setCursorShape(2);
}

}  // namespace paint
