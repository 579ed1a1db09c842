#pragma once
// The bay windows (出窓) of the plan detail: chains grown from each waist
// wall through the walls and openings that carry the bay-window mark, closed
// at their ends, pulled and shifted onto the wall face, ended by stubs,
// mitred at the corners and drawn as a 70 mm band with the fitting of every
// opening. Plain functions of the handed-over elements; every line goes
// through the assembly's store.
#include "design/detail/generator/hs_geometry.h"
#include "design/detail/generator/plan_detail_new.h"

#include <array>
#include <cstdint>
#include <vector>

namespace design::plan_detail {

// One entry of a chain: start, end, kind code, field 6, hand sign, reversed.
struct BayEntry {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int kind = 0, f6 = 0, hand = 0, reversed = 0;
};
using BayChain = std::vector<BayEntry>;

// The frame of a segment (HsFrame): c, s with y up, length in canvas units;
// c = 1, s = 0, len = 0 for a zero length. Origin kept unrounded.
struct HsFrame {
    float px = 0, py = 0;
    float c = 1, s = 0, len = 0;
};
HsFrame MakeHsFrame(float px, float py, float qx, float qy);
// The direction angle of F -> G in [0, 2 pi) with pi = 3.14159; false when F = G.
bool HsAngle(float fx, float fy, float gx, float gy, float& angle);

// Units of a floor's bay windows: D canvas units a millimetre, hw half the
// wall thickness in millimetres.
struct BayUnits {
    float D = 96.0f / 1820.0f;
    float hw = 52.5f;
    int module = 1820;
};
BayUnits MakeBayUnits(int moduleSize, int wallThickness);

// The lines of one floor's bay windows through `store` (floor given). The
// elements used are marked (field 5 set to 0).
void BayFloor(std::vector<std::array<int16_t, 8>>& elems, int floor, const BayUnits& u, const HsStoreFn& store);
// The chain grown from waist wall i (used), closed; empty when it draws nothing.
BayChain GrowBayChain(std::vector<std::array<int16_t, 8>>& elems, size_t i);
// Steps 4 to 8 on a closed chain.
void DrawBayChain(BayChain& chain, int floor, const BayUnits& u, const HsStoreFn& store);
// The fitting of kind k (field 6 f6, hand h) on the frame P' -> Q' (stored
// units, unrounded).
void BayFitting(float px, float py, float qx, float qy, int kind, int f6, int hand, int floor, const BayUnits& u,
                const HsStoreFn& store);

// Which entries of a floor's bay-window elements (in their order) the chains
// that BayFloor grows from the waist walls collect into a drawn bay window.
std::vector<bool> BayChainMembers(std::vector<std::array<int16_t, 8>> elems);
// A bay-window fitting (kind 2, 4, 5, 6, 7 or 11 with the bay-window mark)
// that no chain of its floor collects is a sash placed alone on a wall, with
// no waist wall and side walls around it: it loses the mark in `plan` and is
// detailed as an ordinary opening of its kind, its wall cut at it.
void SettleLoneBayFittings(HsPlan& plan);

// Every floor 1 to `floors` (the assembly's hook).
void HsBayDetailAll(HsBayTable& bays, int floors, int moduleSize, int wallThickness, const HsStoreFn& store);

}  // namespace design::plan_detail
