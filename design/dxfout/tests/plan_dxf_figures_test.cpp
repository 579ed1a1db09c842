// The DXF figure of every plan element kind, against records worked out by
// hand from the conversion's own figure rules (element frame, offsets, line
// kinds and record order), at each of the four scale choices. The expected
// records are built here from those rules alone, not from the paper plot's
// geometry, so a figure the drawing conversion takes over from paper where
// the two differ fails here.
#include "design/dxfout/plan/plan_dxf.h"

#include "base/testing/test_support.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/dxfout/tests/plan_dxf_fixture.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace design::plan {
namespace {

using shared::dxf::WorkRecord;
using shared::dxf::WorkWriter;

constexpr double kPi = 3.14159;

struct P {
    double x = 0, y = 0;
};

// One expected record in canvas units (relative to the extent origin).
struct Rec {
    int kind = 1;  // 1 solid, 2 dotted, 4 circle, 5 arc
    P a, b;        // line ends; arcs: a the centre
    double r = 0;
    int a1 = 0, a2 = 0;
};

// The element frame: a point (u, v) from base B is B + (u c + v s, -u s + v c).
struct Axis {
    double c = 1, s = 0, L = 0;
    P b1, b2;
    P at(P base, double u, double v) const { return {base.x + u * c + v * s, base.y - u * s + v * c}; }
};

struct Builder {
    std::vector<Rec> recs;
    Axis ax;
    void line(P a, P b, int kind = 1) { recs.push_back({kind, a, b}); }
    // An AxisLine: (u1, v1) from B1, (u2, v2) from B2.
    void axisLine(double u1, double v1, double u2, double v2, int kind = 1) {
        line(ax.at(ax.b1, u1, v1), ax.at(ax.b2, u2, v2), kind);
    }
    void quad(P a, P b, P c, P d) {
        line(a, b);
        line(b, c);
        line(c, d);
        line(d, a);
    }
    // rectangle [ua, ub] x [va, vb] from B1 = B2.
    void rect(double ua, double ub, double va, double vb) {
        quad(ax.at(ax.b1, ua, va), ax.at(ax.b1, ub, va), ax.at(ax.b1, ub, vb), ax.at(ax.b1, ua, vb));
    }
};

// The element's axis from its end points in tenths.
Axis AxisOf(double x1, double y1, double x2, double y2) {
    Axis a;
    const double D = std::hypot(x2 - x1, y2 - y1);
    a.c = (x2 - x1) / D;
    a.s = (y1 - y2) / D;
    a.L = D / 10;
    a.b1 = {x1 / 10, y1 / 10};
    a.b2 = {x2 / 10, y2 / 10};
    return a;
}

struct Case {
    std::string name;
    std::array<int, 8> fields;  // fields 1..8 of the element
    std::function<std::vector<Rec>(double h, int scale)> expect;
};

class PlanDxfFigures : public PlanDxfFixture {
protected:
    static std::vector<WorkRecord> Convert(const std::array<int, 8>& v, int scale) {
        ResetDesignModel();
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        SheetLayoutTable(1, 1) = 140, SheetLayoutTable(1, 2) = 100, SheetLayoutTable(1, 3) = 1;
        SheetLayoutTable(1, 6) = 1, SheetLayoutTable(1, 7) = int16_t(scale);
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, 1) = int16_t(v[size_t(k)]);
        PlanElementNext(1, 1) = 2;
        OutputPlanTable = PlanElementTable;
        WorkWriter w(shared::dxf::PaperSheet(3));
        StdDxfBody(w, 1, 0);
        std::vector<WorkRecord> all;
        for (const QString& line : w.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            all.push_back(shared::dxf::ReadWork((line + QStringLiteral("\r\n")).toLatin1())[0]);
        return all;
    }
};

// A standard wall: two faces and two inner lines 1.2 inside them (no 和室
// beside it), then a stud every 24 units between the inner lines, the last
// the first at or beyond L - 26; at every scale.
std::vector<Rec> StandardWall(double h, double x1, double y1, double x2, double y2) {
    Builder b;
    b.ax = AxisOf(x1, y1, x2, y2);
    const double d1 = 1.2, d2 = 1.2;
    b.axisLine(h, -h, -h, -h);
    b.axisLine(h, -h + d1, -h, -h + d1);
    b.axisLine(h, h, -h, h);
    b.axisLine(h, h - d2, -h, h - d2);
    if (std::fabs(x2 - x1) > 240 || std::fabs(y2 - y1) > 240) {
        for (int k = 1;; ++k) {
            const double p = 24.0 * k;
            b.quad(b.ax.at(b.ax.b1, p - 0.7, -h + d1), b.ax.at(b.ax.b1, p + 0.7, -h + d1),
                   b.ax.at(b.ax.b1, p + 0.7, h - d2), b.ax.at(b.ax.b1, p - 0.7, h - d2));
            if (!(p < b.ax.L - 26)) break;
        }
    }
    return b.recs;
}

// The opening faces: (h, -h)-(-h, -h) and (h, h)-(-h, h), from P1 and P2.
void Faces(Builder& b, double h, int kind = 1) {
    b.axisLine(h, -h, -h, -h, kind);
    b.axisLine(h, h, -h, h, kind);
}

// One door leaf and its quarter arc.
void Leaf(Builder& b, P base, double l, int q, double sigma, double h) {
    const double uh = q == 1 ? l - 1.2 * h : 1.2 * h, ui = q == 1 ? uh - 1 : uh + 1;
    const P A = b.ax.at(base, uh, sigma * (l - 1.3 * h)), B = b.ax.at(base, uh, sigma * h);
    const P D = b.ax.at(base, ui, sigma * (l - 1.3 * h)), C = b.ax.at(base, ui, sigma * h);
    b.quad(A, B, C, D);
    const double r = std::floor(std::hypot(D.x - C.x, D.y - C.y) - 0.5);
    const double theta = std::atan(b.ax.s / std::sqrt(1.00001 - b.ax.s * b.ax.s));
    double base_angle = 0;
    if (q == 0) base_angle = sigma < 0 ? 0 : 3 * kPi / 2;
    else base_angle = sigma < 0 ? kPi / 2 : kPi;
    double a = theta + base_angle, e;
    if (a < 0) {
        a += 2 * kPi;
        e = a - 3 * kPi / 2;
        if (e < 0) e += 2 * kPi;
    } else {
        e = a + kPi / 2;
        if (e > 2 * kPi) e -= 2 * kPi;
    }
    Rec arc;
    arc.kind = 5;
    arc.a = C;
    arc.r = r;
    arc.a1 = int(std::nearbyint(a * 180 / kPi * 10));
    arc.a2 = int(std::nearbyint(e * 180 / kPi * 10));
    b.recs.push_back(arc);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Standard walls: long (studs at every scale), short (none), sloping.
    cases.push_back({"wall 960", {1000, 2000, 1960, 2000, 1, 0, 0, 0},
                     [](double h, int) { return StandardWall(h, 1000, 2000, 1960, 2000); }});
    cases.push_back({"wall 240", {1000, 2000, 1240, 2000, 1, 0, 0, 0},
                     [](double h, int) { return StandardWall(h, 1000, 2000, 1240, 2000); }});
    cases.push_back({"wall vertical", {1000, 3000, 1000, 1800, 1, 0, 0, 0},
                     [](double h, int) { return StandardWall(h, 1000, 3000, 1000, 1800); }});
    // Bay-window wall: one rectangle from h before P1 to h beyond P2.
    cases.push_back({"bay wall", {1000, 2000, 1960, 2000, 301, 0, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         b.rect(-h, b.ax.L + h, -h, h);
                         return b.recs;
                     }});
    // Sliding door, two panels, plain frame: the joint's cross line, two
    // sashes, the two long frame lines.
    cases.push_back({"sliding door", {1000, 2000, 1960, 2000, 2, 2000, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         b.ax.b2 = b.ax.b1;
                         const double L = b.ax.L;
                         const double u = h + (L - 2 * h) / 2;
                         b.axisLine(u, -2 * h, u, 2 * h);
                         b.rect(h, L / 2 + 4, -1, -0.1);
                         b.rect(L / 2 - 4, L - h, 0.1, 1);
                         b.axisLine(h, -h, L - h, -h);
                         b.axisLine(h, h, L - h, h);
                         return b.recs;
                     }});
    // Three panels, frame 1, with the rain-shutter box of code 1 (index 5)
    // on a horizontal door: box at the start end, σb = +1.
    cases.push_back({"sliding door with box", {1003, 2000, 1963, 2000, 2, 13005, 2000, 900}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1003, 2000, 1963, 2000);
                         b.ax.b2 = b.ax.b1;
                         const double L = b.ax.L;
                         for (int i = 1; i <= 2; ++i) {
                             const double u = h + (L - 2 * h) / 3 * i;
                             b.axisLine(u, -2 * h, u, 2 * h);
                         }
                         b.rect(h, L / 3 + 4, -1.5, -0.6);
                         b.rect(L / 3 - 4, 2 * L / 3 + 4, -0.4, 0.5);
                         b.rect(2 * L / 3 - 4, L - h, 0.7, 1.6);
                         b.axisLine(h, -h, L - h, -h);
                         b.axisLine(h, -h, h, h);
                         b.axisLine(L - h, -h, L - h, h);
                         b.axisLine(h, h, L - h, h);
                         const double x1 = 100.3, y1 = 200, o = h + 5, m = h + 2.5, w = h, k = 1;
                         b.quad({x1, y1 + o}, {x1 - 44, y1 + o}, {x1 - 44, y1 + o + k}, {x1, y1 + o + k});
                         b.quad({x1 - 44, y1 + o}, {x1 - 43, y1 + o}, {x1 - 43, y1 + w}, {x1 - 44, y1 + w});
                         b.line({x1, y1 + m}, {x1 - 40, y1 + m}, 2);
                         return b.recs;
                     }});
    // A sloping door with box code 1: anchored at the unrounded P1.
    cases.push_back({"sloping door with box", {1003, 2005, 1963, 2485, 2, 5, 2000, 900}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1003, 2005, 1963, 2485);
                         b.ax.b2 = b.ax.b1;
                         const double L = b.ax.L;
                         b.axisLine(h + (L - 2 * h) / 2, -2 * h, h + (L - 2 * h) / 2, 2 * h);
                         b.rect(h, L / 2 + 4, -1, -0.1);
                         b.rect(L / 2 - 4, L - h, 0.1, 1);
                         b.axisLine(h, -h, L - h, -h);
                         b.axisLine(h, h, L - h, h);
                         const double g = (2485.0 - 2005) / (1963.0 - 1003), n = std::sqrt(1 + g * g);
                         const P Q{100.3, 200.5}, N{-g / n, 1 / n};
                         const auto along = [&](double z) { return P{Q.x - z / n, Q.y - z * g / n}; };
                         const auto off = [&](P p, double d) { return P{p.x + d * N.x, p.y + d * N.y}; };
                         const double o = h + 5, m = h + 2.5, w = h;
                         const P q44 = along(44), q43 = along(43);
                         b.quad(off(q44, w), off(q44, o), off(q43, o), off(q43, w));
                         const P A = off(Q, o), B = off(q44, o);
                         b.quad(A, B, off(B, 1), off(A, 1));
                         b.line(off(Q, m), off(q43, m), 2);
                         return b.recs;
                     }});
    // Hinged door, single leaf hinged at P1 on the -v side.
    cases.push_back({"hinged door", {1000, 2000, 1960, 2000, 4, 0, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         Faces(b, h);
                         b.ax.b2 = b.ax.b1;
                         b.axisLine(b.ax.L / 2, -10, b.ax.L / 2, 10);
                         Leaf(b, b.ax.b1, b.ax.L, 0, -1, h);
                         return b.recs;
                     }});
    // Double door on the +v side: the second leaf from the unrounded midpoint.
    cases.push_back({"double door", {1003, 2000, 1968, 2000, 4, 21000, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1003, 2000, 1968, 2000);
                         Faces(b, h);
                         b.ax.b2 = b.ax.b1;
                         b.axisLine(b.ax.L / 2, -10, b.ax.L / 2, 10);
                         Leaf(b, b.ax.b1, b.ax.L / 2, 0, 1, h);
                         Leaf(b, {148.55, 200}, b.ax.L / 2, 1, 1, h);
                         return b.recs;
                     }});
    // Single sliding door, p = 0, σ = -1.
    cases.push_back({"single sliding door", {1000, 2000, 1960, 2000, 5, 0, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         Faces(b, h);
                         b.ax.b2 = b.ax.b1;
                         const double L = b.ax.L, e = h, g = L / 2 - h, s = -1;
                         b.axisLine(g + (L - 2 * h) / 4, -10, g + (L - 2 * h) / 4, 10);
                         b.rect(e, e + L / 2, -s * h, 0);
                         b.rect(g, g + L / 2, 1.2 * s, 0);
                         b.axisLine(h, 1.4 * s, L / 2 - h, 1.4 * s, 2);
                         return b.recs;
                     }});
    // Fixed window: the faces and the glass line on the centre.
    cases.push_back({"fixed window", {1000, 2000, 1960, 2000, 6, 0, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         Faces(b, h);
                         b.axisLine(h, 0, -h, 0);
                         return b.recs;
                     }});
    // Shutter: one dotted line on the centre, nothing else.
    cases.push_back({"shutter", {1000, 2000, 1960, 2000, 7, 0, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         b.axisLine(h, 0, -h, 0, 2);
                         return b.recs;
                     }});
    // Hanging wall: the two faces, dotted.
    cases.push_back({"hanging wall", {1000, 2000, 1960, 2000, 8, 0, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         Faces(b, h, 2);
                         return b.recs;
                     }});
    // Folding door, p = 0, σ = +1: two leaves meeting a quarter out.
    cases.push_back({"folding door", {1000, 2000, 1960, 2000, 11, 1000, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         Faces(b, h);
                         b.ax.b2 = b.ax.b1;
                         const double L = b.ax.L, e = h, s = 1, q = L / 4;
                         const auto at = [&](double u, double v) { return b.ax.at(b.ax.b1, u, v); };
                         b.quad(at(e, s * h), at(e + q, s * (q + h)), at(e + q, s * (q + h + 1.3)), at(e, s * (h + 1.3)));
                         b.quad(at(e + q, s * (q + h)), at(e + 2 * q, s * h), at(e + 2 * q, s * (h + 1.3)),
                                at(e + q, s * (q + h + 1.3)));
                         return b.recs;
                     }});
    // Waist wall: one rectangle [h, L - h] x [-h, h].
    cases.push_back({"waist wall", {1000, 2000, 1960, 2000, 18, 0, 0, 0}, [](double h, int) {
                         Builder b;
                         b.ax = AxisOf(1000, 2000, 1960, 2000);
                         b.ax.b2 = b.ax.b1;
                         b.rect(h, b.ax.L - h, -h, h);
                         return b.recs;
                     }});
    // Column turned by its stored direction (s = 0.6, c = 0.8): square and diagonals.
    cases.push_back({"column", {1000, 2000, 6000, 8000, 3, 105, 105, 0}, [](double h, int) {
                         Builder b;
                         b.ax.c = 0.8, b.ax.s = 0.6, b.ax.b1 = {100, 200};
                         const P A = b.ax.at(b.ax.b1, -h, -h), B = b.ax.at(b.ax.b1, h, -h);
                         const P D = b.ax.at(b.ax.b1, -h, h), C = b.ax.at(b.ax.b1, h, h);
                         b.quad(A, B, C, D);
                         b.line(A, C);
                         b.line(B, D);
                         return b.recs;
                     }});
    // Half column (kind 9) at x 125 tenths: centre x 12 (halves to even).
    cases.push_back({"half column", {125, 2000, 0, 0, 9, 105, 105, 0}, [](double h, int) {
                         Builder b;
                         const double X = 12, Y = 200, p = h / 2, q = h;
                         b.quad({X - p, Y - q}, {X + p, Y - q}, {X + p, Y + q}, {X - p, Y + q});
                         return b.recs;
                     }});
    // Half column (kind 10) at y 2005 tenths: centre y 200 (200.5 to the even 200), p = h, q = h / 2.
    cases.push_back({"half column across", {1000, 2005, 0, 0, 10, 105, 105, 0}, [](double h, int) {
                         Builder b;
                         const double X = 100, Y = 200, p = h, q = h / 2;
                         b.quad({X - p, Y - q}, {X + p, Y - q}, {X + p, Y + q}, {X - p, Y + q});
                         return b.recs;
                     }});
    // H-section columns 182 x 364 mm: a = 4.8, b = 9.6, a' = 0.48, b' = 0.96;
    // twelve edges each, flanges along x (kind 12) or along y (kind 13).
    const auto chain = [](std::vector<P> pts) {
        Builder b;
        for (size_t i = 0; i < pts.size(); ++i) b.line(pts[i], pts[(i + 1) % pts.size()]);
        return b.recs;
    };
    cases.push_back({"H column 12", {1000, 2000, 0, 0, 12, 182, 364, 0}, [chain](double, int) {
                         const double a = 4.8, bb = 9.6, a1 = 0.48, b1 = 0.96, X = 100, Y = 200;
                         return chain({{X - a, Y - bb}, {X + a, Y - bb}, {X + a, Y - bb + b1}, {X + a1, Y - bb + b1},
                                       {X + a1, Y + bb - b1}, {X + a, Y + bb - b1}, {X + a, Y + bb}, {X - a, Y + bb},
                                       {X - a, Y + bb - b1}, {X - a1, Y + bb - b1}, {X - a1, Y - bb + b1},
                                       {X - a, Y - bb + b1}});
                     }});
    cases.push_back({"H column 13", {1000, 2000, 0, 0, 13, 182, 364, 0}, [chain](double, int) {
                         const double a = 4.8, bb = 9.6, a1 = 0.48, b1 = 0.96, X = 100, Y = 200;
                         return chain({{X - a, Y - bb}, {X - a + a1, Y - bb}, {X - a + a1, Y - b1}, {X + a - a1, Y - b1},
                                       {X + a - a1, Y - bb}, {X + a, Y - bb}, {X + a, Y + bb}, {X + a - a1, Y + bb},
                                       {X + a - a1, Y + b1}, {X - a + a1, Y + b1}, {X - a + a1, Y + bb},
                                       {X - a, Y + bb}});
                     }});
    // A reinforced-concrete column in the standard style is always whole:
    // its four sides from the raw centre, 10a and 10b tenths out.
    cases.push_back({"RC column", {1000, 2000, 0, 0, 16, 182, 364, 0}, [](double, int) {
                         Builder b;
                         const double xa = 95.2, ya = 190.4, xb = 104.8, yb = 209.6;
                         b.line({xa, ya}, {xa, yb});
                         b.line({xa, yb}, {xb, yb});
                         b.line({xb, yb}, {xb, ya});
                         b.line({xb, ya}, {xa, ya});
                         return b.recs;
                     }});
    cases.push_back({"round RC column", {1000, 2000, 0, 0, 17, 182, 0, 0}, [](double, int) {
                         Rec c{4, {100, 200}, {}, 4.8};
                         return std::vector<Rec>{c};
                     }});
    // Hollow square column 150 x 120 mm.
    cases.push_back({"hollow column", {1000, 2000, 0, 0, 14, 150, 120, 0}, [](double, int) {
                         Builder b;
                         const double a = 150 / 1820.0 * 48, bb = 120 / 1820.0 * 48, ga = 1.5 * a / 10,
                                      gb = 1.5 * bb / 10;
                         const P c{100, 200};
                         b.quad({c.x - a, c.y - bb}, {c.x + a, c.y - bb}, {c.x + a, c.y + bb}, {c.x - a, c.y + bb});
                         b.quad({c.x - a + ga, c.y - bb + gb}, {c.x + a - ga, c.y - bb + gb},
                                {c.x + a - ga, c.y + bb - gb}, {c.x - a + ga, c.y + bb - gb});
                         return b.recs;
                     }});
    // Round column: two circles, radius a and a - a / 10.
    cases.push_back({"round column", {1000, 2000, 0, 0, 15, 150, 0, 0}, [](double, int) {
                         const double a = 150 / 1820.0 * 48;
                         Rec c1{4, {100, 200}, {}, a}, c2{4, {100, 200}, {}, a - a / 10};
                         return std::vector<Rec>{c1, c2};
                     }});
    return cases;
}

TEST_F(PlanDxfFigures, EveryKindAtEveryScaleAsWorkedByHand) {
    for (int scale = 1; scale <= 4; ++scale) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name + " scale " + std::to_string(scale));
            const auto got = Convert(c.fields, scale);
            const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
            const std::vector<Rec> want = c.expect(fr.h, scale);
            ASSERT_EQ(got.size(), want.size());
            const shared::dxf::SheetSize sh = shared::dxf::PaperSheet(3);
            const auto X = [&](double x) { return 10 * fr.X(x) - sh.W; };
            const auto Y = [&](double y) { return 10 * fr.Y(y) - sh.H; };
            for (size_t i = 0; i < want.size(); ++i) {
                SCOPED_TRACE("record " + std::to_string(i));
                const Rec& w = want[i];
                const WorkRecord& g = got[i];
                EXPECT_EQ(g.kind, w.kind);
                if (w.kind == 4 || w.kind == 5) {
                    EXPECT_NEAR(g.v[0], X(w.a.x), 0.05);
                    EXPECT_NEAR(g.v[1], Y(w.a.y), 0.05);
                    EXPECT_NEAR(g.v[2], 10 * w.r * fr.f, 0.05);
                    if (w.kind == 5) {
                        EXPECT_NEAR(g.v[3], w.a1 / 10.0, 1e-9);
                        EXPECT_NEAR(g.v[4], (w.a2 < w.a1 ? w.a2 + 3600 : w.a2) / 10.0, 1e-9);
                    }
                } else {
                    EXPECT_NEAR(g.v[0], X(w.a.x), 0.05);
                    EXPECT_NEAR(g.v[1], Y(w.a.y), 0.05);
                    EXPECT_NEAR(g.v[2], X(w.b.x), 0.05);
                    EXPECT_NEAR(g.v[3], Y(w.b.y), 0.05);
                }
            }
        }
    }
}

// A shutter and a long wall converted at 1/200, read back by ezdxf: the
// shutter is one dotted line on the dotted layer, the wall keeps its studs.
TEST_F(PlanDxfFigures, ShutterAndStudsAtOneTo200ReadByAnOutsideReader) {
    testing_support::TempProgramFolder tmp;
    ResetDesignModel();
    ProjectSettings(8) = 105;
    ProjectSettings(9) = 2;
    ModuleSize = 1820;
    SheetLayoutTable(1, 1) = 140, SheetLayoutTable(1, 2) = 100, SheetLayoutTable(1, 3) = 1;
    SheetLayoutTable(1, 6) = 1, SheetLayoutTable(1, 7) = 4;
    const std::array<int, 8> elems[] = {{0, 0, 1920, 0, 1, 0, 0, 0}, {0, 1000, 960, 1000, 7, 0, 0, 0}};
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, e + 1) = int16_t(elems[e][size_t(k)]);
    PlanElementNext(1, 1) = 3;
    OutputPlanTable = PlanElementTable;
    WorkWriter w(shared::dxf::PaperSheet(3));
    StdDxfBody(w, 1, 0);
    const QString work = tmp.file(QStringLiteral("DXF.DUM")), path = tmp.file(QStringLiteral("PLAN.DXF"));
    w.commit(work);
    StdDxfWrite(work, path, {1, 3, 1, QStringLiteral("ABC___M.DXF")});
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/dxfout/tests/list_lines.py")), path});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    int wallLines = 0, dotted = 0;
    for (const QString& line : QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        ASSERT_EQ(f.size(), 7) << line.toStdString();
        if (f[1] == QStringLiteral("1")) {
            ++wallLines;
            EXPECT_NE(f[2], QStringLiteral("DASHDOT")) << line.toStdString();
        } else if (f[1] == QStringLiteral("121")) {
            ++dotted;
            EXPECT_EQ(f[2], QStringLiteral("DOT"));
            // Level, h inside both ends of the 96-unit shutter.
            EXPECT_EQ(f[4], f[6]);
            const DxfFloorFrame fr = DxfFloorFrameOf(1, 3, 1820, 105);
            EXPECT_NEAR(std::fabs(f[5].toDouble() - f[3].toDouble()), (96 - 2 * fr.h) * fr.f * 10, 1e-2);  // hundredths of a mm
        } else {
            ADD_FAILURE() << line.toStdString();
        }
    }
    // Four lines and seven studs (24 to 168) of four lines each.
    EXPECT_EQ(wallLines, 4 + 7 * 4);
    EXPECT_EQ(dotted, 1);
}

}  // namespace
}  // namespace design::plan
