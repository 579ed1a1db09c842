#include "design/interior_elevation/face_scan.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/elevation/elevation_work.h"
#include "design/elevation/fitting_draw.h"
#include "design/interior_elevation/corner_edges.h"
#include "design/interior_elevation/face_polys.h"
#include "design/interior_elevation/openings.h"
#include "shared/fitting_code.h"
#include "shared/plan_draw/bay_groups.h"
#include "shared/project/column_size.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace design::interior_elevation {

namespace hl = shared::hidden_line;

elevation::FaceSeg RoomSide(int face, const TenkRoomRow& R) {
    elevation::FaceSeg side;
    if (R[7] >= 1000) {
        // A triangular room: the side from the leftmost to the rightmost vertex.
        // Where two vertices share the leftmost (or rightmost) x, the side the
        // face sees edge-on stands there and the nearer of the two ends the
        // face's wall: the room lies behind that wall, as behind a box room's,
        // and a leg of a right-angled triangle is the wall of its own face
        // instead of the long side seen from inside behind the legs.
        const elevation::FaceSeg ab = FaceTurn(face, 0, R[0], R[1], R[2], R[3]);
        const elevation::FaceSeg c = FaceTurn(face, 0, R[5], R[6], R[5], R[6]);
        const std::array<std::pair<int, int>, 3> v{{{ab.h1, ab.d1}, {ab.h2, ab.d2}, {c.h1, c.d1}}};
        std::pair<int, int> l = v[0], r = v[0];
        for (const auto& p : v) {
            if (p.first < l.first || (p.first == l.first && p.second < l.second)) l = p;
            if (p.first > r.first || (p.first == r.first && p.second < r.second)) r = p;
        }
        side = {base::I16(l.first), base::I16(l.second), base::I16(r.first), base::I16(r.second)};
    } else {
        int16_t x1 = R[0], y1 = R[1], x2 = R[2], y2 = R[3];
        switch (face) {
            case 1: y2 = y1; break;
            case 2: x1 = x2; break;
            case 3: y1 = y2; break;
            default: x2 = x1; break;
        }
        side = FaceTurn(face, 0, x1, y1, x2, y2);
    }
    return side;
}

namespace {

int16_t S(long long v) { return base::I16(v); }

bool IsColumn(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }
bool IsBay(const TenkElemRow& e) { return (e[4] / 100) % 10 == 3; }

// The plan with each bay sash standing alone, nothing of a bay window joined
// to it, read as an opening of its kind.
TenkPlan IsolatedBaysAsKinds(TenkPlan p) {
    const int n = static_cast<int>(p.elems.size());
    const std::vector<bool> lone =
        shared::IsolatedBayFittings(n, [&](int k, int e) { return int(p.elems[static_cast<size_t>(e - 1)][static_cast<size_t>(k - 1)]); });
    for (int e = 1; e <= n; ++e)
        if (lone[static_cast<size_t>(e)]) p.elems[static_cast<size_t>(e - 1)][4] = S(p.elems[static_cast<size_t>(e - 1)][4] % 100);
    return p;
}

// The plan with a column at each end of an opening that the room's set cut
// back to a corner of the room's box (a window running on across the seam
// of two boxes of one room), as the set gives a wall cut there: the face
// stands between the edges of its ends and keeps the opening.
TenkPlan ColumnsAtCutOpenings(TenkPlan p) {
    const RoomBox b = RoomBoxOf(p.room);
    const size_t n = p.elems.size();
    for (size_t i = 0; i < n; ++i) {
        const TenkElemRow e = p.elems[i];
        const int kind = e[4] % 100;
        const bool opening = kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
        if (e[4] <= 0 || !opening || IsBay(e)) continue;
        for (const std::array<int16_t, 2> end : {std::array<int16_t, 2>{e[0], e[1]}, std::array<int16_t, 2>{e[2], e[3]}}) {
            const bool corner = (end[0] == b.minX || end[0] == b.maxX) && (end[1] == b.minY || end[1] == b.maxY);
            if (!corner) continue;
            const bool column = std::any_of(p.elems.begin(), p.elems.end(), [&](const TenkElemRow& c) {
                return c[4] > 0 && IsColumn(c[4] % 100) && c[0] == end[0] && c[1] == end[1];
            });
            if (!column) p.elems.push_back({end[0], end[1], 0, 0, 3, 0, 0, 0, 0});
        }
    }
    return p;
}

class Scanner {
public:
    Scanner(int face, const TenkPlan& plan, hl::Scene& scene, base::Trap* trap)
        : face_(face), plan_(ColumnsAtCutOpenings(IsolatedBaysAsKinds(plan))), s_(scene), trap_(trap), hw_(plan.halfWall), ceilingZ_(CeilingZ(plan.module)),
          em_{scene} {}

    bool Run();
    // Elements left out because their face coordinates leave 16 bits.
    int outOfRange = 0;

private:
    struct Ends {
        int16_t x1, d1, x2, d2;
    };

    // ---- emitters ----
    void Store(int x1, int d1, int z1, int x2, int d2, int z2) { em_.Store(x1, d1, z1, x2, d2, z2); }
    void Seg(int x1, int z1, int x2, int z2, int d1, int d2) { em_.Seg(x1, z1, x2, z2, d1, d2); }
    void H(int z, int xa, int xb, int d1, int d2) { Seg(xa, z, xb, z, d1, d2); }
    void V(int x, int za, int zb, int d1, int d2) { Seg(x, za, x, zb, d1, d2); }
    void Box(int x1, int z1, int x2, int z2) { em_.Box(x1, z1, x2, z2); }
    void Poly(int x1, int d1, int z1, int x2, int d2, int z2, int z3);
    int CornerEdge(int x, int depth);

    // ---- scan ----
    bool Belongs(const Ends& e);
    void WallCollect(int row, int kind);
    void ElmPick(int row);
    void ElmFace(int row, bool bayPass, int16_t f7, int16_t f8);
    bool BayFrame(int row, int16_t f7, int16_t f8);
    void ColumnBody(int half);
    void OpenFace(int row, int16_t f7, int16_t f8);
    bool SidePieceOfShape(int row) const;
    void OneLeafDoor(int x1, int x2, int z1, int z2, int fitHeight);
    void TwoLeafDoor(int x1, int x2, int z1, int z2);
    void Shutter(int x1, int x2, int z1, int z2);
    bool LibShape(int row);
    bool LibShapeOnLine(int row);
    void BayPass();
    void WallTops();
    bool Step(const std::function<void()>& body);

    const TenkElemRow& Row(int row) const { return plan_.elems[static_cast<size_t>(row - 1)]; }

    int face_;
    const TenkPlan plan_;
    hl::Scene& s_;
    base::Trap* trap_;
    bool left_ = false;
    int hw_;
    int ceilingZ_;
    SegmentEmitter em_;
    int opX1_ = 0, opX2_ = 0, opWidth_ = 0;
    double wallDx_ = 0, wallDy_ = 0, wallLength_ = 0;
    OpeningZ open_;
    std::vector<elevation::WallTopRow> walls_;  // at most 99
    CornerList corners_;
};

// ---- emitters ----

void Scanner::Poly(int x1, int d1, int z1, int x2, int d2, int z2, int z3) {
    PolyAdd(s_, {S(x1), S(d1), S(z1)}, {S(x2), S(d2), S(z2)}, {S(x2), S(d2), S(z3)}, {S(x1), S(d1), S(z3)});
}

int Scanner::CornerEdge(int x, int depth) {
    if (!corners_.Take(S(x), S(depth))) return ceilingZ_;
    // The ceiling lookup reads a polygon row that is not prepared while the
    // face is scanned: it finds no plane, so the edge starts at CeilingZ.
    hl::LookupPolicy lp;
    lp.lastPoly = 0;
    lp.referenceZ = ceilingZ_;
    const hl::LookupResult r = hl::HeightLookup(s_, lp, x, depth, 0, 0, -6000, 0, false);
    int top = ceilingZ_;
    if (r.hits1 > 0 && std::abs(ceilingZ_ - r.z1) <= 1200) top = base::CInt(r.z1);
    const int d = em_.DepthAt(x, depth);
    Store(x, d, top, x, d, kFloorZ);
    return top;
}

// ---- the room test ----

bool Scanner::Belongs(const Ends& e) {
    const TenkRoomRow& R = plan_.room;
    const int type = R[4];
    if (type == 0 || type == 6 || type == 18 || std::abs(type) > 100) return true;
    const elevation::FaceSeg side = RoomSide(face_, R);
    const long long sx1 = side.h1, sd1 = side.d1, sx2 = side.h2, sd2 = side.d2;
    if (std::llabs(sx2 - sx1) < 1) return true;
    const long long ex1 = e.x1, ed1 = e.d1, ex2 = e.x2, ed2 = e.d2;
    // An element wholly beyond either end of the face's wall stands outside
    // the room's view of that wall (a column of a room further along an open
    // plan, an oblique wall elsewhere on the floor with its end columns); it
    // would only widen the face. The corner columns and the edge-on side
    // walls stand on the ends themselves and belong.
    if (ex2 < sx1 - 4 || ex1 > sx2 + 4) return false;
    const bool overlap = (ex1 <= sx1 + 4 && ex2 > sx1 + 4) || (sx1 + 4 < ex1 && ex1 < sx2 - 4);
    if (!overlap) return true;
    const int mx = base::CInt((ex1 + ex2) / 2.0);
    const int md = base::CInt((ed1 + ed2) / 2.0);
    const double sd = double(S(sd2 - sd1)) / double(S(sx2 - sx1)) * double(mx - sx1) + double(sd1);
    if (std::abs(md - sd) <= 4) return true;
    return !(md - sd > 0);
}

void Scanner::WallCollect(int row, int kind) {
    const TenkElemRow& E = Row(row);
    const bool store = IsBay(E) || (kind != 18 && em_.wallX1 != em_.wallX2);
    if (!store || walls_.size() >= 99) return;
    walls_.push_back({S(em_.wallX1), S(em_.wallY1), S(em_.wallX2), S(em_.wallY2), S(row), 0, 0});
}

// ---- elements ----

void Scanner::ElmPick(int row) {
    const TenkElemRow& E = Row(row);
    const int kind = E[4] % 100;
    if (IsBay(E) && kind != 18) return;
    if (!IsColumn(kind) && em_.wallX1 == em_.wallX2) return;
    ElmFace(row, false, E[6], E[7]);
}

void Scanner::ElmFace(int row, bool bayPass, int16_t f7, int16_t f8) {
    const TenkElemRow& E = Row(row);
    const int kind = E[4] % 100;
    opX1_ = em_.wallX1;
    opX2_ = em_.wallX2;
    wallDx_ = std::abs(em_.wallX2 - em_.wallX1);
    wallDy_ = std::abs(em_.wallY2 - em_.wallY1);
    wallLength_ = std::sqrt(wallDx_ * wallDx_ + wallDy_ * wallDy_);
    if (bayPass && !BayFrame(row, f7, f8)) return;
    switch (kind) {
        case 2: case 4: case 5: case 6: case 7: case 11: OpenFace(row, f7, f8); break;
        case 3: ColumnBody(hw_); break;
        case 8:
            if (opX1_ == opX2_) return;
            em_.kind = kSegWall;
            H(ceilingZ_ + 450, opX1_ + hw_, opX2_ - hw_, em_.wallY1, em_.wallY2);
            Poly(opX1_ + hw_, em_.wallY1, ceilingZ_, opX2_ - hw_, em_.wallY2, ceilingZ_, ceilingZ_ + 450);
            break;
        case 12: case 13: case 14: case 15: case 16: case 17: {
            // Fields 6 and 7 are the sizes along the plan's x and y; a round
            // column stored with its diameter alone is as deep as it is wide.
            const int depth = shared::SizedColumnDepth(kind, E[5], E[6]);
            int halfW = base::CInt(depth / double(plan_.module) * 480.0);
            int halfD = base::CInt(E[5] / double(plan_.module) * 480.0);
            if (face_ == 1 || face_ == 3) std::swap(halfW, halfD);
            em_.wallX1 = S(static_cast<long long>(em_.wallX1) - halfW);
            em_.wallX2 = S(static_cast<long long>(em_.wallX1) + 2LL * halfW);
            em_.wallY1 = S(static_cast<long long>(em_.wallY1) - halfD);
            em_.wallY2 = em_.wallY1;
            ColumnBody(halfW);
            break;
        }
        case 18: {
            if (opX1_ == opX2_ || IsBay(E)) return;
            em_.kind = kSegWall;
            const int top = base::CInt(kFloorZ - 1100.0 / 1000.0 * 480.0);
            H(top, opX1_, opX2_, em_.wallY1, em_.wallY2);
            H(top + 20, opX1_, opX2_, em_.wallY1, em_.wallY2);
            H(kFloorZ, opX1_, opX2_, em_.wallY1, em_.wallY2);
            V(opX1_, top, kFloorZ, em_.wallY1, em_.wallY1);
            V(opX2_, top, kFloorZ, em_.wallY2, em_.wallY2);
            Poly(opX1_, em_.wallY1, top, opX2_, em_.wallY2, top, kFloorZ);
            break;
        }
        case 19: {
            if (opX1_ == opX2_) return;
            em_.kind = kSegColumn;
            const int xa = opX1_ + hw_, xb = opX2_ - hw_;
            H(4430, xa, xb, em_.wallY1, em_.wallY2);
            H(4530, xa, xb, em_.wallY1, em_.wallY2);
            V(xa, 4430, 4530, em_.wallY1, em_.wallY1);
            V(xb, 4430, 4530, em_.wallY2, em_.wallY2);
            Poly(xa, em_.wallY1, 4430, xb, em_.wallY2, 4430, 4530);
            break;
        }
        default: break;
    }
}

void Scanner::ColumnBody(int half) {
    em_.kind = kSegColumn;
    const int x1 = S(static_cast<long long>(opX1_) - half), x2 = S(static_cast<long long>(opX2_) + half);
    const int t1 = CornerEdge(x1, em_.wallY1);
    const int t2 = CornerEdge(x2, em_.wallY2);
    const int top = std::max(t1, t2);
    Poly(x1, em_.wallY1, top, x2, em_.wallY2, top, kFloorZ);
}

// The frame of a bay-window element; false when the element is done.
bool Scanner::BayFrame(int row, int16_t f7, int16_t f8) {
    const int kind = Row(row)[4] % 100;
    open_ = OpenBoxZ(f7, f8, plan_.module);
    em_.kind = kSegOpening;
    const int top = open_.headZ - 30, bot = open_.sillZ + 50;
    if (kind == 3) {
        V(opX1_, top, bot, em_.wallY1, em_.wallY1);
        return false;
    }
    if (std::abs(opX1_ - opX2_) < 30) return false;
    H(top, opX1_, opX2_, em_.wallY1, em_.wallY2);
    H(bot, opX1_, opX2_, em_.wallY1, em_.wallY2);
    V(opX1_, top, bot, em_.wallY2, em_.wallY2);
    V(opX2_, top, bot, em_.wallY2, em_.wallY2);
    Poly(opX1_, em_.wallY1, top, opX2_, em_.wallY2, top, bot);
    V(opX1_, top, bot, em_.wallY1, em_.wallY1);
    return kind == 2 || kind > 3;
}

// ---- openings ----

void Scanner::OpenFace(int row, int16_t f7, int16_t f8) {
    const TenkElemRow& E = Row(row);
    const int kind = E[4] % 100;
    const int code = E[5] % 100;
    // Heights never set: drawn at the one default every view takes.
    shared::fitting::TakeUnsetHeights(f7, f8);
    open_ = OpenBoxZ(f7, f8, plan_.module);
    em_.kind = kSegOpening;
    if (std::abs(opX2_ - opX1_) < 30 || std::abs(open_.sillZ - open_.headZ) < 30) return;
    if (code == 44 && SidePieceOfShape(row)) return;
    opX1_ += hw_;
    opX2_ -= hw_;
    opWidth_ = std::abs(opX2_ - opX1_);
    // A fitting whose number the library holds no lines for (a name
    // registered without a drawing) is drawn as its kind, so that the door
    // still shows where it stands.
    if (f7 < 0) {
        if (LibShape(row)) return;
    } else if (code >= 80) {
        if (LibShapeOnLine(row)) return;
    }
    const int z1 = open_.headZ, z2 = open_.sillZ;
    switch (kind) {
        case 2:
            for (const PanelSeg& p : SlidingDoor(opX1_, opX2_, open_, hw_, E[5], f7))
                Seg(p[0], p[1], p[2], p[3], em_.wallY1, em_.wallY2);
            break;
        case 4:
            if (E[5] / 10000 <= 1) OneLeafDoor(opX1_, opX2_, z1, z2, std::abs(f7));
            else TwoLeafDoor(opX1_, opX2_, z1, z2);
            break;
        case 5: {
            int h = E[5] / 10000;
            if (face_ == 1 || face_ == 2) h = 1 - h;
            const int m = base::CInt(opX1_ + (opX2_ - opX1_) / 2.0);
            if (h == 0) OneLeafDoor(m, opX2_, z1, z2, std::abs(f7));
            else OneLeafDoor(opX1_, m, z1, z2, std::abs(f7));
            break;
        }
        case 6:
        case 11:
            Box(opX1_, z1, opX2_, z2);
            Box(opX1_ + 20, z1 + 20, opX2_ - 20, z2 - 20);
            break;
        case 7: Shutter(opX1_, opX2_, z1, z2); break;
        default: break;
    }
}

// Whether the opening `row` (type code 44) is a side piece that a library
// shape laid along the wall line takes in: a neighbour of code 80 or more
// whose line is widened over it. The same code also marks the entrance door
// standing on the lowered entrance floor; with no such neighbour it is an
// opening of its own and is drawn by its kind.
bool Scanner::SidePieceOfShape(int row) const {
    const size_t n = plan_.elems.size();
    std::vector<std::array<int16_t, 10>> elems(n + 1), without;
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 9; ++k) elems[i + 1][k + 1] = plan_.elems[i][k];
    without = elems;
    without[size_t(row)][6] = 0;
    for (size_t i = 0; i < n; ++i) {
        const TenkElemRow& L = plan_.elems[i];
        const int kind = L[4] % 100;
        const bool opening = kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
        if (int(i) + 1 == row || L[4] <= 0 || !opening || L[5] % 100 < 80 || L[6] < 0) continue;
        const std::array<int, 4> own{L[0], L[1], L[2], L[3]};
        if (elevation::DoorSpanExtend(own, elems, int(i) + 1) != elevation::DoorSpanExtend(own, without, int(i) + 1))
            return true;
    }
    return false;
}

void Scanner::OneLeafDoor(int x1, int x2, int z1, int z2, int fitHeight) {
    Box(x1, z1, x2, z2);
    if (fitHeight >= 2181) {
        Box(x1 + hw_, z1 + 20, x2 - hw_, z1 + 160);
        // The leaf below the transom, as the elevation draws a tall door.
        Box(x1 + hw_, z1 + 220, x2 - hw_, z2 - 20);
    } else {
        Box(x1 + hw_, z1 + 20, x2 - hw_, z2 - 20);
    }
}

void Scanner::TwoLeafDoor(int x1, int x2, int z1, int z2) {
    Box(x1, z1, x2, z2);
    const int m = base::CInt((x1 + x2) / 2.0);
    const int T = z1 + 20, B = z2 - 20;
    Box(x1 + hw_, T, m - 5, B);
    Box(m + 5, T, x2 - 20, B);
    const int span = (B - T) - 60;
    const int r = span > 480 ? 8 : span > 360 ? 6 : span > 240 ? 4 : 2;
    const int p = ((B - T) - (20 * r + 60)) / r;
    auto column = [&](int xa, int xb) {
        for (int i = 0; i < r; ++i) {
            const int top = T + 30 + i * (p + 20);
            Box(xa, top, xb, top + p);
        }
    };
    for (auto [g, L] : {std::pair{x1 + 50, m}, std::pair{m + 30, x2 - 20}}) {
        const int e = L - g > 100 ? base::CInt((L + g) / 2.0 - 30) : L - 30;
        column(g, e);
        if (L - e > 60) column(e + 30, L - 30);
    }
}

void Scanner::Shutter(int x1, int x2, int z1, int z2) {
    Box(x1, z1, x2, z2);
    const int ix1 = x1 + hw_, ix2 = x2 - hw_, iz1 = z1 + 20, iz2 = z2 - 20;
    Box(ix1, iz1, ix2, iz2);
    for (int k = 1;; ++k) {
        const int z = iz1 + 60 * k;
        H(z, ix1, ix2, em_.wallY1, em_.wallY2);
        if (z >= iz2 - 60) break;
    }
}

// False when the library gave no line to draw.
bool Scanner::LibShape(int row) {
    const int n = Row(row)[5] % 100;
    if (n < 1 || n > 99) return false;
    // A wall line of no length gives no direction to lay the shape along.
    if (wallLength_ == 0) return false;
    const shared::symlib::SymbolLibrary lib(shared::symlib::Lib::Fittings, plan_.libFolder);
    shared::tategu::ShapeFrame f;
    f.h1 = em_.wallX1, f.d1 = em_.wallY1, f.h2 = em_.wallX2, f.d2 = em_.wallY2;
    f.width = opWidth_;
    f.topZ = open_.headZ, f.botZ = open_.sillZ;
    f.spanH = wallDx_, f.spanD = wallDy_, f.len = wallLength_;
    em_.kind = kSegOpening;
    const auto lines = shared::tategu::FitShape(shared::tategu::ShapeEntries(lib, n), f);
    for (const auto& l : lines)
        Store(base::CInt(l.h1), base::CInt(l.d1), base::CInt(l.z1), base::CInt(l.h2), base::CInt(l.d2),
              base::CInt(l.z2));
    return !lines.empty();
}

bool Scanner::LibShapeOnLine(int row) {
    const TenkElemRow& E = Row(row);
    // The floor's elements as the partner search reads them (fields 1..9 at 1..9).
    std::vector<std::array<int16_t, 10>> elems(plan_.elems.size() + 1);
    for (size_t i = 0; i < plan_.elems.size(); ++i)
        for (int k = 0; k < 9; ++k) elems[i + 1][k + 1] = plan_.elems[i][k];
    const std::array<int, 4> span = elevation::DoorSpanExtend({E[0], E[1], E[2], E[3]}, elems, row);
    const elevation::FaceSeg a = FaceTurn(face_, 3, S(span[0]), S(span[1]), 0, 0);
    const elevation::FaceSeg b = FaceTurn(face_, 3, S(span[2]), S(span[3]), 0, 0);
    int x1 = a.h1, y1 = a.d1, x2 = b.h1, y2 = b.d1;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    } else if (x1 == x2 && y1 > y2) {
        std::swap(y1, y2);
    }
    em_.wallX1 = x1 + 20, em_.wallY1 = y1, em_.wallX2 = x2 - 20, em_.wallY2 = y2;
    opWidth_ = std::abs(em_.wallX2 - em_.wallX1);
    return LibShape(row);
}

// ---- after the scan ----

void Scanner::BayPass() {
    auto touch = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 40 && std::abs(ay - by) < 40; };
    const std::vector<elevation::WallTopRow> list = walls_;
    for (const auto& w : list) {
        if (w.elem == 0) continue;
        const int e = w.elem;
        const TenkElemRow& E = Row(e);
        if (!IsBay(E) || E[4] % 100 == 18) continue;
        auto draw = [&](int16_t f7, int16_t f8) {
            const elevation::FaceSeg t = FaceTurn(face_, E[4] % 100, E[0], E[1], E[2], E[3]);
            em_.wallX1 = t.h1, em_.wallY1 = t.d1, em_.wallX2 = t.h2, em_.wallY2 = t.d2;
            ElmFace(e, true, f7, f8);
        };
        auto body = [&] {
            if (E[6] != 0 && E[7] != 0) return draw(E[6], E[7]);
            int sx = E[0], sy = E[1], tx = E[2], ty = E[3];
            for (const auto& q : list) {
                if (q.elem == 0) continue;
                const TenkElemRow& N = Row(q.elem);
                if (!IsBay(N)) continue;
                if (touch(sx, sy, N[2], N[3])) sx = N[0], sy = N[1];
                else if (touch(sx, sy, N[0], N[1])) tx = N[2], ty = N[3];
                else if (touch(tx, ty, N[2], N[3])) sx = N[0], sy = N[1];
                else if (touch(tx, ty, N[0], N[1])) tx = N[2], ty = N[3];
                else continue;
                if (N[6] != 0 && N[7] != 0) return draw(N[6], N[7]);
            }
        };
        if (!Step(body)) return;
    }
}

void Scanner::WallTops() {
    elevation::WallTopsMerge(
        walls_, ceilingZ_, [&](int16_t elem) { return int(Row(elem)[4]); },
        [&](const elevation::WallTopRow& w) {
            // No ceiling plane is prepared while the face is scanned: an empty range.
            hl::LookupPolicy lp;
            lp.lastPoly = 0;
            lp.referenceZ = ceilingZ_;
            return hl::HeightLookup(s_, lp, w.h1, w.d1, w.h2, w.d2, -1000, -1000, true);
        });
    for (const auto& w : walls_) {
        if (w.elem == 0) continue;
        int t1 = w.top1, t2 = w.top2;
        if (t1 == 0 || t2 == 0) t1 = t2 = ceilingZ_;
        PolyAdd(s_, {w.h1, w.d1, S(t1)}, {w.h2, w.d2, S(t2)}, {w.h2, w.d2, int16_t(kFloorZ)},
                {w.h1, w.d1, int16_t(kFloorZ)});
    }
}

bool Scanner::Step(const std::function<void()>& body) {
    if (!trap_) {
        body();
        return true;
    }
    if (trap_->step(body)) return true;
    left_ = trap_->left();
    return !left_;
}

bool Scanner::Run() {
    const int n = static_cast<int>(plan_.elems.size());
    for (int row = 1; row <= n; ++row) {
        const TenkElemRow& E = Row(row);
        if (E[4] < 1) continue;
        auto body = [&] {
            const int kind = E[4] % 100;
            // An element whose face coordinates a 16-bit field cannot hold
            // (far out on a large plan) is left out and counted.
            if (!TurnFits(face_, kind, E[0], E[1], E[2], E[3])) {
                ++outOfRange;
                return;
            }
            const elevation::FaceSeg t = FaceTurn(face_, kind, E[0], E[1], E[2], E[3]);
            em_.wallX1 = t.h1, em_.wallY1 = t.d1, em_.wallX2 = t.h2, em_.wallY2 = t.d2;
            if (!Belongs({t.h1, t.d1, t.h2, t.d2})) return;
            if (!(kind == 8 || kind > 18)) WallCollect(row, kind);
            ElmPick(row);
        };
        if (!Step(body)) return false;
    }
    BayPass();
    if (left_) return false;
    if (!Step([&] { WallTops(); })) return false;
    // The strip in front of everything that hides what lies below the floor line.
    return Step([&] { PolyAdd(s_, {-10000, 10, 4230}, {20000, 10, 4230}, {20000, 10, 8600}, {-10000, 10, 8600}); });
}

}  // namespace

void SegmentEmitter::Store(int x1, int d1, int z1, int x2, int d2, int z2) {
    if (std::abs(x2 - x1) < 10 && std::abs(z2 - z1) < 10) return;
    if (scene.lineNext >= 1500) return;
    scene.AppendLine({S(x1), S(d1), S(z1), S(x2), S(d2), S(z2), static_cast<int16_t>(kind)});
}

void SegmentEmitter::Seg(int x1, int z1, int x2, int z2, int d1, int d2) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(z1, z2);
        std::swap(d1, d2);
    } else if (x1 == x2 && z1 > z2) {
        std::swap(z1, z2);
    }
    d1 = DepthAt(x1, d1);
    d2 = DepthAt(x2, d2);
    Store(x1, d1, z1, x2, d2, z2);
}

int SegmentEmitter::DepthAt(int x, int given) const {
    if (wallX1 == wallX2 || wallY1 == wallY2) return given;
    const long long num = static_cast<long long>(wallY2 - wallY1) * (x - wallX1);
    return wallY1 + base::CInt(double(num) / double(wallX2 - wallX1));
}

void SegmentEmitter::Box(int x1, int z1, int x2, int z2) {
    Seg(x1, z1, x2, z1, wallY1, wallY2);
    Seg(x2, z1, x2, z2, wallY2, wallY2);
    Seg(x2, z2, x1, z2, wallY2, wallY1);
    Seg(x1, z2, x1, z1, wallY1, wallY1);
}

bool FaceScan(int face, const TenkPlan& plan, hl::Scene& scene, base::Trap* trap, int* outOfRange) {
    Scanner scanner(face, plan, scene, trap);
    const bool done = scanner.Run();
    if (outOfRange) *outOfRange += scanner.outOfRange;
    return done;
}

bool FaceHide(hl::Scene& scene, base::Trap* trap) {
    auto prep = [&] { hl::PlanePass(scene, 1, {}); };
    if (trap) {
        if (!trap->step(prep) && trap->left()) return false;
    } else {
        prep();
    }
    return hl::HiddenLinePass(scene, trap);
}

std::vector<FaceSegment> SceneSegments(const hl::Scene& scene) {
    std::vector<FaceSegment> out;
    for (int i = 1; i < scene.lineNext && i < static_cast<int>(scene.lines.size()); ++i) {
        const hl::Line& L = scene.lines[i];
        out.push_back({L.h1, L.d1, L.z1, L.h2, L.d2, L.z2, L.kind});
    }
    return out;
}

FaceSet BuildRoomFaces(const TenkPlan& plan, base::Trap* trap,
                       const std::function<void(int, float, float, float, float)>& preview, bool* left) {
    FaceSet set;
    if (left) *left = false;
    const int ceilingZ = CeilingZ(plan.module);
    for (int face = 1; face <= 4; ++face) {
        // A face whose own wall (the room's side) leaves 16 bits cannot be
        // placed: it is left out, and counted with its elements.
        const TenkRoomRow& R = plan.room;
        const bool sideFits = R[7] >= 1000 ? TurnFits(face, 0, R[0], R[1], R[2], R[3]) && TurnFits(face, 0, R[5], R[6], R[5], R[6])
                                           : TurnFits(face, 0, R[0], R[1], R[2], R[3]);
        if (!sideFits) {
            ++set.outOfRange;
            continue;
        }
        hl::Scene scene(InteriorPolicy());
        if (!FaceScan(face, plan, scene, trap, &set.outOfRange) || !FaceHide(scene, trap)) {
            if (left) *left = true;
            return set;
        }
        int top = kTopLine;
        auto emitFace = [&] {
            auto draw = [&](float x1, float y1, float x2, float y2) {
                if (preview) preview(face, x1, y1, x2, y2);
            };
            const elevation::FaceSeg wall = RoomSide(face, plan.room);
            const FaceSide side{wall.h1, wall.h2};
            set.faces[face - 1] = FaceEmit(SceneSegments(scene), ceilingZ, plan.halfWall, top, draw, &side).elems;
        };
        if (trap) {
            if (!trap->step(emitFace) && trap->left()) {
                if (left) *left = true;
                return set;
            }
        } else {
            emitFace();
        }
        set.topZ[face - 1] = top;
    }
    return set;
}

}  // namespace design::interior_elevation
