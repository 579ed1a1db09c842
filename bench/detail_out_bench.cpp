// The detail output: five plan-detail floors of 5000 elements each, from the
// saved file through the entity pass to DXF and to SFC, against dxflib
// writing the same entities; and a plot of 2000 traced characters against
// 2000 plotter labels. The ratio benchmarks report our time over theirs.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/detail/detail_out.h"
#include "design/output/output_state.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/state.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/glyph_trace/glyph_trace.h"
#include "shared/sxf/sxf_writer.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <dl_dxf.h>

#include <chrono>
#include <memory>

namespace {

using namespace design;

// The temporary program folder shared by every benchmark here: the saved detail file lies in its
// data folder, and the outputs are written beside it under names of their own.
struct Project {
    testing_support::TempProgramFolder tmp;
    QString hs() const { return tmp.dataPath() + QStringLiteral("BENCH.HS"); }
};

// Builds the project at the first call and returns the same one afterwards, so the tables are
// filled and the file saved once per process. The sheet layout and plot settings it leaves in the
// global tables serve the later conversions.
Project& TheProject() {
    static Project* p = [] {
        auto* q = new Project;
        ResetDesignModel();
        ShapeFaceTable(5, 5000);
        ShapeFaceNext(5);
        const int16_t chars[3] = {base::SjisCode(QStringLiteral("窓")), base::SjisCode(QStringLiteral("壁")),
                                  base::SjisCode(QStringLiteral("A"))};
        for (int f = 1; f <= 5; ++f) {
            for (int i = 1; i <= 4999; ++i) {
                // x stays within 0 to 5999 and y within 0 to 2999, so the offsets added below
                // reach at most 6199 and fit 16 bits.
                const int16_t x = int16_t((i * 37) % 6000), y = int16_t((i * 53) % 3000);
                int16_t v[5] = {x, y, int16_t(x + 200), int16_t(y + 100), 1};
                // The last digit of i picks the element, giving every floor the same mix: digits 3
                // and 6 to 9 keep or replace the defaults as the cases say, and half of the
                // elements stay with code 1.
                switch (i % 10) {
                case 0: v[4] = 2; break;
                case 1: v[4] = 6; break;
                case 2: v[2] = 300, v[3] = 0, v[4] = 7284; break;
                case 3: v[2] = 300, v[3] = 500, v[4] = 2575; break;
                // Here i ends in 4, so i % 5 is 4 each time, while i % 3 goes through all the
                // characters: 4, 14 and 24 give indexes 1, 2 and 0.
                case 4: v[2] = int16_t(i % 5), v[3] = chars[i % 3], v[4] = 11; break;
                case 5: v[2] = 0, v[3] = 182, v[4] = 12; break;
                default: break;
                }
                for (int j = 0; j < 5; ++j) FaceDrawingTable(f, j + 1, i) = v[j];
            }
            // One past the last element: the loop fills 1 to 4999.
            FaceNext(f) = 5000;
        }
        DrawingExtents ext{};
        MenExtent(5, ext);
        std::array<int16_t, 11> ends{};
        MenWrite(q->hs(), 5, ext, ends);
        // The reset comes after the file is written and before the settings below, which have to
        // be in place for the conversion.
        ResetDesignModel();
        ModuleSize = 1820;
        FillDetailSheet(PlanDetailFamily(), q->hs(), 1820);
        // Row 0 is a filler that lets r count from 1: floor 1 takes {135, 65} and floor 5 {260,
        // 200}.
        const int at[6][2] = {{0, 0}, {135, 65}, {260, 65}, {385, 65}, {135, 200}, {260, 200}};
        for (int r = 1; r <= 5; ++r) {
            SheetLayoutTable(r, 1) = int16_t(at[r][0]);
            SheetLayoutTable(r, 2) = int16_t(at[r][1]);
            SheetLayoutTable(r, 6) = 1;
            SheetLayoutTable(r, 7) = 4;
        }
        PlotCommandSet = {3, 2, 2, 1};
        return q;
    }();
    return *p;
}

// Runs the whole entity pass from the saved file at each call, so both of our writers are timed
// with the conversion included.
std::vector<shared::dxf::WorkRecord> Work() {
    shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
    DetailConvertAll(PlanDetailFamily(), w, TheProject().hs(), 3, 1820);
    return shared::dxf::ReadWork(w.bytes(), true);
}

void OursDxf() {
    shared::dxf::WriteDxf(TheProject().tmp.file("ours.dxf"), Work(), shared::dxf::PaperSheet(3),
                          shared::dxf::PlanDetailFlavour());
}

void OursSfc() {
    shared::sxf::SxfParams p;
    p.sheet = shared::dxf::PaperSheet(3);
    p.fileName = QStringLiteral("BENCH_H.SFC");
    shared::sxf::WriteSxf(TheProject().tmp.file("ours.sfc"), Work(), p, shared::sxf::PlanDetailFlavour());
}

// Writes records that are already converted, so its time holds no entity pass. Kinds 1 to 3 become
// lines, 4 a circle, 5 an arc, and any other kind a text.
void Dxflib(const std::vector<shared::dxf::WorkRecord>& records) {
    DL_Dxf dxf;
    DL_WriterA* dw = dxf.out(TheProject().tmp.file("dxflib.dxf").toLocal8Bit().constData(), DL_Codes::AC1009);
    dxf.writeHeader(*dw);
    // The header section is still open after writeHeader and has to be ended before the entities
    // begin.
    dw->sectionEnd();
    dw->sectionEntities();
    const DL_Attributes solid("1", 256, -1, "BYLAYER", 1.0), text("90", 256, -1, "BYLAYER", 1.0);
    for (const auto& r : records) {
        switch (r.kind) {
        case 1:
        case 2:
        case 3: dxf.writeLine(*dw, DL_LineData(r.v[0], r.v[1], 0, r.v[2], r.v[3], 0), solid); break;
        case 4: dxf.writeCircle(*dw, DL_CircleData(r.v[0], r.v[1], 0, r.v[2]), solid); break;
        case 5: dxf.writeArc(*dw, DL_ArcData(r.v[0], r.v[1], 0, r.v[2], r.v[3], r.v[4]), solid); break;
        default:
            dxf.writeText(*dw, DL_TextData(r.v[0], r.v[1], 0, 0, 0, 0, 275, 1, 0, 0, 0, r.text.toStdString(), "BIGFONT", 0),
                          text);
            break;
        }
    }
    dw->sectionEnd();
    dw->dxfEOF();
    dw->close();
    // The writer returned by out belongs to the caller.
    delete dw;
}

// 2000 characters traced against 2000 labels.
void Traced() {
    shared::plot::PlotFile f({3, 2, 2, 1});
    f.Open(TheProject().tmp.file("traced.gl"));
    const QString chars = QStringLiteral("平面詳細図窓壁室矩計");
    shared::glyph_trace::GlyphPlace p;
    for (int i = 0; i < 2000; ++i) {
        // A grid of 100 columns and 20 rows: i = 1999 lands in column 99, row 19, at (297, 57).
        p.bx = (i % 100) * 3;
        p.by = (i / 100) * 3;
        shared::glyph_trace::GlyphPlot(f, chars.mid(i % chars.size(), 1), p);
    }
    f.Close();
}

void Labels() {
    shared::plot::PlotFile f({3, 2, 2, 1});
    f.Open(TheProject().tmp.file("labels.gl"));
    for (int i = 0; i < 2000; ++i) {
        // The same grid as the traced characters, with steps of 30 in place of 3.
        f.GlPenMove((i % 100) * 30, (i / 100) * 30);
        f.GlLabel(QStringLiteral("窓"));
    }
    f.Close();
}

// Elapsed time on a monotonic clock, so file writing counts as well as computing.
double Seconds(const std::function<void()>& body) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DetailToDxf(benchmark::State& state) {
    for (auto _ : state) OursDxf();
}
void BM_DetailToSfc(benchmark::State& state) {
    for (auto _ : state) OursSfc();
}
void BM_DetailRatios(benchmark::State& state) {
    // Converted ahead of the loop, which also builds the project before any timing starts.
    const auto records = Work();
    double dxf = 0, sfc = 0, lib = 0;
    for (auto _ : state) {
        dxf += Seconds(OursDxf);
        sfc += Seconds(OursSfc);
        lib += Seconds([&] { Dxflib(records); });
    }
    // Ratios of the sums over all iterations; above 1 means that ours took longer.
    state.counters["dxf_over_dxflib"] = dxf / lib;
    state.counters["sfc_over_dxflib"] = sfc / lib;
    state.counters["entities"] = double(records.size());
}
void BM_TracedOverLabels(benchmark::State& state) {
    double traced = 0, labels = 0;
    for (auto _ : state) {
        traced += Seconds(Traced);
        labels += Seconds(Labels);
    }
    state.counters["traced_over_labels"] = traced / labels;
}

BENCHMARK(BM_DetailToDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailToSfc)->Unit(benchmark::kMillisecond);
// A fixed count, as each iteration already runs all three writers.
BENCHMARK(BM_DetailRatios)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TracedOverLabels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Set before the application is constructed, since Qt picks its platform plugin there; the run
    // then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
