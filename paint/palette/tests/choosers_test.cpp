// The colouring, gradation and hatch choosers, opened from the palette.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/palette/choosers.h"
#include "paint/palette/palette.h"
#include "platform/imaging/fill.h"
#include "platform/twips.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace paint;
using paint::testing::PaintTest;

namespace {
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF;
using Choosers = PaintTest;
}  // namespace

// Rows of the table are the kind box, columns the opacity box: パターン with 半透明, indices 1 and 1, is
// fill kind 4.
TEST(FillKindTable, BothWays) {
    const int table[3][2] = {{0, 2}, {3, 4}, {5, 6}};
    for (int k = 0; k < 3; ++k)
        for (int o = 0; o < 2; ++o) {
            EXPECT_EQ(FillKindOf(k, o), table[k][o]);
            // Starting from -1 makes the comparison with 0 meaningful; an output left unwritten
            // would fail.
            int kk = -1, oo = -1;
            EXPECT_TRUE(FillBoxesOf(table[k][o], kk, oo));
            EXPECT_EQ(kk, k);
            EXPECT_EQ(oo, o);
        }
    int k = 0, o = 0;
    EXPECT_FALSE(FillBoxesOf(1, k, o));
    // k started at 0, so -1 shows that the index is overwritten even for a value the boxes cannot
    // show.
    EXPECT_EQ(k, -1);
}

// Opens the dialog twice from the palette: the first run ends in ｷｬﾝｾﾙ and must leave the shared
// settings alone, the second ends in O K and must change them.
TEST_F(Choosers, ColouringDialogBoxesButtonsAndCancel) {
    FillKind = 4;
    GradationStyle = 1002;
    bool checked = false;
    dialogs.onShow([&](QDialog& dlg) {
        auto& d = static_cast<MqpPaset&>(dlg);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("着色設定"));
        EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("パターン"));
        EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("半透明"));
        EXPECT_TRUE(d.Command3->isEnabled());
        EXPECT_FALSE(d.Command4->isEnabled());
        d.Combo1->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the handler is called by hand to stand for
        // the user's choice.
        d.Combo1_Click();
        // The opacity box still shows 半透明, so 純色 gives 2, not 0.
        EXPECT_EQ(d.WorkFillKind, 2);
        EXPECT_FALSE(d.Command3->isEnabled());
        EXPECT_FALSE(d.Command4->isEnabled());
        d.Combo2->setCurrentIndex(0);
        d.Combo2_Click();
        EXPECT_EQ(d.WorkFillKind, 0);
        d.Combo1->setCurrentIndex(2);
        d.Combo1_Click();
        EXPECT_TRUE(d.Command4->isEnabled());
        // A gradation chosen, then ｷｬﾝｾﾙ.
        dialogs.onShow([](QDialog& g) {
            auto& gr = static_cast<MqpGrset&>(g);
            EXPECT_EQ(gr.windowTitle(), QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝ選択"));
            gr.LEAD_Click(12);
        });
        // The callback for the gradation chooser is registered before this click, because the
        // click opens that dialog and returns once it has closed.
        d.Command4->click();
        EXPECT_EQ(d.WorkGradationStyle, 3000);
        d.Command2->click();
        checked = true;
    });
    main->Palette->LEAD2_Click();
    // Without this flag the test would pass even if the dialog had never been shown.
    EXPECT_TRUE(checked);
    EXPECT_EQ(FillKind, 4);
    EXPECT_EQ(GradationStyle, 1002);

    // O K hands the working copy over.
    dialogs.onShow([](QDialog& dlg) {
        auto& d = static_cast<MqpPaset&>(dlg);
        d.Combo1->setCurrentIndex(2);
        d.Combo1_Click();
        d.WorkGradationStyle = 5004;
        d.Command1->click();
    });
    main->Palette->LEAD2_Click();
    // FillKind was still 4, so the opacity box opened on 半透明 and the gradation index 2 gives 6
    // rather than 5.
    EXPECT_EQ(FillKind, 6);
    EXPECT_EQ(GradationStyle, 5004);
}

TEST_F(Choosers, PatternPreviewWithoutPictureIsPlainAndSamplesFollowTheColours) {
    main->Palette->SetColour(3, Red);
    main->Palette->SetColour(4, Blue);
    PatternFile.clear();
    FillKind = 3;
    MqpPaset d(main->Palette, main.get());
    d.Form_Load();
    const QImage& p = d.LEAD1Picture;
    ASSERT_FALSE(p.isNull());
    // Opposite corners are compared: colour 1 in both means that colour 2 took no part in the
    // preview.
    EXPECT_EQ(p.pixel(0, 0), Red);
    EXPECT_EQ(p.pixel(p.width() - 1, p.height() - 1), Red);

    // Swapped colours: the samples run from the old colour 2 to the old colour 1.
    main->Palette->Image3_Click();
    MqpGrset g(&d, main->Palette);
    const QImage& s = g.Samples[1];  // style 1000, left to right
    // After the swap box 3 is blue and box 4 red. The limits of 200 leave room for end columns
    // that are not quite the pure colour.
    EXPECT_GT(qBlue(s.pixel(0, s.height() / 2)), 200);
    EXPECT_GT(qRed(s.pixel(s.width() - 1, s.height() / 2)), 200);
}

// The chooser's samples (855 twips) draw their lines every 120 twips; the
// palette's (615 twips) draw four a direction.
TEST_F(Choosers, HatchSamplesSpaceTheirLines) {
    // Counts inked rows in the middle column, which for horizontal lines one pixel thick equals
    // the number of lines. The mask removes the alpha byte before the comparison with white.
    const auto rowsWithInk = [](const QImage& img) {
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(img.width() / 2, y) & 0xFFFFFFu) != 0xFFFFFFu) ++rows;
        return rows;
    };
    MqpHach h(main->Palette, main.get());
    const QImage horizontal = h.Picture1[0]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(horizontal.width(), platform::Px(855));
    // Same formula as in HatchSampleImage: at 57 and 8 pixels, for example, it gives 7 lines.
    EXPECT_EQ(rowsWithInk(horizontal), (platform::Px(855) - 1) / platform::Px(120));
    const QImage palette = main->Palette->Picture2[0]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(rowsWithInk(palette), 4);
}

TEST_F(Choosers, HatchChooserSetsTheKindAndCancelKeepsIt) {
    HatchKind = 3;
    dialogs.onShow([](QDialog& dlg) {
        auto& h = static_cast<MqpHach&>(dlg);
        EXPECT_EQ(h.windowTitle(), QStringLiteral("ハッチング選択"));
        h.Command1->click();
    });
    // Picture2_Click ignores its argument, so the 3 has no influence on the kind that results.
    main->Palette->Picture2_Click(3);
    EXPECT_EQ(HatchKind, 3);
    dialogs.onShow([](QDialog& dlg) { static_cast<MqpHach&>(dlg).Picture1_Click(5); });
    main->Palette->Picture2_Click(3);
    EXPECT_EQ(HatchKind, 5);
    // isVisibleTo asks whether the sample would show if the palette did, so the check holds even
    // when the main window is not on screen.
    EXPECT_TRUE(main->Palette->Picture2[5]->isVisibleTo(main->Palette));
    EXPECT_FALSE(main->Palette->Picture2[3]->isVisibleTo(main->Palette));
}
