// Geometric transforms of a paint bitmap, each applied to the picture and to
// its region together so the region keeps matching the pixels.
//
// A bitmap without a region is treated as wholly inside; after a rotation or
// a shear it gets a region of the covered pixels only when it had one before.
// Pixels that no source pixel covers (the corners of a rotation, the wedges of
// a shear) are black and always outside the region.
//
// Failures raise base::RunError with the imaging numbers of bitmap.h (20001
// when the memory for the new picture cannot be had, 20011 for a bad size,
// 20013 for a bad parameter); on failure the bitmap is left as it was.
#pragma once

#include "platform/imaging/bitmap.h"

namespace platform::imaging {

// Top and bottom exchanged.
void FlipBitmap(Bitmap& b);
// Left and right exchanged.
void ReverseBitmap(Bitmap& b);
// Turned clockwise by `angle` hundredths of a degree about its centre. With
// `grow` the bitmap becomes large enough for the whole turned picture; without
// it keeps its size and the turned picture's corners are cut off.
// Nearest-pixel sampling; quarter turns are exact.
void RotateBitmap(Bitmap& b, long angle, bool grow);
// Sheared by `angle` hundredths of a degree (-4500 to 4500, else 20013): with
// `horizontal` the rows slide sideways (positive: the top row furthest right),
// otherwise the columns slide up and down (positive: the left column lowest).
// The bitmap grows by the slide.
void ShearBitmap(Bitmap& b, int angle, bool horizontal);
// Scaled to width x height: flag 0 repeats pixels, flag 1 resamples
// (smooth). The region is scaled pixel by pixel. 20011 for a size below 1.
void ResizeBitmap(Bitmap& b, int width, int height, int flag);
// The size of the box that holds a w x h picture turned by `angle`.
QSize RotatedSize(int w, int h, long angle);

}  // namespace platform::imaging
