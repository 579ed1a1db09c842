// ppmconv: a plain text picture (PPM "P3") -> a Windows bitmap.
// Usage: ppmconv <in.ppm> <out.bmp>. Refuses what it cannot read.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ppmconv <in.ppm> <out.bmp>\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]);
    QImage img(in, "PPM");
    if (img.isNull()) {
        std::fprintf(stderr, "ppmconv: cannot read %s\n", argv[1]);
        return 1;
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!img.convertToFormat(QImage::Format_RGB888).save(out, "BMP")) {
        std::fprintf(stderr, "ppmconv: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
