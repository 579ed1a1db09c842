#include "design/project/room_order.h"

#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QStringList>
#include <array>
#include <vector>

namespace design {

namespace {
using Room = std::array<int16_t, 8>;
constexpr int KeyPlaces = 73;  // place 0 ("00") and 72 letter keys
}  // namespace

QString RoomKey(int roomType, int roomCode) {
    const int c = roomCode % 10000;
    if (roomType >= 1 && roomType <= 21 && c != 0 && c / 10 >= 1 && c / 10 <= 8) {
        const int digit = c % 10;
        return QString(QChar(64 + c / 10)) + (digit == 0 ? QChar('/') : QChar('0' + digit));
    }
    return QStringLiteral("00");
}

void HeyaSort() {
    int floors = ProjectSettings(9);
    if (floors < 1 || floors > 5) floors = 3;
    for (int f = 1; f <= floors; ++f) {
        const int n = std::min<int>(RoomNext(f) - 1, RoomTable.UBound(3));
        if (n < 1) continue;
        std::vector<Room> rooms(n + 1);
        std::vector<QString> keys(n + 1);
        for (int i = 1; i <= n; ++i) {
            for (int k = 0; k < 8; ++k) rooms[i][k] = RoomTable(k + 1, f, i);
            keys[i] = RoomKey(rooms[i][4], rooms[i][7]);
        }
        QStringList list{QStringLiteral("00")};
        for (int i = 1; i <= n; ++i) {
            if (list.contains(keys[i])) continue;
            // A floor with more keys than the list holds keeps the rest after the last place.
            if (list.size() >= KeyPlaces) {
                list.append(keys[i]);
                continue;
            }
            const int last = static_cast<int>(list.size()) - 1;
            if (keys[i] < list[last]) list.insert(last, keys[i]);
            else list.append(keys[i]);
        }
        if (list.size() == 1) continue;
        std::vector<int> order;
        order.reserve(n);
        for (const QString& key : list)
            for (int i = 1; i <= n; ++i)
                if (keys[i] == key) order.push_back(i);
        std::vector<int> final;
        final.reserve(n);
        for (int t = 1; t <= 21; ++t)
            for (int i : order)
                if (rooms[i][4] == t) final.push_back(i);
        for (int i : order)
            if (rooms[i][4] < 1 || rooms[i][4] > 21) final.push_back(i);
        for (int j = 1; j <= n; ++j)
            for (int k = 0; k < 8; ++k) RoomTable(k + 1, f, j) = rooms[final[j - 1]][k];
    }
}

}  // namespace design
