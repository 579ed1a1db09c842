#include "structure/quantities/stock_fit.h"

#include "base/numbers.h"

namespace structure {

StockFit::StockFit(int longMm, int shortMm, int moduleSize, StockFitProfile profile)
    : profile_(profile),
      l1_(base::CInt(longMm / 100.0)),
      l2_(base::CInt(shortMm / 100.0)),
      h_(base::CInt(l1_ / 2.0)),
      q_(base::CInt(l1_ / 4.0)),
      halfModuleDm_(moduleSize / 200.0) {}

void StockFit::pool(int offcut) {
    // Offcuts of 1 to 10 dm are kept for later demands; longer ones are not pooled.
    if (offcut >= 1 && offcut <= 10 && !final_) ++pool_[offcut];
}

void StockFit::fit(double L) {
    const double shortLow = profile_.shortDownToHalf ? h_ : l2_ - halfModuleDm_;
    const double quarterLow = profile_.quarterAboveDm >= 0 ? profile_.quarterAboveDm : profile_.quarterWindow * q_;
    auto offcut = [&](double d) { pool(base::CInt(d)); };
    while (L > 0) {
        if (l1_ <= 0) {
            // A long stock length of 0 would leave the loop below cutting 0 dm
            // pieces without end. Each member then counts one long piece:
            // the list still shows every member, and the run always ends.
            ++long_;
            return;
        }
        const int extra = l1_ > profile_.extraDmAfterLong ? profile_.extraDmAfterLong : 0;
        while (L > l1_) ++long_, L = L - l1_ + extra;
        if (l2_ < L && L <= l1_) {
            ++long_, offcut(l1_ - L), L = 0;
        } else if (shortLow < L && L <= l2_) {
            ++short_, offcut(l2_ - L), L = 0;
        } else if (q_ < L && L <= h_) {
            ++half_, offcut(h_ - L), L = 0;
        } else if (quarterLow < L && L <= q_) {
            ++quarter_, L -= q_;
        } else if (0 < L && L < 9) {
            // A rest that rounds to no whole dm has no bin and is dropped.
            const int bin = base::CInt(L);
            if (bin >= 1) --pool_[bin];
            if (final_) ++quarter_;
            L = 0;
        } else if (L > 0) {
            // A rest that fits no window takes a long piece, so the fit always ends.
            ++long_, offcut(l1_ - L), L = 0;
        }
    }
}

void StockFit::finish() {
    int T = 0;
    for (int i = 1; i <= 9; ++i)
        if (pool_[i] < 0) T += i * pool_[i] + 2;
    final_ = true;
    fit(T < 0 ? -T : T);
    while (quarter_ >= 4) ++long_, quarter_ -= 4;
    while (half_ >= 2) ++long_, half_ -= 2;
    if (half_ == 1) {
        ++short_, half_ = 0;
        if (quarter_ > 0) --quarter_;
    }
    if (quarter_ >= 3) ++short_, quarter_ -= 3;
    if (quarter_ >= 2 || (quarter_ == 1 && profile_.loneQuarterToShort)) ++short_, quarter_ = 0;
}

std::array<int, 2> BracePieces(int n) {
    std::array<int, 2> out{};
    for (;;) {
        if (n % 3 == 0) return out[1] += n / 3, out;
        if (n <= 3) return out[1] += 1, out;
        ++out[0], n -= 4;
    }
}

}  // namespace structure
