#pragma once
// Window geometry is designed in twips (15 twips to a pixel).
class QWidget;

namespace platform {

constexpr int TwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
int Px(int twips);
// Pixels to twips.
int Tw(int pixels);
// Places a widget at a designed position and size given in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// Sets a window's client size given in twips.
void SizeTwips(QWidget* w, int width, int height);

}  // namespace platform
