#pragma once
// Drawing of the roof framing plan: one member by kind, the columns of the
// floor as background, the whole floor, and the roof outline overlay.
#include <QtCore/QString>

namespace base {
class RecordFile;
}
namespace platform {
class Canvas;
}

namespace structure {

// The height in mm of a beam height code (1-10 the list, above 10 itself).
int BeamHeightOf(int code);
// Draws member i of the floor.
void KoyaDraw(platform::Canvas& cv, int floor, int i);
// The column symbol of a column code at (x, y) in plan units.
void KoyaColumnSymbol(platform::Canvas& cv, int x, int y, int code);
// The floor's columns, its joists dotted, then every member.
void KoyaDrawFloor(platform::Canvas& cv, int floor);
// The title of a floor (" 1階 小屋伏図").
QString KoyaTitle(int floor);
// The roof outline, purlin and ridge beam lines and struts of the roof data
// on the floor. The file is never created or deleted.
void YaneDspK(platform::Canvas& cv, const base::RecordFile& roofData, int floor);

}  // namespace structure
