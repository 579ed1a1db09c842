// Roof-line details of the first stage, each piece in the order the faces and
// the saved elevation keep.
#include "design/elevation/roof_detail.h"

#include "base/numbers.h"
#include "shared/geometry/upper_storey.h"
#include "shared/geometry/wall_under_verge.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace design::elevation {

// Turns a roof line, given by its two ends, into the segments and polygons that draw it, added to
// the run in the order of the calls. The four detail methods share RoofSegAppend and
// RoofQuadAppend, which drop what no longer fits. Hips and verges take their offsets from
// SlopeOffset; a verge also builds the face beneath it, using EdgeInset and NeighbourLineFind,
// which leaves its find in the run. Heights grow downwards, so subtracting from z goes up. The two
// ends must differ in plan, because the detail methods divide by the line's length.
void RoofSegAppend(RoofDetailRun& run, P3 a, P3 b, int code) {
    if (run.segNext() > 1499) return;
    std::array<int16_t, 7> s{base::CInt(a.x), base::CInt(a.y), base::CInt(a.z), base::CInt(b.x),
                             base::CInt(b.y), base::CInt(b.z), base::CInt(code)};
    if (s[0] > s[3]) {
        std::swap(s[0], s[3]);
        std::swap(s[1], s[4]);
        std::swap(s[2], s[5]);
    }
    run.segs.push_back(s);
}

// Give the corners going round the outline, since they are stored as they come, in slots 1 to 4. A
// dropped polygon leaves polyNext unmoved.
void RoofQuadAppend(RoofDetailRun& run, P3 a, P3 b, P3 c, P3 d) {
    RoofWork& w = run.work;
    const int p = w.polyNext;
    // Polygons past the pool's count slots are dropped.
    if (p < 1 || p > kPoolCounters) return;
    const P3 v[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) w.verts[p][i + 1] = {base::CInt(v[i].x), base::CInt(v[i].y), base::CInt(v[i].z)};
    w.count[p] = 4;
    w.number[p] = static_cast<int16_t>(p);
    w.polyNext = p + 1;
}

void DtlZCopy(RoofDetailRun& run, P3 p1, P3 p2, double z1, double z2, int code) {
    RoofSegAppend(run, {p1.x, p1.y, z1}, {p2.x, p2.y, z2}, code);
}

// Offset by h at right angles to a sloping line. With dx 400, dz 300 and h 50, L is 400 and L3 is
// 500; ox becomes 30 and oz 40, together a step of 50 square to the line, and r becomes 62.5, the
// plumb height of a band 50 thick. ox and oy carry a sign, while oz and r are sizes that the
// caller adds to go down or subtracts to go up.
SlopeOff SlopeOffset(double h, double dx, double dy, double dz) {
    const double L = std::sqrt(dx * dx + dy * dy), L3 = std::sqrt(dx * dx + dy * dy + dz * dz);
    SlopeOff o;
    o.ox = ((h / L3) * dx * dz) / L;
    o.oy = ((h / L3) * dy * dz) / L;
    o.oz = std::abs(((h / L3) * dz * (-dz)) / L + (h / L) * L3);
    o.r = std::abs((h / L) * L3);
    return o;
}

void HanaDetail(RoofDetailRun& run, P3 p1, P3 p2) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, L = std::sqrt(dx * dx + dy * dy);
    const double ux = 10 * dx / L, uy = 10 * dy / L;
    const double ax = p1.x + ux, ay = p1.y + uy, bx = p2.x - ux, by = p2.y - uy;
    RoofSegAppend(run, {ax, ay, p1.z + 10}, {bx, by, p2.z + 10}, 1);
    const double f = kFasciaDepth;
    RoofSegAppend(run, {ax, ay, p1.z + f}, {bx, by, p2.z + f}, 1);
    RoofSegAppend(run, {ax, ay, p1.z}, {ax, ay, p2.z + f}, 1);
    RoofSegAppend(run, {bx, by, p2.z}, {bx, by, p2.z + f}, 1);
    RoofQuadAppend(run, {ax, ay, p1.z}, {bx, by, p2.z}, {bx, by, p2.z + f}, {ax, ay, p1.z + f});
}

void MuneDetail(RoofDetailRun& run, P3 p1, P3 p2) {
    DtlZCopy(run, p1, p2, p1.z - 10, p2.z - 10, 1);
    DtlZCopy(run, p1, p2, p1.z - 20, p2.z - 20, 1);
    const P3 o1 = p1, o2 = p2;
    const bool many = run.roofLevelMany == 1;
    // With t 50 the five tile courses lie 70 to 110 above the ridge, with t 30 at 50 to 90. The
    // end strokes reach t + 60, the height of the top course.
    const double d = many ? 20 : 40, t = many ? 30 : 50;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, L = std::sqrt(dx * dx + dy * dy);
    const double sx = d * dx / L, sy = d * dy / L;
    if (p1.x == p2.x && p1.y > p2.y) {
        std::swap(p1.y, p2.y);
        std::swap(p1.z, p2.z);
    }
    const P3 m1{p1.x + sx, p1.y + sy, p1.z}, m2{p2.x - sx, p2.y - sy, p2.z};
    const bool tiles = run.nosiFlag == 0;
    if (tiles) {
        for (int i = 0; i <= 4; ++i) {
            const double up = 10.0 * i + t + 20;
            RoofSegAppend(run, {m1.x, m1.y, m1.z - up}, {m2.x, m2.y, m2.z - up}, 1);
        }
        RoofSegAppend(run, {m1.x, m1.y, m1.z - 20}, {m1.x, m1.y, m1.z - t - 60}, 1);
        RoofSegAppend(run, {m2.x, m2.y, m2.z - 20}, {m2.x, m2.y, m2.z - t - 60}, 1);
    }
    if (!many && tiles) {
        const double sx2 = 0.75 * sx, sy2 = 0.75 * sy;
        // Half the width of an end piece, measured across the ridge: for a ridge along x with d
        // 40, a is 0 and b is 40, so the piece stands 80 wide and 20 high.
        const double a = std::abs(d * (o2.y - o1.y) / L), b = std::abs(d * (o2.x - o1.x) / L);
        RoofSegAppend(run, {m1.x - sx2, m1.y - sy2, m1.z - 130}, {m1.x, m1.y, m1.z - 130}, 2);
        // The end-1 piece spans +-(a, b) around its end like the end-2 piece
        // (for a ridge along x the two forms are the same).
        RoofQuadAppend(run, {m1.x - a, m1.y - b, m1.z}, {m1.x - a, m1.y - b, m1.z - 20}, {m1.x + a, m1.y + b, m1.z - 20},
                       {m1.x + a, m1.y + b, m1.z});
        RoofSegAppend(run, {m2.x, m2.y, m2.z - 130}, {m2.x + sx2, m2.y - sy2, m2.z - 130}, 2);
        RoofQuadAppend(run, {m2.x - a, m2.y - b, m2.z}, {m2.x - a, m2.y - b, m2.z - 20}, {m2.x + a, m2.y + b, m2.z - 20},
                       {m2.x + a, m2.y + b, m2.z});
    }
    // Covers the whole ridge, not just the shortened tile part, and is added with or without
    // tiles.
    RoofQuadAppend(run, {o1.x, o1.y, p1.z + 20}, {o2.x, o2.y, p2.z + 20}, {o2.x, o2.y, p2.z - t}, {o1.x, o1.y, p1.z - t});
}

void SumiDetail(RoofDetailRun& run, P3 p1, P3 p2) {
    DtlZCopy(run, p1, p2, p1.z - 10, p2.z - 10, 1);
    DtlZCopy(run, p1, p2, p1.z - 20, p2.z - 20, 1);
    const double d = run.roofLevelMany == 1 ? 20 : 50;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, dz = p2.z - p1.z;
    const double L3 = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double sx = d * dx / L3, sy = d * dy / L3, sz = std::abs(d * dz / L3);
    const bool low2 = p2.z > p1.z;
    // The larger z is the lower end, and only that end is shortened. With d 50, dx 400 and dz 300
    // it moves 40 back and 30 up; q, taken before the move, lies 24 back and 18 up.
    const P3 q = low2 ? P3{p2.x - 0.6 * sx, p2.y - 0.6 * sy, p2.z - 0.6 * sz}
                      : P3{p1.x + 0.6 * sx, p1.y + 0.6 * sy, p1.z - 0.6 * sz};
    if (low2) p2 = {p2.x - sx, p2.y - sy, p2.z - sz};
    else p1 = {p1.x + sx, p1.y + sy, p1.z - sz};
    // Lifts the short stroke t1 to t2 by 160 square to the hip. It runs from q to the shortened
    // end, 0.4 of d, which is 20 long for d 50.
    const SlopeOff e = SlopeOffset(160, dx, dy, dz);
    auto off = [&](P3 p) { return P3{double(base::CInt(p.x + e.ox)), double(base::CInt(p.y + e.oy)), double(base::CInt(p.z - e.oz))}; };
    const bool low2b = p2.z > p1.z;
    const P3 t1 = low2b ? off(p2) : off(q), t2 = low2b ? off(q) : off(p1);
    const SlopeOff s = SlopeOffset(40, dx, dy, dz);
    const bool low2c = p2.z > p1.z;
    // The upper end is lifted plumb and the lower one square to the slope, and the lifted line
    // stays parallel: with dx 400 and dz 300 the run becomes 424 and the drop 300 - 32 + 50 = 318,
    // still 0.75.
    const P3 o1 = low2c ? P3{0, 0, s.r} : P3{s.ox, s.oy, s.oz};
    const P3 o2 = low2c ? P3{s.ox, s.oy, s.oz} : P3{0, 0, s.r};
    const bool tiles = run.nosiFlag == 0;
    if (tiles) {
        for (int i = 0; i <= 4; ++i)
            RoofSegAppend(run, {p1.x + o1.x, p1.y + o1.y, p1.z - (o1.z + 10.0 * i + 20)},
                          {p2.x + o2.x, p2.y + o2.y, p2.z - (o2.z + 10.0 * i + 20)}, 1);
        if (p2.z > p1.z)
            RoofSegAppend(run, {p2.x, p2.y, p2.z - 20}, {p2.x + o2.x - 20, p2.y + o2.y, p2.z - o2.z - 70}, 1);
        else
            RoofSegAppend(run, {p1.x + o1.x, p1.y + o1.y, p1.z - o1.z - 70}, {p1.x, p1.y, p1.z - 20}, 1);
        RoofQuadAppend(run, p1, p2, {p2.x + o2.x, p2.y + o2.y, p2.z - o2.z}, {p1.x + o1.x, p1.y + o1.y, p1.z - o1.z});
    }
    if (run.roofLevelMany == 1) return;
    if (tiles) RoofSegAppend(run, t1, t2, 3);
}

// Angle from 0 up to a full turn. atan covers only a quarter turn either way, so the other
// quadrants are added on: (1, -1) gives -0.785 + 6.283 = 5.498. dx 0 is answered first because of
// the division.
double EdgeAngle(double dx, double dy) {
    if (dx == 0) return dy > 0 ? 1.570795 : 4.712385;
    double a = std::atan(dy / dx);
    if (dx < 0) a += 3.14159;
    else if (dy < 0) a += 6.28318;
    return a;
}

// Moves an edge of polygon p into the polygon, changing the coordinates in place. They stay
// untouched, with no sign to the caller, when p is outside the pool or the ends are not
// neighbouring corners of it.
void EdgeInset(const RoofWork& work, int p, float& x1, float& y1, float& x2, float& y2, double inset) {
    if (p < 1 || p > kPoolCounters) return;
    const int n = std::min<int>(work.count[p], kPolyVertexSlots);
    if (n < 3) return;
    int v1 = 0, v2 = 0;
    const auto& V = work.verts[p];
    const int x0 = V[1][0], y0 = V[1][1];
    std::vector<double> ex(n + 2, 0.0), ey(n + 2, 0.0);
    for (int v = 1; v <= n; ++v) {
        const float vx = V[v][0], vy = V[v][1];
        if (v1 == 0 && vx == x1 && vy == y1) v1 = v;
        if (v2 == 0 && vx == x2 && vy == y2) v2 = v;
        if (v > 1) ex[v] = V[v][0] - x0, ey[v] = y0 - V[v][1];
    }
    // An end that is no vertex: the line is no edge of the face.
    if (v1 == 0 || v2 == 0) return;
    // Twice the signed area, with y turned over. Slot n + 1 is zero, which is corner 1 in these
    // coordinates, and so closes the outline.
    double area = 0;
    for (int i = 1; i <= n; ++i) area += (ex[i] + ex[i + 1]) * (ey[i + 1] - ey[i]);
    const int sign = area > 0 ? 1 : area < 0 ? -1 : 0;
    const int k = v2 - v1;
    bool swapped = false;
    // Corner numbers wrap: with four corners, 4 to 1 gives -3 = 1 - n and runs forward, 1 to 4
    // gives 3 and runs backward. A backward edge is swapped so that the turn below points inward,
    // then swapped back for the caller.
    if (k == 1 || k == 1 - n) {
    } else if (k == -1 || k == n - 1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        swapped = true;
    } else {
        return;
    }
    const float dx = x2 - x1, dy = y2 - y1;
    // Corners (0,0), (100,0), (100,100), (0,100) give area -20000 and sign -1, so the edge from
    // (0,0) to (100,0) gets angle 0 + 1.5708 and an inset of 10 moves it to y 10, inside.
    const double angle = EdgeAngle(dx, dy) - sign * 1.570795;
    x1 = float(x1 + inset * std::cos(angle));
    y1 = float(y1 + inset * std::sin(angle));
    x2 = float(x2 + inset * std::cos(angle));
    y2 = float(y2 + inset * std::sin(angle));
    if (swapped) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
}

namespace {

// The last line NeighbourLineFind can take: the table's and both vectors'.
int NeighbourLast(const RoofDetailRun& run) {
    const int last = std::min<int>(run.roof->lineNext - 1, int(run.roof->lines.size()) - 1);
    return std::min({last, int(run.lineKind->size()) - 1, int(run.lineFace->size()) - 1});
}

}  // namespace

std::vector<int> FaceLineList(const RoofDetailRun& run) {
    std::vector<int> list;
    if (!run.roof || !run.lineFace || !run.lineKind) return list;
    for (int nb = 1, last = NeighbourLast(run); nb <= last; ++nb)
        if ((*run.lineKind)[nb] != 0) list.push_back(nb);
    const auto& face = *run.lineFace;
    // NeighbourLineFind's binary search relies on this order by face. Being stable, the sort keeps
    // number order within a face, so the first match is the same as in a walk through the whole
    // table.
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) { return face[a] < face[b]; });
    return list;
}

// Looks for another line of the face with an end near the point: 29 off on an axis still matches,
// 30 does not. A hit puts the touching end in linePt2, the far end in linePt1 and the kind's last
// two digits in nbKind, so 104 reads as 4. A miss leaves the values of an earlier hit, so read
// them only after true.
bool NeighbourLineFind(RoofDetailRun& run, int16_t px, int16_t py, int16_t pz, int face) {
    if (!run.roof || !run.lineFace || !run.lineKind) return false;
    const auto& lines = run.roof->lines;
    auto match = [&](const int16_t* e) {
        return std::abs(int(e[0]) - px) < 30 && std::abs(int(e[1]) - py) < 30 && std::abs(int(e[2]) - pz) < 30;
    };
    const auto take = [&](int nb) {
        if ((*run.lineKind)[nb] == 0 || nb == run.curLine || (*run.lineFace)[nb] != face) return false;
        const int16_t* e1 = &lines[nb][1];
        const int16_t* e2 = &lines[nb][4];
        if (match(e2)) {
            run.linePt1 = {double(e1[0]), double(e1[1]), double(e1[2])};
            run.linePt2 = {double(e2[0]), double(e2[1]), double(e2[2])};
        } else if (match(e1)) {
            run.linePt1 = {double(e2[0]), double(e2[1]), double(e2[2])};
            run.linePt2 = {double(e1[0]), double(e1[1]), double(e1[2])};
        } else {
            return false;
        }
        run.nbKind = (*run.lineKind)[nb] % 100;
        return true;
    };
    if (run.faceLines) {
        const auto& list = *run.faceLines;
        const auto& faces = *run.lineFace;
        auto it = std::lower_bound(list.begin(), list.end(), face, [&](int nb, int f) { return faces[nb] < f; });
        for (; it != list.end() && faces[*it] == face; ++it)
            if (take(*it)) return true;
        return false;
    }
    for (int nb = 1, last = NeighbourLast(run); nb <= last; ++nb)
        if (take(nb)) return true;
    return false;
}

namespace {

// How far into its face (polygon `face`) the nearest wall of `floor` lies
// under the verge from o1 to o2 (see shared::geometry::WallUnderVerge).
std::optional<double> WallUnderVerge(const RoofDetailRun& run, int face, P3 o1, P3 o2, int floor) {
    if (floor < 1 || floor >= int(run.plan->elements.size())) return std::nullopt;
    // Into the face: the way EdgeInset moves the line.
    float ix1 = float(o1.x), iy1 = float(o1.y), ix2 = float(o2.x), iy2 = float(o2.y);
    // The moved line serves to show which side of the verge is inside; the distance 100 is not the
    // result.
    EdgeInset(run.work, face, ix1, iy1, ix2, iy2, 100);
    std::vector<shared::geometry::PlanElementLine> elements;
    elements.reserve(run.plan->elements[size_t(floor)].size());
    for (const auto& E : run.plan->elements[size_t(floor)])
        elements.push_back({double(E[1]), double(E[2]), double(E[3]), double(E[4]), E[5]});
    return shared::geometry::WallUnderVerge(o1.x, o1.y, o2.x, o2.y, ix1, iy1, ix2, iy2, elements);
}

}  // namespace

void HafuDetail(RoofDetailRun& run, P3 p1, P3 p2, const std::vector<std::pair<double, double>>* walls) {
    const P3 o1 = p1, o2 = p2;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, dz = p2.z - p1.z;
    const double L = std::sqrt(dx * dx + dy * dy), L3 = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A length of 20 along the slope, split by axis: dx 400 and dz 300 give 16 and 12. The lower
    // end is pulled back by it between the two bands.
    const float stx = float(20 * dx / L3), sty = float(20 * dy / L3), s = float(std::abs(dz / L3 * 20));
    // The verge board from q1 to q2 (the whole verge, or a free part of it).
    const auto board = [&](P3 q1, P3 q2) {
        const P3 e1 = q1, e2 = q2;
        P3 a1, a2;
        auto band = [&](double h) {
            const SlopeOff o = SlopeOffset(h, dx, dy, dz);
            // The lower end is cut square to the slope and the upper one plumb, which keeps the
            // edges parallel. The offsets stay in a1 and a2 for the lines after the call.
            if (q2.z > q1.z) a2 = {o.ox, o.oy, o.oz}, a1 = {0, 0, o.r};
            else a1 = {o.ox, o.oy, o.oz}, a2 = {0, 0, o.r};
            const P3 b1{q1.x - a1.x, q1.y - a1.y, q1.z + a1.z}, b2{q2.x - a2.x, q2.y - a2.y, q2.z + a2.z};
            RoofSegAppend(run, b1, b2, 1);
            RoofSegAppend(run, b1, q1, 1);
            RoofSegAppend(run, q2, b2, 1);
        };
        band(20);
        q1 = {q1.x - a1.x, double(float(q1.y - a1.y)), double(float(q1.z + a1.z))};
        q2 = {q2.x - a2.x, double(float(q2.y - a2.y)), double(float(q2.z + a2.z))};
        if (q2.z > q1.z) q2 = {q2.x - stx, q2.y - sty, q2.z - s};
        else q1 = {q1.x + stx, q1.y + sty, q1.z - s};
        band(40);
        RoofQuadAppend(run, e1, e2, {q2.x + a2.x, q2.y + a2.y, q2.z + a2.z}, {q1.x - a1.x, q1.y - a1.y, q1.z + a1.z});
    };
    if (!walls || walls->empty()) {
        board(p1, p2);
    } else {
        // Where the verge runs along the wall of the storey above the roof
        // meets the wall: no board there, only on the free parts.
        const auto at = [&](double t) { return P3{p1.x + t * dx, p1.y + t * dy, p1.z + t * dz}; };
        shared::geometry::ForEachStretch(*walls, [&](double a, double b, bool wall) {
            const P3 q1 = at(a), q2 = at(b);
            // Stretches come as fractions of the verge; a free part shorter than 2 in plan gets no
            // board.
            if (!wall && std::hypot(q2.x - q1.x, q2.y - q1.y) >= 2) board(q1, q2);
        });
    }

    // The face under the verge.
    if (!run.roof || run.curLine < 1 || run.curLine >= int(run.roof->lines.size())) return;
    const int f8 = run.roof->lines[run.curLine][8];
    // Field 8 holds two values: 62 means storey 2 and an overhang of 6, which at module 96 makes w
    // 60. With a plan, the distance to the wall replaces this w.
    double w = (f8 / 10) * (96.0 / run.module) * 10;
    const int face = run.lineFace && run.curLine < int(run.lineFace->size()) ? (*run.lineFace)[run.curLine] : 0;
    // The face stands on the wall of the roof's storey under the verge: a
    // verge drawn over the eaves outline of a face entered by its corners
    // stores no overhang of its own though it lies outside the wall; under
    // a verge with no wall beneath it (an open porch's side) nothing stands
    // to hide the posts and walls behind the verge board.
    if (run.plan) {
        const std::optional<double> under = WallUnderVerge(run, face, o1, o2, f8 % 10);
        if (!under) return;
        w = *under;
    }
    const double stepx = w / L * dx, stepy = w / L * dy;
    const double D = std::abs(dx) > std::abs(dy) ? dx : dy;
    // The height that goes with a step of w: for dx 400, dz 300 and w 60, stepx is 60 and rw 45.
    const double rw = std::abs(dz / D * w);
    float ix1 = float(o1.x), iy1 = float(o1.y), ix2 = float(o2.x), iy2 = float(o2.y);
    EdgeInset(run.work, face, ix1, iy1, ix2, iy2, w);
    P3 i1{ix1, iy1, o1.z}, i2{ix2, iy2, o2.z};
    const double z1 = o1.z, z2 = o2.z;
    bool hip1 = false;
    P3 h;
    // The end is shifted along the slope, upward. If end 1 is the higher, a neighbour of kind 1 or
    // 4 takes it out past the verge, in the numbers above from x 0 to -60 and 45 up; if it is the
    // lower, kind 1 takes it inward. End 2 mirrors this.
    if (NeighbourLineFind(run, base::CInt(o1.x), base::CInt(o1.y), base::CInt(o1.z), face)) {
        if (run.nbKind == 4 && z1 < z2) {
            i1 = {i1.x - stepx, i1.y - stepy, i1.z - rw};
            h = {double(base::CInt(run.linePt1.x)), double(base::CInt(run.linePt1.y)), 0};
            hip1 = true;
        } else if (run.nbKind == 1 && z1 < z2) {
            i1 = {i1.x - stepx, i1.y - stepy, i1.z - rw};
        } else if (run.nbKind == 1) {
            i1 = {i1.x + stepx, i1.y + stepy, i1.z - rw};
        }
    }
    if (NeighbourLineFind(run, base::CInt(o2.x), base::CInt(o2.y), base::CInt(o2.z), face)) {
        if (run.nbKind == 4 && z1 > z2) {
            i2 = {i2.x + stepx, i2.y + stepy, i2.z - rw};
            h = {double(base::CInt(run.linePt1.x)), double(base::CInt(run.linePt1.y)), 0};
        } else if (run.nbKind == 1 && z2 < z1) {
            i2 = {i2.x + stepx, i2.y + stepy, i2.z - rw};
        } else if (run.nbKind == 1) {
            i2 = {i2.x - stepx, i2.y - stepy, i2.z - rw};
        }
    }
    // The third corner takes the plan position of the higher end and the height of the lower one,
    // which makes a right triangle under the verge.
    const P3 t = i1.z > i2.z ? P3{i2.x, i2.y, i1.z} : P3{i1.x, i1.y, i2.z};
    if (!hip1) {
        RoofWork& wk = run.work;
        const int p = wk.polyNext;
        if (p < 1 || p > kPoolCounters) return;
        const P3 v[3] = {i1, i2, t};
        for (int k = 0; k < 3; ++k) wk.verts[p][k + 1] = {base::CInt(v[k].x), base::CInt(v[k].y), base::CInt(v[k].z)};
        wk.count[p] = 3;
        wk.number[p] = static_cast<int16_t>(p);
        wk.polyNext = p + 1;
        return;
    }
    const double ex = o2.x - o1.x, ey = o2.y - o1.y;
    float hx = float(h.x), hy = float(h.y);
    if (o1.y == o2.y) {
        hy = float(i1.y);
    } else if (o1.x == o2.x) {
        hx = float(i1.x);
    } else {
        const double qx = run.linePt1.x, qy = run.linePt1.y;
        // The foot of the perpendicular from h on the line through linePt1 parallel to the verge:
        // ex 100, ey 100, linePt1 (0,0) and h (100,0) give (50,50).
        hx = float((ey * ey * qx + ex * ex * hx + (hy - qy) * ex * ey) / (ex * ex + ey * ey));
        hy = float(ey / ex * (hx - qx) + qy);
    }
    // With hip1 set, end 1 is the higher, so t.z is the height of i2 and the face runs level at
    // top and bottom from the verge to h.
    RoofQuadAppend(run, i1, i2, {hx, hy, t.z}, {hx, hy, i1.z});
}

}  // namespace design::elevation
