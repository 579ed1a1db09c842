/*
 * Turns timber lengths into stock stick counts, using one stick size when 4 m or 3 m sticks fit
 * closely and mixing sizes otherwise. AddSticks gathers the cuts in a group's counters.
 * ExtraLongStick reads the short sticks left there, so its result depends on whether
 * ReCutShortSticks ran before.
 */
#include "structure/takeoff/roof_exterior/roof_stock.h"

#include "base/numbers.h"

namespace structure {

namespace {

// L \ S and L mod S of a length: L rounded half to even, then divided.
long long Whole(double length, int stock) { return base::IDiv(length, stock); }
long long Rest(double length, int stock) { return base::Mod(length, stock); }

}  // namespace

StockCut CutStock(double L) {
    const int S1 = StockLength[1], S2 = StockLength[2], S3 = StockLength[3], S4 = StockLength[4];
    StockCut cut;
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    if (L < ShortestCut) return cut;
    if (Rest(L, S1) > 0.75 * S1) {
        n1 = int(Whole(L, S1)) + 1;
        L = 0;
    } else if (Rest(L, S1) == 0) {
        n1 = int(Whole(L, S1));
        L = 0;
    } else if (Rest(L, S2) > 0.75 * S2) {
        n2 = int(Whole(L, S2)) + 1;
        L = 0;
    } else if (Rest(L, S2) == 0) {
        n2 = int(Whole(L, S2));
        L = 0;
    } else {
        // Holds one 3 m length back so the small tail joins it: 1240 gives three 3 m sticks and
        // leaves 340.
        if (Rest(L, S2) <= S2 / 3) {
            const long long k = Whole(L - S2, S2);
            n2 += int(k);
            L -= double(k) * S2;
        }
        while (L >= S1) ++n1, L -= S1;
        // One 4 m stick covers 340 to 399, where the loops below would take 3 m plus 1 m.
        if (L > S2 && L >= S1 - 60) ++n1, L -= S1;
        while (L > S3 && L > 0) ++n2, L -= S2;
        while (L > S4 && L > 0) ++n3, L -= S3;
        while (L > 0) ++n4, L -= S4;
    }
    cut.n = {0, base::I16(n1), base::I16(n2), base::I16(n3), base::I16(n4)};
    cut.remainder = L > 0 ? base::CInt(L) : int16_t(0);
    return cut;
}

double JointAllowance(double length) { return length + double(Whole(length, StockLength[1])) * 20; }

void AddSticks(StickCounts& counters, const StickCounts& n) {
    // Summed as int, so 32767 + 1 raises error 6 instead of wrapping.
    for (int k = 1; k <= 4; ++k) counters[k] = base::I16(int(counters[k]) + n[k]);
}

void ReCutShortSticks(StickCounts& c) {
    const double L = double(c[3]) * StockLength[3] + double(c[4]) * StockLength[4];
    // Cleared only after L is taken; 3 × 200 + 100 = 700 returns as one 4 m and one 3 m.
    c[3] = c[4] = 0;
    AddSticks(c, CutStock(L).n);
}

void ExtraLongStick(StickCounts& c) {
    if (c[3] > 0 || c[4] > 0) c[1] = base::I16(int(c[1]) + 1);
}

}  // namespace structure
