/*
 * Turns one opening's plan ends and coded fields into line edges in its wall plane and hands each
 * edge to the sink. OpenHgt sets the vertical extent and Place the ends P and Q; both must run
 * before DrawBuiltIn or DrawRegistered. The shape routines work by moving P, Q, top and bot
 * between rectangles, and several leave them moved, so these values are set afresh for each
 * opening. The rest of the code lengthens an opening over type-44 parts beside it and tells
 * whether such a part is absorbed that way, either by walking all elements or through a grid of
 * filed ends.
 */
#include "design/perspective/opening_shape.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace design::pers {

// The three type groups share no code, so a sliding fitting gets at most one of shutter box,
// storm-shutter box and grille.
bool IsShutterBoxType(int t) { return t == 10 || t == 22 || t == 28 || t == 34; }
bool IsStormShutterType(int t) {
    return (t >= 5 && t <= 8) || (t >= 17 && t <= 20) || (t >= 23 && t <= 26) || (t >= 29 && t <= 32);
}
bool IsGrilleType(int t) { return t == 4 || t == 16 || t == 36; }

namespace {
// The storm-shutter types whose box stands on the first side.
bool StormFirstSide(int t) {
    // These are the first two codes of each run of four in IsStormShutterType; the last two put
    // the box on the other side.
    switch (t) {
    case 5: case 6: case 17: case 18: case 23: case 24: case 29: case 30: return true;
    default: return false;
    }
}
}  // namespace

// Only ot and ob are scaled by 960 / module; hgt stays unscaled, and the height tests in DoorLeaf
// and Hikichigai rely on that. With module 960, floor level 0, f7 = 2000 and f8 = 10300, inh is
// 300 + 120 = 420, ot is -420 and ob is 1580.
void OpeningShape::OpenHgt(int f6, int f7, int f8, double floorLevel, int module) {
    field6 = f6;
    type = f6 % 100;
    hgt = std::abs(f7);
    inh = std::abs(f8 % 10000) + 120;
    const double k = 960.0 / module;
    ot = floorLevel - inh * k;
    ob = ot + hgt * k;
    top = ot;
    bot = ob;
}

// Scales the element's direction to length d: for dx 300, dy 400 and d 20 the vector is (12, 16).
// An element of zero length gives a zero vector instead of a division by zero. With roundAlong the
// components are rounded separately, so the result can be slightly shorter or longer than d.
PlanPt OpeningShape::Along(double d) const {
    if (elemLen == 0) return {0, 0};
    if (p_.roundAlong) {
        const double l = base::CInt(d);
        return {double(base::CInt(l * dx / elemLen)), double(base::CInt(l * dy / elemLen))};
    }
    return {static_cast<float>(d * dx / elemLen), static_cast<float>(d * dy / elemLen)};
}

// Along reads dx, dy and elemLen, so these are set first. len is measured between the finished P
// and Q, not derived from elemLen, and so includes any rounding of the pull-in.
void OpeningShape::Place(double ex1, double ey1, double ex2, double ey2, double halfThickness) {
    dx = ex2 - ex1;
    dy = ey2 - ey1;
    elemLen = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const PlanPt h = Along(halfThickness);
    P = PlanPt{ex1, ey1} + h;
    Q = PlanPt{ex2, ey2} - h;
    len = std::sqrt(static_cast<float>((Q.x - P.x) * (Q.x - P.x) + (Q.y - P.y) * (Q.y - P.y)));
    u = Along(p_.frameInset);
}

void OpeningShape::Rect() {
    Level(P, Q, top);
    Vertical(Q, top, bot);
    Level(P, Q, bot);
    Vertical(P, top, bot);
}

// The shapes start from P, Q, top and bot as they stand. Fix, Shutter and Katabiki do not put them
// back, so a second call without Place and OpenHgt would start from the moved values.
void OpeningShape::DrawBuiltIn(int kind) {
    u = Along(p_.frameInset);
    switch (kind) {
    case 2: Hikichigai(); break;
    case 4: Door(); break;
    case 5: Katabiki(); break;
    case 6:
    case 11: Fix(); break;
    case 7: Shutter(); break;
    default: break;
    }
}

void OpeningShape::Fix() {
    const double f = p_.frameInset;
    Rect();
    P = P + u, Q = Q - u, top += f, bot -= f;
    Rect();
}

// The loop draws before it tests, so there is at least one slat and the last is the first at or
// below bot - slatEndMargin. With an inner top of 0, an inner bot of 200 and a margin of 60, slats
// fall at 60, 120 and 180.
void OpeningShape::Shutter() {
    Rect();
    P = P + u, Q = Q - u, top += p_.frameInset, bot -= p_.shutterFootInset;
    Rect();
    for (int i = 1;; ++i) {
        const double z = top + 60.0 * i;
        Level(P, Q, z);
        if (z >= bot - p_.slatEndMargin) break;
    }
}

// The leaf covers half the opening: a field 6 of 10000 or more keeps the half at P, a smaller one
// the half at Q.
void OpeningShape::Katabiki() {
    const PlanPt o = Along(len / 2);
    if (field6 / 10000 != 0)
        Q = Q - o;
    else
        P = P + o;
    DoorLeaf();
}

// The ten-thousands part of field 6 chooses the leaf: 20004 / 10000 = 2 gives the panel door,
// 10004 the plain leaf.
void OpeningShape::Door() {
    if (field6 / 10000 >= 2)
        PanelDoor();
    else
        DoorLeaf();
}

// P and Q come back unchanged. With a transom, top stays 200 below the head, because the leaf
// under the band starts there.
void OpeningShape::DoorLeaf() {
    const PlanPt p0 = P, q0 = Q;
    const double t0 = top, b0 = bot, f = p_.frameInset;
    Rect();
    if (hgt >= 2181) {  // the transom band
        top = t0 + 20, bot = t0 + 160, P = p0 + u, Q = q0 - u;
        Rect();
        P = p0, Q = q0, top = t0 + 200, bot = b0;
    }
    P = P + u, Q = Q - u, top += f, bot -= f;
    Rect();
    P = P - u, Q = Q + u, top -= f, bot += f;
}

// Stacks n panels of height ph with gaps of 20, the first 30 below top. Only top is put back (to
// ts), so that the next column starts at the same height; bot is left at the last panel's foot.
void OpeningShape::Panels(double ph, int n, double ts) {
    top += 30;
    bot = top + ph;
    Rect();
    for (int k = 2; k <= n; ++k) {
        top = bot + 20;
        bot = top + ph;
        Rect();
    }
    top = ts;
}

// Two leaf outlines are drawn first, then the panels of each leaf. Taller doors get more panels,
// and ph is what remains per panel after gaps and margins. For a frame 2020 high the leaf is 1980,
// so n = 8 and ph = (1980 - 220) / 8 = 220; the stack takes 30 + 8 * 220 + 7 * 20 = 1930 and
// leaves 50 at the foot.
void OpeningShape::PanelDoor() {
    const PlanPt p0 = P, q0 = Q;
    const double t0 = top, b0 = bot;
    Rect();
    const PlanPt o = Along(len / 2);
    PlanPt m = p0 + o;
    top = t0 + 20, bot = b0 - 20;
    const PlanPt oh = p_.roundHalfLength ? PlanPt{double(base::CInt(o.x)), double(base::CInt(o.y))} : o;
    P = p0 + u, Q = p0 + oh - 0.5 * u;
    Rect();
    P = p0 + oh + u, Q = q0 - u;
    Rect();
    const double h0 = bot - top - 60;
    const int n = h0 > 480 ? 8 : h0 > 360 ? 6 : h0 > 240 ? 4 : 2;
    const double ph = static_cast<double>(base::IDiv(bot - top - (20.0 * n + 60), n));
    const double ts = top;
    // Fills one leaf from P towards the limit m. With len 800 and a 20 wide frame along x, the
    // first leaf has panels from 40 to 200 and, as 200 still remain to m at 400, a second column
    // from 220 to 370. A narrow leaf runs straight to m - 1.5 u, which is 30 short of m and so
    // gets no second column.
    auto column = [&] {
        if (len / 2 > 260) {
            const PlanPt q4 = Along(len / 4);
            Q = P + q4 - 2 * u;
        } else {
            Q = m - 1.5 * u;
        }
        Panels(ph, n, ts);
        if (std::hypot(Q.x - m.x, Q.y - m.y) > 60) {
            P = Q + u, Q = m - 1.5 * u;
            Panels(ph, n, ts);
        }
    };
    P = p0 + 2 * u;
    column();
    // The order matters: P needs m as the door's middle before m becomes the second leaf's limit.
    // Ending at m - 1.5 u then gives q0 - 2 u, matching the margin at P.
    P = m + 1.8 * u, Q = q0 - 2 * u, m = q0 - 0.5 * u;
    column();
    P = p0, Q = q0, top = t0, bot = b0;
}

// The shutter box comes first, while top is still the outer head. Ranma, when drawn, leaves top
// 200 lower, and the sash and the accessories after it are measured from there.
void OpeningShape::Hikichigai() {
    if (p_.slidingAccessories && IsShutterBoxType(type)) ShutterBox();
    Rect();
    if (hgt == 2182) Ranma();
    Sash();
    if (!p_.slidingAccessories) return;
    top -= 20, bot += 20;
    if (IsStormShutterType(type))
        Tobukuro();
    else if (IsGrilleType(type))
        Koshi();
}

// Draws the upper light as a 180 high sash by narrowing top and bot, then sets top below a 20 wide
// bar for the main sash.
void OpeningShape::Ranma() {
    const double keptBot = bot;
    bot = top + 180;
    Sash();
    top = bot + 20;
    bot = keptBot;
}

// The thousands digit of field 6 gives the panes: 3 for three, 4 for four, anything else two;
// 13010 gives 3. P, Q, top and bot are not changed, so Ranma can use this for its own band. The
// rails are drawn in pieces, leaving the stiles between panes uncrossed.
void OpeningShape::Sash() {
    const int v = (field6 / 1000) % 10;
    Rect();
    Vertical(P + u, top + 20, bot - 35);
    Vertical(Q - u, top + 20, bot - 35);
    const double up = top + 20, lo = bot - 35;
    if (v == 3) {
        const PlanPt o = Along(len / 3);
        Vertical(P + 2 * o, top, bot);
        Vertical(P + 2 * o + u, lo, up);
        Vertical(P + o, bot, top);
        Vertical(P + o + u, up, lo);
        for (double z : {lo, up}) {
            Level(P + u, P + o, z);
            Level(P + o + u, P + 2 * o, z);
            Level(P + 2 * o + u, Q - u, z);
        }
        return;
    }
    const PlanPt o = Along(len / 2);
    Vertical(P + o, bot, top);
    Vertical(P + o + u, lo, up);
    if (v != 4) {
        Level(Q - u, P + o + u, up);
        Level(P + u, P + o, up);
        Level(P + u, P + o, lo);
        Level(Q - u, P + o + u, lo);
        return;
    }
    // m marks three quarters of the width, being one and a half times the half-width vector o.
    // With roundPaneStep, o.x = 425 gives 637.5 and so 638.
    const PlanPt m = p_.roundPaneStep ? PlanPt{double(base::CInt(1.5 * o.x)), double(base::CInt(1.5 * o.y))}
                                      : 1.5 * o;
    const PlanPt half = 0.5 * o;
    Vertical(P + m + u, top, bot);
    Vertical(P + m, lo, up);
    Level(P + m + u, Q - u, lo);
    Level(P + m + u, Q - u, up);
    Vertical(P + o - u, up, lo);
    Vertical(P + half - u, bot, top);
    Vertical(P + half, up, lo);
    for (double z : {lo, up}) {
        Level(P + u, P + half - u, z);
        Level(P + half, P + o - u, z);
        Level(P + o + u, P + m, z);
    }
}

void OpeningShape::ShutterBox() {
    Level(P - u, Q + u, top - 160);
    Level(P - u, Q + u, top - 120);
    Level(P, Q, top - 40);
    Vertical(P - u, top - 160, top - 120);
    Vertical(Q + u, top - 160, top - 120);
    Vertical(P, top - 120, top);
    Vertical(Q, top - 120, top);
}

// The side follows plan position, not the drawing direction: first-side types stand at the end
// with the smaller x, or the smaller y when x is equal. For P at x 1000, Q at x 0 and type 5, the
// box is at Q and reaches 460 beyond it. w points from the box's outer edge a back towards the
// opening in both cases.
void OpeningShape::Tobukuro() {
    const PlanPt o = Along(460);
    const bool precedes = P.x < Q.x || (P.x == Q.x && P.y < Q.y);
    const bool atP = StormFirstSide(type) ? precedes : !precedes;
    const PlanPt a = atP ? P - o : Q + o;
    const PlanPt b = atP ? P : Q;
    const PlanPt w = atP ? 2 * u : -2 * u;
    Level(a, b, top);
    Level(a + w, b, top + 40);
    Vertical(b - w, top + 40, bot - 40);
    Level(a, b, bot);
    Level(a + w, b, bot - 40);
    Vertical(a, bot, top);
    Vertical(a + w, top + 40, bot - 40);
    // The first board line is 80 below top and the last is the first one at or below bot - 80.
    for (int i = 1;; ++i) {
        const double z = top + 40.0 * i + 40;
        Level(a + w, b - w, z);
        if (!(z < bot - 80)) break;
    }
}

// The bars stand 2 u apart, counted along the axis where u is longer so that the divisor is the
// larger component. For a span of 900 and a step of 20, 45 / 2 = 22.5 lets i run to 23: the first
// bar is u from P and the last at Q. A step that rounds to 0 gives a single bar.
void OpeningShape::Koshi() {
    const bool alongX = std::abs(u.x) > std::abs(u.y);
    long long a = base::CInt(alongX ? P.x : P.y), b = base::CInt(alongX ? Q.x : Q.y);
    const long long s = base::CInt(alongX ? u.x : u.y);
    if (b < a) std::swap(a, b);
    const double bars = s == 0 ? 0.0 : static_cast<double>(std::llabs(b - a) / std::llabs(s)) / 2.0;
    for (int i = 1;; ++i) {
        Vertical(P - u + (2.0 * i) * u, top - 20, bot + 20);
        if (!(i < bars)) break;
    }
}

namespace {

// The join of one opening's ends over type-44 parts: its orientation and
// slope taken once, before any part is tried.
class PartJoin {
public:
    // The slope is taken only for slanting ends, which keeps zero runs and rises out of the
    // divisions. Under Rise the limit is narrowed to single precision too, to match the slopes it
    // is compared with.
    PartJoin(double x1, double y1, double x2, double y2, const OpeningParams& p)
        : p_(p), own_(Orient(x1, y1, x2, y2)), s0_(own_ == 3 ? Slope(x1, y1, x2, y2) : 0),
          tolerance_(p.joinSlope == JoinSlopeRule::Rise ? double(static_cast<float>(p.joinSlopeTolerance))
                                                         : p.joinSlopeTolerance) {}

    // Part j tried against the ends: an end within 40 of the part's other end
    // moves over the part, and the mirror flag takes the part's hand digit.
    // True when either end touched the part (whether or not it moved).
    bool Try(const JoinPart& j, double& x1, double& y1, double& x2, double& y2, int& mirror) const {
        if (j.field6 % 100 != JoinedPartType) return false;
        if (Orient(j.x1, j.y1, j.x2, j.y2) != own_) return false;
        if (own_ == 3) {
            const double d = p_.joinSlope == JoinSlopeRule::Rise
                                 ? double(std::abs(static_cast<float>(s0_) -
                                                   static_cast<float>(Slope(j.x1, j.y1, j.x2, j.y2))))
                                 : std::abs(s0_ - Slope(j.x1, j.y1, j.x2, j.y2));
            if (!(d < tolerance_)) return false;
        }
        const int hand = (j.field6 / 100) % 10;
        bool touched = false;
        // Ends meet crosswise: the opening's first end with the part's second, and the reverse. An
        // opening from 1000 to 2000 with a part from 400 to 1000 now starts at 400; a field 6 of
        // 144 sets mirror to 1.
        if (Near(x1, y1, j.x2, j.y2)) x1 = j.x1, y1 = j.y1, mirror = hand, touched = true;
        if (Near(x2, y2, j.x1, j.y1)) x2 = j.x2, y2 = j.y2, mirror = hand, touched = true;
        return touched;
    }

private:
    static int Orient(double ax, double ay, double bx, double by) { return ax == bx ? 1 : ay == by ? 2 : 3; }
    // Rise gives the same value for a part drawn in the opposite direction; the other two rules
    // divide by a length, so the sign turns with the direction.
    double Slope(double ax, double ay, double bx, double by) const {
        const double rx = bx - ax, ry = by - ay;
        switch (p_.joinSlope) {
        case JoinSlopeRule::Rise: return static_cast<float>(ry / rx);
        case JoinSlopeRule::DominantAxis: return std::abs(rx) > std::abs(ry) ? ry / std::abs(rx) : rx / std::abs(ry);
        case JoinSlopeRule::RiseOverRunLength: return ry / std::abs(rx);
        }
        return 0;
    }
    static bool Near(double ax, double ay, double bx, double by) {
        return std::abs(ax - bx) < kJoinReach && std::abs(ay - by) < kJoinReach;
    }

    // The constructor fills these in declaration order: Slope reads p_, and s0_ depends on own_.
    const OpeningParams& p_;
    int own_;
    double s0_, tolerance_;
};

// The ids of both lists, ascending and each once.
void Union(std::vector<int>& a, const std::vector<int>& b) {
    // Ascending order keeps the parts in element order, as in the full walk; a short part near
    // both ends would otherwise appear twice.
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
}

}  // namespace

// Codes of 80 and more are the registered entrance fittings.
constexpr int kFirstEntranceCode = 80;

// Each end is filed as a box of no size under its element number, which stays one-based as part
// expects.
JoinFiling::JoinFiling(int count, const std::function<bool(int, JoinPart&)>& part) : count_(count) {
    for (int k = 1; k <= count; ++k) {
        JoinPart j;
        if (!part(k, j)) continue;
        const int code = j.field6 % 100;
        if (code == JoinedPartType) {
            partStarts_.Add(j.x1, j.y1, j.x1, j.y1, k);
            partEnds_.Add(j.x2, j.y2, j.x2, j.y2, k);
        } else if (code >= kFirstEntranceCode) {
            entranceStarts_.Add(j.x1, j.y1, j.x1, j.y1, k);
            entranceEnds_.Add(j.x2, j.y2, j.x2, j.y2, k);
        }
    }
}

namespace {
// The grid also returns ends exactly kJoinReach away, which the join refuses; its answers are
// candidates that PartJoin still tests.
void Near(const shared::geometry::BoxGrid& g, double x, double y, std::vector<int>& out) {
    g.Meeting(x - kJoinReach, y - kJoinReach, x + kJoinReach, y + kJoinReach, out);
}
}  // namespace

void JoinFiling::PartsStartingNear(double x, double y, std::vector<int>& out) const { Near(partStarts_, x, y, out); }
void JoinFiling::PartsEndingNear(double x, double y, std::vector<int>& out) const { Near(partEnds_, x, y, out); }
void JoinFiling::EntrancesStartingNear(double x, double y, std::vector<int>& out) const {
    Near(entranceStarts_, x, y, out);
}
void JoinFiling::EntrancesEndingNear(double x, double y, std::vector<int>& out) const {
    Near(entranceEnds_, x, y, out);
}

int JoinPartnerParts(double& x1, double& y1, double& x2, double& y2, int count,
                     const std::function<bool(int, JoinPart&)>& part, const OpeningParams& p) {
    // Orientation and slope come from the ends as given, so parts joined on the way do not shift
    // the line later parts are compared with.
    const PartJoin join(x1, y1, x2, y2, p);
    int mirror = 0;
    for (int k = 1; k <= count; ++k) {
        JoinPart j;
        if (part(k, j)) join.Try(j, x1, y1, x2, y2, mirror);
    }
    return mirror;
}

// Going over the elements in order, the ends stay where they are until a
// part touches one: the next part that matters is the first after the last
// one that touched with an end near an end as they now stand.
int JoinPartnerParts(double& x1, double& y1, double& x2, double& y2, const JoinFiling& filed,
                     const std::function<bool(int, JoinPart&)>& part, const OpeningParams& p) {
    const PartJoin join(x1, y1, x2, y2, p);
    int mirror = 0;
    std::vector<int> near, other;
    // The ends are looked up again after each touch because they may have moved. With the
    // opening's start at 1000, part 3 (600 to 1000) moves it to 600, and only then is part 7 (200
    // to 600) near. after rises each round, even when a touch moved nothing, so the loop ends.
    for (int after = 0;;) {
        filed.PartsEndingNear(x1, y1, near);
        filed.PartsStartingNear(x2, y2, other);
        Union(near, other);
        int touched = 0;
        for (const int k : near) {
            JoinPart j;
            if (k <= after || k > filed.count() || !part(k, j)) continue;
            if (join.Try(j, x1, y1, x2, y2, mirror)) {
                touched = k;
                break;
            }
        }
        if (touched == 0) return mirror;
        after = touched;
    }
}

bool TakenInByRegisteredFitting(int self, int count, const std::function<bool(int, JoinPart&)>& part,
                                const std::function<bool(int)>& entrance, const OpeningParams& params) {
    for (int k = 1; k <= count; ++k) {
        JoinPart d;
        if (k == self || !entrance(k) || !part(k, d)) continue;
        double x1 = d.x1, y1 = d.y1, x2 = d.x2, y2 = d.y2;
        // Only self is offered to the join, so it is compared with the entrance's own ends and not
        // with ends moved by other parts. A changed end, not a mere touch, counts as taken in.
        JoinPartnerParts(x1, y1, x2, y2, count, [&](int j, JoinPart& out) { return j == self && part(j, out); },
                         params);
        if (x1 != d.x1 || y1 != d.y1 || x2 != d.x2 || y2 != d.y2) return true;
    }
    return false;
}

// An entrance opening takes the part in only where one of its ends lies
// near the part's other end: those are the openings asked.
bool TakenInByRegisteredFitting(int self, const JoinFiling& filed, const std::function<bool(int, JoinPart&)>& part,
                                const std::function<bool(int)>& entrance, const OpeningParams& params) {
    JoinPart s;
    if (self < 1 || self > filed.count() || !part(self, s)) return false;
    std::vector<int> near, other;
    // The lookup is crosswise, as in PartJoin::Try: an entrance starting where self ends, or
    // ending where self starts.
    filed.EntrancesStartingNear(s.x2, s.y2, near);
    filed.EntrancesEndingNear(s.x1, s.y1, other);
    Union(near, other);
    for (const int k : near) {
        JoinPart d;
        if (k == self || k > filed.count() || !entrance(k) || !part(k, d)) continue;
        double x1 = d.x1, y1 = d.y1, x2 = d.x2, y2 = d.y2;
        int mirror = 0;
        PartJoin(x1, y1, x2, y2, params).Try(s, x1, y1, x2, y2, mirror);
        if (x1 != d.x1 || y1 != d.y1 || x2 != d.x2 || y2 != d.y2) return true;
    }
    return false;
}

// Element 0 is the outline and only sets the scale and the centre; the others are drawn. Drawing
// units are stretched by len / w along the wall and (ob - ot) / hs in height, about the opening's
// middle. An outline 100 wide over a len of 900 gives 9 units for each drawing unit. Height uses
// ot and ob, so changes to top and bot have no effect here.
bool OpeningShape::DrawRegistered(const std::vector<std::array<int, 4>>& el, int mirror) {
    const int count = static_cast<int>(el.size());
    if (count < 1) return false;
    const int w = el[0][2] - el[0][0], hs = el[0][3] - el[0][1];
    if (w == 0 || hs == 0 || elemLen == 0) return false;  // no scale for a flat outline
    const bool whole = p_.roundRegisteredCentre;
    auto centre = [&](double v) { return whole ? double(base::CInt(v)) : v; };
    const double cx = centre((el[0][0] + el[0][2]) / 2.0), cy = centre((el[0][1] + el[0][3]) / 2.0);
    const double sh = len / w, sv = (ob - ot) / hs;
    const double mx = centre((P.x + Q.x) / 2), my = centre((P.y + Q.y) / 2), mz = centre((ob + ot) / 2);
    const double ax = dx * sh / elemLen, ay = dy * sh / elemLen;
    // Coordinates are taken from the outline's centre, so mirroring is a change of sign of x
    // alone. The conversion to 16 bits comes before the sign change.
    auto shifted = [&](int k, int i) {
        const double c = (i % 2 == 0) ? cx : cy;
        int v = base::I16(el[k][i] - c);
        if (mirror == 1 && i % 2 == 0) v = -v;
        return v;
    };
    const int outlineY1 = shifted(0, 1);
    bool drawn = false;
    for (int k = 1; k < count; ++k) {
        const int x1 = shifted(k, 0), y1 = shifted(k, 1), x2 = shifted(k, 2), y2 = shifted(k, 3);
        // A line whose second end lies above the outline's top edge is left out; if that drops
        // every line, the result is false.
        if (y2 < outlineY1) continue;
        sink_(mx + ax * x1, my + ay * x1, mz + sv * y1, mx + ax * x2, my + ay * x2, mz + sv * y2);
        drawn = true;
    }
    return drawn;
}

}  // namespace design::pers
