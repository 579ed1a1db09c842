// Plan polygons less others: a roof face less the rooms of the storey
// above, convex or not, in convex parts that cover exactly what is left.
// Each case is judged by looking at a grid of points: every point of the
// face outside the cuts lies in exactly one part, every other point in none.
#include "shared/geometry/plan_boolean.h"
#include "shared/geometry/upper_storey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using shared::geometry::PlanPolygon;
using shared::geometry::SignedArea;

// Even-odd point in polygon (the grid's points lie on no outline).
bool Inside(const PlanPolygon& p, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i][1] > y) != (p[j][1] > y) && x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
            in = !in;
    return in;
}

bool ConvexNoRepeat(const PlanPolygon& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        if (std::abs(cross) < 1e-6) return false;  // a corner twice, or on a straight run
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

PlanPolygon Box(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; }

// The six-corner face of a hip-and-gable roof's long side in plan: the eaves
// x 0 .. 4800, the hips up to the gable feet, the ridge between them
// notched in by the gables (concave at (960, 960) and (3840, 960)); by hand
// 4800 x 960 + 2 x 960² / 2 = 5 529 600 units².
const PlanPolygon HipGableFace = {{0, 0}, {4800, 0}, {4800, 1920}, {3840, 960}, {960, 960}, {0, 1920}};

}  // namespace

TEST(PlanBoolean, ConvexPartsOfAFaceLessRoomsCoverExactlyWhatIsLeft) {
    PlanPolygon clockwise(HipGableFace.rbegin(), HipGableFace.rend());
    const struct Case {
        const char* what;
        PlanPolygon face;
        std::vector<PlanPolygon> rooms;
        double area;  // by hand
    } cases[] = {
        // The room over the east gable foot: 1440 x 480 + 960 x 480 + 960² / 2 inside.
        {"six corners, a room over a concave corner", HipGableFace, {Box(2400, 480, 5280, 2400)},
         5529600.0 - (691200 + 460800 + 460800)},
        {"the same wound clockwise", clockwise, {Box(2400, 480, 5280, 2400)}, 5529600.0 - 1612800},
        // A room inside the face: a hole.
        {"six corners round a room", HipGableFace, {Box(1920, 240, 2880, 720)}, 5529600.0 - 960.0 * 480},
        // Two rooms overlapping each other, one a triangle across the west notch.
        {"six corners, two rooms overlapping", HipGableFace,
         {Box(0, 480, 1440, 1200), {{720, 240}, {1680, 240}, {720, 1200}}},
         // Inside the face they cover, y 240 .. 480, the triangle from
         // x 720 to 1920 - y: 201 600; y 480 .. 960, the box's 1440 x 480 =
         // 691 200 (the triangle within it); y 960 .. 1200, the face's west
         // end up to its hip, x 0 .. 1920 - y: 201 600.
         5529600.0 - (201600 + 691200 + 201600)},
        {"a box no room reaches", Box(0, 0, 960, 960), {Box(2000, 2000, 3000, 3000)}, 960.0 * 960},
    };
    for (const Case& c : cases) {
        const auto parts = shared::geometry::ConvexPartsOutside(c.face, c.rooms);
        double sum = 0;
        for (const PlanPolygon& p : parts) {
            EXPECT_TRUE(ConvexNoRepeat(p)) << c.what << ": a part not convex, of " << p.size() << " corners";
            EXPECT_GT(SignedArea(p) * SignedArea(c.face), 0) << c.what << ": winding kept";
            sum += std::abs(SignedArea(p));
        }
        EXPECT_NEAR(sum, c.area, 1e-6 * c.area) << c.what;
        EXPECT_NEAR(shared::geometry::AreaOutside(c.face, c.rooms), c.area, 1e-6 * c.area) << c.what;
        int wrong = 0;
        for (double x = -43; x < 5400; x += 60)
            for (double y = -37; y < 2500; y += 60) {
                bool left = Inside(c.face, x, y);
                for (const PlanPolygon& r : c.rooms) left = left && !Inside(r, x, y);
                int in = 0;
                for (const PlanPolygon& p : parts) in += Inside(p, x, y);
                wrong += in != (left ? 1 : 0);
            }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// The storey above cuts a concave face the same way: UpperStorey hands its
// rooms to the one home of the booleans.
TEST(PlanBoolean, TheStoreyAboveCutsAConcaveFace) {
    shared::geometry::UpperStorey up;
    up.AddRoom(2400, 480, 5280, 2400, 3, 0, 0, 0);
    const auto parts = up.Uncovered(HipGableFace);
    double sum = 0;
    for (const PlanPolygon& p : parts) {
        EXPECT_TRUE(ConvexNoRepeat(p)) << p.size() << " corners";
        sum += std::abs(SignedArea(p));
        for (const auto& q : p) EXPECT_FALSE(q[0] > 2400.5 && q[1] > 480.5 && q[1] < 2399.5) << q[0] << ',' << q[1];
    }
    EXPECT_NEAR(sum, 5529600.0 - 1612800, 1);
    EXPECT_NEAR(up.UncoveredArea(HipGableFace), 5529600.0 - 1612800, 1);
}

// What of a concave face lies inside another polygon (the side of a line on
// which a face is the higher, a box), in convex parts: each grid point of
// both lies in exactly one part, every other point in none.
TEST(PlanBoolean, ConvexPartsOfAConcaveFaceInsideAnother) {
    const struct Case {
        const char* what;
        PlanPolygon within;
        double area;  // by hand, units²
    } cases[] = {
        {"a box round it", Box(-10, -10, 4810, 1930), 5529600},
        {"the half below y 480", Box(-10, -10, 4810, 480), 4800.0 * 480},
        // Above y 1200: the two corner triangles over the notch, 720² / 2 each.
        {"the half above y 1200, across the notch", Box(-10, 1200, 4810, 1930), 720.0 * 720},
        {"a slanting half, clockwise", {{-10, -10}, {-10, 1930}, {4810, -10}}, -1},
        {"nothing of it", Box(5000, 0, 6000, 100), 0},
    };
    for (const Case& c : cases) {
        const auto parts = shared::geometry::ConvexPartsInside(HipGableFace, c.within);
        double sum = 0;
        for (const PlanPolygon& p : parts) {
            EXPECT_TRUE(ConvexNoRepeat(p)) << c.what << ": " << p.size() << " corners";
            EXPECT_GT(SignedArea(p), 0) << c.what << ": the face's winding";
            sum += std::abs(SignedArea(p));
        }
        if (c.area >= 0) EXPECT_NEAR(sum, c.area, 1) << c.what;
        int wrong = 0;
        for (double x = 5; x < 4800; x += 30)
            for (double y = 5; y < 1920; y += 30) {
                int in = 0;
                for (const PlanPolygon& p : parts) in += Inside(p, x, y);
                wrong += in != (Inside(HipGableFace, x, y) && Inside(c.within, x, y) ? 1 : 0);
            }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}
