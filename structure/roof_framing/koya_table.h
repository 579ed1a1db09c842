#pragma once
// The roof framing plan's member store and table rules: picks to plan
// coordinates, the ordered and plain stores with the floor compaction at the
// 3000-member capacity, the collinear overlap of two beams and the beam merge
// that lets a beam with a height code cut the beams without one. Plain
// functions over RoofFramingTable / RoofFramingCount (the next free member of
// each floor).
#include <array>
#include <cstdint>
#include <vector>

namespace structure {

// A member as stored: fields 1-7 at [1]..[7] (x1, y1, x2, y2, kind, aux6, aux7).
using RoofMember = std::array<int, 8>;

// Member kinds of the roof framing plan.
namespace koya_kind {
inline constexpr int Beam = 1, LogBeam = 2, Brace = 3, Strut = 8, SolidLine = 9, DashedLine = 10,
                     DashDotLine = 11, ReceivingBeam = 6;
}

// A picked canvas coordinate in plan units: round(v × 10), halves to even,
// checked against 16 bits.
int16_t KoyaPlanCoord(float v);

// Puts a member's ends in order: smaller x first, with equal x smaller y first.
void KoyaOrderEnds(RoofMember& m);

// Compacts floor f: live members moved down in their order, RoofFramingCount
// set to the live count + 1. True when at least one slot was freed.
bool KoyaCompact(int floor);

// Stores member m on floor f unchanged (plain store) or with its ends in
// order (ordered store). A full floor is compacted first; when nothing can be
// freed the store returns 0 and adds nothing, else the new member's index.
int KoyaStorePlain(int floor, const RoofMember& m);
int KoyaStoreOrdered(int floor, RoofMember m);

// The part of each member 1..count of floor f that a count takes. The plan
// keeps the edges shared by two rooms once per room, and a long room edge may
// lie over the one-module edges of the next room: each stretch of a beam line
// is counted once among the beams (kind 1) of the same fields 6 and 7. Along
// each line the longest beam counts first; a beam lying wholly over
// stretches already counted gets 0. A beam without a height (field 6 = 0),
// which only adds to a total length, gets the share of its length not
// counted yet; a beam with one counts whole (1) unless wholly covered. Every
// other member (whose second point may be unused) counts once for the same
// kind, fields and two points in either order. Index 0 is unused (0).
std::vector<double> KoyaCountedShare(int floor, int count);

// The members that KoyaCountedShare leaves out (share 0).
std::vector<bool> KoyaRepeats(int floor, int count);

// The capacity message of a full floor (beep and "確認" box).
void KoyaCapacityMessage();

// The collinear overlap of a cutter C and a candidate M (ends in plan units).
// Codes: 0 M lies within C (delete it), 1 M stays with the ends returned in
// m, 2 C lies inside M (m is the part before C, second the part after),
// 3 not on one line.
struct Segment {
    int x1, y1, x2, y2;
};
struct OverlapResult {
    int code = 3;
    Segment m{};
    Segment second{};
};
OverlapResult CollinearOverlap(Segment c, Segment m);

// The rows the beam merge has visited and the beams it has tried against a
// sized beam; counted for the growth checks, nothing reads it otherwise.
inline long long RoofFramingRowsTried = 0;

// On every floor 1..floors: each beam with a height code cuts the collinear
// beams without one (deleted, shortened or split); then the floor is packed.
// CurrentFloor is left at 1. False when a split piece found a full floor.
bool BeamMerge(int floors);

}  // namespace structure
