/*
 * Passes the command line to RunProgram and returns its result as exit code.
 */
#include "paint/program.h"

int main(int argc, char** argv) { return paint::RunProgram(argc, argv); }
