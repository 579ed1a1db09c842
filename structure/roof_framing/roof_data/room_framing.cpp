// The first framing of a new roof framing plan from the plan's rooms: beams
// on every room edge (on the room's floor and the floor below), and under the
// rectangular rooms of upper floors splitting beams and joists.
#include "base/numbers.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <cstdlib>
#include <utility>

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

void RoomJoists(int floor, int x1, int y1, int x2, int y2, int type, int westernPitch, int japanesePitch,
                int module) {
    if (floor == 1 || type == 12 || type == 15) return;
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
        if (f >= run.floors()) break;
    }
    CurrentFloor = 1;
}

}  // namespace structure::roof_data
