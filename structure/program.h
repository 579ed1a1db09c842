#pragma once

namespace structure {

// Connects every subsystem to the main window's menus and panels.
void InstallSubsystems();

// Starts the program: builds its windows and runs the event loop.
int RunProgram(int argc, char** argv);

}  // namespace structure
