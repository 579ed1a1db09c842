#include "cg3d/builders/segments.h"

#include "cg3d/shell/plan_load.h"

#include <cmath>

namespace cg3d {

void LineShrink(const CgModel& m, int floor, float& x1, float& y1, float& x2, float& y2, float distance) {
    if (x1 == x2 && y1 == y2) return;
    const float k1x = x1, k1y = y1, k2x = x2, k2y = y2;
    const auto toward = [](float& a, float& b, float d) {
        if (a < b) {
            a += d;
            b -= d;
        } else {
            a -= d;
            b += d;
        }
    };
    if (x1 == x2) {
        toward(y1, y2, distance);
    } else if (y1 == y2) {
        toward(x1, x2, distance);
    } else {
        const float dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
        const float L = std::sqrt(dx * dx + dy * dy);
        toward(x1, x2, distance * dx / L);
        toward(y1, y2, distance * dy / L);
    }
    bool j1 = false, j2 = false;
    const int n = m.planNext[size_t(floor)];
    for (int e = 1; e <= n - 1 && !(j1 && j2); ++e) {
        if (m.PlanElementTable(5, floor, e) % 100 != 1) continue;
        const float ax = m.PlanElementTable(1, floor, e) / 10.0f, ay = -m.PlanElementTable(2, floor, e) / 10.0f;
        const float bx = m.PlanElementTable(3, floor, e) / 10.0f, by = -m.PlanElementTable(4, floor, e) / 10.0f;
        if ((k1x == ax && k1y == ay) || (k1x == bx && k1y == by)) j1 = true;
        if ((k2x == ax && k2y == ay) || (k2x == bx && k2y == by)) j2 = true;
    }
    if (!j1) {
        x1 = k1x;
        y1 = k1y;
    }
    if (!j2) {
        x2 = k2x;
        y2 = k2y;
    }
}

void Hpxy(float x1, float y1, float x2, float y2, float& xb1, float& yb1, float& xb2, float& yb2) {
    const auto inward = [](float a, float b, float& ab, float& bb) {
        if (a >= b) {
            ab = a - 6;
            bb = b + 6;
        } else {
            ab = a + 6;
            bb = b - 6;
        }
    };
    if (x1 == x2) {
        xb1 = xb2 = x1;
        inward(y1, y2, yb1, yb2);
    } else if (y1 == y2) {
        yb1 = yb2 = y1;
        inward(x1, x2, xb1, xb2);
    } else {
        inward(x1, x2, xb1, xb2);
        inward(y1, y2, yb1, yb2);
    }
}

}  // namespace cg3d
