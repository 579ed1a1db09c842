// The bird's-eye view of a floor with a bay window (出窓) on one of its walls:
// the bay's side walls and sash stand between their own heights, and where
// a side wall meets the wall the bay stands out from, its upright edge would
// lie in the wall's body, in the plane of the wall's one face, and be left on
// the wall's inner side after 隠線消去 as a slanting stroke. Such an edge is
// not built; the bay's outer corners keep theirs.
#include "design/birdseye/tyo_hidden.h"
#include "design/birdseye/tyo_model.h"
#include "design/birdseye/tyo_proj.h"
#include "design/perspective/tests/bay_house.h"
#include "design/state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace design::tyo {
namespace {

using bay_test::BayHouse;

// Model edges standing upright at the plan point.
int Uprights(const TyoWork& m, int x, int y) {
    int n = 0;
    for (int i = 1; i < m.edgeNext; ++i)
        n += m.edges(1, i) == x && m.edges(3, i) == y && m.edges(4, i) == x && m.edges(6, i) == y &&
             m.edges(2, i) != m.edges(5, i);
    return n;
}

// Kept pieces of the picture lying along the projected segment a-b (within
// two units of its line and overlapping it by more than two units).
int KeptAlong(const TyoWork& m, const int16_t (&f)[6]) {
    const double ax = f[0], ay = f[2], bx = f[3], by = f[5];
    const double len = std::hypot(bx - ax, by - ay);
    int n = 0;
    for (int i = 1; i < m.lineNext; ++i) {
        if (m.proj(7, i) == 0) continue;
        double t[2];
        bool on = len > 0;
        for (int k = 0; k < 2 && on; ++k) {
            const double px = m.proj(1 + 3 * k, i) - ax, py = m.proj(3 + 3 * k, i) - ay;
            on = std::abs(px * (by - ay) - py * (bx - ax)) / len < 2;
            t[k] = (px * (bx - ax) + py * (by - ay)) / len;
        }
        if (on && std::min(std::max(t[0], t[1]), len) - std::max(std::min(t[0], t[1]), 0.0) > 2) ++n;
    }
    return n;
}

TEST(BirdsEyeBayRoots, NoUprightWhereASideWallMeetsItsWall) {
    const BayHouse cases[] = {
        {2, 1, 'N', false, true},   // floor 1 under floor 2, the wall stopping at the bay
        {2, 1, 'N', true, true},    // the wall drawn whole behind it
        {2, 1, 'N', false, false},  // no bay room
        {2, 2, 'E', false, true},   // floor 2, east
        {2, 1, 'S', true, false},   // south, facing the eye
    };
    for (const BayHouse& h : cases) {
        SCOPED_TRACE(::testing::Message() << "floor " << h.bayFloor << " side " << h.side
                                          << (h.wallThrough ? " through" : " stopping")
                                          << (h.bayRoom ? " with room" : " without room"));
        testing_support::TempProgramFolder tp;
        bay_test::OpenBayHouse(tp, h);
        CurrentFloor = h.bayFloor;
        TyoWork m;
        ASSERT_TRUE(BuildModel(m, CurrentFloorInput()));
        const auto c = bay_test::BayCorners(h);
        EXPECT_EQ(Uprights(m, c[0][0], c[0][1]), 0);
        EXPECT_EQ(Uprights(m, c[3][0], c[3][1]), 0);
        // The sash's and the side wall's uprights at each outer corner.
        EXPECT_EQ(Uprights(m, c[1][0], c[1][1]), 2);
        EXPECT_EQ(Uprights(m, c[2][0], c[2][1]), 2);
        // After 隠線消去 from the first eye point no stroke stands where those
        // uprights were: 1100 mm of bay under a head of 1800 (+30), between
        // 30 above and 50 below, 995 to 335 above the floor.
        const View view = MakeView(50, 75, m.eyeX, m.eyeY);
        ProjectionPass(m, view, nullptr);
        HiddenLinePass(m, view, nullptr);
        for (int k : {0, 3}) {
            int16_t f[6] = {int16_t(c[size_t(k)][0]), int16_t(5000 - 995), int16_t(c[size_t(k)][1]),
                            int16_t(c[size_t(k)][0]), int16_t(5000 - 335), int16_t(c[size_t(k)][1])};
            ASSERT_TRUE(ProjectEdge(view, f));
            EXPECT_EQ(KeptAlong(m, f), 0) << k;
        }
    }
}

}  // namespace
}  // namespace design::tyo
