/*
 * Hands the command line and the macro lister's run function to RunMain.
 */
#include "programs/entry.h"
#include "programs/unloom.h"

int main(int argc, char** argv) { return programs::RunMain(argc, argv, programs::RunUnloom); }
