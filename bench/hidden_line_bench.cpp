// The hidden-line passes of the three perspectives on their test houses (for
// the exterior its full test house), enlarged towards the exterior's limits
// (about 3000 edges, 399 faces): the
// dumped scene of each view (faces and edges of its golden test) is laid out
// again and again, each copy shifted across and a little deeper so that the
// copies overlap. Each pass is measured against a loop over the same
// edge-face pairs that does only the extent rejections; the counter "ratio"
// is pass time over rejection-loop time.
#include "base/testing/test_support.h"
#include "shared/hidden_line/hidden_line.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <chrono>

namespace {

namespace hl = shared::hidden_line;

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

void Run(benchmark::State& state, hl::Policy (*make)(), const char* dumpPath) {
    const Dump d = Read(dumpPath);
    hl::Policy pol = make();
    pol.yieldAfterLine = false;
    double passTime = 0, loopTime = 0;
    int edges = 0, faces = 0, kept = 0;
    for (auto _ : state) {
        hl::Scene s(pol);
        Fill(s, d);
        edges = s.lineNext - 1;
        faces = s.polyNext - 1;
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kept = Rejections(s));
        auto t1 = std::chrono::steady_clock::now();
        hl::HiddenLinePass(s);
        auto t2 = std::chrono::steady_clock::now();
        loopTime += std::chrono::duration<double>(t1 - t0).count();
        passTime += std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(s.lineNext);
    }
    state.counters["edges"] = edges;
    state.counters["faces"] = faces;
    state.counters["pairs_past_extents"] = kept;
    state.counters["pass_ms"] = passTime * 1000 / std::max<double>(1, state.iterations());
    state.counters["loop_ms"] = loopTime * 1000 / std::max<double>(1, state.iterations());
    state.counters["ratio"] = loopTime > 0 ? passTime / loopTime : 0;
}

void BM_ExteriorPass(benchmark::State& s) {
    Run(s, hl::ExteriorPolicy, "design/perspective/tests/fixtures/insen_full_45.txt");
}
void BM_BirdsEyePass(benchmark::State& s) {
    Run(s, hl::BirdsEyePolicy, "design/birdseye/tests/fixtures/hidden_birdseye.txt");
}
void BM_InteriorPass(benchmark::State& s) {
    Run(s, hl::InteriorPolicy, "design/interior/tests/fixtures/hidden_interior.txt");
}
BENCHMARK(BM_ExteriorPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BirdsEyePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InteriorPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
