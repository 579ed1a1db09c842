#include "structure/takeoff/geometry/segment_sides.h"

#include "base/numbers.h"
#include "structure/geometry/roof_geometry.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace structure {

std::array<SidePoint, 2> SidePoints(float x1, float y1, float x2, float y2) {
    const float mx = float(base::CInt((x1 + x2) / 2.0f)), my = float(base::CInt((y1 + y2) / 2.0f));
    std::array<SidePoint, 2> p;
    auto set = [&](SidePoint& s, float x, float y) {
        s.x = base::CInt(x);
        s.y = base::CInt(y);
    };
    if (std::abs(x1 - x2) < 30) {
        set(p[0], mx - 50, my);
        set(p[1], mx + 50, my);
    } else if (std::abs(y1 - y2) < 30) {
        set(p[0], mx, my + 50);
        set(p[1], mx, my - 50);
    } else {
        const float s = (y2 - y1) / (x2 - x1);
        const float t = std::sqrt(2500.0f / (s * s + 1.0f));
        p[0].y = base::CInt(my + t);
        p[0].x = base::CInt(mx - s * (float(p[0].y) - my));
        p[1].y = base::CInt(my - t);
        p[1].x = base::CInt(mx - s * (float(p[1].y) - my));
    }
    return p;
}

int16_t PointInTriangle(float px, float py, float v1x, float v1y, float v2x, float v2y, float v3x, float v3y) {
    return geom::PointInTriangle({px, py}, {v1x, v1y}, {v2x, v2y}, {v3x, v3y}, true) ? 1 : 0;
}

SegmentSideTypes SegmentSides(int floor, float x1, float y1, float x2, float y2) {
    SegmentSideTypes sides;
    const std::array<SidePoint, 2> p = SidePoints(x1, y1, x2, y2);
    const int rooms = RoomCount(floor) - 1;
    for (int r = 1; r <= rooms; ++r) {
        const int type = RoomTable(5, floor, r);
        if (type == 0 || type == 6 || type == 18 || std::abs(type) > 100) continue;
        const int x1 = RoomTable(1, floor, r), y1 = RoomTable(2, floor, r);
        const int x2 = RoomTable(3, floor, r), y2 = RoomTable(4, floor, r);
        bool in[2];
        if (RoomTable(8, floor, r) >= 10000) {
            const int x3 = RoomTable(6, floor, r), y3 = RoomTable(7, floor, r);
            for (int k = 0; k < 2; ++k) in[k] = PointInTriangle(p[k].x, p[k].y, x1, y1, x2, y2, x3, y3) == 1;
        } else {
            for (int k = 0; k < 2; ++k) in[k] = x1 <= p[k].x && p[k].x <= x2 && y1 <= p[k].y && p[k].y <= y2;
        }
        if (in[0]) sides.side1 = int16_t(type);
        if (in[1]) sides.side2 = int16_t(type);
        if (sides.side1 != 0 && sides.side2 != 0) break;
    }
    return sides;
}

FloorRoomSides::FloorRoomSides(int floor) {
    const int rooms = RoomCount(floor) - 1;
    for (int r = 1; r <= rooms; ++r) {
        auto w = [&](int field) { return RoomTable(field, floor, r); };
        const int type = w(5);
        if (type == 0 || type == 6 || type == 18 || std::abs(type) > 100) continue;
        rooms_.push_back({w(5), w(1), w(2), w(3), w(4), w(6), w(7), w(8) >= 10000});
    }
    // A room's box: a side point outside it is outside the room (the
    // triangle test meets the edge V1-V2 within its ends and keeps the point
    // between that meeting and V3). A rectangle drawn backwards holds none.
    struct Box {
        int x1, y1, x2, y2;
    };
    std::vector<Box> boxes;
    int n = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Room& r : rooms_) {
        const Box b = r.triangle ? Box{std::min({r.x1, r.x2, r.x3}), std::min({r.y1, r.y2, r.y3}),
                                       std::max({r.x1, r.x2, r.x3}), std::max({r.y1, r.y2, r.y3})}
                                 : Box{r.x1, r.y1, r.x2, r.y2};
        boxes.push_back(b);
        if (b.x1 > b.x2 || b.y1 > b.y2) continue;
        if (n++ == 0) x0 = b.x1, y0 = b.y1, x1 = b.x2, y1 = b.y2;
        x0 = std::min(x0, b.x1), y0 = std::min(y0, b.y1), x1 = std::max(x1, b.x2), y1 = std::max(y1, b.y2);
    }
    if (n == 0) return;
    const double w = double(x1 - x0) + 1, h = double(y1 - y0) + 1;
    side_ = std::max(1, int(std::ceil(std::sqrt(w * h / n))));
    x0_ = x0, y0_ = y0;
    cols_ = (x1 - x0) / side_ + 1, rows_ = (y1 - y0) / side_ + 1;
    // Each room in the cells its box covers, unless they are many.
    std::vector<std::array<int, 4>> span(rooms_.size());
    start_.assign(size_t(cols_) * size_t(rows_) + 1, 0);
    for (size_t i = 0; i < rooms_.size(); ++i) {
        const Box& b = boxes[i];
        if (b.x1 > b.x2 || b.y1 > b.y2) continue;
        span[i] = {(b.x1 - x0) / side_, (b.y1 - y0) / side_, (b.x2 - x0) / side_, (b.y2 - y0) / side_};
        const auto& s = span[i];
        if (double(s[2] - s[0] + 1) * (s[3] - s[1] + 1) > 16) {
            big_.push_back(int(i));
            span[i] = {0, 0, -1, -1};
            continue;
        }
        for (int r = s[1]; r <= s[3]; ++r)
            for (int c = s[0]; c <= s[2]; ++c) ++start_[size_t(r) * size_t(cols_) + size_t(c) + 1];
    }
    for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    index_.resize(size_t(start_.back()));
    for (size_t i = 0; i < rooms_.size(); ++i) {
        const auto& s = span[i];
        if (boxes[i].x1 > boxes[i].x2 || boxes[i].y1 > boxes[i].y2) continue;
        for (int r = s[1]; r <= s[3]; ++r)
            for (int c = s[0]; c <= s[2]; ++c) index_[size_t(fill[size_t(r) * size_t(cols_) + size_t(c)]++)] = int(i);
    }
}

void FloorRoomSides::Near(SidePoint p, std::vector<int>& out) const {
    if (cols_ == 0 || p.x < x0_ || p.y < y0_) return;
    const int c = (p.x - x0_) / side_, r = (p.y - y0_) / side_;
    if (c >= cols_ || r >= rows_) return;
    const size_t k = size_t(r) * size_t(cols_) + size_t(c);
    out.insert(out.end(), index_.begin() + start_[k], index_.begin() + start_[k + 1]);
}

SegmentSideTypes FloorRoomSides::Sides(float x1, float y1, float x2, float y2) const {
    SegmentSideTypes sides;
    const std::array<SidePoint, 2> p = SidePoints(x1, y1, x2, y2);
    // The rooms that may hold either point, in their order: the others
    // change nothing in the walk below.
    thread_local std::vector<int> near;
    near.assign(big_.begin(), big_.end());
    Near(p[0], near);
    Near(p[1], near);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (int i : near) {
        const Room& r = rooms_[size_t(i)];
        bool in[2];
        if (r.triangle) {
            for (int k = 0; k < 2; ++k)
                in[k] = PointInTriangle(p[k].x, p[k].y, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3) == 1;
        } else {
            for (int k = 0; k < 2; ++k) in[k] = r.x1 <= p[k].x && p[k].x <= r.x2 && r.y1 <= p[k].y && p[k].y <= r.y2;
        }
        if (in[0]) sides.side1 = r.type;
        if (in[1]) sides.side2 = r.type;
        if (sides.side1 != 0 && sides.side2 != 0) break;
    }
    return sides;
}

}  // namespace structure
