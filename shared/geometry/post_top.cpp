#include "shared/geometry/post_top.h"

namespace shared::geometry {

std::array<PostProbe, 5> PostProbes(double x, double y, double hx, double hy) {
    return {{{x - hx, y - hy}, {x + hx, y - hy}, {x + hx, y + hy}, {x - hx, y + hy}, {x, y}}};
}

double PostTop(const std::array<PostProbe, 5>& probes, double storeyTop, const RoofOverPoint& roofOver) {
    std::optional<double> lowest;
    for (const PostProbe& p : probes) {
        const std::optional<double> r = roofOver(p.x, p.y);
        if (r && (!lowest || *r < *lowest)) lowest = r;
    }
    return lowest ? *lowest : storeyTop;
}

}  // namespace shared::geometry
