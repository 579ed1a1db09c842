#pragma once
// The take-off's boxes (closed, in whole units, known by their positions in
// the list) over the shared plan-box grid, its cell chosen from the boxes.
#include <cstddef>
#include <vector>

#include "shared/geometry/box_grid.h"

namespace structure {

class BoxGrid {
public:
    struct Box {
        int x1, y1, x2, y2;  // closed; a box with x1 > x2 or y1 > y2 is empty
        bool empty() const { return x1 > x2 || y1 > y2; }
    };

    explicit BoxGrid(const std::vector<Box>& boxes) {
        std::vector<shared::geometry::BoxGrid::Box> all;
        all.reserve(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            all.push_back({double(boxes[i].x1), double(boxes[i].y1), double(boxes[i].x2), double(boxes[i].y2), int(i)});
        grid_ = shared::geometry::BoxGrid::Over(all, 16);
    }

    // The boxes that meet q, in their order; none for an empty q.
    void Meeting(const Box& q, std::vector<int>& out) const {
        if (q.empty()) return out.clear();
        grid_.Meeting(q.x1, q.y1, q.x2, q.y2, out);
    }

private:
    shared::geometry::BoxGrid grid_;
};

}  // namespace structure
