#pragma once
// The texture preview of the texture dialogs: a bitmap file shown fitted
// into a preview box, or nothing when the path names no picture.
#include <QtCore/QString>

class QLabel;

namespace shared {

// Shows the picture of `path` in `preview`, scaled to fit inside the box and
// keeping its proportions. A path that cannot be loaded (empty, a folder, a
// missing file, not a picture) leaves the preview empty; nothing is reported.
// Returns true when a picture is shown.
bool FilLOADV(const QString& path, QLabel& preview);

}  // namespace shared
