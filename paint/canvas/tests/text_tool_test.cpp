// The text tool on the canvas: the dialog, the placed text, the lift and the
// laying down through the region pop-up.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/canvas/text_dialog.h"
#include "platform/twips.h"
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

// The placed text shows every pixel of its glyphs on the screen until it is
// laid: its frame runs around them, also where the text stands at the
// picture's top-left corner, and while it is dragged. On a picture larger
// than the view and on one smaller, in the main window on both screens.
TEST_F(PaintTextTool, PlacedTextShowsEveryGlyphPixel) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 768)}) {
        for (const QSize picture : {QSize(1000, 707), QSize(320, 240)}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 picture %3x%4")
                             .arg(screen.width())
                             .arg(screen.height())
                             .arg(picture.width())
                             .arg(picture.height())
                             .toStdString());
            main->resize(screen);
            MqpSaku* c = NewCanvas(picture.width(), picture.height());
            ASSERT_NE(c, nullptr);
            LastTextSettings = TextSettings{};
            Answer("ABC");
            main->Option1Group->setValue(0, true);
            main->Option1Group->setValue(4, true);
            ASSERT_TRUE(c->Lead1.hasRgn());
            const QRect box = c->Lead1.rgnBounds();
            // Where the screen shows a picture pixel (the view at 100 %).
            const auto screenPixel = [&](const QImage& shot, QPoint p) {
                const QPointF t = c->BitmapToDisplayTwips(QPointF(p) + QPointF(0.5, 0.5));
                return shot.pixel(int(t.x() / platform::TwipsPerPixel), int(t.y() / platform::TwipsPerPixel)) | 0xFF000000u;
            };
            QList<QPoint> glyphs;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (c->Lead1.pixel(x, y) == 0xFF0000FFu) glyphs << QPoint(x, y);
            ASSERT_GT(glyphs.size(), 20);
            const auto hidden = [&](QPoint shift) {
                const QImage shot = c->Display->grab().toImage().convertToFormat(QImage::Format_RGB32);
                int lost = 0;
                for (const QPoint p : glyphs) lost += screenPixel(shot, p + shift) != 0xFF0000FFu;
                return lost;
            };
            EXPECT_EQ(hidden(QPoint(0, 0)), 0) << "placed";
            // Lifted and dragged ten pixels down and right, not yet dropped.
            const QPointF from = c->BitmapToDisplayTwips(QPointF(3.5, 3.5)),
                          to = c->BitmapToDisplayTwips(QPointF(13.5, 13.5));
            c->Lead1_MouseDown(1, 0, float(from.x()), float(from.y()));
            ASSERT_TRUE(c->FloatDrag);
            c->Lead1_MouseMove(1, 0, float(to.x()), float(to.y()));
            EXPECT_EQ(hidden(QPoint(10, 10)), 0) << "dragged";
            c->Lead1_MouseUp(1, 0, float(to.x()), float(to.y()));
            PaintDirty = 0;
            ASSERT_TRUE(main->FileClose_Click());
        }
    }
}
