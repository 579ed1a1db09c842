// The plan passes of the exterior model trying only the rooms listed near a
// point (side classification) and the elements with an end near an
// element's (wall ends) give the model, the working plan and the sides of
// trying every room and every element: random plans of every element kind
// with ends just inside and outside the tolerances, rectangular and
// triangular rooms of counted and uncounted kinds, and a house tiled side by
// side.
#include "design/perspective/pers_model.h"
#include "design/perspective/tests/entrance_front.h"
#include "design/perspective/tests/test_house.h"

#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <array>
#include <exception>
#include <string>
#include <vector>

namespace design::pers {
namespace {

using Elem = std::array<int, 8>;  // x1 y1 x2 y2 f5 f6 f7 f8
using Room = std::array<int, 8>;

class WallsIndex : public ::testing::Test {
protected:
    void SetUp() override {
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
        pers_test::LoadTestHouse("test_house_full.txt");
        for (int e = 1; e < PlanElementNext(1, 1); ++e) {
            Elem v{};
            for (int k = 0; k < 8; ++k) v[std::size_t(k)] = PlanElementTable(k + 1, 1, e);
            house.push_back(v);
        }
        for (int r = 1; r < RoomNext(1); ++r) {
            Room v{};
            for (int k = 0; k < 8; ++k) v[std::size_t(k)] = RoomTable(k + 1, 1, r);
            houseRooms.push_back(v);
        }
        GaiModel(shaped);  // the model's tables shaped
        ASSERT_TRUE(shaped.built);
        shaped.edgeNext = shaped.faceNext = shaped.foundationNext = 1;
    }
    void TearDown() override { base::SetReporter({}); }

    // Floors 1 and 2 filled with the elements and rooms.
    static void Fill(const std::vector<Elem>& elems, const std::vector<Room>& rooms) {
        for (int f = 1; f <= 2; ++f) {
            for (std::size_t e = 0; e < elems.size(); ++e)
                for (int k = 0; k < 9; ++k)
                    PlanElementTable(k + 1, f, int(e) + 1) = int16_t(k < 8 ? elems[e][std::size_t(k)] : 0);
            PlanElementNext(1, f) = int16_t(elems.size() + 1);
            for (std::size_t r = 0; r < rooms.size(); ++r)
                for (int k = 0; k < 8; ++k) RoomTable(k + 1, f, int(r) + 1) = int16_t(rooms[r][std::size_t(k)]);
            RoomNext(f) = int16_t(rooms.size() + 1);
        }
        ProjectSettings(9) = 2;
        ProjectSettings(3) = 6000;
    }
    // Floors 1 and 2 filled, then both ways through the plan passes.
    void Compare(const std::vector<Elem>& elems, const std::vector<Room>& rooms, const std::string& what) {
        Fill(elems, rooms);
        PlanWork wAll = CopyPlan(), wIdx = CopyPlan();
        WorkModel all = shaped, idx = shaped;
        PlanExtents eAll, eIdx;
        const auto run = [](WorkModel& m, PlanWork& w, PlanExtents& ext, bool everyPair) {
            try {
                GaiSideChk(w, everyPair);
                GaiPorch(m, w);
                ext = GaiKabe(m, w, everyPair);
                GaiKiso(m, everyPair);
            } catch (const std::exception&) {
                return false;
            }
            return true;
        };
        ASSERT_EQ(run(idx, wIdx, eIdx, false), run(all, wAll, eAll, true)) << what;
        ASSERT_EQ((std::array<int, 4>{eIdx.minX, eIdx.maxX, eIdx.minY, eIdx.maxY}),
                  (std::array<int, 4>{eAll.minX, eAll.maxX, eAll.minY, eAll.maxY}))
            << what;
        for (int f = 1; f <= 2; ++f) {
            ASSERT_EQ(wIdx.Next(f), wAll.Next(f)) << what;
            for (int e = 1; e < wAll.Next(f); ++e) {
                for (int k = 1; k <= 9; ++k) ASSERT_EQ(wIdx.F(k, f, e), wAll.F(k, f, e)) << what << " element " << e;
                ASSERT_EQ(wIdx.side(f, e), wAll.side(f, e)) << what << " element " << e;
                sides += wAll.side(f, e) != 0;
                dropped += wAll.F(5, f, e) == 0;
            }
            ASSERT_EQ(idx.wallLineCount(f), all.wallLineCount(f)) << what;
            for (int l = 1; l < all.wallLineCount(f); ++l)
                for (int k = 1; k <= 8; ++k) ASSERT_EQ(idx.wallLines(k, f, l), all.wallLines(k, f, l)) << what;
        }
        ASSERT_EQ(idx.edgeNext, all.edgeNext) << what;
        for (int e = 1; e < all.edgeNext; ++e)
            for (int k = 1; k <= 8; ++k) ASSERT_EQ(idx.edges(k, e), all.edges(k, e)) << what << " edge " << e;
        ASSERT_EQ(idx.faceNext, all.faceNext) << what;
        for (int f = 1; f < all.faceNext; ++f) {
            ASSERT_EQ(idx.faceVertices(f), all.faceVertices(f)) << what;
            for (int v = 1; v <= std::min<int>(all.faceVertices(f), FaceVertexSlots); ++v)
                for (int k = 1; k <= 3; ++k) ASSERT_EQ(idx.faces(k, f, v), all.faces(k, f, v)) << what;
        }
        ASSERT_EQ(idx.columnCorners.size(), all.columnCorners.size()) << what;
        for (std::size_t c = 0; c < all.columnCorners.size(); ++c) {
            const auto& a = idx.columnCorners[c];
            const auto& b = all.columnCorners[c];
            ASSERT_EQ((std::array<int, 5>{a.edge, a.x, a.y, a.wallEnd, a.round}),
                      (std::array<int, 5>{b.edge, b.x, b.y, b.wallEnd, b.round}))
                << what << " column corner " << c;
            columnWallEnds += b.wallEnd;
        }
        ASSERT_EQ(idx.foundationNext, all.foundationNext) << what;
        for (int n = 1; n < all.foundationNext; ++n)
            for (int k = 1; k <= 5; ++k) ASSERT_EQ(idx.foundation(k, n), all.foundation(k, n)) << what;
        // Wall-end verticals are class 101.
        for (int e = 1; e < all.edgeNext; ++e) wallEnds += all.edges(7, e) % 1000 == 101;
    }

    // The rows the wall pass tries (ModelRowsTried) on the plans tile(n,
    // rooms) gives for n = 1, 2, 4: filed, at least `least` at 1 and within
    // 4.5 per 4 times the plan; over every pair, above 12 from 4 to 16 times.
    template <class Tile>
    void ExpectWallPassGrowth(const Tile& tile, bool everyPair, long long least) {
        long long at[3] = {};
        for (int i = 0; i < 3; ++i) {
            std::vector<Room> rooms;
            const std::vector<Elem> elems = tile(1 << i, rooms);
            Fill(elems, rooms);
            PlanWork w = CopyPlan();
            WorkModel m = shaped;
            GaiSideChk(w, everyPair);
            GaiPorch(m, w);
            const long long before = ModelRowsTried;
            GaiKabe(m, w, everyPair);
            at[i] = std::max<long long>(ModelRowsTried - before, 1);
        }
        const double first = double(at[1]) / double(at[0]), second = double(at[2]) / double(at[1]);
        if (!everyPair) {
            EXPECT_GT(at[0], least);
            EXPECT_LE(first, 4.5) << at[0] << " " << at[1];
            EXPECT_LE(second, 4.5) << at[1] << " " << at[2];
        } else {
            EXPECT_GT(second, 12.0) << at[1] << " " << at[2];
        }
    }

    std::vector<Elem> house;
    std::vector<Room> houseRooms;
    WorkModel shaped;
    int sides = 0, dropped = 0, wallEnds = 0, columnWallEnds = 0;
};

TEST_F(WallsIndex, RandomPlansGiveTheModelOfTryingEveryRoomAndElement) {
    unsigned seed = 5;
    const auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    const int kinds[] = {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 15, 17, 18, 19, 302, 318};
    const int near[] = {0, 0, 0, 30, 39, 40, 41, 42, 43};
    for (int round = 0; round < 30; ++round) {
        std::vector<Elem> elems;
        std::vector<Room> rooms;
        const int n = 10 + rnd(60);
        for (int i = 0; i < n; ++i) {
            const int kind = kinds[rnd(int(std::size(kinds)))];
            int x1 = rnd(12) * 480, y1 = rnd(12) * 480;
            if (!elems.empty() && rnd(2)) {  // starting at or near another's end
                const Elem& o = elems[std::size_t(rnd(int(elems.size())))];
                const bool second = rnd(2) && o[2] != 0;
                x1 = o[second ? 2 : 0] + (rnd(2) ? 1 : -1) * near[rnd(9)];
                y1 = o[second ? 3 : 1] + (rnd(2) ? 1 : -1) * near[rnd(9)];
            }
            const bool column = kind == 3 || (kind >= 12 && kind <= 17);
            int x2 = 0, y2 = 0;
            if (!column) {
                const int turn = rnd(4);
                x2 = x1 + (turn == 0 ? 960 : turn == 1 ? -480 : turn == 3 ? 480 : 0);
                y2 = y1 + (turn == 2 ? 960 : turn == 3 ? 480 : 0);
            }
            const int f6 = kind == 2 && rnd(4) == 0 ? 10000 + rnd(3) : column ? 100 + rnd(100) : rnd(30);
            elems.push_back({x1, y1, x2, y2, kind, f6, 900 + rnd(3) * 400, 1800 + rnd(2) * 200});
        }
        for (int r = rnd(25); r > 0; --r) {
            const int types[] = {1, 2, 3, 0, 6, 18, 101, 12};
            const int x1 = rnd(12) * 480 - rnd(2) * 40, y1 = rnd(12) * 480;
            const int x2 = x1 + (1 + rnd(3)) * 480 - rnd(3) * 240, y2 = y1 + (1 + rnd(3)) * 480;
            if (rnd(3) == 0)
                rooms.push_back({x1, y1, x2, y2, types[rnd(8)], x1 + rnd(3) * 480, y2, 10001 + rnd(2)});
            else
                rooms.push_back({x1, y1, x2, y2, types[rnd(8)], 0, 0, 0});
        }
        ASSERT_NO_FATAL_FAILURE(Compare(elems, rooms, "round " + std::to_string(round)));
    }
    // Sides were classified, elements dropped inside rooms, wall ends made,
    // columns found with a wall ending on them.
    EXPECT_GT(columnWallEnds, 0);
    EXPECT_GT(sides, 60);
    EXPECT_GT(dropped, 100);
    EXPECT_GT(wallEnds, 1000);
}

TEST_F(WallsIndex, TiledHouseGivesTheModelOfTryingEveryRoomAndElement) {
    ASSERT_GT(house.size(), 20u);
    for (const int n : {1, 2, 4}) {
        std::vector<Elem> elems;
        std::vector<Room> rooms;
        for (int c = 0; c < n * n; ++c) {
            const int dx = (c % n) * 5000, dy = (c / n) * 3500;
            for (Elem v : house) {
                v[0] += dx, v[1] += dy;
                if (v[2] != 0 || v[3] != 0) v[2] += dx, v[3] += dy;
                elems.push_back(v);
            }
            for (Room v : houseRooms) {
                v[0] += dx, v[1] += dy, v[2] += dx, v[3] += dy;
                if (v[7] >= 10000) v[5] += dx, v[6] += dy;
                rooms.push_back(v);
            }
        }
        ASSERT_NO_FATAL_FAILURE(Compare(elems, rooms, "tiled " + std::to_string(n)));
    }
    EXPECT_GT(wallEnds, 100);
}

// Entrance fronts tiled side by side, a room in each (at a pitch of their
// width their copies share walls), with the shipped fittings: an entrance
// the library draws over its joined parts (81, 82) and one it holds no
// drawing for (85, built by its kind). Each entrance door and joined part
// asks only the parts and entrances filed near its ends, and gets the model
// of going over every element of the floor.
std::vector<Elem> TiledFronts(int side, int pitch, int code, std::vector<Room>* rooms = nullptr) {
    std::vector<Elem> elems;
    for (int a = 0; a < side; ++a)
        for (int d = 0; d < side; ++d) {
            for (const Elem& r : pers_test::EntranceFront(a * pitch, d * 1920, code)) elems.push_back(r);
            if (rooms) rooms->push_back({a * pitch, d * 1920, a * pitch + 2880, d * 1920 + 1440, 1, 0, 0, 0});
        }
    return elems;
}

TEST_F(WallsIndex, TiledEntranceFrontsGiveTheModelOfTryingEveryElement) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", tp.file("ZUDUROV.tlk")));
    for (const int code : {81, 82, 85})
        for (const int side : {1, 3, 5})
            for (const int pitch : {2880, 3360}) {
                std::vector<Room> rooms;
                const std::vector<Elem> elems = TiledFronts(side, pitch, code, &rooms);
                ASSERT_NO_FATAL_FAILURE(Compare(elems, rooms,
                                                "fitting " + std::to_string(code) + ", tiled " +
                                                    std::to_string(side) + " at " + std::to_string(pitch)));
            }
    EXPECT_GT(wallEnds, 100);
}

// The joins' work on the tiled entrance fronts (1, 2 x 2, 4 x 4), counted,
// not timed: each door and part asks the elements filed near its ends, and
// each marked piece without heights the marked pieces filed near its ends
// for a donor, so the wall pass reads as many elements as the floors hold
// and their joins touch (4.0 per 4 times). Going over every element of the
// floor for each door and part and over every marked piece for each donor
// (the check that the count can fail) it grows as the plan squared (16.6
// and 16.2); with the donors alone so, 5.8 and 9.1.
TEST_F(WallsIndex, EntranceJoinWorkOfTiledFrontsGrowsAsTheHouse) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", tp.file("ZUDUROV.tlk")));
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        ExpectWallPassGrowth(
            [](int n, std::vector<Room>& rooms) { return TiledFronts(n, 3360, 81, &rooms); }, everyPair, 20);
    }
}

// The same count on the test house tiled 1, 2 x 2 and 4 x 4, whose columns
// ask the wall ends filed near them whether a wall ends on them (4.0 per 4
// times); over every pair (the check that the count can fail) it grows as
// the plan squared (15.1 and 15.8), with the columns alone so, 9.4 and 13.2.
TEST_F(WallsIndex, ColumnWallEndWorkOfTheTiledHouseGrowsAsTheHouse) {
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        ExpectWallPassGrowth(
            [&](int n, std::vector<Room>& rooms) {
                std::vector<Elem> elems;
                for (int c = 0; c < n * n; ++c) {
                    const int dx = (c % n) * 5000, dy = (c / n) * 3500;
                    for (Elem v : house) {
                        v[0] += dx, v[1] += dy;
                        if (v[2] != 0 || v[3] != 0) v[2] += dx, v[3] += dy;
                        elems.push_back(v);
                    }
                    for (Room v : houseRooms) {
                        v[0] += dx, v[1] += dy, v[2] += dx, v[3] += dy;
                        if (v[7] >= 10000) v[5] += dx, v[6] += dy;
                        rooms.push_back(v);
                    }
                }
                return elems;
            },
            everyPair, 2);
    }
}

}  // namespace
}  // namespace design::pers
