// The frame of the display's three mouse events: the guard, the routing by
// button and PaintTool to the branch of each tool, and the drag of the
// floating picture. The tools' branches live in tool_*.cpp.
#include "paint/canvas/layers.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/busy.h"
#include "platform/twips.h"

#include <cmath>

namespace paint {

namespace {

constexpr int Hourglass = 11;

// The main window busy (hourglass on the screen) or the display's own hourglass.
bool Guarded(const MqpSaku& c) { return platform::IsBusy() || c.Lead1MousePointer == Hourglass; }

bool ProtectedArea() {
    MDIPForm* main = MainForm();
    return main && main->Palette && main->Palette->Protected();
}

}  // namespace

// The right button opens a menu or reaches PolygonRight; the left one goes to the tool's branch,
// or to RegionDown for tools outside 2 to 8. Other buttons do nothing.
void MqpSaku::Lead1_MouseDown(int button, int shift, float x, float y) {
    if (Guarded(*this)) return;
    if (button == 2) {
        MDIPForm* main = MainForm();
        // The order of the tests matters: tool 8 has its own menu even when a region exists. With
        // tool 1 in a protected area a region does not open the menu, so a polygon (RegionShape 3)
        // still gets its right click there.
        if (PaintTool == 8) {
            if (main) main->ppmenu8();
        } else if ((Lead1.hasRgn() && (!ProtectedArea() || PaintTool != 1)) || PaintTool == 3 || PaintTool == 5) {
            if (main) main->ppmenu();
        } else if (PaintTool == 1 && RegionShape == 3) {
            PolygonRight(x, y);
        }
        return;
    }
    if (button == 1 && PaintTool >= 2 && PaintTool <= 8) {
        switch (PaintTool) {
        case 2: LineDown(x, y); break;
        case 3: HatchDown(x, y); break;
        case 4: PartDown(x, y); break;
        case 5: TextDown(shift, x, y); break;
        case 6: EraserDown(x, y); break;
        case 7: PickDown(x, y); break;
        case 8: ZoomDown(x, y); break;
        default: break;
        }
        return;
    }
    if (button == 1) RegionDown(shift, x, y);
}

// A move with a button held is a drag; one without goes to the Pointer methods. Tools that do not
// return from the first switch, such as 5, share the last step: MarkMove while MarkingMode is set,
// else FloatMove.
void MqpSaku::Lead1_MouseMove(int button, int shift, float x, float y) {
    if (Guarded(*this)) return;
    if (button != 0) {
        switch (PaintTool) {
        case 2: LineMove(button, x, y); return;
        case 3: HatchMove(button, x, y); return;
        case 4:
            PartMove(button, x, y);
            // PlaceGrip is read after PartMove has run, and 9 lets the drag carry on to the
            // marking or floating step.
            if (PlaceGrip != 9) return;
            break;
        case 6: EraserMove(button, x, y); return;
        case 7: return;
        case 8: ZoomMove(button, x, y); return;
        default: break;
        }
        if (MarkingMode != 0) MarkMove(button, x, y);
        else FloatMove(button, x, y);
        return;
    }
    switch (PaintTool) {
    case 3: HatchPointer(x, y); break;
    case 4: PartPointer(x, y); break;
    case 5: TextPointer(shift, x, y); break;
    default: RegionPointer(shift, x, y); break;
    }
}

// Tools 3 and 7 do nothing on release. For tool 4 a PlaceGrip of 9 carries on to RegionUp, with
// PlaceState set to 2 beforehand.
void MqpSaku::Lead1_MouseUp(int button, int shift, float x, float y) {
    if (Guarded(*this)) return;
    switch (PaintTool) {
    case 2: LineUp(button, x, y); return;
    case 6: EraserUp(button, x, y); return;
    case 8: ZoomUp(button, x, y); return;
    case 3:
    case 7: return;
    case 4:
        PartUp(button, x, y);
        if (PlaceGrip != 9) return;
        PlaceState = 2;
        break;
    default: break;
    }
    RegionUp(button, shift, x, y);
}

void MqpSaku::FloatMove(int button, float x, float y) {
    if (!FloatDrag || button != 1 || ProtectedArea()) return;
    // Moves by the step since the last event; DragX and DragY then follow the mouse, or the steps
    // would add up. From 150 to 180 to 195 the shifts are 30 and 15.
    FloatRect.translate(double(x - DragX), double(y - DragY));
    DragX = x;
    DragY = y;
    Display->update();
}

// ---- Shared by the tools --------------------------------------------------------

void MqpSaku::setCursorShape(int shape) {
    Lead1Cursor = shape;
    Display->setCursor(shape == 2   ? Qt::CrossCursor
                       : shape == 5 ? Qt::SizeAllCursor
                       : shape == 6 ? Qt::SizeBDiagCursor
                       : shape == 8 ? Qt::SizeFDiagCursor
                                    : Qt::ArrowCursor);
}

QPoint MqpSaku::TwipsToPixel(float x, float y) const {
    const QPointF p = DisplayTwipsToBitmap(QPointF(x, y));
    // Floor rather than a plain cast: -0.4 becomes -1, so a point just outside the left or top
    // edge does not land in pixel 0.
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

platform::imaging::Bitmap& MqpSaku::StrokeTarget() {
    return Lead1.hasRgn() ? Lead1 : LeadS[size_t(PaintLayer)];
}

void MqpSaku::LayerToWork() {
    const QRect box = Lead1.rgnBounds();
    if (box.isEmpty()) return;
    platform::imaging::Combine288(Lead1, box, LeadS[size_t(PaintLayer)], box.topLeft());
    RefreshScreen();
}

void MqpSaku::WorkToLayer() {
    const QRect box = Lead1.rgnBounds();
    if (box.isEmpty()) return;
    // The undo copy must come before the combine, since DatBack copies the layer as it stands.
    DatBack();
    platform::imaging::Combine288(LeadS[size_t(PaintLayer)], box, Lead1, box.topLeft());
    // White is see-through to ComposeScreen, so the layer's own pixels show here at the next
    // RefreshScreen.
    Lead1.fillRgn(0xFFFFFFFFu);
}

void MqpSaku::RefreshScreen() {
    screen_ = ComposeScreen({&LeadS[0], &LeadS[1], &LeadS[2]}, layerVisible_, &Lead1);
    Display->update();
}

// Flips colours in the overlay, so the same call a second time removes the figure. A start and end
// in one pixel draw nothing.
void MqpSaku::InvertFigure(int kind, QPointF a, QPointF b, int penWidth) {
    const double tw = platform::TwipsPerPixel;
    const QPoint pa(int(std::floor(a.x() / tw)), int(std::floor(a.y() / tw)));
    const QPoint pb(int(std::floor(b.x() / tw)), int(std::floor(b.y() / tw)));
    if (pa == pb) return;
    if (overlay_.size() != Display->size()) {
        overlay_ = QImage(Display->size(), QImage::Format_RGB32);
        overlay_.fill(0);
    }
    const int w = std::max(1, penWidth);
    // The margin leaves room for the pen's width, and the cut to the overlay keeps the row
    // pointers below inside it.
    const QRect area = QRect(pa, pb).normalized().adjusted(-w - 1, -w - 1, w + 1, w + 1) & overlay_.rect();
    if (area.isEmpty()) return;
    QImage mask(area.size(), QImage::Format_RGB32);
    mask.fill(0);
    // The figure goes into a mask first so that a pixel is flipped once even where strokes
    // overlap; a second flip would undo the first.
    DrawFigureMask(mask, kind, pa - area.topLeft(), pb - area.topLeft(), w);
    for (int y = 0; y < area.height(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(overlay_.scanLine(y + area.top())) + area.left();
        for (int x = 0; x < area.width(); ++x)
            if (m[x] & 0x00FFFFFFu) o[x] ^= 0x00FFFFFFu;
    }
    Display->update(area);
}

}  // namespace paint
