/*
 * Turns an opening's millimetre fields into face units and lays out the lines of a sliding fitting
 * as flat x/z segments. The head and sill come first, since SlidingDoor needs them: it draws the
 * outer frame, then has SlidePanel fill the area inside it once or twice. Segments are collected
 * in a local Emit, which orders the ends of each one, so drawing code may pass them either way
 * round. No state outlives a call.
 */
#include "design/interior_elevation/openings.h"

#include "base/numbers.h"

#include <cstdlib>
#include <utility>

namespace design::interior_elevation {

int MmToUnits(double mm, int moduleMm) { return base::CInt(mm / moduleMm * 96.0 * 10.0); }

// z grows downward, with height 0 at 4230. At module 1820, a head height of 2000 mm is 1055 units,
// so headZ is 3175; an opening height of 2000 mm then puts sillZ back at 4230. Signs of both
// fields are ignored.
OpeningZ OpenBoxZ(int field7, int field8, int moduleMm) {
    OpeningZ z;
    z.headZ = base::I16(4230LL - MmToUnits(std::abs(field8), moduleMm));
    z.sillZ = base::I16(static_cast<long long>(z.headZ) + MmToUnits(std::abs(field7), moduleMm));
    return z;
}

namespace {

struct Emit {
    std::vector<PanelSeg> out;
    void Seg(int xa, int za, int xb, int zb) {
        if (xa > xb || (xa == xb && za > zb)) {
            std::swap(xa, xb);
            std::swap(za, zb);
        }
        out.push_back({xa, za, xb, zb});
    }
    void V(int x, int za, int zb) { Seg(x, za, x, zb); }
    void H(int z, int xa, int xb) { Seg(xa, z, xb, z); }
    void H2(int z, int xa, int xb) {
        H(z, xa, xb);
        H(z + 1, xa, xb);
    }
    void Box(int xa, int za, int xb, int zb) {
        H(za, xa, xb);
        V(xb, za, zb);
        H(zb, xb, xa);
        V(xa, zb, za);
    }
};

int R(double v) { return base::CInt(v); }

}  // namespace

std::vector<PanelSeg> SlidePanel(int X1, int Z1, int X2, int Z2, int field6) {
    // The sign is dropped first, so 3000 and -3000 both give three panels.
    const int digit = (std::abs(field6) / 1000) % 10;
    const int panels = digit == 3 || digit == 4 ? digit : 2;
    // X1 must be the left edge, because the divisions below add parts of W to it. W is a double so
    // that thirds and quarters are rounded only once, in R: for 0..1000, t2 + 20 becomes 687.
    const double W = std::abs(X2 - X1);
    Emit e;
    e.Box(X1, Z1, X2, Z2);
    e.V(X1 + 20, Z1 + 20, Z2 - 35);
    e.V(X2 - 20, Z2 - 35, Z1 + 20);
    e.V(X2 - 21, Z2 - 35, Z1 + 20);
    const double c = X1 + W / 2, t1 = X1 + W / 3, t2 = X1 + 2 * W / 3, q1 = X1 + W / 4, q3 = X1 + 3 * W / 4;
    if (panels == 2) {
        e.V(R(c), Z2, Z1);
        e.V(R(c + 20), Z1 + 20, Z2 - 35);
        e.V(R(c - 1), Z1 + 20, Z2 - 35);
        e.H(Z1 + 20, X2 - 20, R(c + 20));
        e.H(Z1 + 21, X2 - 20, R(c + 20));
        e.H(Z1 + 20, R(c), X1 + 20);
        e.H(Z1 + 21, R(c), X1 + 20);
        e.H(Z2 - 35, X1 + 20, R(c));
        e.H(Z2 - 35, R(c + 20), X2 - 20);
    } else if (panels == 3) {
        e.V(R(t2), Z1, Z2);
        e.V(R(t2 + 20), Z2 - 35, Z1 + 20);
        e.V(R(t1), Z2, Z1);
        e.V(R(t1 + 20), Z1 + 20, Z2 - 35);
        e.H(Z2 - 35, X1 + 20, R(t1));
        e.H(Z2 - 35, R(t1 + 20), R(t2));
        e.H(Z2 - 35, R(t2 + 20), X2 - 20);
        e.H2(Z1 + 20, X1 + 20, R(t1));
        e.H2(Z1 + 20, R(t1 + 20), R(t2));
        e.H2(Z1 + 20, R(t2 + 20), X2 - 20);
    } else {
        e.V(R(q3 + 20), Z1, Z2);
        e.V(R(q3), Z2 - 35, Z1 + 20);
        e.V(R(q3 + 1), Z2 - 35, Z1 + 20);
        e.V(R(c - 20), Z1 + 20, Z2 - 35);
        e.V(R(c - 19), Z1 + 20, Z2 - 35);
        e.V(R(q1 - 20), Z2, Z1);
        e.V(R(q1), Z1 + 20, Z2 - 35);
        e.V(R(q1 + 1), Z1 + 20, Z2 - 35);
        e.H(Z2 - 35, X1 + 20, R(q1 - 20));
        e.H(Z2 - 35, R(q1), R(c - 20));
        e.H(Z2 - 35, R(c + 20), R(q3));
        e.H(Z2 - 35, R(q3 + 20), X2 - 20);
        e.H2(Z1 + 20, X1 + 20, R(q1 - 20));
        e.H2(Z1 + 20, R(q1), R(c - 20));
        e.H2(Z1 + 20, R(c + 20), R(q3));
        e.H2(Z1 + 20, R(q3 + 20), X2 - 20);
    }
    return e.out;
}

std::vector<PanelSeg> SlidingDoor(int x1, int x2, const OpeningZ& z, int halfWall, int field6, int field7) {
    Emit e;
    e.Box(x1, z.headZ, x2, z.sillZ);
    const int ax1 = x1 + halfWall, ax2 = x2 - halfWall;
    auto add = [&](const std::vector<PanelSeg>& v) { e.out.insert(e.out.end(), v.begin(), v.end()); };
    // The comparison uses the raw field in millimetres, not face units. At module 1820 such an
    // opening is 1151 units high, leaving 180 for the upper row and 911 for the lower.
    if (std::abs(field7) == 2182) {
        add(SlidePanel(ax1, z.headZ + 20, ax2, z.headZ + 200, field6));
        add(SlidePanel(ax1, z.headZ + 220, ax2, z.sillZ - 20, field6));
    } else {
        add(SlidePanel(ax1, z.headZ + 20, ax2, z.sillZ - 20, field6));
    }
    return e.out;
}

}  // namespace design::interior_elevation
