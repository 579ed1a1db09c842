// The equipment plans' arc through three points and the chord of a stored arc.
#include "shared/three_point_arc/three_point_arc.h"

#include "base/numbers.h"

#include <cmath>
#include <utility>

namespace shared {

namespace {

constexpr double Pi = 3.14159;

long long R(double v) { return static_cast<long long>(std::nearbyint(v)); }

// Arcsine in whole degrees, with the classic limits.
double Deg(double s) {
    // Rounding can push a ratio just past 1, where asin would return NaN; the limits catch that
    // first.
    if (s > 0.999999) return 90;
    if (s < -0.999999) return -90;
    if (s > -0.0000001 && s < 0.0000001) return 0;
    return static_cast<double>(R(std::asin(s) * 180.0 / Pi));
}

// Angle of a point seen from the centre, 0 .. 2 pi.
double Beta(double x, double y, double cx, double cy) {
    const double u = x - cx, w = y - cy;
    const double n = static_cast<double>(R(std::sqrt(u * u + w * w)));
    const double s = n == 0 ? 0 : std::fabs(w) / n;
    double b;
    if (s < 0.0000001)
        b = 0;
    else if (s > 0.999999)
        b = Pi / 2;
    else
        b = std::asin(s);
    // In these two quadrants the angle runs on from the vertical axis, so the complement is added
    // to the quarter turns: u = -3, w = -4 gives 0.927, then 0.644, and 2.214 with one quarter
    // turn.
    if ((u < 0 && w < 0) || (u > 0 && w > 0)) b = Pi / 2 - b;
    int q = 0;
    if (u < 0 && w < 0)
        q = 1;
    else if (u <= 0 && w >= 0)
        q = 2;
    else if (u > 0 && w > 0)
        q = 3;
    return b + q * Pi / 2;
}

}  // namespace

std::optional<ArcRecord> EquipmentArc(double x1, double y1, double x2, double y2, double xm, double ym) {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double bx = x2 - x1, bu = y1 - y2, mx = xm - x1, mu = y1 - ym;
    const double LAB = std::sqrt(bx * bx + bu * bu), LAM = std::sqrt(mx * mx + mu * mu);
    if (LAB < 1 || LAM < 1) return std::nullopt;
    const double thetaB = Deg(bu / LAB);
    double thetaM = Deg(mu / LAM);
    // asin yields only -90 to 90, so the angle of a middle point left of the start is mirrored: 30
    // becomes 150, -30 becomes -150.
    if (mx < 0) {
        if (mu > 0)
            thetaM = 180 - thetaM;
        else if (mu < 0)
            thetaM = -180 - thetaM;
    }
    const double delta = thetaB - thetaM;
    if (delta > 90 || delta < -90) return std::nullopt;
    const double c = LAM * std::cos(delta * Pi / 180), d = LAM * std::sin(delta * Pi / 180);
    // delta is in whole degrees, so a point almost on the chord lands here too: 500 along a level
    // chord and 4 off it is 0.46 degrees, rounded to 0.
    if (d == 0) return std::nullopt;
    if (c <= 0 || c > LAB) return std::nullopt;
    // k is the centre's signed distance from the chord, positive upward. Chord (0, 0)-(1000, 0)
    // with M at (500, -200) gives about -519, so the centre becomes (500, 519).
    const double k = (LAB * c - c * c - d * d) / (2 * d);
    const double rho = std::sqrt((LAB / 2) * (LAB / 2) + k * k);
    if (rho > 30000) return std::nullopt;
    ArcRecord arc;
    arc.radius = static_cast<int>(R(rho));
    const double a = static_cast<double>(R(LAB / 2)), m = static_cast<double>(R(k));
    const double ratio = bu / LAB;
    if (ratio > -0.0000001 && ratio < 0.0000001) {
        arc.cx = static_cast<int>(R(x1 + a));
        arc.cy = static_cast<int>(R(y1 - m));
    } else {
        // For a sloping chord the centre is turned into plan directions in polar form: distance e,
        // at angle phi to the chord plus the chord's own angle.
        const double e = static_cast<double>(R(std::sqrt(a * a + m * m)));
        const double phi = Deg(m / e);
        const double alpha = phi + thetaB;
        const double ex = static_cast<double>(R(e * std::cos(alpha * Pi / 180)));
        const double eu = static_cast<double>(R(e * std::sin(alpha * Pi / 180)));
        arc.cx = static_cast<int>(R(x1 + ex));
        arc.cy = static_cast<int>(R(y1 - eu));
    }
    double bA = Beta(x1, y1, arc.cx, arc.cy);
    double bB = Beta(x2, y2, arc.cx, arc.cy);
    const double bM = Beta(xm, ym, arc.cx, arc.cy);
    // The empty branches keep B as start and A as end. This one must come before the last, whose
    // test it also meets and which would swap them.
    if (bB <= bM && bM >= bA && y1 < y2) {
    } else if (bB <= bM && bM <= bA) {
    } else if (bM >= bA) {
        std::swap(bA, bB);
    }
    arc.start = static_cast<int>(R(1000 * bB));
    // The integer division drops the last digit: 2338 becomes 2330, stored as 3335.
    arc.endCode = 1005 + static_cast<int>(10 * (R(1000 * bA) / 10));
    return arc;
}

Chord ArcChord(int cx, int cy, int radius, int start, int endCode) {
    auto point = [&](double t, int& x, int& y) {
        int q = 1;
        while (t > Pi / 2) {
            t -= Pi / 2;
            ++q;
        }
        // In even quadrants the remainder is measured from the vertical, so its complement is
        // used: 2.330 leaves 0.759 in quadrant 2 and becomes 0.812.
        if (q == 2 || q == 4) t = Pi / 2 - t;
        long long dx = R(radius * std::cos(t)), dy = R(radius * std::sin(t));
        if (q == 2 || q == 3) dx = -dx;
        if (q == 1 || q == 2) dy = -dy;
        x = static_cast<int>(cx + dx);
        y = static_cast<int>(cy + dy);
    };
    Chord c;
    point(start / 1000.0, c.xa, c.ya);
    point((endCode - 1005) / 1000.0, c.xb, c.yb);
    if (c.xa > c.xb) {
        std::swap(c.xa, c.xb);
        std::swap(c.ya, c.yb);
    }
    // Only the Y values trade places: (100, 500)-(110, 200) becomes (100, 200)-(110, 500).
    if (std::abs(c.xb - c.xa) < 30 && c.ya > c.yb) std::swap(c.ya, c.yb);
    return c;
}

}  // namespace shared
