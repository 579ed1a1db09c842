// Picture files of the paint program: reading a page of a raster file, the
// page count, writing one picture in a general format, and the paint
// document, a multi-page TIFF of four pages of one size and depth.
//
// The coder is chosen from the file's first bytes against a list of the
// formats this layer reads, never guessed from the name (TGA, which has no
// signature, only by its extension after every signature failed). Pictures
// larger than MaxPictureSide in a direction or MaxPicturePixels in all are
// refused before their pixels are read.
//
// Every function answers an imaging error number (0 for success); nothing
// here raises or shows anything.
#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QList>
#include <QtGui/QImage>

class QFile;

#include <array>
#include <functional>

namespace platform::imaging {

class Bitmap;

namespace err {
inline constexpr int WriteError = 20005;
inline constexpr int ReadError = 20007;
inline constexpr int BadFormat = 20009;
inline constexpr int FileNotFound = 20010;
inline constexpr int CannotOpen = 20014;
inline constexpr int Cancelled = 20150;
}  // namespace err

inline constexpr int MaxPictureSide = 32767;
inline constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;

// Opens a picture file for reading when it is a regular file (links are
// followed): a pipe or a device of that name is refused at once, never
// waited on or read without end. Every reader here opens its files so.
bool OpenPictureFile(QFile& file, const QString& path);

// The formats a file can be read as.
enum class PictureKind { Unknown, Bmp, Jpeg, Png, Tiff, Tga, Gif, Pcx, Psd, Pict, Cals, MacPaint, PhotoCd, Wmf, Gem, Eps };

// The kind of a file from its first bytes; the formats without a signature
// (TGA, MacPaint) also by their extension. GEM pictures are read through
// netpbm's gemtopnm and EPS through Ghostscript (-dSAFER), when installed
// (else 20009); PCX, PSD, PICT, CALS, MacPaint, Photo CD and WMF through
// ImageMagick with the coder named, never guessed, and its resource limits.
PictureKind SniffPicture(const QString& path);

// The number of pages of a file: a TIFF's directories, 1 for any other
// readable picture, 0 when the file cannot be read as a picture.
int PageCount(const QString& path);

// The size of page `page` (1 first) of a file; 0 or an error number.
int PictureInfo(const QString& path, int page, QSize& size);

// Page `page` (1 first) of a file as 24-bit RGB (Format_RGB32, opaque);
// 0 or an error number (out is then null).
int LoadPicture(const QString& path, int page, QImage& out);

// How page 1 of a file stores its pixels: `bits` per pixel (1, 2, 4, 8, 16,
// 24 or 32; 24 where the file does not say, as for the formats read through
// outside converters) and, for a picture of 8 bits or fewer, its colour
// table (a grey ramp for a grey picture; empty when unknown). 0 or an error
// number.
int StoredPictureForm(const QString& path, int& bits, QList<QRgb>& palette);

// The colour of every pixel a file does not give: the part a file cut short
// cannot supply, and the pixels a whole run-length BMP leaves out (its
// picture ended early, a jump, a row ended short). LoadPicture gives every
// such pixel this colour, whatever the decoder left there (a BMP decoder
// leaves memory as it found it), so nothing of another picture ever shows
// through. A GIF cut inside its first picture shows its transparent pixels
// in this colour too. PNG and TIFF files cut short are refused.
inline constexpr QRgb MissingPartColour = 0xFFFFFFFFu;

// True when a BMP, JPEG, PNG or GIF file ends before the picture it
// announces does (a file cut short; for a JPEG, its markers walked from the
// start do not reach its end marker, whatever end marker an earlier segment
// such as a thumbnail holds): LoadPicture opens what the file holds and
// fills the rest with MissingPartColour without a word, so a reader that
// tells the user asks here. Other kinds answer false.
bool PictureCutShort(const QString& path);
// What every program says of a picture the user opened that PictureCutShort
// finds cut short: its name, and that only what it held was opened.
QString CutPictureMessage(const QString& path);

// ---- Writing --------------------------------------------------------------------
// Format codes of the general save and of the document.
namespace format {
inline constexpr int Pcx = 1;
inline constexpr int Document = 3;  // multi-page TIFF, LZW
inline constexpr int Tga = 4;
inline constexpr int Bmp = 6;
inline constexpr int Jpeg = 10;
inline constexpr int Tiff = 25;
inline constexpr int Pict = 56;
inline constexpr int Psd = 76;
}  // namespace format

// Writes the pictures as the pages of one TIFF (LZW) at `bits` bits per pixel:
// 1, 4 and 8 as palette pages, 16 as RGB holding the 5-5-5 colours, 24 as
// RGB. The pages go to a temporary file beside `path` that replaces the old
// file only when every page was written: on failure the old file is as it was.
int SaveTiffPages(const QString& path, const std::vector<const QImage*>& pages, int bits);

// The paint document: composite, building, background, foreground.
// Written whole in memory, then as every save of the suite: a temporary
// beside the file, synced and renamed over it. A full disk raises 61, a link
// out of the file's folder 70 (RunError); the old file stays whole.
int SaveDocument(const QString& path, const std::array<const Bitmap*, 4>& pages, int bits);

// One picture in a general format (format codes above; any other code
// writes BMP), committed the same way. quality: JPEG quality 2..255 of the
// save dialog's scale (lower is better), 0 for the coder's default.
// append (TIFF only): the picture becomes a further page of an existing file
// (its pages are written again at `bits`); without one it is the first.
int SavePicture(const QString& path, const QImage& picture, int formatCode, int bits, int quality, bool append = false);

// Removes the temporary files that killed saves of `path` left beside it
// (the saves do it too; a document's opener calls it).
void RemoveLeftTemporaries(const QString& path);

// Test seam: called before each page of SaveTiffPages is written (1 first);
// answering false makes that page fail as a write error.
inline std::function<bool(int page)> PageWriteCheck;

}  // namespace platform::imaging
