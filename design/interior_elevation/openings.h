#pragma once
// Openings on an interior face: the head and sill of an opening from its
// fitting fields, and the panels of a sliding fitting. Segments come back
// with the smaller x first (for vertical ones the smaller z first), in the
// order they are emitted.
#include <array>
#include <cstdint>
#include <vector>

namespace design::interior_elevation {

// Millimetres into face units: mm / module x 96 x 10, half to even.
int MmToUnits(double mm, int moduleMm);

struct OpeningZ {
    int headZ = 0, sillZ = 0;
};
// Head from field 8 (head height, mm), sill from field 7 (opening height).
OpeningZ OpenBoxZ(int field7, int field8, int moduleMm);

// A face segment without depth: x1, z1, x2, z2.
using PanelSeg = std::array<int, 4>;

// The panels of a sliding fitting over the area x1..x2 by z1..z2 (width
// w = x2 - x1); panel count 3 or 4 from field 6's thousands digit, else 2.
std::vector<PanelSeg> SlidePanel(int x1, int z1, int x2, int z2, int field6);

// A sliding door (kind 2) in the opening x1..x2 (already narrowed by the
// half wall) from the head to the sill: the outer frame, then the panels of
// the area pulled in by halfWall at the sides and 20 at head and sill; an
// opening of exactly 2182 mm has a row over the head (head + 20 .. + 200)
// and the panels below it (head + 220 .. sill - 20).
std::vector<PanelSeg> SlidingDoor(int x1, int x2, const OpeningZ& z, int halfWall, int field6, int field7);

}  // namespace design::interior_elevation
