// The image menu's transforms and the resize dialog, driven through the
// menus with scripted dialogs.
#include "paint/canvas/region_rules.h"
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/shell/mqpsize.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QScrollBar>

using namespace paint;
using paint::testing::PaintTest;

namespace {

constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF;

class ImageCommands : public PaintTest {
protected:
    // Makes a selected red block with a blue top left corner. A plain block would look the same
    // after a flip or a half turn; the corner shows where each transform takes it.
    MqpSaku* Marked(int w, int h, QRect r) {
        MqpSaku* c = NewCanvas(w, h);
        // ASSERT_NE returns without a value and so cannot be used in a function that returns a
        // pointer; the null is passed on for the caller to assert.
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        PaintTool = 1;
        auto& layer = c->LeadS[size_t(LayerBuilding)];
        // bottom() and right() of a QRect are the last row and column inside it, hence the <=.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) layer.setPixel(x, y, Red);
        layer.setPixel(r.left(), r.top(), Blue);
        c->SetRegionMask(RectMask(c->Lead1.size(), r.topLeft(), r.bottomRight()), 1);
        return c;
    }
};

}  // namespace

// Halves go to the even neighbour: 352.5 down to 352, 353.5 up to 354. The height limit follows
// the picture's proportions but stops at 32767, the largest signed 16-bit value.
TEST(ResizeDialogRules, RoundingAndHeightLimit) {
    EXPECT_EQ(SizeRound(352.5), 352);
    EXPECT_EQ(SizeRound(353.5), 354);
    EXPECT_EQ(SizeHeightLimit(1000, 707), 11583);
    EXPECT_EQ(SizeHeightLimit(100, 1000), 32767);
}

TEST_F(ImageCommands, ResizeDialogKeepsBoxesBarsAndAspectInStep) {
    MqpSaku* c = NewCanvas(1000, 707);
    ASSERT_NE(c, nullptr);
    MqpSize d(c);
    d.InitTheForm(0);
    EXPECT_EQ(d.Value1Bar->value(), 1000);
    EXPECT_EQ(d.Value2Bar->value(), 707);
    EXPECT_EQ(d.Value2Bar->maximum(), 11583);
    EXPECT_EQ(d.Value1Box->text(), QStringLiteral("1000"));
    d.Value1Box->setText(QStringLiteral("500"));
    EXPECT_EQ(d.Value1Bar->value(), 500);
    // 500 * 707 / 1000 = 353.5, which rounds to the even 354.
    EXPECT_EQ(d.Value2Bar->value(), 354);
    EXPECT_EQ(d.Value2Box->text(), QStringLiteral("354"));
    // Unticking the aspect box sets the height linked to the width again.
    d.Value2Bar->setValue(100);
    // The link works the other way too: 100 * 1000 / 707 is about 141.4, so 141.
    EXPECT_EQ(d.Value1Bar->value(), 141);
    d.Value1Box->setText(QStringLiteral("500"));
    d.AspectRatioBox->click();
    EXPECT_FALSE(d.AspectRatioBox->isChecked());
    EXPECT_EQ(d.Value2Bar->value(), 354);
    EXPECT_EQ(d.Value2Bar->maximum(), 11583);
    // Without the aspect ratio the width moves alone.
    d.Value1Bar->setValue(800);
    EXPECT_EQ(d.Value2Bar->value(), 354);
    // OK with an empty box stays open.
    d.show();
    d.Value2Box->clear();
    d.cmdOKCancel[0]->click();
    std::int16_t ok = 0, w = 0, h = 0, re = 0;
    d.GetResults(ok, w, h, re);
    // OK was clicked with the height box empty, so no result counts as accepted and the dialog
    // stays open.
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(d.isVisible());
    d.Value2Box->setText(QStringLiteral("300"));
    d.cmdOKCancel[0]->click();
    d.GetResults(ok, w, h, re);
    EXPECT_NE(ok, 0);
    // The width of 800 set through the bar and the height of 300 typed in the box come back
    // unrelated, as the aspect box is off.
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 300);
}

TEST_F(ImageCommands, ResizeDialogOddRounding) {
    MqpSaku* c = NewCanvas(1000, 705);
    ASSERT_NE(c, nullptr);
    MqpSize d(c);
    d.InitTheForm(0);
    d.Value1Box->setText(QStringLiteral("500"));
    // 500 * 705 / 1000 = 352.5 goes to the even 352; rounding halves up would give 353.
    EXPECT_EQ(d.Value2Bar->value(), 352);
}

TEST_F(ImageCommands, ResizeDialogSixteenBitLimits) {
    MqpSaku* tall = NewCanvas(100, 1000);
    ASSERT_NE(tall, nullptr);
    ASSERT_EQ(tall->LeadS[size_t(PaintLayer)].size(), QSize(100, 1000));
    MqpSize t(tall);
    t.InitTheForm(0);
    EXPECT_EQ(t.Value2Bar->maximum(), 32767);
    // A width of 3277 would need a height of 32770, just over 32767. Typed in the box, the width
    // reaches its bar, but the box is emptied and the height stays at 1000.
    t.Value1Box->setText(QStringLiteral("3277"));
    EXPECT_EQ(t.Value1Bar->value(), 3277);
    EXPECT_TRUE(t.Value1Box->text().isEmpty());
    EXPECT_EQ(t.Value2Bar->value(), 1000);
    // Moved away first, because a scroll bar reports no change when it is set to the value it
    // already has. Coming through the bar, the same width puts the height at its limit.
    t.Value1Bar->setValue(100);
    t.Value1Bar->setValue(3277);
    EXPECT_EQ(t.Value2Bar->value(), 32767);
}

TEST_F(ImageCommands, WholePictureResizeTakesLayersUndoAndView) {
    MqpSaku* c = NewCanvas(200, 100);
    ASSERT_NE(c, nullptr);
    c->LeadS[size_t(LayerBuilding)].setPixel(0, 0, Red);
    // Gives the building layer an undo copy, so the resize has one to take along.
    c->DatBack();
    c->View.zoom = 200;
    PaintDirty = 0;
    dialogs.onShow([](QDialog& dlg) {
        auto& d = static_cast<MqpSize&>(dlg);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ﾘｻｲｽﾞ"));
        // The height follows by the aspect ratio: 100 * 100 / 200 = 50.
        d.Value1Box->setText(QStringLiteral("100"));
        d.ResampleBox->setChecked(true);
        d.cmdOKCancel[0]->click();
    });
    main->ImageResize->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->LeadS[size_t(i)].size(), QSize(100, 50)) << i;
        // Layers without an undo copy pass by comparing the expected size with itself.
        EXPECT_EQ(c->LeadB[size_t(i)].isNull() ? QSize(100, 50) : c->LeadB[size_t(i)].size(), QSize(100, 50)) << i;
    }
    EXPECT_EQ(c->Lead1.size(), QSize(100, 50));
    EXPECT_EQ(c->View.zoom, 100.0);
    EXPECT_EQ(PaintDirty, 0);
    EXPECT_EQ(ViewReady, 1);
    // Undo brings back a layer of the new size.
    c->DatRest();
    // An undo copy left at 200 x 100 would bring back a layer that no longer fits the other two.
    EXPECT_EQ(c->LeadS[size_t(LayerBuilding)].size(), QSize(100, 50));

    // Cancel changes nothing.
    dialogs.onShow([](QDialog& dlg) { static_cast<MqpSize&>(dlg).cmdOKCancel[1]->click(); });
    main->ImageResize->trigger();
    EXPECT_EQ(c->LeadS[0].size(), QSize(100, 50));
}

TEST_F(ImageCommands, MenuTransformsActOnTheSelectionOnly) {
    MqpSaku* c = Marked(200, 200, QRect(30, 50, 100, 40));
    ASSERT_NE(c, nullptr);
    main->RotateCase[0]->trigger();
    // The 100 x 40 block turns about its centre (80, 70), so the 40 x 100 result starts at (60,
    // 20). Clockwise, the top left corner goes to the top right, which is (99, 20).
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(60, 20, 40, 100));
    EXPECT_EQ(c->Lead1.pixel(99, 20), Blue);
    // The pop-up's 範囲の回転 turns the same piece further.
    main->LDmenu221_Click(0);
    // A second quarter turn restores the bounds but leaves the corner at the bottom right: 30 + 99
    // = 129 and 50 + 39 = 89.
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(30, 50, 100, 40));
    EXPECT_EQ(c->Lead1.pixel(129, 89), Blue);
    main->ImageFlip->trigger();
    // ImageFlip swaps top and bottom, taking the corner from row 89 to row 50; ImageReverse then
    // swaps left and right, from column 129 back to 30.
    EXPECT_EQ(c->Lead1.pixel(129, 50), Blue);
    main->ImageReverse->trigger();
    EXPECT_EQ(c->Lead1.pixel(30, 50), Blue);

    // The angle dialog: Cancel changes nothing, OK turns by its angle.
    const QImage before = c->Lead1.image();
    dialogs.onShow([](QDialog& d) { d.reject(); });
    main->RotateCase[3]->trigger();
    EXPECT_EQ(c->Lead1.image(), before);
    dialogs.onShow([](QDialog& dlg) {
        auto& d = static_cast<AngleDialog&>(dlg);
        EXPECT_EQ(d.Angle(), 0);
        d.AngleBox->setValue(270.0);
        d.ChoiceBox->setChecked(true);
        d.accept();
    });
    main->RotateCase[3]->trigger();
    EXPECT_EQ(c->Lead1.rgnBounds(), QRect(60, 20, 40, 100));
    EXPECT_EQ(c->Lead1.pixel(60, 119), Blue);  // a quarter back: top left to bottom left
    // Shear through the pop-up.
    dialogs.onShow([](QDialog& dlg) {
        auto& d = static_cast<AngleDialog&>(dlg);
        d.AngleBox->setValue(45.0);
        d.ChoiceBox->setChecked(true);
        d.accept();
    });
    main->LDmenu23_Click();
    // At 45 degrees each row moves one pixel further than its neighbour. Over 100 rows that makes
    // 99, so the width grows from 40 to 139 and the height stays.
    EXPECT_EQ(c->Lead1.rgnBounds().size(), QSize(139, 100));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Without a selection nothing happens and nothing is shown.
    c->CancelRegion();
    // Taken after the cancel, which may itself change the work surface.
    const QImage work = c->Lead1.image();
    for (QAction* a : {main->ImageFlip, main->ImageReverse, main->RotateCase[0], main->RotateCase[3], main->ImageShear})
        a->trigger();
    EXPECT_EQ(c->Lead1.image(), work);
    // The angle dialog twice and the shear once make three of these four titles. A dialog opened
    // without a selection would raise the count.
    EXPECT_EQ(dialogs.shownTitles().size(), 4) << dialogs.shownTitles().join(u',').toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty());
}
