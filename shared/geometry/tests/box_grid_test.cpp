#include "shared/geometry/box_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

using shared::geometry::BoxGrid;

struct Q {
    double x0, y0, x1, y1;
};

bool Meets(const BoxGrid::Box& b, const Q& q) {
    return b.x0 <= std::max(q.x0, q.x1) && std::min(q.x0, q.x1) <= b.x1 && b.y0 <= std::max(q.y0, q.y1) &&
           std::min(q.y0, q.y1) <= b.y1;
}

// What going over every box gives: the ids of those meeting q, ascending, each once.
std::vector<int> Scan(const std::vector<BoxGrid::Box>& boxes, const Q& q) {
    std::vector<int> ids;
    for (const auto& b : boxes)
        if (Meets(b, q)) ids.push_back(b.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// 300 random boxes of all sizes: points, long thin runs, a few over the
// whole plan, some ids filed twice.
std::vector<BoxGrid::Box> RandomBoxes(std::mt19937& rng) {
    std::uniform_int_distribution<int> pos(-3000, 3000), size(0, 400), pick(0, 9);
    std::vector<BoxGrid::Box> boxes;
    for (int i = 0; i < 300; ++i) {
        const double x = pos(rng), y = pos(rng);
        const int kind = pick(rng);
        const double w = kind == 0 ? 0 : kind == 1 ? 6000 : size(rng), h = kind == 2 ? 0 : size(rng);
        boxes.push_back({x, y, x + w, y + h, kind == 3 && i > 0 ? i - 1 : i});
    }
    return boxes;
}

// A grid of a fixed cell and spread for each round (a small cell, a small
// spread, a large cell) holding the boxes.
BoxGrid FixedGrid(int round, const std::vector<BoxGrid::Box>& boxes) {
    BoxGrid fixed(round == 0 ? 64 : 512, round == 1 ? 4 : 64);
    for (const auto& b : boxes) fixed.Add(b.x0, b.y0, b.x1, b.y1, b.id);
    return fixed;
}

// Random boxes of all sizes (points, long thin runs, a few over the whole
// plan), some ids filed twice, against random ranges and points, for a
// fixed cell, a small spread and a cell chosen from the boxes.
TEST(BoxGrid, NamesExactlyTheBoxesMeetingAQueryAscendingAndOnce) {
    std::mt19937 rng(87);
    std::uniform_int_distribution<int> pos(-3000, 3000);
    for (int round = 0; round < 3; ++round) {
        const std::vector<BoxGrid::Box> boxes = RandomBoxes(rng);
        const BoxGrid fixed = FixedGrid(round, boxes);
        const BoxGrid chosen = BoxGrid::Over(boxes);
        for (int t = 0; t < 400; ++t) {
            const Q q = t % 2 ? Q{double(pos(rng)), double(pos(rng)), double(pos(rng)), double(pos(rng))}
                              : Q{double(pos(rng)), double(pos(rng)), 0, 0};
            const Q r = t % 2 ? q : Q{q.x0, q.y0, q.x0, q.y0};
            const auto want = Scan(boxes, r);
            std::vector<int> got;
            ASSERT_TRUE(fixed.Meeting(r.x0, r.y0, r.x1, r.y1, got));
            EXPECT_EQ(got, want) << "round " << round << " query " << t;
            ASSERT_TRUE(chosen.Meeting(r.x0, r.y0, r.x1, r.y1, got));
            EXPECT_EQ(got, want) << "round " << round << " query " << t;
            if (t % 2 == 0) {
                chosen.Holding(r.x0, r.y0, got);
                EXPECT_EQ(got, want);
            }
        }
    }
}

// A segment query names exactly the boxes (widened by w) the segment
// crosses, with the spans of t where it crosses them, as trying each box's
// span does (an id filed twice: the union of its spans): random boxes as above, segments
// long and short, slanting, level, upright and of no length, some passing
// a box's corner within w.
TEST(BoxGrid, SegmentQueryNamesExactlyTheBoxesItCrosses) {
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> pos(-3000, 3000), near(-6, 6);
    int met = 0;
    for (int round = 0; round < 3; ++round) {
        const std::vector<BoxGrid::Box> boxes = RandomBoxes(rng);
        const BoxGrid fixed = FixedGrid(round, boxes);
        const BoxGrid chosen = BoxGrid::Over(boxes);
        for (int t = 0; t < 400; ++t) {
            double ax = pos(rng), ay = pos(rng), bx = pos(rng), by = pos(rng);
            switch (t % 5) {
            case 0: by = ay; break;
            case 1: bx = ax; break;
            case 2: bx = ax + near(rng), by = ay + near(rng); break;
            case 3: {  // towards a box's corner, passing it within a few units
                const BoxGrid::Box& b = boxes[size_t(t) % boxes.size()];
                bx = 2 * b.x1 - ax + near(rng), by = 2 * b.y0 - ay + near(rng);
                break;
            }
            default: break;
            }
            const double w = t % 3 == 0 ? 0 : 2;
            // Each id with the union of its boxes' spans.
            std::map<int, std::pair<double, double>> want, wantBack;
            for (const auto& b : boxes) {
                double t0, t1;
                const bool boxMeets = b.x1 + w >= std::min(ax, bx) && std::max(ax, bx) >= b.x0 - w &&
                                      b.y1 + w >= std::min(ay, by) && std::max(ay, by) >= b.y0 - w;
                for (auto* m : {&want, &wantBack}) {
                    const bool back = m == &wantBack;
                    if (!boxMeets || !BoxGrid::SegmentSpan(back ? bx : ax, back ? by : ay, back ? ax : bx, back ? ay : by, b.x0 - w,
                                              b.y0 - w, b.x1 + w, b.y1 + w, t0, t1))
                        continue;
                    const auto [it, fresh] = m->insert({b.id, {t0, t1}});
                    if (!fresh) it->second = {std::min(it->second.first, t0), std::max(it->second.second, t1)};
                }
            }
            met += int(want.size());
            std::vector<BoxGrid::Crossing> got;
            const auto same = [](const std::vector<BoxGrid::Crossing>& g, const std::map<int, std::pair<double, double>>& m) {
                std::map<int, std::pair<double, double>> seen;
                for (size_t i = 0; i < g.size(); ++i) {
                    if (i > 0 && g[i - 1].id >= g[i].id) return false;  // ascending, each once
                    seen[g[i].id] = {g[i].t0, g[i].t1};
                }
                return seen == m;
            };
            ASSERT_TRUE(fixed.MeetingSegment(ax, ay, bx, by, w, got));
            EXPECT_TRUE(same(got, want)) << "round " << round << " query " << t;
            ASSERT_TRUE(chosen.MeetingSegment(bx, by, ax, ay, w, got));
            EXPECT_TRUE(same(got, wantBack)) << "round " << round << " query " << t;
        }
    }
    EXPECT_GT(met, 3000);
    // The span: the part of the segment within the box, ends included.
    double t0, t1;
    EXPECT_TRUE(BoxGrid::SegmentSpan(-10, 5, 30, 5, 0, 0, 10, 10, t0, t1));
    EXPECT_DOUBLE_EQ(t0, 0.25);
    EXPECT_DOUBLE_EQ(t1, 0.5);
    EXPECT_TRUE(BoxGrid::SegmentSpan(-10, -10, 0, 0, 0, 0, 10, 10, t0, t1));  // touches a corner
    EXPECT_DOUBLE_EQ(t0, 1);
    EXPECT_FALSE(BoxGrid::SegmentSpan(-10, 1, 1, 12, 0, 0, 10, 10, t0, t1));   // passes the corner outside
    std::vector<BoxGrid::Crossing> got;
    EXPECT_FALSE(BoxGrid(10).MeetingSegment(NAN, 0, 1, 1, 0, got));
}

// Edges count as meeting; empty boxes and boxes or queries that are not
// numbers meet nothing; far and infinite coordinates stay within the grid.
TEST(BoxGrid, EdgesEmptyBoxesAndOddCoordinates) {
    const double inf = INFINITY, nan = NAN;
    BoxGrid g(10);
    g.Add(0, 0, 10, 10, 1);
    g.Add(5, 5, 4, 6, 2);      // empty
    g.Add(nan, 0, 1, 1, 3);    // not a number
    g.Add(-inf, 20, inf, 20, 4);  // a line over everything
    g.Add(1e300, 1e300, 1e300, 1e300, 5);
    std::vector<int> got;
    EXPECT_TRUE(g.Holding(10, 10, got));
    EXPECT_EQ(got, (std::vector<int>{1}));
    EXPECT_TRUE(g.Holding(10.0001, 5, got));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(g.Meeting(30, 30, -30, -30, got));  // corners in any order
    EXPECT_EQ(got, (std::vector<int>{1, 4}));
    EXPECT_TRUE(g.Holding(-1e12, 20, got));
    EXPECT_EQ(got, (std::vector<int>{4}));
    EXPECT_TRUE(g.Holding(1e300, 1e300, got));
    EXPECT_EQ(got, (std::vector<int>{5}));
    EXPECT_TRUE(g.Meeting(-inf, -inf, inf, inf, got));
    EXPECT_EQ(got, (std::vector<int>{1, 4, 5}));
    EXPECT_FALSE(g.Holding(nan, 5, got));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(BoxGrid::Over({}).empty());
}

}  // namespace
