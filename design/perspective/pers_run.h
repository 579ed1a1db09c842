#pragma once
// The perspective procedures: the entry PersStart, the exterior set-up GaiNew,
// the exterior step routine GaiPers with its locks and prompt, and the
// editor's PersEdit, PersReDsp, PersMsg and PersClick.
#include "design/perspective/pers_proj.h"

#include <QtCore/QString>

namespace design {

// The perspective menu entries (EditMode 7, 8 or 9 set by the shell).
void PersStart();
// Exterior set-up: windows, reload, the required-data check. Leaves
// DrawingKind 4 when accepted, 0 when refused.
void GaiNew();
// One step of the exterior routine by the PickState sub-command: 0 first
// projection, 1 redraw, 2 hidden lines, 3 hand-over, 4 abandon.
void GaiPers();
void GaiLock();
void GaiUnlock();
void GaiMsg();
// The current view sliders of the exterior palette (defaults without one).
pers::ViewSliders CurrentSliders();

// The editor: opens it on DrawingLineList.
void PersEdit();
void PersReDsp();
void PersMsg();
void PersClick();
// The picture size list index of the editing palette (1 without one).
int PersPictureSizeIndex();
// The editing palette's label 1 (the chosen symbol).
QString PersSymbolLabel();

// The picture name of a project code and DrawingKind: six characters of the
// code padded with "_", the tag ("GP", "TP", "NP" or "RP") and ".bmp".
QString PersPictureName(const QString& projectCode, int drawingKind);

}  // namespace design
