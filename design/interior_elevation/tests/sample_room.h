#pragma once
// The room the interior-elevation tests develop: 2 x 3 modules (1820 mm)
// with a sliding window on its upper wall, a hinged door on its right wall,
// a column at its upper left corner and a hanging wall over the lower part
// of its left side. A neighbouring room's wall lies beyond the right wall.
#include "design/interior_elevation/room_pick.h"

#include <vector>

namespace design::interior_elevation::testing {

inline TenkRoomRow SampleRoomRow() { return {1920, 1920, 3840, 4800, 1, 0, 0, 1}; }

inline std::vector<TenkElemRow> SampleElements() {
    return {
        {1920, 1920, 3840, 1920, 1, 0, 0, 0, 0},
        {3840, 1920, 3840, 4800, 1, 0, 0, 0, 0},
        {1920, 4800, 3840, 4800, 1, 0, 0, 0, 0},
        {1920, 1920, 1920, 3840, 1, 0, 0, 0, 0},
        {2400, 1920, 3360, 1920, 2, 0, 1100, 2000, 0},
        {3840, 3360, 3840, 4080, 4, 0, 2000, 2000, 0},
        {1920, 1920, 0, 0, 3, 0, 0, 0, 0},
        {1920, 3840, 1920, 4800, 8, 0, 0, 0, 0},
        {4800, 1920, 4800, 4800, 1, 0, 0, 0, 0},
    };
}

}  // namespace design::interior_elevation::testing
