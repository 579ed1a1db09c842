// The 3-D DXF export of a 20 000-face scene (half quadrilaterals, half
// triangles, colours from the whole range), against dxflib writing the same
// 3DFACE entities with the same colour numbers in the same run.
//
// BM_StlReadOut: the STL text of the same scene with the export window's
// "i/n" read-out shown in a label and the events pumped, for every face
// (paced:0) and as the export paces it (paced:1); the counter "ratio" is the
// time over the bare text's.
#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <chrono>

#include <dxflib/dl_dxf.h>

#include "bench/bench_support.h"
#include "cg3d/exchange/dxf_palette.h"
#include "cg3d/exchange/scene_files.h"
#include "platform/busy.h"
#include "platform/rm3d/rm3d.h"

namespace rm = platform::rm3d;

namespace {

// Builds the scene on the first call and hands out the same one afterwards. Each benchmark calls
// it before its timing loop, so the build stays out of the measured time. The builder is never
// deleted, so references to it stay valid until the process ends.
const rm::MeshBuilder& Scene() {
    static const rm::MeshBuilder* mb = [] {
        auto* b = new rm::MeshBuilder;
        const int n = b->AddNormal(0, 1, 0);
        for (int i = 0; i < 20000; ++i) {
            // Integer division gives 100 rows of 200 faces: face 201 has x 1, z -1 and y 5 (201 %
            // 7).
            const float x = float(i % 200), z = -float(i / 200), y = float(i % 7);
            rm::Face& f = b->CreateFace();
            f.AddVertexAndNormalIndexed(b->AddVertex(x, y, z), n);
            f.AddVertexAndNormalIndexed(b->AddVertex(x + 1, y, z), n);
            f.AddVertexAndNormalIndexed(b->AddVertex(x + 1, y + 1, z), n);
            if (i % 2) f.AddVertexAndNormalIndexed(b->AddVertex(x, y + 1, z), n);
            // The unsigned product wraps modulo 2^32 and its top 24 bits become the RGB part under
            // a full alpha byte: i = 1 gives 0x9E3779B1, hence 0xFF9E3779.
            f.SetColor(0xFF000000u | uint32_t(i * 2654435761u) >> 8);
        }
        return b;
    }();
    return *mb;
}

void OurExport(benchmark::State& state) {
    QTemporaryDir dir;
    const rm::MeshBuilder& mb = Scene();
    for (auto _ : state) {
        const QByteArray text = cg3d::Dxf3DText(&mb, 1820);
        QSaveFile f(dir.filePath(QStringLiteral("a.dxf")));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        // QSaveFile writes to a temporary file; only commit puts it in place as a.dxf, so that
        // step is timed too.
        f.commit();
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(OurExport)->Unit(benchmark::kMillisecond);

void DxflibExport(benchmark::State& state) {
    QTemporaryDir dir;
    const rm::MeshBuilder& mb = Scene();
    const std::string path = dir.filePath(QStringLiteral("b.dxf")).toStdString();
    for (auto _ : state) {
        // Built inside the loop, so every pass pays for the palette as well as for the writing.
        const cg3d::DxfExportPaletteT palette = cg3d::BuildDxfExportPalette();
        DL_Dxf dxf;
        DL_WriterA* dw = dxf.out(path.c_str(), DL_Codes::AC1015);
        dw->sectionEntities();
        for (int i = 0; i < mb.GetFaceCount(); ++i) {
            const rm::Face& f = mb.GetFace(i);
            double c[4][3];
            for (int k = 0; k < 4; ++k) {
                // 3DFACE takes four corners. For a triangle k = 3 is clamped to index 2, which
                // repeats the third corner.
                const rm::Vec3 v = mb.GetVertex(f.GetVertexIndex(std::min(k, f.GetVertexCount() - 1)));
                // Scales 96 model units to 1820 and swaps the axes, so the model's height y
                // becomes the DXF z. The value is rounded to float before dxflib gets it as a
                // double.
                c[k][0] = float(double(v.x) * 1820 / 96), c[k][1] = float(double(v.z) * 1820 / 96),
                c[k][2] = float(double(v.y) * 1820 / 96);
            }
            dxf.write3dFace(*dw,
                            DL_3dFaceData(c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2], c[2][0], c[2][1],
                                          c[2][2], c[3][0], c[3][1], c[3][2]),
                            DL_Attributes("2", cg3d::DxfColorNumber(f.GetColor(), palette), -1, "BYLAYER", 1.0));
        }
        dw->sectionEnd();
        dw->dxfEOF();
        dw->close();
        // The writer returned by out() belongs to the caller; close() ends the file but does not
        // free the object.
        delete dw;
    }
}
BENCHMARK(DxflibExport)->Unit(benchmark::kMillisecond);

// Each pass writes the text twice, bare and then with the read-out, so the reported time covers
// both; only "ratio" separates them.
void BM_StlReadOut(benchmark::State& state) {
    const rm::MeshBuilder& mb = Scene();
    const bool paced = state.range(0) != 0;
    QLabel label;
    label.resize(200, 30);
    label.show();
    using Clock = std::chrono::steady_clock;
    double bare = 0, shown = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(cg3d::StlText(&mb, 1820).size());
        const auto t1 = Clock::now();
        // A fresh pace for each pass, so no pacing state carries over from the previous text.
        platform::ProgressPace pace;
        benchmark::DoNotOptimize(cg3d::StlText(&mb, 1820, [&](int i, int n) {
                                     // With paced:0 the test stops at the first operand, and every
                                     // call updates the label.
                                     if (paced && !pace.Due(i, n)) return;
                                     label.setText(QString::number(i) + u'/' + QString::number(n));
                                     // setText only schedules a repaint; pumping the events lets
                                     // it happen within the measured time.
                                     QCoreApplication::processEvents();
                                 }).size());
        const auto t2 = Clock::now();
        bare += std::chrono::duration<double>(t1 - t0).count();
        shown += std::chrono::duration<double>(t2 - t1).count();
    }
    // A ratio of the sums over all passes: 0.2 s bare and 0.3 s shown give 1.5.
    state.counters["ratio"] = bare > 0 ? shown / bare : 0;
}
BENCHMARK(BM_StlReadOut)->ArgName("paced")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The label is a widget, so a QApplication is needed here rather than a QCoreApplication.
int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
