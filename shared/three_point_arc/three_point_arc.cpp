#include "shared/three_point_arc/three_point_arc.h"

#include "base/numbers.h"

#include <cmath>
#include <utility>

namespace shared {

namespace {

constexpr double kPi = 3.14159;

// The arcsine of s, in radians (as the arctangent of s / sqrt(1 - s^2)),
// clamped near +-1.
double Asin(double s) {
    if (s > 0.999999) return kPi / 2;
    if (s < -0.999999) return -kPi / 2;
    return std::atan(s / std::sqrt(1 - s * s));
}

// The same in whole degrees.
int Degrees(double s) {
    if (s > 0.999999) return 90;
    if (s < -0.999999) return -90;
    return base::CInt(Asin(s) * 180 / kPi);
}

double Rad(int degrees) { return degrees / 180.0 * kPi; }

// Counter-clockwise angle on the screen (y down) of (px, py) seen from the
// centre, 0 to 2 pi.
double AngleAbout(int px, int py, int cx, int cy) {
    const double dx = static_cast<double>(px) - cx, dy = static_cast<double>(py) - cy;
    const double r = base::Round(std::sqrt(dx * dx + dy * dy));
    const double t = r == 0 ? 0 : std::fabs(dy) / r;
    double base = 0;
    if (t < 0.0000001) base = 0;
    else if (t > 0.999999) base = kPi / 2;
    else base = Asin(t);
    if (dx < 0 && dy < 0) return kPi - base;
    if (dx <= 0 && dy >= 0) return kPi + base;
    if (dx > 0 && dy > 0) return 2 * kPi - base;
    return base;
}

// Whether the counter-clockwise sweep from `from` to `to` passes `a`.
bool Passes(double from, double to, double a) {
    if (from <= to) return from <= a && a <= to;
    return a >= from || a <= to;
}

}  // namespace

std::optional<ArcElement> EnkoSet(int x1, int y1, int x2, int y2, int mx, int my, const ArcPolicy& policy) {
    // 1. The left end first (the upper one of a vertical chord).
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // 2-3. Chord and middle vector, y upward.
    const double cxv = static_cast<double>(x2) - x1, cyv = static_cast<double>(y1) - y2;
    const double mxv = static_cast<double>(mx) - x1, myv = static_cast<double>(y1) - my;
    double L = std::sqrt(cxv * cxv + cyv * cyv), D = std::sqrt(mxv * mxv + myv * myv);
    if (policy.roundLengths) {
        L = base::Round(L);
        D = base::Round(D);
    }
    if (L < 1 || D < 1) return std::nullopt;
    const double s = cyv / L;
    const bool level = std::fabs(s) < 0.0000001;
    int A = 0;
    double p = 0, q = 0;
    if (policy.horizontalShortcut && level) {
        p = mxv;
        q = myv;
        if (q == 0) return std::nullopt;
    } else {
        // 4-6. Directions of the chord and of the middle point, whole degrees.
        A = Degrees(s);
        const double sm = myv / D;
        const int B0 = policy.roundLengths && std::fabs(sm) < 0.0000001 ? 0 : Degrees(sm);
        const int B = mxv < 0 ? (myv < 0 ? -180 - B0 : 180 - B0) : B0;
        const int C = A - B;
        if (C > 90 || C < -90) return std::nullopt;
        // 7-8. The middle point in the chord's frame.
        p = D * std::cos(Rad(C));
        q = D * std::sin(Rad(C));
        if (policy.singlePrecision) {
            p = static_cast<float>(p);
            q = static_cast<float>(q);
        }
        if (q == 0 || p <= 0 || p > L) return std::nullopt;
    }
    // 9. Radius.
    const double n = L * p - p * p - q * q;
    const double R = std::sqrt(n * n / (4 * q * q) + L * L / 4);
    if (R > 30000) return std::nullopt;
    // 10-11. Centre in the chord's frame, turned into the plan's directions.
    double h = base::Round(L / 2), k = base::Round(n / (2 * q));
    if (!level) {
        const double d = base::Round(std::sqrt(h * h + k * k));
        const double e = k / d;
        const int E = std::fabs(e) < 0.0000001 ? 0 : Degrees(e);
        const int F = E + A;
        h = base::Round(d * std::cos(Rad(F)));
        k = base::Round(d * std::sin(Rad(F)));
    }
    // 12. The centre; 16-bit like every stored coordinate.
    ArcElement out;
    out.cx = base::I16(static_cast<long long>(x1 + h));
    out.cy = base::I16(static_cast<long long>(y1 - k));
    out.radius = base::CInt(R);
    // 13-14. Angles of the ends and the middle point; the sweep.
    double a1 = AngleAbout(x1, y1, out.cx, out.cy);
    double a2 = AngleAbout(x2, y2, out.cx, out.cy);
    if (policy.singlePrecision) {
        a1 = static_cast<float>(a1);
        a2 = static_cast<float>(a2);
    }
    const double am = AngleAbout(mx, my, out.cx, out.cy);
    double start = a2, end = a1;
    if (policy.sweep == ArcPolicy::Sweep::ThroughMiddle) {
        if (!Passes(a2, a1, am)) std::swap(start, end);
    } else {
        const bool keep = (a2 <= am && am >= a1 && y2 > y1) || (a2 <= am && am <= a1);
        if (!keep && am >= a1) std::swap(start, end);
    }
    // 15. Milliradians.
    out.start = base::CInt(start * 1000);
    const int endMilli = base::CInt(end * 1000);
    out.kind = 1005 + (policy.endCodeToTen ? 10 * (endMilli / 10) : endMilli);
    return out;
}

}  // namespace shared
