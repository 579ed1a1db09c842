#pragma once
// The editing tools of annotation input as KigoInput runs them: deletion by
// point (13) and by box (14), the registered symbols (15 places, 50
// prepares), the cut-out (16), and the CG parts: placing (17), deletion by
// box (18) and by point (19). Each reads its picks and the palettes' values,
// changes the tables of CurrentFloor through kigo_edit.h and redraws.
#include "design/annotation/line_cut.h"

namespace design {

// Registers the tools above with KigoInput (SetKigoTool).
void RegisterKigoEditTools();

// Deletes the annotation elements of `floor` lying inside the box, one beep
// each, then redraws the plan; the perspective palettes call it for the
// furniture they placed. Returns how many were deleted.
int KigoAreaDel(int floor, const CutBox& box);

}  // namespace design
