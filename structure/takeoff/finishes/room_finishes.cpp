#include "structure/takeoff/finishes/room_finishes.h"

#include "base/numbers.h"
#include "shared/fitting_code.h"
#include "shared/plan_draw/bay_groups.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/geometry/box_grid.h"
#include "structure/takeoff/geometry/segment_sides.h"
#include "structure/takeoff/takeoff_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace structure {

namespace {

// n plan units in metres: 480 units are half a module.
double Metres(double units, int moduleSize) { return units / 480.0 * (moduleSize / 2000.0); }

// Whether (px, py) lies in the closed triangle a b c (exact, in integers).
bool InClosedTriangle(long long px, long long py, const RoomShape& t) {
    auto cross = [](long long ax, long long ay, long long bx, long long by, long long qx, long long qy) {
        return (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
    };
    const long long d1 = cross(t.x1, t.y1, t.x2, t.y2, px, py);
    const long long d2 = cross(t.x2, t.y2, t.x3, t.y3, px, py);
    const long long d3 = cross(t.x3, t.y3, t.x1, t.y1, px, py);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool Borders(const RoomShape& r, int ex1, int ey1, int ex2, int ey2) {
    if (r.triangle()) return InClosedTriangle(ex1, ey1, r) && InClosedTriangle(ex2, ey2, r);
    auto in = [&](double x, double y) { return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2; };
    return in(ex1, ey1) && in(ex2, ey2);
}

bool IsColumn(int k) { return k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17); }

// A wall (kind 1). Everything else that borders a room and lies on a wall
// drawn through it (an opening, a waist wall, a bay window's waist wall) is a
// stretch of that wall, walked once: a bay's waist wall counts as wall, but
// not a second time where the room's wall runs on behind it.
bool IsPlainWall(int K) { return K % 100 == 1; }

// The length, in whole units, that segment a shares with segment b when both
// lie on one line; 0 when they do not.
long OverlapOnLine(const WallPiece& a, const WallPiece& b) {
    const long long ax = a.x2 - a.x1, ay = a.y2 - a.y1;
    const long long len2 = ax * ax + ay * ay;
    if (len2 == 0) return 0;
    auto cross = [&](int px, int py) { return ax * (py - a.y1) - ay * (px - a.x1); };
    if (cross(b.x1, b.y1) != 0 || cross(b.x2, b.y2) != 0) return 0;
    auto along = [&](int px, int py) { return double(ax * (px - a.x1) + ay * (py - a.y1)) / double(len2); };
    const double t1 = along(b.x1, b.y1), t2 = along(b.x2, b.y2);
    const double lo = std::max(0.0, std::min(t1, t2)), hi = std::min(1.0, std::max(t1, t2));
    if (hi <= lo) return 0;
    return base::CLng((hi - lo) * std::sqrt(double(len2)));
}

}  // namespace

// ---- room-finish specification ----------------------------------------------------

RoomSpecSlot RoomSpecTable::at(int floor, int place) const {
    if (floor < 1 || floor > 5 || place < 1 || place > int(entry[floor].size())) return {};
    return entry[floor][place - 1];
}

RoomSpecTable RoomSpecRead(const SpecFile& file, int floors) {
    RoomSpecTable t;
    if (file.records() < SpecIndexRecord) return t;
    int base = 1;
    for (int f = 1; f <= std::min(floors, 5); ++f) {
        const int end = file.interiorEnd(f);
        int j = 1, n = 0;
        for (;;) {
            const int r = j + base + 20;
            if (end == 0 || !file.hasRecord(r)) break;
            for (int e = 1; e <= RoomSlotsPerRecord; ++e) {
                const RoomSpecSlot slot = file.room(r, e);
                if (slot[4] <= 0) continue;
                ++n;
                const size_t place = size_t(e + 10 * (j - 1));
                if (t.entry[f].size() < place) t.entry[f].resize(place);
                t.entry[f][place - 1] = slot;
            }
            if (j >= end - base) break;
            ++j;
        }
        t.count[f] = int16_t(n);
        base += j;
    }
    return t;
}

// ---- one room ------------------------------------------------------------------------

RoomShape RoomOf(int floor, int room) {
    auto f = [&](int field) { return RoomTable(field, floor, room); };
    return {f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8)};
}

double RoomFloorArea(const RoomShape& r, int moduleSize) {
    const double M = moduleSize;
    const double wx = (std::abs(r.x2 - r.x1) / 480.0) * (M / 2000.0);
    const double wy = (std::abs(r.y2 - r.y1) / 480.0) * (M / 2000.0);
    double area = wx * wy;
    if (r.triangle()) {
        const double d = std::sqrt(wx * wx + wy * wy);
        const double a = double(r.y2) - r.y1, b = double(r.x1) - r.x2, c = -(a * r.x1 + b * r.y1);
        const double len = std::sqrt(a * a + b * b);
        const double h = len > 0 ? ((std::abs(a * r.x3 + b * r.y3 + c) / len) / 480.0) * (M / 2000.0) : 0.0;
        area = (d * h) / 2;
    }
    return base::CutDecimals(area, 2);
}

RoomSelection RoomFinishSelect(RoomSpecTable& table, int floor, const RoomShape& room, int moduleSize) {
    RoomSelection s;
    bool own = false;
    const int type = room.type;
    const int last = std::max<int>(1, table.count[floor]);
    for (int i = 1; i <= last && !own; ++i) {
        const RoomSpecSlot e = table.at(floor, i);
        if (e[4] % 100 != type) continue;
        const std::array<int16_t, 4> values{e[5], e[6], e[7], e[8]};
        if (e[4] / 100 < 1 && type >= 1 && type <= 30) table.kindDefaults[type] = values;
        if (room.triangle() && e[10] == room.x3 && e[11] == room.y3 && e[0] == room.x1 && e[1] == room.y1 &&
            e[2] == room.x2 && e[3] == room.y2) {
            s.sel = {values[0], values[1], values[2]};
            s.height = values[3];
            own = true;
        }
    }
    if (!own && type >= 1 && type <= 30) {
        const auto& d = table.kindDefaults[type];
        s.sel = {d[0], d[1], d[2]};
        s.height = d[3];
    }
    s.area = RoomFloorArea(room, moduleSize);
    return s;
}

namespace {

// The entries RoomFinishSelect walks for a floor (places 1 to the count),
// filed by type: for each room the same selections and defaults without
// the walk over every entry.
class RoomSpecIndex {
public:
    RoomSpecIndex(const RoomSpecTable& table, int floor) : table_(table), floor_(floor) {
        const int last = std::max<int>(1, table.count[size_t(floor)]);
        for (int i = 1; i <= last; ++i) {
            const RoomSpecSlot e = table.at(floor, i);
            Places& p = byType_[e[4] % 100];
            if (e[4] / 100 < 1) p.lastDefault.push_back(i);
            else p.lastDefault.push_back(p.lastDefault.empty() ? 0 : p.lastDefault.back());
            p.place.push_back(i);
            own_.try_emplace(Key{int16_t(e[4] % 100), e[0], e[1], e[2], e[3], e[10], e[11]}, int(p.place.size()) - 1);
        }
    }
    RoomSelection Select(RoomSpecTable& table, const RoomShape& room, int moduleSize) const {
        RoomSelection s;
        const int type = room.type;
        bool own = false;
        const auto t = byType_.find(type);
        if (t != byType_.end()) {
            int upTo = int(t->second.place.size()) - 1;  // the walk's last entry of the type
            if (room.triangle()) {
                const auto o = own_.find(Key{room.type, room.x1, room.y1, room.x2, room.y2, room.x3, room.y3});
                if (o != own_.end()) {
                    upTo = o->second;
                    const RoomSpecSlot e = table_.at(floor_, t->second.place[size_t(upTo)]);
                    s.sel = {e[5], e[6], e[7]};
                    s.height = e[8];
                    own = true;
                }
            }
            const int d = t->second.lastDefault[size_t(upTo)];
            if (d > 0 && type >= 1 && type <= 30) {
                const RoomSpecSlot e = table_.at(floor_, d);
                table.kindDefaults[size_t(type)] = {e[5], e[6], e[7], e[8]};
            }
        }
        if (!own && type >= 1 && type <= 30) {
            const auto& d = table.kindDefaults[size_t(type)];
            s.sel = {d[0], d[1], d[2]};
            s.height = d[3];
        }
        s.area = RoomFloorArea(room, moduleSize);
        return s;
    }

private:
    struct Places {
        std::vector<int> place;        // the entries of the type, in order
        std::vector<int> lastDefault;  // the last default entry up to each (0: none)
    };
    using Key = std::array<int16_t, 7>;  // type, corners, third vertex
    const RoomSpecTable& table_;
    int floor_;
    std::map<int, Places> byType_;
    std::map<Key, int> own_;  // a triangle's first entry: its number among its type's
};

}  // namespace

// ---- measures --------------------------------------------------------------------------

std::vector<WallPiece> WallPieces(int floor) {
    std::vector<WallPiece> pieces;
    const int elements = PlanElementCount(floor) - 1;
    // A bay fitting no bay window gathers is an opening of its kind.
    const std::vector<bool> lone =
        shared::LoneBayFittings(elements, [&](int field, int e) { return int(PlanElementTable(field, floor, e)); });
    for (int e = 1; e <= elements; ++e) {
        auto f = [&](int field) { return int(PlanElementTable(field, floor, e)); };
        const int K = f(5);
        if (K == 0) continue;
        const int k = K % 100, hundreds = (K / 100) % 10;
        if (hundreds == 3 && k != 18 && !lone[size_t(e)]) continue;
        if (IsColumn(k)) continue;
        pieces.push_back({f(1), f(2), f(3), f(4), K, f(7)});
    }
    return pieces;
}

void RoomMeasure(RoomMember& m, int floor, int moduleSize, FinishTotals& t) {
    RoomMeasure(m, floor, moduleSize, t, WallPieces(floor));
}

namespace {

// The pieces of a floor filed by their first ends, for the rooms to find the
// pieces that may border them without looking at all of them.
BoxGrid PieceGrid(const std::vector<WallPiece>& pieces) {
    std::vector<BoxGrid::Box> ends;
    ends.reserve(pieces.size());
    for (const WallPiece& p : pieces) ends.push_back({p.x1, p.y1, p.x1, p.y1});
    return BoxGrid(std::move(ends));
}

// The walls of a room: its sums over the pieces that border it, and the
// measures and trim totals made of them.
void MeasureRoom(RoomMember& m, int floor, int moduleSize, FinishTotals& t, const std::vector<WallPiece>& pieces,
                 const BoxGrid* grid) {
    const RoomShape& r = m.shape;
    const int type = r.type;
    const int W = std::abs(r.x2 - r.x1), D = std::abs(r.y2 - r.y1);
    double H = m.select.height / 1000.0;
    if (H < 1) H = 2.4;
    auto metres = [&](double units) { return Metres(units, moduleSize); };

    // The floor row, with the closet's middle shelf.
    if (m.select.sel[0] == 0 || type == 15 || (type == 12 && floor == 2)) {
        m.area[0] = 0;
    } else {
        m.on[0] = true;
        if (type == 1) {
            const double w = metres(W), d = metres(D);
            const double longSide = w > d ? w : d, shortSide = w > d ? d : w;
            int c = base::CInt(longSide / (moduleSize / 2000.0));
            c = std::clamp(c, 1, 4);  // a closet under a quarter module counts with the shortest
            ++t.closetShelfCount[c];
            t.closetJoist += base::CInt((longSide / 0.3 + 1) * shortSide);
            t.closetBoard += FromSingle(m.area[0]);
        }
    }
    // The ceiling row.
    if (floor == 1 && (type == 15 || type == 12))
        m.area[1] = 0;
    else if (m.select.sel[2] != 0)
        m.on[1] = true;
    // The walls.
    if (m.select.sel[1] == 0) return;
    long P = 0, Dw = 0;
    double A = 0;
    thread_local std::vector<const WallPiece*> bordering;
    bordering.clear();
    auto add = [&](const WallPiece& w) {
        ++FinishesRowsTried;
        if (!Borders(r, w.x1, w.y1, w.x2, w.y2)) return;
        bordering.push_back(&w);
        const int K = w.word, k = K % 100, hundreds = (K / 100) % 10;
        const double dx = w.x2 - w.x1, dy = w.y2 - w.y1;
        const long L = base::CLng(std::sqrt(dx * dx + dy * dy));
        P += L;
        const double Lm = metres(L);
        if (k == 18 && hundreds == 0) {
            A += (H - 1) * Lm;
        } else if (k == 8) {
            A += (H - 0.6) * Lm;
        } else if (k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11) {
            // An opening never set is the window every drawing of it shows.
            int h = w.height, head = 0;
            shared::fitting::TakeUnsetHeights(h, head);
            h = std::abs(h);
            A += Lm * h / 1000;
            if (h > 1750) Dw += L;
        }
    };
    // Both ends of a bordering piece lie in the room's box, and so its first
    // end; a flat triangle is no box (its closed test takes a whole line).
    const bool flat =
        r.triangle() && (long long)(r.x2 - r.x1) * (r.y3 - r.y1) == (long long)(r.y2 - r.y1) * (r.x3 - r.x1);
    if (grid == nullptr || flat) {
        for (const WallPiece& w : pieces) add(w);
    } else {
        thread_local std::vector<int> near;
        if (r.triangle())
            grid->Meeting({std::min({r.x1, r.x2, r.x3}), std::min({r.y1, r.y2, r.y3}), std::max({r.x1, r.x2, r.x3}),
                           std::max({r.y1, r.y2, r.y3})},
                          near);
        else
            grid->Meeting({r.x1, r.y1, r.x2, r.y2}, near);
        for (int i : near) add(pieces[size_t(i)]);
    }
    // A wall drawn through its openings already measures their widths: the
    // part of an opening that lies on a bordering wall is not walked twice.
    for (const WallPiece* o : bordering) {
        if (IsPlainWall(o->word)) continue;
        long covered = 0;
        for (const WallPiece* w : bordering)
            if (++FinishesRowsTried, IsPlainWall(w->word)) covered += OverlapOnLine(*o, *w);
        const double dx = o->x2 - o->x1, dy = o->y2 - o->y1;
        P -= std::min<long>(covered, base::CLng(std::sqrt(dx * dx + dy * dy)));
    }
    m.area[2] = float(metres(P) * H - A);
    m.on[2] = true;

    const double F = metres(P), N = F - metres(Dw);
    bool stock = false;
    switch (type) {
    case 2: t.tatamiEdge += N; t.lintelStrip += N; stock = true; break;
    case 7: t.floorStrip += N; stock = true; break;
    case 11: case 14: case 16: t.shibuchi += N; stock = true; break;
    case 1: t.closetShibuchi += F; t.shibuchi += N; break;
    case 6: case 9: break;
    default: t.cornice += F; t.skirting += N; break;
    }
    if (!stock) return;
    long R = P;
    if (r.triangle() || W > 1440 || D > 1440)
        for (; R > 1440; R -= 1920) ++t.ceilingCorniceStock[1];
    for (; R > 960; R -= 1440) ++t.ceilingCorniceStock[2];
    for (; R > 480; R -= 960) ++t.ceilingCorniceStock[3];
    for (; R > 0; R -= 480) ++t.ceilingCorniceStock[4];
}

}  // namespace

void RoomMeasure(RoomMember& m, int floor, int moduleSize, FinishTotals& t, const std::vector<WallPiece>& pieces) {
    MeasureRoom(m, floor, moduleSize, t, pieces, nullptr);
}

// ---- rows -------------------------------------------------------------------------------

QString RoomRowName(const RoomKindNameTable& names, int type, int floor, int code, const QString& part) {
    const QString kind = type >= 1 && type <= 30 ? names[type] : QString();
    const QString floorLabel = QStringLiteral(" (") + QString::number(floor).right(1) + QStringLiteral("階)");
    QString codeLabel;
    const int k = code % 10000;
    if (k != 0) {
        const int letter = k / 10, digit = k % 10;
        codeLabel = QStringLiteral("（") + QChar(letter == 0 ? 47 : 64 + letter) + QChar(digit == 0 ? 47 : 48 + digit) +
                    QStringLiteral("）");
    }
    return kind + floorLabel + codeLabel + part;
}

namespace {

bool Counted(int type) { return type != 0 && type != 6 && type != 18 && type != 22 && std::abs(type) <= 100; }

}  // namespace

void RoomStage(int floor, RoomSpecTable& table, const RoomKindNameTable& names, int moduleSize, FinishTotals& totals,
               TakeoffRowWriter& rows) {
    const int rooms = RoomCount(floor) - 1;
    const std::vector<WallPiece> pieces = WallPieces(floor);
    const BoxGrid grid = PieceGrid(pieces);
    const RoomSpecIndex spec(table, floor);
    std::vector<char> done(size_t(std::max(rooms, 0)) + 1, 0);
    static const QString parts[3] = {QStringLiteral("床"), QStringLiteral("天井"), QStringLiteral("壁")};
    for (int r = 1; r <= rooms; ++r) {
        if (done[size_t(r)]) continue;
        const RoomShape first = RoomOf(floor, r);
        if (!Counted(first.type)) continue;
        std::vector<RoomMember> group;
        auto take = [&](int room, const RoomShape& shape) {
            RoomMember m;
            m.room = room;
            m.shape = shape;
            m.select = spec.Select(table, shape, moduleSize);
            m.area[0] = m.area[1] = float(m.select.area);
            done[size_t(room)] = 1;
            group.push_back(m);
        };
        take(r, first);
        const int type = first.type;
        if (first.code % 10000 == 0 && (type == 1 || type == 13 || type == 12)) {
            for (int r2 = 1; r2 <= rooms; ++r2) {
                ++FinishesRowsTried;
                if (done[size_t(r2)]) continue;
                const RoomShape s = RoomOf(floor, r2);
                if (!Counted(s.type) || s.type != type) continue;
                if (type == 1 && s.code % 10000 != 0) continue;
                take(r2, s);
            }
        }
        for (RoomMember& m : group) MeasureRoom(m, floor, moduleSize, totals, pieces, &grid);
        // Equal finishes share member 1's row: the floor by the floor
        // selection, the ceiling by the ceiling one, the walls by the wall one.
        RoomMember& lead = group.front();
        static const int bySelection[3] = {0, 2, 1};
        for (size_t i = 1; i < group.size(); ++i)
            for (int part = 0; part < 3; ++part)
                if (group[i].select.sel[bySelection[part]] == lead.select.sel[bySelection[part]]) {
                    lead.area[part] += group[i].area[part];
                    group[i].area[part] = 0;
                }
        for (const RoomMember& m : group)
            for (int part = 0; part < 3; ++part) {
                if (m.area[part] <= 0 || !m.on[part]) continue;
                TakeoffRow& row = rows.row;
                row.kind = 1;
                row.name = RoomRowName(names, m.shape.type, floor, m.shape.code, parts[part]);
                row.spec.clear();
                row.size.clear();
                row.quantity = FromSingle(m.area[part]);
                row.unit = 16;
                row.rowClass = row.selection = 1;  // the part applies (RoomMeasure)
                rows.write();
            }
    }
}

}  // namespace structure
