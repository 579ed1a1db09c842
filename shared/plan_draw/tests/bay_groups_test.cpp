// The bay windows of a floor as groups grown from their waist walls, and the
// bay fittings that no group collects.
#include "shared/plan_draw/bay_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <random>
#include <tuple>
#include <vector>

namespace {

using Elem = std::array<int, 9>;

struct Floor {
    std::vector<Elem> elems;  // element e is elems[e - 1]
    int add(Elem e) {
        elems.push_back(e);
        return int(elems.size());
    }
    shared::PlanFieldFn field() const {
        return [this](int k, int e) { return elems[size_t(e - 1)][size_t(k - 1)]; };
    }
    int count() const { return int(elems.size()); }
};

}  // namespace

TEST(BayGroups, FittingCodes) {
    for (int code : {302, 304, 305, 306, 307, 311}) EXPECT_TRUE(shared::IsBayFitting(code)) << code;
    for (int code : {0, 2, 4, 301, 303, 308, 318, 3301}) EXPECT_FALSE(shared::IsBayFitting(code)) << code;
}

// A closed bay, an open one ending on a second waist wall, a sash alone on a
// wall, a sash on side walls with no waist wall, a sash exactly on a waist
// wall, and a chain longer than a group holds.
TEST(BayGroups, WhatTheGroupsCollect) {
    Floor f;
    const int closed = f.add({1820, 0, 0, 0, 318});
    const int c1 = f.add({0, 0, 0, -910, 301}), c2 = f.add({0, -910, 1820, -910, 306}),
              c3 = f.add({1820, -910, 1820, 0, 302, 2012});
    const int onWaist = f.add({0, 0, 1820, 0, 302});  // lies on the waist wall: no member
    // Open: stored against the chain's order, its last member a waist wall.
    const int o3 = f.add({5820, -910, 5820, 0, 318});
    const int o2 = f.add({4000, -910, 5820, -910, 302});
    const int o1 = f.add({4000, 0, 4000, -910, 301});
    const int open = f.add({5820, 0, 4000, 0, 318});
    const int alone = f.add({8000, 0, 8960, 0, 302, 2101, 1800, 1800});
    const int sideWall = f.add({10000, 0, 10000, -455, 301});
    const int sideSash = f.add({10000, -455, 11000, -455, 304});
    const int plain = f.add({12000, 0, 12960, 0, 2});
    const int longStart = f.add({14000, 0, 14000, -100, 318});
    std::vector<int> chain;
    for (int i = 0; i < 12; ++i) chain.push_back(f.add({14000 + 100 * i, -100, 14100 + 100 * i, -100, 302}));

    const std::vector<bool> in = shared::BayGroupMembers(f.count(), f.field());
    const std::vector<bool> lone = shared::LoneBayFittings(f.count(), f.field());
    ASSERT_EQ(in.size(), size_t(f.count() + 1));
    ASSERT_EQ(lone.size(), size_t(f.count() + 1));
    for (const auto& [e, member, alone_] : std::vector<std::tuple<int, bool, bool>>{
             {closed, true, false}, {c1, true, false}, {c2, true, false}, {c3, true, false}, {onWaist, false, true},
             {o1, true, false}, {o2, true, false}, {o3, true, false}, {open, true, false}, {alone, false, true},
             {sideWall, false, false}, {sideSash, false, true}, {plain, false, false}, {longStart, true, false}}) {
        EXPECT_EQ(in[size_t(e)], member) << "element " << e;
        EXPECT_EQ(lone[size_t(e)], alone_) << "element " << e;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(in[size_t(chain[size_t(i)])], i < 10) << "sash " << i;
        EXPECT_EQ(lone[size_t(chain[size_t(i)])], i >= 10) << "sash " << i;
    }
    EXPECT_FALSE(lone[0]);
    EXPECT_TRUE(shared::LoneBayFittings(0, f.field()) == std::vector<bool>{false});
}

// The bay sashes standing alone: gathered by no waist wall's group and
// joined to no other bay-window element; a sash between bay side walls with
// no waist wall is not alone, nor one whose end lies within 40 units of a bay
// element's end.
TEST(BayGroups, IsolatedSashes) {
    Floor f;
    const int wallSash = f.add({0, 0, 960, 0, 302, 2101, 1800, 1800});
    const int side1 = f.add({2000, 0, 2000, -240, 301});
    const int front = f.add({2000, -240, 2720, -240, 302, 0, 1100, 2000});
    const int side2 = f.add({2720, -240, 2720, 0, 301});
    const int nearSash = f.add({4000, 0, 4960, 0, 306});
    const int nearWall = f.add({4990, 30, 4990, -300, 301});
    const int grouped = f.add({6000, 0, 6960, 0, 318});
    const int groupSash = f.add({6960, 0, 6960, -480, 302});
    const int plain = f.add({8000, 0, 8960, 0, 2});
    const std::vector<bool> isolated = shared::IsolatedBayFittings(f.count(), f.field());
    const std::vector<bool> lone = shared::LoneBayFittings(f.count(), f.field());
    for (const auto& [e, alone, loneToo] : std::vector<std::tuple<int, bool, bool>>{
             {wallSash, true, true}, {side1, false, false}, {front, false, true}, {side2, false, false},
             {nearSash, false, true}, {nearWall, false, false}, {grouped, false, false}, {groupSash, false, false},
             {plain, false, false}}) {
        EXPECT_EQ(isolated[size_t(e)], alone) << "element " << e;
        EXPECT_EQ(lone[size_t(e)], loneToo) << "element " << e;
    }
}

// The groups found by asking the elements filed by their ends equal those
// found by trying every element at every step: random floors of waist walls
// and marked walls and sashes on a coarse grid (so that ends meet often and
// chains branch, close, run back and reach the group's limit), some entered
// backwards, some of no length, some unmarked; and the filed sweeps try
// fewer elements.
TEST(BayGroups, FiledEndsGiveTheGroupsOfEveryElementTried) {
    std::mt19937 rng(139);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const int codes[] = {318, 318, 301, 302, 304, 305, 306, 307, 311, 318, 2, 1, 3, 0, 308, 3301};
    long long members = 0, filed = 0, every = 0;
    for (int round = 0; round < 400; ++round) {
        Floor f;
        const int side = pick(2, 6), n = pick(1, 80);
        for (int i = 0; i < n; ++i) {
            const int x = 455 * pick(0, side), y = 455 * pick(0, side);
            const int d = pick(0, 4);
            const int x2 = d == 0 ? x : x + 455 * pick(-1, 1), y2 = d == 1 ? y : y + 455 * pick(-1, 1);
            f.add({x, y, x2, y2, codes[size_t(pick(0, int(std::size(codes)) - 1))]});
        }
        long long before = shared::BayGroupRowsTried;
        const std::vector<bool> got = shared::BayGroupMembers(f.count(), f.field());
        filed += shared::BayGroupRowsTried - before;
        before = shared::BayGroupRowsTried;
        const std::vector<bool> want = shared::BayGroupMembers(f.count(), f.field(), true);
        every += shared::BayGroupRowsTried - before;
        ASSERT_EQ(got, want) << "round " << round;
        for (size_t e = 1; e < got.size(); ++e) members += got[e];
    }
    EXPECT_GT(members, 2000);
    EXPECT_LT(filed * 4, every);
}
