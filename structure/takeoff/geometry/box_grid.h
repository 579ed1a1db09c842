#pragma once
// Boxes filed in a grid of cells, for finding the boxes that meet a query
// box without looking at all of them. A box over many cells is kept apart
// and looked at for every query.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace structure {

class BoxGrid {
public:
    struct Box {
        int x1, y1, x2, y2;  // closed; a box with x1 > x2 or y1 > y2 is empty
        bool empty() const { return x1 > x2 || y1 > y2; }
        bool meets(const Box& b) const { return x1 <= b.x2 && b.x1 <= x2 && y1 <= b.y2 && b.y1 <= y2; }
    };

    // The boxes are known by their positions in `boxes`.
    explicit BoxGrid(std::vector<Box> boxes) : boxes_(std::move(boxes)) {
        int n = 0;
        Box all{0, 0, -1, -1};
        for (const Box& b : boxes_) {
            if (b.empty()) continue;
            all = n++ == 0 ? b : Box{std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2),
                                     std::max(all.y2, b.y2)};
        }
        if (n == 0) return;
        // About one cell a box over the extent of them all.
        const double w = double(all.x2) - all.x1 + 1, h = double(all.y2) - all.y1 + 1;
        side_ = std::max(1, int(std::ceil(std::sqrt(w * h / n))));
        x0_ = all.x1, y0_ = all.y1;
        cols_ = (all.x2 - all.x1) / side_ + 1, rows_ = (all.y2 - all.y1) / side_ + 1;
        start_.assign(std::size_t(cols_) * std::size_t(rows_) + 1, 0);
        auto each = [&](auto&& cell) {
            for (std::size_t i = 0; i < boxes_.size(); ++i) {
                const Box& b = boxes_[i];
                if (b.empty() || Big(b)) continue;
                for (int r = (b.y1 - y0_) / side_; r <= (b.y2 - y0_) / side_; ++r)
                    for (int c = (b.x1 - x0_) / side_; c <= (b.x2 - x0_) / side_; ++c)
                        cell(std::size_t(r) * std::size_t(cols_) + std::size_t(c), int(i));
            }
        };
        each([&](std::size_t k, int) { ++start_[k + 1]; });
        for (std::size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        index_.resize(std::size_t(start_.back()));
        each([&](std::size_t k, int i) { index_[std::size_t(fill[k]++)] = i; });
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            if (!boxes_[i].empty() && Big(boxes_[i])) big_.push_back(int(i));
    }

    // The boxes that meet q, in their order.
    void Meeting(const Box& q, std::vector<int>& out) const {
        out.clear();
        if (cols_ == 0 || q.empty()) return;
        for (int i : big_)
            if (boxes_[std::size_t(i)].meets(q)) out.push_back(i);
        const int c0 = std::max(0, Cell(q.x1 - x0_)), c1 = std::min(cols_ - 1, Cell(q.x2 - x0_));
        const int r0 = std::max(0, Cell(q.y1 - y0_)), r1 = std::min(rows_ - 1, Cell(q.y2 - y0_));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t k = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
                for (int j = start_[k]; j < start_[k + 1]; ++j)
                    if (boxes_[std::size_t(index_[std::size_t(j)])].meets(q)) out.push_back(index_[std::size_t(j)]);
            }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    int Cell(int d) const { return d >= 0 ? d / side_ : -((-d + side_ - 1) / side_); }
    bool Big(const Box& b) const {
        return double((b.x2 - x0_) / side_ - (b.x1 - x0_) / side_ + 1) * ((b.y2 - y0_) / side_ - (b.y1 - y0_) / side_ + 1) >
               16;
    }

    std::vector<Box> boxes_;
    std::vector<int> big_, start_, index_;
    int x0_ = 0, y0_ = 0, side_ = 1, cols_ = 0, rows_ = 0;
};

}  // namespace structure
