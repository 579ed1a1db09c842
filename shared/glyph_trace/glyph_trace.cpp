/*
 * Turns a character into pen strokes by drawing it into a small image, tracing the dark cells into
 * straight runs and scaling each run onto the paper. GlyphPlot is the kept path: it looks up the
 * runs and, when they are missing, gets the raster through RasterizeGlyph and traces it.
 * GlyphPlotRaster traces the raster it is given on each call. Rasters and runs are held in two
 * static tables under the same key, character and bounded size. They are filled without a lock, so
 * calls belong on one thread at a time.
 */
#include "shared/glyph_trace/glyph_trace.h"

#include "base/numbers.h"
#include "platform/fonts.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>

namespace shared::glyph_trace {

namespace {

QHash<QPair<QString, int>, GlyphRaster>& Cache() {
    static QHash<QPair<QString, int>, GlyphRaster> cache;
    return cache;
}

// The runs of each raster kept, by character and (bounded) size.
QHash<QPair<QString, int>, std::vector<GlyphRun>>& RunCache() {
    static QHash<QPair<QString, int>, std::vector<GlyphRun>> cache;
    return cache;
}

// Expects n already bounded by RasterizeGlyph, since set() writes without a range check.
GlyphRaster Draw(const QString& ch, int n) {
    GlyphRaster r;
    r.n = n;
    const int side = n + 1;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        // 12 points at 96 dpi fill a 16-pixel cell (N 15); a 20-pixel cell
        // (N 19) is the same font on a 120-dpi screen.
        const QFont font = platform::MakeFont(QStringLiteral("ＭＳ ゴシック"), 12.0 * side / 16);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The print position is the top-left corner of the character cell.
        painter.drawText(QPoint(0, QFontMetrics(font).ascent()), ch);
    }
    // pixel() returns white as 0xFFFFFFFF; unless the mask dropped the alpha byte, every cell
    // would be set.
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) r.set(x + 1, y + 1);
    return r;
}

}  // namespace

GlyphRaster RasterizeGlyph(const QString& ch, int n, bool cached) {
    // Bounded before the key is made, so sizes that draw alike share one entry: 0 is kept as 1 and
    // 40 as 19.
    n = std::clamp(n, 1, MaxCell - 1);
    if (!cached) return Draw(ch, n);
    const QPair<QString, int> key(ch, n);
    auto it = Cache().constFind(key);
    if (it != Cache().constEnd()) return *it;
    const GlyphRaster r = Draw(ch, n);
    Cache().insert(key, r);
    return r;
}

void ClearGlyphCache() {
    Cache().clear();
    // The runs must go with the rasters, or GlyphPlot would go on drawing the old ones.
    RunCache().clear();
}

std::vector<GlyphRun> TraceGlyph(const GlyphRaster& c) {
    std::vector<GlyphRun> runs;
    const int N = std::clamp(c.n, 1, MaxCell - 1), M = N + 1;
    // Horizontal runs.
    for (int y = 1; y <= M; ++y) {
        int x = 1;
        for (;;) {
            if (c(x, y) == 1) {
                const int xs = x;
                int xe = x;
                while (x < M) {
                    ++x;
                    if (c(x, y) != 1) break;
                    xe = x;
                }
                if (xe != xs) runs.push_back({xs, y, xe, y});
            }
            // The inner loop stops on an empty cell or at M, so the scan resumes after it: a bar
            // over 3..12 stops at 13 and goes on at 14. No run starts at M, where it could only be
            // a lone cell.
            if (x < N) ++x;
            else break;
        }
    }
    // Vertical runs.
    for (int x = 1; x <= M; ++x) {
        int y = 1;
        for (;;) {
            if (c(x, y) == 1) {
                const int ys = y;
                int ye = y;
                while (y < M) {
                    ++y;
                    if (c(x, y) != 1) break;
                    ye = y;
                }
                if (ye != ys) runs.push_back({x, ys, x, ye});
            }
            if (y < N) ++y;
            else break;
        }
    }
    // Diagonals down to the right: a step joins when both cells beside it are empty.
    for (int t = 2 - N; t <= N; ++t) {
        // t picks the diagonal's first cell, on the top row or the left column: with N 15, t = 15
        // starts at (15, 1) and t = -13 at (1, 15). The two corner diagonals of a single cell are
        // left out.
        int x = t >= 1 ? t : 1, y = t >= 1 ? 1 : 2 - t;
        for (;;) {
            if (c(x, y) == 1 && c(x + 1, y) == 0 && c(x, y + 1) == 0) {
                const int xs = x, ys = y;
                int xe = x, ye = y;
                while (x < M && y < M) {
                    // Judged before x and y move, as the two cells beside the step are read from
                    // where it starts. In a solid block they are set, so only the horizontal and
                    // vertical passes give runs there.
                    const bool joins = c(x + 1, y + 1) == 1 && c(x, y + 1) == 0 && c(x + 1, y) == 0;
                    ++x;
                    ++y;
                    if (!joins) break;
                    xe = x;
                    ye = y;
                }
                if (xe != xs || ye != ys) runs.push_back({xs, ys, xe, ye});
            }
            if (x < N && y < N) {
                ++x;
                ++y;
            } else {
                break;
            }
        }
    }
    // Diagonals down to the left.
    for (int t = 2; t <= 2 * N; ++t) {
        // Starts run along the top row, then down the last column: with N 15, t = 16 gives (16, 1)
        // and t = 17 gives (16, 2).
        int x = t <= M ? t : M, y = t <= M ? 1 : t - N;
        for (;;) {
            if (c(x, y) == 1 && c(x - 1, y) == 0 && c(x, y + 1) == 0) {
                const int xs = x, ys = y;
                int xe = x, ye = y;
                while (x > 1 && y < M) {
                    const bool joins = c(x - 1, y + 1) == 1 && c(x, y + 1) == 0 && c(x - 1, y) == 0;
                    --x;
                    ++y;
                    if (!joins) break;
                    xe = x;
                    ye = y;
                }
                if (xe != xs || ye != ys) runs.push_back({xs, ys, xe, ye});
            }
            if (x > 2 && y < N) {
                --x;
                ++y;
            } else {
                break;
            }
        }
    }
    return runs;
}

std::array<int16_t, 4> GlyphStrokePoints(const GlyphRun& r, const GlyphPlace& p) {
    const int M = p.n + 1;
    const double q = p.q == 0 ? 1 : p.q;
    // Width steps are single precision, as the width is; height steps carry q.
    const auto across = [&](int cell) { return static_cast<double>(p.wc * static_cast<float>(cell - 1) / M); };
    // Row M lies on the base line and row 1 short of the full height: with hc 3 and M 16 it is 3 *
    // 15 / 16 = 2.8125 mm up, so by 50 gives 528.
    const auto up = [&](int cell) { return q * p.hc * (M - cell) / M; };
    if (p.d == 2)
        return {base::CInt((p.bx - up(r.ys)) * 10), base::CInt((p.by + across(r.xs)) * 10),
                base::CInt((p.bx - up(r.ye)) * 10), base::CInt((p.by + across(r.xe)) * 10)};
    return {base::CInt((p.bx + across(r.xs)) * 10), base::CInt((p.by + up(r.ys)) * 10),
            base::CInt((p.bx + across(r.xe)) * 10), base::CInt((p.by + up(r.ye)) * 10)};
}

void GlyphStroke(shared::plot::PlotFile& out, const GlyphRun& run, const GlyphPlace& place) {
    const auto p = GlyphStrokePoints(run, place);
    // The points pass to the pen calls through P[1..4], overwriting what stood there.
    out.P[1] = p[0];
    out.P[2] = p[1];
    out.P[3] = p[2];
    out.P[4] = p[3];
    out.GlPenMove();
    out.GlPenLine();
}

void GlyphPlotRaster(shared::plot::PlotFile& out, const GlyphRaster& raster, const GlyphPlace& place) {
    GlyphRaster r = raster;
    // Tracing and scaling must share one grid, so the place's n replaces the raster's own, on a
    // copy.
    r.n = place.n;
    for (const GlyphRun& run : TraceGlyph(r)) GlyphStroke(out, run, place);
}

void GlyphPlot(shared::plot::PlotFile& out, const QString& ch, const GlyphPlace& place) {
    // The runs depend on the raster alone: traced once per character and size.
    const QPair<QString, int> key(ch, std::clamp(place.n, 1, MaxCell - 1));
    auto it = RunCache().constFind(key);
    // Runs are in cells, so position, size on paper and turn stay out of the key.
    if (it == RunCache().constEnd()) it = RunCache().insert(key, TraceGlyph(RasterizeGlyph(ch, key.second)));
    for (const GlyphRun& run : *it) GlyphStroke(out, run, place);
}

}  // namespace shared::glyph_trace
