// 消しゴム (white strokes of three sizes into the current layer, one undo
// step a stroke) and 範囲拡大 (a dragged frame fills the window, up to 500 %).
#include "base/numbers.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/twips.h"

namespace paint {

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
constexpr int Hourglass = 11;

int EraserSize() {
    MDIPForm* main = MainForm();
    return main && main->Palette ? main->Palette->EraserSize() : 1;
}

}  // namespace

// ---- 消しゴム ----------------------------------------------------------------------

void MqpSaku::EraserDown(float x, float y) {
    // With a region the stroke goes to the work surface, which first takes the layer's pixels, and
    // EraserUp writes it back. Without one the layer itself changes from the first move on, so
    // DatBack comes before it.
    if (Lead1.hasRgn()) LayerToWork();
    else DatBack();
    BandX0 = BandX1 = x;
    BandY0 = BandY1 = y;
}

void MqpSaku::EraserMove(int button, float x, float y) {
    BandX1 = x;
    BandY1 = y;
    if (button != 1) return;
    const int size = EraserSize();
    ViewFactor = std::int16_t(size);
    const int pen = PenWidth(View.zoom, size);
    DrawFigure(StrokeTarget(), FigureLine, TwipsToPixel(BandX0, BandY0), TwipsToPixel(x, y), White,
               BitmapPenWidth(pen, View.zoom));
    RefreshScreen();
    // The end of this segment starts the next, which joins the moves into one stroke.
    BandX0 = x;
    BandY0 = y;
}

void MqpSaku::EraserUp(int button, float, float) {
    if (button != 1) return;
    if (Lead1.hasRgn()) WorkToLayer();
    DspRst();
}

// ---- 範囲拡大 ----------------------------------------------------------------------

void MqpSaku::ZoomDown(float x, float y) {
    BandX0 = BandX1 = x;
    BandY0 = BandY1 = y;
}

void MqpSaku::ZoomMove(int button, float x, float y) {
    // The previous end point is needed to invert the old frame a second time, which takes it off
    // the screen before the new one is drawn.
    const float px = BandX1, py = BandY1;
    BandX1 = x;
    BandY1 = y;
    if (button != 1) return;
    DrawObject = 1;
    InvertFigure(FigureRect, {BandX0, BandY0}, {px, py}, 1);
    InvertFigure(FigureRect, {BandX0, BandY0}, {x, y}, 1);
}

void MqpSaku::ZoomUp(int button, float x, float y) {
    if (button != 1) return;
    const QSize client = ClientSize();
    const ZoomRegionResult r =
        ZoomRegion(BandX0, BandY0, x, y, View.zoom,
                   QSizeF(client.width() * platform::TwipsPerPixel, client.height() * platform::TwipsPerPixel),
                   QRect(View.dstLeft, View.dstTop, View.dstWidth, View.dstHeight), LeadS[LayerBackground].size());
    if (!r.changed) {
        DspRst();
        return;
    }
    const int kept = Lead1MousePointer;
    Lead1MousePointer = Hourglass;
    PumpPaintEvents();
    // Both start values are copied because the band is sorted in place. For a drag from 900 to
    // 300, BandX0 becomes 300; taking the maximum from BandX0 afterwards would give 300 instead of
    // 900.
    const float x0 = BandX0, y0 = BandY0;
    BandX0 = std::min(x0, x), BandX1 = std::max(x0, x);
    BandY0 = std::min(y0, y), BandY1 = std::max(y0, y);
    View.sizeMode = 0;  // a zoom of its own: the normal size mode
    View.zoom = r.zoom;
    // View.zoom keeps the exact factor; ZoomPercent is its 16-bit whole number.
    ZoomPercent = std::int16_t(base::CInt(r.zoom));
    View.dstLeft = base::CLng(r.originX);
    View.dstTop = base::CLng(r.originY);
    ScrInit();
    CheckViewMenu();
    ViewReady = 1;
    // The unchanged case returns before the hourglass is set, so the pointer has to be put back
    // only here.
    Lead1MousePointer = kept;
    if (MDIPForm* main = MainForm()) main->StatusDsp();
    DspRst();
}

}  // namespace paint
