// The operations that end or use the selection's piece: commits in front of
// and behind the current layer's drawing, erasing inside the region, the
// clipboard, and clearing the work surface inside the region.
#include "base/numbers.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/ui/option_group.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QRadioButton>

namespace paint {

using platform::imaging::Bitmap;
using platform::imaging::Combine288;
namespace rgn = platform::imaging::rgn;

namespace {
constexpr QRgb White = 0xFFFFFFFFu, Black = 0xFF000000u;
}  // namespace

void MqpSaku::FloCopy() {
    if (!Lead1.hasRgn()) return;
    DatBack();
    Bitmap& layer = LeadS[size_t(PaintLayer)];
    // Every non-white pixel of the work surface, marked or not.
    Lead1.setRgnColor(White, rgn::Complement);
    if (Lead1.hasRgn()) Combine288(layer, Lead1.rgnBounds(), Lead1, Lead1.rgnBounds().topLeft());
}

void MqpSaku::FloCopy2() {
    if (!Lead1.hasRgn()) return;
    DatBack();
    Bitmap& layer = LeadS[size_t(PaintLayer)];
    Lead4 = layer;
    Lead4.freeRgn();
    Lead1.setRgnColor(White, rgn::Complement);
    if (Lead1.hasRgn()) Combine288(layer, Lead1.rgnBounds(), Lead1, Lead1.rgnBounds().topLeft());
    // The former drawing back on top.
    Lead4.setRgnColor(White, rgn::Complement);
    if (Lead4.hasRgn()) Combine288(layer, Lead4.rgnBounds(), Lead4, Lead4.rgnBounds().topLeft());
    Lead4.free();
}

void MqpSaku::FloCut() {
    if (!Lead1.hasRgn()) return;
    DatBack();
    // Exactly the marked pixels of the layer become white.
    Bitmap& layer = LeadS[size_t(PaintLayer)];
    const bool layerHadRgn = layer.hasRgn();
    const std::vector<std::uint8_t> kept = layerHadRgn ? layer.rgnMask() : std::vector<std::uint8_t>{};
    layer.setRgnMask(Lead1.rgnMask());
    layer.fillRgn(White);
    if (layerHadRgn) layer.setRgnMask(kept);
    else layer.freeRgn();
    // The work surface is white again; the region stays.
    Lead1.fill(White);
}

void MqpSaku::FloCutB() {
    if (!Lead1.hasRgn()) return;
    DatBack();
    Bitmap& layer = LeadS[size_t(PaintLayer)];
    const QRect box = Lead1.rgnBounds();
    Combine288(Lead1, box, layer, box.topLeft());
    Lead1.setRgnColor(Black, rgn::Remove);
    if (!Lead1.hasRgn()) return;  // only black inside: nothing to erase
    Lead1.fillRgn(White);
    Combine288(layer, Lead1.rgnBounds(), Lead1, Lead1.rgnBounds().topLeft());
}

void MqpSaku::CrCopy() {
    if (!Lead1.hasRgn()) return;
    MDIPForm* main = MainForm();
    if (main) main->StatusInit();
    try {
        const QRect box = Lead1.rgnBounds();
        Lead4.free();
        Lead4.create(box.width(), box.height(), PaintBits > 0 ? PaintBits : Lead1.bits());
        if (PaintTool == 1) {
            // The layer's pixels inside the region (the work surface is left as it is).
            Bitmap layer = LeadS[size_t(PaintLayer)];
            layer.setRgnMask(Lead1.rgnMask());
            Combine288(Lead4, QRect(QPoint(0, 0), box.size()), layer, box.topLeft());
        } else {
            Combine288(Lead4, QRect(QPoint(0, 0), box.size()), Lead1, box.topLeft());
        }
        if (QClipboard* cb = QGuiApplication::clipboard()) cb->setImage(Lead4.image());
    } catch (...) {
        if (main) main->StatusTerm();
        throw;
    }
    if (main) main->StatusTerm();
}

QPoint MqpSaku::regionAtViewCorner(const QImage& picture) {
    if (Lead1.hasRgn()) CancelRegion();
    Lead4.free();
    Lead4.setImage(picture, PaintBits > 0 ? PaintBits : Lead1.bits());
    RegionShape = 1;
    const double zx = Lead1.width() > 0 && View.dstWidth > 0 ? double(View.dstWidth) / Lead1.width() : 1.0;
    const double zy = Lead1.height() > 0 && View.dstHeight > 0 ? double(View.dstHeight) / Lead1.height() : 1.0;
    const QPoint at(base::CLng(-View.dstLeft / zx), base::CLng(-View.dstTop / zy));
    Lead1.setRgnRect(QRect(at, Lead4.size()));
    return at;
}

bool MqpSaku::CrRest() {
    QClipboard* cb = QGuiApplication::clipboard();
    const QImage picture = cb ? cb->image() : QImage();
    if (picture.isNull() || Lead1.isNull()) return false;
    const int keptLeft = View.dstLeft, keptTop = View.dstTop;
    const QPoint at = regionAtViewCorner(picture);
    MarkingMode = 0;
    RgnFrameType = 2;
    if (Lead1.hasRgn()) Combine288(Lead1, QRect(at, Lead4.size()), Lead4, QPoint(0, 0));
    // The floating picture: the whole pasted picture.
    Float = Lead4;
    Float.setRgnRect(QRect(QPoint(0, 0), Float.size()));
    placeFloatRect(at);
    View.dstLeft = keptLeft;
    View.dstTop = keptTop;
    Lead4.free();
    FloatShown = true;
    FloatDrag = true;
    FloatOnWork = Lead1.hasRgn();
    PlaceState = 2;
    // The parts tool takes the piece over for placement; PlaceState 2 keeps it
    // from starting a part choice of its own. Leaving 範囲選択 drops an
    // unfinished polygon, as the palette's tool change does.
    if (PaintTool == 1) DropOpenPolygon();
    PaintTool = 4;
    if (MDIPForm* main = MainForm(); main && main->Option1Group) main->Option1Group->setValue(3, true);
    DspRst();
    return true;
}

void MqpSaku::ClearWorkRegion() { Lead1.fillRgn(White); }

}  // namespace paint
