#pragma once
// The output step of one interior face (FaceEmit): the visible segments
// become face elements, the face is cut to its walls' extent, closed with
// its frame (wall edges, floor line, ceiling line, the band above the
// ceiling), mirrored into the view from inside the room and moved so that
// its middle lies on x = 5600. Works on the generator's own structures.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace design::interior_elevation {

// One face element: values 1..5 at [0]..[4] (x1, z1, x2, z2, kind).
using FaceElem = std::array<int16_t, 5>;

inline constexpr int kFloorZ = 4230;
inline constexpr int kFaceElements = 1500;      // elements of a face
inline constexpr int kSegmentElements = 1495;   // taken at most from the segments

// One segment as the hidden-line pass leaves it: x1, depth1, z1, x2, depth2,
// z2, kind (0 = removed).
using FaceSegment = std::array<int16_t, 7>;

struct FaceEmitResult {
    std::vector<FaceElem> elems;
    int xMin = 0, xMax = 0;
    int shift = 0;
    bool framed = false;  // the face had elements on the floor or ceiling line
};

// FaceShift: 5600 - (xMax + xMin) / 2, the sum in 32 bits, the halving in single
// precision, rounded half to even.
int FaceShift(int xMin, int xMax);

// The room side of the face in the face frame (x of its two ends, x1 <= x2).
struct FaceSide {
    int x1 = 0, x2 = 0;
};

// topZ is lowered to the highest point written. preview (optional) gets each
// mirrored element before the move, in canvas units. side (optional) is the
// room side the face shows: where the wall edges on the floor and ceiling
// lines span less than two wall thicknesses (a side of openings only, with a
// column at one corner and none at the other), the face is cut to the side
// less half a wall at each end instead, as a walled side is.
FaceEmitResult FaceEmit(const std::vector<FaceSegment>& segments, int ceilingZ, int halfWall, int& topZ,
                        const std::function<void(float, float, float, float)>& preview = {},
                        const FaceSide* side = nullptr);

}  // namespace design::interior_elevation
