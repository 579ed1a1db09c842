#pragma once
// The picture export of the plan window and the hand-over to the paint program.
#include <QtCore/QByteArray>
#include <QtCore/QString>

class QImage;

namespace design {

// Pixel size of the region picture by the list index of the annotation
// palette's size box: 0 600 x 424, 1 1000 x 707, any other 1500 x 1061.
struct PictureSize {
    int width;
    int height;
};
PictureSize RegionPictureSize(int index);

// The file BmpSaku writes: the BMP folder of the environment settings, or the
// data folder when that is empty, + "無題.bmp" (just the name when both are
// empty: the current folder).
QString BmpSakuPath(const QString& bmpFolder, const QString& dataFolder);

// The picture as the bytes of a BMP file (error 7 when it cannot be encoded).
QByteArray BmpBytes(const QImage& image);

// Starts the paint program on a picture, the path as its one argument: the
// suite's paint program, else the older raster editor of the program folder
// when it is there, else the system's paint program when one is installed.
// A start that fails does nothing further. True when a program was started.
bool PaintLaunch(const QString& path);

}  // namespace design
