#pragma once
// The arc through a start point, an end point and a middle point, as the
// drawing editors store it: centre, radius, start angle in milliradians and
// the kind 1005 + end angle in milliradians (see shared/arc_code.h).
//
// The computation works in whole degrees with pi = 3.14159 and rounds the
// centre to whole plan units, so the stored arc passes close to, not exactly
// through, the middle point. The editors compute the same arc with a few
// stated differences; those are the fields of ArcPolicy.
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
    // The chord length and the distance to the middle point rounded to whole
    // units before use, and the middle point's direction taken as 0 when its
    // sine lies within 1e-7 of 0 (face editor).
    bool roundLengths = false;
    // The middle point in the chord's frame and the angles of the two ends
    // held as single floats (the middle point's angle stays double), as the
    // face editor compares them.
    bool singlePrecision = false;
};

// The policy of annotation input on the plan.
inline constexpr ArcPolicy AnnotationArcPolicy{};
// The face editor's policy.
inline constexpr ArcPolicy FaceArcPolicy{true, ArcPolicy::Sweep::ChordOrder, true, true, true};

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

// The equipment plans' arc (equipment_arc.cpp): A, B and M in tenths of a
// canvas unit (y down); the end angle is coded as 1005 + milliradians cut down
// to a multiple of 10. Its sweep and rounding rules differ from EnkoSet's.
struct ArcRecord {
    int cx = 0, cy = 0, radius = 0;
    int start = 0;    // milliradians
    int endCode = 0;  // 1005 + end milliradians
    bool operator==(const ArcRecord&) const = default;
};

// The arc of the equipment plans. Nothing when the points give no usable
// circle: A and B or A and M closer than 1, the chord and AM more than 90
// degrees apart, M on the chord line or not between A and B along it, or
// a radius above 30000.
std::optional<ArcRecord> EquipmentArc(double x1, double y1, double x2, double y2, double xm, double ym);

// The ends of a stored arc (its chord): centre, radius, start in
// milliradians, end code; the left end first (the two Y exchanged for a
// near-vertical chord so that the upper end comes first).
struct Chord {
    int xa = 0, ya = 0, xb = 0, yb = 0;
};
Chord ArcChord(int cx, int cy, int radius, int start, int endCode);

}  // namespace shared
