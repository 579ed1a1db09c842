// Paint bitmaps: a picture of a colour depth (1, 4, 8, 16 or 24 bits per
// pixel) with one region, over QImage and free of widgets.
//
// The pixels are kept as 32-bit RGB; every change stores only colours the
// depth can hold (a fixed palette up to 8 bits, 5-5-5 at 16 bits), so a
// picture reads back exactly what a file of that depth would hold.
//
// A region is a pixel mask of the bitmap's size with its bounding box. It is
// made from a colour with the combine modes 1 (replace: the pixels of the
// colour), 3 (remove the pixels of the colour from the region) and 6
// (complement: the pixels not of the colour), or from a rectangle.
//
// Failures raise base::RunError with the imaging error numbers (20001 no
// memory, 20011 bad width or height, 20013 bad parameter, 20027 bad bits per
// pixel); DecodeError gives their Japanese texts.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace platform::imaging {

namespace err {
inline constexpr int Unspecified = 20000;
inline constexpr int NoMemory = 20001;
inline constexpr int BadSize = 20011;
inline constexpr int BadParameter = 20013;
inline constexpr int BadBits = 20027;
}  // namespace err

// Region combine modes of SetRgnColor / SetRgnRect.
namespace rgn {
inline constexpr int Replace = 1;
inline constexpr int Remove = 3;
inline constexpr int Complement = 6;
}  // namespace rgn

// The Japanese text of an imaging error number ("" for a number not listed).
QString DecodeError(int number);

// The colour a picture of `bits` bits per pixel stores for c (opaque).
QRgb StorableColour(QRgb c, int bits);

// The fixed palette of a palette depth (1, 4 or 8 bits: 2, 16 or 256
// colours, every one storable at that depth); empty for other depths.
std::vector<QRgb> FixedPalette(int bits);

class Region {
public:
    Region() = default;
    bool isEmpty() const { return box_.isEmpty(); }
    QRect bounds() const { return box_; }  // empty when no pixel is in it
    bool contains(int x, int y) const {
        return box_.contains(x, y) && mask_[size_t(y) * size_t(width_) + size_t(x)] != 0;
    }
    int pixelCount() const;

private:
    friend class Bitmap;
    void reset(int width, int height);
    void recomputeBounds();
    std::vector<std::uint8_t> mask_;
    int width_ = 0, height_ = 0;
    QRect box_;
};

class Bitmap {
public:
    Bitmap() = default;

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QSize size() const { return image_.size(); }
    int bits() const { return bits_; }

    // A new bitmap of that size and depth, white. Raises 20011 for a width or
    // height below 1, 20027 for a depth other than 1, 4, 8, 16, 24, 20001
    // when the memory cannot be had. On failure the bitmap is left as it was.
    void create(int width, int height, int bits);
    // Frees the picture and its region.
    void free();

    // Takes a picture at a depth (its colours are reduced to that depth).
    void setImage(const QImage& picture, int bits);
    // The pixels, Format_RGB32.
    const QImage& image() const { return image_; }

    void fill(QRgb c);
    QRgb pixel(int x, int y) const;  // opaque RGB; raises 20013 outside
    void setPixel(int x, int y, QRgb c);
    // The colour this bitmap stores for c.
    QRgb storable(QRgb c) const { return StorableColour(c, bits_); }
    // Replaces every pixel c (read opaque) by f(c) where the region holds it,
    // or everywhere without a region, stored at the depth. f is called for
    // every pixel of the picture, row by row from the top-left, in or out of
    // the region, so a stateful f (a noise generator) sees the same sequence
    // whatever the region.
    template <class F>
    void mapPixels(F f);
    // Stores the pixels of `result` (a Format_RGB32 picture of this size) at
    // the depth where the region holds them, or everywhere without a region
    // (a 24-bit picture without a region then takes `result` as it is;
    // `opaque` says its pixels are opaque already, sparing a pass over them).
    void storeImage(QImage result, bool opaque = false);
    // True while the pixels are shared with another picture (a copy kept
    // for undo), so that the first write copies them.
    bool pixelsShared() const { return !image_.isNull() && !image_.isDetached(); }
    // Stores c on the pixels of `rect` (cut to the picture) at the depth,
    // where the region holds them or everywhere without a region.
    void storeRect(const QRect& rect, QRgb c);
    // Draws on the pixels with a painter that never antialiases. The caller
    // draws in colours of storable(), so the picture keeps to its depth.
    void draw(const std::function<void(QPainter&)>& paint);

    // ---- The region --------------------------------------------------------
    bool hasRgn() const { return hasRgn_; }
    const Region& region() const { return region_; }
    QRect rgnBounds() const { return hasRgn_ ? region_.bounds() : QRect(); }
    void setRgnColor(QRgb c, int mode);
    void setRgnRect(const QRect& r, int mode = rgn::Replace);
    // The region from a pixel mask of the bitmap's size (row by row, non-zero
    // inside), with the same combine modes as setRgnColor. Raises 20013 for a
    // mask of another size.
    void setRgnMask(const std::vector<std::uint8_t>& mask, int mode = rgn::Replace);
    // Moves the region by (dx, dy); pixels moved off the bitmap drop out.
    void offsetRgn(int dx, int dy);
    // The region's mask (row by row, 1 inside; all 0 without a region).
    std::vector<std::uint8_t> rgnMask() const;
    void freeRgn();
    // Fills the pixels inside the region with c (nothing without a region).
    void fillRgn(QRgb c);

private:
    // The region's mask row y, or null when every pixel counts.
    const std::uint8_t* maskRow(int y) const {
        return hasRgn_ ? region_.mask_.data() + size_t(y) * size_t(region_.width_) : nullptr;
    }
    // True when the region's mask matches the picture's size (always, once
    // the region is made through the members below).
    bool maskFits() const { return !hasRgn_ || (region_.width_ == width() && region_.height_ == height()); }
    friend void Combine288(Bitmap&, const QRect&, const Bitmap&, const QPoint&);
    friend void CombineOmitting(Bitmap&, const Bitmap&, QRgb);
    Region& editRegion();
    QImage image_;
    int bits_ = 0;
    bool hasRgn_ = false;
    Region region_;
};

template <class F>
void Bitmap::mapPixels(F f) {
    const int w = width(), h = height();
    const bool fits = maskFits();
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const std::uint8_t* m = fits ? maskRow(y) : nullptr;
        if (bits_ == 24) {
            if (!m && fits) {
                for (int x = 0; x < w; ++x) row[x] = QRgb(f(row[x] | 0xFF000000u)) | 0xFF000000u;
            } else {
                for (int x = 0; x < w; ++x) {
                    const QRgb c = f(row[x] | 0xFF000000u);
                    if (fits ? m[x] != 0 : region_.contains(x, y)) row[x] = c | 0xFF000000u;
                }
            }
        } else {
            for (int x = 0; x < w; ++x) {
                const QRgb c = f(row[x] | 0xFF000000u);
                if (fits ? (!m || m[x] != 0) : region_.contains(x, y)) row[x] = StorableColour(c, bits_);
            }
        }
    }
}

// The masked copy: the rectangle `dest` of dst receives the pixels of src from
// `srcAt` on (same size); only pixels inside src's region (when src has one)
// and inside dst's region (when dst has one) are copied, and only pixels lying
// in both bitmaps. Colours are stored at dst's depth.
void Combine288(Bitmap& dst, const QRect& dest, const Bitmap& src, const QPoint& srcAt);

// The copy through a transparent colour, in one pass: every pixel of src
// (read opaque) other than `transparent` is stored on the pixel at the same
// place of dst, at dst's depth, where both bitmaps have it and inside dst's
// region when dst has one. The same pixels as a region of src made with
// setRgnColor(transparent, rgn::Complement) copied through Combine288, without
// making the region; src's own region is not looked at.
void CombineOmitting(Bitmap& dst, const Bitmap& src, QRgb transparent);

}  // namespace platform::imaging
