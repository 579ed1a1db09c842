/*
 * Draws the elements of plan symbols on a canvas, one Hei function to each kind of element. Most
 * take canvas coordinates as doubles, work out their corners, in slanted cases through the Seg
 * frame, and pass rounded integers to the small Dline and Dcir functions, which turn a colour
 * number into a colour and call the canvas. Line style, fill style and the current point are state
 * of the canvas shared by all of them: helpers that change a style set it back to solid lines or
 * transparent fill before they return.
 */
#include "design/symbols/preview_draw.h"

#include "base/numbers.h"
#include "platform/canvas.h"

#include <cmath>

namespace design::symbols {

namespace {

constexpr double Pi = 3.14159;

int R(double v) { return base::CInt(v); }
platform::Color Col(int c) { return platform::QBColor(c); }

// Later plain lines and boxes count on the solid style, so it is set again after each styled line.
void Styled(Box& b, int style, int x1, int y1, int x2, int y2, int c) {
    b.SetDrawStyle(style);
    b.Line(x1, y1, x2, y2, Col(c));
    b.SetDrawStyle(platform::draw_style::Solid);
}

// The frame of a two-point element: P(a, b) is a units along it and b across.
struct Seg {
    double x1, y1, c, s, L;
    Seg(double ax, double ay, double bx, double by) : x1(ax), y1(ay) {
        L = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        // A segment of no length gets the direction (1, 0), so nothing is divided by zero.
        c = L > 0 ? (bx - ax) / L : 1.0;
        s = L > 0 ? (by - ay) / L : 0.0;
    }
    // Positive b lies on the side (s, -c), which is upwards on the preview for a segment running
    // right. From (0, 0) to (30, 40), c is 0.6 and s is 0.8, so P(10, 0) is (6, 8) and P(0, 5) is
    // (4, -3).
    double px(double a, double b) const { return x1 + a * c + b * s; }
    double py(double a, double b) const { return y1 + a * s - b * c; }
};

// Rounding comes last, after the change to canvas coordinates, so slanted elements do not gather
// rounding errors on the way.
void SegLine(Box& box, const Seg& g, double a1, double b1, double a2, double b2, int c,
             void (*line)(Box&, int, int, int, int, int) = Dline0) {
    line(box, R(g.px(a1, b1)), R(g.py(a1, b1)), R(g.px(a2, b2)), R(g.py(a2, b2)), c);
}

// The thousands digit picks the side: 11000 gives 1, 10000 gives -1.
int Flag(int p) { return (p / 1000) % 10 != 0 ? 1 : -1; }

}  // namespace

void Dline0(Box& b, int x1, int y1, int x2, int y2, int c) { b.Line(x1, y1, x2, y2, Col(c)); }
void Dline2(Box& b, int x1, int y1, int x2, int y2, int c) { Styled(b, platform::draw_style::Dot, x1, y1, x2, y2, c); }
void Dline3(Box& b, int x1, int y1, int x2, int y2, int c) {
    Styled(b, platform::draw_style::DashDot, x1, y1, x2, y2, c);
}
void Dline4(Box& b, int x1, int y1, int x2, int y2, int c) {
    Styled(b, platform::draw_style::DashDotDot, x1, y1, x2, y2, c);
}
void DlineB(Box& b, int x1, int y1, int x2, int y2, int c) { b.Box(x1, y1, x2, y2, Col(c)); }
void DlineBF(Box& b, int x1, int y1, int x2, int y2, int c) { b.BoxF(x1, y1, x2, y2, Col(c)); }
// Starts at the canvas's current point, so it must directly follow the line it continues.
void DlineS(Box& b, int x2, int y2, int c) { b.LineTo(x2, y2, Col(c)); }
void Dcir0(Box& b, int x, int y, double r, int c) { b.Circle(x, y, r, Col(c)); }
void Dcir1(Box& b, int x, int y, double r, double start, double end, int c) { b.Arc(x, y, r, Col(c), start, end); }
void Dcir2(Box& b, int x, int y, double r, double start, double end, double aspect, int c) {
    b.Arc(x, y, r, Col(c), start, end, aspect);
}

// An upright or level element becomes a box grown by z on all sides. A slanted one is an outline 2
// * z wide that ends at the two points themselves; its sides are chained through the current
// point, so their order matters.
void Hei01(Box& b, double x1, double y1, double x2, double y2, double z, int c) {
    if (x1 == x2 || y1 == y2) {
        DlineB(b, R(x1 - z), R(y1 - z), R(x2 + z), R(y2 + z), c);
        return;
    }
    const Seg g(x1 * 10, y1 * 10, x2 * 10, y2 * 10);
    const Seg w(x1, y1, x2, y2);
    const double L = g.L / 10.0;
    SegLine(b, w, 0, z, L, z, c);
    DlineS(b, R(w.px(L, -z)), R(w.py(L, -z)), c);
    DlineS(b, R(w.px(0, -z)), R(w.py(0, -z)), c);
    DlineS(b, R(w.px(0, z)), R(w.py(0, z)), c);
}

void Hei02(Box& b, double x1, double y1, double x2, double y2, int p, double, double z, int c) {
    const Seg g(x1, y1, x2, y2);
    SegLine(b, g, z, 0, g.L - z, 0, c);
    if (x1 == x2 || y1 == y2) return;
    // The thousands digit is the number of parts: 3000 puts cross strokes at L / 3 and 2 * L / 3,
    // each reaching 8 to either side. Digit 0 counts as 2, and 1 gives no stroke.
    int n = (p / 1000) % 10;
    if (n == 0) n = 2;
    for (int k = 1; k <= n - 1; ++k) SegLine(b, g, k * g.L / n, 8, k * g.L / n, -8, c);
}

void Hei03(Box& b, double x1, double y1, double x2, double y2, double z, int c1, int c2) {
    if (x2 == 0 && y2 == 0) {
        DlineBF(b, R(x1 - z), R(y1 - z), R(x1 + z), R(y1 + z), c2);
        return;
    }
    // Here x2 and y2 are not a point but a direction in thousandths, and 0, 0 was the case of a
    // plain filled square. With 1000, 0 the corners a, b, c, d are lower right, lower left, upper
    // left and upper right; the sides are drawn in c2 and the two diagonals in c1.
    const double cs = x2 / 1000.0, sn = y2 / 1000.0;
    const int ax = R(x1 + z * (cs - sn)), ay = R(y1 + z * (sn + cs));
    const int bx = R(x1 - z * (cs + sn)), by = R(y1 + z * (cs - sn));
    const int cx = R(x1 + z * (sn - cs)), cy = R(y1 - z * (sn + cs));
    const int dx = R(x1 + z * (cs + sn)), dy = R(y1 + z * (sn - cs));
    Dline0(b, bx, by, cx, cy, c2);
    Dline0(b, ax, ay, dx, dy, c2);
    Dline0(b, dx, dy, bx, by, c1);
    Dline0(b, bx, by, ax, ay, c2);
    Dline0(b, ax, ay, cx, cy, c1);
    Dline0(b, cx, cy, dx, dy, c2);
}

void Hei04(Box& b, double x1, double y1, double x2, double y2, int p, double z, int c1, int c2) {
    Dline2(b, R(x1), R(y1), R(x2), R(y2), c2);
    // The ten-thousands choose the leaf: 0 hinges it near the first point, 1 near the second, and
    // 2 or more draws a pair. The thousands digit chooses the side it opens to.
    const int t = p / 10000;
    const int h = (p / 1000) % 10;
    const Seg whole(x1, y1, x2, y2);
    // Without a length there is no slope to divide out, so only the dotted line remains.
    if (whole.L == 0) return;
    const double sd = (y1 - y2) / whole.L;
    // Draws one leaf of width W as a double line square to the opening, plus its swing. The frame
    // keeps the direction of the whole element and only moves its origin to sx, sy.
    auto leaf = [&](double W, double sx, double sy, int k) {
        Seg g = whole;
        g.x1 = sx;
        g.y1 = sy;
        double a, a2, alpha;
        if (k == 1) {
            a = W - 2 * z;
            a2 = a - 1;
            alpha = Pi / 2;
        } else {
            a = 2 * z;
            a2 = a + 1;
            alpha = 0;
        }
        double gs = -1;
        if (h != 0) {
            gs = 1;
            alpha += k == 1 ? Pi / 2 : 3 * Pi / 2;
        }
        SegLine(b, g, a, -gs * (W - 2 * z), a, -gs * z, c1);
        SegLine(b, g, a2, -gs * (W - 2 * z), a2, -gs * z, c1);
        const int hx = R(g.px(a2, -gs * z)), hy = R(g.py(a2, -gs * z));
        const double radius = std::fabs(W - 3 * z);
        // The arctangent form yields the arcsine of the slope; 1.00001 keeps the root above zero
        // for an upright opening, where sd is 1 or -1.
        double start = alpha + std::atan(sd / std::sqrt(1.00001 - sd * sd));
        double end;
        if (start < 0) {
            start += 2 * Pi;
            // After adding the full turn, taking off three quarters equals a quarter past the old
            // start. For a level opening running right with k and h both 0, start is 0 and the arc
            // ends at Pi / 2.
            end = start - 3 * Pi / 2;
            if (end < 0) end += 2 * Pi;
        } else {
            end = start + Pi / 2;
            if (end > 2 * Pi) end -= 2 * Pi;
        }
        Dcir1(b, hx, hy, radius, start, end, c1);
    };
    if (t <= 1) {
        leaf(whole.L, x1, y1, t);
    } else {
        // Hinges stand at the outer ends, and the two leaves meet in the middle.
        leaf(whole.L / 2, x1, y1, 0);
        leaf(whole.L / 2, (x1 + x2) / 2, (y1 + y2) / 2, 1);
    }
}

void Hei05(Box& b, double x1, double y1, double x2, double y2, int p, double z, int c) {
    const Seg g(x1, y1, x2, y2);
    const double half = (g.L - 2 * z) / 2;
    const double f = Flag(p);
    // Selects which panel gets the three close lines and which the single one. With L = 100 and z
    // = 5 the panels run from 5 to 50 and from 45 to 90, overlapping by 5; far swaps them.
    const bool far = p / 10000 == 1;
    const double a = far ? g.L / 2 - z : z;
    const double bb = far ? z : g.L / 2 - z;
    SegLine(b, g, a, f, a + half, f, c);
    SegLine(b, g, a, 2 * f, a + half, 2 * f, c);
    SegLine(b, g, a, 1.5 * f, a + half, 1.5 * f, c);
    SegLine(b, g, bb, -1.2 * f, bb + half, -1.2 * f, c);
    SegLine(b, g, bb + half / 2, 10 - 1.2 * f, bb + half / 2, -1.2 * f - 14, c);
}

void Hei06(Box& b, double x1, double y1, double x2, double y2, double z, int c) {
    const Seg g(x1, y1, x2, y2);
    SegLine(b, g, z, 0, g.L - z, 0, c);
}

void Hei07(Box& b, double x1, double y1, double x2, double y2, double z, int c) {
    const Seg g(x1, y1, x2, y2);
    SegLine(b, g, z, 0, g.L - z, 0, c, Dline4);
}

void Hei08(Box& b, double x1, double y1, double x2, double y2, double z, int c) {
    const Seg g(x1, y1, x2, y2);
    SegLine(b, g, z, z, g.L - z, z, c, Dline2);
    SegLine(b, g, z, -z, g.L - z, -z, c, Dline2);
}

void Hei09(Box& b, double x, double y, double z, int c) { DlineBF(b, R(x - 1), R(y - z), R(x + 1), R(y + z), c); }
void Hei10(Box& b, double x, double y, double z, int c) { DlineBF(b, R(x - z), R(y - 1), R(x + z), R(y + 1), c); }

void Hei11(Box& b, double x1, double y1, double x2, double y2, int p, int, int c2, int c1) {
    Dline2(b, R(x1), R(y1), R(x2), R(y2), c2);
    const Seg g(x1, y1, x2, y2);
    const double f = Flag(p);
    // The two strokes form a peak over half the length, as high as L / 4. With L = 100 and p = 0
    // they go from 1.5 up to 26.5 and back down at 51.5.
    const double a = p / 10000 == 1 ? g.L / 2 - 1.5 : 1.5;
    SegLine(b, g, a, 0, a + g.L / 4, -f * g.L / 4, c1);
    SegLine(b, g, a + g.L / 4, -f * g.L / 4, a + g.L / 2, 0, c1);
}

namespace {
// Half a size at 96 units to the module, so half a module gives 24. A module of 0 gives 0 instead
// of a division by zero.
double Half(double size, int module) { return module ? 48.0 * size / module : 0.0; }
void BF(Box& b, double x1, double y1, double x2, double y2, int c) { DlineBF(b, R(x1), R(y1), R(x2), R(y2), c); }
}  // namespace

// An H lying on its side: bars along the top and bottom, each a tenth of hy thick, joined by a web
// a fifth of hx wide. Hei13 is the same figure with bars at left and right.
void Hei12(Box& b, double x, double y, double p, double q, int module, int c) {
    const double hx = Half(p, module), hy = Half(q, module);
    BF(b, x - hx, y - hy, x + hx, y - hy + 0.1 * hy, c);
    BF(b, x - hx, y + hy, x + hx, y + hy - 0.1 * hy, c);
    BF(b, x - 0.1 * hx, y - hy, x + 0.1 * hx, y + hy, c);
}

void Hei13(Box& b, double x, double y, double p, double q, int module, int c) {
    const double hx = Half(p, module), hy = Half(q, module);
    BF(b, x - hx, y - hy, x - hx + 0.1 * hx, y + hy, c);
    BF(b, x + hx, y - hy, x + hx - 0.1 * hx, y + hy, c);
    BF(b, x - hx, y - 0.1 * hy, x + hx, y + 0.1 * hy, c);
}

void Hei14(Box& b, double x, double y, double p, double q, int module, int c) {
    const double hx = Half(p, module), hy = Half(q, module);
    DlineB(b, R(x - hx), R(y - hy), R(x + hx), R(y + hy), c);
    DlineB(b, R(x - hx + 0.1 * hx), R(y - hy + 0.1 * hy), R(x + hx - 0.1 * hx), R(y + hy - 0.1 * hy), c);
}

void Hei15(Box& b, double x, double y, double p, int module, int c) {
    const double r = Half(p, module);
    Dcir0(b, R(x), R(y), r, c);
    Dcir0(b, R(x), R(y), 0.9 * r, c);
}

void Hei16(Box& b, double x, double y, double p, double q, int module, int c) {
    const double hx = Half(p, module), hy = Half(q, module);
    BF(b, x - hx, y - hy, x + hx, y + hy, c);
    const double xl = x - hx, xr = x + hx, yt = y - hy, yb = y + hy;
    const double H = R(std::fabs(yb - yt));
    double lastBottom = xl;
    for (int g = 0; g < 10000; ++g) {
        for (int k = 1; k <= 3; ++k) {
            // Hatch lines come in threes, 3 apart: from the left edge they start at 7, 10 and 13,
            // then at 19, 22 and 25. Each falls to the left at 45 degrees, so its foot is H
            // further left.
            const double xt = R(xl + 4 + 12 * g + 3 * k);
            double tx = xt, ty = yt, bx = xt - H, by = yb;
            // Cut at the left edge: with xl and yt at 0 and H = 10, the line from 7 would end at
            // -3 and stops at (0, 7) instead.
            if (bx < xl) {
                bx = xl;
                by = yt + (xt - xl);
            }
            // Cut at the right edge, measured back from the foot, so the left cut has to be done
            // first.
            if (tx > xr) {
                ty = by - (xr - bx);
                tx = xr;
            }
            if (bx < xr) Dline0(b, R(tx), R(ty), R(bx), R(by), 7);
            lastBottom = bx;
        }
        // Ends once the third line of a group has its foot at or beyond the right edge; the 10000
        // in the loop is only an upper bound.
        if (!(lastBottom < xr)) break;
    }
}

void Hei17(Box& b, double x, double y, double p, int module, int c) {
    b.SetFillColor(Col(c));
    b.SetFillStyle(platform::fill_style::Solid);
    Dcir0(b, R(x), R(y), Half(p, module), c);
    // Left solid, the fill would also cover later circles, such as the double ring of Hei15.
    b.SetFillStyle(platform::fill_style::Transparent);
}

}  // namespace design::symbols
