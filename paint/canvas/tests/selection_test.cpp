// The region tool, the floating picture, the commits, erasing, the clipboard
// and the main window's selection and clearing commands, driven through the
// display's mouse events and the menus.
#include "paint/canvas/region_rules.h"
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/palette/palette.h"
#include "platform/ui/option_group.h"

#include "platform/ui/file_dialog.h"

#include <functional>
#include <vector>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>

using namespace paint;
using paint::testing::PaintTest;
using platform::imaging::Bitmap;

namespace {

constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000, Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00;
constexpr QRgb Marker = 0xFF640064;  // RGB 100, 0, 100

// The middle of a display pixel, in twips (100 %, no scrolling: a bitmap pixel).
float T(int px) { return float(px * 15 + 7); }

class Selection : public PaintTest {
protected:
    MqpSaku* Canvas(int w = 200, int h = 100) {
        MqpSaku* c = NewCanvas(w, h);
        EXPECT_NE(c, nullptr);
        PaintTool = 1;
        return c;
    }
    static void Shape(int shape) { RegionShape = std::int16_t(shape); }
    static void Drag(MqpSaku* c, QPoint a, QPoint b, std::initializer_list<QPoint> via = {}, int shift = 0) {
        c->Lead1_MouseDown(1, shift, T(a.x()), T(a.y()));
        for (QPoint m : via) c->Lead1_MouseMove(1, shift, T(m.x()), T(m.y()));
        c->Lead1_MouseMove(1, shift, T(b.x()), T(b.y()));
        c->Lead1_MouseUp(1, shift, T(b.x()), T(b.y()));
    }
    // A click at an exact twips position (polygon vertices).
    static void Vertex(MqpSaku* c, float x, float y) {
        c->Lead1_MouseDown(1, 0, x, y);
        c->Lead1_MouseUp(1, 0, x, y);
    }
    static Bitmap& Layer(MqpSaku* c, int layer = LayerBuilding) { return c->LeadS[size_t(layer)]; }
    static void Paint(MqpSaku* c, QRect r, QRgb colour, int layer = LayerBuilding) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) Layer(c, layer).setPixel(x, y, colour);
    }
    static int Count(const Bitmap& b) { return b.hasRgn() ? b.region().pixelCount() : 0; }
    bool Protect(bool on) {
        main->Palette->Check2->setEnabled(true);
        main->Palette->Check2->setChecked(on);
        main->Palette->Check2_Click();
        return on;
    }
};

}  // namespace

// ---- Marking ----------------------------------------------------------------------------

TEST_F(Selection, TheFiveShapesMarkTheirRegions) {
    MqpSaku* c = Canvas();
    Shape(1);
    Drag(c, {10, 10}, {49, 29}, {{30, 20}});
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(10, 10, 40, 20));
    EXPECT_EQ(Count(c->Lead1), 800);
    EXPECT_EQ(c->RgnFrameType, 2);
    EXPECT_EQ(c->MarkingMode, 0);
    EXPECT_TRUE(main->Palette->Check2->isEnabled());
    // The band went with the redisplay.
    EXPECT_TRUE(c->Overlay().isNull());

    // Dragged the other way, the same rectangle.
    Drag(c, {49, 29}, {10, 10}, {}, 1);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(10, 10, 40, 20));

    Shape(2);
    Drag(c, {10, 10}, {49, 29}, {}, 1);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(10, 10, 40, 20));
    EXPECT_NEAR(Count(c->Lead1), 628, 20);  // π · 20 · 10

    Shape(4);
    Drag(c, {10, 10}, {10, 30}, {{40, 10}, {40, 30}}, 1);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(10, 10, 30, 20));
    EXPECT_EQ(Count(c->Lead1), 600);

    Shape(3);
    c->Lead1.freeRgn();
    for (QPointF v : {QPointF(150, 150), QPointF(600, 150), QPointF(600, 450)}) Vertex(c, float(v.x()), float(v.y()));
    EXPECT_EQ(c->PolygonSize, 3);
    EXPECT_EQ(c->Polygon[0], QPointF(11, 11));  // one pixel right of and below the click
    c->Lead1_MouseDown(2, 0, 300, 300);
    EXPECT_EQ(c->PolygonSize, 0);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(12, 11, 29, 20));  // the slanted edge cuts the corner pixel
    EXPECT_NEAR(Count(c->Lead1), 300, 20);

    Shape(5);
    Paint(c, QRect(100, 50, 10, 5), Red);
    c->Lead1_MouseDown(1, 0, T(105), T(52));
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(100, 50, 10, 5));
    EXPECT_EQ(Count(c->Lead1), 50);
    EXPECT_EQ(c->Lead1MousePointer, 0);
}

TEST_F(Selection, ClickInsideLiftsUnlessShiftOrCtrlAndToolZeroMarksToo) {
    MqpSaku* c = Canvas();
    Shape(1);
    Drag(c, {10, 10}, {29, 19});
    // Hover: the four-way arrow inside, the cross with Ctrl or outside.
    c->Lead1_MouseMove(0, 0, T(15), T(15));
    EXPECT_EQ(c->Lead1Cursor, 5);
    c->Lead1_MouseMove(0, 2, T(15), T(15));
    EXPECT_EQ(c->Lead1Cursor, 2);
    c->Lead1_MouseMove(0, 0, T(50), T(50));
    EXPECT_EQ(c->Lead1Cursor, 2);

    // Shift inside: a new marking.
    Drag(c, {15, 15}, {24, 24}, {}, 1);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(15, 15, 10, 10));
    EXPECT_FALSE(c->FloatDrag);

    // Tool 0: marks, lifts, pointer stays the cross.
    PaintTool = 0;
    Drag(c, {100, 10}, {119, 29});
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(100, 10, 20, 20));
    c->Lead1_MouseMove(0, 0, T(110), T(20));
    EXPECT_EQ(c->Lead1Cursor, 2);
    c->Lead1_MouseDown(1, 0, T(110), T(20));
    EXPECT_TRUE(c->FloatDrag);
    EXPECT_TRUE(c->FloatShown);
    EXPECT_EQ(c->FloatRect, QRectF(1500, 150, 300, 300));
    c->Lead1_MouseMove(1, 0, T(110) + 150, T(20) + 300);
    c->Lead1_MouseUp(1, 0, T(110) + 150, T(20) + 300);
    EXPECT_FALSE(c->FloatDrag);
    EXPECT_FALSE(c->FloatShown);
    // A fresh marking moves only the region: the layers stay.
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(110, 30, 20, 20));
    EXPECT_EQ(c->RgnFrameType, 2);
    EXPECT_FALSE(c->Lead2.isNull());  // the save buffer of the drop
    // Right button with tool 0 and no region: neither the menu nor a polygon.
    int menus = 0;
    Hooks().ppmenu = [&] { ++menus; };
    c->CancelRegion();
    Shape(3);
    c->Lead1_MouseDown(2, 0, T(5), T(5));
    EXPECT_EQ(menus, 0);
}

TEST_F(Selection, PolygonClosesByRightButtonVertexZeroAndAfter255) {
    MqpSaku* c = Canvas();
    Shape(3);
    // Right close with 0, 1 and 2 vertices.
    c->Lead1_MouseDown(2, 0, 300, 300);
    EXPECT_FALSE(c->Lead1.hasRgn());
    Vertex(c, 150, 150);
    c->Lead1_MouseDown(2, 0, 300, 300);
    EXPECT_EQ(c->PolygonSize, 0);
    EXPECT_FALSE(c->Lead1.hasRgn());
    Vertex(c, 150, 150);
    Vertex(c, 600, 600);
    c->Lead1_MouseDown(2, 0, 300, 300);
    EXPECT_EQ(c->PolygonSize, 0);
    EXPECT_FALSE(c->Lead1.hasRgn());  // vertex 0, 1, 0: no area

    // A click on the stored vertex 0 (one pixel right of and below the first click) closes.
    Vertex(c, 150, 150);
    Vertex(c, 600, 150);
    Vertex(c, 600, 600);
    Vertex(c, 150, 150);  // the first click's place is not vertex 0
    EXPECT_EQ(c->PolygonSize, 4);
    Vertex(c, 165, 165);
    EXPECT_EQ(c->PolygonSize, 0);
    EXPECT_TRUE(c->Lead1.hasRgn());
    EXPECT_EQ(c->RgnFrameType, 2);

    // After 255 vertices the next click closes at vertex 0.
    c->Lead1.freeRgn();
    for (int i = 0; i < 255; ++i) {
        const double a = 2 * M_PI * i / 255;
        Vertex(c, float(1500 + 600 * std::cos(a)), float(750 + 600 * std::sin(a)));
    }
    EXPECT_EQ(c->PolygonSize, 255);
    Vertex(c, 15, 15);
    EXPECT_EQ(c->PolygonSize, 0);
    EXPECT_NEAR(Count(c->Lead1), M_PI * 40 * 40, 60);

    // The rubber band follows the mouse from the last vertex and inverts away.
    Vertex(c, 150, 150);
    c->Lead1_MouseMove(0, 0, 600, 600);
    EXPECT_FALSE(c->Overlay().isNull());
    EXPECT_EQ(c->BandX1, 600);
    EXPECT_EQ(c->BandX0, 165);
}

TEST_F(Selection, ProtectedAreaCutsOutThePolygonAndNeverLifts) {
    MqpSaku* c = Canvas();
    Shape(1);
    Drag(c, {10, 10}, {89, 59});
    ASSERT_EQ(Count(c->Lead1), 80 * 50);
    Protect(true);
    EXPECT_EQ(RegionShape, 3);
    EXPECT_FALSE(main->Palette->Combo1->isEnabled());
    // A click inside adds a vertex; the region is not freed.
    Vertex(c, T(20), T(20));
    Vertex(c, T(40), T(20));
    Vertex(c, T(40), T(40));
    Vertex(c, T(20), T(40));
    EXPECT_FALSE(c->FloatDrag);
    EXPECT_EQ(c->PolygonSize, 4);
    int menus = 0;
    Hooks().ppmenu = [&] { ++menus; };
    c->Lead1_MouseDown(2, 0, T(30), T(30));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(Count(c->Lead1), 80 * 50 - 400);
    EXPECT_FALSE(c->Lead1.region().contains(30, 30));
    // Mouse up does nothing while the box is ticked.
    c->FloatDrag = true;
    c->Lead1_MouseUp(1, 0, T(30), T(30));
    EXPECT_TRUE(c->FloatDrag);
    c->FloatDrag = false;
    // Other tools get the menu; the cancel unticks and disables the box.
    PaintTool = 2;
    c->Lead1_MouseDown(2, 0, T(30), T(30));
    EXPECT_EQ(menus, 1);
    c->CancelRegion();
    EXPECT_FALSE(main->Palette->Check2->isChecked());
    EXPECT_FALSE(main->Palette->Check2->isEnabled());
}

// ---- Automatic selection ------------------------------------------------------------------

TEST_F(Selection, AutomaticSelectionTakesTheClickedColourInItsArea) {
    MqpSaku* c = Canvas();
    Shape(5);
    // A red block joined to another red block through blue; red beyond white.
    Paint(c, QRect(10, 10, 10, 10), Red);
    Paint(c, QRect(20, 10, 5, 10), Blue);
    Paint(c, QRect(25, 10, 10, 10), Red);
    Paint(c, QRect(60, 10, 10, 10), Red);
    Paint(c, QRect(120, 10, 3, 3), Marker);  // unreached marker colour
    // An uncommitted piece lies on the work surface.
    c->Lead1.setPixel(150, 80, Green);
    c->Lead1_MouseDown(1, 0, T(12), T(12));
    EXPECT_EQ(Count(c->Lead1), 200);
    EXPECT_TRUE(c->Lead1.region().contains(30, 15));
    EXPECT_FALSE(c->Lead1.region().contains(65, 15));
    EXPECT_FALSE(c->Lead1.region().contains(22, 15));
    EXPECT_FALSE(c->Lead1.region().contains(121, 11));
    EXPECT_EQ(c->Lead1.pixel(150, 80), Green);  // the piece survives
    EXPECT_EQ(c->Lead1.pixel(12, 12), White);
    // A white click: every white pixel.
    c->Lead1_MouseDown(1, 0, T(100), T(80));
    EXPECT_EQ(Count(c->Lead1), 200 * 100 - 350 - 9);
}

TEST(SelectionRules, AutoSelectMaskIsFourConnectedAndPushBackKeepsOneEdge) {
    Bitmap b;
    b.create(6, 3, 24);
    b.setPixel(1, 1, Red);
    b.setPixel(4, 2, Red);  // diagonal only: not reached
    b.setPixel(2, 1, Blue);
    b.setPixel(3, 1, Red);
    const PixelMask m = AutoSelectMask(b, {1, 1});
    EXPECT_EQ(MaskCount(m), 2);
    EXPECT_EQ(m[1 * 6 + 3], 1);
    EXPECT_EQ(m[2 * 6 + 4], 0);
    EXPECT_EQ(MaskCount(AutoSelectMask(b, {9, 9})), 0);

    const QRectF d(0, 0, 100, 50);
    struct Case { QRectF in, out; } cases[] = {
        {{-10, 5, 20, 10}, {0, 5, 20, 10}},      // left of the picture
        {{90, 45, 20, 10}, {80, 40, 20, 10}},    // past right and bottom
        {{-10, -5, 120, 60}, {0, 0, 120, 60}},   // larger, dropped left and above
        {{5, 2, 120, 60}, {-20, -10, 120, 60}},  // larger, dropped inside: right edge at the right
        {{30, 10, 20, 10}, {30, 10, 20, 10}},    // inside
    };
    for (const Case& k : cases) EXPECT_EQ(PushBack(k.in, d), k.out);
}

// ---- Commits and erasing ------------------------------------------------------------------

TEST_F(Selection, CommitsInFrontAndBehindAndTheirUndo) {
    MqpSaku* c = Canvas();
    Paint(c, QRect(0, 0, 200, 100), White);
    Paint(c, QRect(10, 10, 5, 5), Blue);
    c->Lead1.setRgnRect(QRect(5, 5, 20, 20));
    c->Lead1.setPixel(10, 10, Red);    // piece pixel over the drawing
    c->Lead1.setPixel(150, 50, Green); // non-white outside the mark
    // White piece pixels keep the layer; outside pixels go in too.
    c->FloCopy();
    EXPECT_EQ(Layer(c).pixel(10, 10), Red);
    EXPECT_EQ(Layer(c).pixel(11, 11), Blue);
    EXPECT_EQ(Layer(c).pixel(150, 50), Green);
    EXPECT_TRUE(main->ResDat->isEnabled());
    main->ResDat->trigger();
    EXPECT_EQ(Layer(c).pixel(10, 10), Blue);
    EXPECT_EQ(Layer(c).pixel(150, 50), White);

    // Behind: the layer's drawing stays on top; on white the whole piece shows.
    c->Lead1.setRgnRect(QRect(5, 5, 20, 20));
    c->Lead1.setPixel(20, 20, Red);
    c->FloCopy2();
    EXPECT_EQ(Layer(c).pixel(10, 10), Blue);
    EXPECT_EQ(Layer(c).pixel(20, 20), Red);
    EXPECT_EQ(Layer(c).pixel(150, 50), Green);
    EXPECT_TRUE(c->Lead4.isNull());

    // A commit with nothing non-white changes only the undo copy.
    c->CancelRegion();
    const QImage before = Layer(c).image();
    c->Lead1.setRgnRect(QRect(5, 5, 20, 20));
    c->FloCopy();
    EXPECT_EQ(Layer(c).image(), before);
    // Without a region nothing happens at all.
    c->CancelRegion();
    PaintDirty = 0;
    for (auto op : {&MqpSaku::FloCopy, &MqpSaku::FloCopy2, &MqpSaku::FloCut, &MqpSaku::FloCutB}) (c->*op)();
    EXPECT_EQ(PaintDirty, 0);
}

TEST_F(Selection, ErasingInsideTheRegion) {
    MqpSaku* c = Canvas();
    Paint(c, QRect(0, 0, 200, 100), Blue, LayerBackground);
    Paint(c, QRect(0, 0, 40, 40), Red);
    Layer(c).setPixel(12, 12, Black);
    Layer(c).setPixel(13, 12, 0xFF010000);
    Layer(c).setPixel(14, 12, 0xFF404040);
    c->Lead1.setRgnRect(QRect(10, 10, 10, 10));
    // A near-white work-surface pixel outside the mark: its layer pixel stays.
    c->Lead1.setPixel(30, 30, 0xFFFFFFFE);
    c->FloCutB();
    EXPECT_EQ(Layer(c).pixel(12, 12), Black);
    EXPECT_EQ(Layer(c).pixel(13, 12), White);
    EXPECT_EQ(Layer(c).pixel(14, 12), White);
    EXPECT_EQ(Layer(c).pixel(15, 15), White);
    EXPECT_EQ(Layer(c).pixel(9, 9), Red);
    main->ResDat->trigger();
    EXPECT_EQ(Layer(c).pixel(15, 15), Red);

    c->Lead1.setRgnRect(QRect(10, 10, 10, 10));
    c->Lead1.setPixel(30, 30, 0xFFFFFFFE);
    c->FloCut();
    EXPECT_EQ(Layer(c).pixel(12, 12), White);
    EXPECT_EQ(Layer(c).pixel(30, 30), Red);  // outside the mark: kept
    EXPECT_EQ(Layer(c).pixel(9, 9), Red);
    c->DspRst();
    EXPECT_EQ(c->ScreenImage().pixel(12, 12) | 0xFF000000u, Blue);  // the background shows
    PaintLayer = LayerBackground;
    c->FloCut();
    EXPECT_EQ(Layer(c, LayerBackground).pixel(12, 12), White);
    main->ResDat->trigger();
    EXPECT_EQ(Layer(c, LayerBackground).pixel(12, 12), Blue);
    PaintLayer = LayerBuilding;
}

// ---- Lift, drop, clipboard -------------------------------------------------------------------

TEST_F(Selection, CopyTakesOnlyTheRegionAndPasteFloatsAtTheViewCorner) {
    MqpSaku* c = Canvas();
    Paint(c, QRect(0, 0, 200, 100), Red);
    Shape(2);
    Drag(c, {10, 10}, {29, 29});
    main->LDmenu13->trigger();
    const QImage clip = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(clip.size(), QSize(20, 20));
    EXPECT_EQ(clip.pixel(10, 10) | 0xFF000000u, Red);
    EXPECT_EQ(clip.pixel(0, 0) | 0xFF000000u, White);
    EXPECT_TRUE(c->Lead1.hasRgn());  // the selection stays

    // Copy without a region does nothing.
    c->CancelRegion();
    QGuiApplication::clipboard()->setImage(QImage(3, 3, QImage::Format_RGB32));
    main->EditCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(3, 3));

    // Paste while zoomed and scrolled: top left at the picture point of the corner.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Green);
    QGuiApplication::clipboard()->setImage(picture);
    c->View.zoom = 200;
    c->View.sizeMode = 0;
    c->DspRst();
    c->View.dstLeft = -40;
    c->View.dstTop = -20;
    main->MainEdit_Click();
    EXPECT_TRUE(main->EditPaste->isEnabled());
    main->EditPaste->trigger();
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(20, 10, 8, 6));
    EXPECT_EQ(c->Lead1.pixel(20, 10), Green);
    EXPECT_EQ(PaintTool, 4);
    EXPECT_EQ(PlaceState, 2);
    EXPECT_TRUE(c->FloatDrag);
    EXPECT_EQ(c->View.dstLeft, -40);
    EXPECT_EQ(RegionShape, 1);
    EXPECT_EQ(PaintBusy, 0);

    // A paste with the hatching tool keeps the picture and asks nothing.
    c->CancelRegion();
    PlaceState = 1;
    PaintTool = 3;
    main->Option1Group->setValue(2, true);
    PaintTool = 3;
    main->EditPaste->trigger();
    EXPECT_EQ(PaintTool, 4);
    EXPECT_EQ(PlaceState, 2);
    EXPECT_TRUE(c->Lead1.hasRgn());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Without a picture on the clipboard 貼り付け is disabled.
    QGuiApplication::clipboard()->clear();
    main->MainEdit_Click();
    EXPECT_FALSE(main->EditPaste->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    main->MainEdit_Click();
    EXPECT_FALSE(main->EditPaste->isEnabled());

    // ｴｯｼﾞの強調 only on a layer of more than 8 bits.
    main->MainImage_Click();
    EXPECT_TRUE(main->ImageEdge->isEnabled());
    c->LeadS[size_t(PaintLayer)].create(20, 20, 8);
    main->MainImage_Click();
    EXPECT_FALSE(main->ImageEdge->isEnabled());
}

TEST_F(Selection, APasteLeavesTheRegionToolAndDropsItsOpenPolygon) {
    MqpSaku* c = Canvas();
    Shape(3);
    for (QPointF v : {QPointF(150, 150), QPointF(600, 150)}) Vertex(c, float(v.x()), float(v.y()));
    ASSERT_EQ(c->PolygonSize, 2);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Red);
    QGuiApplication::clipboard()->setImage(picture);
    main->EditPaste->trigger();
    EXPECT_EQ(PaintTool, 4);
    EXPECT_EQ(c->PolygonSize, 0);
    EXPECT_TRUE(c->Polygon.empty());
}

// Every way of leaving the region tool drops the polygon being built, also
// the palette's boxes that imply another tool: its vertices and the edges on
// the screen go, so coming back starts a new polygon.
TEST_F(Selection, LeavingTheRegionToolByAnyControlDropsItsOpenPolygon) {
    struct Way {
        const char* name;
        std::function<void(ToolPalette&)> leave;
        int tool;
    };
    const std::vector<Way> ways = {
        {"tool button 装飾線", [this](ToolPalette&) { main->Option1Group->setValue(1, true); }, 2},
        {"line kind box", [](ToolPalette& p) { p.Combo2->setCurrentIndex(1), p.Combo2_Click(); }, 2},
        {"line width image", [](ToolPalette& p) { p.Image1_Click(2); }, 2},
        {"eraser size image", [](ToolPalette& p) { p.Image2_Click(0); }, 6},
    };
    MqpSaku* c = Canvas();
    main->Palette->Combo1->setCurrentIndex(2);  // 多角形
    main->Palette->Combo1_Click();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        main->Option1Group->setValue(0, true);
        ASSERT_EQ(PaintTool, 1);
        c->DspRst();
        Vertex(c, 150, 150);
        c->Lead1_MouseMove(0, 0, 600, 150);  // the band shows the first edge
        Vertex(c, 600, 150);
        c->Lead1_MouseMove(0, 0, 600, 450);  // and runs on to the mouse
        ASSERT_EQ(c->PolygonSize, 2);
        ASSERT_NE(c->ShownPixel(QPoint(20, 10)), White);
        ASSERT_NE(c->ShownPixel(QPoint(40, 20)), White);
        ASSERT_FALSE(c->Overlay().isNull());

        way.leave(*main->Palette);
        EXPECT_EQ(PaintTool, way.tool);
        EXPECT_EQ(c->PolygonSize, 0);
        EXPECT_TRUE(c->Polygon.empty());
        // No edge nor band left on the screen.
        EXPECT_EQ(c->ShownPixel(QPoint(20, 10)), White);
        EXPECT_EQ(c->ShownPixel(QPoint(40, 20)), White);

        // Back on 範囲選択 the next click is the first vertex of a new polygon.
        main->Option1Group->setValue(0, true);
        Vertex(c, 900, 900);
        EXPECT_EQ(c->PolygonSize, 1);
        c->Lead1_MouseDown(2, 0, 900, 900);
        EXPECT_FALSE(c->Lead1.hasRgn());
    }
}

TEST_F(Selection, APastedPieceMovesWithItsRegionAndIsPushedBack) {
    MqpSaku* c = Canvas();
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Red);
    QGuiApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(c->CrRest());
    // (The parts tool drags a pasted piece with its own frame; the region
    // tool drags it the same way, as after a transform.)
    PaintTool = 1;
    PlaceState = 0;
    // Dropped left of and above the picture: left and top edges at the picture's.
    c->Lead1_MouseMove(1, 0, c->DragX = 0, c->DragY = 0);
    c->Lead1_MouseMove(1, 0, -300, -300);
    c->Lead1_MouseUp(1, 0, -300, -300);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(0, 0, 10, 10));
    EXPECT_EQ(c->Lead1.pixel(0, 0), Red);
    // Lift it and drop it at (50, 40): only one copy on the work surface.
    c->Lead1_MouseDown(1, 0, T(5), T(5));
    ASSERT_TRUE(c->FloatDrag);
    c->Lead1_MouseMove(1, 0, T(55), T(45));
    c->Lead1_MouseUp(1, 0, T(55), T(45));
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(50, 40, 10, 10));
    EXPECT_EQ(c->Lead1.pixel(5, 5), White);
    EXPECT_EQ(c->Lead1.pixel(55, 45), Red);
    // Past the right and bottom edges: pushed back inside.
    c->Lead1_MouseDown(1, 0, T(55), T(45));
    c->Lead1_MouseMove(1, 0, T(255), T(245));
    c->Lead1_MouseUp(1, 0, T(255), T(245));
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(190, 90, 10, 10));
    EXPECT_EQ(c->Lead1.pixel(55, 45), White);
    // Laid behind a drawing.
    Paint(c, QRect(195, 95, 2, 2), Blue);
    main->LDmenu111[1]->trigger();
    EXPECT_EQ(Layer(c).pixel(195, 95), Blue);
    EXPECT_EQ(Layer(c).pixel(191, 91), Red);
    EXPECT_FALSE(c->Lead1.hasRgn());
    EXPECT_EQ(PaintTool, 1);
    EXPECT_EQ(PlaceState, 0);
}

// ---- Menus ------------------------------------------------------------------------------------

TEST_F(Selection, PopupItemsByToolAndItsCommands) {
    MqpSaku* c = Canvas();
    Hooks().ppmenu = [] {};
    struct Case { int tool; bool copy, erase, rotate, clear; } cases[] = {
        {3, false, false, false, false}, {5, false, false, false, false}, {4, true, false, true, false},
        {1, true, true, true, true},     {2, true, true, true, true},
    };
    for (const Case& k : cases) {
        PaintTool = std::int16_t(k.tool);
        main->ppmenu();
        EXPECT_TRUE(main->LDmenu11->menuAction()->isVisible()) << k.tool;
        EXPECT_TRUE(main->LDmenu12->isVisible()) << k.tool;
        EXPECT_EQ(main->LDmenu13->isVisible(), k.copy) << k.tool;
        EXPECT_EQ(main->LDmenu14->isVisible(), k.erase) << k.tool;
        EXPECT_EQ(main->LDA1->isVisible(), k.copy) << k.tool;
        EXPECT_EQ(main->LDmenu22->menuAction()->isVisible(), k.rotate) << k.tool;
        EXPECT_EQ(main->LDmenu23->isVisible(), k.rotate) << k.tool;
        EXPECT_EQ(main->LDA2->isVisible(), k.clear) << k.tool;
        EXPECT_EQ(main->LDmenu31->isVisible(), k.clear) << k.tool;
    }
    // 180° without a selection: nothing, no box.
    PaintTool = 1;
    main->LDmenu221[1]->trigger();
    EXPECT_TRUE(boxes.shown().isEmpty());

    // 範囲の作業面クリア: the work surface white in the region, no layer, no undo.
    Paint(c, QRect(0, 0, 50, 50), Red);
    PaintDirty = 0;
    main->SetUndoEnabled(false);
    c->Lead1.setRgnRect(QRect(0, 0, 10, 10));
    c->Lead1.setPixel(5, 5, Blue);
    c->Lead1.setPixel(20, 20, Blue);
    main->LDmenu31->trigger();
    EXPECT_EQ(c->Lead1.pixel(5, 5), White);
    EXPECT_EQ(c->Lead1.pixel(20, 20), Blue);
    EXPECT_TRUE(c->Lead1.hasRgn());
    EXPECT_EQ(Layer(c).pixel(5, 5), Red);
    EXPECT_FALSE(main->ResDat->isEnabled());
    EXPECT_EQ(PaintDirty, 0);

    // 範囲内の消去 and キャンセル end with the region tool and no selection.
    PaintTool = 2;
    main->LDmenu14->trigger();
    EXPECT_EQ(Layer(c).pixel(5, 5), White);
    EXPECT_EQ(Layer(c).pixel(20, 20), Red);
    EXPECT_FALSE(c->Lead1.hasRgn());
    EXPECT_EQ(c->Lead1.pixel(20, 20), White);
    EXPECT_EQ(PaintTool, 1);
    c->Lead1.setRgnRect(QRect(0, 0, 10, 10));
    PaintTool = 6;
    main->CanRgn->trigger();
    EXPECT_FALSE(c->Lead1.hasRgn());
    EXPECT_EQ(PaintTool, 1);
    // 範囲内の全消去 / 黒以外の範囲消去 ask nothing.
    c->Lead1.setRgnRect(QRect(20, 20, 10, 10));
    main->ClsHan2->trigger();
    EXPECT_EQ(Layer(c).pixel(25, 25), White);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Selection, ClearingTheWholeLayerAsksFirst) {
    MqpSaku* c = Canvas();
    Paint(c, QRect(0, 0, 200, 100), 0xFF404040, LayerForeground);
    Paint(c, QRect(0, 0, 10, 10), Black, LayerForeground);
    Paint(c, QRect(10, 0, 10, 10), 0xFF010000, LayerForeground);
    Paint(c, QRect(0, 0, 200, 100), Red);
    main->Combo4->setCurrentIndex(2);
    main->Combo4_Click();
    ASSERT_EQ(PaintLayer, 2);

    PaintDirty = 0;
    boxes.answer(platform::MsgResult::No);
    main->ClsAAL->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("前景面をすべて消去しますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("描画面の全消去"));
    EXPECT_EQ(boxes.shown()[0].defaultButton, 1);
    EXPECT_EQ(Layer(c, 2).pixel(50, 50), 0xFF404040);
    EXPECT_EQ(PaintDirty, 0);

    boxes.answer(platform::MsgResult::Yes);
    main->ClsABL->trigger();
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("前景面の黒以外をすべて消去しますか？"));
    EXPECT_EQ(Layer(c, 2).pixel(5, 5), Black);
    EXPECT_EQ(Layer(c, 2).pixel(15, 5), White);
    EXPECT_EQ(Layer(c, 2).pixel(50, 50), White);
    EXPECT_FALSE(Layer(c, 2).hasRgn());
    EXPECT_EQ(PaintDirty, 1);

    boxes.answer(platform::MsgResult::Yes);
    main->ClsAAL->trigger();
    EXPECT_EQ(Layer(c, 2).pixel(5, 5), White);
    EXPECT_EQ(Layer(c).pixel(5, 5), Red);  // only the current layer
    main->ResDat->trigger();
    EXPECT_EQ(Layer(c, 2).pixel(5, 5), Black);
}

// The session of a new user, saved and read back by Pillow: a red square
// copied, pasted, dragged and laid behind a blue bar.
TEST_F(Selection, SessionSavedAndReadBackByPillow) {
    MqpSaku* c = Canvas(40, 30);
    Paint(c, QRect(2, 2, 8, 8), Red);
    Paint(c, QRect(24, 0, 2, 30), Blue);
    Shape(1);
    Drag(c, {2, 2}, {9, 9});
    main->EditCopy->trigger();
    main->EditPaste->trigger();
    ASSERT_TRUE(c->FloatDrag);
    PaintTool = 1;  // as above: the region tool's drag
    PlaceState = 0;
    c->DragX = T(3);
    c->DragY = T(3);
    c->Lead1_MouseMove(1, 0, T(23), T(13));
    c->Lead1_MouseUp(1, 0, T(23), T(13));
    ASSERT_EQ(c->Lead1.rgnBounds(), QRect(20, 10, 8, 8));
    main->LDmenu111[1]->trigger();

    const QString doc = folder.file(QStringLiteral("session.tlp"));
    dialogs.onShow([&](QDialog& d) { dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(doc); });
    main->FileSave_Click();
    ASSERT_TRUE(QFile::exists(doc));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("paint/canvas/tests/fixtures/selection_pages.py")), doc});
    ASSERT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("ok"))
        << py.readAllStandardError().toStdString();
}

TEST_F(Selection, LiftAndDropFollowTheZoomedAndScrolledView) {
    MqpSaku* c = Canvas();
    c->View.zoom = 200;
    c->DspRst();
    c->View.dstLeft = -20;
    c->View.dstTop = -10;
    ASSERT_EQ(c->View.dstWidth, 400);
    // Display pixel d shows bitmap pixel (d + 20) / 2 across, (d + 10) / 2 down.
    Shape(1);
    Drag(c, {20, 30}, {59, 49});  // bitmap (20, 20) to (39, 29)
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(20, 20, 20, 10));
    Paint(c, QRect(0, 0, 200, 100), Red);
    c->Lead1_MouseDown(1, 0, T(30), T(40));
    ASSERT_TRUE(c->FloatShown);
    EXPECT_EQ(c->FloatRect, QRectF(20 * 15, 30 * 15, 40 * 15, 20 * 15));
    // Moved 10 display pixels right and 4 down: 5 and 2 bitmap pixels.
    c->Lead1_MouseMove(1, 0, T(40), T(44));
    c->Lead1_MouseUp(1, 0, T(40), T(44));
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(25, 22, 20, 10));
    EXPECT_EQ(Layer(c).pixel(22, 22), Red);  // the layers do not move
}

// What the help page says of the region tool and the text tool is what the
// canvas does: a dragged region carries only what floats on the work
// surface (the layer's picture stays where it was), a picture moves by copy
// and paste, and a text appears at the corner of the view, not where one
// clicks. The page once promised the contrary.
TEST_F(Selection, TheHelpPageSaysWhatTheRegionAndTextToolsDo) {
    const QString page = QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("data/program/help/TLVcc.html"))));
    ASSERT_FALSE(page.isEmpty());
    for (const char* promise : {"置く位置をクリック", "囲んだ部分も同じように動かして", "動かした元の位置には何も残りません"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(promise))) << promise;
    for (const char* said : {"画像の上をクリックする必要はありません", "見えている部分の左上",
                             "絵を持ち上げはしません", "描画面の絵は元の位置に残ります", "「範囲のコピー」",
                             "「編集」→「貼り付け」", "「範囲内の消去」"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(said))) << said;

    // A region over the layer's picture, dragged and laid down: the picture stays.
    MqpSaku* c = Canvas();
    Paint(c, QRect(10, 10, 20, 20), Red);
    Shape(1);
    Drag(c, {10, 10}, {29, 29});
    ASSERT_TRUE(c->Lead1.hasRgn());
    Drag(c, {15, 15}, {115, 65});
    EXPECT_EQ(c->Lead1.rgnBounds().topLeft(), QPoint(110, 60));
    main->LDmenu111[0]->trigger();
    EXPECT_EQ(Layer(c).pixel(15, 15), Red);
    EXPECT_EQ(Layer(c).pixel(115, 65), White);
    // Copy and paste carries it: it floats at the view's corner and is laid down there.
    PaintTool = 1;
    Drag(c, {10, 10}, {29, 29});
    main->LDmenu13->trigger();
    main->EditPaste->trigger();
    EXPECT_EQ(c->Lead1.rgnBounds().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Layer(c).pixel(5, 5), White);
    main->LDmenu111[0]->trigger();
    EXPECT_EQ(Layer(c).pixel(5, 5), Red);
    EXPECT_EQ(Layer(c).pixel(15, 15), Red);  // the original stays until erased
}
