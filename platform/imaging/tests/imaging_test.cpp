#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "platform/imaging/imaging.h"
#include "platform/imaging/picture_files.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::imaging;

namespace {
constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF;

// 3 x 2: red green blue / white white blue.
QImage Sample() {
    QImage img(3, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, Red);
    img.setPixel(1, 0, Green);
    img.setPixel(2, 0, Blue);
    img.setPixel(0, 1, White);
    img.setPixel(1, 1, White);
    img.setPixel(2, 1, Blue);
    return img;
}
}  // namespace

TEST(Imaging, LoadsAt24BitsAndRefusesWhatIsNoPicture) {
    QTemporaryDir dir;
    const QString bmp = dir.filePath("p.bmp");
    ASSERT_TRUE(Sample().save(bmp, "BMP"));
    QImage img;
    ASSERT_TRUE(Load24(bmp, img));
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
    EXPECT_EQ(img.pixel(1, 0), Green);
    EXPECT_FALSE(Load24(dir.filePath("missing.bmp"), img));
    EXPECT_TRUE(img.isNull());
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("BM not really");
    junk.close();
    EXPECT_FALSE(Load24(junk.fileName(), img));
}

TEST(Imaging, QuarterTurnsClockwise) {
    struct Case {
        int angle;
        bool enlarge;
        QSize size;
        QPoint redAt;  // where the top-left red pixel lands
    };
    const Case cases[] = {
        {9000, true, {2, 3}, {1, 0}},   // clockwise: top-left goes to top-right
        {27000, true, {2, 3}, {0, 2}},  // counter-clockwise: top-left goes to bottom-left
        {18000, false, {3, 2}, {2, 1}},
        {0, false, {3, 2}, {0, 0}},
        {4500, true, {3, 2}, {0, 0}},  // not a quarter turn: unchanged
    };
    for (const auto& c : cases) {
        const QImage r = Rotate(Sample(), c.angle, c.enlarge);
        EXPECT_EQ(r.size(), c.size) << c.angle;
        EXPECT_EQ(r.pixel(c.redAt), Red) << c.angle;
    }
    // Without enlarging a quarter turn keeps the size and fills white.
    const QImage kept = Rotate(Sample(), 9000, false);
    EXPECT_EQ(kept.size(), QSize(3, 2));
    EXPECT_EQ(kept.pixel(0, 0), White);
}

TEST(Imaging, FitKeepsAspectInsideTheBox) {
    EXPECT_EQ(FitInside({200, 100}, {100, 100}), QSize(100, 50));
    EXPECT_EQ(FitInside({100, 200}, {100, 100}), QSize(50, 100));
    EXPECT_EQ(FitInside({10, 10}, {40, 20}), QSize(20, 20));
    EXPECT_TRUE(FitInside({10, 10}, {0, 20}).isEmpty());
    EXPECT_EQ(Resized(Sample(), {6, 4}).size(), QSize(6, 4));
    EXPECT_EQ(Resized(Sample(), {6, 4}).pixel(5, 3), Blue);
}

TEST(Imaging, RegionAndCombineThroughWhite) {
    QImage sheet(10, 10, QImage::Format_RGB32);
    sheet.fill(White);
    EXPECT_TRUE(RegionNotOfColour(sheet, White).isEmpty());
    sheet.setPixel(2, 3, Red);
    sheet.setPixel(6, 8, Blue);
    EXPECT_EQ(RegionNotOfColour(sheet, White), QRect(QPoint(2, 3), QPoint(6, 8)));

    QImage dest(4, 4, QImage::Format_RGB32);
    dest.fill(Green);
    const int n = CombineTransparent(dest, {2, 3}, Sample());  // partly outside
    EXPECT_EQ(n, 2);                                            // red and green of row 0
    EXPECT_EQ(dest.pixel(2, 3), Red);
    EXPECT_EQ(dest.pixel(3, 3), Green);
    EXPECT_EQ(dest.pixel(1, 3), Green);
    QImage d2(3, 2, QImage::Format_RGB32);
    d2.fill(Green);
    CombineTransparent(d2, {0, 0}, Sample());
    EXPECT_EQ(d2.pixel(0, 1), Green);  // white of the source leaves the destination
    EXPECT_EQ(d2.pixel(2, 1), Blue);
}

// A picture name that is a pipe (or a device) is refused at once by every
// reader, never waited on: a reader stuck opening the pipe is let go by
// opening the pipe's other end, and the case fails.
TEST(Imaging, PipesAndDevicesAreNoPictures) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("PART.bmp");
    const QByteArray fifoName = QFile::encodeName(fifo);
    ASSERT_EQ(::mkfifo(fifoName.constData(), 0644), 0);
    QImage img;
    QSize size;
    struct Case {
        const char* reader;
        QString path;
        std::function<int()> read;  // its answer
        int expected;
    } cases[] = {
        {"LoadPicture", fifo, [&] { return LoadPicture(fifo, 1, img); }, err::CannotOpen},
        {"PictureInfo", fifo, [&] { return PictureInfo(fifo, 1, size); }, err::CannotOpen},
        {"PageCount", fifo, [&] { return PageCount(fifo); }, 0},
        {"SniffPicture", fifo, [&] { return int(SniffPicture(fifo)); }, int(PictureKind::Unknown)},
        {"PictureCutShort", fifo, [&] { return int(PictureCutShort(fifo)); }, 0},
        {"Load24", fifo, [&] { return int(Load24(fifo, img)); }, 0},
        {"LoadPicture of a device", "/dev/zero", [&] { return LoadPicture("/dev/zero", 1, img); }, err::CannotOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        auto answer = std::async(std::launch::async, c.read);
        bool stuck = false;
        while (answer.wait_for(std::chrono::seconds(stuck ? 0 : 3)) != std::future_status::ready) {
            stuck = true;
            const int w = ::open(fifoName.constData(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(stuck) << "waited on the pipe";
        EXPECT_EQ(answer.get(), c.expected);
    }
}
