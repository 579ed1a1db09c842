// The floor plans of the DXF/SXF run on a three-floor house of about 1000
// elements a floor (a grid of rooms with openings, columns of each kind,
// annotation), in each wall style: the conversion into work records and the
// DXF writer, against dxflib writing the same entities in the same run. The
// "ratio" benchmark reports our time (conversion and writer) over dxflib's.
#include "design/dxfout/plan/plan_dxf.h"
#include "design/output/output_state.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/dxf/dxf_writer.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dl_dxf.h>

#include <chrono>
#include <functional>

namespace {

using shared::dxf::WorkRecord;

// Fills the design tables once per process. Both benchmarks call it for each wall style, and the
// static flag makes later calls return at once, so all styles convert the same model.
void House() {
    static bool done = false;
    if (done) return;
    done = true;
    design::ResetDesignModel();
    design::ProjectSettings(8) = 105;
    design::ProjectSettings(9) = 3;
    design::ModuleSize = 910;
    design::PlotCommandSet.paper = 1;
    for (int f = 1; f <= 3; ++f) {
        int n = 1;
        // Appends one element in slot n of floor f and moves n on. Values are narrowed to 16 bits;
        // the largest coordinate is 15 * 910 = 13650, which fits.
        const auto put = [&](std::array<int, 8> v) {
            for (int k = 0; k < 8; ++k) design::PlanElementTable(k + 1, f, n) = int16_t(v[k]);
            ++n;
        };
        // A 15 x 15 grid of 910 rooms (960 elements): every wall piece, an opening on each
        // horizontal piece, a column at each crossing.
        for (int i = 0; i <= 15; ++i)
            for (int j = 0; j < 15; ++j) {
                put({j * 910, i * 910, (j + 1) * 910, i * 910, 1, 0, 0, 0});
                put({i * 910, j * 910, i * 910, (j + 1) * 910, 1, 0, 0, 0});
                static const int kinds[] = {2, 4, 5, 6, 7, 8, 11};
                // The opening covers 100 to 800 of its 910 piece, clear of both ends. For i = 2, j
                // = 6 the index is 8 % 7 = 1, kind 4.
                put({j * 910 + 100, i * 910, j * 910 + 800, i * 910, kinds[(i + j) % 7], 0, 0, 0});
                static const int cols[] = {3, 9, 12, 14, 15, 16, 17};
                put({i * 910, j * 910, 0, 10000, cols[(i * 3 + j) % 7], 120, 120, 0});
            }
        // One past the last slot used: 16 * 15 * 4 = 960 elements leave 961.
        design::PlanElementNext(1, f) = int16_t(n);
        int s = 1;
        for (int k = 0; k < 100; ++k) {
            // Strokes 80 long at a pitch of 100, outside the grid, which starts at y = 0.
            const int16_t v[5] = {int16_t(100 * k), -300, int16_t(100 * k + 80), -300, int16_t(k % 2 ? 1 : 1004)};
            for (int q = 0; q < 5; ++q) design::SymbolElementTable(q + 1, f, s) = v[q];
            ++s;
        }
        design::SymbolElementNext(1, f) = int16_t(s);
        design::SheetLayoutTable(f, 1) = int16_t(150 + 130 * (f - 1));
        design::SheetLayoutTable(f, 2) = 100;
        design::SheetLayoutTable(f, 3) = 1;
        design::SheetLayoutTable(f, 6) = 1;
        design::SheetLayoutTable(f, 7) = 2;
    }
    design::OutputPlanTable = design::PlanElementTable;
}

const shared::dxf::SheetSize A1{40100, 28450};

// The folder is static, so it lasts until the program ends, and each pass writes over the file of
// the pass before.
QString TempFile(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// The work records stay in memory: the writer's bytes are parsed straight back, with no work file
// between.
std::vector<WorkRecord> Convert(int style) {
    shared::dxf::WorkWriter w(A1);
    design::plan::StdDxfBody(w, style, 1);
    return shared::dxf::ReadWork(w.bytes());
}

// Conversion, parsing back and writing all count as our time.
void Ours(int style) {
    shared::dxf::WriteDxf(TempFile("ours.dxf"), Convert(style), A1, shared::dxf::StandardDrawingFlavour());
}

// Takes records converted beforehand, so its time is that of building and writing the entities
// alone.
void Dxflib(const std::vector<WorkRecord>& records) {
    DL_Dxf dxf;
    DL_WriterA* dw = dxf.out(TempFile("dxflib.dxf").toLocal8Bit().constData(), DL_Codes::AC1009);
    dxf.writeHeader(*dw);
    // writeHeader leaves its section open; it must be closed before the entities section starts.
    dw->sectionEnd();
    dw->sectionEntities();
    // Colour 256 means by layer.
    const DL_Attributes solid("1", 256, -1, "BYLAYER", 1.0), dot("121", 256, -1, "DOT", 1.0),
        second("120", 256, -1, "BYLAYER", 1.0), text("90", 256, -1, "BYLAYER", 1.0);
    for (const WorkRecord& r : records) {
        switch (r.kind) {
        case 1: case 3: dxf.writeLine(*dw, DL_LineData(r.v[0], r.v[1], 0, r.v[2], r.v[3], 0), solid); break;
        case 2: dxf.writeLine(*dw, DL_LineData(r.v[0], r.v[1], 0, r.v[2], r.v[3], 0), dot); break;
        case 8: dxf.writeLine(*dw, DL_LineData(r.v[0], r.v[1], 0, r.v[2], r.v[3], 0), second); break;
        case 4: case 9: dxf.writeCircle(*dw, DL_CircleData(r.v[0], r.v[1], 0, r.v[2]), solid); break;
        case 5: dxf.writeArc(*dw, DL_ArcData(r.v[0], r.v[1], 0, r.v[2], r.v[3], r.v[4]), solid); break;
        // Any kind not listed above is written as text, 275 high, at the record's first point.
        default:
            dxf.writeText(*dw, DL_TextData(r.v[0], r.v[1], 0, 0, 0, 0, 275, 1, 0, 0, 0, r.text.toStdString(), "BIGFONT", 0),
                          text);
            break;
        }
    }
    dw->sectionEnd();
    dw->dxfEOF();
    dw->close();
    // The writer made by out() belongs to the caller.
    delete dw;
}

void BM_PlanDxf(benchmark::State& state) {
    House();
    const int style = static_cast<int>(state.range(0));
    for (auto _ : state) Ours(style);
}

// Runs both writers in each iteration, so a change in machine load tends to touch both sums. The
// benchmark's own time covers the two together; the comparison is in the counter.
void BM_PlanRatio(benchmark::State& state) {
    House();
    using Clock = std::chrono::steady_clock;
    const int style = static_cast<int>(state.range(0));
    // Converted before the loop, which keeps this work out of dxflib's time.
    const std::vector<WorkRecord> records = Convert(style);
    double ours = 0, lib = 0;
    const auto time = [](const std::function<void()>& f) {
        const auto t0 = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        ours += time([&] { Ours(style); });
        lib += time([&] { Dxflib(records); });
    }
    state.counters["records"] = double(records.size());
    // Both sums cover the same iterations, so their quotient needs no division by the count: 0.6 s
    // against 0.3 s gives 2.
    state.counters["ours_over_dxflib"] = ours / lib;
}

BENCHMARK(BM_PlanDxf)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRatio)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
