/*
 * Checks quarter turns, nearest-pixel stretching, reduction to the fixed palette and the BMP
 * writer on small pictures made in memory. The tests share nothing but the Gradient helper, so
 * their order does not matter. The last test goes from reduction to a file on disk, then reads
 * that file back through Qt and through ImageMagick's identify, so the writer is not judged by its
 * own code.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/texture_bitmap.h"

using namespace platform::imaging;

namespace {

// A picture with no symmetry, so every turn and flip shows.
QImage Gradient(int w, int h) {
    // std::max(1, w - 1) keeps the division valid for a picture one pixel wide or high. In an 8 x
    // 8 picture red runs from 0 at x = 0 to 255 at x = 7, and green does the same down the rows.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), (x * y) & 0xFF));
    return img;
}

}  // namespace

TEST(TextureBitmap, QuarterTurnsGiveThePictureBack) {
    // A square, a wide and a tall size: an odd turn exchanges the sides, and a mix-up of width and
    // height would not show on the square.
    for (const QSize s : {QSize(8, 8), QSize(16, 8), QSize(8, 16)}) {
        const QImage p = Gradient(s.width(), s.height());
        EXPECT_EQ(QuarterTurn(QuarterTurn(p, -1), 1), p) << s.width();
        if (s.width() == s.height()) {
            EXPECT_EQ(QuarterTurn(QuarterTurn(QuarterTurn(QuarterTurn(p, 1), 1), 1), 1), p);
            EXPECT_EQ(QuarterTurn(p, 1).pixel(s.width() - 1, 0), p.pixel(0, 0));  // top-left goes top-right
        }
        EXPECT_EQ(QuarterTurn(p, 1).size(), s.transposed());
        EXPECT_EQ(QuarterTurn(p, 2).size(), s);
        EXPECT_EQ(QuarterTurn(p, -1), QuarterTurn(p, 3));
    }
}

TEST(TextureBitmap, StretchTakesNearestPixels) {
    const QImage big = StretchNearest(Gradient(640, 480), QSize(256, 256));
    EXPECT_EQ(big.size(), QSize(256, 256));
    // Doubling the width samples source column (2x + 1) * 2 / 8, so columns 0 and 1 give 0,
    // columns 2 and 3 give 1, and the edge falls at x = 2 without blending.
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, 0xFF000000);
    two.setPixel(1, 0, 0xFFFFFFFF);
    const QImage wide = StretchNearest(two, QSize(4, 2));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(wide.pixel(x, y), x < 2 ? 0xFF000000u : 0xFFFFFFFFu);
}

TEST(TextureBitmap, ReductionUsesTheFixedPaletteAndKeepsWhite) {
    QImage p = Gradient(64, 64);
    p.setPixel(3, 3, 0xFFFFFFFF);
    const QImage r = ReduceTo8Bit(p);
    ASSERT_EQ(r.format(), QImage::Format_Indexed8);
    ASSERT_EQ(r.colorCount(), 256);
    const auto pal = FixedPalette(8);
    EXPECT_EQ(r.colorTable(), QList<QRgb>(pal.begin(), pal.end()));
    QImage white(8, 8, QImage::Format_RGB32);
    white.fill(0xFFFFFFFF);
    const QImage rw = ReduceTo8Bit(white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(rw.pixel(x, y), 0xFFFFFFFFu);
    // Diffusion keeps the mean: a mid grey that no palette colour matches
    // averages out close to itself.
    QImage grey(32, 32, QImage::Format_RGB32);
    // Error pushed past the side edges or below the last row is lost, so the mean over the 32 x 32
    // = 1024 pixels is compared with a tolerance.
    grey.fill(qRgb(100, 100, 100));
    const QImage rg = ReduceTo8Bit(grey);
    long sum = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) sum += qRed(rg.pixel(x, y));
    EXPECT_NEAR(double(sum) / 1024, 100.0, 3.0);
    // A 1-bit picture is raised to the same form.
    QImage mono(8, 8, QImage::Format_Mono);
    mono.fill(1);
    EXPECT_EQ(ReduceTo8Bit(mono).format(), QImage::Format_Indexed8);
}

TEST(TextureBitmapFiles, EightBitBmpReadsBackHereAndInImageMagick) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.bmp");
    const QImage reduced = ReduceTo8Bit(Gradient(30, 17));  // a width that needs row padding
    WriteBmp8(path, reduced);
    QImage back(path);
    ASSERT_FALSE(back.isNull());
    ASSERT_EQ(back.size(), QSize(30, 17));
    // Colours are compared, not indexes, so the check does not depend on the format Qt's reader
    // picks.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(back.pixel(x, y), reduced.pixel(x, y)) << x << "," << y;
    const QString identify = QStandardPaths::findExecutable("identify");
    if (identify.isEmpty()) FAIL() << "identify is missing (scripts/setup.sh installs it)";
    QProcess p;
    p.start(identify, {"-format", "%w %h %z\n", path});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    EXPECT_EQ(out, "30 17 8") << out.toStdString();
    // The same QProcess can be started again because the wait above made sure the first run has
    // ended.
    p.start(identify, {"-verbose", path});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString verbose = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(verbose.contains("Colormap entries: 256")) << verbose.left(2000).toStdString();
}
