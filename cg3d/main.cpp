/*
 * Hands the command line to RunProgram and returns its exit code.
 */
#include "cg3d/program.h"

int main(int argc, char** argv) { return cg3d::RunProgram(argc, argv); }
