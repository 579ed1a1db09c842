// The wall phase of a face: floors, elements turned to the face, the room
// occlusion test, wall-end lines, columns and walls of other kinds, wall tops
// under the roofs with their hiding polygons, and the ground-floor level lines.
#include "design/elevation/elevation_work.h"
#include "shared/fitting_code.h"
#include "design/elevation/fitting_draw.h"
#include "design/elevation/roof_detail.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/perspective/pers_model.h"
#include "shared/geometry/box_grid.h"
#include "shared/geometry/on_segment.h"
#include "shared/hidden_line/roof_run_up.h"
#include "shared/hidden_line/wall_under_roof.h"
#include "shared/plan_draw/wall_junctions.h"
#include "shared/geometry/upper_storey.h"
#include "shared/geometry/post_top.h"
#include "shared/project/column_size.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <cmath>

namespace design::elevation {

namespace {

// How far a sloping column top may seem to cross a roof through the
// drawing's whole units.
constexpr double ColumnSlack = 3;

struct Q3 {
    double h = 0, d = 0, z = 0;
};

// Rooms whose front edge stands level on the face (one depth d over its
// span h1..h2), filed in columns of the face's h by the columns their span
// covers, each column nearest first (then in table order). A room hides an
// element only if its span meets the element's near its first end and its
// front stands before the element's middle by more than the tolerance, so
// the rooms tried for an element are those of the columns under its span,
// from the nearest back to the element's own depth; the first that hides it
// ends the search. Which room hides does not matter, only whether one does.
class LevelRooms {
public:
    void Clear() { rooms_.clear(); }
    // Ids are added ascending.
    void Add(int id, int h1, int h2, int d) { rooms_.push_back({id, h1, h2, d}); }
    // Files the rooms added, in columns of about their mean width: each
    // column's rooms lie together in one list, nearest first.
    void File() {
        start_.clear();
        list_.clear();
        if (rooms_.empty()) return;
        long long width = 0;
        lo_ = rooms_[0].h1;
        int hi = rooms_[0].h2;
        for (const Room& r : rooms_) {
            width += r.h2 - r.h1;
            lo_ = std::min(lo_, r.h1);
            hi = std::max(hi, r.h2);
        }
        cell_ = std::max<long long>(1, width / (long long)rooms_.size());
        // Nearest first, then in the order added (table order). The depths
        // are worked out wide: a room far out on a large plan lies past 16 bits.
        std::stable_sort(rooms_.begin(), rooms_.end(), [](const Room& a, const Room& b) { return a.d < b.d; });
        start_.assign(size_t(Col(hi) + 2), 0);
        for (const Room& r : rooms_)
            for (long long c = Col(r.h1); c <= Col(r.h2); ++c) ++start_[size_t(c) + 1];
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        list_.resize(size_t(start_.back()));
        fill_.assign(start_.begin(), start_.end() - 1);
        for (size_t k = 0; k < rooms_.size(); ++k)
            for (long long c = Col(rooms_[k].h1); c <= Col(rooms_[k].h2); ++c) list_[size_t(fill_[size_t(c)]++)] = int(k);
    }
    // Whether `hides` holds for a room whose span meets h1..h2 and whose depth
    // is at most `deepest`, trying those nearest first.
    template <class Hides>
    bool Any(int h1, int h2, int deepest, Hides&& hides) const {
        if (start_.empty() || h2 < lo_) return false;
        const long long c0 = Col(std::max(h1, lo_)), c1 = std::min<long long>(Col(h2), (long long)start_.size() - 2);
        for (long long c = c0; c <= c1; ++c)
            for (int i = start_[size_t(c)]; i < start_[size_t(c) + 1]; ++i) {
                const Room& r = rooms_[size_t(list_[size_t(i)])];
                if (r.d > deepest) break;
                if (r.h2 >= h1 && r.h1 <= h2 && hides(r.id)) return true;
            }
        return false;
    }

private:
    struct Room {
        int id, h1, h2, d;
    };
    long long Col(int h) const { return (h - (long long)lo_) / cell_; }
    std::vector<Room> rooms_;
    std::vector<int> start_, list_, fill_;  // column c's rooms: list_[start_[c] .. start_[c + 1] - 1]
    int lo_ = 0;
    long long cell_ = 1;
};

// Points filed by square cells of at least 128 (about one point to a cell
// where they are spread wider), each cell's points together in one list in
// the order added. Near appends the ids of the points in the cells a box
// meets (every point in the box among them), repeated where an id has more
// than one point there.
class PointCells {
public:
    void Clear() { pts_.clear(); }
    void Add(int x, int y, int id) { pts_.push_back({x, y, id}); }
    void File() {
        start_.clear();
        list_.clear();
        if (pts_.empty()) return;
        x0_ = x1_ = pts_[0].x, y0_ = y1_ = pts_[0].y;
        for (const Pt& p : pts_) {
            x0_ = std::min(x0_, p.x), x1_ = std::max(x1_, p.x);
            y0_ = std::min(y0_, p.y), y1_ = std::max(y1_, p.y);
        }
        const double area = (double(x1_) - x0_ + 1) * (double(y1_) - y0_ + 1);
        cell_ = std::max(128, int(std::ceil(std::sqrt(area / double(pts_.size())))));
        nx_ = (x1_ - x0_) / cell_ + 1;
        const int ny = (y1_ - y0_) / cell_ + 1;
        start_.assign(size_t(nx_) * size_t(ny) + 1, 0);
        for (const Pt& p : pts_) ++start_[Slot(p.x, p.y) + 1];
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        list_.resize(pts_.size());
        fill_.assign(start_.begin(), start_.end() - 1);
        for (const Pt& p : pts_) list_[size_t(fill_[Slot(p.x, p.y)]++)] = p.id;
    }
    void Near(int x0, int y0, int x1, int y1, std::vector<int>& out) const {
        if (start_.empty()) return;
        x0 = std::max(x0, x0_), y0 = std::max(y0, y0_), x1 = std::min(x1, x1_), y1 = std::min(y1, y1_);
        if (x0 > x1 || y0 > y1) return;
        for (int cy = (y0 - y0_) / cell_; cy <= (y1 - y0_) / cell_; ++cy)
            for (int cx = (x0 - x0_) / cell_; cx <= (x1 - x0_) / cell_; ++cx) {
                const size_t c = size_t(cy) * size_t(nx_) + size_t(cx);
                out.insert(out.end(), list_.begin() + start_[c], list_.begin() + start_[c + 1]);
            }
    }

private:
    struct Pt {
        int x, y, id;
    };
    size_t Slot(int x, int y) const { return size_t((y - y0_) / cell_) * size_t(nx_) + size_t((x - x0_) / cell_); }
    std::vector<Pt> pts_;
    std::vector<int> start_, list_, fill_;
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, cell_ = 128, nx_ = 1;
};

class WallPhase {
public:
    WallPhase(hl::Scene& scene, const FaceContext& ctx, const PlanCopy& plan, base::Trap* trap, bool everyPair)
        : s_(scene), ctx_(ctx), plan_(plan), trap_(trap), everyPair_(everyPair) {}
    void Run();
    // Elements left out because their turn to the face leaves 16 bits.
    int outOfRange() const { return outOfRange_; }

private:
    int outOfRange_ = 0;
    // ---- primitives ----
    void WallPolyAdd(Q3 a, Q3 b, Q3 c, Q3 d);
    void LineAdd(double h1, double z1, double h2, double z2, double d1, double d2, int kind, bool normalise = true,
                 bool depthsFinal = false);
    void FittingLines(int elemNo, bool bayPass, int16_t f7, int16_t f8);
    // A vertical line at (h, d) from the roof underside over it (or the
    // storey's top) down to z2. With `carried` (the storey above stands
    // over the point) it rises to the storey's top, whatever roof of the
    // storey lies beside it. With `onRunUp` it stops higher, on a lower roof
    // run up to (h, d) from one side (its highest point there) between the
    // roof over it and z2.
    double EdgeToRoof(double h, double d, double z2, int kind, bool carried = false, bool onRunUp = false);
    // The foot of an eave's fascia whose line runs through (h, d), the
    // lowest where several do; none where none does.
    std::optional<double> FasciaFoot(double h, double d) const;
    // Whether a wall of the storey below (or an opening in one) runs on
    // through the plan point, in one piece or in pieces meeting there.
    bool BelowRunsThrough(double x, double y) const;
    void GroundSpanAdd();
    void WallGroundSpans(int elemNo);
    void ObliqueGroundSpans(int elemNo);
    hl::LookupResult Lookup(double h1, double d1, double h2, double d2, double start, bool two) const;
    // ---- steps ----
    void FileFloor();
    bool RoomSpanHides(const std::array<int, 4>& r) const;
    bool HiddenByRoom(int elemNo);
    void ElemRoute(int elemNo);
    void WallEndCheck(int elemNo);
    void ElemProject(int elemNo, bool bayPass = false, int16_t f7 = 0, int16_t f8 = 0);
    bool BayFrame(int elemNo, int16_t f7, int16_t f8);
    void BayPartPass();
    // A column's two edges and its face, the span its centre (kinds 12-17:
    // its front face's centre, halfD in front of the centre), depthHalf
    // its half depth.
    void ColumnDraw(int halfH, int halfD, int depthHalf, bool wallEnd, bool round = false);
    // The z (growing downward) of the top of a column's front corners, left
    // then right, under the roofs within reach of the storey's top
    // (shared::geometry::PostCornerTops; a round column's one flat top).
    // `under` is how far under a roof's line the column stops.
    std::array<double, 2> ColumnTop(double h, double d, double halfH, double halfD, bool round, double under) const;
    bool WallEndsAt(int16_t x, int16_t y) const;
    // The wall row of element e (its span turned already), in the stretches
    // that the storey above stands over and the others.
    void WallRowAdd(int e, int kind, bool bay);
    void WallTopPass();
    void GroundSpanMerge();
    bool Step(const std::function<void()>& body);

    hl::Scene& s_;
    const FaceContext& ctx_;
    const PlanCopy& plan_;
    base::Trap* trap_;
    bool everyPair_;
    // The floor's indoor rooms turned to the face (h1, d1, h2, d2): those
    // whose front edge is level filed by their h extent nearest first, the
    // slanting ones by their h extent; and its elements filed by their end
    // points. The rooms are turned up to the first that would not turn
    // (turnError_ keeps the error it raised): it fails every element no
    // earlier room hides.
    bool roomsFiled_ = false;
    std::vector<std::array<int, 4>> roomSpans_;
    std::optional<base::RunError> turnError_;
    LevelRooms levelRooms_;
    shared::geometry::BoxGrid roomGrid_;
    PointCells ends_;
    shared::geometry::BoxGrid runs_;  // the floor's elements, by their extent
    shared::geometry::BoxGrid below_;  // the walls of the storey below, by their extent
    std::vector<int> near_, endsNear_, runsNear_;
    mutable std::vector<int> belowNear_;
    bool left_ = false;
    bool wallKind_ = false;  // the element tried by HiddenByRoom is a plain wall
    int floor_ = 1;
    double topZ_ = 0, baseZ_ = 0, levelZ_ = 0;
    hl::WallStorey storey_;  // the floor's top and its storey above's, for how far its walls rise
    int16_t lineZ_ = 0;
    int16_t eh1_ = 0, ed1_ = 0, eh2_ = 0, ed2_ = 0;
    using WallEntry = WallTopRow;
    std::vector<WallEntry> walls_;  // at most 99
    shared::geometry::UpperStorey upper_;  // the floor's storey above
    EdgeOnceList marks_;
    std::vector<std::array<int16_t, 5>> spans_;  // at most 199
};

hl::LookupResult WallPhase::Lookup(double h1, double d1, double h2, double d2, double start, bool two) const {
    hl::LookupPolicy lp;
    lp.firstPoly = 1;
    lp.lastPoly = ctx_.roofPolyTo;
    lp.referenceZ = topZ_;
    lp.verticalZ1 = topZ_;
    lp.verticalZ2 = baseZ_;
    return hl::HeightLookup(s_, lp, h1, d1, h2, d2, start, start, two);
}

void WallPhase::WallPolyAdd(Q3 a, Q3 b, Q3 c, Q3 d) {
    if (std::abs(a.h - b.h) < 20) return;
    if (s_.polyNext > kFacePolygons) return;
    std::vector<std::array<int16_t, 3>> v;
    for (const Q3& q : {a, b, c, d}) v.push_back({base::I16(q.h), base::I16(q.d), base::I16(q.z)});
    s_.AppendPolygon(v, std::min(v[0][1], v[1][1]));
}

void WallPhase::LineAdd(double h1, double z1, double h2, double z2, double d1, double d2, int kind, bool normalise,
                        bool depthsFinal) {
    if (normalise) {
        if (h1 > h2) {
            std::swap(h1, h2);
            std::swap(z1, z2);
            std::swap(d1, d2);
        }
        if (h1 == h2 && z1 > z2) std::swap(z1, z2);
    }
    float dd1 = float(d1), dd2 = float(d2);
    if (!depthsFinal && !(eh1_ == eh2_ || ed1_ == ed2_)) {
        const float k = float(ed2_ - ed1_) / float(eh2_ - eh1_);
        dd1 = float(h1 - eh1_) * k + ed1_;
        dd2 = float(h2 - eh1_) * k + ed1_;
    }
    if (std::abs(h2 - h1) < 10 && std::abs(z2 - z1) < 10) return;
    if (s_.lineNext >= kFaceLines) return;
    s_.AppendLine({base::I16(h1), base::I16(double(dd1)), base::I16(z1), base::I16(h2), base::I16(double(dd2)),
                   base::I16(z2), static_cast<int16_t>(kind)});
}

double WallPhase::EdgeToRoof(double h, double d, double z2, int kind, bool carried, bool onRunUp) {
    const int16_t hh = base::I16(h), dd = base::I16(d);
    if (!marks_.Take(hh, dd)) return topZ_;
    if (carried) {
        LineAdd(h, topZ_, h, z2, d, d, kind, false);
        return topZ_;
    }
    // The corner rises as its wall does, to its own storey's roof over it
    // however high.
    constexpr double none = -1e9;
    const double r = hl::WallRoofOver(s_, 1, ctx_.roofPolyTo, hh, dd, storey_, none);
    double z1 = r == none ? topZ_ : r;
    // A line on an eave's line (a corner under an eave with no overhang)
    // stops at the fascia's foot, which hangs in front of its top.
    if (const std::optional<double> foot = FasciaFoot(hh, dd); foot && hl::WallsOwnRoof(*foot, storey_)) z1 = *foot;
    if (onRunUp) {
        int hits = 0;
        z2 = hl::RunUpRoofBetween(hl::RoofsOverPoint(s_, 1, ctx_.roofPolyTo, hh, dd, z2, 0, hits), z1, z2, z2);
    }
    LineAdd(h, z1, h, z2, d, d, kind, false);
    return z1;
}

std::optional<double> WallPhase::FasciaFoot(double h, double d) const {
    std::optional<double> foot;
    // The roof's details follow its faces in the stage's polygons.
    const int last = std::min(ctx_.stagePolyEnd - 1, s_.policy.polyCapacity);
    for (int p = ctx_.roofPolyTo + 1; p <= last && p < s_.polyNext; ++p) {
        const hl::Polygon& q = s_.polys[size_t(p)];
        if (q.count != 4 || q.c != 0 || h < q.minH - 3 || h > q.maxH + 3 || d < q.minD - 3 || d > q.maxD + 3) continue;
        // A fascia as the eave's detail builds it: its top along the eave,
        // its ends standing kFasciaDepth down to its foot.
        const auto& v = q.v;
        const auto upright = [&](int i, int j) {
            return v[i][0] == v[j][0] && v[i][1] == v[j][1] && v[j][2] - v[i][2] == kFasciaDepth;
        };
        if (!upright(1, 4) || !upright(2, 3)) continue;
        const double dh = v[2][0] - v[1][0], ddp = v[2][1] - v[1][1], len2 = dh * dh + ddp * ddp;
        if (len2 < 1) continue;
        const double t = ((h - v[1][0]) * dh + (d - v[1][1]) * ddp) / len2;
        const double off = std::abs((h - v[1][0]) * ddp - (d - v[1][1]) * dh) / std::sqrt(len2);
        if (t < 0 || t > 1 || off > 3) continue;
        const double z = v[4][2] + t * (v[3][2] - v[4][2]);
        if (!foot || z > *foot) foot = z;
    }
    return foot;
}

bool WallPhase::BelowRunsThrough(double x, double y) const {
    if (floor_ <= 1 || size_t(floor_ - 1) >= plan_.elements.size()) return false;
    // Only the walls that pass within the tolerance of the point take part:
    // they are asked of the floor's grid, in the order of the table.
    constexpr double tol = 45;
    std::vector<int>& near = belowNear_;
    below_.Meeting(x, y, x, y, near);
    std::vector<std::array<double, 4>> segs;
    segs.reserve(near.size());
    const auto& elems = plan_.elements[size_t(floor_ - 1)];
    for (const int o : near) {
        const auto& O = elems[size_t(o)];
        segs.push_back({double(O[1]), double(O[2]), double(O[3]), double(O[4])});
    }
    return hl::LineRunsOnThrough(x, y, segs, tol);
}

void WallPhase::GroundSpanAdd() {
    if (floor_ != 1 || eh1_ == eh2_ || spans_.size() >= 199) return;
    spans_.push_back({eh1_, ed1_, eh2_, ed2_, base::I16(levelZ_)});
}

// The ground spans of a wall: the wall less the openings that lie on it
// (of its direction, within 45 of its line), as the wall pieces between
// them. A wall drawn through its openings so gives the spans of one cut at
// them, and each opening adds its own span, or leaves its gap, as it is
// drawn.
void WallPhase::WallGroundSpans(int elemNo) {
    const auto& elems = plan_.elements[floor_];
    const auto& E = elems[elemNo];
    const int run = E[1] == E[3] ? 2 : E[2] == E[4] ? 1 : 0;  // the coordinate along the wall
    if (floor_ != 1) return GroundSpanAdd();
    if (run == 0) return ObliqueGroundSpans(elemNo);
    const int across = 3 - run;
    const int lo = std::min(E[run], E[run + 2]), hi = std::max(E[run], E[run + 2]);
    std::vector<std::pair<int, int>> cut;
    for (size_t o = 1; o < elems.size(); ++o) {
        const auto& O = elems[o];
        const int k = O[5] % 100;
        if (int(o) == elemNo || O[5] <= 0 || O[5] % 1000 >= 300) continue;
        if (!(k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11)) continue;
        if (O[across] != O[across + 2] || std::abs(O[across] - E[across]) >= 45) continue;
        const int a = std::max<int>(std::min(O[run], O[run + 2]), lo), b = std::min<int>(std::max(O[run], O[run + 2]), hi);
        if (a < b) cut.push_back({a, b});
    }
    if (cut.empty()) return GroundSpanAdd();
    std::sort(cut.begin(), cut.end());
    const int16_t h1 = eh1_, d1 = ed1_, h2 = eh2_, d2 = ed2_;
    const auto piece = [&](int a, int b) {
        if (a >= b) return;
        std::array<int16_t, 10> p = E;
        p[run] = static_cast<int16_t>(a), p[run + 2] = static_cast<int16_t>(b);
        const FaceSeg t = PlanSegTurn(ctx_.face, 1, p[1], p[2], p[3], p[4]);
        eh1_ = t.h1, ed1_ = t.d1, eh2_ = t.h2, ed2_ = t.d2;
        GroundSpanAdd();
    };
    int from = lo;
    for (const auto& [a, b] : cut) {
        piece(from, a);
        from = std::max(from, b);
    }
    piece(from, hi);
    eh1_ = h1, ed1_ = d1, eh2_ = h2, ed2_ = d2;
}

// The same for a wall of no plan axis: the openings of its direction with
// both ends within 45 of its line cut it, measured along it from its first
// end, and the pieces run from its first end to its second.
void WallPhase::ObliqueGroundSpans(int elemNo) {
    const auto& elems = plan_.elements[floor_];
    const auto& E = elems[elemNo];
    const double dx = E[3] - E[1], dy = E[4] - E[2];
    const double len = std::hypot(dx, dy);
    if (len <= 0) return GroundSpanAdd();
    const auto along = [&](int x, int y) { return ((x - E[1]) * dx + (y - E[2]) * dy) / len; };
    const auto off = [&](int x, int y) { return std::abs((x - E[1]) * dy - (y - E[2]) * dx) / len; };
    std::vector<std::pair<double, double>> cut;
    for (size_t o = 1; o < elems.size(); ++o) {
        const auto& O = elems[o];
        const int k = O[5] % 100;
        if (int(o) == elemNo || O[5] <= 0 || O[5] % 1000 >= 300) continue;
        if (!(k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11)) continue;
        if (!shared::geometry::SameWay(E[1], E[2], E[3], E[4], O[1], O[2], O[3], O[4])) continue;
        if (off(O[1], O[2]) >= 45 || off(O[3], O[4]) >= 45) continue;
        const double s1 = along(O[1], O[2]), s2 = along(O[3], O[4]);
        const double a = std::max(std::min(s1, s2), 0.0), b = std::min(std::max(s1, s2), len);
        if (a < b) cut.push_back({a, b});
    }
    if (cut.empty()) return GroundSpanAdd();
    std::sort(cut.begin(), cut.end());
    const int16_t h1 = eh1_, d1 = ed1_, h2 = eh2_, d2 = ed2_;
    const auto point = [&](double t, int16_t& x, int16_t& y) {
        x = base::I16(base::CInt(E[1] + dx * t / len));
        y = base::I16(base::CInt(E[2] + dy * t / len));
    };
    const auto piece = [&](double a, double b) {
        if (a >= b) return;
        int16_t x1, y1, x2, y2;
        point(a, x1, y1);
        point(b, x2, y2);
        if (x1 == x2 && y1 == y2) return;
        const FaceSeg t = PlanSegTurn(ctx_.face, 1, x1, y1, x2, y2);
        eh1_ = t.h1, ed1_ = t.d1, eh2_ = t.h2, ed2_ = t.d2;
        GroundSpanAdd();
    };
    double from = 0;
    for (const auto& [a, b] : cut) {
        piece(from, a);
        from = std::max(from, b);
    }
    piece(from, len);
    eh1_ = h1, ed1_ = d1, eh2_ = h2, ed2_ = d2;
}

namespace {

// A room's front edge turned to the face as h1, d1, h2, d2, worked out wide
// (a room far out on a large plan still hides what stands behind it).
std::array<int, 4> RoomSpan(int face, const std::array<int16_t, 9>& R) {
    int r1, rd1, r2, rd2;
    if (R[8] < 1000) {
        FaceSegWide e;
        switch (face) {
        case 1: e = PlanSegTurnWide(1, 0, R[1], R[4], R[3], R[4]); break;
        case 2: e = PlanSegTurnWide(2, 0, R[1], R[2], R[1], R[4]); break;
        case 3: e = PlanSegTurnWide(3, 0, R[1], R[2], R[3], R[2]); break;
        default: e = PlanSegTurnWide(4, 0, R[3], R[2], R[3], R[4]); break;
        }
        r1 = e.h1, rd1 = e.d1, r2 = e.h2, rd2 = e.d2;
    } else {
        const FaceSegWide ab = PlanSegTurnWide(face, 0, R[1], R[2], R[3], R[4]);
        const FaceSegWide c = PlanSegTurnWide(face, 0, R[6], R[7], R[6], R[7]);
        r1 = ab.h1, rd1 = ab.d1;
        if (c.h1 < r1) r1 = c.h1, rd1 = c.d1;
        r2 = ab.h2, rd2 = ab.d2;
        if (c.h1 > r2) r2 = c.h1, rd2 = c.d1;
    }
    return {r1, rd1, r2, rd2};
}

bool Fits16(std::initializer_list<int> values) {
    for (int v : values)
        if (v < -32768 || v > 32767) return false;
    return true;
}

bool IndoorType(int type) { return !(type == 0 || type == 6 || type == 18 || std::abs(type) > 100); }

constexpr int kRoomTol = 4;

}  // namespace

bool WallPhase::RoomSpanHides(const std::array<int, 4>& r) const {
    const int r1 = r[0], rd1 = r[1], r2 = r[2], rd2 = r[3];
    const int tol = kRoomTol;
    if (std::abs(r2 - r1) < 1) return false;
    const int w1 = eh1_, w2 = eh2_;
    const bool overlap = w1 > r1 + tol ? w1 < r2 - tol : w2 > r1 + tol;
    if (!overlap) return false;
    // A wall reaching out beside the room on both sides (an outer wall drawn
    // on through a bay window, a room drawn over the bay) is not hidden by
    // it: it shows beside the room.
    if (wallKind_ && std::min(w1, w2) < std::min(r1, r2) - tol && std::max(w1, w2) > std::max(r1, r2) + tol) return false;
    const int mh = base::CInt((w1 + w2) / 2.0), md = base::CInt((ed1_ + ed2_) / 2.0);
    const double rd = double(rd2 - rd1) / (r2 - r1) * (mh - r1) + rd1;
    if (std::abs(md - rd) <= tol) return false;
    return md - rd > 0;
}

void WallPhase::FileFloor() {
    roomsFiled_ = false;
    roomSpans_.clear();
    roomGrid_ = shared::geometry::BoxGrid();
    runs_ = shared::geometry::BoxGrid();
    ends_.Clear();
    // The walls and openings of the storey below, by their extent widened
    // by twice the tolerance that BelowRunsThrough allows about a point (a
    // slanting wall passes within it inside that much).
    below_ = shared::geometry::BoxGrid();
    if (floor_ > 1 && size_t(floor_ - 1) < plan_.elements.size()) {
        std::vector<shared::geometry::BoxGrid::Box> below;
        const auto& lower = plan_.elements[size_t(floor_ - 1)];
        for (size_t o = 0; o < lower.size(); ++o) {
            const auto& O = lower[o];
            const int k = O[5] % 100;
            if (!(O[5] > 0 && O[5] % 1000 < 300 && (k == 1 || k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11)))
                continue;
            below.push_back({double(std::min(O[1], O[3])) - 90, double(std::min(O[2], O[4])) - 90,
                             double(std::max(O[1], O[3])) + 90, double(std::max(O[2], O[4])) + 90, int(o)});
        }
        below_ = shared::geometry::BoxGrid::Over(below);
    }
    if (everyPair_) return;
    // A room hides an element only where the element's span meets the
    // room's, within the tolerance: whether by the element's first end lying
    // inside the room's, or by the room's first end lying within the
    // element's span. Which rooms hide does not depend on their order.
    const auto& rooms = plan_.rooms[floor_];
    std::vector<shared::geometry::BoxGrid::Box> boxes;
    roomSpans_.assign(rooms.size(), {});
    turnError_.reset();
    levelRooms_.Clear();
    for (size_t r = 1; r < rooms.size(); ++r) {
        if (!IndoorType(rooms[r][5])) continue;
        try {
            roomSpans_[r] = RoomSpan(ctx_.face, rooms[r]);
        } catch (const base::RunError& e) {
            turnError_ = e;
            break;
        }
        const std::array<int, 4>& sp = roomSpans_[r];
        // A room without breadth along the face hides nothing.
        if (std::abs(sp[2] - sp[0]) < 1) continue;
        if (sp[1] == sp[3]) levelRooms_.Add(int(r), std::min(sp[0], sp[2]), std::max(sp[0], sp[2]), sp[1]);
        else boxes.push_back({double(std::min(sp[0], sp[2])), 0, double(std::max(sp[0], sp[2])), 0, int(r)});
    }
    levelRooms_.File();
    roomGrid_ = shared::geometry::BoxGrid::Over(boxes);
    roomsFiled_ = true;
    // Wall ends meet within 45 in each coordinate.
    const auto& elems = plan_.elements[floor_];
    for (size_t o = 1; o < elems.size(); ++o) {
        const auto& O = elems[o];
        ends_.Add(O[1], O[2], int(o));
        ends_.Add(O[3], O[4], int(o));
    }
    ends_.File();
    // An end meets a square element it lies on within 45 of its line; an
    // oblique one may pass an end too (an outer wall a partition meets).
    std::vector<shared::geometry::BoxGrid::Box> runs;
    for (size_t o = 1; o < elems.size(); ++o) {
        const auto& O = elems[o];
        runs.push_back({double(std::min(O[1], O[3])) - 45, double(std::min(O[2], O[4])) - 45,
                        double(std::max(O[1], O[3])) + 45, double(std::max(O[2], O[4])) + 45, int(o)});
    }
    runs_ = shared::geometry::BoxGrid::Over(runs);
}

bool WallPhase::HiddenByRoom(int elemNo) {
    // A bay window's waist wall is the bay's foot on the wall line: a room
    // drawn over the bay stands in front of it, yet the bay does not reach
    // the ground and the house's foot runs on under it.
    const auto& E = plan_.elements[floor_][size_t(elemNo)];
    if (E[5] % 100 == 18 && (E[5] / 100) % 10 == 3) return false;
    wallKind_ = E[5] == 1;
    if (roomsFiled_) {
        const int tol = kRoomTol;
        const int lo = std::min(eh1_, eh2_) - tol - 1, hi = std::max(eh1_, eh2_) + tol + 1;
        // A level front hides the element when it stands before the element's
        // middle by more than the tolerance.
        const int md = base::CInt((ed1_ + ed2_) / 2.0);
        const auto hides = [&](int r) {
            ++WallScanPairsTried;
            return RoomSpanHides(roomSpans_[size_t(r)]);
        };
        if (levelRooms_.Any(lo, hi, md - tol - 1, hides)) return true;
        roomGrid_.Meeting(lo, -1, hi, 1, near_);
        for (int r : near_)
            if (hides(r)) return true;
        if (turnError_) throw *turnError_;
        return false;
    }
    const auto& rooms = plan_.rooms[floor_];
    for (size_t r = 1; r < rooms.size(); ++r) {
        const auto& R = rooms[r];
        if (!IndoorType(R[5])) continue;
        ++WallScanPairsTried;
        if (RoomSpanHides(RoomSpan(ctx_.face, R))) return true;
    }
    return false;
}

void WallPhase::ElemRoute(int elemNo) {
    const auto& E = plan_.elements[floor_][elemNo];
    if ((E[5] / 100) % 10 == 3 && E[5] % 100 != 18) return;  // bay windows: not drawn yet
    const int kind = E[5] % 100;
    if (IsColumnKind(kind)) {
        ElemProject(elemNo);
        return;
    }
    if (eh1_ == eh2_) return;
    WallEndCheck(elemNo);
    ElemProject(elemNo);
}

void WallPhase::WallEndCheck(int elemNo) {
    const auto& elems = plan_.elements[floor_];
    const auto& E = elems[elemNo];
    const int kind = E[5] % 100;
    if (kind == 19 || (kind == 18 && (E[5] / 100) % 10 != 3)) return;
    auto axis = [](const std::array<int16_t, 10>& X) { return X[1] == X[3] ? 1 : X[2] == X[4] ? 2 : 3; };
    auto slope = [](const std::array<int16_t, 10>& X) { return float(X[4] - X[2]) / float(X[3] - X[1]); };
    const int ax = axis(E);
    const float sl = ax == 3 ? slope(E) : 0.0f;
    auto at = [](int x, int y, int ox, int oy) { return std::abs(x - ox) < 45 && std::abs(y - oy) < 45; };
    // An end that lies on an element of its own direction (any direction),
    // within 45 of its line and strictly between its ends: the element runs
    // on through it, as a wall drawn through its openings does.
    auto within = [&E](int x, int y, const std::array<int16_t, 10>& O) {
        return shared::geometry::RunsOnThrough(x, y, E[1], E[2], E[3], E[4], O[1], O[2], O[3], O[4], 45);
    };
    auto decide = [&](const std::array<int16_t, 10>& O) {
        const int oa = axis(O);
        if (ax != 3) return oa == ax ? 0 : 1;
        if (oa != 3) return 1;
        return std::abs(sl - slope(O)) >= 0.1f ? 1 : 0;
    };
    int end1 = 1, end2 = 1;
    // The elements with an end near one of this one's; the others change
    // nothing, and those are gone over in table order.
    std::vector<int>& near = endsNear_;
    near.clear();
    if (everyPair_) {
        for (size_t o = 1; o < elems.size(); ++o) near.push_back(int(o));
    } else {
        ends_.Near(E[1] - 45, E[2] - 45, E[1] + 45, E[2] + 45, near);
        ends_.Near(E[3] - 45, E[4] - 45, E[3] + 45, E[4] + 45, near);
        for (int k : {1, 3}) {
            runs_.Meeting(E[k], E[k + 1], E[k], E[k + 1], runsNear_);
            near.insert(near.end(), runsNear_.begin(), runsNear_.end());
        }
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
    }
    WallScanPairsTried += (long long)near.size();
    for (int oi : near) {
        const size_t o = size_t(oi);
        const auto& O = elems[o];
        if (O[5] == 0 || int(o) == elemNo) continue;
        const int k = O[5] % 100;
        if (O[5] % 1000 < 300) {
            if (!(k == 1 || k == 2 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11)) continue;
        } else if (k != 18) {
            continue;
        }
        // An end at one of the other's ends is decided by it (the first end
        // before the second); an end lying on it runs on.
        if (at(E[1], E[2], O[3], O[4]) || at(E[1], E[2], O[1], O[2])) {
            end1 = decide(O);
            if (within(E[3], E[4], O)) end2 = 0;
            continue;
        }
        if (at(E[3], E[4], O[1], O[2]) || at(E[3], E[4], O[3], O[4])) {
            end2 = decide(O);
            if (within(E[1], E[2], O)) end1 = 0;
            continue;
        }
        if (within(E[1], E[2], O)) end1 = 0;
        if (within(E[3], E[4], O)) end2 = 0;
    }
    // An end meeting an outer wall from inside the house (a partition
    // beside a stair well, a door on it) stands behind the wall's face.
    std::vector<int> meet{elemNo};
    for (const int o : near)
        if (o != elemNo) meet.push_back(o);
    const auto field = [&](int k, int o) { return int(elems[size_t(o)][size_t(k)]); };
    const auto indoor = [&](double x, double y) { return InIndoorRoom(plan_, floor_, x, y); };
    if (end1 == 1 && shared::EndInsideOuterWall(E[1], E[2], E[3], E[4], meet, field, indoor)) end1 = 0;
    if (end2 == 1 && shared::EndInsideOuterWall(E[3], E[4], E[1], E[2], meet, field, indoor)) end2 = 0;
    // A corner of an upper storey over a wall of the storey below that runs
    // on through it stops on a lower roof run up to it (a lean-to's high
    // edge ending there): under that roof the walls go on flush.
    auto endLine = [&](float x, float y) {
        const FacePoint p = TurnPoint(ctx_.face, x, y);
        EdgeToRoof(p.h, p.d, baseZ_, 101, upper_.Holds(x, y), BelowRunsThrough(x, y));
    };
    if (end1 == 1) endLine(E[1], E[2]);
    if (end2 == 1) endLine(E[3], E[4]);
}

std::array<double, 2> WallPhase::ColumnTop(double h, double d, double halfH, double halfD, bool round,
                                           double under) const {
    hl::LookupPolicy lp;
    lp.firstPoly = 1;
    lp.lastPoly = ctx_.roofPolyTo;
    lp.referenceZ = topZ_;
    lp.lowestSurface = true;
    lp.lowestWithin = 1200;
    // Heights grow upward for the rule; z grows downward here.
    const auto probes = shared::geometry::PostProbes(h, d, halfH, halfD);
    const shared::geometry::RoofOverPoint over = [&](double x, double y) -> std::optional<double> {
        const hl::LookupResult r = hl::HeightLookup(s_, lp, base::I16(x), base::I16(y), 0, 0, -30000, 0, false);
        if (r.hits1 == 0 || std::abs(r.z1 - topZ_) > 1200) return std::nullopt;
        return -(r.z1 + under);
    };
    if (round) {
        const double up = shared::geometry::PostTop(probes, -topZ_, over);
        return {-up, -up};
    }
    // The front corners (the smaller depth), left then right.
    const auto up = shared::geometry::PostCornerTops(probes, -topZ_, over, ColumnSlack);
    return {-up[0], -up[1]};
}

bool WallPhase::WallEndsAt(int16_t x, int16_t y) const {
    for (const auto& O : plan_.elements[floor_]) {
        if (O[5] <= 0 || O[5] % 100 != 1 || (O[5] / 100) % 10 == 3) continue;
        if ((O[1] == x && O[2] == y) || (O[3] == x && O[4] == y)) return true;
    }
    return false;
}

void WallPhase::ColumnDraw(int halfH, int halfD, int depthHalf, bool wallEnd, bool round) {
    const double sh1 = eh1_, sh2 = eh2_;
    // Each edge under the roof over its front corner, the face between them
    // (see PostCornerTops; over its centre alone where a wall ends on it,
    // as the wall's line stands; a round column at one height). A free
    // column stands under the roof's underside, the fascia's foot at an
    // eave: one under an eave line or corner does not rise past the
    // fascia drawn across it.
    const auto top = ColumnTop((sh1 + sh2) / 2, double(ed1_) + halfD, wallEnd ? 0 : halfH + (sh2 - sh1) / 2,
                               wallEnd ? 0 : depthHalf, round, wallEnd ? 0 : kFasciaDepth);
    const double t1 = base::CInt(top[0]), t2 = base::CInt(top[1]);
    if (marks_.Take(base::I16(sh1 - halfH), ed1_)) LineAdd(sh1 - halfH, t1, sh1 - halfH, baseZ_, ed1_, ed1_, 101, false);
    if (marks_.Take(base::I16(sh2 + halfH), ed1_)) LineAdd(sh2 + halfH, t2, sh2 + halfH, baseZ_, ed1_, ed1_, 101, false);
    WallPolyAdd({sh1 - halfH, double(ed1_), t1}, {sh2 + halfH, double(ed2_), t2}, {sh2 + halfH, double(ed2_), baseZ_},
                {sh1 - halfH, double(ed1_), double(base::CInt(baseZ_))});
}

void WallPhase::ElemProject(int elemNo, bool bayPass, int16_t f7, int16_t f8) {
    const auto& E = plan_.elements[floor_][elemNo];
    const int kind = E[5] % 100;
    const double sh1 = eh1_, sh2 = eh2_;
    if (!bayPass) {
        f7 = E[7], f8 = E[8];
        // An opening never set is drawn as the default window.
        if (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11)
            shared::fitting::TakeUnsetHeights(f7, f8);
    }
    if (bayPass && !BayFrame(elemNo, f7, f8)) return;
    switch (kind) {
    case 1: WallGroundSpans(elemNo); break;
    case 2: case 4: case 5: case 6: case 7: case 11: FittingLines(elemNo, bayPass, f7, f8); break;
    case 3: {
        const int half = base::CInt(96.0 / plan_.module * 600);
        // Columns are turned as their centre; the span is the centre point.
        ColumnDraw(half, 0, half, WallEndsAt(E[1], E[2]));
        break;
    }
    case 8:
        if (sh1 == sh2) break;
        LineAdd(sh1 + 20, topZ_ + 450, sh2 - 20, topZ_ + 450, ed1_, ed2_, 102);
        WallPolyAdd({sh1 + 20, double(ed1_), topZ_}, {sh2 - 20, double(ed2_), topZ_}, {sh2 - 20, double(ed2_), topZ_ + 450},
                    {sh1 + 20, double(ed1_), topZ_ + 450});
        break;
    case 12: case 13: case 14: case 15: case 16: case 17: {
        const int depth = shared::SizedColumnDepth(kind, E[6], E[7]);
        const int a = base::CInt(double(E[6]) / plan_.module * 480), b = base::CInt(double(depth) / plan_.module * 480);
        const bool across = ctx_.face == 1 || ctx_.face == 3;
        const int halfH = across ? a : b, halfD = across ? b : a;
        eh1_ = base::I16(int(eh1_) - halfH);
        eh2_ = base::I16(int(eh1_) + 2 * halfH);
        ed1_ = base::I16(int(ed1_) - halfD);
        ed2_ = ed1_;
        // The span is now the column's front face; its edges stand at its ends.
        const double c = (double(eh1_) + eh2_) / 2;
        eh1_ = eh2_ = base::I16(c);
        ColumnDraw(halfH, halfD, halfD, WallEndsAt(E[1], E[2]), kind == 15 || kind == 17);
        break;
    }
    case 18: {
        if (sh1 == sh2) break;
        const double keep = base::CInt(topZ_);
        if ((E[5] / 100) % 10 == 3) {
            GroundSpanAdd();
            break;
        }
        topZ_ = levelZ_ - 528;
        lineZ_ = base::CInt(levelZ_ + 200);
        LineAdd(sh1, topZ_, sh2, topZ_, ed1_, ed2_, 102);
        LineAdd(sh1, topZ_ + 20, sh2, topZ_ + 20, ed1_, ed2_, 102);
        LineAdd(sh1, lineZ_, sh2, lineZ_, ed1_, ed2_, 102);
        LineAdd(sh1, topZ_, sh1, lineZ_, ed1_, ed1_, 102);
        LineAdd(sh2, topZ_, sh2, lineZ_, ed2_, ed2_, 102);
        GroundSpanAdd();
        WallPolyAdd({sh1, double(ed1_), topZ_}, {sh2, double(ed2_), topZ_}, {sh2, double(ed2_), baseZ_},
                    {sh1, double(ed1_), double(base::CInt(baseZ_))});
        topZ_ = keep;
        break;
    }
    case 19: {
        if (sh1 == sh2) break;
        double b = base::CInt(baseZ_);
        if (floor_ > 1) b += 120;
        LineAdd(sh1, b - 100, sh2, b - 100, ed1_, ed1_, 101);
        LineAdd(sh1, b, sh2, b, ed1_, ed1_, 101);
        LineAdd(sh1, b - 100, sh1, b, ed1_, ed1_, 101);
        LineAdd(sh2, b - 100, sh2, b, ed1_, ed1_, 101);
        WallPolyAdd({sh1, double(ed1_), b - 100}, {sh2, double(ed2_), b - 100}, {sh2, double(ed2_), b}, {sh1, double(ed1_), b});
        break;
    }
    default: break;
    }
}

bool WallPhase::BayFrame(int elemNo, int16_t f7, int16_t f8) {
    const int kind = plan_.elements[floor_][elemNo][5] % 100;
    const OpeningZ z = OpeningHeights(f7, f8, levelZ_, plan_.module);
    const double L = eh1_, R = eh2_, top = z.top - 30, bot = z.bot + 50;
    if (kind != 3) {
        if (std::abs(L - R) < 30) return false;
        LineAdd(L, top, R, top, ed1_, ed2_, 10);
        LineAdd(L, bot, R, bot, ed1_, ed2_, 10);
        LineAdd(L, top, L, bot, ed2_, ed2_, 10);
        LineAdd(R, top, R, bot, ed2_, ed2_, 10);
        WallPolyAdd({L, double(ed1_), top}, {R, double(ed2_), top}, {R, double(ed2_), bot}, {L, double(ed1_), bot});
    }
    LineAdd(L, top, L, bot, ed1_, ed1_, 10);
    return kind == 2 || kind > 3;
}

void WallPhase::BayPartPass() {
    const auto& elems = plan_.elements[floor_];
    auto bayOf = [&](int e) { return e > 0 && e < int(elems.size()) && (elems[e][5] / 100) % 10 == 3; };
    auto at = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 40 && std::abs(ay - by) < 40; };
    const std::vector<WallEntry> list = walls_;
    for (const WallEntry& wi : list) {
        const int e = wi.elem;
        if (!bayOf(e) || elems[e][5] % 100 == 18) continue;
        const auto& P = elems[e];
        int16_t f7 = P[7], f8 = P[8];
        bool found = f7 != 0 && f8 != 0;
        if (!found) {
            int s1x = P[1], s1y = P[2], s2x = P[3], s2y = P[4];
            for (const WallEntry& wj : list) {
                const int f = wj.elem;
                if (!bayOf(f)) continue;
                const auto& Q = elems[f];
                if (at(s1x, s1y, Q[3], Q[4])) s1x = Q[1], s1y = Q[2];
                else if (at(s1x, s1y, Q[1], Q[2])) s2x = Q[3], s2y = Q[4];
                else if (at(s2x, s2y, Q[3], Q[4])) s1x = Q[1], s1y = Q[2];
                else if (at(s2x, s2y, Q[1], Q[2])) s2x = Q[3], s2y = Q[4];
                else continue;
                f7 = Q[7], f8 = Q[8];
                if (f7 != 0 && f8 != 0) {
                    found = true;
                    break;
                }
            }
        }
        if (!found) continue;
        const int kind = P[5] % 100;
        Step([&] {
            const FaceSegWide w = PlanSegTurnWide(ctx_.face, kind, P[1], P[2], P[3], P[4]);
            if (!Fits16({w.h1, w.d1, w.h2, w.d2})) {
                ++outOfRange_;
                return;
            }
            const FaceSeg t = PlanSegTurn(ctx_.face, kind, P[1], P[2], P[3], P[4]);
            eh1_ = t.h1, ed1_ = t.d1, eh2_ = t.h2, ed2_ = t.d2;
            ElemProject(e, true, f7, f8);
        });
        if (left_) return;
    }
}

void WallPhase::FittingLines(int elemNo, bool bayPass, int16_t f7, int16_t f8) {
    const auto& E = plan_.elements[floor_][elemNo];
    FittingInput in;
    in.face = ctx_.face;
    in.floor = floor_;
    in.kind = E[5] % 100;
    in.f6 = E[6], in.f7 = f7, in.f8 = f8;
    in.bayPass = bayPass;
    in.elemRef = elemNo;
    in.h1 = eh1_, in.d1 = ed1_, in.h2 = eh2_, in.d2 = ed2_;
    in.levelZ = levelZ_;
    in.module = plan_.module;
    in.elements = &plan_.elements[floor_];
    const FittingOutput out = FittingDraw(in);
    for (const FitLine& l : out.lines) {
        if (l.shape) LineAdd(l.h1, l.z1, l.h2, l.z2, l.d1, l.d2, 10, false, true);
        else LineAdd(l.h1, l.z1, l.h2, l.z2, l.d1, l.d2, 10);
    }
    for (const auto& sp : out.spans) {
        eh1_ = sp[0], ed1_ = sp[1], eh2_ = sp[2], ed2_ = sp[3];
        GroundSpanAdd();
    }
    eh1_ = out.h1, ed1_ = out.d1, eh2_ = out.h2, ed2_ = out.d2;
}

void WallPhase::WallRowAdd(int e, int kind, bool bay) {
    const auto& E = plan_.elements[floor_][e];
    const auto spans = bay || upper_.empty() ? std::vector<std::pair<double, double>>{}
                                             : upper_.Over(E[1], E[2], E[3], E[4]);
    if (spans.empty()) {
        walls_.push_back({eh1_, ed1_, eh2_, ed2_, static_cast<int16_t>(e), 0, 0});
        return;
    }
    const auto stretch = [&](double a, double b, bool carried) {
        if (b - a <= 1e-9 || walls_.size() >= 99) return;
        const auto at = [&](double t, int i) { return base::I16(base::CInt(E[i] + (E[i + 2] - E[i]) * t)); };
        const FaceSegWide w = PlanSegTurnWide(ctx_.face, kind, at(a, 1), at(a, 2), at(b, 1), at(b, 2));
        if (!Fits16({w.h1, w.d1, w.h2, w.d2})) {
            ++outOfRange_;
            return;
        }
        const FaceSeg t = PlanSegTurn(ctx_.face, kind, at(a, 1), at(a, 2), at(b, 1), at(b, 2));
        if (t.h1 == t.h2) return;
        WallTopRow row{t.h1, t.d1, t.h2, t.d2, static_cast<int16_t>(e), 0, 0};
        row.carried = carried;
        walls_.push_back(row);
    };
    shared::geometry::ForEachStretch(spans, stretch);
}

void WallPhase::WallTopPass() {
    const auto& elems = plan_.elements[floor_];
    // A wall under the storey above keeps the storey's top: a roof of its
    // own storey found at it lies beside its top (an eave or a verge along
    // the wall under the upper storey), not over it.
    // The others rise to their own storey's roof over each end, however
    // high, as their corner lines do.
    WallTopsMerge(
        walls_, topZ_, [&](int16_t elem) { return elems[elem][5]; },
        [&](const WallTopRow& w) {
            hl::LookupResult r;
            if (w.carried) return r;
            constexpr double none = -1e9;
            const double z1 = hl::WallRoofOver(s_, 1, ctx_.roofPolyTo, w.h1, w.d1, storey_, none);
            const double z2 = hl::WallRoofOver(s_, 1, ctx_.roofPolyTo, w.h2, w.d2, storey_, none);
            if (z1 != none) r.z1 = z1, r.hits1 = 1;
            if (z2 != none) r.z2 = z2, r.hits2 = 1;
            return r;
        },
        [&](double z) { return hl::WallsOwnRoof(z, storey_); });
    for (const WallTopRow& w : walls_) {
        if (w.elem == 0) continue;
        double t1 = w.top1, t2 = w.top2;
        if (t1 == 0 || t2 == 0) t1 = t2 = topZ_;
        WallPolyAdd({double(w.h1), double(w.d1), t1}, {double(w.h2), double(w.d2), t2}, {double(w.h2), double(w.d2), baseZ_},
                    {double(w.h1), double(w.d1), double(base::CInt(baseZ_))});
    }
}

void WallPhase::GroundSpanMerge() {
    const int n = int(spans_.size());
    auto touch = [](int h1, int d1, int h2, int d2) { return std::abs(h1 - h2) < 30 && std::abs(d1 - d2) < 30; };
    for (int i = 0; i < n; ++i) {
        auto& a = spans_[i];
        if (a[4] == 0) continue;
        const int cls = a[0] == a[2] ? 1 : 2;
        const double s = cls == 2 ? double(a[3] - a[1]) / (a[2] - a[0]) : 0;
        for (int j = n - 1; j >= 0; --j) {
            if (j == i) continue;
            auto& b = spans_[j];
            if (b[4] == 0) continue;
            if ((cls == 1) != (b[0] == b[2])) continue;
            int c = 0;
            if (touch(a[0], a[1], b[2], b[3])) c = 1;
            else if (touch(a[0], a[1], b[0], b[1])) c = 2;
            else if (touch(a[2], a[3], b[0], b[1])) c = 3;
            else if (touch(a[2], a[3], b[2], b[3])) c = 4;
            if (c == 0) continue;
            if (cls == 2 && double(b[3] - b[1]) / (b[2] - b[0]) != s) continue;
            // An end of a moves on to b's far end where b continues the
            // line; a span lying over a from the shared end (a wall piece
            // entered along a bay window's waist wall) leaves a whole.
            const bool far1 = c == 1 || c == 4;
            pers::JoinCollinear(a[0], a[1], a[2], a[3], c <= 2, far1 ? b[0] : b[2], far1 ? b[1] : b[3], 30);
            b[4] = 0;
        }
    }
    for (auto& a : spans_) {
        if (a[4] == 0) continue;
        if (a[0] > a[2]) {
            std::swap(a[0], a[2]);
            std::swap(a[1], a[3]);
        }
        if (s_.lineNext < 2000) s_.AppendLine({a[0], a[1], a[4], a[2], a[3], a[4], 100});
    }
}

void WallPhase::Run() {
    spans_.clear();
    const int floors = std::clamp(plan_.floors == 0 ? 3 : plan_.floors, 1, 5);
    for (floor_ = 1; floor_ <= floors; ++floor_) {
        const int mod = plan_.module;
        topZ_ = HeightZ(double(int(plan_.eaves[floor_]) + int(plan_.foundation)), mod);
        baseZ_ = floor_ == 1 ? 6150.0 : HeightZ(double(int(plan_.eaves[floor_ - 1]) + int(plan_.foundation)), mod);
        levelZ_ = floor_ == 1 ? HeightZ(plan_.foundation, mod) : baseZ_;
        storey_ = {topZ_, std::nullopt};
        if (floor_ < floors && floor_ + 1 < int(plan_.eaves.size()))
            storey_.nextTop = HeightZ(double(int(plan_.eaves[floor_ + 1]) + int(plan_.foundation)), mod);
        walls_.clear();
        marks_.clear();
        upper_ = {};
        if (floor_ < floors && floor_ + 1 < int(plan_.rooms.size())) {
            for (const auto& R : plan_.rooms[floor_ + 1]) upper_.AddRoom(R[1], R[2], R[3], R[4], R[5], R[6], R[7], R[8]);
            for (const auto& U : plan_.elements[floor_ + 1]) upper_.AddElement(U[1], U[2], U[3], U[4], U[5]);
        }
        FileFloor();
        lineZ_ = base::CInt(levelZ_);
        const auto& elems = plan_.elements[floor_];
        for (size_t e = 1; e < elems.size(); ++e) {
            const auto& E = elems[e];
            if (E[5] < 1) continue;
            // One step per element: a failure skips the element.
            auto body = [&] {
                const int kind = E[5] % 100;
                // An element whose face coordinates a 16-bit field cannot
                // hold (far right or low on a large plan) is left out and
                // counted, for one message after the faces.
                FaceSeg t;
                try {
                    t = PlanSegTurn(ctx_.face, kind, E[1], E[2], E[3], E[4]);
                } catch (const base::RunError& err) {
                    if (err.number() != base::err::Overflow) throw;
                    ++outOfRange_;
                    return;
                }
                eh1_ = t.h1, ed1_ = t.d1, eh2_ = t.h2, ed2_ = t.d2;
                if (HiddenByRoom(int(e))) return;
                const bool bay = (E[5] / 100) % 10 == 3;
                if (kind != 8 && kind <= 18 && (bay || (eh1_ != eh2_ && kind != 18)) && walls_.size() < 99)
                    WallRowAdd(int(e), kind, bay);
                ElemRoute(int(e));
            };
            if (!Step(body)) return;
        }
        BayPartPass();
        if (left_) return;
        if (!Step([&] { WallTopPass(); })) return;
    }
    if (!Step([&] { WallPolyAdd({-10000, 10, 6150}, {20000, 10, 6150}, {20000, 10, 8600}, {-10000, 10, 8600}); })) return;
    Step([&] { GroundSpanMerge(); });
}

bool WallPhase::Step(const std::function<void()>& body) {
    if (!trap_) {
        body();
        return true;
    }
    if (trap_->step(body)) return true;
    left_ = trap_->left();
    return !left_;
}

}  // namespace

void WallTopsMerge(std::vector<WallTopRow>& walls, double topZ, const std::function<int(int16_t elem)>& elemCode,
                   const std::function<hl::LookupResult(const WallTopRow&)>& lookup,
                   const std::function<bool(double z)>& own) {
    for (auto& w : walls) {
        if (w.elem == 0) continue;
        const int f5 = elemCode(w.elem);
        if ((f5 / 100) % 10 == 3 && f5 % 100 != 18) {
            w.elem = 0;
            continue;
        }
        const hl::LookupResult r = lookup(w);
        auto top = [&](int hits, double z) {
            if (hits == 0 || (own ? !own(z) : std::abs(topZ - z) > 960)) return base::CInt(topZ);
            return base::CInt(z + 30);
        };
        w.top1 = top(r.hits1, r.z1);
        w.top2 = top(r.hits2, r.z2);
    }
    const int n = int(walls.size());
    for (int i = 0; i < n - 1; ++i) {
        WallTopRow& a = walls[i];
        if (a.d1 != a.d2 || a.elem == 0 || std::abs(a.top1 - a.top2) > 30) continue;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            WallTopRow& b = walls[j];
            if (b.d1 != b.d2 || b.elem == 0 || b.d1 != a.d1 || std::abs(b.top1 - b.top2) > 30) continue;
            if (std::abs(a.h1 - b.h2) < 30 && std::abs(a.top1 - b.top2) < 30) {
                a.h1 = b.h1;
                b.elem = 0;
            } else if (std::abs(a.h2 - b.h1) < 30 && std::abs(a.top2 - b.top1) < 30) {
                a.h2 = b.h2;
                b.elem = 0;
            }
        }
    }
}

int FaceWallScan(hl::Scene& scene, const FaceContext& ctx, const PlanCopy& plan, base::Trap* trap, bool everyPair) {
    WallPhase phase(scene, ctx, plan, trap, everyPair);
    phase.Run();
    return phase.outOfRange();
}

}  // namespace design::elevation
