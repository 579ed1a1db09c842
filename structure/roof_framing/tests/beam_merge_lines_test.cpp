// The beam merge finds the unsized beams a sized beam cuts by their line; it
// must leave the table exactly as the scan of every pair does: random floors
// of collinear, crossing, repeated and zero-length beams, and a floor so full
// that adding a piece compacts the table in the middle of the merge.
#include "structure/roof_framing/koya_table.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace structure;

namespace {

int16_t& F(int f, int k, int i) { return RoofFramingTable(f, k, i); }

// The merge as the scan of every pair.
bool ReferenceMerge(int floors) {
    bool ok = true;
    for (int f = 1; f <= floors && ok; ++f) {
        for (int i = 1;; ++i) {
            if (F(f, 5, i) == koya_kind::Beam && F(f, 6, i) != 0) {
                const Segment c{F(f, 1, i), F(f, 2, i), F(f, 3, i), F(f, 4, i)};
                for (int j = 1;; ++j) {
                    if (F(f, 5, j) == koya_kind::Beam && F(f, 6, j) == 0) {
                        const OverlapResult o = CollinearOverlap(c, {F(f, 1, j), F(f, 2, j), F(f, 3, j), F(f, 4, j)});
                        if (o.code == 0) F(f, 5, j) = 0;
                        if (o.code == 1 || o.code == 2) {
                            F(f, 1, j) = int16_t(o.m.x1), F(f, 2, j) = int16_t(o.m.y1);
                            F(f, 3, j) = int16_t(o.m.x2), F(f, 4, j) = int16_t(o.m.y2);
                        }
                        if (o.code == 2 && !KoyaStoreOrdered(f, {0, o.second.x1, o.second.y1, o.second.x2, o.second.y2,
                                                                 koya_kind::Beam, F(f, 6, j), 0})) {
                            ok = false;
                            break;
                        }
                    }
                    if (j >= RoofFramingCount(f) - 1) break;
                }
                if (!ok) break;
            }
            if (i >= RoofFramingCount(f) - 1) break;
        }
        if (!ok) break;
        const int next = RoofFramingCount(f);
        int k = 1;
        for (int m = 1; m < next; ++m) {
            if (F(f, 5, m) <= 0) continue;
            if (k != m)
                for (int v = 1; v <= 7; ++v) F(f, v, k) = F(f, v, m);
            ++k;
        }
        for (int m = k; m < next; ++m) F(f, 5, m) = 0;
        RoofFramingCount(f) = int16_t(k);
    }
    return ok;
}

struct Snapshot {
    std::vector<std::vector<int16_t>> rows;
    std::vector<int16_t> counts;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    Snapshot s;
    for (int f = 1; f <= MaxFloors; ++f) {
        s.counts.push_back(RoofFramingCount(f));
        for (int i = 1; i <= RoofFramingCapacity && i <= RoofFramingTable.UBound(3); ++i) {
            std::vector<int16_t> row;
            for (int k = 1; k <= 7; ++k) row.push_back(F(f, k, i));
            s.rows.push_back(row);
        }
    }
    return s;
}

// A floor of members on a few lines of a small grid, so that many share a
// line: horizontal, upright and slanted, some of no length, a third sized.
void Fill(std::mt19937& rng, int floor, int members) {
    std::uniform_int_distribution<int> grid(0, 8), kind(0, 9), coin(0, 3);
    for (int n = 0; n < members; ++n) {
        const int line = grid(rng), a = grid(rng) * 120, b = grid(rng) * 120;
        int x1 = a, y1 = line * 240, x2 = b, y2 = line * 240;
        switch (coin(rng)) {
        case 0: std::swap(x1, y1), std::swap(x2, y2); break;      // upright
        case 1: y1 = x1 + line * 60, y2 = x2 + line * 60; break;  // slanted
        default: break;
        }
        if (kind(rng) == 0) x2 = x1, y2 = y1;  // no length
        const int k = kind(rng) == 9 ? 3 : koya_kind::Beam;
        const int size = coin(rng) == 0 ? 1 + coin(rng) : 0;
        KoyaStorePlain(floor, {0, x1, y1, x2, y2, k, size, 0});
    }
}

void Differ(const Snapshot& got, const Snapshot& expected) {
    EXPECT_EQ(got.counts, expected.counts);
    for (size_t r = 0; r < got.rows.size(); ++r)
        if (got.rows[r] != expected.rows[r]) {
            ADD_FAILURE() << "row " << r << ": " << ::testing::PrintToString(got.rows[r]) << " expected "
                          << ::testing::PrintToString(expected.rows[r]);
            return;
        }
}

}  // namespace

TEST(BeamMergeByLine, LeavesTheTableAsTheScanOfEveryPairDoes) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        AllocateTable(StructTable::RoofFraming);
        for (int f = 1; f <= 3; ++f) Fill(rng, f, 40 + int(seed) * 7);
        const Snapshot before = Take();
        ASSERT_TRUE(ReferenceMerge(3));
        const Snapshot expected = Take();
        AllocateTable(StructTable::RoofFraming);
        std::mt19937 again(seed);
        for (int f = 1; f <= 3; ++f) Fill(again, f, 40 + int(seed) * 7);
        ASSERT_TRUE(Take() == before);
        ASSERT_TRUE(BeamMerge(3));
        Differ(Take(), expected);
        EXPECT_FALSE(expected == before);  // the merge had work to do
    }
}

TEST(BeamMergeByLine, AFullTableCompactedMidwayEndsAsTheScanDoes) {
    const auto fill = [] {
        AllocateTable(StructTable::RoofFraming);
        // Emptied slots to compact, then long unsized beams that sized ones split.
        for (int i = 0; i < 200; ++i) KoyaStorePlain(1, {0, 0, 5000 + i, 10, 5000 + i, koya_kind::Beam, 0, 0});
        for (int i = 1; i <= 200; ++i) F(1, 5, i) = 0;
        for (int line = 0; RoofFramingCount(1) <= RoofFramingCapacity; ++line) {
            KoyaStorePlain(1, {0, 0, line * 10, 9600, line * 10, koya_kind::Beam, 0, 0});
            if (RoofFramingCount(1) <= RoofFramingCapacity && line % 2 == 0)
                KoyaStorePlain(1, {0, 960, line * 10, 1920, line * 10, koya_kind::Beam, 2, 0});
        }
    };
    fill();
    const bool refOk = ReferenceMerge(1);
    const Snapshot expected = Take();
    fill();
    EXPECT_EQ(BeamMerge(1), refOk);
    Differ(Take(), expected);
}
