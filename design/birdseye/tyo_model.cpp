#include "design/birdseye/tyo_model.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/perspective/opening_shape.h"
#include "design/perspective/pers_model.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/geometry/box_grid.h"
#include "shared/fitting_code.h"
#include "shared/geometry/on_segment.h"
#include "shared/plan_draw/bay_groups.h"
#include "shared/project/column_size.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace design::tyo {

namespace {

using B = base::Bounds;

// π as the joint angles take it: a single.
constexpr float PiF = 3.14159f;
const double Pi = static_cast<double>(PiF);
const float TwoPi = static_cast<float>(2.0f * PiF);

int Round(double v) { return base::CInt(v); }

// One key for a plan point.
std::uint64_t KeyOf(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

// Ids of plan points in the shared plan grid (cells wider than any nearness
// the build asks about): Near lists, ascending and once each, the ids of
// every point within rx across and ry down of a point.
class NearIndex {
public:
    void Add(int x, int y, int id) { grid_.Add(x, y, x, y, id); }
    void Near(int px, int py, int rx, int ry, std::vector<int>& out) const {
        grid_.Meeting(px - rx, py - ry, px + rx, py + ry, out);
    }
    bool empty() const { return grid_.empty(); }

private:
    shared::geometry::BoxGrid grid_{128};
};

// One step of the build: under a trap, an error is reported for it alone.
template <class Body>
void Step(base::Trap* trap, Body&& body) {
    if (trap)
        trap->step(body);
    else
        body();
}

// A slope for the exact comparisons of the wall ends; a zero divisor is a
// run-time error of the build.
double Slope(int dy, int dx) {
    if (dx == 0) throw base::RunError(11);
    return static_cast<double>(dy) / static_cast<double>(dx);
}

}  // namespace

void TyoWork::ResetModel() {
    edges.ReDim(std::array<B, 2>{B{1, 7}, B{1, EdgeCapacity}});
    faces.ReDim(std::array<B, 3>{B{1, FaceCapacity}, B{1, 4}, B{1, 4}});
    faceVertices.ReDim(std::array<B, 1>{B{1, FaceCapacity}});
    completed.clear();
    wells.clear();
    wellEdges.clear();
    droppedEdges = droppedFaces = 0;
}

void TyoWork::Release() {
    edges.ReDim(std::array<B, 2>{B{0, 1}, B{0, 1}});
    faces.ReDim(std::array<B, 3>{B{0, 1}, B{0, 1}, B{0, 1}});
    faceVertices.ReDim(std::array<B, 1>{B{0, 1}});
    proj.ReDim(std::array<B, 2>{B{0, 1}, B{0, 1}});
    edgeNext = faceNext = lineNext = 1;
    projected = false;
    completed.clear();
    wells.clear();
    wellEdges.clear();
}

// ---- Building blocks -------------------------------------------------------------------------------

void AddModelEdge(TyoWork& m, int xA, int yA, int zA, int xB, int yB, int zB) {
    zA = base::I16(static_cast<long long>(zA) - FloorZ);
    zB = base::I16(static_cast<long long>(zB) - FloorZ);
    if (xA > xB) {
        std::swap(xA, xB);
        std::swap(yA, yB);
        std::swap(zA, zB);
    } else if (xA == xB && yA > yB) {
        std::swap(yA, yB);
        std::swap(zA, zB);
    }
    if (m.edgeNext > EdgeCapacity - 1) {
        ++m.droppedEdges;
        return;
    }
    const int n = m.edgeNext;
    const int v[7] = {xA, zA, yA, xB, zB, yB, 1};
    for (int k = 0; k < 7; ++k) m.edges(k + 1, n) = base::I16(static_cast<long long>(v[k]));
    ++m.edgeNext;
}

void AddModelFace(TyoWork& m, const FaceVertex (&v)[4]) {
    if (m.faceNext >= FaceCapacity) {
        ++m.droppedFaces;
        return;
    }
    const int f = m.faceNext;
    for (int k = 0; k < 4; ++k) {
        const int x = k < 2 ? Round(v[k].x) : base::I16(v[k].x);
        const int y = k < 2 ? Round(v[k].y) : base::I16(v[k].y);
        m.faces(f, 1, k + 1) = static_cast<int16_t>(x);
        m.faces(f, 3, k + 1) = static_cast<int16_t>(y);
        m.faces(f, 2, k + 1) = base::I16(static_cast<long long>(v[k].z) - FloorZ);
    }
    m.faceVertices(f) = 4;
    ++m.faceNext;
}

PointPair OffsetPointPair(Pt s, Pt e, Pt p, double w) {
    const int dx = base::I16(static_cast<long long>(e.x) - s.x);
    const int dy = base::I16(static_cast<long long>(e.y) - s.y);
    PointPair r;
    if (dx == 0) {
        r.a = {Round(s.x - w), p.y};
        r.b = {Round(s.x + w), p.y};
    } else if (dy == 0) {
        r.a = {p.x, Round(s.y - w)};
        r.b = {p.x, Round(s.y + w)};
    } else {
        const double ddx = dx, ddy = dy;
        const int sh = Round(std::sqrt(ddy * ddy * w * w / (ddx * ddx + ddy * ddy)));
        r.a.x = p.x - sh;
        r.b.x = p.x + sh;
        r.a.y = Round(p.y - ddx / ddy * (r.a.x - p.x));
        r.b.y = Round(p.y - ddx / ddy * (r.b.x - p.x));
    }
    return r;
}

// ---- Wall joints -------------------------------------------------------------------------------------

double DirectionAngle(double a, double b) {
    if (a == 0) return b > 0 ? static_cast<double>(PiF / 2.0f) : 3.0 / 2.0 * Pi;
    double t = std::atan(b / a);
    if (a < 0) t += Pi;
    if (a > 0 && b < 0) t += static_cast<double>(TwoPi);
    return t;
}

bool SideLineCrossing(Pt p1, Pt p2, Pt q1, Pt q2, double& x, double& y) {
    const long long a1 = base::I16(static_cast<long long>(p2.y) - p1.y);
    const long long b1 = base::I16(static_cast<long long>(p2.x) - p1.x);
    const long long c1 = a1 * p1.x - b1 * p1.y;
    const long long a2 = base::I16(static_cast<long long>(q2.y) - q1.y);
    const long long b2 = base::I16(static_cast<long long>(q2.x) - q1.x);
    const long long c2 = a2 * q1.x - b2 * q1.y;
    const long long d = b1 * a2 - a1 * b2;
    const long long nx = b1 * c2 - b2 * c1;
    const long long ny = a1 * c2 - a2 * c1;
    if (d != 0) {
        x = static_cast<double>(nx) / static_cast<double>(d);
        y = static_cast<double>(ny) / static_cast<double>(d);
        return true;
    }
    if (nx != 0 && ny != 0) return false;
    const Pt candidates[4][2] = {{p1, q1}, {p1, q2}, {p2, q1}, {p2, q2}};
    for (const auto& c : candidates) {
        if (c[0] == c[1]) {
            x = c[0].x;
            y = c[0].y;
            return true;
        }
    }
    return false;
}

namespace {

// Is θ in the gap from the wall of row a to the wall of row b (b = a + 1,
// the closing copy when a is the last row)?
bool InGap(float alphaA, float alphaB, bool wraps, double theta) {
    auto turned = [&](float aa, float bb) {
        aa = static_cast<float>(aa + PiF);
        if (aa >= TwoPi) aa = static_cast<float>(aa - TwoPi);
        bb = static_cast<float>(bb + PiF);
        if (bb > TwoPi) bb = static_cast<float>(bb - TwoPi);
        if (bb < aa) std::swap(aa, bb);
        return aa <= theta && theta <= bb;
    };
    if (wraps) {
        std::swap(alphaA, alphaB);
        const float sum = static_cast<float>(alphaA + PiF);
        if (sum == alphaB) return false;
        if (sum > alphaB) return turned(alphaA, alphaB);
        return theta < alphaA || theta > alphaB;
    }
    const float sum = static_cast<float>(alphaA + PiF);
    if (sum == alphaB) return false;
    if (sum < alphaB) return turned(alphaA, alphaB);
    return alphaA <= theta && theta <= alphaB;
}

}  // namespace

JointResult JointCorners(Pt j, const Wall* walls, int n, int wallWidth) {
    JointResult r;
    if (n - 1 <= 0) return r;
    // One row more than the walls for the closing copy of the first.
    std::vector<Wall> rows(walls, walls + n);
    std::vector<float> angles(n + 1, 0.0f);
    double last = 0;
    for (int i = 0; i < n; ++i) {
        double vx = rows[i].s.x - j.x, vy = rows[i].s.y - j.y;
        if (vx == 0 && vy == 0) {
            vx = rows[i].e.x - j.x;
            vy = rows[i].e.y - j.y;
        }
        if (!(vx == 0 && vy == 0)) last = DirectionAngle(vx, vy);
        angles[i] = static_cast<float>(last);
    }
    int current = 0;
    for (int i = 0; i < n - 1; ++i) {
        for (int k = i + 1; k < n; ++k) {
            if (angles[i] >= angles[k]) {
                if (i == current)
                    current = k;
                else if (k == current)
                    current = i;
                std::swap(rows[i], rows[k]);
                std::swap(angles[i], angles[k]);
            }
        }
    }
    rows.push_back(rows[0]);
    angles[n] = angles[0];
    const double half = wallWidth / 2.0;
    for (int side = 1; side <= 2; ++side) {
        int a = side == 1 ? current : current - 1;
        if (a < 0) a = n - 1;
        const int b = a + 1;
        const PointPair as = OffsetPointPair(rows[a].s, rows[a].e, rows[a].s, half);
        const PointPair ae = OffsetPointPair(rows[a].s, rows[a].e, rows[a].e, half);
        const PointPair bs = OffsetPointPair(rows[b].s, rows[b].e, rows[b].s, half);
        const PointPair be = OffsetPointPair(rows[b].s, rows[b].e, rows[b].e, half);
        const Pt lineA[2][2] = {{as.a, ae.a}, {as.b, ae.b}};
        const Pt lineB[2][2] = {{bs.a, be.a}, {bs.b, be.b}};
        for (int i = 0; i < 2; ++i) {
            for (int k = 0; k < 2; ++k) {
                double x = 0, y = 0;
                // Parallel side lines without a crossing give no candidate.
                if (!SideLineCrossing(lineA[i][0], lineA[i][1], lineB[k][0], lineB[k][1], x, y)) continue;
                const double theta = DirectionAngle(x - j.x, y - j.y);
                if (!InGap(angles[a], angles[b], a == n - 1, theta)) continue;
                bool repeat = false;
                for (int c = 0; c < r.cornerCount; ++c)
                    if (r.corners[c].x == x && r.corners[c].y == y) repeat = true;
                if (repeat || r.cornerCount >= 10) continue;
                r.corners[r.cornerCount++] = {Round(x), Round(y)};
            }
        }
    }
    return r;
}

// ---- Measures ---------------------------------------------------------------------------------------

int16_t WallTopZ(int floor, const base::Table<int16_t, 1>& settings, int module) {
    const int hs = floor == 1 ? settings(2) : base::I16(static_cast<long long>(settings(floor + 1)) - settings(floor));
    return base::CInt(FloorZ - static_cast<double>(hs) / module * 960.0);
}

double WallOffsetOf(int thicknessMm, int module) {
    return std::floor(96.0 / module * thicknessMm * 10.0) / 1.5;
}

// ---- The build ---------------------------------------------------------------------------------------

namespace {

class Builder {
public:
    Builder(TyoWork& m, const FloorInput& in, base::Trap* trap) : m_(m), in_(in), trap_(trap) {
        const int n = in_.planNext - 1;
        if (in_.plan && n >= 1 && in_.plan->InBounds(5, in_.floor, n))
            isolatedBay_ = shared::IsolatedBayFittings(n, [&](int k, int e) { return int((*in_.plan)(k, in_.floor, e)); });
    }

    void PlanElementPass() {
        Step(trap_, [&] {
            CollectWalls();
            IndexPlan();
        });
        WallOutlinePass();
        ElementLoop();
        MarkedElementPass();
        WallSegmentPass();
    }

private:
    // A field of an element; fields 7 and 8 of a marked element whose heights
    // this build completed read as completed (the design table is not written).
    int Field(int k, int e) const {
        ++ModelRowsTried;
        if ((k == 7 || k == 8) && !m_.completed.empty()) {
            if (in_.everyPair) {
                for (const CompletedHeights& c : m_.completed)
                    if (c.element == e) return k == 7 ? c.field7 : c.field8;
            } else if (e >= 0 && e < static_cast<int>(completedOf_.size()) && completedOf_[e] >= 0) {
                const CompletedHeights& c = m_.completed[completedOf_[e]];
                return k == 7 ? c.field7 : c.field8;
            }
        }
        const int v = (*in_.plan)(k, in_.floor, e);
        // A bay sash standing alone, with nothing of a bay window joined to
        // it, is modelled as an opening of its kind.
        if (k == 5 && e >= 0 && e < static_cast<int>(isolatedBay_.size()) && isolatedBay_[size_t(e)]) return v % 100;
        return v;
    }

    // The first completed heights of element e are the ones it reads.
    void Complete(int e, int f7, int f8) {
        if (e >= 0 && e < static_cast<int>(completedOf_.size()) && completedOf_[e] < 0)
            completedOf_[e] = static_cast<int>(m_.completed.size());
        m_.completed.push_back({e, f7, f8});
    }

    // The indexes of the wall ends and of the elements a wall end looks for.
    void IndexPlan() {
        completedOf_.assign(std::max(in_.planNext, 1), -1);
        for (int w = 0; w < static_cast<int>(walls_.size()); ++w) {
            wallsFrom_[KeyOf(walls_[w].s.x, walls_[w].s.y)].push_back(w);
            wallsTo_[KeyOf(walls_[w].e.x, walls_[w].e.y)].push_back(w);
        }
        for (int e = 1; e <= in_.planNext - 1; ++e) {
            if (!IsEndFaceOpening(Field(5, e) % 100)) continue;
            openingEnds_.Add(Field(1, e), Field(2, e), e);
            openingEnds_.Add(Field(3, e), Field(4, e), e);
        }
    }

    static bool IsEndFaceOpening(int kind) {
        return kind == 2 || (kind >= 4 && kind <= 7) || kind == 11 || kind == 12;
    }

    // The walls starting (ending) at p, in list order.
    const std::vector<int>& WallsAt(const std::unordered_map<std::uint64_t, std::vector<int>>& ends, Pt p) const {
        static const std::vector<int> none;
        const auto it = ends.find(KeyOf(p.x, p.y));
        return it == ends.end() ? none : it->second;
    }

    void CollectWalls() {
        for (int e = 1; e <= in_.planNext - 1; ++e) {
            if (Field(5, e) % 1000 != 1 || walls_.size() >= 500) continue;
            const Wall w{{Field(1, e), Field(2, e)}, {Field(3, e), Field(4, e)}};
            // A wall of no length has no direction: it is left out.
            if (w.s == w.e) continue;
            walls_.push_back(w);
        }
        const int thickness = (*in_.settings)(8);
        offset_ = WallOffsetOf(thickness, in_.module);
        top_ = WallTopZ(in_.floor, *in_.settings, in_.module);
        width_ = Round(2 * offset_);
        cap_ = offset_;
    }

    void LevelEdgePair(Pt a, Pt b) {
        AddLevelEdge(m_, a.x, a.y, b.x, b.y, top_);
        AddLevelEdge(m_, a.x, a.y, b.x, b.y, FloorZ);
    }

    void CornerEdge(Pt k) {
        if (in_.everyPair) {
            for (const Pt& c : corners_)
                if (c == k) return;
        } else if (cornerSet_.count(KeyOf(k.x, k.y))) {
            return;
        }
        AddVerticalEdge(m_, k.x, k.y, top_, FloorZ);
        if (corners_.size() < 499) {
            corners_.push_back(k);
            cornerSet_.insert(KeyOf(k.x, k.y));
        }
    }

    std::vector<Wall> Joined(Pt p, int w) const {
        std::vector<Wall> rows{walls_[w]};
        if (!in_.everyPair) {
            for (const auto* ends : {&wallsFrom_, &wallsTo_})
                for (const int k : WallsAt(*ends, p))
                    if (k != w && rows.size() < 10) rows.push_back(walls_[k]);
            return rows;
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < static_cast<int>(walls_.size()); ++k) {
                const Pt q = pass == 0 ? walls_[k].s : walls_[k].e;
                if (q == p && k != w && rows.size() < 10) rows.push_back(walls_[k]);
            }
        }
        return rows;
    }

    // The side point of the band that is not on c's side line.
    Pt OtherSide(Pt c, const PointPair& ab, int lineKind, double m) const {
        if (lineKind == 1) return c.x == ab.a.x ? ab.b : ab.a;
        return m == Slope(c.y - ab.a.y, c.x - ab.a.x) ? ab.b : ab.a;
    }

    void WallEndFace(Pt p, Pt a, Pt b, int lineKind, double slope) {
        int found = 0;
        if (!in_.everyPair) openingEnds_.Near(p.x, p.y, 20, 30, near_);
        const int count = in_.everyPair ? in_.planNext - 1 : static_cast<int>(near_.size());
        for (int i = 0; i < count && !found; ++i) {
            const int e = in_.everyPair ? i + 1 : near_[i];
            const int kind = Field(5, e) % 100;
            if (!IsEndFaceOpening(kind)) continue;
            const bool near = (std::abs(Field(1, e) - p.x) < 20 && std::abs(Field(2, e) - p.y) < 30) ||
                              (std::abs(Field(3, e) - p.x) < 20 && std::abs(Field(4, e) - p.y) < 30);
            if (!near) continue;
            bool parallel;
            if (lineKind == 1)
                parallel = Field(1, e) == Field(3, e);
            else
                parallel = Field(1, e) != Field(3, e) &&
                           static_cast<double>(Field(4, e) - Field(2, e)) / (Field(3, e) - Field(1, e)) == slope;
            if (parallel) found = e;
        }
        if (!found) {
            LevelEdgePair(a, b);
            AddVerticalEdge(m_, a.x, a.y, top_, FloorZ);
            AddVerticalEdge(m_, b.x, b.y, top_, FloorZ);
            return;
        }
        int ho = std::abs(Field(7, found)), hh = std::abs(Field(8, found));
        if (ho == 0) ho = hh = 1800;
        const int head = FloorZ - Round(static_cast<double>(hh) / in_.module * 960.0);
        int sill = head + Round(static_cast<double>(ho) / in_.module * 960.0);
        if (ho > 1750) {
            sill = FloorZ;
            AddLevelEdge(m_, a.x, a.y, b.x, b.y, FloorZ);
        }
        AddVerticalEdge(m_, a.x, a.y, head, sill);
        AddVerticalEdge(m_, b.x, b.y, head, sill);
    }

    void WallOutlinePass() {
        double slope = 0;
        for (int w = 0; w < static_cast<int>(walls_.size()); ++w) Step(trap_, [&] { WallOutline(w, slope); });
    }

    // The outline of wall w; the slope of the last wall that had one carries
    // over to a wall parallel to the y axis.
    void WallOutline(int w, double& slope) {
        const Pt s = walls_[w].s, e = walls_[w].e;
        const int dx = base::I16(static_cast<long long>(e.x) - s.x);
        const int dy = base::I16(static_cast<long long>(e.y) - s.y);
        const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        const double ox = dx / len * offset_, oy = dy / len * offset_;
        const int lineKind = dx == 0 ? 1 : 2;
        if (lineKind == 2) slope = static_cast<double>(dy) / dx;
        // The two corners at the end `at` of the wall: those of the joint
        // with the walls meeting there, else of an end face pushed out
        // by the offset (backwards at the start, forwards at the end).
        const auto wallEnd = [&](const Pt& at, double outX, double outY, Pt& p1, Pt& p2) {
            const std::vector<Wall> rows = Joined(at, w);
            if (rows.size() >= 2) {
                const JointResult j = JointCorners(at, rows.data(), static_cast<int>(rows.size()), width_);
                cap_ = width_ / 2.0;
                for (int k = 0; k < j.cornerCount; ++k) {
                    if (k == 0) p1 = j.corners[0];
                    else p2 = j.corners[1];
                    CornerEdge(j.corners[k]);
                }
                if (j.cornerCount != 2) {
                    const PointPair ab = OffsetPointPair(s, e, at, cap_);
                    if (j.cornerCount == 0) {
                        p1 = ab.a;
                        p2 = ab.b;
                    } else {
                        p2 = OtherSide(p1, ab, lineKind, slope);
                    }
                }
            } else {
                const Pt p{Round(at.x + outX), Round(at.y + outY)};
                const PointPair ab = OffsetPointPair(s, e, p, cap_);
                WallEndFace(at, ab.a, ab.b, lineKind, slope);
                p1 = ab.a;
                p2 = ab.b;
            }
        };
        Pt c1, c2, d1, d2;
        wallEnd(s, -ox, -oy, c1, c2);
        wallEnd(e, ox, oy, d1, d2);
        // Sides.
        for (const Pt a : {c1, c2}) {
            Pt b;
            if (lineKind == 1) {
                b = a.x == d1.x ? d1 : a.x == d2.x ? d2 : d1;
            } else {
                const double t1 = std::abs(slope - Slope(d1.y - a.y, d1.x - a.x));
                const double t2 = std::abs(slope - Slope(d2.y - a.y, d2.x - a.x));
                b = t1 < t2 ? d1 : d2;
            }
            LevelEdgePair(a, b);
        }
    }

    void ElementLoop() {
        for (int e = 1; e <= in_.planNext - 1; ++e) Step(trap_, [&] { ElementOfLoop(e); });
    }

    void ElementOfLoop(int e) {
        const int f5 = Field(5, e);
        if (f5 < 1) return;
        Pt p1{Field(1, e), Field(2, e)}, p2{Field(3, e), Field(4, e)};
        const int kind = f5 % 100;
        if ((kind >= 12 && kind <= 17) || kind == 3 || kind == 9 || kind == 10) p2 = p1;
        // Elements with heights of their own wait for the marked-element pass.
        if ((f5 / 100) % 10 == 3) {
            if (marked_.size() < 99) marked_.push_back(e);
            return;
        }
        if (kind < 18 && kind != 8 && segments_.size() < 499) {
            const bool slidingOverlay = kind == 2 && Field(6, e) / 10000 >= 1;
            if (!(p1 == p2) && !slidingOverlay) segments_.push_back({p1.x, p1.y, p2.x, p2.y, e});
        }
        if (kind == 1) return;
        ElementEdges(p1, p2, kind, Field(6, e), Field(7, e), e);
    }

    bool OnWallEnd(Pt q) const {
        if (!in_.everyPair) return !WallsAt(wallsFrom_, q).empty() || !WallsAt(wallsTo_, q).empty();
        for (const Wall& w : walls_)
            if (w.s == q || w.e == q) return true;
        return false;
    }

    // MarkedElementPass: the elements with heights of their own, a missing
    // pair of heights taken from a touching marked element.
    void MarkedElementPass() {
        markedPass_ = true;
        auto near = [](Pt a, Pt b) { return std::abs(a.x - b.x) < 40 && std::abs(a.y - b.y) < 40; };
        if (!in_.everyPair)
            for (int slot = 0; slot < static_cast<int>(marked_.size()); ++slot) {
                const int k = marked_[size_t(slot)];
                markedEnds_.Add(Field(1, k), Field(2, k), slot);
                markedEnds_.Add(Field(3, k), Field(4, k), slot);
            }
        for (const int i : marked_) Step(trap_, [&] { MarkedElement(i, near); });
        markedPass_ = false;
    }

    template <class Near>
    void MarkedElement(int i, const Near& near) {
        if (i == 0 || Field(5, i) % 100 == 18) return;
        int f7 = Field(7, i), f8 = Field(8, i);
        if (f7 == 0 || f8 == 0) {
            Pt ps{Field(1, i), Field(2, i)}, pe{Field(3, i), Field(4, i)};
            bool found = false;
            // The ends move over each touching element in turn: true when k
            // touched them (f7 and f8 then its heights).
            const auto touch = [&](int k) {
                if (k == 0 || k == i || (Field(5, k) / 100) % 10 != 3) return false;
                const Pt ks{Field(1, k), Field(2, k)}, ke{Field(3, k), Field(4, k)};
                if (near(ps, ke)) ps = ks;
                else if (near(ps, ks)) pe = ke;
                else if (near(pe, ke)) ps = ks;
                else if (near(pe, ks)) pe = ke;
                else return false;
                f7 = Field(7, k), f8 = Field(8, k);
                return true;
            };
            if (in_.everyPair) {
                for (const int k : marked_) {
                    if (!touch(k)) continue;
                    if (f7 != 0 && f8 != 0) {
                        found = true;
                        break;
                    }
                }
            } else {
                // The ends stand still until an element touches them: the
                // next one that can is the first after it near an end.
                for (int after = -1; !found;) {
                    markedEnds_.Near(ps.x, ps.y, 40, 40, near_);
                    std::vector<int> atEnd;
                    markedEnds_.Near(pe.x, pe.y, 40, 40, atEnd);
                    near_.insert(near_.end(), atEnd.begin(), atEnd.end());
                    std::sort(near_.begin(), near_.end());
                    near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
                    int touched = -1;
                    for (const int slot : near_) {
                        if (slot <= after || !touch(marked_[size_t(slot)])) continue;
                        touched = slot;
                        break;
                    }
                    if (touched < 0) break;
                    found = f7 != 0 && f8 != 0;
                    after = touched;
                }
            }
            // Without heights and without a donor the element is left out.
            if (!found) return;
            Complete(i, f7, f8);
        }
        const int kind = Field(5, i) % 100;
        ElementEdges({Field(1, i), Field(2, i)}, {Field(3, i), Field(4, i)}, kind, Field(6, i), f7, i);
    }

    // Whether a point lies in the body of a plain wall of the floor: at a
    // wall's end or on its line between its ends.
    bool InWallBody(Pt q) {
        if (OnWallEnd(q)) return true;
        const auto on = [&](const Wall& w) {
            ++ModelRowsTried;
            return shared::geometry::StrictlyOnSegment(q.x, q.y, w.s.x, w.s.y, w.e.x, w.e.y, 1);
        };
        if (in_.everyPair) {
            for (const Wall& w : walls_)
                if (on(w)) return true;
            return false;
        }
        // A point within 1 of a wall's line between its ends lies in the
        // wall's extent widened by 1.
        if (!wallBoxesFiled_) {
            wallBoxesFiled_ = true;
            std::vector<shared::geometry::BoxGrid::Box> boxes;
            for (int w = 0; w < static_cast<int>(walls_.size()); ++w) {
                const Wall& a = walls_[size_t(w)];
                boxes.push_back({std::min(a.s.x, a.e.x) - 1.0, std::min(a.s.y, a.e.y) - 1.0,
                                 std::max(a.s.x, a.e.x) + 1.0, std::max(a.s.y, a.e.y) + 1.0, w});
            }
            wallBoxes_ = shared::geometry::BoxGrid::Over(boxes);
        }
        wallBoxes_.Holding(q.x, q.y, nearWalls_);
        for (const int w : nearWalls_)
            if (on(walls_[size_t(w)])) return true;
        return false;
    }

    // The marked branch of ElementEdges: the element stands between its own
    // heights; true when its kind goes on to the dispatch. An end standing
    // in a wall (a bay's side wall where it meets the wall it stands out
    // from) gets no upright edge: the wall's body hides it, but the wall's
    // one face lies on its centre line, in the plane of such an edge, so
    // that the edge would be left on the wall's inner side as a stroke.
    bool MarkedEdges(Pt p1, Pt p2, int kind, int e) {
        const int ha = Round(std::abs(Field(7, e)) / static_cast<double>(in_.module) * 960.0);
        const int hb = Round((std::abs(Field(8, e)) + 30) / static_cast<double>(in_.module) * 960.0);
        const int zu = FloorZ - hb, zd = zu + ha;
        if (kind != 3) {
            AddLevelEdge(m_, p1.x, p1.y, p2.x, p2.y, zu - 30);
            AddLevelEdge(m_, p1.x, p1.y, p2.x, p2.y, zd + 50);
            if (!InWallBody(p2)) AddVerticalEdge(m_, p2.x, p2.y, zu - 30, zd + 50);
        }
        if (!InWallBody(p1)) AddVerticalEdge(m_, p1.x, p1.y, zu - 30, zd + 50);
        return !(kind < 4 && kind != 2);
    }

    void ElementEdges(Pt p1, Pt p2, int kind, int f6, int f7, int e) {
        if (markedPass_ && !MarkedEdges(p1, p2, kind, e)) return;
        if (kind == 3) {
            if (!OnWallEnd(p1)) ColumnBox(p1, offset_, Round(offset_));
        } else if (kind >= 12 && kind <= 17) {
            const double hx = static_cast<double>(f6) / in_.module * 480.0;
            const int depth = shared::SizedColumnDepth(kind, f6, f7);
            const int hy = Round(static_cast<double>(depth) / in_.module * 480.0);
            ColumnBox(p1, hx, hy);
        } else if (kind == 19) {
            const int zl = 6050;
            AddLevelEdge(m_, p1.x, p1.y, p2.x, p2.y, zl);
            AddLevelEdge(m_, p1.x, p1.y, p2.x, p2.y, FloorZ);
            AddVerticalEdge(m_, p1.x, p1.y, zl, FloorZ);
            AddVerticalEdge(m_, p2.x, p2.y, zl, FloorZ);
            const FaceVertex v[4] = {{double(p1.x), double(p1.y), zl},
                                     {double(p2.x), double(p2.y), zl},
                                     {double(p2.x), double(p2.y), FloorZ},
                                     {double(p1.x), double(p1.y), FloorZ}};
            AddModelFace(m_, v);
        }
        if (kind == 2 || (kind >= 4 && kind <= 7) || kind == 11) Opening(p1, p2, kind, e);
        if (kind == 18) BayWallBody(p1, p2, f7);
    }

    // ---- Openings ----

    const shared::symlib::SymbolLibrary& Fittings() {
        if (in_.fittings) return *in_.fittings;
        if (!ownFittings_)
            ownFittings_ = std::make_unique<shared::symlib::SymbolLibrary>(shared::symlib::Lib::Fittings);
        return *ownFittings_;
    }

    struct Dir {
        double dx = 0, dy = 0, len = 0;
        // AlongVector: whole units along the element.
        pers::PlanPt Along(double l) const {
            return {double(Round(dx / len * l)), double(Round(dy / len * l))};
        }
    };

    static int ClassOf(Pt a, Pt b) { return a.x == b.x ? 1 : a.y == b.y ? 2 : 3; }
    static double SlopeOf(Pt a, Pt b) {
        const double ax = std::abs(double(b.x - a.x)), ay = std::abs(double(b.y - a.y));
        return ax > ay ? (b.y - a.y) / ax : (b.x - a.x) / ay;
    }

    // EntranceDoorMerge: the door's ends moved over the adjoining parts of
    // type 44 on its line.
    void EntranceDoorMerge(Pt& p1, Pt& p2, int door) {
        double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
        const auto part = [&](int k, pers::JoinPart& out) { return k != door && JoinPartOf(k, out); };
        if (in_.everyPair)
            mirror_ = pers::JoinPartnerParts(x1, y1, x2, y2, in_.planNext - 1, part, pers::BirdsEyeOpeningParams);
        else
            mirror_ = pers::JoinPartnerParts(x1, y1, x2, y2, Joins(), part, pers::BirdsEyeOpeningParams);
        p1 = Pt{decltype(p1.x)(x1), decltype(p1.y)(y1)};
        p2 = Pt{decltype(p2.x)(x2), decltype(p2.y)(y2)};
    }

    void Edge(double x1, double y1, double z1, double x2, double y2, double z2) {
        AddModelEdge(m_, Round(x1), Round(y1), Round(z1), Round(x2), Round(y2), Round(z2));
    }

    // A type-44 element taken in by the registered entrance fitting beside
    // it; otherwise (the lowered entrance door) an opening drawn by its kind.
    bool SidePiece(int el) {
        const auto part = [&](int k, pers::JoinPart& out) { return JoinPartOf(k, out); };
        const auto entrance = [&](int k) {
            const int kind = Field(5, k) % 100;
            return (kind == 2 || (kind >= 4 && kind <= 7) || kind == 11) && Field(6, k) % 100 >= 80 &&
                   Field(7, k) >= 0;
        };
        if (in_.everyPair)
            return pers::TakenInByRegisteredFitting(el, in_.planNext - 1, part, entrance, pers::BirdsEyeOpeningParams);
        return pers::TakenInByRegisteredFitting(el, Joins(), part, entrance, pers::BirdsEyeOpeningParams);
    }

    // Element k's ends and field 6 as the joins of entrance doors read them.
    bool JoinPartOf(int k, pers::JoinPart& out) const {
        out = {double(Field(1, k)), double(Field(2, k)), double(Field(3, k)), double(Field(4, k)), Field(6, k)};
        return true;
    }

    // The floor's elements filed by their ends, once a join asks.
    const pers::JoinFiling& Joins() {
        if (!joins_)
            joins_ = std::make_unique<pers::JoinFiling>(
                in_.planNext - 1, [&](int k, pers::JoinPart& out) { return JoinPartOf(k, out); });
        return *joins_;
    }

    // OpeningShape: one opening of kind 2, 4-7 or 11 from S to E.
    void Opening(Pt s, Pt e, int kind, int el) {
        const int f6 = Field(6, el);
        int f7 = Field(7, el), f8 = Field(8, el);
        // An opening never set: the one default window, under the view's head.
        shared::fitting::TakeUnsetHeights(f7, f8, shared::fitting::kUnsetBirdsEyeHeadMm);
        f7_ = f7;
        const double m = in_.module;
        zh0_ = FloorZ - Round((std::abs(f8) + 30) / m * 960.0);
        zs0_ = zh0_ + Round(std::abs(f7) / m * 960.0);
        const int g = f6 % 100;
        if (g == pers::JoinedPartType && (Field(7, el) < 0 || SidePiece(el))) return;
        Pt p1 = s, p2 = e;
        // An opening of no length has no direction: no shape.
        if (p1 == p2) return;
        const bool entrance = g >= 80 && f7 >= 0;
        if (entrance) EntranceDoorMerge(p1, p2, el);
        if (p1 == p2) return;
        Dir d{double(p2.x - p1.x), double(p2.y - p1.y), 0};
        d.len = std::sqrt(d.dx * d.dx + d.dy * d.dy);
        const pers::PlanPt a = d.Along(Round(offset_));
        const pers::PlanPt os = pers::PlanPt{double(p1.x), double(p1.y)} + a;
        const pers::PlanPt oe = pers::PlanPt{double(p2.x), double(p2.y)} - a;
        int zh = zh0_, zs = zs0_;
        pers::OpeningShape shape(
            [&](double x1, double y1, double z1, double x2, double y2, double z2) { Edge(x1, y1, z1, x2, y2, z2); },
            pers::BirdsEyeOpeningParams);
        shape.dx = d.dx, shape.dy = d.dy, shape.elemLen = d.len;
        shape.P = os, shape.Q = oe;
        shape.len = Round(std::hypot(oe.x - os.x, oe.y - os.y));
        bool drawn = false;
        if (f7 < 0 || entrance) {
            // FittingShape: the registered drawing stretched over the opening.
            shape.ot = zh0_, shape.ob = zs0_;
            const shared::symlib::SymbolLibrary& lib = Fittings();
            if (!shared::tategu::HoldsShapes(lib)) {
                drawn = true;  // a library without shapes draws nothing
            } else if (g >= 1 && g <= 99) {
                std::vector<std::array<int, 4>> el;
                for (const auto& x : lib.elements(g)) el.push_back({x[0], x[1], x[2], x[3]});
                drawn = shape.DrawRegistered(el, mirror_);
            }
            mirror_ = 0;
        }
        // A fitting whose number the library holds no drawing for is built
        // by its kind, an entrance door over the side pieces it took in, so
        // that the opening still shows its fitting; the number of one asked
        // for by a negative height names a library fitting, not an
        // accessory, so it gets none.
        if (!drawn) {
            shape.field6 = f6, shape.type = f7 < 0 ? 0 : g, shape.hgt = std::abs(f7);
            shape.top = zh, shape.bot = zs;
            shape.DrawBuiltIn(kind);
            zh = Round(shape.top), zs = Round(shape.bot);
        }
        s = p1, e = p2;
        // A marked opening gets neither the closing face nor wall pieces.
        if (markedPass_) return;
        // The closing face of a sliding fitting with an option digit.
        endFlag_ = 0;
        if (f6 / 10000 >= 1 && kind == 2) {
            bool touching = false;
            const auto touches = [&](int k) {
                if (k == el || Field(5, k) < 1) return false;
                Pt q1{Field(1, k), Field(2, k)}, q2{Field(3, k), Field(4, k)};
                const int kk = Field(5, k) % 100;
                if (kk == 3 || kk == 9 || kk == 10 || (kk >= 12 && kk <= 17)) q2 = q1;
                return (std::abs(s.x - q2.x) < 10 && std::abs(s.y - q2.y) < 10) ||
                       (std::abs(e.x - q1.x) < 10 && std::abs(e.y - q1.y) < 10);
            };
            if (in_.everyPair) {
                for (int k = 1; k <= in_.planNext - 1 && !touching; ++k) touching = touches(k);
            } else {
                IndexElementEnds();
                elementStarts_.Near(e.x, e.y, 10, 10, near_);
                for (const int k : near_) touching = touching || touches(k);
                elementEnds_.Near(s.x, s.y, 10, 10, near_);
                for (const int k : near_) touching = touching || touches(k);
            }
            endFlag_ = touching ? 2 : 1;
            const int top = touching ? top_ : zh, bottom = touching ? FloorZ : zs;
            const FaceVertex v[4] = {{double(s.x), double(s.y), top},
                                     {double(e.x), double(e.y), top},
                                     {double(e.x), double(e.y), bottom},
                                     {double(s.x), double(s.y), bottom}};
            AddModelFace(m_, v);
            if (endFlag_ == 1) return;
        }
        OpeningWallPieces(s, e);
    }

    // The start and far end of every element, once a closing face asks.
    void IndexElementEnds() {
        if (elementEndsIndexed_) return;
        elementEndsIndexed_ = true;
        for (int k = 1; k <= in_.planNext - 1; ++k) {
            if (Field(5, k) < 1) continue;
            const int kk = Field(5, k) % 100;
            const bool point = kk == 3 || kk == 9 || kk == 10 || (kk >= 12 && kk <= 17);
            elementStarts_.Add(Field(1, k), Field(2, k), k);
            if (point)
                elementEnds_.Add(Field(1, k), Field(2, k), k);
            else
                elementEnds_.Add(Field(3, k), Field(4, k), k);
        }
    }

    // OpeningWallPieces: the wall above (and beside) the opening S-E.
    void OpeningWallPieces(Pt s, Pt e) {
        const double dx = e.x - s.x, dy = e.y - s.y, len = std::sqrt(dx * dx + dy * dy);
        const double ex = dx / len * offset_, ey = dy / len * offset_;
        const Pt p1{Round(s.x + ex), Round(s.y + ey)}, p2{Round(e.x - ex), Round(e.y - ey)};
        const PointPair o1 = OffsetPointPair(s, e, p1, cap_), o2 = OffsetPointPair(s, e, p2, cap_);
        const Pt A1 = o1.a, B1 = o1.b, A2 = o2.a, B2 = o2.b;
        auto level = [&](int z) {
            AddLevelEdge(m_, A1.x, A1.y, A2.x, A2.y, z);
            AddLevelEdge(m_, B1.x, B1.y, B2.x, B2.y, z);
        };
        const bool sill = f7_ < 1750;
        if (!(sill && bayWall_)) {
            if (sill) level(zs0_);
            level(FloorZ);
        }
        level(zh0_);
        level(top_);
        auto side = [&](Pt p, Pt q) {
            const FaceVertex v[4] = {{p.x - ex, p.y - ey, top_},
                                     {q.x + ex, q.y + ey, top_},
                                     {double(Round(q.x + ex)), double(Round(q.y + ey)), zh0_},
                                     {double(Round(p.x - ex)), double(Round(p.y - ey)), zh0_}};
            AddModelFace(m_, v);
        };
        side(A1, A2);
        side(B1, B2);
        if (endFlag_ == 2) {
            const FaceVertex v[4] = {{A1.x - ex, A1.y - ey, top_},
                                     {A2.x + ex, A2.y + ey, top_},
                                     {double(Round(B2.x + ex)), double(Round(B2.y + ey)), top_},
                                     {double(Round(B1.x - ex)), double(Round(B1.y - ey)), top_}};
            AddModelFace(m_, v);
        }
    }

    // BayWallBody: the low wall of a bay window (kind 18) up to its sill.
    void BayWallBody(Pt s, Pt e, int f7) {
        if (s == e) return;
        constexpr int zb = FloorZ - 528;
        const int keptTop = top_;
        bayWall_ = true;
        top_ = FloorZ;
        zh0_ = zb;
        f7_ = f7;
        OpeningWallPieces(s, e);
        bayWall_ = false;
        const double dx = e.x - s.x, dy = e.y - s.y, len = std::sqrt(dx * dx + dy * dy);
        const double ex = dx / len * offset_, ey = dy / len * offset_;
        const Pt p1{Round(s.x + ex), Round(s.y + ey)}, p2{Round(e.x - ex), Round(e.y - ey)};
        const PointPair o1 = OffsetPointPair(s, e, p1, cap_), o2 = OffsetPointPair(s, e, p2, cap_);
        for (const PointPair& o : {o2, o1}) {
            AddLevelEdge(m_, o.a.x, o.a.y, o.b.x, o.b.y, FloorZ);
            AddLevelEdge(m_, o.a.x, o.a.y, o.b.x, o.b.y, zb);
            AddVerticalEdge(m_, o.a.x, o.a.y, zb, FloorZ);
            AddVerticalEdge(m_, o.b.x, o.b.y, zb, FloorZ);
        }
        const FaceVertex v[4] = {{double(s.x), double(s.y), zb},
                                 {double(e.x), double(e.y), zb},
                                 {double(e.x), double(e.y), FloorZ},
                                 {double(s.x), double(s.y), FloorZ}};
        AddModelFace(m_, v);
        top_ = keptTop;
    }

    void ColumnBox(Pt c, double hx, int hy) {
        const int x0 = Round(c.x - hx), x1 = Round(c.x + hx);
        const int y0 = base::I16(static_cast<long long>(c.y) - hy), y1 = base::I16(static_cast<long long>(c.y) + hy);
        const int zt = top_, zf = FloorZ;
        AddVerticalEdge(m_, x0, y0, zt, zf);
        AddVerticalEdge(m_, x0, y1, zt, zf);
        AddVerticalEdge(m_, x1, y1, zt, zf);
        AddVerticalEdge(m_, x1, y0, zt, zf);
        for (const int z : {zt, zf}) {
            AddLevelEdge(m_, x0, y0, x1, y0, z);
            AddLevelEdge(m_, x1, y0, x1, y1, z);
            AddLevelEdge(m_, x0, y1, x1, y1, z);
            AddLevelEdge(m_, x0, y0, x0, y1, z);
        }
        const double xl = c.x - hx, xr = c.x + hx;
        const FaceVertex d1[4] = {{xl, double(y0), zt}, {xr, double(y1), zt}, {double(x1), double(y1), zf},
                                  {double(x0), double(y0), zf}};
        AddModelFace(m_, d1);
        const FaceVertex d2[4] = {{xl, double(y1), zt}, {xr, double(y0), zt}, {double(x1), double(y0), zf},
                                  {double(x0), double(y1), zf}};
        AddModelFace(m_, d2);
    }

    struct Segment {
        int x1, y1, x2, y2, element;
    };

    // Joins the wall segments end to end: each segment in turn takes over
    // the lines of its class (and slope) that touch an end of it within 29,
    // last listed first, its end moving to the far end of the one taken.
    void WallSegmentPass() {
        if (in_.everyPair)
            JoinSegmentsEveryPair();
        else
            JoinSegments();
        FaceSegments();
    }

    // The case (1 to 4) in which sk touches si, 0 when it does not join it.
    static int SegmentJoin(const Segment& si, const Segment& sk, int kind, double slope) {
        ++ModelRowsTried;
        if ((kind == 1 && sk.x1 != sk.x2) || (kind == 2 && sk.x1 == sk.x2)) return 0;
        auto touch = [](int ax, int ay, int bx, int by) { return std::abs(ay - by) < 30 && std::abs(ax - bx) < 30; };
        int c = 0;
        if (touch(si.x1, si.y1, sk.x2, sk.y2)) c = 1;
        else if (touch(si.x1, si.y1, sk.x1, sk.y1)) c = 2;
        else if (touch(si.x2, si.y2, sk.x1, sk.y1)) c = 3;
        else if (touch(si.x2, si.y2, sk.x2, sk.y2)) c = 4;
        if (c == 0) return 0;
        if (kind == 2 && static_cast<double>(sk.y2 - sk.y1) / (sk.x2 - sk.x1) != slope) return 0;
        return c;
    }

    // si takes over sk, which touches it in case c: an end of si moves to
    // sk's far end where sk continues the line; where sk overlaps it (an
    // opening drawn on a wall that runs through it, from the wall's end) si
    // keeps the ends that cover both.
    static void TakeOver(Segment& si, Segment& sk, int c) {
        const bool far1 = c == 1 || c == 4;
        pers::JoinCollinear(si.x1, si.y1, si.x2, si.y2, c <= 2, far1 ? sk.x1 : sk.x2, far1 ? sk.y1 : sk.y2, 30);
        sk.element = 0;
    }

    void JoinSegmentsEveryPair() {
        const int n = static_cast<int>(segments_.size());
        for (int i = 0; i < n; ++i) {
            Segment& si = segments_[i];
            if (si.element == 0) continue;
            const int kind = si.x2 - si.x1 == 0 ? 1 : 2;
            const double slope = kind == 2 ? static_cast<double>(si.y2 - si.y1) / (si.x2 - si.x1) : 0.0;
            for (int k = n - 1; k >= 0; --k) {
                Segment& sk = segments_[k];
                if (sk.element == 0 || k == i) continue;
                const int c = SegmentJoin(si, sk, kind, slope);
                if (c != 0) TakeOver(si, sk, c);
            }
        }
    }

    // The same joins, the segments near an end found by their ends: the
    // largest listed segment below the last one taken that joins is the one
    // the scan from the end of the list would take next. A segment whose end
    // moved is listed again at its new ends.
    void JoinSegments() {
        const int n = static_cast<int>(segments_.size());
        NearIndex ends;
        for (int k = 0; k < n; ++k) {
            ends.Add(segments_[k].x1, segments_[k].y1, k);
            ends.Add(segments_[k].x2, segments_[k].y2, k);
        }
        std::vector<int> a, b;
        for (int i = 0; i < n; ++i) {
            Segment& si = segments_[i];
            if (si.element == 0) continue;
            const int kind = si.x2 - si.x1 == 0 ? 1 : 2;
            const double slope = kind == 2 ? static_cast<double>(si.y2 - si.y1) / (si.x2 - si.x1) : 0.0;
            int below = n - 1;
            while (below >= 0) {
                ends.Near(si.x1, si.y1, 30, 30, a);
                ends.Near(si.x2, si.y2, 30, 30, b);
                a.insert(a.end(), b.begin(), b.end());
                std::sort(a.begin(), a.end(), std::greater<int>());
                int taken = -1;
                for (const int k : a) {
                    if (k > below || k == i || segments_[k].element == 0) continue;
                    const int c = SegmentJoin(si, segments_[k], kind, slope);
                    if (c == 0) continue;
                    TakeOver(si, segments_[k], c);
                    taken = k;
                    break;
                }
                if (taken < 0) break;
                ends.Add(si.x1, si.y1, i);
                ends.Add(si.x2, si.y2, i);
                below = taken - 1;
            }
        }
    }

    void FaceSegments() {
        for (Segment& s : segments_) Step(trap_, [&] { SegmentFaces(s); });
    }

    void SegmentFaces(Segment& s) {
        if (s.element == 0 || (s.x1 == s.x2 && s.y1 == s.y2)) return;
        if (s.x2 < s.x1) {
            std::swap(s.x1, s.x2);
            std::swap(s.y1, s.y2);
        }
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = std::sqrt(dx * dx + dy * dy);
        const double ex = dx / len * offset_, ey = dy / len * offset_;
        const FaceVertex v[4] = {{s.x1 - ex, s.y1 - ey, top_},
                                 {s.x2 + ex, s.y2 + ey, top_},
                                 {double(Round(s.x2 + ex)), double(Round(s.y2 + ey)), FloorZ + 30},
                                 {double(Round(s.x1 - ex)), double(Round(s.y1 - ey)), FloorZ + 30}};
        AddModelFace(m_, v);
        const Pt S{s.x1, s.y1}, E{s.x2, s.y2};
        const Pt p1{Round(s.x1 - ex), Round(s.y1 - ey)}, p2{Round(s.x2 + ex), Round(s.y2 + ey)};
        const PointPair a = OffsetPointPair(S, E, p1, cap_), b = OffsetPointPair(S, E, p2, cap_);
        const FaceVertex cap[4] = {{double(a.a.x), double(a.a.y), top_},
                                   {double(b.a.x), double(b.a.y), top_},
                                   {double(b.b.x), double(b.b.y), top_},
                                   {double(a.b.x), double(a.b.y), top_}};
        AddModelFace(m_, cap);
    }

    TyoWork& m_;
    const FloorInput& in_;
    base::Trap* trap_ = nullptr;
    std::vector<Wall> walls_;
    std::vector<Pt> corners_;
    // The indexes: corners_ as keys, wall numbers by start and by end point,
    // opening ends for the wall end faces, element ends for closing faces,
    // and the slot of each element's completed heights.
    std::unordered_set<std::uint64_t> cornerSet_;
    std::unordered_map<std::uint64_t, std::vector<int>> wallsFrom_, wallsTo_;
    NearIndex openingEnds_, elementStarts_, elementEnds_;
    bool elementEndsIndexed_ = false;
    std::vector<int> completedOf_;
    mutable std::vector<int> near_;
    std::vector<Segment> segments_;
    std::vector<int> marked_;  // MarkedElementList, at most 99
    std::vector<bool> isolatedBay_;  // bay sashes read as their kind
    bool markedPass_ = false;  // MarkedPassFlag
    double offset_ = 0, cap_ = 0;
    int width_ = 0;
    int top_ = FloorZ;
    // The opening in hand: head and sill, field 7, end flag, mirror, bay wall.
    int zh0_ = 0, zs0_ = 0, f7_ = 0, endFlag_ = 0, mirror_ = 0;
    bool bayWall_ = false;
    std::unique_ptr<shared::symlib::SymbolLibrary> ownFittings_;
    std::unique_ptr<pers::JoinFiling> joins_;
    // The marked elements by their ends (slots of marked_), and the walls by
    // their extents (numbers in walls_), once the marked pass asks.
    NearIndex markedEnds_;
    shared::geometry::BoxGrid wallBoxes_{1};
    bool wallBoxesFiled_ = false;
    std::vector<int> nearWalls_;
};

}  // namespace

namespace {

// A tread below the floor widens the opening of its flight: the extent of
// the treads that touch or overlap it, one opening a flight.
void AddToWell(std::vector<std::array<int, 4>>& wells, const Pt (&p)[4]) {
    std::array<int, 4> r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Pt& q : p) r = {std::min(r[0], q.x), std::min(r[1], q.y), std::max(r[2], q.x), std::max(r[3], q.y)};
    constexpr int kTouch = 10;
    auto meets = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
        return a[0] <= b[2] + kTouch && b[0] <= a[2] + kTouch && a[1] <= b[3] + kTouch && b[1] <= a[3] + kTouch;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t k = 0; k < wells.size(); ++k)
            if (meets(wells[k], r)) {
                const auto& w = wells[k];
                r = {std::min(r[0], w[0]), std::min(r[1], w[1]), std::max(r[2], w[2]), std::max(r[3], w[3])};
                wells.erase(wells.begin() + static_cast<long>(k));
                merged = true;
                break;
            }
    }
    wells.push_back(r);
}

}  // namespace

void StairTreadPass(TyoWork& m, const FloorInput& in, base::Trap* trap) {
    if (!in.rooms) return;
    auto f = [&](int k, int i) { return static_cast<int>((*in.rooms)(k, in.floor, i)); };
    for (int i = 1;; ++i) {
        Step(trap, [&] {
            if (std::abs(f(5, i)) <= 100) return;
            auto c = [&](int k) { return std::abs(f(k, i)) - 10000; };
            const Pt p[4] = {{f(1, i), c(2)}, {c(3), c(4)}, {c(5), c(6)}, {c(7), c(8)}};
            int n = 0;
            for (int k = 3; k <= 8; ++k)
                if (f(k, i) > 0) n += 1 << (8 - k);
            const int s = f(2, i) < 0 ? -1 : 1;
            int z = base::I16(static_cast<long long>(FloorZ) - 96LL * n * s);
            const bool below = z > FloorZ;
            if (below) AddToWell(m.wells, p);
            const int first = m.edgeNext;
            for (int pass = 0; pass < 2; ++pass) {
                for (int k = 0; k < 4; ++k) AddLevelEdge(m, p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y, z);
                if (pass == 0) {
                    const FaceVertex v[4] = {{double(p[0].x), double(p[0].y), z},
                                             {double(p[1].x), double(p[1].y), z},
                                             {double(p[2].x), double(p[2].y), z},
                                             {double(p[3].x), double(p[3].y), z}};
                    AddModelFace(m, v);
                    z = base::I16(static_cast<long long>(z) + 30);
                }
            }
            if (below && m.edgeNext > first) m.wellEdges.push_back({first, m.edgeNext});
        });
        if (i >= in.roomNext - 1) break;
    }
}

void FloorLinePass(TyoWork& m, const FloorInput& in, base::Trap* trap) {
    if (!in.symbols) return;
    for (int j = 1; j <= in.symbolNext - 1; ++j) {
        auto f = [&](int k) { return static_cast<int>((*in.symbols)(k, in.floor, j)); };
        Step(trap, [&] {
            if (f(5) == 6) AddLevelEdge(m, f(1), f(2), f(3), f(4), FloorZ);
        });
    }
}

bool BuildModel(TyoWork& m, const FloorInput& in, base::Trap* trap) {
    m.ResetModel();
    m.edgeNext = 1;
    m.faceNext = 1;
    if (!(in.roomNextFloor1 >= 1 && in.planNext >= 2)) return false;
    Builder(m, in, trap).PlanElementPass();
    StairTreadPass(m, in, trap);
    FloorLinePass(m, in, trap);
    return true;
}

FloorInput CurrentFloorInput() {
    FloorInput in;
    const int floor = CurrentFloor;
    auto counter = [](const base::Table<int16_t, 2>& t, int fl) { return t.InBounds(1, fl) ? int(t(1, fl)) : 1; };
    in.plan = &PlanElementTable;
    in.planNext = counter(PlanElementNext, floor);
    in.rooms = &RoomTable;
    in.roomNext = RoomNext.InBounds(floor) ? RoomNext(floor) : 1;
    in.roomNextFloor1 = RoomNext.InBounds(1) ? RoomNext(1) : 1;
    in.symbols = &SymbolElementTable;
    in.symbolNext = counter(SymbolElementNext, floor);
    in.floor = floor;
    in.settings = &ProjectSettings;
    in.module = ModuleSize > 0 ? ModuleSize : 1820;
    return in;
}

void ReportModelFull(const TyoWork& m) {
    if (m.droppedEdges == 0 && m.droppedFaces == 0) return;
    platform::MsgBox(QStringLiteral("家が大きく鳥瞰図のデータが最大容量（線 %1 本、面 %2 枚）を超えたため、"
                                    "線 %3 本、面 %4 枚を描けませんでした。")
                         .arg(EdgeCapacity - 1)
                         .arg(FaceCapacity - 1)
                         .arg(m.droppedEdges)
                         .arg(m.droppedFaces),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("鳥瞰図新規作成"));
}

void TyoModel() {
    base::Trap trap;
    const FloorInput in = CurrentFloorInput();
    if (!(in.roomNextFloor1 >= 1 && in.planNext >= 2)) {
        // Refused: the model is empty, with empty counts.
        BirdsEye.ResetModel();
        BirdsEye.edgeNext = BirdsEye.faceNext = 1;
        platform::Beep();
        platform::MsgBox(QStringLiteral("必要な図面がまだ入っていません、終ります。"), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QStringLiteral("鳥瞰図新規作成"));
        DrawingKind = 0;
        return;
    }
    BuildModel(BirdsEye, in, &trap);
    // A build the error reporter ended is not a made model.
    if (trap.left()) return;
    ReportModelFull(BirdsEye);
    DrawingKind = 3;
}

}  // namespace design::tyo
