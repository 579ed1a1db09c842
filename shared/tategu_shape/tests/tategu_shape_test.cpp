#include "shared/tategu_shape/tategu_shape.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

namespace {

using shared::symlib::Lib;
using shared::symlib::SymbolLibrary;
using shared::tategu::FitShape;
using shared::tategu::ShapeEntries;
using shared::tategu::ShapeFrame;

// A fitting library of `records` records with entries of fitting n put in.
QByteArray Library(int records, int n, const std::vector<std::array<int16_t, 4>>& entries) {
    QByteArray b(records * 256, '\0');
    const int first = 5 * (n - 1) + 12;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int at = (first - 1 + int(i) / 30) * 256 + int(i % 30) * 8;
        for (int v = 0; v < 4; ++v) {
            if (at + v * 2 + 1 >= b.size()) continue;
            b[at + v * 2] = char(entries[i][v] & 0xff);
            b[at + v * 2 + 1] = char((entries[i][v] >> 8) & 0xff);
        }
    }
    return b;
}

ShapeFrame Parallel(double h1, double h2, double width, double top, double bot) {
    ShapeFrame f;
    f.h1 = h1, f.h2 = h2, f.d1 = f.d2 = 500;
    f.width = width, f.topZ = top, f.botZ = bot;
    f.spanH = h2 - h1, f.spanD = 0, f.len = h2 - h1;
    return f;
}

TEST(TateguShapeLibrary, RecordsOfAFittingAndShortFiles) {
    const auto lib = SymbolLibrary::FromBytes(Lib::Fittings, Library(36, 3, {{0, 0, 100, 200}, {0, 0, 0, 0}, {10, 20, 30, 40}}));
    // Fitting 3 owns records 22..26; the unused slot is skipped.
    const auto e = ShapeEntries(lib, 3);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1][0], 10);
    EXPECT_EQ(e[1][3], 40);
    EXPECT_TRUE(ShapeEntries(lib, 0).empty());
    EXPECT_TRUE(ShapeEntries(lib, 100).empty());
    // Fitting 99 lies past the end: empty.
    EXPECT_TRUE(ShapeEntries(lib, 99).empty());
    // Under five whole records: nothing is read.
    EXPECT_TRUE(ShapeEntries(SymbolLibrary::FromBytes(Lib::Fittings, QByteArray(4 * 256 + 100, '\1')), 1).empty());
    // A missing library reads as empty and is not created.
    QTemporaryDir dir;
    const SymbolLibrary missing(Lib::Fittings, dir.path() + "/");
    EXPECT_TRUE(ShapeEntries(missing, 1).empty());
    EXPECT_FALSE(QFile::exists(dir.path() + "/ZUDUROV.tlk"));
}

TEST(TateguShapeLibrary, FrameFittedIntoTheOpening) {
    // An opening 1920 wide at 1000..2920, fitted to 1880 (20 inside each end);
    // frame 100 wide: kx = 18.8.
    const std::vector<shared::symlib::Element> entries = {
        {0, 50, 100, 250}, {0, 50, 0, 250}, {100, 250, 0, 250}, {50, 10, 50, 40}, {50, 10, 50, 150}};
    const auto lines = FitShape(entries, Parallel(1000, 2920, 1880, 3000, 5000));
    ASSERT_EQ(lines.size(), 3u);  // the frame is not drawn, the entry above it skipped
    EXPECT_FLOAT_EQ(lines[0].h1, 1020);  // the frame's left edge 20 inside
    EXPECT_FLOAT_EQ(lines[0].z1, 3000);
    EXPECT_FLOAT_EQ(lines[0].z2, 5000);
    // Given right to left: stored from the smaller h.
    EXPECT_FLOAT_EQ(lines[1].h1, 1020);
    EXPECT_FLOAT_EQ(lines[1].h2, 2900);
    EXPECT_FLOAT_EQ(lines[1].z1, 5000);
    // Starts above the frame, ends inside: drawn, from z 2600.
    EXPECT_FLOAT_EQ(lines[2].h1, 1960);
    EXPECT_FLOAT_EQ(lines[2].z1, 2600);
    EXPECT_FLOAT_EQ(lines[2].z2, 4000);
    for (const auto& l : lines) EXPECT_FLOAT_EQ(l.d1, 500);
}

TEST(TateguShapeLibrary, ObliqueWallAndDegenerateFrames) {
    ShapeFrame f = Parallel(1000, 1600, 1000, 3000, 4000);
    f.d1 = 200, f.d2 = 1000;  // a wall 600 across and 800 deep: length 1000
    f.spanH = 600, f.spanD = 800, f.len = 1000;
    const std::vector<shared::symlib::Element> entries = {{0, 0, 100, 100}, {0, 0, 100, 0}};
    const auto lines = FitShape(entries, f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].h1, 1300 - 300);
    EXPECT_FLOAT_EQ(lines[0].h2, 1300 + 300);
    EXPECT_FLOAT_EQ(lines[0].d1, 600 - 400);
    EXPECT_FLOAT_EQ(lines[0].d2, 600 + 400);
    // Only the frame, or a frame without width or height: nothing.
    EXPECT_TRUE(FitShape({{0, 0, 100, 100}}, f).empty());
    EXPECT_TRUE(FitShape({{0, 0, 0, 100}, {0, 0, 100, 0}}, f).empty());
    EXPECT_TRUE(FitShape({{0, 50, 100, 50}, {0, 0, 100, 0}}, f).empty());
}

}  // namespace
