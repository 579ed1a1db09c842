// One opening drawn in the three views. The shared drawing kernel is checked
// per view against tables worked from each view's own rules (the shutter's
// last slat, the four-pane sash's stiles, the slope within which a fitting
// joins its partner parts), so that a wrong value in one view's parameters
// fails; then a window is followed through the bird's-eye and the interior
// models, whose frames (depths from the floor, the eye's frame) are undone.
#include "design/birdseye/tyo_model.h"
#include "design/interior/nai_model.h"
#include "design/perspective/opening_shape.h"
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace design {
namespace {

using B = base::Bounds;
using Seg = std::array<int, 6>;  // x1 y1 z1 x2 y2 z2, ends in order

Seg Ordered(int x1, int y1, int z1, int x2, int y2, int z2) {
    Seg a{x1, y1, z1, x2, y2, z2};
    if (std::tie(x1, y1, z1) > std::tie(x2, y2, z2)) a = {x2, y2, z2, x1, y1, z1};
    return a;
}

struct OneWindow {
    base::Table<int16_t, 3> plan, rooms, symbols;
    base::Table<int16_t, 1> settings;
    explicit OneWindow(std::array<int, 8> f) {
        plan.ReDim(std::array<B, 3>{B{1, 9}, B{1, 1}, B{0, 10}});
        rooms.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{0, 10}});
        symbols.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{0, 10}});
        settings.ReDim(std::array<B, 1>{B{1, 15}});
        settings(2) = 3000, settings(8) = 105, settings(9) = 1, settings(10) = 1820;
        for (int k = 0; k < 8; ++k) plan(k + 1, 1, 1) = static_cast<int16_t>(f[k]);
    }
    tyo::FloorInput Input() const {
        tyo::FloorInput in;
        in.plan = &plan, in.planNext = 2;
        in.rooms = &rooms, in.roomNext = 1, in.roomNextFloor1 = 1;
        in.symbols = &symbols, in.symbolNext = 1;
        in.settings = &settings;
        return in;
    }
};

TEST(ThreeViewsOpening, OneSlidingWindowGivesTheSameLinesInItsWallPlane) {
    // A sliding window of two panels with a transom, 960 long on y = 0,
    // 1100 high with its head 2000 above the floor, and a plain fixed window.
    for (const std::array<int, 8> f : {std::array<int, 8>{0, 0, 960, 0, 2, 2000, 1100, 2000},
                                       std::array<int, 8>{0, 0, 960, 0, 6, 0, 1100, 2000}}) {
        const OneWindow w(f);
        int16_t head = 0, foot = 0;
        interior::NaiBuilder::OpeningHeights(f[6], f[7], 1820, head, foot);
        auto inFrame = [&](const Seg& s) {
            return std::min(s[2], s[5]) >= head && std::max(s[2], s[5]) <= foot;
        };
        // The bird's-eye model: the fitting's edges on the wall's centre line.
        tyo::TyoWork tw;
        ASSERT_TRUE(tyo::BuildModel(tw, w.Input()));
        std::set<Seg> birdsEye;
        for (int i = 1; i < tw.edgeNext; ++i) {
            const Seg s = Ordered(tw.edges(1, i), tw.edges(3, i), tw.edges(2, i) + tyo::FloorZ, tw.edges(4, i),
                                  tw.edges(6, i), tw.edges(5, i) + tyo::FloorZ);
            if (s[1] == 0 && s[4] == 0 && inFrame(s)) birdsEye.insert(s);
        }
        ASSERT_GE(birdsEye.size(), 8u);
        // The interior model, looking at the window from 1200 in front.
        interior::NaiWork nw;
        nw.view[1] = 480, nw.view[2] = 1200, nw.view[3] = 5325, nw.view[4] = 480, nw.view[5] = 0, nw.view[7] = 30;
        const tyo::FloorInput in = w.Input();
        interior::NaiBuilder b(nw, in, nullptr);
        b.Setup();
        b.ModelElement(1, 0, 0, 960, 0);
        std::set<Seg> inside;
        for (int i = 0; i < nw.edgeNext - 1; ++i) {
            const auto& e = nw.edges[i];
            const Seg s = Ordered(e[0], e[1], e[2], e[3], e[4], e[5]);
            if (inFrame(s)) inside.insert(s);
        }
        // The bird's-eye lines turned into the interior's eye frame.
        std::set<Seg> turned;
        for (const Seg& s : birdsEye) {
            int16_t ax = 0, ay = 0, bx = 0, by = 0;
            interior::NaiTurn(b.v, s[0], s[1], ax, ay);
            interior::NaiTurn(b.v, s[3], s[4], bx, by);
            turned.insert(Ordered(ax, ay, s[2], bx, by, s[5]));
        }
        EXPECT_EQ(turned, inside) << f[4];
        // The exterior's kernel over the same opening: single-precision steps
        // along a wall parallel to an axis come out whole.
        std::set<Seg> exterior;
        pers::OpeningShape os(
            [&](double x1, double y1, double z1, double x2, double y2, double z2) {
                exterior.insert(Ordered(base::CInt(x1), base::CInt(y1), base::CInt(z1), base::CInt(x2), base::CInt(y2),
                                        base::CInt(z2)));
            },
            pers::ExteriorOpeningParams);
        os.Place(0, 0, 960, 0, 37);
        os.field6 = f[5], os.type = f[5] % 100, os.hgt = f[6];
        os.ot = os.top = head, os.ob = os.bot = foot;
        os.DrawBuiltIn(f[4]);
        EXPECT_EQ(exterior, birdsEye) << f[4];
    }
}

struct View {
    const char* name;
    pers::OpeningParams params;
};
const View kViews[] = {{"exterior", pers::ExteriorOpeningParams},
                       {"bird's-eye", pers::BirdsEyeOpeningParams},
                       {"interior", pers::InteriorOpeningParams}};

// Slats run 60 apart from 20 below the head; the last is the first at or
// below the outer foot - 61, in every view. Outer head 0, foot F.
TEST(ThreeViewsOpening, ShutterSlatsEndAtTheFootLessSixtyOneInEveryView) {
    const std::pair<int, int> footSlats[] = {{51, 1}, {121, 1}, {202, 3}, {221, 3}, {262, 4}, {862, 14}, {900, 14}};
    for (const View& v : kViews) {
        for (const auto& [foot, slats] : footSlats) {
            std::vector<double> levels;
            pers::OpeningShape os(
                [&](double, double, double z1, double, double, double z2) {
                    if (z1 == z2) levels.push_back(z1);
                },
                v.params);
            os.Place(0, 0, 960, 0, 0);
            os.field6 = 0, os.type = 0, os.hgt = 1000;
            os.ot = os.top = 0, os.ob = os.bot = foot;
            os.DrawBuiltIn(7);
            // Two frames of two level edges each, then the slats.
            ASSERT_GE(levels.size(), 4u);
            EXPECT_EQ(static_cast<int>(levels.size()) - 4, slats) << v.name << " foot " << foot;
            EXPECT_EQ(levels.back(), 20 + 60.0 * slats) << v.name << " foot " << foot;
        }
    }
}

// A four-pane sash 1366 long from x 997: the stiles of the third pane stand
// at P + 1.5 half (+ the frame step 20). The bird's-eye and the interior take
// the one and a half panes to whole units first (1024.5 to 1024, halves to
// even); the exterior adds it as it is.
TEST(ThreeViewsOpening, FourPaneStilesPerView) {
    const double want[3][2] = {{2021.5, 2041.5}, {2021, 2041}, {2021, 2041}};
    for (int i = 0; i < 3; ++i) {
        std::set<double> fullHeight;
        pers::OpeningShape os(
            [&](double x1, double, double z1, double x2, double, double z2) {
                if (x1 == x2 && std::min(z1, z2) == 0 && std::max(z1, z2) == 1000) fullHeight.insert(x1);
            },
            kViews[i].params);
        os.Place(997, 0, 2363, 0, 0);
        os.field6 = 4000, os.type = 0, os.hgt = 1000;
        os.ot = os.top = 0, os.ob = os.bot = 1000;
        os.DrawBuiltIn(2);
        EXPECT_TRUE(fullHeight.count(want[i][1])) << kViews[i].name;
        EXPECT_FALSE(fullHeight.count(i == 0 ? want[1][1] : want[0][1])) << kViews[i].name;
        // The stile at P + 1.5 half runs between the rails, the one 20 past it full height.
        std::set<double> rails;
        pers::OpeningShape again(
            [&](double x1, double, double z1, double x2, double, double z2) {
                if (x1 == x2 && z1 != z2) rails.insert(x1);
            },
            kViews[i].params);
        again.Place(997, 0, 2363, 0, 0);
        again.field6 = 4000, again.type = 0, again.hgt = 1000;
        again.ot = again.top = 0, again.ob = again.bot = 1000;
        again.DrawBuiltIn(2);
        EXPECT_TRUE(rails.count(want[i][0])) << kViews[i].name;
        const double other = i == 0 ? want[1][0] : want[0][0];
        EXPECT_FALSE(rails.count(other)) << kViews[i].name;
    }
}

// A registered fitting on a line of slope 0.5 joins the type-44 parts that
// touch it. A part of slope 0.57 joins only in the interior (within 0.1);
// the exterior and the bird's-eye join within 0.05. A part on another line
// (or one not touching) never joins; the hand digit of the last part joined
// is the mirror flag.
TEST(ThreeViewsOpening, PartnerPartsJoinWithinEachViewsSlope) {
    struct Case {
        pers::JoinPart part;
        bool joins[3];  // exterior, bird's-eye, interior
    };
    const Case cases[] = {
        {{600, 800, 1000, 1000, 144}, {true, true, true}},
        {{600, 772, 1000, 1000, 144}, {false, false, true}},
        {{600, 600, 1000, 1000, 144}, {false, false, false}},
        {{600, 800, 1000, 1000, 44}, {true, true, true}},
        {{600, 800, 1000, 1000, 45}, {false, false, false}},
        {{500, 750, 950, 960, 144}, {false, false, false}},
    };
    for (int v = 0; v < 3; ++v) {
        for (const Case& c : cases) {
            double x1 = 1000, y1 = 1000, x2 = 2000, y2 = 1500;
            const int mirror = pers::JoinPartnerParts(
                x1, y1, x2, y2, 2,
                [&](int k, pers::JoinPart& out) {
                    if (k == 1) return false;  // the opening itself
                    out = c.part;
                    return true;
                },
                kViews[v].params);
            const bool joined = x1 != 1000;
            EXPECT_EQ(joined, c.joins[v]) << kViews[v].name << " " << c.part.y1 << " " << c.part.field6;
            if (joined) {
                EXPECT_EQ(x1, c.part.x1);
                EXPECT_EQ(y1, c.part.y1);
                EXPECT_EQ(mirror, (c.part.field6 / 100) % 10);
            } else {
                EXPECT_EQ(mirror, 0);
            }
            EXPECT_EQ(x2, 2000);
        }
    }
}

}  // namespace
}  // namespace design
