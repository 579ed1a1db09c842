/*
 * Turns pictures into 8-bit indexed textures and serializes them as BMP data. The geometric steps
 * work on 32-bit pixels, apart from quarter turns of indexed pictures, which move the indexes
 * themselves. TextureFromPicture fits the size first, then either maps pixels to the picture's own
 * palette or falls back to ReduceTo8Bit, which finds colours with NearestIndex8 and spreads the
 * error. Bmp8Bytes accepts either result, and WriteBmp8 hands its bytes to the atomic file writer.
 * The one shared state is the fixed palette, built on first use.
 */
#include "platform/imaging/texture_bitmap.h"

#include "base/record_file.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/imaging.h"

#include <algorithm>
#include <vector>

namespace platform::imaging {

namespace {

// A function-local static is built once, on the first call, and the reference stays valid for
// later callers.
const std::vector<QRgb>& Palette8() {
    static const std::vector<QRgb> p = FixedPalette(8);
    return p;
}

QImage AsRgb32(const QImage& picture) {
    return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

// Writes low byte first, as BMP fields require, whatever the byte order of the machine. The caller
// makes sure the bytes from at onward exist.
void Put16(QByteArray& b, int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

QImage StretchNearest(const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty()) return {};
    const QImage src = AsRgb32(picture);
    QImage out(size, QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    for (int y = 0; y < size.height(); ++y) {
        // The centre of target row y is (y + 0.5) * sh / height, doubled here to stay in integers.
        // For 480 rows shrunk to 256, row 0 takes 480 / 512 = 0 and row 255 takes 511 * 480 / 512
        // = 479. The 64-bit product avoids overflow on large sizes.
        const int sy = std::min(sh - 1, int((2LL * y + 1) * sh / (2LL * size.height())));
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = in[std::min(sw - 1, int((2LL * x + 1) * sw / (2LL * size.width())))];
    }
    return out;
}

namespace {

// Pixel must match the depth of both images: uchar for indexed, QRgb for RGB32. The caller has
// already sized turned for q and handles q = 0 itself, because the last branch takes whatever is
// not 1 or 2 as a counter-clockwise turn.
template <typename Pixel>
void TurnPixels(const QImage& src, QImage& turned, int q) {
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            if (q == 1) tx = h - 1 - y, ty = x;            // clockwise
            else if (q == 2) tx = w - 1 - x, ty = h - 1 - y;
            else tx = y, ty = w - 1 - x;                    // counter-clockwise
            reinterpret_cast<Pixel*>(turned.scanLine(ty))[tx] = in[x];
        }
    }
}

}  // namespace

QImage QuarterTurn(const QImage& picture, int quarters) {
    if (picture.isNull()) return {};
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    const QImage src = indexed ? picture : AsRgb32(picture);
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // modulo: -1 becomes 3 and -5 also becomes 3.
    const int q = ((quarters % 4) + 4) % 4;
    if (q == 0) return src;
    const int w = src.width(), h = src.height();
    // The turned picture, whole.
    const bool swap = q != 2;
    QImage turned(swap ? h : w, swap ? w : h, src.format());
    if (indexed) {
        // The indexes are copied as they are, so they keep their meaning only with the source's
        // table.
        turned.setColorTable(src.colorTable());
        TurnPixels<uchar>(src, turned, q);
    } else {
        TurnPixels<QRgb>(src, turned, q);
    }
    return turned;
}

int NearestIndex8(int r, int g, int b) {
    const auto level = [](int v, int levels) {
        v = std::clamp(v, 0, 255);
        // Adding 127 rounds to the nearest level. With 8 levels, 100 gives (700 + 127) / 255 = 3
        // and 255 gives 7.
        return (v * (levels - 1) + 127) / 255;
    };
    // The index is packed as rrrgggbb, which has to match the order of FixedPalette(8). White
    // gives 7, 7 and 3, so 224 + 28 + 3 = 255.
    return (level(r, 8) << 5) | (level(g, 8) << 2) | level(b, 4);
}

QImage ReduceTo8Bit(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage src = AsRgb32(picture);
    const int w = src.width(), h = src.height();
    const auto& pal = Palette8();
    QImage out(w, h, QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(pal.begin(), pal.end()));
    // Errors carried to the current and the next row, in 16ths, per channel.
    std::vector<int> cur(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
    for (int y = 0; y < h; ++y) {
        std::fill(next.begin(), next.end(), 0);
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* row = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Slot 0 and slot w + 1 are padding, so the writes to the left and right neighbours
            // below stay inside the vectors at both ends of a row.
            const size_t at = size_t(x + 1) * 3;
            const int want[3] = {qRed(in[x]) + cur[at] / 16, qGreen(in[x]) + cur[at + 1] / 16,
                                 qBlue(in[x]) + cur[at + 2] / 16};
            const int idx = NearestIndex8(want[0], want[1], want[2]);
            row[x] = uchar(idx);
            const int got[3] = {qRed(pal[idx]), qGreen(pal[idx]), qBlue(pal[idx])};
            for (int c = 0; c < 3; ++c) {
                // The wanted value is clamped first, so error that no palette colour could make up
                // does not pile up along a row. The weights 7, 3, 5 and 1 add up to 16: an error
                // of 16 passes on exactly 7, 3, 5 and 1.
                const int e = std::clamp(want[c], 0, 255) - got[c];
                cur[at + 3 + c] += e * 7;
                next[at - 3 + c] += e * 3;
                next[at + c] += e * 5;
                next[at + 3 + c] += e * 1;
            }
        }
        // What was gathered for the row below becomes current. The old row's values land in next
        // and are cleared at the top of the loop.
        std::swap(cur, next);
    }
    return out;
}

QImage TextureFromPicture(const QImage& picture, int bits, const QList<QRgb>& palette, const QSize& size) {
    if (picture.isNull() || size.isEmpty()) return {};
    const QImage fitted = picture.size() == size ? AsRgb32(picture) : StretchNearest(picture, size);
    if (bits != 8 || palette.isEmpty() || palette.size() > 256) return ReduceTo8Bit(fitted);
    // The picture's own palette: each pixel takes the first entry of its colour.
    QHash<QRgb, int> index;
    // Going backwards lets the lowest index overwrite later duplicates: for red, blue, red the
    // entry for red ends as 0. Alpha is forced to opaque here and at the lookup, so it cannot
    // prevent a match.
    for (int i = palette.size() - 1; i >= 0; --i) index.insert(palette[i] | 0xFF000000u, i);
    QImage out(fitted.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (QRgb c : palette) table.append(c | 0xFF000000u);
    while (table.size() < 256) table.append(qRgb(0, 0, 0));
    out.setColorTable(table);
    for (int y = 0; y < fitted.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(fitted.constScanLine(y));
        uchar* row = out.scanLine(y);
        for (int x = 0; x < fitted.width(); ++x) {
            const auto it = index.constFind(in[x] | 0xFF000000u);
            // One unknown colour discards the indexes written so far and reduces the whole
            // picture, so the two palettes are never mixed.
            if (it == index.constEnd()) return ReduceTo8Bit(fitted);
            row[x] = uchar(*it);
        }
    }
    return out;
}

QByteArray Bmp8Bytes(const QImage& picture) {
    const QImage img = picture.format() == QImage::Format_Indexed8 && picture.colorCount() <= 256 ? picture
                                                                                                    : ReduceTo8Bit(picture);
    QList<QRgb> table = img.colorTable();
    while (table.size() < 256) table.append(qRgb(0, 0, 0));
    const int w = img.width(), h = img.height();
    // Rounds up to a multiple of 4: a width of 30 gives 32. The padding bytes keep the zero the
    // array is filled with.
    const int stride = (w + 3) & ~3;
    // Always 1078, because the table is written with 256 entries however few colours the picture
    // uses.
    const int offset = 14 + 40 + 256 * 4;
    const int size = offset + stride * h;
    QByteArray b(size, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, quint32(size));
    Put32(b, 10, quint32(offset));
    Put32(b, 14, 40);
    Put32(b, 18, quint32(w));
    // A positive height means bottom-up rows, which is why the copy loop below reads the picture
    // from its last row.
    Put32(b, 22, quint32(h));
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 30, 0);  // no compression
    Put32(b, 34, quint32(stride * h));
    Put32(b, 38, 2835);  // 72 dpi
    Put32(b, 42, 2835);
    Put32(b, 46, 256);
    Put32(b, 50, 0);
    for (int i = 0; i < 256; ++i) {
        const int at = 54 + i * 4;
        // Palette entries are stored blue, green, red; the fourth byte stays zero.
        b[at] = char(qBlue(table[i]));
        b[at + 1] = char(qGreen(table[i]));
        b[at + 2] = char(qRed(table[i]));
    }
    for (int y = 0; y < h; ++y) {
        const uchar* row = img.constScanLine(h - 1 - y);
        std::copy(row, row + w, b.begin() + offset + y * stride);
    }
    return b;
}

void WriteBmp8(const QString& path, const QImage& picture) { base::WriteFileAtomic(path, Bmp8Bytes(picture)); }

}  // namespace platform::imaging
