// Texture bitmaps: the 8-bit form every texture of the 3-D program is kept
// in. A picture is stretched (no interpolation) or turned by quarters, then
// reduced to the one fixed 256-colour palette (3 bits red, 3 green, 2 blue,
// as FixedPalette(8)) with Floyd-Steinberg error diffusion, and written as an
// uncompressed 8-bit BMP with its 256-entry palette.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtGui/QImage>

namespace platform::imaging {

// The picture stretched to exactly `size`, each target pixel taking the
// source pixel under its centre (no smoothing).
QImage StretchNearest(const QImage& picture, const QSize& size);

// The picture turned by `quarters` quarter turns clockwise (negative:
// counter-clockwise), whole: an odd number of turns exchanges width and
// height, nothing is cut off. Four turns give the picture back. An indexed
// picture stays indexed with its own table; any other comes back as RGB32.
QImage QuarterTurn(const QImage& picture, int quarters);

// The palette index of the nearest colour of the fixed 8-bit palette.
int NearestIndex8(int r, int g, int b);

// The picture reduced to the fixed 256-colour palette by Floyd-Steinberg
// diffusion (serpentine-free, left to right); Format_Indexed8 with all 256
// colours in its table. Pure white stays pure white.
QImage ReduceTo8Bit(const QImage& picture);

// The texture of `size` made from a picture whose file stores `bits` bits a
// pixel with the colour table `palette`: stretched (StretchNearest) when its
// size differs. A picture of 8 bits keeps its own palette and the colours of
// its pixels (one of the texture's size is copied unchanged); any other is
// reduced to the fixed palette (ReduceTo8Bit), as is a picture of 8 bits
// that has a pixel outside its table (a file cut short). Format_Indexed8
// with a table of 256 colours (a shorter palette is padded with black).
QImage TextureFromPicture(const QImage& picture, int bits, const QList<QRgb>& palette, const QSize& size);

// The bytes of an uncompressed 8-bit BMP: an indexed picture with its own
// colour table (padded to 256 entries with black), any other converted to
// the fixed palette first: 14-byte file header, 40-byte information header,
// 256 palette entries, rows bottom-up padded to 4 bytes.
QByteArray Bmp8Bytes(const QImage& picture);

// Writes Bmp8Bytes atomically. Raises base::RunError on failure.
void WriteBmp8(const QString& path, const QImage& picture);

}  // namespace platform::imaging
