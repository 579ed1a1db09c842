/*
 * Hands the command line to RunProgram and returns its result as the exit code.
 */
#include "structure/program.h"

int main(int argc, char** argv) { return structure::RunProgram(argc, argv); }
