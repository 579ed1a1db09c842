/*
 * Turns the bay-window elements of each floor into stored lines and arcs. An element of kind 18
 * (modulo 100) starts a chain, GrowBayChain collects the elements that join end to end, and
 * DrawBayChain moves the chain's points, draws corners and bands and hands each fitting to
 * BayFitting. All drawing goes out through the store callback. Taking an element into a chain sets
 * its kind to 0 in the caller's table, so the order of the elements matters and a table can be
 * drawn only once. The same chain search, run on a copy, tells SettleLoneBayFittings which
 * fittings belong to no chain.
 */
#include "design/detail/generator/hs_bay.h"

#include "base/numbers.h"
#include "design/detail/generator/hs_figures.h"
#include "design/detail/generator/hs_kinds.h"
#include "shared/fitting_code.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace design::plan_detail {

namespace {

constexpr float Pi = 3.14159f;

// Drops the hundreds, so that 318 and 18 count as the same kind.
int Mod100(int v) { return v % 100; }

// Drawing in a frame: local points (a, b) in millimetres (or canvas units
// with `canvas`), rounded when a line is made.
struct Drawer {
    HsFrame f;
    // Units and store are held by reference, so a Drawer must not outlive the call that made it.
    const BayUnits& u;
    int floor;
    const HsStoreFn& store;

    // a runs along the frame and b to its side; s has its sign turned because y grows downwards.
    // With c = 1, s = 0 and a module of 1820, a = 1820 lands 960 tenths to the right of the
    // origin, and a positive b lies below the line.
    float sx(float a, float b, float unit) const { return f.px + 10.0f * unit * (a * f.c + b * f.s); }
    float sy(float a, float b, float unit) const { return f.py + 10.0f * unit * (b * f.c - a * f.s); }
    void lineIn(float unit, float a1, float b1, float a2, float b2, int kind = 1) const {
        store(floor, base::CInt(sx(a1, b1, unit)), base::CInt(sy(a1, b1, unit)), base::CInt(sx(a2, b2, unit)),
              base::CInt(sy(a2, b2, unit)), kind);
    }
    void line(float a1, float b1, float a2, float b2, int kind = 1) const { lineIn(u.D, a1, b1, a2, b2, kind); }
    void cross(float a, float b1, float b2) const { line(a, b1, a, b2); }
    void longCross(float a) const { cross(a, -300, 300); }
    void along(float b, float a1, float a2) const { line(a1, b, a2, b); }
    void dottedAlong(float b, float a1, float a2) const { line(a1, b, a2, b, 2); }
    float lenMm() const { return f.len / u.D; }
    auto solid() const {
        // The returned function captures this Drawer by pointer and is meant for use within the
        // same expression.
        return [this](float a1, float b1, float a2, float b2) { line(a1, b1, a2, b2); };
    }
    // HsRect and HsSash (60 mm end blocks).
    void rect(float a1, float a2, float bc, float t) const { BoxFigure(solid(), a1, a2, bc - t, bc + t); }
    void sash(float a1, float a2, float bc, float t) const { SashFigure(solid(), a1, a2, bc, t, 60.0f); }
    void arc(float a, float b, float radius, float alpha) const {
        const HsArcRecord r = QuarterArc(alpha);
        store(floor, base::CInt(sx(a, b, u.D)), base::CInt(sy(a, b, u.D)), base::CInt(10.0f * u.D * radius), r.a,
              r.kind);
    }
};

struct Pt {
    float x = 0, y = 0;
};

}  // namespace

// Takes points in tenths but gives the length in canvas units: (0, 0) to (960, 0) has c = 1, s =
// 0, len = 96. Two equal points leave direction and length at their defaults, which spares the
// division by zero.
HsFrame MakeHsFrame(float px, float py, float qx, float qy) {
    HsFrame f;
    f.px = px, f.py = py;
    const float dx = qx - px, dy = qy - py;
    const float L = std::sqrt(dx * dx + dy * dy);
    if (L == 0.0f) return f;
    f.c = dx / L;
    f.s = (py - qy) / L;
    f.len = L / 10.0f;
    return f;
}

bool HsAngle(float fx, float fy, float gx, float gy, float& angle) { return DirAngle(fx, fy, gx, gy, angle); }

BayUnits MakeBayUnits(int moduleSize, int wallThickness) {
    BayUnits u;
    // A module of zero or less falls back to 1820, which keeps the division below valid. D is
    // canvas units per millimetre, about 0.0527 for 1820.
    u.module = moduleSize > 0 ? moduleSize : 1820;
    u.D = 96.0f / static_cast<float>(u.module);
    u.hw = static_cast<float>(wallThickness) / 2.0f;
    return u;
}

// ---- Steps 1 to 3: the chain -------------------------------------------------------------

BayChain GrowBayChain(std::vector<std::array<int16_t, 8>>& elems, size_t i) {
    BayChain chain;
    auto& w = elems[i];
    // The starting element enters turned round: the chain grows from its first point and is closed
    // when it gets back to its second point.
    chain.push_back({w[2], w[3], w[0], w[1], w[4], 0, 0, 0});
    w[4] = 0;
    int ex = w[0], ey = w[1];
    const int sx = w[2], sy = w[3];
    while (!(ex == sx && ey == sy)) {
        bool grown = false;
        for (auto& e : elems) {
            // Kind 0 marks an element already taken. As each pass takes one or stops, the loop is
            // sure to end. The search restarts at the top of the list, so where several elements
            // touch the free end the earliest wins.
            if (Mod100(e[4]) == 0) continue;
            const int k = Mod100(e[4]), f6 = e[5];
            int ax = e[0], ay = e[1], bx = e[2], by = e[3];
            // Walls, sliding doors and fixed windows take +1: a sliding
            // window's accessories follow its own code.
            int h = 1;
            if (k != 1 && k != 2 && k != 6) {
                // The hand is the side a fitting opens to, from the thousands digit of the code. A
                // ten-thousands part of 1 also swaps the ends and so turns the hand: 11000 gives
                // -1 from the thousands, then +1 after the swap. Kind 11 is left alone, as
                // BayFitting reads that part itself.
                h = (f6 / 1000) % 10 == 0 ? 1 : -1;
                if (k != 11 && f6 / 10000 == 1) {
                    std::swap(ax, bx), std::swap(ay, by);
                    h = -h;
                }
            }
            int rev = 0;
            if (ax == ex && ay == ey) {
            } else if (bx == ex && by == ey) {
                // Found by its far end, the element is turned to run on from the free end. The
                // reversed mark lets DrawBayChain give the fitting its own direction back.
                std::swap(ax, bx), std::swap(ay, by);
                if (k == 4 || k == 5 || k == 11) h = -h;
                rev = 1;
            } else {
                continue;
            }
            chain.push_back({ax, ay, bx, by, e[4], f6, h, rev});
            ex = bx, ey = by;
            // Must follow the push above, which still needs the kind.
            e[4] = 0;
            grown = true;
            break;
        }
        if (!grown) break;
    }
    // A start without a neighbour gives an empty chain, yet its kind stays 0, so it isn't tried
    // again.
    if (chain.size() < 2) return {};
    // The drawing needs an end entry on both sides. A closed chain of start, three walls and back
    // gets a copy of the start appended, five entries in all. When the second entry is of kind 18
    // too, it takes over as the first end and the original start is dropped.
    if (Mod100(chain.back().kind) != 18) {
        BayEntry copy = chain.front();
        copy.f6 = copy.hand = copy.reversed = 0;
        chain.push_back(copy);
        if (Mod100(chain[1].kind) == 18) chain.erase(chain.begin());
    }
    return chain;
}

// ---- Steps 4 to 8 ------------------------------------------------------------------------

void DrawBayChain(BayChain& chain, int floor, const BayUnits& u, const HsStoreFn& store) {
    const size_t m = chain.size();
    if (m < 2) return;
    const float D = u.D, hw = u.hw;
    const auto frameOf = [](const BayEntry& e) {
        return MakeHsFrame(static_cast<float>(e.x1), static_cast<float>(e.y1), static_cast<float>(e.x2),
                           static_cast<float>(e.y2));
    };
    const auto drawer = [&](const HsFrame& f) { return Drawer{f, u, floor, store}; };
    // 4. End markers.
    {
        // Both frames come from the first and last entries as grown; the steps below move and then
        // replace these, so the markers go first. With a 120 mm wall, hw is 60 and the lines lie
        // 105 and 97 mm to the side, each 60 mm long.
        const Drawer dm = drawer(frameOf(chain[m - 1])), d1 = drawer(frameOf(chain[0]));
        for (float o : {45.0f, 37.0f}) dm.along(o + hw, -hw, 0);
        for (float o : {45.0f, 37.0f}) d1.along(o + hw, d1.lenMm() + hw, d1.lenMm());
    }
    // 5. Pull and shift. Offsets of n mm are 10 D n stored units.
    {
        const HsFrame f1 = frameOf(chain[0]);
        const Pt uv{f1.c, -f1.s}, nv{f1.s, f1.c};
        const float k70 = 10.0f * D * 70.0f, kShift = 10.0f * D * (hw - 35.0f);
        // A and B lie 70 mm inside the ends of the first entry. They are fixed before the loop,
        // which moves the first entry as well.
        const Pt A{static_cast<float>(chain[0].x2) - k70 * uv.x, static_cast<float>(chain[0].y2) - k70 * uv.y};
        const Pt B{static_cast<float>(chain[0].x1) + k70 * uv.x, static_cast<float>(chain[0].y1) + k70 * uv.y};
        float angN = 0;
        HsAngle(0, 0, nv.x, nv.y, angN);
        // Compares the direction from A, then from B, with the side normal to find on which side
        // of each a point lies, and moves it 70 mm along the first entry accordingly. Then every
        // point shifts by hw - 35 mm along the normal, 25 mm for a 120 mm wall. A joint is stored
        // in two entries, but both copies get the same result and stay joined.
        const auto visit = [&](int& x, int& y) {
            float px = static_cast<float>(x), py = static_cast<float>(y), a;
            bool moved = false;
            if (HsAngle(A.x, A.y, px, py, a)) {
                float dA = a - angN;
                if (dA < 0) dA = dA + 2.0f * Pi;
                if (dA != 0 && dA < Pi) px -= k70 * uv.x, py -= k70 * uv.y, moved = true;
            }
            if (!moved && HsAngle(B.x, B.y, px, py, a)) {
                float dB = a - angN;
                if (dB < 0) dB = dB + 2.0f * Pi;
                if (dB != 0 && dB > Pi) px += k70 * uv.x, py += k70 * uv.y;
            }
            x = base::CInt(px + kShift * nv.x);
            y = base::CInt(py + kShift * nv.y);
        };
        for (BayEntry& e : chain) {
            visit(e.x1, e.y1);
            visit(e.x2, e.y2);
        }
    }
    // 6. End stubs.
    {
        // The end entries become 35 mm stubs square to their old direction, and their neighbours
        // are tied to the outer stub ends. With a module of 1820, a last entry running right from
        // (1000, 500) becomes (1000, 537) to (1000, 518). Kind 301 makes them plain walls, which
        // get a band but no fitting.
        const float k70 = 10.0f * D * 70.0f, k35 = 10.0f * D * 35.0f;
        BayEntry& em = chain[m - 1];
        HsFrame r = MakeHsFrame(static_cast<float>(em.x2), static_cast<float>(em.y2), static_cast<float>(em.x1),
                                static_cast<float>(em.y1));
        // Kept aside because both new ends are measured from the old joint.
        int px = em.x1, py = em.y1;
        em.x1 = base::CInt(static_cast<float>(px) - k70 * r.s), em.y1 = base::CInt(static_cast<float>(py) - k70 * r.c);
        em.x2 = base::CInt(static_cast<float>(px) - k35 * r.s), em.y2 = base::CInt(static_cast<float>(py) - k35 * r.c);
        em.kind = 301;
        chain[m - 2].x2 = em.x1, chain[m - 2].y2 = em.y1;
        BayEntry& e1 = chain[0];
        r = MakeHsFrame(static_cast<float>(e1.x2), static_cast<float>(e1.y2), static_cast<float>(e1.x1),
                        static_cast<float>(e1.y1));
        const int qx = e1.x2, qy = e1.y2;
        e1.x1 = base::CInt(static_cast<float>(qx) - k35 * r.s), e1.y1 = base::CInt(static_cast<float>(qy) - k35 * r.c);
        e1.x2 = base::CInt(static_cast<float>(qx) - k70 * r.s), e1.y2 = base::CInt(static_cast<float>(qy) - k70 * r.c);
        e1.kind = 301;
        chain[1].x1 = e1.x2, chain[1].y1 = e1.y2;
    }
    // 7. Corners.
    for (size_t i = 0; i + 1 < m; ++i) {
        BayEntry& a = chain[i];
        BayEntry& b = chain[i + 1];
        const float qx = static_cast<float>(a.x2), qy = static_cast<float>(a.y2);
        const float rx = static_cast<float>(b.x1), ry = static_cast<float>(b.y1);
        const HsFrame fi = MakeHsFrame(qx, qy, static_cast<float>(a.x1), static_cast<float>(a.y1));
        const HsFrame fn = MakeHsFrame(rx, ry, static_cast<float>(b.x2), static_cast<float>(b.y2));
        float angT, angI;
        // A zero-length entry has no direction: no corner.
        if (!HsAngle(rx, ry, static_cast<float>(b.x2), static_cast<float>(b.y2), angT)) continue;
        if (!HsAngle(qx, qy, static_cast<float>(a.x1), static_cast<float>(a.y1), angI)) continue;
        // The angle at the joint between the way back along a and the way on along b, brought into
        // one full turn. Straight runs and folded entries need no corner, and near a fold the
        // tangent would grow without bound.
        float delta = angT - angI;
        if (delta < 0) delta = delta + 2.0f * Pi;
        if (delta == Pi || std::fabs(delta) < 1e-6f || std::fabs(delta - 2.0f * Pi) < 1e-6f) continue;
        // The cut never reaches past the shorter of the two entries.
        const float limit = std::min(fi.len, fn.len) / D;
        const Pt ui{fi.c, -fi.s}, ni{fi.s, fi.c}, un{fn.c, -fn.s}, nn{fn.s, fn.c};
        const float k = 10.0f * D;
        const auto put = [&](float x1, float y1, float x2, float y2) {
            store(floor, base::CInt(x1), base::CInt(y1), base::CInt(x2), base::CInt(y2), 1);
        };
        if (delta < Pi) {
            // Here the lines at -70 mm fall short of each other, so each gets an extension of t
            // past the joint. A right angle gives t = 70 * tan(45 degrees) = 70 mm. The entries
            // stay as they are.
            const float t = std::min(70.0f * std::tan((Pi - delta) / 2.0f), limit);
            put(qx + k * (70 * ni.x - t * ui.x), qy + k * (70 * ni.y - t * ui.y), qx + k * 70 * ni.x,
                 qy + k * 70 * ni.y);
            put(rx + k * (-t * un.x - 70 * nn.x), ry + k * (-t * un.y - 70 * nn.y), rx - k * 70 * nn.x,
                 ry - k * 70 * nn.y);
        } else {
            // Here the lines at -70 mm would cross, so both entries are cut back by t, 70 mm at a
            // 270 degree angle, and step 8 draws them shorter. The two stored lines fill the piece
            // this takes from the base line. The next corner already measures the shortened entry.
            const float t = std::min(70.0f * std::tan(delta / 2.0f - Pi / 2.0f), limit);
            a.x2 = base::CInt(qx + k * t * ui.x), a.y2 = base::CInt(qy + k * t * ui.y);
            b.x1 = base::CInt(rx + k * t * un.x), b.y1 = base::CInt(ry + k * t * un.y);
            store(floor, base::CInt(qx), base::CInt(qy), static_cast<int16_t>(a.x2), static_cast<int16_t>(a.y2), 1);
            store(floor, base::CInt(rx), base::CInt(ry), static_cast<int16_t>(b.x1), static_cast<int16_t>(b.y1), 1);
        }
    }
    // 8. The band of every entry and the fitting frames.
    for (BayEntry& e : chain) {
        const HsFrame f = frameOf(e);
        if (f.len == 0.0f) continue;  // a zero-length entry draws nothing
        const Drawer dr = drawer(f);
        const float len = dr.lenMm();
        dr.along(-70, 0, len);
        dr.along(0, 0, len);
        const int k = Mod100(e.kind);
        if (k == 1) continue;
        dr.cross(20, -70, 0);
        dr.cross(len - 20, -70, 0);
        const float kk = 10.0f * D;
        const Pt uv{f.c, -f.s}, nv{f.s, f.c};
        // The fitting's axis runs midway between the band's two lines and stops 20 mm short of
        // each end, at the cross lines: a 900 mm entry holds an 860 mm fitting.
        Pt p{static_cast<float>(e.x1) + kk * (20 * uv.x - 35 * nv.x), static_cast<float>(e.y1) + kk * (20 * uv.y - 35 * nv.y)};
        Pt q{static_cast<float>(e.x2) + kk * (-20 * uv.x - 35 * nv.x), static_cast<float>(e.y2) + kk * (-20 * uv.y - 35 * nv.y)};
        int hand = e.hand;
        // Undoes the turn made when the chain was grown, so doors are drawn from the end and to
        // the side that their code gives.
        if (k != 1 && k != 2 && k != 6 && e.reversed == 1) {
            std::swap(p, q);
            hand = -hand;
        }
        BayFitting(p.x, p.y, q.x, q.y, k, e.f6, hand, floor, u, store);
    }
}

// ---- The fittings ------------------------------------------------------------------------

void BayFitting(float px, float py, float qx, float qy, int kind, int f6, int hand, int floor, const BayUnits& u,
                const HsStoreFn& store) {
    const Drawer dr{MakeHsFrame(px, py, qx, qy), u, floor, store};
    const float L = dr.lenMm(), h = static_cast<float>(hand);
    if (kind == 2) {
        // The thousands digit gives the number of sashes: 3, 4, and two for anything else.
        // Neighbours on different tracks overlap by 60 mm: with L = 1800 two sashes cover 0 to 930
        // and 870 to 1800. The middle pair of four shares a track and meets at L / 2.
        const int p = (f6 / 1000) % 10;
        if (p == 3) {
            dr.sash(0, L / 3 + 30, -15, 13);
            dr.sash(L / 3 - 30, 2 * L / 3 + 30, 0, 13);
            dr.sash(2 * L / 3 - 30, L, 15, 13);
            dr.longCross(L / 3);
            dr.longCross(2 * L / 3);
        } else if (p == 4) {
            dr.sash(0, L / 4 + 30, -10, 10);
            dr.sash(L / 4 - 30, L / 2, 10, 10);
            dr.sash(L / 2, 3 * L / 4 + 30, 10, 10);
            dr.sash(3 * L / 4 - 30, L, -10, 10);
            dr.longCross(L / 4);
            dr.longCross(L / 2);
            dr.longCross(3 * L / 4);
        } else {
            dr.sash(0, L / 2 + 30, -10, 10);
            dr.sash(L / 2 - 30, L, 10, 10);
            dr.longCross(L / 2);
        }
        if (hand <= 0) return;
        const AccFigure fig = AccessoryFigure(shared::fitting::FittingNumber(f6));
        if (fig == AccFigure::Grille) {
            // Mixes units: 45 mm is scaled by D, while 3.6 and the 1.6 squares are canvas units
            // already, hence the unit of 1 in lineIn.
            const float off = 45.0f * u.D + 3.6f;  // canvas units
            const HsFrame& f = dr.f;
            const float k = 10.0f;
            const float g0x = px + k * (-1.6f * f.c - off * f.s), g0y = py + k * (1.6f * f.s - off * f.c);
            const float g1x = px + k * (L * u.D * f.c - off * f.s), g1y = py + k * (-L * u.D * f.s - off * f.c);
            const HsFrame g = MakeHsFrame(g0x, g0y, g1x, g1y);
            const int n = base::CInt(g.len);
            float cx = static_cast<float>(base::CInt(g0x)), cy = static_cast<float>(base::CInt(g0y));
            // One square every 5 canvas units: a length of 47 gives i = 1, 6, ... 46, ten squares.
            // The position is rounded to whole tenths after each step, so the rounding carries on
            // into the next square.
            for (int i = 1; i <= n; i += 5) {
                const Drawer sq{HsFrame{cx, cy, g.c, g.s, 0.0f}, u, floor, store};
                sq.lineIn(1.0f, 0, 0, 0, -1.6f);
                sq.lineIn(1.0f, 1.6f, -1.6f, 0, -1.6f);
                sq.lineIn(1.0f, 1.6f, -1.6f, 1.6f, 0);
                sq.lineIn(1.0f, 0, 0, 1.6f, 0);
                cx = static_cast<float>(base::CInt(cx + 50.0f * g.c));
                cy = static_cast<float>(base::CInt(cy - 50.0f * g.s));
            }
            return;
        }
        if (fig == AccFigure::None) return;
        const float W = static_cast<float>(u.module) / 2.0f;
        const bool end = fig == AccFigure::ShutterBeyondEnd2;
        // The figure is laid out beyond the first end and mirrored for the other one: with L =
        // 1700 and W = 910, a = -910 becomes 2610, again 910 mm outside.
        const auto A = [&](float a) { return end ? L - a : a; };
        const auto along = [&](float b, float a1, float a2, int kd = 1) { dr.line(A(a1), b, A(a2), b, kd); };
        const auto cross = [&](float a, float b1, float b2) { dr.cross(A(a), b1, b2); };
        along(-58, 0, 8 - W);
        cross(8 - W, -133, -58);
        along(-133, 8 - W, -8);
        cross(-8, -96, -133);
        along(-96, -8, L + 30);
        cross(L + 30, -50, -96);
        along(-50, L + 30, -W);
        cross(-W, -141, -50);
        along(-141, -W, 0);
        cross(0, -96, -141);
        along(-118.5f, 8 - W, -8, 2);
        along(-73, 8 - W, L + 30, 2);
        along(-45, -W, 45 - W);
        along(-37, -W, 45 - W);
        along(-45, 75 - W, -30);
        along(-37, 75 - W, -30);
        cross(45 - W, -50, 0);
        cross(75 - W, -50, 0);
        return;
    }
    if (kind == 4) {
        dr.rect(0, L, 0, 10);
        dr.cross(L / 2, -300 * h, 300 * h);
        const float phi = DoorAngle(dr.f.c, dr.f.s);
        // A ten-thousands part above 1 means two leaves of L / 2, hinged at both ends. Otherwise
        // one leaf of length L hangs at 0; GrowBayChain has already swapped the ends for a part of
        // 1. h puts the leaves on their side, and the arc's start angle changes with it.
        if (f6 / 10000 > 1) {
            dr.cross(0, -h * (L / 2 + 10), -h * 10);
            dr.cross(L, -h * (L / 2 + 10), -h * 10);
            dr.arc(0, -10 * h, L / 2, hand == 1 ? phi : phi + 3 * Pi / 2);
            dr.arc(L, -10 * h, L / 2, hand == 1 ? phi + Pi / 2 : phi + Pi);
        } else {
            dr.cross(0, -h * (L + 10), -h * 10);
            dr.arc(0, -10 * h, L, hand == 1 ? phi : phi + 3 * Pi / 2);
        }
        return;
    }
    if (kind == 5) {
        dr.rect(0, L, -25, 25);
        // The hand chooses between two different figures here, not a mirrored one; in both the
        // sash fills the second half and the dotted line marks the first.
        if (hand != -1) {
            dr.sash(L / 2 - 45, L - 10, -25, 10);
            dr.dottedAlong(-25, 10, L / 2 - 45);
            dr.along(8, 0, L / 2 - 45);
            dr.along(11, 0, L / 2 - 45);
            dr.along(28, 0, L / 2);
            dr.along(20, 0, L / 2);
            dr.along(0, 0, L / 2);
            dr.cross(L / 2 - 45, 0, 16);
            dr.cross(0, 0, 20);
            dr.cross(45, 0, 20);
            dr.line(0, 20, 45, 0);
            dr.cross(L / 4 - 22.5f, 0, 20);
            dr.cross(L / 4 + 22.5f, 0, 20);
            dr.line(L / 4 - 22.5f, 20, L / 4 + 22.5f, 0);
            dr.cross(L / 2 - 45, 0, 20);
            dr.line(L / 2 - 45, 20, L / 2, 0);
        } else {
            dr.sash(L / 2 - 20, L - 10, 0, 10);
            dr.dottedAlong(0, 10, L / 2 - 20);
            dr.along(0, 0, L / 2);
            dr.along(-20, 0, L / 2);
            dr.along(-45, 0, L / 2 + 45);
            dr.along(-37, 0, L / 2 + 37);
            dr.cross(L / 2 + 45, -45, 0);
            dr.cross(L / 2 + 37, -37, 0);
            dr.along(-45, L - 45, L);
            dr.cross(L - 45, -45, 0);
            dr.cross(L - 37, -37, 0);
        }
        dr.longCross(3 * L / 4);
        return;
    }
    if (kind == 6) {
        dr.sash(0, L, 0, 10);
        return;
    }
    if (kind == 11) {
        dr.sash(0, L / 2, 0, 10);
        dr.sash(L / 2, L, 0, 10);
        // A ten-thousands part of 1 puts the folded peak on the second half: with L = 800 it runs
        // from 400 over (600, 200 * h) to 800.
        const float o = f6 / 10000 == 1 ? L / 2 : 0;
        dr.line(o, 5 * h, o + L / 4, h * L / 4);
        dr.line(o + L / 4, h * L / 4, o + L / 2, 5 * h);
    }
}

// ---- Floors ------------------------------------------------------------------------------

void BayFloor(std::vector<std::array<int16_t, 8>>& elems, int floor, const BayUnits& u, const HsStoreFn& store) {
    for (size_t i = 0; i < elems.size(); ++i) {
        // Elements of kind 18 that an earlier chain took read 0 by now and start no second chain.
        if (Mod100(elems[i][4]) != 18) continue;
        BayChain chain = GrowBayChain(elems, i);
        if (chain.empty()) continue;
        DrawBayChain(chain, floor, u, store);
    }
}

// Works on its own copy, since growing a chain clears the kinds. An element is true only if the
// chain that took it could be drawn.
std::vector<bool> BayChainMembers(std::vector<std::array<int16_t, 8>> elems) {
    std::vector<bool> member(elems.size(), false), used(elems.size(), false);
    for (size_t i = 0; i < elems.size(); ++i) {
        if (Mod100(elems[i][4]) != 18) continue;
        const bool drawn = !GrowBayChain(elems, i).empty();
        // The chain used every entry it took (field 5 set to 0).
        for (size_t j = 0; j < elems.size(); ++j) {
            if (used[j] || Mod100(elems[j][4]) != 0) continue;
            // Settles the element with the first chain that took it; a later chain must not
            // overwrite the answer.
            used[j] = true;
            member[j] = drawn;
        }
    }
    return member;
}

void SettleLoneBayFittings(HsPlan& plan) {
    for (int f = 1; f <= plan.floors; ++f) {
        // The floor's bay-window elements as the pass-through hands them on.
        std::vector<std::array<int16_t, 8>> elems;
        std::vector<int> index;
        const int n = plan.elemCount(f);
        for (int i = 1; i < n; ++i) {
            const int f5 = plan.e(5, f, i);
            // Elements beyond the capacity are not collected, so the loop below treats them as
            // lone ones.
            if (f5 / 100 != 3 || f5 % 100 == 3 || static_cast<int>(elems.size()) >= BayElementCapacity) continue;
            std::array<int16_t, 8> v{};
            for (int k = 0; k < 8; ++k) v[static_cast<size_t>(k)] = plan.e(k + 1, f, i);
            elems.push_back(v);
            index.push_back(i);
        }
        const std::vector<bool> member = BayChainMembers(elems);
        std::vector<bool> collected(static_cast<size_t>(std::max(n, 1)), false);
        for (size_t j = 0; j < index.size(); ++j) collected[static_cast<size_t>(index[j])] = member[j];
        for (int i = 1; i < n; ++i) {
            const int f5 = plan.e(5, f, i), k = f5 % 100;
            if (f5 / 100 != 3 || collected[static_cast<size_t>(i)]) continue;
            // Drops the hundreds, 302 becoming 2, so that a fitting outside any drawn chain counts
            // as an ordinary one. Other kinds, such as 301 and 318, keep theirs.
            if (k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11) plan.e(5, f, i) = static_cast<int16_t>(k);
        }
    }
}

void HsBayDetailAll(HsBayTable& bays, int floors, int moduleSize, int wallThickness, const HsStoreFn& store) {
    const BayUnits u = MakeBayUnits(moduleSize, wallThickness);
    // Keeps the floor count within the table; a negative count draws nothing.
    const int nf = std::clamp(floors, 0, static_cast<int>(bays.size()));
    for (int f = 1; f <= nf; ++f) {
        auto& elems = bays[static_cast<size_t>(f - 1)];
        if (elems.empty()) continue;
        BayFloor(elems, f, u, store);
    }
}

}  // namespace design::plan_detail
