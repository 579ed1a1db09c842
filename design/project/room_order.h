#pragma once
// Room table ordering: each floor's rooms grouped by room type, and within a
// type by the key of their room code.
#include <QtCore/QString>

namespace design {

// The two-character sort key of a room: "A1".."H9", "A/".."H/", or "00".
QString RoomKey(int roomType, int roomCode);
// Reorders the rooms of floors 1..ProjectSettings(9) (3 when outside 1..5).
void HeyaSort();

}  // namespace design
