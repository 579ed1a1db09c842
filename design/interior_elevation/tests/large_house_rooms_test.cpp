// The room sets of the interior elevations on large houses: the fixture
// houses and a random house of tools/projgen tiled 1, 2 x 2 and 4 x 4, each
// opened as 図面入力 opens it. A floor's elements filed once for all its
// rooms give every room the set that trying every element gives it, and the
// rows the hidden tests try grow with the house times its rooms, not with
// the house squared times its rooms.
#include "design/interior_elevation/room_pick.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/testing/open_project.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <random>

namespace design::interior_elevation {
namespace {

// The house `which` (a file of tools/projgen/houses, or a random house's
// seed) tiled n x n, opened.
bool OpenTiled(testing_support::TempProgramFolder& pf, const QString& which, int n) {
    bool seed = false;
    const uint32_t number = which.toUInt(&seed);
    QString text;
    if (seed) {
        text = projgen::MakeRandomHouse(number).description;
    } else {
        QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + which));
        if (!f.open(QIODevice::ReadOnly)) return false;
        text = QString::fromUtf8(f.readAll());
    }
    const projgen::House house = projgen::TileHouse(projgen::ParseHouse(text), n, n);
    projgen::WriteHouse(house, pf.dataPath());
    design::testing::OpenProject(pf.dataPath(), house.code);
    return true;
}

// Every room row of floors 1 and 2 (triangles too), by its box.
template <class Each>
void EveryRoom(const Each& each) {
    for (int fl = 1; fl <= 2; ++fl) {
        const RoomPickFloor floor = ReadRoomPickFloor(fl);
        for (size_t r = 0; r < floor.rooms.size(); ++r) {
            if (floor.rooms[r][4] == 0) continue;
            each(fl, int(r), floor, RoomBoxOf(floor.rooms[r]));
        }
    }
}

TEST(LargeHouseIndexes, InteriorElevationRoomSetsFiledEqualThePlainScan) {
    int rooms = 0, hiddenAsked = 0;
    const QString houses[] = {QStringLiteral("dense_house.txt"), QStringLiteral("bay_house.txt"),
                              QStringLiteral("l_upper_wing.txt"), QStringLiteral("85"), QStringLiteral("1178")};
    for (const QString& which : houses) {
        for (const int n : {1, 2, 4}) {
            SCOPED_TRACE(::testing::Message() << which.toStdString() << " " << n);
            testing_support::TempProgramFolder pf;
            ASSERT_TRUE(OpenTiled(pf, which, n));
            // The plain scan tries every element for every element: on the
            // 4 x 4 houses every fifth room is compared.
            int k = 0;
            EveryRoom([&](int fl, int r, const RoomPickFloor& floor, const RoomBox& b) {
                if (n == 4 && k++ % 5 != 0) return;
                const long long before = RoomPlanRowsTried;
                const auto plain = RoomPlanSet(floor.filing, b, true);
                hiddenAsked += RoomPlanRowsTried > before;
                EXPECT_EQ(RoomPlanSet(floor.filing, b), plain) << fl << "/" << r + 1;
                // A copy of the rows, as one click's pick files them.
                EXPECT_EQ(RoomPlanSet(floor.filing.elems(), b), plain) << fl << "/" << r + 1;
                ++rooms;
            });
            // A click at a room's middle picks that room with the same set,
            // read for the click or from the floor read once.
            for (int fl = 1; fl <= 2; ++fl) {
                const RoomPickFloor floor = ReadRoomPickFloor(fl);
                for (int r = 1; r < RoomNext(fl); r += n) {
                    const double x = (RoomTable(1, fl, r) + RoomTable(3, fl, r)) / 20.0;
                    const double y = (RoomTable(2, fl, r) + RoomTable(4, fl, r)) / 20.0;
                    const auto once = PickRoom(floor, x, y), click = PickRoom(fl, x, y);
                    ASSERT_EQ(once.has_value(), click.has_value()) << fl << "/" << r;
                    if (!once) continue;
                    EXPECT_EQ(once->room, click->room) << fl << "/" << r;
                    EXPECT_EQ(once->elems, click->elems) << fl << "/" << r;
                }
            }
        }
    }
    EXPECT_GT(rooms, 450);
    EXPECT_GT(hiddenAsked, 400) << "the sets ask the hidden test";
}

// Small floors drawn at random on a coarse lattice, so that rows meet, run
// along one another, cross the room's sides and stand in front of one
// another in every order: upright, level and slanting walls, openings,
// hanging and waist walls, bay windows' waist walls, columns, rows of kind
// 0 that keep their fields and empty rows. Every room box asked (inside,
// across and beside the rows) gets the set the pass over every row gives.
TEST(LargeHouseIndexes, InteriorElevationRoomSetsOfRandomFloorsEqualThePlainScan) {
    std::mt19937 random(20261228);
    const auto at = [&](int n) { return int16_t(120 * int(random() % unsigned(n))); };
    const int kinds[] = {1, 1, 1, 1, 2, 4, 6, 8, 18, 318, 301, 3, 9, 12, 100, 0};
    int compared = 0, left = 0;
    for (int floor = 0; floor < 300; ++floor) {
        std::vector<TenkElemRow> elems;
        const int n = 10 + int(random() % 40);
        for (int i = 0; i < n; ++i) {
            const int kind = kinds[random() % (sizeof kinds / sizeof kinds[0])];
            int16_t x1 = at(21), y1 = at(21), x2 = x1, y2 = y1;
            switch (random() % 4) {
                case 0: y2 = at(21); break;                 // upright
                case 1: x2 = at(21); break;                 // level
                case 2: x2 = at(21), y2 = at(21); break;    // slanting (or a point)
                default: break;                             // a point
            }
            if (kind % 100 == 3 || kind % 100 == 9 || kind % 100 == 12) x2 = 0, y2 = 0;  // a column
            elems.push_back({x1, y1, x2, y2, int16_t(kind), 0, 0, 0, 0});
        }
        const RoomPlanFiling filing(elems);
        for (int r = 0; r < 8; ++r) {
            int minX = at(21), maxX = at(21), minY = at(21), maxY = at(21);
            if (minX > maxX) std::swap(minX, maxX);
            if (minY > maxY) std::swap(minY, maxY);
            const RoomBox b{minX, maxX, minY, maxY};
            const auto plain = RoomPlanSet(filing, b, true);
            EXPECT_EQ(RoomPlanSet(filing, b), plain) << "floor " << floor << " room " << r;
            ++compared;
            left += int(plain.size());
        }
    }
    EXPECT_EQ(compared, 2400);
    EXPECT_GT(left, 10000) << "the rooms keep rows to compare";
}

// Counted, not timed: the rows the hidden tests try for every room of the
// dense fixture house tiled 1, 2 x 2 and 4 x 4 (4 and 16 times the plan and
// its rooms). Filed, a hidden test asks a few cells along its line of sight,
// so the rows grow no faster than the house times its rooms (the work per
// room is checked below);
// trying every element (the check that the count can fail) they grow as the
// house squared times its rooms, more than 32 from 1 to 4 times.
TEST(LargeHouseGrowth, InteriorElevationRoomSetsWorkGrowsAsTheHouseTimesItsRooms) {
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain);
        long long at[3] = {};
        for (int i = 0; i < (plain ? 2 : 3); ++i) {
            testing_support::TempProgramFolder pf;
            ASSERT_TRUE(OpenTiled(pf, QStringLiteral("dense_house.txt"), 1 << i));
            const long long before = RoomPlanRowsTried;
            EveryRoom([&](int, int, const RoomPickFloor& floor, const RoomBox& b) { RoomPlanSet(floor.filing, b, plain); });
            at[i] = std::max<long long>(RoomPlanRowsTried - before, 1);
        }
        const double first = double(at[1]) / double(at[0]), second = double(at[2]) / double(at[1]);
        if (!plain) {
            EXPECT_LE(first, 17.0) << at[0] << " " << at[1];
            EXPECT_LE(second, 17.0) << at[1] << " " << at[2];
        } else {
            EXPECT_GT(first, 32.0) << at[0] << " " << at[1];
        }
    }
}

// Counted, not timed: the rows each room's set puts through a side test or
// tries in a hidden test, per room, on the dense fixture house tiled 1,
// 2 x 2 and 4 x 4. A room works out the rows across its box (the bands
// through it grow as the side of the house, 2 per 4 times) and what their
// hidden tests ask near the room; putting every row of the floor through
// the four sides (the check that the count can fail) grows as the house, 4
// per 4 times.
TEST(LargeHouseGrowth, InteriorElevationRoomSetWorkPerRoomGrowsAsTheSideOfTheHouse) {
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain);
        double perRoom[3] = {};
        for (int i = 0; i < 3; ++i) {
            testing_support::TempProgramFolder pf;
            ASSERT_TRUE(OpenTiled(pf, QStringLiteral("dense_house.txt"), 1 << i));
            const long long before = RoomPlanRowsTried + RoomPlanRowsVisited;
            int rooms = 0;
            EveryRoom([&](int, int, const RoomPickFloor& floor, const RoomBox& b) {
                // The plain pass tries every row at every hidden test: only
                // every fifth room of the 4 x 4 house.
                if (plain && i == 2 && rooms % 5 != 0) return void(++rooms);
                RoomPlanSet(floor.filing, b, plain);
                ++rooms;
            });
            const int asked = plain && i == 2 ? (rooms + 4) / 5 : rooms;
            perRoom[i] = double(RoomPlanRowsTried + RoomPlanRowsVisited - before) / std::max(asked, 1);
        }
        const double first = perRoom[1] / perRoom[0], second = perRoom[2] / perRoom[1];
        if (!plain) {
            EXPECT_LE(first, 3.0) << perRoom[0] << " " << perRoom[1];
            EXPECT_LE(second, 3.0) << perRoom[1] << " " << perRoom[2];
        } else {
            EXPECT_GT(second, 3.9) << perRoom[1] << " " << perRoom[2];
        }
    }
}

}  // namespace
}  // namespace design::interior_elevation
