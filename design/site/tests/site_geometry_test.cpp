// The geometry routines of the site tools.
#include "design/site/site_geometry.h"
#include "design/site/site_file.h"
#include "design/site/site_state.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace design {
namespace {

// Pins down the geometry that the site tools build on: segment crossing, triangle and direction
// angles, vertex and side numbering, rounded middles and the polygon area. Most cases are pure
// calls with literal numbers. Only the area test uses shared state: it fills the global vertex
// table through SetVertices and reads the result from SiteValues(2).
TEST(SiteGeometry, CrossChk) {
    struct Case {
        int x1, y1, x2, y2, x3, y3, x4, y4, kind;
        const char* what;
    };
    // Kind 1 is a real crossing, 2 means both lie on one line, even when apart, and 0 is the rest.
    // A crossing within 5 of an end does not count: x = 97 on a segment ending at 100 gives 0, x =
    // 94 gives 1.
    const Case cases[] = {
        {0, 0, 100, 100, 0, 100, 100, 0, 1, "crossing inside both"},
        {0, 0, 100, 0, 100, 0, 100, 100, 0, "sharing an end"},
        {0, 0, 100, 0, 50, 0, 50, 100, 0, "touching at B's end"},
        {0, 0, 100, 0, 97, -50, 97, 50, 0, "within 5 of A's end"},
        {0, 0, 100, 0, 94, -50, 94, 50, 1, "6 from A's end"},
        {0, 0, 100, 0, 50, -50, 50, -4, 0, "within 5 of B's end"},
        {0, 0, 100, 0, 3, -50, 3, 50, 0, "at P1 within 5"},
        {0, 0, 100, 0, 200, 0, 300, 0, 2, "collinear apart"},
        {0, 0, 100, 0, 50, 0, 150, 0, 2, "collinear overlapping"},
        {0, 0, 100, 0, 0, 10, 100, 10, 0, "parallel"},
        {0, 0, 100, 0, 200, -50, 200, 50, 0, "meeting outside A"},
        {0, 0, 3, 100, -50, 50, 50, 50, 1, "A vertical within 5: tested on y"},
        {0, 0, 0, 0, 10, 10, 20, 20, 2, "A of zero length"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrossChk(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.kind) << c.what;
}

TEST(SiteGeometry, TriAngleAndDirAngle) {
    // The angle lies opposite the third length. The tight tolerance fixes pi as 3.14159; the exact
    // value would fail here.
    EXPECT_NEAR(*TriAngle(3, 4, 5), 1.570795, 1e-12);
    EXPECT_DOUBLE_EQ(*TriAngle(1, 1, 2), 3.14159);
    EXPECT_DOUBLE_EQ(*TriAngle(2, 1, 1), 0.0);
    // Lengths 1, 1 and 3 cannot close, so there is no angle. The flat cases above still give one,
    // pi or 0.
    EXPECT_FALSE(TriAngle(1, 1, 3).has_value());
    EXPECT_NEAR(*TriAngle(1, 1, 1), 1.047196, 1e-6);
    EXPECT_DOUBLE_EQ(DirAngle(0, 0, -10, 0), 3.14159);
    EXPECT_DOUBLE_EQ(DirAngle(0, 0, 0, -10), 1.5 * 3.14159);
    // Two equal points have no direction and give the same answer as straight towards negative y.
    EXPECT_DOUBLE_EQ(DirAngle(0, 0, 0, 0), 1.5 * 3.14159);
    EXPECT_DOUBLE_EQ(DirAngle(0, 0, 0, 10), 3.14159 / 2);
    // The result is not brought into 0 to 2 pi: this direction is negative, while (0, -10) gives
    // 1.5 pi.
    EXPECT_NEAR(DirAngle(0, 0, 10, -10), -std::atan(1.0), 1e-12);
}

TEST(SiteGeometry, PrevNextAndSideNo) {
    EXPECT_EQ(PrevNext(1, 5), std::make_pair(5, 2));
    EXPECT_EQ(PrevNext(5, 5), std::make_pair(4, 1));
    EXPECT_EQ(PrevNext(3, 5), std::make_pair(2, 4));
    // Side k joins vertices k and k + 1, and the last side joins n and 1. The order of the two
    // does not matter, and 0 means they are not neighbours.
    EXPECT_EQ(SideNo(1, 5, 5), 5);
    EXPECT_EQ(SideNo(5, 1, 5), 5);
    EXPECT_EQ(SideNo(2, 4, 5), 0);
    EXPECT_EQ(SideNo(3, 2, 5), 2);
    EXPECT_EQ(SideNo(2, 3, 5), 2);
}

TEST(SiteGeometry, ExtentMiddle) {
    // Halves go to the even integer: 2500.5 becomes 2500 and 2501.5 becomes 2502.
    EXPECT_EQ(ExtentMiddle(0, 5001), 2500);
    EXPECT_EQ(ExtentMiddle(0, 5003), 2502);
    EXPECT_EQ(ExtentMiddle(-101, 0), -50);
    EXPECT_EQ(ExtentMiddle(1000, 1901), 1450);
    // The sum 40000 exceeds 16 bits, which is an error although the middle itself would fit.
    EXPECT_EQ(testing_support::ErrorOf([] { ExtentMiddle(20000, 20000); }), base::err::Overflow);
}

// Does not repeat vertex 1 after the last row, so AreaCal has to close the polygon itself.
void SetVertices(const std::vector<std::pair<int, int>>& pts) {
    SiteTablesReDim();
    int k = 0;
    for (const auto& [x, y] : pts) {
        ++k;
        Site.SiteVertexTable(1, k) = static_cast<int16_t>(x);
        Site.SiteVertexTable(2, k) = static_cast<int16_t>(y);
    }
    Site.SiteStatus(2) = static_cast<int16_t>(k);
}

TEST(SiteGeometry, AreaCalOfASquareEitherWay) {
    ModuleSize = 1820;
    // Counter-clockwise with y up: on the canvas (y down) the order runs
    // (0,0) -> (0,4800) -> (4800,4800) -> (4800,0).
    SetVertices({{1000, 1000}, {1000, 5800}, {5800, 5800}, {5800, 1000}});
    EXPECT_EQ(AreaCal(), 1);
    // 4800 units are 4800 / 960 * 1820 = 9100 mm, and 9.1 m squared is 82.81. The direction
    // changes only the returned sign, not the area.
    EXPECT_NEAR(Site.SiteValues(2), 82.81f, 1e-3);
    SetVertices({{1000, 1000}, {5800, 1000}, {5800, 5800}, {1000, 5800}});
    EXPECT_EQ(AreaCal(), -1);
    EXPECT_NEAR(Site.SiteValues(2), 82.81f, 1e-3);

    platform::ScriptedMsgBoxes boxes;
    SetVertices({{0, 0}, {100, 0}});
    // A value set beforehand shows that the refused call leaves the stored area untouched.
    Site.SiteValues(2) = 5;
    EXPECT_FALSE(AreaCal().has_value());
    EXPECT_EQ(Site.SiteValues(2), 5.0f);
    EXPECT_EQ(boxes.beeps(), 1);
}

}  // namespace
}  // namespace design
