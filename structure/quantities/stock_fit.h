#pragma once
// Fitting member lengths (in dm) into long and short stock: each length takes
// long pieces while it is longer than the long stock, then one piece of the
// smallest window it fits (long, short, half or quarter of the long stock),
// its offcut going into a pool of short pieces that later demands draw on;
// a final pass covers what the pool could not, and quarter and half pieces
// are consolidated into whole stock. One kernel, with a profile per caller.
#include <array>

namespace structure {

struct StockFitProfile {
    int extraDmAfterLong = 0;    // added to the rest after each long piece (sill sleepers: 1)
    double quarterWindow = 0.7;  // a quarter piece serves lengths above this × Q
    // A quarter piece serves lengths above this many dm instead (when >= 0).
    double quarterAboveDm = -1;
    // The short window reaches down to the half piece (roof framing) rather
    // than to half a module below the short stock.
    bool shortDownToHalf = false;
    // One quarter piece left after the consolidation takes a short piece
    // (the plans); the take-off drops it.
    bool loneQuarterToShort = true;
};

class StockFit {
public:
    // Stock lengths in mm, the module in mm.
    StockFit(int longMm, int shortMm, int moduleSize, StockFitProfile profile = {});
    // One member of length L dm (fractions of a dm kept; offcuts rounded).
    void fit(double lengthDm);
    // The final fit of the pool's open demands and the consolidation.
    void finish();
    int longPieces() const { return long_; }
    int shortPieces() const { return short_; }
    int L1() const { return l1_; }

private:
    void pool(int offcut);
    StockFitProfile profile_;
    int l1_, l2_, h_, q_;
    double halfModuleDm_;
    int long_ = 0, short_ = 0, half_ = 0, quarter_ = 0;
    std::array<int, 11> pool_{};  // lengths 1..10 dm; negative: pieces still wanted
    bool final_ = false;
};

// Braces, four to a long piece and three to a short one: {long, short}.
std::array<int, 2> BracePieces(int braces);

}  // namespace structure
