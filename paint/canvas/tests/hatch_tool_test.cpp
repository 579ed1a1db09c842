// The hatching tool on the canvas: the frame, its preview, the drag and the
// commit through the region pop-up.
#include "paint/canvas/hatch_pattern.h"
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/palette/palette.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QScrollBar>

using namespace paint;
using paint::testing::PaintTest;

namespace {

constexpr QRgb White = 0xFFFFFFFF;

class PaintHatchTool : public PaintTest {};

}  // namespace

TEST_F(PaintHatchTool, FrameFromTheRegionPreviewTwiceRestoresAndCommitInFront) {
    MqpSaku* c = NewCanvas(320, 240);
    ASSERT_NE(c, nullptr);
    ToolPalette& p = *main->Palette;
    p.Text1[0]->setText("2");
    p.Text1[1]->setText("2");
    HatchKind = 3;
    // A region gives the frame its box as shown (100 %: 15 twips a pixel).
    c->Lead1.setRgnRect(QRect(10, 10, 60, 30));
    main->Option1Group->setValue(2, true);
    ASSERT_EQ(PlaceState, 1);
    EXPECT_EQ(PlaceFrameX[0], 150.0f);
    EXPECT_EQ(PlaceFrameY[0], 150.0f);
    EXPECT_EQ(PlaceFrameX[2], 1050.0f);
    EXPECT_EQ(PlaceFrameY[2], 600.0f);
    // The preview is on the overlay only; drawing it again clears it.
    ASSERT_FALSE(c->Overlay().isNull());
    EXPECT_NE(c->Overlay().pixel(40, 10) & 0xFFFFFF, 0u);
    c->HachDsp();
    for (int y = 0; y < c->Overlay().height(); ++y)
        for (int x = 0; x < c->Overlay().width(); ++x) ASSERT_EQ(c->Overlay().pixel(x, y) & 0xFFFFFF, 0u);
    c->HachDsp();
    // An outside press takes nothing; later moves change nothing.
    c->Lead1_MouseDown(1, 0, 3000, 3000);
    EXPECT_EQ(PlaceGrip, 0);
    c->Lead1_MouseMove(1, 0, 2000, 2000);
    EXPECT_EQ(PlaceFrameX[2], 1050.0f);
    // Corner 2 dragged out and back: the frame follows.
    c->Lead1_MouseDown(1, 0, 1050, 600);
    EXPECT_EQ(PlaceGrip, 3);
    c->Lead1_MouseMove(1, 0, 1200, 700);
    EXPECT_EQ(PlaceFrameX[2], 1200.0f);
    c->Lead1_MouseMove(1, 0, 1050, 600);
    // "描画面の前面に貼付": brick lines on the layer, on the division lines.
    p.SetColour(1, 0xFFFF0000);
    main->LDmenu111[0]->trigger();
    EXPECT_EQ(PlaceState, 0);
    EXPECT_EQ(PaintTool, 1);
    const QImage layer = c->LeadS[size_t(PaintLayer)].image();
    EXPECT_EQ(layer.pixel(40, 20) | 0xFF000000u, 0xFFFF0000u);  // course at y 20
    EXPECT_EQ(layer.pixel(30, 15) | 0xFF000000u, 0xFFFF0000u);  // joint, column 1 row 0
    EXPECT_EQ(layer.pixel(50, 25) | 0xFF000000u, 0xFFFF0000u);  // joint, column 2 row 1
    EXPECT_EQ(layer.pixel(50, 15) | 0xFF000000u, White);
    EXPECT_EQ(layer.pixel(5, 20) | 0xFF000000u, White);
    EXPECT_FALSE(c->Lead1.hasRgn());
}

TEST_F(PaintHatchTool, ScrollingKeepsTheFrameAndBehindKeepsTheDrawing) {
    MqpSaku* c = NewCanvas(2000, 1500);
    ASSERT_NE(c, nullptr);
    main->Option1Group->setValue(2, true);
    ASSERT_EQ(PlaceState, 1);
    EXPECT_EQ(PlaceFrameX[0], 30.0f);  // the default frame, whatever the scroll
    c->HScroll1->setValue(c->HScroll1->value() + 10);
    EXPECT_EQ(PlaceFrameX[0], 30.0f - 150.0f);
    EXPECT_EQ(PlaceFrameX[2], 2000.0f - 150.0f);
    c->HScroll1->setValue(c->HScroll1->value() - 10);
    // Laid behind: the layer's own pixel on a hatch line stays.
    ToolPalette& p = *main->Palette;
    p.Text1[0]->setText("0");
    p.Text1[1]->setText("0");
    p.Check3->setChecked(true);
    p.SetColour(1, 0xFFFF0000);
    c->LeadS[size_t(PaintLayer)].setPixel(2, 40, 0xFF00FF00);
    main->LDmenu111[1]->trigger();
    const QImage layer = c->LeadS[size_t(PaintLayer)].image();
    EXPECT_EQ(layer.pixel(2, 40) | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(layer.pixel(2, 60) | 0xFF000000u, 0xFFFF0000u);  // the outline 枠
    EXPECT_EQ(layer.pixel(60, 60) | 0xFF000000u, White);
}
