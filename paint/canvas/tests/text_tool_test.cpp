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
