/*
 * Draws single plan elements on a canvas and cuts walls into the pieces their openings leave.
 * PlanElementDraw turns an element's stored tenths into whole units, picks colours by profile and
 * mark, and hands over to one routine per kind. Those routines lay out their lines along the
 * direction and normal from AxisOf, through small helpers that scale back to the tenths the
 * primitives take. Apart from this, FloorOpenings, FloorOpeningFiling and WallPieces work on the
 * stored coordinates: collect a floor's openings, narrow them to those near a wall, then cut.
 */
#include "shared/plan_draw/plan_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/sk_primitives.h"

namespace shared {

namespace {

constexpr double kPi = 3.14159;

// A computed end, rounded half to even to a whole canvas unit.
inline int R(double v) { return base::CInt(v); }

struct Vec {
    double x = 0, y = 0;
};

// Unit direction u, normal v = (-uy, ux) and length of P1P2.
struct Axis {
    double L = 0;
    Vec u, v;
};

// Ends that coincide leave L, u and v at zero instead of dividing by zero, so a caller must look
// at L before it relies on a direction. For P1P2 pointing right u is (1, 0) and v is (0, 1), which
// is down on the canvas.
Axis AxisOf(int x1, int y1, int x2, int y2) {
    Axis ax;
    const double dx = x2 - x1, dy = y2 - y1;
    ax.L = std::sqrt(dx * dx + dy * dy);
    if (ax.L == 0) return ax;
    ax.u = {dx / ax.L, dy / ax.L};
    ax.v = {-ax.u.y, ax.u.x};
    return ax;
}

// An opening shorter than half a unit (1 to 4 tenths stored) has no length
// once its ends are rounded to whole units: it is drawn as a point at its
// first end, so that loading such a plan never makes every redraw fail.
bool ShortOpeningAsPoint(platform::Canvas& cv, const Axis& ax, int x, int y, int c) {
    if (ax.L != 0) return false;
    SkLine(cv, x * 10.0, y * 10.0, x * 10.0, y * 10.0, c);
    return true;
}

// Lines in canvas units (the primitives take tenths).
inline void Line(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    SkLine(cv, x1 * 10, y1 * 10, x2 * 10, y2 * 10, c);
}
inline void LineR(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    // Rounding comes before the scaling, so ends land on whole units: 12.6 goes out as 130 tenths,
    // not 126. Line alone keeps the fraction.
    Line(cv, R(x1), R(y1), R(x2), R(y2), c);
}
inline void DotR(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    SkDot(cv, R(x1) * 10.0, R(y1) * 10.0, R(x2) * 10.0, R(y2) * 10.0, c);
}
inline void BoxR(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    SkBox(cv, R(x1) * 10.0, R(y1) * 10.0, R(x2) * 10.0, R(y2) * 10.0, c);
}
inline void BoxFR(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    SkBoxF(cv, R(x1) * 10.0, R(y1) * 10.0, R(x2) * 10.0, R(y2) * 10.0, c);
}

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Half of a size in mm as canvas units, with 96 units to the module: 200 mm at a module of 1000
// gives 9.6. A module of zero raises the run error before the division.
double HalfSize(int mm, int moduleSize) {
    if (moduleSize == 0) base::Raise(base::err::DivisionByZero);
    return 48.0 * mm / moduleSize;
}

void TurnedColumn(platform::Canvas& cv, int x, int y, int cos1000, int sin1000, double a,
                  int diagonalColour, int sideColour) {
    // The direction comes in thousandths, so 707 stands for 0.707.
    const double c = cos1000 / 1000.0, s = sin1000 / 1000.0;
    // The corners are rounded once here and shared by the sides that meet in them. With cosine
    // 1000, sine 0, a = 6 and the centre at (100, 100) they are k1 (94, 106), k2 (94, 94), k3
    // (106, 94) and k4 (106, 106).
    const int k1x = R(x - a * (c + s)), k1y = R(y + a * (c - s));
    const int k2x = R(x + a * (s - c)), k2y = R(y - a * (s + c));
    const int k3x = R(x + a * (c + s)), k3y = R(y + a * (s - c));
    const int k4x = R(x + a * (c - s)), k4y = R(y + a * (s + c));
    Line(cv, k1x, k1y, k2x, k2y, sideColour);
    Line(cv, k4x, k4y, k3x, k3y, sideColour);
    // SkLineTo goes on from where the last line ended. The side before it is drawn from k4 to k3
    // for that reason: turned round, this stroke would start at k4 and run along a side instead of
    // across the column.
    SkLineTo(cv, k1x * 10.0, k1y * 10.0, diagonalColour);
    Line(cv, k1x, k1y, k4x, k4y, sideColour);
    SkLineTo(cv, R(x + a * (s - c)) * 10.0, R(y + a * (c + s)) * 10.0, diagonalColour);
    Line(cv, k2x, k2y, k3x, k3y, sideColour);
}

}  // namespace

double HalfWallThickness(int moduleSize, int wallMm) {
    if (moduleSize == 0) base::Raise(base::err::DivisionByZero);
    // The full thickness is cut to whole units before it is halved: 130 mm at a module of 1000
    // gives 12.48, then 12, then 6.1.
    return base::Int(96.0 / moduleSize * wallMm) / 2 + 0.1;
}

// Takes the bare kind, so callers strip the higher digits of the code first, as FloorOpenings does
// with `k % 100`.
bool IsOpeningKind(int kind) {
    return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
}

std::vector<PlanSeg> FloorOpenings(const base::Table<int16_t, 3>& table, int f, int count) {
    std::vector<PlanSeg> out;
    // The bounds test ends the walk when `count` runs past the table. An empty slot with code 0 is
    // only skipped, and later elements are still read.
    for (int e = 1; e <= count && table.InBounds(5, f, e); ++e) {
        const int16_t k = table(5, f, e);
        if (k == 0 || !IsOpeningKind(k % 100)) continue;
        out.push_back({table(1, f, e), table(2, f, e), table(3, f, e), table(4, f, e)});
    }
    return out;
}

// Projects each opening onto the wall as a span from its first end, then walks the sorted spans
// and keeps the gaps. A wall from 0 to 1000 with openings at 200 to 400 and 300 to 500 leaves 0 to
// 200 and 500 to 1000. A wall wholly covered gives an empty list.
std::vector<PlanSeg> WallPieces(const PlanSeg& w, const std::vector<PlanSeg>& openings, double band) {
    const double dx = w.x2 - w.x1, dy = w.y2 - w.y1;
    const double L = std::sqrt(dx * dx + dy * dy);
    // A wall of no length has no direction to project on and comes back as it is.
    if (L == 0) return {w};
    const double ux = dx / L, uy = dy / L;
    // Along and across the wall from its first end.
    const auto along = [&](int x, int y) { return (x - w.x1) * ux + (y - w.y1) * uy; };
    const auto across = [&](int x, int y) { return std::fabs((y - w.y1) * ux - (x - w.x1) * uy); };
    std::vector<std::pair<double, double>> cuts;
    for (const PlanSeg& o : openings) {
        ++WallOpeningPairsTried;
        if (o.x1 == o.x2 && o.y1 == o.y2) continue;
        // Both ends must lie closer than `band` to the wall's line, so an opening that crosses the
        // wall at an angle, with an end farther off, cuts nothing. An end exactly `band` away is
        // already too far.
        if (!(across(o.x1, o.y1) < band && across(o.x2, o.y2) < band)) continue;
        double t1 = along(o.x1, o.y1), t2 = along(o.x2, o.y2);
        if (t1 > t2) std::swap(t1, t2);
        // Clipping to the wall also sorts out openings that lie beyond it. With L = 1000 one at
        // 900 to 1200 becomes 900 to 1000, while one at 1100 to 1200 becomes 1100 to 1000 and
        // fails the test below.
        t1 = std::max(t1, 0.0);
        t2 = std::min(t2, L);
        if (t1 < t2) cuts.emplace_back(t1, t2);
    }
    if (cuts.empty()) return {w};
    // The walk below moves in one direction only, so the spans must come in order of their start.
    std::sort(cuts.begin(), cuts.end());
    const auto at = [&](double t) {
        return std::pair<int16_t, int16_t>{base::CInt(w.x1 + t * ux), base::CInt(w.y1 + t * uy)};
    };
    std::vector<PlanSeg> pieces;
    const auto add = [&](double from, double to) {
        if (!(from < to)) return;
        // The wall's own ends are taken as stored, not computed again, so the outer pieces keep
        // exactly the corners that neighbouring walls may share. Only the ends at a cut are
        // rounded.
        const auto [ax, ay] = from == 0 ? std::pair<int16_t, int16_t>{w.x1, w.y1} : at(from);
        const auto [bx, by] = to == L ? std::pair<int16_t, int16_t>{w.x2, w.y2} : at(to);
        // A gap so short that both its ends round to the same point is dropped, so no piece of
        // zero length comes out of a cut wall.
        if (ax != bx || ay != by) pieces.push_back({ax, ay, bx, by});
    };
    double from = 0;
    for (const auto& [t1, t2] : cuts) {
        add(from, t1);
        // The maximum matters for a span inside another: after 200 to 600, a span of 300 to 400
        // must not pull the start back to 400.
        from = std::max(from, t2);
    }
    add(from, L);
    return pieces;
}

FloorOpeningFiling::FloorOpeningFiling(std::vector<PlanSeg> openings) : openings_(std::move(openings)) {
    std::vector<geometry::BoxGrid::Box> boxes;
    boxes.reserve(openings_.size());
    // Each box carries its opening's index in openings_, which Near uses to look the opening up
    // again, so the order of that list must stay as it was filed. Ends may be stored either way
    // round, hence the minimum and maximum.
    for (std::size_t i = 0; i < openings_.size(); ++i) {
        const PlanSeg& o = openings_[i];
        boxes.push_back({double(std::min(o.x1, o.x2)), double(std::min(o.y1, o.y2)), double(std::max(o.x1, o.x2)),
                         double(std::max(o.y1, o.y2)), int(i)});
    }
    grid_ = geometry::BoxGrid::Over(boxes);
}

void FloorOpeningFiling::Near(const PlanSeg& w, double band, std::vector<PlanSeg>& out) const {
    out.clear();
    // The wall's box is widened by the band and one unit more. An opening that can cut the wall
    // has a point within the band of it, so its box meets this range. Others may meet it too, and
    // WallPieces still tests each one exactly.
    const double r = (std::isfinite(band) ? std::fabs(band) : 0) + 1;
    std::vector<int> ids;
    if (!std::isfinite(band) ||
        !grid_.Meeting(std::min(w.x1, w.x2) - r, std::min(w.y1, w.y2) - r, std::max(w.x1, w.x2) + r,
                       std::max(w.y1, w.y2) + r, ids)) {
        out = openings_;  // no range to ask: every opening
        return;
    }
    out.reserve(ids.size());
    for (const int i : ids) out.push_back(openings_[std::size_t(i)]);
}

std::vector<PlanSeg> WallPieces(const PlanSeg& wall, const FloorOpeningFiling& openings, double band) {
    if (openings.empty()) return WallPieces(wall, openings.all(), band);
    std::vector<PlanSeg> near;
    // The pieces come out the same as from the full list, because Near leaves out only openings
    // that cannot cut this wall and WallPieces sorts its cuts whatever order they arrive in. Only
    // the number of pairs tried goes down.
    openings.Near(wall, band, near);
    return WallPieces(wall, near, band);
}

// ---- walls and columns -------------------------------------------------------

void WallDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c,
             const PlanDrawProfile& profile) {
    // A slanted wall is outlined by its four corners, each half a thickness off the axis, and is
    // not rounded. From (0, 0) to (30, 40) with a = 5 the offset is (4, -3), so the outline starts
    // at (4, -3). The three strokes after the first depend on the pen staying at the last corner.
    if (x1 != x2 && y1 != y2) {
        const Axis ax = AxisOf(x1, y1, x2, y2);
        const double nx = a * ax.u.y, ny = -a * ax.u.x;  // a * (uy, -ux)
        SkLine(cv, (x1 + nx) * 10, (y1 + ny) * 10, (x2 + nx) * 10, (y2 + ny) * 10, c);
        SkLineTo(cv, (x2 - nx) * 10, (y2 - ny) * 10, c);
        SkLineTo(cv, (x1 - nx) * 10, (y1 - ny) * 10, c);
        SkLineTo(cv, (x1 + nx) * 10, (y1 + ny) * 10, c);
        return;
    }
    // Walls along an axis and walls of no length end up here, so the zero direction AxisOf gives
    // for a point is never used. The structural profile keeps the fractions of `a`, the other two
    // forms round to whole units.
    if (profile.structural) {
        SkBox(cv, (x1 - a) * 10, (y1 - a) * 10, (x2 + a) * 10, (y2 + a) * 10, c);
    } else if (profile.fillAxisWalls) {
        BoxFR(cv, x1 - a, y1 - a, x2 + a, y2 + a, c);
    } else {
        BoxR(cv, x1 - a, y1 - a, x2 + a, y2 + a, c);
    }
}

void HasiraDsp(platform::Canvas& cv, int x, int y, int cos1000, int sin1000, double a,
               int diagonalColour, int sideColour, const PlanDrawProfile& profile) {
    auto draw = [&] {
        // No real direction has cosine and sine both zero, so that pair marks a column that is not
        // turned and can be a plain filled box.
        if (cos1000 == 0 && sin1000 == 0)
            BoxFR(cv, x - a, y - a, x + a, y + a, sideColour);
        else
            TurnedColumn(cv, x, y, cos1000, sin1000, a, diagonalColour, sideColour);
    };
    // Under the structural profile a run error goes on to the caller and is not swallowed as
    // below.
    if (profile.structural) {
        draw();
        return;
    }
    try {
        draw();
    } catch (const base::RunError&) {
        // a column that cannot be drawn is left out
    }
}

// An upright bar about the point, 2 units wide and 2a high before rounding; HanHasHDsp is the same
// bar lying down.
void HanHasVDsp(platform::Canvas& cv, int x, int y, double a, int c) {
    BoxFR(cv, x - 1, y - a, x + 1, y + a, c);
}

void HanHasHDsp(platform::Canvas& cv, int x, int y, double a, int c) {
    BoxFR(cv, x - a, y - 1, x + a, y + 1, c);
}

// Two flanges at the top and bottom edges, joined by an upright web. A flange is a tenth of the
// half depth thick, and the web reaches a tenth of the half width to either side: 200 mm at a
// module of 1000 gives a half size of 9.6 and a tenth of 0.96, before rounding.
void HHasVDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c) {
    const double hx = HalfSize(widthMm, moduleSize), hy = HalfSize(depthMm, moduleSize);
    const double tx = 0.1 * hx, ty = 0.1 * hy;
    BoxFR(cv, x - hx, y - hy, x + hx, y - hy + ty, c);
    BoxFR(cv, x - hx, y + hy, x + hx, y + hy - ty, c);
    BoxFR(cv, x - tx, y - hy, x + tx, y + hy, c);
}

// The section of HHasVDsp turned by a quarter: the flanges stand at the left and right edges, so
// their thickness now comes from the width and the web's from the depth.
void HHasHDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c) {
    const double hx = HalfSize(widthMm, moduleSize), hy = HalfSize(depthMm, moduleSize);
    const double tx = 0.1 * hx, ty = 0.1 * hy;
    BoxFR(cv, x - hx, y - hy, x - hx + tx, y + hy, c);
    BoxFR(cv, x + hx, y - hy, x + hx - tx, y + hy, c);
    BoxFR(cv, x - hx, y - ty, x + hx, y + ty, c);
}

void KakuHasDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c) {
    const double hx = HalfSize(widthMm, moduleSize), hy = HalfSize(depthMm, moduleSize);
    const double tx = 0.1 * hx, ty = 0.1 * hy;
    BoxR(cv, x - hx, y - hy, x + hx, y + hy, c);
    // On a small column both outlines can round to the same units: at a half size of 4 the inner
    // side lies at 3.6 and rounds to 4 as well.
    BoxR(cv, x - hx + tx, y - hy + ty, x + hx - tx, y + hy - ty, c);
}

void RCHasDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c) {
    const double hx = HalfSize(widthMm, moduleSize), hy = HalfSize(depthMm, moduleSize);
    BoxFR(cv, x - hx, y - hy, x + hx, y + hy, c);
    // Hatching: groups of three lines 3 units apart, every 12 units, slope -1.
    const double left = x - hx, right = x + hx, top = y - hy, bottom = y + hy;
    const int H = R(2 * hy);
    for (int g = 0;; ++g) {
        int lastBx = 0;
        for (int i = 1; i <= 3; ++i) {
            const int o = R(left + 4 + 12 * g + 3 * i);
            // Unclipped, a hatch line runs from x = `o` on the top edge to x = `f` on the bottom
            // edge, moving left by the full height.
            const int f = o - H;
            int ax = o, ay = R(top);
            int bx = f, by = R(bottom);
            // A line that would leave through the left side stops there, as far below the top as
            // it has moved left. With left at 100, H = 20 and `o` = 107, `f` is 87, so the line
            // ends at x = 100, 7 units under the top.
            if (f < left) {
                bx = R(left);
                by = R(top + o - left);
            }
            // The right side is worked back from the lower end, so the left clipping has to be
            // done before it.
            if (o > right) {
                ax = R(right);
                ay = R(by - (right - bx));
            }
            if (bx < right) Line(cv, ax, ay, bx, by, 7);
            lastBx = bx;
        }
        // `o` grows by 12 with each group, so the lower ends pass the right side in the end and
        // the loop stops. The test looks at the group's last line, the one farthest right.
        if (!(lastBx < right)) break;
    }
}

void MaruHasDsp(platform::Canvas& cv, int x, int y, int diameterMm, int moduleSize, int c) {
    const double r = HalfSize(diameterMm, moduleSize);
    SkCircle(cv, x * 10.0, y * 10.0, r * 10, c);
    SkCircle(cv, x * 10.0, y * 10.0, 0.9 * r * 10, c);
}

void RCMaruDsp(platform::Canvas& cv, int x, int y, int diameterMm, int moduleSize, int c) {
    const double r = HalfSize(diameterMm, moduleSize);
    // The fill style stays set on the canvas, so it goes back to transparent after the circle;
    // otherwise circles drawn later, such as the mark of HikiDsp, would come out filled.
    cv.SetFillStyle(platform::fill_style::Solid);
    cv.SetFillColor(platform::QBColor(c));
    SkCircle(cv, x * 10.0, y * 10.0, r * 10, c);
    cv.SetFillStyle(platform::fill_style::Transparent);
}

// ---- openings -------------------------------------------------------------------

void FixDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c) {
    const Axis ax = AxisOf(x1, y1, x2, y2);
    if (ShortOpeningAsPoint(cv, ax, x1, y1, c)) return;
    const double L = ax.L;
    // Inset by `a` at both ends: an opening of 90 with a = 6 is drawn from 6 to 84.
    LineR(cv, x1 + a * ax.u.x, y1 + a * ax.u.y, x1 + (L - a) * ax.u.x, y1 + (L - a) * ax.u.y, c);
}

void ShutterDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c) {
    const Axis ax = AxisOf(x1, y1, x2, y2);
    if (ShortOpeningAsPoint(cv, ax, x1, y1, c)) return;
    const double L = ax.L;
    SkDashDD(cv, R(x1 + a * ax.u.x) * 10.0, R(y1 + a * ax.u.y) * 10.0,
             R(x1 + (L - a) * ax.u.x) * 10.0, R(y1 + (L - a) * ax.u.y) * 10.0, c);
}

void TarekabeDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c) {
    const Axis ax = AxisOf(x1, y1, x2, y2);
    if (ShortOpeningAsPoint(cv, ax, x1, y1, c)) return;
    const double L = ax.L;
    const Vec& u = ax.u;
    const Vec& v = ax.v;
    for (int side : {-1, 1}) {
        DotR(cv, x1 + a * u.x + side * a * v.x, y1 + a * u.y + side * a * v.y,
             x1 + (L - a) * u.x + side * a * v.x, y1 + (L - a) * u.y + side * a * v.y, c);
    }
}

void HikiDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, int f6, int f7, double a, int c,
             const PlanDrawProfile& profile) {
    // The thousands digit gives the number of panels, with 0 read as 2, and the last two digits
    // the accessory. So 3017 means three panels and accessory 17.
    int n = (f6 / 1000) % 10;
    if (n == 0) n = 2;
    const int accessory = f6 % 100;
    Axis ax = AxisOf(x1, y1, x2, y2);
    if (ax.L == 0) {  // a point: drawn as an opening along the y axis
        ax.u = {0, 1};
        ax.v = {-1, 0};
    }
    const Vec u = ax.u, v = ax.v;
    const double L = ax.L;
    const bool alongAxis = x1 == x2 || y1 == y2;

    // 1. Fitting mark.
    const bool mark = profile.structural ? !alongAxis : profile.fittingMark;
    // The structural profile marks only slanted openings, whatever fittingMark says; the other
    // profiles follow that flag for every direction.
    if (mark) {
        if (alongAxis) {
            const double mx = (x1 + x2) / 2.0 + 16 * v.x, my = (y1 + y2) / 2.0 + 16 * v.y;
            SkCircle(cv, mx * 10, my * 10, 40, c);
        } else {
            const double mx = R((x1 + x2) / 2.0) + 8 * Sign(v.x);
            const double my = (y1 + y2) / 2.0 + 8 * Sign(v.y);
            SkCircle(cv, mx * 10, my * 10, 40, c);
        }
    }

    // 2. Panel divisions.
    const double ex = 8 * u.y, ey = -8 * u.x;  // 8 * (uy, -ux)
    // Panels are parted by n - 1 strokes of 16 units across the opening. Along an axis the panel
    // width is rounded before it is multiplied, so 100 units in three panels part at 33 and 66,
    // not 67. On a slant only the finished stroke is rounded.
    for (int i = 1; i <= n - 1; ++i) {
        double px, py;
        if (alongAxis) {
            if (y1 == y2 && x1 != x2) {
                px = x1 + i * R(static_cast<double>(x2 - x1) / n);
                py = y1;
            } else {
                px = x1;
                py = y1 + i * R(static_cast<double>(y2 - y1) / n);
            }
        } else {
            px = x1 + (i * L / n) * u.x;
            py = y1 + (i * L / n) * u.y;
        }
        LineR(cv, px + ex, py + ey, px - ex, py - ey, c);
    }

    // 3. Opening line.
    LineR(cv, x1 + a * u.x, y1 + a * u.y, x2 - a * u.x, y2 - a * u.y, c);

    // 4. Storm-shutter pocket.
    if (f7 < 0) return;
    // Accessories fall into four placements of the pocket: 17 gives 1, 24 gives 2. One that is not
    // listed has no pocket, and drawing ends here.
    int s = 0;
    switch (accessory) {
        case 5: case 17: case 23: case 29: s = 1; break;
        case 6: case 18: case 24: case 30: s = 2; break;
        case 7: case 19: case 25: case 31: s = 3; break;
        case 8: case 20: case 26: case 32: s = 4; break;
        default: return;
    }
    const bool forward = x1 < x2 || (x1 == x2 && y1 < y2);
    bool atP2 = false;
    int side = -1;
    // Placements 2 and 3 switch end and side with `forward`, so the pocket stays in the same place
    // on the drawing if the opening's ends are swapped. Placements 1 and 4 follow the stored
    // order: the second end and the first end.
    switch (s) {
        case 1: atP2 = true; side = -1; break;
        case 2: atP2 = !forward; side = forward ? -1 : 1; break;
        case 3: atP2 = forward; side = forward ? -1 : 1; break;
        case 4: atP2 = false; side = -1; break;
    }
    const double Ex = atP2 ? x2 : x1, Ey = atP2 ? y2 : y1;
    // Points away from the opening, so the pocket lies beyond the end and not over the panels.
    const Vec w = atP2 ? u : Vec{-u.x, -u.y};
    const Vec nrm{side * v.x, side * v.y};
    if (alongAxis) {
        LineR(cv, Ex + 12 * nrm.x, Ey + 12 * nrm.y, Ex + 44 * w.x + 12 * nrm.x, Ey + 44 * w.y + 12 * nrm.y, c);
        LineR(cv, Ex + 44 * w.x + 12 * nrm.x, Ey + 44 * w.y + 12 * nrm.y, Ex + 44 * w.x + 4 * nrm.x,
              Ey + 44 * w.y + 4 * nrm.y, c);
        DotR(cv, Ex + 6 * nrm.x, Ey + 6 * nrm.y, Ex + 36 * w.x + 6 * nrm.x, Ey + 36 * w.y + 6 * nrm.y, c);
        return;
    }
    // Axis directions have returned above, so x2 - x1 is not zero. `k` is the share of a length
    // that falls on x: a slope of 0.75 gives 0.8, and 44 units along the wall become 35.2 in x.
    const double m = static_cast<double>(y2 - y1) / (x2 - x1);
    const double k = 1 / std::sqrt(1 + m * m);
    const int Fx = R(Ex + 44 * k * Sign(w.x));
    // Computed from the rounded Fx, which keeps the far corner on the wall's line to within the
    // rounding of y.
    const int Fy = R(Ey + m * (Fx - Ex));
    int J = R(12 * k);
    // J is the y part of a 12 unit offset square to the wall. Its sign follows the chosen normal,
    // and `ox` is derived from it, so both parts turn together.
    if (nrm.y < 0) J = -J;
    const int ox = R(-m * J), oy = J;
    const int hx = R(ox / 2.0), hy = R(J / 2.0);
    Line(cv, Fx, Fy, Fx + ox, Fy + oy, c);
    Line(cv, Ex + ox, Ey + oy, Fx + ox, Fy + oy, c);
    SkDot(cv, (Ex + hx) * 10, (Ey + hy) * 10, (Fx + hx) * 10.0, (Fy + hy) * 10.0, c);
}

// With two leaves this moves the first point in `pts` to the middle of the opening, and the caller
// sees the change. The ends are copied first because the later steps still need the original ones.
void DoorDsp(platform::Canvas& cv, ElemPoints& pts, int f6, double a, int c, int dottedColour) {
    const int x1 = pts.x1, y1 = pts.y1, x2 = pts.x2, y2 = pts.y2;
    SkDot(cv, x1 * 10.0, y1 * 10.0, x2 * 10.0, y2 * 10.0, dottedColour);
    const Axis ax = AxisOf(x1, y1, x2, y2);
    if (ax.L == 0) return;  // too short to draw: the dotted line above marks its place
    const double L = ax.L;
    const Vec u = ax.u, v = ax.v;
    // The ten-thousands digit picks the hinge: 0 at the first end, 1 at the second, 2 or more for
    // two leaves. The thousands digit picks the side, so 21000 is a double door opening towards
    // +v.
    const int hand = f6 / 10000;
    const int s = ((f6 / 1000) % 10) == 0 ? -1 : 1;
    // Direction of P1P2 as the canvas measures angles (y grows downwards).
    const double alpha = std::atan2(-static_cast<double>(y2 - y1), static_cast<double>(x2 - x1));

    auto leaf = [&](double Sx, double Sy, double o, bool hingeAtStart) {
        double D, E, base;
        if (hingeAtStart) {
            D = 2 * a;
            E = D + 1;
            base = s == -1 ? 0 : 3 * kPi / 2;
        } else {
            D = o - 2 * a;
            E = D - 1;
            base = s == -1 ? kPi / 2 : kPi;
        }
        // The leaf stands square to the opening as two lines one unit apart. With o = 90, a = 6
        // and s = -1 it runs from 6 to 78 on the -v side, a length of 72.
        const double F = s * (o - 2 * a), G = s * a;
        LineR(cv, Sx + D * u.x + F * v.x, Sy + D * u.y + F * v.y, Sx + D * u.x + G * v.x,
              Sy + D * u.y + G * v.y, c);
        Line(cv, Sx + E * u.x + F * v.x, Sy + E * u.y + F * v.y, Sx + E * u.x + G * v.x,
             Sy + E * u.y + G * v.y, c);
        double start = alpha + base, end = start + kPi / 2;
        if (start < 0) start += 2 * kPi;
        if (end > 2 * kPi) end -= 2 * kPi;
        // The swing is centred on the leaf's hinge end, and its radius o - 3a equals the leaf's
        // length.
        SkArc(cv, R(Sx + E * u.x + G * v.x) * 10.0, R(Sy + E * u.y + G * v.y) * 10.0, (o - 3 * a) * 10,
              start, end, c);
    };

    if (hand >= 2) {
        const double o = L / 2;
        leaf(x1, y1, o, true);
        // The second leaf starts from the rounded middle and is hinged at its far end, so the two
        // meet in the centre.
        pts.x1 = base::CInt((x1 + x2) / 2.0);
        pts.y1 = base::CInt((y1 + y2) / 2.0);
        leaf(pts.x1, pts.y1, o, false);
    } else {
        leaf(x1, y1, L, hand != 1);
    }
}

void KatabikiDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, int f6, double a, int c) {
    const Axis ax = AxisOf(x1, y1, x2, y2);
    if (ShortOpeningAsPoint(cv, ax, x1, y1, c)) return;
    const double L = ax.L;
    const Vec u = ax.u, v = ax.v;
    const int d = ((f6 / 1000) % 10) == 0 ? -1 : 1;
    // The p span carries the three close lines and the q span the single line on the other side.
    // For L = 90 and a = 6 they are 6 to 45 and 39 to 78; a ten-thousands digit of 1 swaps the
    // halves.
    double p0 = a, p1 = L / 2, q0 = L / 2 - a, q1 = L - 2 * a;
    if (f6 / 10000 == 1) {
        p0 = L / 2 - a;
        p1 = L - 2 * a;
        q0 = a;
        q1 = L / 2;
    }
    auto along = [&](double t0, double t1, double off) {
        LineR(cv, x1 + t0 * u.x + off * v.x, y1 + t0 * u.y + off * v.y, x1 + t1 * u.x + off * v.x,
              y1 + t1 * u.y + off * v.y, c);
    };
    along(p0, p1, -d);
    along(p0, p1, -2.0 * d);
    along(p0, p1, -1.5 * d);
    along(q0, q1, 1.2 * d);
    // A quarter of L - 2a is half the length of the q span, so the cross stroke sits in its
    // middle: 58.5 in the example above.
    const double t = q0 + (L - 2 * a) / 4;
    const double o0 = 1.2 * d - 10, o1 = 1.2 * d + 14;
    LineR(cv, x1 + t * u.x + o0 * v.x, y1 + t * u.y + o0 * v.y, x1 + t * u.x + o1 * v.x,
          y1 + t * u.y + o1 * v.y, c);
}

void OridoDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, int f6, int /*moduleSize*/,
              int dottedColour, int c) {
    SkDot(cv, x1 * 10.0, y1 * 10.0, x2 * 10.0, y2 * 10.0, dottedColour);
    const Axis ax = AxisOf(x1, y1, x2, y2);
    if (ax.L == 0) return;  // too short to draw: the dotted line above marks its place
    const double L = ax.L;
    const Vec u = ax.u, v = ax.v;
    const int d = ((f6 / 1000) % 10) == 0 ? -1 : 1;
    // The folded leaf covers half the opening and bulges out by L / 4. For L = 80 it goes from 1.5
    // over a fold at 21.5, 20 units off, to 41.5; in the other half from 38.5 to 78.5.
    const double s0 = f6 / 10000 == 1 ? L / 2 - 1.5 : 1.5;
    const int ax_ = R(x1 + s0 * u.x), ay = R(y1 + s0 * u.y);
    const int bx = R(x1 + (s0 + L / 4) * u.x + d * (L / 4) * v.x);
    const int by = R(y1 + (s0 + L / 4) * u.y + d * (L / 4) * v.y);
    const int cx = R(x1 + (s0 + L / 2) * u.x), cy = R(y1 + (s0 + L / 2) * u.y);
    Line(cv, ax_, ay, bx, by, c);
    Line(cv, bx, by, cx, cy, c);
}

// ---- dispatch ----------------------------------------------------------------------

void PlanElementDraw(platform::Canvas& cv, const std::array<int16_t, 10>& f, double a,
                     int moduleSize, const PlanDrawProfile& profile, ElemPoints& pts) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    // Halves round to even, so 125 tenths become 12 and 135 become 14. Two ends a few tenths apart
    // can fall on one point, which the opening routines have to cope with.
    pts.x1 = base::CInt(f[1] / 10.0);
    pts.y1 = base::CInt(f[2] / 10.0);
    pts.x2 = base::CInt(f[3] / 10.0);
    pts.y2 = base::CInt(f[4] / 10.0);
    // A code of 318 splits into kind 18 and hundreds digit 3, and that digit switches the colour
    // of the kinds drawn in `c`.
    const int kind = f[5] % 100;
    const int projection = (f[5] / 100) % 10;
    const bool st = profile.structural;
    const int c = projection == 3 ? (st ? 8 : 3) : 0;
    const int yellow = st ? 0 : 6;
    const int magenta = st ? 0 : 5;
    const int steel = st ? 8 : 3;
    // Copies, since DoorDsp may move the first point of `pts`; no other routine receives it.
    const int x1 = pts.x1, y1 = pts.y1, x2 = pts.x2, y2 = pts.y2;
    switch (kind) {
        case 1: WallDsp(cv, x1, y1, x2, y2, a, c, profile); break;
        case 2: HikiDsp(cv, x1, y1, x2, y2, f[6], f[7], a, c, profile); break;
        // For a column the second point is not a place but the direction: after the division by
        // ten above it holds cosine and sine in thousandths, so a stored 7071 arrives as 707.
        case 3: HasiraDsp(cv, x1, y1, x2, y2, a, c, yellow, profile); break;
        case 4: DoorDsp(cv, pts, f[6], a, c, st ? 8 : 6); break;
        case 5: KatabikiDsp(cv, x1, y1, x2, y2, f[6], a, c); break;
        case 6: FixDsp(cv, x1, y1, x2, y2, a, c); break;
        case 7: ShutterDsp(cv, x1, y1, x2, y2, a, c); break;
        case 8: TarekabeDsp(cv, x1, y1, x2, y2, a, c); break;
        case 9: HanHasVDsp(cv, x1, y1, a, magenta); break;
        case 10: HanHasHDsp(cv, x1, y1, a, magenta); break;
        case 11: OridoDsp(cv, x1, y1, x2, y2, f[6], moduleSize, st ? 8 : 6, c); break;
        // From here to kind 17, apart from 11, f[6] and f[7] are sizes in mm and only the first
        // point counts; the round kinds take f[6] alone as diameter.
        case 12: HHasVDsp(cv, x1, y1, f[6], f[7], moduleSize, steel); break;
        case 13: HHasHDsp(cv, x1, y1, f[6], f[7], moduleSize, steel); break;
        case 14: KakuHasDsp(cv, x1, y1, f[6], f[7], moduleSize, steel); break;
        case 15: MaruHasDsp(cv, x1, y1, f[6], moduleSize, steel); break;
        case 16: RCHasDsp(cv, x1, y1, f[6], f[7], moduleSize, steel); break;
        case 17: RCMaruDsp(cv, x1, y1, f[6], moduleSize, steel); break;
        // Drawn like kind 1 but with its own colour, so the hundreds digit has no effect on it.
        case 18: WallDsp(cv, x1, y1, x2, y2, a, yellow, profile); break;
        // An unknown kind draws nothing, though `pts` has been filled in by then.
        default: break;
    }
}

}  // namespace shared
