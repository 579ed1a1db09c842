// Detail display: an empty sheet, circles and arcs, characters by zoom with
// the detail steps and cells, and figures placed with the plan and section
// geometries.
#include "design/detail/detail_display.h"
#include "design/detail/detail_input.h"

#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/digit_draw.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace design {
namespace {

using Calls = std::vector<std::pair<std::string, std::vector<double>>>;

Calls Recorded(const platform::Canvas::Recorder& rec) {
    Calls out;
    for (const auto& c : rec.calls()) out.emplace_back(c.op.toStdString(), c.args);
    return out;
}

class DetailDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        CurrentFloor = 1;
    }
    void TearDown() override { EditMode = 99; }
    // Draws the one element on a fresh sheet of the drawing and returns the calls.
    Calls draw(bool section, const DetElem& e) {
        EditMode = section ? 21 : 20;
        ShapeDetailTable(section);
        DetAddOne(e);
        platform::Canvas::Recorder rec(cv);
        DetDraw(cv, 1);
        return Recorded(rec);
    }
    // The digits expected at (x + offsets, y) or, turned, at (x, y - offsets).
    Calls digits(const char* text, int x, int y, const std::vector<int>& offsets, int size, bool turned) {
        platform::Canvas::Recorder rec(cv);
        for (size_t j = 0; j < offsets.size(); ++j) {
            const int16_t d = static_cast<int16_t>(text[j] - '0');
            if (turned)
                shared::DigitDraw(cv, 1, int16_t(x), int16_t(y - offsets[j]), d, int16_t(size));
            else
                shared::DigitDraw(cv, 0, int16_t(x + offsets[j]), int16_t(y), d, int16_t(size));
        }
        return Recorded(rec);
    }
    platform::Canvas cv{400, 400};
};

TEST_F(DetailDisplay, CirclesAndArcs) {
    EditMode = 21;
    ShapeDetailTable(true);
    {
        platform::Canvas::Recorder rec(cv);
        DetDraw(cv, 1);
        EXPECT_TRUE(rec.calls().empty());
    }
    DetAddOne({500, 500, 100, 0, 7284});
    DetAddOne({500, 500, 100, 100, 7284});
    DetAddOne({500, 500, 100, 0, 7275});
    DetAddOne({500, 500, 100, 0, 500});  // kinds 13-1000 draw nothing
    platform::Canvas::Recorder rec(cv);
    DetDraw(cv, 1);
    ASSERT_EQ(rec.calls().size(), 3u);
    EXPECT_EQ(rec.calls()[0].op, QStringLiteral("Circle"));
    EXPECT_EQ(rec.calls()[1].op, QStringLiteral("Arc"));
    EXPECT_EQ(rec.calls()[2].op, QStringLiteral("Arc"));
}

TEST_F(DetailDisplay, CharactersByZoomAndGeometry) {
    struct Case {
        bool section;
        float zoom;
        int x, step, code;
        bool printed;
        double right;
        int top;
        int printTop = 0;  // where the character's line starts, if not near the cell's top
    };
    const Case cases[] = {
        {false, 0.0f, 1000, 0, -32096, false, 113, 186},  // fitted: frame only
        {false, 1.0f, 1000, 0, -32096, false, 113, 186},  // zoom 1: frame only
        {false, 2.0f, 1000, 0, -32096, true, 113, 186},   // zoom 2: printed at 9 points
        {false, 1.0f, 1000, 0, 0x41, false, 106, 186},    // half-width, even x: x + 6
        {false, 1.0f, 1010, 0, 0x41, false, 108, 186},    // half-width, odd x: x + 7
        {false, 1.0f, 1000, 2, 0x41, false, 136, 186},    // third character: 30 units on, as on the plan
        {true, 1.0f, 1000, 0, -32096, false, 104, 196},   // section cell 4 x 4
        {true, 1.0f, 1000, 0, 0x41, false, 102, 196},
        // Zoom 2 in a section: the 4-unit cell only marks the place; the
        // character keeps its 9 points, overhanging it.
        {true, 2.0f, 1000, 0, -32096, true, 104, 196, 190},
    };
    for (const Case& c : cases) {
        ZoomScale = c.zoom;
        cv.SetFontSize(12);
        Calls calls = draw(c.section, {c.x, 2000, c.step, c.code, 11});
        const double x = c.x / 10 + (c.section ? 8 : 15) * c.step;
        // The frame first, the character over it.
        Calls want;
        want.push_back({"Box", {x, double(c.top), c.right, 200}});
        if (c.printed) {
            // The character's line starts near the cell's top, placed so that
            // its ink stands in the middle of the cell, and its pen near the
            // cell's left (a glyph centred on the cell).
            const int printTop = c.printTop ? c.printTop : c.top;
            want.push_back({"Print", {x, double(printTop)}});
            ASSERT_EQ(calls.size(), 2u);
            ASSERT_EQ(calls.back().second.size(), 2u);
            EXPECT_NEAR(calls.back().second[1], printTop, 2.0) << c.x << " " << c.code;
            EXPECT_NEAR(calls.back().second[0], x + (c.right - x) / 2 - 6, 2.0) << c.x << " " << c.code;
            calls.back().second = {x, double(printTop)};
        }
        EXPECT_EQ(calls, want) << c.x << " " << c.code << " " << c.zoom;
        EXPECT_EQ(cv.FontSize(), c.printed ? 9 : 12);
    }
}

// The room names of a plan taken over into the plan detail ("記号取り込み")
// keep one element a character, at the text's point with its position in the
// text: 洋室 and 和室 (double-byte, cells 13 wide) and a name mixing half-width
// characters stand side by side as on the plan, each cell clear of the one
// before it and printed where the plan prints it, 15 units a position on.
TEST_F(DetailDisplay, TakenOverRoomNamesStandSideBySide) {
    const std::vector<std::vector<int>> names = {
        {0x976D, 0x8EBA},          // 洋室
        {0x9861, 0x8EBA},          // 和室
        {0x4C, 0x44, 0x4B, 0x82},  // LDK and a half-width katakana
    };
    for (float zoom : {0.0f, 2.0f}) {
        ZoomScale = zoom;
        for (const auto& name : names) {
            EditMode = 20;
            ShapeDetailTable(false);
            for (int i = 0; i < static_cast<int>(name.size()); ++i) DetAddOne({1000, 2000, int16_t(i), int16_t(name[size_t(i)]), 11});
            platform::Canvas::Recorder rec(cv);
            DetDraw(cv, 1);
            std::vector<std::pair<double, double>> cells;
            for (const auto& c : rec.calls())
                if (c.op == QStringLiteral("Box")) cells.push_back({c.args[0], c.args[2]});
            ASSERT_EQ(cells.size(), name.size());
            for (size_t i = 0; i < cells.size(); ++i) {
                EXPECT_EQ(cells[i].first, 100 + 15.0 * double(i)) << name[i];
                if (i > 0) EXPECT_GE(cells[i].first, cells[i - 1].second) << "character " << i << " over the one before";
            }
        }
    }
}

TEST_F(DetailDisplay, FiguresInThePlanAndSectionGeometries) {
    // 1820: value 4 = 182, last digit 0; plan digits 7 apart, size 8.
    EXPECT_EQ(draw(false, {1000, 2000, 20, 182, 12}), digits("1820", 100, 190, {-14, -7, 0, 7}, 8, false));
    EXPECT_EQ(draw(false, {1000, 2000, 10, 182, 12}), digits("1820", 90, 193, {-14, -7, 0, 7}, 8, true));
    // Three digits: halves to the even neighbour.
    EXPECT_EQ(draw(false, {1000, 2000, 25, 45, 12}), digits("455", 100, 190, {-10, -4, 4}, 8, false));
    // Section: digits 2 apart, size 2, two units from the point.
    EXPECT_EQ(draw(true, {1000, 2000, 20, 182, 12}), digits("1820", 100, 198, {-4, -2, 0, 2}, 2, false));
    EXPECT_EQ(draw(true, {1000, 2000, 10, 182, 12}), digits("1820", 98, 198, {-4, -2, 0, 2}, 2, true));
    // A figure beyond 16 bits keeps all its digits.
    EXPECT_EQ(draw(false, {1000, 2000, 29, 32767, 12}),
              digits("327679", 100, 190, {-21, -14, -7, 0, 7, 14}, 8, false));
}

TEST_F(DetailDisplay, TileWithoutCoursesDrawsNothing) {
    EXPECT_TRUE(draw(false, {0, 0, 600, 20, 7}).empty());
    EXPECT_FALSE(draw(false, {0, 0, 600, 200, 7}).empty());
}

}  // namespace
}  // namespace design
