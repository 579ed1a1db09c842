#pragma once
// Test cases of every program that tells outer walls from the room table: a
// square of one module (960 plan units) split by a diagonal wall into two
// triangular rooms, in each of the eight turns and mirrors of the plan, at
// several places of the plan, with the corners of each triangle stored in
// each of their six orders.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace split_square {

struct Corner {
    int x, y;
};

struct Case {
    std::string name;
    Corner wall[2];                          // the diagonal wall, end to end
    std::array<Corner, 4> outline;           // the square's corners in order
    std::array<std::array<Corner, 3>, 2> tri;  // the rooms' corners (fields 1-2, 3-4, 6-7)
};

inline std::vector<Case> Cases(int side = 960) {
    const int square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    const int orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
    const int places[][2] = {{0, 0}, {4800, 1920}, {5120, 2310}, {1234, 5678}, {-3000, 2000}, {20000, 15000}};
    std::vector<Case> out;
    for (int turn = 0; turn < 8; ++turn)
        for (const auto& at : places) {
            // Turns by quarters, the second four mirrored in x first.
            const auto place = [&](int corner) {
                int x = square[corner][0] * side, y = square[corner][1] * side;
                if (turn >= 4) x = -x;
                for (int q = 0; q < turn % 4; ++q) std::swap(x, y), x = -x;
                return Corner{at[0] + x, at[1] + y};
            };
            for (int o1 = 0; o1 < 6; ++o1)
                for (int o2 = 0; o2 < 6; ++o2) {
                    Case c;
                    c.name = "turn " + std::to_string(turn % 4) + (turn >= 4 ? " mirrored" : "") + " at " +
                             std::to_string(at[0]) + "," + std::to_string(at[1]) + " orders " +
                             std::to_string(o1) + " " + std::to_string(o2);
                    c.wall[0] = place(0), c.wall[1] = place(2);
                    for (int k = 0; k < 4; ++k) c.outline[size_t(k)] = place(k);
                    for (int t = 0; t < 2; ++t)
                        for (int k = 0; k < 3; ++k)
                            c.tri[size_t(t)][size_t(k)] = place(triangles[t][(t == 0 ? orders[o1] : orders[o2])[k]]);
                    out.push_back(c);
                }
        }
    return out;
}

}  // namespace split_square
