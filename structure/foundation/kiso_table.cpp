/*
 * Maintains the foundation plan's element table, in which a live element has a positive kind and
 * FoundationCount is the next free index. KisoAdd orders end points and passes them to KisoStore,
 * which appends the row. The tidy passes KisoPack and KisoDedup never remove a row directly: they
 * set its kind to 0 and finish with KisoCompact, which closes the gaps and so changes indexes.
 * KisoSums reads the finished table, taking slab area from KisoSlabArea, and its result goes on to
 * KisoQuantities for the listing and KisoStoreTotals for the drawing. Coordinates are whole tenths
 * of a canvas unit.
 */
#include "structure/common/struct_pi.h"
#include "structure/foundation/kiso_table.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/msgbox.h"
#include "structure/common/drafting.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include "shared/geometry/box_grid.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace structure {

namespace {

int R(double v) { return base::I16(static_cast<int>(std::nearbyint(v))); }
// Takes the element first and the field second, the reverse of FoundationTable, and counts one
// read per call.
int F(int i, int k) {
    ++FoundationRowsRead;
    return FoundationTable(k, i);
}
// Writes field 5 only. An element given kind 0 keeps its coordinates and its index until
// KisoCompact runs, so loops over indexes stay valid meanwhile.
void SetKind(int i, int k) { FoundationTable(5, i) = static_cast<int16_t>(k); }
bool IsPointKind(int k) { return k >= 3 && k <= 7; }

constexpr double kPi = StructPi;
// 225 degrees; kBeta below comes to -45 degrees, whose tangent is -1.
const double kAlpha = kPi / 4 + kPi;
const double kBeta = kAlpha - 1.5 * kPi;
constexpr int kMaxCrossings = 200;
constexpr int kMaxHatchSegments = 200;
constexpr int kMaxChainVertices = 99;

}  // namespace

int FoundationLast() { return static_cast<int>(std::nearbyint(FoundationCount)); }

// Reads the table directly rather than through F, so it does not add to FoundationRowsRead.
FoundationRecord5 FoundationElement(int i) {
    FoundationRecord5 r{};
    for (int k = 1; k <= 5; ++k) r[k] = FoundationTable(k, i);
    return r;
}

// Both coordinates swap together, so the line itself is unchanged: (5,0)-(2,3) is stored as
// (2,3)-(5,0). As that shows, y1 may still exceed y2 on a slanting element. VentSegment's range
// tests rely on this order.
void KisoAdd(int x1, int y1, int x2, int y2, int kind) {
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    } else if (x1 == x2 && y2 < y1) {
        std::swap(y1, y2);
    }
    KisoStore(x1, y1, x2, y2, kind);
}

void KisoStore(int x1, int y1, int x2, int y2, int kind) {
    // A count of 999 still stores, filling index 999 and leaving the count at 1000; the next call
    // is refused before anything is written.
    if (FoundationCount > FoundationFullCount) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("データの最大容量に達しました。保存して終って下さい。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
        throw FoundationFull{};
    }
    const int n = FoundationLast();
    FoundationTable(1, n) = base::I16(x1);
    FoundationTable(2, n) = base::I16(y1);
    FoundationTable(3, n) = base::I16(x2);
    FoundationTable(4, n) = base::I16(y2);
    FoundationTable(5, n) = base::I16(kind);
    // The sink runs before the count moves on, so inside it FoundationLast() still returns n, the
    // index of the element being handed over.
    if (KisoDrawSink) KisoDrawSink(n);
    FoundationCount = static_cast<float>(n + 1);
}

// The first matching footing in table order wins. Level and upright footings give a vent parallel
// to them and centred on the pick; slanting ones go through a distance test and a scaling of their
// direction.
std::optional<std::array<int, 4>> VentSegment(int vx, int vy) {
    const int last = FoundationLast();
    for (int i = 1; i <= std::max(1, last - 1); ++i) {
        const int k = F(i, 5);
        if (k != 1 && k != 2) continue;
        const int a1 = F(i, 1), b1 = F(i, 2), a2 = F(i, 3), b2 = F(i, 4);
        if (!(vx + 10 >= a1 && a2 >= vx - 10)) continue;
        if (a1 == a2 || b1 == b2) {
            if (!(b1 < vy + 10 && vy - 10 < b2)) continue;
            if (a1 == a2) return std::array<int, 4>{vx, vy - 4, vx, vy + 4};
            return std::array<int, 4>{vx - 4, vy, vx + 4, vy};
        }
        bool hit;
        // The footing is followed along its longer axis, which keeps the divisor from being zero
        // and the slope at most 1. The pick must then lie less than 20 from the footing, measured
        // along the shorter axis.
        if (std::abs(a2 - a1) < std::abs(b2 - b1)) {
            const double xc = a1 + static_cast<double>(a2 - a1) / std::abs(b2 - b1) * std::abs(vy - b1);
            hit = std::fabs(vx - xc) < 20;
        } else {
            const double yc = b1 + static_cast<double>(b2 - b1) / std::abs(a2 - a1) * std::abs(vx - a1);
            hit = std::fabs(vy - yc) < 20;
        }
        if (!hit) continue;
        // The direction is scaled to 80 on either side of the pick. On (0,0)-(300,400) L is 500,
        // so ex = 48 and ey = 64, and a pick at (150,200) gives (102,136)-(198,264).
        const double L = std::sqrt(double(a2 - a1) * (a2 - a1) + double(b2 - b1) * (b2 - b1));
        const double ex = 80.0 * (a2 - a1) / L, ey = 80.0 * (b2 - b1) / L;
        return std::array<int, 4>{R(vx - ex), R(vy - ey), R(vx + ex), R(vy + ey)};
    }
    return std::nullopt;
}

bool KisoPointHit(const FoundationRecord5& r, int px, int py) {
    const int k = r[5], x1 = r[1], y1 = r[2];
    switch (k) {
        case 0:
        case 8:
        case 15: return false;
        case 13:
        case 14: return x1 <= px && px <= x1 + 160 && y1 - 160 <= py && py <= y1;
        // For this kind field 3 is a code and not a coordinate: its tens digit picks the side.
        // Codes 10 to 19 give a box towards smaller x, others one towards smaller y.
        case 12:
            if (r[3] / 10 == 1) return x1 - 70 <= px && px <= x1 && y1 - 100 < py && py < y1 + 100;
            return x1 - 100 < px && px < x1 + 100 && y1 - 70 <= py && py <= y1;
        default: return k > 0 && SegmentPointHit(x1, y1, r[3], r[4], px, py, 8, 20);
    }
}

bool KisoWindowHit(const FoundationRecord5& r, int bx1, int by1, int bx2, int by2) {
    const int k = r[5], x1 = r[1], y1 = r[2];
    // Points on the window's border count as inside, since the comparisons include equality.
    if (IsPointKind(k)) return bx1 <= x1 && x1 <= bx2 && by1 <= y1 && y1 <= by2;
    if (k == 12 || k == 13) {
        if (r[3] / 10 == 1) return x1 >= bx1 && bx2 >= x1 + 7 && y1 - 10 >= by1 && by2 >= y1 + 10;
        return x1 - 10 >= bx1 && bx2 >= x1 + 10 && y1 >= by1 && by2 >= y1 + 7;
    }
    switch (k) {
        case 1:
        case 2:
        case 9:
        case 10:
        case 11:
        case 16:
        case 17:
        case 18: return SegmentInsideWindow(x1, y1, r[3], r[4], bx1, by1, bx2, by2);
        default: return false;
    }
}

// ---- Tidy passes ----

bool KisoMerge(float& X1, float& Y1, float& X2, float& Y2, int x1, int y1, int x2, int y2) {
    // The two footings are compared as spans p1..p2 and q1..q2 on one axis: y when the kept one's
    // ends are within 30 in x, otherwise x. This is enough only because KisoPack has already
    // passed the pair through CollinearPair.
    float p1, p2, q1, q2;
    if (std::fabs(X1 - X2) <= 30) {
        p1 = Y1, p2 = Y2, q1 = static_cast<float>(y1), q2 = static_cast<float>(y2);
    } else {
        p1 = X1, p2 = X2, q1 = static_cast<float>(x1), q2 = static_cast<float>(x2);
    }
    // Ordering the span also reorders the caller's end points, and that remains so when the
    // function returns false.
    if (p2 < p1) {
        std::swap(p1, p2);
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    if (q2 < q1) {
        std::swap(q1, q2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    auto near = [](float a, float b) { return std::fabs(a - b) <= 30; };
    auto takeStart = [&] { X1 = static_cast<float>(x1), Y1 = static_cast<float>(y1); };
    auto takeEnd = [&] { X2 = static_cast<float>(x2), Y2 = static_cast<float>(y2); };
    // With starts this close the kept start stays put while the end can grow: 0..1000 with
    // 20..1500 gives 0..1500.
    if (near(p1, q1)) {
        if (q2 >= p2) takeEnd();
        else if (q2 <= p1) takeStart();
        else return false;
        return true;
    }
    // End meets start: a gap of up to 30 is bridged. Kept 0..1000 and other 1030..2000 become
    // 0..2000, whereas 1031..2000 stays separate.
    if (near(p1, q2)) return takeStart(), true;
    if (near(p2, q1)) return takeEnd(), true;
    // With ends this close the kept end is not moved when the other starts earlier: 0..1000 with
    // -500..990 gives -500..1000.
    if (near(p2, q2)) {
        if (q1 <= p1) takeStart();
        else if (q1 >= p2) takeEnd();
        return true;
    }
    // From here no end lies within 30 of another, so only plain order matters: apart, overlapping
    // the start, covering, lying inside, overlapping the end. An other footing beyond the end
    // falls through to the last false.
    if (q1 < p1 && q2 < p1) return false;
    if (q1 < p1 && p1 < q2 && q2 < p2) return takeStart(), true;
    if (q1 < p1 && p2 < q2) return takeStart(), takeEnd(), true;
    if (p1 < q1 && q1 < p2 && p1 < q2 && q2 < p2) return true;
    if (p1 < q1 && q1 < p2 && p2 < q2) return takeEnd(), true;
    return false;
}

void KisoCompact() {
    // The slot at FoundationCount is the free one: live elements lie below it.
    const int last = FoundationLast();
    int n = 1;
    for (int i = 1; i <= last - 1; ++i) {
        if (F(i, 5) <= 0) continue;
        // Copying in place is possible because n never passes i, so a row is read before anything
        // overwrites it.
        for (int k = 1; k <= 5; ++k) FoundationTable(k, n) = FoundationTable(k, i);
        ++n;
    }
    // Clears the kinds of the vacated slots and of the free one. VentSegment and KisoSlabArea look
    // at slot 1 even when the table is empty, and find kind 0 there after this.
    for (int i = n; i <= last; ++i) SetKind(i, 0);
    FoundationCount = static_cast<float>(n);
}

namespace {

// The kept footings (kinds 1 and 2) filed by the line they lie on, for the
// merging pass. Two footings pass CollinearPair only where their directions'
// cross product is exactly zero, or where either has no length; for level
// (vertical) ones the test's rounding stays far under the gap a line one unit
// away makes, so those are filed by their y (x) as well.
class FootingLines {
public:
    // The class is part of the key so that a level footing at y = 5 and an upright one at x = 5 do
    // not share a set.
    static constexpr int kLevel = 0, kUpright = 1, kSlant = 2;
    using Key = std::array<long long, 4>;

    static bool Degenerate(double x1, double y1, double x2, double y2) { return x1 == x2 && y1 == y2; }

    // The line class of a footing of kind k: level ones by y, upright by x,
    // slanting by their direction in lowest terms (sign fixed).
    static Key KeyOf(int k, double x1, double y1, double x2, double y2) {
        // The kind comes first, so kinds 1 and 2 are never offered to each other.
        if (y1 == y2) return {k, kLevel, (long long)y1, 0};
        if (x1 == x2) return {k, kUpright, (long long)x1, 0};
        long long dx = (long long)(x2 - x1), dy = (long long)(y2 - y1);
        // Neither difference is zero here, so g is at least 1. (0,0)-(300,-200) reduces to (3,-2);
        // (600,0)-(300,200) reduces to (-3,2) and is flipped to (3,-2) too. The key holds no
        // offset, so parallel slanting footings share a set and CollinearPair has to tell them
        // apart.
        const long long g = std::gcd(std::llabs(dx), std::llabs(dy));
        dx /= g, dy /= g;
        if (dx < 0) dx = -dx, dy = -dy;
        return {k, kSlant, dx, dy};
    }

    void File(int i) {
        const int k = F(i, 5);
        if (k != 1 && k != 2) return;
        const double x1 = F(i, 1), y1 = F(i, 2), x2 = F(i, 3), y2 = F(i, 4);
        if (Degenerate(x1, y1, x2, y2)) points_[k - 1].insert(i);
        else lines_[KeyOf(k, x1, y1, x2, y2)].insert(i);
        // The key is remembered because the row's coordinates or kind may have changed by the time
        // Unfile needs to find the entry.
        filedAs_[i] = {Degenerate(x1, y1, x2, y2), KeyOf(k, x1, y1, x2, y2)};
    }
    // Works from the remembered key and not from the table. An index that was never filed is
    // ignored.
    void Unfile(int i) {
        const auto it = filedAs_.find(i);
        if (it == filedAs_.end()) return;
        const int k = int(it->second.second[0]);
        if (it->second.first) points_[k - 1].erase(i);
        else lines_[it->second.second].erase(i);
        filedAs_.erase(it);
    }

    // The first footing after `after` that could pass CollinearPair with the
    // working extent of a kind k footing; 0 when none. An extent without
    // length meets every one.
    int Next(int k, float X1, float Y1, float X2, float Y2, int after, int last) const {
        // Hands out every index in turn, including other kinds and dead rows; KisoPack's own kind
        // test filters them.
        if (Degenerate(X1, Y1, X2, Y2)) return after < last ? after + 1 : 0;
        int best = 0;
        const auto from = [&](const std::set<int>& s) {
            const auto it = s.upper_bound(after);
            if (it != s.end() && (best == 0 || *it < best)) best = *it;
        };
        // Taking the smaller of the two candidates keeps the visits in ascending index order, as
        // in the everyPair scan. The order matters because each merge changes the extent that the
        // next footing is tested against.
        from(points_[k - 1]);
        const auto l = lines_.find(KeyOf(k, X1, Y1, X2, Y2));
        if (l != lines_.end()) from(l->second);
        return best;
    }

private:
    std::set<int> points_[2];
    std::map<Key, std::set<int>> lines_;
    std::map<int, std::pair<bool, Key>> filedAs_;
};

}  // namespace

// Each live footing in turn absorbs collinear ones of its kind, then repeated points are dropped,
// then the table is compacted. Compaction has to come last, since the index sets and the grid
// refer to rows by number.
void KisoPack(bool everyPair) {
    const int last = FoundationLast() - 1;
    FootingLines lines;
    for (int i = 1; i <= last && !everyPair; ++i) lines.File(i);
    for (int i = 1; i <= last; ++i) {
        const int ki = F(i, 5);
        if (ki != 1 && ki != 2) continue;
        // The extent grows in these working values while row i keeps its old ones until the scan
        // ends. Next is called with the current extent each time, so a footing that gains length
        // or direction through a merge is looked up under its new key.
        float X1 = F(i, 1), Y1 = F(i, 2), X2 = F(i, 3), Y2 = F(i, 4);
        for (int j = everyPair ? 1 : lines.Next(ki, X1, Y1, X2, Y2, 0, last); j >= 1 && j <= last;
             j = everyPair ? j + 1 : lines.Next(ki, X1, Y1, X2, Y2, j, last)) {
            // Absorbed footings stay filed in the index; their kind of 0 rejects them here and
            // also when their own turn as i comes.
            if (j == i || F(j, 5) != ki) continue;
            const int x1 = F(j, 1), y1 = F(j, 2), x2 = F(j, 3), y2 = F(j, 4);
            if (!CollinearPair(X1, Y1, X2, Y2, x1, y1, x2, y2, 0.05f)) continue;
            if (KisoMerge(X1, Y1, X2, Y2, x1, y1, x2, y2)) SetKind(j, 0);
        }
        // Refiled after the rewrite below, so that later footings meet this one under its merged
        // extent.
        if (!everyPair) lines.Unfile(i);
        FoundationTable(1, i) = base::I16(R(X1));
        FoundationTable(2, i) = base::I16(R(Y1));
        FoundationTable(3, i) = base::I16(R(X2));
        FoundationTable(4, i) = base::I16(R(Y2));
        if (!everyPair) lines.File(i);
    }
    // Repeated points: those after a point and within 29 of it are dropped.
    shared::geometry::BoxGrid points(1920);
    for (int j = 1; j <= last && !everyPair; ++j)
        if (IsPointKind(F(j, 5))) points.Add(F(j, 1), F(j, 2), F(j, 1), F(j, 2), j);
    std::vector<int> near;
    for (int i = 1; i <= last; ++i) {
        // A point already dropped drops nothing itself. With points at x = 0, 20 and 40 on one y,
        // the first removes the second, and the third stays because it is 40 from the first.
        if (!IsPointKind(F(i, 5))) continue;
        if (!everyPair) points.Meeting(F(i, 1) - 29, F(i, 2) - 29, F(i, 1) + 29, F(i, 2) + 29, near);
        // The kinds of the two points need not match, so the earlier row survives whichever of
        // kinds 3 to 7 it has. The kind is read afresh because the grid still holds points dropped
        // before.
        const auto drop = [&](int j) {
            if (IsPointKind(F(j, 5)) && std::abs(F(i, 1) - F(j, 1)) < 30 && std::abs(F(i, 2) - F(j, 2)) < 30)
                SetKind(j, 0);
        };
        if (everyPair) {
            for (int j = i + 1; j <= last; ++j) drop(j);
        } else {
            for (int j : near)
                if (j > i) drop(j);
        }
    }
    KisoCompact();
}

// Only a strip footing serves as the pattern, but a later element of any kind except 8 is dropped
// if all four coordinates agree. Nothing is reordered, so a copy with its ends reversed is not
// matched.
void KisoDedup() {
    const int last = FoundationLast() - 1;
    for (int i = 1; i <= last; ++i) {
        if (F(i, 5) != 1) continue;
        // A slab's outline edge stays even where it lies exactly on a strip
        // footing (a slab drawn between two walls): the slab's area is traced
        // along its edges, and one edge gone leaves the outline open.
        for (int j = i + 1; j <= last; ++j)
            if (F(j, 5) != 8 && F(j, 1) == F(i, 1) && F(j, 2) == F(i, 2) && F(j, 3) == F(i, 3) && F(j, 4) == F(i, 4))
                SetKind(j, 0);
    }
    KisoCompact();
}

// ---- Slabs ----

std::vector<std::array<int, 2>> SlabVertices(const std::vector<std::array<float, 2>>& points) {
    std::vector<std::array<int, 2>> v;
    for (std::size_t k = 0; k < points.size(); ++k) {
        int x = R(points[k][0] * 10.0), y = R(points[k][1] * 10.0);
        if (k > 0) {
            // Compared with the previous vertex after its own adjustment, so the alignment carries
            // along the outline: (0,0), (240,3), (243,180) become (0,0), (2400,0), (2400,1800).
            if (std::abs(v.back()[0] - x) < 50) x = v.back()[0];
            if (std::abs(v.back()[1] - y) < 50) y = v.back()[1];
        }
        v.push_back({x, y});
    }
    return v;
}

// Lays groups of three close 45-degree lines across the outline, cuts each with every edge and
// keeps the stretches between paired crossings.
std::optional<std::vector<HatchSegment>> KisoHatch(const std::vector<std::array<int, 2>>& vertices) {
    const int n = static_cast<int>(vertices.size()) - 1;
    std::vector<HatchSegment> out;
    // An empty list means there is nothing to hatch; it is not the refusal that nullopt stands
    // for.
    if (n < 1) return out;
    const double tanB = std::tan(kBeta);
    int lowest = 30000, highest = -30000;
    for (int i = 0; i < n; ++i) {
        // With tanB at -1 this is x - y, the place where the hatch line through the vertex crosses
        // y = 0. The extremes give the range the hatch must cover.
        const int p = R(vertices[i][0] + tanB * vertices[i][1]);
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    }
    const double c = (lowest + highest) / 2.0;
    // Number of groups on either side of the middle one. For a 2400 x 1800 rectangle at the origin
    // the range is -1800..2400, so c = 300 and (2100 + 60) * 1.414 / 800 = 3.8 gives h = 3: seven
    // groups, 21 lines.
    const int h = static_cast<int>(std::floor(((c - lowest) + 60) * std::fabs(1 / std::cos(kAlpha)) / 800));
    // Spacings measured along y = 0: about 565.7 between groups and 42.4 within one, which are 400
    // and 30 square to the lines.
    const double G = std::fabs(std::cos(kAlpha) * 800), L = std::fabs(std::cos(kAlpha) * 60);
    const double c0 = c - h * G;
    const float dxH = static_cast<float>(200 * std::cos(kAlpha - kPi));
    const float dyH = static_cast<float>(200 * std::sin(kAlpha - kPi));
    for (int j = 1; j <= 2 * h + 1; ++j) {
        const int cj = R((j - 1) * G + c0);
        for (int m = 1; m <= 3; ++m) {
            const int q = R((m - 2) * L + cj);
            const float H1x = static_cast<float>(q), H1y = 0;
            std::vector<std::array<float, 2>> cross;
            for (int e = 0; e < n; ++e) {
                const auto& A = vertices[e];
                // The last edge closes onto vertex 0, so the repeated final vertex is never read.
                const auto& B = e == n - 1 ? vertices[0] : vertices[e + 1];
                const float Ax = A[0], Ay = A[1], Bx = B[0], By = B[1];
                const float xmin = std::min(Ax, Bx), xmax = std::max(Ax, Bx);
                const float ymin = std::min(Ay, By), ymax = std::max(Ay, By);
                const float dyE = By - Ay, dxE = Bx - Ax;
                // Edge and hatch line are each put in the form dy * x - dx * y = c and solved by
                // determinants. A zero determinant means they are parallel and have no single
                // crossing.
                const float cE = static_cast<float>(double(dyE) * Ax - double(dxE) * Ay);
                const float cH = static_cast<float>(double(dyH) * H1x - double(dxH) * H1y);
                const float det = static_cast<float>(double(dxE) * dyH - double(dyE) * dxH);
                if (det == 0) continue;
                const float xn = static_cast<float>(double(dxE) * cH - double(dxH) * cE);
                const float yn = static_cast<float>(double(dyE) * cH - double(dyH) * cE);
                const float X = xn / det, Y = yn / det;
                // A crossing within 5 of an edge's end is accepted before the range tests, so
                // rounding cannot lose a line that passes through a corner.
                const bool atEnd = (std::fabs(Ax - X) <= 5 && std::fabs(Ay - Y) <= 5) ||
                                   (std::fabs(Bx - X) <= 5 && std::fabs(By - Y) <= 5);
                if (!atEnd) {
                    // An axis on which the edge spans 5 or less is not tested: on an upright edge
                    // the computed X may differ slightly from the edge's own x.
                    if (xmax - xmin > 5 && (X < xmin || X > xmax)) continue;
                    if (ymax - ymin > 5 && (Y < ymin || Y > ymax)) continue;
                }
                // A corner belongs to two edges and would otherwise be entered twice, shifting the
                // pairing below.
                bool known = false;
                for (const auto& p : cross)
                    if (std::fabs(p[0] - X) <= 5 && std::fabs(p[1] - Y) <= 5) known = true;
                if (known) continue;
                if (static_cast<int>(cross.size()) >= kMaxCrossings) return std::nullopt;
                cross.push_back({X, Y});
            }
            if (cross.empty()) continue;
            // Both x and y grow along a hatch line, so order by y is order along the line.
            for (std::size_t a = 0; a + 1 < cross.size(); ++a)
                for (std::size_t b = a + 1; b < cross.size(); ++b)
                    if (cross[b][1] < cross[a][1]) std::swap(cross[a], cross[b]);
            // Consecutive crossings bound a stretch inside the outline. A line that only touches a
            // corner has one crossing and yields no segment.
            for (std::size_t p = 0; p + 1 < cross.size(); p += 2) {
                if (static_cast<int>(out.size()) >= kMaxHatchSegments) return std::nullopt;
                out.push_back({R(cross[p][0]), R(cross[p][1]), R(cross[p + 1][0]), R(cross[p + 1][1])});
            }
        }
    }
    return out;
}

// Links kind 8 edges into outlines by exactly equal end points, then adds up the area of each.
float KisoSlabArea(int* beeps) {
    float A = 0;
    const int last = FoundationLast() - 1;
    // Sized to at least 3 so that index 1, which the loop below visits even in an empty table, is
    // valid.
    std::vector<char> visited(static_cast<std::size_t>(std::max(last, 1)) + 2, 0);
    // The first unvisited edge with an end at P, marked visited; its other end.
    const auto edgeFrom = [&](const std::array<int, 2>& P) -> std::optional<std::array<int, 2>> {
        for (int j = 1; j <= last; ++j) {
            if (F(j, 5) != 8 || visited[j]) continue;
            // Edges may be stored in either direction, so both ends are tried. Marking the edge
            // visited keeps the trace from turning straight back along it.
            if (F(j, 3) == P[0] && F(j, 4) == P[1]) {
                visited[j] = 1;
                return std::array<int, 2>{F(j, 1), F(j, 2)};
            }
            if (F(j, 1) == P[0] && F(j, 2) == P[1]) {
                visited[j] = 1;
                return std::array<int, 2>{F(j, 3), F(j, 4)};
            }
        }
        return std::nullopt;
    };
    for (int i = 1; i <= std::max(1, last); ++i) {
        if (F(i, 5) != 8 || visited[i]) continue;
        visited[i] = 1;
        // Starts with the edge's second end and continues from its first; the outline is closed
        // when the trace returns to S.
        std::vector<std::array<int, 2>> v{{F(i, 3), F(i, 4)}, {F(i, 1), F(i, 2)}};
        const std::array<int, 2> S = v[0];
        bool open = true;
        while (const auto next = edgeFrom(v.back())) {
            if (*next == S) {
                open = false;
                break;
            }
            // A chain longer than the list ends there and is measured as traced.
            if (static_cast<int>(v.size()) >= kMaxChainVertices) {
                open = false;
                break;
            }
            v.push_back(*next);
        }
        // An outline with a gap is traced from its first edge both ways, so
        // that all of it is measured, closed across the gap, whichever of its
        // edges comes first in the table.
        while (open && static_cast<int>(v.size()) < kMaxChainVertices) {
            const auto next = edgeFrom(v.front());
            if (!next) break;
            v.insert(v.begin(), *next);
        }
        const int N = static_cast<int>(v.size());
        // Fewer than three vertices enclose nothing, so the chain adds no area.
        if (N < 3) {
            platform::Beep();
            if (beeps) ++*beeps;
            continue;
        }
        // Turns tenths into metres: with ModuleSize 1820, f is 0.91 and 2400 tenths become 2400 /
        // 480 * 0.91 = 4.55.
        const float f = static_cast<float>(ModuleSize) / 2000.0f;
        std::vector<float> X(N + 1), Y(N + 1);
        for (int q = 0; q < N; ++q) {
            X[q] = static_cast<float>(v[q][0] - v[0][0]) / 480.0f * f;
            Y[q] = static_cast<float>(v[0][1] - v[q][1]) / 480.0f * f;
        }
        // Coordinates are relative to vertex 0, so this extra entry at the origin closes the ring
        // for the sum below.
        X[N] = 0, Y[N] = 0;
        float sum = 0;
        for (int q = 0; q < N; ++q) {
            const float term = (X[q] + X[q + 1]) * (Y[q + 1] - Y[q]) / 2.0f;
            sum = sum + term;
        }
        // The sign of the sum depends on the direction of tracing. Taking the absolute value per
        // outline lets separate outlines add up instead of cancelling.
        A = A + std::fabs(sum);
    }
    return A;
}

std::array<int, 11> KisoSums() {
    // Summed in 32 bits: the lengths of a large plan pass 16 bits before they
    // are turned into metres.
    std::array<int, 11> s{};
    const int last = FoundationLast() - 1;
    for (int i = 1; i <= last; ++i) {
        const int k = F(i, 5);
        if (k == 1 || k == 2) {
            const double dx = F(i, 3) - F(i, 1), dy = F(i, 4) - F(i, 2);
            const int L = R(std::sqrt(dx * dx + dy * dy));
            // Each footing is brought from tenths to whole canvas units before it is added, so
            // rounding happens per footing.
            s[k] = base::CLng(s[k] + L / 10.0);
        } else if (k >= 3 && k <= 6) {
            // Counts are held times ten like the other slots, because KisoQuantities divides them
            // all by 10. Kind 7 shares slot 6 with kind 6.
            s[k] += 10;
        } else if (k == 7) {
            s[6] += 10;
        }
    }
    // Gives tenths of a metre: 4800 tenths are held as 480, and with ModuleSize 1820 that is 480 /
    // 48 * 9.1 = 91, listed as 9.1 m.
    s[1] = base::CLng(s[1] / 48.0 * (ModuleSize / 200.0));
    s[2] = base::CLng(s[2] / 48.0 * (ModuleSize / 200.0));
    s[7] = base::CLng(10.0f * KisoSlabArea());
    return s;
}

std::vector<QuantityLine> KisoQuantities(const std::array<int, 11>& s) {
    // Going through one-decimal text keeps the number equal to what is printed: slot 155 gives
    // 15.5.
    auto q = [](int slot) { return base::Val(base::Format(slot / 10.0, QStringLiteral("###0.0"))); };
    return {{QStringLiteral("布　基　礎　　　"), q(s[1]), QStringLiteral("ｍ")},
            {QStringLiteral("ブロック基礎　　"), q(s[2]), QStringLiteral("ｍ")},
            {QStringLiteral("独立基礎　　　　"), q(s[3]), QStringLiteral("ケ所")},
            {QStringLiteral("アンカーボルト　"), q(s[5]), QStringLiteral("本")},
            {QStringLiteral("換気孔　　　　　"), q(s[6]), QStringLiteral("ケ所")},
            {QStringLiteral("土間コンクリート"), q(s[7]), QStringLiteral("㎡")},
            {QStringLiteral("束　石　　　　　"), q(s[4]), QStringLiteral("ケ所")}};
}

void KisoStoreTotals(const std::array<int, 11>& sums) {
    // Called with zero sums just for the item names.
    const std::vector<QuantityLine> names = KisoQuantities({});
    // The quantity line of each slot, by its place in KisoQuantities.
    const int lineOf[9] = {-1, 0, 1, 2, 6, 3, 4, 5, -1};
    QStringList lost;
    for (int i = 1; i <= 8; ++i) {
        // The limits of a 16-bit field. As the slots hold tenths, the largest quantity that fits
        // is 3276.7.
        if (sums[size_t(i)] >= -32768 && sums[size_t(i)] <= 32767) {
            DrawingTotals[size_t(i)] = static_cast<int16_t>(sums[size_t(i)]);
            continue;
        }
        // Zero is stored in place of a wrapped number. The loop goes on, so the remaining totals
        // are stored and one message can name every lost item.
        DrawingTotals[size_t(i)] = 0;
        if (lineOf[i] >= 0) lost << names[size_t(lineOf[i])].item.trimmed();
    }
    if (lost.isEmpty()) return;
    platform::MsgBox(QStringLiteral("次の数量は図面に記録できる大きさを超えるため、0 として保存します。\n") +
                         lost.join(QStringLiteral("、")),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
}

}  // namespace structure
