/*
 * Stateless helpers that load, turn, scale and overlay QImages. Apart from Load24 and
 * CombineTransparent, which write through a reference, they return a new value and leave their
 * input alone. Null or empty input gives an empty result or no work rather than an error. The two
 * colour-key functions compare pixels with alpha forced to opaque, so only RGB decides a match.
 */
#include "platform/imaging/imaging.h"

#include "platform/imaging/picture_files.h"

#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <algorithm>

namespace platform::imaging {

namespace {
inline QRgb Opaque(QRgb c) { return c | 0xFF000000u; }
}  // namespace

bool Load24(const QString& path, QImage& out) {
    out = QImage();
    // The one reader of picture files: a pipe or device of that name is
    // refused, and what a file cut short lacks is filled.
    QImage img;
    if (LoadPicture(path, 1, img) != 0) return false;
    // The result is packed at three bytes a pixel, so its scan lines cannot be read as QRgb; a
    // failed conversion leaves it null and returns false.
    out = img.convertToFormat(QImage::Format_RGB888);
    return !out.isNull();
}

QImage Rotate(const QImage& picture, int hundredthsOfDegree, bool enlarge, QRgb fill) {
    if (picture.isNull() || hundredthsOfDegree % 9000 != 0) return picture;
    // The second step brings negative turns into 0..3: -9000 gives -1, then 3, which is 270
    // degrees clockwise.
    const int quarters = ((hundredthsOfDegree / 9000) % 4 + 4) % 4;
    if (quarters == 0) return picture;
    QTransform t;
    t.rotate(90.0 * quarters);  // clockwise on the screen (y grows downwards)
    QImage turned = picture.transformed(t, Qt::FastTransformation);
    if (enlarge || turned.size() == picture.size()) return turned.convertToFormat(picture.format());
    QImage kept(picture.size(), picture.format());
    kept.fill(QColor::fromRgb(fill));
    QPainter p(&kept);
    // An offset may be negative, and the painter clips the overhang: 100x40 turned to 40x100 is
    // drawn at (30, -30), keeping its middle 40 rows.
    p.drawImage(QPoint((kept.width() - turned.width()) / 2, (kept.height() - turned.height()) / 2), turned);
    return kept;
}

QSize FitInside(const QSize& picture, const QSize& box) {
    if (picture.isEmpty() || box.isEmpty()) return {};
    return picture.scaled(box, Qt::KeepAspectRatio);
}

QImage Resized(const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty()) return {};
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QRect RegionNotOfColour(const QImage& image, QRgb c) {
    const QRgb key = Opaque(c);
    // The bounds start inside out, so the first differing pixel sets all four; right stays -1 when
    // none is found.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    const QImage img = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (Opaque(row[x]) == key) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int CombineTransparent(QImage& dest, const QPoint& at, const QImage& src, QRgb transparent) {
    if (dest.isNull() || src.isNull()) return 0;
    const QRgb key = Opaque(transparent);
    const QImage s = src.convertToFormat(QImage::Format_RGB32);
    // Clipping first keeps both indexes in range: with at.x() = -3, reading starts at source
    // column 3.
    const QRect area = QRect(at, s.size()).intersected(dest.rect());
    int copied = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(s.constScanLine(y - at.y()));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = Opaque(row[x - at.x()]);
            if (px == key) continue;
            dest.setPixel(x, y, px);
            ++copied;
        }
    }
    return copied;
}

}  // namespace platform::imaging
