#pragma once
// Sample pictures beside the buttons of the drawing palettes.
class QPixmap;

namespace shared {

// A hatched square `size` pixels wide with a black border: 0 horizontal,
// 1 vertical, 2 falling to the right, 3 rising to the right.
QPixmap HatchSample(int kind, int size);

}  // namespace shared
