#pragma once
// The drawing windows' picture hand-over: where "無題.bmp" goes, its bytes,
// and the raster editor that is started on it.
#include <QtCore/QByteArray>
#include <QtCore/QString>

class QImage;

namespace shared {

// The file a drawing window's BMP export writes: the BMP folder of the
// environment settings, or the data folder when that is empty, + "無題.bmp"
// (just the name when both are empty: the current folder).
QString BmpSakuPath(const QString& bmpFolder, const QString& dataFolder);

// The picture as the bytes of a BMP file (error 7 when it cannot be encoded).
QByteArray BmpBytes(const QImage& image);

// Who takes the picture.
//  Design: the suite's paint program, else the older raster editor of the
//    program folder, else the system's paint program when one is installed.
//  Structural: "TlvPatL.exe" of the program folder, else the desktop's image
//    handler (in place of the system's paint program); never the suite's
//    paint program.
enum class PaintEditor { Design, Structural };

// Starts the editor on the picture, the path as its one argument. A start
// that fails does nothing further. True when a program was started.
bool PaintLaunch(const QString& path, PaintEditor editor = PaintEditor::Design);

}  // namespace shared
