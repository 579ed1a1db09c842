// 装飾線: straight line, rectangle, ellipse and freehand line in five widths
// and the palette's line colour, into the current layer (or, while the work
// surface holds a region, into the work surface and through the region into
// the layer). Each figure is one undo step.
#include "paint/canvas/mqpsaku.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"

namespace paint {

namespace {

struct LineSettings {
    int kind = FigureLine;
    int widthStep = 1;
    QRgb colour = StartLineColour;
};

// Read afresh at every move and release.
LineSettings ReadLineSettings() {
    LineSettings s;
    if (MDIPForm* main = MainForm(); main && main->Palette) {
        s.kind = main->Palette->LineKind();
        s.widthStep = main->Palette->WidthStep();
        s.colour = main->Palette->Colour(0);
    }
    return s;
}

}  // namespace

void MqpSaku::LineDown(float x, float y) {
    if (Lead1.hasRgn()) {
        // The layer's own pixels under the region, so the figure is drawn over them.
        LayerToWork();
    } else if (ReadLineSettings().kind == FigureFree) {
        DatBack();  // the stroke changes the layer from the first move on
    }
    BandX0 = BandX1 = x;
    BandY0 = BandY1 = y;
}

void MqpSaku::LineMove(int button, float x, float y) {
    const float px = BandX1, py = BandY1;
    BandX1 = x;
    BandY1 = y;
    if (button != 1) return;
    const LineSettings s = ReadLineSettings();
    DrawObject = std::int16_t(s.kind);
    ViewFactor = std::int16_t(s.widthStep);
    const int pen = PenWidth(View.zoom, s.widthStep);
    switch (s.kind) {
    case FigureLine:
    case FigureRect:
    case FigureEllipse:
        // Rubber band: the previous figure off the screen, the new one on.
        InvertFigure(s.kind, {BandX0, BandY0}, {px, py}, pen);
        InvertFigure(s.kind, {BandX0, BandY0}, {x, y}, pen);
        break;
    case FigureFree:
        DrawFigure(StrokeTarget(), FigureLine, TwipsToPixel(BandX0, BandY0), TwipsToPixel(x, y), s.colour,
                   BitmapPenWidth(pen, View.zoom));
        RefreshScreen();
        BandX0 = x;
        BandY0 = y;
        break;
    default: break;
    }
}

void MqpSaku::LineUp(int button, float x, float y) {
    if (button != 1) return;
    BandX1 = x;
    BandY1 = y;
    const LineSettings s = ReadLineSettings();
    DrawObject = std::int16_t(s.kind);
    ViewFactor = std::int16_t(s.widthStep);
    platform::imaging::Bitmap& target = StrokeTarget();
    const bool onLayer = &target != &Lead1;
    if (onLayer && s.kind >= FigureLine && s.kind <= FigureEllipse) DatBack();
    if (s.kind >= FigureLine && s.kind <= FigureEllipse)
        DrawFigure(target, s.kind, TwipsToPixel(BandX0, BandY0), TwipsToPixel(x, y), s.colour,
                   BitmapPenWidth(PenWidth(View.zoom, s.widthStep), View.zoom));
    if (Lead1.hasRgn()) WorkToLayer();
    DspRst();
}

}  // namespace paint
