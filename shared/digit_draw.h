// Stroke digits: one decimal digit drawn as straight strokes, upright or
// turned a quarter turn, at any size, in canvas units.
#pragma once

#include <cstdint>

namespace platform {
class Canvas;
}

namespace shared {

// Draws digit (0..9; anything else draws nothing) with its reference corner
// at (x, y) and height size (canvas units). orientation 1 turns it a quarter
// turn counter-clockwise (it reads from bottom to top); any other value draws
// it upright. Black, in the canvas's current draw mode, width and style.
void DigitDraw(platform::Canvas& canvas, int16_t orientation, int16_t x, int16_t y, int16_t digit,
               int16_t size);

}  // namespace shared
