// The transforms of the selection's piece on the canvas: where the turned
// piece lands, that the layers stay, and that successive transforms act on
// the piece an earlier one produced.
#include "paint/canvas/region_rules.h"
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/palette/palette.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

using namespace paint;
using paint::testing::PaintTest;
using platform::imaging::Bitmap;

namespace {

constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000, Red = 0xFFFF0000, Blue = 0xFF0000FF;

class RegionTransform : public PaintTest {
protected:
    // A 200 x 200 canvas with the region tool and a 100 x 40 rectangle marked
    // at (30, 50): the building layer red there, blue at its top-left pixel.
    MqpSaku* Marked(QRect r = QRect(30, 50, 100, 40)) {
        MqpSaku* c = NewCanvas(200, 200);
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        PaintTool = 1;
        Bitmap& layer = c->LeadS[size_t(LayerBuilding)];
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) layer.setPixel(x, y, Red);
        layer.setPixel(r.left(), r.top(), Blue);
        c->SetRegionMask(RectMask(c->Lead1.size(), r.topLeft(), r.bottomRight()), 1);
        return c;
    }
};

}  // namespace

TEST(RegionTransformRules, CentreKeptWithHalfPixels) {
    EXPECT_EQ(CentredTopLeft(QRect(30, 50, 100, 40), QSize(40, 100)), QPointF(60, 20));
    EXPECT_EQ(CentredTopLeft(QRect(30, 50, 101, 40), QSize(40, 101)), QPointF(60.5, 19.5));
    EXPECT_EQ(LaidAt(QPointF(60.5, 19.5)), QPoint(60, 20));
    EXPECT_EQ(LaidAt(QPointF(61.5, -10.5)), QPoint(62, -10));
}

TEST_F(RegionTransform, QuarterTurnSwapsTheBoxAboutItsCentreAndLeavesTheLayers) {
    MqpSaku* c = Marked();
    ASSERT_NE(c, nullptr);
    const QImage before = c->LeadS[size_t(LayerBuilding)].image();
    c->RotateRegion(9000, true);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(60, 20, 40, 100));
    EXPECT_EQ(c->RgnFrameType, 2);
    EXPECT_TRUE(c->FloatOnWork);
    // Clockwise: the blue top-left pixel is now at the top right.
    EXPECT_EQ(c->Lead1.pixel(99, 20), Blue);
    EXPECT_EQ(c->Lead1.pixel(60, 119), Red);
    EXPECT_EQ(c->LeadS[size_t(LayerBuilding)].image(), before);
    EXPECT_EQ(PaintDirty, 0);
}

TEST_F(RegionTransform, TwoQuarterTurnsAreAHalfTurnOfTheFirstPiece) {
    MqpSaku* b = Marked();
    ASSERT_NE(b, nullptr);
    b->RotateRegion(9000, true);
    b->RotateRegion(9000, true);
    const QImage twice = b->Lead1.image();
    const QRect boxTwice = b->Lead1.rgnBounds();

    // The same from a fresh mark, turned once by half.
    b->CancelRegion();
    b->SetRegionMask(RectMask(b->Lead1.size(), QPoint(30, 50), QPoint(129, 89)), 1);
    b->RotateRegion(18000, true);
    EXPECT_EQ(boxTwice, QRect(30, 50, 100, 40));
    EXPECT_EQ(b->Lead1.rgnBounds(), boxTwice);
    EXPECT_EQ(b->Lead1.pixel(129, 89), Blue);
    EXPECT_EQ(twice, b->Lead1.image());
}

TEST_F(RegionTransform, FreeTurnKeepsTheSizeAndNeverShowsBlackCorners) {
    MqpSaku* c = Marked();
    ASSERT_NE(c, nullptr);
    c->RotateRegion(4500, false);
    // The box keeps its size: the turned piece's corners are cut off.
    EXPECT_TRUE(QRect(30, 50, 100, 40).contains(c->Lead1.rgnBounds()));
    EXPECT_EQ(c->Lead1.rgnBounds().height(), 40);
    // The uncovered corners lie outside the region and stay white.
    for (int y = 0; y < c->Lead1.height(); ++y)
        for (int x = 0; x < c->Lead1.width(); ++x) {
            if (!c->Lead1.region().contains(x, y)) ASSERT_EQ(c->Lead1.pixel(x, y), White) << x << "," << y;
        }
    c->ShearRegion(3000, true);
    for (int y = 0; y < c->Lead1.height(); ++y)
        for (int x = 0; x < c->Lead1.width(); ++x) ASSERT_NE(c->Lead1.pixel(x, y), Black) << x << "," << y;
}

TEST_F(RegionTransform, FlipMirrorResizeAndNothingWithoutARegion) {
    MqpSaku* c = Marked();
    ASSERT_NE(c, nullptr);
    c->FlipRegion();
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(30, 50, 100, 40));
    EXPECT_EQ(c->Lead1.pixel(30, 89), Blue);
    c->ReverseRegion();
    EXPECT_EQ(c->Lead1.pixel(129, 89), Blue);
    // Resize keeps the top-left corner.
    c->ResizeRegion(50, 20, 0);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(30, 50, 50, 20));
    EXPECT_EQ(c->Lead1.pixel(79, 69), Blue);
    EXPECT_EQ(c->Lead1.pixel(100, 80), White);  // the old piece left the work surface
    // In placement the corner is the placement frame's.
    PlaceState = 2;
    PlaceFrameX[0] = float(c->BitmapToDisplayTwips(QPointF(10, 12)).x());
    PlaceFrameY[0] = float(c->BitmapToDisplayTwips(QPointF(10, 12)).y());
    c->ResizeRegion(20, 10, 1);
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(10, 12, 20, 10));

    c->CancelRegion();
    const QImage work = c->Lead1.image();
    c->RotateRegion(9000, true);
    c->FlipRegion();
    c->ShearRegion(1000, false);
    EXPECT_FALSE(c->Lead1.hasRgn());
    EXPECT_EQ(c->Lead1.image(), work);
}

TEST_F(RegionTransform, TurnedColouredAndLaidDownReadBackByPillow) {
    MqpSaku* c = NewCanvas(200, 200);
    ASSERT_NE(c, nullptr);
    PaintTool = 1;
    Bitmap& layer = c->LeadS[size_t(LayerBuilding)];
    layer.setPixel(30, 50, Blue);
    c->SetRegionMask(RectMask(c->Lead1.size(), QPoint(30, 50), QPoint(129, 89)), 1);
    main->Palette->SetColour(3, Red);
    FillKind = 0;
    main->Palette->Check4->setChecked(true);
    main->Palette->Command1->setEnabled(true);
    main->Palette->Command1_Click();
    EXPECT_EQ(layer.pixel(30, 50), Blue);
    EXPECT_EQ(layer.pixel(31, 50), Red);
    main->RotateCase[0]->trigger();
    main->LDmenu111[0]->trigger();
    EXPECT_FALSE(c->Lead1.hasRgn());
    // The turned corners.
    EXPECT_EQ(layer.pixel(99, 20), Blue);
    EXPECT_EQ(layer.pixel(60, 20), Red);
    EXPECT_EQ(layer.pixel(60, 119), Red);
    EXPECT_EQ(layer.pixel(99, 119), Red);
    EXPECT_EQ(layer.pixel(59, 20), White);
    EXPECT_EQ(layer.pixel(100, 119), White);
    EXPECT_EQ(layer.pixel(60, 120), White);

    const QString doc = folder.file(QStringLiteral("turned.tlp"));
    dialogs.onShow([&](QDialog& d) { dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(doc); });
    main->FileSave_Click();
    ASSERT_TRUE(QFile::exists(doc));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("paint/canvas/tests/fixtures/transform_pages.py")), doc});
    ASSERT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("ok"))
        << py.readAllStandardError().toStdString();
}
