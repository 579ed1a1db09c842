#pragma once
// A grid over plan boxes: each box is listed, in the order it was added, in
// every cell its extent touches. A point or a range then names the few boxes
// that may hold it, in their table order, so a lookup that takes the first
// (or every) box holding a point gives the same answer as going through the
// whole table, at the cost of the boxes near the point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cg3d {

class BoxGrid {
public:
    struct Box {
        float x0, y0, x1, y1;  // x0 <= x1, y0 <= y1 (inclusive extent)
        int id;
    };

    void build(const std::vector<Box>& boxes) {
        offsets_.clear();
        ids_.clear();
        if (boxes.empty()) {
            cols_ = rows_ = 0;
            return;
        }
        minX_ = boxes[0].x0, minY_ = boxes[0].y0;
        float maxX = boxes[0].x1, maxY = boxes[0].y1;
        for (const Box& b : boxes) {
            minX_ = std::fmin(minX_, b.x0);
            minY_ = std::fmin(minY_, b.y0);
            maxX = std::fmax(maxX, b.x1);
            maxY = std::fmax(maxY, b.y1);
        }
        const int side = std::max(1, int(std::sqrt(double(boxes.size()))));
        cols_ = rows_ = side;
        cellW_ = maxX > minX_ ? (double(maxX) - minX_) / cols_ : 1.0;
        cellH_ = maxY > minY_ ? (double(maxY) - minY_) / rows_ : 1.0;
        std::vector<int> count(size_t(cols_ * rows_) + 1, 0);
        for (const Box& b : boxes)
            forCells(b, [&](int c) { ++count[size_t(c) + 1]; });
        for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
        offsets_ = count;
        ids_.resize(size_t(count.back()));
        for (const Box& b : boxes)
            forCells(b, [&](int c) { ids_[size_t(count[size_t(c)]++)] = b.id; });
    }

    // The ids of the boxes listed in the cell of (x, y), in the order added:
    // every box whose extent holds the point is among them. None for a
    // point that is not a number.
    template <class F>
    void at(float x, float y, F&& f) const {
        if (cols_ == 0 || std::isnan(x) || std::isnan(y)) return;
        const int c = row(y) * cols_ + col(x);
        for (int i = offsets_[size_t(c)]; i < offsets_[size_t(c) + 1]; ++i) f(ids_[size_t(i)]);
    }

    // The ids of the boxes listed in the cells the range touches, each once,
    // in ascending order: every box whose extent meets the range is among them.
    std::vector<int> in(float x0, float y0, float x1, float y1) const {
        std::vector<int> out;
        if (cols_ == 0 || std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return out;
        const int c0 = col(std::fmin(x0, x1)), c1 = col(std::fmax(x0, x1));
        const int r0 = row(std::fmin(y0, y1)), r1 = row(std::fmax(y0, y1));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const int k = r * cols_ + c;
                out.insert(out.end(), ids_.begin() + offsets_[size_t(k)], ids_.begin() + offsets_[size_t(k) + 1]);
            }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

private:
    // Cell of a coordinate, clamped into the grid; never decreasing as the
    // coordinate grows, so a box's cells cover every point of its extent.
    static int cell(float v, float origin, double size, int n) {
        const double t = (double(v) - double(origin)) / size;
        if (!(t >= 0)) return 0;
        if (t >= double(n)) return n - 1;
        return std::min(n - 1, int(t));
    }
    int col(float x) const { return cell(x, minX_, cellW_, cols_); }
    int row(float y) const { return cell(y, minY_, cellH_, rows_); }
    template <class F>
    void forCells(const Box& b, F&& f) const {
        if (std::isnan(b.x0) || std::isnan(b.y0) || std::isnan(b.x1) || std::isnan(b.y1)) return;
        for (int r = row(b.y0); r <= row(b.y1); ++r)
            for (int c = col(b.x0); c <= col(b.x1); ++c) f(r * cols_ + c);
    }

    float minX_ = 0, minY_ = 0;
    double cellW_ = 1, cellH_ = 1;
    int cols_ = 0, rows_ = 0;
    std::vector<int> offsets_, ids_;
};

}  // namespace cg3d
