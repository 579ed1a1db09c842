#pragma once
// The interior perspective (EditMode 9): its set-up NaiNew, the step routine
// NaiPers with its unlock and prompt, and the two exits. It shares the
// palette, window switch and lock of the bird's-eye view.
//
// Step words (PickState.subCommand): 0 initialise and wait for the eye, 1
// redraw, 2 hidden-line removal, 3 eye and direction from the next two plan
// picks, 4-6 and 9 furniture, 7 hand-over to the editor, 8 abandon.
#include "design/interior/nai_model.h"

#include <QtCore/QString>

namespace design {

// The interior work model: its own storage, never a design table's.
inline interior::NaiWork InteriorWork;

void NaiNew();
void NaiPers();
void NaiView();
void NaiUnlock();
void NaiMsg();
QString NaiMsgText(int step, int pickStep);
// The live projected edges become DrawingLineList (colour 1, ends ordered);
// edges shorter than 5 tenths both ways are left out. Returns the count.
int NaiToEdit(const interior::NaiWork& m);

// Registers the shell hook NaiPers, the click procedure and the prompt.
void RegisterInterior();

}  // namespace design
