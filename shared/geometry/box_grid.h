#pragma once
// Plan boxes filed by the square cells their extent covers, so that a point
// or a range asks only the boxes near it instead of every one. Boxes may be
// added at any time, and an id may be added again (say after its element
// moved): a query then names the id if any of its boxes meets the range.
// A box over more than `spread` cells is kept apart and tried by every query.
//
// A query names exactly the ids of the boxes (closed extents) that meet it,
// ascending and each once, so a caller that goes on with its own test over
// them in that order gets what going over the whole table would give it.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace shared::geometry {

class BoxGrid {
public:
    struct Box {
        double x0, y0, x1, y1;  // closed extent
        int id;
    };

    // Cells of `cell` units on a side (not above zero: 1).
    explicit BoxGrid(double cell = 1, double spread = 64) : cell_(cell > 0 ? cell : 1), spread_(spread) {}

    // A cell side that puts about one box in a cell over the extent
    // [x0, x1] x [y0, y1] of `count` boxes.
    static double CellFor(double x0, double y0, double x1, double y1, std::size_t count) {
        const double w = x1 - x0, h = y1 - y0, n = double(std::max<std::size_t>(count, 1));
        if (!(w >= 0) || !(h >= 0) || !std::isfinite(w) || !std::isfinite(h)) return 1;
        if (w > 0 && h > 0) return std::sqrt(w * h / n);
        return std::max(w, h) > 0 ? std::max(w, h) / n : 1;
    }

    // Files the box [x0, x1] x [y0, y1] under `id`; an empty box (x0 > x1 or
    // y0 > y1) or one with a coordinate that is not a number meets nothing
    // and is not filed.
    void Add(double x0, double y0, double x1, double y1, int id) {
        if (!(x0 <= x1) || !(y0 <= y1)) return;
        const int e = int(boxes_.size());
        boxes_.push_back({x0, y0, x1, y1, id});
        const long long c0 = Col(x0), c1 = Col(x1), r0 = Col(y0), r1 = Col(y1);
        if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > spread_) return wide_.push_back(e);
        for (long long r = r0; r <= r1; ++r)
            for (long long c = c0; c <= c1; ++c) cells_[Key(c, r)].push_back(e);
    }

    // The ids whose boxes meet [x0, x1] x [y0, y1] (corners in any order),
    // ascending and each once. False, with none, where a coordinate of the
    // range is not a number.
    bool Meeting(double x0, double y0, double x1, double y1, std::vector<int>& out) const {
        out.clear();
        if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return false;
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        const auto take = [&](int e) {
            const Box& b = boxes_[std::size_t(e)];
            if (b.x0 <= x1 && x0 <= b.x1 && b.y0 <= y1 && y0 <= b.y1) out.push_back(b.id);
        };
        for (int e : wide_) take(e);
        const long long c0 = Col(x0), c1 = Col(x1), r0 = Col(y0), r1 = Col(y1);
        if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > double(cells_.size())) {
            for (const auto& [key, list] : cells_)
                for (int e : list) take(e);
        } else {
            for (long long r = r0; r <= r1; ++r)
                for (long long c = c0; c <= c1; ++c) {
                    const auto it = cells_.find(Key(c, r));
                    if (it != cells_.end())
                        for (int e : it->second) take(e);
                }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return true;
    }

    // Where a segment crosses the box (widened) of an id: the range
    // [t0, t1] of t in a + t (b - a) (over every box filed under the id).
    struct Crossing {
        int id;
        double t0, t1;
    };

    // The ids whose boxes, widened by w on every side, the segment
    // (ax, ay)-(bx, by) meets (they meet its box, and SegmentSpan finds
    // where), ascending and each once, with
    // where it crosses them. Only the cells along the segment are asked, so
    // a long slanting segment does not ask every box of its extent. False,
    // with none, where a coordinate is not a number.
    bool MeetingSegment(double ax, double ay, double bx, double by, double w, std::vector<Crossing>& out) const {
        out.clear();
        if (std::isnan(ax) || std::isnan(ay) || std::isnan(bx) || std::isnan(by) || std::isnan(w)) return false;
        const double xlo = std::min(ax, bx), xhi = std::max(ax, bx), ylo = std::min(ay, by), yhi = std::max(ay, by);
        const auto take = [&](int e) {
            const Box& b = boxes_[std::size_t(e)];
            if (b.x1 + w < xlo || xhi < b.x0 - w || b.y1 + w < ylo || yhi < b.y0 - w) return;
            double t0, t1;
            if (SegmentSpan(ax, ay, bx, by, b.x0 - w, b.y0 - w, b.x1 + w, b.y1 + w, t0, t1))
                out.push_back({b.id, t0, t1});
        };
        for (int e : wide_) take(e);
        // The rows of column c: those of the segment's points within w (and
        // a little more, for rounding) of the column, widened by w.
        const double slack = 1e-6 * (cell_ + std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by)) + w;
        const auto rows = [&](long long c, long long& r0, long long& r1) {
            const double l = std::max(xlo, c * cell_ - slack), h = std::min(xhi, (c + 1) * cell_ + slack);
            double lowest = ylo, highest = yhi;
            if (ax != bx && l <= h) {
                const double yl = ay + (by - ay) * ((l - ax) / (bx - ax)), yh = ay + (by - ay) * ((h - ax) / (bx - ax));
                lowest = std::max(lowest, std::min(yl, yh)), highest = std::min(highest, std::max(yl, yh));
            }
            r0 = Col(lowest - slack), r1 = Col(highest + slack);
        };
        const long long c0 = Col(xlo - slack), c1 = Col(xhi + slack);
        const long long b0 = Col(ylo - slack), b1 = Col(yhi + slack);
        if (double(c1 - c0 + 1) * double(b1 - b0 + 1) <= 4) {
            // A few cells: those of the segment's own box.
            for (long long c = c0; c <= c1; ++c)
                for (long long r = b0; r <= b1; ++r) {
                    const auto it = cells_.find(Key(c, r));
                    if (it != cells_.end())
                        for (int e : it->second) take(e);
                }
            return Merge(out);
        }
        constexpr long long lim = 1LL << 30;
        double cells = c0 <= -lim || c1 >= lim ? double(cells_.size()) + 1 : 0;  // held at the edge: ask all
        for (long long c = c0; c <= c1 && cells <= double(cells_.size()); ++c) {
            long long r0, r1;
            rows(c, r0, r1);
            cells += double(r1 - r0 + 1);
        }
        if (cells > double(cells_.size())) {
            for (const auto& [key, list] : cells_)
                for (int e : list) take(e);
        } else {
            for (long long c = c0; c <= c1; ++c) {
                long long r0, r1;
                rows(c, r0, r1);
                for (long long r = r0; r <= r1; ++r) {
                    const auto it = cells_.find(Key(c, r));
                    if (it != cells_.end())
                        for (int e : it->second) take(e);
                }
            }
        }
        return Merge(out);
    }

    // The part of the segment (ax, ay)-(bx, by) within the closed box
    // [x0, x1] x [y0, y1], as the range [t0, t1] of t in a + t (b - a),
    // 0 <= t <= 1; false when the segment misses the box.
    static bool SegmentSpan(double ax, double ay, double bx, double by, double x0, double y0, double x1, double y1,
                            double& t0, double& t1) {
        t0 = 0, t1 = 1;
        // Keeps the t where p t <= q.
        const auto side = [&](double p, double q) {
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        const double dx = bx - ax, dy = by - ay;
        return side(-dx, ax - x0) && side(dx, x1 - ax) && side(-dy, ay - y0) && side(dy, y1 - ay);
    }

    // The ids whose boxes hold the point (x, y), as Meeting.
    bool Holding(double x, double y, std::vector<int>& out) const { return Meeting(x, y, x, y, out); }

    // A grid of the boxes given, its cell chosen by CellFor over the extent
    // of those that are filed.
    static BoxGrid Over(const std::vector<Box>& boxes, double spread = 64) {
        double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        std::size_t n = 0;
        for (const Box& b : boxes) {
            if (!(b.x0 <= b.x1) || !(b.y0 <= b.y1)) continue;
            if (n++ == 0) {
                x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
            } else {
                x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
            }
        }
        BoxGrid g(CellFor(x0, y0, x1, y1, n), spread);
        for (const Box& b : boxes) g.Add(b.x0, b.y0, b.x1, b.y1, b.id);
        return g;
    }

    bool empty() const { return boxes_.empty(); }

private:
    // A box met in several cells, or an id filed more than once: one
    // crossing each, ascending, over all of the id's boxes. True.
    static bool Merge(std::vector<Crossing>& out) {
        std::sort(out.begin(), out.end(), [](const Crossing& p, const Crossing& q) { return p.id < q.id; });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (kept > 0 && out[kept - 1].id == out[i].id) {
                out[kept - 1].t0 = std::min(out[kept - 1].t0, out[i].t0);
                out[kept - 1].t1 = std::max(out[kept - 1].t1, out[i].t1);
            } else {
                out[kept++] = out[i];
            }
        }
        out.resize(kept);
        return true;
    }

    // The cell of a coordinate, held within +-2^30 (never decreasing as the
    // coordinate grows, so a box's cells hold every point of its extent).
    long long Col(double v) const {
        const double t = std::floor(v / cell_);
        constexpr double lim = double(1LL << 30);
        return (long long)(t < -lim ? -lim : t > lim ? lim : t);
    }
    static unsigned long long Key(long long c, long long r) {
        return (unsigned long long)(unsigned(int(c))) << 32 | unsigned(int(r));
    }

    double cell_, spread_;
    std::vector<Box> boxes_;
    std::vector<int> wide_;
    std::unordered_map<unsigned long long, std::vector<int>> cells_;
};

}  // namespace shared::geometry
