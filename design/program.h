#pragma once

namespace design {

// The name of the lock that keeps a second copy from running.
inline constexpr const char* InstanceName = "TlvWINSX";

// Starts the program: one copy only, then start-up and the event loop.
int RunProgram(int argc, char** argv);

// Hands the procedures and windows of the subsystems in this build to the
// main window's commands.
void InstallSubsystems();

}  // namespace design
