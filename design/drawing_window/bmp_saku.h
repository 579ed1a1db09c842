#pragma once
// The picture export of the plan window and the hand-over to the paint program.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "shared/view/bmp_handover.h"

class QImage;

namespace design {

// Pixel size of the region picture by the list index of the annotation
// palette's size box: 0 600 x 424, 1 1000 x 707, any other 1500 x 1061.
struct PictureSize {
    int width;
    int height;
};
PictureSize RegionPictureSize(int index);

// The file BmpSaku writes, its bytes and the paint program's start live in
// shared/view/bmp_handover.h.
using shared::BmpBytes;
using shared::BmpSakuPath;
inline bool PaintLaunch(const QString& path) { return shared::PaintLaunch(path, shared::PaintEditor::Design); }

}  // namespace design
