#include "paint/canvas/tests/paint_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

using namespace paint;
using paint::testing::PaintTest;

namespace {
constexpr QRgb White = 0xFFFFFFFF, Red = 0xFFFF0000, Blue = 0xFF0000FF;
}

using PaintCanvas = PaintTest;

TEST_F(PaintCanvas, HiddenBuildingLayerLeavesTheScreenButNotTheComposite) {
    MqpSaku* c = NewCanvas(20, 10);
    ASSERT_NE(c, nullptr);
    c->LeadS[LayerBuilding].setPixel(3, 4, Red);
    c->LeadS[LayerForeground].setPixel(5, 5, 0xFFFFFFFE);
    c->DspRst();
    EXPECT_EQ(c->ScreenImage().pixel(3, 4) | 0xFF000000u, Red);
    EXPECT_EQ(c->ScreenImage().pixel(5, 5) | 0xFF000000u, 0xFFFFFFFEu);

    // The layer box of the building layer cleared (foreground current).
    main->Combo4->setCurrentIndex(LayerForeground);
    main->Combo4_Click();
    EXPECT_TRUE(main->Check1[LayerBuilding]->isEnabled());
    EXPECT_FALSE(main->Check1[LayerForeground]->isEnabled());
    main->Check1[LayerBuilding]->click();
    EXPECT_FALSE(c->LayerVisible(LayerBuilding));
    EXPECT_EQ(c->ScreenImage().pixel(3, 4) | 0xFF000000u, White);

    c->GoSei();
    EXPECT_EQ(c->LEAD5.pixel(3, 4), Red);
    EXPECT_EQ(c->LEAD5.pixel(5, 5), 0xFFFFFFFEu);
    EXPECT_EQ(c->LEAD5.size(), QSize(20, 10));
    EXPECT_EQ(c->Lead1MousePointer, 0);  // the pointer is put back

    // Hiding the background too: the window's colour shows through.
    main->Check1[LayerBackground]->click();
    EXPECT_EQ(c->ScreenImage().pixel(0, 0) | 0xFF000000u, CanvasBackColour);
}

TEST_F(PaintCanvas, UndoPutsBackTheLayerItWasTakenFromAndOnlyTheLastChange) {
    MqpSaku* c = NewCanvas(10, 10);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(main->ResDat->isEnabled());
    PaintLayer = LayerBuilding;
    c->DatBack();
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_TRUE(main->ResDat->isEnabled());
    EXPECT_FALSE(c->LeadB[LayerBuilding].isNull());
    c->LeadS[LayerBuilding].setPixel(1, 1, Red);

    // The foreground made current and changed without an undo copy.
    main->Combo4->setCurrentIndex(LayerForeground);
    main->Combo4_Click();
    c->LeadS[LayerForeground].setPixel(2, 2, Blue);
    main->ResDat->trigger();
    EXPECT_EQ(c->LeadS[LayerBuilding].pixel(1, 1), White);
    EXPECT_EQ(c->LeadS[LayerForeground].pixel(2, 2), Blue);
    EXPECT_FALSE(main->ResDat->isEnabled());
    EXPECT_EQ(PaintDirty, 1);  // left as it was
    for (const auto& b : c->LeadB) EXPECT_TRUE(b.isNull());

    // Two changes in a row: only the last one is undone.
    PaintLayer = LayerBuilding;
    c->DatBack();
    c->LeadS[LayerBuilding].setPixel(1, 1, Red);
    PaintLayer = LayerForeground;
    c->DatBack();
    EXPECT_TRUE(c->LeadB[LayerBuilding].isNull());
    c->LeadS[LayerForeground].setPixel(3, 3, Red);
    c->DatRest();
    EXPECT_EQ(c->LeadS[LayerForeground].pixel(3, 3), White);
    EXPECT_EQ(c->LeadS[LayerForeground].pixel(2, 2), Blue);
    EXPECT_EQ(c->LeadS[LayerBuilding].pixel(1, 1), Red);
    // A second undo has nothing left and changes nothing.
    c->DatRest();
    EXPECT_EQ(c->LeadS[LayerBuilding].pixel(1, 1), Red);
}

// A canvas window on its own, sized like a client area of 500 x 400.
TEST(PaintCanvasView, ScrollBarsFollowThePictureSize) {
    paint::testing::ResetPaintState();
    struct Case {
        int w, h, hMax, hLarge, hSmall, vMax, vLarge, vSmall;
    } cases[] = {{300, 200, 180, 480, 48, 180, 380, 38}, {1000, 800, 520, 480, 48, 420, 380, 38}};
    for (const Case& k : cases) {
        MqpSaku c;
        c.resize(500, 400);
        for (auto* b : {&c.LeadS[0], &c.LeadS[1], &c.LeadS[2], &c.Lead1}) b->create(k.w, k.h, 24);
        c.ScrInit();
        EXPECT_EQ(ViewReady, 0);
        EXPECT_EQ(c.HScroll1->maximum(), k.hMax);
        EXPECT_EQ(c.HScroll1->pageStep(), k.hLarge);
        EXPECT_EQ(c.HScroll1->singleStep(), k.hSmall);
        EXPECT_EQ(c.VScroll1->maximum(), k.vMax);
        EXPECT_EQ(c.VScroll1->pageStep(), k.vLarge);
        EXPECT_EQ(c.VScroll1->singleStep(), k.vSmall);
        EXPECT_EQ(c.HScroll1->value(), 0);
        EXPECT_EQ(c.VScroll1->value(), 0);
        c.DspRst();
        EXPECT_EQ(ViewReady, 1);
    }

    // Scrolling moves the origin of the view and a pending hatching frame with it.
    MqpSaku c;
    c.resize(500, 400);
    for (auto* b : {&c.LeadS[0], &c.LeadS[1], &c.LeadS[2], &c.Lead1}) b->create(1000, 800, 24);
    c.LeadS[0].setPixel(100, 0, Red);
    c.ScrInit();
    c.DspRst();
    PlaceState = 1;
    PlaceFrameX = {30, 2000, 2000, 30};
    c.HScroll1->setValue(100);
    EXPECT_EQ(c.View.dstLeft, -100);
    EXPECT_FLOAT_EQ(PlaceFrameX[0], 30 - 1500);
    EXPECT_EQ(c.ShownPixel(QPoint(0, 0)), Red);
    // While the view is being rebuilt the bars move nothing.
    ViewReady = 0;
    c.HScroll1->setValue(200);
    EXPECT_EQ(c.View.dstLeft, -100);
    paint::testing::ResetPaintState();
}

TEST_F(PaintCanvas, ViewModesTickTheMenuAndSnapDoesNothingMaximised) {
    MqpSaku* c = NewCanvas(2000, 1000);
    ASSERT_NE(c, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->isMaximized());
    const QSize before = sub->size();
    c->ViewSnap();
    EXPECT_EQ(sub->size(), before);

    main->ViewFit->trigger();
    EXPECT_EQ(c->View.sizeMode, 3);
    EXPECT_TRUE(main->ViewFit->isChecked());
    EXPECT_FALSE(main->ViewNormal->isChecked());
    EXPECT_LT(c->View.zoom, 100.0);
    EXPECT_LE(c->View.dstWidth, c->width() - 20);
    EXPECT_LE(c->View.dstHeight, c->height() - 20);
    EXPECT_EQ(main->StatZoom->text(), QString::number(base::CInt(c->View.zoom)) + u'%');

    main->ViewNormal->trigger();
    EXPECT_EQ(c->View.sizeMode, 0);
    EXPECT_TRUE(main->ViewNormal->isChecked());
    EXPECT_FALSE(main->ViewFit->isChecked());
    EXPECT_EQ(ViewReady, 1);
    // The fit mode leaves the zoom alone: back in the normal mode the picture is at 100 % again.
    EXPECT_EQ(c->View.zoom, 100.0);
    EXPECT_EQ(c->View.dstWidth, 2000);
    EXPECT_EQ(main->StatZoom->text(), QStringLiteral("100%"));

    // A size mode that is neither ticks neither.
    c->View.sizeMode = 1;
    c->CheckViewMenu();
    EXPECT_FALSE(main->ViewNormal->isChecked());
    EXPECT_FALSE(main->ViewFit->isChecked());

    // In the normal window state the window is resized in proportion:
    // outer size times picture size over inner size.
    sub->showNormal();
    sub->resize(300, 200);
    QCoreApplication::processEvents();
    const QSize inner = c->size(), outer = sub->size();
    c->ViewSnap();
    EXPECT_EQ(sub->width(), base::CLng(2000.0 / inner.width() * outer.width()));
    EXPECT_EQ(sub->height(), base::CLng(1000.0 / inner.height() * outer.height()));
}

TEST_F(PaintCanvas, SavedBackgroundIsTheWorkSurfaceUnderTheRegion) {
    MqpSaku* c = NewCanvas(10, 10);
    ASSERT_NE(c, nullptr);
    c->Lead1.setPixel(2, 2, Red);
    c->Lead1.setPixel(3, 3, Blue);
    c->Lead1.setRgnRect(QRect(2, 2, 2, 2));
    c->SaveBackground();
    ASSERT_EQ(c->Lead2.size(), QSize(2, 2));
    EXPECT_EQ(c->Lead2.pixel(0, 0), Red);
    EXPECT_EQ(c->Lead2.pixel(1, 1), Blue);
    EXPECT_EQ(c->Lead2.bits(), 24);

    // Without a region the earlier save stays.
    c->Lead1.freeRgn();
    c->Lead1.setPixel(2, 2, White);
    c->SaveBackground();
    EXPECT_EQ(c->Lead2.pixel(0, 0), Red);

    // Restored at the region's place.
    c->Lead1.setRgnRect(QRect(5, 5, 2, 2));
    c->RestoreBackground();
    EXPECT_EQ(c->Lead1.pixel(5, 5), Red);
    EXPECT_EQ(c->Lead1.pixel(6, 6), Blue);
    EXPECT_EQ(c->Lead1.pixel(2, 2), White);
}

// The picture information of a file handed to a canvas: a missing or broken
// file is reported and refused; a good one sizes nothing but passes.
using PaintCanvasFiles = PaintTest;

TEST_F(PaintCanvasFiles, UnreadablePictureInformationIsReportedAndRefused) {
    testing_support::WriteAll(folder.file(QStringLiteral("broken.bmp")), QByteArray("BM\x10\x00", 4));
    QImage good(30, 20, QImage::Format_RGB32);
    good.fill(Qt::white);
    ASSERT_TRUE(good.save(folder.file(QStringLiteral("good.bmp")), "BMP"));
    struct Case {
        const char* name;
        int page;
        std::int16_t result;
    } cases[] = {{"missing.bmp", 0, 20000}, {"broken.bmp", 1, 20000}, {"good.bmp", 0, 0}, {"good.bmp", 3, 20000}};
    for (const Case& k : cases) {
        MqpSaku* c = main->LoadCanvas();
        const QString path = folder.file(QString::fromUtf8(k.name));
        const int shown = int(boxes.shown().size());
        EXPECT_EQ(c->InitTheForm(path, path, k.page), k.result) << k.name;
        EXPECT_EQ(c->FileName, path);
        if (k.result != 0) {
            ASSERT_EQ(int(boxes.shown().size()), shown + 1);
            const platform::ShownBox& box = boxes.shown().back();
            EXPECT_EQ(box.title, QStringLiteral("エラー: イメージ情報"));
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("ﾌｧｲﾙ '") + path + QStringLiteral("' を開けません。\r\n")))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.endsWith(QStringLiteral("）"))) << box.text.toStdString();
        } else {
            EXPECT_EQ(c->windowTitle(), path);
        }
        EXPECT_TRUE(main->UnloadCanvas(c));
    }
}
