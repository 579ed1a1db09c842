#include "platform/imaging/picture_files.h"

#include "platform/imaging/bitmap.h"

#include "base/record_file.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

#include <tiffio.h>

#include <Magick++.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::imaging {

namespace {

// libtiff's messages go nowhere: failures come back as numbers. The
// handlers belong to each open file, so neither the global handlers nor
// those another library installs (ImageMagick's TIFF coder) are called.
int SilentTiffHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* t) const {
        if (t) TIFFClose(t);
    }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr OpenTiff(const QString& path, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return TiffPtr();
    TIFFOpenOptionsSetErrorHandlerExtR(options, SilentTiffHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, SilentTiffHandler, nullptr);
    TiffPtr tif(TIFFOpenExt(QFile::encodeName(path).constData(), mode, options));
    TIFFOpenOptionsFree(options);
    return tif;
}

bool SizeAllowed(qint64 w, qint64 h) {
    return w >= 1 && h >= 1 && w <= MaxPictureSide && h <= MaxPictureSide && w * h <= MaxPicturePixels;
}

// Why a file cannot be had at all (0 when it can be opened for reading).
int OpenProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return err::FileNotFound;
    if (info.isDir()) return err::CannotOpen;
    QFile f;
    if (!OpenPictureFile(f, path)) return err::CannotOpen;
    return 0;
}

const char* QtFormatOf(PictureKind k) {
    switch (k) {
    case PictureKind::Bmp: return "bmp";
    case PictureKind::Jpeg: return "jpeg";
    case PictureKind::Png: return "png";
    case PictureKind::Tga: return "tga";
    case PictureKind::Gif: return "gif";
    default: return nullptr;
    }
}

int TiffSetPage(TIFF* tif, int page, QSize& size) {
    if (page < 1 || !TIFFSetDirectory(tif, tdir_t(page - 1))) return err::BadParameter;
    uint32_t w = 0, h = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h)) return err::ReadError;
    if (!SizeAllowed(w, h)) return w == 0 || h == 0 ? err::BadSize : err::NoMemory;
    size = QSize(int(w), int(h));
    return 0;
}


// ---- Coders outside Qt -----------------------------------------------------------------

void InitMagick() {
    static const bool once = [] {
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::width(MagickCore::MagickSizeType(MaxPictureSide));
        Magick::ResourceLimits::height(MagickCore::MagickSizeType(MaxPictureSide));
        Magick::ResourceLimits::area(MagickCore::MagickSizeType(MaxPicturePixels));
        Magick::ResourceLimits::memory(MagickCore::MagickSizeType(512) << 20);
        Magick::ResourceLimits::map(MagickCore::MagickSizeType(512) << 20);
        Magick::ResourceLimits::disk(MagickCore::MagickSizeType(1) << 30);
        return true;
    }();
    (void)once;
}

const char* MagickCoderOf(PictureKind k) {
    switch (k) {
    case PictureKind::Pcx: return "PCX";
    case PictureKind::Psd: return "PSD";
    case PictureKind::Pict: return "PICT";
    case PictureKind::Cals: return "CALS";
    case PictureKind::MacPaint: return "MAC";
    case PictureKind::PhotoCd: return "PCD";
    case PictureKind::Wmf: return "WMF";
    default: return nullptr;
    }
}

// ImageMagick reads the file's bytes with the coder named: the path never
// reaches it, so nothing in a name ("[...]", "coder:") can change what it does.
inline constexpr qint64 MaxCodedFileBytes = 256LL * 1024 * 1024;

int MagickPicture(const char* coder, const QString& path, QSize& size, QImage* out) {
    InitMagick();
    QFile f;
    if (!OpenPictureFile(f, path)) return err::CannotOpen;
    if (f.size() > MaxCodedFileBytes) return err::NoMemory;
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) return err::ReadError;
    try {
        const Magick::Blob blob(bytes.constData(), size_t(bytes.size()));
        Magick::Image im;
        im.quiet(true);
        im.magick(coder);
        if (!out) {
            im.ping(blob);
        } else {
            im.read(blob);
        }
        const qint64 w = qint64(im.columns()), h = qint64(im.rows());
        if (!SizeAllowed(w, h)) return w == 0 || h == 0 ? err::BadSize : err::NoMemory;
        size = QSize(int(w), int(h));
        if (!out) return 0;
        std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * 3);
        im.write(0, 0, size_t(w), size_t(h), "RGB", Magick::CharPixel, rgb.data());
        QImage img(size, QImage::Format_RGB32);
        if (img.isNull()) return err::NoMemory;
        for (int y = 0; y < size.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            const std::uint8_t* p = rgb.data() + size_t(y) * size_t(w) * 3;
            for (int x = 0; x < size.width(); ++x, p += 3) row[x] = qRgb(p[0], p[1], p[2]);
        }
        *out = std::move(img);
        return 0;
    } catch (const Magick::ErrorResourceLimit&) {
        return err::NoMemory;
    } catch (const Magick::ErrorMissingDelegate&) {
        return err::BadFormat;
    } catch (const Magick::ErrorCorruptImage&) {
        return err::ReadError;
    } catch (const Magick::ErrorFileOpen&) {
        return err::CannotOpen;
    } catch (const Magick::Exception&) {
        return out ? err::ReadError : err::BadFormat;
    } catch (const std::bad_alloc&) {
        return err::NoMemory;
    }
}

// Runs an outside converter (argument list, no shell) with a time limit;
// false when it is missing, fails or overruns.
bool RunConverter(const QString& program, const QStringList& args, QByteArray* output) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(exe, args, QIODevice::ReadOnly);
    if (!p.waitForStarted(10000)) return false;
    QByteArray data;
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(200);
        data += p.readAllStandardOutput();
        p.readAllStandardError();
        if (data.size() > MaxPicturePixels * 3 + 4096 || t.elapsed() > 30000) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
    }
    data += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    if (output) *output = std::move(data);
    return true;
}

// GEM: the size from the header, the pixels through gemtopnm.
int GemPicture(const QString& path, QSize& size, QImage* out) {
    QFile f;
    if (!OpenPictureFile(f, path)) return err::CannotOpen;
    const QByteArray h = f.read(16);
    if (h.size() < 16) return err::ReadError;
    auto word = [&](int i) { return (int(std::uint8_t(h[2 * i])) << 8) | int(std::uint8_t(h[2 * i + 1])); };
    const qint64 w = word(6), hgt = word(7);
    if (!SizeAllowed(w, hgt)) return w == 0 || hgt == 0 ? err::BadSize : err::NoMemory;
    size = QSize(int(w), int(hgt));
    if (!out) return QStandardPaths::findExecutable(QStringLiteral("gemtopnm")).isEmpty() ? err::BadFormat : 0;
    QByteArray pnm;
    if (QStandardPaths::findExecutable(QStringLiteral("gemtopnm")).isEmpty()) return err::BadFormat;
    if (!RunConverter(QStringLiteral("gemtopnm"), {path}, &pnm)) return err::ReadError;
    QImage img;
    if (!img.loadFromData(pnm, "PNM") || img.size() != size) return err::ReadError;
    *out = img.convertToFormat(QImage::Format_RGB32);
    return out->isNull() ? err::NoMemory : 0;
}

// EPS: the size from the bounding box at 72 dots an inch, the pixels through
// Ghostscript in its safe mode.
int EpsPicture(const QString& path, QSize& size, QImage* out) {
    QFile f;
    if (!OpenPictureFile(f, path)) return err::CannotOpen;
    const QByteArray head = f.read(64 * 1024);
    const qsizetype at = head.indexOf("%%BoundingBox:");
    if (at < 0) return err::BadFormat;
    const QList<QByteArray> v = head.mid(at + 14, head.indexOf('\n', at) - at - 14).simplified().split(' ');
    if (v.size() < 4) return err::BadFormat;
    bool ok[4];
    double b[4];
    for (int i = 0; i < 4; ++i) b[i] = v[i].toDouble(&ok[i]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) return err::BadFormat;
    const double w = std::ceil(b[2] - b[0]), hgt = std::ceil(b[3] - b[1]);
    if (!(w >= 1 && hgt >= 1 && w <= MaxPictureSide && hgt <= MaxPictureSide && w * hgt <= double(MaxPicturePixels)))
        return w < 1 || hgt < 1 ? err::BadSize : err::NoMemory;
    size = QSize(int(w), int(hgt));
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty()) return err::BadFormat;
    if (!out) return 0;
    QTemporaryDir dir;
    if (!dir.isValid()) return err::CannotOpen;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    if (!RunConverter(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                             QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"),
                                             QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r72"),
                                             QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                                             QStringLiteral("-sOutputFile=") + png, QStringLiteral("--"), path},
                      nullptr))
        return err::ReadError;
    QImageReader reader(png, "png");
    const QSize s = reader.size();
    if (!s.isValid() || !SizeAllowed(s.width(), s.height())) return err::ReadError;
    const QImage img = reader.read();
    if (img.isNull()) return err::ReadError;
    *out = img.convertToFormat(QImage::Format_RGB32);
    size = out->size();
    return 0;
}

int ExternalPicture(PictureKind kind, const QString& path, QSize& size, QImage* out) {
    if (kind == PictureKind::Gem) return GemPicture(path, size, out);
    if (kind == PictureKind::Eps) return EpsPicture(path, size, out);
    if (const char* coder = MagickCoderOf(kind)) return MagickPicture(coder, path, size, out);
    return err::BadFormat;
}

// ---- Files cut short -------------------------------------------------------------------

// Where a BMP keeps its rows, from its file and information headers (the
// Windows forms and the 12-byte OS/2 one).
struct BmpLayout {
    qint64 offset = 0, width = 0, height = 0, bpp = 0, compression = 0;
    bool bottomUp = true;  // the last row of the picture is stored first
    qint64 rowBytes() const { return ((width * bpp + 31) / 32) * 4; }
    bool plainRows() const {
        return (compression == 0 || compression == 3 || compression == 6) &&
               (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
    }
    bool runLength() const { return (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4); }
};

bool ReadBmpLayout(const QByteArray& h, BmpLayout& l) {
    auto u8 = [&](int i) { return quint32(std::uint8_t(h[i])); };
    auto le16 = [&](int i) { return u8(i) | u8(i + 1) << 8; };
    auto le32 = [&](int i) { return le16(i) | le16(i + 2) << 16; };
    if (h.size() < 26) return false;
    l.offset = le32(10);
    const quint32 headerSize = le32(14);
    if (headerSize == 12) {
        l.width = le16(18);
        l.height = le16(20);
        l.bpp = le16(24);
        l.compression = 0;
        l.bottomUp = true;
        return true;
    }
    if (headerSize < 40 || h.size() < 34) return false;
    l.width = std::abs(qint64(qint32(le32(18))));
    const qint64 height = qint32(le32(22));
    l.bottomUp = height > 0;
    l.height = std::abs(height);
    l.bpp = le16(28);
    l.compression = le32(30);
    return true;
}

// The rows (in the order the file stores them) that a run-length BMP holds
// whole before its data ends: the row the data ends in counts as missing.
qint64 RunLengthRowsHeld(const QByteArray& b, const BmpLayout& l) {
    auto u8 = [&](qint64 i) { return int(std::uint8_t(b[qsizetype(i)])); };
    const qint64 end = b.size();
    qint64 pos = l.offset, y = 0;
    while (y < l.height) {
        if (pos + 2 > end) return y;
        const int count = u8(pos), code = u8(pos + 1);
        pos += 2;
        if (count > 0) continue;  // a run of one colour
        if (code == 0) {          // end of a row
            ++y;
            continue;
        }
        if (code == 1) return l.height;  // end of the picture
        if (code == 2) {                 // a jump right and down
            if (pos + 2 > end) return y;
            y += u8(pos + 1);
            pos += 2;
            continue;
        }
        // `code` pixels given one by one, padded to a whole word.
        const qint64 bytes = l.compression == 1 ? code : (code + 1) / 2;
        pos += bytes + (bytes & 1);
        if (pos > end) return y;
    }
    return l.height;
}

// Whether a BMP file of `fileSize` bytes can hold the picture its header
// declares, judged before anything of that size is made. A picture of up to
// BmpFreePixels pixels is never refused on this ground (a small file cut
// short still opens with its rows). Beyond it, a file of plain rows must hold
// at least 1/BmpPlainShare of the bytes its rows take, and a run-length file
// may declare at most BmpRunLengthPixelsPerByte pixels a byte of the file: its
// longest run gives 255 pixels for two bytes (127.5 a byte), and the cap
// leaves four times that for rows ended early, jumps and an early end of the
// picture, which give pixels without bytes. Anything else (a header of a
// kind this reader does not judge) is left to the decoder.
inline constexpr qint64 BmpFreePixels = 1024 * 1024;
inline constexpr qint64 BmpPlainShare = 16;
inline constexpr qint64 BmpRunLengthPixelsPerByte = 512;

bool BmpFileHoldsItsPicture(const QByteArray& header, qint64 fileSize) {
    BmpLayout l;
    if (!ReadBmpLayout(header, l)) return true;
    const qint64 pixels = l.width * l.height;
    if (pixels <= BmpFreePixels) return true;
    if (l.runLength()) return pixels <= BmpRunLengthPixelsPerByte * fileSize;
    if (l.plainRows()) return l.offset + l.rowBytes() * l.height <= BmpPlainShare * fileSize;
    return true;
}

// A run-length BMP decoded here rather than by Qt: the format lets a file
// leave pixels out (the picture ended early, a jump, a row ended short), and
// those, like the row a file cut short ends in, are MissingPartColour; no
// pixel is left as the memory was. Runs past the right edge are dropped, as
// is anything below the last row. Palette entries the file does not have are
// black.
int DecodeRunLengthBmp(const QByteArray& b, const BmpLayout& l, QImage& out) {
    if (!l.runLength() || !SizeAllowed(l.width, l.height)) return err::ReadError;
    auto u8 = [&](qint64 i) { return int(std::uint8_t(b[qsizetype(i)])); };
    auto le32 = [&](qint64 i) { return quint32(u8(i)) | quint32(u8(i + 1)) << 8 | quint32(u8(i + 2)) << 16 | quint32(u8(i + 3)) << 24; };
    const qint64 end = b.size();
    if (end < 54) return err::ReadError;
    const qint64 headerSize = le32(14);
    const int most = 1 << l.bpp;
    qint64 colours = le32(46);
    if (colours <= 0 || colours > most) colours = most;
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    const qint64 table = 14 + headerSize;
    for (qint64 i = 0; i < colours; ++i) {
        const qint64 at = table + i * 4;
        if (at + 3 > std::min(end, l.offset)) break;
        palette[size_t(i)] = qRgb(u8(at + 2), u8(at + 1), u8(at));
    }
    QImage img(int(l.width), int(l.height), QImage::Format_RGB32);
    if (img.isNull()) return err::NoMemory;
    img.fill(MissingPartColour);
    const qint64 w = l.width, h = l.height;
    qint64 pos = l.offset, x = 0, y = 0;  // y counts rows as the file stores them
    auto put = [&](int index) {
        if (x < w && y < h) {
            const int row = int(l.bottomUp ? h - 1 - y : y);
            reinterpret_cast<QRgb*>(img.scanLine(row))[x] = palette[size_t(index)];
        }
        ++x;
    };
    auto cut = [&] {
        // The row the data ends in counts as missing, as the cut-file test
        // (RunLengthRowsHeld) has it.
        if (y < h) {
            const int row = int(l.bottomUp ? h - 1 - y : y);
            QRgb* p = reinterpret_cast<QRgb*>(img.scanLine(row));
            std::fill(p, p + w, MissingPartColour);
        }
    };
    const bool rle8 = l.compression == 1;
    while (y < h) {
        if (pos + 2 > end) {
            cut();
            break;
        }
        const int count = u8(pos), code = u8(pos + 1);
        pos += 2;
        if (count > 0) {  // a run: one index (RLE8) or two taken in turn (RLE4)
            for (int i = 0; i < count; ++i) put(rle8 ? code : (i & 1) ? code & 0x0F : code >> 4);
            continue;
        }
        if (code == 0) {  // end of a row
            ++y;
            x = 0;
            continue;
        }
        if (code == 1) break;  // end of the picture
        if (code == 2) {       // a jump right and down
            if (pos + 2 > end) {
                cut();
                break;
            }
            x += u8(pos);
            y += u8(pos + 1);
            pos += 2;
            continue;
        }
        // `code` indexes given one by one, padded to a whole word.
        const qint64 bytes = rle8 ? code : (code + 1) / 2;
        if (pos + bytes + (bytes & 1) > end) {
            cut();
            break;
        }
        for (int i = 0; i < code; ++i) {
            const int v = rle8 ? u8(pos + i) : u8(pos + i / 2);
            put(rle8 ? v : (i & 1) ? v & 0x0F : v >> 4);
        }
        pos += bytes + (bytes & 1);
    }
    out = std::move(img);
    return 0;
}

// Where a GIF's data ends against its blocks.
enum class GifEnd { Whole, CutAfterFirstImage, CutInFirstImage };

GifEnd GifDataEnd(const QByteArray& b) {
    auto u8 = [&](qint64 i) { return int(std::uint8_t(b[qsizetype(i)])); };
    const qint64 end = b.size();
    if (end < 13) return GifEnd::CutInFirstImage;
    qint64 pos = 13;
    if (u8(10) & 0x80) pos += 3LL * (2LL << (u8(10) & 7));
    bool image = false;  // a whole image seen
    const GifEnd cut = GifEnd::CutInFirstImage;
    auto subBlocks = [&]() {  // false when the data ends inside them
        while (pos < end) {
            const int n = u8(pos);
            pos += 1 + n;
            if (n == 0) return pos <= end;
        }
        return false;
    };
    while (pos < end) {
        const int block = u8(pos++);
        if (block == 0x3B) return GifEnd::Whole;  // the trailer
        if (block == 0x21) {                      // an extension: its label, then sub-blocks
            ++pos;
            if (!subBlocks()) return image ? GifEnd::CutAfterFirstImage : cut;
            continue;
        }
        if (block != 0x2C) return image ? GifEnd::CutAfterFirstImage : cut;  // not a GIF block: damaged
        if (pos + 9 > end) return image ? GifEnd::CutAfterFirstImage : cut;
        const int flags = u8(pos + 8);
        pos += 9;
        if (flags & 0x80) pos += 3LL * (2LL << (flags & 7));
        ++pos;  // the code size
        if (pos > end || !subBlocks()) return image ? GifEnd::CutAfterFirstImage : cut;
        image = true;
    }
    // Ended at a block's edge without the trailer: whole when an image was read.
    return image ? GifEnd::Whole : cut;
}

// True when a JPEG's markers, walked from the start, reach the end-of-image
// marker: the bytes FF D9 inside a segment (a thumbnail's own end) do not count.
bool JpegReachesEnd(const QByteArray& b) {
    auto u8 = [&](qint64 i) { return int(std::uint8_t(b[qsizetype(i)])); };
    const qint64 end = b.size();
    qint64 pos = 2;
    while (pos < end) {
        while (pos < end && u8(pos) != 0xFF) ++pos;  // bytes of no meaning between segments
        while (pos < end && u8(pos) == 0xFF) ++pos;
        if (pos >= end) return false;
        const int m = u8(pos++);
        if (m == 0xD9) return true;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a segment
        if (pos + 2 > end) return false;
        pos += (u8(pos) << 8) | u8(pos + 1);
        if (pos > end) return false;
        if (m != 0xDA) continue;
        // Entropy-coded data after a scan's header: up to the next marker
        // that is not a stuffed byte or a restart.
        for (;;) {
            while (pos < end && u8(pos) != 0xFF) ++pos;
            if (pos + 1 >= end) return false;
            const int next = u8(pos + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
                continue;
            }
            if (next == 0xFF) {
                ++pos;
                continue;
            }
            break;
        }
    }
    return false;
}

QImage DecodeBytes(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    return reader.read();
}

void FillRows(QImage& img, int from, int to) {
    for (int y = std::max(0, from); y < std::min(to, img.height()); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(row, row + img.width(), MissingPartColour);
    }
}

// A BMP or JPEG that ends early: what the file holds, the rest in
// MissingPartColour.
//
// A BMP decoder reads the rows there are and leaves the others as the memory
// was; the rows of plain (uncompressed) files are therefore given to it in
// full, the missing ones as zeros, and the rows the file lacks (the one it
// ends in too) are filled afterwards. A run-length file is walked to the row
// its data ends in.
//
// A JPEG decoder makes up the blocks after the end of the data; where they
// begin is found by decoding the file a second time with bytes of no meaning
// after its end: the first row that comes out different is the first that
// depends on data the file lacks, and it and every later row are filled.
int LoadCutPicture(PictureKind kind, const QString& path, QImage& out) {
    QFile file;
    if (!OpenPictureFile(file, path)) return err::CannotOpen;
    if (file.size() > MaxCodedFileBytes) return err::NoMemory;
    QByteArray bytes = file.readAll();
    QImage img;
    int from = 0, to = 0;  // the rows to fill, as the picture runs from the top
    if (kind == PictureKind::Bmp) {
        BmpLayout l;
        if (!ReadBmpLayout(bytes, l) || !SizeAllowed(l.width, l.height)) return err::ReadError;
        qint64 held = 0;
        if (l.offset >= bytes.size()) {
            // No row at all: nothing is decoded (nor padded out to a pixel
            // offset that may lie anywhere).
            out = QImage(int(l.width), int(l.height), QImage::Format_RGB32);
            if (out.isNull()) return err::NoMemory;
            out.fill(MissingPartColour);
            return 0;
        }
        if (l.plainRows()) {
            // A picture the decoder would refuse to make is refused before
            // the file is padded out to the rows it declares.
            if (const int limitMb = QImageReader::allocationLimit();
                limitMb > 0 && l.width * l.height * 4 > qint64(limitMb) * 1024 * 1024)
                return err::ReadError;
            held = std::clamp<qint64>((bytes.size() - l.offset) / l.rowBytes(), 0, l.height);
            const qint64 whole = l.offset + l.rowBytes() * l.height;
            if (bytes.size() < whole) bytes.resize(qsizetype(whole), '\0');
        } else if (l.runLength()) {
            return DecodeRunLengthBmp(bytes, l, out);
        } else {
            return err::ReadError;
        }
        img = DecodeBytes(bytes, "bmp");
        if (img.isNull()) return err::ReadError;
        from = l.bottomUp ? 0 : int(held);
        to = l.bottomUp ? int(l.height - held) : int(l.height);
    } else if (kind == PictureKind::Gif) {
        // The GIF decoder starts from a cleared picture: what the file did
        // not give is still clear (transparent pixels are too, and show in
        // the same colour).
        img = DecodeBytes(bytes, "gif");
        if (img.isNull()) return err::ReadError;
        if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
            img = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (row[x] == 0) row[x] = MissingPartColour;
        }
        out = img.convertToFormat(QImage::Format_RGB32);
        return out.isNull() ? err::NoMemory : 0;
    } else {
        img = DecodeBytes(bytes, "jpeg");
        if (img.isNull()) return err::ReadError;
        img = img.convertToFormat(QImage::Format_RGB32);
        QByteArray longer = bytes;
        std::uint32_t seed = 12345;
        for (int i = 0; i < 4096; ++i) {
            seed = seed * 1103515245u + 12345u;
            longer.append(char(1 + (seed >> 16) % 254));  // never a marker's 0xFF
        }
        const QImage other = DecodeBytes(longer, "jpeg").convertToFormat(QImage::Format_RGB32);
        from = 0;
        if (!other.isNull() && other.size() == img.size()) {
            const qsizetype rowBytes = qsizetype(img.width()) * 4;
            while (from < img.height() && std::memcmp(img.constScanLine(from), other.constScanLine(from), size_t(rowBytes)) == 0)
                ++from;
        }
        to = img.height();
    }
    out = img.convertToFormat(QImage::Format_RGB32);
    if (out.isNull()) return err::NoMemory;
    FillRows(out, from, to);
    return 0;
}

}  // namespace

bool OpenPictureFile(QFile& f, const QString& path) { return base::OpenRegularFile(f, path); }

PictureKind SniffPicture(const QString& path) {
    QFile f;
    if (!OpenPictureFile(f, path)) return PictureKind::Unknown;
    const QByteArray h = f.read(2056);
    auto at = [&](qsizetype off, const char* sig, int n) {
        return h.size() >= off + n && std::memcmp(h.constData() + off, sig, size_t(n)) == 0;
    };
    auto starts = [&](const char* sig, int n) { return at(0, sig, n); };
    auto byte = [&](qsizetype i) { return i < h.size() ? int(std::uint8_t(h[i])) : -1; };
    auto ext = [&](const char* e) { return path.endsWith(QLatin1String(e), Qt::CaseInsensitive); };
    if (starts("BM", 2)) return PictureKind::Bmp;
    if (starts("\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
    if (starts("\x89PNG", 4)) return PictureKind::Png;
    if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4)) return PictureKind::Tiff;
    if (starts("GIF8", 4)) return PictureKind::Gif;
    if (starts("8BPS\0\1", 6)) return PictureKind::Psd;
    if (starts("\xD7\xCD\xC6\x9A", 4) || starts("\1\0\x09\0", 4) || starts("\2\0\x09\0", 4)) return PictureKind::Wmf;
    if (starts("srcdocid:", 9) || starts("rorient:", 8) || starts("version: MIL-STD-1840", 21)) return PictureKind::Cals;
    if (at(2048, "PCD_", 4)) return PictureKind::PhotoCd;
    if (starts("\xC5\xD0\xD3\xC6", 4) || (starts("%!PS-Adobe-", 11) && h.left(h.indexOf('\n')).contains("EPSF")))
        return PictureKind::Eps;
    if (byte(0) == 0x0A && byte(1) >= 0 && byte(1) <= 5 && byte(2) == 1 &&
        (byte(3) == 1 || byte(3) == 2 || byte(3) == 4 || byte(3) == 8))
        return PictureKind::Pcx;
    // PICT: a 512-byte header, the picture size and frame, then the version.
    if ((ext(".pct") || ext(".pict") || ext(".pic")) && (at(522, "\x00\x11\x02\xFF", 4) || at(522, "\x11\x01", 2)))
        return PictureKind::Pict;
    // GEM: version 1, a header of 8 or more words, 1 to 8 planes.
    if (ext(".img") && h.size() >= 16 && byte(0) == 0 && byte(1) == 1 && byte(2) == 0 && byte(3) >= 8 && byte(4) == 0 &&
        byte(5) >= 1 && byte(5) <= 8)
        return PictureKind::Gem;
    // MacPaint in its MacBinary wrapper (file type "PNTG").
    if (ext(".mac") && h.size() >= 640 && byte(0) == 0 && byte(1) >= 1 && byte(1) <= 63 && at(65, "PNTG", 4))
        return PictureKind::MacPaint;
    // TGA has no signature: only a name ending in ".tga" with a header of
    // a colour-map type and an image type that TGA defines.
    if (ext(".tga") && h.size() >= 18) {
        const int mapType = byte(1), type = byte(2);
        const bool typeOk = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
        if (mapType <= 1 && typeOk) return PictureKind::Tga;
    }
    return PictureKind::Unknown;
}

int PageCount(const QString& path) {
    if (OpenProblem(path) != 0) return 0;
    const PictureKind kind = SniffPicture(path);
    if (kind == PictureKind::Unknown) return 0;
    if (kind != PictureKind::Tiff) return 1;
    TiffPtr tif = OpenTiff(path, "r");
    if (!tif) return 0;
    return int(std::min<tdir_t>(TIFFNumberOfDirectories(tif.get()), 65535));
}

int PictureInfo(const QString& path, int page, QSize& size) {
    size = QSize();
    if (const int n = OpenProblem(path)) return n;
    const PictureKind kind = SniffPicture(path);
    if (kind == PictureKind::Unknown) return err::BadFormat;
    if (kind == PictureKind::Tiff) {
        TiffPtr tif = OpenTiff(path, "r");
        if (!tif) return err::BadFormat;
        return TiffSetPage(tif.get(), page, size);
    }
    if (page != 1) return err::BadParameter;
    if (!QtFormatOf(kind)) {
        const int n = ExternalPicture(kind, path, size, nullptr);
        if (n != 0) size = QSize();
        return n;
    }
    // The size a BMP or PNG header claims, checked before any decoder sees it.
    {
        QFile f;
        const QByteArray h = OpenPictureFile(f, path) ? f.read(34) : QByteArray();
        auto u8 = [&](int i) { return qint64(std::uint8_t(h[i])); };
        auto le32 = [&](int i) { return qint32(quint32(u8(i) | u8(i + 1) << 8 | u8(i + 2) << 16 | u8(i + 3) << 24)); };
        auto be32 = [&](int i) { return qint64(u8(i) << 24 | u8(i + 1) << 16 | u8(i + 2) << 8 | u8(i + 3)); };
        qint64 w = -1, hgt = -1;
        if (kind == PictureKind::Bmp && h.size() >= 26 && le32(14) >= 40) {
            w = le32(18);
            hgt = std::abs(qint64(le32(22)));
        } else if (kind == PictureKind::Png && h.size() >= 24) {
            w = be32(16);
            hgt = be32(20);
        }
        if (w >= 0 && !SizeAllowed(w, hgt)) return w == 0 || hgt == 0 ? err::BadSize : err::NoMemory;
        if (kind == PictureKind::Bmp && !BmpFileHoldsItsPicture(h, f.size())) return err::ReadError;
    }
    QFile file;
    if (!OpenPictureFile(file, path)) return err::CannotOpen;
    QImageReader reader(&file, QtFormatOf(kind));
    reader.setDecideFormatFromContent(false);
    QSize s = reader.size();
    // A BMP stored from the top row down has a negative height, which the
    // reader passes on.
    if (kind == PictureKind::Bmp) s.setHeight(std::abs(s.height()));
    if (!s.isValid()) return err::BadFormat;
    if (!SizeAllowed(s.width(), s.height())) return s.isEmpty() ? err::BadSize : err::NoMemory;
    size = s;
    return 0;
}

int LoadPicture(const QString& path, int page, QImage& out) {
    out = QImage();
    QSize size;
    if (const int n = PictureInfo(path, page, size)) return n;
    const PictureKind kind = SniffPicture(path);
    if (kind == PictureKind::Tiff) {
        TiffPtr tif = OpenTiff(path, "r");
        if (!tif || TiffSetPage(tif.get(), page, size) != 0) return err::ReadError;
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tif.get(), message)) return err::BadFormat;
        QImage img;
        try {
            img = QImage(size, QImage::Format_RGB32);
        } catch (const std::bad_alloc&) {
            return err::NoMemory;
        }
        if (img.isNull()) return err::NoMemory;
        std::vector<uint32_t> raster;
        try {
            raster.resize(size_t(size.width()) * size_t(size.height()));
        } catch (const std::bad_alloc&) {
            return err::NoMemory;
        }
        if (!TIFFReadRGBAImageOriented(tif.get(), uint32_t(size.width()), uint32_t(size.height()), raster.data(),
                                       ORIENTATION_TOPLEFT, 1))
            return err::ReadError;
        for (int y = 0; y < size.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            const uint32_t* src = raster.data() + size_t(y) * size_t(size.width());
            for (int x = 0; x < size.width(); ++x)
                row[x] = qRgb(int(TIFFGetR(src[x])), int(TIFFGetG(src[x])), int(TIFFGetB(src[x])));
        }
        out = std::move(img);
        return 0;
    }
    if (!QtFormatOf(kind)) return ExternalPicture(kind, path, size, &out);
    if ((kind == PictureKind::Bmp || kind == PictureKind::Jpeg) && PictureCutShort(path))
        return LoadCutPicture(kind, path, out);
    if (kind == PictureKind::Bmp) {
        // A whole run-length file may still leave pixels out.
        QFile f;
        if (!OpenPictureFile(f, path)) return err::CannotOpen;
        if (f.size() > MaxCodedFileBytes) return err::NoMemory;
        const QByteArray bytes = f.readAll();
        BmpLayout l;
        if (ReadBmpLayout(bytes, l) && l.runLength()) return DecodeRunLengthBmp(bytes, l, out);
    }
    if (kind == PictureKind::Gif) {
        QFile f;
        if (!OpenPictureFile(f, path)) return err::CannotOpen;
        if (f.size() > MaxCodedFileBytes) return err::NoMemory;
        if (GifDataEnd(f.readAll()) == GifEnd::CutInFirstImage) return LoadCutPicture(kind, path, out);
    }
    QFile file;
    if (!OpenPictureFile(file, path)) return err::CannotOpen;
    QImageReader reader(&file, QtFormatOf(kind));
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    QImage img = reader.read();
    if (img.isNull()) return reader.error() == QImageReader::InvalidDataError ? err::ReadError : err::BadFormat;
    out = img.convertToFormat(QImage::Format_RGB32);
    if (out.isNull()) return err::NoMemory;
    return 0;
}

int StoredPictureForm(const QString& path, int& bits, QList<QRgb>& palette) {
    bits = 24;
    palette.clear();
    if (const int n = OpenProblem(path)) return n;
    QFile f;
    if (!OpenPictureFile(f, path)) return err::CannotOpen;
    const QByteArray h = f.read(64 * 1024);
    auto u8 = [&](qint64 i) { return i < h.size() ? int(std::uint8_t(h[qsizetype(i)])) : 0; };
    auto le16 = [&](qint64 i) { return u8(i) | u8(i + 1) << 8; };
    auto le32 = [&](qint64 i) { return qint64(quint32(le16(i)) | quint32(le16(i + 2)) << 16); };
    auto greys = [&](int b) {
        const int n = 1 << b;
        for (int i = 0; i < n; ++i) palette.append(qRgb(i * 255 / (n - 1), i * 255 / (n - 1), i * 255 / (n - 1)));
    };
    switch (SniffPicture(path)) {
    case PictureKind::Bmp: {
        BmpLayout l;
        if (!ReadBmpLayout(h, l)) return err::BadFormat;
        bits = int(l.bpp);
        if (bits > 8 || bits < 1) return 0;
        const qint64 headerSize = le32(14);
        const bool core = headerSize == 12;
        qint64 count = core ? 0 : le32(46);
        if (count <= 0 || count > (1 << bits)) count = 1 << bits;
        const int entry = core ? 3 : 4;
        for (qint64 i = 0; i < count; ++i) {
            const qint64 at = 14 + headerSize + i * entry;
            if (at + 3 > std::min<qint64>(h.size(), l.offset)) break;
            palette.append(qRgb(u8(at + 2), u8(at + 1), u8(at)));
        }
        return 0;
    }
    case PictureKind::Png: {
        // IHDR: bit depth at 24, colour type at 25; the table in PLTE.
        const int depth = u8(24), type = u8(25);
        const int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
        bits = depth * channels;
        if (type == 0 && depth <= 8) greys(depth);
        if (type == 3) {
            for (qint64 at = 8; at + 8 <= h.size();) {
                const qint64 length = (qint64(u8(at)) << 24) | (u8(at + 1) << 16) | (u8(at + 2) << 8) | u8(at + 3);
                if (h.mid(qsizetype(at + 4), 4) == "PLTE") {
                    for (qint64 i = 0; i + 2 < length && at + 8 + i + 2 < h.size(); i += 3)
                        palette.append(qRgb(u8(at + 8 + i), u8(at + 9 + i), u8(at + 10 + i)));
                    break;
                }
                if (h.mid(qsizetype(at + 4), 4) == "IDAT") break;
                at += 12 + length;
            }
        }
        return 0;
    }
    case PictureKind::Gif: {
        const int flags = u8(10);
        bits = (flags & 7) + 1;
        if (flags & 0x80)
            for (int i = 0; i < (2 << (flags & 7)); ++i) palette.append(qRgb(u8(13 + 3 * i), u8(14 + 3 * i), u8(15 + 3 * i)));
        return 0;
    }
    case PictureKind::Jpeg: {
        // The number of components of the first frame header.
        for (qint64 at = 2; at + 9 < h.size();) {
            if (u8(at) != 0xFF) return 0;
            const int m = u8(at + 1);
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                if (u8(at + 9) == 1) {
                    bits = 8;
                    greys(8);
                }
                return 0;
            }
            at += 2 + ((u8(at + 2) << 8) | u8(at + 3));
        }
        return 0;
    }
    case PictureKind::Tiff: {
        TiffPtr tif = OpenTiff(path, "r");
        if (!tif) return err::BadFormat;
        uint16_t bps = 8, spp = 1;
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bps);
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &spp);
        bits = int(bps) * int(spp);
        uint16_t photometric = 0;
        if (bits <= 8 && TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric)) {
            uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
            if (photometric == PHOTOMETRIC_PALETTE && TIFFGetField(tif.get(), TIFFTAG_COLORMAP, &r, &g, &b))
                for (int i = 0; i < (1 << bits); ++i) palette.append(qRgb(r[i] >> 8, g[i] >> 8, b[i] >> 8));
            else if (photometric == PHOTOMETRIC_MINISBLACK)
                greys(bits);
        }
        return 0;
    }
    default: return 0;
    }
}

QString CutPictureMessage(const QString& path) {
    return QStringLiteral("ﾌｧｲﾙ '") + path + QStringLiteral("' は壊れています（ﾌｧｲﾙが途中で切れています）。\r\n") +
           QStringLiteral("読めた部分だけを開きました。欠けた部分は塗りつぶされています。");
}

bool PictureCutShort(const QString& path) {
    QFile f;
    if (!OpenPictureFile(f, path)) return false;
    const qint64 size = f.size();
    switch (SniffPicture(path)) {
    case PictureKind::Bmp: {
        const QByteArray h = f.read(54);
        if (h.size() < 30) return true;
        BmpLayout l;
        if (ReadBmpLayout(h, l) && l.plainRows()) return size < l.offset + l.rowBytes() * l.height;
        if (ReadBmpLayout(h, l) && l.runLength() && size <= MaxCodedFileBytes) {
            f.seek(0);
            return RunLengthRowsHeld(f.readAll(), l) < l.height;
        }
        auto u8 = [&](int i) { return quint32(std::uint8_t(h[i])); };
        return qint64(u8(2) | u8(3) << 8 | u8(4) << 16 | u8(5) << 24) > size;
    }
    case PictureKind::Jpeg:
        // A whole JPEG's markers lead to its end-of-image marker (some
        // writers add a few bytes after it).
        if (size > MaxCodedFileBytes) return false;
        return !JpegReachesEnd(f.readAll());
    case PictureKind::Gif:
        if (size > MaxCodedFileBytes) return false;
        return GifDataEnd(f.readAll()) != GifEnd::Whole;
    case PictureKind::Png: {
        f.seek(std::max<qint64>(0, size - 4096));
        return !f.read(4096).contains("IEND");
    }
    default: return false;
    }
}

// ---- Writing ---------------------------------------------------------------------------

namespace {

// Writes the bytes `encode` makes as every save of the suite writes: to a
// temporary file beside `path`, synced, then renamed over the old file; a
// link out of the file's folder is refused (70) and a full disk reported as
// such (61), both raised. The old file stays whole on any failure.
int CommitBytes(const QString& path, const std::function<int(QByteArray& out)>& encode) {
    const QFileInfo target(path);
    if (target.fileName().isEmpty() || target.isDir() || !QFileInfo(target.absolutePath()).isDir())
        return err::CannotOpen;
    QByteArray bytes;
    if (const int n = encode(bytes)) return n;
    base::WriteFileAtomic(path, bytes);
    return 0;
}

// A TIFF written into memory.
struct TiffMemory {
    QByteArray bytes;
    qint64 pos = 0;
};
tmsize_t MemRead(thandle_t h, void* buf, tmsize_t n) {
    auto* m = static_cast<TiffMemory*>(h);
    const qint64 take = std::clamp<qint64>(m->bytes.size() - m->pos, 0, n);
    if (take > 0) std::memcpy(buf, m->bytes.constData() + m->pos, size_t(take));
    m->pos += take;
    return tmsize_t(take);
}
tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t n) {
    auto* m = static_cast<TiffMemory*>(h);
    if (n < 0 || m->pos > std::numeric_limits<qsizetype>::max() - n) return -1;
    if (m->pos + n > m->bytes.size()) m->bytes.resize(qsizetype(m->pos + n), '\0');
    std::memcpy(m->bytes.data() + m->pos, buf, size_t(n));
    m->pos += n;
    return n;
}
toff_t MemSeek(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<TiffMemory*>(h);
    qint64 p = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->bytes.size();
    p += qint64(off);
    if (p < 0) return toff_t(-1);
    m->pos = p;
    return toff_t(p);
}
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return toff_t(static_cast<TiffMemory*>(h)->bytes.size()); }
int MemMap(thandle_t, void**, toff_t*) { return 0; }
void MemUnmap(thandle_t, void*, toff_t) {}

TiffPtr OpenMemoryTiff(TiffMemory& m) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return TiffPtr();
    TIFFOpenOptionsSetErrorHandlerExtR(options, SilentTiffHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, SilentTiffHandler, nullptr);
    TiffPtr tif(TIFFClientOpenExt("memory", "w", &m, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap,
                                  options));
    TIFFOpenOptionsFree(options);
    return tif;
}

int WriteTiffPage(TIFF* tif, const QImage& picture, int bits, int page, int pages) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const uint32_t w = uint32_t(img.width()), h = uint32_t(img.height());
    const bool palette = bits == 1 || bits == 4 || bits == 8;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(page - 1), uint16_t(pages));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(palette ? 1 : 3));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(palette ? bits : 8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    const int storeBits = palette ? bits : (bits == 16 ? 16 : 24);
    QHash<QRgb, int> index;
    if (palette) {
        const std::vector<QRgb> colours = FixedPalette(bits);
        std::vector<uint16_t> r(colours.size()), g(colours.size()), b(colours.size());
        for (size_t i = 0; i < colours.size(); ++i) {
            r[i] = uint16_t(qRed(colours[i]) * 257);
            g[i] = uint16_t(qGreen(colours[i]) * 257);
            b[i] = uint16_t(qBlue(colours[i]) * 257);
            index.insert(colours[i], int(i));
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    const tmsize_t lineBytes = palette ? tmsize_t((size_t(w) * size_t(bits) + 7) / 8) : tmsize_t(w) * 3;
    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    for (uint32_t y = 0; y < h; ++y) {
        std::fill(line.begin(), line.end(), uint8_t(0));
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(int(y)));
        for (uint32_t x = 0; x < w; ++x) {
            const QRgb c = StorableColour(row[x], storeBits);
            if (!palette) {
                line[size_t(x) * 3] = uint8_t(qRed(c));
                line[size_t(x) * 3 + 1] = uint8_t(qGreen(c));
                line[size_t(x) * 3 + 2] = uint8_t(qBlue(c));
                continue;
            }
            const int i = index.value(c, 0);
            const size_t bit = size_t(x) * size_t(bits);
            line[bit / 8] |= uint8_t(i << (8 - bits - int(bit % 8)));
        }
        if (TIFFWriteScanline(tif, line.data(), y, 0) < 0) return err::WriteError;
    }
    if (!TIFFWriteDirectory(tif)) return err::WriteError;
    return 0;
}

void PutLe16(QByteArray& a, int v) {
    a.append(char(v & 0xFF));
    a.append(char((v >> 8) & 0xFF));
}
void PutBe16(QByteArray& a, int v) {
    a.append(char((v >> 8) & 0xFF));
    a.append(char(v & 0xFF));
}
void PutBe32(QByteArray& a, quint32 v) {
    PutBe16(a, int(v >> 16));
    PutBe16(a, int(v & 0xFFFF));
}

// TGA, uncompressed 24-bit, rows from the top.
QByteArray TgaBytes(const QImage& img) {
    QByteArray a;
    a.append(char(0)), a.append(char(0)), a.append(char(2));
    a.append(QByteArray(5, '\0'));
    PutLe16(a, 0), PutLe16(a, 0), PutLe16(a, img.width()), PutLe16(a, img.height());
    a.append(char(24)), a.append(char(0x20));
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) a.append(char(qBlue(row[x]))), a.append(char(qGreen(row[x]))), a.append(char(qRed(row[x])));
    }
    return a;
}

// PCX version 5, 24-bit as three run-length planes a row.
QByteArray PcxBytes(const QImage& img) {
    const int w = img.width(), h = img.height(), lineBytes = w + (w & 1);
    QByteArray a;
    a.append(char(10)), a.append(char(5)), a.append(char(1)), a.append(char(8));
    PutLe16(a, 0), PutLe16(a, 0), PutLe16(a, w - 1), PutLe16(a, h - 1), PutLe16(a, 72), PutLe16(a, 72);
    a.append(QByteArray(48, '\0'));
    a.append(char(0)), a.append(char(3));
    PutLe16(a, lineBytes), PutLe16(a, 1), PutLe16(a, 0), PutLe16(a, 0);
    a.append(QByteArray(128 - a.size(), '\0'));
    std::vector<uint8_t> plane(size_t(lineBytes), 0);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int c = 0; c < 3; ++c) {
            for (int x = 0; x < w; ++x) plane[size_t(x)] = uint8_t(c == 0 ? qRed(row[x]) : c == 1 ? qGreen(row[x]) : qBlue(row[x]));
            for (int x = 0; x < lineBytes;) {
                int run = 1;
                while (x + run < lineBytes && run < 63 && plane[size_t(x + run)] == plane[size_t(x)]) ++run;
                if (run > 1 || plane[size_t(x)] >= 0xC0) a.append(char(0xC0 | run));
                a.append(char(plane[size_t(x)]));
                x += run;
            }
        }
    }
    return a;
}

// Photoshop, RGB 8 bits a channel, uncompressed.
QByteArray PsdBytes(const QImage& img) {
    QByteArray a("8BPS");
    PutBe16(a, 1);
    a.append(QByteArray(6, '\0'));
    PutBe16(a, 3), PutBe32(a, quint32(img.height())), PutBe32(a, quint32(img.width())), PutBe16(a, 8), PutBe16(a, 3);
    PutBe32(a, 0), PutBe32(a, 0), PutBe32(a, 0);
    PutBe16(a, 0);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                a.append(char(c == 0 ? qRed(row[x]) : c == 1 ? qGreen(row[x]) : qBlue(row[x])));
        }
    return a;
}

int MagickWrite(const char* coder, QByteArray& out, const QImage& img) {
    InitMagick();
    std::vector<std::uint8_t> rgb(size_t(img.width()) * size_t(img.height()) * 3);
    size_t i = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            rgb[i++] = std::uint8_t(qRed(row[x])), rgb[i++] = std::uint8_t(qGreen(row[x])), rgb[i++] = std::uint8_t(qBlue(row[x]));
    }
    try {
        Magick::Image im(size_t(img.width()), size_t(img.height()), "RGB", Magick::CharPixel, rgb.data());
        im.quiet(true);
        im.magick(coder);
        Magick::Blob blob;
        im.write(&blob);
        out = QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
        return 0;
    } catch (const Magick::Exception&) {
        return err::WriteError;
    } catch (const std::bad_alloc&) {
        return err::NoMemory;
    }
}


}  // namespace

int SaveTiffPages(const QString& path, const std::vector<const QImage*>& pages, int bits) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24) return err::BadBits;
    for (const QImage* p : pages)
        if (!p || p->isNull()) return err::BadParameter;
    return CommitBytes(path, [&](QByteArray& out) {
        TiffMemory memory;
        TiffPtr tif = OpenMemoryTiff(memory);
        if (!tif) return err::CannotOpen;
        const int count = int(pages.size());
        for (int i = 0; i < count; ++i) {
            if (PageWriteCheck && !PageWriteCheck(i + 1)) return err::WriteError;
            if (const int n = WriteTiffPage(tif.get(), *pages[size_t(i)], bits, i + 1, count)) return n;
        }
        if (TIFFFlush(tif.get()) != 1) return err::WriteError;
        tif.reset();  // closed: the file is whole in memory
        out = std::move(memory.bytes);
        return 0;
    });
}

int SaveDocument(const QString& path, const std::array<const Bitmap*, 4>& pages, int bits) {
    std::vector<const QImage*> images;
    for (const Bitmap* b : pages) {
        if (!b || b->isNull()) return err::BadParameter;
        images.push_back(&b->image());
    }
    return SaveTiffPages(path, images, bits);
}

int SavePicture(const QString& path, const QImage& picture, int formatCode, int bits, int quality, bool append) {
    if (picture.isNull()) return err::BadParameter;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24) return err::BadBits;
    // The colours the chosen depth can hold.
    QImage img = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) row[x] = StorableColour(row[x], bits);
    }
    switch (formatCode) {
    case format::Tiff: {
        std::vector<QImage> old;
        if (append && QFileInfo::exists(path)) {
            // The pages there are kept: an unreadable file is left alone.
            if (SniffPicture(path) != PictureKind::Tiff) return err::BadFormat;
            const int count = PageCount(path);
            if (count < 1) return err::ReadError;
            for (int p = 1; p <= count; ++p) {
                QImage page;
                if (const int n = LoadPicture(path, p, page)) return n;
                old.push_back(std::move(page));
            }
        }
        std::vector<const QImage*> pages;
        for (const QImage& o : old) pages.push_back(&o);
        pages.push_back(&img);
        return SaveTiffPages(path, pages, bits);
    }
    case format::Tga: return CommitBytes(path, [&](QByteArray& out) { return out = TgaBytes(img), 0; });
    case format::Pcx: return CommitBytes(path, [&](QByteArray& out) { return out = PcxBytes(img), 0; });
    case format::Psd: return CommitBytes(path, [&](QByteArray& out) { return out = PsdBytes(img), 0; });
    case format::Pict: return CommitBytes(path, [&](QByteArray& out) { return MagickWrite("PICT", out, img); });
    case format::Jpeg:
        return CommitBytes(path, [&](QByteArray& out) {
            QBuffer buffer(&out);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter w(&buffer, "jpeg");
            // The dialog's factor runs from 2 (best) to 255 (smallest file).
            const int q = quality <= 0 ? 75 : std::clamp(100 - (quality - 2) * 100 / 253, 1, 100);
            w.setQuality(q);
            return w.write(img) ? 0 : err::WriteError;
        });
    default:
        return CommitBytes(path, [&](QByteArray& bytes) {
            QImage out = img;
            if (bits == 1 || bits == 4 || bits == 8) {
                QList<QRgb> table;
                for (QRgb c : FixedPalette(bits)) table.append(c);
                out = img.convertToFormat(bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8, table,
                                          Qt::ThresholdDither | Qt::AvoidDither);
            }
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter w(&buffer, "bmp");
            return w.write(out) ? 0 : err::WriteError;
        });
    }
}

}  // namespace platform::imaging

namespace platform::imaging {

void RemoveLeftTemporaries(const QString& path) {
    const QFileInfo target(path);
    if (target.fileName().isEmpty()) return;
    base::RemoveLeftSaveTemps(path);
}

}  // namespace platform::imaging
