#pragma once
// The rules of the canvas that need no window: how the three layers and the
// work surface are seen together, how they are flattened into one picture,
// and how the scroll bars fit the view. MqpSaku calls these; tests call them
// directly.
#include "platform/imaging/bitmap.h"

#include <array>

namespace paint {

// Where neither a layer nor the work surface covers the canvas window.
inline constexpr QRgb CanvasBackColour = 0xFFEFFAFF;  // RGB 239, 250, 255

// The screen: at each pixel the topmost pixel that is not pure white among
// the work surface, the foreground and the building layer, else the
// background layer's pixel. A hidden layer (visible false) drops out; where
// the background is hidden and nothing shown covers, `back` shows. The work
// surface may be null (nothing floats). The result has the background's size.
QImage ComposeScreen(const std::array<const platform::imaging::Bitmap*, 3>& layers,
                     const std::array<bool, 3>& visible, const platform::imaging::Bitmap* work,
                     QRgb back = CanvasBackColour);

// The composite: a copy of the background with every non-white pixel of the
// building layer and then of the foreground layer copied over it, through the
// layers' regions (complement of white, combine 288, region freed again).
// Visibility plays no part. The composite has the background's size and depth.
void ComposeLayers(platform::imaging::Bitmap& composite, std::array<platform::imaging::Bitmap, 3>& layers);

// One scroll bar fitted to the view: the range 0..maximum, the steps, and the
// position for a display origin `dst` (0 or negative).
struct ScrollFit {
    int maximum = 0;
    int largeChange = 0;
    int smallChange = 0;
    int value = 0;
};
// displayExtent: the picture's extent on the screen; clientExtent: the
// window's inner extent, both in pixels. A picture smaller than the client
// area less 20 pixels gets the amount it falls short as its maximum.
ScrollFit FitScrollBar(int displayExtent, int clientExtent, int dst);

// The zoom factor (percent) at which a picture fits wholly into a box,
// keeping its proportions; 0 for an empty box or picture.
double FitZoom(const QSize& picture, const QSize& box);

}  // namespace paint
