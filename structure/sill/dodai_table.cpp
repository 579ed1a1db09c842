#include "structure/sill/dodai_table.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/geometry/box_grid.h"
#include "shared/sk_primitives.h"
#include "base/record_file.h"
#include "structure/common/drafting.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/master_data/master_files.h"
#include "structure/quantities/stock_fit.h"
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace structure {

namespace {

int R(double v) { return base::CInt(v); }
int16_t& S(int field, int i) { return SillFramingTable(field, i); }
int Last() { return std::min<int>(SillFramingCount, SillFramingTable.UBound(2)); }
bool Uncut(int i) { return S(5, i) == 1 && S(6, i) % 10 == 0; }

struct Line {
    double x1, y1, x2, y2;
};

bool PairMerge(Line& a, Line c) {
    const double dAx = a.x2 - a.x1, dAy = a.y2 - a.y1, dCx = c.x2 - c.x1, dCy = c.y2 - c.y1;
    const double kA = dAy * a.x1 - dAx * a.y1, kC = dCy * c.x1 - dCx * c.y1;
    const double det = dAx * dCy - dAy * dCx, nx = dAx * kC - dCx * kA, ny = dAy * kC - dCy * kA;
    if (std::fabs(det) > 0.05 || std::fabs(nx) > 0.05 || std::fabs(ny) > 0.05) return false;
    const bool useX = std::fabs(a.x1 - a.x2) > 30;
    int a1 = R(useX ? a.x1 : a.y1), a2 = R(useX ? a.x2 : a.y2);
    int c1 = R(useX ? c.x1 : c.y1), c2 = R(useX ? c.x2 : c.y2);
    if (a2 < a1) std::swap(a.x1, a.x2), std::swap(a.y1, a.y2), std::swap(a1, a2);
    if (c2 < c1) std::swap(c.x1, c.x2), std::swap(c.y1, c.y2), std::swap(c1, c2);
    auto meet = [](int u, int v) { return std::abs(u - v) <= 30; };
    auto first = [&] { a.x1 = c.x1, a.y1 = c.y1; };
    auto second = [&] { a.x2 = c.x2, a.y2 = c.y2; };
    if (meet(a1, c1)) {
        if (c2 >= a2) second();
        else if (c2 <= a1) first();
        return true;
    }
    if (meet(a1, c2)) return first(), true;
    if (meet(a2, c1)) return second(), true;
    if (meet(a2, c2)) {
        if (c1 <= a1) first();
        else if (c1 >= a2) second();
        return true;
    }
    if (c1 < a1 && c2 < a1) return false;
    if (c1 < a1 && a1 < c2 && c2 < a2) return first(), true;
    if (c1 < a1 && a2 < c2) return a = c, true;
    if (a1 < c1 && c1 < a2 && a1 < c2 && c2 < a2) return true;
    if (a1 < c1 && c1 < a2 && a2 < c2) return second(), true;
    return false;
}

bool PointLike(double x1, double y1, double x2, double y2) { return std::fabs(x2 - x1) < 5 && std::fabs(y2 - y1) < 5; }

void Append(int x1, int y1, int x2, int y2, int code) {
    const int n = SillFramingCount;
    S(1, n) = base::I16(x1), S(2, n) = base::I16(y1), S(3, n) = base::I16(x2), S(4, n) = base::I16(y2);
    S(5, n) = 1, S(6, n) = base::I16(code);
    SillFramingCount = base::I16(n + 1);
}

}  // namespace

std::array<SillStock, 6> DodaiStockLoad(const base::RecordFile& spec, const master::MemberMaterialTable& members,
                                        const master::MaterialNameTable& names) {
    std::array<int, 6> m{};
    if (members.recordCount() >= 1) m[1] = members.materialEntry(0), m[2] = members.materialEntry(2), m[3] = members.materialEntry(1);
    if (members.recordCount() >= 6) m[4] = members.materialEntry(16);
    if (members.recordCount() >= 7) m[5] = members.materialEntry(18);
    // Wood items 1 (土台), 8 (大引) and 12 (１Ｆ洋根太) of the project's ".S1".
    const SpecFile s = SpecFile::FromFile(spec);
    if (s.records() >= 8 && s.woodCode(1) > 0) m[1] = s.woodCode(1);
    if (s.records() >= 9) {
        if (s.woodCode(8) > 0) m[2] = s.woodCode(8);
        const int joist = s.woodCode(12);
        if (joist >= 1) m[4] = m[5] = joist;
    }
    std::array<SillStock, 6> out{};
    int A = 0, B = 0;
    for (int k = 1; k <= 5; ++k) {
        if (m[k] >= 1 && m[k] <= 200) {
            // Entries past the file (or past the 160 it holds) read as zeros.
            const master::MaterialEntry e = names.entry(m[k]);
            A = names.hasRecord(master::EntryRecord(m[k])) ? e.longCm() : 0;
            B = names.hasRecord(master::EntryRecord(m[k])) ? e.shortCm() : 0;
        }
        if (A == 0) A = 400;
        if (B == 0) B = 300;
        out[k] = {A * 10, B * 10};
    }
    return out;
}

std::array<SillStock, 6> DodaiStockLoad() {
    const base::RecordFile spec(DataFolder() + ProjectCode + QStringLiteral(".S1"));
    return DodaiStockLoad(spec, master::MemberMaterialTable::Read(), master::MaterialNameTable::Read());
}

SillRecord SillElement(int i) {
    SillRecord r{};
    for (int k = 1; k <= 6; ++k) r[k] = S(k, i);
    return r;
}

bool SillPointHit(const SillRecord& r, int px, int py) {
    const int k = r[5], x1 = r[1], y1 = r[2], x2 = r[3], y2 = r[4];
    if (k == 0) return false;
    if (k == 13 || k == 14) return x1 <= px && px <= x1 + 160 && y1 - 160 <= py && py <= y1;
    if (k == 12) {
        if (x2 / 10 == 1) return x1 - 70 <= px && px <= x1 && y1 - 100 < py && py < y1 + 100;
        return x1 - 100 < px && px < x1 + 100 && y1 - 70 <= py && py <= y1;
    }
    return SegmentPointHit(x1, y1, x2, y2, px, py, 20, 20);
}

bool SillWindowHit(const SillRecord& r, int bx1, int by1, int bx2, int by2) {
    const int k = r[5], x1 = r[1], y1 = r[2], x2 = r[3], y2 = r[4];
    switch (k) {
        case 12:
            if (x2 / 10 == 1) return x1 >= bx1 && bx2 >= x1 + 7 && y1 - 10 >= by1 && by2 >= y1 + 10;
            return x1 - 10 >= bx1 && bx2 >= x1 + 10 && y1 >= by1 && by2 >= y1 + 7;
        case 13: return bx1 <= x1 && x1 + 150 <= bx2 && by1 <= y1 - 150 && y1 <= by2;
        case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 11:
        case 15: case 16: case 17: case 18:
            return x1 >= bx1 && x2 <= bx2 && y1 >= by1 && y1 <= by2 && y2 >= by1 && y2 <= by2;
        default: return false;
    }
}

std::vector<JoistLine> NedaLines(int x1, int y1, int x2, int y2, int step, bool horizontal) {
    std::vector<JoistLine> out;
    if (step < 1) return out;
    const int lo = (horizontal ? y1 : x1) + 10, hi = (horizontal ? y2 : x2) - 10;
    auto line = [&](int p) {
        out.push_back(horizontal ? JoistLine{x1, p, x2, p} : JoistLine{p, y1, p, y2});
    };
    line(lo);
    line(hi);
    // Inner joists stay before the far edge joist, also in a window narrower than the step.
    for (int p = lo + step; p < hi; p += step) {
        line(p);
        if (!(p < hi - step)) break;
    }
    return out;
}

int JoistStep(int pitchMm, int moduleSize) { return base::CInt(48.0 / moduleSize * pitchMm * 20); }

int MemberLengthDm(int x1, int y1, int x2, int y2, int moduleSize) {
    const double dx = x2 - x1, dy = y2 - y1;
    const int d = base::CInt(std::sqrt(dx * dx + dy * dy));
    return base::CInt(d / 480.0 * moduleSize / 200.0);
}

std::array<int, 31> DodaiCount(const std::array<SillStock, 6>& stocks, int moduleSize) {
    std::array<int, 31> slot{};
    const int n = Last() - 1;
    static constexpr int kSlots[7] = {0, 2, 5, 9, 11, 13, 15};
    for (int m = 1; m <= 6; ++m) {
        const SillStock& st = stocks[m == 6 ? 4 : m];
        StockFit fit(st.longMm, st.shortMm, moduleSize, {m == 2 ? 1 : 0, 0.7});
        int longPieces = 0, shortPieces = 0, remnant = 0, braces = 0;
        for (int i = 1; i <= n; ++i) {
            if (S(5, i) != m) continue;
            if (m == 3) {
                ++braces;
                continue;
            }
            const int L = MemberLengthDm(S(1, i), S(2, i), S(3, i), S(4, i), moduleSize);
            if (m == 1) slot[1] += L;
            if (m == 2) slot[4] += L;
            if (m == 1) {
                const int units = S(6, i) % 10;
                if (units == 1) ++longPieces;
                else if (units == 2) ++shortPieces;
                else remnant += L;
            } else if (L > 0) {
                fit.fit(L);
            }
        }
        if (m == 1) {
            const int L1 = fit.L1();
            if (L1 > 0) longPieces += remnant / L1 + (remnant % L1 > 10 ? 1 : 0);
            else if (remnant > 0) ++longPieces;
            slot[2] = longPieces * 10, slot[3] = shortPieces * 10;
        } else if (m == 3) {
            const std::array<int, 2> b = BracePieces(braces);
            slot[9] = b[0] * 10, slot[10] = b[1] * 10;
        } else {
            fit.finish();
            slot[kSlots[m]] = fit.longPieces() * 10, slot[kSlots[m] + 1] = fit.shortPieces() * 10;
        }
    }
    // Floor posts: 0.4 m of sleeper stock for every post stone of the foundation plan.
    int posts = 0;
    const int last = std::min<int>(static_cast<int>(FoundationCount) - 1, FoundationTable.UBound(2));
    for (int i = 1; i <= last; ++i)
        if (FoundationTable(5, i) == 4) ++posts;
    int N = 4 * posts;
    const int L1 = base::CInt(stocks[2].longMm / 100.0);
    if (L1 > 0)
        while (N >= L1) slot[7] += 10, N -= L1;
    if (N > 0) slot[8] += 10;
    return slot;
}

SillStock CheckedStock(SillStock s) {
    if (s.longMm <= 32) s.longMm = 4000;
    return s;
}

int SillLengthMm(double tenths, int moduleSize) { return base::CInt(tenths / 480.0 * (moduleSize / 2.0)); }
int SillMmToTenths(double mm, int moduleSize) { return base::CInt(mm * 960.0 / moduleSize); }

namespace {

// Whether sill j stops a sill at point (px, py).
bool StopsAt(int px, int py, int j) {
    double a1 = S(1, j), b1 = S(2, j), a2 = S(3, j), b2 = S(4, j);
    bool on;
    if (a1 == a2) {
        on = px == a2 && (py == b1 || py == b2 || (b1 < py && py < b2));
    } else {
        on = std::fabs((b2 - b1) / (a2 - a1) * (px - a1) + b1 - py) == 0;
        if (a2 < a1) std::swap(a1, a2);
        on = on && (px == a1 || px == a2 || (a1 < px && px < a2));
    }
    if (!on) return false;
    const int code = S(6, j);
    if (std::abs(px - S(1, j)) < 6 && std::abs(py - S(2, j)) < 6) return code / 10000 == 1;
    if (std::abs(px - S(3, j)) < 6 && std::abs(py - S(4, j)) < 6) return (code / 1000) % 10 == 1;
    return true;
}

// The sills by their extents, so that a point asks only the sills whose
// extent holds it. An element is entered again whenever its ends change; an
// entry whose element moved away is only asked in vain.
class SillGrid {
public:
    void enter(int j) {
        grid_.Add(std::min(S(1, j), S(3, j)) - 1, std::min(S(2, j), S(4, j)) - 1, std::max(S(1, j), S(3, j)) + 1,
                  std::max(S(2, j), S(4, j)) + 1, j);
    }
    // Whether f holds for an element entered at (px, py).
    template <class F>
    bool any(int px, int py, F&& f) const {
        grid_.Holding(px, py, near_);
        for (int j : near_)
            if (f(j)) return true;
        return false;
    }

private:
    shared::geometry::BoxGrid grid_{512, 64};
    mutable std::vector<int> near_;
};

// Point (px, py) of sill i against the sills entered in the grid (or, with
// no grid, every sill): 0 stopped, 1 free.
int JointOf(int px, int py, int i, const SillGrid* grid) {
    const int n = Last();
    const auto stops = [&](int j) { return ++SillRowsTried, j >= 1 && j <= n && j != i && S(5, j) == 1 && StopsAt(px, py, j); };
    if (!grid) {
        for (int j = 1; j <= n; ++j)
            if (stops(j)) return 0;
        return 1;
    }
    // The slot past the last element is asked as well, as it always was.
    return grid->any(px, py, stops) || stops(n) ? 0 : 1;
}

// The line an element lies on, the same for every element of it: the
// direction reduced and turned to point right (or up), and where the line
// crosses the axes in that measure.
std::tuple<int, int, int64_t> LineKey(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1, dy = y2 - y1;
    const int g = std::gcd(std::abs(dx), std::abs(dy));
    dx /= g, dy /= g;
    if (dx < 0 || (dx == 0 && dy < 0)) dx = -dx, dy = -dy;
    return {dx, dy, int64_t(dy) * x1 - int64_t(dx) * y1};
}

}  // namespace

int DodaiJoint(int px, int py, int i) { return JointOf(px, py, i, nullptr); }

void DodaiMerge(bool everyPair) {
    const int n = Last();
    // Only elements on one line can merge: each is asked against those on its
    // own line within a merge's reach, in table order, as asking every
    // element did (and is turned as that would have turned it). A point-like
    // element never merges, it is dropped. A merge can shrink a sill to a
    // point, which meets every line: the rest of that sill's pass then asks
    // every element, and the sill joins the line it ends on.
    std::vector<std::vector<int>> lines;
    std::vector<int> lineOf(std::size_t(n) + 1, -1);
    std::map<std::tuple<int, int, int64_t>, int> index;
    // Each line's sills also filed by where they lie along it (by x, by y on
    // a line along the y axis), in order along it, so that a sill asks only
    // those within a merge's reach of it; a sill is filed again where a pass
    // left it (grown by its merges, or come onto the line), in pieces no
    // longer than the longest sill the line came with, so that a range
    // asks only the pieces starting within that length before it.
    struct Along {
        int dx = 0, dy = 0;  // the line's reduced direction
        std::vector<std::array<int, 3>> filed;  // from, to, sill; by from
        int longest = 512;  // of a piece of `filed`
    };
    bool starting = true;
    std::vector<Along> along;
    along.reserve(std::size_t(n));
    lines.reserve(std::size_t(n));
    const auto file = [&](int i) {
        Along& l = along[std::size_t(lineOf[std::size_t(i)])];
        const int u1 = l.dx > 0 ? S(1, i) : S(2, i), u2 = l.dx > 0 ? S(3, i) : S(4, i);
        const int lo = std::min(u1, u2), hi = std::max(u1, u2);
        if (starting) return l.filed.push_back({lo, hi, i});
        for (int from = lo;; from += l.longest) {
            const std::array<int, 3> piece{from, std::min(hi, from + l.longest), i};
            l.filed.insert(std::upper_bound(l.filed.begin(), l.filed.end(), piece), piece);
            if (piece[1] >= hi) break;
        }
    };
    const auto join = [&](int i) {
        const auto key = LineKey(S(1, i), S(2, i), S(3, i), S(4, i));
        const auto [it, fresh] = index.try_emplace(key, int(lines.size()));
        if (fresh) {
            lines.emplace_back();
            Along l;
            l.dx = std::get<0>(key), l.dy = std::get<1>(key);
            along.push_back(std::move(l));
        }
        std::vector<int>& line = lines[std::size_t(it->second)];
        line.insert(std::lower_bound(line.begin(), line.end(), i), i);
        lineOf[std::size_t(i)] = it->second;
        file(i);
    };
    // The reach of a merge along line `key` about a: a merge joins sills
    // whose extents come within 30 of each other in x (in y where a spans 30
    // or less in x), so the range of x (or y) within that reach, widened by
    // one; on a line along the x axis a sill that short meets every sill of
    // the line (their y are all one): then no range, the whole line.
    struct Reach {
        bool whole = false;
        double lo = 0, hi = 0;
    };
    const auto reachOf = [&](int key, const Line& a) {
        const Along& l = along[std::size_t(key)];
        const bool byX = std::fabs(a.x1 - a.x2) > 30;
        if (l.dx > 0 && !byX && l.dy == 0) return Reach{true};
        const double reach = l.dx > 0 && !byX ? 30.0 * l.dx / std::abs(l.dy) + 1 : 31;
        const double u1 = l.dx > 0 ? a.x1 : a.y1, u2 = l.dx > 0 ? a.x2 : a.y2;
        return Reach{false, std::min(u1, u2) - reach, std::max(u1, u2) + reach};
    };
    // The sills of line `key` filed within [lo, hi] (all of them when whole)
    // that come after `after`, into the queue.
    std::vector<int> queue;  // a heap, the least first
    const auto wait = [&](int j) {
        queue.push_back(j);
        std::push_heap(queue.begin(), queue.end(), std::greater<int>());
    };
    const auto enqueue = [&](int key, bool whole, double lo, double hi, int after) {
        if (whole) {
            for (const int j : lines[std::size_t(key)])
                if (j > after) wait(j);
            return;
        }
        const Along& l = along[std::size_t(key)];
        const auto from = std::lower_bound(l.filed.begin(), l.filed.end(), lo - l.longest,
                                           [](const std::array<int, 3>& e, double v) { return e[0] < v; });
        for (auto e = from; e != l.filed.end() && (*e)[0] <= hi; ++e)
            if ((*e)[1] >= lo && (*e)[2] > after) wait((*e)[2]);
    };
    if (!everyPair)
        for (int i = 1; i <= n; ++i) {
            if (!Uncut(i)) continue;
            if (PointLike(S(1, i), S(2, i), S(3, i), S(4, i))) S(5, i) = 0;
            else join(i);
        }
    for (Along& l : along) {
        std::sort(l.filed.begin(), l.filed.end());
        l.longest = 512;
        for (const auto& e : l.filed) l.longest = std::max(l.longest, e[1] - e[0]);
    }
    starting = false;
    // Sills left point-like by a pass: the next pass drops them.
    std::vector<int> points;
    const auto mergeWith = [&](Line& a, int i, int j) {
        ++SillRowsTried;
        if (j == i || !Uncut(j)) return;
        const Line c{double(S(1, j)), double(S(2, j)), double(S(3, j)), double(S(4, j))};
        if (PointLike(c.x1, c.y1, c.x2, c.y2) || PairMerge(a, c)) S(5, j) = 0;
    };
    // Trying a sill of its line turns a to run up its measure (x, or y where
    // a spans 30 or less in x), whether or not they merge: whether it runs
    // down.
    const auto turnedDown = [](const Line& a) {
        const bool byX = std::fabs(a.x1 - a.x2) > 30;
        return R(byX ? a.x2 : a.y2) < R(byX ? a.x1 : a.y1);
    };
    for (int i = 1; i <= n; ++i) {
        if (!Uncut(i)) continue;
        Line a{double(S(1, i)), double(S(2, i)), double(S(3, i)), double(S(4, i))};
        const Line came = a;
        if (PointLike(a.x1, a.y1, a.x2, a.y2)) {
            S(5, i) = 0;
            continue;
        }
        if (everyPair) {
            for (int j = 1; j <= n; ++j) mergeWith(a, i, j);
        } else {
            for (int j : points) S(5, j) = 0;
            points.clear();
            // Going over the line in table order, a stays as it is until a
            // sill merges: the next that can is the first after it of those
            // within reach of a as it now is. As a grows, the sills of the
            // range it newly reaches are added to those waiting.
            const int key = lineOf[std::size_t(i)];
            int last = 0;  // the last sill merged
            bool point = false;
            queue.clear();
            Reach reach = reachOf(key, a);
            enqueue(key, reach.whole, reach.lo, reach.hi, 0);
            for (int tried = 0; !queue.empty();) {
                std::pop_heap(queue.begin(), queue.end(), std::greater<int>());
                const int j = queue.back();
                queue.pop_back();
                if (j == tried) continue;  // waiting twice
                tried = j;
                const bool alive = j != i && S(5, j) == 1 && !PointLike(S(1, j), S(2, j), S(3, j), S(4, j));
                mergeWith(a, i, j);
                if (a.x1 == a.x2 && a.y1 == a.y2) {
                    for (int r = j + 1; r <= n; ++r) mergeWith(a, i, r);
                    point = true;
                    break;
                }
                if (!alive || S(5, j) != 0) continue;  // not merged
                last = j;
                if (reach.whole) continue;  // the whole line waits already
                const Reach now = reachOf(key, a);
                if (now.whole || now.lo > reach.lo || now.hi < reach.hi) {
                    queue.clear();
                    enqueue(key, now.whole, now.lo, now.hi, j);
                } else {
                    if (now.lo < reach.lo) enqueue(key, false, now.lo, reach.lo, j);
                    if (now.hi > reach.hi) enqueue(key, false, reach.hi, now.hi, j);
                }
                reach = now;
            }
            // A sill of the line after the last merged, out of reach, would
            // still have turned a.
            if (!point && turnedDown(a)) {
                const std::vector<int>& on = lines[std::size_t(key)];
                for (auto it = std::upper_bound(on.begin(), on.end(), last); it != on.end(); ++it) {
                    const int j = *it;
                    ++SillRowsTried;
                    if (j == i || !Uncut(j) || lineOf[std::size_t(j)] != key ||
                        PointLike(S(1, j), S(2, j), S(3, j), S(4, j)))
                        continue;
                    std::swap(a.x1, a.x2), std::swap(a.y1, a.y2);
                    break;
                }
            }
        }
        S(1, i) = base::I16(R(a.x1)), S(2, i) = base::I16(R(a.y1));
        S(3, i) = base::I16(R(a.x2)), S(4, i) = base::I16(R(a.y2));
        if (everyPair) continue;
        if (PointLike(a.x1, a.y1, a.x2, a.y2)) points.push_back(i);
        else if (const auto it = index.find(LineKey(S(1, i), S(2, i), S(3, i), S(4, i)));
                 it == index.end() || it->second != lineOf[std::size_t(i)])
            join(i);
        else if (std::min(a.x1, a.x2) != std::min(came.x1, came.x2) ||
                 std::max(a.x1, a.x2) != std::max(came.x1, came.x2) ||
                 std::min(a.y1, a.y2) != std::min(came.y1, came.y2) ||
                 std::max(a.y1, a.y2) != std::max(came.y1, came.y2))
            file(i);  // grown by its merges
    }
}

bool DodaiCut(const SillStock& given, int moduleSize, bool everyPair) {
    const SillStock stock = CheckedStock(given);
    const int L = stock.longMm, half = moduleSize / 2;
    bool allStored = true;
    const int n = Last();
    std::optional<SillGrid> grid;
    if (!everyPair) {
        grid.emplace();
        for (int j = 1; j <= n; ++j)
            if (S(5, j) == 1) grid->enter(j);
    }
    const SillGrid* g = grid ? &*grid : nullptr;
    const auto append = [&](int x1, int y1, int x2, int y2, int code) {
        const int j = SillFramingCount;
        Append(x1, y1, x2, y2, code);
        if (grid) grid->enter(j);
    };
    for (int i = 1; i <= n; ++i) {
        if (!Uncut(i)) continue;
        int x1 = S(1, i), y1 = S(2, i);
        const int x2 = S(3, i), y2 = S(4, i);
        const double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
        const int m = SillLengthMm(len, moduleSize);
        int sf = JointOf(x1, y1, i, g);
        const int ef = JointOf(x2, y2, i, g);
        int need = m + 32 * sf + 32 * ef;
        // Pieces this sill will append: it is cut only when all of them fit.
        int pieces = 0;
        if (need > L) {
            int rest = need - (L - 32 * sf) + 32;
            ++pieces;
            while (rest > L) rest = rest - L + 32, ++pieces;
        }
        if (pieces > 0 && SillFramingCount + pieces - 1 > SillElementLimit) {
            allStored = false;
            continue;
        }
        int cut = 0;
        if (need > L) {
            const int first = L - 32 * sf;
            const int p = SillMmToTenths(first, moduleSize);
            const int cx = x1 + R(p * dx / len), cy = y1 + R(p * dy / len);
            append(x1, y1, cx, cy, 10011);
            x1 = cx, y1 = cy;
            need = need - first + 32;
            sf = 0;
            cut = 1;
            const int pl = SillMmToTenths(L, moduleSize);
            while (need > L) {
                const int ex = x1 + R(pl * dx / len), ey = y1 + R(pl * dy / len);
                append(x1, y1, ex, ey, 111);
                x1 = ex, y1 = ey;
                need = need - L + 32;
            }
        }
        const int cls = need > L - half ? 1 : (stock.shortMm > 0 && need > stock.shortMm - half) ? 2 : 0;
        const int code = cls == 0 ? 0 : sf * 10000 + ef * 1000 + cut * 100 + cls;
        S(1, i) = base::I16(x1), S(2, i) = base::I16(y1), S(3, i) = base::I16(x2), S(4, i) = base::I16(y2);
        S(5, i) = 1, S(6, i) = base::I16(code);
        if (grid) grid->enter(i);
    }
    return allStored;
}

bool DodaiPack(const SillStock& stock, int moduleSize, bool everyPair) {
    DodaiMerge(everyPair);
    const int n = Last();
    int k = 1;
    for (int i = 1; i <= n; ++i) {
        const int kind = S(5, i);
        if (kind < 1) continue;
        if (kind <= 5 && std::abs(S(1, i) - S(3, i)) < 5 && std::abs(S(2, i) - S(4, i)) < 5) continue;
        if (k != i)
            for (int f = 1; f <= 6; ++f) S(f, k) = S(f, i);
        ++k;
    }
    for (int i = k; i <= n; ++i) S(5, i) = 0;
    SillFramingCount = base::I16(k);
    return DodaiCut(stock, moduleSize, everyPair);
}

namespace {

void Tick(platform::Canvas& cv, int px, int py, int x1, int y1, int x2, int y2) {
    if (y1 == y2) return shared::SkLine(cv, px, py - 100, px, py + 100, 0);
    const double dx = x2 - x1, dy = y2 - y1;
    const int h = R(std::sqrt(100.0 * 100.0 * dy * dy / (dx * dx + dy * dy)));
    const int Y1 = R(py + (-h) * (-dx / dy)), Y2 = R(py + h * (-dx / dy));
    shared::SkLine(cv, px - h, Y1, px + h, Y2, 0);
}

}  // namespace

void DodaiDraw(platform::Canvas& cv, int i) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int x1 = S(1, i), y1 = S(2, i), x2 = S(3, i), y2 = S(4, i), k = S(5, i), code = S(6, i);
    base::Trap trap;
    switch (k) {
        case 1:
            trap.step([&] {
                if (x1 == x2 || y1 == y2) return shared::SkBox(cv, x1 - 20, y1 - 20, x2 + 20, y2 + 20, 2);
                const double m = double(y2 - y1) / (x2 - x1);
                for (int t = -21; t <= 21; t += 8) {
                    const double ddx = (t < 0 ? -1 : 1) * std::sqrt(double(t) * t / (1 + m * m)), ddy = -m * ddx;
                    shared::SkLine(cv, x1 + ddx, y1 + ddy, x2 + ddx, y2 + ddy, 2);
                }
            });
            trap.step([&] {
                if ((code % 1000) / 100 == 1) Tick(cv, x1, y1, x1, y1, x2, y2);
                if ((code % 100) / 10 == 1) Tick(cv, x2, y2, x1, y1, x2, y2);
            });
            break;
        case 10: trap.step([&] { shared::SkDot(cv, x1, y1, x2, y2, 3); }); break;
        case 11: trap.step([&] { shared::SkDashDot(cv, x1, y1, x2, y2, 3); }); break;
        case 2: case 3: case 4: case 5: case 6: case 9: case 15: case 16: case 17: case 18: {
            const int c = k == 2 ? 10 : k == 3 ? 14 : k == 4 ? 12 : k == 5 ? 13 : k == 6 ? 9 : k == 9 ? 3
                        : k == 17 ? 2 : k == 18 ? 6 : 0;
            trap.step([&] { shared::SkLine(cv, x1, y1, x2, y2, c); });
            break;
        }
        case 12:
            trap.step([&] {
                int16_t x = base::I16(x1), y = base::I16(y1);
                NumDspK(cv, x, y, x2, y2);
            });
            break;
        case 13:
            trap.step([&] {
                int16_t x = base::I16(x1), y = base::I16(y1);
                shared::MojiView view;
                view.zoomScale = ZoomScale;
                view.drawCell = true;
                shared::MojiDsp(cv, x, y, 0, y2, 0, view);
            });
            break;
        default: break;
    }
}

}  // namespace structure
