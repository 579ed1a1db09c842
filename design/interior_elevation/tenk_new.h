#pragma once
// The interior-elevation room pick and run: TenkNew, the click procedure of
// EditMode 6 while no interior elevation is open (DrawingKind not 9), picks
// the room under the click on the current floor, shows the preview window,
// runs the generator TenkSaku and asks whether to go on to editing.
#include "design/interior_elevation/face_scan.h"

namespace design::interior_elevation {

// The generator run on the picked room: the four faces into
// FaceDrawingTable (with the vertical fit over all four faces), the plan
// model left empty, DrawingParams (2) = ModuleSize and DrawingKind 9. On a
// trap left the faces written so far stay and nothing else is changed.
// preview(face, x1, y1, x2, y2) draws a preview line of a face.
void TenkSaku(const TenkPlan& plan, const std::function<void(int, float, float, float, float)>& preview = {});

// The click procedure.
void TenkNew();

// Puts the room pick into the program (the TenkNew input and the face
// editor's room-pick start). Called once at start.
void RegisterInteriorElevation();

}  // namespace design::interior_elevation
