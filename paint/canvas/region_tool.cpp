// 範囲選択: marking the region (rectangle, ellipse, polygon, freehand,
// automatic by colour), lifting it as a floating picture and dropping it,
// the protected mode of 保護領域, the hover pointer and the polygon's band.
// The arithmetic is in region_rules.cpp.
#include "base/numbers.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/region_rules.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/twips.h"

#include <QtWidgets/QCheckBox>

#include <cmath>

namespace paint {

using platform::imaging::Bitmap;
using platform::imaging::Combine288;

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
constexpr int Hourglass = 11;

// Null while the main form or its palette is absent, so each caller tests the pointer before using
// it.
QCheckBox* ProtectBox() {
    MDIPForm* main = MainForm();
    return main && main->Palette ? main->Palette->Check2 : nullptr;
}

// Without a palette there is no check box to ask, and marking then counts as unprotected.
bool Protected() {
    QCheckBox* box = ProtectBox();
    return box && box->isChecked();
}

void EnableProtectBox() {
    if (QCheckBox* box = ProtectBox()) box->setEnabled(true);
}

// Rounds towards minus infinity, where a plain cast would round towards zero: -0.4 becomes pixel
// -1 and stays outside the picture instead of landing on pixel 0.
QPoint Floor(QPointF p) { return {int(std::floor(p.x())), int(std::floor(p.y()))}; }

}  // namespace

// ---- The region and the floating picture ------------------------------------------------

void MqpSaku::SetRegionMask(const std::vector<std::uint8_t>& mask, int mode) { Lead1.setRgnMask(mask, mode); }

// Ends the selection whatever stage it is in: the floating piece, the drag, the region and a
// marking under way all go, and the work surface turns white. The check box is cleared as well as
// disabled, because Protected() reads its tick even while it is disabled.
void MqpSaku::CancelRegion() {
    FloatShown = false;
    Float.free();
    FloatDrag = false;
    FloatOnWork = false;
    Lead1.freeRgn();
    if (!Lead1.isNull()) Lead1.fill(White);
    RgnFrameType = 0;
    MarkingMode = 0;
    if (QCheckBox* box = ProtectBox()) {
        box->setChecked(false);
        box->setEnabled(false);
    }
}

// Copies the region's bounding box from Lead1 into a piece of its own, with the region's shape as
// its mask. Lead1 is only read here. Without a region Float stays null, which LiftRegion takes as
// nothing to show or drag.
void MqpSaku::MakeFloat() {
    FloatShown = false;
    Float.free();
    if (!Lead1.hasRgn()) return;
    const QRect box = Lead1.rgnBounds();
    Bitmap piece;
    piece.create(box.width(), box.height(), Lead1.bits());
    Combine288(piece, QRect(QPoint(0, 0), box.size()), Lead1, box.topLeft());
    std::vector<std::uint8_t> mask(size_t(box.width()) * size_t(box.height()), 0);
    // The mask is counted from the corner of the box and the region from the corner of the
    // picture. For a box starting at (10, 20), piece pixel (0, 0) asks the region about (10, 20).
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            mask[size_t(y) * size_t(box.width()) + size_t(x)] = Lead1.region().contains(box.left() + x, box.top() + y);
    piece.setRgnMask(mask);
    Float = std::move(piece);
    placeFloatRect(box.topLeft());
}

// Converts a picture position into the twips rectangle the piece is shown in; `at` is the piece's
// top-left pixel. Left and right are rounded separately, so the shown width can differ from the
// scaled one: at 1.5 display pixels per picture pixel with dstLeft 0, a piece 3 wide at x 1 runs
// from 1.5 to 6, rounded to 2 and 6, and is shown 4 wide instead of 4.5. Top and height keep their
// fractions.
void MqpSaku::placeFloatRect(QPoint at) {
    // Display rectangle: left and right made whole pixels of the display.
    const double sx = Lead1.width() > 0 ? double(View.dstWidth) / Lead1.width() : 1.0;
    const double sy = Lead1.height() > 0 ? double(View.dstHeight) / Lead1.height() : 1.0;
    const double left = double(base::CLng(View.dstLeft + at.x() * sx));
    const double right = double(base::CLng(View.dstLeft + (at.x() + Float.width()) * sx));
    const double top = View.dstTop + at.y() * sy;
    const double height = Float.height() * sy;
    const double tw = platform::TwipsPerPixel;
    FloatRect = QRectF(left * tw, top * tw, (right - left) * tw, height * tw);
}

// Turns the marked region into a piece that follows the mouse. MakeFloat has to run before the
// background is put back, since it reads the piece's pixels from Lead1, which the steps after it
// overwrite.
void MqpSaku::LiftRegion(float x, float y) {
    MarkingMode = 0;
    RgnFrameType = 0;
    DragX = x;
    DragY = y;
    MakeFloat();
    // The work surface gets back what lay under the piece where it was dropped.
    const QRect box = Lead1.rgnBounds();
    // A saved background of another size belongs to another piece: putting
    // it back would leave part of this one behind.
    if (!Lead2.isNull() && Lead2.size() == Float.size()) {
        Combine288(Lead1, QRect(box.topLeft(), Float.size()), Lead2, QPoint(0, 0));
    } else if (FloatOnWork) {
        // A piece is on the work surface but no fitting background was saved, so its area can only
        // be made white.
        Lead1.fillRgn(White);
    }
    // The piece now lives in Float alone. Left true, this flag would make DropFloat clear the old
    // place a second time.
    FloatOnWork = false;
    FloatShown = !Float.isNull();
    FloatDrag = FloatShown;
    RefreshScreen();
}

// Lays the floating piece on the work surface: its rectangle is pushed back into the display,
// turned into picture pixels, made the new region, and the pixels under it are saved in Lead2
// before it is painted. A later LiftRegion uses that copy to uncover the picture again.
void MqpSaku::DropFloat() {
    FloatDrag = false;
    if (Float.isNull() || Lead1.isNull()) {
        FloatShown = false;
        RefreshScreen();
        return;
    }
    const double tw = platform::TwipsPerPixel;
    const QRectF display(View.dstLeft * tw, View.dstTop * tw, View.dstWidth * tw, View.dstHeight * tw);
    FloatRect = PushBack(FloatRect, display);
    RgnFrameType = 0;
    // A piece that still lies where it was (a paste not yet moved) leaves it.
    if (FloatOnWork && Lead1.hasRgn()) {
        // Works on the old region and its corner, so it must come before the new mask is set
        // further down.
        if (!Lead2.isNull()) Combine288(Lead1, QRect(Lead1.rgnBounds().topLeft(), Lead2.size()), Lead2, QPoint(0, 0));
        else Lead1.fillRgn(White);
    }
    const double sw = Lead1.width(), sh = Lead1.height();
    // A display side of zero is replaced by 1, which keeps the divisions below defined.
    const double dw = View.dstWidth ? View.dstWidth : 1, dh = View.dstHeight ? View.dstHeight : 1;
    // The reverse of placeFloatRect, from twips through display pixels to picture pixels. With a
    // picture 200 wide shown 300 wide from dstLeft 0, a piece whose left edge is at display pixel
    // 30 lands at 30 * 200 / 300 = 20.
    const int newLeft = base::CLng((FloatRect.left() / tw - View.dstLeft) * sw / dw);
    const int newTop = base::CLng((FloatRect.top() / tw - View.dstTop) * sh / dh);
    // The region: the piece's shape at the drop position.
    std::vector<std::uint8_t> mask(size_t(Lead1.width()) * size_t(Lead1.height()), 0);
    for (int y = 0; y < Float.height(); ++y) {
        const int ty = newTop + y;
        // Rows outside the picture are left out, as their index would fall outside the mask; the
        // column test below does the same for x.
        if (ty < 0 || ty >= Lead1.height()) continue;
        for (int x = 0; x < Float.width(); ++x) {
            const int tx = newLeft + x;
            if (tx >= 0 && tx < Lead1.width() && Float.region().contains(x, y))
                mask[size_t(ty) * size_t(Lead1.width()) + size_t(tx)] = 1;
        }
    }
    Lead1.setRgnMask(mask);
    const QRect dest(newLeft, newTop, Float.width(), Float.height());
    if (Lead1.hasRgn()) {
        // The save buffer: what the piece covers.
        Bitmap saved;
        saved.create(Float.width(), Float.height(), PaintBits > 0 ? PaintBits : Lead1.bits());
        // Must precede the painting of the piece, or the saved background would contain the piece
        // itself.
        Combine288(saved, QRect(QPoint(0, 0), Float.size()), Lead1, dest.topLeft());
        Lead2 = std::move(saved);
        Combine288(Lead1, dest, Float, QPoint(0, 0));
        FloatOnWork = true;
        RgnFrameType = 2;
    }
    // Freed only now, since the mask, the destination and the painting above all read it.
    Float.free();
    FloatShown = false;
    RefreshScreen();
    // Recomputes the placement frame from the region as laid, in twips: element 0 holds the
    // corner, element 1 the width and height, and element 2 of PlaceFrameX the height divided by
    // the width. At equal scales a region 40 by 20 gives 0.5.
    if (PlaceState == 2 && Lead1.hasRgn()) {
        const QRect r = Lead1.rgnBounds();
        const double sx = View.dstWidth / sw * tw, sy = View.dstHeight / sh * tw;
        PlaceFrameX[0] = float(View.dstLeft * tw + r.left() * sx);
        PlaceFrameY[0] = float(View.dstTop * tw + r.top() * sy);
        PlaceFrameX[1] = float(r.width() * sx);
        PlaceFrameY[1] = float(r.height() * sy);
        PlaceFrameX[2] = PlaceFrameX[1] != 0 ? PlaceFrameY[1] / PlaceFrameX[1] : 0.0f;
        if (PaintTool == 4) BuhinDsp();  // the part's frame again where it was laid
        PumpPaintEvents();
    }
}

// ---- Mouse ------------------------------------------------------------------------------------

void MqpSaku::RegionDown(int shift, float x, float y) {
    // A press inside an unprotected region lifts it, provided the two low bits of `shift` are
    // clear; any other press starts or continues a marking of the current shape.
    const QPoint p = Floor(DisplayTwipsToBitmap(QPointF(x, y)));
    if ((shift & 3) == 0 && !Protected() && Lead1.hasRgn() && Lead1.region().contains(p.x(), p.y()) &&
        Lead1.rgnBounds().contains(p)) {
        LiftRegion(x, y);
    } else {
        RgnFrameType = 0;
        // Under protection the old region stays, so that PolygonRight can cut a closed polygon out
        // of it.
        if (!Protected()) {
            Lead1.freeRgn();
            // A new region: transforms start again from the layer.
            FloatOnWork = false;
        }
        switch (RegionShape) {
        case 1:
        case 2:
        case 4:
            MarkingMode = RegionShape;
            markStart_ = markLast_ = QPointF(x, y);
            markPath_.assign(1, QPointF(x, y));
            overlay_ = QImage();
            RefreshScreen();
            break;
        case 3: PolygonVertex(x, y); break;
        case 5: AutoSelect(x, y); break;
        default: break;
        }
    }
    // Comes last because LiftRegion, called above, still takes the background from Lead2.
    Lead2.free();
}

// Figures are drawn by inversion, so drawing one a second time takes it away. A rectangle or
// ellipse is therefore inverted at its old end and again at the new one, while a freehand line
// only gains a segment and its points are collected for RegionUp.
void MqpSaku::MarkMove(int button, float x, float y) {
    if (button != 1) return;
    const QPointF now(x, y);
    if (MarkingMode == 4) {
        InvertFigure(FigureLine, markLast_, now, 0);
        markPath_.push_back(now);
    } else {
        const int kind = MarkingMode == 2 ? FigureEllipse : FigureRect;
        InvertFigure(kind, markStart_, markLast_, 0);
        InvertFigure(kind, markStart_, now, 0);
    }
    markLast_ = now;
}

// Finishes what RegionDown began: a marking becomes the region, and a dragged piece is dropped.
void MqpSaku::RegionUp(int button, int, float x, float y) {
    if (button != 1 || Protected()) return;
    if (MarkingMode != 0) {
        const QSize size = Lead1.size();
        const QPoint a = Floor(DisplayTwipsToBitmap(markStart_)), b = Floor(DisplayTwipsToBitmap(QPointF(x, y)));
        PixelMask mask;
        if (MarkingMode == 4) {
            std::vector<QPointF> path;
            // The release point closes the path. A click without movement leaves just two points,
            // for which PolygonMask returns an empty mask, and no region is set.
            markPath_.push_back(QPointF(x, y));
            for (const QPointF& t : markPath_) path.push_back(DisplayTwipsToBitmap(t));
            mask = PolygonMask(size, path);
        } else if (a != b) {
            // Reached only when press and release fall on different pixels; a click on one pixel
            // leaves the mask empty and sets nothing.
            mask = MarkingMode == 1 ? RectMask(size, a, b) : EllipseMask(size, a, b);
        }
        MarkingMode = 0;
        markPath_.clear();
        if (!mask.empty()) Lead1.setRgnMask(mask, Protected() ? platform::imaging::rgn::Remove
                                                              : platform::imaging::rgn::Replace);
        RgnFrameType = 2;
        EnableProtectBox();
        DspRst();
    } else if (FloatDrag) {
        DropFloat();
    }
}

// Hover feedback. The first test matches the one RegionDown uses for lifting, so the pointer's
// shape tells whether a press would pick the piece up; change both together.
void MqpSaku::RegionPointer(int shift, float x, float y) {
    if (PaintTool == 1 && (shift & 3) == 0 && !Protected() && Lead1.hasRgn()) {
        const QPoint p = Floor(DisplayTwipsToBitmap(QPointF(x, y)));
        if (Lead1.rgnBounds().contains(p) && Lead1.region().contains(p.x(), p.y())) {
            setCursorShape(5);
            return;
        }
    }
    setCursorShape(2);
    if (PaintTool == 1 && RegionShape == 3 && PolygonSize > 0 && !Polygon.empty()) {
        const QPointF last = BitmapToDisplayTwips(Polygon.back());
        BandX0 = float(last.x());
        BandY0 = float(last.y());
        // The first inversion removes the band drawn at the previous move, the second draws it to
        // the pointer, whose position is then kept for the next removal.
        InvertFigure(FigureLine, QPointF(BandX0, BandY0), QPointF(BandX1, BandY1), 0);
        InvertFigure(FigureLine, QPointF(BandX0, BandY0), QPointF(x, y), 0);
        BandX1 = x;
        BandY1 = y;
    }
}

// ---- Polygon ------------------------------------------------------------------------------------

void MqpSaku::PolygonVertex(float x, float y) {
    const int n = PolygonSize;
    // With 255 vertices stored, the next click is moved onto the first vertex wherever it fell,
    // which aims it at the closing test below.
    if (n >= 255 && !Polygon.empty()) {
        const QPointF first = BitmapToDisplayTwips(Polygon.front());
        x = float(first.x());
        y = float(first.y());
    }
    BandX0 = BandX1 = x;
    BandY0 = BandY1 = y;
    const QPointF p = DisplayTwipsToBitmap(QPointF(x, y));
    const float px = float(p.x()), py = float(p.y());
    // Brings the list to the length of the counter first, so the new vertex lands at index n.
    Polygon.resize(size_t(n));
    Polygon.emplace_back(double(px + 1.0f), double(py + 1.0f));
    PolygonSize = std::int16_t(n + 1);
    // Closing takes at least three vertices before this point. Both sides are compared in single
    // precision, the precision in which the vertices were stored.
    if (n + 1 > 3 && px == float(Polygon.front().x()) && py == float(Polygon.front().y())) {
        Lead1.setRgnMask(PolygonMask(Lead1.size(), Polygon), platform::imaging::rgn::Replace);
        RgnFrameType = 2;
        PolygonSize = 0;
        Polygon.clear();
        RefreshScreen();
    }
    EnableProtectBox();
}

void MqpSaku::DropOpenPolygon() {
    if (PolygonSize == 0 && Polygon.empty()) return;
    PolygonSize = 0;
    Polygon.clear();
    // The edges and the band are screen-only figures on the overlay; nothing
    // else is drawn there while the region tool is current.
    if (!overlay_.isNull()) {
        overlay_ = QImage();
        if (Display) Display->update();
    }
}

// Closes a polygon of two or more vertices, with its first vertex repeated at the end; a single
// vertex is just discarded. Under protection the shape is taken out of the region instead of
// replacing it.
void MqpSaku::PolygonRight(float, float) {
    if (PolygonSize > 1) {
        Polygon.resize(size_t(PolygonSize));
        Polygon.push_back(Polygon.front());
        ClosePolygon(Protected() ? platform::imaging::rgn::Remove : platform::imaging::rgn::Replace);
        DspRst();
    }
    PolygonSize = 0;
    Polygon.clear();
}

void MqpSaku::ClosePolygon(int mode) {
    const PixelMask mask = PolygonMask(Lead1.size(), Polygon);
    if (mode == platform::imaging::rgn::Remove && !Lead1.hasRgn()) {
        // Cutting out of no region leaves no region.
    } else {
        Lead1.setRgnMask(mask, mode);
    }
    RgnFrameType = 2;
}

// ---- Automatic selection by colour -------------------------------------------------------------

void MqpSaku::AutoSelect(float x, float y) {
    // The pointer is put back on both ways out, including when the selection throws.
    const int kept = Lead1MousePointer;
    Lead1MousePointer = Hourglass;
    try {
        const QPointF p = DisplayTwipsToBitmap(QPointF(x, y));
        // Rounded to the nearest whole number, not floored as in RegionDown: 12.6 gives pixel 13
        // here.
        const QPoint at(base::CLng(p.x()), base::CLng(p.y()));
        const Bitmap& layer = LeadS[size_t(PaintLayer)];
        const PixelMask mask = AutoSelectMask(layer, at);
        // The mask has the layer's size, so it is used only when that matches the work surface. It
        // is empty for a click outside the layer, and the region is then left alone.
        if (!mask.empty() && mask.size() == size_t(Lead1.width()) * size_t(Lead1.height()))
            Lead1.setRgnMask(mask, platform::imaging::rgn::Replace);
    } catch (...) {
        Lead1MousePointer = kept;
        throw;
    }
    MarkingMode = 0;
    RgnFrameType = 2;
    Lead1MousePointer = kept;
    DspRst();
    EnableProtectBox();
}

}  // namespace paint
