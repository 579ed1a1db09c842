// The colour menu, the image effects and the print command, driven through
// the main window with scripted dialogs and message boxes.
#include "paint/canvas/region_rules.h"
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/shell/adjust_dialogs.h"
#include "platform/printer.h"
#include "shared/print/form_print.h"

#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>

using namespace paint;
using paint::testing::PaintTest;

namespace {

// The alpha byte is part of the value, so these compare equal to pixel() of an opaque picture.
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, White = 0xFFFFFFFF, Black = 0xFF000000;

class ColourCommands : public PaintTest {
protected:
    // Accepts the next adjust dialog with its values.
    void Accept(std::int16_t v1 = 0, std::int16_t v2 = 0) {
        // Captured by value, because the parameters are gone when the dialog opens. The handler
        // has to be set before the command that opens the dialog.
        dialogs.onShow([=](QDialog& d) {
            // An unchecked cast: the next dialog shown must really be an AdjustDialog.
            auto& a = static_cast<AdjustDialog&>(d);
            a.SetValue(0, v1);
            // Dialogs with a single value have no second one to set.
            if (a.valueCount() > 1) a.SetValue(1, v2);
            a.OK->click();
        });
    }
    void CancelNext() {
        dialogs.onShow([](QDialog& d) { d.reject(); });
    }
    static void Fill(platform::imaging::Bitmap& b, QRgb c) { b.fill(c); }
};

}  // namespace

// Accepting a dialog with its value at 0 counts as a change: the document becomes dirty, the undo
// copy is taken and 元へ戻す is enabled, even though no pixel need differ. The busy count and the menu
// must be back to normal afterwards.
TEST_F(ColourCommands, ValueLeftAtZeroStillTakesTheUndoCopy) {
    MqpSaku* c = NewCanvas(20, 10);
    ASSERT_NE(c, nullptr);
    PaintDirty = 0;
    Accept(0);
    main->ColorBrightness_Click(1);  // contrast 0
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_FALSE(c->LeadB[LayerBuilding].isNull());
    EXPECT_TRUE(main->ResDat->isEnabled());
    EXPECT_EQ(PaintBusy, 0);
    EXPECT_TRUE(main->MainColor->menuAction()->isEnabled());
}

TEST_F(ColourCommands, BrightnessOnTheBackgroundOnly) {
    MqpSaku* c = NewCanvas(20, 10);
    ASSERT_NE(c, nullptr);
    PaintLayer = LayerBackground;
    // All three layers start from the same grey, so a change in a layer that is not current would
    // show.
    for (auto& b : c->LeadS) b.fill(qRgb(100, 100, 100));
    Accept(200);
    main->ColorBrightness_Click(0);
    // The value 200 lifts grey 100 to 120, and 500 lifts it to 150 in PreviewFollowsTheValues: at
    // this grey, a tenth of the value is added.
    EXPECT_EQ(c->LeadS[LayerBackground].pixel(3, 3), qRgb(120, 120, 120));
    EXPECT_EQ(c->LeadS[LayerBuilding].pixel(3, 3), qRgb(100, 100, 100));
    EXPECT_EQ(c->LeadS[LayerForeground].pixel(3, 3), qRgb(100, 100, 100));
    EXPECT_FALSE(c->LeadB[LayerBackground].isNull());
    EXPECT_TRUE(c->LeadB[LayerBuilding].isNull());
    EXPECT_TRUE(c->LeadB[LayerForeground].isNull());
    // Any index other than 0-2 opens saturation.
    Accept(-1000);
    main->ColorBrightness_Click(7);
    // Stops the test here, as last() must not be called on an empty list.
    ASSERT_FALSE(dialogs.shownTitles().isEmpty());
    EXPECT_EQ(dialogs.shownTitles().last(), QStringLiteral("彩度"));
}

TEST_F(ColourCommands, ColourResolutionConvertsEveryLayerAndTheUndoCopy) {
    MqpSaku* c = NewCanvas(40, 20);
    ASSERT_NE(c, nullptr);
    // A hidden layer has to be converted like the others, or the layers would end up with
    // different depths.
    c->SetLayerVisible(LayerForeground, false);
    c->LeadS[LayerForeground].setPixel(1, 1, qRgb(13, 77, 201));
    main->ColorInvert_Click();  // an undo copy of the building layer at 24 bits
    // Cleared after the inversion, so that the check for 0 below speaks of the depth change alone.
    PaintDirty = 0;
    c->View.zoom = 200;
    dialogs.onShow([](QDialog& d) {
        auto& r = static_cast<ColorResDialog&>(d);
        r.SetBits(8);
        r.OK->click();
    });
    main->ColorResolution_Click();
    for (const auto& b : c->LeadS) EXPECT_EQ(b.bits(), 8);
    // The odd colour is unlikely to survive at 8 bits, so the expected value is what
    // StorableColour makes of it and not the colour itself.
    EXPECT_EQ(c->LeadS[LayerForeground].pixel(1, 1), platform::imaging::StorableColour(qRgb(13, 77, 201), 8));
    EXPECT_EQ(c->Lead1.bits(), 8);
    EXPECT_EQ(PaintBits, 8);
    EXPECT_EQ(PaintDirty, 0);
    EXPECT_DOUBLE_EQ(c->View.zoom, 100.0);
    EXPECT_EQ(main->StatBPP->text(), QStringLiteral("8 ﾋﾞｯﾄ"));
    // 元へ戻す gives a layer of the new depth.
    main->ResDat_Click();
    // Had the undo copy stayed at 24 bits, undoing would put a layer of the old depth among layers
    // of 8.
    EXPECT_EQ(c->LeadS[LayerBuilding].bits(), 8);
}

TEST_F(ColourCommands, ColourCountShowsItsTextAndChangesNothing) {
    MqpSaku* c = NewCanvas(4, 4);
    ASSERT_NE(c, nullptr);
    PaintLayer = LayerForeground;
    c->LeadS[LayerForeground].setPixel(0, 0, Red);
    PaintDirty = 0;
    main->CountUniqueColors_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    // The one red pixel and the colour of the remaining fifteen make the 2 in the text.
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("前景面には 2色 がこのﾋﾞｯﾄﾏｯﾌﾟに使用されています。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("前景面の色数"));
    EXPECT_EQ(PaintDirty, 0);
    // Counting only reads the layer, so it takes no undo copy and leaves the document unmarked.
    EXPECT_TRUE(c->LeadB[LayerForeground].isNull());
}

TEST_F(ColourCommands, MosaicInAnEllipseChangesOnlyInside) {
    MqpSaku* c = NewCanvas(40, 40);
    ASSERT_NE(c, nullptr);
    // A reference, so it shows the layer after the effect, while the two bitmaps below are copies
    // from before it. The checkerboard has no flat area, so averaging blocks of pixels alters it
    // visibly.
    auto& layer = c->LeadS[LayerBuilding];
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) layer.setPixel(x, y, (x + y) % 2 ? Black : White);
    const platform::imaging::Bitmap before = layer;
    const platform::imaging::Bitmap other = c->LeadS[LayerBackground];
    std::vector<std::uint8_t> mask(40 * 40, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // An ellipse round (20, 20) with half-axes 15 and 10, tested at pixel centres. In row
            // 20, x = 34 gives dx = 14.5 / 15, about 0.97, and is inside; x = 35 gives 15.5 / 15,
            // about 1.03, and is outside.
            const double dx = (x + 0.5 - 20) / 15, dy = (y + 0.5 - 20) / 10;
            // One entry a pixel, row by row: (3, 2) is entry 2 * 40 + 3 = 83.
            mask[size_t(y * 40 + x)] = dx * dx + dy * dy <= 1 ? 1 : 0;
        }
    c->SetRegionMask(mask, 1);
    Accept(4);
    main->Effects_Click(1);
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = mask[size_t(y * 40 + x)] != 0;
            if (!in) {
                EXPECT_EQ(layer.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
            if (in && layer.pixel(x, y) != before.pixel(x, y)) ++changed;
            if (in) {
                // The effect goes to the layer; inside the selection the work surface stays white.
                EXPECT_EQ(c->Lead1.pixel(x, y), White);
            }
        }
    // The ellipse covers about 3.14 * 15 * 10 = 471 pixels, so 100 is a loose lower bound that
    // does not depend on the exact mosaic.
    EXPECT_GT(changed, 100);
    EXPECT_EQ(c->LeadS[LayerBackground].image(), other.image());
    // The selection outlives the effect, so another one can follow on the same area.
    EXPECT_TRUE(c->Lead1.hasRgn());
    EXPECT_TRUE(c->LEAD5.isNull());
}

TEST_F(ColourCommands, NoiseWholeLayerEdgeIgnoresSelectionCancelKeepsUndo) {
    MqpSaku* c = NewCanvas(30, 30);
    ASSERT_NE(c, nullptr);
    c->LeadS[LayerBuilding].fill(qRgb(120, 120, 120));
    QImage preview;
    dialogs.onShow([&](QDialog& d) {
        auto& a = static_cast<AdjustDialog&>(d);
        // Taken before the value is set, so it is the picture the dialog opens with. The capture
        // by reference holds because the dialog runs inside Effects_Click.
        preview = a.PreviewImage();
        a.SetValue(0, 500);
        a.OK->click();
    });
    main->Effects_Click(4);
    EXPECT_EQ(preview.size(), QSize(30, 30));  // the whole layer previewed
    // The layer was one flat grey, so a difference between two corners can only come from the
    // noise.
    EXPECT_NE(c->LeadS[LayerBuilding].pixel(0, 0), c->LeadS[LayerBuilding].pixel(29, 29));
    EXPECT_TRUE(c->LEAD5.isNull());

    // Edge enhancement: the whole layer even with a selection.
    auto& layer = c->LeadS[LayerBuilding];
    layer.fill(Black);
    for (int y = 0; y < 30; ++y) layer.setPixel(25, y, qRgb(100, 100, 100));
    // The selection ends at (5, 5), far from the line at x = 25. A change on the line therefore
    // proves that the selection was ignored.
    c->SetRegionMask(RectMask(c->Lead1.size(), QPoint(0, 0), QPoint(5, 5)), 1);
    main->EffectsEdgeEnhance_Click();
    EXPECT_EQ(layer.pixel(25, 10), qRgb(255, 255, 255));  // the line's edges added up
    EXPECT_EQ(layer.pixel(10, 10), Black);
    const platform::imaging::Bitmap undo = c->LeadB[LayerBuilding];
    ASSERT_FALSE(undo.isNull());
    // The undo copy holds the line as it was before the enhancement, 100 and not 255.
    EXPECT_EQ(undo.pixel(25, 10), qRgb(100, 100, 100));

    // Cancel in emboss: 元へ戻す as it was.
    CancelNext();
    main->Effects_Click(5);
    // Had the cancelled emboss taken an undo copy, it would now hold the enhanced line, and the
    // step back to the original would be lost.
    EXPECT_EQ(c->LeadB[LayerBuilding].image(), undo.image());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(c->LEAD5.isNull());
}

TEST_F(ColourCommands, EdgeEnhancementDisabledAtEightBits) {
    MqpSaku* c = NewCanvas(10, 10, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->LeadS[LayerBuilding].bits(), 8);
    // Called directly, as this handler sets the state of the entry; 8 bits is not more than 8, so
    // it must turn it off.
    main->MainImage_Click();
    EXPECT_FALSE(main->ImageEdge->isEnabled());
}

TEST_F(ColourCommands, FailureAfterStatusInitLeavesTheMenusEnabled) {
    MqpSaku* c = NewCanvas(10, 10);
    ASSERT_NE(c, nullptr);
    c->LeadS[LayerBuilding].free();  // the operation fails on an empty layer
    main->ColorInvert_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    // The carriage return after the number makes the match cover the whole number and not just its
    // first digits.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("TlvPaint 20013\r")));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("DORSEL"));
    // The error ends the command halfway, yet the busy count must return to 0 and the menus must
    // be usable again.
    EXPECT_EQ(PaintBusy, 0);
    EXPECT_TRUE(main->MainColor->menuAction()->isEnabled());
    EXPECT_TRUE(main->MainEdit->menuAction()->isEnabled());
}

namespace {
class PaintPrint : public ColourCommands {
protected:
    void SetUp() override {
        ColourCommands::SetUp();
        // The current printer is shared by the whole program, so TearDown puts it back to none for
        // the tests that follow.
        platform::Printer::Current().UsePdf(folder.file(QStringLiteral("out.pdf")), QPageSize(QPageSize::A4),
                                            QPageLayout::Portrait, QMarginsF(5, 6, 5, 6));
    }
    void TearDown() override {
        platform::Printer::Current().UseNone();
        ColourCommands::TearDown();
    }
    // Prints with the margins left 20, right 30, top 40; the page at 10 pixels
    // a millimetre.
    QImage PrintPage() {
        QImage shown;
        dialogs.onShow([&](QDialog& d) {
            auto& w = static_cast<shared::FormPrint&>(d);
            shown = w.LEAD1->picture;
            w.Text1[1]->setText(QStringLiteral("20"));
            w.Text1[2]->setText(QStringLiteral("30"));
            w.Text1[0]->setText(QStringLiteral("40"));
            w.Command1->click();
            w.Command4->click();
        });
        main->FilePrint_Click();
        EXPECT_FALSE(shown.isNull());
        QProcess p;
        // 254 dots an inch is 10 a millimetre, as an inch has 25.4 mm. With -singlefile the output
        // is page.png, without a page number in its name.
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), folder.file(QStringLiteral("out.pdf")),
                                             folder.file(QStringLiteral("page"))});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QImage(folder.file(QStringLiteral("page.png")));
    }
};
}  // namespace

TEST_F(PaintPrint, PrintsTheCompositeAtTheMargins) {
    MqpSaku* c = NewCanvas(200, 100);
    ASSERT_NE(c, nullptr);
    c->LeadS[LayerBackground].fill(Blue);
    c->LeadS[LayerBuilding].fill(White);  // white shows what lies below
    c->LeadS[LayerForeground].fill(White);
    c->LeadS[LayerForeground].draw([](QPainter& p) { p.fillRect(QRect(0, 0, 100, 100), QColor(Red)); });
    c->SetLayerVisible(LayerForeground, false);  // hidden layers print all the same
    c->Lead1.fill(qRgb(0, 255, 0));               // the work surface's piece is not printed
    PaintDirty = 1;
    const QImage page = PrintPage();
    ASSERT_FALSE(page.isNull());
    int left = -1, top = -1, right = -1;
    bool redLeft = false, blueRight = false, green = false;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            // Skips the white paper: its sum is 765, while pure red, green or blue gives 255.
            if (qRed(p) + qGreen(p) + qBlue(p) > 600) continue;
            green = green || (qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60);
            if (top < 0) top = y;
            if (left < 0 || x < left) left = x;
            right = std::max(right, x);
            // The probes map back to the source at 8 page pixels for each of its pixels: 200 / 8 =
            // 25 lies in the red left half, 1400 / 8 = 175 in the blue right half, and row 300 / 8
            // is 37.
            if (y == top + 300 && x == left + 200) redLeft = qRed(p) > 200 && qBlue(p) < 60;
            if (y == top + 300 && x == left + 1400) blueRight = qBlue(p) > 200 && qRed(p) < 60;
        }
    EXPECT_NEAR(left, 200, 3);
    EXPECT_NEAR(top, 400, 3);
    // A4 is 210 mm wide; less 20 on the left and 30 on the right leaves 160 mm, or 1600 pixels.
    // The tolerance of 3 pixels is 0.3 mm.
    EXPECT_NEAR(right - left + 1, 1600, 3);
    EXPECT_TRUE(redLeft);
    EXPECT_TRUE(blueRight);
    EXPECT_FALSE(green);
    // Nothing of the document changed.
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_TRUE(c->LEAD5.isNull());
    EXPECT_TRUE(boxes.shown().isEmpty());
    // A second print gives the same page.
    const QImage again = PrintPage();
    EXPECT_EQ(again, page);
}

TEST_F(ColourCommands, PrintWithoutPrinterOpensWithPrintDisabled) {
    MqpSaku* c = NewCanvas(20, 10);
    ASSERT_NE(c, nullptr);
    platform::Printer::Current().UseNone();
    // Starts as true, so the test also fails if the dialog never opens.
    bool enabled = true;
    dialogs.onShow([&](QDialog& d) {
        enabled = static_cast<shared::FormPrint&>(d).Command1->isEnabled();
        d.reject();
    });
    main->FilePrint_Click();
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ColourCommands, PrintFailureLeavesTheCanvasAndItsWork) {
    MqpSaku* c = NewCanvas(20, 10);
    ASSERT_NE(c, nullptr);
    c->LeadS[LayerBuilding].setPixel(2, 2, Red);
    c->LeadS[LayerBackground].free();  // the composite cannot be built
    PaintDirty = 1;
    main->FilePrint_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: 印刷"));
    // Earlier dialogs may have left titles, so the last one is tested for not being the print
    // dialog; the empty list is handled first because last() needs an entry.
    EXPECT_TRUE(dialogs.shownTitles().isEmpty() || !dialogs.shownTitles().last().contains(QStringLiteral("印")));
    EXPECT_EQ(main->ActiveCanvas(), c);
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_EQ(c->LeadS[LayerBuilding].pixel(2, 2), Red);
    EXPECT_TRUE(c->LEAD5.isNull());
    // The hourglass must not remain after the failure.
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
}

TEST(AdjustDialogs, PreviewFollowsTheValues) {
    platform::imaging::Bitmap b;
    b.create(400, 200, 24);
    b.fill(qRgb(100, 100, 100));
    AdjustDialog d(AdjustDialog::Brightness, b);
    // The 400 x 200 picture is halved with its proportions kept, whereas the 30 x 30 layer in the
    // noise test is previewed at its own size.
    EXPECT_EQ(d.PreviewImage().size(), QSize(200, 100));
    EXPECT_EQ(d.PreviewImage().pixel(5, 5), qRgb(100, 100, 100));
    d.SetValue(0, 500);
    EXPECT_EQ(d.PreviewImage().pixel(5, 5), qRgb(150, 150, 150));
    EXPECT_EQ(d.Value(0), 500);
    ColorResDialog r(b);
    EXPECT_EQ(r.Bits(), 24);
    r.SetBits(1);
    // At 1 bit the grey of 100 falls to black.
    EXPECT_EQ(r.PreviewImage().pixel(5, 5), qRgb(0, 0, 0));
}
