// The parts tool on the canvas: placing a part, resizing it by a handle,
// moving it and laying it down; an unreadable part file.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/palette/palette.h"
#include "platform/ui/option_group.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <QtGui/QImage>

using namespace paint;
using paint::testing::PaintTest;

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Blue = 0xFF0000FF;

class PaintPartTool : public PaintTest {};

}  // namespace

TEST_F(PaintPartTool, PlaceResizeByHandleMoveAndLayDown) {
    MqpSaku* c = NewCanvas(320, 240);
    ASSERT_NE(c, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath("part.bmp");
    QImage part(20, 10, QImage::Format_RGB32);
    part.fill(Blue);
    ASSERT_TRUE(part.save(file, "BMP"));

    PaintTool = 4;
    ASSERT_TRUE(c->PlacePart(file));
    ASSERT_EQ(PlaceState, 2);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(0, 0, 20, 10));
    EXPECT_EQ(c->Lead1.image().pixel(5, 5) | 0xFF000000u, Blue);
    // At 100 % a pixel is 15 twips: the frame is the region as shown.
    EXPECT_EQ(PlaceFrameX[0], 0.0f);
    EXPECT_EQ(PlaceFrameX[1], 300.0f);
    EXPECT_EQ(PlaceFrameY[1], 150.0f);
    EXPECT_FALSE(c->Overlay().isNull());  // the frame drawn on the overlay

    // Press and release on a handle without motion change nothing.
    c->Lead1_MouseDown(1, 0, 300, 150);
    EXPECT_EQ(PlaceGrip, 2);
    c->Lead1_MouseUp(1, 0, 300, 150);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(0, 0, 20, 10));

    // The bottom-right handle dragged 300 twips right: twice as large, the
    // proportion kept, made whole pixels at the release.
    c->Lead1_MouseDown(1, 0, 300, 150);
    c->Lead1_MouseMove(1, 0, 450, 900);
    c->Lead1_MouseMove(1, 0, 600, 150);
    EXPECT_EQ(PlaceFrameX[1], 600.0f);
    EXPECT_EQ(PlaceFrameY[1], 300.0f);
    c->Lead1_MouseUp(1, 0, 600, 150);
    EXPECT_EQ(PlaceState, 2);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(0, 0, 40, 20));
    EXPECT_EQ(c->Lead1.image().pixel(35, 15) | 0xFF000000u, Blue);

    // An outside press changes nothing.
    c->Lead1_MouseDown(1, 0, 3000, 3000);
    EXPECT_EQ(PlaceGrip, 10);
    c->Lead1_MouseMove(1, 0, 3300, 3300);
    c->Lead1_MouseUp(1, 0, 3300, 3300);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(0, 0, 40, 20));

    // Grabbed inside and moved 10 pixels right and down.
    c->Lead1_MouseDown(1, 0, 300, 150);
    EXPECT_EQ(PlaceGrip, 9);
    EXPECT_EQ(PlaceState, 0);
    c->Lead1_MouseMove(1, 0, 450, 300);
    c->Lead1_MouseUp(1, 0, 450, 300);
    EXPECT_EQ(PlaceState, 2);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(10, 10, 40, 20));
    EXPECT_EQ(PlaceFrameX[0], 150.0f);
    EXPECT_EQ(c->Lead1.image().pixel(5, 5) | 0xFF000000u, White);  // the old place given back
    // The frame is drawn again around the moved part (its top-left handle).
    ASSERT_FALSE(c->Overlay().isNull());
    {
        QRect lit;
        for (int y = 0; y < c->Overlay().height(); ++y)
            for (int x = 0; x < c->Overlay().width(); ++x)
                if (c->Overlay().pixel(x, y) & 0xFFFFFF) lit |= QRect(x, y, 1, 1);
        EXPECT_EQ(lit, QRect(10, 10, 41, 21));  // the right and bottom edges on the frame
    }

    // "描画面の前面に貼付" lays it into the layer.
    main->LDmenu111[0]->trigger();
    EXPECT_EQ(PlaceState, 0);
    const QImage layer = c->LeadS[size_t(PaintLayer)].image();
    EXPECT_EQ(layer.pixel(12, 12) | 0xFF000000u, Blue);
    EXPECT_EQ(layer.pixel(49, 29) | 0xFF000000u, Blue);
    EXPECT_EQ(layer.pixel(5, 5) | 0xFF000000u, White);
    EXPECT_EQ(layer.pixel(51, 31) | 0xFF000000u, White);
}

TEST_F(PaintPartTool, UnreadableFileShowsTheErrorAndPlacesNothing) {
    MqpSaku* c = NewCanvas(320, 240);
    ASSERT_NE(c, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath("broken.bmp");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM not a picture");
    }
    PaintTool = 4;
    EXPECT_FALSE(c->PlacePart(file));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_EQ(PlaceState, 0);
    EXPECT_EQ(PaintTool, 1);
    EXPECT_FALSE(c->Lead1.hasRgn());
    EXPECT_TRUE(c->Display->isVisible());
}

TEST_F(PaintPartTool, PastedPictureResizesMovesAndLaysDownLikeAPart) {
    MqpSaku* c = NewCanvas(320, 240);
    ASSERT_NE(c, nullptr);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Blue);
    QGuiApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(c->CrRest());
    ASSERT_EQ(PlaceState, 2);
    EXPECT_EQ(PaintTool, 4);
    EXPECT_EQ(PlaceFrameX[1], 300.0f);
    // The right handle: only the width changes.
    c->Lead1_MouseDown(1, 0, 300, 150);
    EXPECT_EQ(PlaceGrip, 8);
    c->Lead1_MouseMove(1, 0, 450, 150);
    c->Lead1_MouseUp(1, 0, 450, 150);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(0, 0, 30, 20));
    c->Lead1_MouseDown(1, 0, 150, 150);
    EXPECT_EQ(PlaceGrip, 9);
    c->Lead1_MouseMove(1, 0, 300, 300);
    c->Lead1_MouseUp(1, 0, 300, 300);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(10, 10, 30, 20));
    main->LDmenu111[0]->trigger();
    const QImage layer = c->LeadS[size_t(PaintLayer)].image();
    EXPECT_EQ(layer.pixel(39, 29) | 0xFF000000u, Blue);
    EXPECT_EQ(layer.pixel(5, 5) | 0xFF000000u, White);
    EXPECT_EQ(layer.pixel(40, 15) | 0xFF000000u, White);
}

TEST_F(PaintPartTool, ShapeListKeepsThePartOnlyForTheRectangle) {
    MqpSaku* c = NewCanvas(320, 240);
    ASSERT_NE(c, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath("part.bmp");
    QImage part(20, 10, QImage::Format_RGB32);
    part.fill(Blue);
    ASSERT_TRUE(part.save(file, "BMP"));
    ToolPalette& p = *main->Palette;
    for (const int shape : {0, 1}) {  // 四角, 楕円
        PaintTool = 4;
        p.Combo1->setCurrentIndex(0);
        RegionShape = 1;
        ASSERT_TRUE(c->PlacePart(file));
        p.Combo1->setCurrentIndex(shape);
        p.Combo1_Click();
        EXPECT_EQ(PaintTool, 1);
        EXPECT_EQ(PlaceState, 0);
        EXPECT_EQ(c->Lead1.hasRgn(), shape == 0) << shape;
        if (c->Lead1.hasRgn()) c->CancelRegion();
    }
}

TEST_F(PaintPartTool, ScrolledPlacementLaidBehindAndUndone) {
    MqpSaku* c = NewCanvas(2000, 1500);
    ASSERT_NE(c, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath("part.bmp");
    QImage part(20, 20, QImage::Format_RGB32);
    part.fill(Blue);
    ASSERT_TRUE(part.save(file, "BMP"));
    c->HScroll1->setValue(c->HScroll1->value() + 10);
    const QPointF topLeft = c->DisplayTwipsToBitmap(QPointF(0, 0));
    // Something drawn on the layer where the part will lie.
    const QPoint under(int(std::lround(topLeft.x())) + 5, int(std::lround(topLeft.y())) + 5);
    ASSERT_GT(under.x(), 5);  // scrolled
    c->LeadS[size_t(PaintLayer)].setPixel(under.x(), under.y(), 0xFFFF0000u);
    PaintTool = 4;
    ASSERT_TRUE(c->PlacePart(file));
    // Placed at the picture point shown at the view's top left.
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(under - QPoint(5, 5), QSize(20, 20)));
    EXPECT_EQ(PlaceFrameX[0], 0.0f);
    // 描画面の背面に貼付: the part shows only on white.
    main->LDmenu111[1]->trigger();
    const QImage layer = c->LeadS[size_t(PaintLayer)].image();
    EXPECT_EQ(layer.pixel(under) | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(layer.pixel(under + QPoint(1, 0)) | 0xFF000000u, Blue);
    // 元へ戻す restores the layer.
    c->DatRest();
    const QImage undone = c->LeadS[size_t(PaintLayer)].image();
    EXPECT_EQ(undone.pixel(under + QPoint(1, 0)) | 0xFF000000u, White);
    EXPECT_EQ(undone.pixel(under) | 0xFF000000u, 0xFFFF0000u);
}
