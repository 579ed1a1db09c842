// The roof passes of the exterior model looking records up by face and point
// (the face walk), by end (duplicate removal) and by face and x (the trims'
// neighbours) give the model and the marks of scanning every record: random
// roofs with branching outlines, near and exact duplicates, ends just inside
// and outside the tolerances, and a house's roof tiled side by side.
#include "design/perspective/pers_model.h"
#include "design/perspective/tests/test_house.h"

#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace design::pers {
namespace {

// The face walk scanning every record for each step: per face, the first
// unmarked record of the face, then again and again the first unmarked one
// with an end (end 2 looked at before end 1) on the current point.
void WalkEveryRecord(WorkModel& m, base::Table<int16_t, 3>& t, int outlineNext, int faceCount) {
    auto cell = [&](int field, int r) { return t.InBounds(1, field, r) ? int(t(1, field, r)) : 0; };
    auto faceOf = [&](int r) { return cell(7, r) / 100; };
    auto same = [&](int r, int o, int x, int y, int z) {
        return t(1, o + 1, r) == x && t(1, o + 2, r) == y && t(1, o + 3, r) == z;
    };
    for (int f = 1; f <= faceCount - 1; ++f) {
        int first = 0;
        for (int r = 1; r < outlineNext && !first; ++r)
            if (faceOf(r) == f && cell(9, r) != 10) first = r;
        if (f >= FaceSlots) continue;
        if (!first) {
            m.faceVertices(f) = 0;
            continue;
        }
        int count = 0;
        auto store = [&](int x, int y, int z) {
            if (++count > FaceVertexSlots) return;
            m.faces(1, f, count) = int16_t(x), m.faces(2, f, count) = int16_t(y), m.faces(3, f, count) = int16_t(z);
        };
        const int sx = t(1, 4, first), sy = t(1, 5, first), sz = t(1, 6, first);
        int cx = t(1, 1, first), cy = t(1, 2, first), cz = t(1, 3, first);
        store(sx, sy, sz);
        store(cx, cy, cz);
        t(1, 9, first) = 10;
        for (;;) {
            int found = 0, nx = 0, ny = 0, nz = 0;
            for (int r = 1; r < outlineNext && !found; ++r) {
                if (cell(9, r) == 10 || faceOf(r) != f) continue;
                if (same(r, 3, cx, cy, cz))
                    found = r, nx = t(1, 1, r), ny = t(1, 2, r), nz = t(1, 3, r);
                else if (same(r, 0, cx, cy, cz))
                    found = r, nx = t(1, 4, r), ny = t(1, 5, r), nz = t(1, 6, r);
            }
            if (!found) break;
            t(1, 9, found) = 10;
            if (nx == sx && ny == sy && nz == sz) break;
            cx = nx, cy = ny, cz = nz;
            store(cx, cy, cz);
        }
        m.faceVertices(f) = int16_t(std::min(count, FaceVertexSlots));
    }
    m.faceNext = std::max(1, std::min(faceCount, FaceSlots));
}

using Rec = std::array<int, 9>;

class RoofIndex : public ::testing::Test {
protected:
    void SetUp() override {
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
        pers_test::LoadTestHouse("test_house_full.txt");
        for (int r = 1; r < RoofPlanNext(1, 1, 1); ++r) {
            Rec v{};
            for (int k = 0; k < 9; ++k) v[std::size_t(k)] = RoofPlanData.lines(1, k + 1, r);
            house.push_back(v);
        }
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        RoofPlanNext(1, 1, 1) = 1;
        RoofPlanNext(1, 1, 3) = 1;
        GaiModel(shaped);  // the tables shaped, no roof in them
        ASSERT_TRUE(shaped.built);
    }
    void TearDown() override { base::SetReporter({}); }

    // Both ways over the same records; fails on the first difference. Returns
    // the number of faces walked to three or more vertices and the trims made.
    void Compare(const std::vector<Rec>& recs, int faceCount, const std::string& what) {
        base::Table<int16_t, 3> t = RoofPlanData.lines;
        ASSERT_LT(recs.size(), std::size_t(t.UBound(3)));
        for (std::size_t r = 0; r < recs.size(); ++r)
            for (int k = 0; k < 9; ++k) t(1, k + 1, int(r) + 1) = int16_t(recs[r][std::size_t(k)]);
        const int next = int(recs.size()) + 1;
        base::Table<int16_t, 3> tAll = t;
        WorkModel idx = shaped, all = shaped;
        GaiYaneMen(idx, t, next, faceCount);
        WalkEveryRecord(all, tAll, next, faceCount);
        idx.roofFaceNext = all.roofFaceNext = std::min(faceCount, FaceSlots);
        // A trim out of range stops the pass (the builder's trap reports it):
        // both stop at the same record.
        const auto run = [&](WorkModel& m, base::Table<int16_t, 3>& table, bool everyPair) {
            try {
                GaiRoofLines(m, table, next, 1820, everyPair);
            } catch (const std::exception&) {
                return false;
            }
            return true;
        };
        ASSERT_EQ(run(idx, t, false), run(all, tAll, true)) << what;
        ASSERT_EQ(idx.faceNext, all.faceNext) << what;
        for (int f = 1; f < all.faceNext; ++f) {
            ASSERT_EQ(idx.faceVertices(f), all.faceVertices(f)) << what << " face " << f;
            for (int v = 1; v <= std::min<int>(all.faceVertices(f), FaceVertexSlots); ++v)
                for (int k = 1; k <= 3; ++k) ASSERT_EQ(idx.faces(k, f, v), all.faces(k, f, v)) << what << " face " << f;
            walked += f < all.roofFaceNext && all.faceVertices(f) >= 3;
        }
        ASSERT_EQ(idx.edgeNext, all.edgeNext) << what;
        for (int e = 1; e < all.edgeNext; ++e)
            for (int k = 1; k <= 8; ++k) ASSERT_EQ(idx.edges(k, e), all.edges(k, e)) << what << " edge " << e;
        for (int r = 1; r < next; ++r) ASSERT_EQ(t(1, 9, r), tAll(1, 9, r)) << what << " record " << r;
        edges += all.edgeNext - 1;
        trimFaces += all.faceNext - all.roofFaceNext;
    }

    std::vector<Rec> house;
    WorkModel shaped;
    int walked = 0, edges = 0, trimFaces = 0;
};

TEST_F(RoofIndex, RandomRoofsGiveTheModelOfScanningEveryRecord) {
    unsigned seed = 11;
    const auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<Rec> recs;
        const int faces = 1 + rnd(12);
        for (int f = 1; f <= faces; ++f) {
            // A ring of 3 to 8 points on a coarse grid (faces meet at shared
            // points), its records in either direction.
            const int n = 3 + rnd(6), cx = rnd(8) * 600, cy = rnd(8) * 600;
            std::vector<std::array<int, 3>> ring;
            for (int i = 0; i < n; ++i)
                ring.push_back({cx + (rnd(5) - 2) * 300, cy + (rnd(5) - 2) * 300, 3600 + rnd(3) * 300});
            for (int i = 0; i < n; ++i) {
                auto a = ring[std::size_t(i)], b = ring[std::size_t((i + 1) % n)];
                if (rnd(2)) std::swap(a, b);
                const int kind = 1 + rnd(7);
                recs.push_back({a[0], a[1], a[2], b[0], b[1], b[2], f * 100 + kind, 4801, 3500});
            }
            // Branches off the ring's points, and ends moved just inside or
            // outside the neighbour and duplicate tolerances.
            for (int extra = rnd(4); extra > 0; --extra) {
                const auto a = ring[std::size_t(rnd(n))];
                recs.push_back({a[0], a[1], a[2], a[0] + (rnd(3) - 1) * 300, a[1] + 300, a[2] + 300,
                                f * 100 + 1 + rnd(7), 4801, 3500});
            }
            for (int near = rnd(4); near > 0; --near) {
                Rec v = recs[std::size_t(rnd(int(recs.size())))];
                const int d[] = {0, 19, 20, 21, 29, 30, 31, 39, 40, 41};
                for (int k : {0, 1, 3, 4}) v[std::size_t(k)] += (rnd(2) ? 1 : -1) * d[rnd(10)];
                v[2] += rnd(21) - 10, v[5] += rnd(21) - 10;
                if (rnd(3) == 0) v[6] = (1 + rnd(faces)) * 100 + 1 + rnd(7);
                recs.push_back(v);
            }
        }
        // Exact copies, records without a kind, marked already or out of
        // the lines, shuffled.
        for (int extra = rnd(6); extra > 0; --extra) recs.push_back(recs[std::size_t(rnd(int(recs.size())))]);
        for (Rec& v : recs) {
            const int roll = rnd(20);
            if (roll == 0) v[6] = 0;
            if (roll == 1) v[8] = 10;
            if (roll == 2) v[8] = 0;
        }
        for (std::size_t i = recs.size(); i > 1; --i) std::swap(recs[i - 1], recs[std::size_t(rnd(int(i)))]);
        ASSERT_NO_FATAL_FAILURE(Compare(recs, faces + 1 + rnd(3) - 1, "round " + std::to_string(round)));
    }
    // The cases were not all trivial.
    EXPECT_GT(walked, 150);
    EXPECT_GT(trimFaces, 500);
}

TEST_F(RoofIndex, TiledHouseRoofGivesTheModelOfScanningEveryRecord) {
    ASSERT_EQ(house.size(), 14u);
    // Four by four copies, a module apart; faces numbered per copy or all
    // copies on the same four faces (the walk then chooses among copies).
    for (const bool renumber : {true, false})
        for (const int n : {1, 2, 4}) {
            std::vector<Rec> recs;
            for (int c = 0; c < n * n; ++c)
                for (Rec v : house) {
                    const int dx = (c % n) * 6000, dy = (c / n) * 4000;
                    v[0] += dx, v[3] += dx, v[1] += dy, v[4] += dy;
                    if (renumber) v[6] += 400 * c;
                    recs.push_back(v);
                }
            const int faces = renumber ? 4 * n * n + 1 : 5;
            ASSERT_NO_FATAL_FAILURE(Compare(recs, faces, (renumber ? "renumbered " : "same faces ") + std::to_string(n)));
        }
    // Each copy's four faces closed (the first only where they are shared).
    EXPECT_EQ(walked, 4 + 16 + 64 + 4 * 3);
    EXPECT_GT(edges, 2000);
}

}  // namespace
}  // namespace design::pers
