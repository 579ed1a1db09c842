#pragma once
// The drawing loader: reads the drawing files of the open project into the
// design model, as DrawingKind selects, and leaves in DrawingKind which way
// the caller goes (make anew / edit the stored drawing).
#include <QtCore/QString>

namespace design {

void ZumenLoad();
// The path of a project file: data folder, project code and extension.
QString ProjectFilePath(const QString& extension);

}  // namespace design
