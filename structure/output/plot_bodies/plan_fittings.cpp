// The openings and columns of the floor plan under the equipment: each shape
// from the element's two points, the wall thickness and its attribute fields.
#include "base/numbers.h"
#include "base/run_error.h"
#include "structure/output/plot_bodies/plot_body.h"

#include <cmath>

namespace structure {

namespace {

struct P2 {
    float x = 0, y = 0;
};

// The element frame of an opening.
struct Fit {
    KzBody& b;
    // L is the length in drawing units, c and s turn the element's own axes (u along it, v across
    // it) into drawing axes, and h is half the wall. s has the sign of -dy: an element from (0, 0)
    // to (0, 100) gets L 10, c 0 and s -1.
    float L = 0, c = 0, s = 0, h = 0;
    float b1x = 0, b1y = 0, b2x = 0, b2y = 0;  // base points in tenths
    int a = 0, w = 0;                           // arrangement and count or side digit

    explicit Fit(KzBody& body) : b(body) {
        const float dx = b.ElemX2 - b.ElemX1, dy = b.ElemY2 - b.ElemY1;
        L = std::sqrt(dx * dx + dy * dy) / 10;
        // Coinciding end points give no direction, so this stops before c and s divide by L.
        if (L == 0) base::Raise(base::err::DivisionByZero);
        c = dx / (10 * L);
        s = (b.ElemY1 - b.ElemY2) / (10 * L);
        h = static_cast<float>(b.halfWall);
        b1x = b2x = b.ElemX1;
        b1y = b2y = b.ElemY1;
        // Two leading digits are unpacked from Field6: 23000 gives a 2 and w 3.
        a = b.Field6 / 10000;
        w = (b.Field6 / 1000) % 10;
    }
    // Only the base is divided by 10, because u and v are already drawing units. With c 0, s -1
    // and a zero base, (3, 1) lands at (-1, 3).
    P2 at(float u, float v, float bx, float by) const { return {u * c + v * s + bx / 10, -u * s + v * c + by / 10}; }
    P2 at1(float u, float v) const { return at(u, v, b1x, b1y); }
    // A segment from (uA, vA) on the first base to (uB, vB) on the first or second.
    void seg(float uA, float vA, float uB, float vB, bool second = false) {
        // On the second base uB counts from the element's far end, so -h stops half a wall short
        // of it at any length.
        const P2 p = at1(uA, vA), q = second ? at(uB, vB, b2x, b2y) : at1(uB, vB);
        b.Seg(p.x, p.y, q.x, q.y);
    }
    void quad(P2 p1, P2 p2, P2 p3, P2 p4) {
        b.Seg(p1.x, p1.y, p2.x, p2.y);
        // The remaining sides continue from where the pen stopped. SegJoin must return to 0
        // afterwards, or the next shape would start without a pen move.
        b.SegJoin = 1;
        b.Seg(p2.x, p2.y, p3.x, p3.y);
        b.Seg(p3.x, p3.y, p4.x, p4.y);
        b.Seg(p4.x, p4.y, p1.x, p1.y);
        b.SegJoin = 0;
    }
    void rect(float uA, float uB, float vA, float vB) { quad(at1(uA, vA), at1(uB, vA), at1(uB, vB), at1(uA, vB)); }
    void faceLines() {
        b2x = b.ElemX2;
        b2y = b.ElemY2;
        seg(h, -h, -h, -h, true);
        seg(h, h, -h, h, true);
        // The second base falls back to the first here, so a shape that needs the far end later
        // has to set b2x and b2y again.
        b2x = b1x;
        b2y = b1y;
    }
    float side() const { return w == 0 ? -1.0f : 1.0f; }
};

// Draws the open leaf as a strip 1 unit thick, square to the wall, then its swing as a quarter arc
// centred on the leaf's corner at the wall face.
void DoorLeaf(Fit& f, bool hingeAtEnd) {
    KzBody& b = f.b;
    const float h = f.h, L = f.L, sg = f.side();
    const double pi = b.pi;
    float uH, uO;
    double alpha;
    if (!hingeAtEnd) uH = 1.2f * h, uO = uH + 1, alpha = 0;
    else uH = L - 1.2f * h, uO = uH - 1, alpha = pi / 2;
    // Start angle relative to the element: 0 or 270 degrees with the hinge at the first point, 90
    // or 180 with it at the end, the second of each pair when w is not 0.
    if (f.w != 0) alpha += hingeAtEnd ? pi / 2 : 3 * pi / 2;
    const float far = (L - 1.3f * h) * sg;
    f.quad(f.at1(uH, far), f.at1(uH, h * sg), f.at1(uO, h * sg), f.at1(uO, far));
    const P2 C = f.at1(uO, h * sg), E = f.at1(uO, far);
    const float R = std::sqrt((E.x - C.x) * (E.x - C.x) + (E.y - C.y) * (E.y - C.y)) - 0.5f;
    // The arcsine of s; 1.00001 keeps the root above zero when s reaches 1 or -1.
    const double theta = std::atan(f.s / std::sqrt(1.00001 - static_cast<double>(f.s) * f.s));
    alpha += theta;
    double beta;
    // Both branches put beta a quarter turn past alpha, within one turn. An alpha of -30 degrees
    // is stored as 3300 and 600, and PlArcTenths then lifts the 600 to 4200.
    if (alpha < 0) {
        alpha += 2 * pi;
        beta = alpha - 3 * pi / 2;
        if (beta < 0) beta += 2 * pi;
    } else {
        beta = alpha + pi / 2;
        if (beta > 2 * pi) beta -= 2 * pi;
    }
    b.ArcCX = C.x;
    b.ArcCY = C.y;
    b.ArcR = R;
    b.ArcA1 = base::CInt(180 / pi * alpha * 10);
    b.ArcA2 = base::CInt(180 / pi * beta * 10);
    b.PlArcTenths();
}

// A column outline through offsets from the element's first point, the pen
// kept down after the first side.
void Outline(KzBody& b, std::initializer_list<P2> pts, float cx, float cy) {
    // At least one point is required, since the closing side reads both pointers untested. SegJoin
    // must be 0 on entry so that the pen moves to the first corner.
    const P2* prev = nullptr;
    const P2* first = nullptr;
    for (const P2& p : pts) {
        if (!first) first = &p;
        if (prev) {
            b.Seg(cx + prev->x, cy + prev->y, cx + p.x, cy + p.y);
            b.SegJoin = 1;
        }
        prev = &p;
    }
    b.Seg(cx + prev->x, cy + prev->y, cx + first->x, cy + first->y);
    b.SegJoin = 0;
}

struct ColSize {
    double A, B, TA, TB;
};
// A and B are half sizes on a scale of 96 units per module, hence the 48: Field6 455 with module
// 1820 gives A 12 and TA 1.2. The cast keeps the fraction of the division.
ColSize PlColumnSize(const KzBody& b) {
    const double A = b.Field6 / static_cast<double>(b.module) * 48, B = b.Field7 / static_cast<double>(b.module) * 48;
    return {A, B, 0.1 * A, 0.1 * B};
}

}  // namespace

void PlSlidingDoor(KzBody& b) {
    Fit f(b);
    const float h = f.h, L = f.L;
    const int n = f.w == 0 ? 2 : f.w;
    for (int i = 1; i <= n - 1; ++i) {
        // Division marks split the clear width between the half walls: L 48, h 3 and n 2 put the
        // single mark at 24.
        const float u = (L - 2 * h) / n * i + h;
        f.seg(u, -2 * h, u, 2 * h);
    }
    if (n == 2) {
        // Neighbouring panels lie on separate tracks and overlap by 8 units: with L 48 and h 3
        // they span 3 to 28 and 20 to 45.
        f.rect(h, L / 2 + 4, -1, -0.1f);
        f.rect(L / 2 - 4, L - h, 0.1f, 1);
    } else if (n == 3) {
        f.rect(h, L / 3 + 4, -1.5f, -0.6f);
        f.rect(L / 3 - 4, 2 * L / 3 + 4, -0.4f, 0.5f);
        f.rect(2 * L / 3 - 4, L - h, 0.7f, 1.6f);
    } else {
        f.rect(h, L / 4 + 4, -1, -0.1f);
        f.rect(L / 4 - 4, 3 * L / 4 + 4, 0.1f, 1);
        f.rect(3 * L / 4 - 4, L - h, -1, -0.1f);
    }
    if (f.a == 1) {
        f.seg(h, -h, L - h, -h);
        f.seg(h, -h, h, h + 4);
        f.seg(L - h, -h, L - h, h + 4);
    } else if (f.a == 2) {
        f.seg(h, h, L - h, h);
        f.seg(h, h, h, -(h + 4));
        f.seg(L - h, h, L - h, -(h + 4));
    } else {
        f.seg(h, -h, L - h, -h);
        f.seg(h, h, L - h, h);
    }
}

void PlHingedDoor(KzBody& b) {
    Fit f(b);
    f.faceLines();
    f.seg(f.L / 2, -10, f.L / 2, 10);
    if (f.a > 1) {
        // Each leaf of a pair gets half the length. The second is hinged at its end, so moving the
        // base to the midpoint puts that hinge at the element's far point.
        f.L /= 2;
        DoorLeaf(f, false);
        f.b1x = base::CInt((b.ElemX1 + b.ElemX2) / 2.0);
        f.b1y = base::CInt((b.ElemY1 + b.ElemY2) / 2.0);
        DoorLeaf(f, true);
    } else {
        DoorLeaf(f, f.a == 1);
    }
}

void PlSingleSlidingDoor(KzBody& b) {
    Fit f(b);
    const float h = f.h, L = f.L, sg = f.side();
    f.faceLines();
    // P starts the wall half and Q the panel half, and a 1 swaps them. With L 48, h 3 and a 0, the
    // wall part spans 3 to 27 and the panel 21 to 45.
    const float P = f.a == 1 ? L / 2 - h : h, Q = f.a == 1 ? h : L / 2 - h;
    const float m = Q + (L - 2 * h) / 4;
    f.seg(m, -10, m, 10);
    f.rect(P, P + L / 2, -sg * h, 0);
    f.rect(Q, Q + L / 2, 1.2f * sg, 1.4f * sg);
    const float u1 = f.a == 1 ? (L - h) / 2 + h : h, u2 = f.a == 1 ? L - h : L / 2 - h;
    const P2 p = f.at1(u1, 1.4f * sg), q = f.at1(u2, 1.4f * sg);
    // PlDotLine reads the element registers in tenths, so the line's ends replace the element's
    // own points, which are gone for the caller afterwards. p and q come from the base copy held
    // in f.
    b.ElemX1 = p.x * 10;
    b.ElemY1 = p.y * 10;
    b.ElemX2 = q.x * 10;
    b.ElemY2 = q.y * 10;
    b.PlDotLine();
}

void PlFixedWindow(KzBody& b) {
    Fit f(b);
    f.faceLines();
    // faceLines has reset the second base, and the centre line needs the far end again.
    f.b2x = b.ElemX2;
    f.b2y = b.ElemY2;
    f.seg(f.h, 0, -f.h, 0, true);
}

void PlShutter(KzBody& b) {
    Fit f(b);
    f.b2x = b.ElemX2;
    f.b2y = b.ElemY2;
    b.PlLtDash();
    f.seg(f.h, 0, -f.h, 0, true);
    // A line type holds until the next one, so solid is restored for whatever follows.
    b.PlLtSolid();
}

void PlWaistWall(KzBody& b) {
    Fit f(b);
    b.PlLtDot();
    f.faceLines();
    b.PlLtSolid();
}

void PlFoldingDoor(KzBody& b) {
    Fit f(b);
    const float h = f.h, L = f.L, sg = f.side();
    f.faceLines();
    const float P = f.a == 1 ? L / 2 - h : h;
    // Two strips form a peak a quarter length along: with L 48, h 3 and P 3 they rise from (3, 3)
    // to (15, 15) and fall to (27, 3), before sg picks the side.
    f.quad(f.at1(P, sg * h), f.at1(P + L / 4, sg * (L / 4 + h)), f.at1(P + L / 4, sg * (L / 4 + h + 1.3f)),
           f.at1(P, sg * (h + 1.3f)));
    f.quad(f.at1(P + L / 4, sg * (L / 4 + h)), f.at1(P + L / 2, sg * h), f.at1(P + L / 2, sg * (h + 1.3f)),
           f.at1(P + L / 4, sg * (L / 4 + h + 1.3f)));
}

void PlBayWall(KzBody& b) {
    Fit f(b);
    f.rect(f.h, f.L - f.h, -f.h, f.h);
}

void PlHalfColumn(KzBody& b) {
    // The centre is rounded to whole drawing units here, whereas the sized columns keep its
    // fraction.
    const float cx = base::CInt(b.ElemX1 / 10.0), cy = base::CInt(b.ElemY1 / 10.0);
    const float h = static_cast<float>(b.halfWall);
    const float a = b.ElemKind == 9 ? h / 2 : h, c = b.ElemKind == 9 ? h : h / 2;
    Outline(b, {{-a, -c}, {a, -c}, {a, c}, {-a, c}}, cx, cy);
}

void PlHColumn(KzBody& b) {
    const ColSize z = PlColumnSize(b);
    const float A = z.A, B = z.B, TA = z.TA, TB = z.TB;
    // Flanges TB thick lie along both B edges, joined by a web reaching TA to each side of the
    // centre.
    Outline(b,
            {{-A, -B}, {A, -B}, {A, -B + TB}, {TA, -B + TB}, {TA, B - TB}, {A, B - TB}, {A, B}, {-A, B}, {-A, B - TB},
             {-TA, B - TB}, {-TA, -B + TB}, {-A, -B + TB}},
            b.ElemX1 / 10, b.ElemY1 / 10);
}

void PlHColumnTurned(KzBody& b) {
    const ColSize z = PlColumnSize(b);
    const float A = z.A, B = z.B, TA = z.TA, TB = z.TB;
    // The same section with its flanges along the A edges and the web reaching TB to each side.
    Outline(b,
            {{-A, -B}, {-A + TA, -B}, {-A + TA, -TB}, {A - TA, -TB}, {A - TA, -B}, {A, -B}, {A, B}, {A - TA, B},
             {A - TA, TB}, {-A + TA, TB}, {-A + TA, B}, {-A, B}},
            b.ElemX1 / 10, b.ElemY1 / 10);
}

void PlHollowColumn(KzBody& b) {
    const ColSize z = PlColumnSize(b);
    const float A = z.A, B = z.B, TA = 1.5 * z.TA, TB = 1.5 * z.TB;
    Outline(b, {{-A, -B}, {A, -B}, {A, B}, {-A, B}}, b.ElemX1 / 10, b.ElemY1 / 10);
    // The inner outline gets its own pen move because Outline leaves SegJoin at 0.
    Outline(b, {{-A + TA, -B + TB}, {A - TA, -B + TB}, {A - TA, B - TB}, {-A + TA, B - TB}}, b.ElemX1 / 10,
            b.ElemY1 / 10);
}

void PlRoundColumn(KzBody& b) {
    const ColSize z = PlColumnSize(b);
    // Field6 alone sets the two radii, the inner being 0.9 of the outer. The registers are
    // refilled for each circle because PlArcTenths adds to the angles in turned rows.
    for (const double r : {z.A, z.A - z.TA}) {
        b.ArcCX = b.ElemX1 / 10;
        b.ArcCY = b.ElemY1 / 10;
        b.ArcR = static_cast<float>(r);
        b.ArcA1 = 0;
        b.ArcA2 = 3600;
        b.PlArcTenths();
    }
}

}  // namespace structure
