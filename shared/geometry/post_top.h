#pragma once
// How high a post stands under the roofs over it, as every view that builds
// posts under roofs (the 3-D model, the elevations, the exterior
// perspective) takes it.
//
// A square post's top follows the roof corner by corner: each corner stops
// under the lowest roof over that corner, so that a post in the middle of a
// sloping face meets the face all round. A corner with no roof over it (a
// post on an eave line, at an eave's corner, against a wall) takes the
// lowest roof over the post's other probe points, so it never rises above
// the eave beside it. Where the top so made would cross a roof over part of
// the post (a lower roof's edge running through it, a valley over it), the
// whole top comes down flat to the lowest roof over any corner or the
// centre. A round post, and any post drawn flat on top, takes that flat
// height at once.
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

// Which of PostProbes' corners lies (dx, dy) off the centre.
int PostCornerAt(double dx, double dy);

// The lowest roof the view counts over a plan point (heights growing
// upward, in the view's own units), or none.
using RoofOverPoint = std::function<std::optional<double>(double x, double y)>;

// A flat top: the lowest of the roofs over the probe points, or `storeyTop`
// where none of them has a roof over it.
double PostTop(const std::array<PostProbe, 5>& probes, double storeyTop, const RoofOverPoint& roofOver);

// The heights of a square post's four corners, in PostProbes' order (see
// above). `slack` is how far the top may seem to cross a roof through the
// view's rounding of its heights.
std::array<double, 4> PostCornerTops(const std::array<PostProbe, 5>& probes, double storeyTop,
                                     const RoofOverPoint& roofOver, double slack);

}  // namespace shared::geometry
