/*
 * Remembers edges already drawn by x and depth; once the list is full, new edges still pass but go
 * unrecorded.
 */
#include "design/interior_elevation/corner_edges.h"

namespace design::interior_elevation {

bool CornerList::Take(int16_t x, int16_t depth) {
    for (const Row& r : rows_)
        if (r.x == x && depth >= r.depth) return false;
    if (static_cast<int>(rows_.size()) < kRows) rows_.push_back({x, depth});
    return true;
}

}  // namespace design::interior_elevation
