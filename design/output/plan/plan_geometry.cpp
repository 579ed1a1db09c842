/*
 * Converts plan elements into drawing operations. ElementOps picks a routine by the element's
 * kind; for walls and openings that routine opens a Frame from the end points, lays out its points
 * as distances along (a) and across (b) the element, and hands them to the builders, which append
 * to the caller's list. Element coordinates arrive in tenths of a canvas unit and leave in whole
 * units, in single precision. The order of the list matters, because a line type stays in force
 * for whatever follows it. A zero-length opening or wall, or a zero module size, ends in run error
 * 11.
 */
#include "design/output/plan/plan_geometry.h"

#include "base/numbers.h"
#include "base/run_error.h"

#include <algorithm>
#include <cmath>

namespace design::plan {

namespace {

// Narrowing to float happens here, at the last step, so the frame arithmetic before it runs in
// double.
PtF F(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Gives a square root its lost sign back in TobukuroPlot; zero stays zero.
double Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// A rectangle of the frame: C1, C2 from (a1, b1), (a2, b1) and C4, C3 from
// (a1, b2), (a2, b2), drawn C1, C2, C3, C4.
void FrameRect(PlanOps& ops, const Frame& fr, Base bp, double a1, double a2, double b1, double b2) {
    AddQuad(ops, FramePts(fr, bp, a1, b1), FramePts(fr, bp, a2, b1), FramePts(fr, bp, a2, b2),
            FramePts(fr, bp, a1, b2));
}

// A rectangle from two opposite corners: C2 = (C3.x, C1.y), C4 = (C1.x, C3.y).
void CornerRect(PlanOps& ops, PtF c1, PtF c3) { AddQuad(ops, c1, {c3.x, c1.y}, c3, {c1.x, c3.y}); }

}  // namespace

// A module is 96 canvas units wide, so 48 / module scales a full thickness straight to its half:
// 120 mm on a 1820 module gives about 3.16. The zero test must come before the division.
double HalfWallUnits(int moduleSize, int wallMm) {
    if (moduleSize == 0) throw base::RunError(11);
    return 48.0 / moduleSize * wallMm;
}

// ---- Frame -------------------------------------------------------------------

Frame OpenFrame(const PlanElem& e) {
    // For (0, 0) to (300, 400) this gives D = 500, c = 0.6, s = -0.8 and L = 50; s is negative
    // because y grows downwards and the element falls on paper. The zero test protects both
    // divisions by D.
    Frame fr;
    const double dx = double(e.x2) - e.x1, dy = double(e.y2) - e.y1;
    fr.D = std::sqrt(dx * dx + dy * dy);
    if (fr.D == 0) throw base::RunError(11);
    fr.c = dx / fr.D;
    fr.s = (double(e.y1) - e.y2) / fr.D;
    fr.L = fr.D / 10;
    return fr;
}

// Rounding touches the anchor point only; direction and length in the Frame still come from the
// unrounded end points.
Base BaseOf(float x, float y) { return {double(base::CInt(x)), double(base::CInt(y))}; }

// The b axis is the a axis turned a quarter. For an element running left to right (c = 1, s = 0),
// a goes right and b goes down the paper: base (100, 200) with a = 5, b = 2 gives (15, 22).
PtF FramePts(const Frame& fr, Base bp, double a, double b) {
    return F(bp.x / 10.0 + a * fr.c + b * fr.s, bp.y / 10.0 + b * fr.c - a * fr.s);
}

// Two bases let a line be anchored at both ends of an element: a negative a2 steps back from the
// far end, so no length is needed.
void FrameLine(PlanOps& ops, const Frame& fr, Base bs, double a1, double b1, Base be, double a2, double b2) {
    AddLine(ops, FramePts(fr, bs, a1, b1), FramePts(fr, be, a2, b2));
}

void OpenFaceLines(PlanOps& ops, const Frame& fr, const PlanElem& e, double t) {
    const Base bs = BaseOf(e.x1, e.y1), be = BaseOf(e.x2, e.y2);
    FrameLine(ops, fr, bs, t, -t, be, -t, -t);
    FrameLine(ops, fr, bs, t, t, be, -t, t);
}

// ---- Builders ------------------------------------------------------------------

void AddLine(PlanOps& ops, PtF p, PtF q, bool tenth) {
    PlanOp op;
    op.kind = OpKind::Line;
    op.pts = {p, q};
    op.tenth = tenth;
    ops.push_back(std::move(op));
}

void AddQuad(PlanOps& ops, PtF c1, PtF c2, PtF c3, PtF c4) {
    PlanOp op;
    op.kind = OpKind::Chain;
    op.pts = {c1, c2, c3, c4, c1};
    ops.push_back(std::move(op));
}

void AddArc(PlanOps& ops, PtF centre, float r, int16_t a1, int16_t a2) {
    PlanOp op;
    op.kind = OpKind::Arc;
    op.pts = {centre};
    op.r = r;
    op.a1 = a1;
    op.a2 = a2;
    ops.push_back(std::move(op));
}

// Takes four corners without repeating the first, unlike AddQuad. Callers pass (dx, dy) in
// different scales, tenths for walls and canvas units for columns, so it must be read as a
// direction and not as a length.
void AddFill(PlanOps& ops, PtF c1, PtF c2, PtF c3, PtF c4, double dx, double dy) {
    PlanOp op;
    op.kind = OpKind::Fill;
    op.pts = {c1, c2, c3, c4};
    op.dx = dx;
    op.dy = dy;
    ops.push_back(std::move(op));
}

// The type holds until the next LineType operation, so routines here that change it append Solid
// after their own lines.
void AddLineType(PlanOps& ops, LineKind lt) {
    PlanOp op;
    op.kind = OpKind::LineType;
    op.lt = lt;
    ops.push_back(std::move(op));
}

// ---- Walls ---------------------------------------------------------------------

bool RoomTriHit(const RoomRec& r, int16_t px, int16_t py) {
    // Corners A, B and C sit in fields 1-4, 6 and 7; field 5 between them is the room type. The
    // 64-bit integers keep the products of 16-bit coordinates below exact.
    const long long xa = r[1], ya = r[2], xb = r[3], yb = r[4], xc = r[6], yc = r[7];
    const long long xp = px, yp = py;
    // At corner C itself there is no ray to follow, so the point counts as outside.
    if (xc == xp && yc == yp) return false;
    // Side AB and the line through C and p are both written as a*x + b*y = c.
    const long long a1 = yb - ya, b1 = xa - xb, c1 = xa * (yb - ya) - ya * (xb - xa);
    const long long a2 = yc - yp, b2 = xp - xc, c2 = xp * (yc - yp) - yp * (xc - xp);
    const long long det = a1 * b2 - b1 * a2;
    // Zero means the two lines are parallel, or A and B coincide, so there is no single crossing
    // to test.
    if (det == 0) return false;
    // The crossing by Cramer's rule. Dividing once, at the end, leaves whole-number results exact,
    // which the inclusive tests below need when a side is level or upright and its range shrinks
    // to one value.
    const double X = double(b2 * c1 - b1 * c2) / double(det);
    const double Y = double(a1 * c2 - a2 * c1) / double(det);
    const auto between = [](double v, double lo, double hi) { return std::min(lo, hi) <= v && v <= std::max(lo, hi); };
    // With A (0, 0), B (100, 0), C (0, 100) and p (20, 20) the crossing is (25, 0): p lies between
    // C and it, and it lies on AB, so p is inside. For p (20, -20) the crossing comes at x = 16.7,
    // short of p, and the test fails.
    return between(double(xp), double(xc), X) && between(double(yp), double(yc), Y) &&
           between(X, double(xa), double(xb)) && between(Y, double(ya), double(yb));
}

WashitsuFlags WashitsuSide(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::vector<RoomRec>& rooms) {
    // The probes stand 80 PlanCoord, 8 canvas units, to either side of the rounded midpoint. Their
    // order fixes which flag they set, and WallPlot relies on that order.
    const int16_t mx = base::CInt((double(x1) + x2) / 2), my = base::CInt((double(y1) + y2) / 2);
    int16_t pax, pay, pbx, pby;
    if (x1 == x2) {
        pax = base::I16(mx - 80LL), pay = my, pbx = base::I16(mx + 80LL), pby = my;
    } else if (y1 == y2) {
        pax = mx, pay = base::I16(my + 80LL), pbx = mx, pby = base::I16(my - 80LL);
    } else {
        // On a slanted wall the step is split along the perpendicular. With slope 1 and midpoint
        // (100, 100), e is 56.57, so the first probe is (43, 157) and the second (157, 43). x is
        // worked out from the already rounded y.
        const double g = (double(y2) - y1) / (double(x2) - x1);
        const double e = std::sqrt(80.0 * 80.0 / (g * g + 1));
        pay = base::CInt(my + e);
        pax = base::CInt(-g * (pay - my) + mx);
        pby = base::CInt(my - e);
        pbx = base::CInt(-g * (pby - my) + mx);
    }
    WashitsuFlags w;
    for (const RoomRec& r : rooms) {
        // Rooms of another type never set a flag, so a wall beside none of type 2 returns both
        // flags false.
        if (r[5] != 2) continue;
        // Below 10000 in field 8 the room is a rectangle held in fields 1-4, which must name the
        // smaller corner first for the test to match; otherwise it is a triangle. Points on the
        // border count as inside.
        if (r[8] < 10000) {
            if (r[1] <= pax && pax <= r[3] && r[2] <= pay && pay <= r[4]) w.fa = true;
            if (r[1] <= pbx && pbx <= r[3] && r[2] <= pby && pby <= r[4]) w.fb = true;
        } else {
            if (RoomTriHit(r, pax, pay)) w.fa = true;
            if (RoomTriHit(r, pbx, pby)) w.fb = true;
        }
        if (w.fa && w.fb) break;
    }
    return w;
}

// Style 2 adds nothing, style 1 goes on to the detailed drawing, and other styles become one
// filled quadrilateral that stops t short of both ends.
void WallPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const double t = g.t;
    if (g.wallStyle == 2) return;
    if (g.wallStyle != 1) {
        const Frame fr = OpenFrame(e);
        const Base bs = BaseOf(e.x1, e.y1), be = BaseOf(e.x2, e.y2);
        const PtF c1 = FramePts(fr, bs, t, -t), c2 = FramePts(fr, be, -t, -t);
        const PtF c4 = FramePts(fr, bs, t, t), c3 = FramePts(fr, be, -t, t);
        AddFill(ops, c1, c2, c3, c4, double(e.x2) - e.x1, double(e.y2) - e.y1);
        return;
    }
    // The raw fields are used here because rooms are stored in absolute PlanCoord, while x1..y2
    // are relative to the drawing's corner.
    const WashitsuFlags w = WashitsuSide(e.f[1], e.f[2], e.f[3], e.f[4], g.rooms);
    const Frame fr = OpenFrame(e);
    Base bs = BaseOf(e.x1, e.y1), be = BaseOf(e.x2, e.y2);
    const int h = (e.f[5] / 100) % 10;
    // The hundreds digit of field 5 sits above the two kind digits. A 3 gives a plain box that
    // runs t past both ends, without inner lines or studs.
    if (h == 3) {
        FrameRect(ops, fr, bs, -t, fr.L + t, -t, t);
        return;
    }
    // The probe beside the b > 0 face: the first probe (larger y; smaller x
    // for a vertical wall) when the b > 0 normal points its way. Walls stored
    // in the plan input's order keep FA for b > 0; a wall stored the other
    // way round takes the flags of its own faces.
    const double px = e.f[1] == e.f[3] ? -1 : 0, py = e.f[1] == e.f[3] ? 0 : 1;
    // These are the factors of b in FramePts. A level wall stored left to right has (0, 1) and
    // agrees with its probe; stored right to left it has (0, -1), the product turns negative and
    // the flags change places.
    const double nx = fr.s, ny = fr.c;  // plan direction of b > 0
    bool fa = w.fa, fb = w.fb;
    if (e.f[1] != e.f[3] && e.f[2] != e.f[4]) {
        // Slanted: the first probe lies on the side of larger y.
        if (ny < 0) std::swap(fa, fb);
    } else if (nx * px + ny * py < 0) {
        std::swap(fa, fb);
    }
    const double iB = fb ? 0.8 * t : 1.2, iA = fa ? 0.8 * t : 1.2;
    const double bB = -t + iB, bA = t - iA;
    FrameLine(ops, fr, bs, t, -t, be, -t, -t);
    FrameLine(ops, fr, bs, t, bB, be, -t, bB);
    FrameLine(ops, fr, bs, t, t, be, -t, t);
    FrameLine(ops, fr, bs, t, bA, be, -t, bA);
    if (g.scaleChoice > 2 && !g.dxf) return;
    // Walls reaching no more than 24 canvas units in x and in y get no studs. Anything passing
    // this test is longer than 24, so the first stud, drawn before the loop checks the length,
    // still falls inside the wall.
    if (std::fabs(e.x2 - e.x1) <= 240.f && std::fabs(e.y2 - e.y1) <= 240.f) return;
    be = bs;
    // Studs are 1.4 wide, 24 apart, and span the gap between the inner lines. For L = 96 they
    // stand at 24, 48 and 72: the limit is 70, and it is tested after drawing, so the stud at 72
    // is the last.
    for (int j = 1;; ++j) {
        const int16_t p = base::I16(24LL * j);
        FrameRect(ops, fr, bs, p - 0.7, p + 0.7, bB, bA);
        if (!(p < fr.L - 26)) return;
    }
}

std::vector<shared::PlanSeg> WallPiecesOf(const PlanElem& e, const PlanGeom& g) {
    // Openings are absolute, so the wall goes in by its raw fields, and 10 * t brings the half
    // thickness to the same PlanCoord scale.
    return shared::WallPieces({e.f[1], e.f[2], e.f[3], e.f[4]}, g.openings, 10 * g.t);
}

// A wall as its pieces between the openings that sit in it, each drawn as a
// wall of its own (its 和室 side found from its own midpoint).
void WallPiecesPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    if (g.openings.empty()) return WallPlot(e, g, ops);
    // Absolute minus relative gives the corner: field 1 of 1200 with x1 = 200 means 1000, so a
    // piece starting at 1500 gets x1 = 500.
    const float x0 = e.f[1] - e.x1, y0 = e.f[2] - e.y1;  // the drawing's corner
    for (const shared::PlanSeg& p : WallPiecesOf(e, g)) {
        // The copy keeps field 5, and so the wall's kind and its hundreds digit. Both sets of end
        // points must change together, because WallPlot probes rooms with the raw fields but draws
        // from the relative ones.
        PlanElem piece = e;
        piece.f[1] = p.x1, piece.f[2] = p.y1, piece.f[3] = p.x2, piece.f[4] = p.y2;
        piece.x1 = p.x1 - x0, piece.y1 = p.y1 - y0, piece.x2 = p.x2 - x0, piece.y2 = p.y2 - y0;
        WallPlot(piece, g, ops);
    }
}

void BayWallPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    // The whole box is measured from the rounded start point, using the unrounded length, so both
    // ends sit on one base.
    const Frame fr = OpenFrame(e);
    FrameRect(ops, fr, BaseOf(e.x1, e.y1), g.t, fr.L - g.t, -g.t, g.t);
}

// ---- Sliding doors -------------------------------------------------------------

void HikiPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const double t = g.t;
    const Frame fr = OpenFrame(e);
    const double L = fr.L;
    const Base bp = BaseOf(e.x1, e.y1);
    // Field 6 packs several digits: ten-thousands for the frame, thousands for the number of
    // panels, the last two for the shutter box. 12005 reads as frame 1, two panels, box position
    // 1.
    int n = (e.f[6] / 1000) % 10;
    if (n == 0) n = 2;
    const int F = e.f[6] / 10000;
    for (int k = 1; k <= n - 1; ++k) {
        // The clear width is divided evenly: L = 96 and t = 3 put the marks at 48 for two panels,
        // and at 33 and 63 for three. They reach t beyond each wall face.
        const double p = t + (L - 2 * t) / n * k;
        FrameLine(ops, fr, bp, p, -2 * t, bp, p, 2 * t);
    }
    const auto panel = [&](double a1, double a2, double b1, double b2) { FrameRect(ops, fr, bp, a1, a2, b1, b2); };
    // Neighbouring panels run 4 units past their division line on both sides and lie on separate
    // tracks across b, so they overlap by 8 without touching. In the last layout one rectangle
    // stands for the two middle panels; panel counts other than 2 and 3 land there too.
    if (n == 2) {
        panel(t, L / 2 + 4, -1, -0.1);
        panel(L / 2 - 4, L - t, 0.1, 1);
    } else if (n == 3) {
        panel(t, L / 3 + 4, -1.5, -0.6);
        panel(L / 3 - 4, L / 3 * 2 + 4, -0.4, 0.5);
        panel(L / 3 * 2 - 4, L - t, 0.7, 1.6);
    } else {
        panel(t, L / 4 + 4, -1, -0.1);
        panel(L / 4 - 4, L / 4 * 3 + 4, 0.1, 1);
        panel(L / 4 * 3 - 4, L - t, -1, -0.1);
    }
    const auto line = [&](double a1, double b1, double a2, double b2) { FrameLine(ops, fr, bp, a1, b1, bp, a2, b2); };
    // Frames 1 and 2 draw the same four edges, faces and jambs, in a different stroke order; other
    // values leave the jambs open.
    if (F == 1) {
        line(t, -t, L - t, -t);
        line(t, -t, t, t);
        line(L - t, -t, L - t, t);
        line(t, t, L - t, t);
    } else if (F == 2) {
        line(t, t, L - t, t);
        line(t, t, t, -t);
        line(L - t, t, L - t, -t);
        line(t, -t, L - t, -t);
    } else {
        line(t, -t, L - t, -t);
        line(t, t, L - t, t);
    }
    if (e.f[7] > 0 && e.f[8] > 0) TobukuroPlot(e, g, ops);
}

// Positions repeat in four runs of codes, 5-8, 17-20, 23-26 and 29-32. Positions 1 and 2 put the
// box at the start of the door, 3 and 4 at its far end, once TobukuroPlot has ordered the ends.
int TobukuroPos(int16_t field6) {
    switch (field6 % 100) {
    case 5: case 17: case 23: case 29: return 1;
    case 6: case 18: case 24: case 30: return 2;
    case 7: case 19: case 25: case 31: return 3;
    case 8: case 20: case 26: case 32: return 4;
    default: return 0;
    }
}

void TobukuroPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const double t = g.t;
    if (e.f[7] <= 0) return;
    int q = TobukuroPos(e.f[6]);
    if (q == 0) return;
    float x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
    const bool vertical = x1 == x2, horizontal = !vertical && y1 == y2;
    // This must precede the swaps below, which wipe out the stored direction it depends on.
    if (vertical && y1 < y2 && q == 1) q = 3;
    if (vertical) {
        // From here on the start is the upper end of a vertical door and the left end of any
        // other.
        if (y1 > y2) std::swap(y1, y2);
    } else if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    double sigma;
    if (horizontal) sigma = (q == 1 || q == 4) ? 1 : -1;
    else if (vertical) sigma = (q == 2 || q == 3) ? 1 : -1;
    else sigma = (q == 1 || q == 4) ? 1 : -1;
    // Distances from the wall's centre line, signed by side: c is the wall face, a the inner face
    // of the front board, d its thickness and b the dotted line halfway. With t = 3 they are 3, 8,
    // 1 and 5.5.
    const double a = sigma * (t + 5), c = sigma * t, d = sigma;
    double b = sigma * (t + 2.5);
    if (horizontal && q == 4) b = t + 3;
    const float xs = x1 / 10, ys = y1 / 10, xe = x2 / 10, ye = y2 / 10;
    PtF from, to;
    if (horizontal || vertical) {
        const bool atStart = q <= 2;
        if (horizontal && atStart) {
            // For xs = 100, ys = 50, t = 3 and position 1, the front board covers x 100 to 56 and
            // y 58 to 59, the end board joins it to the wall face at y = 53, and the dotted line
            // runs at y = 55.5 from x 100 to 60. The other branches mirror this.
            CornerRect(ops, F(xs, ys + a), F(xs - 44, ys + a + d));
            CornerRect(ops, F(xs - 44, ys + a), F(xs - 43, ys + c));
            from = F(xs, ys + b), to = F(xs - 40, ys + b);
        } else if (vertical && atStart) {
            CornerRect(ops, F(xs + a, ys), F(xs + a + d, ys - 44));
            CornerRect(ops, F(xs + a, ys - 44), F(xs + c, ys - 43));
            from = F(xs + b, ys), to = F(xs + b, ys - 40);
        } else if (horizontal) {
            CornerRect(ops, F(xe, ys + a), F(xe + 44, ys + a + d));
            CornerRect(ops, F(xe + 44, ys + a), F(xe + 43, ys + c));
            from = F(xe, ys + b), to = F(xe + 40, ys + b);
        } else {
            CornerRect(ops, F(xs + a, ye), F(xs + a + d, ye + 44));
            CornerRect(ops, F(xs + a, ye + 44), F(xs + c, ye + 43));
            from = F(xs + b, ye), to = F(xs + b, ye + 40);
        }
    } else {
        double gx, gy, e1, e2;
        const auto at = [&](float v) { return g.dxf ? double(v) : double(base::CInt(v)); };
        if (q <= 2) {
            gx = at(xs), gy = at(ys), e1 = -44, e2 = -43;
        } else {
            gx = at(xe), gy = at(ye), e1 = 44, e2 = 43;
        }
        const double gr = (double(y2) - y1) / (double(x2) - x1);
        // Steps o along the perpendicular to the door; y takes the sign of o. At slope 1, o = 5
        // gives (-3.54, 3.54). The slope is finite because vertical doors went the other way.
        const auto off = [gr](double o) {
            const double oy = std::sqrt(o * o / (gr * gr + 1)) * Sign(o);
            return std::pair{-gr * oy, oy};
        };
        const auto [ax, ay] = off(a);
        const auto [bx, by] = off(b);
        const auto [cx, cy] = off(c);
        // Offsets a and b differ by 2.5 along one perpendicular, so this is a unit vector pointing
        // outwards, and the front board becomes 1 thick.
        const double nx = (ax - bx) / 2.5, ny = (ay - by) / 2.5;
        const auto wallPt = [&](double ee) {
            // Moves ee along the door from its chosen end. A negative ee goes left, which leads
            // away from the opening because the ends are ordered by x.
            const double qx = std::sqrt(ee * ee / (gr * gr + 1)) * Sign(ee) + gx;
            return std::pair{qx, gr * (qx - gx) + gy};
        };
        const auto [q1x, q1y] = wallPt(e1);
        const auto [q2x, q2y] = wallPt(e2);
        AddQuad(ops, F(q1x + cx, q1y + cy), F(q1x + ax, q1y + ay), F(q2x + ax, q2y + ay), F(q2x + cx, q2y + cy));
        const PtF b1 = F(gx + ax, gy + ay), b2 = F(q1x + ax, q1y + ay);
        AddQuad(ops, b1, b2, F(b2.x + nx, b2.y + ny), F(b1.x + nx, b1.y + ny));
        from = F(gx + bx, gy + by), to = F(q2x + bx, q2y + by);
    }
    AddLineType(ops, LineKind::Dot25);
    AddLine(ops, from, to);
    AddLineType(ops, LineKind::Solid);
}

// ---- Hinged and folding doors ----------------------------------------------------

void DoorLeaf(PlanOps& ops, const Frame& fr, Base bp, double L, int v, int sideDigit, double t) {
    double ah, ai, th;
    // The leaf's long edges stand 1 apart, ah nearer the hinge end and ai towards the opening.
    // With L = 96 and t = 3 they are 3.6 and 4.6 at the start, or 92.4 and 91.4 at the far end.
    if (v == 1) {
        ah = L - 1.2 * t, ai = ah - 1, th = Pi / 2;
    } else {
        ah = 1.2 * t, ai = ah + 1, th = 0;
    }
    double sigma = -1;
    // The side digit mirrors the leaf across the wall and moves the quarter circle. Before the
    // door's own slope is added it starts at 0 or 90 degrees for v 0 and 1, and at 270 or 180 with
    // the side digit set.
    if (sideDigit != 0) {
        sigma = 1;
        th += v == 0 ? 3 * Pi / 2 : Pi / 2;
    }
    const double tip = sigma * (L - 1.3 * t), root = sigma * t;
    const PtF c1 = FramePts(fr, bp, ah, tip), c2 = FramePts(fr, bp, ah, root);
    const PtF c4 = FramePts(fr, bp, ai, tip), c3 = FramePts(fr, bp, ai, root);
    AddQuad(ops, c1, c2, c3, c4);
    const double d = std::hypot(double(c4.x) - c3.x, double(c4.y) - c3.y);
    // The radius is kept whole and a little under the leaf's length: 89.1 gives 88.
    const float rho = static_cast<float>(std::floor(d - 0.5));
    // This is the arc sine of s; 1.00001 keeps the root above zero for an upright door. The result
    // covers only -90 to 90 degrees, which is why a reversed door needs the turn below.
    double phi = std::atan(fr.s / std::sqrt(1.00001 - fr.s * fr.s));
    // A door stored right to left: its own direction, so the arc meets the leaf.
    const bool reversed = fr.c < 0;
    if (reversed) phi = Pi - phi;
    th += phi;
    if (reversed && th >= 2 * Pi) th -= 2 * Pi;
    double te;
    // Both angles are brought within one full turn, so they fit in 16 bits as tenths of a degree.
    // A start of -30 becomes 330 with its end at 60, an arc that runs through 0.
    if (th < 0) {
        th += 2 * Pi;
        te = th - 3 * Pi / 2;
        if (te < 0) te += 2 * Pi;
    } else {
        te = th + Pi / 2;
        if (te > 2 * Pi) te -= 2 * Pi;
    }
    AddArc(ops, c3, rho, base::CInt(th * (180 / Pi) * 10), base::CInt(te * (180 / Pi) * 10));
}

void DoorPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const int v = e.f[6] / 10000, side = (e.f[6] / 1000) % 10;
    const Frame fr = OpenFrame(e);
    OpenFaceLines(ops, fr, e, g.t);
    const Base bp = BaseOf(e.x1, e.y1);
    FrameLine(ops, fr, bp, fr.L / 2, -10, bp, fr.L / 2, 10);
    // Above 1 the door is double: the second leaf starts from the midpoint but is hinged at its
    // own far end, which is the end of the element.
    if (v > 1) {
        const double half = fr.L / 2;
        DoorLeaf(ops, fr, bp, half, 0, side, g.t);
        const Base mid = g.dxf ? Base{(e.x1 + e.x2) / 2.0f, (e.y1 + e.y2) / 2.0f}
                               : Base{double(base::CInt((double(e.x1) + e.x2) / 2)),
                                      double(base::CInt((double(e.y1) + e.y2) / 2))};
        DoorLeaf(ops, fr, mid, half, 1, side, g.t);
    } else {
        DoorLeaf(ops, fr, bp, fr.L, v, side, g.t);
    }
}

void OridoPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const double t = g.t;
    const int v = e.f[6] / 10000, side = (e.f[6] / 1000) % 10;
    const Frame fr = OpenFrame(e);
    OpenFaceLines(ops, fr, e, t);
    const Base bp = BaseOf(e.x1, e.y1);
    // Two folds, each a quarter of the length, rise to a peak and come back to the wall face. With
    // L = 80, t = 3 and v = 0 they turn at a = 3, 23 and 43, and the peak stands 23 from the
    // centre line.
    const double a0 = v == 1 ? fr.L / 2 - t : t, sg = side != 0 ? 1 : -1, q = fr.L / 4;
    AddQuad(ops, FramePts(fr, bp, a0, sg * t), FramePts(fr, bp, a0 + q, sg * (t + q)),
            FramePts(fr, bp, a0 + q, sg * (t + q + 1.3)), FramePts(fr, bp, a0, sg * (t + 1.3)));
    AddQuad(ops, FramePts(fr, bp, a0 + q, sg * (t + q)), FramePts(fr, bp, a0 + 2 * q, sg * t),
            FramePts(fr, bp, a0 + 2 * q, sg * (t + 1.3)), FramePts(fr, bp, a0 + q, sg * (t + q + 1.3)));
}

// ---- Single sliding door, window, shutter, hanging wall ---------------------------

void KatabikiPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const double t = g.t;
    const int v = e.f[6] / 10000, side = (e.f[6] / 1000) % 10;
    const Frame fr = OpenFrame(e);
    const double L = fr.L;
    OpenFaceLines(ops, fr, e, t);
    const Base bp = BaseOf(e.x1, e.y1);
    // p starts the half with the wall part and q the half with the panel; v = 1 exchanges them.
    // With L = 80, t = 3 and v = 0 the wall part runs 3 to 43, the panel 37 to 77, and the cross
    // mark is at 55.5.
    const double p = v == 1 ? L / 2 - t : t, q = v == 1 ? t : L / 2 - t;
    const double sg = side != 0 ? 1 : -1;
    const double m = q + (L - 2 * t) / 4;
    FrameLine(ops, fr, bp, m, -10, bp, m, 10);
    FrameRect(ops, fr, bp, p, p + L / 2, -sg * t, 0);
    FrameRect(ops, fr, bp, q, q + L / 2, 1.2 * sg, 0);
    // The travel line covers the stretch the panel slides into, clear of the panel itself: 3 to 37
    // in the same example, 41.5 to 77 for v = 1.
    const double as = v == 1 ? t + (L - t) / 2 : t, ae = v == 1 ? L - t : L / 2 - t;
    const PtF p1 = FramePts(fr, bp, as, 1.4 * sg), p2 = FramePts(fr, bp, ae, 1.4 * sg);
    // Written through PlanCoord tenths and back, in single precision.
    AddLineType(ops, LineKind::Dot);
    AddLine(ops, p1, p2, true);
    AddLineType(ops, LineKind::Solid);
}

void FixPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const Frame fr = OpenFrame(e);
    OpenFaceLines(ops, fr, e, g.t);
    FrameLine(ops, fr, BaseOf(e.x1, e.y1), g.t, 0, BaseOf(e.x2, e.y2), -g.t, 0);
}

void ShutterPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const Frame fr = OpenFrame(e);
    AddLineType(ops, g.dxf ? LineKind::Dot : LineKind::Dash);
    FrameLine(ops, fr, BaseOf(e.x1, e.y1), g.t, 0, BaseOf(e.x2, e.y2), -g.t, 0);
    AddLineType(ops, LineKind::Solid);
}

void TarekabePlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const Frame fr = OpenFrame(e);
    AddLineType(ops, LineKind::Dot);
    OpenFaceLines(ops, fr, e, g.t);
    AddLineType(ops, LineKind::Solid);
}

// ---- Columns ---------------------------------------------------------------------

ColumnSize HasiraSize(const PlanElem& e, int moduleSize) {
    // Fields 6 and 7 are full widths, scaled as in HalfWallUnits, so hx and hy come out as half
    // widths: 600 on a 1820 module gives 15.8. fx and fy are a tenth of those.
    if (moduleSize == 0) throw base::RunError(11);
    ColumnSize z;
    z.hx = double(e.f[6]) / moduleSize * 48;
    z.hy = double(e.f[7]) / moduleSize * 48;
    z.fx = 0.1 * z.hx;
    z.fy = 0.1 * z.hy;
    return z;
}

void HasiraPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const double t = g.t;
    Frame fr;
    // A column has one point and no length, so its direction is read from fields 3 and 4, stored
    // as sine and cosine times 10000. D and L stay zero, which FramePts does not use.
    fr.s = e.f[3] / 10000.0;
    fr.c = e.f[4] / 10000.0;
    // Without a direction the four corners would fall on one point; a quarter turn gives a square
    // parallel to the axes.
    if (fr.s == 0 && fr.c == 0) fr.s = 1;
    const Base bp = BaseOf(e.x1, e.y1);
    const PtF c1 = FramePts(fr, bp, -t, -t), c2 = FramePts(fr, bp, t, -t);
    const PtF c4 = FramePts(fr, bp, -t, t), c3 = FramePts(fr, bp, t, t);
    if (g.wallStyle == 3) {
        AddFill(ops, c1, c2, c3, c4, double(c2.x) - c1.x, double(c2.y) - c1.y);
        return;
    }
    AddQuad(ops, c1, c2, c3, c4);
    if ((e.f[5] / 100) % 10 == 3) return;
    AddLine(ops, c1, c3);
    AddLine(ops, c2, c4);
}

void HanHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const double X = base::CInt(e.x1 / 10), Y = base::CInt(e.y1 / 10);
    // Kind 9 is halved in x, kind 10 in y. The centre is rounded to a whole canvas unit first.
    const double ex = e.kind() == 9 ? g.t / 2 : g.t, ey = e.kind() == 9 ? g.t : g.t / 2;
    PlanOp op;
    op.kind = OpKind::Chain;
    op.pts = {F(X - ex, Y - ey), F(X + ex, Y - ey), F(X + ex, Y + ey), F(X - ex, Y + ey), F(X - ex, Y - ey)};
    ops.push_back(std::move(op));
}

void HHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const ColumnSize z = HasiraSize(e, g.moduleSize);
    const double hx = z.hx, hy = z.hy, fx = z.fx, fy = z.fy;
    const double cx = e.x1 / 10.0f, cy = e.y1 / 10.0f;
    std::vector<std::pair<double, double>> p;
    // Kind 12 has its flanges above and below, kind 13 left and right. A flange is one fx or fy
    // thick and the web twice that: with hx = 15, the web of kind 12 is 3 wide.
    if (e.kind() == 12)
        p = {{-hx, -hy}, {hx, -hy},      {hx, -hy + fy}, {fx, -hy + fy},  {fx, hy - fy},   {hx, hy - fy},
             {hx, hy},   {-hx, hy},      {-hx, hy - fy}, {-fx, hy - fy},  {-fx, -hy + fy}, {-hx, -hy + fy}};
    else
        p = {{-hx, -hy}, {-hx + fx, -hy}, {-hx + fx, -fy}, {hx - fx, -fy},  {hx - fx, -hy},  {hx, -hy},
             {hx, hy},   {hx - fx, hy},   {hx - fx, fy},   {-hx + fx, fy},  {-hx + fx, hy},  {-hx, hy}};
    PlanOp op;
    op.kind = OpKind::Chain;
    for (const auto& [dx, dy] : p) op.pts.push_back(F(cx + dx, cy + dy));
    op.pts.push_back(op.pts.front());
    ops.push_back(std::move(op));
}

void KakuHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const ColumnSize z = HasiraSize(e, g.moduleSize);
    // The inner outline lies 15 percent of the half width inside the outer one: hx = 20 leaves 17.
    const double hx = z.hx, hy = z.hy, gx = 1.5 * z.fx, gy = 1.5 * z.fy;
    const double cx = e.x1 / 10.0f, cy = e.y1 / 10.0f;
    AddQuad(ops, F(cx - hx, cy - hy), F(cx + hx, cy - hy), F(cx + hx, cy + hy), F(cx - hx, cy + hy));
    AddQuad(ops, F(cx - hx + gx, cy - hy + gy), F(cx + hx - gx, cy - hy + gy), F(cx + hx - gx, cy + hy - gy),
            F(cx - hx + gx, cy + hy - gy));
}

void MaruHasPlot(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    const ColumnSize z = HasiraSize(e, g.moduleSize);
    const PtF c{e.x1 / 10.0f, e.y1 / 10.0f};
    // Only field 6 sets the size of a round column; the inner circle has nine tenths of the outer
    // radius.
    AddArc(ops, c, static_cast<float>(z.hx), 0, 3600);
    AddArc(ops, c, static_cast<float>(z.hx - z.fx), 0, 3600);
}

// ---- Dispatch --------------------------------------------------------------------

void ElementOps(const PlanElem& e, const PlanGeom& g, PlanOps& ops) {
    switch (e.kind()) {
    case 1: return WallPiecesPlot(e, g, ops);
    case 2: return HikiPlot(e, g, ops);
    case 3: return HasiraPlot(e, g, ops);
    case 4: return DoorPlot(e, g, ops);
    case 5: return KatabikiPlot(e, g, ops);
    case 6: return FixPlot(e, g, ops);
    case 7: return ShutterPlot(e, g, ops);
    case 8: return TarekabePlot(e, g, ops);
    // These kinds share a routine, which reads the kind again to choose the shape; 12 and 13 work
    // the same way.
    case 9: case 10: return HanHasPlot(e, g, ops);
    case 11: return OridoPlot(e, g, ops);
    case 12: case 13: return HHasPlot(e, g, ops);
    case 14: return KakuHasPlot(e, g, ops);
    case 15: return MaruHasPlot(e, g, ops);
    case 18: return BayWallPlot(e, g, ops);
    default: return;  // 16, 17: the reinforced-concrete column pass
    }
}

}  // namespace design::plan
