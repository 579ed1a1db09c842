// Lean-tos against a storey that meet at its corners
// (tools/projgen/houses/lean_to_step.txt, all 4 in 10 up): the south
// lean-to's level high edge (4092 mm at y 960) runs on past floor 2's
// corners at x 960 and 3840 over the west and east lean-tos, whose verges
// rise under it from their eaves (3000 mm at x -480 and 5280). The roof
// turns each corner on a hip from floor 2's corner down to the eaves'
// corner, as the 3D model and the roof data build it, so the exterior
// perspective and the elevations draw the same roof from the roof plan's
// records turned at the corners: over each corner the side slope is the
// roof (not the south lean-to's, up to 0.7 m higher by the seam), and the
// elevations take the hips' lines, not the south lean-to's verges at the
// outer sides nor its high edge past the corners. The house turned every way.
#include "design/perspective/pers_insen.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/elevation/elevation_work.h"
#include "design/elevation/ritu.h"
#include "design/perspective/tests/hidden_line_model.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "design/testing/turned_listing.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>
#include <tuple>
#include <utility>

namespace design::pers {
namespace {

namespace el = design::elevation;

constexpr int kModule = 1820, kSize = 4800;  // the turn: (x, y) to (kSize - y, x)

struct LeanToCorner : ::testing::TestWithParam<int> {
    void SetUp() override {
        const QByteArray text =
            testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/lean_to_step.txt")));
        const QString file = tp.file(QStringLiteral("house.txt"));
        testing_support::WriteAll(file, design::testing::TurnedListing(text, GetParam(), kSize));
        projgen::GenerateProject(file, tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("LEANST"));
    }
    // A plan point of this turn as the house was entered.
    std::pair<double, double> Back(double x, double y) const {
        for (int k = 0; k < GetParam(); ++k) std::tie(x, y) = std::pair{y, kSize - x};
        return {x, y};
    }
    std::pair<double, double> At(double x, double y) const {
        for (int k = 0; k < GetParam(); ++k) std::tie(x, y) = std::pair{kSize - y, x};
        return {x, y};
    }
    testing_support::TempProgramFolder tp;
};

// The side slopes' heights (mm) at plan x of the house as entered: the west
// one rising from x -480, the east one from x 5280, 1092 mm over 1440.
double SideSlopeMm(double x) { return 3000 + (x < 2400 ? x + 480 : 5280 - x) * 1092 / 1440; }

// The exterior model's roof over points of each corner's triangle: its
// highest face there lies on the side slope, not on the south lean-to's
// slope (up to 0.7 m higher by the seam).
TEST_P(LeanToCorner, PerspectiveRoofOverTheCornerIsTheSideSlope) {
    WorkModel m;
    ASSERT_TRUE(PrepareForHiddenLines(m));
    const std::pair<double, double> points[] = {{-300, 600}, {0, 900}, {600, 900}, {5100, 600}, {4800, 900}, {4200, 900}};
    for (const auto& [px, py] : points) {
        SCOPED_TRACE(::testing::Message() << "plan (" << px << ", " << py << ") as entered");
        const auto [x, y] = At(px, py);
        double top = 1e9;  // the highest roof face's z there (z grows downward)
        for (int f = 1; f < m.roofFaceNext; ++f) {
            const int n = m.faceVertices(f);
            if (n < 3) continue;
            bool in = false;
            for (int k = 1; k <= n; ++k) {
                const int l = k % n + 1;
                const double ax = m.faces(1, f, k), ay = m.faces(2, f, k), bx = m.faces(1, f, l), by = m.faces(2, f, l);
                if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) in = !in;
            }
            if (!in) continue;
            // The face's plane through its first corner and the two that span the most with it.
            const double x0 = m.faces(1, f, 1), y0 = m.faces(2, f, 1), z0 = m.faces(3, f, 1);
            double best = 0, a = 0, b = 0;
            for (int k = 2; k <= n; ++k)
                for (int l = k + 1; l <= n; ++l) {
                    const double ux = m.faces(1, f, k) - x0, uy = m.faces(2, f, k) - y0, uz = m.faces(3, f, k) - z0;
                    const double vx = m.faces(1, f, l) - x0, vy = m.faces(2, f, l) - y0, vz = m.faces(3, f, l) - z0;
                    const double det = ux * vy - uy * vx;
                    if (std::abs(det) <= best) continue;
                    best = std::abs(det);
                    a = (uz * vy - vz * uy) / det, b = (ux * vz - vx * uz) / det;
                }
            if (best == 0) continue;
            top = std::min(top, z0 + a * (x - x0) + b * (y - y0));
        }
        EXPECT_NEAR(top, el::HeightZ(SideSlopeMm(px), kModule), 5);
    }
}

// The elevations' roof lines: a line along each hip, none along the south
// lean-to's verges at x -480 and 5280 south of y 960 nor along its high
// edge past floor 2's corners.
TEST_P(LeanToCorner, ElevationRoofLinesTakeTheHips) {
    int failed = 0;
    base::Trap trap([&failed](int) {
        ++failed;
        return base::TrapAnswer::Ignore;
    });
    el::StageData data;
    ASSERT_TRUE(el::StageFromDesign(data, 2, trap));
    EXPECT_EQ(failed, 0);
    // The lines lying along the segment of the house as entered, by more than 20 units.
    const auto along = [&](double x1, double y1, double x2, double y2) {
        const auto [ax, ay] = At(x1, y1);
        const auto [bx, by] = At(x2, y2);
        const double ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
        int n = 0;
        for (int i = 1; i < int(data.roof.lines.size()); ++i) {
            const auto& l = data.roof.lines[size_t(i)];
            if (l[6] < 1 || (l[0] == l[3] && l[1] == l[4])) continue;
            const auto off = [&](double x, double y) { return std::abs((x - ax) * ey - (y - ay) * ex) / len; };
            if (off(l[0], l[1]) > 3 || off(l[3], l[4]) > 3) continue;
            double s0 = ((l[0] - ax) * ex + (l[1] - ay) * ey) / len, s1 = ((l[3] - ax) * ex + (l[4] - ay) * ey) / len;
            if (s0 > s1) std::swap(s0, s1);
            n += std::min(s1, len) - std::max(s0, 0.0) > 20;
        }
        return n;
    };
    EXPECT_GE(along(960, 960, -480, -480), 1) << "the west hip";
    EXPECT_GE(along(3840, 960, 5280, -480), 1) << "the east hip";
    // Plan lines only: the eaves along x -480 are level there, the verge rose.
    int verges = 0;
    for (const double x : {-480.0, 5280.0}) {
        const auto [ax, ay] = At(x, -480);
        const auto [bx, by] = At(x, 960);
        for (int i = 1; i < int(data.roof.lines.size()); ++i) {
            const auto& l = data.roof.lines[size_t(i)];
            if (l[6] < 1 || l[2] == l[5]) continue;  // level: the eave
            const bool onA = std::abs(l[0] - ax) <= 3 && std::abs(l[1] - ay) <= 3, onB = std::abs(l[3] - bx) <= 3 && std::abs(l[4] - by) <= 3;
            const bool onA2 = std::abs(l[3] - ax) <= 3 && std::abs(l[4] - ay) <= 3, onB2 = std::abs(l[0] - bx) <= 3 && std::abs(l[1] - by) <= 3;
            verges += (onA && onB) || (onA2 && onB2);
        }
    }
    EXPECT_EQ(verges, 0) << "the south lean-to's verges along the outer sides";
    EXPECT_EQ(along(-480, 960, 900, 960) + along(3900, 960, 5280, 960), 0) << "the high edge past floor 2's corners";
}

// The roof plan's tile lines as the elevations and the exterior perspective
// draw them: over each corner's triangle (where the side slope runs under
// the south lean-to's plane) every tile line lies on the side slope, none
// on the south lean-to's plane standing over it, and the side slope's run
// on over the triangle.
TEST_P(LeanToCorner, TileLinesOverTheCornerLieOnTheSideSlope) {
    // The tile lines as the roof palette lays them on each face of the roof
    // plan (the listing enters none): down the slope every 120 units, on
    // the face's plane, its face's number and floor.
    {
        std::map<std::pair<int, int>, std::vector<std::array<double, 3>>> corners;  // (face, floor) -> record ends
        for (int n = 1; n < RoofPlanNext(1, 1, 1); ++n) {
            const int face = RoofPlanData.lines(1, 7, n) / 100, floor = RoofPlanData.lines(1, 8, n) % 10;
            if (face < 1) continue;
            for (const int o : {1, 4})
                corners[std::pair{face, floor}].push_back({double(RoofPlanData.lines(1, o, n)), double(RoofPlanData.lines(1, o + 1, n)),
                                                  double(RoofPlanData.lines(1, o + 2, n))});
        }
        int next = 1;
        for (const auto& [key, c] : corners) {
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (const auto& p : c) x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]), x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
            // Its plane (height code = a x + b y + k) through three corners spanning it.
            double a = 0, b = 0, k = 0, best = 0;
            for (size_t i = 0; i < c.size(); ++i)
                for (size_t j = i + 1; j < c.size(); ++j)
                    for (size_t l = j + 1; l < c.size(); ++l) {
                        const double ux = c[j][0] - c[i][0], uy = c[j][1] - c[i][1], uz = c[j][2] - c[i][2];
                        const double vx = c[l][0] - c[i][0], vy = c[l][1] - c[i][1], vz = c[l][2] - c[i][2];
                        const double det = ux * vy - uy * vx;
                        if (std::abs(det) <= best) continue;
                        best = std::abs(det);
                        a = (uz * vy - vz * uy) / det, b = (ux * vz - vx * uz) / det, k = c[i][2] - a * c[i][0] - b * c[i][1];
                    }
            ASSERT_GT(best, 0);
            const bool alongX = std::abs(a) > std::abs(b);
            for (double o = alongX ? y0 : x0; o <= (alongX ? y1 : x1) + 0.5; o += 120) {
                const double ax = alongX ? x0 : o, ay = alongX ? o : y0, bx = alongX ? x1 : o, by = alongX ? o : y1;
                const int v[9] = {int(ax), int(ay), int(std::lround(a * ax + b * ay + k)), int(bx), int(by),
                                  int(std::lround(a * bx + b * by + k)), key.first, key.second, 3300};
                for (int f = 0; f < 9; ++f) RoofPlanData.faces(1, f + 1, next) = static_cast<int16_t>(v[f]);
                ++next;
            }
        }
        RoofPlanNext(1, 1, 2) = static_cast<int16_t>(next);
    }
    // Whether a plan point of the house as entered lies in a corner's
    // triangle, 12 units clear of its sides.
    const auto inCorner = [](double x, double y) {
        if (y > 960 - 12 || y < -480 + 12) return false;
        return (x > -480 + 12 && x < y - 12) || (x < 5280 - 12 && x > 4800 - y + 12);
    };
    struct Tile {
        double x1, y1, z1, x2, y2, z2;
    };
    const auto check = [&](const char* where, const std::vector<Tile>& tiles) {
        SCOPED_TRACE(where);
        int over = 0, on[2] = {0, 0};
        for (const Tile& t : tiles)
            for (int k = 0; k <= 16; ++k) {
                const double s = k / 16.0;
                const auto [px, py] = Back(t.x1 + s * (t.x2 - t.x1), t.y1 + s * (t.y2 - t.y1));
                if (!inCorner(px, py)) continue;
                const double z = t.z1 + s * (t.z2 - t.z1), want = el::HeightZ(SideSlopeMm(px), kModule);
                if (std::abs(z - want) > 5) {
                    if (over++ < 3)
                        ADD_FAILURE() << "a tile line at plan (" << px << ", " << py << ") as entered, z " << z
                                      << ", the side slope's " << want;
                } else {
                    ++on[px < 2400 ? 0 : 1];
                }
            }
        EXPECT_EQ(over, 0);
        EXPECT_GT(on[0], 0) << "the west side slope's tiles over its corner";
        EXPECT_GT(on[1], 0) << "the east side slope's tiles over its corner";
    };
    {
        const el::RoofPlanCopy roof = el::CopyRoof();
        std::vector<Tile> tiles;
        for (int n = 1; n < roof.faceNext; ++n) {
            const auto& F = roof.faces[size_t(n)];
            if (F[7] >= 1) tiles.push_back({double(F[1]), double(F[2]), double(F[3]), double(F[4]), double(F[5]), double(F[6])});
        }
        check("the elevations' copy", tiles);
    }
    {
        WorkModel m;
        ASSERT_TRUE(PrepareForHiddenLines(m));
        std::vector<Tile> tiles;
        for (int e = 1; e < m.edgeNext; ++e)
            if (m.edges(7, e) % 1000 == 15)
                tiles.push_back({double(m.edges(1, e)), double(m.edges(2, e)), double(m.edges(3, e)), double(m.edges(4, e)),
                                 double(m.edges(5, e)), double(m.edges(6, e))});
        check("the exterior perspective's model", tiles);
    }
}

INSTANTIATE_TEST_SUITE_P(Turned, LeanToCorner, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace design::pers
