// One opening drawn in the three views: the lines of its fitting in the wall
// plane agree between the bird's-eye model, the interior model and the
// exterior's drawing kernel. What may differ is named in each view's
// parameters (whole-unit steps, the shutter slats' margin, the accessories of
// sliding fittings) and in each model's frame (the bird's-eye model stores its
// depths from the floor, the interior model turns plan points into the eye's
// frame), which the comparison undoes.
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

}  // namespace
}  // namespace design
