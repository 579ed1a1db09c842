#pragma once

namespace design {

// Starts the program: builds its windows and runs the event loop.
int RunProgram(int argc, char** argv);

}  // namespace design
