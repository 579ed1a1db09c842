/*
 * Turns the picks of the roof framing tools into changes of the member store or into lists of
 * members and segments. KoyaSizingCut and the two delete functions write to RoofFramingTable
 * directly, while the joist, dimension, figure and text functions only build values for their
 * caller. Kind 0 in field 5 marks an emptied slot, which stays in place until a compaction.
 * RoofFramingCount is the next free index, so member loops stop one below it. Coordinates and
 * tolerances are in plan units.
 */
#include "structure/roof_framing/koya_tools.h"

#include "base/numbers.h"
#include "structure/common/drafting.h"
#include "structure/storage/tables.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace structure {

namespace {

int16_t& F(int floor, int field, int i) { return RoofFramingTable(floor, field, i); }

RoofMember Member(int floor, int i) {
    RoofMember m{};
    for (int k = 1; k <= 7; ++k) m[k] = F(floor, k, i);
    return m;
}

}  // namespace

bool KoyaOnMember(int s1x, int s1y, int s2x, int s2y, int px, int py) {
    constexpr int T = 50;
    // A member whose ends differ by at most 50 in x is treated as upright, which also keeps the
    // slope below from dividing by zero. The between test needs the smaller y at the first end.
    if (std::abs(s2x - s1x) <= T) {
        if (std::abs(s2x - px) > T) return false;
        return std::abs(s1y - py) <= T || std::abs(s2y - py) <= T || (s1y < py && py < s2y);
    }
    // The distance is taken along y, not square to the member: for (0, 0)-(1000, 100) and px =
    // 500, yl is 50 and py may lie from 0 to 100.
    const double yl = double(s2y - s1y) / double(s2x - s1x) * double(px - s1x) + s1y;
    if (std::fabs(yl - py) > T) return false;
    if (s1x > s2x) std::swap(s1x, s2x);
    return std::abs(s1x - px) <= T || std::abs(s2x - px) <= T || (s1x < px && px < s2x);
}

// The differences are signed, so A must hold the smaller coordinates: a run from 100 to 0 gives
// -100 and does not count.
bool KoyaSizingSpan(int ax, int ay, int bx, int by) { return bx - ax > 80 || by - ay > 80; }

SizingScan KoyaSizingCut(int floor, int ax, int ay, int bx, int by, const std::function<void(int)>& stored) {
    SizingScan out;
    const Segment c{ax, ay, bx, by};
    for (int m = 1;; ++m) {
        const int kind = F(floor, 5, m);
        if (kind == koya_kind::Beam) {
            const OverlapResult o = CollinearOverlap(c, {F(floor, 1, m), F(floor, 2, m), F(floor, 3, m), F(floor, 4, m)});
            if (o.code == 0) F(floor, 5, m) = 0;
            if (o.code == 1 || o.code == 2) {
                F(floor, 1, m) = base::I16(o.m.x1), F(floor, 2, m) = base::I16(o.m.y1);
                F(floor, 3, m) = base::I16(o.m.x2), F(floor, 4, m) = base::I16(o.m.y2);
            }
            // Example: a cut from 300 to 500 in a beam from 0 to 1000 leaves 0-300 in slot m and
            // stores 500-1000 as a new member with the same field 6.
            if (o.code == 2) {
                const int n = KoyaStoreOrdered(floor, {0, o.second.x1, o.second.y1, o.second.x2, o.second.y2,
                                                       koya_kind::Beam, F(floor, 6, m), 0});
                if (!n) {
                    out.full = true;
                    return out;
                }
                if (stored) stored(n);
            }
        } else if (kind == koya_kind::LogBeam || kind == koya_kind::ReceivingBeam) {
            const int x1 = F(floor, 1, m), y1 = F(floor, 2, m), x2 = F(floor, 3, m), y2 = F(floor, 4, m);
            if (KoyaOnMember(x1, y1, x2, y2, ax, ay) && KoyaOnMember(x1, y1, x2, y2, bx, by)) {
                out.target = m;
                return out;
            }
        }
        // The count is read again on each pass, so pieces stored during the scan are visited too.
        if (m >= RoofFramingCount(floor) - 1) break;
    }
    return out;
}

int KoyaJoistStep(int spacingMm, int moduleSize) {
    // Example: spacing 455 at module 910 gives 48 / 910 × 455 × 20 = 480. The sign of the spacing
    // is dropped.
    return base::CInt(48.0 / moduleSize * std::abs(spacingMm) * 20.0);
}

std::vector<Segment> KoyaJoistLines(int ax, int ay, int bx, int by, int p, bool alongY) {
    // Tested before p, so a straight pick gives its line even with a step below 1.
    if (ax == bx || ay == by) return {{ax, ay, bx, by}};
    if (p < 1) return {};
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    std::vector<Segment> out;
    if (alongY) {
        out.push_back({ax + 10, ay, ax + 10, by});
        out.push_back({bx - 10, ay, bx - 10, by});
        // Steps count from the first edge joist: a window from 0 to 1000 at p = 300 has edge
        // joists at 10 and 990 and inner ones at 310, 610 and 910.
        ax += 10, bx -= 10;
        // Inner joists stop before the far edge joist.
        for (int x = ax + p; x < bx; x += p) {
            out.push_back({x, ay, x, by});
            if (x >= bx - p) break;
        }
    } else {
        out.push_back({ax, ay + 10, bx, ay + 10});
        out.push_back({ax, by - 10, bx, by - 10});
        ay += 10, by -= 10;
        for (int y = ay + p; y < by; y += p) {
            out.push_back({ax, y, bx, y});
            if (y >= by - p) break;
        }
    }
    return out;
}

std::vector<RoofMember> KoyaDimensionMembers(int ax, int ay, int bx, int by, int c, int moduleSize) {
    if (ax > bx || (ax == bx && ay > by)) std::swap(ax, bx), std::swap(ay, by);
    if (ax != bx && ay != by) return {};
    constexpr int K = 15;
    std::vector<RoofMember> out;
    out.push_back({0, ax, ay, bx, by, K, 0, 0});
    int o, len, anchorX, anchorY;
    if (ax != bx) {
        o = 2, len = bx - ax;
        out.push_back({0, ax, ay, ax, c, K, 0, 0});
        out.push_back({0, bx, ay, bx, c, K, 0, 0});
        anchorX = base::CInt((ax + bx) / 2.0), anchorY = ay;
    } else {
        o = 1, len = by - ay;
        out.push_back({0, ax, ay, c, ay, K, 0, 0});
        out.push_back({0, ax, by, c, by, K, 0, 0});
        anchorX = ax, anchorY = base::CInt((ay + by) / 2.0);
    }
    // Only the last five digits are kept: 123456 becomes 23456.
    const auto [f3, f4] = DimensionFigureFields(o, DimensionValueMm(len, moduleSize) % 100000);
    out.push_back({0, anchorX, anchorY, f3, f4, 12, 0, 0});
    return out;
}

bool KoyaTypedFigure(int ax, int ay, int bx, int by, double value, RoofMember& out) {
    if (ax == bx && ay == by) return false;
    const double v = std::floor(value);
    // Written as a negation so that NaN fails too; 0.5 is floored to 0 and is also refused. out is
    // left unchanged then.
    if (!(v > 0)) return false;
    const int o = std::abs(bx - ax) > std::abs(by - ay) ? 2 : 1;
    const auto [f3, f4] = DimensionFigureFields(o, static_cast<long long>(std::fmod(v, 100000.0)));
    out = {0, ax, ay, f3, f4, 12, 0, 0};
    return true;
}

std::vector<RoofMember> KoyaTextMembers(const QString& text, int x, int y) {
    std::vector<RoofMember> out;
    for (const TextCharacter& c : TextCharacters(text, x, true)) out.push_back({0, c.x, y, 0, c.code, 13, 0, 0});
    return out;
}

bool KoyaPointHit(const RoofMember& m, int px, int py) {
    const int k = m[5], x1 = m[1], y1 = m[2], x2 = m[3], y2 = m[4];
    if (k == 0) return false;
    if (k == koya_kind::Strut || k == 13) return x1 <= px && px <= x1 + 160 && y1 - 160 <= py && py <= y1;
    if (k == 12) {
        // The tens digit of field 3 picks the box: 12 / 10 = 1 gives one 70 wide in x and 100 to
        // either side in y, other values swap the two directions.
        if (m[3] / 10 == 1) return x1 - 70 <= px && px <= x1 && y1 - 100 < py && py < y1 + 100;
        return x1 - 100 < px && px < x1 + 100 && y1 - 70 <= py && py <= y1;
    }
    // Strict tolerance 18 along the x range and the axis-parallel y range.
    return SegmentPointHit(x1, y1, x2, y2, px, py, 17, 20);
}

bool KoyaWindowHit(const RoofMember& m, int ax, int ay, int bx, int by) {
    const int k = m[5], x1 = m[1], y1 = m[2];
    switch (k) {
    case koya_kind::Strut:
        return ax <= x1 && x1 <= bx && ay <= y1 && y1 <= by;
    case 12:
        if (m[3] / 10 == 1) return x1 >= ax && x1 + 7 <= bx && y1 - 10 >= ay && y1 + 10 <= by;
        return x1 - 10 >= ax && x1 + 10 <= bx && y1 >= ay && y1 + 7 <= by;
    case 13:
        return x1 >= ax && x1 + 150 <= bx && y1 - 150 >= ay && y1 <= by;
    default:
        break;
    }
    // Kind 0 is in none of these ranges, so an emptied slot is not counted again.
    if ((k >= 1 && k <= 6) || (k >= 9 && k <= 11) || (k >= 15 && k <= 17))
        return SegmentInsideWindow(x1, y1, m[3], m[4], ax, ay, bx, by);
    return false;
}

int KoyaDeletePoint(int floor, int px, int py) {
    int n = 0;
    for (int i = 1; i < RoofFramingCount(floor); ++i)
        if (KoyaPointHit(Member(floor, i), px, py)) F(floor, 5, i) = 0, ++n;
    return n;
}

int KoyaDeleteWindow(int floor, int ax, int ay, int bx, int by) {
    // KoyaWindowHit takes ax and ay as the lower bounds, so the corners are put in order first.
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    int n = 0;
    for (int i = 1; i < RoofFramingCount(floor); ++i)
        if (KoyaWindowHit(Member(floor, i), ax, ay, bx, by)) F(floor, 5, i) = 0, ++n;
    return n;
}

}  // namespace structure
