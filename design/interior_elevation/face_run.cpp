/*
 * Turns plan coordinates into the frame of a room face and finishes the four generated faces. One
 * common shift moves them all down together, so their heights stay aligned with each other.
 * ApplyVerticalFit has to come before StoreFaces, which copies the values as they stand.
 */
#include "design/interior_elevation/face_run.h"

#include "base/numbers.h"
#include "design/project/design_model.h"

#include <algorithm>

namespace design::interior_elevation {

elevation::FaceSeg FaceTurn(int face, int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int elevationFace = face >= 1 && face <= 4 ? (face + 1) % 4 + 1 : face;
    return elevation::PlanSegTurn(elevationFace, kind, x1, y1, x2, y2);
}

bool TurnFits(int face, int kind, int x1, int y1, int x2, int y2) {
    // Must stay the same mapping as in FaceTurn, or the range test would judge another face's
    // coordinates.
    const int elevationFace = face >= 1 && face <= 4 ? (face + 1) % 4 + 1 : face;
    const elevation::FaceSegWide w = elevation::PlanSegTurnWide(elevationFace, kind, x1, y1, x2, y2);
    for (const int v : {w.h1, w.d1, w.h2, w.d2})
        if (v < -32768 || v > 32767) return false;
    return true;
}

int VerticalFitShift(int topZ) {
    if (topZ >= kTopLine) return 0;
    // The highest point lands on -2970 + 480 = -2490: -3000 + 510 as well as -2971 + 481.
    return base::I16(static_cast<long long>(kTopLine - topZ) + 480);
}

int ApplyVerticalFit(FaceSet& set) {
    // The highest point of all four faces, not only of the last face run.
    const int top = *std::min_element(set.topZ.begin(), set.topZ.end());
    // A face that was left out keeps its initial -2970 and so asks for no shift.
    const int shift = VerticalFitShift(top);
    if (shift == 0) return 0;
    for (auto& face : set.faces)
        for (auto& e : face) {
            if (e[4] <= 0) continue;
            e[1] = base::I16(static_cast<long long>(e[1]) + shift);
            e[3] = base::I16(static_cast<long long>(e[3]) + shift);
        }
    return shift;
}

void StoreFaces(const FaceSet& set) {
    constexpr int kElements = 1500;
    ShapeFaceTable(4, kElements);
    ShapeFaceNext(4);
    for (int f = 1; f <= 4; ++f) {
        const auto& face = set.faces[f - 1];
        const int n = std::min<int>(static_cast<int>(face.size()), kElements);
        for (int e = 1; e <= n; ++e)
            for (int v = 1; v <= 5; ++v) FaceDrawingTable(f, v, e) = face[e - 1][v - 1];
        // The next free row, counted from 1: an empty face gives 1, a full one 1501.
        FaceNext(f) = static_cast<int16_t>(n + 1);
    }
}

}  // namespace design::interior_elevation
