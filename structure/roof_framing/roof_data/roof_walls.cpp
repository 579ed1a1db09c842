// The wall stages of the roof data generation: interior plan elements, the
// exterior wall lines with the opening figures, the wall support between
// floors, and the exterior wall area under the roof faces.
#include "base/numbers.h"
#include "base/run_error.h"
#include "shared/plan_draw/bay_groups.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace structure::roof_data {

namespace {

using geom::PointD;

int LastFloor(const RoofDataRun& run) { return std::clamp(run.floors(), 1, MaxFloors); }

bool IsColumnKind(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }

// The plan element codes of floor f (1..count-1); a bay fitting that no bay
// window gathers reads as an opening of its kind.
std::vector<int> FloorCodes(int f) {
    const int n = std::max(0, int(PlanElementCount(f)) - 1);
    std::vector<int> codes(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) codes[size_t(i)] = PlanElementTable(5, f, i);
    const std::vector<bool> lone = shared::LoneBayFittings(n, [&](int k, int e) { return int(PlanElementTable(k, f, e)); });
    for (int i = 1; i <= n; ++i)
        if (lone[size_t(i)]) codes[size_t(i)] %= 100;
    return codes;
}

// Rooms that count as inside: not empty, not a porch or balcony, no stair drawing.
bool CountingRoom(int t) { return t != 0 && t != 6 && t != 18 && std::abs(t) <= 100; }

// Both sides of plan element (f, i) lie in rooms of the floor.
bool BothSidesInside(int f, int i) {
    const int kind = PlanElementTable(5, f, i) % 100;
    if (IsColumnKind(kind)) return true;
    const double x1 = PlanElementTable(1, f, i), y1 = PlanElementTable(2, f, i);
    const double x2 = PlanElementTable(3, f, i), y2 = PlanElementTable(4, f, i);
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    PointD p, q;
    if (std::abs(x1 - x2) < 30) {
        p = {mx - 80, my}, q = {mx + 80, my};
    } else if (std::abs(y1 - y2) < 30) {
        p = {mx, my + 80}, q = {mx, my - 80};
    } else {
        const double m = (y2 - y1) / (x2 - x1), d = std::sqrt(80.0 * 80.0 / (m * m + 1));
        p = {mx - m * d, my + d}, q = {mx + m * d, my - d};
    }
    bool pIn = false, qIn = false;
    for (int r = 1; r <= RoomCount(f) - 1; ++r) {
        auto v = [&](int k) { return double(RoomTable(k, f, r)); };
        if (!CountingRoom(RoomTable(5, f, r))) continue;
        if (v(8) >= 10000) {
            const PointD a{v(1), v(2)}, b{v(3), v(4)}, c{v(6), v(7)};
            pIn = pIn || geom::PointInTriangle(p, a, b, c);
            qIn = qIn || geom::PointInTriangle(q, a, b, c);
        } else {
            auto inRect = [&](PointD t) { return v(1) <= t.x && t.x <= v(3) && v(2) <= t.y && t.y <= v(4); };
            pIn = pIn || inRect(p);
            qIn = qIn || inRect(q);
        }
        if (pIn && qIn) return true;
    }
    return false;
}

void OpeningStep(RoofDataRun& run, int f, int i, int c) {
    const int kind = c % 100, h = (c / 100) % 10;
    // Doors (the folding door among them), windows and shutters.
    if (kind != 2 && kind != 4 && kind != 5 && kind != 6 && kind != 7 && kind != 11) return;
    const int v7 = PlanElementTable(7, f, i), v8 = PlanElementTable(8, f, i), v9 = PlanElementTable(9, f, i);
    if (!(v7 > 0 || v8 > 0)) return;
    const double dx = PlanElementTable(3, f, i) - PlanElementTable(1, f, i);
    const double dy = PlanElementTable(4, f, i) - PlanElementTable(2, f, i);
    const double len = std::sqrt(dx * dx + dy * dy);
    const double w = (len / 480.0) * (run.module / 2000.0);
    run.openingArea = base::CInt(run.openingArea + w * v7 / 1000.0);
    if (h == 3 || v9 > 80 || v7 > 1800) return;
    int k = int(base::IDiv(base::CInt(len + 48), 240));
    if (k == 0) return;
    if (k > 9) k = 9;
    run.openingWidthCounts[size_t(k)] = base::I16(static_cast<long long>(run.openingWidthCounts[size_t(k)]) + 1);
}

struct Segment {
    PointD a, b;
    int ref = 0;  // element index; 0 absorbed, negative set aside
};

bool Near(PointD p, PointD q, double tol) { return std::abs(p.x - q.x) <= tol && std::abs(p.y - q.y) <= tol; }

// Takes segment a-b, lying on the line start-end, into that line when the two
// meet end to end or overlap (within the joining tolerance): the line then
// covers both, each of its ends the farther of its own and the segment's end
// on that side (a segment end no more than the tolerance beyond leaves the
// line's end as it is). A wall drawn through its opening thus takes the
// opening in where it lies on the wall, and an opening laid on a wall reaches
// out to the wall's ends, so that every stretch of wall is in one line once.
// False (the line unchanged) when they lie apart.
bool TakeIn(PointD& start, PointD& end, PointD a, PointD b) {
    constexpr double tol = 15;
    const double dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
    if (len == 0) {
        // A line of no length has no direction: the segment's own ends decide.
        if (Near(a, start, tol)) start = b;
        else if (Near(b, start, tol)) start = a;
        else return false;
        return true;
    }
    const auto along = [&](PointD p) { return ((p.x - start.x) * dx + (p.y - start.y) * dy) / len; };
    const double pa = along(a), pb = along(b);
    const bool meets = Near(a, start, tol) || Near(a, end, tol) || Near(b, start, tol) || Near(b, end, tol);
    if (!meets && (std::max(pa, pb) < 0 || std::min(pa, pb) > len)) return false;
    const PointD lo = pa < pb ? a : b, hi = pa < pb ? b : a;
    if (std::min(pa, pb) < -tol) start = lo;
    if (std::max(pa, pb) > len + tol) end = hi;
    return true;
}

}  // namespace

// ---- interior elements --------------------------------------------------------------------

void MarkInterior(RoofDataRun& run) {
    for (int f = 1; f <= LastFloor(run); ++f) {
        const std::vector<int> codes = FloorCodes(f);
        for (int i = 1; i <= PlanElementCount(f) - 1; ++i) {
            const int c = codes[size_t(i)];
            if (c == 0) continue;
            const int kind = c % 100, h = (c / 100) % 10;
            if ((h == 3 && kind != 18) || BothSidesInside(f, i)) run.interiorFlag(f, i) = 1;
        }
    }
}

// ---- exterior wall lines ------------------------------------------------------------------

void ExteriorWalls(RoofDataRun& run) {
    run.floorWallNext.fill(1);
    run.hangingWallLength = 0;
    for (int f = 1; f <= LastFloor(run); ++f) {
        std::vector<Segment> seg(1);  // segment 0 unused
        const std::vector<int> codes = FloorCodes(f);
        for (int i = 1; i <= PlanElementCount(f) - 1; ++i) {
            const int c = codes[size_t(i)], kind = c % 100, h = (c / 100) % 10;
            const bool interior = run.interiorFlag(f, i) == 1;
            if (interior && h == 3) {
                OpeningStep(run, f, i, c);
            } else if (!interior && c >= 1 && !IsColumnKind(kind) && kind != 19 && kind != 20) {
                OpeningStep(run, f, i, c);
                if (kind != 8 && kind <= 18 && int(seg.size()) < MaxWallLines)
                    seg.push_back({{double(PlanElementTable(1, f, i)), double(PlanElementTable(2, f, i))},
                                   {double(PlanElementTable(3, f, i)), double(PlanElementTable(4, f, i))},
                                   i});
            }
        }
        const int n = int(seg.size());  // segments 1..n-1
        auto codeOf = [&](int s) { return codes[size_t(std::abs(seg[size_t(s)].ref))]; };
        auto markDuplicates = [&](int r) {
            const Segment& sr = seg[size_t(r)];
            for (int e = 1; e <= n - 1; ++e) {
                Segment& se = seg[size_t(e)];
                if (se.ref == 0) continue;
                if ((Near(sr.a, se.a, 40) && Near(sr.b, se.b, 40)) || (Near(sr.b, se.a, 40) && Near(sr.a, se.b, 40)))
                    se.ref = -se.ref;
            }
        };
        for (int s = 1; s <= n - 1; ++s) {
            if (seg[size_t(s)].ref <= 0) continue;
            PointD start = seg[size_t(s)].a, end = seg[size_t(s)].b;
            const int c = codeOf(s);
            if (s == 1) markDuplicates(1);
            // Passes over the floor's segments until the line stops growing,
            // so that a segment passed over before the line reached it is
            // taken in all the same.
            for (bool grew = c != 8 && c != 18; grew;) {
                grew = false;
                for (int t = 1; t <= n - 1; ++t) {
                    const Segment& st = seg[size_t(t)];
                    if (st.ref < 1 || t == s) continue;
                    const int ct = codeOf(t);
                    if (ct == 0 || ct == 8 || ct == 18) continue;
                    const geom::LineMeet lm = geom::LineMeetTest(start, end, st.a, st.b, 3);
                    if (std::abs(lm.det) > 15 || std::abs(lm.numX) > 15 || std::abs(lm.numY) > 15) continue;
                    if (!TakeIn(start, end, st.a, st.b)) continue;
                    seg[size_t(t)].ref = 0;
                    markDuplicates(t);
                    grew = true;
                }
            }
            const int line = run.floorWallNext[size_t(f)];
            if (line > MaxWallLines) base::Raise(9);
            run.floorWallLines(f, 1, line) = base::I16(start.x);
            run.floorWallLines(f, 2, line) = base::I16(start.y);
            run.floorWallLines(f, 3, line) = base::I16(end.x);
            run.floorWallLines(f, 4, line) = base::I16(end.y);
            run.floorWallLines(f, 5, line) = base::I16(static_cast<long long>(c));
            run.floorWallNext[size_t(f)] = line + 1;
        }
    }
}

// ---- wall support between floors ----------------------------------------------------------

namespace {

PointD RunEnd(const RoofDataRun& run, int f, int r, int end) {
    return {double(run.floorWallLines(f, end == 1 ? 1 : 3, r)), double(run.floorWallLines(f, end == 1 ? 2 : 4, r))};
}

void SetRun(RoofDataRun& run, int f, int r, PointD a, PointD b) {
    const int16_t v[4] = {base::I16(a.x), base::I16(a.y), base::I16(b.x), base::I16(b.y)};
    for (int k = 0; k < 4; ++k) run.floorWallLines(f, k + 1, r) = v[k];
}

void AppendRunPiece(RoofDataRun& run, int f, PointD a, PointD b, int source) {
    const int n = run.floorWallNext[size_t(f)];
    if (n > MaxWallLines) base::Raise(9);
    SetRun(run, f, n, a, b);
    run.floorWallLines(f, 5, n) = run.floorWallLines(f, 5, source);
    run.floorWallNext[size_t(f)] = n + 1;
}

int PointInRoom(PointD m, int g) {
    int boundary = 0;
    for (int r = 1; r <= RoomCount(g) - 1; ++r) {
        if (!CountingRoom(RoomTable(5, g, r))) continue;
        auto v = [&](int k) { return double(RoomTable(k, g, r)); };
        const PointD p1{v(1), v(2)};
        geom::LineMeet lm;
        if (v(8) >= 10000) {
            lm = geom::LineMeetTest(p1, m, {v(3), v(4)}, {v(6), v(7)}, 1);
        } else {
            lm = geom::LineMeetTest(p1, m, {v(3), v(4)}, {v(1), v(4)}, 1);
            if (lm.result == 0) lm = geom::LineMeetTest(p1, m, {v(3), v(4)}, {v(3), v(2)}, 1);
        }
        if (lm.result == 1) return 1;
        if (lm.result == 2) {
            if (boundary == 1) return 1;
            boundary = 1;
        }
    }
    return 0;
}

}  // namespace

void WallSupport(RoofDataRun& run) {
    const int pfc = run.planFloorCount;
    // Pass 1: runs against the runs of the neighbouring floors.
    for (int f = 1; f <= std::clamp(pfc, 1, MaxFloors); ++f) {
        for (int r = 1;; ++r) {
            PointD a1 = RunEnd(run, f, r, 1), a2 = RunEnd(run, f, r, 2);
            for (int s = 1; s <= 2; ++s) {
                const int g = s == 1 ? f - 1 : f + 1;
                if (g < 1 || g > pfc) continue;
                const int k = run.floorWallNext[size_t(g)] - 1;
                if (k < 1) continue;
                bool overlapped = false;
                for (int b = 1; b <= k; ++b) {
                    const int code = run.floorWallLines(g, 5, b);
                    if ((s == 1 && code == 18) || (s == 2 && code == 8)) continue;
                    const geom::RunOverlapResult ov = geom::RunOverlap(a1, a2, RunEnd(run, g, b, 1), RunEnd(run, g, b, 2));
                    a1 = ov.a1, a2 = ov.a2;
                    if (ov.result == 0) continue;
                    SetRun(run, f, r, a1, a2);
                    run.wallContinues(f, r, s) = 1;
                    if (ov.result >= 2) AppendRunPiece(run, f, ov.r1a, ov.r1b, r);
                    if (ov.result == 3) AppendRunPiece(run, f, ov.r2a, ov.r2b, r);
                    overlapped = true;
                    break;
                }
                if (!overlapped) {
                    SetRun(run, f, r, a1, a2);
                    run.wallContinues(f, r, s) = 0;
                }
            }
            if (r >= run.floorWallNext[size_t(f)] - 1) break;
        }
    }
    // Pass 2: runs still unsupported against the rooms of the neighbouring floors.
    for (int f = 1; f <= MaxFloors; ++f) {
        for (int r = 1;; ++r) {
            // The midpoint from 32-bit sums.
            const PointD m{(int(run.floorWallLines(f, 1, r)) + int(run.floorWallLines(f, 3, r))) / 2.0,
                           (int(run.floorWallLines(f, 2, r)) + int(run.floorWallLines(f, 4, r))) / 2.0};
            if (run.wallContinues(f, r, 2) != 1 && f + 1 <= pfc) run.wallContinues(f, r, 2) = int16_t(PointInRoom(m, f + 1));
            if (run.wallContinues(f, r, 1) != 1 && f - 1 >= 1) run.wallContinues(f, r, 1) = int16_t(PointInRoom(m, f - 1));
            if (r >= run.floorWallNext[size_t(f)] - 1) break;
        }
        if (f >= pfc - 1) break;
    }
}

// ---- wall area under the roof faces -------------------------------------------------------

namespace {

struct WallWork {
    base::Table<int16_t, 2> t;  // (field 0..9, line 0..200)
    int next = 1;
    WallWork() { t.ReDim(9, MaxWallWork); }
};

constexpr double Unset = 30000;

// Cuts line i at the boundary of face k; true when it was cut.
bool CutAtFace(RoofDataRun& run, WallWork& w, int f, int i, int k) {
    if (k == 0) return false;
    const PointD p1{double(w.t(1, i)), double(w.t(2, i))}, p2{double(w.t(3, i)), double(w.t(4, i))};
    const int n = run.faceVertexCount(k);
    for (int j = 1; j <= n; ++j) {
        const int j2 = j == n ? 1 : j + 1;
        const geom::Crossing x = geom::SegmentCross(p1, p2, {double(run.vertexX(k, j)), double(run.vertexY(k, j))},
                                                    {double(run.vertexX(k, j2)), double(run.vertexY(k, j2))}, 2);
        if (x.code != 1) continue;
        const int16_t cx = base::I16(x.x), cy = base::I16(x.y);
        const int m = w.next;
        if (m > MaxWallWork) base::Raise(9);
        w.t(1, m) = cx, w.t(2, m) = cy;
        w.t(3, m) = w.t(3, i), w.t(4, m) = w.t(4, i), w.t(5, m) = w.t(5, i);
        run.wallContinues(f, m, 1) = run.wallContinues(f, i, 1);
        run.wallContinues(f, m, 2) = run.wallContinues(f, i, 2);
        w.next = m + 1;
        w.t(3, i) = cx, w.t(4, i) = cy;
        return true;
    }
    return false;
}

void LinePass(RoofDataRun& run, WallWork& w, int f, int i, double B, double E, bool lowerFixed, bool upperFixed) {
    // cand[end][0 lower, 1 upper], face[end][..]
    double cand[2][2];
    int face[2][2];
    for (;;) {
        for (auto& c : cand) c[0] = c[1] = Unset;
        for (auto& c : face) c[0] = c[1] = 0;
        const PointD ends[2] = {{double(w.t(1, i)), double(w.t(2, i))}, {double(w.t(3, i)), double(w.t(4, i))}};
        for (int k = run.faceFirst; k <= std::min(run.faceLast, MaxFaces); ++k) {
            for (int e = 0; e < 2; ++e) {
                const PointD q = ends[e];
                auto inRange = [](double v, double lo, double hi) {
                    return (std::abs(v - lo) <= 15 && std::abs(v - hi) <= 15) || (v >= lo && v <= hi);
                };
                if (!inRange(q.x, run.faceMinX[size_t(k)], run.faceMaxX[size_t(k)])) continue;
                if (!inRange(q.y, run.faceMinY[size_t(k)], run.faceMaxY[size_t(k)])) continue;
                if (run.planeC[size_t(k)] == 0 || !geom::PointInFace(q, run.outline(k), 0)) continue;
                const double z = run.heightOn(k, q.x, q.y);
                const bool atOrAbove = z < B || std::abs(z - B) <= 15;
                if (!lowerFixed) {
                    if (f == 1) cand[e][0] = B;
                    else if (atOrAbove && std::abs(B - z) < std::abs(B - cand[e][0])) cand[e][0] = z, face[e][0] = k;
                }
                if (!upperFixed && atOrAbove && std::abs(E - z) < std::abs(E - cand[e][1])) cand[e][1] = z, face[e][1] = k;
            }
        }
        bool cut = false;
        for (int edge = 0; edge < 2 && !cut; ++edge) {
            if (face[0][edge] == face[1][edge]) continue;
            cut = CutAtFace(run, w, f, i, face[0][edge]) || CutAtFace(run, w, f, i, face[1][edge]);
            break;  // the upper faces are looked at only when the lower ones agree
        }
        if (!cut) break;
    }
    auto value = [](double c, double fallback) { return c == Unset ? fallback : c; };
    if (!lowerFixed) {
        w.t(6, i) = base::I16(value(cand[0][0], B));
        w.t(7, i) = base::I16(value(cand[1][0], B));
    }
    if (!upperFixed) {
        w.t(8, i) = base::I16(value(cand[0][1], E));
        w.t(9, i) = base::I16(value(cand[1][1], E));
    }
    if (std::abs(w.t(6, i) - w.t(8, i)) <= 15) w.t(6, i) = base::I16(B);
    if (std::abs(w.t(7, i) - w.t(9, i)) <= 15) w.t(7, i) = base::I16(B);
    const double dx = w.t(1, i) - w.t(3, i), dy = w.t(2, i) - w.t(4, i);
    const double len = std::sqrt(dx * dx + dy * dy) * run.module / 9600.0;
    const double h = (std::abs(w.t(6, i) - w.t(8, i)) + std::abs(w.t(7, i) - w.t(9, i))) * double(run.module) / 9600.0;
    run.wallFaceArea += len * h / 2;
}

}  // namespace

double CoveredLength(const std::vector<std::array<double, 4>>& lines) {
    constexpr double tol = 15;  // the joining tolerance of the wall lines
    std::vector<bool> taken(lines.size(), false);
    double total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        const auto& a = lines[i];
        const double dx = a[2] - a[0], dy = a[3] - a[1], len = std::hypot(dx, dy);
        if (len == 0) continue;
        const double ux = dx / len, uy = dy / len;
        // Distance from the line through a, and place along it.
        const auto across = [&](double x, double y) { return std::abs((x - a[0]) * uy - (y - a[1]) * ux); };
        const auto along = [&](double x, double y) { return (x - a[0]) * ux + (y - a[1]) * uy; };
        std::vector<std::pair<double, double>> spans{{0.0, len}};
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const auto& b = lines[j];
            if (taken[j] || across(b[0], b[1]) > tol || across(b[2], b[3]) > tol) continue;
            taken[j] = true;
            const double s = along(b[0], b[1]), e = along(b[2], b[3]);
            spans.emplace_back(std::min(s, e), std::max(s, e));
        }
        std::sort(spans.begin(), spans.end());
        double from = spans[0].first, to = spans[0].second;
        for (const auto& [s, e] : spans) {
            if (s > to) {
                total += to - from;
                from = s;
            }
            to = std::max(to, e);
        }
        total += to - from;
    }
    return total;
}

void WallArea(RoofDataRun& run) {
    run.wallFaceArea = 0;
    run.groundWallLength = 0;
    for (int f = 1; f <= LastFloor(run); ++f) {
        WallWork w;
        std::vector<std::array<double, 4>> ground;
        for (int i = 1; i <= run.floorWallNext[size_t(f)]; ++i) {
            if (i > MaxWallWork) base::Raise(9);
            for (int k = 1; k <= 5; ++k) w.t(k, i) = run.floorWallLines(f, k, i);
            w.next = i + 1;
            if (f == 1) ground.push_back({double(w.t(1, i)), double(w.t(2, i)), double(w.t(3, i)), double(w.t(4, i))});
        }
        // The building's perimeter: lines that continue or repeat each other
        // along one straight line (pieces cut between floors, a bay-window
        // wall on a wall) count where they lie once.
        if (f == 1) run.groundWallLength = CoveredLength(ground) * run.module / 9600.0;
        if (f > run.planFloorCount) continue;
        const double B = std::min(6150, run.floorLevel[size_t(f)] + run.levelOffset);
        const double E = std::min(6150, run.floorLevel[size_t(f + 1)] + run.levelOffset);
        for (int i = 1; i <= w.next - 1; ++i) {
            if (w.t(5, i) < 1) continue;
            bool lowerFixed = false, upperFixed = false;
            if (run.wallContinues(f, i, 1) == 1) w.t(6, i) = w.t(7, i) = base::I16(B), lowerFixed = true;
            if (run.wallContinues(f, i, 2) == 1) w.t(8, i) = w.t(9, i) = base::I16(E), upperFixed = true;
            if ((lowerFixed && upperFixed) || w.t(5, i) == 8 || w.t(5, i) == 18) continue;
            LinePass(run, w, f, i, B, E, lowerFixed, upperFixed);
        }
    }
}

}  // namespace structure::roof_data
