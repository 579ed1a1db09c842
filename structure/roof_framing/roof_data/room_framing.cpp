// The first framing of a new roof framing plan from the plan's rooms: beams
// on every room edge (on the room's floor and the floor below), and under the
// rectangular rooms of upper floors splitting beams and joists.
#include "base/numbers.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace structure::roof_data {

namespace {

// Joists under a room of the floor above: western (洋根太) and Japanese (和根太).
constexpr int RoomJoistWestern = 4, RoomJoistJapanese = 5;

// Appends a member with its ends in order to the floor; a full floor drops it.
void AddFramingMember(int floor, int xa, int ya, int xb, int yb, int kind) {
    if (xa > xb) std::swap(xa, xb), std::swap(ya, yb);
    if (xa == xb && ya > yb) std::swap(ya, yb);
    const int m = RoofFramingCount(floor);
    if (m > RoofFramingCapacity) return;
    const int v[6] = {xa, ya, xb, yb, kind, 0};
    int16_t w[6];
    for (int k = 0; k < 6; ++k) w[k] = base::I16(static_cast<long long>(v[k]));
    for (int k = 0; k < 6; ++k) RoofFramingTable(floor, k + 1, m) = w[k];
    RoofFramingCount(floor) = int16_t(m + 1);
}

void RoomEdgeMember(int floor, int xa, int ya, int xb, int yb) {
    AddFramingMember(floor, xa, ya, xb, yb, koya_kind::Beam);
    if (floor != 1) AddFramingMember(floor - 1, xa, ya, xb, yb, koya_kind::Beam);
}

// Whether a stair of floor f rises into its box from the floor below: a
// stair room of floor f - 1 overlaps it (階段設定 stores a stair on both the
// floors it joins). Such a stair opens floor f; one that rises from floor f
// to the floor above stands on floor f, which is whole under it.
bool StairFromBelow(int f, int x1, int y1, int x2, int y2) {
    const int g = f - 1;
    if (g < 1 || !RoomCount.InBounds(g)) return false;
    const int lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    for (int r = 1; r < RoomCount(g) && RoomTable.InBounds(8, g, r); ++r) {
        if (std::abs(RoomTable(5, g, r)) != 12) continue;
        const int ax = RoomTable(1, g, r), ay = RoomTable(2, g, r), bx = RoomTable(3, g, r), by = RoomTable(4, g, r);
        int qlx = std::min(ax, bx), qhx = std::max(ax, bx), qly = std::min(ay, by), qhy = std::max(ay, by);
        if (RoomTable(8, g, r) >= 10000) {
            qlx = std::min(qlx, int(RoomTable(6, g, r))), qhx = std::max(qhx, int(RoomTable(6, g, r)));
            qly = std::min(qly, int(RoomTable(7, g, r))), qhy = std::max(qhy, int(RoomTable(7, g, r)));
        }
        if (std::min(hx, qhx) - std::max(lx, qlx) > 10 && std::min(hy, qhy) - std::max(ly, qly) > 10) return true;
    }
    return false;
}

void RoomJoists(int floor, int x1, int y1, int x2, int y2, int type, int westernPitch, int japanesePitch,
                int module) {
    if (floor == 1 || type == 15) return;
    // A stair opens the floor it rises through, not the one it stands on.
    if (type == 12 && StairFromBelow(floor, x1, y1, x2, y2)) return;
    const int below = floor - 1;
    const int dx = x2 - x1, dy = y2 - y1;
    int direction;
    bool split = false;
    if (std::abs(dx) <= 480) {
        direction = 1;
    } else if (std::abs(dy) <= 480) {
        direction = 2;
    } else {
        direction = dy > dx ? 1 : 2;
        split = !(std::abs(dx) <= 960 && std::abs(dy) <= 960);
    }
    if (split) {
        bool acrossX;
        if (dy == 1920) acrossX = true;
        else if (dx == 1920) acrossX = false;
        else if (dy > 1920) acrossX = false;
        else if (dx > 1920) acrossX = true;
        else acrossX = dy > dx;
        if (acrossX) {
            direction = 1;
            int xs = x1 + 960;
            AddFramingMember(below, xs, y1, xs, y2, koya_kind::Beam);
            while (x2 > xs + 960) {
                xs += 960;
                AddFramingMember(below, xs, y1, xs, y2, koya_kind::Beam);
            }
        } else {
            direction = 2;
            int ys = y1 + 960;
            AddFramingMember(below, x1, ys, x2, ys, koya_kind::Beam);
            while (y2 > ys + 960) {
                ys += 960;
                AddFramingMember(below, x1, ys, x2, ys, koya_kind::Beam);
            }
        }
    }
    const bool japanese = type == 2;
    const int kind = japanese ? RoomJoistJapanese : RoomJoistWestern;
    const int step = base::CInt(48.0 / module * (japanese ? japanesePitch : westernPitch) * 20.0);
    if (direction == 1) {
        AddFramingMember(below, x1, y1 + 10, x2, y1 + 10, kind);
        AddFramingMember(below, x1, y2 - 10, x2, y2 - 10, kind);
        const int a = y1 + 10, b = y2 - 10;
        if (step >= 1)
            for (int i = 1;; ++i) {
                const int y = a + i * step;
                AddFramingMember(below, x1, y, x2, y, kind);
                if (y >= b - step) break;
            }
    } else {
        AddFramingMember(below, x1 + 10, y1, x1 + 10, y2, kind);
        AddFramingMember(below, x2 - 10, y1, x2 - 10, y2, kind);
        const int a = x1 + 10, b = x2 - 10;
        if (step >= 1)
            for (int i = 1;; ++i) {
                const int x = a + i * step;
                AddFramingMember(below, x, y1, x, y2, kind);
                if (x >= b - step) break;
            }
    }
}

// Whether the plan point lies on or inside the outline of face k (2 units of slack on the outline).
bool FaceHolds(const RoofDataRun& run, int k, double x, double y) {
    const int n = run.faceVertexCount(k);
    bool odd = false;
    for (int v = 1; v <= n; ++v) {
        const double ax = run.vertexX(k, v), ay = run.vertexY(k, v);
        const double bx = run.vertexX(k, v + 1), by = run.vertexY(k, v + 1);
        const double len = std::hypot(bx - ax, by - ay);
        if (len > 0) {
            const double t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (len * len);
            if (t >= 0 && t <= 1 && std::abs((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len <= 2) return true;
        }
        if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) odd = !odd;
    }
    return odd;
}

// A beam under each post of floor f that stands free of the floor's walls
// and rooms (a porch post) under a roof of the floor: along the roof's eaves
// through the post, from one side of the roof face to the other. The roof's
// rafters bear on it, and the post carries it, as the walls carry the
// eaves of the house.
void PostBeams(const RoofDataRun& run, int f) {
    shared::geometry::UpperStorey rooms;  // the floor's own rooms, and its wall lines
    for (int r = 1; r < RoomCount(f) && RoomTable.InBounds(8, f, r); ++r)
        rooms.AddRoom(RoomTable(1, f, r), RoomTable(2, f, r), RoomTable(3, f, r), RoomTable(4, f, r), RoomTable(5, f, r),
                      RoomTable(6, f, r), RoomTable(7, f, r), RoomTable(8, f, r));
    for (int i = 1; i < PlanElementCount(f) && PlanElementTable.InBounds(5, f, i); ++i)
        rooms.AddElement(PlanElementTable(1, f, i), PlanElementTable(2, f, i), PlanElementTable(3, f, i),
                         PlanElementTable(4, f, i), PlanElementTable(5, f, i));
    for (int i = 1; i < PlanElementCount(f) && PlanElementTable.InBounds(5, f, i); ++i) {
        const int code = PlanElementTable(5, f, i), kind = code % 100;
        // A post: plain, or of a size of its own, square or round.
        if (code <= 0 || (code / 100) % 10 == 3 || (kind != 3 && (kind < 12 || kind > 17))) continue;
        const double px = PlanElementTable(1, f, i), py = PlanElementTable(2, f, i);
        if (rooms.Holds(px, py)) continue;  // in a room or on a wall: the floor's own framing carries it
        // The faces over the post whose eaves lie nearest to it.
        struct Line {
            double ax, ay, bx, by;
        };
        std::vector<std::pair<double, Line>> found;
        for (int k = 1; k <= std::min(run.faceNext - 1, MaxFaces); ++k) {
            const int n = run.faceVertexCount(k);
            if (n < 3 || run.faceFloor(k) != f || !FaceHolds(run, k, px, py)) continue;
            const std::vector<EavesEdge> eaves = EavesEdges(run, k);
            if (eaves.empty()) continue;
            const int p = eaves[0].vertex, q = p + 1 > n ? 1 : p + 1;
            const double ex = run.vertexX(k, q) - run.vertexX(k, p), ey = run.vertexY(k, q) - run.vertexY(k, p);
            const double el = std::hypot(ex, ey);
            if (el == 0) continue;
            const double apart =
                std::abs(ex * (py - run.vertexY(k, p)) - ey * (px - run.vertexX(k, p))) / el;
            // The line through the post along the eaves, as far as the face reaches.
            double lo = 0, hi = 0;
            for (int v = 1; v <= n; ++v) {
                const double ax = run.vertexX(k, v), ay = run.vertexY(k, v);
                const double dx = run.vertexX(k, v + 1) - ax, dy = run.vertexY(k, v + 1) - ay;
                const double det = ex * dy - ey * dx;
                if (det == 0) continue;
                const double t = ((ax - px) * dy - (ay - py) * dx) / det;  // along the eaves, in eaves lengths
                const double u = ((ax - px) * ey - (ay - py) * ex) / det;   // along the edge
                if (u < -1e-9 || u > 1 + 1e-9) continue;
                lo = std::min(lo, t), hi = std::max(hi, t);
            }
            if ((hi - lo) * el < 20) continue;
            found.push_back({apart, {px + lo * ex, py + lo * ey, px + hi * ex, py + hi * ey}});
        }
        double nearest = 1e300;
        for (const auto& [d, l] : found) nearest = std::min(nearest, d);
        for (const auto& [d, l] : found) {
            if (d > nearest + 1) continue;
            const int xa = base::CInt(l.ax), ya = base::CInt(l.ay), xb = base::CInt(l.bx), yb = base::CInt(l.by);
            bool there = false;
            for (int m = 1; m < RoofFramingCount(f) && !there; ++m) {
                if (RoofFramingTable(f, 5, m) != koya_kind::Beam) continue;
                const int a[4] = {RoofFramingTable(f, 1, m), RoofFramingTable(f, 2, m), RoofFramingTable(f, 3, m),
                                  RoofFramingTable(f, 4, m)};
                const auto near = [](int u, int v) { return std::abs(u - v) <= 9; };
                there = (near(a[0], xa) && near(a[1], ya) && near(a[2], xb) && near(a[3], yb)) ||
                        (near(a[0], xb) && near(a[1], yb) && near(a[2], xa) && near(a[3], ya));
            }
            if (!there) AddFramingMember(f, xa, ya, xb, yb, koya_kind::Beam);
        }
    }
}

}  // namespace

void FramingFromRooms(const RoofDataRun& run) {
    AllocateTable(StructTable::RoofFraming);
    const int western = run.pitch[10] <= 0 ? 300 : run.pitch[10];
    const int japanese = run.pitch[11] <= 0 ? 450 : run.pitch[11];
    for (int f = 1; f <= MaxFloors; ++f) {
        CurrentFloor = int16_t(f);
        for (int r = 1; r <= RoomCount(f) - 1; ++r) {
            const int t = RoomTable(5, f, r);
            if (std::abs(t) > 100 || t == 0 || t == 6 || t == 18 || t == 19) continue;
            auto v = [&](int k) { return int(RoomTable(k, f, r)); };
            if (v(8) >= 10000) {
                RoomEdgeMember(f, v(1), v(2), v(3), v(4));
                RoomEdgeMember(f, v(3), v(4), v(6), v(7));
                RoomEdgeMember(f, v(1), v(2), v(6), v(7));
            } else {
                RoomEdgeMember(f, v(1), v(2), v(3), v(2));
                RoomEdgeMember(f, v(1), v(2), v(1), v(4));
                RoomEdgeMember(f, v(1), v(4), v(3), v(4));
                RoomEdgeMember(f, v(3), v(2), v(3), v(4));
                RoomJoists(f, v(1), v(2), v(3), v(4), t, western, japanese, run.module);
            }
        }
        PostBeams(run, f);
        if (f >= run.floors()) break;
    }
    CurrentFloor = 1;
}

}  // namespace structure::roof_data
