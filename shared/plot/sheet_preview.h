#pragma once
// The sheet preview of the layout windows: on a canvas scaled (130, 60)-(550,
// 355) (an A3 sheet in millimetres), every placed drawing as a blue frame with
// its name inside its top-left corner, and the dotted guide grid over them.
// The design's standard drawings and the structural drawings draw through it.
#include <QtCore/QString>
#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
}

namespace shared::plot {

struct SheetFrame {
    double x = 0, y = 0;  // top-left corner
    int w = 0, h = 0;
    QString name;
};
// Clears the canvas and draws the frames and the grid.
void DrawSheetPreview(platform::Canvas& canvas, const std::vector<SheetFrame>& frames);

// The cross-hair at (x, y) across the sheet and, when `band` is set, the
// frame that follows it from (x - left, y - up) to (x + right, y + down);
// drawn twice in not-xor mode it is gone again.
struct SheetBand {
    float left = 0, right = 0, up = 0, down = 0;
    bool band = false;
};
void DrawSheetCross(platform::Canvas& canvas, float x, float y, const SheetBand& band);

// The cross-hair of a layout window over its state words: `shown` is 1 while
// it is on the sheet at (x, y).
struct SheetCursor {
    int16_t& shown;
    float& x;
    float& y;
    SheetBand band;
    // Croff: takes the cross-hair (and band) off when shown; ends in copy mode.
    void erase(platform::Canvas& canvas) const;
    // The pointer moved: off at the old point, on at (px, py).
    void follow(platform::Canvas& canvas, float px, float py) const;
};

}  // namespace shared::plot
