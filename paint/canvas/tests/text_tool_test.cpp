// The text tool on the canvas: the dialog, the placed text, the lift and the
// laying down through the region pop-up.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/canvas/text_dialog.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QSpinBox>

using namespace paint;
using paint::testing::PaintTest;

namespace {

class PaintTextTool : public PaintTest {
protected:
    void Answer(const QString& text, bool ok = true, QRgb colour = 0xFF0000FF) {
        LastTextSettings.colour = colour;  // offered by the dialog (its chooser is a dialog of its own)
        dialogs.onShow([=](QDialog& d) {
            auto& t = static_cast<MqpTextDlg&>(d);
            t.Text1->setText(text);
            t.Spin1->setValue(16);
            t.cmdOKCancel[ok ? 0 : 1]->click();
        });
    }
};

}  // namespace

TEST_F(PaintTextTool, PlacedAtTheTopLeftLiftedAndLaidDown) {
    MqpSaku* c = NewCanvas(320, 240);
    ASSERT_NE(c, nullptr);
    LastTextSettings = TextSettings{};
    LastTextSettings.colour = 0xFF0000FF;
    Answer("ABC");
    main->Option1Group->setValue(4, true);
    EXPECT_EQ(PaintTool, 5);
    ASSERT_TRUE(c->Lead1.hasRgn());
    EXPECT_EQ(c->Lead1.rgnBounds().topLeft(), QPoint(0, 0));
    EXPECT_EQ(c->LastText, "ABC");
    EXPECT_EQ(c->RgnFrameType, 2);
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) blue += (c->Lead1.pixel(x, y) == 0xFF0000FFu);
    EXPECT_GT(blue, 20);
    // A press with Shift or outside the text does nothing.
    c->Lead1_MouseDown(1, 1, 15, 15);
    EXPECT_FALSE(c->FloatDrag);
    c->Lead1_MouseDown(1, 0, 3000, 3000);
    EXPECT_FALSE(c->FloatDrag);
    // 描画面の前面に貼付: the glyphs on the layer, the region gone.
    main->LDmenu111[0]->trigger();
    EXPECT_EQ(PaintTool, 1);
    EXPECT_FALSE(c->Lead1.hasRgn());
    int onLayer = 0;
    const QImage layer = c->LeadS[size_t(PaintLayer)].image();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) onLayer += ((layer.pixel(x, y) | 0xFF000000u) == 0xFF0000FFu);
    EXPECT_EQ(onLayer, blue);
    // 元へ戻す takes it off again.
    c->DatRest();
    const QImage undone = c->LeadS[size_t(PaintLayer)].image();
    EXPECT_EQ(undone.pixel(0, 0) | 0xFF000000u, 0xFFFFFFFFu);
}

TEST_F(PaintTextTool, CancelEmptyOrWhiteTextPlacesNothing) {
    MqpSaku* c = NewCanvas(320, 240);
    ASSERT_NE(c, nullptr);
    c->LastText = "kept";
    QString offered;
    dialogs.onShow([&](QDialog& d) {
        offered = static_cast<MqpTextDlg&>(d).Text1->text();
        static_cast<MqpTextDlg&>(d).cmdOKCancel[1]->click();
    });
    main->Option1Group->setValue(4, true);
    EXPECT_EQ(offered, "kept");
    EXPECT_EQ(PaintTool, 1);
    EXPECT_FALSE(c->Lead1.hasRgn());
    Answer("");
    main->Option1Group->setValue(4, true);
    EXPECT_EQ(PaintTool, 1);
    EXPECT_FALSE(c->Lead1.hasRgn());
    Answer("white", true, 0xFFFFFFFF);
    main->Option1Group->setValue(4, true);
    EXPECT_EQ(PaintTool, 1);
    EXPECT_FALSE(c->Lead1.hasRgn());
}

// Text dragged away before it is laid down leaves nothing where it was
// placed: not on the layer, not in the work surface, not in the saved picture.
TEST_F(PaintTextTool, DraggedTextLeavesNothingWhereItWasPlaced) {
  for (const bool fit : {false, true}) {
    MqpSaku* c = NewCanvas(1000, 707);
    ASSERT_NE(c, nullptr);
    if (fit) c->ViewFit();
    LastTextSettings = TextSettings{};
    LastTextSettings.colour = 0xFF0000FF;
    for (int round = 0; round < 2; ++round) {  // the second time with the first drop's saved background about
        // What a part placed before leaves: the saved background of a smaller piece.
        c->Lead2.create(30, 30, 24);
        c->Lead2.fill(0xFFFFFFFFu);
        Answer("HOUSE TEST 123");
        main->Option1Group->setValue(0, true);
        main->Option1Group->setValue(4, true);
        ASSERT_TRUE(c->Lead1.hasRgn());
        const QRect placed = c->Lead1.rgnBounds();
        ASSERT_EQ(placed.topLeft(), QPoint(0, 0));
        int blue = 0;
        for (int y = placed.top(); y <= placed.bottom(); ++y)
            for (int x = placed.left(); x <= placed.right(); ++x) blue += c->Lead1.pixel(x, y) == 0xFF0000FFu;
        ASSERT_GT(blue, 20);
        // Lift it by a point inside, drag it 150 pixels down, drop it.
        auto at = [&](double x, double y) { return c->BitmapToDisplayTwips(QPointF(x, y)); };
        const QPointF from = at(3.5, 3.5), mid = at(3.5, 80.5), to = at(3.5, 153.5);
        c->Lead1_MouseDown(1, 0, float(from.x()), float(from.y()));
        ASSERT_TRUE(c->FloatDrag);
        c->Lead1_MouseMove(1, 0, float(mid.x()), float(mid.y()));
        c->Lead1_MouseMove(1, 0, float(to.x()), float(to.y()));
        c->Lead1_MouseUp(1, 0, float(to.x()), float(to.y()));
        ASSERT_TRUE(c->Lead1.hasRgn());
        const int moved = c->Lead1.rgnBounds().top();
        EXPECT_NEAR(moved, 150, 2);
        // 描画面の前面に貼付.
        main->LDmenu111[0]->trigger();
        const QImage layer = c->LeadS[size_t(PaintLayer)].image();
        int atFirst = 0, atDrop = 0;
        for (int y = 0; y < placed.height(); ++y)
            for (int x = placed.left(); x <= placed.right(); ++x) {
                atFirst += (layer.pixel(x, y) | 0xFF000000u) == 0xFF0000FFu;
                atDrop += (layer.pixel(x, y + moved) | 0xFF000000u) == 0xFF0000FFu;
            }
        EXPECT_EQ(atFirst, 0) << round << " fit " << fit;
        EXPECT_EQ(atDrop, blue) << round << " fit " << fit;
        c->DatRest();
    }
    PaintDirty = 0;
    ASSERT_TRUE(main->FileClose_Click());
  }
}
