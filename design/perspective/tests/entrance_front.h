#pragma once
// A test plan of the models' entrance joins, shared by the exterior, the
// bird's-eye and the interior builds: a box 2880 x 1440 with an entrance door
// (fitting `code`: the shipped library draws 81 and 82 and holds no drawing
// for 85) and runs of joined parts beside it, listed after the door and
// before it, one 39 and one 40 off its end; a part of the lowered entrance
// floor with no door beside it; and marked elements without heights that
// reach a donor through a chain of others. Tiled at a pitch of its width
// its copies share walls.
#include <array>
#include <vector>

namespace design::pers_test {

using FrontElement = std::array<int, 8>;  // x1 y1 x2 y2 f5 f6 f7 f8

inline std::vector<FrontElement> EntranceFront(int dx, int dy, int code) {
    std::vector<FrontElement> rows = {
        {0, 0, 2880, 0, 1, 0, 0, 0},
        {2880, 0, 2880, 1440, 1, 0, 0, 0},
        {2880, 1440, 0, 1440, 1, 0, 0, 0},
        {0, 1440, 0, 0, 1, 0, 0, 0},
        {960, 0, 1440, 0, 4, 44, 2000, 2100},        // before the door: never chains over it
        {1440, 0, 1920, 0, 4, code, 2000, 2100},     // the door
        {1920, 0, 2160, 0, 4, 144, 2000, 2100},      // its right part, hand 1
        {2190, 0, 2400, 0, 4, 244, 2000, 2100},      // chained over the right part (30 off)
        {720, 0, 955, 0, 4, 44, 2000, 2100},         // touching the left part only
        {2439, 0, 2600, 0, 4, 44, 2000, 2100},       // 39 past the chain's end
        {2880, 240, 2880, 480, 4, 44, 2000, 2100},   // 40 off the entrance beside it: a lowered entrance door
        {2880, 520, 2880, 960, 2, 1085, 1800, 2000}, // a sliding entrance with an option digit
        {2880, 960, 2880, 1200, 2, 44, 1800, 2000},
        {0, 400, 0, 700, 4, 44, -1, 2000},           // a part asking for a library fitting
        {300, 1440, 600, 1440, 301, 0, 0, 0},        // marked: no heights
        {630, 1440, 900, 1440, 301, 0, 0, 2000},     // touching it, half its heights
        {930, 1440, 1200, 1440, 301, 0, 900, 2000},  // the donor, reached through the one before
        {1240, 1440, 1500, 1440, 301, 0, 0, 0},      // 40 off that donor, reaching the next
        {1500, 1440, 1500, 1200, 301, 0, 0, 0},      // through this one
        {1500, 1200, 1500, 1000, 301, 0, 700, 1900},
    };
    for (FrontElement& r : rows) r[0] += dx, r[2] += dx, r[1] += dy, r[3] += dy;
    return rows;
}

}  // namespace design::pers_test
