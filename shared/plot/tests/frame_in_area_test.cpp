// A frame kept in the plotter's area on the A3 preview (area x 140..536,
// y 82..350; a margin of 3 keeps it within 143..533 and 85..347), clear of
// the frames placed before it.
#include "shared/plot/plot_file.h"

#include <gtest/gtest.h>

using namespace shared::plot;

namespace {

struct Case {
    const char* what;
    int x, y;                    // where it was put
    double w, h;
    std::vector<SheetBox> others;
    int keptX, keptY;
    bool covers;
};

TEST(FrameInArea, MovedInClearOfTheFramesPlacedBefore) {
    const Case cases[] = {
        {"inside the area: left where it was put", 200, 150, 50, 40, {}, 200, 150, false},
        {"inside the area over another frame: the user's choice", 200, 150, 50, 40, {{210, 160, 50, 40}}, 200, 150,
         false},
        {"past the top, nothing below: straight down", 200, 70, 50, 40, {{300, 200, 50, 40}}, 200, 85, false},
        // Straight down it would cover the frame below (y 110..170); left of
        // it there is no room (x 143 + 50 > 190), so it goes to its right,
        // against it as it was put against its top.
        {"past the top over a frame below: beside it", 200, 70, 50, 40, {{190, 110, 80, 60}}, 270, 85, false},
        // Room on both sides of the frame below: the nearer one, kept the
        // margin (3) away from it, as it was put farther than that.
        {"right of it when that is nearer", 230, 60, 50, 40, {{200, 110, 60, 60}}, 263, 85, false},
        {"left of it when that is nearer", 160, 60, 50, 40, {{200, 110, 200, 60}}, 147, 85, false},
        // A frame it covered where it was put may stay covered.
        {"covered where put", 200, 70, 50, 40, {{210, 60, 30, 30}}, 200, 85, false},
        // A frame across the whole area below the top strip: no free place.
        {"no room", 200, 55, 50, 40, {{143, 100, 390, 247}}, 200, 85, true},
        // Wider than the area: it keeps its x and finds a free y.
        {"wider than the area", 100, 70, 500, 40, {{300, 120, 50, 40}}, 100, 163, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameInArea kept = KeepFrameInPlotArea(int16_t(c.x), int16_t(c.y), c.w, c.h, 3, 1.0, 3, c.others);
        EXPECT_EQ(kept.x, c.keptX);
        EXPECT_EQ(kept.y, c.keptY);
        EXPECT_EQ(kept.covers, c.covers);
        EXPECT_EQ(kept.inside, c.w <= 396);
    }
}

}  // namespace
