#pragma once
// Corner edges of a face: each column side shows as one vertical edge from
// the ceiling line to the floor line, drawn once per position: a side at the
// same x seen from the same or a farther depth is not drawn again. The rule
// is the elevation's for its wall-end lines.
#include "design/elevation/elevation_work.h"

namespace design::interior_elevation {

using CornerList = elevation::EdgeOnceList;

}  // namespace design::interior_elevation
