// Growth of the foundation's generation and of its drawing's hatch on the
// generated house (tools/projgen/houses/`kHouse`) tiled 1 x 1, 2 x 2 and
// 4 x 4, loaded by KozoLoad, with the programs' own functions:
// BM_FoundationGenGrowth generates the foundation plan from the ground floor
// (of `kSmallHouse`)
// (KisoGen: footings, post stones checked against the footings' bands,
// points on footings cleared, the tidy pass); BM_SlabHatchGrowth cuts slab
// hatch lines (eight slanting ones 960 long across each footing) around the
// bands of footings under every ground-floor wall (DrawSlabHatch). The
// counters "growth" (16x over 4x) and "growth4" (4x over 1x) are processor-time
// ratios: linear work stays near 4, n log n near 5. "elements_16x" must stay
// under the foundation table's 999 for the generation's growth to mean
// anything ("full" counts the sizes that filled it).
// The generation's work is counted, not timed, by
// LargeHouseGrowth.FoundationGenerationWorkGrowsAsTheHouse.
#include "platform/msgbox.h"
#include "structure/foundation/kiso_table.h"
#include "structure/output/foundation/kiso_kernel.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

const char* const kHouse = "three_floor.txt";
const char* const kSmallHouse = "two_storey.txt";

const int kReps[3] = {64, 16, 4};
// The generation takes well under a millisecond at 16x: more runs, so that a
// busy machine's interruptions weigh less in the ratios.
const int kGenReps[3] = {512, 128, 32};

// The generation's house is the smaller one, so that its ground floor tiled
// 4 x 4 stays under the foundation table's 999 elements.
bench_support::TiledHouse& House(int s, bool small = false) {
    static std::unique_ptr<bench_support::TiledHouse> houses[2][3];
    auto& h = houses[small][s];
    if (!h) h = std::make_unique<bench_support::TiledHouse>(small ? kSmallHouse : kHouse, 1 << s);
    return *h;
}

void Count(benchmark::State& state, const char* what, const int (&n)[3]) {
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) state.counters[std::string(what) + "_" + names[k]] = n[k];
}

void BM_FoundationGenGrowth(benchmark::State& state) {
    using namespace structure;
    platform::ScriptedMsgBoxes boxes;
    int plan[3] = {}, elements[3] = {}, full = 0;
    const auto t = bench_support::GrowthSeconds(
        state, kGenReps,
        [&](int s) {
            House(s, true).KozoLoad();
            plan[s] = PlanElementCount(1) - 1;
        },
        [&](int s) {
            AllocateTable(StructTable::Foundation);
            KisoDrawSink = nullptr;
            const double sec = bench_support::ThreadSeconds([&] {
                try {
                    KisoGen();
                } catch (const FoundationFull&) {
                    ++full;
                }
            });
            elements[s] = FoundationLast() - 1;
            return sec;
        });
    Count(state, "plan", plan);
    Count(state, "elements", elements);
    state.counters["full"] = full;
    bench_support::GrowthCounters(state, t);
}
BENCHMARK(BM_FoundationGenGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The slab hatch's growth over the houses of each size: `addHatch` adds the
// hatch lines to the size's footings (kind 1, the ground floor's wall
// centre lines); the counts of footings, hatch lines and drawn pieces are
// printed beside the growth.
template <class AddHatch>
void SlabHatchGrowthOver(benchmark::State& state, AddHatch addHatch) {
    using namespace structure;
    platform::ScriptedMsgBoxes boxes;
    kiso::Elems elems;
    int footings[3] = {}, hatch[3] = {}, pieces[3] = {};
    const auto t = bench_support::GrowthSeconds(
        state, kReps,
        [&](int s) {
            House(s).KozoLoad();
            elems.clear();
            for (int e = 1; e < PlanElementCount(1); ++e) {
                if (PlanElementTable(5, 1, e) % 100 != 1) continue;
                const int16_t a = PlanElementTable(1, 1, e), b = PlanElementTable(2, 1, e);
                const int16_t c = PlanElementTable(3, 1, e), d = PlanElementTable(4, 1, e);
                elems.push_back({a, b, c, d, 1});
            }
            footings[s] = int(elems.size());
            addHatch(elems);
            hatch[s] = int(elems.size()) - footings[s];
        },
        [&](int s) {
            int n = 0;
            const double sec = bench_support::ThreadSeconds(
                [&] { kiso::DrawSlabHatch(elems, kiso::PaperPolicy(), [&](const kiso::Pt&, const kiso::Pt&) { ++n; }); });
            pieces[s] = n;
            return sec;
        });
    Count(state, "footings", footings);
    Count(state, "hatch", hatch);
    Count(state, "pieces", pieces);
    bench_support::GrowthCounters(state, t);
}

void BM_SlabHatchGrowth(benchmark::State& state) {
    SlabHatchGrowthOver(state, [](structure::kiso::Elems& elems) {
        // Eight slanting hatch lines 960 long across each footing's middle.
        const int footings = int(elems.size());
        for (int k = 0; k < footings; ++k) {
            const structure::kiso::Elem g = elems[size_t(k)];
            const int mx = (g.x1 + g.x2) / 2, my = (g.y1 + g.y2) / 2;
            for (int i = -4; i < 4; ++i)
                elems.push_back({int16_t(mx - 480 + 60 * i), int16_t(my - 480), int16_t(mx + 480 + 60 * i),
                                 int16_t(my + 480), 15});
        }
    });
}
BENCHMARK(BM_SlabHatchGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same footings under one slab over the whole ground floor, hatched by
// long slanting lines across it (45 degrees, 240 apart, each from edge to
// edge of the floor's extent), as a slab drawn over the house hatches them:
// each line crosses every footing band on its way, and there are more and
// longer lines as the house grows.
void BM_SlabHatchLongLinesGrowth(benchmark::State& state) {
    SlabHatchGrowthOver(state, [](structure::kiso::Elems& elems) {
        int x0 = 32767, y0 = 32767, x1 = -32768, y1 = -32768;
        for (const structure::kiso::Elem& g : elems) {
            x0 = std::min({x0, int(g.x1), int(g.x2)}), x1 = std::max({x1, int(g.x1), int(g.x2)});
            y0 = std::min({y0, int(g.y1), int(g.y2)}), y1 = std::max({y1, int(g.y1), int(g.y2)});
        }
        // Lines x - y = k across the extent, cut to it.
        for (int k = x0 - y1; k <= x1 - y0; k += 240) {
            const int ax = std::max(x0, y0 + k), bx = std::min(x1, y1 + k);
            if (bx - ax < 240) continue;
            elems.push_back({int16_t(ax), int16_t(ax - k), int16_t(bx), int16_t(bx - k), 15});
        }
    });
}
BENCHMARK(BM_SlabHatchLongLinesGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QCoreApplication>(argc, argv); }
