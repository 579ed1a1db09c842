/*
 * Draws the detail figures of doors, windows, shutters, hanging and waist walls and columns.
 * Openings and walls are drawn in a Frame set up on the handed-over element, columns around their
 * centre point, and the lines and arcs go to the sink of the context. Casings mostly come first,
 * shaped by the room classes on both sides; where the frame then moves, the leaves are drawn on
 * the moved frame, so the length has to be read again after a move. Sizes are in millimetres
 * scaled by mm(), and negative v is the left side of the element.
 */
#include "design/detail/generator/hs_kinds.h"

#include "base/numbers.h"
#include "design/detail/generator/hs_figures.h"
#include "shared/fitting_code.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace design::plan_detail {

namespace {

constexpr float Pi = 3.14159f;

// The opening frame of a routine: its own copies of the ends, the direction
// recomputed whenever they move, and the line and box figures.
class Frame {
public:
    // Keeps a reference to the context, so a Frame must not outlive it. A routine has to stop when
    // valid is false, because d then holds no usable direction.
    Frame(const HsKindContext& cx, const HsHandOver& h)
        : cx_(cx), x1(h.x1), y1(h.y1), x2(h.x2), y2(h.y2), d(h.dir) {
        valid = h.hasDirection;
    }

    float mm(float n) const { return cx_.k.mm(n); }
    float t() const { return cx_.k.t; }
    float L() const { return d.len; }

    // at() measures from the first end and from2() from the second: from2(-i, w) is inset i from
    // the second end without going through the length.
    PlanPoint at(float u, float v) const { return LocalPoint(x1, y1, d, u, v); }
    PlanPoint from2(float u, float v) const { return LocalPoint(x2, y2, d, u, v); }

    void line(float u1, float v1, float u2, float v2, int kind = 1) const {
        put(kind, at(u1, v1), at(u2, v2));
    }
    void dotted(float u1, float v1, float u2, float v2) const { line(u1, v1, u2, v2, 2); }
    void put(int kind, PlanPoint a, PlanPoint b) const { cx_.sink->line(kind, a.x, a.y, b.x, b.y); }
    // Bottom edge (v1), right edge (u2), top edge (v2), left edge (u1).
    auto solid() const {
        // The returned function keeps this frame's address and draws on the frame as it stands at
        // the time of the call, so it is for use at once, as in box() and sash().
        return [this](float a1, float b1, float a2, float b2) { line(a1, b1, a2, b2); };
    }
    void box(float u1, float u2, float v1, float v2) const { BoxFigure(solid(), u1, u2, v1, v2); }
    // A box between two v values in either order.
    void boxBetween(float u1, float u2, float p, float q) const { box(u1, u2, std::min(p, q), std::max(p, q)); }
    // Both wall faces at +w then -w, inset i at both ends, each from its own end.
    void facePair(float i, float w) const {
        put(1, at(i, w), from2(-i, w));
        put(1, at(i, -w), from2(-i, -w));
    }
    // The cross line of 600 mm at u.
    void cross600(float u) const { line(u, -mm(300), u, mm(300)); }
    // Sash [a, b] at w with half depth hd: two 60 mm blocks and the centre line.
    void sash(float a, float b, float w, float hd) const { SashFigure(solid(), a, b, w, hd, mm(60)); }

    // Moves the ends and recomputes the frame; false for a zero length.
    bool moveTo(PlanPoint p1, PlanPoint p2) {
        // The new points arrive by value, worked out on the old frame, so moveTo(at(...), at(...))
        // is not upset by the ends changing here. For a zero length d keeps its old value and
        // valid turns false.
        x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
        valid = ElemDirection(x1, y1, x2, y2, d);
        return valid;
    }
    // Turning the element round also exchanges its left and right, so the caller has to swap its
    // own room classes and join states, as FixWindowDetail does.
    void exchange() {
        std::swap(x1, x2);
        std::swap(y1, y2);
        valid = ElemDirection(x1, y1, x2, y2, d);
    }

    const HsKindContext& cx_;
    int x1, y1, x2, y2;
    Direction d;
    bool valid = false;
};

// Column offsets along the drawing axes: (x1 + 10 dx, y1 + 10 dy).
PlanPoint Off(const HsHandOver& h, float dx, float dy) {
    // Columns come without a direction: the offsets are canvas units along the drawing axes, y
    // down, times 10 for the tenths of the plan.
    return {base::CInt(static_cast<float>(h.x1) + 10.0f * dx), base::CInt(static_cast<float>(h.y1) + 10.0f * dy)};
}
void ColLine(const HsKindContext& cx, const HsHandOver& h, float ax, float ay, float bx, float by, int kind = 1) {
    const PlanPoint a = Off(h, ax, ay), b = Off(h, bx, by);
    cx.sink->line(kind, a.x, a.y, b.x, b.y);
}

// One digit out of field 6: 23100 gives 3.
int Thousands(int f6) { return (f6 / 1000) % 10; }

}  // namespace

// ---- Accessories ---------------------------------------------------------------------------

AccFigure AccessoryFigure(int index) {
    const QString code = shared::fitting::AccCodeOf(index);
    if (code.size() != 5) return AccFigure::None;
    // digitValue() is -1 for a character that is no digit; that matches no case and ends at None.
    const int grille = code[1].digitValue(), shutter = code[3].digitValue();
    // The grille is drawn only without a shutter; a code with both goes on to the shutter figures.
    if (grille == 1 && shutter == 0) return AccFigure::Grille;
    if (shutter == 1 || shutter == 3) return AccFigure::ShutterBeyondEnd2;
    if (shutter == 2 || shutter == 4) return AccFigure::ShutterBeyondEnd1;
    return AccFigure::None;
}

void WindowAccessories(const HsKindContext& cx, const HsHandOver& h) {
    // Built from the ends as handed over, not from the frame SlidingDetail has moved, so the
    // offsets here count from the wall's own axis, with the outside at negative v.
    Frame f(cx, h);
    if (!f.valid) return;
    const AccFigure fig = AccessoryFigure(shared::fitting::FittingNumber(h.fields[1]));
    const float t = f.t(), L = f.L();
    if (fig == AccFigure::Grille) {
        const float g = t + f.mm(45) + 3.6f;
        // Both ends are worked out before the move. They give a new base line along the outside,
        // from 1.6 units before the first clear edge to the second clear edge.
        const PlanPoint e2 = f.at(L - t, -g), e1 = f.at(t - 1.6f, -g);
        if (!f.moveTo(e1, e2)) return;
        const float lg = f.L();
        const Direction d = f.d;
        int x = f.x1, y = f.y1;
        // One bar every 5 units, each a square of 1.6 units. An opening of a full module (L = 96)
        // with t = 2.77 gives a line of 92.1 units, so i runs 1, 6 and so on to 91 and 19 bars are
        // drawn.
        for (int i = 1; static_cast<float>(i) <= lg; i += 5) {
            const auto bar = [&](float u1, float v1, float u2, float v2) {
                f.put(1, LocalPoint(x, y, d, u1, v1), LocalPoint(x, y, d, u2, v2));
            };
            bar(0, 0, 0, -1.6f);
            bar(1.6f, -1.6f, 0, -1.6f);
            bar(1.6f, -1.6f, 1.6f, 0);
            bar(0, 0, 1.6f, 0);
            // 50 tenths are the 5 units of the loop step; y is reduced because s counts upwards.
            // Each bar starts from the rounded point of the one before.
            x = base::CInt(static_cast<float>(x) + 50.0f * d.c);
            y = base::CInt(static_cast<float>(y) - 50.0f * d.s);
        }
        return;
    }
    if (fig == AccFigure::None) return;
    // The outer edge of the window frame as SlidingDetail draws it: 40 mm beyond an axis at t + 40
    // mm for right class 2 and at t + 10 mm otherwise. The two places have to change together.
    const float e = t + (h.rightClass == 2 ? f.mm(80) : f.mm(50));
    // Width of the shutter box: half a module, 910 mm at module 1820.
    const float m = 48.0f;
    const bool mirror = fig == AccFigure::ShutterBeyondEnd2;
    const auto ln = [&](float u1, float v1, float u2, float v2, int kind = 1) {
        // The figure is written for a box beyond the first end; L - u puts it beyond the second,
        // and v is untouched so that it stays outside.
        if (mirror) u1 = L - u1, u2 = L - u2;
        f.line(u1, v1, u2, v2, kind);
    };
    const auto mm = [&](float n) { return f.mm(n); };
    // Inner outline, 8 mm inside the box walls, which then runs on along the opening to 30 mm past
    // the second clear edge.
    ln(t, -(e + mm(8)), t - m + mm(8), -(e + mm(8)));
    ln(t - m + mm(8), -(e + mm(83)), t - m + mm(8), -(e + mm(8)));
    ln(t - m + mm(8), -(e + mm(83)), t - mm(8), -(e + mm(83)));
    ln(t - mm(8), -(e + mm(46)), t - mm(8), -(e + mm(83)));
    ln(t - mm(8), -(e + mm(46)), L - t + mm(30), -(e + mm(46)));
    ln(L - t + mm(30), -e, L - t + mm(30), -(e + mm(46)));
    // Outer outline: the box is 91 mm deep, the part along the opening 46 mm.
    ln(L - t + mm(30), -e, t - m, -e);
    ln(t - m, -(e + mm(91)), t - m, -e);
    ln(t - m, -(e + mm(91)), t, -(e + mm(91)));
    ln(t, -(e + mm(46)), t, -(e + mm(91)));
    // Dotted centre lines: 68.5 is midway between 46 and 91, and 23 is half of 46.
    ln(t - m + mm(8), -(e + mm(68.5f)), t - mm(8), -(e + mm(68.5f)), 2);
    ln(t - m + mm(8), -(e + mm(23)), L - t + mm(30), -(e + mm(23)), 2);
    ln(t - m, -(t + mm(45)), t - m + mm(45), -(t + mm(45)));
    ln(t - m, -(t + mm(37)), t - m + mm(45), -(t + mm(37)));
    ln(t - m + mm(75), -(t + mm(45)), t - mm(30), -(t + mm(45)));
    ln(t - m + mm(75), -(t + mm(37)), t - mm(30), -(t + mm(37)));
    ln(t - m + mm(45), -e, t - m + mm(45), -t);
    ln(t - m + mm(75), -e, t - m + mm(75), -t);
}

// ---- Sliding doors and windows -----------------------------------------------------------

void SlidingDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    const int digit = Thousands(h.fields[1]);
    // Digits 3 and 4 are the panel count; any other digit means two panels.
    const int n = digit == 3 || digit == 4 ? digit : 2;
    const float t = f.t();
    const auto mm = [&](float v) { return f.mm(v); };
    const int left = h.leftClass, right = h.rightClass;
    if (h.fields[2] <= 0) {
        // Casings are left out when both sides are of class 2 or 3. Otherwise they stand 50 mm
        // past the wall on a side of class 0 or 1 and stop at the wall face on a side of class 2
        // or 3.
        if (!(left >= 2 && right >= 2)) {
            float v1 = -(t + mm(50)), v2 = t + mm(50);
            if (left >= 2) v1 = -t;
            else if (right >= 2) v2 = t;
            const float L = f.L();
            if (h.join1 != 0) f.box(t, t + mm(30), v1, v2);
            if (h.join2 != 0) f.box(L - t - mm(30), L - t, v1, v2);
            PlanPoint p1{static_cast<int16_t>(f.x1), static_cast<int16_t>(f.y1)},
                p2{static_cast<int16_t>(f.x2), static_cast<int16_t>(f.y2)};
            // A casing takes 30 mm, so a joined end moves in by that much and the panels run
            // between the casings; an end without a join stays where it is.
            if (h.join1 != 0) p1 = f.at(mm(30), 0);
            if (h.join2 != 0) p2 = f.from2(-mm(30), 0);
            if (!f.moveTo(p1, p2)) return;
        }
        const float L = f.L(), W = L - 2 * t;
        f.facePair(t, t);
        const auto panel = [&](float a, float b, float w) { f.box(a, b, w - mm(15), w + mm(15)); };
        if (n == 2) {
            // The panels overlap by 60 mm in the middle. Each is 30 mm thick and 15 mm off the
            // axis, so the two touch along the axis without crossing it.
            panel(t, L / 2 + mm(30), -mm(15));
            panel(L / 2 - mm(30), L - t, mm(15));
            f.cross600(L / 2);
        } else if (n == 3) {
            panel(t, t + W / 3 + mm(30), -mm(45));
            panel(t + W / 3 - mm(30), t + 2 * W / 3 + mm(30), 0);
            panel(t + 2 * W / 3 - mm(30), L - t, mm(45));
            f.cross600(t + W / 3);
            f.cross600(t + 2 * W / 3);
        } else {
            panel(t, t + W / 4 + mm(30), -mm(15));
            // The middle pair lies in one line and is drawn as a single box; the cross line at L /
            // 2 marks its middle.
            panel(t + W / 4 - mm(30), t + 3 * W / 4 + mm(30), mm(15));
            panel(t + 3 * W / 4 - mm(30), L - t, -mm(15));
            f.cross600(t + W / 4);
            f.cross600(L / 2);
            f.cross600(t + 3 * W / 4);
        }
        return;
    }
    // Exterior: the left side is the outside.
    {
        const float L = f.L();
        bool shiftA = true;
        // The room behind the window picks the inner casing. Class 2 gets just a line on the inner
        // face, and its window frame is set further out below.
        if (right == 0 || right == 1) {
            f.box(t, t + mm(30), -mm(20), 2 * t);
            f.box(L - t - mm(30), L - t, -mm(20), 2 * t);
        } else if (right == 3) {
            f.box(t, t + mm(30), -mm(7.5f), 2 * t - mm(22.5f));
            f.box(L - t - mm(30), L - t, -mm(7.5f), 2 * t - mm(22.5f));
        } else {
            f.line(t, t, L - t, t);
            shiftA = false;
        }
        // The line joins the two casings 50 mm inside the inner face, and only when field 7 is
        // smaller in size than field 8.
        if (shiftA && std::abs(h.fields[2]) < std::abs(h.fields[3]))
            f.line(t + mm(30), t + mm(50), L - t - mm(30), t + mm(50));
        // With shiftA the new axis lies 10 mm outside the outer face and 10 mm in from each end,
        // otherwise 40 mm outside and 20 mm past each end.
        const PlanPoint p1 = shiftA ? f.at(mm(10), -(t + mm(10))) : f.at(-mm(20), -(t + mm(40)));
        const PlanPoint p2 = shiftA ? f.at(L - mm(10), -(t + mm(10))) : f.at(L + mm(20), -(t + mm(40)));
        if (!f.moveTo(p1, p2)) return;
    }
    const float L = f.L(), W = L - 2 * t;
    // The frame is 80 mm deep around the moved axis: with shiftA from 30 mm inside the outer face
    // to 50 mm outside it, otherwise from the face to 80 mm outside. The 10 mm taken off here
    // cancels the inset of shiftA, so that frame begins at the original clear edge t.
    f.box(t - mm(10), L - t + mm(10), -mm(40), mm(40));
    if (n == 2) {
        f.sash(t, L / 2 + mm(30), -mm(15), mm(15));
        f.sash(L / 2 - mm(30), L - t, mm(15), mm(15));
        f.cross600(L / 2);
    } else if (n == 3) {
        f.sash(t, t + W / 3 + mm(30), -mm(39), mm(13));
        f.sash(t + W / 3 - mm(30), t + 2 * W / 3 + mm(30), 0, mm(13));
        f.sash(t + 2 * W / 3 - mm(30), L - t, mm(39), mm(13));
        f.cross600(t + W / 3);
        f.cross600(t + 2 * W / 3);
    } else {
        f.sash(t, t + W / 4 + mm(30), -mm(15), mm(15));
        // Here the middle pair is two sashes that meet at L / 2, each with its own end blocks,
        // where the interior form has one box.
        f.sash(t + W / 4 - mm(30), L / 2, mm(15), mm(15));
        f.sash(L / 2, t + 3 * W / 4 + mm(30), mm(15), mm(15));
        f.sash(t + 3 * W / 4 - mm(30), L - t, -mm(15), mm(15));
        f.cross600(t + W / 4);
        f.cross600(L / 2);
        f.cross600(t + 3 * W / 4);
    }
    WindowAccessories(cx, h);
}

// ---- Square column -----------------------------------------------------------------------

void ColumnDetail(const HsKindContext& cx, const HsHandOver& h) {
    const float t = cx.k.t;
    const int f3 = h.x2, f4 = h.y2;  // the turn: sine and cosine x 10000
    // Sine and cosine of a real turn are never both zero, so the pair 0, 0 is free to mean an
    // unturned column, which two corners and kind 6 can describe.
    if (f3 == 0 && f4 == 0) {
        const PlanPoint a = Off(h, -t, -t), b = Off(h, t, t);
        cx.sink->line(6, a.x, a.y, b.x, b.y);
        ColLine(cx, h, -t, -t, t, t);
        ColLine(cx, h, -t, t, t, -t);
        return;
    }
    // A box given by two corners cannot carry a turn, so the four edges are drawn one by one,
    // followed by the two diagonals.
    Direction d;
    d.s = static_cast<float>(f3) / 10000.0f;
    d.c = static_cast<float>(f4) / 10000.0f;
    const auto ln = [&](float p1, float q1, float p2, float q2) {
        const PlanPoint a = LocalPoint(h.x1, h.y1, d, p1, q1), b = LocalPoint(h.x1, h.y1, d, p2, q2);
        cx.sink->line(1, a.x, a.y, b.x, b.y);
    };
    ln(-t, -t, t, -t);
    ln(-t, t, t, t);
    ln(-t, -t, -t, t);
    ln(t, -t, t, t);
    ln(-t, -t, t, t);
    ln(-t, t, t, -t);
}

// ---- Hinged doors ------------------------------------------------------------------------

float DoorAngle(float c, float s) {
    // An arcsine by way of atan. The 1.00001 keeps the root above zero when s is 1 or -1; an
    // upright element then gives about 1.568 where pi / 2 is 1.571.
    const float g = std::atan(s / std::sqrt(1.00001f - s * s));
    // The sine alone cannot tell left from right, so an element running left is mirrored; results
    // lie between about -pi / 2 and 3 pi / 2.
    return c >= 0 ? g : Pi - g;
}

HsArcRecord QuarterArc(float alpha) {
    // One turn is added or taken off, which is enough for what HingedDetail passes, about -pi to 5
    // pi / 2.
    if (alpha < 0) alpha = alpha + 2 * Pi;
    if (alpha >= 2 * Pi) alpha = alpha - 2 * Pi;
    float beta = alpha + Pi / 2;
    if (beta > 2 * Pi) beta = beta - 2 * Pi;
    HsArcRecord r;
    r.a = base::CInt(1000.0f * alpha);
    // The kind carries the end angle: thousandths of a radian cut down to tens, plus 1005. For
    // alpha = 0, beta is 1.5708, which gives 1571, then 1570, and kind 2575. The smallest result
    // is 1005, so an arc cannot be taken for a line kind.
    r.kind = 1005 + 10 * (static_cast<int>(base::CInt(1000.0f * beta)) / 10);
    return r;
}

namespace {

void SwingArc(const HsKindContext& cx, PlanPoint centre, float radius, float alpha) {
    const HsArcRecord r = QuarterArc(alpha);
    cx.sink->arc(centre.x, centre.y, base::CInt(10.0f * radius), r.a, r.kind);
}

}  // namespace

void HingedDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    // hs is a factor on the offsets, so hand has to be 1 or -1. The leaf opens towards v = -hs,
    // the left side for hand 1.
    const float t = f.t(), hs = static_cast<float>(h.hand);
    const auto mm = [&](float v) { return f.mm(v); };
    enum Block { Half, Deep, Offset, Full };
    // Half covers the wall from its axis to the face away from the swing, Deep goes 50 mm past
    // that face, Offset spans the wall and goes 50 mm past the face on the swing side, and Full
    // goes 50 mm past both.
    const auto range = [&](Block b, float& v1, float& v2) {
        const bool plus = h.hand >= 0;
        switch (b) {
            case Half: v1 = plus ? 0 : -t, v2 = plus ? t : 0; break;
            case Deep: v1 = plus ? 0 : -(t + mm(50)), v2 = plus ? t + mm(50) : 0; break;
            case Offset: v1 = plus ? -(t + mm(50)) : -t, v2 = plus ? t : t + mm(50); break;
            case Full: v1 = -(t + mm(50)), v2 = t + mm(50); break;
        }
    };
    const auto blocks = [&](Block b) {
        float v1, v2;
        range(b, v1, v2);
        // Read at each call, because the last interior branch calls this again after a move and
        // needs the new length.
        const float L = f.L();
        if (h.join1 == 1) f.box(t, t + mm(30), v1, v2);
        if (h.join2 == 1) f.box(L - t - mm(30), L - t, v1, v2);
    };
    const bool exterior = h.fields[2] > 0;
    const int left = h.leftClass, right = h.rightClass;
    if (exterior) {
        blocks(right == 2 || right == 3 ? Half : Deep);
        const float L = f.L();
        // o is 50 mm past the face on the swing side. The frame section at a joined end is
        // stepped: 25 mm wide outside the face, then 40 mm wide from the face in to the axis.
        const float o = -hs * (t + mm(50));
        if (h.join1 != 0) {
            f.line(t, o, t + mm(25), o);
            f.line(t + mm(25), o, t + mm(25), -hs * t);
            f.line(t + mm(25), -hs * t, t + mm(40), -hs * t);
            f.line(t + mm(40), -hs * t, t + mm(40), 0);
            f.line(t + mm(40), 0, t, 0);
            f.line(t, 0, t, o);
        }
        if (h.join2 != 0) {
            f.line(L - t - mm(25), o, L - t, o);
            f.line(L - t, o, L - t, 0);
            f.line(L - t, 0, L - t - mm(40), 0);
            f.line(L - t - mm(40), 0, L - t - mm(40), -hs * t);
            f.line(L - t - mm(40), -hs * t, L - t - mm(25), -hs * t);
            f.line(L - t - mm(25), -hs * t, L - t - mm(25), o);
        }
        // From here on the axis is the wall face on the swing side, so the leaf and its arc start
        // from that face and not from the middle of the wall.
        if (!f.moveTo(f.at(mm(25), -hs * t), f.at(L - mm(25), -hs * t))) return;
    } else if (left >= 2) {
        blocks(right >= 2 ? Half : Deep);
    } else if (right == 2) {
        blocks(Half);
    } else {
        blocks(right == 3 ? Offset : Full);
        // Both ends move in by 30 mm whatever their join state; the second call then sets narrower
        // blocks next to the first ones.
        if (!f.moveTo(f.at(mm(30), 0), f.from2(-mm(30), 0))) return;
        blocks(Half);
    }
    const float L = f.L(), W = L - 2 * t;
    // A band 40 mm deep from the axis towards the swing: -40 to 0 for hand 1, 0 to 40 for hand -1,
    // so the lower v comes first either way.
    f.box(t, L - t, -hs * mm(20) - mm(20), -hs * mm(20) + mm(20));
    // 600 mm long like cross600, but centred t + 20 mm from the axis on the swing side.
    f.line(L / 2, -hs * (t + mm(320)), L / 2, hs * (mm(280) - t));
    const float theta = DoorAngle(f.d.c, f.d.s);
    // Field 6 from 20000 up means two leaves of W / 2, hinged at either end; below that one leaf
    // of W hinges at the first end. The open leaf stands square to the wall.
    if (h.fields[1] / 10000 >= 2) {
        f.line(t, -hs * (W / 2 + mm(40)), t, -hs * mm(40));
        f.line(L - t, -hs * (W / 2 + mm(40)), L - t, -hs * mm(40));
        // The arc is a quarter turn counted upwards from the given angle. For hand 1 it goes from
        // the closed leaf at theta to the open one at theta + pi / 2, for hand -1 from the open
        // leaf at theta - pi / 2 to the closed one.
        SwingArc(cx, f.at(t, -hs * mm(40)), W / 2, h.hand >= 0 ? theta : theta - Pi / 2);
        // The closed leaf of the far end points back along theta + pi: for hand 1 the quarter ends
        // there, for hand -1 it begins there.
        SwingArc(cx, f.at(L - t, -hs * mm(40)), W / 2, h.hand >= 0 ? theta + Pi / 2 : theta + Pi);
    } else {
        f.line(t, -hs * (W + mm(40)), t, -hs * mm(40));
        SwingArc(cx, f.at(t, -hs * mm(40)), W, h.hand >= 0 ? theta : theta - Pi / 2);
    }
}

// ---- Fixed windows, shutters, hanging walls, folding doors -------------------------------

void FixWindowDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    const float t = f.t();
    const auto mm = [&](float v) { return f.mm(v); };
    // Copies, because the exterior branch may turn the element round; casings() reads j1 and j2
    // when called and so sees the swapped values.
    int left = h.leftClass, right = h.rightClass, j1 = h.join1, j2 = h.join2;
    const auto casings = [&](float v1, float v2) {
        const float L = f.L();
        if (j1 == 1) f.box(t, t + mm(30), v1, v2);
        if (j2 == 1) f.box(L - t - mm(30), L - t, v1, v2);
    };
    if (h.fields[2] < 1) {
        if (left == 0 || left == 1) casings(-(2 * t + mm(50)), -mm(40));
        if (right == 0 || right == 1) casings(mm(40), t + mm(50));
    } else {
        // The exterior form takes the left side as the outside, so an element with the outside on
        // its right is turned round first.
        if (left != 0 && right == 0) {
            f.exchange();
            if (!f.valid) return;
            std::swap(left, right);
            std::swap(j1, j2);
        }
        if (right != 1) {
            // The 80 mm deep frame drawn at the end then stands just outside the wall, its inner
            // edge on the outer face.
            const float v = -(mm(40) + t);
            if (!f.moveTo(f.at(0, v), f.from2(0, v))) return;
        } else {
            casings(-mm(20), t + mm(50));
            const float L = f.L();
            if (std::abs(h.fields[2]) < std::abs(h.fields[3]))
                f.line(mm(30) + t, mm(50) + t, L - t - mm(30), mm(50) + t);
            // With an ordinary room behind, the frame instead reaches 30 mm into the wall and 50
            // mm out of it.
            const float v = -(mm(10) + t);
            if (!f.moveTo(f.at(0, v), f.from2(0, v))) return;
        }
    }
    // Shared by all branches and drawn on the axis they left: the moves changed only v, so the
    // insets along the element still fit the casings.
    const float L = f.L();
    f.box(t, t + mm(30), -mm(40), mm(40));
    f.line(t + mm(30), -mm(5), L - t - mm(30), -mm(5));
    f.line(t + mm(30), mm(5), L - t - mm(30), mm(5));
    f.box(L - t - mm(30), L - t, -mm(40), mm(40));
}

void ShutterDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    const float t = f.t(), L = f.L();
    f.line(t, t, L - t, t);
    f.line(t, -t, L - t, -t);
    // The solid lines are the wall faces; the dotted pair lies 10 mm to either side of the axis.
    f.dotted(t, -f.mm(10), L - t, -f.mm(10));
    f.dotted(t, f.mm(10), L - t, f.mm(10));
}

void HangingWallDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    const float t = f.t(), L = f.L();
    // Both faces are dotted, where ShutterDetail has them solid, and the ends stay open.
    f.dotted(t, -t, L - t, -t);
    f.dotted(t, t, L - t, t);
}

void FoldingDoorDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    const float t = f.t();
    const auto mm = [&](float v) { return f.mm(v); };
    const int left = h.leftClass, right = h.rightClass;
    // The casing rule of SlidingDetail, except that an end counts when its end code is 1 (a post),
    // not by its join state.
    if (!(left >= 2 && right >= 2)) {
        float v1 = -(t + mm(50)), v2 = t + mm(50);
        if (left >= 2) v1 = -t;
        else if (right >= 2) v2 = t;
        const float L = f.L();
        if (h.end1 == 1) f.box(t, t + mm(30), v1, v2);
        if (h.end2 == 1) f.box(L - t - mm(30), L - t, v1, v2);
        PlanPoint p1{static_cast<int16_t>(f.x1), static_cast<int16_t>(f.y1)},
            p2{static_cast<int16_t>(f.x2), static_cast<int16_t>(f.y2)};
        if (h.end1 == 1) p1 = f.at(mm(30), 0);
        if (h.end2 == 1) p2 = f.from2(-mm(30), 0);
        if (!f.moveTo(p1, p2)) return;
    }
    const float L = f.L();
    f.sash(t, L / 2, 0, mm(15));
    f.sash(L / 2, L - t, 0, mm(15));
    // Field 6 from 10000 to 19999 puts the fold in the second half of the opening, other values in
    // the first. A thousands digit other than 0 puts it on the right side, 0 on the left.
    const float start = h.fields[1] / 10000 == 1 ? L / 2 : t;
    const float z = Thousands(h.fields[1]) != 0 ? 1.0f : -1.0f;
    // A quarter of the clear width, so the two slanting lines fill one half. With L = 96 and t =
    // 3, q is 22.5: a fold that starts at 48 peaks at 70.5 and ends at 93, the clear edge.
    const float q = (L - 2 * t) / 4;
    f.line(start, mm(30) * z, start + q, q * z);
    f.line(start + q, q * z, start + 2 * q, mm(30) * z);
}

// ---- Single sliding doors ----------------------------------------------------------------

void SingleSlidingDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    // M splits the element: the leaf is drawn shut in the second half and slides over the first.
    // sg mirrors a figure across the axis; a hand of 0 counts as 1.
    const float t = f.t(), L = f.L(), M = L / 2, sg = h.hand < 0 ? -1.0f : 1.0f;
    // Q is the middle of t to M - t, Q2 the middle of t to M, and K the place of the cross line.
    // With L = 96 and t = 3 they are 24, 25.5 and 66.
    const float Q = t + (M - 2 * t) / 2, Q2 = t + (M - t) / 2, K = t + 3 * (M - 2 * t) / 2;
    const auto mm = [&](float v) { return f.mm(v); };
    const auto cut = [&] { f.cross600(K); };
    const auto centre = [&] {
        // The middle post, as two sides and a diagonal on the sg side; its other two edges come
        // from the long lines at 0 and sg * t that the pattern draws.
        f.line(M - t, 0, M - t, sg * t);
        f.line(M + t, 0, M + t, sg * t);
        f.line(M - t, sg * t, M + t, 0);
    };
    // Braced boxes between p and q: each range's left side, right side
    // (not for the third) and diagonal.
    const auto braced = [&](float p, float q, const float (&r)[3][2]) {
        // The third range leaves out its right side because the post, or in pattern C the middle
        // jamb box, already draws that edge.
        for (int i = 0; i < 3; ++i) {
            const float l = r[i][0], rr = r[i][1];
            f.line(l, p, l, q);
            if (i < 2) f.line(rr, p, rr, q);
            f.line(l, q, rr, p);
        }
    };
    const float standard[3][2] = {{t, t + mm(45)}, {Q - mm(22.5f), Q + mm(22.5f)}, {M - t - mm(45), M - t}};
    char pattern;
    // In the exterior form the hand alone picks the figure; the room classes are not read.
    if (h.fields[2] > 0) {
        pattern = sg > 0 ? 'E' : 'F';
    } else {
        // Rows are the left class (0 and 1 together, 2, 3), columns the right class. Left 0 with
        // right 2 gives D, left 3 with right 2 gives B. The hand plays no part here; sg mirrors
        // the chosen figure instead.
        static const char table[3][4] = {{'C', 'C', 'D', 'C'}, {'D', 'D', 'A', 'A'}, {'C', 'C', 'B', 'A'}};
        const int row = h.leftClass <= 1 ? 0 : h.leftClass == 2 ? 1 : 2;
        const int col = std::clamp(h.rightClass, 0, 3);
        pattern = table[row][col];
    }
    switch (pattern) {
        // Both wall faces run through and no casing goes past them. The leaf is 30 mm thick and
        // touches the axis on the -sg side; the dotted line carries on its centre, 15 mm off the
        // axis, through the first half.
        case 'A':
            f.line(t, -t, L - t, -t);
            f.line(t, t, L - t, t);
            f.line(t, 0, L - t, 0);
            f.line(M - t, -mm(30) * sg, L - t, -mm(30) * sg);
            f.line(M - t, -mm(30) * sg, M - t, 0);
            f.line(L - t, -mm(30) * sg, L - t, 0);
            f.dotted(t, -mm(15) * sg, M - t, -mm(15) * sg);
            f.line(t, mm(8) * sg, M - t, mm(8) * sg);
            f.line(t, mm(28) * sg, M - t, mm(28) * sg);
            f.line(t, mm(36) * sg, M - t, mm(36) * sg);
            braced(mm(8) * sg, mm(28) * sg, standard);
            centre();
            cut();
            break;
        // The leaf runs outside the wall, from the -sg face to 30 mm beyond it, and the end casing
        // goes 50 mm past that face. The bracing lies on the other side of the axis.
        case 'B':
            f.boxBetween(t, t + mm(30), 0, -sg * (t + mm(50)));
            f.boxBetween(M - mm(15), M + mm(15), 0, -sg * t);
            f.line(t, sg * t, L - t, sg * t);
            f.line(t + mm(30), -sg * (t + mm(40)), L - t, -sg * (t + mm(40)));
            f.boxBetween(M - mm(25), L - t, -sg * t, -sg * (t + mm(30)));
            f.dotted(t + mm(30), -sg * (t + mm(15)), M - mm(25), -sg * (t + mm(15)));
            f.line(t + mm(30), -mm(40) * sg, M - mm(15), -mm(40) * sg);
            f.line(t + mm(30), -mm(20) * sg, M - mm(15), -mm(20) * sg);
            f.line(t, 0, M + t, 0);
            f.line(t, mm(20) * sg, M - t, mm(20) * sg);
            f.line(t, mm(28) * sg, M - t, mm(28) * sg);
            braced(0, mm(20) * sg, standard);
            centre();
            cut();
            break;
        // The leaf lies just inside the -sg face. A jamb box around M takes the place of the post,
        // so centre() is not called and the bracing has its own ranges, which end at the box's
        // edge, M - 15 mm.
        case 'C': {
            f.boxBetween(t, t + mm(30), 0, -sg * (t + mm(50)));
            f.boxBetween(M - mm(15), M + mm(15), -mm(20) * sg, 2 * sg * t);
            f.boxBetween(L - t - mm(30), L - t, -(t + mm(50)), t + mm(50));
            f.line(t + mm(30), -sg * (t + mm(40)), L - t - mm(30), -sg * (t + mm(40)));
            f.line(t, sg * (t - mm(45)), M - mm(15), sg * (t - mm(45)));
            f.line(M + mm(15), sg * (t - mm(45)), L - t - mm(30), sg * (t - mm(45)));
            f.boxBetween(M - mm(25), L - t - mm(30), -sg * t, -sg * (t - mm(30)));
            f.dotted(t + mm(30), -sg * (t - mm(15)), M - mm(25), -sg * (t - mm(15)));
            f.line(t + mm(30), -sg * (t - mm(40)), M - mm(15), -sg * (t - mm(40)));
            f.line(t, sg * t, M - mm(15), sg * t);
            f.line(t, sg * (t + mm(20)), M - mm(15), sg * (t + mm(20)));
            f.line(t, sg * (t + mm(40)), M - mm(15), sg * (t + mm(40)));
            const float ranges[3][2] = {{t, t + mm(45)}, {Q2 - mm(22.5f), Q2 + mm(22.5f)}, {M - mm(60), M - mm(15)}};
            braced(sg * (t - mm(45)), sg * t, ranges);
            cut();
            break;
        }
        // Only the sg side gets a casing, at the middle, 50 mm past the face. The -sg face runs
        // through unbroken, with the leaf on that side of the axis.
        case 'D':
            f.boxBetween(M - mm(15), M + mm(15), sg * t, sg * (t + mm(50)));
            f.line(t, -sg * t, L - t, -sg * t);
            f.line(t, 0, L - t, 0);
            f.line(t, sg * t, L - t, sg * t);
            f.boxBetween(M - t, L - t, 0, -mm(30) * sg);
            f.dotted(t, -mm(15) * sg, M - t, -mm(15) * sg);
            f.line(t, mm(20) * sg, M - t, mm(20) * sg);
            f.line(t, sg * (t + mm(20)), M - mm(15), sg * (t + mm(20)));
            f.line(t, sg * (t + mm(40)), M - mm(15), sg * (t + mm(40)));
            braced(mm(20) * sg, sg * t, standard);
            centre();
            cut();
            break;
        // Used only with sg = 1, so v is written with plain signs. The window frame is a box 50 mm
        // deep outside the left face.
        case 'E':
            f.boxBetween(M - mm(15), M + mm(15), -t, 0);
            f.boxBetween(t, L - t, -(t + mm(50)), -t);
            // t + 25 mm is the middle of that 50 mm frame, and the dotted line continues it over
            // the first half.
            f.sash(M - mm(45), L - t - mm(10), -(t + mm(25)), mm(15));
            f.dotted(t + mm(10), -(t + mm(25)), M - mm(45), -(t + mm(25)));
            f.line(t, -(t - mm(8)), M - mm(45), -(t - mm(8)));
            f.line(t, -(t - mm(16)), M - mm(45), -(t - mm(16)));
            f.line(t, mm(28), M - t, mm(28));
            f.line(t, mm(20), M - t, mm(20));
            f.line(t, 0, M + t, 0);
            f.line(t, t, M + t, t);
            f.line(M - mm(45), -t, M - mm(45), -(t - mm(16)));
            braced(0, mm(20), standard);
            centre();
            cut();
            break;
        // Used only with sg = -1, again with plain signs. The frame sits inside the wall between
        // the axis and the right face, with the sash at its middle, t / 2. There is no bracing,
        // and the post is drawn here because its diagonal runs the other way from the one in
        // centre().
        default:  // F
            f.boxBetween(t, L - t, 0, t);
            f.sash(M + t - mm(20), L - t - mm(10), t / 2, mm(15));
            f.dotted(t + mm(10), t / 2, M + t - mm(20), t / 2);
            f.line(t, -t, M + t, -t);
            f.line(t, -mm(20), M - t, -mm(20));
            f.line(M - t, -t, M - t, 0);
            f.line(M + t, -t, M + t, 0);
            f.line(M - t, 0, M + t, -t);
            f.line(t, -(t + mm(45)), M + t + mm(45), -(t + mm(45)));
            f.line(t, -(t + mm(37)), M + t + mm(37), -(t + mm(37)));
            f.line(M + t + mm(45), -(t + mm(45)), M + t + mm(45), 0);
            f.line(M + t + mm(37), -(t + mm(37)), M + t + mm(37), 0);
            f.line(L - t - mm(45), -(t + mm(45)), L - t, -(t + mm(45)));
            f.line(L - t - mm(37), -(t + mm(37)), L - t, -(t + mm(37)));
            f.line(L - t - mm(45), -(t + mm(45)), L - t - mm(45), 0);
            f.line(L - t - mm(37), -(t + mm(37)), L - t - mm(37), 0);
            cut();
            break;
    }
}

// ---- Other columns and the waist wall ----------------------------------------------------

namespace {

struct ColumnSize {
    float a, b, ta, tb;
};
ColumnSize SizeOf(const HsKindContext& cx, const HsHandOver& h) {
    const float m = static_cast<float>(cx.k.module);
    ColumnSize s{};
    // Fields 6 and 7 are full sizes in millimetres, and 48 / module turns them into half sizes in
    // canvas units. 300 at module 1820 gives 7.91, and ta, a tenth of that, 0.79.
    s.a = static_cast<float>(h.fields[1]) * 48.0f / m;
    s.b = static_cast<float>(h.fields[2]) * 48.0f / m;
    s.ta = s.a * 0.1f, s.tb = s.b * 0.1f;
    return s;
}

void ColBox(const HsKindContext& cx, const HsHandOver& h, float ax, float ay, float bx, float by) {
    ColLine(cx, h, ax, ay, bx, by, 6);
}

void Circle(const HsKindContext& cx, const HsHandOver& h, float r) {
    // A full circle in the packing of QuarterArc: start 0 and end 6280, and 6280 + 1005 = 7285.
    cx.sink->arc(h.x1, h.y1, base::CInt(10.0f * r), 0, 7285);
}

}  // namespace

void HalfColumnDetail(const HsKindContext& cx, const HsHandOver& h) {
    const float t = cx.k.t;
    // Kind 9 is thin along x, the other kind along y; the thin way is 1 canvas unit to each side
    // of the centre, whatever the wall thickness.
    const float ax = h.kind() == 9 ? 1.0f : t, ay = h.kind() == 9 ? t : 1.0f;
    ColBox(cx, h, -ax, -ay, ax, ay);
    ColLine(cx, h, -ax, -ay, ax, ay);
    ColLine(cx, h, -ax, ay, ax, -ay);
}

void HColumnDetail(const HsKindContext& cx, const HsHandOver& h) {
    const ColumnSize z = SizeOf(cx, h);
    const float a = z.a, b = z.b, ta = z.ta, tb = z.tb;
    std::array<std::array<float, 2>, 13> p;
    // The outline is a closed walk: the thirteenth point repeats the first, so the loop below
    // draws twelve edges. Kind 12 has its flanges at the top and bottom with an upright web, the
    // other kind at the left and right with a level web.
    if (h.kind() == 12)
        p = {{{-a, -b}, {a, -b}, {a, -b + tb}, {ta, -b + tb}, {ta, b - tb}, {a, b - tb}, {a, b}, {-a, b},
              {-a, b - tb}, {-ta, b - tb}, {-ta, -b + tb}, {-a, -b + tb}, {-a, -b}}};
    else
        p = {{{-a, b}, {-a, -b}, {-a + ta, -b}, {-a + ta, -tb}, {a - ta, -tb}, {a - ta, -b}, {a, -b}, {a, b},
              {a - ta, b}, {a - ta, tb}, {-a + ta, tb}, {-a + ta, b}, {-a, b}}};
    for (size_t i = 0; i + 1 < p.size(); ++i) ColLine(cx, h, p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
}

void BoxColumnDetail(const HsKindContext& cx, const HsHandOver& h) {
    const ColumnSize z = SizeOf(cx, h);
    ColBox(cx, h, -z.a, -z.b, z.a, z.b);
    // The inner box is set in by a tenth of each half size, so the shell of an oblong column
    // differs between x and y.
    ColBox(cx, h, -z.a + z.ta, -z.b + z.tb, z.a - z.ta, z.b - z.tb);
}

void RoundColumnDetail(const HsKindContext& cx, const HsHandOver& h) {
    const ColumnSize z = SizeOf(cx, h);
    // Field 6 is the diameter, and the inner circle has 0.9 of the radius; field 7 has no effect
    // on a round column.
    Circle(cx, h, z.a);
    Circle(cx, h, z.a - z.ta);
}

void RoundRcColumnDetail(const HsKindContext& cx, const HsHandOver& h) { Circle(cx, h, SizeOf(cx, h).a); }

void RcColumnDetail(const HsKindContext& cx, const HsHandOver& h) {
    const ColumnSize z = SizeOf(cx, h);
    // The hatch is worked out in absolute canvas units; rec() turns the points back into tenths.
    const float px = static_cast<float>(h.x1) / 10.0f, py = static_cast<float>(h.y1) / 10.0f;
    const float left = px - z.a, top = py - z.b, right = px + z.a, bottom = py + z.b;
    const float H = std::fabs(bottom - top);
    const auto rec = [&](int kind, float ax, float ay, float bx, float by) {
        cx.sink->line(kind, base::CInt(10.0f * ax), base::CInt(10.0f * ay), base::CInt(10.0f * bx),
                      base::CInt(10.0f * by));
    };
    rec(6, left, top, right, bottom);
    // Groups of three 45-degree lines until one ends at the right edge; the
    // count of groups is bounded by the box's width in any case.
    for (int g = 0; g < 100000; ++g) {
        float xe = 0;
        for (int j = 1; j <= 3; ++j) {
            // Each line starts on the top edge and falls to the left at 45 degrees. The starts lie
            // 7, 10 and 13 units from the left edge, then 19, 22 and 25: three lines and a gap in
            // every 12 units.
            float xs = left + 4.0f + 12.0f * static_cast<float>(g) + 3.0f * static_cast<float>(j), ys = top;
            xe = xs - H;
            float ye = bottom;
            // The lower end would pass the left edge; at 45 degrees the drop down to that edge
            // equals the way across, xs - left.
            if (xe < left) {
                xe = left;
                ye = top + (xs - left);
            }
            if (xs > right) {
                // The same at the right edge, measured back from the lower end. In a 20 by 20 box
                // at (0, 0) the start 22 has its lower end at (2, 20), so the upper end becomes
                // (20, 2).
                xs = right;
                ys = ye - (right - xe);
            }
            if (xe < right) rec(1, xs, ys, xe, ye);
        }
        // xe is that of the group's third line. In the 20 by 20 box the third group ends at 17 and
        // the loop goes on, the fourth at 29 stops it, with nine lines drawn. A box of no width
        // stops after the first group.
        if (!(xe < right)) break;
    }
}

void WaistWallDetail(const HsKindContext& cx, const HsHandOver& h) {
    Frame f(cx, h);
    if (!f.valid) return;
    // The face list is optional; without it just the outline is drawn.
    if (cx.faces) {
        const auto i16 = [](int v) { return static_cast<int16_t>(v); };
        // A face has to have its room on the left, so the one on the right side is filed with its
        // ends exchanged. Only a side of class 1 is filed.
        if (h.leftClass == 1) cx.faces->push_back({i16(f.x1), i16(f.y1), i16(f.x2), i16(f.y2), 1});
        if (h.rightClass == 1) cx.faces->push_back({i16(f.x2), i16(f.y2), i16(f.x1), i16(f.y1), 1});
    }
    const float t = f.t(), L = f.L();
    // The outline stops t short of both ends and, unlike facePair, is closed there by the two
    // cross lines.
    f.line(t, t, L - t, t);
    f.line(t, -t, L - t, -t);
    f.line(t, t, t, -t);
    f.line(L - t, t, L - t, -t);
}

}  // namespace design::plan_detail
