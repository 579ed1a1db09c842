/*
 * Records the canvas calls made by shared::DigitDraw and checks them as plain line segments. Draw
 * runs one digit on a fresh canvas and returns the recorded calls; Segments reduces those to end
 * points in a fixed order, so that the tests can compare, sort and search them without caring
 * which way a stroke was drawn. The last test also looks at the canvas itself: its pen state and
 * its pixels.
 */
#include "shared/digit_draw.h"

#include <algorithm>
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace {

using platform::Canvas;
using Segment = std::array<float, 4>;

// The segments drawn, each with its end points in a fixed order.
std::vector<Segment> Segments(const std::vector<platform::CanvasCall>& calls) {
    std::vector<Segment> out;
    for (const auto& c : calls) {
        EXPECT_TRUE(c.op == "Line" || c.op == "LineTo") << c.op.toStdString();
        Segment s{float(c.args[0]), float(c.args[1]), float(c.args[2]), float(c.args[3])};
        // The smaller x comes first, then the smaller y: a stroke from (4, 0) to (1, 2) is stored
        // as {1, 2, 4, 0}, the same as its reverse.
        if (std::make_pair(s[2], s[3]) < std::make_pair(s[0], s[1])) s = {s[2], s[3], s[0], s[1]};
        out.push_back(s);
    }
    return out;
}

std::vector<platform::CanvasCall> Draw(int16_t orientation, int16_t x, int16_t y, int16_t digit,
                                       int16_t size) {
    Canvas c(100, 100);
    Canvas::Recorder rec(c);
    shared::DigitDraw(c, orientation, x, y, digit, size);
    return rec.calls();
}

TEST(DigitDraw, EveryDigitHasItsStrokesOnceInBlack) {
    const size_t expected[10] = {8, 3, 8, 11, 4, 8, 10, 3, 15, 11};
    for (int16_t d = 0; d <= 9; ++d)
        for (int16_t orientation : {0, 1}) {
            const auto calls = Draw(orientation, 10, 20, d, 12);
            auto segs = Segments(calls);
            EXPECT_EQ(segs.size(), expected[d]) << d;
            std::sort(segs.begin(), segs.end());
            // After sorting, equal segments are neighbours, so a stroke drawn twice, even in
            // opposite directions, is found here. In not-xor mode such a stroke would erase
            // itself.
            EXPECT_EQ(std::adjacent_find(segs.begin(), segs.end()), segs.end()) << d;
            for (const auto& c : calls) EXPECT_EQ(c.color, platform::QBColor(0));
            // Inside the cell: 4u x 6u upright, 6u x 4u turned (u = 2).
            const float w = orientation == 1 ? 12 : 8, h = orientation == 1 ? 8 : 12;
            for (const auto& s : segs)
                for (int k : {0, 2}) {
                    EXPECT_GE(s[k], 10);
                    EXPECT_LE(s[k], 10 + w);
                    EXPECT_GE(s[k + 1], 20);
                    EXPECT_LE(s[k + 1], 20 + h);
                }
        }
}

TEST(DigitDraw, CasesOfPlacementAndSize) {
    // Size 6: u = 1; an upright 8 starts at (103, 203) and has its top-left
    // corner segment.
    auto calls = Draw(0, 100, 200, 8, 6);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, "Line");
    EXPECT_EQ(calls[0].args[0], 103);
    EXPECT_EQ(calls[0].args[1], 203);
    auto segs = Segments(calls);
    EXPECT_NE(std::find(segs.begin(), segs.end(), Segment{100, 201, 101, 200}), segs.end());

    // Size 8: u = 4/3 without rounding; the base of a 1.
    segs = Segments(Draw(0, 30, 40, 1, 8));
    // With u = 4/3 the base runs from x + u to x + 3u, 30 + 4 = 34, at y + 6u = 48. The left end
    // is narrowed to float as in Segments, since the comparison is exact.
    const Segment base{float(30 + 4.0 / 3.0), 48, 34, 48};
    EXPECT_NE(std::find(segs.begin(), segs.end(), base), segs.end());

    // Turned 1 at the origin, size 6: stem (0,2)-(6,2), base (6,1)-(6,3).
    segs = Segments(Draw(1, 0, 0, 1, 6));
    std::set<Segment> got(segs.begin(), segs.end());
    EXPECT_TRUE(got.count(Segment{0, 2, 6, 2}));
    EXPECT_TRUE(got.count(Segment{6, 1, 6, 3}));
    // Stem and base are symmetric about y = 2 and would pass for a mirrored turn too. The flag
    // settles it: upright (a, b) goes to (b, 4 - a), so (1, 2) becomes (2, 3) and (2, 0) becomes
    // (0, 2).
    EXPECT_TRUE(got.count(Segment{0, 2, 2, 3}));  // the flag (1,2)-(2,0)
}

TEST(DigitDraw, OtherValuesDrawNothingOrUpright) {
    for (int16_t d : {10, -1, 32767, -32768}) EXPECT_TRUE(Draw(0, 5, 5, d, 6).empty()) << d;
    const auto upright = Segments(Draw(0, 7, 9, 4, 12));
    for (int16_t o : {2, -1, 100}) EXPECT_EQ(Segments(Draw(o, 7, 9, 4, 12)), upright) << o;
}

TEST(DigitDraw, KeepsTheCanvasModeWidthAndStyle) {
    Canvas c(60, 60);
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    c.SetDrawWidth(2);
    c.SetDrawStyle(platform::draw_style::Dot);
    Canvas::Recorder rec(c);
    shared::DigitDraw(c, 0, 10, 10, 0, 30);
    ASSERT_FALSE(rec.calls().empty());
    for (const auto& call : rec.calls()) {
        EXPECT_EQ(call.drawMode, platform::draw_mode::NotXorPen);
        EXPECT_EQ(call.drawWidth, 2);
    }
    EXPECT_EQ(c.DrawMode(), platform::draw_mode::NotXorPen);
    EXPECT_EQ(c.DrawWidth(), 2);
    EXPECT_EQ(c.DrawStyle(), platform::draw_style::Dot);
    // Not-xor on white: the 0 shows in black; drawing it again erases it.
    EXPECT_EQ(c.PointPx(10, 25), platform::QBColor(0));
    c.SetDrawStyle(platform::draw_style::Solid);
    c.SetDrawWidth(1);
    Canvas d(60, 60);
    d.SetDrawMode(platform::draw_mode::NotXorPen);
    shared::DigitDraw(d, 1, 10, 10, 8, 30);
    shared::DigitDraw(d, 1, 10, 10, 8, 30);
    // Both passes toggle the same pixels the same number of times, so each pixel ends where it
    // began, even where strokes cross.
    EXPECT_EQ(d.image(), Canvas(60, 60).image());
}

}  // namespace
