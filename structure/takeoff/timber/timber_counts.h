#pragma once
// The timber steps of the structural count run, in their order on the run's
// hooks: the sill and floor framing count, the column count, the roof
// framing count (reading and tally) and the braces from the plan. Every row
// is kind 7 ("本") and goes through TimberRow or the run's row writer.
#include "structure/quantities/stock_fit.h"
#include "structure/takeoff/takeoff_run.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace structure {

// Fills the timber hooks of TimberCounts() with the steps below.
void InstallTimberCounts();

// The material entry n of "ZAI01.K" (1-160): the species word (":", six
// characters of the name, cut after the first blank), the grade text (five
// characters, empty when blank) and the stock pair 400 / 300. With n = 0, or
// no record of the entry in the file, nothing changes but the word is
// formed again from the last one. True when the entry was found (the trims
// then take their stock lengths).
bool MaterialLookup(KozoRun& run, int n);

// ---- sill and floor framing ---------------------------------------------
// The 30 totals the sill plan stores in its ".K2" header (1-30, ten times
// each); all 0 when the project has no sill drawing. Never creates or
// deletes the file.
std::array<int16_t, 31> SillSummaryRead();
// The post-tie count (根がらみ) of a post-stone value (ten times the post
// stones) with the long stock length in cm.
int PostTieCount(int postStones, int longCm);
void DodaiCount(KozoRun& run);

// ---- braces from the plan -------------------------------------------------
// Counts by length class (1 short, 2 long) and section class 1-4
// (15, 30, 45, 90 × 90), and the 36 × 90 pieces beside walls {long, short}.
struct BraceTally {
    int wall[3][5] = {};
    int sideLong = 0, sideShort = 0;
};
// The wall (plan element index) on which point (px, py) lies, 0 for none.
int BraceWallAt(int floor, int px, int py);
// The section class (1-4) of a rating r on a wall x1, y1, x2, y2 (PlanCoord),
// 0 when not counted; `longPiece` set when the wall is longer than 100 cm.
int BraceSectionClass(int r, int x1, int y1, int x2, int y2, bool& longPiece);
// Walls the brace scan has tried against a mark (the one it lies on, the
// nearest beside it); counted for the growth checks, nothing reads it
// otherwise.
inline long long BraceWallsTried = 0;
BraceTally BraceScan(int floors);
void BraceCount(KozoRun& run);

// ---- columns ----------------------------------------------------------------
// Reads the ".K3" column plan into ColumnTable / ColumnCount for floors
// 1..floors (KindHeaderValue entry 3 from its header). Never creates or
// deletes the file.
void ColumnK3Read(int floors);
void HasiraCount(KozoRun& run);

// ---- roof framing -----------------------------------------------------------
// Reads the ".K4" roof framing into RoofFramingTable / RoofFramingCount.
void KoyaK4Read(int floors);

// The tally of the roof framing members (slots 1-100 of three values).
struct RoofTally {
    std::array<std::array<int16_t, 4>, 101> slot{};  // slot[s][v], v 1-3
    // MemberClassLengths: classes 1-4 (桁, 小屋火打, 上階洋根太, 上階和根太), mm.
    std::array<int16_t, 5> longMm{}, shortMm{};
};
// Connection flags of one end of a beam: types 1-3.
using BeamEnd = std::array<bool, 4>;
// One 桁 (x1, y1, x2, y2) against a partner 桁: sets at most one type on one end.
void KetaJoint(const std::array<int, 4>& m, const std::array<int, 4>& j, BeamEnd& end1, BeamEnd& end2);
// The joint flags of the ends of each of the beams (their table numbers and
// ends) against the others, asking only the partners that lie near enough to
// set the in-line (1) or side (3) flag; the other flags are not kept.
std::vector<std::array<BeamEnd, 2>> KetaJoints(const std::vector<std::pair<int, std::array<int, 4>>>& keta);
// A beam length in cm rounded up to the stock windows s1, s2, h, q.
int KetaRound(int len, int s1, int s2, int h, int q);
// The brace pieces (小屋火打) of n braces: {long, short}.
inline std::array<int, 2> HiuchiPieces(int n) { return BracePieces(n); }
// The take-off's profile of the stock-fit kernel (joists in dm).
StockFitProfile TakeoffJoistProfile();
// The member tally of RoofFramingTable; the stock pair of the run becomes
// class 4's (long, short in cm).
RoofTally KoyaTally(KozoRun& run);
void KoyaCount(KozoRun& run);

}  // namespace structure
