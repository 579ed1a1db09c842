#pragma once

namespace cg3d {

// Starts the program: builds its windows and runs the event loop.
int RunProgram(int argc, char** argv);

}  // namespace cg3d
