/*
 * Hands the arguments to run, which ends the process itself.
 */
#include "src/lib/run.h"

int main(int argc, char** argv) { return tidewell::run(argc, argv); }
