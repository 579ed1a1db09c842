// Colour adjustments and effects of the paint bitmaps: standard pixel
// formulas, each applied to the pixels inside the bitmap's region when it has
// one, else to the whole picture. Results are stored at the bitmap's depth.
//
// Values are those the paint program's dialogs hand over unchanged:
//   Intensity, Contrast, Saturation, Sharpen  -1000 .. 1000 (tenths of a per
//       cent of change; 0 leaves the picture as it is)
//   Hue          -360 .. 360 degrees of turn on the colour wheel
//   GammaCorrect hundredths (100 is gamma 1.0, the identity; 0 leaves the
//       picture as it is)
//   Mosaic       block size in pixels (1 or less leaves the picture)
//   AddNoise     range 0 .. 1000 (tenths of a per cent of full intensity),
//       channel 0 all, 1 red, 2 green, 3 blue; the noise follows `seed`
//   Emboss       direction 0 .. 359 degrees (0 light from the east,
//       counter-clockwise), depth 0 .. 1000
// Out-of-range values raise base::RunError 20013 and leave the bitmap as it
// was; a null bitmap raises 20013 too.
#pragma once

#include "platform/imaging/bitmap.h"

#include <cstdint>

namespace platform::imaging {

void Invert(Bitmap& b);
void Intensity(Bitmap& b, int change);
void Contrast(Bitmap& b, int change);
void Hue(Bitmap& b, int angle);
void Saturation(Bitmap& b, int change);
void GammaCorrect(Bitmap& b, int gamma);
// Each channel's histogram spread evenly over 0 .. 255.
void HistoEqualize(Bitmap& b);
// The darkest channel value of the picture goes to 0, the lightest to 255.
void StretchIntensity(Bitmap& b);
// Converts to `bits` (1, 4, 8, 16, 24, else 20027). palette 0 the fixed
// palette, 1 optimised (the colours the picture uses most are kept, the
// others go to the nearest of them, at the depth's storable colours); dither
// is accepted and not done (colours go to the nearest). The region is kept.
void ColorRes(Bitmap& b, int bits, int palette, int dither);
// The number of distinct colours of the whole picture.
int GetColorCount(const Bitmap& b);
// Blocks of size x size from the top-left corner, each its mean colour (with a
// region, the mean of the block's pixels inside it).
void Mosaic(Bitmap& b, int size);
void Sharpen(Bitmap& b, int amount);
void AddNoise(Bitmap& b, int range, int channel, std::uint32_t seed = 1);
void Emboss(Bitmap& b, int direction, int depth);
// The 3 x 3 edge-detecting filter (filter code 16): every channel
// 8 x centre - its 8 neighbours, clamped to 0 .. 255 (a flat picture turns
// black). Edge pixels repeat their neighbours.
void EdgeDetect(Bitmap& b);
// Adds src's pixels to dst's from (0, 0) over the pixels both hold, each
// channel saturating at 255.
void CombineAdd(Bitmap& dst, const Bitmap& src);

}  // namespace platform::imaging
