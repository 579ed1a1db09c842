// The mouse branches of ハッチング (hatch frame), 部品呼出 (part) and
// 文字入力 (text). The hatching frame's rules and pattern live in
// hatch_pattern.cpp, the text's picture in text_piece.cpp; the part tool is
// part's frame rules in part_frame.cpp.
#include "paint/canvas/hatch_pattern.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/part_frame.h"
#include "paint/canvas/text_dialog.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "platform/imaging/picture_files.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "base/numbers.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace paint {

namespace {

// For hatching, PlaceFrameX and PlaceFrameY hold the four corners in display twips. The part tool
// keeps other values in the same arrays, so PlaceState has to tell which frame is pending: 1 for
// hatching, 2 for a part, 0 for neither.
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

// Starts a pending hatch frame: around the bounding box of the region if the work surface has one,
// otherwise at the default place.
void MqpSaku::HachInt() {
    if (Lead1.hasRgn() && Lead1.width() > 0 && Lead1.height() > 0) {
        const QRect r = Lead1.rgnBounds();
        const double tw = platform::TwipsPerPixel;
        // Bitmap pixels are scaled to display pixels, then to twips. With a bitmap 200 wide shown
        // 400 wide (sx 2) and dstLeft 5, a region starting at pixel 10 gets its left side at
        // display pixel 25.
        const double sx = double(View.dstWidth) / Lead1.width(), sy = double(View.dstHeight) / Lead1.height();
        const double x0 = View.dstLeft * tw + r.left() * sx * tw, y0 = View.dstTop * tw + r.top() * sy * tw;
        const double x1 = x0 + r.width() * sx * tw, y1 = y0 + r.height() * sy * tw;
        // The corners go round the outline, because HachDsp and HachIn join each one to the next.
        StoreFrame({QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)});
    } else {
        StoreFrame(DefaultHatchFrame());
    }
    PlaceGrip = 0;
    PlaceState = 1;
    HachDsp();
}

// Draws the frame, its corner handles and the hatch lines by inverting, so a second call takes
// them off again. This works only if the frame, zoom, hatch kind and both counts are the same in
// the two calls.
void MqpSaku::HachDsp() {
    const HatchFrame f = PlacedFrame();
    const int w = ZoomStep(View.zoom);
    for (size_t k = 0; k < 4; ++k) InvertFigure(FigureLine, f[k], f[(k + 1) % 4], w);
    for (const QPointF& c : f) InvertFigure(FigureRect, c - QPointF(30, 30), c + QPointF(31, 31), w);
    const auto [h, v] = Counts();
    for (const HatchLine& l : HatchLines(HatchKind, f, h, v))
        InvertFigure(FigureLine, QPointF(l.x1, l.y1), QPointF(l.x2, l.y2), w);
}

// Turns the pending frame into real hatching on the work surface: the corners become bitmap
// points, the region is set to the frame's area, and the pattern is drawn with the palette's
// current choices.
void MqpSaku::HachIn() {
    if (Lead1.isNull()) return;
    HatchFrame pixels = PlacedFrame();
    for (QPointF& c : pixels) c = DisplayTwipsToBitmap(c);
    // The frame's region, within the region already there.
    {
        // The frame is painted white on black at the work surface's size, without antialiasing, so
        // each pixel is clearly in or out of the mask.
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
        // The mask is stored row by row: in a bitmap 100 wide, the pixel at x 3, y 2 is entry 203.
        for (int y = 0; y < quad.height(); ++y)
            for (int x = 0; x < quad.width(); ++x)
                mask[size_t(y) * size_t(quad.width()) + size_t(x)] = qRed(quad.pixel(x, y)) != 0;
        if (Lead1.hasRgn()) {
            const std::vector<std::uint8_t> old = Lead1.rgnMask();
            // A pixel stays only if both the frame and the earlier region hold it, so hatching
            // can't widen a region.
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
    // With PlaceState at 0 the hatch mouse methods return at once, so the finished frame can't be
    // dragged or inverted by them.
    PlaceState = 0;
    PolygonSize = 0;
}

void MqpSaku::HatchDown(float x, float y) {
    if (PlaceState != 1) return;
    int pointer = 2;
    PlaceGrip = std::int16_t(HatchGripAt(PlacedFrame(), x, y, &pointer));
    setCursorShape(pointer);
    // Only grip 5 records the press point, which HatchMove hands to HatchDrag.
    if (PlaceGrip == 5) {
        BandX0 = x;
        BandY0 = y;
    }
}

void MqpSaku::HatchMove(int, float x, float y) {
    if (PlaceState != 1 || PlaceGrip < 1 || PlaceGrip > 5) return;
    // The old frame has to be inverted away before StoreFrame overwrites it, as HachDsp reads the
    // stored corners.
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

// ---- The parts tool ------------------------------------------------------------------------

namespace {

PartFrame PlacedPartFrame() { return PartFrame{PlaceFrameX[0], PlaceFrameY[0], PlaceFrameX[1], PlaceFrameY[1]}; }

// Slot 0 holds the left and top, slot 1 the width and height, and slot 2 the height divided by the
// width: 0.5 for a part of 200 x 100. A zero width stores 0 instead of dividing.
void StorePartFrame(const PartFrame& f) {
    PlaceFrameX[0] = f.left;
    PlaceFrameY[0] = f.top;
    PlaceFrameX[1] = f.width;
    PlaceFrameY[1] = f.height;
    PlaceFrameX[2] = f.width != 0 ? f.height / f.width : 0.0f;
}

}  // namespace

// Lets the palette choose a part file and places it. An empty PartFile afterwards means no choice:
// the earlier name is put back and the tool returns to option 0, PaintTool 1. Without a palette,
// the name already held is used.
void MqpSaku::BuhinFl() {
    MDIPForm* main = MainForm();
    const QString kept = PartFile;
    if (ToolPalette* p = Palette()) p->filoadB();
    if (PartFile.isEmpty()) {
        PartFile = kept;
        if (main && main->Option1Group) main->Option1Group->setValue(0, true);
        PaintTool = 1;
        return;
    }
    PlacePart(PartFile);
}

// Loads a part, copies it into the work surface at the view's corner and leaves its frame pending.
// Returns true only when the part was placed.
bool MqpSaku::PlacePart(const QString& file) {
    MDIPForm* main = MainForm();
    QImage picture;
    // Without a work surface nothing is loaded and error stays 0; the message below is skipped
    // too, but the tool is still reset.
    const int error = Lead1.isNull() ? 0 : platform::imaging::LoadPicture(file, 1, picture);
    if (Lead1.isNull() || error != 0 || picture.isNull()) {
        // An unreadable part places nothing: the display stays shown, nothing
        // is pending and the region tool is back.
        if (!Lead1.isNull()) {
            if (main) main->MOUSEDEFAULT();
            platform::MsgBox(QString::fromUtf8("ｴﾗｰ: '") + QString::number(error) + QString::fromUtf8("' - ") + MDIPForm::DecodeError(error) +
                                 u'.',
                             platform::MsgButtons::OK, platform::MsgIcon::None, 1, QString::fromUtf8("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        }
        PlaceState = 0;
        if (main && main->Option1Group) main->Option1Group->setValue(0, true);
        PaintTool = 1;
        return false;
    }
    // The view offsets are kept here and put back before DspRst, so the picture stays where it was
    // whatever the steps between do to them.
    const int keptLeft = View.dstLeft, keptTop = View.dstTop;
    const QPoint at = regionAtViewCorner(picture);
    // What lies under the part, kept before the part is copied in.
    SaveBackground();
    if (Lead1.hasRgn()) Combine288(Lead1, QRect(at, Lead4.size()), Lead4, QPoint(0, 0));
    // Lead4 is the source of the copy and gives its size, so it can be freed only now.
    Lead4.free();
    MarkingMode = 0;
    RgnFrameType = 2;
    FloatShown = false;
    FloatDrag = false;
    FloatOnWork = Lead1.hasRgn();
    View.dstLeft = keptLeft;
    View.dstTop = keptTop;
    PlaceState = 2;
    PlaceGrip = 0;
    DspRst();  // the frame from the region, drawn
    return true;
}

// Derives the pending frame in twips from the region's bounding box, with the same scaling as
// HachInt. Without a region or bitmap the stored frame stays as it was.
void MqpSaku::PartFrameFromRegion() {
    if (!Lead1.hasRgn() || Lead1.isNull()) return;
    const QRect r = Lead1.rgnBounds();
    const double sx = double(View.dstWidth) / Lead1.width() * platform::TwipsPerPixel;
    const double sy = double(View.dstHeight) / Lead1.height() * platform::TwipsPerPixel;
    StorePartFrame(PartFrame{float(View.dstLeft * platform::TwipsPerPixel + r.left() * sx),
                             float(View.dstTop * platform::TwipsPerPixel + r.top() * sy), float(r.width() * sx),
                             float(r.height() * sy)});
}

// Inverts the outlines, so like HachDsp it must run once with the old frame and once with the new.
void MqpSaku::BuhinDsp() {
    for (const QRectF& r : PartFrameOutlines(PlacedPartFrame())) InvertFigure(FigureRect, r.topLeft(), r.bottomRight(), 0);
}

void MqpSaku::PartDown(float x, float y) {
    if (PlaceState != 2) return;
    int pointer = 2;
    PlaceGrip = std::int16_t(PartGripAt(PlacedPartFrame(), x, y, &pointer));
    setCursorShape(pointer);
    BandX0 = x;
    BandY0 = y;
    // Grip 9 moves the whole part: the frame is inverted away and PlaceState cleared before the
    // region is lifted, so PartMove and PartUp ignore the rest of this drag.
    if (PlaceGrip == 9) {
        BuhinDsp();
        PlaceState = 0;
        LiftRegion(x, y);
    }
}

void MqpSaku::PartMove(int, float x, float y) {
    if (PlaceGrip < 1 || PlaceGrip > 8 || PlaceState != 2) return;
    BuhinDsp();
    // Here BandX1 and BandY1 hold the step since the last move, not an end point: from 470 to 500
    // the step is 30.
    BandX1 = x - BandX0;
    BandY1 = y - BandY0;
    PartFrame f = PlacedPartFrame();
    PartDragStep(f, PlaceGrip, BandX1, BandY1);
    StorePartFrame(f);
    // A refused step is dropped, not carried over.
    BandX0 = x;
    BandY0 = y;
    BuhinDsp();
}

// The drag has changed only the frame; the part's pixels are resized once, on release.
void MqpSaku::PartUp(int, float, float) {
    if (PlaceGrip < 1 || PlaceGrip > 8 || PlaceState != 2) return;
    // A scale of 1 stands in when either size is zero, which avoids a division by zero here and a
    // zero scale passed on.
    const double zx = Lead1.width() > 0 && View.dstWidth > 0 ? double(View.dstWidth) / Lead1.width() : 1.0;
    const double zy = Lead1.height() > 0 && View.dstHeight > 0 ? double(View.dstHeight) / Lead1.height() : 1.0;
    const QSize size = PartPixelSize(PlacedPartFrame(), zx, zy, platform::TwipsPerPixel);
    // The cap comes before the 16-bit cast, where 40000 would turn into -25536.
    ResizeRegion(std::int16_t(std::min(size.width(), 32767)), std::int16_t(std::min(size.height(), 32767)), 0);
    PlaceGrip = 0;
    DspRst();  // the frame from the resized part's region, drawn
}

void MqpSaku::PartPointer(float x, float y) {
    if (PlaceState != 2) return;
    int pointer = 2;
    PartGripAt(PlacedPartFrame(), x, y, &pointer);
    setCursorShape(pointer);
}

// Asks for the text, draws it on its own image, then copies the glyph pixels into the work surface
// under a new region at the view's corner. Cancelling, or a text that leaves no coloured pixel,
// returns to the region tool.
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
    // Stored only after OK, so a cancelled dialog leaves the last text and settings as they were.
    LastText = dialog.text();
    LastTextSettings = dialog.settings();
    // The text wraps 50 pixels short of the displayed picture's size. For a picture shown 40 wide
    // this gives -10, which DrawTextPiece raises to 1.
    const TextPiece piece = DrawTextPiece(LastText, LastTextSettings, View.dstWidth - 50, View.dstHeight - 50);
    if (piece.glyphs.isEmpty() || Lead1.isNull()) {
        // Nothing to place (an empty text, or one only in white).
        backToRegionTool();
        return;
    }
    if (Lead1.hasRgn()) CancelRegion();
    // The text lies on white work surface: no saved background of an
    // earlier piece (a part, a paste) may be put back under it when it is lifted.
    Lead2.free();
    // The picture point at the view's top-left corner.
    const double zx = Lead1.width() > 0 && View.dstWidth > 0 ? double(View.dstWidth) / Lead1.width() : 1.0;
    const double zy = Lead1.height() > 0 && View.dstHeight > 0 ? double(View.dstHeight) / Lead1.height() : 1.0;
    // A view scrolled to dstLeft -100 at scale 2 starts at picture column 50. A picture that
    // begins inside the window gives a negative point, which the clipping below deals with.
    const QPoint at(base::CLng(-View.dstLeft / zx), base::CLng(-View.dstTop / zy));
    const QRect box(at, piece.glyphs.size());
    Lead1.setRgnRect(box);
    // Clipping keeps every pixel written inside the bitmap; if nothing overlaps, the loops don't
    // run.
    const QRect inside = box & QRect(0, 0, Lead1.width(), Lead1.height());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The offset from the box's corner is added to the glyph box's corner: with at.x() 50
            // and glyphs.left() 3, column 52 reads image column 5.
            const QRgb c = piece.image.pixel(piece.glyphs.left() + x - at.x(), piece.glyphs.top() + y - at.y());
            if ((c & 0xFFFFFF) != 0xFFFFFF) Lead1.setPixel(x, y, c | 0xFF000000u);
        }
    MarkingMode = 0;
    RgnFrameType = 2;
    FloatShown = false;
    FloatOnWork = Lead1.hasRgn();
    DspRst();
}

// Lifts the text for dragging when the press falls on a pixel of its region and neither of the two
// low bits of shift is set.
void MqpSaku::TextDown(int shift, float x, float y) {
    if ((shift & 3) != 0 || !Lead1.hasRgn()) return;
    const QPointF b = DisplayTwipsToBitmap(QPointF(x, y));
    // Rounding down matters left of and above the picture: -0.5 becomes -1, outside, where a plain
    // cast would give 0.
    const QPoint p(int(std::floor(b.x())), int(std::floor(b.y())));
    if (Lead1.rgnBounds().contains(p) && Lead1.region().contains(p.x(), p.y())) LiftRegion(x, y);
}

// Makes the same test as TextDown, so shape 5 appears just where a press would lift the text.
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
