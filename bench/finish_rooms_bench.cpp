// The room stage of the finishes take-off (RoomStage on every floor: each
// room's finish entries and the wall pieces that border it) on five floors
// of 1000 rooms and 3000 elements, against KozoLoad reading the same plan;
// and its growth on generated houses tiled 1, 4 and 16 times (argument
// "house": the three-floor house, the house with three bay windows).
#include "base/bytes.h"
#include "base/testing/test_support.h"
#include "bench/bench_support.h"
#include "platform/msgbox.h"
#include "shared/plan_draw/bay_groups.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/finishes_run.h"
#include "structure/takeoff/finishes/room_finishes.h"
#include "structure/takeoff/geometry/segment_sides.h"
#include "structure/takeoff/takeoff_rows.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Floors = 5, Rooms = 1000, Elements = 3000;

void Put(QByteArray& rec, int word, int v) { base::PutI16(rec, 2 * word, static_cast<int16_t>(v)); }

// Records of 14 items of 9 words.
QByteArray Block(const std::vector<std::array<int, 9>>& items) {
    QByteArray data;
    const int recs = static_cast<int>(items.size()) / 14 + 1;
    for (int r = 0; r < recs; ++r) {
        QByteArray rec(256, '\0');
        for (int s = 0; s < 14 && r * 14 + s < static_cast<int>(items.size()); ++s)
            for (int k = 0; k < 9; ++k) Put(rec, 9 * s + k, items[size_t(r * 14 + s)][size_t(k)]);
        data += rec;
    }
    return data;
}

// Each floor: a grid of 40 x 25 rooms of one module, the grid lines as walls
// of one module with doors among them, up to 3000 elements.
QByteArray PlanFile() {
    std::vector<std::array<int, 9>> els, rooms;
    for (int y = 0; y <= 25 && els.size() < Elements; ++y)
        for (int x = 0; x < 40 && els.size() < Elements; ++x)
            els.push_back({x * 960, y * 960, (x + 1) * 960, y * 960, (x % 5 == 2) ? 2 : 1});
    for (int x = 0; x <= 40 && els.size() < Elements; ++x)
        for (int y = 0; y < 25 && els.size() < Elements; ++y)
            els.push_back({x * 960, y * 960, x * 960, (y + 1) * 960, 1});
    while (els.size() < Elements) els.push_back({0, 100, 480, 100, 3});
    static const int types[5] = {2, 3, 1, 13, 7};
    for (int i = 0; i < Rooms; ++i) {
        const int x = i % 40, y = i / 40;
        rooms.push_back({x * 960, y * 960, (x + 1) * 960, (y + 1) * 960, types[i % 5], 0, 0, 11 + i % 7, 0});
    }
    const QByteArray plan = Block(els), room = Block(rooms), none = Block({});
    const int planRecs = plan.size() / 256, roomRecs = room.size() / 256, noneRecs = none.size() / 256;
    QByteArray header(256, '\0');
    int last = 1;
    QByteArray data;
    for (int f = 0; f < Floors; ++f) Put(header, f, last += planRecs), data += plan;
    for (int f = 0; f < Floors; ++f) Put(header, 9 + f, last += noneRecs), data += none;
    for (int f = 0; f < Floors; ++f) Put(header, 18 + f, last += roomRecs), data += room;
    Put(header, 45, 1820);
    Put(header, 46, 10);
    Put(header, 63, Floors);  // setting 9: the floor count
    return header + data;
}

void BM_FinishRooms(benchmark::State& state) {
    testing_support::TempProgramFolder tp;
    structure::ResetStartState();
    structure::InitTables();
    structure::StructStringTable(1) = tp.dataPath();
    structure::ProjectCode = QStringLiteral("BENCH");
    testing_support::WriteAll(tp.dataPath() + "BENCH.M1", PlanFile());
    platform::ScriptedMsgBoxes boxes;
    double loadSeconds = 0, roomSeconds = 0;
    int loads = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        structure::StructFileRequest = 2;
        structure::KozoLoad();
        const auto t1 = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        ++loads;
        structure::RoomSpecTable table;
        for (int type = 1; type <= 21; ++type) {
            structure::RoomSpecSlot e{};
            e[4] = int16_t(type);
            e[5] = e[6] = e[7] = 1;
            e[8] = 2400;
            table.entry[1].push_back(e);
        }
        table.count[1] = 21;
        structure::RoomKindNameTable names;
        names.fill(QStringLiteral("室"));
        structure::FinishTotals totals;
        structure::TakeoffRowWriter writer;
        state.ResumeTiming();
        const auto t2 = std::chrono::steady_clock::now();
        for (int f = 1; f <= Floors; ++f) structure::RoomStage(f, table, names, 1820, totals, writer);
        roomSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count();
        rows = writer.rowCount();
    }
    state.counters["rooms_floor1"] = structure::RoomCount(1) - 1;
    state.counters["elements_floor5"] = structure::PlanElementCount(5) - 1;
    state.counters["rows"] = rows;
    state.counters["load_seconds"] = loadSeconds / loads;
    // Room stage time per KozoLoad time of the same plan.
    state.counters["ratio_to_load"] = roomSeconds / loadSeconds;
}
BENCHMARK(BM_FinishRooms)->Unit(benchmark::kMillisecond);

// The finish entries of the loaded house, one a room.
structure::RoomSpecTable RoomEntries(int floors) {
    structure::RoomSpecTable table;
    for (int f = 1; f <= floors; ++f) {
        for (int i = 1; i < structure::RoomCount(f); ++i) {
            auto w = [&](int field) { return structure::RoomTable(field, f, i); };
            if (w(5) < 1 || w(5) > 30) continue;
            const bool triangle = w(8) >= 10000;
            table.entry[size_t(f)].push_back(structure::RoomSpecSlot{
                w(1), w(2), w(3), w(4), w(5), 1, 1, 1, 2400, w(8), triangle ? w(6) : int16_t(0),
                triangle ? w(7) : int16_t(0)});
        }
        table.count[size_t(f)] = int16_t(table.entry[size_t(f)].size());
    }
    return table;
}

const int GrowthReps[3] = {64, 16, 4};

// The houses of the growth runs (argument "house"): the three-floor house
// and the house with three bay windows.
const char* const GrowthHouses[2] = {"three_floor.txt", "bay_house.txt"};

// The house tiled 1 x 1, 2 x 2 and 4 x 4, written once.
const std::unique_ptr<bench_support::TiledHouse>* Houses(int house = 0) {
    static std::unique_ptr<bench_support::TiledHouse> houses[2][3];
    for (int s = 0; s < 3; ++s)
        if (!houses[house][s])
            houses[house][s] = std::make_unique<bench_support::TiledHouse>(GrowthHouses[house], 1 << s);
    return houses[house];
}

// The rows the finishes count tried (rooms, pieces, elements looked at
// against each other), for the counters.
long long RowsTried() { return structure::FinishesRowsTried + shared::BayGroupRowsTried; }

void CountTried(benchmark::State& state, const long long (&tried)[3]) {
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) state.counters[std::string("tried_") + names[k]] = double(tried[k]);
}

// Growth: the three-floor house of tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4
// (its rooms and plan elements 1, 4 and 16 times), loaded by KozoLoad, with
// one finish entry a room as the take-off's ".S1" builder writes them. Each
// size's stage is run `reps` times (fewer for the bigger ones) and timed per
// run. The counters "growth" (16x over 4x) and "growth4" (4x over 1x) are
// processor-time ratios: linear work stays near 4, n log n near 5.
void BM_FinishRoomsGrowth(benchmark::State& state) {
    const auto* houses = Houses(int(state.range(0)));
    platform::ScriptedMsgBoxes boxes;
    structure::RoomKindNameTable names;
    names.fill(QStringLiteral("室"));
    structure::RoomSpecTable loaded;
    int floors = 0, rooms[3] = {0, 0, 0};
    long long tried[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, GrowthReps,
        [&](int s) {
            houses[s]->KozoLoad();
            floors = houses[s]->tiled.floors;
            loaded = RoomEntries(floors);
            rooms[s] = 0;
            for (int f = 1; f <= floors; ++f) rooms[s] += structure::RoomCount(f) - 1;
        },
        [&](int s) {
            structure::RoomSpecTable table = loaded;
            structure::FinishTotals totals;
            structure::TakeoffRowWriter writer;
            const long long before = RowsTried();
            const double seconds = bench_support::ThreadSeconds([&] {
                for (int f = 1; f <= floors; ++f) structure::RoomStage(f, table, names, 1820, totals, writer);
            });
            tried[s] = RowsTried() - before;
            benchmark::DoNotOptimize(writer.rowCount());
            return seconds;
        });
    state.counters["rooms_16x"] = rooms[2];
    CountTried(state, tried);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_FinishRoomsGrowth)->ArgName("house")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Growth of the other room lookups of the finishes count on the same
// houses: the opening survey and the stud count, which find the rooms on
// both sides of every opening and wall (and the registered fittings beside
// each entrance door, the bay-window groups of each floor). "tried_<size>"
// counts the rows tried against each other at each size.
void BM_FinishSidesGrowth(benchmark::State& state) {
    const auto* houses = Houses(int(state.range(0)));
    platform::ScriptedMsgBoxes boxes;
    structure::InstallRoomStages();
    int studs = 0;
    long long tried[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, GrowthReps, [&](int s) { houses[s]->KozoLoad(); },
        [&](int s) {
            auto tallies = std::make_unique<structure::OpeningTallies>();
            structure::FinishesRun run;
            run.floors = houses[s]->tiled.floors;
            const long long before = RowsTried();
            const double seconds = bench_support::ThreadSeconds([&] {
                structure::OpeningSurvey(run.floors, *tallies);
                structure::FinishesStages().Studs(run);
            });
            tried[s] = RowsTried() - before;
            studs = run.studCount[1] + run.studCount[2] + run.studCount[3];
            benchmark::DoNotOptimize(tallies.get());
            return seconds;
        });
    state.counters["studs_16x"] = studs;
    CountTried(state, tried);
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_FinishSidesGrowth)->ArgName("house")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
