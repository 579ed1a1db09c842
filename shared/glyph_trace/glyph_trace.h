#pragma once
// Texts as pen strokes: a character is drawn in the screen's Gothic font on a
// small raster, dark on white, and the raster is traced into horizontal,
// vertical and diagonal runs, each run one stroke of the plotter pen. Every
// plot writer that draws Japanese text (standard drawings, plan texts,
// structural sheets, details) traces through here.
#include "shared/plot/plot_file.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>

namespace shared::glyph_trace {

// The largest raster side: 19 + 1 pixels (a 120-dpi screen font).
inline constexpr int MaxCell = 20;

// Cells (1..N+1, 1..N+1) of a character, first index the column, cell
// (x + 1, y + 1) set where the font's pixel (x, y) is dark. Cells outside
// read as 0, so the passes may look one cell past the edge.
struct GlyphRaster {
    int n = 15;  // TextCellSize: the raster is N + 1 cells square
    std::array<std::array<int8_t, MaxCell + 3>, MaxCell + 3> cells{};
    int8_t operator()(int x, int y) const {
        if (x < 0 || y < 0 || x > MaxCell + 2 || y > MaxCell + 2) return 0;
        return cells[x][y];
    }
    void set(int x, int y, int v = 1) { cells[x][y] = static_cast<int8_t>(v); }
};

// The raster of one character printed in "ＭＳ ゴシック" (IPAGothic) at 12
// points, 96 dpi, without antialiasing, the top-left corner of its cell at
// pixel (0, 0). `n` is 15 or 19 (others are bounded to 1..19). Rasters are
// kept by character and size; `cached` false draws afresh (benchmarks).
GlyphRaster RasterizeGlyph(const QString& ch, int n, bool cached = true);
// Forgets the kept rasters and the runs traced from them.
void ClearGlyphCache();

// One traced run from cell (xs, ys) to cell (xe, ye).
struct GlyphRun {
    int xs = 0, ys = 0, xe = 0, ye = 0;
    bool operator==(const GlyphRun&) const = default;
};
// The four passes in order: horizontal runs row by row, vertical runs column
// by column, diagonals down to the right, diagonals down to the left. A lone
// cell gives no run.
std::vector<GlyphRun> TraceGlyph(const GlyphRaster& raster);

// Where and how large a character is put on paper.
struct GlyphPlace {
    double bx = 0, by = 0;  // lower-left corner of the upright glyph, mm on paper
    float hc = 3, wc = 3;   // height and width, mm
    double q = 1;           // height factor (0 is taken as 1)
    int d = 1;              // 2: turned a quarter turn; any other value upright
    int n = 15;             // TextCellSize
};

// The pen points P1..P4 (plot units of 0.1 mm) of one run: GlyphStroke's
// table. Error 6 past 16 bits.
std::array<int16_t, 4> GlyphStrokePoints(const GlyphRun& run, const GlyphPlace& place);
// Writes a run: a pen-up move to its start and the stroke.
void GlyphStroke(shared::plot::PlotFile& out, const GlyphRun& run, const GlyphPlace& place);
// Writes every stroke of a traced raster.
void GlyphPlotRaster(shared::plot::PlotFile& out, const GlyphRaster& raster, const GlyphPlace& place);
// Traces one character (once per character and size: the runs are kept
// beside the rasters) and writes its strokes.
void GlyphPlot(shared::plot::PlotFile& out, const QString& ch, const GlyphPlace& place);

}  // namespace shared::glyph_trace
