// The sheet preview of the layout windows as it shows on the screen: each
// placed drawing's name reads whole inside its frame, at the preview sizes
// of an 800 x 600 and of a 1024 x 768 screen.
#include "platform/canvas.h"
#include "shared/plot/sheet_preview.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

using shared::plot::SheetFrame;

QImage Drawn(QSize px, const std::vector<SheetFrame>& frames) {
    platform::Canvas c(px.width(), px.height());
    c.SetBackColor(platform::RGB(255, 255, 255));
    c.Scale(130, 60, 550, 355);
    shared::plot::DrawSheetPreview(c, frames);
    return c.image().copy();
}
QImage Drawn(QSize px, const SheetFrame& f) { return Drawn(px, std::vector<SheetFrame>{f}); }

TEST(SheetPreview, PlacedNamesReadWholeInsideTheirFrames) {
    // The preview at the layout windows' sizes on the two screens, and the
    // names of both programs' drawings, in frames of the sizes they place.
    for (const QSize px : {QSize(640, 450), QSize(884, 621), QSize(420, 295)}) {
        for (const SheetFrame& named : {SheetFrame{150, 80, 100, 60, QStringLiteral("平面1F")},
                                       SheetFrame{201.3, 97.7, 50, 30, QStringLiteral("柱伏１Ｆ")}}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(px.width()).arg(px.height()).arg(named.name).toStdString());
            SheetFrame blank = named;
            blank.name.clear();
            const QImage with = Drawn(px, named), without = Drawn(px, blank);
            // The name's own ink: the pixels its print changes.
            QRect ink;
            int count = 0;
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y)) {
                        ink |= QRect(x, y, 1, 1);
                        ++count;
                    }
            ASSERT_GT(count, 20);
            // Clear of the frame's lines: a pixel between them and the ink.
            platform::Canvas scale(px.width(), px.height());
            scale.Scale(130, 60, 550, 355);
            const QRect frame(QPoint(scale.PixelX(named.x), scale.PixelY(named.y)),
                              QPoint(scale.PixelX(named.x + named.w), scale.PixelY(named.y + named.h)));
            EXPECT_TRUE(frame.adjusted(2, 2, -2, -2).contains(ink))
                << "ink " << ink.x() << "," << ink.y() << " in frame " << frame.x() << "," << frame.y();
            // Every pixel of the name shows: the same ink as on a blank sheet.
            platform::Canvas c(px.width(), px.height());
            c.SetBackColor(platform::RGB(255, 255, 255));
            c.Cls();
            c.Scale(130, 60, 550, 355);
            c.SetFontSize(9);
            c.SetFontName(QStringLiteral("ＭＳ ゴシック"));
            c.SetCurrentX(named.x);
            c.SetCurrentY(named.y);
            c.Print(named.name);
            int whole = 0;
            for (int y = 0; y < c.image().height(); ++y)
                for (int x = 0; x < c.image().width(); ++x) whole += (c.image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_EQ(count, whole);
        }
    }
}

// A frame moved into the plot area over another one for want of room (the
// layout says so): both names still show whole, the later frame's fill
// laid under the earlier frame's name, not over it.
TEST(SheetPreview, NameOfAFrameCoveredByALaterFrameStillShows) {
    const QSize px(640, 450);
    const SheetFrame under{150, 80, 100, 60, QStringLiteral("平面1F")};
    const SheetFrame over{140, 70, 120, 80, QStringLiteral("立面")};
    SheetFrame blank = under;
    blank.name.clear();
    const QImage alone = Drawn(px, under), bare = Drawn(px, blank);
    const QImage both = Drawn(px, {under, over});
    int ink = 0, shown = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixel(x, y) != bare.pixel(x, y) && (alone.pixel(x, y) & 0xFFFFFF) == 0) {
                ++ink;
                shown += (both.pixel(x, y) & 0xFFFFFF) == 0;
            }
    ASSERT_GT(ink, 20);
    EXPECT_EQ(shown, ink);
}

}  // namespace
