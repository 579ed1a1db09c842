// Texture bitmaps: the 8-bit form every texture of the 3-D program is kept
// in. A picture is stretched (no interpolation) or turned by quarters, then
// reduced to the one fixed 256-colour palette (3 bits red, 3 green, 2 blue,
// as FixedPalette(8)) with Floyd-Steinberg error diffusion, and written as an
// uncompressed 8-bit BMP with its 256-entry palette.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

namespace platform::imaging {

// The picture stretched to exactly `size`, each target pixel taking the
// source pixel under its centre (no smoothing).
QImage StretchNearest(const QImage& picture, const QSize& size);

// The picture turned by `quarters` quarter turns clockwise (negative:
// counter-clockwise), whole: an odd number of turns exchanges width and
// height, nothing is cut off. Four turns give the picture back.
QImage QuarterTurn(const QImage& picture, int quarters);

// The palette index of the nearest colour of the fixed 8-bit palette.
int NearestIndex8(int r, int g, int b);

// The picture reduced to the fixed 256-colour palette by Floyd-Steinberg
// diffusion (serpentine-free, left to right); Format_Indexed8 with all 256
// colours in its table. Pure white stays pure white.
QImage ReduceTo8Bit(const QImage& picture);

// The bytes of an uncompressed 8-bit BMP of an indexed picture (converted to
// the fixed palette first when it is not one): 14-byte file header, 40-byte
// information header, 256 palette entries, rows bottom-up padded to 4 bytes.
QByteArray Bmp8Bytes(const QImage& picture);

// Writes Bmp8Bytes atomically. Raises base::RunError on failure.
void WriteBmp8(const QString& path, const QImage& picture);

}  // namespace platform::imaging
