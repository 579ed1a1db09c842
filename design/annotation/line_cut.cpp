/*
 * Cuts a line back to where it meets the edges of a box. KigoCut tries the four edges in a fixed
 * order, EdgeCross adds each accepted crossing to a CrossList, and the number found decides the
 * result: none leaves the line alone, one shortens it, more shorten it and may yield a second
 * piece. A line wholly inside the box without touching an edge has no crossing and comes back
 * unchanged. Storing the result is left to the caller.
 */
#include "design/annotation/line_cut.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace design {

void OrderLineEnds(float& x1, float& y1, float& x2, float& y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    } else if (x1 == x2 && y1 > y2) {
        std::swap(y1, y2);
    }
}

CutBox MakeCutBox(int xa, int ya, int xb, int yb) {
    CutBox b{xa, ya, xb, yb};
    if (b.x1 > b.x2) std::swap(b.x1, b.x2);
    if (b.y1 > b.y2) std::swap(b.y1, b.y2);
    return b;
}

namespace {

struct Cross {
    double x = 0, y = 0;
};

bool Between(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Up to four crossings of the line with the box edges, in edge order.
struct CrossList {
    // Position 0 stays unused, so a count of 1 means no crossing.
    Cross p[5];
    int count = 1;  // next free position
};

void EdgeCross(CrossList& list, double x1, double y1, double x2, double y2, double c, double ex1, double ey1,
               double ex2, double ey2, const CutBox& box, const CutPolicy& policy) {
    const double d = (y2 - y1) * (ex2 - ex1) - (x2 - x1) * (ey2 - ey1);
    // Parallel to the edge, which includes a line lying on it: there is no single crossing, and
    // the division below would fail.
    if (std::trunc(d) == 0.0) return;
    const double e = ex1 * (ey2 - ey1) - ey1 * (ex2 - ex1);
    // Solves the two line equations together. The line (480, 1500)-(2400, 1500) against the edge x
    // = 800 gives (800, 1500).
    double ix = (c * (ex2 - ex1) - e * (x2 - x1)) / d;
    double iy = (c * (ey2 - ey1) - e * (y2 - y1)) / d;
    // On the edge.
    if (ex1 == ex2 && policy.halfOpenConstantX) {
        // For an edge from y 800 to 2000, a crossing at 800 counts and one at 2000 does not.
        if (!((ey1 - iy) * (ey1 - ey2) >= 0 && (ey2 - iy) * (ey2 - ey1) > 0)) return;
    } else if (!(Between(ix, ex1, ex2) && Between(iy, ey1, ey2))) {
        return;
    }
    // On the line.
    if (x1 != x2 ? !Between(ix, x1, x2) : !Between(iy, y1, y2)) return;
    // In the box.
    if (!(box.x1 <= ix && ix <= box.x2 && box.y1 <= iy && iy <= box.y2)) return;
    if (policy.roundCrossings) {
        ix = base::CInt(ix);
        iy = base::CInt(iy);
    } else {
        ix = static_cast<float>(ix);
        iy = static_cast<float>(iy);
    }
    // A line through a corner can meet two edges at the same point. When a third crossing arrives,
    // that duplicate is overwritten, so the first two entries are the distinct entry and exit
    // points.
    if (list.count == 3 && list.p[1].x == list.p[2].x && list.p[1].y == list.p[2].y) list.count = 2;
    if (list.count > 4) return;
    list.p[list.count] = {ix, iy};
    ++list.count;
}

bool InBox(double x, double y, const CutBox& b) { return b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2; }

int16_t Coord(double v) { return base::CInt(v); }

}  // namespace

CutOutcome KigoCut(const std::array<int16_t, 4>& line, const CutBox& box, const CutPolicy& policy) {
    const double x1 = line[0], y1 = line[1], x2 = line[2], y2 = line[3];
    const double c = (y2 - y1) * x1 - (x2 - x1) * y1;
    CrossList list;
    EdgeCross(list, x1, y1, x2, y2, c, box.x1, box.y1, box.x1, box.y2, box, policy);
    EdgeCross(list, x1, y1, x2, y2, c, box.x1, box.y1, box.x2, box.y1, box, policy);
    EdgeCross(list, x1, y1, x2, y2, c, box.x2, box.y1, box.x2, box.y2, box, policy);
    EdgeCross(list, x1, y1, x2, y2, c, box.x1, box.y2, box.x2, box.y2, box, policy);
    CutOutcome out;
    out.line = line;
    if (list.count == 1) return out;
    out.changed = true;
    if (list.count == 2) {
        const Cross p = list.p[1];
        // The end inside the box moves to the crossing; if the first end is outside, the second
        // one is moved.
        if (InBox(x1, y1, box)) {
            out.line[0] = Coord(p.x);
            out.line[1] = Coord(p.y);
        } else {
            out.line[2] = Coord(p.x);
            out.line[3] = Coord(p.y);
        }
        return out;
    }
    Cross p1 = list.p[1], p2 = list.p[2];
    // Crossings arrive in edge order, so they are sorted the way stored lines are. This makes p1
    // the crossing nearer the first end, provided the line itself keeps that end order.
    if (p1.x > p2.x || (p1.x == p2.x && p1.y > p2.y)) std::swap(p1, p2);
    // The line starts within 10 units of the box edge, so no piece before the box is kept, only
    // the one after it.
    if (std::abs(x1 - p1.x) < 10 && std::abs(y1 - p1.y) < 10) {
        out.line[0] = Coord(p2.x);
        out.line[1] = Coord(p2.y);
        return out;
    }
    out.line[2] = Coord(p1.x);
    out.line[3] = Coord(p1.y);
    // The line from x 480 to 2400 cut by a box from 800 to 2000 keeps 480 to 800, and the
    // remainder is 2000 to 2400. The test uses the original ends, not the shortened ones.
    if (!(std::abs(x2 - x1) < 15 && std::abs(y2 - y1) < 15)) {
        out.split = true;
        out.remainder = {Coord(p2.x), Coord(p2.y), line[2], line[3]};
    }
    return out;
}

}  // namespace design
