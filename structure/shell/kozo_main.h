#pragma once
// The start-up of the structural program, the hand-over of a completed pick
// to the open drawing kind, and the file-name part of the command line.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace structure {

class MDIKForm;

// The name of the program's single-instance lock.
inline constexpr const char* InstanceName = "TLVWSXKZ";

// The file-name part of a path ('\' or '/'): the text after the last
// separator when that lies past position 2, else the whole path; trimmed.
QString PathFname(const QString& path);

// Starts the program with the command tail (the arguments joined by blanks):
// shows the main window, gives the state its start values, takes the data
// folder from the settings file and the project from the tail. A project
// code that fails the check is refused (no project). Returns the main window.
MDIKForm* KozoMain(const QStringList& arguments);

// Runs the command processor of the open drawing kind (states 1..6).
void KozoDispatch();

}  // namespace structure
