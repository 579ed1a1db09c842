// Annotation lines against a box: end order and the cut back to the box edge.
#include "design/annotation/line_cut.h"

#include <gtest/gtest.h>

namespace design {
namespace {

using L = std::array<int16_t, 4>;

TEST(LineCut, EndOrder) {
    float x1 = 5, y1 = 1, x2 = 2, y2 = 9;
    OrderLineEnds(x1, y1, x2, y2);
    EXPECT_EQ((std::array<float, 4>{x1, y1, x2, y2}), (std::array<float, 4>{2, 9, 5, 1}));
    x1 = 3, y1 = 8, x2 = 3, y2 = 2;
    OrderLineEnds(x1, y1, x2, y2);
    EXPECT_EQ((std::array<float, 4>{x1, y1, x2, y2}), (std::array<float, 4>{3, 2, 3, 8}));
}

TEST(LineCut, CutsAgainstTheBox) {
    const CutBox box = MakeCutBox(200, 200, 100, 100);
    EXPECT_EQ(box.x1, 100);
    EXPECT_EQ(box.y2, 200);
    struct Case {
        L line;
        bool changed;
        L result;
        bool split;
        L remainder;
    } cases[] = {
        {{0, 50, 300, 50}, false, {0, 50, 300, 50}, false, {}},             // misses the box
        {{0, 150, 150, 150}, true, {0, 150, 100, 150}, false, {}},         // outside to inside
        {{150, 150, 300, 150}, true, {200, 150, 300, 150}, false, {}},     // inside to outside
        {{0, 150, 300, 150}, true, {0, 150, 100, 150}, true, {200, 150, 300, 150}},  // through
        {{100, 150, 300, 150}, true, {200, 150, 300, 150}, false, {}},     // starts on the edge
        {{50, 0, 150, 200}, true, {50, 0, 100, 100}, true, {150, 200, 150, 200}},    // through a corner
        {{90, 150, 104, 150}, true, {90, 150, 100, 150}, false, {}},       // short: no second piece
        {{0, 0, 300, 300}, true, {0, 0, 100, 100}, true, {200, 200, 300, 300}},      // two corners
    };
    for (const Case& c : cases) {
        const CutOutcome out = KigoCut(c.line, c.line == L{90, 150, 104, 150} ? MakeCutBox(100, 100, 104, 200) : box);
        EXPECT_EQ(out.changed, c.changed) << c.line[0] << "," << c.line[1];
        EXPECT_EQ(out.line, c.result) << c.line[0] << "," << c.line[1];
        EXPECT_EQ(out.split, c.split) << c.line[0] << "," << c.line[1];
        if (c.split) EXPECT_EQ(out.remainder, c.remainder);
    }
    // Crossings at fractions: rounded half to even when found, or kept until written.
    const L slanted{0, 50, 300, 250};
    const CutOutcome rounded = KigoCut(slanted, box);
    const CutOutcome kept = KigoCut(slanted, box, {false, true});
    EXPECT_EQ(rounded.line, (L{0, 50, 100, 117}));
    EXPECT_EQ(kept.line, rounded.line);
    EXPECT_EQ(rounded.remainder, (L{200, 183, 300, 250}));
}

}  // namespace
}  // namespace design
