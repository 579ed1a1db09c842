// The roof plan view of lean-tos against a storey that meet at its corners:
// the plan of tools/projgen/houses/lean_to_step.txt (floor 2 over floor 1's
// middle and north, x 960 .. 3840, y 960 .. 2880), its three lean-tos
// entered with the roof palette's face builder, 4 in 10 up from eaves at
// 3000 mm: a south one over x -480 .. 5280, y -480 .. 960, whose level high
// edge runs on past floor 2's corners, and a west and an east one whose
// verges rise under it along y 960. The roof turns each corner on a hip
// from floor 2's corner down to the eaves' corner (as 3D, the roof data,
// the elevations and the exterior perspective build it), so the view shows
// that roof: over each corner's triangle the side slope's tile lines (down
// its slope, along x), none of the south slope's (along y), the hip drawn
// and no roof line along the seam; so does the site plan's building. The
// stored records stay as entered. The
// house turned every way.
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <array>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "base/testing/test_support.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/roof/roof_geometry.h"
#include "design/site/site_building.h"
#include "design/site/site_file.h"
#include "design/site/site_state.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "design/testing/turned_listing.h"
#include "platform/canvas.h"
#include "shared/plan_draw/tests/call_text.h"
#include "tools/projgen/house_gen.h"

namespace design {
namespace {

constexpr int kSize = 4800;  // the turn: (x, y) to (kSize - y, x)

struct RoofViewCorner : ::testing::TestWithParam<int> {
    void SetUp() override {
        // The listing's plan without its roof: the roof is entered below.
        QStringList kept;
        for (const QString& l : QString::fromUtf8(testing_support::ReadAll(
                 testing_support::SourceFile(QStringLiteral("tools/projgen/houses/lean_to_step.txt")))).split(u'\n'))
            if (!l.startsWith(QStringLiteral("face")) && !l.startsWith(QStringLiteral("roof"))) kept << l;
        const QString file = tp.file(QStringLiteral("house.txt"));
        testing_support::WriteAll(file, testing::TurnedListing(kept.join(u'\n').toUtf8(), GetParam(), kSize));
        projgen::GenerateProject(file, tp.dataPath());
        testing::OpenProject(tp.dataPath(), QStringLiteral("LEANST"));
    }
    std::pair<double, double> At(double x, double y) const {
        for (int k = 0; k < GetParam(); ++k) std::tie(x, y) = std::pair{kSize - y, x};
        return {x, y};
    }
    std::pair<double, double> Back(double x, double y) const {
        for (int k = 0; k < GetParam(); ++k) std::tie(x, y) = std::pair{y, kSize - x};
        return {x, y};
    }
    // One face through the builder: its corners and a point on its eave in
    // plan units of the house as entered, tile lines square to the eave.
    void Face(const std::vector<std::array<double, 2>>& corners, std::array<double, 2> eave) {
        RoofFaceInput in;
        for (const auto& c : corners) {
            const auto [x, y] = At(c[0], c[1]);
            in.xs.push_back(float(x / 10));
            in.ys.push_back(float(y / 10));
        }
        in.xs.push_back(in.xs.front());
        in.ys.push_back(in.ys.front());
        const auto [rx, ry] = At(eave[0], eave[1]);
        in.refX = float(rx / 10), in.refY = float(ry / 10);
        in.level = RoofHeightCode(3000, 1820);
        in.mode = 0;
        in.pitch = 0.4f;
        in.eavesWidthMm = 0;
        in.eavesHeightMm = 3500;
        in.tileDirection = 0;
        in.floor = 1;
        ASSERT_EQ(YaneMenSaku(scratch, in).outcome, RoofBuildOutcome::Built);
    }
    testing_support::TempProgramFolder tp;
    RoofScratch scratch;
};

// A drawn line in plan units of the house as entered.
struct Stroke {
    double x1, y1, x2, y2;
    int colour;
};

TEST_P(RoofViewCorner, TheViewShowsTheRoofTurningTheCornerOnAHip) {
    scratch = TakeRoofScratch();
    ASSERT_NO_FATAL_FAILURE(Face({{-480, -480}, {5280, -480}, {5280, 960}, {-480, 960}}, {2400, -480}));
    ASSERT_NO_FATAL_FAILURE(Face({{-480, 960}, {960, 960}, {960, 3360}, {-480, 3360}}, {-480, 2400}));
    ASSERT_NO_FATAL_FAILURE(Face({{3840, 960}, {5280, 960}, {5280, 3360}, {3840, 3360}}, {5280, 2400}));
    CommitRoofScratch(scratch);
    const int lines = RoofPlanNext(1, 1, 1), tiles = RoofPlanNext(1, 1, 2);
    ASSERT_GT(tiles, 1);
    const auto records = [lines] {
        std::vector<int16_t> v;
        for (int n = 1; n < lines; ++n)
            for (int f = 1; f <= 9; ++f) v.push_back(RoofPlanData.lines(1, f, n));
        return v;
    };
    const std::vector<int16_t> stored = records();

    EditMode = 4;
    CurrentFloor = 1;
    platform::Canvas cv(800, 800);
    cv.Scale(-100, -100, 600, 600);
    // The lines a drawer draws, in plan units of the house as entered.
    const auto strokesOf = [&](void (*draw)(platform::Canvas&)) {
        QStringList calls;
        {
            platform::Canvas::Recorder rec(cv);
            draw(cv);
            calls = plan_draw_testing::CallTexts(rec.calls());
        }
        std::vector<Stroke> out;
        static const QRegularExpression line(QStringLiteral("^Line\\(([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\\) c(\\d+)"));
        for (const QString& c : calls) {
            const QRegularExpressionMatch m = line.match(c);
            if (!m.hasMatch()) continue;
            const auto [x1, y1] = Back(m.captured(1).toDouble() * 10, m.captured(2).toDouble() * 10);
            const auto [x2, y2] = Back(m.captured(3).toDouble() * 10, m.captured(4).toDouble() * 10);
            out.push_back({x1, y1, x2, y2, m.captured(5).toInt()});
        }
        return out;
    };
    std::vector<Stroke> strokes = strokesOf(&PlanDspYane);
    // Whether a point lies in a corner's triangle, 12 units clear of its
    // sides: 0 the west one, 1 the east one, -1 neither.
    const auto corner = [](double x, double y) {
        if (y > 960 - 12 || y < -480 + 12) return -1;
        if (x > -480 + 12 && x < y - 12) return 0;
        if (x < 5280 - 12 && x > 4800 - y + 12) return 1;
        return -1;
    };
    int across = 0, along[2] = {0, 0};
    for (const Stroke& s : strokes) {
        if (s.colour != 0) continue;  // the tile lines' pen
        const double len = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        if (len < 1) continue;
        const bool alongX = std::abs(s.y2 - s.y1) < 0.02 * len;
        for (int k = 0; k <= 16; ++k) {
            const double t = k / 16.0;
            const int c = corner(s.x1 + t * (s.x2 - s.x1), s.y1 + t * (s.y2 - s.y1));
            if (c < 0) continue;
            if (alongX) {
                ++along[c];
            } else if (across++ < 3) {
                ADD_FAILURE() << "a tile line across corner " << c << ": (" << s.x1 << ", " << s.y1 << ")-(" << s.x2
                              << ", " << s.y2 << ")";
            }
        }
    }
    EXPECT_EQ(across, 0) << "the south slope's tile lines over the corners";
    EXPECT_GT(along[0], 0) << "the west side slope's tile lines over its corner";
    EXPECT_GT(along[1], 0) << "the east side slope's tile lines over its corner";
    // The roof lines: each hip drawn, nothing along the seams.
    const auto drawn = [&](double ax, double ay, double bx, double by) {
        for (const Stroke& s : strokes) {
            if (s.colour == 0) continue;
            const bool same = std::hypot(s.x1 - ax, s.y1 - ay) < 3 && std::hypot(s.x2 - bx, s.y2 - by) < 3;
            const bool back = std::hypot(s.x1 - bx, s.y1 - by) < 3 && std::hypot(s.x2 - ax, s.y2 - ay) < 3;
            if (same || back) return true;
        }
        return false;
    };
    EXPECT_TRUE(drawn(960, 960, -480, -480)) << "the west hip";
    EXPECT_TRUE(drawn(3840, 960, 5280, -480)) << "the east hip";
    for (const Stroke& s : strokes) {
        if (s.colour == 0 || std::abs(s.y1 - 960) > 2 || std::abs(s.y2 - 960) > 2) continue;
        const double lo = std::min(s.x1, s.x2), hi = std::max(s.x1, s.x2);
        EXPECT_FALSE(lo < 960 - 12 && hi > -480 + 12) << "a roof line along the west seam: " << lo << " .. " << hi;
        EXPECT_FALSE(lo < 5280 - 12 && hi > 3840 + 12) << "a roof line along the east seam: " << lo << " .. " << hi;
    }
    // The roof laid over the plan in the other modes draws the same lines.
    EditMode = 0;
    strokes = strokesOf(&YaneOverDsp);
    EXPECT_TRUE(drawn(960, 960, -480, -480)) << "the west hip over the plan";
    EXPECT_TRUE(drawn(3840, 960, 5280, -480)) << "the east hip over the plan";
    for (const Stroke& s : strokes)
        EXPECT_FALSE(std::abs(s.y1 - 960) <= 2 && std::abs(s.y2 - 960) <= 2 && std::min(s.x1, s.x2) < 960 - 12)
            << "a roof line along the west seam over the plan";
    // The site plan's building takes the same roof lines (style 3): the
    // hips, nothing along the seams.
    SiteLoadRecords(SitePlanData{});
    SikiBuildIn();
    std::vector<Stroke> site;
    for (int k = 1; k <= Site.SiteStatus(15); ++k) {
        if (Site.SiteBuildingLines(5, k) != 3) continue;
        const auto [x1, y1] = Back(Site.SiteBuildingLines(1, k), Site.SiteBuildingLines(2, k));
        const auto [x2, y2] = Back(Site.SiteBuildingLines(3, k), Site.SiteBuildingLines(4, k));
        site.push_back({x1, y1, x2, y2, 3});
    }
    strokes = site;
    EXPECT_TRUE(drawn(960, 960, -480, -480)) << "the west hip on the site plan";
    EXPECT_TRUE(drawn(3840, 960, 5280, -480)) << "the east hip on the site plan";
    for (const Stroke& s : site)
        EXPECT_FALSE(std::abs(s.y1 - 960) <= 2 && std::abs(s.y2 - 960) <= 2 && std::min(s.x1, s.x2) < 960 - 12)
            << "a roof line along the west seam on the site plan";
    // The records themselves stay as entered.
    EXPECT_EQ(RoofPlanNext(1, 1, 1), lines);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), tiles);
    EXPECT_EQ(records(), stored);
}

INSTANTIATE_TEST_SUITE_P(Turned, RoofViewCorner, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace design
