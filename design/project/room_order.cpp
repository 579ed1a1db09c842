/*
 * Reorders each floor's room rows by type and, within a type, by the place of their key in a list
 * built from that floor. The rows are copied first, then row numbers are gathered key by key and
 * again type by type, and the copies are written back in that order. Rooms equal in both keep
 * their earlier order. RoomKey gives the key as text, RoomKeyCode as a number for the sorting; the
 * two must follow the same rules.
 */
#include "design/project/room_order.h"

#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QStringList>
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace design {

namespace {
using Room = std::array<int16_t, 8>;
constexpr int KeyPlaces = 73;  // place 0 ("00") and 72 letter keys
}  // namespace

QString RoomKey(int roomType, int roomCode) {
    // The ten-thousands are dropped, so 10011 and 11 both give "A1". The tens choose the letter
    // and the units the digit, with "/" for 0: code 10 gives "A/".
    const int c = roomCode % 10000;
    if (roomType >= 1 && roomType <= 21 && c != 0 && c / 10 >= 1 && c / 10 <= 8) {
        const int digit = c % 10;
        return QString(QChar(64 + c / 10)) + (digit == 0 ? QChar('/') : QChar('0' + digit));
    }
    return QStringLiteral("00");
}

namespace {
// RoomKey's two characters as one number; numbers order as the keys do.
int RoomKeyCode(int roomType, int roomCode) {
    const int c = roomCode % 10000;
    if (roomType >= 1 && roomType <= 21 && c != 0 && c / 10 >= 1 && c / 10 <= 8) {
        const int digit = c % 10;
        // The letter sits above the second character, so it decides first; "/" comes just before
        // "0" in character order, which puts "A/" before "A1".
        return ((64 + c / 10) << 16) | (digit == 0 ? '/' : '0' + digit);
    }
    return ('0' << 16) | '0';
}
}  // namespace

void HeyaSort() {
    int floors = ProjectSettings(9);
    if (floors < 1 || floors > 5) floors = 3;
    for (int f = 1; f <= floors; ++f) {
        const int n = std::min<int>(RoomNext(f) - 1, RoomTable.UBound(3));
        if (n < 1) continue;
        // Rows 1..n of the floor, fields 1-8 side by side (bounds checked for rows 1 and 2).
        int16_t* const first = &RoomTable(1, f, 1);
        const std::ptrdiff_t stride = n >= 2 ? &RoomTable(1, f, 2) - first : 0;
        const auto rowOf = [&](int i) { return first + static_cast<std::ptrdiff_t>(i - 1) * stride; };
        // Copies are needed because the rows are overwritten in place at the end; index 0 is
        // unused.
        std::vector<Room> rooms(n + 1);
        std::vector<int> keys(n + 1);
        for (int i = 1; i <= n; ++i) {
            std::copy_n(rowOf(i), 8, rooms[i].begin());
            keys[i] = RoomKeyCode(rooms[i][4], rooms[i][7]);
        }
        std::vector<int> list{RoomKeyCode(0, 0)};
        for (int i = 1; i <= n; ++i) {
            if (std::find(list.begin(), list.end(), keys[i]) != list.end()) continue;
            // A floor with more keys than the list holds keeps the rest after the last place.
            if (static_cast<int>(list.size()) >= KeyPlaces) {
                list.push_back(keys[i]);
                continue;
            }
            const int last = static_cast<int>(list.size()) - 1;
            // A new key is compared with the last one alone and goes directly before it or behind
            // it. C1, B1, A1 thus give the list 00, B1, A1, C1, and the rooms follow that order.
            if (keys[i] < list[last]) list.insert(list.begin() + last, keys[i]);
            else list.push_back(keys[i]);
        }
        // Without a letter key the floor is left exactly as it is, not even grouped by type.
        if (list.size() == 1) continue;
        std::vector<int> order;
        order.reserve(n);
        // The list holds each key once and covers all rooms, so every row number enters order
        // exactly once.
        for (const int key : list)
            for (int i = 1; i <= n; ++i)
                if (keys[i] == key) order.push_back(i);
        std::vector<int> final;
        final.reserve(n);
        for (int t = 1; t <= 21; ++t)
            for (int i : order)
                if (rooms[i][4] == t) final.push_back(i);
        // Types outside 1 to 21 come last; with them final has n entries, as the write-back needs.
        for (int i : order)
            if (rooms[i][4] < 1 || rooms[i][4] > 21) final.push_back(i);
        for (int j = 1; j <= n; ++j) std::copy_n(rooms[final[j - 1]].begin(), 8, rowOf(j));
    }
}

}  // namespace design
