/*
 * Counts wall studs by wall class and works out the lengths of interior trim pieces and sticks.
 * StudCounts drives the stud half: for each floor it collects walls and openings from the plan,
 * files them in a box grid, cuts walls at the openings lying on them, and turns each piece into
 * studs by its length, the rooms on its two sides and, for openings, its height. The trim
 * functions at the end are plain arithmetic on the module size or stock lengths and share no state
 * with it.
 */
#include "structure/takeoff/finishes/interior_trims.h"

#include "base/numbers.h"
#include "shared/plan_draw/bay_groups.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/geometry/box_grid.h"
#include "structure/takeoff/geometry/segment_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace structure {

int StudsOf(double length) {
    // 960 units give 960 / 240 - 1 = 3 studs; a rounded length under 480 gives none.
    const long n = base::CLng(length) / 240 - 1;
    return n > 0 ? int(n) : 0;
}

int WallClass(int side1, int side2) {
    const int japanese = (side1 == 2) + (side2 == 2);
    return japanese == 2 ? 2 : japanese == 1 ? 3 : 1;
}

int StudsUnderHeight(int studs, int height) {
    if (height >= 3000) return 0;  // the piece takes the whole wall height
    // Studs shrink with the height left over: 9 studs and a 1000 mm piece give 9 / (3000 / 2000) =
    // 6.
    return base::CLng(studs / (3000.0 / (3000 - height)));
}

namespace {

struct Piece {
    int x1, y1, x2, y2, K, height;
};

// The parts of wall w left beside the openings that lie on it (a wall drawn
// through its openings), as [from, to] fractions of its length in order; the
// whole wall when none lies on it.
std::vector<std::pair<double, double>> WallBesideOpenings(const Piece& w, const std::vector<Piece>& pieces,
                                                          const BoxGrid& grid, std::vector<int>& near) {
    const long long ax = w.x2 - w.x1, ay = w.y2 - w.y1, len2 = ax * ax + ay * ay;
    std::vector<std::pair<double, double>> covered;
    grid.Meeting({std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2), std::max(w.y1, w.y2)}, near);
    for (int i : near) {
        ++FinishesRowsTried;
        const Piece& o = pieces[size_t(i)];
        // The wall is itself among the pieces in the grid; this test skips it along with the other
        // walls.
        if (o.K % 100 == 1 || len2 == 0) continue;
        auto cross = [&](int px, int py) { return ax * (py - w.y1) - ay * (px - w.x1); };
        // The cross products are exact integers, so a piece even one unit off the wall's line cuts
        // nothing.
        if (cross(o.x1, o.y1) != 0 || cross(o.x2, o.y2) != 0) continue;
        auto along = [&](int px, int py) { return double(ax * (px - w.x1) + ay * (py - w.y1)) / double(len2); };
        const double t1 = along(o.x1, o.y1), t2 = along(o.x2, o.y2);
        const double lo = std::max(0.0, std::min(t1, t2)), hi = std::min(1.0, std::max(t1, t2));
        if (hi > lo) covered.push_back({lo, hi});
    }
    std::sort(covered.begin(), covered.end());
    std::vector<std::pair<double, double>> left;
    double at = 0;
    for (const auto& [lo, hi] : covered) {
        // The running end `at` merges overlaps: on a wall of 1920, openings at 480-960 and
        // 720-1200 leave [0, 0.25] and [0.625, 1].
        if (lo > at) left.push_back({at, lo});
        at = std::max(at, hi);
    }
    if (at < 1) left.push_back({at, 1});
    return left;
}

}  // namespace

std::array<int, 4> StudCounts(int floors, const SideTypesOf& sides) {
    std::array<int, 4> count{}, opening{};
    std::vector<int> near;
    for (int floor = 1; floor <= floors; ++floor) {
        std::vector<Piece> pieces;
        const int elements = PlanElementCount(floor) - 1;
        // A bay fitting no bay window gathers is an opening of its kind.
        const std::vector<bool> lone =
            shared::LoneBayFittings(elements, [&](int field, int e) { return int(PlanElementTable(field, floor, e)); });
        for (int e = 1; e <= elements; ++e) {
            auto f = [&](int field) { return int(PlanElementTable(field, floor, e)); };
            const int K = f(5);
            if (K == 0) continue;
            const int k = K % 100;
            if ((K / 100) % 10 == 3 && k != 18 && !lone[size_t(e)]) continue;
            if (k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17)) continue;
            // Keep these filters in step with WallPieces in the room finishes, which picks its
            // pieces by the same tests.
            pieces.push_back({f(1), f(2), f(3), f(4), K, f(7)});
        }
        std::vector<BoxGrid::Box> boxes;
        boxes.reserve(pieces.size());
        for (const Piece& p : pieces)
            boxes.push_back({std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2), std::max(p.y1, p.y2)});
        // Box i belongs to piece i, so the numbers the grid returns index `pieces` directly.
        // Leaving a piece out of the boxes would break that.
        const BoxGrid grid(boxes);
        for (const Piece& p : pieces) {
            const int k = p.K % 100;
            const double dx = p.x1 - p.x2, dy = p.y1 - p.y2;
            if (k == 1) {
                // A wall drawn through its openings counts its studs beside
                // them, as the walls that stop at them would.
                for (const auto& [from, to] : WallBesideOpenings(p, pieces, grid, near)) {
                    const float x1 = float(p.x1 - dx * from), y1 = float(p.y1 - dy * from);
                    const float x2 = float(p.x1 - dx * to), y2 = float(p.y1 - dy * to);
                    // Each stretch loses its own end stud: a 1920 wall gives 7 whole, but 2 + 2
                    // with an opening at 720-1200.
                    const int n = StudsOf(std::sqrt(dx * dx + dy * dy) * (to - from));
                    if (n <= 0) continue;
                    const auto [a, b] = sides(floor, x1, y1, x2, y2);
                    count[WallClass(a, b)] += n;
                }
                continue;
            }
            const int n = StudsOf(std::sqrt(dx * dx + dy * dy));
            if (n <= 0) continue;
            const auto [a, b] = sides(floor, float(p.x1), float(p.y1), float(p.x2), float(p.y2));
            const int c = WallClass(a, b);
            const int H = std::abs(p.height);
            if (H == 0)
                opening[c] += n;
            else
                count[c] += StudsUnderHeight(n, H);
        }
    }
    // The third is taken once, from the sum over all floors, and the remainder is dropped: 8 gives
    // 2.
    for (int c = 1; c <= 3; ++c) count[c] += opening[c] / 3;
    return count;
}

double FourMetreSticks(double metres) {
    // 10 m is 2.5 sticks and gives 3; 8.1 m is 2.025, whose tenths round to 0, and gives 2.
    const double q = metres / 4;
    return base::Mod(base::CLng(q * 10), 10) > 0 ? base::Fix(q) + 1 : base::Fix(q);
}

// With a module of 1820, class 1 is 364 cm and class 4 is 91; the shelf pieces below run the other
// way.
int CeilingCornicePiece(int i, int moduleSize) { return base::CInt(moduleSize / 20.0 * (5 - i)); }
int ClosetShelfPiece(int i, int moduleSize) { return base::CInt(moduleSize / 20.0 * i); }

int CorniceStick(int L, const std::array<int, 5>& s) {
    // The ranges are open below and closed above, so a piece of exactly a stock length takes that
    // stick: with 400, 300, 200, 100, a 300 goes on 300 and a 301 on 400.
    if (s[2] < L && L <= s[1]) return s[1];
    if (s[3] < L && L <= s[2]) return s[2];
    if (s[4] < L && L <= s[3]) return s[3];
    if (L <= s[4]) return s[4];
    return L;
}

}  // namespace structure
