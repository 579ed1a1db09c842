// Tracing characters into strokes: synthetic rasters for the four passes,
// the stroke points, and a real character from the screen font.
#include "shared/glyph_trace/glyph_trace.h"

#include "base/testing/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace shared::glyph_trace;

namespace {

GlyphRaster Cells(std::initializer_list<std::pair<int, int>> cells, int n = 15) {
    GlyphRaster r;
    r.n = n;
    for (auto [x, y] : cells) r.set(x, y);
    return r;
}

}  // namespace

TEST(GlyphTrace, PassesOnSyntheticRasters) {
    // A bar of 10 cells: one horizontal run.
    GlyphRaster bar;
    for (int x = 3; x <= 12; ++x) bar.set(x, 7);
    EXPECT_EQ(TraceGlyph(bar), (std::vector<GlyphRun>{{3, 7, 12, 7}}));
    // A solid 2 x 2 block: two horizontal and two vertical runs, no diagonal.
    EXPECT_EQ(TraceGlyph(Cells({{4, 4}, {5, 4}, {4, 5}, {5, 5}})),
              (std::vector<GlyphRun>{{4, 4, 5, 4}, {4, 5, 5, 5}, {4, 4, 4, 5}, {5, 4, 5, 5}}));
    // A lone cell: nothing.
    EXPECT_TRUE(TraceGlyph(Cells({{8, 8}})).empty());
    // The two diagonals of a 5 x 5 square: one stroke each way.
    EXPECT_EQ(TraceGlyph(Cells({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {5, 1}, {4, 2}, {2, 4}, {1, 5}})),
              (std::vector<GlyphRun>{{1, 1, 5, 5}, {5, 1, 1, 5}}));
    // Runs reach the last cell of a row and of a column (M = N + 1).
    EXPECT_EQ(TraceGlyph(Cells({{15, 16}, {16, 16}})), (std::vector<GlyphRun>{{15, 16, 16, 16}}));
    EXPECT_EQ(TraceGlyph(Cells({{20, 19}, {20, 20}}, 19)), (std::vector<GlyphRun>{{20, 19, 20, 20}}));
}

TEST(GlyphTrace, StrokePoints) {
    GlyphPlace p;
    p.bx = 100;
    p.by = 50;
    // Row 16 from cell 1 to 16: the bottom row, along x.
    EXPECT_EQ(GlyphStrokePoints({1, 16, 16, 16}, p), (std::array<int16_t, 4>{1000, 500, 1028, 500}));
    // The top row lies hc x N / M above by.
    EXPECT_EQ(GlyphStrokePoints({1, 1, 1, 16}, p), (std::array<int16_t, 4>{1000, 528, 1000, 500}));
    // Turned: rows run along -x from bx, columns along +y from by.
    p.d = 2;
    EXPECT_EQ(GlyphStrokePoints({1, 1, 16, 1}, p), (std::array<int16_t, 4>{972, 500, 972, 528}));
    // q = 0 is taken as 1.
    p.d = 1;
    p.q = 0;
    EXPECT_EQ(GlyphStrokePoints({1, 1, 1, 16}, p), (std::array<int16_t, 4>{1000, 528, 1000, 500}));
}

TEST(GlyphTrace, RealCharacterFromTheScreenFont) {
    const GlyphRaster r = RasterizeGlyph(QStringLiteral("口"), 15);
    int set = 0;
    for (int x = 0; x <= MaxCell + 2; ++x)
        for (int y = 0; y <= MaxCell + 2; ++y)
            if (r(x, y)) {
                ++set;
                EXPECT_TRUE(x >= 1 && x <= 16 && y >= 1 && y <= 16) << x << "," << y;
            }
    ASSERT_GT(set, 20);  // the font is there and draws the box
    const std::vector<GlyphRun> runs = TraceGlyph(r);
    ASSERT_GE(runs.size(), 4u);
    // Every set cell lies on a traced run or has no set neighbour at all.
    const auto onRun = [&](int x, int y) {
        for (const GlyphRun& g : runs) {
            const int len = std::max(std::abs(g.xe - g.xs), std::abs(g.ye - g.ys));
            for (int i = 0; i <= len; ++i) {
                const int cx = g.xs + (len ? (g.xe - g.xs) / len * i : 0);
                const int cy = g.ys + (len ? (g.ye - g.ys) / len * i : 0);
                if (cx == x && cy == y) return true;
            }
        }
        return false;
    };
    for (int x = 1; x <= 16; ++x)
        for (int y = 1; y <= 16; ++y) {
            if (!r(x, y)) continue;
            bool alone = true;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if ((dx || dy) && r(x + dx, y + dy)) alone = false;
            EXPECT_TRUE(onRun(x, y) || alone) << x << "," << y;
        }
    // The cache gives the same raster as a fresh drawing.
    const GlyphRaster fresh = RasterizeGlyph(QStringLiteral("口"), 15, false);
    EXPECT_EQ(fresh.cells, r.cells);
}

// A character plotted again (its runs kept) writes what tracing a fresh
// raster writes: both cell sizes and sizes bounded to 1..19, upright and
// turned, the kept runs forgotten with the rasters.
TEST(GlyphTrace, KeptRunsPlotAsAFreshTrace) {
    testing_support::TempProgramFolder tmp;
    const auto plot = [&](const char* name, const std::function<void(shared::plot::PlotFile&)>& draw) {
        shared::plot::PlotFile f({3, 2, 2, 1});
        f.Open(tmp.file(QString::fromLatin1(name)));
        draw(f);
        f.Close();
        return testing_support::ReadAll(tmp.file(QString::fromLatin1(name)));
    };
    for (int round = 0; round < 2; ++round) {
        for (const QString& ch : {QStringLiteral("口"), QStringLiteral("梁"), QStringLiteral("A")})
            for (int n : {15, 19, 0, 40}) {
                GlyphPlace p;
                p.bx = 100 + n;
                p.by = 50;
                p.n = n;
                p.d = n % 2 ? 2 : 1;
                const QByteArray kept = plot("KEPT.GL", [&](shared::plot::PlotFile& f) {
                    GlyphPlot(f, ch, p);
                    GlyphPlot(f, ch, p);
                });
                const QByteArray fresh = plot("FRESH.GL", [&](shared::plot::PlotFile& f) {
                    for (int k = 0; k < 2; ++k) GlyphPlotRaster(f, RasterizeGlyph(ch, n, false), p);
                });
                if (n == 15 || n == 19) {
                    EXPECT_GT(fresh.count("PD"), 4) << n;
                }
                EXPECT_EQ(kept, fresh) << n;
            }
        ClearGlyphCache();
    }
}

TEST(GlyphTrace, PlotWritesAMoveAndAStrokePerRun) {
    testing_support::TempProgramFolder tmp;
    shared::plot::PlotFile f({3, 2, 2, 1});
    f.Open(tmp.file(QStringLiteral("PLOTOUT.GL")));
    GlyphRaster bar;
    for (int x = 1; x <= 16; ++x) bar.set(x, 16);
    GlyphPlace p;
    p.bx = 100;
    p.by = 50;
    GlyphPlotRaster(f, bar, p);
    f.Close();
    EXPECT_EQ(QString::fromLatin1(testing_support::ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL")))),
              QStringLiteral("PU 1000 , 500 ;\r\nPD 1000 , 500 , 1028 , 500 ;\r\n"));
}
