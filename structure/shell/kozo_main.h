#pragma once
// The start-up of the structural program, the hand-over of a completed pick
// to the open drawing kind, and the file-name part of the command line.
#include "shared/routines.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace structure {

class MDIKForm;

// The name of the program's single-instance lock.
inline constexpr const char* InstanceName = "TLVWSXKZ";

// The file-name part of the command line (one source with the 3D program).
using shared::PathFname;

// Starts the program with the command tail (the arguments joined by blanks):
// shows the main window, gives the state its start values, takes the data
// folder from the settings file and the project from the tail. A project
// code that fails the check is refused (no project). Returns the main window.
MDIKForm* KozoMain(const QStringList& arguments);

// Runs the command processor of the open drawing kind (states 1..6).
void KozoDispatch();

}  // namespace structure
