#include "design/interior/nai_geom.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace design::interior {

int NaiZoom(int slider) {
    int z = base::CInt(0.6 * slider);
    return std::clamp(z, 1, 60);
}

int16_t NaiEyeHeight(int slider) { return base::I16(6150LL - 11LL * slider); }

bool NaiPickAccepted(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return !(std::abs(x2 - x1) < 40 && std::abs(y2 - y1) < 40);
}

double NaiAngle(double dx, double dy) {
    if (dx == 0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
    double a = std::atan(dy / dx);
    if (dx < 0) a += kPi;
    else if (dy < 0) a += 2 * kPi;
    return a;
}

Plane NaiPlane3(const Point3& p1, const Point3& p2, const Point3& p3) {
    const double x1 = p1.x, y1 = p1.y, z1 = p1.z, x2 = p2.x, y2 = p2.y, z2 = p2.z, x3 = p3.x,
                 y3 = p3.y, z3 = p3.z;
    Plane p;
    p.d = x1 * y2 * z3 + x3 * y1 * z2 + x2 * y3 * z1 - x3 * y2 * z1 - x1 * y3 * z2 - x2 * y1 * z3;
    p.a = y2 * z3 - y3 * z2 - y1 * z3 + y3 * z1 + y1 * z2 - y2 * z1;
    p.b = x3 * z2 - x2 * z3 + x1 * z3 - x3 * z1 - x1 * z2 + x2 * z1;
    p.c = x2 * y3 - x3 * y2 - x1 * y3 + x3 * y1 + x1 * y2 - x2 * y1;
    return p;
}

Plane NaiClipper::PlaneFrom(const Point3& p1, const Point3& p2) const {
    Point3 p3{base::CInt((p1.x + p2.x) / 2.0), base::CInt((p1.y + p2.y) / 2.0),
              base::I16(static_cast<long long>(ez) + 3000)};
    Plane p = NaiPlane3(p1, p2, p3);
    p.rx = base::I16(static_cast<long long>(p2.x) - p1.x);
    p.ry = base::I16(static_cast<long long>(p2.y) - p1.y);
    return p;
}

void NaiClipper::WedgeSet(int16_t eyeX, int16_t eyeY, int16_t eyeZ, int16_t targetX,
                          int16_t targetY) {
    ex = eyeX, ey = eyeY, ez = eyeZ, tx = targetX, ty = targetY;
    theta = NaiAngle(static_cast<double>(tx) - ex, static_cast<double>(ty) - ey);
    const double h1 = 50 * kPi / 180, h2 = 50 * kPi / 180;
    a1 = theta - h1;
    if (a1 < 0) a1 += 2 * kPi;
    a2 = theta + h2;
    if (a2 < 0) a2 += 2 * kPi;
    if (a1 > 2 * kPi) a1 -= 2 * kPi;
    if (a2 > 2 * kPi) a2 -= 2 * kPi;
    if (a2 < a1) up = 2 * kPi, lo = 0;
    else up = a2, lo = a1;
    // The edge rays' ends 3000 out, or nearer on the same rays where 3000
    // would leave 16 bits (an eye near the edge of a large plan).
    double reach = 3000;
    auto keep = [&reach](double from, double d) {
        if (d > 0) reach = std::min(reach, (32767 - from) / d);
        if (d < 0) reach = std::min(reach, (-32768 - from) / d);
    };
    for (const double a : {a1, a2}) keep(ex, std::cos(a)), keep(ey, std::sin(a));
    reach = std::max(1.0, std::floor(reach));
    e1x = base::CInt(ex + reach * std::cos(a1));
    e1y = base::CInt(ey + reach * std::sin(a1));
    e2x = base::CInt(ex + reach * std::cos(a2));
    e2y = base::CInt(ey + reach * std::sin(a2));
    const Point3 eye{ex, ey, ez};
    plane[1] = PlaneFrom(eye, Point3{e1x, e1y, ez});
    plane[2] = PlaneFrom(eye, Point3{e2x, e2y, ez});
    plane[3] = Plane{};
    nearBuilt = false;
    for (int i = 1; i <= 2; ++i) hitDist[i] = 30000, hitX[i] = 0, hitY[i] = 0;
}

bool NaiClipper::InWedge(double x, double y) const {
    const double a = NaiAngle(x - ex, y - ey);
    return (a1 <= a && a <= up) || (lo <= a && a <= a2);
}

bool NaiClipper::SegPlane(int k, const Point3& p1, const Point3& p2, double (&q)[3], bool& valid,
                          bool noDirection) const {
    const Plane& pl = plane[k];
    const double num = pl.d - (pl.a * p1.x + pl.b * p1.y + pl.c * p1.z);
    const double den = pl.a * (p2.x - p1.x) + pl.b * (p2.y - p1.y) + pl.c * (p2.z - p1.z);
    valid = false;
    if (den == 0) return false;
    const double t = num / den;
    q[0] = p1.x + t * (p2.x - p1.x);
    q[1] = p1.y + t * (p2.y - p1.y);
    q[2] = p1.z + t * (p2.z - p1.z);
    if (!noDirection) {
        if (pl.rx == 0 && pl.ry == 0) return true;
        if (pl.rx != 0 && (q[0] - ex) * pl.rx < 0) return true;
        if (pl.ry != 0 && (q[1] - ey) * pl.ry < 0) return true;
    }
    if (p1.x != p2.x) valid = q[0] >= std::min(p1.x, p2.x) && q[0] <= std::max(p1.x, p2.x);
    else if (p1.y != p2.y) valid = q[1] >= std::min(p1.y, p2.y) && q[1] <= std::max(p1.y, p2.y);
    return true;
}

namespace {
Point3 Rounded(const double (&q)[3]) {
    return Point3{base::CInt(q[0]), base::CInt(q[1]), base::CInt(q[2])};
}
}  // namespace

int NaiClipper::WedgeClip(Segment& s) const {
    const Point3 p1{s.x1, s.y1, s.z1}, p2{s.x2, s.y2, s.z2};
    const bool in1 = InWedge(s.x1, s.y1), in2 = InWedge(s.x2, s.y2);
    if (in1 && in2) return 3;
    const bool bothOut = !in1 && !in2;
    double q[3];
    bool valid = false;
    if (!SegPlane(1, p1, p2, q, valid, false)) {
        // Parallel to side plane 1: a segment not wholly inside is dropped.
        return 0;
    }
    Point3 q1;
    if (valid) q1 = Rounded(q);
    auto moveOne = [&](const Point3& c) {
        if (in1) s.x2 = c.x, s.y2 = c.y, s.z2 = c.z;
        else s.x1 = c.x, s.y1 = c.y, s.z1 = c.z;
        return 1;
    };
    if (bothOut) {
        if (!valid) return 0;
        bool valid2 = false;
        if (!SegPlane(2, p1, p2, q, valid2, false)) return 0;
        const Point3 q2 = Rounded(q);
        s.x1 = q1.x, s.y1 = q1.y, s.z1 = q1.z;
        s.x2 = q2.x, s.y2 = q2.y, s.z2 = q2.z;
        return 2;
    }
    if (valid) return moveOne(q1);
    bool valid2 = false;
    if (SegPlane(2, p1, p2, q, valid2, false) && valid2) return moveOne(Rounded(q));
    // One end inside and no side crossing: the outside end lies on an edge
    // ray (or rounding put it just beyond), so the segment is kept whole.
    return 3;
}

void NaiClipper::RayHit(const Segment& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    for (int i = 1; i <= 2; ++i) {
        const double rx = (i == 1 ? e1x : e2x) - ex, ry = (i == 1 ? e1y : e2y) - ey;
        const double c1 = static_cast<double>(s.x1) * dy - static_cast<double>(s.y1) * dx;
        const double c2 = static_cast<double>(ex) * ry - static_cast<double>(ey) * rx;
        const double det = dx * ry - dy * rx;
        if (det == 0) continue;
        const double ix = (dx * c2 - rx * c1) / det, iy = (dy * c2 - ry * c1) / det;
        if ((ix - ex) * rx < 0 || (iy - ey) * ry < 0) continue;
        // A hit counts on the wall itself, its ends included. The ends are
        // the crossings with the view's edges rounded to whole units, and
        // the ray crosses a little beyond them: a unit either way is the wall.
        const double eps = 1;
        if (ix < std::min(s.x1, s.x2) - eps || ix > std::max(s.x1, s.x2) + eps ||
            iy < std::min(s.y1, s.y2) - eps || iy > std::max(s.y1, s.y2) + eps)
            continue;
        const double d = std::hypot(ix - ex, iy - ey);
        if (d <= 240) continue;
        if (d < hitDist[i]) {
            hitDist[i] = base::CInt(d);
            hitX[i] = base::CInt(ix), hitY[i] = base::CInt(iy);
        }
    }
}

void NaiClipper::RayDefault() {
    const bool both = (hitX[1] != 0 || hitY[1] != 0) && (hitX[2] != 0 || hitY[2] != 0);
    if (both) return;
    hitX[1] = base::CInt(ex + 960 * std::cos(a1));
    hitY[1] = base::CInt(ey + 960 * std::sin(a1));
    hitX[2] = base::CInt(ex + 960 * std::cos(a2));
    hitY[2] = base::CInt(ey + 960 * std::sin(a2));
}

int NaiClipper::ChordClip(Segment& s, int result) {
    if (!nearBuilt) {
        RayDefault();
        // The near plane stands square to the line of sight, close to the eye
        // (and never beyond the nearer near point), so that a column or a
        // piece of furniture standing in the room in front of the far walls
        // is kept; the near points themselves still frame the picture.
        const double depth = std::min(NaiNearDepth(ex, ey, hitX[1], hitY[1], hitX[2], hitY[2]),
                                      static_cast<double>(kNaiNearClipDepth));
        const double r = depth / std::cos(50 * kPi / 180);
        const Point3 n1{base::CInt(ex + r * std::cos(a1)), base::CInt(ey + r * std::sin(a1)), ez};
        const Point3 n2{base::CInt(ex + r * std::cos(a2)), base::CInt(ey + r * std::sin(a2)), ez};
        plane[3] = PlaneFrom(n1, n2);
        nearBuilt = true;
    }
    const Point3 eye{ex, ey, ez}, p1{s.x1, s.y1, s.z1}, p2{s.x2, s.y2, s.z2};
    double q[3];
    bool far1 = false, far2 = false;
    // A sight line parallel to the near plane gives no crossing: in front.
    SegPlane(3, p1, eye, q, far1, true);
    SegPlane(3, p2, eye, q, far2, true);
    if (far1 && far2) return result;
    if (!far1 && !far2) return 0;
    bool valid = false;
    if (!SegPlane(3, p1, p2, q, valid, true)) return result;
    const Point3 c = Rounded(q);
    if (!far2) s.x2 = c.x, s.y2 = c.y, s.z2 = c.z;
    else s.x1 = c.x, s.y1 = c.y, s.z1 = c.z;
    return 1;
}

int NaiClipper::Clip(Segment& s) {
    int r = WedgeClip(s);
    if (r == 0) return 0;
    if (clipMode == 1) RayHit(s);
    else r = ChordClip(s, r);
    if (r == 0) return 0;
    if (std::abs(s.x2 - s.x1) <= 20 && std::abs(s.z2 - s.z1) <= 20 && std::abs(s.x1 - ex) <= 10)
        return 0;
    return r;
}

void NaiTurn(const NaiClipper& v, int16_t x, int16_t y, int16_t& xo, int16_t& yo) {
    const double dx = static_cast<double>(x) - v.ex, dy = static_cast<double>(y) - v.ey;
    const double a = NaiAngle(dx, dy);
    const double r = std::sqrt(dx * dx + dy * dy);
    const double psi = kPi / 2 - v.theta;
    xo = base::CInt(r * std::cos(a + psi + kPi) + v.ex);
    yo = base::CInt(r * std::sin(a + psi) + v.ey);
}

double NaiPicPlane(int16_t ex, int16_t ey, int16_t c13, int16_t c14, int16_t c15, int16_t c16,
                   int zoom) {
    // Sums and differences of two plan coordinates, and the depth reached,
    // pass the 16-bit range on a large plan: worked out in 32 bits.
    const long long sx = static_cast<long long>(c13) + c15;
    const long long sy = static_cast<long long>(c14) + c16;
    const double d = std::sqrt(std::pow(sx / 2.0 - ex, 2) + std::pow(sy / 2.0 - ey, 2));
    const long long lx = static_cast<long long>(c13) - c15;
    const long long ly = static_cast<long long>(c14) - c16;
    const double l = std::sqrt(static_cast<double>(lx) * lx + static_cast<double>(ly) * ly);
    const long long g = base::CLng(l / 2 + d + ey);
    const long long gd = g - ey;
    return NaiFitPicPlane(2 * (zoom / 50.0) * gd + ey, ey, zoom, NaiNearDepth(ex, ey, c13, c14, c15, c16));
}

double NaiNearDepth(int16_t ex, int16_t ey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const double n1 = std::hypot(static_cast<double>(x1) - ex, static_cast<double>(y1) - ey);
    const double n2 = std::hypot(static_cast<double>(x2) - ex, static_cast<double>(y2) - ey);
    return std::min(n1, n2) * std::cos(50 * kPi / 180);
}

double NaiFitPicPlane(double p, int16_t ey, int zoom, double nearDepth) {
    // The screen room right of the line of sight, less two canvas units so
    // that the frame's edge is drawn inside the picture's last column.
    constexpr double kRoom = 4320 - 20;
    // The screen room below the eye at its highest (slider "高", 5050) down
    // to the picture's bottom row (canvas Y 734, screen z 8840), less two
    // canvas units, for the floor 1100 below that eye.
    constexpr double kBelow = (8840 - 20 - 5050) / 1100.0;
    constexpr int kDefaultZoom = 30;
    const double across = kRoom / std::tan(50 * kPi / 180);
    const double limit = std::min(across, kBelow * nearDepth) * zoom / kDefaultZoom;
    return p - ey > limit ? ey + limit : p;
}

bool NaiProject(double p, int16_t ex, int16_t ey, int16_t ez, int16_t& x, int16_t& y,
                int16_t& z) {
    const int16_t dy = base::I16(static_cast<long long>(y) - ey);
    if (dy == 0) return false;
    const double t = (p - ey) / dy;
    const int16_t nx = base::CInt(base::I16(static_cast<long long>(x) - ex) * t + ex);
    const int16_t ny = base::CInt((y - p) / 5 * t + ey);
    const int16_t nz = base::CInt(base::I16(static_cast<long long>(z) - ez) * t + ez);
    x = nx, y = ny, z = nz;
    return true;
}

namespace {
// The picture's edges on the screen, ten canvas units out: canvas X -328 and
// 968 are x' - ex = -8640 and 4320 (NaiCanvasX), canvas Y -129 and 735 are
// z' = 210 and 8850 (NaiCanvasY).
constexpr double kPicLeft = -8640 - 100, kPicRight = 4320 + 100;
constexpr double kPicTop = 210 - 100, kPicBottom = 8850 + 100;
// The projected depth y' = ey + P / 5 - P^2 / (5 w) of a point w in front of
// the eye is kept this far inside the 16-bit range.
constexpr double kDepthRoom = 32767 - 1000;

// The box's sides as planes f(q) >= 0 of the eye frame, all but the near one
// through the eye.
constexpr int kSides = 7;
// A wall running along the near frame (the frame lying on the wall the eye
// looks at) has its ends rounded to whole units about the frame's planes: it
// stays whole within this distance outside them at the frame's depth (nearer
// the eye, within the same angle).
constexpr double kFrameSlack = 1;
std::array<double, kSides> Sides(const NaiPictureClip& c, const NaiPoint& q) {
    const double P = c.p - c.ey, u = q[0] - c.ex, w = q[1] - c.ey, h = q[2] - c.ez;
    const auto& t = c.frame[0];
    const auto& b = c.frame[1];
    return {w - c.nearDepth,
            kPicRight * w - P * u,
            P * u - kPicLeft * w,
            (kPicBottom - c.ez) * w - P * h,
            P * h - (kPicTop - c.ez) * w,
            t[0] * u + t[1] * w + t[2] * h + kFrameSlack * w / c.frameDepth,
            b[0] * u + b[1] * w + b[2] * h + kFrameSlack * w / c.frameDepth};
}

NaiPoint Between(const NaiPoint& a, const NaiPoint& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
}  // namespace

NaiPictureClip::NaiPictureClip(double pic, int16_t eyeX, int16_t eyeY, int16_t eyeZ, double minDepth)
    : p(pic), ex(eyeX), ey(eyeY), ez(eyeZ) {
    const double P = std::max(1.0, p - ey);
    // ey + P / 5 - P^2 / (5 w) >= -kDepthRoom.
    const double room = std::max(1.0, kDepthRoom + ey + P / 5);
    nearDepth = std::max({1.0, minDepth, P * P / (5 * room)});
}

void NaiPictureClip::SetFrame(double x1, double y1, double x2, double y2, double topZ, double bottomZ) {
    const std::array<double, 3> mid{(x1 + x2) / 2 - ex, (y1 + y2) / 2 - ey, (topZ + bottomZ) / 2 - ez};
    frameDepth = std::max(1.0, std::min(y1, y2) - ey);
    int k = 0;
    for (const double z : {topZ, bottomZ}) {
        const std::array<double, 3> a{x1 - ex, y1 - ey, z - ez}, b{x2 - ex, y2 - ey, z - ez};
        std::array<double, 3> n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double at = len > 0 ? (n[0] * mid[0] + n[1] * mid[1] + n[2] * mid[2]) / len : 0;
        // A frame line level with the eye (or a frame of no height) cuts
        // nothing: the picture's own sides still hold.
        if (std::abs(at) < 1e-6) n = {0, 0, 0};
        else
            for (double& c : n) c = (at < 0 ? -c : c) / len;
        frame[size_t(k++)] = n;
    }
}

bool NaiPictureClip::Segment(NaiPoint& a, NaiPoint& b) const {
    double t0 = 0, t1 = 1;
    const auto fa = Sides(*this, a), fb = Sides(*this, b);
    for (int k = 0; k < kSides; ++k) {
        if (fa[k] < 0 && fb[k] < 0) return false;
        if (fa[k] >= 0 && fb[k] >= 0) continue;
        const double t = fa[k] / (fa[k] - fb[k]);
        if (fa[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const NaiPoint a0 = a, b0 = b;
    a = Between(a0, b0, t0), b = Between(a0, b0, t1);
    return true;
}

std::vector<NaiPoint> NaiPictureClip::Polygon(std::vector<NaiPoint> poly) const {
    for (int k = 0; k < kSides && !poly.empty(); ++k) {
        std::vector<NaiPoint> out;
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const NaiPoint& a = poly[i];
            const NaiPoint& b = poly[(i + 1) % n];
            const double fa = Sides(*this, a)[k], fb = Sides(*this, b)[k];
            if (fa >= 0) out.push_back(a);
            if ((fa >= 0) != (fb >= 0)) out.push_back(Between(a, b, fa / (fa - fb)));
        }
        poly = std::move(out);
    }
    if (poly.size() < 3) poly.clear();
    return poly;
}

void NaiPictureClip::Project(const NaiPoint& q, int16_t& x, int16_t& y, int16_t& z) const {
    const double t = (p - ey) / (q[1] - ey);
    x = base::CInt((q[0] - ex) * t + ex);
    y = base::CInt((q[1] - p) / 5 * t + ey);
    z = base::CInt((q[2] - ez) * t + ez);
}

double NaiCanvasX(int16_t xs, int16_t ex) {
    return base::I16(static_cast<long long>(xs) + 5360 - ex) / 10.0;
}

}  // namespace design::interior
