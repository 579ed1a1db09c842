// The phases of the elevation generator. See elevation_work.h.
#include "design/elevation/elevation_work.h"
#include "design/elevation/roof_detail.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "shared/geometry/box_grid.h"
#include "shared/geometry/room_triangle.h"
#include "shared/geometry/upper_storey.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace design::elevation {

// ---- Face turning ----

FacePoint TurnPoint(int face, float x, float y) {
    switch (face) {
    case 1: return {x, 11000.0f - y};
    case 2: return {y, x + 4500.0f};
    case 3: return {11200.0f - x, y + 4000.0f};
    case 4: return {7500.0f - y, 16000.0f - x};
    default: return {x, y};
    }
}

bool IsColumnKind(int kind) { return (kind >= 12 && kind <= 17) || kind == 3 || kind == 9 || kind == 10; }

FaceSeg PlanSegTurn(int face, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const FaceSegWide w = PlanSegTurnWide(face, kind, x1, y1, x2, y2);
    return {base::I16(w.h1), base::I16(w.d1), base::I16(w.h2), base::I16(w.d2)};
}

FaceSegWide PlanSegTurnWide(int face, int kind, int x1, int y1, int x2, int y2) {
    if (IsColumnKind(kind)) {
        x2 = x1;
        y2 = y1;
    }
    auto turn = [face](int& x, int& y) {
        switch (face) {
        case 1: y = 11000 - y; break;
        case 2: std::swap(x, y); y = y + 4500; break;
        case 3:
            y = y + 4000;
            x = 11200 - x;
            break;
        case 4:
            std::swap(x, y);
            y = 16000 - y;
            x = 7500 - x;
            break;
        default: break;
        }
    };
    turn(x1, y1);
    turn(x2, y2);
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {x1, y1, x2, y2};
}

double HeightZ(double mm, int module) { return 6150.0 - mm / module * 960.0; }

// ---- Roof faces and roof lines ----

namespace {

// Two points match when each coordinate differs by less than 30 (16-bit differences).
bool Match(const int16_t* a, const int16_t* b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(base::I16(int(a[k]) - int(b[k])))) >= 30) return false;
    return true;
}

}  // namespace

void RoofFaceChain(RoofPlanCopy& roof, RoofWork& work, std::vector<int16_t>& lineFace, std::vector<int16_t>& lineKind,
                   bool everyPair) {
    const int last = roof.lineNext - 1;
    const int lastLine = std::min<int>(last, int(roof.lines.size()) - 1);
    lineFace.assign(roof.lines.size() + 1, 0);
    lineKind.assign(roof.lines.size() + 1, 0);
    auto field7 = [&](int n) -> int16_t& { return roof.lines[n][7]; };
    // Faces above the count slots are not chained: their counts could not be
    // kept, and later readers would take stale ones.
    const int lastFace = std::min(std::max(roof.faceNumberNext - 1, 1), kPoolCounters);
    // The lines of each face in ascending order. A chained line leaves its
    // face (field 7 keeps only its kind), so each list is read with the
    // same test as the whole table.
    std::vector<std::vector<int>> ofFace(everyPair ? 0 : size_t(lastFace) + 1);
    std::vector<int> all;
    if (everyPair) {
        for (int k = 1; k <= lastLine; ++k) all.push_back(k);
    } else {
        for (int k = 1; k <= lastLine; ++k) {
            const int face = field7(k) / 100;
            if (face >= 1 && face <= lastFace) ofFace[size_t(face)].push_back(k);
        }
    }
    for (int j = 1; j <= lastFace; ++j) {
        const std::vector<int>& lines = everyPair ? all : ofFace[size_t(j)];
        int n = 0;
        for (int k : lines)
            if (field7(k) / 100 == j) {
                n = k;
                break;
            }
        if (n == 0) continue;
        auto& poly = work.verts[j];
        Pt3 p1{roof.lines[n][1], roof.lines[n][2], roof.lines[n][3]};
        Pt3 p2{roof.lines[n][4], roof.lines[n][5], roof.lines[n][6]};
        poly[1] = p2;
        poly[2] = p1;
        const int16_t face = static_cast<int16_t>(field7(n) / 100);
        lineFace[n] = face;
        field7(n) = static_cast<int16_t>(field7(n) % 100);
        lineKind[n] = field7(n);
        const Pt3 start = p2;
        int seg = 3;
        for (;;) {
            bool found = false;
            for (int k : lines) {
                if (field7(k) / 100 != face) continue;
                const int16_t* e1 = &roof.lines[k][1];
                const int16_t* e2 = &roof.lines[k][4];
                const bool at2 = Match(e2, p1.data());
                if (!at2 && !Match(e1, p1.data())) continue;
                p1 = {e1[0], e1[1], e1[2]};
                p2 = {e2[0], e2[1], e2[2]};
                lineFace[k] = static_cast<int16_t>(field7(k) / 100);
                field7(k) = static_cast<int16_t>(field7(k) % 100);
                lineKind[k] = field7(k);
                if (!at2) std::swap(p1, p2);
                found = true;
                break;
            }
            if (seg > kPolyVertexSlots) seg = kPolyVertexSlots;
            if (!found || p1 == start) {
                work.count[j] = static_cast<int16_t>(seg - 1);
                work.number[j] = static_cast<int16_t>(j);
                break;
            }
            poly[seg] = p1;
            ++seg;
        }
    }
    work.polyNext = std::min(std::max(roof.faceNumberNext, 1), kPoolCounters + 1);
}

void RoofLineMerge(RoofPlanCopy& roof, RoofWork& work, const std::vector<int16_t>& lineFace,
                   const std::vector<int16_t>& lineKind, int nosiFlag, int roofLevelMany, int module, bool everyPair,
                   const RidgeWallStretchList* ridgeWalls, const PlanCopy* plan) {
    const int lastLine = std::min<int>(roof.lineNext - 1, int(roof.lines.size()) - 1);
    // The lines filed by their first point, at the first line merged: a copy
    // lies within 39 of it in each coordinate. The merge clears codes only,
    // so the points hold.
    std::optional<shared::geometry::BoxGrid> near;
    const auto fileStarts = [&] {
        std::vector<shared::geometry::BoxGrid::Box> starts;
        for (int k = 1; k <= lastLine; ++k)
            starts.push_back({double(roof.lines[k][1]), double(roof.lines[k][2]), double(roof.lines[k][1]),
                              double(roof.lines[k][2]), k});
        near = shared::geometry::BoxGrid::Over(starts);
    };
    std::vector<int> close;
    RoofDetailRun run(work);
    run.nosiFlag = nosiFlag;
    run.roofLevelMany = roofLevelMany;
    run.module = module;
    run.roof = &roof;
    run.lineFace = &lineFace;
    run.lineKind = &lineKind;
    run.plan = plan;
    // The verges' neighbours looked up among their face's lines.
    const std::vector<int> faceLines = everyPair ? std::vector<int>{} : FaceLineList(run);
    if (!everyPair) run.faceLines = &faceLines;
    for (int cur = 1; cur <= lastLine; ++cur) {
        auto& L = roof.lines[cur];
        if (L[7] == 0 || cur >= int(lineFace.size()) || lineFace[cur] < 1) continue;
        if (everyPair) {
            close.clear();
            for (int n = 1; n <= lastLine; ++n) close.push_back(n);
        } else {
            if (!near) fileStarts();
            near->Meeting(L[1] - 39, L[2] - 39, L[1] + 39, L[2] + 39, close);
        }
        for (int n : close) {
            if (n == cur || roof.lines[n][7] == 0) continue;
            bool same = true;
            for (int f = 1; f <= 6 && same; ++f)
                if (std::abs(int(roof.lines[n][f]) - int(L[f])) >= 40) same = false;
            if (same) roof.lines[n][7] = 0;
        }
        // The collected line itself; the list holds 1500 entries.
        if (run.segNext() <= kLineTable) run.segs.push_back({L[1], L[2], L[3], L[4], L[5], L[6], 1});
        const int kind = L[7] % 100;
        if (kind >= 1 && kind <= 4) {
            run.curLine = cur;
            const P3 p1{double(L[1]), double(L[2]), double(L[3])}, p2{double(L[4]), double(L[5]), double(L[6])};
            if (kind == 1) HanaDetail(run, p1, p2);
            else if (kind == 3) {
                const auto* walls = ridgeWalls && size_t(cur) < ridgeWalls->size() ? &(*ridgeWalls)[size_t(cur)] : nullptr;
                if (!walls || walls->empty()) {
                    MuneDetail(run, p1, p2);
                } else {
                    // Capped only where it runs free of the wall.
                    const auto at = [&](double t) {
                        return P3{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y), p1.z + t * (p2.z - p1.z)};
                    };
                    shared::geometry::ForEachStretch(*walls, [&](double a, double b, bool wall) {
                        const P3 q1 = at(a), q2 = at(b);
                        if (!wall && std::hypot(q2.x - q1.x, q2.y - q1.y) >= 2) MuneDetail(run, q1, q2);
                    });
                }
            }
            if (kind == 4) SumiDetail(run, p1, p2);
            else if (kind == 2)
                HafuDetail(run, p1, p2,
                           ridgeWalls && size_t(cur) < ridgeWalls->size() ? &(*ridgeWalls)[size_t(cur)] : nullptr);
        }
        L[7] = 0;
    }
    work.lines.assign(kLineTable + 1, {});
    int n = 1;
    for (size_t t = 1; t < run.segs.size(); ++t) {
        const auto& s = run.segs[t];
        if (s[6] < 1) continue;
        if (n <= kLineTable) work.lines[n] = s;
        ++n;
    }
    work.markedLineStart = n;
    for (int i = 1; i <= roof.faceNext - 1 && i < int(roof.faces.size()); ++i) {
        const auto& F = roof.faces[i];
        if (F[7] < 1) continue;
        if (n <= kLineTable)
            work.lines[n] = {F[1], F[2], F[3], F[4], F[5], F[6], base::I16(int(F[7]) * 100 + 9)};
        ++n;
    }
    work.lineNext = std::min(n, kLineTable + 1);
}

// ---- Exterior element filter ----

bool InTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float ax, float ay) {
    return shared::geometry::InRoomTriangle(ax, ay, x1, y1, x2, y2, x3, y3);
}

namespace {

bool IndoorRoom(int type) { return type != 0 && type != 6 && type != 18 && std::abs(type) <= 100; }

bool InRoom(const std::array<int16_t, 9>& R, double px, double py) {
    if (R[8] < 10000) return R[1] <= px && px <= R[3] && R[2] <= py && py <= R[4];
    return InTriangle(R[1], R[2], R[3], R[4], R[6], R[7], float(px), float(py));
}

// The indoor rooms' boxes filed in cells about twice a room's side (the side
// that would put one box in a cell over their extent), so that most rooms go
// in one to four cells and a probe looks in one or two.
shared::geometry::BoxGrid RoomGrid(const std::vector<shared::geometry::BoxGrid::Box>& boxes) {
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::size_t n = 0;
    for (const auto& b : boxes) {
        if (!(b.x0 <= b.x1) || !(b.y0 <= b.y1)) continue;  // meets nothing, not filed
        if (n++ == 0) x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    shared::geometry::BoxGrid g(2 * shared::geometry::BoxGrid::CellFor(x0, y0, x1, y1, n));
    for (const auto& b : boxes) g.Add(b.x0, b.y0, b.x1, b.y1, b.id);
    return g;
}

// The rooms that may hold the points of one probe: those filed near the
// probe's range, or every room without a grid.
class NearRooms {
public:
    NearRooms(const PlanCopy& plan, int floor, const shared::geometry::BoxGrid* grid)
        : rooms_(plan.rooms[floor]), grid_(grid) {}

    // Takes the rooms that may hold a point within [x0, x1] x [y0, y1]. A
    // room holds a point only within its box; the range is widened by a
    // unit for the triangles' single-precision point.
    void Near(double x0, double y0, double x1, double y1) {
        if (grid_) grid_->Meeting(x0 - 1, y0 - 1, x1 + 1, y1 + 1, near_);
    }

    // Whether each of P and Q lies in an indoor room of those taken.
    void Sides(double px, double py, double qx, double qy, bool& s1, bool& s2) const {
        s1 = s2 = false;
        if (grid_) {
            for (int r : near_) {
                const auto& R = rooms_[size_t(r)];
                if (!s1 && InRoom(R, px, py)) s1 = true;
                if (!s2 && InRoom(R, qx, qy)) s2 = true;
                if (s1 && s2) return;
            }
            return;
        }
        for (size_t r = 1; r < rooms_.size(); ++r) {
            const auto& R = rooms_[r];
            if (!IndoorRoom(R[5])) continue;
            if (InRoom(R, px, py)) s1 = true;
            if (InRoom(R, qx, qy)) s2 = true;
            if (s1 && s2) return;
        }
    }

    // Near and Sides over the range of P and Q.
    void Probe(double px, double py, double qx, double qy, bool& s1, bool& s2) {
        Near(std::min(px, qx), std::min(py, qy), std::max(px, qx), std::max(py, qy));
        Sides(px, py, qx, qy, s1, s2);
    }

private:
    const std::vector<std::array<int16_t, 9>>& rooms_;
    const shared::geometry::BoxGrid* grid_;
    std::vector<int> near_;
};

}  // namespace

bool InIndoorRoom(const PlanCopy& plan, int floor, double x, double y) {
    const auto& rooms = plan.rooms[floor];
    for (size_t r = 1; r < rooms.size(); ++r)
        if (IndoorRoom(rooms[r][5]) && InRoom(rooms[r], x, y)) return true;
    return false;
}

void ExteriorFilter(PlanCopy& plan, int floor, bool everyPair) {
    auto& elems = plan.elements[floor];
    // The indoor rooms' boxes (a triangle's over its three corners); the
    // filter changes elements only, so they hold throughout.
    std::vector<shared::geometry::BoxGrid::Box> boxes;
    const auto& rooms = plan.rooms[floor];
    for (size_t r = 1; r < rooms.size() && !everyPair; ++r) {
        const auto& R = rooms[r];
        if (!IndoorRoom(R[5])) continue;
        if (R[8] < 10000) {
            boxes.push_back({double(R[1]), double(R[2]), double(R[3]), double(R[4]), int(r)});
        } else {
            boxes.push_back({double(std::min({R[1], R[3], R[6]})), double(std::min({R[2], R[4], R[7]})),
                             double(std::max({R[1], R[3], R[6]})), double(std::max({R[2], R[4], R[7]})), int(r)});
        }
    }
    const shared::geometry::BoxGrid grid = RoomGrid(boxes);
    NearRooms near(plan, floor, everyPair ? nullptr : &grid);
    for (size_t e = 1; e < elems.size(); ++e) {
        auto& E = elems[e];
        if (E[5] == 0) continue;
        const int kind = E[5] % 100;
        if (kind == 2 && E[6] >= 10000 && E[7] <= 0) {
            E[5] = 0;
            continue;
        }
        const float x1 = E[1], y1 = E[2], x2 = E[3], y2 = E[4];
        bool s1 = false, s2 = false;
        if (IsColumnKind(kind)) {
            // Both probes of a column from one look-up.
            near.Near(x1 - 50, y1 - 50, x1 + 50, y1 + 50);
            near.Sides(x1 - 50, y1, x1 + 50, y1, s1, s2);
            if (!(s1 || s2)) near.Sides(x1, y1 + 50, x1, y1 - 50, s1, s2);
            if (s1 || s2) E[5] = 0;
            continue;
        }
        // A bay window's waist wall stands on the wall line where the bay
        // meets the house: a room drawn over the bay lies beyond it, yet it
        // is the house's outside there (the bay does not reach the ground).
        if (kind == 18 && (E[5] / 100) % 10 == 3) continue;
        // Both sides of the element at a point a fraction t along it.
        const auto inside = [&](double t) {
            const double mx = x1 + (double(x2) - x1) * t, my = y1 + (double(y2) - y1) * t;
            bool a = false, b = false;
            if (std::abs(x1 - x2) < 30) {
                near.Probe(mx - 50, my, mx + 50, my, a, b);
            } else if (std::abs(y1 - y2) < 30) {
                near.Probe(mx, my + 50, mx, my - 50, a, b);
            } else {
                const double s = (double(y2) - y1) / (double(x2) - x1), d = std::sqrt(2500.0 / (1 + s * s));
                near.Probe(mx - s * d, my + d, mx + s * d, my - d, a, b);
            }
            return a && b;
        };
        // Inside at its middle; a wall also at its quarters, so that an
        // outer wall drawn on through a bay window, with a room drawn over
        // the bay in front of its middle, stays.
        if (inside(0.5) && (kind != 1 || (inside(0.25) && inside(0.75)))) E[5] = 0;
    }
}

void PorchOutlines(PlanCopy& plan, int floor) {
    auto& rooms = plan.rooms[floor];
    auto& elems = plan.elements[floor];
    const double limit = 1500.0 / std::max(plan.floors, 1);
    for (size_t r = 1; r < rooms.size(); ++r) {
        auto& R = rooms[r];
        if (R[5] == 19) R[5] = 0;
        if (R[5] != 6 && R[5] != 18) continue;
        const int16_t kind = R[5] == 6 ? 19 : 18;
        auto add = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
            if (double(elems.size()) > limit) return;
            elems.push_back({0, x1, y1, x2, y2, kind, 0, 0, 0, 0});
        };
        const int16_t a = R[1], b = R[2], c = R[3], d = R[4];
        if (R[8] < 10000) {
            add(a, b, c, b);
            add(c, b, c, d);
            add(a, d, c, d);
            add(a, b, a, d);
        } else {
            add(a, b, c, d);
            add(c, d, R[6], R[7]);
            add(a, b, R[6], R[7]);
        }
    }
}

// ---- Second stage: load, planes, emission ----

hl::Policy ElevationPolicy() {
    hl::Policy p;
    p.tolerance = 13;
    p.boxTolerance = 0;
    p.maxVerts = 9;
    p.lineCapacity = kFaceLines;
    p.lastAppendLine = kFaceLines - 1;
    p.polyCapacity = kFacePolygons;
    p.planeMarkerLast = kPoolCounters;
    p.minPiece = 5;
    p.admitByEnd = true;
    p.singlePrecision = false;
    return p;
}

namespace {
// Whether a turned coordinate, rounded as a 16-bit store rounds it, fits.
bool Fits16(double value) {
    const double r = std::nearbyint(value);
    return r >= -32768 && r <= 32767;
}
}  // namespace

int LoadFace(int face, const RoofWork& work, hl::Scene& scene, int* outOfRange) {
    int drop = 1;
    for (int i = 1; i <= std::min(work.lineNext, kLineTable); ++i) {
        const auto& L = work.lines[i];
        if (L[6] == 0) continue;
        FacePoint a = TurnPoint(face, L[0], L[1]);
        FacePoint b = TurnPoint(face, L[3], L[4]);
        int16_t z1 = L[2], z2 = L[5];
        if (a.h > b.h) {
            std::swap(a, b);
            std::swap(z1, z2);
        }
        if (!(L[6] >= 2 || std::abs(a.h - b.h) >= 30 || std::abs(int(z2) - int(z1)) >= 30)) {
            ++drop;
            continue;
        }
        // A line whose turned ends leave the face's 16-bit range is left out
        // (and counted), as a plan element there is.
        if (!Fits16(a.h) || !Fits16(a.d) || !Fits16(b.h) || !Fits16(b.d)) {
            ++drop;
            if (outOfRange) ++*outOfRange;
            continue;
        }
        scene.AppendLine({base::I16(double(a.h)), base::I16(double(a.d)), z1, base::I16(double(b.h)),
                          base::I16(double(b.d)), z2, L[6]});
    }
    const int polyEnd = std::min(work.polyNext - 1, kPoolCounters);
    for (int p = 1; p <= polyEnd; ++p) {
        if (work.count[p] < 1) continue;
        // A corner lying on the straight run between its neighbours (an eave
        // stored in two pieces along one line) is no corner of the outline:
        // left in, it could stand among the first three corners, all on one
        // line, that the face's plane is taken through, and the face would
        // hide nothing.
        std::vector<Pt3> corners;
        for (int v = 1; v <= work.count[p] && v <= kPolyVertexSlots; ++v) corners.push_back(work.verts[p][v]);
        for (bool dropped = true; dropped && corners.size() > 3;) {
            dropped = false;
            for (size_t k = 0; k < corners.size() && corners.size() > 3; ++k) {
                const Pt3& A = corners[(k + corners.size() - 1) % corners.size()];
                const Pt3& B = corners[k];
                const Pt3& C = corners[(k + 1) % corners.size()];
                const long long ux = B[0] - A[0], uy = B[1] - A[1], uz = B[2] - A[2];
                const long long wx = C[0] - A[0], wy = C[1] - A[1], wz = C[2] - A[2];
                const bool inLine = uy * wz - uz * wy == 0 && uz * wx - ux * wz == 0 && ux * wy - uy * wx == 0;
                const long long along = ux * wx + uy * wy + uz * wz, whole = wx * wx + wy * wy + wz * wz;
                if (inLine && along > 0 && along < whole) {
                    corners.erase(corners.begin() + std::ptrdiff_t(k));
                    dropped = true;
                }
            }
        }
        const int n = int(corners.size());
        hl::Polygon& poly = scene.polys[p];
        poly = hl::Polygon{};
        int16_t nearest = 30000;
        bool fits = true;
        for (int v = 1; v <= n && fits; ++v) {
            const Pt3& P = corners[size_t(v - 1)];
            const FacePoint t = TurnPoint(face, P[0], P[1]);
            fits = Fits16(t.h) && Fits16(t.d);
            if (!fits) break;
            poly.v[v] = {base::I16(double(t.h)), base::I16(double(t.d)), P[2]};
            if (nearest > t.d) nearest = base::I16(double(t.d));
        }
        if (!fits) {
            // A polygon with a corner past the range hides nothing on this face.
            poly = hl::Polygon{};
            poly.number = static_cast<int16_t>(p);
            if (outOfRange) ++*outOfRange;
            continue;
        }
        poly.count = static_cast<int16_t>(n);
        poly.number = static_cast<int16_t>(p);
        poly.nearest = nearest;
    }
    scene.polyNext = std::max(work.polyNext, 1);
    return drop;
}

void FacePlanePass(hl::Scene& scene, const FaceContext& ctx, int from) {
    hl::PlanePass(scene, from, [&](int p) {
        if (p > ctx.markPolyMax) return;
        for (int i = std::max(ctx.markLineStart - ctx.lineDrop, 1); i <= ctx.lineLoaded - 1; ++i) {
            int16_t& k = scene.lines[i].kind;
            if (k != 0 && k / 100 == p && k % 10 == 9) k = 0;
        }
    });
}

void EmitFace(const hl::Scene& scene, FaceOutput& out, int16_t& faceTopZ, int16_t& kind100Z,
              std::vector<std::array<int16_t, 4>>* bandDrawn) {
    auto& el = out.elements;
    int next = 1;
    int minH = 30000, maxH = -30000, k100Min = 30000, k100Max = -30000;
    out.tableFull = 0;
    out.outOfRange = 0;
    // An element past the table is not stored (and counted); the count
    // stops one past it.
    auto put = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind) {
        if (next > kFaceElements) {
            ++out.tableFull;
            return;
        }
        el[next] = {x1, y1, x2, y2, kind};
        ++next;
    };
    for (int i = 1; i <= std::max(scene.lineNext - 1, 1); ++i) {
        const hl::Line& L = scene.lines[i];
        if (L.kind == 0) continue;
        if (L.kind == 100 && L.z1 == L.z2) {
            for (int16_t h : {L.h1, L.h2}) {
                if (h > k100Max) k100Max = h, kind100Z = L.z1;
                if (h < k100Min) k100Min = h, kind100Z = L.z1;
            }
        }
        if (std::abs(L.h1 - L.h2) < 5 && std::abs(L.z1 - L.z2) < 5) continue;
        // The last rows are kept for the set-back lines and the ground band.
        if (next > 1495) {
            ++out.tableFull;
            continue;
        }
        minH = std::min({minH, int(L.h1), int(L.h2)});
        maxH = std::max({maxH, int(L.h1), int(L.h2)});
        faceTopZ = std::min({faceTopZ, L.z1, L.z2});
        put(L.h1, L.z1, L.h2, L.z2, L.kind == 10 ? 10 : 1);
    }
    const int m = next - 1;
    if (m == 0) {
        // Nothing seen on this face: no band and no centring (the extents
        // would still hold their start values).
        out.next = 1;
        out.shift = 0;
        return;
    }
    for (int i = 1; i <= m; ++i) {
        auto& E = el[i];
        if (E[4] != 1 || E[0] != E[2]) continue;
        const bool atMax = E[0] == k100Max;
        if (!atMax && E[0] != k100Min) continue;
        if (E[1] > E[3]) std::swap(E[1], E[3]);
        if (E[1] <= kind100Z && kind100Z <= E[3]) {
            const int16_t oldY2 = E[3];
            E[3] = kind100Z;
            const int16_t x = base::I16(int(E[0]) + (atMax ? -25 : 25));
            put(x, kind100Z, x, oldY2, 1);
        }
    }
    for (int k = 0; k <= 6; ++k) {
        const int16_t y = static_cast<int16_t>(6150 + 10 * k);
        const auto clamp16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
        const int16_t x1 = clamp16(minH - 100), x2 = clamp16(maxH + 100);
        put(x1, y, x2, y, 1);
        if (bandDrawn) bandDrawn->push_back({x1, y, x2, y});
    }
    // The centring, worked out wide: an element it would move past 16 bits
    // is left out (kind 0) and counted.
    const int sum = maxH + minH;
    const int shift = int(std::nearbyint(5600.0 - sum / 2.0));
    out.next = next;
    out.shift = shift;
    for (int i = 1; i < next; ++i) {
        if (el[i][4] == 0) continue;
        const int h1 = int(el[i][0]) + shift, h2 = int(el[i][2]) + shift;
        if (h1 < -32768 || h1 > 32767 || h2 < -32768 || h2 > 32767) {
            el[i][4] = 0;
            ++out.outOfRange;
            continue;
        }
        el[i][0] = static_cast<int16_t>(h1);
        el[i][2] = static_cast<int16_t>(h2);
    }
}

}  // namespace design::elevation
