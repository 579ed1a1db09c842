// Reading whole pictures that leave pixels out, and telling pictures cut
// short from whole ones.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageWriter>

#include "platform/imaging/imaging.h"
#include "platform/imaging/picture_files.h"

#include <array>
#include <cstring>
#include <vector>

using namespace platform::imaging;

namespace {

constexpr int W = 40, H = 30;
constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Grey = 0xFF808080;

// A bottom-up BMP of W x H with a four-colour palette (red, green, blue,
// grey) and the given run-length data (1: 8 bits, 2: 4 bits a pixel).
QByteArray RunLengthFile(int compression, const QByteArray& data) {
    QByteArray b;
    auto u16 = [&](int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](quint32 v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    const int offset = 14 + 40 + 4 * 4;
    b.append("BM");
    u32(quint32(offset + data.size()));
    u32(0);
    u32(offset);
    u32(40), u32(W), u32(H);
    u16(1), u16(compression == 1 ? 8 : 4);
    u32(quint32(compression)), u32(quint32(data.size())), u32(2835), u32(2835), u32(4), u32(0);
    for (QRgb c : {Red, Green, Blue, Grey}) b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    return b + data;
}

QByteArray Bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v) b.append(char(x));
    return b;
}

// Pixels a file gives: on the row `fileRow` as the file counts them (0 the
// bottom one), from x for n pixels, in the colours given in turn.
struct Span {
    int fileRow, x, n;
    std::vector<QRgb> colours;
};

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A picture of W x H read and let go: its memory is what the decoder of the
// next picture is likely given.
void OpenAnotherPicture(const QString& folder) {
    QImage other(W, H, QImage::Format_RGB32);
    other.fill(qRgb(1, 2, 3));
    QImage other8(W, H, QImage::Format_Indexed8);
    other8.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6)});
    other8.fill(1);
    const QString path = folder + QStringLiteral("/other.bmp");
    other8.save(path, "bmp");
    QImage read;
    EXPECT_EQ(LoadPicture(path, 1, read), 0);
}

// A picture through ImageMagick, the reader outside this program.
QImage MagickRead(const QString& path) {
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    EXPECT_FALSE(convert.isEmpty()) << "ImageMagick's convert is needed";
    QProcess p;
    // ImageMagick reads a picture that ends early and says so (exit code 1).
    p.start(convert, {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    QImage img;
    img.loadFromData(p.readAllStandardOutput(), "PPM");
    return img.convertToFormat(QImage::Format_RGB32);
}

QByteArray Converted(const QString& folder, const QImage& img, const QStringList& options, const QString& to) {
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    EXPECT_FALSE(convert.isEmpty()) << "ImageMagick's convert is needed";
    const QString in = folder + QStringLiteral("/in.png"), out = folder + QStringLiteral("/out");
    EXPECT_TRUE(img.save(in, "png"));
    QProcess p;
    p.start(convert, QStringList{in} + options + QStringList{to + out});
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QImage Stripes(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, (y / 4) % 3 == 0 ? Red : (y / 4) % 3 == 1 ? Blue : Green);
    return img;
}

}  // namespace

// A whole run-length BMP may end its picture early, jump over pixels or end
// a row short: every pixel it does not give is MissingPartColour, whatever
// the picture opened before left in memory, and the pixels it gives are those
// an outside reader finds. Such a file is whole, not cut short.
TEST(PictureReadFiles, RunLengthPixelsLeftOutAreTheMissingColour) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int compression;
        QByteArray data;
        std::vector<Span> given;
    };
    QByteArray shortRows8, shortRows4;
    std::vector<Span> shortGiven8, shortGiven4;
    for (int y = 0; y < H; ++y) {
        shortRows8 += Bytes({10, y % 3, 0, 0});
        shortGiven8.push_back({y, 0, 10, {y % 3 == 0 ? Red : y % 3 == 1 ? Green : Blue}});
        // 4 bits: 7 pixels of green and blue in turn, then the row ends.
        shortRows4 += Bytes({7, 0x12, 0, 0});
        shortGiven4.push_back({y, 0, 7, {Green, Blue}});
    }
    shortRows8 += Bytes({0, 1});
    shortRows4 += Bytes({0, 1});
    const Case cases[] = {
        {"8 bits, the picture ends after one run", 1, Bytes({W, 0, 0, 1}), {{0, 0, W, {Red}}}},
        {"8 bits, jumps", 1,
         Bytes({5, 1, 0, 2, 10, 2, 3, 2, 0, 0, W, 0, 0, 0, 0, 2, 0, 20, 4, 3, 0, 1}),
         {{0, 0, 5, {Green}}, {2, 15, 3, {Blue}}, {3, 0, W, {Red}}, {24, 0, 4, {Grey}}}},
        {"8 bits, rows ended short", 1, shortRows8, shortGiven8},
        {"8 bits, pixels given one by one", 1, Bytes({0, 5, 3, 2, 1, 0, 3, 0, 0, 1}),
         {{0, 0, 5, {Grey, Blue, Green, Red, Grey}}}},
        {"4 bits, the picture ends after one run", 2, Bytes({7, 0x12, 0, 1}), {{0, 0, 7, {Green, Blue}}}},
        {"4 bits, pixels given one by one and a jump", 2, Bytes({0, 3, 0x30, 0x10, 0, 2, 4, 5, 2, 0x33, 0, 1}),
         {{0, 0, 3, {Grey, Red, Green}}, {5, 7, 2, {Grey}}}},
        {"4 bits, rows ended short", 2, shortRows4, shortGiven4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("rle.bmp"));
        Write(file, RunLengthFile(c.compression, c.data));
        QImage expected(W, H, QImage::Format_RGB32);
        expected.fill(MissingPartColour);
        for (const Span& s : c.given)
            for (int i = 0; i < s.n; ++i) expected.setPixel(s.x + i, H - 1 - s.fileRow, s.colours[size_t(i) % s.colours.size()]);
        OpenAnotherPicture(dir.path());
        QImage got;
        ASSERT_EQ(LoadPicture(file, 1, got), 0);
        ASSERT_EQ(got.format(), QImage::Format_RGB32);
        ASSERT_EQ(got.size(), QSize(W, H));
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            wrong += std::memcmp(got.constScanLine(y), expected.constScanLine(y), size_t(W) * 4) != 0;
        EXPECT_EQ(wrong, 0) << "rows not as the file gives them";
        EXPECT_FALSE(PictureCutShort(file));
        // The pixels given are those ImageMagick reads.
        const QImage outside = MagickRead(file);
        ASSERT_EQ(outside.size(), got.size());
        for (const Span& s : c.given)
            for (int i = 0; i < s.n; ++i) {
                const int x = s.x + i, y = H - 1 - s.fileRow;
                EXPECT_EQ(got.pixel(x, y), outside.pixel(x, y)) << x << "," << y;
            }
        // Every reader built on it gives the same picture.
        QImage as24;
        ASSERT_TRUE(Load24(file, as24));
        EXPECT_EQ(as24.convertToFormat(QImage::Format_RGB32), got);
    }
}

// A GIF cut short is cut short, so the user is told, and opens with what it
// holds and the rest in the missing colour, whatever the picture opened
// before left in memory. The whole file is not cut short.
TEST(PictureReadFiles, CutGifsAreToldAndOpenWithTheRestMissing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture"));

    // GIF, every length from just after its colour table to one byte short.
    QImage checks(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) checks.setPixel(x, y, std::array{Red, Green, Blue, Grey}[size_t((x * 7 + y * 3 + x * y) % 4)]);
    const QByteArray gif = Converted(dir.path(), checks, {QStringLiteral("-colors"), QStringLiteral("4")},
                                     QStringLiteral("GIF:"));
    ASSERT_TRUE(gif.startsWith("GIF8"));
    Write(file, gif);
    EXPECT_FALSE(PictureCutShort(file));
    const QImage whole = MagickRead(file);
    ASSERT_EQ(whole.size(), QSize(W, H));
    int cutsRead = 0, cutsWithMissing = 0;
    for (qsizetype keep = 13 + 12; keep < gif.size() - 1; keep += 3) {
        SCOPED_TRACE(keep);
        Write(file, gif.left(keep));
        EXPECT_TRUE(PictureCutShort(file));
        OpenAnotherPicture(dir.path());
        QImage got;
        if (LoadPicture(file, 1, got) != 0) continue;
        ++cutsRead;
        ASSERT_EQ(got.size(), QSize(W, H));
        // What the file holds comes first, as in the whole file; the rest is missing.
        bool missingSeen = false;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const QRgb p = got.pixel(x, y);
                if (p == MissingPartColour) missingSeen = true;
                else ASSERT_TRUE(!missingSeen && p == whole.pixel(x, y)) << x << "," << y;
            }
        cutsWithMissing += missingSeen;
    }
    EXPECT_GT(cutsRead, 5);
    EXPECT_GT(cutsWithMissing, 5);

}

// A JPEG cut after an earlier segment that holds an end-of-image marker of
// its own (a thumbnail) is cut short; the whole file is not.
TEST(PictureReadFiles, JpegsCutAfterAThumbnailAreCutShort) {
    QTemporaryDir dir;
    const QImage stripes = Stripes(W, H);
    const QString file = dir.filePath(QStringLiteral("picture"));
    // A thumbnail in an application segment before the picture.
    QByteArray thumb, main;
    {
        QBuffer b(&thumb);
        b.open(QIODevice::WriteOnly);
        QImageWriter(&b, "jpeg").write(stripes.scaled(8, 6));
    }
    {
        QBuffer b(&main);
        b.open(QIODevice::WriteOnly);
        QImageWriter(&b, "jpeg").write(stripes);
    }
    const QByteArray app = QByteArray("Exif\0\0", 6) + thumb;
    QByteArray jpeg = main.left(2) + Bytes({0xFF, 0xE1, int((app.size() + 2) >> 8), int((app.size() + 2) & 0xFF)}) + app +
                      main.mid(2);
    Write(file, jpeg);
    EXPECT_FALSE(PictureCutShort(file));
    ASSERT_EQ(MagickRead(file).size(), QSize(W, H)) << "the made file is not a whole JPEG";
    const qsizetype pictureStart = 2 + 4 + app.size();
    for (qsizetype keep : {pictureStart + 4, pictureStart + (main.size() - 2) / 2, jpeg.size() - 2}) {
        SCOPED_TRACE(keep);
        Write(file, jpeg.left(keep));
        EXPECT_TRUE(PictureCutShort(file));
    }
}

namespace {

// A BMP header of any size and kind followed by `data` (a palette of
// `colours` entries, all grey, when bpp is 8 or fewer).
QByteArray BmpOf(qint32 w, qint32 h, int bpp, int compression, const QByteArray& data) {
    QByteArray b;
    auto u16 = [&](int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](quint32 v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    const int colours = bpp <= 8 ? 1 << bpp : 0;
    const int offset = 14 + 40 + 4 * colours;
    b.append("BM");
    u32(quint32(offset + data.size()));
    u32(0);
    u32(quint32(offset));
    u32(40), u32(quint32(w)), u32(quint32(h));
    u16(1), u16(bpp);
    u32(quint32(compression)), u32(quint32(data.size())), u32(2835), u32(2835), u32(quint32(colours)), u32(0);
    for (int i = 0; i < colours; ++i) b.append(char(0x80)).append(char(0x80)).append(char(0x80)).append(char(0));
    return b + data;
}

// The most memory the process has held (kB), since the last reset.
qint64 PeakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
bool ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

}  // namespace

// A BMP whose file cannot hold the picture it declares is refused before a
// picture of that size is made (or its file padded out to it): a run-length
// file may declare at most 512 pixels a byte, a file of plain rows must hold
// a sixteenth of them, beyond a million pixels. Pictures that hold what they
// declare (and small files cut short) still open.
TEST(PictureReadFiles, BmpsThatCannotHoldWhatTheyDeclareAreRefusedBeforeAllocating) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.bmp"));
    QByteArray rleRuns;  // 1 KB of runs, then the end of the picture
    for (int i = 0; i < 500; ++i) rleRuns += Bytes({255, 1});
    rleRuns += Bytes({0, 1});
    struct Case {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"1 KB run-length file of 8192 x 8192", BmpOf(8192, 8192, 8, 1, rleRuns)},
        {"84-byte plain file of 8192 x 8192", BmpOf(8192, 8192, 24, 0, QByteArray(30, '\x11'))},
        {"top-down plain file cut to a 17th", BmpOf(2048, -2048, 24, 0, QByteArray(2048 * 2048 * 3 / 17, '\x22'))},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        Write(file, c.bytes);
        ASSERT_TRUE(ResetPeak());
        const qint64 before = PeakKb();
        QImage got;
        EXPECT_NE(LoadPicture(file, 1, got), 0);
        EXPECT_TRUE(got.isNull());
        EXPECT_LT(PeakKb() - before, 16 * 1024) << "kB held while refusing";
        QSize size;
        EXPECT_NE(PictureInfo(file, 1, size), 0);
    }

    // Held whole: a run-length picture of one colour (runs of 255), a
    // 1-bit plain one; and a plain file holding half its rows, and a small
    // one holding none, open as cut.
    QByteArray runs;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 8; ++x) runs += Bytes({255, 1});
        runs += Bytes({8, 1, 0, 0});
    }
    runs += Bytes({0, 1});
    const QByteArray oneBit = BmpOf(4096, 2048, 1, 0, QByteArray(4096 / 8 * 2048, '\xFF'));
    const struct Opened {
        const char* name;
        QByteArray bytes;
        QSize size;
        bool cut;
    } opened[] = {
        {"run-length of one colour", BmpOf(2048, 1024, 8, 1, runs), {2048, 1024}, false},
        {"1-bit plain", oneBit, {4096, 2048}, false},
        {"plain, half its rows", BmpOf(1500, 1000, 24, 0, QByteArray(4500 * 500, '\x33')), {1500, 1000}, true},
        {"small plain, no rows", BmpOf(1000, 1000, 24, 0, QByteArray()), {1000, 1000}, true},
    };
    for (const Opened& c : opened) {
        SCOPED_TRACE(c.name);
        Write(file, c.bytes);
        QImage got;
        ASSERT_EQ(LoadPicture(file, 1, got), 0);
        EXPECT_EQ(got.size(), c.size);
        EXPECT_EQ(PictureCutShort(file), c.cut);
        if (!c.cut) {
            EXPECT_EQ(got, QImage::fromData(c.bytes).convertToFormat(QImage::Format_RGB32));
        } else {
            EXPECT_EQ(got.pixel(0, 0), MissingPartColour);
            EXPECT_EQ(got.pixel(0, c.size.height() - 1), c.bytes.size() > 100 ? qRgb(0x33, 0x33, 0x33) : MissingPartColour);
        }
    }
}

// A plain BMP holding a sixteenth of its rows, whose picture the decoder
// would refuse as too large to make, is refused before its file is padded
// out to the rows it declares.
TEST(PictureReadFiles, ACutBmpTooLargeToDecodeIsRefusedBeforeItIsPadded) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.bmp"));
    const int w = 7300, h = 7330;  // 214 MB of rows, a picture of 214 MB
    const qint64 held = qint64(w) * 4 * h / 16 + 64;
    Write(file, BmpOf(w, h, 32, 0, QByteArray(qsizetype(held), '\x33')));
    ASSERT_TRUE(ResetPeak());
    const qint64 before = PeakKb();
    QImage got;
    EXPECT_NE(LoadPicture(file, 1, got), 0);
    EXPECT_TRUE(got.isNull());
    EXPECT_LT(PeakKb() - before, 2 * held / 1024 + 16 * 1024) << "kB held while refusing";
}
