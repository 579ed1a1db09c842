#include "design/roof/roof_edit.h"

#include "base/numbers.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/roof/roof_state.h"
#include "design/rooms/room_rules.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/sk_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace design {

namespace {

int R(double v) { return base::CInt(v); }
// A sum or difference of stored values, in 16 bits.
int16_t S(long long v) { return base::I16(v); }

auto& Lines() { return RoofPlanData.lines; }
auto& Tiles() { return RoofPlanData.faces; }

int Next(int k) { return RoofPlanNext.InBounds(1, 1, k) ? RoofPlanNext(1, 1, k) : 1; }
// The last record in use of table k (1 roof lines, 2 tile lines), within the table.
int LastRecord(int k) {
    const auto& t = k == 1 ? Lines() : Tiles();
    if (t.size() == 0) return 0;
    return std::min(Next(k) - 1, t.UBound(3));
}

int PS(int i) { return ProjectSettings.InBounds(i) ? ProjectSettings(i) : 0; }

}  // namespace

// ---- picking a line --------------------------------------------------------------------------

bool RoofLinePicked(int x1, int y1, int x2, int y2, int x, int y, int t) {
    if (!(x1 <= x + t && x2 >= x - t)) return false;
    if (x1 == x2 || y1 == y2) return y1 <= y + t && y2 >= y - t;
    const int dx = S(static_cast<long long>(x2) - x1), dy = S(static_cast<long long>(y2) - y1);
    if (std::abs(dx) >= std::abs(dy)) {
        const float s = static_cast<float>(dy) / static_cast<float>(std::abs(dx));
        const float yy = static_cast<float>(std::abs(S(static_cast<long long>(x) - x1))) * s + static_cast<float>(y1);
        return std::fabs(static_cast<float>(y) - yy) < 20.0f;
    }
    const float s = static_cast<float>(dx) / static_cast<float>(std::abs(dy));
    const float xx = static_cast<float>(std::abs(S(static_cast<long long>(y) - y1))) * s + static_cast<float>(x1);
    return std::fabs(static_cast<float>(x) - xx) < 20.0f;
}

RoofLineHit FindRoofLine(RoofPoint p, int floor) {
    auto& l = Lines();
    for (int r = 1; r <= LastRecord(1); ++r) {
        if (l(1, 7, r) == 0 || l(1, 8, r) % 10 != floor) continue;
        if (RoofLinePicked(l(1, 1, r), l(1, 2, r), l(1, 4, r), l(1, 5, r), p.x, p.y, 10)) return {1, r};
    }
    auto& t = Tiles();
    for (int r = 1; r <= LastRecord(2); ++r) {
        if (t(1, 7, r) == 0 || t(1, 8, r) != floor) continue;
        if (RoofLinePicked(t(1, 1, r), t(1, 2, r), t(1, 4, r), t(1, 5, r), p.x, p.y, 0)) return {2, r};
    }
    return {};
}

// ---- line settings -----------------------------------------------------------------------------

QString RoofKindName(int kind) {
    switch (kind) {
        case 1: return QStringLiteral("鼻隠し");
        case 2: return QStringLiteral("破風");
        case 3: return QStringLiteral("棟");
        case 4: return QStringLiteral("隅棟");
        case 5: return QStringLiteral("入隅");
        case 6: return QStringLiteral("壁付");
        default: return QStringLiteral("昇壁付");
    }
}

RoofLineSettings RoofLineSettingsOf(const RoofLineHit& hit) {
    RoofLineSettings s;
    if (hit.table != 1 && hit.table != 2) return s;
    auto& t = hit.table == 1 ? Lines() : Tiles();
    const int r = hit.record;
    if (hit.table == 2) {
        s.name = QStringLiteral("瓦線");
        s.eavesWidth = 0;
        s.eavesHeight = t(1, 9, r);
    } else {
        const int k = t(1, 7, r) % 100;
        if (k >= 1 && k <= 7) s.kind = k;
        s.name = RoofKindName(k);
        s.eavesWidth = t(1, 8, r) / 10;
        s.eavesHeight = S(static_cast<long long>(t(1, 9, r)) - PS(1));
    }
    const int h1 = RoofHeightFromCode(t(1, 3, r), ModuleSize);
    const int h2 = RoofHeightFromCode(t(1, 6, r), ModuleSize);
    s.h1 = S(static_cast<long long>(h1) - PS(1));
    s.h2 = S(static_cast<long long>(h2) - PS(1));
    const double dx = S(static_cast<long long>(t(1, 4, r)) - t(1, 1, r));
    const double dy = S(static_cast<long long>(t(1, 5, r)) - t(1, 2, r));
    const double run = std::sqrt((dx / 480) * (dx / 480) + (dy / 480) * (dy / 480)) * 1000 * (ModuleSize / 2000.0);
    // A line of no length has no slope.
    s.slope = run == 0 ? 0.0 : std::abs(h1 - h2) / run;
    return s;
}

KindChoice KindChoiceFor(int current) {
    switch (current) {
        case 1: return {{1, 2}, 1};
        case 2: return {{4, 5, 6}, 4};
        case 3: return {{0, 2}, 0};
        case 4: return {{3, 5, 6}, 3};
        case 5: return {{3, 4, 6}, 3};
        case 6: return {{0, 1}, 0};
        default: return {{3, 4, 5}, 3};
    }
}

int KindOfOption(int option) {
    static const int kinds[7] = {1, 3, 6, 2, 4, 5, 7};
    return option >= 0 && option <= 6 ? kinds[option] : 0;
}

void SetRoofLineKind(int record, int kind) {
    auto& l = Lines();
    l(1, 7, record) = base::I16(kind + 100LL * (l(1, 7, record) / 100));
}

// ---- roof face deletion ---------------------------------------------------------------------------

namespace {

void Erase(platform::Canvas* cv, const base::Table<int16_t, 3>& t, int r) {
    if (!cv) return;
    cv->SetDrawMode(platform::draw_mode::CopyPen);
    cv->Line(t(1, 1, r) / 10.0, t(1, 2, r) / 10.0, t(1, 4, r) / 10.0, t(1, 5, r) / 10.0, platform::QBColor(15));
}

// The floor's roof and tile lines drawn again, so that lines under an erased
// one show whole.
void RedrawFloorRoof(platform::Canvas* cv, int floor) {
    if (!cv) return;
    cv->SetDrawMode(platform::draw_mode::CopyPen);
    auto& t = Tiles();
    for (int i = 1; i <= LastRecord(2); ++i) {
        if (t(1, 7, i) == 0 || t(1, 8, i) != floor) continue;
        shared::SkLine(*cv, t(1, 1, i), t(1, 2, i), t(1, 4, i), t(1, 5, i), 0);
    }
    for (int i = 1; i <= LastRecord(1); ++i) YaneLineDsp(*cv, i);
}

}  // namespace

RoofLineHit YaneDel(RoofPoint p, int floor, platform::Canvas* cv) {
    const RoofLineHit hit = FindRoofLine(p, floor);
    auto& l = Lines();
    auto& t = Tiles();
    if (hit.table == 1) {
        const int face = l(1, 7, hit.record) / 100;
        FaceDeletedFlag = 1;
        for (int i = 1; i <= LastRecord(1); ++i) {
            if (l(1, 7, i) == 0 || l(1, 7, i) / 100 != face) continue;
            Erase(cv, l, i);
            l(1, 7, i) = 0;
        }
        for (int i = 1; i <= LastRecord(2); ++i) {
            if (t(1, 7, i) == 0 || t(1, 7, i) != face) continue;
            Erase(cv, t, i);
            t(1, 7, i) = 0;
        }
    } else if (hit.table == 2) {
        Erase(cv, t, hit.record);
        t(1, 7, hit.record) = 0;
    } else {
        return hit;
    }
    RedrawFloorRoof(cv, floor);
    return hit;
}

namespace {

// Packs table k: live records closed up in order, the rest zeroed.
void Pack(base::Table<int16_t, 3>& t, int k) {
    const int last = LastRecord(k);
    int j = 1;
    for (int i = 1; i <= last; ++i) {
        if (t(1, 7, i) == 0) continue;
        if (j != i)
            for (int f = 1; f <= 9; ++f) t(1, f, j) = t(1, f, i);
        ++j;
    }
    for (int i = j; i <= last; ++i)
        for (int f = 1; f <= 9; ++f) t(1, f, i) = 0;
    RoofPlanNext(1, 1, k) = static_cast<int16_t>(j);
}

bool FaceInUse(int f) {
    auto& l = Lines();
    for (int i = 1; i <= LastRecord(1); ++i)
        if (l(1, 7, i) != 0 && l(1, 7, i) / 100 == f) return true;
    return false;
}

}  // namespace

void YaneTsume() {
    auto& l = Lines();
    auto& t = Tiles();
    const int counter = Next(3);
    // 1. The first face number not in use.
    int gap = 0;
    for (int f = 1;; ++f) {
        const bool used = FaceInUse(f);
        if (used && f >= counter - 1) break;
        if (!used) {
            gap = f;
            break;
        }
    }
    // 2. The faces above the gaps moved down.
    if (gap > 0) {
        int oldNo = gap, newNo = gap;
        bool changed = false;
        for (;;) {
            for (int i = 1; i <= LastRecord(1); ++i) {
                if (l(1, 7, i) / 100 != oldNo + 1) continue;
                l(1, 7, i) = base::I16(l(1, 7, i) % 100 + 100LL * newNo);
                changed = true;
            }
            if (changed)
                for (int i = 1; i <= LastRecord(2); ++i)
                    if (t(1, 7, i) == oldNo + 1) t(1, 7, i) = static_cast<int16_t>(newNo);
            if (oldNo + 1 < counter - 1) {
                ++oldNo;
                if (changed) {
                    ++newNo;
                    changed = false;
                }
            } else {
                break;
            }
        }
        int top = 0;
        for (int i = 1; i <= LastRecord(1); ++i) top = std::max(top, l(1, 7, i) / 100);
        RoofPlanNext(1, 1, 3) = static_cast<int16_t>(top + 1);
    }
    // 3-4. Both tables packed.
    Pack(l, 1);
    Pack(t, 2);
}

// ---- tidy-up after additions --------------------------------------------------------------------

bool NanameKabeChk(RoofPoint a, RoofPoint b, RoofPoint c, RoofPoint t) {
    RoomRow row{};
    row[0] = static_cast<int16_t>(a.x);
    row[1] = static_cast<int16_t>(a.y);
    row[2] = static_cast<int16_t>(b.x);
    row[3] = static_cast<int16_t>(b.y);
    row[5] = static_cast<int16_t>(c.x);
    row[6] = static_cast<int16_t>(c.y);
    return SankakuChk(row, t.x, t.y, false) == 1;
}

int RoofStoreyOf(int h) {
    const int floors = std::clamp<int>(PS(9), 0, MaxFloors);
    for (int n = 1; n <= floors; ++n) {
        // Floor 1's band starts at the foundation top.
        const int low = n == 1 ? PS(1) : S(static_cast<long long>(PS(1)) + PS(n));
        const int high = S(static_cast<long long>(PS(1)) + PS(n + 1));
        if (low <= h && h <= high) return n;
    }
    return 0;
}

namespace {

struct Vec {
    double x = 0, y = 0;
};

// Whether p lies inside the outline of roof face `face`, its lines taken as
// unordered segments: 1 inside, 0 outside, -1 when the lines close no
// outline around p (crossings of rays towards +x and -x, even-odd, disagree).
int InsideFace(int face, Vec p) {
    auto& l = Lines();
    bool right = false, left = false;
    for (int j = 1; j <= LastRecord(1); ++j) {
        const int f7 = l(1, 7, j);
        if (f7 == 0 || f7 / 100 != face) continue;
        const double ax = l(1, 1, j), ay = l(1, 2, j), bx = l(1, 4, j), by = l(1, 5, j);
        if ((ay > p.y) == (by > p.y)) continue;
        if (p.x < ax + (p.y - ay) * (bx - ax) / (by - ay)) right = !right;
        else left = !left;
    }
    return right != left ? -1 : right ? 1 : 0;
}

// The side of the line a-b (unit normal n to its left) on which its face
// lies: +1 left, -1 right, 0 when the outline does not tell (a face of one
// line, or lines that close no outline).
int FaceSide(int face, Vec a, Vec b, Vec n) {
    const Vec m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const int left = InsideFace(face, {m.x + 20 * n.x, m.y + 20 * n.y});
    const int right = InsideFace(face, {m.x - 20 * n.x, m.y - 20 * n.y});
    if (left >= 0 && right >= 0 && left != right) return left == 1 ? 1 : -1;
    // Not closed: the side of the mean of the face's line ends.
    auto& l = Lines();
    double sx = 0, sy = 0;
    int count = 0;
    for (int j = 1; j <= LastRecord(1); ++j) {
        const int f7 = l(1, 7, j);
        if (f7 == 0 || f7 / 100 != face) continue;
        sx += l(1, 1, j) + l(1, 4, j);
        sy += l(1, 2, j) + l(1, 5, j);
        count += 2;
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

double HeightMm(int code) { return ModuleSize / 960.0 * (6150.0 - code); }

std::vector<FacePlane> FacePlanes() {
    auto& l = Lines();
    std::vector<std::vector<std::array<double, 3>>> ends;
    for (int j = 1; j <= LastRecord(1); ++j) {
        const int f7 = l(1, 7, j);
        if (f7 <= 0) continue;
        const size_t f = size_t(f7 / 100);
        if (ends.size() <= f) ends.resize(f + 1);
        ends[f].push_back({double(l(1, 1, j)), double(l(1, 2, j)), HeightMm(l(1, 3, j))});
        ends[f].push_back({double(l(1, 4, j)), double(l(1, 5, j)), HeightMm(l(1, 6, j))});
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

// Whether a roof face other than `own` lies over b at about the height h (mm),
// within the rise of 78 units at 45 degrees, in the band of storey n. The
// space beyond the line is then roofed at the line's own level: two roofs of
// the storey meet there, no wall.
bool RoofedAtLevel(const std::vector<FacePlane>& planes, int own, Vec b, double h, int n) {
    const double tolerance = 78 * ModuleSize / 960.0;
    for (const FacePlane& p : planes) {
        if (!p.valid || p.face == own) continue;
        const double z = p.z0 + p.a * (b.x - p.x0) + p.b * (b.y - p.y0);
        if (std::abs(z - h) > tolerance || RoofStoreyOf(static_cast<int>(std::lround(z))) != n) continue;
        if (InsideFace(p.face, b) == 1) return true;
    }
    return false;
}

// What storey n holds at the point b, 78 units beyond the station s of a
// line running along u: a room, an element holding b, or a wall-like element
// running along the line between it and b (a wall on the line itself is the
// one the roof stands on, and does not count).
bool StoreyBeyond(int n, Vec s, Vec u, Vec beyond) {
    const Vec b{s.x + 78 * beyond.x, s.y + 78 * beyond.y};
    const int bx = static_cast<int>(std::lround(b.x)), by = static_cast<int>(std::lround(b.y));
    if (RoomTable.size() != 0 && RoomNext.InBounds(n) && RoomTable.InBounds(8, n, 1)) {
        const int lastRoom = std::min<int>(RoomNext(n) - 1, RoomTable.UBound(3));
        for (int i = 1; i <= lastRoom; ++i) {
            RoomRow r{};
            for (int k = 0; k < 8; ++k) r[size_t(k)] = RoomTable(k + 1, n, i);
            if (r[4] == 0 || std::abs(r[4]) > 100) continue;
            const bool in = r[7] >= 10000 ? SankakuChk(r, bx, by) == 1
                                          : (r[0] <= bx && bx <= r[2] && r[1] <= by && by <= r[3]);
            if (in) return true;
        }
    }
    if (PlanElementTable.size() == 0 || !PlanElementNext.InBounds(1, n)) return false;
    const int last = std::min<int>(PlanElementNext(1, n) - 1, PlanElementTable.UBound(3));
    for (int i = 1; i <= last; ++i) {
        const int f5 = PlanElementTable(5, n, i);
        if (f5 == 0 || f5 == 6 || f5 == 18 || f5 < -100 || f5 > 100) continue;
        const int f1 = PlanElementTable(1, n, i), f2 = PlanElementTable(2, n, i);
        const int f3 = PlanElementTable(3, n, i), f4 = PlanElementTable(4, n, i);
        if (PlanElementTable(8, n, i) >= 10000) {
            const RoofPoint a{f1, f2}, c3{f3, f4}, c{PlanElementTable(6, n, i), PlanElementTable(7, n, i)};
            if (NanameKabeChk(a, c3, c, {bx, by})) return true;
            continue;
        }
        if (f1 <= b.x && b.x <= f3 && f2 <= b.y && b.y <= f4) return true;
        // An element running along the line, beyond it and no further than b.
        const double ex = f3 - f1, ey = f4 - f2, len = std::hypot(ex, ey);
        if (len < 1 || std::abs(ex * u.y - ey * u.x) > 0.02 * len) continue;
        const double d = (f1 - s.x) * beyond.x + (f2 - s.y) * beyond.y;
        if (d < 1 || d > 78) continue;
        const double t = ((s.x - f1) * ex + (s.y - f2) * ey) / (len * len);
        if (t >= 0 && t <= 1) return true;
    }
    return false;
}

}  // namespace

// A roof line runs along a wall where the storey at its height rises on the
// side away from the face the line bounds: a room of the storey there, or a
// wall standing beyond the line, not roofed at the line's own level by
// another face (where two roofs of the storey meet). The wall under an eave
// stands on the line and the rooms under the roof lie on the face's side, so
// neither makes an eave a wall junction. The line is judged at stations along its whole
// length; a line with any station where nothing rises stays what it is (an
// eave that passes a wall for part of its length keeps its gutter).
bool YaneKabeChk(int record, int kind) {
    auto& l = Lines();
    const int X1 = l(1, 1, record), Y1 = l(1, 2, record), Z1 = l(1, 3, record);
    const int X2 = l(1, 4, record), Y2 = l(1, 5, record), Z2 = l(1, 6, record);
    const int h1 = R(ModuleSize / 960.0 * S(6150LL - Z1));
    const int h2 = R(ModuleSize / 960.0 * S(6150LL - Z2));
    const int h = (kind == 2 || kind == 7) ? R(S(static_cast<long long>(h1) + h2) / 2.0 + 4) : h1;
    const int n = RoofStoreyOf(h);
    if (n == 0) return false;
    const Vec a{double(X1), double(Y1)}, b{double(X2), double(Y2)};
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1) return false;
    const Vec u{(b.x - a.x) / len, (b.y - a.y) / len};
    const Vec left{-u.y, u.x};
    const int faceSide = FaceSide(l(1, 7, record) / 100, a, b, left);
    // Beyond the line: the side away from the face; both sides when the face
    // does not tell.
    std::vector<Vec> sides;
    if (faceSide <= 0) sides.push_back(left);
    if (faceSide >= 0) sides.push_back({-left.x, -left.y});
    const int stations = std::clamp(static_cast<int>(std::ceil(len / 48)), 3, 64);
    std::vector<FacePlane> planes;
    for (const Vec& beyond : sides) {
        bool all = true;
        for (int k = 0; k < stations && all; ++k) {
            const double t = (k + 0.5) / stations;
            const Vec s{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            all = StoreyBeyond(n, s, u, beyond);
            if (!all) break;
            if (planes.empty()) planes = FacePlanes();
            all = !RoofedAtLevel(planes, l(1, 7, record) / 100, {s.x + 78 * beyond.x, s.y + 78 * beyond.y},
                                 h1 + t * (h2 - h1), n);
        }
        if (all) return true;
    }
    return false;
}

EndNeighbours YaneEndFind(const RoofLineEnds& e, int face, int record) {
    EndNeighbours out;
    auto& l = Lines();
    auto meets = [](int x, int y, int z, int x2, int y2, int z2) {
        return std::abs(S(static_cast<long long>(x) - x2)) < 10 && std::abs(S(static_cast<long long>(y) - y2)) < 10 &&
               std::abs(S(static_cast<long long>(z) - z2)) < 10;
    };
    for (int j = 1; j <= LastRecord(1); ++j) {
        const int f7 = l(1, 7, j);
        if (j == record || f7 == 0 || f7 / 100 != face) continue;
        const int jx1 = l(1, 1, j), jy1 = l(1, 2, j), jz1 = l(1, 3, j);
        const int jx2 = l(1, 4, j), jy2 = l(1, 5, j), jz2 = l(1, 6, j);
        const int kind = f7 % 100;
        if (meets(e.x1, e.y1, e.z1, jx1, jy1, jz1)) out.record1 = j, out.touch1 = 1, out.far1 = jz2, out.kind1 = kind;
        if (meets(e.x1, e.y1, e.z1, jx2, jy2, jz2)) out.record1 = j, out.touch1 = 2, out.far1 = jz1, out.kind1 = kind;
        if (meets(e.x2, e.y2, e.z2, jx1, jy1, jz1)) out.far2 = jz2, out.kind2 = kind;
        if (meets(e.x2, e.y2, e.z2, jx2, jy2, jz2)) out.far2 = jz1, out.kind2 = kind;
    }
    return out;
}

namespace {
RoofLineEnds EndsOf(int r) {
    auto& l = Lines();
    return {l(1, 1, r), l(1, 2, r), l(1, 3, r), l(1, 4, r), l(1, 5, r), l(1, 6, r)};
}
double PlanLength(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}
}  // namespace

void YaneKindJudge(int record, int kind) {
    auto& l = Lines();
    const int face = l(1, 7, record) / 100;
    if (kind == 3) {
        const RoofLineEnds e = EndsOf(record);
        const EndNeighbours nb = YaneEndFind(e, face, record);
        const bool down1 = nb.touch1 != 0 && nb.far1 > e.z1;
        const bool down2 = nb.kind2 != 0 && nb.far2 > e.z2;
        const bool ridge = (down1 && down2) || (down1 && nb.kind1 != 2) || (down2 && nb.kind2 != 2);
        SetRoofLineKind(record, ridge ? 3 : 1);
        return;
    }
    if (kind != 4 && kind != 5) return;
    RoofLineEnds e = EndsOf(record);
    if (e.z1 < e.z2) {
        std::swap(e.x1, e.x2);
        std::swap(e.y1, e.y2);
        std::swap(e.z1, e.z2);
    }
    const EndNeighbours nb = YaneEndFind(e, face, record);
    if (nb.touch1 == 0) return;
    const int L = nb.record1;
    const int lbx = nb.touch1 == 1 ? l(1, 4, L) : l(1, 1, L);
    const int lby = nb.touch1 == 1 ? l(1, 5, L) : l(1, 2, L);
    const int d1 = R(PlanLength(e.x1, e.y1, e.x2, e.y2));
    const int d2 = R(PlanLength(l(1, 1, L), l(1, 2, L), l(1, 4, L), l(1, 5, L)));
    const int d3 = R(std::sqrt(double(d1) * d1 + double(d2) * d2));
    const int d4 = R(PlanLength(e.x2, e.y2, lbx, lby));
    SetRoofLineKind(record, (d4 > d3 && nb.kind1 == 1) ? 5 : 4);
}

void YaneSeiri() {
    auto& l = Lines();
    for (int i = 1; i <= LastRecord(1); ++i) {
        const int k = l(1, 7, i) % 100;
        switch (k) {
            case 1: SetRoofLineKind(i, YaneKabeChk(i, 1) ? 6 : 1); break;
            case 2:
            case 7: SetRoofLineKind(i, YaneKabeChk(i, k) ? 7 : 2); break;
            case 3:
            case 6:
                // A level wall line is judged again like a ridge, so a stored
                // junction whose wall is gone returns to what its ends give.
                if (YaneKabeChk(i, 3)) SetRoofLineKind(i, 6);
                else YaneKindJudge(i, 3);
                break;
            case 4:
            case 5: YaneKindJudge(i, k); break;
            default: break;
        }
    }
    LinesAddedFlag = 0;
}

// ---- one-step roofs -------------------------------------------------------------------------------

std::vector<OneStepFace> OneStepFaces(RoofPoint p1, RoofPoint p2, int form) {
    std::vector<OneStepFace> faces;
    if (form < 0 || form > 2) return faces;
    const int X1 = R(p1.x / 10.0), Y1 = R(p1.y / 10.0), X2 = R(p2.x / 10.0), Y2 = R(p2.y / 10.0);
    const int W = S(static_cast<long long>(X2) - X1), H = S(static_cast<long long>(Y2) - Y1);
    const float xm = static_cast<float>(S(static_cast<long long>(X1) + X2) / 2.0);
    const float ym = static_cast<float>(S(static_cast<long long>(Y1) + Y2) / 2.0);
    const float x1 = static_cast<float>(X1), y1 = static_cast<float>(Y1);
    const float x2 = static_cast<float>(X2), y2 = static_cast<float>(Y2);
    // X1 + H/2, X2 - H/2, Y1 + W/2, Y2 - W/2, the halves in double precision.
    const float xa = static_cast<float>(H / 2.0 + X1), xb = static_cast<float>(X2 - H / 2.0);
    const float ya = static_cast<float>(W / 2.0 + Y1), yb = static_cast<float>(Y2 - W / 2.0);
    auto face = [&](std::initializer_list<std::pair<float, float>> pts, float ex, float ey) {
        OneStepFace f;
        for (const auto& p : pts) {
            f.xs.push_back(p.first);
            f.ys.push_back(p.second);
        }
        f.xs.push_back(f.xs.front());
        f.ys.push_back(f.ys.front());
        f.eavesX = ex;
        f.eavesY = ey;
        faces.push_back(std::move(f));
    };
    if (form == 1) {
        face({{x1, y1}, {x2, y1}, {x2, ym}, {x1, ym}}, xm, y1);
        face({{x1, ym}, {x2, ym}, {x2, y2}, {x1, y2}}, xm, y2);
    } else if (form == 2) {
        face({{x1, y1}, {xm, y1}, {xm, y2}, {x1, y2}}, x1, ym);
        face({{xm, y1}, {x2, y1}, {x2, y2}, {xm, y2}}, x2, ym);
    } else if (W > H) {
        face({{x1, y1}, {x2, y1}, {xb, ym}, {xa, ym}}, xm, y1);
        face({{xa, ym}, {xb, ym}, {x2, y2}, {x1, y2}}, xm, y2);
        face({{x1, y1}, {xa, ym}, {x1, y2}}, x1, ym);
        face({{xb, ym}, {x2, y1}, {x2, y2}}, x2, ym);
    } else if (W < H) {
        face({{x1, y1}, {x2, y1}, {xm, ya}}, xm, y1);
        face({{xm, yb}, {x2, y2}, {x1, y2}}, xm, y2);
        face({{x1, y1}, {xm, ya}, {xm, yb}, {x1, y2}}, x1, ym);
        face({{xm, ya}, {x2, y1}, {x2, y2}, {xm, yb}}, x2, ym);
    } else {
        face({{x1, y1}, {x2, y1}, {xm, ym}}, xm, y1);
        face({{xm, ym}, {x2, y2}, {x1, y2}}, xm, y2);
        face({{x1, y1}, {xa, ym}, {x1, y2}}, x1, ym);
        face({{xb, ym}, {x2, y1}, {x2, y2}}, x2, ym);
    }
    return faces;
}

}  // namespace design
