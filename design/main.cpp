/*
 * Passes the command line to RunProgram; its result is the exit status.
 */
#include "design/program.h"

int main(int argc, char** argv) { return design::RunProgram(argc, argv); }
