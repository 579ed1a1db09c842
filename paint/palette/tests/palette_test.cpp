/*
 * Drives the tool palette through the PaintTest fixture and checks what its handlers leave behind.
 * Each test acts on the buttons, boxes and click handlers, then reads back three kinds of result:
 * state variables such as PaintTool and PlaceState, the selection and pixels of the canvas, and
 * the palette's own colours and sample pictures. Much of that state carries over from step to step
 * within a test, so the order of the statements matters. Dialogs and message boxes are checked
 * through the fixture's dialogs and boxes, which record what was shown and, for dialogs, can
 * script the answer.
 */
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/palette/palette.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/option_group.h"

#include <functional>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QRadioButton>

using namespace paint;
using paint::testing::PaintTest;

namespace {

// Asks the widget's palette rather than rendered pixels, so the widget need not have been painted.
QRgb Back(QWidget* w) { return w->palette().color(QPalette::Window).rgb(); }

// The alpha byte is forced to FF on both sides, so only red, green and blue decide. An empty
// pixmap gives an image of zero size; the loops then do not run and the answer is false.
bool PixmapHas(const QLabel* l, QRgb c) {
    const QImage img = l->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) == (c | 0xFF000000u)) return true;
    return false;
}

}  // namespace

using PaintPalette = PaintTest;

// The first part checks the palette before the test has made a canvas, the second what holds once
// there is one.
TEST_F(PaintPalette, StartState) {
    ToolPalette& p = *main->Palette;
    EXPECT_EQ(Back(&p), qRgb(222, 222, 222));
    for (QRadioButton* o : p.Option1) EXPECT_EQ(Back(o), qRgb(222, 222, 222));
    EXPECT_EQ(Back(p.Check2), qRgb(222, 222, 222));
    EXPECT_EQ(p.Colour(0), qRgb(10, 10, 10));
    EXPECT_EQ(p.Colour(1), qRgb(10, 10, 10));
    EXPECT_EQ(p.Colour(2), qRgb(112, 203, 121));
    EXPECT_EQ(p.Colour(3), qRgb(0, 0, 64));
    EXPECT_EQ(p.Colour(4), qRgb(223, 223, 223));
    EXPECT_EQ(Back(p.Picture3[3]), qRgb(0, 0, 64));
    EXPECT_EQ(Back(p.Check4), qRgb(206, 206, 255));
    EXPECT_EQ(Back(p.Check3), qRgb(206, 255, 206));
    EXPECT_EQ(Back(p.FillFrame), qRgb(206, 206, 255));
    for (QWidget* f : {p.LineFrame, p.HatchFrame, p.EraserFrame}) EXPECT_EQ(Back(f), qRgb(206, 255, 206));
    EXPECT_EQ(Back(main->StatZoom), qRgb(235, 254, 220));
    EXPECT_EQ(p.Combo2->currentText(), QString::fromUtf8("直線"));
    EXPECT_EQ(p.Combo1->currentText(), QString::fromUtf8("四角"));
    EXPECT_EQ(HatchKind, 3);
    EXPECT_EQ(GradationStyle, 1002);
    EXPECT_EQ(p.WidthStep(), 1);
    EXPECT_EQ(p.EraserSize(), 5);
    EXPECT_FALSE(p.Check2->isEnabled());
    EXPECT_EQ(p.Text1[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(p.Text1[1]->maxLength(), 3);
    EXPECT_TRUE(PixmapHas(p.Picture2[3], qRgb(10, 10, 10)));

    ASSERT_NE(NewCanvas(40, 30), nullptr);
    // isVisibleTo asks whether the sample would show if the palette did, so the result does not
    // depend on the palette being on screen. HatchKind is 3 here, and it is sample 3 that shows.
    EXPECT_TRUE(p.Picture2[3]->isVisibleTo(&p));
    EXPECT_FALSE(p.Picture2[2]->isVisibleTo(&p));
    // The fill sample in fill colour 1.
    ASSERT_FALSE(p.LEAD2Picture.isNull());
    EXPECT_EQ(p.LEAD2Picture.pixel(3, 3) | 0xFF000000u, qRgb(0, 0, 64));
    EXPECT_EQ(PaintTool, 1);
    EXPECT_TRUE(p.Command1->isEnabled());
}

TEST_F(PaintPalette, ToolButtonsAndTheBoxesThatImplyATool) {
    MqpSaku* c = NewCanvas(40, 30);
    ToolPalette& p = *main->Palette;
    // The tool number is the button index plus one: button 1 gives tool 2, and button 2 further
    // down gives tool 3.
    main->Option1Group->setValue(1, true);
    EXPECT_EQ(PaintTool, 2);
    EXPECT_FALSE(p.Command1->isEnabled());
    // The current tool clicked again: only 着色実行's enabling.
    p.Command1->setEnabled(true);
    // The handler is called directly because button 1 is already the checked one.
    main->Option1_Click(1);
    EXPECT_FALSE(p.Command1->isEnabled());
    EXPECT_EQ(PaintTool, 2);

    // ハッチング opens its frame (no region: the default corners) ...
    main->Option1Group->setValue(2, true);
    EXPECT_EQ(PaintTool, 3);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(PlaceState, 1);
    // These corners do not follow the canvas: it is only 30 high, yet the third corner has y 2000.
    EXPECT_EQ(PlaceFrameX[0], 30.0f);
    EXPECT_EQ(PlaceFrameY[2], 2000.0f);
    // ... 部品呼出 asks for a part; with none chosen 範囲選択 is back.
    PlaceState = 0;
    main->Option1Group->setValue(3, true);
    EXPECT_EQ(PaintTool, 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(PlaceState, 0);
    PaintTool = 4;

    // Leaving ハッチング by the button drops the frame and the selection ...
    PlaceState = 1;
    // The step starts from tool 4, set by hand because the part choice without a result put the
    // tool back to 1. A pending frame and a selection are both present, so the checks show that
    // each is dropped.
    c->Lead1.setRgnRect(QRect(1, 1, 5, 5));
    main->Option1Group->setValue(1, true);
    EXPECT_EQ(PlaceState, 0);
    EXPECT_FALSE(c->Lead1.hasRgn());
    // ... by the line-kind box only the pending frame.
    PaintTool = 3;
    main->Option1Group->setValue(2, true);
    // The frame and the selection are set after the button, so whatever that click did to them
    // cannot influence the checks below.
    PlaceState = 1;
    c->Lead1.setRgnRect(QRect(1, 1, 5, 5));
    p.Combo2->setCurrentIndex(2);
    p.Combo2_Click();
    EXPECT_EQ(PaintTool, 2);
    EXPECT_TRUE(main->Option1[1]->isChecked());
    EXPECT_EQ(PlaceState, 0);
    EXPECT_TRUE(c->Lead1.hasRgn());

    // Width and eraser images mark one image and choose their tool.
    p.Image2_Click(0);
    // The eraser started at size 5, so size 1 shows that image 0 took effect. In the same way line
    // image 4 gives width step 5, and image 0, which stands for step 1, loses its frame.
    EXPECT_EQ(PaintTool, 6);
    EXPECT_EQ(p.EraserSize(), 1);
    p.Image1_Click(4);
    EXPECT_EQ(PaintTool, 2);
    EXPECT_EQ(p.WidthStep(), 5);
    EXPECT_EQ(p.Image1[0]->frameShape(), QFrame::NoFrame);

    // The shape box: the same shape keeps the selection, another one drops it.
    p.Combo1->setCurrentIndex(0);
    // The tool is 2 at this point, so the shape box has to bring back tool 1 even though the shape
    // stays the same. The selection is still the one set before the line-kind step.
    p.Combo1_Click();
    EXPECT_EQ(PaintTool, 1);
    EXPECT_TRUE(c->Lead1.hasRgn());
    p.Combo1->setCurrentIndex(1);
    p.Combo1_Click();
    // RegionShape is the list index plus one: index 1 gives 2, and index 2 below gives 3.
    EXPECT_EQ(RegionShape, 2);
    EXPECT_FALSE(c->Lead1.hasRgn());

    // 保護領域: 多角形, box disabled, the selection kept.
    c->Lead1.setRgnRect(QRect(1, 1, 5, 5));
    // click() does nothing on a disabled button, and this box starts disabled, so it has to be
    // enabled first.
    p.Check2->setEnabled(true);
    p.Check2->click();
    EXPECT_EQ(RegionShape, 3);
    EXPECT_EQ(p.Combo1->currentIndex(), 2);
    EXPECT_FALSE(p.Combo1->isEnabled());
    EXPECT_TRUE(c->Lead1.hasRgn());
    p.Check2->click();
    EXPECT_TRUE(p.Combo1->isEnabled());

    // 範囲拡大 drops the selection; 着色実行 without a selection beeps.
    main->Option1Group->setValue(7, true);
    EXPECT_FALSE(c->Lead1.hasRgn());
    // The count is taken just before the call, so beeps from earlier steps do not matter.
    const int beeps = boxes.beeps();
    p.Command1_Click();
    EXPECT_EQ(boxes.beeps(), beeps + 1);
}

// 範囲拡大 and another shape cancel a selection only when there is one:
// without a region what lies on the work surface (a piece dropped before a
// new marking) and the enabled 保護領域 box stay.
TEST_F(PaintPalette, ZoomToolAndShapeBoxCancelOnlyAnExistingSelection) {
    MqpSaku* c = NewCanvas(40, 30);
    ToolPalette& p = *main->Palette;
    const QRgb Red = 0xFFFF0000u;
    // Each way is a callable, so the same steps run with and without a selection. The second one
    // moves between shapes 0 and 1 (0 gives 1, 1 gives 0), so every call really changes the shape.
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"範囲拡大", [this] { main->Option1Group->setValue(7, true); }},
        {"another shape", [&p] { p.Combo1->setCurrentIndex((p.Combo1->currentIndex() + 1) % 2), p.Combo1_Click(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        main->Option1Group->setValue(0, true);
        ASSERT_EQ(PaintTool, 1);
        c->Lead1.freeRgn();
        // The red pixel marks what lies on the work surface. It must survive while there is no
        // region, and it sits inside the rectangle selected further down.
        c->Lead1.setPixel(5, 5, Red);
        p.Check2->setEnabled(true);
        way.act();
        EXPECT_EQ(c->Lead1.pixel(5, 5) | 0xFF000000u, Red);
        EXPECT_TRUE(p.Check2->isEnabled());
        // With a selection both cancel it.
        main->Option1Group->setValue(0, true);
        // The rectangle covers 1 to 10 in both directions, so cancelling must turn the marker at
        // (5, 5) white.
        c->Lead1.setRgnRect(QRect(1, 1, 10, 10));
        way.act();
        EXPECT_FALSE(c->Lead1.hasRgn());
        EXPECT_EQ(c->Lead1.pixel(5, 5) | 0xFF000000u, 0xFFFFFFFFu);
        EXPECT_FALSE(p.Check2->isEnabled());
    }
}

TEST_F(PaintPalette, LayerBoxAndBrightness) {
    MqpSaku* c = NewCanvas(40, 30);
    main->Combo4->setCurrentIndex(LayerBackground);
    main->Combo4_Click();
    EXPECT_TRUE(main->ColorBrightness[0]->isEnabled());
    // The current layer's box is checked and locked, so the layer being drawn on cannot be hidden.
    EXPECT_FALSE(main->Check1[LayerBackground]->isEnabled());
    EXPECT_EQ(main->Check1[LayerBackground]->checkState(), Qt::Checked);
    // The former layer can be hidden now.
    ASSERT_TRUE(main->Check1[LayerBuilding]->isEnabled());
    main->Check1[LayerBuilding]->click();
    EXPECT_FALSE(c->LayerVisible(LayerBuilding));
    // The building layer was hidden just above, so its pass shows that making a layer current also
    // makes it visible again.
    for (int layer : {LayerBuilding, LayerForeground}) {
        main->Combo4->setCurrentIndex(layer);
        main->Combo4_Click();
        EXPECT_FALSE(main->ColorBrightness[0]->isEnabled());
        EXPECT_TRUE(c->LayerVisible(layer));
    }
}

TEST_F(PaintPalette, ColourBoxesDialogPickAndSwap) {
    ASSERT_NE(NewCanvas(40, 30), nullptr);
    ToolPalette& p = *main->Palette;
    // Cancel keeps the colour; OK takes the dialog's.
    p.Picture3_Click(0);
    EXPECT_EQ(p.Colour(0), qRgb(10, 10, 10));
    // Installed only after the first click, which had to end in a cancel. The cast relies on the
    // next dialogs being colour dialogs; a test that shows another kind must install its own
    // handler first.
    dialogs.onShow([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(200, 0, 0));
        d.accept();
    });
    p.Picture3_Click(1);
    EXPECT_EQ(p.Colour(1), qRgb(200, 0, 0));
    EXPECT_TRUE(PixmapHas(p.Picture2[4], qRgb(200, 0, 0)));  // the hatch samples follow

    // With 色吸取 another box takes the picked colour without a dialog.
    main->Option1Group->setValue(6, true);
    const int shown = int(dialogs.shownTitles().size());
    // Box 2 holds the picked colour, and clicking box 3 copies it from there.
    p.SetColour(2, qRgb(1, 2, 3));
    p.Picture3_Click(3);
    EXPECT_EQ(p.Colour(3), qRgb(1, 2, 3));
    EXPECT_EQ(int(dialogs.shownTitles().size()), shown);
    EXPECT_EQ(p.LEAD2Picture.pixel(2, 2) | 0xFF000000u, qRgb(1, 2, 3));
    // The picked box itself opens the dialog.
    p.Picture3_Click(2);
    EXPECT_EQ(int(dialogs.shownTitles().size()), shown + 1);

    p.Image3_Click();
    // The swap exchanges boxes 3 and 4: box 4 still had its starting 223 grey, box 3 the picked
    // (1, 2, 3). The fill sample follows box 3.
    EXPECT_EQ(p.Colour(3), qRgb(223, 223, 223));
    EXPECT_EQ(p.Colour(4), qRgb(1, 2, 3));
    EXPECT_EQ(p.LEAD2Picture.pixel(2, 2) | 0xFF000000u, qRgb(223, 223, 223));
}

TEST_F(PaintPalette, HatchCountsRedisplayOnlyForValidCountsWhilePlacing) {
    MqpSaku* c = NewCanvas(40, 30);
    ToolPalette& p = *main->Palette;
    PlaceState = 1;
    QRgb colour = 0xFF000001;
    for (const char* text : {"0", "100", "abc", "99"}) {
        // Written straight into the layer, the pixel reaches the screen image only if the text
        // change causes a redisplay. The colour grows by one each time, so an earlier display
        // cannot pass for a new one.
        c->LeadS[LayerBuilding].setPixel(2, 2, ++colour);
        p.Text1[1]->setText(QString::fromUtf8(text));
        const bool redisplayed = (c->ScreenImage().pixel(2, 2) | 0xFF000000u) == colour;
        EXPECT_EQ(redisplayed, QByteArray(text) == "99") << text;
    }
    PlaceState = 0;
    c->LeadS[LayerBuilding].setPixel(2, 2, ++colour);
    // 5 is a valid count, so only PlaceState 0 can hold the redisplay back.
    p.Text1[0]->setText(QStringLiteral("5"));
    EXPECT_NE(c->ScreenImage().pixel(2, 2) | 0xFF000000u, colour);
}

TEST_F(PaintPalette, PatternAndPartChoosers) {
    ToolPalette& p = *main->Palette;
    PartFile = QStringLiteral("/x/old.bmp");
    PatternFile = QStringLiteral("/x/pattern.bmp");
    // The two choosers treat a cancel differently: this one empties PartFile, while fiload leaves
    // PatternFile alone.
    p.filoadB();  // cancelled
    EXPECT_TRUE(PartFile.isEmpty());
    p.fiload();  // cancelled
    EXPECT_EQ(PatternFile, QStringLiteral("/x/pattern.bmp"));
    ASSERT_EQ(dialogs.shownTitles().size(), 2);
    EXPECT_EQ(dialogs.shownTitles()[0], QString::fromUtf8("部品選択"));
    EXPECT_EQ(dialogs.shownTitles()[1], QString::fromUtf8("ﾊﾟﾀｰﾝ選択"));

    const QString path = folder.file(QStringLiteral("brick.bmp"));
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(qRgb(0, 128, 0));
    ASSERT_TRUE(tile.save(path, "BMP"));
    dialogs.onShow([path](QDialog& d) { static_cast<platform::PictureFileDialog&>(d).chooseAndAccept(path); });
    p.fiload();
    EXPECT_EQ(PatternFile, path);
    // The folder is kept without the last character of the fixture's path.
    EXPECT_EQ(PatternFolder, folder.path().chopped(1));
    // A pattern fill shows the tile; without a pattern file fill colour 1.
    FillKind = 3;
    p.PatDsp();
    EXPECT_EQ(p.LEAD2Picture.pixel(1, 1) | 0xFF000000u, qRgb(0, 128, 0));
    PatternFile.clear();
    p.PatDsp();
    EXPECT_EQ(p.LEAD2Picture.pixel(1, 1) | 0xFF000000u, qRgb(0, 0, 64));
    FillKind = 0;
}
