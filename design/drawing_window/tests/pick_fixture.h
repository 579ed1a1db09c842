#pragma once
// A completed pick of the plan window as the input procedures find it: the
// tool and its pick style, the picked points 1.. in canvas units, the last
// one also the cursor, and the pick step back at 0.
#include "design/shell/shell_state.h"
#include "design/state.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace design::test {

inline void SetPicks(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
    PickState.subCommand = static_cast<int16_t>(tool);
    PickState.pickStyle = static_cast<int16_t>(style);
    int i = 0;
    for (const auto& p : points) {
        ++i;
        PickState.x[i] = p[0];
        PickState.y[i] = p[1];
        CursorPos.x = p[0];
        CursorPos.y = p[1];
    }
    PickState.pickStep = 0;
}

}  // namespace design::test
