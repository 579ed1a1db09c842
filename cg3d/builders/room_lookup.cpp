#include "cg3d/builders/room_lookup.h"

#include "base/numbers.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cg3d {

int16_t HYchkS(float xG0, float yG0, float XG1, float YG1) {
    if (xG0 == XG1) return yG0 < YG1 ? 90 : 270;
    if (yG0 == YG1) return xG0 < XG1 ? 0 : 180;
    const float t = (YG1 - yG0) / (XG1 - xG0);
    int a = base::CInt(std::atan(double(t)) / double(3.14159f) * 180.0);
    if (xG0 > XG1) a += 180;
    else if (YG1 < yG0) a += 360;
    return static_cast<int16_t>(a);
}

namespace {

bool InsideTriangle(float x, float y, const float (&vx)[3], const float (&vy)[3]) {
    const float minX = std::min({vx[0], vx[1], vx[2]}), maxX = std::max({vx[0], vx[1], vx[2]});
    const float minY = std::min({vy[0], vy[1], vy[2]}), maxY = std::max({vy[0], vy[1], vy[2]});
    if (!(minX < x && x < maxX && minY < y && y < maxY)) return false;
    int a[3];
    for (int i = 0; i < 3; ++i) a[i] = HYchkS(x, y, vx[i], vy[i]);
    const auto sweep = [](int from, int to) { return to - from + (from > to ? 360 : 0); };
    const int d1 = sweep(a[0], a[1]), d2 = sweep(a[1], a[2]), d3 = sweep(a[2], a[0]);
    return (d1 < 180 && d2 < 180 && d3 < 180) || (d1 > 180 && d2 > 180 && d3 > 180);
}

}  // namespace

int16_t HYchk(const CgModel& m, float xc1, float yc1) {
    const int floor = BuildFloor;
    const int n = m.roomNext[size_t(floor)];
    for (int i = 1; i <= n - 1; ++i) {
        const int kind = m.RoomTable(5, floor, i);
        if (kind == 0 || kind == 6 || kind == 19 || kind == 18 || std::abs(kind) >= 100 || kind <= 0) continue;
        const float vx[3] = {m.RoomTable(1, floor, i) / 10.0f, m.RoomTable(3, floor, i) / 10.0f,
                             m.RoomTable(6, floor, i) / 10.0f};
        const float vy[3] = {-m.RoomTable(2, floor, i) / 10.0f, -m.RoomTable(4, floor, i) / 10.0f,
                             -m.RoomTable(7, floor, i) / 10.0f};
        bool inside = false;
        if (m.RoomTable(8, floor, i) < 10000) {
            inside = std::min(vx[0], vx[1]) < xc1 && xc1 < std::max(vx[0], vx[1]) && std::min(vy[0], vy[1]) < yc1 &&
                     yc1 < std::max(vy[0], vy[1]);
        } else {
            inside = InsideTriangle(xc1, yc1, vx, vy);
        }
        if (inside) return static_cast<int16_t>(kind);
    }
    return 0;
}

}  // namespace cg3d
