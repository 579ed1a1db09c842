// The roof of a floor where the storey above stands: the carried rooms of
// the floor above, and the lines of the roof data less what lies under them.
// A lower roof entered over the whole storey stops at the rooms of the one
// above, as the 3D model and the drawings build it.
#include "base/numbers.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "shared/geometry/plan_boolean.h"
#include "shared/geometry/roof_corner.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>

namespace structure::roof_data {

int RoofDataRun::faceFloor(int k) const {
    const int n = faceVertexCount(k);
    for (int v = 1; v <= n; ++v) {
        const int f = int(base::Mod(facePolygon(5, k, v), 10));
        if (f >= 1 && f <= MaxFloors) return f;
    }
    return 1;
}

const shared::geometry::UpperStorey& RoofDataRun::above(int f, double lowest) const {
    static const shared::geometry::UpperStorey none;
    if (f < 1 || f >= MaxFloors) return none;
    // The top of the storey above (settings 2.. are the eaves of floors 1..),
    // when its eaves are set above this floor's.
    const int top = settings[size_t(f + 2)], own = settings[size_t(f + 1)];
    if (top > own && lowest <= 6150.0 - (settings[1] + top) * 960.0 / module + 1) return none;
    return upper[size_t(f)];
}

void UpperStoreys(RoofDataRun& run) {
    for (int f = 1; f <= MaxFloors; ++f) {
        shared::geometry::UpperStorey& up = run.upper[size_t(f)];
        up = {};
        const int a = f + 1;
        if (a > MaxFloors || !RoomCount.InBounds(a)) continue;
        const auto rowsOf = [&](int g) {
            std::vector<shared::geometry::RoomFields> out;
            if (!RoomCount.InBounds(g)) return out;
            for (int i = 1; i < RoomCount(g) && RoomTable.InBounds(8, g, i); ++i)
                out.push_back({RoomTable(1, g, i), RoomTable(2, g, i), RoomTable(3, g, i), RoomTable(4, g, i),
                               RoomTable(5, g, i), RoomTable(6, g, i), RoomTable(7, g, i), RoomTable(8, g, i)});
            return out;
        };
        const auto add = [&](const shared::geometry::RoomFields& r) {
            up.AddRoom(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
        };
        const std::vector<shared::geometry::RoomFields> rooms = rowsOf(a);
        for (const auto& r : rooms) add(r);
        if (up.empty()) continue;
        // The stairs of this floor that rise into the storey above, which
        // often has no room over its stairwell (a stair hall walled round).
        std::vector<std::array<double, 4>> walls;
        if (PlanElementCount.InBounds(a))
            for (int e = 1; e < PlanElementCount(a) && PlanElementTable.InBounds(5, a, e); ++e)
                if (shared::geometry::UpperStorey::WallElement(PlanElementTable(5, a, e)))
                    walls.push_back({double(PlanElementTable(1, a, e)), double(PlanElementTable(2, a, e)),
                                     double(PlanElementTable(3, a, e)), double(PlanElementTable(4, a, e))});
        for (const auto& r : shared::geometry::StairsRisingIntoStoreyAbove(rowsOf(f), rooms, walls)) add(r);
    }
}

// Whether the storey above stands over the plan point: a room holds it, or
// it lies where rooms meet (rooms on every side of it).
bool Covered(const shared::geometry::UpperStorey& up, double x, double y) {
    constexpr double d = 3;
    return up.UnderRooms(x, y) || (up.UnderRooms(x + d, y + d) && up.UnderRooms(x - d, y + d) &&
                                   up.UnderRooms(x + d, y - d) && up.UnderRooms(x - d, y - d));
}

namespace {

// Whether face k's outline is convex (its turns all one way).
bool ConvexFace(const RoofDataRun& run, int k) {
    const int n = run.faceVertexCount(k);
    int sign = 0;
    for (int v = 1; v <= n; ++v) {
        const int w = v + 1, u = v + 2 > n + 1 ? 2 : v + 2;  // vertex n + 1 is vertex 1
        const double cross = double(run.vertexX(k, w) - run.vertexX(k, v)) * (run.vertexY(k, u) - run.vertexY(k, w)) -
                             double(run.vertexY(k, w) - run.vertexY(k, v)) * (run.vertexX(k, u) - run.vertexX(k, w));
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

}  // namespace

void HigherFaces(RoofDataRun& run) {
    const int last = std::min(run.faceNext - 1, MaxFaces);
    run.higher.assign(size_t(std::max(last, 0)) + 1, {});
    run.higherCorners.assign(run.higher.size(), {});
    auto usable = [&](int k) { return run.faceVertexCount(k) >= 3 && run.planeC[size_t(k)] != 0; };
    // Each face's floor and whether it is convex, worked out once, not again
    // for every face it is tried against.
    std::vector<int> floorOf(size_t(std::max(last, 0)) + 1, 0);
    std::vector<char> convex(floorOf.size(), 0);
    for (int k = 1; k <= last; ++k)
        if (usable(k)) floorOf[size_t(k)] = run.faceFloor(k), convex[size_t(k)] = ConvexFace(run, k);
    for (int k = 1; k <= last; ++k) {
        if (!usable(k)) continue;
        const int floor = floorOf[size_t(k)];
        for (int b = 1; b <= last; ++b) {
            if (b == k || !usable(b) || floorOf[size_t(b)] != floor) continue;
            if (run.faceMaxX[size_t(b)] <= run.faceMinX[size_t(k)] || run.faceMinX[size_t(b)] >= run.faceMaxX[size_t(k)] ||
                run.faceMaxY[size_t(b)] <= run.faceMinY[size_t(k)] || run.faceMinY[size_t(b)] >= run.faceMaxY[size_t(k)])
                continue;
            // Face b where it lies higher than face k's plane (a smaller
            // height coordinate); on one plane the earlier face is the roof.
            const int n = run.faceVertexCount(b);
            std::vector<std::array<double, 3>> poly;  // x, y, how much higher b lies
            bool coplanar = true;
            for (int v = 1; v <= n; ++v) {
                const double x = run.vertexX(b, v), y = run.vertexY(b, v);
                const double up = run.heightOn(k, x, y) - run.heightOn(b, x, y);
                coplanar = coplanar && std::abs(up) < 1;
                poly.push_back({x, y, up});
            }
            if (coplanar && b > k) continue;
            const auto addTriangles = [&](const shared::geometry::PlanPolygon& piece) {
                for (const auto& p : piece) run.higherCorners[size_t(k)].push_back(p);
                // As triangles of the storey's room form (third corner, code 10000).
                for (size_t i = 1; i + 1 < piece.size(); ++i)
                    run.higher[size_t(k)].AddRoom(base::CInt(piece[0][0]), base::CInt(piece[0][1]),
                                                  base::CInt(piece[i][0]), base::CInt(piece[i][1]), 1,
                                                  base::CInt(piece[i + 1][0]), base::CInt(piece[i + 1][1]), 10000);
            };
            if (!convex[size_t(b)]) {
                // A concave face (a hip-and-gable's six-corner long face):
                // the side of the line where the planes cross on which b is
                // the higher, a box round b cut there, and b's convex parts
                // inside it.
                const double lx = run.faceMinX[size_t(b)] - 16, hx = run.faceMaxX[size_t(b)] + 16;
                const double ly = run.faceMinY[size_t(b)] - 16, hy = run.faceMaxY[size_t(b)] + 16;
                const std::array<std::array<double, 2>, 4> box{{{lx, ly}, {hx, ly}, {hx, hy}, {lx, hy}}};
                std::array<double, 4> boxUp{};
                for (size_t i = 0; i < 4; ++i)
                    boxUp[i] = coplanar ? 1 : run.heightOn(k, box[i][0], box[i][1]) - run.heightOn(b, box[i][0], box[i][1]);
                shared::geometry::PlanPolygon side;
                for (size_t i = 0; i < 4; ++i) {
                    const size_t j = (i + 1) % 4;
                    if (boxUp[i] >= 0) side.push_back(box[i]);
                    if ((boxUp[i] > 0 && boxUp[j] < 0) || (boxUp[i] < 0 && boxUp[j] > 0)) {
                        const double t = boxUp[i] / (boxUp[i] - boxUp[j]);
                        side.push_back({box[i][0] + t * (box[j][0] - box[i][0]), box[i][1] + t * (box[j][1] - box[i][1])});
                    }
                }
                if (side.size() < 3) continue;
                shared::geometry::PlanPolygon outline;
                for (const auto& p : poly) outline.push_back({p[0], p[1]});
                for (const auto& part : shared::geometry::ConvexPartsInside(outline, side)) addTriangles(part);
                continue;
            }
            shared::geometry::PlanPolygon piece;
            for (size_t i = 0; i < poly.size(); ++i) {
                const auto& p = poly[i];
                const auto& q = poly[(i + 1) % poly.size()];
                if (coplanar || p[2] >= 0) piece.push_back({p[0], p[1]});
                if (!coplanar && ((p[2] > 0 && q[2] < 0) || (p[2] < 0 && q[2] > 0))) {
                    const double t = p[2] / (p[2] - q[2]);
                    piece.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
                }
            }
            if (piece.size() < 3 || std::abs(shared::geometry::SignedArea(piece)) < 1) continue;
            addTriangles(piece);
        }
    }
}

namespace {

// Whether the plan point lies inside the outline of face k (by the crossing
// count). A point off the face's extent crosses it an even number of times:
// the count is left out there.
bool InsideFace(const RoofDataRun& run, int k, double x, double y) {
    const int n = run.faceVertexCount(k);
    if (k >= 1 && size_t(k) < run.faceMinX.size() &&
        (x < run.faceMinX[size_t(k)] || x > run.faceMaxX[size_t(k)] || y < run.faceMinY[size_t(k)] ||
         y > run.faceMaxY[size_t(k)]))
        return false;
    bool odd = false;
    for (int v = 1; v <= n; ++v) {
        const double ax = run.vertexX(k, v), ay = run.vertexY(k, v);
        const double bx = run.vertexX(k, v + 1), by = run.vertexY(k, v + 1);
        if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) odd = !odd;
    }
    return odd;
}

// Whether the piece (ax, ay)-(bx, by) of an edge of `kind` bounds a face of
// the floor that holds the plan point (x, y) beside it: a face with an edge
// of that kind along the piece.
bool BoundsFaceAt(const RoofDataRun& run, int floor, int kind, double ax, double ay, double bx, double by, double x,
                  double y) {
    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
    for (int k = 1; k <= std::min(run.faceNext - 1, MaxFaces); ++k) {
        const int n = run.faceVertexCount(k);
        if (n < 3 || !InsideFace(run, k, x, y) || run.faceFloor(k) != floor) continue;
        for (int v = 1; v <= n; ++v) {
            if (run.facePolygon(4, k, v) != kind) continue;
            const double px = run.vertexX(k, v), py = run.vertexY(k, v);
            const double qx = run.vertexX(k, v + 1), qy = run.vertexY(k, v + 1);
            const double len = std::hypot(qx - px, qy - py);
            if (len == 0) continue;
            const double t = ((mx - px) * (qx - px) + (my - py) * (qy - py)) / (len * len);
            const double off = std::abs((qx - px) * (my - py) - (qy - py) * (mx - px)) / len;
            if (t >= 0 && t <= 1 && off <= 2) return true;
        }
    }
    return false;
}

// Whether an edge of this kind bounds a face on one side only (eaves, verge,
// wall lines).
bool OneSided(int kind) {
    return kind == roof_kind::Eaves || kind == roof_kind::Verge || kind == roof_kind::WallAbutment ||
           kind == roof_kind::RisingWall;
}

// Whether the piece of a line of `kind` from (ax, ay) to (bx, by) stays: no
// room of the storey above holds its middle, nor does one lie on both sides
// of it. Along a room's outline, an edge that bounds a face on one side only
// (eaves, verge, wall lines) goes where that face lies inside the room (the
// line's own face, `face`; 0 not known: any face of the floor with such an
// edge there), unless a face beside the room has it for its edge too and no
// row of its own there (one line of the plan between the two).
bool PieceStays(const RoofDataRun& run, const shared::geometry::UpperStorey& up, int floor, int kind, int face,
                double ax, double ay, double bx, double by) {
    const double mx = (ax + bx) / 2, my = (ay + by) / 2, len = std::hypot(bx - ax, by - ay);
    if (Covered(up, mx, my)) return false;
    // A piece across the rooms through a corner where two of them meet (a
    // hip running under the storey and on under a balcony beside it) has
    // its middle on that corner, in neither: the rooms hold it either side.
    if (Covered(up, ax + (bx - ax) / 4, ay + (by - ay) / 4) && Covered(up, ax + (bx - ax) * 3 / 4, ay + (by - ay) * 3 / 4))
        return false;
    constexpr double Side = 4;  // plan units beside the line
    const double nx = -(by - ay) / len * Side, ny = (bx - ax) / len * Side;
    // Beside a seam of two rooms a point lies in neither, yet the storey stands there.
    const bool left = Covered(up, mx + nx, my + ny), right = Covered(up, mx - nx, my - ny);
    if (left && right) return false;
    if (!left && !right) return true;
    const bool oneSided = kind == roof_kind::Eaves || kind == roof_kind::Verge || kind == roof_kind::WallAbutment ||
                          kind == roof_kind::RisingWall;
    if (!oneSided) return true;
    // Its face under the rooms: the edge bounds no roof, unless it is the
    // edge of another face beside the rooms too (one line of the plan
    // between two faces).
    const double x = left ? mx + nx : mx - nx, y = left ? my + ny : my - ny;
    const double ox = left ? mx - nx : mx + nx, oy = left ? my - ny : my + ny;
    const bool under = face >= 1 && face <= std::min(run.faceNext - 1, MaxFaces) && run.faceVertexCount(face) >= 3
                           ? InsideFace(run, face, x, y)
                           : BoundsFaceAt(run, floor, kind, ax, ay, bx, by, x, y);
    if (!under) return true;
    if (!BoundsFaceAt(run, floor, kind, ax, ay, bx, by, ox, oy)) return false;
    // (A face beside the room with an edge row of its own there has that row.)
    for (int r = 1; r <= std::min(run.rowLast, MaxRows); ++r) {
        if (run.rowFace[size_t(r)] == face || run.rows(7, r) != kind || int(base::Mod(run.rows(8, r), 10)) != floor) continue;
        const double px = run.rows(1, r), py = run.rows(2, r), qx = run.rows(4, r), qy = run.rows(5, r);
        const double l = std::hypot(qx - px, qy - py);
        if (l == 0) continue;
        const double t = ((mx - px) * (qx - px) + (my - py) * (qy - py)) / (l * l);
        const double off = std::abs((qx - px) * (my - py) - (qy - py) * (mx - px)) / l;
        const double along = std::abs((qx - px) * (by - ay) - (qy - py) * (bx - ax)) / (l * len);
        if (t >= 0 && t <= 1 && off <= 2 && along < 0.02) return false;
    }
    return true;
}

// The face of the floor that lies highest over the plan point (0: none).
int TopFace(const RoofDataRun& run, int floor, double x, double y) {
    int top = 0;
    for (int k = 1; k <= std::min(run.faceNext - 1, MaxFaces); ++k) {
        if (run.faceVertexCount(k) < 3 || run.planeC[size_t(k)] == 0 || !InsideFace(run, k, x, y) ||
            run.faceFloor(k) != floor)
            continue;
        if (top == 0 || run.heightOn(k, x, y) < run.heightOn(top, x, y)) top = k;
    }
    return top;
}

// Whether the roof of the floor folds along the piece (ax, ay)-(bx, by): the
// highest faces on its two sides lie in two planes. Where roofs entered over
// each other meet in one plane, a ridge or hip of the one below is no line
// of the roof.
bool Crease(const RoofDataRun& run, int floor, double ax, double ay, double bx, double by) {
    const double mx = (ax + bx) / 2, my = (ay + by) / 2, len = std::hypot(bx - ax, by - ay);
    constexpr double Side = 4;
    const double nx = -(by - ay) / len * Side, ny = (bx - ax) / len * Side;
    const int a = TopFace(run, floor, mx + nx, my + ny), b = TopFace(run, floor, mx - nx, my - ny);
    if (a == 0 || b == 0 || a == b) return a != b || a == 0;
    // The two planes taken on well past the line (planes of near one pitch
    // part slowly: a level valley between two slopes of one fall).
    constexpr double Far = 25;  // times Side
    return std::abs(run.heightOn(a, mx - Far * nx, my - Far * ny) - run.heightOn(b, mx - Far * nx, my - Far * ny)) >= 1 ||
           std::abs(run.heightOn(a, mx + Far * nx, my + Far * ny) - run.heightOn(b, mx + Far * nx, my + Far * ny)) >= 1;
}

// Whether the piece (ax, ay)-(bx, by) of an edge of `kind` of face `face`
// that bounds it on one side (eaves, verge, wall lines) runs along the
// outline of a higher roof over that face: beside it, on the face's side,
// the higher roof is the roof, and the edge goes in under it (the eave of a
// lower roof along the eave of one over it is that roof's eave).
bool OnCoverEdge(const RoofDataRun& run, int face, int kind, const shared::geometry::UpperStorey& over, double ax,
                 double ay, double bx, double by) {
    const double len = std::hypot(bx - ax, by - ay);
    if (!OneSided(kind) || over.empty() || face < 1 || len == 0) return false;
    constexpr double Side = 4;  // plan units beside the line
    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
    const double nx = -(by - ay) / len * Side, ny = (bx - ax) / len * Side;
    for (const double sign : {1.0, -1.0}) {
        const double x = mx + sign * nx, y = my + sign * ny;
        if (InsideFace(run, face, x, y) && over.UnderRooms(x, y)) return true;
    }
    return false;
}

// Whether another roof of the floor stands clear over the piece of a line
// of face `face` on both its sides (the roof over it there: a lean-to's
// high edge running on under a higher gable's ridge, whose two faces meet
// over it, neither of them over the lean-to's face on both sides).
bool UnderOtherRoofs(const RoofDataRun& run, int floor, int face, double ax, double ay, double bx, double by) {
    const double len = std::hypot(bx - ax, by - ay);
    if (face < 1 || face > std::min(run.faceNext - 1, MaxFaces) || run.faceVertexCount(face) < 3 || len == 0) return false;
    constexpr double Side = 4, Clear = 26;  // plan units; height units, 50 mm
    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
    const double nx = -(by - ay) / len * Side, ny = (bx - ax) / len * Side;
    for (const double sign : {1.0, -1.0}) {
        const double x = mx + sign * nx, y = my + sign * ny;
        const int top = TopFace(run, floor, x, y);
        if (top == 0 || top == face || run.heightOn(face, x, y) - run.heightOn(top, x, y) < Clear) return false;
    }
    return true;
}

}  // namespace

void OverlapValleys(RoofDataRun& run) {
    const int last = std::min(run.faceNext - 1, MaxFaces);
    if (int(run.higher.size()) <= last) return;
    auto usable = [&](int k) { return run.faceVertexCount(k) >= 3 && run.planeC[size_t(k)] != 0; };
    // Each face as convex parts: itself, or a concave face (a hip-and-gable's
    // six-corner long face) cut into the parts that make it up.
    std::vector<std::vector<shared::geometry::PlanPolygon>> parts(size_t(std::max(last, 0)) + 1);
    for (int k = 1; k <= last; ++k) {
        if (!usable(k)) continue;
        shared::geometry::PlanPolygon outline;
        for (int v = 1; v <= run.faceVertexCount(k); ++v) outline.push_back({double(run.vertexX(k, v)), double(run.vertexY(k, v))});
        if (ConvexFace(run, k)) {
            parts[size_t(k)].push_back(outline);
            continue;
        }
        const double lx = run.faceMinX[size_t(k)] - 16, hx = run.faceMaxX[size_t(k)] + 16;
        const double ly = run.faceMinY[size_t(k)] - 16, hy = run.faceMaxY[size_t(k)] + 16;
        parts[size_t(k)] = shared::geometry::ConvexPartsInside(outline, {{lx, ly}, {hx, ly}, {hx, hy}, {lx, hy}});
    }
    for (int k = 1; k <= last; ++k) {
        if (!usable(k)) continue;
        for (int b = k + 1; b <= last; ++b) {
            if (!usable(b) || run.faceFloor(b) != run.faceFloor(k)) continue;
            if (run.higher[size_t(k)].empty() && run.higher[size_t(b)].empty()) continue;
            if (run.faceMaxX[size_t(b)] <= run.faceMinX[size_t(k)] || run.faceMinX[size_t(b)] >= run.faceMaxX[size_t(k)] ||
                run.faceMaxY[size_t(b)] <= run.faceMinY[size_t(k)] || run.faceMinY[size_t(b)] >= run.faceMaxY[size_t(k)])
                continue;
            // The line where the two planes meet: g(x, y) = alpha x + beta y + gamma = 0.
            auto g = [&](double x, double y) { return run.heightOn(k, x, y) - run.heightOn(b, x, y); };
            const double gamma = g(0, 0), alpha = g(1, 0) - gamma, beta = g(0, 1) - gamma;
            const double nn = alpha * alpha + beta * beta;
            if (nn < 1e-12) continue;  // parallel planes
            const double len = std::sqrt(nn), ux = -beta / len, uy = alpha / len;
            const double ox = -gamma * alpha / nn, oy = -gamma * beta / nn;
            // The stretches of that line inside both outlines: inside a face
            // where it is inside one of its convex parts.
            const auto stretches = [&](int f) {
                std::vector<std::pair<double, double>> out;
                for (const shared::geometry::PlanPolygon& part : parts[size_t(f)]) {
                    const double sign = shared::geometry::SignedArea(part) > 0 ? 1 : -1;
                    double t0 = -1e9, t1 = 1e9;
                    for (size_t v = 0; v < part.size(); ++v) {
                        const double px = part[v][0], py = part[v][1];
                        const double qx = part[(v + 1) % part.size()][0], qy = part[(v + 1) % part.size()][1];
                        // Inside: to the left of each edge of a counter-clockwise outline.
                        const double nx = -sign * (qy - py), ny = sign * (qx - px);
                        const double at = nx * (ox - px) + ny * (oy - py), rate = nx * ux + ny * uy;
                        if (rate == 0) {
                            if (at < 0) t0 = 1, t1 = 0;
                            continue;
                        }
                        const double t = -at / rate;
                        if (rate > 0) t0 = std::max(t0, t);
                        else t1 = std::min(t1, t);
                    }
                    if (t1 > t0) out.push_back({t0, t1});
                }
                // Parts meet edge to edge: stretches that touch are one.
                std::sort(out.begin(), out.end());
                std::vector<std::pair<double, double>> joined;
                for (const auto& st : out)
                    if (!joined.empty() && st.first <= joined.back().second + 1e-6)
                        joined.back().second = std::max(joined.back().second, st.second);
                    else
                        joined.push_back(st);
                return joined;
            };
            std::vector<std::pair<double, double>> both;
            for (const auto& [s0, s1] : stretches(k))
                for (const auto& [r0, r1] : stretches(b))
                    if (std::min(s1, r1) - std::max(s0, r0) >= 20) both.push_back({std::max(s0, r0), std::min(s1, r1)});
            for (const auto& [t0, t1] : both) {
                // Where the two are the roof on either side of it: a valley.
                const double ax = ox + t0 * ux, ay = oy + t0 * uy, bx = ox + t1 * ux, by = oy + t1 * uy;
                std::vector<double> at = {0, 1};
                for (int f = 1; f <= last; ++f) {
                    if (run.faceVertexCount(f) < 3 || run.faceFloor(f) != run.faceFloor(k)) continue;
                    for (int e = 1; e <= run.faceVertexCount(f); ++e) {
                        const double cx = run.vertexX(f, e), cy = run.vertexY(f, e);
                        const double ex = run.vertexX(f, e + 1) - cx, ey = run.vertexY(f, e + 1) - cy;
                        const double dx = bx - ax, dy = by - ay, det = dx * ey - dy * ex;
                        if (det == 0) continue;
                        const double t = ((cx - ax) * ey - (cy - ay) * ex) / det, u = ((cx - ax) * dy - (cy - ay) * dx) / det;
                        if (t > 0 && t < 1 && u >= 0 && u <= 1) at.push_back(t);
                    }
                    // And where a third face's plane rises over the valley's
                    // (a roof over both of them there): the valley stops
                    // where it goes in under that roof.
                    if (f == k || f == b || !usable(f)) continue;
                    const double g0 = run.heightOn(f, ax, ay) - run.heightOn(k, ax, ay);
                    const double g1 = run.heightOn(f, bx, by) - run.heightOn(k, bx, by);
                    if ((g0 < 0 && g1 > 0) || (g0 > 0 && g1 < 0)) at.push_back(g0 / (g0 - g1));
                }
                std::sort(at.begin(), at.end());
                std::vector<std::pair<double, double>> pieces;
                for (size_t i = 1; i < at.size(); ++i) {
                    const double s = at[i - 1], t = at[i];
                    if ((t - s) * (t1 - t0) < 1) continue;
                    const double mx = ax + (s + t) / 2 * (bx - ax), my = ay + (s + t) / 2 * (by - ay);
                    constexpr double Side = 4;
                    const double lx = mx - uy * Side, ly = my + ux * Side, rx = mx + uy * Side, ry = my - ux * Side;
                    const int p = TopFace(run, run.faceFloor(k), lx, ly), q = TopFace(run, run.faceFloor(k), rx, ry);
                    if (!((p == k && q == b) || (p == b && q == k))) continue;
                    // Lying over each other on both sides (faces that only meet there meet in a hip or ridge).
                    if (!InsideFace(run, k, lx, ly) || !InsideFace(run, b, lx, ly) || !InsideFace(run, k, rx, ry) ||
                        !InsideFace(run, b, rx, ry))
                        continue;
                    if (!pieces.empty() && std::abs(pieces.back().second - s) < 1e-9)
                        pieces.back().second = t;
                    else
                        pieces.push_back({s, t});
                }
                const int floor = run.faceFloor(k);
                const int h = base::CInt((615.0 - double(run.facePolygon(6, k, 1)) / run.module * 96.0) * 10.0);
                run.currentFace = k;
                for (const auto& [s, t] : pieces) {
                    if ((t - s) * (t1 - t0) < 20) continue;
                    const double x1 = ax + s * (bx - ax), y1 = ay + s * (by - ay), x2 = ax + t * (bx - ax), y2 = ay + t * (by - ay);
                    std::array<int, 10> v = {0, base::CInt(x1), base::CInt(y1), base::CInt(run.heightOn(k, x1, y1)), base::CInt(x2),
                                             base::CInt(y2), base::CInt(run.heightOn(k, x2, y2)), roof_kind::Valley, floor, h};
                    if (v[1] > v[4] || (v[1] == v[4] && v[2] > v[5]))
                        std::swap(v[1], v[4]), std::swap(v[2], v[5]), std::swap(v[3], v[6]);
                    run.appendRow(v);
                }
                run.currentFace = 0;
            }
        }
    }
}

namespace {

// A stretch of an edge in plan.
struct EdgePiece {
    double ax, ay, bx, by;
};

// Pieces on one line that meet make one line.
void JoinPieces(std::vector<EdgePiece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size();) {
            EdgePiece& a = pieces[i];
            const EdgePiece& b = pieces[j];
            const double ex = a.bx - a.ax, ey = a.by - a.ay, el = std::hypot(ex, ey);
            const auto off = [&](double x, double y) { return std::abs(ex * (y - a.ay) - ey * (x - a.ax)) / el; };
            if (off(b.ax, b.ay) > 1 || off(b.bx, b.by) > 1) {
                ++j;
                continue;
            }
            const auto t = [&](double x, double y) { return ((x - a.ax) * ex + (y - a.ay) * ey) / (el * el); };
            const double s0 = t(b.ax, b.ay), s1 = t(b.bx, b.by);
            const double lo = std::min(s0, s1), hi = std::max(s0, s1);
            if (lo > 1 + 1 / el || hi < -1 / el) {
                ++j;
                continue;
            }
            const double from = std::min(0.0, lo), to = std::max(1.0, hi);
            a = {a.ax + from * ex, a.ay + from * ey, a.ax + to * ex, a.ay + to * ey};
            pieces.erase(pieces.begin() + std::ptrdiff_t(j));
            j = i + 1;
        }
}

}  // namespace

void WallJunctions(RoofDataRun& run) {
    const int last = std::min(run.faceNext - 1, MaxFaces);
    static const shared::geometry::UpperStorey none;
    for (int k = 1; k <= last; ++k) {
        const int n = run.faceVertexCount(k);
        if (n < 3 || run.planeC[size_t(k)] == 0) continue;
        const int floor = run.faceFloor(k);
        shared::geometry::PlanPolygon face;
        double lowest = run.vertexZ(k, 1);
        for (int v = 1; v <= n; ++v) {
            face.push_back({double(run.vertexX(k, v)), double(run.vertexY(k, v))});
            lowest = std::max(lowest, double(run.vertexZ(k, v)));
        }
        const shared::geometry::UpperStorey& up = run.above(floor, lowest);
        const shared::geometry::UpperStorey& over = size_t(k) < run.higher.size() ? run.higher[size_t(k)] : none;
        if (up.empty()) continue;
        // The face as it stands: less the storey above, less the roofs higher over it.
        std::vector<shared::geometry::PlanPolygon> parts;
        for (const shared::geometry::PlanPolygon& part : up.Uncovered(face))
            for (shared::geometry::PlanPolygon& p : over.Uncovered(part)) parts.push_back(std::move(p));
        // The edges of those parts that the storey above closes: the storey
        // on one side, the face's own roof on the other, off the face's outline.
        std::vector<EdgePiece> pieces;
        constexpr double Side = 4;
        const auto onOutline = [&](double x, double y) {
            for (int v = 1; v <= n; ++v) {
                const double px = run.vertexX(k, v), py = run.vertexY(k, v);
                const double qx = run.vertexX(k, v + 1), qy = run.vertexY(k, v + 1), l = std::hypot(qx - px, qy - py);
                if (l == 0) continue;
                const double t = ((x - px) * (qx - px) + (y - py) * (qy - py)) / (l * l);
                if (t >= 0 && t <= 1 && std::abs((qx - px) * (y - py) - (qy - py) * (x - px)) / l <= 2) return true;
            }
            return false;
        };
        const auto roofAt = [&](double x, double y) {
            return InsideFace(run, k, x, y) && !Covered(up, x, y) && !Covered(over, x, y);
        };
        // An edge of one part may run on past a corner of the storey above
        // (the parts are convex; a cut between two of them continues the
        // storey's wall out over the eaves): each edge is taken in the
        // stretches between the corners of the parts that lie on it, and
        // each stretch judged on its own.
        for (const shared::geometry::PlanPolygon& p : parts)
            for (size_t i = 0; i < p.size(); ++i) {
                const auto& a = p[i];
                const auto& b = p[(i + 1) % p.size()];
                const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
                if (len < 20) continue;
                std::vector<double> cuts = {0, 1};
                for (const shared::geometry::PlanPolygon& q : parts)
                    for (const auto& c : q) {
                        const double t = ((c[0] - a[0]) * (b[0] - a[0]) + (c[1] - a[1]) * (b[1] - a[1])) / (len * len);
                        const double off = std::abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / len;
                        if (off <= 1 && t * len > 1 && (1 - t) * len > 1) cuts.push_back(t);
                    }
                std::sort(cuts.begin(), cuts.end());
                for (size_t c = 1; c < cuts.size(); ++c) {
                    const double s0 = cuts[c - 1], s1 = cuts[c];
                    if ((s1 - s0) * len < 1) continue;
                    const double ax = a[0] + s0 * (b[0] - a[0]), ay = a[1] + s0 * (b[1] - a[1]);
                    const double bx = a[0] + s1 * (b[0] - a[0]), by = a[1] + s1 * (b[1] - a[1]);
                    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
                    const double nx = -(b[1] - a[1]) / len * Side, ny = (b[0] - a[0]) / len * Side;
                    if (onOutline(mx, my)) continue;
                    const bool l = Covered(up, mx + nx, my + ny), r = Covered(up, mx - nx, my - ny);
                    if (l == r || !(l ? roofAt(mx - nx, my - ny) : roofAt(mx + nx, my + ny))) continue;
                    pieces.push_back({ax, ay, bx, by});
                }
            }
        JoinPieces(pieces);
        const int h = base::CInt((615.0 - double(run.facePolygon(6, k, 1)) / run.module * 96.0) * 10.0);
        run.currentFace = k;
        for (const EdgePiece& p : pieces) {
            if (std::hypot(p.bx - p.ax, p.by - p.ay) < 20) continue;
            std::array<int, 10> v = {0, base::CInt(p.ax), base::CInt(p.ay), base::CInt(run.heightOn(k, p.ax, p.ay)),
                                     base::CInt(p.bx), base::CInt(p.by), base::CInt(run.heightOn(k, p.bx, p.by)),
                                     roof_kind::WallAbutment, floor, h};
            if (v[1] > v[4] || (v[1] == v[4] && v[2] > v[5]))
                std::swap(v[1], v[4]), std::swap(v[2], v[5]), std::swap(v[3], v[6]);
            if (v[1] == v[4] && v[2] == v[5]) continue;
            run.appendRow(v);
        }
        run.currentFace = 0;
    }
}

void LeaveOutUnderUpperStorey(RoofDataRun& run) {
    // The floors where roofs were entered over each other.
    std::array<bool, MaxFloors + 1> overlapping{};
    for (size_t k = 1; k < run.higher.size(); ++k)
        if (!run.higher[k].empty()) overlapping[size_t(std::clamp(run.faceFloor(int(k)), 0, MaxFloors))] = true;
    std::vector<std::array<int, 10>> kept;
    std::vector<int> faces;
    kept.reserve(size_t(std::max(run.rowLast, 0)));
    for (int r = 1; r <= std::min(run.rowLast, MaxRows); ++r) {
        std::array<int, 10> v{};
        for (int f = 1; f <= 9; ++f) v[size_t(f)] = run.rows(f, r);
        const int kind = v[7], floor = int(base::Mod(v[8], 10)), face = run.rowFace[size_t(r)];
        const shared::geometry::UpperStorey& up = run.above(floor, std::max(v[3], v[6]));
        static const shared::geometry::UpperStorey none;
        const shared::geometry::UpperStorey& over =
            face >= 1 && size_t(face) < run.higher.size() ? run.higher[size_t(face)] : none;
        const double ax = v[1], ay = v[2], bx = v[4], by = v[5];
        const bool fold = (kind == roof_kind::Ridge || kind == roof_kind::Hip || kind == roof_kind::Valley ||
                           kind == roof_kind::RidgeBeam) &&
                          floor >= 0 && floor <= MaxFloors && overlapping[size_t(floor)];
        if (kind < 1 || kind > roof_kind::Rafter || (up.empty() && over.empty() && !fold) || (ax == bx && ay == by)) {
            kept.push_back(v), faces.push_back(face);
            continue;
        }
        // The line cut where it enters and leaves the rooms and the roofs over it.
        std::vector<double> at = {0, 1};
        for (const auto& [s, t] : up.Over(ax, ay, bx, by)) at.insert(at.end(), {s, t});
        // Where it goes in under a higher roof it ends where its plane meets
        // that roof's, as the valleys there do (the cover is kept in whole
        // units, its ends taken within the storey's tolerance).
        const auto meets = [&](double t, double inward) {
            const double len = std::hypot(bx - ax, by - ay), step = 4 / len;
            const auto height = [&](int b, double u) {
                return run.heightOn(b, ax + u * (bx - ax), ay + u * (by - ay)) - (v[3] + u * (v[6] - v[3]));
            };
            double best = t, nearest = 12;  // plan units
            for (int b = 1; b <= std::min(run.faceNext - 1, MaxFaces); ++b) {
                if (b == face || run.faceVertexCount(b) < 3 || run.planeC[size_t(b)] == 0 || run.faceFloor(b) != floor)
                    continue;
                const double f0 = height(b, 0), f1 = height(b, 1);
                if (f0 == f1) continue;
                const double u = f0 / (f0 - f1), in = u + inward * step, off = std::abs(u - t) * len;
                if (off > nearest) continue;
                // Face b over the line beyond that point (a smaller height lies higher).
                if (height(b, in) < 0 && InsideFace(run, b, ax + in * (bx - ax), ay + in * (by - ay))) best = u, nearest = off;
            }
            return std::clamp(best, 0.0, 1.0);
        };
        for (const auto& [s, t] : over.Over(ax, ay, bx, by))
            at.insert(at.end(), {s > 0 ? meets(s, 1) : s, t < 1 ? meets(t, -1) : t});
        if (OneSided(kind) && face >= 1 && size_t(face) < run.higherCorners.size()) {
            // A line along the outline of a roof over its face leaves it at a corner.
            const double len = std::hypot(bx - ax, by - ay);
            for (const auto& p : run.higherCorners[size_t(face)]) {
                const double t = ((p[0] - ax) * (bx - ax) + (p[1] - ay) * (by - ay)) / (len * len);
                if (t > 0 && t < 1 && std::abs((bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)) / len <= 1) at.push_back(t);
            }
        }
        if (OneSided(kind) && !up.empty()) {
            // A line along the storey's wall may be the edge of two faces,
            // the one under the storey and one beside it: it is cut where
            // the faces' corners lie on it.
            const double len = std::hypot(bx - ax, by - ay);
            for (int k = 1; k <= std::min(run.faceNext - 1, MaxFaces); ++k) {
                if (k == face || run.faceVertexCount(k) < 3 || run.faceFloor(k) != floor) continue;
                for (int e = 1; e <= run.faceVertexCount(k); ++e) {
                    const double px = run.vertexX(k, e), py = run.vertexY(k, e);
                    const double t = ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / (len * len);
                    if (t > 0 && t < 1 && std::abs((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / len <= 1) at.push_back(t);
                }
            }
        }
        if (fold) {
            // And where the outlines of the floor's faces cross it, for the fold test below.
            const double dx = bx - ax, dy = by - ay;
            for (int k = 1; k <= std::min(run.faceNext - 1, MaxFaces); ++k) {
                if (run.faceVertexCount(k) < 3 || run.faceFloor(k) != floor) continue;
                for (int e = 1; e <= run.faceVertexCount(k); ++e) {
                    const double cx = run.vertexX(k, e), cy = run.vertexY(k, e);
                    const double ex = run.vertexX(k, e + 1) - cx, ey = run.vertexY(k, e + 1) - cy;
                    const double det = dx * ey - dy * ex;
                    if (det == 0) continue;
                    const double t = ((cx - ax) * ey - (cy - ay) * ex) / det, u = ((cx - ax) * dy - (cy - ay) * dx) / det;
                    if (t > 0 && t < 1 && u >= 0 && u <= 1) at.push_back(t);
                }
            }
        }
        std::sort(at.begin(), at.end());
        std::vector<std::pair<double, double>> pieces;
        for (size_t k = 1; k < at.size(); ++k) {
            const double s = at[k - 1], t = at[k];
            if (t <= s || !PieceStays(run, up, floor, kind, face, ax + s * (bx - ax), ay + s * (by - ay),
                                      ax + t * (bx - ax), ay + t * (by - ay)))
                continue;
            // Under a roof over it: covered at its middle and a little either
            // side (a line along the cover's edge, its ends kept in whole
            // units, may have its middle a fraction of a unit inside it).
            const double m = (s + t) / 2, mx = ax + m * (bx - ax), my = ay + m * (by - ay);
            const double len = std::hypot(bx - ax, by - ay), ex = -(by - ay) / len * 2, ey = (bx - ax) / len * 2;
            if (Covered(over, mx, my) && Covered(over, mx + ex, my + ey) && Covered(over, mx - ex, my - ey)) continue;
            if (OnCoverEdge(run, face, kind, over, ax + s * (bx - ax), ay + s * (by - ay), ax + t * (bx - ax),
                            ay + t * (by - ay)))
                continue;
            if (fold && !Crease(run, floor, ax + s * (bx - ax), ay + s * (by - ay), ax + t * (bx - ax), ay + t * (by - ay)))
                continue;
            if ((kind == roof_kind::Ridge || kind == roof_kind::RidgeBeam) &&
                UnderOtherRoofs(run, floor, face, ax + s * (bx - ax), ay + s * (by - ay), ax + t * (bx - ax), ay + t * (by - ay)))
                continue;
            if (!pieces.empty() && pieces.back().second == s)
                pieces.back().second = t;
            else
                pieces.push_back({s, t});
        }
        for (const auto& [s, t] : pieces) {
            if (s == 0 && t == 1) {
                kept.push_back(v), faces.push_back(face);
                continue;
            }
            std::array<int, 10> w = v;
            const double z1 = v[3], z2 = v[6];
            w[1] = base::CInt(ax + s * (bx - ax)), w[2] = base::CInt(ay + s * (by - ay));
            w[3] = base::CInt(z1 + s * (z2 - z1));
            w[4] = base::CInt(ax + t * (bx - ax)), w[5] = base::CInt(ay + t * (by - ay));
            w[6] = base::CInt(z1 + t * (z2 - z1));
            if (w[1] == w[4] && w[2] == w[5]) continue;
            // A sliver of a member left beside a room is no member.
            if ((kind == roof_kind::Purlin || kind == roof_kind::Rafter) && std::hypot(w[4] - w[1], w[5] - w[2]) < 20)
                continue;
            kept.push_back(w), faces.push_back(face);
        }
    }
    run.replaceRows(kept, faces);
}

void TurnedCorners(RoofDataRun& run) {
    const int last = std::min(run.faceNext - 1, MaxFaces);
    const auto usable = [&](int k) { return run.faceVertexCount(k) >= 3 && run.planeC[size_t(k)] != 0; };
    // Plan units; heights in the height coordinate (a unit of module / 960
    // mm), turned round so that higher is larger: 3 units (6 mm) close a
    // step, 26 (50 mm) open it.
    shared::geometry::CornerTolerances tol;
    tol.onSeam = 5, tol.shortest = 20, tol.closed = 3, tol.step = 26;
    constexpr double OnLine = 2;  // plan units: a row along an edge of the corner
    for (int floor = 1; floor <= MaxFloors; ++floor) {
        std::vector<int> faceOf;
        std::vector<shared::geometry::RoofPieceOutline> pieces;
        for (int k = 1; k <= last; ++k) {
            if (!usable(k) || run.faceFloor(k) != floor) continue;
            shared::geometry::RoofPieceOutline p;
            for (int v = 1; v <= run.faceVertexCount(k); ++v) p.plan.push_back({double(run.vertexX(k, v)), double(run.vertexY(k, v))});
            const double h0 = run.heightOn(k, 0, 0);
            p.plane = {-(run.heightOn(k, 1, 0) - h0), -(run.heightOn(k, 0, 1) - h0), -h0};
            pieces.push_back(std::move(p));
            faceOf.push_back(k);
        }
        for (const shared::geometry::CornerTurn& turn : shared::geometry::CornerTurns(pieces, tol)) {
            const int k = faceOf[size_t(turn.piece)], j = faceOf[size_t(turn.lower)];
            const shared::geometry::PlanPolygon& t = turn.turned;
            const shared::geometry::RoofPlane& own = pieces[size_t(turn.piece)].plane;
            const shared::geometry::RoofPlane& lower = pieces[size_t(turn.lower)].plane;
            double cx = 0, cy = 0;
            for (const auto& c : t) cx += c[0] / double(t.size()), cy += c[1] / double(t.size());
            // The corner's edges other than the hip: along the seam the lower
            // slope runs on, so no line of the roof is left there (the high
            // edge, the other's verge and the ridge beam under the edge);
            // along the outer edge the lower slope's own edge takes the piece's.
            std::vector<std::array<int, 10>> rows;
            std::vector<int> rowFaces;
            for (int r = 1; r <= std::min(run.rowLast, MaxRows); ++r) {
                std::array<int, 10> v{};
                for (int f = 1; f <= 9; ++f) v[size_t(f)] = run.rows(f, r);
                rows.push_back(v), rowFaces.push_back(run.rowFace[size_t(r)]);
            }
            for (size_t e = 0; e < t.size(); ++e) {
                const auto& u = t[e];
                const auto& w = t[(e + 1) % t.size()];
                const double ex = w[0] - u[0], ey = w[1] - u[1], len = std::hypot(ex, ey);
                if (len < tol.shortest) continue;
                const auto d = [&](const std::array<double, 2>& q) { return own(q[0], q[1]) - lower(q[0], q[1]); };
                if (std::abs(d(u)) < tol.closed && std::abs(d(w)) < tol.closed) continue;  // the hip
                double nx = -ey / len, ny = ex / len;
                const double mx = (u[0] + w[0]) / 2, my = (u[1] + w[1]) / 2;
                if (nx * (cx - mx) + ny * (cy - my) > 0) nx = -nx, ny = -ny;  // away from the corner
                const bool seam = InsideFace(run, j, mx + 4 * nx, my + 4 * ny);
                std::array<int, 10> replaced{};
                std::vector<std::array<int, 10>> next;
                std::vector<int> nextFaces;
                for (size_t i = 0; i < rows.size(); ++i) {
                    const std::array<int, 10>& v = rows[i];
                    const int kind = v[7];
                    const bool line = (kind >= roof_kind::Eaves && kind <= roof_kind::RisingWall) || kind == roof_kind::RidgeBeam;
                    const auto off = [&](double x, double y) { return std::abs((x - u[0]) * ey - (y - u[1]) * ex) / len; };
                    if (!line || int(base::Mod(v[8], 10)) != floor || off(v[1], v[2]) > OnLine || off(v[4], v[5]) > OnLine) {
                        next.push_back(v), nextFaces.push_back(rowFaces[i]);
                        continue;
                    }
                    // The row's stretch off the edge's: its parts before and after.
                    const double rx = v[4] - v[1], ry = v[5] - v[2], rl2 = rx * rx + ry * ry;
                    if (rl2 == 0) continue;
                    double s0 = ((u[0] - v[1]) * rx + (u[1] - v[2]) * ry) / rl2;
                    double s1 = ((w[0] - v[1]) * rx + (w[1] - v[2]) * ry) / rl2;
                    if (s0 > s1) std::swap(s0, s1);
                    const double slack = OnLine / std::sqrt(rl2);
                    if (s1 <= slack || s0 >= 1 - slack) {
                        next.push_back(v), nextFaces.push_back(rowFaces[i]);
                        continue;
                    }
                    if (kind != roof_kind::RidgeBeam) replaced = v;
                    for (const auto& [a, b] : {std::pair{0.0, s0}, std::pair{s1, 1.0}}) {
                        if ((b - a) * std::sqrt(rl2) < OnLine * 2) continue;
                        std::array<int, 10> q = v;
                        q[1] = base::CInt(v[1] + a * rx), q[2] = base::CInt(v[2] + a * ry), q[3] = base::CInt(v[3] + a * (v[6] - v[3]));
                        q[4] = base::CInt(v[1] + b * rx), q[5] = base::CInt(v[2] + b * ry), q[6] = base::CInt(v[3] + b * (v[6] - v[3]));
                        next.push_back(q), nextFaces.push_back(rowFaces[i]);
                    }
                }
                rows = std::move(next), rowFaces = std::move(nextFaces);
                if (!seam && replaced[7] != 0) {
                    // The lower slope's edge there: level on it, an eave.
                    std::array<int, 10> q = replaced;
                    q[1] = base::CInt(u[0]), q[2] = base::CInt(u[1]), q[3] = base::CInt(run.heightOn(j, u[0], u[1]));
                    q[4] = base::CInt(w[0]), q[5] = base::CInt(w[1]), q[6] = base::CInt(run.heightOn(j, w[0], w[1]));
                    q[7] = std::abs(q[3] - q[6]) < tol.closed ? roof_kind::Eaves : roof_kind::Verge;
                    if (q[1] > q[4] || (q[1] == q[4] && q[2] > q[5]))
                        std::swap(q[1], q[4]), std::swap(q[2], q[5]), std::swap(q[3], q[6]);
                    rows.push_back(q), rowFaces.push_back(j);
                }
            }
            // The piece's purlins, rafters and ridge beams stop at the hip,
            // and any valley there: over the corner the lower slope is the roof.
            {
                const double sg = shared::geometry::SignedArea(t) > 0 ? 1 : -1;
                std::vector<std::array<int, 10>> next;
                std::vector<int> nextFaces;
                for (size_t i = 0; i < rows.size(); ++i) {
                    const std::array<int, 10>& v = rows[i];
                    const int kind = v[7];
                    const bool member = kind == roof_kind::Purlin || kind == roof_kind::Rafter || kind == roof_kind::RidgeBeam;
                    // (And a valley where the piece's plane met another
                    // roof's over the corner, whichever face it was kept
                    // with: the lower slope is the roof there.)
                    const bool valley = kind == roof_kind::Valley && int(base::Mod(v[8], 10)) == floor;
                    const double rx = v[4] - v[1], ry = v[5] - v[2], rl = std::hypot(rx, ry);
                    if (!(valley || (member && rowFaces[i] == k)) || rl == 0) {
                        next.push_back(v), nextFaces.push_back(rowFaces[i]);
                        continue;
                    }
                    // The stretch inside the corner, its outline a unit wide.
                    double t0 = 0, t1 = 1;
                    for (size_t e = 0; e < t.size() && t0 < t1; ++e) {
                        const auto& p = t[e];
                        const auto& q = t[(e + 1) % t.size()];
                        const double nx = sg * (q[1] - p[1]), ny = -sg * (q[0] - p[0]), nl = std::hypot(nx, ny);
                        if (nl == 0) continue;
                        const double at0 = (nx * (v[1] - p[0]) + ny * (v[2] - p[1])) / nl - 1, rate = (nx * rx + ny * ry) / nl;
                        if (std::abs(rate) < 1e-12) {
                            if (at0 > 0) t1 = t0;
                            continue;
                        }
                        const double c = -at0 / rate;
                        if (rate > 0) t1 = std::min(t1, c);
                        else t0 = std::max(t0, c);
                    }
                    if ((t1 - t0) * rl < 3) {
                        next.push_back(v), nextFaces.push_back(rowFaces[i]);
                        continue;
                    }
                    for (const auto& [a, b] : {std::pair{0.0, t0}, std::pair{t1, 1.0}}) {
                        if ((b - a) * rl < 20) continue;  // a sliver of a member is no member
                        std::array<int, 10> q = v;
                        q[1] = base::CInt(v[1] + a * rx), q[2] = base::CInt(v[2] + a * ry), q[3] = base::CInt(v[3] + a * (v[6] - v[3]));
                        q[4] = base::CInt(v[1] + b * rx), q[5] = base::CInt(v[2] + b * ry), q[6] = base::CInt(v[3] + b * (v[6] - v[3]));
                        next.push_back(q), nextFaces.push_back(rowFaces[i]);
                    }
                }
                rows = std::move(next), rowFaces = std::move(nextFaces);
                // The stretch [t0, t1] of the line p + t d inside the corner
                // (false when it misses it).
                const auto clip = [&](double px, double py, double dx, double dy, double& t0, double& t1) {
                    t0 = -1e9, t1 = 1e9;
                    for (size_t e = 0; e < t.size(); ++e) {
                        const auto& a = t[e];
                        const auto& b = t[(e + 1) % t.size()];
                        const double nx = sg * (b[1] - a[1]), ny = -sg * (b[0] - a[0]), nl = std::hypot(nx, ny);
                        if (nl == 0) continue;
                        const double at0 = (nx * (px - a[0]) + ny * (py - a[1])) / nl, rate = (nx * dx + ny * dy) / nl;
                        if (std::abs(rate) < 1e-12) {
                            if (at0 > 0) return false;
                            continue;
                        }
                        const double c = -at0 / rate;
                        if (rate > 0) t1 = std::min(t1, c);
                        else t0 = std::max(t0, c);
                    }
                    return t1 > t0;
                };
                const auto member = [&](const std::array<int, 10>& like, double px, double py, double dx, double dy) {
                    double t0 = 0, t1 = 0;
                    if (!clip(px, py, dx, dy, t0, t1) || (t1 - t0) * std::hypot(dx, dy) < 20) return;
                    std::array<int, 10> q = like;
                    const double x1 = px + t0 * dx, y1 = py + t0 * dy, x2 = px + t1 * dx, y2 = py + t1 * dy;
                    q[1] = base::CInt(x1), q[2] = base::CInt(y1), q[3] = base::CInt(run.heightOn(j, x1, y1));
                    q[4] = base::CInt(x2), q[5] = base::CInt(y2), q[6] = base::CInt(run.heightOn(j, x2, y2));
                    if (q[1] > q[4] || (q[1] == q[4] && q[2] > q[5]))
                        std::swap(q[1], q[4]), std::swap(q[2], q[5]), std::swap(q[3], q[6]);
                    rows.push_back(q), rowFaces.push_back(j);
                };
                // The lower slope's members run on over the corner to the
                // hip: its purlins through it, and its rafters on at their
                // pitch.
                const size_t count = rows.size();
                std::vector<double> rafterAt;
                std::array<int, 10> rafter{};
                double ux = 0, uy = 0;
                for (size_t i = 0; i < count; ++i) {
                    const std::array<int, 10> v = rows[i];
                    if (rowFaces[i] != j) continue;
                    const double dx = v[4] - v[1], dy = v[5] - v[2], dl = std::hypot(dx, dy);
                    if (dl == 0) continue;
                    if (v[7] == roof_kind::Purlin) member(v, v[1], v[2], dx, dy);
                    if (v[7] == roof_kind::Rafter) {
                        ux = -dy / dl, uy = dx / dl;
                        rafter = v;
                        rafterAt.push_back(v[1] * ux + v[2] * uy);
                    }
                }
                if (!rafterAt.empty() && run.rafterPitch > 0) {
                    // Offsets across the rafters: the corner's range, the series through the last.
                    double lo = 1e18, hi = -1e18;
                    for (const auto& c : t) lo = std::min(lo, c[0] * ux + c[1] * uy), hi = std::max(hi, c[0] * ux + c[1] * uy);
                    const double from = rafterAt.back(), pitch = run.rafterPitch;
                    const double dx = rafter[4] - rafter[1], dy = rafter[5] - rafter[2];
                    for (double o = from + std::ceil((lo + 1 - from) / pitch) * pitch; o < hi - 1; o += pitch) {
                        bool there = false;  // a rafter of the slope's own already on that line
                        for (const double a : rafterAt) there = there || std::abs(a - o) < 1;
                        if (!there) member(rafter, rafter[1] + (o - from) * ux, rafter[2] + (o - from) * uy, dx, dy);
                    }
                }
            }
            // The hip, from the storey's corner down to the eaves' corner.
            std::array<int, 10> hip = {0,
                                       base::CInt(turn.hip[0][0]),
                                       base::CInt(turn.hip[0][1]),
                                       base::CInt(-turn.hip[0][2]),
                                       base::CInt(turn.hip[1][0]),
                                       base::CInt(turn.hip[1][1]),
                                       base::CInt(-turn.hip[1][2]),
                                       roof_kind::Hip,
                                       floor,
                                       base::CInt((615.0 - double(run.facePolygon(6, k, 1)) / run.module * 96.0) * 10.0)};
            if (hip[1] > hip[4] || (hip[1] == hip[4] && hip[2] > hip[5]))
                std::swap(hip[1], hip[4]), std::swap(hip[2], hip[5]), std::swap(hip[3], hip[6]);
            rows.push_back(hip), rowFaces.push_back(k);
            run.replaceRows(rows, rowFaces);
            // The roof area: the corner on the lower slope's pitch, not the piece's.
            const auto slope = [&](int f) {
                const double a = run.planeA[size_t(f)], b = run.planeB[size_t(f)], c = run.planeC[size_t(f)];
                return std::sqrt(a * a + b * b + c * c) / std::abs(c);
            };
            const double unit = run.module / 960000.0;  // m
            run.roofArea += std::abs(shared::geometry::SignedArea(t)) * unit * unit * (slope(j) - slope(k));
        }
    }
}

}  // namespace structure::roof_data
