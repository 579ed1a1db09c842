// The four faces of a three-floor house (about 300 plan elements a floor and
// a hip roof with its tile lines), built as the elevation generator builds
// them; the hidden-line pass is measured against the same lines with no
// polygons to hide them. The detailed variant adds the fitting patterns with
// shutter cases and the roof details (fascia, hips and ridge with tiles),
// its roof lines made by the first stage from roof-plan lines. One room of
// the house's ground floor is developed as an interior elevation, its pass
// measured the same way.
#include "design/elevation/ritu.h"
#include "design/interior_elevation/face_polys.h"
#include "design/interior_elevation/face_scan.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

namespace el = design::elevation;
namespace hl = shared::hidden_line;

// A 10 x 6 module house on three floors: outer walls cut into half-module
// pieces with openings between them, inner walls on a grid, columns, rooms.
el::StageData House(bool detailed = false) {
    el::StageData d;
    el::PlanCopy& p = d.plan;
    p.floors = 3;
    p.module = 1820;
    p.foundation = 500;
    p.eaves = {0, 3000, 6000, 9000, 0, 0};
    const int x0 = 1000, y0 = 1000, W = 9600, H = 5760;
    for (int f = 1; f <= 3; ++f) {
        auto& E = p.elements[f];
        E.assign(1, {});
        auto add = [&](int x1, int y1, int x2, int y2, int kind) {
            const int16_t f6 = detailed && kind == 2 ? 3028 : 1;
            E.push_back({0, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(kind), f6, 1800, 2000});
        };
        for (int x = x0; x < x0 + W; x += 480) {
            const int kind = ((x - x0) / 480) % 3 == 1 ? 2 : 1;
            add(x, y0, x + 480, y0, kind);
            add(x, y0 + H, x + 480, y0 + H, kind);
        }
        for (int y = y0; y < y0 + H; y += 480) {
            add(x0, y, x0, y + 480, 1);
            add(x0 + W, y, x0 + W, y + 480, 1);
        }
        for (int x = x0 + 960; x < x0 + W; x += 960)
            for (int y = y0; y < y0 + H; y += 480) add(x, y, x, y + 480, 1);
        for (int y = y0 + 960; y < y0 + H; y += 960)
            for (int x = x0; x < x0 + W; x += 480) add(x, y, x + 480, y, 1);
        for (int k = 0; k < 20; ++k) add(x0 - 600 + k * 480, y0 + H + 600, 0, 0, 3);
        auto& R = p.rooms[f];
        R.assign(1, {});
        for (int x = x0; x < x0 + W; x += 960)
            for (int y = y0; y < y0 + H; y += 960)
                R.push_back({0, int16_t(x), int16_t(y), int16_t(x + 960), int16_t(y + 960), 1, 0, 0, 1});
    }
    // Hip roof over the top floor: four faces and their tile lines.
    el::RoofWork& r = d.roof;
    const int16_t eave = 1139, ridge = eave - 1440;  // eaves 9500 mm, pitch 0.5
    const int xm1 = x0 + H / 2, xm2 = x0 + W - H / 2, ym = y0 + H / 2;
    const std::vector<std::vector<el::Pt3>> faces = {
        {{int16_t(x0), int16_t(y0), eave}, {int16_t(x0 + W), int16_t(y0), eave}, {int16_t(xm2), int16_t(ym), ridge}, {int16_t(xm1), int16_t(ym), ridge}},
        {{int16_t(x0 + W), int16_t(y0), eave}, {int16_t(x0 + W), int16_t(y0 + H), eave}, {int16_t(xm2), int16_t(ym), ridge}},
        {{int16_t(x0 + W), int16_t(y0 + H), eave}, {int16_t(x0), int16_t(y0 + H), eave}, {int16_t(xm1), int16_t(ym), ridge}, {int16_t(xm2), int16_t(ym), ridge}},
        {{int16_t(x0), int16_t(y0 + H), eave}, {int16_t(x0), int16_t(y0), eave}, {int16_t(xm1), int16_t(ym), ridge}},
    };
    if (detailed) {
        // The same roof as roof-plan lines: eaves, hips and the ridge, then
        // the tile lines of each face; the first stage chains and details them.
        el::RoofPlanCopy plan;
        plan.lines.assign(1, {});
        plan.faces.assign(1, {});
        for (size_t f = 0; f < faces.size(); ++f) {
            const size_t nv = faces[f].size();
            for (size_t v = 0; v < nv; ++v) {
                const el::Pt3& a = faces[f][v];
                const el::Pt3& b = faces[f][(v + 1) % nv];
                const int kind = v == 0 ? 1 : (nv == 4 && v == 2) ? 3 : 4;
                plan.lines.push_back({0, a[0], a[1], a[2], b[0], b[1], b[2], int16_t((f + 1) * 100 + kind), 0, 0, 0});
            }
        }
        for (int x = x0 + 120; x < x0 + W && plan.faces.size() < 1300; x += 120) {
            plan.faces.push_back({0, int16_t(x), int16_t(y0), eave, int16_t(x), int16_t(std::min(ym, y0 + std::min(x - x0, x0 + W - x))), ridge, 1, 0, 0});
            plan.faces.push_back({0, int16_t(x), int16_t(y0 + H), eave, int16_t(x), int16_t(std::max(ym, y0 + H - std::min(x - x0, x0 + W - x))), ridge, 3, 0, 0});
        }
        plan.lineNext = int(plan.lines.size());
        plan.faceNext = int(plan.faces.size());
        plan.faceNumberNext = 5;
        r.roofFaceMark = 4;
        std::vector<int16_t> lineFace, lineKind;
        el::RoofFaceChain(plan, r, lineFace, lineKind);
        r.roofFaceNext = 5;
        el::RoofLineMerge(plan, r, lineFace, lineKind, 0, 0, p.module);
        d.nosiFlag = 0;
        d.ready = true;
        return d;
    }
    int n = 1;
    for (size_t f = 0; f < faces.size(); ++f) {
        const int p1 = int(f) + 1;
        for (size_t v = 0; v < faces[f].size(); ++v) {
            r.verts[p1][v + 1] = faces[f][v];
            const el::Pt3& a = faces[f][v];
            const el::Pt3& b = faces[f][(v + 1) % faces[f].size()];
            r.lines[n++] = {a[0], a[1], a[2], b[0], b[1], b[2], 1};
        }
        r.count[p1] = int16_t(faces[f].size());
        r.number[p1] = int16_t(p1);
    }
    r.markedLineStart = n;
    for (int x = x0 + 120; x < x0 + W && n < 1400; x += 120) {
        r.lines[n++] = {int16_t(x), int16_t(y0), eave, int16_t(x), int16_t(std::min(ym, y0 + std::min(x - x0, x0 + W - x))), ridge, 109};
        r.lines[n++] = {int16_t(x), int16_t(y0 + H), eave, int16_t(x), int16_t(std::max(ym, y0 + H - std::min(x - x0, x0 + W - x))), ridge, 309};
    }
    r.lineNext = n;
    r.polyNext = 5;
    r.roofFaceMark = 4;
    r.roofFaceNext = 5;
    d.ready = true;
    return d;
}

// The scene of one face just before the hidden-line pass.
hl::Scene FaceScene(const el::StageData& d, int face, const hl::Policy& pol) {
    hl::Scene s(pol);
    el::FaceContext ctx;
    ctx.face = face;
    ctx.stagePolyEnd = d.roof.polyNext;
    ctx.markPolyMax = d.roof.roofFaceMark;
    ctx.markLineStart = d.roof.markedLineStart;
    ctx.roofPolyTo = d.roof.roofFaceNext;
    ctx.lineDrop = el::LoadFace(face, d.roof, s);
    ctx.lineLoaded = s.lineNext;
    el::FacePlanePass(s, ctx, 1);
    el::FaceWallScan(s, ctx, d.plan);
    el::FacePlanePass(s, ctx, ctx.stagePolyEnd - 1);
    return s;
}

void BM_ElevationFourFaces(benchmark::State& state) {
    const el::StageData d = House(state.range(0) == 1);
    for (auto _ : state) {
        el::BuiltFaces b = el::BuildFaces(d, nullptr);
        benchmark::DoNotOptimize(b.topZ);
    }
}
BENCHMARK(BM_ElevationFourFaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The hidden-line pass over the four faces' scenes made by `sceneOf(face)`,
// with the face's polygons and without them (ratio reported).
template <class SceneOf>
void PassRatio(benchmark::State& state, SceneOf sceneOf) {
    double with = 0, without = 0;
    int lines = 0, polys = 0;
    for (auto _ : state) {
        for (int face = 1; face <= 4; ++face) {
            hl::Scene a = sceneOf(face);
            hl::Scene b = a;
            b.polyNext = 1;
            lines += a.lineNext - 1;
            polys += a.polyNext - 1;
            auto t0 = std::chrono::steady_clock::now();
            hl::HiddenLinePass(a);
            auto t1 = std::chrono::steady_clock::now();
            hl::HiddenLinePass(b);
            auto t2 = std::chrono::steady_clock::now();
            with += std::chrono::duration<double, std::milli>(t1 - t0).count();
            without += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
    }
    state.counters["ms_with_polygons"] = with / state.iterations();
    state.counters["ms_without"] = without / state.iterations();
    state.counters["ratio"] = without > 0 ? with / without : 0;
    state.counters["lines_per_run"] = double(lines) / state.iterations();
    state.counters["polygons_per_run"] = double(polys) / state.iterations();
}

// The pass alone, with the face's polygons and without them (ratio reported).
void BM_HiddenLinePassRatio(benchmark::State& state) {
    const el::StageData d = House(state.range(0) == 1);
    const hl::Policy pol = el::ElevationPolicy();
    PassRatio(state, [&](int face) { return FaceScene(d, face, pol); });
}
BENCHMARK(BM_HiddenLinePassRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A room of the ground floor (the second room along the front) as the room
// pick reduces it.
design::interior_elevation::TenkPlan InteriorRoom() {
    namespace ie = design::interior_elevation;
    const el::StageData d = House(true);
    ie::TenkPlan plan;
    const auto& R = d.plan.rooms[1][2];
    plan.room = {R[1], R[2], R[3], R[4], R[5], R[6], R[7], R[8]};
    std::vector<ie::TenkElemRow> elems;
    for (size_t e = 1; e < d.plan.elements[1].size(); ++e) {
        const auto& E = d.plan.elements[1][e];
        elems.push_back({E[1], E[2], E[3], E[4], E[5], E[6], E[7], E[8], E[9]});
    }
    plan.elems = ie::RoomPlanSet(std::move(elems), ie::RoomBoxOf(plan.room));
    plan.module = 1820;
    plan.halfWall = ie::HalfWall(105, 1820);
    return plan;
}

void BM_InteriorRoomFourFaces(benchmark::State& state) {
    const auto plan = InteriorRoom();
    for (auto _ : state) {
        auto set = design::interior_elevation::BuildRoomFaces(plan);
        benchmark::DoNotOptimize(set.topZ);
    }
}
BENCHMARK(BM_InteriorRoomFourFaces)->Unit(benchmark::kMicrosecond);

// The interior pass alone, with the face's polygons and without them.
void BM_InteriorPassRatio(benchmark::State& state) {
    namespace ie = design::interior_elevation;
    const auto plan = InteriorRoom();
    PassRatio(state, [&](int face) {
        hl::Scene a(ie::InteriorPolicy());
        ie::FaceScan(face, plan, a);
        hl::PlanePass(a, 1, {});
        return a;
    });
}
BENCHMARK(BM_InteriorPassRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
