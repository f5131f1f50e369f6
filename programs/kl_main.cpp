#include "programs/keyloom.h"
#include "programs/run_main.h"

int main(int argc, char** argv) { return programs::RunMain(argc, argv, programs::RunKeyloom); }
