#pragma once
// The arc through a start point, an end point and a middle point, as the
// drawing editors store it: centre, radius, start angle in milliradians and
// the kind 1005 + end angle in milliradians (see shared/arc_code.h).
//
// The computation works in whole degrees with pi = 3.14159 and rounds the
// centre to whole plan units, so the stored arc passes close to, not exactly
// through, the middle point. The editors compute the same arc with a few
// stated differences; those are the fields of ArcPolicy. The annotation
// policy is the one in use; an editor that needs a further difference (the
// face editor also rounds the chord and middle distances and works in single
// precision) adds it here as a field when it is built.
#include <optional>

namespace shared {

struct ArcPolicy {
    // A chord that is horizontal takes the middle point as it stands, without
    // the whole-degree turn into the chord's frame (face editor). Without the
    // shortcut a horizontal chord runs through the same steps as any other.
    bool horizontalShortcut = false;
    // How the sweep between the two end angles is chosen.
    enum class Sweep {
        // The counter-clockwise sweep that passes the middle point
        // (annotation input): the stored arc always runs through it.
        ThroughMiddle,
        // Start at the second end and run to the first unless the middle
        // angle lies beyond the first end (face, layout and equipment editors).
        ChordOrder,
    };
    Sweep sweep = Sweep::ThroughMiddle;
    // The end angle in the kind: cut down to a multiple of 10 milliradians
    // (so the kind ends in 5), or the rounded milliradians as they are.
    bool endCodeToTen = true;
};

// The policy of annotation input on the plan.
inline constexpr ArcPolicy AnnotationArcPolicy{};
// The face editor's policy.
inline constexpr ArcPolicy FaceArcPolicy{true, ArcPolicy::Sweep::ChordOrder, true};

struct ArcElement {
    int cx = 0, cy = 0;  // centre, fields 1 and 2
    int radius = 0;      // field 3
    int start = 0;       // start angle in milliradians, field 4
    int kind = 0;        // 1005 + end angle in milliradians, field 5
    bool operator==(const ArcElement&) const = default;
};

// The arc from (x1, y1) to (x2, y2) through (mx, my), plan coordinates with
// y growing downward; nothing when the points give no usable arc (the
// editors beep): the ends or the middle point on the start, the middle point
// more than 90 degrees off the chord, on the chord's line in whole degrees,
// projecting outside the chord, or a radius above 30000. Start and end may
// be given in either order.
std::optional<ArcElement> EnkoSet(int x1, int y1, int x2, int y2, int mx, int my,
                                  const ArcPolicy& policy = AnnotationArcPolicy);

}  // namespace shared
