#pragma once
// The foundation plan's table rules: FoundationTable(field 1..5, element)
// with FoundationCount (storage/tables.h) holding the next free index.
// Adding and storing elements, the vent's placement, the hit tests of the
// delete tools, the tidy passes, the slab outline and hatch, the slab area
// and the quantity totals. Nothing here draws; KisoStore hands each stored
// element to KisoDrawSink when one is set.
#include "structure/common/quantity_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace structure {

// A foundation element: f[1..5] (x1, y1, x2, y2, kind), f[0] unused.
using FoundationRecord5 = std::array<int, 6>;

// The highest index a new element may take (FoundationCount above it refuses).
inline constexpr int FoundationFullCount = 999;

// Thrown out of a command when the table is full, after the message.
struct FoundationFull {};

// Called with the index of every element KisoStore stores (the drawing window draws it).
inline std::function<void(int index)> KisoDrawSink;

// Foundation elements read by the generation and its tidy pass (each field
// asked of an element counts once); counted for the growth checks, nothing
// reads it otherwise.
inline long long FoundationRowsRead = 0;

// FoundationCount as a loop limit.
int FoundationLast();
FoundationRecord5 FoundationElement(int i);

// Orders the end points (x1 <= x2; y1 <= y2 when x1 = x2) and stores.
void KisoAdd(int x1, int y1, int x2, int y2, int kind);
// Stores as given at FoundationCount; at a full table beeps, shows
// "データの最大容量に達しました。保存して終って下さい。" and throws FoundationFull.
void KisoStore(int x1, int y1, int x2, int y2, int kind);

// The vent attached to the first strip or block footing at the pick, or
// nothing when no footing is there.
std::optional<std::array<int, 4>> VentSegment(int vx, int vy);

// Delete at a point / in a window (corners ordered): whether the element goes.
bool KisoPointHit(const FoundationRecord5& r, int px, int py);
bool KisoWindowHit(const FoundationRecord5& r, int bx1, int by1, int bx2, int by2);

// The merge of a kept footing (working end points) with a collinear one;
// true when the other one is absorbed.
bool KisoMerge(float& X1, float& Y1, float& X2, float& Y2, int x1, int y1, int x2, int y2);
// The full tidy pass: merging, repeated points, compaction. The footings on
// a footing's line and the points near a point are looked up in indexes;
// everyPair tries every element instead, as a check of the former.
void KisoPack(bool everyPair = false);
// The light tidy pass: elements repeating an earlier strip footing (slab
// outline edges excepted), compaction.
void KisoDedup();
// Live elements to the front in their order; FoundationCount the next free index.
void KisoCompact();

// The outline vertices of a picked polygon (points in canvas units, the last
// repeating the first): rounded to tenths, each pulled to the previous
// vertex's x or y when within 50.
std::vector<std::array<int, 2>> SlabVertices(const std::vector<std::array<float, 2>>& points);
// The hatch segments of an outline of n = vertices - 1 edges; nothing when a
// hatch line would cross more than 200 times or the slab needs more than 200
// segments (the caller refuses the slab).
struct HatchSegment {
    int x1, y1, x2, y2;
};
std::optional<std::vector<HatchSegment>> KisoHatch(const std::vector<std::array<int, 2>>& vertices);

// Total slab area in square metres from the kind-8 chains; `beeps` counts
// chains too short to measure.
float KisoSlabArea(int* beeps = nullptr);
// FoundationSums slots 1..10 (index 0 unused): 1..6 from the table, 7 the
// slab area x 10, 8..10 zero; summed in 32 bits.
std::array<int, 11> KisoSums();
// The seven lines of "Work.TXT".
std::vector<QuantityLine> KisoQuantities(const std::array<int, 11>& sums);
// The sums into the drawing's totals (16-bit fields 1..8); a sum a field
// cannot hold is stored as 0 and named in one message.
void KisoStoreTotals(const std::array<int, 11>& sums);

// Generation from floor 1 of the plan tables (five steps, KisoPack at the
// end); the caller runs KisoDedup and the redraw. The footings and points
// near a place are looked up in plan grids; everyPair goes over the whole
// table instead, as a check of the former.
void KisoGen(bool everyPair = false);
// Whether a strip footing stored so far covers (x, y) with its drawn band
// (20 tenths to either side and beyond each end).
bool OnStripFootingBand(int x, int y);

}  // namespace structure
