// The roof and wall areas, the rafter pitch, and the member rows of the roof
// data file: purlins, rafters and struts.
#include "base/numbers.h"
#include "base/run_error.h"
#include "structure/master_data/master_files.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace structure::roof_data {

namespace {

using geom::PointD;

struct Cut {
    int x = 0, y = 0;
};

// Appends the rounded point unless a listed one lies within 10 of it.
void AddCut(std::vector<Cut>& cuts, double x, double y) {
    for (const Cut& c : cuts)
        if (std::abs(x - c.x) <= 10 && std::abs(y - c.y) <= 10) return;
    if (int(cuts.size()) >= MaxCuts) base::Raise(9);
    cuts.push_back({base::I16(x), base::I16(y)});
}

// Exchange sort along x, or along y when the first and last differ by `yWithin` or less in x.
void SortCuts(std::vector<Cut>& cuts, bool alongY) {
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        for (size_t j = i; j < cuts.size(); ++j) {
            const bool less = alongY ? cuts[j].y < cuts[i].y : cuts[j].x < cuts[i].x;
            if (less) std::swap(cuts[i], cuts[j]);
        }
}

// Orders the ends of a row: smaller x first, with equal x smaller y first.
void OrderEnds(std::array<int, 10>& v) {
    if (v[1] > v[4]) {
        std::swap(v[1], v[4]), std::swap(v[2], v[5]), std::swap(v[3], v[6]);
    } else if (v[1] == v[4] && v[2] > v[5]) {
        std::swap(v[2], v[5]), std::swap(v[3], v[6]);
    }
}

// The cuts of the line a x + b y = e with the edges of face k (all but edge
// `skip`), sorted along the line when there are two or more.
std::vector<Cut> LineCuts(const RoofDataRun& run, int k, double a, double b, double e, int skip) {
    std::vector<Cut> cuts;
    const int n = run.faceVertexCount(k);
    for (int t = 1; t <= n; ++t) {
        if (t == skip) continue;
        const double xC = run.vertexX(k, t), yC = run.vertexY(k, t);
        const double xD = run.vertexX(k, t + 1), yD = run.vertexY(k, t + 1);
        const double a2 = yD - yC, b2 = xC - xD, e2 = a2 * xC + b2 * yC;
        const double det = a * b2 - b * a2;
        if (det == 0) continue;
        const double X = (e * b2 - b * e2) / det, Y = (a * e2 - a2 * e) / det;
        const bool onEdge = std::abs(xC - xD) <= 10 ? (Y >= std::min(yC, yD) && Y <= std::max(yC, yD))
                                                    : (X >= std::min(xC, xD) && X <= std::max(xC, xD));
        if (onEdge) AddCut(cuts, X, Y);
    }
    if (cuts.size() >= 2) SortCuts(cuts, std::abs(cuts.front().x - cuts.back().x) <= 10);
    return cuts;
}

// Whether the middle of the span from s to t lies on face k.
bool SpanOnFace(const RoofDataRun& run, int k, const Cut& s, const Cut& t) {
    const PointD mid{(s.x + t.x) / 2.0, (s.y + t.y) / 2.0};
    return geom::PointInFace(mid, run.outline(k), 10);
}

// The row of a member of `kind` from s to t on face k, at the face's heights.
std::array<int, 10> MemberRow(const RoofDataRun& run, int k, const Cut& s, const Cut& t, int kind, int floor) {
    return {0, s.x, s.y, base::CInt(run.heightOn(k, s.x, s.y)), t.x, t.y, base::CInt(run.heightOn(k, t.x, t.y)),
            kind, floor, 0};
}

// The distance from the eaves edge p -> q of face n, uphill along the
// angle theta, to the nearest wall of the face's floor that runs along the
// eaves under the face nearer than `reach` (`reach` when none): a wall
// counts when both its ends lie at one distance from the eaves line
// (within 15 units) and it runs beside the edge for part of its length.
double WallUnderEaves(const RoofDataRun& run, int n, int p, int q, double theta, double reach) {
    constexpr double Tolerance = 15;
    const int f = run.faceFloor(n);
    if (f < 1 || f > MaxFloors || !PlanElementCount.InBounds(f)) return reach;
    const double px = run.vertexX(n, p), py = run.vertexY(n, p);
    const double ex = run.vertexX(n, q) - px, ey = run.vertexY(n, q) - py, el = std::hypot(ex, ey);
    if (el == 0) return reach;
    const double ux = std::cos(theta), uy = std::sin(theta);
    double nearest = reach;
    for (int i = 1; i < PlanElementCount(f) && PlanElementTable.InBounds(5, f, i); ++i) {
        if (!shared::geometry::UpperStorey::WallElement(PlanElementTable(5, f, i))) continue;
        const double x1 = PlanElementTable(1, f, i), y1 = PlanElementTable(2, f, i);
        const double x2 = PlanElementTable(3, f, i), y2 = PlanElementTable(4, f, i);
        const double d1 = (x1 - px) * ux + (y1 - py) * uy, d2 = (x2 - px) * ux + (y2 - py) * uy;
        if (std::abs(d1 - d2) > Tolerance) continue;
        const double apart = std::max(0.0, (d1 + d2) / 2);
        if ((d1 + d2) / 2 < -Tolerance || apart >= nearest) continue;
        const double t1 = ((x1 - px) * ex + (y1 - py) * ey) / (el * el), t2 = ((x2 - px) * ex + (y2 - py) * ey) / (el * el);
        if ((std::min(1.0, std::max(t1, t2)) - std::max(0.0, std::min(t1, t2))) * el < 20) continue;
        nearest = apart;
    }
    return nearest;
}

// The start vertex of the level edge along which face k meets a wall at its
// foot (a wing's roof whose eave runs against the main block, a lower roof's
// side against the storey above): the longest edge of kind 6 that lies
// level at the face's lowest height. 0 when the face has none.
int WallFootEdge(const RoofDataRun& run, int k) {
    constexpr double Level = 20;
    const int n = run.faceVertexCount(k);
    int lowest = run.vertexZ(k, 1);
    for (int v = 2; v <= n; ++v) lowest = std::max(lowest, run.vertexZ(k, v));  // larger is lower
    int best = 0;
    double longest = 0;
    for (int v = 1; v <= n; ++v) {
        if (run.facePolygon(4, k, v) != roof_kind::WallAbutment) continue;
        const int v2 = v + 1 > n ? 1 : v + 1;
        if (std::abs(run.vertexZ(k, v) - lowest) > Level || std::abs(run.vertexZ(k, v2) - lowest) > Level) continue;
        const double len = std::hypot(run.vertexX(k, v2) - run.vertexX(k, v), run.vertexY(k, v2) - run.vertexY(k, v));
        if (len > longest) longest = len, best = v;
    }
    return best;
}

}  // namespace

// ---- areas and pitch ----------------------------------------------------------------------

void RoofAreas(RoofDataRun& run) {
    run.netWallArea = (run.wallFaceArea + 60 * run.hangingWallLength) / 10000 - run.openingArea;
    run.roofArea = 0;
    // The range ends on the first free face, which a roof of 260 faces does not have.
    for (int n = run.faceFirst; n <= std::min(run.faceLast, MaxFaces); ++n) {
        const int m = run.faceVertexCount(n);
        if (run.planeD[size_t(n)] == 0 || m < 3) continue;
        const double x1 = run.vertexX(n, 1), y1 = run.vertexY(n, 1), z1 = run.vertexZ(n, 1);
        double slope = 1;
        bool sloped = false;
        std::vector<PointD> pts(size_t(m) + 2);  // 1..m + 1
        for (int k = 2; k <= m; ++k) {
            const double xk = run.vertexX(n, k), yk = run.vertexY(n, k), zk = run.vertexZ(n, k);
            if (!sloped && std::abs(zk - z1) > 20) {
                const double h = std::sqrt((x1 - xk) * (x1 - xk) + (y1 - yk) * (y1 - yk));
                // A vertex straight above vertex 1 gives no slope: the next one is taken.
                if (h != 0) {
                    slope = std::sqrt(h * h + (zk - z1) * (zk - z1)) / h;
                    sloped = true;
                }
            }
            pts[size_t(k)] = {(xk - x1) / 480 * run.module / 2000, (y1 - yk) / 480 * run.module / 2000};
        }
        // A sloped face's plan area grows to its sloped area by the face
        // plane's own slope. A line from vertex 1 to a vertex of another
        // height rises only as steeply as the plane when it runs straight up
        // the slope; from the eaves corner of a hip face it runs up the hip,
        // which is flatter, and the face would come out short. A face within
        // 20 of vertex 1's height everywhere stays flat.
        const double a = run.planeA[size_t(n)], b = run.planeB[size_t(n)], c = run.planeC[size_t(n)];
        if (sloped && c != 0) slope = std::sqrt(a * a + b * b + c * c) / std::abs(c);
        double area = 0;
        for (int i = 1; i <= m; ++i)
            area += (pts[size_t(i)].x + pts[size_t(i + 1)].x) * (pts[size_t(i + 1)].y - pts[size_t(i)].y) / 2 * slope;
        // The part of the face that the storey above stands over, or that
        // another roof of the floor lies higher over, is no roof of its own.
        shared::geometry::PlanPolygon face;
        double lowest = z1;
        for (int k = 1; k <= m; ++k) {
            face.push_back({double(run.vertexX(n, k)), double(run.vertexY(n, k))});
            lowest = std::max(lowest, double(run.vertexZ(n, k)));
        }
        const shared::geometry::UpperStorey& up = run.above(run.faceFloor(n), lowest);
        const bool under = size_t(n) < run.higher.size() && !run.higher[size_t(n)].empty();
        if (!up.empty() || under) {
            const double whole = std::abs(shared::geometry::SignedArea(face));
            double left = 0;
            for (const shared::geometry::PlanPolygon& part : up.Uncovered(face))
                left += under ? run.higher[size_t(n)].UncoveredArea(part) : std::abs(shared::geometry::SignedArea(part));
            if (whole > 0) area *= left / whole;
        }
        run.roofArea += std::abs(area);
    }
}

void ChooseRafterPitch(RoofDataRun& run, const base::RecordFile& spec) {
    // The roof material (exterior item 6): a code past 99 takes the second pitch.
    const int v = master::WholeRecords(spec) >= 7 ? SpecFile::FromFile(spec).exteriorCode(6) : 0;
    int pitch = v > 99 ? run.pitch[13] : run.pitch[12];
    if (pitch <= 0) pitch = 300;  // a negative pitch would never end the rafters
    run.rafterPitch = pitch * 960.0 / run.module;
}

// ---- eaves --------------------------------------------------------------------------------

std::vector<EavesEdge> EavesEdges(const RoofDataRun& run, int n) {
    std::vector<EavesEdge> list;
    const int m = run.faceVertexCount(n);
    int greatest = 0;
    for (int k = 1; k <= m; ++k) {
        if (run.facePolygon(4, n, k) != 1) continue;
        if (int(list.size()) >= MaxEaves) base::Raise(9);
        const int k2 = k + 1 > m ? 1 : k + 1;
        const int top = std::max(run.vertexZ(n, k), run.vertexZ(n, k2));
        list.push_back({k, int(base::IDiv(run.facePolygon(5, n, k), 10))});
        if (list.size() > 1 && greatest < top) {
            std::swap(list.back(), list.front());
            greatest = top;
        }
    }
    return list;
}

// ---- purlins ------------------------------------------------------------------------------

void PurlinPass(RoofDataRun& run) {
    run.rowLast = 0;
    for (int n = 1; n <= run.faceNext - 1; ++n) {
        const int m = run.faceVertexCount(n);
        if (m < 3 || run.planeC[size_t(n)] == 0) continue;
        run.currentFace = n;
        // The purlins run parallel to the front eave; a face with no eave
        // runs them parallel to its foot against a wall, from the wall up.
        const std::vector<EavesEdge> eaves = EavesEdges(run, n);
        const int p = eaves.empty() ? WallFootEdge(run, n) : eaves[0].vertex;
        if (p == 0) continue;
        const int q = p + 1 > m ? 1 : p + 1;
        const double xP = run.vertexX(n, p), yP = run.vertexY(n, p), xQ = run.vertexX(n, q), yQ = run.vertexY(n, q);
        const double a = yQ - yP, b = xP - xQ, e = a * xP + b * yP;
        int ridge = 0;
        double far = -1;
        for (int v = 1; v <= m; ++v) {
            if (v == p || v == q) continue;
            const double d = std::abs(a * run.vertexX(n, v) + b * run.vertexY(n, v) - e) / std::sqrt(a * a + b * b);
            if (d > far) far = d, ridge = v;
        }
        if (ridge == 0) continue;
        int floor = int(base::Mod(run.facePolygon(5, n, ridge), 10));
        if (eaves.empty() && floor == 0) floor = run.faceFloor(n);
        const double xR = run.vertexX(n, ridge), yR = run.vertexY(n, ridge);
        // Foot of the perpendicular from R on the eaves line.
        const double cR = b * xR - a * yR;
        double det = -(a * a + b * b);
        if (det == 0) det = 1;
        const double xF = (e * -a - b * cR) / det, yF = (a * cR - b * e) / det;
        const double theta = geom::FallAngle(base::CInt(xR - xF), base::CInt(yR - yF));
        const bool spanX = std::abs(xR - xF) > 10;
        const double s1 = spanX ? std::nearbyint(xR) : std::nearbyint(yR);
        const double s2 = spanX ? std::nearbyint(xF) : std::nearbyint(yF);
        // The wall plate lies on the wall under the eaves: an eave drawn
        // over the wall line (a roof entered over the walls) stores the
        // default overhang all the same, and its wall stands nearer. A foot
        // on a wall has its first line on that wall.
        double d = 0;
        if (!eaves.empty()) {
            d = eaves[0].overhang * 960.0 / run.module;
            d = std::min(d, WallUnderEaves(run, n, p, q, theta, d));
        }
        bool first = true;
        int wallPlate = 0;
        const double ridgeReach = 9600.0 / run.module * 120;
        for (;;) {
            const double xG = xF + d * std::cos(theta), yG = yF + d * std::sin(theta);
            const double g = spanX ? xG : yG;
            if (g < std::min(s1, s2) || g > std::max(s1, s2)) break;
            const double eG = a * xG + b * yG;
            const std::vector<Cut> pts = LineCuts(run, n, a, b, eG, p);
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                if (!SpanOnFace(run, n, pts[i], pts[i + 1])) continue;
                std::array<int, 10> v = MemberRow(run, n, pts[i], pts[i + 1], roof_kind::Purlin, floor);
                if (first) {
                    wallPlate = v[3];  // the line over the wall plate gives no purlin
                    first = false;
                    break;
                }
                v[9] = wallPlate;
                OrderEnds(v);
                run.appendRow(v);
            }
            if (std::hypot(xG - xR, yG - yR) >= ridgeReach)
                d += 480;
            else
                break;
        }
    }
    run.currentFace = 0;
}

// ---- rafters ------------------------------------------------------------------------------

void RafterPass(RoofDataRun& run) {
    for (int k = 1; k <= run.faceNext - 1; ++k) {
        const int n = run.faceVertexCount(k);
        if (n < 3 || run.planeC[size_t(k)] == 0) continue;
        // The rafters run up from the front eave; a face with no eave runs
        // them up from its foot against a wall (the storey above leaves out
        // what it stands over afterwards).
        const std::vector<EavesEdge> eaves = EavesEdges(run, k);
        const int j = eaves.empty() ? WallFootEdge(run, k) : eaves[0].vertex;
        if (j == 0) continue;
        run.currentFace = k;
        const int j2 = j + 1 > n ? 1 : j + 1;
        const PointD e1{double(run.vertexX(k, j)), double(run.vertexY(k, j))};
        const PointD e2{double(run.vertexX(k, j2)), double(run.vertexY(k, j2))};
        const double ex = e2.x - e1.x, ey = e2.y - e1.y;
        int floor = int(base::Mod(run.facePolygon(5, k, j), 10));
        if (eaves.empty() && floor == 0) floor = run.faceFloor(k);
        const bool steep = std::abs(e1.x - e2.x) <= 10;
        auto ax = [&](PointD p) { return steep ? p.y : p.x; };
        PointD P = ax(e1) < ax(e2) ? e1 : e2;
        PointD Q = ax(e1) < ax(e2) ? e2 : e1;
        const double c1 = ey * e1.x - ex * e1.y;
        for (int v = 1; v <= n; ++v) {
            const double det = ey * ey + ex * ex;
            if (det == 0) continue;
            const double cV = ex * run.vertexX(k, v) + ey * run.vertexY(k, v);
            const PointD F{(c1 * ey + ex * cV) / det, (ey * cV - ex * c1) / det};
            if (std::abs(F.x) > 32000 || std::abs(F.y) > 32000) continue;
            if (ax(F) < ax(P)) P = F;
            if (ax(F) > ax(Q)) Q = F;
        }
        const double theta = geom::FallAngle(base::I16(Q.x - P.x), base::I16(Q.y - P.y));
        for (double t = 0;; t += run.rafterPitch) {
            const PointD S{P.x + std::cos(theta) * t, P.y + std::sin(theta) * t};
            if (!steep && S.x > Q.x && S.x - Q.x > 10) break;
            if (steep && S.y > Q.y && S.y - Q.y > 10) break;
            const double cS = ex * S.x + ey * S.y;
            const std::vector<Cut> cuts = LineCuts(run, k, ex, ey, cS, 0);
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                if (!SpanOnFace(run, k, cuts[i], cuts[i + 1])) continue;
                std::array<int, 10> v = MemberRow(run, k, cuts[i], cuts[i + 1], roof_kind::Rafter, floor);
                OrderEnds(v);
                run.appendRow(v);
            }
        }
    }
    run.currentFace = 0;
}

// ---- struts -------------------------------------------------------------------------------

namespace {

// Whether (px, py) lies on a gable line reaching height z, and the inward offset along u.
bool GableOverhang(const RoofDataRun& run, PointD p, double z, PointD u, PointD& offset) {
    offset = {0, 0};
    for (int j = 1; j <= run.roofLineNext - 1; ++j) {
        if (base::Mod(run.roofLines(7, j), 10) != 2) continue;
        double h1 = run.roofLines(3, j), h2 = run.roofLines(6, j);
        if (h1 > h2) std::swap(h1, h2);
        if (z < h1 - 20 || z > h2 + 20) continue;
        PointD a{double(run.roofLines(1, j)), double(run.roofLines(2, j))};
        PointD b{double(run.roofLines(4, j)), double(run.roofLines(5, j))};
        bool hit = false;
        if (std::abs(b.x - a.x) <= 20) {
            if (a.y > b.y) std::swap(a, b);
            hit = std::abs(b.x - p.x) <= 20 &&
                  (std::abs(a.y - p.y) <= 20 || std::abs(b.y - p.y) <= 20 || (a.y < p.y && p.y < b.y));
        } else {
            const double yl = (b.y - a.y) / (b.x - a.x) * (p.x - a.x) + a.y;
            if (std::abs(yl - p.y) <= 20) {
                if (a.x > b.x) std::swap(a, b);
                hit = std::abs(a.x - p.x) <= 20 || std::abs(b.x - p.x) <= 20 || (a.x < p.x && p.x < b.x);
            }
        }
        if (hit) {
            const double o = double(base::IDiv(run.roofLines(8, j), 10)) * 960.0 / run.module;
            offset = {o * u.x, o * u.y};
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// Each floor's rooms (its porches too) and walls: what the framing of the
// floor stands on, a strut on a beam or the wall plate.
std::array<shared::geometry::UpperStorey, MaxFloors + 1> FloorsStandingOn() {
    std::array<shared::geometry::UpperStorey, MaxFloors + 1> standing;
    for (int f = 1; f <= MaxFloors; ++f) {
        shared::geometry::UpperStorey& s = standing[size_t(f)];
        if (RoomCount.InBounds(f))
            for (int r = 1; r < RoomCount(f) && RoomTable.InBounds(8, f, r); ++r) {
                const int t = RoomTable(5, f, r);
                s.AddRoom(RoomTable(1, f, r), RoomTable(2, f, r), RoomTable(3, f, r), RoomTable(4, f, r),
                          std::abs(t) == 6 || std::abs(t) == 19 ? 1 : t, RoomTable(6, f, r), RoomTable(7, f, r), RoomTable(8, f, r));
            }
        if (PlanElementCount.InBounds(f))
            for (int i = 1; i < PlanElementCount(f) && PlanElementTable.InBounds(5, f, i); ++i)
                s.AddElement(PlanElementTable(1, f, i), PlanElementTable(2, f, i), PlanElementTable(3, f, i),
                             PlanElementTable(4, f, i), PlanElementTable(5, f, i));
    }
    return standing;
}

}  // namespace

void RidgeBeamsOverTheWalls(RoofDataRun& run) {
    const auto standing = FloorsStandingOn();
    std::vector<std::array<int, 10>> kept;
    std::vector<int> faces;
    bool dropped = false;
    for (int r = 1; r <= std::min(run.rowLast, run.rows.UBound(2)); ++r) {
        std::array<int, 10> v{};
        for (int f = 1; f <= 9; ++f) v[size_t(f)] = run.rows(f, r);
        const int floor = int(base::Mod(v[8], 10));
        if (v[7] == roof_kind::RidgeBeam && floor >= 1 && floor <= MaxFloors && !standing[size_t(floor)].empty()) {
            // Over the walls or the rooms anywhere along its length (nine points).
            bool over = false;
            for (int k = 0; k <= 8 && !over; ++k)
                over = standing[size_t(floor)].Holds(v[1] + k / 8.0 * (v[4] - v[1]), v[2] + k / 8.0 * (v[5] - v[2]));
            if (!over) {
                dropped = true;
                continue;
            }
        }
        kept.push_back(v), faces.push_back(run.rowFace[size_t(r)]);
    }
    if (!dropped) return;
    run.replaceRows(kept, faces);
}

void StrutPass(RoofDataRun& run) {
    const auto standing = FloorsStandingOn();
    const int first = run.rowLast + 1;
    const int entryLast = run.rowLast;
    for (int i = 1; i <= entryLast; ++i) {
        const int kind = run.rows(7, i);
        if (kind != roof_kind::Purlin && kind != roof_kind::RidgeBeam) continue;
        PointD A{double(run.rows(1, i)), double(run.rows(2, i))}, B{double(run.rows(4, i)), double(run.rows(5, i))};
        const double len = std::hypot(B.x - A.x, B.y - A.y);
        if (len == 0) continue;  // a line of no length carries no strut
        const PointD u{(B.x - A.x) / len, (B.y - A.y) / len};
        const int z = run.rows(3, i), bottom = run.rows(9, i), floor = int(base::Mod(run.rows(8, i), 10));
        PointD off;
        bool moved = false;
        if (GableOverhang(run, A, z, u, off)) A = {A.x + off.x, A.y + off.y}, moved = true;
        if (GableOverhang(run, B, z, u, off)) B = {B.x - off.x, B.y - off.y}, moved = true;
        if (moved && std::hypot(B.x - A.x, B.y - A.y) < 480) continue;
        const shared::geometry::UpperStorey& up = run.above(floor, std::max(z, int(run.rows(6, i))));
        const shared::geometry::UpperStorey& own = standing[size_t(std::clamp(floor, 0, MaxFloors))];
        auto add = [&](PointD s) {
            const int x = base::CInt(s.x), y = base::CInt(s.y);
            if (Covered(up, x, y)) return;  // inside the storey above: nothing to carry
            // Over the overhang, outside the floor's walls: nothing to stand on.
            if (!own.empty() && !own.Holds(x, y)) return;
            for (int j = first; j <= run.rowLast; ++j)
                if (std::abs(x - run.rows(1, j)) < 20 && std::abs(y - run.rows(2, j)) < 20) return;
            run.appendRow({0, x, y, z, bottom, 0, 0, roof_kind::Strut, floor, 0});
        };
        add(B);
        for (;;) {
            add(A);
            if (std::hypot(B.x - A.x, B.y - A.y) > 960)
                A = {A.x + 960 * u.x, A.y + 960 * u.y};
            else
                break;
        }
    }
    // The file's rows end one past the last strut, on an empty row.
    run.rowLast += 1;
}

}  // namespace structure::roof_data
