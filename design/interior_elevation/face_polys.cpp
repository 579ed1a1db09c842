/*
 * Sets the limits of the hidden-line kernel for interior faces and feeds its scene with occluding
 * quadrilaterals.
 */
#include "design/interior_elevation/face_polys.h"

#include <cstdlib>

namespace design::interior_elevation {

namespace hl = shared::hidden_line;

const hl::Policy& InteriorPolicy() {
    // Built on the first call; later calls return the same object.
    static const hl::Policy policy = [] {
        hl::Policy p;
        p.tolerance = 13;
        p.boxTolerance = 0;
        p.maxVerts = 4;
        p.lineCapacity = 1500;
        p.lastAppendLine = 1499;
        p.polyCapacity = 400;
        p.admitByEnd = false;
        p.admitByNearerEnd = true;
        p.singlePrecision = true;
        return p;
    }();
    return policy;
}

int PolyAdd(hl::Scene& scene, PolyCorner c1, PolyCorner c2, PolyCorner c3, PolyCorner c4) {
    // polyNext is the row about to be filled, so row 400 is still used.
    if (scene.polyNext > scene.policy.polyCapacity) return 0;
    if (std::abs(static_cast<int>(c1.x) - c2.x) < 20) return 0;
    // The smaller depth of the two top corners goes along as the polygon's nearest depth; the
    // bottom corners are not consulted.
    const int16_t nearest = c1.depth < c2.depth ? c1.depth : c2.depth;
    return scene.AppendPolygon({{c1.x, c1.depth, c1.z}, {c2.x, c2.depth, c2.z}, {c3.x, c3.depth, c3.z},
                                {c4.x, c4.depth, c4.z}},
                               nearest);
}

}  // namespace design::interior_elevation
