// The canvas's mouse frame and the tools 装飾線, 消しゴム, 範囲拡大 and 色吸取,
// driven through the display's mouse events.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/canvas/tool_rules.h"
#include "paint/palette/palette.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QCheckBox>

using namespace paint;
using paint::testing::PaintTest;

namespace {

constexpr QRgb White = 0xFFFFFFFF, Ink = 0xFF0A0A0A, Red = 0xFFFF0000, Blue = 0xFF0000FF;

// The middle of a display pixel, in twips (100 %, no scrolling: a bitmap pixel).
float T(int px) { return float(px * 15 + 7); }

class PaintTools : public PaintTest {
protected:
    MqpSaku* Canvas(int w = 320, int h = 240) {
        MqpSaku* c = NewCanvas(w, h);
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(c->View.dstLeft, 0);
        EXPECT_EQ(c->View.dstTop, 0);
        EXPECT_EQ(c->View.dstWidth, w);
        return c;
    }
    void LineKind(int kind) {
        main->Palette->Combo2->setCurrentIndex(kind);
        main->Palette->Combo2_Click();
    }
    static void Drag(MqpSaku* c, QPoint a, QPoint b, std::initializer_list<QPoint> via = {}, int button = 1) {
        c->Lead1_MouseDown(button, 0, T(a.x()), T(a.y()));
        for (QPoint m : via) c->Lead1_MouseMove(button, 0, T(m.x()), T(m.y()));
        c->Lead1_MouseMove(button, 0, T(b.x()), T(b.y()));
        c->Lead1_MouseUp(button, 0, T(b.x()), T(b.y()));
    }
    static QImage Layer(MqpSaku* c, int layer = LayerBuilding) { return c->LeadS[size_t(layer)].image(); }
    static void Clear(MqpSaku* c, int layer = LayerBuilding) { c->LeadS[size_t(layer)].fill(White); }
};

}  // namespace

TEST_F(PaintTools, FrameGuardAndRightButtonRouting) {
    MqpSaku* c = Canvas();
    int region = 0, view = 0;
    Hooks().ppmenu = [&] { ++region; };
    Hooks().ppmenu8 = [&] { ++view; };
    LineKind(FigureLine);
    ASSERT_EQ(PaintTool, 2);

    // Under the hourglass nothing happens at all.
    PaintDirty = 0;
    platform::SetPointer(platform::Pointer::Hourglass);
    Drag(c, {10, 10}, {100, 10});
    platform::SetPointer(platform::Pointer::Default);
    EXPECT_EQ(Layer(c).pixel(50, 10), White);
    EXPECT_EQ(PaintDirty, 0);
    c->Lead1MousePointer = 11;
    Drag(c, {10, 10}, {100, 10});
    c->Lead1MousePointer = 0;
    EXPECT_EQ(Layer(c).pixel(50, 10), White);

    struct Case {
        int tool;
        bool hasRegion, protectedArea;
        int region, view;
    } cases[] = {
        {8, true, false, 0, 1}, {8, false, false, 0, 1}, {3, false, false, 1, 0}, {5, false, false, 1, 0},
        {2, false, false, 0, 0}, {2, true, false, 1, 0}, {1, true, true, 0, 0}, {1, true, false, 1, 0},
    };
    for (const Case& k : cases) {
        region = view = 0;
        PaintTool = std::int16_t(k.tool);
        c->Lead1.freeRgn();
        if (k.hasRegion) c->Lead1.setRgnRect(QRect(10, 10, 20, 20));
        main->Palette->Check2->setChecked(k.protectedArea);
        c->Lead1_MouseDown(2, 0, T(15), T(15));
        EXPECT_EQ(region, k.region) << k.tool;
        EXPECT_EQ(view, k.view) << k.tool;
    }
    c->Lead1.freeRgn();
    main->Palette->Check2->setChecked(false);
}

TEST_F(PaintTools, FloatingDragAndPointer) {
    MqpSaku* c = Canvas();
    PaintTool = 1;
    c->FloatDrag = true;
    c->FloatRect = QRectF(150, 150, 300, 300);
    c->DragX = c->DragY = 200;
    c->Lead1_MouseMove(3, 0, 260, 290);  // both buttons: no drag
    EXPECT_EQ(c->FloatRect, QRectF(150, 150, 300, 300));
    main->Palette->Check2->setChecked(true);
    c->Lead1_MouseMove(1, 0, 260, 290);  // 保護領域 ticked: no drag
    EXPECT_EQ(c->FloatRect, QRectF(150, 150, 300, 300));
    main->Palette->Check2->setChecked(false);
    c->Lead1_MouseMove(1, 0, 260, 290);
    EXPECT_EQ(c->FloatRect, QRectF(210, 240, 300, 300));
    EXPECT_EQ(c->DragX, 260);
    EXPECT_EQ(c->DragY, 290);

    for (int tool : {2, 6, 7, 8}) {
        PaintTool = std::int16_t(tool);
        c->Lead1Cursor = 0;
        c->Lead1_MouseMove(0, 0, T(5), T(5));
        EXPECT_EQ(c->Lead1Cursor, 2) << tool;
    }
}

TEST_F(PaintTools, RubberBandInvertsTheScreenAndDrawingItTwiceRestoresIt) {
    MqpSaku* c = Canvas();
    c->LeadS[LayerBackground].setPixel(40, 20, Blue);
    c->DspRst();
    const QRgb before = c->ShownPixel({40, 20});
    c->InvertFigure(FigureRect, {T(10), T(20)}, {T(40), T(60)}, 3);
    EXPECT_EQ(c->ShownPixel({40, 20}), before ^ 0x00FFFFFFu);
    c->InvertFigure(FigureRect, {T(10), T(20)}, {T(40), T(60)}, 3);
    EXPECT_EQ(c->ShownPixel({40, 20}), before);
    for (int y = 0; y < c->Overlay().height(); ++y)
        for (int x = 0; x < c->Overlay().width(); ++x) ASSERT_EQ(c->Overlay().pixel(x, y) & 0xFFFFFF, 0u);

    // During a drag the band shows on the screen only; the release draws it
    // into the layer and clears the overlay.
    LineKind(FigureLine);
    c->Lead1_MouseDown(1, 0, T(10), T(100));
    c->Lead1_MouseMove(1, 0, T(60), T(100));
    c->Lead1_MouseMove(1, 0, T(100), T(100));
    EXPECT_EQ(c->ShownPixel({80, 100}), White ^ 0x00FFFFFFu);
    EXPECT_EQ(c->ShownPixel({60, 110}), White);
    EXPECT_EQ(Layer(c).pixel(80, 100), White);
    c->Lead1_MouseUp(1, 0, T(100), T(100));
    EXPECT_TRUE(c->Overlay().isNull());
    EXPECT_EQ(Layer(c).pixel(80, 100), Ink);
    EXPECT_EQ(c->ShownPixel({80, 100}), Ink);
}

TEST_F(PaintTools, RectangleAndEllipseAreTheSameForEveryDragDirection) {
    MqpSaku* c = Canvas();
    for (int kind : {FigureRect, FigureEllipse}) {
        LineKind(kind);
        QImage first;
        const QPoint corners[4][2] = {{{20, 30}, {120, 90}}, {{120, 90}, {20, 30}}, {{120, 30}, {20, 90}}, {{20, 90}, {120, 30}}};
        for (const auto& d : corners) {
            Clear(c);
            Drag(c, d[0], d[1], {{70, 60}});
            if (first.isNull()) first = Layer(c).copy();
            else EXPECT_EQ(Layer(c), first) << kind;
        }
        EXPECT_EQ(first.pixel(kind == FigureRect ? 20 : 70, kind == FigureRect ? 30 : 30), Ink);
    }
}

TEST_F(PaintTools, LineUndoStepsAndWidths) {
    MqpSaku* c = Canvas();
    LineKind(FigureLine);
    // A click without movement: undo copy, changed, a dot.
    PaintDirty = 0;
    Drag(c, {30, 30}, {30, 30});
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_TRUE(main->ResDat->isEnabled());
    EXPECT_EQ(Layer(c).pixel(30, 30), Ink);
    c->DatRest();
    EXPECT_EQ(Layer(c).pixel(30, 30), White);

    // A line with both end points; width step 3 at 100 % draws 3 pixels wide.
    Drag(c, {10, 50}, {200, 50}, {{100, 50}});
    EXPECT_EQ(Layer(c).pixel(10, 50), Ink);
    EXPECT_EQ(Layer(c).pixel(200, 50), Ink);
    EXPECT_EQ(Layer(c).pixel(100, 51), White);
    main->Palette->Image1_Click(2);
    EXPECT_EQ(main->Palette->WidthStep(), 3);
    Drag(c, {10, 80}, {200, 80});
    EXPECT_EQ(Layer(c).pixel(100, 79), Ink);
    EXPECT_EQ(Layer(c).pixel(100, 81), Ink);
    EXPECT_EQ(Layer(c).pixel(100, 83), White);
    // One undo step: the second line goes, the first stays.
    c->DatRest();
    EXPECT_EQ(Layer(c).pixel(100, 80), White);
    EXPECT_EQ(Layer(c).pixel(100, 50), Ink);
}

TEST_F(PaintTools, FreehandEndsAtTheLastMoveAndRightMovesDrawNothing) {
    MqpSaku* c = Canvas();
    LineKind(FigureFree);
    PaintDirty = 0;
    c->Lead1_MouseDown(1, 0, T(10), T(10));
    EXPECT_EQ(PaintDirty, 1);  // the undo copy is taken at the press
    c->Lead1_MouseMove(1, 0, T(50), T(10));
    c->Lead1_MouseMove(1, 0, T(50), T(40));
    EXPECT_EQ(Layer(c).pixel(30, 10), Ink);  // in the layer at once
    c->Lead1_MouseUp(1, 0, T(90), T(80));
    EXPECT_EQ(Layer(c).pixel(50, 25), Ink);
    EXPECT_EQ(Layer(c).pixel(70, 60), White);
    c->DatRest();
    EXPECT_EQ(Layer(c).pixel(30, 10), White);

    // Right-button moves: nothing drawn, on the screen or in the layer; a
    // right release commits nothing.
    LineKind(FigureLine);
    const QImage before = Layer(c).copy();
    c->Lead1_MouseDown(1, 0, T(10), T(100));
    c->Lead1_MouseMove(2, 0, T(100), T(100));
    EXPECT_TRUE(c->Overlay().isNull());
    c->Lead1_MouseUp(2, 0, T(100), T(100));
    EXPECT_EQ(Layer(c), before);
}

TEST_F(PaintTools, LineAndEraserReachTheLayerOnlyInsideTheRegion) {
    MqpSaku* c = Canvas();
    LineKind(FigureLine);
    c->Lead1.setRgnRect(QRect(50, 0, 100, 240));
    Drag(c, {10, 100}, {250, 100});
    EXPECT_EQ(Layer(c).pixel(20, 100), White);
    EXPECT_EQ(Layer(c).pixel(60, 100), Ink);
    EXPECT_EQ(Layer(c).pixel(149, 100), Ink);
    EXPECT_EQ(Layer(c).pixel(150, 100), White);
    EXPECT_EQ(c->Lead1.pixel(60, 100), White);  // the work surface is white again
    EXPECT_TRUE(c->Lead1.hasRgn());

    // The eraser through the same region: only the inside is erased.
    c->LeadS[LayerBuilding].fill(Red);
    main->Palette->Image2_Click(0);
    ASSERT_EQ(PaintTool, 6);
    Drag(c, {10, 150}, {250, 150});
    EXPECT_EQ(Layer(c).pixel(20, 150), Red);
    EXPECT_EQ(Layer(c).pixel(100, 150), White);
    EXPECT_EQ(Layer(c).pixel(200, 150), Red);
}

TEST_F(PaintTools, EraserUncoversTheBackgroundOrPaintsItWhite) {
    MqpSaku* c = Canvas();
    c->LeadS[LayerBackground].fill(Blue);
    c->LeadS[LayerBuilding].fill(Red);
    main->Palette->Image2_Click(1);  // size 3
    ASSERT_EQ(PaintTool, 6);
    EXPECT_EQ(main->Palette->EraserSize(), 3);
    PaintDirty = 0;
    Drag(c, {20, 20}, {120, 20}, {{70, 20}});
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_EQ(Layer(c).pixel(70, 20), White);
    EXPECT_EQ(Layer(c).pixel(70, 21), White);
    EXPECT_EQ(Layer(c).pixel(70, 23), Red);
    EXPECT_EQ(c->ShownPixel({70, 20}), Blue);  // the background shows through
    c->DatRest();  // the stroke is one undo step
    EXPECT_EQ(Layer(c).pixel(70, 20), Red);

    main->Combo4->setCurrentIndex(LayerBackground);
    main->Combo4_Click();
    c->LeadS[LayerBuilding].fill(White);
    Drag(c, {20, 60}, {120, 60});
    EXPECT_EQ(Layer(c, LayerBackground).pixel(70, 60), White);
    c->DspRst();
    EXPECT_EQ(c->ShownPixel({70, 60}), White);
}

TEST_F(PaintTools, ZoomRegionZoomsToTheFrameUpTo500) {
    MqpSaku* c = Canvas();
    main->Option1Group->setValue(7, true);
    ASSERT_EQ(PaintTool, 8);
    // A click, equal X, equal Y: the view stays.
    for (auto d : {std::pair{QPoint(40, 40), QPoint(40, 40)}, std::pair{QPoint(40, 40), QPoint(40, 90)},
                   std::pair{QPoint(40, 40), QPoint(90, 40)}}) {
        Drag(c, d.first, d.second);
        EXPECT_EQ(c->View.zoom, 100);
        EXPECT_EQ(c->View.dstLeft, 0);
    }
    const QSize client = c->ClientSize();
    // A frame wider than high: ratio from the inner width.
    Drag(c, {40, 30}, {300, 100}, {{100, 60}});
    const double expected = std::min(500.0, 100.0 * (client.width() * 15 + 1800) / (260.0 * 15));
    EXPECT_NEAR(c->View.zoom, expected, 1e-9);
    EXPECT_EQ(c->ZoomPercent, base::CInt(expected));
    EXPECT_EQ(main->StatZoom->text(), QString::number(base::CInt(expected)) + u'%');
    const double zoomA = c->View.zoom;
    const int leftA = c->View.dstLeft, topA = c->View.dstTop;

    // The reversed drag from the same view gives the same result.
    c->View.zoom = 100;
    c->View.dstLeft = c->View.dstTop = 0;
    c->ScrInit();
    c->DspRst();
    Drag(c, {300, 100}, {40, 30});
    EXPECT_EQ(c->View.zoom, zoomA);
    EXPECT_EQ(c->View.dstLeft, leftA);
    EXPECT_EQ(c->View.dstTop, topA);

    // A tiny frame: 500 %; at 500 % a further frame only redraws.
    c->View.zoom = 100;
    c->View.dstLeft = c->View.dstTop = 0;
    c->ScrInit();
    c->DspRst();
    Drag(c, {10, 10}, {14, 13});
    EXPECT_EQ(c->View.zoom, 500);
    Drag(c, {10, 10}, {30, 30});
    EXPECT_EQ(c->View.zoom, 500);
}

TEST_F(PaintTools, ColourPickTakesTheCurrentLayerOnly) {
    MqpSaku* c = Canvas();
    main->Option1Group->setValue(6, true);
    ASSERT_EQ(PaintTool, 7);
    c->LeadS[LayerForeground].setPixel(5, 5, Red);
    c->LeadS[LayerBackground].setPixel(5, 5, Blue);
    c->DspRst();
    PaintDirty = 0;
    c->Lead1_MouseDown(1, 0, T(5), T(5));
    c->Lead1_MouseUp(1, 0, T(5), T(5));
    EXPECT_EQ(main->Palette->Colour(2), White);  // the building layer's own pixel
    EXPECT_EQ(PaintDirty, 0);
    c->LeadS[LayerBuilding].setPixel(5, 5, 0xFF123456);
    main->Check1[LayerForeground]->click();  // hidden foreground above: still the building layer
    c->Lead1_MouseDown(1, 0, T(5), T(5));
    EXPECT_EQ(main->Palette->Colour(2), 0xFF123456u);

    // 200 %: two display pixels right of and below the corner is pixel (1, 1).
    c->LeadS[LayerBuilding].setPixel(1, 1, Red);
    c->View.zoom = 200;
    c->View.dstLeft = c->View.dstTop = 0;
    c->ScrInit();
    c->DspRst();
    c->Lead1_MouseDown(1, 0, 2 * 15, 2 * 15);
    EXPECT_EQ(main->Palette->Colour(2), Red);
    // Beside the picture: nothing changes.
    c->Lead1_MouseDown(1, 0, 700 * 15, 10 * 15);
    EXPECT_EQ(main->Palette->Colour(2), Red);
}

// A session as a user draws it on a 320 x 240 canvas: a line, a rectangle, an
// ellipse, a freehand stroke, then an eraser stroke across them. The building
// layer is checked at hand-computed points and against a reviewed picture.
TEST_F(PaintTools, ScriptedSessionMatchesTheReviewedPicture) {
    MqpSaku* c = Canvas(320, 240);
    ToolPalette& p = *main->Palette;
    LineKind(FigureLine);
    Drag(c, {20, 20}, {300, 20}, {{160, 25}});
    p.Image1_Click(1);  // width 2
    p.SetColour(0, qRgb(200, 0, 0));
    LineKind(FigureRect);
    Drag(c, {140, 120}, {40, 50}, {{90, 80}});
    p.Image1_Click(2);  // width 3
    p.SetColour(0, qRgb(0, 0, 200));
    LineKind(FigureEllipse);
    Drag(c, {170, 50}, {290, 130}, {{250, 100}});
    p.Image1_Click(0);
    p.SetColour(0, qRgb(0, 128, 0));
    LineKind(FigureFree);
    Drag(c, {30, 160}, {180, 200}, {{80, 200}, {130, 160}});
    p.Image2_Click(1);  // eraser size 3
    Drag(c, {60, 5}, {60, 230}, {{60, 100}});

    const QImage layer = Layer(c);
    const QRgb red = qRgb(200, 0, 0), blue = qRgb(0, 0, 200), green = qRgb(0, 128, 0);
    EXPECT_EQ(layer.pixel(20, 20), Ink);
    EXPECT_EQ(layer.pixel(300, 20), Ink);
    EXPECT_EQ(layer.pixel(160, 20), Ink);
    EXPECT_EQ(layer.pixel(140, 120), red);
    EXPECT_EQ(layer.pixel(40, 80), red);
    EXPECT_EQ(layer.pixel(90, 50), red);
    EXPECT_EQ(layer.pixel(90, 85), White);  // outline only
    EXPECT_EQ(layer.pixel(170, 90), blue);  // the ellipse's left and right extremes
    EXPECT_EQ(layer.pixel(290, 90), blue);
    EXPECT_EQ(layer.pixel(230, 50), blue);
    EXPECT_EQ(layer.pixel(30, 160), green);
    EXPECT_EQ(layer.pixel(80, 200), green);
    EXPECT_EQ(layer.pixel(180, 200), green);
    // The eraser cut the line and the rectangle.
    EXPECT_EQ(layer.pixel(60, 20), White);
    EXPECT_EQ(layer.pixel(60, 50), White);
    EXPECT_EQ(layer.pixel(60, 120), White);
    EXPECT_EQ(layer.pixel(59, 20), White);  // size 3: columns 59 to 61
    EXPECT_EQ(layer.pixel(58, 20), Ink);

    const QString reference = testing_support::SourceFile("paint/canvas/tests/fixtures/tools_session.png");
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) layer.save(reference, "PNG");
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << reference.toStdString();
    EXPECT_EQ(layer.convertToFormat(QImage::Format_RGB32), expected);
}
