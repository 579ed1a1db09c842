#include "structure/roof_framing/koya_table.h"

#include "base/numbers.h"
#include "platform/msgbox.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QString>

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace structure {

namespace {

int16_t& F(int floor, int field, int i) { return RoofFramingTable(floor, field, i); }

}  // namespace

int16_t KoyaPlanCoord(float v) { return base::I16(base::CInt(static_cast<double>(v) * 10.0)); }

void KoyaOrderEnds(RoofMember& m) {
    if (m[1] > m[3]) std::swap(m[1], m[3]), std::swap(m[2], m[4]);
    if (m[1] == m[3] && m[2] > m[4]) std::swap(m[2], m[4]);
}

bool KoyaCompact(int floor) {
    const int next = RoofFramingCount(floor);
    int i = 1;
    while (i < next) {
        if (F(floor, 5, i) == 0) {
            int j = i + 1;
            while (j < next && F(floor, 5, j) == 0) ++j;
            if (j >= next) break;
            for (int k = 1; k <= 7; ++k) F(floor, k, i) = F(floor, k, j);
            F(floor, 5, j) = 0;
        }
        if (i >= next - 1) break;
        ++i;
    }
    int c = 0;
    for (int m = 1; m < next; ++m)
        if (F(floor, 5, m) > 0) ++c;
    RoofFramingCount(floor) = base::I16(c + 1);
    return next - (c + 1) >= 1;
}

int KoyaStorePlain(int floor, const RoofMember& m) {
    if (RoofFramingCount(floor) > RoofFramingCapacity && !KoyaCompact(floor)) return 0;
    const int n = RoofFramingCount(floor);
    for (int k = 1; k <= 7; ++k) F(floor, k, n) = base::I16(m[k]);
    RoofFramingCount(floor) = base::I16(n + 1);
    return n;
}

int KoyaStoreOrdered(int floor, RoofMember m) {
    KoyaOrderEnds(m);
    return KoyaStorePlain(floor, m);
}

void KoyaCapacityMessage() {
    platform::Beep();
    platform::MsgBox(QStringLiteral("データの最大容量に達しました｡保存して終って下さい｡"), platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
}

OverlapResult CollinearOverlap(Segment c, Segment m) {
    constexpr int T = 9;
    OverlapResult r;
    r.m = m;
    const double dxM = double(m.x2) - m.x1, dyM = double(m.y2) - m.y1;
    const double dxC = double(c.x2) - c.x1, dyC = double(c.y2) - c.y1;
    const double kM = dyM * m.x1 - dxM * m.y1, kC = dyC * c.x1 - dxC * c.y1;
    const double d = dxM * dyC - dyM * dxC, e1 = dxM * kC - dxC * kM, e2 = dyM * kC - dyC * kM;
    if (std::fabs(d) > 0.03 || std::fabs(e1) > 0.03 || std::fabs(e2) > 0.03) return r;
    const bool alongY = std::abs(m.x1 - m.x2) <= T;
    int m1 = alongY ? m.y1 : m.x1, m2 = alongY ? m.y2 : m.x2;
    int c1 = alongY ? c.y1 : c.x1, c2 = alongY ? c.y2 : c.x2;
    if (m2 < m1) std::swap(m1, m2), std::swap(m.x1, m.x2), std::swap(m.y1, m.y2);
    if (c2 < c1) std::swap(c1, c2), std::swap(c.x1, c.x2), std::swap(c.y1, c.y2);
    auto done = [&](int code) {
        r.code = code;
        r.m = m;
        return r;
    };
    auto near = [](int a, int b) { return std::abs(a - b) <= T; };
    if (near(m1, c1)) {
        if (m1 < c2 && c2 < m2) {
            m.x1 = c.x2, m.y1 = c.y2;
            return done(1);
        }
        return done(0);
    }
    if (near(m1, c2) || near(m2, c1)) return done(1);
    if (near(m2, c2)) {
        if (m1 < c1 && c1 < m2) {
            m.x2 = c.x1, m.y2 = c.y1;
            return done(1);
        }
        return done(0);
    }
    if (c1 < m1 && c2 < m1) return done(1);
    if (c1 < m1 && m1 < c2 && c2 < m2) {
        m.x1 = c.x2, m.y1 = c.y2;
        return done(1);
    }
    if (c1 < m1 && m2 < c2) return done(0);
    if (m1 < c1 && c1 < m2 && m1 < c2 && c2 < m2) {
        r.second = {c.x2, c.y2, m.x2, m.y2};
        m.x2 = c.x1, m.y2 = c.y1;
        return done(2);
    }
    if (m1 < c1 && c1 < m2 && m2 < c2) {
        m.x2 = c.x1, m.y2 = c.y1;
        return done(1);
    }
    if (m2 < c1 && m2 < c2) return done(1);
    return done(3);
}

namespace {

// The line a segment lies on: its direction in lowest terms (pointing to
// positive x, or to positive y when upright) and its offset. Two segments
// are collinear exactly when their keys are equal; a segment of no length
// has no key (it counts as collinear with every segment).
using LineKey = std::array<long long, 3>;

std::optional<LineKey> LineOf(int x1, int y1, int x2, int y2) {
    long long a = x2 - x1, b = y2 - y1;
    if (a == 0 && b == 0) return std::nullopt;
    const long long g = std::gcd(a < 0 ? -a : a, b < 0 ? -b : b);
    a /= g, b /= g;
    if (a < 0 || (a == 0 && b < 0)) a = -a, b = -b;
    return LineKey{a, b, b * x1 - a * y1};
}

std::optional<LineKey> LineOfRecord(int f, int j) { return LineOf(F(f, 1, j), F(f, 2, j), F(f, 3, j), F(f, 4, j)); }

bool Unsized(int f, int j) { return F(f, 5, j) == koya_kind::Beam && F(f, 6, j) == 0; }

}  // namespace

bool BeamMerge(int floors) {
    bool ok = true;
    for (int f = 1; f <= floors && ok; ++f) {
        CurrentFloor = base::I16(f);
        // The unsized beams by their line, and those of no length (on every
        // line), each in table order; a sized beam only cuts the unsized
        // beams collinear with it, in table order as the whole scan would.
        std::map<LineKey, std::vector<int>> byLine;
        std::set<int> pointLike;
        bool moved = false;
        const auto file = [&](int j) {
            if (const auto key = LineOfRecord(f, j))
                byLine[*key].push_back(j);
            else
                pointLike.insert(j);
        };
        for (int j = 1; j < RoofFramingCount(f); ++j)
            if (Unsized(f, j)) file(j);
        const auto cut = [&](const Segment& c, int j) {
            ++RoofFramingRowsTried;
            const OverlapResult o = CollinearOverlap(c, {F(f, 1, j), F(f, 2, j), F(f, 3, j), F(f, 4, j)});
            if (o.code == 0) F(f, 5, j) = 0;
            if (o.code == 1 || o.code == 2) {
                const std::optional<LineKey> was = LineOfRecord(f, j);
                F(f, 1, j) = base::I16(o.m.x1), F(f, 2, j) = base::I16(o.m.y1);
                F(f, 3, j) = base::I16(o.m.x2), F(f, 4, j) = base::I16(o.m.y2);
                // Cut at a point of no length, a beam can turn onto another
                // line (or shrink to a point): it is filed there too.
                const std::optional<LineKey> now = LineOfRecord(f, j);
                if (!now) {
                    pointLike.insert(j);
                } else if (now != was) {
                    std::vector<int>& v = byLine[*now];
                    const auto at = std::lower_bound(v.begin(), v.end(), j);
                    if (at == v.end() || *at != j) v.insert(at, j);
                }
            }
            if (o.code == 2) {
                // A full table is compacted before the piece is added: the
                // records move, and the rest of the floor goes by whole scans.
                if (RoofFramingCount(f) > RoofFramingCapacity) moved = true;
                const int n = KoyaStoreOrdered(f, {0, o.second.x1, o.second.y1, o.second.x2, o.second.y2,
                                                   koya_kind::Beam, F(f, 6, j), 0});
                if (!n) return false;
                file(n);
            }
            return true;
        };
        for (int i = 1;; ++i) {
            ++RoofFramingRowsTried;
            if (F(f, 5, i) == koya_kind::Beam && F(f, 6, i) != 0) {
                const Segment c{F(f, 1, i), F(f, 2, i), F(f, 3, i), F(f, 4, i)};
                const std::optional<LineKey> key = LineOf(c.x1, c.y1, c.x2, c.y2);
                // Every unsized beam from `from` on, in table order.
                const auto scan = [&](int from) {
                    for (int j = from;; ++j) {
                        if (Unsized(f, j) && !cut(c, j)) return false;
                        if (j >= RoofFramingCount(f) - 1) return true;
                    }
                };
                if (!key || moved) {
                    // A sized beam of no length meets every unsized beam.
                    ok = scan(1);
                } else {
                    int last = 0;
                    for (;;) {
                        // The next candidate after `last`: of the line (which
                        // grows at its end as pieces are added) or of no length.
                        int next = INT_MAX;
                        const auto line = byLine.find(*key);
                        if (line != byLine.end()) {
                            const std::vector<int>& v = line->second;
                            const auto at = std::upper_bound(v.begin(), v.end(), last);
                            if (at != v.end()) next = *at;
                        }
                        const auto p = pointLike.upper_bound(last);
                        if (p != pointLike.end()) next = std::min(next, *p);
                        if (next == INT_MAX) break;
                        last = next;
                        if (Unsized(f, next) && !cut(c, next)) {
                            ok = false;
                            break;
                        }
                        if (moved) {
                            ok = last >= RoofFramingCount(f) - 1 || scan(last + 1);
                            break;
                        }
                    }
                }
                if (!ok) break;
            }
            if (i >= RoofFramingCount(f) - 1) break;
        }
        if (!ok) break;
        const int next = RoofFramingCount(f);
        int k = 1;
        for (int m = 1; m < next; ++m) {
            if (F(f, 5, m) <= 0) continue;
            if (k != m)
                for (int v = 1; v <= 7; ++v) F(f, v, k) = F(f, v, m);
            ++k;
        }
        for (int m = k; m < next; ++m) F(f, 5, m) = 0;
        RoofFramingCount(f) = base::I16(k);
    }
    CurrentFloor = 1;
    return ok;
}

std::vector<double> KoyaCountedShare(int floor, int count) {
    std::vector<double> share(std::size_t(std::max(count, 0)) + 1, 1.0);
    share[0] = 0;
    // The beams by fields 6 and 7 and the line they lie on; every other
    // member (and a beam of no length) by its kind, fields and ends, in
    // either order: its second point may be unused.
    using Group = std::pair<std::array<int, 3>, LineKey>;
    std::map<Group, std::vector<int>> groups;
    std::set<std::array<int, 7>> seen;
    for (int m = 1; m <= count; ++m) {
        const std::array<int, 3> what{RoofFramingTable(floor, 5, m), RoofFramingTable(floor, 6, m),
                                      RoofFramingTable(floor, 7, m)};
        const auto line = LineOfRecord(floor, m);
        if (what[0] == koya_kind::Beam && line) {
            groups[{what, *line}].push_back(m);
            continue;
        }
        std::array<int, 4> e{F(floor, 1, m), F(floor, 2, m), F(floor, 3, m), F(floor, 4, m)};
        if (std::pair(e[2], e[3]) < std::pair(e[0], e[1])) e = {e[2], e[3], e[0], e[1]};
        if (!seen.insert({what[0], what[1], what[2], e[0], e[1], e[2], e[3]}).second) share[std::size_t(m)] = 0;
    }
    struct Span {
        long long lo, hi;
        int m;
    };
    for (const auto& [group, members] : groups) {
        const LineKey& line = group.second;
        // Positions along the line, in steps of its direction.
        const auto along = [&](int x, int y) { return line[0] * x + line[1] * y; };
        std::vector<Span> spans;
        for (int m : members) {
            const long long a = along(F(floor, 1, m), F(floor, 2, m)), b = along(F(floor, 3, m), F(floor, 4, m));
            spans.push_back({std::min(a, b), std::max(a, b), m});
        }
        // The longest first, so that a long edge counts whole and the short
        // ones it lies over count for what it leaves.
        std::stable_sort(spans.begin(), spans.end(),
                         [](const Span& p, const Span& q) { return p.hi - p.lo > q.hi - q.lo; });
        const bool byLength = group.first[1] == 0;
        std::map<long long, long long> covered;  // disjoint stretches: start -> end
        for (const Span& s : spans) {
            long long overlap = 0;
            auto it = covered.upper_bound(s.lo);
            if (it != covered.begin()) --it;
            for (; it != covered.end() && it->first < s.hi; ++it)
                overlap += std::max(0LL, std::min(s.hi, it->second) - std::max(s.lo, it->first));
            const long long left = (s.hi - s.lo) - overlap;
            share[std::size_t(s.m)] = left <= 0 ? 0 : byLength ? double(left) / double(s.hi - s.lo) : 1;
            // Merge the span into the covered stretches.
            long long lo = s.lo, hi = s.hi;
            auto at = covered.upper_bound(lo);
            if (at != covered.begin() && std::prev(at)->second >= lo) --at;
            while (at != covered.end() && at->first <= hi) {
                lo = std::min(lo, at->first);
                hi = std::max(hi, at->second);
                at = covered.erase(at);
            }
            covered.emplace(lo, hi);
        }
    }
    return share;
}

std::vector<bool> KoyaRepeats(int floor, int count) {
    const std::vector<double> share = KoyaCountedShare(floor, count);
    std::vector<bool> repeat(share.size(), false);
    for (std::size_t m = 1; m < share.size(); ++m) repeat[m] = share[m] == 0;
    return repeat;
}

}  // namespace structure
