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

// Marks the members 1..count of floor f that repeat an earlier member of the
// floor: the same kind and fields 6 and 7 between the same two points, in
// either order. The plan keeps the edges shared by two rooms once per room;
// a count takes each member once. Index 0 is unused.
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

// On every floor 1..floors: each beam with a height code cuts the collinear
// beams without one (deleted, shortened or split); then the floor is packed.
// CurrentFloor is left at 1. False when a split piece found a full floor.
bool BeamMerge(int floors);

}  // namespace structure
