#include "design/interior_elevation/room_pick.h"

#include "base/numbers.h"
#include "design/project/design_model.h"
#include "design/rooms/room_rules.h"
#include "shared/geometry/box_grid.h"

#include <algorithm>
#include <unordered_map>

namespace design::interior_elevation {

int16_t HalfWall(int wallMm, int moduleMm) {
    return base::CInt(static_cast<double>(wallMm) / moduleMm * 480.0);
}

int16_t CeilingZ(int moduleMm) {
    return base::CInt((423.0 - 2400.0 / moduleMm * 96.0) * 10.0 + 20.0);
}

RoomBox RoomBoxOf(const TenkRoomRow& r) {
    RoomBox b;
    b.minX = std::min<int>(r[0], r[2]);
    b.maxX = std::max<int>(r[0], r[2]);
    b.minY = std::min<int>(r[1], r[3]);
    b.maxY = std::max<int>(r[1], r[3]);
    // A triangle (code 1000 or more) is widened by its third vertex wherever
    // it lies, west or north of the plan's origin too; a box row's fields 6
    // and 7 count only when positive.
    const bool triangle = r[7] >= 1000;
    if (r[5] > 0 || triangle) {
        b.minX = std::min<int>(b.minX, r[5]);
        b.maxX = std::max<int>(b.maxX, r[5]);
    }
    if (r[6] > 0 || triangle) {
        b.minY = std::min<int>(b.minY, r[6]);
        b.maxY = std::max<int>(b.maxY, r[6]);
    }
    return b;
}

std::array<int16_t, 2> PickPoint(double x, double y) {
    return {base::CInt(x * 10.0), base::CInt(y * 10.0)};
}

std::optional<int> FindRoom(const std::vector<TenkRoomRow>& rooms, int16_t px, int16_t py) {
    for (int i = 0; i < static_cast<int>(rooms.size()); ++i) {
        const int type = rooms[i][4];
        if (type < 1 || type > 22 || type == 6 || type == 12 || type == 18 || type == 19) continue;
        const RoomBox b = RoomBoxOf(rooms[i]);
        if (!(b.minX <= px && px <= b.maxX && b.minY <= py && py <= b.maxY)) continue;
        // A triangle holds only the clicks inside it, edges included: the two
        // triangles of a box cut by an oblique wall share the box, and each is
        // picked by a click in its own half.
        if (rooms[i][7] >= 1000 && SankakuChk(rooms[i], px, py) != 1) continue;
        return i;
    }
    return std::nullopt;
}

namespace {

struct Ends {
    int x1, y1, x2, y2;
};

bool IsColumn(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }

// Ends as the tests read them, pairs ascending. A column is a point: the plan
// input stores it with its second end 0. Any other element keeps both ends
// as stored, one ending on the plan's x = 0 or y = 0 line too: a wall from
// (0, 2880) to (0, 0) is a wall, not a point at (0, 2880).
Ends EndsOf(const TenkElemRow& e) {
    int x1 = e[0], y1 = e[1], x2 = e[2], y2 = e[3];
    if (IsColumn(e[4] % 100)) x2 = x1, y2 = y1;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return {x1, y1, x2, y2};
}

int KindOf(const TenkElemRow& e) { return e[4] % 100; }

void Delete(TenkElemRow& e) { e.fill(0); }

void Store(TenkElemRow& e, const Ends& n) {
    e[0] = base::I16(static_cast<long long>(n.x1));
    e[1] = base::I16(static_cast<long long>(n.y1));
    e[2] = base::I16(static_cast<long long>(n.x2));
    e[3] = base::I16(static_cast<long long>(n.y2));
}

// The side test with the cut-back: true when the element was deleted.
bool SideTest(TenkElemRow& e, int side, const RoomBox& b) {
    Ends n = EndsOf(e);
    switch (side) {
        case 1:
            if (n.x1 != n.x2 || n.y1 >= b.minY) return false;
            if (n.y2 <= b.minY) return Delete(e), true;
            n.y1 = b.minY;
            break;
        case 2:
            if (n.y1 != n.y2 || n.x2 <= b.maxX) return false;
            if (n.x1 >= b.maxX) return Delete(e), true;
            n.x2 = b.maxX;
            break;
        case 3:
            if (n.x1 != n.x2 || n.y2 <= b.maxY) return false;
            if (n.y1 >= b.maxY) return Delete(e), true;
            n.y2 = b.maxY;
            break;
        default:
            if (n.y1 != n.y2 || n.x1 >= b.minX) return false;
            if (n.x2 <= b.minX) return Delete(e), true;
            n.x1 = b.minX;
            break;
    }
    Store(e, n);
    return false;
}

bool IsBayWaistWall(const TenkElemRow& e) { return KindOf(e) == 18 && (e[4] / 100) % 10 == 3; }

// Whether a bay window's waist wall runs along the straight element o across
// the point (mx, my): o is open there, over the bay. Only the rows `bays`
// are tried (every row, or those that were a waist wall as filed: a row
// only loses its kind, when deleted).
bool BayAlong(const std::vector<TenkElemRow>& elems, const std::vector<int>* bays, const Ends& o, int mx, int my) {
    const bool upright = o.x1 == o.x2, level = o.y1 == o.y2;
    if (upright == level) return false;
    const size_t n = bays ? bays->size() : elems.size();
    for (size_t k = 0; k < n; ++k) {
        const TenkElemRow& e = elems[bays ? size_t((*bays)[k]) : k];
        ++RoomPlanRowsTried;
        if (!IsBayWaistWall(e)) continue;
        const Ends w = EndsOf(e);
        if (upright && w.x1 == w.x2 && std::abs(w.x1 - o.x1) < 45 && w.y1 <= my && my <= w.y2) return true;
        if (level && w.y1 == w.y2 && std::abs(w.y1 - o.y1) < 45 && w.x1 <= mx && mx <= w.x2) return true;
    }
    return false;
}

// The middle of [lo, hi] over the part that lies within [from, to]; of the
// whole when none of it does.
int MiddleWithin(int lo, int hi, int from, int to) {
    if (hi >= from && lo <= to) lo = std::max(lo, from), hi = std::min(hi, to);
    return base::CInt((lo + hi) / 2.0);
}

// Whether another element stands between element i and the room on the
// side: one beyond the room's side, across the element's middle. Plain
// (filed null), every element is tried. Filed, only those whose extent (as
// filed) meets the line from the side out to the middle, a few cells at a
// time from the side on, until one stands in front: an element's extent
// only shrinks as the sides cut it back, and the point of a standing one on
// that line lies within it.
bool Hidden(const std::vector<TenkElemRow>& elems, size_t i, int side, const RoomBox& b,
            const RoomPlanFiling* filed, std::vector<int>& near, int& last) {
    const Ends n = EndsOf(elems[i]);
    // The middle along the side is taken over the part of the element that
    // runs along the room: a wall drawn through beyond the room's wall, whose
    // own middle lies past the room's end, is hidden by that wall as a short
    // one is, and does not stand in front of the room's wall on its face.
    const bool along = side == 1 || side == 3;
    const int mx = along ? MiddleWithin(n.x1, n.x2, b.minX, b.maxX) : base::CInt((n.x1 + n.x2) / 2.0);
    const int my = along ? base::CInt((n.y1 + n.y2) / 2.0) : MiddleWithin(n.y1, n.y2, b.minY, b.maxY);
    const auto stands = [&](size_t j) {
        ++RoomPlanRowsTried;
        if (j == i) return false;
        const int kind = KindOf(elems[j]);
        if (kind == 0 || kind == 8 || kind == 18) return false;
        const Ends o = EndsOf(elems[j]);
        const double ox = (o.x1 + o.x2) / 2.0, oy = (o.y1 + o.y2) / 2.0;
        bool hit = false;
        switch (side) {
            case 1: hit = o.y2 <= b.minY && oy > my && o.x1 <= mx && mx <= o.x2; break;
            case 2: hit = o.x1 >= b.maxX && ox < mx && o.y1 <= my && my <= o.y2; break;
            case 3: hit = o.y1 >= b.maxY && oy < my && o.x1 <= mx && mx <= o.x2; break;
            default: hit = o.x2 <= b.minX && ox > mx && o.y1 <= my && my <= o.y2; break;
        }
        if (!hit) return false;
        // A wall drawn along a bay window's waist wall, or on through it, is
        // open over the bay: the bay's sash and side walls beyond it show
        // from the room, as they do where the wall stops at the bay.
        return !(kind == 1 && BayAlong(elems, filed ? &filed->bays() : nullptr, o, mx, my));
    };
    if (!filed) {
        for (size_t j = 0; j < elems.size(); ++j)
            if (stands(j)) return true;
        return false;
    }
    // Only an element whose middle lies beyond the side can be hidden on it:
    // what stands in front lies between the side and that middle.
    const int from = side == 1 ? b.minY : side == 2 ? b.maxX : side == 3 ? b.maxY : b.minX;
    const int to = along ? my : mx;
    const bool out = side == 2 || side == 3;  // outward is increasing
    if (out ? to <= from : to >= from) return false;
    // The element that stood in front of the last one hidden on this side
    // often stands in front of this one too: it is tried first.
    if (last >= 0 && stands(size_t(last))) return true;
    const double step = filed->step();
    for (double at = from;;) {
        const double next = out ? std::min<double>(to, at + step) : std::max<double>(to, at - step);
        if (along) filed->extents().Meeting(mx, at, mx, next, near);
        else filed->extents().Meeting(at, my, next, my, near);
        for (const int id : near)
            if (stands(size_t(id))) return last = id, true;
        if (next == to) return false;
        at = next;
    }
}

// A room's set worked out only where it can change: the rows a side test
// cuts or keeps (those across the room's box, upright or level), the rows no
// side test touches (slanting ones, and rows of kind 0 that keep their
// fields) and, on demand, the rows the hidden tests ask. Every other row lies
// wholly beyond a side it runs across and that side's test deletes it, but
// until then it can stand in front of another: so each row's state after
// each side is worked out when asked, from its state after the side before
// and its own hidden test on that side, which asks the rows before it in the
// state of this side and those after it in that of the side before, as the
// pass over every row in turn leaves them. Nothing asked is older than what
// asks it, so the recursion ends; one that runs too deep gives up and the
// pass over every row is taken.
class LazyRoomSet {
public:
    struct TooDeep {};

    LazyRoomSet(const RoomPlanFiling& filed, const RoomBox& b) : filed_(filed), b_(b) { memo_.reserve(256); }

    // The state of row k once side s (0: as filed) has been passed over it.
    TenkElemRow After(int k, int s) {
        const TenkElemRow& filedRow = filed_.elems()[size_t(k)];
        if (s == 0) return filedRow;
        Memo& m = memo_[k];
        if (m.known & (1u << s)) return m.v[size_t(s)];
        if (depth_ > kMaxDepth) throw TooDeep{};
        ++depth_;
        TenkElemRow row = After(k, s - 1);
        if (KindOf(row) != 0) {
            ++RoomPlanRowsVisited;
            if (SideTest(row, s, b_)) {
                // deleted
            } else if (HiddenAt(size_t(k), s, row)) {
                Delete(row);
            }
        }
        --depth_;
        // The map's nodes stay where they are as it grows: m still names k's.
        m.v[size_t(s)] = row;
        m.known |= 1u << s;
        return row;
    }

private:
    static constexpr int kMaxDepth = 400;
    struct Memo {
        std::array<TenkElemRow, 5> v{};
        unsigned known = 0;
    };

    // Row j as the pass over row i on side s finds it; `cut` is row i itself
    // after its side test.
    TenkElemRow At(size_t j, int s, size_t i, const TenkElemRow& cut) {
        if (j == i) return cut;
        return After(int(j), j < i ? s : s - 1);
    }

    bool BayAlongAt(size_t i, int s, const TenkElemRow& cut, const Ends& o, int mx, int my) {
        const bool upright = o.x1 == o.x2, level = o.y1 == o.y2;
        if (upright == level) return false;
        Scratch near(*this);
        filed_.bayExtents().Holding(upright ? o.x1 : mx, upright ? my : o.y1, near.ids);
        for (const int k : near.ids) {
            ++RoomPlanRowsTried;
            const TenkElemRow e = At(size_t(k), s, i, cut);
            if (!IsBayWaistWall(e)) continue;
            const Ends w = EndsOf(e);
            if (upright && w.x1 == w.x2 && std::abs(w.x1 - o.x1) < 45 && w.y1 <= my && my <= w.y2) return true;
            if (level && w.y1 == w.y2 && std::abs(w.y1 - o.y1) < 45 && w.x1 <= mx && mx <= w.x2) return true;
        }
        return false;
    }

    // Hidden, the rows asked in their states at row i's turn on side s.
    bool HiddenAt(size_t i, int s, const TenkElemRow& cut) {
        const Ends n = EndsOf(cut);
        const RoomBox& b = b_;
        const bool along = s == 1 || s == 3;
        const int mx = along ? MiddleWithin(n.x1, n.x2, b.minX, b.maxX) : base::CInt((n.x1 + n.x2) / 2.0);
        const int my = along ? base::CInt((n.y1 + n.y2) / 2.0) : MiddleWithin(n.y1, n.y2, b.minY, b.maxY);
        const int from = s == 1 ? b.minY : s == 2 ? b.maxX : s == 3 ? b.maxY : b.minX;
        const int to = along ? my : mx;
        const bool out = s == 2 || s == 3;
        if (out ? to <= from : to >= from) return false;
        const auto stands = [&](size_t j) {
            ++RoomPlanRowsTried;
            if (j == i) return false;
            const TenkElemRow e = At(j, s, i, cut);
            const int kind = KindOf(e);
            if (kind == 0 || kind == 8 || kind == 18) return false;
            const Ends o = EndsOf(e);
            const double ox = (o.x1 + o.x2) / 2.0, oy = (o.y1 + o.y2) / 2.0;
            bool hit = false;
            switch (s) {
                case 1: hit = o.y2 <= b.minY && oy > my && o.x1 <= mx && mx <= o.x2; break;
                case 2: hit = o.x1 >= b.maxX && ox < mx && o.y1 <= my && my <= o.y2; break;
                case 3: hit = o.y1 >= b.maxY && oy < my && o.x1 <= mx && mx <= o.x2; break;
                default: hit = o.x2 <= b.minX && ox > mx && o.y1 <= my && my <= o.y2; break;
            }
            if (!hit) return false;
            return !(kind == 1 && BayAlongAt(i, s, cut, o, mx, my));
        };
        int& last = last_[size_t(s)];
        if (last >= 0 && stands(size_t(last))) return true;
        Scratch near(*this);
        const double step = filed_.step();
        for (double at = from;;) {
            const double next = out ? std::min<double>(to, at + step) : std::max<double>(to, at - step);
            if (along) filed_.extents().Meeting(mx, at, mx, next, near.ids);
            else filed_.extents().Meeting(at, my, next, my, near.ids);
            for (const int id : near.ids)
                if (stands(size_t(id))) return last = id, true;
            if (next == to) return false;
            at = next;
        }
    }

    // A list of ids for one query, lent from those kept for the depth it is
    // asked at (a query's list is still being read while deeper ones run).
    struct Scratch {
        explicit Scratch(LazyRoomSet& set) : set(set), ids(set.Take()) {}
        ~Scratch() { set.Give(std::move(ids)); }
        LazyRoomSet& set;
        std::vector<int> ids;
    };
    std::vector<int> Take() {
        if (spare_.empty()) return {};
        std::vector<int> v = std::move(spare_.back());
        spare_.pop_back();
        return v;
    }
    void Give(std::vector<int>&& v) { spare_.push_back(std::move(v)); }

    const RoomPlanFiling& filed_;
    const RoomBox b_;
    std::unordered_map<int, Memo> memo_;
    std::vector<std::vector<int>> spare_;
    std::array<int, 5> last_{-1, -1, -1, -1, -1};
    int depth_ = 0;
};

// Whether some side's test deletes the row as filed, whatever is done to it
// before: an upright row wholly beyond the north or south side, a level one
// wholly beyond the east or west side, a point outside the box. The sides
// cut an upright row only along y and a level one only along x, and only
// back to the side it runs across, so what lies wholly beyond one side stays
// there.
bool SideDeletes(const TenkElemRow& e, const RoomBox& b) {
    const Ends n = EndsOf(e);
    const bool upright = n.x1 == n.x2, level = n.y1 == n.y2;
    if (upright && ((n.y1 < b.minY && n.y2 <= b.minY) || (n.y2 > b.maxY && n.y1 >= b.maxY))) return true;
    if (level && ((n.x2 > b.maxX && n.x1 >= b.maxX) || (n.x1 < b.minX && n.x2 <= b.minX))) return true;
    return false;
}

}  // namespace

long long RoomPlanRowsTried = 0;
long long RoomPlanRowsVisited = 0;

RoomPlanFiling::RoomPlanFiling(std::vector<TenkElemRow> elems) : elems_(std::move(elems)) {
    std::vector<shared::geometry::BoxGrid::Box> boxes, bayBoxes;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < elems_.size(); ++i) {
        if (KindOf(elems_[i]) == 0) continue;
        const Ends n = EndsOf(elems_[i]);
        if (boxes.empty()) x0 = n.x1, y0 = n.y1, x1 = n.x2, y1 = n.y2;
        x0 = std::min<double>(x0, n.x1), y0 = std::min<double>(y0, n.y1);
        x1 = std::max<double>(x1, n.x2), y1 = std::max<double>(y1, n.y2);
        boxes.push_back({double(n.x1), double(n.y1), double(n.x2), double(n.y2), int(i)});
        if (IsBayWaistWall(elems_[i])) {
            bays_.push_back(int(i));
            bayBoxes.push_back({n.x1 - 45.0, n.y1 - 45.0, n.x2 + 45.0, n.y2 + 45.0, int(i)});
        }
        if (n.x1 != n.x2 && n.y1 != n.y2) untouched_.push_back(int(i));
    }
    for (size_t i = 0; i < elems_.size(); ++i)
        if (KindOf(elems_[i]) == 0 && elems_[i][4] != 0) untouched_.push_back(int(i));
    std::sort(untouched_.begin(), untouched_.end());
    extent_ = {x0, y0, x1, y1};
    extents_ = shared::geometry::BoxGrid::Over(boxes);
    bayExtents_ = shared::geometry::BoxGrid::Over(bayBoxes);
    step_ = std::max(1.0, 4 * shared::geometry::BoxGrid::CellFor(x0, y0, x1, y1, boxes.size()));
}

std::vector<TenkElemRow> RoomPlanSet(std::vector<TenkElemRow> elems, const RoomBox& b) {
    return RoomPlanSet(RoomPlanFiling(std::move(elems)), b);
}

namespace {

// Every row through the four sides in turn: the plain pass (filed null) or
// with the hidden tests asking the filing.
std::vector<TenkElemRow> PassOverEveryRow(const RoomPlanFiling& filed, const RoomBox& b, bool plain) {
    std::vector<TenkElemRow> elems = filed.elems();
    std::vector<int> near;
    for (int side = 1; side <= 4; ++side) {
        int last = -1;
        for (size_t i = 0; i < elems.size(); ++i) {
            if (KindOf(elems[i]) == 0) continue;
            ++RoomPlanRowsVisited;
            if (SideTest(elems[i], side, b)) continue;
            if (Hidden(elems, i, side, b, plain ? nullptr : &filed, near, last)) Delete(elems[i]);
        }
    }
    std::vector<TenkElemRow> kept;
    for (const auto& e : elems)
        if (e[4] != 0) kept.push_back(e);
    return kept;
}

// The rows that can be left once every side has passed: those across the
// room's box (asked of the filing along the bands through it), the
// slanting ones and the kind-0 rows, worked out by LazyRoomSet; in row order.
std::optional<std::vector<TenkElemRow>> RowsLeft(const RoomPlanFiling& filed, const RoomBox& b) {
    std::vector<int> rows, band;
    const auto& x = filed.extent();
    filed.extents().Meeting(x[0], b.minY, x[2], b.maxY, band);
    rows.insert(rows.end(), band.begin(), band.end());
    filed.extents().Meeting(b.minX, x[1], b.maxX, x[3], band);
    rows.insert(rows.end(), band.begin(), band.end());
    rows.insert(rows.end(), filed.untouched().begin(), filed.untouched().end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    LazyRoomSet lazy(filed, b);
    std::vector<TenkElemRow> kept;
    try {
        for (const int k : rows) {
            const TenkElemRow& e = filed.elems()[size_t(k)];
            if (e[4] == 0) continue;
            if (KindOf(e) != 0 && SideDeletes(e, b)) continue;
            const TenkElemRow left = lazy.After(k, 4);
            if (left[4] != 0) kept.push_back(left);
        }
    } catch (const LazyRoomSet::TooDeep&) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace

std::vector<TenkElemRow> RoomPlanSet(const RoomPlanFiling& filed, const RoomBox& b, bool plain) {
    std::optional<std::vector<TenkElemRow>> left;
    if (!plain) left = RowsLeft(filed, b);
    std::vector<TenkElemRow> kept = left ? std::move(*left) : PassOverEveryRow(filed, b, plain);
    const size_t n = kept.size();
    for (size_t k = 0; k < n; ++k) {
        const TenkElemRow w = kept[k];
        if (KindOf(w) != 1 || (w[4] / 100) % 10 == 3) continue;
        bool first = false, second = false;
        for (size_t c = 0; c < kept.size() && !(first && second); ++c) {
            if (KindOf(kept[c]) != 3) continue;
            if (kept[c][0] == w[0] && kept[c][1] == w[1]) first = true;
            if (kept[c][0] == w[2] && kept[c][1] == w[3]) second = true;
        }
        if (!first) kept.push_back({w[0], w[1], 0, 0, 3, 0, 0, 0, 0});
        if (!second && !(w[0] == w[2] && w[1] == w[3])) kept.push_back({w[2], w[3], 0, 0, 3, 0, 0, 0, 0});
    }
    // A wall drawn on through a bay window is open over the bay as the wall
    // entered in pieces beside it is: each end of the bay's waist wall that
    // lies inside the wall gets the column a piece's end would have.
    const size_t m = kept.size();
    for (size_t k = 0; k < m; ++k) {
        const TenkElemRow bay = kept[k];
        if (!IsBayWaistWall(bay)) continue;
        const Ends w = EndsOf(bay);
        const bool upright = w.x1 == w.x2;
        if (upright == (w.y1 == w.y2)) continue;
        for (const std::array<int16_t, 2> end : {std::array<int16_t, 2>{bay[0], bay[1]}, std::array<int16_t, 2>{bay[2], bay[3]}}) {
            const int along = upright ? end[1] : end[0];
            bool through = false, column = false;
            for (const auto& e : kept) {
                if (KindOf(e) == 3 && e[0] == end[0] && e[1] == end[1]) column = true;
                if (KindOf(e) != 1 || (e[4] / 100) % 10 == 3) continue;
                const Ends o = EndsOf(e);
                if (upright && o.x1 == o.x2 && std::abs(o.x1 - w.x1) < 45 && o.y1 < along && along < o.y2) through = true;
                if (!upright && o.y1 == o.y2 && std::abs(o.y1 - w.y1) < 45 && o.x1 < along && along < o.x2) through = true;
            }
            if (through && !column) kept.push_back({end[0], end[1], 0, 0, 3, 0, 0, 0, 0});
        }
    }
    return kept;
}

}  // namespace design::interior_elevation

namespace design::interior_elevation {

namespace {

std::vector<TenkRoomRow> ReadRooms(int floor) {
    std::vector<TenkRoomRow> rooms;
    const int roomLast = std::max(1, RoomNext(floor) - 1);
    for (int r = 1; r <= roomLast; ++r) {
        TenkRoomRow row{};
        for (int f = 1; f <= 8; ++f) row[f - 1] = RoomTable(f, floor, r);
        rooms.push_back(row);
    }
    return rooms;
}

std::vector<TenkElemRow> ReadElements(int floor) {
    std::vector<TenkElemRow> elems;
    for (int e = 1; e <= PlanElementNext(1, floor) - 1; ++e) {
        TenkElemRow row{};
        for (int f = 1; f <= 9; ++f) row[f - 1] = PlanElementTable(f, floor, e);
        elems.push_back(row);
    }
    return elems;
}

}  // namespace

RoomPickFloor ReadRoomPickFloor(int floor) {
    std::vector<TenkRoomRow> rooms = ReadRooms(floor);
    return {std::move(rooms), RoomPlanFiling(ReadElements(floor))};
}

std::optional<RoomPickResult> PickRoom(const RoomPickFloor& floor, double x, double y) {
    const auto p = PickPoint(x, y);
    const auto found = FindRoom(floor.rooms, p[0], p[1]);
    if (!found) return std::nullopt;
    RoomPickResult result;
    result.room = floor.rooms[*found];
    result.elems = RoomPlanSet(floor.filing, RoomBoxOf(result.room));
    return result;
}

std::optional<RoomPickResult> PickRoom(int floor, double x, double y) {
    // One click: the elements are read only once a room is found.
    const auto p = PickPoint(x, y);
    const std::vector<TenkRoomRow> rooms = ReadRooms(floor);
    const auto found = FindRoom(rooms, p[0], p[1]);
    if (!found) return std::nullopt;
    RoomPickResult result;
    result.room = rooms[*found];
    result.elems = RoomPlanSet(ReadElements(floor), RoomBoxOf(result.room));
    return result;
}

}  // namespace design::interior_elevation
