#pragma once
// Pieces of the main window's commands that are worth calling on their own.
#include <QtCore/QString>

namespace design {

// The command line argument that starts the 3D and structural programs with
// the current project: the data folder (with its trailing separator) followed
// by the project code. Empty when either is empty or the code is not valid.
QString ProjectLaunchArg();

// The read-out texts of Label2(5).
QString FloorLabel(int floor, float area, bool planDetail);  // " 2階 123.40㎡"
QString FaceLabel(int face);                                 // " 1面"
QString InteriorFaceLabel(int face);                         // "B面" for face 1

// The drawing name that the save question of EditMode uses ("" for a mode
// without a save), and the save kind the saver gets.
QString SaveDrawingName(int editMode, int drawingKind);
int SaveKind(int editMode, int drawingKind);

// The design tables in the empty shapes of the plan, before it is read again.
void EmptyPlanTables();
// The tables the site plan borrowed, back in their plan shapes.
void RestoreBorrowedTables();

// The CG panel heights after a floor change to `floor` (top, top, base, base).
void SetCgPanelHeights(int floor);

}  // namespace design
