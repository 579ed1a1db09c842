#pragma once
// The sill and floor framing plan's table rules: sill lengths, merging of
// collinear sills, compaction, and cutting every sill into pieces of the
// sill member's long and short stock, each piece coded in field 6
// (SillPieceCode: units 1 long / 2 short / 0 uncut, tens a joint at its end,
// hundreds a joint at its start, thousands and ten-thousands its second and
// first end free). Plain functions over SillFramingTable / SillFramingCount.
#include <array>
#include <vector>

namespace base {
class RecordFile;
}
namespace platform {
class Canvas;
}

namespace structure {

// The last element index the sill table may hold.
inline constexpr int SillElementLimit = 999;

// Stock lengths of the sill member in mm.
struct SillStock {
    int longMm = 4000;
    int shortMm = 3000;
};
// The stock lengths of the five framing members as the last load gave them
// (index 1 sill .. 5 Japanese joist).
inline std::array<SillStock, 6> SillStockLengths{};
// A long stock of 32 mm or less could never cut a sill down: it counts as
// unset (4000 mm).
SillStock CheckedStock(SillStock s);

// A sill's length in mm: round(length in tenths / 480 × module / 2).
int SillLengthMm(double tenths, int moduleSize);
// Millimetres back to tenths: round(mm × 960 / module).
int SillMmToTenths(double mm, int moduleSize);

// Sills the merge and the cut have tried against a sill (for a merge, for
// stopping an end); counted for the growth checks, nothing reads it
// otherwise.
inline long long SillRowsTried = 0;

// Whether another sill stops sill i at point (px, py): 0 stopped, 1 free.
int DodaiJoint(int px, int py, int i);
// Merges uncut collinear sills that meet or overlap; the merged-away ones get
// kind 0. Each sill is asked only against the sills of its own line within
// a merge's reach of it; with everyPair against every sill, as a check of
// the former.
void DodaiMerge(bool everyPair = false);
// Cuts every uncut sill. A sill whose pieces would not all fit the table
// stays uncut; the result is false when that happened (the caller shows the
// capacity message). A sill's ends are asked only of the sills whose extent
// holds them; with everyPair of every sill, as a check of the former.
bool DodaiCut(const SillStock& stock, int moduleSize, bool everyPair = false);
// Merge, drop deleted and point-like members, compact, cut.
bool DodaiPack(const SillStock& stock, int moduleSize, bool everyPair = false);

namespace master {
class MemberMaterialTable;
class MaterialNameTable;
}  // namespace master
// The stock lengths of the five framing members (1 sill, 2 sleeper, 3 sill
// brace, 4 and 5 the ground floor's western and Japanese joists; index 0
// unused): material numbers from "ZAISET.K", overridden by the project's
// ".S1" file (records 8 and 9), lengths from "ZAI01.K" (cm, unset 400
// and 300). A number outside 1-200 keeps the previous member's lengths (the
// sill's: the defaults). No file is created.
std::array<SillStock, 6> DodaiStockLoad(const base::RecordFile& spec, const master::MemberMaterialTable& members,
                                        const master::MaterialNameTable& names);
// The same from the project's ".S1" and the program folder's master files.
std::array<SillStock, 6> DodaiStockLoad();

// An element as stored: fields 1-6 at [1]..[6].
using SillRecord = std::array<int, 7>;
SillRecord SillElement(int i);
// Point deletion: kinds 12-14 by their cell, lines within 20 tenths.
bool SillPointHit(const SillRecord& r, int px, int py);
// Window deletion (corners ordered).
bool SillWindowHit(const SillRecord& r, int bx1, int by1, int bx2, int by2);
// The joist lines that fill the window (corners ordered) at `step` tenths:
// one 10 inside each edge across the fill direction, then inner ones up to
// the far edge joist. Empty when step is below 1.
struct JoistLine {
    int x1, y1, x2, y2;
};
std::vector<JoistLine> NedaLines(int x1, int y1, int x2, int y2, int step, bool horizontal);
// The joist step in tenths of a pitch in mm: round(48 / module × pitch × 20).
int JoistStep(int pitchMm, int moduleSize);

// The sill plan's totals (slots 1..30; 1 and 4 lengths in dm, the others
// stock pieces × 10) from SillFramingTable and the foundation's post stones.
std::array<int, 31> DodaiCount(const std::array<SillStock, 6>& stocks, int moduleSize);
// A member's length in dm: round(round(length in tenths) / 480 × module / 200).
int MemberLengthDm(int x1, int y1, int x2, int y2, int moduleSize);

// Draws element i of SillFramingTable.
void DodaiDraw(platform::Canvas& cv, int i);

}  // namespace structure
