#pragma once
// The list rows of the texture settings dialog: which table entries a list
// position shows, the fitting items read from the fitting library, and the
// outline of a fitting drawn beside its texture.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <vector>

namespace shared::symlib {
class SymbolLibrary;
}

namespace cg3d {

// The lists of the dialog, by their control number.
enum TextureList { EntranceList = 0, InteriorList = 1, ExteriorList = 2, InnerWallList = 3, FloorList = 4 };

QStringList ExteriorKindNames();  // 9 kinds, "引違戸２枚" .. "ｼｬｯﾀｰ"
QStringList InnerWallRoomNames();  // 16 names, "店補" at position 15
QStringList FloorRoomNames();      // 18 names

// The entry a single-row list shows at 0-based position p (lists 0, 1, 3, 4);
// -1 for no selection.
int ListEntry(int list, int p);
// The three entries of the exterior list at position p (highest class first):
// 170-172 for the shutter (p = 8), else 112 + 3p .. 114 + 3p; all -1 for no
// selection.
std::array<int, 3> ExteriorEntries(int p);

struct FittingItems {
    QStringList interior;  // fittings 1-80: "01".."80" + name
    QStringList entrance;  // fittings 81-99: "01".."19" + name
};
// The items of the two fitting lists; both empty when the library has fewer
// than 11 records.
FittingItems ReadFittingItems(const shared::symlib::SymbolLibrary& lib);

// The outline of fitting n: the elements shifted so the frame (the first)
// starts at the origin, in library units; s is the larger side of the frame
// in tenths, rounded half to even. The picture's scale runs from -20 to s + 20
// across and -15 to s + 15 down.
struct FittingOutlineT {
    std::vector<std::array<int, 4>> elements;  // x1, y1, x2, y2
    int s = 0;
    double left() const { return -20; }
    double top() const { return -15; }
    double right() const { return s + 20; }
    double bottom() const { return s + 15; }
};
FittingOutlineT FittingOutline(const shared::symlib::SymbolLibrary& lib, int n);

}  // namespace cg3d
