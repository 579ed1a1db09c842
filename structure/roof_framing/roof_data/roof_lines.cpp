// Roof lines from the roof faces: every face edge once (edges of earlier
// faces of the same kind trim, split or drop a later one), each ridge with
// its ridge beam twin.
#include "base/numbers.h"
#include "base/run_error.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"

#include <cmath>

namespace structure::roof_data {

namespace {

struct EdgePoint {
    double x = 0, y = 0, z = 0;
};

struct Candidate {
    EdgePoint p1, p2;
    int kind = 0, a8 = 0, a9 = 0;
};

struct FaceEdge {
    std::array<int16_t, 10> v{};  // fields 1..9
};

// Heights of the candidate's ends on face f's plane (left as they are on a vertical plane).
void Reheight(const RoofDataRun& run, int f, EdgePoint& p) {
    if (run.planeC[size_t(f)] == 0) return;
    p.z = run.heightOn(f, p.x, p.y);
}

// 0 drop, 1 keep; may trim the candidate and append a split remainder to `edges`.
int EdgeCovered(const RoofDataRun& run, int f, Candidate& c, std::vector<FaceEdge>& edges) {
    if (f == 1) return 1;
    for (int g = 1; g <= f - 1; ++g) {
        const int n = run.faceVertexCount(g);
        for (int e = 1; e <= n; ++e) {
            if (run.facePolygon(4, g, e) != c.kind) continue;
            const EdgePoint q1{double(run.vertexX(g, e)), double(run.vertexY(g, e)), double(run.vertexZ(g, e))};
            const EdgePoint q2{double(run.vertexX(g, e + 1)), double(run.vertexY(g, e + 1)),
                               double(run.vertexZ(g, e + 1))};
            const EdgePoint& p1 = c.p1;
            const EdgePoint& p2 = c.p2;
            const double dxQ = q2.x - q1.x, dxP = p2.x - p1.x, dzQ = q2.z - q1.z, dzP = p2.z - p1.z;
            const bool levelQ = std::abs(dzQ) <= 20, levelP = std::abs(dzP) <= 20;
            bool related = false;
            if (std::abs(dxQ) <= 20) {
                if (std::abs(dxP) > 20) continue;
                if (levelQ && levelP) {
                    related = std::abs(q1.z - p1.z) <= 20;
                } else if (levelQ != levelP) {
                    continue;
                } else {
                    // Both sloped along y; an edge that is a point in plan has no slope.
                    if (q2.y == q1.y || p2.y == p1.y) continue;
                    const double sQ = -dzQ / (q2.y - q1.y), sP = -dzP / (p2.y - p1.y);
                    if (std::abs(sQ - sP) > 0.05) continue;
                    related = std::abs((sQ * q1.y + q1.z) - (sP * p1.y + p1.z)) <= 20;
                }
            } else {
                if (dxP == 0) continue;
                if (std::abs(dzQ / dxQ - dzP / dxP) >= 0.1) continue;
                if (levelQ && levelP && std::abs(q1.z - p1.z) > 20) continue;
                // Sloped edges of one slope cover each other only at one
                // height, as those along y do: a hip of an upper floor's roof
                // straight above a hip of the roof below is an edge of its own.
                if (!(levelQ && levelP) && std::abs(q1.z + dzQ / dxQ * (p1.x - q1.x) - p1.z) > 20) continue;
                related = true;
            }
            if (!related) continue;
            const geom::EdgeOverlapResult ov =
                geom::SegmentOverlap({p1.x, p1.y}, {p2.x, p2.y}, {q1.x, q1.y}, {q2.x, q2.y});
            if (ov.verdict == 0) return 0;
            if (ov.verdict == 3) continue;
            if (ov.verdict == 2) {
                EdgePoint r1{ov.rest1.x, ov.rest1.y, 0}, r2{ov.rest2.x, ov.rest2.y, 0};
                Reheight(run, f, r1);
                Reheight(run, f, r2);
                if (int(edges.size()) + 1 > MaxFaceEdges) base::Raise(9);
                FaceEdge fe;
                const double v[9] = {r1.x, r1.y, std::nearbyint(r1.z), r2.x, r2.y, std::nearbyint(r2.z),
                                     double(c.kind), double(c.a8), double(c.a9)};
                for (int k = 0; k < 9; ++k) fe.v[size_t(k + 1)] = base::I16(v[k]);
                edges.push_back(fe);
            }
            c.p1.x = ov.p1.x, c.p1.y = ov.p1.y;
            c.p2.x = ov.p2.x, c.p2.y = ov.p2.y;
            Reheight(run, f, c.p1);
            Reheight(run, f, c.p2);
        }
    }
    return 1;
}

void RowEndOrder(RoofDataRun& run, int r) {
    if (r == 0) return;  // left out past the file's rows
    auto& t = run.rows;
    if (t(1, r) > t(4, r)) {
        for (int k = 1; k <= 3; ++k) std::swap(t(k, r), t(k + 3, r));
    } else if (t(1, r) == t(4, r) && t(2, r) > t(5, r)) {
        std::swap(t(2, r), t(5, r));
        std::swap(t(3, r), t(6, r));
    }
}

}  // namespace

void FaceLines(RoofDataRun& run) {
    RidgeWallStretchFiling ridgeWalls(run);
    for (int f = 1;; ++f) {
        const int n0 = run.faceVertexCount(f);
        run.currentFace = f;
        std::vector<FaceEdge> edges;
        for (int v = 1; v <= n0; ++v) {
            if (int(edges.size()) + 1 > MaxFaceEdges) base::Raise(9);
            const int w = v == n0 ? 1 : v + 1;
            FaceEdge e;
            e.v = {0, run.facePolygon(1, f, v), run.facePolygon(2, f, v), run.facePolygon(3, f, v),
                   run.facePolygon(1, f, w), run.facePolygon(2, f, w), run.facePolygon(3, f, w),
                   run.facePolygon(4, f, v), run.facePolygon(5, f, v), run.facePolygon(6, f, v)};
            edges.push_back(e);
        }
        for (size_t v = 0; v < edges.size(); ++v) {
            const FaceEdge e = edges[v];
            Candidate c;
            c.p1 = {double(e.v[1]), double(e.v[2]), double(e.v[3])};
            c.p2 = {double(e.v[4]), double(e.v[5]), double(e.v[6])};
            c.kind = e.v[7], c.a8 = e.v[8], c.a9 = e.v[9];
            if (EdgeCovered(run, f, c, edges) == 0) continue;
            const int h = base::CInt((615.0 - double(c.a9) / run.module * 96.0) * 10.0);
            if (c.kind == roof_kind::Ridge) {
                // A ridge that runs along a wall for part of its length (a
                // lean-to's high edge set against the storey above) meets the
                // wall there: a wall line with no ridge beam under it; the
                // rest stays a ridge.
                const std::vector<std::pair<double, double>> along =
                    ridgeWalls(c.p1.x, c.p1.y, c.p2.x, c.p2.y);
                if (!along.empty()) {
                    const auto at = [&](double t) {
                        return EdgePoint{c.p1.x + t * (c.p2.x - c.p1.x), c.p1.y + t * (c.p2.y - c.p1.y),
                                         c.p1.z + t * (c.p2.z - c.p1.z)};
                    };
                    const auto piece = [&](double s, double t, bool wall) {
                        const EdgePoint a = at(s), b = at(t);
                        if (std::hypot(b.x - a.x, b.y - a.y) < 1) return;
                        const int r = run.appendRow({0, base::CInt(a.x), base::CInt(a.y), base::CInt(a.z),
                                                     base::CInt(b.x), base::CInt(b.y), base::CInt(b.z),
                                                     wall ? roof_kind::WallAbutment : roof_kind::Ridge, c.a8, h});
                        RowEndOrder(run, r);
                        if (wall) return;
                        if (r == 0) {
                            ++run.rowsLeftOut[roof_kind::RidgeBeam];  // its twin goes with it
                            return;
                        }
                        const int t2 = run.appendRow({0, run.rows(1, r), run.rows(2, r), run.rows(3, r), run.rows(4, r),
                                                      run.rows(5, r), run.rows(6, r), roof_kind::RidgeBeam,
                                                      int(base::Mod(c.a8, 10)), h});
                        RowEndOrder(run, t2);
                    };
                    shared::geometry::ForEachStretch(along, [&](double s, double t, bool wall) {
                        if (t > s) piece(s, t, wall);
                    });
                    continue;
                }
            }
            const int r = run.appendRow({0, base::CInt(c.p1.x), base::CInt(c.p1.y), base::CInt(c.p1.z),
                                         base::CInt(c.p2.x), base::CInt(c.p2.y), base::CInt(c.p2.z), c.kind, c.a8, h});
            RowEndOrder(run, r);
            if (c.kind == roof_kind::Ridge && r == 0) {
                ++run.rowsLeftOut[roof_kind::RidgeBeam];  // past the file's rows: its twin goes with it
            } else if (c.kind == roof_kind::Ridge) {
                const int t = run.appendRow({0, run.rows(1, r), run.rows(2, r), run.rows(3, r), run.rows(4, r),
                                             run.rows(5, r), run.rows(6, r), roof_kind::RidgeBeam,
                                             int(base::Mod(c.a8, 10)), h});
                RowEndOrder(run, t);
            }
        }
        if (f >= run.faceNext - 1) break;
    }
    run.currentFace = 0;
}

}  // namespace structure::roof_data
