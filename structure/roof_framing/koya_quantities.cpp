/*
 * Turns the members of the roof framing tables into printable quantity lines. KoyaQuantities first
 * asks KoyaCountedShare how much of each member still counts, then gathers braces, joists and
 * beams in one array of numbered rows, and finally walks that array in order to build the list.
 * Eaves beams with a height are compared with the other counted beams through EavesEndStatus,
 * lengthened for their joints and rounded by EavesBeamCm before they are grouped. The tables are
 * read and not changed.
 */
#include "structure/roof_framing/koya_quantities.h"

#include "base/numbers.h"
#include "structure/quantities/stock_fit.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/roof_framing/koya_tools.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace structure {

namespace {

// The tolerance is 20 plan units on x and y separately, limits included, so (0, 0) and (20, 20)
// still count as one point.
bool Near(int ax, int ay, int bx, int by) { return std::abs(ax - bx) <= 20 && std::abs(ay - by) <= 20; }

// The distance is rounded to a whole plan unit, so members of equal rounded length later give
// identical doubles, which Fill needs for its == test.
double LengthTenths(int floor, int m) {
    const double dx = RoofFramingTable(floor, 3, m) - RoofFramingTable(floor, 1, m);
    const double dy = RoofFramingTable(floor, 4, m) - RoofFramingTable(floor, 2, m);
    return base::I16(base::CInt(std::sqrt(dx * dx + dy * dy)));
}

// Counts are held in tenths, so one piece adds 10. The unit of length depends on the row: dm in
// rows 7-30, cm in rows 32-100.
struct Row {
    double key = 0, length = 0, count = 0;
};

// Class fill over rows [a, b]: the row of (key, length) or the first free one.
void Fill(std::array<Row, 101>& rows, int a, int b, double key, double length) {
    for (int i = a; i <= b; ++i) {
        Row& r = rows[i];
        if (r.key == key && r.length == length) return void(r.count += 10);
        if (r.key == 0 && r.length == 0) {
            r.key = key, r.length = length, r.count += 10;
            return;
        }
    }
}

QString Right(const QString& s, int n) { return s.right(n); }

}  // namespace

std::array<int, 2> EavesEndStatus(const std::array<int, 4>& m, const std::array<int, 4>& i) {
    std::array<int, 2> st{};
    const int x1 = m[0], y1 = m[1], x2 = m[2], y2 = m[3];
    const int u1 = i[0], v1 = i[1], u2 = i[2], v2 = i[3];
    // The same member drawn in either direction is no joint, so both ends stay 0.
    if ((Near(u1, v1, x1, y1) && Near(u2, v2, x2, y2)) || (Near(u1, v1, x2, y2) && Near(u2, v2, x1, y1))) return st;
    // The two lines are a*x - b*y = c and d*x - e*y = g, and by Cramer's rule they cross at (nx /
    // det, ny / det). det goes to 0 as the directions become parallel.
    const double a = y2 - y1, b = x2 - x1, c = a * x1 - b * y1;
    const double d = v2 - v1, e = u2 - u1, g = d * u1 - e * v1;
    const double det = b * d - a * e, nx = b * g - e * c, ny = a * g - d * c;
    if (std::fabs(det) > 9000) {
        // Shared corners are tested before the crossing, and only the first end of m that matches
        // is reported.
        if (Near(x1, y1, u1, v1) || Near(x1, y1, u2, v2)) return st[0] = 2, st;
        if (Near(x2, y2, u1, v1) || Near(x2, y2, u2, v2)) return st[1] = 2, st;
        const double px = nx / det, py = ny / det;
        const bool alongX = std::abs(u1 - u2) > 20;
        const double lo = alongX ? std::min(u1, u2) : std::min(v1, v2), hi = alongX ? std::max(u1, u2) : std::max(v1, v2);
        const double p = alongX ? px : py;
        // The crossing must lie strictly between i's ends, measured on x unless i is upright. With
        // m from (480, 10) to (480, 960) and i from (0, 0) to (960, 0) it is (480, 0), 10 units
        // from m's first end, so st[0] becomes 3.
        if (p == lo || p == hi || p < lo || p > hi) return st;
        if (std::fabs(x1 - px) <= 20 && std::fabs(y1 - py) <= 20) st[0] = 3;
        else if (std::fabs(x2 - px) <= 20 && std::fabs(y2 - py) <= 20) st[1] = 3;
        return st;
    }
    // nx and ny stay undivided because det may be 0 here; when both are near 0 the parallel
    // members lie on one line.
    if (std::fabs(nx) <= 20 && std::fabs(ny) <= 20) {
        const bool alongX = std::abs(x1 - x2) > 20;
        const int a1 = alongX ? x1 : y1, a2 = alongX ? x2 : y2, b1 = alongX ? u1 : v1, b2 = alongX ? u2 : v2;
        // lo belongs to B on equal coordinates.
        const int lo = std::min(a1, a2), hi = std::max(a1, a2), loEnd = a1 < a2 ? 0 : 1, hiEnd = a1 < a2 ? 1 : 0;
        const int lo2 = std::min(b1, b2), hi2 = std::max(b1, b2);
        // For m from (0, 0) to (960, 0) and i from (960, 0) to (1920, 0), hi and lo2 are both 960,
        // so m's second end gets 1.
        if (std::abs(hi - lo2) <= 20) st[hiEnd] = 1;
        else if (std::abs(lo - hi2) <= 20) st[loEnd] = 1;
    }
    return st;
}

// The tests run from the longest window down, so with lg > ls > lh > lq the smallest one that
// holds v is taken. Stock of 400 and 300 gives windows 400, 300, 200 and 100: 250 becomes 300 and
// 184 becomes 200. A length above lg, or of 5 cm or less, comes back unchanged.
double EavesBeamCm(double v, int lg, int ls) {
    const int lh = base::CInt(lg / 2.0), lq = base::CInt(lg / 4.0);
    if (v > lg) return v;
    if (ls < v) return lg;
    if (lh < v) return ls;
    if (lq < v) return lh;
    if (5 < v) return lq;
    return v;
}

std::vector<QuantityLine> KoyaQuantities(const std::array<RoofStock, 5>& stock, int moduleSize, int floors) {
    // Rows 1-2 hold braces, 3-6 joists, 7-30 log and receiving beams, 31 the eaves beams without a
    // height and 32-100 those with one. The output loop relies on these ranges.
    std::array<Row, 101> rows{};
    floors = std::clamp(floors, 1, MaxFloors);
    // RoofFramingCount is the next free index, so the last used one is one less, limited to the
    // table's upper bound.
    auto last = [](int f) { return std::min<int>(RoofFramingCount(f), RoofFramingTable.UBound(3) + 1) - 1; };
    // Each stretch of a line counts once (edges of two rooms, a long edge over short ones).
    std::array<std::vector<double>, MaxFloors + 1> shares;
    for (int f = 1; f <= floors; ++f) shares[std::size_t(f)] = KoyaCountedShare(f, last(f));
    // A member with share 0 reads as kind 0 and so drops out of every count and joint test below.
    auto kind = [&shares](int f, int m) { return shares[std::size_t(f)][std::size_t(m)] == 0 ? 0 : int(RoofFramingTable(f, 5, m)); };
    int struts = 0;
    for (int f = 1; f <= floors; ++f)
        for (int m = 1; m <= last(f); ++m)
            if (kind(f, m) == koya_kind::Strut) ++struts;

    // Eaves beams (cm), log and receiving beams (dm).
    const int lg = base::CInt(stock[1].longMm / 10.0), ls = base::CInt(stock[1].shortMm / 10.0);
    // First pass: eaves and receiving beams; second pass: log beams.
    for (int pass = 1; pass <= 2; ++pass)
    for (int f = 1; f <= floors; ++f)
        for (int m = 1; m <= last(f); ++m) {
            const int k = kind(f, m), f6 = RoofFramingTable(f, 6, m);
            // Receiving beams claim rows first; a log beam of the same height and length then adds
            // to the row already there.
            if ((pass == 1) != (k == koya_kind::Beam || k == koya_kind::ReceivingBeam)) continue;
            const double L = LengthTenths(f, m);
            if (k == koya_kind::LogBeam || k == koya_kind::ReceivingBeam) {
                Fill(rows, 7, 30, f6, L / 480.0 * moduleSize / 200.0);
                continue;
            }
            if (k != koya_kind::Beam) continue;
            // This gives cm: 1920 plan units at moduleSize 910 make 1920 / 480 * 910 / 20 = 182.
            // The divisor 200 used elsewhere gives dm.
            double v = L / 480.0 * moduleSize / 20.0;
            if (f6 == 0) {
                // Only the uncovered part is added, in tenths of a metre: 182 cm with share 0.5
                // adds 9.1.
                rows[31].count += v * shares[std::size_t(f)][std::size_t(m)] / 10;
                continue;
            }
            auto ends = [&](int i) {
                return std::array<int, 4>{RoofFramingTable(f, 1, i), RoofFramingTable(f, 2, i), RoofFramingTable(f, 3, i),
                                          RoofFramingTable(f, 4, i)};
            };
            // Statuses are collected per end over all other counted beams, since one beam may
            // continue an end while another crosses it.
            std::array<std::array<bool, 4>, 2> flags{};
            for (int i = 1; i <= last(f); ++i) {
                if (i == m || kind(f, i) != koya_kind::Beam) continue;
                const auto st = EavesEndStatus(ends(m), ends(i));
                flags[0][st[0]] = true, flags[1][st[1]] = true;
            }
            for (const auto& fl : flags)
                if (fl[1] && !fl[3]) v += 2;
            Fill(rows, 32, 100, f6, EavesBeamCm(v, lg, ls));
        }

    // Braces.
    int braces = 0;
    for (int f = 1; f <= floors; ++f)
        for (int m = 1; m <= last(f); ++m)
            if (kind(f, m) == koya_kind::Brace) ++braces;
    const std::array<int, 2> b = BracePieces(braces);
    rows[1].count += b[0] * 10, rows[2].count += b[1] * 10;

    // Joists: the roof profile of the stock fit.
    for (int j : {4, 5}) {
        const RoofStock& st = stock[j == 4 ? 3 : 4];
        StockFitProfile profile;
        profile.quarterAboveDm = 7;
        profile.shortDownToHalf = true;
        StockFit fit(st.longMm, st.shortMm, moduleSize, profile);
        for (int f = 1; f <= floors; ++f)
            for (int m = 1; m <= last(f); ++m)
                if (kind(f, m) == j) fit.fit(LengthTenths(f, m) / 480.0 * moduleSize / 200.0);
        // The fit spans all floors for this joist kind, and is finished before its piece counts
        // are read.
        fit.finish();
        const int row = j == 4 ? 3 : 5;
        rows[row].count = fit.longPieces() * 10, rows[row + 1].count = fit.shortPieces() * 10;
    }

    std::vector<QuantityLine> out;
    const QString hon = QStringLiteral("本");
    if (struts > 0) out.push_back({QStringLiteral("小屋束"), double(struts), hon});
    static const char* const fixed[7] = {nullptr,          "火 打        4.0ｍ", "火 打        3.0ｍ", "洋根太       4.0ｍ",
                                         "洋根太       3.0ｍ", "和根太       4.0ｍ", "和根太       3.0ｍ"};
    auto qty = [](double tenths) { return base::Format(tenths / 10, QStringLiteral("###0.0")).toDouble(); };
    for (int i = 1; i <= 100; ++i) {
        const Row& r = rows[i];
        if (r.count == 0) continue;
        if (i <= 6) {
            out.push_back({QString::fromUtf8(fixed[i]), qty(r.count), hon});
        } else if (i <= 30) {
            if (r.length == 0) continue;
            out.push_back({QStringLiteral("梁　      ") +
                               Right(QStringLiteral("    ") + base::Format(r.length / 10, QStringLiteral("###0.0")), 6) +
                               QStringLiteral("ｍ"),
                           qty(r.count), hon});
        } else if (i == 31) {
            out.push_back({QStringLiteral("未定桁長          "), qty(r.count), QStringLiteral("ｍ")});
        } else {
            const int key = int(r.key);
            // Codes 1-10 index the height list from 0; a larger key is printed as the height
            // itself.
            const QString depth = key <= 10 && key >= 1 ? QString::fromLatin1(BeamHeightList[key - 1])
                                                        : Right(QString::number(key), 3);
            out.push_back({depth + QStringLiteral("   *   ") +
                               Right(QStringLiteral("    ") + base::Format(r.length / 100, QStringLiteral("###0.0")), 6) +
                               QStringLiteral("ｍ"),
                           qty(r.count), hon});
        }
    }
    return out;
}

}  // namespace structure
