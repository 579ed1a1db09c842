/*
 * Turns a floor plan into the line records of its detail drawing: walls with studs, openings with
 * end posts, room patterns and finish lines. When takeOver is set, run first copies the annotation
 * to one output file; floorPasses then draws floor after floor into another. The order of the
 * passes matters: the wall pass collects faces_ and the element pass stores post bits in field 9,
 * and the finish and column passes read them. Shapes are laid out in a local frame, u along the
 * element and v across it, and stored as integers, ten to a canvas unit, under the current floor_
 * and file_.
 */
#include "design/detail/generator/hs_gen.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/detail/generator/hs_bay.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace design::plan_detail {

namespace {

// Field 5 packs two values: the kind in its last two digits and a mark in the hundreds, so 305 is
// kind 5 with mark 3. The remainder keeps the sign, so a negative field gives a kind of 0 or
// below, which the passes skip.
int Kind(int field5) { return field5 % 100; }
// These kinds sit on a single point, fields 1 and 2. For kind 3, fields 3 and 4 hold a turn
// instead of a second end, so code that compares end points must leave them out.
bool IsColumnKind(int k) { return k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17); }

}  // namespace

// The constants are read from plan_ because the parameter has already been moved from. Members are
// initialised in declaration order, so plan_ has to stay declared before k_.
HsGenerator::HsGenerator(HsPlan plan, HsWorkFiles& out)
    : plan_(std::move(plan)), out_(out), k_(MakeConstants(plan_.moduleSize, plan_.wallThickness)) {
    // Has to come before the passes: it changes marks in plan_, and the wall cuts and element
    // handling are worked out from plan_ afterwards.
    SettleLoneBayFittings(plan_);
}

// ---- Drawing entries ---------------------------------------------------------------------

void HsGenerator::drawLine(int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The preview is optional and leaves out kinds 11 and 12; the file receives the line in either
    // case.
    if (preview && kind != 11 && kind != 12) preview(floor_, kind, x1, y1, x2, y2);
    out_.write(file_, floor_, x1, y1, x2, y2, kind);
}

// An arc shares the record layout of a line: r and a take the places of the second point's x and
// y.
void HsGenerator::drawArc(int16_t x, int16_t y, int16_t r, int16_t a, int kind) {
    if (preview) preview(floor_, kind, x, y, r, a);
    out_.write(file_, floor_, x, y, r, a, kind);
}

void HsGenerator::LocalLine(int ox, int oy, const Direction& d, float u1, float v1, float u2, float v2, int kind) {
    drawLine(kind, LocalPoint(ox, oy, d, u1, v1), LocalPoint(ox, oy, d, u2, v2));
}

// Each end is measured from its own origin, so u2 counts from the far point: u1 = t with u2 = -t
// draws a line inset by t at both ends without needing the length.
void HsGenerator::twoOrigins(int x1, int y1, int x2, int y2, const Direction& d, float u1, float v1, float u2,
                             float v2, int kind) {
    drawLine(kind, LocalPoint(x1, y1, d, u1, v1), LocalPoint(x2, y2, d, u2, v2));
}

void HsGenerator::FacePair(int x1, int y1, int x2, int y2, const Direction& d, float i, float w) {
    twoOrigins(x1, y1, x2, y2, d, i, w, -i, w);
    twoOrigins(x1, y1, x2, y2, d, i, -w, -i, -w);
}

// Shifts a stored point along d by canvas units, hence the factor 10. Stored y grows downwards
// while d.s counts upwards, hence the minus: along = 5 with c = 0, s = 1 takes y from 100 to 50.
PlanPoint HsGenerator::moved(int x, int y, const Direction& d, float along) const {
    return {base::CInt(static_cast<float>(x) + 10.0f * along * d.c),
            base::CInt(static_cast<float>(y) - 10.0f * along * d.s)};
}

// ---- The frame ---------------------------------------------------------------------------

void HsGenerator::takeOverAnnotation(base::Trap& trap) {
    file_ = HsFile::Kig;
    for (int f = 1; f <= plan_.floors && !trap.left(); ++f) {
        floor_ = f;
        // The count is one more than the last index and entry 0 is not used, so a count of 1 means
        // an empty floor. The element and room loops follow the same rule.
        const int n = plan_.symbolCount(f);
        for (int i = 1; i < n; ++i) {
            if (!trap.step([&] {
                    const auto& s = plan_.symbols;
                    const int kind = s(5, f, i);
                    if (kind == 0) return;
                    const int16_t x1 = s(1, f, i), y1 = s(2, f, i), x2 = s(3, f, i), y2 = s(4, f, i);
                    if (kind >= 1000) {
                        // A third field of 20 becomes a radius of 10; other radii and the kind
                        // itself go through unchanged.
                        drawArc(x1, y1, static_cast<int16_t>(x2 == 20 ? 10 : x2), y2, kind);
                    } else if (kind == 2 || kind == 3) {
                        drawLine(kind, x1, y1, x2, y2);
                    } else if (kind == 9 || kind == 10) {
                        // Kinds 9 and 10 are renumbered 11 and 12 and go straight to the file, the
                        // same two numbers that drawLine keeps out of the preview.
                        out_.write(file_, floor_, x1, y1, x2, y2, kind + 2);
                    } else if (kind == 14) {
                        // Kind 14 is drawn as 6 and the kinds of the next branch as 1. A kind that
                        // matches no branch, such as 8 or 15, leaves nothing.
                        drawLine(6, x1, y1, x2, y2);
                    } else if (kind == 1 || (kind >= 4 && kind <= 7) || kind == 11 || kind == 12 || kind == 13 ||
                               kind == 16) {
                        drawLine(1, x1, y1, x2, y2);
                    }
                }))
                return;
        }
    }
    floor_ = 1;
    file_ = HsFile::Hxs;
}

bool HsGenerator::floorPasses(int f, base::Trap& trap) {
    floor_ = f;
    file_ = HsFile::Hxs;
    // The faces belong to one floor; without the reset the finish pass would draw the previous
    // floor's faces again.
    faces_.clear();
    const int n = plan_.elemCount(f);
    auto each = [&](int count, const std::function<void(int)>& body) {
        for (int i = 1; i < count; ++i)
            if (!trap.step([&] { body(i); })) return false;
        return true;
    };
    if (n >= 2) {
        // The cuts are worked out once for the floor instead of once per wall. cutsFloor_ records
        // which floor they hold for, and wallOne uses them only when it matches.
        cuts_ = WallCuts(plan_, f);
        cutsFloor_ = f;
        if (!each(n, [this](int i) { wallOne(i); })) return false;
        if (!each(n, [this](int i) { elementOne(i); })) return false;
    }
    if (plan_.roomCount(f) >= 2)
        if (!each(plan_.roomCount(f), [this](int r) { roomOne(r); })) return false;
    // Comes after the element pass because finishOne looks up the post bits in field 9 of the
    // neighbouring elements to decide how far a line runs.
    for (size_t j = 0; j < faces_.size(); ++j)
        if (!trap.step([&] { finishOne(faces_[j]); })) return false;
    if (n >= 2) {
        if (!each(n, [this](int i) { columnOne(i); })) return false;
        if (!each(n, [this](int i) { passThroughOne(i); })) return false;
    }
    return true;
}

bool HsGenerator::run(base::Trap& trap) {
    if (takeOver) takeOverAnnotation(trap);
    if (trap.left()) return false;
    for (int f = 1; f <= plan_.floors; ++f)
        if (!floorPasses(f, trap)) return false;
    return true;
}

// ---- Walls -------------------------------------------------------------------------------

void HsGenerator::wallOne(int i) {
    // Walls with mark 3 are not drawn here; passThroughOne hands them on as elements.
    const int f5 = plan_.e(5, floor_, i);
    if (Kind(f5) != 1 || f5 / 100 == 3) return;
    // A wall drawn through its openings is drawn as the stretches beside
    // them, each as a wall of its own: no faces or studs across an opening.
    bool first = true;
    const std::vector<WallPiece> pieces =
        cuts_ && cutsFloor_ == floor_ ? WallPieces(plan_, floor_, i, *cuts_) : WallPieces(plan_, floor_, i);
    for (const WallPiece& p : pieces) {
        wallPiece(i, p.x1, p.y1, p.x2, p.y2, first);
        first = false;
    }
}

void HsGenerator::wallPiece(int i, int x1, int y1, int x2, int y2, bool classes) {
    const int f = floor_;
    Direction d;
    if (!ElemDirection(x1, y1, x2, y2, d)) return;  // a zero-length wall is skipped
    const float t = k_.t;
    // The room on each side is looked up at the middle of the piece, exactly on its two faces.
    // Left is the side with negative v.
    const PlanPoint pl = LocalPoint(x1, y1, d, d.len / 2.0f, -t), pr = LocalPoint(x1, y1, d, d.len / 2.0f, t);
    const int left = roomClassAt(pl.x, pl.y), right = roomClassAt(pr.x, pr.y);
    // Fields 6 and 7 describe the whole wall, so only its first piece writes them; the other
    // pieces may border different rooms but must not overwrite the result.
    if (classes) {
        plan_.e(6, f, i) = static_cast<int16_t>(left);
        plan_.e(7, f, i) = static_cast<int16_t>(right);
    }
    const auto i16 = [](int v) { return static_cast<int16_t>(v); };
    // A right face is stored with its ends exchanged, so that finishOne finds the side to finish
    // at negative v for both: a wall from (0, 0) to (1000, 0) gives the right face (1000, 0) to
    // (0, 0). Class 1 gives face kind 1 and class 0 gives kind 2; classes of 2 and more get their
    // lines below instead.
    if (left == 1) faces_.push_back({i16(x1), i16(y1), i16(x2), i16(y2), 1});
    if (right == 1) faces_.push_back({i16(x2), i16(y2), i16(x1), i16(y1), 1});
    if (left == 0) faces_.push_back({i16(x1), i16(y1), i16(x2), i16(y2), 2});
    if (right == 0) faces_.push_back({i16(x2), i16(y2), i16(x1), i16(y1), 2});

    FacePair(x1, y1, x2, y2, d, 0.0f, t);
    // Finish lines, left face first (v < 0), then the right face.
    const float m19 = 1824.0f / static_cast<float>(k_.module), m22 = 2112.0f / static_cast<float>(k_.module),
                m30 = 2880.0f / static_cast<float>(k_.module), m45 = 4320.0f / static_cast<float>(k_.module),
                m225 = 2160.0f / static_cast<float>(k_.module);
    // How far the framing may reach from the axis on each side. It starts at the wall face and
    // shrinks to the innermost finish line, t - m19 for class 3 and t - m30 for class 2, so that
    // posts and studs stop at the lining.
    float inner[2] = {t, t};
    const int cls[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        if (cls[side] == 3) {
            twoOrigins(x1, y1, x2, y2, d, t, sign * (t - m19), -t, sign * (t - m19));
            inner[side] = t - m19;
        } else if (cls[side] == 2) {
            twoOrigins(x1, y1, x2, y2, d, t, sign * (t - m22), -t, sign * (t - m22));
            twoOrigins(x1, y1, x2, y2, d, t, sign * (t - m30), -t, sign * (t - m30));
            inner[side] = t - m30;
        }
    }
    const float wL = inner[0], wR = inner[1];
    // A post m45 wide at each end, inset by t, with one diagonal. It is left out when both sides
    // have a class below 2.
    if (left >= 2 || right >= 2) {
        const float u0 = d.len - t - m45;
        for (float u : {t, u0}) {
            LocalLine(x1, y1, d, u, -wL, u, wR);
            LocalLine(x1, y1, d, u + m45, -wL, u + m45, wR);
            LocalLine(x1, y1, d, u + m45, -wL, u, wR);
        }
    }
    // Studs stand every 24 canvas units up to t before the far end: with len = 96 and t = 3 the
    // limit is 93, giving studs at 24, 48 and 72.
    if (d.len < 24.0f + t) return;
    const float limit = d.len - t;
    for (float u = 24.0f; u <= limit; u += 24.0f) {
        // The origin itself walks along the wall and is rounded at each step, so after the first
        // stud x1 and y1 no longer hold the wall's start. Code that needs the start has to come
        // before this loop.
        x1 = base::CInt(static_cast<float>(x1) + 240.0f * d.c);
        y1 = base::CInt(static_cast<float>(y1) - 240.0f * d.s);
        LocalLine(x1, y1, d, -m225, -wL, -m225, wR);
        LocalLine(x1, y1, d, m225, -wL, m225, wR);
        LocalLine(x1, y1, d, m225, -wL, -m225, wR);
    }
}

// ---- Opening ends ------------------------------------------------------------------------

std::array<int, 2> HsGenerator::EndJoins(int i, int x1, int y1, int x2, int y2) const {
    // Gives 0 for an end that meets only another opening, and 1 for an end that meets a wall or
    // column or nothing at all. Walls and columns are searched first because they win over an
    // opening at the same point. Points must match exactly, so an end that touches a wall partway
    // along its length does not count as meeting it.
    const int f = floor_, n = plan_.elemCount(f);
    bool met1 = false, met2 = false;
    const auto at = [&](int j, int fx, int fy, int px, int py) {
        return plan_.e(fx, f, j) == px && plan_.e(fy, f, j) == py;
    };
    for (int j = 1; j < n && !(met1 && met2); ++j) {
        if (j == i) continue;
        const int k = Kind(plan_.e(5, f, j));
        if (k != 1 && k != 3 && k != 18) continue;
        if (at(j, 1, 2, x1, y1)) met1 = true;
        if (at(j, 1, 2, x2, y2)) met2 = true;
        // Kind 3 is compared by its first point only, since its fields 3 and 4 are a sine and
        // cosine and could match a coordinate by chance.
        if (k != 3) {
            if (at(j, 3, 4, x1, y1)) met1 = true;
            if (at(j, 3, 4, x2, y2)) met2 = true;
        }
    }
    if (met1 && met2) return {1, 1};
    for (int j = 1; j < n && !(met1 && met2); ++j) {
        const int k = Kind(plan_.e(5, f, j));
        if (k != 9 && k != 10 && !(k >= 12 && k <= 17)) continue;
        if (at(j, 1, 2, x1, y1)) met1 = true;
        if (at(j, 1, 2, x2, y2)) met2 = true;
    }
    if (met1 && met2) return {1, 1};
    bool open1 = !met1, open2 = !met2, opening1 = false, opening2 = false;
    for (int j = 1; j < n && (open1 || open2); ++j) {
        if (j == i) continue;
        const int k = Kind(plan_.e(5, f, j));
        if (!(k == 2 || (k >= 4 && k <= 8) || k == 11)) continue;
        if (open1 && (at(j, 1, 2, x1, y1) || at(j, 3, 4, x1, y1))) open1 = false, opening1 = true;
        if (open2 && (at(j, 1, 2, x2, y2) || at(j, 3, 4, x2, y2))) open2 = false, opening2 = true;
    }
    return {opening1 ? 0 : 1, opening2 ? 0 : 1};
}

bool HsGenerator::WallAtAngle(int qx, int qy, float theta) const {
    const int f = floor_, n = plan_.elemCount(f);
    // Looks for an element that leaves the point in exactly the direction theta. There is no
    // tolerance, so a wall slightly off the angle is not found. Kind 5 counts only where its first
    // end lies on the point.
    for (int j = 1; j < n; ++j) {
        const int k = Kind(plan_.e(5, f, j));
        if (k != 1 && k != 5 && k != 18) continue;
        const int ax = plan_.e(1, f, j), ay = plan_.e(2, f, j), bx = plan_.e(3, f, j), by = plan_.e(4, f, j);
        float a;
        if (ax == qx && ay == qy && DirAngle(ax, ay, bx, by, a) && a == theta) return true;
        if (k != 5 && bx == qx && by == qy && DirAngle(bx, by, ax, ay, a) && a == theta) return true;
    }
    return false;
}

int HsGenerator::endCode(int join, int left, int right, bool first, int x1, int y1, int x2, int y2) const {
    // The result is 2 for an end against another opening, 1 for an end that gets a post and 0 for
    // an end left as it is. Classes 0 and 1 on the two sides give 1, and two classes of 2 or more
    // give 0. Only the mixed case depends on whether a wall leaves the end at a right angle.
    if (join == 0) return 2;
    if (left == 0 && right == 0) return 0;
    if (left < 2 && right < 2) return 1;
    if (left >= 2 && right >= 2) return 0;
    const float pi = k_.pi;
    float theta = 0;
    if (first) {
        if (!DirAngle(x1, y1, x2, y2, theta)) return 0;
        // Exactly one side has a class of 2 or more here, so only one of the two turns is added.
        // Seen from the far end the direction is reversed, which is why left and right change
        // places in the other branch.
        if (right >= 2) theta = theta + pi / 2.0f;
        if (left >= 2) theta = theta + pi * 3.0f / 2.0f;
    } else {
        if (!DirAngle(x2, y2, x1, y1, theta)) return 0;
        if (left >= 2) theta = theta + pi / 2.0f;
        if (right >= 2) theta = theta + pi * 3.0f / 2.0f;
    }
    // Brings the sum back below a full turn to compare with DirAngle: 3 pi / 2 plus 3 pi / 2
    // becomes pi.
    if (theta >= 2.0f * pi) theta = theta - 2.0f * pi;
    return first ? (WallAtAngle(x1, y1, theta) ? 1 : 0) : (WallAtAngle(x2, y2, theta) ? 1 : 0);
}

// Prepares the hand-over for the kind's own routine: hand, joins, room classes, end codes and the
// shifted ends. Point kinds and kind 8 leave early because they need no end treatment. Elements
// with mark 3 are skipped, except kind 18.
void HsGenerator::elementOne(int i) {
    const int f = floor_;
    const int f5 = plan_.e(5, f, i);
    const int k = Kind(f5);
    if (k < 2) return;
    if (f5 / 100 == 3 && k != 18) return;
    HsHandOver h;
    h.index = i;
    h.x1 = plan_.e(1, f, i), h.y1 = plan_.e(2, f, i), h.x2 = plan_.e(3, f, i), h.y2 = plan_.e(4, f, i);
    for (int j = 0; j < 4; ++j) h.fields[static_cast<size_t>(j)] = plan_.e(5 + j, f, i);
    const auto dispatch = [&] {
        if (k >= 2 && k <= 18 && HsKindRoutines[static_cast<size_t>(k)]) HsKindRoutines[static_cast<size_t>(k)](*this, h);
        // Bit 1 tells of a post at the stored first end, bit 2 at the stored second end. finishOne
        // and columnOne pick the bit by the end that touches them.
        plan_.e(9, f, i) = static_cast<int16_t>(h.postA + 2 * h.postB);
    };
    if (IsColumnKind(k)) return dispatch();
    if (k == 8) {
        if (!ElemDirection(h.x1, h.y1, h.x2, h.y2, h.dir)) return;
        h.hasDirection = true;
        return dispatch();
    }
    const int f6 = h.fields[1];
    bool exchanged = false;
    if (k == 4 || k == 5 || k == 11) {
        // The thousands digit of field 6 sets the hand, and a 1 in the ten-thousands turns kinds 4
        // and 5 round, which flips the hand too. For kind 4, 1000 gives hand -1, while 11000
        // exchanges the ends and gives +1.
        h.hand = (f6 / 1000) % 10 == 0 ? 1 : -1;
        if ((k == 4 || k == 5) && f6 / 10000 == 1) {
            std::swap(h.x1, h.x2);
            std::swap(h.y1, h.y2);
            h.hand = -h.hand;
            exchanged = true;
        }
    }
    // Joins are found by exact coordinates, so this has to happen before the ends are shifted
    // further down.
    const auto joins = EndJoins(i, h.x1, h.y1, h.x2, h.y2);
    h.join1 = joins[0], h.join2 = joins[1];
    if (!ElemDirection(h.x1, h.y1, h.x2, h.y2, h.dir)) return;  // a zero-length element is skipped
    h.hasDirection = true;
    const Direction d = h.dir;
    const PlanPoint pl = LocalPoint(h.x1, h.y1, d, d.len / 2.0f, -5.0f),
                    pr = LocalPoint(h.x1, h.y1, d, d.len / 2.0f, 5.0f);
    h.leftClass = roomClassAt(pl.x, pl.y);
    h.rightClass = roomClassAt(pr.x, pr.y);
    const int left = h.leftClass, right = h.rightClass;
    if (k == 18 && (h.join1 == 1 || h.join2 == 1)) {
        if (left == 0) return dispatch();
        std::swap(plan_.e(1, f, i), plan_.e(3, f, i));
        std::swap(plan_.e(2, f, i), plan_.e(4, f, i));
    }
    const float m45 = 45.0f * k_.m1, t = k_.t;
    if ((left == 0 && (right == 0 || right == 1)) || (left == 1 && right >= 0 && right <= 2)) h.e = 30.0f * k_.m1;
    const bool single = k == 5;
    // Kind 5 has one treated end, and it is the stored second end in both cases: unturned it is
    // the second here, and after the exchange it is the first. This agrees with the other methods,
    // which treat the first end of a kind 5 like a wall.
    const bool firstTreated = !(single && f6 / 10000 != 1);
    const bool secondTreated = !(single && f6 / 10000 == 1);
    if (firstTreated) h.end1 = endCode(h.join1, left, right, true, h.x1, h.y1, h.x2, h.y2);
    if (secondTreated) h.end2 = endCode(h.join2, left, right, false, h.x1, h.y1, h.x2, h.y2);
    const float len = d.len;
    // The posts are placed from the unshifted ends, so they must be drawn before h takes the new
    // ones.
    if (h.end1 == 1) {
        LocalLine(h.x1, h.y1, d, t, -t, t + m45, -t);
        LocalLine(h.x1, h.y1, d, t, t, t + m45, t);
        LocalLine(h.x1, h.y1, d, t, t, t + m45, -t);
    }
    if (h.end2 == 1) {
        LocalLine(h.x1, h.y1, d, len - t - m45, -t, len - t, -t);
        LocalLine(h.x1, h.y1, d, len - t - m45, t, len - t, t);
        LocalLine(h.x1, h.y1, d, len - t - m45, t, len - t, -t);
    }
    PlanPoint p1{h.x1, h.y1}, p2{h.x2, h.y2};
    // An end with a post moves inwards by the post's width and an end against another opening
    // moves outwards by t + e; code 0 stays. With t = 3, e = 1 and m45 = 2, codes 1 and 2 turn a
    // length of 50 into 50 - 2 + 4 = 52.
    if (h.end1 == 1) p1 = moved(h.x1, h.y1, d, m45);
    if (h.end2 == 1) p2 = moved(h.x2, h.y2, d, -m45);
    if (h.end1 == 2) p1 = moved(h.x1, h.y1, d, -(t + h.e));
    if (h.end2 == 2) p2 = moved(h.x2, h.y2, d, t + h.e);
    h.x1 = p1.x, h.y1 = p1.y, h.x2 = p2.x, h.y2 = p2.y;
    const int post1 = h.end1 == 1 ? 1 : 0, post2 = h.end2 == 1 ? 1 : 0;
    // The codes follow the exchanged ends but field 9 refers to the stored ones, so the posts are
    // swapped back.
    if (exchanged) h.postB = post1, h.postA = post2;
    else h.postA = post1, h.postB = post2;
    // The shift changes the length and can use it up. Then no routine is called, but the post bits
    // are still stored because the posts have been drawn.
    h.hasDirection = ElemDirection(h.x1, h.y1, h.x2, h.y2, h.dir);
    if (!h.hasDirection) {
        plan_.e(9, f, i) = static_cast<int16_t>(h.postA + 2 * h.postB);
        return;
    }
    dispatch();
}

// ---- Rooms -------------------------------------------------------------------------------

void HsGenerator::cross(int x1, int y1, int x2, int y2, float d) {
    // Draws both diagonals, pulled in by d at each corner. The corners must come sorted, as
    // roomOne does, or the offsets would point outwards.
    const auto c = [](int v, float off) { return base::CInt(static_cast<float>(v) + 10.0f * off); };
    drawLine(1, c(x1, d), c(y1, d), c(x2, -d), c(y2, -d));
    drawLine(1, c(x1, d), c(y2, -d), c(x2, -d), c(y1, d));
}

void HsGenerator::tatami(int x1, int y1, int x2, int y2) {
    // Counts whole steps of 48 canvas units in each direction: a side of 1920 stored units is 192
    // canvas units, so 4 steps. Fewer than 3 steps draw nothing, and more than 4 count as 4, so in
    // a larger room the pattern keeps to the corner at (x1, y1).
    int nx = static_cast<int>(base::CInt(std::fabs(static_cast<float>(x2 - x1) / 10.0f))) / 48;
    int ny = static_cast<int>(base::CInt(std::fabs(static_cast<float>(y2 - y1) / 10.0f))) / 48;
    if (nx < 3 || ny < 3) return;
    nx = std::min(nx, 4), ny = std::min(ny, 4);
    const float t = k_.t;
    const int bx = base::CInt(static_cast<float>(x1) + 10.0f * t), by = base::CInt(static_cast<float>(y1) + 10.0f * t);
    // The cell size shares out the width inside the walls: 3 steps with t = 3 give (144 - 6) / 3 =
    // 46. The divisor equals nx, which is 3 or 4 by now.
    const float a = std::fabs(48.0f * static_cast<float>(nx) - 2.0f * t) / (nx == 4 ? 4.0f : 3.0f);
    const float b = std::fabs(48.0f * static_cast<float>(ny) - 2.0f * t) / (ny == 4 ? 4.0f : 3.0f);
    const float w = 30.0f * 96.0f / static_cast<float>(k_.module);
    const auto line = [&](float xa, float ya, float xb, float yb) {
        drawLine(1, base::CInt(static_cast<float>(bx) + 10.0f * xa), base::CInt(static_cast<float>(by) + 10.0f * ya),
                 base::CInt(static_cast<float>(bx) + 10.0f * xb), base::CInt(static_cast<float>(by) + 10.0f * yb));
    };
    // A mat lying along x and one cell deep, with a border band of width w along each long edge. V
    // is the same mat turned, one cell wide and two deep.
    const auto H = [&](float x, float y, float len) {
        line(x, y, x + len, y);
        line(x, y + w, x + len, y + w);
        line(x, y + b - w, x + len, y + b - w);
        line(x, y + b, x + len, y + b);
        line(x, y, x, y + b);
        line(x + len, y, x + len, y + b);
    };
    const auto V = [&](float x, float y) {
        line(x, y, x, y + 2 * b);
        line(x + w, y, x + w, y + 2 * b);
        line(x + a - w, y, x + a - w, y + 2 * b);
        line(x + a, y, x + a, y + 2 * b);
        line(x, y, x + a, y);
        line(x, y + 2 * b, x + a, y + 2 * b);
    };
    const auto Hl = [&](float x, float y) { H(x, y, 2 * a); };
    const auto S = [&](float x, float y) { H(x, y, a); };
    // Each layout fills the grid without overlap: 3 by 3 takes four whole mats and one half, 3 by
    // 4 and 4 by 3 take six, and 4 by 4 takes eight by adding a row to the last layout.
    if (nx == 3 && ny == 3) {
        Hl(0, 0), S(2 * a, 0), Hl(a, 2 * b), V(0, b), Hl(a, b);
    } else if (nx == 3 && ny == 4) {
        Hl(0, 0), V(0, b), Hl(0, 3 * b), V(2 * a, 0), V(2 * a, 2 * b), V(a, b);
    } else {
        if (ny == 4) Hl(0, 3 * b), Hl(2 * a, 3 * b);
        Hl(0, 0), Hl(2 * a, 0), V(0, b), V(3 * a, b), Hl(a, b), Hl(a, 2 * b);
    }
}

void HsGenerator::roomOne(int r) {
    const int f = floor_;
    const auto v = [&](int field) { return static_cast<int>(plan_.rooms(field, f, r)); };
    const int type = v(5);
    if (std::abs(type) > 100) {
        // In this form the record holds four corners, and all values but the first x carry an
        // offset of 10000 and possibly a sign: -10350 reads as 350. Field 5 is then a coordinate
        // too, which is why its size tells the two forms apart.
        const auto q = [&](int field) { return std::abs(v(field)) - 10000; };
        const int xs[4] = {v(1), q(3), q(5), q(7)}, ys[4] = {q(2), q(4), q(6), q(8)};
        for (int c = 0; c < 4; ++c) {
            const int n = (c + 1) % 4;
            drawLine(1, base::I16(xs[c]), base::I16(ys[c]), base::I16(xs[n]), base::I16(ys[n]));
        }
        return;
    }
    // The four-corner outlines above are drawn even with takeOver set; only the patterns below are
    // left out.
    if (takeOver || v(8) >= 10000) return;
    int x1 = v(1), y1 = v(2), x2 = v(3), y2 = v(4);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (type == 1) cross(x1, y1, x2, y2, k_.t);
    else if (type == 15) cross(x1, y1, x2, y2, k_.t + 30.0f * 96.0f / static_cast<float>(k_.module));
    else if (type == 2) tatami(x1, y1, x2, y2);
}

// ---- Wall finish lines -------------------------------------------------------------------

void HsGenerator::finishOne(const WallFace& face) {
    const int f = floor_;
    int x1 = face.x1, y1 = face.y1, x2 = face.x2, y2 = face.y2;
    Direction d;
    if (!ElemDirection(x1, y1, x2, y2, d)) return;
    const float t = k_.t, m45 = 45.0f * k_.m1, pi = k_.pi;
    const float dd = face.kind == 1 ? 22.0f * k_.m1 : 37.0f * k_.m1;
    // ks and ke steer the two ends of the finish lines: 1 shortens the line by its own distance
    // from the axis, -1 lengthens it by that much and 0 keeps it. rs and re choose the return
    // across the wall's end: 0 none, 1 to the axis, 2 to the far face, 3 one post width beyond.
    int ks = -1, ke = -1, rs = 0, re = 0;
    if (plan_.elemCount(f) >= 2) {
        float theta = 0, thetaR = 0;
        DirAngle(x1, y1, x2, y2, theta);
        DirAngle(x2, y2, x1, y1, thetaR);
        struct Near {
            bool found = false;
            float delta = 0;
            int touch = 0, f5 = 0, f9 = 0;
        } start, end;
        // At the start the neighbour with the smallest turn from the face's direction is wanted,
        // at the end the one with the largest, so the searches begin at the opposite extremes.
        start.delta = 2.0f * pi;
        end.delta = 0;
        const int n = plan_.elemCount(f);
        for (int j = 1; j < n; ++j) {
            const int f5 = plan_.e(5, f, j), kind = Kind(f5);
            if (!(kind == 1 || kind == 2 || (kind >= 4 && kind <= 7) || kind == 11 || kind >= 19)) continue;
            const int ax = plan_.e(1, f, j), ay = plan_.e(2, f, j), bx = plan_.e(3, f, j), by = plan_.e(4, f, j);
            const auto probe = [&](int px, int py, float base, Near& best, bool atStart) {
                float phi;
                int touch;
                if (ax == px && ay == py) {
                    if (!DirAngle(ax, ay, bx, by, phi)) return;
                    touch = 1;
                } else if (bx == px && by == py) {
                    if (!DirAngle(bx, by, ax, ay, phi)) return;
                    touch = 2;
                } else {
                    return;
                }
                // Drops whatever runs in the face's own direction, above all the wall the face
                // belongs to.
                if (phi == base) return;
                float delta = phi - base;
                // Keeps the turn within one circle: from 3 pi / 2 to 0 gives -3 pi / 2, which
                // becomes pi / 2.
                if (delta < 0) delta = delta + 2.0f * pi;
                if (atStart ? delta <= best.delta : delta >= best.delta)
                    best = {true, delta, touch, f5, plan_.e(9, f, j)};
            };
            probe(x1, y1, theta, start, true);
            probe(x2, y2, thetaR, end, false);
        }
        // The post bit has to be that of the neighbour's touching end; a post at its other end is
        // of no concern here.
        const auto flagOf = [](const Near& nb) { return nb.f9 & (nb.touch == 1 ? 1 : 2); };
        const auto straightBack = [&](const Near& nb) {
            const int kind = Kind(nb.f5);
            if (face.kind == 2 && nb.f5 / 100 == 3) return t;
            if (kind == 1 || (kind == 5 && nb.touch == 1)) return t + m45;
            return t;
        };
        // Start.
        bool movedP = false;
        // The turn to the neighbour decides the start. Without a neighbour the lines run past the
        // end and return to the axis. Below a half turn they are shortened by their own offset, or
        // start t further in if a right or obtuse corner is made with something other than a wall.
        // Beyond a half turn they run past the corner.
        if (!start.found) {
            ks = -1, rs = 1;
        } else if (start.delta < pi / 2.0f) {
            ks = 1;
        } else if (start.delta < pi) {
            const int kind = Kind(start.f5);
            if (!(face.kind == 2 && start.f5 / 100 == 3) && (kind == 1 || (kind == 5 && start.touch == 1))) {
                ks = 1;
            } else {
                ks = 0;
                const PlanPoint p = moved(x1, y1, d, t);
                x1 = p.x, y1 = p.y, movedP = true;
            }
        } else {
            ks = -1;
            const int flag = flagOf(start);
            if (start.delta > pi) {
                // Compares the whole of field 5, not just the kind, so a neighbour with a mark in
                // the hundreds also gets the return line.
                if (!(start.f5 == 1 || (start.f5 == 5 && start.touch == 1))) rs = flag ? 3 : 2;
            } else {
                // Reached only when the turn is exactly k_.pi, a neighbour in straight
                // continuation. The start moves outwards, past a post as well if there is one:
                // with t = 3 and m45 = 2, an opening with a post gives 3 + 2 = 5.
                ks = 0;
                PlanPoint p = moved(x1, y1, d, -straightBack(start));
                if (flag) p = moved(p.x, p.y, d, -m45);
                x1 = p.x, y1 = p.y, movedP = true;
            }
        }
        // The lines below are measured from the moved start, so direction and length are taken
        // again; nothing is drawn if no length remains.
        if (movedP && !ElemDirection(x1, y1, x2, y2, d)) return;
        movedP = false;
        // End.
        if (!end.found) {
            // Mirrors the start: angles are taken looking back from the far end, so the limits
            // become 3 pi / 2 and pi with the comparisons reversed, and the shifts change sign.
            ke = -1, re = 1;
        } else if (end.delta > pi * 3.0f / 2.0f) {
            ke = 1;
        } else if (end.delta > pi) {
            const int kind = Kind(end.f5);
            if (!(face.kind == 2 && end.f5 / 100 == 3) && (kind == 1 || (kind == 5 && end.touch == 1))) {
                ke = 1;
            } else {
                ke = 0;
                const PlanPoint p = moved(x2, y2, d, -t);
                x2 = p.x, y2 = p.y, movedP = true;
            }
        } else {
            ke = -1;
            const int flag = flagOf(end);
            if (end.delta < pi) {
                if (!(end.f5 == 1 || (end.f5 == 5 && end.touch == 1))) re = flag ? 3 : 2;
            } else {
                ke = 0;
                PlanPoint p = moved(x2, y2, d, straightBack(end));
                if (flag) p = moved(p.x, p.y, d, m45);
                x2 = p.x, y2 = p.y, movedP = true;
            }
        }
        if (movedP && !ElemDirection(x1, y1, x2, y2, d)) return;
    }
    const float L = d.len;
    const float fk = static_cast<float>(ks), fe = static_cast<float>(ke);
    // With L = 100, t = 3, dd = 1, ks = 1 and ke = -1 this line runs from u = 4 to u = 104. The
    // second line does the same with m45 in place of dd, so the two lines meet corners at their
    // own distances.
    LocalLine(x1, y1, d, fk * (dd + t), -(t + dd), L - fe * (dd + t), -(t + dd));
    LocalLine(x1, y1, d, fk * (m45 + t), -(t + m45), L - fe * (m45 + t), -(t + m45));
    const auto ret = [&](int r, float u1, float u2) {
        if (r < 1 || r > 3) return;
        const float e = r == 1 ? 0.0f : r == 2 ? t : t + m45;
        LocalLine(x1, y1, d, u1, -(t + dd), u1, e);
        LocalLine(x1, y1, d, u2, -(t + m45), u2, e);
    };
    ret(rs, -(t + dd), -(t + m45));
    ret(re, L + t + dd, L + t + m45);
}

// ---- Column finish lines -----------------------------------------------------------------

void HsGenerator::columnOne(int i) {
    const int f = floor_;
    // Tests the whole field, so a kind 3 with a mark in the hundreds gets no finish lines.
    if (plan_.e(5, f, i) != 3) return;
    const int x = plan_.e(1, f, i), y = plan_.e(2, f, i);
    Direction d;
    // For this kind, fields 3 and 4 are the sine and cosine times 10000. Both zero means not
    // turned and is replaced by c = 1, s = 0, since a zero direction would collapse the figure to
    // a point.
    d.s = static_cast<float>(plan_.e(3, f, i)) / 10000.0f;
    d.c = static_cast<float>(plan_.e(4, f, i)) / 10000.0f;
    if (plan_.e(3, f, i) == 0 && plan_.e(4, f, i) == 0) d.c = 1, d.s = 0;
    const float t = k_.t;
    const float cu[4] = {-t, t, t, -t}, cv[4] = {-t, -t, t, t};
    int cls[4];
    for (int c = 0; c < 4; ++c) {
        const PlanPoint p = LocalPoint(x, y, d, cu[c], cv[c]);
        cls[c] = roomClassAt(p.x, p.y);
    }
    // Ends the whole column, not just one face, when both corners of face 0 or both corners of
    // face 2 lie in rooms of class 2 or more.
    if ((cls[0] > 1 && cls[1] > 1) || (cls[2] > 1 && cls[3] > 1)) return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float ang[4];
    // The directions in which the four faces look, in the order of the table below. They go
    // through DirAngle, like the elements' angles, because the two are compared for equality.
    DirAngle(fx, fy, fx - 100.0f * d.s, fy - 100.0f * d.c, ang[0]);
    DirAngle(fx, fy, fx + 100.0f * d.c, fy - 100.0f * d.s, ang[1]);
    DirAngle(fx, fy, fx + 100.0f * d.s, fy + 100.0f * d.c, ang[2]);
    DirAngle(fx, fy, fx - 100.0f * d.c, fy + 100.0f * d.s, ang[3]);
    int kind[4] = {0, 0, 0, 0}, flag[4] = {0, 0, 0, 0};
    const int n = plan_.elemCount(f);
    for (int j = 1; j < n; ++j) {
        const int kj = Kind(plan_.e(5, f, j));
        // Deleted elements (kind 0 or below) leave nothing.
        if (kj <= 0 || kj == 3 || kj == 8 || kj == 9 || kj == 10 || (kj >= 12 && kj <= 17)) continue;
        const int ax = plan_.e(1, f, j), ay = plan_.e(2, f, j), bx = plan_.e(3, f, j), by = plan_.e(4, f, j);
        float a;
        int post;
        if (ax == x && ay == y) {
            if (!DirAngle(ax, ay, bx, by, a)) continue;
            post = plan_.e(9, f, j) & 1 ? 1 : 0;
        } else if (bx == x && by == y) {
            if (!DirAngle(bx, by, ax, ay, a)) continue;
            post = plan_.e(9, f, j) & 2 ? 1 : 0;
        } else {
            continue;
        }
        // A face holds 2 for a wall or kind 18 leaving it, 1 for another element and 0 for
        // nothing. If several leave the same face, the last one counts.
        const int count = kj == 1 || kj == 18 ? 2 : 1;
        for (int face = 0; face < 4; ++face)
            if (a == ang[face]) {
                kind[face] = count;
                if (count == 1) flag[face] = post;
            }
    }
    const float m45 = 45.0f * k_.m1;
    // Face: first corner, second corner, low-end face, high-end face, opposite face.
    static const int table[4][5] = {{0, 1, 3, 1, 2}, {1, 2, 0, 2, 3}, {2, 3, 3, 1, 0}, {3, 0, 0, 2, 1}};
    for (int face = 0; face < 4; ++face) {
        const int P = table[face][0], Q = table[face][1], L = table[face][2], H = table[face][3], O = table[face][4];
        // A face is finished only if both its corners lie in rooms of class 1 or below, nothing
        // leaves it and no wall leaves a face beside it. With a wall opposite, both faces beside
        // it must also be occupied.
        if (cls[P] > 1 || cls[Q] > 1 || kind[face] != 0 || kind[L] == 2 || kind[H] == 2) continue;
        if (kind[O] == 2 && (kind[L] == 0 || kind[H] == 0)) continue;
        const float g = cls[P] == 1 ? 22.5f * k_.m1 : 37.0f * k_.m1;
        // Carries a line past the corner: by its own offset if the neighbouring face is free, so
        // that the lines of both faces meet, by the post's width if an opening with a post starts
        // there, and not at all otherwise. Walls have been ruled out above.
        const auto lengthen = [&](int end, float offset) {
            if (kind[end] == 0) return offset;
            if (kind[end] == 1 && flag[end] == 1) return m45;
            return 0.0f;
        };
        for (float off : {g, m45}) {
            const float eL = lengthen(L, off), eH = lengthen(H, off);
            switch (face) {
                case 0: LocalLine(x, y, d, -t - eL, -t - off, t + eH, -t - off); break;
                case 1: LocalLine(x, y, d, t + off, -t - eL, t + off, t + eH); break;
                case 2: LocalLine(x, y, d, -t - eL, t + off, t + eH, t + off); break;
                default: LocalLine(x, y, d, -t - off, -t - eL, -t - off, t + eH); break;
            }
        }
    }
}

// ---- Pass-through ------------------------------------------------------------------------

void HsGenerator::passThroughOne(int i) {
    const int f = floor_;
    const int f5 = plan_.e(5, f, i);
    // Hands on the elements with mark 3, except kind 3, with their fields 1 to 8. The post bits in
    // field 9 are not passed on.
    if (f5 / 100 != 3 || f5 % 100 == 3) return;
    std::array<int16_t, 8> v{};
    for (int j = 0; j < 8; ++j) v[static_cast<size_t>(j)] = plan_.e(j + 1, f, i);
    out_.element(f, v);
}

}  // namespace design::plan_detail
