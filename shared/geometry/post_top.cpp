/*
 * Samples the roof at a post's five probe points through the caller's callback and turns the
 * answers into one height or four corner heights. The probe order, corners round the square and
 * then the centre, ties the functions together, since corner numbers, heights and the
 * interpolation across the top all index by it.
 */
#include "shared/geometry/post_top.h"

#include <algorithm>

namespace shared::geometry {

std::array<PostProbe, 5> PostProbes(double x, double y, double hx, double hy) {
    return {{{x - hx, y - hy}, {x + hx, y - hy}, {x + hx, y + hy}, {x - hx, y + hy}, {x, y}}};
}

// A zero offset counts to the low side, so (0, 0) gives corner 0 and (0, 5) gives corner 3.
int PostCornerAt(double dx, double dy) {
    if (dy <= 0) return dx <= 0 ? 0 : 1;
    return dx <= 0 ? 3 : 2;
}

double PostTop(const std::array<PostProbe, 5>& probes, double storeyTop, const RoofOverPoint& roofOver) {
    std::optional<double> lowest;
    for (const PostProbe& p : probes) {
        const std::optional<double> r = roofOver(p.x, p.y);
        if (r && (!lowest || *r < *lowest)) lowest = r;
    }
    return lowest ? *lowest : storeyTop;
}

std::array<double, 4> PostCornerTops(const std::array<PostProbe, 5>& probes, double storeyTop,
                                     const RoofOverPoint& roofOver, double slack) {
    std::array<std::optional<double>, 5> r;
    std::optional<double> lowest;
    for (size_t i = 0; i < 5; ++i) {
        r[i] = roofOver(probes[i].x, probes[i].y);
        if (r[i] && (!lowest || *r[i] < *lowest)) lowest = r[i];
    }
    const double flat = lowest ? *lowest : storeyTop;
    std::array<double, 4> H;
    for (size_t i = 0; i < 4; ++i) H[i] = r[i] ? *r[i] : flat;
    // With no roof over any probe, every corner holds storeyTop and the grid is never sampled.
    // Exact comparison works here because heights are copied, not computed.
    if (std::all_of(H.begin(), H.end(), [&](double h) { return h == flat; })) return H;
    // The top between the corners, whichever diagonal a view splits it
    // along, checked against the roof over points across the post: a roof
    // lower than the top anywhere over the post brings it down flat.
    const PostProbe &p0 = probes[0], &p2 = probes[2];
    constexpr int n = 12;
    for (int a = 0; a <= n; ++a) {
        for (int b = 0; b <= n; ++b) {
            const double u = double(a) / n, v = double(b) / n;
            const std::optional<double> roof = roofOver(p0.x + u * (p2.x - p0.x), p0.y + v * (p2.y - p0.y));
            if (!roof) continue;
            // Corners 0 (u 0, v 0), 1 (1, 0), 2 (1, 1), 3 (0, 1).
            const double along02 = u >= v ? H[0] + u * (H[1] - H[0]) + v * (H[2] - H[1])
                                           : H[0] + v * (H[3] - H[0]) + u * (H[2] - H[3]);
            const double along13 = u + v <= 1 ? H[0] + u * (H[1] - H[0]) + v * (H[3] - H[0])
                                              : H[2] + (1 - u) * (H[3] - H[2]) + (1 - v) * (H[1] - H[2]);
            // Corner tops 100, 110, 100, 110 give 100 along one diagonal and 110 along the other
            // at the centre. With a roof of 104 there and a slack of 2, 110 exceeds 106 and all
            // four corners fall to 100.
            if (std::max(along02, along13) > *roof + slack) return {flat, flat, flat, flat};
        }
    }
    return H;
}

}  // namespace shared::geometry
