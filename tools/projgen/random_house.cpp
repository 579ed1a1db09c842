#include "tools/projgen/random_house.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace projgen {

namespace {

constexpr int M = 960;  // a module in plan units

struct Rect {
    int x1, y1, x2, y2;  // modules
    int w() const { return x2 - x1; }
    int d() const { return y2 - y1; }
    bool has(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

struct Room {
    Rect r;
    int type;
    bool entered = false;  // entered with the room tool, not written in the description
};

// A cut corner: the cell (x, y) of the floor's grid halved by a wall at 45
// degrees; corner 0 north-west, 1 north-east, 2 south-east, 3 south-west
// (the half cut away).
struct Cut {
    bool on = false;
    int x = 0, y = 0, corner = 0;
    int w = 1;  // cells along x: 1 at 45 degrees, 2 at 1:2 (the wall rising a module in two)
    // The cut cells: from x0, w cells along x.
    int x0() const { return corner == 0 || corner == 3 ? x : x - w + 1; }
    bool has(int cx, int cy) const { return on && cy == y && cx >= x0() && cx < x0() + w; }
};

struct Floor {
    std::vector<Room> rooms;
    std::vector<Room> outdoor;  // ポーチ, ベランダ
    Cut cut;
    Rect box{};                 // the block that carries the storey above / its roof
};

class Gen {
public:
    explicit Gen(uint32_t seed) : rng(seed) {}
    std::mt19937 rng;
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(0, 99) < percent; }
};

// A unit edge of the grid: horizontal at y between x and x+1, or vertical at
// x between y and y+1.
struct Edge {
    bool horizontal;
    int line, at;  // y (or x) of the line, x (or y) of the unit
    int kind;      // 1 outer, 2 partition
    int outward;   // outer: +1 the outside lies at the greater coordinate, -1 the smaller
};

struct Run {
    bool horizontal;
    int line, a, b;  // modules along
    int kind, outward;
};

QString Words(std::initializer_list<int> v) {
    QStringList s;
    for (int x : v) s << QString::number(x);
    return s.join(u' ');
}

}  // namespace

RandomHouse MakeRandomHouse(uint32_t seed) {
    Gen g(seed);
    // The shapes added since the first seeds were run are drawn for seeds
    // from kExtendedSeeds on, from a stream of their own, so the houses of
    // the seeds below stay as they were.
    const bool extended = seed >= kExtendedSeeds;
    Gen x(seed * 2654435761u + 0x9e3779b9u);
    // The saved seeds' shapes after their stairs: ベランダ over the storey
    // below, the 吹抜 by the room tool, T plans, a 入母屋 face by face.
    const bool saved = seed >= kSavedSeeds;
    Gen v(seed * 3266489917u + 0x27d4eb2fu);
    RandomHouse out;
    out.code = QStringLiteral("R%1").arg(seed % 100000, 5, 10, QLatin1Char('0'));
    QStringList shape;
    const int storeys = g.chance(30) ? 1 : g.chance(65) ? 2 : 3;
    const bool through = g.chance(50);
    shape << QStringLiteral("%1 storey(s)").arg(storeys) << (through ? "walls drawn through" : "walls split at openings");

    std::array<Floor, 4> fl;
    // Floor 1: the main block and perhaps a wing to the east or south.
    const Rect main{0, 0, g.pick(4, 7), g.pick(3, 5)};
    Rect wing{0, 0, 0, 0};
    int wingSide = -1;  // 1 east, 2 south
    // A courtyard house of one storey (extended): a north bar and two wings
    // round a court open to the south (コの字), or a south bar closing it
    // (ロの字), each part under a hip of its own.
    int court = 0;  // 1 コの字, 2 ロの字
    if (extended && storeys == 1 && x.chance(35)) court = x.chance(50) ? 1 : 2;
    const bool wingDrawn = g.chance(55);
    if (wingDrawn && court == 0) {
        wingSide = g.chance(50) ? 1 : 2;
        const int ww = g.pick(2, 3), wd = g.pick(2, 3);
        if (wingSide == 1) {
            const int span = std::min(wd, main.d());
            const int offsets[3] = {0, main.d() - span, std::min(1, main.d() - span)};
            const int oy = offsets[g.pick(0, 2)];
            wing = {main.x2, oy, main.x2 + ww, oy + span};
        } else {
            const int span = std::min(ww, main.w());
            const int offsets[3] = {0, main.w() - span, std::min(1, main.w() - span)};
            const int ox = offsets[g.pick(0, 2)];
            wing = {ox, main.y2, ox + span, main.y2 + wd};
        }
        shape << (wingSide == 1 ? "a wing to the east" : "a wing to the south");
    } else if (wingDrawn) {
        g.chance(50), g.pick(2, 3), g.pick(2, 3), g.pick(0, 2);  // the wing's draws, kept in step
    }
    // Saved, one storey: most often the wing off the middle of its
    // side (a module of the side clear at each end at least), a T plan
    // whose wing's roof runs into the main roof.
    bool tPlan = false;
    if (saved && wingSide > 0 && storeys == 1 && v.chance(70)) {
        const int side = wingSide == 1 ? main.d() : main.w(), span = wingSide == 1 ? wing.d() : wing.w();
        if (side - span >= 2) {
            const int o = (side - span) / 2;
            if (wingSide == 1) wing.y1 = o, wing.y2 = o + span;
            else wing.x1 = o, wing.x2 = o + span;
            tPlan = true;
            shape << "a T plan";
        }
    }
    std::vector<Rect> courtParts;
    if (court) {
        const int cw = x.pick(7, 9), cd = x.pick(6, 8), bar = 2;
        courtParts.push_back({0, 0, cw, bar});                   // north bar
        courtParts.push_back({0, bar, bar, cd - (court == 2 ? bar : 0)});    // west wing
        courtParts.push_back({cw - bar, bar, cw, cd - (court == 2 ? bar : 0)});  // east wing
        if (court == 2) courtParts.push_back({0, cd - bar, cw, cd});       // south bar
        shape << (court == 1 ? "a コの字 courtyard plan" : "a ロの字 courtyard plan");
    }
    const int types1[4] = {3, 2, 4, 16};
    // The main block's rooms: split across its longer side.
    {
        std::vector<int> cuts{main.x1};
        if (main.w() >= 4) cuts.push_back(main.x1 + g.pick(2, main.w() - 2));
        cuts.push_back(main.x2);
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const Rect col{cuts[i], main.y1, cuts[i + 1], main.y2};
            if (col.d() >= 4 && g.chance(60)) {
                const int y = main.y1 + g.pick(2, col.d() - 2);
                fl[1].rooms.push_back({{col.x1, col.y1, col.x2, y}, types1[g.pick(0, 3)]});
                fl[1].rooms.push_back({{col.x1, y, col.x2, col.y2}, types1[g.pick(0, 3)]});
            } else {
                fl[1].rooms.push_back({col, types1[g.pick(0, 3)]});
            }
        }
    }
    if (wingSide > 0) fl[1].rooms.push_back({wing, g.chance(50) ? 2 : 3});
    fl[1].box = main;
    if (court) {
        fl[1].rooms.clear();
        for (const Rect& r : courtParts) fl[1].rooms.push_back({r, types1[x.pick(0, 3)]});
        fl[1].box = {0, 0, courtParts[0].x2, courtParts[1].y2 + (court == 2 ? 2 : 0)};
    }

    // Upper storeys: set back from the block below, a module a side.
    for (int f = 2; f <= storeys; ++f) {
        const Rect below = fl[f - 1].box;
        Rect r = below;
        for (int k = 0; k < 6; ++k) {
            r = below;
            if (g.chance(40)) r.x1 += 1;
            if (g.chance(40)) r.x2 -= 1;
            if (g.chance(40)) r.y1 += 1;
            if (g.chance(40)) r.y2 -= 1;
            if (r.w() >= 3 && r.d() >= 2) break;
            r = below;
        }
        fl[size_t(f)].box = r;
        if (r.x1 != below.x1 || r.x2 != below.x2 || r.y1 != below.y1 || r.y2 != below.y2)
            shape << QStringLiteral("floor %1 set back").arg(f);
        std::vector<int> cuts{r.x1};
        if (r.w() >= 4) cuts.push_back(r.x1 + g.pick(2, r.w() - 2));
        cuts.push_back(r.x2);
        for (size_t i = 0; i + 1 < cuts.size(); ++i) fl[size_t(f)].rooms.push_back({{cuts[i], r.y1, cuts[i + 1], r.y2}, 3});
    }
    // The corner cut: a corner of the main block no wing touches and no
    // storey above covers, in a room two modules each way at least.
    if (g.chance(45) && !court) {
        const int corner = g.pick(0, 3);
        const int cx = corner == 0 || corner == 3 ? main.x1 : main.x2 - 1;
        const int cy = corner <= 1 ? main.y1 : main.y2 - 1;
        bool free = true;
        if (wingSide == 1 && (corner == 1 || corner == 2) && (wing.has(cx + 1, cy))) free = false;
        if (wingSide == 2 && (corner == 2 || corner == 3) && (wing.has(cx, cy + 1))) free = false;
        if (storeys >= 2 && fl[2].box.has(cx, cy)) free = false;
        // Extended: at 1:2 as often, two cells along x.
        const int w = extended && x.chance(50) ? 2 : 1;
        const int nx = corner == 0 || corner == 3 ? cx + 1 : cx - 1;  // the second cell
        if (w == 2 && wingSide == 2 && wing.has(nx, cy + 1)) free = false;
        if (w == 2 && storeys >= 2 && fl[2].box.has(nx, cy)) free = false;
        for (Room& room : fl[1].rooms) {
            if (!free || !room.r.has(cx, cy) || room.r.w() < w + 1 || room.r.d() < 2) continue;
            fl[1].cut = {true, cx, cy, corner, w};
            shape << (w == 1 ? "a corner cut at 45 degrees with a triangular room" : "a corner cut at 1:2 with a triangular room");
            break;
        }
    }
    // A recessed balcony at an end of floor 2, a module deep.
    if (storeys >= 2 && fl[2].rooms.size() >= 2 && g.chance(40)) {
        Room& end = g.chance(50) ? fl[2].rooms.front() : fl[2].rooms.back();
        if (end.r.d() >= 3) {
            const bool north = g.chance(50);
            Rect b = end.r;
            if (north) b.y2 = b.y1 + 1, end.r.y1 += 1;
            else b.y1 = b.y2 - 1, end.r.y2 -= 1;
            fl[2].outdoor.push_back({b, 18});
            shape << "a recessed ベランダ";
        }
    }
    if (storeys >= 2 && g.chance(30)) {
        fl[2].rooms.front().type = 15;
        shape << "a 吹抜";
    }
    // Saved seeds: a stair up from every storey with one above, in a hall
    // of its own two modules along x and one deep at a room's north-west
    // corner under the storey above; the storey above has a hall there too
    // where one of its rooms holds the place. The stair is entered with
    // 階段設定 on both floors it joins (上り below, 下り above) when the
    // design stage enters the roofs.
    Gen n(seed * 2246822519u + 0x85ebca6bu);
    if (saved) {
        // The hall cut out of the rooms it lies in: each such room less the
        // hall, as the boxes north and south of the hall's row and west and
        // east of it along the row.
        const auto carve = [&](int f, const Rect& hall) {
            std::vector<Room> kept;
            for (const Room& r : fl[size_t(f)].rooms) {
                const Rect& q = r.r;
                if (!(q.x1 < hall.x2 && hall.x1 < q.x2 && q.y1 < hall.y2 && hall.y1 < q.y2)) {
                    kept.push_back(r);
                    continue;
                }
                const int ya = std::max(q.y1, hall.y1), yb = std::min(q.y2, hall.y2);
                for (const Rect& p : {Rect{q.x1, q.y1, q.x2, hall.y1}, Rect{q.x1, hall.y2, q.x2, q.y2}, Rect{q.x1, ya, hall.x1, yb},
                                      Rect{hall.x2, ya, q.x2, yb}})
                    if (p.w() > 0 && p.d() > 0) kept.push_back({p, r.type});
            }
            kept.push_back({hall, 13});  // 廊下
            fl[size_t(f)].rooms = kept;
        };
        for (int f = 1; f < storeys; ++f) {
            if (!n.chance(80)) continue;
            const Rect up = fl[size_t(f + 1)].box;
            for (const Room& r : fl[size_t(f)].rooms) {
                const Rect hall{r.r.x1, r.r.y1, r.r.x1 + 2, r.r.y1 + 1};
                if (r.type == 15 || r.r.w() < 3 || r.r.d() < 2 || hall.x1 < up.x1 || hall.x2 > up.x2 || hall.y1 < up.y1 || hall.y2 > up.y2)
                    continue;
                if (fl[size_t(f)].cut.on && r.r.has(fl[size_t(f)].cut.x, fl[size_t(f)].cut.y)) continue;
                // Above the hall, rooms of the storey above: no ベランダ, no 吹抜.
                bool clear = true;
                for (int cx = hall.x1; cx < hall.x2; ++cx) {
                    bool in = false;
                    for (const Room& o : fl[size_t(f + 1)].rooms) in = in || (o.r.has(cx, hall.y1) && o.type != 15);
                    clear = clear && in;
                }
                if (!clear) continue;
                carve(f, hall);
                carve(f + 1, hall);
                out.stairs.push_back({f, hall.x1 * M, hall.y1 * M, hall.x1 * M, hall.y2 * M, hall.x2 * M, hall.y2 * M - 60});
                shape << QStringLiteral("a stair from floor %1 to %2 entered on both").arg(f).arg(f + 1);
                break;
            }
        }
    }

    // Saved: the 吹抜 dragged with the room tool (its row and its crosses as
    // the tool stores them); on some upper storeys a ベランダ a module deep
    // over the rooms of the storey below, on a side the storey is set back
    // from, open (no walls of its own) and a door to it. The roof below
    // leaves that strip to the ベランダ.
    std::array<int, 4> balconySide{-1, -1, -1, -1};  // per floor below: the strip's side, 0 N, 1 E, 2 S, 3 W
    if (saved) {
        for (int f = 2; f <= storeys; ++f)
            for (Room& r : fl[size_t(f)].rooms)
                if (r.type == 15) {
                    r.entered = true;
                    out.rooms.push_back({f, 13, r.r.x1 * M, r.r.y1 * M, r.r.x2 * M, r.r.y2 * M});
                }
        for (int f = 2; f <= storeys; ++f) {
            if (!v.chance(55)) continue;
            const Rect lo = fl[size_t(f - 1)].box, hi = fl[size_t(f)].box;
            std::vector<std::pair<Rect, int>> strips;
            if (hi.y1 > lo.y1) strips.push_back({{lo.x1, lo.y1, lo.x2, hi.y1}, 0});
            if (hi.y2 < lo.y2) strips.push_back({{lo.x1, hi.y2, lo.x2, lo.y2}, 2});
            if (hi.x1 > lo.x1) strips.push_back({{lo.x1, hi.y1, hi.x1, hi.y2}, 3});
            if (hi.x2 < lo.x2) strips.push_back({{hi.x2, hi.y1, lo.x2, hi.y2}, 1});
            // Over rooms of the storey below in every cell: no 吹抜, no cut corner.
            std::erase_if(strips, [&](const std::pair<Rect, int>& st) {
                for (int cx = st.first.x1; cx < st.first.x2; ++cx)
                    for (int cy = st.first.y1; cy < st.first.y2; ++cy) {
                        bool in = false;
                        for (const Room& o : fl[size_t(f - 1)].rooms) in = in || (o.r.has(cx, cy) && o.type != 15);
                        if (!in || fl[size_t(f - 1)].cut.has(cx, cy)) return true;
                    }
                return false;
            });
            if (strips.empty()) continue;
            const auto& [b, side] = strips[size_t(v.pick(0, int(strips.size()) - 1))];
            fl[size_t(f)].outdoor.push_back({b, 18, true});
            balconySide[size_t(f - 1)] = side;
            out.rooms.push_back({f, 16, b.x1 * M, b.y1 * M, b.x2 * M, b.y2 * M});
            shape << QStringLiteral("a ベランダ on floor %1 over the rooms below").arg(f);
        }
    }

    // The grid of each floor: room index per cell, -1 outside.
    const int gw = 12, gh = 10;
    auto label = [&](int f, int x, int y) -> int {
        if (x < 0 || y < 0 || x >= gw || y >= gh) return -1;
        const auto& rooms = fl[size_t(f)].rooms;
        for (size_t i = 0; i < rooms.size(); ++i)
            if (rooms[i].r.has(x, y)) return int(i);
        return -1;
    };
    auto isCut = [&](int f, int cx, int cy) { return fl[size_t(f)].cut.has(cx, cy); };

    // Walls: the unit edges between inside and outside and between rooms,
    // merged into runs along their lines.
    std::array<std::vector<Run>, 4> runs;
    for (int f = 1; f <= storeys; ++f) {
        std::vector<Edge> edges;
        for (int pass = 0; pass < 2; ++pass) {
            const bool horizontal = pass == 0;
            for (int line = 0; line <= (horizontal ? gh : gw); ++line)
                for (int at = 0; at < (horizontal ? gw : gh); ++at) {
                    const int ax = horizontal ? at : line - 1, ay = horizontal ? line - 1 : at;
                    const int bx = horizontal ? at : line, by = horizontal ? line : at;
                    const int a = label(f, ax, ay), b = label(f, bx, by);
                    if (a == b) continue;
                    if (a >= 0 && b >= 0) {
                        edges.push_back({horizontal, line, at, 2, 0});
                    } else if ((a >= 0 && isCut(f, ax, ay)) || (b >= 0 && isCut(f, bx, by))) {
                        continue;  // the cut cell's outer sides: the oblique wall closes it
                    } else {
                        edges.push_back({horizontal, line, at, 1, a >= 0 ? 1 : -1});
                    }
                }
        }
        std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) {
            return std::tie(p.horizontal, p.line, p.kind, p.outward, p.at) < std::tie(q.horizontal, q.line, q.kind, q.outward, q.at);
        });
        for (const Edge& e : edges) {
            auto& rs = runs[size_t(f)];
            if (!rs.empty()) {
                Run& r = rs.back();
                if (r.horizontal == e.horizontal && r.line == e.line && r.kind == e.kind && r.outward == e.outward && r.b == e.at) {
                    r.b = e.at + 1;
                    continue;
                }
            }
            rs.push_back({e.horizontal, e.line, e.at, e.at + 1, e.kind, e.outward});
        }
    }

    QStringList d;
    d << QStringLiteral("# A random house, seed %1").arg(seed);
    d << QStringLiteral("code ") + out.code << QStringLiteral("module 1820")
      << QStringLiteral("floors %1").arg(storeys) << QStringLiteral("foundation 500");
    {
        QString eaves = QStringLiteral("eaves");
        for (int f = 1; f <= storeys; ++f) eaves += QStringLiteral(" %1").arg(3000 * f);
        d << eaves;
    }
    int roomCode = 0;
    const bool cornerPosts = g.chance(50);
    bool bayGroupDone = false, baySashDone = false;
    struct Entrance {
        bool on = false;
        Run run{};
        int s = 0;  // plan units along
    } entrance;
    std::array<std::set<std::pair<int, int>>, 4> wallPoints;  // plan points on walls, per floor (the posts avoid them)
    for (int f = 1; f <= storeys; ++f) {
        Floor& F = fl[size_t(f)];
        d << QStringLiteral("floor %1").arg(f);
        double cells = 0;
        for (const Room& r : F.rooms) cells += r.r.w() * r.r.d();
        if (F.cut.on) cells -= 0.5 * F.cut.w;
        d << QStringLiteral("area %1 %2").arg(f).arg(cells * 1.82 * 1.82, 0, 'f', 2);
        // Rooms; the cut corner's room as two boxes and a triangle.
        for (const Room& r : F.rooms) {
            if (r.entered) continue;
            ++roomCode;
            const int code = 10 * (1 + (roomCode - 1) / 9) + 1 + (roomCode - 1) % 9;
            const Cut& c = F.cut;
            if (c.on && r.r.has(c.x, c.y)) {
                const int X0 = c.x0() * M, Y0 = c.y * M, X1 = X0 + c.w * M, Y1 = Y0 + M;
                // The room less the corner cells as two boxes.
                Rect a = r.r, b = r.r;
                if (c.corner == 0 || c.corner == 3) a.x1 = c.x0() + c.w, b.x2 = c.x0() + c.w;
                else a.x2 = c.x0(), b.x1 = c.x0();
                if (c.corner <= 1) b.y1 = c.y + 1;
                else b.y2 = c.y;
                for (const Rect& q : {a, b})
                    if (q.w() > 0 && q.d() > 0)
                        d << QStringLiteral("room ") + Words({q.x1 * M, q.y1 * M, q.x2 * M, q.y2 * M, r.type, 0, 0, code});
                std::array<int, 6> t{};
                switch (c.corner) {
                    case 0: t = {X1, Y0, X1, Y1, X0, Y1}; break;
                    case 1: t = {X0, Y0, X0, Y1, X1, Y1}; break;
                    case 2: t = {X0, Y0, X1, Y0, X0, Y1}; break;
                    default: t = {X0, Y0, X1, Y0, X1, Y1}; break;
                }
                d << QStringLiteral("room ") + Words({t[0], t[1], t[2], t[3], r.type, t[4], t[5], 10000 + code});
            } else {
                d << QStringLiteral("room ") + Words({r.r.x1 * M, r.r.y1 * M, r.r.x2 * M, r.r.y2 * M, r.type, 0, 0, code});
            }
        }
        for (const Room& r : F.outdoor) {
            if (r.entered) continue;
            ++roomCode;
            d << QStringLiteral("room ") + Words({r.r.x1 * M, r.r.y1 * M, r.r.x2 * M, r.r.y2 * M, r.type, 0, 0,
                                                   10 * (1 + (roomCode - 1) / 9) + 1 + (roomCode - 1) % 9});
        }
        // Extended: a straight stair up from a storey with one above, in a
        // room two modules wide and three deep at least, a module wide, twelve treads of
        // 80 units along x from the room's west side. A tread is stored as a
        // room: x1, +(y1 + 10000) (up), then the other corners as
        // +-(coordinate + 10000), their signs the step number's bits 32 .. 1.
        if (extended && !saved && f < storeys && x.chance(60)) {
            for (const Room& r : F.rooms) {
                // Off the room's north and south sides (a window there would
                // have the stair's side standing in it).
                if (r.r.w() < 2 || r.r.d() < 3 || r.type == 15 || (F.cut.on && r.r.has(F.cut.x, F.cut.y))) continue;
                const int X = r.r.x1 * M, Y = (r.r.y1 + x.pick(1, r.r.d() - 2)) * M;
                for (int k = 0; k < 12; ++k) {
                    const int n = k + 1, x1 = X + 80 * k;
                    const auto coded = [&](int v, int bit) { return (n & bit) ? v + 10000 : -(v + 10000); };
                    d << QStringLiteral("room ") + Words({x1, Y + 10000, coded(x1 + 80, 32), coded(Y, 16), coded(x1 + 80, 8),
                                                          coded(Y + M, 4), coded(x1, 2), coded(Y + M, 1)});
                }
                shape << QStringLiteral("a stair on floor %1").arg(f);
                break;
            }
        }

        // The entrance on floor 1: a door on an outer run of the main block
        // two modules long at least, whose outside is clear for a porch.
        if (f == 1) {
            std::vector<Run> candidates;
            for (const Run& r : runs[1]) {
                if (r.kind != 1 || r.b - r.a < 2) continue;
                bool clear = true;
                for (int u = r.a; u < r.b; ++u) {
                    const int ox = r.horizontal ? u : (r.outward > 0 ? r.line : r.line - 1);
                    const int oy = r.horizontal ? (r.outward > 0 ? r.line : r.line - 1) : u;
                    clear = clear && label(1, ox, oy) < 0 && ox >= 0 && oy >= 0;
                }
                if (clear) candidates.push_back(r);
            }
            if (!candidates.empty() && g.chance(75)) {
                entrance.on = true;
                entrance.run = candidates[size_t(g.pick(0, int(candidates.size()) - 1))];
                const int u = g.pick(entrance.run.a, entrance.run.b - 1);
                entrance.s = u * M + 240;
                // The porch: the door's module, or two, a module deep.
                const int p1 = u, p2 = std::min(entrance.run.b, u + (g.chance(50) ? 2 : 1));
                Rect p;
                if (entrance.run.horizontal) {
                    const int y = entrance.run.outward > 0 ? entrance.run.line : entrance.run.line - 1;
                    p = {p1, y, p2, y + 1};
                } else {
                    const int x = entrance.run.outward > 0 ? entrance.run.line : entrance.run.line - 1;
                    p = {x, p1, x + 1, p2};
                }
                F.outdoor.push_back({p, 6});
                ++roomCode;
                d << QStringLiteral("room ") + Words({p.x1 * M, p.y1 * M, p.x2 * M, p.y2 * M, 6, 0, 0,
                                                       10 * (1 + (roomCode - 1) / 9) + 1 + (roomCode - 1) % 9});
                shape << "a porch";
            }
        }

        // Walls and their openings.
        for (const Run& r : runs[size_t(f)]) {
            const int A = r.a * M, B = r.b * M, L = r.line * M;
            const auto pt = [&](int s) { return r.horizontal ? std::pair<int, int>{s, L} : std::pair<int, int>{L, s}; };
            struct Opening {
                int s, e;
                QString tail;  // kind and the words after the ends
                bool bayGroup = false;
            };
            std::vector<Opening> openings;
            std::vector<Opening> leftOut;  // windows left out, still taking their place for the draws after them
            const auto freeSpan = [&](int s, int e) {
                for (const auto* list : {&openings, &leftOut})
                    for (const Opening& o : *list)
                        if (s < o.e + 240 && e > o.s - 240) return false;
                return s >= A + 240 && e <= B - 240;
            };
            if (r.kind == 1) {
                if (f == 1 && entrance.on && r.horizontal == entrance.run.horizontal && r.line == entrance.run.line &&
                    r.a == entrance.run.a) {
                    const bool lowered = g.chance(60);
                    openings.push_back({entrance.s, entrance.s + 480,
                                        lowered ? QStringLiteral("4 81 2000 1550 0") : QStringLiteral("4 44 2000 2000 0")});
                    if (lowered) shape << "a lowered entrance door";
                }
                // No window across a wall meeting the run (the rooms on
                // either side would share it), no window or bay behind a
                // lower roof against the run (a storey below beyond it):
                // left out after the draws, which stay as they were.
                const auto meetsAWall = [&](int s, int e) {
                    for (const Run& o : runs[size_t(f)]) {
                        if (o.horizontal == r.horizontal || r.line < o.a || r.line > o.b) continue;
                        if (o.line * M > s - 120 && o.line * M < e + 120) return true;
                    }
                    return false;
                };
                const auto lowerRoofInFront = [&](int s, int e) {
                    if (f < 2) return false;
                    const int out = r.outward > 0 ? r.line : r.line - 1;
                    for (int u = s / M; u * M < e; ++u)
                        if (r.horizontal ? label(f - 1, u, out) >= 0 : label(f - 1, out, u) >= 0) return true;
                    return false;
                };
                // A bay on a run two modules long at least.
                if (r.b - r.a >= 2 && (!bayGroupDone || !baySashDone) && g.chance(35)) {
                    const int s = (r.a + g.pick(0, r.b - r.a - 2)) * M + 480;
                    if (freeSpan(s, s + M)) {
                        const bool group = !bayGroupDone && (baySashDone || g.chance(50));
                        (group ? bayGroupDone : baySashDone) = true;
                        if (lowerRoofInFront(s, s + M)) {
                            leftOut.push_back({s, s + M, QString()});
                        } else {
                            openings.push_back({s, s + M, group ? QString() : QStringLiteral("302 2101 1800 1800 0"), group});
                            shape << (group ? QStringLiteral("a bay group on floor %1") : QStringLiteral("a bay sash alone on floor %1")).arg(f);
                        }
                    }
                }
                for (int k = 0; k < 2; ++k) {
                    if (r.b - r.a < 2 && k > 0) break;
                    const int width = r.b - r.a >= 2 ? M : 480;
                    const int s = A + 240 + 240 * g.pick(0, std::max(0, (B - A - width - 480) / 240));
                    if (!freeSpan(s, s + width) || !g.chance(65)) continue;
                    const QString kind = g.chance(30) ? QStringLiteral("2 2002 1800 1800 0") : QStringLiteral("2 2002 1100 2000 0");
                    (meetsAWall(s, s + width) || lowerRoofInFront(s, s + width) ? leftOut : openings).push_back({s, s + width, kind});
                }
                // A door to the balcony.
                for (const Room& b : F.outdoor) {
                    if (b.type != 18) continue;
                    const bool faces = r.horizontal ? (r.line == b.r.y1 || r.line == b.r.y2) && r.a < b.r.x2 && r.b > b.r.x1
                                                    : (r.line == b.r.x1 || r.line == b.r.x2) && r.a < b.r.y2 && r.b > b.r.y1;
                    if (!faces) continue;
                    const int lo = std::max(A, (r.horizontal ? b.r.x1 : b.r.y1) * M);
                    int s = lo + 240;
                    // One entered over the storey below: the first place
                    // along it clear of the openings drawn (the windows left
                    // out before it are not in the wall).
                    if (b.entered) {
                        const int hi = std::min(B, (r.horizontal ? b.r.x2 : b.r.y2) * M);
                        const auto clear = [&](int p) {
                            for (const Opening& o : openings)
                                if (p < o.e + 240 && p + 480 > o.s - 240) return false;
                            return p >= A + 240 && p + 480 <= B - 240;
                        };
                        while (!clear(s) && s + 480 + 240 < hi) s += 240;
                        if (clear(s)) openings.push_back({s, s + 480, QStringLiteral("2 2002 1800 1800 0")});
                        continue;
                    }
                    if (freeSpan(s, s + 480)) openings.push_back({s, s + 480, QStringLiteral("2 2002 1800 1800 0")});
                }
            } else if (g.chance(80)) {
                // A door in the partition, clear of its ends and of the walls
                // meeting or crossing it (the nearest clear place to the one
                // drawn, none if the partition has no room for it).
                const auto clearOfWalls = [&](int s) {
                    for (const Run& o : runs[size_t(f)]) {
                        if (o.horizontal == r.horizontal || r.line < o.a || r.line > o.b) continue;
                        const int p = o.line * M;
                        if (p > s - 120 && p < s + 480 + 120) return false;
                    }
                    return true;
                };
                const int n = (B - A - 480) / 240 - 1;
                const int k = g.pick(1, n);
                int best = -1;
                for (int c = 1; c <= n; ++c)
                    if (clearOfWalls(A + 240 * c) && (best < 0 || std::abs(c - k) < std::abs(best - k))) best = c;
                if (best > 0) openings.push_back({A + 240 * best, A + 240 * best + 480, QStringLiteral("4 3 2000 2000 0")});
            }
            std::sort(openings.begin(), openings.end(), [](const Opening& p, const Opening& q) { return p.s < q.s; });
            const auto wall = [&](int s, int e) {
                if (e <= s) return;
                const auto [x1, y1] = pt(s);
                const auto [x2, y2] = pt(e);
                d << QStringLiteral("wall ") + Words({x1, y1, x2, y2});
            };
            if (through) wall(A, B);
            int at = A;
            for (const Opening& o : openings) {
                if (!through) wall(at, o.s);
                const auto [x1, y1] = pt(o.s);
                const auto [x2, y2] = pt(o.e);
                if (o.bayGroup) {
                    // 出窓腰壁 on the wall's line, the side walls out a quarter
                    // module and the sash on the outer line, heights set.
                    const int out = 240 * (r.outward);
                    const int ox = r.horizontal ? 0 : out, oy = r.horizontal ? out : 0;
                    d << QStringLiteral("plan ") + Words({x1, y1, x2, y2, 318, 0, 0, 0, 0});
                    d << QStringLiteral("plan ") + Words({x2, y2, x2 + ox, y2 + oy, 301, 0, 0, 0, 0});
                    d << QStringLiteral("plan ") + Words({x2 + ox, y2 + oy, x1 + ox, y1 + oy, 302, 2000, 1100, 1800, 0});
                    d << QStringLiteral("plan ") + Words({x1, y1, x1 + ox, y1 + oy, 301, 0, 0, 0, 0});
                } else {
                    d << QStringLiteral("plan ") + Words({x1, y1, x2, y2}) + u' ' + o.tail;
                }
                at = o.e;
            }
            if (!through) wall(at, B);
            wallPoints[size_t(f)].insert(pt(A));
            wallPoints[size_t(f)].insert(pt(B));
            for (int s = A; s <= B; s += 480) wallPoints[size_t(f)].insert(pt(s));
        }
        // The oblique wall of the cut corner, a window on it or not.
        if (F.cut.on) {
            const Cut& c = F.cut;
            const int X0 = c.x0() * M, Y0 = c.y * M, X1 = X0 + c.w * M, Y1 = Y0 + M;
            std::array<int, 4> w{};
            switch (c.corner) {
                case 0: w = {X1, Y0, X0, Y1}; break;
                case 1: w = {X0, Y0, X1, Y1}; break;
                case 2: w = {X1, Y0, X0, Y1}; break;
                default: w = {X0, Y0, X1, Y1}; break;
            }
            const auto along = [&](int q) {
                return std::pair<int, int>{w[0] + (w[2] - w[0]) * q / 4, w[1] + (w[3] - w[1]) * q / 4};
            };
            if (g.chance(70)) {
                const auto [p1x, p1y] = along(1);
                const auto [p2x, p2y] = along(3);
                if (through) d << QStringLiteral("wall ") + Words({w[0], w[1], w[2], w[3]});
                else d << QStringLiteral("wall ") + Words({w[0], w[1], p1x, p1y});
                d << QStringLiteral("plan ") + Words({p1x, p1y, p2x, p2y, 2, 2002, 1100, 2000, 0});
                if (!through) d << QStringLiteral("wall ") + Words({p2x, p2y, w[2], w[3]});
                shape << "a window on the oblique wall";
            } else {
                d << QStringLiteral("wall ") + Words({w[0], w[1], w[2], w[3]});
            }
        }
        // Plain posts at the outer corners.
        if (cornerPosts) {
            std::set<std::pair<int, int>> corners;
            for (const Run& r : runs[size_t(f)])
                if (r.kind == 1)
                    for (const int s : {r.a, r.b}) corners.insert(r.horizontal ? std::pair<int, int>{s * M, r.line * M} : std::pair<int, int>{r.line * M, s * M});
            for (const auto& [x, y] : corners) d << QStringLiteral("plan ") + Words({x, y, 0, 0, 3, 0, 0, 0, 0});
        }
        // Free posts of every kind: one in the biggest room, those of the porch.
        const auto post = [&](int x, int y) {
            switch (g.pick(0, 3)) {
                case 0: d << QStringLiteral("plan ") + Words({x, y, 0, 0, 3, 0, 0, 0, 0}); return "plain";
                case 1: d << QStringLiteral("plan ") + Words({x, y, 0, 0, 15, 300, 0, 0, 0}); return "round";
                case 2: d << QStringLiteral("plan ") + Words({x, y, 0, 0, 16, 300, 300, 0, 0}); return "RC";
                default: d << QStringLiteral("plan ") + Words({x, y, 0, 0, 17, 450, 0, 0, 0}); return "round RC";
            }
        };
        if (g.chance(40)) {
            const Room* big = nullptr;
            for (const Room& r : F.rooms)
                if (r.r.w() >= 3 && r.r.d() >= 3 && (!big || r.r.w() * r.r.d() > big->r.w() * big->r.d())) big = &r;
            if (big && !(F.cut.on && big->r.has(F.cut.x, F.cut.y))) {
                const int x = (big->r.x1 + g.pick(1, big->r.w() - 1)) * M, y = (big->r.y1 + g.pick(1, big->r.d() - 1)) * M;
                if (!wallPoints[size_t(f)].count({x, y})) shape << QStringLiteral("a free %1 post in a room").arg(post(x, y));
            }
        }
        // Extended: a post in a room of an upper storey where the storey
        // below has no wall under it.
        if (extended && f >= 2 && x.chance(50)) {
            for (const Room& r : F.rooms) {
                if (r.r.w() < 2 || r.r.d() < 2 || r.type == 15) continue;
                const int px = (r.r.x1 + x.pick(1, r.r.w() - 1)) * M, py = (r.r.y1 + x.pick(1, r.r.d() - 1)) * M;
                if (wallPoints[size_t(f)].count({px, py}) || wallPoints[size_t(f - 1)].count({px, py})) continue;
                d << QStringLiteral("plan ") + Words({px, py, 0, 0, 3, 0, 0, 0, 0});
                shape << QStringLiteral("a post on floor %1 with nothing under it").arg(f);
                break;
            }
        }
        for (const Room& p : F.outdoor) {
            if (p.type != 6) continue;
            // The porch's outer corners, and its middle when two modules wide.
            std::vector<std::pair<int, int>> at;
            const Run& er = entrance.run;
            if (er.horizontal) {
                const int y = (er.outward > 0 ? p.r.y2 : p.r.y1) * M;
                for (int x = p.r.x1; x <= p.r.x2; ++x) at.push_back({x * M, y});
            } else {
                const int x = (er.outward > 0 ? p.r.x2 : p.r.x1) * M;
                for (int y = p.r.y1; y <= p.r.y2; ++y) at.push_back({x, y * M});
            }
            for (const auto& [x, y] : at)
                if (!wallPoints[size_t(f)].count({x, y})) shape << QStringLiteral("a %1 porch post").arg(post(x, y));
        }
    }
    out.description = d.join(u'\n') + u'\n';

    // Roofs. The top storey's block under a hip or a gable, over its walls
    // or over the eaves outline; each lower storey's parts the storey above
    // leaves: a hip over the whole block (under the storey above), or strips
    // along the setbacks (hips or lean-tos entered by 軒基準) against the
    // higher walls; the wing under a gable against the main block; the
    // porch under a hip.
    const auto box = [](const Rect& r, int grow) { return std::array<int, 4>{r.x1 * M - grow, r.y1 * M - grow, r.x2 * M + grow, r.y2 * M + grow}; };
    const int pitch = g.pick(3, 6);
    const bool overEaves = g.chance(50);
    shape << (overEaves ? "roofs over the eaves outline" : "roofs over the walls");
    const int grow = overEaves ? 480 : 0;
    {
        const Rect top = fl[size_t(storeys)].box;
        int form = g.chance(40) ? 0 : (top.w() >= top.d() ? 1 : 2);
        // A T plan's wing runs into a slope of the main roof, not its gable end.
        if (tPlan && form == wingSide) form = 0;
        const auto b = box(top, grow);
        // Saved: now and then a 入母屋 entered face by face over the eaves
        // outline a half module out: hips up a module from each corner, the
        // gables' verges from there to the ridge, the end faces' tops level
        // at the gables' foot.
        const auto e = box(top, 480);
        const bool alongX = top.w() >= top.d();
        const int L = alongX ? e[2] - e[0] : e[3] - e[1], D = alongX ? e[3] - e[1] : e[2] - e[0], k = M;
        const bool hipGable = saved && !court && !tPlan && v.chance(35) && L >= 3 * M && D >= 3 * M;
        if (court) {
            // Each part of the courtyard plan under a hip over its own eaves outline.
            for (const Rect& r : courtParts) {
                const auto c = box(r, grow);
                out.roofs.push_back({1, 0, c[0], c[1], c[2], c[3], pitch});
            }
            shape << "a hip over each part of the courtyard plan";
        } else if (hipGable) {
            const auto at = [&](int u, int w) { return alongX ? std::pair<int, int>{e[0] + u, e[1] + w} : std::pair<int, int>{e[0] + w, e[1] + u}; };
            const int h = D / 2;
            // The end faces first: a pick on a gable's foot then finds the
            // foot before the verges over it.
            out.faces.push_back({storeys, {at(L, 0), at(L, D), at(L - k, D - k), at(L - k, k)}});
            out.faces.push_back({storeys, {at(0, D), at(0, 0), at(k, k), at(k, D - k)}});
            out.faces.push_back({storeys, {at(0, 0), at(L, 0), at(L - k, k), at(L - k, h), at(k, h), at(k, k)}});
            out.faces.push_back({storeys, {at(L, D), at(0, D), at(k, D - k), at(k, h), at(L - k, h), at(L - k, D - k)}});
            // Each gable's foot, stored a ridge by the face tool, made 壁付.
            for (const int u : {L - k, k}) {
                const auto [px, py] = at(u, (k + h) / 2);
                out.kinds.push_back({storeys, px, py, 6});
            }
            shape << "a 入母屋 on top entered face by face";
        } else {
            out.roofs.push_back({storeys, form, b[0], b[1], b[2], b[3], pitch});
            shape << (form == 0 ? "a hip on top" : "a gable on top");
        }
    }
    for (int f = storeys - 1; f >= 1; --f) {
        const Rect lo = fl[size_t(f)].box, hi = fl[size_t(f + 1)].box;
        const bool setback = lo.x1 != hi.x1 || lo.x2 != hi.x2 || lo.y1 != hi.y1 || lo.y2 != hi.y2;
        if (!setback) continue;
        if (g.chance(25)) {
            const auto b = box(lo, grow);
            out.roofs.push_back({f, 0, b[0], b[1], b[2], b[3], 4});
            shape << QStringLiteral("a floor-%1 hip under the storey above").arg(f);
            continue;
        }
        const bool leanTo = g.chance(40);
        // North and south strips the block's whole width, east and west between them.
        struct Strip {
            Rect r;
            int eave;  // 0 N, 1 E, 2 S, 3 W
        };
        std::vector<Strip> strips;
        if (hi.y1 > lo.y1) strips.push_back({{lo.x1, lo.y1, lo.x2, hi.y1}, 0});
        if (hi.y2 < lo.y2) strips.push_back({{lo.x1, hi.y2, lo.x2, lo.y2}, 2});
        if (hi.x1 > lo.x1) strips.push_back({{lo.x1, hi.y1, hi.x1, hi.y2}, 3});
        if (hi.x2 < lo.x2) strips.push_back({{hi.x2, hi.y1, lo.x2, hi.y2}, 1});
        for (const Strip& s : strips) {
            if (balconySide[size_t(f)] == s.eave) continue;  // under the ベランダ of the storey above
            std::array<int, 4> b = box(s.r, 0);
            // The eaves outline beyond the block's outer sides only.
            if (s.r.x1 == lo.x1) b[0] -= grow;
            if (s.r.y1 == lo.y1) b[1] -= grow;
            if (s.r.x2 == lo.x2) b[2] += grow;
            if (s.r.y2 == lo.y2) b[3] += grow;
            out.roofs.push_back({f, leanTo ? 3 : 0, b[0], b[1], b[2], b[3], 4, s.eave});
        }
        shape << (leanTo ? QStringLiteral("floor-%1 lean-tos by 軒基準 against the storey above") : QStringLiteral("floor-%1 hips against the storey above")).arg(f);
    }
    if (wingSide > 0) {
        std::array<int, 4> b = box(wing, grow);
        if (wingSide == 1) b[0] = wing.x1 * M;
        else b[1] = wing.y1 * M;
        // The ridge away from the main block; extended, as often along it,
        // the gable's eave against the main block's higher wall.
        const bool eaveAgainst = extended && x.chance(50) && !tPlan;
        // A T plan's wing roof dragged on into the main block half a module
        // past where its ridge meets the main roof's slope (valleys there).
        if (tPlan) {
            const int reach = (wingSide == 1 ? wing.d() : wing.w()) * M / 2 + 480;
            if (wingSide == 1) b[0] = std::max(main.x2 * M - reach, (main.x1 + main.x2) * M / 2);
            else b[1] = std::max(main.y2 * M - reach, (main.y1 + main.y2) * M / 2);
        }
        out.roofs.push_back({1, (wingSide == 1) != eaveAgainst ? 1 : 2, b[0], b[1], b[2], b[3], pitch});
        shape << (eaveAgainst ? "a gable over the wing, its eave against the main block's wall" : "a gable over the wing against the main block");
    }
    for (const Room& p : fl[1].outdoor) {
        if (p.type != 6) continue;
        std::array<int, 4> b = box(p.r, 0);
        const Run& er = entrance.run;
        if (er.horizontal) {
            if (er.outward > 0) b[3] += grow / 2;
            else b[1] -= grow / 2;
            b[0] -= grow / 2, b[2] += grow / 2;
        } else {
            if (er.outward > 0) b[2] += grow / 2;
            else b[0] -= grow / 2;
            b[1] -= grow / 2, b[3] += grow / 2;
        }
        out.roofs.push_back({1, 0, b[0], b[1], b[2], b[3], 3});
        shape << "a porch hip";
    }
    out.shape = shape.join(QStringLiteral(", "));
    return out;
}

}  // namespace projgen
