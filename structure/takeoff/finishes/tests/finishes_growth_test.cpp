// The finishes count's work on a large house, counted, not timed: the
// three-floor fixture house of tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4,
// loaded as the take-off loads it, with one finish entry a room as the
// take-off's ".S1" builder writes them (as BM_FinishRoomsGrowth runs it).
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "shared/plan_draw/bay_groups.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/finishes_run.h"
#include "structure/takeoff/finishes/room_finishes.h"
#include "structure/takeoff/geometry/segment_sides.h"
#include "structure/takeoff/takeoff_rows.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace structure {
namespace {

// Loads the house tiled n x n; returns its floors.
int LoadTiled(const testing_support::TempProgramFolder& tp, const char* file, int n) {
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)))));
    const projgen::House tiled = projgen::TileHouse(one, n, n);
    projgen::WriteHouse(tiled, tp.dataPath());
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = tiled.code;
    StructFileRequest = 2;
    KozoLoad();
    return tiled.floors;
}

// One finish entry a room: every part chosen, a ceiling of 2.4 m.
RoomSpecTable RoomEntries(int floors) {
    RoomSpecTable table;
    for (int f = 1; f <= floors; ++f) {
        for (int i = 1; i < RoomCount(f); ++i) {
            auto w = [&](int field) { return RoomTable(field, f, i); };
            if (w(5) < 1 || w(5) > 30) continue;
            const bool triangle = w(8) >= 10000;
            table.entry[size_t(f)].push_back(RoomSpecSlot{w(1), w(2), w(3), w(4), w(5), 1, 1, 1, 2400, w(8),
                                                          triangle ? w(6) : int16_t(0), triangle ? w(7) : int16_t(0)});
        }
        table.count[size_t(f)] = int16_t(table.entry[size_t(f)].size());
    }
    return table;
}

// 数量自動集計's finishes count, its stages that look rooms, pieces and
// elements up against each other as SonotaSyukei runs them: the opening
// survey (each opening's side rooms, each entrance door's neighbours), the
// rooms of every floor (each room's bordering pieces; the bay-window groups
// of each floor) and the studs (each wall's openings and side rooms), on the
// three-floor house and on the house with three bay windows. Filed, the
// rows tried grow as the house (3.8 and 3.9; 4.0 and 4.0); they grew by 4.6
// and 6.6 while each entrance door tried every element of its floor for a
// registered fitting beside it, and by 13.1 and 15.1 while each bay
// window's sweeps tried every element of the floor. Measuring every room
// against every piece of its floor (the check that the count can fail)
// grows as the plan squared.
TEST(LargeHouseGrowth, TakeoffFinishesScanWorkGrowsAsTheHouse) {
    platform::ScriptedMsgBoxes boxes;
    // The room stages on their hooks for this test alone.
    struct Hooked {
        FinishesStageHooks saved = FinishesStages();
        Hooked() { InstallRoomStages(); }
        ~Hooked() { FinishesStages() = saved; }
    } hooked;
    struct House {
        const char* file;
        int rows;  // the finish rows of the single house, at least
    };
    for (const House house : {House{"three_floor.txt", 100}, House{"bay_house.txt", 3}})
        for (const bool everyPair : {false, true}) {
            SCOPED_TRACE(std::string(house.file) + (everyPair ? " every pair" : ""));
            long long tried[3] = {};
            int rows[3] = {};
            for (int i = 0; i < 3; ++i) {
                testing_support::TempProgramFolder tp;
                const int floors = LoadTiled(tp, house.file, 1 << i);
                const long long before = FinishesRowsTried + shared::BayGroupRowsTried;
                if (everyPair) {
                    for (int f = 1; f <= floors; ++f) {
                        const std::vector<WallPiece> pieces = WallPieces(f);
                        FinishTotals totals;
                        for (int r = 1; r < RoomCount(f); ++r) {
                            RoomMember m;
                            m.shape = RoomOf(f, r);
                            m.select.sel = {1, 1, 1};
                            m.select.height = 2400;
                            RoomMeasure(m, f, ModuleSize, totals, pieces);
                        }
                    }
                } else {
                    FinishesRun run;
                    run.floors = floors;
                    auto tallies = std::make_unique<OpeningTallies>();
                    OpeningSurvey(run.floors, *tallies);
                    run.roomSpec = RoomEntries(floors);
                    RoomKindNames(run);
                    FinishesStages().Rooms(run);
                    FinishesStages().Studs(run);
                    rows[i] = run.rows.rowCount();
                    EXPECT_GT(run.studCount[1] + run.studCount[2] + run.studCount[3], 0);
                }
                tried[i] = std::max<long long>(FinishesRowsTried + shared::BayGroupRowsTried - before, 1);
            }
            const double first = double(tried[1]) / double(tried[0]), second = double(tried[2]) / double(tried[1]);
            if (!everyPair) {
                EXPECT_GE(rows[0], house.rows);
                EXPECT_GE(rows[2], 8 * rows[0]);
                EXPECT_LE(first, 5.0) << tried[0] << " " << tried[1];
                EXPECT_LE(second, 5.0) << tried[1] << " " << tried[2];
            } else {
                EXPECT_GT(second, 8.0) << tried[1] << " " << tried[2];
            }
        }
}

// The entrance doors and side pieces (code 44) of random floors, each
// asked of the registered fittings filed by their ends, are side pieces
// exactly when trying every element of the floor finds one: fittings ending
// 0 to 60 units from a piece's ends on either axis, on its line, across it
// and slanting, of every opening kind and a few others, numbered below and
// above 80, with heights of both signs.
TEST(LargeHouseIndexes, TakeoffSidePiecesOfRandomFloorsEqualThePlainScan) {
    std::mt19937 rng(139);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const int kinds[] = {2, 4, 5, 6, 7, 11, 1, 3, 8, 102, 304};
    int pieces = 0, sides = 0;
    for (int round = 0; round < 300; ++round) {
        ResetStartState();
        InitTables();
        const int n = pick(1, 60);
        std::vector<std::array<int, 4>> doors;
        for (int e = 1; e <= n; ++e) {
            int v[9] = {};
            if (doors.empty() || pick(0, 3) == 0) {
                const int x = 40 * pick(0, 30), y = 40 * pick(0, 30), len = 40 * pick(0, 12);
                const int d = pick(0, 2);
                v[0] = x, v[1] = y, v[2] = x + (d == 1 ? 0 : len), v[3] = y + (d == 0 ? 0 : len);
                v[4] = kinds[size_t(pick(0, 5))], v[5] = pick(0, 1) ? 44 : 10044, v[6] = pick(-1, 1) * 2000;
                doors.push_back({v[0], v[1], v[2], v[3]});
            } else {
                // A fitting beginning near a door's far end or ending near its first.
                const std::array<int, 4>& d = doors[size_t(pick(0, int(doors.size()) - 1))];
                const bool after = pick(0, 1) == 1;
                const int bx = (after ? d[2] : d[0]) + pick(-60, 60), by = (after ? d[3] : d[1]) + pick(-60, 60);
                const int dx = d[2] - d[0], dy = d[3] - d[1];
                const int turn = pick(0, 3);
                const int ox = turn == 0 ? dx : turn == 1 ? -dy : turn == 2 ? dx + pick(-40, 40) : 0;
                const int oy = turn == 0 ? dy : turn == 1 ? dx : turn == 2 ? dy + pick(-40, 40) : 40 * pick(1, 5);
                if (after) v[0] = bx, v[1] = by, v[2] = bx + ox, v[3] = by + oy;
                else v[0] = bx - ox, v[1] = by - oy, v[2] = bx, v[3] = by;
                v[4] = kinds[size_t(pick(0, int(std::size(kinds)) - 1))] + (pick(0, 9) == 0 ? -200 : 0);
                v[5] = pick(60, 99) + 100 * pick(0, 2), v[6] = pick(-1, 3) * 1000;
            }
            for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 1, e) = int16_t(v[k]);
        }
        PlanElementCount(1) = int16_t(n + 1);
        const RegisteredFittingEnds filed(1, n);
        for (int e = 1; e <= n; ++e) {
            if (PlanElementTable(6, 1, e) % 100 != 44) continue;
            const bool plain = SidePieceOfShape(1, e, n);
            ASSERT_EQ(SidePieceOfShape(1, e, n, &filed), plain) << "round " << round << " element " << e;
            ++pieces;
            sides += plain;
        }
    }
    EXPECT_GT(pieces, 1000);
    EXPECT_GT(sides, pieces / 20);
    EXPECT_LT(sides, pieces * 4 / 5);
}

}  // namespace
}  // namespace structure
