// The opening drawing kernel: heights, sashes, upper light, transom, panels,
// shutter and storm-shutter boxes, registered drawings.
#include "design/perspective/opening_shape.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

}  // namespace
}  // namespace design::pers
