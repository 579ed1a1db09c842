/*
 * Keeps a picture as 32-bit pixels whatever its nominal depth, with StorableColour rounding
 * colours to that depth as the storing methods write them. A Region is a mask of one byte per
 * pixel with a bounding box; the setters get it from editRegion, rewrite the mask, then call
 * recomputeBounds and set hasRgn_, in that order. storeImage and storeRect write results through
 * the mask, and the Combine functions copy between two bitmaps. create, setImage and free drop the
 * region, so a caller that wants to keep it must save rgnMask first.
 */
#include "platform/imaging/bitmap.h"

#include "base/run_error.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace platform::imaging {

QString DecodeError(int number) {
    struct Entry {
        int from, to;
        const char* text;
    };
    static const Entry table[] = {
        {20000, 20000, "特定できない異常が発生しました。"},
        {20001, 20001, "空きﾒﾓﾘが不足しています。"},
        {20003, 20003, "空きﾒﾓﾘが不足しています。"},
        {20002, 20002, "ﾋﾞｯﾄﾏｯﾌﾟﾊﾝﾄﾞﾙが不正です。"},
        {20004, 20004, "位置を検索中にｴﾗｰが発生しました。"},
        {20005, 20005, "ﾌｧｲﾙ書き込み中にｴﾗｰが発生しました。"},
        {20006, 20006, "ﾌｧｲﾙが存在しません。処理を中止します。"},
        {20007, 20007, "ﾌｧｲﾙ読み出し中にｴﾗｰが発生しました。"},
        {20008, 20008, "無効なﾌｧｲﾙ名が指定されました。"},
        {20009, 20009, "ﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。"},
        {20016, 20016, "ﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。"},
        {20010, 20010, "ﾌｧｲﾙが見つかりません。"},
        {20011, 20011, "幅または高さが不正です。"},
        {20012, 20012, "ｲﾒｰｼﾞﾌｫｰﾏｯﾄには対応していますが、このｻﾌﾞﾀｲﾌﾟはｻﾎﾟｰﾄしていません。"},
        {20013, 20013, "無効なﾊﾟﾗﾒｰﾀが渡されました。"},
        {20014, 20014, "ﾌｧｲﾙを開けません。"},
        {20015, 20015, "圧縮ﾌｫｰﾏｯﾄが不明です。"},
        {20017, 20017, "VGAｶｰﾄﾞは256色(8bit)しかｻﾎﾟｰﾄしていません。"},
        {20018, 20018, "ﾌﾟﾘﾝﾀｴﾗｰが発生しました。"},
        {20019, 20019, "ﾃﾞｰﾀﾁｪｯｸ中にCRCﾁｪｯｸｴﾗｰが発生しました。"},
        {20021, 20021, "無効なQﾌｧｸﾀが指定されました。"},
        {20022, 20022, "TARGAがｲﾝｽﾄｰﾙされていません。"},
        {20023, 20023, "圧縮ﾌｫｰﾏｯﾄが無効です。"},
        {20024, 20024, "X軸の指定が正しくありません。"},
        {20025, 20025, "Y軸の指定が正しくありません。"},
        {20026, 20026, "ﾋﾞﾃﾞｵﾓｰﾄﾞが無効です。"},
        {20027, 20027, "bits/pixel値が無効です。"},
        {20028, 20028, "ｳｨﾝﾄﾞｳｻｲｽﾞが無効です。"},
        {20029, 20029, "[Esc]ｷｰが押されました。"},
        {20030, 20062, "内部ｴﾗｰが発生しました。"},
        {20063, 20064, "固定ﾊﾟﾚｯﾄのﾃﾞｰﾀが見つかりません。"},
        {20065, 20065, "ｽﾀﾝﾌﾟが見つかりません。"},
        {20070, 20070, "無効な Group 3 codeです。"},
        {20071, 20071, "Group3 codeのﾌｧｲﾙ終端(EOF)です。"},
        {20072, 20072, "Group3 codeのｺｰﾄﾞ終端(EOC)です。"},
        {20073, 20073, "ｽｷｬﾝﾗｲﾝにﾌｧｲﾙの終端(EOF)が存在しています。"},
        {20074, 20077, "ﾗｲﾝ終端-(EOL) ｺｰﾄﾞの位置が不正です。"},
        {20078, 20078, "ﾊﾞｰｼﾞｮﾝ番号が不正です。"},
    };
    // The ranges do not overlap, so their order is free. A number in none of them, such as 20020
    // or 20066, gives a null string.
    for (const Entry& e : table)
        if (number >= e.from && number <= e.to) return QString::fromUtf8(e.text);
    return {};
}

namespace {

// The top byte of an RGB32 pixel carries no colour, so it is set to FF before colours are compared
// or handed out; otherwise equal colours could differ.
inline QRgb Opaque(QRgb c) { return c | 0xFF000000u; }

// The 16 colours of a 4-bit picture.
constexpr std::array<QRgb, 16> Palette16 = {
    0xFF000000, 0xFF000080, 0xFF008000, 0xFF008080, 0xFF800000, 0xFF800080, 0xFF808000, 0xFFC0C0C0,
    0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};

// 8 bits: 3 bits red, 3 green, 2 blue, each level spread evenly over 0..255.
inline int Level(int v, int levels) { return (v * (levels - 1) + 127) / 255; }
// Turns a step found by Level back into a channel value: 100 on 8 levels is (700 + 127) / 255 = 3,
// and step 3 becomes (765 + 3) / 7 = 109.
inline int Spread(int level, int levels) { return (level * 255 + (levels - 1) / 2) / (levels - 1); }
// 16 bits: 5 bits a channel, the top bits repeated into the low ones so that
// 0 and 255 stay themselves.
inline int Five(int v) {
    // 100 becomes 12, then 96 | 3 = 99; 255 becomes 31, then 248 | 7 = 255.
    const int f = v >> 3;
    return (f << 3) | (f >> 2);
}

bool ValidBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24; }

}  // namespace

// A colour that is already storable comes back unchanged at each depth, so rounding twice does no
// harm.
QRgb StorableColour(QRgb c, int bits) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (bits) {
    case 16: return qRgb(Five(r), Five(g), Five(b));
    case 8: return qRgb(Spread(Level(r, 8), 8), Spread(Level(g, 8), 8), Spread(Level(b, 4), 4));
    case 4: {
        QRgb best = Palette16[0];
        int bestD = 1 << 30;
        for (QRgb p : Palette16) {
            const int dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
            const int d = dr * dr + dg * dg + db * db;
            // The strict < lets the earlier palette entry win a tie: grey 64 is as far from black
            // as from grey 128 and becomes black.
            if (d < bestD) bestD = d, best = p;
        }
        return best;
    }
    // Compared in thousandths, so no rounding comes in: grey 128 becomes white and grey 127 black.
    case 1: return (r * 299 + g * 587 + b * 114) >= 128 * 1000 ? 0xFFFFFFFFu : 0xFF000000u;
    default: return Opaque(c);
    }
}

std::vector<QRgb> FixedPalette(int bits) {
    std::vector<QRgb> p;
    switch (bits) {
    case 1: p = {0xFF000000u, 0xFFFFFFFFu}; break;
    case 4: p.assign(Palette16.begin(), Palette16.end()); break;
    case 8:
        // The index packs 3 bits red, 3 green and 2 blue: index 100 is 011 001 00, thus levels 3,
        // 1 and 0 and the colour (109, 36, 0).
        for (int i = 0; i < 256; ++i)
            p.push_back(qRgb(Spread(i >> 5, 8), Spread((i >> 2) & 7, 8), Spread(i & 3, 4)));
        break;
    default: break;
    }
    return p;
}

// ---- Region ------------------------------------------------------------------

int Region::pixelCount() const {
    return int(std::count_if(mask_.begin(), mask_.end(), [](std::uint8_t m) { return m != 0; }));
}

void Region::reset(int width, int height) {
    width_ = width;
    height_ = height;
    mask_.assign(size_t(width) * size_t(height), 0);
    box_ = QRect();
}

void Region::recomputeBounds() {
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = mask_.data() + size_t(y) * size_t(width_);
        // The search is for exactly 1, so the mask may hold nothing but 0 and 1; another non-zero
        // value would be counted by pixelCount yet missed here. The setters store bools, which
        // keeps this rule.
        const std::uint8_t* first = std::find(row, row + width_, std::uint8_t(1));
        if (first == row + width_) continue;
        int last = width_ - 1;
        while (row[last] == 0) --last;
        left = std::min(left, int(first - row));
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    // Both corners lie inside the box, so loops over it run up to and including right() and
    // bottom(). right is still -1 when no row had a set pixel.
    box_ = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// ---- Bitmap ------------------------------------------------------------------

void Bitmap::create(int width, int height, int bits) {
    if (width < 1 || height < 1) base::Raise(err::BadSize);
    if (!ValidBits(bits)) base::Raise(err::BadBits);
    QImage img;
    try {
        img = QImage(width, height, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        base::Raise(err::NoMemory);
    }
    if (img.isNull()) base::Raise(err::NoMemory);
    img.fill(0xFFFFFFFFu);
    // The members change after the last step that can fail, so a failed create leaves the former
    // picture, depth and region in place.
    image_ = std::move(img);
    bits_ = bits;
    freeRgn();
}

void Bitmap::free() {
    image_ = QImage();
    bits_ = 0;
    freeRgn();
}

void Bitmap::setImage(const QImage& picture, int bits) {
    if (!ValidBits(bits)) base::Raise(err::BadBits);
    if (picture.isNull()) base::Raise(err::BadSize);
    QImage img = picture.convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) base::Raise(err::NoMemory);
    // At 24 bits nothing is written, so the pixels may stay shared with the caller's image and
    // their top byte may be anything; pixel() therefore sets it.
    if (bits != 24) {
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) row[x] = StorableColour(row[x], bits);
        }
    }
    image_ = std::move(img);
    bits_ = bits;
    freeRgn();
}

// Covers the whole picture even when there is a region; fillRgn is the one that keeps to it.
void Bitmap::fill(QRgb c) {
    if (isNull()) base::Raise(err::BadParameter);
    image_.fill(StorableColour(c, bits_));
}

QRgb Bitmap::pixel(int x, int y) const {
    if (!image_.valid(x, y)) base::Raise(err::BadParameter);
    return Opaque(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Bitmap::draw(const std::function<void(QPainter&)>& paint) {
    if (image_.isNull()) return;
    // The painter ends with this call, so paint must not keep a reference to it.
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    paint(p);
}

void Bitmap::setPixel(int x, int y, QRgb c) {
    if (!image_.valid(x, y)) base::Raise(err::BadParameter);
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = StorableColour(c, bits_);
}

void Bitmap::storeImage(QImage result, bool opaque) {
    const int w = width(), h = height();
    // With no rounding and no mask to apply, result can simply become the picture. Its top bytes
    // are set first unless the caller vouches with opaque that they are FF already; a wrong opaque
    // would let other values in.
    if (bits_ == 24 && !hasRgn_ && result.size() == image_.size() && result.format() == QImage::Format_RGB32) {
        for (int y = 0; y < h && !opaque; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        image_ = std::move(result);
        return;
    }
    // From here pixels outside the region keep their old value. result must be 32-bit and at least
    // as large as the bitmap, as its rows are read by the bitmap's width and height.
    const bool fits = maskFits();
    for (int y = 0; y < h; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(result.constScanLine(y));
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const std::uint8_t* m = fits ? maskRow(y) : nullptr;
        for (int x = 0; x < w; ++x) {
            // When the mask fits, a null row pointer means that the whole row may be written;
            // otherwise the region is asked pixel by pixel.
            if (fits ? (m && m[x] == 0) : !region_.contains(x, y)) continue;
            row[x] = bits_ == 24 ? Opaque(from[x]) : StorableColour(from[x], bits_);
        }
    }
}

void Bitmap::storeRect(const QRect& rect, QRgb c) {
    // Clipping keeps the writes inside the rows; a null bitmap has an empty rect and returns just
    // below.
    const QRect r = rect.intersected(image_.rect());
    if (r.isEmpty()) return;
    const QRgb v = bits_ == 24 ? Opaque(c) : StorableColour(c, bits_);
    const bool fits = maskFits();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const std::uint8_t* m = fits ? maskRow(y) : nullptr;
        if (fits && !m) {
            std::fill_n(row + r.left(), r.width(), v);
            continue;
        }
        for (int x = r.left(); x <= r.right(); ++x)
            if (fits ? m[x] != 0 : region_.contains(x, y)) row[x] = v;
    }
}

Region& Bitmap::editRegion() {
    if (isNull()) base::Raise(err::BadParameter);
    // Without a region, or with a mask of another size, the caller gets an empty mask of the
    // picture's size. It must then fill the mask, call recomputeBounds and set hasRgn_, or the
    // bitmap goes on counting as one without a region.
    if (!hasRgn_ || region_.width_ != width() || region_.height_ != height()) {
        region_.reset(width(), height());
        hasRgn_ = false;
    }
    return region_;
}

void Bitmap::setRgnColor(QRgb c, int mode) {
    if (mode != rgn::Replace && mode != rgn::Remove && mode != rgn::Complement) base::Raise(err::BadParameter);
    Region& r = editRegion();
    // c is not rounded to the depth: a picture set at 16 bits holds (100, 100, 100) as (99, 99,
    // 99), and just the latter matches. A colour read with pixel() fits.
    const QRgb key = Opaque(c);
    // Read after editRegion, which may have cleared hasRgn_ along with a mask of the wrong size.
    const bool had = hasRgn_;
    const int w = width();
    for (int y = 0; y < height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        std::uint8_t* m = r.mask_.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const bool match = Opaque(row[x]) == key;
            switch (mode) {
            case rgn::Replace: m[x] = match; break;
            case rgn::Complement: m[x] = !match; break;
            default: m[x] = had && m[x] && !match; break;
            }
        }
    }
    r.recomputeBounds();
    // A region left without pixels counts as none, so a following adjustment covers the whole
    // picture rather than nothing.
    hasRgn_ = !r.isEmpty();
}

void Bitmap::setRgnRect(const QRect& rect, int mode) {
    if (mode != rgn::Replace && mode != rgn::Remove && mode != rgn::Complement) base::Raise(err::BadParameter);
    Region& r = editRegion();
    const bool had = hasRgn_;
    // Negative sizes are turned round and what lies outside the picture is cut off. A rectangle
    // wholly outside clears the region with Replace and selects the whole picture with Complement.
    const QRect inside = rect.normalized().intersected(image_.rect());
    for (int y = 0; y < height(); ++y) {
        std::uint8_t* m = r.mask_.data() + size_t(y) * size_t(width());
        for (int x = 0; x < width(); ++x) {
            const bool in = inside.contains(x, y);
            switch (mode) {
            case rgn::Replace: m[x] = in; break;
            case rgn::Complement: m[x] = !in; break;
            default: m[x] = had && m[x] && !in; break;
            }
        }
    }
    r.recomputeBounds();
    hasRgn_ = !r.isEmpty();
}

void Bitmap::setRgnMask(const std::vector<std::uint8_t>& mask, int mode) {
    if (mode != rgn::Replace && mode != rgn::Remove && mode != rgn::Complement) base::Raise(err::BadParameter);
    // The mask runs row by row from the top, pixel (x, y) at y * width + x, and its size must
    // match exactly.
    if (isNull() || mask.size() != size_t(width()) * size_t(height())) base::Raise(err::BadParameter);
    Region& r = editRegion();
    const bool had = hasRgn_;
    for (size_t i = 0; i < mask.size(); ++i) {
        // Any non-zero byte counts as set and is stored as 1, the value recomputeBounds looks for.
        const bool in = mask[i] != 0;
        switch (mode) {
        case rgn::Replace: r.mask_[i] = in; break;
        case rgn::Complement: r.mask_[i] = !in; break;
        default: r.mask_[i] = had && r.mask_[i] && !in; break;
        }
    }
    r.recomputeBounds();
    hasRgn_ = !r.isEmpty();
}

void Bitmap::offsetRgn(int dx, int dy) {
    if (!hasRgn_ || (dx == 0 && dy == 0)) return;
    const int w = width(), h = height();
    // A second mask is filled because moving in place could read pixels already moved. What leaves
    // the picture is lost: at width 10, columns 7 .. 9 moved by 2 leave column 9, and moving back
    // by -2 restores column 7 alone.
    std::vector<std::uint8_t> moved(size_t(w) * size_t(h), 0);
    const QRect box = region_.bounds();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= h) continue;
        for (int x = box.left(); x <= box.right(); ++x) {
            const int tx = x + dx;
            if (tx >= 0 && tx < w && region_.contains(x, y)) moved[size_t(ty) * size_t(w) + size_t(tx)] = 1;
        }
    }
    region_.mask_ = std::move(moved);
    region_.recomputeBounds();
    hasRgn_ = !region_.isEmpty();
}

std::vector<std::uint8_t> Bitmap::rgnMask() const {
    if (hasRgn_ && region_.width_ == width() && region_.height_ == height()) return region_.mask_;
    // No region gives all zeros, and a null bitmap an empty vector. Zeros alone do not say whether
    // there was a region, so ask hasRgn() for that.
    return std::vector<std::uint8_t>(size_t(std::max(0, width())) * size_t(std::max(0, height())), 0);
}

void Bitmap::freeRgn() {
    hasRgn_ = false;
    region_ = Region();
}

void Bitmap::fillRgn(QRgb c) {
    if (!hasRgn_) return;
    const QRgb v = StorableColour(c, bits_);
    const QRect box = region_.bounds();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x)
            if (region_.contains(x, y)) row[x] = v;
    }
}

void Combine288(Bitmap& dst, const QRect& dest, const Bitmap& src, const QPoint& srcAt) {
    if (dst.isNull() || src.isNull()) base::Raise(err::BadParameter);
    // The part of the rectangle that lies in both bitmaps.
    const QPoint shift = srcAt - dest.topLeft();
    QRect area = dest.normalized().intersected(dst.image_.rect());
    area = area.intersected(src.image_.rect().translated(-shift));
    if (src.hasRgn_) area = area.intersected(src.region_.bounds().translated(-shift));
    if (dst.hasRgn_) area = area.intersected(dst.region_.bounds());
    if (area.isEmpty()) return;
    // A 24-bit dst holds any colour, and at equal depths src's pixels are taken as rounded
    // already; otherwise they go through StorableColour.
    const bool sameDepth = dst.bits_ == src.bits_ || dst.bits_ == 24;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.image_.constScanLine(y + shift.y()));
        QRgb* d = reinterpret_cast<QRgb*>(dst.image_.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int sx = x + shift.x();
            if (src.hasRgn_ && !src.region_.contains(sx, y + shift.y())) continue;
            if (dst.hasRgn_ && !dst.region_.contains(x, y)) continue;
            d[x] = sameDepth ? Opaque(s[sx]) : StorableColour(s[sx], dst.bits_);
        }
    }
}

void CombineOmitting(Bitmap& dst, const Bitmap& src, QRgb transparent) {
    if (src.isNull()) return;
    const QRgb key = Opaque(transparent);
    if (dst.isNull()) {
        // As the masked copy: refused only when there is something to copy.
        for (int y = 0; y < src.height(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(src.image_.constScanLine(y));
            for (int x = 0; x < src.width(); ++x)
                if (Opaque(s[x]) != key) base::Raise(err::BadParameter);
        }
        return;
    }
    const int w = std::min(dst.width(), src.width()), h = std::min(dst.height(), src.height());
    const bool sameDepth = dst.bits_ == src.bits_ || dst.bits_ == 24;
    const bool fits = dst.maskFits();
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.image_.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(dst.image_.scanLine(y));
        const std::uint8_t* m = fits ? dst.maskRow(y) : nullptr;
        // A null row pointer with a fitting mask means no pixel is barred, so the key is the one
        // test left in this loop.
        if (sameDepth && fits && !m) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = Opaque(s[x]);
                if (c != key) d[x] = c;
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // The key is compared before rounding, so a colour that merely rounds to the key at
            // dst's depth is still copied.
            const QRgb c = Opaque(s[x]);
            if (c == key) continue;
            if (fits ? (m && !m[x]) : (dst.hasRgn_ && !dst.region_.contains(x, y))) continue;
            d[x] = sameDepth ? c : StorableColour(c, dst.bits_);
        }
    }
}

}  // namespace platform::imaging
