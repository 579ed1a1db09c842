#include "design/interior/nai_model.h"

#include "design/interior_elevation/room_pick.h"
#include "design/rooms/room_rules.h"
#include "design/perspective/opening_shape.h"
#include "design/perspective/pers_model.h"
#include "shared/fitting_code.h"
#include "shared/plan_draw/bay_groups.h"
#include "shared/project/column_size.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"
#include "shared/geometry/on_segment.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/plan_draw/plan_draw.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <cstdlib>

namespace design::interior {

namespace {

bool IsColumn(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }

long long L(int v) { return v; }

}  // namespace

SearchBox FloorSearchBox(const tyo::FloorInput& in) {
    SearchBox b{-328, -129, 968, 735};
    for (int n = 1; n <= in.planNext; ++n) {
        if (!in.plan->InBounds(5, in.floor, n) || (*in.plan)(5, in.floor, n) == 0) continue;
        for (int k = 0; k < 2; ++k) {
            const double x = (*in.plan)(1 + 2 * k, in.floor, n) / 10.0;
            const double y = (*in.plan)(2 + 2 * k, in.floor, n) / 10.0;
            b.left = std::min(b.left, std::floor(x) - 20), b.right = std::max(b.right, std::ceil(x) + 20);
            b.top = std::min(b.top, std::floor(y) - 20), b.bottom = std::max(b.bottom, std::ceil(y) + 20);
        }
    }
    return b;
}

void PrepareSearchCanvas(platform::Canvas& c, const SearchBox& b) {
    c.Resize(static_cast<int>(b.right - b.left), static_cast<int>(b.bottom - b.top));
    c.Scale(b.left, b.top, b.right, b.bottom);
    c.SetBackColor(platform::QBColor(15));
    c.Cls();
}

void PrepareSearchCanvas(platform::Canvas& c, const tyo::FloorInput& in) { PrepareSearchCanvas(c, FloorSearchBox(in)); }

SearchBox SearchWindow(const SearchBox& floor, int16_t ex, int16_t ey, int half) {
    const double cx = std::floor(ex / 10.0), cy = std::floor(ey / 10.0);
    return {std::max(floor.left, cx - half), std::max(floor.top, cy - half), std::min(floor.right, cx + half),
            std::min(floor.bottom, cy + half)};
}

namespace {

const platform::Color kFill = platform::QBColor(1);
// Half the side of the smallest first search canvas, in canvas units:
// about 4.9 m each way from the eye with the 1820 module.
constexpr int kSearchHalf = 256;

bool FillTest(const platform::Canvas& c, double x, double y) {
    const platform::Color p = c.Point(x / 10, y / 10);
    return static_cast<double>(p) > static_cast<double>(kFill) - 100 && p < 8950000;
}

void Midpoint(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& mx, int16_t& my) {
    mx = base::CInt((L(x1) + x2) / 2.0);
    my = base::CInt((L(y1) + y2) / 2.0);
}

// The room rows of the floor in use: a room type, not a stair tread.
template <class F>
void EachRoom(const tyo::FloorInput& in, F&& each) {
    if (!in.rooms) return;
    const auto& R = *in.rooms;
    for (int r = 1; r <= in.roomNext - 1 && R.InBounds(8, in.floor, r); ++r) {
        const int type = R(5, in.floor, r);
        if (type < 1 || type > 100) continue;  // deleted, or a stair tread
        RoomRow row{};
        for (int k = 0; k < 8; ++k) row[size_t(k)] = R(k + 1, in.floor, r);
        if (each(row)) return;
    }
}

bool FloorHasRooms(const tyo::FloorInput& in) {
    bool any = false;
    EachRoom(in, [&](const RoomRow&) { return any = true; });
    return any;
}

// Whether (x, y) lies in a room as the plan shows it: in a box, its border
// included, or in a triangle (a row marked 10000 or more).
bool EyeInRoom(const tyo::FloorInput& in, int16_t x, int16_t y) {
    bool in_room = false;
    EachRoom(in, [&](const RoomRow& r) {
        in_room = r[7] >= 10000 ? SankakuChk(r, x, y) == 1
                                : std::min(r[0], r[2]) <= x && x <= std::max(r[0], r[2]) &&
                                      std::min(r[1], r[3]) <= y && y <= std::max(r[1], r[3]);
        return in_room;
    });
    return in_room;
}

// Whether the fill around the eye holds a room: its middle or a quarter
// point of its box filled with the fill all round it, two canvas units each
// way, so that a point on a drawn line (a triangle's oblique wall), which has
// the fill colour too, does not stand for the room.
bool RoomInsideFill(const tyo::FloorInput& in, const platform::Canvas& c) {
    bool found = false;
    EachRoom(in, [&](const RoomRow& row) {
        interior_elevation::TenkRoomRow t{};
        for (int k = 0; k < 8; ++k) t[size_t(k)] = row[size_t(k)];
        const interior_elevation::RoomBox b = interior_elevation::RoomBoxOf(t);
        for (const auto& [fx, fy] : {std::pair{0.5, 0.5}, std::pair{0.25, 0.25}, std::pair{0.75, 0.25},
                                     std::pair{0.25, 0.75}, std::pair{0.75, 0.75}}) {
            const double x = b.minX + (b.maxX - b.minX) * fx, y = b.minY + (b.maxY - b.minY) * fy;
            bool all = true;
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{20, 0}, std::pair{-20, 0}, std::pair{0, 20},
                                         std::pair{0, -20}})
                all = all && FillTest(c, x + dx, y + dy);
            if (all) return found = true;
        }
        return false;
    });
    return found;
}

// Half the side of the first search canvas round the eye: the room box it
// stands in with a margin, kSearchHalf at least (rooms often run on past
// their boxes).
int FirstSearchHalf(const tyo::FloorInput& in, int16_t ex, int16_t ey) {
    int half = 0;
    EachRoom(in, [&](const RoomRow& r) {
        if (r[7] >= 10000) return false;
        const int x1 = std::min(r[0], r[2]), x2 = std::max(r[0], r[2]);
        const int y1 = std::min(r[1], r[3]), y2 = std::max(r[1], r[3]);
        if (ex < x1 || ex > x2 || ey < y1 || ey > y2) return false;
        half = std::max({ex - x1, x2 - ex, ey - y1, y2 - ey}) / 10 + 40;
        return true;
    });
    return std::max(half, kSearchHalf);
}

// The list holds 99 walls. Where more qualify (an eye on a porch or a
// balcony, whose fill runs round the whole plan), the nearest to the eye are
// kept, in their order: those in element order would be as likely the far
// ones, which a large plan cannot turn into the eye frame, and the picture
// would be empty.
constexpr size_t kRoomWallSlots = 99;
void KeepNearestWalls(std::vector<RoomWall>& walls, int16_t ex, int16_t ey, size_t capacity) {
    if (walls.size() <= capacity) return;
    auto distance = [&](const RoomWall& w) {
        const double ax = w.x1 - double(ex), ay = w.y1 - double(ey);
        const double dx = double(w.x2) - w.x1, dy = double(w.y2) - w.y1;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(ax + t * dx, ay + t * dy);
    };
    std::vector<size_t> order(walls.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return distance(walls[a]) < distance(walls[b]); });
    std::vector<bool> keep(walls.size(), false);
    for (size_t i = 0; i < capacity; ++i) keep[order[i]] = true;
    std::vector<RoomWall> kept;
    for (size_t i = 0; i < walls.size(); ++i)
        if (keep[i]) kept.push_back(walls[i]);
    walls = std::move(kept);
}

// A wall longer than the room (one line along several rooms) can have its
// midpoint beside another room, and the room would lose it: the wall is
// then looked at along its length too, every quarter module, d to either
// side. A test point counts only with the points a little before and after
// it along the wall filled as well, so that a test point on the line of a
// crossing wall (drawn in the fill colour) does not stand for the fill.
bool FilledBeside(const platform::Canvas& c, int16_t x1, int16_t y1, int16_t x2, int16_t y2, double d) {
    const double dx = double(x2) - x1, dy = double(y2) - y1, len = std::hypot(dx, dy);
    constexpr double kStep = 240, kAlong = 30;
    if (len < 2 * kStep) return false;
    const double ux = dx / len, uy = dy / len;  // along the wall
    const double nx = -uy, ny = ux;              // across it
    for (double t = kStep; t <= len - kStep; t += kStep)
        for (const double side : {d, -d}) {
            const double px = x1 + ux * t + nx * side, py = y1 + uy * t + ny * side;
            if (FillTest(c, px, py) && FillTest(c, px - ux * kAlong, py - uy * kAlong) &&
                FillTest(c, px + ux * kAlong, py + uy * kAlong))
                return true;
        }
    return false;
}

}  // namespace

namespace {

// The bay-window sashes (kind 18) of the floor.
std::vector<shared::PlanSeg> FloorBays(const tyo::FloorInput& in) {
    const auto& P = *in.plan;
    const int fl = in.floor;
    std::vector<shared::PlanSeg> bays;
    for (int k = 1; k <= in.planNext && P.InBounds(5, fl, k); ++k)
        if (P(5, fl, k) > 0 && P(5, fl, k) % 100 == 18)
            bays.push_back({P(1, fl, k), P(2, fl, k), P(3, fl, k), P(4, fl, k)});
    return bays;
}

// As WallPiecesBesideBays, the floor's bays given (a wall is never one).
std::vector<std::array<int16_t, 4>> PiecesBeside(const tyo::FloorInput& in, int n, bool& cut,
                                                 const shared::FloorOpeningFiling& bays) {
    cut = false;
    const auto& P = *in.plan;
    const int fl = in.floor;
    if (!P.InBounds(5, fl, n) || P(5, fl, n) % 1000 != 1) return {};
    const shared::PlanSeg wall{P(1, fl, n), P(2, fl, n), P(3, fl, n), P(4, fl, n)};
    if (bays.empty()) return {};
    // Within the touch distance of the bay-window pass of the wall's line.
    const std::vector<shared::PlanSeg> pieces = shared::WallPieces(wall, bays, 40);
    if (pieces.size() == 1 && pieces[0] == wall) return {};
    cut = true;
    std::vector<std::array<int16_t, 4>> out;
    for (const shared::PlanSeg& p : pieces) out.push_back({p.x1, p.y1, p.x2, p.y2});
    return out;
}

}  // namespace

std::vector<std::array<int16_t, 4>> WallPiecesBesideBays(const tyo::FloorInput& in, int n, bool& cut) {
    return PiecesBeside(in, n, cut, FloorBays(in));
}

SearchFill FillAroundEye(const tyo::FloorInput& in, platform::Canvas& c, int16_t ex, int16_t ey) {
    SearchFill f;
    const auto& P = *in.plan;
    const int fl = in.floor;
    auto ok = [&](int n) { return P.InBounds(5, fl, n); };
    const shared::FloorOpeningFiling bays = FloorBays(in);  // filed once for the walls
    const QImage& img = c.image();
    const int W = img.width(), H = img.height();
    // What the canvas shows of the plan, a unit round it: a line wholly
    // outside leaves no pixel on it and is not drawn.
    const double left = c.ScaleLeft() - 2, top = c.ScaleTop() - 2;
    const double right = c.ScaleLeft() + c.ScaleWidth() + 2, bottom = c.ScaleTop() + c.ScaleHeight() + 2;
    auto line = [&](double x1, double y1, double x2, double y2) {
        if (std::max(x1, x2) < left || std::min(x1, x2) > right || std::max(y1, y2) < top || std::min(y1, y2) > bottom)
            return;
        ++f.elements;
        c.Line(x1, y1, x2, y2, kFill);
    };
    // Draw the plan in the fill colour; a wall drawn through a bay window's
    // opening leaves the opening open, so that the fill reaches the bay.
    for (int n = 1; n <= in.planNext && ok(n); ++n) {
        const int kind = P(5, fl, n) % 100;
        bool cut = false;
        const auto pieces = PiecesBeside(in, n, cut, bays);
        if (cut) {
            for (const auto& p : pieces) line(p[0] / 10.0, p[1] / 10.0, p[2] / 10.0, p[3] / 10.0);
        } else if (kind == 1 || kind == 2 || (kind >= 4 && kind <= 7) || kind == 11)
            line(P(1, fl, n) / 10.0, P(2, fl, n) / 10.0, P(3, fl, n) / 10.0, P(4, fl, n) / 10.0);
        else if (IsColumn(kind))
            line(P(1, fl, n) / 10.0, P(2, fl, n) / 10.0, P(1, fl, n) / 10.0, P(2, fl, n) / 10.0);
    }
    // The canvas's edge as drawn: a fill that reaches it changes one of its pixels.
    std::vector<bool> edgeDrawn;
    auto edgePixels = [&](auto&& each) {
        for (int x = 0; x < W; ++x) each(x, 0), each(x, H - 1);
        for (int y = 1; y < H - 1; ++y) each(0, y), each(W - 1, y);
    };
    edgePixels([&](int x, int y) { edgeDrawn.push_back(c.PointPx(x, y) == kFill); });
    // Fill around the eye.
    c.SetFillStyle(0);
    c.SetFillColor(kFill);
    const int sxp = static_cast<int>(std::floor(c.ToPxX(ex / 10.0)));
    const int syp = static_cast<int>(std::floor(c.ToPxY(ey / 10.0)));
    // A seed on a drawn line fills nothing, and the test points would then
    // find only what happens to touch another line: no room.
    f.seeded = sxp >= 0 && syp >= 0 && sxp < W && syp < H;
    f.onLine = c.PointPx(sxp, syp) == kFill;
    c.FloodFill(sxp, syp, kFill);
    c.SetFillColor(0);
    c.SetFillStyle(1);
    size_t i = 0;
    edgePixels([&](int x, int y) {
        if (!edgeDrawn[i++] && c.PointPx(x, y) == kFill) f.reachedEdge = true;
    });
    return f;
}

RoomFound RoomSearch(NaiClipper& v, const tyo::FloorInput& in, platform::Canvas& c) {
    return RoomTests(v, in, c, FillAroundEye(in, c, v.ex, v.ey));
}

RoomFound RoomTests(NaiClipper& v, const tyo::FloorInput& in, const platform::Canvas& c, const SearchFill& fill) {
    RoomFound out;
    const auto& P = *in.plan;
    const int fl = in.floor;
    auto ok = [&](int n) { return P.InBounds(5, fl, n); };
    const shared::FloorOpeningFiling bays = FloorBays(in);  // filed once for the walls
    if (fill.onLine) {
        out.eyeOnWall = true;
        return out;
    }
    // An eye in no room of the floor is refused, wherever it stands: in a
    // court the walls close round, in one open to the outside, outside the
    // house. A room is the plan's: the eye in one of its boxes or triangles,
    // or in a space the walls close round that holds one of them (an
    // L-shaped room entered as one rectangle); a fill that runs out past the
    // whole plan holds no room but the one the eye stands in, and an eye off
    // the canvas stands beyond every element of the floor. A floor with no
    // rooms entered does not tell, and is searched.
    if (FloorHasRooms(in) && !EyeInRoom(in, v.ex, v.ey) &&
        (!fill.seeded || fill.reachedEdge || !RoomInsideFill(in, c))) {
        out.eyeOutsideRooms = true;
        return out;
    }
    // Walls; a wall cut by a bay window is tested and listed piece by piece.
    v.clipMode = 1;
    const int16_t d = 80;
    auto test = [&](int n, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool piece) {
        const int16_t px1 = x1, py1 = y1, px2 = x2, py2 = y2;
        double ax, ay, bx, by;
        if (IsColumn(kind)) {
            x2 = x1, y2 = y1;
            ax = x1 - d, ay = y1 - d, bx = x1 + d, by = y1 + d;
        } else {
            int16_t mx, my;
            Midpoint(x1, y1, x2, y2, mx, my);
            if (x1 == x2) ax = mx - d, ay = my, bx = mx + d, by = my;
            else if (y1 == y2) ax = mx, ay = my + d, bx = mx, by = my - d;
            else {
                const double s = static_cast<double>(L(y2) - y1) / (L(x2) - x1);
                const double h = std::sqrt(static_cast<double>(d) * d / (s * s + 1));
                const double k = static_cast<double>(L(y1) - y2) / (L(x2) - x1);
                ay = base::CInt(my + h), ax = base::CInt(k * (ay - my) + mx);
                by = base::CInt(my - h), bx = base::CInt(k * (by - my) + mx);
            }
        }
        if (!FillTest(c, ax, ay) && !FillTest(c, bx, by) && (IsColumn(kind) || !FilledBeside(c, x1, y1, x2, y2, d)))
            return;
        // A column is tested as the upright line it stands as, floor to
        // ceiling high: as a point it would fall to the rule against short
        // lines at the eye whenever it stands straight ahead of it.
        Segment s{x1, y1, 5000, x2, y2, static_cast<int16_t>(IsColumn(kind) ? 6150 : 5000)};
        if (v.Clip(s) == 0) return;
        out.walls.push_back({n, s.x1, s.y1, s.x2, s.y2, piece, px1, py1, px2, py2});
    };
    for (int n = 1; n <= in.planNext && ok(n); ++n) {
        if (P(5, fl, n) == 0) continue;
        const int kind = P(5, fl, n) % 100;
        bool cut = false;
        const auto pieces = PiecesBeside(in, n, cut, bays);
        if (cut) {
            for (const auto& p : pieces) test(n, kind, p[0], p[1], p[2], p[3], true);
            continue;
        }
        test(n, kind, P(1, fl, n), P(2, fl, n), P(3, fl, n), P(4, fl, n), false);
    }
    KeepNearestWalls(out.walls, v.ex, v.ey, kRoomWallSlots);
    // Annotation lines and furniture.
    v.clipMode = 2;
    if (in.symbols) {
        const auto& S = *in.symbols;
        for (int n = 1; n <= in.symbolNext - 1 && S.InBounds(5, fl, n); ++n) {
            const int kind = S(5, fl, n);
            if (!(kind == 1 || kind == 6 || (kind >= 13 && kind <= 16))) continue;
            Segment s{S(1, fl, n), S(2, fl, n), 5000, S(3, fl, n), S(4, fl, n), 5000};
            int16_t mx, my;
            Midpoint(s.x1, s.y1, s.x2, s.y2, mx, my);
            if (!FillTest(c, mx, my)) continue;
            int r = v.Clip(s);
            // A piece of furniture partly out of view or partly before the
            // near plane is listed as a line is: its edges are cut to the
            // view and the near plane as they are recorded. A box counts
            // with any of its sides in view (its diagonal may lie outside).
            if (r == 0 && kind == 14) {
                const int16_t x1 = S(1, fl, n), y1 = S(2, fl, n), x2 = S(3, fl, n), y2 = S(4, fl, n);
                const int16_t side[4][4] = {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}};
                for (const auto& q : side) {
                    Segment e{q[0], q[1], 5000, q[2], q[3], 5000};
                    if ((r = v.Clip(e)) != 0) break;
                }
            }
            if (r >= 1 && out.symbols.size() < 500) out.symbols.push_back(n);
        }
    }
    // Four-corner room records (stair treads).
    if (in.rooms) {
        const auto& R = *in.rooms;
        for (int r = 1; R.InBounds(8, fl, r); ++r) {
            if (std::abs(R(5, fl, r)) > 100) {
                int16_t cx[4], cy[4];
                cx[0] = R(1, fl, r), cy[0] = base::I16(std::abs(L(R(2, fl, r))) - 10000);
                for (int k = 1; k < 4; ++k) {
                    cx[k] = base::I16(std::abs(L(R(1 + 2 * k, fl, r))) - 10000);
                    cy[k] = base::I16(std::abs(L(R(2 + 2 * k, fl, r))) - 10000);
                }
                const int16_t gx = base::CInt((L(cx[0]) + cx[1] + cx[2] + cx[3]) / 4.0);
                const int16_t gy = base::CInt((L(cy[0]) + cy[1] + cy[2] + cy[3]) / 4.0);
                if (FillTest(c, gx, gy)) {
                    Segment s{cx[0], cy[0], 5000, cx[1], cy[1], 5000};
                    if (v.Clip(s) == 3 && out.quads.size() < 100) out.quads.push_back(r);
                }
            }
            if (r >= in.roomNext - 1) break;
        }
    }
    return out;
}

int16_t NaiWallStep(const tyo::FloorInput& in) {
    const double t = ((96.0 / in.module) * (*in.settings)(8)) * 10;
    return base::CInt(t / 1.5);
}

int16_t NaiCeilingZ(const tyo::FloorInput& in) {
    const int16_t a = base::CInt(6150 - (*in.settings)(in.floor + 1) / static_cast<double>(in.module) * 960);
    const int16_t b = base::CInt(6150 - (*in.settings)(in.floor) / static_cast<double>(in.module) * 960);
    return base::I16(L(a) + (6150 - L(b)));
}

void MergeRoomSegments(std::vector<Seg>& rows) {
    auto touch = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 30 && std::abs(ay - by) < 30; };
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        Seg& a = rows[i];
        if (!a.live) continue;
        const int dx = a.x2 - a.x1, dy = a.y2 - a.y1;
        const bool vert = dx == 0;
        const double s = vert ? 0 : static_cast<double>(dy) / dx;
        for (int j = n - 1; j >= 0; --j) {
            Seg& b = rows[j];
            if (!b.live || j == i) continue;
            const bool bvert = b.x1 == b.x2;
            if (vert != bvert) continue;
            int which = 0;
            if (touch(a.x1, a.y1, b.x2, b.y2)) which = 1;
            else if (touch(a.x1, a.y1, b.x1, b.y1)) which = 2;
            else if (touch(a.x2, a.y2, b.x1, b.y1)) which = 3;
            else if (touch(a.x2, a.y2, b.x2, b.y2)) which = 4;
            if (!which) continue;
            if (!vert && static_cast<double>(b.y2 - b.y1) / (b.x2 - b.x1) != s) continue;
            // b's end away from the touching one; a wall drawn through an
            // opening that shares its end keeps the ends covering both.
            const bool far1 = which == 1 || which == 4;
            pers::JoinCollinear(a.x1, a.y1, a.x2, a.y2, which <= 2, far1 ? b.x1 : b.x2, far1 ? b.y1 : b.y2, 30);
            b.live = false;
        }
    }
}

NaiBuilder::NaiBuilder(NaiWork& m, const tyo::FloorInput& in, platform::Canvas* preview)
    : m_(m), in_(in), preview_(preview) {
    const int n = in_.planNext - 1;
    if (in_.plan && n >= 1 && in_.plan->InBounds(5, in_.floor, n))
        isolatedBay_ = shared::IsolatedBayFittings(n, [&](int k, int e) { return int((*in_.plan)(k, in_.floor, e)); });
}

void NaiBuilder::Setup() {
    v.WedgeSet(m_.view[1], m_.view[2], m_.view[3], m_.view[4], m_.view[5]);
    wallStep = NaiWallStep(in_);
    ceilingZ = NaiCeilingZ(in_);
    floorZ = 6150;
    m_.edges.assign(kEdgeCapacity, Edge{});
    m_.faces.assign(kFaceCapacity, Face{});
    m_.completed.clear();
    m_.edgeNext = m_.faceNext = 1;
}

int16_t FurnitureZ(int v) { return base::I16(base::CLng((615.0 - v / 100.0 * 48.0) * 10.0)); }

void NaiBuilder::AddEdge(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2) {
    if (m_.edgeNext > kEdgeCapacity - kFrameSlots) return;
    Segment s{x1, y1, z1, x2, y2, z2};
    v.clipMode = 2;
    if (v.Clip(s) == 0) return;
    StoreEdge(s.x1, s.y1, s.z1, s.x2, s.y2, s.z2);
}

void NaiBuilder::StoreEdge(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2) {
    if (m_.edgeNext > kEdgeCapacity) return;
    int16_t a[3], b[3];
    try {
        NaiTurn(v, x1, y1, a[0], a[1]);
        NaiTurn(v, x2, y2, b[0], b[1]);
    } catch (const base::RunError& e) {
        if (e.number() != base::err::Overflow) throw;
        ++m_.droppedEdges;
        return;
    }
    a[2] = z1, b[2] = z2;
    if (a[0] > b[0]) std::swap(a, b);
    else if (a[0] == b[0] && a[1] > b[1]) std::swap(a[1], b[1]), std::swap(a[2], b[2]);
    m_.edges[m_.edgeNext - 1] = Edge{a[0], a[1], a[2], b[0], b[1], b[2], 1};
    ++m_.edgeNext;
    if (!preview_) return;
    const int16_t ex = v.ex, ey = v.ey, ez = v.ez;
    double X[2], Z[2];
    const int16_t* e[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        // An end at the eye's depth cannot be drawn: the line is left out.
        if (e[k][1] == ey) return;
        const double t = (pic - ey) / (L(e[k][1]) - ey);
        X[k] = std::nearbyint((L(e[k][0]) - ex) * t + ex);
        Z[k] = std::nearbyint((L(e[k][2]) - ez) * t + ez);
        // An end so near the eye that it lands past the screen: left out.
        if (std::fabs(X[k]) > 32767 || std::fabs(Z[k]) > 32767) return;
    }
    preview_->Line(NaiCanvasX(static_cast<int16_t>(X[0]), ex), NaiCanvasY(static_cast<int16_t>(Z[0])),
                   NaiCanvasX(static_cast<int16_t>(X[1]), ex), NaiCanvasY(static_cast<int16_t>(Z[1])),
                   platform::QBColor(0));
}

void NaiBuilder::AddFace(const int16_t (&vv)[4][3]) {
    if (m_.faceNext > kFaceCapacity) return;
    Face& f = m_.faces[m_.faceNext - 1];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) f.v[i][k] = vv[i][k];
    ++m_.faceNext;
}

void NaiBuilder::NearCut(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t zA, int16_t zB) {
    if (!v.nearBuilt || m_.edgeNext > kEdgeCapacity - kFrameSlots) return;
    const Plane& n = v.plane[3];
    auto side = [&n](double x, double y, double z) { return n.a * x + n.b * y + n.c * z - n.d; };
    const double fa = side(x1, y1, zA), fb = side(x2, y2, zA);
    if ((fa > 0) == (fb > 0) || fa == 0 || fb == 0) return;
    const double t = fa / (fa - fb);
    const int16_t x = base::CInt(x1 + (L(x2) - x1) * t), y = base::CInt(y1 + (L(y2) - y1) * t);
    if (!v.InWedge(x, y)) return;
    StoreEdge(x, y, zA, x, y, zB);
}

void NaiBuilder::ColumnBody(int16_t x, int16_t y, int16_t hx, int16_t hy) {
    const int16_t xl = base::I16(L(x) - hx), xr = base::I16(L(x) + hx);
    const int16_t yt = base::I16(L(y) - hy), yb = base::I16(L(y) + hy);
    const int16_t c = ceilingZ, f = floorZ;
    AddEdge(xl, yt, c, xl, yt, f);
    AddEdge(xl, yb, c, xl, yb, f);
    AddEdge(xr, yb, c, xr, yb, f);
    AddEdge(xr, yt, c, xr, yt, f);
    for (int16_t z : {c, f}) {
        AddEdge(xl, yt, z, xr, yt, z);
        AddEdge(xr, yt, z, xr, yb, z);
        AddEdge(xl, yb, z, xr, yb, z);
        AddEdge(xl, yt, z, xl, yb, z);
    }
    NearCut(xl, yt, xr, yt, c, f);
    NearCut(xr, yt, xr, yb, c, f);
    NearCut(xr, yb, xl, yb, c, f);
    NearCut(xl, yb, xl, yt, c, f);
    const int16_t d1[4][3] = {{xl, yt, c}, {xr, yb, c}, {xr, yb, f}, {xl, yt, f}};
    AddFace(d1);
    const int16_t d2[4][3] = {{xl, yb, c}, {xr, yt, c}, {xr, yt, f}, {xl, yb, f}};
    AddFace(d2);
}

int16_t NaiBuilder::F(int field, int elem) const {
    if (field == 7 || field == 8)
        for (const tyo::CompletedHeights& c : m_.completed)
            if (c.element == elem) return base::I16(field == 7 ? c.field7 : c.field8);
    const int16_t v = (*in_.plan)(field, in_.floor, elem);
    // A bay sash standing alone, with nothing of a bay window joined to it,
    // is modelled as an opening of its kind.
    if (field == 5 && elem >= 0 && elem < static_cast<int>(isolatedBay_.size()) && isolatedBay_[size_t(elem)])
        return base::I16(v % 100);
    return v;
}

void NormalStep(int dx, int dy, int16_t wallStep, int16_t& nx, int16_t& ny) {
    if (dy == 0) {
        nx = 0, ny = base::I16(-L(wallStep));
    } else if (dx == 0) {
        nx = base::I16(-L(wallStep)), ny = 0;
    } else {
        const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        nx = base::I16(base::CInt(wallStep * std::abs(static_cast<double>(dy)) / len));
        ny = base::I16(base::CInt(-static_cast<double>(dx) / dy * nx));
    }
}

void NaiBuilder::ModelElement(int elem, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int kind = F(5, elem) % 100;
    const int16_t dx = base::I16(L(x2) - x1), dy = base::I16(L(y2) - y1);
    const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (len == 0) sx = sy = wallStep;
    else sx = base::CInt(dx / len * wallStep), sy = base::CInt(dy / len * wallStep);
    if (bayPass_) {
        BayOutline(elem, kind, x1, y1, x2, y2);
        return;
    }
    Dispatch(elem, kind, x1, y1, x2, y2);
}

void NaiBuilder::BayWindowPass() {
    bayPass_ = true;
    auto touch = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 40 && std::abs(ay - by) < 40; };
    for (const int e : bayElements) {
        if (e == 0) continue;
        const int16_t x1 = F(1, e), y1 = F(2, e), x2 = F(3, e), y2 = F(4, e);
        if (F(7, e) == 0 || F(8, e) == 0) {
            int sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
            bool found = false;
            for (const int j : bayElements) {
                if (j == 0 || j == e || (F(5, j) / 100) % 10 != 3) continue;
                const int jx1 = F(1, j), jy1 = F(2, j), jx2 = F(3, j), jy2 = F(4, j);
                if (touch(sx1, sy1, jx2, jy2)) sx1 = jx1, sy1 = jy1;
                else if (touch(sx1, sy1, jx1, jy1)) sx2 = jx2, sy2 = jy2;
                else if (touch(sx2, sy2, jx2, jy2)) sx1 = jx1, sy1 = jy1;
                else if (touch(sx2, sy2, jx1, jy1)) sx2 = jx2, sy2 = jy2;
                else continue;
                const int h7 = F(7, j), h8 = F(8, j);
                if (h7 != 0 && h8 != 0) {
                    m_.completed.push_back({e, h7, h8});
                    found = true;
                    break;
                }
            }
            // Without heights along the chain the element is not modelled.
            if (!found) continue;
        }
        ModelElement(e, x1, y1, x2, y2);
    }
    bayPass_ = false;
}

// The outline of a bay-window element between its own heights, then its
// kind's handler for an opening, a hanging wall or a sized column.
void NaiBuilder::BayOutline(int elem, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t head = 0, foot = 0;
    OpeningHeights(F(7, elem), F(8, elem), in_.module, head, foot);
    const int16_t zu = base::I16(L(head) - 30), zd = base::I16(L(foot) + 50);
    if (kind == 3) {
        AddEdge(x1, y1, zu, x1, y1, zd);
        return;
    }
    if (kind == 18) {
        BayWall(elem, x1, y1, x2, y2, head, foot);
        return;
    }
    AddEdge(x1, y1, zu, x2, y2, zu);
    AddEdge(x1, y1, zd, x2, y2, zd);
    AddEdge(x2, y2, zu, x2, y2, zd);
    AddEdge(x1, y1, zu, x1, y1, zd);
    if (kind == 2 || kind > 3) Dispatch(elem, kind, x1, y1, x2, y2);
}

// The bay-window wall: within the bay its outline and the lines of a plain
// wall; below a bay window a low block from the floor up to the sill.
void NaiBuilder::BayWall(int elem, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t head, int16_t foot) {
    const int16_t c = ceilingZ, f = floorZ;
    if ((F(5, elem) / 100) % 10 == 3) {
        AddEdge(x1, y1, base::I16(L(head) - 30), x2, y2, base::I16(L(head) - 30));
        AddEdge(x1, y1, base::I16(L(foot) + 50), x2, y2, base::I16(L(foot) + 50));
        for (int16_t z : {c, base::I16(L(c) + 10), f, base::I16(L(f) - 20)}) AddEdge(x1, y1, z, x2, y2, z);
        return;
    }
    // The sill 1100 / 1000 x 48 x 10 units above the floor.
    const int16_t sill = base::I16(L(f) - base::CInt(1100.0 / 1000.0 * 48.0 * 10.0));
    const int16_t e1x = base::I16(L(x1) + sx), e1y = base::I16(L(y1) + sy);
    const int16_t e2x = base::I16(L(x2) - sx), e2y = base::I16(L(y2) - sy);
    int16_t nx = 0, ny = 0;
    NormalStep(L(x2) - x1, L(y2) - y1, wallStep, nx, ny);
    const int16_t p1x = base::I16(L(e1x) + nx), p1y = base::I16(L(e1y) + ny);
    const int16_t m1x = base::I16(L(e1x) - nx), m1y = base::I16(L(e1y) - ny);
    const int16_t p2x = base::I16(L(e2x) + nx), p2y = base::I16(L(e2y) + ny);
    const int16_t m2x = base::I16(L(e2x) - nx), m2y = base::I16(L(e2y) - ny);
    for (int16_t z : {f, sill}) {
        AddEdge(p1x, p1y, z, p2x, p2y, z);
        AddEdge(m1x, m1y, z, m2x, m2y, z);
        AddEdge(p1x, p1y, z, m1x, m1y, z);
        AddEdge(p2x, p2y, z, m2x, m2y, z);
    }
    AddEdge(m1x, m1y, f, m1x, m1y, sill);
    AddEdge(p1x, p1y, f, p1x, p1y, sill);
    AddEdge(m2x, m2y, f, m2x, m2y, sill);
    AddEdge(p2x, p2y, f, p2x, p2y, sill);
    const int16_t fv[4][3] = {{e1x, e1y, sill}, {e2x, e2y, sill}, {e2x, e2y, f}, {e1x, e1y, f}};
    AddFace(fv);
}

// The kind dispatch of ModelElement.
void NaiBuilder::Dispatch(int elem, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int16_t c = ceilingZ, f = floorZ;
    switch (kind) {
        case 1:
            for (int16_t z : {c, base::I16(L(c) + 10), f, base::I16(L(f) - 20)}) AddEdge(x1, y1, z, x2, y2, z);
            break;
        case 8: {
            const int16_t ax = base::I16(L(x1) + sx), ay = base::I16(L(y1) + sy);
            const int16_t bx = base::I16(L(x2) - sx), by = base::I16(L(y2) - sy);
            for (int16_t z : {c, base::I16(L(c) + 10), base::I16(L(c) + 450), base::I16(L(c) + 470)})
                AddEdge(ax, ay, z, bx, by, z);
            const int16_t b = base::I16(L(c) + 450);
            const int16_t fv[4][3] = {{x1, y1, c}, {x2, y2, c}, {x2, y2, b}, {x1, y1, b}};
            AddFace(fv);
            break;
        }
        case 3: {
            for (const auto& w : plainWalls)
                if ((w[0] == x1 && w[1] == y1) || (w[2] == x1 && w[3] == y1)) return;
            ColumnBody(x1, y1, wallStep, wallStep);
            break;
        }
        default:
            if (kind >= 12 && kind <= 17) {
                const int16_t hx = base::CInt(F(6, elem) / static_cast<double>(in_.module) * 480);
                const int depth = shared::SizedColumnDepth(kind, F(6, elem), F(7, elem));
                const int16_t hy = base::CInt(depth / static_cast<double>(in_.module) * 480);
                ColumnBody(x1, y1, hx, hy);
            }
            if (kind == 2 || (kind >= 4 && kind <= 7) || kind == 11) Opening(elem, kind, x1, y1, x2, y2);
            if (kind == 18) BayWall(elem, x1, y1, x2, y2, 0, 0);
            break;
    }
}

// Element k of the floor as the entrance joins read it: its ends and field 6.
bool NaiBuilder::JoinPartOf(int k, pers::JoinPart& part) const {
    part = {double(F(1, k)), double(F(2, k)), double(F(3, k)), double(F(4, k)), F(6, k)};
    return true;
}

// The floor's joined parts and entrance openings filed by their ends, once
// this build's first join asks.
const pers::JoinFiling& NaiBuilder::Joins() const {
    if (!joins_)
        joins_ = std::make_unique<pers::JoinFiling>(in_.planNext - 1,
                                                    [&](int k, pers::JoinPart& part) { return JoinPartOf(k, part); });
    return *joins_;
}

// Whether the type-44 element `elem` is a part that an entrance opening of
// shape 80 or more beside it widens its fitting over (as Opening does).
bool NaiBuilder::SidePiece(int elem) const {
    const auto part = [&](int k, pers::JoinPart& out) { return ++m_.joinRows, JoinPartOf(k, out); };
    const auto entrance = [&](int k) {
        ++m_.joinRows;
        const int kind = F(5, k) % 100;
        const bool opening = kind == 2 || (kind >= 4 && kind <= 7) || kind == 11;
        const bool sized = F(1, k) != F(3, k) || F(2, k) != F(4, k);
        return opening && sized && F(6, k) % 100 >= 80 && !(F(7, k) < 0 && F(8, k) < 0);
    };
    if (in_.everyPair)
        return pers::TakenInByRegisteredFitting(elem, in_.planNext - 1, part, entrance, pers::InteriorOpeningParams);
    return pers::TakenInByRegisteredFitting(elem, Joins(), part, entrance, pers::InteriorOpeningParams);
}

const shared::symlib::SymbolLibrary& NaiBuilder::Fittings() const {
    if (in_.fittings) return *in_.fittings;
    if (!ownFittings_) ownFittings_ = std::make_shared<const shared::symlib::SymbolLibrary>(shared::symlib::Lib::Fittings);
    return *ownFittings_;
}

void NaiBuilder::OpeningHeights(int f7, int f8, int module, int16_t& headZ, int16_t& footZ) {
    const double m = module;
    headZ = base::I16(6150 - base::CInt((std::abs(f8) + 30) / m * 960));
    footZ = base::I16(L(headZ) + base::CInt(std::abs(f7) / m * 960));
}

// One opening of the room: its fitting pattern and the wall lines past it.
void NaiBuilder::Opening(int elem, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int f6 = F(6, elem);
    int f7 = F(7, elem), f8 = F(8, elem);
    shared::fitting::TakeUnsetHeights(f7, f8);
    int16_t head = 0, foot = 0;
    OpeningHeights(f7, f8, in_.module, head, foot);
    const int shape = f6 % 100;
    // A side piece taken in by the registered entrance fitting beside it is
    // drawn by that fitting; otherwise (the entrance door on the lowered
    // entrance floor) type 44 is an opening of its own, built by its kind.
    if (shape == pers::JoinedPartType && ((F(7, elem) < 0 && F(8, elem) < 0) || SidePiece(elem))) return;
    const double dx = L(x2) - x1, dy = L(y2) - y1, len = std::sqrt(dx * dx + dy * dy);
    // A fitting whose number the library holds no drawing for is built by
    // its kind (an entrance door over the side pieces it takes in, a fitting
    // asked for by negative heights with no accessory), so that the opening
    // still shows its fitting.
    const bool registered = f7 < 0 && f8 < 0;
    // An opening of no length has no direction: no fitting for it.
    const auto builtIn = [&](int type) {
        if (len == 0) return;
        pers::OpeningShape fit(
            [&](double ax, double ay, double az, double bx, double by, double bz) {
                AddEdge(base::I16(base::CInt(ax)), base::I16(base::CInt(ay)), base::I16(base::CInt(az)),
                        base::I16(base::CInt(bx)), base::I16(base::CInt(by)), base::I16(base::CInt(bz)));
            },
            pers::InteriorOpeningParams);
        fit.dx = dx, fit.dy = dy, fit.elemLen = len;
        fit.P = {double(L(x1) + sx), double(L(y1) + sy)};
        fit.Q = {double(L(x2) - sx), double(L(y2) - sy)};
        fit.len = base::CInt(std::hypot(fit.Q.x - fit.P.x, fit.Q.y - fit.P.y));
        fit.field6 = f6, fit.type = type, fit.hgt = std::abs(f7);
        fit.top = head, fit.bot = foot;
        fit.DrawBuiltIn(kind);
        if (kind == 5) f7 = 1750;
    };
    if (!registered && shape < 80) builtIn(shape);
    // FittingShape: a registered shape drawn into the opening between A and
    // B; false when the library, holding shapes, gave no line for it.
    auto fittingShape = [&](double ax, double ay, double bx, double by, int mirror) {
        const shared::symlib::SymbolLibrary* lib = &Fittings();
        if (!shared::tategu::HoldsShapes(*lib)) return true;
        if (len == 0 || shape < 1 || shape > 99) return false;
        pers::OpeningShape fit(
            [&](double px, double py, double pz, double qx, double qy, double qz) {
                AddEdge(base::I16(base::CInt(px)), base::I16(base::CInt(py)), base::I16(base::CInt(pz)),
                        base::I16(base::CInt(qx)), base::I16(base::CInt(qy)), base::I16(base::CInt(qz)));
            },
            pers::InteriorOpeningParams);
        fit.dx = dx, fit.dy = dy, fit.elemLen = len;
        fit.P = {ax, ay};
        fit.Q = {bx, by};
        fit.len = base::CInt(std::hypot(bx - ax, by - ay));
        fit.ot = head, fit.ob = foot;
        std::vector<std::array<int, 4>> el;
        for (const auto& x : lib->elements(shape)) el.push_back({x[0], x[1], x[2], x[3]});
        return fit.DrawRegistered(el, mirror);
    };
    if (registered) {
        if (!fittingShape(double(L(x1) + sx), double(L(y1) + sy), double(L(x2) - sx), double(L(y2) - sy), 0))
            builtIn(0);  // its number names a library fitting, not an accessory
    } else if (shape >= 80 && len > 0) {
        // PartnerShape: the opening widened over the parts of shape 44 on its
        // line, the shape drawn over all of them (mirrored as the part asks).
        double jx1 = x1, jy1 = y1, jx2 = x2, jy2 = y2;
        const auto part = [&](int k, pers::JoinPart& out) { return ++m_.joinRows, k != elem && JoinPartOf(k, out); };
        const int mirror =
            in_.everyPair
                ? pers::JoinPartnerParts(jx1, jy1, jx2, jy2, in_.planNext - 1, part, pers::InteriorOpeningParams)
                : pers::JoinPartnerParts(jx1, jy1, jx2, jy2, Joins(), part, pers::InteriorOpeningParams);
        x1 = int16_t(jx1), y1 = int16_t(jy1), x2 = int16_t(jx2), y2 = int16_t(jy2);
        if (!fittingShape(double(L(x1) + sx), double(L(y1) + sy), double(L(x2) - sx), double(L(y2) - sy), mirror))
            builtIn(shape);
    }
    // In the bay-window pass an opening adds its fitting only.
    if (bayPass_) return;
    if (kind == 2 && f6 / 10000 >= 1) {
        bool touching = false;
        for (const RoomWall& w : room.walls) {
            const int e = w.elem;
            if (e == 0 || e == elem || F(5, e) < 1) continue;
            int16_t qx1 = F(1, e), qy1 = F(2, e), qx2 = F(3, e), qy2 = F(4, e);
            if (w.piece) qx1 = w.px1, qy1 = w.py1, qx2 = w.px2, qy2 = w.py2;
            if (IsColumn(F(5, e) % 100)) qx2 = qx1, qy2 = qy1;
            if ((std::abs(x1 - qx2) < 30 && std::abs(y1 - qy2) < 30) ||
                (std::abs(x2 - qx1) < 30 && std::abs(y2 - qy1) < 30)) {
                touching = true;
                break;
            }
        }
        const int16_t top = touching ? ceilingZ : head, bottom = touching ? floorZ : foot;
        const int16_t fv[4][3] = {{x1, y1, top}, {x2, y2, top}, {x2, y2, bottom}, {x1, y1, bottom}};
        AddFace(fv);
        if (!touching) return;
    }
    const int16_t c = ceilingZ, f = floorZ;
    for (int16_t z : {c, base::I16(L(c) + 10)}) AddEdge(x1, y1, z, x2, y2, z);
    const int16_t ax = base::I16(L(x1) + sx), ay = base::I16(L(y1) + sy);
    const int16_t bx = base::I16(L(x2) - sx), by = base::I16(L(y2) - sy);
    for (int16_t z : {f, base::I16(L(f) - 20)}) {
        if (f7 > 1750) {
            AddEdge(x1, y1, z, ax, ay, z);
            AddEdge(x2, y2, z, bx, by, z);
        } else {
            AddEdge(x1, y1, z, x2, y2, z);
        }
    }
}

void NaiBuilder::WallEndEdges(int elem, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int kind = F(5, elem) % 100;
    if (IsColumn(kind)) return;
    if (kind == 2 && F(6, elem) >= 10000 && F(7, elem) <= 0) return;
    auto orient = [](int ax, int ay, int bx, int by) { return ax == bx ? 1 : ay == by ? 2 : 3; };
    auto slope = [](int ax, int ay, int bx, int by) { return static_cast<double>(by - ay) / (bx - ax); };
    auto touch = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 40 && std::abs(ay - by) < 40; };
    // A point within the touch distance of the segment J1-J2's line,
    // strictly between its ends (an end at one of its ends touches it).
    auto onSpan = [](int px, int py, int ax, int ay, int bx, int by) {
        return shared::geometry::StrictlyOnSegment(px, py, ax, ay, bx, by, 40);
    };
    const int own = orient(x1, y1, x2, y2);
    const double ownSlope = own == 3 ? slope(x1, y1, x2, y2) : 0;
    int startFlag = 1, endFlag = 1;
    bool startTouched = false, endTouched = false, startOnWall = false, endOnWall = false;
    for (const RoomWall& w : room.walls) {
        const int j = w.elem;
        if (j == 0 || j == elem || F(5, j) == 0) continue;
        const int jk = F(5, j) % 100;
        if (F(5, j) % 1000 >= 300) {
            if (jk != 18) continue;
        } else if (jk == 3 || jk == 8 || jk == 9 || jk == 10 || jk >= 12) {
            continue;
        }
        int jx1 = F(1, j), jy1 = F(2, j), jx2 = F(3, j), jy2 = F(4, j);
        if (w.piece) jx1 = w.px1, jy1 = w.py1, jx2 = w.px2, jy2 = w.py2;
        const int jo = orient(jx1, jy1, jx2, jy2);
        auto rule = [&] {
            if (own != 3) return jo == own ? 0 : 1;
            if (jo != 3) return 1;
            return std::abs(ownSlope - slope(jx1, jy1, jx2, jy2)) < 0.05 ? 0 : 1;
        };
        if (touch(x1, y1, jx2, jy2) || touch(x1, y1, jx1, jy1)) {
            startFlag = rule(), startTouched = true;
        } else if (touch(x2, y2, jx1, jy1) || touch(x2, y2, jx2, jy2)) {
            endFlag = rule(), endTouched = true;
        }
        if (rule() == 0) {
            startOnWall = startOnWall || onSpan(x1, y1, jx1, jy1, jx2, jy2);
            endOnWall = endOnWall || onSpan(x2, y2, jx1, jy1, jx2, jy2);
        }
    }
    // An opening entered on a wall that runs on through it has its ends on
    // the wall's line between the wall's ends and touches no end there: the
    // wall continues the opening, so neither jamb is a wall end. Where an
    // end touches another element's end, that element decides as above.
    if (!startTouched && startOnWall) startFlag = 0;
    if (!endTouched && endOnWall) endFlag = 0;
    if (startFlag) AddEdge(x1, y1, ceilingZ, x1, y1, floorZ);
    if (endFlag) AddEdge(x2, y2, ceilingZ, x2, y2, floorZ);
}

void NaiBuilder::StairTread(int r) {
    const auto& R = *in_.rooms;
    const int fl = in_.floor;
    int16_t x[4], y[4];
    x[0] = R(1, fl, r), y[0] = base::I16(std::abs(L(R(2, fl, r))) - 10000);
    for (int k = 1; k < 4; ++k) {
        x[k] = base::I16(std::abs(L(R(1 + 2 * k, fl, r))) - 10000);
        y[k] = base::I16(std::abs(L(R(2 + 2 * k, fl, r))) - 10000);
    }
    int16_t f[9] = {};
    for (int k = 1; k <= 8; ++k) f[k] = R(k, fl, r);
    int16_t z = TreadZ(f);
    auto outline = [&] {
        for (int k = 0; k < 4; ++k) AddEdge(x[k], y[k], z, x[(k + 1) % 4], y[(k + 1) % 4], z);
    };
    outline();
    const int16_t fv[4][3] = {{x[0], y[0], z}, {x[1], y[1], z}, {x[2], y[2], z}, {x[3], y[3], z}};
    AddFace(fv);
    z = base::I16(L(z) + 30);
    outline();
}

std::vector<std::array<int16_t, 4>> BattenLines(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                                int16_t wallStep) {
    std::vector<std::array<int16_t, 4>> out;
    const int16_t dx = base::I16(L(x2) - x1), dy = base::I16(L(y2) - y1);
    const bool alongX = dx >= dy;
    const int span = alongX ? dy : dx;
    const int16_t n = base::CInt((span + 4) / 240.0);
    if (n < 2) return out;
    const double step = (span + 4) / static_cast<double>(n);
    const int16_t first = base::I16(L(alongX ? y1 : x1) - wallStep);
    for (int k = 1; k <= n - 1; ++k) {
        const double c = first + k * step;
        for (double o : {-10.0, 10.0}) {
            const int16_t p = base::CInt(c + o);
            if (alongX) out.push_back({x1, p, x2, p});
            else out.push_back({p, y1, p, y2});
        }
    }
    return out;
}

int16_t TreadZ(const int16_t (&f)[9]) {
    int level = 0;
    for (int j = 1; j <= 6; ++j) level = base::CInt(std::pow(2.0, 6 - j) * (f[j + 2] > 0 ? 1 : 0) + level);
    const int s = f[2] > 0 ? 1 : f[2] < 0 ? -1 : 0;
    return base::I16(6150 - L(level) * 96 * s);
}

void NaiBuilder::Battens(int r) {
    const auto& R = *in_.rooms;
    const int fl = in_.floor;
    if (R(8, fl, r) > 999) return;
    for (const auto& l : BattenLines(R(1, fl, r), R(2, fl, r), R(3, fl, r), R(4, fl, r), wallStep))
        AddEdge(l[0], l[1], ceilingZ, l[2], l[3], ceilingZ);
}

void NaiBuilder::RoomFeatures() {
    if (!in_.rooms) return;
    const auto& R = *in_.rooms;
    const int fl = in_.floor;
    for (int r : room.quads)
        if (r != 0 && std::abs(R(5, fl, r)) > 100) StairTread(r);
    for (int r = 1; R.InBounds(8, fl, r); ++r) {
        if (R(5, fl, r) == 2 && R(1, fl, r) <= v.ex && v.ex <= R(3, fl, r) && R(2, fl, r) <= v.ey &&
            v.ey <= R(4, fl, r))
            Battens(r);
        if (r >= in_.roomNext - 1) break;
    }
}

void NaiBuilder::Furniture() {
    const auto& S = *in_.symbols;
    const int fl = in_.floor;
    for (int e : room.symbols) {
        if (e == 0 || !S.InBounds(8, fl, e) || S(5, fl, e) == 0) continue;
        const int16_t x1 = S(1, fl, e), y1 = S(2, fl, e), x2 = S(3, fl, e), y2 = S(4, fl, e);
        const int kind = S(5, fl, e);
        if (kind == 6) {
            AddEdge(x1, y1, 6150, x2, y2, 6150);
            continue;
        }
        if (kind < 13 || kind > 16 || (S(6, fl, e) == 0 && S(7, fl, e) == 0)) continue;
        const int16_t zA = FurnitureZ(S(6, fl, e)), zB = FurnitureZ(S(7, fl, e));
        if (kind == 14) {
            FurnitureBox(x1, y1, x2, y2, zA, zB);
        } else if (kind == 16) {
            AddEdge(x1, y1, zA, x2, y2, zA);
            AddEdge(x1, y1, zB, x2, y2, zB);
            AddEdge(x1, y1, zA, x1, y1, zB);
            AddEdge(x2, y2, zA, x2, y2, zB);
        } else {
            AddEdge(x1, y1, zA, x2, y2, zB);
        }
    }
    NearFrame();
}

void NaiBuilder::FurnitureBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t zA, int16_t zB) {
    if (zA != zB) {
        NearCut(x1, y1, x2, y1, zA, zB);
        NearCut(x2, y1, x2, y2, zA, zB);
        NearCut(x2, y2, x1, y2, zA, zB);
        NearCut(x1, y2, x1, y1, zA, zB);
    }
    if (x1 != x2) {
        AddEdge(x1, y1, zA, x2, y1, zA);
        if (y1 != y2) {
            const int16_t top[4][3] = {{x1, y1, zA}, {x2, y1, zA}, {x2, y2, zA}, {x1, y2, zA}};
            AddFace(top);
            AddEdge(x1, y2, zA, x2, y2, zA);
            AddEdge(x1, y1, zA, x1, y2, zA);
        }
    }
    if (!(x1 != x2 && y1 == y2)) AddEdge(x2, y1, zA, x2, y2, zA);
    if (zA == zB) return;
    if (x1 != x2) {
        AddEdge(x1, y1, zB, x2, y1, zB);
        if (y1 != y2) {
            AddEdge(x1, y2, zB, x2, y2, zB);
            AddEdge(x1, y1, zB, x1, y2, zB);
            AddEdge(x2, y1, zB, x2, y2, zB);
        }
    } else {
        // A box of no width gets its line at the bottom height as well.
        AddEdge(x1, y1, zB, x1, y2, zB);
    }
    if (y1 != y2) {
        const int16_t s1[4][3] = {{x1, y1, zA}, {x1, y2, zA}, {x1, y2, zB}, {x1, y1, zB}};
        const int16_t s2[4][3] = {{x2, y1, zA}, {x2, y2, zA}, {x2, y2, zB}, {x2, y1, zB}};
        AddFace(s1);
        AddFace(s2);
        AddEdge(x1, y1, zA, x1, y1, zB);
    }
    AddEdge(x1, y2, zA, x1, y2, zB);
    if (x1 == x2) return;
    const int16_t s3[4][3] = {{x1, y1, zA}, {x2, y1, zA}, {x2, y1, zB}, {x1, y1, zB}};
    const int16_t s4[4][3] = {{x1, y2, zA}, {x2, y2, zA}, {x2, y2, zB}, {x1, y2, zB}};
    AddFace(s3);
    AddFace(s4);
    AddEdge(x2, y1, zA, x2, y1, zB);
    AddEdge(x2, y2, zA, x2, y2, zB);
}

void NaiBuilder::FrameToNearFurniture() {
    if (!in_.symbols || room.symbols.empty()) return;
    const auto& S = *in_.symbols;
    const int fl = in_.floor;
    const double c = std::cos(v.theta), s = std::sin(v.theta);
    auto depth = [&](double x, double y) { return (x - v.ex) * c + (y - v.ey) * s; };
    const double frame = NaiNearDepth(v.ex, v.ey, v.hitX[1], v.hitY[1], v.hitX[2], v.hitY[2]);
    if (frame <= kNaiNearClipDepth) return;
    double want = frame;
    for (const int e : room.symbols) {
        if (!S.InBounds(8, fl, e)) continue;
        const int kind = S(5, fl, e);
        if (kind < 13 || kind > 16 || (S(6, fl, e) == 0 && S(7, fl, e) == 0)) continue;
        const double x1 = S(1, fl, e), y1 = S(2, fl, e), x2 = S(3, fl, e), y2 = S(4, fl, e);
        const double d[4] = {depth(x1, y1), depth(x2, y2), depth(x1, y2), depth(x2, y1)};
        const int corners = kind == 14 ? 4 : 2;
        const double nearest = *std::min_element(d, d + corners), farthest = *std::max_element(d, d + corners);
        if (farthest <= 0 || nearest >= frame) continue;
        const double zA = FurnitureZ(S(6, fl, e)), zB = FurnitureZ(S(7, fl, e));
        const double top = std::min(zA, zB), bottom = std::max(zA, zB);
        // The planes through the eye and the frame's floor and ceiling lines,
        // at the piece's farthest point: all of it below the one or above the
        // other, and the frame would leave nothing of it.
        const double floorAt = v.ez + (floorZ - v.ez) * farthest / frame;
        const double ceilingAt = v.ez + (ceilingZ - v.ez) * farthest / frame;
        if (top >= floorAt || bottom <= ceilingAt) want = std::min(want, nearest);
    }
    want = std::max(want, double(kNaiNearClipDepth));
    if (want >= frame) return;
    const double k = want / frame;
    for (int i = 1; i <= 2; ++i) {
        v.hitX[i] = base::CInt(v.ex + (L(v.hitX[i]) - v.ex) * k);
        v.hitY[i] = base::CInt(v.ey + (L(v.hitY[i]) - v.ey) * k);
    }
}

void NaiBuilder::NearFrame() {
    const int16_t h1x = v.hitX[1], h1y = v.hitY[1], h2x = v.hitX[2], h2y = v.hitY[2];
    StoreEdge(h1x, h1y, ceilingZ, h2x, h2y, ceilingZ);
    StoreEdge(h1x, h1y, floorZ, h2x, h2y, floorZ);
    StoreEdge(h1x, h1y, ceilingZ, h1x, h1y, floorZ);
    StoreEdge(h2x, h2y, ceilingZ, h2x, h2y, floorZ);
}

void NaiBuilder::HandOver() {
    // A face with a corner whose turn leaves 16 bits is left out and counted,
    // the faces after it moving up.
    int kept = 0;
    for (int f = 0; f < m_.faceNext - 1; ++f) {
        Face turned = m_.faces[size_t(f)];
        try {
            for (auto& c : turned.v) NaiTurn(v, c[0], c[1], c[0], c[1]);
        } catch (const base::RunError& e) {
            if (e.number() != base::err::Overflow) throw;
            ++m_.droppedFaces;
            continue;
        }
        m_.faces[size_t(kept++)] = turned;
    }
    m_.faceNext = kept + 1;
    m_.view[13] = v.hitX[1], m_.view[14] = v.hitY[1];
    m_.view[15] = v.hitX[2], m_.view[16] = v.hitY[2];
    // Only a room that was built has a frame to cut to (the hits of a view
    // with no room may lie anywhere, the plan's origin included).
    m_.framed = m_.edgeNext > 1;
    if (!m_.framed) return;
    NaiTurn(v, v.hitX[1], v.hitY[1], m_.frame[0], m_.frame[1]);
    NaiTurn(v, v.hitX[2], v.hitY[2], m_.frame[2], m_.frame[3]);
    m_.frame[4] = ceilingZ, m_.frame[5] = floorZ;
}

bool NaiBuilder::Build(platform::Canvas& searchCanvas) {
    Setup();
    m_.screen.clear();
    // The search canvas starts as the box round the eye's room and doubles
    // while the fill runs to its edge (a room running on past its box, a
    // room open to the outside, an eye in no room), up to the whole floor:
    // a room is found on a canvas of its own size, whatever the size of the
    // plan, and a small plan is searched whole at once.
    const SearchBox floor = FloorSearchBox(in_);
    m_.searchPixels = m_.searchElements = 0;
    const double floorArea = (floor.right - floor.left) * (floor.bottom - floor.top);
    // A box that would cover a fifth of the floor or more: the whole floor,
    // drawn and filled once.
    auto boxOf = [&](int half) {
        const SearchBox b = SearchWindow(floor, v.ex, v.ey, half);
        return 5 * (b.right - b.left) * (b.bottom - b.top) >= floorArea ? floor : b;
    };
    for (int half = FirstSearchHalf(in_, v.ex, v.ey);;) {
        const SearchBox box = boxOf(half);
        PrepareSearchCanvas(searchCanvas, box);
        m_.searchPixels += static_cast<long long>(searchCanvas.image().width()) * searchCanvas.image().height();
        const SearchFill fill = FillAroundEye(in_, searchCanvas, v.ex, v.ey);
        m_.searchElements += fill.elements;
        if (fill.reachedEdge && !(box == floor)) {
            half *= 2;
            continue;
        }
        room = RoomTests(v, in_, searchCanvas, fill);
        break;
    }
    if (room.walls.empty()) {
        // Nothing to show: empty counts and no projected edges left over.
        m_.edgeNext = m_.faceNext = 1;
        HandOver();
        return false;
    }
    // The preview's picture plane from the hits as they stand now.
    FrameToNearFurniture();
    // Worked out wide, as the projection does: an eye far down a large plan
    // takes the depth reached past 16 bits.
    pic = NaiPicPlane(v.ex, v.ey, v.hitX[1], v.hitY[1], v.hitX[2], v.hitY[2], m_.view[7]);
    // Plain walls for the column test.
    plainWalls.clear();
    bayElements.clear();
    for (const RoomWall& w : room.walls)
        if (w.elem != 0 && F(5, w.elem) % 1000 == 1 && plainWalls.size() < 200)
            plainWalls.push_back(w.piece ? std::array<int16_t, 4>{w.px1, w.py1, w.px2, w.py2}
                                         : std::array<int16_t, 4>{F(1, w.elem), F(2, w.elem), F(3, w.elem), F(4, w.elem)});
    // The room pass.
    std::vector<Seg> segs;
    for (const RoomWall& w : room.walls) {
        const int e = w.elem;
        if (e == 0 || F(5, e) < 1) continue;
        int16_t x1 = F(1, e), y1 = F(2, e), x2 = F(3, e), y2 = F(4, e);
        // A piece of a wall cut by a bay window is modelled as a wall of its own.
        if (w.piece) x1 = w.px1, y1 = w.py1, x2 = w.px2, y2 = w.py2;
        const int kind = F(5, e) % 100;
        if (IsColumn(kind)) x2 = x1, y2 = y1;
        if ((F(5, e) / 100) % 10 == 3) {
            // Bay-window elements wait for the bay-window pass.
            if (bayElements.size() < 99) bayElements.push_back(e);
            continue;
        }
        if (kind != 8 && kind < 18) {
            const bool sliding = kind == 2 && F(6, e) / 10000 > 0;
            if (segs.size() < 499 && !(x1 == x2 && y1 == y2) && !sliding)
                segs.push_back({w.x1, w.y1, w.x2, w.y2, true});
            WallEndEdges(e, x1, y1, x2, y2);
        }
        ModelElement(e, x1, y1, x2, y2);
    }
    BayWindowPass();
    MergeRoomSegments(segs);
    for (Seg& s : segs) {
        if (!s.live) continue;
        if (s.x2 < s.x1) std::swap(s.x1, s.x2), std::swap(s.y1, s.y2);
        const int16_t fv[4][3] = {{s.x1, s.y1, ceilingZ}, {s.x2, s.y2, ceilingZ}, {s.x2, s.y2, floorZ}, {s.x1, s.y1, floorZ}};
        AddFace(fv);
    }
    RoomFeatures();
    Furniture();
    HandOver();
    return true;
}

void NaiDraw(NaiWork& m, int zoom, int16_t eyeHeight, platform::Canvas* canvas) {
    if (m.edgeNext < 2) return;
    if (canvas) {
        canvas->Cls();
        canvas->SetDrawMode(13);
        canvas->SetDrawStyle(0);
    }
    const int16_t ex = m.view[1], ey = m.view[2];
    const double p = NaiPicPlane(ex, ey, m.view[13], m.view[14], m.view[15], m.view[16], zoom);
    m.screen.assign(m.edges.size(), Edge{});
    const NaiPictureClip clip = NaiWorkClip(m, p, eyeHeight);
    for (int i = 0; i < m.edgeNext - 1 && i < static_cast<int>(m.edges.size()); ++i) {
        Edge e = m.edges[i];
        if (e[6] == 0) continue;
        // An end at the eye's depth cannot be projected: the line is skipped.
        // What runs past the picture (close to the eye, at a high zoom) is
        // drawn to the picture's frame.
        if (e[1] == ey || e[4] == ey) continue;
        NaiPoint a{double(e[0]), double(e[1]), double(e[2])}, b{double(e[3]), double(e[4]), double(e[5])};
        if (!clip.Segment(a, b)) continue;
        clip.Project(a, e[0], e[1], e[2]);
        clip.Project(b, e[3], e[4], e[5]);
        m.screen[i] = e;
        if (canvas)
            canvas->Line(NaiCanvasX(e[0], ex), NaiCanvasY(e[2]), NaiCanvasX(e[3], ex), NaiCanvasY(e[5]),
                         platform::QBColor(0));
    }
}

}  // namespace design::interior

namespace design::interior {

NaiPictureClip NaiWorkClip(const NaiWork& m, double pic, int16_t eyeHeight, double nearDepth) {
    NaiPictureClip clip(pic, m.view[1], m.view[2], eyeHeight, nearDepth);
    if (m.framed) clip.SetFrame(m.frame[0], m.frame[1], m.frame[2], m.frame[3], m.frame[4], m.frame[5]);
    return clip;
}

}  // namespace design::interior
