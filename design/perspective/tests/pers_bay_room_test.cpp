// A bay window (出窓) with its room entered over it, as the room input enters
// a 出窓 room, in the exterior model: the bay's waist wall on the wall's line
// stays an outer element, so the wall pieces beside the bay run on into it
// (no upright line of the storey's full height at the bay's sides) and the
// bay gets its top board, on any floor and any wall, the wall drawn whole
// behind the bay or stopping at its sides.
#include "design/perspective/tests/bay_house.h"
#include "design/perspective/tests/hidden_line_model.h"

#include <gtest/gtest.h>

namespace design::pers {
namespace {

using bay_test::BayHouse;

// Upright edges of `cls` at the plan point, and the heights they span.
int Uprights(const WorkModel& m, int x, int y, int cls, double* span = nullptr) {
    int n = 0;
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(1, e) != x || m.edges(2, e) != y || m.edges(4, e) != x || m.edges(5, e) != y) continue;
        if (m.edges(3, e) == m.edges(6, e) || m.edges(7, e) % 1000 != cls) continue;
        ++n;
        if (span) *span = std::max(*span, double(std::abs(m.edges(6, e) - m.edges(3, e))));
    }
    return n;
}

TEST(PersBayRoom, WaistWallStaysOnTheOutlineWithItsBoard) {
    const BayHouse cases[] = {
        {3, 3, 'S', false, true},  // a floor-3 bay, the wall stopping at it
        {3, 3, 'S', true, true},   // the wall drawn whole behind it
        {3, 1, 'N', false, true},  // floor 1, north
        {2, 2, 'E', false, true},  // floor 2, east
        {3, 3, 'S', false, false}, // without its room: as it was
    };
    for (const BayHouse& h : cases) {
        SCOPED_TRACE(::testing::Message() << "floor " << h.bayFloor << " of " << h.floors << " side " << h.side
                                          << (h.wallThrough ? " through" : " stopping")
                                          << (h.bayRoom ? " with room" : " without room"));
        testing_support::TempProgramFolder tp;
        bay_test::OpenBayHouse(tp, h);
        WorkModel m;
        ASSERT_TRUE(PrepareForHiddenLines(m));
        const auto c = bay_test::BayCorners(h);
        // No wall-end line at the bay's roots; the bay's frame stands there.
        for (int k : {0, 3}) {
            EXPECT_EQ(Uprights(m, c[size_t(k)][0], c[size_t(k)][1], 101), 0) << k;
            EXPECT_EQ(Uprights(m, c[size_t(k)][0], c[size_t(k)][1], 100), 1) << k;
        }
        // The top board: a short upright at each of its four corners, 50
        // out from the sash and the sides and flush with the wall's line.
        const int dx = h.side == 'E' ? 1 : 0, dy = 1 - dx;  // across the wall's line
        const int out = h.side == 'N' ? -1 : 1;              // outwards
        const int ax = dx ? 0 : 50, ay = dy ? 0 : 50;        // along the wall's line
        const std::array<std::array<int, 2>, 4> board{{
            {c[0][0] - ax, c[0][1] - ay},
            {c[1][0] - ax + out * 50 * dx, c[1][1] - ay + out * 50 * dy},
            {c[2][0] + ax + out * 50 * dx, c[2][1] + ay + out * 50 * dy},
            {c[3][0] + ax, c[3][1] + ay},
        }};
        for (const auto& p : board) {
            double span = 0;
            EXPECT_EQ(Uprights(m, p[0], p[1], 100, &span), 1) << p[0] << "," << p[1];
            EXPECT_EQ(span, 25) << p[0] << "," << p[1];
        }
    }
}

}  // namespace
}  // namespace design::pers
