// The hidden-line passes as the program runs them: each visible line drawn
// on the picture window's canvas (a shown canvas view, 1000 x 707) and, for
// the exterior and the bird's-eye view, pending window messages let through
// after it, so the view repaints the picture as it grows.
//
// BM_ExteriorPass, BM_BirdsEyePass, BM_InteriorPass: the three perspectives'
// passes on their test houses (for the exterior its full test house),
// enlarged towards the exterior's limits (about 3000 edges, 399 faces): the
// dumped scene of each view (faces and edges of its golden test) is laid out
// again and again, each copy shifted across and a little deeper so that the
// copies overlap. "pass_no_pump_ms" is the same pass without drawing or
// messages; "pairs_past_extents" counts the edge-face pairs that pass the
// extent rejections (the pass's own work; an unindexed loop over every pair
// says nothing about how near the indexed pass is to the best it could do,
// so it is not timed against it).
//
// BM_ExteriorGrowth, BM_BirdsEyeGrowth: the views' hidden-line steps on the
// generated house (tools/projgen/houses/full_house.txt) tiled 1 x 1, 2 x 2 and
// 4 x 4. The exterior's step projects the model and runs the pass; the
// bird's-eye view's step projects the faces and runs the pass. The counters
// "growth" (16x over 4x) and "growth4" (4x over 1x) are processor-time ratios: linear
// work stays near 4, n log n near 5; "model_growth" is the same for the
// view's model build, which is not part of the step ("model_growth4" from
// 1x to 4x, "model_ms_*" its times). A size that fills the
// view's edge or face pool does not grow its work with the house, so a ratio
// over such a size is left out ("capped_4x", "capped_16x" say which).
#include "base/paths.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/birdseye/tyo_hidden.h"
#include "design/birdseye/tyo_model.h"
#include "design/birdseye/tyo_proj.h"
#include "design/interior/nai_geom.h"
#include "design/interior/nai_hidden.h"
#include "design/interior/nai_model.h"
#include "design/perspective/pers_insen.h"
#include "design/perspective/pers_model.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/hidden_line/hidden_line.h"
#include "tools/projgen/house_gen.h"

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/design_house.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

namespace hl = shared::hidden_line;
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The picture window's canvas: shown, in the perspective window's frame.
platform::Canvas& PictureCanvas() {
    static std::unique_ptr<platform::CanvasView> view;
    if (!view) {
        view = std::make_unique<platform::CanvasView>();
        bench_support::BeforeAppEnds().push_back([] { view.reset(); });
        view->resize(1000, 707);
        view->show();
        QApplication::processEvents();
        view->canvas().Scale(-328, -129, 968, 735);
    }
    return view->canvas();
}

struct Dump {
    std::vector<std::vector<std::array<int16_t, 3>>> faces;
    std::vector<hl::Line> edges;
};

Dump Read(const char* path) {
    Dump d;
    QFile f(testing_support::SourceFile(path));
    if (!f.open(QIODevice::ReadOnly)) return d;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList p = QString::fromLatin1(raw).split(' ', Qt::SkipEmptyParts);
        if (p.isEmpty()) continue;
        if (p[0] == "F") {
            const int n = p[2].toInt();
            std::vector<std::array<int16_t, 3>> v;
            for (int k = 0; k < n; ++k)
                v.push_back({int16_t(p[3 + 3 * k].toInt()), int16_t(p[4 + 3 * k].toInt()), int16_t(p[5 + 3 * k].toInt())});
            d.faces.push_back(v);
        } else if (p[0] == "E") {
            hl::Line l{int16_t(p[1].toInt()), int16_t(p[2].toInt()), int16_t(p[3].toInt()), int16_t(p[4].toInt()),
                       int16_t(p[5].toInt()), int16_t(p[6].toInt()), int16_t(p[7].toInt())};
            d.edges.push_back(l);
        }
    }
    return d;
}

// Copies of the dump until 399 faces or 3000 edges are reached.
void Fill(hl::Scene& s, const Dump& d) {
    if (d.faces.empty()) return;
    for (int copy = 0;; ++copy) {
        if (s.polyNext - 1 + int(d.faces.size()) > 399 || s.lineNext - 1 + int(d.edges.size()) > 3000) break;
        const int dh = (copy % 6) * 700 - 1750, dd = (copy / 6) * 40, dz = ((copy / 6) % 2) * 150;
        auto shift = [&](int16_t h, int16_t d1, int16_t z) {
            return std::array<int16_t, 3>{int16_t(h + dh), int16_t(d1 + dd), int16_t(z + dz)};
        };
        for (const auto& f : d.faces) {
            std::vector<std::array<int16_t, 3>> v;
            for (const auto& p : f) v.push_back(shift(p[0], p[1], p[2]));
            s.AppendPolygon(v, 0);
        }
        for (const hl::Line& l : d.edges) {
            const auto a = shift(l.h1, l.d1, l.z1), b = shift(l.h2, l.d2, l.z2);
            s.AppendLine({a[0], a[1], a[2], b[0], b[1], b[2], l.kind});
        }
    }
    hl::PlanePass(s, 1, nullptr);
}

// Only the cheap rejections of the depth test, for every edge-face pair.
int Rejections(const hl::Scene& s) {
    int kept = 0;
    for (int i = 1; i < s.lineNext; ++i) {
        const hl::Line& L = s.lines[i];
        for (int p = 1; p < s.polyNext; ++p) {
            const hl::Polygon& q = s.polys[p];
            if (q.count == 0) continue;
            if (std::abs(q.b) <= s.policy.tolerance) continue;
            if (L.d1 < q.minD && L.d2 < q.minD) continue;
            const int16_t minH = std::min(L.h1, L.h2), maxH = std::max(L.h1, L.h2);
            const int16_t minZ = std::min(L.z1, L.z2), maxZ = std::max(L.z1, L.z2);
            if (q.maxH < minH || maxH < q.minH || q.maxZ < minZ || maxZ < q.minZ) continue;
            ++kept;
        }
    }
    return kept;
}

// `draw` maps a line to the canvas as the view's drawing hook does.
void Run(benchmark::State& state, hl::Policy (*make)(), const char* dumpPath,
         void (*draw)(platform::Canvas&, const hl::Line&)) {
    const Dump d = Read(dumpPath);
    platform::Canvas& canvas = PictureCanvas();
    hl::Policy pol = make();
    pol.afterLine = [&canvas, draw](hl::Scene& s, int i) { draw(canvas, s.lines[i]); };
    hl::Policy quiet = make();
    quiet.yieldAfterLine = false;
    double passTime = 0, quietTime = 0;
    int edges = 0, faces = 0, kept = 0, visible = 0;
    for (auto _ : state) {
        canvas.Cls();
        hl::Scene s(pol);
        Fill(s, d);
        hl::Scene q(quiet);
        Fill(q, d);
        edges = s.lineNext - 1;
        faces = s.polyNext - 1;
        state.PauseTiming();
        kept = Rejections(s);
        state.ResumeTiming();
        auto t1 = Clock::now();
        hl::HiddenLinePass(s);
        auto t2 = Clock::now();
        hl::HiddenLinePass(q);
        auto t3 = Clock::now();
        passTime += Seconds(t1, t2);
        quietTime += Seconds(t2, t3);
        visible = 0;
        for (int i = 1; i < s.lineNext; ++i) visible += s.lines[i].kind != 0;
    }
    const double n = std::max<double>(1, state.iterations());
    state.counters["edges"] = edges;
    state.counters["faces"] = faces;
    state.counters["visible"] = visible;
    state.counters["pairs_past_extents"] = kept;
    state.counters["pass_ms"] = passTime * 1000 / n;
    state.counters["pass_no_pump_ms"] = quietTime * 1000 / n;
}

void DrawExterior(platform::Canvas& c, const hl::Line& l) {
    c.Line(l.h1 / 10.0f, l.z1 / 10.0f + 400.0f, l.h2 / 10.0f, l.z2 / 10.0f + 400.0f, platform::QBColor(0));
}
void DrawBirdsEye(platform::Canvas& c, const hl::Line& l) { c.Line(l.h1 / 10.0f, l.z1 / 10.0f, l.h2 / 10.0f, l.z2 / 10.0f); }
void DrawInterior(platform::Canvas& c, const hl::Line& l) {
    c.Line(l.h1 / 10.0f, l.z1 / 10.0f, l.h2 / 10.0f, l.z2 / 10.0f, platform::QBColor(0));
}

void BM_ExteriorPass(benchmark::State& s) {
    Run(s, hl::ExteriorPolicy, "design/perspective/tests/fixtures/insen_full_45.txt", DrawExterior);
}
void BM_BirdsEyePass(benchmark::State& s) {
    Run(s, hl::BirdsEyePolicy, "design/birdseye/tests/fixtures/hidden_birdseye.txt", DrawBirdsEye);
}
void BM_InteriorPass(benchmark::State& s) {
    Run(s, hl::InteriorPolicy, "design/interior/tests/fixtures/hidden_interior.txt", DrawInterior);
}
BENCHMARK(BM_ExteriorPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BirdsEyePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InteriorPass)->Unit(benchmark::kMillisecond);

// ---- Growth on generated houses ----

// The generated house tiled `side` x `side`, loaded as the program loads a project.
void LoadTiled(const testing_support::TempProgramFolder& pf, int side) { bench_support::LoadTiledDesignHouse(pf, side); }

struct Sizes {
    double step = 0, model = 0;
    int edges = 0, faces = 0;
    // One run of a size in processor time: model build from t0 to t1, the
    // view's step to t2.
    using Time = bench_support::ThreadClock::time_point;
    void add(Time t0, Time t1, Time t2, int edgeNext, int faceNext) {
        model += bench_support::ThreadSeconds(t0, t1);
        step += bench_support::ThreadSeconds(t1, t2);
        edges = edgeNext - 1;
        faces = faceNext - 1;
    }
};

// edgeCap and faceCap: the rows of the view's edge and face pools.
void ReportGrowth(benchmark::State& state, const Sizes (&t)[3], int edgeCap, int faceCap) {
    const double n = std::max<double>(1, state.iterations());
    const char* names[3] = {"1x", "4x", "16x"};
    bool capped[3];
    for (int k = 0; k < 3; ++k) {
        state.counters[std::string("ms_") + names[k]] = 1000 * t[k].step / n;
        state.counters[std::string("model_ms_") + names[k]] = 1000 * t[k].model / n;
        state.counters[std::string("edges_") + names[k]] = t[k].edges;
        state.counters[std::string("faces_") + names[k]] = t[k].faces;
        capped[k] = t[k].edges >= edgeCap - 1 || t[k].faces >= faceCap - 1;
    }
    state.counters["capped_4x"] = capped[1];
    state.counters["capped_16x"] = capped[2];
    if (!capped[1]) state.counters["growth4"] = t[1].step / t[0].step;
    if (!capped[2]) state.counters["growth"] = t[2].step / t[1].step;
    if (!capped[1]) state.counters["model_growth4"] = t[1].model / t[0].model;
    if (!capped[2]) state.counters["model_growth"] = t[2].model / t[1].model;
}

// One view for the three sizes, seen square on (a turned view of the largest
// house leaves the 16-bit range), far and small enough for the largest.
design::pers::ViewSliders View() {
    design::pers::ViewSliders v;
    v.angle = 90;
    v.zoom = 10;
    v.height = 50;
    v.distance = 100;
    return v;
}

void BM_ExteriorGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    base::SetProgramFolderOverride(pf.path());
    base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
    platform::Canvas& canvas = PictureCanvas();
    Sizes t[3];
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            LoadTiled(pf, 1 << k);
            design::pers::WorkModel m;
            const auto t0 = bench_support::ThreadClock::now();
            design::pers::GaiModel(m);
            design::pers::GaiProjectionTables(m);
            design::pers::GaiFaceSet(m, m.roofFaceNext);
            design::pers::GaiWallPrep(m, design::ProjectSettings, design::ModuleSize > 0 ? design::ModuleSize : 1820);
            const auto t1 = bench_support::ThreadClock::now();
            canvas.Cls();
            base::Trap trap;
            try {
                design::pers::GaiInsen(m, View(), false, &canvas, &trap);
            } catch (const base::RunError&) {
                state.SkipWithError("the picture leaves the 16-bit range");
                return;
            }
            const auto t2 = bench_support::ThreadClock::now();
            t[k].add(t0, t1, t2, m.edgeNext, m.faceNext);
        }
    }
    ReportGrowth(state, t, design::pers::ModelEdgeCapacity, design::pers::FaceSlots);
    base::SetReporter({});
}
BENCHMARK(BM_ExteriorGrowth)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BirdsEyeGrowth(benchmark::State& state) {
    testing_support::TempProgramFolder pf;
    base::SetProgramFolderOverride(pf.path());
    base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
    platform::Canvas& canvas = PictureCanvas();
    namespace tyo = design::tyo;
    Sizes t[3];
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            LoadTiled(pf, 1 << k);
            tyo::TyoWork m;
            const auto t0 = bench_support::ThreadClock::now();
            tyo::BuildModel(m, tyo::CurrentFloorInput());
            const tyo::View view = tyo::MakeView(50, 75, m.eyeX, m.eyeY);
            const auto t1 = bench_support::ThreadClock::now();
            canvas.Cls();
            tyo::ProjectionPass(m, view, nullptr);
            tyo::HiddenLinePass(m, view, &canvas);
            const auto t2 = bench_support::ThreadClock::now();
            t[k].add(t0, t1, t2, m.edgeNext, m.faceNext);
        }
    }
    ReportGrowth(state, t, design::tyo::EdgeCapacity, design::tyo::FaceCapacity);
    base::SetReporter({});
}
BENCHMARK(BM_BirdsEyeGrowth)->Unit(benchmark::kMillisecond)->Iterations(2);

// The interior perspective from inside every box room of floor 1, a third of
// the way across, looking along +x, +y, -x and -y at the default sliders
// (model, drawing and hidden lines); the median view of each size
// (`ms_<size>`) and its growth, the views counted (`views_<size>`) and the
// views whose model filled its edge or face list (`full_<size>`); a view
// that fails is counted (`failed_<size>`) and left out.
void BM_InteriorViewGrowth(benchmark::State& state) {
    namespace in = design::interior;
    testing_support::TempProgramFolder pf;
    base::SetProgramFolderOverride(pf.path());
    base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
    double median[3] = {};
    int views[3] = {}, full[3] = {}, failed[3] = {};
    const int zoom = in::NaiZoom(50);
    const int16_t eye = in::NaiEyeHeight(50);
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            LoadTiled(pf, 1 << k);
            design::CurrentFloor = 1;
            std::vector<double> times;
            full[k] = 0;
            for (int r = 1; r < design::RoomNext(1); ++r) {
                const int x1 = design::RoomTable(1, 1, r), y1 = design::RoomTable(2, 1, r);
                const int x2 = design::RoomTable(3, 1, r), y2 = design::RoomTable(4, 1, r);
                if (std::abs(int(design::RoomTable(5, 1, r))) > 100 || x1 >= x2 || y1 >= y2 ||
                    design::RoomTable(6, 1, r) != 0)
                    continue;
                const int16_t ex = int16_t(x1 + (x2 - x1) / 3 + 7), ey = int16_t(y1 + (y2 - y1) / 3 + 5);
                const int look[4][2] = {{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}};
                for (const auto& d : look) {
                    in::NaiWork w;
                    w.view[1] = ex, w.view[2] = ey, w.view[3] = eye;
                    w.view[4] = int16_t(ex + d[0]), w.view[5] = int16_t(ey + d[1]);
                    w.view[7] = static_cast<int16_t>(zoom);
                    const auto t0 = bench_support::ThreadClock::now();
                    const design::tyo::FloorInput input = design::tyo::CurrentFloorInput();
                    platform::Canvas search;
                    try {
                        in::NaiBuilder b(w, input, nullptr);
                        if (!b.Build(search)) continue;
                        in::NaiDraw(w, zoom, eye, nullptr);
                        in::NaiHidden(w, zoom, eye, nullptr);
                    } catch (const base::RunError& e) {
                        ++failed[k];
                        fprintf(stderr, "size %d room %d: error %d %s\n", k, r, e.number(), qPrintable(e.detail()));
                        continue;
                    }
                    times.push_back(bench_support::ThreadSeconds(t0, bench_support::ThreadClock::now()));
                    full[k] += w.edgeNext > in::kEdgeCapacity || w.faceNext >= in::kFaceCapacity;
                }
            }
            views[k] = int(times.size());
            if (times.empty()) continue;
            std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
            median[k] += times[times.size() / 2];
        }
    }
    const double n = std::max<double>(1, state.iterations());
    const char* names[3] = {"1x", "4x", "16x"};
    for (int k = 0; k < 3; ++k) {
        state.counters[std::string("ms_") + names[k]] = 1000 * median[k] / n;
        state.counters[std::string("views_") + names[k]] = views[k];
        state.counters[std::string("full_") + names[k]] = full[k];
        state.counters[std::string("failed_") + names[k]] = failed[k];
    }
    if (median[0] > 0) state.counters["growth4"] = median[1] / median[0];
    if (median[1] > 0) state.counters["growth"] = median[2] / median[1];
    base::SetReporter({});
}
BENCHMARK(BM_InteriorViewGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
