#pragma once
// Display of the detail drawings: one element and the redraw of the current
// sheet, through the face drawings' element renderer with the detail
// geometry of characters and figures.
#include "shared/face_draw/face_draw.h"

namespace platform {
class Canvas;
}

namespace design {

// Characters 8 canvas units a step, printed only above zoom 1 (9 points at
// zoom 2); the plan detail's cells 14 x 13 and digits of size 8 set 7 apart,
// the section detail's cells 4 x 4 and digits of size 2 set 2 apart.
shared::FaceDrawPolicy DetailDrawPolicy(bool section);
// The policy of the drawing being edited (EditMode 21: the section detail).
shared::FaceDrawPolicy CurrentDetailPolicy();

// Draws element n of the current sheet (CurrentFloor).
void DetDspOne(platform::Canvas& cv, int n);
// Draws every element of a sheet (no grid).
void DetDraw(platform::Canvas& cv, int sheet);
// The redraw of the current sheet on the drawing window: grid, then elements.
void DetReDsp();

}  // namespace design
