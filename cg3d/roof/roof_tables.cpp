#include "cg3d/roof/roof_tables.h"

#include "base/numbers.h"
#include "shared/geometry/box_grid.h"
#include "shared/geometry/on_segment.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"

#include <algorithm>
#include <utility>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

namespace cg3d {

QString RoofLimits::message() const {
    if (!any()) return {};
    QStringList what;
    if (lines) what << QStringLiteral("屋根線（１階につき２００本）");
    if (faces) what << QStringLiteral("屋根面（１階につき２００面）");
    if (edges) what << QStringLiteral("棟の線（１階につき２００本）");
    if (eaves) what << QStringLiteral("軒線（１階につき２００本）");
    if (outline) what << QStringLiteral("屋根面の頂点（１面につき５１点）");
    return QStringLiteral("屋根の表の上限を超えました。\n") + what.join(QStringLiteral("、")) +
           QStringLiteral("\n超えた分は作成されていません。");
}

int16_t RoofPlanX(int stored) { return base::CInt(double(stored) / 10.0); }
int16_t RoofPlanY(int stored) { return base::CInt(-double(stored) / 10.0); }
int16_t RoofHeight(int stored, int module) {
    const int16_t code = base::I16(6150LL - stored);
    return base::CInt(double(module) / 960.0 * double(code));
}

void ClearRoofTables(int floors) {
    const int f = std::clamp(floors, 1, MaxFloors);
    RoofLineTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, f}, {1, 7}, {1, MaxRoofRows}});
    RoofFaceTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, f}, {1, 12}, {1, MaxRoofRows}});
    RoofLineCount.fill(0);
    RoofFaceCount.fill(0);
}

void ClearRoofEdgeStore() {
    RoofEdgeStore.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, MaxFloors}, {1, 7}, {1, MaxRoofRows}});
    RoofEdgeStoreCount.fill(0);
}

namespace {

int16_t LineClassOf(int kind) {
    if (kind == 2) return 4;
    if (kind >= 3 && kind <= 5) return 2;
    return 3;
}

}  // namespace

void RoofLinePass(const CgModel& m, int floors, int n) {
    if (RoofEdgeStore.size() == 0) ClearRoofEdgeStore();
    for (int floor = 1; floor <= floors; ++floor) {
        BuildFloor = static_cast<int16_t>(floor);
        for (int e = 1; e <= n; ++e) {
            BuildIndex = static_cast<int16_t>(e);
            const int f7 = m.RoofOutline(7, e);
            if (f7 == 0 || m.RoofOutline(8, e) % 10 != floor) continue;
            const int k = f7 % 10;
            if (k < 2 || k > 7) continue;
            const std::array<int16_t, 6> v{RoofPlanX(m.RoofOutline(1, e)), RoofPlanY(m.RoofOutline(2, e)),
                                           RoofHeight(m.RoofOutline(3, e), m.ModuleSize),
                                           RoofPlanX(m.RoofOutline(4, e)), RoofPlanY(m.RoofOutline(5, e)),
                                           RoofHeight(m.RoofOutline(6, e), m.ModuleSize)};
            if (k >= 3 && floor <= MaxFloors) {
                const int count = RoofEdgeStoreCount[size_t(floor)];
                bool found = false;
                for (int i = 1; i <= count && !found; ++i) {
                    found = true;
                    for (int f = 1; f <= 6; ++f)
                        if (RoofEdgeStore(floor, f, i) != float(v[size_t(f - 1)])) found = false;
                }
                if (!found) {
                    if (count >= MaxRoofRows) {
                        RoofLimitsReached.edges = true;
                    } else {
                        const int i = count + 1;
                        for (int f = 1; f <= 6; ++f) RoofEdgeStore(floor, f, i) = float(v[size_t(f - 1)]);
                        RoofEdgeStore(floor, 7, i) = float(k);
                        RoofEdgeStoreCount[size_t(floor)] = static_cast<int16_t>(i);
                    }
                }
            }
            if (RoofLineCount[size_t(floor)] >= MaxRoofRows) {
                RoofLimitsReached.lines = true;
                continue;
            }
            const int row = ++RoofLineCount[size_t(floor)];
            for (int f = 1; f <= 6; ++f) RoofLineTable(floor, f, row) = v[size_t(f - 1)];
            RoofLineTable(floor, 7, row) = LineClassOf(k);
        }
    }
}

// ---------------------------------------------------------------- clean-up

namespace {

// Open intervals on plan lines: does one of the line hold a value strictly
// inside? Per line the intervals sorted by their low end, with the greatest
// high end so far: an interval with low < v and high > v exists when the
// greatest high end of those starting below v passes v.
class OpeningLines {
public:
    void add(int line, int a, int b) { spans_.push_back({line, std::min(a, b), std::max(a, b)}); }
    void finish() {
        std::sort(spans_.begin(), spans_.end());
        reach_.resize(spans_.size());
        for (size_t i = 0; i < spans_.size(); ++i)
            reach_[i] = (i > 0 && spans_[i - 1].line == spans_[i].line) ? std::max(reach_[i - 1], spans_[i].hi)
                                                                         : spans_[i].hi;
    }
    bool inside(int line, int v) const {
        // The last interval of the line whose low end is below v.
        const auto it = std::lower_bound(spans_.begin(), spans_.end(), Span{line, v, INT_MIN});
        if (it == spans_.begin()) return false;
        const size_t i = size_t(it - spans_.begin()) - 1;
        return spans_[i].line == line && reach_[i] > v;
    }

private:
    struct Span {
        int line, lo, hi;
        auto operator<=>(const Span&) const = default;
    };
    std::vector<Span> spans_;
    std::vector<int> reach_;
};

}  // namespace

// How near (plan units) a column must stand to a slanted opening's line to
// stand in it: the plan's points are whole units.
constexpr double kOnPlanLine = 0.5;

void RoofPlanCleanUp(CgModel& m) {
    const int floors = std::clamp<int>(m.floors(), 1, MaxFloors);
    auto& t = m.PlanElementTable;
    const auto isOpening = [&](int floor, int j) {
        const int kind = t(5, floor, j) % 100;
        return t(5, floor, j) != 0 &&
               (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11);
    };
    for (int floor = 1; floor <= floors; ++floor) {
        BuildFloor = static_cast<int16_t>(floor);
        const int last = m.planNext[size_t(floor)] - 1;
        for (int e = 1; e <= last; ++e) {
            BuildIndex = static_cast<int16_t>(e);
            if (t(5, floor, e) == 0 || t(6, floor, e) % 100 != 44) continue;
            const int16_t a1 = t(1, floor, e), b1 = t(2, floor, e), a2 = t(3, floor, e), b2 = t(4, floor, e);
            for (int j = 1; j <= last; ++j) {
                if (j == e || !isOpening(floor, j) || t(6, floor, j) % 100 <= 80 || t(7, floor, j) <= 0) continue;
                bool applied = true;
                if (t(1, floor, j) == a1 && t(2, floor, j) == b1) {
                    t(1, floor, j) = a2;
                    t(2, floor, j) = b2;
                } else if (t(3, floor, j) == a1 && t(4, floor, j) == b1) {
                    t(3, floor, j) = a2;
                    t(4, floor, j) = b2;
                } else if (t(1, floor, j) == a2 && t(2, floor, j) == b2) {
                    t(1, floor, j) = a1;
                    t(2, floor, j) = b1;
                } else if (t(3, floor, j) == a2 && t(4, floor, j) == b2) {
                    t(3, floor, j) = a1;
                    t(4, floor, j) = b1;
                } else {
                    applied = false;
                }
                if (applied) {
                    t(5, floor, e) = 0;
                    break;
                }
            }
        }
    }
    // A column standing strictly inside an opening, of any direction, is
    // removed. The openings do not change in this loop: those along a plan
    // axis are looked up by their line, the slanted ones one by one.
    for (int floor = 1; floor <= floors; ++floor) {
        BuildFloor = static_cast<int16_t>(floor);
        const int last = m.planNext[size_t(floor)] - 1;
        OpeningLines alongY, alongX;  // openings on x = const, on y = const
        std::vector<std::array<int, 4>> slanted;
        for (int j = 1; j <= last; ++j) {
            if (!isOpening(floor, j)) continue;
            const int jx1 = t(1, floor, j), jy1 = t(2, floor, j), jx2 = t(3, floor, j), jy2 = t(4, floor, j);
            if (jx1 == jx2) alongY.add(jx1, jy1, jy2);
            else if (jy1 == jy2) alongX.add(jy1, jx1, jx2);
            else slanted.push_back({jx1, jy1, jx2, jy2});
        }
        alongY.finish();
        alongX.finish();
        for (int c = 1; c <= last; ++c) {
            BuildIndex = static_cast<int16_t>(c);
            if (t(5, floor, c) == 0 || t(5, floor, c) % 100 != 3) continue;
            const int xc = t(1, floor, c), yc = t(2, floor, c);
            bool inside = alongY.inside(xc, yc) || alongX.inside(yc, xc);
            for (size_t k = 0; k < slanted.size() && !inside; ++k) {
                const auto& o = slanted[k];
                inside = shared::geometry::StrictlyOnSegment(xc, yc, o[0], o[1], o[2], o[3], kOnPlanLine);
            }
            if (inside) t(5, floor, c) = 0;
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {

struct LineHit {
    bool on = false;
    double h = 0;
};

// The point-on-line test and the height there; `inclusive` for the ends.
LineHit OnLine(float X, float Y, float x1, float y1, float h1, float x2, float y2, float h2, bool inclusive) {
    const auto between = [&](float v, float a, float b, bool incl) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        return incl ? (lo <= v && v <= hi) : (lo < v && v < hi);
    };
    LineHit r;
    if (x1 == x2) {
        // A line whose ends share one plan point gives no height.
        if (y1 == y2) return r;
        if (X != x1 || !between(Y, y1, y2, inclusive)) return r;
        r.on = true;
        r.h = h1 == h2 ? double(h1) : double(float(h1 + (h2 - h1) * (Y - y1) / (y2 - y1)));
        return r;
    }
    if (y1 == y2) {
        if (Y != y1 || !between(X, x1, x2, inclusive)) return r;
        r.on = true;
        r.h = h1 == h2 ? double(h1) : double(float(h1 + (h2 - h1) * (X - x1) / (x2 - x1)));
        return r;
    }
    if (!between(X, x1, x2, false) || !between(Y, y1, y2, inclusive)) return r;
    float xP = x1, yP = y1, xE = x2, yE = y2;
    if (y2 < y1) std::swap(xP, xE), std::swap(yP, yE);
    const float d = float(std::sqrt(double(X - xP) * double(X - xP) + double(Y - yP) * double(Y - yP)));
    const float L = float(std::sqrt(double(xE - xP) * double(xE - xP) + double(yE - yP) * double(yE - yP)));
    if (d == 0) return r;
    if (float((X - xP) / d) != float((xE - xP) / L) || float((Y - yP) / d) != float((yE - yP) / L)) return r;
    r.on = true;
    r.h = h1 == h2 ? double(h1) : double(float(h1 + (h2 - h1) * (X - x1) / (x2 - x1)));
    return r;
}

int CurrentFloor() { return BuildFloor; }

// How near (table units) a point must lie to a line of any direction to be
// on it: the plan's points round to whole units, a wall's cut points lie a
// unit from the crossing along the wall.
constexpr double kOnLine = 0.5;

// Whether the directions of the segments a and b stand square to each other,
// in either sense, within the angle SameWay allows.
bool Square(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2) {
    const double ux = double(ax2) - ax1, uy = double(ay2) - ay1, vx = double(bx2) - bx1, vy = double(by2) - by1;
    const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
    if (u2 <= 0 || v2 <= 0) return false;
    const double dot = ux * vx + uy * vy;
    const double s = shared::geometry::kSameWaySine;
    return dot * dot <= s * s * u2 * v2;
}

// The point-on-line test of OnLine, ends included, for a line of any
// direction: a line along a plan axis is judged by OnLine exactly; any other
// within kOnLine of it, its height taken along the line.
LineHit OnAnyLine(float X, float Y, float x1, float y1, float h1, float x2, float y2, float h2) {
    if (x1 == x2 || y1 == y2) return OnLine(X, Y, x1, y1, h1, x2, y2, h2, true);
    LineHit r;
    double t = 0;
    if (X == x1 && Y == y1) t = 0;
    else if (X == x2 && Y == y2) t = 1;
    else if (shared::geometry::StrictlyOnSegment(X, Y, x1, y1, x2, y2, kOnLine)) {
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        t = ((double(X) - x1) * dx + (double(Y) - y1) * dy) / (dx * dx + dy * dy);
    } else {
        return r;
    }
    r.on = true;
    r.h = h1 == h2 ? double(h1) : double(float(h1 + (h2 - h1) * t));
    return r;
}

// The point of the wall (x1, y1)-(x2, y2) nearest (X, Y): along a plan axis
// the wall's own coordinate across it, so that the point lies exactly on it.
void OntoWall(float x1, float y1, float x2, float y2, float X, float Y, float& xc, float& yc) {
    if (y1 == y2) {
        xc = X, yc = y1;
    } else if (x1 == x2) {
        xc = x1, yc = Y;
    } else {
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        const double t = ((double(X) - x1) * dx + (double(Y) - y1) * dy) / (dx * dx + dy * dy);
        xc = float(x1 + t * dx), yc = float(y1 + t * dy);
    }
}


float Ln(int floor, int field, int i) { return float(RoofLineTable(floor, field, i)); }

// The roof lines and faces of each floor gridded by extent, made once in a
// lookup scope: a query then visits, in table order, only the rows whose
// extent may hold its point (or meet its segment).
// FaceEdgeBoxes: the faces by the extent of their edges as ForEachFaceEdge
// goes round them (a fourth corner unless all three of its words are 0).
enum RoofGrid { RidgeLines, EavesLines, CutLines, Faces, FaceEdgeBoxes, RoofGrids };
struct RoofIndex {
    uint64_t epoch = 0;
    int lines = -1, faces = -1;
    std::array<shared::geometry::BoxGrid, RoofGrids> grid;
};
std::array<RoofIndex, MaxFloors + 1> RoofIndexes;

// The face row i's corners and its corner count (3, or 4 for a quad).
int FaceCorners(int floor, int i, std::array<float, 12>& c) {
    for (int f = 0; f < 12; ++f) c[size_t(f)] = float(RoofFaceTable(floor, f + 1, i));
    return c[9] != 0 && c[10] != 0 ? 4 : 3;
}

const RoofIndex* RoofIndexOf(int floor) {
    if (LookupEpoch() == 0 || floor < 1 || floor > MaxFloors) return nullptr;
    RoofIndex& x = RoofIndexes[size_t(floor)];
    const int lines = RoofLineCount.at(size_t(floor)), faces = RoofFaceCount.at(size_t(floor));
    if (x.epoch == LookupEpoch() && x.lines == lines && x.faces == faces) return &x;
    x.epoch = LookupEpoch();
    x.lines = lines;
    x.faces = faces;
    std::array<std::vector<shared::geometry::BoxGrid::Box>, RoofGrids> boxes;
    for (int i = 1; i <= lines; ++i) {
        const float x1 = Ln(floor, 1, i), y1 = Ln(floor, 2, i), x2 = Ln(floor, 4, i), y2 = Ln(floor, 5, i);
        const shared::geometry::BoxGrid::Box b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), i};
        const int cls = RoofLineTable(floor, 7, i);
        if (cls == 3) boxes[RidgeLines].push_back(b);
        if (cls == 1 || cls == 2) boxes[EavesLines].push_back(b);
        if (cls != 1) boxes[CutLines].push_back(b);
    }
    for (int i = 1; i <= faces; ++i) {
        std::array<float, 12> c;
        const int nv = FaceCorners(floor, i, c);
        float x0 = c[0], y0 = c[1], x1 = c[0], y1 = c[1];
        for (int k = 1; k < nv; ++k) {
            x0 = std::min(x0, c[size_t(3 * k)]), x1 = std::max(x1, c[size_t(3 * k)]);
            y0 = std::min(y0, c[size_t(3 * k + 1)]), y1 = std::max(y1, c[size_t(3 * k + 1)]);
        }
        const shared::geometry::BoxGrid::Box b{x0, y0, x1, y1, i};
        boxes[Faces].push_back(b);
        const int edges = c[9] == 0 && c[10] == 0 && c[11] == 0 ? 3 : 4;
        for (int k = nv; k < edges; ++k) {
            x0 = std::min(x0, c[size_t(3 * k)]), x1 = std::max(x1, c[size_t(3 * k)]);
            y0 = std::min(y0, c[size_t(3 * k + 1)]), y1 = std::max(y1, c[size_t(3 * k + 1)]);
        }
        boxes[FaceEdgeBoxes].push_back({x0, y0, x1, y1, i});
    }
    for (int g = 0; g < RoofGrids; ++g) x.grid[size_t(g)] = shared::geometry::BoxGrid::Over(boxes[size_t(g)]);
    return &x;
}

// Calls `row(i)` for the rows 1..n of the floor's table in order, or inside
// a lookup scope for those of them listed near (X, Y).
template <class Row>
void RowsAt(int floor, RoofGrid g, int n, float X, float Y, Row&& row) {
    if (const RoofIndex* x = RoofIndexOf(floor)) {
        // A list kept from call to call (a call made from `row` takes a fresh one).
        static thread_local std::vector<int> spare;
        std::vector<int> rows = std::move(spare);
        x->grid[size_t(g)].Holding(X, Y, rows);
        for (int i : rows) row(i);
        spare = std::move(rows);
        return;
    }
    for (int i = 1; i <= n; ++i) row(i);
}

}  // namespace

double YchkLineNO(float X, float Y) {
    const int floor = CurrentFloor();
    const int n = RoofLineCount.at(size_t(floor));
    double R = 0, C = 0;
    if (n < 2) return 0;
    // Only the rows a point lies on change R: the others repeat the last
    // height, which R already took.
    RowsAt(floor, RidgeLines, n, X, Y, [&](int i) {
        if (RoofLineTable(floor, 7, i) != 3) return;
        const LineHit hit = OnLine(X, Y, Ln(floor, 1, i), Ln(floor, 2, i), Ln(floor, 3, i), Ln(floor, 4, i),
                                   Ln(floor, 5, i), Ln(floor, 6, i), false);
        if (hit.on) C = hit.h;
        if (R == 0 || R > C) R = C;
    });
    return R;
}

double YchkLine(float X, float Y, float& H, float XB, float YB) {
    const int floor = CurrentFloor();
    const int n = RoofLineCount.at(size_t(floor));
    double R = 0, C = 0;
    if (n >= 2) {
        const double wall = YchkLineNO(X, Y);
        RowsAt(floor, EavesLines, n, X, Y, [&](int i) {
            const int cls = RoofLineTable(floor, 7, i);
            if (cls != 1 && cls != 2) return;
            const LineHit hit = OnLine(X, Y, Ln(floor, 1, i), Ln(floor, 2, i), Ln(floor, 3, i), Ln(floor, 4, i),
                                       Ln(floor, 5, i), Ln(floor, 6, i), true);
            if (hit.on) C = hit.h;
            if (C > 0 && C == wall) C = 0;
            if (R == 0 || R > C) R = C;
        });
    }
    H = 0;
    double F = YchkMen(XB, YB, H);
    if (F > 0) {
        const double F2 = YchkMen2(X, Y, H);
        if (F - 80 < F2 && F2 < F + 80) F = F2;
    }
    if (R == 0) R = F;
    else if (F > 0 && R > F) R = F;
    const double foundation = RoofFoundationHeight;
    if (R > foundation) R -= foundation;
    return R;
}

namespace {

struct FP {
    float x, y, h;
};

bool CrossStrict(const FP& a, const FP& b, float Y) { return (a.y < Y && Y < b.y) || (b.y < Y && Y < a.y); }
bool CrossIncl(const FP& a, const FP& b, float Y) { return (a.y <= Y && Y <= b.y) || (b.y <= Y && Y <= a.y); }

void FaceRow(int floor, int i, float X, float Y, float H, bool second, double& R);

double FaceQuery(float X, float Y, float H, bool second) {
    const int floor = CurrentFloor();
    const int count = RoofFaceCount.at(size_t(floor));
    if (count == 0) return 0;
    double R = 0;
    // A face that does not hold the point in its extent is passed over below.
    RowsAt(floor, Faces, count, X, Y, [&](int i) { FaceRow(floor, i, X, Y, H, second, R); });
    return R;
}

void FaceRow(int floor, int i, float X, float Y, float H, bool second, double& R) {
    ++RoofFaceRowsTried;
    {
        std::array<FP, 4> P;
        for (int k = 0; k < 4; ++k)
            P[size_t(k)] = {float(RoofFaceTable(floor, 3 * k + 1, i)), float(RoofFaceTable(floor, 3 * k + 2, i)),
                            float(RoofFaceTable(floor, 3 * k + 3, i))};
        const bool quad = P[3].x != 0 && P[3].y != 0;
        const int nv = quad ? 4 : 3;
        float minx = P[0].x, maxx = P[0].x, miny = P[0].y, maxy = P[0].y;
        for (int k = 1; k < nv; ++k) {
            minx = std::min(minx, P[size_t(k)].x);
            maxx = std::max(maxx, P[size_t(k)].x);
            miny = std::min(miny, P[size_t(k)].y);
            maxy = std::max(maxy, P[size_t(k)].y);
        }
        if (!second) {
            if (!(minx < X && X < maxx && miny < Y && Y < maxy)) return;
        } else if (!(minx <= X && X <= maxx)) {
            return;
        }
        const FP &P1 = P[0], &P2 = P[1], &P3 = P[2], &P4 = P[3];
        std::array<FP, 2> A{}, B{};
        bool haveA = false, haveB = false;
        const auto pick = [&](std::initializer_list<std::pair<const FP*, const FP*>> list, bool strict) {
            for (const auto& e : list)
                if (strict ? CrossStrict(*e.first, *e.second, Y) : CrossIncl(*e.first, *e.second, Y)) {
                    B = {*e.first, *e.second};
                    return true;
                }
            return false;
        };
        if (quad) {
            const bool a23 = second ? (CrossIncl(P2, P3, Y) && P2.y != P3.y) : CrossStrict(P2, P3, Y);
            const bool a14 = second ? (CrossIncl(P1, P4, Y) && P1.y != P4.y) : CrossStrict(P1, P4, Y);
            const bool a12 = second ? (CrossIncl(P1, P2, Y) && P1.y != P2.y) : CrossIncl(P1, P2, Y);
            if (a23) {
                A = {P2, P3};
                haveA = true;
                haveB = pick({{&P1, &P4}, {&P1, &P2}, {&P3, &P4}}, false);
            } else if (a14) {
                A = {P1, P4};
                haveA = true;
                haveB = pick({{&P2, &P3}, {&P1, &P2}, {&P3, &P4}}, false);
            } else if (a12) {
                A = {P1, P2};
                haveA = true;
                haveB = pick({{&P3, &P4}, {&P2, &P3}, {&P1, &P4}}, false);
            }
        } else {
            if (CrossStrict(P1, P2, Y)) {
                A = {P1, P2};
                haveA = true;
                haveB = pick({{&P2, &P3}, {&P1, &P3}}, true);
            } else if (CrossStrict(P1, P3, Y)) {
                A = {P1, P3};
                haveA = true;
                haveB = pick({{&P2, &P3}}, true);
            } else if (CrossStrict(P2, P3, Y)) {
                A = {P2, P3};
                haveA = true;
            }
            // The line y = Y through the corner opposite the crossed edge (a
            // hip end's apex on the line of its ridge): the other crossing
            // is that corner itself, so that the points of the face on the
            // line get its height as those beside it do.
            if (haveA && !haveB) {
                for (const FP* c : {&P1, &P2, &P3}) {
                    if (c->y != Y || (c->x == A[0].x && c->y == A[0].y) || (c->x == A[1].x && c->y == A[1].y))
                        continue;
                    B = {*c, *c};
                    haveB = true;
                    break;
                }
            }
        }
        if (!haveA || !haveB) return;
        const auto order = [](std::array<FP, 2>& e) {
            if (e[0].y == e[1].y) {
                if (e[1].x < e[0].x) std::swap(e[0], e[1]);
            } else if (e[1].y < e[0].y) {
                std::swap(e[0], e[1]);
            }
        };
        order(A);
        order(B);
        const auto crossing = [&](const std::array<FP, 2>& e) {
            const double t = e[0].y == e[1].y ? 1.0 : (double(Y) - e[0].y) / (double(e[1].y) - e[0].y);
            return std::pair<double, double>{e[0].x + t * (double(e[1].x) - e[0].x),
                                             e[0].h + t * (double(e[1].h) - e[0].h)};
        };
        const auto [xA, hA] = crossing(A);
        double xB = 0, hB = 0;
        if (B[0].x == B[1].x && B[0].y == B[1].y) {
            xB = B[0].x;  // the corner on the line
            hB = B[0].h;
        } else if (B[0].y != B[1].y) {
            std::tie(xB, hB) = crossing(B);
        } else {
            const FP* end = nullptr;
            if (B[0].y == A[0].y) end = B[0].x == A[0].x ? &B[1] : &B[0];
            else if (B[0].y == A[1].y) end = B[0].x == A[1].x ? &B[1] : &B[0];
            // A level second edge at neither end height of the first edge
            // (a face that is not convex) gives no height: the face is skipped.
            if (!end) return;
            xB = end->x;
            hB = end->h;
        }
        if ((xA < X && xB < X) || (xA > X && xB > X)) return;
        double xL = xA, hL = hA, xR = xB, hR = hB;
        if (xR < xL) std::swap(xL, xR), std::swap(hL, hR);
        const double s = xL == xR ? 0.0 : (double(X) - xL) / (xR - xL);
        double h = hL + s * (hR - hL);
        if (0 < h && h < H) h = 0;
        if (R == 0) R = h;
        else if (0 < h && h < R) R = h;
    }
}

// The point 1 canvas unit before the crossing (xc, yc) toward the wall's
// start, and the point 1 unit past it (xn, yn).
void CutPoints(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn) {
    if (y1 == y2) {
        yn = yc;
        if (x1 < x2) xn = xc + 1, xc = xc - 1;
        else xn = xc - 1, xc = xc + 1;
    } else if (x1 == x2) {
        xn = xc;
        if (y1 < y2) yn = yc + 1, yc = yc - 1;
        else yn = yc - 1, yc = yc + 1;
    } else {
        // A unit along the wall's longer coordinate, and the other as far as
        // the wall's direction takes it, so that both points lie on the wall
        // (at 45 degrees a unit in each).
        const float dx = x2 - x1, dy = y2 - y1, big = std::max(std::fabs(dx), std::fabs(dy));
        const float sx = dx / big, sy = dy / big;
        xn = xc + sx, yn = yc + sy;
        xc = xc - sx, yc = yc - sy;
    }
}

int16_t LineTo(bool slanted, float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn) {
    xc = yc = 0;
    int F = 0;
    const int floor = CurrentFloor();
    const int n = RoofLineCount.at(size_t(floor));
    if (n >= 2) {
        // Only rows whose extent meets the segment's set F; they are taken
        // in table order.
        const RoofIndex* index = RoofIndexOf(floor);
        std::vector<int> rows;
        if (index) index->grid[CutLines].Meeting(x1, y1, x2, y2, rows);
        const int last = index ? int(rows.size()) : n;
        for (int r = 1; r <= last; ++r) {
            const int i = index ? rows[size_t(r - 1)] : r;
            if (RoofLineTable(floor, 7, i) == 1) continue;
            const float lx1 = Ln(floor, 1, i), ly1 = Ln(floor, 2, i), lx2 = Ln(floor, 4, i), ly2 = Ln(floor, 5, i);
            const float xmin = std::min(lx1, lx2), xmax = std::max(lx1, lx2);
            const float ymin = std::min(ly1, ly2), ymax = std::max(ly1, ly2);
            const bool lineV = xmin == xmax, lineH = ymin == ymax;
            if (x1 == x2 && lineV) {
                if (xmin == x1) {
                    if (ymin < y1 && y1 < ymax && (y2 < ymin || y2 > ymax)) {
                        F = 1, xc = x1, yc = y2 < ymin ? ymin : ymax;
                    } else if (ymin < y2 && y2 < ymax && (y1 < ymin || y1 > ymax)) {
                        F = 1, xc = x1, yc = y1 < ymin ? ymin : ymax;
                    }
                }
            } else if (y1 == y2 && lineH) {
                if (ymin == y1) {
                    if (xmin < x1 && x1 < xmax && (x2 < xmin || x2 > xmax)) {
                        F = 1, yc = y1, xc = x2 < xmin ? xmin : xmax;
                    } else if (xmin < x2 && x2 < xmax && (x1 < xmin || x1 > xmax)) {
                        F = 1, yc = y1, xc = x1 < xmin ? xmin : xmax;
                    }
                }
            } else if (lineV) {
                const float X = xmin;
                if (((x1 < X && X < x2) || (x2 < X && X < x1)) &&
                    ((ymin < y1 && y1 < ymax) || (ymin < y2 && y2 < ymax) || (y1 < ymin && ymax < y2) ||
                     (y2 < ymin && ymax < y1))) {
                    F = 1, xc = X, yc = y1 + (y2 - y1) * (X - x1) / (x2 - x1);
                }
            } else if (lineH) {
                const float Y = ymin;
                if (((y1 < Y && Y < y2) || (y2 < Y && Y < y1)) &&
                    ((xmin < x1 && x1 < xmax) || (xmin < x2 && x2 < xmax) || (x1 < xmin && xmax < x2) ||
                     (x2 < xmin && xmax < x1))) {
                    F = 1, yc = Y, xc = x1 + (x2 - x1) * (Y - y1) / (y2 - y1);
                }
            } else if (slanted) {
                if (((ymin < y1 && y1 < ymax) || (ymin < y2 && y2 < ymax)) &&
                    ((xmin < x1 && x1 < xmax) || (xmin < x2 && x2 < xmax))) {
                    const float xa = lx1, ya = ly1, xb = lx2, yb = ly2;
                    if (x1 == x2) {
                        F = 1, xc = x1, yc = ya + (yb - ya) * (x1 - xa) / (xb - xa);
                        if (!(std::min(y1, y2) <= yc && yc <= std::max(y1, y2))) F = 0;
                    } else if (y1 == y2) {
                        F = 1, yc = y1, xc = xa + (xb - xa) * (y1 - ya) / (yb - ya);
                        if (!(std::min(x1, x2) <= xc && xc <= std::max(x1, x2))) F = 0;
                    }
                }
            }
        }
    }
    if (F == 0) {
        xc = yc = 0;
        return 0;
    }
    CutPoints(x1, y1, x2, y2, xc, yc, xn, yn);
    return 1;
}

}  // namespace

double YchkMen(float X, float Y, float H) { return FaceQuery(X, Y, H, false); }
double YchkMen2(float X, float Y, float H) { return FaceQuery(X, Y, H, true); }

int16_t YchkLineTo(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn) {
    return LineTo(false, x1, y1, x2, y2, xc, yc, xn, yn);
}
int16_t YchkLineTo2(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn) {
    return LineTo(true, x1, y1, x2, y2, xc, yc, xn, yn);
}

double YchkVergeOver(float X, float Y, bool alongX) {
    return alongX ? YchkVergeOver(X, Y, 0, Y, 1, Y) : YchkVergeOver(X, Y, X, 0, X, 1);
}

double YchkVergeOver(float X, float Y, float x1, float y1, float x2, float y2) {
    const int floor = CurrentFloor();
    const int n = RoofLineCount.at(size_t(floor));
    if (n < 2) return 0;
    const bool alongX = y1 == y2, alongY = x1 == x2;
    // At an end of the wall, a point of the wall a unit from it toward the
    // other end: where two verges meet over the end (a wing's verge starting
    // where the main roof's verge over the wall still rises), the one over
    // the wall's own stretch gives the height.
    const bool atEnd = (X == x1 && Y == y1) || (X == x2 && Y == y2);
    const double far1 = std::hypot(double(x1) - X, double(y1) - Y), far2 = std::hypot(double(x2) - X, double(y2) - Y);
    const double fx = far1 >= far2 ? x1 : x2, fy = far1 >= far2 ? y1 : y2, fl = atEnd ? std::max(far1, far2) : 0;
    float ix = X, iy = Y;
    if (fl > 2) {
        ix = alongY ? X : float(X + (fx - X) / fl);
        iy = alongX ? Y : float(Y + (fy - Y) / fl);
    }
    double R = 0, own = 0;
    for (int i = 1; i <= n; ++i) {
        if (RoofLineTable(floor, 7, i) != 4) continue;
        const float lx1 = Ln(floor, 1, i), ly1 = Ln(floor, 2, i), lx2 = Ln(floor, 4, i), ly2 = Ln(floor, 5, i);
        // Along an axis the verge runs exactly along it; otherwise the way
        // the wall runs.
        if (alongX ? ly1 != ly2 : alongY ? lx1 != lx2 : !shared::geometry::SameWay(x1, y1, x2, y2, lx1, ly1, lx2, ly2))
            continue;
        const LineHit hit = OnAnyLine(X, Y, lx1, ly1, Ln(floor, 3, i), lx2, ly2, Ln(floor, 6, i));
        if (!hit.on || hit.h <= 0) continue;
        if (R == 0 || hit.h < R) R = hit.h;
        if (fl > 2 && OnAnyLine(ix, iy, lx1, ly1, 0, lx2, ly2, 0).on && (own == 0 || hit.h < own)) own = hit.h;
    }
    // Verges over the point that all run away from the wall are not over it.
    if (fl > 2) R = own;
    const double foundation = RoofFoundationHeight;
    if (R > foundation) R -= foundation;
    return R;
}

namespace {

// Calls `f(ax, ay, ah, bx, by, bh)` for every edge of the roof faces
// 1..`faces` of `floor`, corner to corner round each face.
template <class F>
void FaceEdges(int floor, int i, F& f);

template <class F>
void ForEachFaceEdge(int floor, int faces, F f) {
    for (int i = 1; i <= faces; ++i) FaceEdges(floor, i, f);
}

// The same for the faces an edge through the plan point (X, Y) can belong
// to: inside a lookup scope those whose extent holds the point (within a
// unit: a point on a sloping edge lies within half a unit of it), else every
// face. The callers' answers do not depend on the order of the faces.
template <class F>
void ForEachFaceEdgeAt(int floor, int faces, float X, float Y, F f) {
    const RoofIndex* index = RoofIndexOf(floor);
    if (!index) return ForEachFaceEdge(floor, faces, f);
    std::vector<int> rows;
    index->grid[FaceEdgeBoxes].Meeting(X - 1, Y - 1, X + 1, Y + 1, rows);
    for (int i : rows)
        if (i >= 1 && i <= faces) FaceEdges(floor, i, f);
}

template <class F>
void FaceEdges(int floor, int i, F& f) {
    ++RoofFaceEdgeRounds;
    {
        std::array<float, 12> c;
        for (int k = 0; k < 12; ++k) c[size_t(k)] = float(RoofFaceTable(floor, k + 1, i));
        // A triangle keeps its fourth corner all zero.
        const int nv = c[9] == 0 && c[10] == 0 && c[11] == 0 ? 3 : 4;
        float mx = 0, my = 0;
        for (int k = 0; k < nv; ++k) mx += c[size_t(3 * k)] / float(nv), my += c[size_t(3 * k + 1)] / float(nv);
        for (int k = 0; k < nv; ++k) {
            const int j = (k + 1) % nv;
            if constexpr (std::is_invocable_v<F, float, float, float, float, float, float, float, float>)
                f(c[size_t(3 * k)], c[size_t(3 * k + 1)], c[size_t(3 * k + 2)], c[size_t(3 * j)],
                  c[size_t(3 * j + 1)], c[size_t(3 * j + 2)], mx, my);
            else
                f(c[size_t(3 * k)], c[size_t(3 * k + 1)], c[size_t(3 * k + 2)], c[size_t(3 * j)],
                  c[size_t(3 * j + 1)], c[size_t(3 * j + 2)]);
        }
    }
}

}  // namespace

double YchkOutlineOver(float X, float Y, float XB, float YB) {
    const int floor = CurrentFloor();
    const int faces = RoofFaceCount.at(size_t(floor));
    if (faces == 0) return 0;
    const int n = RoofLineCount.at(size_t(floor));
    // The wall-attached lines holding the end and the inner point.
    std::vector<int> abutments;
    const auto onLine = [&](int i, float x, float y) {
        return OnAnyLine(x, y, Ln(floor, 1, i), Ln(floor, 2, i), Ln(floor, 3, i), Ln(floor, 4, i), Ln(floor, 5, i),
                         Ln(floor, 6, i))
            .on;
    };
    for (int i = 1; i <= n; ++i)
        if (RoofLineTable(floor, 7, i) == 3 && onLine(i, X, Y) && onLine(i, XB, YB)) abutments.push_back(i);
    if (!abutments.empty()) {
        // A roof that abuts the wall from one side does not end the wall,
        // but a roof on the other side whose eave or verge runs along the
        // wall there does: the wall stops under that edge (a lower porch
        // roof set against the wall of a wing, under the wing's eave). An
        // edge lying wholly on an attached line is the abutting roof's own.
        double R = 0;
        ForEachFaceEdgeAt(floor, faces, X, Y, [&](float ax, float ay, float ah, float bx, float by, float bh) {
            const LineHit hit = OnAnyLine(X, Y, ax, ay, ah, bx, by, bh);
            if (!hit.on || hit.h <= 0 || !OnAnyLine(XB, YB, ax, ay, ah, bx, by, bh).on) return;
            const bool abutting = std::any_of(abutments.begin(), abutments.end(),
                                              [&](int a) { return onLine(a, ax, ay) && onLine(a, bx, by); });
            if (!abutting && (R == 0 || hit.h < R)) R = hit.h;
        });
        if (R == 0) {
            // Two roofs set against the wall from either side, each with its
            // edge along it (a porch hip against a wing's wall under the
            // wing's eave, both judged against the wall): no roof stands over
            // the wall to rise to, so it stops under the lower edge.
            double lowest = 0;
            bool left = false, right = false;
            ForEachFaceEdgeAt(floor, faces, X, Y,
                            [&](float ax, float ay, float ah, float bx, float by, float bh, float mx, float my) {
                                const LineHit hit = OnAnyLine(X, Y, ax, ay, ah, bx, by, bh);
                                if (!hit.on || hit.h <= 0 || !OnAnyLine(XB, YB, ax, ay, ah, bx, by, bh).on) return;
                                const double side = (double(XB) - X) * (double(my) - Y) - (double(YB) - Y) * (double(mx) - X);
                                if (side > 0) left = true;
                                else if (side < 0) right = true;
                                else return;
                                if (lowest == 0 || hit.h < lowest) lowest = hit.h;
                            });
            if (left && right) R = lowest;
        }
        const double foundation = RoofFoundationHeight;
        if (R > foundation) R -= foundation;
        return R;
    }
    // An edge that runs on over the wall from the end (holding the inner
    // point too) gives the height before the corners and edges that only
    // touch the end: where two roofs meet over a wall's end, the roof over
    // the wall's own stretch stops it.
    double R = 0, own = 0;
    ForEachFaceEdgeAt(floor, faces, X, Y, [&](float ax, float ay, float ah, float bx, float by, float bh) {
        LineHit hit;
        if (X == ax && Y == ay) hit = {true, double(ah)};
        else hit = OnAnyLine(X, Y, ax, ay, ah, bx, by, bh);
        if (!hit.on || hit.h <= 0) return;
        if (R == 0 || hit.h < R) R = hit.h;
        if ((XB != X || YB != Y) && OnAnyLine(XB, YB, ax, ay, ah, bx, by, bh).on && (own == 0 || hit.h < own))
            own = hit.h;
    });
    if (own > 0) R = own;
    const double foundation = RoofFoundationHeight;
    if (R > foundation) R -= foundation;
    return R;
}

double YchkEdgeAlong(float X, float Y, float XB, float YB) { return YchkEdgeAlong(X, Y, XB, YB, 0); }

double YchkEdgeAlong(float X, float Y, float XB, float YB, int side) {
    const int floor = CurrentFloor();
    const int faces = RoofFaceCount.at(size_t(floor));
    if (faces == 0 || (X == XB && Y == YB)) return 0;
    const int n = RoofLineCount.at(size_t(floor));
    const auto onLine = [&](int i, float x, float y) {
        return OnAnyLine(x, y, Ln(floor, 1, i), Ln(floor, 2, i), Ln(floor, 3, i), Ln(floor, 4, i), Ln(floor, 5, i),
                         Ln(floor, 6, i))
            .on;
    };
    double R = 0;
    ForEachFaceEdgeAt(floor, faces, X, Y, [&](float ax, float ay, float ah, float bx, float by, float bh, float mx, float my) {
        const LineHit hit = OnAnyLine(X, Y, ax, ay, ah, bx, by, bh);
        if (!hit.on || hit.h <= 0 || !OnAnyLine(XB, YB, ax, ay, ah, bx, by, bh).on) return;
        const double across = (double(XB) - X) * (double(my) - Y) - (double(YB) - Y) * (double(mx) - X);
        if ((side > 0 && across <= 0) || (side < 0 && across >= 0)) return;
        for (int i = 1; i <= n; ++i)
            if (RoofLineTable(floor, 7, i) == 3 && onLine(i, ax, ay) && onLine(i, bx, by)) return;
        if (R == 0 || hit.h < R) R = hit.h;
    });
    const double foundation = RoofFoundationHeight;
    if (R > foundation) R -= foundation;
    return R;
}

int16_t YchkRidgeEnd(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn) {
    xc = yc = 0;
    const int floor = CurrentFloor();
    const int n = RoofLineCount.at(size_t(floor));
    if (n < 2 || (x1 == x2 && y1 == y2)) return 0;
    const RoofIndex* index = RoofIndexOf(floor);
    std::vector<int> rows;
    if (index) index->grid[CutLines].Meeting(x1, y1, x2, y2, rows);
    const int last = index ? int(rows.size()) : n;
    const auto row = [&](int r) { return index ? rows[size_t(r - 1)] : r; };
    // A verge (class 4) along the wall's line over the point (X, Y) of the wall.
    const auto vergeOver = [&](float X, float Y) {
        for (int r = 1; r <= last; ++r) {
            const int i = row(r);
            if (RoofLineTable(floor, 7, i) != 4) continue;
            const float lx1 = Ln(floor, 1, i), ly1 = Ln(floor, 2, i), lx2 = Ln(floor, 4, i), ly2 = Ln(floor, 5, i);
            if (!shared::geometry::SameWay(x1, y1, x2, y2, lx1, ly1, lx2, ly2)) continue;
            if (OnAnyLine(X, Y, lx1, ly1, 0, lx2, ly2, 0).on) return true;
        }
        return false;
    };
    // The end of the line row i that lies on the wall strictly between its
    // ends, the line standing square to the wall: the point of the wall there.
    const auto endOnWall = [&](int i, float& px, float& py) {
        const float lx1 = Ln(floor, 1, i), ly1 = Ln(floor, 2, i), lx2 = Ln(floor, 4, i), ly2 = Ln(floor, 5, i);
        if (!Square(x1, y1, x2, y2, lx1, ly1, lx2, ly2)) return false;
        for (const auto& [ex, ey] : {std::pair{lx1, ly1}, std::pair{lx2, ly2}}) {
            const bool on = y1 == y2   ? ey == y1 && std::min(x1, x2) < ex && ex < std::max(x1, x2)
                            : x1 == x2 ? ex == x1 && std::min(y1, y2) < ey && ey < std::max(y1, y2)
                                       : shared::geometry::StrictlyOnSegment(ex, ey, x1, y1, x2, y2, kOnLine);
            if (!on) continue;
            OntoWall(x1, y1, x2, y2, ex, ey, px, py);
            return true;
        }
        return false;
    };
    int F = 0;
    for (int r = 1; r <= last; ++r) {
        const int i = row(r);
        if (RoofLineTable(floor, 7, i) != 2) continue;
        float px = 0, py = 0;
        if (endOnWall(i, px, py) && vergeOver(px, py)) F = 1, xc = px, yc = py;
    }
    // A wall abutment (class 3) square to the wall that ends on it strictly
    // between its ends: the roof meets the storey above there, and the wall
    // runs on from under the roof into the storey above (a set-back upper
    // floor over a wall drawn through). The wall is cut there, so that its
    // piece under the roof follows the roof and the other keeps the top.
    for (int r = 1; F == 0 && r <= last; ++r) {
        const int i = row(r);
        if (RoofLineTable(floor, 7, i) != 3) continue;
        float px = 0, py = 0;
        if (endOnWall(i, px, py)) F = 1, xc = px, yc = py;
    }
    if (F == 0) {
        xc = yc = 0;
        return 0;
    }
    CutPoints(x1, y1, x2, y2, xc, yc, xn, yn);
    return 1;
}

int16_t YchkHipCross(float x1, float y1, float x2, float y2, float& xc, float& yc, float& xn, float& yn) {
    xc = yc = 0;
    const int floor = CurrentFloor();
    const int n = RoofLineCount.at(size_t(floor));
    const double dx = double(x2) - x1, dy = double(y2) - y1, len = std::hypot(dx, dy);
    if (n < 2 || len < 4) return 0;
    // Two units clear of each end: a crossing nearer than that is the wall's
    // own corner, and the pieces are measured a unit either side of it.
    const double clear = 2 / len;
    double best = 2;
    for (int i = 1; i <= n; ++i) {
        if (RoofLineTable(floor, 7, i) != 2) continue;
        const double lx1 = Ln(floor, 1, i), ly1 = Ln(floor, 2, i), lx2 = Ln(floor, 4, i), ly2 = Ln(floor, 5, i);
        const double ex = lx2 - lx1, ey = ly2 - ly1;
        const double d = dx * ey - dy * ex;
        if (std::fabs(d) < 1e-9 * len * std::hypot(ex, ey)) continue;  // along the wall
        const double t = ((lx1 - x1) * ey - (ly1 - y1) * ex) / d;
        const double u = ((lx1 - x1) * dy - (ly1 - y1) * dx) / d;
        if (t <= clear || t >= 1 - clear || u < 0 || u > 1) continue;
        if (t < best) best = t;
    }
    if (best > 1) return 0;
    xc = float(x1 + dx * best);
    yc = float(y1 + dy * best);
    if (y1 == y2) yc = y1;
    if (x1 == x2) xc = x1;
    CutPoints(x1, y1, x2, y2, xc, yc, xn, yn);
    return 1;
}

}  // namespace cg3d
