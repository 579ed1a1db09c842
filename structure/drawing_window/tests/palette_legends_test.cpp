// The legends beside the palette options, read back from the rendered
// palette: each mark in its member's colour of the standard 16-colour
// palette, in the shape the option names.
#include "structure/drawing_window/palettes.h"

#include "platform/ui/option_group.h"
#include "structure/columns/fork_hasir2.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"

#include <QtGui/QImage>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace structure {
namespace {

// The standard 16-colour palette, by index.
constexpr QRgb kStandard16[16] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};
constexpr QRgb kBackground = qRgb(222, 222, 222);

// What a legend holds: the pixels of each colour and their extents.
struct Mark {
    QImage image;
    QRect bounds;  // every pixel that is not the background

    int count(int colour) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == kStandard16[colour];
        return n;
    }
    QRect extent(int colour) const {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kStandard16[colour]) r |= QRect(x, y, 1, 1);
        return r;
    }
    // The width of the mark in one row (its first to its last drawn pixel).
    int rowWidth(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBackground) {
                if (first < 0) first = x;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    }
};

// The strip to the right of an option button (inside the frame that holds the
// button, when there is one), as the rendered palette shows it.
Mark LegendBeside(QWidget* palette, platform::OptionGroup* group, int option) {
    const QRadioButton* b = group->button(option);
    EXPECT_NE(b, nullptr) << "option " << option;
    if (!b) return {};
    const QImage all = palette->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint topLeft = b->mapTo(palette, QPoint(b->width(), 0));
    const QWidget* holder = b->parentWidget();
    const int right = holder->mapTo(palette, QPoint(holder->width(), 0)).x();
    Mark m;
    m.image = all.copy(QRect(topLeft.x(), topLeft.y(), right - topLeft.x() - 3, b->height()));
    for (int y = 0; y < m.image.height(); ++y)
        for (int x = 0; x < m.image.width(); ++x)
            if (m.image.pixel(x, y) != kBackground && m.image.pixel(x, y) != qRgb(206, 206, 255))
                m.bounds |= QRect(x, y, 1, 1);
    return m;
}

class PaletteLegends : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        Hooks() = StructHooks{};
    }
    void TearDown() override {
        PaletteClose();
        SpeciesPageClose();
        Hooks() = StructHooks{};
    }
};

TEST_F(PaletteLegends, EachMemberMarkIsDrawnInItsColour) {
    struct Case {
        PaletteKind kind;
        int option;
        const char* member;
        int colour;      // the member's colour: the mark's fill or line
        int noneOf;      // a colour the mark must not hold (-1: no such rule)
    };
    const Case cases[] = {
        {PaletteKind::Dodai, 0, "土台", 2, -1},     {PaletteKind::Dodai, 1, "大引", 10, 0},
        {PaletteKind::Dodai, 2, "火打", 14, 0},     {PaletteKind::Dodai, 3, "根太掛", 9, 0},
        {PaletteKind::Dodai, 4, "洋根太", 12, 0},   {PaletteKind::Dodai, 5, "和根太", 13, 0},
        {PaletteKind::Koya, 0, "桁", 2, -1},        {PaletteKind::Koya, 1, "梁丸太", 2, -1},
        {PaletteKind::Koya, 2, "受梁", 10, -1},     {PaletteKind::Koya, 3, "火打", 14, 0},
        {PaletteKind::Koya, 4, "洋根太", 12, 0},    {PaletteKind::Koya, 5, "和根太", 13, 0},
        {PaletteKind::Koya, 13, "小屋束", 13, 0},   {PaletteKind::Haisui, 1, "給水管", 13, 0},
        {PaletteKind::Haisui, 2, "給湯管", 12, 0},  {PaletteKind::Haisui, 3, "排水管", 9, 0},
        {PaletteKind::Haisui, 4, "汚水管", 14, 0},  {PaletteKind::Hasir, 0, "一等並柱", 11, -1},
        {PaletteKind::Hasir, 7, "横半割柱", 13, -1}, {PaletteKind::Hasir, 8, "縦半割柱", 13, -1},
        {PaletteKind::Hasir, 9, "通し柱", 0, -1},   {PaletteKind::Hasir, 11, "４ｍ柱", 2, 0},
    };
    for (const Case& c : cases) {
        ForkPalette* p = PaletteOpen(c.kind);
        const Mark m = LegendBeside(p, p->Option1, c.option);
        EXPECT_GT(m.count(c.colour), 8) << c.member << ": colour " << c.colour;
        if (c.noneOf >= 0) {
            EXPECT_EQ(m.count(c.noneOf), 0) << c.member << ": colour " << c.noneOf;
        }
        PaletteClose();
    }
}

TEST_F(PaletteLegends, RoofFramingMarksHaveTheirShapes) {
    ForkPalette* p = PaletteOpen(PaletteKind::Koya);

    // 桁: a flat box in colour 2 with a tick in colour 9 at each end, standing
    // out above and below the box.
    {
        const Mark m = LegendBeside(p, p->Option1, 0);
        const QRect box = m.extent(2), ticks = m.extent(9);
        ASSERT_FALSE(box.isEmpty());
        ASSERT_FALSE(ticks.isEmpty());
        EXPECT_GT(box.width(), 2 * box.height());
        EXPECT_LE(ticks.left(), box.left());
        EXPECT_GE(ticks.right(), box.right());
        EXPECT_LT(ticks.top(), box.top());
        EXPECT_GT(ticks.bottom(), box.bottom());
        // Ticks only: nothing of colour 9 in the middle of the box's run.
        const QImage mid = m.image.copy(QRect(box.left() + 4, 0, box.width() - 8, m.image.height()));
        for (int y = 0; y < mid.height(); ++y)
            for (int x = 0; x < mid.width(); ++x) ASSERT_NE(mid.pixel(x, y), kStandard16[9]) << x << "," << y;
    }
    // 梁丸太: a small triangle, one side coming to a point.
    {
        const Mark m = LegendBeside(p, p->Option1, 1);
        ASSERT_FALSE(m.bounds.isEmpty());
        const int top = m.rowWidth(m.bounds.top()), bottom = m.rowWidth(m.bounds.bottom());
        EXPECT_LE(std::min(top, bottom) * 4, std::max(top, bottom)) << top << " / " << bottom;
        EXPECT_GT(m.count(2), 8);
    }
    // 受梁: a small trapezoid, its two parallel sides of clearly unequal length.
    {
        const Mark m = LegendBeside(p, p->Option1, 2);
        ASSERT_FALSE(m.bounds.isEmpty());
        const int top = m.rowWidth(m.bounds.top()), bottom = m.rowWidth(m.bounds.bottom());
        const int narrow = std::min(top, bottom), wide = std::max(top, bottom);
        EXPECT_GT(narrow * 4, wide) << top << " / " << bottom;
        EXPECT_LT(narrow * 4, wide * 3) << top << " / " << bottom;
        EXPECT_GT(m.count(10), 8);
    }
    // 小屋束: an oval ring in colour 13, wider than tall, nothing black.
    {
        const Mark m = LegendBeside(p, p->Option1, 13);
        const QRect ring = m.extent(13);
        ASSERT_FALSE(ring.isEmpty());
        EXPECT_GT(ring.width(), ring.height());
        EXPECT_EQ(m.count(0), 0);
        EXPECT_EQ(m.bounds, ring);
    }
}

// The styles of the decorative line in the frame "種類" of the electrical and
// plumbing palettes: solid, dotted and dash-dot lines, a circle and a half
// circle, one beside each button.
TEST_F(PaletteLegends, DecorativeStylesHaveTheirMarks) {
    for (PaletteKind kind : {PaletteKind::Denki, PaletteKind::Haisui}) {
        ForkPalette* p = PaletteOpen(kind);
        ASSERT_NE(p->Option2, nullptr);
        std::map<int, Mark> marks;
        for (int i = 0; i < 5; ++i) marks[i] = LegendBeside(p, p->Option2, i);
        for (auto& [i, m] : marks) ASSERT_GT(m.count(0), 4) << "style " << i;
        // The three lines: one row of pixels each; the solid one unbroken, the
        // dotted and dash-dot ones broken, the dotted one into more pieces.
        auto pieces = [](const Mark& m) {
            const int y = m.extent(0).top();
            int n = 0;
            bool in = false;
            for (int x = 0; x < m.image.width(); ++x) {
                const bool on = m.image.pixel(x, y) == kStandard16[0];
                n += on && !in;
                in = on;
            }
            return n;
        };
        for (int i = 0; i < 3; ++i) EXPECT_LE(marks[i].extent(0).height(), 2) << "style " << i;
        EXPECT_EQ(pieces(marks[0]), 1);
        EXPECT_GT(pieces(marks[1]), pieces(marks[2]));
        EXPECT_GE(pieces(marks[2]), 3);
        // The circle is about as tall as wide; the half circle about half as tall.
        const QRect circle = marks[3].extent(0), half = marks[4].extent(0);
        EXPECT_LE(std::abs(circle.width() - circle.height()), 1);
        EXPECT_LE(std::abs(half.width() - 2 * half.height()), 3) << half.width() << " x " << half.height();
        PaletteClose();
    }
}

// The size squares of the column plan's species page: ３．５寸 165 twips in the
// default line colour, ４．０寸 255 twips in colour 10, the others 260 twips
// in colours 11 to 13.
TEST_F(PaletteLegends, ColumnSizeSquares) {
    SpeciesPageOpen();
    ForkHasir2* page = SpeciesPage();
    ASSERT_NE(page, nullptr);
    struct Case {
        int option;
        int colour;
        int sideTw;
    };
    for (const Case& c : {Case{10, 0, 165}, Case{11, 10, 255}, Case{12, 11, 260}, Case{13, 12, 260}, Case{14, 13, 260}}) {
        const Mark m = LegendBeside(page, page->Option1, c.option);
        const QRect square = m.extent(c.colour);
        const double side = c.sideTw / 15.0;  // pixels at 96 dots an inch
        EXPECT_NEAR(square.width(), side, 1.0) << "option " << c.option;
        EXPECT_NEAR(square.height(), side, 1.0) << "option " << c.option;
        EXPECT_EQ(m.bounds, square) << "option " << c.option;
    }
}

}  // namespace
}  // namespace structure
