#pragma once
// The product logo of the start panel and the version box, drawn in code.
class QPixmap;

namespace shared {

QPixmap MakeLogo(int widthPx, int heightPx);

}  // namespace shared
