#include "structure/takeoff/geometry/segment_sides.h"

#include "base/numbers.h"
#include "structure/geometry/roof_geometry.h"
#include "structure/storage/tables.h"

#include <cmath>
#include <cstdlib>

namespace structure {

std::array<SidePoint, 2> SidePoints(float x1, float y1, float x2, float y2) {
    const float mx = float(base::CInt((x1 + x2) / 2.0f)), my = float(base::CInt((y1 + y2) / 2.0f));
    std::array<SidePoint, 2> p;
    auto set = [&](SidePoint& s, float x, float y) {
        s.x = base::CInt(x);
        s.y = base::CInt(y);
    };
    if (std::abs(x1 - x2) < 30) {
        set(p[0], mx - 50, my);
        set(p[1], mx + 50, my);
    } else if (std::abs(y1 - y2) < 30) {
        set(p[0], mx, my + 50);
        set(p[1], mx, my - 50);
    } else {
        const float s = (y2 - y1) / (x2 - x1);
        const float t = std::sqrt(2500.0f / (s * s + 1.0f));
        p[0].y = base::CInt(my + t);
        p[0].x = base::CInt(mx - s * (float(p[0].y) - my));
        p[1].y = base::CInt(my - t);
        p[1].x = base::CInt(mx - s * (float(p[1].y) - my));
    }
    return p;
}

int16_t PointInTriangle(float px, float py, float v1x, float v1y, float v2x, float v2y, float v3x, float v3y) {
    return geom::PointInTriangle({px, py}, {v1x, v1y}, {v2x, v2y}, {v3x, v3y}, true) ? 1 : 0;
}

SegmentSideTypes SegmentSides(int floor, float x1, float y1, float x2, float y2) {
    SegmentSideTypes sides;
    const std::array<SidePoint, 2> p = SidePoints(x1, y1, x2, y2);
    const int rooms = RoomCount(floor) - 1;
    for (int r = 1; r <= rooms; ++r) {
        const int type = RoomTable(5, floor, r);
        if (type == 0 || type == 6 || type == 18 || std::abs(type) > 100) continue;
        const int x1 = RoomTable(1, floor, r), y1 = RoomTable(2, floor, r);
        const int x2 = RoomTable(3, floor, r), y2 = RoomTable(4, floor, r);
        bool in[2];
        if (RoomTable(8, floor, r) >= 10000) {
            const int x3 = RoomTable(6, floor, r), y3 = RoomTable(7, floor, r);
            for (int k = 0; k < 2; ++k) in[k] = PointInTriangle(p[k].x, p[k].y, x1, y1, x2, y2, x3, y3) == 1;
        } else {
            for (int k = 0; k < 2; ++k) in[k] = x1 <= p[k].x && p[k].x <= x2 && y1 <= p[k].y && p[k].y <= y2;
        }
        if (in[0]) sides.side1 = int16_t(type);
        if (in[1]) sides.side2 = int16_t(type);
        if (sides.side1 != 0 && sides.side2 != 0) break;
    }
    return sides;
}

}  // namespace structure
