#pragma once
// The sill and floor framing plan's table rules: sill lengths, merging of
// collinear sills, compaction, and cutting every sill into pieces of the
// sill member's long and short stock, each piece coded in field 6
// (SillPieceCode: units 1 long / 2 short / 0 uncut, tens a joint at its end,
// hundreds a joint at its start, thousands and ten-thousands its second and
// first end free). Plain functions over SillFramingTable / SillFramingCount.
#include <array>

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
// A long stock of 32 mm or less could never cut a sill down: it counts as
// unset (4000 mm).
SillStock CheckedStock(SillStock s);

// A sill's length in mm: round(length in tenths / 480 × module / 2).
int SillLengthMm(double tenths, int moduleSize);
// Millimetres back to tenths: round(mm × 960 / module).
int SillMmToTenths(double mm, int moduleSize);

// Whether another sill stops sill i at point (px, py): 0 stopped, 1 free.
int DodaiJoint(int px, int py, int i);
// Merges uncut collinear sills that meet or overlap; the merged-away ones get kind 0.
void DodaiMerge();
// Cuts every uncut sill. A sill whose pieces would not all fit the table
// stays uncut; the result is false when that happened (the caller shows the
// capacity message).
bool DodaiCut(const SillStock& stock, int moduleSize);
// Merge, drop deleted and point-like members, compact, cut.
bool DodaiPack(const SillStock& stock, int moduleSize);

// Draws element i of SillFramingTable.
void DodaiDraw(platform::Canvas& cv, int i);

}  // namespace structure
