#pragma once
// Roof timber as sticks of the four stock lengths 4, 3, 2 and 1 m: the
// cutting of one length into sticks, the joint allowance of the long
// members, the re-cut of short sticks and the extra long stick.
//
// Lengths are in cm with fraction. Whole quotients and remainders of a
// length round it half to even first; comparisons use it unrounded.
#include <array>
#include <cstdint>

namespace structure {

// Stock length k (1-4) in cm: 400, 300, 200, 100.
inline constexpr std::array<int, 5> StockLength{0, 400, 300, 200, 100};

// Sticks of stock length 1-4 (index 0 unused), 16-bit counts.
using StickCounts = std::array<int16_t, 5>;

struct StockCut {
    StickCounts n{};
    int16_t remainder = 0;  // cm, 0 when nothing is left over
};

// The least length the cutting makes a stick of (cm).
inline constexpr double ShortestCut = 60;
// The sticks one length is cut into; below ShortestCut none.
StockCut CutStock(double length);
// The length plus 20 cm for each whole 4 m stick it holds.
double JointAllowance(double length);
// Adds a cut's sticks to a group's counters (16-bit).
void AddSticks(StickCounts& counters, const StickCounts& n);
// The 2 m and 1 m sticks cut again as one length into the counters.
void ReCutShortSticks(StickCounts& counters);
// One more 4 m stick when any 2 m or 1 m stick is counted.
void ExtraLongStick(StickCounts& counters);

}  // namespace structure
