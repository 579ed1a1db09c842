#include "structure/common/struct_pi.h"
#include "structure/output/foundation/kiso_kernel.h"

#include "base/numbers.h"
#include "structure/output/kz_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace structure::kiso {

namespace wb = shared::wall_bands;

namespace {

// Element numbers stay within 16 bits (the count word of the table).
constexpr size_t MaxElements = 32766;

bool Near(const Pt& p, double x, double y, double t) { return std::fabs(p.x - x) <= t && std::fabs(p.y - y) <= t; }
bool Within(const Pt& p, double x, double y, double t) { return std::fabs(p.x - x) < t && std::fabs(p.y - y) < t; }

// The crossing of the lines through p1-p2 and q1-q2; false when parallel.
bool LineMeet(double p1x, double p1y, double p2x, double p2y, double q1x, double q1y, double q2x, double q2y, Pt& r,
              double parallelTol = 0) {
    const double a1 = p2y - p1y, b1 = p2x - p1x, c1 = a1 * p1x - b1 * p1y;
    const double a2 = q2y - q1y, b2 = q2x - q1x, c2 = a2 * q1x - b2 * q1y;
    const double d = b1 * a2 - a1 * b2;
    if (std::fabs(d) <= parallelTol) return false;
    r = {(b1 * c2 - b2 * c1) / d, (a1 * c2 - a2 * c1) / d};
    return true;
}

// Whether p lies within the segment's extent, ends included: along x when
// its ends differ in x by more than t, else along y.
bool InExtent(const Pt& p, double x1, double y1, double x2, double y2, double t) {
    if (std::fabs(x1 - x2) > t) return std::min(x1, x2) <= p.x && p.x <= std::max(x1, x2);
    return std::min(y1, y2) <= p.y && p.y <= std::max(y1, y2);
}

}  // namespace

Policy PaperPolicy() { return {}; }

Policy DxfPolicy() {
    Policy p;
    p.singleSlope = true;
    p.capUnrounded = false;
    p.prefilterOutline = true;
    p.prefilterHatch = false;
    p.singleBands = false;
    return p;
}

bool IsFooting(int16_t kind) { return kind == 1 || kind == 2; }

Elems ElemsOf(const KzElements& t) {
    Elems e;
    for (int i = 1; i <= t.next[0] - 1; ++i)
        e.push_back({t.at(0, i, 1), t.at(0, i, 2), t.at(0, i, 3), t.at(0, i, 4), t.at(0, i, 5)});
    return e;
}

std::vector<Polygon> BuildSlabPolygons(const Elems& elems) {
    std::vector<Polygon> out;
    std::vector<bool> taken(elems.size(), false);
    for (size_t i = 0; i < elems.size(); ++i) {
        if (elems[i].kind != 8 || taken[i]) continue;
        taken[i] = true;
        Polygon poly{{double(elems[i].x2), double(elems[i].y2)}, {double(elems[i].x1), double(elems[i].y1)}};
        int16_t cx = elems[i].x1, cy = elems[i].y1;
        for (;;) {
            bool found = false;
            for (size_t j = 0; j < elems.size(); ++j) {
                const Elem& g = elems[j];
                if (g.kind != 8 || taken[j]) continue;
                if (g.x2 == cx && g.y2 == cy) {
                    cx = g.x1, cy = g.y1;
                } else if (g.x1 == cx && g.y1 == cy) {
                    cx = g.x2, cy = g.y2;
                } else {
                    continue;
                }
                taken[j] = found = true;
                break;
            }
            if (!found || (cx == poly[0].x && cy == poly[0].y)) break;
            poly.push_back({double(cx), double(cy)});
        }
        out.push_back(std::move(poly));
    }
    return out;
}

namespace {

// Footing j against footing k: when k is to be split, the point (rounded)
// where its first part ends.
bool SplitPoint(const Elem& A, const Elem& B, Pt& I) {
    constexpr double T = 10;
    if (!LineMeet(A.x1, A.y1, A.x2, A.y2, B.x1, B.y1, B.x2, B.y2, I)) return false;
    const bool atEnd = Near(I, B.x1, B.y1, T) || Near(I, B.x2, B.y2, T);
    if (!atEnd && !(InExtent(I, A.x1, A.y1, A.x2, A.y2, T) && InExtent(I, B.x1, B.y1, B.x2, B.y2, T))) return false;
    return !(Within(I, B.x2, B.y2, 1) || Within(I, B.x1, B.y1, 1));
}

// A level footing of 10 or less: its extent is taken along y, where it is a
// single value, so it meets a line anywhere along its own.
bool ShortLevel(const Elem& g) { return g.y1 == g.y2 && g.x1 != g.x2 && std::abs(g.x1 - g.x2) <= 10; }

// The footings filed so that footing j asks only those it can split: their
// boxes (widened by 11, past the tolerance of 10) near its own; those with
// an end within 10 of its line, by the end's x (y) when it runs upright
// (level), leaving out the ends on the line itself (the lines meet there, at
// the end, which is never split); and every short level footing. A footing
// that neither stands upright nor lies level, or is short and level itself,
// asks every footing.
class FootingIndex {
public:
    explicit FootingIndex(const Elems& e) {
        std::vector<shared::geometry::BoxGrid::Box> boxes;
        for (size_t k = 0; k < e.size(); ++k)
            if (IsFooting(e[k].kind)) boxes.push_back(BoxOf(e[k], int(k)));
        boxes_ = shared::geometry::BoxGrid::Over(boxes);
        for (size_t k = 0; k < e.size(); ++k) fileEnds(e[k], int(k));
    }
    // Footing k as it now is (after a split, or added).
    void File(const Elem& g, int k) {
        const auto b = BoxOf(g, k);
        boxes_.Add(b.x0, b.y0, b.x1, b.y1, k);
        fileEnds(g, k);
    }
    // The footings A may split, ascending; false when A asks every footing.
    bool Candidates(const Elem& A, std::vector<int>& out) const {
        const bool upright = A.x1 == A.x2 && A.y1 != A.y2, level = A.y1 == A.y2 && A.x1 != A.x2;
        if (!(upright || level) || ShortLevel(A)) return false;
        const auto b = BoxOf(A, 0);
        boxes_.Meeting(b.x0, b.y0, b.x1, b.y1, out);
        const auto& ends = upright ? endsX_ : endsY_;
        const int c = upright ? A.x1 : A.y1;
        for (int v = c - 10; v <= c + 10; ++v) {
            if (v == c) continue;
            const auto it = ends.find(v);
            if (it != ends.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
        out.insert(out.end(), shortLevel_.begin(), shortLevel_.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return true;
    }

private:
    static shared::geometry::BoxGrid::Box BoxOf(const Elem& g, int k) {
        return {double(std::min(g.x1, g.x2)) - 11, double(std::min(g.y1, g.y2)) - 11, double(std::max(g.x1, g.x2)) + 11,
                double(std::max(g.y1, g.y2)) + 11, k};
    }
    void fileEnds(const Elem& g, int k) {
        if (!IsFooting(g.kind)) return;
        endsX_[g.x1].push_back(k), endsX_[g.x2].push_back(k);
        endsY_[g.y1].push_back(k), endsY_[g.y2].push_back(k);
        if (ShortLevel(g)) shortLevel_.push_back(k);
    }
    shared::geometry::BoxGrid boxes_;
    std::unordered_map<int, std::vector<int>> endsX_, endsY_;
    std::vector<int> shortLevel_;
};

}  // namespace

void SplitFootingsAtCrossings(Elems& e, bool everyPair) {
    // Splits footing k at I; false when the table is full.
    const auto split = [&e](size_t k, const Pt& I) {
        if (e.size() >= MaxElements) return false;
        const Elem B = e[k];
        const int16_t px = base::CInt(I.x), py = base::CInt(I.y);
        e[k].x2 = px;
        e[k].y2 = py;
        e.push_back({px, py, B.x2, B.y2, B.kind});
        return true;
    };
    if (everyPair) {
        for (size_t j = 0; j < e.size(); ++j) {
            if (!IsFooting(e[j].kind)) continue;
            for (size_t k = 0; k < e.size(); ++k) {
                if (k == j || !IsFooting(e[k].kind)) continue;
                Pt I;
                if (SplitPoint(e[j], e[k], I) && !split(k, I)) return;
            }
        }
        return;
    }
    // The same splits in the same order, each footing trying only those it
    // can split, then the pieces added while it runs.
    FootingIndex index(e);
    std::vector<int> near;
    for (size_t j = 0; j < e.size(); ++j) {
        if (!IsFooting(e[j].kind)) continue;
        const size_t before = e.size();
        const auto tryOne = [&](size_t k) {
            if (k == j || !IsFooting(e[k].kind)) return true;
            Pt I;
            if (!SplitPoint(e[j], e[k], I)) return true;
            if (!split(k, I)) return false;
            index.File(e[k], int(k));
            index.File(e.back(), int(e.size() - 1));
            return true;
        };
        if (index.Candidates(e[j], near)) {
            for (int k : near)
                if (!tryOne(size_t(k))) return;
        } else {
            for (size_t k = 0; k < before; ++k)
                if (!tryOne(k)) return;
        }
        for (size_t k = before; k < e.size(); ++k)
            if (!tryOne(k)) return;
    }
}

std::vector<wb::Wall> FootingList(const Elems& elems) {
    std::vector<wb::Wall> walls;
    for (size_t i = 0; i < elems.size(); ++i) {
        const Elem& g = elems[i];
        if (!IsFooting(g.kind)) continue;
        if (g.x1 == g.x2 && g.y1 == g.y2) continue;  // no direction: left out
        walls.push_back({g.x1, g.y1, g.x2, g.y2, static_cast<int16_t>(i + 1)});
    }
    return walls;
}

wb::Policy FootingBandPolicy(const Policy& policy) {
    wb::Policy p;
    p.single = false;
    p.pi = StructPi;
    p.roundCapOffset = true;
    p.maxJoints = 11;
    p.pairTolerance = 0;
    p.singleAngles = true;
    // The equalities against sums with pi keep the kernel's slack: compared
    // exactly, an angle of pi in single precision plus StructPi passes 2 pi
    // by 1.2e-8, and the corner sector of a footing running toward -x turns
    // into its complement (the side line runs on into the next footing).
    p.dedupRounded = true;
    p.maxConnections = 10;
    p.sideSlopeExact = true;
    p.singleSlope = policy.singleSlope;
    p.pairSkipVertical = true;
    p.capUnrounded = policy.capUnrounded;
    return p;
}

void DrawFootingOutlines(Elems& elems, const Policy& policy, const LineSink& sink, bool everyPair) {
    const std::vector<Polygon> slabs = BuildSlabPolygons(elems);
    SplitFootingsAtCrossings(elems, everyPair);
    wb::BandFloor floor;
    floor.walls = FootingList(elems);
    const wb::Policy bp = FootingBandPolicy(policy);
    wb::OutlineWallLines(floor, 3, bp, sink, everyPair);
    if (slabs.empty()) return wb::OutlineWallLines(floor, 10, bp, sink, everyPair);
    wb::OutlineWallLines(
        floor, 10, bp, [&](const Pt& a, const Pt& b) { ClipLineByPolygons(a, b, slabs, policy.prefilterOutline, sink); },
        everyPair);
}

// ---- Clipping ----------------------------------------------------------------------------

bool SegmentCross(const Pt& u1, const Pt& u2, const Pt& w1, const Pt& w2, bool ray, Pt& p) {
    constexpr double T = 9;
    if (!LineMeet(u1.x, u1.y, u2.x, u2.y, w1.x, w1.y, w2.x, w2.y, p, T)) return false;
    const bool onX = std::fabs(u1.x - u2.x) > T;
    const double v = onX ? p.x : p.y, a = onX ? u1.x : u1.y, b = onX ? u2.x : u2.y;
    const bool inside = std::min(a, b) <= v && v <= std::max(a, b);
    if (!ray && !inside) return false;
    if (ray && inside) return false;
    if (!InExtent(p, w1.x, w1.y, w2.x, w2.y, T)) return false;
    if (ray && (v - a) * (b - a) < 0) return false;
    return true;
}

std::vector<Piece> CutByPolygon(const Pt& s, const Pt& e, const Polygon& q) {
    if (std::fabs(s.x - e.x) < 15 && std::fabs(s.y - e.y) < 15) return {};
    const size_t m = q.size();
    struct Hit {
        Pt p;
        double d;
    };
    std::vector<Hit> hits;
    for (size_t i = 0; i < m; ++i) {
        Pt p;
        if (!SegmentCross(s, e, q[i], q[(i + 1) % m], false, p)) continue;
        bool drop = Within(p, s.x, s.y, 15) || Within(p, e.x, e.y, 15);
        for (const Hit& h : hits) drop = drop || Near(p, h.p.x, h.p.y, 3);
        if (!drop) hits.push_back({p, std::hypot(p.x - s.x, p.y - s.y)});
    }
    for (size_t i = 0; i < hits.size(); ++i)
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (hits[i].d >= hits[j].d) std::swap(hits[i], hits[j]);
    std::vector<Pt> pts{s};
    for (const Hit& h : hits) pts.push_back(h.p);
    pts.push_back(e);
    std::vector<Piece> kept;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Pt M{(pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2};
        std::vector<Pt> counted;
        for (size_t j = 1; j + 1 < m; ++j) {
            Pt p;
            if (!SegmentCross(q[0], M, q[j], q[j + 1], true, p)) continue;
            bool seen = false;
            for (const Pt& c : counted) seen = seen || Near(p, c.x, c.y, 3);
            if (!seen) counted.push_back(p);
        }
        if (counted.size() % 2 == 0) kept.push_back({pts[i], pts[i + 1]});
    }
    return kept;
}

namespace {

bool Overlaps(double a1, double a2, double b1, double b2) {
    const double lo = std::min(a1, a2), hi = std::max(a1, a2);
    return !(hi < b1 || lo > b2);
}

// The prefilter: a polygon is examined when the line's x range meets the x
// range of its vertices 1 and 4 widened by 30, or its y range the y range.
bool Examined(const Piece& l, const Polygon& q) {
    const Pt v1 = q[0], v4 = q.size() >= 4 ? q[3] : Pt{};
    const double xa = base::CInt(l.a.x), xb = base::CInt(l.b.x), ya = base::CInt(l.a.y), yb = base::CInt(l.b.y);
    const double x1 = base::CInt(v1.x), x4 = base::CInt(v4.x), y1 = base::CInt(v1.y), y4 = base::CInt(v4.y);
    return Overlaps(xa, xb, std::min(x1, x4) - 30, std::max(x1, x4) + 30) ||
           Overlaps(ya, yb, std::min(y1, y4) - 30, std::max(y1, y4) + 30);
}

// A polygon's box as PolygonGrid files it: its extent widened by 2, and
// for a polygon with a level edge of 9 or less (taken along y, where its
// range is a single value, so that it meets a line anywhere along its own)
// every x (`level`). False for no vertex.
bool FiledBox(const Polygon& q, shared::geometry::BoxGrid::Box& box, bool& level) {
    if (q.empty()) return false;
    double x0 = q[0].x, y0 = q[0].y, x1 = x0, y1 = y0;
    for (const Pt& v : q) x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    level = false;
    for (size_t i = 0; i < q.size(); ++i) {
        const Pt& u = q[i];
        const Pt& w = q[(i + 1) % q.size()];
        level = level || (u.y == w.y && std::fabs(u.x - w.x) <= 9);
    }
    box = level ? shared::geometry::BoxGrid::Box{-1e9, y0 - 2, 1e9, y1 + 2, 0}
                : shared::geometry::BoxGrid::Box{x0 - 2, y0 - 2, x1 + 2, y1 + 2, 0};
    return true;
}

// How far beyond a filed box a line's pieces are still looked at: what a
// polygon cuts lies within its box; the margin covers the rounding of the
// pieces' ends, which lie on the line only within it.
constexpr double kAlong = 2;

// The polygons near one line a-b, for its pieces to find in table order
// only those near themselves. Each polygon comes with the range [t0, t1]
// of a + t (b - a) within its filed box widened by kAlong. With few, a
// piece looks through them all; with more, the range 0..1 is cut into
// buckets and a tree over the buckets files each polygon under the nodes
// that cover its buckets exactly, each node also listing those filed in
// the nodes below it: Next() then takes O(log^2) steps however many
// polygons lie along the line.
class LineBands {
public:
    // The polygons the grid found along a-b (their boxes widened by
    // kAlong), in table order; the vector is taken over.
    void Reset(const Pt& a, const Pt& b, std::vector<shared::geometry::BoxGrid::Crossing>& crossings) {
        a_ = a, d_ = {b.x - a.x, b.y - a.y};
        bands_.swap(crossings);
        if (bands_.size() <= kFew) return;
        buckets_ = bands_.size();
        size_ = 1;
        while (size_ < buckets_) size_ *= 2;
        // Two passes over the filing: the lists' lengths, then their entries
        // (in table order, so that each list stays sorted).
        hereAt_.assign(2 * size_ + 1, 0), subAt_.assign(2 * size_ + 1, 0);
        const auto file = [&](bool fill) {
            hereNext_.assign(hereAt_.begin(), hereAt_.end()), subNext_.assign(subAt_.begin(), subAt_.end());
            lastSub_.assign(2 * size_, -1);
            for (size_t k = 0; k < bands_.size(); ++k) {
                const auto put = [&](size_t node) {
                    if (fill) here_[hereNext_[node]++] = int(k);
                    else ++hereAt_[node + 1];
                    for (size_t up = node; up >= 1 && lastSub_[up] != int(k); up /= 2) {
                        lastSub_[up] = int(k);
                        if (fill) sub_[subNext_[up]++] = int(k);
                        else ++subAt_[up + 1];
                    }
                };
                for (size_t l = Bucket(bands_[k].t0) + size_, r = Bucket(bands_[k].t1) + size_ + 1; l < r;
                     l /= 2, r /= 2) {
                    if (l & 1) put(l++);
                    if (r & 1) put(--r);
                }
            }
        };
        file(false);
        for (size_t i = 1; i <= 2 * size_; ++i) hereAt_[i] += hereAt_[i - 1], subAt_[i] += subAt_[i - 1];
        here_.resize(hereAt_[2 * size_]), sub_.resize(subAt_[2 * size_]);
        file(true);
    }

    // The piece's range of t (it lies on a-b).
    std::pair<double, double> Span(const Piece& p) const {
        const double n = d_.x * d_.x + d_.y * d_.y;
        const double ta = ((p.a.x - a_.x) * d_.x + (p.a.y - a_.y) * d_.y) / n;
        const double tb = ((p.b.x - a_.x) * d_.x + (p.b.y - a_.y) * d_.y) / n;
        return {std::min(ta, tb), std::max(ta, tb)};
    }

    // The first polygon after position `after` (-1: from the first) whose
    // range may meet the range u of a piece (Meets tells for sure); -1 when
    // none. Positions, not ids: Id() gives the id.
    int Next(int after, std::pair<double, double> u) const {
        if (bands_.size() <= kFew) {
            for (size_t k = size_t(after + 1); k < bands_.size(); ++k)
                if (Meets(int(k), u)) return int(k);
            return -1;
        }
        const auto [u0, u1] = u;
        int best = -1;
        const auto first = [&](const std::vector<int>& list, const std::vector<size_t>& at, size_t node) {
            const auto b = list.begin() + std::ptrdiff_t(at[node]), e = list.begin() + std::ptrdiff_t(at[node + 1]);
            const auto it = std::upper_bound(b, e, after);
            if (it != e && (best < 0 || *it < best)) best = *it;
        };
        const size_t lo = Bucket(u0), hi = Bucket(u1);
        for (size_t node = lo + size_; node >= 1; node /= 2) first(here_, hereAt_, node);
        for (size_t node = hi + size_; node >= 1; node /= 2) first(here_, hereAt_, node);
        for (size_t l = lo + size_, r = hi + size_ + 1; l < r; l /= 2, r /= 2) {
            if (l & 1) first(sub_, subAt_, l++);
            if (r & 1) first(sub_, subAt_, --r);
        }
        return best;
    }

    // Whether the range of the polygon at position k meets the range u.
    bool Meets(int k, std::pair<double, double> u) const {
        return bands_[size_t(k)].t0 <= u.second && u.first <= bands_[size_t(k)].t1;
    }
    int Id(int k) const { return bands_[size_t(k)].id; }

    // Whether the polygon at position k meets the piece (range u) only
    // within 14 (in x and in y) of one of its ends, and its box misses the
    // piece's middle: CutByPolygon then drops every crossing it finds (as
    // within 15 of an end) and keeps the piece whole (its middle lies
    // outside), so the piece need not try it. This passes over the polygon
    // whose edge a piece starts or ends on.
    bool OnlyAtAnEnd(int k, std::pair<double, double> u) const {
        const auto& q = bands_[size_t(k)];
        const double middle = (u.first + u.second) / 2;
        if (q.t0 <= middle && middle <= q.t1) return false;
        const double reach = 14 / std::max(std::fabs(d_.x), std::fabs(d_.y));
        return std::min(u.second, q.t1) - u.first <= reach || u.second - std::max(u.first, q.t0) <= reach;
    }

private:
    // Up to this many, a piece looks through them all.
    static constexpr size_t kFew = 16;
    size_t Bucket(double t) const {
        const double k = std::floor(t * double(buckets_));
        return !(k > 0) ? 0 : k >= double(buckets_) ? buckets_ - 1 : size_t(k);
    }

    Pt a_, d_;
    std::vector<shared::geometry::BoxGrid::Crossing> bands_;
    size_t buckets_ = 1, size_ = 1;
    std::vector<int> here_, sub_, lastSub_;
    std::vector<size_t> hereAt_, subAt_, hereNext_, subNext_;
};

}  // namespace

void ClipLineByPolygons(const Pt& a, const Pt& b, const std::vector<Polygon>& polygons, bool prefilter,
                        const LineSink& sink, const shared::geometry::BoxGrid* near) {
    std::vector<Piece> pending;
    const auto examined = [&](const Piece& line, const Polygon& q) {
        return q.size() >= 3 && (!prefilter || Examined(line, q));
    };
    // Cuts by polygon q; false when nothing of the line is left.
    const auto cut = [&](Piece& line, const Polygon& q) {
        if (!examined(line, q)) return true;
        const std::vector<Piece> kept = CutByPolygon(line.a, line.b, q);
        if (kept.empty()) return false;
        line = kept[0];
        pending.insert(pending.end(), kept.begin() + 1, kept.end());
        return true;
    };
    const auto hand = [&](const Piece& line) {
        if (line.a.x == 0 && line.a.y == 0 && line.b.x == 0 && line.b.y == 0) return;
        sink(line.a, line.b);
    };
    // Every piece lies on a-b, and a polygon cuts a piece only within its
    // box: one whose box the piece misses leaves it as it is, unless the
    // piece is short (the first polygon tried then drops it whatever its
    // place). So each piece tries, in table order, only the polygons whose
    // boxes lie along its own stretch of a-b.
    LineBands along;
    if (near) {
        std::vector<shared::geometry::BoxGrid::Crossing> close;
        near->MeetingSegment(a.x, a.y, b.x, b.y, kAlong, close);
        along.Reset(a, b, close);
    }
    const auto shortPiece = [](const Piece& l) { return std::fabs(l.a.x - l.b.x) < 15 && std::fabs(l.a.y - l.b.y) < 15; };
    const auto clip = [&](Piece line) {
        if (!near) {
            for (const Polygon& q : polygons)
                if (!cut(line, q)) return;
            return hand(line);
        }
        size_t from = 0;
        for (int k = -1; !shortPiece(line);) {
            const std::pair<double, double> u = along.Span(line);
            if ((k = along.Next(k, u)) < 0) break;
            if (!along.Meets(k, u) || along.OnlyAtAnEnd(k, u)) continue;
            const int c = along.Id(k);
            if (!cut(line, polygons[size_t(c)])) return;
            from = size_t(c) + 1;
        }
        if (shortPiece(line))
            for (size_t k = from; k < polygons.size(); ++k)
                if (examined(line, polygons[k])) return;
        hand(line);
    };
    clip({a, b});
    for (size_t i = 0; i < pending.size(); ++i) clip(pending[i]);
}

shared::geometry::BoxGrid PolygonGrid(const std::vector<Polygon>& polygons) {
    std::vector<shared::geometry::BoxGrid::Box> boxes, levels;
    for (size_t k = 0; k < polygons.size(); ++k) {
        shared::geometry::BoxGrid::Box b;
        bool level;
        if (!FiledBox(polygons[k], b, level)) continue;
        b.id = int(k);
        (level ? levels : boxes).push_back(b);  // too wide for a cell: kept apart
    }
    shared::geometry::BoxGrid grid = shared::geometry::BoxGrid::Over(boxes);
    for (const auto& b : levels) grid.Add(b.x0, b.y0, b.x1, b.y1, b.id);
    return grid;
}

// ---- Hatching --------------------------------------------------------------------------------

std::pair<Pt, Pt> OffsetAt(const Pt& l1, const Pt& l2, const Pt& b, double h, int tol, bool single) {
    const double dx = l2.x - l1.x, dy = l2.y - l1.y;
    if (std::fabs(dx) <= tol) return {{l1.x - h, b.y}, {l1.x + h, b.y}};
    if (std::fabs(dy) <= tol) return {{b.x, l1.y - h}, {b.x, l1.y + h}};
    const auto keep = [single](double v) { return single ? static_cast<double>(static_cast<float>(v)) : v; };
    const double w = keep(std::sqrt(h * h * dy * dy / (dy * dy + dx * dx)));
    const double k = -dx / dy;
    const double ax = keep(b.x - w), cx = keep(b.x + w);
    return {{ax, keep(k * (ax - b.x) + b.y)}, {cx, keep(k * (cx - b.x) + b.y)}};
}

std::vector<Polygon> FootingBands(const Elems& elems, const Policy& policy) {
    std::vector<Polygon> bands;
    for (const Elem& g : elems) {
        if (!IsFooting(g.kind)) continue;
        const double dx = double(g.x2) - g.x1, dy = double(g.y2) - g.y1, len = std::sqrt(dx * dx + dy * dy);
        if (len == 0) continue;
        const double ex = base::CInt(30 * dx / len), ey = base::CInt(30 * dy / len);
        const Pt p1{double(g.x1), double(g.y1)}, p2{double(g.x2), double(g.y2)};
        const auto [a1, b1] = OffsetAt(p1, p2, {p1.x - ex, p1.y - ey}, 30, 10, policy.singleBands);
        const auto [a4, b3] = OffsetAt(p1, p2, {p2.x + ex, p2.y + ey}, 30, 10, policy.singleBands);
        bands.push_back({a1, b1, b3, a4});
    }
    return bands;
}

void DrawSlabHatch(const Elems& elems, const Policy& policy, const LineSink& sink, bool everyPair) {
    const std::vector<Polygon> bands = FootingBands(elems, policy);
    const shared::geometry::BoxGrid near = PolygonGrid(everyPair ? std::vector<Polygon>{} : bands);
    for (const Elem& g : elems)
        if (g.kind == 15)
            ClipLineByPolygons({double(g.x1), double(g.y1)}, {double(g.x2), double(g.y2)}, bands,
                               policy.prefilterHatch, sink, everyPair ? nullptr : &near);
}

}  // namespace structure::kiso
