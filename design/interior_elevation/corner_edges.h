#pragma once
// Corner edges of a face: each column side shows as one vertical edge from
// the ceiling line to the floor line, drawn once per position: a side at the
// same x seen from the same or a farther depth is not drawn again.
#include <cstdint>
#include <vector>

namespace design::interior_elevation {

class CornerList {
public:
    static constexpr int kRows = 99;  // rows registered at most

    // True when the edge at (x, depth) is to be drawn; registers it while
    // there is room (a full list still draws, without registering).
    bool Take(int16_t x, int16_t depth);
    int count() const { return static_cast<int>(rows_.size()); }

private:
    struct Row {
        int16_t x, depth;
    };
    std::vector<Row> rows_;
};

}  // namespace design::interior_elevation
