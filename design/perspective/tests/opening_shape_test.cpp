// The opening drawing kernel: heights, sashes, upper light, transom, panels,
// shutter and storm-shutter boxes, registered drawings.
#include "design/perspective/opening_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace design::pers {
namespace {

using Edge = std::array<double, 6>;

struct Recorder {
    std::vector<Edge> edges;
    OpeningShape shape{[this](double a, double b, double c, double d, double e, double f) {
        edges.push_back({a, b, c, d, e, f});
    }};
    // An opening along x from 0 to len at floor level 5000, no wall thickness.
    void Make(int kind, int field6, int height, double len, int inner = 1800) {
        shape.OpenHgt(field6, height, inner, 5000, 1820);
        shape.Place(0, 0, len, 0, 0);
        shape.DrawBuiltIn(kind);
    }
    bool Near(double a, double b) const { return std::abs(a - b) < 0.01; }
    int Verticals(double x, double z1, double z2) const {
        int n = 0;
        for (const auto& e : edges)
            if (Near(e[0], x) && Near(e[3], x) && ((Near(e[2], z1) && Near(e[5], z2)) || (Near(e[2], z2) && Near(e[5], z1))))
                ++n;
        return n;
    }
    int LevelsAt(double z) const {
        int n = 0;
        for (const auto& e : edges) n += Near(e[2], z) && Near(e[5], z);
        return n;
    }
};

TEST(OpeningShape, HeightsFromFittingHeightAndInnerHeight) {
    Recorder r;
    r.shape.OpenHgt(28, 1800, 1800, 5886, 1820);
    EXPECT_EQ(r.shape.type, 28);
    EXPECT_EQ(r.shape.inh, 1920);
    EXPECT_NEAR(r.shape.ot, 5886 - 1920 * 960.0 / 1820, 1e-9);
    EXPECT_NEAR(r.shape.ob - r.shape.ot, 1800 * 960.0 / 1820, 1e-9);
    r.shape.OpenHgt(-12, -1800, 31800, 5886, 1820);  // a registered fitting: absolute values
    EXPECT_EQ(r.shape.hgt, 1800);
    EXPECT_EQ(r.shape.inh, 1920);
}

TEST(OpeningShape, SlidingSashPaneCountsAndUpperLight) {
    struct Case {
        int field6;
        std::vector<double> fullHeightMullions;  // verticals from top to bottom of the opening
    };
    const Case cases[] = {
        {1, {500}},                  // two panes: one meeting line at the middle
        {3001, {1000.0 / 3, 2000.0 / 3}},
        {4001, {230, 500, 770}},     // quarter (less the frame), half, three quarters (plus the frame)
    };
    for (const auto& c : cases) {
        Recorder r;
        r.Make(2, c.field6, 1800, 1000);
        for (double x : c.fullHeightMullions)
            EXPECT_EQ(r.Verticals(x, r.shape.ot, r.shape.ob), 1) << c.field6 << " at " << x;
    }
    // 2182 mm has an upper light of 180 units, 2181 and 2183 have none.
    for (int h : {2181, 2182, 2183}) {
        Recorder r;
        r.Make(2, 1, h, 1000);
        EXPECT_EQ(r.LevelsAt(r.shape.ot + 180) > 0, h == 2182) << h;
    }
}

TEST(OpeningShape, ShutterBoxStormShutterBoxAndGrilleByType) {
    Recorder box;
    box.Make(2, 28, 1800, 1000);
    EXPECT_EQ(box.LevelsAt(box.shape.ot - 160), 1);
    EXPECT_EQ(box.Verticals(-460, box.shape.ot - 20, box.shape.ob + 20), 0);

    Recorder storm;
    storm.Make(2, 29, 1800, 1000);  // fourth character 1 or 2: at P's end when P comes first
    EXPECT_EQ(storm.LevelsAt(storm.shape.ot - 160), 0);
    EXPECT_EQ(storm.Verticals(-460, storm.shape.ob + 20, storm.shape.ot - 20), 1);
    Recorder other;
    other.Make(2, 31, 1800, 1000);
    EXPECT_EQ(other.Verticals(1460, other.shape.ob + 20, other.shape.ot - 20), 1);

    Recorder grille;
    grille.Make(2, 4, 1800, 1000);
    // Bars every 40 from 20 past P, reaching 40 beyond the opening's own top and bottom.
    EXPECT_EQ(grille.Verticals(20, grille.shape.ot - 40, grille.shape.ob + 40), 1);
    EXPECT_EQ(grille.Verticals(60, grille.shape.ot - 40, grille.shape.ob + 40), 1);
}

TEST(OpeningShape, DoorTransomPanelsShutterSlats) {
    Recorder plain, transom;
    plain.Make(4, 10000, 2000, 800);
    transom.Make(4, 10000, 2181, 800);
    EXPECT_EQ(plain.edges.size(), 8u);   // frame and leaf
    EXPECT_EQ(transom.edges.size(), 12u);  // and the transom band
    EXPECT_EQ(transom.LevelsAt(transom.shape.ot + 160), 1);

    // Panel doors: 8 panels a column; one column a leaf at half length 260,
    // two above it.
    Recorder narrow, wide;
    narrow.Make(4, 20000, 2000, 520);
    wide.Make(4, 20000, 2000, 1000);
    EXPECT_EQ(narrow.edges.size(), 4u * (3 + 2 * 8));
    EXPECT_EQ(wide.edges.size(), 4u * (3 + 4 * 8));

    // Shutter slats every 60 from the inner top, always at least one.
    Recorder low;
    low.Make(7, 0, 100, 500);
    EXPECT_EQ(low.LevelsAt(low.shape.ot + 20 + 60), 1);
}

TEST(OpeningShape, RegisteredDrawingStretchedMirroredAndFlatOutlineSkipped) {
    const std::vector<std::array<int, 4>> el = {{0, 0, 100, 200}, {50, 0, 50, 200}, {0, 100, 25, 200}};
    Recorder r;
    r.shape.OpenHgt(-12, -1800, 1800, 5000, 1820);
    r.shape.Place(0, 0, 500, 0, 0);
    r.shape.DrawRegistered(el, 0);
    ASSERT_EQ(r.edges.size(), 2u);  // the outline is not drawn
    EXPECT_NEAR(r.edges[0][0], 250, 1e-9);  // the centre line at the opening's centre
    EXPECT_NEAR(r.edges[1][0], 0, 1e-9);    // stretched five times
    EXPECT_NEAR(r.edges[1][3], 125, 1e-9);
    r.edges.clear();
    r.shape.DrawRegistered(el, 1);
    EXPECT_NEAR(r.edges[1][0], 500, 1e-9);  // mirrored about the centre
    r.edges.clear();
    r.shape.DrawRegistered({{0, 0, 0, 200}, {0, 0, 0, 200}}, 0);
    EXPECT_TRUE(r.edges.empty());
}


// A floor of openings and type-44 parts for the joins: runs of parts laid
// end to end along x, along y and on a slant, the gaps between them now
// and then 39 to 41 (either side of the join's reach), the runs' parts
// listed in any order so that some chain and some do not, and loose
// elements on a coarse lattice; most of those with an entrance code are
// entrances (the rest as with a negative height).
struct JoinFloor {
    std::vector<JoinPart> parts{JoinPart{}};
    std::vector<bool> entrance{false};

    explicit JoinFloor(std::mt19937& rng) {
        static const int codes[] = {44, 44, 144, 244, 1044, 80, 85, 180, 99, 10, 0};
        const auto code = [&] { return codes[rng() % std::size(codes)]; };
        const auto add = [&](double x1, double y1, double x2, double y2, int f6) {
            parts.push_back({x1, y1, x2, y2, f6});
            entrance.push_back(f6 % 100 >= 80 && rng() % 4 != 0);
        };
        const int runs = 1 + static_cast<int>(rng() % 12);
        std::vector<JoinPart> run;
        for (int r = 0; r < runs; ++r) {
            double x = 480.0 * (rng() % 12), y = 480.0 * (rng() % 12);
            const int way = static_cast<int>(rng() % 3);
            const double rise = way == 2 ? (static_cast<int>(rng() % 7) - 3) / 10.0 : 0;
            run.clear();
            for (int n = 2 + static_cast<int>(rng() % 5); n > 0; --n) {
                const double len = 60.0 + static_cast<double>(rng() % 900);
                const double gap = rng() % 3 == 0 ? 39.0 + static_cast<double>(rng() % 3) : static_cast<double>(rng() % 45);
                const double dx = way == 1 ? 0 : len, dy = way == 1 ? len : way == 2 ? std::round(len * rise) : 0;
                const double nx = x + dx, ny = y + dy;
                run.push_back({x, y, nx, ny, code()});
                x = nx + (way == 1 ? 0 : gap), y = ny + (way == 1 ? gap : 0);
                if (way == 2 && rng() % 4 == 0) y += static_cast<double>(rng() % 3);  // a slope a little off
            }
            if (rng() % 2) std::shuffle(run.begin(), run.end(), rng);
            else if (rng() % 2) std::reverse(run.begin(), run.end());
            for (const JoinPart& j : run) add(j.x1, j.y1, j.x2, j.y2, j.field6);
        }
        for (int n = static_cast<int>(rng() % 60); n > 0; --n) {
            const double x = 480.0 * (rng() % 10) + (rng() % 4 == 0 ? static_cast<int>(rng() % 83) - 41 : 0);
            const double y = 480.0 * (rng() % 10);
            switch (rng() % 4) {
                case 0: add(x, y, x + 480.0 * (1 + rng() % 3), y, code()); break;
                case 1: add(x, y, x, y + 480.0 * (1 + rng() % 3), code()); break;
                case 2: add(x, y, x + 480, y + 480.0 * (rng() % 3), code()); break;
                default: add(x, y, x, y, code()); break;
            }
        }
    }
    int count() const { return static_cast<int>(parts.size()) - 1; }
};

// Filed by their ends, the joins give what going over every element of the
// floor gives: for every element as the opening (passed over as a partner)
// its joined ends and mirror flag, and for every element whether an
// entrance beside it takes it in, in each view's way of judging a slope.
TEST(JoinFiling, FiledJoinsGiveWhatGoingOverEveryElementGives) {
    std::mt19937 rng(139);
    const OpeningParams* const views[] = {&ExteriorOpeningParams, &BirdsEyeOpeningParams, &InteriorOpeningParams};
    int moved = 0, chained = 0, takenIn = 0;
    for (int f = 0; f < 60; ++f) {
        const JoinFloor floor(rng);
        const int count = floor.count();
        const auto part = [&](int k, JoinPart& out) {
            out = floor.parts[size_t(k)];
            return true;
        };
        const auto entrance = [&](int k) { return bool(floor.entrance[size_t(k)]); };
        const JoinFiling filed(count, part);
        for (const OpeningParams* view : views) {
            for (int door = 1; door <= count; ++door) {
                SCOPED_TRACE("floor " + std::to_string(f) + ", element " + std::to_string(door));
                const auto others = [&](int k, JoinPart& out) { return k != door && part(k, out); };
                const JoinPart& d = floor.parts[size_t(door)];
                double a[4] = {d.x1, d.y1, d.x2, d.y2}, b[4] = {d.x1, d.y1, d.x2, d.y2};
                const int mirrorA = JoinPartnerParts(a[0], a[1], a[2], a[3], count, others, *view);
                const int mirrorB = JoinPartnerParts(b[0], b[1], b[2], b[3], filed, others, *view);
                for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]);
                EXPECT_EQ(mirrorA, mirrorB);
                const bool left = a[0] != d.x1 || a[1] != d.y1, right = a[2] != d.x2 || a[3] != d.y2;
                moved += left || right;
                chained += left && right;
                const bool scanned = TakenInByRegisteredFitting(door, count, part, entrance, *view);
                EXPECT_EQ(scanned, TakenInByRegisteredFitting(door, filed, part, entrance, *view));
                takenIn += scanned;
            }
        }
    }
    // The floors tried what they are for.
    EXPECT_GT(moved, 300);
    EXPECT_GT(chained, 50);
    EXPECT_GT(takenIn, 100);
}

}  // namespace
}  // namespace design::pers
