// 着色実行: the colouring of the current layer inside the region.
#include "paint/canvas/region_rules.h"
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/palette/palette.h"
#include "platform/imaging/fill.h"

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>

using namespace paint;
using paint::testing::PaintTest;
using platform::imaging::Bitmap;

namespace {

constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000, Red = 0xFFFF0000, Blue = 0xFF0000FF;

// Shared set-up for the colouring tests: a canvas of 120 by 80 with the region tool current, Red
// as colour 1 and Blue as colour 2. Each test sets a region, chooses a FillKind, runs the
// palette's command and reads the layer's pixels.
class Colouring : public PaintTest {
protected:
    // Returns null after recording the failure, so each test asserts the pointer before using it.
    MqpSaku* Canvas() {
        MqpSaku* c = NewCanvas(120, 80);
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        PaintTool = 1;
        main->Palette->SetColour(3, Red);
        main->Palette->SetColour(4, Blue);
        return c;
    }
    static Bitmap& Layer(MqpSaku* c, int i = LayerBuilding) { return c->LeadS[size_t(i)]; }
    // The tests set the region directly through SetRegionMask, so the button is enabled here
    // before its handler is called.
    void Run() { main->Palette->Command1->setEnabled(true), main->Palette->Command1_Click(); }
};

}  // namespace

TEST_F(Colouring, SolidFillsExactlyTheRegionOfTheCurrentLayer) {
    MqpSaku* c = Canvas();
    ASSERT_NE(c, nullptr);
    // Copies taken before the run, to show afterwards that the two other layers were not touched.
    const QImage back = Layer(c, 0).image(), fore = Layer(c, 2).image();
    // Both corner pixels belong to the rectangle: 10 to 49 and 20 to 39 make the 40 by 20 pixels
    // expected below.
    c->SetRegionMask(RectMask(c->Lead1.size(), QPoint(10, 20), QPoint(49, 39)), 1);
    const QImage work = c->Lead1.image();
    // Zoomed to 150 %, then shown whole: the colouring brings back the 150 %.
    c->View.zoom = 150;
    c->ViewFit();
    // If ViewFit left the zoom at 150, the check after the run would prove nothing.
    ASSERT_NE(c->View.zoom, 150.0);
    FillKind = 0;
    Run();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(Layer(c).pixel(x, y), QRect(10, 20, 40, 20).contains(x, y) ? Red : White) << x << "," << y;
    EXPECT_EQ(Layer(c, 0).image(), back);
    EXPECT_EQ(Layer(c, 2).image(), fore);
    EXPECT_EQ(c->Lead1.image(), work);
    EXPECT_TRUE(c->Lead1.hasRgn());
    EXPECT_EQ(c->View.sizeMode, 0);
    EXPECT_EQ(c->View.zoom, 150.0);
    EXPECT_EQ(PaintDirty, 1);
    // One 元へ戻す undoes the run.
    c->DatRest();
    EXPECT_EQ(Layer(c).pixel(20, 25), White);
}

TEST_F(Colouring, TranslucentAndBehindKeepTheLines) {
    MqpSaku* c = Canvas();
    ASSERT_NE(c, nullptr);
    // A black line through the middle of the ellipse: (40, 30) lies on it and (40, 20) beside it,
    // both inside the region.
    for (int x = 0; x < 120; ++x) Layer(c).setPixel(x, 30, Black);
    c->SetRegionMask(EllipseMask(c->Lead1.size(), QPoint(10, 10), QPoint(69, 49)), 1);
    FillKind = 2;
    Run();
    EXPECT_EQ(Layer(c).pixel(40, 30), platform::imaging::Translucent(Red, Black));
    EXPECT_NE(Layer(c).pixel(40, 30), Red);
    EXPECT_EQ(Layer(c).pixel(40, 20), platform::imaging::Translucent(Red, White));
    // The ellipse's box corners keep their colour.
    EXPECT_EQ(Layer(c).pixel(10, 10), White);
    // Takes the first colouring back, so the second run starts from the line on white.
    c->DatRest();

    FillKind = 0;
    // With this box ticked the black line survives a solid fill and only the white beside it turns
    // red.
    main->Palette->Check4->setChecked(true);
    Run();
    EXPECT_EQ(Layer(c).pixel(40, 30), Black);
    EXPECT_EQ(Layer(c).pixel(40, 20), Red);
    EXPECT_EQ(ColorBehind, 0);
}

TEST_F(Colouring, PatternAndGradation) {
    MqpSaku* c = Canvas();
    ASSERT_NE(c, nullptr);
    c->SetRegionMask(RectMask(c->Lead1.size(), QPoint(0, 0), QPoint(99, 9)), 1);
    // No pattern picture: plain fill colour 1.
    PatternFile.clear();
    FillKind = 3;
    Run();
    EXPECT_EQ(Layer(c).pixel(50, 5), Red);
    // Gradation left to right from colour 1 to colour 2.
    FillKind = 5;
    GradationStyle = 1000;
    Run();
    // The region starts at (0, 0), so layer and reference gradient share coordinates; the
    // reference has the region's size of 100 by 10.
    EXPECT_EQ(Layer(c).pixel(0, 5), platform::imaging::GradientFill(QSize(100, 10), Red, Blue, 1000).pixel(0, 5));
    EXPECT_GT(qBlue(Layer(c).pixel(99, 5)), 240);
    EXPECT_GT(qRed(Layer(c).pixel(0, 5)), 240);

    // An unreadable pattern picture is reported and nothing changes.
    const QString bad = folder.path() + QStringLiteral("/bad.bmp");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    PatternFile = bad;
    FillKind = 3;
    // Makes the undo copy before the failing run, so the last check can tell whether that run
    // replaced it.
    c->DatBack();
    const QImage layer = Layer(c).image();
    const QImage undo = c->LeadB[size_t(LayerBuilding)].image();
    Run();
    // Also shows that the earlier runs of this test reported nothing.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_EQ(Layer(c).image(), layer);
    EXPECT_EQ(c->LeadB[size_t(LayerBuilding)].image(), undo);
}
