#include <gtest/gtest.h>

#include "base/run_error.h"
#include "platform/imaging/bitmap.h"

#include <random>

using namespace platform::imaging;

namespace {
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, Black = 0xFF000000, WhiteC = 0xFFFFFFFF;

int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::RunError& e) {
        return e.number();
    }
    return 0;
}

// 4 x 3, white with red at (1,1) and (2,1) and blue at (3,2).
Bitmap Sample(int bits = 24) {
    Bitmap b;
    b.create(4, 3, bits);
    b.setPixel(1, 1, Red);
    b.setPixel(2, 1, Red);
    b.setPixel(3, 2, Blue);
    return b;
}
}  // namespace

TEST(ImagingBitmap, DepthsStoreOnlyTheirColours) {
    struct Case {
        int bits;
        QRgb in, out;
    } cases[] = {
        {24, qRgb(255, 255, 254), qRgb(255, 255, 254)},
        {16, qRgb(255, 255, 254), qRgb(255, 255, 255)},  // 5-5-5: 254 and 255 are one level
        {16, qRgb(8, 16, 100), qRgb(8, 16, 99)},
        {16, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {8, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {8, qRgb(200, 100, 40), qRgb(182, 109, 0)},  // 3-3-2 palette
        {4, qRgb(250, 5, 5), qRgb(255, 0, 0)},       // nearest of the 16 colours
        {4, qRgb(180, 180, 180), qRgb(192, 192, 192)},
        {1, qRgb(200, 200, 200), qRgb(255, 255, 255)},
        {1, qRgb(90, 90, 90), qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Bitmap b;
        b.create(2, 1, c.bits);
        b.setPixel(0, 0, c.in);
        b.fill(c.in);
        EXPECT_EQ(b.pixel(1, 0), c.out) << c.bits << " bits, " << std::hex << c.in;
        EXPECT_EQ(StorableColour(c.in, c.bits), c.out);
    }
    // A picture taken at a depth is reduced to it.
    QImage img(1, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 255, 254));
    Bitmap b;
    b.setImage(img, 16);
    EXPECT_EQ(b.pixel(0, 0), WhiteC);
    EXPECT_EQ(b.bits(), 16);
}

TEST(ImagingBitmap, CreateRefusesBadSizesAndDepthsAndKeepsTheOldPicture) {
    Bitmap b = Sample();
    EXPECT_EQ(ErrorOf([&] { b.create(0, 10, 24); }), 20011);
    EXPECT_EQ(ErrorOf([&] { b.create(10, 0, 24); }), 20011);
    EXPECT_EQ(ErrorOf([&] { b.create(-3, 5, 24); }), 20011);
    EXPECT_EQ(ErrorOf([&] { b.create(10, 10, 12); }), 20027);
    EXPECT_EQ(b.size(), QSize(4, 3));
    EXPECT_EQ(b.pixel(1, 1), Red);
    EXPECT_EQ(ErrorOf([&] { b.pixel(4, 0); }), 20013);
    EXPECT_EQ(DecodeError(20011), QStringLiteral("幅または高さが不正です。"));
    EXPECT_EQ(DecodeError(20001), QStringLiteral("空きﾒﾓﾘが不足しています。"));
    EXPECT_EQ(DecodeError(20003), DecodeError(20001));
    EXPECT_EQ(DecodeError(20075), QStringLiteral("ﾗｲﾝ終端-(EOL) ｺｰﾄﾞの位置が不正です。"));
    EXPECT_EQ(DecodeError(20020), QString());
}

TEST(ImagingBitmap, RegionsFromAColourReplaceRemoveAndComplement) {
    Bitmap b = Sample();
    b.setRgnColor(Red, rgn::Replace);
    ASSERT_TRUE(b.hasRgn());
    EXPECT_EQ(b.rgnBounds(), QRect(1, 1, 2, 1));
    EXPECT_EQ(b.region().pixelCount(), 2);

    b.setRgnColor(WhiteC, rgn::Complement);  // red and blue
    EXPECT_EQ(b.rgnBounds(), QRect(1, 1, 3, 2));
    EXPECT_EQ(b.region().pixelCount(), 3);

    b.setRgnColor(Red, rgn::Remove);  // blue alone is left
    EXPECT_EQ(b.rgnBounds(), QRect(3, 2, 1, 1));

    b.setRgnColor(Blue, rgn::Remove);  // nothing left
    EXPECT_FALSE(b.hasRgn());
    EXPECT_TRUE(b.rgnBounds().isEmpty());

    b.setRgnColor(Black, rgn::Remove);  // removing from no region leaves none
    EXPECT_FALSE(b.hasRgn());
    EXPECT_EQ(ErrorOf([&] { b.setRgnColor(Red, 2); }), 20013);

    // A rectangle, clipped to the picture; fill inside it.
    b.setRgnRect(QRect(2, 0, 10, 2));
    EXPECT_EQ(b.rgnBounds(), QRect(2, 0, 2, 2));
    b.fillRgn(Black);
    EXPECT_EQ(b.pixel(2, 0), Black);
    EXPECT_EQ(b.pixel(3, 1), Black);
    EXPECT_EQ(b.pixel(1, 1), Red);
    EXPECT_EQ(b.pixel(3, 2), Blue);
    b.freeRgn();
    b.fillRgn(Red);  // no region: nothing
    EXPECT_EQ(b.pixel(0, 0), WhiteC);
}

TEST(ImagingBitmap, Combine288IsLimitedByBothRegionsAndBothBitmaps) {
    Bitmap src = Sample();
    src.setRgnColor(WhiteC, rgn::Complement);  // red (1,1), (2,1) and blue (3,2)
    Bitmap dst;
    dst.create(4, 3, 24);
    dst.fill(Black);

    // Without a destination region: the source's region carries over.
    Combine288(dst, QRect(0, 0, 4, 3), src, QPoint(0, 0));
    EXPECT_EQ(dst.pixel(1, 1), Red);
    EXPECT_EQ(dst.pixel(3, 2), Blue);
    EXPECT_EQ(dst.pixel(0, 0), Black);  // white source pixel outside the region

    // A destination region limits it further, and so do the bitmaps' edges.
    dst.fill(Black);
    dst.setRgnRect(QRect(2, 0, 2, 3));
    Combine288(dst, QRect(1, 0, 4, 3), src, QPoint(0, 0));  // shifted one to the right
    EXPECT_EQ(dst.pixel(1, 1), Black);                        // outside the destination region
    EXPECT_EQ(dst.pixel(2, 1), Red);                          // from source (1,1)
    EXPECT_EQ(dst.pixel(3, 1), Red);                          // from source (2,1)
    EXPECT_EQ(dst.pixel(3, 2), Black);                        // source (2,2) is not in its region

    // Without regions a plain copy; colours go to the destination's depth.
    Bitmap plain = Sample();
    Bitmap eight;
    eight.create(2, 2, 8);
    Combine288(eight, QRect(0, 0, 2, 2), plain, QPoint(1, 1));
    EXPECT_EQ(eight.pixel(0, 0), StorableColour(Red, 8));
    EXPECT_EQ(eight.pixel(1, 0), StorableColour(Red, 8));
    EXPECT_EQ(eight.pixel(0, 1), WhiteC);
}

TEST(ImagingBitmap, RegionsFromAMaskAndMoved) {
    Bitmap b = Sample();
    std::vector<std::uint8_t> mask(12, 0);
    mask[0] = mask[1] = mask[5] = 1;  // (0,0) (1,0) (1,1)
    b.setRgnMask(mask);
    EXPECT_EQ(b.rgnBounds(), QRect(0, 0, 2, 2));
    EXPECT_EQ(b.region().pixelCount(), 3);
    std::vector<std::uint8_t> cut(12, 0);
    cut[5] = 1;
    b.setRgnMask(cut, rgn::Remove);
    EXPECT_EQ(b.region().pixelCount(), 2);
    EXPECT_EQ(b.rgnMask()[1], 1);
    EXPECT_EQ(b.rgnMask()[5], 0);
    b.setRgnMask(cut, rgn::Complement);
    EXPECT_EQ(b.region().pixelCount(), 11);
    EXPECT_EQ(ErrorOf([&] { b.setRgnMask(std::vector<std::uint8_t>(5, 1)); }), err::BadParameter);

    // Moving: pixels pushed off the bitmap drop out; all gone leaves no region.
    b.setRgnMask(mask);
    b.offsetRgn(2, 1);
    EXPECT_EQ(b.rgnBounds(), QRect(2, 1, 2, 2));
    EXPECT_TRUE(b.region().contains(3, 2));
    b.offsetRgn(1, 0);
    EXPECT_EQ(b.region().pixelCount(), 1);  // (3, 1) only
    b.offsetRgn(5, 0);
    EXPECT_FALSE(b.hasRgn());
    EXPECT_EQ(b.rgnMask(), std::vector<std::uint8_t>(12, 0));
}

// The one-pass copy through a colour stores what the colour region and the
// masked copy store, at every depth and with or without a destination region.
TEST(ImagingBitmap, CopyOmittingAColourMatchesTheMaskedCopy) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(0, 3);
    const QRgb colours[] = {WhiteC, Red, Blue, qRgb(254, 255, 255)};
    for (int srcBits : {24, 8}) {
        for (int dstBits : {24, 16, 4}) {
            for (bool dstRegion : {false, true}) {
                Bitmap src;
                src.create(9, 5, srcBits);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 9; ++x) src.setPixel(x, y, colours[pick(rng)]);
                Bitmap masked, onePass;
                masked.create(7, 6, dstBits);  // narrower and taller than src
                masked.fill(qRgb(30, 60, 90));
                if (dstRegion) masked.setRgnRect(QRect(2, 1, 4, 4));
                onePass = masked;
                Bitmap keyed = src;
                keyed.setRgnColor(WhiteC, rgn::Complement);
                const QRect box = keyed.rgnBounds();
                Combine288(masked, box, keyed, box.topLeft());
                CombineOmitting(onePass, src, WhiteC);
                EXPECT_EQ(onePass.image(), masked.image()) << srcBits << " " << dstBits << " " << dstRegion;
            }
        }
    }
    // Nothing to copy onto an empty bitmap is not an error; something is.
    Bitmap none, white;
    white.create(2, 2, 24);
    CombineOmitting(none, white, WhiteC);
    EXPECT_EQ(ErrorOf([&] { CombineOmitting(none, Sample(), WhiteC); }), 20013);
}
