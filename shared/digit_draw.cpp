/*
 * Draws a digit from a constant table of polylines. DigitDraw picks the glyph, maps its grid
 * points to canvas units for the wanted orientation, and draws each polyline as one Line followed
 * by LineTo calls.
 */
#include "shared/digit_draw.h"

#include "platform/canvas.h"

namespace shared {

namespace {

struct GridPoint {
    int8_t gx, gy;
};

// Refers to a constant point array without owning it. DigitDraw reads the first two points
// unchecked, so a stroke needs at least two.
struct Stroke {
    const GridPoint* points;
    int count;
};

// Per digit one or two polylines on the 5 x 7 glyph grid.
constexpr GridPoint k0[] = {{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}};
constexpr GridPoint k1a[] = {{1, 2}, {2, 0}, {2, 6}};
constexpr GridPoint k1b[] = {{1, 6}, {3, 6}};
constexpr GridPoint k2[] = {{0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {0, 5}, {0, 6}, {4, 6}};
constexpr GridPoint k3a[] = {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {2, 3}};
constexpr GridPoint k3b[] = {{3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}};
constexpr GridPoint k4[] = {{4, 4}, {0, 4}, {0, 3}, {3, 0}, {3, 6}};
constexpr GridPoint k5[] = {{4, 0}, {0, 0}, {0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}};
constexpr GridPoint k6[] = {{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6},
                            {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}};
constexpr GridPoint k7[] = {{0, 0}, {4, 0}, {2, 3}, {2, 6}};
constexpr GridPoint k8[] = {{3, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2},
                            {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}};
constexpr GridPoint k9[] = {{4, 2}, {3, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0},
                            {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}};

// Takes the count from the array's type, so it follows when points are added.
template <int N>
constexpr Stroke S(const GridPoint (&p)[N]) {
    return {p, N};
}

struct Glyph {
    Stroke strokes[2];
    int count;
};

// Indexed by the digit itself, so the order must stay 0 to 9.
constexpr Glyph kGlyphs[10] = {
    {{S(k0)}, 1},          {{S(k1a), S(k1b)}, 2}, {{S(k2)}, 1}, {{S(k3a), S(k3b)}, 2},
    {{S(k4)}, 1},          {{S(k5)}, 1},          {{S(k6)}, 1}, {{S(k7)}, 1},
    {{S(k8)}, 1},          {{S(k9)}, 1},
};

}  // namespace

void DigitDraw(platform::Canvas& canvas, int16_t orientation, int16_t x, int16_t y, int16_t digit,
               int16_t size) {
    // Seven grid rows have six gaps: size 12 gives 2 units a step.
    const double u = size / 6.0;
    if (digit < 0 || digit > 9) return;
    const bool turned = orientation == 1;
    const platform::Color black = platform::QBColor(0);
    // With x = 100, y = 50 and size 12, grid point (2, 0) lands at (104, 50) upright and at (100,
    // 54) turned.
    auto px = [&](const GridPoint& p) {
        return static_cast<float>(turned ? x + p.gy * u : x + p.gx * u);
    };
    auto py = [&](const GridPoint& p) {
        return static_cast<float>(turned ? y + (4 - p.gx) * u : y + p.gy * u);
    };
    const Glyph& glyph = kGlyphs[digit];
    for (int s = 0; s < glyph.count; ++s) {
        const Stroke& stroke = glyph.strokes[s];
        canvas.Line(px(stroke.points[0]), py(stroke.points[0]), px(stroke.points[1]),
                    py(stroke.points[1]), black);
        // Each LineTo goes on from the end of the line before it.
        for (int i = 2; i < stroke.count; ++i)
            canvas.LineTo(px(stroke.points[i]), py(stroke.points[i]), black);
    }
}

}  // namespace shared
