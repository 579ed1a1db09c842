// The plan passes of the exterior model: side classification, porches and
// balconies, the wall and opening pass with its element shapes, and the
// foundation band. They work on the builder's copy of the plan tables.
#include "design/perspective/opening_shape.h"
#include "design/perspective/pers_model.h"

#include "base/numbers.h"
#include "design/project/design_model.h"
#include "shared/fitting_code.h"
#include "shared/geometry/box_grid.h"
#include "shared/geometry/on_segment.h"
#include "shared/plan_draw/bay_groups.h"
#include "shared/plan_draw/wall_junctions.h"
#include "shared/project/column_size.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"
#include "design/state.h"

#include <algorithm>
#include <functional>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace design::pers {

namespace {
using B = base::Bounds;

int Setting(const base::Table<int16_t, 1>& s, int k) { return s.InBounds(k) ? s(k) : 0; }

bool IsColumnKind(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }

bool Near(double ax, double ay, double bx, double by, double tol) {
    return std::abs(ax - bx) < tol && std::abs(ay - by) < tol;
}

using PlanGrid = shared::geometry::BoxGrid;

}  // namespace

// ---- The working copy ---------------------------------------------------------------------

int PlanWork::Next(int floor) const { return planNext.InBounds(1, floor) ? planNext(1, floor) : 1; }
int PlanWork::RoomEnd(int floor) const { return roomNext.InBounds(floor) ? roomNext(floor) : 1; }
int PlanWork::F(int field, int floor, int e) const {
    return plan.InBounds(field, floor, e) ? plan(field, floor, e) : 0;
}

PlanWork CopyPlan() {
    PlanWork w;
    w.plan = PlanElementTable;
    w.planNext = PlanElementNext;
    w.rooms = RoomTable;
    w.roomNext = RoomNext;
    const int elems = w.plan.InBounds(1, 1, 1) ? w.plan.UBound(3) : 1;
    w.side.ReDim(std::array<B, 2>{B{1, 5}, B{1, std::max(1, elems)}});
    w.floors = GaiFloorCount(ProjectSettings);
    w.module = Setting(ProjectSettings, 10) > 0 ? Setting(ProjectSettings, 10) : 1820;
    // A bay sash standing alone, with nothing of a bay window joined to it,
    // is an opening of its kind.
    for (int f = 1; f <= 5; ++f) {
        const int n = w.Next(f) - 1;
        const std::vector<bool> lone = shared::IsolatedBayFittings(n, [&](int k, int e) { return w.F(k, f, e); });
        for (int e = 1; e <= n; ++e)
            if (lone[size_t(e)]) w.plan(5, f, e) = int16_t(w.F(5, f, e) % 100);
    }
    return w;
}

// ---- Side classification ------------------------------------------------------------------

namespace {

bool TriHit(double x1, double y1, double x2, double y2, double x3, double y3, double qx, double qy) {
    if (qx == x3 && qy == y3) return false;
    const double a1 = y2 - y1, b1 = x1 - x2, c1 = x1 * (y2 - y1) - y1 * (x2 - x1);
    const double a2 = y3 - qy, b2 = qx - x3, c2 = qx * (y3 - qy) - qy * (x3 - qx);
    const double det = a1 * b2 - b1 * a2;
    if (det == 0) return false;
    const double ix = (b2 * c1 - b1 * c2) / det, iy = (a1 * c2 - a2 * c1) / det;
    auto within = [](double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    return within(qx, x3, ix) && within(qy, y3, iy) && within(ix, x1, x2) && within(iy, y1, y2);
}

// Whether a room of this type tells an element inside the house from one on
// its outline: not a porch (6), a balcony (18), a stair mark or an empty row,
// nor a bay window's room (19), which lies outside the wall it stands on, so
// that the bay's waist wall on that wall's line stays an outer element (with
// the wall pieces beside it running on through it and the board over it).
bool SideTestRoom(int type) { return !(type == 0 || type == 6 || type == 18 || type == 19 || std::abs(type) >= 101); }

// The rooms of a floor that can hold a plan point: those of a kind the side
// test counts, listed by their boxes (a triangle's box holds every point the
// triangle test takes).
struct RoomGrid {
    PlanGrid grid{480};
    std::vector<int> near;
    RoomGrid(const PlanWork& w, int f) {
        const int end = std::max(2, w.RoomEnd(f));
        for (int r = 1; r < end; ++r) {
            if (!w.rooms.InBounds(8, f, r)) break;
            if (!SideTestRoom(w.rooms(5, f, r))) continue;
            double x[3] = {double(w.rooms(1, f, r)), double(w.rooms(3, f, r)), 0};
            double y[3] = {double(w.rooms(2, f, r)), double(w.rooms(4, f, r)), 0};
            int corners = 2;
            if (w.rooms(8, f, r) >= 10000) x[2] = w.rooms(6, f, r), y[2] = w.rooms(7, f, r), corners = 3;
            grid.Add(*std::min_element(x, x + corners), *std::min_element(y, y + corners),
                     *std::max_element(x, x + corners), *std::max_element(y, y + corners), r);
        }
    }
};

// GaiHeyaHit: whether each probe lies in a room of the floor. With a grid of
// the floor's rooms only those listed at a probe are tried; without one, or
// for a probe that is not a number, every room.
void HeyaHit(const PlanWork& w, int f, float p1x, float p1y, float p2x, float p2y, bool& a, bool& b,
             RoomGrid* rooms = nullptr) {
    a = b = false;
    auto inside = [&](int r, double px, double py) {
        if (!SideTestRoom(w.rooms(5, f, r))) return false;
        const double x1 = w.rooms(1, f, r), y1 = w.rooms(2, f, r), x2 = w.rooms(3, f, r), y2 = w.rooms(4, f, r);
        if (w.rooms(8, f, r) < 10000) return x1 <= px && px <= x2 && y1 <= py && py <= y2;
        return TriHit(x1, y1, x2, y2, w.rooms(6, f, r), w.rooms(7, f, r), px, py);
    };
    const int end = std::max(2, w.RoomEnd(f));
    auto any = [&](float px, float py) {
        if (rooms && std::isfinite(px) && std::isfinite(py) && rooms->grid.Holding(px, py, rooms->near)) {
            for (int r : rooms->near)
                if (inside(r, px, py)) return true;
            return false;
        }
        for (int r = 1; r < end; ++r) {
            if (!w.rooms.InBounds(8, f, r)) break;
            if (inside(r, px, py)) return true;
        }
        return false;
    };
    a = any(p1x, p1y);
    b = any(p2x, p2y);
}

void SashFix(PlanWork& w, int f) {
    const int n = w.Next(f);
    auto& t = w.plan;
    for (int e = 1; e < n; ++e) {
        if (w.F(5, f, e) % 100 != 2 || w.F(6, f, e) < 10000) continue;
        const int e1x = t(1, f, e), e1y = t(2, f, e), e2x = t(3, f, e), e2y = t(4, f, e);
        for (int j = 1; j < n; ++j) {
            const int kj = t(5, f, j) % 100;
            if (j == e || kj == 0 || (kj == 2 && t(6, f, j) >= 20000)) continue;
            const int j1x = t(1, f, j), j1y = t(2, f, j);
            const int j2x = IsColumnKind(kj) ? j1x : t(3, f, j), j2y = IsColumnKind(kj) ? j1y : t(4, f, j);
            if (Near(j1x, j1y, e2x, e2y, 60)) t(3, f, e) = static_cast<int16_t>(j1x), t(4, f, e) = static_cast<int16_t>(j1y);
            if (Near(j2x, j2y, e1x, e1y, 60)) t(1, f, e) = static_cast<int16_t>(j2x), t(2, f, e) = static_cast<int16_t>(j2y);
        }
        for (int j = 1; j < n; ++j) {
            if (j == e || t(5, f, j) % 100 != 2 || t(6, f, j) < 10000) continue;
            if (!Near(t(1, f, j), t(2, f, j), e1x, e1y, 45) || !Near(t(3, f, j), t(4, f, j), e2x, e2y, 45)) continue;
            const int hj = t(7, f, j), he = t(7, f, e);
            const bool dropJ = hj < 0 ? true : he < 0 ? false : he > 0 ? true : hj > 0 ? false : true;
            t(5, f, dropJ ? j : e) = 0;
            break;
        }
    }
}

}  // namespace

void GaiSideChk(PlanWork& w, bool everyPair) {
    for (int f = 1; f <= w.floors; ++f) {
        SashFix(w, f);
        std::unique_ptr<RoomGrid> grid;
        if (!everyPair) grid = std::make_unique<RoomGrid>(w, f);
        const auto hit = [&](float p1x, float p1y, float p2x, float p2y, bool& a, bool& b) {
            HeyaHit(w, f, p1x, p1y, p2x, p2y, a, b, grid.get());
        };
        const int n = w.Next(f);
        for (int e = 1; e <= n; ++e) {
            if (!w.plan.InBounds(9, f, e)) break;
            const int field5 = w.plan(5, f, e);
            if (field5 == 0) continue;
            const int kind = field5 % 100;
            const float x1 = w.plan(1, f, e), y1 = w.plan(2, f, e);
            bool a = false, b = false;
            if (IsColumnKind(kind)) {
                hit(x1 - 80, y1, x1 + 80, y1, a, b);
                if (a || b) {
                    a = b = true;
                } else {
                    hit(x1, y1 + 80, x1, y1 - 80, a, b);
                    if (a || b) a = b = true;
                }
            } else {
                const float x2 = w.plan(3, f, e), y2 = w.plan(4, f, e);
                const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
                if (std::abs(x1 - x2) < 30) {
                    hit(mx - 80, my, mx + 80, my, a, b);
                } else if (std::abs(y1 - y2) < 30) {
                    hit(mx, my + 80, mx, my - 80, a, b);
                } else {
                    const float m = (y2 - y1) / (x2 - x1);
                    const float t = std::sqrt(80.0f * 80.0f / (m * m + 1));
                    hit(mx - m * t, my + t, mx + m * t, my - t, a, b);
                }
            }
            if (a && b) {
                w.plan(5, f, e) = 0;
                continue;
            }
            if (IsColumnKind(kind)) continue;
            int side = 0;
            if (w.plan(1, f, e) == w.plan(3, f, e)) side = a ? 4 : b ? 2 : side;
            if (w.plan(2, f, e) == w.plan(4, f, e)) side = a ? 3 : b ? 1 : side;
            if (w.side.InBounds(f, e)) w.side(f, e) = static_cast<int16_t>(side);
        }
    }
}

// ---- Porches and balconies ----------------------------------------------------------------

void GaiPorch(WorkModel& m, PlanWork& w) {
    for (int f = 1; f <= w.floors; ++f) {
        const double z0 =
            f == 1 ? GroundZ
                   : (615.0 - (Setting(ProjectSettings, f) + Setting(ProjectSettings, 1)) * 96.0 / w.module) * 10.0 + 100;
        const double top = z0 - 100;
        auto add = [&](int x1, int y1, int x2, int y2, int kind) {
            const int n = w.Next(f);
            if (n > 1500 || !w.plan.InBounds(9, f, n)) return;
            const int v[5] = {x1, y1, x2, y2, kind};
            for (int k = 0; k < 5; ++k) w.plan(k + 1, f, n) = base::I16(static_cast<long long>(v[k]));
            w.planNext(1, f) = static_cast<int16_t>(n + 1);
        };
        const int end = std::max(2, w.RoomEnd(f));
        for (int r = 1; r < end; ++r) {
            if (!w.rooms.InBounds(8, f, r)) break;
            const int type = w.rooms(5, f, r);
            if (type != 6 && type != 18) continue;
            const int kind = type == 18 ? 18 : 19;
            const int x1 = w.rooms(1, f, r), y1 = w.rooms(2, f, r), x2 = w.rooms(3, f, r), y2 = w.rooms(4, f, r);
            if (w.rooms(8, f, r) < 1000) {
                add(x1, y1, x2, y1, kind);
                add(x2, y1, x2, y2, kind);
                add(x1, y2, x2, y2, kind);
                add(x1, y1, x1, y2, kind);
                if (kind == 19) {
                    const double c[4][3] = {{double(x1), double(y1), top}, {double(x2), double(y1), top},
                                            {double(x2), double(y2), top}, {double(x1), double(y2), top}};
                    GaiMen4(m, c);
                }
            } else {
                const int x3 = w.rooms(6, f, r), y3 = w.rooms(7, f, r);
                add(x1, y1, x2, y2, kind);
                add(x2, y2, x3, y3, kind);
                add(x1, y1, x3, y3, kind);
                if (kind == 19 && m.faceNext >= FaceSlots) ++m.droppedFaces;
                if (kind == 19 && m.faceNext < FaceSlots) {
                    const int fc = m.faceNext;
                    const int pts[3][2] = {{x1, y1}, {x2, y2}, {x3, y3}};
                    for (int i = 0; i < 3; ++i) {
                        m.faces(1, fc, i + 1) = static_cast<int16_t>(pts[i][0]);
                        m.faces(2, fc, i + 1) = static_cast<int16_t>(pts[i][1]);
                        m.faces(3, fc, i + 1) = base::I16(top);
                    }
                    m.faceVertices(fc) = 3;
                    m.faceNext = fc + 1;
                }
            }
        }
    }
}

// ---- The wall and opening pass ------------------------------------------------------------

namespace {

struct ElemIn {
    int e = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int f5 = 0, f6 = 0, f7 = 0, f8 = 0;
};

struct WallPass {
    WorkModel& m;
    PlanWork& w;
    int f = 1;
    FloorLevels lv;
    int16_t floor1Level = 0;
    int H = 0;
    int side = 0;
    bool bayMode = false;
    struct Seg {
        int x1, y1, x2, y2, e;
    };
    std::vector<Seg> segs;
    std::vector<int> bayPieces;
    // The floor's elements by their two ends (cells of 64; a neighbour lies
    // within 42), when the wall ends are not searched over every element.
    std::unique_ptr<PlanGrid> ends;
    // The floor's elements by their extent widened by 42, with `ends`.
    std::unique_ptr<PlanGrid> runs;
    std::vector<int> nearEnds;

    void Line(double x1, double y1, double z1, double x2, double y2, double z2, int cls) {
        GaiLine(m, x1, y1, z1, x2, y2, z2, cls, side);
    }
    void LineH(double x1, double y1, double x2, double y2, double z, int cls) { Line(x1, y1, z, x2, y2, z, cls); }
    void Face(double x1, double y1, double za, double x2, double y2, double zb) {
        const double c[4][3] = {{x1, y1, za}, {x2, y2, za}, {x2, y2, zb}, {x1, y1, zb}};
        GaiMen4(m, c);
    }
    void KabeAdd(int x1, int y1, int x2, int y2, int e) {
        if (segs.size() + 1 < 400) segs.push_back({x1, y1, x2, y2, e});
    }
    void FoundAdd(double x1, double y1, double x2, double y2) {
        if (f != 1 || m.foundationNext >= FoundationCapacity) return;
        const int n = m.foundationNext++;
        m.foundation(1, n) = base::I16(x1);
        m.foundation(2, n) = base::I16(y1);
        m.foundation(3, n) = base::I16(x2);
        m.foundation(4, n) = base::I16(y2);
        m.foundation(5, n) = floor1Level;
    }

    // The fitting-shape library, read once (read only) when a registered fitting needs it.
    std::unique_ptr<shared::symlib::SymbolLibrary> fittingLib;
    const shared::symlib::SymbolLibrary& FittingLib();
    bool RegFitting(OpeningShape& os, int n, int mirror);
    int TgJoin(ElemIn& in);
    bool SidePiece(const ElemIn& in);
    // The floor's joined parts and entrance openings filed by their ends,
    // once a join of the floor asks (none while everyPair: the joins then go
    // over every element of the floor, as a check).
    bool everyPair = false;
    std::unique_ptr<JoinFiling> joins;
    // The floor's marked pieces (slots of bayPieces) by their two ends, once
    // a piece without heights asks for a donor (none while everyPair).
    std::unique_ptr<PlanGrid> bayEnds;
    bool JoinPartOf(int j, JoinPart& part) const;
    const JoinFiling& Joins();

    void WallEnd(const ElemIn& in);
    void Elem(const ElemIn& in);
    void Tategu(const ElemIn& in);
    void ColBox(const ElemIn& in, double cw, double cd, bool round = false);
    void Demado();
};

void WallPass::WallEnd(const ElemIn& in) {
    const int kind = in.f5 % 100, hundreds = (in.f5 / 100) % 10;
    if (kind == 19 || (kind == 18 && hundreds != 3)) return;
    bool need1 = true, need2 = true;
    auto cls = [](double x1, double y1, double x2, double y2) { return x1 == x2 ? 1 : y1 == y2 ? 2 : 3; };
    const int c = cls(in.x1, in.y1, in.x2, in.y2);
    const float slope = c == 3 ? static_cast<float>((in.y2 - in.y1) / (in.x2 - in.x1)) : 0.0f;
    const int n = w.Next(f);
    // In element order, as the scan of every element: only those with an end
    // near one of this element's ends, or with one of its ends on their
    // line, count.
    std::vector<int>& order = nearEnds;
    if (ends) {
        ends->Meeting(in.x1 - 42, in.y1 - 42, in.x1 + 42, in.y1 + 42, order);
        std::vector<int> more;
        ends->Meeting(in.x2 - 42, in.y2 - 42, in.x2 + 42, in.y2 + 42, more);
        order.insert(order.end(), more.begin(), more.end());
        for (const auto& [px, py] : {std::pair{in.x1, in.y1}, std::pair{in.x2, in.y2}}) {
            runs->Meeting(px, py, px, py, more);
            order.insert(order.end(), more.begin(), more.end());
        }
        std::sort(order.begin(), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
    } else {
        order.clear();
        for (int j = 1; j < n; ++j) order.push_back(j);
    }
    for (const int j : order) {
        ++ModelRowsTried;
        if (j == in.e || j < 1 || j >= n) continue;
        const int f5 = w.F(5, f, j);
        if (f5 == 0) continue;
        const int kj = f5 % 100;
        if (f5 % 1000 < 300) {
            if (kj > 11 || kj == 3 || kj == 8 || kj == 9 || kj == 10) continue;
        } else if (kj != 18) {
            continue;
        }
        const double j1x = w.F(1, f, j), j1y = w.F(2, f, j), j2x = w.F(3, f, j), j2y = w.F(4, f, j);
        const int cj = cls(j1x, j1y, j2x, j2y);
        auto decide = [&] {
            if (c != 3) return cj != c;
            if (j1x == j2x || j1y == j2y) return true;
            const float sj = static_cast<float>((j2y - j1y) / (j2x - j1x));
            return !(std::abs(sj - slope) < 0.05f);
        };
        // A point within 42 of the other element's line, strictly between
        // its ends, when both run the same way (any direction): the other
        // runs on through it there, as a wall drawn through its openings does.
        auto within = [&](double px, double py) {
            return shared::geometry::RunsOnThrough(px, py, in.x1, in.y1, in.x2, in.y2, j1x, j1y, j2x, j2y, 42);
        };
        // An end at one of the other's ends is decided by it (the first end
        // before the second); an end lying on it runs on.
        if (Near(j2x, j2y, in.x1, in.y1, 42) || Near(j1x, j1y, in.x1, in.y1, 42)) {
            need1 = decide();
            if (within(in.x2, in.y2)) need2 = false;
            continue;
        }
        if (Near(j1x, j1y, in.x2, in.y2, 40) || Near(j2x, j2y, in.x2, in.y2, 40)) {
            need2 = decide();
            if (within(in.x1, in.y1)) need1 = false;
            continue;
        }
        if (within(in.x1, in.y1)) need1 = false;
        if (within(in.x2, in.y2)) need2 = false;
    }
    // An end meeting an outer wall from inside the house (a partition
    // beside a stair well, a door on it) stands behind the wall's face.
    const auto field = [&](int k, int j) { return int(w.F(k, f, j)); };
    const auto indoor = [&](double px, double py) {
        bool a = false, b = false;
        HeyaHit(w, f, float(px), float(py), float(px), float(py), a, b);
        return a;
    };
    std::vector<int> near{in.e};
    for (const int j : order)
        if (j != in.e && j >= 1 && j < n) near.push_back(j);
    if (need1 && shared::EndInsideOuterWall(in.x1, in.y1, in.x2, in.y2, near, field, indoor)) need1 = false;
    if (need2 && shared::EndInsideOuterWall(in.x2, in.y2, in.x1, in.y1, near, field, indoor)) need2 = false;
    const int kept = side;
    side = 0;
    if (need1) Line(in.x1, in.y1, lv.top, in.x1, in.y1, lv.wallBottom, 101);
    if (need2) Line(in.x2, in.y2, lv.top, in.x2, in.y2, lv.wallBottom, 101);
    side = kept;
}

void WallPass::ColBox(const ElemIn& in, double cw, double cd, bool round) {
    const double x = in.x1, y = in.y1;
    const double corners[4][2] = {{x - cw, y - cd}, {x - cw, y + cd}, {x + cw, y + cd}, {x + cw, y - cd}};
    // A plain wall of the floor ending on the column: one of the elements
    // with an end filed within 2 of it, or (everyPair) of every element.
    bool wallEnd = false;
    const auto endsOn = [&](int j) {
        ++ModelRowsTried;
        if (w.F(5, f, j) % 100 != 1 || (w.F(5, f, j) / 100) % 10 == 3) return false;
        return Near(w.F(1, f, j), w.F(2, f, j), x, y, 2) || Near(w.F(3, f, j), w.F(4, f, j), x, y, 2);
    };
    if (ends) {
        std::vector<int> near;
        ends->Meeting(x - 2, y - 2, x + 2, y + 2, near);
        for (const int j : near)
            if (j >= 1 && j < w.Next(f) && endsOn(j)) {
                wallEnd = true;
                break;
            }
    } else {
        for (int j = 1; j < w.Next(f) && !wallEnd; ++j) wallEnd = endsOn(j);
    }
    for (const auto& c : corners) {
        const int e = m.edgeNext;
        Line(c[0], c[1], lv.top, c[0], c[1], lv.wallBottom, 101);
        if (m.edgeNext > e) m.columnCorners.push_back({e, base::I16(x), base::I16(y), wallEnd, round});
    }
    KabeAdd(base::I16(x - cw), base::I16(y - cd), base::I16(x + cw), base::I16(y + cd), in.e);
    KabeAdd(base::I16(x - cw), base::I16(y + cd), base::I16(x + cw), base::I16(y - cd), in.e);
}

const shared::symlib::SymbolLibrary& WallPass::FittingLib() {
    if (!fittingLib) fittingLib = std::make_unique<shared::symlib::SymbolLibrary>(shared::symlib::Lib::Fittings);
    return *fittingLib;
}

// False when the library, holding shapes, gave no line for fitting n: the
// opening is then built by its kind.
bool WallPass::RegFitting(OpeningShape& os, int n, int mirror) {
    const shared::symlib::SymbolLibrary& lib = FittingLib();
    if (!shared::tategu::HoldsShapes(lib)) return true;
    if (n < 1) return false;
    const auto elements = lib.elements(n);
    std::vector<std::array<int, 4>> el;
    for (const auto& e : elements) el.push_back({e[0], e[1], e[2], e[3]});
    return os.DrawRegistered(el, mirror);
}

// Element j of the floor as the joins read it: its ends and field 6.
bool WallPass::JoinPartOf(int j, JoinPart& part) const {
    ++ModelRowsTried;
    part = {double(w.F(1, f, j)), double(w.F(2, f, j)), double(w.F(3, f, j)), double(w.F(4, f, j)), w.F(6, f, j)};
    return true;
}

const JoinFiling& WallPass::Joins() {
    if (!joins)
        joins = std::make_unique<JoinFiling>(w.Next(f) - 1, [&](int j, JoinPart& part) { return JoinPartOf(j, part); });
    return *joins;
}

// GaiTgJoin: the opening's ends moved over the touching type-44 parts on its
// line; returns the mirror flag (the hand digit of the last part joined).
int WallPass::TgJoin(ElemIn& in) {
    const auto part = [&](int j, JoinPart& out) { return j != in.e && JoinPartOf(j, out); };
    if (everyPair) return JoinPartnerParts(in.x1, in.y1, in.x2, in.y2, w.Next(f) - 1, part, ExteriorOpeningParams);
    return JoinPartnerParts(in.x1, in.y1, in.x2, in.y2, Joins(), part, ExteriorOpeningParams);
}

// A type-44 element taken in by the registered entrance fitting beside it;
// otherwise (the lowered entrance door) an opening drawn by its kind.
bool WallPass::SidePiece(const ElemIn& in) {
    const auto part = [&](int j, JoinPart& out) { return JoinPartOf(j, out); };
    const auto entrance = [&](int j) {
        ++ModelRowsTried;
        const int kind = w.F(5, f, j) % 100;
        return (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11) &&
               w.F(6, f, j) % 100 >= 80 && w.F(7, f, j) >= 0;
    };
    if (everyPair) return TakenInByRegisteredFitting(in.e, w.Next(f) - 1, part, entrance, ExteriorOpeningParams);
    return TakenInByRegisteredFitting(in.e, Joins(), part, entrance, ExteriorOpeningParams);
}

void WallPass::Tategu(const ElemIn& set) {
    // An opening never set is drawn as the default window.
    ElemIn in = set;
    if (!bayMode) shared::fitting::TakeUnsetHeights(in.f7, in.f8);
    OpeningShape os([this](double x1, double y1, double z1, double x2, double y2, double z2) {
        Line(x1, y1, z1, x2, y2, z2, 10);
    });
    os.OpenHgt(in.f6, in.f7, in.f8, lv.floorLevel, w.module);
    if (os.type == JoinedPartType && (in.f7 < 0 || SidePiece(in))) return;
    os.Place(in.x1, in.y1, in.x2, in.y2, H);
    // A fitting whose number the library holds no drawing for is built by
    // its kind, so that the opening still shows its fitting; its number
    // names a library fitting, not an accessory, so it gets none.
    if (in.f7 < 0) {
        if (!RegFitting(os, os.type, 0)) {
            os.type = 0;
            os.DrawBuiltIn(in.f5 % 100);
        }
    } else if (os.type >= 80) {
        // One registered drawing over the opening and its joined parts (the
        // door built by its kind over them when the library holds no
        // drawing), then the foundation under it (GaiDoorFoot).
        ElemIn joined = in;
        const int mirror = TgJoin(joined);
        os.Place(joined.x1, joined.y1, joined.x2, joined.y2, H);
        if (!RegFitting(os, os.type, mirror)) os.DrawBuiltIn(in.f5 % 100);
        if (f == 1) {
            const PlanPt h = os.Along(H);
            if (os.inh < os.hgt) {
                FoundAdd(joined.x1, joined.y1, joined.x1 + h.x, joined.y1 + h.y);
                FoundAdd(joined.x2, joined.y2, joined.x2 - h.x, joined.y2 - h.y);
            } else if (!bayMode) {
                FoundAdd(in.x1, in.y1, in.x2, in.y2);
            }
        }
        return;
    } else {
        os.DrawBuiltIn(in.f5 % 100);
    }
    if (f == 1 && !bayMode) FoundAdd(in.x1, in.y1, in.x2, in.y2);
}

void WallPass::Elem(const ElemIn& in) {
    const int kind = in.f5 % 100;
    const float dx = static_cast<float>(in.x2 - in.x1), dy = static_cast<float>(in.y2 - in.y1);
    const float L = std::sqrt(dx * dx + dy * dy);
    const double hx = L != 0 ? base::I16(static_cast<double>(dx / L * H)) : H;
    const double hy = L != 0 ? base::I16(static_cast<double>(dy / L * H)) : H;
    if (bayMode) {  // GaiBayFrame
        OpeningShape os([](double, double, double, double, double, double) {});
        os.OpenHgt(in.f6, in.f7, in.f8, lv.floorLevel, w.module);
        const double a = os.ot - 30, b = os.ob + 50;
        if (kind != 3) {
            LineH(in.x1, in.y1, in.x2, in.y2, a, 100);
            LineH(in.x1, in.y1, in.x2, in.y2, b, 100);
            Line(in.x2, in.y2, a, in.x2, in.y2, b, 100);
            Face(in.x1, in.y1, a, in.x2, in.y2, b);
        }
        Line(in.x1, in.y1, a, in.x1, in.y1, b, 100);
        if (kind == 0 || kind == 1 || kind == 3) return;
    }
    switch (kind) {
    case 1: FoundAdd(in.x1, in.y1, in.x2, in.y2); break;
    case 2: case 4: case 5: case 6: case 7: case 11: Tategu(in); break;
    case 3: ColBox(in, H, H); break;
    case 8: {
        const double z = lv.top + 450;
        LineH(in.x1 + hx, in.y1 + hy, in.x2 - hx, in.y2 - hy, z, 15);
        Face(in.x1, in.y1, lv.top, in.x2, in.y2, z);
        break;
    }
    case 12: case 13: case 14: case 15: case 16: case 17: {
        const int depth = shared::SizedColumnDepth(kind, in.f6, in.f7);
        const double cw = base::I16(in.f6 * 480.0 / w.module), cd = base::I16(depth * 480.0 / w.module);
        ColBox(in, cw, cd, kind == 15 || kind == 17);
        if (f == 1) {
            const double x = in.x1, y = in.y1, z = GroundZ;
            LineH(x - cw, y - cd, x + cw, y - cd, z, 15);
            LineH(x + cw, y - cd, x + cw, y + cd, z, 15);
            LineH(x - cw, y + cd, x + cw, y + cd, z, 15);
            LineH(x - cw, y - cd, x - cw, y + cd, z, 15);
        }
        break;
    }
    case 18:
        if ((in.f5 / 100) % 10 == 3) {
            FoundAdd(in.x1, in.y1, in.x2, in.y2);
        } else {
            const double pt = lv.floorLevel - 528.0;
            LineH(in.x1, in.y1, in.x2, in.y2, pt, 100);
            LineH(in.x1, in.y1, in.x2, in.y2, pt + 20, 100);
            LineH(in.x1, in.y1, in.x2, in.y2, lv.floorLevel, 100);
            Line(in.x1, in.y1, pt, in.x1, in.y1, lv.floorLevel, 100);
            Line(in.x2, in.y2, pt, in.x2, in.y2, lv.floorLevel, 100);
            Face(in.x1, in.y1, pt, in.x2, in.y2, lv.wallBottom);
        }
        break;
    case 19: {
        double v = base::I16(lv.wallBottom);
        if (f >= 2) v += 100;
        LineH(in.x1, in.y1, in.x2, in.y2, v - 100, 100);
        LineH(in.x1, in.y1, in.x2, in.y2, v, 100);
        Line(in.x1, in.y1, v - 100, in.x1, in.y1, v, 100);
        Line(in.x2, in.y2, v - 100, in.x2, in.y2, v, 100);
        Face(in.x1, in.y1, v - 100, in.x2, in.y2, v);
        break;
    }
    default: break;
    }
    side = 0;
}

void WallPass::Demado() {
    bayMode = true;
    side = 0;
    const int count = static_cast<int>(bayPieces.size());
    for (int i = 0; i < count; ++i) {
        const int e = bayPieces[i];
        if (e == 0) continue;
        const int f5 = w.F(5, f, e);
        if ((f5 / 100) % 10 != 3 || f5 % 100 == 18) continue;
        ElemIn in{e, double(w.F(1, f, e)), double(w.F(2, f, e)), double(w.F(3, f, e)), double(w.F(4, f, e)),
                  f5, w.F(6, f, e), w.F(7, f, e), std::abs(w.F(8, f, e) % 10000)};
        if (in.f7 == 0 || in.f8 == 0) {
            double px = in.x1, py = in.y1, qx = in.x2, qy = in.y2;
            bool found = false;
            // The ends move over each marked piece touching them in turn: true
            // when piece j touched them (its heights then stand for the piece's).
            const auto touch = [&](int j) {
                ++ModelRowsTried;
                const int mj = bayPieces[size_t(j)];
                if (mj == 0 || j == i || (w.F(5, f, mj) / 100) % 10 != 3) return false;
                const double m1x = w.F(1, f, mj), m1y = w.F(2, f, mj), m2x = w.F(3, f, mj), m2y = w.F(4, f, mj);
                if (Near(m2x, m2y, px, py, 40)) px = m1x, py = m1y;
                else if (Near(m1x, m1y, px, py, 40)) qx = m2x, qy = m2y;
                else if (Near(m2x, m2y, qx, qy, 40)) px = m1x, py = m1y;
                else if (Near(m1x, m1y, qx, qy, 40)) qx = m2x, qy = m2y;
                else return false;
                in.f7 = w.F(7, f, mj);
                in.f8 = std::abs(w.F(8, f, mj) % 10000);
                return true;
            };
            if (everyPair) {
                for (int j = 0; j < count && !found; ++j)
                    if (touch(j)) found = in.f7 != 0 && in.f8 != 0;
            } else {
                // The ends stand still until a piece touches them: the next
                // one that can is the first after it with an end near an end.
                if (!bayEnds) {
                    bayEnds = std::make_unique<PlanGrid>(128);
                    for (int j = 0; j < count; ++j) {
                        const int mj = bayPieces[size_t(j)];
                        bayEnds->Add(w.F(1, f, mj), w.F(2, f, mj), w.F(1, f, mj), w.F(2, f, mj), j);
                        bayEnds->Add(w.F(3, f, mj), w.F(4, f, mj), w.F(3, f, mj), w.F(4, f, mj), j);
                    }
                }
                std::vector<int> near, atEnd;
                for (int after = -1; !found;) {
                    bayEnds->Meeting(px - 40, py - 40, px + 40, py + 40, near);
                    bayEnds->Meeting(qx - 40, qy - 40, qx + 40, qy + 40, atEnd);
                    near.insert(near.end(), atEnd.begin(), atEnd.end());
                    std::sort(near.begin(), near.end());
                    near.erase(std::unique(near.begin(), near.end()), near.end());
                    int touched = -1;
                    for (const int j : near)
                        if (j > after && touch(j)) {
                            touched = j;
                            break;
                        }
                    if (touched < 0) break;
                    found = in.f7 != 0 && in.f8 != 0;
                    after = touched;
                }
            }
            if (!found) continue;
        }
        Elem(in);
    }
    bayMode = false;
    GaiTenban(m, w, f, bayPieces, lv.floorLevel, w.lastInnerHeight);
}

}  // namespace

PlanExtents GaiKabe(WorkModel& m) {
    PlanWork w = CopyPlan();
    return GaiKabe(m, w);
}

PlanExtents GaiKabe(WorkModel& m, PlanWork& w, bool everyPair) {
    PlanExtents ext;
    // An impossible floor count is built as three floors and stays repaired.
    if (ProjectSettings.InBounds(9) && GaiFloorCount(ProjectSettings) != ProjectSettings(9))
        ProjectSettings(9) = static_cast<int16_t>(GaiFloorCount(ProjectSettings));
    m.wallLines.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{1, WallLineSlots}});
    m.wallLineCount.ReDim(std::array<B, 1>{B{1, 5}});
    for (int f = 1; f <= 5; ++f) m.wallLineCount(f) = 1;
    const int thickness = static_cast<int>(std::floor(96.0 / w.module * Setting(ProjectSettings, 8) * 10));
    WallPass p{m, w};
    p.everyPair = everyPair;
    p.H = base::CInt(thickness / 2.0);
    p.floor1Level = GaiFloorLevels(1, ProjectSettings, w.module).floorLevel;
    for (int f = 1; f <= w.floors; ++f) {
        p.f = f;
        p.lv = GaiFloorLevels(f, ProjectSettings, w.module);
        p.segs.clear();
        p.bayPieces.clear();
        p.joins.reset();
        p.bayEnds.reset();
        const int count = w.Next(f);
        if (!everyPair) {
            // An emptied row (field 5 zero, its second end left at the
            // origin) is passed over by every test of the ends; filed, its
            // box from the origin would be met all over the plan.
            const auto live = [&](int j) { return w.F(5, f, j) != 0; };
            p.ends = std::make_unique<PlanGrid>(64);
            for (int j = 1; j < count; ++j) {
                if (!live(j)) continue;
                p.ends->Add(w.F(1, f, j), w.F(2, f, j), w.F(1, f, j), w.F(2, f, j), j);
                p.ends->Add(w.F(3, f, j), w.F(4, f, j), w.F(3, f, j), w.F(4, f, j), j);
            }
            p.runs = std::make_unique<PlanGrid>(480);
            for (int j = 1; j < count; ++j) {
                if (!live(j)) continue;
                const int x1 = w.F(1, f, j), y1 = w.F(2, f, j), x2 = w.F(3, f, j), y2 = w.F(4, f, j);
                p.runs->Add(std::min(x1, x2) - 42, std::min(y1, y2) - 42, std::max(x1, x2) + 42,
                            std::max(y1, y2) + 42, j);
            }
        }
        for (int e = 1; e <= std::max(1, count - 1); ++e) {
            if (!w.plan.InBounds(9, f, e)) break;
            const int field5 = w.plan(5, f, e);
            if (field5 < 1) continue;
            const int kind = field5 % 100, hundreds = (field5 / 100) % 10;
            ElemIn in{e, double(w.plan(1, f, e)), double(w.plan(2, f, e)), double(w.plan(3, f, e)),
                      double(w.plan(4, f, e)), field5, w.plan(6, f, e), w.plan(7, f, e),
                      std::abs(w.plan(8, f, e) % 10000)};
            if (IsColumnKind(kind)) in.x2 = in.x1, in.y2 = in.y1;
            ext.minX = std::min({ext.minX, int(in.x1), int(in.x2)});
            ext.maxX = std::max({ext.maxX, int(in.x1), int(in.x2)});
            ext.minY = std::min({ext.minY, int(in.y1), int(in.y2)});
            ext.maxY = std::max({ext.maxY, int(in.y1), int(in.y2)});
            if (kind != 8 && kind < 19) {  // GaiKabeSort
                if (hundreds == 3) {
                    if (p.bayPieces.size() < 500) p.bayPieces.push_back(e);
                    if (kind == 18) p.KabeAdd(int(in.x1), int(in.y1), int(in.x2), int(in.y2), e);
                } else if (kind != 18) {
                    p.KabeAdd(int(in.x1), int(in.y1), int(in.x2), int(in.y2), e);
                }
            }
            // GaiWallPre
            p.side = w.side.InBounds(f, e) ? w.side(f, e) : 0;
            if (hundreds == 3 && kind != 18) continue;
            p.WallEnd(in);
            w.lastInnerHeight = in.f8;
            p.Elem(in);
        }
        p.Demado();
        int n = 1;
        for (const auto& s : p.segs) {
            if (s.e == 0 || n >= WallLineSlots) continue;
            const int16_t v[5] = {static_cast<int16_t>(s.x1), static_cast<int16_t>(s.y1), static_cast<int16_t>(s.x2),
                                  static_cast<int16_t>(s.y2), static_cast<int16_t>(w.F(5, f, s.e))};
            for (int k = 0; k < 5; ++k) m.wallLines(k + 1, f, n) = v[k];
            ++n;
        }
        m.wallLineCount(f) = static_cast<int16_t>(n);
    }
    return ext;
}

// ---- Foundation ---------------------------------------------------------------------------

void GaiKiso(WorkModel& m, bool everyPair) {
    const int n = m.foundationNext;
    auto& t = m.foundation;
    // The lines by their two ends (a line that grows is filed again at its
    // new ends), so that a line asks only those with an end near one of its
    // own: in descending order, as the scan of every line, asked again past
    // each join, whose line's ends have moved.
    PlanGrid ends(64);
    const auto file = [&](int j) {
        ends.Add(t(1, j), t(2, j), t(1, j), t(2, j), j);
        ends.Add(t(3, j), t(4, j), t(3, j), t(4, j), j);
    };
    if (!everyPair)
        for (int j = 1; j < n; ++j)
            if (t(5, j) != 0) file(j);
    std::vector<int> near, more;
    for (int i = 1; i < n; ++i) {
        if (t(5, i) == 0) continue;
        const bool vi = t(3, i) == t(1, i);
        const double mi = vi ? 0.0 : double(t(4, i) - t(2, i)) / (t(3, i) - t(1, i));
        // The lines below `from` that may meet i, highest first.
        const auto asked = [&](int from) {
            near.clear();
            if (everyPair) {
                for (int j = from - 1; j >= 1; --j) near.push_back(j);
                return;
            }
            ends.Meeting(t(1, i) - 45, t(2, i) - 45, t(1, i) + 45, t(2, i) + 45, near);
            ends.Meeting(t(3, i) - 45, t(4, i) - 45, t(3, i) + 45, t(4, i) + 45, more);
            near.insert(near.end(), more.begin(), more.end());
            std::erase_if(near, [&](int j) { return j >= from; });
            std::sort(near.begin(), near.end(), std::greater<int>());
            near.erase(std::unique(near.begin(), near.end()), near.end());
        };
        for (int from = n; from > 1;) {
            asked(from);
            int joined = 0;
            for (const int j : near) {
                ++ModelRowsTried;
                if (j == i || t(5, j) == 0) continue;
                const bool vj = t(3, j) == t(1, j);
                if (vi != vj) continue;
                if (!vi && double(t(4, j) - t(2, j)) / (t(3, j) - t(1, j)) != mi) continue;
                if (Near(t(1, i), t(2, i), t(3, j), t(4, j), 45)) {
                    JoinCollinear(t(1, i), t(2, i), t(3, i), t(4, i), true, t(1, j), t(2, j), 45);
                } else if (Near(t(3, i), t(4, i), t(1, j), t(2, j), 45)) {
                    JoinCollinear(t(1, i), t(2, i), t(3, i), t(4, i), false, t(3, j), t(4, j), 45);
                } else {
                    continue;
                }
                t(5, j) = 0;
                joined = j;
                break;
            }
            if (joined == 0) break;
            if (!everyPair) file(i);
            from = joined;
        }
    }
    for (int i = 1; i < n; ++i) {
        if (t(5, i) == 0) continue;
        int x1 = t(1, i), y1 = t(2, i), x2 = t(3, i), y2 = t(4, i);
        if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
        GaiLineH(m, x1, y1, x2, y2, t(5, i), 100);
        GaiLineH(m, x1, y1, x2, y2, GroundZ, 100);
    }
}

}  // namespace design::pers
