#pragma once
// The DXF/SXF run of the structural layout window (StructDrawState 91):
// placing and removing drawings on the sheet, and the conversion of every
// placed drawing into one DXF or SXF file.
#include <QtCore/QString>

namespace structure {

// By LayoutStep: 1 places, 2 removes, 3 asks the format, converts every
// placed drawing into the work file "DXF.DUM", asks the file name, writes the
// file and offers to open it. Whatever way a run ends, the work file is
// deleted and the pointer restored.
void KzDxfRun();

}  // namespace structure
