#pragma once
// How high a post stands under the roofs over it, as every view that builds
// posts (the 3-D model, the elevations, the exterior perspective and the
// bird's-eye) takes it: one flat top, no higher than the lowest roof over
// any of the post's four corners or its centre, so that no corner of a post
// rises out of any roof that covers part of it (a post on an eave line, at
// an eave's corner, under a lower roof beside a higher one).
#include <array>
#include <functional>
#include <optional>

namespace shared::geometry {

struct PostProbe {
    double x = 0, y = 0;
};

// The four corners of a post's plan square (centre (x, y), half sizes hx
// along x and hy along y; a round post's square of its diameter), then its
// centre.
std::array<PostProbe, 5> PostProbes(double x, double y, double hx, double hy);

// The lowest roof the view counts over a plan point (heights growing
// upward, in the view's own units), or none.
using RoofOverPoint = std::function<std::optional<double>(double x, double y)>;

// The post's top: the lowest of the roofs over its probe points, or
// `storeyTop` where none of them has a roof over it.
double PostTop(const std::array<PostProbe, 5>& probes, double storeyTop, const RoofOverPoint& roofOver);

}  // namespace shared::geometry
