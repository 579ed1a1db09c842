#pragma once
// The geometry of the roof framing palette's tools, apart from their picks
// and dialogs: the stretch cut out for a beam height, the joists of a window,
// the members of a dimension and of a text, and the point and window hit
// tests of the deletion.
#include "structure/roof_framing/koya_table.h"

#include <QtCore/QString>

#include <functional>
#include <vector>

namespace structure {

// The beam heights of codes 1-10 in mm.
inline constexpr const char* BeamHeightList[10] = {"105", "120", "150", "180", "210",
                                                   "240", "270", "300", "330", "360"};

// Whether point P lies on the member S1-S2 (tolerance 50 plan units).
bool KoyaOnMember(int s1x, int s1y, int s2x, int s2y, int px, int py);

// Whether a sizing pick spans enough (more than 80 in x or in y).
bool KoyaSizingSpan(int ax, int ay, int bx, int by);
// Cuts the stretch A-B out of every beam on the line of floor f. Stops at the
// first log or receiving beam holding both points and returns its index in
// `target`. `full` tells that a split piece found the floor full. Each split
// piece is handed to `stored` (its member index) as soon as it is stored.
struct SizingScan {
    int target = 0;
    bool full = false;
};
SizingScan KoyaSizingCut(int floor, int ax, int ay, int bx, int by, const std::function<void(int)>& stored = {});

// The joist step in plan units of a spacing in mm: round(48 / module × s × 20).
int KoyaJoistStep(int spacingMm, int moduleSize);
// The joists of a window A-B at step p: parallel to y ("縦方向") or to x; the
// two edge joists 10 inside the window first, then the inner ones. A window
// of no width or height gives the pick itself. Empty when p is below 1.
std::vector<Segment> KoyaJoistLines(int ax, int ay, int bx, int by, int p, bool alongY);

// The members of a dimension A-B (ordered) with its extension lines reaching
// the third point's coordinate c (plan units): the line, two extension lines,
// the figure. Empty for an oblique pick.
std::vector<RoofMember> KoyaDimensionMembers(int ax, int ay, int bx, int by, int c, int moduleSize);
// A typed dimension figure at A oriented by B (as clicked); none when A = B
// or the value is not above 0.
bool KoyaTypedFigure(int ax, int ay, int bx, int by, double value, RoofMember& out);
// One member per character of a text at (x, y); blanks are skipped.
std::vector<RoofMember> KoyaTextMembers(const QString& text, int x, int y);

// Point and window deletion hit tests (window corners ordered).
bool KoyaPointHit(const RoofMember& m, int px, int py);
bool KoyaWindowHit(const RoofMember& m, int ax, int ay, int bx, int by);
// Empties every member of floor f hit by the point or lying inside the
// window; returns the number emptied (one beep each for the caller).
int KoyaDeletePoint(int floor, int px, int py);
int KoyaDeleteWindow(int floor, int ax, int ay, int bx, int by);

}  // namespace structure
