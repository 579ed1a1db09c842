// The stairs that rise into the storey above, and whether wall lines close
// a plan point in all round.
#include "shared/geometry/upper_storey.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace shared::geometry {

bool WalledRound(const std::vector<std::array<double, 4>>& walls, double x, double y) {
    if (walls.empty()) return false;
    double lx = x, hx = x, ly = y, hy = y;
    bool first = true;
    for (const auto& w : walls) {
        const double a = std::min(w[0], w[2]), b = std::max(w[0], w[2]);
        const double c = std::min(w[1], w[3]), d = std::max(w[1], w[3]);
        if (first) lx = a, hx = b, ly = c, hy = d, first = false;
        else lx = std::min(lx, a), hx = std::max(hx, b), ly = std::min(ly, c), hy = std::max(hy, d);
    }
    if (x <= lx || x >= hx || y <= ly || y >= hy) return false;
    // A grid over the walls' extent, a margin of free cells round it; the
    // cells a wall passes through (or passes within the tolerance of) are
    // shut, and the point is closed in when a fill from it never reaches
    // the margin.
    const double step = std::max(10.0, std::max(hx - lx, hy - ly) / 300);
    const double ox = lx - 2 * step, oy = ly - 2 * step;
    const int nx = int(std::ceil((hx - lx) / step)) + 5, ny = int(std::ceil((hy - ly) / step)) + 5;
    std::vector<char> shut(size_t(nx) * size_t(ny), 0);
    const double reach = step * 0.75 + UpperStorey::Tolerance / 2;
    for (const auto& w : walls) {
        const double ex = w[2] - w[0], ey = w[3] - w[1], l2 = ex * ex + ey * ey;
        const int i0 = std::max(0, int(std::floor((std::min(w[0], w[2]) - reach - ox) / step)));
        const int i1 = std::min(nx - 1, int(std::ceil((std::max(w[0], w[2]) + reach - ox) / step)));
        const int j0 = std::max(0, int(std::floor((std::min(w[1], w[3]) - reach - oy) / step)));
        const int j1 = std::min(ny - 1, int(std::ceil((std::max(w[1], w[3]) + reach - oy) / step)));
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) {
                const double cx = ox + (i + 0.5) * step, cy = oy + (j + 0.5) * step;
                double t = l2 > 0 ? ((cx - w[0]) * ex + (cy - w[1]) * ey) / l2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                if (std::hypot(cx - w[0] - t * ex, cy - w[1] - t * ey) <= reach) shut[size_t(i) * size_t(ny) + size_t(j)] = 1;
            }
    }
    const auto at = [&](int i, int j) { return size_t(i) * size_t(ny) + size_t(j); };
    int si = int((x - ox) / step), sj = int((y - oy) / step);
    if (shut[at(si, sj)]) {
        // On a wall line: a free cell beside it.
        bool found = false;
        for (int r = 1; r <= 3 && !found; ++r)
            for (const auto& [di, dj] : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}})
                if (!found && !shut[at(si + di, sj + dj)]) si += di, sj += dj, found = true;
        if (!found) return true;
    }
    std::vector<char> seen(shut.size(), 0);
    std::deque<std::pair<int, int>> todo{{si, sj}};
    seen[at(si, sj)] = 1;
    while (!todo.empty()) {
        const auto [i, j] = todo.front();
        todo.pop_front();
        if (i == 0 || j == 0 || i == nx - 1 || j == ny - 1) return false;
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const size_t k = at(i + di, j + dj);
            if (shut[k] || seen[k]) continue;
            seen[k] = 1;
            todo.push_back({i + di, j + dj});
        }
    }
    return true;
}

std::vector<RoomFields> StairsRisingIntoStoreyAbove(const std::vector<RoomFields>& floorRows,
                                                    const std::vector<RoomFields>& roomsAbove,
                                                    const std::vector<std::array<double, 4>>& wallsAbove) {
    std::vector<RoomFields> out;
    UpperStorey rooms;
    for (const RoomFields& r : roomsAbove) rooms.AddRoom(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
    for (size_t i = 0; i < floorRows.size(); ++i) {
        const RoomFields& r = floorRows[i];
        if (!UpperStorey::StairRoom(r[4])) continue;
        // Its treads: the rows after its room (an oblique stair's second
        // triangle first), stored going down with field 2 negative.
        size_t j = i + 1;
        while (j < floorRows.size() && UpperStorey::StairRoom(floorRows[j][4])) ++j;
        bool down = false;
        for (; j < floorRows.size() && std::abs(floorRows[j][4]) > 100; ++j) down = down || floorRows[j][1] < 0;
        if (down) continue;
        double mx, my;
        if (r[7] >= 10000) mx = (r[0] + r[2] + r[5]) / 3.0, my = (r[1] + r[3] + r[6]) / 3.0;
        else mx = (r[0] + r[2]) / 2.0, my = (r[1] + r[3]) / 2.0;
        if (rooms.UnderRooms(mx, my) || WalledRound(wallsAbove, mx, my)) out.push_back(r);
    }
    return out;
}

}  // namespace shared::geometry
