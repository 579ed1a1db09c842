#pragma once
// The drawing loader: reads the drawing files of the open project into the
// design model, as DrawingKind selects, and leaves in DrawingKind which way
// the caller goes (make anew / edit the stored drawing).
#include <QtCore/QString>

namespace design {

void ZumenLoad();

// Furniture entered in the bird's-eye or the interior view lives in the
// plan's annotation table in memory until the next plan save. When a view
// ends it leaves that table here (HoldViewAnnotations); every later read of
// the same project's plan takes it back in place of the stored one, until a
// plan save has written it (DropHeldAnnotations). A read of another
// project's plan drops it.
void HoldViewAnnotations();
void DropHeldAnnotations();
bool HeldAnnotationsPending();
// The path of a project file: data folder, project code and extension.
QString ProjectFilePath(const QString& extension);

}  // namespace design
