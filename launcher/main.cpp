/*
 * Process entry point: RunProgram does the work and supplies the exit code.
 */
#include "launcher/program.h"

int main(int argc, char** argv) { return launcher::RunProgram(argc, argv); }
