#pragma once
// Plot files rendered by Debian's hp2xx and read back as images, for the
// golden tests that lay the plot over the editor's own drawing.
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace design::testing {

// A pixel darker than mid-grey; false outside the image.
inline bool Dark(const QImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
}

// A dark pixel within r pixels either way of (x, y).
inline bool InkNear(const QImage& img, int x, int y, int r) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (Dark(img, x + dx, y + dy)) return true;
    return false;
}

// The HP-GL file `gl` rendered by hp2xx as the PNG `png` at `dpi`, read in
// RGB32; a null image, and a failure, when hp2xx fails.
inline QImage Hp2xxImage(const QString& gl, const QString& png, int dpi = 150) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-q", "-m", "png", "-t", "-d", QString::number(dpi), "-f", png, gl});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "hp2xx failed on " << gl.toStdString();
        return {};
    }
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the dark pixels (right and bottom -1 when there are none).
inline void DarkBounds(const QImage& img, int& left, int& right, int& top, int& bottom) {
    left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Dark(img, x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                                 bottom = std::max(bottom, y);
}

// The rendered plot against the canvas drawing, pixel by pixel outside
// `masked`: the dark pixels of the plot, those with no ink of the drawing
// within 2 pixels, and the drawing's dark pixels with no plotted ink within 2.
struct InkMatch {
    int plotted = 0, missing = 0, extra = 0;
};
inline InkMatch CompareInk(const QImage& plot, const QImage& drawn, const std::function<bool(int, int)>& masked) {
    InkMatch r;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) {
            if (masked(x, y)) continue;
            if (Dark(plot, x, y)) {
                ++r.plotted;
                if (!InkNear(drawn, x, y, 2)) ++r.missing;
            }
            if (Dark(drawn, x, y) && !InkNear(plot, x, y, 2)) ++r.extra;
        }
    return r;
}

}  // namespace design::testing
