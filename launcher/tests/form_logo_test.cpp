/*
 * Checks that the splash has its fixed pixel size, no window frame and a drawing on a white
 * ground.
 */
#include "launcher/form_logo.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

TEST(FormLogo, WhiteSplashOfItsDesignedSizeWithTheLogoDrawn) {
    launcher::FormLogo logo;
    logo.Form_Load();
    // At 15 twips to the pixel, 5310 / 15 = 354 and 4425 / 15 = 295.
    EXPECT_EQ(logo.size(), QSize(354, 295));  // 5310 x 4425 twips
    EXPECT_EQ(logo.Picture1->geometry(), QRect(0, 0, 354, 295));
    EXPECT_TRUE(logo.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QImage picture = logo.Picture1->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(354, 295));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += picture.pixelColor(x, y) != QColor(Qt::white);
    // The house and the name cover a noticeable part, the white a larger one.
    EXPECT_GT(drawn, 2000);
    // Half of 354 x 295 = 104430 pixels is 52215.
    EXPECT_LT(drawn, picture.width() * picture.height() / 2);
}
