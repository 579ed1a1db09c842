#pragma once
// The roof framing plan's quantity list: struts, brace and joist stock
// pieces, log and receiving beams by height and length, eaves beams without
// a height as a total length and with a height rounded up to stock lengths.
#include "structure/common/quantity_list.h"
#include "structure/roof_framing/koya_roof_data.h"

#include <array>
#include <vector>

namespace structure {

// The joint statuses of member m's two ends against member i of the same
// floor (ends in plan units): 1 runs on straight into i, 2 meets an end of i
// at an angle, 3 ends on i crossing it; 0 none.
std::array<int, 2> EavesEndStatus(const std::array<int, 4>& m, const std::array<int, 4>& i);

// An eaves beam's length in cm with its joint allowance (2 cm per end that
// runs on into another beam and is not crossed), rounded up to the stock
// windows (Lg, Ls, Lh, Lq in cm).
double EavesBeamCm(double cm, int lg, int ls);

// The list lines of floors 1..floors (the tables as they are; the caller
// merges the beams first).
std::vector<QuantityLine> KoyaQuantities(const std::array<RoofStock, 5>& stock, int moduleSize, int floors);

}  // namespace structure
