#pragma once
// Roof tools 7, 8 and 9 (line settings, face deletion, one-step roofs), the
// palette's kind change, and the two passes, as they plug into the hooks of
// the roof input procedure.
#include "design/roof/roof_geometry.h"

namespace platform {
class Canvas;
}

namespace design {

struct RoofPickValues;

// Tool 7: shows the settings of the line under p on the palette and makes
// it the line the kind change acts on (a roof line of kind 1-7).
void YaneNaiyoDsp(RoofPoint p);
// Forgets the shown line and disables 種類変更 (records moved or reloaded).
void ClearShownRoofLine();
// Whether ShownRoofLine still holds the line that was shown.
bool ShownRoofLineValid();
// The palette's 種類変更: the dialog FormYch for the shown line.
void RoofKindChange();
// Tool 9: the faces of the one-step roof over the ordered box p1-p2, all
// built on one copy of the roof tables and committed together, or none.
// Outlines and built lines are drawn on `cv` (none: not drawn).
void OneStepRoofInput(RoofPoint p1, RoofPoint p2, const RoofPickValues& v, platform::Canvas* cv);

// Fills RoofHooks() with the tools and passes above.
void RegisterRoofTools();

}  // namespace design
