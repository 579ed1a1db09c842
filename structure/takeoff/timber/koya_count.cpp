// The roof framing count: the ".K4" members read into the roof framing
// table, grouped and cut by the member tally, and written as the rows of
// beams, log beams, braces and joists.
#include "base/numbers.h"
#include "base/record_file.h"
#include "shared/geometry/box_grid.h"
#include "structure/master_data/master_files.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/records.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "structure/takeoff/timber/timber_row.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace structure {

void KoyaK4Read(int floors) {
    const QString path = StructFilePath(QStringLiteral(".K4"));
    if (path.isEmpty()) return;
    const base::RecordFile k4(path);
    const int records = master::WholeRecords(k4);
    if (records < 2) return;  // no drawing: the table stays empty; the file is left alone
    std::array<int, 6> last{};
    for (int f = 1; f <= 5; ++f) last[std::size_t(f)] = k4.word(1, f - 1);
    int base = 1;
    for (int f = 1; f <= floors; ++f) {
        int count = 0, j = 1;
        for (;;) {
            if (records < base + j || last[std::size_t(f)] == 0) break;
            const RoofFramingRecord rec = RoofFramingRecord::unpack(k4.record(base + j));
            for (int k = 1; k <= RoofFramingRecord::Elements; ++k) {
                const auto& e = rec.element[std::size_t(k - 1)];
                const int m = (j - 1) * RoofFramingRecord::Elements + k;
                if (e[4] < 1 || m > RoofFramingCapacity) continue;  // a floor holds 3000 members
                ++count;
                for (int v = 1; v <= 7; ++v) RoofFramingTable(f, v, m) = e[std::size_t(v - 1)];
            }
            if (j >= last[std::size_t(f)] - base) break;
            ++j;
        }
        RoofFramingCount(f) = base::I16(count + 1);
        base += j;
    }
    CurrentFloor = 1;
}

namespace {

constexpr int BeamDepthList[11] = {0, 105, 120, 150, 180, 210, 240, 270, 300, 330, 360};
int DepthMm(int code) { return code >= 1 && code <= 10 ? BeamDepthList[code] : code; }

std::array<int, 4> Ends(int f, int m) {
    return {RoofFramingTable(f, 1, m), RoofFramingTable(f, 2, m), RoofFramingTable(f, 3, m), RoofFramingTable(f, 4, m)};
}

// The member's length in plan units, rounded.
int PlanLength(const std::array<int, 4>& e) {
    const double dx = std::abs(e[2] - e[0]), dy = e[3] - e[1];
    return base::CLng(std::sqrt(dx * dx + dy * dy));
}
int LengthCm(int u) { return base::CLng(u / 480.0 * ModuleSize / 20); }
int LengthDm(int u) { return base::CLng(u / 480.0 * ModuleSize / 200); }

bool Near(double a, double b) { return std::abs(a - b) <= 20; }

// Adds a member to the first slot of lo..hi holding (v1, v2), else to the
// first empty one; a member finding neither is not counted.
void Group(RoofTally& t, int lo, int hi, int v1, int v2) {
    for (int s = lo; s <= hi; ++s) {
        auto& slot = t.slot[std::size_t(s)];
        if (slot[1] == v1 && slot[2] == v2) {
            slot[3] = base::I16(slot[3] + 10);
            return;
        }
        if (slot[1] == 0 && slot[2] == 0) {
            slot[1] = base::I16(v1), slot[2] = base::I16(v2), slot[3] = 10;
            return;
        }
    }
}

// The 桁 of a floor found by where they lie. A beam's joint flags that count
// (in line with a partner at an end, or ending on a partner's side) come
// only from partners lying near one of its ends: within 21 of the end for
// the side, and for the in-line joint an end within 20 along the beam's main
// axis and parallel within 28.3 of its line (a line farther than that from
// the origin makes the joint test demand an exactly parallel partner).
// Partners of no length, or upright ones without rise, can meet from
// anywhere and are always asked, as is every partner for a beam of no
// length or one whose line passes near the origin.
class KetaIndex {
public:
    explicit KetaIndex(const std::vector<std::pair<int, std::array<int, 4>>>& keta) : keta_(keta) {
        stamp_.assign(keta.size(), 0);
        for (std::size_t k = 0; k < keta.size(); ++k) {
            const auto& e = keta[k].second;
            const int a = e[3] - e[1], b = e[2] - e[0];
            if (a == 0 && std::abs(b) <= 20) {
                always_.push_back(k);
                continue;
            }
            boxes_.Add(std::min(e[0], e[2]) - Margin, std::min(e[1], e[3]) - Margin, std::max(e[0], e[2]) + Margin,
                       std::max(e[1], e[3]) + Margin, int(k));
        }
    }

    // f(partner ends) for every partner that may set a joint flag of m (the
    // member `self` itself left out).
    template <class F>
    void forPartners(int self, const std::array<int, 4>& m, F f) {
        const double am = m[3] - m[1], bm = m[2] - m[0];
        const double len = std::sqrt(am * am + bm * bm);
        const double cm = am * m[0] - bm * m[1];
        const bool vertical = std::abs(m[0] - m[2]) <= 20;
        const double run = vertical ? std::abs(am) : std::abs(bm), rise = vertical ? std::abs(bm) : std::abs(am);
        if (len == 0 || run == 0 || std::abs(cm) <= 28.3 * len + 1) {
            for (const auto& [j, ends] : keta_)
                if (j != self) f(ends);
            return;
        }
        ++round_;
        for (std::size_t k : always_) visit(k, self, f);
        // The reach of an end: across the main axis as far as the line
        // strays over 20 along it, plus 28.3 measured square to the line.
        const double across = 20 * rise / run + 28.3 * len / run + 1;
        const int side = std::max(Margin, int(std::ceil(across)));
        const int rx = vertical ? side : Margin, ry = vertical ? Margin : side;
        for (int end = 0; end < 2; ++end) {
            const int x = m[std::size_t(2 * end)], y = m[std::size_t(2 * end + 1)];
            boxes_.Meeting(double(x) - rx, double(y) - ry, double(x) + rx, double(y) + ry, near_);
            for (int k : near_) visit(std::size_t(k), self, f);
        }
    }

private:
    static constexpr int Margin = 21;
    template <class F>
    void visit(std::size_t k, int self, F& f) {
        if (stamp_[k] == round_) return;
        stamp_[k] = round_;
        if (keta_[k].first != self) f(keta_[k].second);
    }
    const std::vector<std::pair<int, std::array<int, 4>>>& keta_;
    std::vector<std::size_t> always_;
    shared::geometry::BoxGrid boxes_{512};  // the others' boxes, Margin wider
    std::vector<int> near_;
    std::vector<unsigned> stamp_;
    unsigned round_ = 0;
};

}  // namespace

void KetaJoint(const std::array<int, 4>& m, const std::array<int, 4>& j, BeamEnd& end1, BeamEnd& end2) {
    const int x1m = m[0], y1m = m[1], x2m = m[2], y2m = m[3];
    const int x1j = j[0], y1j = j[1], x2j = j[2], y2j = j[3];
    auto nearPt = [](int ax, int ay, int bx, int by) { return Near(ax, bx) && Near(ay, by); };
    // 1. The same beam (either direction).
    if ((nearPt(x1m, y1m, x1j, y1j) && nearPt(x2m, y2m, x2j, y2j)) ||
        (nearPt(x1m, y1m, x2j, y2j) && nearPt(x2m, y2m, x1j, y1j)))
        return;
    // 2.
    const double Am = y2m - y1m, Bm = x2m - x1m, Cm = Am * x1m - Bm * y1m;
    const double Aj = y2j - y1j, Bj = x2j - x1j, Cj = Aj * x1j - Bj * y1j;
    const double D = Bm * Aj - Am * Bj, Nx = Cj * Bm - Cm * Bj, Ny = Cj * Am - Cm * Aj;
    // 3. Parallel: only collinear beams that meet end to end continue in line.
    if (std::abs(D) <= 9000) {
        if (std::abs(Nx) > 20 || std::abs(Ny) > 20) return;
        const bool vertical = std::abs(x1m - x2m) <= 20;
        const int m1 = vertical ? y1m : x1m, m2 = vertical ? y2m : x2m;
        const int j1 = vertical ? y1j : x1j, j2 = vertical ? y2j : x2j;
        const bool firstHigher = m1 > m2;
        const int mHigh = firstHigher ? m1 : m2, mLow = firstHigher ? m2 : m1;
        const int jHigh = std::max(j1, j2), jLow = std::min(j1, j2);
        if (Near(mHigh, jLow))
            (firstHigher ? end1 : end2)[1] = true;
        else if (Near(mLow, jHigh))
            (firstHigher ? end2 : end1)[1] = true;
        return;
    }
    // 4. Ends that meet.
    if (nearPt(x1m, y1m, x1j, y1j) || nearPt(x1m, y1m, x2j, y2j)) {
        end1[2] = true;
        return;
    }
    if (nearPt(x2m, y2m, x1j, y1j) || nearPt(x2m, y2m, x2j, y2j)) {
        end2[2] = true;
        return;
    }
    // 5. An end of m on the side of j.
    const double X = Nx / D, Y = Ny / D;
    const bool jVertical = std::abs(x1j - x2j) <= 20;
    const double v = jVertical ? Y : X;
    const double a = jVertical ? y1j : x1j, b = jVertical ? y2j : x2j;
    if (v == a || v == b || v < std::min(a, b) || v > std::max(a, b)) return;
    if (Near(X, x1m) && Near(Y, y1m))
        end1[3] = true;
    else if (Near(X, x2m) && Near(Y, y2m))
        end2[3] = true;
}

std::vector<std::array<BeamEnd, 2>> KetaJoints(const std::vector<std::pair<int, std::array<int, 4>>>& keta) {
    KetaIndex index(keta);
    std::vector<std::array<BeamEnd, 2>> out(keta.size());
    for (std::size_t k = 0; k < keta.size(); ++k) {
        const auto& [m, e] = keta[k];
        index.forPartners(m, e, [&](const std::array<int, 4>& ends) { KetaJoint(e, ends, out[k][0], out[k][1]); });
    }
    return out;
}

int KetaRound(int len, int s1, int s2, int h, int q) {
    if (s2 < len && len <= s1) return s1;
    if (h < len && len <= s2) return s2;
    if (q < len && len <= h) return h;
    if (6 <= len && len <= q) return q;
    return len;
}

StockFitProfile TakeoffJoistProfile() {
    StockFitProfile p;
    p.quarterAboveDm = 7;  // a quarter piece serves 8 dm up to Q
    p.shortDownToHalf = true;
    p.loneQuarterToShort = false;
    return p;
}

RoofTally KoyaTally(KozoRun& run) {
    RoofTally t;
    // 1. The stock lengths of the four classes.
    {
        const master::MaterialNameTable names = master::MaterialNameTable::Read();
        const int material[5] = {0, run.woodCodes[3] >= 1 ? run.woodCodes[3] : run.member[4].entry,
                                 run.member[5].entry, run.woodCodes[12] >= 1 ? run.woodCodes[12] : run.member[18].entry,
                                 run.woodCodes[12] >= 1 ? run.woodCodes[12] : run.member[20].entry};
        int heldLong = run.stockLong, heldShort = run.stockShort;
        for (int k = 1; k <= 4; ++k) {
            const int n = material[k];
            if (n >= 1 && n <= 200) {
                // A record past the end of the file reads as zero lengths.
                const master::MaterialEntry e = names.recordCount() > 0 ? names.entry(n) : master::MaterialEntry{};
                heldLong = e.longCm() ? e.longCm() : master::UnsetLongCm;
                heldShort = e.shortCm() ? e.shortCm() : master::UnsetShortCm;
            }
            t.longMm[std::size_t(k)] = base::I16(heldLong * 10);
            t.shortMm[std::size_t(k)] = base::I16(heldShort * 10);
        }
        run.stockLong = base::I16(heldLong);
        run.stockShort = base::I16(heldShort);
    }
    // 2. The five passes.
    for (int pass = 1; pass <= 5; ++pass) {
        const int cls = pass <= 3 ? 1 : pass - 1;
        const double unit = pass <= 3 ? 10.0 : 100.0;
        const int s1 = base::CInt(t.longMm[std::size_t(cls)] / unit), s2 = base::CInt(t.shortMm[std::size_t(cls)] / unit);
        const int h = base::CInt(s1 / 2.0), q = base::CInt(s1 / 4.0);
        int braces = 0;
        StockFit fit(t.longMm[std::size_t(cls)], t.shortMm[std::size_t(cls)], ModuleSize, TakeoffJoistProfile());
        for (int f = 1; f <= run.floors; ++f) {
            CurrentFloor = int16_t(f);
            const int count = RoofFramingCount(f) - 1;
            // Each stretch of a line counts once (edges of two rooms, a long
            // edge over short ones).
            const std::vector<double> share = KoyaCountedShare(f, count);
            const auto repeat = [&share](int m) { return share[std::size_t(m)] == 0; };
            // The floor's 桁, the partners of the joint test.
            std::vector<std::pair<int, std::array<int, 4>>> keta;
            if (pass == 1)
                for (int j = 1; j <= count; ++j)
                    if (RoofFramingTable(f, 5, j) == 1 && !repeat(j)) keta.emplace_back(j, Ends(f, j));
            const std::vector<std::array<BeamEnd, 2>> joints = KetaJoints(keta);
            std::vector<int> jointOf(std::size_t(std::max(count, 0)) + 1, -1);
            for (std::size_t k = 0; k < keta.size(); ++k) jointOf[std::size_t(keta[k].first)] = int(k);
            for (int m = 1; m <= count; ++m) {
                if (repeat(m)) continue;
                const int kind = RoofFramingTable(f, 5, m);
                if (pass == 1 && (kind == 1 || kind == 6)) {
                    const std::array<int, 4> e = Ends(f, m);
                    const int depth = RoofFramingTable(f, 6, m);
                    int len = LengthCm(base::CLng(PlanLength(e) * share[std::size_t(m)]));
                    if (kind == 1 && depth != 0) {
                        const BeamEnd none{};
                        const int at = jointOf[std::size_t(m)];
                        const BeamEnd& end1 = at >= 0 ? joints[std::size_t(at)][0] : none;
                        const BeamEnd& end2 = at >= 0 ? joints[std::size_t(at)][1] : none;
                        for (const BeamEnd* end : {&end1, &end2})
                            if ((*end)[1] && !(*end)[3]) len += 20;
                        if (len <= s1) len = KetaRound(len, s1, s2, h, q);
                    } else if (kind == 6) {
                        len = KetaRound(len, s1, s2, h, q);
                    }
                    if (depth != 0) {
                        Group(t, 32, 100, depth, len);
                    } else {
                        auto& v = t.slot[31][3];
                        v = base::I16(base::CInt(v + len / 10.0));
                    }
                } else if (pass == 2 && kind == 2) {
                    Group(t, 7, 30, RoofFramingTable(f, 6, m), LengthCm(PlanLength(Ends(f, m))));
                } else if (pass == 3 && kind == 3) {
                    ++braces;
                } else if ((pass == 4 && kind == 4) || (pass == 5 && kind == 5)) {
                    fit.fit(LengthDm(PlanLength(Ends(f, m))));
                }
            }
        }
        if (pass == 3) {
            const std::array<int, 2> p = HiuchiPieces(braces);
            t.slot[1][3] = base::I16(t.slot[1][3] + p[0] * 10);
            t.slot[2][3] = base::I16(t.slot[2][3] + p[1] * 10);
        } else if (pass >= 4) {
            fit.finish();
            const int s = pass == 4 ? 3 : 5;
            t.slot[std::size_t(s)][3] = base::I16(fit.longPieces() * 10);
            t.slot[std::size_t(s + 1)][3] = base::I16(fit.shortPieces() * 10);
        }
    }
    return t;
}

void KoyaCount(KozoRun& run) {
    KoyaK4Read(run.floors);
    // The first floor's joists were cut by the sill plan: its stock lengths.
    const auto& planStock = run.sillPlanStockCm;
    const int sillLong = planStock[4][0] > 0 ? planStock[4][0] : run.stockLong;
    const int sillShort = planStock[4][1] > 0 ? planStock[4][1] : run.stockShort;
    const int jaLong = planStock[5][0] > 0 ? planStock[5][0] : run.stockLong;
    const int jaShort = planStock[5][1] > 0 ? planStock[5][1] : run.stockShort;
    const RoofTally t = KoyaTally(run);
    TakeoffRow& row = run.rows.row;
    row.kind = 7;
    row.unit = 21;
    auto text5 = [](double v) { return (base::Str(v) + QStringLiteral("    ")).left(5); };
    auto put = [&](const char* word, int m, int a, int b, const QString& length, double q) {
        row.quantity = q;
        TimberRow(run.rows, QString::fromUtf8(word), run.species[std::size_t(m)], run.grade[std::size_t(m)], a, b,
                  length);
    };
    // Beams by depth and length.
    const MemberMat& keta = run.member[4];
    const int width = keta.width <= 0 || keta.height <= 0 ? 105 : keta.width;
    for (int s = 32; s <= 100; ++s) {
        const auto& g = t.slot[std::size_t(s)];
        if (g[3] <= 0) continue;
        put("桁　", 4, width, DepthMm(g[1]), text5(g[2] / 100.0), g[3] / 10.0);
    }
    // Beams without depth, in long stock.
    {
        const double longM = t.longMm[1] / 1000.0;
        const int metres = base::CInt(t.slot[31][3] / 10.0);
        put("桁梁", 4, width, keta.height <= 100 ? 105 : keta.height, text5(longM), base::CInt(metres * 1.2 / longM));
    }
    // Log beams.
    for (int s = 7; s <= 30; ++s) {
        const auto& g = t.slot[std::size_t(s)];
        if (g[3] <= 0) continue;
        const int diameter = g[1] <= 0 ? 150 : DepthMm(g[1]);
        row.name = QStringLiteral("梁丸太");
        row.spec.clear();
        row.size = QStringLiteral("末口") + base::Str(diameter) + QStringLiteral("×") + base::Str(g[2] / 100.0);
        row.quantity = g[3] / 10.0;
        run.rows.write();
    }
    // Braces and joists, each with the stock lengths it was cut with.
    auto pair = [&](const char* word, int m, int a, int b, int longCm, int shortCm, int q1, int q2) {
        put(word, m, a, b, base::Str(longCm / 100.0), q1 / 10.0);
        put(word, m, a, b, base::Str(shortCm / 100.0), q2 / 10.0);
    };
    auto section = [&](int m, int a, int b) {
        const MemberMat& mm = run.member[std::size_t(m)];
        return mm.width <= 0 || mm.height <= 0 ? std::array<int, 2>{a, b} : std::array<int, 2>{mm.width, mm.height};
    };
    {
        const MemberMat& mm = run.member[5];
        const bool unset = mm.width > 300 || mm.height > 300 || mm.width == 0 || mm.height == 0;
        pair("小屋火打", 5, unset ? 90 : mm.width, unset ? 90 : mm.height, t.longMm[2] / 10, t.shortMm[2] / 10,
             t.slot[1][3], t.slot[2][3]);
    }
    const auto& j = run.firstFloorJoists;
    std::array<int, 2> s = section(17, 36, 66);
    pair("洋根太（１階）", 17, s[0], s[1], sillLong, sillShort, j[1], j[2]);
    s = section(19, 45, 45);
    pair("和根太（１階）", 19, s[0], s[1], jaLong, jaShort, j[3], j[4]);
    s = section(18, 36, 66);
    pair("洋根太（上階）", 18, s[0], s[1], t.longMm[3] / 10, t.shortMm[3] / 10, t.slot[3][3], t.slot[4][3]);
    s = section(20, 45, 45);
    pair("和根太（上階）", 20, s[0], s[1], t.longMm[4] / 10, t.shortMm[4] / 10, t.slot[5][3], t.slot[6][3]);
    CutTable(StructTable::RoofFraming);
}

}  // namespace structure
