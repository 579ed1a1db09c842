/*
 * Plane geometry for the boundary polygon, whose vertices are numbered from 1. The overloads
 * without n and AreaCal take the vertex count from the site plan, and AreaCal is the one routine
 * here that writes to it.
 */
#include "design/site/site_geometry.h"

#include "base/numbers.h"
#include "design/site/site_state.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <cmath>

namespace design {

int CrossChk(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const double t = CrossTolerance;
    const double dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
    const double c1 = dy1 * x1 - dx1 * y1;
    const double c2 = dy2 * x3 - dx2 * y3;
    const double nx = dx1 * c2 - dx2 * c1;
    const double ny = dy1 * c2 - dy2 * c1;
    const double D = dx1 * dy2 - dx2 * dy1;
    // D is the cross product of the two directions, zero for parallel segments; nx and ny then
    // vanish just when both lie on one line. Segments (0,0)-(100,100) and (0,100)-(100,0) give nx
    // = ny = -1000000 and D = -20000, so they meet at (50, 50).
    if (D == 0) return (nx == 0 && ny == 0) ? 2 : 0;
    const double X = nx / D, Y = ny / D;
    if (std::fabs(X - x1) <= t && std::fabs(Y - y1) <= t) return 0;
    // Where the meeting point lies on one segment: 0 at an end or outside, 1 inside.
    auto inside = [&](double ax, double ay, double bx, double by) {
        double p, q, r, s;
        // Position is measured along x, or along y when the segment spans at most 5 in x and x
        // could not tell inside from outside.
        if (std::fabs(ax - bx) > t) {
            p = ax - X, q = ax - bx, r = bx - X, s = bx - ax;
        } else {
            p = ay - Y, q = ay - by, r = by - Y, s = by - ay;
        }
        if (std::fabs(p) <= t || std::fabs(r) <= t) return false;
        return p * q >= 0 && r * s >= 0;
    };
    if (!inside(x1, y1, x2, y2)) return 0;
    return inside(x3, y3, x4, y4) ? 1 : 0;
}

std::optional<double> TriAngle(double a, double b, double c) {
    const double cs = (a * a + b * b - c * c) / (2 * a * b);
    // A zero side makes cs NaN or infinite and gives none here. Exactly 1 and -1 are taken below
    // because the arctangent form would divide by zero.
    if (std::isnan(cs) || std::fabs(cs) > 1) return std::nullopt;
    if (cs == 1) return 0.0;
    if (cs == -1) return SitePi;
    return -std::atan(cs / std::sqrt(1 - cs * cs)) + SitePi / 2;
}

double DirAngle(int xs, int ys, int xe, int ye) {
    const double dx = xe - xs, dy = ye - ys;
    if (dx != 0) {
        double a = std::atan(dy / dx);
        if (dx < 0) a += SitePi;
        return a;
    }
    return dy > 0 ? SitePi / 2 : 3 * SitePi / 2;
}

std::pair<int, int> PrevNext(int i, int n) {
    if (i == 1) return {n, 2};
    return {i - 1, i == n ? 1 : i + 1};
}

std::pair<int, int> PrevNext(int i) { return PrevNext(i, Site.SiteStatus(2)); }

int SideNo(int a, int b, int n) {
    if (a - b == 1) return b;
    if (a - b == -1) return a;
    if (std::abs(a - b) == std::abs(n - 1)) return n;
    return 0;
}

int SideNo(int a, int b) { return SideNo(a, b, Site.SiteStatus(2)); }

int ExtentMiddle(int lo, int hi) { return base::CInt(base::I16(lo + hi) / 2.0); }

std::optional<int> AreaCal() {
    const int n = Site.SiteStatus(2);
    if (n < 3) {
        platform::Beep();
        return std::nullopt;
    }
    const double f = ModuleSize / 2000.0;
    auto& V = Site.SiteVertexTable;
    const double x1 = V(1, 1), y1 = V(2, 1);
    // Metres from vertex 1 with y turned upward: at ModuleSize 910, f is 0.455 and 960 PlanCoord
    // give 0.91 m. A boundary running clockwise on the canvas yields a negative sum.
    auto u = [&](int k) { return (k == 1 || k == n + 1) ? 0.0 : (V(1, k) - x1) / 480 * f; };
    auto v = [&](int k) { return (k == 1 || k == n + 1) ? 0.0 : -(V(2, k) - y1) / 480 * f; };
    float sum = 0;
    for (int k = 1; k <= n; ++k)
        sum = static_cast<float>(sum + (u(k) + u(k + 1)) * (v(k + 1) - v(k)) / 2);
    const int sign = sum > 0 ? 1 : sum < 0 ? -1 : 0;
    Site.SiteValues(2) = std::fabs(sum);
    return sign;
}

}  // namespace design
