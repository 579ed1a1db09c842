#pragma once
// Picks made by hand for the input procedures' tests.
#include "design/shell/shell_state.h"
#include "design/state.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace design::testing {

// One completed pick of `tool` in pick style `style`: the points (canvas
// units) become the picked points 1, 2 ..., the last one the cursor too.
// Only the first `kept` points are stored as picked points (the editors'
// drawing window hands over two; a later click is the cursor alone).
// Returns how many points there were; the pick step is the caller's.
inline int SetPicks(int tool, int style, std::initializer_list<std::array<float, 2>> points, int kept = 20) {
    PickState.subCommand = static_cast<int16_t>(tool);
    PickState.pickStyle = static_cast<int16_t>(style);
    int i = 0;
    for (const auto& p : points) {
        ++i;
        if (i <= kept) {
            PickState.x[i] = p[0];
            PickState.y[i] = p[1];
        }
        CursorPos.x = p[0];
        CursorPos.y = p[1];
    }
    return i;
}

}  // namespace design::testing
