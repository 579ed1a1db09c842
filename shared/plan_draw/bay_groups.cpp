/*
 * Grows chains of plan elements from their shared ends and tells which bay fittings stay outside
 * them. BayGroupMembers first files the candidates by end point, then follows a chain from each
 * waist wall and marks what it collects. LoneBayFittings turns that result round for the fittings,
 * and IsolatedBayFittings thins it further by distance. The results are indexed by element number
 * from 1, so slot 0 stays false.
 */
#include "shared/plan_draw/bay_groups.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace shared {

namespace {

constexpr int MaxMembers = 10;

bool IsMemberKind(int kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11 || kind == 18;
}

}  // namespace

bool IsBayFitting(int code) {
    // Digits above the hundreds do not matter: 1305 has kind 5 and hundreds digit 3, so it counts
    // like 305.
    const int kind = code % 100;
    return (code / 100) % 10 == 3 && (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11);
}

std::vector<bool> BayGroupMembers(int count, const PlanFieldFn& field, bool everyElement) {
    const int n = std::max(count, 0);
    std::vector<bool> in(size_t(n) + 1, false);
    struct Pt {
        int x, y;
        bool operator==(const Pt&) const = default;
    };
    struct Member {
        Pt p, q;
    };
    // Both halves go through unsigned, or a negative y would spread its sign bits over the x half.
    const auto key = [](Pt p) { return (unsigned long long)(unsigned(p.x)) << 32 | unsigned(p.y); };
    // The elements that may join a chain (marked, of a member kind), and,
    // filed by each of their ends, in element order.
    std::vector<Member> member(size_t(n) + 1);
    std::vector<bool> may(size_t(n) + 1, false);
    std::unordered_map<unsigned long long, std::vector<int>> atEnd;
    bool anyWaist = false;
    for (int c = 1; c <= n; ++c) {
        const int code = field(5, c);
        anyWaist = anyWaist || code == 318;
        if ((code / 100) % 10 != 3 || !IsMemberKind(code % 100)) continue;
        may[size_t(c)] = true;
        member[size_t(c)] = {{field(1, c), field(2, c)}, {field(3, c), field(4, c)}};
        if (everyElement) continue;
        atEnd[key(member[size_t(c)].p)].push_back(c);
        if (!(member[size_t(c)].q == member[size_t(c)].p)) atEnd[key(member[size_t(c)].q)].push_back(c);
    }
    // Without a waist wall no chain can start, so nothing is marked.
    if (!anyWaist) return in;
    for (int start = 1; start <= n; ++start) {
        if (field(5, start) != 318) continue;
        in[size_t(start)] = true;
        const Pt a{field(1, start), field(2, start)}, b{field(3, start), field(4, start)};
        Pt cur = b;
        int m = 0, last = start;
        bool more = true, cut = false;
        while (more && !cut) {
            more = false;
            // One sweep in element order: each element that ends at the
            // chain's end as the sweep reaches it joins, and the chain's end
            // moves on. Filed, the next such element after `c` is the first
            // one past it among those ending at the current end.
            for (int c = 0;;) {
                if (everyElement) {
                    if (++c > n) break;
                    ++BayGroupRowsTried;
                } else {
                    const auto it = atEnd.find(key(cur));
                    if (it == atEnd.end()) break;
                    // The lists were filled in rising element order, which the binary search
                    // needs; `c` is kept when the end moves, so a sweep never goes back to a lower
                    // element.
                    const auto next = std::upper_bound(it->second.begin(), it->second.end(), c);
                    if (next == it->second.end()) break;
                    c = *next;
                    ++BayGroupRowsTried;
                }
                if (c == start || c == last || !may[size_t(c)]) continue;
                const Pt p = member[size_t(c)].p, q = member[size_t(c)].q;
                // An element lying on the waist wall's own two ends, either way round, would close
                // the chain at once.
                if ((p == a && q == b) || (p == b && q == a)) continue;
                Pt next;
                if (cur == p) next = q;
                else if (cur == q) next = p;
                else continue;
                // An eleventh match stops this chain, but the ten already counted stay marked. The
                // count also ends a chain that keeps running round the same elements.
                if (m == MaxMembers) {
                    cut = true;
                    break;
                }
                ++m;
                last = c;
                in[size_t(c)] = true;
                cur = next;
                if (!(cur == a)) more = true;
            }
        }
    }
    return in;
}

std::vector<bool> LoneBayFittings(int count, const PlanFieldFn& field) {
    std::vector<bool> lone = BayGroupMembers(count, field);
    // Element 0 is ruled out first, so its code is never asked for.
    for (size_t e = 0; e < lone.size(); ++e) lone[e] = e > 0 && !lone[e] && IsBayFitting(field(5, int(e)));
    return lone;
}

std::vector<bool> IsolatedBayFittings(int count, const PlanFieldFn& field, int near) {
    std::vector<bool> alone = LoneBayFittings(count, field);
    // Both axes must be under `near`: with 40, ends 39 and 39 apart touch, ends 10 and 40 apart do
    // not.
    const auto close = [&](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < near && std::abs(ay - by) < near; };
    for (int e = 1; e < int(alone.size()); ++e) {
        if (!alone[size_t(e)]) continue;
        const int ends[2][2] = {{field(1, e), field(2, e)}, {field(3, e), field(4, e)}};
        for (int o = 1; o <= count && alone[size_t(e)]; ++o) {
            const int code = field(5, o);
            if (o == e || code == 0 || (code / 100) % 10 != 3) continue;
            const int other[2][2] = {{field(1, o), field(2, o)}, {field(3, o), field(4, o)}};
            for (const auto& p : ends)
                for (const auto& q : other)
                    if (close(p[0], p[1], q[0], q[1])) alone[size_t(e)] = false;
        }
    }
    return alone;
}

}  // namespace shared
