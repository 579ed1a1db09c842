#pragma once
// The bird's-eye view (EditMode 8): its set-up TyoNew, the step routine
// TyoDsp with its window switch, lock and prompt, and the two exits.
//
// Step words (PickState.subCommand): 0 first projection with the default eye
// point, 1 a new projection with the current view, 3 the eye point from the
// next plan click, 7 hand-over to the perspective editor, 8 abandon.
#include <QtCore/QString>

namespace design {

void TyoNew();
void TyoDsp();
// Brings the plan window or the picture window to the front (PlanViewShown).
void TyoView();
void TyoLock();
void TyoUnlock();
void TyoClose();
void TyoMsg();
// The prompt of a step word and pick step.
QString TyoMsgText(int step, int pickStep);

// Shared with the interior perspective: records the plan, room and setting
// tables (TyoClose puts them back, and keeps the annotation table with its
// furniture for the next plan save; what the view changed in it is told by
// an abandon, kept_furniture.h) and shows the palette.
void TyoRecordPlan();
void TyoShowPalette();

// Registers the palette, the shell hooks TyoModel and TyoDsp and the prompt.
void RegisterBirdsEye();

}  // namespace design
