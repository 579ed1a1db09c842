#pragma once
// Plausible houses drawn from a seed, in the shapes users enter: a main block
// with a wing or a setback, a corner cut at 45 degrees with a triangular
// room, one to three storeys, walls drawn whole through their openings or
// split at them, bays as a group or a sash alone, free posts in rooms and
// under porch eaves, porches, a recessed balcony, a 吹抜, a lowered entrance
// door. The house comes as a description (house_gen.h's format) and the
// roofs to enter over it, as the roof palette enters them.
#include <QtCore/QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace projgen {

// A roof entered over the house: form 0 寄せ棟, 1 切妻横分割, 2 切妻縦分割
// (one-step boxes dragged from a to b), 3 a lean-to entered by 軒基準 (the
// box's four corners, then its eave side: 0 north, 1 east, 2 south,
// 3 west). Plan units from the north-west corner of floor 1's walls; pitch
// in 寸.
struct RandomRoof {
    int floor, form;
    int ax, ay, bx, by;
    int pitch;
    int eave = 0;
};

// A straight stair entered with 階段設定 (tool 20): the two ends of its
// foot, then the third point across the flight (plan units as the roofs'),
// on `floor` going up and on the floor above going down.
struct RandomStair {
    int floor;
    int ax, ay, bx, by, cx, cy;
};

// A room dragged with 部屋割's room tool (the palette's tool number: 13
// 吹抜, 16 ベランダ) from (ax, ay) to (bx, by) on `floor`, plan units as the
// roofs'. The tool stores the row and its marks as the program does.
struct RandomRoom {
    int floor, tool;
    int ax, ay, bx, by;
};

// A roof face entered with 屋根面作成 by 軒基準: its outline picked corner by
// corner and back to the first, then the eave (the edge from the first
// corner to the second) picked at its middle; plan units as the roofs'.
struct RandomFace {
    int floor;
    std::vector<std::pair<int, int>> outline;
};

// A roof line picked with 設定内容を表示する線 (roof tool 7) at (x, y) on
// `floor` and given `kind` by 種類変更: as a user marks a 入母屋's gable
// foot, which the face tool stores as a ridge, 壁付 (6).
struct RandomKindChange {
    int floor, x, y, kind;
};

struct RandomHouse {
    QString code;         // the project code
    QString description;  // the house in house_gen.h's format, placed on the hand-entry lattice
    std::vector<RandomRoof> roofs;
    std::vector<RandomStair> stairs;  // entered with the roofs, before the plan is saved
    std::vector<RandomRoom> rooms;    // entered with the room tool before the stairs
    std::vector<RandomFace> faces;    // entered face by face after the roofs
    std::vector<RandomKindChange> kinds;  // changed after the faces
    QString shape;        // what the house holds, in a few words
};

// The seeds from which the houses also take the shapes added later (drawn
// from a stream of their own, so the houses of the seeds below keep theirs):
// stairs in rooms, courtyard plans (コの字, ロの字), corners cut at 1:2,
// posts in upper rooms with nothing under them, a wing's gable with its eave
// against the main block's wall.
inline constexpr uint32_t kExtendedSeeds = 10000;

// The seeds from which the houses are made as the design program saves them
// (a stream of their own again): stairs entered with 階段設定 on both floors
// they join, in halls of their own, up to a third storey; ベランダ over
// rooms of the storey below with no walls of their own and the 吹抜 entered
// with the room tool; T plans, a wing off the middle of a side whose roof
// runs into the main roof and meets it in valleys; a 入母屋 on top entered
// face by face.
inline constexpr uint32_t kSavedSeeds = 20000;

// The house of a seed; the same seed gives the same house.
RandomHouse MakeRandomHouse(uint32_t seed);

}  // namespace projgen
