#include "cg3d/builders/wall_pass.h"

#include "cg3d/builders/bay_window.h"
#include "cg3d/builders/fittings.h"
#include "cg3d/builders/pillars.h"
#include "cg3d/builders/room_lookup.h"
#include "cg3d/builders/segments.h"
#include "cg3d/builders/wall_panels.h"
#include "base/numbers.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "shared/fitting_code.h"
#include "shared/geometry/upper_storey.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/viewer/dx7d3drm_support.h"
#include "shared/geometry/post_top.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace cg3d {

namespace {

// The storey above `floor` as the walls of `floor` stand under it: its
// rooms and its wall lines, in plan units (empty on the top floor).
shared::geometry::UpperStorey MakeUpperStorey(const CgModel& m, int floor) {
    shared::geometry::UpperStorey up;
    const int above = floor + 1;
    if (floor < 1 || above > m.floors() || above > MaxFloors) return up;
    const auto& r = m.RoomTable;
    for (int i = 1; i < m.roomNext[size_t(above)]; ++i)
        up.AddRoom(r(1, above, i), r(2, above, i), r(3, above, i), r(4, above, i), r(5, above, i), r(6, above, i),
                   r(7, above, i), r(8, above, i));
    const auto& t = m.PlanElementTable;
    for (int e = 1; e < m.planNext[size_t(above)]; ++e)
        up.AddElement(t(1, above, e), t(2, above, e), t(3, above, e), t(4, above, e), t(5, above, e));
    return up;
}

// The same, made once a floor while a lookup scope lives (the walls of a
// floor all ask it), else made for the asking.
struct UpperStoreyFiled {
    uint64_t epoch = 0;
    const CgModel* model = nullptr;
    int rooms = 0, elements = 0;
    shared::geometry::UpperStorey up;
};
std::array<UpperStoreyFiled, MaxFloors + 1> UpperStoreysFiled;

const shared::geometry::UpperStorey& UpperStoreyOf(const CgModel& m, int floor, shared::geometry::UpperStorey& made) {
    const int above = floor + 1;
    if (LookupEpoch() == 0 || floor < 1 || above > m.floors() || above > MaxFloors) {
        made = MakeUpperStorey(m, floor);
        return made;
    }
    UpperStoreyFiled& f = UpperStoreysFiled[size_t(floor)];
    const int rooms = m.roomNext[size_t(above)], elements = m.planNext[size_t(above)];
    if (f.epoch != LookupEpoch() || f.model != &m || f.rooms != rooms || f.elements != elements)
        f = {LookupEpoch(), &m, rooms, elements, MakeUpperStorey(m, floor)};
    return f.up;
}

// The wall of `f` (y already negated) in the pieces the roof line cuts it
// into (one, or one more at each place it crosses; `secondCut` finds the
// crossings with YchkLineTo2), each handed to `piece` with the roof heights over its two
// ends (0 where no roof stands). With `gableCut`, a gable wall standing right
// under its verge rises to the roof: a wall that no roof line crosses is cut
// where a ridge ends over it under the verge, and the verge gives the roof
// height over an end that nothing else gives one. With `outline`, a wall
// standing right under the roof's outline stops at it: an end that no line,
// face or verge gives a height takes the outline's (the eaves over the walls
// along the eaves of a roof entered over the wall box, and over the walls'
// ends at its corners), and is cut where a hip passes over it.
// A piece of a wall under the roof and the roof heights over its ends.
struct RoofPiece {
    WallFrame f;
    double r1 = 0, r2 = 0;
};

// Where the roof over a wall along a plan axis steps down across it (a
// lean-to's high edge over a lower lean-to, an eave over a lower roof), the
// higher of the two pieces beside the cut would stand over the lower roof by
// the half wall its box reaches past its end: that piece ends at the cut
// instead, its top taken down along its slope, and the lower piece closes
// the wall under the higher roof. Heights in mm; a difference the slope of
// a roof makes over the two units between the pieces is no step.
void StopHigherPiecesAtSteps(std::vector<RoofPiece>& pieces) {
    constexpr double kStep = 50;
    for (size_t k = 0; k + 1 < pieces.size(); ++k) {
        RoofPiece& a = pieces[k];
        RoofPiece& b = pieces[k + 1];
        if (a.r1 == 0 || a.r2 == 0 || b.r1 == 0 || b.r2 == 0) continue;
        const bool aHigher = a.r2 - b.r1 > kStep, bHigher = b.r1 - a.r2 > kStep;
        if (!aHigher && !bHigher) continue;
        RoofPiece& p = aHigher ? a : b;
        const double d = double(p.f.T) - 1;  // from a unit short of the cut back to half a wall short of it
        const double len = std::hypot(double(p.f.x2) - p.f.x1, double(p.f.y2) - p.f.y1);
        if (d <= 0 || len <= d) continue;
        const double s = d / len;
        if (aHigher) {
            p.f.x2 = float(p.f.x2 - (p.f.x2 - p.f.x1) * s);
            p.f.y2 = float(p.f.y2 - (p.f.y2 - p.f.y1) * s);
            p.r2 = p.r2 - (p.r2 - p.r1) * s;
        } else {
            p.f.x1 = float(p.f.x1 + (p.f.x2 - p.f.x1) * s);
            p.f.y1 = float(p.f.y1 + (p.f.y2 - p.f.y1) * s);
            p.r1 = p.r1 + (p.r2 - p.r1) * s;
        }
    }
}

// Moves end 1 or end 2 of the piece `len` units back along it by `d`,
// taking its roof height there down its slope.
void PullEnd(RoofPiece& p, bool first, double d) {
    const double len = std::hypot(double(p.f.x2) - p.f.x1, double(p.f.y2) - p.f.y1);
    if (d <= 0 || len <= d) return;
    const double s = d / len;
    if (first) {
        p.f.x1 = float(p.f.x1 + (p.f.x2 - p.f.x1) * s);
        p.f.y1 = float(p.f.y1 + (p.f.y2 - p.f.y1) * s);
        p.r1 = p.r1 + (p.r2 - p.r1) * s;
    } else {
        p.f.x2 = float(p.f.x2 - (p.f.x2 - p.f.x1) * s);
        p.f.y2 = float(p.f.y2 - (p.f.y2 - p.f.y1) * s);
        p.r2 = p.r2 - (p.r2 - p.r1) * s;
    }
}

// Whether a wall line of the storey above `floor` crosses the plan point
// (canvas units, y negated) within `reach` canvas units of it: the end of
// a carried stretch where that storey's wall across it stands on the wall.
bool UpperWallAcross(const CgModel& m, int floor, float x, float y, double reach) {
    const int above = floor + 1;
    if (floor < 1 || above > m.floors() || above > MaxFloors) return false;
    const auto& t = m.PlanElementTable;
    const double px = double(x) * 10, py = -double(y) * 10, r = reach * 10;
    for (int e = 1; e < m.planNext[size_t(above)]; ++e) {
        if (!shared::geometry::UpperStorey::WallElement(t(5, above, e))) continue;
        const double ax = t(1, above, e), ay = t(2, above, e), ex = t(3, above, e) - ax, ey = t(4, above, e) - ay;
        const double l2 = ex * ex + ey * ey;
        if (l2 == 0) continue;
        const double s = std::clamp(((px - ax) * ex + (py - ay) * ey) / l2, 0.0, 1.0);
        if (std::hypot(px - ax - s * ex, py - ay - s * ey) <= r) return true;
    }
    return false;
}

// The same at the wall's own two ends: where the roof over the half wall
// that the box reaches past an end lies well under the piece's top there (a
// lower roof beginning at the end: a wall beside an opening under a hip's
// eave), the piece ends at its end.
void StopEndsOverLowerRoofs(std::vector<RoofPiece>& pieces) {
    constexpr double kStep = 100;
    if (pieces.empty()) return;
    for (const bool first : {true, false}) {
        RoofPiece& p = first ? pieces.front() : pieces.back();
        if (p.r1 == 0 || p.r2 == 0) continue;
        const double len = std::hypot(double(p.f.x2) - p.f.x1, double(p.f.y2) - p.f.y1);
        const double reach = double(p.f.T) - 0.5;
        if (len < 1 || reach <= 0) continue;
        const double ux = (double(p.f.x2) - p.f.x1) / len, uy = (double(p.f.y2) - p.f.y1) / len;
        const float px = float(first ? p.f.x1 - ux * reach : p.f.x2 + ux * reach);
        const float py = float(first ? p.f.y1 - uy * reach : p.f.y2 + uy * reach);
        float z = 0;
        const double out = YchkLine(px, py, z, px, py);
        const double end = first ? p.r1 : p.r2;
        if (out > 0 && end - out > kStep) PullEnd(p, first, double(p.f.T));
    }
}

// The same at the wall's own two ends, where a stretch the storey above
// stands over meets one under a roof beyond the end (the wall drawn on past
// an opening there): where no roof stands past the end but the storey above
// does (a ベランダ over the opening beside the wall), a piece up to a roof
// well over the storey top ends its box at its end, not standing half a
// wall over that floor; where a carried piece ends and a roof lower than
// the storey top stands past its end (a ベランダ's edge over a lower roof's
// corner), the carried piece ends its box a unit past its end. Unless a
// wall of the storey above crosses the end and hides it. Heights as
// StopCarriedJunctionsAtTheLowerPiece takes them.
void StopEndsOverTheStoreyAbove(const CgModel& m, int floor, const shared::geometry::UpperStorey& up,
                                std::vector<RoofPiece>& pieces, double storeyMm, double below) {
    constexpr double kStep = 50;
    if (pieces.empty() || up.empty()) return;
    for (const bool first : {true, false}) {
        RoofPiece& p = first ? pieces.front() : pieces.back();
        const double end = first ? p.r1 : p.r2;
        if (!p.f.carried && (end == 0 || end - below <= storeyMm + kStep)) continue;
        const double len = std::hypot(double(p.f.x2) - p.f.x1, double(p.f.y2) - p.f.y1);
        const double reach = double(p.f.T) - 0.5;
        if (len < 1 || reach <= 0) continue;
        const double ux = (double(p.f.x2) - p.f.x1) / len, uy = (double(p.f.y2) - p.f.y1) / len;
        const float ex = first ? p.f.x1 : p.f.x2, ey = first ? p.f.y1 : p.f.y2;
        const float px = float(first ? ex - ux * reach : ex + ux * reach), py = float(first ? ey - uy * reach : ey + uy * reach);
        // The roof there as a wall running on past the end would read it
        // (a step further on for the face's way; the outline's height where
        // no line or face gives one).
        const float sx = float(first ? -ux * 6 : ux * 6), sy = float(first ? -uy * 6 : uy * 6);
        float z = 0;
        double out = YchkLine(px, py, z, px + sx, py + sy);
        if (out <= 0) out = YchkOutlineOver(px, py, px + sx, py + sy);
        const bool held = up.Holds(double(px) * 10, -double(py) * 10);
        if (p.f.carried ? (held || out <= 0 || out - below >= storeyMm - kStep) : (out > 0 || !held)) continue;
        if (UpperWallAcross(m, floor, ex, ey, double(p.f.T))) continue;
        PullEnd(p, first, p.f.carried ? double(p.f.T) - 1 : reach);
    }
}

// Which sides of the wall a roof's eave or verge along it may stop it from:
// [0] a face to the left of the way from the end (x, y) into the wall
// toward (xb, yb), [1] one to its right. A roof lying on one side only stops
// the wall where the other side holds none of the floor's rooms (the room's
// own roof, its eave over the wall, with the open air beyond). Where a room
// lies on the far side, that room needs the wall up to the roof over it: a
// lower roof set against the wall from outside, or from the next room under
// a roof of its own, does not end it. `T` is half the wall's thickness.
std::array<bool, 2> EdgeSidesThatStop(const CgModel& m, float x, float y, float xb, float yb, float T) {
    const double dx = double(xb) - x, dy = double(yb) - y, len = std::hypot(dx, dy);
    if (len <= 0) return {true, true};
    const double ux = dx / len, uy = dy / len;
    // A little way into the wall (past its end's corner), beyond its face.
    const double in = 2.0 * T + 1, off = double(T) + 2;
    const double px = x + ux * in, py = y + uy * in;
    const bool left = HYchk(m, float(px - uy * off), float(py + ux * off)) != 0;
    const bool right = HYchk(m, float(px + uy * off), float(py - ux * off)) != 0;
    return {!right, !left};
}

// The roof over a piece of wall at its end (x, y), as the piece runs into
// it: the heights a step in (toward (xb, yb), the point the end's own query
// reads the face at) and two steps in, taken back to the end along their
// slope. Where the end's own height `r` lies well under that (another
// roof's eave or verge that ends on the end, cut back where a higher roof
// stands over the wall), or is none while the end lies on a face (the step
// in falls on the seam between two parts of a face as it stands, where
// neither holds it strictly, and the outline beside would give a lower
// roof's edge), the end takes the roof running on over the piece. `len` is
// the piece's length; a piece too short for two steps keeps its height.
double RoofRunningInto(float x, float y, float xb, float yb, double r, double len) {
    constexpr double kStep = 50;
    const float sx = xb - x, sy = yb - y;
    if (len < 4 * std::hypot(double(sx), double(sy))) return r;
    float z = 0;
    const double b = YchkLine(xb, yb, z, xb + sx, yb + sy);
    z = 0;
    const double c = YchkLine(xb + sx, yb + sy, z, xb + 2 * sx, yb + 2 * sy);
    if (b <= 0 || c <= 0) return r;
    const double back = 2 * b - c;
    if (r == 0) return YchkMen2(x, y, 0) > 0 && back > 0 ? back : r;
    return back - r > kStep ? back : r;
}

template <class Piece>
void RoofPiecesUnder(const CgModel& m, int floor, WallFrame f, bool secondCut, bool gableCut, bool outline,
                     Piece piece) {
    const float keptX2 = f.x2, keptY2 = f.y2;

    // The heights are taken a unit before and after each cut. A wall along a
    // plan axis is built a half thickness past its ends, over the two units
    // between its pieces; a slanted one is built to its ends only, so its
    // pieces are built on to the cut itself.
    const bool slanted = f.x1 != keptX2 && f.y1 != keptY2;
    std::vector<RoofPiece> pieces;
    const auto flush = [&] {
        if (!slanted) StopHigherPiecesAtSteps(pieces);
        if (!slanted && outline) StopEndsOverLowerRoofs(pieces);
        for (const RoofPiece& p : pieces) piece(static_cast<const WallFrame&>(p.f), p.r1, p.r2);
    };
    bool second = false;
    float fromX = 0, fromY = 0;
    // The rest of the wall past a cut is cut again where the roof bends over
    // it once more (a porch roof against a gable end wall, then the gable's
    // ridge; two hips), up to a bound.
    for (int round = 0;; ++round) {
        float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
        int16_t n = 0;
        if (round < 16) {
            n = secondCut ? YchkLineTo2(f.x1, f.y1, f.x2, f.y2, p1x, p1y, p2x, p2y)
                          : YchkLineTo(f.x1, f.y1, f.x2, f.y2, p1x, p1y, p2x, p2y);
            if (n != 1 && gableCut) n = YchkRidgeEnd(f.x1, f.y1, f.x2, f.y2, p1x, p1y, p2x, p2y);
            // A hip passing over the wall bends the roof over it: the wall
            // is cut there, so that each piece rises to the roof's underside
            // over its ends rather than along a straight top beneath the bend.
            if (n != 1 && outline) n = YchkHipCross(f.x1, f.y1, f.x2, f.y2, p1x, p1y, p2x, p2y);
            // A hip passing over the wall before a roof line's cut bends the
            // roof first: the wall is cut at the hip, then at the line.
            if (n == 1 && outline) {
                float h1x = 0, h1y = 0, h2x = 0, h2y = 0;
                const float toX = (p1x + p2x) / 2, toY = (p1y + p2y) / 2;
                if (YchkHipCross(f.x1, f.y1, toX, toY, h1x, h1y, h2x, h2y) == 1)
                    p1x = h1x, p1y = h1y, p2x = h2x, p2y = h2y;
            }
            // A cut that would not shorten the rest is no cut.
            if (n == 1 && round > 0 && std::hypot(keptX2 - p2x, keptY2 - p2y) >= std::hypot(keptX2 - f.x1, keptY2 - f.y1))
                n = 0;
        }
        if (n == 1) {
            f.x2 = p1x;
            f.y2 = p1y;
        }
        const float cutX = (p1x + p2x) / 2, cutY = (p1y + p2y) / 2;
        float xb1 = 0, yb1 = 0, xb2 = 0, yb2 = 0;
        Hpxy(f.x1, f.y1, f.x2, f.y2, xb1, yb1, xb2, yb2);
        float z = 0;
        double r1 = YchkLine(f.x1, f.y1, z, xb1, yb1);
        z = 0;
        double r2 = YchkLine(f.x2, f.y2, z, xb2, yb2);
        {
            const double len = std::hypot(double(f.x2) - f.x1, double(f.y2) - f.y1);
            r1 = RoofRunningInto(f.x1, f.y1, xb1, yb1, r1, len);
            r2 = RoofRunningInto(f.x2, f.y2, xb2, yb2, r2, len);
        }
        // The sides of the wall at each end whose roofs' edges along it stop it.
        const std::array<bool, 2> stops1 = EdgeSidesThatStop(m, f.x1, f.y1, xb1, yb1, f.T);
        const std::array<bool, 2> stops2 = EdgeSidesThatStop(m, f.x2, f.y2, xb2, yb2, f.T);
        if (gableCut) {
            // Right under a verge along the wall, whichever way the wall
            // runs, each end stops under it: where no face holds the end (a
            // wall along a plan axis), and where a face met a little inside
            // answers higher (a slanted wall, its face's edge on the wall).
            // A verge whose roof lies only on a side that does not stop the
            // wall (another roof's end set against it) is passed over.
            const auto underVerge = [&](double r, float x, float y, float xb, float yb, std::array<bool, 2> stops) {
                const double v = YchkVergeOver(x, y, f.x1, f.y1, f.x2, f.y2);
                if (!(v > 0 && (r == 0 || v < r))) return r;
                if (stops[0] && stops[1]) return v;
                const auto at = [&](int side) {
                    const double e = YchkEdgeAlong(x, y, xb, yb, side);
                    return e > 0 && std::abs(e - v) < 2;
                };
                const bool left = at(1), right = at(-1);
                if ((left || right) && !(left && stops[0]) && !(right && stops[1])) return r;
                return v;
            };
            r1 = underVerge(r1, f.x1, f.y1, xb1, yb1, stops1);
            r2 = underVerge(r2, f.x2, f.y2, xb2, yb2, stops2);
        }
        if (outline) {
            if (r1 == 0) r1 = YchkOutlineOver(f.x1, f.y1, xb1, yb1);
            if (r2 == 0) r2 = YchkOutlineOver(f.x2, f.y2, xb2, yb2);
            // A roof's eave or verge along the wall lower than the roof
            // found over it (a hip over the walls whose eave runs along a
            // wall that a wing's roof stands over): the wall stops under it.
            // Only an edge whose roof lies on a side that stops the wall.
            const auto underEdge = [&](double r, float x, float y, float xb, float yb, std::array<bool, 2> stops) {
                double e = 0;
                if (stops[0] && stops[1]) {
                    e = YchkEdgeAlong(x, y, xb, yb);
                } else {
                    for (const int side : {1, -1}) {
                        if (!stops[side > 0 ? 0 : 1]) continue;
                        const double s = YchkEdgeAlong(x, y, xb, yb, side);
                        if (s > 0 && (e == 0 || s < e)) e = s;
                    }
                }
                return e > 0 && r > 0 && e < r ? e : r;
            };
            r1 = underEdge(r1, f.x1, f.y1, xb1, yb1, stops1);
            r2 = underEdge(r2, f.x2, f.y2, xb2, yb2, stops2);
        }
        WallFrame built = f;
        if (slanted && n == 1) built.x2 = cutX, built.y2 = cutY;
        if (slanted && second) built.x1 = fromX, built.y1 = fromY;
        pieces.push_back({built, r1, r2});
        if (n != 1) return flush();
        f.x1 = p2x;
        f.y1 = p2y;
        f.x2 = keptX2;
        f.y2 = keptY2;
        fromX = cutX;
        fromY = cutY;
        second = true;
    }
}

// Where a stretch the storey above stands over meets one under a roof of
// the wall's own storey (a ベランダ's edge over the wall, a lean-to beyond it)
// and the two pieces' tops differ, the higher of them would stand over the
// other's side by the half wall its box reaches past its end: the carried
// piece, up to the storey top, through a lower roof; the roofed piece, up to
// a roof higher than the storey top, over the floor of the ベランダ. The
// higher piece ends at the junction instead and the lower one closes the
// wall there. Where a wall of the storey above crosses the junction, it
// stands on the carried piece's end and hides the roofed piece's, and both
// are kept. Heights in mm over the floor, as the pieces' roof heights less
// `below`.
void StopCarriedJunctionsAtTheLowerPiece(const CgModel& m, int floor, std::vector<RoofPiece>& pieces, double storeyMm,
                                         double below) {
    constexpr double kStep = 50;
    for (size_t k = 0; k + 1 < pieces.size(); ++k) {
        RoofPiece& a = pieces[k];
        RoofPiece& b = pieces[k + 1];
        if (a.f.carried == b.f.carried) continue;
        RoofPiece& c = a.f.carried ? a : b;
        RoofPiece& r = a.f.carried ? b : a;
        const double h = (a.f.carried ? b.r1 : a.r2) - below;  // the roof over the junction
        if (h + below == 0 || std::abs(h - storeyMm) <= kStep) continue;
        const float jx = a.f.carried ? c.f.x2 : c.f.x1, jy = a.f.carried ? c.f.y2 : c.f.y1;
        if (UpperWallAcross(m, floor, jx, jy, double(c.f.T))) continue;
        // The carried piece pulled back to end its box a unit past the
        // junction, under the roof beside it; the roofed one to end its box
        // at the junction, over the carried stretch's floor.
        if (h < storeyMm) PullEnd(c, !a.f.carried, double(c.f.T) - 1);
        else PullEnd(r, a.f.carried, double(r.f.T) - 0.5);
    }
}

// RoofPiecesUnder with `carrying`: the stretches of the wall that the storey
// above stands over are pieces of their own, handed on marked carried with
// no roof over their ends; the others are cut to the roof as before.
template <class Piece>
void RoofPieces(const CgModel& m, int floor, WallFrame f, bool secondCut, bool gableCut, bool outline, bool carrying,
                Piece piece) {
    if (!carrying) return RoofPiecesUnder(m, floor, f, secondCut, gableCut, outline, piece);
    shared::geometry::UpperStorey made;
    const shared::geometry::UpperStorey& up = UpperStoreyOf(m, floor, made);
    const auto spans = up.empty() ? std::vector<std::pair<double, double>>{}
                                  : up.Over(double(f.x1) * 10, -double(f.y1) * 10, double(f.x2) * 10, -double(f.y2) * 10);
    std::vector<RoofPiece> pieces;
    const auto collect = [&](const WallFrame& p, double r1, double r2) { pieces.push_back({p, r1, r2}); };
    if (!spans.empty()) {
        const float x1 = f.x1, y1 = f.y1, dx = f.x2 - f.x1, dy = f.y2 - f.y1;
        const auto sub = [&](double a, double b, bool over) {
            if (b - a <= 1e-9) return;
            WallFrame g = f;
            if (a > 0) g.x1 = float(x1 + dx * a), g.y1 = float(y1 + dy * a);
            if (b < 1) g.x2 = float(x1 + dx * b), g.y2 = float(y1 + dy * b);
            if (over) {
                g.carried = true;
                pieces.push_back({g, 0.0, 0.0});
            } else {
                RoofPiecesUnder(m, floor, g, secondCut, gableCut, outline, collect);
            }
        };
        shared::geometry::ForEachStretch(spans, sub);
    } else {
        RoofPiecesUnder(m, floor, f, secondCut, gableCut, outline, collect);
    }
    // A slanted wall's pieces are built to their ends only.
    if (f.x1 == f.x2 || f.y1 == f.y2) {
        const auto& ps = m.ProjectSettings;
        const double storeyMm = floor <= 1 ? double(ps[2]) : double(ps[size_t(floor + 1)]) - double(ps[size_t(floor)]);
        const double below = floor <= 1 ? 0.0 : double(ps[size_t(floor)]);
        StopCarriedJunctionsAtTheLowerPiece(m, floor, pieces, storeyMm, below);
        if (outline) StopEndsOverTheStoreyAbove(m, floor, up, pieces, storeyMm, below);
    }
    for (const RoofPiece& p : pieces) piece(static_cast<const WallFrame&>(p.f), p.r1, p.r2);
}

}  // namespace

bool RoofHeightsChangeEnds(float x1, float y1, float x2, float y2) {
    return (y1 == y2 && x2 < x1) || (x1 == x2 && y1 < y2);
}

WallFrame WallFrameOf(const CgModel& m, int floor, int index) {
    const auto& ps = m.ProjectSettings;
    const double k = 96.0 / double(m.ModuleSize);
    WallFrame f;
    if (floor <= 1) {
        f.storey = double(ps[2]) * k;
        f.base = double(ps[1]) * k;
    } else {
        f.storey = (double(ps[size_t(floor + 1)]) - double(ps[size_t(floor)])) * k;
        f.base = (double(ps[size_t(floor)]) + double(ps[1])) * k;
    }
    f.T = static_cast<float>(double(ps[8]) / 2 * k);
    f.S = f.T - 0.5f;
    f.x1 = m.PlanElementTable(1, floor, index) / 10.0f;
    f.y1 = m.PlanElementTable(2, floor, index) / 10.0f;
    f.x2 = m.PlanElementTable(3, floor, index) / 10.0f;
    f.y2 = m.PlanElementTable(4, floor, index) / 10.0f;
    f.F6 = m.PlanElementTable(6, floor, index);
    f.F7 = m.PlanElementTable(7, floor, index);
    f.F8 = m.PlanElementTable(8, floor, index);
    return f;
}

void WallPieces(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f) {
    const double k = 96.0 / double(m.ModuleSize);
    f.y1 = -f.y1;
    f.y2 = -f.y2;
    double h1 = f.storey;
    RoofPieces(m, floor, f, false, true, true, true, [&](const WallFrame& f, double r1, double r2) {
        if (f.carried) h1 = f.storey;
        double h2 = f.storey;
        WallCeiling = f.storey;
        if (r1 != 0 && r2 != 0) {
            // The panel builder takes the first height at its own first end.
            if (RoofHeightsChangeEnds(f.x1, f.y1, f.x2, f.y2)) std::swap(r1, r2);
            const double below = floor <= 1 ? 0.0 : double(m.ProjectSettings[size_t(floor)]);
            h1 = (r1 - below) * k;
            h2 = (r2 - below) * k;
            if (CgOptions[15] == 0) {
                h1 = std::min(h1, WallCeiling);
                h2 = std::min(h2, WallCeiling);
            }
        }
        if (CgOptions[13] == 1) {
            float a = float(h1 / 10), b = float(h2 / 10);
            Sikaku3(s, m, f.x1 / 10, f.x2 / 10, f.y1 / 10, f.y2 / 10, a, b, f.T / 10, f.x1 / 10 - s.PlanCentre.X,
                    float(f.base / 10), f.y2 / 10 - s.PlanCentre.Z);
        } else {
            h1 = std::min(h1, WallCeiling);
            h1 = std::min(h1, h2);
            Sikaku(s, f.x1 / 10, f.x2 / 10, f.y1 / 10, f.y2 / 10, f.S / 5, f.S / 10);
            const CgColor c = CgColorTable[4];
            s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
            s.WorkMeshBuilder->Translate(f.x1 / 10 - s.PlanCentre.X, float((f.base + h1 - f.S) / 10),
                                         f.y2 / 10 - s.PlanCentre.Z);
        }
        w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
    });
}

namespace {

// A wall piece between two end heights above `bottom` (canvas units), the
// textured panel placed at end 1's x and end 2's y.
void Panel(SceneModel& s, WorkBuilders& w, const CgModel& m, float x1, float y1, float x2, float y2, double e1,
           double e2, float T, double bottom) {
    float a = float(e1 / 10), b = float(e2 / 10);
    Sikaku3(s, m, x1 / 10, x2 / 10, y1 / 10, y2 / 10, a, b, T / 10, x1 / 10 - s.PlanCentre.X, float(bottom / 10),
            y2 / 10 - s.PlanCentre.Z);
    w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

// A flat wall piece `h` high from `bottom` (canvas units).
void FlatPanel(SceneModel& s, WorkBuilders& w, const CgModel& m, float x1, float y1, float x2, float y2, double h,
               float T, double bottom) {
    Sikaku4(s, m, x1 / 10, x2 / 10, y1 / 10, y2 / 10, float(h / 10), T / 10, x1 / 10 - s.PlanCentre.X,
            float(bottom / 10 + h / 20), y2 / 10 - s.PlanCentre.Z);
    w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

// A bar along the segment with its top at `top` (canvas units).
void Bar(SceneModel& s, WorkBuilders& w, float x1, float y1, float x2, float y2, double R, double top) {
    Sikaku(s, x1 / 10, x2 / 10, y1 / 10, y2 / 10, float(R / 5), float(R / 10));
    const CgColor c = CgColorTable[4];
    s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
    s.WorkMeshBuilder->Translate(x1 / 10 - s.PlanCentre.X, float((top - R) / 10), y2 / 10 - s.PlanCentre.Z);
    w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

}  // namespace

void LintelAndSillWalls(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f, int16_t H,
                        int16_t F, bool bayWaist) {
    const double k = 96.0 / double(m.ModuleSize);
    const auto& ps = m.ProjectSettings;
    const double storeyMm = floor <= 1 ? double(ps[2]) : double(ps[size_t(floor + 1)]) - double(ps[size_t(floor)]);
    const double offset = floor <= 1 ? 0.0 : double(ps[size_t(floor)]);
    const double R = double(f.T) - 0.5;
    if (H < storeyMm) {
        const double L = (storeyMm - H) * k;
        double e1 = L;
        RoofPieces(m, floor, f, !bayWaist, !bayWaist, true, true, [&](const WallFrame& f, double r1, double r2) {
            if (f.carried) e1 = L;
            double e2 = L;
            WallCeiling = L;
            if (r1 != 0 && r2 != 0) {
                // A bay-window waist wall keeps the heights in the order found.
                if (!bayWaist && RoofHeightsChangeEnds(f.x1, f.y1, f.x2, f.y2)) std::swap(r1, r2);
                e1 = (r1 - offset - H) * k;
                e2 = (r2 - offset - H) * k;
                if (CgOptions[15] == 0) {
                    e1 = std::min(e1, WallCeiling);
                    e2 = std::min(e2, WallCeiling);
                }
            }
            const double head = f.base + H * k;
            if (CgOptions[13] == 1) {
                Panel(s, w, m, f.x1, f.y1, f.x2, f.y2, e1, e2, f.T, head);
            } else {
                e1 = std::min(e1, WallCeiling);
                e1 = std::min(e1, e2);
                Bar(s, w, f.x1, f.y1, f.x2, f.y2, R, head + e1);
                // The head bar: under the head of an opening, lying on the
                // head of a bay window.
                Bar(s, w, f.x1, f.y1, f.x2, f.y2, R, bayWaist ? head + 2 * R : head);
            }
        });
    }
    if (F < H) {
        const double sill = (H - F) * k;
        if (CgOptions[13] == 1) FlatPanel(s, w, m, f.x1, f.y1, f.x2, f.y2, sill, f.T, f.base);
        else Bar(s, w, f.x1, f.y1, f.x2, f.y2, R, f.base + sill);
    }
}

OpeningValues OpeningWalls(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int, WallFrame f) {
    int16_t F7 = f.F7;
    const int type = F7 > 1 ? f.F6 % 100 : 0;
    f.y1 = -f.y1;
    f.y2 = -f.y2;
    int16_t H = base::I16(std::abs(int(f.F8)));
    // An opening never set is built as the default window the drawings show.
    if (shared::fitting::TakeUnsetHeights(F7, H)) H = base::I16(std::abs(int(H)));
    if (type == 44) H = base::I16(H - s.EntranceDrop);
    const int16_t F = base::I16(std::abs(int(F7)));
    LintelAndSillWalls(s, w, m, floor, f, H, F, false);
    return {f.x1, f.y1, f.x2, f.y2, H, F, int16_t(f.F7 < 0 ? 1 : 0)};
}

void PlainColumn(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f) {
    f.y1 = -f.y1;
    if (CgOptions[13] == 1 && CgOptions[14] == 0) {
        if (WallEndAt(m, floor, f.x1, f.y1, true)) return;  // a wall ends on it
    }
    // A free post: each corner of its top under the roof over it, a corner
    // with no roof over it (a post on an eave line or at an eave's corner)
    // no higher than the roof over the rest of it. A post a wall ends on
    // stands as the wall's line does, by the roof over its centre: half of
    // it under a lower roof that abuts the wall does not bring it under that
    // roof.
    const float probe = WallEndAt(m, floor, f.x1, f.y1, false) ? 0.0f : f.T - 0.5f;
    bool covered = false;
    const auto tops = PillarCornerTops(m, floor, f.x1, f.y1, probe, probe, f.storey, PillarRoofAt, &covered, false);
    if (covered) WallCeiling = f.storey;
    const float side = f.T / 10 - 0.05f;
    const double bottom = floor <= 1 ? 0.0 : double(f.base);
    const CgColor c = CgColorTable[4];
    if (tops[0] == tops[1] && tops[1] == tops[2] && tops[2] == tops[3]) {
        const double h = tops[0];
        float centre = 0;
        if (floor <= 1) {
            Sikaku(s, f.x1 / 10, f.x1 / 10, f.y1 / 10, f.y1 / 10, float((f.base + h) / 10), side);
            centre = float((f.base + h) / 20);
        } else {
            Sikaku(s, f.x1 / 10, f.x1 / 10, f.y1 / 10, f.y1 / 10, float(h / 10), side);
            centre = float(f.base / 10 + h / 20);
        }
        s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
        s.WorkMeshBuilder->Translate(f.x1 / 10 - s.PlanCentre.X, centre, f.y1 / 10 - s.PlanCentre.Z);
    } else {
        // A top sloping with the roof: the box Sikaku builds, each top
        // corner at its own height.
        Dx7D3drmSupport& dx = s.wrapper();
        s.WorkMeshBuilder = dx.CreateMeshBuilder();
        rm::MeshBuilder& mb = *s.WorkMeshBuilder;
        const auto p = WallFootprint(f.x1 / 10, f.x1 / 10, f.y1 / 10, f.y1 / 10, side);
        for (size_t i = 0; i < 4; ++i) {
            const float x = p[2 * i], z = p[2 * i + 1];
            const double h = f.base + tops[size_t(shared::geometry::PostCornerAt(x, z))];
            mb.AddVertex(f.x1 / 10 + x - s.PlanCentre.X, float(h / 10), f.y1 / 10 + z - s.PlanCentre.Z);
            mb.AddVertex(f.x1 / 10 + x - s.PlanCentre.X, float(bottom / 10), f.y1 / 10 + z - s.PlanCentre.Z);
        }
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            dx.AddFace(mb, {2 * i, 2 * i + 1, 2 * j + 1, 2 * j});
        }
        dx.AddFace(mb, {0, 2, 4, 6});
        dx.AddFace(mb, {7, 5, 3, 1});
        mb.GenerateNormals(0, rm::kNormalsPrecompact | rm::kNormalsUseCreaseAngle);
        mb.SetColorRGB(c.r, c.g, c.b);
    }
    w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

void WaistWall(SceneModel& s, WorkBuilders& w, const CgModel& m, WallFrame f) {
    const double W = 900.0 * 96.0 / double(m.ModuleSize);
    const double R = double(f.T) - 0.5;
    f.y1 = -f.y1;
    f.y2 = -f.y2;
    if (CgOptions[13] == 1) {
        FlatPanel(s, w, m, f.x1, f.y1, f.x2, f.y2, W, f.T, f.base);
        return;
    }
    const CgColor c = CgColorTable[4];
    for (const auto& [px, py] : {std::pair{f.x1, f.y1}, std::pair{f.x2, f.y2}}) {
        Sikaku(s, px / 10, px / 10, py / 10, py / 10, float(W / 10), float(R / 10));
        s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
        s.WorkMeshBuilder->Translate(px / 10 - s.PlanCentre.X, float((f.base + W / 2) / 10), py / 10 - s.PlanCentre.Z);
        w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
    }
    Bar(s, w, f.x1, f.y1, f.x2, f.y2, R, f.base + W);
}

void HangingWall(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f) {
    const double k = 96.0 / double(m.ModuleSize);
    const auto& ps = m.ProjectSettings;
    const double R = double(f.T) - 0.5;
    const double offset = floor <= 1 ? 0.0 : double(ps[size_t(floor)]);
    int16_t E = floor <= 1 ? base::I16(ps[2] - 700 - ps[1])
                           : base::I16(ps[size_t(floor + 1)] - ps[size_t(floor)] - ps[1] - 700);
    const double D = 1200 * k;
    f.y1 = -f.y1;
    f.y2 = -f.y2;
    RoofPieces(m, floor, f, false, false, false, true, [&](const WallFrame& f, double r1, double r2) {
        double e1 = D, e2 = D;
        // Computed with the factor twice, as kept: it only bounds the lower bar.
        WallCeiling = D * k;
        if (r1 != 0 && r2 != 0) {
            if (RoofHeightsChangeEnds(f.x1, f.y1, f.x2, f.y2)) std::swap(r1, r2);
            E = 1800;
            if (r1 < E) E = base::I16(r1);
            if (r2 < E) E = base::I16(r2);
            e1 = (r1 - E - offset) * k;
            e2 = (r2 - E - offset) * k;
            if (CgOptions[15] == 0) {
                e1 = std::min(e1, D);
                e2 = std::min(e2, D);
            }
        }
        const double lower = f.base + E * k;
        if (CgOptions[13] == 1) {
            Panel(s, w, m, f.x1, f.y1, f.x2, f.y2, e1, e2, f.T, lower);
        } else {
            e1 = std::min(std::min(e1, D), std::min(e2, D));
            Bar(s, w, f.x1, f.y1, f.x2, f.y2, R, lower + e1);
            const double e = std::min(e1, WallCeiling);
            Bar(s, w, f.x1, f.y1, f.x2, f.y2, R, lower + e);
        }
    });
}

void CorrectionOuterWall(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f) {
    const double k = 96.0 / double(m.ModuleSize);
    const auto& ps = m.ProjectSettings;
    const int16_t W = floor <= 1 ? base::I16(ps[2] - 140) : base::I16(ps[size_t(floor + 1)] - 140 - ps[size_t(floor)]);
    const double offset = floor <= 1 ? 0.0 : double(ps[size_t(floor)]);
    f.y1 = -f.y1;
    f.y2 = -f.y2;
    const double Wc = W * k;
    const float B = float((f.base + Wc) / 10);
    RoofPieces(m, floor, f, false, false, false, false, [&](const WallFrame& f, double H1, double H2) {
        double E1 = Wc, E2 = Wc;
        // The factor applies twice here, as the eaves limit of these strips
        // has always been computed.
        WallCeiling = Wc * k;
        if (H1 != 0 && H2 != 0) {
            E1 = (H1 - W - offset) * k;
            E2 = (H2 - W - offset) * k;
            if (CgOptions[15] == 0) {
                E1 = std::min(E1, WallCeiling);
                E2 = std::min(E2, WallCeiling);
            }
            if (RoofHeightsChangeEnds(f.x1, f.y1, f.x2, f.y2)) std::swap(E1, E2);
        }
        if (CgOptions[13] == 1) {
            float a = float(E1 / 10), b = float(E2 / 10);
            Sikaku7(s, m, f.x1 / 10, f.x2 / 10, f.y1 / 10, f.y2 / 10, a, b, f.T / 10, f.x1 / 10 - s.PlanCentre.X, B,
                    f.y2 / 10 - s.PlanCentre.Z);
            w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
        }
    });
}

namespace {

// A wall drawn through openings stands only beside them: each stretch
// between them is built as a wall of its own, as if the wall had been drawn
// to stop at the openings (the openings' branches build what lies above and
// below them).
// Whether element `e` of `floor` is built as an opening in its wall.
bool BuiltAsOpening(const CgModel& m, int floor, int e) {
    const int code = m.PlanElementTable(5, floor, e);
    const int kind = code % 100;
    if (code <= 0 || !(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11)) return false;
    return (code / 100) % 10 != 3 || LoneBayFitting(m, floor, e);
}

// A wall of the storey that ends on another wall inside one of its openings
// (a partition meeting an outer wall across a window): its end is drawn back
// to that wall's face, as if the opening were wall. A wall's box reaches half
// a wall beyond its line's end, so left as it is it would stand through the
// whole depth of the opening. Ends in plan units; `T` is half the wall's
// thickness (canvas units).
void EndsOutOfOpenings(const CgModel& m, int floor, int index, double T, double& x1, double& y1, double& x2,
                       double& y2) {
    const auto& t = m.PlanElementTable;
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (len == 0) return;
    const double ux = dx / len, uy = dy / len;
    const bool square = dx == 0 || dy == 0;  // only a square wall's box reaches beyond its ends
    const double half = T * 10;
    double pull1 = 0, pull2 = 0;
    for (int e = 1; e < m.planNext[size_t(floor)]; ++e) {
        if (e == index || !BuiltAsOpening(m, floor, e)) continue;
        const double ox = t(1, floor, e), oy = t(2, floor, e), ex = t(3, floor, e) - ox, ey = t(4, floor, e) - oy;
        const double ol = std::hypot(ex, ey);
        if (ol == 0) continue;
        const double sine = std::abs(ux * ey - uy * ex) / ol;
        if (sine < 0.1) continue;  // along the opening, not meeting it
        const double pull = (square ? half : 0) + half / sine;
        const auto inside = [&](double px, double py) {
            const double across = std::abs((px - ox) * ey - (py - oy) * ex) / ol;
            const double along = ((px - ox) * ex + (py - oy) * ey) / ol;
            return across <= 10 && along > 1 && along < ol - 1;
        };
        if (inside(x1, y1)) pull1 = std::max(pull1, pull);
        if (inside(x2, y2)) pull2 = std::max(pull2, pull);
    }
    if (pull1 + pull2 >= len) return;  // nothing would be left of it
    x1 += ux * pull1, y1 += uy * pull1;
    x2 -= ux * pull2, y2 -= uy * pull2;
}

void WallBranch(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index, const WallFrame& f) {
    const auto& t = m.PlanElementTable;
    double x1 = t(1, floor, index), y1 = t(2, floor, index), x2 = t(3, floor, index), y2 = t(4, floor, index);
    EndsOutOfOpenings(m, floor, index, f.T, x1, y1, x2, y2);
    const std::vector<WallGap> gaps = WallOpenings(m, floor, index);
    const auto piece = [&](double x1, double y1, double x2, double y2) {
        if (std::hypot(x2 - x1, y2 - y1) < 1) return;  // nothing left between two openings
        WallFrame p = f;
        p.x1 = float(x1) / 10.0f;
        p.y1 = float(y1) / 10.0f;
        p.x2 = float(x2) / 10.0f;
        p.y2 = float(y2) / 10.0f;
        WallPieces(s, w, m, floor, p);
    };
    if (gaps.empty()) {
        WallFrame p = f;
        p.x1 = float(x1) / 10.0f, p.y1 = float(y1) / 10.0f, p.x2 = float(x2) / 10.0f, p.y2 = float(y2) / 10.0f;
        return WallPieces(s, w, m, floor, p);
    }
    double x = x1, y = y1;
    for (const WallGap& g : gaps) {
        piece(x, y, g.x1, g.y1);
        x = g.x2;
        y = g.y2;
    }
    piece(x, y, x2, y2);
}

// Sliding doors, single sliding doors and the leaf fittings: the walls above
// and below the opening, then the fitting of the kind.
void OpeningBranch(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index, const WallFrame& f) {
    const OpeningValues o = OpeningWalls(s, w, m, floor, index, f);
    const int kind = m.PlanElementTable(5, floor, index) % 100;
    if (kind == 2) SlidingDoorFitting(s, w, m, floor, f, o);
    else if (kind == 5) SingleSlidingDoor(s, w, m, floor, index, f, o);
    else LeafFitting(s, w, m, floor, index, f, o);
}

void ColumnBranch(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int, const WallFrame& f) {
    PlainColumn(s, w, m, floor, f);
}

void PillarBranch(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index, const WallFrame& f) {
    PillarColumn(s, w, m, floor, m.PlanElementTable(5, floor, index) % 100, f);
}

void HangingBranch(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int, const WallFrame& f) {
    HangingWall(s, w, m, floor, f);
}

void WaistBranch(SceneModel& s, WorkBuilders& w, CgModel& m, int, int, const WallFrame& f) { WaistWall(s, w, m, f); }

void CorrectionBranch(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int, const WallFrame& f) {
    CorrectionOuterWall(s, w, m, floor, f);
}

}  // namespace

ElementBranch BranchOf(int hundreds, int kind) {
    if (hundreds == 3) {
        if (kind == 8) return CorrectionBranch;
        if (kind == 18) return BayWindowBranch;
        return nullptr;  // bay-window members are built with their group
    }
    switch (kind) {
    case 1: return WallBranch;
    case 2: case 4: case 5: case 6: case 7: case 11: return OpeningBranch;
    case 3: return ColumnBranch;
    case 9: case 10: case 14: case 15: case 16: case 17: return PillarBranch;
    case 12: case 13: return nullptr;  // H-section columns are not shown
    case 8: return HangingBranch;
    case 18: return WaistBranch;
    default: return nullptr;
    }
}

void WallsAndFittings(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
    const int code = m.PlanElementTable(5, floor, index);
    // A bay-window fitting that no group collects is an opening of its kind.
    const int hundreds = LoneBayFitting(m, floor, index) ? 0 : (code / 100) % 10;
    const ElementBranch branch = BranchOf(hundreds, code % 100);
    if (branch) branch(s, w, m, floor, index, WallFrameOf(m, floor, index));
}

}  // namespace cg3d
