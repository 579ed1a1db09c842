#include "shared/roof_kinds/roof_kinds.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "shared/geometry/box_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace shared {

namespace {

int R(double v) { return base::CInt(v); }
// A sum or difference of stored values, in 16 bits.
int16_t S(long long v) { return base::I16(v); }

int Floors(const RoofKindPlan& p) { return std::clamp(p.settings[9], 0, RoofKindPlan::Floors); }

double HeightMm(const RoofKindPlan& p, int code) { return p.module / 960.0 * (6150.0 - code); }

// The height band of storey n (mm above ground): its floor, its eaves.
int StoreyLow(const RoofKindPlan& p, int n) {
    // Floor 1's band starts at the foundation top.
    return n == 1 ? p.settings[1] : S(static_cast<long long>(p.settings[1]) + p.settings[size_t(n)]);
}
int StoreyHigh(const RoofKindPlan& p, int n) { return S(static_cast<long long>(p.settings[1]) + p.settings[size_t(n + 1)]); }

struct Vec {
    double x = 0, y = 0;
};

int LastLine(const std::vector<RoofLineFields>& l) { return static_cast<int>(l.size()); }
const RoofLineFields& Line(const std::vector<RoofLineFields>& l, int r) { return l[size_t(r - 1)]; }

struct FacePlane;

// What a judging pass asks over and over, filed once for the pass: the
// records of each face (field 7 not 0) in record order, each face's extent,
// and each floor's rooms and elements by their extent. The pass changes
// only the kinds, never a face number, an end or the plan, so the filing
// holds for the whole pass. Every lookup names a superset of what the
// tests it serves can find, in table order, so the answers are those of
// going over every record.
struct JudgeLookup {
    std::unordered_map<int, std::vector<int>> faceLines;  // face -> records (1-based)
    shared::geometry::BoxGrid faceBoxes;                   // faces by the extent of their lines
    std::array<shared::geometry::BoxGrid, RoofKindPlan::Floors + 1> rooms, elements;
    std::vector<FacePlane> planes;
    bool planesMade = false;
    mutable std::vector<int> found;
};

const std::vector<int>& FaceLinesOf(const JudgeLookup& lk, int face) {
    static const std::vector<int> none;
    const auto it = lk.faceLines.find(face);
    return it == lk.faceLines.end() ? none : it->second;
}

// Whether p lies inside the outline of roof face `face`, its lines taken as
// unordered segments: 1 inside, 0 outside, -1 when the lines close no
// outline around p (crossings of rays towards +x and -x, even-odd, disagree).
int InsideFace(const std::vector<RoofLineFields>& lines, int face, Vec p, const JudgeLookup* lk = nullptr) {
    bool right = false, left = false;
    const auto cross = [&](const RoofLineFields& v) {
        if (v[6] == 0 || v[6] / 100 != face) return;
        const double ax = v[0], ay = v[1], bx = v[3], by = v[4];
        if ((ay > p.y) == (by > p.y)) return;
        if (p.x < ax + (p.y - ay) * (bx - ax) / (by - ay)) right = !right;
        else left = !left;
    };
    if (lk) {
        for (int r : FaceLinesOf(*lk, face)) cross(Line(lines, r));
    } else {
        for (const RoofLineFields& v : lines) cross(v);
    }
    return right != left ? -1 : right ? 1 : 0;
}

// The side of the line a-b (unit normal n to its left) on which its face
// lies: +1 left, -1 right, 0 when the outline does not tell (a face of one
// line, or lines that close no outline).
int FaceSide(const std::vector<RoofLineFields>& lines, int face, Vec a, Vec b, Vec n, const JudgeLookup* lk) {
    const Vec m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const int left = InsideFace(lines, face, {m.x + 20 * n.x, m.y + 20 * n.y}, lk);
    const int right = InsideFace(lines, face, {m.x - 20 * n.x, m.y - 20 * n.y}, lk);
    if (left >= 0 && right >= 0 && left != right) return left == 1 ? 1 : -1;
    // Not closed: the side of the mean of the face's line ends.
    double sx = 0, sy = 0;
    int count = 0;
    const auto add = [&](const RoofLineFields& v) {
        if (v[6] == 0 || v[6] / 100 != face) return;
        sx += v[0] + v[3];
        sy += v[1] + v[4];
        count += 2;
    };
    if (lk) {
        for (int r : FaceLinesOf(*lk, face)) add(Line(lines, r));
    } else {
        for (const RoofLineFields& v : lines) add(v);
    }
    if (count == 0) return 0;
    const double side = (sx / count - m.x) * n.x + (sy / count - m.y) * n.y;
    return side > 1 ? 1 : side < -1 ? -1 : 0;
}

// The plane of a roof face (heights in mm above ground), taken through three
// of its line ends; not valid for a face upright in plan or of no area.
struct FacePlane {
    int face = 0;
    bool valid = false;
    double x0 = 0, y0 = 0, z0 = 0, a = 0, b = 0;  // z = z0 + a (x - x0) + b (y - y0)
};

std::vector<FacePlane> FacePlanes(const std::vector<RoofLineFields>& lines, const RoofKindPlan& plan) {
    std::vector<std::vector<std::array<double, 3>>> ends;
    for (const RoofLineFields& v : lines) {
        if (v[6] <= 0) continue;
        const size_t f = size_t(v[6] / 100);
        if (ends.size() <= f) ends.resize(f + 1);
        ends[f].push_back({double(v[0]), double(v[1]), HeightMm(plan, v[2])});
        ends[f].push_back({double(v[3]), double(v[4]), HeightMm(plan, v[5])});
    }
    std::vector<FacePlane> planes(ends.size());
    for (size_t f = 0; f < ends.size(); ++f) {
        FacePlane& p = planes[f];
        p.face = int(f);
        const auto& e = ends[f];
        if (e.size() < 4) continue;
        // The end farthest from the first, then the one spanning the largest triangle.
        const auto& p0 = e[0];
        size_t i1 = 0, i2 = 0;
        double far = 0, area = 0;
        for (size_t k = 1; k < e.size(); ++k) {
            const double d = std::hypot(e[k][0] - p0[0], e[k][1] - p0[1]);
            if (d > far) far = d, i1 = k;
        }
        const double ux = e[i1][0] - p0[0], uy = e[i1][1] - p0[1];
        for (size_t k = 1; k < e.size(); ++k) {
            const double c = std::abs(ux * (e[k][1] - p0[1]) - uy * (e[k][0] - p0[0]));
            if (c > area) area = c, i2 = k;
        }
        if (far < 1 || area < far) continue;  // upright or no area
        const double vx = e[i2][0] - p0[0], vy = e[i2][1] - p0[1];
        const double dz1 = e[i1][2] - p0[2], dz2 = e[i2][2] - p0[2];
        const double det = ux * vy - uy * vx;
        p.a = (dz1 * vy - dz2 * uy) / det;
        p.b = (ux * dz2 - vx * dz1) / det;
        p.x0 = p0[0], p.y0 = p0[1], p.z0 = p0[2];
        p.valid = true;
    }
    return planes;
}

// Whether a roof face other than `own` lies over b no higher than the height
// h (mm) and the rise of 78 units at 45 degrees, in the band of storey n. The
// space beyond the line is then roofed at the line's own level (two roofs of
// the storey meet there) or below it (the line's eave hangs over a lower roof
// of the storey, whose walls stop under that roof): no wall rises to the line.
bool RoofedNoHigher(const std::vector<RoofLineFields>& lines, const RoofKindPlan& plan,
                    const std::vector<FacePlane>& planes, int own, Vec b, double h, int n,
                    const JudgeLookup* lk = nullptr) {
    const double tolerance = 78 * plan.module / 960.0;
    const auto roofs = [&](const FacePlane& p) {
        if (!p.valid || p.face == own) return false;
        const double z = p.z0 + p.a * (b.x - p.x0) + p.b * (b.y - p.y0);
        if (z - h > tolerance || RoofStoreyAt(plan, static_cast<int>(std::lround(z))) != n) return false;
        return InsideFace(lines, p.face, b, lk) == 1;
    };
    if (lk) {
        // Inside a face's outline (crossings on both sides) lies within its extent.
        lk->faceBoxes.Holding(b.x, b.y, lk->found);
        for (int f : lk->found)
            if (size_t(f) < planes.size() && roofs(planes[size_t(f)])) return true;
        return false;
    }
    for (const FacePlane& p : planes)
        if (roofs(p)) return true;
    return false;
}

bool RoomHolds(const std::array<int16_t, 8>& r, int bx, int by) {
    if (r[4] == 0 || std::abs(r[4]) > 100) return false;
    if (r[7] >= 10000) return InPlanTriangle(r[0], r[1], r[2], r[3], r[5], r[6], bx, by, true);
    return r[0] <= bx && bx <= r[2] && r[1] <= by && by <= r[3];
}

// Whether the element is a column (kinds 3, 9, 10, 12 to 17): a post at its
// first end, its second end stored (0, 0) and no part of it.
bool IsColumn(const std::array<int16_t, 9>& e) {
    const int k = e[4] % 100;
    return k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17);
}

// The second end of an element as it stands in the plan: a column's is its first.
int16_t EndX(const std::array<int16_t, 9>& e) { return IsColumn(e) ? e[0] : e[2]; }
int16_t EndY(const std::array<int16_t, 9>& e) { return IsColumn(e) ? e[1] : e[3]; }

// The offset of an element from the station s, measured towards `beyond`,
// when it runs along the line (direction u) past the station; false else (a
// column runs along nothing).
bool AlongTheLine(const std::array<int16_t, 9>& e, Vec s, Vec u, Vec beyond, double& d) {
    const double ex = EndX(e) - e[0], ey = EndY(e) - e[1], len = std::hypot(ex, ey);
    if (len < 1 || std::abs(ex * u.y - ey * u.x) > 0.02 * len) return false;
    const double t = ((s.x - e[0]) * ex + (s.y - e[1]) * ey) / (len * len);
    if (t < 0 || t > 1) return false;
    d = (e[0] - s.x) * beyond.x + (e[1] - s.y) * beyond.y;
    return true;
}

// Whether the porches and balconies of storey n, the band holding the line
// `l`, are the outside beyond it: they are for a roof of that storey (the
// line's floor digit, field 8); a lower roof reaching up into the band (its
// ridge, a lean-to's high edge) has them as a floor of the storey above it,
// standing on what its own storey carries, and meets that as the storey.
bool OpenFloorsOutside(const RoofLineFields& l, int n) {
    const int floor = l[7] % 10;
    return !(floor >= 1 && floor < n);
}

// What storey n holds at the point b, 78 units beyond the station s of a
// line running along u: a room, an element holding b, or a wall-like element
// running along the line between it and b (a wall of the storey on the line
// itself is the one the roof stands on, and does not count).
// The rooms and elements of storey n a station's tests can find: with the
// lookup those filed near the station and the point beyond it, else all.
template <typename Row, typename Test>
bool AnyNear(const std::vector<Row>& rows, const shared::geometry::BoxGrid* grid, Vec s, Vec b,
             std::vector<int>& found, const Test& test) {
    if (!grid) {
        for (const Row& r : rows) {
            ++RoofJudgingRowsTried;
            if (test(r)) return true;
        }
        return false;
    }
    grid->Meeting(std::min(s.x, b.x), std::min(s.y, b.y), std::max(s.x, b.x), std::max(s.y, b.y), found);
    for (int i : found) {
        ++RoofJudgingRowsTried;
        if (test(rows[size_t(i)])) return true;
    }
    return false;
}

bool StoreyBeyond(const RoofKindPlan& plan, int n, Vec s, Vec u, Vec beyond, bool openOutside,
                  const JudgeLookup* lk = nullptr, bool eave = false) {
    const Vec b{s.x + 78 * beyond.x, s.y + 78 * beyond.y};
    const int bx = static_cast<int>(std::lround(b.x)), by = static_cast<int>(std::lround(b.y));
    // For an eave, the point as far on its other side: a room holding it
    // too runs on across the eave (in under a higher roof over both), so no
    // wall of it stands there.
    const int ox = static_cast<int>(std::lround(s.x - 78 * beyond.x));
    const int oy = static_cast<int>(std::lround(s.y - 78 * beyond.y));
    std::vector<int> scratch;
    std::vector<int>& found = lk ? lk->found : scratch;
    // With `openOutside`, a porch (ポーチ, type 6) or a balcony (ベランダ, 18)
    // is a floor open to the sky with no walls of its own: the house's
    // outside, as every other test of the plan takes it, so no wall of the
    // storey rises beyond the line there.
    if (AnyNear(plan.rooms[size_t(n)], lk ? &lk->rooms[size_t(n)] : nullptr, s, b, found,
                [&](const std::array<int16_t, 8>& r) {
                    return !(openOutside && (r[4] == 6 || r[4] == 18)) && RoomHolds(r, bx, by) &&
                           !(eave && RoomHolds(r, ox, oy));
                }))
        return true;
    return AnyNear(plan.elements[size_t(n)], lk ? &lk->elements[size_t(n)] : nullptr, s, b, found,
                   [&](const std::array<int16_t, 9>& e) {
                       const int f5 = e[4];
                       if (f5 == 0 || f5 == 6 || f5 == 18 || f5 < -100 || f5 > 100) return false;
                       if (e[7] >= 10000) return InPlanTriangle(e[0], e[1], e[2], e[3], e[5], e[6], bx, by, false);
                       if (e[0] <= b.x && b.x <= EndX(e) && e[1] <= b.y && b.y <= EndY(e)) return true;
                       // An element running along the line, beyond it and no further than b.
                       double d = 0;
                       return AlongTheLine(e, s, u, beyond, d) && d >= 1 && d <= 78;
                   });
}

// Whether a storey above the line's storey rises there: one of its walls (or
// any element of a wall: a door, a window) stands on the line, within 40
// units of it on the face's side or up to 78 beyond, or a room or element of
// it holds the point 78 beyond. The roof then meets the walls that carry
// that storey, whatever the line's own storey holds.
bool StoreyAboveRises(const RoofKindPlan& plan, int m, Vec s, Vec u, Vec beyond, const JudgeLookup* lk = nullptr) {
    const Vec b{s.x + 78 * beyond.x, s.y + 78 * beyond.y};
    const int bx = static_cast<int>(std::lround(b.x)), by = static_cast<int>(std::lround(b.y));
    std::vector<int> scratch;
    std::vector<int>& found = lk ? lk->found : scratch;
    if (AnyNear(plan.rooms[size_t(m)], lk ? &lk->rooms[size_t(m)] : nullptr, s, b, found,
                [&](const std::array<int16_t, 8>& r) { return RoomHolds(r, bx, by); }))
        return true;
    return AnyNear(plan.elements[size_t(m)], lk ? &lk->elements[size_t(m)] : nullptr, s, b, found,
                   [&](const std::array<int16_t, 9>& e) {
                       if (e[4] == 0) return false;
                       if (e[7] >= 10000)
                           return std::abs(e[4]) <= 100 &&
                                  InPlanTriangle(e[0], e[1], e[2], e[3], e[5], e[6], bx, by, false);
                       double d = 0;
                       return AlongTheLine(e, s, u, beyond, d) && d >= -40 && d <= 78;
                   });
}

// The lookup of a pass over `lines` on `plan`.
void FileForJudging(JudgeLookup& lk, const std::vector<RoofLineFields>& lines, const RoofKindPlan& plan) {
    using shared::geometry::BoxGrid;
    std::unordered_map<int, std::array<double, 4>> extent;
    for (int r = 1; r <= LastLine(lines); ++r) {
        const RoofLineFields& v = Line(lines, r);
        if (v[6] == 0) continue;
        const int f = v[6] / 100;
        lk.faceLines[f].push_back(r);
        const auto it = extent.find(f);
        const double x0 = std::min(v[0], v[3]), y0 = std::min(v[1], v[4]), x1 = std::max(v[0], v[3]),
                     y1 = std::max(v[1], v[4]);
        if (it == extent.end()) extent[f] = {x0, y0, x1, y1};
        else it->second = {std::min(it->second[0], x0), std::min(it->second[1], y0), std::max(it->second[2], x1),
                           std::max(it->second[3], y1)};
    }
    std::vector<BoxGrid::Box> faces;
    for (const auto& [f, e] : extent)
        if (f >= 0) faces.push_back({e[0], e[1], e[2], e[3], f});
    lk.faceBoxes = BoxGrid::Over(faces);
    for (int n = 1; n <= RoofKindPlan::Floors; ++n) {
        // A room or element by its extent, a little widened (a triangle's
        // crossing is rounded); an element also by how far from it a
        // station may stand for it to run along the station's line: 78
        // beyond, its slant of up to 2 % over its length added.
        std::vector<BoxGrid::Box> rooms, elements;
        const auto box = [](std::vector<BoxGrid::Box>& out, const auto& v, int vx2, int vy2, bool triangle,
                            double widen, int id) {
            double x0 = std::min<double>(v[0], vx2), x1 = std::max<double>(v[0], vx2);
            double y0 = std::min<double>(v[1], vy2), y1 = std::max<double>(v[1], vy2);
            if (triangle) {
                x0 = std::min<double>(x0, v[5]), x1 = std::max<double>(x1, v[5]);
                y0 = std::min<double>(y0, v[6]), y1 = std::max<double>(y1, v[6]);
            }
            out.push_back({x0 - widen, y0 - widen, x1 + widen, y1 + widen, id});
        };
        const auto& R = plan.rooms[size_t(n)];
        for (size_t i = 0; i < R.size(); ++i) box(rooms, R[i], R[i][2], R[i][3], R[i][7] >= 10000, 2, int(i));
        const auto& E = plan.elements[size_t(n)];
        for (size_t i = 0; i < E.size(); ++i) {
            // A column by its post alone, not by a box reaching its stored (0, 0).
            const int x2 = EndX(E[i]), y2 = EndY(E[i]);
            const double len = std::hypot(double(x2) - E[i][0], double(y2) - E[i][1]);
            box(elements, E[i], x2, y2, E[i][7] >= 10000, 84 + 0.025 * len, int(i));
        }
        lk.rooms[size_t(n)] = BoxGrid::Over(rooms);
        lk.elements[size_t(n)] = BoxGrid::Over(elements);
    }
}

}  // namespace

RoofKindPlan RoofKindPlanOf(int module, const std::function<int(int)>& setting,
                            const base::Table<int16_t, 3>& elements, const std::function<int(int)>& elementNext,
                            const base::Table<int16_t, 3>& rooms, const std::function<int(int)>& roomNext) {
    RoofKindPlan p;
    p.module = module;
    for (int k = 1; k <= 15; ++k) p.settings[size_t(k)] = setting(k);
    for (int f = 1; f <= RoofKindPlan::Floors; ++f) {
        if (elements.size() != 0 && elements.InBounds(9, f, elements.UBound(3))) {
            const int last = std::min(elementNext(f) - 1, elements.UBound(3));
            const bool whole = elements.LBound(1) <= 1;  // fields 1..9 of a record side by side
            for (int i = std::max(1, elements.LBound(3)); i <= last; ++i) {
                std::array<int16_t, 9> v{};
                if (whole) {
                    const int16_t* row = &elements(1, f, i);
                    std::copy(row, row + 9, v.begin());
                } else {
                    for (int k = 0; k < 9; ++k) v[size_t(k)] = elements(k + 1, f, i);
                }
                if (v[4] != 0) p.elements[size_t(f)].push_back(v);
            }
        }
        if (rooms.size() != 0 && rooms.InBounds(8, f, rooms.UBound(3))) {
            const int last = std::min(roomNext(f) - 1, rooms.UBound(3));
            const bool whole = rooms.LBound(1) <= 1;
            for (int i = std::max(1, rooms.LBound(3)); i <= last; ++i) {
                std::array<int16_t, 8> v{};
                if (whole) {
                    const int16_t* row = &rooms(1, f, i);
                    std::copy(row, row + 8, v.begin());
                } else {
                    for (int k = 0; k < 8; ++k) v[size_t(k)] = rooms(k + 1, f, i);
                }
                if (v[4] != 0) p.rooms[size_t(f)].push_back(v);
            }
        }
    }
    return p;
}

int RoofStoreyAt(const RoofKindPlan& plan, int h) {
    const int floors = Floors(plan);
    for (int n = 1; n <= floors; ++n)
        if (StoreyLow(plan, n) <= h && h <= StoreyHigh(plan, n)) return n;
    return 0;
}

bool InPlanTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double x, double y,
                    bool roundCrossing) {
    if (x == x3 && y == y3) return false;
    const double a1 = y2 - y1, b1 = x1 - x2, c1 = (y2 - y1) * x1 - (x2 - x1) * y1;
    const double a2 = y3 - y, b2 = x - x3, c2 = (y3 - y) * x - (x3 - x) * y;
    const double d = a1 * b2 - b1 * a2;
    if (d == 0) return false;
    const double ix = (c1 * b2 - c2 * b1) / d, iy = (a1 * c2 - c1 * a2) / d;
    const double rx = roundCrossing ? base::Round(ix) : ix, ry = roundCrossing ? base::Round(iy) : iy;
    if (!(std::min(x3, rx) <= x && x <= std::max(x3, rx) && std::min(y3, ry) <= y && y <= std::max(y3, ry)))
        return false;
    return std::min(x1, x2) <= ix && ix <= std::max(x1, x2) && std::min(y1, y2) <= iy && iy <= std::max(y1, y2);
}

// A roof line runs along a wall where the plan rises on the side away from
// the face the line bounds: a room of the storey at its height there, or a
// wall standing beyond the line, not roofed at the line's own level or below
// it by another face (where two roofs of the storey meet, or where the line
// hangs over a lower roof of the storey); or a storey above whose
// wall stands on the line or which rises beyond it. The wall under an eave
// stands on the line and the rooms under the roof lie on the face's side, so
// neither makes an eave a wall junction. The line is judged at stations
// along its whole length; a line with any station where nothing rises stays
// what it is (an eave that passes a wall for part of its length keeps its
// gutter), its ends as far as its face's overhang (field 8's eaves) apart, where a
// line drawn over the eaves outline runs past the wall it meets (a quarter
// of the line at most at either end).
namespace {

bool AlongWall(const std::vector<RoofLineFields>& lines, int record, int kind, const RoofKindPlan& plan,
               JudgeLookup* lk) {
    const RoofLineFields& l = Line(lines, record);
    const int X1 = l[0], Y1 = l[1], Z1 = l[2], X2 = l[3], Y2 = l[4], Z2 = l[5];
    const int h1 = R(plan.module / 960.0 * S(6150LL - Z1));
    const int h2 = R(plan.module / 960.0 * S(6150LL - Z2));
    const int h = (kind == 2 || kind == 7) ? R(S(static_cast<long long>(h1) + h2) / 2.0 + 4) : h1;
    const int n = RoofStoreyAt(plan, h);
    if (n == 0) return false;
    const int floors = Floors(plan);
    // The storeys above the line: those above the storey of its lowest
    // point (a verge of a lower roof rises into the storey above).
    const int low = RoofStoreyAt(plan, std::min(h1, h2));
    const int above = (low == 0 ? n : std::min(low, n)) + 1;
    const bool openOutside = OpenFloorsOutside(l, n);
    const Vec a{double(X1), double(Y1)}, b{double(X2), double(Y2)};
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1) return false;
    const Vec u{(b.x - a.x) / len, (b.y - a.y) / len};
    const Vec left{-u.y, u.x};
    const int face = l[6] / 100;
    const int faceSide = FaceSide(lines, face, a, b, left, lk);
    // Beyond the line: the side away from the face; both sides when the face
    // does not tell.
    std::vector<Vec> sides;
    if (faceSide <= 0) sides.push_back(left);
    if (faceSide >= 0) sides.push_back({-left.x, -left.y});
    const int stations = std::clamp(static_cast<int>(std::ceil(len / 48)), 3, 64);
    // A line drawn over the eaves outline runs on past the walls at its ends
    // by its overhang: those free ends do not keep it from the wall.
    int eaves = 0;
    if (lk) {
        for (int r : FaceLinesOf(*lk, face)) {
            const RoofLineFields& v = Line(lines, r);
            if (v[6] > 0) eaves = std::max(eaves, v[7] / 10);
        }
    } else {
        for (const RoofLineFields& v : lines)
            if (v[6] > 0 && v[6] / 100 == l[6] / 100) eaves = std::max(eaves, v[7] / 10);
    }
    // A level ridge (a lean-to's high edge) is let off its overhang at either
    // end whatever its length, so a short edge and a long one running the
    // same way past the wall store one kind; the stretches along it are the
    // programs' own to judge. An eave or verge keeps a quarter of its
    // length at most, so a short one touching a wall stays what it is.
    const double allowance = eaves * 960.0 / plan.module + 48;
    const double overhang = kind == 3 ? allowance : std::min(allowance, len / 4);
    std::vector<FacePlane> planes;
    bool planesMade = false;
    for (const Vec& beyond : sides) {
        bool all = true, any = false;
        for (int k = 0; k < stations && all; ++k) {
            const double t = (k + 0.5) / stations;
            const bool freeEnd = std::min(t, 1 - t) * len <= overhang;
            const Vec s{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            bool here = false;
            for (int m = above; m <= floors && !here; ++m) here = StoreyAboveRises(plan, m, s, u, beyond, lk);
            if (!here && StoreyBeyond(plan, n, s, u, beyond, openOutside, lk, kind == 1)) {
                if (lk) {
                    if (!lk->planesMade) lk->planes = FacePlanes(lines, plan), lk->planesMade = true;
                } else if (!planesMade) {
                    planes = FacePlanes(lines, plan), planesMade = true;
                }
                here = !RoofedNoHigher(lines, plan, lk ? lk->planes : planes, face,
                                       {s.x + 78 * beyond.x, s.y + 78 * beyond.y}, h1 + t * (h2 - h1), n, lk);
            }
            any = any || here;
            all = here || freeEnd;
        }
        if (all && any) return true;
    }
    return false;
}

}  // namespace

bool RoofLineAlongWall(const std::vector<RoofLineFields>& lines, int record, int kind, const RoofKindPlan& plan) {
    return AlongWall(lines, record, kind, plan, nullptr);
}

namespace {

// The stretches of one line; with `lk` the plan and the roof's faces as filed
// for a pass (the faces' planes made there on first need), else gone over
// at every station.
std::vector<std::pair<double, double>> WallStretches(const std::vector<RoofLineFields>& lines, int record,
                                                     const RoofKindPlan& plan, JudgeLookup* lk) {
    std::vector<std::pair<double, double>> out;
    if (record < 1 || record > LastLine(lines)) return out;
    const RoofLineFields& l = Line(lines, record);
    if (l[6] <= 0) return out;
    // A level line, or a verge (a sloped edge of its face, kind 2 or 7).
    const bool level = l[2] == l[5];
    if (!level && l[6] % 100 != 2 && l[6] % 100 != 7) return out;
    const int h1 = R(plan.module / 960.0 * S(6150LL - l[2]));
    const int h2 = R(plan.module / 960.0 * S(6150LL - l[5]));
    // As the kind rule judges a verge: the storey of its middle, and the
    // storeys above that of its lowest point (a lower roof's verge rises
    // into the storey above); a level line the storey of its height.
    const int h = level ? h1 : R(S(static_cast<long long>(h1) + h2) / 2.0 + 4);
    const int n = RoofStoreyAt(plan, h);
    const int floors = Floors(plan);
    if (n == 0) return out;
    const int low = RoofStoreyAt(plan, std::min(h1, h2));
    const int above = (low == 0 ? n : std::min(low, n)) + 1;
    const bool openOutside = OpenFloorsOutside(l, n);
    const Vec a{double(l[0]), double(l[1])}, b{double(l[3]), double(l[4])};
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1) return out;
    const Vec u{(b.x - a.x) / len, (b.y - a.y) / len};
    const Vec left{-u.y, u.x};
    const int faceSide = FaceSide(lines, l[6] / 100, a, b, left, lk);
    std::vector<Vec> sides;
    if (faceSide <= 0) sides.push_back(left);
    if (faceSide >= 0) sides.push_back({-left.x, -left.y});
    // Stations about 8 units apart; each stands for its share of the line.
    const int stations = std::clamp(static_cast<int>(std::ceil(len / 8)), 3, 4096);
    const double half = plan.settings[8] / 2.0 * 960.0 / plan.module / len;
    std::vector<FacePlane> planes;
    bool planesMade = false;
    double from = -1;
    for (int k = 0; k <= stations; ++k) {
        bool here = false;
        if (k < stations) {
            const double t = (k + 0.5) / stations;
            const Vec s{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            for (const Vec& beyond : sides) {
                for (int m = above; m <= floors && !here; ++m) here = StoreyAboveRises(plan, m, s, u, beyond, lk);
                if (!here && StoreyBeyond(plan, n, s, u, beyond, openOutside, lk)) {
                    if (lk) {
                        if (!lk->planesMade) lk->planes = FacePlanes(lines, plan), lk->planesMade = true;
                    } else if (!planesMade) {
                        planes = FacePlanes(lines, plan), planesMade = true;
                    }
                    here = !RoofedNoHigher(lines, plan, lk ? lk->planes : planes, l[6] / 100,
                                           {s.x + 78 * beyond.x, s.y + 78 * beyond.y}, h1 + t * (h2 - h1), n, lk);
                }
                if (here) break;
            }
        }
        if (here && from < 0) from = double(k) / stations;
        if (!here && from >= 0) {
            const double t0 = from > 0 ? std::max(0.0, from - half) : 0.0;
            const double t1 = k < stations ? std::min(1.0, double(k) / stations + half) : 1.0;
            if (!out.empty() && t0 <= out.back().second) out.back().second = t1;
            else out.push_back({t0, t1});
            from = -1;
        }
    }
    return out;
}

}  // namespace

std::vector<std::pair<double, double>> RoofLineWallStretches(const std::vector<RoofLineFields>& lines, int record,
                                                             const RoofKindPlan& plan, bool overAll) {
    if (overAll) return WallStretches(lines, record, plan, nullptr);
    // The plan's rooms and elements and the roof's faces, filed once for the
    // line's stations instead of gone over at every one of them.
    JudgeLookup filed;
    FileForJudging(filed, lines, plan);
    return WallStretches(lines, record, plan, &filed);
}

struct RoofStretchFiling::Filed {
    const std::vector<RoofLineFields>& lines;
    const RoofKindPlan& plan;
    JudgeLookup lk;
};

RoofStretchFiling::RoofStretchFiling(const std::vector<RoofLineFields>& lines, const RoofKindPlan& plan)
    : f_(new Filed{lines, plan, {}}) {
    FileForJudging(f_->lk, lines, plan);
}

RoofStretchFiling::~RoofStretchFiling() = default;

std::vector<std::pair<double, double>> RoofStretchFiling::operator()(int record) const {
    return WallStretches(f_->lines, record, f_->plan, &f_->lk);
}

namespace {

RoofEndNeighbours EndNeighbours(const std::vector<RoofLineFields>& lines, const std::array<int, 6>& e, int face,
                                int record, const JudgeLookup* lk) {
    RoofEndNeighbours out;
    auto meets = [](int x, int y, int z, int x2, int y2, int z2) {
        return std::abs(S(static_cast<long long>(x) - x2)) < 10 && std::abs(S(static_cast<long long>(y) - y2)) < 10 &&
               std::abs(S(static_cast<long long>(z) - z2)) < 10;
    };
    const std::vector<int>* own = lk ? &FaceLinesOf(*lk, face) : nullptr;
    const int count = own ? int(own->size()) : LastLine(lines);
    for (int k = 0; k < count; ++k) {
        const int j = own ? (*own)[size_t(k)] : k + 1;
        const RoofLineFields& v = Line(lines, j);
        const int f7 = v[6];
        if (j == record || f7 == 0 || f7 / 100 != face) continue;
        const int kind = f7 % 100;
        if (meets(e[0], e[1], e[2], v[0], v[1], v[2])) out.record1 = j, out.touch1 = 1, out.far1 = v[5], out.kind1 = kind;
        if (meets(e[0], e[1], e[2], v[3], v[4], v[5])) out.record1 = j, out.touch1 = 2, out.far1 = v[2], out.kind1 = kind;
        if (meets(e[3], e[4], e[5], v[0], v[1], v[2])) out.far2 = v[5], out.kind2 = kind;
        if (meets(e[3], e[4], e[5], v[3], v[4], v[5])) out.far2 = v[2], out.kind2 = kind;
    }
    return out;
}

}  // namespace

RoofEndNeighbours RoofLineEndNeighbours(const std::vector<RoofLineFields>& lines, const std::array<int, 6>& e,
                                        int face, int record) {
    return EndNeighbours(lines, e, face, record, nullptr);
}

namespace {

void SetKind(std::vector<RoofLineFields>& lines, int record, int kind) {
    int16_t& f7 = lines[size_t(record - 1)][6];
    f7 = base::I16(kind + 100LL * (f7 / 100));
}

std::array<int, 6> EndsOf(const RoofLineFields& v) { return {v[0], v[1], v[2], v[3], v[4], v[5]}; }

double PlanLength(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

}  // namespace

namespace {

void Shape(std::vector<RoofLineFields>& lines, int record, int kind, const JudgeLookup* lk) {
    const RoofLineFields& v = Line(lines, record);
    const int face = v[6] / 100;
    if (kind == 3) {
        const std::array<int, 6> e = EndsOf(v);
        const RoofEndNeighbours nb = EndNeighbours(lines, e, face, record, lk);
        const bool down1 = nb.touch1 != 0 && nb.far1 > e[2];
        const bool down2 = nb.kind2 != 0 && nb.far2 > e[5];
        const bool ridge = (down1 && down2) || (down1 && nb.kind1 != 2) || (down2 && nb.kind2 != 2);
        SetKind(lines, record, ridge ? 3 : 1);
        return;
    }
    if (kind != 4 && kind != 5) return;
    std::array<int, 6> e = EndsOf(v);
    if (e[2] < e[5]) {
        std::swap(e[0], e[3]);
        std::swap(e[1], e[4]);
        std::swap(e[2], e[5]);
    }
    const RoofEndNeighbours nb = EndNeighbours(lines, e, face, record, lk);
    if (nb.touch1 == 0) return;
    const RoofLineFields& L = Line(lines, nb.record1);
    const int lbx = nb.touch1 == 1 ? L[3] : L[0];
    const int lby = nb.touch1 == 1 ? L[4] : L[1];
    const int d1 = R(PlanLength(e[0], e[1], e[3], e[4]));
    const int d2 = R(PlanLength(L[0], L[1], L[3], L[4]));
    const int d3 = R(std::sqrt(double(d1) * d1 + double(d2) * d2));
    const int d4 = R(PlanLength(e[3], e[4], lbx, lby));
    SetKind(lines, record, (d4 > d3 && nb.kind1 == 1) ? 5 : 4);
}

}  // namespace

void JudgeRoofLineShape(std::vector<RoofLineFields>& lines, int record, int kind) { Shape(lines, record, kind, nullptr); }

namespace {

// Whether the level line `record` is the foot of a hip-gable wall: at each of
// its ends a sloped line starts and rises along it in plan
// (the gable above the hip face's top edge). The wall there stands on the
// roof, not on the plan, so no wall test finds it; a 壁付 given to it by hand
// stays.
bool HipGableFoot(const std::vector<RoofLineFields>& lines, int record) {
    const RoofLineFields& v = Line(lines, record);
    const double ax = v[0], ay = v[1], bx = v[3], by = v[4];
    const double len = std::hypot(bx - ax, by - ay);
    if (len < 1 || v[2] != v[5]) return false;
    const auto onLine = [&](double x, double y) {
        const double t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (len * len);
        if (t < 0 || t > 1) return false;
        return std::abs((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / len < 10;
    };
    const auto rises = [&](int x, int y, int z) {
        for (int j = 1; j <= LastLine(lines); ++j) {
            const RoofLineFields& w = Line(lines, j);
            const int k = w[6] % 100;
            if (j == record || w[6] <= 0 || (k != 2 && k != 7)) continue;
            for (int e = 0; e < 2; ++e) {
                const int16_t* near = e == 0 ? &w[0] : &w[3];
                const int16_t* far = e == 0 ? &w[3] : &w[0];
                if (std::abs(near[0] - x) < 10 && std::abs(near[1] - y) < 10 && std::abs(near[2] - z) < 10 &&
                    far[2] < near[2] && onLine(far[0], far[1]))
                    return true;
            }
        }
        return false;
    };
    return rises(v[0], v[1], v[2]) && rises(v[3], v[4], v[5]);
}

}  // namespace

namespace {

// The pass; `shapes` false leaves ridges, hips and valleys that no wall test
// changes as they are (the reading of a stored plan: no older tidy-up judged
// them otherwise, and a kind set by hand there stays until the next pick).
void JudgeKinds(std::vector<RoofLineFields>& lines, const RoofKindPlan& plan, bool shapes,
                const RoofHandSetKinds& handSet, bool overAll = false) {
    JudgeLookup filed;
    if (!overAll) FileForJudging(filed, lines, plan);
    JudgeLookup* lk = overAll ? nullptr : &filed;
    for (int i = 1; i <= LastLine(lines); ++i) {
        if (size_t(i - 1) < handSet.size() && handSet[size_t(i - 1)]) continue;  // the user's own kind
        const int k = Line(lines, i)[6] % 100;
        switch (k) {
            case 1: SetKind(lines, i, AlongWall(lines, i, 1, plan, lk) ? 6 : 1); break;
            case 2:
            case 7: SetKind(lines, i, AlongWall(lines, i, k, plan, lk) ? 7 : 2); break;
            case 3:
            case 6:
                // A level wall line is judged again like a ridge, so a stored
                // junction whose wall is gone returns to what its ends give.
                if (AlongWall(lines, i, 3, plan, lk) || (k == 6 && HipGableFoot(lines, i))) SetKind(lines, i, 6);
                else if (shapes || k == 6) Shape(lines, i, 3, lk);
                break;
            case 4:
            case 5:
                if (shapes) Shape(lines, i, k, lk);
                break;
            default: break;
        }
    }
}

}  // namespace

void JudgeRoofLineKinds(std::vector<RoofLineFields>& lines, const RoofKindPlan& plan,
                        const RoofHandSetKinds& handSet) {
    JudgeKinds(lines, plan, true, handSet);
}

void JudgeRoofLineKindsOverAll(std::vector<RoofLineFields>& lines, const RoofKindPlan& plan) {
    JudgeKinds(lines, plan, true, {}, true);
}

bool JudgeStoredRoofLineKinds(std::vector<RoofLineFields>& lines, const RoofKindPlan& plan,
                              const RoofHandSetKinds& handSet) {
    std::vector<RoofLineFields> judged = lines;
    try {
        JudgeKinds(judged, plan, false, handSet);
    } catch (const base::RunError&) {
        return false;  // values no pick could have stored: the kinds stay as read
    }
    bool changed = false;
    for (size_t i = 0; i < lines.size(); ++i)
        if (judged[i][6] != lines[i][6]) changed = true;
    lines = std::move(judged);
    return changed;
}

std::vector<RoofLineFields> RoofLinesOf(int last, const std::function<int16_t(int, int)>& at) {
    std::vector<RoofLineFields> out(size_t(std::max(0, last)));
    for (int r = 1; r <= last; ++r)
        for (int f = 1; f <= 9; ++f) out[size_t(r - 1)][size_t(f - 1)] = at(f, r);
    return out;
}

}  // namespace shared
