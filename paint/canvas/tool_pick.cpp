// 色吸取: a left press takes the colour of the current layer's pixel under
// the pointer into the palette's picked-colour box. Nothing else changes.
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"

namespace paint {

void MqpSaku::PickDown(float x, float y) {
    const platform::imaging::Bitmap& layer = LeadS[size_t(PaintLayer)];
    if (layer.isNull()) return;
    QPoint pixel;
    // A press beside the picture has no pixel to take: nothing changes.
    if (!PickPixel(QPointF(x, y), QRect(View.dstLeft, View.dstTop, View.dstWidth, View.dstHeight), layer.size(), pixel))
        return;
    if (MDIPForm* main = MainForm(); main && main->Palette) main->Palette->SetColour(2, layer.pixel(pixel.x(), pixel.y()));
}

}  // namespace paint
