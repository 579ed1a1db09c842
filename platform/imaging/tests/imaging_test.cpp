#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include "platform/imaging/imaging.h"
#include "platform/imaging/picture_files.h"
#include "platform/rm3d/rm3d.h"

#include <algorithm>
#include <cstring>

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

namespace {

// A picture with a different colour in every row and column, so that a row
// out of place or left over from another picture shows.
QImage Stripes(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (y * 53 + x * 7) % 256, (x * y) % 256));
    return img;
}

QByteArray Encoded(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buffer, format)) << format;
    return bytes;
}

// A BMP of 24 bits stored from the top row down (a negative height).
QByteArray TopDownBmp(const QImage& img) {
    QByteArray b = Encoded(img, "bmp");
    const int rowBytes = (img.width() * 3 + 3) / 4 * 4, offset = 54, h = img.height();
    QByteArray rows = b.mid(offset);
    for (int y = 0; y < h; ++y) b.replace(offset + y * rowBytes, rowBytes, rows.mid((h - 1 - y) * rowBytes, rowBytes));
    const qint32 negative = -h;
    std::memcpy(b.data() + 22, &negative, 4);
    return b;
}

// An 8-bit run-length BMP, written by ImageMagick.
QByteArray RunLengthBmp(const QString& folder, const QImage& img) {
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    EXPECT_FALSE(convert.isEmpty()) << "ImageMagick's convert is needed";
    const QString in = folder + QStringLiteral("/rle-in.png"), out = folder + QStringLiteral("/rle.bmp");
    EXPECT_TRUE(img.save(in, "png"));
    QProcess p;
    p.start(convert, {in, QStringLiteral("-colors"), QStringLiteral("16"), QStringLiteral("-type"), QStringLiteral("Palette"),
                      QStringLiteral("-compress"), QStringLiteral("RLE"), QStringLiteral("BMP3:") + out});
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_EQ(quint8(b.at(30)), 1) << "not run-length";
    return b;
}

// An uncompressed RGB TIFF of one strip whose directory comes right after
// the header, before the pixels.
QByteArray DirectoryFirstTiff(const QImage& img) {
    QByteArray b("II*\0", 4);
    auto u16 = [&](int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](quint32 v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    const int entries = 9, bitsAt = 8 + 2 + entries * 12 + 4, dataAt = bitsAt + 6;
    u32(8);
    u16(entries);
    auto entry = [&](int tag, int type, quint32 value) {
        u16(tag), u16(type), u32(1);
        if (type == 3) u16(int(value)), u16(0);
        else u32(value);
    };
    entry(256, 3, quint32(img.width()));
    entry(257, 3, quint32(img.height()));
    u16(258), u16(3), u32(3), u32(quint32(bitsAt));  // 8, 8, 8 bits a sample
    entry(259, 3, 1);
    entry(262, 3, 2);
    entry(273, 4, quint32(dataAt));
    entry(277, 3, 3);
    entry(278, 3, quint32(img.height()));
    entry(279, 4, quint32(img.width() * img.height() * 3));
    u32(0);
    u16(8), u16(8), u16(8);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            b.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
    return b;
}

// The TIFF our own writer makes (its directory after the pixels).
QByteArray TiffFile(const QString& folder, const QImage& img) {
    const QString path = folder + QStringLiteral("/whole.tif");
    EXPECT_EQ(SaveTiffPages(path, {&img}, 24), 0);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace

// A file cut short opens with what it holds and the rest in the one colour of
// missing parts, byte for byte, even where the picture read before it left
// its pixels in the memory the decoder is given; PNG and TIFF files cut short
// are refused. Every reader (LoadPicture, Load24, a 3D texture) gives the same.
TEST(Imaging, CutFilesGiveTheirRowsAndTheRestInOneColour) {
    QTemporaryDir dir;
    const int w = 60, h = 40;
    const QImage stripes = Stripes(w, h);
    const QImage indexed = stripes.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    struct Case {
        const char* name;
        QByteArray whole;
        double keep;           // share of the file kept
        int heldFrom, heldTo;  // the rows the cut file holds; -1: where the decoder finds the end
        bool refused;
    };
    const QByteArray bmp24 = Encoded(stripes, "bmp"), bmp8 = Encoded(indexed, "bmp");
    const double rows15 = (54 + 15.5 * ((w * 3 + 3) / 4 * 4)) / double(bmp24.size());
    const Case cases[] = {
        // Bottom-up files keep their lowest rows: 15.5 rows of 24 bits hold 15.
        {"bmp 24 bottom-up", bmp24, rows15, h - 15, h, false},
        {"bmp 24 top-down", TopDownBmp(stripes), rows15, 0, 15, false},
        {"bmp headers only", bmp24, 64.0 / double(bmp24.size()), 0, 0, false},
        {"bmp header cut", bmp24, 40.0 / double(bmp24.size()), 0, 0, true},
        {"bmp 8", bmp8, 0.5, -1, -1, false},
        {"bmp 8 palette cut", bmp8, 600.0 / double(bmp8.size()), 0, 0, false},
        {"bmp run-length", RunLengthBmp(dir.path(), stripes), 0.6, -1, -1, false},
        {"jpeg", Encoded(stripes, "jpeg"), 0.6, -1, -1, false},
        {"png", Encoded(stripes, "png"), 0.6, 0, 0, true},
    };
    platform::rm3d::Root root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("cut"));
        const QByteArray cut = c.whole.left(qsizetype(c.whole.size() * c.keep));
        ASSERT_LT(cut.size(), c.whole.size());
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(cut);
        }
        // Another picture of the same size read and let go first: its memory
        // is what the decoder of the next one is likely given.
        {
            QImage other(w, h, QImage::Format_RGB32);
            other.fill(qRgb(1, 2, 3));
            QImage other8(w, h, QImage::Format_Indexed8);
            other8.fill(7);
        }
        QImage got;
        const int n = LoadPicture(file, 1, got);
        if (c.refused) {
            EXPECT_NE(n, 0);
            EXPECT_TRUE(got.isNull());
            continue;
        }
        ASSERT_EQ(n, 0);
        ASSERT_EQ(got.size(), QSize(w, h));
        EXPECT_TRUE(PictureCutShort(file));
        const QImage whole = QImage::fromData(c.whole).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(whole.size(), got.size());
        // Rows held come out as in the whole file, the others all in the one colour.
        int filled = 0, held = 0, changes = 0;
        bool wasMissing = false;
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(got.constScanLine(y));
            const bool missing = std::all_of(row, row + w, [](QRgb p) { return p == MissingPartColour; });
            const bool asWhole = std::memcmp(row, whole.constScanLine(y), size_t(w) * 4) == 0;
            if (c.heldFrom >= 0) EXPECT_TRUE(y >= c.heldFrom && y < c.heldTo ? asWhole : missing) << "row " << y;
            else EXPECT_TRUE(missing || asWhole) << "row " << y;
            filled += missing;
            held += asWhole;
            changes += y > 0 && missing != wasMissing;
            wasMissing = missing;
        }
        if (c.heldFrom < 0) {
            // One block of each: the missing rows above (BMP) or below (JPEG) the rows held.
            EXPECT_GT(filled, 0);
            EXPECT_GT(held, 0);
            EXPECT_EQ(changes, 1);
        }
        // The same picture through the 24-bit reader.
        QImage as24;
        ASSERT_TRUE(Load24(file, as24));
        EXPECT_EQ(as24.convertToFormat(QImage::Format_RGB32), got);
        const QString texture = file + QStringLiteral(".") + QString::fromLatin1(c.name).section(u' ', 0, 0);
        ASSERT_TRUE(QFile::copy(file, texture));
        EXPECT_EQ(root.LoadTexture(texture)->image().convertToFormat(QImage::Format_RGB32), got);
        QFile::remove(texture);
    }
    // A TIFF cut inside its pixels (its directory comes first, as many
    // writers put it) is refused, as is one cut before its directory.
    for (const QByteArray& whole : {DirectoryFirstTiff(stripes), TiffFile(dir.path(), stripes)}) {
        const QString tif = dir.filePath(QStringLiteral("cut.tif"));
        QFile t(tif);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(whole.left(whole.size() / 2));
        t.close();
        QImage got;
        EXPECT_NE(LoadPicture(tif, 1, got), 0);
        EXPECT_TRUE(got.isNull());
        // Whole, it reads.
        ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(whole);
        t.close();
        ASSERT_EQ(LoadPicture(tif, 1, got), 0);
        EXPECT_EQ(got, stripes);
    }
}
