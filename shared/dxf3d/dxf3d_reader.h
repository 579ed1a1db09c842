#pragma once
// 3-D DXF import: the line source, the number of a line, the face count and
// extents scan, and the face walk that hands each 3DFACE with its colour to a
// drawer. Used by the CG panel dialog of the design program and by the 3-D
// program's panel reader.
//
// The reader takes outside files: every line it holds is bounded by the file,
// every count is checked, and a damaged file ends with a clear result, never
// a crash or an endless loop.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace shared::dxf3d {

// The number of a line: blanks, tabs and line feeds anywhere are dropped;
// then an optional sign, digits with at most one decimal point, and an
// optional exponent ("E" or "e", sign, digits). A line without a leading
// number reads as 0 (" 10" → 10, "LINE" → 0, "3DFACE" → 3). A number too
// large for a double gives an infinite value, which callers do not take.
double LineNumber(const QByteArray& line);

// The lines of a DXF text file. A line ends at CR or CR LF; a lone LF does
// not end a line. When the first line is longer than 256 characters the file
// is a line-feed text: that first line is held whole and split at line feeds,
// and text after its last line feed is never delivered. At the end "XX" is
// delivered, as the line "XX" itself is.
class LineSource {
public:
    static constexpr int kLfModeLength = 256;

    // Opens the file and decides the mode; the next line is the file's first
    // (in line-feed mode, the first line-feed separated line). False when the
    // file cannot be opened or read.
    bool open(const QString& path);
    void close();
    bool lfMode() const { return lfMode_; }
    // Starts again from the beginning, in the mode chosen by open().
    bool rewind();
    // Next line; "XX" at the end of the text.
    QByteArray next();
    bool atEnd() const { return ended_; }

private:
    QByteArray readCrLine(bool* got);
    QFile file_;
    QByteArray buffer_;
    qsizetype bufferPos_ = 0;
    bool lfMode_ = false;
    QByteArray lfText_;
    qsizetype lfPos_ = 0;
    bool ended_ = false;
};

// Poll before every line: returns false when the reading is to stop (the
// user confirmed a stop request).
using LinePoll = std::function<bool()>;

// One axis range: the first value taken starts it (a model far from the
// origin reports its own size).
struct Range {
    bool any = false;
    float min = 0, max = 0;
    void take(double v);
};

// A value rounded down to a multiple of 0.01, as a single.
float FloorHundredth(float v);

struct ScanResult {
    enum class Outcome { Faces, NoFace, Stopped, Failed };
    Outcome outcome = Outcome::Failed;
    int32_t faceCount = 0;  // code 10 groups met after the first "3DFACE"
    Range x, y, h;
    bool lfMode = false;
    // Model size: rounded largest value minus rounded smallest value.
    float sizeX() const { return FloorHundredth(x.max) - FloorHundredth(x.min); }
    float sizeY() const { return FloorHundredth(y.max) - FloorHundredth(y.min); }
    float sizeH() const { return FloorHundredth(h.max) - FloorHundredth(h.min); }
};

// Progress after every coordinate value taken.
using ScanProgress = std::function<void(const ScanResult&)>;

// Count and extents of the faces of a DXF file. Everything before the first
// line "3DFACE" is passed over; after it every group pair counts, whatever
// entity it belongs to (code 10 counts a face; 10-13, 20-23 and 30-33 widen
// the ranges). A value line missing at the end of the text is not taken;
// non-finite values are not taken.
ScanResult ScanFaces(const QString& path, const LinePoll& poll = {}, const ScanProgress& progress = {});

// Red, green, blue.
using Rgb = std::array<int, 3>;

// The import colour table, colour numbers 10-255.
Rgb DxfImportColorTable(int n);
// A DXF colour number as the 3-D program takes it: 10-255 from the table,
// 1-8 fixed colours, every other number grey 128.
Rgb DxfColorRgb(int16_t n);
// The colour of a colour value as the import dialog takes it: 1-8 only as
// exact values, 10 ≤ n ≤ 255 from the table (rounded half to even), any other
// value grey 128.
Rgb DxfSetColor(double n);
// Equal components above 128 become 128, otherwise 0 (white draws mid-grey).
Rgb GreyRule(Rgb c);

struct Face {
    Rgb color{};                        // before the grey rule
    std::array<double, 4> x{}, y{}, z{};
};

struct WalkResult {
    enum class Outcome { Done, Stopped, Failed };
    Outcome outcome = Outcome::Failed;
    int32_t faceCount = 0;
    int layers = 0;  // layers kept from the LAYER scan (at most 256)
};

// Reads the file a second time and hands every face (at each code 33) with
// its colour: a colour group 62, else the colour of its layer (LAYER entries
// with a 2 name followed directly by a 62), else 230, 192, 128.
WalkResult WalkFaces(const QString& path, const std::function<void(const Face&)>& onFace,
                     const LinePoll& poll = {}, const std::function<void(int32_t)>& onCount = {});

// The plan edges of a face: 1-2, 2-3, then 3-1 for a triangle (corner 3 equal
// to corner 4), else 3-4 and 4-1, leaving out edges of zero length in plan.
struct Edge {
    int a, b;  // corner indexes 0-3
};
int PlanEdges(const Face& f, std::array<Edge, 4>& out);

}  // namespace shared::dxf3d
