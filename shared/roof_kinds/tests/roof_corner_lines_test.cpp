// The roof plan's records turned where two lean-tos meet at a corner of the
// storey above, as the elevations and the exterior perspective draw them.
#include "shared/roof_kinds/roof_corner_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace shared {
namespace {

int16_t Code(int mm) { return int16_t(std::lround(6150.0 - mm * 960.0 / 1820)); }

// The lean-tos of tools/projgen/houses/lean_to_step.txt as stored (x1 y1 mm
// x2 y2 mm kind, by face; floor 1): the south one, eave y -480 (3000 mm),
// its high edge y 960 (4092) from x -480 to 5280 past floor 2's corners at
// x 960 and 3840; the west and east ones rising from x -480 and 5280 to
// floor 2's walls, their verges along y 960 under the high edge.
std::vector<RoofLineFields> LeanToStep(int turns, bool mirrored) {
    const std::vector<std::array<int, 8>> rows = {
        {1, -480, -480, 3000, 5280, -480, 3000, 1}, {1, 5280, -480, 3000, 5280, 960, 4092, 2},
        {1, 5280, 960, 4092, -480, 960, 4092, 3},   {1, -480, 960, 4092, -480, -480, 3000, 2},
        {2, -480, 960, 3000, 960, 960, 4092, 2},    {2, 960, 960, 4092, 960, 3360, 4092, 6},
        {2, 960, 3360, 4092, -480, 3360, 3000, 2},  {2, -480, 3360, 3000, -480, 960, 3000, 1},
        {3, 5280, 960, 3000, 5280, 3360, 3000, 1},  {3, 5280, 3360, 3000, 3840, 3360, 4092, 2},
        {3, 3840, 3360, 4092, 3840, 960, 4092, 6},  {3, 3840, 960, 4092, 5280, 960, 3000, 2},
    };
    std::vector<RoofLineFields> out;
    for (const auto& r : rows) {
        int x1 = r[1], y1 = r[2], x2 = r[4], y2 = r[5];
        for (int k = 0; k < turns; ++k) std::tie(x1, y1, x2, y2) = std::tuple{-y1, x1, -y2, x2};
        if (mirrored) x1 = -x1, x2 = -x2;
        out.push_back({int16_t(x1), int16_t(y1), Code(r[3]), int16_t(x2), int16_t(y2), Code(r[6]), int16_t(r[7] + 100 * r[0]),
                       1, 3500});
    }
    return out;
}

}  // namespace

// Each corner turned on a hip from floor 2's corner (4092 mm) to the eaves'
// corner (3000 mm), a record of kind 4 for each of the two faces; along the
// seam past the storey's corner no record is left; the south face's verge
// on the outer side is the side face's eave (level at 3000 mm); every face
// still closes end to end. Facing every way, mirrored or not.
TEST(RoofCornerLines, LeanTosAtACornerOfTheStoreyAboveTurnItOnAHip) {
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << turns << " turn(s)" << (mirrored ? ", mirrored" : ""));
            const auto at = [&](int x, int y) {
                for (int k = 0; k < turns; ++k) std::tie(x, y) = std::pair{-y, x};
                return std::pair{mirrored ? -x : x, y};
            };
            std::vector<RoofLineFields> lines = LeanToStep(turns, mirrored);
            ASSERT_TRUE(TurnRoofLineCorners(lines, 20));
            // The records along a segment of the house as entered, by face and kind.
            const auto along = [&](int x1, int y1, int x2, int y2) {
                const auto [ax, ay] = at(x1, y1);
                const auto [bx, by] = at(x2, y2);
                const double ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
                std::multimap<int, const RoofLineFields*> out;  // kind + 100 x face
                for (const RoofLineFields& v : lines) {
                    if (v[6] % 100 == 0) continue;
                    const auto off = [&](int x, int y) { return std::abs((x - ax) * ey - (y - ay) * ex) / len; };
                    if (off(v[0], v[1]) > 2 || off(v[3], v[4]) > 2) continue;
                    double s0 = ((v[0] - ax) * ex + (v[1] - ay) * ey) / len, s1 = ((v[3] - ax) * ex + (v[4] - ay) * ey) / len;
                    if (s0 > s1) std::swap(s0, s1);
                    if (std::min(s1, len) - std::max(s0, 0.0) > 4) out.insert({v[6], &v});
                }
                return out;
            };
            for (const auto& [x1, y1, x2, y2, side] :
                 {std::tuple{960, 960, -480, -480, 2}, std::tuple{3840, 960, 5280, -480, 3}}) {
                SCOPED_TRACE(testing::Message() << "the corner at (" << x1 << ", " << y1 << ")");
                const auto hip = along(x1, y1, x2, y2);
                ASSERT_EQ(hip.size(), 2u);
                EXPECT_EQ(hip.count(4 + 100), 1u);
                EXPECT_EQ(hip.count(4 + 100 * side), 1u);
                for (const auto& [code, v] : hip) {
                    const auto [tx, ty] = at(x1, y1);
                    const bool firstTop = (*v)[0] == tx && (*v)[1] == ty;
                    EXPECT_NEAR((*v)[firstTop ? 2 : 5], Code(4092), 1);
                    EXPECT_NEAR((*v)[firstTop ? 5 : 2], Code(3000), 1);
                }
                EXPECT_TRUE(along(x1, y1, x2, y1).empty()) << "a record along the seam";
                const auto outer = along(x2, y1, x2, y2);
                ASSERT_EQ(outer.size(), 1u);
                EXPECT_EQ(outer.begin()->first, 1 + 100 * side);
                EXPECT_EQ((*outer.begin()->second)[2], Code(3000));
                EXPECT_EQ((*outer.begin()->second)[5], Code(3000));
            }
            // Floor 2's walls keep the lines set against them, the high edge between its corners.
            EXPECT_EQ(along(960, 960, 3840, 960).count(3 + 100), 1u);
            // Every face closes: each corner of its records met by another of its records.
            std::map<int, std::vector<std::array<int, 2>>> ends;
            for (const RoofLineFields& v : lines)
                if (v[6] % 100 != 0) ends[v[6] / 100].push_back({v[0], v[1]}), ends[v[6] / 100].push_back({v[3], v[4]});
            for (auto& [face, e] : ends) {
                SCOPED_TRACE(face);
                for (const auto& p : e) {
                    int met = 0;
                    for (const auto& q : e) met += std::abs(p[0] - q[0]) <= 2 && std::abs(p[1] - q[1]) <= 2;
                    EXPECT_GE(met, 2) << "(" << p[0] << ", " << p[1] << ") meets no other record of the face";
                }
            }
        }
}

// Two lean-tos whose edges along the seam meet level (a roof with no step
// between them) are left as they are.
TEST(RoofCornerLines, NoStepNoTurn) {
    std::vector<RoofLineFields> lines = {
        {0, 0, Code(3000), 960, 0, Code(3000), 101, 1, 0},       {960, 0, Code(3000), 960, 960, Code(3728), 102, 1, 0},
        {960, 960, Code(3728), 0, 960, Code(3728), 103, 1, 0},   {0, 960, Code(3728), 0, 0, Code(3000), 102, 1, 0},
        {0, 1920, Code(3000), 960, 1920, Code(3000), 201, 1, 0}, {960, 1920, Code(3000), 960, 960, Code(3728), 202, 1, 0},
        {960, 960, Code(3728), 0, 960, Code(3728), 203, 1, 0},   {0, 960, Code(3728), 0, 1920, Code(3000), 202, 1, 0},
    };
    const auto before = lines;
    EXPECT_FALSE(TurnRoofLineCorners(lines, 20));
    EXPECT_EQ(lines, before);
}

}  // namespace shared
